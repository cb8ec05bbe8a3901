/*
 * Builds a form with two groups of personal and contact fields, the second with a CRC number and
 * its UF as well, and keeps it in step with one database row. The constructor creates the fields,
 * and Carrega fills them and hands gravacao_ the starting values that later stores are compared
 * with. When a field loses the focus, eventFilter calls Sai_Campo, which checks it and passes on
 * to Grava; closeEvent makes a last store without the CPF check. Coluna ties each field to its
 * column, and loading and storing both go through it. The global Mensagem_Habilitada is off after
 * loading and turned on by the first field left.
 */
#include "declaration/frmDadRepre.h"
#include "declaration/janelas_gerais.h"

#include "data/banco_dados.h"
#include "data/criticas.h"
#include "shell/formularios.h"
#include "shell/controles.h"
#include "shell/mensagens.h"
#include "shell/mensagens_banco.h"
#include "shell/principal.h"
#include "shell/registros.h"
#include "shell/tela.h"
#include "shell/protecao.h"

#include <QCloseEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The first index is the person, as in the field arrays. The second must follow the order of the
// campos array in Coluna, which pairs the two by position. The CRC number and its UF exist for one
// person only, so Coluna handles them apart.
const char* const Colunas[2][8] = {
    {"No_Representante", "Nu_CPF_Representante", "Nu_DDD_Telefone_Representante", "Nu_Telefone_Representante",
     "Nu_Ramal_Representante", "Nu_DDD_Fax_Representante", "Nu_Fax_Representante", "No_Email_Representante"},
    {"No_Responsavel", "Nu_CPF_Responsavel", "Nu_DDD_Telefone_Responsavel", "Nu_Telefone_Responsavel",
     "Nu_Ramal_Responsavel", "Nu_DDD_Fax_Responsavel", "Nu_Fax_Responsavel", "No_Email_Responsavel"}};

const QString Titulo = QStringLiteral("Ficha 03 - Dados do Representante e do Responsável");

} // namespace

frmDadRepre::frmDadRepre(QWidget* pai) : QWidget(pai) {
    setObjectName(QStringLiteral("frmDadRepre"));
    setWindowTitle(Titulo);
    auto* layout = new QVBoxLayout(Area_Rolavel(this));
    auto* titulo = new QLabel(Titulo, this);
    titulo->setObjectName(QStringLiteral("lblTitulo"));
    layout->addWidget(titulo);

    const char* quadros[2] = {"Dados do Representante da Pessoa Jurídica", "Dados do Responsável pelo Preenchimento"};
    for (int i = 0; i < 2; ++i) {
        auto* quadro = new QGroupBox(QString::fromUtf8(quadros[i]), this);
        auto* f = new QFormLayout(quadro);
        TDBTNome[i] = new CampoTexto(QStringLiteral("2"), 150, quadro);
        tdbmCPF[i] = new CampoMascara(quadro);
        tdbmCPF[i]->SetFormat(QStringLiteral("999\\.999\\.999\\-99"));
        // CriticaCPFRepresentante reads this tag to know which of the two CPFs it was given; the
        // text must match the one compared there.
        tdbmCPF[i]->setProperty("Tag", i == 0 ? "CPF_REPRESENTANTE" : "CPF_RESPONSAVEL");
        TDBTDDDTel[i] = new CampoTexto(QStringLiteral("1"), 4, quadro);
        TDBTTel[i] = new CampoTexto(QStringLiteral("1"), 8, quadro);
        // In this window the field holds the telephone extension: its label is Ramal and its
        // column Nu_Ramal.
        TDBTCxPostal[i] = new CampoTexto(QStringLiteral("1"), 5, quadro);
        TDBTDDDFax[i] = new CampoTexto(QStringLiteral("1"), 4, quadro);
        TDBTFax[i] = new CampoTexto(QStringLiteral("1"), 8, quadro);
        TDBTEMail[i] = new CampoTexto(QStringLiteral("4"), 115, quadro);
        f->addRow(QStringLiteral("Nome"), TDBTNome[i]);
        f->addRow(QStringLiteral("CPF"), tdbmCPF[i]);
        if (i == 1) {
            TDBTCRC = new CampoTexto(QStringLiteral("2"), 15, quadro);
            TDBMUF_CRC_Responsavel = new CampoTexto(QStringLiteral("3"), 2, quadro);
            f->addRow(QStringLiteral("CRC"), TDBTCRC);
            f->addRow(QStringLiteral("UF"), TDBMUF_CRC_Responsavel);
        }
        f->addRow(QStringLiteral("DDD"), TDBTDDDTel[i]);
        f->addRow(QStringLiteral("Telefone"), TDBTTel[i]);
        f->addRow(QStringLiteral("Ramal"), TDBTCxPostal[i]);
        f->addRow(QStringLiteral("DDD"), TDBTDDDFax[i]);
        f->addRow(QStringLiteral("Fax"), TDBTFax[i]);
        f->addRow(QString::fromUtf8("Correio Eletrônico"), TDBTEMail[i]);
        layout->addWidget(quadro);
    }
    // The UF is shown in upper case as it is typed.
    connect(TDBMUF_CRC_Responsavel, &QLineEdit::textEdited, this, Protegido([this](const QString& t) {
        // setText moves the cursor to the end, so the position is put back to let the user go on
        // typing in the middle. It does not raise textEdited, so the handler does not call itself.
        if (t != t.toUpper()) {
            const int pos = TDBMUF_CRC_Responsavel->cursorPosition();
            TDBMUF_CRC_Responsavel->setText(t.toUpper());
            TDBMUF_CRC_Responsavel->setCursorPosition(pos);
        }
    }));
    // Runs after both groups exist, because a field created later would not be watched and leaving
    // it would store nothing.
    for (QLineEdit* c : findChildren<QLineEdit*>())
        c->installEventFilter(this);
    Mensagem_Habilitada = false;
    Carrega();
}

