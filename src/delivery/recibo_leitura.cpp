/*
 * Loads the delivery folder into shared globals, checks it and starts the receipt print job.
 * LerRecibo clears the globals and calls Passos, which tests the folder's contents and names, has
 * the delivery file verified, and then reads the ".REC" or, failing that, the ".bin" receipt. The
 * delivery file must come first, because the receipt checks compare against NumeroControle and
 * Recibo_VOR, which it fills. A failed check shows its message and returns false, while an
 * unreadable file throws ErroArquivo, after which LerRecibo can start again. On success the
 * globals stay filled for the printing code.
 */
#include "delivery/recibo_leitura.h"

#include "data/banco_dados.h"
#include "delivery/cabecalho_zol.h"
#include "delivery/cadeia_zol.h"
#include "platform/texto/pagina_windows.h"
#include "platform/texto/recibo_transmissao.h"
#include "shell/impressao.h"
#include "shell/mensagens.h"
#include "shell/tela.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace entrega {

// The fields run without a gap from column 9 to 282, each starting where the one before ends:
// Valor_Resumo at 251 with 14 characters puts Numero_Notificacao at 265. Changing a width means
// moving the columns after it.
RegistroLido Recibo_VOR{
    {"Nu_CNPJ", 9, 14}, {"In_Situacao_Declaracao", 23, 1}, {"In_Evento", 24, 1}, {"Da_Evento", 25, 8},
    {"In_Desenquadramento", 33, 1}, {"Da_Desenquadramento", 34, 8}, {"In_Retificadora", 42, 1},
    {"Nu_RecDecRetificada", 43, 12}, {"Da_Periodo_Inicial", 55, 4}, {"Da_Periodo_Final", 59, 4},
    {"In_Forma_Tributacao", 63, 1}, {"In_Trimestres_Apuracao_IR_CSLL", 64, 4}, {"In_Forma_Apuracao", 68, 1},
    {"In_Qualificacao_PJ", 69, 1}, {"In_Tipo_Entidade_Imunes_Isentas", 70, 2}, {"In_AtivRural", 72, 1},
    {"In_IPI", 73, 1}, {"No_Nome_Empresarial", 74, 150}, {"In_Trimestres_Arbitramento", 224, 4},
    {"In_Fundos_Clubes", 228, 1}, {"In_Oper_Exterior", 229, 1}, {"In_Oper_Exterior_Pessoa", 230, 1},
    {"In_Lucro_Exterior", 231, 1}, {"In_Isencao_Reducao", 232, 1}, {"In_Doacoes_Eleitorais", 233, 1},
    {"In_Lucro_Exploracao", 234, 1}, {"In_FinorFinamFunres", 235, 1}, {"In_Refis", 236, 1}, {"In_Paes", 237, 1},
    {"In_Ativo_Exterior", 238, 1}, {"In_Participacao_Coligadas", 239, 1}, {"In_Comercio_Eletronico", 240, 1},
    {"In_Royalties_Recebidos", 241, 1}, {"In_Royalties_Pagos", 242, 1}, {"In_Rendimentos_Brasil_Exterior", 243, 1},
    {"In_Pagamentos_Brasil_Exterior", 244, 1}, {"In_Inovacao_Tecnologica", 245, 1},
    {"In_Capacitacao_Informatica", 246, 1}, {"In_Repes_Recap", 247, 1}, {"In_Polo_Manaus", 248, 1},
    {"Codigo_Resumo", 249, 2}, {"Valor_Resumo", 251, 14}, {"Numero_Notificacao", 265, 14},
    {"In_Pj_Com_Exportadora", 279, 1}, {"In_Efetuou_Vendas_Exportadora", 280, 1},
    {"In_PJ_Sujeita_Aliquota_CSLL_15", 281, 1}, {"In_Optante_RTT", 282, 1}};

