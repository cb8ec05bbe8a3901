#include "delivery/fichas_zol.h"

#include "data/banco_dados.h"
#include "data/caches.h"
#include "delivery/cabecalho_zol.h"
#include "delivery/regras_arquivo.h"
#include "delivery/saida_zol.h"
#include "shell/fichas_declaracao.h"
#include "shell/mensagens.h"
#include "shell/registros.h"
#include "shell/tela.h"

#include <QHash>
#include <QSet>

#include <utility>
#include <vector>

namespace entrega {

std::function<void()> Cede_ZOL = [] { TelaAtual().Cede(); };

namespace {

// The layout dictionaries are shipped tables that the program only reads: they are
// read on the first write after the database is opened and kept while it stays open.
// The connection they came from is kept with them; when it has been closed (which
// every reopening of the file does first) or the program works on another file, they
// are read again.
struct DicionariosGuardados {
    db::Banco origem;
    QHash<QString, std::optional<DicionarioFicha>> fichas;
    bool Valem() const {
        return origem.Aberto() && Banco_Dados.Aberto() && origem.Arquivo() == Banco_Dados.Arquivo();
    }
};
DicionariosGuardados Dicionarios;
QHash<QString, QSet<QString>> CamposTabelas;
QSet<QString> FichasDaDeclaracao; // the sheet list of the declaration being written

// The list sheets, which have one value column.
const QSet<QString> FichasLista = [] {
    const QStringList codigos = QStringLiteral("02 03 19 20 23 24 25 26 28 30 31 32 33 34 35 41 42 43 44 45 "
                                               "50 51A 51B 52 53 54 55 56 57 58 59 60")
                                    .split(QLatin1Char(' '));
    return QSet<QString>(codigos.begin(), codigos.end());
}();

// The name is given in lower case: the table's names are kept so.
bool TemCampo(const QString& tabela, const QString& campoMinusculo) {
    auto it = CamposTabelas.find(tabela);
    if (it == CamposTabelas.end()) {
        QSet<QString> nomes;
        for (const db::InfoCampo& c : Banco_Dados.Campos(tabela))
            nomes.insert(c.nome.toLower());
        it = CamposTabelas.insert(tabela, nomes);
    }
    return it->contains(campoMinusculo);
}

// Where the period fields of a record set's rows are, found once per record set.
struct IndicesLinha {
    explicit IndicesLinha(db::Recordset& rs)
        : trimestre(rs.IndiceCampo(QStringLiteral("In_Trimestre"))),
          coluna(rs.IndiceCampo(QStringLiteral("In_Coluna"))), mes(rs.IndiceCampo(QStringLiteral("In_Mes"))),
          periodo(rs.IndiceCampo(QStringLiteral("In_Periodo"))) {}
    int trimestre, coluna, mes, periodo;
};

// A whole number zero-padded on the left to the width, put at the end of the text; a
// number wider than the width, or negative, as QString::number writes it, padded.
void Zeros(QString& destino, int v, int largura) {
    if (v >= 0 && (largura == 2 ? v < 100 : v < 10000)) {
        char16_t digitos[4];
        for (int i = largura - 1; i >= 0; --i, v /= 10)
            digitos[i] = char16_t(u'0' + v % 10);
        destino.append(reinterpret_cast<const QChar*>(digitos), largura);
        return;
    }
    destino += QString::number(v).rightJustified(largura, QLatin1Char('0'));
}

void DoisDigitos(QString& destino, db::Recordset& linha, int indice) {
    Zeros(destino, indice < 0 ? 0 : linha.Valor(indice).toInt(), 2);
}

int Numero(const QString& ficha) { return ficha.left(2).toInt(); }

bool Entre(int n, std::initializer_list<int> lista) {
    for (int k : lista)
        if (k == n)
            return true;
    return false;
}

// A child sheet is written when it is one of the declaration's.
bool NaDeclaracao(const QString& ficha) { return FichasDaDeclaracao.contains(ficha); }

int Tamanho(const QString& ficha) {
    const DicionarioFicha* d = Dicionario_ZOL(ficha);
    return d ? d->tamanhoRegistro : ObtemTamanhoRegistro(ficha);
}

// Rows of a sheet for one parent row or the declaration, with the sheet's own rows
// only where the table holds several sheets, ties in the order the rows were stored.
db::Recordset Seleciona(const QString& tabela, const QString& chave, const QVariant& valorChave,
                        const QString& ficha, const QString& ordem) {
    QString sql = QStringLiteral("Select * from ") + tabela + QStringLiteral(" Where ") + chave + QStringLiteral(" = ?");
    QVariantList p{valorChave};
    if (!ficha.isEmpty() && TemCampo(tabela, QStringLiteral("in_ficha"))) {
        sql += QStringLiteral(" And In_Ficha = ?");
        p << ficha;
    }
    sql += QStringLiteral(" Order By ") + (ordem.isEmpty() ? QString() : ordem + QStringLiteral(", ")) +
           QStringLiteral("rowid");
    return Banco_Dados.OpenRecordset(sql, db::dbOpenSnapshot, p);
}

// Each term of an order list with the table's alias before it.
QString Qualificada(const QString& ordem, const QString& alias) {
    QStringList termos = ordem.split(QLatin1Char(','));
    for (QString& t : termos)
        t = alias + QLatin1Char('.') + t.trimmed();
    return termos.join(QStringLiteral(", "));
}

// The rows of a child sheet for every parent row of the declaration, in one query
// instead of one per parent: in the order the parents are written (Seleciona's over
// the parent's table), then in the child sheet's own order, ties in the order the rows
// were stored. Each parent's rows come together and in the order its own query would
// give them.
db::Recordset SelecionaFilhos(const QString& tabelaPai, const QString& fichaPai, const QString& ordemPai,
                              const QString& tabela, const QString& chave, const QString& ficha,
                              const QString& ordem) {
    QString sql = QStringLiteral("Select f.* from ") + tabela + QStringLiteral(" f Join ") + tabelaPai +
                  QStringLiteral(" p On p.") + chave + QStringLiteral(" = f.") + chave +
                  QStringLiteral(" Where p.In_Declaracao = ?");
    QVariantList p{Declaracao_Atual.In_Declaracao};
    if (!fichaPai.isEmpty() && TemCampo(tabelaPai, QStringLiteral("in_ficha"))) {
        sql += QStringLiteral(" And p.In_Ficha = ?");
        p << fichaPai;
    }
    if (!ficha.isEmpty() && TemCampo(tabela, QStringLiteral("in_ficha"))) {
        sql += QStringLiteral(" And f.In_Ficha = ?");
        p << ficha;
    }
    sql += QStringLiteral(" Order By ") +
           (ordemPai.isEmpty() ? QString() : Qualificada(ordemPai, QStringLiteral("p")) + QStringLiteral(", ")) +
           QStringLiteral("p.rowid, ") +
           (ordem.isEmpty() ? QString() : Qualificada(ordem, QStringLiteral("f")) + QStringLiteral(", ")) +
           QStringLiteral("f.rowid");
    return Banco_Dados.OpenRecordset(sql, db::dbOpenSnapshot, p);
}

void Mostra_Campo_Largo(const QString& ficha, const QString& campo, int largura) {
    Mensagem(QStringLiteral("001190"), vbCritical, TituloGravar, ficha, campo, largura);
}

} // namespace

void Limpa_Dicionarios_ZOL() {
    if (!Dicionarios.Valem()) {
        Dicionarios = {};
        const QHash<QString, DicionarioFicha> todos = Carrega_Dicionarios();
        for (auto it = todos.cbegin(); it != todos.cend(); ++it)
            Dicionarios.fichas.insert(it.key(), *it);
        Dicionarios.origem = Banco_Dados;
    }
    CamposTabelas.clear();
    const QStringList codigos = Codigos_Fichas_Declaracao();
    FichasDaDeclaracao = QSet<QString>(codigos.begin(), codigos.end());
}

const DicionarioFicha* Dicionario_ZOL(const QString& ficha) {
    auto it = Dicionarios.fichas.find(ficha);
    if (it == Dicionarios.fichas.end())
        it = Dicionarios.fichas.insert(ficha, Carrega_Dicionario_Ficha(ficha));
    return it->has_value() ? &**it : nullptr;
}

namespace {

// What the records of a sheet need to know of the sheet itself, worked out once for
// all its rows rather than for every row and field.
struct FormaFicha {
    explicit FormaFicha(const QString& ficha)
        : numero(Numero(ficha)), codigo(ficha.toUpper()), lista(FichasLista.contains(codigo)),
          f19(codigo == QLatin1String("19")),
          f23ou25(codigo == QLatin1String("23") || codigo == QLatin1String("25")),
          f24ou26(codigo == QLatin1String("24") || codigo == QLatin1String("26")),
          f27(codigo == QLatin1String("27")), f29B(codigo == QLatin1String("29B")),
          f51A(codigo == QLatin1String("51A")), f51B(codigo == QLatin1String("51B")) {}
    int numero;     // the sheet's number, its first two digits
    QString codigo; // upper-cased
    bool lista;     // a list sheet: one value column
    bool f19, f23ou25, f24ou26, f27, f29B, f51A, f51B;
};

// Puts the row's key at the end of the text (nothing for a sheet without a key form).
// A key goes to every line: its parts go straight into the record.
void Chave(QString& d, const QString& ficha, const FormaFicha& forma, db::Recordset& linha, const IndicesLinha& ix,
           const QString& estabelecimento, int sequencia) {
    const int n = forma.numero;
    const QStringView nn = QStringView(ficha).left(2);
    const QStringView tres = QStringView(ficha).left(3);
    // The row's period fields, read only by the key forms that take them.
    const auto tt = [&] { DoisDigitos(d, linha, ix.trimestre); };
    const auto cc = [&] { DoisDigitos(d, linha, ix.coluna); };
    const auto mm = [&] { DoisDigitos(d, linha, ix.mes); };
    const auto pp = [&] { DoisDigitos(d, linha, ix.periodo); };
    const auto ssss = [&] { Zeros(d, sequencia, 4); };
    const bool anual = Declaracao_Atual.In_Forma_Apuracao.texto() == QLatin1String("1");
    const QLatin1Char r('R');
    if (Entre(n, {1, 2, 3})) {
        d += r, d += nn, d += QLatin1String(" 0000");
    } else if (ficha == QLatin1String("18A")) {
        d += r, d += ficha, tt(), cc();
    } else if (Entre(n, {8, 10, 13, 17, 27})) {
        d += r, d += nn, d += QLatin1Char(' ');
        anual ? void(d += QLatin1String("00")) : tt();
        cc();
    } else if (Entre(n, {4, 5, 6, 9, 12, 18})) {
        d += r, d += tres;
        anual ? void(d += QLatin1String("00")) : tt();
        cc();
    } else if (n == 14) {
        d += r, d += tres, tt(), cc();
    } else if (n == 15) {
        d += QLatin1String("R15 "), tt(), cc();
    } else if (Entre(n, {11, 16})) {
        d += r, d += nn, d += QLatin1Char(' '), mm(), cc();
    } else if (ficha == QLatin1String("62A")) {
        d += r, d += ficha, mm(), cc();
    } else if (ficha == QLatin1String("62B")) {
        d += r, d += ficha, d += QLatin1String("00"), cc();
    } else if (Entre(n, {19, 23, 24, 25, 26, 28, 30, 31, 32, 33, 34, 41, 42, 43, 44, 45, 50, 52, 53, 54, 55,
                         56, 57, 58, 59, 60})) {
        d += r, d += nn, d += QLatin1Char(' '), ssss();
    } else if (n == 51) {
        d += r, d += ficha, ssss();
    } else if (n == 20) {
        d += QLatin1String("R20 "), mm(), pp();
    } else if (Entre(n, {21, 22, 40, 46, 47, 48, 49, 63, 64})) {
        d += r, d += nn, d += QLatin1String(" 00"), cc();
    } else if (Entre(n, {36, 37, 61})) {
        d += r, d += tres, d += QLatin1String("00"), cc();
    } else if (Entre(n, {35, 38, 39})) {
        d += r, d += nn, d += QLatin1String(" 0001");
    } else if (n == 29) {
        d += r, d += tres, d += QLatin1String("0001");
    } else {
        return;
    }
    d += Declaracao_Atual.Nu_CNPJ.texto();
    d += Declaracao_Atual.In_Situacao_Declaracao.texto();
    d += Declaracao_Atual.In_Retificadora.texto();
    d += estabelecimento;
}

std::optional<QString> Registro(const QString& ficha, const FormaFicha& forma, db::Recordset& linha,
                                const IndicesLinha& ix, const QString& estabelecimento, int sequencia) {
    const DicionarioFicha* dic = Dicionario_ZOL(ficha);
    if (!dic)
        return std::nullopt;
    const int colunaLinha = ix.coluna < 0 ? 0 : linha.Valor(ix.coluna).toInt();
    const int coluna = forma.lista ? 1 : colunaLinha;
    QString registro;
    registro.reserve(dic->tamanhoRegistro);
    Chave(registro, ficha, forma, linha, ix, estabelecimento, sequencia);
    int indice = dic->priCpoTabela;
    qsizetype i = 0;
    while (i < dic->campos.size() && dic->campos[i].ordem != dic->priCpoLayout)
        ++i;
    QVariant campo;
    int indiceCampo = -1;
    for (; i < dic->campos.size(); ++i) {
        const CampoLeiaute& c = dic->campos[i];
        const int formato = c.FormatoDa(coluna);
        if (forma.f29B && c.ordem == 9)
            registro += QLatin1Char('0');
        if (formato == 0)
            continue;
        if (indice <= dic->ultCpoTabela) {
            campo = linha.Valor(indice);
            indiceCampo = indice;
        }
        QString valor;
        int salto = 1;
        if (formato == 22 && forma.f19 && indice == 5) {
            // Substitute and substituted: one digit for the two answers.
            const bool a = Formata_Campo(22, 1, campo).texto == QLatin1String("1");
            const bool b = indice + 1 <= dic->ultCpoTabela &&
                           Formata_Campo(22, 1, linha.Valor(indice + 1)).texto == QLatin1String("1");
            valor = QString::number(a && b ? 3 : a ? 1 : b ? 2 : 0);
            salto = 2;
        } else if (formato == 22 && ((forma.f23ou25 && indice == 5) || (forma.f24ou26 && indice == 7))) {
            valor = campo.toString().trimmed() == QLatin1String("S") ? QStringLiteral("1") : QStringLiteral("0");
        } else if (const std::optional<CampoFormatado::Estado> posto =
                       Formata_Valor_Em(registro, formato, c.tamanho, campo)) {
            // An amount, put in the record as it is made.
            if (*posto == CampoFormatado::Largo) {
                Mostra_Campo_Largo(ficha, c.descricao, c.tamanho);
                return std::nullopt;
            }
        } else {
            CampoFormatado f = Formata_Campo(formato, c.tamanho, campo);
            if (f.estado == CampoFormatado::SemTratamento) {
                db::Campo daTabela = linha.Fields(std::max(indiceCampo, 0));
                TelaAtual().Caixa(QStringLiteral(" Campo: ") + daTabela.Name() + QStringLiteral("  Tipo: ") +
                                      QString::number(daTabela.Type()) + QStringLiteral("  sem tratamento."),
                                  vbCritical, TituloGravar);
            } else if (f.estado == CampoFormatado::Largo) {
                Mostra_Campo_Largo(ficha, c.descricao, c.tamanho);
                return std::nullopt;
            } else if (f.ehTexto && !TestaCaracterValido(f.texto, ModoGravacao)) {
                TelaAtual().Caixa(QStringLiteral("Registro referente a ficha < ") + ficha.left(2) +
                                      QStringLiteral(" > contem algum caracter inválido.") +
                                      QStringLiteral("\nCampo: ") + c.descricao,
                                  vbCritical, TituloGravar);
                return std::nullopt;
            }
            valor = std::move(f.texto);
        }
        if (forma.f27) {
            // Each value line of sheet 27 has a field per column; a row fills its own and
            // zeros in the other, whose dictionary row it passes over.
            const bool percentual = colunaLinha == 1 && Entre(c.ordem, {9, 11, 13, 15, 17});
            const bool liquido = colunaLinha == 2 && Entre(c.ordem, {8, 10, 12, 14, 16});
            if (percentual || liquido) {
                valor += QString(percentual ? 14 : 5, QLatin1Char('0'));
                ++i;
            }
        }
        registro += valor;
        if ((forma.f51A || forma.f51B) && indice == 7)
            salto = 5;
        else if (forma.f51B && indice == 12)
            salto = 3;
        indice += salto;
    }
    return registro;
}

// Writes the rows from the current one on, numbered from sequencia when numera is set;
// given a parent's key, only while the rows' column colunaChave holds it.
bool Grava_Linhas(const QString& ficha, db::Recordset& linhas, const IndicesLinha& ix,
                  const QString& estabelecimento, int sequencia, bool numera, int tamanho,
                  const QVariant* chavePai = nullptr, int colunaChave = -1) {
    const FormaFicha forma(ficha);
    for (; !linhas.Eof() && (!chavePai || linhas.Valor(colunaChave) == *chavePai); linhas.MoveNext()) {
        std::optional<QString> registro = Registro(ficha, forma, linhas, ix, estabelecimento, sequencia);
        if (!registro || !Grava_Registro_ZOL(*registro, tamanho))
            return false;
        if (numera)
            ++sequencia;
    }
    return true;
}

} // namespace

QString Monta_CHAVE_ZOL(const QString& ficha, db::Recordset& linha, const QString& estabelecimento,
                        int sequencia) {
    QString chave;
    Chave(chave, ficha, FormaFicha(ficha), linha, IndicesLinha(linha), estabelecimento, sequencia);
    return chave;
}

std::optional<QString> Monta_REG_ZOL(const QString& ficha, db::Recordset& linha, const QString& estabelecimento,
                                     int sequencia) {
    return Registro(ficha, FormaFicha(ficha), linha, IndicesLinha(linha), estabelecimento, sequencia);
}

bool Monta_FICHA_GERAL(const QString& ficha, db::Recordset& linhas, const QString& estabelecimento,
                       int sequencia, int tamanho) {
    return Grava_Linhas(ficha, linhas, IndicesLinha(linhas), estabelecimento, sequencia, true, tamanho);
}

namespace {

// A child sheet's rows read by SelecionaFilhos, taken a parent at a time.
struct Filhos {
    Filhos(QString ficha_, db::Recordset rs, const QString& chave)
        : ficha(std::move(ficha_)), linhas(std::move(rs)), ix(linhas), colunaChave(linhas.IndiceCampo(chave)),
          tamanho(Tamanho(ficha)) {}
    QString ficha;
    db::Recordset linhas;
    IndicesLinha ix;
    int colunaChave;
    int tamanho;

