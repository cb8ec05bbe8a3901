/*
 * Walks the declaration's sheet list and hands each sheet to the generic printer, to a printer
 * registered for its code, to a loop over establishments, operations or companies, or to the page
 * or notice of an empty sheet. Despacho_Ficha makes that choice for both the folder walk and the
 * print of the sheet on the screen, which treat the repeating sheets differently. The loops set
 * the current establishment, operation or company before printing what hangs from it, so that
 * order has to stay. One EstadoPasta lasts for a folder walk and decides whether an empty sheet
 * gets its own page or shares the one before it.
 */
#include "printing/despacho.h"

#include "printing/cabecalho.h"
#include "printing/consultas_impressao.h"
#include "printing/execucao.h"
#include "printing/ficha_generica.h"
#include "sheets/engine/motor.h"
#include "shell/fichas_declaracao.h"
#include "shell/impressao.h"
#include "shell/principal.h"
#include "shell/registros.h"
#include "shell/tela.h"

int LinhaPagina = 0;

// The table is a local static, built on the first call, so a printer that registers itself at
// start-up finds it ready whatever the order in which the source files are initialised.
std::map<QString, ImpressorasDaFicha>& Impressoras_Fichas() {
    static std::map<QString, ImpressorasDaFicha> tabela;
    return tabela;
}

