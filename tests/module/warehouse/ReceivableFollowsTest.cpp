// The dispatch receivable is re-summed by every dispatch, cancel, return and customer change,
// and after every step equals the sum of the order's dispatches, per unit, on both drivers.
#include "WarehouseFixture.h"
#include "module/common/MoneyLedger.h"
#include "module/common/U_Fun.h"
#include "module/common/DispatchReceivable.h"
#include "module/common/LengthUnits.h"
#include "module/warehouse/DispatchRun.h"
#include "module/warehouse/U_CKProductBCPOutList.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <latch>
#include <map>
#include <optional>
#include <memory>
#include <random>
#include <thread>

namespace {

using namespace warehouse_test;

// Drives dispatches, cancels, returns and customer renames against a seeded database, then
// compares the stored receivable entries (YF_Money_CR rows whose YFID starts with CS) with sums
// taken from the dispatch rows. The fixture seeds orders J and L of one customer and puts their
// rolls away, since a roll must be in stock before it can go out. Helpers move rolls through the
// station runs or the list form; others read the entries back, re-sum them and look for accounts
// out of step. The database carries the state from step to step, so the order of steps within a
// test matters.
class ReceivableFollows : public WarehouseDriverFixture {
protected:
    void SetUp() override
    {
        WarehouseDriverFixture::SetUp();
        // A skip raised in the base SetUp leaves only that function, so this one has to stop
        // itself before it touches the database.
        if (IsSkipped())
            return;
        order("J", "C9", {"黑色", "白色"});
        // Gives order J two units, metres on J-1 and kilograms on J-2, so one order must hold two
        // entries side by side.
        conn().execute("update JYOrder_Sub set OrderUnit='Kg' where SubId='J-2'");
        order("L", "C9");
        roll("A1", "J-1", "正品", {}, 100);
        roll("A2", "J-1", "正品", {}, 120);
        roll("B1", "J-1", "次品", {}, 80);
        roll("K1", "J-2", "正品", {}, 50);  // 10 kg
        roll("K2", "J-2", "正品", {}, 75);  // 15 kg
        roll("L1", "L-1", "正品", {}, 60);
        putAway({"A1", "A2", "B1", "K1", "K2", "L1"});
    }
    void TearDown() override
    {
        // The form goes before the base fixture is torn down; left to the member's destructor, it
        // would outlive what TearDown takes away.
        form.reset();
        WarehouseDriverFixture::TearDown();
    }

    DispatchRoll rollOf(const QString& id)
    {
        // The dispatch type is tested in the join, not in the where clause: a roll still in stock
        // then keeps its put-away row, with a null BCID, instead of dropping out. Both rows of a
        // roll share one CRID.
        const db::RowSet rs = conn().select("select P.CRID, D.BCID, P.MainId from CK_BanCP_CR P left join CK_BanCP_CR D"
                                            " on D.CRID=P.CRID and D.CRType='正常出库' where P.MJID=:id and"
                                            " P.CRType='检验入库'",
                                            {{"id", id}});
        return {id, int(rs.toInt(0, 0)), rs.text(0, 1).trimmed(), rs.text(0, 2).trimmed()};
    }
    void stationRun(bool undo, const QStringList& ids)
    {
        QHash<QString, DispatchRoll> rolls;
        for (const QString& id : ids)
            rolls.insert(id, rollOf(id));
        QHash<QString, QString> keys;
        StockMovementRun run = undo ? UndoDispatchRun(rolls, QDate(2026, 12, 1))
                                    : DispatchRun(rolls, {{}, "CK-1", {}}, QDate(2026, 12, 1), keys);
        // A failed ASSERT leaves only this helper; the calling test carries on and reports its own
        // comparisons as well.
        ASSERT_EQ(run.run(conn(), kMe, ids), StockMovementRun::Result::Committed) << run.refusal.toStdString()
                                                                                   << run.error.toStdString();
    }
    // Opens the form on first use and keeps it, but refreshes on each call, because station runs
    // change the stock behind the form's back.
    TfrmCKProductBCPOutList& list()
    {
        if (!form)
            openList(form, "管理");
        form->TBRafreshClick();
        return *form;
    }
    void listCancel(const QStringList& ids)
    {
        auto& f = list();
        // Clears ticks first, so the cancel acts on the given rolls and on nothing selected
        // earlier.
        SetAllSelected(f.CDS_Main, false);
        tick(f.CDS_Main, "MJID", ids);
        f.TBCKCXClick();
        ASSERT_EQ(state(ids.first()), "已入库");
    }
    void returnScan(const QString& id)
    {
        auto& f = list();
        f.TBTHSMClick();
        // The handler is called directly instead of typing into the field, so the roll number must
        // be in place before it runs.
        f.THMJID->setText(id);
        f.THMJIDKeyPress();
        ASSERT_EQ(state(id), "已入库");
    }

