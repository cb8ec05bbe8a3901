// Every text field a window stores, swept with the odd texts a user may type or paste
// (teste::Textos_Estranhos), each through the path its window stores it by: the text
// is kept exactly, or refused with a message and nothing stored, and no case changes
// anything else in the database. A declaration holding the kept ones still writes a
// delivery file that the import reads back as the writer folds its texts, or the
// writer refuses it before any file is in place, with a message naming the field.
//
// Where a window's field caps its length, a pasted text longer than the room left is
// refused whole with a message (the field keeps what it had): it counts as refused.
// A pasted text is judged as typed: the characters the field's keys refuse are left
// out, and what the field then shows is what is stored. A value sheet's cell takes
// no paste; typed, a text stops at the cell's width, and the cell shows and stores
// what it took. The record lists' logic takes any text its window may hand it: what
// the database cannot hold as it is, it refuses with a message.

#include "textos_teste.h"

#include "import/importacao.h"
#include "support/textos_estranhos.h"

#include <QDirIterator>

#include <algorithm>

namespace {

// clang-format off
const Campo Campos[] = {
    {"CNPJ",               Via::Nova,          "01",  "DECLARACAO",                   "Nu_CNPJ",                  14, "CNPJ"},
    {"NomeEmpresarial",    Via::Empresa,       "02",  "DECLARACAO",                   "No_Nome_Empresarial",     150, "Nome empresarial"},
    {"Logradouro",         Via::Empresa,       "02",  "DECLARACAO",                   "No_Logradouro",           150, "Logradouro"},
    {"Numero",             Via::Empresa,       "02",  "DECLARACAO",                   "Nu_Numero",                 6, "Número"},
    {"Complemento",        Via::Empresa,       "02",  "DECLARACAO",                   "No_Complemento",           50, "Complemento"},
    {"Bairro",             Via::Empresa,       "02",  "DECLARACAO",                   "No_Bairro",                50, "Bairro ou distrito"},
    {"Email",              Via::Empresa,       "02",  "DECLARACAO",                   "No_Email",                115, "Correio eletrônico"},
    {"Representante",      Via::Representante, "03",  "REPRESENTANTE_RESPONSAVEL",    "No_Representante",        150, "Nome do representante"},
    {"EmailRepresentante", Via::Representante, "03",  "REPRESENTANTE_RESPONSAVEL",    "No_Email_Representante",  115, "Correio eletrônico do representante"},
    {"Responsavel",        Via::Representante, "03",  "REPRESENTANTE_RESPONSAVEL",    "No_Responsavel",          150, "Nome do responsável pelo preenchimento"},
    {"CRC",                Via::Representante, "03",  "REPRESENTANTE_RESPONSAVEL",    "Nu_CRC_Responsavel",       15, "Número do registro no CRC"},
    {"EmailResponsavel",   Via::Representante, "03",  "REPRESENTANTE_RESPONSAVEL",    "No_Email_Responsavel",    115, "Correio eletrônico do responsável"},
    {"OrgaoDeliberou",     Via::Ficha,         "38",  "PJ_LUCROS_PREJUIZOS_ACUMULADOS", "Linha_18",           30, "Órgão que Deliberou sobre a Destinação do Resultado"},
    {"DataDeliberacao",    Via::Ficha,         "38",  "PJ_LUCROS_PREJUIZOS_ACUMULADOS", "Linha_17",            8, "Data da Deliberação sobre a Destinação do Resultado"},
    {"Estabelecimento",    Via::Lista,         "19",  "IPI_ESTABELECIMENTOS",         "Nu_CNPJ_Estabelecimento",   6, "CNPJ do estabelecimento (filial e dígitos verificadores)"},
    {"Mercadoria",         Via::Vinculada,     "24",  "IPI_ENTRADAS_SAIDAS_MERC_INS", "NO_MERCADORIA_INSUMO",    100, "Insumos, mercadorias ou produtos"},
    {"MercadoriaSaida",    Via::Vinculada,     "26",  "IPI_ENTRADAS_SAIDAS_MERC_INS", "NO_MERCADORIA_INSUMO",    100, "Insumos, mercadorias ou produtos"},
    {"AtoConcessorio",     Via::Lista,         "28",  "PJ_ATIVIDADES_INCENTIVADAS",   "No_Natureza_Ato",          30, "Natureza do ato concessório"},
    {"Operacao",           Via::Lista,         "30",  "TC_ENTRADAS_SAIDAS_EXTERIOR",  "No_Descricao",            250, "Descrição"},
    {"Contratante",        Via::Vinculada,     "31",  "TC_REMETENTES_DESTINATARIO_DIVISAS", "No_Empresa",        150, "Nome da pessoa jurídica ou física"},
    {"Importacao",         Via::Lista,         "32",  "TC_ENTRADAS_SAIDAS_EXTERIOR",  "No_Descricao",            250, "Descrição"},
    {"ContratanteImport",  Via::Vinculada,     "33",  "TC_REMETENTES_DESTINATARIO_DIVISAS", "No_Empresa",        150, "Nome da pessoa jurídica ou física"},
    {"EmpresaExterior",    Via::Lista,         "34",  "LE_LUCROS_EXTERIOR",           "No_Empresa",              150, "Nome da empresa"},
    {"Socio",              Via::Lista,         "50",  "PJ_DIRIGENTES_SOCIOS_TITULAR", "No_Nome_Empresarial",     150, "Nome ou nome empresarial"},
    {"Remunerado",         Via::Lista,         "51A", "PJ_DIRIGENTES_SOCIOS_TITULAR", "No_Nome_Empresarial",     150, "Nome ou nome empresarial"},
    {"Dirigente",          Via::Lista,         "51B", "PJ_DIRIGENTES_SOCIOS_TITULAR", "No_Nome_Empresarial",     150, "Nome"},
    {"Coligada",           Via::Lista,         "52",  "PJ_COLIGADAS_CONTROLADAS",     "No_Empresarial",          150, "Nome empresarial"},
    {"Sucessora",          Via::Lista,         "53",  "PJ_DADOS_SUCESSORAS",          "No_Empresarial",          150, "Nome empresarial"},
    {"FontePagadora",      Via::Lista,         "54",  "PJ_IR_FONTE",                  "No_Fonte_Pagadora",       150, "Nome da fonte pagadora"},
    {"AtivoExterior",      Via::Lista,         "55",  "PJ_BENS_EXTERIOR",             "No_Descricao",            250, "Discriminação"},
    {"TipoDeAtivo",        Via::Lista,         "55",  "PJ_BENS_EXTERIOR",             "Co_Tipo_Bem",               4, "Tipo de ativo"},
};
// clang-format on

class CampoGuardado : public TextosEstranhos, public ::testing::WithParamInterface<Campo> {};

TEST_P(CampoGuardado, GuardadoExatoOuRecusadoComMensagem) {
    const Campo& c = GetParam();
    const bool janela = c.via == Via::Empresa || c.via == Via::Representante;
    Recarrega(c);
    if (janela)
        Campo_Da_Janela(c); // its opening stores nothing
    const QString estado = Estado();
    for (const teste::TextoEstranho& t : teste::Textos_Estranhos(c.largura)) {
        SCOPED_TRACE(t.nome);
        const QMap<qint64, QString> antes = Valores(c);
        ASSERT_TRUE(!janela || !antes.isEmpty());
        tela.caixas.clear();
        QString mostrado;
        Guarda(c, t.texto, &mostrado);
        const bool mensagem = !tela.caixas.isEmpty();
        const QMap<qint64, QString> depois = Valores(c);
        if (janela) {
            const QString base = antes.first(), guardado = depois.first();
            // What the field shows is stored, and the delivery file takes it whole.
            EXPECT_EQ(guardado, mostrado) << tela.Textos().join(u'|').toStdString();
            EXPECT_TRUE(Gravavel(mostrado)) << Visivel(mostrado);
            EXPECT_LE(mostrado.size(), c.largura);
            if (mostrado != base) {
                // Only the characters the field's keys refuse were left out.
                EXPECT_TRUE(Subsequencia(mostrado, t.texto)) << Visivel(mostrado);
            } else if (!mensagem) {
                // Nothing pasted without a word: none of its characters could be written.
                for (const QChar ch : t.texto)
                    EXPECT_FALSE(Gravavel(QString(ch))) << Visivel(QString(ch));
            }
            if (Gravavel(t.texto) && t.texto.size() <= c.largura && QLatin1String(c.coluna).startsWith(QLatin1String("No_")) &&
                !QLatin1String(c.coluna).contains(QLatin1String("Email"))) {
                EXPECT_EQ(mostrado, t.texto);
            }
        } else if (c.via == Via::Nova) {
            // The mask takes digits alone; no odd text makes a valid CNPJ: nothing is
            // created, and a field left holding digits is refused with its message.
            EXPECT_EQ(depois, antes);
            EXPECT_TRUE(std::all_of(mostrado.cbegin(), mostrado.cend(), [](QChar ch) { return ch.isDigit(); }))
                << Visivel(mostrado);
            EXPECT_TRUE(mostrado.isEmpty() || mensagem) << Visivel(mostrado);
        } else if (c.via == Via::Ficha) {
            // One row of the sheet holds the cell. Refused with a message: nothing
            // stored. Else what the cell shows is stored: the characters typed that its
            // keys take, up to the cell's width (a longer text is cut as it is typed).
            ASSERT_EQ(depois.keys(), antes.keys());
            QString guardado = antes.first();
            int mudadas = 0;
            for (auto it = antes.cbegin(); it != antes.cend(); ++it)
                if (depois.value(it.key()) != it.value())
                    ++mudadas, guardado = depois.value(it.key());
            EXPECT_LE(mudadas, 1);
            if (mensagem) {
                EXPECT_EQ(mudadas, 0) << tela.Textos().join(u'|').toStdString();
            } else {
                EXPECT_EQ(guardado.trimmed(), mostrado);
                EXPECT_LE(mostrado.size(), c.largura);
                EXPECT_TRUE(mudadas == 0 || Subsequencia(mostrado, t.texto)) << Visivel(mostrado);
            }
        } else {
            ASSERT_GE(depois.size(), antes.size());
            EXPECT_LE(depois.size(), antes.size() + 1);
            for (auto it = antes.cbegin(); it != antes.cend(); ++it)
                EXPECT_EQ(depois.value(it.key()), it.value());
            if (depois.size() > antes.size()) {
                QString novo;
                for (auto it = depois.cbegin(); it != depois.cend(); ++it)
                    if (!antes.contains(it.key()))
                        novo = it.value();
                EXPECT_EQ(novo, t.texto) << "guardado: " << Visivel(novo);
            } else {
                EXPECT_TRUE(mensagem) << "refused without a message";
            }
        }
        Desfaz(c, antes);
        // Nothing else changed: other rows, other declarations, other tables.
        const QString agora = Estado();
        EXPECT_TRUE(agora == estado) << Diferenca(estado, agora);
    }
}

INSTANTIATE_TEST_SUITE_P(Campos, CampoGuardado, ::testing::ValuesIn(Campos),
                         [](const ::testing::TestParamInfo<Campo>& i) { return std::string(i.param.nome); });

// The delivery files the program's own place holds.
QStringList Arquivos_Entrega() {
    QStringList l;
    for (QDirIterator it(QDir(PastaPrograma).filePath(entrega::PastaGravadas), QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();)
        l << it.next();
    return l;
}

class ArquivoDeEntrega : public TextosEstranhos, public ::testing::WithParamInterface<int> {};

// One odd text in every field of the declaration's sheets that keeps it, as each
// field's path stores it. The writer refuses the declaration while a field holds what
// the file cannot carry, naming the field, with no file left in place; that field
// put back, it is written again. The file it finally writes is imported into a fresh
// database, where every field that kept the text holds it as the writer folds it.
TEST_P(ArquivoDeEntrega, GravadoOuRecusadoPeloCampoEImportadoComoDobrado) {
    QStringList fichas;
    for (const LinhaFichaDeclaracao& f : Fichas_Declaracao)
        fichas << f[FD_Codigo].trimmed();
    struct Guardado {
        const Campo* campo;
        QMap<qint64, QString> antes;
        QString valor;
    };
    QList<Guardado> guardados;
    for (const Campo& c : Campos) {
        if (!fichas.contains(QLatin1String(c.ficha)))
            continue;
        const QString texto = teste::Textos_Estranhos(c.largura)[size_t(GetParam())].texto;
        Recarrega(c);
        const QMap<qint64, QString> antes = Valores(c);
        Guarda(c, texto);
        const QMap<qint64, QString> depois = Valores(c);
        for (auto it = depois.cbegin(); it != depois.cend(); ++it)
            if (!antes.contains(it.key()) || antes.value(it.key()) != it.value())
                guardados.append({&c, antes, it.value()});
    }
    entrega::Gravacao g;
    for (qsizetype tentativas = guardados.size(); tentativas >= 0; --tentativas) {
        tela.caixas.clear();
        g = Grava(id);
        if (g.resultado == entrega::ResultadoGravacao::Gravada)
            break;
        const QString caixas = tela.Textos().join(u'|');
        ASSERT_EQ(g.resultado, entrega::ResultadoGravacao::Recusada) << caixas.toStdString();
        EXPECT_EQ(Arquivos_Entrega(), QStringList()) << caixas.toStdString();
        // The message names the sheet and the field, one whose text the file cannot carry.
        qsizetype nomeado = -1;
        for (qsizetype i = 0; i < guardados.size() && nomeado < 0; ++i) {
            const Campo& c = *guardados[i].campo;
            if (!Gravavel(guardados[i].valor) && caixas.contains(QLatin1String(c.ficha).left(2)) &&
                caixas.contains(QString::fromUtf8(c.noArquivo)))
                nomeado = i;
        }
        ASSERT_GE(nomeado, 0) << caixas.toStdString();
        Desfaz(*guardados[nomeado].campo, guardados[nomeado].antes);
        guardados.removeAt(nomeado);
    }
    ASSERT_EQ(g.resultado, entrega::ResultadoGravacao::Gravada) << tela.Textos().join(u'|').toStdString();
    for (const Guardado& d : guardados)
        EXPECT_TRUE(Gravavel(d.valor)) << d.campo->nome << ": " << Visivel(d.valor);

    Banco_Dados.Close();
    teste::PastaPrograma limpa;
    Banco_Dados = limpa.abre();
    Codigo_CNC(); // the financial operations' code, which the shipped list lacks
    tela.caixas.clear();
    const importacao::ResultadoImportacao r = importacao::LerDisquete(g.caminho);
    EXPECT_TRUE(r.armazenada) << tela.Textos().join(u'|').toStdString();
    // The records the import left out, by sheet: a name under four characters, which
    // the verification refuses before a file is written (the writer is called here
    // without it), and nothing else.
    QStringList deixadas;
    for (db::Recordset rs = Banco_Dados.OpenRecordset(QStringLiteral("Select Co_Chave from ERRO_PENDENCIA"),
                                                      db::dbOpenSnapshot);
         !rs.Eof(); rs.MoveNext())
        deixadas << rs.Valor(0).toString().mid(1, 2);
    for (const QString& ficha : deixadas)
        EXPECT_TRUE(std::any_of(guardados.cbegin(), guardados.cend(), [&](const Guardado& d) {
            return QLatin1String(d.campo->ficha).startsWith(ficha) && d.valor.trimmed().size() < 4;
        })) << ficha.toStdString();
    for (const Guardado& d : guardados) {
        const Campo& c = *d.campo;
        if (deixadas.contains(QLatin1String(c.ficha).left(2)))
            continue;
        EXPECT_GE(Banco_Dados
                      .Valor(QStringLiteral("Select Count(*) from %1 Where Trim(%2) = ?")
                                 .arg(QLatin1String(c.tabela), QLatin1String(c.coluna)),
                             {Dobrado(d.valor)})
                      .toInt(),
                  1)
            << c.nome << ": " << Visivel(Dobrado(d.valor));
    }
    Banco_Dados.Close();
    Banco_Dados = pasta->abre();
}

INSTANTIATE_TEST_SUITE_P(Textos, ArquivoDeEntrega,
                         ::testing::Range(0, int(teste::Textos_Estranhos(0).size())),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return std::string(teste::Textos_Estranhos(0)[size_t(i.param)].nome);
                         });

} // namespace
