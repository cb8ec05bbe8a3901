// The sheet windows paint without reading the database: once a window is open, a disk
// that no longer reads costs no box while the window paints, however often it does (a
// box of a failure inside a paint opened again after each close, for ever), and the
// window still closes.

#include "sheets/engine/motor_teste.h"

#include "data/banco_dados.h"
#include "data/caches.h"
#include "sheets/janelas/frmGenerico.h"
#include "sheets/janelas/frmGenericoBound.h"
#include "shell/grade.h"
#include "shell/principal.h"
#include "shell/registros.h"
#include "support/espera.h"
#include "support/janelas_teste.h"
#include "support/vfs_falha.h"

#include <QTableView>
#include <QTest>

#include <functional>
#include <memory>

using teste::ContaPinturas;
using teste::VfsFalha;

namespace {

QStringList Chaves() { return {"In_Declaracao", "In_Ficha", "In_Trimestre", "In_Coluna"}; }

class Pintura : public MotorTeste {
protected:
    void SetUp() override {
        MotorTeste::SetUp();
        AnoCalendarioAtual = QStringLiteral("2008");
        // Line 31 is computed by a coded rule that reads another sheet's table.
        Define({{"04A", "PJ_T04", Chaves(),
                 {{0, {}}, {1, {"E", "E"}}, {2, {"E", "E"}}, {31, {"C #F08   I31", "C #F08   I31"}}}}});
        Carrega_Tab_Fichas();
        Abre(PerfilTeste{});
        Banco_Dados.Execute(QStringLiteral("Insert Into IPI_ESTABELECIMENTOS (In_Declaracao) Values (?)"),
                            {Declaracao_Atual.In_Declaracao});
        Estabelecimento_Atual.In_Seq_Estabelecimento =
            Banco_Dados.Valor(QStringLiteral("Select max(In_Seq_Estabelecimento) from IPI_ESTABELECIMENTOS")).toInt();
        Banco_Dados.Execute(QStringLiteral("Insert Into IPI_REMETENTE_DESTINATARIO_MERC_INS (In_Seq_Estabelecimento, "
                                           "In_Ficha, N, Nu_CNPJ_CPF, Va_Remet_Desti_Mercad_Insumos) Values (?, "
                                           "'23', 1, '11222333000181', 100.5)"),
                            {Estabelecimento_Atual.In_Seq_Estabelecimento});
        // The database is read through a disk that fails when the test says so.
        vfs = std::make_unique<VfsFalha>();
        Banco_Dados.Close();
        Banco_Dados = pasta->abre();
    }
    void TearDown() override {
        Verificando_Pendencias = false;
        DefineTela(nullptr);
        MotorTeste::TearDown();
        vfs.reset();
    }
    std::unique_ptr<VfsFalha> vfs;
};

struct Janela {
    const char* nome;
    const char* ficha;
    std::function<QWidget*()> abre;
    std::function<QList<QWidget*>(QWidget*)> grades; // the views that paint the values
    int caixasAoFechar; // the sheet is saved on closing: the save that cannot read says so
};

// The reads fail from the moment the window is open, while the verification command
// runs (the two-column window used to position itself again, recalculating its
// period's lines, on every paint then).
TEST_F(Pintura, DiscoQueNaoLeMaisNaoAbreCaixasAoPintarEAJanelaFecha) {
    const Janela janelas[] = {
        {"ficha de duas colunas", "04A", [] { return new frmGenerico(2); },
         [](QWidget* w) {
             auto* f = static_cast<frmGenerico*>(w);
             return QList<QWidget*>{f->Grade().Divisao(0)->viewport(), f->Grade().Divisao(1)->viewport()};
         },
         1},
        {"lista vinculada", "23", [] { return new frmGenericoBound; },
         [](QWidget* w) { return QList<QWidget*>{static_cast<frmGenericoBound*>(w)->Grade()->viewport()}; }, 0},
    };
    for (const Janela& j : janelas) {
        SCOPED_TRACE(j.nome);
        Ficha_Corrente = QLatin1String(j.ficha);
        std::unique_ptr<QWidget> janela(j.abre());
        janela->resize(900, 500);
        janela->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(janela.get(), teste::LimiteEspera()));
        tela.textos.clear();

        Verificando_Pendencias = true;
        vfs->Arma(VfsFalha::Leitura, 1, VfsFalha::CodigoDe(VfsFalha::Leitura), true);
        ContaPinturas contador;
        for (QWidget* g : j.grades(janela.get()))
            contador.Vigia(g);
        for (int vez = 0; vez < 5; ++vez) {
            const int antes = contador.pinturas;
            janela->update();
            for (QWidget* g : j.grades(janela.get()))
                g->update();
            ASSERT_TRUE(teste::Espera([&] { return contador.pinturas > antes; }));
        }
        EXPECT_EQ(vfs->Contagem(VfsFalha::Leitura), 0);
        EXPECT_TRUE(tela.textos.isEmpty()) << tela.textos.join('|').toStdString();

        Verificando_Pendencias = false;
        EXPECT_TRUE(janela->close());
        EXPECT_FALSE(janela->isVisible());
        EXPECT_EQ(tela.textos.size(), j.caixasAoFechar) << tela.textos.join('|').toStdString();
        janela.reset();
        vfs->Desarma();
    }
}

} // namespace
