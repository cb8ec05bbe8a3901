// The carry-over from the previous edition's database: a previous program folder is
// built beside the test's program folder from a copy of the built database, with the
// same workgroup account under the previous edition's file names.

#include "declaracao_teste.h"

#include "declaration/transporte_anterior.h"

#include "support/vfs_falha.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>


#include <cerrno>
#include <functional>

namespace {

QByteArray Resumo(const QString& arquivo) {
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// The registration columns of a previous declaration, each value told apart by a tag.
QVariantMap Cadastro(const QString& tag) {
    QVariantMap m{
        {"No_Nome_Empresarial", "EMPRESA " + tag}, {"Co_Natureza_Juridica", "2062"},
        {"Co_Atividade_Economica", "1011201"},   {"No_Logradouro", "RUA " + tag},
        {"Nu_Numero", "12"},                        {"No_Complemento", QVariant()},
        {"No_Bairro", ""},                          {"Co_Municipio", "7107"},
        {"Co_Tipo_Logradouro", "01"},               {"Co_UF_Logradouro", "SP"},
        {"Nu_CEP_UF_Logradouro", "01001000"},       {"Nu_DDD_Logradouro", "11"},
        {"Nu_Telefone", "33334444"},                {"Nu_DDD_Fax", "11"},
        {"Nu_Fax", "33335555"},                     {"Nu_Caixa_Postal", "123"},
        {"Co_UF_Caixa_Postal", "RJ"},               {"Nu_CEP_Caixa_Postal", "20000000"},
        {"No_Email", "a@b.com"}};
    return m;
}

QVariantMap Pessoas(const QString& tag) {
    return {{"No_Representante", "REPRESENTANTE " + tag},
            {"Nu_CPF_Representante", "11144477735"},
            {"Nu_DDD_Telefone_Representante", "21"},
            {"Nu_Telefone_Representante", "22223333"},
            {"Nu_Ramal_Representante", "45"},
            {"Nu_DDD_Fax_Representante", ""},
            {"Nu_Fax_Representante", QVariant()},
            {"No_Email_Representante", "r@b.com"},
            {"No_Responsavel", "RESPONSAVEL " + tag},
            {"Nu_CPF_Responsavel", "52998224725"},
            {"Nu_CRC_Responsavel", "SP123456"},
            {"Co_UF_CRC_Responsavel", "SP"},
            {"Nu_DDD_Telefone_Responsavel", "11"},
            {"Nu_Telefone_Responsavel", "44445555"},
            {"Nu_Ramal_Responsavel", "9"},
            {"Nu_DDD_Fax_Responsavel", "11"},
            {"Nu_Fax_Responsavel", "44446666"},
            {"No_Email_Responsavel", "c@b.com"}};
}

struct Anterior {
    QString situacao = "0";
    QString retificadora = "0";
    QString tag;
    bool representante = true;
    QString cnpj = CNPJ_A;
    QString forma = "1";
    QString fim = "3112";
    QString qualificacao = "1";
};

qint64 Insere(db::Banco& b, const QString& tabela, const QVariantMap& m) {
    QStringList nomes = m.keys();
    QVariantList valores;
    for (const QString& n : nomes)
        valores << m.value(n);
    b.Execute("Insert Into " + tabela + " (" + nomes.join(", ") + ") Values (" +
                  QStringList(nomes.size(), "?").join(", ") + ")",
              valores);
    return b.Valor("Select Max(rowid) From " + tabela).toLongLong();
}

} // namespace

class TransporteAnterior : public DeclaracaoTeste {
  protected:
    void SetUp() override {
        DeclaracaoTeste::SetUp();
        ASSERT_TRUE(raiz.isValid());
        QDir(raiz.path()).mkpath("programa");
        PastaPrograma = raiz.filePath("programa");
        anterior = raiz.filePath(NomePastaAnterior);
        Registra_Transporte_Anterior();
    }
    void TearDown() override {
        Fecha_BancoAnterior(Pasta_ProgramaAnterior());
        DeclaracaoTeste::TearDown();
    }

