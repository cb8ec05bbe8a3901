/*
 * Edits the establishments list and keeps Estabelecimento_Atual, shared with other sheets, in step
 * with the selected row and with the kind being chosen. Leaving the CNPJ decides whether the
 * activity period can be typed: it is open for another establishment and copied from the
 * declaration for the declarant itself. The kind can be typed, and is then checked on leaving, or
 * picked from a tree filled on demand. Dates are checked twice, once when the last digit is typed
 * and again on leaving. The row hooks open and close the fields around each edit.
 */
#include "special_sheets/janelas/frmIPIEstabelecimento.h"

#include "data/banco_dados.h"
#include "shell/consultas.h"
#include "shell/controles.h"
#include "shell/mensagens.h"
#include "shell/fichas_declaracao.h"
#include "shell/mensagens_banco.h"
#include "shell/navegacao.h"
#include "shell/registros.h"
#include "shell/tela.h"
#include "special_sheets/estabelecimento.h"
#include "special_sheets/ipi_rotinas.h"
#include "shell/protecao.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QCheckBox>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// The mask takes four digits with a fixed slash between them; the year stands in a label beside
// the field. The width is measured from the font, so the digits fit whatever font is in use.
CampoMascara* Campo_Data(const char* nome, QWidget* pai) {
    auto* c = new CampoMascara(pai);
    c->setObjectName(QLatin1String(nome));
    c->SetFormat(QStringLiteral("99\\/99"));
    c->setFixedWidth(c->fontMetrics().horizontalAdvance(QStringLiteral("00/00")) + 16);
    c->setProperty("Tag", QStringLiteral("CPO2"));
    return c;
}

} // namespace

