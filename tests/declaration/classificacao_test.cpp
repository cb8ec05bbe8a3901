// What Ok does with the choices against the declarations already stored.

#include "declaracao_teste.h"

#include "data/banco_dados.h"
#include "declaration/perfil.h"
#include "sheets/engine/motor.h"
#include "shell/consultas.h"
#include "shell/registros.h"

#include <QRegularExpression>

#include <functional>

namespace {

using Fabrica = std::function<RegNovaDeclaracao()>;

// The stored declaration: CNPJ_A, normal year, original, real profit, annual, PJ em Geral.
RegNovaDeclaracao Existente() { return Escolhas(CNPJ_A, "1", "1", "1"); }

struct CasoOk {
    const char* caso;
    Fabrica escolhas;
    bool abertaAntes;          // the stored declaration is open when Ok is pressed
    std::deque<int> respostas; // answers to the message boxes
    const char* respostaResumo; // answer of the comparison dialog ("" when it must not show)
    int valor;
    QStringList mensagens;     // codes asked, in order (their texts' first words are checked apart)
    QString resumo;            // the codes and button of the dialog: "000180 000185 &Incluir"
    FimNova fim;
    int declaracoesDoCnpj;     // live rows of CNPJ_A (or CNPJ_B for a new company) afterwards
    bool existenteFica;
    QList<bool> recalculos;
    bool atualEhExistente;     // Declaracao_Atual is the stored declaration at the end
};

const CasoOk Casos[] = {
    {"empresa nova", [] { return Escolhas(CNPJ_B, "1", "1", "1"); }, false, {}, "", 0, {}, "",
     FimNova::Conclui, 1, true, {}, false},
    {"outra situacao, copia cadastro", [] { return Escolhas(CNPJ_A, "1", "1", "1", "1", "0", "0101", "3006"); },
     false, {vbYes}, "", 1, {"000171"}, "", FimNova::Conclui, 2, true, {}, false},
    {"outra situacao, cancelar", [] { return Escolhas(CNPJ_A, "1", "1", "1", "1", "0", "0101", "3006"); },
     false, {vbCancel}, "", 1, {"000171"}, "", FimNova::Volta, 1, true, {}, false},
    {"outro tipo igual, incluir", [] { return Escolhas(CNPJ_A, "1", "1", "1", "0", "1"); }, false, {}, "4", 4,
     {}, "000180 000185 &Incluir", FimNova::Conclui, 2, true, {false}, false},
    {"outro tipo igual, aberta, incluir", [] { return Escolhas(CNPJ_A, "1", "1", "1", "0", "1"); }, true, {}, "4",
     2, {}, "000180 000185 &Incluir", FimNova::Conclui, 2, true, {false}, false},
    {"outro tipo igual, abrir", [] { return Escolhas(CNPJ_A, "1", "1", "1", "0", "1"); }, false, {}, "3", 4, {},
     "000180 000185 &Incluir", FimNova::Conclui, 1, true, {}, true},
    {"outro tipo igual, aberta, abrir fecha", [] { return Escolhas(CNPJ_A, "1", "1", "1", "0", "1"); }, true, {},
     "3", 2, {}, "000180 000185 &Incluir", FimNova::Fecha, 1, true, {}, true},
    {"outro tipo diferente, incluir", [] { return Escolhas(CNPJ_A, "2", "0", "1", "0", "1"); }, false, {}, "4", 5,
     {}, "000190 000200 &Incluir", FimNova::Conclui, 2, true, {true}, false},
    {"outro tipo diferente, cancelar", [] { return Escolhas(CNPJ_A, "2", "0", "1", "0", "1"); }, false, {}, "2", 5,
     {}, "000190 000200 &Incluir", FimNova::Volta, 1, true, {}, false},
    {"mesma, ok abre", [] { return Escolhas(CNPJ_A, "1", "1", "1"); }, false, {vbOK}, "", 8, {"000160"}, "",
     FimNova::Conclui, 1, true, {}, true},
    {"mesma, aberta, ok fecha", [] { return Escolhas(CNPJ_A, "1", "1", "1"); }, true, {vbOK}, "", 6, {"000160"}, "",
     FimNova::Fecha, 1, true, {}, true},
    {"mesma, cancelar volta", [] { return Escolhas(CNPJ_A, "1", "1", "1"); }, false, {vbCancel}, "", 8,
     {"000160"}, "", FimNova::Volta, 1, true, {}, false},
    {"escolhas mudaram, alterar", [] { return Escolhas(CNPJ_A, "1", "2", "1"); }, false, {}, "4", 9, {},
     "000190 000195 A&lterar", FimNova::Conclui, 1, false, {true}, false},
    {"escolhas mudaram, aberta, alterar", [] { return Escolhas(CNPJ_A, "1", "2", "1"); }, true, {}, "4", 7, {},
     "000190 000195 A&lterar", FimNova::Conclui, 1, false, {true}, false},
    {"escolhas mudaram, abrir", [] { return Escolhas(CNPJ_A, "1", "2", "1"); }, false, {}, "3", 9, {},
     "000190 000195 A&lterar", FimNova::Conclui, 1, true, {}, true},
    {"escolhas mudaram, cancelar", [] { return Escolhas(CNPJ_A, "1", "2", "1"); }, false, {}, "2", 9, {},
     "000190 000195 A&lterar", FimNova::Volta, 1, true, {}, false},
};

class Ok : public DeclaracaoTeste, public ::testing::WithParamInterface<CasoOk> {};

TEST_P(Ok, ClassificaEAge) {
    const CasoOk& c = GetParam();
    const qint32 existente = Cria(Existente());
    Banco_Dados.Execute(QStringLiteral("Update DECLARACAO Set No_Nome_Empresarial = 'EMPRESA A' Where In_Declaracao = ?"),
                        {existente});
    Banco_Dados.Execute(QStringLiteral("Update REPRESENTANTE_RESPONSAVEL Set No_Representante = 'FULANO' "
                                       "Where In_Declaracao = ?"),
                        {existente});
    if (c.abertaAntes)
        Abre_Declaracao_Id(existente);
    else
        Limpa_Declaracao_Atual();

    DadosNovaDeclaracao = c.escolhas();
    EXPECT_EQ(Verifica_DeclaracaoExistente().valor, c.valor);

    DadosNovaDeclaracao = c.escolhas();
    tela.respostas = c.respostas;
    QString resumoMostrado;
    Mostra_Resumo = [&] {
        resumoMostrado = ParametrosResumo[2] + QLatin1Char(' ') + ParametrosResumo[4] + QLatin1Char(' ') +
                         ParametrosResumo[8];
        EXPECT_EQ(ParametrosResumo[3], "1");
        return QString::fromLatin1(c.respostaResumo);
    };
    const int caixasAntes = tela.caixas.size();
    const FimNova fim = Grava_NovaDeclaracao();

    EXPECT_EQ(fim, c.fim);
    EXPECT_EQ(resumoMostrado, c.resumo);
    EXPECT_EQ(tela.caixas.size() - caixasAntes, c.mensagens.size());
    const QString cnpj = DadosNovaDeclaracao.Nu_CNPJ;
    EXPECT_EQ(Banco_Dados.Valor(QStringLiteral("Select Count(*) from DECLARACAO Where Nu_CNPJ = ? "
                                               "And In_Operacao = 0 And In_Decla_Excluida = 0"), {cnpj}).toInt(),
              c.declaracoesDoCnpj);
    EXPECT_EQ(Banco_Dados.Valor(QStringLiteral("Select Count(*) from DECLARACAO Where In_Declaracao = ?"),
                                {existente}).toInt(),
              c.existenteFica ? 1 : 0);
    EXPECT_EQ(recalculos, c.recalculos);
    EXPECT_EQ(Declaracao_Atual.In_Declaracao == existente, c.atualEhExistente);
    if (c.fim == FimNova::Conclui && !c.atualEhExistente) {
        // The new declaration is open and live, and carries the company of the
        // declaration it came from when it was copied from one.
        EXPECT_NE(Declaracao_Atual.In_Declaracao, 0);
        EXPECT_EQ(Banco_Dados.Valor(QStringLiteral("Select In_Operacao + In_Decla_Excluida from DECLARACAO "
                                                   "Where In_Declaracao = ?"), {Declaracao_Atual.In_Declaracao}).toInt(), 0);
        if (cnpj == CNPJ_A && c.valor != 0) {
            EXPECT_EQ(Declaracao_Atual.No_Nome_Empresarial.trimmed(), "EMPRESA A");
            EXPECT_EQ(Banco_Dados.Valor(QStringLiteral("Select No_Representante from REPRESENTANTE_RESPONSAVEL "
                                                       "Where In_Declaracao = ?"), {Declaracao_Atual.In_Declaracao}).toString(),
                      "FULANO");
        }
    }
    if (c.recalculos == QList<bool>{false}) {
        EXPECT_TRUE(Recalculando_Declaracao);
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, Ok, ::testing::ValuesIn(Casos), [](const auto& caso) {
    std::string n = caso.param.caso;
    for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return n;
});

// The answer No to the other situation still creates the declaration, with blank sheet
// rows, but without the company data or the representative.
TEST_F(DeclaracaoTeste, OutraSituacaoSemCopia) {
    const qint32 existente = Cria(Existente());
    Banco_Dados.Execute(QStringLiteral("Update DECLARACAO Set No_Nome_Empresarial = 'EMPRESA A' Where In_Declaracao = ?"),
                        {existente});
    Limpa_Declaracao_Atual();
    DadosNovaDeclaracao = Escolhas(CNPJ_A, "1", "1", "1", "1", "0", "0101", "3006");
    tela.respostas = {vbNo};
    ASSERT_EQ(Grava_NovaDeclaracao(), FimNova::Conclui);
    EXPECT_NE(Declaracao_Atual.In_Declaracao, existente);
    EXPECT_TRUE(Declaracao_Atual.No_Nome_Empresarial.trimmed().isEmpty());
    EXPECT_GT(Linhas(QStringLiteral("PJ_DESPESAS_CUSTOS"), Declaracao_Atual.In_Declaracao), 0);
    EXPECT_EQ(tela.Textos().first(), Compoe_Mensagem(QStringLiteral("000171"), AnoExercicioAtual));
}

// A new special-situation declaration asks first; Cancel writes nothing. No economic
// information ticked asks whether to go on; No writes nothing.
TEST_F(DeclaracaoTeste, PerguntasAntesDeCriar) {
    const QString antes = Retrato();
    DadosNovaDeclaracao = Escolhas(CNPJ_B, "1", "1", "1", "1", "0", "0101", "3006");
    tela.respostas = {vbCancel};
    EXPECT_EQ(Grava_NovaDeclaracao(), FimNova::Volta);
    EXPECT_EQ(tela.Textos().last(), Compoe_Mensagem(QStringLiteral("000170"), AnoExercicioAtual));

    DadosNovaDeclaracao = Escolhas(CNPJ_B, "1", "1", "1");
    DadosNovaDeclaracao.In_Comercio_Eletronico = "0";
    tela.respostas = {vbNo};
    EXPECT_EQ(Grava_NovaDeclaracao(), FimNova::Volta);
    EXPECT_EQ(tela.Textos().last(), Compoe_Mensagem(QStringLiteral("000045")));
    EXPECT_EQ(Retrato(), antes);
}

// "000160" names the identity with the year taken from the exercise year.
TEST_F(DeclaracaoTeste, MensagemDeDeclaracaoExistente) {
    AnoExercicioAtual = QStringLiteral("2031");
    Cria(Escolhas(CNPJ_A, "1", "1", "1", "1", "1", "0101", "3006"));
    Limpa_Declaracao_Atual();
    DadosNovaDeclaracao = Escolhas(CNPJ_A, "1", "1", "1", "1", "1", "0101", "3006");
    tela.respostas = {vbCancel};
    EXPECT_EQ(Grava_NovaDeclaracao(), FimNova::Volta);
    EXPECT_EQ(tela.Textos().last(), Compoe_Mensagem(QStringLiteral("000160"), QStringLiteral("11.222.333/0001-81"),
                                                    QStringLiteral("Especial em 2031"), QStringLiteral("Retificadora")));
}

// Across kinds the receipt number does not count; within a kind it does.
TEST_F(DeclaracaoTeste, ReciboSoContaNoMesmoTipo) {
    RegNovaDeclaracao r = Escolhas(CNPJ_A, "1", "1", "1", "0", "1");
    Cria(r);
    Limpa_Declaracao_Atual();
    DadosNovaDeclaracao = Escolhas(CNPJ_A, "1", "1", "1", "0", "1");
    DadosNovaDeclaracao.Nu_RecDecRetificada = Recibo_Valido(QStringLiteral("9999999999"));
    EXPECT_EQ(Verifica_DeclaracaoExistente().valor, 9);
    DadosNovaDeclaracao = Escolhas(CNPJ_A, "1", "1", "1", "0", "0");
    EXPECT_EQ(Verifica_DeclaracaoExistente().valor, 4);
}

// A null column of a stored row keeps its width in the profile: no later position
// moves, so the choices after it are still compared one for one.
TEST_F(DeclaracaoTeste, ColunaNulaNaoDeslocaOPerfil) {
    const qint32 id = Cria(Existente());
    Banco_Dados.Execute(QStringLiteral("Update DECLARACAO Set Da_Desenquadramento = Null Where In_Declaracao = ?"), {id});
    db::Recordset rs = Banco_Dados.OpenRecordset(QStringLiteral("Select * from DECLARACAO Where In_Declaracao = ?"),
                                                 db::dbOpenSnapshot, {id});
    const QString perfil = Perfil_Comparacao(Colunas_Existente(rs));
    const QString nova = Perfil_Comparacao(Colunas_Nova(Existente()));
    ASSERT_GE(perfil.size(), 126);
    EXPECT_EQ(perfil.mid(18), nova.mid(18)) << "everything after the date agrees position by position";
    EXPECT_EQ(perfil.mid(10, 8), QString(8, QLatin1Char(' ')));
    const QString migracao = Perfil_Migracao(Colunas_Existente(rs), false);
    EXPECT_EQ(Valor_Perfil(migracao, "In_Comercio_Eletronico"), "1");
}

// An entity type is named by its form and its code: "99", the other entities, is a type
// of both forms, and each form's row names it in the comparison's summary and in the
// declaration's texts (here the exempt row renamed, so that a look-up by code alone
// would show the immune row's name).
TEST_F(DeclaracaoTeste, TipoDeEntidadeNomeadoPelaFormaEPeloCodigo) {
    Banco_Dados.Execute(QStringLiteral("Update CB_TIPO_ENTIDADE_IMUNES_ISENTAS Set No_Tipo_Entidade_Imunes_Isentas = "
                                       "'Outras isentas' Where In_Forma_Tributacao = '7' And "
                                       "Co_Tipo_Entidade_Imunes_Isentas = '99'"));
    const struct {
        const char* forma;
        const char* nome;
    } casos[] = {{"6", "Outras"}, {"7", "Outras isentas"}};
    for (const auto& c : casos) {
        const QString nome = QString::fromUtf8(c.nome);
        const QStringList resumo =
            Monta_Resumo(Colunas_Nova(Escolhas(CNPJ_A, c.forma, "1", "99")), true).split(QRegularExpression(QStringLiteral("[\r\n]+")));
        EXPECT_TRUE(resumo.contains(QStringLiteral("Tipo Entidade: ") + nome)) << c.forma << ": " << resumo.join(u'|').toStdString();
        EXPECT_EQ(Texto_Qualificacao(QLatin1String(c.forma), QStringLiteral("0"), QStringLiteral("99"), 0),
                  QStringLiteral("Tipo de Entidade:  ") + nome);
        EXPECT_EQ(Texto_Qualificacao(QLatin1String(c.forma), QString(), nome, 1), QStringLiteral("99"));
    }
}

} // namespace

namespace {

// An alteration of a filled normal-year declaration ends with the engine's
// recalculation of the new declaration, saving every sheet, without a failure.
TEST_F(DeclaracaoTeste, AlteracaoRecalculaPeloMotor) {
    bool gravou = false;
    Recalcula = [&](bool grava) { return gravou = Recalcula_Declaracao(grava); };
    const qint32 origem = Cria(Escolhas(CNPJ_A, "1", "1", "1"));
    Preenche(origem);
    DadosNovaDeclaracao = Escolhas(CNPJ_A, "1", "2", "1");
    Mostra_Resumo = [] { return QStringLiteral("4"); };
    EXPECT_EQ(Grava_NovaDeclaracao(), FimNova::Conclui);
    EXPECT_TRUE(tela.caixas.isEmpty()) << tela.Textos().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(Recalculando_Declaracao);
    EXPECT_NE(Declaracao_Atual.In_Declaracao, origem);
    EXPECT_TRUE(gravou) << "every sheet of the new declaration recalculated and saved";
}

} // namespace

namespace {

// A recalculation that fails after a copy or an alteration is reported; the new
// declaration, already written, stays open and the window closes on it.
TEST_F(DeclaracaoTeste, RecalculoQueFalhaEInformado) {
    struct Caso {
        const char* caso;
        const char* apuracao;   // of the new choices: "1" copies the other kind, "2" alters
        const char* retificadora;
        bool lanca;             // the recalculation throws instead of answering false
        const char* acao;       // #1 of the message
        const char* motivo;     // #2 of the message
    };
    const Caso casos[] = {
        {"copia, recalculo falso", "1", "1", false, "copiada", "Uma ou mais fichas não foram recalculadas."},
        {"copia, recalculo lanca", "1", "1", true, "copiada", "Disco cheio"},
        {"alteracao, recalculo falso", "2", "0", false, "alterada", "Uma ou mais fichas não foram recalculadas."},
        {"alteracao, recalculo lanca", "2", "0", true, "alterada", "Disco cheio"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        Banco_Dados.Execute(QStringLiteral("Delete from DECLARACAO"));
        const qint32 existente = Cria(Escolhas(CNPJ_A, "1", "1", "1"));
        Limpa_Declaracao_Atual();
        Recalcula = [&](bool) -> bool {
            if (c.lanca)
                throw db::Erro(3044, QStringLiteral("Disco cheio"));
            return false;
        };
        Mostra_Resumo = [] { return QStringLiteral("4"); };
        DadosNovaDeclaracao = Escolhas(CNPJ_A, "1", c.apuracao, "1", "0", c.retificadora);
        tela.caixas.clear();
        tela.ampulheta = true;
        EXPECT_EQ(Grava_NovaDeclaracao(), FimNova::Conclui);
        EXPECT_NE(Declaracao_Atual.In_Declaracao, 0);
        EXPECT_NE(Declaracao_Atual.In_Declaracao, existente);
        ASSERT_EQ(tela.caixas.size(), 1);
        EXPECT_EQ(tela.caixas[0].texto, Compoe_Mensagem(QStringLiteral("000177"), QString::fromUtf8(c.acao),
                                                        QString::fromUtf8(c.motivo)));
        EXPECT_EQ(tela.caixas[0].estilo, vbExclamation);
        EXPECT_FALSE(tela.ampulheta);
        EXPECT_FALSE(Recalculando_Declaracao);
    }
}

} // namespace
