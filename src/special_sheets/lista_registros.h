#pragma once
// The record-list sheets: a variable number of items of one kind (partners,
// successors, foreign operations, countries, funds ...), one row of the family's
// table per item, browsed in a list and entered or changed in an entry panel.
//
// Every family shares what this file holds: the three edit modes kept in the
// family's global (shell/registros.h) and the lock of the main window's navigation
// while an item is entered or changed, the record limit, the order field rewritten
// 1..n in the list order after every save and delete, the column totals and their
// cap, the delete question and the way a check failure is shown. Each Ok and each
// Excluir is one transaction: the row and the renumbering of the list are written
// whole or not at all, and a failure leaves the list and the entry as they were.
//
// How to build a family (the extension point)
// -------------------------------------------
// A family supplies a Familia and a window (special_sheets/janelas/frmListaRegistros.h):
//   - tag, modo, tabela, campoOrdem, porFicha, ordem, limite: the Tag that selects the
//     cell display (Formata_Celula_Grade), the address of its global mode (&Modo_SO),
//     the value table (from the sheet dictionary, TabelasPorFicha), the order field
//     ("N", "Nu_Ordem" or "" when the list has none), whether the table keeps several
//     sheets told apart by In_Ficha (= Ficha_Corrente), the list order (the text after
//     "Order By", from the program, never from input) and the most rows a sheet holds;
//   - colunas: the list grid's columns (field, heading, width in twips, display);
//   - colunasValor: the amount fields of the entry panel, in the panel's order, each
//     checked against the column cap (999.999.999.999,99, message "001450") after the
//     family's own checks; colunasRodape: the amount fields whose totals the grid
//     shows in its footers;
//   - padroes: the values a new row takes in the columns the window does not show;
//   - critica: the family's checks in their fixed order over the values of the entry
//     fields (field name -> value); the first failure gives its message code and the
//     field to focus; the pattern shows it with the critical icon and the family mode;
//   - podeIncluir (optional): a further condition for Incluir besides the limit;
//   - antesDeGravar (optional): run once every check has passed, before anything is
//     written: the family's information message and the values it derives from the
//     entry (names of the chosen codes, rounded quantities) on every save;
//   - aoGravar (optional): the family's further writes (rows of other tables that belong
//     to the item), inside the transaction of the row, with the key the insert gave; a
//     throw undoes the row as well (the list's Modo() tells a new item);
//   - campoLegenda, legenda (optional): a caption in the footer of that column ("TOTAL");
//   - renumeraEmConjunto (optional): the order numbers written by one statement over the
//     list's order instead of row by row (long lists); the order must then end with the
//     key so that rows equal in every other field keep one order.
//   - campoSelecao, valorSelecao (optional): the lists of one parent row (the IPI
//     sheets of one establishment) select their rows by this field in place of the
//     declaration, and a new row takes the value in it;
//   - codigoExclusao: the question Excluir asks ("001460" unless the family has its own).
// The window (frmListaRegistros) gives the entry fields, bound to their fields by
// name, the family's field checks on leaving a field, its defaults after Incluir and
// its preparation after Alterar.

#include "sheets/engine/valor.h"
#include "shell/controle_dados.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <QVector>

#include <exception>
#include <functional>
#include <optional>

class ListaRegistros;

// The column total cap of the record lists: 999.999.999.999,99.
inline constexpr motor::Valor Limite_Coluna = motor::Valor::DeBruto(9999999999999900);

// A failed check: the message code, the field to focus and the message's values. An
// empty code shows nothing (the family asked the user already); a value to put back
// is written into the field.
struct FalhaCritica {
    QString codigo;
    QString campo;
    QVariantList parametros;
    std::optional<QVariant> volta = std::nullopt; // the value the refused field gets back
    bool mostrada = false; // the family has asked its own question already
};

// A column of the list grid.
struct ColunaGrade {
    enum Exibicao {
        Texto,    // the stored text
        Standard, // a number with two decimals and grouping
        Evento,   // the text Formata_Celula_Grade gives for the window's Tag
        SimNao,   // "SIM" for a yes (-1, 1, true), "NÃO" for a no, empty when null
    };
    QString campo;
    QString titulo;
    double larguraTwips = 1500; // 0: the column is hidden
    Exibicao exibicao = Texto;
    // The grid's own value items: the text shown for a stored code (optional).
    std::function<QString(const QVariant&)> itens;
};

struct Familia {
    QString tag;
    QString* modo = nullptr;
    QString tabela;
    QString campoOrdem = QStringLiteral("N");
    bool porFicha = false;
    QString ordem;
    int limite = 999;
    QList<ColunaGrade> colunas;
    QStringList colunasValor;
    QStringList colunasRodape;
    std::function<void(QVariantMap& linha)> padroes;
    std::function<std::optional<FalhaCritica>(ListaRegistros& lista, const QVariantMap& campos)> critica;
    std::function<bool(const ListaRegistros& lista)> podeIncluir;
    std::function<void(ListaRegistros& lista, QVariantMap& valores, bool novo)> antesDeGravar;
    QString campoLegenda;
    QString legenda;
    bool renumeraEmConjunto = false;
    QString campoSelecao;
    std::function<QVariant()> valorSelecao;
    std::function<void(ListaRegistros& lista, const QVariant& chave, const QVariantMap& valores)> aoGravar;
    QString codigoExclusao = QStringLiteral("001460");
};

