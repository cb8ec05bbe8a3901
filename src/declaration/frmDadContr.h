#pragma once
// Sheet 01: the identification choices of the open declaration as a read-only summary.
// Nothing on it can be edited; a note at its foot says that these data change only
// through the new-declaration command.

#include <QString>
#include <QWidget>

#include <array>

class QFrame;
class QLabel;

// The 42 summary lines and which of them and of their frames are shown.
struct DadosIniciais {
    std::array<QString, 42> linhas;
    std::array<bool, 42> visivel{};
    bool quadroTributacao = false;   // lines 8, 12, 23 (one of them)
    int linhaTributacao = -1;        // the one shown there
    bool quadroAliquota = true;      // lines 40, 41, 39
    bool quadroFundos = true;        // line 21
    bool quadroExterior = true;      // lines 16, 17
    bool quadroCaracteristicas = true; // lines 20, 25, 18, 19, 9, 24
};

// Builds the lines from Declaracao_Atual and the code tables. Throws db::Erro.
DadosIniciais Monta_DadosIniciais();

class frmDadContr : public QWidget {
    Q_OBJECT
  public:
    explicit frmDadContr(QWidget* pai = nullptr);

    std::array<QLabel*, 42> lblDados{};
    QFrame* fraTributacao = nullptr;
    QFrame* fraAliquota = nullptr;
    QFrame* fraFundos = nullptr;
    QFrame* fraExterior = nullptr;
    QFrame* fraCaracteristicas = nullptr;
    QFrame* fraEmpresa = nullptr;
};