namespace {

impressao::Impressora& P() {
    return Printer();
}

// Whole-word match against a space-separated list: "51" is found in "50 51", but "5" and "51A" are
// not, so callers cut the code to two digits first.
bool Em(const QString& codigo, const char* lista) {
    return QString::fromLatin1(lista).split(QLatin1Char(' ')).contains(codigo);
}

const QString NaoPreenchida = QStringLiteral("***   FICHA NÃO PREENCHIDA   ***");

// The key is the two-digit code; the full one travels in chamada. The rows in chamada point to a
// recordset local to the caller, so a printer must not keep the pointer after it returns.
void Chama(const QString& numero, bool corrente, const ChamadaImpressora& chamada) {
    const auto& tabela = Impressoras_Fichas();
    const auto it = tabela.find(numero);
    if (it == tabela.end())
        return;
    // The screen falls back on the folder printer when the sheet registers no printer for it; the
    // folder walk has no such fallback.
    const ImpressoraFicha& f =
        corrente && it->second.corrente ? it->second.corrente : it->second.pasta;
    if (f)
        f(chamada);
}

// An empty sheet on the page being printed, under its sub-title.
void Aviso(const QString& subtitulo, bool negrito10) {
    if (negrito10) {
        P().FontBold(true);
        Fonte_Impressao(10);
    }
    P().Print(QString());
    P().Print(QString());
    Regua();
    AvancaLinha(0.25, P().CurrentX);
    P().CurrentX = 3;
    P().Print(subtitulo);
    AvancaLinha(0.25, P().CurrentX);
    Regua();
    for (int i = 0; i < 3; ++i)
        P().Print(QString());
    P().Print(QString(24, QLatin1Char(' ')) + NaoPreenchida);
}

// Compares the full code, so "51" does not find the row of "51A". Gives the first match, or -1,
// which callers must test before using it as an index.
int Linha_Da_Ficha(const QString& ficha) {
    for (int r = 0; r < MaxFichasDeclaracao; ++r)
        if (Fichas_Declaracao[r][FD_Codigo] == ficha)
            return r;
    return -1;
}

// The state of one folder walk.
struct EstadoPasta {
    // Nenhum: no sheet of the group handled yet; Impresso: the last one handled had rows; Vazio:
    // the last one got an empty-sheet page.
    enum Estado { Nenhum, Impresso, Vazio };
    // The IPI lists of the current establishment.
    Estado cadeia = Nenhum;
    // Each is set when that sheet gets an empty page. pagina24 and pagina25 stay false when the
    // page follows a printed list, which lets the next empty sheet share it.
    bool vazia23 = false, pagina24 = false, pagina25 = false;
    // Sheets 50, 51A and 51B.
    Estado grupo = Nenhum;
    bool vazia52 = false;
};

// The sheets 20 to 26 of the establishment, from the rows after sheet 19.
void Fichas_Estabelecimento(int linha19, EstadoPasta& e) {
    e.cadeia = EstadoPasta::Nenhum;
    e.vazia23 = e.pagina24 = e.pagina25 = false;
    // Looks at no more than the seven rows after sheet 19 and stops at the first that is not 20 to
    // 26: with sheet 19 at row 40, rows 41 to 47. Sheets missing from the list therefore do no
    // harm.
    for (int r = linha19 + 1; r <= linha19 + 7 && r < MaxFichasDeclaracao; ++r) {
        const QString ficha = Fichas_Declaracao[r][FD_Codigo];
        const QString n = ficha.left(2);
        if (!Em(n, "20 21 22 23 24 25 26"))
            break;
        if (CancelaImpressaoDeclaracao)
            return;
        // Opened for all seven sheets, since whether there are rows decides between printing and
        // the empty case below. Sheets 20, 21 and 22 without rows print nothing at all.
        db::Recordset rs =
            Abre_Registros_Impressao(Fichas_Declaracao[r][FD_No_Tabela], QStringLiteral("IPI"), n);
        if (!rs.Eof()) {
            if (n == QLatin1String("20")) {
                Chama(n, false, {ficha, &rs});
            } else if (Em(n, "21 22")) {
                // Takes only the code, not the rows opened here, and leaves cadeia alone: only
                // sheets 23 to 26 form the chain of lists.
                Imprime_Ficha_Generica(ficha, 3);
            } else {
                Chama(n, false, {ficha, &rs});
                e.cadeia = EstadoPasta::Impresso;
            }
            continue;
        }
        // Without rows: its own page, or a notice on the page of the list before it.
        const bool impressa = e.cadeia == EstadoPasta::Impresso;
        // Setting cadeia to Vazio makes the next empty list see that no printed list precedes it.
        // With 23 printed and 24 to 26 empty, 24 gets a page without a mark, and 25 and 26 become
        // notices on it. With all four empty, 23 gets the page and the other three are notices.
        const auto pagina = [&](bool* marca) {
            FichaNaoPreenchida(ficha);
            e.cadeia = EstadoPasta::Vazio;
            if (marca)
                *marca = true;
        };
        if (n == QLatin1String("23"))
            pagina(&e.vazia23);
        else if (n == QLatin1String("24"))
            impressa || !e.vazia23
                ? pagina(impressa ? nullptr : &e.pagina24)
                : Aviso(QStringLiteral("Ficha 24 - Entradas de Insumos/Mercadorias"), false);
        else if (n == QLatin1String("25"))
            impressa || e.pagina24
                ? pagina(impressa ? nullptr : &e.pagina25)
                : Aviso(QStringLiteral("Ficha 25 - Destinatário de Produtos/Mercadorias/Insumos"),
                        false);
        else if (n == QLatin1String("26"))
            impressa || e.pagina25
                ? pagina(nullptr)
                : Aviso(QStringLiteral("Ficha 26 - Saídas de Produtos/Mercadorias/Insumos"), false);
    }
}

void Laco_Estabelecimentos(int linha, EstadoPasta& e) {
    db::Recordset lista = Abre_Registros_Impressao(Fichas_Declaracao[linha][FD_No_Tabela],
                                                   QStringLiteral("IPI"), QStringLiteral("19"));
    // One page stands for the whole group: sheets 20 to 26 are not visited, and the folder walk
    // passes over their rows because Despacho_Ficha gives them Nada.
    if (lista.Eof()) {
        FichaNaoPreenchida(QStringLiteral("19"));
        return;
    }
    for (; !lista.Eof(); lista.MoveNext()) {
        if (CancelaImpressaoDeclaracao)
            return;
        // Must come before both calls below, which print for the establishment loaded here.
        Carrega_Estabelecimento_Atual(lista);
        Chama(QStringLiteral("19"), false, {QStringLiteral("19"), &lista});
        Fichas_Estabelecimento(linha, e);
    }
}

void Laco_Operacoes(int linha) {
    const QString numero = Fichas_Declaracao[linha][FD_Codigo].left(2);
    db::Recordset operacoes = Abre_Registros_Impressao(Fichas_Declaracao[linha][FD_No_Tabela],
                                                       QStringLiteral("TC"), numero);
    if (operacoes.Eof()) {
        FichaNaoPreenchida(numero);
        return;
    }
    // On the last row of the list this stays on the row itself, so the index is valid; the test
    // below then compares 30 with 31 and finds no parties sheet.
    const int seguinte = linha + 1 < MaxFichasDeclaracao ? linha + 1 : linha;
    const QString partes = Fichas_Declaracao[seguinte][FD_Codigo].left(2);
    // The parties sheet is the one numbered next, 31 after 30 or 33 after 32, and counts only when
    // it is the very next row.
    const bool temPartes = partes.toInt() == numero.toInt() + 1;
    int n = 0;
    for (; !operacoes.Eof(); operacoes.MoveNext()) {
        if (CancelaImpressaoDeclaracao)
            return;
        Chama(numero, false, {numero, &operacoes, ++n});
        if (!temPartes)
            continue;
        // Set before the parties are opened, as their query takes the operation from this
        // variable. The parties' printer is called even when the operation has none.
        Operacao_Em_Impressao = operacoes.Valor(QStringLiteral("In_Seq_Ent_Sai")).toInt();
        db::Recordset rs = Abre_Registros_Impressao(Fichas_Declaracao[seguinte][FD_No_Tabela],
                                                    QStringLiteral("TC"), partes);
        LinhaPagina = 0;
        Chama(partes, false, {partes, &rs});
    }
}

void Laco_Empresas(int linha) {
    db::Recordset empresas = Abre_Registros_Impressao(Fichas_Declaracao[linha][FD_No_Tabela],
                                                      QString(), QStringLiteral("34"));
    const int seguinte = linha + 1 < MaxFichasDeclaracao ? linha + 1 : linha;
    const QString ficha35 = Fichas_Declaracao[seguinte][FD_Codigo];
    const bool tem35 = ficha35.startsWith(QLatin1String("35"));
    if (empresas.Eof()) {
        FichaNaoPreenchida(QStringLiteral("34"));
        if (tem35)
            FichaNaoPreenchida(ficha35);
        return;
    }
    for (; !empresas.Eof(); empresas.MoveNext()) {
        if (CancelaImpressaoDeclaracao)
            return;
        // Set before either sheet is printed, so that 34 and the 35 that follows belong to the
        // same company.
        Seq_Empresa_Atual = empresas.Valor(QStringLiteral("In_Seq_Empresa")).toInt();
        Chama(QStringLiteral("34"), false, {QStringLiteral("34"), &empresas});
        if (tem35)
            Imprime_Ficha_Generica(ficha35, 1);
    }
}

// Sheets 01 and 02 (from the DECLARACAO row) and 03 (its one row, even when missing):
// true when the row is one of them.
bool Identificacao(int linha, bool corrente) {
    const QString ficha = Fichas_Declaracao[linha][FD_Codigo];
    const QString n = ficha.left(2);
    if (Em(n, "01 02")) {
        Chama(n, corrente, {ficha});
        return true;
    }
    if (n != QLatin1String("03"))
        return false;
    // No test for rows here: the printer of sheet 03 is called with an empty recordset too, unlike
    // the other sheets with rows.
    db::Recordset rs =
        Abre_Registros_Impressao(Fichas_Declaracao[linha][FD_No_Tabela], QString(), QString());
    Chama(n, corrente, {ficha, &rs});
    return true;
}

// A sheet with a printer of its own, in folder or whole printing.
void Propria_Pasta(int linha, EstadoPasta& e) {
    const QString ficha = Fichas_Declaracao[linha][FD_Codigo];
    const QString tabela = Fichas_Declaracao[linha][FD_No_Tabela];
    const QString n = ficha.left(2);
    if (Identificacao(linha, false))
        return;
    // Sheet 28 is queried by its two digits, the others by the full code, which keeps 51A and 51B
    // apart.
    db::Recordset rs =
        Abre_Registros_Impressao(tabela, QString(), n == QLatin1String("28") ? n : ficha);
    const bool grupo = Em(n, "50 51");
    if (!rs.Eof()) {
        Chama(n, false, {ficha, &rs});
        if (grupo)
            e.grupo = EstadoPasta::Impresso;
        return;
    }
    // Within 50, 51A and 51B only the first sheet handled can get an empty page. If 50 has rows
    // and 51A has none, 51A is a notice after the rows of 50; if all three are empty, 50 gets the
    // page and the other two are notices on it.
    if (grupo) {
        if (e.grupo == EstadoPasta::Nenhum) {
            FichaNaoPreenchida(ficha);
            e.grupo = EstadoPasta::Vazio;
        } else {
            Aviso(ficha == QLatin1String("51A")
                      ? QStringLiteral("Ficha 51A - Rendimentos de Dirigentes, Sócios ou Titular")
                      : QStringLiteral("Ficha 51B - Rendimentos de Dirigentes, Imunes ou Isentas"),
                  true);
        }
    } else if (n == QLatin1String("53") && e.vazia52) {
        Aviso(QStringLiteral("Ficha 53 - Dados de Sucessores"), false);
    } else {
        FichaNaoPreenchida(ficha);
        if (n == QLatin1String("52"))
            e.vazia52 = true;
    }
}

void Despacha_Pasta(int linha, EstadoPasta& e) {
    const QString ficha = Fichas_Declaracao[linha][FD_Codigo];
    const Despacho d = Despacho_Ficha(ficha, false);
    switch (d.forma) {
    case FormaImpressao::Generica:
        return Imprime_Ficha_Generica(ficha, d.colunas);
    case FormaImpressao::Propria:
        return Propria_Pasta(linha, e);
    case FormaImpressao::Laco:
        // Sheets 19 and 34 are told apart here; the only other codes given Laco are 30 and 32,
        // which share the operations loop.
        if (ficha.startsWith(QLatin1String("19")))
            return Laco_Estabelecimentos(linha, e);
        if (ficha.startsWith(QLatin1String("34")))
            return Laco_Empresas(linha);
        return Laco_Operacoes(linha);
    case FormaImpressao::Nada:
        return;
    }
}

// A sheet with a printer of its own, on the screen.
void Propria_Corrente(int linha) {
    const QString ficha = Fichas_Declaracao[linha][FD_Codigo];
    const QString tabela = Fichas_Declaracao[linha][FD_No_Tabela];
    const QString n = ficha.left(2);
    if (Identificacao(linha, true))
        return;
    QString tipo;
    QString codigo = ficha;
    // The type selects the parent whose rows are wanted, and typed sheets go by two digits. Codes
    // in none of these lists, such as "51A", keep the full code and no type.
    if (Em(n, "19 20 23 24 25 26")) {
        tipo = QStringLiteral("IPI");
        codigo = n;
    } else if (Em(n, "30 31 32 33")) {
        tipo = QStringLiteral("TC");
        codigo = n;
    } else if (Em(n, "28 34 35")) {
        codigo = n;
    }
    db::Recordset rs = Abre_Registros_Impressao(tabela, tipo, codigo);
    if (rs.Eof())
        return FichaNaoPreenchida(ficha);
    // The screen prints only the list's first row here, so that establishment becomes the current
    // one; GuardaRegistros puts the earlier one back when the run ends.
    if (n == QLatin1String("19"))
        Carrega_Estabelecimento_Atual(rs);
    Chama(n, true, {ficha, &rs});
    if (n == QLatin1String("35"))
        Imprime_Ficha_Generica(ficha, 1);
}

} // namespace

