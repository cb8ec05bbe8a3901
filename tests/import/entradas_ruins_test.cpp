// Files cut from a written declaration: a whole file refused leaves the database as it
// was; a bad record is left out with its issue and the rest is stored; a failure at
// any step of a replacing import leaves the replaced declaration live.
#include "importacao_teste.h"

#include "delivery/leiaute_zol.h"
#include "import/importacao.h"
#include "import/leitores.h"
#include "support/comando_falha.h"

#include <QFile>

#include <sqlite3.h>

#include <functional>

namespace {

class EntradasRuins : public ImportacaoTeste {
  protected:
    void SetUp() override {
        ImportacaoTeste::SetUp();
        id = Nova(Respondida(
            Escolhas(CNPJ_B, QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("1"))));
        Como_Janelas(id);
        const entrega::Gravacao g = Grava(id);
        ASSERT_EQ(g.resultado, entrega::ResultadoGravacao::Gravada);
        arquivo = Le(g.caminho);
        ASSERT_FALSE(arquivo.isEmpty());
        tela.caixas.clear();
    }

    // Imports the bytes, kept as a seed of the fuzz target.
    importacao::ResultadoImportacao Importa(const QByteArray& bytes) {
        Guarda_Semente(bytes, QStringLiteral("ruim-%1").arg(++sementes));
        return Importa_Bytes(bytes);
    }

    // The first line of the file whose type begins so.
    qsizetype Linha(const QList<QByteArray>& l, const char* tipo) {
        for (qsizetype i = 1; i < l.size(); ++i)
            if (l[i].startsWith(tipo))
                return i;
        ADD_FAILURE() << "no line " << tipo;
        return 1;
    }

    qint32 id = 0;
    QByteArray arquivo;
    int sementes = 0;
};

QString Texto(const char* codigo, const QString& p1 = QString()) {
    return Compoe_Mensagem(QLatin1String(codigo),
                           p1.isEmpty() ? ParametroMensagem() : ParametroMensagem(p1));
}

// Whole files refused before anything is written: the message, and the database as
// it was.
TEST_F(EntradasRuins, ArquivoRecusadoNadaMuda) {
    const QList<QByteArray> l = ::Linhas(arquivo);
    const qsizetype t9 = Linha(l, "T9");
    auto sem = [&](qsizetype i) {
        QList<QByteArray> c = l;
        c.removeAt(i);
        return Junta(c);
    };
    auto com = [&](qsizetype i, const QByteArray& linha) {
        QList<QByteArray> c = l;
        c.insert(i, linha);
        return Junta(c);
    };
    auto troca = [&](qsizetype i, qsizetype pos, char ch) {
        QList<QByteArray> c = l;
        c[i][pos] = ch;
        return Junta(c);
    };
    QByteArray outroAno = arquivo;
    outroAno.replace(8, 4, "2008");
    QByteArray header373 = Junta(l);
    header373.remove(300, 1);
    QByteArray lixo = Junta(l.mid(0, 1)) + QByteArray(3 * 1024 * 1024, 'x');
    QByteArray cortada = Junta(l.mid(0, t9 + 1));
    cortada.chop(7);
    struct Caso {
        const char* nome;
        QByteArray bytes;
        QString mensagem;
    };
    const Caso casos[] = {
        {"empty", QByteArray(), Texto("900001")},
        {"another kind", QByteArray("%PDF-1.4\n") + QByteArray(50000, '\0'), Texto("900001")},
        {"another year", outroAno, QStringLiteral("Header - Ano de Lançamento do TVK Inválido")},
        {"header of 373 characters", header373, Texto("900003")},
        {"a second header right after the first", com(1, l[0]), Texto("900015")},
        {"a changed character", troca(3, 20, l[3][20] == '1' ? '2' : '1'),
         Texto("901261", QStringLiteral("4"))},
        {"a changed header", troca(0, 60, 'Q'), Texto("901261", QStringLiteral("1"))},
        {"a line removed", sem(4), Texto("901262")},
        {"a line added", com(4, l[4]), Texto("901262")},
        // A header further on starts what can only be a receipt section, whose chain fails.
        {"a header among the records, codes made again", Sela(com(4, l[0])), Texto("901262")},
        {"no trailer", Junta(l.mid(0, t9)), Texto("901262")},
        {"a cut last line", cortada, Texto("901262")},
        {"junk after the header", lixo, Texto("901261", QStringLiteral("2"))},
        {"R01 of 121 characters, codes made again", Sela([&] {
             QList<QByteArray> c = l;
             c[1].remove(100, 1);
             return Junta(c);
         }()),
         Texto("900006")},
    };
    const QString antes = Retrato();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const importacao::ResultadoImportacao r = Importa(c.bytes);
        EXPECT_FALSE(r.armazenada);
        ASSERT_FALSE(tela.caixas.isEmpty());
        EXPECT_EQ(tela.caixas.last().texto, c.mensagem) << tela.Textos().join(u'|').toStdString();
        EXPECT_EQ(tela.caixas.last().estilo & 0x70, vbCritical);
        // Only the issues of a refused R01 are kept, under no declaration.
        Banco_Dados.Execute(QStringLiteral("Delete from ERRO_PENDENCIA Where In_Declaracao = 0"));
        EXPECT_EQ(Retrato(), antes);
    }
}

