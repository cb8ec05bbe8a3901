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
// A command whose work is committed says so even when a later step of it fails, and
// names that step. The work says itself as the operation that did it commits (or puts
// its file in place): Registra_Feito, in words a box can begin with ("A declaração foi
// incluída"). The steps that follow name themselves with an Etapa ("abrir a declaração
// na janela principal"). Both belong to the innermost boundary running
// (Executa_Operacao), and what a boundary's operation did goes on to the boundary around
// it when it ends: a button of a command's window commits, and the command's later steps
// (its own, and the window's next events) still know it. The work is told until the
// outermost boundary, the user's action, ends.

// What the operation running has done that the file holds (a commit that returned, a
// file in place).
void Registra_Feito(const QString& feito);

// The step the operation running is at, for the box of a failure after work done.
class Etapa {
  public:
    explicit Etapa(const QString& passo);
    ~Etapa();
    Etapa(const Etapa&) = delete;
    Etapa& operator=(const Etapa&) = delete;

  private:
    size_t quadro_;
    int excecoes_;
};

// The box of a failure whose text is `texto`: where the operation running has done work
// the file holds, what was done, the step that failed and why (the failure's first line,
// never the advice to repeat what is done, catalogue "001490"); else the text as it is.
QString Diz_O_Feito(const QString& texto);
// Whether the operation running has done work the file holds.
bool Ha_Feito();
// Ends a failed operation: what it began above the level is rolled back, the pointer
// is the default again and the text, when there is one, is shown.
void Desfaz_Operacao(int nivel, const QString& texto);

// The first line of the box of a failure that no boundary of its operation caught and
// that reached the dispatch of events.
inline constexpr char TextoFalhaEscapada[] =
    "Uma falha não tratada interrompeu a última ação. O que ela começou no banco de dados foi desfeito "
    "e o programa continua.";
