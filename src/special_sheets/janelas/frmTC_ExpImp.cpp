/*
 * Shows and edits export or import operations, sheet "32" being the imports, and opens or closes
 * groups of fields according to the type of operation. A type chosen during an edit runs
 * Aplica_Tipo_Operacao, which clears the dependent fields and then applies the state that
 * Estados_Operacao gives each group. mostrando_ silences the signal handlers while the code itself
 * fills or clears a control. Preserva_Valores lets one such pass go by without the general
 * clearing, so that opening an existing row keeps its values. Outside an edit
 * Habilita_Campos_Operacao(6) sets the fields for viewing.
 */
#include "special_sheets/janelas/frmTC_ExpImp.h"

#include "shell/formularios.h"
#include "shell/consultas.h"
#include "shell/controles.h"
#include "shell/mensagens.h"
#include "shell/navegacao.h"
#include "shell/protecao.h"
#include "shell/registros.h"
#include "shell/tela.h"
#include "special_sheets/janelas/campos_painel.h"

#include <QCheckBox>
#include <QLabel>

namespace {

// The family needs the address of the window's Tipo_Operacao_Anterior before the
// window exists: a holder that outlives the constructor's base-class call.
QString Tipo_Anterior_TC;

// White marks a field open for typing, grey a closed one.
void Pinta(QWidget* w, bool branco) {
    Pinta_Fundo(w, branco ? QColor(0xFF, 0xFF, 0xFF) : QColor(0xC0, 0xC0, 0xC0));
}

} // namespace

