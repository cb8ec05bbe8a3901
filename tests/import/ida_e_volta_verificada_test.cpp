// An IPI taxpayer whose February ends in credit, as a user fills it in: the months of
// sheet 20 confirmed one by one through the sheet's list, the declaration verified,
// written for delivery, imported into a fresh database and verified again. Neither
// verification finds an error, and the import refuses nothing. Then a gross revenue
// total beyond what it can hold, told wherever it is computed.

#include "importacao_teste.h"

#include "data/caches.h"
#include "declaration/criacao.h"
#include "sheets/engine/motor.h"
#include "shell/fichas_declaracao.h"
#include "special_sheets/formata_celula.h"
#include "special_sheets/ipi_rotinas.h"
#include "special_sheets/lista_registros.h"
#include "special_sheets/recb_rotinas.h"

#include <optional>

namespace {

class VerificadaEImportada : public ImportacaoTeste {
  protected:
    void SetUp() override {
        ImportacaoTeste::SetUp();
        verificacao.emplace();
    }
    void TearDown() override {
        if (outra) {
            Banco_Dados.Close();
            Banco_Dados = pasta->abre();
        }
        verificacao.reset();
        ImportacaoTeste::TearDown();
    }
    // Imports the file into a fresh database, which stays open to the test's end.
    importacao::ResultadoImportacao Importa_Em_Banco_Novo(const QString& caminho) {
        Banco_Dados.Close();
        outra = std::make_unique<teste::PastaPrograma>();
        Banco_Dados = outra->abre();
        tela.caixas.clear();
        return importacao::LerDisquete(caminho);
    }
    // A quarterly declaration of real profit whose four quarters of sheet 06 hold
    // 500.000.000.000,00 each: its gross revenue total is beyond what it can hold.
    qint32 Receita_Alem_Do_Limite() {
        const qint32 id = Nova(
            Respondida(Escolhas(CNPJ_A, QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("1"))), false);
        Como_Janelas(id);
        Banco_Dados.Execute(QStringLiteral("Update %1 Set Linha_01 = 500000000000 Where In_Declaracao = ?")
                                .arg(TabelasPorFicha[6]),
                            {id});
        return id;
    }
    static double Va_RBT(qint64 id) {
        return Banco_Dados.Valor(QStringLiteral("Select Va_RBT from DECLARACAO Where In_Declaracao = ?"), {id})
            .toDouble();
    }

    qint32 Fevereiro_Credor();

