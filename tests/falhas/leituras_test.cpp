// Windows and checks whose reads fail, one SQLite read at a time (once, and from then
// on): a window that could not read what it shows never writes it back, and a check that
// could not run never lets a declaration through. CI walks a sample of the reads;
// VORN_FALHAS_TODOS=1 (scripts/falhas) walks every one.

#include "bancada.h"
#include "caminhada.h"

#include "data/banco_dados.h"
#include "declaration/criacao.h"
#include "declaration/frmAbrir_Decla.h"
#include "declaration/frmDadContr.h"
#include "declaration/frmDadPJ.h"
#include "declaration/frmDadRepre.h"
#include "delivery/janelas/frmConfirmaGerar.h"
#include "delivery/unidades.h"
#include "import/janelas/frmErroImportacao.h"
#include "shell/controles.h"
#include "shell/mensagens.h"
#include "shell/principal.h"
#include "shell/protecao.h"
#include "shell/registros.h"
#include "special_sheets/janelas/frmReceitaBrutaEstabelecimento.h"
#include "support/espera.h"
#include "support/janelas_teste.h"
#include "support/vfs_falha.h"
#include "verification/criticas_listas.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <functional>
#include <iostream>
#include <memory>

namespace {

using teste::Filho;
using teste::VfsFalha;

// A bench whose database is put back from a base file before each case and opened
// through the failing file system.
class LeiturasQueFalham : public ::testing::Test {
  protected:
    void SetUp() override {
        b_.Monta();
        Arquivo_Banco = QStringLiteral("VORN2009V21.MDB");
        vfs_ = std::make_unique<VfsFalha>();
    }
    void TearDown() override {
        Modo_Edicao = QStringLiteral("Menu");
        Mensagem_Habilitada = false;
        Banco_Dados.Close();
        vfs_.reset();
        b_.Desmonta();
    }
    // The database as it is now becomes the base of every case.
    void GuardaBase() {
        Banco_Dados.Close();
        base_ = b_.Banco() + QStringLiteral(".base");
        QFile::remove(base_);
        ASSERT_TRUE(QFile::copy(b_.Banco(), base_));
        antes_ = Retrata(base_);
    }
    void Restaura() {
        Banco_Dados.Close();
        for (const char* resto : {"", "-journal"})
            QFile::remove(b_.Banco() + QLatin1String(resto));
        QFile::copy(base_, b_.Banco());
        b_.Reabre();
        Limpa_Declaracao_Atual();
        b_.telaFalhas.caixas.clear();
    }
    // The case run with the k-th read failing (k = 0: none fails, the reads counted).
    void Arma(int k, bool seguintes) {
        if (k == 0)
            vfs_->Conta();
        else
            vfs_->Arma(VfsFalha::Leitura, k, VfsFalha::CodigoDe(VfsFalha::Leitura), seguintes);
    }
    // Walks the reads of a case, once and from then on: the first `inteiras` (the
    // window's load) every one, the others a sample in CI. The case gives its problems.
    void Caminha(const char* nome, const int& inteiras,
                 const std::function<QStringList(int k, bool seguintes)>& caso) {
        const QStringList limpo = caso(0, false);
        const int leituras = vfs_->Contagem(VfsFalha::Leitura);
        ASSERT_TRUE(limpo.isEmpty()) << limpo.join(QStringLiteral("; ")).toStdString();
        ASSERT_GT(leituras, 0);
        QList<int> ks;
        for (int k = 1; k <= qMin(inteiras, leituras); ++k)
            ks << k;
        for (int k : Caminhada::Amostra(leituras, 30))
            if (k > inteiras)
                ks << k;
        int indice = 0, casos = 0, comProblema = 0;
        for (int k : ks)
            for (bool seguintes : {false, true}) {
                if (!Caminhada::DaFatia(indice++))
                    continue;
                ++casos;
                const QStringList problemas = caso(k, seguintes);
                if (!problemas.isEmpty()) {
                    ++comProblema;
                    ADD_FAILURE() << nome << " leitura " << k << " de " << leituras << (seguintes ? " em diante" : "")
                                  << ": " << problemas.join(QStringLiteral("; ")).toStdString();
                }
            }
        std::cout << "[ falhas ] " << nome << ": leituras " << leituras << "; " << casos << " casos, " << comProblema
                  << " com problema\n";
    }
    // A failure reached the user, in a box even in edit mode.
    QStringList Mostrada() {
        if (vfs_->Falhou() && b_.telaFalhas.caixas.isEmpty())
            return {QStringLiteral("a falha não foi mostrada")};
        return {};
    }

