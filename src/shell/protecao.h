#pragma once
// The boundary of every operation the user starts from a menu, a button or a timer.
// A failure of the database layer (a disk that fails, a database another program
// holds) or any other failure that reaches it ends the operation, never the program:
// what the operation began in the database and did not end is rolled back, and the
// user reads the message (a failure of the disk or of a lock in the catalogue's
// words).

#include <functional>
#include <utility>

// Runs the operation; false when a failure ended it (shown to the user by then).
bool Executa_Operacao(const std::function<void()>& operacao);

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
