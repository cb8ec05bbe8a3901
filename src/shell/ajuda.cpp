#include "shell/ajuda.h"

#include <QFile>
#include <QtEndian>

#include <chm_lib.h>

// The internal files of a compiled help file read here:
// - "/#SYSTEM": a version (4 bytes), then records of code (2 bytes), length (2 bytes)
//   and data; code 2 holds the start topic as a text ended by NUL.
// - "/#IVB": the length of the map (4 bytes), then pairs of context id and offset
//   (4 bytes each) into "/#STRINGS", which holds NUL-ended topic names. The help
//   compiler writes these names as the project saw them on disk, so a name is matched
//   to the file's own path by its longest tail that the file holds.

struct ArquivoAjuda::Dados {
    chmFile* chm = nullptr;
    ~Dados() {
        if (chm)
            chm_close(chm);
    }
};

ArquivoAjuda::ArquivoAjuda() = default;
ArquivoAjuda::~ArquivoAjuda() = default;

bool ArquivoAjuda::Aberto() const {
    return d_ && d_->chm;
}

std::optional<QByteArray> ArquivoAjuda::Le(const QString& caminho) const {
    if (!Aberto())
        return std::nullopt;
    chmUnitInfo info;
    const QByteArray nome = caminho.toUtf8();
    if (chm_resolve_object(d_->chm, nome.constData(), &info) != CHM_RESOLVE_SUCCESS)
        return std::nullopt;
    QByteArray dados(qsizetype(info.length), '\0');
    const LONGINT64 lidos = chm_retrieve_object(
        d_->chm, &info, reinterpret_cast<unsigned char*>(dados.data()), 0, LONGINT64(info.length));
    if (lidos != LONGINT64(info.length))
        return std::nullopt;
    return dados;
}

QString ArquivoAjuda::Resolve(const QByteArray& nome) const {
    QString caminho = QString::fromUtf8(nome).replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!caminho.startsWith(QLatin1Char('/')))
        caminho.prepend(QLatin1Char('/'));
    for (qsizetype i = 0; i >= 0 && i < caminho.size(); i = caminho.indexOf(QLatin1Char('/'), i + 1)) {
        const QString cauda = caminho.mid(i);
        chmUnitInfo info;
        if (chm_resolve_object(d_->chm, cauda.toUtf8().constData(), &info) == CHM_RESOLVE_SUCCESS)
            return cauda;
    }
    return QString();
}

bool ArquivoAjuda::Abre(const QString& arquivo) {
    d_ = std::make_unique<Dados>();
    arquivo_ = arquivo;
    inicial_.clear();
    contextos_.clear();
    d_->chm = chm_open(QFile::encodeName(arquivo).constData());
    if (!d_->chm)
        return false;

    if (const auto sistema = Le(QStringLiteral("/#SYSTEM"))) {
        const QByteArray& s = *sistema;
        for (qsizetype p = 4; p + 4 <= s.size();) {
            const quint16 codigo = qFromLittleEndian<quint16>(s.constData() + p);
            const quint16 tamanho = qFromLittleEndian<quint16>(s.constData() + p + 2);
            p += 4;
            if (p + tamanho > s.size())
                break;
            if (codigo == 2)
                inicial_ = Resolve(QByteArray(s.constData() + p, tamanho).split('\0').first());
            p += tamanho;
        }
    }

    const auto mapa = Le(QStringLiteral("/#IVB"));
    const auto nomes = Le(QStringLiteral("/#STRINGS"));
    if (mapa && nomes && mapa->size() >= 4) {
        const QByteArray& m = *mapa;
        const qsizetype fim = std::min<qsizetype>(
            m.size(), 4 + qsizetype(qFromLittleEndian<quint32>(m.constData())));
        for (qsizetype p = 4; p + 8 <= fim; p += 8) {
            const qint32 contexto = qFromLittleEndian<qint32>(m.constData() + p);
            const quint32 deslocamento = qFromLittleEndian<quint32>(m.constData() + p + 4);
            if (deslocamento >= quint32(nomes->size()))
                continue;
            const QByteArray nome(nomes->constData() + deslocamento);
            const QString caminho = Resolve(nome);
            if (!caminho.isEmpty())
                contextos_.insert(contexto, caminho);
        }
    }
    return true;
}

QString ArquivoAjuda::Topico(int contexto) const {
    if (contexto == 0)
        return inicial_;
    return contextos_.value(contexto);
}
