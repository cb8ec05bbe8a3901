#pragma once
// A program folder with the built database open as Banco_Dados, the dictionary caches
// loaded, message boxes recorded, and helpers that set up the choices of a new
// declaration, fill a declaration with values and take a picture of the database.

#include "data/banco_dados.h"
#include "declaration/classificacao.h"
#include "declaration/criacao.h"
#include "declaration/migracao.h"
#include "declaration/perfil.h"
#include "declaration/periodos.h"
#include "shell/mensagens.h"
#include "shell/registros.h"
#include "declaration/nova_declaracao.h"
#include "support/duplos.h"
#include "support/banco_teste.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

inline const QString CNPJ_A = QStringLiteral("11222333000181");
inline const QString CNPJ_B = QStringLiteral("11444777000161");

// Opens the folder's database as Banco_Dados for the tests' year (2008, exercise 2009)
// with the symbol, mask and sheet caches loaded: declarations can then be made in it
// before a test starts the program over the same folder.
void Abre_Banco_Do_Ano(teste::PastaPrograma& pasta);

// A receipt number with both check digits right, from its first ten digits.
QString Recibo_Valido(const QString& dez);

// The choices of a new declaration: the form, assessment and qualification (or entity
// type for forms "6" and "7"), with its period computed. Everything else is "0".
RegNovaDeclaracao Escolhas(const QString& cnpj, const QString& forma, const QString& apuracao,
                           const QString& qualificacao, const QString& situacao = QStringLiteral("0"),
                           const QString& retificadora = QStringLiteral("0"),
                           const QString& inicio = QStringLiteral("0101"),
                           const QString& fim = QStringLiteral("3112"),
                           const QString& regimes = QStringLiteral("0000"),
                           const QString& arbitrados = QStringLiteral("0000"));

class DeclaracaoTeste : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Creates the declaration of the choices as a plain creation; returns its id.
    qint32 Cria(const RegNovaDeclaracao& escolhas);
    // Puts values into every sheet of the declaration: 7 in Linha_01 of every generic
    // row, and one item in every record list (two for sheet 53), a foreign-trade
    // operation of each kind with two parties, a foreign company with its result, and
    // an IPI head office and branch with their sheets.
    void Preenche(qint32 id);
    // Gives each establishment of the declaration the rows of sheets 21 and 22 that the
    // program makes with an establishment (Preenche gives one row of 21 only): a sheet
    // without rows tells so when it opens.
    void Completa_Estabelecimentos(qint32 id);

  public:
    // The company's name and state and the representative that the delivery file needs.
    static void Identifica(qint32 id);

  protected:

    // Every row of every table, as text: equal pictures are equal databases.
    QString Retrato();
    // Rows of a table for a declaration (optionally of a sheet code).
    int Linhas(const QString& tabela, qint32 id, const QString& ficha = QString());
    // Whether a row of the table of the declaration holds the filled value 7 in Linha_01.
    bool Guardou(const QString& tabela, qint32 id, const QString& ficha = QString());

    std::unique_ptr<teste::PastaPrograma> pasta; // made by SetUp unless set before it
    TelaGravada tela;
    QList<bool> recalculos; // the argument of each recalculation
};
