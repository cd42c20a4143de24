/*
 * Checks the two text-reading parts of the report engine: formatValue, which turns a value and a
 * picture into printed text, and Template::parse with parsePageSize, which turn template text into
 * page settings or an error. The tests are tables of input and expected result, so a new rule is
 * best added as a row.
 */
#include "platform/report/Format.h"
#include "platform/report/Template.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

TEST(ReportFormat, ValuesShowInTheirPictures)
{
    const QDateTime noon(QDate(2024, 3, 5), QTime(12, 30));
    const QDateTime midnight(QDate(2024, 3, 5), QTime(0, 0));
    struct Case {
        QVariant value;
        QString format;
        QString expected;
    };
    // Halves round away from zero: 2.5 gives 3, -2.5 gives -3, and 0.125 as a percentage is 12.5,
    // shown as 13%. Sections after a semicolon serve negatives and then zero, so -5 in "(#,0.00)"
    // gets brackets and no minus sign. A value that rounds to zero drops its sign, as -0.001 does.
    // Text that reads as a number or a moment follows the picture, and other text passes
    // unchanged.
    const QList<Case> cases{
        {1234.5, QStringLiteral("#,0.00"), QStringLiteral("1,234.50")},
        {-1234.567, QStringLiteral("#,##0.00"), QStringLiteral("-1,234.57")},
        {1000000, QStringLiteral("#,0"), QStringLiteral("1,000,000")},
        {2.25, QStringLiteral("0.0"), QStringLiteral("2.3")},
        {2.5, QStringLiteral("0"), QStringLiteral("3")},
        {-2.5, QStringLiteral("0"), QStringLiteral("-3")},
        {1.5, QStringLiteral("#.##"), QStringLiteral("1.5")},
        {7, QStringLiteral("000"), QStringLiteral("007")},
        {0.125, QStringLiteral("0%"), QStringLiteral("13%")},
        {30, QStringLiteral("0.0\" KG\""), QStringLiteral("30.0 KG")},
        {0.0, QStringLiteral("#,0.00;-#,0.00;''"), QString()},
        {-5.0, QStringLiteral("#,0.00;(#,0.00)"), QStringLiteral("(5.00)")},
        {-0.001, QStringLiteral("0.00"), QStringLiteral("0.00")},
        {QStringLiteral("30.5"), QStringLiteral("0.00"), QStringLiteral("30.50")},
        {QStringLiteral("abc"), QStringLiteral("0.00"), QStringLiteral("abc")},
        {QVariant(), QStringLiteral("0.00"), QString()},
        {1234.0, QString(), QStringLiteral("1234")},
        {12.5, QString(), QStringLiteral("12.5")},
        {true, QString(), QStringLiteral("1")},
        {midnight, QString(), QStringLiteral("2024-03-05")},
        {noon, QString(), QStringLiteral("2024-03-05 12:30:00")},
        {noon, QStringLiteral("yyyy-MM-dd"), QStringLiteral("2024-03-05")},
        {QStringLiteral("2024-03-05 00:00:00.000"), QStringLiteral("yyyy/MM/dd"), QStringLiteral("2024/03/05")},
        {QStringLiteral("正品"), QString(), QStringLiteral("正品")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(report::formatValue(c.value, c.format), c.expected)
            << c.value.toString().toStdString() << " / " << c.format.toStdString();
}

TEST(ReportTemplate, PageSizesReadAsNamedOrMillimetres)
{
    // Names and the "x" between the sides are read in either case, and a side of zero is refused
    // like an unknown name.
    EXPECT_EQ(report::parsePageSize(QStringLiteral("a4")), QSizeF(210, 297));
    EXPECT_EQ(report::parsePageSize(QStringLiteral("100x75")), QSizeF(100, 75));
    EXPECT_EQ(report::parsePageSize(QStringLiteral("60.5 X 40")), QSizeF(60.5, 40));
    EXPECT_FALSE(report::parsePageSize(QStringLiteral("0x40")));
    EXPECT_FALSE(report::parsePageSize(QStringLiteral("huge")));

    // The error pointer may be null when the caller does not want the message.
    const auto t = report::Template::parse(
        R"({"page": {"size": "A4", "orientation": "landscape"}, "bands": []})", nullptr);
    ASSERT_TRUE(t);
    // Landscape swaps the sides of the named size, so 210 x 297 becomes 297 x 210.
    EXPECT_EQ(t->page.size, QSizeF(297, 210));
}

TEST(ReportTemplate, FaultsAreNamed)
{
    const QList<QPair<QByteArray, QString>> cases{
        {"{\n\"bands\": [\n}", QStringLiteral("line 3")},
        {"[]", QStringLiteral("one object")},
        {R"({})", QStringLiteral("\"bands\"")},
        {R"({"bands": [{"kind": "middle"}]})", QStringLiteral("middle")},
        {R"({"page": {"size": "huge"}, "bands": []})", QStringLiteral("huge")},
        {R"({"bands": [{"items": [{"type": "circle"}]}]})", QStringLiteral("circle")},
        {R"({"bands": [{"items": [{"text": "a", "x": "left"}]}]})", QStringLiteral("\"x\"")},
        {R"({"bands": [{"items": [{"text": "a", "frame": "round"}]}]})", QStringLiteral("frame")},
    };
    for (const auto& [text, expected] : cases) {
        QString error;
        EXPECT_FALSE(report::Template::parse(text, &error)) << text.toStdString();
        EXPECT_TRUE(error.contains(expected)) << text.toStdString() << " -> " << error.toStdString();
    }
}

}  // namespace