// An empty result means that the field is not bound to the row; Carrega and Valores skip such
// fields.
QString frmDadRepre::Coluna(QLineEdit* campo) const {
    if (campo == TDBTCRC)
        return QStringLiteral("Nu_CRC_Responsavel");
    if (campo == TDBMUF_CRC_Responsavel)
        return QStringLiteral("Co_UF_CRC_Responsavel");
    for (int i = 0; i < 2; ++i) {
        const QLineEdit* campos[8] = {TDBTNome[i], tdbmCPF[i], TDBTDDDTel[i], TDBTTel[i],
                                      TDBTCxPostal[i], TDBTDDDFax[i], TDBTFax[i], TDBTEMail[i]};
        for (int j = 0; j < 8; ++j)
            if (campos[j] == campo)
                return QLatin1String(Colunas[i][j]);
    }
    return QString();
}

// Reads one column of the current declaration's row afresh on each call, with null turned into
// empty text. The name is joined into the SQL because a placeholder can stand for a value but not
// for a column.
QString frmDadRepre::Armazenado(const QString& coluna) const {
    // The column name comes from the fixed list above, never from input.
    const QVariant v = Banco_Dados.Valor(QStringLiteral("Select ") + coluna +
                                             QStringLiteral(" From REPRESENTANTE_RESPONSAVEL Where In_Declaracao = ?"),
                                         {Declaracao_Atual.In_Declaracao});
    return v.isNull() ? QString() : v.toString();
}

void frmDadRepre::Carrega() {
    for (QLineEdit* c : findChildren<QLineEdit*>()) {
        const QString col = Coluna(c);
        if (col.isEmpty())
            continue;
        // A masked field is loaded through SetValue, the counterpart of the Value that Valores
        // reads back.
        if (auto* m = qobject_cast<CampoMascara*>(c))
            m->SetValue(Armazenado(col));
        else
            c->setText(Armazenado(col));
    }
    // The UF to return to when an unknown one is typed starts as the stored one.
    ufValida_ = TDBMUF_CRC_Responsavel->text();
    // What the fields show is what the row holds.
    QStringList colunas;
    // The starting values are read back from the fields and not from the row, so a difference made
    // by loading is not taken for an edit. A null column, for instance, shows as empty text and is
    // compared as empty text.
    const QVariantList valores = Valores(&colunas);
    gravacao_.Lida(colunas, valores);
}

// Columns and values are gathered in the same pass, so they pair by position. The declaration's
// number comes last and has no column: 18 bound fields give 18 columns and 19 values.
QVariantList frmDadRepre::Valores(QStringList* colunas) const {
    QVariantList valores;
    for (QLineEdit* c : findChildren<QLineEdit*>()) {
        const QString col = Coluna(c);
        if (col.isEmpty())
            continue;
        if (colunas)
            *colunas << col;
        auto* m = qobject_cast<CampoMascara*>(c);
        valores << (m ? m->Value().trimmed() : c->text());
    }
    valores << Declaracao_Atual.In_Declaracao;
    return valores;
}

void frmDadRepre::Grava() {
    // With no declaration open there is no row to write. While a message box is up, a field may
    // still hold the value being refused.
    if (Exibindo_Mensagem || Declaracao_Atual.In_Declaracao == 0)
        return;
    QStringList colunas;
    const QVariantList valores = Valores(&colunas);
    // Only what changed since the row was read or last stored is written, while the row
    // holds what that read or store found.
    try {
        if (gravacao_.Grava(colunas, valores))
            Registra_Feito(QStringLiteral("A ficha 03 foi gravada"));
    } catch (const db::Erro& e) {
        // Told in edit mode too, also at closing, when no field was left.
        Mensagem_Falha(Texto_Erro_Banco(e), Titulo);
    }
}

