/*
 * Runs the verification from inside its own wait dialog. Showing the window starts a short timer,
 * the timeout enters executa, and executa closes the dialog when the run and whatever it shows are
 * over. The dialog passes itself to VerificaPendencias, which reports back through Progresso,
 * Legenda and Cede. The sign of the result decides what the user sees next.
 */
#include "verification/janelas/frmEscala.h"

#include "shell/formularios.h"
#include "shell/mensagens.h"
#include "shell/registro_janelas.h"
#include "shell/registros.h"
#include "shell/tela.h"
#include "shell/twips.h"
#include "shell/protecao.h"

#include <QApplication>
#include <QGroupBox>
#include <QProgressBar>
#include <QTimer>

namespace {

QRect Twips(double x, double y, double largura, double altura) {
    return {Twips_Em_Pixels(x), Twips_Em_Pixels(y), Twips_Em_Pixels(largura), Twips_Em_Pixels(altura)};
}

} // namespace

frmEscala::frmEscala(QWidget* pai)
    : QDialog(pai, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      FraAvisos_(new QGroupBox(QStringLiteral("Verificando pendências da declaração"), this)),
      ProEscala_(new QProgressBar(FraAvisos_)), Timer1_(new QTimer(this)) {
    setObjectName(QStringLiteral("frmEscala"));
    FraAvisos_->setObjectName(QStringLiteral("FraAvisos"));
    ProEscala_->setObjectName(QStringLiteral("ProEscala"));
    Timer1_->setObjectName(QStringLiteral("Timer1"));
    setModal(true);
    // Under a window manager the title bar shows the program's title.
    setWindowTitle(Titulo_Aplicativo);
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("frmEscala { background-color: #C0C0C0; }"
                                 "QGroupBox#FraAvisos { color: #000080; font-family: Arial; font-size: 8.25pt; "
                                 "font-weight: bold; }"));
    // 4800 x 2775 twips, the frame and title bar included.
    Dimensiona_Externo(this, 4800, 2775);
    // The outer size is fixed, so it has to be set again when the frame around the window changes.
    Ao_Mudar_Moldura(this, [this] { Dimensiona_Externo(this, 4800, 2775); });
    FraAvisos_->setGeometry(Twips(630, 780, 3495, 855));
    ProEscala_->setGeometry(Twips(150, 330, 3170, 345));
    ProEscala_->setRange(0, 100);
    ProEscala_->setValue(0);
    ProEscala_->setTextVisible(false);
    Centraliza_Form(this);
    Timer1_->setSingleShot(true);
    connect(Timer1_, &QTimer::timeout, this, &frmEscala::executa);
}

void frmEscala::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // A second show event during the wait must not start the countdown again.
    if (Timer1_->isActive())
        return;
    // Stays on through the wait and the run; executa turns it off once the verification returns.
    TelaAtual().Ampulheta(true);
    if (Declaracao_Atual.In_Situacao_Declaracao == "0")
        FraAvisos_->setTitle(QStringLiteral("Executando cálculos e transportes"));
    FraAvisos_->setVisible(true);
    Cede();
    // The delay lets showEvent return and the window be painted before the run takes over the
    // thread.
    Timer1_->start(200);
}

void frmEscala::Progresso(int valor) { ProEscala_->setValue(valor); }

void frmEscala::Legenda(const QString& texto) { FraAvisos_->setTitle(texto); }

void frmEscala::Cede() { Cede_Eventos(false); }

void frmEscala::executa() {
    Timer1_->stop();
    // A failure that cuts the run short is shown; the window closes all the same. The
    // command is for the list of issues: a verification stored whose list was not read
    // leaves the list to be seen by verifying again.
    Executa_Operacao([this] {
        // Above zero there are issues to list, zero means none, and below zero nothing more is
        // shown.
        int r = 0;
        std::unique_ptr<QDialog> lista;
        Rumo_Ao_Fim(QStringLiteral("a relação de pendências não foi mostrada; verifique a declaração de novo"), [&] {
            r = VerificaPendencias(*this);
            TelaAtual().Ampulheta(false);
            // The wait window goes before the list is created, and the list gets this window's
            // parent, since this one is about to close.
            hide();
            const auto& janelas = Registro().janelas;
            if (auto it = janelas.find(QStringLiteral("frmVerifica")); r > 0 && it != janelas.end())
                lista.reset(Etapa(QStringLiteral("mostrar a relação de pendências"),
                                  [&] { return it->second(parentWidget()); }));
        });
        // Executed here, outside the stage that loads it, so a failure while the list is open is
        // not told as a list that was not shown.
        if (lista) {
            lista->setWindowModality(Qt::ApplicationModal);
            lista->exec();
        } else if (r == 0) {
            // Lets the hidden window disappear from the screen before the message box opens.
            Cede();
            TelaAtual().Caixa(QStringLiteral("Não existe Pendência."), vbInformation, Titulo_Aplicativo);
        }
    });
    // Closes through done because reject is overridden to do nothing.
    done(QDialog::Accepted);
}
