// The dispatch receivable of an order whose lines or rolls are in different units: one entry per
// unit, each the sum of its own rolls in that unit, on both drivers.
#include "module/common/MoneyLedger.h"
#include "platform/data/Money.h"
#include "module/host/U_DataLink.h"
#include "module/common/DispatchReceivable.h"
#include "platform/ui/ScriptedDialogs.h"
#include "tests/support/TestDb.h"

#include <gtest/gtest.h>

namespace {

// Seeds one order, JM1, with four lines in M, Y, Kg and M again and six dispatched rolls. The
// tests post it with post() and compare entries(), so the expected strings are sums over the rows
// seeded here.
class DispatchReceivable : public testing_support::DriverSuite {
protected:
    void SetUp() override
    {
        DriverSuite::SetUp();
        // A skip in the base SetUp returns from that function alone, so without this check the
        // inserts below would still run on a driver that was not set up.
        if (IsSkipped())
            return;
        // DName lives outside the fixture and is handed to the posting; TearDown clears it so that
        // no name reaches the next test.
        DName = QStringLiteral("吴仓管");
        // The OrdDefStr2 value turns up again as ComTaiTou of the posted entries. Its surrounding
        // blanks cannot show in the comparison, because entries() trims what it reads.
        conn().execute("insert into JYOrder_Main (MainId, OrderNo, CustomerNoName, OrdDefStr2)"
                       " values ('JM1', 'NO-1', '客户甲', ' 欧柏林 ')");
        // L1 and L4 share the unit M but are priced in USD and EUR. The tests expect them in one
        // entry that carries USD, so entries are split by unit and not by currency.
        conn().execute("insert into JYOrder_Sub (SubId, MainId, OrderUnit, PriceUnit) values"
                       " ('L1', 'JM1', 'M', 'USD'), ('L2', 'JM1', 'Y', 'USD'), ('L3', 'JM1', 'Kg', 'EUR'),"
                       " ('L4', 'JM1', 'M', 'EUR')");
        // Metres are B1 + B2 + B6 = 100 + 50 + 25 = 175 on 3 rolls. B5 is second grade and must
        // stay out, or the result would be 245 on 4. B4 counts with its KGQty of 30.5 and not its
        // Qty of 300, because its line is in Kg.
        conn().execute("insert into CK_BanCP_CR (BCID, MainId, SubId, CRType, CPType, Qty, KGQty) values"
                       " ('B1', 'JM1', 'L1', '正常出库', '正品', 100, 20), ('B2', 'JM1', 'L1', '正常出库', '正品', 50, 10),"
                       " ('B3', 'JM1', 'L2', '正常出库', '正品', 100, 21), ('B4', 'JM1', 'L3', '正常出库', '正品', 300, 30.5),"
                       " ('B5', 'JM1', 'L1', '正常出库', '次品', 70, 14), ('B6', 'JM1', 'L4', '正常出库', '正品', 25, 5)");
    }
    void TearDown() override { DName.clear(); }

    // "unit qty/rolls currency" of each CS entry of the order, by unit.
    QStringList entries()
    {
        // Sorting by unit gives the lists a fixed order, Kg before M before Y, whatever order the
        // entries were written in.
        const db::RowSet rs = conn().select("select QtyUnit, Qty, PS, BZType, ComTaiTou from YF_Money_CR"
                                            " where YFTypeId='JM1' and YFID like 'CS%' order by QtyUnit");
        QStringList out;
        // The numbers go in as doubles and print without padding, so 175.0 reads "175" and 30.5
        // stays "30.5".
        for (int i = 0; i < rs.rowCount(); ++i)
            out << QStringLiteral("%1 %2/%3 %4 %5")
                       .arg(rs.text(i, 0).trimmed())
                       .arg(rs.toFloat(i, 1))
                       .arg(rs.toFloat(i, 2))
                       .arg(rs.text(i, 3).trimmed(), rs.text(i, 4).trimmed());
        return out;
    }
    // Posts the order in a transaction of its own. A text returned by PostOrderReceivables means
    // failure; the method then leaves before the commit and reports false.
    bool post()
    {
        db::Transaction t(conn());
        if (!PostOrderReceivables(conn(), {"JM1"}, QDate(2026, 11, 7), DName).isEmpty())
            return false;
        t.commit();
        return true;
    }

