#pragma once
// A report laid out into pages: what is drawn where, with every text evaluated and every
// image read. It no longer depends on the data, the variables or the files it came from
// (the QR bitmap is overwritten by the next label). Cheap to copy.
#include <QFont>
#include <QImage>
#include <QLineF>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>

class QPainter;
class QPrinter;
class QPageLayout;

namespace report {

// One thing drawn on a page; lengths in millimetres from the page's top-left corner.
struct Drawn {
    enum class Kind { Text, Image, Line, Box };
    Kind kind = Kind::Text;
    QRectF rect;
    QLineF line;
    QString text;
    QFont font;
    int align = 0;
    bool wrap = false;
    int frameSides = 0;
    double padding = 0;
    double penWidth = 0.2;
    QColor color;
    QColor fill;
    QImage image;
    bool keepAspect = true;
};

class Document {
public:
    Document();
    Document(QString title, QSizeF pageSizeMm, QList<QList<Drawn>> pages);

    QString title() const;
    QSizeF pageSizeMm() const;
    int pageCount() const;
    const QList<Drawn>& page(int index) const;
    // The texts drawn on a page, in drawing order.
    QStringList pageTexts(int index) const;

    // Paints a page with its top-left corner at the painter's origin.
    void paintPage(QPainter& painter, int index, double pixelsPerMm) const;
    QImage pageImage(int index, int dpi = 150) const;
    // All pages, each copy after the other.
    bool writePdf(const QString& path, int copies = 1) const;
    QByteArray toPdf(int copies = 1) const;
    // Sets the paper to the page size without margins and paints every page `copies` times.
    bool print(QPrinter& printer, int copies = 1) const;
    QPageLayout pageLayout() const;

private:
    struct Data;
    std::shared_ptr<const Data> d_;
};

}  // namespace report
