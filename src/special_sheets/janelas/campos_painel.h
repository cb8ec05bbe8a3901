#pragma once
// The entry fields of the foreign-trade, foreign-company, participation and
// electronic-commerce panels: a combo over a code table that takes typed names, an
// amount field, a numeric field for what is no amount, and the panel's combos kept
// compact.

#include "shell/controle_dados.h"
#include "shell/controles.h"
#include "special_sheets/janelas/campos_lista.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QWidget>

inline ComboDados* Novo_Combo(QWidget* pai, const char* nome, ControleDados& fonte,
                              const char* lista, const char* codigo) {
    auto* c = new ComboDados(pai);
    c->setObjectName(QLatin1String(nome));
    c->DefineFonte(fonte, QLatin1String(lista), QLatin1String(codigo));
    c->AceitaNomeDigitado();
    return c;
}

// An amount: at most twelve digits before the comma, as every list's amounts.
inline CampoNumero* Novo_Valor(QWidget* pai, const char* nome, bool aceitaMenos = false) {
    return Campo_Valor(nome, pai, 2, aceitaMenos);
}

// A quantity, a percentage or a rate (no amount): unlimited as typed.
inline CampoNumero* Novo_Numero(QWidget* pai, const char* nome, int decimais = 2,
                                bool aceitaMenos = false) {
    auto* n = new CampoNumero(decimais, aceitaMenos, pai);
    n->setObjectName(QLatin1String(nome));
    return n;
}

// Three fields side by side: a combo whose names are long (methods, currencies,
// countries) must not widen the panel past an 800-pixel screen; it shows what fits and
// its list opens wide.
inline void Compacta_Combos(QWidget* painel) {
    for (QComboBox* c : painel->findChildren<QComboBox*>()) {
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c->setMinimumContentsLength(6);
        c->view()->setMinimumWidth(c->view()->sizeHintForColumn(0) + 24);
    }
}
