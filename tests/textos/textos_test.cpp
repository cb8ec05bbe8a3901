// Every text field a window stores, swept with the odd texts a user may type or paste
// (teste::Textos_Estranhos), each through the path its window stores it by: the text
// is kept exactly, or refused with a message and nothing stored, and no case changes
// anything else in the database. A declaration holding the kept ones still writes a
// delivery file that the import reads back as the writer folds its texts, or the
// writer refuses it before any file is in place, with a message naming the field.
//
// Where a window caps a field's length, a pasted text longer than the room left is
// refused whole with a message (the field keeps what it had): it counts as refused.
// A pasted text is judged as typed: the characters the field's keys refuse are left
// out, and what the field then shows is what is stored.

#include "importacao_teste.h"

#include "sheets/grade/grade_falsa.h"

#include "declaration/criacao.h"
#include "declaration/frmDadPJ.h"
#include "declaration/frmDadRepre.h"
#include "declaration/frmNova.h"
#include "delivery/regras_arquivo.h"
#include "import/importacao.h"
#include "sheets/engine/motor.h"
#include "sheets/grade/lista_vinculada.h"
#include "shell/controles.h"
#include "shell/fichas_declaracao.h"
#include "shell/navegacao.h"
#include "shell/registros.h"
#include "special_sheets/ain_rotinas.h"
#include "special_sheets/be_rotinas.h"
#include "special_sheets/dem_rotinas.h"
#include "special_sheets/ds_rotinas.h"
#include "special_sheets/ipi_rotinas.h"
#include "special_sheets/le_rotinas.h"
#include "special_sheets/lista_registros.h"
#include "special_sheets/pp_ce_rotinas.h"
#include "special_sheets/so_rotinas.h"
#include "special_sheets/tc_rotinas.h"
#include "support/textos_estranhos.h"

#include <QApplication>
#include <QClipboard>
#include <QDirIterator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

enum class Via {
    Lista,         // the record-list pattern: Incluir, the entry values, Ok
    Vinculada,     // a bound list: a new row's cells checked and set, the row left
    Empresa,       // the company's data window: pasted into the field, the field left
    Representante, // the representative's window, likewise
    Ficha,         // a value sheet's text cell: typed, the cell left, the sheet saved
    Nova,          // the new-declaration window: typed, the field left, Ok when it can be
};

struct Campo {
    const char* nome;
    Via via;
    const char* ficha;
    const char* tabela;
    const char* coluna;
    int largura;           // the field's width in the database
    const char* noArquivo; // the field as the writer's messages name it
};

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
    {"AtoConcessorio",     Via::Lista,         "28",  "PJ_ATIVIDADES_INCENTIVADAS",   "No_Natureza_Ato",          30, "Natureza do ato concessório"},
    {"Operacao",           Via::Lista,         "30",  "TC_ENTRADAS_SAIDAS_EXTERIOR",  "No_Descricao",            250, "Descrição"},
    {"Contratante",        Via::Vinculada,     "31",  "TC_REMETENTES_DESTINATARIO_DIVISAS", "No_Empresa",        150, "Nome da pessoa jurídica ou física"},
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

QString TipoAnterior;

Familia Familia_Da(const QString& ficha) {
    if (ficha == QLatin1String("19"))
        return Familia_Estabelecimentos();
    if (ficha == QLatin1String("28"))
        return Familia_AIN();
    if (ficha == QLatin1String("30"))
        return Familia_TC(&TipoAnterior);
    if (ficha == QLatin1String("34"))
        return Familia_LE();
    if (ficha == QLatin1String("52"))
        return Familia_PP();
    if (ficha == QLatin1String("53"))
        return Familia_DS();
    if (ficha == QLatin1String("54"))
        return Familia_DEM();
    if (ficha == QLatin1String("55"))
        return Familia_BE();
    return Familia_SO(ficha);
}

