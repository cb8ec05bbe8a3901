#include "shell/tela_qt.h"

#include "shell/formularios.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

int TelaQt::Caixa(const QString& texto, int estilo, const QString& titulo) {
    QMessageBox caixa;
    caixa.setWindowTitle(titulo);
    caixa.setText(texto);
    // The text can be selected and copied: an address to open, a file's path.
    caixa.setTextInteractionFlags(Qt::TextSelectableByMouse);
    caixa.setWindowModality(Qt::ApplicationModal);

    switch (estilo & 0x70) {
    case vbCritical:
        caixa.setIcon(QMessageBox::Critical);
        break;
    case vbQuestion:
        caixa.setIcon(QMessageBox::Question);
        break;
    case vbExclamation:
        caixa.setIcon(QMessageBox::Warning);
        break;
    case vbInformation:
        caixa.setIcon(QMessageBox::Information);
        break;
    default:
        break;
    }

    struct Botao {
        const char* texto;
        int resultado;
        QMessageBox::ButtonRole papel;
    };
    QList<Botao> botoes;
    switch (estilo & 7) {
    case vbOKCancel:
        botoes = {{"OK", vbOK, QMessageBox::AcceptRole},
                  {"Cancelar", vbCancel, QMessageBox::RejectRole}};
        break;
    case vbYesNoCancel:
        botoes = {{"Sim", vbYes, QMessageBox::YesRole},
                  {"Não", vbNo, QMessageBox::NoRole},
                  {"Cancelar", vbCancel, QMessageBox::RejectRole}};
        break;
    case vbYesNo:
        botoes = {{"Sim", vbYes, QMessageBox::YesRole}, {"Não", vbNo, QMessageBox::NoRole}};
        break;
    case vbRetryCancel:
        botoes = {{"Repetir", vbRetry, QMessageBox::AcceptRole},
                  {"Cancelar", vbCancel, QMessageBox::RejectRole}};
        break;
    default:
        botoes = {{"OK", vbOK, QMessageBox::AcceptRole}};
        break;
    }
    QList<QPushButton*> criados;
    for (const Botao& b : botoes)
        criados.append(caixa.addButton(QString::fromUtf8(b.texto), b.papel));
    const int padrao = (estilo & vbDefaultButton2) ? 1 : 0;
    caixa.setDefaultButton(criados.value(padrao, criados.first()));
    for (int i = 0; i < botoes.size(); ++i)
        if (botoes[i].resultado == vbCancel || botoes.size() == 1)
            caixa.setEscapeButton(criados[i]);

    // Qt leaves room for a narrower title than a window manager's bar draws.
    Largura_Do_Titulo(&caixa);

    // The pointer is the arrow while the box waits for an answer.
    const bool ampulheta = ampulheta_;
    if (ampulheta)
        Ampulheta(false);
    caixa.exec();
    if (ampulheta)
        Ampulheta(true);

    const int i = criados.indexOf(qobject_cast<QPushButton*>(caixa.clickedButton()));
    if (i < 0)
        return botoes.size() == 1 ? vbOK : vbCancel;
    return botoes[i].resultado;
}

void TelaQt::Ampulheta(bool ligada) {
    if (ligada == ampulheta_)
        return;
    ampulheta_ = ligada;
    if (ligada)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void TelaQt::Cede() {
    QApplication::processEvents();
}

int AmbienteQt::LarguraTela() {
    const QScreen* tela = QGuiApplication::primaryScreen();
    return tela ? tela->geometry().width() : 0;
}
