// The list of written declarations: which folders and files are listed, the
// transmitted mark from either receipt, the removal of empty folders, and the order.

#include "recibo_teste.h"

#include "delivery/declaracoes_gravadas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace entrega;

namespace {

TEST_F(ReciboTeste, ListaDasDeclaracoesGravadas) {
    const QString a = Gravada(Escolhas(CNPJ_A, "1", "1", "1"));
    const QString b = Gravada(Escolhas(CNPJ_B, "1", "1", "1"));
    const QString c = Gravada(Escolhas(QStringLiteral("11222333000262"), "1", "1", "1"));
    ASSERT_TRUE(Transmite(a, "REC"));
    ASSERT_TRUE(Transmite(b, "BIN")); // a ".bin" receipt counts as transmitted
    // The third is damaged by one character and is not listed.
    QStringList l = Linhas_Arquivo(c);
    l[3][15] = l[3][15] == QLatin1Char('1') ? QLatin1Char('2') : QLatin1Char('1');
    Escreve_Linhas(c, l);
    const QDir gravadas(QDir(PastaPrograma).filePath(PastaGravadas));
    // An empty declaration folder goes; one of another name, or with a folder inside, stays.
    for (const char* p : {"11444777000161-VORN-2009-2008-ORIGI-vazia", "outra-pasta", "11444777000161-VORN-2009-2008-RETIF"})
        gravadas.mkdir(QLatin1String(p));
    gravadas.mkpath(QStringLiteral("11444777000161-VORN-2009-2008-RETIF/sub"));

    const QList<DeclaracaoGravada> linhas = CarregaDeclaracoesGravadas(PastaPrograma);

    ASSERT_EQ(linhas.size(), 2);
    EXPECT_EQ(linhas[0][CG_CNPJ], CNPJ_A);
    EXPECT_EQ(linhas[1][CG_CNPJ], CNPJ_B);
    for (const DeclaracaoGravada& d : linhas) {
        EXPECT_EQ(d[CG_Transmitida], QStringLiteral("Sim"));
        EXPECT_EQ(d[CG_Ano], QStringLiteral("2008"));
        EXPECT_EQ(d[CG_Tipo], QStringLiteral("0"));
        EXPECT_TRUE(d[CG_Nome].startsWith(QLatin1String("ACAO INDUSTRIA LTDA")));
        EXPECT_TRUE(QFileInfo(d[CG_Caminho]).isAbsolute());
    }
    EXPECT_EQ(linhas[0][CG_Caminho], QFileInfo(a).absoluteFilePath());
    EXPECT_FALSE(gravadas.exists(QStringLiteral("11444777000161-VORN-2009-2008-ORIGI-vazia")));
    EXPECT_TRUE(gravadas.exists(QStringLiteral("outra-pasta")));
    EXPECT_TRUE(gravadas.exists(QStringLiteral("11444777000161-VORN-2009-2008-RETIF/sub")));
    EXPECT_EQ(Texto_Declaracao_Transmissao(linhas[0]),
              QStringLiteral("CNPJ") + QString(27, QLatin1Char(' ')) + QStringLiteral("Nome Empresarial\r\n") +
                  QStringLiteral("11.222.333/0001-81   ACAO INDUSTRIA LTDA"));
}

TEST(ListaGravadas, Ordem) {
    // transmitted, name, year, kind, event date -> the order listed
    struct Linha {
        const char *transmitida, *nome, *ano, *tipo, *data;
    };
    const Linha linhas[] = {
        {"Sim", "ALFA", "2008", "0", "00000000"}, // transmitted last
        {"Não", "BETA", "2008", "0", "00000000"},
        {"Não", "ALFA", "2008", "1", "00000000"},
        {"Não", "ALFA", "2009", "0", "01022009"}, // later year first
        {"Não", "ALFA", "2009", "0", "15012009"}, // an earlier date, later as text
    };
    QList<DeclaracaoGravada> l;
    for (const Linha& x : linhas) {
        DeclaracaoGravada d;
        d[CG_Transmitida] = QString::fromUtf8(x.transmitida);
        d[CG_Nome] = QLatin1String(x.nome);
        d[CG_Ano] = QLatin1String(x.ano);
        d[CG_Tipo] = QLatin1String(x.tipo);
        d[CG_Data] = QLatin1String(x.data);
        l << d;
    }
    Ordena_Declaracoes_Gravadas(l);
    QStringList ordem;
    for (const DeclaracaoGravada& d : l)
        ordem << d[CG_Nome] + QLatin1Char(' ') + d[CG_Ano] + d[CG_Tipo] + QLatin1Char(' ') + d[CG_Data];
    EXPECT_EQ(ordem, (QStringList{QStringLiteral("ALFA 20090 15012009"), QStringLiteral("ALFA 20090 01022009"),
                                  QStringLiteral("ALFA 20081 00000000"),
                                  QStringLiteral("BETA 20080 00000000"), QStringLiteral("ALFA 20080 00000000")}))
        << ordem.join(QLatin1Char('|')).toStdString();
}

} // namespace
