#pragma once
// The establishment number of sheets 19 and 60: only the six last digits of the
// establishment's CNPJ (branch and check digits) are typed and stored; the first
// eight are the company's own.

#include <QString>

// The first eight digits of the open declaration's CNPJ.
QString Raiz_CNPJ();
// The mask of the establishment field: the company's root punctuated as a CNPJ root,
// every character of it fixed text, then the branch and check digits ("9999\-99").
QString Mascara_CNPJ_Estabelecimento();
// The field's text for the six digits: the punctuated root followed by them, so that
// the mask puts each digit in its place whatever digits the root holds.
QString Texto_CNPJ_Estabelecimento(const QString& seis);
// The company's root followed by the six digits is a valid CNPJ.
bool CNPJ_Estabelecimento_Valido(const QString& seis);
// The six digits are those of the company's own CNPJ (the declarant itself).
bool E_Declarante(const QString& seis);
// The title of the open sheet, the "#1" of its messages.
QString Titulo_Ficha();
