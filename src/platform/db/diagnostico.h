#pragma once
// What the database layer counts, for tests.

#include <QtGlobal>

namespace db {

// Statements prepared by the process so far; one found again in a connection's cache
// is not prepared again.
quint64 ComandosPreparadosNoProcesso();

} // namespace db
