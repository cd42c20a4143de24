/*
 * Tests how text becomes numbers and which texts are refused. The floating-point test runs a table
 * of texts through parseNumber, then builds texts around the upper limit of double and checks the
 * fallback of numberOr. The integer test holds parseInteger and parseInt to a stricter syntax and
 * to the limits of their own ranges. A refusal is an empty optional, except in numberOr and intOr,
 * which give back a fallback value.
 */
#include "platform/data/Number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

using db::parseInt;
using db::parseInteger;
using db::parseNumber;

namespace {

struct Case {
    const char* text;
    std::optional<double> expected;
};

}  // namespace

TEST(NumberText, OnlyFiniteDecimalNumbersAreNumbers)
{
    const Case cases[] = {
        {"12", 12.0},
        {" 12 ", 12.0},
        {"\t-3.25\n", -3.25},
        {"　7　", 7.0},  // full-width blanks
        {"+.5", 0.5},
        {"5.", 5.0},
        {"1.5e3", 1500.0},
        {"1E-2", 0.01},
        {"-0", 0.0},
        {"1e308", 1e308},
        {"-1.7976931348623157e308", -1.7976931348623157e308},
        {"1,234.5", 1234.5},
        {"1,234,567", 1234567.0},
        {"１２．５", 12.5},  // full-width digits and point
        {"－３", -3.0},
        {"１，２３４", 1234.0},
        // never a non-finite value
        {"nan", std::nullopt},
        {"NaN", std::nullopt},
        {"-nan", std::nullopt},
        {"inf", std::nullopt},
        {"-inf", std::nullopt},
        {"infinity", std::nullopt},
        {"Infinity", std::nullopt},
        {"1e400", std::nullopt},
        {"1.8e308", std::nullopt},
        {"-1e309", std::nullopt},
        {"1e-400", std::nullopt},
        // a comma that is no thousands separator may be a decimal comma: refused
        {"1,5", std::nullopt},
        {"12,34", std::nullopt},
        {"1,2345", std::nullopt},
        {",123", std::nullopt},
        {"1.234,5", std::nullopt},
        // no other notations or stray characters
        {"0x1A", std::nullopt},
        {"1A", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {".", std::nullopt},
        {"-", std::nullopt},
        {"e5", std::nullopt},
        {"1e", std::nullopt},
        {"1 000", std::nullopt},
        {"12m", std::nullopt},
        {"--1", std::nullopt},
        {"١٢", std::nullopt},  // digits of another script
    };
    for (const Case& c : cases) {
        const std::optional<double> v = parseNumber(QString::fromUtf8(c.text));
        // Stops the test at the first mismatch, so that below a filled v also means a filled
        // c.expected and both can be dereferenced.
        ASSERT_EQ(v.has_value(), c.expected.has_value()) << c.text;
        if (v) {
            EXPECT_TRUE(std::isfinite(*v)) << c.text;
            EXPECT_DOUBLE_EQ(*v, *c.expected) << c.text;
            // EXPECT_DOUBLE_EQ takes -0.0 and 0.0 as equal, so the sign needs its own check: "-0"
            // must come back as plain zero.
            EXPECT_FALSE(std::signbit(*v) && *v == 0.0) << c.text;
        }
    }
    // 1e308 times a factor past the largest double overflows and is refused.
    for (const char* factor : {"1", "1.5", "1.79", "1.8", "2", "10"}) {
        const QString t = QString::fromLatin1(factor) + QStringLiteral("e308");
        // The expectation is computed from the factor: 1.79 lies below the limit and must parse,
        // 1.8 lies above it and must be refused.
        EXPECT_EQ(parseNumber(t).has_value(), std::atof(factor) < 1.7976931348623157) << factor;
    }
    EXPECT_EQ(db::numberOr(QStringLiteral("nan")), 0.0);
    EXPECT_EQ(db::numberOr(QString()), 0.0);
    EXPECT_EQ(db::numberOr(QStringLiteral(" 2.5 "), -1), 2.5);
}

TEST(NumberText, WholeNumbersAreSignAndDigitsWithinRange)
{
    EXPECT_EQ(parseInteger(u" 42 "), 42);
    EXPECT_EQ(parseInteger(u"-7"), -7);
    EXPECT_EQ(parseInteger(u"０１２"), 12);
    EXPECT_EQ(parseInteger(u"9223372036854775807"), std::numeric_limits<qint64>::max());
    // Stricter than parseNumber, which takes "1e3"-like exponents and grouped thousands. The long
    // digit string is one past the qint64 maximum.
    for (const char16_t* bad : {u"", u"1.0", u"1e3", u"1,000", u"0x1A", u"nan", u"9223372036854775808", u"1 2"})
        EXPECT_FALSE(parseInteger(bad).has_value()) << QString::fromUtf16(bad).toStdString();
    EXPECT_EQ(parseInt(u"2147483647"), 2147483647);
    // Still fits a qint64, so this checks the narrower range of parseInt itself.
    EXPECT_FALSE(parseInt(u"2147483648").has_value());
    EXPECT_EQ(db::intOr(u"x", 5), 5);
}