// The lambda reads cnpjAceito_ when it is called, so the family sees the CNPJ accepted at that
// moment and not the one at construction. It must not be called before the base part of the window
// is built.
frmIPIEstabelecimento::frmIPIEstabelecimento(QWidget* pai)
    : frmListaEstabelecimento(Familia_Estabelecimentos([this] { return cnpjAceito_; }),
                              QStringLiteral("frmIPIEstabelecimento"), QStringLiteral("TDBGIPI"), pai) {
    tdbmCNPJEstabelecimento = Novo_Campo_CNPJ(QStringLiteral("tdbmCNPJEstabelecimento"));
    Vincula(tdbmCNPJEstabelecimento, QStringLiteral("Nu_CNPJ_Estabelecimento"), QStringLiteral("CNPJ do Estabelecimento"),
            0, 0);

    const CodigoComSeletor tipo = Codigo_Com_Seletor(QStringLiteral("tdbmTipoEstab"), QStringLiteral("99"),
                                                     QStringLiteral("000"), QStringLiteral("cmdTipoEstab"),
                                                     QStringLiteral("lblTipoEstab"));
    tdbmTipoEstab = tipo.campo;
    cmdTipoEstab = tipo.botao;
    lblTipoEstab = tipo.rotulo;
    lblTipoEstab->setFrameShape(QFrame::Box);
    // The row widget holds the code, its button and its label, so it is placed with an empty
    // column name; Vincula_Campo then ties the code field itself to the column. The check boxes
    // and the dates below are bound the same way.
    Vincula(tipo.linha, QString(), QStringLiteral("Código - Tipo de Estabelecimento"), 1, 0);
    Vincula_Campo(tdbmTipoEstab, QStringLiteral("Co_Tipo_Estabelecimento"));
    trvTipoEstab = Nova_Arvore(QStringLiteral("trvTipoEstab"), 2800);
    Vincula(trvTipoEstab, QString(), QString(), 2, 0);

    ChKSubstituto = new QCheckBox(QStringLiteral("Substituto"), Picture3);
    ChKSubstituto->setObjectName(QStringLiteral("ChKSubstituto"));
    ChKSubstituido = new QCheckBox(QStringLiteral("Substituído"), Picture3);
    ChKSubstituido->setObjectName(QStringLiteral("ChKSubstituido"));
    for (QCheckBox* c : {ChKSubstituto, ChKSubstituido})
        c->setProperty("Tag", QString());
    Vincula(Composto(ChKSubstituto, {ChKSubstituido}), QString(),
            QStringLiteral("Regime Especial de Substituição Tributária"), 3, 0);
    Vincula_Campo(ChKSubstituto, QStringLiteral("In_Substituto"));
    Vincula_Campo(ChKSubstituido, QStringLiteral("In_Substituido"));
    // The two regimes exclude each other, but both may be off. Clearing the other box fires its
    // own toggled signal with false, which does nothing, so the two handlers cannot chase each
    // other.
    connect(ChKSubstituto, &QCheckBox::toggled, this, Protegido([this](bool marcado) {
        if (marcado)
            ChKSubstituido->setChecked(false);
    }));
    connect(ChKSubstituido, &QCheckBox::toggled, this, Protegido([this](bool marcado) {
        if (marcado)
            ChKSubstituto->setChecked(false);
    }));

    const QString ano = Ano_Declaracao();
    tdbmDaPeriodoInicial = Campo_Data("tdbmDaPeriodoInicial", Picture3);
    lblA = new QLabel(QStringLiteral("/") + ano + QStringLiteral("   a"), Picture3);
    lblA->setObjectName(QStringLiteral("lblA"));
    tdbmDaPeriodoFinal = Campo_Data("tdbmDaPeriodoFinal", Picture3);
    lblB = new QLabel(QStringLiteral("/") + ano, Picture3);
    lblB->setObjectName(QStringLiteral("lblB"));
    Vincula(Composto(tdbmDaPeriodoInicial, {lblA, tdbmDaPeriodoFinal, lblB}), QString(),
            QStringLiteral("Período de Atividade"), 4, 0);
    Vincula_Campo(tdbmDaPeriodoInicial, QStringLiteral("Da_Periodo_Inicial"));
    Vincula_Campo(tdbmDaPeriodoFinal, QStringLiteral("Da_Periodo_Final"));
    // textEdited comes from the user's typing and not from values set by code, so filling in or
    // restoring a date does not start this check. Nothing is checked until the mask is full.
    for (CampoMascara* c : {tdbmDaPeriodoInicial, tdbmDaPeriodoFinal})
        connect(c, &QLineEdit::textEdited, this, Protegido([this, c] {
            if (c->Preenchido())
                Data_Digitada(c);
        }));

    cboEscrituracao = new ComboDados(Picture3);
    cboEscrituracao->setObjectName(QStringLiteral("cboEscrituracao"));
    cboEscrituracao->setProperty("Tag", QStringLiteral("CPO1"));
    cboEscrituracao->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    cboEscrituracao->setMinimumWidth(cboEscrituracao->fontMetrics().horizontalAdvance(QStringLiteral("Não")) + 60);
    Carrega_Tabela_Codigos(daSimNao, QStringLiteral("CB_SIM_NAO"));
    cboEscrituracao->DefineFonte(daSimNao, QStringLiteral("No_SimNao"), QStringLiteral("Co_SimNao"));
    Vincula(cboEscrituracao, QStringLiteral("In_Escrit_Eletronico"),
            QStringLiteral("Escrituração por Processamento Eletrônico"), 5, 0);

    // The tree is filled at the first click after an edit begins and reused afterwards. A failed
    // load leaves montarArvore_ true, so the next click tries again; the load catches the database
    // error itself, so the cursor is still restored.
    connect(cmdTipoEstab, &QPushButton::clicked, this, Protegido([this] {
        if (montarArvore_) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            Monta_Arvore_Tipo_Estabelecimento();
            QApplication::restoreOverrideCursor();
        }
        Mostra_Arvore(trvTipoEstab);
    }));
    // Outside an edit the label follows the code of the row shown. During an edit a typed code
    // waits for Critica_Saida, and here just an emptied field acts, clearing the shared kind so
    // that a later refusal does not bring back the old one.
    connect(tdbmTipoEstab, &QLineEdit::textChanged, this, Protegido([this] {
        if (!Lista().Editando()) {
            const std::optional<QString> nome = Busca_Tipo_Estabelecimento(tdbmTipoEstab->Value());
            Mostra_Tipo(nome.value_or(QString()));
        } else if (tdbmTipoEstab->Value().isEmpty()) {
            Estabelecimento_Atual.Co_Tipo_Estabelecimento = QString();
            Estabelecimento_Atual.No_Tipo_Estabelecimento = QString();
            Mostra_Tipo(QString());
        }
    }));
    Texto_Legivel();
    Inicia();
    // Tab and Enter follow the panel's order.
    QWidget* ordem[] = {tdbmCNPJEstabelecimento, tdbmTipoEstab, ChKSubstituto, ChKSubstituido,
                        tdbmDaPeriodoInicial, tdbmDaPeriodoFinal, cboEscrituracao, cmdOk, cmdCancelar};
    // Each widget is chained to the next, so nine widgets make eight pairs; the i + 1 bound keeps
    // the last step inside the array.
    for (size_t i = 0; i + 1 < std::size(ordem); ++i)
        setTabOrder(ordem[i], ordem[i + 1]);
    // These three stay closed until an edit begins. Apos_Incluir opens them all, while
    // Apos_Alterar opens just the check boxes.
    for (QWidget* c : {static_cast<QWidget*>(ChKSubstituto), static_cast<QWidget*>(ChKSubstituido),
                       static_cast<QWidget*>(tdbmCNPJEstabelecimento)})
        c->setEnabled(false);
}