    QString BancoAnterior() const { return anterior + "/" + NomeBancoAnterior; }

    // The previous program folder: the built database and the workgroup account.
    void Instala() {
        QDir().mkpath(anterior);
        const QDir origem(teste::PastaConstruida());
        ASSERT_TRUE(QFile::copy(origem.filePath("VORN2009V21.MDB"), BancoAnterior()));
        ASSERT_TRUE(QFile::copy(origem.filePath("VORN2009V21.mdw"), anterior + NomeGrupoAnterior));
        ASSERT_TRUE(QFile::copy(origem.filePath("VORN2009V21.ini"), anterior + "/" + NomeCredenciaisAnterior));
    }

    qint64 Declara(const Anterior& a) {
        db::Banco b = db::Banco::Abrir(BancoAnterior());
        QVariantMap d = Cadastro(a.tag);
        d.insert("Nu_CNPJ", a.cnpj);
        d.insert("In_Situacao_Declaracao", a.situacao);
        d.insert("In_Retificadora", a.retificadora);
        d.insert("In_Forma_Tributacao", a.forma);
        d.insert("Da_Periodo_Final", a.fim);
        d.insert("In_Qualificacao_PJ", a.qualificacao);
        const qint64 id = Insere(b, "DECLARACAO", d);
        if (a.representante) {
            QVariantMap r = Pessoas(a.tag);
            r.insert("In_Declaracao", id);
            Insere(b, "REPRESENTANTE_RESPONSAVEL", r);
        }
        b.Close();
        return id;
    }

    void Bem(qint64 declaracao, double inicio, double fim, const QString& descricao) {
        db::Banco b = db::Banco::Abrir(BancoAnterior());
        Insere(b, "PJ_BENS_EXTERIOR",
               {{"In_Declaracao", declaracao}, {"Co_Tipo_Bem", "01"}, {"Co_Pais", "105"},
                {"No_Descricao", descricao}, {"Va_AnoAnterior", inicio}, {"Va_AnoCalendario", fim},
                {"No_Tipo_Bem", "IMOVEL"}, {"No_Pais", "BRASIL"}, {"Nu_Ordem", 1}});
        b.Close();
    }

    // Runs Ok of the new-declaration window on the choices; the new declaration's id.
    qint32 Nova(const QString& forma = "1", const QString& cnpj = CNPJ_A) {
        Escolhas(cnpj, forma, "1", forma == "7" ? "06" : "1");
        EXPECT_EQ(Grava_NovaDeclaracao(), FimNova::Conclui);
        return Declaracao_Atual.In_Declaracao;
    }

    QVariantMap Linha(const QString& tabela, qint32 id) {
        db::Recordset rs = Banco_Dados.OpenRecordset("Select * From " + tabela + " Where In_Declaracao = ?",
                                                     db::dbOpenSnapshot, {id});
        QVariantMap m;
        for (int i = 0; i < rs.FieldCount(); ++i)
            m.insert(rs.Fields(i).Name(), rs.Valor(i));
        return m;
    }

    // Every file of the previous folder with its bytes.
    QStringList Arquivos() const {
        QStringList l;
        for (const QString& n : QDir(anterior).entryList(QDir::Files | QDir::Hidden))
            l << n + " " + QString::fromLatin1(Resumo(anterior + "/" + n).toHex());
        return l;
    }

    // The previous file as a write stopped midway leaves it: the journal beside the file,
    // part of the new pages (the changes run) already written over it.
    void GravacaoInterrompida(const QStringList& mudancas) {
        db::Banco b = db::Banco::Abrir(BancoAnterior());
        b.Execute("Pragma cache_size = 2");
        b.BeginTrans();
        for (const QString& m : mudancas)
            b.Execute(m);
        ASSERT_TRUE(QFile::copy(BancoAnterior(), anterior + "/meio"));
        ASSERT_TRUE(QFile::copy(BancoAnterior() + "-journal", anterior + "/meio-journal"));
        b.Rollback();
        b.Close();
        QFile::remove(BancoAnterior());
        QFile::rename(anterior + "/meio", BancoAnterior());
        QFile::rename(anterior + "/meio-journal", BancoAnterior() + "-journal");
    }

