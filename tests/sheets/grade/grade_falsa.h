#pragma once
// A sheet grid without a window: the current cell, its edit state and caret, the
// rows in view, the caption and the focus, as the grid routines see them.

#include "sheets/engine/motor.h"
#include "sheets/grade/grade_valores.h"
#include "sheets/grade/critica_celula.h"
#include "sheets/grade/entrada_grade.h"

class GradeFalsa : public GradeValores {
public:
    int linha = 0, coluna = 2;
    bool editando = false;
    QString editor;
    int caret = 0, selecao = 0;
    int primeira = 0, visiveis = 10, esquerda = 2;
    QString titulo;
    int marquee = 2, focos = 0, atualizacoes = 0;
    int saida = 0; // the focus handed on out of the grid: 1 forward, -1 backward

    int Bookmark() const override { return linha; }
    int Col() const override { return coluna; }
    void SetCurrentCell(int l, int c) override { linha = l, coluna = c; }
    QString Text() const override { return editando ? editor : Matriz_Ficha(linha, coluna); }
    void SetText(const QString& t) override {
        if (editando)
            editor = t;
        else
            Matriz_Ficha(linha, coluna) = t;
    }
    bool EditActive() const override { return editando; }
    void SetEditActive(bool a) override {
        if (a && !editando)
            editor = Matriz_Ficha(linha, coluna), caret = 0, selecao = int(editor.size());
        editando = a;
    }
    bool EncerraEdicao() override {
        QString t = editor;
        if (Grid_BeforeColUpdate(*this, linha, coluna, t, Matriz_Ficha(linha, coluna)))
            return false;
        editando = false;
        Matriz_Ficha(linha, coluna) = t;
        return true;
    }
    int SelStart() const override { return editando ? caret : 0; }
    int SelLength() const override { return editando ? selecao : 0; }
    void SetSel(int i, int t) override { caret = i, selecao = t; }
    int FirstRow() const override { return primeira; }
    int VisibleRows() const override { return visiveis; }
    void ScrollRows(int n) override { primeira = qMax(0, primeira + n); }
    int LeftCol() const override { return esquerda; }
    void ScrollCols(int n) override { esquerda = qMax(2, esquerda + n); }
    QString Caption() const override { return titulo; }
    void SetCaption(const QString& t) override { titulo = t; }
    void SetMarqueeStyle(int e) override { marquee = e; }
    void Refresh() override { ++atualizacoes; }
    void SetFocus() override { ++focos; }
    void PassaFoco(bool adiante) override { saida = adiante ? 1 : -1; }

    // Types a character as the grid would: through the key filter, then into the editor.
    void Digita(const QString& teclas) {
        for (const QChar ch : teclas) {
            const int k = Grid_KeyPress(ch.unicode(), *this);
            if (k == 0)
                continue;
            if (!editando)
                editando = true, editor.clear(), caret = 0, selecao = 0;
            editor.remove(caret, selecao);
            editor.insert(caret, QChar(char16_t(k)));
            ++caret, selecao = 0;
        }
    }
};
