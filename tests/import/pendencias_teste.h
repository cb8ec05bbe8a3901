/*
 * Gives tests a working program state held in globals: SetUp opens a database in a program folder
 * of its own, fills the year and title globals, redirects the boxes to a recorder and resets the
 * current declaration before filling it. TearDown undoes the links to the fixture's members. The
 * two static helpers work on the global Banco_Dados, so they need SetUp to have run.
 */
#pragma once
// A program folder with the built database open as Banco_Dados, boxes recorded, an
// open declaration in Declaracao_Atual, and import issues written as a run writes them.

#include "data/banco_dados.h"
#include "shell/mensagens.h"
#include "shell/registros.h"
#include "support/banco_teste.h"
#include "support/duplos.h"

#include <gtest/gtest.h>

#include <memory>

class PendenciasTeste : public ::testing::Test {
  protected:
    void SetUp() override {
        pasta = std::make_unique<teste::PastaPrograma>();
        Banco_Dados = pasta->abre();
        PastaPrograma = pasta->caminho();
        AnoCalendarioAtual = QStringLiteral("2008");
        AnoExercicioAtual = QStringLiteral("2009");
        Titulo_Aplicativo = QStringLiteral("VORN 2009");
        DefineTela(&tela);
        // Reset first, so that fields not set below hold no value from an earlier test.
        Limpa_Declaracao_Atual();
        Declaracao_Atual.In_Declaracao = 77;
        Declaracao_Atual.Nu_CNPJ = "11222333000181";
        Declaracao_Atual.In_Situacao_Declaracao = "0";
        Declaracao_Atual.In_Retificadora = "1";
        Declaracao_Atual.No_Nome_Empresarial = "D'ÁVILA & IRMÃOS LTDA";
    }
    void TearDown() override {
        Limpa_Declaracao_Atual();
        // The global points at the member tela, so it is cleared before the fixture is destroyed;
        // the database likewise closes while pasta still exists.
        DefineTela(nullptr);
        Banco_Dados.Close();
    }

    // An issue of the import (module 3), or of another module.
    static void Pendencia(qint64 declaracao, const QString& sequencia, const QString& chave, const QString& ordem,
                          const QString& nivel, const QString& texto, int modulo = 3) {
        // The values do not follow the parameter order: nivel goes to In_Mensagem, ordem to
        // No_Descricao, and Nu_Mensagem is the first six characters of the text.
        Banco_Dados.Execute(QStringLiteral("Insert into ERRO_PENDENCIA (In_Declaracao, In_Modulo, Nu_Mensagem, "
                                           "In_Mensagem, No_Mensagem, No_Descricao, Co_Chave, CO_SEQUENCIA) "
                                           "Values (?, ?, ?, ?, ?, ?, ?, ?)"),
                            {declaracao, modulo, texto.left(6), nivel, texto, ordem, chave, sequencia});
    }
    static int Pendencias(qint64 declaracao, int modulo = 3) {
        return Banco_Dados
            .Valor(QStringLiteral("Select Count(*) from ERRO_PENDENCIA Where In_Declaracao = ? And In_Modulo = ?"),
                   {declaracao, modulo})
            .toInt();
    }

    std::unique_ptr<teste::PastaPrograma> pasta;
    TelaGravada tela;
};
