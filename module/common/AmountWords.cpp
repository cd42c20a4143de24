/*
 * Spells a money amount in words, in English from digit text and in Chinese capitals from a
 * number. The English path splits the text at the point, words the integer part in groups of three
 * digits with a scale after each non-zero group, and reads the decimals one by one. The Chinese
 * path turns the amount into whole cents, walks the integer digits once from the left, then adds
 * the two decimal places. No state is kept between calls.
 */
#include "module/common/AmountWords.h"
#include "platform/data/Money.h"

#include <cmath>

#include <array>

namespace {

constexpr std::array<const char*, 20> kOnes{"",        "one",     "two",       "three",    "four",
                                            "five",    "six",     "seven",     "eight",    "nine",
                                            "ten",     "eleven",  "twelve",    "thirteen", "fourteen",
                                            "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
constexpr std::array<const char*, 10> kTens{"",      "",      "twenty",  "thirty", "forty",
                                            "fifty", "sixty", "seventy", "eighty", "ninety"};
// By group position from the right. Amounts beyond billions are outside what the forms
// print; the next scales keep such a number readable instead of dropping its size.
constexpr std::array<const char*, 6> kScales{"", "thousand", "million", "billion", "trillion", "quadrillion"};

// Anything that is not a digit counts as 0, so odd input never reads outside the tables.
int digitOf(QChar c)
{
    return c >= u'0' && c <= u'9' ? c.unicode() - u'0' : 0;
}

QString removeLeadingZeros(const QString& s)
{
    qsizetype i = 0;
    while (i < s.size() && s[i] == u'0')
        ++i;
    return s.mid(i);
}

}  // namespace

// With leading zeros dropped first, three remaining digits mean there are hundreds to name, and a
// group of zeros gives an empty text. "105" becomes "one hundred  and five", with two blanks after
// "hundred".
QString TripleToEnglishWords(const QString& group, int k, int groupCount)
{
    QString result;
    QString t = removeLeadingZeros(group);
    if (t.isEmpty())
        return result;
    if (t.size() >= 3) {
        result += QLatin1String(kOnes[size_t(digitOf(t[0]))]) + QLatin1String(" hundred  ");
        t = t.mid(1);
    }
    t = removeLeadingZeros(t);
    if (t.isEmpty())
        return result;
    if (!result.isEmpty())
        result += QLatin1String("and ");
    // The last group of a longer number takes "and" even without hundreds: 1005 gives "one
    // thousand and five". The empty-result test keeps the word from doubling when the hundreds
    // have already added it.
    if (k == 1 && groupCount != 1 && result.isEmpty())
        result += QLatin1String("and ");
    int v = 0;
    for (QChar c : t.right(2))
        v = v * 10 + digitOf(c);
    if (v <= 19)
        result += QLatin1String(kOnes[size_t(v)]);
    else if (v % 10 != 0)
        result += QLatin1String(kTens[size_t(v / 10)]) + u' ' + QLatin1String(kOnes[size_t(v % 10)]);
    else
        result += QLatin1String(kTens[size_t(v / 10)]);
    return result;
}

QString IntegerToEnglishWords(const QString& digits)
{
    // Padding on the left fills the first group, so "1005" is read as "001" and "005".
    QString d = digits;
    if (d.size() % 3 != 0)
        d.prepend(QString(3 - d.size() % 3, u'0'));
    const int groups = int(d.size() / 3);
    QString result;
    for (int k = groups; k >= 1; --k) {
        const QString group = d.mid(qsizetype(groups - k) * 3, 3);
        result += TripleToEnglishWords(group, k, groups);
        // A zero group gets no scale word, so 1000005 has no "thousand". The last group's scale is
        // empty but its two blanks stay, in front of "Only" or "Point".
        if (group != u"000") {
            const char* scale = size_t(k - 1) < kScales.size() ? kScales[size_t(k - 1)] : "";
            result += u' ' + QLatin1String(scale) + u' ';
        }
    }
    return result;
}

QString AmountToEnglishWords(const QString& amountText)
{
    const qsizetype p = amountText.indexOf(u'.');
    if (p < 0)
        return IntegerToEnglishWords(amountText) + QLatin1String("Only");
    QString result = IntegerToEnglishWords(amountText.left(p)) + QLatin1String("Point");
    for (QChar c : QStringView(amountText).mid(p + 1)) {
        result += u' ';
        // The digit 0 is written as the digit itself.
        if (c >= u'1' && c <= u'9')
            result += QLatin1String(kOnes[size_t(digitOf(c))]);
        else
            result += c;
    }
    return result;
}

QString AmountToChineseWords(double amount)
{
    static const QString kDigits = QStringLiteral("零壹贰叁肆伍陆柒捌玖");
    // Both unit texts are indexed by place from the right, one within a section of four digits,
    // the other by section. Index 0 is a filler that the loop's tests skip.
    static const QString kUnits = QStringLiteral(" 拾佰仟");
    static const QString kSections = QStringLiteral(" 万亿万");
    // Whole cents let the digits be split in integer arithmetic: 1005.5 becomes 100550, giving
    // "1005", jiao 5 and fen 0. The sign is dropped here and put back only if rounding leaves
    // something.
    const qint64 cents = qint64(std::llround(db::RoundMoney(std::fabs(amount)) * 100.0));
    const QString integer = QString::number(cents / 100);
    const int jiao = int(cents / 10 % 10);
    const int fen = int(cents % 10);

    QString result = cents != 0 && amount < 0 ? QStringLiteral("负") : QString();
    if (cents / 100 > 0) {
        // Zeros are held back until the next non-zero digit, and a run of them is then written as
        // one 零. So 1005 gives 壹仟零伍, while the trailing zeros of 1000 write nothing.
        bool zero = false;
        const int n = int(integer.size());
        for (int i = 0; i < n; ++i) {
            const int d = integer[i].unicode() - u'0';
            const int pos = n - 1 - i;
            if (d == 0) {
                zero = true;
            } else {
                if (zero)
                    result += kDigits[0];
                zero = false;
                result += kDigits[d];
                if (pos % 4)
                    result += kUnits[pos % 4];
            }
            // A section word once its four digits hold anything.
            if (pos % 4 == 0 && pos > 0 && integer.mid(qMax(0, i - 3), i - qMax(0, i - 3) + 1).toInt() != 0)
                result += kSections[qMin(pos / 4, 3)];
        }
        result += QStringLiteral("元");
    }
    if (jiao == 0 && fen == 0)
        return result.isEmpty() || result == QStringLiteral("负") ? QStringLiteral("零元整") : result + QStringLiteral("整");
    // Without jiao, 零 marks the gap only after an integer part: 1.05 ends in 元零伍分, but 0.05 is
    // just 伍分.
    if (jiao != 0)
        result += kDigits[jiao] + QStringLiteral("角");
    else if (cents / 100 > 0)
        result += kDigits[0];
    if (fen != 0)
        result += kDigits[fen] + QStringLiteral("分");
    else
        result += QStringLiteral("整");
    return result;
}