// The two-digit code picks the form and the full code the columns: "04A" gives two, any other 04
// sheet but "04AR" one. Laco is returned only for folders.
Despacho Despacho_Ficha(const QString& ficha, bool corrente) {
    using F = FormaImpressao;
    const QString n = ficha.left(2);
    const auto generica = [](int colunas) { return Despacho{F::Generica, colunas}; };
    if (Em(n, "01 02 03 28 41 42 43 44 45 50 51 52 53 54 55 56 57 58 59 60"))
        return {F::Propria, 0};
    if (n == QLatin1String("04"))
        return generica(Em(ficha, "04A 04AR") ? 2 : 1);
    if (n == QLatin1String("05"))
        return generica(2);
    if (n == QLatin1String("06"))
        return generica(ficha == QLatin1String("06AR") ? 2 : 1);
    if (n == QLatin1String("09"))
        return generica(ficha == QLatin1String("09AR") ? 2 : 1);
    if (Em(n, "08 10 11 12 13 14 15 16 18 29 38 39 40 46 47 48 49 62 63 64"))
        return generica(1);
    if (n == QLatin1String("17"))
        return generica(ficha == QLatin1String("17R") ? 2 : 1);
    if (Em(n, "27 36 37"))
        return generica(2);
    if (n == QLatin1String("61"))
        return generica(ficha == QLatin1String("61") ? 1 : 2);
    if (Em(n, "19 30 32 34"))
        return {corrente ? F::Propria : F::Laco, 0};
    // In folder printing these sheets, and those of the next test, are printed inside the loop of
    // their parent; anything but Nada would print them a second time.
    if (Em(n, "21 22"))
        return corrente ? generica(3) : Despacho{};
    if (Em(n, "20 23 24 25 26 31 33 35"))
        return corrente ? Despacho{F::Propria, 0} : Despacho{};
    return {};
}