    // Records the dialogs raised during a test, so that a test can also check that posting asked
    // and reported nothing.
    ui::ScriptedDialogs dialogs;
};

TEST_P(DispatchReceivable, EachUnitHasItsOwnEntryOfItsOwnRolls)
{
    // The posting must have been committed before the entries are compared; going on after a
    // failure would only add misleading differences.
    ASSERT_TRUE(post());
    // Metres of two lines together, yards apart, kilograms by gross weight; never 575 "M".
    EXPECT_EQ(entries(), (QStringList{"Kg 30.5/1 EUR 欧柏林", "M 175/3 USD 欧柏林", "Y 100/1 USD 欧柏林"}));

    // A later dispatch moves only its unit's entry; a unit with nothing dispatched any more loses its entry.
    conn().execute("insert into CK_BanCP_CR (BCID, MainId, SubId, CRType, CPType, Qty, KGQty) values"
                   " ('B7', 'JM1', 'L2', '正常出库', '正品', 40, 8)");
    // B4 is the one roll of line L3, so after this the order has nothing dispatched in Kg and the
    // Kg entry has to go.
    conn().execute("delete from CK_BanCP_CR where BCID='B4'");
    ASSERT_TRUE(post());
    // Yards are now 100 + 40 = 140 on 2 rolls, while the metres stay as they were after the first
    // posting.
    EXPECT_EQ(entries(), (QStringList{"M 175/3 USD 欧柏林", "Y 140/2 USD 欧柏林"}));
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_P(DispatchReceivable, AnEntryThatAddedUnlikeUnitsIsSetRight)
{
    // Written before: every roll of the order summed under the first line's unit.
    conn().execute("insert into YF_Money_KC (CRID, FactoryName, ZdyStr1, KCMoney, KCBBMoney)"
                   " values (1, '客户甲', '应收收', 0, 0)");
    // Brings the number counter in line with the account row just inserted by hand as CRID 1.
    conn().execute("update YF_Money_CRID set CRID=1");
    // 575 on 5 rolls is 100 + 50 + 100 + 300 + 25: the first-grade rolls added by Qty, with
    // metres, yards and the kilogram line's length mixed under M.
    conn().execute("insert into YF_Money_CR (YFID, YFTypeId, CRID, MainId, FactoryName, CRType, CRFlag, QtyFlag, Qty, PS,"
                   " QtyUnit, BZType, ComTaiTou, YFType, YFName) values ('CS001', 'JM1', 1, 'JM1', '客户甲', '应收款登记',"
                   " '应收收', 1, 575, 5, 'M', 'USD', '欧柏林', '自动生成', '销售金额')");
    ASSERT_TRUE(post());
    EXPECT_EQ(entries(), (QStringList{"Kg 30.5/1 EUR 欧柏林", "M 175/3 USD 欧柏林", "Y 100/1 USD 欧柏林"}));
    // The old entry keeps its number and now holds the metres; the yards and the kilograms have
    // moved to entries of their own.
    EXPECT_EQ(conn().select("select QtyUnit from YF_Money_CR where YFID='CS001'").text(0, 0).trimmed(), "M");
}

TEST_P(DispatchReceivable, RollsMeasuredInAnotherUnitCountInTheLinesUnitOrApart)
{
    // One dispatched roll: the unit it was measured in, which may be blank or in lower case, and
    // its length.
    struct Roll {
        const char* unit;
        double len;  // its gross weight is a fifth of it
    };
    struct Case {
        const char* line;
        QList<Roll> rolls;
        QStringList entries;  // "unit qty/rolls"
    };
    // Yards and metres with the station's factor (100 Y = 91.44 M); a weight against a length, or
    // a unit of no factor, in an entry of its own ("Kg" holds gross weight).
    const Case cases[] = {
        {"M", {{"M", 100}, {"Y", 100}}, {"M 191.44/2"}},
        {"Y", {{"M", 100}, {"Y", 100}, {"", 10}}, {"Y 219.36/3"}},
        {"M", {{"y", 100}, {"m", 5}}, {"M 96.44/2"}},
        {"M", {{"M", 100}, {"Kg", 60}, {"PCS", 3}}, {"Kg 12/1", "M 100/1", "PCS 3/1"}},
        {"Kg", {{"M", 100}, {"Y", 50}}, {"Kg 30/2"}},
    };
    // Numbers the orders JU1, JU2 and so on. Each case posts an order of its own, so the entries
    // of earlier cases cannot mix into its result.
    int n = 0;
    for (const Case& c : cases) {
        const QString order = QStringLiteral("JU%1").arg(++n);
        SCOPED_TRACE(order.toStdString());
        conn().execute("insert into JYOrder_Main (MainId, OrderNo, CustomerNoName) values (:m, :m, '客户乙')", {{"m", order}});
        // The line takes the order's own id as SubId, so the rolls below can bind the same value
        // for both keys.
        conn().execute("insert into JYOrder_Sub (SubId, MainId, OrderUnit, PriceUnit) values (:m, :m, :u, 'USD')",
                       {{"m", order}, {"u", QString::fromLatin1(c.line)}});
        int r = 0;
        for (const Roll& roll : c.rolls)
            conn().execute("insert into CK_BanCP_CR (BCID, MainId, SubId, CRType, CPType, Qty, KGQty, QtyUnit) values"
                           " (:b, :m, :m, '正常出库', '正品', :q, :kg, :u)",
                           {{"b", QStringLiteral("%1-%2").arg(order).arg(++r)}, {"m", order}, {"q", roll.len},
                            {"kg", roll.len / 5}, {"u", QString::fromLatin1(roll.unit)}});
        db::Transaction t(conn());
        // A failed posting ends the test here, before the commit, and the trace above names the
        // order it happened on.
        ASSERT_EQ(PostOrderReceivables(conn(), {order}, QDate(2026, 11, 7), DName), QString());
        t.commit();
        const db::RowSet rs = conn().select("select QtyUnit, Qty, PS from YF_Money_CR where YFTypeId=:m order by QtyUnit",
                                            {{"m", order}});
        QStringList got;
        for (int i = 0; i < rs.rowCount(); ++i)
            got << QStringLiteral("%1 %2/%3").arg(rs.text(i, 0).trimmed()).arg(rs.toFloat(i, 1)).arg(rs.toFloat(i, 2));
        // Besides the sums this checks the number of entries: a roll that converts into the line's
        // unit must not leave an entry of its own behind.
        EXPECT_EQ(got, c.entries);
    }
}

INSTANTIATE_TEST_SUITE_P(Drivers, DispatchReceivable, testing_support::allBackends(), testing_support::backendName);

// The demo holds what the screens would have written.
class DemoLedger : public ::testing::TestWithParam<testing_support::Backend> {
protected:
    void SetUp() override
    {
        // Comes before the database is built, so a driver that is not available does not get as
        // far as the emplace below.
        TEXTILE_REQUIRE_BACKEND(GetParam());
        db.emplace(GetParam(), true);
        DName = QStringLiteral("吴仓管");
    }
    void TearDown() override { DName.clear(); }
    db::Connection& conn() { return db->conn(); }
    // "order unit qty/rolls" of every dispatch receivable.
    QStringList receivables()
    {
        // Ordered by order and unit, because the lists taken before and after a posting are
        // compared element by element.
        const db::RowSet rs = conn().select("select YFTypeId, QtyUnit, Qty, PS from YF_Money_CR where YFID like 'CS%'"
                                            " order by YFTypeId, QtyUnit");
        QStringList out;
        for (int i = 0; i < rs.rowCount(); ++i)
            out << QStringLiteral("%1 %2 %3/%4")
                       .arg(rs.text(i, 0).trimmed(), rs.text(i, 1).trimmed())
                       .arg(rs.toFloat(i, 2))
                       .arg(rs.toFloat(i, 3));
        return out;
    }

    // Optional because the driver is known only when SetUp runs; conn() dereferences it and so may
    // be used only after that.
    std::optional<testing_support::TestDb> db;
    ui::ScriptedDialogs dialogs;
};

// Posting again must change nothing: the demo's receivables have to equal what the posting works
// out from the dispatched rolls.
TEST_P(DemoLedger, EveryDispatchedOrderHasItsReceivable)
{
    const QStringList before = receivables();
    // Without this an empty demo would pass, since two empty lists are equal as well.
    ASSERT_FALSE(before.isEmpty());
    const db::RowSet orders =
        conn().select("select distinct MainId from CK_BanCP_CR where CRType='正常出库' order by MainId");
    // Opened before the posting and rolled back at the end. The comparison in between reads on the
    // same connection, so it sees the posted rows before they are undone.
    db::Transaction t(conn());
    QStringList ids;
    for (int i = 0; i < orders.rowCount(); ++i)
        ids << orders.text(i, 0).trimmed();
    ASSERT_EQ(PostOrderReceivables(conn(), ids, QDate::currentDate(), DName), QString());
    EXPECT_EQ(receivables(), before);
    t.rollback();
}

TEST_P(DemoLedger, ForeignAmountsAreBookedInTheBaseCurrencyAtTheirRate)
{
    MoneyLedger ledger(conn(), DName);
    const db::RowSet rs = conn().select("select YFID, BZType, HuiLv, Money, BBMoney from YF_Money_CR order by YFID");
    for (int i = 0; i < rs.rowCount(); ++i) {
        const QString currency = rs.text(i, 1).trimmed();
        SCOPED_TRACE((rs.text(i, 0).trimmed() + " " + currency).toStdString());
        if (rs.toFloat(i, 3) == 0)
            continue;  // a quantity without an amount (a dispatch receivable) has no rate to follow
        // The currency may have no rate, so the value is checked before it is dereferenced below.
        const std::optional<double> rate = ledger.ExchangeRate(currency);
        ASSERT_TRUE(rate.has_value());
        EXPECT_DOUBLE_EQ(rs.toFloat(i, 2), *rate);
        // The tolerance of half a cent lets the stored amount differ by floating-point noise but
        // not by a whole cent.
        EXPECT_NEAR(rs.toFloat(i, 4), db::MoneyTimes(rs.toFloat(i, 3), *rate), 0.005);
    }
}

// Checks the stored entries against the rule table itself, so a rule added there is covered
// without a change here.
TEST_P(DemoLedger, EntriesCarryTheirKindsCurrencyAndAmountInCents)
{
    for (const LedgerKindRule& rule : LedgerKindRules()) {
        // Binds the first and the last name of the rule; a rule with a single name binds it twice,
        // which does no harm in an "in" list.
        const db::RowSet rs = conn().select(
            "select YFID, BZType, Price, Qty, Money from YF_Money_CR where YFID like :p and YFName in (:a, :b)",
            {{"p", rule.prefix + "%"}, {"a", rule.names.first()}, {"b", rule.names.last()}});
        for (int i = 0; i < rs.rowCount(); ++i) {
            SCOPED_TRACE(rs.text(i, 0).trimmed().toStdString());
            // A rule with a blank currency leaves the currency open, so there is nothing to
            // compare.
            if (!rule.currency.isEmpty())
                EXPECT_EQ(rs.text(i, 1).trimmed(), rule.currency);
            // Entries of other amount kinds need not equal price times quantity, so they are left
            // out of this comparison.
            if (rule.amount == LedgerAmount::PriceTimesQty)
                EXPECT_DOUBLE_EQ(rs.toFloat(i, 4), db::MoneyTimes(rs.toFloat(i, 2), rs.toFloat(i, 3)));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Drivers, DemoLedger, testing_support::allBackends(), testing_support::backendName);

}  // namespace
