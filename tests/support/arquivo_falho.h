#pragma once
// Test support: a file device that fails after a given number of bytes, for the writers
// that replace a file through QSaveFile (the delivery file through its device factory,
// the backup copy through its write function). Without a limit it only counts, so that
// a run that succeeds tells how many bytes a fault walk has to try.

#include <QByteArray>
#include <QFileDevice>
#include <QSaveFile>

#include <functional>
#include <memory>

namespace teste {

class ArquivoFalho : public QSaveFile {
  public:
    // limite < 0: never fails. escritos, when given, receives the bytes that went through.
    ArquivoFalho(const QString& nome, qint64 limite, std::shared_ptr<qint64> escritos = nullptr)
        : QSaveFile(nome), limite_(limite), escritos_(escritos ? std::move(escritos) : std::make_shared<qint64>(0)) {}

  protected:
    qint64 writeData(const char* dados, qint64 tamanho) override {
        if (limite_ >= 0 && *escritos_ + tamanho > limite_) {
            // What fits goes through, as on a disk that fills in the middle of a write.
            const qint64 cabe = limite_ - *escritos_;
            if (cabe > 0 && QSaveFile::writeData(dados, cabe) == cabe)
                *escritos_ += cabe;
            return -1;
        }
        const qint64 n = QSaveFile::writeData(dados, tamanho);
        if (n > 0)
            *escritos_ += n;
        return n;
    }

  private:
    qint64 limite_;
    std::shared_ptr<qint64> escritos_;
};

// A write function for a writer that takes one (the backup copy): the bytes up to the
// limit reach the file, then the disk is full (61). limite < 0: everything is written.
inline std::function<int(QFileDevice&, const QByteArray&)> EscritaFalha(qint64 limite,
                                                                      std::shared_ptr<qint64> escritos = nullptr) {
    return [limite, escritos](QFileDevice& arquivo, const QByteArray& bytes) {
        const qint64 n = limite < 0 ? bytes.size() : qMin<qint64>(limite, bytes.size());
        const qint64 feitos = arquivo.write(bytes.constData(), n);
        if (escritos)
            *escritos += qMax<qint64>(feitos, 0);
        return feitos == bytes.size() ? 0 : 61;
    };
}

} // namespace teste
