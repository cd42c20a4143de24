/*
 * Drives a finished-goods stock ledger through put-away, dispatch, undo, cancel and correction,
 * and compares the rows left in the roll, movement, stock and counter tables. Fixture helpers
 * insert rolls and read values by plain SQL, so the tables are checked as well as the ledger's own
 * answers. Many movements go through a helper that commits only on success and then checks the
 * invariants; tests that need several steps in one transaction call the ledger directly. The
 * parameterised suites run for the backends the test support lists, and the last test checks a
 * freshly created demo database.
 */
#include "module/common/FinishedStockLedger.h"

#include "database/Database.h"
#include "platform/ui/ScriptedDialogs.h"
#include "tests/support/TestDb.h"

#include <gtest/gtest.h>

#include <latch>
#include <thread>

namespace {

using testing_support::TestDb;
using Outcome = FinishedStockLedger::Outcome;

// The fixture hands this name to the ledger with a space on each side, so comparing a stored
// Filler or ZDPerson with kMe also shows that the ledger trims it.
const QString kMe = QStringLiteral("吴仓管");

// Every movement on both databases: the server chains a movement's writes in one statement,
// the embedded database runs them one by one, with the same rows and the same refusals.
class StockLedger : public ::testing::TestWithParam<testing_support::Backend> {
protected:
    // A server case without a server is skipped; its fixture is built on the embedded file.
    static testing_support::Backend usable(testing_support::Backend b)
    {
        // The db member is built before SetUp() gets a chance to skip the case, so the server
        // backend cannot be asked for without a connection string. With a string set, the
        // requested backend passes through unchanged.
        return testing_support::serverConnectionString().isEmpty() ? testing_support::Backend::SQLite : b;
    }
    void SetUp() override { TEXTILE_REQUIRE_BACKEND(GetParam()); }

    // Inserts a roll straight into the roll table, bypassing the ledger, so that a test can start
    // from any state, NULL included. SubId is derived from the order head (M1 gives M1-1), and the
    // bale number is "3" only when a bale id is given.
    void roll(const QString& id, const QVariant& state, const QString& mainId = "M1", double len = 100,
              double kg = 18.5, const QString& bale = {}, const QString& vat = "V0")
    {
        db.conn().execute(
            "insert into WFB_MJJY (MJID, MainId, SubId, APId, MJXH, MJStr2, MJStr4, MJLen, MJTypeOther, MJMaoZ,"
            " MJType, BaoID, BaoNo) values (:id, :m, :s, 'AP1', 1, :st, :vat, :len, 'M', :kg, '正品', :bao, :baono)",
            {{"id", id}, {"m", mainId}, {"s", mainId + "-1"}, {"st", state}, {"vat", vat}, {"len", len}, {"kg", kg},
             {"bao", bale}, {"baono", bale.isEmpty() ? QString() : QStringLiteral("3")}});
    }
    QVariant scalar(const QString& sql, const db::Params& p = {})
    {
        const db::RowSet rs = db.conn().select(sql, p);
        return rs.rowCount() ? rs.value(0, 0) : QVariant();
    }
    QString state(const QString& mjId)
    {
        return scalar("select MJStr2 from WFB_MJJY where MJID=:id", {{"id", mjId}}).toString();
    }
    // Runs one movement in its own transaction, committed only when it succeeded, and checks
    // the ledger's invariants afterwards.
    template <class F>
    auto inTransaction(F&& f)
    {
        db::Transaction t(db.conn());
        auto result = f(ledger);
        bool ok;
        // putAway and dispatch return a Movement with ok(), while undo and cancel return a bare
        // Outcome. The choice has to be made at compile time, because neither branch compiles for
        // the other result type.
        if constexpr (std::is_same_v<decltype(result), Outcome>)
            ok = result == Outcome::Done;
        else
            ok = result.ok();
        if (ok)
            t.commit();
        else
            t.rollback();
        // Checked after a refusal too: once the rollback is done, the stock must be as consistent
        // as it is after a commit.
        EXPECT_EQ(ledger.violations(), QStringList());
        return result;
    }
    // The place is passed with spaces around it, and the tests expect "A区01" in RKPlace. The
    // default vat number is a null string, which must leave the roll's own number alone.
    FinishedStockLedger::Movement putAway(const QString& mjId, const QString& slip = "S1", const QString& vat = {})
    {
        return inTransaction([&](FinishedStockLedger& l) { return l.putAway(mjId, {day, slip, " A区01 ", vat}); });
    }

