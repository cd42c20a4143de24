/*
 * Holds finished pages as lists of drawing items in millimetres and paints them onto an image, a
 * PDF or a printer. The three outputs differ only in how they open their device and compute k, the
 * device units per millimetre; paintPage then does all the drawing. The page data sits behind one
 * shared pointer to const, so copies of a document share it and nothing alters it after
 * construction. Page layout and resolution have to be set before a painter begins on the device.
 */
#include "platform/report/Document.h"

#include <QBuffer>
#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

namespace report {

struct Document::Data {
    QString title;
    QSizeF size;
    QList<QList<Drawn>> pages;
};

Document::Document() : Document(QString(), QSizeF(210, 297), {}) {}

Document::Document(QString title, QSizeF pageSizeMm, QList<QList<Drawn>> pages)
    : d_(std::make_shared<const Data>(Data{std::move(title), pageSizeMm, std::move(pages)}))
{
}

QString Document::title() const { return d_->title; }
QSizeF Document::pageSizeMm() const { return d_->size; }
int Document::pageCount() const { return int(d_->pages.size()); }
const QList<Drawn>& Document::page(int index) const { return d_->pages.at(index); }

QStringList Document::pageTexts(int index) const
{
    // An image item may carry text too, such as the path it was loaded from, so the kind decides
    // what counts as printed text.
    QStringList out;
    for (const Drawn& d : page(index))
        if (d.kind == Drawn::Kind::Text)
            out.append(d.text);
    return out;
}

namespace {

QRectF px(const QRectF& mm, double k)
{
    return QRectF(mm.x() * k, mm.y() * k, mm.width() * k, mm.height() * k);
}

QPen penFor(const Drawn& d, double k)
{
    QPen pen(d.color);
    // The floor of one device unit keeps thin lines visible: 0.2 mm at 100 dpi is 0.79 pixels and
    // becomes 1, while at 600 dpi it is 4.7 and stays.
    pen.setWidthF(std::max(d.penWidth * k, 1.0));
    // Frame sides are separate lines; square caps extend each by half its width so that the
    // corners close.
    pen.setCapStyle(Qt::SquareCap);
    return pen;
}

void paintFrame(QPainter& p, const Drawn& d, double k)
{
    // frameSides is a bit mask: 1 left, 2 top, 4 right, 8 bottom, so 15 is a full frame and 10
    // only the horizontal rules.
    if (!d.frameSides || d.penWidth <= 0)
        return;
    const QRectF r = px(d.rect, k);
    p.setPen(penFor(d, k));
    if (d.frameSides & 1)
        p.drawLine(r.topLeft(), r.bottomLeft());
    if (d.frameSides & 2)
        p.drawLine(r.topLeft(), r.topRight());
    if (d.frameSides & 4)
        p.drawLine(r.topRight(), r.bottomRight());
    if (d.frameSides & 8)
        p.drawLine(r.bottomLeft(), r.bottomRight());
}

}  // namespace

void Document::paintPage(QPainter& p, int index, double k) const
{
    // Point sizes are turned into the painter's units here, so a page looks the same on a
    // screen image, a PDF and a printer whatever their resolution.
    const double deviceDpi = p.device() ? p.device()->logicalDpiY() : 72.0;
    // A font's point size is resolved by the device's own dpi, which need not match k. At k =
    // 150/25.4 on a 96 dpi device the factor is 150/96 = 1.5625; when both agree it is 1.
    const double fontScale = k * 25.4 / deviceDpi;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::LosslessImageRendering, true);
    for (const Drawn& d : page(index)) {
        switch (d.kind) {
        case Drawn::Kind::Text: {
            const QRectF r = px(d.rect, k);
            if (d.fill.isValid())
                p.fillRect(r, d.fill);
            QFont f = d.font;
            f.setPointSizeF(d.font.pointSizeF() * fontScale);
            p.setFont(f);
            p.setPen(d.color);
            p.drawText(r.adjusted(d.padding * k, 0, -d.padding * k, 0), d.align | (d.wrap ? Qt::TextWordWrap : 0),
                       d.text);
            // The frame comes after the fill and the text, so neither can cover it.
            paintFrame(p, d, k);
            break;
        }
        case Drawn::Kind::Image: {
            if (!d.image.isNull()) {
                QRectF r = px(d.rect, k);
                if (d.keepAspect) {
                    // A square image in a 40 by 20 mm cell becomes 20 by 20 mm and is centred,
                    // leaving 10 mm on either side.
                    QSizeF s = QSizeF(d.image.size()).scaled(r.size(), Qt::KeepAspectRatio);
                    r = QRectF(r.center() - QPointF(s.width() / 2, s.height() / 2), s);
                }
                // A code's modules stay sharp: no smoothing when scaled.
                p.setRenderHint(QPainter::SmoothPixmapTransform, false);
                p.drawImage(r, d.image);
            }
            paintFrame(p, d, k);
            break;
        }
        case Drawn::Kind::Line:
            if (d.penWidth > 0) {
                p.setPen(penFor(d, k));
                p.drawLine(QLineF(d.line.p1() * k, d.line.p2() * k));
            }
            break;
        case Drawn::Kind::Box:
            // Border and fill are independent: a zero pen width still leaves a filled area, and an
            // invalid fill colour an empty outline.
            p.setPen(d.penWidth > 0 ? penFor(d, k) : QPen(Qt::NoPen));
            p.setBrush(d.fill.isValid() ? QBrush(d.fill) : QBrush(Qt::NoBrush));
            p.drawRect(px(d.rect, k));
            p.setBrush(Qt::NoBrush);
            break;
        }
    }
    p.restore();
}

