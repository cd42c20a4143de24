// Two dispatch stations, each on its own connection, scan the same roll at the same time:
// the second waits for the first's transaction and is then refused; nothing of its run stays.
#include "module/host/U_DataLink.h"
#include "module/warehouse/DispatchRun.h"
#include "tests/support/TestDb.h"

#include <gtest/gtest.h>

#include <chrono>
#include <latch>
#include <thread>

namespace {

using testing_support::Backend;

class DispatchRace : public testing_support::DriverSuite {
protected:
    void SetUp() override
    {
        DriverSuite::SetUp();
        if (IsSkipped())
            return;
        DName = QStringLiteral("吴仓管");
        conn().execute("insert into JYOrder_Main (MainId, OrderNo, CustomerNoName) values ('M1', 'NO-M1', '客户甲')");
        conn().execute("insert into JYOrder_Sub (SubId, MainId, PRTColor, OrderUnit) values ('M1-1', 'M1', '黑色', 'M')");
        conn().execute("insert into WFB_MJJY (MJID, MainId, SubId, MJXH, MJStr2, MJLen, MJTypeOther, MJMaoZ, MJType)"
                       " values ('R1', 'M1', 'M1-1', 1, '未入库', 100, 'M', 20, '正品')");
        db::Transaction t(conn());
        FinishedStockLedger ledger(conn(), DName);
        const FinishedStockLedger::Movement m = ledger.putAway("R1", {QDate::currentDate(), "9S1", "A区", {}});
        ASSERT_TRUE(m.ok());
        t.commit();
        roll = {"R1", m.crId, {}, "M1"};
    }
    void TearDown() override { DName.clear(); }

    QVariant scalar(const QString& sql)
    {
        const db::RowSet rs = conn().select(sql);
        return rs.rowCount() ? rs.value(0, 0) : QVariant();
    }

    DispatchRoll roll;
};

TEST_P(DispatchRace, OfTwoStationsOnOneRollOneIsRefusedAndLeavesNothing)
{
    // Each station has its own connection, opened before the race.
    db::Connection first, second;
    first.open(db().connectionString());
    second.open(db().connectionString());
    const QHash<QString, DispatchRoll> rolls{{roll.mjId, roll}};
    const QDate today = QDate::currentDate();

    std::latch firstHoldsTheRoll(1);
    StockMovementRun::Result a{}, b{};
    QString refusalA, refusalB;
    std::thread stationA([&] {
        QHash<QString, QString> keys;
        StockMovementRun run = DispatchRun(rolls, {{}, "CK-A", {}}, today, keys);
        // The roll is dispatched but not committed when the other station scans it (its
        // dispatch kept apart from the commit); the other takes the one-round-trip way.
        run.lastStep = nullptr;
        run.finish = [finish = run.finish, &firstHoldsTheRoll](FinishedStockLedger& l, const QStringList& ids,
                                                               db::Transaction& t) {
            firstHoldsTheRoll.count_down();
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            return finish(l, ids, t);
        };
        a = run.run(first, "甲", {"R1"});
        refusalA = run.refusal;
    });
    std::thread stationB([&] {
        firstHoldsTheRoll.wait();
        QHash<QString, QString> keys;
        StockMovementRun run = DispatchRun(rolls, {{}, "CK-B", {}}, today, keys);
        b = run.run(second, "乙", {"R1"});
        refusalB = run.refusal;
    });
    stationA.join();
    stationB.join();

    // The order's first receivable is made alone: A gives the roll back to start again alone,
    // and whichever station takes the lock first then dispatches it; the other is refused.
    const bool aWon = a == StockMovementRun::Result::Committed;
    EXPECT_EQ(aWon ? b : a, StockMovementRun::Result::Refused);
    EXPECT_EQ(aWon ? a : b, StockMovementRun::Result::Committed);
    EXPECT_EQ(aWon ? refusalB : refusalA, kDispatchNotInStock + "R1");
    EXPECT_EQ(scalar("select count(*) from CK_BanCP_CR where CRType='正常出库'").toInt(), 1);
    EXPECT_EQ(scalar("select CKOrdNo from CK_BanCP_CR where CRType='正常出库'").toString(), aWon ? "CK-A" : "CK-B");
    EXPECT_EQ(scalar("select KCQty from CK_BanCP_KC where MJID='R1'").toDouble(), 0.0);
    EXPECT_EQ(scalar("select MJStr2 from WFB_MJJY where MJID='R1'").toString(), "已出库");
    EXPECT_EQ(scalar("select count(*) from YF_Money_CR where YFID like 'CS%'").toInt(), 1);
    EXPECT_EQ(scalar("select Qty from YF_Money_CR where YFID like 'CS%'").toDouble(), 100.0);
    FinishedStockLedger check(conn(), DName);
    EXPECT_EQ(check.violations(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Drivers, DispatchRace, testing_support::allBackends(), testing_support::backendName);

}  // namespace
