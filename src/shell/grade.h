#pragma once
// The sheet grid: the text and symbol columns stand still on the left (split 0)
// while the value columns scroll sideways under a caption (split 1). Both halves are
// views of one ModeloMatriz and share the current cell, the selection and the
// vertical scrolling. Row = bookmark = line index.

#include "shell/modelo_grade.h"

#include <QTableView>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QVBoxLayout;

class GradeFicha : public QWidget {
    Q_OBJECT
  public:
    explicit GradeFicha(QWidget* pai = nullptr, int colunasFixas = 2);

    ModeloMatriz& Matriz() { return modelo_; }
    QTableView* Divisao(int split) const { return split == 0 ? fixa_ : valores_; }

    // The current cell: row (the line index), column, and its text (the editor's text
    // while the cell is edited).
    int Bookmark() const;
    int Col() const;
    void SetCurrentCell(int linha, int coluna);
    // Tab past the last cell (adiante) or Shift+Tab before the first: the focus goes
    // to the window's next (or previous) stop outside the grid.
    void PassaFoco(bool adiante);
    QString Text() const;
    void SetText(const QString& texto);
    int FirstRow() const;
    int Row() const { return Bookmark() - FirstRow(); }
    int VisibleRows() const;
    // The first visible column of a split.
    int LeftCol(int split = 1) const;
    void SetLeftCol(int coluna);

    bool EditActive() const;
    void SetEditActive(bool ativo);
    // Selection inside the edited text.
    int SelStart() const;
    int SelLength() const;
    void SetSel(int inicio, int tamanho);

    // Heading lines above the columns: at least this many; the headings take more
    // when their texts need them.
    void SetHeadLines(int linhas);
    // The heading row's height.
    int HeadHeight() const;
    // Every row at least this high, a row whose description (column 0) wraps onto
    // more lines as high as it needs.
    void SetRowHeight(int altura);
    void SetCaption(const QString& titulo); // of split 1
    QString Caption() const;
    // 2 highlights the current cell, 5 shows no marker.
    void SetMarqueeStyle(int split, int estilo);
    void SetColumnVisible(int coluna, bool visivel);
    void SetColumnWidth(int coluna, int largura);

    void MoveRelative(int linhas);
    void MoveFirst();
    void Scroll(int colunas, int linhas);
    void Refresh();

    // KeyPress: the character's code may be replaced, or 0 discards it.
    std::function<int(int codigo)> aoTeclar;
    // KeyDown: returns the key code to keep, 0 consumes the key.
    std::function<int(int codigo, int shift)> aoPressionar;

  signals:
    void RowColChange(int linhaAnterior, int colunaAnterior);
    void LeftColChange(int split);
    // Before a sideways scroll of the value columns.
    void AvisoRolagem();

  protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

  private:
    QLineEdit* editor() const;
    void configura(QTableView* v);
    void ajustaCabecalho();
    void ajustaLinhas();
    void alinhaMetades();
    // Whether the current cell lies in the part of its half shown by a viewport of
    // that size.
    bool atualAVista(const QSize& vista) const;
    // The current cell scrolled into view in its half.
    void mostraAtual();

    ModeloMatriz modelo_;
    int fixas_;
    QTableView* fixa_;
    QTableView* valores_;
    QLabel* titulo_;
    QVBoxLayout* esquerda_;
    int leftCol_ = -1;
    int linhasCabecalho_ = 1;
    int alturaCabecalho_ = 0;
    int alturaLinha_ = 0;
    int legenda_ = 0; // the caption's height over the values
    bool reenviando_ = false;
};