// True when the CNPJ in the field is not the declarant's. The period can be typed, and its dates
// are checked, just in that case.
bool frmIPIEstabelecimento::Outro_Estabelecimento() const {
    return !E_Declarante(tdbmCNPJEstabelecimento->Value());
}

// The label may show a reworked form of the name, so the tooltip carries the name as given.
void frmIPIEstabelecimento::Mostra_Tipo(const QString& nome) {
    lblTipoEstab->setText(Rotulo_Tipo(nome));
    lblTipoEstab->setToolTip(nome);
}

// Enabling and painting go together, so that a closed date also looks closed.
void frmIPIEstabelecimento::Periodo_Aberto(bool aberto) {
    for (CampoMascara* c : {tdbmDaPeriodoInicial, tdbmDaPeriodoFinal}) {
        c->setEnabled(aberto);
        Pinta(c, aberto);
    }
}

// Counts the table's records again, so it has to run after the rows have changed.
void frmIPIEstabelecimento::Atualiza_Nos() {
    Exibe_Nos_Filhos(PastaIPI, TituloEstabelecimentos, Conta_Registros_Tabela(QStringLiteral("IPI_ESTABELECIMENTOS")));
}

// The period stays closed because its state depends on a CNPJ not typed yet; Critica_Saida opens
// it. The tree is emptied and montarArvore_ set together, since an empty tree with the flag off
// would never be filled again.
void frmIPIEstabelecimento::Apos_Incluir() {
    cnpjAceito_.clear();
    tdbmCNPJEstabelecimento->setEnabled(true);
    ChKSubstituto->setEnabled(true);
    ChKSubstituido->setEnabled(true);
    Periodo_Aberto(false);
    Mostra_Tipo(QString());
    cboEscrituracao->SetBoundText(QString());
    trvTipoEstab->clear();
    montarArvore_ = true;
    Limpa_Estabelecimento_Atual();
    tdbmCNPJEstabelecimento->setFocus();
}

// The CNPJ of an existing row cannot be changed, so it counts as accepted at once and the focus
// goes to the kind. The period starts closed here too.
void frmIPIEstabelecimento::Apos_Alterar() {
    cnpjAceito_ = tdbmCNPJEstabelecimento->Value();
    tdbmCNPJEstabelecimento->setEnabled(false);
    Pinta(tdbmCNPJEstabelecimento, false);
    Periodo_Aberto(false);
    ChKSubstituto->setEnabled(true);
    ChKSubstituido->setEnabled(true);
    trvTipoEstab->clear();
    montarArvore_ = true;
    tdbmTipoEstab->setFocus();
}

// Also run by Apos_Cancelar, so it holds what the end of any edit needs: the fields closed and the
// folder's nodes counted again.
void frmIPIEstabelecimento::Apos_Confirmar() {
    tdbmCNPJEstabelecimento->setEnabled(false);
    ChKSubstituto->setEnabled(false);
    ChKSubstituido->setEnabled(false);
    Atualiza_Nos();
}

// The label is cleared here for a row without a kind, because a code field that was already empty
// sends no textChanged.
void frmIPIEstabelecimento::Apos_Cancelar() {
    Apos_Confirmar();
    trvTipoEstab->hide();
    if (tdbmTipoEstab->Value().isEmpty())
        Mostra_Tipo(QString());
}

void frmIPIEstabelecimento::Linha_Mudou() {
    const int linha = Linha_Atual();
    // With no row selected, an empty list included, there is no current establishment, so the
    // shared record is cleared and not left pointing at the previous row.
    if (linha < 0 || linha >= Lista().Linhas()) {
        Limpa_Estabelecimento_Atual();
        Mostra_Tipo(QString());
        Atualiza_Nos();
        return;
    }
    // The list's rows read again first when its last reading failed.
    db::Recordset& rs = Lista().Registros();
    // Asking for the records may have read them again and left fewer rows, so the bound is tested
    // a second time before the position is set.
    if (linha >= Lista().Linhas())
        return;
    // The grid's row number serves directly as the record position, so the grid and the recordset
    // must keep the same order. The label further down reads Estabelecimento_Atual, so it comes
    // after the nodes are updated from this record.
    rs.SetAbsolutePosition(linha);
    Atualiza_Nos_Estabelecimento(PastaIPI, rs);
    if (!tdbmTipoEstab->Value().isEmpty())
        Mostra_Tipo(Estabelecimento_Atual.No_Tipo_Estabelecimento);
}

