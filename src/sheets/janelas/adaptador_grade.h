#pragma once
// The shell's sheet grid seen as the grid the value-sheet routines ask for: the
// engine's value matrix is the source of every value, the grid's array shows a copy
// of it that Refresh brings up to date, and the grid's events go to the routines of
// typing, cell checks and navigation.

#include "sheets/grade/entrada_grade.h"
#include "sheets/grade/grade_valores.h"
#include "shell/grade.h"

#include <QHash>
#include <QObject>

#include <vector>

class QLineEdit;

class GradeAdaptada : public QObject, public GradeValores {
    Q_OBJECT
public:
    // colunasPorPeriodo: the layout of the window (1 for the one-column and estimate
    // windows, 2 or 3).
    GradeAdaptada(GradeFicha& grade, int colunasPorPeriodo);

    // Puts the sheet set up last (Matriz_Ficha, headings, value-area caption) into
    // the grid.
    void Carrega();
    // Reads again what each column's cells are, by the sheet's line rule for the
    // column's period (after a month's basis changed on an estimate sheet).
    void RefazFormas();

    GradeFicha& Grade() { return grade_; }

    int Bookmark() const override;
    int Col() const override;
    void SetCurrentCell(int linha, int coluna) override;
    QString Text() const override;
    void SetText(const QString& texto) override;
    bool EditActive() const override;
    void SetEditActive(bool ativo) override;
    bool EncerraEdicao() override;
    int SelStart() const override;
    int SelLength() const override;
    void SetSel(int inicio, int tamanho) override;
    int FirstRow() const override;
    int VisibleRows() const override;
    void ScrollRows(int linhas) override;
    int LeftCol() const override;
    void ScrollCols(int colunas) override;
    QString Caption() const override;
    void SetCaption(const QString& titulo) override;
    void SetMarqueeStyle(int estilo) override;
    void Refresh() override;
    void SetFocus() override;
    void PassaFoco(bool adiante) override { grade_.PassaFoco(adiante); }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QLineEdit* editor() const;
    QTableView* vistaAtual() const;
    // The line table of a column: its period's own on a sheet whose line rule changes
    // by period, else the engine's.
    const QList<LinhaFicha>& Linhas(int coluna) const;
    // The engine's line table shaped for the column the cursor is in, so that the keys,
    // the moves and the checks treat each cell as its period has it.
    void Molda(int coluna);

    GradeFicha& grade_;
    int colunasPorPeriodo_;
    // What each cell and row last showed outside a menu command's task, which a paint
    // during the task shows again (the engine's line table then describes the sheets the
    // task sets up in the background): a cell by its value as it was shown.
    struct Exibido {
        QString valor;
        QString texto;
    };
    QHash<qint64, Exibido> exibidos_;
    // Each grid column's line table on a sheet whose line rule changes by period (a
    // sheet shows several periods side by side); none on other sheets.
    std::vector<QList<LinhaFicha>> formas_;
    QHash<int, EstiloLinha> estilos_;
};
