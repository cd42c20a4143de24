/*
 * Turns Qt values into the texts and storage kinds that SQL work needs, and reads stored texts
 * back. Dates go out through toDbDateTime and return through parseDbDateTime, which accepts the
 * full form for years 1 to 9999. storageText sends dates the same way, so bound values and
 * literals agree. likeLiteral escapes wildcards but leaves quotes alone, so a pattern placed in
 * SQL text still has to pass through quoted. The functions keep no state between calls.
 */
#include "platform/data/Types.h"

namespace db {

DbError::DbError(const QString& message, Kind kind)
    : std::runtime_error(message.toStdString()), message_(message), kind_(kind)
{
}

namespace {

// "yyyy-MM-dd HH:mm:ss.zzz" written directly: every saved row formats dates, and the
// general formatter parses its pattern each time. Years outside 1..9999 go the general way.
QString dbText(const QDate& d, const QTime& t)
{
    // Exactly the 23 characters of the form; the fixed offsets below fill every one, so no
    // terminator is needed.
    char16_t out[23];
    // Fills a field from its last digit backwards, which gives the leading zeros: value 7 with
    // width 2 becomes "07". A value wider than its field would lose its high digits, hence the
    // year check before dbText is called.
    const auto put = [&out](int at, int value, int width) {
        for (int i = width - 1; i >= 0; --i, value /= 10)
            out[at + i] = char16_t(u'0' + value % 10);
    };
    put(0, d.year(), 4);
    out[4] = u'-';
    put(5, d.month(), 2);
    out[7] = u'-';
    put(8, d.day(), 2);
    out[10] = u' ';
    put(11, t.hour(), 2);
    out[13] = u':';
    put(14, t.minute(), 2);
    out[16] = u':';
    put(17, t.second(), 2);
    out[19] = u'.';
    put(20, t.msec(), 3);
    return QString(reinterpret_cast<const QChar*>(out), 23);
}

bool plainYear(const QDate& d)
{
    return d.isValid() && d.year() >= 1 && d.year() <= 9999;
}

}  // namespace

// Writes the date and time as the value itself carries them, without converting between time
// zones.
QString toDbDateTime(const QDateTime& dt)
{
    if (dt.isValid() && plainYear(dt.date()))
        return dbText(dt.date(), dt.time());
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

QString toDbDateTime(const QDate& d)
{
    if (plainYear(d))
        return dbText(d, QTime(0, 0));
    return d.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00.000");
}

// Reads exactly n ASCII digits at pos. ok is only ever cleared, never set, so a caller can chain
// several reads and test it once.
static int digits(QStringView s, qsizetype pos, int n, bool* ok)
{
    if (pos + n > s.size()) {
        *ok = false;
        return 0;
    }
    int v = 0;
    for (int i = 0; i < n; ++i) {
        const QChar c = s[pos + i];
        if (c < u'0' || c > u'9') {
            *ok = false;
            return 0;
        }
        v = v * 10 + (c.unicode() - u'0');
    }
    return v;
}

// Reads by fixed position after trimming, and returns an invalid QDateTime for text it cannot
// accept. A bare date gives midnight; once anything follows the date, hour and minute are
// required, while seconds and fraction may be missing.
QDateTime parseDbDateTime(QStringView text)
{
    const QStringView s = text.trimmed();
    bool ok = true;
    const int y = digits(s, 0, 4, &ok);
    // The length test has to come before s[4] is read, and it also covers the month and day
    // positions used next.
    if (!ok || s.size() < 10 || (s[4] != u'-' && s[4] != u'/'))
        return {};
    const int mo = digits(s, 5, 2, &ok);
    const int d = digits(s, 8, 2, &ok);
    if (!ok)
        return {};
    const QDate date(y, mo, d);
    if (!date.isValid())
        return {};
    int h = 0, mi = 0, se = 0, ms = 0;
    if (s.size() > 10) {
        if (s[10] != u' ' && s[10] != u'T')
            return {};
        h = digits(s, 11, 2, &ok);
        mi = digits(s, 14, 2, &ok);
        if (!ok)
            return {};
        if (s.size() >= 19)
            se = digits(s, 17, 2, &ok);
        if (s.size() >= 21 && s[19] == u'.') {
            // one to three fraction digits
            int n = 0;
            qsizetype i = 20;
            while (i < s.size() && n < 3 && s[i].isDigit()) {
                ms = ms * 10 + (s[i].unicode() - u'0');
                ++i, ++n;
            }
            // Scales a short fraction to milliseconds: ".7" leaves the loop above with ms 7 and n
            // 1, and two rounds here make it 700. Digits after the third are ignored.
            while (n++ < 3)
                ms *= 10;
        }
        if (!ok)
            return {};
    }
    // digits checks only that these are digits; QTime rejects values out of range, such as hour
    // 25.
    const QTime time(h, mi, se, ms);
    if (!time.isValid())
        return {};
    return QDateTime(date, time);
}

StorageKind storageKind(const QVariant& v)
{
    // Tested before the type, so a null variant that still carries a type such as Int counts as
    // Null.
    if (!v.isValid() || v.isNull())
        return StorageKind::Null;
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::Short:
        return StorageKind::Int;
    case QMetaType::Double:
    case QMetaType::Float:
        return StorageKind::Float;
    case QMetaType::QByteArray:
        return StorageKind::Blob;
    default:
        return StorageKind::Text;
    }
}

// Dates are picked out first because QVariant's own conversion writes the ISO form with a 'T',
// which would not sort together with the stored form.
QString storageText(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDateTime)
        return toDbDateTime(v.toDateTime());
    if (v.typeId() == QMetaType::QDate)
        return toDbDateTime(v.toDate());
    return v.toString();
}