// The sheet code is copied once, cut to its first two characters, so a later change of
// Ficha_Corrente does not turn an open export window into an import one.
frmTC_ExpImp::frmTC_ExpImp(QWidget* pai)
    : frmListaRegistros(Familia_TC(&Tipo_Anterior_TC), QStringLiteral("frmTC_ExpImp"),
                        QStringLiteral("TDBGTC_ExpImp"), pai),
      ficha_(Ficha_Corrente.left(2)) {
    const bool importacao = ficha_ == QLatin1String("32");
    const QString direcao = importacao ? QStringLiteral("2") : QStringLiteral("1");
    Carrega_Tabela_Codigos(DaUnidadeMedida, QStringLiteral("CB_UNIDADE_MEDIDA"));
    Carrega_Tabela_Codigos(DaTipoOperacao, QStringLiteral("CB_TIPO_OPERACAO"));
    Carrega_Tabela_Codigos(DaMoeda, QStringLiteral("CB_MOEDA"), QStringLiteral("1"));
    // Methods are filtered by direction, "2" for imports and "1" for exports, so each window
    // offers only its own.
    Carrega_Dados_Filtro(DaMetodo, QStringLiteral("CB_METODO"), QStringLiteral("In_Entr_Saida"),
                         direcao);

    const auto combo = [this](const char* nome, ControleDados& fonte, const char* lista,
                              const char* codigo) {
        return Novo_Combo(Picture3, nome, fonte, lista, codigo);
    };
    const auto valor = [this](const char* nome) { return Novo_Valor(Picture3, nome); };
    const auto numero = [this](const char* nome, int decimais) {
        return Novo_Numero(Picture3, nome, decimais);
    };
    // The tags group the fields more coarsely than grupo() does: CPO4 covers both the adjustment
    // and the financial fields, while CPO3 and CPO5 match the merchandise and method groups.
    const auto tag = [](QWidget* w, const char* t) { w->setProperty("Tag", QLatin1String(t)); };

    cmbTipoOperacao =
        combo("cmbTipoOperacao", DaTipoOperacao, "No_Tipo_Operacao", "Co_Tipo_Operacao");
    tag(cmbTipoOperacao, "CPO1");
    Vincula(cmbTipoOperacao, QStringLiteral("Co_Tipo_Operacao"),
            importacao ? QStringLiteral("Importações") : QStringLiteral("Exportações"), 0, 0);
    TDBNVa_Total = valor("TDBNVa_Total");
    tag(TDBNVa_Total, "CPO6");
    Vincula(TDBNVa_Total, QStringLiteral("Va_Total"), QStringLiteral("Total da Operação"), 0, 1);
    TDBTDescricao = new CampoTexto(QStringLiteral("2"), 250, Picture3);
    TDBTDescricao->setObjectName(QStringLiteral("TDBTDescricao"));
    tag(TDBTDescricao, "CPO2");
    Vincula(TDBTDescricao, QStringLiteral("No_Descricao"), QStringLiteral("Descrição"), 1, 0, 3);
    TDBMCo_Produto_NCM = new CampoMascara(Picture3);
    TDBMCo_Produto_NCM->setObjectName(QStringLiteral("TDBMCo_Produto_NCM"));
    // Eight digits with the dots escaped as literals: 01012100 reads 0101.21.00.
    TDBMCo_Produto_NCM->SetFormat(QStringLiteral("9999\\.99\\.99"));
    tag(TDBMCo_Produto_NCM, "CPO3");
    Vincula(TDBMCo_Produto_NCM, QStringLiteral("Co_Produto_NCM"), QStringLiteral("Código NCM"), 2,
            0);
    TDBMQt_produto_NCM = numero("TDBMQt_produto_NCM", 2);
    tag(TDBMQt_produto_NCM, "CPO3");
    Vincula(TDBMQt_produto_NCM, QStringLiteral("Qt_produto_NCM"), QStringLiteral("Quantidade"), 2,
            1);
    cmbUnidadeMedida =
        combo("cmbUnidadeMedida", DaUnidadeMedida, "No_Unidade_Medida", "Co_Unidade_Medida");
    tag(cmbUnidadeMedida, "CPO3");
    Vincula(cmbUnidadeMedida, QStringLiteral("Co_Unidade_Medida"),
            QStringLiteral("Unidade de Medida"), 2, 2);
    chkAjuste = new QCheckBox(
        QStringLiteral("Operação Sujeita a Arbitramento (Art.14 da IN MEK nº 243/2002)"), Picture3);
    chkAjuste->setObjectName(QStringLiteral("chkAjuste"));
    Vincula(chkAjuste, QStringLiteral("In_Op_Sujeita_Ajuste"), QString(), 3, 0, 3);
    // An invalid QVariant removes a dynamic property in Qt, so the box ends up without a Tag. It
    // is bound on both sheets but shown only for exports.
    chkAjuste->setProperty("Tag", QVariant());
    chkAjuste->setVisible(!importacao);
    // The caption in the panel's blue while the box takes a click; closed, in the dark
    // grey of a closed answer, which reads on the grey panel.
    chkAjuste->setStyleSheet(
        QStringLiteral("QCheckBox:enabled { color: #000080; } QCheckBox:disabled { color: #808080; }"));
    cmbMetodo = combo("cmbMetodo", DaMetodo, "No_Metodo", "Co_Metodo");
    tag(cmbMetodo, "CPO5");
    Vincula(cmbMetodo, QStringLiteral("In_Metodo_Ajuste"), QStringLiteral("Método"), 4, 0);
    TDBNVa_Preco_Medio_Praticado = valor("TDBNVa_Preco_Medio_Praticado");
    tag(TDBNVa_Preco_Medio_Praticado, "CPO5");
    Vincula(TDBNVa_Preco_Medio_Praticado, QStringLiteral("Va_Preco_Medio_Praticado"),
            QStringLiteral("Preço Parâmetro"), 4, 1);
    TDBNVa_Preco_Medio_Apurado = valor("TDBNVa_Preco_Medio_Apurado");
    tag(TDBNVa_Preco_Medio_Apurado, "CPO5");
    Vincula(TDBNVa_Preco_Medio_Apurado, QStringLiteral("Va_Preco_Medio_Apurado"),
            QStringLiteral("Preço Praticado"), 4, 2);
    TDBNVa_Ajuste = valor("TDBNVa_Ajuste");
    tag(TDBNVa_Ajuste, "CPO4");
    Vincula(TDBNVa_Ajuste, QStringLiteral("Va_Ajuste"), QStringLiteral("Valor do Ajuste"), 5, 0);
    TDBNVa_Juros = valor("TDBNVa_Juros");
    tag(TDBNVa_Juros, "CPO4");
    Vincula(TDBNVa_Juros, QStringLiteral("Va_Juros"), QStringLiteral("Juros"), 5, 1);
    TDBNVa_Taxa_Juros_Minima = numero("TDBNVa_Taxa_Juros_Minima", 4);
    tag(TDBNVa_Taxa_Juros_Minima, "CPO4");
    // The column ends in Minimo while the control ends in Minima, and the maximum rate differs in
    // the same way; a lookup must use the right spelling for each.
    Vincula(TDBNVa_Taxa_Juros_Minima, QStringLiteral("Va_Taxa_Juros_Minimo"),
            QStringLiteral("Taxa Juros Mínima"), 6, 0);
    TDBNVa_Taxa_Juros_Maxima = numero("TDBNVa_Taxa_Juros_Maxima", 4);
    tag(TDBNVa_Taxa_Juros_Maxima, "CPO4");
    Vincula(TDBNVa_Taxa_Juros_Maxima, QStringLiteral("Va_Taxa_Juros_Maximo"),
            QStringLiteral("Taxa Juros Máxima"), 6, 1);
    TDBMCo_Natureza_CNC = new CampoMascara(Picture3);
    TDBMCo_Natureza_CNC->setObjectName(QStringLiteral("TDBMCo_Natureza_CNC"));
    TDBMCo_Natureza_CNC->SetFormat(QStringLiteral("99999"));
    tag(TDBMCo_Natureza_CNC, "CPO4");
    Vincula(TDBMCo_Natureza_CNC, QStringLiteral("Co_Natureza_CNC"), QStringLiteral("Código CNC"), 7,
            0);
    cmbMoeda = combo("cmbMoeda", DaMoeda, "No_Moeda", "Co_Moeda");
    tag(cmbMoeda, "CPO4");
    Vincula(cmbMoeda, QStringLiteral("Co_Moeda"), QStringLiteral("Moeda"), 7, 1);

    // The user's choice of a type applies it; a value shown from the list does not.
    connect(cmbTipoOperacao, &QComboBox::currentIndexChanged, this, Protegido([this] {
                if (mostrando_)
                    return;
                if (Lista().Editando())
                    Aplica_Tipo_Operacao();
                // During an edit Limpa_Campos_Operacao has already lowered the flag. Outside one
                // nothing has, and a flag left up would spare the old values at a later change of
                // type.
                Preserva_Valores = false;
            }));
    // Ticking the box only recomputes the states, so values in groups that stay open survive. The
    // mostrando_ test also stops a second pass when limpa unticks the box from within
    // aplica_estados.
    connect(chkAjuste, &QCheckBox::toggled, this, Protegido([this] {
                if (!mostrando_ && Lista().Editando() && chkAjuste->isEnabled())
                    aplica_estados();
            }));
    Compacta_Combos(Picture3);
    Inicia();
    // Comes after Inicia, when all controls exist, and leaves the window ready for viewing.
    Habilita_Campos_Operacao(6);
}

