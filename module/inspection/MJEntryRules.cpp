/*
 * Keeps one roll's entry texts consistent and holds its grade marks. Typing, a station-set value
 * or a meter reading starts a Change, and runRule or lengthRule passes results on through write,
 * which may run further rules. Because write marks each field in the Change and refuses a second
 * write, the chain always ends. Texts are stored as entered and parsed only when a rule needs a
 * number, and lengthSource_ decides whether a gift may recompute the length.
 */
#include "module/inspection/MJEntryRules.h"

#include "module/common/LengthUnits.h"
#include "platform/data/Number.h"

#include <cmath>

bool MJEntryRules::isNumber(const QString& text)
{
    return db::parseDecimal(text).has_value();
}

double MJEntryRules::valueOf(const QString& text)
{
    return db::parseDecimal(text).value_or(0.0);
}

double MJEntryRules::upperBound(MJField f)
{
    switch (f) {
    case MJField::Len:
    case MJField::Gift:
        return 20000;
    case MJField::Tare:
    case MJField::Net:
    case MJField::Gross:
        return 2000;
    case MJField::Width:
        return 1000;
    case MJField::Gsm:
        return 5000;
    case MJField::Coef:
        return 1000;
    case MJField::Count:
        break;
    }
    return 0;
}

// The bound itself is accepted on either side: for Net, "2000" and "-2000" pass, while "2000.1"
// gives no value. valueOf, by contrast, checks no bound.
std::optional<double> MJEntryRules::valueIn(MJField f, const QString& text)
{
    const std::optional<double> v = db::parseDecimal(text);
    if (!v || std::fabs(*v) > upperBound(f))
        return std::nullopt;
    return v;
}

QString MJEntryRules::general(double v)
{
    if (v == 0.0)
        return QStringLiteral("0");  // never "-0"
    // Fifteen digits hide binary noise: 0.1 + 0.2 shows as "0.3", not 0.30000000000000004.
    return QString::number(v, 'g', 15);
}

QString MJEntryRules::fixed(double v, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    // The scaled value is first cut to 9 decimals, so 0.15 * 10 = 1.4999999999999998
    // rounds up as the operator expects.
    const double scaled = std::round(v * scale * 1e9) / 1e9;
    // For 1.005 with 2 decimals the product is 100.49999999999999; the cut makes it 100.5, which
    // rounds to 101 and gives "1.01".
    double r = std::round(scaled) / scale;
    // A small negative such as -0.04 with 1 decimal rounds to minus zero, which would print as
    // "-0.0"; the assignment drops the sign.
    if (r == 0.0)
        r = 0.0;
    return QString::number(r, 'f', decimals);
}

void MJEntryRules::load(MJField f, const QString& text)
{
    texts_[size_t(f)] = text;
    if (f == MJField::Len)
        lengthSource_ = text.trimmed().isEmpty() ? LengthSource::None : LengthSource::Loaded;
}

QStringList MJEntryRules::type(MJField f, const QString& text)
{
    Change c;
    c.written[size_t(f)] = true;
    const bool changed = texts_[size_t(f)] != text;
    texts_[size_t(f)] = text;
    // Set even when the text is unchanged: retyping a derived length turns it into a measurement
    // that the gift rule no longer replaces.
    if (f == MJField::Len)
        lengthSource_ = text.trimmed().isEmpty() ? LengthSource::None : LengthSource::Typed;
    if (changed)
        runRule(c, f);
    return c.messages;
}

QStringList MJEntryRules::set(MJField f, const QString& text)
{
    Change c;
    write(c, f, text);
    return c.messages;
}

void MJEntryRules::write(Change& c, MJField f, const QString& text)
{
    if (c.written[size_t(f)])
        return;
    // Marked before the comparison, so a field whose text already fits also counts as settled for
    // the rest of this change.
    c.written[size_t(f)] = true;
    if (texts_[size_t(f)] == text)
        return;  // the same text changes nothing
    texts_[size_t(f)] = text;
    if (f == MJField::Len)
        lengthSource_ = text.trimmed().isEmpty() ? LengthSource::None : LengthSource::Derived;
    runRule(c, f);
}

void MJEntryRules::runRule(Change& c, MJField f)
{
    switch (f) {
    case MJField::Gross:
        grossRule(c);
        break;
    case MJField::Net:
        netRule(c);
        break;
    case MJField::Len:
        lengthRule(c);
        break;
    case MJField::Gift:
        giftRule(c);
        break;
    // Tare, width, grammage and coefficient start no rule; their new values are used the next time
    // another field's rule runs. leaveNet brings the gross up to date after a tare change.
    default:
        break;
    }
}

// Gross changes: net = gross - tare.
void MJEntryRules::grossRule(Change& c)
{
    if (!has(MJField::Gross)) {
        write(c, MJField::Net, QString());
        return;
    }
    // An unusable gross leaves the net as it was, unlike an empty gross, which clears it. With
    // gross 25.5 and tare 0.5 the net becomes "25"; the net's own rule then finds gross already
    // written.
    if (!usable(MJField::Gross))
        return;
    if (!has(MJField::Tare))
        write(c, MJField::Net, text(MJField::Gross));
    else if (usable(MJField::Tare))
        write(c, MJField::Net, general(num(MJField::Gross) - num(MJField::Tare)));
}

