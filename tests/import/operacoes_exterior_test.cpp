// Every kind of operation abroad through the whole job: on sheets 30 and 32 one
// operation of each type saved as the sheet's Ok saves it, each with a party typed on
// sheet 31 or 33; the declaration verified without an error, written, imported into a
// fresh database, compared row for row and verified again there. The shipped CNC list
// holds only "00000", which is no code: a financial operation given it is refused at
// Ok, as the import refuses it.
#include "declaracao_completa.h"
#include "importacao_teste.h"

#include "import/importacao.h"
#include "sheets/grade/lista_vinculada.h"
#include "shell/fichas_declaracao.h"
#include "shell/mensagens.h"
#include "shell/registros.h"
#include "special_sheets/lista_registros.h"
#include "special_sheets/tc_rotinas.h"

#include <optional>

namespace {

class OperacoesExterior : public ImportacaoTeste {
  protected:
    void SetUp() override {
        ImportacaoTeste::SetUp();
        verificacao.emplace();
    }
    void TearDown() override {
        Modo_TC.clear();
        Seq_Exportacao_Atual = Seq_Importacao_Atual = 0;
        if (outra) {
            Banco_Dados.Close();
            Banco_Dados = pasta->abre();
        }
        verificacao.reset();
        ImportacaoTeste::TearDown();
    }
    // The operation as the sheet's Ok saves it: the fields the window clears, then
    // those its type opens. Whether it was saved.
    static ListaRegistros::Resultado Inclui(const QString& ficha, const QString& tipo, const QVariantMap& abertos) {
        Ficha_Corrente = ficha;
        QString anterior;
        ListaRegistros l(Familia_TC(&anterior));
        l.Carrega_Ficha();
        l.Inclui_Registro();
        QVariantMap campos = Operacao_Limpa();
        campos.insert(abertos);
        campos.insert(QStringLiteral("Co_Tipo_Operacao"), tipo);
        const ListaRegistros::Resultado r = l.Confirma_Registro(campos);
        if (r.gravado)
            (ficha == QLatin1String("30") ? Seq_Exportacao_Atual : Seq_Importacao_Atual) =
                l.Valor(r.linha, QStringLiteral("In_Seq_Ent_Sai")).toInt();
        else
            l.Cancela_Registro();
        return r;
    }
    // A party of the current operation typed on sheet 31 or 33: name, country,
    // amount and condition, cell by cell through their checks.
    static bool Parte(const QString& ficha, double valor) {
        Ficha_Corrente = ficha;
        ListaVinculada l;
        if (!l.Monta(ficha))
            return false;
        const QList<QPair<int, QString>> celulas = {
            {4, QStringLiteral("ACME TRADING LTD")}, {5, QStringLiteral("249")},
            {6, QString::number(valor, 'f', 0)}, {7, QStringLiteral("1")}};
        for (const auto& [coluna, texto] : celulas) {
            const CriticaBound c = l.Critica_Celula(0, coluna, texto);
            if (c.cancela || !l.Define_Celula(0, coluna, c.texto))
                return false;
        }
        return l.Grava_Linha();
    }
    bool Mostrou(const QString& codigo) const {
        return !tela.caixas.isEmpty() && tela.caixas.last().texto == Compoe_Mensagem(codigo);
    }

    std::optional<VerificacaoRegistrada> verificacao;
    std::unique_ptr<teste::PastaPrograma> outra;
};

TEST_F(OperacoesExterior, CadaTipoComSuaParteVerificadoGravadoEImportadoVoltaIgual) {
    RegNovaDeclaracao escolhas =
        Respondida(Escolhas(CNPJ_A, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")));
    escolhas.In_Oper_Exterior = QStringLiteral("1");
    escolhas.In_Oper_Exterior_Pessoa = QStringLiteral("1");
    escolhas.In_Comercio_Eletronico = QStringLiteral("0");
    const qint32 id = Nova(escolhas, false);
    Completa_Sem_IPI(id);
    Abre_Declaracao_Id(id);
    Monta_Fichas_Declaracao();

    // With the shipped list's "00000" (none) the financial operation asks for its code,
    // on either sheet, and nothing is stored.
    for (const char* ficha : {"30", "32"}) {
        SCOPED_TRACE(ficha);
        QVariantMap financeira;
        for (const OperacaoExemplo& o : Operacoes_Exemplo())
            if (QLatin1String(o.ficha) == QLatin1String(ficha) && QLatin1String(o.tipo) == QLatin1String("4"))
                financeira = o.abertos;
        financeira.insert(QStringLiteral("Co_Natureza_CNC"), QStringLiteral("00000"));
        const ListaRegistros::Resultado r = Inclui(QLatin1String(ficha), QStringLiteral("4"), financeira);
        EXPECT_FALSE(r.gravado);
        EXPECT_EQ(r.campo, QStringLiteral("Co_Natureza_CNC"));
        EXPECT_TRUE(Mostrou(QLatin1String(ficha) + QStringLiteral("0100"))) << tela.Textos().join(u'\n').toStdString();
    }
    EXPECT_EQ(Banco_Dados.Valor(QStringLiteral("Select Count(*) from TC_ENTRADAS_SAIDAS_EXTERIOR")).toInt(), 0);

    // With a code of the list loaded, every type saves, each with its party.
    Codigo_CNC();
    for (const OperacaoExemplo& o : Operacoes_Exemplo()) {
        SCOPED_TRACE(std::string(o.ficha) + "/" + o.tipo);
        const ListaRegistros::Resultado r = Inclui(QLatin1String(o.ficha), QLatin1String(o.tipo), o.abertos);
        ASSERT_TRUE(r.gravado) << tela.Textos().join(u'\n').toStdString();
        ASSERT_TRUE(Parte(QString::number(QByteArray(o.ficha).toInt() + 1), o.parte))
            << tela.Textos().join(u'\n').toStdString();
    }
    EXPECT_EQ(Banco_Dados
                  .Valor(QStringLiteral("Select Count(*) from TC_ENTRADAS_SAIDAS_EXTERIOR Where In_Declaracao = ? "
                                        "And Qt_Remetentes_Destinatarios = 1"),
                         {id})
                  .toInt(),
              10);

    const QStringList antes = Verifica(id);
    EXPECT_EQ(Erros(antes), QStringList()) << antes.join(u'\n').toStdString();
    const entrega::Gravacao g = entrega::GravarDisqueteZOL(id, QString(), Veredito_Verificacao());
    ASSERT_EQ(g.resultado, entrega::ResultadoGravacao::Gravada) << tela.Textos().join(u'\n').toStdString();
    const QStringList original = Linhas_Declaracao(id);

    Banco_Dados.Close();
    outra = std::make_unique<teste::PastaPrograma>();
    Banco_Dados = outra->abre();
    Codigo_CNC();
    tela.caixas.clear();
    const importacao::ResultadoImportacao r = importacao::LerDisquete(g.caminho);
    ASSERT_TRUE(r.armazenada) << tela.Textos().join(u'\n').toStdString();
    EXPECT_EQ(Problemas_Gravados(), QStringList());
    const QStringList importada = Linhas_Declaracao(r.declaracao);
    Compara_Linhas(original, importada);
    EXPECT_EQ(original.size(), importada.size());
    const QStringList depois = Verifica(qint32(r.declaracao));
    EXPECT_EQ(Erros(depois), QStringList()) << depois.join(u'\n').toStdString();
}

} // namespace
