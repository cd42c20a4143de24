// On the server, scans of one roll run beside each other's (the database's one lock shared);
// a save that is not written to run beside others takes it alone and waits for them, and they
// for it. Where two scans would meet, the one that comes second waits for the first: one slip
// stays with one order, and a roll being re-saved is dispatched as saved.
#include "module/host/U_DataLink.h"
#include "module/warehouse/DispatchRun.h"
#include "module/warehouse/PutAwayRun.h"
#include "tests/support/ServerLocks.h"
#include "tests/support/TestDb.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using testing_support::Backend;
using testing_support::backendPid;
using testing_support::waitsForALock;

class BesideScans : public ::testing::Test {
protected:
    void SetUp() override
    {
        TEXTILE_REQUIRE_BACKEND(Backend::PostgreSQL);
        db.emplace(Backend::PostgreSQL);
        DName = QStringLiteral("吴仓管");
        for (const char* m : {"M1", "M2"}) {
            const QString id = QString::fromLatin1(m);
            conn().execute("insert into JYOrder_Main (MainId, OrderNo, CustomerNoName) values (:m, :m, '客户甲')",
                           {{"m", id}});
            conn().execute("insert into JYOrder_Sub (SubId, MainId, PRTColor, OrderUnit) values (:s, :m, '黑色', 'M')",
                           {{"s", id + "-1"}, {"m", id}});
        }
        // R1 in stock, R2 (M1), R3 and R5 (M2) waiting, R4 (M1) dispatched: M1 has its
        // receivable, M2 none yet.
        for (const char* r : {"R1", "R2", "R3", "R4", "R5"})
            conn().execute("insert into WFB_MJJY (MJID, MainId, SubId, MJXH, MJStr2, MJLen, MJTypeOther, MJMaoZ, MJType)"
                           " values (:r, :m, :s, 1, '未入库', 100, 'M', 20, '正品')",
                           {{"r", QString::fromLatin1(r)},
                            {"m", r[1] == '3' || r[1] == '5' ? "M2" : "M1"},
                            {"s", r[1] == '3' || r[1] == '5' ? "M2-1" : "M1-1"}});
        db::Transaction t(conn());
        FinishedStockLedger ledger(conn(), DName);
        const FinishedStockLedger::Movement m = ledger.putAway("R1", {QDate::currentDate(), "9S0", "A区", {}});
        const FinishedStockLedger::Movement m4 = ledger.putAway("R4", {QDate::currentDate(), "9S0", "A区", {}});
        ASSERT_TRUE(m.ok() && m4.ok());
        t.commit();
        r1 = {"R1", m.crId, {}, "M1"};
        ASSERT_EQ(dispatch(conn(), {{"R4", m4.crId, {}, "M1"}}), StockMovementRun::Result::Committed);
        for (db::Connection* c : {&a, &b})
            c->open(db->connectionString());
        bPid = backendPid(b);
    }
    void TearDown() override { DName.clear(); }

    db::Connection& conn() { return db->conn(); }
    QVariant scalar(const QString& sql) { return conn().select(sql).value(0, 0); }

    StockMovementRun::Result putAway(db::Connection& station, const QStringList& ids, const QString& slip,
                                     QString* refusal = nullptr)
    {
        QHash<QString, FinishedStockLedger::Movement> moved;
        StockMovementRun run = PutAwayRun({QDate::currentDate(), slip, "A区", {}}, moved);
        const StockMovementRun::Result r = run.run(station, DName, ids);
        for (auto m = moved.cbegin(); m != moved.cend(); ++m)
            crIds.insert(m.key(), m->crId);
        if (refusal)
            *refusal = run.refusal;
        return r;
    }
    StockMovementRun::Result dispatch(db::Connection& station, const QList<DispatchRoll>& bale,
                                      QHash<QString, QString>* keys = nullptr)
    {
        QHash<QString, QString> drawn;
        QHash<QString, DispatchRoll> rolls;
        for (const DispatchRoll& r : bale)
            rolls.insert(r.mjId, r);
        StockMovementRun run = DispatchRun(rolls, {{}, "CK1", {}}, QDate::currentDate(), keys ? *keys : drawn);
        return run.run(station, DName, rolls.keys());
    }

