/*
 * Gives the engine tests a database, sheets and a current declaration. SetUp opens the database
 * and resets the globals the engine shares; Define writes sheets into the dictionary tables,
 * prepares their value tables and reloads the caches; Abre makes a new declaration current. Poe
 * and Le then write and read stored values directly by SQL, under the number in Declaracao_Atual,
 * so Abre has to come first. MontaFichaEmMemoria takes another path and fills the grid and the
 * line tables without the database.
 */
#include "motor_teste.h"
#include "fichas_teste.h"

#include "data/banco_dados.h"
#include "data/caches.h"
#include "shell/fichas_declaracao.h"
#include "shell/registros.h"

#include <algorithm>

namespace {

// Cuts at the first space only, so the double spaces inside a transport survive: "T F04A  I03C1"
// gives CapTransportada and "F04A  I03C1". At most one of the two outputs is written, so the
// caller passes both empty. An unknown first word, or no text, means not applicable.
int TipoDaCelula(const QString& celula, QString& formula, QString& transporte) {
    const QString tipo = celula.section(QLatin1Char(' '), 0, 0);
    const QString resto = celula.section(QLatin1Char(' '), 1);
    if (tipo == QLatin1String("E"))
        return CapEntrada;
    if (tipo == QLatin1String("C") || tipo == QLatin1String("CE")) {
        formula = resto;
        return tipo == QLatin1String("C") ? CapCalculada : CapCalculadaEditavel;
    }
    if (tipo == QLatin1String("T") || tipo == QLatin1String("TE")) {
        transporte = resto;
        return tipo == QLatin1String("T") ? CapTransportada : CapTransportadaEditavel;
    }
    return CapNaoSeAplica;
}

// At least two digits: 5 gives Linha_05, 123 gives Linha_123.
QString Linha(int n) { return QStringLiteral("Linha_%1").arg(n, 2, 10, QLatin1Char('0')); }

} // namespace

void MotorTeste::SetUp() {
    pasta = std::make_unique<teste::PastaPrograma>();
    Banco_Dados = pasta->abre();
    DefineTela(&tela);
    Carrega_Tab_Simbolos();
    Carrega_Tab_Mascaras();
    // These globals outlive a test; without the reset, marks and the current company of the one
    // before would carry over.
    Fichas_Pendentes.fill(0);
    Recalculando_Declaracao = false;
    Seq_Empresa_Atual = 0;
    Limpa_Estabelecimento_Atual();
    PoeFichasDeclaracao({});
}

void MotorTeste::TearDown() {
    DefineTela(nullptr);
    PoeFichasDeclaracao({});
    // Closed here, while the folder object that opened it still exists.
    Banco_Dados.Close();
}