    // Members are built in declaration order and destroyed in reverse, so db must stay above
    // ledger, which works on its connection.
    TestDb db{usable(GetParam())};
    ui::ScriptedDialogs dialogs;
    FinishedStockLedger ledger{db.conn(), " " + kMe + " "};
    const QDate day{2026, 3, 5};
};

TEST_P(StockLedger, PutAwayWritesTheMovementTheStockRowAndTheState)
{
    // 101.5 and 18.25 have exact binary forms, so the quantities below can be compared with
    // EXPECT_EQ instead of a tolerance.
    roll("R1", "未入库", "M1", 101.5, 18.25, "B1");
    const auto m = putAway("R1");
    ASSERT_TRUE(m.ok());
    EXPECT_EQ(m.crId, 1);
    // The movement id carries the current date, while CRTime below carries the day the caller
    // chose. The two are independent: a put-away dated 2026-03-05 still gets an id from the day it
    // is recorded.
    EXPECT_TRUE(m.bcId.startsWith("JR" + QDate::currentDate().toString("yyMMdd"))) << m.bcId.toStdString();

    const db::RowSet pa = db.conn().select("select * from CK_BanCP_CR");
    ASSERT_EQ(pa.rowCount(), 1);
    const QList<QPair<const char*, QVariant>> expected = {
        {"BCID", m.bcId}, {"CRID", 1}, {"CRFlag", "入库"}, {"CRType", "检验入库"}, {"MainId", "M1"},
        {"SubId", "M1-1"}, {"APID", "AP1"}, {"MJID", "R1"}, {"CRTime", QDateTime(QDate(2026, 3, 5), QTime(0, 0))},
        {"KGQty", 18.25}, {"Qty", 101.5}, {"QtyUnit", "M"}, {"CPType", "正品"}, {"Filler", kMe},
        {"RKOrdId", "S1"}, {"BaoNo", "3"}, {"BaoID", "B1"}, {"RKPlace", "A区01"}, {"CKOrdNo", QVariant()}};
    for (const auto& [col, value] : expected)
        EXPECT_EQ(pa.value(0, pa.indexOf(QString::fromLatin1(col))), value) << col;
    EXPECT_FALSE(pa.value(0, pa.indexOf(u"FillTime")).isNull());

    const db::RowSet kc = db.conn().select("select CRID, BCID, MJID, KCKGQty, KCQty, KCQtyUnit from CK_BanCP_KC");
    ASSERT_EQ(kc.rowCount(), 1);
    EXPECT_EQ(kc.value(0, 1), m.bcId);
    EXPECT_EQ(kc.value(0, 3).toDouble(), 18.25);
    EXPECT_EQ(kc.value(0, 4).toDouble(), 101.5);
    EXPECT_EQ(kc.value(0, 5), "M");
    EXPECT_EQ(state("R1"), "已入库");
    // The counter row holds the last stock-row id drawn. It starts at 0, so the first put-away
    // moves it to 1 and uses 1 as its CRID.
    EXPECT_EQ(scalar("select CRID from CK_BanCP_CRID").toInt(), 1);
    EXPECT_TRUE(ledger.inStock(1));
    EXPECT_FALSE(ledger.isDispatched(1));
    EXPECT_TRUE(ledger.hasMovements("R1"));
    EXPECT_EQ(ledger.slipRollCount("S1"), 1);
}

TEST_P(StockLedger, OnlyAWaitingRollIsPutAway)
{
    // 未入库 is the one state a put-away accepts. NULL and blank are listed separately because SQL
    // compares them differently, and a NULL state must end in a refusal like the others.
    const QList<QPair<const char*, QVariant>> cases = {
        {"NULL", QVariant()}, {"blank", ""}, {"stored", "已入库"}, {"dispatched", "已出库"}, {"other", "作废"}};
    // Rolls in a state without their ledger rows: the invariants are not checked here.
    auto attempt = [&](const QString& id) {
        // The transaction is needed even for a call that is going to be refused, because the
        // ledger throws when a movement runs outside one.
        db::Transaction t(db.conn());
        return ledger.putAway(id, {day, "S1", {}, {}}).outcome;
    };
    int n = 0;
    for (const auto& [name, st] : cases) {
        const QString id = QStringLiteral("N%1").arg(++n);
        roll(id, st);
        EXPECT_EQ(attempt(id), Outcome::NotPending) << name;
        // Read through scalar() and not state(), whose toString() would turn a NULL state into
        // blank text and hide the difference between the first two cases.
        EXPECT_EQ(scalar("select MJStr2 from WFB_MJJY where MJID=:id", {{"id", id}}), st) << name;
    }
    EXPECT_EQ(attempt("NO-SUCH-ROLL"), Outcome::NotPending);
    EXPECT_EQ(scalar("select count(*) from CK_BanCP_CR").toInt(), 0);
    EXPECT_EQ(scalar("select CRID from CK_BanCP_CRID").toInt(), 0);  // nothing drawn
}

TEST_P(StockLedger, PutAwayDispatchUndoAndCancelRoundTrip)
{
    // The roll starts with its own vat number so that the put-away can replace it and the cancel
    // has something to bring back. Ids run 1 for R1 and 2 for R2; cancelling does not return 1 to
    // the counter, so the repeated put-away at the end draws 3.
    roll("R1", "未入库", "M1", 100, 18, {}, "OWN-1");
    roll("R2", "未入库");
    const auto a = putAway("R1", "S1", " NEW-7 ");
    const auto b = putAway("R2");
    ASSERT_TRUE(a.ok() && b.ok());
    EXPECT_EQ(b.crId, a.crId + 1);
    EXPECT_EQ(scalar("select MJStr4 from WFB_MJJY where MJID='R1'"), "NEW-7");
    EXPECT_EQ(scalar("select MJStr4 from WFB_MJJY where MJID='R2'"), "V0");  // a blank box keeps it

    // The empty date leaves the choice of day to the ledger. The order number and the note are
    // padded with spaces, and are expected back as "CK1" and "首批".
    const auto out = inTransaction([&](FinishedStockLedger& l) { return l.dispatch(a.crId, {{}, " CK1 ", " 首批 "}); });
    ASSERT_TRUE(out.ok());
    EXPECT_TRUE(out.bcId.startsWith("CC"));
    EXPECT_EQ(state("R1"), "已出库");
    EXPECT_FALSE(ledger.inStock(a.crId));
    EXPECT_TRUE(ledger.isDispatched(a.crId));
    const db::RowSet ds = db.conn().select("select CRFlag, CRType, CRID, MJID, KGQty, Qty, RKPlace, CKOrdNo, CRNote,"
                                           " RKOrdId, Filler from CK_BanCP_CR where BCID=:b",
                                           {{"b", out.bcId}});
    ASSERT_EQ(ds.rowCount(), 1);
    EXPECT_EQ(ds.value(0, 0), "出库");
    EXPECT_EQ(ds.value(0, 1), "正常出库");
    // CRID ties the dispatch to the stock row it empties, so both movements of the roll share it,
    // while each has its own BCID. The place is carried over from the put-away, but the slip
    // number is left NULL, which keeps the dispatch out of the slip's rolls.
    EXPECT_EQ(ds.value(0, 2).toInt(), a.crId);
    EXPECT_EQ(ds.value(0, 5).toDouble(), 100);
    EXPECT_EQ(ds.value(0, 6), "A区01");
    EXPECT_EQ(ds.value(0, 7), "CK1");
    EXPECT_EQ(ds.value(0, 8), "首批");
    EXPECT_TRUE(ds.value(0, 9).isNull());
    EXPECT_EQ(ds.value(0, 10), kMe);
    // Dispatching does not change the slip's roll count; a second dispatch finds no stock.
    EXPECT_EQ(ledger.slipRollCount("S1"), 2);
    EXPECT_EQ(inTransaction([&](FinishedStockLedger& l) { return l.dispatch(a.crId, {}); }).outcome,
              Outcome::NotInStock);
    // A put-away cannot be cancelled while its roll is out. The dispatch has to be undone first,
    // which is the order the following steps take.
    EXPECT_EQ(inTransaction([&](FinishedStockLedger& l) { return l.cancelPutAway(a.bcId); }), Outcome::Dispatched);

    // Undo takes the BCID of the dispatch, not the CRID. The first call brings the 100 back into
    // the stock row; the second finds no such movement and answers Gone without changing anything.
    EXPECT_EQ(inTransaction([&](FinishedStockLedger& l) { return l.undoDispatch(out.bcId); }), Outcome::Done);
    EXPECT_EQ(inTransaction([&](FinishedStockLedger& l) { return l.undoDispatch(out.bcId); }), Outcome::Gone);
    EXPECT_EQ(state("R1"), "已入库");
    EXPECT_TRUE(ledger.inStock(a.crId));
    EXPECT_EQ(scalar("select KCQty from CK_BanCP_KC where CRID=:c", {{"c", a.crId}}).toDouble(), 100);

    // Cancel gives back what the put-away changed, the vat number included.
    EXPECT_EQ(inTransaction([&](FinishedStockLedger& l) { return l.cancelPutAway(a.bcId); }), Outcome::Done);
    EXPECT_EQ(inTransaction([&](FinishedStockLedger& l) { return l.cancelPutAway(a.bcId); }), Outcome::Gone);
    EXPECT_EQ(state("R1"), "未入库");
    EXPECT_EQ(scalar("select MJStr4 from WFB_MJJY where MJID='R1'"), "OWN-1");
    EXPECT_FALSE(ledger.hasMovements("R1"));
    // The slip held R1 and R2; with the put-away of R1 cancelled, only R2 counts.
    EXPECT_EQ(ledger.slipRollCount("S1"), 1);

    // The roll can be put away again, under a new stock-row id.
    const auto again = putAway("R1", "S2");
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again.crId, b.crId + 1);
}

