/*
 * Edits the registration data of the open declaration's row in DECLARACAO, saving as the user
 * moves on instead of through a button. The constructor builds the fields, wires signals and
 * filters, and has Carrega fill them and hand gravacao_ the values read. From then on eventFilter
 * turns a field's loss of focus into Sai_Campo, which checks the field and leads to Grava;
 * closeEvent saves one last time. Declaracao_Atual is kept in step with the fields, since other
 * windows read it. Campos pairs fields with columns, and its order also governs what is passed to
 * gravacao_.
 */
#include "declaration/frmDadPJ.h"
#include "declaration/janelas_gerais.h"

#include "data/banco_dados.h"
#include "data/criticas.h"
#include "shell/formularios.h"
#include "shell/MDIVorn.h"
#include "shell/consultas.h"
#include "shell/controle_dados.h"
#include "shell/controles.h"
#include "shell/filtros_qt.h"
#include "shell/filtros_teclas.h"
#include "shell/mensagens.h"
#include "shell/mensagens_banco.h"
#include "shell/principal.h"
#include "shell/registros.h"
#include "shell/tela.h"
#include "shell/protecao.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString Titulo = QStringLiteral("Ficha 02 - Dados Cadastrais");
// A mask field or a text field: the value without the mask's literals.
QString Valor(QWidget* campo) {
    // The mask test comes first because a CampoMascara is a QLineEdit too: the last test would
    // accept it and return the text with its literals. Only the mask's value is trimmed; a text
    // field gives back exactly what was typed.
    if (auto* m = qobject_cast<CampoMascara*>(campo))
        return m->Value().trimmed();
    if (auto* c = qobject_cast<ComboDados*>(campo))
        return c->BoundText();
    if (auto* t = qobject_cast<QLineEdit*>(campo))
        return t->text();
    return QString();
}

// The counterpart of Valor, with the mask tested first for the same reason. QLineEdit::setText
// emits no textEdited, so loading a UF this way does not run UF_Digitada, which could empty the
// stored municipality.
void Define(QWidget* campo, const QString& valor) {
    if (auto* m = qobject_cast<CampoMascara*>(campo))
        m->SetValue(valor);
    else if (auto* c = qobject_cast<ComboDados*>(campo))
        c->SetBoundText(valor);
    else if (auto* t = qobject_cast<QLineEdit*>(campo))
        t->setText(valor);
}

// Upper case as the UF is typed, the cursor kept in place.
void Maiusculas(QLineEdit* campo) {
    QObject::connect(campo, &QLineEdit::textEdited, campo, [campo](const QString& t) {
        // setText does not emit textEdited, so the handler does not call itself, but it does move
        // the cursor to the end; that is why the position is saved and put back.
        if (t != t.toUpper()) {
            const int pos = campo->cursorPosition();
            campo->setText(t.toUpper());
            campo->setCursorPosition(pos);
        }
    });
}

} // namespace

void frmDadPJ::Informa_Erro(const db::Erro& e) { Mensagem_Falha(Texto_Erro_Banco(e), Titulo); }

