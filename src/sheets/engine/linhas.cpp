// The sheet descriptor, the line table with its line lists, and the period and
// column functions of the value matrix.

#include "sheets/engine/motor.h"

#include "data/banco_dados.h"
#include "data/caches.h"
#include "shell/mensagens.h"
#include "shell/protecao.h"
#include "shell/registros.h"
#include "shell/tela.h"

#include <QHash>

#include <utility>

// Holds the open sheet as global tables: its descriptor, its lines, and a text matrix with one row
// per line. Carrega_Dados_Ficha comes first, because Carrega_Linhas_Ficha sizes the matrix from
// the descriptor. The load reads the dictionary lines in order, adapts each to the open
// declaration, and then files its row in lists by slot and capture type. Habilita_Tipo and
// Desabilita_Linha later change a line and move its row between those lists, which the column
// queries search. The period functions turn a grid column into a slot, quarter, month or ten-day
// part, and two guard classes keep repeated failure messages together.
RegDadosFicha Dados_Ficha;
QList<LinhaFicha> Tab_Linhas;
// Maps an item number to its row in Tab_Linhas and Matriz_Ficha, with -1 for a number that no line
// has. Functions that take an item number must go through it; the lists and column queries work
// with rows.
QList<int> Ind_Linhas;
// Indexed by slot (0 to 2) and then by list. Each list holds rows in ascending order, and after a
// load an empty one holds the single value -1 instead of having no elements.
std::array<std::array<QList<int>, 6>, 3> Listas_Linhas;
MatrizValores Matriz_Ficha;

QString Tipo_Periodo;
// How many grid columns one period takes. Slot_Da_Coluna knows the widths 1, 2 and 3 and gives
// slot 0 for others.
int Colunas_Periodo = 1;
// One character per quarter, where '1' marks a quarter that has columns. Obtem_Trimestre_Coluna
// counts these marks.
QString Trimestres_Ficha_Corrente = QStringLiteral("0000");
QString Meses_Ficha_Corrente;
int Primeiro_Trimestre_Ficha = 0;
// Months of the estimate columns of sheets 11 and 16; index 0 belongs to grid column 2.
QList<int> Meses_Coluna_Estimativa;
QStringList Cabecalho_Coluna;
QStringList Titulo_Area_Coluna;
int Regra_Coluna_Atual = 99;

// Item 7 gives "07." before the description and item 12 gives "12."; a line with item 0 or below
// shows its description alone.
QString Texto_Linha(const LinhaFicha& linha) {
    if (linha.Nu_item <= 0)
        return linha.descricao;
    QString texto;
    texto.reserve(linha.descricao.size() + 6);
    if (linha.Nu_item < 10)
        texto += QLatin1Char('0');
    texto += QString::number(linha.Nu_item);
    texto += QLatin1Char('.');
    texto += linha.descricao;
    return texto;
}

void Mostra_Falha(const QString& texto) {
    Avisa_Falha(texto, Titulo_Aplicativo);
}

int Leituras_Perdidas = 0;

namespace {
// The count of lost reads when the outermost Uma_Leitura_Perdida_Mostrada began; -1
// without one.
int InicioDoGrupo = -1;
} // namespace

// Only the outermost guard records the starting count; a nested one finds it already set and
// leaves it, so the whole nest shows one message.
Uma_Leitura_Perdida_Mostrada::Uma_Leitura_Perdida_Mostrada() : anterior_(InicioDoGrupo) {
    if (InicioDoGrupo < 0)
        InicioDoGrupo = Leituras_Perdidas;
}

// An inner guard puts back the same start it found, and the outermost puts back -1, which ends the
// group.
Uma_Leitura_Perdida_Mostrada::~Uma_Leitura_Perdida_Mostrada() { InicioDoGrupo = anterior_; }

// The comparison must come before the increment. If a group began at count 4, the first loss finds
// 4 and is shown; the next finds 5 and is only counted. Outside a group each loss is shown.
void Mostra_Leitura_Perdida(const QString& texto) {
    const bool primeira = InicioDoGrupo < 0 || Leituras_Perdidas == InicioDoGrupo;
    ++Leituras_Perdidas;
    if (primeira)
        Mostra_Falha(texto);
}

