/*
 * Window for entering an establishment's IPI balance by month and part of month. The constructor
 * creates the fields, loads their code tables, binds them to the columns of Familia_Apuracao and
 * only then connects the signals and starts the list. While a row is edited, the movement combo
 * opens or clears the debit and credit, and each change leads to Calcula_Saldo, which shows the
 * balance. The limits and the stored balance are decided by the family's callbacks, not here.
 */
#include "special_sheets/janelas/frmApuracaoIPI.h"

#include "data/banco_dados.h"
#include "shell/consultas.h"
#include "shell/controles.h"
#include "shell/formularios.h"
#include "shell/registros.h"
#include "special_sheets/ipi_rotinas.h"
#include "special_sheets/janelas/campos_lista.h"
#include "shell/protecao.h"

#include <QLineEdit>
#include <QPushButton>

frmApuracaoIPI::frmApuracaoIPI(QWidget* pai)
    : frmListaEstabelecimento(Familia_Apuracao(), QStringLiteral("frmApuracaoIPI"), QStringLiteral("TDBGApuracao_IPI"), pai) {
    const auto Combo = [this](const char* nome, const char* tag) {
        auto* c = new ComboDados(Picture3);
        c->setObjectName(QLatin1String(nome));
        c->setProperty("Tag", QLatin1String(tag));
        return c;
    };
    // The typed amounts take at most twelve digits before the comma; the balance is
    // shown only, and may be negative.
    const auto Numero = [this](const char* nome, bool saldo) {
        // The balance bypasses Campo_Valor because that field, as called here, takes no minus.
        CampoNumero* n = saldo ? new CampoNumero(2, true, Picture3) : Campo_Valor(nome, Picture3);
        n->setObjectName(QLatin1String(nome));
        n->setProperty("Tag", QStringLiteral("CPO2"));
        n->setMinimumWidth(n->fontMetrics().horizontalAdvance(QStringLiteral("-999.999.999.999,99")) + 12);
        return n;
    };
    cmbMes = Combo("cmbMes", "CPO5");
    cmbPeriodo = Combo("cmbPeriodo", "CPO5");
    cmbMovimento = Combo("cmbMovimento", "CPO1");
    TDBNVa_SaldoPAnterior = Numero("TDBNVa_SaldoPAnterior", false);
    TDBNVa_Debito = Numero("TDBNVa_Debito", false);
    TDBNVa_Credito = Numero("TDBNVa_Credito", false);
    TDBVa_SaldoApurado = Numero("TDBVa_SaldoApurado", true);
    // Clears the tag that Numero has just set, as the balance is never typed.
    TDBVa_SaldoApurado->setProperty("Tag", QString());
    TDBVa_SaldoApurado->setEnabled(false);
    TDBVa_CredorDevedor = new QLineEdit(Picture3);
    TDBVa_CredorDevedor->setObjectName(QStringLiteral("TDBVa_CredorDevedor"));
    TDBVa_CredorDevedor->setProperty("Tag", QString());
    TDBVa_CredorDevedor->setEnabled(false);

    Carrega_Meses();
    Carrega_Tabela_Codigos(DaCB_PERIODO, QStringLiteral("CB_PERIODO"));
    Carrega_Tabela_Codigos(DaCB_SIM_NAO, QStringLiteral("CB_SIM_NAO"));
    cmbMes->DefineFonte(DaCB_PAMES, QStringLiteral("No_NoMes"), QStringLiteral("In_Mes"));
    cmbPeriodo->DefineFonte(DaCB_PERIODO, QStringLiteral("No_Periodo"), QStringLiteral("Co_Periodo"));
    cmbMovimento->DefineFonte(DaCB_SIM_NAO, QStringLiteral("No_SimNao"), QStringLiteral("Co_SimNao"));

    Vincula(cmbMes, QStringLiteral("In_Mes"), QStringLiteral("Mês"), 0, 0);
    Vincula(cmbPeriodo, QStringLiteral("In_Periodo"), QStringLiteral("Período"), 0, 1);
    Vincula(cmbMovimento, QStringLiteral("In_Movimento"), QStringLiteral("Existe Movimento no Período?"), 1, 0);
    Vincula(TDBNVa_SaldoPAnterior, QStringLiteral("Linha_01"), QStringLiteral("Saldo Credor Período Anterior"), 2, 0);
    Vincula(TDBNVa_Debito, QStringLiteral("Linha_02"), QStringLiteral("Débito"), 3, 0);
    Vincula(TDBNVa_Credito, QStringLiteral("Linha_03"), QStringLiteral("Crédito"), 3, 1);
    Vincula(TDBVa_SaldoApurado, QStringLiteral("Linha_04"), QStringLiteral("Saldo Apurado"), 4, 0);
    // Bound to no column: the words are derived, by Linha_Mudou from the stored code and by
    // Calcula_Saldo from the amounts.
    Vincula(TDBVa_CredorDevedor, QString(), QStringLiteral("Credor/Devedor"), 4, 1);

    // Only a new row reacts, because an existing one keeps its month. Abre_Mes opens both combos,
    // so the part is closed again afterwards if no month is chosen. Each change of month puts the
    // part back to "00", since a part chosen for one month may be refused for another.
    connect(cmbMes, &QComboBox::currentIndexChanged, this, Protegido([this] {
        if (Lista().Modo() != ModoIncluir)
            return;
        Abre_Mes(true);
        cmbPeriodo->setEnabled(!cmbMes->currentText().isEmpty());
        Pinta(cmbPeriodo, cmbPeriodo->isEnabled());
        cmbPeriodo->SetBoundText(QStringLiteral("00"));
    }));
    connect(cmbMovimento, &QComboBox::currentIndexChanged, this, Protegido([this] { Movimento_Mudou(); }));
    Texto_Legivel();
    Inicia();
}