    // "unit qty/rolls" of the order's entries, by unit.
    QStringList entries(const QString& mainId)
    {
        // The order by fixes the sequence, Kg before M, that the expected lists are written in.
        const db::RowSet rs = conn().select("select QtyUnit, Qty, PS from YF_Money_CR where YFTypeId=:m"
                                            " and YFID like 'CS%' order by QtyUnit",
                                            {{"m", mainId}});
        QStringList out;
        for (int i = 0; i < rs.rowCount(); ++i)
            out << QStringLiteral("%1 %2/%3")
                       .arg(rs.text(i, 0).trimmed(), QString::number(rs.toFloat(i, 1), 'f', 3))
                       .arg(rs.toFloat(i, 2));
        return out;
    }
    // The same from the re-sum of the dispatch rows: each unit with anything dispatched.
    QStringList resummed(const QString& mainId)
    {
        const LedgerKindRule& cs = LedgerRuleOf(LedgerKind::DispatchReceivable);
        // Asks only for units found on the order's lines. An entry under a roll's own,
        // inconvertible unit would not show up here; expectedReceivables() covers that case.
        const db::RowSet units = conn().select("select distinct S.OrderUnit from JYOrder_Sub S where S.MainId=:m"
                                               " order by S.OrderUnit",
                                               {{"m", mainId}});
        QStringList out;
        for (int i = 0; i < units.rowCount(); ++i) {
            const QString unit = units.text(i, 0).trimmed();
            // Runs the ledger rule's own aggregate, so this proves the entries agree with the
            // rule, while the literal lists in the tests prove the rule's figures. Kg in either
            // case sums weight, other units sum length.
            const db::RowSet due = conn().select(
                cs.aggregateByUnitSql,
                {{"Key", mainId}, {"Unit", unit}, {"ByWeight", unit.compare("Kg", Qt::CaseInsensitive) == 0 ? 1 : 0}});
            // A unit with nothing left out yields no line, so an entry lingering at zero counts as
            // a mismatch.
            if (due.toFloat(0, 0) != 0)
                out << QStringLiteral("%1 %2/%3").arg(unit, QString::number(due.toFloat(0, 0), 'f', 3)).arg(due.toFloat(0, 1));
        }
        return out;
    }
    // Accounts whose totals are not the sums of their entries, or that hold none.
    QStringList badAccounts()
    {
        // The 0.005 tolerance absorbs floating-point noise below half a cent. The not exists part
        // is needed because an account with no entries and a zero total would pass the sum test.
        const db::RowSet rs = conn().select(
            "select FactoryName from YF_Money_KC K where abs(isnull(KCMoney,0)-(select isnull(sum(Money*QtyFlag),0)"
            " from YF_Money_CR A where A.CRID=K.CRID))>0.005 or not exists (select 1 from YF_Money_CR A"
            " where A.CRID=K.CRID)");
        QStringList out;
        for (int i = 0; i < rs.rowCount(); ++i)
            out << rs.text(i, 0).trimmed();
        return out;
    }

