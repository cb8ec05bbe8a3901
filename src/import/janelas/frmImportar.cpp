/*
 * Lets the user choose a delivery file, runs the import on it and then opens the list of issues if
 * there are some. A change of folder refills the file list, the text in Text1_ enables cmdOk_, and
 * clicks and keys lead to ok(), which runs importa(). During the run, callbacks move the bar and
 * refresh the labels from the shared Declaracao_Atual. That variable is cleared when a run starts,
 * when it ends and when the window is cancelled, so this window leaves no declaration open behind
 * it.
 */
#include "import/janelas/frmImportar.h"

#include "data/banco_dados.h"
#include "data/marcadores.h"
#include "declaration/criacao.h"
#include "delivery/janelas/seletor_pasta.h"
#include "import/janelas/frmErroImportacao.h"
#include "import/janelas/identificacao.h"
#include "import/relatorio.h"
#include "shell/controles.h"
#include "shell/formularios.h"
#include "shell/frmAjuda.h"
#include "shell/janela_ocupada.h"
#include "shell/mensagens.h"
#include "shell/mensagens_banco.h"
#include "shell/preferencias.h"
#include "shell/principal.h"
#include "shell/registros.h"
#include "shell/tela.h"
#include "shell/twips.h"
#include "shell/protecao.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <exception>

// importa() calls the import through this variable, so assigning another function replaces it for
// the window. Left empty, the call would throw std::bad_function_call, which importa() reports
// like other standard exceptions.
std::function<importacao::ResultadoImportacao(const QString&, const importacao::Progresso&)> Importa_Arquivo =
    importacao::LerDisquete;

namespace {

// The help topic of the window: the import instructions.
constexpr int ContextoAjudaImportar = 6501;

QLabel* Rotulo(const char* nome, const QString& texto, QWidget* pai = nullptr) {
    auto* l = new QLabel(texto, pai);
    l->setObjectName(QLatin1String(nome));
    // By default QLabel guesses the format and would render text that looks like markup; plain
    // text shows it literally.
    l->setTextFormat(Qt::PlainText);
    return l;
}

QPushButton* Botao(const char* nome, const QString& texto) {
    auto* b = new QPushButton(texto);
    b->setObjectName(QLatin1String(nome));
    // Enter is handled by eventFilter() and keyPressEvent(); an auto-default button would answer
    // it as well.
    b->setAutoDefault(false);
    b->setMinimumSize(Twips_Em_Pixels(1365), Twips_Em_Pixels(585));
    return b;
}

// Qt reports the main key as Key_Return and the one on the numeric keypad as Key_Enter.
bool Enter(int tecla) { return tecla == Qt::Key_Return || tecla == Qt::Key_Enter; }

// The widest name of a delivery file the program writes: a rectifying declaration of
// the special situation whose name in a file name is the longest.
const QString NomeEntregaMaisLargo = QStringLiteral("00000000000000-VORN-2009-0000-RETIF-DESENQUADRAMENTO.dec");

} // namespace

// Builds the display texts from the shared current declaration without changing it. The situation
// chooses the year: "0" gives AnoCalendarioAtual, "1" gives AnoExercicioAtual, and other values
// leave it blank. For example, situation "1" with In_Retificadora "0" yields AnoExercicioAtual and
// "Original".
Identificacao Identificacao_Atual() {
    const RegDeclaracao& d = Declaracao_Atual;
    const QString situacao = d.In_Situacao_Declaracao.trimmed();
    Identificacao id;
    id.nome = d.No_Nome_Empresarial.texto().trimmed();
    id.cnpj = Formata_CNPJ(d.Nu_CNPJ);
    id.ano = situacao == QLatin1String("0")   ? AnoCalendarioAtual
             : situacao == QLatin1String("1") ? AnoExercicioAtual
                                              : QString();
    id.tipo = d.In_Retificadora == "0"   ? QStringLiteral("Original")
              : d.In_Retificadora == "1" ? QStringLiteral("Retificadora")
                                         : QString();
    return id;
}

