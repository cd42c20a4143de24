/*
 * Pins the text forms used for the database: dates and moments become zero-padded text that reads
 * back to the same value, and strings become quoted literals. The padding matters because rows are
 * compared as text, where "2026-9" would sort after "2026-12".
 */
#include "platform/data/Types.h"

#include <gtest/gtest.h>

#include <QDateTime>

namespace {

// The one stored form of a moment, as every row is written and compared as text.
TEST(StoredText, DatesAndMomentsInTheStoredForm)
{
    const struct {
        QDateTime in;
        const char* out;
    } moments[] = {
        {QDateTime(QDate(2026, 12, 17), QTime(9, 5, 3, 7)), "2026-12-17 09:05:03.007"},
        {QDateTime(QDate(1, 1, 1), QTime(0, 0)), "0001-01-01 00:00:00.000"},
        {QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999)), "9999-12-31 23:59:59.999"},
        {QDateTime(QDate(2024, 2, 29), QTime(12, 0, 0, 120)), "2024-02-29 12:00:00.120"},
    };
    for (const auto& m : moments) {
        EXPECT_EQ(db::toDbDateTime(m.in), QString::fromLatin1(m.out));
        // Reading the text back must lose nothing, down to the milliseconds: .007 has to return as
        // 7, not 70.
        EXPECT_EQ(db::parseDbDateTime(db::toDbDateTime(m.in)), m.in) << m.out;
    }
    EXPECT_EQ(db::toDbDateTime(QDate(2026, 3, 4)), QStringLiteral("2026-03-04 00:00:00.000"));
    // Outside the plain years and invalid values: as the general formatter writes them.
    EXPECT_EQ(db::toDbDateTime(QDateTime()), QString());
    // An invalid date loses its date part but keeps the midnight suffix, while an invalid moment
    // gives empty text.
    EXPECT_EQ(db::toDbDateTime(QDate()), QStringLiteral(" 00:00:00.000"));
    EXPECT_EQ(db::toDbDateTime(QDate(12345, 1, 2)), QDate(12345, 1, 2).toString(QStringLiteral("yyyy-MM-dd"))
                                                        + QStringLiteral(" 00:00:00.000"));
}

TEST(StoredText, QuotedLiterals)
{
    // Inner apostrophes are doubled and one goes at either end, so two apostrophes become 2 x 2 +
    // 2 = 6.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"", "''"}, {"JR", "'JR'"}, {"O'Brien", "'O''Brien'"}, {"''", "''''''"}, {"府绸'", "'府绸'''"}};
    for (const auto& c : cases)
        EXPECT_EQ(db::quoted(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

}  // namespace