    // Writes the parent's rows, from the current one while their key is the parent's,
    // numbering them from the given sequence number when numera is set.
    bool Grava(const QVariant& chavePai, const QString& estabelecimento, int sequencia, bool numera) {
        return Grava_Linhas(ficha, linhas, ix, estabelecimento, sequencia, numera, tamanho, &chavePai, colunaChave);
    }
};

bool Monta_FICHA_IPI(const QString& ficha, const QString& tabela, const QString& ordem,
                     db::Recordset& estabelecimentos) {
    struct Filha {
        const char* ficha;
        const char* ordem;
        int sequencia;
    };
    static constexpr Filha filhas[] = {
        {"20", "In_Mes, In_Periodo", 0},
        {"21", "In_Trimestre, In_Coluna", 0},
        {"22", "In_Trimestre, In_Coluna", 0},
        {"23", "Va_Remet_Desti_Mercad_Insumos Desc", 1},
        {"24", "Va_Mercadoria_Insumo Desc", 1},
        {"25", "Va_Remet_Desti_Mercad_Insumos Desc", 1},
        {"26", "Va_Mercadoria_Insumo Desc", 1},
    };
    const QString chave = QStringLiteral("In_Seq_Estabelecimento");
    std::vector<std::pair<Filhos, int>> todas; // each child sheet of the declaration, with its first number
    for (const Filha& f : filhas) {
        const QString codigo = QLatin1String(f.ficha);
        if (NaDeclaracao(codigo))
            todas.emplace_back(Filhos(codigo,
                                      SelecionaFilhos(tabela, ficha, ordem, TabelasPorFicha[Numero(codigo)], chave,
                                                      codigo, QLatin1String(f.ordem)),
                                      chave),
                               f.sequencia);
    }
    const int tamanho = Tamanho(ficha);
    const FormaFicha formaPai(ficha);
    const IndicesLinha ixPai(estabelecimentos);
    for (int numero = 1; !estabelecimentos.Eof(); estabelecimentos.MoveNext(), ++numero) {
        Cede_ZOL();
        std::optional<QString> registro = Registro(ficha, formaPai, estabelecimentos, ixPai, QString(), numero);
        if (!registro || !Grava_Registro_ZOL(*registro, tamanho))
            return false;
        const QVariant seq = estabelecimentos.Valor(chave);
        const QString cnpj = estabelecimentos.Valor(QStringLiteral("Nu_CNPJ_Estabelecimento"))
                                 .toString()
                                 .trimmed()
                                 .leftJustified(14, QLatin1Char(' '));
        // Sheet 20's records all carry the number 0; the others are numbered from theirs.
        for (auto& [filhos, sequencia] : todas)
            if (!filhos.Grava(seq, cnpj, sequencia, filhos.ficha != QLatin1String("20")))
                return false;
    }
    return true;
}

bool Monta_FICHA_LE(const QString& ficha, const QString& tabela, const QString& ordem, db::Recordset& empresas,
                    int tamanho) {
    const QString chave = QStringLiteral("In_Seq_Empresa");
    Filhos resultados(QStringLiteral("35"),
                      SelecionaFilhos(tabela, ficha, ordem, TabelasPorFicha[35], chave, QString(), QString()), chave);
    const FormaFicha formaPai(ficha);
    const IndicesLinha ixPai(empresas);
    for (int numero = 1; !empresas.Eof(); empresas.MoveNext(), ++numero) {
        Cede_ZOL();
        std::optional<QString> registro = Registro(ficha, formaPai, empresas, ixPai, QString(), numero);
        if (!registro || !Grava_Registro_ZOL(*registro, tamanho))
            return false;
        if (!resultados.Grava(empresas.Valor(chave), QString(), 1, true))
            return false;
    }
    return true;
}

bool Monta_FICHA_TC(const QString& ficha, const QString& tabela, const QString& ordem, db::Recordset& operacoes,
                    int tamanho) {
    const QString filha = ficha == QLatin1String("30") ? QStringLiteral("31") : QStringLiteral("33");
    const QString chave = QStringLiteral("In_Seq_Ent_Sai");
    Filhos partes(filha,
                  SelecionaFilhos(tabela, ficha, ordem, TabelasPorFicha[31], chave, filha,
                                  QStringLiteral("In_Condicao_Pessoa, Co_Pais_N, No_Empresa COLLATE PTBR")),
                  chave);
    const FormaFicha formaPai(ficha);
    const IndicesLinha ixPai(operacoes);
    for (int numero = 1; !operacoes.Eof(); operacoes.MoveNext(), ++numero) {
        Cede_ZOL();
        std::optional<QString> registro = Registro(ficha, formaPai, operacoes, ixPai, QString(), numero);
        if (!registro || !Grava_Registro_ZOL(*registro, tamanho))
            return false;
        if (!partes.Grava(operacoes.Valor(chave), QString(), 1, true))
            return false;
    }
    return true;
}

// The order of a sheet's rows and its family, by sheet number.
enum class Construtor { Nenhum, R01, Geral, IPI, TC, LE };

struct Selecao {
    Construtor construtor = Construtor::Nenhum;
    QString ordem;
    int sequencia = 0;
};

Selecao SelecaoDa(const QString& ficha) {
    const int n = Numero(ficha);
    const QString porPeriodo = QStringLiteral("In_Trimestre, In_Coluna");
    if (n == 1)
        return {Construtor::R01, {}, 0};
    if (n == 2 || n == 3)
        return {Construtor::Geral, {}, 0};
    if (ficha == QLatin1String("62B") ||
        Entre(n, {4, 5, 6, 8, 9, 10, 12, 13, 14, 15, 17, 18, 27, 29, 36, 37, 38, 39, 40, 46, 47, 48, 49, 61, 63, 64}))
        return {Construtor::Geral, porPeriodo, 0};
    if (Entre(n, {11, 16, 62}))
        return {Construtor::Geral, QStringLiteral("In_Mes, In_Coluna"), 0};
    switch (n) {
    case 19:
        return {Construtor::IPI, QStringLiteral("Nu_CNPJ_Estabelecimento"), 0};
    case 28:
        return {Construtor::Geral, QStringLiteral("Co_Beneficio_Fiscal, Da_Inicio_Vigencia_Inv, Da_Fim_Vigencia_Inv"), 1};
    case 30:
    case 32:
        return {Construtor::TC, QStringLiteral("Co_Tipo_Operacao Asc, Va_Total Desc, Va_Juros Desc"), 0};
    case 34:
        return {Construtor::LE, QStringLiteral("No_Empresa COLLATE PTBR, In_Tipo_Empresa, No_Pais COLLATE PTBR"), 0};
    case 41:
    case 42:
    case 43:
    case 44:
    case 45:
        return {Construtor::Geral, QStringLiteral("No_Pais COLLATE PTBR"), 1};
    case 50:
        return {Construtor::Geral,
                QStringLiteral("Va_Percentual_Total Desc, No_Nome_Empresarial COLLATE PTBR, Nu_CPF_CNPJ"), 1};
    case 51:
        return {Construtor::Geral,
                ficha == QLatin1String("51A")
                    ? QStringLiteral("(Va_Trabalho + Va_Lucro + Va_Juros_Capital + Va_Rendimentos) Desc")
                    : QStringLiteral("(Va_Trabalho + Va_Rendimentos) Desc"),
                1};
    case 52:
        return {Construtor::Geral, QStringLiteral("Nu_CNPJ, Va_Total Desc"), 1};
    case 53:
        return {Construtor::Geral, QStringLiteral("Va_Percentual_Patrimonio_Liquido Desc"), 1};
    case 54:
        return {Construtor::Geral, QStringLiteral("In_Orgao_Publico, Nu_CNPJ, Co_Receita_IRRF"), 1};
    case 55:
        return {Construtor::Geral, QStringLiteral("Va_AnoCalendario Desc, No_Pais COLLATE PTBR Asc, Co_Tipo_Bem Asc"), 1};
    case 56:
        return {Construtor::Geral, QStringLiteral("Nu_CNPJ_Fundo"), 1};
    case 57:
        return {Construtor::Geral, QStringLiteral("Co_Tipo_Beneficiario, Nu_CNPJ_Beneficiario"), 1};
    case 58:
        return {Construtor::Geral, QStringLiteral("Nu_CNPJ_Prod_Vendedor, Co_NCM"), 1};
    case 59:
        return {Construtor::Geral, QStringLiteral("Nu_CNPJ_CE, Co_NCM"), 1};
    case 60:
        return {Construtor::Geral, QStringLiteral("Nu_CNPJ_ESTABELECIMENTO"), 1};
    default: // 07, the sheets written with their parents (20 to 26, 31, 33, 35), and any other
        return {};
    }
}

} // namespace

bool Grava_FICHA_ZOL(const QString& ficha, const QString& tabela) {
    const DicionarioFicha* dic = Dicionario_ZOL(ficha.trimmed());
    if (!dic)
        return false;
    const Selecao s = SelecaoDa(ficha.trimmed());
    if (s.construtor == Construtor::Nenhum)
        return true;
    if (s.construtor == Construtor::R01)
        return Grava_R01(dic->tamanhoRegistro);
    db::Recordset linhas = Seleciona(tabela, QStringLiteral("In_Declaracao"), Declaracao_Atual.In_Declaracao,
                                     ficha.trimmed(), s.ordem);
    switch (s.construtor) {
    case Construtor::IPI:
        return Monta_FICHA_IPI(ficha.trimmed(), tabela, s.ordem, linhas);
    case Construtor::TC:
        return Monta_FICHA_TC(ficha.trimmed(), tabela, s.ordem, linhas, dic->tamanhoRegistro);
    case Construtor::LE:
        return Monta_FICHA_LE(ficha.trimmed(), tabela, s.ordem, linhas, dic->tamanhoRegistro);
    default:
        return Monta_FICHA_GERAL(ficha.trimmed(), linhas, QString(), s.sequencia, dic->tamanhoRegistro);
    }
}

} // namespace entrega