// Upper-casing makes the test ignore case, so "x.dec" and "X.DEC" both pass, while "notas.txt"
// does not. The .TXT form must match the whole name, not just its ending. This only filters the
// list: a name typed into Text1_ is not checked against it.
bool Arquivo_Proposto(const QString& nome) {
    const QString n = nome.toUpper();
    // Beside the names of the import's own layout, the delivery files the program writes.
    return n.endsWith(QLatin1String("MEK")) || n.endsWith(QLatin1String(".DEC")) ||
           n.trimmed() == QStringLiteral("VORN") + AnoExercicioAtual + QStringLiteral(".TXT");
}

frmImportar::frmImportar(QWidget* pai) : QDialog(pai, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("frmImportar"));
    setWindowTitle(QStringLiteral("Importar Declaração"));
    setModal(true);
    setStyleSheet(QStringLiteral("frmImportar { background-color: #C0C0C0; }"
                                 "QLabel, QGroupBox { color: #000080; }"
                                 "QPushButton { font-family: Arial; font-size: 9pt; font-weight: bold; }"
                                 "#Label3, #Label4, #Label5, #Label6 { font-family: 'MS Sans Serif'; "
                                 "font-size: 8.25pt; font-weight: bold; }"
                                 "#lblNome { font-family: Arial; font-size: 8.25pt; }"));
    setAttribute(Qt::WA_StyledBackground);

    auto* raiz = new QHBoxLayout(this);
    auto* esquerda = new QVBoxLayout;
    Label1_ = Rotulo("Label1", QStringLiteral("Selecionar a origem dos dados:"));
    esquerda->addWidget(Label1_);

    // The source panel.
    Frame1_ = new QGroupBox(QStringLiteral(" Origem "));
    Frame1_->setObjectName(QStringLiteral("Frame1"));
    auto* origem = new QHBoxLayout(Frame1_);
    seletor_ = new SeletorPasta(QStringLiteral("&Unidade Origem:"), QStringLiteral("&Pasta Origem:"));
    origem->addWidget(seletor_, 1);
    auto* arquivo = new QVBoxLayout;
    auto* label2 = Rotulo("Label2", QStringLiteral("Nome do Arquivo:"));
    Text1_ = new QLineEdit;
    Text1_->setObjectName(QStringLiteral("Text1"));
    lstArquivos_ = new QListWidget;
    lstArquivos_->setObjectName(QStringLiteral("lstArquivos"));
    lstArquivos_->setSortingEnabled(true);
    // itemEntered, which sets the tooltip below, is emitted on plain hovering only while mouse
    // tracking is on.
    lstArquivos_->setMouseTracking(true);
    // Every name of a delivery file shows whole, beside the vertical scroll bar.
    lstArquivos_->setMinimumWidth(lstArquivos_->fontMetrics().horizontalAdvance(NomeEntregaMaisLargo) +
                                  2 * lstArquivos_->frameWidth() + 8 +
                                  lstArquivos_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, lstArquivos_));
    arquivo->addWidget(label2);
    arquivo->addWidget(Text1_);
    arquivo->addWidget(lstArquivos_, 1);
    origem->addLayout(arquivo, 1);
    esquerda->addWidget(Frame1_, 1);

    // The progress panel, in the same place during a run.
    fraDeclaracao_ = new QWidget;
    fraDeclaracao_->setObjectName(QStringLiteral("fraDeclaracao"));
    auto* painel = new QGridLayout(fraDeclaracao_);
    ProgressBar1_ = new QProgressBar;
    ProgressBar1_->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1_->setRange(0, 100);
    painel->addWidget(ProgressBar1_, 0, 0, 1, 3);
    painel->addWidget(Rotulo("Label3", QStringLiteral("Nome Empresarial")), 1, 0, 1, 3);
    // The name as read from the file, on the lines it needs.
    auto* nome = new RotuloQuebrado;
    nome->setObjectName(QStringLiteral("lblNome"));
    nome->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    nome->setMinimumHeight(Twips_Em_Pixels(990));
    painel->addWidget(nome, 2, 0, 1, 3);
    // Each entry pairs a caption with the object name of its value label. Atualiza_Pic() finds the
    // value labels by these names, so a rename has to be made in both places.
    const struct {
        const char* legenda;
        const char* texto;
        const char* valor;
    } campos[] = {{"Label4", "CNPJ", "lblCGC"}, {"Label5", "Ano-calendário", "lblAnoCalendario"}, {"Label6", "Tipo", "lblTipo"}};
    for (int c = 0; c < 3; ++c) {
        // Column 0, the CNPJ, lines up with the name above it at the left; columns 1 and 2 are
        // centred.
        const Qt::Alignment a = c == 0 ? Qt::AlignLeft : Qt::AlignHCenter;
        painel->addWidget(Rotulo(campos[c].legenda, QString::fromUtf8(campos[c].texto)), 3, c, a);
        painel->addWidget(Rotulo(campos[c].valor, QString()), 4, c, a);
    }
    // Row 5 is empty and takes the spare height, which keeps the labels together at the top.
    painel->setRowStretch(5, 1);
    fraDeclaracao_->hide();
    esquerda->addWidget(fraDeclaracao_, 1);
    raiz->addLayout(esquerda, 1);

    auto* botoes = new QVBoxLayout;
    cmdOk_ = Botao("cmdOk", QStringLiteral("&Ok"));
    cmdCancelar_ = Botao("cmdCancelar", QStringLiteral("&Cancelar"));
    cmdAjuda_ = Botao("cmdAjuda", QStringLiteral("&Ajuda"));
    botoes->addSpacing(Twips_Em_Pixels(700));
    for (QPushButton* b : {cmdOk_, cmdCancelar_, cmdAjuda_})
        botoes->addWidget(b);
    botoes->addStretch();
    raiz->addLayout(botoes);
    // Text1_ starts empty, and textChanged is not emitted until its text differs, so the initial
    // state has to be set by hand.
    cmdOk_->setEnabled(false);

    connect(seletor_, &SeletorPasta::pastaMudou, this, Protegido(this, &frmImportar::carregaArquivos));
    connect(Text1_, &QLineEdit::textChanged, this,
            Protegido([this](const QString& t) { cmdOk_->setEnabled(!t.trimmed().isEmpty()); }));
    // A click copies the name and moves the focus to Ok without starting the import; a double
    // click, connected below, starts it.
    connect(lstArquivos_, &QListWidget::itemClicked, this, Protegido([this] {
        copiaSelecionado();
        if (cmdOk_->isEnabled())
            cmdOk_->setFocus();
    }));
    connect(lstArquivos_, &QListWidget::itemDoubleClicked, this, Protegido([this] {
        copiaSelecionado();
        ok();
    }));
    connect(lstArquivos_, &QListWidget::itemEntered, this,
            Protegido([this](QListWidgetItem* item) { lstArquivos_->setToolTip(item ? item->text() : QString()); }));
    connect(cmdOk_, &QPushButton::clicked, this, Protegido(this, &frmImportar::ok));
    connect(cmdCancelar_, &QPushButton::clicked, this, Protegido(this, &frmImportar::reject));
    Liga_Ajuda(this, cmdAjuda_, ContextoAjudaImportar);
    // The filter lets the dialog see keys before the focused child does. It reaches only widgets
    // that exist at this point, so a child created later needs its own installation.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);

    // The folder last imported from, else the user's home; the process's working
    // folder stays as it is.
    seletor_->DefinePasta(Pasta_Inicial(PreferenciaPastaImportacao));
    // Called directly so that the list and PastaArquivos_ are filled whether or not DefinePasta()
    // emitted pastaMudou. The widgets it touches must exist by now.
    carregaArquivos(seletor_->Pasta());

    Dimensiona_Externo(this, 9225, 4350);
    Ao_Mudar_Moldura(this, [this] { Dimensiona_Externo(this, 9225, 4350); });
    Centraliza_Form(this);
}