// An item of the sheet that passes every check of its family.
QVariantMap Item_Valido(const QString& ficha) {
    if (ficha == QLatin1String("19"))
        return {{"Nu_CNPJ_Estabelecimento", "000343"}, {"Co_Tipo_Estabelecimento", "01"}, {"In_Substituto", -1},
                {"In_Substituido", 0},  {"In_Escrit_Eletronico", "1"}, {"Da_Periodo_Inicial", "0101"},
                {"Da_Periodo_Final", "3112"}};
    if (ficha == QLatin1String("28"))
        return {{"Co_Beneficio_Fiscal", "1"}, {"Co_Projeto", "1"}, {"No_Natureza_Ato", "Portaria 12"},
                {"Da_Inicio_Vigencia", "01012008"}, {"Da_Fim_Vigencia", "31122008"}};
    if (ficha == QLatin1String("30"))
        return {{"Co_Tipo_Operacao", "1"},        {"No_Descricao", "Soja em grão"},
                {"Va_Total", 1000.0},             {"Co_Produto_NCM", "12019000"},
                {"Qt_produto_NCM", 10.0},         {"Co_Unidade_Medida", "10"},
                {"In_Op_Sujeita_Ajuste", false},  {"In_Metodo_Ajuste", "0"},
                {"Va_Preco_Medio_Praticado", 0.0}, {"Va_Preco_Medio_Apurado", 0.0},
                {"Va_Ajuste", 0.0},               {"Va_Juros", 0.0},
                {"Va_Taxa_Juros_Minimo", 0.0},    {"Va_Taxa_Juros_Maximo", 0.0},
                {"Co_Natureza_CNC", ""},          {"Co_Moeda", "000"}};
    if (ficha == QLatin1String("34"))
        return {{"No_Empresa", "Filial Norte"},    {"In_Tipo_Empresa", "1"},       {"Co_Pais", "249"},
                {"In_Empresa_Lider", "2"},         {"Va_Participacao", 100.0},     {"Va_Ativo_Total", 0.0},
                {"Va_Patrimonio_Liquido", -5.0},   {"Va_Lucros_Disponibilizados", 0.0}, {"Va_IR_Fonte", 0.0}};
    if (ficha == QLatin1String("52"))
        return {{"Co_Pais", "105"},          {"Nu_CNPJ", "33000167000101"}, {"No_Empresarial", "Coligada Ltda"},
                {"Va_Total", 10.0},          {"Va_Percentual_Total", 10.0}, {"Va_Percentual_Votante", 0.0},
                {"Va_Result_Patrimonial", -3.0}};
    if (ficha == QLatin1String("53"))
        return {{"Nu_CNPJ_Sucessora", "33000167000101"},
                {"No_Empresarial", "SUCESSORA D'OESTE LTDA"},
                {"Va_Percentual_Patrimonio_Liquido", 10.0}};
    if (ficha == QLatin1String("54"))
        return {{"Nu_CNPJ", CNPJ_B},           {"No_Fonte_Pagadora", "Fonte Ltda"}, {"In_Orgao_Publico", "2"},
                {"Co_Receita_IRRF", "0916"},   {"Va_Rendimento_Bruto", 1000.0},     {"Va_IRRF", 150.0},
                {"Va_CSLLRF", 0.0},            {"Va_ContPrev", 0.0}};
    if (ficha == QLatin1String("55"))
        return {{"Co_Tipo_Bem", "0101"}, {"Co_Pais", "004"}, {"No_Descricao", "Ações da filial"},
                {"Va_AnoAnterior", 10.0}, {"Va_AnoCalendario", 20.0}};
    QVariantMap m{{"Co_Pais", "105"},
                  {"In_PF_PJ", "02"},
                  {"Nu_CPF_CNPJ", "52998224725"},
                  {"No_Nome_Empresarial", "MARIA D'ÁVILA"},
                  {"In_Qualificacao_Socio", ficha == QLatin1String("51B") ? "10" : "01"}};
    if (ficha == QLatin1String("50")) {
        m.insert("Va_Percentual_Total", 0.01);
        m.insert("Va_Percentual_Votante", 0.01);
        m.insert("Nu_CPF_Representante", QString());
        m.insert("In_Qualificacao_Repre", "0");
    }
    return m;
}

// The other cells of a new row of a bound list, by field.
QVariantMap Linha_Valida(const QString& ficha) {
    if (ficha == QLatin1String("24"))
        return {{"CO_CLASSIFICACAO_FISCAL", "12019000"}, {"Va_Mercadoria_Insumo", "100"},
                {"IN_SUBSTITUICAO_TRIBUTARIA", "N"}};
    return {{"Co_Pais", "001"}, {"Va_Operacao", "1500"}, {"In_Condicao_Pessoa", "1"}};
}

