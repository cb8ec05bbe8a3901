#pragma once
// The compiled help file: its topics, its start topic and the map from the numeric
// context ids of the windows and help items to their topics.

#include <QByteArray>
#include <QMap>
#include <QString>

#include <memory>
#include <optional>

class ArquivoAjuda {
  public:
    ArquivoAjuda();
    ~ArquivoAjuda();
    ArquivoAjuda(const ArquivoAjuda&) = delete;
    ArquivoAjuda& operator=(const ArquivoAjuda&) = delete;

    // Opens the file and reads its start topic and context map. False when the file
    // cannot be read as a help file.
    bool Abre(const QString& arquivo);
    bool Aberto() const;
    QString Arquivo() const { return arquivo_; }

    // Paths inside the file begin with "/" ("/topicos/inicio.htm").
    QString Topico_Inicial() const { return inicial_; }
    // The topic of a context id; context 0 (no window) is the start topic. Empty when
    // the file maps no topic to the id.
    QString Topico(int contexto) const;
    const QMap<int, QString>& Contextos() const { return contextos_; }

    // The contents of a path inside the file, or nothing when it holds no such path.
    std::optional<QByteArray> Le(const QString& caminho) const;

  private:
    struct Dados;
    QString Resolve(const QByteArray& nome) const;

    std::unique_ptr<Dados> d_;
    QString arquivo_;
    QString inicial_;
    QMap<int, QString> contextos_;
};