    bool Perguntou(const QString& trecho) const {
        for (const auto& c : tela.caixas)
            if (c.texto.contains(trecho))
                return true;
        return false;
    }

    QTemporaryDir raiz;
    QString anterior;
};

// The previous folder stays byte for byte as it was, whatever the file's journal mode: a
// file left in write-ahead mode by the previous edition is read as it is, not put back
// in another mode, and nothing is made beside it.
TEST_F(TransporteAnterior, CopiaCadastroDaDeclaracaoPreferidaSemAlterarOBancoAnterior) {
    // The first of each pair is the one copied from.
    struct Caso {
        const char* nome;
        Anterior preferida, outra;
        bool wal = false;
    } casos[] = {
        {"retificadora antes da original", {.retificadora = "1", .tag = "RET"}, {.tag = "ORIG"}},
        {"situacao especial antes da normal", {.situacao = "1", .tag = "ESP"}, {.tag = "NORMAL"}},
        {"sem representante nao conta", {.tag = "COM"}, {.retificadora = "1", .tag = "SEM", .representante = false}},
        {"arquivo em modo wal", {.retificadora = "1", .tag = "WAL"}, {.tag = "ORIG"}, true},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        QDir(anterior).removeRecursively();
        Instala();
        Declara(caso.outra);
        Declara(caso.preferida);
        if (caso.wal) {
            db::Banco b = db::Banco::Abrir(BancoAnterior());
            ASSERT_EQ(b.Valor("Pragma journal_mode = WAL").toString(), "wal");
            b.Close();
        }
        const QStringList antes = Arquivos();
        tela.caixas.clear();

        const qint32 id = Nova();
        ASSERT_NE(id, 0);
        EXPECT_TRUE(Perguntou("do ano anterior na pasta " + anterior));
        const QVariantMap d = Linha("DECLARACAO", id);
        const QVariantMap esperado = Cadastro(caso.preferida.tag);
        for (auto it = esperado.begin(); it != esperado.end(); ++it)
            EXPECT_EQ(d.value(it.key()), it.value()) << it.key().toStdString();
        const QVariantMap r = Linha("REPRESENTANTE_RESPONSAVEL", id);
        const QVariantMap pessoas = Pessoas(caso.preferida.tag);
        for (auto it = pessoas.begin(); it != pessoas.end(); ++it)
            EXPECT_EQ(r.value(it.key()), it.value()) << it.key().toStdString();
        // The identification keeps the new window's choices.
        EXPECT_EQ(d.value("In_Retificadora").toString(), "0");
        EXPECT_EQ(d.value("In_Situacao_Declaracao").toString(), "0");
        EXPECT_EQ(Declaracao_Atual.No_Nome_Empresarial.trimmed(), "EMPRESA " + caso.preferida.tag);
        EXPECT_EQ(Declaracao_Atual.Co_UF_Logradouro, "SP");
        EXPECT_FALSE(BancoAnterior_Aberto() || Anterior_Lido());
        EXPECT_EQ(Arquivos(), antes);
        Banco_Dados.Execute("Delete From DECLARACAO");
    }
}

TEST_F(TransporteAnterior, SemBancoUtilizavelADeclaracaoSegueSemTransporte) {
    // What the previous folder holds, and whether a box reports it.
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
        bool avisa;
    } casos[] = {
        {"pasta ausente", [] {}, false},
        {"arquivo danificado",
         [this] {
             Instala();
             QFile f(BancoAnterior());
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             f.write(QByteArray(4096, 'x'));
         },
         true},
        {"pasta no lugar do arquivo", [this] { QDir().mkpath(BancoAnterior()); }, false},
        {"arquivo de grupo ausente",
         [this] {
             Instala();
             Declara({.tag = "X"});
             QFile::remove(anterior + NomeGrupoAnterior);
         },
         true},
        {"tabela ausente",
         [this] {
             Instala();
             db::Banco b = db::Banco::Abrir(BancoAnterior());
             b.Execute("Pragma foreign_keys = OFF");
             b.Execute("Drop Table REPRESENTANTE_RESPONSAVEL");
             b.Close();
         },
         true},
        {"empresa que nao esta nele",
         [this] {
             Instala();
             Declara({.tag = "B", .cnpj = CNPJ_B});
         },
         false},
        // The previous edition stopped in the middle of a commit: its journal synced
        // beside the file, part of the new pages already written over it. Opening it
        // to write would roll that back, changing the previous edition's files.
        {"gravacao interrompida",
         [this] {
             Instala();
             Declara({.tag = "X"});
             GravacaoInterrompida({"Update CB_MUNICIPIO Set No_Municipio = Lower(No_Municipio)"});
         },
         true},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        QDir(anterior).removeRecursively();
        caso.prepara();
        const QStringList antes = Arquivos();
        tela.caixas.clear();

        const qint32 id = Nova();
        ASSERT_NE(id, 0);
        EXPECT_FALSE(Perguntou("Deseja recuperar os dados cadastrais"));
        EXPECT_EQ(Perguntou("banco de dados do ano anterior"), caso.avisa);
        EXPECT_TRUE(Linha("DECLARACAO", id).value("No_Nome_Empresarial").toString().trimmed().isEmpty());
        EXPECT_FALSE(BancoAnterior_Aberto() || Anterior_Lido());
        EXPECT_EQ(Arquivos(), antes);
        Banco_Dados.Execute("Delete From DECLARACAO");
    }
}