// Takes the last two characters of each date as the month, so "1503" to "2008" lists months 03 to
// 08. The limits are bound as parameters and compare as two-digit codes.
void frmApuracaoIPI::Carrega_Meses() {
    const QString primeiro = Estabelecimento_Atual.Da_Periodo_Inicial.trimmed().right(2);
    const QString ultimo = Estabelecimento_Atual.Da_Periodo_Final.trimmed().right(2);
    DaCB_PAMES.DatabaseName = Banco_Dados.Arquivo();
    DaCB_PAMES.DefineRecordSource(QStringLiteral("Select * from CB_PAMES Where In_Mes >= ? And In_Mes <= ? Order By In_Mes"),
                                  {primeiro, ultimo});
    DaCB_PAMES.Refresh();
}

void frmApuracaoIPI::showEvent(QShowEvent* evento) {
    Executa_Operacao([&] {
        // The months are loaded again at each showing, before the base class acts, because the
        // current establishment or its period may have changed since the window was built.
        Carrega_Meses();
        frmListaEstabelecimento::showEvent(evento);
    });
}

void frmApuracaoIPI::Abre_Mes(bool aberto) {
    // The casts give the list one element type; the loop could not deduce it from two mixed
    // expressions otherwise.
    for (QWidget* c : {static_cast<QWidget*>(cmbMes), static_cast<QWidget*>(cmbPeriodo)}) {
        c->setEnabled(aberto);
        Pinta(c, aberto);
    }
}

void frmApuracaoIPI::Movimento_Mudou() {
    // The combo also changes while rows are merely browsed; without this test the amounts shown
    // would be cleared or opened then.
    if (!Lista().Editando())
        return;
    // Only code "2" closes the two amounts. They are set to zero here for the eye, and the
    // family's antesDeGravar does the same to the stored values.
    const bool comMovimento = cmbMovimento->BoundText() != QLatin1String("2");
    for (CampoNumero* c : {TDBNVa_Debito, TDBNVa_Credito}) {
        c->setEnabled(comMovimento);
        Pinta(c, comMovimento);
        if (!comMovimento)
            c->SetValue(0);
    }
    Calcula_Saldo();
}

// A balance out of range is still shown; the refusal comes at Ok. If the calculation fails, the
// text is empty.
void frmApuracaoIPI::Calcula_Saldo() {
    const SaldoApurado s = Calcula_Saldo_Apurado(TDBNVa_SaldoPAnterior->Value(), TDBNVa_Debito->Value(),
                                                 TDBNVa_Credito->Value());
    TDBVa_SaldoApurado->SetValue(s.saldo.ParaDouble());
    TDBVa_CredorDevedor->setText(s.texto);
}

// Starts a new row at the establishment's first month. The amounts are cleared before the movement
// is applied, so the balance starts from zeros.
void frmApuracaoIPI::Apos_Incluir() {
    cmbPeriodo->SetBoundText(QStringLiteral("00"));
    cmbMes->SetBoundText(Estabelecimento_Atual.Da_Periodo_Inicial.trimmed().right(2));
    Abre_Mes(true);
    cmbMovimento->SetBoundText(QStringLiteral("1"));
    for (CampoNumero* c : {TDBNVa_SaldoPAnterior, TDBNVa_Debito, TDBNVa_Credito})
        c->SetValue(0);
    // Called directly because a combo sends no signal when its index does not change, as when "1"
    // was already selected.
    Movimento_Mudou();
    cmbMes->setFocus();
}

// Month and part identify the row and stay closed. The family looks for duplicates only in new
// rows, so opening them here would let two rows share a month and part.
void frmApuracaoIPI::Apos_Alterar() {
    Abre_Mes(false);
    Movimento_Mudou();
    cmbMovimento->setFocus();
}

// Both month fields are opened again because Apos_Alterar may have closed them. Confirming ends in
// the same state and reuses this.
void frmApuracaoIPI::Apos_Cancelar() {
    Abre_Mes(true);
    Cor_Campos(this, Lista().Modo(), 15, 1);
}

void frmApuracaoIPI::Apos_Confirmar() { Apos_Cancelar(); }

// Reads the code back into the words Calcula_Saldo_Apurado gives it; "0" or no code leaves the
// field empty.
void frmApuracaoIPI::Linha_Mudou() {
    const int linha = Linha_Atual();
    const QString codigo = Lista().Valor(linha, QStringLiteral("In_Credor_Devedor")).toString().trimmed();
    TDBVa_CredorDevedor->setText(codigo == QLatin1String("1")   ? QStringLiteral("Credor")
                                 : codigo == QLatin1String("2") ? QStringLiteral("Devedor")
                                                                : QString());
}

// Leaving one of the three amounts refreshes the balance. It never holds the focus back, since a
// balance out of range may still be corrected in another field.
bool frmApuracaoIPI::Critica_Saida(QWidget* controle) {
    if (controle == TDBNVa_SaldoPAnterior || controle == TDBNVa_Debito || controle == TDBNVa_Credito)
        Calcula_Saldo();
    return true;
}