// The order matters: fields first, then names, signals and key filters, and Carrega last, since it
// writes into the fields and binds the combos. An exception from Carrega leaves the constructor,
// so the caller gets no window.
frmDadPJ::frmDadPJ(QWidget* pai) : QWidget(pai) {
    setObjectName(QStringLiteral("frmDadPJ"));
    setWindowTitle(Titulo);
    dados_ = new ControleDados(this);
    municipios_ = new ControleDados(this);
    tiposLogradouro_ = new ControleDados(this);

    auto* layout = new QVBoxLayout(Area_Rolavel(this));
    auto* titulo = new QLabel(Titulo, this);
    titulo->setObjectName(QStringLiteral("lblTitulo"));
    layout->addWidget(titulo);
    auto* f = new QFormLayout;
    layout->addLayout(f);

    TDBTNome = new CampoTexto(QStringLiteral("2"), 150, this);
    f->addRow(QStringLiteral("Nome Empresarial"), TDBTNome);

    // Builds one code row: mask field, button, name label and, in a row of its own below, a hidden
    // tree. The pointers are taken by reference because the lambda assigns the members themselves,
    // and the other methods use them.
    const auto campoCodigo = [this, f](CampoMascara*& campo, RotuloNome*& rotulo, QPushButton*& botao, QTreeWidget*& arvore,
                                  const QString& legenda, const QString& mascara, const QString& dica) {
        campo = new CampoMascara(this);
        campo->SetFormat(mascara);
        // The code keeps the width of its mask whatever name the look-up finds; a long
        // name wraps beside it.
        campo->setMinimumWidth(campo->fontMetrics().horizontalAdvance(QString(mascara.size() + 2, QLatin1Char('9'))) +
                               12);
        campo->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        rotulo = new RotuloNome(this);
        // The filter lets the window set the label's tool tip at the moment it is asked for.
        rotulo->installEventFilter(this);
        botao = new QPushButton(QStringLiteral("..."), this);
        botao->setToolTip(dica);
        // Without focus on the button, a click leaves the focus in the field, so opening the tree
        // does not set off the check made on leaving it.
        botao->setFocusPolicy(Qt::NoFocus);
        auto* linha = new QHBoxLayout;
        linha->addWidget(campo);
        linha->addWidget(botao);
        linha->addWidget(rotulo, 1);
        f->addRow(legenda, linha);
        arvore = new QTreeWidget(this);
        arvore->setHeaderHidden(true);
        arvore->setFrameShape(QFrame::Box);
        // 1900 twips high; a long name the tree cuts reads whole in its tool tip
        // instead of widening the window's fields.
        arvore->setFixedHeight(127);
        // The tree's own width hint is ignored, so its content cannot stretch the form.
        arvore->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        arvore->hide();
        // The filter hides the tree when it loses the focus and handles Escape and Enter in it.
        arvore->installEventFilter(this);
        f->addRow(QString(), arvore);
    };
    campoCodigo(tdbmNatJur, lblNatJur, cmdNatJur, trvNatJur, QStringLiteral("Natureza Jurídica"),
           QStringLiteral("999\\-9"), QStringLiteral("Seleção de Natureza Jurídica"));
    campoCodigo(TDBMAtEcon, lblAtEcon, cmdAtEcon, trvAtEcon, QStringLiteral("Atividade Econômica"),
           QStringLiteral("99.99\\-9\\/99"), QStringLiteral("Seleção de Atividade Econômica"));

    auto* endereco = new QGroupBox(QStringLiteral("Endereço"), this);
    auto* e = new QFormLayout(endereco);
    cmbTipo_Logradouro = new ComboDados(endereco);
    TDBTLogradouro = new CampoTexto(QStringLiteral("2"), 150, endereco);
    TDBTNumero = new CampoTexto(QStringLiteral("2"), 6, endereco);
    TDBTComplemento = new CampoTexto(QStringLiteral("2"), 50, endereco);
    TDBTBairro = new CampoTexto(QStringLiteral("2"), 50, endereco);
    TDBMUF_Logradouro = new CampoTexto(QStringLiteral("2"), 2, endereco);
    cmbMunicipio = new ComboDados(endereco);
    TDBMCEP = new CampoMascara(endereco);
    TDBMCEP->SetFormat(QStringLiteral("99999\\-999"));
    TDBTDDDTel = new CampoTexto(QStringLiteral("1"), 4, endereco);
    TDBTTel = new CampoTexto(QStringLiteral("1"), 8, endereco);
    TDBTDDDFax = new CampoTexto(QStringLiteral("1"), 4, endereco);
    TDBTFax = new CampoTexto(QStringLiteral("1"), 8, endereco);
    TDBTCxPostal = new CampoTexto(QStringLiteral("1"), 6, endereco);
    TDBMUF_Caixa_Postal = new CampoTexto(QStringLiteral("2"), 2, endereco);
    TDBMCEPCxPostal = new CampoMascara(endereco);
    TDBMCEPCxPostal->SetFormat(QStringLiteral("99999\\-999"));
    TDBTEMail = new CampoTexto(QStringLiteral("4"), 115, endereco);
    e->addRow(QStringLiteral("Tipo de Logradouro"), cmbTipo_Logradouro);
    e->addRow(QStringLiteral("Logradouro"), TDBTLogradouro);
    e->addRow(QStringLiteral("Número"), TDBTNumero);
    e->addRow(QStringLiteral("Complemento"), TDBTComplemento);
    e->addRow(QStringLiteral("Bairro/Distrito"), TDBTBairro);
    e->addRow(QStringLiteral("UF"), TDBMUF_Logradouro);
    e->addRow(QStringLiteral("Município"), cmbMunicipio);
    e->addRow(QStringLiteral("CEP"), TDBMCEP);
    e->addRow(QStringLiteral("DDD"), TDBTDDDTel);
    e->addRow(QStringLiteral("Telefone"), TDBTTel);
    e->addRow(QStringLiteral("DDD"), TDBTDDDFax);
    e->addRow(QStringLiteral("Fax"), TDBTFax);
    e->addRow(QStringLiteral("Caixa Postal"), TDBTCxPostal);
    e->addRow(QStringLiteral("UF"), TDBMUF_Caixa_Postal);
    e->addRow(QStringLiteral("CEP"), TDBMCEPCxPostal);
    e->addRow(QStringLiteral("Correio Eletrônico"), TDBTEMail);
    layout->addWidget(endereco);
    layout->addStretch();

    const std::pair<QWidget*, const char*> nomes[] = {
        {TDBTNome, "TDBTNome"},         {tdbmNatJur, "tdbmNatJur"},
        {lblNatJur, "lblNatJur"},       {cmdNatJur, "cmdNatJur"},
        {trvNatJur, "trvNatJur"},       {TDBMAtEcon, "TDBMAtEcon"},
        {lblAtEcon, "lblAtEcon"},       {cmdAtEcon, "cmdAtEcon"},
        {trvAtEcon, "trvAtEcon"},       {cmbTipo_Logradouro, "cmbTipo_Logradouro"},
        {TDBTLogradouro, "TDBTLogradouro"}, {TDBTNumero, "TDBTNumero"},
        {TDBTComplemento, "TDBTComplemento"}, {TDBTBairro, "TDBTBairro"},
        {TDBMUF_Logradouro, "TDBMUF_Logradouro"}, {cmbMunicipio, "cmbMunicipio"},
        {TDBMCEP, "TDBMCEP"},           {TDBTDDDTel, "TDBTDDDTel"},
        {TDBTTel, "TDBTTel"},           {TDBTDDDFax, "TDBTDDDFax"},
        {TDBTFax, "TDBTFax"},           {TDBTCxPostal, "TDBTCxPostal"},
        {TDBMUF_Caixa_Postal, "TDBMUF_Caixa_Postal"}, {TDBMCEPCxPostal, "TDBMCEPCxPostal"},
        {TDBTEMail, "TDBTEMail"},
    };
    for (const auto& [w, nome] : nomes)
        w->setObjectName(QLatin1String(nome));

    Maiusculas(TDBMUF_Logradouro);
    Maiusculas(TDBMUF_Caixa_Postal);
    // Connected to textEdited, so it reacts to typing and not to texts set by Carrega or by the
    // checks that put an old UF back.
    connect(TDBMUF_Logradouro, &QLineEdit::textEdited, this, Protegido(this, &frmDadPJ::UF_Digitada));
    // Emptying a code forgets the code and its name.
    connect(tdbmNatJur, &QLineEdit::textChanged, this, Protegido([this] {
        // textChanged also fires for changes made by code, so a field emptied by Restaura_Codigo
        // clears the shared code and name as well.
        if (tdbmNatJur->Value().isEmpty()) {
            Declaracao_Atual.Co_Natureza_Juridica = QString();
            Declaracao_Atual.No_Natureza_Juridica = QString();
            lblNatJur->clear();
        }
    }));
    connect(TDBMAtEcon, &QLineEdit::textChanged, this, Protegido([this] {
        if (TDBMAtEcon->Value().isEmpty()) {
            Declaracao_Atual.Co_Atividade_Economica = QString();
            Declaracao_Atual.No_Atividade = QString();
            lblAtEcon->clear();
            lblAtEcon->setToolTip(QString());
        }
    }));
    connect(cmdNatJur, &QPushButton::clicked, this, Protegido([this] {
        // The tree is built on demand, while montarNatJur_ is set, so the constructor does not pay
        // for it.
        if (montarNatJur_)
            Monta_Arvore_NaturezaJuridica();
        Mostra_Arvore(trvNatJur);
    }));
    connect(cmdAtEcon, &QPushButton::clicked, this, Protegido([this] {
        if (montarAtEcon_) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            Monta_Arvore_AtividadeEconomica();
            QApplication::restoreOverrideCursor();
        }
        Mostra_Arvore(trvAtEcon);
    }));
    for (QTreeWidget* arvore : {trvNatJur, trvAtEcon}) {
        connect(arvore, &QTreeWidget::itemClicked, this,
                Protegido([this, arvore](QTreeWidgetItem* no) { Clica_No(arvore, no); }));
        connect(arvore, &QTreeWidget::itemDoubleClicked, this, Protegido([this, arvore](QTreeWidgetItem* no) {
            // A double click selects the node again before accepting it, the same pair of calls
            // that Enter makes in eventFilter.
            Clica_No(arvore, no);
            Escolhe_No(arvore);
        }));
    }

    // The window sees the keys before its fields: F2 to F12 and Shift+Insert are
    // discarded; Ctrl+V and Alt+F4 pass after their own work (eventFilter).
    const auto especiais = [](int codigo, int shift) {
        // Code 115 is F4. These two combinations are let through before Filtra_Teclas_Especiais
        // can drop them, because eventFilter has to save or check fields on them and the key must
        // then still take effect.
        if ((codigo == 'V' && shift == CtrlMask) || (codigo == 115 && shift == AltMask))
            return codigo;
        return Filtra_Teclas_Especiais(codigo, shift);
    };
    // The loop covers the widgets that exist at this point, so a field created after it would have
    // neither the key filter nor the check on leaving.
    for (QWidget* w : findChildren<QWidget*>()) {
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QTreeWidget*>(w)) {
            new FiltroTeclasEspeciais(w, especiais);
            // The trees already had this window installed as their filter when campoCodigo made
            // them.
            if (!qobject_cast<QTreeWidget*>(w))
                w->installEventFilter(this);
        }
    }
    Carrega();
    TDBTNome->setFocus();
}