TEST_F(TransporteAnterior, RespostaNaoOuCancelarNaoCopia) {
    Instala();
    Declara({.tag = "A"});
    tela.respostas = {vbNo, vbNo};
    const qint32 id = Nova();
    EXPECT_TRUE(Linha("DECLARACAO", id).value("No_Nome_Empresarial").toString().trimmed().isEmpty());
    EXPECT_FALSE(BancoAnterior_Aberto() || Anterior_Lido());

    Banco_Dados.Execute("Delete From DECLARACAO");
    tela.respostas = {vbCancel};
    Escolhas(CNPJ_A, "1", "1", "1");
    EXPECT_EQ(Grava_NovaDeclaracao(), FimNova::Volta);
    EXPECT_EQ(Banco_Dados.Valor("Select Count(*) From DECLARACAO").toInt(), 0);
    EXPECT_FALSE(BancoAnterior_Aberto() || Anterior_Lido());
}

TEST_F(TransporteAnterior, MunicipioSoComAPastaDevolvida) {
    Instala();
    Declara({.tag = "M"});
    const qint32 id = Cria(Escolhas(CNPJ_A, "1", "1", "1"));
    const QString achada = Localiza_DeclaracaoAnterior(CNPJ_A);
    ASSERT_EQ(achada, QDir::cleanPath(anterior));

    Recupera_DadosCadastrais(id, achada + "/");
    const QVariantMap d = Linha("DECLARACAO", id);
    EXPECT_EQ(d.value("Co_Municipio").toString(), "");
    EXPECT_EQ(d.value("No_Logradouro").toString(), "RUA M");

    // The empty text and another folder leave what was read held.
    Fecha_BancoAnterior(QString());
    Fecha_BancoAnterior(achada.toUpper());
    EXPECT_TRUE(Anterior_Lido());
    Fecha_BancoAnterior(achada);
    EXPECT_FALSE(Anterior_Lido());
}

