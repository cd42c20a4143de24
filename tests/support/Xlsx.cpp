/*
 * Reads an .xlsx workbook with just zlib and an XML stream reader, so tests can check cells
 * without a spreadsheet library. zipEntry() unpacks one archive member into memory, and the
 * XlsxSheet constructor calls it for the shared strings, the styles and the first sheet. The
 * strings and styles are read first because cells refer to them by index. A member that is not
 * found comes back as empty bytes, which simply adds nothing to the result.
 */
#include "tests/support/Xlsx.h"

#include <QFile>
#include <QXmlStreamReader>

#include <zlib.h>

namespace testing_support {

namespace {

// Little-endian number of up to 4 bytes, read from the highest byte down: 34 12 gives 0x12, then
// 0x1234. The quint8 cast stops bytes above 0x7F from being sign-extended.
quint32 le(const QByteArray& b, qsizetype at, int bytes)
{
    quint32 v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | quint8(b[at + i]);
    return v;
}

// Number format codes by the style index of a cell (its "s" attribute), built-in ids included.
QStringList cellFormats(const QByteArray& stylesXml)
{
    QMap<int, QString> codes{{0, "General"}, {1, "0"}, {2, "0.00"}, {3, "#,##0"}, {4, "#,##0.00"},
                             {9, "0%"},      {10, "0.00%"}, {14, "m/d/yyyy"}};
    QStringList out;
    QXmlStreamReader x(stylesXml);
    // Style sheets also hold xf elements in cellStyleXfs; only those in cellXfs are counted by a
    // cell's "s", so others would shift the indexes.
    bool inCellXfs = false;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isEndElement() && x.name() == u"cellXfs")
            inCellXfs = false;
        if (!x.isStartElement())
            continue;
        // Custom codes precede cellXfs in a style sheet, so they are in the map before an xf looks
        // them up. An id with no known code gives "?".
        if (x.name() == u"numFmt")
            codes[x.attributes().value(QStringLiteral("numFmtId")).toInt()] =
                x.attributes().value(QStringLiteral("formatCode")).toString();
        else if (x.name() == u"cellXfs")
            inCellXfs = true;
        else if (inCellXfs && x.name() == u"xf")
            out.append(codes.value(x.attributes().value(QStringLiteral("numFmtId")).toInt(), QStringLiteral("?")));
    }
    return out;
}

}  // namespace

QByteArray zipEntry(const QString& zipPath, const QString& name)
{
    QFile f(zipPath);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray zip = f.readAll();
    // The end record sits at the tail, after the members, hence the search from the back. It holds
    // the entry count at offset 10 and the directory's start at 16.
    const qsizetype end = zip.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (end < 0)
        return {};
    qsizetype at = le(zip, end + 16, 4);
    for (quint32 n = le(zip, end + 10, 2); n > 0; --n) {
        const int method = int(le(zip, at + 10, 2));
        const quint32 packed = le(zip, at + 20, 4), size = le(zip, at + 24, 4);
        const int nameLen = int(le(zip, at + 28, 2));
        const int skip = nameLen + int(le(zip, at + 30, 2)) + int(le(zip, at + 32, 2));
        const quint32 local = le(zip, at + 42, 4);
        if (zip.mid(at + 46, nameLen) == name.toUtf8()) {
            // The local header repeats the name and extra lengths, and its extra field may differ
            // in size from the directory's, so the data start is worked out from the local values
            // after its 30 fixed bytes.
            const qsizetype data = local + 30 + le(zip, local + 26, 2) + le(zip, local + 28, 2);
            if (method == 0)
                return zip.mid(data, size);
            QByteArray out(qsizetype(size), '\0');
            z_stream z{};
            // Negative window bits mean raw deflate, as zip members carry no zlib header.
            inflateInit2(&z, -MAX_WBITS);
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zip.constData() + data));
            z.avail_in = packed;
            z.next_out = reinterpret_cast<Bytef*>(out.data());
            z.avail_out = size;
            // The output buffer has the full unpacked size, so one call must reach the stream end;
            // anything else counts as failure and gives an empty result.
            const int rc = inflate(&z, Z_FINISH);
            inflateEnd(&z);
            return rc == Z_STREAM_END ? out : QByteArray();
        }
        // A directory entry is 46 fixed bytes plus name, extra field and comment: a 13-byte name
        // alone puts the next one 59 bytes on.
        at += 46 + skip;
    }
    return {};
}

XlsxSheet::XlsxSheet(const QString& path)
{
    QXmlStreamReader ss(zipEntry(path, QStringLiteral("xl/sharedStrings.xml")));
    while (!ss.atEnd()) {
        ss.readNext();
        // One si is one string index, though formatted text splits it into several t runs: "To"
        // and "tal" join as "Total".
        if (ss.isStartElement() && ss.name() == u"si")
            strings.append(QString());
        else if (ss.isStartElement() && ss.name() == u"t")
            strings.last() += ss.readElementText();
    }
    const QStringList formats = cellFormats(zipEntry(path, QStringLiteral("xl/styles.xml")));
    QXmlStreamReader x(zipEntry(path, QStringLiteral("xl/worksheets/sheet1.xml")));
    QString ref, type;
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement())
            continue;
        if (x.name() == u"c") {
            ref = x.attributes().value(QStringLiteral("r")).toString();
            type = x.attributes().value(QStringLiteral("t")).toString();
            // A missing "s" reads as 0, the first style.
            const int style = x.attributes().value(QStringLiteral("s")).toInt();
            // A missing "t" means a number. A cell without a v element keeps its empty value.
            cells[ref] = {type.isEmpty() ? QStringLiteral("n") : type, {}, formats.value(style, QStringLiteral("General"))};
        } else if (x.name() == u"v") {
            const QString v = x.readElementText();
            // For type "s" the v text is an index into strings; one past the end gives an empty
            // text.
            cells[ref].value = type == u"s" ? strings.value(v.toInt()) : v;
        } else if (x.name() == u"mergeCell") {
            merged.append(x.attributes().value(QStringLiteral("ref")).toString());
        }
    }
}

}  // namespace testing_support