namespace {

// Lines out of range gathered while a set-up runs: per sheet, the calculated and the
// transported lines, in the order met.
struct ForaDoIntervalo {
    // Number of groups still open. Lines are gathered while it is above zero, and only the group
    // that brings it back to zero shows or drops them.
    int niveis = 0;
    QList<std::pair<QString, QList<int>>> calculadas, transportadas;
} Estouros;

// Keeps one entry per sheet and one mention per line, so a line that overflows repeatedly during a
// set-up is listed once.
void Adiciona(QList<std::pair<QString, QList<int>>>& lista, const QString& ficha, int linha) {
    for (auto& [f, linhas] : lista)
        if (f == ficha) {
            if (!linhas.contains(linha))
                linhas.append(linha);
            return;
        }
    lista.append({ficha, {linha}});
}

void Mostra(const QList<std::pair<QString, QList<int>>>& lista, bool transportado) {
    for (const auto& [ficha, linhas] : lista) {
        QStringList numeros;
        for (int l : linhas)
            numeros << QString::number(l).rightJustified(2, QLatin1Char('0'));
        const bool uma = linhas.size() == 1;
        const QString tipo = transportado ? (uma ? QStringLiteral("transportado") : QStringLiteral("transportados"))
                                          : (uma ? QStringLiteral("calculado") : QStringLiteral("calculados"));
        Mostra_Falha(uma ? QStringLiteral("Ficha %1, linha %2: o valor %3 excede a capacidade de cálculo e não "
                                          "foi aceito.")
                               .arg(ficha, numeros.first(), tipo)
                         : QStringLiteral("Ficha %1, linhas %2: os valores %3 excedem a capacidade de cálculo "
                                          "e não foram aceitos.")
                               .arg(ficha, numeros.join(QStringLiteral(", ")), tipo));
    }
}

} // namespace

// Without an open group the message appears at once; within one the line waits for the outermost
// Encerra.
void Relata_Fora_Do_Intervalo(const QString& ficha, int linha, bool transportado) {
    if (Estouros.niveis == 0) {
        Mostra({{ficha, {linha}}}, transportado);
        return;
    }
    Adiciona(transportado ? Estouros.transportadas : Estouros.calculadas, ficha, linha);
}

Agrupa_Fora_Do_Intervalo::Agrupa_Fora_Do_Intervalo() { ++Estouros.niveis; }

// The exchange marks the group closed before anything else, so a second call, or the destructor
// afterwards, does not lower the level again. An inner group returns here and leaves its lines to
// the outer one.
void Agrupa_Fora_Do_Intervalo::Encerra() {
    if (std::exchange(encerrado_, true) || --Estouros.niveis > 0)
        return;
    // Both lists are emptied before the first box opens, so a group started while a box is showing
    // begins with nothing left over from this one.
    const auto calculadas = std::exchange(Estouros.calculadas, {});
    const auto transportadas = std::exchange(Estouros.transportadas, {});
    Mostra(calculadas, false);
    Mostra(transportadas, true);
}

// A group that ends without Encerra still gives back its level. If it was the outermost, the
// gathered lines are dropped unshown so that they do not turn up in a later group.
Agrupa_Fora_Do_Intervalo::~Agrupa_Fora_Do_Intervalo() {
    // No box opens while a failure unwinds.
    if (encerrado_ || --Estouros.niveis > 0)
        return;
    Estouros.calculadas.clear();
    Estouros.transportadas.clear();
}

// Cells that fit both the old and the new size keep their text, and new cells are empty.
void MatrizValores::Redimensiona(int linhas, int colunas) {
    // Every row holds colunas_ cells: rows added at that width leave the others alone.
    if (colunas == colunas_ && celulas_.size() <= linhas) {
        // This path serves the load, which adds one row at a time at a fixed width; going over the
        // earlier rows at each step would make the work grow with the square of the line count.
        while (celulas_.size() < linhas)
            celulas_.append(QStringList(colunas));
        return;
    }
    // Surplus rows go first, so the width is adjusted only on rows that stay.
    while (celulas_.size() > linhas)
        celulas_.removeLast();
    for (QStringList& l : celulas_) {
        while (l.size() > colunas)
            l.removeLast();
        while (l.size() < colunas)
            l.append(QString());
    }
    while (celulas_.size() < linhas) {
        QStringList l;
        for (int c = 0; c < colunas; ++c)
            l.append(QString());
        celulas_.append(l);
    }
    colunas_ = colunas;
}

// ---------------------------------------------------------------------------
// Descriptor

