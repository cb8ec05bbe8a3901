// The paths of the backup copies that come from outside: the destination chosen in the
// backup dialog with the copy's CNPJ-root folder and name below it, and the folder
// chosen in the restore dialog with its eight-digit subfolders and the copies in them.
// A link a user made to a real folder is followed; whatever would write outside the
// folder shown, or take a folder for what it is not, is refused or passed over.

#include "copia_teste.h"

#include "shell/mensagens.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

namespace {

// The name both tests expect for the copy of the CNPJ_A declaration. Its first eight digits,
// 11222333, are also the name of the folder the copy goes into.
const QString Nome = QStringLiteral("11222333000181-VORN-2009-2008-ORIGI.DBK");

// The folders of one case: the one the dialog names and one outside it.
struct Pastas {
    QString base, fora;
    // filePath only joins the two parts and leaves ".." in place, so a path such as base/sub/..
    // reaches the tested code uncleaned.
    QString Base(const QString& r) const { return QDir(base).filePath(r); }
    QString Fora(const QString& r) const { return QDir(fora).filePath(r); }
    QString Base(const char* r) const { return Base(QString::fromUtf8(r)); }
    QString Fora(const char* r) const { return Fora(QString::fromUtf8(r)); }
};

// Makes the missing parent folders first, then replaces whatever the file held. A failed ASSERT
// leaves only this function; the calling case goes on with the failure recorded.
void Escreve(const QString& caminho, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(caminho).path());
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

struct CasoGravacao {
    const char* caso;
    std::function<QString(const Pastas&)> prepara; // the destination folder the dialog hands over
    const char* mensagem;                          // the catalogue code of the only box
    const char* copia;                             // where the copy stands after ("" nowhere new)
};

// Each case plants one obstacle in its own pair of folders and runs the same backup over it. Then
// either the copy stands at the expected place with the success text alone, or a single box tells
// the refusal and the outside folder is as it was.
TEST_F(CopiaTeste, CaminhosDaGravacao) {
    const qint32 id = Cria(Escolhas(CNPJ_A, "1", "1", "1"));
    const CasoGravacao casos[] = {
        {"destino com ..",
         [](const Pastas& p) {
             QDir().mkpath(p.Base("sub"));
             return p.Base("sub/..");
         },
         "", "base/11222333/"},
        {"pasta da raiz é link para pasta de fora",
         [](const Pastas& p) {
             QFile::link(p.fora, p.Base("11222333"));
             return p.base;
         },
         "", "fora/"},
        {"pasta da raiz é link pendente",
         [](const Pastas& p) {
             // sumiu is never made. If the backup created a folder through the link, it would
             // appear in fora and the comparison of the two listings below would fail.
             QFile::link(p.Fora("sumiu"), p.Base("11222333"));
             return p.base;
         },
         "990075", ""},
        {"destino com quebra de linha",
         [](const Pastas& p) {
             QDir().mkpath(p.Base("có\npia"));
             return p.Base("có\npia");
         },
         "", "base/có\npia/11222333/"},
        {"arquivo no lugar da pasta da raiz",
         [](const Pastas& p) {
             Escreve(p.Base("11222333"), "ALHEIO");
             return p.base;
         },
         "990075", ""},
        {"arquivo no lugar do destino",
         [](const Pastas& p) {
             // Here the chosen destination itself is a file, which has its own message, 990052; in
             // this table, trouble with what lies below the destination gives 990075.
             Escreve(p.Base("destino"), "ALHEIO");
             return p.Base("destino");
         },
         "990052", ""},
        {"nome da cópia é link pendente para fora",
         [](const Pastas& p) {
             QDir().mkpath(p.Base("11222333"));
             // Opening this name for writing would follow the link and create the copy in fora, so
             // the link must be refused although no file stands behind it.
             QFile::link(p.Fora(Nome), p.Base(QStringLiteral("11222333/") + Nome));
             return p.base;
         },
         "990075", ""},
        {"nome da cópia é link para arquivo de fora",
         [](const Pastas& p) {
             // The target exists with known bytes, because an overwrite through the link would
             // change its content but not the listing of fora.
             Escreve(p.Fora("alheio.txt"), "ALHEIO");
             QDir().mkpath(p.Base("11222333"));
             QFile::link(p.Fora("alheio.txt"), p.Base(QStringLiteral("11222333/") + Nome));
             return p.base;
         },
         "990075", ""},
        {"pasta no lugar do nome da cópia",
         [](const Pastas& p) {
             QDir().mkpath(p.Base(QStringLiteral("11222333/") + Nome));
             return p.base;
         },
         "990075", ""},
    };
    int n = 0;
    for (const CasoGravacao& c : casos) {
        ++n;
        // The number gives each case fresh folders, base1 and fora1, then base2 and fora2, so
        // nothing planted by one case is seen by the next.
        const Pastas p{destino->arquivo(QStringLiteral("base%1").arg(n)),
                       destino->arquivo(QStringLiteral("fora%1").arg(n))};
        QDir().mkpath(p.base);
        QDir().mkpath(p.fora);
        const QString escolhida = c.prepara(p);
        // Taken after prepara has run, so that files the case itself put there count as already
        // present. QDir::System makes broken links show up too.
        const QStringList antesFora =
            QDir(p.fora).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
        tela.caixas.clear();
        tela.respostas = {vbCancel};
        QtdCopiasGravadas = 0;
        double livre = 1e12;
        GravarCopia(escolhida, id, livre, true);

        const QString copia = QString::fromUtf8(c.copia);
        if (copia.isEmpty()) {
            ASSERT_EQ(tela.caixas.size(), 1) << c.caso;
            EXPECT_EQ(tela.caixas[0].texto, Compoe_Mensagem(QLatin1String(c.mensagem))) << c.caso;
            EXPECT_EQ(QtdCopiasGravadas, 0) << c.caso;
            // Nothing was written outside the destination, nor anything there replaced.
            EXPECT_EQ(
                QDir(p.fora).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
                antesFora)
                << c.caso;
            if (QFile::exists(p.Fora("alheio.txt"))) {
                EXPECT_EQ(Le_Arquivo(p.Fora("alheio.txt")), QByteArray("ALHEIO")) << c.caso;
            }
        } else {
            EXPECT_EQ(tela.Textos(), QStringList{QStringLiteral("Declaração copiada com sucesso.")})
                << c.caso;
            // base and fora both have four letters, so mid(4) drops the marker and keeps the
            // slash: "base/11222333/" becomes p.base + "/11222333/" + Nome, and "fora/" becomes
            // p.fora + "/" + Nome.
            const QString onde =
                (copia.startsWith(QLatin1String("fora")) ? p.fora : p.base) + copia.mid(4) + Nome;
            EXPECT_TRUE(Le_Arquivo(onde).startsWith("00VORN2009"))
                << c.caso << " " << onde.toStdString();
        }
    }
}

// A listada that ends in a slash stands for that folder plus Nome; otherwise it already holds the
// file name.
struct CasoLista {
    const char* caso;
    // Sets the folder up around a valid copy (its bytes); the folder the dialog names.
    std::function<QString(const Pastas&, const QByteArray& copia)> prepara;
    const char* listada; // the path of the one copy listed, from base or fora ("" none)
};

TEST_F(CopiaTeste, CaminhosDaRestauracao) {
    // The cases reuse the bytes of a real copy, so that a file left out of the list is left out
    // for where it lies and not for its content.
    const QByteArray copia = Le_Arquivo(Grava(Cria(Escolhas(CNPJ_A, "1", "1", "1"))));
    ASSERT_FALSE(copia.isEmpty());
    const CasoLista casos[] = {
        {"pasta com ..",
         [](const Pastas& p, const QByteArray& c) {
             Escreve(p.Base(QStringLiteral("11222333/") + Nome), c);
             QDir().mkpath(p.Base("sub"));
             return p.Base("sub/..");
         },
         "base/sub/../11222333/"},
        {"subpasta é link para pasta de fora",
         [](const Pastas& p, const QByteArray& c) {
             // The copy lies in fora but is expected under base/11222333: the list gives the path
             // through the link, not the link's target.
             Escreve(p.Fora(Nome), c);
             QFile::link(p.fora, p.Base("11222333"));
             return p.base;
         },
         "base/11222333/"},
        {"subpasta é link pendente",
         [](const Pastas& p, const QByteArray&) {
             QFile::link(p.Fora("sumiu"), p.Base("11222333"));
             return p.base;
         },
         ""},
        {"subpasta com quebra de linha",
         [](const Pastas& p, const QByteArray& c) {
             // Eight digits and a line break are not an eight-digit name. A pattern that ends in $
             // would let it through, since $ also matches before a final line break.
             Escreve(p.Base(QStringLiteral("11222333\n/") + Nome), c);
             return p.base;
         },
         ""},
        {"cópia com quebra de linha no nome",
         [](const Pastas& p, const QByteArray& c) {
             Escreve(p.Base("11222333/11222333000181-VORN-2009-2008-ORIGI\nA.DBK"), c);
             return p.base;
         },
         "base/11222333/11222333000181-VORN-2009-2008-ORIGI\nA.DBK"},
        {"arquivo no lugar da subpasta",
         [](const Pastas& p, const QByteArray& c) {
             Escreve(p.Base("11222333"), c);
             return p.base;
         },
         ""},
        {"arquivo no lugar da pasta",
         [](const Pastas& p, const QByteArray& c) {
             Escreve(p.Base("copias"), c);
             return p.Base("copias");
         },
         ""},
        {"cópia é link pendente",
         [](const Pastas& p, const QByteArray&) {
             QDir().mkpath(p.Base("11222333"));
             QFile::link(p.Fora(Nome), p.Base(QStringLiteral("11222333/") + Nome));
             return p.base;
         },
         ""},
        {"cópia é link para cópia de fora",
         [](const Pastas& p, const QByteArray& c) {
             Escreve(p.Fora(Nome), c);
             QDir().mkpath(p.Base("11222333"));
             // Reading follows a link at the copy's own name, whereas the backup test above
             // expects writing to such a link to be refused.
             QFile::link(p.Fora(Nome), p.Base(QStringLiteral("11222333/") + Nome));
             return p.base;
         },
         "base/11222333/"},
        {"pasta no lugar da cópia",
         [](const Pastas& p, const QByteArray&) {
             QDir().mkpath(p.Base(QStringLiteral("11222333/") + Nome));
             return p.base;
         },
         ""},
    };
    int n = 0;
    for (const CasoLista& c : casos) {
        ++n;
        const Pastas p{destino->arquivo(QStringLiteral("lista%1").arg(n)),
                       destino->arquivo(QStringLiteral("alheia%1").arg(n))};
        QDir().mkpath(p.base);
        QDir().mkpath(p.fora);
        const QString escolhida = c.prepara(p, copia);
        tela.caixas.clear();
        const QList<ItemCopia> lista = Lista_Copias(escolhida);
        // Entries that cannot be used are passed over silently: listing a folder shows no box in
        // any case of the table.
        EXPECT_TRUE(tela.caixas.isEmpty()) << c.caso;
        QString esperado = QString::fromUtf8(c.listada);
        if (esperado.isEmpty()) {
            EXPECT_TRUE(lista.isEmpty()) << c.caso;
            continue;
        }
        if (esperado.endsWith(QLatin1Char('/')))
            esperado += Nome;
        ASSERT_EQ(lista.size(), 1) << c.caso;
        // cleanPath works on the text alone. It turns base/sub/../11222333 into base/11222333 on
        // both sides but does not resolve links, so a path reported through the link's target
        // would still differ.
        EXPECT_EQ(QDir::cleanPath(lista[0].caminho), QDir::cleanPath(p.base + esperado.mid(4)))
            << c.caso;
        EXPECT_EQ(lista[0].dados.Nu_CNPJ, CNPJ_A) << c.caso;
    }
}

} // namespace