// An empty or non-numeric code gives 0, as toInt does on failure.
int frmTC_ExpImp::tipo() const {
    return cmbTipoOperacao->BoundText().trimmed().toInt();
}

// The single map from group to controls; clearing, enabling and painting all go through it, so a
// new field must be added here to follow the type. An unknown group gives an empty list, which the
// loops pass over.
QList<QWidget*> frmTC_ExpImp::grupo(int g) const {
    switch (g) {
    case GrupoTipo:
        return {cmbTipoOperacao};
    case GrupoDescricao:
        return {TDBTDescricao};
    case GrupoTotal:
        return {TDBNVa_Total};
    case GrupoMercadoria:
        return {TDBMCo_Produto_NCM, TDBMQt_produto_NCM, cmbUnidadeMedida};
    case GrupoCaixaAjuste:
        return {chkAjuste};
    case GrupoMetodo:
        return {cmbMetodo, TDBNVa_Preco_Medio_Praticado, TDBNVa_Preco_Medio_Apurado};
    case GrupoAjuste:
        return {TDBNVa_Ajuste};
    case GrupoFinanceiro:
        return {TDBNVa_Juros, TDBNVa_Taxa_Juros_Minima, TDBNVa_Taxa_Juros_Maxima,
                TDBMCo_Natureza_CNC, cmbMoeda};
    default:
        return {};
    }
}