    std::unique_ptr<TfrmCKProductBCPOutList> form;
};

TEST_P(ReceivableFollows, EveryDispatchCancelAndReturnLeavesTheReSum)
{
    // The lambdas only run in the loop below, one after the other, each on the stock the previous
    // step left.
    struct Step {
        const char* what;
        std::function<void()> act;
        QStringList j, l;  // the entries of orders J and L after the step
    };
    // Metres of J traced: A1 gives 100, A2 makes it 220 in 2 rolls, undoing A1 leaves 120 in 1,
    // and returning A2 removes the entry. B1, being second grade, adds nothing when dispatched and
    // takes nothing away when returned.
    const Step steps[] = {
        {"first dispatch creates", [&] { stationRun(false, {"A1"}); }, {"M 100.000/1"}, {}},
        {"a run of two orders, two units and a second grade",
         [&] {
             stationRun(false, {"A2", "B1", "K1", "L1"});
             // An amount set on the entry elsewhere stays, and its account follows it.
             conn().execute("update YF_Money_CR set Money=500, BBMoney=500 where YFTypeId='J' and QtyUnit='M'");
             // The amount was written by plain SQL, past the ledger, so the account total has to
             // be brought up to it here or badAccounts() would report this very step.
             MoneyLedger(conn(), kMe).RecomputeAccountTotals(MoneyLedger(conn(), kMe).AccountOf("客户C9"));
         },
         {"Kg 10.000/1", "M 220.000/2"},
         {"M 60.000/1"}},
        {"station undo", [&] { stationRun(true, {"A1"}); }, {"Kg 10.000/1", "M 120.000/1"}, {"M 60.000/1"}},
        {"list cancel to nothing in Kg", [&] { listCancel({"K1"}); }, {"M 120.000/1"}, {"M 60.000/1"}},
        {"return of the last metre roll", [&] { returnScan("A2"); }, {}, {"M 60.000/1"}},
        {"undo of the account's last entry", [&] { stationRun(true, {"L1"}); }, {}, {}},
        {"dispatch again", [&] { stationRun(false, {"K2", "A1", "A2"}); }, {"Kg 15.000/1", "M 220.000/2"}, {}},
        {"return of a second grade", [&] { returnScan("B1"); }, {"Kg 15.000/1", "M 220.000/2"}, {}},
        {"station undo of two units at once", [&] { stationRun(true, {"K2", "A2"}); }, {"M 100.000/1"}, {}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        EXPECT_EQ(entries("J"), s.j);
        EXPECT_EQ(entries("L"), s.l);
        // The second comparison is not redundant: the literals catch a wrong rule, the re-sum
        // catches an entry that has drifted from its rows.
        EXPECT_EQ(entries("J"), resummed("J"));
        EXPECT_EQ(entries("L"), resummed("L"));
        EXPECT_EQ(badAccounts(), QStringList());
        EXPECT_EQ(violations(), QStringList());
    }
    // Both orders belong to one customer and share an account. It lost its last entry midway and
    // came back with the next dispatch, so exactly one must remain. The 500 set by hand went with
    // its entry when the last metre roll was returned.
    EXPECT_EQ(scalar("select count(*) from YF_Money_KC").toInt(), 1);
    // The posting writes no amount of its own.
    EXPECT_EQ(scalar("select count(*) from YF_Money_CR where YFID like 'CS%' and Money<>0").toInt(), 0);
}

TEST_P(ReceivableFollows, AnOldEntryOfAllUnitsIsSetRightWhenAnotherUnitMoves)
{
    stationRun(false, {"A1", "K1"});
    // Written before entries were kept per unit: every roll's length under the first line's unit.
    conn().execute("delete from YF_Money_CR where YFTypeId='J' and QtyUnit='Kg'");
    // 150 in 2 rolls is A1's 100 plus K1's length of 50, lumped together under metres.
    conn().execute("update YF_Money_CR set Qty=150, PS=2 where YFTypeId='J'");
    // K2 only moves kilograms, yet the metre entry must fall back to 100 in 1 roll, and Kg must
    // come to 10 + 15 = 25 in 2. Posting therefore has to re-sum the order's other units too, not
    // just the unit that moved.
    stationRun(false, {"K2"});
    EXPECT_EQ(entries("J"), (QStringList{"Kg 25.000/2", "M 100.000/1"}));
    EXPECT_EQ(entries("J"), resummed("J"));
    EXPECT_EQ(badAccounts(), QStringList());
}

TEST_P(ReceivableFollows, TwoStationsDispatchingOneOrderAtOnceEndWithItsSum)
{
    roll("A3", "J-1", "正品", {}, 90);
    putAway({"A3"}, "9S2");
    // First both would create the entry, then one moves it while the other creates another unit's.
    for (const QStringList& pair : {QStringList{"A1", "A2"}, QStringList{"A3", "K1"}}) {
        // Each station needs a connection of its own, so that the two transactions really overlap.
        db::Connection first, second;
        first.open(db.connectionString());
        second.open(db.connectionString());
        std::latch firstHasWritten(1);
        StockMovementRun::Result a{}, b{};
        // rollOf() reads through the fixture's connection, so it is called here, before the
        // threads start; they use only their own connections.
        const QHash<QString, DispatchRoll> one{{pair[0], rollOf(pair[0])}}, other{{pair[1], rollOf(pair[1])}};
        std::thread stationA([&] {
            QHash<QString, QString> keys;
            StockMovementRun run = DispatchRun(one, {{}, "CK-A", {}}, QDate(2026, 12, 1), keys);
            // The receivable goes with the commit: the first station holds its dispatch
            // uncommitted while the second scans (its dispatch kept apart from the commit; the
            // second takes the one-round-trip way).
            run.lastStep = nullptr;
            // The init-capture copies the original finish before the member is overwritten, so the
            // wrapper can still call it. Signalling ahead of that call lets the second station
            // start while the first has yet to commit.
            run.finish = [finish = run.finish, &firstHasWritten](FinishedStockLedger& l, const QStringList& ids,
                                                                 db::Transaction& t) {
                firstHasWritten.count_down();
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                return finish(l, ids, t);
            };
            a = run.run(first, "甲", {pair[0]});
        });
        std::thread stationB([&] {
            // Without this wait the second station might run entirely before the first has
            // written, and the two would never contend.
            firstHasWritten.wait();
            QHash<QString, QString> keys;
            StockMovementRun run = DispatchRun(other, {{}, "CK-B", {}}, QDate(2026, 12, 1), keys);
            b = run.run(second, "乙", {pair[1]});
        });
        // Both threads are joined before the results are read, and before any ASSERT: returning
        // early past a joinable thread would end the whole program.
        stationA.join();
        stationB.join();
        ASSERT_EQ(a, StockMovementRun::Result::Committed);
        ASSERT_EQ(b, StockMovementRun::Result::Committed);
    }
    // Metres are 100 + 120 + 90 = 310 in 3 rolls. An update lost between the stations would leave
    // one roll's length out.
    EXPECT_EQ(entries("J"), (QStringList{"Kg 10.000/1", "M 310.000/3"}));
    EXPECT_EQ(entries("J"), resummed("J"));
    EXPECT_EQ(badAccounts(), QStringList());
}

// What every order's entries must be, worked out here from the dispatch rows: "order party
// unit qty/rolls", the length in the line's unit (yards and metres converted), gross weight
// for "Kg", a roll of no factor to its line apart under its own unit.
QStringList expectedReceivables(db::Connection& c)
{
    // Only first-grade rows of normal dispatches count, which is why B1 never appears in the sums.
    const db::RowSet rs = c.select("select C.MainId, S.OrderUnit, C.QtyUnit, C.Qty, C.KGQty from CK_BanCP_CR C"
                                   " inner join JYOrder_Sub S on S.SubId=C.SubId"
                                   " where C.CRType='正常出库' and C.CPType='正品'");
    // Keyed by order and upper-cased unit; the value holds the quantity and the number of rolls.
    std::map<std::pair<QString, QString>, std::pair<double, int>> sums;
    for (int r = 0; r < rs.rowCount(); ++r) {
        const QString line = rs.text(r, 1).trimmed(), own = rs.text(r, 2).trimmed();
        const bool weight = line.compare("Kg", Qt::CaseInsensitive) == 0;
        // Stays empty for a weight line, where length is irrelevant, and for a roll whose unit has
        // no factor to the line's.
        const std::optional<double> converted = weight ? std::nullopt : ConvertLength(rs.toFloat(r, 3), own, line);
        // Three cases: a yard roll on a metre line is converted, 91 Y becoming about 83.21 M; any
        // roll on a Kg line counts by weight; a weighed roll on a metre line stays under Kg and so
        // adds to the same sum as the order's Kg lines.
        QString unit = weight || converted ? line : own;
        const double q = converted ? *converted : unit.compare("Kg", Qt::CaseInsensitive) == 0 ? rs.toFloat(r, 4)
                                                                                               : rs.toFloat(r, 3);
        auto& sum = sums[{rs.text(r, 0).trimmed(), unit.toUpper()}];
        sum.first += q;
        sum.second += 1;
    }
    QStringList out;
    // Sums that round to zero at two decimals are left out, so 0.004 gives no line. The party is
    // looked up now, which yields the customer after any rename.
    for (const auto& [key, sum] : sums)
        if (std::round(sum.first * 100) != 0)
            out << QStringLiteral("%1 %2 %3 %4/%5")
                       .arg(key.first, OrderParty(c, key.first), key.second, QString::number(sum.first, 'f', 2))
                       .arg(sum.second);
    // Sorted as finished strings, as stored() does, so the two lists can be compared directly.
    out.sort();
    return out;
}

TEST_P(ReceivableFollows, ARandomRunWithRenamesAlwaysHoldsTheReSumUnderTheCurrentCustomer)
{
    // Rolls measured in yards, and one weighed, on lines in metres and in kilograms.
    for (const char* id : {"Y1", "Y2", "W1"})
        roll(id, "J-1", "正品", {}, 91);
    roll("Y3", "L-1", "正品", {}, 45);
    roll("Y4", "J-2", "正品", {}, 30);
    // Units are changed while the rolls still wait, before the put-away creates the stock rows.
    conn().execute("update WFB_MJJY set MJTypeOther='Y' where MJID in ('Y1', 'Y2', 'Y3', 'Y4')");
    conn().execute("update WFB_MJJY set MJTypeOther='Kg' where MJID='W1'");
    putAway({"Y1", "Y2", "Y3", "Y4", "W1"}, "9S3");
    const QStringList rolls{"A1", "A2", "B1", "K1", "K2", "L1", "Y1", "Y2", "Y3", "Y4", "W1"};
    const QStringList customers{"客户C9", "客户丙", "", "客户丁"};

    // The fixed seed makes a failing run repeatable with the same standard library; std::shuffle
    // may use the numbers differently in another.
    std::mt19937 random(20261218);
    // Takes a random 1 to most of the rolls now in the given state; with most = 3, the remainder 0
    // to 2 plus 1 gives 1 to 3. The list is empty if no roll is in that state, so callers test for
    // it. The parameter hides the fixture's state(), hence this->.
    const auto pick = [&](const char* state, int most) {
        QStringList in;
        for (const QString& id : rolls)
            if (this->state(id) == QString::fromUtf8(state))
                in << id;
        std::shuffle(in.begin(), in.end(), random);
        return in.mid(0, 1 + int(random() % most));
    };
    // "order party unit qty/rolls" of every entry as stored.
    const auto stored = [&] {
        // Takes the customer name as written on the entry, so a rename that failed to carry over
        // to the entries shows up against expectedReceivables().
        const db::RowSet rs = conn().select("select YFTypeId, FactoryName, QtyUnit, Qty, PS from YF_Money_CR"
                                            " where YFID like 'CS%'");
        QStringList out;
        for (int i = 0; i < rs.rowCount(); ++i)
            out << QStringLiteral("%1 %2 %3 %4/%5")
                       .arg(rs.text(i, 0).trimmed(), rs.text(i, 1).trimmed(), rs.text(i, 2).trimmed().toUpper(),
                            QString::number(rs.toFloat(i, 3), 'f', 2))
                       .arg(rs.toFloat(i, 4));
        out.sort();
        return out;
    };
    for (int step = 0; step < 40; ++step) {
        // 0 dispatches, 1 undoes at the station, 2 cancels in the list, 3 returns by scan, 4
        // renames a customer. A draw with no suitable roll skips the step and its checks.
        const int what = int(random() % 5);
        QString did;
        if (what == 0 || what == 1) {
            const QStringList ids = pick(what == 0 ? "已入库" : "已出库", 3);
            if (ids.isEmpty())
                continue;
            did = (what == 0 ? "dispatch " : "station undo ") + ids.join(',');
            stationRun(what == 1, ids);
        } else if (what == 2 || what == 3) {
            // One roll at a time, since returnScan() takes a single number.
            const QStringList ids = pick("已出库", 1);
            if (ids.isEmpty())
                continue;
            did = (what == 2 ? "list cancel " : "return ") + ids.first();
            if (what == 2)
                listCancel(ids);
            else
                returnScan(ids.first());
        } else {
            // The order entry's save of a new customer.
            const QString order = random() % 2 ? "J" : "L", customer = customers[int(random() % customers.size())];
            did = "rename " + order + " to " + customer;
            // The new name and the re-posted receivables commit together. The name is updated
            // first because the posting has to find the current customer; a failed ASSERT leaves
            // before the commit.
            db::Transaction t(conn());
            conn().execute("update JYOrder_Main set CustomerNoName=:c where MainId=:m", {{"c", customer}, {"m", order}});
            ASSERT_EQ(PostOrderReceivables(conn(), {order}, QDate(2026, 12, 2), kMe), QString());
            t.commit();
        }
        SCOPED_TRACE(QStringLiteral("step %1: %2").arg(step).arg(did).toStdString());
        // ASSERT rather than EXPECT: later steps build on this state, so the first mismatch is the
        // one worth reading.
        ASSERT_EQ(stored(), expectedReceivables(conn()));
        ASSERT_EQ(badAccounts(), QStringList());
    }
}

INSTANTIATE_TEST_SUITE_P(Drivers, ReceivableFollows, testing_support::allBackends(), testing_support::backendName);

}  // namespace
