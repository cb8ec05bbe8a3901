// Sheet set-up, the sheet's records in its value table, the save with the dependent
// sheets, and the recalculation of a whole declaration.

#include "sheets/engine/motor.h"

#include "data/banco_dados.h"
#include "data/caches.h"
#include "sheets/montagem.h"
#include "shell/fichas_declaracao.h"
#include "shell/inicio.h"
#include "shell/mensagens.h"
#include "shell/mensagens_banco.h"
#include "shell/protecao.h"
#include "shell/registros.h"
#include "shell/tela.h"

#include <QHash>

#include <optional>
#include <utility>
#include <vector>

using motor::FalhaCalculo;
using motor::Valor;

bool Recalculando_Declaracao = false;
std::array<QString, 13> Forma_Calc_Mes;
QString Opcao_29A_PJ_Enquadrada = QStringLiteral("0"), Opcao_61A_Linha_11 = QStringLiteral("0"),
        Opcao_61A_Linha_12 = QStringLiteral("0"), Opcao_61A_Linha_13 = QStringLiteral("0"),
        Opcao_61A_Linha_14 = QStringLiteral("0"), Opcao_61B_Linha_11 = QStringLiteral("0"),
        Opcao_61B_Linha_12 = QStringLiteral("0"), Opcao_61B_Linha_13 = QStringLiteral("0"),
        Opcao_64_Imune_Isenta = QStringLiteral("0");
std::array<quint8, 100> Fichas_Pendentes{};
OperacoesFichasEspeciais Operacoes_Fichas_Especiais;

