#pragma once
// The picker tree of the economic activities (CNAE-Fiscal) of sheets 02 and 60: the
// groups at the top, their classes below them and the activities in their classes.

class QTreeWidget;

// Fills the tree from CB_ATIVIDADE_ECONOMICA in the order of group, class and
// activity. Each node keeps its key in the role given: "AEGR" and the group for a
// group, "AECL", the class and a count of classes for a class, "AECO", the class and
// a count of activities for an activity, whose text is the code, " - " and the name.
// Rows of class "00" other than a group's heading are left out. Throws db::Erro.
void Monta_Arvore_CNAE(QTreeWidget* arvore, int papelChave);
