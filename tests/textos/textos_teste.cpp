#include "textos_teste.h"

#include "delivery/regras_arquivo.h"
#include "special_sheets/ain_rotinas.h"
#include "special_sheets/be_rotinas.h"
#include "special_sheets/dem_rotinas.h"
#include "special_sheets/ds_rotinas.h"
#include "special_sheets/ipi_rotinas.h"
#include "special_sheets/le_rotinas.h"
#include "special_sheets/pp_ce_rotinas.h"
#include "special_sheets/so_rotinas.h"
#include "special_sheets/tc_rotinas.h"

#include <QApplication>
#include <QKeyEvent>

namespace {

QString TipoAnterior; // the type an operation had when its alteration began

} // namespace

Familia Familia_Da(const QString& ficha) {
    if (ficha == QLatin1String("19"))
        return Familia_Estabelecimentos();
    if (ficha == QLatin1String("28"))
        return Familia_AIN();
    if (ficha == QLatin1String("30") || ficha == QLatin1String("32"))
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
    if (ficha == QLatin1String("32")) {
        // Goods, whose price adjustment an import must give.
        QVariantMap m = Item_Valido(QStringLiteral("30"));
        for (const auto& [campo, valor] :
             std::initializer_list<std::pair<const char*, QVariant>>{{"In_Op_Sujeita_Ajuste", true},
                                                                    {"In_Metodo_Ajuste", "1"},
                                                                    {"Va_Preco_Medio_Praticado", 5.0},
                                                                    {"Va_Preco_Medio_Apurado", 4.0}})
            m.insert(QLatin1String(campo), valor);
        return m;
    }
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
    if (ficha == QLatin1String("24") || ficha == QLatin1String("26"))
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
