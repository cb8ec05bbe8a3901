/*
 * Puts a test declaration into the open database and runs the delivery writer on it. Nova makes
 * the declaration, Completa_Identificacao can then fill its identification, and Grava writes the
 * whole file, while Linha_R01_Gravada drives the writer's steps for one record. The writer works
 * through globals in entrega, so each test starts by setting them again.
 */
#include "entrega_teste.h"

#include "data/banco_dados.h"
#include "delivery/cabecalho_zol.h"
#include "delivery/fichas_zol.h"
#include "delivery/saida_zol.h"

#include <QFile>

void EntregaTeste::SetUp() {
    DeclaracaoTeste::SetUp();
    PastaPrograma = pasta->caminho();
    // A cancelled write leaves -1 here, which would otherwise carry over into the next test.
    entrega::Gravacao_Cancelada = 0;
    entrega::Cede_ZOL = [] {};
}

void EntregaTeste::TearDown() { DeclaracaoTeste::TearDown(); }

qint32 EntregaTeste::Nova(const RegNovaDeclaracao& escolhas, bool preenche) {
    const qint32 id = Cria(escolhas);
    if (preenche)
        Preenche(id);
    Identifica(id);
    return id;
}

void EntregaTeste::Parametros(qint32 id, const QString& fiscal, const QString& valor) {
    // The insert names no columns, so the three values must stay in the table's column order.
    Banco_Dados.Execute(QStringLiteral("Insert into PARAMETROS_FISCAIS Values (?, ?, ?)"), {id, fiscal, valor});
}

entrega::Gravacao EntregaTeste::Grava(qint32 id, const QString& unidade) {
    // No verification runs here: the clean verdict carries this id, since the writer refuses a
    // verdict of another declaration.
    return entrega::GravarDisqueteZOL(id, unidade, Limpa(id));
}

QByteArray EntregaTeste::Le(const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void Completa_Identificacao(qint32 id) {
    // Takes the first column of the query's first row, so codes come from the built tables.
    const auto primeiro = [](const char* sql) { return Banco_Dados.Valor(QLatin1String(sql)); };
    Banco_Dados.Execute(
        QStringLiteral("Update DECLARACAO Set In_PJ_Sujeita_Aliquota_CSLL_15 = '1', In_Optante_RTT = '1', "
                       "Co_Natureza_Juridica = ?, Co_Atividade_Economica = ?, Co_Tipo_Logradouro = '01', "
                       "No_Logradouro = 'Rua Um', Co_Municipio = ?, Co_UF_Logradouro = 'AC', "
                       "Nu_CEP_UF_Logradouro = '69900000' Where In_Declaracao = ?"),
        {primeiro("Select Co_Natureza_Juridica from CB_NATUREZA_JURIDICA Where Co_Natureza_Juridica <> '0000'"),
         primeiro("Select Co_Atividade from CB_ATIVIDADE_ECONOMICA Where Co_Atividade <> '0000000'"),
         primeiro("Select Co_Municipio from CB_MUNICIPIO Where Co_Uf = 'AC'"), id});
    // Changes an existing row only; without a representative it does nothing.
    Banco_Dados.Execute(QStringLiteral("Update REPRESENTANTE_RESPONSAVEL Set No_Responsavel = 'João Souza', "
                                       "Nu_CPF_Responsavel = '11144477735' Where In_Declaracao = ?"),
                        {id});
}

QString Linha_R01_Gravada(qint32 id, const QString& caminho) {
    db::Recordset rs = Banco_Dados.OpenRecordset(QStringLiteral("Select * from DECLARACAO Where In_Declaracao = ?"),
                                                 db::dbOpenSnapshot, {id});
    // The writer reads these globals, so they are set before the file is opened.
    entrega::Linha_Declaracao = entrega::LinhaBanco(rs);
    entrega::CaminhoDeclaracao = caminho;
    entrega::PosGravacao = 1;
    entrega::HashAcumulado = 0;
    EXPECT_TRUE(entrega::AbreArquivoZOL());
    EXPECT_TRUE(entrega::Grava_R01(124));
    // Closing comes before reading, as the last bytes may be held until then.
    EXPECT_TRUE(entrega::Fecha_Arquivo_ZOL());
    QFile f(caminho);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return QString::fromLatin1(f.readAll()).left(122);
}