bool Carrega_Dados_Ficha(const QString& ficha) {
    // Ult_Tab_Fichas is the last valid index, not a count, hence the inclusive bound. The first
    // row with the sheet's number wins.
    int achada = -1;
    for (int i = 0; i <= Ult_Tab_Fichas; ++i)
        if (Tab_Fichas[i][TF_Nu_Ficha].toString() == ficha) {
            achada = i;
            break;
        }
    RegDadosFicha d;
    if (!Tab_Fichas.isEmpty()) {
        // An unknown sheet takes the descriptor of the table's first row, and the function returns
        // false. Callers must look at the result before they rely on Dados_Ficha.
        const LinhaTabFichas& t = Tab_Fichas[achada < 0 ? 0 : achada];
        auto n = [&t](int c) { return qint16(t[c].toInt()); };
        auto s = [&t](int c) { return t[c].toString(); };
        d.Nu_Ficha = s(TF_Nu_Ficha);
        d.In_Mensal_Trimestral_Anual = s(TF_In_Mensal_Trimestral_Anual);
        d.No_Descricao = s(TF_No_Descricao);
        d.No_Descricao_Impressao = s(TF_No_Descricao_Impressao);
        d.No_Pasta = s(TF_No_Pasta);
        d.Nu_Max_Colunas = n(TF_Nu_Max_Colunas);
        d.Nu_Max_Linhas = n(TF_Nu_Max_Linhas);
        d.Nu_Pri_Col_Captacaocol1 = n(TF_Nu_Pri_Col_Captacaocol1);
        d.Nu_Ult_Col_Captacaocol1 = n(TF_Nu_Ult_Col_Captacaocol1);
        d.Nu_Pri_Lin_Util_col1 = n(TF_Nu_Pri_Lin_Util_col1);
        d.Nu_Ult_Lin_Util_col1 = n(TF_Nu_Ult_Lin_Util_col1);
        d.Nu_Pri_Lin_Foco_col1 = n(TF_Nu_Pri_Lin_Foco_col1);
        d.Nu_Pri_Col_Captacaocol2 = n(TF_Nu_Pri_Col_Captacaocol2);
        d.Nu_Ult_Col_Captacaocol2 = n(TF_Nu_Ult_Col_Captacaocol2);
        d.Nu_Pri_Lin_Util_col2 = n(TF_Nu_Pri_Lin_Util_col2);
        d.Nu_Ult_Lin_Util_col2 = n(TF_Nu_Ult_Lin_Util_col2);
        d.Nu_Pri_Lin_Foco_col2 = n(TF_Nu_Pri_Lin_Foco_col2);
        d.Nu_Pri_Col_Captacaocol3 = n(TF_Nu_Pri_Col_Captacaocol3);
        d.Nu_Ult_Col_Captacaocol3 = n(TF_Nu_Ult_Col_Captacaocol3);
        d.Nu_Pri_Lin_Util_col3 = n(TF_Nu_Pri_Lin_Util_col3);
        d.Nu_Ult_Lin_Util_col3 = n(TF_Nu_Ult_Lin_Util_col3);
        d.Nu_Pri_Lin_Foco_col3 = n(TF_Nu_Pri_Lin_Foco_col3);
        d.Ds_Cabec_Col1 = s(TF_Ds_Cabec_Col1);
        d.Ds_Cabec_Col2 = s(TF_Ds_Cabec_Col2);
        d.Ds_Cabec_Col3 = s(TF_Ds_Cabec_Col3);
        d.No_Tabela = s(TF_No_Tabela);
        d.Nu_Tamanho_Registro = n(TF_Nu_Tamanho_Registro);
        d.Nu_Pri_Cpo_Tabela = n(TF_Nu_Pri_Cpo_Tabela);
        d.Nu_Ult_Cpo_Tabela = n(TF_Nu_Ult_Cpo_Tabela);
        d.Nu_Qtd_Colunas = n(TF_Nu_Qtd_Colunas);
    }
    // The descriptor is replaced as a whole, so no field of the previous sheet survives; with an
    // empty table it becomes a default one.
    Dados_Ficha = d;
    return achada >= 0;
}

void Decompoe_Mascara(const QString& mascara, QString& reduzida, int& largura, int& decimais) {
    // Every slot of every line loaded takes its mask apart, and the masks are few: each
    // is taken apart once.
    struct Partes {
        QString reduzida;
        int largura, decimais;
    };
    // Each thread has its own cache, so no lock is needed.
    thread_local QHash<QString, Partes> decompostas;
    auto it = decompostas.constFind(mascara);
    if (it == decompostas.constEnd()) {
        // A mask that starts with '@' is for characters: its points are dropped like other
        // separators and it has no decimals. The '@' itself stays and counts in the width, so
        // "@99.99" becomes "@9999" with width 5.
        const bool caracteres = mascara.startsWith(QLatin1Char('@'));
        Partes p;
        for (const QChar c : mascara) {
            // In a numeric mask the point is kept because the decimals are counted from it.
            // "###,##0.00" becomes "#####0.00", with width 9 and 9 - 6 - 1 = 2 decimals.
            if (c == QLatin1Char('.') && !caracteres) {
                p.reduzida += c;
                continue;
            }
            if (QStringLiteral(",. \\/%-").contains(c))
                continue;
            p.reduzida += c;
        }
        p.largura = int(p.reduzida.size());
        const qsizetype ponto = p.reduzida.indexOf(QLatin1Char('.'));
        p.decimais = (ponto < 0 || caracteres) ? 0 : int(p.reduzida.size() - ponto - 1);
        // Bounds the cache. Clearing must precede the insertion, since it invalidates iterators
        // and the one set next is read below.
        if (decompostas.size() > 512)
            decompostas.clear();
        it = decompostas.insert(mascara, p);
    }
    reduzida = it->reduzida;
    largura = it->largura;
    decimais = it->decimais;
}

// ---------------------------------------------------------------------------
// Line lists

