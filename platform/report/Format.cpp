/*
 * Turns values into the text a report shows, either plainly or by a picture for numbers or dates.
 * formatValue picks the route: a picture holding 0 or # goes to formatNumber, another one is used
 * as a Qt date format, and a value that suits neither falls back to displayText. formatNumber
 * chooses a section by sign and rounded value, parsePicture splits it into literals and digit
 * counts, and applyPicture writes the magnitude. The minus sign is added by formatNumber alone.
 */
#include "platform/report/Format.h"

#include "platform/data/Number.h"
#include "platform/data/Types.h"

#include <QDateTime>
#include <QLocale>

#include <cmath>

namespace report {
namespace {

bool isNumberPicture(const QString& f)
{
    for (QChar c : f) {
        if (c == QLatin1Char('0') || c == QLatin1Char('#'))
            return true;
    }
    return false;
}

bool isNumeric(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Long:
    case QMetaType::Short:
        return true;
    default:
        return false;
    }
}

QString plainNumber(double v)
{
    // The limit of 1e15 keeps the cast to qint64 in range. Other values get six decimals with the
    // trailing zeros cut: 2.5 goes from "2.500000" to "2.5".
    if (std::isfinite(v) && std::fabs(v) < 1e15 && v == std::trunc(v))
        return QString::number(qint64(v));
    QString s = QString::number(v, 'f', 6);
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s;
}

QString dateText(const QDateTime& dt)
{
    if (dt.time() == QTime(0, 0))
        return dt.toString(QStringLiteral("yyyy-MM-dd"));
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QDateTime asDateTime(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    // A plain date becomes the start of its day, which dateText then shows without a time.
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().startOfDay();
    if (v.typeId() == QMetaType::QString)
        return db::parseDbDateTime(v.toString().trimmed());
    return {};
}

// Splits one section of a picture into prefix literal, digit picture and suffix literal.
struct Picture {
    QString prefix, suffix;
    // minInt counts the zeros before the point, maxDec the places after it, and minDec is the
    // position of the last zero there: "#,##0.00#" gives 1, 3 and 2.
    int minInt = 0;
    int minDec = 0, maxDec = 0;
    bool grouping = false;
    bool percent = false;
};

Picture parsePicture(const QString& section)
{
    Picture p;
    // The scan moves one way, from prefix to digits to suffix. Once a literal has ended the
    // digits, later 0, #, comma and point characters are suffix text. For example, "No. "000 in
    // quotes and digits gives the prefix No. and minInt 3, so 7 prints as No. 007.
    bool inDigits = false, afterDigits = false, afterPoint = false;
    QChar quote;
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                (afterDigits || inDigits ? p.suffix : p.prefix) += c;
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
            if (inDigits)
                afterDigits = true, inDigits = false;
            continue;
        }
        const bool digit = c == QLatin1Char('0') || c == QLatin1Char('#');
        const bool inner = c == QLatin1Char(',') || c == QLatin1Char('.');
        // A comma or point belongs to the number only after the first digit place; before it, it
        // is prefix text.
        if (!afterDigits && (digit || (inDigits && inner))) {
            inDigits = true;
            if (c == QLatin1Char('.'))
                afterPoint = true;
            else if (c == QLatin1Char(','))
                p.grouping = p.grouping || !afterPoint;
            else if (afterPoint) {
                ++p.maxDec;
                if (c == QLatin1Char('0'))
                    p.minDec = p.maxDec;
            } else if (c == QLatin1Char('0')) {
                ++p.minInt;
            }
            continue;
        }
        // The sign sets the scaling and also stays in the text as a literal at its own place.
        if (c == QLatin1Char('%'))
            p.percent = true;
        if (inDigits) {
            inDigits = false;
            afterDigits = true;
        }
        (afterDigits ? p.suffix : p.prefix) += c;
    }
    return p;
}

QString applyPicture(double v, const Picture& p)
{
    if (p.percent)
        v *= 100;
    const double scale = std::pow(10.0, p.maxDec);
    // Half away from zero, on the decimal digits the operator sees.
    double rounded = std::round(std::fabs(v) * scale * (1 + 1e-15)) / scale;
    QString digits = QString::number(rounded, 'f', p.maxDec);
    QString intPart = digits, decPart;
    const int point = digits.indexOf(QLatin1Char('.'));
    if (point >= 0) {
        intPart = digits.left(point);
        decPart = digits.mid(point + 1);
    }
    // Places written as # disappear when zero: with "0.0##", 2.500 becomes "2.5" and 2.000 becomes
    // "2.0".
    while (decPart.size() > p.minDec && decPart.endsWith(QLatin1Char('0')))
        decPart.chop(1);
    if (intPart == QLatin1String("0") && p.minInt == 0)
        intPart.clear();
    // Padding has to precede grouping so that added zeros are grouped too: 7 under "0,000" becomes
    // "0007", then "0,007".
    while (intPart.size() < p.minInt)
        intPart.prepend(QLatin1Char('0'));
    if (p.grouping) {
        // Works from the right so that earlier insertions don't shift the later positions:
        // 1234567, 1234,567, 1,234,567.
        for (int i = intPart.size() - 3; i > 0; i -= 3)
            intPart.insert(i, QLatin1Char(','));
    }
    QString out = intPart;
    if (!decPart.isEmpty())
        out += QLatin1Char('.') + decPart;
    return p.prefix + out + p.suffix;
}

}  // namespace

QString displayText(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return {};
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    if (isNumeric(value))
        return plainNumber(value.toDouble());
    if (value.typeId() == QMetaType::QDateTime || value.typeId() == QMetaType::QDate)
        return dateText(asDateTime(value));
    return value.toString();
}

QString formatNumber(double value, const QString& picture)
{
    const QStringList sections = picture.split(QLatin1Char(';'));
    QString section = sections.value(0);
    bool negative = value < 0;
    // A negative section carries its own sign: -5 under "0.00;(0.00)" prints (5.00), without a
    // minus.
    if (negative && sections.size() > 1) {
        section = sections[1];
        value = -value;
        negative = false;
    }
    const Picture p = parsePicture(section);
    const double scale = std::pow(10.0, p.maxDec);
    // Tests the value as rounded, not as stored: -0.004 under "0.00" prints 0.00 without a minus,
    // and a third section applies to it as well.
    const bool showsZero = std::round(std::fabs(value * (p.percent ? 100 : 1)) * scale) == 0;
    if (showsZero && sections.size() > 2)
        return applyPicture(0, parsePicture(sections[2]));
    QString text = applyPicture(value, p);
    if (negative && !showsZero)
        text.prepend(QLatin1Char('-'));
    return text;
}

QString formatValue(const QVariant& value, const QString& format)
{
    if (!value.isValid() || value.isNull())
        return {};
    if (format.isEmpty())
        return displayText(value);
    if (isNumberPicture(format)) {
        if (isNumeric(value))
            return formatNumber(value.toDouble(), format);
        if (const std::optional<double> d = db::parseNumber(value.toString()))
            return formatNumber(*d, format);
        return displayText(value);
    }
    // A number under a date picture yields an invalid date here and is shown plainly.
    const QDateTime dt = asDateTime(value);
    if (dt.isValid())
        return dt.toString(format);
    return displayText(value);
}

}  // namespace report
