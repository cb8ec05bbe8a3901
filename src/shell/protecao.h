#pragma once
// The boundary of every operation the user starts from a menu, a button, a key or a
// timer. A failure of the database layer (a disk that fails, a database another
// program holds) or any other failure that reaches it ends the operation, never the
// program: what the operation began in the database and did not end is rolled back,
// and the user reads the message (a failure of the disk or of a lock in the
// catalogue's words, which the database layer read when it opened the database, so
// that showing them needs no read).
//
// No exception may cross the event loop: every slot, timer, event handler and event
// filter that can reach the database runs behind one of these. The application object
// (aplicacao.h) is the last boundary, where events are dispatched.

#include <QString>

#include <exception>
#include <functional>
#include <utility>

// Runs the operation; false when a failure ended it (shown to the user by then).
bool Executa_Operacao(const std::function<void()>& operacao);

// The same for a step that sets off operations of others (a key sent to a field, whose
// handler ends its own failure): false also when one of those ended in a failure, shown
// by then, so that what the step was for (the commit of what the user typed) is known
// not to have happened.
bool Executa_Sem_Falha(const std::function<void()>& passo);

// The same for an event handler or filter that gives a result: the result of the
// handler, or `seFalhar` when a failure ended it.
template <typename R, typename F> R Executa_Operacao(R seFalhar, F&& handler) {
    R r = seFalhar;
    Executa_Operacao([&] { r = handler(); });
    return r;
}

// The same as a slot, with the arguments of the function or member it wraps:
//   connect(botao, &QPushButton::clicked, this, Protegido(this, &Janela::Ok));
//   connect(arvore, &QTreeWidget::itemClicked, this, Protegido([this](QTreeWidgetItem* no) { ... }));
template <typename T, typename R, typename... A> auto Protegido(T* objeto, R (T::*membro)(A...)) {
    return [objeto, membro](A... args) { Executa_Operacao([&] { (objeto->*membro)(args...); }); };
}

namespace protecao_detalhe {
template <typename F, typename R, typename C, typename... A> auto Envolve(F f, R (C::*)(A...) const) {
    return [f = std::move(f)](A... args) { Executa_Operacao([&] { f(args...); }); };
}
template <typename F, typename R, typename C, typename... A> auto Envolve(F f, R (C::*)(A...)) {
    return [f = std::move(f)](A... args) mutable { Executa_Operacao([&] { f(args...); }); };
}
} // namespace protecao_detalhe

template <typename F> auto Protegido(F f) { return protecao_detalhe::Envolve(std::move(f), &F::operator()); }

// The level of transaction an operation starting now begins at.
int Nivel_Operacao();
// What a failure says to the user: a failure of the disk or of a lock in the
// catalogue's words, any other failure of the database with its number, anything else
// by its own text; told after work the file holds (Registra_Feito) as Diz_O_Feito tells it.
QString Texto_Da_Falha(const std::exception_ptr& falha);

// ---- work done, then a later step failing
//
// A command whose work is committed says so even when a later step of it fails, names
// that step, and says whether the user's command reached its end. The record belongs to
// one operation: the boundary the user's action entered (a menu command, a press of a
// button, a window's timer), with every boundary it runs in its own course. A boundary
// entered from an event loop that the operation runs (a modal window's, a box's) or
// while it yields to the window system is an operation of its own, which starts with
// nothing done: a press of Ok never tells the work of an earlier press, nor does any
// event while the window is up. When such an operation ends, what it stored and what it
// left to do go back to the operation it ran inside, as the window's result: the command
// that opened the window tells, in its later steps, what was done in it and what was not.

// What the operation running has done that the file holds (a commit that returned, a
// file in place), in words a box can begin with ("A declaração foi incluída"). `nome`,
// where given, is a declaration the command had to do (A_Fazer), now done.
void Registra_Feito(const QString& feito, const QString& nome = QString());

