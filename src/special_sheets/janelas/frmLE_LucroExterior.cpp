/*
 * Edits one foreign company per row, with its classification, country and amounts. The
 * classification decides whether the leading-company answer applies, and classificacao_mudou
 * brings that combo into line after a new choice, a new row, the start of a change or a move in
 * the list. Moving in the list also records the company's sequence number in Seq_Empresa_Atual.
 * The participation is checked on leaving, with its last valid text kept for a refusal.
 */
#include "special_sheets/janelas/frmLE_LucroExterior.h"

#include "shell/formularios.h"
#include "shell/consultas.h"
#include "shell/controles.h"
#include "shell/mensagens.h"
#include "shell/protecao.h"
#include "shell/registros.h"
#include "shell/tela.h"
#include "special_sheets/janelas/campos_painel.h"
#include "special_sheets/le_rotinas.h"

frmLE_LucroExterior::frmLE_LucroExterior(QWidget* pai)
    : frmListaRegistros(Familia_LE(), QStringLiteral("frmLE_LucroExterior"),
                        QStringLiteral("TDBGLE_Lucros_Exterior"), pai) {
    // The sources are loaded first, because the combos below are created on top of them. DaSimNao
    // feeds the leading-company combo.
    Carrega_Tabela_Codigos(DaPais, QStringLiteral("CB_PAIS"));
    Carrega_Tabela_Codigos(DaClassFiscal, QStringLiteral("CB_CLASSIFICACAO_FISCAL"));
    Carrega_Tabela_Codigos(DaSimNao, QStringLiteral("CB_SIM_NAO"));
    const auto combo = [](QWidget* dono, const char* nome, ControleDados& fonte, const char* lista,
                          const char* codigo) {
        return Novo_Combo(dono, nome, fonte, lista, codigo);
    };
    const auto valor = [this](const char* nome, bool menos = false) {
        return Novo_Valor(Picture3, nome, menos);
    };
    TDBTNomeEmpresa = new CampoTexto(QStringLiteral("2"), 150, Picture3);
    TDBTNomeEmpresa->setObjectName(QStringLiteral("TDBTNomeEmpresa"));
    Vincula(TDBTNomeEmpresa, QStringLiteral("No_Empresa"), QStringLiteral("Nome da Empresa"), 0, 0,
            3);
    cmbClassifiscal = combo(Picture3, "cmbClassifiscal", DaClassFiscal, "No_Classificacao_Fiscal",
                            "Co_Classificacao_Fiscal");
    Vincula(cmbClassifiscal, QStringLiteral("In_Tipo_Empresa"), QStringLiteral("Tipo de Empresa"),
            1, 0);
    cmbPais = combo(Picture3, "cmbPais", DaPais, "No_Pais", "Co_Pais");
    Vincula(cmbPais, QStringLiteral("Co_Pais"), QStringLiteral("País"), 1, 1);
    cmbEmpresaLider = combo(Picture3, "cmbEmpresaLider", DaSimNao, "No_SimNao", "Co_SimNao");
    cmbEmpresaLider->setProperty("Tag", QStringLiteral("CPO2"));
    PictureEmpresaLider = cmbEmpresaLider; // the combo and its caption go together
    Vincula(cmbEmpresaLider, QStringLiteral("In_Empresa_Lider"), QStringLiteral("Empresa Líder"), 1,
            2);
    tdbNVa_Participacao = Novo_Numero(Picture3, "tdbNVa_Participacao");
    Vincula(tdbNVa_Participacao, QStringLiteral("Va_Participacao"),
            QStringLiteral("Participação %"), 2, 0);
    TDBNVa_Ativo_Total = valor("TDBNVa_Ativo_Total");
    Vincula(TDBNVa_Ativo_Total, QStringLiteral("Va_Ativo_Total"), QStringLiteral("Ativo Total"), 2,
            1);
    TDBNVa_Patrimonio_Liquido =
        valor("TDBNVa_Patrimonio_Liquido", true); // the one amount with a minus
    Vincula(TDBNVa_Patrimonio_Liquido, QStringLiteral("Va_Patrimonio_Liquido"),
            QStringLiteral("Patrimônio Líquido"), 2, 2);
    TDBNVa_Lucros_Disponibilizados = valor("TDBNVa_Lucros_Disponibilizados");
    Vincula(TDBNVa_Lucros_Disponibilizados, QStringLiteral("Va_Lucros_Disponibilizados"),
            QStringLiteral("Lucros Disponibilizados"), 3, 0);
    TDBNVa_IR_Fonte = valor("TDBNVa_IR_Fonte");
    Vincula(TDBNVa_IR_Fonte, QStringLiteral("Va_IR_Fonte"), QStringLiteral("IR Retido na Fonte"), 3,
            1);
    Compacta_Combos(Picture3);
    // Connected before Inicia, so a change of index made from there on already reaches the
    // handler.
    connect(cmbClassifiscal, &QComboBox::currentIndexChanged, this,
            Protegido([this] { classificacao_mudou(); }));
    Inicia();
}

