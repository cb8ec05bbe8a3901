#include "impressora_qt.h"

#include "escolha.h"
#include "platform/arquivo/arquivo_novo.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QPrinter>

namespace impressao {

std::function<void(const QString&)> Documento_Em_Arquivo;

ImpressoraQt::ImpressoraQt() { DefineFonte(QStringLiteral("Courier New"), 10); }

ImpressoraQt::ImpressoraQt(const QString& arquivoPdf) : arquivoPdf_(arquivoPdf) {
    DefineFonte(QStringLiteral("Courier New"), 10);
}

ImpressoraQt::~ImpressoraQt() {
    if (!pintor_ || !pintor_->isActive())
        return;
    // A document for a printer is finished, as the system does when a program ends; one
    // for a file is not put in place, since nobody could be told if that failed.
    if (pdf_)
        abandonaDocumento();
    else
        pintor_->end();
}

bool ImpressoraQt::Instalada() const { return !arquivoPdf_.isEmpty() || Ha_Onde_Imprimir(); }

QPrinter& ImpressoraQt::impressora() const {
    // Between documents the system printer follows a set-up chosen since it was made.
    const bool emDocumento = pintor_ && pintor_->isActive();
    if (impressora_ && arquivoPdf_.isEmpty() && !emDocumento && geracao_ != Geracao_Escolha())
        impressora_.reset();
    if (!impressora_) {
        impressora_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        if (arquivoPdf_.isEmpty()) {
            Aplica_Escolha(*impressora_);
            geracao_ = Geracao_Escolha();
        } else {
            impressora_->setOutputFormat(QPrinter::PdfFormat);
        }
    }
    return *impressora_;
}

void ImpressoraQt::DefineFonte(const QString& familia, double pontos) {
    fonte_ = QFont(familia);
    fonte_.setStyleHint(QFont::TypeWriter);
    fonte_.setFixedPitch(true);
    fonte_.setPointSizeF(pontos);
    if (pintor_ && pintor_->isActive())
        pintor_->setFont(fonte_);
}

QSizeF ImpressoraQt::celula() const {
    QFontMetricsF m(fonte_, &impressora());
    return {m.horizontalAdvance(QLatin1Char('M')), m.lineSpacing()};
}

double ImpressoraQt::ScaleWidth() const {
    return impressora().pageRect(QPrinter::DevicePixel).width() / celula().width();
}

double ImpressoraQt::ScaleHeight() const {
    return impressora().pageRect(QPrinter::DevicePixel).height() / celula().height();
}

QPainter& ImpressoraQt::pintor() {
    if (!pintor_)
        pintor_ = std::make_unique<QPainter>();
    if (!pintor_->isActive()) {
        if (!Instalada()) {
            impressora_.reset();
            throw Erro(ErroImpressora, QStringLiteral("Erro de impressora"));
        }
        QPrinter& impressora = this->impressora();
        const QString arquivo = arquivoPdf_.isEmpty() ? Arquivo_Escolhido() : arquivoPdf_;
        if (arquivo.isEmpty()) {
            dispositivo_ = &impressora;
        } else {
            // The document for a file is made in memory, on the set-up's page and
            // resolution, so that it is laid out as on the printer.
            memoria_ = std::make_unique<QBuffer>();
            memoria_->open(QIODevice::WriteOnly);
            pdf_ = std::make_unique<QPdfWriter>(memoria_.get());
            pdf_->setResolution(impressora.resolution());
            pdf_->setPageLayout(impressora.pageLayout());
            destino_ = arquivo;
            dispositivo_ = pdf_.get();
        }
        if (!pintor_->begin(dispositivo_)) {
            largaDocumento();
            impressora_.reset();
            throw Erro(ErroImpressora, QStringLiteral("Erro de impressora"));
        }
        pintor_->setFont(fonte_);
    }
    return *pintor_;
}

void ImpressoraQt::largaDocumento() {
    dispositivo_ = nullptr;
    pdf_.reset();
    memoria_.reset();
    destino_.clear();
}

void ImpressoraQt::desenhaTexto(double x, double y, const QString& texto, bool negrito) {
    QPainter& p = pintor();
    QFont f = fonte_;
    f.setBold(negrito);
    p.setFont(f);
    const QSizeF c = celula();
    const QFontMetricsF m(f, &impressora());
    p.drawText(QPointF(x * c.width(), y * c.height() + m.ascent()), texto);
}

void ImpressoraQt::desenhaLinha(double x1, double y1, double x2, double y2, int caneta) {
    QPainter& p = pintor();
    const QSizeF c = celula();
    // A pen of one device pixel of the printer's old resolution (1/96 inch).
    const double pixel = impressora().resolution() / 96.0;
    p.setPen(QPen(Qt::black, caneta * pixel));
    p.drawLine(QPointF(x1 * c.width(), y1 * c.height()), QPointF(x2 * c.width(), y2 * c.height()));
}

void ImpressoraQt::novaPagina() {
    pintor();
    if (!dispositivo_->newPage())
        throw Erro(ErroImpressora, QStringLiteral("Erro de impressora"));
}

void ImpressoraQt::terminaDocumento() {
    if (!pintor_ || !pintor_->isActive())
        return;
    const bool ok = pintor_->end();
    const bool emArquivo = pdf_ != nullptr;
    pdf_.reset(); // the writer is done with the memory
    const QByteArray pdf = memoria_ ? memoria_->data() : QByteArray();
    const QString destino = destino_;
    largaDocumento();
    impressora_.reset();
    ultimoArquivo_.clear();
    if (!ok)
        throw Erro(ErroImpressora, QStringLiteral("Erro de impressora"));
    if (!emArquivo)
        return;
    // The path told is the file's, whole, as it is on disk.
    const QString base = QFileInfo(destino).absoluteFilePath();
    QString arquivo;
    if (const auto falha =
            plataforma::Grava_Arquivo_Novo([&base](int n) { return Nome_Numerado(base, n); }, pdf, arquivo))
        throw Erro(falha->numero, falha->descricao);
    ultimoArquivo_ = arquivo;
    if (Documento_Em_Arquivo)
        Documento_Em_Arquivo(arquivo);
}

void ImpressoraQt::abandonaDocumento() {
    if (!pintor_ || !pintor_->isActive())
        return;
    // A printer's spooler takes its document back; a file's document was only in memory.
    if (!pdf_)
        impressora_->abort();
    pintor_->end();
    largaDocumento();
    impressora_.reset();
}

} // namespace impressao
