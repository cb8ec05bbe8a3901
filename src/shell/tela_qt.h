#pragma once
// The Qt adapters of the window system for the shell's logic.

#include "shell/ambiente.h"
#include "shell/tela.h"

class TelaQt : public Tela {
  public:
    int Caixa(const QString& texto, int estilo, const QString& titulo) override;
    void Ampulheta(bool ligada) override;
    void Cede() override;

  private:
    bool ampulheta_ = false;
};

class AmbienteQt : public AmbienteSistema {
  public:
    int LarguraTela() override;
};