    Bancada b_;
    std::unique_ptr<VfsFalha> vfs_;
    QString base_;
    Retrato antes_;
};

// The identification sheets opened as the dispatcher opens them, a field left, the
// sheet closed as the program's end closes it: with any read failing, the failure
// reaches the user and the declaration keeps every column it had, since the window
// stored nothing the user typed. Sheet 01 only shows: a read it could not make is told
// all the same, never a summary with a line missing.
TEST_F(LeiturasQueFalham, FichasDeIdentificacaoQueNaoLeramNaoGravamAoSairNemAoFechar) {
    const qint32 id = b_.Cria(Escolhas(CNPJ_A, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")));
    b_.Identifica(id);
    Banco_Dados.Execute(
        QStringLiteral("Update DECLARACAO Set No_Nome_Empresarial = 'EMPRESA DE PROVA LTDA', "
                       "Co_Natureza_Juridica = '2062', Co_Atividade_Economica = '4781400', Co_Tipo_Logradouro = '01', "
                       "No_Logradouro = 'RUA UM', Nu_Numero = '10', No_Bairro = 'CENTRO', Co_UF_Logradouro = 'SP', "
                       "Co_Municipio = '5344', Nu_CEP_UF_Logradouro = '01310100', Nu_DDD_Logradouro = '11', "
                       "Nu_Telefone = '33334444', No_Complemento = 'SALA 2', Nu_DDD_Fax = '11', Nu_Fax = '33335555', "
                       "Nu_Caixa_Postal = '123', Co_UF_Caixa_Postal = 'SP', Nu_CEP_Caixa_Postal = '01310200', "
                       "No_Email = 'prova@empresa.com.br' Where In_Declaracao = ?"),
        {id});
    Banco_Dados.Execute(
        QStringLiteral("Update REPRESENTANTE_RESPONSAVEL Set No_Representante = 'FULANO DE TAL', "
                       "Nu_CPF_Representante = '11144477735', Nu_DDD_Telefone_Representante = '11', "
                       "Nu_Telefone_Representante = '33334444', Nu_Ramal_Representante = '12', "
                       "Nu_DDD_Fax_Representante = '11', Nu_Fax_Representante = '33335555', "
                       "No_Email_Representante = 'fulano@empresa.com.br', No_Responsavel = 'BELTRANO', "
                       "Nu_CPF_Responsavel = '52998224725', Nu_CRC_Responsavel = '1SP123456', "
                       "Co_UF_CRC_Responsavel = 'SP', Nu_DDD_Telefone_Responsavel = '21', "
                       "Nu_Telefone_Responsavel = '22223333', Nu_Ramal_Responsavel = '7', "
                       "Nu_DDD_Fax_Responsavel = '21', Nu_Fax_Responsavel = '22224444', "
                       "No_Email_Responsavel = 'beltrano@contador.com.br' Where In_Declaracao = ?"),
        {id});
    GuardaBase();
    struct Caso {
        const char* ficha;
        std::function<std::unique_ptr<QWidget>()> cria;
        // The user leaves a field without typing (nothing on a sheet without fields).
        std::function<void(QWidget&)> saiDeUmCampo;
    };
    const Caso casos[] = {
        {"ficha 01", [] { return std::make_unique<frmDadContr>(); }, [](QWidget&) {}},
        {"ficha 02", [] { return std::make_unique<frmDadPJ>(); },
         [](QWidget& w) {
             auto& j = static_cast<frmDadPJ&>(w);
             j.TDBTTel->setFocus();
             j.TDBTDDDFax->setFocus();
         }},
        {"ficha 03", [] { return std::make_unique<frmDadRepre>(); },
         [](QWidget& w) {
             auto& j = static_cast<frmDadRepre&>(w);
             j.TDBMUF_CRC_Responsavel->setFocus();
             j.TDBTDDDTel[1]->setFocus();
         }},
    };
    for (const Caso& c : casos) {
        int carga = 0; // the reads of the window's load, counted by the run without faults
        Caminha(c.ficha, carga, [&](int k, bool seguintes) {
            Restaura();
            Abre_Declaracao_Id(id);
            Modo_Edicao = QStringLiteral("Edicao");
            Mensagem_Habilitada = false;
            Arma(k, seguintes);
            std::unique_ptr<QWidget> janela;
            // The dispatcher's own guard: a window that could not be made is not shown.
            Executa_Operacao([&] { janela = c.cria(); });
            if (k == 0)
                carga = vfs_->Contagem(VfsFalha::Leitura);
            if (janela) {
                janela->show();
                janela->activateWindow();
                (void)QTest::qWaitForWindowActive(janela.get(), teste::LimiteEspera());
                c.saiDeUmCampo(*janela);
                // Then the program ends.
                Executa_Operacao([&] { janela->close(); });
                janela.reset();
            }
            vfs_->Desarma();
            Modo_Edicao = QStringLiteral("Menu");
            QStringList problemas = Mostrada();
            Banco_Dados.Close();
            const Retrato depois = Retrata(b_.Banco());
            if (depois != antes_)
                problemas << QStringLiteral("mudou [%1]").arg(Diferencas(depois, antes_).join(QLatin1Char(' ')));
            b_.Reabre();
            return problemas;
        });
    }
}

// The engine's own words in a text: its texts for every primary result and the forms of
// its messages that name a table, column or constraint.
bool TemTextoDoMotor(const QString& texto) {
    for (int rc = SQLITE_ERROR; rc <= SQLITE_NOTADB; ++rc)
        if (texto.contains(QLatin1String(sqlite3_errstr(rc)), Qt::CaseInsensitive))
            return true;
    for (const char* forma : {"no such ", "constraint failed", "syntax error", "malformed"})
        if (texto.contains(QLatin1String(forma), Qt::CaseInsensitive))
            return true;
    return false;
}

// Windows that show what a failed read says, each loaded with a read failing as a
// damaged database fails it (once, and from then on): the failure reaches the user, in
// the user's words only, never the engine's.
TEST_F(LeiturasQueFalham, LeituraQueFalhaNaoMostraOTextoDoMotor) {
    const qint32 id = b_.Cria(Escolhas(CNPJ_A, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")));
    b_.Identifica(id);
    GuardaBase();
    struct Caso {
        const char* janela;
        bool comDeclaracao; // opened with the declaration open
        std::function<std::unique_ptr<QWidget>()> cria;
    };
    const Caso casos[] = {
        {"frmAbrir_Decla", false, [] { return std::make_unique<frmAbrir_Decla>(); }},
        {"frmDadPJ", true, [] { return std::make_unique<frmDadPJ>(); }},
        {"frmDadRepre", true, [] { return std::make_unique<frmDadRepre>(); }},
        {"frmReceitaBrutaEstabelecimento", true, [] { return std::make_unique<frmReceitaBrutaEstabelecimento>(); }},
        {"frmErroImportacao", true, [id] { return std::make_unique<frmErroImportacao>(id); }},
    };
    for (const Caso& c : casos) {
        int carga = 0; // every read of the window's load is walked
        Caminha(c.janela, carga, [&](int k, bool seguintes) {
            Restaura();
            if (c.comDeclaracao)
                Abre_Declaracao_Id(id);
            Modo_Edicao = QStringLiteral("Edicao");
            Mensagem_Habilitada = false;
            if (k == 0)
                vfs_->Conta();
            else
                vfs_->Arma(VfsFalha::Leitura, k, SQLITE_CORRUPT, seguintes);
            std::unique_ptr<QWidget> janela;
            Executa_Operacao([&] { janela = c.cria(); });
            if (janela) {
                janela->show();
                QApplication::processEvents();
                Executa_Operacao([&] { janela->close(); });
                janela.reset();
            }
            if (k == 0)
                carga = vfs_->Contagem(VfsFalha::Leitura);
            vfs_->Desarma();
            Modo_Edicao = QStringLiteral("Menu");
            QStringList problemas = Mostrada();
            for (const auto& caixa : b_.telaFalhas.caixas)
                if (TemTextoDoMotor(caixa.texto))
                    problemas << QStringLiteral("texto do motor: [%1]").arg(caixa.texto);
            return problemas;
        });
    }
}

// The confirmation of the write for a declaration whose verification finds error 510160
// (no beneficiary on sheet 51A), with an issue list of an earlier run: with any read
// failing while the window loads and verifies the declaration, Gravar is never enabled,
// and the earlier list is replaced only by a run that finished.
TEST_F(LeiturasQueFalham, ConfirmacaoNuncaHabilitaGravarComErroBloqueante) {
    Registra_Criticas_Listas();
    entrega::Midias_Removiveis = [] { return QStringList(); };
    const qint32 id = b_.Cria(Escolhas(CNPJ_A, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")));
    b_.Identifica(id);
    ASSERT_EQ(Banco_Dados.Valor(QStringLiteral("Select count(*) from PJ_DIRIGENTES_SOCIOS_TITULAR Where In_Declaracao = ? And In_Ficha = '51A'"),
                                {id}).toInt(),
              0);
    Banco_Dados.Execute(QStringLiteral("Insert into ERRO_PENDENCIA (In_Declaracao, In_Modulo, Nu_Mensagem, In_Mensagem, "
                                       "Co_Ficha) Values (?, 1, '999999', '4', '01')"),
                        {id});
    GuardaBase();
    Retrato depois;
    // The declaration's row is read among the first reads; the verification follows.
    const int carga = 16;
    Caminha("confirmação da gravação", carga, [&](int k, bool seguintes) {
        Restaura();
        Arma(k, seguintes);
        QStringList problemas;
        // Made as the list of declarations makes it, behind the guard of its Ok.
        std::unique_ptr<frmConfirmaGerar> j;
        Executa_Operacao([&] { j = std::make_unique<frmConfirmaGerar>(QList<qint32>{id}); });
        if (j) {
            j->show();
            if (!teste::Espera([&j] { return !j->isVisible() || Filho<QWidget>(j.get(), "panBotoes")->isVisible(); }))
                problemas << QStringLiteral("a janela não terminou a verificação");
            const QString mensagem = Filho<QLabel>(j.get(), "lblmensagem")->text();
            if (Filho<QPushButton>(j.get(), "cmdGravar")->isEnabled() || Filho<QGroupBox>(j.get(), "fraDrive")->isEnabled())
                problemas << QStringLiteral("Gravar habilitado: [%1]").arg(mensagem);
            if (k == 0 && mensagem != QStringLiteral("A declaração examinada apresenta erros que impedem a sua gravação "
                                                     "para entrega à ZOL."))
                problemas << QStringLiteral("sem o erro: [%1]").arg(mensagem);
            j.reset();
        }
        vfs_->Desarma();
        problemas += Mostrada();
        Banco_Dados.Close();
        const Retrato r = Retrata(b_.Banco());
        if (k == 0)
            depois = r;
        else if (r != antes_ && r != depois)
            problemas << QStringLiteral("estado misto [%1] [%2]")
                             .arg(Diferencas(r, antes_).join(QLatin1Char(' ')), Diferencas(r, depois).join(QLatin1Char(' ')));
        if (k == 0 && !Diferencas(r, antes_).contains(QStringLiteral("ERRO_PENDENCIA")))
            problemas << QStringLiteral("a lista anterior não foi substituída");
        b_.Reabre();
        return problemas;
    });
    entrega::Midias_Removiveis = nullptr;
}

} // namespace