// ---- loading and storing

std::vector<std::pair<QWidget*, QString>> frmDadPJ::Campos() const {
    // The order is a contract: Colunas and Valores both walk this list, and Esvazia_Municipio
    // passes a position in it to gravacao_. A new field belongs here with its column, and is then
    // loaded, compared and saved with no other change.
    return {
        {TDBTNome, QStringLiteral("No_Nome_Empresarial")},
        {tdbmNatJur, QStringLiteral("Co_Natureza_Juridica")},
        {TDBMAtEcon, QStringLiteral("Co_Atividade_Economica")},
        {cmbTipo_Logradouro, QStringLiteral("Co_Tipo_Logradouro")},
        {TDBTLogradouro, QStringLiteral("No_Logradouro")},
        {TDBTNumero, QStringLiteral("Nu_Numero")},
        {TDBTComplemento, QStringLiteral("No_Complemento")},
        {TDBTBairro, QStringLiteral("No_Bairro")},
        {TDBMUF_Logradouro, QStringLiteral("Co_UF_Logradouro")},
        {cmbMunicipio, QStringLiteral("Co_Municipio")},
        {TDBMCEP, QStringLiteral("Nu_CEP_UF_Logradouro")},
        {TDBTDDDTel, QStringLiteral("Nu_DDD_Logradouro")},
        {TDBTTel, QStringLiteral("Nu_Telefone")},
        {TDBTDDDFax, QStringLiteral("Nu_DDD_Fax")},
        {TDBTFax, QStringLiteral("Nu_Fax")},
        {TDBTCxPostal, QStringLiteral("Nu_Caixa_Postal")},
        {TDBMUF_Caixa_Postal, QStringLiteral("Co_UF_Caixa_Postal")},
        {TDBMCEPCxPostal, QStringLiteral("Nu_CEP_Caixa_Postal")},
        {TDBTEMail, QStringLiteral("No_Email")},
    };
}

