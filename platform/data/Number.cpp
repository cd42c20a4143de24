#include "platform/data/Number.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

namespace db {

namespace {

// The trimmed text in ASCII, with full-width forms (U+FF01..U+FF5E, as a Chinese input
// method types them) turned into their ASCII letters; false when any other character
// beyond ASCII is left, as none belongs to a number.
bool asciiOf(QStringView text, std::string& out)
{
    const QStringView t = text.trimmed();
    out.clear();
    out.reserve(size_t(t.size()));
    for (const QChar c : t) {
        char16_t u = c.unicode();
        if (u >= 0xFF01 && u <= 0xFF5E)
            u = char16_t(u - 0xFEE0);
        if (u > 0x7F)
            return false;
        out.push_back(char(u));
    }
    return true;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Checks the notation of the header's rule and writes the number without its plus sign and
// thousands separators to `plain`.
bool plainNotation(const std::string& s, std::string& plain, bool exponentAllowed)
{
    const size_t n = s.size();
    size_t i = 0;
    plain.clear();
    if (i < n && (s[i] == '+' || s[i] == '-')) {
        if (s[i] == '-')
            plain.push_back('-');
        ++i;
    }
    int digits = 0;
    const size_t runStart = i;
    while (i < n && isDigit(s[i]))
        plain.push_back(s[i++]);
    digits += int(i - runStart);
    if (i < n && s[i] == ',') {
        if (i - runStart < 1 || i - runStart > 3)
            return false;
        while (i < n && s[i] == ',') {
            const size_t group = ++i;
            while (i < n && isDigit(s[i]))
                plain.push_back(s[i++]);
            if (i - group != 3)
                return false;
            digits += 3;
        }
    }
    if (i < n && s[i] == '.') {
        plain.push_back(s[i++]);
        while (i < n && isDigit(s[i])) {
            plain.push_back(s[i++]);
            ++digits;
        }
    }
    if (digits == 0)
        return false;
    if (exponentAllowed && i < n && (s[i] == 'e' || s[i] == 'E')) {
        plain.push_back(s[i++]);
        if (i < n && (s[i] == '+' || s[i] == '-'))
            plain.push_back(s[i++]);
        const size_t exponent = i;
        while (i < n && isDigit(s[i]))
            plain.push_back(s[i++]);
        if (i == exponent)
            return false;
    }
    return i == n;
}

std::optional<double> readNumber(QStringView text, bool exponentAllowed)
{
    std::string s, plain;
    if (!asciiOf(text, s) || !plainNotation(s, plain, exponentAllowed))
        return std::nullopt;
    double v = 0;
    // from_chars reads the C notation whatever the process locale, and reports overflow and
    // underflow as out of range rather than giving infinity or a silent 0.
    const auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), v);
    if (ec != std::errc() || end != plain.data() + plain.size() || !std::isfinite(v))
        return std::nullopt;
    return v == 0.0 ? 0.0 : v;
}

}  // namespace

std::optional<double> parseNumber(QStringView text) { return readNumber(text, true); }
std::optional<double> parseDecimal(QStringView text) { return readNumber(text, false); }

std::optional<qint64> parseInteger(QStringView text)
{
    std::string s;
    if (!asciiOf(text, s))
        return std::nullopt;
    const char* first = s.data();
    const char* last = s.data() + s.size();
    if (first < last && *first == '+' && last - first > 1 && isDigit(first[1]))
        ++first;  // from_chars takes a minus sign only
    qint64 v = 0;
    const auto [end, ec] = std::from_chars(first, last, v);
    if (first == last || ec != std::errc() || end != last)
        return std::nullopt;
    return v;
}

std::optional<int> parseInt(QStringView text)
{
    const std::optional<qint64> v = parseInteger(text);
    if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(*v);
}

}  // namespace db