TEST_P(StockLedger, ManualDispatchWritesTheChosenDate)
{
    roll("R1", "未入库");
    const auto a = putAway("R1");
    // With a valid date given, the dispatch is booked at midnight of that day, four days after the
    // put-away, whatever the current date is.
    const auto out =
        inTransaction([&](FinishedStockLedger& l) { return l.dispatch(a.crId, {QDate(2026, 3, 9), "CK1", {}}); });
    ASSERT_TRUE(out.ok());
    EXPECT_EQ(scalar("select CRTime from CK_BanCP_CR where BCID=:b", {{"b", out.bcId}}),
              QDateTime(QDate(2026, 3, 9), QTime(0, 0)));
}

TEST_P(StockLedger, EmptyPutAwayIsNeverInStock)
{
    // With zero length and zero weight the put-away itself succeeds and the state advances, but
    // the stock row looks just like one emptied by a dispatch. That is why inStock() is false and
    // a dispatch is refused without touching the state.
    roll("Z1", "未入库", "M1", 0, 0);
    const auto a = putAway("Z1");
    ASSERT_TRUE(a.ok());
    EXPECT_FALSE(ledger.inStock(a.crId));
    EXPECT_EQ(inTransaction([&](FinishedStockLedger& l) { return l.dispatch(a.crId, {}); }).outcome,
              Outcome::NotInStock);
    EXPECT_EQ(state("Z1"), "已入库");
}