TEST_F(TransporteAnterior, BensDoExteriorLevamOValorFinalComoInicial) {
    Instala();
    const qint64 origem = Declara({.tag = "B"});
    Bem(origem, 1.5, 10.25, "UM");
    Bem(origem, 2, 20, "DOIS");
    Bem(origem, 3, 30, "TRES");

    const qint32 id = Nova();
    EXPECT_TRUE(Perguntou("Foram encontrados Ativos no Exterior"));
    db::Recordset rs = Banco_Dados.OpenRecordset(
        "Select * From PJ_BENS_EXTERIOR Where In_Declaracao = ? Order By In_Seq_Bens", db::dbOpenSnapshot, {id});
    QStringList descricoes;
    QList<double> inicios, fins;
    for (; !rs.Eof(); rs.MoveNext()) {
        descricoes << rs.Valor("No_Descricao").toString();
        inicios << rs.Valor("Va_AnoAnterior").toDouble();
        fins << rs.Valor("Va_AnoCalendario").toDouble();
        EXPECT_EQ(rs.Valor("No_Pais").toString(), "BRASIL");
    }
    EXPECT_EQ(descricoes, QStringList({"UM", "DOIS", "TRES"}));
    EXPECT_EQ(inicios, QList<double>({10.25, 20, 30}));
    EXPECT_EQ(fins, QList<double>({0, 0, 0}));
}

TEST_F(TransporteAnterior, BensSoQuandoAsDeclaracoesSeCorrespondem) {
    // The previous declaration and the new form; whether the assets are offered.
    struct Caso {
        const char* nome;
        Anterior anterior;
        QString forma;
        bool oferece;
    } casos[] = {
        {"real anual nos dois anos", {.tag = "1"}, "1", true},
        {"ano anterior encerrado antes de dezembro", {.tag = "2", .fim = "3006"}, "1", false},
        {"qualificacao diferente", {.tag = "3", .qualificacao = "2"}, "1", false},
        {"nova declaracao presumida", {.tag = "4"}, "3", false},
        {"isenta do tipo 06 nos dois anos", {.tag = "5", .forma = "7", .qualificacao = ""}, "7", true},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        QDir(anterior).removeRecursively();
        Instala();
        Anterior a = caso.anterior;
        const qint64 origem = Declara(a);
        if (a.forma == "7") {
            db::Banco b = db::Banco::Abrir(BancoAnterior());
            b.Execute("Update DECLARACAO Set In_Tipo_Entidade_Imunes_Isentas = '06' Where In_Declaracao = ?",
                      {origem});
            b.Close();
        }
        Bem(origem, 1, 2, "BEM");
        tela.caixas.clear();
        const qint32 id = Nova(caso.forma);
        ASSERT_NE(id, 0);
        EXPECT_EQ(Perguntou("Foram encontrados Ativos no Exterior"), caso.oferece);
        EXPECT_EQ(Linhas("PJ_BENS_EXTERIOR", id), caso.oferece ? 1 : 0);
        Banco_Dados.Execute("Delete From DECLARACAO");
    }
}