// Keeps PastaArquivos_ ending in exactly the slash it needs: "C:/dados" becomes "C:/dados/" and
// "C:/" stays as it is. A folder that does not exist yields no names, so the list ends up empty.
void frmImportar::carregaArquivos(const QString& pasta) {
    PastaArquivos_ = pasta.endsWith(QLatin1Char('/')) ? pasta : pasta + QLatin1Char('/');
    lstArquivos_->clear();
    const QStringList nomes = QDir(PastaArquivos_).entryList(QDir::Files | QDir::Readable, QDir::Name);
    for (const QString& n : nomes)
        if (Arquivo_Proposto(n))
            lstArquivos_->addItem(n);
    // Nothing is selected after a refill: the name box empties.
    Text1_->clear();
}

// The current item of a list can be unselected, for instance when it has only received the focus,
// so both states are checked. Without a selected item, a name typed by hand is kept.
void frmImportar::copiaSelecionado() {
    QListWidgetItem* item = lstArquivos_->currentItem();
    if (item && item->isSelected() && Text1_->text() != item->text())
        Text1_->setText(item->text());
}

// Returning true consumes the event, and false lets it go on to the child. With Ok enabled, Enter
// starts the import whichever child has the focus. With Ok disabled, Enter in the list copies the
// selected name and at most moves the focus to Ok, and Enter in Text1_ is swallowed.
bool frmImportar::eventFilter(QObject* objeto, QEvent* evento) {
    return Executa_Operacao(false, [&]() -> bool {
        // Reaching the list by keyboard copies its selected name too, as a click would.
        if (evento->type() == QEvent::FocusIn && objeto == lstArquivos_)
            copiaSelecionado();
        if (evento->type() != QEvent::KeyPress)
            return QDialog::eventFilter(objeto, evento);
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (Enter(tecla)) {
            // The window sees the key first: Enter presses Ok while Ok is enabled.
            if (cmdOk_->isEnabled()) {
                ok();
                return true;
            }
            if (objeto == lstArquivos_) {
                copiaSelecionado();
                if (lstArquivos_->currentItem() && lstArquivos_->currentItem()->isSelected() && cmdOk_->isEnabled())
                    cmdOk_->setFocus();
                return true;
            }
            return objeto == Text1_;
        }
        // Taken before a focused child can use Esc, and sent through the override of reject() so
        // that the current declaration is cleared.
        if (tecla == Qt::Key_Escape) {
            reject();
            return true;
        }
        return QDialog::eventFilter(objeto, evento);
    });
}