TEST_P(StockLedger, OneOrderHeadPerSlip)
{
    roll("A1", "未入库", "M1");
    roll("A2", "未入库", "M1");
    roll("B1", "未入库", "M2");
    // One transaction spans all three put-aways. The fixture's inTransaction would roll back on
    // MixedSlip at once, and the slip could not be seen holding both M1 and M2. The check
    // therefore runs on rows already written, and the caller has to undo them.
    db::Transaction t(db.conn());
    ASSERT_TRUE(ledger.putAway("A1", {day, "S1", {}, {}}).ok());
    ASSERT_TRUE(ledger.putAway("A2", {day, "S1", {}, {}}).ok());
    EXPECT_TRUE(ledger.slipHoldsOneOrder("S1"));
    // The put-away that brings a second order head onto the slip says so; its caller rolls back.
    EXPECT_EQ(ledger.putAway("B1", {day, "S1", {}, {}}).outcome, Outcome::MixedSlip);
    EXPECT_FALSE(ledger.slipHoldsOneOrder("S1"));
    t.rollback();
    // The rollback takes back the rows, the states and the counter together.
    EXPECT_EQ(scalar("select count(*) from CK_BanCP_CR").toInt(), 0);
    EXPECT_EQ(scalar("select count(*) from CK_BanCP_KC").toInt(), 0);
    EXPECT_EQ(scalar("select CRID from CK_BanCP_CRID").toInt(), 0);
    EXPECT_EQ(state("A1"), "未入库");
}

