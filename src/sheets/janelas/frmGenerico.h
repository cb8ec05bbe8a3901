#pragma once
// The generic sheet windows: one, two or three value columns per period
// (frmGenericoUmaColuna, frmGenericoDuasColunas, frmIPIGenericoTresColunas). Each sets
// Ficha_Corrente up on its grid when it is built, positions the cursor on the first
// input cell when first shown, keeps the value area on whole periods, and saves the
// sheet when the focus leaves it and when it closes.

#include <QList>
#include <QWidget>

class GradeAdaptada;
class GradeFicha;
class QFrame;
class QLabel;
struct DimensoesGrade;

class frmGenerico : public QWidget {
    Q_OBJECT
public:
    // colunasPorPeriodo 1, 2 or 3. Throws when the sheet cannot be set up.
    explicit frmGenerico(int colunasPorPeriodo, QWidget* pai = nullptr);
    ~frmGenerico() override;

    GradeFicha& Grade() { return *grade_; }
    GradeAdaptada& Adaptador() { return *adaptador_; }
    // The first-paint positioning: the first input cell, the line rules of the period
    // in view, the value area's caption.
    void Posiciona();
    // Sets the sheet up again from what is stored and puts the cursor back on its
    // first input cell (after a menu command, whose background set-ups replace the
    // engine's state that the window's saves write from).
    void Restaura();
    // Ends a cell edit in progress and saves the sheet; false when either failed. A
    // sheet window with more to save with the sheet (sheet 35) adds it in Grava_Junto,
    // so the save before a menu command and the window's own saves all do it.
    bool Grava();

protected:
    void showEvent(QShowEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

    // What the window saves with its sheet, in the sheet's transaction: a failure of
    // either keeps neither.
    virtual void Grava_Junto() {}
    // The period follow-up after a sideways scroll of the value area.
    virtual void MudaPeriodo();
    void InstalaEsc(QWidget* alvo);
    // The sizes of the grid and its frame by the sheet's lines and columns (hs, vs:
    // the scroll bars' measures in twips).
    virtual DimensoesGrade Medidas(double hs, double vs) const;
    // The grid's column widths by the sheet set up (Dimensiona_Colunas), kept for
    // DaLugarADescricao.
    void Dimensiona_Colunas_Ficha(int colunasPorPeriodo);
    // The grid's and the frame's heights for the window's present width.
    void Dimensiona();
    // The width the grid's columns share, within the window's margins, the grid's
    // frames and its vertical scroll bar.
    int Largura_Util() const;
    // Where one period's columns leave the description less than the design's width,
    // the columns as wide as a free text give way, down to their least width.
    void DaLugarADescricao();
    // The vertical scroll bar's width in twips when the lines need one, else 0.
    double VS() const;
    // Whether the sheet has more lines than its table's height shows, so that it may
    // need a vertical scroll bar.
    bool Longa() const { return linhas_ > (colunas_ == 1 ? 25 : 26); }

    int colunas_;
    GradeFicha* grade_;
    GradeAdaptada* adaptador_;
    QLabel* lblCaption_;
    QFrame* picture1_;
    // The sheet as set up when the window was built (the engine's descriptor may
    // describe another sheet later on).
    QString ficha_;
    int linhas_ = 0;
    int colunasMax_ = 0;
    bool primeiraPintura_ = true;
    bool rolando_ = false;
    bool gravada_ = false;
    int gravadaNoFechamento_ = 0; // the program's closing in which the window saved
    bool focoDentro_ = false; // the focus is on a control of this window
    // Whether the grid's lines are taller than the room the window gives them, so that
    // the vertical scroll bar shows beside the values.
    bool barraVertical_ = false;
    // By grid column, each value column's width for its widest value and its least
    // width, to which a column as wide as a free text gives way (0 for the
    // description and the symbol).
    QList<int> larguras_;
    QList<int> minimas_;
};

// The sheet window now open (at most one at a time), or none.
frmGenerico* Janela_Ficha_Aberta();