// A failure goes to whoever opens the window: a sheet that could not read the row or
// its lists would store blanks over the row when left, so it never opens.
void frmDadPJ::Carrega() {
    // Both code lists are bound to their combos before the loop that sets the fields, so that a
    // stored code can find its entry.
    Carrega_Dados_Declaracao(*dados_, QStringLiteral("DECLARACAO"));
    Carrega_Tabela_Codigos(*tiposLogradouro_, QStringLiteral("CB_TIPO_LOGRADOURO"));
    cmbTipo_Logradouro->DefineFonte(*tiposLogradouro_, QStringLiteral("No_Tipo_Logradouro"),
                                    QStringLiteral("Co_Tipo_Logradouro"));
    db::Recordset& rs = dados_->Recordset();
    if (rs.Eof())
        return;
    // The UF is taken from the row because its field is still empty here, and the list of
    // municipalities depends on it.
    const QString ufEndereco = rs.Valor(QStringLiteral("Co_UF_Logradouro")).toString().trimmed();
    Carrega_Tabela_Codigos(*municipios_, QStringLiteral("CB_MUNICIPIO"), ufEndereco);
    cmbMunicipio->DefineFonte(*municipios_, QStringLiteral("No_Municipio"), QStringLiteral("Co_Municipio"));
    for (const auto& [campo, coluna] : Campos()) {
        const QVariant v = rs.Valor(coluna);
        // A null column becomes an empty text, and padding around stored values is dropped before
        // gravacao_ gets them as its starting point.
        Define(campo, v.isNull() ? QString() : v.toString().trimmed());
    }
    // These read the code fields, so they must follow the loop above. Their results are ignored: a
    // stored code that names nothing stays in its field without a name until a save or a check on
    // leaving deals with it.
    Localiza_NaturezaJuridica();
    Localiza_AtividadeEconomica();
    Carrega_Declaracao_Atual(rs);
    // A municipality can be chosen only under a known UF, the same rule that UF_Digitada keeps.
    cmbMunicipio->setEnabled(!ufEndereco.isEmpty() && ExisteUF(ufEndereco));
    const QString ufCaixa = TDBMUF_Caixa_Postal->text().trimmed();
    // An unknown UF in the row is not taken as a value to go back to.
    if (ufCaixa.isEmpty() || ExisteUF(ufCaixa))
        ufCaixaValida_ = ufCaixa;
    // What the fields show is what the row holds.
    gravacao_.Lida(Colunas(), Valores());
}