TEST_P(StockLedger, CorrectionsAndRollEdits)
{
    roll("R1", "未入库", "M1", 100, 18);
    roll("R2", "未入库", "M1", 90, 16);
    // R1 goes on to be dispatched and R2 stays in stock, so each correction below can be tried on
    // a roll that refuses it and on one that accepts it.
    const auto a = putAway("R1");
    const auto b = putAway("R2");
    const auto out = inTransaction([&](FinishedStockLedger& l) { return l.dispatch(a.crId, {}); });
    ASSERT_TRUE(out.ok());

    {
        // Refused and accepted corrections share one transaction that is committed at the end. A
        // refused call must therefore write nothing itself, since no rollback follows to clean up
        // after it.
        db::Transaction t(db.conn());
        using O = FinishedStockLedger::Outcome;
        // A dispatched roll left the stock: its rows are no longer corrected.
        EXPECT_EQ(ledger.transfer(a.crId, "M9", "M9-1"), O::NotInStock);
        EXPECT_EQ(ledger.moveToPlace(a.bcId, "X"), O::NotInStock);
        EXPECT_EQ(ledger.setBaleNo(a.bcId, "R1", "5"), O::NotInStock);
        EXPECT_EQ(ledger.moveToPlace("JR-GONE", "X"), O::Gone);
        // The movement exists but belongs to R2, so it does not match the roll id given. A bale
        // number is set only where movement and roll agree; a mismatch counts as Gone, like an
        // unknown id.
        EXPECT_EQ(ledger.setBaleNo(b.bcId, "R1", "5"), O::Gone);
        EXPECT_EQ(ledger.moveToPlace(b.bcId, " B区 "), O::Done);
        EXPECT_EQ(ledger.setBaleNo(b.bcId, "R2", " 9 "), O::Done);
        EXPECT_EQ(ledger.transfer(b.crId, "M9", "M9-1"), O::Done);
        // Edits of a dispatched roll reach its movement rows, not its emptied stock row.
        ledger.propagateRollEdit("R1", "Y", 110, QVariant(), "次品");
        // The length arrives as text here and as a number in the call before; "95.5" must still be
        // stored as 95.5. R2 is in stock, so its stock row follows the edit too.
        ledger.propagateRollEdit("R2", "Y", "95.5", 17.5, "多拼");
        t.commit();
    }
    const db::RowSet pa = db.conn().select("select MainId, SubId, ZDPerson, Qty, KGQty, QtyUnit, CPType from"
                                           " CK_BanCP_CR where BCID=:b",
                                           {{"b", a.bcId}});
    // The refused transfer must leave R1 under M1 in its put-away, its dispatch and the roll
    // itself, whereas R2 is found under M9 and M9-1.
    EXPECT_EQ(pa.value(0, 0), "M1");
    EXPECT_EQ(pa.value(0, 3).toDouble(), 110);
    EXPECT_EQ(pa.value(0, 4).toDouble(), 0);
    EXPECT_EQ(pa.value(0, 6), "次品");
    EXPECT_EQ(scalar("select ZDPerson from CK_BanCP_CR where BCID=:b", {{"b", b.bcId}}), kMe);
    EXPECT_EQ(scalar("select SubId from CK_BanCP_CR where BCID=:b", {{"b", b.bcId}}), "M9-1");
    EXPECT_EQ(scalar("select MainId from CK_BanCP_CR where BCID=:b", {{"b", out.bcId}}), "M1");
    EXPECT_EQ(scalar("select Qty from CK_BanCP_CR where BCID=:b", {{"b", out.bcId}}).toDouble(), 110);
    EXPECT_EQ(scalar("select MainId from WFB_MJJY where MJID='R1'"), "M1");
    EXPECT_EQ(scalar("select MainId from WFB_MJJY where MJID='R2'"), "M9");
    // R1's movements now say 110, but its stock row must stay at 0. Writing the new length there
    // would make a dispatched roll count as stock again.
    EXPECT_EQ(scalar("select KCQty from CK_BanCP_KC where CRID=:c", {{"c", a.crId}}).toDouble(), 0);
    EXPECT_EQ(scalar("select KCQty from CK_BanCP_KC where CRID=:c", {{"c", b.crId}}).toDouble(), 95.5);
    EXPECT_EQ(scalar("select KCQtyUnit from CK_BanCP_KC where CRID=:c", {{"c", b.crId}}), "Y");
    EXPECT_EQ(scalar("select RKPlace from CK_BanCP_CR where BCID=:b", {{"b", b.bcId}}), "B区");
    EXPECT_EQ(scalar("select BaoNo from CK_BanCP_CR where BCID=:b", {{"b", b.bcId}}), "9");
    // The transfer leaves the slip with two order heads; the next put-away on it finds that.
    EXPECT_FALSE(ledger.slipHoldsOneOrder("S1"));
}

