// The oracle of the import: a declaration filled in every sheet and list, written by
// the program's own writer and imported into a fresh database, comes back row for
// row (ids aside, texts folded as the file holds them).
#include "importacao_teste.h"

#include "delivery/regras_arquivo.h"
#include "import/importacao.h"
#include "sheets/engine/motor.h"
#include "shell/fichas_declaracao.h"
#include "special_sheets/recb_rotinas.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {

struct Perfil {
    const char* nome;
    RegNovaDeclaracao (*escolhas)();
};

RegNovaDeclaracao Real() {
    RegNovaDeclaracao d =
        Escolhas(CNPJ_A, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"));
    // Every optional sheet but those of foreign operations, foreign companies and IPI.
    for (Fixo<1>* f : {&d.In_Doacoes_Eleitorais,
                       &d.In_Lucro_Exploracao,
                       &d.In_Fundos_Clubes,
                       &d.In_FinorFinamFunres,
                       &d.In_Ativo_Exterior,
                       &d.In_Royalties_Recebidos,
                       &d.In_Royalties_Pagos,
                       &d.In_Rendimentos_Brasil_Exterior,
                       &d.In_Pagamentos_Brasil_Exterior,
                       &d.In_Inovacao_Tecnologica,
                       &d.In_Capacitacao_Informatica,
                       &d.In_Repes_Recap,
                       &d.In_Polo_Manaus,
                       &d.In_Participacao_Coligadas,
                       &d.In_Pj_Com_Exportadora,
                       &d.In_Efetuou_Vendas_Exportadora,
                       &d.In_AtivRural,
                       &d.In_Refis,
                       &d.In_Paes,
                       &d.In_Isencao_Reducao})
        *f = "1";
    DadosNovaDeclaracao = d;
    Calcula_Periodos(d.Da_Periodo_Inicial, d.Da_Periodo_Final);
    return DadosNovaDeclaracao;
}
RegNovaDeclaracao PresumidoTrimestral() {
    return Escolhas(CNPJ_B, QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("1"));
}
RegNovaDeclaracao Imune() {
    return Escolhas(CNPJ_A, QStringLiteral("6"), QStringLiteral("1"), QStringLiteral("01"));
}
RegNovaDeclaracao EspecialRetificadora() {
    return Escolhas(CNPJ_B, QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("1"),
                    QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("0101"),
                    QStringLiteral("3006"));
}

const Perfil Perfis[] = {
    {"real profit, every optional sheet", Real},
    {"presumed profit, quarterly", PresumidoTrimestral},
    {"immune entity", Imune},
    {"special situation, rectifying", EspecialRetificadora},
};

// Every row of the declaration in every table, as sorted texts: the auto-numbers and
// markers left out, texts folded as the file holds them, and an empty value, null and
// zero told apart from nothing else.
QStringList Linhas_Declaracao(qint64 id) {
    static const QStringList ignoradas = {
        QStringLiteral("In_Declaracao"),         QStringLiteral("In_Operacao"),
        QStringLiteral("In_Decla_Excluida"),     QStringLiteral("In_Importacao"),
        QStringLiteral("In_Seq_Ent_Sai"),        QStringLiteral("In_Seq_Empresa"),
        QStringLiteral("In_Seq_Estabelecimento")};
    static const QStringList fora = {
        QStringLiteral("ERRO_PENDENCIA"), QStringLiteral("Chaves_TXT"),
        QStringLiteral("TabImpress"), QStringLiteral("PARAMETROS_FISCAIS"),
        QStringLiteral("TRANSPORTE")}; // TRANSPORTE: a cache of the values
    QStringList linhas;
    for (const QString& t : Banco_Dados.Tabelas()) {
        if (t.startsWith(QLatin1String("DIC_")) || t.startsWith(QLatin1String("CB_")) ||
            fora.contains(t))
            continue;
        const QStringList campos = Nomes_Campos(t);
        QString onde;
        if (campos.contains(QStringLiteral("In_Declaracao")))
            onde = QStringLiteral("In_Declaracao = ?");
        else if (campos.contains(QStringLiteral("In_Seq_Estabelecimento")))
            onde = QStringLiteral("In_Seq_Estabelecimento In (Select In_Seq_Estabelecimento from "
                                  "IPI_ESTABELECIMENTOS "
                                  "Where In_Declaracao = ?)");
        else if (campos.contains(QStringLiteral("In_Seq_Empresa")))
            onde = QStringLiteral("In_Seq_Empresa In (Select In_Seq_Empresa from "
                                  "LE_LUCROS_EXTERIOR Where In_Declaracao = ?)");
        else
            continue;
        db::Recordset rs = Banco_Dados.OpenRecordset(
            QStringLiteral("Select * from %1 Where %2").arg(t, onde), db::dbOpenSnapshot, {id});
        for (; !rs.Eof(); rs.MoveNext()) {
            QString l = t + QLatin1Char(':');
            for (int i = 0; i < rs.FieldCount(); ++i) {
                const QString nome = rs.Fields(i).Name();
                if (ignoradas.contains(nome) || nome.startsWith(QLatin1String("In_Seq_")))
                    continue;
                QString v = rs.Valor(i).toString().trimmed();
                entrega::TestaCaracterValido(v, entrega::ModoGravacao);
                if (v == QLatin1String("0") || v == QLatin1String("false"))
                    v.clear();
                l += nome + QLatin1Char('=') + v + QLatin1Char('|');
            }
            linhas << l;
        }
    }
    linhas.sort();
    return linhas;
}

class IdaEVolta : public ImportacaoTeste, public ::testing::WithParamInterface<Perfil> {
  protected:
    // What a user's windows would have set besides the values: order numbers and the
    // names looked up from codes.
    void Completa(qint32 id) {
        // The lists of sheets the declaration has; the filler puts an item in all.
        Abre_Declaracao_Id(id);
        Monta_Fichas_Declaracao();
        QStringList tabelas, fichas;
        for (const LinhaFichaDeclaracao& f : Fichas_Declaracao) {
            fichas << f[FD_Codigo].trimmed();
            tabelas << f[FD_No_Tabela].trimmed();
        }
        for (const QString& t : Banco_Dados.Tabelas()) {
            const QStringList campos = Nomes_Campos(t);
            if (!campos.contains(QStringLiteral("In_Declaracao")) ||
                campos.contains(QStringLiteral("Linha_01")) ||
                !QRegularExpression(QStringLiteral("^(PJ|TC|LE|IPI)_")).match(t).hasMatch())
                continue;
            if (!tabelas.contains(t))
                Banco_Dados.Execute(QStringLiteral("Delete from %1 Where In_Declaracao = ?").arg(t),
                                    {id});
            else if (campos.contains(QStringLiteral("In_Ficha")))
                Banco_Dados.Execute(
                    QStringLiteral(
                        "Delete from %1 Where In_Declaracao = ? And In_Ficha Not In ('%2')")
                        .arg(t, fichas.join(QStringLiteral("','"))),
                    {id});
        }
        for (const QString& t : Banco_Dados.Tabelas()) {
            const QStringList campos = Nomes_Campos(t);
            if (!campos.contains(QStringLiteral("In_Declaracao")))
                continue;
            // Order numbers run from 1 in each sheet, as the list windows number them.
            if (campos.contains(QStringLiteral("N")) &&
                !campos.contains(QStringLiteral("Linha_01")))
                Banco_Dados.Execute(
                    QStringLiteral(
                        "Update %1 Set N = (Select Count(*) from %1 b Where b.In_Declaracao = "
                        "%1.In_Declaracao%2 And b.rowid <= %1.rowid) Where In_Declaracao = ?")
                        .arg(t, campos.contains(QStringLiteral("In_Ficha"))
                                    ? QStringLiteral(" And b.In_Ficha = %1.In_Ficha").arg(t)
                                    : QString()),
                    {id});
            if (campos.contains(QStringLiteral("No_Pais")))
                Banco_Dados.Execute(
                    QStringLiteral("Update %1 Set No_Pais = (Select No_Pais from CB_PAIS Where "
                                   "CB_PAIS.Co_Pais = %1.Co_Pais) Where In_Declaracao = ?")
                        .arg(t),
                    {id});
        }
        Banco_Dados.Execute(
            QStringLiteral("Update PJ_ATIVIDADES_INCENTIVADAS Set DA_INICIO_VIGENCIA = '15032008', "
                           "DA_FIM_VIGENCIA = '31122012', Da_Inicio_Vigencia_Inv = '20080315', "
                           "Da_Fim_Vigencia_Inv = '20121231' Where In_Declaracao = ?"),
            {id});
        Banco_Dados.Execute(
            QStringLiteral("Update PJ_BENS_EXTERIOR Set Nu_Ordem = rowid Where In_Declaracao = ?"),
            {id});
        Banco_Dados.Execute(
            QStringLiteral(
                "Update DECLARACAO Set No_Nome_Empresarial = 'D''Ávila Ação Indústria Ltda' "
                "Where In_Declaracao = ?"),
            {id});
        // The closing steps of an import, so that both sides hold the same totals.
        Recalcula_Declaracao(false);
        Atualiza_Va_RBT();
    }
};

TEST_P(IdaEVolta, DeclaracaoVoltaIgual) {
    const qint32 id = Nova(GetParam().escolhas());
    Completa(id);
    const QStringList original = Linhas_Declaracao(id);
    const entrega::Gravacao g = Grava(id);
    ASSERT_EQ(g.resultado, entrega::ResultadoGravacao::Gravada)
        << tela.Textos().join(u'\n').toStdString();

    Guarda_Semente(
        Le(g.caminho),
        QStringLiteral("ida-%1").arg(
            QString::fromLatin1(GetParam().nome).section(u',', 0, 0).left(16).replace(u' ', u'-')));

    // A fresh database.
    Banco_Dados.Close();
    teste::PastaPrograma outra;
    Banco_Dados = outra.abre();
    tela.caixas.clear();
    const importacao::ResultadoImportacao r = importacao::LerDisquete(g.caminho);
    ASSERT_TRUE(r.armazenada) << tela.Textos().join(u'\n').toStdString();
    EXPECT_EQ(tela.Textos(), QStringList{Obtem_Mensagem(QStringLiteral("900005"))});
    const QStringList problemas = [&] {
        QStringList l;
        for (db::Recordset rs = Banco_Dados.OpenRecordset(
                 QStringLiteral("Select * from ERRO_PENDENCIA"), db::dbOpenSnapshot);
             !rs.Eof(); rs.MoveNext())
            l << rs.Valor(QStringLiteral("Co_Chave")).toString() + QLatin1Char(' ') +
                     rs.Valor(QStringLiteral("CO_SEQUENCIA")).toString() + QLatin1Char(' ') +
                     rs.Valor(QStringLiteral("No_Mensagem")).toString();
        return l;
    }();
    EXPECT_EQ(problemas, QStringList());

    const QStringList importada = Linhas_Declaracao(r.declaracao);
    for (qsizetype i = 0; i < std::max(original.size(), importada.size()); ++i)
        if (original.value(i) != importada.value(i)) {
            ADD_FAILURE() << "first difference at row " << i
                          << "\n  written:  " << original.value(i).toStdString()
                          << "\n  imported: " << importada.value(i).toStdString();
            break;
        }
    EXPECT_EQ(original.size(), importada.size());
    EXPECT_EQ(
        Banco_Dados.Valor(QStringLiteral("Select No_Nome_Empresarial from DECLARACAO")).toString(),
        QStringLiteral("D'AVILA ACAO INDUSTRIA LTDA"));
    EXPECT_EQ(Banco_Dados.Valor(QStringLiteral(
                  "Select In_Operacao || In_Decla_Excluida || In_Importacao from DECLARACAO")),
              QStringLiteral("001"));
    Banco_Dados.Close();
    Banco_Dados = pasta->abre();
}

INSTANTIATE_TEST_SUITE_P(Perfis, IdaEVolta, ::testing::ValuesIn(Perfis),
                         [](const ::testing::TestParamInfo<Perfil>& i) {
                             return QString::fromLatin1(i.param.nome)
                                 .replace(QRegularExpression(QStringLiteral("[^A-Za-z]")),
                                          QString())
                                 .toStdString();
                         });

} // namespace
