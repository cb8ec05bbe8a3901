#pragma once
// Sheet 57, electoral donations: the beneficiary's CNPJ, its kind, the form of the
// donation and its value. One CNPJ keeps one kind of beneficiary, and the CNPJ, kind
// and form together are unique. No total, no cap.

#include "special_sheets/lista_registros.h"

Familia Familia_DEL();
