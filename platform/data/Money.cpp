/*
 * Multiplies and adds amounts in decimal rather than binary arithmetic. A factor becomes an
 * integer with a power of ten, the integers are multiplied exactly, and the product is rounded
 * once to cents. Rounding an amount is a product with 1, and a sum rounds both sides before
 * adding.
 */
#include "platform/data/Money.h"

#include <QLocale>

#include <cmath>
#include <optional>

namespace {

using Wide = __int128;

// A finite double as the shortest decimal that reads back as it: digits × 10^-scale.
struct Decimal {
    Wide digits = 0;
    int scale = 0;
};

std::optional<Decimal> toDecimal(double v)
{
    // Below this bound the product of two factors of up to 17 digits fits 128 bits; for larger
    // values MoneyTimes rounds in binary instead.
    if (!std::isfinite(v) || std::fabs(v) >= 1e15)
        return std::nullopt;
    QString s = QString::number(v, 'e', QLocale::FloatingPointShortest);  // "-1.1234e+00"
    const int e = s.indexOf(u'e');
    const int exponent = s.mid(e + 1).toInt();
    QString mantissa = s.left(e);
    const bool negative = mantissa.startsWith(u'-');
    if (negative)
        mantissa.remove(0, 1);
    const int dot = mantissa.indexOf(u'.');
    const int fraction = dot < 0 ? 0 : int(mantissa.size()) - dot - 1;
    mantissa.remove(u'.');
    Decimal d;
    for (QChar c : mantissa)
        d.digits = d.digits * 10 + (c.unicode() - u'0');
    d.scale = fraction - exponent;
    // 1500 arrives as 1.5e+03, digits 15 and scale -2, and leaves as digits 1500 and scale 0.
    while (d.scale < 0) {
        d.digits *= 10;
        ++d.scale;
    }
    if (negative)
        d.digits = -d.digits;
    return d;
}

Wide pow10(int n)
{
    Wide p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// digits × 10^-scale in cents, half away from zero.
double cents(Wide digits, int scale)
{
    if (scale <= 2)
        return double(digits * pow10(2 - scale)) / 100.0;
    // Up to 34 digits against a unit of 10^37 or more stay below half a cent.
    if (scale - 2 > 36)
        return 0.0;
    const Wide unit = pow10(scale - 2);
    const bool negative = digits < 0;
    Wide m = negative ? -digits : digits;
    Wide q = m / unit;
    if ((m % unit) * 2 >= unit)
        ++q;
    return double(negative ? -q : q) / 100.0;
}

}  // namespace

namespace db {

double MoneyTimes(double a, double b)
{
    const auto x = toDecimal(a);
    const auto y = toDecimal(b);
    if (!x || !y)
        return std::round(a * b * 100.0) / 100.0;
    return cents(x->digits * y->digits, x->scale + y->scale);
}

double RoundMoney(double amount)
{
    return MoneyTimes(amount, 1.0);
}

double AddMoney(double a, double b)
{
    return double(std::llround(RoundMoney(a) * 100.0) + std::llround(RoundMoney(b) * 100.0)) / 100.0;
}

}  // namespace db