// Receives the keys that no child consumed. Enter is not passed to QDialog, so it acts only
// through ok(); other keys keep the standard behaviour.
void frmImportar::keyPressEvent(QKeyEvent* evento) {
    Executa_Operacao([&] {
        if (Enter(evento->key())) {
            if (cmdOk_->isEnabled())
                ok();
            return;
        }
        QDialog::keyPressEvent(evento);
    });
}

// Cancelar and Esc both come here. The shared declaration is cleared before exec() returns to the
// caller.
void frmImportar::reject() {
    Executa_Operacao([&] {
        Limpa_Declaracao_Atual();
        QDialog::reject();
    });
}

// Copies the current identification into the progress panel. It serves as the import's callback
// and is also called once by importa() to blank the labels. A label that is not found is skipped.
void frmImportar::Atualiza_Pic() {
    RotinaAtual = QStringLiteral("(Atualiza_Pic)");
    const Identificacao id = Identificacao_Atual();
    const struct {
        const char* nome;
        QString texto;
    } rotulos[] = {{"lblNome", id.nome}, {"lblCGC", id.cnpj}, {"lblAnoCalendario", id.ano}, {"lblTipo", id.tipo}};
    for (const auto& r : rotulos)
        if (auto* l = findChild<QLabel*>(QLatin1String(r.nome))) {
            l->setText(r.texto);
            // The import runs inside the Ok handler, so a queued update would wait for the event
            // loop; repaint() draws at once.
            l->repaint();
        }
}

