// The dictionary step of the database builder: each check refuses a small broken
// dictionary, the layout of a sheet's delivery record comes from its lines, and the
// shipped dictionary holds every line the declaration's rules name.

#include "dicionario.h"

#include "support/banco_teste.h"

#include <QDirIterator>
#include <QFile>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

// Copies every file of "de" into "para", keeping the relative paths.
void CopiaArvore(const QString& de, const QString& para) {
    QDirIterator it(de, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QString arquivo = it.next();
        QString destino = QDir(para).filePath(QDir(de).relativeFilePath(arquivo));
        QDir().mkpath(QFileInfo(destino).absolutePath());
        QFile::remove(destino);
        ASSERT_TRUE(QFile::copy(arquivo, destino)) << destino.toStdString();
    }
}

// A source folder made of the dictionary schema, the valid base dictionary and, over
// it, the files of one fixture; built into a fresh database.
class DicionarioFixture {
public:
    explicit DicionarioFixture(const QString& caso = {}) {
        QDir fontes(pasta_.caminho());
        fontes.mkpath(QStringLiteral("schema"));
        QFile::copy(teste::FontesBanco() + QStringLiteral("/schema/01_dicionario.sql"),
                    fontes.filePath(QStringLiteral("schema/01_dicionario.sql")));
        QString fixtures = teste::Fixtures() + QStringLiteral("/dicionario/");
        CopiaArvore(fixtures + QStringLiteral("base"), pasta_.caminho());
        if (!caso.isEmpty())
            CopiaArvore(fixtures + caso, pasta_.caminho());
        banco_ = db::Banco::Cria(pasta_.arquivo(QStringLiteral("teste.db")));
        construtor::Contexto ctx{fontes, banco_, erros_};
        construtor::CarregaEsquema(ctx);
        construtor::CarregaDicionario(ctx);
        construtor::ConfereTabelasValores(ctx);
    }
    const QList<construtor::ErroFonte>& erros() const { return erros_; }
    db::Banco& banco() { return banco_; }
    QString textoErros() const {
        QStringList t;
        for (const construtor::ErroFonte& e : erros_)
            t << e.texto();
        return t.join('\n');
    }

private:
    teste::PastaTemporaria pasta_;
    db::Banco banco_;
    QList<construtor::ErroFonte> erros_;
};

TEST(Dicionario, BaseValidaPassaEGravaAsFichas) {
    DicionarioFixture f;
    ASSERT_TRUE(f.erros().isEmpty()) << f.textoErros().toStdString();
    EXPECT_EQ(f.banco().Valor(QStringLiteral("SELECT COUNT(*) FROM DIC_FICHAS")).toInt(), 2);
    EXPECT_EQ(f.banco().Valor(QStringLiteral("SELECT COUNT(*) FROM DIC_LINHAS WHERE Nu_Ficha = "
                                             "'09AR' AND In_Tipo_Apresentacao <> 3"))
                  .toInt(),
              4);
}

// The record of a two-column sheet: the period key (8) and the declaration part (16),
// one amount of 14 per line in both columns (zeros where the line does not apply),
// the check code (10) and CR LF.
TEST(Dicionario, LeiauteDoRegistroVemDasLinhas) {
    DicionarioFixture f;
    ASSERT_TRUE(f.erros().isEmpty()) << f.textoErros().toStdString();
    db::Recordset fi = f.banco().OpenRecordset(
        QStringLiteral("SELECT * FROM DIC_FICHAS WHERE Nu_Ficha = '09AR'"), db::dbOpenSnapshot);
    EXPECT_EQ(fi.Valor(QStringLiteral("Nu_Tamanho_Registro")).toInt(), 8 + 16 + 3 * 14 + 10 + 2);
    EXPECT_EQ(fi.Valor(QStringLiteral("Nu_Pri_Cpo_Layout")).toInt(), 8);
    EXPECT_EQ(fi.Valor(QStringLiteral("Nu_Ult_Cpo_Layout")).toInt(), 10);
    EXPECT_EQ(fi.Valor(QStringLiteral("Nu_Pri_Cpo_Tabela")).toInt(), 4);
    EXPECT_EQ(fi.Valor(QStringLiteral("Nu_Ult_Cpo_Tabela")).toInt(), 6);
    EXPECT_EQ(fi.Valor(QStringLiteral("Nu_Max_Colunas")).toInt(), 9);
    EXPECT_NE(fi.Valor(QStringLiteral("Nu_Ult_Lin_Util_col2")).toInt(), 0);

    struct Campo {
        int item, ordem, inicio, fim, formato1, formato2;
    };
    const Campo esperados[] = {
        {1, 8, 25, 38, 11, 20},
        {2, 9, 39, 52, 11, 11},
        {3, 10, 53, 66, 11, 11},
    };
    for (const Campo& c : esperados) {
        db::Recordset l = f.banco().OpenRecordset(
            QStringLiteral("SELECT * FROM DIC_LINHAS WHERE Nu_Ficha = '09AR' AND Nu_item = ?"),
            db::dbOpenSnapshot, {c.item});
        ASSERT_FALSE(l.Eof());
        EXPECT_EQ(l.Valor(QStringLiteral("Nu_Ordem_Layout")).toInt(), c.ordem) << c.item;
        EXPECT_EQ(l.Valor(QStringLiteral("Nu_Pos_Inicial")).toInt(), c.inicio) << c.item;
        EXPECT_EQ(l.Valor(QStringLiteral("Nu_Pos_Final")).toInt(), c.fim) << c.item;
        EXPECT_EQ(l.Valor(QStringLiteral("Co_FormatoCol1")).toInt(), c.formato1) << c.item;
        EXPECT_EQ(l.Valor(QStringLiteral("Co_FormatoCol2")).toInt(), c.formato2) << c.item;
    }
}