// Returns false when the value is refused, after a message and, where there is one, the return of
// an earlier value. Blank fields pass, so a required field is not enforced here.
bool frmIPIEstabelecimento::Critica_Saida(QWidget* controle) {
    if (controle == tdbmCNPJEstabelecimento) {
        const QString cnpj = tdbmCNPJEstabelecimento->Value();
        if (cnpj.isEmpty())
            return true;
        if (!CNPJ_Estabelecimento_Valido(cnpj)) {
            Aviso(QStringLiteral("190010"));
            // The last accepted CNPJ comes back; on a new row with none accepted yet, that is a
            // blank field.
            Define_Campo(tdbmCNPJEstabelecimento, cnpjAceito_);
            return false;
        }
        cnpjAceito_ = cnpj;
        // Another establishment gets the declaration's dates just where a date is blank, so typed
        // ones survive a second visit to the CNPJ. For the declarant both dates are overwritten,
        // and Periodo_Aberto then closes them.
        const bool outro = Outro_Estabelecimento();
        if (outro) {
            if (tdbmDaPeriodoInicial->Value().isEmpty())
                tdbmDaPeriodoInicial->SetValue(Declaracao_Atual.Da_Periodo_Inicial.trimmed().left(4));
            if (tdbmDaPeriodoFinal->Value().isEmpty())
                tdbmDaPeriodoFinal->SetValue(Declaracao_Atual.Da_Periodo_Final.trimmed().left(4));
        } else {
            tdbmDaPeriodoInicial->SetValue(Declaracao_Atual.Da_Periodo_Inicial.trimmed());
            tdbmDaPeriodoFinal->SetValue(Declaracao_Atual.Da_Periodo_Final.trimmed());
        }
        Periodo_Aberto(outro);
        lblA->setText(QStringLiteral("/") + Ano_Declaracao() + QStringLiteral("  a"));
        return true;
    }
    if (controle == tdbmTipoEstab) {
        const QString codigo = tdbmTipoEstab->Value();
        if (codigo.isEmpty())
            return true;
        // An accepted code goes into Estabelecimento_Atual, which is also where the refusal below
        // takes its replacement from. So a wrong code typed after a good one brings back the good
        // one and its name.
        if (const std::optional<QString> nome = Busca_Tipo_Estabelecimento(codigo)) {
            Estabelecimento_Atual.Co_Tipo_Estabelecimento = codigo;
            Estabelecimento_Atual.No_Tipo_Estabelecimento = *nome;
            Mostra_Tipo(*nome);
            return true;
        }
        Aviso(QStringLiteral("190060"));
        tdbmTipoEstab->SetValue(Estabelecimento_Atual.Co_Tipo_Estabelecimento.trimmed());
        Mostra_Tipo(Estabelecimento_Atual.No_Tipo_Estabelecimento);
        return false;
    }
    const bool inicio = controle == tdbmDaPeriodoInicial;
    const bool fim = controle == tdbmDaPeriodoFinal;
    if (!inicio && !fim)
        return true;
    CampoMascara* campo = inicio ? tdbmDaPeriodoInicial : tdbmDaPeriodoFinal;
    // The declarant's dates come from the declaration and need no check. Moving from the start
    // date straight to cmdOk skips it as well.
    if (campo->Value().isEmpty() || !Outro_Estabelecimento() || (inicio && QApplication::focusWidget() == cmdOk))
        return true;
    // The final argument is 2 for the check on leaving, while Data_Digitada passes 1 for the check
    // during typing. The end date is judged together with the start date.
    const std::optional<CriticaData> falha =
        inicio ? Critica_Data_Inicial(campo->Value(), 2)
               : Critica_Data_Final(campo->Value(), tdbmDaPeriodoInicial->Value(), 2);
    if (!falha)
        return true;
    Aviso(falha->codigo);
    // Without a value to go back to, the typed date stays in the field for the user to correct.
    if (falha->volta)
        campo->SetValue(*falha->volta);
    return false;
}

