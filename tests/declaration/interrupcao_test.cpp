// An operation interrupted at any of its steps leaves the database as it was and the
// open declaration as it was; deleting a declaration leaves none of its rows.

#include "declaracao_teste.h"

#include "data/banco_dados.h"
#include "declaration/criacao.h"
#include "declaration/exclusao.h"
#include "shell/registros.h"

namespace {

struct Interrompida : db::Erro {
    Interrompida() : db::Erro(db::ErroMotor, QStringLiteral("interrompida")) {}
};

// Runs the operation once per step, interrupted at that step, until a run reaches its
// end; every interrupted run must leave the database and the open declaration as they
// were. Returns the number of steps seen.
template <typename F> int InterrompeCadaPasso(const std::function<QString()>& retrato, F&& operacao) {
    for (int alvo = 0;; ++alvo) {
        const QString antes = retrato();
        const qint32 abertaAntes = Declaracao_Atual.In_Declaracao;
        int passo = 0;
        QString onde;
        Ponto_Interrupcao = [&](const QString& nome) {
            if (passo++ == alvo) {
                onde = nome;
                throw Interrompida();
            }
        };
        const Resultado r = operacao();
        Ponto_Interrupcao = nullptr;
        if (r.ok()) {
            EXPECT_TRUE(onde.isEmpty());
            return alvo;
        }
        EXPECT_EQ(r.descricao, "interrompida");
        EXPECT_EQ(retrato(), antes) << "interrupted at " << onde.toStdString();
        EXPECT_EQ(Declaracao_Atual.In_Declaracao, abertaAntes) << onde.toStdString();
        if (alvo > 500) {
            ADD_FAILURE() << "no end";
            return alvo;
        }
    }
}

class Interrupcao : public DeclaracaoTeste {};

TEST_F(Interrupcao, CriacaoInterrompidaNaoDeixaNada) {
    const qint32 outra = Cria(Escolhas(CNPJ_A, "1", "1", "1"));
    RegNovaDeclaracao completa = Escolhas(CNPJ_A, "1", "2", "1", "1", "0", "0101", "3006");
    completa.In_IPI = "1";
    const int passos = InterrompeCadaPasso([this] { return Retrato(); }, [&] {
        DadosNovaDeclaracao = completa;
        return Cria_Declaracao(outra, QString(), false);
    });
    EXPECT_GT(passos, 5);
}

TEST_F(Interrupcao, AlteracaoInterrompidaDeixaAAntiga) {
    RegNovaDeclaracao antiga = Escolhas(CNPJ_A, "1", "1", "1");
    antiga.In_Lucro_Exterior = "1";
    antiga.In_Oper_Exterior = "1";
    antiga.In_IPI = "1";
    const qint32 origem = Cria(antiga);
    Preenche(origem);
    RegNovaDeclaracao nova = Escolhas(CNPJ_A, "2", "0", "1");
    nova.In_Lucro_Exterior = "1";
    nova.In_IPI = "1";
    const int passos = InterrompeCadaPasso([this] { return Retrato(); }, [&] {
        DadosNovaDeclaracao = nova;
        const Classificacao c = Verifica_DeclaracaoExistente();
        EXPECT_EQ(c.valor, 7);
        return Copia_Declaracao(c.valor, c);
    });
    EXPECT_GT(passos, 10);
    EXPECT_EQ(Banco_Dados.Valor(QStringLiteral("Select Count(*) from DECLARACAO Where In_Declaracao = ?"), {origem}).toInt(), 0);
}

TEST_F(Interrupcao, CopiaDoOutroTipoInterrompida) {
    const qint32 origem = Cria(Escolhas(CNPJ_A, "1", "2", "1"));
    Preenche(origem);
    const int passos = InterrompeCadaPasso([this] { return Retrato(); }, [&] {
        DadosNovaDeclaracao = Escolhas(CNPJ_A, "1", "2", "1", "0", "1");
        const Classificacao c = Verifica_DeclaracaoExistente();
        return Copia_Declaracao(c.valor, c);
    });
    EXPECT_GT(passos, 10);
}

// Deleting a declaration takes every row that hangs from it, the children of its
// operations, companies and establishments included.
TEST_F(DeclaracaoTeste, ExcluirNaoDeixaLinha) {
    const QString vazio = Retrato().section(QStringLiteral("seq "), 0, 0);
    RegNovaDeclaracao d = Escolhas(CNPJ_A, "1", "2", "1");
    d.In_IPI = "1";
    const qint32 id = Cria(d);
    Preenche(id);
    const qint32 fica = Cria(Escolhas(CNPJ_B, "2", "0", "1"));
    Abre_Declaracao_Id(id);
    ASSERT_EQ(Declaracao_Atual.In_Declaracao, id);
    ASSERT_TRUE(Exclui_Declaracao(id).ok());
    EXPECT_EQ(Declaracao_Atual.In_Declaracao, 0) << "the open declaration was deleted";
    ASSERT_TRUE(Exclui_Declaracao(fica).ok());
    EXPECT_EQ(Retrato().section(QStringLiteral("seq "), 0, 0), vazio);
}

// Rows marked by an interrupted operation are in no list.
TEST_F(DeclaracaoTeste, ListaSemDeclaracoesMarcadas) {
    const qint32 a = Cria(Escolhas(CNPJ_A, "1", "1", "1"));
    const qint32 b = Cria(Escolhas(CNPJ_B, "1", "1", "1"));
    const qint32 c = Cria(Escolhas(CNPJ_B, "1", "1", "1", "0", "1"));
    Banco_Dados.Execute(QStringLiteral("Update DECLARACAO Set In_Operacao = 9 Where In_Declaracao = ?"), {b});
    Banco_Dados.Execute(QStringLiteral("Update DECLARACAO Set In_Decla_Excluida = 5 Where In_Declaracao = ?"), {c});
    db::Recordset rs = Banco_Dados.OpenRecordset(Fonte_Lista_Declaracoes(), db::dbOpenSnapshot);
    QList<qint32> ids;
    for (; !rs.Eof(); rs.MoveNext())
        ids << rs.Valor(QStringLiteral("In_Declaracao")).toInt();
    EXPECT_EQ(ids, QList<qint32>{a});
}

} // namespace