QImage Document::pageImage(int index, int dpi) const
{
    const double k = dpi / 25.4;
    // A4 at 150 dpi gives 1240 by 1754 pixels; the minimum of 1 keeps the image valid for a tiny
    // or empty page size.
    QImage img(qMax(1, qRound(d_->size.width() * k)), qMax(1, qRound(d_->size.height() * k)),
               QImage::Format_RGB32);
    // Must precede the painting, because paintPage reads the image's dpi to scale the fonts.
    img.setDotsPerMeterX(qRound(dpi / 0.0254));
    img.setDotsPerMeterY(qRound(dpi / 0.0254));
    img.fill(Qt::white);
    QPainter p(&img);
    paintPage(p, index, k);
    p.end();
    return img;
}

QPageLayout Document::pageLayout() const
{
    const QSizeF s = d_->size;
    // The paper is described upright and turned by the orientation: a 100 by 60 mm label becomes
    // 60 by 100 mm, landscape. ExactMatch keeps Qt from replacing it with a standard size that is
    // merely close.
    const QSizeF portrait(qMin(s.width(), s.height()), qMax(s.width(), s.height()));
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                       s.width() > s.height() ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}

QByteArray Document::toPdf(int copies) const
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(600);
        writer.setPageLayout(pageLayout());
        writer.setTitle(d_->title);
        writer.setCreator(d_->title);
        QPainter p(&writer);
        const double k = writer.resolution() / 25.4;
        // The device already has its first page when painting begins, so newPage comes before
        // every page but that one. The flag lives outside the copy loop so that a second copy also
        // starts on a fresh page.
        bool first = true;
        for (int c = 0; c < qMax(1, copies); ++c) {
            for (int i = 0; i < pageCount(); ++i) {
                if (!first)
                    writer.newPage();
                first = false;
                paintPage(p, i, k);
            }
        }
        p.end();
    }
    return bytes;
}

bool Document::writePdf(const QString& path, int copies) const
{
    // The PDF is complete in memory before the target is opened and truncated; a short write or
    // failed flush also counts as failure.
    const QByteArray bytes = toPdf(copies);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(bytes) == bytes.size() && f.flush();
}

bool Document::print(QPrinter& printer, int copies) const
{
    // Puts the painter's origin at the paper's corner, from which the items are measured, instead
    // of at the printable area.
    printer.setFullPage(true);
    printer.setPageLayout(pageLayout());
    printer.setDocName(d_->title);
    QPainter p;
    if (!p.begin(&printer))
        return false;
    const double k = printer.resolution() / 25.4;
    bool first = true;
    for (int c = 0; c < qMax(1, copies); ++c) {
        for (int i = 0; i < pageCount(); ++i) {
            if (!first && !printer.newPage()) {
                p.end();
                return false;
            }
            first = false;
            paintPage(p, i, k);
        }
    }
    return p.end();
}

}  // namespace report