    std::optional<VerificacaoRegistrada> verificacao;
    std::unique_ptr<teste::PastaPrograma> outra;
};

// What the declaration needs besides its IPI sheets to verify without error: the
// company's data, a partner who is also paid, the yes/no answers of sheet 61A and a
// balance sheet.
void Completa_Sem_IPI(qint32 id) {
    for (const char* ficha : {"50", "51A"})
        Banco_Dados.Execute(QStringLiteral("Insert into PJ_DIRIGENTES_SOCIOS_TITULAR (In_Declaracao, In_Ficha, "
                                           "Nu_CPF_CNPJ, Va_Trabalho, N) Values (?, ?, '12345678909', 1000, 1)"),
                            {id, QLatin1String(ficha)});
    Como_Janelas(id);
    Banco_Dados.Execute(QStringLiteral("Update %1 Set Linha_11 = '2', Linha_12 = '2', Linha_13 = '2' Where "
                                       "In_Declaracao = ?")
                            .arg(TabelasPorFicha[61]),
                        {id});
    for (int ficha : {36, 37})
        Banco_Dados.Execute(QStringLiteral("Update %1 Set Linha_01 = 1000 Where In_Declaracao = ?")
                                .arg(TabelasPorFicha[size_t(ficha)]),
                            {id});
}

struct Mes {
    const char* mes;
    const char* movimento;
    double anterior, debito, credito;
};

// The IPI taxpayer as a user fills it in: the head office active the whole year,
// sheets 21 and 22 agreeing with sheet 20, and the months of sheet 20 confirmed one by
// one through the sheet's list. January owes 30.000,00; February ends 30.000,00 in
// credit, which March carries and uses; the other months without movement.
qint32 VerificadaEImportada::Fevereiro_Credor() {
    RegNovaDeclaracao escolhas = Respondida(Escolhas(CNPJ_A, QStringLiteral("1"), QStringLiteral("1"),
                                                     QStringLiteral("1")));
    escolhas.In_IPI = QStringLiteral("1");
    escolhas.In_Comercio_Eletronico = QStringLiteral("0");
    const qint32 id = Nova(escolhas, false);
    Completa_Sem_IPI(id);

    Banco_Dados.Execute(QStringLiteral("Insert into IPI_ESTABELECIMENTOS (In_Declaracao, Nu_CNPJ_Estabelecimento, "
                                       "Co_Tipo_Estabelecimento, Co_Atividade_Economica, In_Escrit_Eletronico, "
                                       "Da_Periodo_Inicial, Da_Periodo_Final, In_Cria_IPI_Meses) "
                                       "Values (?, '000181', '01', '0000000', '1', '0101', '3112', ?)"),
                        {id, Meses_Estabelecimento(QStringLiteral("0101"), QStringLiteral("3112"))});
    const qint32 estabelecimento =
        Banco_Dados.Valor(QStringLiteral("Select max(In_Seq_Estabelecimento) from IPI_ESTABELECIMENTOS")).toInt();
    Insere_Creditos_Debitos_IPI(estabelecimento);
    for (const auto& [ficha, valor] : {std::pair{"21", 155000.0}, std::pair{"22", 190000.0}})
        Banco_Dados.Execute(QStringLiteral("Update IPI_CREDITOS_DEBITOS Set Linha_01 = ? Where "
                                           "In_Seq_Estabelecimento = ? And In_Ficha = ? And In_Coluna In (1, 3)"),
                            {valor, estabelecimento, QLatin1String(ficha)});
    Abre_Declaracao_Id(id);
    Monta_Fichas_Declaracao();
    EXPECT_TRUE(Recalcula_Declaracao(true));

    {
        db::Recordset rs = Banco_Dados.OpenRecordset(
            QStringLiteral("Select * from IPI_ESTABELECIMENTOS Where In_Seq_Estabelecimento = ?"), db::dbOpenSnapshot,
            {estabelecimento});
        Carrega_Estabelecimento_Atual(rs);
    }
    Ficha_Corrente = QStringLiteral("20");
    QList<Mes> meses = {{"01", "1", 0, 100000, 70000}, {"02", "1", 0, 50000, 80000}, {"03", "1", 30000, 40000, 5000}};
    static const char* const resto[] = {"04", "05", "06", "07", "08", "09", "10", "11", "12"};
    for (const char* m : resto)
        meses.push_back({m, "2", 0, 0, 0});
    ListaRegistros lista(Familia_Apuracao());
    lista.Carrega_Ficha();
    for (const Mes& m : meses) {
        lista.Inclui_Registro();
        const ListaRegistros::Resultado r =
            lista.Confirma_Registro({{"In_Mes", QLatin1String(m.mes)},
                                     {"In_Periodo", QStringLiteral("00")},
                                     {"In_Movimento", QLatin1String(m.movimento)},
                                     {"Linha_01", m.anterior},
                                     {"Linha_02", m.debito},
                                     {"Linha_03", m.credito},
                                     {"Linha_04", 0.0}});
        EXPECT_TRUE(r.gravado) << m.mes << ": " << tela.Textos().join(u'\n').toStdString();
    }
    return id;
}

TEST_F(VerificadaEImportada, FevereiroCredorVerificaGravaImportaEVerificaDeNovo) {
    const qint32 id = Fevereiro_Credor();
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(Banco_Dados.Valor(QStringLiteral("Select In_Credor_Devedor from IPI_APURACAO_SALDO Where "
                                               "In_Mes = '02'"))
                  .toString(),
              QStringLiteral("1"));

    const QStringList antes = Verifica(id);
    EXPECT_EQ(Erros(antes), QStringList()) << antes.join(u'\n').toStdString();
    const entrega::Gravacao g = entrega::GravarDisqueteZOL(id, QString(), Veredito_Verificacao());
    ASSERT_EQ(g.resultado, entrega::ResultadoGravacao::Gravada) << tela.Textos().join(u'\n').toStdString();

    // Imported into a fresh database: nothing refused, and the same months come back.
    const importacao::ResultadoImportacao r = Importa_Em_Banco_Novo(g.caminho);
    ASSERT_TRUE(r.armazenada) << tela.Textos().join(u'\n').toStdString();
    EXPECT_EQ(Problemas_Gravados(), QStringList());
    EXPECT_EQ(Banco_Dados
                  .Valor(QStringLiteral("Select group_concat(In_Mes || ':' || Cast(Linha_01 As Integer) || ':' || In_Credor_Devedor, ' ') "
                                        "from (Select * from IPI_APURACAO_SALDO Order By In_Mes) Where In_Mes <= '04'"))
                  .toString(),
              QStringLiteral("01:0:2 02:0:1 03:30000:2 04:0:0"));

    const QStringList depois = Verifica(qint32(r.declaracao));
    EXPECT_EQ(Erros(depois), QStringList()) << depois.join(u'\n').toStdString();
}

// The rows of sheet 20 in the open database: month, part, movement, the four amounts
// as stored and as the sheet's list shows them, and the creditor/debtor code.
QStringList Linhas_Ficha20() {
    QStringList l;
    for (db::Recordset rs = Banco_Dados.OpenRecordset(
             QStringLiteral("Select In_Mes, In_Periodo, In_Movimento, Linha_01, Linha_02, Linha_03, Linha_04, "
                            "In_Credor_Devedor from IPI_APURACAO_SALDO Order By In_Mes, In_Periodo"),
             db::dbOpenSnapshot);
         !rs.Eof(); rs.MoveNext()) {
        QStringList campos{rs.Valor(0).toString(), rs.Valor(1).toString(), rs.Valor(2).toString()};
        for (int c = 3; c <= 6; ++c)
            campos << QString::number(rs.Valor(c).toDouble(), 'f', 2)
                   << Formata_Celula_Grade(QStringLiteral("IPI02"), c, rs.Valor(c));
        campos << rs.Valor(7).toString();
        l << campos.join(u'|');
    }
    return l;
}

// The R20 records of a delivery file.
QStringList Registros_R20(const QByteArray& arquivo) {
    QStringList r;
    for (const QByteArray& linha : ::Linhas(arquivo))
        if (linha.startsWith("R20"))
            r << QString::fromLatin1(linha);
    return r;
}

// A month that ends in credit comes back as it was typed: imported, sheet 20 holds the
// same rows (balances, their sign, their codes, the list's texts), and the declaration
// written again carries the same R20 records.
TEST_F(VerificadaEImportada, CreditoVoltaComoFoiDigitado) {
    const qint32 id = Fevereiro_Credor();
    ASSERT_FALSE(HasFailure());
    const QStringList digitadas = Linhas_Ficha20();
    ASSERT_EQ(digitadas.size(), 12);
    EXPECT_EQ(digitadas[1], QStringLiteral("02|00|1|0.00|0,00|50000.00|50.000,00|80000.00|80.000,00|-30000.00|-30.000,00|1"));

    ASSERT_EQ(Erros(Verifica(id)), QStringList());
    const entrega::Gravacao g = entrega::GravarDisqueteZOL(id, QString(), Veredito_Verificacao());
    ASSERT_EQ(g.resultado, entrega::ResultadoGravacao::Gravada) << tela.Textos().join(u'\n').toStdString();
    const QStringList escritos = Registros_R20(Le(g.caminho));
    ASSERT_EQ(escritos.size(), 12);

    const importacao::ResultadoImportacao r = Importa_Em_Banco_Novo(g.caminho);
    ASSERT_TRUE(r.armazenada) << tela.Textos().join(u'\n').toStdString();
    EXPECT_EQ(Linhas_Ficha20(), digitadas);

    ASSERT_EQ(Erros(Verifica(qint32(r.declaracao))), QStringList());
    const entrega::Gravacao segunda = entrega::GravarDisqueteZOL(r.declaracao, QString(), Veredito_Verificacao());
    ASSERT_EQ(segunda.resultado, entrega::ResultadoGravacao::Gravada) << tela.Textos().join(u'\n').toStdString();
    EXPECT_EQ(Registros_R20(Le(segunda.caminho)), escritos);
}

// A gross revenue total beyond what it can hold is stored as 0, and said: by the
// verification run among its issues, by the import once the declaration is stored.
TEST_F(VerificadaEImportada, ReceitaBrutaTotalForaDaCapacidadeNaVerificacao) {
    const qint32 id = Receita_Alem_Do_Limite();
    Banco_Dados.Execute(QStringLiteral("Update DECLARACAO Set Va_RBT = 5 Where In_Declaracao = ?"), {id});
    const QStringList pendencias = Verifica(id);
    EXPECT_TRUE(pendencias.contains(QStringLiteral("600080 2 60 "))) << pendencias.join(u'\n').toStdString();
    EXPECT_EQ(Va_RBT(id), 0.0);
}

TEST_F(VerificadaEImportada, ReceitaBrutaTotalForaDaCapacidadeNaImportacao) {
    const entrega::Gravacao g = Grava(Receita_Alem_Do_Limite());
    ASSERT_EQ(g.resultado, entrega::ResultadoGravacao::Gravada) << tela.Textos().join(u'\n').toStdString();
    const importacao::ResultadoImportacao r = Importa_Em_Banco_Novo(g.caminho);
    ASSERT_TRUE(r.armazenada) << tela.Textos().join(u'\n').toStdString();
    EXPECT_EQ(tela.Textos(),
              (QStringList{Obtem_Mensagem(QStringLiteral("900005")), Compoe_Mensagem(QStringLiteral("600080"))}));
    EXPECT_EQ(Va_RBT(r.declaracao), 0.0);
}

} // namespace