    std::optional<testing_support::TestDb> db;
    db::Connection a, b;  // two stations
    int bPid = 0;
    DispatchRoll r1;
    QHash<QString, int> crIds;
};

TEST_F(BesideScans, PassEachOtherAndASaveAloneWaitsForThemAsTheyForIt)
{
    // Station A is in the middle of a roll's save (beside others).
    std::optional<db::Transaction> held(std::in_place, a, db::TxLock::Beside);
    a.select("select 1");
    EXPECT_EQ(testing_support::databaseLockMode(conn(), backendPid(a)), "ShareLock");

    // B's scans of other rolls go through meanwhile, each beside it.
    EXPECT_EQ(putAway(b, {"R2"}, "9S1"), StockMovementRun::Result::Committed);
    EXPECT_EQ(dispatch(b, {r1}), StockMovementRun::Result::Committed);

    // A refused scan is told why the long way, which runs alone: it waits for A.
    QString refusal;
    std::thread refused([&] { EXPECT_EQ(putAway(b, {"R2"}, "9S1", &refusal), StockMovementRun::Result::Refused); });
    EXPECT_TRUE(waitsForALock(conn(), bPid));
    held->commit();
    refused.join();
    EXPECT_EQ(refusal, kPutAwayNotWaiting + "R2");

    // A save alone waits for a scan beside others, and the scans after it wait for it.
    held.emplace(a, db::TxLock::Beside);
    a.select("select 1");
    std::thread alone([&] {
        db::Transaction t(b);
        b.execute("update JYOrder_Main set MaiTouNote='x' where MainId='M2'");
        t.commit();
    });
    EXPECT_TRUE(waitsForALock(conn(), bPid));
    held->commit();
    alone.join();
    EXPECT_EQ(scalar("select MaiTouNote from JYOrder_Main where MainId='M2'").toString(), "x");
    FinishedStockLedger check(conn(), DName);
    EXPECT_EQ(check.violations(), QStringList());
}