// Resets a control to its blank value by its class: 0, empty text, unticked, or the code "0",
// which for the currency is "000". mostrando_ ends as false whatever it was, so a caller cannot
// rely on it staying raised across this call.
void frmTC_ExpImp::limpa(QWidget* w) {
    mostrando_ = true;
    if (auto* n = qobject_cast<CampoNumero*>(w))
        n->SetValue(0);
    else if (auto* m = qobject_cast<CampoMascara*>(w))
        m->SetValue(QString());
    else if (auto* t = qobject_cast<CampoTexto*>(w))
        t->clear();
    else if (auto* c = qobject_cast<QCheckBox*>(w))
        c->setChecked(false);
    else if (auto* cb = qobject_cast<ComboDados*>(w))
        cb->SetBoundText(w == cmbMoeda ? QStringLiteral("000") : QStringLiteral("0"));
    mostrando_ = false;
}

// The flag works once: Apos_Alterar raises it, the first pass lowers it and leaves the fields
// alone, and the next choice of a type clears them. The loop starts at GrupoDescricao so that the
// type just chosen is kept.
void frmTC_ExpImp::Limpa_Campos_Operacao() {
    if (Preserva_Valores) {
        Preserva_Valores = false;
        return;
    }
    for (int g = GrupoDescricao; g < GruposOperacao; ++g)
        for (QWidget* w : grupo(g))
            limpa(w);
}

// The states are worked out once, before the loop, so clearing a control midway does not alter the
// groups still to come.
void frmTC_ExpImp::aplica_estados() {
    const EstadosOperacao e = Estados_Operacao(ficha_, tipo(), chkAjuste->isChecked());
    for (int g = 0; g < GruposOperacao; ++g)
        for (QWidget* w : grupo(g)) {
            // Limpo empties the control and closes it, Aberto opens it, and any other state closes
            // it with its value kept. The box is not painted because its style sheet already
            // colours it by state.
            if (e.grupo[g] == Limpo)
                limpa(w);
            w->setEnabled(e.grupo[g] == Aberto);
            if (w != chkAjuste)
                Pinta(w, e.grupo[g] == Aberto);
        }
}

// Clearing must come first: Estados_Operacao reads the box, and after the clearing it sees an
// unticked one and not the answer given for the former type.
void frmTC_ExpImp::Aplica_Tipo_Operacao() {
    if (!Lista().Editando())
        return;
    Limpa_Campos_Operacao();
    aplica_estados();
}

// The argument only tells 6 from the rest. With 6 and no edit under way the fields are set for
// viewing; with another value during an edit the states are recomputed from the type on screen,
// not from the argument. The remaining two cases change nothing.
void frmTC_ExpImp::Habilita_Campos_Operacao(int tipoOperacao) {
    if (tipoOperacao != 6) {
        if (Lista().Editando())
            aplica_estados();
        return;
    }
    if (Lista().Editando())
        return;
    // For viewing, all controls are enabled but the box, which stays closed until an edit opens
    // it.
    for (int g = 0; g < GruposOperacao; ++g)
        for (QWidget* w : grupo(g))
            w->setEnabled(w != chkAjuste);
}

// The box is answered here as a bool; the base class reads the other controls.
QVariant frmTC_ExpImp::Valor_Campo(QWidget* controle) const {
    if (controle == chkAjuste)
        return chkAjuste->isChecked();
    return frmListaRegistros::Valor_Campo(controle);
}

// The flag is raised around both branches, so showing a row neither applies its type nor
// recomputes the states. The box takes a bool, a number or the text "1".
void frmTC_ExpImp::Define_Campo(QWidget* controle, const QVariant& valor) {
    mostrando_ = true;
    if (controle == chkAjuste)
        chkAjuste->setChecked(valor.toBool() || valor.toString() == QLatin1String("1"));
    else
        frmListaRegistros::Define_Campo(controle, valor);
    mostrando_ = false;
}