// Defining a code again replaces its dictionary rows, a shipped sheet's included, but the value
// table and its records stay.
void MotorTeste::Define(const QList<FichaTeste>& fichas) {
    for (const FichaTeste& f : fichas) {
        // Kept so that Poe and Le find the sheet's table.
        definidas[f.codigo] = f;
        Banco_Dados.Execute(QStringLiteral("Delete from DIC_LINHAS Where Nu_Ficha = ?"), {f.codigo});
        Banco_Dados.Execute(QStringLiteral("Delete from DIC_FICHAS Where Nu_Ficha = ?"), {f.codigo});
        Banco_Dados.Execute(QStringLiteral("Insert Into DIC_FICHAS (Nu_Ficha, No_Descricao, Nu_Pasta, "
                                           "No_Tabela) Values (?, ?, 2, ?)"),
                            {f.codigo, QStringLiteral("Ficha ") + f.codigo, f.tabela});
        int corrida = 0, maior = 0;
        for (const LinhaTeste& l : f.linhas) {
            // The values are bound by position: four for the line, six for each of the three slots
            // and the symbol, 23 in all. A change here has to be made in the column list and the
            // marks too.
            QVariantList v{f.codigo, ++corrida, l.item, QStringLiteral("Linha %1").arg(l.item)};
            int simbolo = 0;
            for (int s = 0; s < 3; ++s) {
                QString formula, transporte;
                int cap = CapNaoSeAplica;
                if (l.item == 0)
                    cap = CapTitulo;
                else if (s < l.celulas.size())
                    cap = TipoDaCelula(l.celulas[s], formula, transporte);
                // A line has one symbol, so the first slot decides it; typed and plain transported
                // lines get 0.
                if (s == 0)
                    simbolo = cap == CapCalculada ? 1 : cap == CapTransportadaEditavel ? 2
                              : cap == CapCalculadaEditavel ? 3 : 0;
                const int mascara = cap == CapNaoSeAplica || cap == CapTitulo ? 0 : l.mascara;
                v << cap << (cap == CapNaoSeAplica ? 0 : 1) << mascara << mascara
                  << (formula.isEmpty() ? QVariant() : QVariant(formula))
                  << (transporte.isEmpty() ? QVariant() : QVariant(transporte));
            }
            v << simbolo;
            Banco_Dados.Execute(
                QStringLiteral("Insert Into DIC_LINHAS (Nu_Ficha, Nu_Linha_Corrida, Nu_item, No_Descricao, "
                               "In_Captacao_Col1, In_Valor_Col1, Co_Mascara_VCol1, Co_Mascara_ICol1, "
                               "Ds_Total_Col1, Ds_Transp_Col1, In_Captacao_Col2, In_Valor_Col2, "
                               "Co_Mascara_VCol2, Co_Mascara_ICol2, Ds_Total_Col2, Ds_Transp_Col2, "
                               "In_Captacao_Col3, In_Valor_Col3, Co_Mascara_VCol3, Co_Mascara_ICol3, "
                               "Ds_Total_Col3, Ds_Transp_Col3, Co_Simbolo) Values (?, ?, ?, ?, ?, ?, ?, ?, "
                               "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                v);
            maior = std::max(maior, l.item);
        }
        // The descriptor's grid bounds, as the dictionary builder derives them: per
        // slot the first and last grid column (the widest grid, twelve months), the
        // first and last useful row and the first input row.
        int porPeriodo = 1;
        // The line with the most cells sets the number of columns per period.
        for (const LinhaTeste& l : f.linhas)
            porPeriodo = std::max(porPeriodo, int(l.celulas.size()));
        QVariantList d;
        for (int s = 0; s < 3; ++s) {
            int pri = -1, ult = 0, foco = -1;
            // Rows count from 0 here, unlike Nu_Linha_Corrida. For 04A, whose row 0 is the
            // heading, slot 1 gets first row 1, last row 4 and first input row 1. A slot the sheet
            // does not use visits no row.
            for (int r = 0; s < porPeriodo && r < f.linhas.size(); ++r) {
                QString formula, transporte;
                const LinhaTeste& l = f.linhas[r];
                const int cap = l.item == 0 || s >= l.celulas.size() ? CapNaoSeAplica
                                                                     : TipoDaCelula(l.celulas[s], formula, transporte);
                if (cap == CapTitulo || cap == CapNaoSeAplica)
                    continue;
                pri = pri < 0 ? r : pri;
                ult = r;
                foco = foco < 0 && cap == CapEntrada ? r : foco;
            }
            const bool usado = s < porPeriodo;
            // With two columns per period, slot 1 spans grid columns 2 to 25 and slot 2 columns 3
            // to 25. A slot without an input row takes its first useful row as the focus row.
            d << (usado ? 2 + s : 0) << (usado ? 12 * porPeriodo + 1 : 0) << std::max(0, pri)
              << (usado ? std::max(1, ult) : 0) << (foco >= 0 ? foco : std::max(0, pri));
        }
        d << porPeriodo << f.codigo;
        Banco_Dados.Execute(
            QStringLiteral("Update DIC_FICHAS Set Nu_Pri_Col_Captacaocol1 = ?, Nu_Ult_Col_Captacaocol1 = ?, "
                           "Nu_Pri_Lin_Util_col1 = ?, Nu_Ult_Lin_Util_col1 = ?, Nu_Pri_Lin_Foco_col1 = ?, "
                           "Nu_Pri_Col_Captacaocol2 = ?, Nu_Ult_Col_Captacaocol2 = ?, "
                           "Nu_Pri_Lin_Util_col2 = ?, Nu_Ult_Lin_Util_col2 = ?, Nu_Pri_Lin_Foco_col2 = ?, "
                           "Nu_Pri_Col_Captacaocol3 = ?, Nu_Ult_Col_Captacaocol3 = ?, "
                           "Nu_Pri_Lin_Util_col3 = ?, Nu_Ult_Lin_Util_col3 = ?, Nu_Pri_Lin_Foco_col3 = ?, "
                           "Nu_Qtd_Colunas = ? Where Nu_Ficha = ?"),
            d);
        // The value table: made with the keys, or widened to the sheet's lines.
        if (!Banco_Dados.ExisteTabela(f.tabela)) {
            QStringList colunas;
            // Sheet codes such as 04A need a text column; the period and column keys are numbers.
            for (const QString& c : f.chaves)
                colunas << c + (c == QLatin1String("In_Ficha") || c == QLatin1String("In_Forma_Calc") ||
                                        c.startsWith(QLatin1String("In_PJ")) || c.startsWith(QLatin1String("In_Entidade"))
                                    ? QStringLiteral(" TEXT(4)") : QStringLiteral(" INTEGER"));
            Banco_Dados.Execute(QStringLiteral("Create Table %1 (%2)").arg(f.tabela, colunas.join(", ")));
        }
        QStringList existentes;
        for (const db::InfoCampo& c : Banco_Dados.Campos(f.tabela))
            existentes << c.nome.toLower();
        // Fills the gaps as well: 04A defines lines up to 43, so the table gets Linha_01 to
        // Linha_43. Columns already there are kept, which lets sheets share a table.
        for (int n = 1; n <= maior; ++n)
            if (!existentes.contains(Linha(n).toLower()))
                Banco_Dados.Execute(QStringLiteral("Alter Table %1 Add Column %2 DOUBLE").arg(f.tabela, Linha(n)));
    }
    // Reloaded last, once the dictionary rows are complete, so that the engine sees the new
    // definitions.
    Carrega_Tab_Fichas();
    Carrega_Tabelas_Fichas();
}

// Each call adds a declaration, so values stored under an earlier one are no longer found by Poe
// and Le. The table receives just the Nu_CNPJ; the profile is held in Declaracao_Atual.
void MotorTeste::Abre(const PerfilTeste& p) {
    Banco_Dados.Execute(QStringLiteral("Insert Into DECLARACAO (Nu_CNPJ) Values ('11222333000181')"));
    RegDeclaracao d;
    // The highest number is taken as that of the row just inserted.
    d.In_Declaracao = Banco_Dados.Valor(QStringLiteral("Select max(In_Declaracao) from DECLARACAO")).toInt();
    d.In_Situacao_Declaracao = p.situacao;
    d.In_Forma_Tributacao = p.formaTributacao;
    d.In_Forma_Apuracao = p.formaApuracao;
    d.In_Qualificacao_PJ = p.qualificacao;
    d.In_AtivRural = p.rural;
    d.In_PJ_Sujeita_Aliquota_CSLL_15 = p.csll15;
    d.In_Trimestres_Apuracao_IR_CSLL = p.trimestresApuracao;
    d.In_Trimestres_Periodo = p.trimestresPeriodo;
    d.In_Trimestres_Real = p.trimestresReal;
    d.In_Trimestres_Presumido = p.trimestresPresumido;
    d.In_Trimestres_Arbitramento = p.trimestresArbitramento;
    d.In_Meses_Real = p.mesesReal;
    d.In_Meses_Presumido = p.mesesPresumido;
    d.In_Meses_Periodo = p.mesesPeriodo;
    d.Da_Periodo_Inicial = p.inicio;
    d.Da_Periodo_Final = p.fim;
    Declaracao_Atual = d;
}

namespace {

// The value table of a sheet and the keys a record of it is found by: a sheet of the
// fixture's own, else a shipped one.
struct TabelaDaFicha {
    QString tabela;
    bool mensal = false;
    bool comFicha = false;
};

TabelaDaFicha Tabela(const QMap<QString, FichaTeste>& definidas, const QString& ficha) {
    TabelaDaFicha t;
    t.tabela = definidas.contains(ficha) ? definidas[ficha].tabela
                                         : Obtem_Dado_Ficha(ficha, TF_No_Tabela).toString();
    // The keys are read from the table's real columns, so shipped sheets work as well as defined
    // ones.
    for (const db::InfoCampo& c : Banco_Dados.Campos(t.tabela)) {
        t.mensal = t.mensal || c.nome.compare(QLatin1String("In_Mes"), Qt::CaseInsensitive) == 0;
        t.comFicha = t.comFicha || c.nome.compare(QLatin1String("In_Ficha"), Qt::CaseInsensitive) == 0;
    }
    return t;
}

// Fills p in the order of the question marks in the returned text; the two must change together.
QString Onde(const TabelaDaFicha& t, const QString& ficha, int periodo, int coluna, QVariantList& p) {
    QString onde = QStringLiteral("In_Declaracao = ? And %1 = ? And In_Coluna = ?")
                       .arg(t.mensal ? QStringLiteral("In_Mes") : QStringLiteral("In_Trimestre"));
    p = {Declaracao_Atual.In_Declaracao, periodo, coluna};
    if (t.comFicha) {
        onde += QStringLiteral(" And In_Ficha = ?");
        p << ficha;
    }
    return onde;
}

} // namespace

// Makes a record with its keys alone if there is none, then updates one line, so the record's
// other lines keep their values. The value is stored unchecked, which lets a test store one that
// is out of range.
void MotorTeste::Poe(const QString& ficha, int periodo, int coluna, int linha, double valor) {
    const TabelaDaFicha t = Tabela(definidas, ficha);
    QVariantList p;
    const QString onde = Onde(t, ficha, periodo, coluna, p);
    if (Banco_Dados.Valor(QStringLiteral("Select count(*) from %1 Where %2").arg(t.tabela, onde), p).toInt() == 0) {
        QStringList nomes{QStringLiteral("In_Declaracao"), t.mensal ? QStringLiteral("In_Mes") : QStringLiteral("In_Trimestre"),
                          QStringLiteral("In_Coluna")};
        QVariantList v{Declaracao_Atual.In_Declaracao, periodo, coluna};
        if (t.comFicha) {
            nomes << QStringLiteral("In_Ficha");
            v << ficha;
        }
        QStringList marcas(nomes.size(), QStringLiteral("?"));
        Banco_Dados.Execute(QStringLiteral("Insert Into %1 (%2) Values (%3)")
                                .arg(t.tabela, nomes.join(','), marcas.join(',')),
                            v);
    }
    // The mark in Set comes before those of the condition, so the value goes first: for 04A the
    // order is value, declaration, period, column, sheet.
    p.prepend(valor);
    Banco_Dados.Execute(QStringLiteral("Update %1 Set %2 = ? Where %3").arg(t.tabela, Linha(linha), onde), p);
}

QVariant MotorTeste::Le(const QString& ficha, int periodo, int coluna, int linha) {
    const TabelaDaFicha t = Tabela(definidas, ficha);
    QVariantList p;
    const QString onde = Onde(t, ficha, periodo, coluna, p);
    return Banco_Dados.Valor(QStringLiteral("Select %1 from %2 Where %3").arg(Linha(linha), t.tabela, onde), p);
}

void MotorTeste::PoeDeclaracaoLucroRealAnual() {
    Define(FichasLucroReal());
    Abre(PerfilTeste{});
    PoeFichasDeclaracao(QStringList{"01", "04A", "06A", "09A", "12A", "17", "50", ""});
    Poe("04A", 4, 1, 1, 1000000);
    Poe("04A", 4, 1, 2, 100000);
    Poe("06A", 4, 1, 2, 300000);
    // The zero makes sure that these sheets have a record in period 4.
    for (const char* f : {"09A", "12A", "17"})
        Poe(f, 4, 1, 1, 0);
}

// Takes the line number, not the grid row; the line has to belong to the sheet that is set up.
QString MotorTeste::Celula(int linha, int coluna) const { return Matriz_Ficha(Ind_Linhas[linha], coluna); }

void PoeFichasDeclaracao(const QStringList& codigos) {
    // Cleared first, so a shorter list leaves no old codes behind and an empty one removes them
    // all. Codes past MaxFichasDeclaracao are dropped.
    for (LinhaFichaDeclaracao& linha : Fichas_Declaracao)
        linha.fill(QString());
    for (int i = 0; i < codigos.size() && i < MaxFichasDeclaracao; ++i)
        Fichas_Declaracao[i][FD_Codigo] = codigos[i];
}

// Each pair is a line number and its values, which go into the grid from column 2 on. Every slot
// becomes input with the same mask, whatever the number of columns.
void MontaFichaEmMemoria(const QList<QPair<int, QStringList>>& linhas, int colunasPeriodo,
                         const QString& mascara) {
    Tab_Linhas.clear();
    Ind_Linhas.clear();
    Colunas_Periodo = colunasPeriodo;
    int colunas = 2;
    for (const auto& l : linhas)
        colunas = std::max(colunas, int(l.second.size()) + 2);
    // -1 marks an empty list; a test that needs rows in the lists enters them itself.
    for (auto& porSlot : Listas_Linhas)
        for (QList<int>& l : porSlot)
            l = {-1};
    Matriz_Ficha.Limpa();
    Matriz_Ficha.Redimensiona(int(linhas.size()), colunas);
    Dados_Ficha.Nu_Max_Colunas = qint16(colunas - 1);
    for (int r = 0; r < linhas.size(); ++r) {
        LinhaFicha l;
        l.Nu_item = linhas[r].first;
        for (SlotLinha& s : l.slot) {
            s.captacao = CapEntrada;
            s.mascara = mascara;
            Decompoe_Mascara(mascara, s.reduzida, s.largura, s.decimais);
        }
        Tab_Linhas.append(l);
        while (Ind_Linhas.size() <= l.Nu_item)
            Ind_Linhas.append(-1);
        Ind_Linhas[l.Nu_item] = r;
        for (int c = 0; c < linhas[r].second.size(); ++c)
            Matriz_Ficha(r, c + 2) = linhas[r].second[c];
    }
}
