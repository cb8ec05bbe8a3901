// Incentivised activities (28) and the companies abroad with their results (34, 35).

#include "data/banco_dados.h"
#include "printing/cabecalho.h"
#include "printing/execucao.h"
#include "printing/impressoras.h"
#include "printing/lista_impressao.h"
#include "sheets/engine/motor.h"
#include "shell/impressao.h"
#include "shell/registros.h"

namespace {

using namespace lista;

// A validity date of eight digits; "00000000" is a date not given.
QString Data_Vigencia(const QString& data) {
    // Only the eight zeros become empty here, and the caller drops the date by testing isEmpty.
    // The comparison ignores surrounding blanks, while the mask receives the text as stored:
    // "01032008" goes in and comes out as 01/03/2008.
    return data.trimmed() == QLatin1String("00000000") ? QString() : Mascara(data, "@@/@@/@@@@");
}

// The sheet is described by a LeiauteLista and handed to Imprime_Lista with the records. The block
// lambda prints the one record it is given and does not move the recordset.
void Imprime_Ficha_28(const ChamadaImpressora& c) {
    LeiauteLista l;
    l.limite = 45;
    l.passo = 2;
    l.cancelaPorRegistro = false;
    l.retornaNoCabecalho = false;
    l.inicio = [] {
        Fonte_Bloco();
        AvancaLinha(0.25, P().CurrentX);
    };
    l.aposCabecalho = [] { AvancaLinha(0.25, P().CurrentX); };
    l.bloco = [](db::Recordset& rs) {
        Fonte_Bloco();
        P().CurrentX = 3;
        Imprime_Na_Linha(Ordem(rs.Valor(QStringLiteral("N")), 3) +
                         QStringLiteral(". Benefício Fiscal: ") +
                         Texto(rs, QStringLiteral("No_Beneficio_Fiscal")));
        // The row is still open after the benefit, so moving CurrentX to column 52 puts the
        // project beside it; P().Print then ends the row.
        P().CurrentX = Coluna(52);
        P().Print(QStringLiteral("Projeto: ") + Texto(rs, QStringLiteral("No_Projeto")));
        // The second row is indented to 8 so that it reads as belonging to the numbered benefit
        // above, which starts at 3.
        P().CurrentX = 8;
        Imprime_Na_Linha(QStringLiteral("Ato Concessório: ") +
                         Texto(rs, QStringLiteral("NO_NATUREZA_ATO")));
        P().CurrentX = Coluna(52);
        // The end date is looked at only when there is a start date. With "01012008" and
        // "31122012" the row reads 01/01/2008  a  31/12/2012; with an end of "00000000" it stops
        // after the start; with a start of "00000000" only the label is printed, whatever the end
        // holds.
        QString prazo = QStringLiteral("Prazo de Vigência: ");
        const QString inicio = Data_Vigencia(Texto(rs, QStringLiteral("DA_INICIO_VIGENCIA")));
        if (!inicio.isEmpty()) {
            prazo += inicio;
            const QString fim = Data_Vigencia(Texto(rs, QStringLiteral("DA_FIM_VIGENCIA")));
            if (!fim.isEmpty())
                prazo += QStringLiteral("  a  ") + fim;
        }
        P().Print(prazo);
        P().Print(QString());
        return 0;
    };
    // The counter passed is LinhaPagina, which is not local to this function, as for sheet 34; the
    // lists of sheets 54 to 57 pass a local one that starts at zero.
    Imprime_Lista(QStringLiteral("28"), *c.registros, l, LinhaPagina);
}

// Codes 1 to 4 index the table one lower, so "3" gives nomes[2], Controlada. toInt yields 0 for an
// empty or non-numeric code, which the range test turns into an empty name; Bloco_Empresa relies
// on that to leave the type out.
QString Tipo_Empresa(const QString& tipo) {
    static const char* const nomes[] = {"Filial", "Sucursal", "Controlada", "Coligada"};
    const int n = tipo.trimmed().toInt();
    return n >= 1 && n <= 4 ? QString::fromUtf8(nomes[n - 1]) : QString();
}

// The company's block; the sheet on the screen separates "Tipo de Empresa:" and
// "País:" from their values by two blanks, folder printing by one.
void Bloco_Empresa(db::Recordset& rs, bool corrente) {
    const QString separador = corrente ? QStringLiteral("  ") : QStringLiteral(" ");
    P().CurrentX = 3;
    Imprime_Na_Linha(QStringLiteral("Nome da Empresa: "));
    ImprimeTexto(75, Texto(rs, QStringLiteral("No_Empresa")), Coluna(19));
    const QString tipo = Texto(rs, QStringLiteral("In_Tipo_Empresa"));
    // The quarter step is made even when the type has no name and no text follows it.
    AvancaLinha(0.25, 3);
    if (!Tipo_Empresa(tipo).isEmpty())
        P().Print(QStringLiteral("Tipo de Empresa:") + separador + Tipo_Empresa(tipo));
    AvancaLinha(0.25, 3);
    // Only types 1 and 2, Filial and Sucursal, show the lead-company answer; for the others just
    // the step above remains.
    if (tipo == QLatin1String("1") || tipo == QLatin1String("2"))
        P().Print(QStringLiteral("Empresa Líder:  ") +
                  Sim_Nao(Texto(rs, QStringLiteral("In_Empresa_Lider"))));
    AvancaLinha(0.25, 3);
    P().Print(QStringLiteral("País:") + separador + Texto(rs, QStringLiteral("No_Pais")));
    // The percent sign is added only to a number that has text, so an empty participation does not
    // print a lone "%".
    const QString participacao = Numero(rs.Valor(QStringLiteral("Va_Participacao")), "#0.#0");
    Linha_Valor(QStringLiteral("Participação %"),
                participacao.isEmpty() ? QString() : participacao + QStringLiteral("%"));
    Linha_Valor(QStringLiteral("Ativo Total "), Quantia(rs.Valor(QStringLiteral("Va_Ativo_Total"))));
    Linha_Valor(QStringLiteral("Patrimônio Líquido "),
                Quantia(rs.Valor(QStringLiteral("Va_Patrimonio_Liquido"))));
    Linha_Valor(QStringLiteral("Lucros Disponibilizados "),
                Quantia(rs.Valor(QStringLiteral("Va_Lucros_Disponibilizados"))));
    Linha_Valor(QStringLiteral("Imposto de Renda Retido na Fonte "),
                Quantia(rs.Valor(QStringLiteral("Va_IR_Fonte"))));
}

// Every company of sheet 34, five to a page (the sheet on the screen).
void Imprime_Empresas_34(const ChamadaImpressora& c) {
    LeiauteLista l;
    // Counting from zero, blocks of 11 start at 0, 11, 22, 33 and 44, all below 50, which agrees
    // with five companies to a page. A change to the height of Bloco_Empresa has to be weighed
    // against both numbers.
    l.limite = 50;
    l.passo = 11;
    l.cancelaPorRegistro = false;
    l.retornaNoCabecalho = false;
    l.inicio = [] { AvancaLinha(0.25, P().CurrentX); };
    l.aposCabecalho = [] { AvancaLinha(0.25, P().CurrentX); };
    l.bloco = [](db::Recordset& rs) {
        Fonte_Bloco();
        Bloco_Empresa(rs, true);
        // Half a unit and an empty line part one company from the next.
        P().CurrentY += 0.5;
        P().Print(QString());
        return 0;
    };
    Imprime_Lista(QStringLiteral("34"), *c.registros, l, LinhaPagina);
}

// One company on a new page, ending with the title of its sheet 35, which the generic
// printer prints below it (folder printing).
void Imprime_Empresa_34(const ChamadaImpressora& c) {
    // The body runs as a lambda, so its early returns leave only the lambda, and the references it
    // captures stay valid while it runs.
    Com_Relato_De_Erros([&] {
        // Only the record on which the recordset stands is printed; it is not advanced here, so
        // the caller must have placed it on the wanted company.
        db::Recordset& rs = *c.registros;
        Cabecalho(QStringLiteral("34"));
        if (CancelaImpressaoDeclaracao)
            return;
        Fonte_Bloco();
        AvancaLinha(0, 3);
        Bloco_Empresa(rs, false);
        // The sequence number has to be set before sheet 35 is loaded, so that the current company
        // is already this one; Imprime_Empresa_35 selects its row by the same variable.
        Seq_Empresa_Atual = rs.Valor(QStringLiteral("In_Seq_Empresa")).toInt();
        // Titulo_Entre_Reguas takes only distances and no sheet number, so the data of sheet 35
        // must be loaded before it for the title to be that of 35.
        Carrega_Dados_Ficha(QStringLiteral("35"));
        Fonte_Impressao(10);
        P().FontBold(true);
        P().Print(QString());
        P().Print(QString());
        // Cancelling is tested again here because the company's block and the loading of sheet 35
        // lie between this point and the first test.
        if (CancelaImpressaoDeclaracao)
            return;
        Titulo_Entre_Reguas(0.25, 0.25);
        // Bold is turned off again so that the lines printed below the title come out in normal
        // weight.
        P().FontBold(false);
    });
}

// The current company's name above the lines of sheet 35 (the sheet on the screen).
void Imprime_Empresa_35(const ChamadaImpressora&) {
    Com_Relato_De_Erros([&] {
        Cabecalho(QStringLiteral("35"));
        if (CancelaImpressaoDeclaracao)
            return;
        // The values are bound to the question marks in order: first the declaration, then the
        // company. The company comes from Seq_Empresa_Atual, which must be set before this printer
        // runs.
        db::Recordset rs = Banco_Dados.OpenRecordset(
            QStringLiteral("SELECT * FROM LE_LUCROS_EXTERIOR WHERE In_Declaracao = ? AND "
                           "In_Seq_Empresa = ?"),
            db::dbOpenSnapshot, {Declaracao_Atual.In_Declaracao, Seq_Empresa_Atual});
        // When the query finds no row the three texts stay empty and the labels are printed
        // without values.
        QString nome, tipo, pais;
        if (!rs.Eof()) {
            nome = Texto(rs, QStringLiteral("No_Empresa"));
            tipo = Tipo_Empresa(Texto(rs, QStringLiteral("In_Tipo_Empresa")));
            pais = Texto(rs, QStringLiteral("No_Pais"));
        }
        Fonte_Bloco();
        AvancaLinha(0, 3);
        Imprime_Na_Linha(QStringLiteral("Nome da Empresa: "));
        ImprimeTexto(75, nome, Coluna(19));
        AvancaLinha(0.25, 3);
        P().Print(QStringLiteral("Tipo de Empresa: ") + tipo + QString(30, QLatin1Char(' ')) +
                  QStringLiteral("País: ") + pais);
        P().Print(QString());
        // The rule closes the company's heading and sets it off from the lines of the sheet.
        Regua();
    });
}

} // namespace

// The first printer of a pair serves folder printing and the second the sheet on the screen, as
// the two for sheet 34 show. Sheet 35 has no first printer, since in folder printing its title
// comes from Imprime_Empresa_34 and its lines from the generic printer. Assigning through the key
// replaces an entry that is already there.
void Registra_Impressoras_Empresas(std::map<QString, ImpressorasDaFicha>& t) {
    t[QStringLiteral("28")] = {Imprime_Ficha_28, Imprime_Ficha_28};
    t[QStringLiteral("34")] = {Imprime_Empresa_34, Imprime_Empresas_34};
    t[QStringLiteral("35")] = {nullptr, Imprime_Empresa_35};
}
