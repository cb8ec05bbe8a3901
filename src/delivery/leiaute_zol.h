#pragma once
// The layout of the delivery file's sheet records as the field dictionary gives it
// (DIC_FICHAS and DIC_LINHAS), read once per sheet, and the format codes that turn a
// table value into a field. Shared with the import of delivery-layout files, which
// maps the same fields the other way.

#include "platform/db/banco.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <algorithm>
#include <array>
#include <optional>

namespace entrega {

// The layout fields of a sheet for every value column, in the order of
// SQLDicFichasDicLinhas: by line, then by layout order. The column does not change
// the query; it is kept for the callers that pass it.
db::Recordset SQLDicFichasDicLinhas(const QString& ficha, int coluna = 1);

struct CampoLeiaute {
    int ordem = 0;              // Nu_Ordem_Layout: the field's place in the record
    int posInicial = 0;         // Nu_Pos_Inicial
    int posFinal = 0;           // Nu_Pos_Final
    int tamanho = 0;            // Nu_Tamanho
    std::array<int, 3> formato{}; // Co_FormatoCol1 .. Co_FormatoCol3
    std::array<int, 3> captacao{}; // In_Captacao_Col1 .. Col3
    std::array<int, 3> valor{};    // In_Valor_Col1 .. Col3
    QString descricao;          // the line's text, to name the field in messages
    int FormatoDa(int coluna) const { return formato[std::clamp(coluna, 1, 3) - 1]; }
};

struct DicionarioFicha {
    QString ficha;
    QString tabela;
    int tamanhoRegistro = 0;
    int qtdColunas = 0;
    int priCpoTabela = 0;
    int ultCpoTabela = 0;
    int priCpoLayout = 0;
    int ultCpoLayout = 0;
    QList<CampoLeiaute> campos;
};

// The sheet's dictionary, or nullopt when DIC_FICHAS has no row for the code.
std::optional<DicionarioFicha> Carrega_Dicionario_Ficha(const QString& ficha);

// Every sheet's dictionary at once (two queries), by sheet code.
QHash<QString, DicionarioFicha> Carrega_Dicionarios();

// Nu_Tamanho_Registro of the code's DIC_FICHAS row (a sheet, "R88", "T9"); 999 when
// there is none.
int ObtemTamanhoRegistro(const QString& codigo);

// A field made from a table value by its format code.
struct CampoFormatado {
    enum Estado { Pronto, Largo, SemTratamento };
    Estado estado = Pronto;
    QString texto;
    bool ehTexto = false; // a text field, to which the character rule applies
};
// Formats a value by a format code and width (codes 0, 9 and 30 give an empty text:
// the caller decides what they consume). The yes/no code 22 reads any number but 0,
// and a text "S" or "-1", as true.
CampoFormatado Formata_Campo(int formato, int largura, const QVariant& valor);

// The amount formats (10 to 17, 31 to 34) put straight at the end of destino, as
// Formata_Campo would give them: Pronto once put, Largo (nothing put) when the value
// does not fit; nullopt for any other format, which Formata_Campo takes.
std::optional<CampoFormatado::Estado> Formata_Valor_Em(QString& destino, int formato, int largura,
                                                       const QVariant& valor);

// Whether a value is empty for the format codes: null, or blank after trimming.
bool Vazio(const QVariant& valor);

} // namespace entrega
