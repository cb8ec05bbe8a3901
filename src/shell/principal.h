#pragma once
// The state that the main window's commands share with the windows they show, and the
// rules of the main window that need no window: the closing rule over the record-list
// edit modes, the texts of the identification panels and of the about box, and the
// place of the transmission program's settings file.

#include <QList>
#include <QString>

// Raised by the new-declaration window when it created, copied or opened a declaration.
extern bool DeclaracaoCriada;
// Raised by the open-declaration window's Ok.
extern bool DeclaracaoEscolhida;
// The mode in which the receipt window runs: "Recibo" or "Kivmox".
extern QString ModoRecibo;
// What the print-progress window prints: the current sheet or the whole declaration.
extern bool ImprimeFichaCorrente;
extern bool ImprimeDeclaracaoCompleta;
// The declarations to print.
extern QList<qint32> DeclaracoesImpressao;
// Raised while the verification or current-sheet print window runs; sheet windows skip
// their activation work meanwhile.
extern bool Executando_Tarefa;
// Raised while the verification command runs.
extern bool Verificando_Pendencias;
// The control that started the current action.
extern QString Controle_Origem;
// The bound-list grid's cell-edit flag.
extern bool Editando_Celula_Bound;
// Raised while the toolbar's write button runs the write command, so that the write
// window works on the open declaration.
extern bool Gravando_Declaracao_Aberta;
// The closing of the program under way, numbered from 1 (0 while none is): what is saved
// or stored as the program closes is done once in that closing, so that a failure told
// once stays true. A Fechamento lives while the main window closes.
extern int Fechamento_Em_Curso;
class Fechamento {
  public:
    Fechamento();
    ~Fechamento();
    Fechamento(const Fechamento&) = delete;
    Fechamento& operator=(const Fechamento&) = delete;

  private:
    int anterior_;
};
// The remembered tree node and folder, and the expanded group of the grouped folders;
// the folder trees keep them, the main window forgets them.
extern QString Texto_No_Lembrado;
extern int Pasta_Lembrada;
extern QString Grupo_Expandido;
// The index of the last folder of the open declaration; the folder trees set it.
extern int Qtd_Pastas;

// Whether a record-list window is including or changing a row: one of its edit modes
// (the record-list families and the two IPI windows) is neither empty nor "GRID".
bool Lista_Em_Edicao();

// The closing rule: the main window refuses to close while sheets are edited and a
// record-list window is including or changing a row. From a menu command (edit mode
// "Menu") it never refuses.
bool Fechamento_Recusado();

// The CNPJ as shown: "@@.@@@.@@@/@@@@-@@".
QString Formata_CNPJ(const QString& cnpj);

// The caption and tool tip of the company-name panel.
struct TextoPainel {
    QString legenda;
    QString dica;
};
TextoPainel Texto_Razao(const QString& nome);

// The year of the open declaration: the calendar year in the normal situation ("0"),
// the exercise year in a special one ("1").
QString Ano_Identificacao(const QString& situacao, const QString& anoCalendario,
                          const QString& anoExercicio);

// "Versão 2.10 de 22/09/2009" for version "210" of that date.
QString Texto_Versao(const QString& versao, const QString& data);

// The transmission program's settings file: "kiv-mox.ini" in the user's settings
// folder ($XDG_CONFIG_HOME, by default ~/.config), which stands for the Windows folder.
QString Arquivo_Kivmox();

// Rows of a sheet's table for the open declaration with the sheet's code; for sheet
// "34" (a table of its own) every row of the declaration counts. Throws db::Erro.
int Conta_Registros_Ficha(const QString& codigo, const QString& tabela);