// Whether the delivery file's writing rule takes the text (it folds accents and cases).
bool Gravavel(QString texto) { return entrega::TestaCaracterValido(texto, entrega::ModoGravacao); }

// The text as the delivery file holds it.
QString Dobrado(QString texto) {
    texto = texto.trimmed();
    entrega::TestaCaracterValido(texto, entrega::ModoGravacao);
    return texto;
}

// Whether every character of a is in b, in b's order.
bool Subsequencia(const QString& a, const QString& b) {
    qsizetype j = 0;
    for (const QChar c : a) {
        while (j < b.size() && b[j] != c)
            ++j;
        if (j == b.size())
            return false;
        ++j;
    }
    return true;
}

std::string Visivel(const QString& texto) {
    QString v;
    for (const QChar c : texto.left(60))
        v += c.unicode() < 32 || c.isSurrogate() ? QStringLiteral("\\x%1").arg(c.unicode(), 0, 16) : QString(c);
    return (v + (texto.size() > 60 ? QStringLiteral("...(%1)").arg(texto.size()) : QString())).toStdString();
}

// Types the text into the grid's current cell a key at a time, as the grid takes
// it: the key filter decides, Backspace deletes, Enter leaves the cell and Escape
// abandons the edit; any other character the filter lets through is inserted.
void Digita_Na_Celula(GradeFalsa& grade, const QString& texto) {
    for (const uint u : texto.toUcs4()) {
        const int k = Grid_KeyPress(int(u), grade);
        if (k == 0)
            continue;
        if (k == 8) {
            if (grade.editando && grade.caret > 0)
                grade.editor.remove(--grade.caret, 1);
        } else if (k == 13) {
            if (grade.editando && grade.EncerraEdicao())
                grade.editando = false;
        } else if (k == 27) {
            grade.SetEditActive(false);
        } else {
            if (!grade.editando)
                grade.editando = true, grade.editor.clear(), grade.caret = 0, grade.selecao = 0;
            grade.editor.remove(grade.caret, grade.selecao);
            grade.editor.insert(grade.caret, QChar(char16_t(k)));
            ++grade.caret, grade.selecao = 0;
        }
    }
}

// Types the text into the field a key at a time, each character as the key event that
// carries it (as an input method sends those the keyboard has no key for).
void Teclas(QWidget* campo, const QString& texto) {
    for (const uint u : texto.toUcs4()) {
        const char32_t c = char32_t(u);
        const QString t = QString::fromUcs4(&c, 1);
        const int tecla = u < 128 && QChar(char16_t(u)).isLetterOrNumber() ? int(QChar(char16_t(u)).toUpper().unicode()) : 0;
        QKeyEvent aperta(QEvent::KeyPress, tecla, Qt::NoModifier, t);
        QApplication::sendEvent(campo, &aperta);
        QKeyEvent solta(QEvent::KeyRelease, tecla, Qt::NoModifier, t);
        QApplication::sendEvent(campo, &solta);
    }
}

