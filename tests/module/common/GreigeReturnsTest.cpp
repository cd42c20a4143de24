// Returned totals of a greige issue row: batches and moves straight on both count, each
// writer recomputes from both sources, and conversions go through the issued proportion.
#include "module/common/GreigeReturns.h"
#include "tests/support/TestDb.h"

#include <gtest/gtest.h>

namespace {

// LL1 was issued in metres, so quantity and metres are equal. LL2 was issued as 500 Kg over 2000
// m, a proportion of 4 m per Kg that the conversions depend on.
class GreigeReturns : public ::testing::Test {
protected:
    void SetUp() override
    {
        issue("LL1", "M", 1000, 1000);
        issue("LL2", "Kg", 500, 2000);
    }
    // The returned totals start at 99 on purpose. If the recomputation skipped a row that has no
    // returns, the 99 would remain where 0 is expected.
    void issue(const QString& llid, const QString& unit, double qty, double metres)
    {
        db.conn().execute("insert into Contract_Cloth_LL (LLID, TPUnit, TPQty, TPMQty, HCPS, HCQty, HCMQty) values"
                          " (:id, :u, :q, :m, 99, 99, 99)",
                          {{"id", llid}, {"u", unit}, {"q", qty}, {"m", metres}});
    }
    // A batch gives its returned quantity already in the unit of the issue row, so nothing is
    // converted on this side.
    void batch(const QString& apId, const QString& llid, double pieces, double inIssueUnit, double metres)
    {
        db.conn().execute("insert into JYOrder_Sub_AnPai (APId, LLID, AOrdQty2, HCYZQty, HCMQty) values"
                          " (:id, :ll, :ps, :q, :m)",
                          {{"id", apId}, {"ll", llid}, {"ps", pieces}, {"q", inIssueUnit}, {"m", metres}});
    }
    // A move names the issue row in DHId and carries its own unit, which may differ from that of
    // the issue. The type is empty for goods that come straight back; kReturnThenProcess marks a
    // move that must not be counted.
    void move(const QString& mxId, const QString& llid, const QString& unit, double qty, double pieces, double metres,
              const QString& type = {})
    {
        db.conn().execute("insert into Contract_Cloth_LLMx (MXId, DHId, TPUnit, TPQty, TPPS, TPMQty, HJGType) values"
                          " (:id, :ll, :u, :q, :ps, :m, :t)",
                          {{"id", mxId}, {"ll", llid}, {"u", unit}, {"q", qty}, {"ps", pieces}, {"m", metres},
                           {"t", type}});
    }
    // Recomputes before reading, so a test changes a source row and then sees the effect without
    // any other call. The order is pieces, quantity in the issue's unit, metres.
    std::array<double, 3> totals(const QString& llid)
    {
        RecomputeGreigeReturns(db.conn(), llid);
        const db::RowSet rs =
            db.conn().select("select HCPS, HCQty, HCMQty from Contract_Cloth_LL where LLID=:id", {{"id", llid}});
        return {rs.toFloat(0, 0), rs.toFloat(0, 1), rs.toFloat(0, 2)};
    }

    testing_support::TestDb db;
};

TEST_F(GreigeReturns, NothingReturnedIsZero)
{
    EXPECT_EQ(totals("LL1"), (std::array<double, 3>{0, 0, 0}));
}

TEST_F(GreigeReturns, BatchesAndMovesOnOneRowKeepBothShares)
{
    batch("A1", "LL1", 10, 300, 300);
    move("X1", "LL1", "M", 200, 5, 200);
    move("X2", "LL1", "M", 50, 1, 50, kReturnThenProcess);  // comes back through a batch instead
    // Batch and straight move add up: 10 + 5 pieces and 300 + 200 metres. The 1 piece and 50
    // metres of X2 stay out, since counting them here and again in their batch would double them.
    EXPECT_EQ(totals("LL1"), (std::array<double, 3>{15, 500, 500}));
    // Either writer recomputes: changing one source replaces only its share.
    db.conn().execute("update JYOrder_Sub_AnPai set AOrdQty2=12, HCYZQty=350, HCMQty=350 where APId='A1'");
    EXPECT_EQ(totals("LL1"), (std::array<double, 3>{17, 550, 550}));
    db.conn().execute("delete from Contract_Cloth_LLMx where MXId='X1'");
    EXPECT_EQ(totals("LL1"), (std::array<double, 3>{12, 350, 350}));
}

TEST_F(GreigeReturns, MovesInAnotherUnitCountThroughMetres)
{
    move("X1", "LL2", "M", 400, 4, 400);  // 400 m of a row issued as 500 Kg over 2000 m
    // 400 m × 500 / 2000 gives 100 Kg, while the metres are taken as they are.
    EXPECT_EQ(totals("LL2"), (std::array<double, 3>{4, 100, 400}));
}

TEST_F(GreigeReturns, Conversions)
{
    struct Case {
        const char* issueUnit;
        double issueQty, issueMetres;
        const char* unit;
        double qty;
        QVariant inIssueUnit, metres;
    };
    // A null QVariant stands for a quantity that cannot be known, which is not the same as 0. For
    // 100 Kg the metres are 100 × 2000 / 500 = 400. In the last row nothing was issued, so the 80
    // Kg stand and the metres stay unknown, without a division by zero.
    const Case cases[] = {
        {"M", 1000, 1000, "M", 250, 250.0, 250.0},
        {"Kg", 500, 2000, "Kg", 100, 100.0, 400.0},
        {"Kg", 500, 2000, "M", 400, 100.0, 400.0},
        {"Kg", 500, 0, "M", 400, QVariant(), 400.0},   // issued without metres: no proportion
        {"M", 1000, 1000, "Kg", 80, QVariant(), QVariant()},  // weight of a length issue: unknown
        {"Kg", 0, 0, "Kg", 80, 80.0, QVariant()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 -> %3").arg(c.qty).arg(c.unit, c.issueUnit).toStdString());
        const ReturnedQuantity r = ConvertReturned({c.issueUnit, c.issueQty, c.issueMetres}, c.unit, c.qty);
        EXPECT_EQ(r.inIssueUnit.isNull(), c.inIssueUnit.isNull());
        EXPECT_EQ(r.metres.isNull(), c.metres.isNull());
        if (!c.inIssueUnit.isNull())
            EXPECT_DOUBLE_EQ(r.inIssueUnit.toDouble(), c.inIssueUnit.toDouble());
        if (!c.metres.isNull())
            EXPECT_DOUBLE_EQ(r.metres.toDouble(), c.metres.toDouble());
    }
}

}  // namespace