namespace {

// The mark of a list without rows; Move_Linha_Lista compares against it and puts it back when the
// last row leaves.
const QList<int> ListaVazia{-1};

// The lists a capture type puts a row in.
const QList<int>& ListasDoTipo(int tipo) {
    // An editable calculated line is in the formula list but not in the calculated or locked ones,
    // so Linha_Calculada_Coluna answers false for it. The same split applies to editable
    // transported lines. A type not named below belongs to no list.
    static const QList<int> entrada{Lista_Entrada};
    static const QList<int> calculada{Lista_Bloqueada, Lista_Calculada, Lista_Formula};
    static const QList<int> calculadaEditavel{Lista_Editavel, Lista_Formula};
    static const QList<int> transportadaEditavel{Lista_Editavel, Lista_Transportada};
    static const QList<int> bloqueada{Lista_Bloqueada};
    static const QList<int> transportada{Lista_Bloqueada, Lista_Transportada};
    static const QList<int> nenhuma;
    switch (tipo) {
    case CapEntrada:
        return entrada;
    case CapCalculada:
        return calculada;
    case CapCalculadaEditavel:
        return calculadaEditavel;
    case CapTransportadaEditavel:
        return transportadaEditavel;
    case CapTitulo:
    case CapNaoSeAplica:
        return bloqueada;
    case CapTransportada:
        return transportada;
    default:
        return nenhuma;
    }
}

// A whole number of the dictionary as QVariant::toInt reads it, without the general
// conversion for the 64-bit integer that SQLite gives.
int Inteiro(const QVariant& v) {
    if (v.typeId() == QMetaType::LongLong)
        return int(*static_cast<const qint64*>(v.constData()));
    return v.toInt();
}

bool NaLista(const QList<int>& lista, int linha) { return lista.contains(linha); }

// The texts of a mask code, the empty text for a code the table lacks.
QString Mascara(int codigo) {
    return codigo >= 0 && codigo < Tab_Mascaras.size() ? Tab_Mascaras[codigo] : QString();
}
QString Simbolo(int codigo) {
    return codigo >= 0 && codigo < Tab_Simbolos.size() ? Tab_Simbolos[codigo] : QString();
}

// The reduced mask, width and decimals come from mascara alone; mascaraI is stored as it is.
void PoeMascara(SlotLinha& s, const QString& mascara, const QString& mascaraI) {
    s.mascara = mascara;
    s.mascaraI = mascaraI;
    Decompoe_Mascara(mascara, s.reduzida, s.largura, s.decimais);
}

// Not applicable in one slot, as the load rules and Desabilita_Linha leave it.
void NaoSeAplica(SlotLinha& s, bool limpaTransporte = true, bool limpaFormula = true) {
    // The mask parts are set by hand instead of through PoeMascara, which would give the mask "0"
    // a width of 1; here the width must be 0. The flags let a load rule keep the transport or
    // formula text.
    s.captacao = CapNaoSeAplica;
    s.valor = 0;
    s.mascara = s.mascaraI = QStringLiteral("0");
    s.reduzida.clear();
    s.largura = s.decimais = 0;
    if (limpaFormula)
        s.formula.clear();
    if (limpaTransporte)
        s.transporte.clear();
}

bool Em(int item, std::initializer_list<int> itens) {
    for (int i : itens)
        if (i == item)
            return true;
    return false;
}
bool Entre(int item, int de, int ate) { return item >= de && item <= ate; }

// The rules that adapt a line to the open declaration as it is read.
void RegrasDeCarga(const QString& f, LinhaFicha& l) {
    // Works on the line before it enters Tab_Linhas, so the lists are later filled from the
    // adapted capture types. Items are the printed item numbers, not rows.
    const RegDeclaracao& d = Declaracao_Atual;
    const int item = l.Nu_item;
    const bool rtt2 = d.In_Optante_RTT == "2";
    // Sheets 09 and 17 of the general company and the cooperative have the same lines;
    // sheet 64's lines of the general company are its own.
    const bool geral = Qualificacao_Geral(d.In_Qualificacao_PJ);
    const bool qual1 = d.In_Qualificacao_PJ == "1";
    // Slots are given from 1. The formula is always cleared, while the transport text is kept when
    // the flag is false.
    auto na = [&l](std::initializer_list<int> quais, bool limpaTransporte) {
        for (int s : quais)
            NaoSeAplica(l.slot[s - 1], limpaTransporte, true);
    };
    const QString branco = QStringLiteral(" ");
    if (f == QLatin1String("08")) {
        if (rtt2 && Em(item, {12, 13}))
            na({1}, false);
    } else if (f == QLatin1String("09A") || f == QLatin1String("09AR") || f == QLatin1String("09B") ||
               f == QLatin1String("09C")) {
        if (rtt2 && Em(item, {2, 3}))
            na({1, 2}, false);
        if (rtt2 && geral && Em(item, {27, 28, 53, 54}))
            na({1, 2}, false);
    } else if (f == QLatin1String("12B")) {
        if (d.In_Forma_Apuracao == "2" && Em(item, {14, 15}))
            na({1}, false);
    } else if (f == QLatin1String("14A")) {
        if (rtt2 && Entre(item, 16, 19))
            na({1}, false);
        // With In_Refis other than "0" only item 12 can go, and only if In_Lucro_Exterior is "0".
        // With In_Refis "0" items 12, 13 and 29 go whatever In_Lucro_Exterior says. Sheet 18A
        // follows the same pattern with items 10, 11 and 29.
        if (d.In_Refis != "0" ? (d.In_Lucro_Exterior == "0" && item == 12) : Em(item, {12, 13, 29}))
            na({1}, false);
    } else if (f == QLatin1String("14B")) {
        if (d.In_Lucro_Exterior == "0" && item == 12)
            na({1}, false);
        if (rtt2 && Entre(item, 16, 19))
            na({1}, false);
    } else if (f == QLatin1String("17") || f == QLatin1String("17R")) {
        if (rtt2 && Em(item, {2, 3}))
            na({1, 2}, true);
        if (rtt2 && geral && Em(item, {27, 28, 46, 47}))
            na({1, 2}, true);
        if (!geral && Em(item, {27, 28, 30, 46, 47, 51}))
            na({1}, true);
    } else if (f == QLatin1String("18A")) {
        if (d.In_Refis != "0" ? (d.In_Lucro_Exterior == "0" && item == 10) : Em(item, {10, 11, 29})) {
            l.simbolo = branco;
            na({1}, true);
        }
    } else if (f == QLatin1String("18B")) {
        if (d.In_Tipo_Entidade_Imunes_Isentas != "06" && d.In_Tipo_Entidade_Imunes_Isentas != "11" &&
            item == 3) {
            l.simbolo = branco;
            na({1}, false);
        }
        if (d.In_Forma_Apuracao == "2" && Em(item, {4, 5})) {
            l.simbolo = branco;
            na({1}, false);
        }
    } else if (f == QLatin1String("37C")) {
        const bool imune12 = d.In_Forma_Tributacao == "7" && d.In_Tipo_Entidade_Imunes_Isentas == "12";
        // One of the two ranges is always disabled: items 92 to 106 for this kind of entity, items
        // 107 to 113 for the others.
        if (imune12 ? Entre(item, 92, 106) : Entre(item, 107, 113))
            na({1, 2}, true);
    } else if (f == QLatin1String("38")) {
        // Unless both forms are "1", items 5 and 8 are typed in by the user instead of being
        // brought from elsewhere, so the transport text must go along with the old capture type.
        if (!(d.In_Forma_Tributacao == "1" && d.In_Forma_Apuracao == "1") && Em(item, {5, 8})) {
            l.simbolo = branco;
            l.slot[0].captacao = CapEntrada;
            l.slot[0].transporte.clear();
        }
    } else if (f == QLatin1String("62A")) {
        if (UmDe(d.In_Forma_Tributacao, QStringLiteral("2 3 5")) && Em(item, {9, 10})) {
            l.simbolo = branco;
            na({1}, false);
        }
    } else if (f == QLatin1String("64")) {
        if (!qual1 && (Entre(item, 1, 3) || Entre(item, 18, 32))) {
            l.simbolo = branco;
            na({1}, false);
        }
    }
}

} // namespace

