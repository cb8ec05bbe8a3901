// Every field that a cross-field rule of sheets 02 to 37 names is, in the shipped
// dictionary, the column the rule reads: the layout order of each issue against the
// table column that the field walk pairs with it, in every variant of the sheet that
// has the field. The table is written by hand from the rules.
#include "declaracao_teste.h"

#include "delivery/leiaute_zol.h"

#include <QMap>

namespace {

struct Nomeado {
    const char* ficha; // two digits: every variant of the sheet
    int ordem;
    const char* coluna;
};

// Line fields: lines primeira to ultima are layout orders line + deslocamento.
struct FaixaLinhas {
    const char* ficha;
    int primeira, ultima, deslocamento;
};

// Layout orders a field walk tests as amounts.
struct Quantias {
    const char* ficha;
    int primeira, ultima;
};

// clang-format off
const Nomeado Colunas[] = {
    {"02", 15, "Co_UF_Logradouro"}, {"02", 16, "Co_Municipio"},
    {"11", 8, "In_Forma_Calc"}, {"16", 8, "In_Forma_Calc"},
    {"19", 7, "Nu_CNPJ_Estabelecimento"}, {"19", 8, "Co_Tipo_Estabelecimento"},
    {"19", 12, "Da_Periodo_Inicial"}, {"19", 13, "Da_Periodo_Final"},
    {"20", 9, "In_Movimento"}, {"20", 10, "Linha_01"},
    {"28", 8, "Co_Projeto"}, {"28", 10, "Da_Inicio_Vigencia"}, {"28", 11, "Da_Fim_Vigencia"},
    {"31", 8, "Co_Pais"}, {"33", 8, "Co_Pais"},
    {"34", 9, "In_Empresa_Lider"}, {"34", 10, "Co_Pais"},
};

const char* const Operacao[] = {
    "No_Descricao", "Va_Total", "Co_Produto_NCM", "Qt_produto_NCM", "Co_Unidade_Medida",
    "In_Op_Sujeita_Ajuste", "In_Metodo_Ajuste", "Va_Preco_Medio_Praticado", "Va_Preco_Medio_Apurado",
    "Va_Ajuste", "Va_Juros", "Va_Taxa_Juros_Minimo", "Va_Taxa_Juros_Maximo", "Co_Natureza_CNC", "Co_Moeda",
}; // layout orders 8 to 22 of sheets 30 and 32

const FaixaLinhas LinhasNomeadas[] = {
    {"04", 43, 43, 7}, {"04", 58, 58, 7},
    {"08", 12, 13, 7},
    {"09", 2, 3, 7}, {"09", 27, 28, 7}, {"09", 53, 54, 7}, {"09", 72, 72, 7},
    {"11", 6, 6, 8}, {"11", 11, 11, 8},
    {"12", 14, 15, 7}, {"12", 18, 19, 7},
    {"14", 12, 13, 7}, {"14", 16, 19, 7}, {"14", 29, 29, 7},
    {"16", 5, 5, 8},
    {"17", 2, 3, 7}, {"17", 27, 28, 7}, {"17", 30, 30, 7}, {"17", 46, 47, 7}, {"17", 51, 51, 7}, {"17", 74, 75, 7},
    {"18", 3, 5, 7}, {"18", 10, 11, 7}, {"18", 14, 17, 7}, {"18", 22, 24, 7}, {"18", 28, 29, 7},
    {"21", 9, 9, 8}, {"21", 13, 18, 8},
    {"22", 7, 11, 8}, {"22", 13, 19, 8},
    {"37", 92, 113, 7},
};

const Quantias Percorridas[] = {
    {"06", 10, 15}, {"06", 58, 63}, {"06", 72, 73},
    {"17", 63, 64}, {"17", 70, 86},
};
// clang-format on

// The columns the walk pairs with the layout orders of a sheet variant: from the
// first mapped field and Nu_Pri_Cpo_Tabela on, one column per field, with the
// columns the establishment record skips.
QMap<int, db::InfoCampo> Pares(const entrega::DicionarioFicha& d)
{
    const QList<db::InfoCampo> colunas = Banco_Dados.Campos(d.tabela);
    QMap<int, db::InfoCampo> pares;
    int p = d.priCpoTabela;
    bool mapeando = false;
    for (const entrega::CampoLeiaute& c : d.campos) {
        mapeando = mapeando || c.ordem == d.priCpoLayout;
        if (!mapeando)
            continue;
        if (p < colunas.size())
            pares.insert(c.ordem, colunas[p]);
        p = d.ficha == QLatin1String("19") && p == 5 ? 7 : p + 1;
    }
    return pares;
}

class DicionarioRegras : public DeclaracaoTeste {
  protected:
    // The pairs of every variant of the two-digit sheet.
    QList<QPair<QString, QMap<int, db::InfoCampo>>> Variantes(const QString& ficha)
    {
        QList<QPair<QString, QMap<int, db::InfoCampo>>> v;
        db::Recordset rs = Banco_Dados.OpenRecordset(
            QStringLiteral("Select Nu_Ficha from DIC_FICHAS Where substr(Nu_Ficha, 1, 2) = ? Order By Nu_Ficha"),
            db::dbOpenSnapshot, {ficha});
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString codigo = rs.Valor(0).toString();
            v.append({codigo, Pares(*entrega::Carrega_Dicionario_Ficha(codigo))});
        }
        return v;
    }

    // The column of the layout order is the one named in every variant that has the
    // order, and some variant has it.
    void Confere(const QString& ficha, int ordem, const QString& coluna)
    {
        SCOPED_TRACE(QStringLiteral("%1 campo %2 %3").arg(ficha).arg(ordem).arg(coluna).toStdString());
        int vistas = 0;
        for (const auto& [codigo, pares] : Variantes(ficha)) {
            if (!pares.contains(ordem))
                continue;
            ++vistas;
            EXPECT_EQ(pares[ordem].nome.toLower(), coluna.toLower()) << codigo.toStdString();
        }
        EXPECT_GT(vistas, 0);
    }
};

} // namespace

TEST_F(DicionarioRegras, CamposNomeadosSaoAsColunasLidas)
{
    for (const Nomeado& n : Colunas)
        Confere(QLatin1String(n.ficha), n.ordem, QLatin1String(n.coluna));
    for (const char* ficha : {"30", "32"})
        for (int i = 0; i < int(std::size(Operacao)); ++i)
            Confere(QLatin1String(ficha), 8 + i, QLatin1String(Operacao[i]));
    for (const FaixaLinhas& l : LinhasNomeadas)
        for (int linha = l.primeira; linha <= l.ultima; ++linha)
            Confere(QLatin1String(l.ficha), linha + l.deslocamento,
                    QStringLiteral("Linha_%1").arg(linha, 2, 10, QLatin1Char('0')));
}

TEST_F(DicionarioRegras, CamposPercorridosSaoQuantias)
{
    for (const Quantias& q : Percorridas) {
        for (int ordem = q.primeira; ordem <= q.ultima; ++ordem) {
            SCOPED_TRACE(QStringLiteral("%1 campo %2").arg(QLatin1String(q.ficha)).arg(ordem).toStdString());
            int vistas = 0;
            for (const auto& [codigo, pares] : Variantes(QLatin1String(q.ficha))) {
                if (!pares.contains(ordem))
                    continue;
                ++vistas;
                EXPECT_EQ(pares[ordem].tipo, db::dbDouble) << codigo.toStdString();
            }
            EXPECT_GT(vistas, 0);
        }
    }
}
