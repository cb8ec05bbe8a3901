#include "impressora_qt.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <QPrinter>
#include <QPrinterInfo>

namespace impressao {

namespace {
std::function<QStringList()>& ListaImpressoras() {
    static std::function<QStringList()> lista;
    return lista;
}
} // namespace

QStringList ImpressorasDoSistema() {
    if (ListaImpressoras())
        return ListaImpressoras()();
    return QPrinterInfo::availablePrinterNames();
}

void DefineImpressorasDoSistema(std::function<QStringList()> lista) { ListaImpressoras() = std::move(lista); }

ImpressoraQt::ImpressoraQt() { DefineFonte(QStringLiteral("Courier New"), 10); }

ImpressoraQt::ImpressoraQt(const QString& arquivoPdf) : arquivoPdf_(arquivoPdf) {
    DefineFonte(QStringLiteral("Courier New"), 10);
}

ImpressoraQt::~ImpressoraQt() {
    // A document left open is finished, as the system does when a program ends.
    if (pintor_ && pintor_->isActive())
        pintor_->end();
}

bool ImpressoraQt::Instalada() const {
    return !arquivoPdf_.isEmpty() || !ImpressorasDoSistema().isEmpty();
}

QPrinter& ImpressoraQt::impressora() const {
    if (!impressora_) {
        impressora_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        if (arquivoPdf_.isEmpty()) {
            const QPrinterInfo padrao = QPrinterInfo::defaultPrinter();
            if (!padrao.isNull())
                impressora_->setPrinterName(padrao.printerName());
        } else {
            impressora_->setOutputFormat(QPrinter::PdfFormat);
            impressora_->setOutputFileName(arquivoPdf_);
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
        if (!Instalada() || !pintor_->begin(&impressora())) {
            impressora_.reset();
            throw Erro(ErroImpressora, QStringLiteral("Erro de impressora"));
        }
        pintor_->setFont(fonte_);
    }
    return *pintor_;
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
    if (!impressora_->newPage())
        throw Erro(ErroImpressora, QStringLiteral("Erro de impressora"));
}

void ImpressoraQt::terminaDocumento() {
    if (pintor_ && pintor_->isActive()) {
        const bool ok = pintor_->end();
        impressora_.reset();
        if (!ok)
            throw Erro(ErroImpressora, QStringLiteral("Erro de impressora"));
    }
}

void ImpressoraQt::abandonaDocumento() {
    if (!pintor_ || !pintor_->isActive())
        return;
    impressora_->abort();
    pintor_->end();
    impressora_.reset();
    // A file printer has no spooler to take the document back: the file goes.
    if (!arquivoPdf_.isEmpty())
        QFile::remove(arquivoPdf_);
}

} // namespace impressao
