#pragma once
// The window of a record-list sheet: the sheet's title (lblTituloForm), the entry
// panel (Picture3) with the family's entry fields, the buttons Incluir, Alterar and
// Excluir (panInclAltExc) or Ok and Cancelar (pancmdOkCancel) in their place, and the
// list (PicGrid) over the rows of the family's table, one row per item.
//
// A family window derives from frmListaRegistros (see special_sheets/lista_registros.h
// for the family's description), builds its entry fields in Picture3 with Vincula
// (each bound to its field by name, in the order Tab and Enter follow) and ends its
// constructor with Inicia(). It may override:
//   - Valor_Campo / Define_Campo for entry controls other than the shell's fields;
//   - Apos_Incluir (defaults of a new item), Apos_Alterar, Apos_Confirmar,
//     Apos_Cancelar, Linha_Mudou (re-display after the list's current row changed);
//   - Critica_Saida: the check of a field when it is left (not run when it is left
//     for Cancelar); false refuses: the window keeps the focus in the field, and the
//     family has shown its message and put back the field's previous value.
// The keyboard: Enter moves on as Tab does (on a button it presses it), the keys
// Filtra_Teclas_Especiais drops are dropped, the context-menu key and the right
// button of the list do nothing.

#include "special_sheets/formata_celula.h"
#include "special_sheets/lista_registros.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QVector>
#include <QWidget>

#include <functional>
#include <map>

class QGridLayout;
class QLabel;
class QPushButton;
class QTableView;

// The rows of a ListaRegistros through the family's grid columns. The text of every
// cell is made when the rows have been read (Recarrega), codes looked up by their
// names then; the view's questions are answered from those texts, never by a read.
class ModeloListaRegistros : public QAbstractTableModel {
    Q_OBJECT
  public:
    ModeloListaRegistros(ListaRegistros& lista, QObject* pai = nullptr);
    // Makes the texts of the list's rows as last read. A look-up that fails leaves
    // its cells, and the others of this reading, with the stored value, and its text
    // is kept for Falha.
    void Recarrega();
    // The text a cell shows.
    QString Texto(int linha, int coluna) const;
    // What the last failed look-up said, once: empty when none failed since.
    QString Falha();

    int rowCount(const QModelIndex& pai = {}) const override;
    int columnCount(const QModelIndex& pai = {}) const override;
    QVariant data(const QModelIndex& indice, int papel) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override;

  private:
    QString texto_celula(int linha, int coluna, const BuscaNome& busca) const;

    ListaRegistros& lista_;
    BuscaCodigosBanco busca_;
    QVector<QStringList> textos_; // by row, by column
    QString falha_;
};

class frmListaRegistros : public QWidget {
    Q_OBJECT
  public:
    frmListaRegistros(Familia familia, const QString& nomeJanela, const QString& nomeGrade, QWidget* pai = nullptr);
    ~frmListaRegistros() override;

    ListaRegistros& Lista() { return lista_; }
    QTableView* Grade() const { return grade_; }
    int Linha_Atual() const;
    void Seleciona_Linha(int linha);

    // The window's buttons, as the user presses them.
    void Incluir();
    void Alterar();
    void Excluir();
    void Ok();
    void Cancelar();

    QLabel* lblTituloForm = nullptr;
    QWidget* Picture3 = nullptr;
    QWidget* PicGrid = nullptr;
    QWidget* panInclAltExc = nullptr;
    QWidget* pancmdOkCancel = nullptr;
    QPushButton* cmdIncluir = nullptr;
    QPushButton* cmdAlterar = nullptr;
    QPushButton* cmdExcluir = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancelar = nullptr;

  protected:
    // Places an entry field in Picture3 at a row and column of its grid, spanning
    // columns, with its caption above it, bound to the field of the table. An empty
    // field binds nothing.
    void Vincula(QWidget* controle, const QString& campo, const QString& rotulo, int linha, int coluna,
                 int colunas = 1);
    // Binds a control placed by the window itself (inside a row of its own).
    void Vincula_Campo(QWidget* controle, const QString& campo);
    // The field a control is bound to, and the control of a field.
    QString Campo_De(QWidget* controle) const;
    QWidget* Controle_De(const QString& campo) const;
    // Loads the list, sets the buttons and colours (the end of every constructor).
    void Inicia();

    virtual QVariant Valor_Campo(QWidget* controle) const;
    virtual void Define_Campo(QWidget* controle, const QVariant& valor);
    virtual void Apos_Incluir() {}
    virtual void Apos_Alterar() {}
    virtual void Apos_Confirmar() {}
    virtual void Apos_Cancelar() {}
    virtual void Linha_Mudou() {}
    virtual bool Critica_Saida(QWidget* /*controle*/) { return true; }
    // The field Incluir and Alterar focus (the first enabled bound field).
    virtual QWidget* Primeiro_Campo() const;
    // Adds a row of the window's own (labels of the family) under the title.
    void Insere_Abaixo_Do_Titulo(QLayout* linha);
    // The values of every bound field (field -> value).
    QVariantMap Valores() const;
    // The list's layout after it was read again (the widths that depend on the rows).
    virtual void Ajusta_Grade() {}

    // The entry fields show the values of the list's row (empty for -1).
    void Mostra_Linha(int linha);
    // The footer totals of the family's footer columns.
    void Totaliza_Colunas();
    void Habilita_Botoes();

    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

  private:
    void Larguras_Dos_Textos();
    void modo_entrada(bool entrada);
    void instala_filtros(QWidget* raiz);
    void Depois_Do_Passo(const std::function<void()>& passo);
    void Fim_Do_Passo();
    void Le_Lista_Se_Preciso();

    ListaRegistros lista_;
    ModeloListaRegistros* modelo_ = nullptr;
    class QVBoxLayout* leiaute_ = nullptr;
    QTableView* grade_ = nullptr;
    QGridLayout* campos_ = nullptr;
    QWidget* rodape_ = nullptr;
    std::map<QString, QLabel*> totais_;
    QLabel* legenda_ = nullptr;
    QList<QPair<QWidget*, QString>> vinculos_;
    bool primeiraAtivacao_ = true;
    bool falhaMostrada_ = false; // a failed read of what the list shows has been told
    bool saindo_ = false;
    bool recusaPendente_ = false;
};