struct Recusa {
    const char* caso;
    const char* arquivo; // end of the file named by the fault
    int linha;           // 0: any
    const char* motivo;
};

const Recusa kRecusas[] = {
    {"formula-que-nao-analisa", "fichas/06A.txt", 14, "operador 'x'"},
    {"formula-le-linha-calculada-abaixo", "fichas/06A.txt", 12, "vem depois"},
    {"formula-codificada-de-outra-ficha", "fichas/06A.txt", 14, "outra ficha"},
    {"calculada-sem-formula", "fichas/06A.txt", 14, "C <fórmula>"},
    {"mascara-inexistente", "fichas/06A.txt", 14, "máscara 7"},
    {"simbolo-inexistente", "fichas/06A.txt", 14, "símbolo 9"},
    {"numeros-fora-de-ordem", "fichas/06A.txt", 14, "devem crescer"},
    {"periodo-diferente-da-montagem", "fichas/06A.txt", 3, "período TA"},
    {"transporte-para-linha-inexistente", "fichas/09AR.txt", 14, "não tem a linha 9"},
    {"transporte-para-coluna-inexistente", "fichas/09AR.txt", 14, "1 coluna(s)"},
    {"transporte-para-ficha-inexistente", "fichas/09AR.txt", 14, "ficha 07 não existe"},
    {"transporte-codificado-sem-regra", "fichas/09AR.txt", 14, "não há regra para a linha 1"},
    {"simbolo-sem-papel", "DIC_SIMBOLO.tsv", 0, "falta o símbolo 2"},
    {"tabela-em-outra-ordem", "fichas/09AR.txt", 15, "'linha_03', não Linha_02"},
    // A record that is no sheet stays out of the folders, so out of the sheet table.
    {"registro-avulso-com-pasta", "fichas/R88.txt", 2, "não tem pasta"},
    // The loader of the sheet tables stops at the first number above 64.
    {"ficha-acima-de-64", "fichas/65.txt", 1, "'65' inválido"},
    // The record of 51A passes over four table columns after its fifth field.
    {"registro-le-colunas-que-o-leitor-pula", "fichas/51A.txt", 18,
     "coluna 12 da tabela PJ_SOCIOS, que é 'va_trabalho', não Va_Percentual"},
    // Sheet 21 keeps its values with the establishment: no blank period rows, and the
    // establishment heads its value table.
    {"ficha-de-estabelecimento-com-periodo-anual", "fichas/21.txt", 3, "montada com período G"},
    {"ficha-de-estabelecimento-com-periodo-anual", "fichas/21.txt", 8,
     "primeira chave da tabela de valores é In_Seq_Estabelecimento"},
    // The row limit belongs to the list sheets; a line sheet's rows come from its lines.
    {"limite-em-ficha-de-linhas", "fichas/06A.txt", 8, "'limite' é das fichas de lista"},
    {"largura-por-coluna-em-ficha-de-uma-coluna", "fichas/06A.txt", 13, "uma por coluna"},
};

