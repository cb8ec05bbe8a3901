/*
 * Builds two record-list windows over frmListaRegistros, which supplies the list, the buttons and
 * the storing of items. Each constructor fills its code tables, creates the entry controls in
 * Picture3, binds them to table fields and hands over to Inicia. The sheet 52 window also checks
 * what is typed: Apos_Incluir and Apos_Alterar set the last accepted values when an entry starts,
 * and Critica_Saida compares, restores or renews them as fields are left. The sheet 41 window adds
 * no checks and relies on the base class throughout.
 */
#include "special_sheets/janelas/frmParticipacaoEComercio.h"

#include "shell/consultas.h"
#include "shell/controles.h"
#include "shell/mensagens.h"
#include "shell/registros.h"
#include "shell/tela.h"
#include "special_sheets/janelas/campos_painel.h"
#include "special_sheets/pp_ce_rotinas.h"

// ---- sheet 52

frmParticipacaoColigadaControlada::frmParticipacaoColigadaControlada(QWidget* pai)
    : frmListaRegistros(Familia_PP(), QStringLiteral("frmParticipacaoColigadaControlada"),
                        QStringLiteral("TDBGPP_ColigadasControladas"), pai) {
    Carrega_Tabela_Codigos(daCB_PAIS, QStringLiteral("CB_PAIS"), QStringLiteral("1"));
    cmbPais = Novo_Combo(Picture3, "cmbPais", daCB_PAIS, "No_Pais", "Co_Pais");
    Vincula(cmbPais, QStringLiteral("Co_Pais"), QStringLiteral("País"), 0, 0);
    TDBMNu_CNPJ = new CampoMascara(Picture3);
    TDBMNu_CNPJ->setObjectName(QStringLiteral("TDBMNu_CNPJ"));
    // The backslashes make the punctuation literal, so the mask has fourteen digit places:
    // 12345678000195 shows as 12.345.678/0001-95.
    TDBMNu_CNPJ->SetFormat(QStringLiteral("99\\.999\\.999\\/9999\\-99"));
    Vincula(TDBMNu_CNPJ, QStringLiteral("Nu_CNPJ"), QStringLiteral("CNPJ"), 0, 1);
    TDBTNo_PJ = new CampoTexto(QStringLiteral("2"), 150, Picture3);
    TDBTNo_PJ->setObjectName(QStringLiteral("TDBTNo_PJ"));
    Vincula(TDBTNo_PJ, QStringLiteral("No_Empresarial"), QStringLiteral("Nome Empresarial"), 1, 0,
            2);
    TDBNVa_Total = Novo_Valor(Picture3, "TDBNVa_Total");
    Vincula(TDBNVa_Total, QStringLiteral("Va_Total"), QStringLiteral("Valor"), 2, 0);
    TDBNVa_Percentual_Total = Novo_Numero(Picture3, "TDBNVa_Percentual_Total");
    Vincula(TDBNVa_Percentual_Total, QStringLiteral("Va_Percentual_Total"),
            QStringLiteral("Percentual sobre o Capital Total"), 2, 1);
    TDBNVa_Percentual_Votante = Novo_Numero(Picture3, "TDBNVa_Percentual_Votante");
    Vincula(TDBNVa_Percentual_Votante, QStringLiteral("Va_Percentual_Votante"),
            QStringLiteral("Percentual sobre o Capital Votante"), 3, 0);
    TDBNVa_Result_Patrimonial = Novo_Valor(Picture3, "TDBNVa_Result_Patrimonial", true);
    Vincula(TDBNVa_Result_Patrimonial, QStringLiteral("Va_Result_Patrimonial"),
            QStringLiteral("Resultado de Equivalência Patrimonial"), 3, 1);
    // Receives only the panel, so it has to come after the combo has been created in it.
    Compacta_Combos(Picture3);
    // Loads the list through the bindings made above, so a field bound after this call would miss
    // the first load.
    Inicia();
}

// Incluir and Alterar start at the CNPJ; the base choice would be the country combo, which is
// bound first.
QWidget* frmParticipacaoColigadaControlada::Primeiro_Campo() const {
    return TDBMNu_CNPJ;
}

// Opens or closes the equity result field by what Resultado_Patrimonial_Aberto answers now. Both
// ways of starting an entry call it, so the answer is taken again for each item.
void frmParticipacaoColigadaControlada::resultado_patrimonial() {
    const bool aberto = Resultado_Patrimonial_Aberto();
    // Closed, it shows the grey of a field that cannot be edited (Pinta_Fundo).
    TDBNVa_Result_Patrimonial->setEnabled(aberto);
}