// Builds the complete literal with its outer quotes: O'Brien becomes 'O''Brien'. The position in
// the error message is one-based and counts UTF-16 units.
QString quoted(const QString& value)
{
    QString out;
    out.reserve(value.size() + 2);
    out += u'\'';
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        // A NUL ends the statement text early, and half a surrogate pair has no UTF-8 form:
        // either would send a statement other than the one written.
        const bool paired = c.isHighSurrogate() && i + 1 < value.size() && value[i + 1].isLowSurrogate();
        if (c.isNull() || (c.isSurrogate() && !paired && !(c.isLowSurrogate() && i > 0 && value[i - 1].isHighSurrogate())))
            throw DbError(QStringLiteral("文字中含有不能保存的字符（第%1个字符）！").arg(i + 1));
        if (c == u'\'')
            out += u'\'';
        out += c;
    }
    out += u'\'';
    return out;
}

// Adds neither quotes nor wildcards: 50%_a becomes 50\%\_a, and the caller puts its own % around
// the result.
QString likeLiteral(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'%' || c == u'_' || c == u'[' || c == u'\\')
            out += u'\\';
        out += c;
    }
    return out;
}

QString likeEscape()
{
    return QStringLiteral(" escape '\\'");
}

// Maps a declared column type by name, ignoring case; the first matching test wins. "nvarchar(50)"
// gives Text with size 50, and "decimal(18,4)" gives Float with size 18, the number before the
// comma. A length that is no number, as in "varchar(max)", leaves size at 0.
FieldType fieldTypeFromDeclared(QStringView declared, int* size)
{
    if (size)
        *size = 0;
    QString t = declared.trimmed().toString().toLower();
    if (t.isEmpty())
        return FieldType::Unknown;
    const qsizetype paren = t.indexOf(u'(');
    if (paren >= 0) {
        if (size) {
            const qsizetype close = t.indexOf(u')', paren);
            const QString inner = t.mid(paren + 1, close - paren - 1).section(u',', 0, 0).trimmed();
            bool ok = false;
            const int n = inner.toInt(&ok);
            if (ok)
                *size = n;
        }
        // The name tests below compare whole words in places, so the length part must be gone by
        // then.
        t = t.left(paren).trimmed();
    }
    if (t == u"bit" || t == u"boolean" || t == u"bool")
        return FieldType::Boolean;
    if (t.contains(u"int"))
        return FieldType::Integer;
    if (t == u"float" || t == u"real" || t == u"double" || t.startsWith(u"decimal") || t.startsWith(u"numeric")
        || t.contains(u"money"))
        return FieldType::Float;
    if (t.contains(u"date") || t.contains(u"time"))
        return FieldType::DateTime;
    if (t.contains(u"char") || t.contains(u"text") || t.contains(u"clob"))
        return FieldType::Text;
    if (t.contains(u"blob") || t.contains(u"binary") || t == u"image")
        return FieldType::Blob;
    return FieldType::Unknown;
}

}  // namespace db