// The previous year's file changed by another program while question 000172 waits: a
// row deleted and the company renamed, the file rewritten whole (its pages moved), or a
// write of it interrupted there (a hot journal beside it, its new pages half written
// over the file). The file is not open while the question waits; what is carried over is
// what the file held, whole, when it was read before the question: the registration
// data and the assets of one and the same version.
TEST_F(TransporteAnterior, ValoresLidosInteirosAntesDaPergunta) {
    struct Caso {
        const char* nome;
        std::function<void()> muda;
    } casos[] = {
        {"linha apagada e nome mudado",
         [this] {
             db::Banco b = db::Banco::Abrir(BancoAnterior());
             b.Execute("Delete From PJ_BENS_EXTERIOR Where No_Descricao = 'DOIS'");
             b.Execute("Update DECLARACAO Set No_Nome_Empresarial = 'OUTRA EMPRESA'");
         }},
        {"arquivo reescrito",
         [this] {
             db::Banco b = db::Banco::Abrir(BancoAnterior());
             b.Execute("Update PJ_BENS_EXTERIOR Set No_Descricao = No_Descricao || ' NOVO'");
             b.Execute("Delete From CB_MUNICIPIO Where rowid % 2 = 0");
             b.Execute("Vacuum");
         }},
        {"gravacao interrompida",
         [this] {
             GravacaoInterrompida({"Update PJ_BENS_EXTERIOR Set No_Descricao = Lower(No_Descricao)",
                                   "Update CB_MUNICIPIO Set No_Municipio = Lower(No_Municipio)"});
         }},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        QDir(anterior).removeRecursively();
        Instala();
        const qint64 origem = Declara({.tag = "A"});
        Bem(origem, 1, 10, "UM");
        Bem(origem, 2, 20, "DOIS");
        Bem(origem, 3, 30, "TRES");
        tela.caixas.clear();
        bool mudou = false;
        tela.aoMostrar = [&](const QString& texto) {
            if (!texto.contains("Deseja recuperar os dados cadastrais"))
                return;
            EXPECT_FALSE(BancoAnterior_Aberto()) << "the file is held open while the question waits";
            caso.muda();
            mudou = true;
        };
        const qint32 id = Nova();
        tela.aoMostrar = nullptr;
        ASSERT_TRUE(mudou);
        ASSERT_NE(id, 0);
        EXPECT_TRUE(Perguntou("Foram encontrados Ativos no Exterior"));
        EXPECT_FALSE(Perguntou("banco de dados do ano anterior")) << tela.Textos().join("\n").toStdString();
        EXPECT_EQ(Linha("DECLARACAO", id).value("No_Nome_Empresarial").toString().trimmed(), "EMPRESA A");
        QStringList bens;
        db::Recordset rs = Banco_Dados.OpenRecordset(
            "Select No_Descricao, Va_AnoAnterior From PJ_BENS_EXTERIOR Where In_Declaracao = ? Order By In_Seq_Bens",
            db::dbOpenSnapshot, {id});
        for (; !rs.Eof(); rs.MoveNext())
            bens << rs.Valor(0).toString() + " " + rs.Valor(1).toString();
        EXPECT_EQ(bens.join(", ").toStdString(), "UM 10, DOIS 20, TRES 30");
        EXPECT_FALSE(BancoAnterior_Aberto() || Anterior_Lido());
        Banco_Dados.Execute("Delete From DECLARACAO");
    }
}

// The reading of the previous year's file fails: its read lock refused by the system, its
// reads failing as from a network share gone (ESTALE). The failure is told in a box, nothing is
// asked or carried over, and nothing of the file changes; the disk back, the next new
// declaration reads it.
TEST_F(TransporteAnterior, LeituraQueFalhaDizPorQueENadaTransporta) {
    Instala();
    const qint64 origem = Declara({.tag = "B"});
    Bem(origem, 1, 2, "UM");
    const QStringList antes = Arquivos();
    const std::pair<const char*, std::function<void(teste::VfsFalha&)>> casos[] = {
        {"trava de leitura recusada", [](teste::VfsFalha& v) { v.ArmaTrancaDoSistema(1, EIO, true); }},
        {"leitura de um compartilhamento perdido", [](teste::VfsFalha& v) { v.ArmaLeituraDoSistema(1, ESTALE, true); }},
    };
    for (const auto& [nome, arma] : casos) {
        SCOPED_TRACE(nome);
        tela.caixas.clear();
        {
            teste::VfsFalha vfs; // the previous database is opened through it
            arma(vfs);
            const qint32 id = Nova();
            EXPECT_TRUE(vfs.Falhou());
            ASSERT_NE(id, 0);
            EXPECT_TRUE(Perguntou("banco de dados do ano anterior"));
            EXPECT_FALSE(Perguntou("Deseja recuperar os dados cadastrais"));
            EXPECT_TRUE(Linha("DECLARACAO", id).value("No_Nome_Empresarial").toString().trimmed().isEmpty());
            EXPECT_EQ(Linhas("PJ_BENS_EXTERIOR", id), 0);
            EXPECT_FALSE(BancoAnterior_Aberto() || Anterior_Lido());
        }
        EXPECT_EQ(Arquivos(), antes);
        Banco_Dados.Execute("Delete From DECLARACAO");
        tela.caixas.clear();
        const qint32 id = Nova();
        EXPECT_TRUE(Perguntou("Deseja recuperar os dados cadastrais"));
        EXPECT_EQ(Linha("DECLARACAO", id).value("No_Nome_Empresarial").toString().trimmed(), "EMPRESA B");
        EXPECT_EQ(Linhas("PJ_BENS_EXTERIOR", id), 1);
        Banco_Dados.Execute("Delete From DECLARACAO");
    }
}
