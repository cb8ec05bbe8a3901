/*
 * Builds declarations, writes them as copy files and reduces both to values a test can compare.
 * SetUp gives each test zeroed copy state and a new destination folder; Completa then makes a
 * declaration, Grava copies it into that folder and Item reads the file back for a restore.
 * Conteudo turns a declaration's rows into text, so equal strings before and after mean the data
 * survived. The free functions take a copy apart into lines and join it again.
 */
#include "copia_teste.h"

#include "data/banco_dados.h"
#include "platform/texto/pagina_windows.h"
#include "support/verificacao_copia.h"

#include <QDir>
#include <QFile>

void CopiaTeste::SetUp() {
    DeclaracaoTeste::SetUp();
    VersaoBanco = QStringLiteral("VORN2009V21210");
    Zera_Estado_Copia();
    Progresso_Copia = nullptr;
    Ponto_Interrupcao_Copia = nullptr;
    destino = std::make_unique<teste::PastaTemporaria>();
}

void CopiaTeste::TearDown() {
    Ponto_Interrupcao_Copia = nullptr;
    DeclaracaoTeste::TearDown();
}

// The flags go into the record before Cria makes the declaration from it; Preenche and the
// TRANSPORTE row need the id Cria returns.
qint32 CopiaTeste::Completa(const QString& cnpj, const QString& situacao) {
    RegNovaDeclaracao d = Escolhas(cnpj, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), situacao);
    d.In_IPI = "1";
    d.In_Lucro_Exterior = "1";
    d.In_Oper_Exterior = "1";
    const qint32 id = Cria(d);
    Preenche(id);
    Banco_Dados.Execute(QStringLiteral("Insert into TRANSPORTE (In_Declaracao, In_Ficha, Seq_Campo, In_Periodo, "
                                       "In_Coluna, Va_Transporte) Values (?, '04A', 5, 0, 0, 3.25)"),
                        {id});
    return id;
}

// The path is worked out from the declaration's own row, so it says nothing about whether the file
// exists. CNPJ 11222333000181 gives the folder 11222333, from its first eight digits.
QString CopiaTeste::Grava(qint64 id, double livre, bool ultima) {
    GravarCopia(destino->caminho(), id, livre, ultima);
    db::Recordset rs = Banco_Dados.OpenRecordset(QStringLiteral("Select * from DECLARACAO Where In_Declaracao = ?"),
                                                 db::dbOpenSnapshot, {id});
    const QString cnpj = rs.Valor(QStringLiteral("Nu_CNPJ")).toString();
    return destino->arquivo(cnpj.left(8) + QLatin1Char('/') +
                            NomeArquivoCopia(cnpj, rs.Valor(QStringLiteral("In_Situacao_Declaracao")).toString(),
                                             rs.Valor(QStringLiteral("In_Retificadora")).toString(),
                                             rs.Valor(QStringLiteral("In_Evento")).toString()));
}

// EXPECT is used because ASSERT cannot return from a function with a value; after a failure the
// caller still gets an item, perhaps without usable data.
ItemCopia CopiaTeste::Item(const QString& caminho) {
    QList<TabelaCopia> leiaute;
    EXPECT_TRUE(Monta_Leiaute_Copia(Banco_Dados, leiaute).ok());
    ItemCopia item;
    item.caminho = caminho;
    EXPECT_TRUE(Confere_Copia(Le_Arquivo(caminho), leiaute, nullptr, &item.dados)) << caminho.toStdString();
    return item;
}

QString CopiaTeste::Conteudo(qint64 id) {
    QList<TabelaCopia> leiaute;
    EXPECT_TRUE(Monta_Leiaute_Copia(Banco_Dados, leiaute).ok());
    QString r;
    const auto linhas = [&](const TabelaCopia& t, const QString& chave, qint64 valor,
                            const std::function<void(qint64)>& filhas = nullptr) {
        db::Recordset rs = Banco_Dados.OpenRecordset(
            QStringLiteral("Select * from %1 Where %2 = ? Order By rowid").arg(t.nome, chave), db::dbOpenSnapshot, {valor});
        for (; !rs.Eof(); rs.MoveNext()) {
            r += t.nome + QLatin1Char(':');
            for (int i = 0; i < t.campos.size(); ++i) {
                const db::InfoCampo& c = t.campos[i];
                const QVariant v = rs.Valor(i);
                // Keys are masked because a restored declaration gets a new id; with them in the
                // text, it could not equal the original.
                if (c.autoNumero || c.nome == t.chave)
                    r += QLatin1Char('*');
                else if (c.tipo == db::dbText)
                    r += v.toString().trimmed().isEmpty() ? c.padrao.toString() : v.toString().trimmed();
                else
                    r += QString::number(v.toDouble(), 'g', 17);
                r += QLatin1Char('|');
            }
            r += QLatin1Char('\n');
            if (filhas)
                filhas(rs.Valor(1).toLongLong());
        }
    };
    // The layout is read from index 1. Tables with a parent are skipped here, as their rows are
    // written right after the parent row they belong to.
    for (int i = 1; i <= QtdTabelasCopia; ++i) {
        const TabelaCopia& t = leiaute[i];
        if (t.pai != 0)
            continue;
        if (t.filhas.isEmpty()) {
            linhas(t, QStringLiteral("In_Declaracao"), id);
            continue;
        }
        linhas(t, QStringLiteral("In_Declaracao"), id, [&](qint64 chave) {
            for (int f : t.filhas)
                linhas(leiaute[f], leiaute[f].chave, chave);
        });
    }
    return r;
}

// The match is on a whole box text, not a part of it, so p1 must be the value the message was
// shown with.
bool CopiaTeste::Mostrou(const QString& codigo, const ParametroMensagem& p1) const {
    return tela.Textos().contains(Compoe_Mensagem(codigo, p1));
}

// A file that cannot be opened gives the same empty result as an empty one.
QByteArray Le_Arquivo(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Grava_Arquivo(const QString& caminho, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(caminho).path());
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// "A\r\nB\r\n" splits into three pieces; the empty last one is dropped and each \r cut, leaving A
// and B.
QList<QByteArray> Linhas_Copia(const QByteArray& copia) {
    QList<QByteArray> linhas = copia.split('\n');
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    for (QByteArray& l : linhas)
        if (l.endsWith('\r'))
            l.chop(1);
    return linhas;
}

// Each line gets \r\n, the last included, so a copy without a final line break gains one.
QByteArray Junta_Linhas(const QList<QByteArray>& linhas) {
    QByteArray b;
    for (const QByteArray& l : linhas)
        b += l + "\r\n";
    return b;
}

QByteArray Refaz_Verificacao(QByteArray copia) { return teste::RefazVerificacaoCopia(std::move(copia)); }