// The flag keeps a second check from starting while a message is open or the focus is moving. Rows
// merely shown and the declarant's own period are passed over.
void frmIPIEstabelecimento::Data_Digitada(CampoMascara* campo) {
    if (criticandoData_ || !Lista().Editando() || !Outro_Estabelecimento())
        return;
    const bool inicio = campo == tdbmDaPeriodoInicial;
    const std::optional<CriticaData> falha =
        inicio ? Critica_Data_Inicial(campo->Value(), 1)
               : Critica_Data_Final(campo->Value(), tdbmDaPeriodoInicial->Value(), 1);
    if (!falha)
        return;
    criticandoData_ = true;
    // A question lets the user keep the date: Yes leaves everything as typed, and any other answer
    // sends the focus to the end date. A plain refusal restores the earlier value, if there is
    // one, and returns to the field.
    if (falha->pergunta) {
        if (Aviso(falha->codigo, {windowTitle()}, vbYesNo + vbQuestion) != vbYes)
            tdbmDaPeriodoFinal->setFocus();
    } else {
        Aviso(falha->codigo);
        if (falha->volta)
            campo->SetValue(*falha->volta);
        campo->setFocus();
    }
    criticandoData_ = false;
}

void frmIPIEstabelecimento::Monta_Arvore_Tipo_Estabelecimento() {
    trvTipoEstab->clear();
    try {
        // The order matters: within a group, code 00 sorts first and creates the parent node that
        // the later codes look up in grupos. A kind whose group has no such record is left out of
        // the tree.
        db::Recordset rs = Banco_Dados.OpenRecordset(
            QStringLiteral("Select * from CB_TIPO_ESTABELECIMENTO Order By Id_Grupo_Tipo, Co_Tipo_Estabelecimento"),
            db::dbOpenSnapshot);
        QHash<QString, QTreeWidgetItem*> grupos;
        int n = 0;
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString grupo = rs.Valor(QStringLiteral("Id_Grupo_Tipo")).toString().trimmed();
            const QString codigo = rs.Valor(QStringLiteral("Co_Tipo_Estabelecimento")).toString().trimmed();
            const QString nome = rs.Valor(QStringLiteral("No_Tipo_Estabelecimento")).toString().trimmed();
            if (codigo == QLatin1String("00")) {
                auto* no = new QTreeWidgetItem(trvTipoEstab, {nome});
                // Key length tells the two levels apart. Group 1 gets TE1, three characters, and
                // its first kind TEGR11, six; code elsewhere treats more than four as a kind. This
                // holds while group ids have at most two characters.
                no->setData(0, PapelChave, QStringLiteral("TE") + grupo);
                grupos.insert(grupo, no);
            } else if (QTreeWidgetItem* pai = grupos.value(grupo)) {
                auto* no = new QTreeWidgetItem(pai, {codigo + QStringLiteral(" - ") + nome});
                no->setData(0, PapelChave, QStringLiteral("TEGR") + grupo + QString::number(++n));
            }
        }
        trvTipoEstab->expandAll();
        // The label keeps the height of the longest kind while the user picks one.
        lblTipoEstab->Define_Nomes(trvTipoEstab, [](const QTreeWidgetItem* no) {
            // The node text is cut by position: in "05 - Name", left(2) gives 05, the separator
            // takes three characters and mid(5) starts at the name. Codes must therefore be two
            // characters long. Groups give an empty string.
            return no->data(0, PapelChave).toString().size() > 4
                       ? Rotulo_Tipo(Nome_Tipo_Estabelecimento(no->text(0).left(2), no->text(0).mid(5)))
                       : QString();
        });
        // Reached just when the whole table was read, so a failure midway leaves the tree due for
        // another filling.
        montarArvore_ = false;
    } catch (const db::Erro& e) {
        Mensagem_Falha(Texto_Erro_Banco(e), objectName(), Lista().Modo());
    }
}

// Clicks on a group do nothing, since it is not a kind. With escolhe false the kind is taken but
// the tree stays open, so the user can go on looking.
void frmIPIEstabelecimento::No_Clicado(QTreeWidget*, QTreeWidgetItem* no, bool escolhe) {
    if (!no || no->data(0, PapelChave).toString().size() <= 4)
        return;
    const QString texto = no->text(0);
    const QString codigo = texto.left(2);
    // Setting the code fires textChanged, but during an edit that handler acts just on an empty
    // field, so the shared kind is filled in by the lines below.
    tdbmTipoEstab->SetValue(codigo);
    Estabelecimento_Atual.Co_Tipo_Estabelecimento = codigo;
    Estabelecimento_Atual.No_Tipo_Estabelecimento = Nome_Tipo_Estabelecimento(codigo, texto.mid(5));
    Mostra_Tipo(Estabelecimento_Atual.No_Tipo_Estabelecimento);
    Mensagem_Habilitada = true;
    if (escolhe) {
        trvTipoEstab->hide();
        tdbmTipoEstab->setFocus();
    }
}
