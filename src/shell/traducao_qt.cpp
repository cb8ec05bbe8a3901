/*
 * Loads the translation before installing it, as a child of the application; with no application
 * object, or when either step fails, nothing stays allocated and null comes back.
 */
#include "traducao_qt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

QTranslator* Instala_Traducao_Qt(const QString& pasta) {
    auto* app = QCoreApplication::instance();
    if (!app)
        return nullptr;
    const QString onde =
        pasta.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : pasta;
    auto* traducao = new QTranslator(app);
    if (!traducao->load(QStringLiteral("qtbase_pt_BR"), onde) ||
        !QCoreApplication::installTranslator(traducao)) {
        delete traducao;
        return nullptr;
    }
    return traducao;
}