// An empty CPF is accepted. One with wrong digits is replaced by the stored one and keeps the
// focus. A valid representative CPF that differs from the stored one is announced, and in edit
// mode keeps the focus that one time.
bool frmDadRepre::CriticaCPFRepresentante(CampoMascara* cpf) {
    const bool representante = cpf->property("Tag").toString() == QLatin1String("CPF_REPRESENTANTE");
    const QString coluna = representante ? QStringLiteral("Nu_CPF_Representante") : QStringLiteral("Nu_CPF_Responsavel");
    const QString valor = cpf->Value().trimmed();
    bool fica = false;
    if (valor.isEmpty()) {
        fica = false;
    } else if (!ValidaCPF(valor)) {
        Mensagem(QStringLiteral("030040"), vbOKOnly + vbCritical, Titulo);
        // The stored value goes back before the Grava below, which would otherwise write the
        // refused digits.
        cpf->SetValue(Armazenado(coluna));
        if (cpf->isEnabled())
            cpf->setFocus();
        fica = true;
    } else if (representante && valor != Armazenado(coluna).trimmed()) {
        Mensagem(QStringLiteral("030055"), vbOKOnly + vbInformation, Titulo);
        if (cpf->isEnabled())
            cpf->setFocus();
        // The new CPF is stored just below although the focus stays. On the next exit it equals
        // the stored value, so no message appears and the field can be left.
        fica = Modo_Edicao == QLatin1String("Edicao") && Mensagem_Habilitada;
    }
    if (Modo_Edicao == QLatin1String("Edicao") && Mensagem_Habilitada)
        Grava();
    return fica;
}

// Turns the messages on before any check, since the CPF rule keeps the focus for a new number, and
// stores by itself, only when they are enabled.
bool frmDadRepre::Sai_Campo(QLineEdit* campo) {
    Mensagem_Habilitada = true;
    if (auto* cpf = qobject_cast<CampoMascara*>(campo)) {
        if (CriticaCPFRepresentante(cpf))
            return false;
    } else if (campo == TDBMUF_CRC_Responsavel) {
        // An empty UF passes. With SP as the last accepted value, typing XX shows the message,
        // puts SP back and keeps the focus.
        const QString uf = campo->text().trimmed();
        if (!uf.isEmpty() && !ExisteUF(uf)) {
            Mensagem(QStringLiteral("999992"), vbOKOnly + vbCritical, Titulo);
            campo->setText(ufValida_);
            campo->setCursorPosition(0);
            return false;
        }
        ufValida_ = campo->text();
    }
    // After a CPF in edit mode this is a second call; with nothing changed since the first, there
    // is nothing to write.
    Grava();
    return true;
}

bool frmDadRepre::eventFilter(QObject* objeto, QEvent* evento) {
    return Executa_Operacao(false, [&]() -> bool {
        auto* campo = qobject_cast<QLineEdit*>(objeto);
        if (fechando_)
            return QWidget::eventFilter(objeto, evento);
        // On entry the present UF becomes the one to return to, provided that it is empty or
        // known.
        if (campo && evento->type() == QEvent::FocusIn && campo == TDBMUF_CRC_Responsavel) {
            const QString uf = campo->text().trimmed();
            if (uf.isEmpty() || ExisteUF(uf))
                ufValida_ = campo->text();
        }
        if (campo && evento->type() == QEvent::FocusOut && !saindo_ && !Exibindo_Mensagem) {
            // A message box or a setFocus inside Sai_Campo can raise another focus event before
            // the check ends; the flag stops that event from starting a second check. The focus is
            // given back through a zero timer because the change of focus is still under way here,
            // and the timer lapses if the field is destroyed first.
            saindo_ = true;
            // A check that fails keeps the field, as a refusal does.
            if (!Executa_Operacao(false, [&] { return Sai_Campo(campo); }) && !Executando_Tarefa)
                QTimer::singleShot(0, campo, [campo] { campo->setFocus(); });
            saindo_ = false;
        }
        // The event goes on to the field in either case; a refusal brings the focus back later and
        // does not swallow the event.
        return QWidget::eventFilter(objeto, evento);
    });
}

void frmDadRepre::closeEvent(QCloseEvent* evento) {
    // Set before anything else, so that fields losing the focus during the closing do not run
    // their checks and open message boxes.
    fechando_ = true;
    Executa_Operacao([&] {
        // An unknown UF is replaced without a message, and this must precede Grava so that it does
        // not reach the row.
        const QString uf = TDBMUF_CRC_Responsavel->text().trimmed();
        if (!uf.isEmpty() && !ExisteUF(uf))
            TDBMUF_CRC_Responsavel->setText(ufValida_);
        Grava();
        Mensagem_Habilitada = false;
        QWidget::closeEvent(evento);
    });
}