// Either pointer may be null to skip that half. Inserting a row already present or removing an
// absent one changes nothing.
void Move_Linha_Lista(int linha, QList<int>* inserirEm, QList<int>* retirarDe) {
    // A list is kept in ascending order: a row past its last (the rows of a sheet are
    // read in order) goes at the end.
    if (inserirEm && !inserirEm->isEmpty() && inserirEm->last() >= 0 && inserirEm->last() < linha) {
        inserirEm->append(linha);
        // Skips the general insertion below; the removal still runs.
        inserirEm = nullptr;
    }
    if (inserirEm && !NaLista(*inserirEm, linha)) {
        // An empty list (the single -1) takes the row in place of its end mark, so
        // the transports and the recalculation, which stop at the first -1, see it.
        if (*inserirEm == ListaVazia) {
            *inserirEm = {linha};
        } else {
            QList<int>& l = *inserirEm;
            // The added 199 only makes room. Putting row 4 into {2, 5, 9} gives {2, 5, 9, 199};
            // going backwards, 9 and then 5 move up one place, and the result is {2, 4, 5, 9}.
            l.append(199);
            for (int i = int(l.size()) - 1; i >= 1; --i)
                if (l[i - 1] >= linha) {
                    l[i] = l[i - 1];
                    l[i - 1] = linha;
                }
            // Reached by a list with no elements at all, not even the end mark: the loop does not
            // run and the row replaces the 199.
            if (l.last() == 199)
                l.last() = linha;
        }
    }
    if (retirarDe && NaLista(*retirarDe, linha)) {
        retirarDe->removeOne(linha);
        if (retirarDe->isEmpty())
            *retirarDe = ListaVazia;
    }
}

// Data columns start at 2, after the text and symbol columns. With two columns per period, columns
// 2, 3, 4 give slots 1, 2, 1; with three, columns 2, 3, 4, 5 give 1, 2, 3, 1. The result counts
// from 1, so users subtract 1 to index, and 0 means no slot.
int Slot_Da_Coluna(int coluna) {
    switch (Colunas_Periodo) {
    case 1:
        return 1;
    case 2:
        return coluna % 2 == 0 ? 1 : 2;
    case 3: {
        const int r = coluna % 3;
        return r == 2 ? 1 : (r == 0 ? 2 : 3);
    }
    default:
        return 0;
    }
}

