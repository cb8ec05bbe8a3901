#include "shell/copia_paralela.h"

#include <QFile>
#include <QFileInfo>

void CopiaParalela::Comeca(const QString& novo, std::function<void()> escreve) {
    if (QFileInfo::exists(novo))
        return;
    novo_ = novo;
    copia_ = std::async(std::launch::async, std::move(escreve));
}

void CopiaParalela::Conclui() {
    try {
        copia_.get();
    } catch (...) {
        // A copy that failed part way (written but not synced) goes before its failure
        // is told.
        QFile::remove(novo_);
        throw;
    }
}

void CopiaParalela::Descarta() noexcept {
    if (!copia_.valid())
        return;
    try {
        copia_.get();
    } catch (...) {
        // The copy is given up whatever became of it: its own failure, of any kind,
        // changes nothing of what follows, and the copy goes below all the same. The
        // start reports the outcome that made it give the copy up.
    }
    QFile::remove(novo_);
}

CopiaParalela::~CopiaParalela() { Descarta(); }
