#pragma once
// A report template: page setup, bands and their items, read from a hand-editable JSON
// text (the Report/<name>.rmf files). Lengths are millimetres; item positions are
// relative to the band's top-left corner inside the page margins.
//
//   { "name": "...",
//     "page": { "size": "A4" | "A5" | "Letter" | "100x70", "orientation": "portrait" | "landscape",
//               "margins": [left, top, right, bottom] },
//     "font": { "family": "WenQuanYi Zen Hei", "size": 9 },
//     "bands": [
//       { "kind": "pageHeader" | "title" | "data" | "summary" | "pageFooter",
//         "height": 10, "items": [ ... ], "showIf": "[FS]<>1",
//         // data bands only:
//         "dataSet": "RMDBMain", "newPage": false,
//         "header": { "height": 6, "items": [...] }, "footer": { "height": 6, "items": [...] } } ] }
//
// Items: { "type": "text", "x", "y", "w", "h", "text": "No. [orderNo]  [MJLen:#,0.00]",
//          "font": {...}, "align": "left|center|right", "valign": "top|center|bottom",
//          "wrap": true, "grow": true, "stretch": true, "frame": "ltrb" | "all", "frameWidth": 0.2,
//          "padding": 0.6, "color": "#000", "fill": "#eee" }   (framed or filled text: padding 0.6)
//        { "type": "image", "x", "y", "w", "h", "source": "[QRBARCODE]", "keepAspect": true }
//        { "type": "line", "x1", "y1", "x2", "y2", "width": 0.3 }
//        { "type": "box", "x", "y", "w", "h", "width": 0.3, "fill": "#eeeeee" }
// Every item and band may carry "showIf". Text between brackets is evaluated when printed:
// [field], [DataSet.field], [variable], [SUM(field)] (also COUNT, AVG, MIN, MAX),
// [#PAGE], [#PAGES], [#LINE], [#DATE]; ":format" after the name gives a display format
// ("#,0.00", "0.0", "yyyy-MM-dd"); "[[" prints a bracket.
#include <QColor>
#include <QFont>
#include <QLineF>
#include <QList>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

namespace report {

struct Item {
    enum class Kind { Text, Image, Line, Box };
    Kind kind = Kind::Text;
    QRectF rect;  // text, image, box
    QLineF line;  // line
    QString text;  // the text, or the image path expression
    QFont font;
    int align = Qt::AlignLeft | Qt::AlignVCenter;
    bool wrap = false;
    bool grow = false;  // the item, and its band, grow to fit wrapped text
    bool stretch = false;  // reaches down to the bottom of its band (table cells of a row)
    int frameSides = 0;  // FrameSide bits
    double padding = 0;  // left and right, inside the frame
    double penWidth = 0.2;  // frame, line and box
    QColor color = Qt::black;
    QColor fill;  // invalid = none
    bool keepAspect = true;
    QString showIf;
};

enum FrameSide { FrameLeft = 1, FrameTop = 2, FrameRight = 4, FrameBottom = 8 };

struct Section {
    double height = 0;
    QList<Item> items;
    bool isEmpty() const { return height <= 0 && items.isEmpty(); }
};

struct Band {
    enum class Kind { PageHeader, Title, Data, Summary, PageFooter };
    Kind kind = Kind::Data;
    Section body;
    QString showIf;
    // Data bands: one body per row of the data set (once when none is named); the header
    // comes before the first row and again at the top of each following page.
    QString dataSet;
    bool newPage = false;  // every row starts on a page of its own
    Section header;
    Section footer;
};

struct PageSetup {
    QSizeF size{210, 297};
    QMarginsF margins{10, 10, 10, 10};
};

struct Template {
    QString name;
    PageSetup page;
    QFont font;
    QList<Band> bands;

    // Empty with *error set when the text is no template.
    static std::optional<Template> parse(const QByteArray& text, QString* error);
};

// "A4", "A5", "A3", "B5", "Letter" or "<width>x<height>" in millimetres.
std::optional<QSizeF> parsePageSize(const QString& text);

// The family used when a template names none; it carries the Chinese glyphs.
QString defaultFontFamily();

}  // namespace report