// The leading-company answer applies to classifications 1 and 2 alone. With another one, or none,
// the answer is emptied during an edit, so that it cannot stay behind a closed combo; outside an
// edit the row's value is left as shown.
void frmLE_LucroExterior::classificacao_mudou() {
    const QString c = cmbClassifiscal->BoundText().trimmed();
    const bool lider = c == QLatin1String("1") || c == QLatin1String("2");
    if (!lider && Lista().Editando())
        cmbEmpresaLider->SetBoundText(QString());
    PictureEmpresaLider->setEnabled(lider);
    // White needs both conditions: a row that is just being viewed stays grey even with
    // classification 1 or 2.
    Pinta_Fundo(cmbEmpresaLider, lider && Lista().Editando() ? QColor(0xFF, 0xFF, 0xFF) : QColor(0xC0, 0xC0, 0xC0));
}

// Zero is also the participation to fall back on until a valid one is typed. The handler is called
// directly because an unchanged combo index sends no signal, and the colour depends on the edit
// state too.
void frmLE_LucroExterior::Apos_Incluir() {
    Ultima_Participacao_Valida = QStringLiteral("0");
    for (CampoNumero* n : {tdbNVa_Participacao, TDBNVa_Ativo_Total, TDBNVa_Patrimonio_Liquido,
                           TDBNVa_Lucros_Disponibilizados, TDBNVa_IR_Fonte})
        n->SetValue(0);
    classificacao_mudou();
}

void frmLE_LucroExterior::Apos_Alterar() {
    // Kept as text and not as a number, since Critica_Saida puts it back with setText exactly as
    // it was shown.
    Ultima_Participacao_Valida = tdbNVa_Participacao->text();
    classificacao_mudou();
}

void frmLE_LucroExterior::Linha_Mudou() {
    const int linha = Linha_Atual();
    // With no row selected or an empty list, Seq_Empresa_Atual keeps its previous number; the
    // combo is still refreshed.
    if (linha >= 0 && Lista().Linhas() > 0)
        Seq_Empresa_Atual = Lista().Valor(linha, QStringLiteral("In_Seq_Empresa")).toInt();
    classificacao_mudou();
}

// Returns false after a refusal, with the message shown first and the last valid participation
// then restored. An accepted value becomes the new fallback: after a valid 40, a refused entry
// brings 40 back.
bool frmLE_LucroExterior::Critica_Saida(QWidget* controle) {
    if (controle != tdbNVa_Participacao)
        return true;
    if (!Participacao_Valida(tdbNVa_Participacao->Value())) {
        Mensagem_Habilitada = true;
        Mensagem(QStringLiteral("340070"), vbOKOnly + vbCritical, objectName(), std::nullopt,
                 std::nullopt, std::nullopt, std::nullopt, Modo_LE);
        tdbNVa_Participacao->setText(Ultima_Participacao_Valida);
        return false;
    }
    Ultima_Participacao_Valida = tdbNVa_Participacao->text();
    return true;
}