class TextosEstranhos : public ImportacaoTeste {
  protected:
    void SetUp() override {
        ImportacaoTeste::SetUp();
        PastaPrograma = pasta->caminho();
        Arquivo_Banco = QStringLiteral("VORN2009V21.MDB");
        // The declarations are made once; each test starts from a copy of that file.
        static QTemporaryDir guardada;
        static qint32 idGuardado = 0;
        const QString copia = guardada.filePath(QStringLiteral("preparada.mdb"));
        if (idGuardado == 0) {
            // Another declaration, whose rows no case may touch.
            Nova(Respondida(Escolhas(CNPJ_B, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"))));
            idGuardado = Nova(Respondida(Todas_As_Fichas()));
            Como_Janelas(idGuardado);
            Completa_Como_Janelas(idGuardado);
            Banco_Dados.Close();
            ASSERT_TRUE(QFile::copy(pasta->banco(), copia));
        } else {
            Banco_Dados.Close();
            QFile::remove(pasta->banco());
            ASSERT_TRUE(QFile::copy(copia, pasta->banco()));
        }
        Banco_Dados = pasta->abre();
        // The sweep's file is thrown away: its commits need not wait for the disk.
        Banco_Dados.Execute(QStringLiteral("PRAGMA synchronous=OFF"));
        id = idGuardado;
        Abre_Declaracao_Id(id);
        Monta_Fichas_Declaracao();
        Modo_Edicao = QStringLiteral("Edicao");
    }
    void TearDown() override {
        empresa.reset();
        representante.reset();
        for (QString* m : {&Modo_AIN, &Modo_BE, &Modo_DEM, &Modo_DS, &Modo_IPI_Estabelecimento, &Modo_LE, &Modo_PP,
                           &Modo_SO, &Modo_TC})
            m->clear();
        Limpa_Estabelecimento_Atual();
        Seq_Exportacao_Atual = 0;
        ImportacaoTeste::TearDown();
    }

    // Every row of every table but the auto-numbers' counters.
    QString Estado() {
        QString r = Retrato();
        r.truncate(r.lastIndexOf(QLatin1String("\nseq ")));
        return r;
    }
    static std::string Diferenca(const QString& a, const QString& b) {
        const QStringList la = a.split(u'\n'), lb = b.split(u'\n');
        QString secao;
        for (qsizetype i = 0; i < std::max(la.size(), lb.size()); ++i) {
            if (la.value(i).startsWith(QLatin1String("## ")))
                secao = la.value(i);
            if (la.value(i) != lb.value(i))
                return (secao + QStringLiteral("\n  antes:  ") + la.value(i).left(300) +
                        QStringLiteral("\n  depois: ") + lb.value(i).left(300))
                    .toStdString();
        }
        return {};
    }

    // The rows of the field's sheet that belong to the declaration (its id, then the
    // sheet code where the table keeps several sheets).
    QString Onde(const Campo& c) const {
        const QString t = QLatin1String(c.tabela);
        QString onde = QStringLiteral("In_Declaracao = ?");
        if (t == QLatin1String("IPI_ENTRADAS_SAIDAS_MERC_INS"))
            onde = QStringLiteral("In_Seq_Estabelecimento In (Select In_Seq_Estabelecimento from IPI_ESTABELECIMENTOS "
                                  "Where In_Declaracao = ?)");
        else if (t == QLatin1String("TC_REMETENTES_DESTINATARIO_DIVISAS"))
            onde = QStringLiteral("In_Seq_Ent_Sai In (Select In_Seq_Ent_Sai from TC_ENTRADAS_SAIDAS_EXTERIOR "
                                  "Where In_Declaracao = ?)");
        return onde;
    }
    static QString Da_Ficha(const Campo& c) {
        return Nomes_Campos(QLatin1String(c.tabela)).contains(QStringLiteral("In_Ficha")) ? QLatin1String(c.ficha)
                                                                                          : QString();
    }
    // The field's value in each of the sheet's rows, by rowid.
    QMap<qint64, QString> Valores(const Campo& c) {
        QMap<qint64, QString> v;
        QString onde = c.via == Via::Nova ? QStringLiteral("? <> 0") : Onde(c);
        QVariantList p{id};
        if (!Da_Ficha(c).isEmpty()) {
            onde += QStringLiteral(" And In_Ficha = ?");
            p << Da_Ficha(c);
        }
        db::Recordset rs = Banco_Dados.OpenRecordset(
            QStringLiteral("Select rowid, %1 from %2 Where %3").arg(QLatin1String(c.coluna), QLatin1String(c.tabela), onde),
            db::dbOpenSnapshot, p);
        for (; !rs.Eof(); rs.MoveNext())
            v.insert(rs.Valor(0).toLongLong(), rs.Valor(1).toString());
        return v;
    }

    // The window of the field, open over the declaration.
    QLineEdit* Campo_Da_Janela(const Campo& c) {
        const QString col = QLatin1String(c.coluna);
        if (c.via == Via::Empresa) {
            if (!empresa) {
                empresa = std::make_unique<frmDadPJ>();
                empresa->show();
            }
            frmDadPJ& j = *empresa;
            for (auto [nome, campo] : {std::pair{"No_Nome_Empresarial", j.TDBTNome}, {"No_Logradouro", j.TDBTLogradouro},
                                       {"Nu_Numero", j.TDBTNumero}, {"No_Complemento", j.TDBTComplemento},
                                       {"No_Bairro", j.TDBTBairro}, {"No_Email", j.TDBTEMail}})
                if (col == QLatin1String(nome))
                    return campo;
            return nullptr;
        }
        if (!representante) {
            representante = std::make_unique<frmDadRepre>();
            representante->show();
        }
        frmDadRepre& j = *representante;
        for (auto [nome, campo] :
             {std::pair{"No_Representante", static_cast<QLineEdit*>(j.TDBTNome[0])}, {"No_Responsavel", j.TDBTNome[1]},
              {"No_Email_Representante", j.TDBTEMail[0]}, {"No_Email_Responsavel", j.TDBTEMail[1]},
              {"Nu_CRC_Responsavel", j.TDBTCRC}})
            if (col == QLatin1String(nome))
                return campo;
        return nullptr;
    }
    bool Sai(const Campo& c, QLineEdit* campo) {
        return c.via == Via::Empresa ? empresa->Sai_Campo(campo) : representante->Sai_Campo(campo);
    }

    // Sets the parent row of a bound list: the head office, the first export.
    void Prepara_Vinculada(const Campo& c) {
        Ficha_Corrente = QLatin1String(c.ficha);
        if (Ficha_Corrente == QLatin1String("24")) {
            db::Recordset rs = Banco_Dados.OpenRecordset(
                QStringLiteral("Select * from IPI_ESTABELECIMENTOS Where In_Declaracao = ? Order By "
                               "Nu_CNPJ_Estabelecimento"),
                db::dbOpenSnapshot, {id});
            ASSERT_FALSE(rs.Eof());
            Carrega_Estabelecimento_Atual(rs);
        } else {
            Seq_Exportacao_Atual = Banco_Dados
                                       .Valor(QStringLiteral("Select min(In_Seq_Ent_Sai) from TC_ENTRADAS_SAIDAS_EXTERIOR "
                                                             "Where In_Declaracao = ? And In_Ficha = '30'"),
                                              {id})
                                       .toInt();
        }
    }

    // Reads the list again as its window does on opening (renumbering it).
    void Recarrega(const Campo& c) {
        Ficha_Corrente = QLatin1String(c.ficha);
        if (c.via == Via::Lista) {
            ListaRegistros l(Familia_Da(Ficha_Corrente));
            l.Carrega_Ficha();
        } else if (c.via == Via::Vinculada) {
            Prepara_Vinculada(c);
            ListaVinculada l;
            ASSERT_TRUE(l.Monta(Ficha_Corrente));
            if (c.ficha == std::string("31"))
                l.Atualiza_Operacao();
        } else if (c.via == Via::Ficha) {
            Monta_Ficha(true);
            ASSERT_TRUE(Grava_Ficha(Ficha_Corrente));
        }
    }

    // Stores the text through the field's path. The window's fields: what the field
    // shows once the text was pasted (in *mostrado).
    void Guarda(const Campo& c, const QString& texto, QString* mostrado = nullptr) {
        Ficha_Corrente = QLatin1String(c.ficha);
        switch (c.via) {
        case Via::Lista: {
            ListaRegistros l(Familia_Da(Ficha_Corrente));
            l.Carrega_Ficha();
            l.Inclui_Registro();
            QVariantMap v = Item_Valido(Ficha_Corrente);
            v.insert(QLatin1String(c.coluna), texto);
            if (!l.Confirma_Registro(v).gravado)
                l.Cancela_Registro();
            break;
        }
        case Via::Vinculada: {
            Prepara_Vinculada(c);
            ListaVinculada l;
            ASSERT_TRUE(l.Monta(Ficha_Corrente));
            const int linha = l.Linhas();
            QVariantMap v = Linha_Valida(Ficha_Corrente);
            v.insert(QLatin1String(c.coluna), texto);
            for (int k = 0; k < l.Colunas().size(); ++k) {
                const ColunaBound& coluna = l.Colunas()[k];
                if (coluna.papel != ColunaBound::Dados || !v.contains(coluna.campo))
                    continue;
                const CriticaBound r = l.Critica_Celula(linha, k, v.value(coluna.campo).toString());
                if (r.cancela) {
                    l.Descarta_Linha();
                    return;
                }
                l.Define_Celula(linha, k, r.texto);
            }
            if (!l.Grava_Linha())
                l.Descarta_Linha();
            break;
        }
        case Via::Ficha: {
            Monta_Ficha(true);
            GradeFalsa grade;
            grade.linha = int(Ind_Linhas.value(QString::fromLatin1(c.coluna).mid(6).toInt(), -1));
            ASSERT_GE(grade.linha, 0) << c.coluna;
            grade.coluna = 2;
            Digita_Na_Celula(grade, texto);
            if (grade.editando && !grade.EncerraEdicao())
                grade.SetEditActive(false); // refused: the cell keeps its value
            if (mostrado)
                *mostrado = Matriz_Ficha(grade.linha, grade.coluna).trimmed();
            ASSERT_TRUE(Grava_Ficha(Ficha_Corrente)) << tela.Textos().join(u'|').toStdString();
            break;
        }
        case Via::Nova: {
            // The window opens from the menu, outside any sheet's editing.
            Modo_Edicao = QStringLiteral("Menu");
            DadosNovaDeclaracao = RegNovaDeclaracao();
            frmNova j;
            j.show();
            QApplication::setActiveWindow(&j);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&j));
            auto* cnpj = j.findChild<CampoMascara*>(QStringLiteral("mskCNPJ"));
            ASSERT_NE(cnpj, nullptr);
            cnpj->setFocus();
            cnpj->selectAll();
            Teclas(cnpj, texto);
            if (mostrado)
                *mostrado = cnpj->Value();
            QTest::keyClick(cnpj, Qt::Key_Tab);
            auto* ok = j.findChild<QPushButton*>(QStringLiteral("cmdOK"));
            ASSERT_NE(ok, nullptr);
            if (ok->isEnabled())
                QTest::mouseClick(ok, Qt::LeftButton);
            Modo_Edicao = QStringLiteral("Edicao");
            break;
        }
        case Via::Empresa:
        case Via::Representante: {
            QLineEdit* campo = Campo_Da_Janela(c);
            ASSERT_NE(campo, nullptr) << c.coluna;
            QGuiApplication::clipboard()->setText(texto);
            campo->setFocus();
            campo->selectAll();
            QTest::keyClick(campo, Qt::Key_V, Qt::ControlModifier);
            if (mostrado)
                *mostrado = campo->text();
            Sai(c, campo);
            break;
        }
        }
    }

    // Puts the row back as it was before the case: the rows added deleted (their
    // children go with them), the window's field and the stored value restored.
    void Desfaz(const Campo& c, const QMap<qint64, QString>& antes) {
        const QMap<qint64, QString> agora = Valores(c);
        if (c.via == Via::Nova) {
            for (auto it = agora.cbegin(); it != agora.cend(); ++it)
                if (!antes.contains(it.key()))
                    Banco_Dados.Execute(QStringLiteral("Delete from DECLARACAO Where rowid = ?"), {it.key()});
            Abre_Declaracao_Id(id);
            return;
        }
        if (c.via == Via::Ficha) {
            for (auto it = antes.cbegin(); it != antes.cend(); ++it)
                Banco_Dados.Execute(QStringLiteral("Update %1 Set %2 = ? Where rowid = ?")
                                        .arg(QLatin1String(c.tabela), QLatin1String(c.coluna)),
                                    {it.value(), it.key()});
            return;
        }
        if (c.via == Via::Empresa || c.via == Via::Representante) {
            const QString base = antes.first();
            Banco_Dados.Execute(QStringLiteral("Update %1 Set %2 = ? Where In_Declaracao = ?")
                                    .arg(QLatin1String(c.tabela), QLatin1String(c.coluna)),
                                {base, id});
            Campo_Da_Janela(c)->setText(base);
            if (c.coluna == std::string("No_Nome_Empresarial"))
                Declaracao_Atual.No_Nome_Empresarial = base;
            return;
        }
        for (auto it = agora.cbegin(); it != agora.cend(); ++it)
            if (!antes.contains(it.key()))
                Banco_Dados.Execute(QStringLiteral("Delete from %1 Where rowid = ?").arg(QLatin1String(c.tabela)),
                                    {it.key()});
        Recarrega(c);
    }

    qint32 id = 0;
    std::unique_ptr<frmDadPJ> empresa;
    std::unique_ptr<frmDadRepre> representante;
};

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
