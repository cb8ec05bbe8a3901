/*
 * Turns a row of a table of profiles into a complete open declaration for the engine tests.
 * Opening a profile writes the declaration's row, fills the global record from the profile, adds
 * the establishments and foreign companies, and then builds the sheet list. The other helpers work
 * on that state, so a profile must be opened first: one filters the sheet list, another fills the
 * value tables of the sheets it is given, and the last selects the current establishment and
 * company.
 */
#include "declaracoes_teste.h"

#include "data/banco_dados.h"
#include "data/caches.h"
#include "sheets/engine/motor.h"
#include "shell/fichas_declaracao.h"
#include "shell/registros.h"

#include <QSet>

// The values are positional and must follow the order of the struct; those left out at the end
// take its defaults, and giving a later one means spelling out the ones before it. Flag strings
// have one character per quarter or month and must agree within a row. In "forma 9 trimestral",
// regimes 3412 put quarter 1 in presumido, 2 in arbitramento, 3 in estimativa and 4 in real, so
// mesesReal covers the last six months and mesesPresumido the first three.
const PerfilDeclaracao Perfis_Declaracao[13] = {
    {"real anual", "1", "1", "1", "0", "1111", "0001", "0000", "0000", "0000", "111111111111", "000000000000"},
    {"real trimestral rural", "1", "2", "1", "1", "2222", "1111", "0000", "0000", "0000", "111111111111",
     "000000000000"},
    {"real anual, qualificação 2", "1", "1", "2", "0", "1111", "0001", "0000", "0000", "0000", "111111111111",
     "000000000000"},
    {"real trimestral, qualificação 3", "1", "2", "3", "0", "2222", "1111", "0000", "0000", "0000",
     "111111111111", "000000000000"},
    {"presumido", "2", "2", "1", "0", "3333", "0000", "1111", "0000", "0000", "000000000000", "111111111111"},
    {"presumido sem Refis", "2", "2", "1", "0", "3333", "0000", "1111", "0000", "0000", "000000000000",
     "111111111111", "", "0", "3112", false},
    {"arbitrado", "3", "2", "1", "0", "4444", "0000", "0000", "1111", "0000", "000000000000", "000000000000"},
    {"imune", "6", "1", "0", "0", "1111", "0001", "0000", "0000", "0000", "111111111111", "000000000000", "01"},
    {"isenta, entidade 12", "7", "1", "0", "0", "1111", "0001", "0000", "0000", "0000", "111111111111",
     "000000000000", "12"},
    {"isenta, entidade 06", "7", "1", "0", "0", "1111", "0001", "0000", "0000", "0000", "111111111111",
     "000000000000", "06"},
    {"forma 9 trimestral", "9", "2", "1", "1", "3412", "0001", "1000", "0100", "0010", "000000111111",
     "111000000000"},
    {"forma 8 trimestral", "8", "2", "1", "0", "3322", "0011", "1100", "0000", "0000", "000000111111",
     "111111000000"},
    {"real anual, situação especial", "1", "1", "1", "0", "1111", "0001", "0000", "0000", "0000",
     "111111000000", "000000000000", "", "1", "3006"},
};

// The index is the position of "forma 9 trimestral" in the table; a profile inserted before it
// shifts it.
const PerfilDeclaracao& Perfil_Maior() { return Perfis_Declaracao[10]; }

namespace {

// Every yes/no choice that brings an optional sheet.
void MarcaOpcionais(RegDeclaracao& d) {
    // The list holds pointers so that the assignment reaches the fields of the caller's record
    // rather than copies of them.
    for (Fixo<1>* f : {&d.In_Oper_Exterior, &d.In_Oper_Exterior_Pessoa, &d.In_Doacoes_Eleitorais,
                       &d.In_Lucro_Exploracao, &d.In_Lucro_Exterior, &d.In_Fundos_Clubes, &d.In_Refis,
                       &d.In_Paes, &d.In_Ativo_Exterior, &d.In_Participacao_Coligadas,
                       &d.In_Pj_Com_Exportadora, &d.In_Efetuou_Vendas_Exportadora, &d.In_Comercio_Eletronico,
                       &d.In_Royalties_Recebidos, &d.In_Royalties_Pagos, &d.In_Rendimentos_Brasil_Exterior,
                       &d.In_Pagamentos_Brasil_Exterior, &d.In_Inovacao_Tecnologica,
                       &d.In_Capacitacao_Informatica, &d.In_Repes_Recap, &d.In_Polo_Manaus,
                       &d.In_Isencao_Reducao, &d.In_FinorFinamFunres, &d.In_IPI})
        *f = "1";
}

QString T(const char* s) { return QString::fromUtf8(s); }

} // namespace

