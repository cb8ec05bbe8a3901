#pragma once
// The general-information sheet windows: generic value sheets whose grid is joined by
// groups of option buttons for the lines answered by a choice (sheets 61A and 61B
// below the grid, 29A and 64 above it), and the incentive sheet 27 with its own cell
// colours and percentage limits.
//
// The answer of each group is one character held in the engine's answer fields while
// the window is open: the index of the chosen button, "0" when none is chosen. The
// engine loads the answers when it sets the sheet up and stores them in every record
// of the sheet when the window saves it (on leaving the window and on closing it).

#include "sheets/janelas/frmGenerico.h"

#include <QList>
#include <QString>

class QButtonGroup;
class QFrame;
class QLabel;
class QRadioButton;

class frmOpcoesFicha : public frmGenerico {
    Q_OBJECT
public:
    // One question: its buttons by index, its answer field, the frame around it.
    struct Grupo {
        QString nome;        // the option array's name ("optEscrituracao", ...)
        QString* resposta = nullptr;
        QFrame* quadro = nullptr;
        QLabel* rotulo = nullptr;
        QButtonGroup* botoes = nullptr;
        int linha = 0;       // the sheet line the question answers (0 for a key field)
    };

    ~frmOpcoesFicha() override;

    const QList<Grupo>& Grupos() const { return grupos_; }
    // The button of an index in the named option array, or none.
    QRadioButton* Botao(const QString& nome, int indice) const;
    // Selects the button of each group's answer (none for "0").
    void Mostra_Respostas();
    // The activation rule: each applying group's answer set again from its buttons; a
    // group the declaration's choices do not ask answers nothing.
    virtual void Ativa();

protected:
    frmOpcoesFicha(int colunasPorPeriodo, const QString& nomeJanela);

    // Adds a question in a frame of its own; buttons are (index, caption) pairs.
    // Returns the group's position in Grupos().
    int Adiciona_Grupo(QWidget* painel, const QString& nome, QString* resposta, int linha,
                          const QString& rotulo, const QList<QPair<int, QString>>& botoes);
    // Puts the panel above (true) or below the grid.
    void Coloca_Painel(QWidget* painel, bool acimaDaGrade);
    // Enables or greys out a panel with its buttons and labels.
    static void Habilita_Painel(QWidget* painel, bool habilitado);

    // A button of a group was clicked: its index becomes the answer, then the grid's
    // cursor goes one input line away and back so that it keeps its place.
    virtual void Escolhe(Grupo& grupo, int indice);
    // Whether the cursor moves down first, then up, from the grid's current line.
    virtual bool Desce_Primeiro(int linha) const;
    // Enter on a button in edit mode.
    virtual void Enter_Botao(int grupo);
    // The grid takes the focus from outside it (vindoDeOpcao: from one of the buttons).
    virtual void Foco_Grade(bool vindoDeOpcao);

    // Hands the focus to the grid at a line of the first input column.
    void Entrega_Grade(int linha);
    // Gives the focus to the button of a group's answer (its first button when none),
    // setting the answer to "1" first when it is "0"; false when the group is hidden or
    // disabled.
    bool Foca_Grupo(int grupo, bool respondeUm);

    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

    QList<Grupo> grupos_;
    bool entregando_ = false;      // the window itself is handing the focus to the grid
    bool enterSoEmEdicao_ = false; // Enter on a button works only in edit mode

private:
    bool Filtra_Tecla_Botao(QRadioButton* botao, QKeyEvent* tecla);
    int Grupo_Do_Botao(const QObject* objeto) const;
    bool Na_Grade(const QWidget* w) const;
};

// Sheet 61A: lines 11 to 14 below the grid.
class frmInformacoesReal : public frmOpcoesFicha {
    Q_OBJECT
public:
    frmInformacoesReal();

protected:
    void Foco_Grade(bool vindoDeOpcao) override;
};

// Sheet 61B: lines 11 to 13 below the grid, by the form of taxation.
class frmInformacoesPresuArbit : public frmOpcoesFicha {
    Q_OBJECT
public:
    frmInformacoesPresuArbit();

protected:
    bool Desce_Primeiro(int linha) const override;
};

// Sheet 29A: whether the company falls under the rule of the question, above the grid.
class frmResumoEntradaSaida : public frmOpcoesFicha {
    Q_OBJECT
public:
    frmResumoEntradaSaida();

protected:
    bool Desce_Primeiro(int linha) const override;
};

// Sheet 64: whether the entity is immune or exempt, answered by forms "6" and "7".
class frmInformacoesPrevidenciarias : public frmOpcoesFicha {
    Q_OBJECT
public:
    frmInformacoesPrevidenciarias();

protected:
    bool Desce_Primeiro(int linha) const override;
    void Enter_Botao(int grupo) override;
};

// Sheet 27: two value columns per period, the incentive lines in blue, and the
// percentage limits also when a cell is left with the mouse.
class frmIncentivosFiscais : public frmGenerico {
    Q_OBJECT
public:
    frmIncentivosFiscais();

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    int linhaEditada_ = -1, colunaEditada_ = -1; // the cell last typed into
};

// Registers the windows of sheets 27, 29A, 61A, 61B and 64 with the sheet dispatcher.
void Registra_Janelas_Opcoes();