int Indice_Captacao_Coluna(int linha, int coluna) {
    const int s = Slot_Da_Coluna(coluna);
    return s == 0 ? 0 : Tab_Linhas[linha].slot[s - 1].captacao;
}

namespace {
// Takes a row, not an item number. A column without a slot is in no list.
bool NaListaDaColuna(int lista, int linha, int coluna) {
    const int s = Slot_Da_Coluna(coluna);
    return s != 0 && NaLista(Listas_Linhas[s - 1][lista], linha);
}
} // namespace

bool Linha_Bloqueada_Coluna(int linha, int coluna) {
    return NaListaDaColuna(Lista_Bloqueada, linha, coluna);
}
bool Linha_Calculada_Coluna(int linha, int coluna) {
    return NaListaDaColuna(Lista_Calculada, linha, coluna);
}
bool Linha_Transportada_Coluna(int linha, int coluna) {
    return NaListaDaColuna(Lista_Transportada, linha, coluna);
}

void Libera_Linha_Situacao_Especial(int linha) {
    if (Declaracao_Atual.In_Situacao_Declaracao == "0")
        return;
    LinhaFicha& l = Tab_Linhas[linha];
    // In a special situation the editable calculated and transported slots become plain entry. The
    // line lists are not touched here, so this must run before the row is filed in them.
    for (SlotLinha& s : l.slot)
        if (s.captacao == CapCalculadaEditavel || s.captacao == CapTransportadaEditavel) {
            l.simbolo = QStringLiteral(" ");
            s.captacao = CapEntrada;
            s.formula.clear();
            s.transporte.clear();
        }
    if (linha < Dados_Ficha.Nu_Pri_Lin_Foco_col1)
        Dados_Ficha.Nu_Pri_Lin_Foco_col1 = qint16(linha);
}

void Carrega_Linhas_Ficha(int apresentacao, const QString& ficha) {
    for (auto& porSlot : Listas_Linhas)
        for (QList<int>& l : porSlot)
            l = ListaVazia;
    // The ordering gives rows in ascending sequence, which lets Move_Linha_Lista simply append.
    // Lines with presentation 0 belong to every presentation.
    db::Recordset rs = Banco_Dados.OpenRecordset(
        QStringLiteral("Select * from DIC_LINHAS Where Nu_Ficha = ? And (In_Tipo_Apresentacao = 0 "
                       "Or In_Tipo_Apresentacao = ?) Order By Nu_Linha_Corrida"),
        db::dbOpenSnapshot, {ficha, apresentacao});
    static const char* const captacao[] = {"In_Captacao_Col1", "In_Captacao_Col2", "In_Captacao_Col3"};
    static const char* const valor[] = {"In_Valor_Col1", "In_Valor_Col2", "In_Valor_Col3"};
    static const char* const mascaraV[] = {"Co_Mascara_VCol1", "Co_Mascara_VCol2", "Co_Mascara_VCol3"};
    static const char* const mascaraI[] = {"Co_Mascara_ICol1", "Co_Mascara_ICol2", "Co_Mascara_ICol3"};
    static const char* const total[] = {"Ds_Total_Col1", "Ds_Total_Col2", "Ds_Total_Col3"};
    static const char* const transp[] = {"Ds_Transp_Col1", "Ds_Transp_Col2", "Ds_Transp_Col3"};
    // Only the first ten lines of 61A and 61B go to the grid; their others are answered
    // with option buttons.
    const int limite = (ficha == QLatin1String("61A") || ficha == QLatin1String("61B")) ? 10 : -1;
    Tab_Linhas.clear();
    Ind_Linhas.clear();
    Matriz_Ficha.Limpa();
    // At least two columns are needed, because the line text goes in column 0 and the symbol in
    // column 1.
    const int colunas = std::max<int>(2, Dados_Ficha.Nu_Max_Colunas + 1);
    // The columns by name, looked up once for the sheet's lines (a missing one fails
    // at the first line, as a field read by name does).
    const auto coluna = [&rs](const QString& nome) {
        const int i = rs.IndiceCampo(nome);
        if (i < 0)
            rs.Fields(nome); // throws: no such field
        return i;
    };
    struct Colunas {
        int corrida, item, descricao, simbolo;
        int captacao[3], valor[3], mascaraV[3], mascaraI[3], total[3], transp[3];
    } k{};
    // A sheet without lines looks up no columns, so a missing field raises nothing in that case.
    if (!rs.Eof() && limite != 0) {
        k.corrida = coluna(QStringLiteral("Nu_Linha_Corrida"));
        k.item = coluna(QStringLiteral("Nu_item"));
        k.descricao = coluna(QStringLiteral("No_Descricao"));
        k.simbolo = coluna(QStringLiteral("Co_Simbolo"));
        for (int s = 0; s < 3; ++s) {
            k.captacao[s] = coluna(QLatin1String(captacao[s]));
            k.valor[s] = coluna(QLatin1String(valor[s]));
            k.mascaraV[s] = coluna(QLatin1String(mascaraV[s]));
            k.mascaraI[s] = coluna(QLatin1String(mascaraI[s]));
            k.total[s] = coluna(QLatin1String(total[s]));
            k.transp[s] = coluna(QLatin1String(transp[s]));
        }
    }
    // A limit of -1 is never equal to r, so it means no limit.
    for (int r = 0; !rs.Eof() && r != limite; ++r, rs.MoveNext()) {
        LinhaFicha l;
        l.Nu_Linha_Corrida = Inteiro(rs.Valor(k.corrida));
        l.Nu_item = Inteiro(rs.Valor(k.item));
        l.descricao = rs.Valor(k.descricao).toString();
        l.simbolo = Simbolo(Inteiro(rs.Valor(k.simbolo)));
        for (int s = 0; s < 3; ++s) {
            SlotLinha& sl = l.slot[s];
            sl.captacao = Inteiro(rs.Valor(k.captacao[s]));
            sl.valor = Inteiro(rs.Valor(k.valor[s]));
            PoeMascara(sl, Mascara(Inteiro(rs.Valor(k.mascaraV[s]))), Mascara(Inteiro(rs.Valor(k.mascaraI[s]))));
            sl.formula = rs.Valor(k.total[s]).toString();
            sl.transporte = rs.Valor(k.transp[s]).toString();
        }
        // Order matters: the rules change the line before it is stored, the matrix gets its row
        // before cells are written, and the special situation is applied before the symbol is
        // copied and the lists are filled.
        RegrasDeCarga(ficha, l);
        Tab_Linhas.append(l);
        Matriz_Ficha.Redimensiona(r + 1, colunas);
        Libera_Linha_Situacao_Especial(r);
        Matriz_Ficha(r, 0) = Texto_Linha(Tab_Linhas[r]);
        Matriz_Ficha(r, 1) = Tab_Linhas[r].simbolo;
        for (int s = 0; s < 3; ++s)
            for (int lista : ListasDoTipo(Tab_Linhas[r].slot[s].captacao))
                Move_Linha_Lista(r, &Listas_Linhas[s][lista], nullptr);
        if (l.Nu_item > 0) {
            // Gaps between item numbers are filled with -1: items 1 and 3 on rows 0 and 2 give
            // {-1, 0, -1, 2}. If an item number repeats, the later row wins.
            while (Ind_Linhas.size() <= l.Nu_item)
                Ind_Linhas.append(-1);
            Ind_Linhas[l.Nu_item] = r;
        }
    }
    rs.Close();
    if (ficha == QLatin1String("62B") || ficha == QLatin1String("63")) {
        const QString meses = Meses_Ficha(ficha);
        // Item m stands for month m here. Months marked "0" are disabled only now because
        // Desabilita_Linha needs the finished item index and lists.
        for (int m = 1; m <= 12; ++m)
            if (meses.mid(m - 1, 1) == QLatin1String("0") && m < Ind_Linhas.size() && Ind_Linhas[m] >= 0)
                Desabilita_Linha(m, 2, 1);
        Meses_Ficha_Corrente = meses;
    }
}

