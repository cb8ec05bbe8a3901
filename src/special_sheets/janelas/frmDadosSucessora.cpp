/*
 * Edits the list of successor companies, with the event and its date in a line below the title.
 * Whether the event admits a single successor is asked once, in the constructor, and settles
 * whether the percentage is bound and shown. The CNPJ is checked against the list on leaving its
 * field; lembrado_ is set when an entry begins, moves on with each accepted value and is what a
 * refusal puts back.
 */
#include "special_sheets/janelas/frmDadosSucessora.h"

#include "special_sheets/janelas/campos_lista.h"
#include "special_sheets/ds_rotinas.h"
#include "special_sheets/so_rotinas.h"
#include "shell/controles.h"
#include "shell/mensagens.h"
#include "shell/registros.h"
#include "shell/tela.h"
#include "shell/twips.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTableView>

frmDadosSucessora::frmDadosSucessora(QWidget* pai)
    : frmListaRegistros(Familia_DS(), QStringLiteral("frmDadosSucessora"), QStringLiteral("TDBGDados_Sucessora"), pai) {
    // The titles are read before the row that holds them is built: the row is owned
    // only once it is in place, and a read that fails leaves nothing of it behind.
    const QString titulo1 = Titulo_Evento();
    const QString titulo2 = Titulo_Data_Evento();
    auto* linha = new QHBoxLayout;
    lblTitulo1 = new QLabel(titulo1, this);
    lblTitulo1->setObjectName(QStringLiteral("lblTitulo1"));
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(9.75);
    f.setBold(true);
    lblTitulo1->setFont(f);
    lblTitulo2 = new QLabel(titulo2, this);
    lblTitulo2->setObjectName(QStringLiteral("lblTitulo2"));
    lblTitulo2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    linha->addWidget(lblTitulo1, 1);
    linha->addWidget(lblTitulo2);
    Insere_Abaixo_Do_Titulo(linha);

    tdbmNu_CNPJ_Sucessora = Campo_Mascara("tdbmNu_CNPJ_Sucessora", MascaraCNPJ_Campo, Picture3);
    Vincula(tdbmNu_CNPJ_Sucessora, QStringLiteral("Nu_CNPJ_Sucessora"), QStringLiteral("CNPJ da Sucessora"), 0, 0);
    TDBTNo_Empresarial = new CampoTexto(QStringLiteral("2"), 150, Picture3);
    TDBTNo_Empresarial->setObjectName(QStringLiteral("TDBTNo_Empresarial"));
    Vincula(TDBTNo_Empresarial, QStringLiteral("No_Empresarial"), QStringLiteral("Nome Empresarial"), 0, 1, 2);
    TDBNVa_Percentual_Patrimonio_Liquido = new CampoNumero(2, false, Picture3);
    TDBNVa_Percentual_Patrimonio_Liquido->setObjectName(QStringLiteral("TDBNVa_Percentual_Patrimonio_Liquido"));
    // Six characters are just enough for 100,00.
    TDBNVa_Percentual_Patrimonio_Liquido->setMaxLength(6);
    const bool unica = Evento_Sucessora_Unica();
    // With one successor and no percentage, the field is not bound: the row takes 0.
    Vincula(TDBNVa_Percentual_Patrimonio_Liquido,
            unica ? QString() : QStringLiteral("Va_Percentual_Patrimonio_Liquido"),
            QStringLiteral("Percentual do Patrimônio Líquido"), 0, 3);
    if (unica) {
        TDBNVa_Percentual_Patrimonio_Liquido->hide();
        // The title has no member of its own and is found by name, lbl followed by the field's
        // object name. Renaming the field means changing this string too, or the title would stay
        // visible beside a hidden field.
        if (QLabel* l = findChild<QLabel*>(QStringLiteral("lblTDBNVa_Percentual_Patrimonio_Liquido")))
            l->hide();
        // Column 3 of the grid is the percentage; the name before it, in column 2, is the one
        // Ajusta_Grade widens.
        Grade()->setColumnHidden(3, true);
    }
    Inicia();
}

void frmDadosSucessora::Apos_Incluir() {
    TDBNVa_Percentual_Patrimonio_Liquido->SetValue(0);
    // A new row has no earlier CNPJ, so a first entry that is refused leaves the field empty.
    lembrado_.clear();
}

// Changing a row starts from its own CNPJ, which returns if the new one is refused.
void frmDadosSucessora::Apos_Alterar() { lembrado_ = tdbmNu_CNPJ_Sucessora->Value(); }

// Other fields leave freely. The check gets the whole list along with the CNPJ, and a refusal
// shows the message of the failure found, restores lembrado_ and returns false.
bool frmDadosSucessora::Critica_Saida(QWidget* controle) {
    if (controle != tdbmNu_CNPJ_Sucessora)
        return true;
    const QString cnpj = tdbmNu_CNPJ_Sucessora->Value();
    Mensagem_Habilitada = true;
    if (const std::optional<FalhaCritica> f = Critica_CNPJ_Sucessora(Lista(), cnpj)) {
        Mensagem(f->codigo, vbOKOnly + vbCritical, objectName(), std::nullopt, std::nullopt, std::nullopt,
                 std::nullopt, Modo_DS);
        tdbmNu_CNPJ_Sucessora->SetValue(lembrado_);
        return false;
    }
    lembrado_ = cnpj;
    return true;
}

void frmDadosSucessora::Ajusta_Grade() {
    // The column can grow but not shrink here: at 200 pixels it stays so if the names need 180,
    // and goes to 260 if they need 260. The needed width comes in twips and is converted before
    // the comparison.
    Grade()->setColumnWidth(2, qMax(Grade()->columnWidth(2), Twips_Em_Pixels(Largura_Nome_Sucessora(Lista().Linhas()))));
}
