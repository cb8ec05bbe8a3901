#pragma once
// The main window: a multiple-document window whose child is the sheet window of the
// open declaration. It holds the menu bar, the toolbar with the identification panels,
// the folder panel on the left, and runs the menu commands. Every command that shows a
// window of another subsystem runs inside one frame: the declaration's windows are
// closed, the menus and toolbar are locked while the window is up, then the menus are
// set by the number of declarations and the declaration is shown again.

#include <QMainWindow>
#include <QRect>
#include <QTimer>

#include <array>
#include <functional>

class QAction;
class QFrame;
class QLabel;
class QMdiArea;
class QMenu;
class QPushButton;
class QSplitter;
class QToolBar;
class QTreeWidget;

class MDIVorn : public QMainWindow {
    Q_OBJECT
    // The help context of the main window is that of its sheet window: F1 and
    // "Conteúdo" open the topic of the sheet shown, the start topic when none is.
    Q_PROPERTY(int ContextoAjuda READ Contexto_Ajuda)
  public:
    explicit MDIVorn(QWidget* parent = nullptr);
    ~MDIVorn() override;

    // The window's loading (database, version, recovery, caches, delivery folder).
    // Returns 0, or the exit status of the program after a failure was shown.
    int Carrega();

    QMdiArea* Area() const { return area_; }
    // Live declarations when the window loaded.
    int Declaracoes() const { return declaracoes_; }

    // The open declaration on the window. modo 0 opens it at the first node of its
    // first folder, modo 1 at the node remembered when its windows were last closed.
    void Abre_Declaracao_Tela(int modo);
    // Closes the open declaration's windows; Declaracao_Atual itself is not changed.
    // False when a window refused to close: then nothing else was changed.
    bool Fecha_Declaracao_Tela();
    // Whether the open declaration is on the window and not being closed: only then
    // does the navigator open a folder or a sheet window. A sheet window closing hands
    // the focus to a folder button, which would open that folder's sheet for a
    // declaration that is going away.
    bool Declaracao_Em_Tela() const { return declaracaoEmTela_; }
    // Unloads every child window; a sheet window saves itself as it goes. A window may
    // refuse (a bound list whose edited row cannot be written and that the user keeps):
    // it stays, with the ones loaded before it, and the result is false.
    bool Descarrega_Janelas();
    // Commits the pending edit of the open sheet window. False when the commit failed
    // (shown by then).
    bool Conclui_Edicao();

    // Enable states of menus, toolbar and navigation.
    void Habilita_Menus(bool ativo);
    void Habilita_Toolbar(bool ativo);
    void Habilita_Navegacao(bool ativo);
    void Estado_Menus_Sem_Declaracao(int n);
    void Estado_Menus_Com_Declaracao();
    void Estado_Toolbar_Sem_Declaracao(int n);
    void Estado_Toolbar_Com_Declaracao();

    // The identification panels.
    void Exibe_Identificacao();
    void Mostra_Paineis();
    void Limpa_Identificacao();

    // The child windows, oldest first: the widget each shows. The first one is the
    // sheet window of the open declaration.
    QList<QWidget*> Janelas_Filhas() const;
    QWidget* Janela_Filha() const;
    int Contexto_Ajuda() const;
    // Shows a widget as a child window (the sheet windows come through here).
    void Mostra_Filha(QWidget* janela);

    // Controls, by the names the program uses.
    QAction* Item(const QString& nome) const;   // a menu item or top menu
    QAction* Botao(int posicao) const;           // toolbar button 1..14
    QAction* BotaoMenu(int item) const;          // item 1 or 2 of button 8's menu
    QPushButton* cmdForms(int indice) const { return cmdForms_[indice]; }
    QTreeWidget* trvForms(int indice) const { return trvForms_[indice]; }
    QWidget* picTreeView() const { return picTreeView_; }
    QPushButton* cmdTreeView() const { return cmdTreeView_; }
    QLabel* lblCnpj() const { return lblCnpj_; }
    QLabel* lblSituacao() const { return lblSituacao_; }
    QLabel* lblRazao() const { return lblRazao_; }
    // Whether an identification panel is shown (0 CNPJ, 1 year, 2 name).
    bool PainelVisivel(int painel) const;