// Contiguous as well, columns 7 to 311.
RegistroLido Recibo_Representante{{"No_Representante", 7, 150}, {"Nu_CPF", 157, 11},   {"Nu_DDD_Telefone", 168, 4},
                                  {"Nu_Telefone", 172, 8},       {"Nu_Ramal", 180, 5},  {"Nu_DDD_Fax", 185, 4},
                                  {"Nu_Fax", 189, 8},            {"No_Email", 197, 115}};

RegNotificacao DadosNotificacao;
QString NumeroRecibo;
QString AgenteRecepcao;
QString LoteRecepcao;
QString DataRecepcao;
QString HoraRecepcao;
QString NICertificado;
QString QualificadorRecepcao;
std::function<void()> Mostra_Impressao_Recibo;

// Scans the layout by name and cuts the field from the stored line; "Codigo_Resumo", column 249,
// becomes mid(248, 2). A line that ends too early gives a shorter or empty text, not an error.
QString RegistroLido::operator[](const char* nome) const {
    for (const Campo& c : campos_)
        if (qstrcmp(c.nome, nome) == 0)
            return linha_.mid(c.coluna - 1, c.largura);
    return QString();
}

namespace {

// Cents in a digit text as ten-thousandths.
qint64 Centavos(const QString& digitos) { return digitos.trimmed().toLongLong() * 100; }

void Limpa_Recepcao() {
    NumeroRecibo.clear();
    AgenteRecepcao.clear();
    LoteRecepcao.clear();
    DataRecepcao.clear();
    HoraRecepcao.clear();
    NICertificado.clear();
    QualificadorRecepcao.clear();
}

// The empty line passed to LerNotificacao puts the notice back to model "0", so a failed read
// leaves no notice to print.
void Limpa_Tudo() {
    NumeroControle.clear();
    Recibo_VOR.Limpa();
    Recibo_Representante.Limpa();
    LerNotificacao(QString());
    Limpa_Recepcao();
}

// A file that could not be read: the error number the file-error dialog maps.
struct ErroArquivo {
    int numero;
    QString descricao;
};

// Throws instead of returning an empty array, so that an empty file and an unreadable one stay
// distinct: Le_REC accepts the first as "no receipt".
QByteArray Le_Arquivo(const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        throw ErroArquivo{f.exists() ? 75 : 53, f.errorString()};
    const QByteArray b = f.readAll();
    // readAll returns what it got before a failure, so the error state has to be tested before the
    // bytes are used.
    if (f.error() != QFileDevice::NoError)
        throw ErroArquivo{57, f.errorString()};
    return b;
}

QStringList Linhas_Texto(const QByteArray& bytes) {
    QStringList linhas = plataforma::De_Pagina_Windows(bytes).split(QStringLiteral("\r\n"));
    // A closing CR LF leaves one empty element after the split, which is dropped: "A", CR LF, "B",
    // CR LF gives two lines. An empty file gives an empty list.
    if (!linhas.isEmpty() && linhas.back().isEmpty())
        linhas.removeLast();
    return linhas;
}

// A receipt line: its length and its code, the running value continued.
bool Linha_Recibo(const QString& linha, int tamanho, std::int32_t& corrente, QString& correnteTexto, bool propria) {
    if (linha.size() != tamanho)
        return false;
    // The last 10 characters are the line's code and stay out of the sum. The call also advances
    // the running value, so lines must be passed in file order, whichever of the two codes is
    // compared.
    const QString codigo = CalcHash10Recibo(linha.left(tamanho - 10), corrente, correnteTexto);
    return linha.right(10) == (propria ? codigo : correnteTexto);
}

bool Erro(const char* codigo) {
    Mensagem(QLatin1String(codigo), vbCritical, TituloRecibo);
    return false;
}

// Expects a line of 26 characters, one of 131, an optional notice of 262 and a trailer of 58. From
// the second line on the code is the running one, so a line removed or moved breaks the comparison
// of those that follow.
bool Le_REC(const QString& caminho) {
    const QStringList l = Linhas_Texto(Le_Arquivo(caminho));
    if (l.isEmpty() || l[0].isEmpty())
        return true; // no receipt: printed without reception data
    std::int32_t corrente = 0;
    QString texto;
    if (l.size() < 3 || !Linha_Recibo(l[0], 26, corrente, texto, true) || !Linha_Recibo(l[1], 131, corrente, texto, false))
        return Erro("991207");
    qsizetype trailer = 2;
    // Without "TC" at its start the third line is the notice, and a fourth line must then exist as
    // trailer.
    if (!l[2].startsWith(QLatin1String("TC"))) {
        if (l.size() < 4 || !Linha_Recibo(l[2], 262, corrente, texto, false))
            return Erro("991207");
        // 252 is the 262 characters less the code. The notice is stored before the trailer has
        // been checked, which is why a bad trailer clears it again below.
        LerNotificacao(l[2].left(252));
        trailer = 3;
    }
    if (!Linha_Recibo(l[trailer], 58, corrente, texto, false)) {
        LerNotificacao(QString());
        return Erro("991207");
    }
    const QString& r = l[1];
    AgenteRecepcao = QStringLiteral("MOVARI");
    DataRecepcao = r.mid(16, 8);
    HoraRecepcao = r.mid(24, 6);
    NumeroRecibo = r.mid(59, 10);
    // Type "2" joins both parts unless the second is "999": "12" and "345" give "12345", "12" and
    // "999" give "12". Type "1" or a blank first part leaves the qualifier empty.
    const QString tipo = r.mid(71, 1), parte1 = r.mid(72, 2), parte2 = r.mid(74, 3);
    if (tipo == QLatin1String("1") || parte1 == QLatin1String("  "))
        QualificadorRecepcao.clear();
    else if (tipo == QLatin1String("2"))
        QualificadorRecepcao = parte2 == QLatin1String("999") ? parte1 : parte1 + parte2;
    NICertificado = r.mid(77, 14);
    return true;
}

// A ".bin" receipt: one line of 74 characters, the 64 shifted characters closed by
// their own check code, which is the receipt number. The control number the line
// carries must be the delivery file's.
bool Le_BIN(const QString& caminho) {
    const QStringList l = Linhas_Texto(Le_Arquivo(caminho));
    if (l.isEmpty() || l[0].size() != 74)
        return Erro("991207");
    std::int32_t corrente = 0;
    QString correnteTexto;
    if (CalcHash10Recibo(l[0].left(64), corrente, correnteTexto) != l[0].right(10))
        return Erro("991207");
    const std::optional<QString> convertida = plataforma::ConverteReciboBin(l[0].left(64));
    if (!convertida)
        return Erro("991207");
    // Only the first 64 characters are converted; the code is put back behind them so that the
    // receipt number can be cut at offset 64 like the other fields.
    const QString r = *convertida + l[0].mid(64);
    AgenteRecepcao = r.left(8);
    LoteRecepcao = r.mid(8, 28);
    // The ten-character date and the eight-character time lose their separators, giving the 8 and
    // 6 digits that the ".REC" reader also stores.
    DataRecepcao = r.mid(36, 10).remove(QLatin1Char('/'));
    HoraRecepcao = r.mid(46, 8).remove(QLatin1Char(':'));
    NumeroRecibo = r.mid(64, 10);
    // The globals are already filled at this point; on a mismatch the false result makes LerRecibo
    // empty them.
    if (r.mid(54, 10) != NumeroControle)
        return Erro("991207");
    return true;
}

// The receipt number of a ".REC" must be that of the declaration and the reception
// time.
bool Numero_Autentico() {
    // Text that is not a number converts to 0 and a short text is cut silently, so the lengths of
    // date and time are tested as well.
    const auto n = [](const QString& t, int i, int k) { return t.mid(i, k).toInt(); };
    return plataforma::ValidaNumeroRecibo(NumeroRecibo, Recibo_VOR["Nu_CNPJ"], NumeroControle, n(DataRecepcao, 0, 2),
                                          n(DataRecepcao, 2, 2), n(DataRecepcao, 4, 4), n(HoraRecepcao, 0, 2),
                                          n(HoraRecepcao, 2, 2), n(HoraRecepcao, 4, 2)) &&
           DataRecepcao.size() == 8 && HoraRecepcao.size() == 6;
}

bool Termina(const QString& nome, const char* extensao) {
    return nome.endsWith(QLatin1String(extensao), Qt::CaseInsensitive);
}

// isDigit accepts digits of other scripts, hence the ASCII limit. An empty text passes, so the
// caller tests the length first.
bool So_Digitos(const QString& t) {
    return std::all_of(t.cbegin(), t.cend(), [](QChar c) { return c.isDigit() && c.unicode() < 0x80; });
}

// Every check and the print job; false after its message.
bool Passos(const QString& pasta, bool raizMidia) {
    const QDir d(pasta);
    if (!d.exists())
        throw ErroArquivo{76, QStringLiteral("Path not found")};
    // Hidden and system entries are listed too, so they count towards the limit of three.
    const QStringList entradas = d.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    const QString comBarra = QDir::cleanPath(pasta) + QLatin1Char('/');
    if (entradas.isEmpty()) {
        TelaAtual().Caixa(comBarra + QStringLiteral(" não contém declaração."), vbCritical, TituloRecibo);
        return false;
    }
    if (entradas.size() > 3) {
        Mensagem(QStringLiteral("001125"), vbCritical, TituloRecibo, comBarra);
        return false;
    }
    QString dec, rec, bin;
    // Takes the first file of each extension; subfolders are passed over here but still count as
    // entries.
    for (const QString& e : entradas) {
        const QFileInfo info(d.filePath(e));
        if (!info.isFile())
            continue;
        if (dec.isEmpty() && Termina(e, ".dec"))
            dec = e;
        else if (rec.isEmpty() && Termina(e, ".rec"))
            rec = e;
        else if (bin.isEmpty() && Termina(e, ".bin"))
            bin = e;
    }
    // A delivery file may stand alone, but with any second entry there must be a receipt: a ".dec"
    // beside only a ".txt" is refused.
    if (dec.isEmpty() || (entradas.size() > 1 && rec.isEmpty() && bin.isEmpty())) {
        Mensagem(QStringLiteral("001125"), vbCritical, TituloRecibo, comBarra);
        return false;
    }
    const QString ultima = QFileInfo(QDir::cleanPath(pasta)).fileName();
    // The name without ".dec". The folder's name must begin with it, compared case-sensitively,
    // unless the folder is a medium's root or its path has at most 3 characters, as "C:\" has.
    const qsizetype base = dec.size() - 4;
    if (dec.size() < 14 || !So_Digitos(dec.left(14)) ||
        (!raizMidia && pasta.trimmed().size() > 3 && ultima.left(base) != dec.left(base))) {
        Mensagem(QStringLiteral("001205"), vbCritical, TituloRecibo);
        return false;
    }
    // Two names are accepted, in any case: for "12345678000100X.DEC" either "12345678000100X.REC"
    // or "12345678.REC". Arquivo_Recibo looks for the same two forms.
    if (entradas.size() > 1 && !rec.isEmpty() &&
        rec.left(rec.size() - 3).toUpper() != dec.left(dec.size() - 3).toUpper() &&
        rec.left(rec.size() - 4).toUpper() != dec.left(8).toUpper()) {
        TelaAtual().Ampulheta(false);
        return Erro("991208");
    }
    const CadeiaZOL cadeia = Verifica_Cadeia_ZOL(Le_Arquivo(d.filePath(dec)), dec, SecaoRecibo::Exigida);
    if (!cadeia.Ok())
        return Erro("991206");
    NumeroControle = cadeia.controle;
    Recibo_VOR.Preenche(cadeia.vor);
    Recibo_Representante.Preenche(cadeia.rec003);

    Limpa_Recepcao();
    if (!rec.isEmpty()) {
        if (!Le_REC(d.filePath(rec)))
            return false;
        // An empty ".REC" leaves the number empty, and the receipt is printed without this check.
        // The suffix is added only afterwards, because the check takes the bare number.
        if (!NumeroRecibo.isEmpty()) {
            if (!Numero_Autentico())
                return Erro("991207");
            NumeroRecibo += QStringLiteral("REC");
        }
    } else if (!bin.isEmpty()) {
        if (!Le_BIN(d.filePath(bin)))
            return false;
        NumeroRecibo += QStringLiteral("BIN");
    }
    TipoImpressao = ImpressaoRecibo;
    if (Mostra_Impressao_Recibo) {
        Mostra_Impressao_Recibo();
    } else {
        // As the print-job window does when it opens.
        CancelaImpressao = false;
        Executa_Trabalho_Impressao(ImpressaoRecibo);
    }
    return true;
}

} // namespace

