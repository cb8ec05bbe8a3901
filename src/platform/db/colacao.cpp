#include "colacao.h"

#include "conexao.h"

#include <QCollator>
#include <QLocale>

#include <sqlite3.h>

namespace db {

namespace {

int ComparaPortugues(void*, int n1, const void* t1, int n2, const void* t2) {
    // One collator per thread: a connection may work on a thread of its own (the
    // start-up's compaction), and a collator is not shared between threads.
    static thread_local const QCollator colador = [] {
        QCollator c(QLocale(QLocale::Portuguese, QLocale::Brazil));
        c.setCaseSensitivity(Qt::CaseInsensitive);
        c.setNumericMode(false);
        return c;
    }();
    const QString a = QString::fromUtf8(static_cast<const char*>(t1), n1);
    const QString b = QString::fromUtf8(static_cast<const char*>(t2), n2);
    const int r = colador.compare(a, b);
    if (r != 0)
        return r;
    // Names the collator holds equal still need a stable order.
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

void RegistraColacoes(sqlite3* h) {
    const int rc = sqlite3_create_collation(h, ColacaoPortugues, SQLITE_UTF8, nullptr, ComparaPortugues);
    if (rc != SQLITE_OK)
        LancaErroSqlite(h, rc, QStringLiteral("Colação %1").arg(QLatin1String(ColacaoPortugues)));
}

} // namespace db