void Habilita_Tipo(int novoTipo, int linha, int coluna, const QString& formula,
                   const QString& transporte, int slot, int codigoMascara, int tipoValor) {
    // linha is an item number; one that the sheet lacks is ignored.
    if (linha <= 0 || linha >= Ind_Linhas.size() || Ind_Linhas[linha] < 0)
        return;
    const int r = Ind_Linhas[linha];
    // Any slot other than 1 means the second; the third cannot be reached from here.
    const int s = slot == 1 ? 0 : 1;
    LinhaFicha& l = Tab_Linhas[r];
    SlotLinha& sl = l.slot[s];
    const int antigo = sl.captacao;
    switch (novoTipo) {
    case 2:
        l.simbolo = Simbolo(1);
        break;
    case 4:
        l.simbolo = Simbolo(2);
        break;
    case 3:
        l.simbolo = Simbolo(3);
        break;
    default:
        l.simbolo = Simbolo(0);
    }
    sl.valor = tipoValor;
    PoeMascara(sl, Mascara(codigoMascara), Mascara(codigoMascara));
    sl.formula = formula;
    sl.transporte = transporte;
    Matriz_Ficha(r, 1) = l.simbolo;
    // Only an empty cell receives "0", so a value already present survives the change of type.
    if (coluna < Matriz_Ficha.Colunas() && Matriz_Ficha(r, coluna).isEmpty())
        Matriz_Ficha(r, coluna) = QStringLiteral("0");
    // With an unchanged type, the mask, formula and transport have been renewed above, and the row
    // is already in the right lists.
    if (antigo == novoTipo)
        return;
    if (novoTipo == CapTitulo || novoTipo == CapTransportada) {
        TelaAtual().Caixa(QStringLiteral("Habilita Tipo ") + QString::number(novoTipo).rightJustified(2),
                          vbOKOnly, Titulo_Aplicativo);
    } else if (antigo != CapTitulo && antigo != CapTransportada) {
        const QList<int> de = ListasDoTipo(antigo), para = ListasDoTipo(novoTipo);
        // Moves the row only where the two types differ. From CapCalculadaEditavel to CapCalculada
        // it leaves the editable list, joins the locked and calculated ones, and stays in the
        // formula list.
        for (int lista = 0; lista < 6; ++lista) {
            const bool emDe = de.contains(lista), emPara = para.contains(lista);
            if (emDe && !emPara)
                Move_Linha_Lista(r, nullptr, &Listas_Linhas[s][lista]);
            else if (emPara && !emDe)
                Move_Linha_Lista(r, &Listas_Linhas[s][lista], nullptr);
        }
    }
    sl.captacao = novoTipo;
}