TEST_F(EntradasRuins, R01RecusadoGuardaSeuProblemaSemDeclaracao) {
    QList<QByteArray> l = ::Linhas(arquivo);
    l[1].remove(100, 1);
    const importacao::ResultadoImportacao r = Importa(Sela(Junta(l)));
    EXPECT_FALSE(r.armazenada);
    EXPECT_EQ(r.declaracaoProblemas, 0);
    EXPECT_EQ(Problemas_Gravados(), QStringList{QStringLiteral("900030 00002 R01 ")});
    EXPECT_EQ(tela.Textos(), QStringList{Texto("900006")});
}

TEST_F(EntradasRuins, ArquivoInexistenteOuPasta) {
    for (const QString& caminho :
         {pasta->arquivo(QStringLiteral("nao-existe.dec")), pasta->caminho()}) {
        tela.caixas.clear();
        const importacao::ResultadoImportacao r = importacao::LerDisquete(caminho);
        EXPECT_FALSE(r.arquivoEncontrado);
        EXPECT_EQ(tela.Textos(), QStringList{Texto("991100")});
    }
}

} // namespace

namespace {

// The first mapped field of the sheet with the format code in value column 1.
entrega::CampoLeiaute Campo_Do_Formato(const QString& ficha, int formato) {
    const std::optional<entrega::DicionarioFicha> d = entrega::Carrega_Dicionario_Ficha(ficha);
    if (d)
        for (const entrega::CampoLeiaute& c : d->campos)
            if (c.ordem >= d->priCpoLayout && c.ordem <= d->ultCpoLayout && c.formato[0] == formato)
                return c;
    ADD_FAILURE() << "no field of format " << formato << " in " << ficha.toStdString();
    return {};
}

// One record changed or added: the import stores the declaration, leaves the record
// out and lists it with its line, key and field.
TEST_F(EntradasRuins, RegistroRuimFicaForaComSeuProblema) {
    const QList<QByteArray> l = ::Linhas(arquivo);
    const qsizetype r03 = Linha(l, "R03");
    const qsizetype r50 = Linha(l, "R50");
    const qsizetype r14 = Linha(l, "R14A");
    const entrega::CampoLeiaute pct = Campo_Do_Formato(QStringLiteral("50"), 10);
    const entrega::CampoLeiaute valor = Campo_Do_Formato(QStringLiteral("14A"), 11);
    const QByteArray sufixo(40, '0');
    struct Caso {
        const char* nome;
        std::function<void(QList<QByteArray>&)> muda;
        qsizetype linha;  // 0-based index of the line at fault in the changed file
        QString problema; // "code key order"
    };
    const Caso casos[] = {
        {"a sheet-07 record, after an empty line",
         [&](QList<QByteArray>& c) {
             c.insert(r03 + 1, "R07 0000" + sufixo);
             c.insert(r03 + 1, QByteArray());
         },
         r03 + 2, QStringLiteral("900013 R07 01")},
        {"R80 is passed over",
         [&](QList<QByteArray>& c) { c.insert(r03 + 1, "R80 0000" + sufixo); }, -1,
         QStringLiteral("")},
        {"an unknown type", [&](QList<QByteArray>& c) { c.insert(r03 + 1, "R65 0000" + sufixo); },
         r03 + 1, QStringLiteral("900010 R65 01")},
        {"a malformed type", [&](QList<QByteArray>& c) { c.insert(r03 + 1, "r04A0000" + sufixo); },
         r03 + 1, QStringLiteral("900240 r04 01")},
        {"a second R01", [&](QList<QByteArray>& c) { c.insert(r03 + 1, l[1]); }, r03 + 1,
         QStringLiteral("900015 R01 01")},
        {"an IPI record of a sheet the declaration lacks",
         [&](QList<QByteArray>& c) { c.insert(r03 + 1, "R21 0000" + sufixo); }, r03 + 1,
         QStringLiteral("900020 R21 01")},
        {"a record one character short", [&](QList<QByteArray>& c) { c[r14].remove(40, 1); }, r14,
         QStringLiteral("900030 R14A ")},
        {"a letter in an amount", [&](QList<QByteArray>& c) { c[r14][valor.posInicial + 2] = 'A'; },
         r14, QStringLiteral("900240 R14A %1").arg(valor.ordem, 2, 10, QLatin1Char('0'))},
        {"a minus in an unsigned amount",
         [&](QList<QByteArray>& c) { c[r50][pct.posInicial - 1] = '-'; }, r50,
         QStringLiteral("900245 R50 %1").arg(pct.ordem, 2, 10, QLatin1Char('0'))},
        {"a refused character", [&](QList<QByteArray>& c) { c[r50][40] = ';'; }, r50,
         QStringLiteral("900007 R50 ")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Banco_Dados.Execute(QStringLiteral("Delete from ERRO_PENDENCIA"));
        QList<QByteArray> linhas = l;
        c.muda(linhas);
        const importacao::ResultadoImportacao r = Importa(Sela(Junta(linhas)));
        ASSERT_TRUE(r.armazenada) << tela.Textos().join(u'|').toStdString();
        // The same identity: the user was asked, and the old declaration is gone.
        EXPECT_EQ(tela.caixas.first().estilo, vbQuestion + vbYesNo);
        EXPECT_EQ(Banco_Dados.Valor(QStringLiteral("Select Count(*) from DECLARACAO")).toInt(), 1);
        QStringList esperado;
        if (c.linha >= 0)
            esperado << QStringLiteral("%1 %2 %3")
                            .arg(c.problema.section(u' ', 0, 0))
                            .arg(c.linha + 1, 5, 10, QLatin1Char('0'))
                            .arg(c.problema.section(u' ', 1));
        EXPECT_EQ(Problemas_Gravados(), esperado);
        EXPECT_EQ(Banco_Dados
                      .Valor(QStringLiteral(
                                 "Select Count(*) from ERRO_PENDENCIA Where In_Declaracao = ?"),
                             {r.declaracao})
                      .toInt(),
                  esperado.size());
    }
}

} // namespace

namespace {

// A replacing import stopped at any of its steps leaves everything as it was, the
// replaced declaration live, and says that nothing was imported.
TEST_F(EntradasRuins, FalhaEmCadaPassoDesfazTudo) {
    QStringList passos;
    Ponto_Interrupcao = [&](const QString& p) { passos << p; };
    {
        // The steps are learnt on a run that completes, then the database is new again.
        const importacao::ResultadoImportacao r = Importa(arquivo);
        ASSERT_TRUE(r.armazenada);
        Ponto_Interrupcao = nullptr;
        Banco_Dados.Close();
        pasta = std::make_unique<teste::PastaPrograma>();
        Banco_Dados = pasta->abre();
        PastaPrograma = pasta->caminho();
        id = Nova(Respondida(
            Escolhas(CNPJ_B, QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("1"))));
        Como_Janelas(id);
    }
    // Every kind of step once, and the first and last of the sheets' rows.
    QStringList escolhidos;
    for (const QString& p : passos)
        if (!p.startsWith(QLatin1String("Ficha ")) && !escolhidos.contains(p))
            escolhidos << p;
    for (const QString& p : passos)
        if (p.startsWith(QLatin1String("Ficha "))) {
            escolhidos << p;
            break;
        }
    for (qsizetype i = passos.size() - 1; i >= 0; --i)
        if (passos[i].startsWith(QLatin1String("Ficha "))) {
            escolhidos << passos[i];
            break;
        }
    ASSERT_TRUE(escolhidos.contains(QStringLiteral("Marca_Substituida")));
    ASSERT_TRUE(escolhidos.contains(QStringLiteral("Exclui_Substituida")));
    ASSERT_TRUE(escolhidos.contains(QStringLiteral("Atualiza_Va_RBT")));

    const QString antes = Retrato();
    // The failure comes back at every try: the user gives up.
    tela.respostaRepetir = vbCancel;
    for (const QString& alvo : escolhidos) {
        SCOPED_TRACE(alvo.toStdString());
        Ponto_Interrupcao = [&](const QString& p) {
            if (p == alvo)
                throw db::Erro(db::ErroDisco, QStringLiteral("Falha simulada"));
        };
        const importacao::ResultadoImportacao r = Importa(arquivo);
        Ponto_Interrupcao = nullptr;
        EXPECT_FALSE(r.armazenada);
        ASSERT_FALSE(tela.caixas.isEmpty());
        EXPECT_EQ(tela.caixas.last().texto, Texto("900006"));
        EXPECT_TRUE(tela.Textos().join(u'|').contains(QStringLiteral("Falha simulada")));
        EXPECT_EQ(Retrato(), antes);
        EXPECT_EQ(Banco_Dados.Valor(
                      QStringLiteral("Select In_Operacao || In_Decla_Excluida from DECLARACAO "
                                     "Where In_Declaracao = ?"),
                      {id}),
                  QStringLiteral("00"));
    }
}

// The issues of a stored declaration are written in its run's transaction: when the
// read of the issue list's columns fails before the first of them, nothing stays, the
// declaration nor an issue under its number.
TEST_F(EntradasRuins, ListaQueNaoSePodeGravarNaoFicaSemADeclaracao) {
    QList<QByteArray> linhas = ::Linhas(arquivo);
    linhas.insert(Linha(linhas, "R03") + 1, "r04A0000" + QByteArray(40, '0')); // 900240
    const QByteArray ruim = Sela(Junta(linhas));
    struct Caso {
        teste::ComandoFalha::Chamada chamada;
        int codigo;
    };
    const Caso casos[] = {
        {teste::ComandoFalha::Preparo, SQLITE_IOERR_READ},
        {teste::ComandoFalha::Passo, SQLITE_IOERR_READ},
        {teste::ComandoFalha::Preparo, SQLITE_ERROR},
    };
    tela.respostaRepetir = vbCancel;
    for (const Caso& c : casos) {
        SCOPED_TRACE(::testing::Message() << c.chamada << " " << c.codigo);
        const QString antes = Retrato();
        Banco_Dados.Close();
        Banco_Dados = pasta->abre(); // the list's columns not read yet
        tela.caixas.clear();
        importacao::ResultadoImportacao r;
        {
            teste::ComandoFalha falha;
            falha.Arma(c.chamada, "table_info(\"ERRO_PENDENCIA\")", 1, c.codigo);
            r = Importa(ruim);
            EXPECT_TRUE(falha.Falhou());
        }
        EXPECT_FALSE(r.armazenada);
        ASSERT_FALSE(tela.caixas.isEmpty());
        EXPECT_EQ(tela.caixas.last().texto, Texto("900006"));
        EXPECT_EQ(Banco_Dados.Valor(QStringLiteral("Select group_concat(In_Declaracao || ' ' || Nu_Mensagem) from "
                                                   "ERRO_PENDENCIA"))
                      .toString()
                      .toStdString(),
                  "");
        EXPECT_EQ(Retrato(), antes);
    }
    // Without the failure the same file is stored with its issue.
    tela.caixas.clear();
    const importacao::ResultadoImportacao r = Importa(ruim);
    ASSERT_TRUE(r.armazenada) << tela.Textos().join(u'|').toStdString();
    EXPECT_EQ(Banco_Dados.Valor(QStringLiteral("Select group_concat(Nu_Mensagem) from ERRO_PENDENCIA Where "
                                               "In_Declaracao = ?"),
                                {r.declaracao})
                  .toString(),
              QStringLiteral("900240"));
}

TEST_F(EntradasRuins, SubstituicaoRecusadaNadaMuda) {
    const QString antes = Retrato();
    tela.respostas = {vbNo};
    const QString caminho = pasta->arquivo(QStringLiteral("importar.dec"));
    QFile f(caminho);
    f.open(QIODevice::WriteOnly);
    f.write(arquivo);
    f.close();
    const importacao::ResultadoImportacao r = importacao::LerDisquete(caminho);
    EXPECT_FALSE(r.armazenada);
    EXPECT_EQ(tela.caixas.size(), 1); // the question alone
    EXPECT_TRUE(tela.caixas.first().texto.contains(QStringLiteral("11.444.777/0001-61")));
    EXPECT_EQ(Retrato(), antes);
}

// R01 where it does not belong, or no R01 at all: nothing is stored.
TEST_F(EntradasRuins, SemR01NaSegundaLinha) {
    const QList<QByteArray> l = ::Linhas(arquivo);
    QList<QByteArray> vazia = l;
    vazia.insert(1, QByteArray());
    QList<QByteArray> soTrailer = {l[0], l[Linha(l, "T9")]};
    struct Caso {
        const char* nome;
        QByteArray bytes;
        QStringList mensagens;
    };
    const Caso casos[] = {
        {"an empty line before R01", Sela(Junta(vazia)), {Texto("900002")}},
        {"the trailer right after the header",
         Sela(Junta(soTrailer)),
         {Texto("900002"), Texto("900006")}},
    };
    const QString antes = Retrato();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const importacao::ResultadoImportacao r = Importa(c.bytes);
        EXPECT_FALSE(r.armazenada);
        EXPECT_EQ(tela.Textos(), c.mensagens);
        EXPECT_EQ(Retrato(), antes);
    }
}

} // namespace

