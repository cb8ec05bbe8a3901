#pragma once
// Test support of the sheet engine: a copy of the built database with small sheets
// of our own in its dictionary, an open declaration, and a window system that
// records its boxes.

#include "sheets/engine/motor.h"
#include "shell/tela.h"
#include "support/banco_teste.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Records every box; answers OK, and simNao to questions (Yes unless a test says
// otherwise). aoMostrar, when set, runs while the box is up (what a window losing the
// focus to the box would do).
class TelaRegistro : public Tela {
public:
    QStringList textos;
    QList<int> estilos;
    std::function<void()> aoMostrar;
    int simNao = vbYes;
    int Caixa(const QString& texto, int estilo, const QString&) override {
        textos << texto;
        estilos << estilo;
        if (aoMostrar)
            aoMostrar();
        return (estilo & 7) == vbYesNo ? simNao : vbOK;
    }
    void Ampulheta(bool) override {}
    void Cede() override {}
};

// A line of a fixture sheet: its number (0 for a heading) and one cell per slot, as the
// dictionary sources write them: "E" input, "C <formula>" calculated, "CE <formula>"
// calculated and editable, "TE <transport>" transported and editable, "T <transport>"
// transported, "-" not applicable; a heading takes type 5 in every slot.
struct LinhaTeste {
    int item;
    QStringList celulas;
    int mascara = 1;
};

// A sheet of the set-up table with the given lines, stored in `tabela` with the key
// fields `chaves` (the table is made, or widened, to hold its lines).
struct FichaTeste {
    QString codigo;
    QString tabela;
    QStringList chaves;
    QList<LinhaTeste> linhas;
};

// The declaration choices of a fixture declaration.
struct PerfilTeste {
    QString formaTributacao = QStringLiteral("1");
    QString formaApuracao = QStringLiteral("1");
    QString qualificacao = QStringLiteral("1");
    QString rural = QStringLiteral("0");
    QString situacao = QStringLiteral("0");
    QString csll15 = QStringLiteral("2");
    QString trimestresApuracao = QStringLiteral("1111");
    QString trimestresPeriodo = QStringLiteral("1111");
    QString trimestresReal = QStringLiteral("1111");
    QString trimestresPresumido = QStringLiteral("0000");
    QString trimestresArbitramento = QStringLiteral("0000");
    QString mesesReal = QStringLiteral("111111111111");
    QString mesesPresumido = QStringLiteral("000000000000");
    QString mesesPeriodo = QStringLiteral("111111111111");
    QString inicio = QStringLiteral("0101");
    QString fim = QStringLiteral("3112");
};

class MotorTeste : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Puts the sheets in the dictionary and reloads the caches.
    void Define(const QList<FichaTeste>& fichas);
    // A new declaration with these choices, made the open one.
    void Abre(const PerfilTeste& perfil);
    // Stores one value of a sheet's record (made when missing) for a period (month or
    // quarter, by the table's keys) and column; the sheet is a fixture's or a shipped one.
    void Poe(const QString& ficha, int periodo, int coluna, int linha, double valor);
    // A stored value, null when there is no record.
    QVariant Le(const QString& ficha, int periodo, int coluna, int linha);
    // The annual real-profit declaration of the recalculation tests: sheets 04A to 17
    // of FichasLucroReal with their inputs, its computed lines not yet computed.
    void PoeDeclaracaoLucroRealAnual();
    // The cell of a line in a grid column of the sheet set up last.
    QString Celula(int linha, int coluna) const;

    std::unique_ptr<teste::PastaPrograma> pasta;
    TelaRegistro tela;
    QMap<QString, FichaTeste> definidas;
};

// Builds a line table and value matrix in memory, without the database, for the
// evaluator and the rules: lines 1..n with the given cells in one grid column per
// entry of each row's values (grid columns 2, 3, ...).
// Fills the declaration's sheet list (the shell's Fichas_Declaracao) with the codes,
// in order; the rest of the list is emptied.
void PoeFichasDeclaracao(const QStringList& codigos);

void MontaFichaEmMemoria(const QList<QPair<int, QStringList>>& linhas, int colunasPeriodo = 1,
                         const QString& mascara = QStringLiteral("###,###,###,##0.00"));