void Impressao_Pasta(const QString& pasta) {
    const bool todas = pasta.compare(QLatin1String("TODAS"), Qt::CaseInsensitive) == 0;
    int inicio = 0;
    if (!todas) {
        // Finds the folder's first row. The walk ends at the first row of another folder, so the
        // rows of a folder must stand together in the list.
        while (inicio < MaxFichasDeclaracao && Fichas_Declaracao[inicio][FD_No_Pasta] != pasta)
            ++inicio;
        if (inicio == MaxFichasDeclaracao)
            return;
    }
    // New for each call, so an empty page of one folder never takes the notices of the next.
    EstadoPasta estado;
    Com_Relato_De_Erros([&] {
        for (int r = inicio; r < MaxFichasDeclaracao; ++r) {
            if (!todas && Fichas_Declaracao[r][FD_No_Pasta] != pasta)
                return;
            if (CancelaImpressaoDeclaracao)
                return;
            // Cancel is seen here, between two sheets.
            TelaAtual().Cede();
            if (CancelaImpressaoDeclaracao)
                return;
            // A row without a code marks the end of the filled list, also for "TODAS".
            if (Fichas_Declaracao[r][FD_Codigo].isEmpty())
                return;
            Despacha_Pasta(r, estado);
        }
    });
}

void Impressao_FichaCorrente() {
    const int linha = Linha_Da_Ficha(Ficha_Corrente);
    if (linha >= 0) {
        const Despacho d = Despacho_Ficha(Ficha_Corrente, true);
        if (d.forma == FormaImpressao::Generica)
            Imprime_Ficha_Generica(Ficha_Corrente, d.colunas);
        else if (d.forma == FormaImpressao::Propria)
            Propria_Corrente(linha);
    }
    // Cleared even when the sheet is not in the list and nothing was printed.
    ImprimeFichaCorrente = false;
}

