#pragma once
// Doubles of the window system and of the machine for the shell's logic.

#include "shell/ambiente.h"
#include "shell/tela.h"

#include <QList>
#include <QString>

#include <deque>
#include <functional>

// Records every box and answers with the scripted buttons (OK, or the first button
// of the style, when the script runs out).
class TelaGravada : public Tela {
  public:
    struct Caixa_ {
        QString texto;
        int estilo;
        QString titulo;
    };
    QList<Caixa_> caixas;
    std::deque<int> respostas;
    // The answer to a Retry/Cancel box once the answers above run out: a failure that
    // comes back at every try is answered with Cancel.
    int respostaRepetir = vbRetry;
    bool ampulheta = false;
    // Runs while a box waits for its answer: what happens meanwhile (another program
    // writing a file the operation reads).
    std::function<void(const QString& texto)> aoMostrar;

    int Caixa(const QString& texto, int estilo, const QString& titulo) override {
        caixas.append({texto, estilo, titulo});
        if (aoMostrar)
            aoMostrar(texto);
        if (!respostas.empty()) {
            const int r = respostas.front();
            respostas.pop_front();
            return r;
        }
        switch (estilo & 7) {
        case vbYesNo:
        case vbYesNoCancel:
            return vbYes;
        case vbRetryCancel:
            return respostaRepetir;
        default:
            return vbOK;
        }
    }
    void Ampulheta(bool ligada) override { ampulheta = ligada; }
    void Cede() override {}

    QStringList Textos() const {
        QStringList t;
        for (const Caixa_& c : caixas)
            t << c.texto;
        return t;
    }
};

// A machine as the Brazilian program wants it, each part changeable.
class AmbienteFalso : public Ambiente {
  public:
    ConfiguracaoRegional regional{QStringLiteral(","),   QStringLiteral("."),
                                  QStringLiteral("3;0"), QStringLiteral("2"),
                                  QStringLiteral(","),   QStringLiteral("."),
                                  QStringLiteral("3;0"), QStringLiteral("2"),
                                  QStringLiteral("/"),   QStringLiteral("dd/MM/yyyy")};
    QStringList fontes{QStringLiteral("Arial"), QStringLiteral("MS Sans Serif")};
    bool emRede = false;
    int largura = 1024;

    ConfiguracaoRegional Regional() override { return regional; }
    bool ExisteFonte(const QString& familia) override { return fontes.contains(familia); }
    bool PastaEmRede(const QString&) override { return emRede; }
    int LarguraTela() override { return largura; }
};
