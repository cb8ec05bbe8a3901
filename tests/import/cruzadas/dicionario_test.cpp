// Every field the rules name, checked against the shipped dictionary: the layout
// field a rule reports lands, through the field mapping, in the column the rule reads.

#include "cruzadas_teste.h"

#include "import/cruzadas_primitivas.h"

#include <QSet>

using namespace importacao;

// A rule reports a field by its layout number but reads the amount by column name, so the two can
// drift apart unnoticed; this table pins them together. The lookup takes the exact sheet code, so
// each variant that matters needs its own row, as "04A" and "04AR" have.
TEST_F(CruzadasTeste, CamposDasRegrasConferemComODicionario)
{
    // campo is the number after the slash in an expected issue: {"41", 7, "Co_Pais"} is the column
    // behind "900995/07". For numbered lines the order is the line plus an offset, as 43 + 7 = 50
    // on sheet 04A.
    const struct {
        const char* ficha;
        int campo;
        const char* coluna;
    } nomeados[] = {
        {"04A", 50, "Linha_43"}, {"04AR", 50, "Linha_43"}, {"04AR", 65, "Linha_58"},
        {"41", 7, "Co_Pais"}, {"41", 8, "In_Homepage"}, {"41", 9, "In_Servidor_Disposicao"},
        {"42", 7, "Co_Pais"}, {"42", 8, "Va_Direitos_Rel_Software"}, {"42", 14, "Va_Direitos_Cultivares"},
        {"44", 7, "Co_Pais"}, {"44", 8, "Va_Direitos_Rel_Software"},
        {"43", 7, "Co_Pais"}, {"43", 8, "Va_Servicos_Com_Transferencia"}, {"43", 13, "Va_Dividendos"},
        {"45", 7, "Co_Pais"}, {"45", 8, "Va_Servicos_Com_Transferencia"}, {"45", 15, "Va_Dividendos_Juridica"},
        {"50", 7, "Co_Pais"}, {"50", 8, "In_PF_PJ"}, {"50", 9, "Nu_CPF_CNPJ"}, {"50", 10, "No_Nome_Empresarial"},
        {"50", 11, "In_Qualificacao_Socio"}, {"50", 14, "Nu_CPF_Representante"}, {"50", 15, "In_Qualificacao_Repre"},
        {"51A", 7, "Co_Pais"}, {"51A", 9, "Nu_CPF_CNPJ"}, {"51A", 10, "No_Nome_Empresarial"},
        {"51A", 11, "In_Qualificacao_Socio"},
        {"51B", 7, "Nu_CPF_CNPJ"}, {"51B", 8, "No_Nome_Empresarial"},
        {"52", 7, "Nu_CNPJ"}, {"52", 8, "No_Empresarial"}, {"52", 12, "Va_Result_Patrimonial"},
        {"53", 7, "In_Evento"}, {"53", 8, "Da_Evento"}, {"53", 9, "Nu_CNPJ_Sucessora"}, {"53", 10, "No_Empresarial"},
        {"53", 11, "Va_Percentual_Patrimonio_Liquido"},
        {"54", 7, "Nu_CNPJ"}, {"54", 9, "In_Orgao_Publico"}, {"54", 10, "Co_Receita_IRRF"}, {"54", 12, "Va_IRRF"},
        {"54", 13, "Va_CSLLRF"}, {"54", 14, "Va_ContPrev"},
        {"55", 8, "Co_Pais"}, {"55", 9, "No_Descricao"}, {"55", 10, "Va_AnoAnterior"},
        {"56", 7, "Nu_CNPJ_Fundo"}, {"56", 11, "Da_Abertura"}, {"56", 12, "Data_Encerramento"},
        {"57", 7, "Nu_CNPJ_Beneficiario"}, {"57", 8, "Co_Tipo_Beneficiario"}, {"57", 9, "Co_Forma_Doacao"},
        {"57", 10, "Valor"},
        {"58", 7, "Nu_CNPJ_Prod_Vendedor"}, {"58", 8, "CO_NCM"}, {"58", 10, "Valor_Exportado"},
        {"59", 7, "Nu_CNPJ_CE"}, {"59", 8, "CO_NCM"},
        {"60", 7, "Nu_CNPJ_Estabelecimento"},
        {"61A", 18, "Linha_11"}, {"61A", 19, "Linha_12"}, {"61A", 20, "Linha_13"},
        {"61B", 18, "Linha_11"}, {"61B", 20, "Linha_13"},
        {"62A", 16, "Linha_09"}, {"62A", 17, "Linha_10"}, {"62B", 16, "Linha_09"}, {"62B", 17, "Linha_10"},
        {"64", 8, "In_Entidade_Imune_Isenta"},
    };
    for (const auto& n : nomeados) {
        const QString ficha = QLatin1String(n.ficha);
        // Must stop the test here: the [] below would insert an empty dictionary for an unknown
        // code.
        ASSERT_TRUE(dicionarios.contains(ficha)) << n.ficha;
        const QHash<int, QString> colunas = ColunasDosCampos(dicionarios[ficha], ficha);
        // An unmapped order yields an empty text, which differs from the named column and so fails
        // with the sheet and field shown.
        EXPECT_EQ(colunas.value(n.campo).toLower().toStdString(), QString::fromLatin1(n.coluna).toLower().toStdString())
            << "ficha " << n.ficha << ", campo " << n.campo;
    }
}

TEST_F(CruzadasTeste, CaminhadaDaFicha64PassaPorValoresNosCamposTestados)
{
    const QString ficha = QStringLiteral("64");
    const entrega::DicionarioFicha& dic = dicionarios[ficha];
    const QList<db::InfoCampo> colunas = Banco_Dados.Campos(dic.tabela);
    db::Recordset rs = Banco_Dados.OpenRecordset(dic.tabela, db::dbOpenTable);
    rs.AddNew();
    // Set before the record is built and positioned. It holds just the address of the hash's
    // entry, so dicionarios must not change during the walk.
    exec->Dic_Ficha_Atual = &dic;
    RegistroCruzado r(*exec, ficha, rs);
    r.Posiciona_Dicionario();
    QSet<int> vistos;
    Percorre_Campos(r, [&](int coluna, const entrega::CampoLeiaute* campo) {
        // Leaves this call of the lambda, not the walk, and keeps the lines below from reading a
        // null field.
        ASSERT_NE(campo, nullptr) << "coluna " << coluna;
        EXPECT_EQ(exec->Campo_Atual, campo);
        if ((campo->ordem >= 9 && campo->ordem <= 11) || (campo->ordem >= 26 && campo->ordem <= 40)) {
            vistos << campo->ordem;
            EXPECT_EQ(colunas[coluna].tipo, db::dbDouble) << "campo " << campo->ordem << ", " << colunas[coluna].nome.toStdString();
            EXPECT_TRUE(colunas[coluna].nome.startsWith(QLatin1String("Linha_"))) << campo->ordem;
        }
    });
    // Orders 9 to 11 give 3 and 26 to 40 give 15, so 18 distinct orders. Without this count a walk
    // that skipped those fields would pass.
    EXPECT_EQ(vistos.size(), 18);
    rs.CancelUpdate();
}