// ---- a command over several declarations
//
// A command that works through several declarations in one run (delete, write for
// delivery, print, backup, restore) names each one to do as the run starts; each is
// settled as it is done (Registra_Feito with its name) or as the user lets it go
// (Dispensa: answered No, cancelled). Until then it is what remains of the command: the
// box of a failure after work done names it ("001491"), in the operation that named it
// and in every one it runs or that runs it, and "não precisa ser feito de novo" is said
// only when none remains.
struct Restante {
    QString um;     // with the name for %1: "a declaração de %1 não foi impressa"
    QString varios; // with the names for %1: "as declarações de %1 não foram impressas"
};
void A_Fazer(const QString& nome, const Restante& restante);
void Dispensa(const QString& nome);

namespace protecao_detalhe {
enum class Marca { Etapa, Rumo };
// A mark of the operation running, from its opening to its closing.
class Marcado {
  public:
    Marcado(Marca tipo, const QString& texto);
    ~Marcado();
    Marcado(const Marcado&) = delete;
    Marcado& operator=(const Marcado&) = delete;

  private:
    size_t operacao_;
};
// Inside the handler of a failure leaving a mark: the marks open then go with that
// failure (the first handler, the innermost mark's, sees them all).
void Anota_Falha();
template <typename F> decltype(auto) Sob_Marca(Marca tipo, const QString& texto, F&& passo) {
    const Marcado marca(tipo, texto);
    try {
        return std::forward<F>(passo)();
    } catch (...) {
        Anota_Falha();
        throw;
    }
}
} // namespace protecao_detalhe

// Runs a step of the operation, named for the box of a failure after work done ("abrir
// a declaração na janela principal"). The step named is the innermost one the failure
// being told left; a failure that leaves no step names the innermost step open, and a
// step that failed and was handled is never named for another failure.
template <typename F> decltype(auto) Etapa(const QString& passo, F&& f) {
    return protecao_detalhe::Sob_Marca(protecao_detalhe::Marca::Etapa, passo, std::forward<F>(f));
}

// Runs the part of the operation on the way to the end of the user's command: a failure
// that leaves it after work done says that the command did not reach its end, and what
// remains (`falta`: "a declaração de … não foi gravada para entrega; grave-a de novo");
// only a failure after the end says that what was done need not be done again.
template <typename F> decltype(auto) Rumo_Ao_Fim(const QString& falta, F&& f) {
    return protecao_detalhe::Sob_Marca(protecao_detalhe::Marca::Rumo, falta, std::forward<F>(f));
}
// The command reached its end inside the innermost Rumo_Ao_Fim running (the file of a
// delivery in place, a command's window closed).
void Fim_Alcancado();

// The box of a failure whose text is `texto`: where the operation running has done work
// the file holds, what was done, the step that failed and why (the failure's first line,
// never the advice to repeat what is done) and whether the command reached its end
// (catalogue "001490", else "001491" with what remains); else the text as it is.
QString Diz_O_Feito(const QString& texto);
// Whether the operation running has done work the file holds.
bool Ha_Feito();
// Whether the failure being handled is to be shown now. "Shown" belongs to the failure,
// not to an operation: false only for the same failure, told already on its way up to
// the boundary that ends it (shown by a handler and thrown on); every other failure is
// told, a later one of the same operation or command too. Outside a handler, true.
bool Falha_A_Mostrar();
// Shows the box of a failure, unless it is one told already (Falha_A_Mostrar) or its words
// are those the operation running has just shown; a failure that comes while the box of
// another is up (a timer, a paint) is shown after it, once for each text. False when the
// failure was told already.
bool Avisa_Falha(const QString& texto, const QString& titulo);

// Yields to the window system inside the operation running: what the events run then
// is an operation of its own.
void Cede_Eventos(bool comEntradasDoUsuario);

// Ends a failed operation: what it began above the level is rolled back, the pointer
// is the default again and the text, when there is one, is shown (Avisa_Falha).
void Desfaz_Operacao(int nivel, const QString& texto);

// The first line of the box of a failure that no boundary of its operation caught and
// that reached the dispatch of events.
inline constexpr char TextoFalhaEscapada[] =
    "Uma falha não tratada interrompeu a última ação. O que ela começou no banco de dados foi desfeito "
    "e o programa continua.";