void frmParticipacaoColigadaControlada::Apos_Incluir() {
    // Sets the four amounts and percentages to zero, so a new item doesn't carry over the figures
    // of the row shown before.
    for (CampoNumero* n : {TDBNVa_Total, TDBNVa_Percentual_Total, TDBNVa_Percentual_Votante,
                           TDBNVa_Result_Patrimonial})
        n->SetValue(0);
    // Selects by the bound code (Co_Pais), not by the country's name; the user may still pick
    // another.
    cmbPais->SetBoundText(QStringLiteral("105"));
    // The CNPJ takes the focus first: its digits start at its first place.
    TDBMNu_CNPJ->setCursorPosition(0);
    // Forgets the CNPJ of the item edited before: one refused in a new item goes back to empty,
    // not to another company's number.
    Ultimo_CNPJ_Valido.clear();
    Ultimo_Percentual_Total_Valido = Ultimo_Percentual_Votante_Valido = QStringLiteral("0");
    resultado_patrimonial();
}

// Takes the stored values of the item as the accepted ones. The percentages are kept as displayed
// text because Critica_Saida puts them back with setText, while the CNPJ is kept as a value for
// SetValue.
void frmParticipacaoColigadaControlada::Apos_Alterar() {
    Ultimo_Percentual_Total_Valido = TDBNVa_Percentual_Total->text();
    Ultimo_Percentual_Votante_Valido = TDBNVa_Percentual_Votante->text();
    Ultimo_CNPJ_Valido = TDBMNu_CNPJ->Value();
    resultado_patrimonial();
}

// Checks the CNPJ and the two percentages; other controls may be left freely. A value that passes
// becomes the new fallback. With 10 accepted and then an entry Percentual_Valido refuses, the
// field returns to 10 and the fallback stays 10.
bool frmParticipacaoColigadaControlada::Critica_Saida(QWidget* controle) {
    // Returns false in every case, so a branch can show its message and refuse the exit in one
    // statement.
    const auto recusa = [this](const char* codigo) {
        Mensagem_Habilitada = true;
        Mensagem(QLatin1String(codigo), vbOKOnly + vbCritical, objectName(), std::nullopt,
                 std::nullopt, std::nullopt, std::nullopt, Modo_PP);
        return false;
    };
    if (controle == TDBMNu_CNPJ) {
        if (!CNPJ_Participacao_Valido(TDBMNu_CNPJ->Value())) {
            // The accepted value goes back before the message is shown, so the field already holds
            // it while the box is open.
            TDBMNu_CNPJ->SetValue(Ultimo_CNPJ_Valido);
            return recusa("520020");
        }
        Ultimo_CNPJ_Valido = TDBMNu_CNPJ->Value().trimmed();
    } else if (controle == TDBNVa_Percentual_Total) {
        if (!Percentual_Valido(TDBNVa_Percentual_Total->Value())) {
            TDBNVa_Percentual_Total->setText(Ultimo_Percentual_Total_Valido);
            return recusa("520100");
        }
        Ultimo_Percentual_Total_Valido = TDBNVa_Percentual_Total->text().trimmed();
    } else if (controle == TDBNVa_Percentual_Votante) {
        if (!Percentual_Valido(TDBNVa_Percentual_Votante->Value())) {
            TDBNVa_Percentual_Votante->setText(Ultimo_Percentual_Votante_Valido);
            return recusa("520110");
        }
        Ultimo_Percentual_Votante_Valido = TDBNVa_Percentual_Votante->text().trimmed();
    }
    return true;
}

// ---- sheet 41

frmComercioEletronico::frmComercioEletronico(QWidget* pai)
    : frmListaRegistros(Familia_CE(), QStringLiteral("frmComercioEletronico"),
                        QStringLiteral("TDBGComercio_Eletronico"), pai) {
    Carrega_Tabela_Codigos(DaPais, QStringLiteral("CB_PAIS"), QStringLiteral("1"));
    // One table of yes/no codes serves both the homepage and the server combos below.
    Carrega_Tabela_Codigos(DaSimNao, QStringLiteral("CB_SIM_NAO"));
    cmbPais = Novo_Combo(Picture3, "cmbPais", DaPais, "No_Pais", "Co_Pais");
    Vincula(cmbPais, QStringLiteral("Co_Pais"), QStringLiteral("País"), 0, 0);
    cmbHomepageDisponivel =
        Novo_Combo(Picture3, "cmbHomepageDisponivel", DaSimNao, "No_SimNao", "Co_SimNao");
    Vincula(cmbHomepageDisponivel, QStringLiteral("In_Homepage"),
            QStringLiteral("Homepage Disponível"), 0, 1);
    cmbServidorDisponivel =
        Novo_Combo(Picture3, "cmbServidorDisponivel", DaSimNao, "No_SimNao", "Co_SimNao");
    Vincula(cmbServidorDisponivel, QStringLiteral("In_Servidor_Disposicao"),
            QStringLiteral("Mantém Servidor à Disposição"), 1, 0);
    // Runs after the three combos exist, as it is given just the panel that holds them.
    Compacta_Combos(Picture3);
    Inicia();
}