TEST_P(StockLedger, MovementsOutsideATransactionAreRefused)
{
    roll("R1", "未入库");
    // Several tables change together in a movement, so the ledger insists on a transaction that
    // can take them all back. It throws before anything is written, and the state below is still
    // the old one.
    EXPECT_THROW(ledger.putAway("R1", {day, "S1", {}, {}}), db::DbError);
    EXPECT_EQ(state("R1"), "未入库");
}

TEST_P(StockLedger, MissingCounterRowIsAnError)
{
    roll("R1", "未入库");
    // Without the counter row no stock-row id can be drawn. This is reported as an exception and
    // not as an Outcome, because it is a fault of the database and not a property of the roll.
    db.conn().execute("delete from CK_BanCP_CRID");
    db::Transaction t(db.conn());
    EXPECT_THROW(ledger.putAway("R1", {day, "S1", {}, {}}), db::DbError);
}

// Two stations move the same roll at the same moment: exactly one movement commits.
TEST_P(StockLedger, TwoStationsNeverMoveOneRollTwice)
{
    roll("R1", "未入库");
    // Runs the same movement on two threads and returns how many of them committed. The caller
    // expects 1: the loser must be refused once the winner's change counts.
    auto race = [&](auto move) {
        // Both threads open their connections first and then wait here, so that the slow opening
        // does not put the two movements one after the other.
        std::latch start(2);
        std::atomic<int> done{0};
        auto station = [&] {
            // Each station needs its own connection, since a transaction belongs to a connection
            // and two threads on one would not compete as two stations do.
            db::Connection conn;
            conn.open(db.connectionString());
            FinishedStockLedger l(conn, "站" + QString::number(quintptr(&conn) % 97));
            start.arrive_and_wait();
            db::Transaction t(conn);
            // A refused station leaves without committing. The counter is atomic because both
            // threads may raise it.
            if (move(l)) {
                t.commit();
                ++done;
            }
        };
        std::thread one(station), two(station);
        one.join();
        two.join();
        EXPECT_EQ(ledger.violations(), QStringList());
        return done.load();
    };
    EXPECT_EQ(race([&](FinishedStockLedger& l) { return l.putAway("R1", {day, "S1", {}, {}}).ok(); }), 1);
    EXPECT_EQ(scalar("select count(*) from CK_BanCP_CR").toInt(), 1);
    // The id comes from the only movement row left by the first race, so the second race has both
    // stations dispatching the stock row that the winner created.
    const int crId = scalar("select CRID from CK_BanCP_CR").toInt();
    EXPECT_EQ(race([&](FinishedStockLedger& l) { return l.dispatch(crId, {}).ok(); }), 1);
    EXPECT_EQ(scalar("select count(*) from CK_BanCP_CR where CRType='正常出库'").toInt(), 1);
}

