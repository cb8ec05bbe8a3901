#pragma once
// What the logic of the shell asks of the window system: message boxes, the mouse
// pointer and a yield to pending window events. The windows install the Qt adapter
// at start-up; tests install a double that records what was shown.

#include <QString>

// Message-box styles: the sum of a button set, an icon and options.
enum EstiloCaixa : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton2 = 256,
    vbSystemModal = 4096,
};

// The button pressed.
enum BotaoCaixa : int {
    vbOK = 1,
    vbCancel = 2,
    vbRetry = 4,
    vbYes = 6,
    vbNo = 7,
};

class Tela {
  public:
    virtual ~Tela() = default;
    // Shows the text in a modal box with the given style and caption; returns the
    // button pressed.
    virtual int Caixa(const QString& texto, int estilo, const QString& titulo) = 0;
    // The hourglass pointer while true, the default pointer when false.
    virtual void Ampulheta(bool ligada) = 0;
    // Lets pending window events run once.
    virtual void Cede() = 0;
};

// The installed adapter. Until one is installed, boxes are written to the standard
// error output and answered with their first button.
Tela& TelaAtual();
void DefineTela(Tela* tela);