QStringList frmDadPJ::Colunas() const {
    QStringList colunas;
    for (const auto& [campo, coluna] : Campos())
        colunas << coluna;
    return colunas;
}

// Returns one value more than Colunas has names: the nineteen fields in the order of Campos, then
// the declaration's id. The id has to stay last so that each value keeps the position of its
// column.
QVariantList frmDadPJ::Valores() const {
    QVariantList valores;
    for (const auto& [campo, coluna] : Campos())
        valores << Valor(campo);
    valores << Declaracao_Atual.In_Declaracao;
    return valores;
}

// Saves the whole sheet, whichever field called for it. It does nothing while a message is on the
// screen, when focus changes come from the box and not from the user, or when the id is 0.
void frmDadPJ::Grava() {
    if (Exibindo_Mensagem || Declaracao_Atual.In_Declaracao == 0)
        return;
    // A code that names nothing is never stored: the last good one takes its place.
    if (!tdbmNatJur->Value().isEmpty() && !Localiza_NaturezaJuridica())
        Restaura_Codigo(tdbmNatJur);
    // An empty code skips the look-up and is stored empty. "0000000" is not empty and
    // Localiza_AtividadeEconomica refuses it, so the stored code comes back. These look-ups stand
    // outside the try, so a failure in them goes to the caller and nothing is saved.
    if (!TDBMAtEcon->Value().isEmpty() && !Localiza_AtividadeEconomica())
        Restaura_Codigo(TDBMAtEcon);
    // Only what changed since the row was read or last stored is written, while the row
    // holds what that read or store found.
    try {
        if (gravacao_.Grava(Colunas(), Valores()))
            Registra_Feito(QStringLiteral("A ficha 02 foi gravada"));
    } catch (const db::Erro& e) {
        Informa_Erro(e);
    }
}

// Updates the shared name and the main window's heading, not the row; Grava does the storing. The
// cast gives null when the sheet is not inside an MDIVorn, and the heading is then skipped.
void frmDadPJ::Grava_Nome() {
    Declaracao_Atual.No_Nome_Empresarial = TDBTNome->text();
    if (auto* principal = qobject_cast<MDIVorn*>(window()))
        principal->Exibe_Identificacao();
}

// Clears the choice on the screen and writes the change to the row at once, outside Grava. The
// combo is emptied even when the guard stops the write.
void frmDadPJ::Esvazia_Municipio() {
    cmbMunicipio->setCurrentIndex(-1);
    if (Exibindo_Mensagem || Declaracao_Atual.In_Declaracao == 0)
        return;
    try {
        Banco_Dados.Execute(QStringLiteral("Update DECLARACAO Set Co_Municipio = ? Where In_Declaracao = ?"),
                            {QString(), Declaracao_Atual.In_Declaracao});
        // The row holds no municipality now.
        const auto campos = Campos();
        // gravacao_ compares with what it last read or stored, so it must be told of this direct
        // update, or it would still expect the old municipality in the row. The combo sits at
        // position 9 of Campos, counted from 0; searching for it keeps the code right if the list
        // changes.
        for (size_t i = 0; i < campos.size(); ++i)
            if (campos[i].first == cmbMunicipio)
                gravacao_.Coluna_Gravada(int(i), QString());
    } catch (const db::Erro& e) {
        Informa_Erro(e);
    }
}

// A list that could not be read ends the operation before anything is stored: the
// municipality chosen from it would be stored blank.
void frmDadPJ::Recarrega_Municipios(const QString& uf) {
    // Refills the same source that Carrega bound to the combo, so no new binding is made here.
    Carrega_Tabela_Codigos(*municipios_, QStringLiteral("CB_MUNICIPIO"), uf);
}

