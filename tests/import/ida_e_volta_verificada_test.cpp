// An IPI taxpayer whose February ends in credit, as a user fills it in: the months of
// sheet 20 confirmed one by one through the sheet's list, the declaration verified,
// written for delivery, imported into a fresh database and verified again. Neither
// verification finds an error, and the import refuses nothing. Then a gross revenue
// total beyond what it can hold, told wherever it is computed.

#include "declaracao_completa.h"
#include "importacao_teste.h"

#include "data/caches.h"
#include "declaration/criacao.h"
#include "delivery/cabecalho_zol.h"
#include "delivery/leiaute_zol.h"
#include "delivery/recibo_zol.h"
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
        Volta_Ao_Banco();
        verificacao.reset();
        ImportacaoTeste::TearDown();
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
};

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

namespace {

// A cooperative declares its result on the general company's sheets: under each form
// that takes a qualification, a cooperative and a general company with the same
// choices and the same values (a profit on sheet 06A, revenue on 14A and 15 and the
// same revenue on 18A) have the same sheets, compute the same tax and contribution,
// draw the same issues (no error), write the same records and, imported back, the
// cooperative's figures come back as they were.
struct FormaCooperativa {
    const char* nome;
    const char* forma, *apuracao, *regimes, *arbitrados;
    // The records of the sheets the form's file does not bring back (warned).
    const char* avisadas = nullptr;
};

void PrintTo(const FormaCooperativa& f, std::ostream* os) { *os << f.nome; }

class Cooperativa : public VerificadaEImportada, public ::testing::WithParamInterface<FormaCooperativa> {
  protected:
    qint32 Declaracao(const QString& cnpj, const char* qualificacao) {
        const FormaCooperativa& f = GetParam();
        RegNovaDeclaracao escolhas = Respondida(Escolhas(cnpj, QLatin1String(f.forma), QLatin1String(f.apuracao),
                                                         QLatin1String(qualificacao), QStringLiteral("0"),
                                                         QStringLiteral("0"), QStringLiteral("0101"),
                                                         QStringLiteral("3112"), QLatin1String(f.regimes),
                                                         QLatin1String(f.arbitrados)));
        escolhas.In_Comercio_Eletronico = QStringLiteral("0");
        const qint32 id = Nova(escolhas, false);
        Completa_Sem_IPI(id);
        // The answers of sheet 61B that presumed profit asks.
        if (UmDe(QLatin1String(f.forma), QStringLiteral("2 5")))
            Banco_Dados.Execute(QStringLiteral("Update PJ_INFORMACOES_GERAIS_PRESUMIDO Set Linha_11 = '2', "
                                               "Linha_12 = '2', Linha_13 = '2' Where In_Declaracao = ?"),
                                {id});
        const auto valor = [&](int ficha, const char* campo, double v, const char* variante = nullptr) {
            const QString sql = QStringLiteral("Update %1 Set %2 = ? Where In_Declaracao = ?")
                                    .arg(TabelasPorFicha[size_t(ficha)], QLatin1String(campo));
            if (variante)
                Banco_Dados.Execute(sql + QStringLiteral(" And In_Ficha = ?"),
                                    {v, id, QStringLiteral("%1%2").arg(ficha, 2, 10, QLatin1Char('0')).arg(QLatin1String(variante))});
            else
                Banco_Dados.Execute(sql, {v, id});
        };
        // The legal nature of a cooperative, which lets the surplus of its cooperative
        // acts be excluded: from the real profit (09A, and so 17) and from the presumed
        // bases (14A, 18A).
        Banco_Dados.Execute(QStringLiteral("Update DECLARACAO Set Co_Natureza_Juridica = '2143' Where In_Declaracao = ?"),
                            {id});
        valor(6, "Linha_03", 100000, "A");
        valor(9, "Linha_42", 10000, "A");
        valor(14, "Linha_22", 1000, "A");
        valor(18, "Linha_20", 1000, "A");
        // A line sheet 17 takes as typed.
        valor(17, "Linha_48", 500, "");
        valor(14, "Linha_04", 50000, "A");
        valor(15, "Linha_04", 50000);
        valor(18, "Linha_02", 50000, "A");
        Abre_Declaracao_Id(id);
        Monta_Fichas_Declaracao();
        EXPECT_TRUE(Recalcula_Declaracao(true));
        Atualiza_Va_RBT();
        // The revenue by activity adds up to the company's gross revenue.
        Banco_Dados.Execute(QStringLiteral("Insert into PJ_RECEITA_BRUTA_ATIVIDADE_ECONOMICA (In_Declaracao, "
                                           "Nu_CNPJ_Estabelecimento, Va_Receita_Bruta, Co_CNAE, N) Select ?, ?, Va_RBT, "
                                           "'6622300', 1 from DECLARACAO Where In_Declaracao = ? And Va_RBT > 0"),
                            {id, cnpj.right(6), id});
        return id;
    }
    // The declaration's rows as the general company's: the cooperative's CNPJ and
    // qualification in place of the general company's.
    static QStringList Como_Geral(QStringList linhas) {
        for (QString& l : linhas)
            l.replace(CNPJ_B, CNPJ_A)
                .replace(QStringLiteral("In_Qualificacao_PJ=4|"), QStringLiteral("In_Qualificacao_PJ=1|"))
                .replace(QStringLiteral("Estabelecimento=") + CNPJ_B.right(6), QStringLiteral("Estabelecimento=") + CNPJ_A.right(6));
        linhas.sort();
        return linhas;
    }
    // The file's records without their check codes, as the general company's. The
    // header, the trailer and the receipt section carry codes of the whole file: of the
    // header, the summary of the tax (its code and amount, after the period's dates).
    static QStringList Registros(const QString& caminho) {
        QStringList l;
        for (const QByteArray& linha : ::Linhas(Le(caminho))) {
            QString r = QString::fromLatin1(linha).trimmed();
            if (l.isEmpty()) {
                const qsizetype fim = r.indexOf(QStringLiteral("3112") + AnoCalendarioAtual);
                l << r.mid(fim + 8, 36);
                continue;
            }
            if (r.startsWith(QLatin1String("T9")))
                break;
            r.chop(10);
            r.replace(CNPJ_B, CNPJ_A);
            if (r.startsWith(QLatin1String("R60")))
                r.replace(CNPJ_B.right(6), CNPJ_A.right(6));
            if (r.startsWith(QLatin1String("R01")) && r.size() > 52 && r[52] == u'4')
                r[52] = u'1';
            l << r;
        }
        return l;
    }
    // The amounts of the receipt section, group by group.
    static QStringList Valores_Recibo(qint32 id) {
        db::Recordset rs = Banco_Dados.OpenRecordset(QStringLiteral("Select * from DECLARACAO Where In_Declaracao = ?"),
                                                     db::dbOpenSnapshot, {id});
        Carrega_Declaracao_Atual(rs);
        Monta_Fichas_Declaracao();
        entrega::Linha_Declaracao = entrega::LinhaBanco(rs);
        entrega::Calcula_Recibo_Valores();
        QStringList l;
        for (const auto& grupo : entrega::Recibo_Valores.trimestrais)
            l << QStringList(grupo.begin(), grupo.end()).join(u' ');
        for (const auto& grupo : entrega::Recibo_Valores.mensais)
            l << QStringList(grupo.begin(), grupo.end()).join(u' ');
        return l;
    }
    static void Compara(const QStringList& geral, const QStringList& cooperativa, const char* o_que) {
        for (qsizetype i = 0; i < std::max(geral.size(), cooperativa.size()); ++i)
            if (geral.value(i) != cooperativa.value(i)) {
                ADD_FAILURE() << o_que << ": first difference at row " << i
                              << "\n  general:     " << geral.value(i).toStdString()
                              << "\n  cooperative: " << cooperativa.value(i).toStdString();
                return;
            }
    }
};

TEST_P(Cooperativa, DeclaraComoAEmpresaEmGeral) {
    const qint32 geral = Declaracao(CNPJ_A, "1");
    const QStringList fichasGeral = Codigos_Fichas_Declaracao();
    const qint32 cooperativa = Declaracao(CNPJ_B, "4");
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(Codigos_Fichas_Declaracao(), fichasGeral);
    Compara(Como_Geral(Linhas_Declaracao(geral)), Como_Geral(Linhas_Declaracao(cooperativa)), "computed");

    const QStringList pendenciasGeral = Verifica(geral);
    const entrega::Gravacao g = entrega::GravarDisqueteZOL(geral, QString(), Veredito_Verificacao());
    const QStringList pendencias = Verifica(cooperativa);
    EXPECT_EQ(Erros(pendencias), QStringList()) << pendencias.join(u'\n').toStdString();
    EXPECT_EQ(pendencias, pendenciasGeral);
    const entrega::Gravacao c = entrega::GravarDisqueteZOL(cooperativa, QString(), Veredito_Verificacao());
    ASSERT_EQ(g.resultado, entrega::ResultadoGravacao::Gravada) << tela.Textos().join(u'\n').toStdString();
    ASSERT_EQ(c.resultado, entrega::ResultadoGravacao::Gravada) << tela.Textos().join(u'\n').toStdString();
    Compara(Registros(g.caminho), Registros(c.caminho), "written");
    Compara(Valores_Recibo(geral), Valores_Recibo(cooperativa), "receipt");
    const QStringList original = Linhas_Declaracao(cooperativa);

    const importacao::ResultadoImportacao r = Importa_Em_Banco_Novo(c.caminho);
    ASSERT_TRUE(r.armazenada) << tela.Textos().join(u'\n').toStdString();
    QStringList avisos;
    for (const QString& p : Problemas_Gravados())
        avisos << p.section(u' ', 0, 0) + QLatin1Char(' ') + p.section(u' ', 2, 2).left(4).trimmed();
    avisos.removeDuplicates();
    QStringList esperados;
    if (GetParam().avisadas)
        for (const QString& tipo : QString::fromLatin1(GetParam().avisadas).split(u' '))
            esperados << QStringLiteral("900025 ") + tipo;
    EXPECT_EQ(avisos, esperados);
    if (GetParam().avisadas)
        return;
    Compara(original, Linhas_Declaracao(r.declaracao), "imported");
    const QStringList depois = Verifica(qint32(r.declaracao));
    EXPECT_EQ(Erros(depois), QStringList()) << depois.join(u'\n').toStdString();

    // The file with an adjustment of the transition regime on 09A (line 53), which a
    // declarant outside that regime may not give: refused by the general company's rule.
    QList<QByteArray> linhas = ::Linhas(Le(c.caminho));
    const std::optional<entrega::DicionarioFicha> dic = entrega::Carrega_Dicionario_Ficha(QStringLiteral("09A"));
    ASSERT_TRUE(dic.has_value());
    bool mudou = false;
    for (QByteArray& linha : linhas)
        if (linha.startsWith("R09A"))
            for (const entrega::CampoLeiaute& campo : dic->campos)
                if (campo.ordem == 60 && !mudou) {
                    linha.replace(campo.posInicial - 1, campo.tamanho, QByteArray(campo.tamanho - 1, '0') + '1');
                    mudou = true;
                }
    if (!mudou)
        return; // no sheet 09A under this form
    const importacao::ResultadoImportacao quebrada = Importa_Bytes(Sela(Junta(linhas)));
    ASSERT_TRUE(quebrada.armazenada) << tela.Textos().join(u'\n').toStdString();
    QStringList codigos;
    for (const QString& p : Problemas_Gravados())
        codigos << p.section(u' ', 0, 0) + QLatin1Char(' ') + p.section(u' ', 2);
    EXPECT_EQ(codigos, QStringList{QStringLiteral("901220 R09A 60")});
}

// A cooperative stored before it had the general company's sheets (its rows of 04A to
// 12A and of the balance sheet missing): opened, the sheets are in its list, and the
// recalculation of the declaration lays their rows down, so that a profit typed on 06A
// is kept and transported to sheet 17.
TEST_F(VerificadaEImportada, CooperativaGuardadaSemAsFichasGanhaSuasLinhas) {
    const qint32 id = Nova(Respondida(Escolhas(CNPJ_B, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("4"))),
                           false);
    const QString fichas = QStringLiteral("('04A', '05A', '06A', '09A', '12A', '36A', '37A')");
    for (int ficha : {4, 5, 6, 9, 12, 36, 37})
        Banco_Dados.Execute(QStringLiteral("Delete from %1 Where In_Declaracao = ? And In_Ficha In %2")
                                .arg(TabelasPorFicha[size_t(ficha)], fichas),
                            {id});
    Abre_Declaracao_Id(id);
    Monta_Fichas_Declaracao();
    EXPECT_TRUE(Codigos_Fichas_Declaracao().contains(QStringLiteral("06A")));
    ASSERT_TRUE(Recalcula_Declaracao(true));
    EXPECT_EQ(Banco_Dados
                  .Valor(QStringLiteral("Select count(*) from %1 Where In_Declaracao = ? And In_Ficha = '06A'")
                             .arg(TabelasPorFicha[6]),
                         {id})
                  .toInt(),
              1);
    Banco_Dados.Execute(
        QStringLiteral("Update %1 Set Linha_03 = 100000 Where In_Declaracao = ? And In_Ficha = '06A'").arg(TabelasPorFicha[6]),
        {id});
    ASSERT_TRUE(Recalcula_Declaracao(true));
    const double lucro = Banco_Dados
                             .Valor(QStringLiteral("Select Linha_62 from %1 Where In_Declaracao = ? And In_Ficha = '06A'")
                                        .arg(TabelasPorFicha[6]),
                                    {id})
                             .toDouble();
    EXPECT_GT(lucro, 0.0);
    EXPECT_DOUBLE_EQ(Banco_Dados
                         .Valor(QStringLiteral("Select Linha_01 from %1 Where In_Declaracao = ? And In_Ficha = '17'")
                                    .arg(TabelasPorFicha[17]),
                                {id})
                         .toDouble(),
                     lucro);
}

const FormaCooperativa FormasCooperativa[] = {
    {"LucroRealAnual", "1", "1", "0000", "0000"},
    {"LucroRealTrimestral", "1", "2", "0000", "0000"},
    {"LucroPresumido", "2", "2", "0000", "0000"},
    {"LucroArbitrado", "3", "2", "0000", "0000"},
    {"RealEArbitrado", "4", "1", "0000", "0001"},
    {"PresumidoEArbitrado", "5", "2", "0000", "0001"},
    {"Forma8", "8", "0", "3222", "0000", "R04A R05A R06A R09A R12A R14A R17 R18A"},
    {"Forma9", "9", "0", "3242", "0000", "R04A R05A R06A R09A R12A R14A R15 R17 R18A"},
};

INSTANTIATE_TEST_SUITE_P(Formas, Cooperativa, ::testing::ValuesIn(FormasCooperativa),
                         [](const ::testing::TestParamInfo<FormaCooperativa>& i) { return std::string(i.param.nome); });

} // namespace