// Preserva_Valores must be false before the type is applied, or the new row would keep what the
// fields showed before. The previous type is held twice, in the member and in the holder whose
// address the family has, and both are changed together. The last valid codes are emptied, so a
// refused first code leaves a blank field.
void frmTC_ExpImp::Apos_Incluir() {
    Preserva_Valores = false;
    Tipo_Anterior_TC.clear();
    Tipo_Operacao_Anterior.clear();
    Aplica_Tipo_Operacao();
    Ultimo_NCM_Valido.clear();
    Ultimo_CNC_Valido.clear();
    cmbTipoOperacao->setFocus();
}

// Raising the flag first keeps the row's values through the general clearing; aplica_estados still
// empties the groups that the type marks as Limpo.
void frmTC_ExpImp::Apos_Alterar() {
    Preserva_Valores = true;
    Tipo_Operacao_Anterior = cmbTipoOperacao->BoundText().trimmed();
    Tipo_Anterior_TC = Tipo_Operacao_Anterior;
    Aplica_Tipo_Operacao();
    // Read after the type is applied, so that a code just emptied by its group's state is not
    // brought back by a later refusal.
    Ultimo_CNC_Valido = TDBMCo_Natureza_CNC->Value().trimmed();
    Ultimo_NCM_Valido = TDBMCo_Produto_NCM->Value().trimmed();
    cmbTipoOperacao->setFocus();
}

// Takes effect only if the list has already left editing; during an edit
// Habilita_Campos_Operacao(6) returns without touching the fields. Apos_Cancelar relies on the
// same.
void frmTC_ExpImp::Apos_Confirmar() {
    Habilita_Campos_Operacao(6);
}

void frmTC_ExpImp::Apos_Cancelar() {
    Habilita_Campos_Operacao(6);
}

// Publishes the current row's sequence number in the global of its own direction, leaving the
// other untouched. With no row, the global keeps its last number.
void frmTC_ExpImp::Linha_Mudou() {
    const int linha = Linha_Atual();
    if (linha < 0 || Lista().Linhas() == 0)
        return;
    const qint32 seq = Lista().Valor(linha, QStringLiteral("In_Seq_Ent_Sai")).toInt();
    (ficha_ == QLatin1String("32") ? Seq_Importacao_Atual : Seq_Exportacao_Atual) = seq;
}

// Checks the two coded fields when they are left; the others pass. The message code is the sheet
// followed by the suffix, so a bad NCM on sheet 32 gives "320180" and a bad CNC "320190". A
// refusal puts back the last valid code and returns false to refuse the exit.
bool frmTC_ExpImp::Critica_Saida(QWidget* controle) {
    const auto recusa = [this](const char* sufixo, CampoMascara* campo, const QString& anterior) {
        Mensagem_Habilitada = true;
        Mensagem(ficha_ + QLatin1String(sufixo), vbOKOnly + vbCritical, objectName(), std::nullopt,
                 std::nullopt, std::nullopt, std::nullopt, Modo_TC);
        campo->SetValue(anterior);
        campo->setCursorPosition(0); // typing again starts at the first digit
        return false;
    };
    if (controle == TDBMCo_Produto_NCM) {
        if (!NCM_Operacao_Valido(TDBMCo_Produto_NCM->Value()))
            return recusa("0180", TDBMCo_Produto_NCM, Ultimo_NCM_Valido);
        // Kept trimmed as the value that the next refusal restores.
        Ultimo_NCM_Valido = TDBMCo_Produto_NCM->Value().trimmed();
    } else if (controle == TDBMCo_Natureza_CNC) {
        if (!CNC_Valido(TDBMCo_Natureza_CNC->Value()))
            return recusa("0190", TDBMCo_Natureza_CNC, Ultimo_CNC_Valido);
        Ultimo_CNC_Valido = TDBMCo_Natureza_CNC->Value().trimmed();
    }
    return true;
}
