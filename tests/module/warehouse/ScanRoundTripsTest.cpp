// On the server a scan costs its station one round trip, whatever the distance: the put-away
// (roll, stock row, key, rows, the slip's one-order test) and the dispatch with its receivable
// go with their begin, lock and commit. A refusal may cost more: it is told why.
#include "module/host/U_DataLink.h"
#include "module/warehouse/DispatchRun.h"
#include "module/warehouse/PutAwayRun.h"
#include "platform/ui/ScriptedDialogs.h"
#include "tests/support/RoundTrips.h"
#include "tests/support/TestDb.h"

#include <gtest/gtest.h>

namespace {

using testing_support::Backend;

TEST(ScanRoundTrips, PutAwayAndDispatchAreOneRoundTripEach)
{
    TEXTILE_REQUIRE_BACKEND(Backend::PostgreSQL);
    testing_support::TestDb db(Backend::PostgreSQL);
    ui::ScriptedDialogs dialogs;
    DName = QStringLiteral("吴仓管");
    db.conn().execute("insert into JYOrder_Main (MainId, OrderNo, CustomerNoName) values ('M1', 'NO-M1', '客户甲')");
    db.conn().execute("insert into JYOrder_Sub (SubId, MainId, PRTColor, OrderUnit) values ('M1-1', 'M1', '黑色', 'M')");
    for (const char* id : {"R1", "R2"})
        db.conn().execute("insert into WFB_MJJY (MJID, MainId, SubId, MJXH, MJStr2, MJLen, MJTypeOther, MJMaoZ, MJType)"
                          " values (:id, 'M1', 'M1-1', 1, '未入库', 100, 'M', 20, '正品')",
                          {{"id", QString::fromLatin1(id)}});
    db::Connection station;
    station.open(db.connectionString());
    QHash<QString, int> crIds;
    const auto putAway = [&](const QString& id, const char* slip = "9S1",
                             StockMovementRun::Result expected = StockMovementRun::Result::Committed) {
        QHash<QString, FinishedStockLedger::Movement> moved;
        StockMovementRun run = PutAwayRun({QDate::currentDate(), slip, "A区", {}}, moved);
        EXPECT_EQ(run.run(station, DName, {id}), expected) << run.refusal.toStdString();
        if (moved.contains(id))
            crIds.insert(id, moved.value(id).crId);
        return run.refusal;
    };
    const auto dispatch = [&](const QString& id) {
        QHash<QString, QString> keys;
        const QHash<QString, DispatchRoll> rolls{{id, {id, crIds.value(id), {}, "M1"}}};
        StockMovementRun run = DispatchRun(rolls, {{}, "CK1", {}}, QDate::currentDate(), keys);
        EXPECT_EQ(run.run(station, DName, {id}), StockMovementRun::Result::Committed) << run.refusal.toStdString();
    };
    putAway("R1");
    dispatch("R1");  // the order's first dispatch makes its receivable
    db.conn().execute("insert into JYOrder_Main (MainId, OrderNo, CustomerNoName) values ('M2', 'NO-M2', '客户乙')");
    db.conn().execute("insert into WFB_MJJY (MJID, MainId, SubId, MJXH, MJStr2, MJLen, MJTypeOther, MJMaoZ, MJType)"
                      " values ('R3', 'M2', 'M2-1', 1, '未入库', 50, 'M', 10, '正品')");
    struct Case {
        const char* name;
        std::function<void()> scan;
        int trips;  // at most
    };
    const QList<Case> cases = {
        {"put-away", [&] { putAway("R2"); }, 1},
        {"put-away refused: the roll was put away",
         [&] { EXPECT_EQ(putAway("R2", "9S1", StockMovementRun::Result::Refused), kPutAwayNotWaiting + "R2"); }, 5},
        {"put-away refused: the slip holds another order",
         [&] { EXPECT_EQ(putAway("R3", "9S1", StockMovementRun::Result::Refused), kPutAwayMixedSlip); }, 5},
        {"dispatch", [&] { dispatch("R2"); }, 1},
    };
    for (const Case& c : cases)
        EXPECT_LE(testing_support::roundTrips(station, c.scan), c.trips) << c.name;
    // Refused scans left nothing behind: two put-aways, two dispatches; R3 still waits.
    EXPECT_EQ(db.conn().select("select count(*) from CK_BanCP_CR").toInt(0, 0), 4);
    EXPECT_EQ(db.conn().select("select MJStr2 from WFB_MJJY where MJID='R3'").text(0, 0), "未入库");
    // The receivable holds both rolls' 200 M under the order's one entry.
    EXPECT_EQ(db.conn().select("select Qty from YF_Money_CR where YFTypeId='M1'").toInt(0, 0), 200);
    DName.clear();
}

}  // namespace