namespace {

// The sheet whose last load of records failed: it must not be saved over its table.
QString FichaComCargaFalha;
// The sheet the user typed into since it was set up and last saved: a save of it that
// fails loses what was typed; of any other, it only leaves the table as it was.
QString FichaDigitada;

// The sheet that the engine's state (line table, value matrix, periods) describes:
// the code and the declaration of the last set-up, empty while one is under way.
struct FichaMontada {
    QString ficha;
    qint32 declaracao = 0;
} Montada;

// A save asked for while a message box was up, to be done once it has closed.
QString GravacaoPendente;
std::function<void()> GravacaoPendenteJunto;

bool Comeca(const QString& ficha, const char* prefixo) { return ficha.startsWith(QLatin1String(prefixo)); }
bool E(const QString& ficha, const char* codigo) { return ficha == QLatin1String(codigo); }

int NumeroDaFicha(const QString& ficha) {
    bool ok = false;
    const int n = ficha.left(2).trimmed().toInt(&ok);
    return ok ? n : -1;
}

bool EhTexto(const db::InfoCampo& c) { return c.tipo == db::dbText || c.tipo == db::dbMemo; }

// The columns of a table in physical order, as the open connection describes them.
QList<db::InfoCampo> CamposDaTabela(const QString& tabela) { return Banco_Dados.Campos(tabela); }

int IndiceCampo(const QList<db::InfoCampo>& campos, const QString& nome) {
    for (int i = 0; i < campos.size(); ++i)
        if (campos[i].nome.compare(nome, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString CampoLinha(int linha) {
    return QStringLiteral("Linha_") + QString::number(linha).rightJustified(2, QLatin1Char('0'));
}

// The field of each line number in a table's fields: the first field named as
// CampoLinha names the line, in any case. Worked out once per table's description.
QHash<int, int> LeCamposLinha(const QString&, const QList<db::InfoCampo>& campos) {
    QHash<int, int> porLinha;
    for (int i = 0; i < campos.size(); ++i) {
        const QString& nome = campos[i].nome;
        if (!nome.startsWith(QLatin1String("Linha_"), Qt::CaseInsensitive))
            continue;
        bool ok = false;
        const int linha = nome.mid(6).toInt(&ok);
        if (ok && !porLinha.contains(linha) && CampoLinha(linha).compare(nome, Qt::CaseInsensitive) == 0)
            porLinha.insert(linha, i);
    }
    return porLinha;
}

// The field of each line of the set-up table (Tab_Linhas) in the table's fields: -1 for
// a heading and for a line whose field the table lacks.
QList<int> CamposDasLinhas(const QString& tabela) {
    const std::shared_ptr<const QHash<int, int>> porLinha = Banco_Dados.DaForma(tabela, LeCamposLinha);
    QList<int> indice(Tab_Linhas.size(), -1);
    for (int r = 0; r < Tab_Linhas.size(); ++r)
        if (Tab_Linhas[r].Nu_item != 0)
            indice[r] = porLinha->value(Tab_Linhas[r].Nu_item, -1);
    return indice;
}

// A record being written: the table's columns and the values given so far.
struct RegistroNovo {
    const QList<db::InfoCampo>* campos;
    QVariantList valores;
    QList<bool> definido;

    explicit RegistroNovo(const QList<db::InfoCampo>& c)
        : campos(&c), valores(c.size()), definido(c.size(), false) {}
    int Indice(const QString& nome) const {
        const int i = IndiceCampo(*campos, nome);
        if (i < 0)
            throw db::Erro(db::ErroItemNaoEncontrado,
                           QStringLiteral("Item não encontrado nesta coleção: %1.").arg(nome));
        return i;
    }
    void Define(int i, const QVariant& v) {
        valores[i] = v;
        definido[i] = true;
    }
    void Define(const QString& nome, const QVariant& v) { Define(Indice(nome), v); }
};

bool MascaraEspecial(const QString& m) {
    return m.startsWith(QLatin1String("@@/@@/")) || m.startsWith(QLatin1String("@@.@@@")) ||
           m.contains(QLatin1Char('%'));
}
bool MascaraComBranco(const QString& m) {
    return m.startsWith(QLatin1String("@@/@@/")) || m.startsWith(QLatin1String("@@@.@@")) ||
           m.startsWith(QLatin1String("@@.@@@"));
}

// The quarter of a column, or 4 for an annually assessed declaration.
int TrimestreOu4(int coluna) {
    return Declaracao_Atual.In_Forma_Apuracao == "1" ? 4 : Obtem_Trimestre_Coluna(coluna);
}

} // namespace

// ---------------------------------------------------------------------------
// Set-up table and dependencies

bool Montagem_Ficha(const QString& ficha, QString& tipoPeriodo, int& colunas) {
    const std::optional<sheets::Montagem> m = sheets::MontagemDaFicha(ficha);
    if (!m || m->periodo == sheets::Periodo::Lista)
        return false;
    colunas = m->colunas;
    switch (m->periodo) {
    case sheets::Periodo::Mensal:
        tipoPeriodo = QStringLiteral("M");
        break;
    case sheets::Periodo::Trimestral:
        tipoPeriodo = QStringLiteral("T");
        break;
    case sheets::Periodo::Anual:
        tipoPeriodo = QStringLiteral("A");
        break;
    default: {
        const QString& a = Declaracao_Atual.In_Forma_Apuracao;
        tipoPeriodo = a == "1" ? QStringLiteral("A") : a == "2" ? QStringLiteral("T") : QString();
    }
    }
    return true;
}

QList<AtualizacaoPrevia> Fichas_A_Atualizar(const QString& ficha) {
    const RegDeclaracao& d = Declaracao_Atual;
    const QString s = ficha.mid(2).trimmed();
    const QString v = d.In_Qualificacao_PJ == "2"   ? QStringLiteral("B")
                      : d.In_Qualificacao_PJ == "3" ? QStringLiteral("C")
                      : d.In_AtivRural != "0"       ? QStringLiteral("AR")
                                                    : QStringLiteral("A");
    auto cadeia = [](const QString& x, bool oitoSeListada, bool noveSeListada, bool dez) {
        QList<AtualizacaoPrevia> l{{QStringLiteral("04") + x, false},
                                   {QStringLiteral("05") + x, false},
                                   {QStringLiteral("06") + x, false},
                                   {QStringLiteral("08"), oitoSeListada},
                                   {QStringLiteral("09") + x, noveSeListada}};
        if (dez)
            l.append({QStringLiteral("10"), true});
        return l;
    };
    if (Comeca(ficha, "06") && QStringList{"06A", "06AR", "06B", "06C"}.contains(ficha))
        return {{QStringLiteral("04") + s, false}, {QStringLiteral("05") + s, false}};
    if (E(ficha, "08"))
        return {{QStringLiteral("04") + v, false}, {QStringLiteral("05") + v, false},
                {QStringLiteral("06") + v, false}};
    if (E(ficha, "09A") || E(ficha, "09AR"))
        return {{QStringLiteral("04") + s, false}, {QStringLiteral("05") + s, false},
                {QStringLiteral("06") + s, false}, {QStringLiteral("08"), true}};
    if (E(ficha, "09B") || E(ficha, "09C"))
        return {{QStringLiteral("04") + s, false}, {QStringLiteral("05") + s, false},
                {QStringLiteral("06") + s, false}};
    if (E(ficha, "10"))
        return cadeia(v, true, true, false);
    if (E(ficha, "12A"))
        return cadeia(d.In_AtivRural != "0" ? QStringLiteral("AR") : QStringLiteral("A"), true, false, true);
    if (E(ficha, "12B")) {
        const QString t = d.In_Qualificacao_PJ == "2" ? QStringLiteral("B")
                          : d.In_Qualificacao_PJ == "3" ? QStringLiteral("C") : QString();
        return cadeia(t, true, false, true);
    }
    if (E(ficha, "17") || E(ficha, "17R") || E(ficha, "38")) {
        QList<AtualizacaoPrevia> l = cadeia(v, true, false, true);
        l.append({v.startsWith(QLatin1Char('A')) ? QStringLiteral("12A") : QStringLiteral("12B"), false});
        return l;
    }
    if (E(ficha, "18A")) {
        QList<AtualizacaoPrevia> l;
        if (UmDe(d.In_Forma_Tributacao, QStringLiteral("2 5 8 9")))
            l.append({QStringLiteral("14A"), true});
        if (UmDe(d.In_Forma_Tributacao, QStringLiteral("3 4 5 9")))
            l.append({QStringLiteral("15"), true});
        return l;
    }
    // The coded transports of 14B read sheet 13.
    if (E(ficha, "14B"))
        return {{QStringLiteral("13"), true}};
    return {};
}

QList<int> Fichas_Dependentes(int numero) {
    switch (numero) {
    case 4:
        return {4, 5, 6, 8, 9, 10, 12, 17, 38};
    case 5:
        return {5, 6, 8, 9, 10, 12, 17, 38};
    case 6:
        return {6, 8, 9, 10, 12, 17, 38};
    case 8:
        return {8, 9, 10, 12, 17, 38};
    case 9:
        return {9, 10, 12, 17, 38};
    case 10:
        return {10, 12, 17};
    case 12:
        return {12, 17};
    case 13: // read by the coded transports of 14B
        return {13, 14};
    case 14:
        return {14, 15, 18};
    case 15:
        return {15, 18};
    case 17:
        return {17, 38};
    case 18:
        return {18};
    case 38:
        return {38};
    default:
        return {};
    }
}

bool Ficha_Na_Declaracao(const QString& ficha) {
    for (const LinhaFichaDeclaracao& linha : Fichas_Declaracao) {
        if (linha[FD_Codigo].isEmpty())
            return false;
        if (linha[FD_Codigo] == ficha)
            return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Set-up

void Monta_Colunas_Grid(const QString& tipoPeriodo, const QString& ficha) {
    const bool janela = ficha.isEmpty();
    const QString f = janela ? Ficha_Corrente : ficha;
    const RegDeclaracao& d = Declaracao_Atual;
    Trimestres_Ficha_Corrente = QStringLiteral("0000");
    Meses_Ficha_Corrente = Meses_Ficha(f);
    if (janela) {
        Cabecalho_Coluna = QStringList{QString(), QString()};
        Titulo_Area_Coluna = QStringList{QString(), QString()};
    }
    auto cabecalho = [&](const QString& texto, const QString& area = QString()) {
        if (janela) {
            Cabecalho_Coluna.append(texto);
            Titulo_Area_Coluna.append(area);
        }
    };
    int ultima = 1;
    if (tipoPeriodo == QLatin1String("M")) {
        QList<int> meses;
        if (E(f, "11") || E(f, "16")) {
            Meses_Coluna_Estimativa.clear();
            for (int m = 1; m <= 12; ++m)
                if (Meses_Ficha_Corrente.mid(m - 1, 1) == QLatin1String("1"))
                    Meses_Coluna_Estimativa.append(m);
            meses = Meses_Coluna_Estimativa;
        } else {
            const int inicio = d.Da_Periodo_Inicial.mid(2, 2).toInt();
            const int fim = d.Da_Periodo_Final.mid(2, 2).toInt();
            for (int m = inicio; m <= fim; ++m)
                meses.append(m);
        }
        for (int m : meses)
            for (int s = 0; s < Colunas_Periodo; ++s) {
                ++ultima;
                cabecalho(m >= 0 && m < int(Meses.size()) ? Meses[m].trimmed() : QString());
            }
    } else if (tipoPeriodo == QLatin1String("T")) {
        Trimestres_Ficha_Corrente = Trimestres_Ficha(f);
        Primeiro_Trimestre_Ficha = int(Trimestres_Ficha_Corrente.indexOf(QLatin1Char('1'))) + 1;
        for (int q = 1; q <= 4; ++q) {
            if (Trimestres_Ficha_Corrente.mid(q - 1, 1) != QLatin1String("1"))
                continue;
            if (Colunas_Periodo == 1) {
                ++ultima;
                cabecalho(Titulo_Periodo_Estimativa(q));
                continue;
            }
            const int qt = d.In_Periodos_Estimativa.mid(q - 1, 1) == QLatin1String("1")
                               ? q : Primeiro_Trimestre_Ficha;
            const QString area = Titulo_Periodo_Estimativa(qt);
            const QString cab[3] = {Dados_Ficha.Ds_Cabec_Col1, Dados_Ficha.Ds_Cabec_Col2,
                                    Dados_Ficha.Ds_Cabec_Col3};
            for (int s = 0; s < Colunas_Periodo; ++s) {
                ++ultima;
                cabecalho(cab[s], area);
            }
        }
    } else if (tipoPeriodo == QLatin1String("A")) {
        // Annual values are kept under the fourth quarter.
        Trimestres_Ficha_Corrente = QStringLiteral("0001");
        const int numero = NumeroDaFicha(f);
        if (Colunas_Periodo == 1) {
            if (E(f, "17"))
                cabecalho(Dados_Ficha.Ds_Cabec_Col1);
            else if (E(f, "62B") || numero == 63)
                cabecalho(d.In_Situacao_Declaracao != "0" ? AnoExercicioAtual : AnoCalendarioAtual);
            else
                cabecalho(QStringLiteral(" "));
        } else if (Colunas_Periodo == 2) {
            if (numero == 36 || numero == 37) {
                const QString area = Dados_Ficha.Ds_Cabec_Col1.left(22);
                cabecalho(Dados_Ficha.Ds_Cabec_Col1.mid(22), area);
                cabecalho(Dados_Ficha.Ds_Cabec_Col2.mid(22), area);
            } else if (E(f, "17R") || E(f, "61B")) {
                cabecalho(Dados_Ficha.Ds_Cabec_Col1);
                cabecalho(Dados_Ficha.Ds_Cabec_Col2);
            } else {
                cabecalho(QString());
                cabecalho(QString());
            }
        } else {
            const bool ipi = E(f, "21") || E(f, "22");
            cabecalho(ipi ? Dados_Ficha.Ds_Cabec_Col1 : QString());
            cabecalho(ipi ? Dados_Ficha.Ds_Cabec_Col2 : QString());
            cabecalho(ipi ? Dados_Ficha.Ds_Cabec_Col3 : QString());
        }
        ultima = 1 + Colunas_Periodo;
    }
    Dados_Ficha.Nu_Max_Colunas = qint16(ultima);
}

bool Aplica_Regra_Coluna(const QString& ficha, int coluna, bool semCalculo) {
    Regra_Coluna_Atual = 99;
    if (Comeca(ficha, "04A"))
        Regras_Linhas_04A(ficha, TrimestreOu4(coluna), coluna, semCalculo);
    else if (E(ficha, "11") || E(ficha, "16"))
        Regras_Linhas_Estimativa(ficha, Obtem_Mes_Coluna(coluna, ficha), coluna, semCalculo);
    else if (E(ficha, "12A"))
        Regras_Linhas_12A(ficha, TrimestreOu4(coluna), coluna, semCalculo);
    else if (E(ficha, "17") || E(ficha, "17R"))
        Regras_Linhas_17(ficha, Obtem_Trimestre_Coluna(coluna), coluna, semCalculo);
    else if (E(ficha, "18A"))
        Regras_Linhas_18A(ficha, Obtem_Trimestre_Coluna(coluna), coluna, semCalculo);
    else if (E(ficha, "18B"))
        Regras_Linhas_18B(ficha, Obtem_Trimestre_Coluna(coluna), coluna, semCalculo);
    else if (E(ficha, "62A"))
        Regras_Linhas_Regime_Trimestre(ficha, Obtem_Mes_Coluna(coluna, ficha), coluna, semCalculo);
    else
        return false;
    return true;
}

QList<LinhaFicha> Linhas_Da_Coluna(const QString& ficha, int coluna) {
    // The rule shapes the engine's own table: it is put back as it was, whatever the
    // rule did on the way.
    struct Guarda {
        QList<LinhaFicha> linhas = Tab_Linhas;
        std::array<std::array<QList<int>, 6>, 3> listas = Listas_Linhas;
        MatrizValores matriz = Matriz_Ficha;
        int regra = Regra_Coluna_Atual;
        ~Guarda() {
            Tab_Linhas = linhas;
            Listas_Linhas = listas;
            Matriz_Ficha = matriz;
            Regra_Coluna_Atual = regra;
        }
    } guarda;
    return Aplica_Regra_Coluna(ficha, coluna, true) ? Tab_Linhas : QList<LinhaFicha>();
}

namespace {

// The set-up of sheet f (the sheet asked for, else the current one), its lines out of
// range gathered by the caller.
bool Configura_Ficha_Agrupada(int apresentacao, const QString& tipoPeriodo, int colunas,
                              const QString& ficha, const QString& f) {
    const bool fundo = !ficha.isEmpty();
    Tipo_Periodo = tipoPeriodo;
    Colunas_Periodo = colunas;
    if (!Carrega_Dados_Ficha(f)) {
        // The descriptor of another sheet would send the save to that sheet's table.
        Mostra_Falha(QStringLiteral("A ficha %1 não está no dicionário.").arg(f));
        return false;
    }
    Monta_Colunas_Grid(tipoPeriodo, ficha);
    try {
        Carrega_Linhas_Ficha(apresentacao, f);
    } catch (const db::TransacaoDesfeita&) {
        // The set-up opens no transaction: the one lost is its caller's, which tells the
        // loss and what went with it.
        FichaComCargaFalha = f;
        throw;
    } catch (const db::Erro& e) {
        // A sheet shown as a command that did its work ends (a declaration opened again):
        // the box says the work is done.
        Mostra_Falha(Diz_O_Feito(Texto_Erro_Banco(e) + QStringLiteral(" - ") + QString::number(e.Number())));
        FichaComCargaFalha = f;
        return false;
    }
    Montada = FichaMontada{f, Declaracao_Atual.In_Declaracao};
    // A sheet whose records could not be read is not calculated from what it holds:
    // its save is refused until it is set up again.
    if (!Carrega_Registros_Ficha(f))
        return false;
    const int perdidas = Leituras_Perdidas;
    if (Declaracao_Atual.In_Situacao_Declaracao == "0" || Comeca(f, "06"))
        Calcula_Transportes(f);
    // A read lost stops the calculation: the columns after it would lose theirs too.
    for (int c = 2; c <= Dados_Ficha.Nu_Max_Colunas && Leituras_Perdidas == perdidas; ++c) {
        if (Comeca(f, "04A") && c % 2 != 0)
            continue;
        if (E(f, "18A")) {
            Regra_Coluna_Atual = 99;
            Regras_Linhas_18A(f, Obtem_Trimestre_Coluna(c), c);
            Calcula_Transportes(f);
        } else {
            Aplica_Regra_Coluna(f, c, false);
        }
        if (Leituras_Perdidas != perdidas)
            break;
        // A line out of range keeps its value; the user is told which.
        const QString fora = Calcula_Coluna(f, c);
        if (fora != QLatin1String("-1"))
            Relata_Fora_Do_Intervalo(f, fora.toInt(), false);
    }
    // A transport or formula that could not read what it takes leaves the sheet unread.
    if (Leituras_Perdidas != perdidas) {
        FichaComCargaFalha = f;
        return false;
    }
    if (fundo && !Grava_Ficha(f))
        return false;
    if (Dados_Ficha.Nu_Max_Colunas >= 2)
        Aplica_Regra_Coluna(f, 2, true);
    return true;
}

} // namespace

bool Configura_Ficha(int apresentacao, const QString& tipoPeriodo, int colunas,
                     const QString& ficha) {
    const QString f = ficha.isEmpty() ? Ficha_Corrente : ficha;
    // A save that waited for a box is done before the state it would save is replaced.
    Conclui_Gravacao_Pendente();
    if (FichaDigitada == f)
        FichaDigitada.clear();
    Montada = FichaMontada();
    const Memoria_Leituras leituras;
    const Uma_Leitura_Perdida_Mostrada uma;
    Agrupa_Fora_Do_Intervalo estouros;
    bool ok = false;
    try {
        ok = Configura_Ficha_Agrupada(apresentacao, tipoPeriodo, colunas, ficha, f);
    } catch (...) {
        // A failure let through to the caller leaves the sheet half set up: no later
        // save writes it.
        FichaComCargaFalha = f;
        throw;
    }
    estouros.Encerra();
    return ok;
}

void Monta_Ficha(bool semAtualizar) {
    Tela& tela = TelaAtual();
    tela.Ampulheta(true);
    if (!semAtualizar)
        for (const AtualizacaoPrevia& a : Fichas_A_Atualizar(Ficha_Corrente)) {
            const int n = NumeroDaFicha(a.ficha);
            if (n < 0 || !Fichas_Pendentes[n] || (a.seListada && !Ficha_Na_Declaracao(a.ficha)))
                continue;
            // One that cannot be brought up to date stops the rest, which may be
            // computed from it: they stay pending, and the failure is told once.
            if (!Calcula_Ficha(a.ficha, 1) || !Grava_Ficha(a.ficha))
                break;
            Fichas_Pendentes[n] = 0;
        }
    QString tipo;
    int colunas = 0;
    if (Montagem_Ficha(Ficha_Corrente, tipo, colunas))
        Configura_Ficha(1, tipo, colunas);
    tela.Ampulheta(false);
}

bool Calcula_Ficha(const QString& ficha, int apresentacao) {
    QString tipo;
    int colunas = 0;
    if (!Montagem_Ficha(ficha, tipo, colunas))
        return true;
    return Configura_Ficha(apresentacao, tipo, colunas, ficha);
}

// ---------------------------------------------------------------------------
// Records

QString Monta_SQL_Ficha(const QString& ficha, QVariantList& parametros) {
    QString sql = QStringLiteral("Select * from ") + Dados_Ficha.No_Tabela + QStringLiteral(" Where");
    parametros.clear();
    QString ordem;
    for (const db::InfoCampo& c : CamposDaTabela(Dados_Ficha.No_Tabela)) {
        const QString n = c.nome.toLower();
        const QString e = parametros.isEmpty() ? QString() : QStringLiteral(" And");
        if (n == QLatin1String("in_declaracao")) {
            sql += QStringLiteral(" In_Declaracao = ?");
            parametros << Declaracao_Atual.In_Declaracao;
        } else if (n == QLatin1String("in_ficha")) {
            sql += e + QStringLiteral(" In_Ficha = ?");
            parametros << ficha;
        } else if (n == QLatin1String("in_seq_estabelecimento")) {
            sql += e + QStringLiteral(" In_Seq_Estabelecimento = ?");
            parametros << Estabelecimento_Atual.In_Seq_Estabelecimento;
        } else if (n == QLatin1String("in_seq_empresa")) {
            sql += e + QStringLiteral(" In_Seq_Empresa = ?");
            parametros << Seq_Empresa_Atual;
        } else {
            break;
        }
    }
    if (sql.endsWith(QLatin1String("Where")))
        sql.chop(5);
    return sql;
}

namespace {

// The selection in the order of the value columns: period, then column of the period.
QString OrdemDosRegistros() {
    QStringList chaves;
    for (const db::InfoCampo& c : CamposDaTabela(Dados_Ficha.No_Tabela)) {
        if (c.nome.startsWith(QLatin1String("Linha_"), Qt::CaseInsensitive))
            break;
        const QString n = c.nome.toLower();
        if (n == QLatin1String("in_mes") || n == QLatin1String("in_trimestre") ||
            n == QLatin1String("in_decendio") || n == QLatin1String("in_coluna"))
            chaves << c.nome;
    }
    return chaves.isEmpty() ? QString() : QStringLiteral(" Order By ") + chaves.join(QStringLiteral(", "));
}

// A stored number as the mask shows it. A number beyond the range of amounts still
// shows, as its own digits; a number kept as text must read as one, or the set-up
// fails.
QString NumeroDoCampo(const QVariant& v, const QString& mascara) {
    if (v.typeId() == QMetaType::QString)
        return motor::Formata_Valor(Valor::DeCampo(v), mascara);
    return motor::Formata_Valor(v.isNull() ? 0.0 : v.toDouble(), mascara);
}

// The text of a stored value as it is, without a mask.
QString TextoDoCampo(const QVariant& v, bool texto) {
    return texto ? v.toString() : NumeroDoCampo(v, QString());
}

} // namespace

bool Carrega_Registros_Ficha(const QString& ficha) {
    if (FichaComCargaFalha == ficha)
        FichaComCargaFalha.clear();
    QVariantList parametros;
    const QString sql = Monta_SQL_Ficha(ficha, parametros) + OrdemDosRegistros();
    try {
        db::Recordset rs = Banco_Dados.OpenRecordset(sql, db::dbOpenSnapshot, parametros);
        if (rs.Eof()) {
            TelaAtual().Caixa(QStringLiteral("Erro na rotina de criação de registros da ficha ") + ficha,
                              vbOKOnly, Titulo_Aplicativo);
            Inicializa_Grid();
            rs.Close();
            Carrega_Cache_Transporte(ficha);
            return true;
        }
        if (Comeca(ficha, "11") || Comeca(ficha, "16"))
            for (int m = 1; m <= 12; ++m)
                Forma_Calc_Mes[m] = QStringLiteral("0");
        const QList<db::InfoCampo>& campos = CamposDaTabela(Dados_Ficha.No_Tabela);
        const QList<int> indice = CamposDasLinhas(Dados_Ficha.No_Tabela);
        QList<bool> texto(Tab_Linhas.size(), false);
        for (int r = 0; r < Tab_Linhas.size(); ++r)
            texto[r] = indice[r] >= 0 && EhTexto(campos[indice[r]]);
        for (int c = 2; !rs.Eof() && c <= Dados_Ficha.Nu_Max_Colunas; ++c, rs.MoveNext()) {
            auto campo = [&rs](const char* nome) { return rs.Valor(QLatin1String(nome)).toString(); };
            if ((E(ficha, "11") || E(ficha, "16"))) {
                const int mes = rs.Valor(QStringLiteral("In_Mes")).toInt();
                if (mes >= 1 && mes <= 12)
                    Forma_Calc_Mes[mes] = campo("IN_FORMA_CALC");
            }
            if (E(ficha, "29A"))
                Opcao_29A_PJ_Enquadrada = campo("In_PJ_Enquadrada");
            else if (E(ficha, "61A")) {
                Opcao_61A_Linha_11 = campo("Linha_11");
                Opcao_61A_Linha_12 = campo("Linha_12");
                Opcao_61A_Linha_13 = campo("Linha_13");
                Opcao_61A_Linha_14 = campo("Linha_14");
            } else if (E(ficha, "61B")) {
                Opcao_61B_Linha_11 = campo("Linha_11");
                Opcao_61B_Linha_12 = campo("Linha_12");
                Opcao_61B_Linha_13 = campo("Linha_13");
            } else if (E(ficha, "64")) {
                Opcao_64_Imune_Isenta = campo("In_Entidade_Imune_Isenta");
            } else {
                Aplica_Regra_Coluna(ficha, c, true);
            }
            const int k = Slot_Da_Coluna(c);
            for (int r = 0; r < Tab_Linhas.size(); ++r) {
                const LinhaFicha& l = Tab_Linhas[r];
                if (l.Nu_item == 0 || (Linha_Bloqueada_Coluna(r, c) && !Linha_Calculada_Coluna(r, c))) {
                    Matriz_Ficha(r, c).clear();
                    continue;
                }
                if (indice[r] < 0)
                    throw db::Erro(db::ErroItemNaoEncontrado,
                                   QStringLiteral("Item não encontrado nesta coleção: %1.")
                                       .arg(CampoLinha(l.Nu_item)));
                const QVariant v = rs.Valor(indice[r]);
                const QString mascara = k > 0 ? l.slot[k - 1].mascara : QString();
                const QString cru = TextoDoCampo(v, texto[r]);
                QString celula;
                if (Colunas_Periodo != 3 && MascaraEspecial(mascara)) {
                    bool zero = false;
                    try {
                        zero = Valor::DeCampo(v) == Valor();
                    } catch (const FalhaCalculo&) {
                    }
                    celula = mascara.startsWith(QLatin1Char('@')) && zero ? QStringLiteral(" ") : cru;
                } else if (Colunas_Periodo == 1 && E(ficha, "38") && r > 17) {
                    celula = cru;
                } else {
                    celula = texto[r] ? motor::Formata_Texto(cru, mascara) : NumeroDoCampo(v, mascara);
                }
                Matriz_Ficha(r, c) = celula;
            }
        }
        rs.Close();
        Carrega_Cache_Transporte(ficha);
    } catch (const db::TransacaoDesfeita&) {
        // The load opens no transaction: the one lost is its caller's, which tells the
        // loss and what went with it.
        FichaComCargaFalha = ficha;
        throw;
    } catch (const db::Erro& e) {
        Mostra_Falha(Diz_O_Feito(Texto_Erro_Banco(e) + QStringLiteral(" - ") + QString::number(e.Number())));
        FichaComCargaFalha = ficha;
        return false;
    } catch (const FalhaCalculo& f) {
        TelaAtual().Caixa(f.descricao, vbOKOnly, Titulo_Aplicativo);
        FichaComCargaFalha = ficha;
        return false;
    }
    return true;
}

void Inicializa_Grid() {
    for (int r = 0; r < Tab_Linhas.size(); ++r)
        for (int c = 2; c <= Dados_Ficha.Nu_Max_Colunas && c < Matriz_Ficha.Colunas(); ++c) {
            const int k = Slot_Da_Coluna(c);
            const QString mascara = k > 0 ? Tab_Linhas[r].slot[k - 1].mascara : QString();
            Matriz_Ficha(r, c) = MascaraComBranco(mascara) ? QStringLiteral(" ") : QStringLiteral("0");
        }
    for (int c = 2; c <= Dados_Ficha.Nu_Max_Colunas && c < Matriz_Ficha.Colunas(); ++c) {
        const int k = Slot_Da_Coluna(c);
        if (k == 0)
            continue;
        for (int r : Listas_Linhas[k - 1][Lista_Bloqueada])
            if (r >= 0 && Tab_Linhas[r].slot[k - 1].captacao != CapCalculada)
                Matriz_Ficha(r, c).clear();
    }
}

// ---------------------------------------------------------------------------
// Storage

namespace {

void Preenche_Chaves_Registro(RegistroNovo& reg, int coluna, const QString& ficha) {
    for (int i = 0; i < reg.campos->size(); ++i) {
        const QString n = (*reg.campos)[i].nome.toLower();
        if (n.startsWith(QLatin1String("linha_")))
            break;
        if (n == QLatin1String("in_declaracao"))
            reg.Define(i, Declaracao_Atual.In_Declaracao);
        else if (n == QLatin1String("in_seq_estabelecimento"))
            reg.Define(i, Estabelecimento_Atual.In_Seq_Estabelecimento);
        else if (n == QLatin1String("in_seq_empresa"))
            reg.Define(i, Seq_Empresa_Atual);
        else if (n == QLatin1String("in_ficha"))
            reg.Define(i, ficha);
        else if (n == QLatin1String("in_mes"))
            reg.Define(i, Obtem_Mes_Coluna(coluna, ficha));
        else if (n == QLatin1String("in_trimestre")) {
            if (Tipo_Periodo == QLatin1String("A"))
                reg.Define(i, 4);
            else if (Tipo_Periodo != QLatin1String("M"))
                reg.Define(i, Obtem_Trimestre_Coluna(coluna));
        } else if (n == QLatin1String("in_decendio"))
            reg.Define(i, Obtem_Decendio_Coluna(coluna));
        else if (n == QLatin1String("in_coluna"))
            reg.Define(i, Obtem_Coluna_Periodo(coluna, Tipo_Periodo));
        else if (n == QLatin1String("in_forma_calc"))
            reg.Define(i, Forma_Calc_Mes[Obtem_Mes_Coluna(coluna, ficha)]);
        else if (n == QLatin1String("in_pj_enquadrada"))
            reg.Define(i, Opcao_29A_PJ_Enquadrada);
        else if (n == QLatin1String("in_escrituracao"))
            reg.Define(i, Opcao_61B_Linha_11);
    }
}

// The value of the line in its field i (-1 when the table lacks the line's field).
void Grava_Valor(RegistroNovo& reg, int i, int linha, const QString& valor) {
    if (i < 0)
        i = reg.Indice(CampoLinha(linha)); // the table lacks the field: throws
    const bool texto = EhTexto((*reg.campos)[i]);
    const QString t = valor.trimmed();
    if (!texto && (t.isEmpty() || t.startsWith(QLatin1Char('.')) || t.startsWith(QLatin1String("-.")))) {
        reg.Define(i, 0.0);
        return;
    }
    if (texto) {
        reg.Define(i, t);
        return;
    }
    try {
        reg.Define(i, Valor::DeTexto(t).ParaDouble());
    } catch (const FalhaCalculo&) {
        throw db::Erro(db::ErroTipoIncompativel,
                       QStringLiteral("O valor \"%1\" da linha %2 não é um número.").arg(t).arg(linha));
    }
}

void Grava_Linha(RegistroNovo& reg, int linha, const QString& valor) {
    Grava_Valor(reg, IndiceCampo(*reg.campos, CampoLinha(linha)), linha, valor);
}

// The insert texts of a table, by the set of its fields given, kept with the table's
// description.
struct TextosInsere {
    mutable QHash<QString, QString> porCampos;
};
TextosInsere NovosTextosInsere(const QString&, const QList<db::InfoCampo>&) { return {}; }

// The insert of the given fields of a table, written once per table's description and
// set of fields: the same text each time (the same characters in the same place) lets
// the database layer find its prepared statement without reading the text again.
QString TextoInsere(const QString& tabela, const RegistroNovo& reg) {
    const std::shared_ptr<const TextosInsere> textos = Banco_Dados.DaForma(tabela, NovosTextosInsere);
    QString chave;
    chave.reserve(reg.definido.size());
    for (const bool d : reg.definido)
        chave += d ? QLatin1Char('1') : QLatin1Char('0');
    auto it = textos->porCampos.constFind(chave);
    if (it == textos->porCampos.constEnd()) {
        QStringList nomes, marcas;
        for (int i = 0; i < reg.campos->size(); ++i)
            if (reg.definido[i]) {
                nomes << (*reg.campos)[i].nome;
                marcas << QStringLiteral("?");
            }
        it = textos->porCampos.insert(chave, QStringLiteral("Insert Into %1 (%2) Values (%3)")
                                                 .arg(tabela, nomes.join(QLatin1Char(',')), marcas.join(QLatin1Char(','))));
    }
    return *it;
}

void Insere(const QString& tabela, const RegistroNovo& reg) {
    QVariantList valores;
    valores.reserve(reg.valores.size());
    for (int i = 0; i < reg.campos->size(); ++i)
        if (reg.definido[i])
            valores << reg.valores[i];
    Banco_Dados.Execute(TextoInsere(tabela, reg), valores);
}

} // namespace

namespace {

// Whether the engine's state describes the sheet of the open declaration; otherwise
// says why the sheet is not saved.
bool DescreveAFicha(const QString& ficha) {
    if (Montada.ficha == ficha && Montada.declaracao == Declaracao_Atual.In_Declaracao &&
        Dados_Ficha.Nu_Ficha == ficha)
        return true;
    const QString outra = !Montada.ficha.isEmpty() && Montada.ficha != ficha ? Montada.ficha
                          : Dados_Ficha.Nu_Ficha != ficha                    ? Dados_Ficha.Nu_Ficha
                                                                             : QString();
    Mostra_Falha(outra.isEmpty()
                     ? QStringLiteral("A ficha %1 não foi gravada: os valores em memória não são os desta "
                                      "ficha.").arg(ficha)
                     : QStringLiteral("A ficha %1 não foi gravada: os valores em memória são os da ficha %2.")
                           .arg(ficha, outra));
    return false;
}

// Whether the sheet's load read what it shows; otherwise says that the sheet is not
// saved, and the way out: the sheet opened again reads its stored values again. A load
// that failed at its first read leaves the engine describing no sheet at all, so this
// is asked before whether the engine describes the sheet.
bool FichaLida(const QString& ficha) {
    if (FichaComCargaFalha != ficha)
        return true;
    // Nothing typed since the failed load told its read: nothing is left to store.
    if (FichaDigitada != ficha)
        return false;
    QString texto;
    try {
        texto = Compoe_Mensagem(QStringLiteral("001470"), ficha);
    } catch (const db::Erro&) {
        texto = QStringLiteral("A ficha %1 não foi gravada: os seus valores não puderam ser lidos do banco de "
                               "dados.").arg(ficha);
    }
    Mostra_Falha(texto);
    return false;
}

} // namespace

void Conclui_Gravacao_Pendente() {
    if (GravacaoPendente.isEmpty() || Exibindo_Mensagem)
        return;
    Grava_Ficha(std::exchange(GravacaoPendente, QString()), std::exchange(GravacaoPendenteJunto, {}));
}

namespace {

// The rows a save of the sheet writes into its table, in the order of its grid columns.
// Throws db::Erro or FalhaCalculo.
std::vector<RegistroNovo> Registros_Da_Ficha(const QString& ficha, const QList<db::InfoCampo>& campos,
                                             const QList<int>& indice) {
    std::vector<RegistroNovo> registros;
    for (int c = 2; c <= Dados_Ficha.Nu_Max_Colunas; ++c) {
        RegistroNovo& reg = registros.emplace_back(campos);
        Preenche_Chaves_Registro(reg, c, ficha);
        if (E(ficha, "29A")) {
            reg.Define(QStringLiteral("In_PJ_Enquadrada"), Opcao_29A_PJ_Enquadrada);
        } else if (E(ficha, "64")) {
            reg.Define(QStringLiteral("In_Entidade_Imune_Isenta"), Opcao_64_Imune_Isenta);
        } else if (Aplica_Regra_Coluna(ficha, c, false) && (E(ficha, "11") || E(ficha, "16"))) {
            reg.Define(QStringLiteral("IN_FORMA_CALC"), Forma_Calc_Mes[Obtem_Mes_Coluna(c, ficha)]);
        }
        const int k = Slot_Da_Coluna(c);
        for (int r = 0; r < Tab_Linhas.size(); ++r) {
            const LinhaFicha& l = Tab_Linhas[r];
            if (l.Nu_item == 0)
                continue;
            if (Linha_Bloqueada_Coluna(r, c) && !Linha_Transportada_Coluna(r, c) && !Linha_Calculada_Coluna(r, c))
                continue;
            const QString& celula = Matriz_Ficha(r, c);
            QString valor = k > 0 && MascaraEspecial(l.slot[k - 1].mascara)
                                ? motor::Formata_Texto(celula, l.slot[k - 1].reduzida)
                                : celula;
            if (E(ficha, "38") && r > 17 && valor.isEmpty())
                valor = QStringLiteral(" ");
            Grava_Valor(reg, indice[r], l.Nu_item, valor);
        }
        // The answers of 61A and 61B stand in their line fields whatever the grid holds.
        if (E(ficha, "61A")) {
            Grava_Linha(reg, 11, Opcao_61A_Linha_11);
            Grava_Linha(reg, 12, Opcao_61A_Linha_12);
            Grava_Linha(reg, 13, Opcao_61A_Linha_13);
            Grava_Linha(reg, 14, Opcao_61A_Linha_14);
        } else if (E(ficha, "61B")) {
            Grava_Linha(reg, 11, Opcao_61B_Linha_11);
            Grava_Linha(reg, 12, Opcao_61B_Linha_12);
            Grava_Linha(reg, 13, Opcao_61B_Linha_13);
        }
    }
    return registros;
}

// Whether a field holding `guardado` holds what writing `escrito` into it keeps: text
// as text, a number as its value whatever type SQLite gave it back. Anything in doubt
// counts as different, so that the save is done.
bool MesmoValorGuardado(const QVariant& guardado, const QVariant& escrito, const db::InfoCampo& campo) {
    if (guardado.isNull() || escrito.isNull())
        return guardado.isNull() && escrito.isNull();
    if (EhTexto(campo))
        return escrito.typeId() == QMetaType::QString && guardado.toString() == escrito.toString();
    bool numeroGuardado = false, numeroEscrito = false;
    const double g = guardado.toDouble(&numeroGuardado);
    const double e = escrito.toDouble(&numeroEscrito);
    if (numeroGuardado && numeroEscrito)
        return g == e;
    return !numeroGuardado && !numeroEscrito && guardado.toString() == escrito.toString();
}

// The sheet's rows in its table, every field, in the order of the grid columns.
QList<QVariantList> Registros_Guardados(const QString& ficha, int campos) {
    QVariantList parametros;
    const QString sql = Monta_SQL_Ficha(ficha, parametros) + OrdemDosRegistros();
    db::Recordset rs = Banco_Dados.OpenRecordset(sql, db::dbOpenSnapshot, parametros);
    QList<QVariantList> guardados;
    for (; !rs.Eof(); rs.MoveNext()) {
        QVariantList& linha = guardados.emplace_back();
        for (int i = 0; i < campos; ++i)
            linha << rs.Valor(i);
    }
    rs.Close();
    return guardados;
}

// Whether the stored rows are the rows given, in their order, and no other: a save
// would then leave the table as it is.
bool Mesmos_Registros(const QList<QVariantList>& guardados, const std::vector<RegistroNovo>& registros) {
    if (size_t(guardados.size()) != registros.size())
        return false;
    for (size_t r = 0; r < registros.size(); ++r) {
        const RegistroNovo& reg = registros[r];
        for (int i = 0; i < reg.campos->size(); ++i) {
            const db::InfoCampo& c = (*reg.campos)[i];
            // A field the save leaves out takes its default; a numbered one, a new number.
            if ((!reg.definido[i] && c.autoNumero) ||
                !MesmoValorGuardado(guardados[qsizetype(r)][i], reg.definido[i] ? reg.valores[i] : c.padrao, c))
                return false;
        }
    }
    return true;
}

} // namespace

void Marca_Ficha_Digitada() {
    FichaDigitada = Ficha_Corrente;
}

bool Grava_Ficha(const QString& ficha, const std::function<void()>& junto) {
    if (Exibindo_Mensagem) {
        // The window lost the focus to a box: its save waits for the box to close.
        GravacaoPendente = ficha;
        GravacaoPendenteJunto = junto;
        Apos_Mensagem = Conclui_Gravacao_Pendente;
        return false;
    }
    if (GravacaoPendente == ficha) {
        // this save takes the waiting one's place
        GravacaoPendente.clear();
        GravacaoPendenteJunto = {};
    }
    if (!FichaLida(ficha) || !DescreveAFicha(ficha))
        return false;
    const QString tabela = Dados_Ficha.No_Tabela;
    const bool aninhada = Banco_Dados.NivelTransacao() > 0;
    try {
        // The sheet's rows are written only when they differ from the rows its table
        // holds now, whoever wrote them last, and its transport cache only when it
        // differs from the stored one. Everything the save reads to know that is read
        // before anything is written: a disk that cannot be read stops the save at its
        // first read, told once.
        QList<db::InfoCampo> campos;
        QList<QVariantList> guardados;
        std::vector<RegistroNovo> registros;
        bool guardada = false, cacheGuardado = false;
        try {
            campos = CamposDaTabela(tabela);
            guardados = Registros_Guardados(ficha, int(campos.size()));
            registros = Registros_Da_Ficha(ficha, campos, CamposDasLinhas(tabela));
            guardada = Mesmos_Registros(guardados, registros);
            cacheGuardado = guardada && Cache_Transporte_Guardado(ficha);
        } catch (const db::Erro& e) {
            // A read that fails before anything is to be written is told as what it is,
            // unless the user typed in the sheet: then what was typed is not stored.
            if (FichaDigitada == ficha || (aninhada && dynamic_cast<const db::TransacaoDesfeita*>(&e)))
                throw;
            Mostra_Falha(Texto_Erro_Banco(e) + QStringLiteral(" - ") + QString::number(e.Number()));
            return false;
        }
        if (cacheGuardado) {
            // Nothing of the sheet is written. What goes with the save still runs: its
            // inputs may have changed elsewhere (it writes only what differs).
            if (junto)
                junto();
        } else {
            db::Transacao transacao(Banco_Dados);
            if (!guardada) {
                QVariantList parametros;
                QString selecao = Monta_SQL_Ficha(ficha, parametros);
                selecao.replace(0, int(QStringLiteral("Select * from").size()), QStringLiteral("Delete from"));
                Banco_Dados.Execute(selecao, parametros);
                for (const RegistroNovo& reg : registros)
                    Insere(tabela, reg);
            }
            Salva_Cache_Transporte(ficha);
            if (junto)
                junto();
            transacao.Commit();
            Memoria_Leituras::Esquece();
            if (!guardada && !aninhada)
                Registra_Feito(QStringLiteral("A ficha %1 foi gravada").arg(ficha));
        }
    } catch (const db::Erro& e) {
        // The caller's transaction went with this save: the caller reports its loss.
        if (aninhada && dynamic_cast<const db::TransacaoDesfeita*>(&e))
            throw;
        Mostra_Falha(QStringLiteral("A ficha %1 não foi gravada; seus valores gravados ficam como "
                                    "estavam.\n%2 - %3")
                         .arg(ficha, Texto_Erro_Banco(e))
                         .arg(e.Number()));
        return false;
    } catch (const FalhaCalculo& f) {
        Mostra_Falha(QStringLiteral("A ficha %1 não foi gravada; seus valores gravados ficam como "
                                    "estavam.\n%2")
                         .arg(ficha, f.descricao));
        return false;
    }
    // What was typed is stored (or was already): nothing of it is lost from here.
    if (!aninhada && FichaDigitada == ficha)
        FichaDigitada.clear();
    for (int n : Fichas_Dependentes(NumeroDaFicha(ficha)))
        Fichas_Pendentes[n] = 1;
    return true;
}

bool Grava_Ficha_Ativa() {
    static const QStringList numeros = QStringLiteral(
        "04 05 06 08 09 10 11 12 13 14 15 16 17 18 21 22 27 29 35 36 37 38 39 40 46 47 48 49 60 61 "
        "62 63 64").split(QLatin1Char(' '));
    const QString n = Ficha_Corrente.left(2).trimmed();
    if (!numeros.contains(n))
        return true;
    if (n != QLatin1String("60") && !Exibindo_Mensagem &&
        (!FichaLida(Ficha_Corrente) || !DescreveAFicha(Ficha_Corrente)))
        return false;
    if (n == QLatin1String("35"))
        return Grava_Ficha(Ficha_Corrente, Operacoes_Fichas_Especiais.Atualiza_Lucro_Liquido);
    if (n == QLatin1String("60")) {
        if (Operacoes_Fichas_Especiais.Atualiza_Va_RBT)
            Operacoes_Fichas_Especiais.Atualiza_Va_RBT();
        return true;
    }
    return Grava_Ficha(Ficha_Corrente);
}

// ---------------------------------------------------------------------------
// Whole declaration

bool Recalcula_Declaracao(bool gravaNovamente) {
    static const QStringList numeros = QStringLiteral(
        "04 05 06 08 09 10 11 12 13 14 15 16 17 18 21 22 27 29 35 36 37 38 39 40 46 47 48 49 61 62 "
        "63 64").split(QLatin1Char(' '));
    // The flag goes back to 0 however the run ends, so that no later recalculation
    // keeps writing only the cache.
    struct Restaura {
        ~Restaura() { Recalculando_Declaracao = false; }
    } restaura;
    const bool aninhada = Banco_Dados.NivelTransacao() > 0;
    // When the run's transaction is lost (a disk or lock failure), every sheet saved so
    // far goes with it, and a sheet saved after it would be computed from stale ones:
    // the run stops, and says that nothing of it was kept.
    auto perdida = [](const db::Erro& e) {
        Mostra_Falha(QStringLiteral("O recálculo da declaração não foi concluído e nada do que ele "
                                    "gravou foi mantido; a declaração ficou como estava.\n%1 - %2")
                         .arg(Texto_Erro_Banco(e))
                         .arg(e.Number()));
        return false;
    };
    bool ok = true;
    auto processa = [&](const QString& ficha, const std::function<void()>& junto = {}) {
        bool feito = Calcula_Ficha(ficha, 1);
        if (feito) {
            if (gravaNovamente) {
                feito = Grava_Ficha(ficha, junto);
            } else {
                try {
                    db::Transacao t(Banco_Dados);
                    Salva_Cache_Transporte(ficha);
                    t.Commit();
                } catch (const db::TransacaoDesfeita&) {
                    throw;
                } catch (const db::Erro& e) {
                    Mostra_Falha(Texto_Erro_Banco(e));
                    feito = false;
                }
            }
        }
        ok = ok && feito;
    };
    // The list as it stands now: a sheet's save does not rebuild it.
    const QStringList fichas = Codigos_Fichas_Declaracao();
    const QVariantList declaracao{Declaracao_Atual.In_Declaracao};
    try {
        // One transaction for the run: each sheet's save is a savepoint of it, undone
        // alone when it fails, and the declaration is written to disk once.
        db::Transacao execucao(Banco_Dados);
        for (const QString& ficha : fichas) {
            if (ficha.isEmpty())
                break;
            const QString n = ficha.left(2).trimmed();
            if (!numeros.contains(n))
                continue;
            try {
                if (n == QLatin1String("21") || n == QLatin1String("22")) {
                    db::Recordset rs = Banco_Dados.OpenRecordset(
                        QStringLiteral("Select * from IPI_ESTABELECIMENTOS Where In_Declaracao = ?"),
                        db::dbOpenDynaset, declaracao);
                    for (; !rs.Eof(); rs.MoveNext()) {
                        Carrega_Estabelecimento_Atual(rs);
                        processa(ficha);
                    }
                    Limpa_Estabelecimento_Atual();
                    rs.Close();
                } else if (n == QLatin1String("35")) {
                    // Each company's sheet, and its result of the period in its row of
                    // sheet 34.
                    db::Recordset rs = Banco_Dados.OpenRecordset(
                        QStringLiteral("Select * from LE_LUCROS_EXTERIOR Where In_Declaracao = ?"),
                        db::dbOpenSnapshot, declaracao);
                    for (; !rs.Eof(); rs.MoveNext()) {
                        Seq_Empresa_Atual = rs.Valor(QStringLiteral("In_Seq_Empresa")).toInt();
                        processa(ficha, Operacoes_Fichas_Especiais.Atualiza_Lucro_Liquido);
                    }
                    rs.Close();
                } else {
                    processa(ficha);
                }
            } catch (const db::TransacaoDesfeita&) {
                throw;
            } catch (const db::Erro& e) {
                Mostra_Falha(QStringLiteral("Ficha %1: %2 - %3").arg(ficha, Texto_Erro_Banco(e)).arg(e.Number()));
                ok = false;
            }
            // A loss that a step below reported as its own still ends the run.
            if (execucao.Desfeita())
                throw db::TransacaoDesfeita(db::ErroTransacao,
                                            QStringLiteral("A transação do recálculo foi desfeita."));
        }
        execucao.Commit();
    } catch (const db::Erro& e) {
        // The caller's transaction went with the run's: the caller tells its loss, with
        // what else of its own went with it.
        if (aninhada && dynamic_cast<const db::TransacaoDesfeita*>(&e))
            throw;
        return perdida(e); // a failed commit keeps nothing either
    }
    return ok;
}