void frmImportar::ok() {
    // Double click calls this directly, without passing through the button, so the enabled state
    // is checked here as well.
    if (!cmdOk_->isEnabled())
        return;
    {
        // Esc, Cancelar and the frame's close close the window only outside a run.
        const JanelaOcupada ocupada(this, {cmdOk_, cmdCancelar_, cmdAjuda_});
        // The inner block destroys ocupada before cmdOk_ is disabled below, so that whatever its
        // destructor does to the buttons comes first.
        importa();
    }
    // Ok stays disabled until the name changes again.
    cmdOk_->setEnabled(false);
}

// The file named imported, the progress panel in place of the source panel, then the
// list of the issues it left.
void frmImportar::importa() {
    // Saved before the run, so the folder is remembered even if the import fails. cleanPath drops
    // the slash added by carregaArquivos(): "/dados/" is stored as "/dados".
    Grava_Preferencia(PreferenciaPastaImportacao, QDir::cleanPath(PastaArquivos_));
    Frame1_->hide();
    fraDeclaracao_->show();
    Label1_->setText(QStringLiteral("Importando declaração"));
    ProgressBar1_->setValue(0);
    // No declaration is open while a run goes on; the panel starts blank.
    Limpa_Declaracao_Atual();
    Atualiza_Pic();
    TelaAtual().Ampulheta(true);
    // Declared outside the try because the code after it needs it. If the import throws, r keeps
    // its defaults, and declaracaoProblemas 0 makes the check below look for issues of a run that
    // stored no declaration.
    importacao::ResultadoImportacao r;
    try {
        // The issues an earlier run left: of a run that stored no declaration, or of a
        // list whose deletion failed as it closed.
        Exclui_Listas_Importacao_Deixadas();
        importacao::Progresso progresso;
        progresso.barra = [this](int v) {
            ProgressBar1_->setValue(v);
            ProgressBar1_->repaint();
        };
        progresso.Atualiza_Pic = [this] { Atualiza_Pic(); };
        // filePath joins folder and name, "/dados/" and "x.dec" giving "/dados/x.dec"; an absolute
        // path typed into Text1_ is used as it stands.
        const QString caminho = QDir(PastaArquivos_).filePath(Text1_->text());
        // What remains of the command until the file's declaration is imported.
        A_Fazer(QFileInfo(caminho).fileName(), {QStringLiteral("a declaração do arquivo %1 não foi importada"),
                                                QStringLiteral("as declarações dos arquivos %1 não foram importadas")});
        r = Importa_Arquivo(caminho, progresso);
    } catch (const db::Erro& e) {
        Avisa_Falha(Diz_O_Feito(Texto_Erro_Banco(e)), Titulo_Aplicativo);
    } catch (const std::exception& e) {
        Avisa_Falha(Diz_O_Feito(QString::fromLocal8Bit(e.what())), Titulo_Aplicativo);
    }
    // Both handlers above fall through to here, so the cursor and the source panel come back after
    // a failure as well as after a success.
    TelaAtual().Ampulheta(false);
    fraDeclaracao_->hide();
    Frame1_->show();
    Label1_->setText(QStringLiteral("Selecionar a origem dos dados:"));
    // A separate try, so that an error while showing the list is reported by itself, after the
    // import has already ended.
    try {
        Etapa(QStringLiteral("mostrar a relação de pendências da importação"), [&] {
            if (importacao::Tem_Pendencias_Importacao(r.declaracaoProblemas)) {
                // The list names the declaration stored; a run that stored none names none.
                if (r.declaracaoProblemas != 0)
                    Abre_Declaracao_Id(qint32(r.declaracaoProblemas));
                // The constructor reads the current declaration for its panels, which is why it is
                // opened first. When exec() returns, the window has already tried to delete the
                // issues it listed.
                frmErroImportacao erros(r.declaracaoProblemas, this);
                erros.exec();
            }
        });
    } catch (const db::Erro& e) {
        Avisa_Falha(Diz_O_Feito(Texto_Erro_Banco(e)), Titulo_Aplicativo);
    }
    // Showing the list may have opened the stored declaration; clearing it leaves none current
    // when the user is back at the source panel.
    Limpa_Declaracao_Atual();
}