// ---- codes

// The name of a code in its table; false when the code is not there. A look-up that
// fails throws: a code that could not be looked up is not a code that names nothing,
// which the save would replace.
bool frmDadPJ::Nome_Do_Codigo(const QString& sql, const QString& codigo, QString& nome) {
    // The code is bound as a parameter, and nome is left untouched when no row is found.
    db::Recordset rs = Banco_Dados.OpenRecordset(sql, db::dbOpenSnapshot, {codigo});
    if (rs.Eof())
        return false;
    nome = rs.Valor(0).toString().trimmed();
    return true;
}

// On success the code, its name and the label change together; on failure nothing changes, so
// Declaracao_Atual keeps the previous pair. The field's value carries no mask literals: 206-2 on
// the screen is looked up as "2062". An empty code and "0000" are refused without a query.
bool frmDadPJ::Localiza_NaturezaJuridica() {
    const QString codigo = tdbmNatJur->Value();
    QString nome;
    if (codigo.isEmpty() || codigo == QLatin1String("0000") ||
        !Nome_Do_Codigo(QStringLiteral("Select No_Natureza_Juridica from CB_NATUREZA_JURIDICA "
                                       "Where Co_Natureza_Juridica = ?"),
                        codigo, nome))
        return false;
    Declaracao_Atual.Co_Natureza_Juridica = codigo;
    Declaracao_Atual.No_Natureza_Juridica = nome;
    lblNatJur->setText(nome);
    return true;
}

bool frmDadPJ::Localiza_AtividadeEconomica() {
    const QString codigo = TDBMAtEcon->Value();
    QString nome;
    if (codigo.isEmpty() || codigo == QLatin1String("0000000") ||
        !Nome_Do_Codigo(QStringLiteral("Select No_Atividade from CB_ATIVIDADE_ECONOMICA Where Co_Atividade = ?"),
                        codigo, nome))
        return false;
    Declaracao_Atual.Co_Atividade_Economica = codigo;
    Declaracao_Atual.No_Atividade = nome;
    // The label takes a shortened name, while Declaracao_Atual keeps the whole one for the tool
    // tip.
    lblAtEcon->setText(nome.left(TamanhoNomeAtividade));
    return true;
}

void frmDadPJ::Restaura_Codigo(CampoMascara* campo) {
    // The last accepted code is the stored one: emptying the field before typing a
    // wrong code has already forgotten the code held in Declaracao_Atual.
    // A failed read ends the operation: the field is never emptied for a code unread.
    const bool natureza = campo == tdbmNatJur;
    // The column name is one of two fixed texts and the id is bound as a parameter.
    const QString guardado = Banco_Dados
                                 .Valor(QStringLiteral("Select ") +
                                            (natureza ? QStringLiteral("Co_Natureza_Juridica")
                                                      : QStringLiteral("Co_Atividade_Economica")) +
                                            QStringLiteral(" From DECLARACAO Where In_Declaracao = ?"),
                                        {Declaracao_Atual.In_Declaracao})
                                 .toString()
                                 .trimmed();
    campo->SetValue(guardado);
    // With nothing stored, or a stored code missing from its table, the label is cleared so that
    // it does not go on naming another code.
    if (guardado.isEmpty() || !(natureza ? Localiza_NaturezaJuridica() : Localiza_AtividadeEconomica()))
        (natureza ? lblNatJur : lblAtEcon)->clear();
}

// ---- UFs

void frmDadPJ::UF_Digitada(const QString& texto) {
    // Runs on each edit, before the field is left. A single letter changes nothing, since the UF
    // is still being typed; two letters are checked, and an emptied field drops the municipality.
    // The text is put in upper case again here, so the result does not depend on Maiusculas having
    // run first.
    const QString uf = texto.trimmed().toUpper();
    if (uf.size() == 2) {
        if (ExisteUF(uf)) {
            cmbMunicipio->setEnabled(true);
            // Declaracao_Atual keeps the UF accepted when the field was last left. With "SP" held
            // there, typing "RJ" empties the municipality and loads the list for RJ, while typing
            // "SP" again leaves the municipality alone.
            if (uf != Declaracao_Atual.Co_UF_Logradouro.trimmed()) {
                Esvazia_Municipio();
                Recarrega_Municipios(uf);
            }
        } else {
            cmbMunicipio->setEnabled(false);
        }
    } else if (uf.isEmpty()) {
        Esvazia_Municipio();
        Recarrega_Municipios(QString());
        cmbMunicipio->setEnabled(false);
    }
}

