#pragma once
// Test support: how long a test waits. A test waits for a condition or an event, never
// for a fixed time; the bound only ends the wait for what never comes, and holds on a
// busy machine of two cores (a window that shows in a second on a quiet machine may
// take a minute there). VORN_ESPERA_FATOR multiplies it: a slower machine, a debugger.

#include <QtCore/qtestsupport_core.h>
#include <QDeadlineTimer>
#include <QtGlobal>

#include <climits>

namespace teste {

// Three minutes, times VORN_ESPERA_FATOR when that is a positive number.
inline int LimiteEspera() {
    static const int limite = [] {
        constexpr double base = 180000;
        bool lido = false;
        const double fator = qEnvironmentVariable("VORN_ESPERA_FATOR").toDouble(&lido);
        return int(qMin(lido && fator > 0 ? base * fator : base, double(INT_MAX)));
    }();
    return limite;
}

// Runs the event loop until the condition holds; false if it never did within the bound.
template <class Condicao> [[nodiscard]] bool Espera(Condicao condicao) {
    return QTest::qWaitFor(condicao, LimiteEspera());
}

// The same for a condition that costs (a process run to look at the screen): asked at
// most once every `intervalo` milliseconds, the event loop running between.
template <class Condicao> [[nodiscard]] bool Espera(Condicao condicao, int intervalo) {
    const QDeadlineTimer limite(LimiteEspera());
    while (!condicao()) {
        if (limite.hasExpired())
            return false;
        QTest::qWait(int(qMin<qint64>(intervalo, limite.remainingTime())));
    }
    return true;
}

} // namespace teste
