#pragma once
// Entry fields shared by the record-list windows.

#include "shell/controles.h"

#include <QValidator>

#include <functional>

// Accepts what an amount field may hold: at most twelve digits before the comma and
// `decimais` after it (999.999.999.999,99 is the largest amount that can be typed); a
// leading minus is no digit.
class LimiteValor : public QValidator {
  public:
    LimiteValor(int decimais, QObject* pai) : QValidator(pai), decimais_(decimais) {}
    State validate(QString& texto, int& pos) const override;

  private:
    int decimais_;
};

// An amount field ("." typed enters ",") limited to 999.999.999.999,99, or a whole count
// limited to 999.999.999.999 when decimais is 0; a minus only where aceitaMenos (a
// balance or a result that may be a loss), the limit the same either side of zero.
CampoNumero* Campo_Valor(const char* nome, QWidget* pai, int decimais = 2,
                         bool aceitaMenos = false);
// A masked field of the mask.
CampoMascara* Campo_Mascara(const char* nome, const QString& mascara, QWidget* pai);
// A text field of a character class and a length.
CampoTexto* Campo_Texto(const char* nome, int tamanho, QWidget* pai, const QString& classe = QStringLiteral("2"));
// A combo over a data control that takes typed names.
ComboDados* Campo_Combo(const char* nome, ControleDados& fonte, const QString& lista, const QString& codigo,
                        QWidget* pai);

// Shows a field check's message in error style with the family's mode.
void Mostra_Critica(const QString& codigo, const QString& tag, const QString& modo);

// The check of a masked field on leaving it: an empty field or a value the check
// accepts becomes the field's last accepted value; any other shows the code, puts the
// last accepted value back and refuses (the focus stays).
bool Critica_Ao_Sair(CampoMascara* campo, QString& ultimoAceito, const std::function<bool(const QString&)>& aceita,
                     const QString& codigo, const QString& tag, const QString& modo);

// The list's value columns share the grid's width: columns primeira to ultima take
// equal parts of what the other columns leave; above 17 rows the grid keeps its
// vertical scroll bar.
void Reparte_Colunas(class QTableView* grade, int primeira, int ultima, int linhas);
