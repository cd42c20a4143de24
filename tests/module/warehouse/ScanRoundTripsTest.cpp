// On the server a scan costs its station at most two round trips, whatever the distance: the
// put-away (roll, stock row, key, rows, the slip's one-order test) and the dispatch with its
// receivable go with their begin and lock in one, the commit in the other.
#include "module/host/U_DataLink.h"
#include "module/warehouse/DispatchRun.h"
#include "platform/ui/ScriptedDialogs.h"
#include "tests/support/RoundTrips.h"
#include "tests/support/TestDb.h"

#include <gtest/gtest.h>

namespace {

using testing_support::Backend;

TEST(ScanRoundTrips, PutAwayAndDispatchAreTwoRoundTripsEach)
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
    const auto putAway = [&](const QString& id, StockMovementRun::Result expected = StockMovementRun::Result::Committed) {
        StockMovementRun run;
        run.step = [&](FinishedStockLedger& ledger, const QString& key) {
            const FinishedStockLedger::Movement m = ledger.putAway(key, {QDate::currentDate(), "9S1", "A区", {}});
            if (!m.ok())
                return QStringLiteral("refused");
            crIds.insert(key, m.crId);
            return QString();
        };
        EXPECT_EQ(run.run(station, DName, {id}), expected) << run.refusal.toStdString();
    };
    const auto dispatch = [&](const QString& id) {
        QHash<QString, QString> keys;
        const QHash<QString, DispatchRoll> rolls{{id, {id, crIds.value(id), {}}}};
        StockMovementRun run = DispatchRun(rolls, {{}, "CK1", {}}, QDate::currentDate(), keys);
        EXPECT_EQ(run.run(station, DName, {id}), StockMovementRun::Result::Committed) << run.refusal.toStdString();
    };
    putAway("R1");
    dispatch("R1");  // the order's first dispatch makes its receivable
    struct Case {
        const char* name;
        std::function<void()> scan;
    };
    const QList<Case> cases = {
        {"put-away", [&] { putAway("R2"); }},
        {"put-away refused: the roll was put away", [&] { putAway("R2", StockMovementRun::Result::Refused); }},
        {"dispatch", [&] { dispatch("R2"); }},
    };
    for (const Case& c : cases)
        EXPECT_EQ(testing_support::roundTrips(station, c.scan), 2) << c.name;
    EXPECT_EQ(db.conn().select("select count(*) from CK_BanCP_CR").toInt(0, 0), 4);
    DName.clear();
}

}  // namespace