// Accepts or refuses the UF when the field is left. A refusal shows the message, puts the last
// accepted UF back and returns false, which makes eventFilter return the focus to the field.
bool frmDadPJ::Sai_UF_Logradouro() {
    const QString uf = TDBMUF_Logradouro->text().trimmed();
    if (!uf.isEmpty() && !ExisteUF(uf)) {
        cmbMunicipio->setEnabled(false);
        Mensagem(QStringLiteral("999992"), vbOKOnly + vbCritical, Titulo);
        TDBMUF_Logradouro->setText(Declaracao_Atual.Co_UF_Logradouro.trimmed());
        TDBMUF_Logradouro->setCursorPosition(0);
        return false;
    }
    Declaracao_Atual.Co_UF_Logradouro = uf;
    // The list is reloaded before Grava, so if reading it throws, the save below is not reached.
    Recarrega_Municipios(uf);
    if (uf.isEmpty())
        Esvazia_Municipio();
    cmbMunicipio->setEnabled(!uf.isEmpty());
    Grava();
    return true;
}

// The same check for the postal box, with no municipality to keep in step. The UF to go back to is
// kept in ufCaixaValida_, which is set on loading, on entering the field and on each accepted
// exit.
bool frmDadPJ::Sai_UF_Caixa_Postal() {
    const QString uf = TDBMUF_Caixa_Postal->text().trimmed();
    if (!uf.isEmpty() && !ExisteUF(uf)) {
        Mensagem(QStringLiteral("999992"), vbOKOnly + vbCritical, Titulo);
        TDBMUF_Caixa_Postal->setText(ufCaixaValida_);
        TDBMUF_Caixa_Postal->setCursorPosition(0);
        return false;
    }
    ufCaixaValida_ = uf;
    Grava();
    return true;
}

// ---- leaving fields, keys, closing

bool frmDadPJ::Sai_Campo(QWidget* campo) {
    Mensagem_Habilitada = true;
    if (campo == tdbmNatJur || campo == TDBMAtEcon) {
        const bool natureza = campo == tdbmNatJur;
        auto* mascara = static_cast<CampoMascara*>(campo);
        // Grava would replace an unknown code without a word; the check here comes first so that
        // the user is told and kept in the field. An empty code is accepted.
        if (!mascara->Value().isEmpty() && !(natureza ? Localiza_NaturezaJuridica() : Localiza_AtividadeEconomica())) {
            Mensagem(natureza ? QStringLiteral("020050") : QStringLiteral("020070"), vbOKOnly + vbCritical, Titulo);
            Restaura_Codigo(mascara);
            return false;
        }
    } else if (campo == TDBMUF_Logradouro) {
        // Both UF checks call Grava themselves when they accept, so they return without reaching
        // the one below.
        return Sai_UF_Logradouro();
    } else if (campo == TDBMUF_Caixa_Postal) {
        return Sai_UF_Caixa_Postal();
    }
    Grava();
    if (campo == TDBTNome)
        Grava_Nome();
    return true;
}