void LerNotificacao(const QString& linha) {
    RegNotificacao n;
    if (!linha.isEmpty()) {
        const auto c = [&linha](int coluna, int largura) { return linha.mid(coluna - 1, largura); };
        n.modelo = c(3, 1);
        n.mesesAtraso = c(4, 2);
        // Centavos turns cents into ten-thousandths: "00000000050000" is 50000 cents, stored as
        // 5000000, which is 500,00.
        n.multa = Centavos(c(6, 14));
        n.indicadorMinimo = c(20, 1);
        n.vencimento = c(21, 8);
        n.multaReduzida = Centavos(c(29, 14));
        n.apuracao = c(43, 8);
        n.prazo = c(51, 8);
        n.matricula = c(59, 8);
        n.localAuditor = c(67, 50);
        n.nomeAuditor = c(117, 60);
        n.cargoAuditor = c(177, 50);
        n.codigoUnidade = c(235, 7);
        n.codigoMunicipio = c(242, 4);
    }
    DadosNotificacao = n;
}

QString CalcHash10Recibo(const QString& texto, std::int32_t& corrente, QString& correnteTexto) {
    RotinaAtual = QStringLiteral("(CalcHash10Recibo)");
    // The code depends on the bytes, so the text goes back to the Windows code page; Latin-1
    // serves only when that conversion gives no result.
    const QByteArray bytes = plataforma::Para_Pagina_Windows(texto).value_or(texto.toLatin1());
    const std::int32_t propria = plataforma::Crc32(bytes);
    corrente = plataforma::Crc32(bytes, corrente);
    correnteTexto = plataforma::Crc_Em_Digitos(corrente);
    return plataforma::Crc_Em_Digitos(propria);
}

