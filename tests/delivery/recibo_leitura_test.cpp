// Reading a receipt from a delivery folder written by the writer and "transmitted"
// through the stand-in library: each folder, healthy or damaged, gives its message
// or its printed receipt, and the list's validity test of the delivery file agrees.

#include "recibo_teste.h"

#include "delivery/cabecalho_zol.h"
#include "delivery/cadeia_zol.h"
#include "delivery/recibo_leitura.h"
#include "platform/texto/recibo_transmissao.h"
#include "shell/mensagens.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

using namespace entrega;

namespace {

// The folder under test: where the delivery file lies and how the reader is called.
struct Pasta {
    QString caminho;
    // Passed on to LerRecibo as its second argument; set for a folder that stands for the root of
    // a medium.
    bool raizMidia = false;
    // Searches the folder at each call instead of keeping the path, because the damages rename
    // files and the folder itself. Gives an empty string when no delivery file is left.
    QString Dec() const {
        for (const QString& a : QDir(caminho).entryList(QDir::Files))
            if (a.endsWith(QLatin1String(".dec"), Qt::CaseInsensitive))
                return QDir(caminho).filePath(a);
        return QString();
    }
    // Ignores case, so ".REC" also finds a receipt renamed to ".rec".
    QString Com(const char* extensao) const {
        for (const QString& a : QDir(caminho).entryList(QDir::Files))
            if (a.endsWith(QLatin1String(extensao), Qt::CaseInsensitive))
                return QDir(caminho).filePath(a);
        return QString();
    }
};

// The path must follow the rename, or later lookups would search a folder that no longer exists.
// If the rename fails, the assertion leaves before the path changes.
void Renomeia_Pasta(Pasta& p, const QString& nome) {
    QDir pai = QFileInfo(p.caminho).dir();
    ASSERT_TRUE(pai.rename(QFileInfo(p.caminho).fileName(), nome));
    p.caminho = pai.filePath(nome);
}

// A negative index counts from the end, -1 being the last line. Nothing here recomputes a check
// code: unless troca does so itself, the changed line keeps its old one.
void Troca_Linha(const QString& arquivo, int indice, const std::function<QString(QString)>& troca) {
    QStringList l = Linhas_Arquivo(arquivo);
    l[indice < 0 ? l.size() + indice : indice] = troca(l[indice < 0 ? l.size() + indice : indice]);
    Escreve_Linhas(arquivo, l);
}

// A ".bin" line from its 64 characters: they and their check code.
QString Com_Codigo_Bin(const QString& texto) {
    // The running value starts at 0 and is discarded, as a ".bin" receipt has a single line. The
    // result has 64 + 10 = 74 characters.
    std::int32_t corrente = 0;
    QString correnteTexto;
    return texto + CalcHash10Recibo(texto, corrente, correnteTexto);
}

// One folder and what the reader must make of it. The expected outcome follows from two fields:
// codigo set means that message, impresso set means a printed receipt, and both empty means the
// notice that the folder has no declaration.
struct Caso {
    // Becomes part of the test's name, so it must be unique and use only letters, digits and
    // underscores.
    const char* nome;
    const char* recibo; // "" none, "REC", "BIN", "REC2", "REC+BIN"
    // Runs after the transmission and before the reading; an empty function leaves the folder
    // healthy.
    std::function<void(Pasta&)> dano;
    const char* codigo;   // the message, or "" for a printed receipt
    const char* impresso; // a text of the printed page ("" when nothing prints)
    // What Verifica_Arquivo_DEC must answer for the delivery file alone, so a damaged receipt
    // beside a good file still expects true.
    bool decValido;
};

const Caso Casos[] = {
    {"so_declaracao", "", {}, "", "Atenção! Para retificar esta declaração será", true},
    {"recibo_rec", "REC", {}, "", "pelo Agente Receptor MOVARI", true},
    {"recibo_com_notificacao", "REC2", {}, "", "- MODELO II -    ", true},
    {"recibo_bin", "BIN", {}, "", "Receptor AGENTE01 no lote", true},
    {"rec_e_bin_le_o_rec", "REC+BIN", {}, "", "pelo Agente Receptor MOVARI", true},
    {"rec_em_minusculas", "REC",
     [](Pasta& p) {
         // Only the extension changes case; the content stays valid, so the receipt must still be
         // read and printed.
         const QString r = p.Com(".REC");
         QFile::rename(r, r.left(r.size() - 3) + QStringLiteral("rec"));
     },
     "", "pelo Agente Receptor MOVARI", true},
    {"raiz_de_midia_sem_nome_de_pasta", "REC", [](Pasta& p) { Renomeia_Pasta(p, QStringLiteral("MIDIA")); p.raizMidia = true; },
     "", "pelo Agente Receptor MOVARI", true},
    {"pasta_vazia", "",
     [](Pasta& p) { QFile::remove(p.Dec()); }, "", "", false},
    {"pasta_cheia", "REC",
     [](Pasta& p) {
         // The receipt itself is good: only the extra files bring the message.
         for (const char* n : {"a.txt", "b.txt"})
             Escreve_Linhas(QDir(p.caminho).filePath(QLatin1String(n)), {QStringLiteral("x")});
     },
     "001125", "", true},
    {"outro_arquivo_sem_recibo", "",
     [](Pasta& p) { Escreve_Linhas(QDir(p.caminho).filePath(QStringLiteral("notas.txt")), {QStringLiteral("x")}); },
     "001125", "", true},
    {"pasta_com_outro_nome", "REC", [](Pasta& p) { Renomeia_Pasta(p, QStringLiteral("11222333000181-OUTRA")); },
     "001205", "", true},
    {"nome_sem_14_digitos", "REC",
     [](Pasta& p) {
         // The content is untouched, yet decValido is false: the name alone makes the file
         // invalid.
         const QFileInfo d(p.Dec());
         QFile::rename(d.filePath(), d.dir().filePath(QStringLiteral("X") + d.fileName()));
     },
     "001205", "", false},
    {"renomeado_com_outra_raiz", "",
     [](Pasta& p) {
         // File and folder both get the new root in their first eight characters, so the two names
         // still agree and only the content contradicts them. The file goes first, while the old
         // folder path is still good.
         const QFileInfo d(p.Dec());
         QFile::rename(d.filePath(), d.dir().filePath(QStringLiteral("11444777") + d.fileName().mid(8)));
         Renomeia_Pasta(p, QStringLiteral("11444777") + QFileInfo(p.caminho).fileName().mid(8));
     },
     "991206", "", false},
    {"um_byte_mudado", "REC",
     [](Pasta& p) { Troca_Linha(p.Dec(), 2, [](QString l) { l[20] = l[20] == QLatin1Char('7') ? QLatin1Char('8') : QLatin1Char('7'); return l; }); },
     "991206", "", false},
    {"truncada", "REC",
     [](Pasta& p) {
         QStringList l = Linhas_Arquivo(p.Dec());
         l.removeLast();
         Escreve_Linhas(p.Dec(), l);
     },
     "991206", "", false},
    {"sem_secao_do_recibo", "",
     [](Pasta& p) {
         // Cuts back until T9 is the last line, so the part the control number covers stays whole
         // while the receipt section is gone.
         QStringList l = Linhas_Arquivo(p.Dec());
         while (!l.back().startsWith(QLatin1String("T9")))
             l.removeLast();
         Escreve_Linhas(p.Dec(), l);
     },
     "991206", "", false},
    {"segundo_r9", "REC",
     [](Pasta& p) {
         QStringList l = Linhas_Arquivo(p.Dec());
         // The repeated line is a correct one in itself; what is wrong is that it appears twice.
         l << l.back();
         Escreve_Linhas(p.Dec(), l);
     },
     "991206", "", false},
    {"rec_de_outro_nome", "REC",
     [](Pasta& p) { QFile::rename(p.Com(".REC"), QDir(p.caminho).filePath(QStringLiteral("99999999.REC"))); },
     "991208", "", true},
    {"rec_numero_errado", "REC",
     [](Pasta& p) {
         // The changed lines pass through Recodifica_Recibo before being written, unlike the case
         // of the notice below, which leaves the old code in place.
         QStringList l = Linhas_Arquivo(p.Com(".REC"));
         l[1][60] = l[1][60] == QLatin1Char('1') ? QLatin1Char('2') : QLatin1Char('1');
         Escreve_Linhas(p.Com(".REC"), Recodifica_Recibo(l));
     },
     "991207", "", true},
    {"rec_truncado", "REC",
     [](Pasta& p) {
         QStringList l = Linhas_Arquivo(p.Com(".REC"));
         l.removeLast();
         Escreve_Linhas(p.Com(".REC"), l);
     },
     "991207", "", true},
    {"rec_linha_longa", "REC", [](Pasta& p) { Troca_Linha(p.Com(".REC"), 0, [](QString l) { return l + QLatin1Char(' '); }); },
     "991207", "", true},
    {"notificacao_com_codigo_errado", "REC1",
     [](Pasta& p) { Troca_Linha(p.Com(".REC"), 2, [](QString l) { l[3] = QLatin1Char('9'); return l; }); },
     "991207", "", true},
    {"bin_de_outro_controle", "BIN",
     [](Pasta& p) {
         const QString b = p.Com(".bin");
         Troca_Linha(b, 0, [](QString l) {
             // Decodes the 64 characters, replaces the last ten, which are the control number, and
             // encodes them again with a new check code. The line is then consistent in itself and
             // fails only because its control number isn't the delivery file's.
             QString plano = *plataforma::ConverteReciboBin(l.left(64));
             plano.replace(54, 10, QStringLiteral("0000000001"));
             return Com_Codigo_Bin(*plataforma::CodificaReciboBin(plano));
         });
     },
     "991207", "", true},
    {"bin_codigo_errado", "BIN",
     [](Pasta& p) { Troca_Linha(p.Com(".bin"), 0, [](QString l) { l[73] = l[73] == QLatin1Char('1') ? QLatin1Char('2') : QLatin1Char('1'); return l; }); },
     "991207", "", true},
    {"bin_caractere_mudado", "BIN",
     [](Pasta& p) { Troca_Linha(p.Com(".bin"), 0, [](QString l) { l[2] = l[2] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A'); return l; }); },
     "991207", "", true},
    {"bin_curto", "BIN", [](Pasta& p) { Troca_Linha(p.Com(".bin"), 0, [](QString l) { return l.left(73); }); },
     "991207", "", true},
};

// GoogleTest finds this by the argument's type and shows the case's name; without it a failure
// would print the raw bytes of the struct.
void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }

class LeituraRecibo : public ReciboTeste, public ::testing::WithParamInterface<Caso> {};

// Writes and transmits a fresh declaration, damages its folder, calls the reader once and checks
// one of three outcomes, then asks the validity test about the same delivery file.
TEST_P(LeituraRecibo, MensagemOuReciboImpresso) {
    const Caso& c = GetParam();
    const QString dec = Gravada(Escolhas(CNPJ_A, "1", "1", "1"));
    ASSERT_FALSE(dec.isEmpty());
    const QString recibo = QLatin1String(c.recibo);
    // "REC+BIN" enters this block and the next, leaving both receipts in the folder; "REC2" and
    // the like enter only the next one and are passed on unchanged.
    if (recibo.contains(QLatin1String("BIN"))) {
        ASSERT_TRUE(Transmite(dec, "BIN"));
    }
    if (recibo.startsWith(QLatin1String("REC"))) {
        ASSERT_TRUE(Transmite(dec, (recibo == QLatin1String("REC+BIN") ? QByteArray("REC") : recibo.toLatin1()).constData()));
    }
    Pasta p{QFileInfo(dec).absolutePath()};
    // Calling an empty std::function would throw, and the healthy cases have none.
    if (c.dano)
        c.dano(p);

    LerRecibo(p.caminho, p.raizMidia);

    const QString texto = impressora.Textos().join(QLatin1Char('\n'));
    // Tests the first character: an empty literal means no message is expected.
    if (*c.codigo) {
        ASSERT_EQ(tela.caixas.size(), 1) << tela.Textos().join(QLatin1Char('|')).toStdString();
        const QString catalogo = Obtem_Mensagem(QLatin1String(c.codigo));
        // Only the text before the first '#' of the catalogue entry is compared, as the rest may
        // be filled in by the call. Without a '#', indexOf gives -1 and left returns the whole
        // text.
        EXPECT_TRUE(tela.caixas[0].texto.startsWith(catalogo.left(catalogo.indexOf(QLatin1Char('#')))))
            << tela.caixas[0].texto.toStdString();
        EXPECT_TRUE(impressora.chamadas.isEmpty()) << texto.toStdString();
        // Nothing of the failed call is left for a print.
        EXPECT_TRUE(NumeroControle.isEmpty());
        EXPECT_TRUE(NumeroRecibo.isEmpty());
        EXPECT_TRUE(Recibo_VOR.Vazio());
        EXPECT_EQ(DadosNotificacao.modelo, QStringLiteral("0"));
    } else if (*c.impresso) {
        EXPECT_TRUE(tela.caixas.isEmpty()) << tela.Textos().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(texto.contains(QString::fromUtf8(c.impresso))) << texto.toStdString();
        // The "F" call ends a document, so the receipt was completed and not just begun.
        EXPECT_TRUE(impressora.chamadas.contains(QStringLiteral("F")));
    } else {
        ASSERT_EQ(tela.caixas.size(), 1);
        // Only the ending is compared, since the text before it varies with the folder.
        EXPECT_TRUE(tela.caixas[0].texto.endsWith(QStringLiteral("/ não contém declaração.")));
        EXPECT_TRUE(impressora.chamadas.isEmpty());
    }
    // Skipped when the damage removed the delivery file. Otherwise the lookup uses the path as the
    // damage left it, including a renamed folder.
    if (!p.Dec().isEmpty()) {
        EXPECT_EQ(Verifica_Arquivo_DEC(p.Dec()), c.decValido);
    }
}

INSTANTIATE_TEST_SUITE_P(Pastas, LeituraRecibo, ::testing::ValuesIn(Casos),
                         [](const auto& i) { return std::string(i.param.nome); });

// Checks the values the reader leaves in the globals, which the printed page of the cases above
// shows only in part.
TEST_F(ReciboTeste, ReciboRecLidoCampoACampo) {
    const QString dec = Gravada(Escolhas(CNPJ_A, "1", "1", "1"));
    ASSERT_TRUE(Transmite(dec, "REC3"));
    LerRecibo(QFileInfo(dec).absolutePath());
    ASSERT_TRUE(tela.caixas.isEmpty()) << tela.Textos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Recibo_VOR["Nu_CNPJ"], CNPJ_A);
    EXPECT_EQ(Recibo_Representante["No_Representante"].trimmed(), QStringLiteral("JOANA ARAUJO"));
    EXPECT_EQ(DataRecepcao, QStringLiteral("15062009"));
    EXPECT_EQ(HoraRecepcao, QStringLiteral("102030"));
    EXPECT_EQ(AgenteRecepcao, QStringLiteral("MOVARI"));
    EXPECT_EQ(DadosNotificacao.modelo, QStringLiteral("3"));
    EXPECT_EQ(DadosNotificacao.mesesAtraso, QStringLiteral("07"));
    EXPECT_EQ(DadosNotificacao.multaReduzida, 12345700);
    // The receipt must carry the same control number as the header of the delivery file, ten
    // characters at offset 101.
    EXPECT_EQ(NumeroControle, Linhas_Arquivo(dec).first().mid(101, 10));
}

// A ".bin" receipt as the transmission lays it out: 64 shifted characters and their
// check code, which is the receipt number.
TEST_F(ReciboTeste, ReciboBinLidoCampoACampo) {
    const QString dec = Gravada(Escolhas(CNPJ_A, "1", "1", "1"));
    const QString controle = Linhas_Arquivo(dec).first().mid(101, 10);
    // The pieces have 8, 14, 7, 3, 4, 10, 8 and 10 characters, 64 together, which puts the control
    // number at offset 54. Changing the width of one would shift those after it.
    const QString plano = QStringLiteral("AGENTE07") + QStringLiteral("20090616081500") + QStringLiteral("7654321") +
                          QStringLiteral("002") + QStringLiteral("0099") + QStringLiteral("16/06/2009") +
                          QStringLiteral("08:15:00") + controle;
    const QString linha = Com_Codigo_Bin(*plataforma::CodificaReciboBin(plano));
    // The receipt takes the delivery file's name with another extension; a receipt under a
    // different name is refused, as rec_de_outro_nome shows.
    Escreve_Linhas(dec.left(dec.size() - 3) + QStringLiteral("bin"), {linha});

    LerRecibo(QFileInfo(dec).absolutePath());
    ASSERT_TRUE(tela.caixas.isEmpty()) << tela.Textos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(NumeroRecibo.left(10), linha.right(10));
    EXPECT_EQ(AgenteRecepcao, QStringLiteral("AGENTE07"));
    // The date and time stamp, 7654321, 002 and 0099 joined, 14 + 7 + 3 + 4 = 28 characters.
    EXPECT_EQ(LoteRecepcao, QStringLiteral("2009061608150076543210020099"));
    // Date and time come from the pieces with separators, which are dropped: 16/06/2009 becomes
    // 16062009 and 08:15:00 becomes 081500.
    EXPECT_EQ(DataRecepcao, QStringLiteral("16062009"));
    EXPECT_EQ(HoraRecepcao, QStringLiteral("081500"));
    EXPECT_EQ(NumeroControle, controle);
    EXPECT_TRUE(impressora.chamadas.contains(QStringLiteral("F")));
}

} // namespace
