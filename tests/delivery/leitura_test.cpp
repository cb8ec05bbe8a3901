// Whole files of fixture declarations, each beside a second declaration and rows of
// another variant of its sheets, read back by the test reader: every line, code, the
// chain, and every field against the database.

#include "entrega_teste.h"

#include "leitor_entrega.h"

#include <QDir>

using namespace entrega;

namespace {

struct Perfil {
    const char* nome;
    RegNovaDeclaracao (*escolhas)();
    const char* variante;  // a sheet of another variant whose rows must not appear
    const char* tabela;    // its table
};

RegNovaDeclaracao ComOpcoes(RegNovaDeclaracao d) {
    for (int i = 1; i <= 8; ++i)
        Flag_Ficha_Opcional(d, i) = "1";
    for (int i = 1; i <= 9; ++i)
        Flag_Informacao_Economica(d, i) = "1";
    d.In_Participacao_Coligadas = d.In_Oper_Exterior = d.In_Oper_Exterior_Pessoa = "1";
    d.In_Pj_Com_Exportadora = d.In_Efetuou_Vendas_Exportadora = "1";
    DadosNovaDeclaracao = d;
    Calcula_Periodos(d.Da_Periodo_Inicial, d.Da_Periodo_Final);
    return DadosNovaDeclaracao;
}

const Perfil Perfis[] = {
    {"normal", [] { return ComOpcoes(Escolhas(CNPJ_A, "1", "2", "1")); }, "17R", "PJ_CSLL_LUCRO_REAL"},
    {"retificadora", [] { return ComOpcoes(Escolhas(CNPJ_A, "2", "2", "1", "0", "1")); }, "14B", "PJ_IR_LUCRO_PRESUMIDO"},
    {"situação especial", [] { return ComOpcoes(Escolhas(CNPJ_A, "3", "2", "1", "1", "0", "0101", "3006")); }, "18B",
     "PJ_CSLL_PRESUMIDO_ARBITRADO"},
    {"IPI",
     [] {
         RegNovaDeclaracao d = Escolhas(CNPJ_A, "1", "1", "2");
         d.In_IPI = "1";
         return ComOpcoes(d);
     },
     "04AR", "PJ_DESPESAS_CUSTOS"},
    {"rural",
     [] {
         RegNovaDeclaracao d = Escolhas(CNPJ_A, "1", "2", "1");
         d.In_AtivRural = "1";
         return ComOpcoes(d);
     },
     "04A", "PJ_DESPESAS_CUSTOS"},
};

TEST_F(EntregaTeste, PerfisLidosLinhaALinha) {
    for (const Perfil& p : Perfis) {
        SCOPED_TRACE(p.nome);
        // A second declaration, filled the same way, goes first.
        const qint32 outra = Nova(ComOpcoes(Escolhas(CNPJ_B, "1", "2", "1")));
        const qint32 id = Nova(p.escolhas());
        Banco_Dados.Execute(QStringLiteral("Insert into %1 (In_Declaracao, In_Ficha, In_Trimestre, In_Coluna, Linha_01) "
                                           "Values (?, ?, 4, 1, 99)").arg(QLatin1String(p.tabela)),
                            {id, QLatin1String(p.variante)});
        Parametros(id, QStringLiteral("01").repeated(114), QStringLiteral("10").repeated(114));
        const Gravacao g = Grava(id);
        ASSERT_EQ(g.resultado, ResultadoGravacao::Gravada) << tela.Textos().join(QLatin1Char('|')).toStdString();
        const QByteArray arquivo = Le(g.caminho);
        const QStringList problemas = Confere_Arquivo_Entrega(arquivo, id);
        EXPECT_TRUE(problemas.isEmpty()) << problemas.mid(0, 15).join(QLatin1Char('\n')).toStdString();
        Exclui_Declaracao_Id(id);
        Exclui_Declaracao_Id(outra);
        QDir(QDir(pasta->caminho()).filePath(PastaGravadas)).removeRecursively();
        tela.caixas.clear();
    }
}

} // namespace