QString Arquivo_Recibo(const QString& pasta, const QString& nomeDeclaracao) {
    const QString base = nomeDeclaracao.left(nomeDeclaracao.size() - 3).toUpper();
    const QString curto = nomeDeclaracao.left(8).toUpper() + QLatin1Char('.');
    const QDir d(pasta);
    const QStringList arquivos = d.entryList(QDir::Files | QDir::Hidden | QDir::System);
    // The extension is the outer loop, so a "REC" under either name wins over a "BIN".
    for (const char* ext : {"REC", "BIN"})
        for (const QString& a : arquivos) {
            const QString u = a.toUpper();
            if (u == base + QLatin1String(ext) || u == curto + QLatin1String(ext))
                return d.filePath(a);
        }
    return QString();
}

void LerRecibo(const QString& pasta, bool raizMidia) {
    ModuloAtual = QStringLiteral("Imprimir Recibo");
    for (;;) {
        // Set again on each turn, since CalcHash10Recibo overwrites it during a read.
        RotinaAtual = QStringLiteral("(LerRecibo)");
        Limpa_Tudo();
        try {
            if (!Passos(pasta, raizMidia))
                Limpa_Tudo();
            return;
        } catch (const ErroArquivo& e) {
            // Emptied before the dialog, so nothing half read remains while it is open or if the
            // user gives up.
            Limpa_Tudo();
            const int r = Trata_Erro_Arquivo(e.numero, e.descricao);
            if (r != vbRetry && r != vbYes)
                return;
        }
    }
}

} // namespace entrega