void FichaNaoPreenchida(const QString& ficha) {
    if (CancelaImpressaoDeclaracao)
        return;
    Com_Relato_De_Erros([&] {
        Fonte_Impressao(11);
        P().FontBold(true);
        const QString n = ficha.left(2);
        QString texto = QString(24, QLatin1Char(' ')) + NaoPreenchida;
        if (n == QLatin1String("30"))
            texto = QString(18, QLatin1Char(' ')) +
                    QStringLiteral("***   NENHUMA OPERAÇÃO DE EXPORTAÇÃO INCLUÍDA   ***");
        else if (n == QLatin1String("32"))
            texto = QString(18, QLatin1Char(' ')) +
                    QStringLiteral("***   NENHUMA OPERAÇÃO DE IMPORTAÇÃO INCLUÍDA   ***");
        else if (n == QLatin1String("34"))
            texto = QString(23, QLatin1Char(' ')) +
                    QStringLiteral("***   NENHUMA EMPRESA INCLUÍDA   ***");
        // A child sheet without a parent row says nothing of its own: with no operations in 30,
        // the page of 31 is left out.
        if (Em(n, "31 33 35")) {
            // Printed only when the parent sheet, the row before it, has rows.
            const int linha = Linha_Da_Ficha(ficha);
            // Covers both a sheet not found (-1) and one on row 0, which has no row before it to
            // read as parent.
            if (linha <= 0)
                return;
            const auto& pai = Fichas_Declaracao[linha - 1];
            db::Recordset rs = Abre_Registros_Impressao(
                pai[FD_No_Tabela], n == QLatin1String("35") ? QString() : QStringLiteral("TC"),
                pai[FD_Codigo].left(2));
            if (rs.Eof())
                return;
        }
        Carrega_Dados_Ficha(ficha);
        Cabecalho_Ficha(ficha);
        for (int i = 0; i < 3; ++i)
            P().Print(QString());
        P().Print(texto);
    });
}