TEST(Dicionario, CadaVerificacaoRecusaSeuDefeito) {
    for (const Recusa& r : kRecusas) {
        DicionarioFixture f(QString::fromLatin1(r.caso));
        bool achou = false;
        for (const construtor::ErroFonte& e : f.erros())
            if (e.arquivo.endsWith(QString::fromLatin1(r.arquivo)) &&
                (r.linha == 0 || e.linha == r.linha) &&
                e.motivo.contains(QString::fromUtf8(r.motivo)))
                achou = true;
        EXPECT_TRUE(achou) << r.caso << " gave:\n" << f.textoErros().toStdString();
    }
}

// A part of the key after the period key (the establishment of sheet 21) comes before
// the first field, and the lines follow it; a line with one field per value column
// (sheet 27) gets a field of its own width for each column, each written only in its
// column, and only the first reads the table.
TEST(Dicionario, CamposDeChaveEUmCampoPorColuna) {
    DicionarioFixture f(QStringLiteral("fichas-com-campos-de-chave-e-por-coluna"));
    ASSERT_TRUE(f.erros().isEmpty()) << f.textoErros().toStdString();
    struct Ficha {
        const char* codigo;
        int tamanho, priLayout, priTabela, ultTabela, maxColunas;
    };
    const Ficha fichas[] = {
        {"21", 24 + 14 + 2 * 14 + 12, 9, 4, 5, 4},
        {"27", 24 + 14 + 2 * (5 + 14) + 12, 8, 3, 5, 9},
    };
    for (const Ficha& e : fichas) {
        db::Recordset fi = f.banco().OpenRecordset(
            QStringLiteral("SELECT * FROM DIC_FICHAS WHERE Nu_Ficha = ?"), db::dbOpenSnapshot,
            {QString::fromLatin1(e.codigo)});
        ASSERT_FALSE(fi.Eof()) << e.codigo;
        EXPECT_EQ(fi.Valor(QStringLiteral("Nu_Tamanho_Registro")).toInt(), e.tamanho) << e.codigo;
        EXPECT_EQ(fi.Valor(QStringLiteral("Nu_Pri_Cpo_Layout")).toInt(), e.priLayout) << e.codigo;
        EXPECT_EQ(fi.Valor(QStringLiteral("Nu_Pri_Cpo_Tabela")).toInt(), e.priTabela) << e.codigo;
        EXPECT_EQ(fi.Valor(QStringLiteral("Nu_Ult_Cpo_Tabela")).toInt(), e.ultTabela) << e.codigo;
        EXPECT_EQ(fi.Valor(QStringLiteral("Nu_Max_Colunas")).toInt(), e.maxColunas) << e.codigo;
    }
    struct Campo {
        const char* ficha;
        int ordem, item, apresentacao, inicio, tamanho, formato1, formato2;
    };
    const Campo campos[] = {
        {"21", 8, 0, 3, 25, 14, 2, 2},   // the establishment, part of the key
        {"21", 9, 1, 0, 39, 14, 11, 11},
        {"27", 8, 1, 0, 25, 14, 20, 11}, // one field in both columns
        {"27", 9, 2, 0, 39, 5, 11, 0},   // the percentage of column 1
        {"27", 10, 0, 3, 44, 14, 0, 11}, // the amount of column 2
        {"27", 11, 3, 0, 58, 5, 11, 0},
        {"27", 12, 0, 3, 63, 14, 0, 11},
    };
    for (const Campo& c : campos) {
        db::Recordset l = f.banco().OpenRecordset(
            QStringLiteral("SELECT * FROM DIC_LINHAS WHERE Nu_Ficha = ? AND Nu_Ordem_Layout = ?"),
            db::dbOpenSnapshot, {QString::fromLatin1(c.ficha), c.ordem});
        ASSERT_FALSE(l.Eof()) << c.ficha << " " << c.ordem;
        EXPECT_EQ(l.Valor(QStringLiteral("Nu_item")).toInt(), c.item) << c.ficha << " " << c.ordem;
        EXPECT_EQ(l.Valor(QStringLiteral("In_Tipo_Apresentacao")).toInt(), c.apresentacao)
            << c.ficha << " " << c.ordem;
        EXPECT_EQ(l.Valor(QStringLiteral("Nu_Pos_Inicial")).toInt(), c.inicio) << c.ficha << " " << c.ordem;
        EXPECT_EQ(l.Valor(QStringLiteral("Nu_Tamanho")).toInt(), c.tamanho) << c.ficha << " " << c.ordem;
        EXPECT_EQ(l.Valor(QStringLiteral("Co_FormatoCol1")).toInt(), c.formato1) << c.ficha << " " << c.ordem;
        EXPECT_EQ(l.Valor(QStringLiteral("Co_FormatoCol2")).toInt(), c.formato2) << c.ficha << " " << c.ordem;
    }
    // The extra field is no grid line: the grid of 27 has the three lines only.
    EXPECT_EQ(f.banco().Valor(QStringLiteral("SELECT Nu_Max_Linhas FROM DIC_FICHAS WHERE Nu_Ficha = '27'")).toInt(), 3);
}

