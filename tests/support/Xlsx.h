#pragma once
// Reading back what an export wrote: members of a zip archive and the first sheet of an
// .xlsx workbook.
#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

namespace testing_support {

// One member of a zip archive (stored or deflated), found through the central directory;
// empty when there is none.
QByteArray zipEntry(const QString& zipPath, const QString& name);

struct XlsxCell {
    QString type;  // "s" text, "n" number, "b" Boolean
    QString value;
    QString format;  // the cell's number format code ("General" when it has none)
};

// Cells of the first sheet by reference ("B3"), texts resolved; merged ranges apart.
struct XlsxSheet {
    QMap<QString, XlsxCell> cells;
    QStringList merged;
    QStringList strings;

    explicit XlsxSheet(const QString& path);
    QString text(const QString& ref) const { return cells.value(ref).value; }
    bool isNumber(const QString& ref) const { return cells.contains(ref) && cells[ref].type == u"n"; }
    double number(const QString& ref) const { return cells.value(ref).value.toDouble(); }
    QString format(const QString& ref) const { return cells.value(ref).format; }
};

}  // namespace testing_support
