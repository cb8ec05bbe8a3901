/*
 * Edits the list of incentivised activities on top of the shared list form: the constructor loads
 * the benefit and project tables, creates the fields and binds each to its column. During an edit
 * the project combo is narrowed to the chosen benefit, and when the edit ends, confirmed or
 * cancelled, the whole table comes back. carregando_ is raised around these reloads so that the
 * benefit combo's handler stays out of them.
 */
#include "special_sheets/janelas/frmAtividadesIncentivadas.h"

#include "data/criticas.h"
#include "shell/consultas.h"
#include "shell/mensagens.h"
#include "shell/registros.h"
#include "special_sheets/ain_rotinas.h"
#include "special_sheets/criticas_lista.h"
#include "special_sheets/janelas/campos_lista.h"
#include "shell/protecao.h"

namespace {
// Each 9 takes a digit and the backslash makes the slash a literal: eight digits, laid out as day,
// month and year.
const QString MascaraData = QStringLiteral("99\\/99\\/9999");
}

frmAtividadesIncentivadas::frmAtividadesIncentivadas(QWidget* pai)
    : frmListaRegistros(Familia_AIN(), QStringLiteral("frmAtividadesIncentivadas"),
                        QStringLiteral("TDBGAtividade_Incentivada"), pai) {
    Carrega_Tabela_Codigos(daBeneficios_, QStringLiteral("CB_BENEFICIO_FISCAL"));
    Carrega_Tabela_Codigos(daProjetos_, QStringLiteral("CB_PROJETO"));
    cmbBeneficioFiscal = Campo_Combo("cmbBeneficioFiscal", daBeneficios_, QStringLiteral("No_Beneficio_Fiscal"),
                                     QStringLiteral("Co_Beneficio_Fiscal"), Picture3);
    cmbProjeto = Campo_Combo("cmbProjeto", daProjetos_, QStringLiteral("No_Projeto"), QStringLiteral("Co_Projeto"),
                             Picture3);
    TDBTAtoConcessorio = Campo_Texto("TDBTAtoConcessorio", 30, Picture3);
    TDBMVigencia[0] = Campo_Mascara("TDBMVigencia0", MascaraData, Picture3);
    TDBMVigencia[1] = Campo_Mascara("TDBMVigencia1", MascaraData, Picture3);
    Vincula(cmbBeneficioFiscal, QStringLiteral("Co_Beneficio_Fiscal"), QStringLiteral("Benefício Fiscal"), 0, 0);
    Vincula(cmbProjeto, QStringLiteral("Co_Projeto"), QStringLiteral("Projeto"), 0, 1);
    Vincula(TDBTAtoConcessorio, QStringLiteral("No_Natureza_Ato"), QStringLiteral("Ato Concessório - Natureza e Número"),
            1, 0, 2);
    Vincula(TDBMVigencia[0], QStringLiteral("Da_Inicio_Vigencia"), QStringLiteral("Início da Vigência"), 2, 0);
    Vincula(TDBMVigencia[1], QStringLiteral("Da_Fim_Vigencia"), QStringLiteral("Fim da Vigência"), 2, 1);
    // Acts during an edit alone: while rows are browsed the project table must stay whole, or a
    // row's project might not be found in it.
    connect(cmbBeneficioFiscal, &QComboBox::currentIndexChanged, this, Protegido([this] {
        if (carregando_ || !Lista().Editando())
            return;
        // Another benefit: its projects, none chosen.
        carregando_ = true;
        carregaComboProjeto(daProjetos_, cmbBeneficioFiscal->BoundText());
        cmbProjeto->setCurrentIndex(-1);
        carregando_ = false;
    }));
    Inicia();
}

// Undoes the narrowing made by an edit, under the flag so that the reload sets off no further
// narrowing.
void frmAtividadesIncentivadas::projetos_todos() {
    carregando_ = true;
    Carrega_Tabela_Codigos(daProjetos_, QStringLiteral("CB_PROJETO"));
    carregando_ = false;
}

void frmAtividadesIncentivadas::Apos_Incluir() {
    vigenciaValida_[0].clear();
    vigenciaValida_[1].clear();
    cmbBeneficioFiscal->setCurrentIndex(-1);
    cmbProjeto->setCurrentIndex(-1);
}

void frmAtividadesIncentivadas::Apos_Alterar() {
    for (int i = 0; i < 2; ++i)
        vigenciaValida_[i] = TDBMVigencia[i]->Value();
    // The code is read before the table is reloaded, because the reload can drop the selection,
    // and is selected again afterwards in the narrowed list.
    const QString projeto = cmbProjeto->BoundText();
    carregando_ = true;
    carregaComboProjeto(daProjetos_, cmbBeneficioFiscal->BoundText());
    cmbProjeto->SetBoundText(projeto);
    carregando_ = false;
}

void frmAtividadesIncentivadas::Apos_Confirmar() {
    // The whole table must be back before the row is shown again, since its project is looked up
    // there.
    projetos_todos();
    Mostra_Linha(Linha_Atual());
}

void frmAtividadesIncentivadas::Apos_Cancelar() { Apos_Confirmar(); }

bool frmAtividadesIncentivadas::Critica_Saida(QWidget* controle) {
    // Turns the control into a date index: the start gives 0, the end 1, anything else -1 and
    // leaves unchecked. Index 1, for example, picks vigenciaValida_[1] and message 280210.
    const int i = controle == TDBMVigencia[0] ? 0 : controle == TDBMVigencia[1] ? 1 : -1;
    if (i < 0)
        return true;
    return Critica_Ao_Sair(
        TDBMVigencia[i], vigenciaValida_[i], Data_Valida,
        i == 0 ? QStringLiteral("280200") : QStringLiteral("280210"), Lista().Descricao().tag, Modo_AIN);
}
