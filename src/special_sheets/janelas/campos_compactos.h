#pragma once
// The entry panels of the foreign-trade and foreign-company windows lay three fields
// side by side: a combo whose names are long (methods, currencies, countries) must not
// widen the panel past an 800-pixel screen; it shows what fits and its list opens wide.

#include <QAbstractItemView>
#include <QComboBox>
#include <QWidget>

inline void Compacta_Combos(QWidget* painel) {
    for (QComboBox* c : painel->findChildren<QComboBox*>()) {
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c->setMinimumContentsLength(6);
        c->view()->setMinimumWidth(c->view()->sizeHintForColumn(0) + 24);
    }
}
