/*
 * Runs a backup or a restore over a list of items and shows the progress of each. The constructor
 * chosen stores the list and sets the global OperacaoCopia, 2 for a backup and 1 for a restore,
 * before monta() builds the widgets, because the frame title, executa() and reject() all branch on
 * it. A timer then starts executa(), which goes through the list in copia() or restaura() and
 * closes the window. Globals link the window to the copying code: Progresso_Copia moves the bar,
 * the two cancel flags give up one item and InterrompeOperacaoCopia ends the whole run.
 */
#include "delivery/janelas/frmUtil_Conf_Backup_Restaura.h"

#include "data/banco_dados.h"
#include "delivery/copia_gravacao.h"
#include "shell/controles.h"
#include "shell/formularios.h"
#include "shell/mensagens.h"
#include "shell/tela.h"
#include "shell/utilitarios.h"
#include "shell/protecao.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

frmUtil_Conf_Backup_Restaura::frmUtil_Conf_Backup_Restaura(const QString& pasta, const QList<qint64>& declaracoes,
                                                           QWidget* parent)
    : QDialog(parent), pasta_(pasta), declaracoes_(declaracoes) {
    OperacaoCopia = 2;
    monta();
}

frmUtil_Conf_Backup_Restaura::frmUtil_Conf_Backup_Restaura(const QList<ItemCopia>& copias, QWidget* parent)
    : QDialog(parent), copias_(copias) {
    OperacaoCopia = 1;
    monta();
}

frmUtil_Conf_Backup_Restaura::~frmUtil_Conf_Backup_Restaura() {
    // The callback set in monta() captures this window, so it must not outlive it.
    Progresso_Copia = nullptr;
}

void frmUtil_Conf_Backup_Restaura::monta() {
    setObjectName(QStringLiteral("frmUtil_Conf_Backup_Restaura"));
    // Under a window manager the title bar shows the program's title.
    setWindowTitle(Titulo_Aplicativo);
    auto* raiz = new QVBoxLayout(this);
    frame1_ = new QGroupBox((OperacaoCopia == 2 ? QStringLiteral("Gravando ") : QStringLiteral("Recuperando ")) +
                            QStringLiteral("cópia de segurança da declaração"));
    frame1_->setObjectName(QStringLiteral("Frame1"));
    auto* grade = new QGridLayout(frame1_);
    // The second string becomes the label's object name, by which exibe() finds it. A name changed
    // on one side only raises no error: the value is just not shown.
    const struct {
        const char* titulo;
        const char* nome;
    } campos[] = {{"Nome Empresarial", "lblNome"}, {"CNPJ", "lblCGC"}, {"Ano-calendário", "lblAnoCalendario"},
                  {"Tipo", "lblTipo"}};
    int linha = 0;
    for (const auto& c : campos) {
        grade->addWidget(new QLabel(QString::fromUtf8(c.titulo)), linha, 0);
        // The name as typed, on the lines it needs.
        QLabel* valor = QLatin1String(c.nome) == QLatin1String("lblNome") ? new RotuloQuebrado : new QLabel;
        valor->setObjectName(QLatin1String(c.nome));
        valor->setMinimumWidth(360);
        grade->addWidget(valor, linha++, 1);
    }
    progresso_ = new QProgressBar;
    progresso_->setObjectName(QStringLiteral("ProgressBar1"));
    // QProgressBar ignores a value outside its range, so 99 is the full bar and a reported 100
    // would leave it where it stood.
    progresso_->setRange(0, 99);
    progresso_->setValue(0);
    grade->addWidget(progresso_, linha, 0, 1, 2);
    raiz->addWidget(frame1_);
    auto* botoes = new QHBoxLayout;
    auto* cmdCancelar = new QPushButton(QStringLiteral("&Cancelar"));
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    // Without this, Enter would press Cancel, the only button of the dialog.
    cmdCancelar->setAutoDefault(false);
    botoes->addStretch();
    botoes->addWidget(cmdCancelar);
    botoes->addStretch();
    raiz->addLayout(botoes);
    connect(cmdCancelar, &QPushButton::clicked, this, Protegido(this, &frmUtil_Conf_Backup_Restaura::reject));
    Progresso_Copia = [this](int valor) {
        progresso_->setValue(valor);
        // The run occupies the event loop from inside a timer slot, so the bar is painted at once
        // instead of waiting for the next round of events.
        progresso_->repaint();
    };
    Centraliza_Form(this);
    // The work starts once the window is shown.
    auto* timer1 = new QTimer(this);
    timer1->setObjectName(QStringLiteral("Timer1"));
    timer1->setSingleShot(true);
    timer1->setInterval(200);
    connect(timer1, &QTimer::timeout, this, Protegido(this, &frmUtil_Conf_Backup_Restaura::executa));
    timer1->start();
}

// While the work runs this does not close the window: it raises the cancel flag of the current
// operation and returns, and the loops go on to the next item. Closing by the title bar also
// arrives here, since QDialog turns it into reject().
void frmUtil_Conf_Backup_Restaura::reject() {
    if (terminou_) {
        QDialog::reject();
        return;
    }
    if (OperacaoCopia == 2)
        CancelaGravacaoCopia = true;
    else
        CancelaRecuperacaoCopia = true;
}