void Desabilita_Linha(int linha, int coluna, int slot) {
    if (linha <= 0 || linha >= Ind_Linhas.size() || Ind_Linhas[linha] < 0)
        return;
    const int r = Ind_Linhas[linha];
    const int s = slot == 1 ? 0 : 1;
    LinhaFicha& l = Tab_Linhas[r];
    // Read before NaoSeAplica overwrites it, since the lists to leave depend on the old type.
    const int antigo = l.slot[s].captacao;
    if (antigo == CapNaoSeAplica)
        return;
    l.simbolo = QStringLiteral(" ");
    NaoSeAplica(l.slot[s]);
    // The cell becomes empty, not "0", unlike a cell enabled by Habilita_Tipo.
    if (coluna < Matriz_Ficha.Colunas())
        Matriz_Ficha(r, coluna).clear();
    Matriz_Ficha(r, 1) = l.simbolo;
    if (antigo == CapTitulo || antigo == CapTransportada)
        return;
    const QList<int> de = ListasDoTipo(antigo), para = ListasDoTipo(CapNaoSeAplica);
    // An entry line, for example, leaves Lista_Entrada and joins Lista_Bloqueada, which makes
    // Linha_Bloqueada_Coluna true for its columns.
    for (int lista = 0; lista < 6; ++lista) {
        const bool emDe = de.contains(lista), emPara = para.contains(lista);
        if (emDe && !emPara)
            Move_Linha_Lista(r, nullptr, &Listas_Linhas[s][lista]);
        else if (emPara && !emDe)
            Move_Linha_Lista(r, &Listas_Linhas[s][lista], nullptr);
    }
}

// ---------------------------------------------------------------------------
// Periods and columns

int Obtem_Trimestre_Mes(int mes) { return (mes - 1) / 3 + 1; }

int Obtem_Trimestre_Coluna(int coluna) {
    // n is first the position of the period among those shown, counted from 1, and then the n-th
    // '1' gives the real quarter. With two columns per period and "0101", column 4 has n = 2 and
    // gives quarter 4. Too few marks give 0.
    int n = 0;
    switch (Colunas_Periodo) {
    case 1:
        n = coluna - 1;
        break;
    case 2:
        n = coluna / 2;
        break;
    case 3:
        n = (coluna + 1) / 3;
        break;
    default:
        return 0;
    }
    int vistos = 0;
    for (int i = 0; i < Trimestres_Ficha_Corrente.size(); ++i)
        if (Trimestres_Ficha_Corrente[i] == QLatin1Char('1') && ++vistos == n)
            return i + 1;
    return 0;
}

int Obtem_Mes_Coluna(int coluna, const QString& ficha) {
    int mes = 0;
    if (ficha == QLatin1String("11") || ficha == QLatin1String("16")) {
        // These sheets may skip months, so the month comes from the list; an index outside it
        // leaves 0.
        const int i = coluna - 2;
        if (Meses_Ficha(ficha).contains(QLatin1Char('1')) && i >= 0 && i < Meses_Coluna_Estimativa.size())
            mes = Meses_Coluna_Estimativa[i];
    } else {
        // Counts on from the month in the third and fourth characters of the initial date: with
        // "03" there, column 2 is month 3 and column 4 is month 5.
        mes = coluna - 2 + Declaracao_Atual.Da_Periodo_Inicial.mid(2, 2).toInt();
    }
    // The result is always a valid month, so a column with no month found gives 1 and cannot be
    // told from January.
    return std::clamp(mes, 1, 12);
}

int Obtem_Coluna_Periodo(int coluna, const QString& tipoPeriodo) {
    // A monthly sheet has at most two slots, and every width other than 2 gives 1, whereas
    // Slot_Da_Coluna can give 3 or 0.
    if (tipoPeriodo == QLatin1String("M"))
        return Colunas_Periodo == 2 && coluna % 2 == 1 ? 2 : 1;
    if (tipoPeriodo == QLatin1String("T") || tipoPeriodo == QLatin1String("A"))
        return Slot_Da_Coluna(coluna);
    return 0;
}

int Obtem_Decendio_Coluna(int coluna) {
    // Columns 2 to 37 are twelve months of three parts each: columns 2, 3, 4 give 1, 2, 3 and
    // column 5 starts again at 1. Others give 0.
    if (coluna < 2 || coluna > 37)
        return 0;
    return (coluna - 2) % 3 + 1;
}