// Each call adds a new declaration and leaves the earlier ones in the database, so one test can
// open several profiles in turn.
void Abre_Perfil(const PerfilDeclaracao& p) {
    Banco_Dados.Execute(QStringLiteral("Insert Into DECLARACAO (Nu_CNPJ) Values ('11222333000181')"));
    RegDeclaracao d;
    // The row was inserted with only its CNPJ; its key is read back as the highest one, that of
    // the newest declaration.
    d.In_Declaracao = Banco_Dados.Valor(QStringLiteral("Select max(In_Declaracao) from DECLARACAO")).toInt();
    d.In_Situacao_Declaracao = p.situacao;
    d.In_Forma_Tributacao = p.tributacao;
    d.In_Forma_Apuracao = p.apuracao;
    d.In_Qualificacao_PJ = p.qualificacao;
    d.In_AtivRural = p.rural;
    d.In_PJ_Sujeita_Aliquota_CSLL_15 = "1";
    d.In_Optante_RTT = "1";
    d.In_Tipo_Entidade_Imunes_Isentas = p.entidade;
    d.In_Trimestres_Apuracao_IR_CSLL = p.regimes;
    d.In_Trimestres_Real = p.real;
    d.In_Trimestres_Presumido = p.presumido;
    d.In_Trimestres_Arbitramento = p.arbitramento;
    d.In_Periodos_Estimativa = p.estimativa;
    d.In_Meses_Real = p.mesesReal;
    d.In_Meses_Presumido = p.mesesPresumido;
    // An end date of "3006" limits the period to two quarters and six months; any other end date
    // gives the full year.
    const bool meioAno = T(p.fim) == QLatin1String("3006");
    d.In_Trimestres_Periodo = meioAno ? "1100" : "1111";
    d.In_Meses_Periodo = meioAno ? "111111000000" : "111111111111";
    d.Da_Periodo_Inicial = "0101";
    d.Da_Periodo_Final = p.fim;
    MarcaOpcionais(d);
    // This must come after MarcaOpcionais, which sets both answers to "1".
    if (!p.todasOpcoes) {
        d.In_Refis = "0";
        d.In_Oper_Exterior_Pessoa = "0";
    }
    Declaracao_Atual = d;
    // The two passes give establishments 000100 and 000101, each covering the declaration's whole
    // period, and one foreign company apiece.
    for (int i = 0; i < 2; ++i) {
        Banco_Dados.Execute(QStringLiteral("Insert Into IPI_ESTABELECIMENTOS (In_Declaracao, "
                                           "Nu_CNPJ_Estabelecimento, Da_Periodo_Inicial, Da_Periodo_Final, "
                                           "In_Cria_IPI_Meses) Values (?, ?, ?, ?, ?)"),
                            {d.In_Declaracao, QStringLiteral("00010%1").arg(i), d.Da_Periodo_Inicial.texto(),
                             d.Da_Periodo_Final.texto(), d.In_Meses_Periodo.texto()});
        Banco_Dados.Execute(QStringLiteral("Insert Into LE_LUCROS_EXTERIOR (In_Declaracao) Values (?)"),
                            {d.In_Declaracao});
    }
    // The call takes no argument, so the declaration must already be the current one.
    Monta_Fichas_Declaracao();
}

QStringList Fichas_Genericas_Declaracao() {
    QStringList g;
    for (const QString& f : Codigos_Fichas_Declaracao()) {
        QString tipo;
        int colunas = 0;
        // Only the yes or no answer matters here; the type and the column count are required
        // outputs that go unused.
        if (Montagem_Ficha(f, tipo, colunas))
            g << f;
    }
    return g;
}

void Poe_Valor_Em_Tudo(const QStringList& fichas, double valor) {
    // A set, so that a table shared by several sheets is updated only once.
    QSet<QString> tabelas;
    for (const QString& f : fichas)
        tabelas.insert(Obtem_Dado_Ficha(f, TF_No_Tabela).toString());
    for (const QString& t : tabelas) {
        QStringList campos;
        // Keys, texts and other fields keep their contents; only the numeric line fields receive
        // the amount.
        for (const db::InfoCampo& c : Banco_Dados.Campos(t))
            if (c.nome.startsWith(QLatin1String("Linha_")) && c.tipo == db::dbDouble)
                campos << c.nome + QStringLiteral(" = ") + QString::number(valor);
        // Without a Where clause, the amount goes into every record of the table, those of other
        // declarations included. No record is created, so a sheet must have been saved before for
        // this to have an effect on it.
        Banco_Dados.Execute(QStringLiteral("Update %1 Set %2").arg(t, campos.join(QStringLiteral(", "))));
    }
}

void Carrega_Primeiro_Estabelecimento_E_Empresa() {
    const QVariantList id{Declaracao_Atual.In_Declaracao};
    db::Recordset rs = Banco_Dados.OpenRecordset(
        QStringLiteral("Select * from IPI_ESTABELECIMENTOS Where In_Declaracao = ? Order By In_Seq_Estabelecimento"),
        db::dbOpenSnapshot, id);
    // The recordset stands on its first row, the establishment with the lowest sequence number,
    // and is closed only after that row has been loaded.
    Carrega_Estabelecimento_Atual(rs);
    rs.Close();
    // The lowest sequence number picks the first of the companies added by Abre_Perfil.
    Seq_Empresa_Atual = Banco_Dados
                            .Valor(QStringLiteral("Select min(In_Seq_Empresa) from LE_LUCROS_EXTERIOR Where "
                                                  "In_Declaracao = ?"),
                                   id)
                            .toInt();
}