void frmUtil_Conf_Backup_Restaura::exibe(const QString& nome, const QString& cnpj, const QString& situacao,
                                         const QString& retificadora) {
    // Only "0", spaces trimmed, selects the first choice in the last two fields: situation "0"
    // shows AnoCalendarioAtual and retificadora "0" shows "Original". Any other text, empty
    // included, gives AnoExercicioAtual and "Retificadora".
    const struct {
        const char* rotulo;
        QString texto;
    } valores[] = {
        {"lblNome", nome},
        {"lblCGC", Formata_Arroba(cnpj, QString::fromLatin1(MascaraCNPJ))},
        {"lblAnoCalendario", situacao.trimmed() == QLatin1String("0") ? AnoCalendarioAtual : AnoExercicioAtual},
        {"lblTipo", retificadora.trimmed() == QLatin1String("0") ? QStringLiteral("Original")
                                                                 : QStringLiteral("Retificadora")},
    };
    for (const auto& v : valores)
        if (auto* l = findChild<QLabel*>(QLatin1String(v.rotulo))) {
            l->setText(v.texto);
            l->repaint();
        }
}

void frmUtil_Conf_Backup_Restaura::executa() {
    TelaAtual().Ampulheta(true);
    Zera_Estado_Copia();
    TelaAtual().Cede();
    // A failure that cuts the run short is shown; the window closes all the same.
    Executa_Operacao([this] {
        if (OperacaoCopia == 2)
            copia();
        else
            restaura();
    });
    // Both flags are global, so a Cancel pressed during the last item is cleared here and does not
    // reach the next run.
    CancelaGravacaoCopia = false;
    CancelaRecuperacaoCopia = false;
    TelaAtual().Ampulheta(false);
    // From here on reject() really closes the window.
    terminou_ = true;
    accept();
}

void frmUtil_Conf_Backup_Restaura::copia() {
    EspacoLivreDisco(pasta_, EspacoLivreUnidade, EspacoTotalUnidade);
    for (int k = 0; k < declaracoes_.size(); ++k) {
        const qint64 id = declaracoes_[k];
        // Stays empty when the row is missing or cannot be read. The copy is still attempted, and
        // its step is then named "declaração seguinte".
        QString nome;
        try {
            db::Recordset rs = Banco_Dados.OpenRecordset(
                QStringLiteral("Select * from DECLARACAO Where In_Declaracao = ?"), db::dbOpenSnapshot, {id});
            if (!rs.Eof()) {
                Exibe_Dados_Declaracao(this, rs);
                Centraliza_Pelos_Textos(this);
                const auto campo = [&rs](const char* c) { return rs.Valor(QLatin1String(c)).toString(); };
                nome = Nome_Da_Declaracao(campo("Nu_CNPJ"), campo("In_Situacao_Declaracao"), campo("In_Retificadora"));
            }
        } catch (const db::Erro&) {
            // GravarCopia reads the row again and reports a failure.
        }
        progresso_->setValue(0);
        // A failure that ends the run names this declaration's step.
        const bool interrompida =
            Etapa(nome.isEmpty() ? QStringLiteral("gravar a cópia de segurança da declaração seguinte")
                                 : QStringLiteral("gravar a cópia de segurança da declaração de %1").arg(nome),
                  [&] {
                      // One attempt is made, then repeated while ErroRepetirCopia is not 0 and the
                      // user has not cancelled: a non-zero value after the first attempt and 0
                      // after the second make two calls. The free space is measured again after
                      // each attempt because the next call receives it. The last argument is true
                      // only for the final item, k = 2 of three ids.
                      do {
                          GravarCopia(pasta_, id, EspacoLivreUnidade, k == declaracoes_.size() - 1);
                          EspacoLivreDisco(pasta_, EspacoLivreUnidade, EspacoTotalUnidade);
                          if (InterrompeOperacaoCopia)
                              return true;
                      } while (!CancelaGravacaoCopia && ErroRepetirCopia != 0);
                      return false;
                  });
        // An interruption leaves the whole method, so the declarations after this one are not
        // tried.
        if (interrompida)
            return;
        // A Cancel counts for one declaration; left set, it would carry over to the next one.
        CancelaGravacaoCopia = false;
    }
}

// Unlike copia(), this has no retry loop: each copy is handed over once, with true as the last
// argument for the final one, and the interruption is checked after its step.
void frmUtil_Conf_Backup_Restaura::restaura() {
    for (int k = 0; k < copias_.size(); ++k) {
        const DeclaracaoCopia& d = copias_[k].dados;
        exibe(d.No_Nome_Empresarial, d.Nu_CNPJ, d.In_Situacao_Declaracao, d.In_Retificadora);
        Centraliza_Pelos_Textos(this);
        progresso_->setValue(0);
        // A failure that ends the run names this declaration's step.
        Etapa(QStringLiteral("recuperar a declaração de %1").arg(Nome_Da_Copia(d)),
              [&] { Recupera_Copia(copias_[k], k == copias_.size() - 1); });
        if (InterrompeOperacaoCopia)
            return;
        CancelaRecuperacaoCopia = false;
    }
}
