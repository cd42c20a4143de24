// Station fields typed with text that is no finite number store 0, on both databases.
#include "module/inspection/MJEntryRules.h"
#include "module/inspection/RollRecords.h"
#include "platform/ui/ScriptedDialogs.h"
#include "tests/support/TestDb.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using testing_support::Backend;

// Runs once per database driver, on the connection that the base suite supplies through conn().
// One roll goes through rolls::saveRoll and its row is read back and checked column by column.
class RollNumberText : public testing_support::DriverSuite {
protected:
    ui::ScriptedDialogs dialogs;
};

TEST_P(RollNumberText, NanInfinityAndOverflowAreStoredAsZero)
{
    rolls::RollEntry r;
    r.mainId = QStringLiteral("JM1");
    r.subId = QStringLiteral("JS1");
    r.apId = QStringLiteral("CARD1");
    r.vatNo = QStringLiteral("G1");
    r.unit = QStringLiteral("M");
    r.len = QStringLiteral("nan");
    r.qty1 = QStringLiteral("-nan");
    r.gift = QStringLiteral("inf");
    r.tare = QStringLiteral("infinity");
    r.net = QStringLiteral("1e400");
    r.gross = QStringLiteral(" 18 ");
    r.coef = QStringLiteral("1,5");
    // Full-width digits do count as a number and store 145, whereas the hex text below stores 0.
    r.width = QStringLiteral("１４５");
    r.gsm = QStringLiteral("0x1A");
    r.grade = QStringLiteral("正品");
    const rolls::SaveResult saved = rolls::saveRoll(conn(), r, {});
    ASSERT_TRUE(saved.ok()) << saved.error.toStdString();

    // The last column makes the database itself calculate with the stored length: 0 * 2 + 1 gives
    // 1, while a stored NaN would carry through into the result.
    const db::RowSet row = conn().select(
        QStringLiteral("select MJLen, MJQty1, MJQty2, MJQty3, MJQty4, MJMaoZ, MKXS, MJFK, MJSJKZ,"
                       " MJLen * 2 + 1 from WFB_MJJY where MJID=:id"),
        {{"id", saved.mjid}});
    ASSERT_EQ(row.rowCount(), 1);
    const double expected[] = {0, 0, 0, 0, 0, 18, 0, 145, 0, 1};
    for (int c = 0; c < 10; ++c) {
        ASSERT_FALSE(row.isNull(0, c)) << "column " << c;
        const double v = row.value(0, c).toDouble();
        EXPECT_TRUE(std::isfinite(v)) << "column " << c;
        EXPECT_EQ(v, expected[c]) << "column " << c;
    }
    // The station's own rules read the same texts alike.
    EXPECT_FALSE(MJEntryRules::isNumber(QStringLiteral("nan")));
    EXPECT_EQ(MJEntryRules::valueOf(QStringLiteral("1e400")), 0.0);
}

INSTANTIATE_TEST_SUITE_P(Drivers, RollNumberText, testing_support::allBackends(), testing_support::backendName);

}  // namespace