// Net changes: gross = net + tare; with "净重换算长度" the length follows from the net.
void MJEntryRules::netRule(Change& c)
{
    if (!has(MJField::Net)) {
        write(c, MJField::Gross, QString());
        return;
    }
    if (!usable(MJField::Net))
        return;
    if (!has(MJField::Tare))
        write(c, MJField::Gross, text(MJField::Net));
    else if (usable(MJField::Tare))
        write(c, MJField::Gross, general(num(MJField::Net) + num(MJField::Tare)));
    if (conversionType == kNetToLen)
        write(c, MJField::Len, fixed(num(MJField::Net) * num(MJField::Coef), 0));
}

// Length changes under "长度换算净重": net = length x coefficient, gross = net + tare.
void MJEntryRules::lengthRule(Change& c)
{
    if (conversionType != kLenToNet)
        return;
    // Length 100 with coefficient 0.25 gives net "25.0"; with tare 0.5 the gross is "25.5".
    const QString net = fixed(num(MJField::Len) * num(MJField::Coef), 1);
    write(c, MJField::Net, net);
    // Usually netRule has already written the gross by now and this call does nothing. It matters
    // when the net text did not change, because then netRule never ran.
    write(c, MJField::Gross, general(valueOf(net) + num(MJField::Tare)));
}

// Gift changes: the length computed from the net weight, less the gift. Only a length
// that follows from the weight is computed: not under "长度换算净重" (there the net
// follows from the length), not over a measured length, not without a net weight, and a
// coefficient of 0 counts as none.
void MJEntryRules::giftRule(Change& c)
{
    if (conversionType == kLenToNet)
        return;
    if (lengthSource_ != LengthSource::None && lengthSource_ != LengthSource::Derived)
        return;
    if (!has(MJField::Net))
        return;
    const double gift = num(MJField::Gift);
    if (has(MJField::Coef) && !usable(MJField::Coef))
        return;
    if (has(MJField::Coef) && num(MJField::Coef) != 0.0) {
        // Net 25, coefficient 4 and gift 1.5 give "100.0", then "98.5". The length is rounded
        // before the gift is taken off, and again afterwards.
        const QString len = fixed(num(MJField::Net) * num(MJField::Coef), 1);
        write(c, MJField::Len, fixed(valueOf(len) - gift, 1));
        return;
    }
    if (!has(MJField::Gsm))
        return;
    if (!usable(MJField::Gsm)) {
        c.messages << QStringLiteral("克重录入错误!");
        return;
    }
    if (has(MJField::Width) && !usable(MJField::Width)) {
        c.messages << QStringLiteral("幅宽录入错误!");
        return;
    }
    const double area = num(MJField::Gsm) * num(MJField::Width);
    // An empty width counts as 0, so this also covers a missing width and keeps the division below
    // from dividing by zero.
    if (area == 0.0)
        return;
    // Kilograms to grams (1000) and width in centimetres to metres (100): net 25, grammage 200 and
    // width 150 give 83.33 m, so "83.3", and "81.8" after a gift of 1.5.
    double metres = num(MJField::Net) * 1000.0 * 100.0 / num(MJField::Gsm) / num(MJField::Width);
    if (unit != u"M")
        metres *= kYardsPerMetre;
    const QString len = fixed(metres, 1);
    write(c, MJField::Len, fixed(valueOf(len) - gift, 1));
}

void MJEntryRules::leaveNet()
{
    if (!has(MJField::Tare) || !has(MJField::Net))
        return;
    if (!usable(MJField::Tare) || !usable(MJField::Net))
        return;
    Change c;
    // Marking the net as written stops grossRule from rewriting the field just left.
    c.written[size_t(MJField::Net)] = true;
    write(c, MJField::Gross, general(num(MJField::Tare) + num(MJField::Net)));
}

void MJEntryRules::meterReading(qint32 wParam, qintptr lParam)
{
    unit = lParam != 0 ? QStringLiteral("Y") : QStringLiteral("M");
    Change c;
    // A wParam of 12345678 is 123.45678, shown as "123".
    const QString len = fixed(double(wParam) / 100000.0, 0);
    c.written[size_t(MJField::Len)] = true;
    const bool changed = texts_[size_t(MJField::Len)] != len;
    texts_[size_t(MJField::Len)] = len;
    lengthSource_ = LengthSource::Meter;
    if (changed)
        lengthRule(c);
}

// Tare, width, grammage and coefficient carry over to the next roll. Resetting the source lets the
// gift rule compute a length again after a measured one.
void MJEntryRules::clearForNextRoll()
{
    for (MJField f : {MJField::Len, MJField::Gross, MJField::Gift, MJField::Net})
        texts_[size_t(f)].clear();
    lengthSource_ = LengthSource::None;
}

// ---------------------------------------------------------------- grade marks

void MJGradeMarks::clickFirst()
{
    // Clicking a set mark moves to the other one, and clicking from "多拼" sets the clicked mark, so
    // exactly one remains set in each case.
    const bool was = first_;
    first_ = !was;
    second_ = was;
    third_ = false;
}

void MJGradeMarks::clickSecond()
{
    const bool was = second_;
    second_ = !was;
    first_ = was;
    third_ = false;
}

void MJGradeMarks::reset()
{
    first_ = true;
    second_ = false;
    third_ = false;
}

void MJGradeMarks::show(const QString& grade)
{
    const QString g = grade.trimmed();
    if (g == kFirst)
        reset();
    else if (g == kSecond) {
        first_ = false;
        second_ = true;
        third_ = false;
    } else if (g == kThird) {
        first_ = false;
        second_ = false;
        third_ = true;
    }
}

QString MJGradeMarks::grade() const
{
    if (third_)
        return kThird;
    return second_ ? kSecond : kFirst;
}
