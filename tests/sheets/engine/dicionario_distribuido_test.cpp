// The engine over the shipped dictionary: every generic sheet of a declaration of
// each form of taxation is set up in the background, recalculated and saved, and set
// up for its window, without a failure box.

#include "declaracoes_teste.h"
#include "motor_teste.h"

#include "data/caches.h"
#include "shell/registros.h"

#include <QSet>

namespace {

class DicionarioDistribuido : public MotorTeste {
protected:
    void SetUp() override {
        MotorTeste::SetUp();
        Carrega_Tab_Fichas();
        Carrega_Tabelas_Fichas();
    }

    // The boxes shown since the last call, for a readable failure.
    std::string Caixas() {
        const QString t = tela.textos.join(QStringLiteral(" | "));
        tela.textos.clear();
        return t.toStdString();
    }
};

} // namespace

TEST_F(DicionarioDistribuido, CadaFichaDeCadaFormaDeTributacao) {
    QSet<QString> vistas;
    for (const PerfilDeclaracao& p : Perfis_Declaracao) {
        SCOPED_TRACE(p.nome);
        Abre_Perfil(p);
        const QStringList fichas = Fichas_Genericas_Declaracao();
        ASSERT_FALSE(fichas.isEmpty());
        // A declaration without sheet records: each sheet says so once and is written
        // by its save.
        ASSERT_TRUE(Recalcula_Declaracao(true)) << Caixas();
        for (const QString& t : tela.textos)
            EXPECT_TRUE(t.startsWith(QStringLiteral("Erro na rotina de criação de registros da ficha ")))
                << t.toStdString();
        tela.textos.clear();
        // On its stored records, blank and then with an amount in every field, so that
        // the rules take their other paths: no box at all.
        ASSERT_TRUE(Recalcula_Declaracao(true));
        EXPECT_EQ(Caixas(), "");
        Poe_Valor_Em_Tudo(fichas, 1000);
        ASSERT_TRUE(Recalcula_Declaracao(true));
        EXPECT_EQ(Caixas(), "");
        // Each sheet alone, with its print lines and for its window.
        Carrega_Primeiro_Estabelecimento_E_Empresa();
        for (const QString& f : fichas) {
            EXPECT_TRUE(Calcula_Ficha(f, 2)) << f.toStdString();
            Ficha_Corrente = f;
            Monta_Ficha();
            EXPECT_EQ(Dados_Ficha.Nu_Ficha, f);
            EXPECT_EQ(Caixas(), "") << f.toStdString();
            vistas.insert(f);
        }
        Limpa_Estabelecimento_Atual();
    }
    // Every generic code of the set-up table was set up on some declaration.
    QStringList faltam;
    for (int i = 0; i <= Ult_Tab_Fichas; ++i) {
        const QString f = Tab_Fichas[i][TF_Nu_Ficha].toString();
        QString tipo;
        int colunas = 0;
        if (Montagem_Ficha(f, tipo, colunas) && !vistas.contains(f))
            faltam << f;
    }
    EXPECT_EQ(faltam.join(' ').toStdString(), "");
}