// A save alone that finds the lock held by a scan does not queue for it at once: scans that
// come meanwhile pass, where a queued request would hold them all back behind the slow one.
TEST_F(BesideScans, ASaveAloneAsksWithoutHoldingBackTheScansBehindIt)
{
    db::Connection patient;
    patient.open(db->connectionString() + QStringLiteral(";Lock Patience=20000"));
    const int patientPid = backendPid(patient);
    std::optional<db::Transaction> held(std::in_place, a, db::TxLock::Beside);
    a.select("select 1");
    std::atomic<bool> saved = false;
    std::thread alone([&] {
        try {
            db::Transaction t(patient);
            patient.execute("update JYOrder_Main set MaiTouNote='y' where MainId='M2'");
            t.commit();
            saved = true;
        } catch (const db::DbError& e) {
            ADD_FAILURE() << e.message().toStdString();
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(putAway(b, {"R2"}, "9S1"), StockMovementRun::Result::Committed);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from pg_locks where pid=%1 and not granted").arg(patientPid)).toInt(), 0);
    EXPECT_FALSE(saved);
    held->commit();
    alone.join();
    EXPECT_EQ(scalar("select MaiTouNote from JYOrder_Main where MainId='M2'").toString(), "y");
}

TEST_F(BesideScans, OneSlipStaysWithOneOrder)
{
    // A puts R2 (order M1) away under slip 9S1 and has not committed yet.
    db::Transaction held(a, db::TxLock::Beside);
    a.runSteps(a.keyLocks({FinishedStockLedger::slipLockKey("9s1 ")}));
    FinishedStockLedger ledger(a, DName);
    ASSERT_TRUE(ledger.putAway("R2", {QDate::currentDate(), "9S1", "A区", {}}).ok());

    // B scans R3 (order M2) under the same slip: it waits for A, then sees M1 on the slip.
    QString refusal;
    std::thread second([&] { EXPECT_EQ(putAway(b, {"R3"}, "9S1", &refusal), StockMovementRun::Result::Refused); });
    EXPECT_TRUE(waitsForALock(conn(), bPid));
    held.commit();
    second.join();
    EXPECT_EQ(refusal, kPutAwayMixedSlip);
    EXPECT_EQ(scalar("select count(distinct MainId) from CK_BanCP_CR where RKOrdId='9S1'").toInt(), 1);
    EXPECT_EQ(scalar("select MJStr2 from WFB_MJJY where MJID='R3'").toString(), "未入库");
}

TEST_F(BesideScans, ARollBeingResavedIsDispatchedAsSaved)
{
    // A re-saves R1 at 120 M, as the inspection station does, and has not committed yet.
    db::Transaction held(a, db::TxLock::Beside);
    ASSERT_EQ(a.execute("update WFB_MJJY set MJLen=120 where MJID='R1' and MJStr2<>'已出库'"), 1);
    FinishedStockLedger ledger(a, DName);
    ledger.propagateRollEdit("R1", "M", 120, 20, "正品");

    std::thread second([&] { EXPECT_EQ(dispatch(b, {r1}), StockMovementRun::Result::Committed); });
    EXPECT_TRUE(waitsForALock(conn(), bPid));
    held.commit();
    second.join();
    EXPECT_EQ(scalar("select Qty from CK_BanCP_CR where CRType='正常出库' and MJID='R1'").toDouble(), 120.0);
    EXPECT_EQ(scalar("select Qty from YF_Money_CR where YFID like 'CS%'").toDouble(), 220.0);
    FinishedStockLedger check(conn(), DName);
    EXPECT_EQ(check.violations(), QStringList());
}

TEST_F(BesideScans, ABaleGoesBesideAndAnOrdersFirstReceivableIsMadeAlone)
{
    std::optional<db::Transaction> held(std::in_place, a, db::TxLock::Beside);
    a.select("select 1");
    // A bale of M2 is put away beside A.
    ASSERT_EQ(putAway(b, {"R5", "R3"}, "9S2"), StockMovementRun::Result::Committed);
    // Its dispatch is M2's first: the receivable's entry is made alone, after A.
    QHash<QString, QString> keys;
    StockMovementRun::Result r{};
    std::thread second([&] {
        r = dispatch(b, {{"R3", crIds.value("R3"), {}, "M2"}, {"R5", crIds.value("R5"), {}, "M2"}}, &keys);
    });
    EXPECT_TRUE(waitsForALock(conn(), bPid));
    held->commit();
    second.join();
    EXPECT_EQ(r, StockMovementRun::Result::Committed);
    EXPECT_EQ(keys.size(), 2);
    EXPECT_EQ(scalar("select count(*) from CK_BanCP_CR where CRType='正常出库' and MainId='M2'").toInt(), 2);
    EXPECT_EQ(scalar("select Qty from YF_Money_CR where YFID like 'CS%' and YFTypeId='M2'").toDouble(), 200.0);
    FinishedStockLedger check(conn(), DName);
    EXPECT_EQ(check.violations(), QStringList());
}

TEST_F(BesideScans, TwoStationsWaitingForEachOtherEndWithTheRunDoneAlone)
{
    // A holds R5; B's bale takes R3, then waits for R5; A then waits for R3: a ring, which the
    // server ends by ending B's run (it waited first). B goes again alone, after A.
    // The server looks for a ring once per wait, when the wait is deadlock_timeout old: B looks
    // late enough for A to be waiting even on a loaded machine, and A never looks first.
    b.execute("set deadlock_timeout = '3s'");
    a.execute("set deadlock_timeout = '10min'");
    db::Transaction held(a, db::TxLock::Beside);
    a.select("select 1 from WFB_MJJY where MJID='R5' for update");
    StockMovementRun::Result r{};
    std::thread second([&] { r = putAway(b, {"R5", "R3"}, "9S3"); });
    ASSERT_TRUE(waitsForALock(conn(), bPid));
    QString ringError;
    std::thread ring([&] {
        try {
            a.select("select 1 from WFB_MJJY where MJID='R3' for update");
        } catch (const db::DbError& e) {
            ringError = e.message();
        }
    });
    ring.join();
    EXPECT_EQ(ringError, QString());
    held.commit();
    second.join();
    EXPECT_EQ(r, StockMovementRun::Result::Committed);
    EXPECT_EQ(scalar("select count(*) from CK_BanCP_CR where RKOrdId='9S3'").toInt(), 2);
    FinishedStockLedger check(conn(), DName);
    EXPECT_EQ(check.violations(), QStringList());
}

}  // namespace