TEST(Dicionario, UmaRecusaNaoGravaNada) {
    DicionarioFixture f(QStringLiteral("formula-que-nao-analisa"));
    ASSERT_FALSE(f.erros().isEmpty());
    EXPECT_EQ(f.banco().Valor(QStringLiteral("SELECT COUNT(*) FROM DIC_FICHAS")).toInt(), 0);
}

// ---------------------------------------------------------------- shipped dictionary

// The lines that the declaration's rules name, with the capture type each rule needs
// and, where the rule fixes it, the formula or transport text.
TEST(DicionarioEntregue, TemAsLinhasNomeadas) {
    teste::PastaPrograma pasta;
    db::Banco banco = pasta.abre();
    QFile f(teste::FontesBanco() + QStringLiteral("/dicionario/linhas_nomeadas.tsv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
    QTextStream in(&f);
    int conferidas = 0;
    bool cabecalho = true;
    while (!in.atEnd()) {
        QString t = in.readLine();
        if (t.isEmpty() || t.startsWith('#'))
            continue;
        if (cabecalho) {
            cabecalho = false;
            continue;
        }
        // sheet, line, slot, capture types accepted, formula or transport, meaning
        QStringList c = t.split('\t');
        ASSERT_GE(c.size(), 5) << t.toStdString();
        const QString onde = QStringLiteral("%1 linha %2 coluna %3").arg(c[0], c[1], c[2]);
        db::Recordset rs = banco.OpenRecordset(
            QStringLiteral("SELECT * FROM DIC_LINHAS WHERE Nu_Ficha = ? AND Nu_item = ?"),
            db::dbOpenSnapshot, {c[0], c[1].toInt()});
        if (rs.Eof()) {
            ADD_FAILURE() << onde.toStdString() << ": não existe";
            continue;
        }
        const QString sufixo = c[2];
        int captacao = rs.Valor(QStringLiteral("In_Captacao_Col") + sufixo).toInt();
        EXPECT_TRUE(c[3].split(' ').contains(QString::number(captacao)))
            << onde.toStdString() << ": captação " << captacao << ", esperada " << c[3].toStdString();
        if (!c[4].isEmpty()) {
            QString texto = (captacao == 4 || captacao == 7)
                                ? rs.Valor(QStringLiteral("Ds_Transp_Col") + sufixo).toString()
                                : rs.Valor(QStringLiteral("Ds_Total_Col") + sufixo).toString();
            EXPECT_EQ(texto, c[4]) << onde.toStdString();
        }
        ++conferidas;
    }
    EXPECT_GT(conferidas, 0);
}

// Every sheet of the first three folders has its row, titled "Ficha " and its code,
// and a folder that exists.
TEST(DicionarioEntregue, FichasDasTresPrimeirasPastas) {
    teste::PastaPrograma pasta;
    db::Banco banco = pasta.abre();
    const char* codigos[] = {"01",  "02",  "03",  "04A", "04AR", "04B", "04C", "05A", "05AR",
                             "05B", "05C", "06A", "06AR", "06B", "06C", "08", "09A", "09AR",
                             "09B", "09C", "10",  "11",  "12A",  "12B", "13",  "14A", "14B",
                             "15",  "16",  "17",  "17R", "18A",  "18B"};
    for (const char* codigo : codigos) {
        QVariant titulo = banco.Valor(
            QStringLiteral("SELECT No_Descricao FROM DIC_FICHAS f JOIN DIC_PASTAS p "
                           "ON p.Nu_Pasta = f.Nu_Pasta WHERE Nu_Ficha = ?"),
            {QString::fromLatin1(codigo)});
        ASSERT_FALSE(titulo.isNull()) << codigo;
        EXPECT_TRUE(titulo.toString().startsWith(QStringLiteral("Ficha %1 ").arg(codigo))) << codigo;
    }
    EXPECT_EQ(banco.Valor(QStringLiteral("SELECT Nu_Tamanho_Registro FROM DIC_FICHAS WHERE "
                                         "Nu_Ficha = '01'"))
                  .toInt(),
              124);
}

} // namespace