// The reads of the movements and corrections, on both databases: stock-row ids drawn in turn,
// and a dispatched put-away neither cancelled nor corrected.
class StockLedgerDrivers : public testing_support::DriverSuite {};

TEST_P(StockLedgerDrivers, IdsRefusalsAndCorrections)
{
    ui::ScriptedDialogs dialogs;
    for (const char* id : {"R1", "R2"})
        conn().execute("insert into WFB_MJJY (MJID, MainId, SubId, MJStr2, MJStr4, MJLen, MJTypeOther, MJMaoZ)"
                       " values (:id, 'M1', 'M1-1', '未入库', 'V0', 100, 'M', 18.5)",
                       {{"id", QString::fromLatin1(id)}});
    FinishedStockLedger l(conn(), kMe);
    const QDate day{2026, 3, 5};
    // Commits whatever the result is, unlike the other fixture's helper. Refused calls must
    // therefore leave no partial writes, and the check of violations() at the end covers them all.
    const auto run = [&](auto f) {
        db::Transaction t(conn());
        auto r = f();
        t.commit();
        return r;
    };
    const FinishedStockLedger::Movement a = run([&] { return l.putAway("R1", {day, "S1", {}, "V7"}); });
    const FinishedStockLedger::Movement b = run([&] { return l.putAway("R2", {day, "S1", {}, {}}); });
    ASSERT_TRUE(a.ok() && b.ok());
    EXPECT_EQ(b.crId, a.crId + 1);
    EXPECT_EQ(conn().select("select CRID from CK_BanCP_KC where MJID='R2'").toInt(0, 0), b.crId);
    // Only R2 is dispatched. It supplies the refusals that follow, while R1, still in stock, shows
    // the same calls succeeding.
    ASSERT_TRUE(run([&] { return l.dispatch(b.crId, {}); }).ok());
    EXPECT_EQ(run([&] { return l.cancelPutAway(b.bcId); }), Outcome::Dispatched);
    EXPECT_EQ(run([&] { return l.moveToPlace(b.bcId, "B区"); }), Outcome::NotInStock);
    EXPECT_EQ(run([&] { return l.moveToPlace(a.bcId, "B区"); }), Outcome::Done);
    EXPECT_EQ(run([&] { return l.cancelPutAway(a.bcId); }), Outcome::Done);
    EXPECT_EQ(run([&] { return l.cancelPutAway(a.bcId); }), Outcome::Gone);
    // The put-away had replaced V0 by V7, so cancelling has to bring back the number the roll had
    // before.
    EXPECT_EQ(conn().select("select MJStr4 from WFB_MJJY where MJID='R1'").text(0, 0).trimmed(), "V0");
    EXPECT_EQ(l.violations(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Drivers, StockLedgerDrivers, testing_support::allBackends(), testing_support::backendName);

INSTANTIATE_TEST_SUITE_P(Drivers, StockLedger, testing_support::allBackends(), testing_support::backendName);

TEST(StockLedgerDemo, DemoLedgerKeepsTheInvariants)
{
    // Declared before the connection, so the connection is destroyed first and the database file
    // is closed before its folder is removed.
    QTemporaryDir dir;
    db::Connection conn;
    conn.open(database::createDemoDatabase(dir.filePath("demo.db")));
    FinishedStockLedger ledger(conn, "demo");
    EXPECT_EQ(ledger.violations(), QStringList());
}

}  // namespace