bool frmDadPJ::eventFilter(QObject* objeto, QEvent* evento) {
    return Executa_Operacao(false, [&]() -> bool {
        // Once closing has begun, the loss of focus it causes must not start checks, messages or
        // saves again; closeEvent does its own.
        if (fechando_)
            return QWidget::eventFilter(objeto, evento);
        // The tip of a code's label is the whole name held for the code.
        if (evento->type() == QEvent::ToolTip && (objeto == lblNatJur || objeto == lblAtEcon)) {
            const bool natureza = objeto == lblNatJur;
            const bool temCodigo = natureza ? !Declaracao_Atual.Co_Natureza_Juridica.trimmed().isEmpty()
                                            : !Declaracao_Atual.Co_Atividade_Economica.trimmed().isEmpty();
            const QString nome = natureza ? Declaracao_Atual.No_Natureza_Juridica.trimmed()
                                          : Declaracao_Atual.No_Atividade.trimmed();
            // The tip is set before the event reaches the label, and returning false lets the
            // label go on to show it. Without a code the tip is emptied, so no old name appears.
            static_cast<QLabel*>(objeto)->setToolTip(temCodigo ? nome : QString());
            return false;
        }
        if (auto* arvore = qobject_cast<QTreeWidget*>(objeto)) {
            if (evento->type() == QEvent::FocusOut) {
                Oculta_Arvore(arvore);
            } else if (evento->type() == QEvent::KeyPress) {
                const int tecla = static_cast<QKeyEvent*>(evento)->key();
                if (tecla == Qt::Key_Escape) {
                    Oculta_Arvore(arvore);
                    (arvore == trvNatJur ? static_cast<QWidget*>(tdbmNatJur) : TDBMAtEcon)->setFocus();
                    // Returning true consumes the key, so Escape closes the tree and does nothing
                    // more.
                    return true;
                }
                if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
                    QTreeWidgetItem* atual = arvore->currentItem();
                    // Only a node without children can be accepted; on a branch Enter is passed on
                    // to the tree.
                    if (atual && atual->childCount() == 0) {
                        Clica_No(arvore, atual);
                        Escolhe_No(arvore);
                        return true;
                    }
                }
            }
            return false;
        }
        auto* campo = qobject_cast<QWidget*>(objeto);
        if (!campo)
            return false;
        if (evento->type() == QEvent::KeyPress) {
            auto* tecla = static_cast<QKeyEvent*>(evento);
            const int codigo = CodigoTecla(*tecla);
            const int shift = EstadoShiftDe(*tecla);
            if (codigo == 'V' && shift == CtrlMask) {
                // The filter sees the key before the field does, so this stores the values as they
                // were before the paste. The pasted text is stored when the field is left.
                Grava();
                Grava_Nome();
            } else if (codigo == 115 && shift == AltMask) {
                Mensagem_Habilitada = true;
                // Both UFs are checked before the window starts to close. The results are not
                // used: a refused UF has already been put back, and the key goes on either way.
                Sai_UF_Logradouro();
                Sai_UF_Caixa_Postal();
            } else if (qobject_cast<QComboBox*>(campo)) {
                // In the lists F4 opens nothing and Enter moves on; a blank is part of
                // the name typed.
                if (tecla->key() == Qt::Key_F4)
                    return true;
                if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
                    focusNextChild();
                    return true;
                }
            }
        }
        if (evento->type() == QEvent::FocusIn && campo == TDBMUF_Caixa_Postal) {
            // The UF found on entering the field becomes the one to go back to, unless it is
            // already unknown.
            const QString uf = TDBMUF_Caixa_Postal->text().trimmed();
            if (uf.isEmpty() || ExisteUF(uf))
                ufCaixaValida_ = uf;
        }
        if (evento->type() == QEvent::FocusOut && !saindo_ && !Exibindo_Mensagem) {
            // A message box opened by Sai_Campo takes the focus and can bring another FocusOut
            // while the first is still being handled; the flag keeps that one from starting a
            // second check.
            saindo_ = true;
            // A check that fails keeps the field, as a refusal does.
            if (!Executa_Operacao(false, [&] { return Sai_Campo(campo); }) && !Executando_Tarefa)
                QTimer::singleShot(0, campo, [campo] { campo->setFocus(); });
            saindo_ = false;
        }
        return QWidget::eventFilter(objeto, evento);
    });
}

// Closes without asking anything: a UF that is not known is replaced by the last accepted one
// instead of raising a message. fechando_ is set first so that eventFilter ignores the focus
// changes that follow.
void frmDadPJ::closeEvent(QCloseEvent* evento) {
    fechando_ = true;
    Executa_Operacao([&] {
        const QString ufCaixa = TDBMUF_Caixa_Postal->text().trimmed();
        if (!ufCaixa.isEmpty() && !ExisteUF(ufCaixa))
            TDBMUF_Caixa_Postal->setText(ufCaixaValida_);
        const QString ufEndereco = TDBMUF_Logradouro->text().trimmed();
        if (!ufEndereco.isEmpty() && !ExisteUF(ufEndereco))
            TDBMUF_Logradouro->setText(Declaracao_Atual.Co_UF_Logradouro.trimmed());
        // The save comes after both UFs are repaired, since Grava does not check them, and before
        // the row is read again, so that Declaracao_Atual receives the stored values.
        Grava();
        // The sheet read again after its save: a failure there says what the save stored.
        try {
            Etapa(QStringLiteral("ler novamente a ficha 02"), [this] {
                dados_->Refresh();
                if (!dados_->Recordset().Eof())
                    Carrega_Declaracao_Atual(dados_->Recordset());
            });
        } catch (const db::Erro& e) {
            // A failure to read the row again is reported but does not stop the closing; the lines
            // after it still run.
            Mensagem_Falha(Diz_O_Feito(Texto_Erro_Banco(e)), Titulo);
        }
        Grava_Nome();
        QWidget::closeEvent(evento);
    });
}
