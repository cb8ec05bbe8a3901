// Writing backup copies: the file's lines, the question over an existing copy, the
// whole-or-nothing write, the space check, and the values a copy refuses.

#include "copia_teste.h"

#include "data/banco_dados.h"
#include "data/marcadores.h"
#include "declaration/exclusao.h"
#include "platform/arquivo/arquivo_novo.h"
#include "shell/utilitarios.h"
#include "support/comando_falha.h"
#include "support/disco_cheio.h"
#include "support/saida_falha.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QStorageInfo>

#include <sqlite3.h>

#include <cerrno>
#include <functional>

namespace {

QString Descricao(qint64 id) {
    db::Recordset rs = Banco_Dados.OpenRecordset(QStringLiteral("Select * from DECLARACAO Where In_Declaracao = ?"),
                                                 db::dbOpenSnapshot, {id});
    return Descricao_Declaracao(rs.Valor(QStringLiteral("Nu_CNPJ")).toString(),
                                rs.Valor(QStringLiteral("No_Nome_Empresarial")).toString().trimmed(),
                                rs.Valor(QStringLiteral("In_Situacao_Declaracao")).toString(),
                                rs.Valor(QStringLiteral("In_Retificadora")).toString());
}

QStringList Arquivos(const QString& pasta) {
    return QDir(pasta).entryList(QDir::Files | QDir::Hidden);
}

TEST_F(CopiaTeste, LinhasDaCopia) {
    Cria(Escolhas(CNPJ_B, "1", "1", "1")); // another declaration first: its rows stay out
    const qint32 id = Completa(CNPJ_A);
    const QString arquivo = Grava(id);
    ASSERT_TRUE(QFile::exists(arquivo)) << tela.Textos().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(QFileInfo(arquivo).fileName(), QStringLiteral("11222333000181-VORN-2009-2008-ORIGI.DBK"));
    EXPECT_EQ(tela.Textos(), QStringList{QStringLiteral("Declaração copiada com sucesso.")});
    EXPECT_EQ(QtdCopiasGravadas, 1);

    const QByteArray bytes = Le_Arquivo(arquivo);
    EXPECT_TRUE(bytes.endsWith(QByteArray("99VORN2009V21COPSEG01") + char(26) + "\r\n"));
    const QList<QByteArray> linhas = Linhas_Copia(bytes);
    EXPECT_EQ(linhas[0].size(), 46);
    EXPECT_TRUE(linhas[0].startsWith("00VORN2009V21COPSEG01VORN2009V21210"));
    // The stored check value is the running CRC of the lines.
    EXPECT_EQ(Refaz_Verificacao(bytes), bytes);
    EXPECT_TRUE(linhas[1].startsWith("01" + QByteArray::number(id).rightJustified(10, '0')));
    // Tables 1 to 52 in order, then the families parent by parent, then TRANSPORTE.
    QList<int> numeros;
    for (qsizetype i = 1; i + 1 < linhas.size(); ++i)
        numeros << linhas[i].left(2).toInt();
    QList<int> familias;
    for (int n : numeros)
        if (n >= 53 && (familias.isEmpty() || familias.last() != n))
            familias << n;
    EXPECT_EQ(familias, (QList<int>{53, 54, 53, 54, 55, 56, 57, 58, 59, 60, 61, 57, 58, 59, 60, 61, 62}));
    EXPECT_EQ(numeros.count(1), 1);
    EXPECT_TRUE(std::is_sorted(numeros.begin(), numeros.begin() + numeros.indexOf(53)));
    // The branch's IPI rows follow the branch's line.
    const qsizetype filial = numeros.lastIndexOf(57) + 1;
    EXPECT_TRUE(linhas[filial].contains("000262"));
    EXPECT_TRUE(linhas[filial + 1].startsWith("58"));
}

// Table 1 is chosen by the declaration's id: another row with the same fields (here one
// being replaced) adds no second DECLARACAO line.
TEST_F(CopiaTeste, UmaSoLinhaDeDeclaracao) {
    const qint32 id = Cria(Escolhas(CNPJ_A, "1", "1", "1"));
    Banco_Dados.Execute(QStringLiteral("Insert into DECLARACAO (Nu_CNPJ, In_Situacao_Declaracao, In_Retificadora, "
                                       "In_Evento, Da_Evento, In_Operacao, In_Decla_Excluida) "
                                       "Select Nu_CNPJ, In_Situacao_Declaracao, In_Retificadora, In_Evento, Da_Evento, "
                                       "999, 1 From DECLARACAO Where In_Declaracao = ?"),
                        {id});
    const QList<QByteArray> linhas = Linhas_Copia(Le_Arquivo(Grava(id)));
    int declaracoes = 0;
    for (const QByteArray& l : linhas)
        declaracoes += l.startsWith("01");
    EXPECT_EQ(declaracoes, 1);
}

// A second copy of the same declaration asks "001220": Yes replaces it, No leaves it,
// Cancel stops the run.
TEST_F(CopiaTeste, CopiaExistente) {
    const qint32 id = Completa(CNPJ_A);
    const QString arquivo = Grava(id);
    const QByteArray antes = Le_Arquivo(arquivo);
    Banco_Dados.Execute(QStringLiteral("Update PJ_IR_FONTE Set Va_IRRF = 11 Where In_Declaracao = ?"), {id});
    struct Caso {
        const char* caso;
        int resposta;
        bool substitui, interrompe;
    };
    for (const Caso& c : {Caso{"não", vbNo, false, false}, Caso{"cancelar", vbCancel, false, true},
                          Caso{"sim", vbYes, true, false}}) {
        tela.caixas.clear();
        tela.respostas = {c.resposta};
        QtdCopiasGravadas = 0;
        Grava(id);
        ASSERT_FALSE(tela.caixas.isEmpty()) << c.caso;
        EXPECT_EQ(tela.caixas[0].texto, Compoe_Mensagem(QStringLiteral("001220"), Descricao(id))) << c.caso;
        EXPECT_EQ(tela.caixas[0].estilo, vbYesNoCancel + vbQuestion) << c.caso;
        EXPECT_EQ(Le_Arquivo(arquivo) != antes, c.substitui) << c.caso;
        EXPECT_EQ(InterrompeOperacaoCopia, c.interrompe) << c.caso;
        EXPECT_EQ(QtdCopiasGravadas, c.substitui ? 1 : 0) << c.caso;
    }
    EXPECT_EQ(Arquivos(QFileInfo(arquivo).path()), QStringList{QFileInfo(arquivo).fileName()});
}

// A first copy goes to a name where nothing stood: a file another program makes at that
// name while the copy is written is never replaced; the copy fails and says so.
TEST_F(CopiaTeste, NomeTomadoDuranteAGravacao) {
    const qint32 id = Completa(CNPJ_A);
    const QString arquivo = Grava(id);
    ASSERT_TRUE(QFile::remove(arquivo));
    static QString tomado;
    tomado = arquivo;
    plataforma::Chamadas_Saida.abre = [](const char* c, int modo, mode_t permissoes) {
        QFile f(tomado);
        if (!f.exists() && f.open(QIODevice::WriteOnly))
            f.write("de outro programa");
        return plataforma::Chamadas_Saida_Sistema().abre(c, modo, permissoes);
    };
    const auto restaura = qScopeGuard([] { plataforma::Chamadas_Saida = plataforma::Chamadas_Saida_Sistema(); });
    tela.caixas.clear();
    tela.respostas = {vbCancel, vbCancel};
    QtdCopiasGravadas = 0;
    Grava(id);
    EXPECT_EQ(Le_Arquivo(arquivo), QByteArray("de outro programa"));
    EXPECT_EQ(QtdCopiasGravadas, 0);
    EXPECT_FALSE(tela.caixas.isEmpty());
    EXPECT_EQ(Arquivos(QFileInfo(arquivo).path()), QStringList{QFileInfo(arquivo).fileName()});
}

// A copy of the same declaration under another name is replaced where it lies: the
// folder keeps one copy of it.
TEST_F(CopiaTeste, CopiaAntigaDeOutroNome) {
    const qint32 id = Cria(Escolhas(CNPJ_A, "1", "1", "1", "1"));
    const QString antigo = Grava(id);
    ASSERT_TRUE(antigo.endsWith(QLatin1String("-EXTINCAO.DBK"))) << antigo.toStdString();
    const QString renomeado = antigo.chopped(4) + QStringLiteral("-A.DBK");
    ASSERT_TRUE(QFile::rename(antigo, renomeado));
    const QByteArray antes = Le_Arquivo(renomeado);
    Banco_Dados.Execute(QStringLiteral("Update DECLARACAO Set No_Nome_Empresarial = 'Outro Nome' Where In_Declaracao = ?"),
                        {id});
    tela.caixas.clear();
    Grava(id);
    ASSERT_FALSE(tela.caixas.isEmpty());
    EXPECT_TRUE(tela.caixas[0].texto.startsWith(Obtem_Mensagem(QStringLiteral("001220")).section(u'#', 0, 0)));
    EXPECT_EQ(Arquivos(QFileInfo(antigo).path()), QStringList{QFileInfo(renomeado).fileName()});
    EXPECT_NE(Le_Arquivo(renomeado), antes);
}

// Declarations of one CNPJ, situation and kind that differ in their event or its date
// are other declarations: each backup leaves the others' copies alone and asks nothing
// about them; a copy that takes the same name as another's goes beside it.
TEST_F(CopiaTeste, CopiasDeOutrosEventosFicam) {
    const qint32 extincao = Cria(Escolhas(CNPJ_A, "1", "1", "1", "1", "0", "0101", "3006"));
    RegNovaDeclaracao d = Escolhas(CNPJ_A, "1", "1", "1", "1", "0", "0101", "3006");
    d.In_Evento = "6";
    const qint32 cisao = Cria(d);
    d = Escolhas(CNPJ_A, "1", "1", "1", "1", "0", "0101", "3009");
    const qint32 extincaoSetembro = Cria(d);

    const QString arquivoExtincao = Grava(extincao);
    const QByteArray copiaExtincao = Le_Arquivo(arquivoExtincao);
    const QString arquivoCisao = Grava(cisao);
    EXPECT_TRUE(arquivoCisao.endsWith(QLatin1String("-CISAOPARCIAL.DBK"))) << arquivoCisao.toStdString();
    tela.caixas.clear();
    QtdCopiasGravadas = 0;
    Grava(extincaoSetembro);
    EXPECT_EQ(tela.Textos(), QStringList{QStringLiteral("Declaração copiada com sucesso.")});
    EXPECT_EQ(Le_Arquivo(arquivoExtincao), copiaExtincao);
    EXPECT_TRUE(QFile::exists(arquivoCisao));
    const QStringList arquivos = Arquivos(QFileInfo(arquivoExtincao).path());
    ASSERT_EQ(arquivos.size(), 3) << arquivos.join(QLatin1Char(' ')).toStdString();

    // Each copy holds its own declaration.
    QList<TabelaCopia> leiaute;
    ASSERT_TRUE(Monta_Leiaute_Copia(Banco_Dados, leiaute).ok());
    QStringList datas;
    for (const QString& a : arquivos) {
        DeclaracaoCopia lida;
        ASSERT_TRUE(Confere_Copia(Le_Arquivo(QFileInfo(arquivoExtincao).dir().filePath(a)), leiaute, nullptr, &lida));
        datas << lida.In_Evento + QLatin1Char(' ') + lida.Da_Evento;
    }
    datas.sort();
    EXPECT_EQ(datas, (QStringList{QStringLiteral("1 30062009"), QStringLiteral("1 30092009"),
                                  QStringLiteral("6 30062009")}));

    // The same declaration again: the question names its event and the event's date.
    tela.caixas.clear();
    tela.respostas = {vbNo};
    Grava(cisao);
    ASSERT_EQ(tela.caixas.size(), 1);
    EXPECT_TRUE(tela.caixas[0].texto.startsWith(Obtem_Mensagem(QStringLiteral("001220")).section(u'#', 0, 0)));
    EXPECT_TRUE(tela.caixas[0].texto.contains(Descricao(cisao)));
    EXPECT_TRUE(tela.caixas[0].texto.contains(QStringLiteral("Cisão Parcial"))) << tela.caixas[0].texto.toStdString();
    EXPECT_TRUE(tela.caixas[0].texto.contains(QStringLiteral("30/06/2009"))) << tela.caixas[0].texto.toStdString();
}

// A medium with room for fewer bytes than the copy, the free space it reports
// notwithstanding: nothing is reported copied, an earlier copy stays byte for byte, and
// a first copy leaves neither its file nor the CNPJ-root folder. With room for the whole
// copy, it is written.
TEST_F(CopiaTeste, DiscoCheio) {
    const qint32 id = Completa(CNPJ_A);
    const QString arquivo = Grava(id);
    const QByteArray anterior = Le_Arquivo(arquivo);
    const qint64 tamanho = anterior.size();
    Banco_Dados.Execute(QStringLiteral("Update PJ_IR_FONTE Set Va_IRRF = 11 Where In_Declaracao = ?"), {id});
    const QString raiz = QFileInfo(arquivo).path();
    for (const bool primeira : {false, true})
        for (const qint64 livres : {qint64(0), qint64(100), tamanho / 2, tamanho - 1, tamanho}) {
            const QString caso = QStringLiteral("%1, %2 de %3 bytes livres")
                                     .arg(primeira ? QStringLiteral("primeira cópia") : QStringLiteral("sobre a anterior"))
                                     .arg(livres)
                                     .arg(tamanho);
            QDir(raiz).removeRecursively();
            if (!primeira)
                Grava_Arquivo(arquivo, anterior);
            tela.caixas.clear();
            QtdCopiasGravadas = 0;
            {
                teste::DiscoCheio cheio(livres);
                Grava(id);
            }
            if (livres == tamanho) {
                EXPECT_EQ(QtdCopiasGravadas, 1) << caso.toStdString();
                EXPECT_EQ(Le_Arquivo(arquivo).size(), tamanho) << caso.toStdString();
                continue;
            }
            EXPECT_EQ(QtdCopiasGravadas, 0) << caso.toStdString();
            EXPECT_TRUE(Mostrou(QStringLiteral("001230"), QStorageInfo(destino->caminho()).rootPath()))
                << caso.toStdString() << ": " << tela.Textos().join(QStringLiteral(" | ")).toStdString();
            if (primeira) {
                EXPECT_FALSE(QDir(raiz).exists()) << caso.toStdString();
            } else {
                EXPECT_EQ(Arquivos(raiz), QStringList{QFileInfo(arquivo).fileName()}) << caso.toStdString();
                EXPECT_TRUE(Le_Arquivo(arquivo) == anterior) << caso.toStdString();
            }
        }
}

// A copy the system refuses for want of permission (a folder or medium that may not be
// written): the user reads the catalogue's text of a permission denied, on its own for
// the last declaration and before the question to go on otherwise; nothing is written.
TEST_F(CopiaTeste, PermissaoNegada) {
    const qint32 id = Cria(Escolhas(CNPJ_A, "1", "1", "1"));
    const QString permissao = Compoe_Mensagem(QStringLiteral("991070"));
    const struct {
        const char* caso;
        teste::SaidaFalha::Chamada chamada;
        int erro;
        bool ultima;
        QString texto;
    } casos[] = {
        {"pasta da raiz", teste::SaidaFalha::CriacaoPasta, EACCES, true, permissao},
        {"arquivo", teste::SaidaFalha::Abertura, EACCES, true, permissao},
        {"meio só de leitura, com outras declarações a copiar", teste::SaidaFalha::Abertura, EROFS, false,
         permissao + QStringLiteral("\n\nDeseja continuar com a gravação da cópia de segurança?")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        tela.caixas.clear();
        tela.respostas = {vbYes};
        QtdCopiasGravadas = 0;
        QString arquivo;
        {
            teste::SaidaFalha saida;
            saida.Arma(c.chamada, 1, c.erro);
            arquivo = Grava(id, 1e12, c.ultima);
            EXPECT_TRUE(saida.Falhou());
        }
        EXPECT_EQ(tela.Textos(), QStringList{c.texto});
        EXPECT_EQ(QtdCopiasGravadas, 0);
        EXPECT_FALSE(QFile::exists(arquivo));
    }
}

// The space check: the copy's length, and 512 bytes more for a new CNPJ-root folder.
TEST_F(CopiaTeste, EspacoLivre) {
    const qint32 id = Cria(Escolhas(CNPJ_A, "1", "1", "1"));
    QByteArray texto;
    ASSERT_TRUE(Monta_Copia(id, texto).ok());
    const QString arquivo = Grava(id, double(texto.size() + 511));
    EXPECT_FALSE(QFile::exists(arquivo));
    EXPECT_FALSE(QDir(QFileInfo(arquivo).path()).exists());
    EXPECT_EQ(tela.caixas.size(), 1);
    EXPECT_TRUE(Mostrou(QStringLiteral("001230"), QStorageInfo(destino->caminho()).rootPath()));
    tela.caixas.clear();
    Grava(id, double(texto.size() + 512));
    EXPECT_TRUE(QFile::exists(arquivo));
}

// Values the copy cannot carry: nothing is written and the message names the table and
// the column.
TEST_F(CopiaTeste, ValoresRecusados) {
    struct Caso {
        const char* caso;
        const char* tabela;
        const char* coluna;
        QVariant valor;
    };
    const Caso casos[] = {
        {"quebra de linha", "DECLARACAO", "No_Nome_Empresarial", QStringLiteral("EMPRESA\r\nLTDA")},
        {"fora da página de código", "DECLARACAO", "No_Nome_Empresarial", QStringLiteral("EMPRESA \u0100")},
        {"largo demais", "PJ_IR_FONTE", "Va_IRRF", 1e15},
    };
    for (const Caso& c : casos) {
        const qint32 id = Completa(CNPJ_A);
        Banco_Dados.Execute(QStringLiteral("Update %1 Set %2 = ? Where In_Declaracao = ?")
                                .arg(QLatin1String(c.tabela), QLatin1String(c.coluna)),
                            {c.valor, id});
        tela.caixas.clear();
        const QString arquivo = Grava(id);
        EXPECT_FALSE(QFile::exists(arquivo)) << c.caso;
        ASSERT_EQ(tela.caixas.size(), 1) << c.caso;
        EXPECT_TRUE(tela.caixas[0].texto.contains(QLatin1String(c.tabela))) << c.caso;
        EXPECT_TRUE(tela.caixas[0].texto.contains(QLatin1String(c.coluna))) << c.caso;
        EXPECT_EQ(tela.caixas[0].estilo, vbCritical) << c.caso;
        Banco_Dados.Execute(QStringLiteral("Delete from DECLARACAO"));
    }
}

// Cancel between the tables abandons the declaration; nothing is written.
TEST_F(CopiaTeste, CancelarEntreTabelas) {
    const qint32 id = Completa(CNPJ_A);
    Progresso_Copia = [](int tabela) {
        if (tabela == 10)
            CancelaGravacaoCopia = true;
    };
    const QString arquivo = Grava(id);
    Progresso_Copia = nullptr;
    EXPECT_FALSE(QFile::exists(arquivo));
    EXPECT_EQ(tela.Textos(), QStringList{QStringLiteral("Gravação da cópia de segurança atual cancelada.")});
    EXPECT_EQ(QtdCopiasGravadas, 0);
}

// The success message comes after the last declaration of the selection.
TEST_F(CopiaTeste, VariasDeclaracoes) {
    const qint32 a = Cria(Escolhas(CNPJ_A, "1", "1", "1"));
    const qint32 b = Cria(Escolhas(CNPJ_B, "1", "1", "1"));
    Grava(a, 1e12, false);
    EXPECT_TRUE(tela.caixas.isEmpty());
    Grava(b, 1e12, true);
    EXPECT_EQ(tela.Textos(), QStringList{QStringLiteral("Declarações copiadas com sucesso.")});
}

// The operations that hand their outcome back to the window tell a failure the engine
// gave in its own English words by the catalogue's text of its kind, as every box does.
TEST_F(CopiaTeste, FalhaDoMotorNasPalavrasDoCatalogo) {
    const qint32 id = Completa(CNPJ_A);
    const ItemCopia item = Item(Grava(id));
    const QString danificado = Compoe_Mensagem(QStringLiteral("009040"));
    const QString outra = Compoe_Mensagem(QStringLiteral("009000"));
    const struct {
        const char* operacao;
        const char* trecho; // of the statement whose step fails
        int codigo;
        std::function<QString()> passo; // the text the user reads
        QString esperado;
    } casos[] = {
        {"cópia", "PJ_IR_FONTE", SQLITE_CORRUPT,
         [id] {
             QByteArray texto;
             return Monta_Copia(id, texto).descricao;
         },
         danificado},
        {"restauração", "And In_Retificadora = ? And In_Operacao = 0", SQLITE_CORRUPT,
         [this, &item] {
             tela.caixas.clear();
             Zera_Estado_Copia();
             Recupera_Copia(item, true);
             return tela.Textos().join(QLatin1Char('\n'));
         },
         Texto_Erro_Arquivo(db::ErroBancoCorrompido, danificado)},
        {"exclusão", "Delete from DECLARACAO", SQLITE_CONSTRAINT, [id] { return Exclui_Declaracao(id).descricao; },
         outra},
        {"marca de substituição", "In_Operacao = 999", SQLITE_CORRUPT,
         [id] { return MarcaDeclaracaoExistente(id, id + 1).descricao; }, danificado},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.operacao);
        teste::ComandoFalha falha;
        falha.Arma(teste::ComandoFalha::Passo, c.trecho, 1, c.codigo);
        const QString texto = c.passo();
        EXPECT_TRUE(falha.Falhou());
        EXPECT_EQ(texto.toStdString(), c.esperado.toStdString());
    }
    EXPECT_FALSE(danificado.startsWith(QStringLiteral("****")));
    EXPECT_FALSE(outra.startsWith(QStringLiteral("****")));
}

} // namespace