    // The commands, as their menu items and toolbar buttons run them.
    void mnuNova_Decla_Click();
    void mnuAbrir_Decla_Click();
    void mnuImportar_Decla_Click();
    void mnuFechar_Decla_Click();
    void mnuExcluir_Decla_Click();
    void mnuVerif_Pend_Click();
    void mnuGravar_Disq_Click();
    void mnuTrans_Internet_Click();
    void mnuImpr_Decla_Click();
    void mnuImpr_FichaCorrente_Click();
    void mnuImpr_Recibo_Click();
    void mnuConfig_Impr_Click();
    void mnuSair_Click();
    void mnuCopia_Seguranca_Click();
    void mnuRecup_Seguranca_Click();
    void mnuSobre_Click();
    void mnuConteudo_Click();
    void mnuAcessoInternet_Click();

    void Toolbar1_ButtonClick(int posicao);
    void Toolbar1_ButtonMenuClick(int item);
    void Toolbar1_ButtonDropDown();

  protected:
    void closeEvent(QCloseEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    // Shown the first time, the window opens maximised; restored, it has the size of an
    // 800 x 600 screen, frame and title bar included, in the middle of the screen's free
    // area, until the user gives it another.
    void showEvent(QShowEvent* evento) override;
    // Without a window manager, the program maximises and restores the window itself.
    void changeEvent(QEvent* evento) override;

  private:
    void Maximiza_No_Inicio();
    void Monta_Menus();
    void Monta_Menu_Ajuda(QMenu* ajuda);
    void Monta_Toolbar();
    void Monta_Paineis();
    void Monta_Pastas();
    QAction* NovoItem(QMenu* menu, const char* nome, const QString& texto, void (MDIVorn::*comando)(),
                      const QKeySequence& atalho);

    // A menu command or toolbar button behind the guard of every operation; `nome`, the
    // command as the user knows it (its item's text, its button's tip), says what to use
    // again when it fails before its end.
    void Executa_Comando(const QString& nome, const std::function<void()>& comando);
    // The command frame.
    bool Confirma_Enter();
    bool Inicia_Quadro();
    void Mostra_Modal(const QString& janela);
    void Estado_Por_Declaracoes();
    void Reabre_Declaracao();
    void Imprime_Corrente();
    void Timer1_Timer();

    QMdiArea* area_;
    QToolBar* Toolbar1_ = nullptr;
    std::array<QAction*, 15> botoes_{};
    std::array<QAction*, 3> itensBotao8_{};
    std::array<QAction*, 3> paineis_{};
    QLabel* lblCnpj_ = nullptr;
    QLabel* lblSituacao_ = nullptr;
    QLabel* lblRazao_ = nullptr;
    QWidget* picTreeView_ = nullptr;
    std::array<QPushButton*, 7> cmdForms_{};
    std::array<QTreeWidget*, 7> trvForms_{};
    QPushButton* cmdTreeView_ = nullptr;
    // The navigator beside the documents; its width, which the user chooses by the
    // splitter, is kept between sessions a moment after the last move.
    QSplitter* divisor_ = nullptr;
    int larguraNavegador_ = 0;
    bool declaracaoEmTela_ = false;
    QTimer guardaLargura_;
    // The first showing: waiting for it, shown and waiting for the window system to
    // show it, done.
    enum class Inicio { Aguarda, Mostrando, Feito };
    Inicio inicio_ = Inicio::Aguarda;
    // Without a window manager, the geometry the window had before it was maximised.
    QRect normalSemGerenciador_;
    QTimer Timer1;
    int declaracoes_ = 0;
};