namespace {

// R01's gross revenue goes to the check row as a number of cents, or 0 when the
// columns are no number.
TEST_F(EntradasRuins, ReceitaBrutaDoR01) {
    const QList<QByteArray> l = ::Linhas(arquivo);
    struct Caso {
        const char* colunas;
        double valor;
    };
    for (const Caso& c :
         {Caso{"00000000012345", 123.45}, Caso{"0000000001234A", 0}, Caso{"-0000000001234", 0}}) {
        SCOPED_TRACE(c.colunas);
        db::Transacao t(Banco_Dados);
        QByteArray r01 = l[1];
        r01.replace(96, 14, c.colunas);
        r01.chop(1); // refused for its length: the check row stays to be read
        importacao::Execucao& e = Corrida(QString::fromLatin1(l[0] + "\r\n" + r01 + "\r\n"));
        e.PosArquivo = l[0].size() + 2;
        e.SeqRegistro = 1;
        importacao::LerR01(e);
        EXPECT_TRUE(e.ErroHeaderR01);
        ASSERT_NE(e.Declaracao_Temporaria, 0);
        EXPECT_EQ(
            Banco_Dados
                .Valor(QStringLiteral("Select Va_RBT from DECLARACAO Where In_Declaracao = ?"),
                       {e.Declaracao_Temporaria})
                .toDouble(),
            c.valor);
        EXPECT_EQ(Banco_Dados
                      .Valor(QStringLiteral(
                                 "Select In_Operacao || '/' || (In_Decla_Excluida = In_Declaracao) "
                                 "from DECLARACAO Where In_Declaracao = ?"),
                             {e.Declaracao_Temporaria})
                      .toString(),
                  QStringLiteral("3/1"));
    }
}

} // namespace