class ListaRegistros {
  public:
    explicit ListaRegistros(Familia familia);
    ListaRegistros(const ListaRegistros&) = delete;
    ListaRegistros& operator=(const ListaRegistros&) = delete;

    const Familia& Descricao() const { return f_; }
    QString Modo() const { return f_.modo ? *f_.modo : QString(); }
    bool Editando() const { return Modo() == QLatin1String("INCLUIR") || Modo() == QLatin1String("ALTERAR"); }
    ControleDados& Fonte() { return fonte_; }

    // Window Load: mode "GRID", the record source of the open declaration (and sheet)
    // in the list order, the rows read, the order numbers rewritten. Throws db::Erro.
    void Carrega_Ficha();

    // The rows of the list as last read.
    int Linhas() const { return int(linhas_.size()); }
    QVariant Valor(int linha, const QString& campo) const;
    // The row holding the key, -1 when none.
    int Linha_Da_Chave(const QVariant& chave) const;
    const QString& Campo_Chave() const { return chave_; }
    // Incluir is enabled: fewer rows than the limit (and the family's condition).
    bool Incluir_Habilitado() const;

    // Incluir: a new item is begun (mode "INCLUIR", navigation locked), the rows read
    // first when the list holds none; false when the rows as read leave no room for it.
    bool Inclui_Registro();
    // Alterar: the item of the row is to be changed (mode "ALTERAR", navigation
    // locked); false when there is no such row.
    bool Altera_Registro(int linha);
    // The key and the order number of the item being changed; null for a new item.
    QVariant Chave_Em_Edicao() const { return emEdicao_; }
    QVariant Ordem_Em_Edicao() const;

    struct Resultado {
        bool gravado = false;
        QString campo; // refused: the field to focus (empty when the write failed)
        int linha = -1; // saved: the row of the item in the new order
        std::optional<QVariant> volta = std::nullopt; // refused: the value the field gets back
    };
    // Ok: the family's checks and the cap over the entry values (field -> value),
    // then the row and the renumbering in one transaction; mode "GRID", navigation
    // unlocked. A refusal or a failed write leaves the mode and the entry as they were.
    // Once the row is stored the entry ends: when the list cannot be read again after
    // it, the box says that the row was stored, and the rows are read at the next step.
    Resultado Confirma_Registro(const QVariantMap& campos);
    // Cancelar: the item is abandoned; mode "GRID", navigation unlocked, whatever the
    // database does.
    void Cancela_Registro();
    // Excluir: asks "001460"; Yes deletes the row and renumbers in one transaction.
    // The row to stand on afterwards (-1 when the list is empty), or nothing when no
    // row was deleted.
    std::optional<int> Exclui_Registro(int linha);

    // The total of an amount field over the list's rows.
    motor::Valor Total(const QString& campo) const;
    // The footer text of a total: "###,###,###,##0.00", empty without rows.
    QString Total_Rodape(const QString& campo) const;
    // Whether the field's total with the entry value in place of the item's stored
    // value breaks the cap (Critica_Limite_Coluna without its message).
    bool Excede_Limite_Coluna(const QString& campo, const QVariant& valorEntrada) const;

    // Another row of the list (not the item being changed, told by its order field)
    // is the first in list order to meet the criteria ("?" for the values).
    bool Existe_Outra(const QString& criterio, const QVariantList& parametros);

    // The record set of the list's rows, the rows read again first when the data
    // control holds none (its last reading failed). Throws db::Erro.
    db::Recordset& Registros();
    // The rows read again when the list holds none (a cursor move, a focus). Throws db::Erro.
    void Le_Se_Preciso();
    // A read that follows the last committed Ok or Excluir in the same click failed: the
    // box says what was stored or deleted (catalogue 001480), once for the step.
    void Avisa_Leitura_Depois_Do_Passo(const std::exception& falha);
    // Whether the reads going on follow a committed Ok or Excluir (from its commit until
    // the window ends the click with Encerra_Passo).
    bool Depois_Do_Passo() const { return depoisDoPasso_; }
    void Encerra_Passo() { depoisDoPasso_ = false; }

    // Run after the rows were read again (the window redraws its list).
    std::function<void()> aoAtualizar;

  private:
    void atualiza();
    void exige_linhas();
    void rele_depois_de(const QString& feito, const QString& aviso);
    void le_linhas();
    void renumera();
    void navegacao(bool habilita);
    void define_modo(const QString& modo);
    void mostra_falha(const FalhaCritica& falha);
    void reabre_entrada();
    int linha_com_textos(const QVariantMap& valores) const;

    Familia f_;
    ControleDados fonte_;
    QString chave_;
    int coluna(const QString& campo) const; // -1 when the rows have no such field
    QStringList nomes_;  // the fields as the record set names them
    QStringList campos_; // the same in lower case
    QHash<QString, int> indices_;
    QVector<QVariantList> linhas_;
    QVariant emEdicao_;
    // The last committed step: its word ("gravado", "excluído"), the box's text read
    // before its writes began, and whether its box was shown.
    QString feito_;
    QString aviso_;
    bool avisado_ = false;
    bool depoisDoPasso_ = false;
};

// The mode texts.
inline const QString ModoGrid = QStringLiteral("GRID");
inline const QString ModoIncluir = QStringLiteral("INCLUIR");
inline const QString ModoAlterar = QStringLiteral("ALTERAR");
