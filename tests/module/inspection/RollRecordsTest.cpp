// Rolls and defects: the save of the station, roll numbers, points and states.
#include "module/common/FinishedStockLedger.h"
#include "module/inspection/RollRecords.h"
#include "platform/data/Registry.h"
#include "platform/ui/ScriptedDialogs.h"
#include "tests/support/RoundTrips.h"
#include "tests/support/ServerLocks.h"
#include "tests/support/TestDb.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QThread>

#include <set>
#include <thread>

namespace {

using testing_support::TestDb;

// gtest builds a new fixture object for each test, so each one has its own TestDb and may assert
// counts over a whole table. addRoll plants existing rolls by plain SQL, past the save rules;
// entry() supplies a filled form for rolls::saveRoll, and the tests compare the returned result
// with the rows that were stored.
class RollRecords : public ::testing::Test {
protected:
    // Sets just the columns that numbering and state checks look at. The roll starts in the state
    // 未入库, and its number is taken as given, so a test can leave gaps in the sequence.
    void addRoll(const QString& mjid, const QString& subId, const QString& vat, int no)
    {
        db.conn().execute(QStringLiteral("insert into WFB_MJJY (MJID, MainId, SubId, MJStr4, MJXH, MJStr2)"
                                         " values (:id, 'JM1', :s, :v, :n, '未入库')"),
                          {{"id", mjid}, {"s", subId}, {"v", vat}, {"n", no}});
    }
    // With mjid left empty the entry means a new roll; a test that wants a re-save sets mjid on
    // the copy it gets back. It is static and builds a fresh value, so the station threads can
    // call it at the same time.
    static rolls::RollEntry entry(const QString& subId = QStringLiteral("JS1"), const QString& vat = QStringLiteral("G1"))
    {
        rolls::RollEntry r;
        r.mainId = QStringLiteral("JM1");
        r.subId = subId;
        r.apId = QStringLiteral("CARD1");
        r.shift = QStringLiteral("甲班");
        r.vatNo = vat;
        // A new roll does not keep this typed number: the save assigns its own. A re-save does
        // store the typed one.
        r.rollNo = QStringLiteral("3");
        r.unit = QStringLiteral("Y");
        r.len = QStringLiteral("98.5");
        r.tare = QStringLiteral("0.3");
        r.net = QStringLiteral("17.7");
        r.gross = QStringLiteral("18");
        r.gift = QStringLiteral("x");  // not a number: stored as 0
        r.width = QStringLiteral("145");
        r.gsm = QStringLiteral("120");
        // Empty text is stored as 0 as well, not as NULL.
        r.coef = QStringLiteral("");
        r.grade = QStringLiteral("次品");
        r.machineFlag = QStringLiteral("7");
        r.operatorName = QStringLiteral("赵师傅");
        return r;
    }
    // Reads the first column of the first row, so the query has to return at least one row; the
    // callers use it for aggregates and for rows they know exist.
    QVariant value(const QString& sql, const db::Params& p = {}) { return db.conn().select(sql, p).value(0, 0); }

    TestDb db;
    ui::ScriptedDialogs dialogs;
};

TEST_F(RollRecords, NewRollIsStoredWithEveryColumnAndItsDefects)
{
    // The gap at 3 and 4 is deliberate: a new number goes above the highest one in use and does
    // not fill holes, so 5 leads to 6.
    addRoll(QStringLiteral("X1"), QStringLiteral("JS1"), QStringLiteral("G1"), 1);
    addRoll(QStringLiteral("X2"), QStringLiteral("JS1"), QStringLiteral("G1"), 2);
    addRoll(QStringLiteral("X5"), QStringLiteral("JS1"), QStringLiteral("G1"), 5);
    const QList<rolls::DefectEntry> defects = {
        {{}, QStringLiteral("破洞"), QStringLiteral("12"), QStringLiteral("13"), 1.0, 4, QStringLiteral("破洞")},
        {{}, QStringLiteral("色花"), QStringLiteral(""), QStringLiteral(""), 0.0, 2, QStringLiteral("3\"-6\"")},
    };
    const rolls::SaveResult r = rolls::saveRoll(db.conn(), entry(), defects);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    // The roll key begins with the entry's machineFlag, here 7.
    EXPECT_TRUE(r.mjid.startsWith(QStringLiteral("7")));
    EXPECT_EQ(r.rollNo, 6);  // above 1, 2 and 5 although 3 was typed

    const db::RowSet row = db.conn().select(QStringLiteral("select * from WFB_MJJY where MJID=:id"), {{"id", r.mjid}});
    ASSERT_EQ(row.rowCount(), 1);
    // Keyed by column name, so the check does not depend on the column order that select *
    // returns. MJTypeOther takes the typed unit Y while MJStr1 is M, and MJQty1, which entry()
    // never sets, is expected as 0.
    const std::map<QString, QVariant> expected = {
        {"MainId", "JM1"}, {"SubId", "JS1"}, {"APId", "CARD1"}, {"MJXH", 6}, {"MJStr1", "M"},
        {"MJStr2", "未入库"}, {"MJstr3", ""}, {"MJStr4", "G1"}, {"MJLen", 98.5}, {"MJTypeOther", "Y"},
        {"MJQty1", 0.0}, {"MJQty2", 0.0}, {"MJQty3", 0.3}, {"MJQty4", 17.7}, {"MJMaoZ", 18.0}, {"MJFK", 145.0},
        {"MJSJKZ", 120.0}, {"MKXS", 0.0}, {"MJType", "次品"}, {"MJBanZu", "甲班"}, {"JTType", "7"},
        {"BaoID", ""}, {"BaoNo", ""}, {"Filler", "赵师傅"},
    };
    for (const auto& [column, v] : expected) {
        const QVariant got = row.value(0, row.indexOf(column));
        // Doubles are compared as numbers because their text form can differ between drivers; the
        // integer roll number and the texts compare as strings.
        if (v.typeId() == QMetaType::Double)
            EXPECT_DOUBLE_EQ(got.toDouble(), v.toDouble()) << column.toStdString();
        else
            EXPECT_EQ(got.toString(), v.toString()) << column.toStdString();
    }
    // A new roll records who filled it in and when, but has no editor until it is saved again.
    EXPECT_TRUE(row.value(0, row.indexOf(u"Editer")).isNull());
    EXPECT_FALSE(row.value(0, row.indexOf(u"FillTime")).isNull());

    const db::RowSet cd = db.conn().select(
        QStringLiteral("select MCID, MJID, CDName, CDBeg, CDEnd, CDQty, KouFenQty, KouFenType from WFB_MJJY_CD"
                       " order by MCID"));
    ASSERT_EQ(cd.rowCount(), 2);
    // The returned keys follow the order of the defects passed in, and sorting the rows by key
    // gives that same order, so row 0 is the first defect and row 1 the second.
    EXPECT_EQ(QStringList({cd.value(0, 0).toString(), cd.value(1, 0).toString()}), r.defectIds);
    EXPECT_EQ(cd.value(0, 1).toString(), r.mjid);
    EXPECT_EQ(cd.value(0, 2).toString(), QStringLiteral("破洞"));
    EXPECT_EQ(cd.value(0, 3).toString(), QStringLiteral("12"));
    EXPECT_EQ(cd.value(0, 4).toString(), QStringLiteral("13"));
    EXPECT_DOUBLE_EQ(cd.value(0, 5).toDouble(), 1.0);
    EXPECT_DOUBLE_EQ(cd.value(0, 6).toDouble(), 4.0);
    EXPECT_EQ(cd.value(0, 7).toString(), QStringLiteral("破洞"));
    EXPECT_TRUE(cd.value(1, 3).isNull());  // empty positions are NULL
    EXPECT_EQ(cd.value(1, 7).toString(), QStringLiteral("3\"-6\""));
}

TEST_F(RollRecords, RollNumbersRunPerOrderLineAndVat)
{
    struct Case {
        const char* subId;
        const char* vat;
        int expected;
    };
    // One roll numbered 4 exists for JS1/G1. The cases build on each other: the first save takes
    // 5, another vat or another line starts at 1, and the return to JS1/G1 gets 6 because the
    // first case stored its roll.
    addRoll(QStringLiteral("X1"), QStringLiteral("JS1"), QStringLiteral("G1"), 4);
    for (const Case& c : {Case{"JS1", "G1", 5}, Case{"JS1", "G2", 1}, Case{"JS2", "G1", 1}, Case{"JS1", "G1", 6}}) {
        // Asking for the next number does not reserve it: the save straight after gets the same
        // one.
        EXPECT_EQ(rolls::nextRollNumber(db.conn(), QString::fromUtf8(c.subId), QString::fromUtf8(c.vat)),
                  c.expected);
        const rolls::SaveResult r =
            rolls::saveRoll(db.conn(), entry(QString::fromUtf8(c.subId), QString::fromUtf8(c.vat)), {});
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(r.rollNo, c.expected) << c.subId << " " << c.vat;
    }
}

TEST_F(RollRecords, ReSaveKeepsOrderStateBaleCreatorAndNumber)
{
    // The table is empty, so this roll is stored as number 1 although entry() types 3.
    const rolls::SaveResult first = rolls::saveRoll(db.conn(), entry(), {});
    ASSERT_TRUE(first.ok());
    // Meanwhile the roll list transferred the roll and the packing window packed it.
    db.conn().execute(QStringLiteral("update WFB_MJJY set MainId='JM9', SubId='JS9', BaoID='BI1', BaoNo='1',"
                                     " MJStr2='已入库' where MJID=:id"),
                      {{"id", first.mjid}});
    rolls::RollEntry again = entry();
    // The key makes this a re-save. The entry still says JM1 and JS1, which must not overwrite the
    // JM9 and JS9 written above.
    again.mjid = first.mjid;
    again.rollNo = QStringLiteral("4");
    again.len = QStringLiteral("101");
    again.operatorName = QStringLiteral("钱师傅");
    const rolls::SaveResult second = rolls::saveRoll(db.conn(), again, {});
    ASSERT_TRUE(second.ok());
    EXPECT_EQ(second.mjid, first.mjid);
    // No where clause: a single row in the whole table also proves that the second save updated
    // the roll and did not insert another.
    const db::RowSet row = db.conn().select(
        QStringLiteral("select MainId, SubId, BaoID, BaoNo, MJStr2, Filler, Editer, EditTime, MJXH, MJLen from WFB_MJJY"));
    ASSERT_EQ(row.rowCount(), 1);
    EXPECT_EQ(row.value(0, 0).toString(), QStringLiteral("JM9"));
    EXPECT_EQ(row.value(0, 1).toString(), QStringLiteral("JS9"));
    EXPECT_EQ(row.value(0, 2).toString(), QStringLiteral("BI1"));
    EXPECT_EQ(row.value(0, 3).toString(), QStringLiteral("1"));
    EXPECT_EQ(row.value(0, 4).toString(), QStringLiteral("已入库"));
    // The first operator stays as the creator and the second is entered as the editor, with a time
    // of editing.
    EXPECT_EQ(row.value(0, 5).toString(), QStringLiteral("赵师傅"));
    EXPECT_EQ(row.value(0, 6).toString(), QStringLiteral("钱师傅"));
    EXPECT_FALSE(row.value(0, 7).isNull());
    // On a re-save the typed number 4 replaces the assigned 1.
    EXPECT_EQ(row.value(0, 8).toInt(), 4);
    EXPECT_DOUBLE_EQ(row.value(0, 9).toDouble(), 101.0);
}

TEST_F(RollRecords, FailuresLeaveNothingBehind)
{
    // A re-save of a roll deleted meanwhile.
    rolls::RollEntry gone = entry();
    // A key that matches no row is reported as RollGone and is not turned into an insert.
    gone.mjid = QStringLiteral("NOPE");
    EXPECT_EQ(rolls::saveRoll(db.conn(), gone, {}).status, rolls::SaveResult::Status::RollGone);

    // No defect key (the save's one draw hands back the roll's alone): nothing is written.
    const db::Procedure original = *db::findProcedure(u"Get_SY_MaxBHs");
    // The wrapper runs the real draw and drops the rows whose key starts with MC. The roll's key
    // therefore arrives and the defect's is absent, which is the one combination this case needs.
    db::registerProcedure(QStringLiteral("Get_SY_MaxBHs"), [original](db::Connection& c, const db::ProcArgs& a) {
        std::optional<db::RowSet> all = original(c, a);
        db::RowSet rollsOnly;
        rollsOnly.addField(all->field(0));
        for (int r = 0; r < all->rowCount(); ++r)
            if (!all->text(r, 0).startsWith(u"MC"))
                rollsOnly.appendRow({all->value(r, 0)});
        return std::optional<db::RowSet>(std::move(rollsOnly));
    });
    const rolls::SaveResult noKey = rolls::saveRoll(
        db.conn(), entry(), {{{}, QStringLiteral("污渍"), QStringLiteral("1"), QStringLiteral("2"), 1.0, 1, {}}});
    // Put back before the checks, so that a failing one cannot leave the wrapper registered. The
    // next save needs the original too, or it would stop at the missing key and never reach the
    // dropped table.
    db::registerProcedure(QStringLiteral("Get_SY_MaxBHs"), original);
    EXPECT_EQ(noKey.status, rolls::SaveResult::Status::DefectKeyFailed);
    EXPECT_EQ(noKey.message(), QStringLiteral("取子流水号失败！"));
    EXPECT_TRUE(dialogs.saw(QStringLiteral("无法生成流水号(MC)")));
    EXPECT_EQ(value(QStringLiteral("select count(*) from WFB_MJJY")).toInt(), 0);

    // A database error in the defects.
    db.conn().execute(QStringLiteral("drop table WFB_MJJY_CD"));
    const rolls::SaveResult broken = rolls::saveRoll(
        db.conn(), entry(), {{{}, QStringLiteral("污渍"), QStringLiteral("1"), QStringLiteral("2"), 1.0, 1, {}}});
    EXPECT_EQ(broken.status, rolls::SaveResult::Status::Failed);
    EXPECT_EQ(broken.message(), QStringLiteral("保存失败！"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from WFB_MJJY")).toInt(), 0);
}

TEST_F(RollRecords, TwoStationsSavingAtOnceGetDistinctNumbers)
{
    constexpr int kPerStation = 15;
    // One slot per station, written by that station's thread alone and read after both threads
    // have ended, so no lock is needed.
    QList<int> numbers[2];
    QString errors[2];
    QList<QThread*> threads;
    for (int s = 0; s < 2; ++s) {
        // The index is captured by value since the loop variable changes and is gone before the
        // threads run; the rest is captured by reference and outlives them because of the wait
        // below.
        threads.append(QThread::create([&, s] {
            // Each thread opens its own connection, so the two stations meet in the database and
            // not on a shared connection object.
            db::Connection conn;
            conn.open(db.connectionString());
            for (int i = 0; i < kPerStation; ++i) {
                const rolls::SaveResult r = rolls::saveRoll(conn, entry(), {});
                if (!r.ok()) {
                    // gtest assertions are left to the main thread: a failing save stores its text
                    // here and ends that station's loop.
                    errors[s] = r.error;
                    return;
                }
                numbers[s].append(r.rollNo);
            }
        }));
    }
    for (QThread* t : threads)
        t->start();
    for (QThread* t : threads) {
        // A QThread must have finished before it is deleted, and the wait also makes its numbers
        // visible to the checks that follow.
        t->wait();
        delete t;
    }
    EXPECT_TRUE(errors[0].isEmpty()) << errors[0].toStdString();
    EXPECT_TRUE(errors[1].isEmpty()) << errors[1].toStdString();
    std::set<int> all(numbers[0].begin(), numbers[0].end());
    all.insert(numbers[1].begin(), numbers[1].end());
    // A set drops duplicates, so 15 rolls from each of two stations give 30 entries only if no
    // number was handed out twice.
    EXPECT_EQ(all.size(), size_t(2 * kPerStation));
    EXPECT_EQ(value(QStringLiteral("select count(distinct MJXH) from WFB_MJJY")).toInt(), 2 * kPerStation);
    // 30 distinct numbers with a highest of 30 means that 1 to 30 were used without a gap.
    EXPECT_EQ(value(QStringLiteral("select max(MJXH) from WFB_MJJY")).toInt(), 2 * kPerStation);
}

// On the server two stations' roll saves run beside each other: a new roll's number waits for
// another station's save on the same line and vat (whatever the case typed), not for others.
TEST(RollNumbersBeside, ANewRollWaitsForItsLineAndVatOnly)
{
    TEXTILE_REQUIRE_BACKEND(testing_support::Backend::PostgreSQL);
    TestDb db(testing_support::Backend::PostgreSQL);
    // Connection a holds the lock, b runs the saves under test, and observer watches b from
    // outside, since b is busy while it waits.
    db::Connection a, b, observer;
    for (db::Connection* c : {&a, &b, &observer})
        c->open(db.connectionString());
    // Read while b is idle; later b belongs to the station thread.
    const int bPid = testing_support::backendPid(b);
    rolls::RollEntry roll;
    roll.mainId = QStringLiteral("JM1");
    roll.subId = QStringLiteral("JS1");
    roll.vatNo = QStringLiteral("g1");
    roll.unit = QStringLiteral("M");
    roll.len = QStringLiteral("100");

    // A numbers roll 1 of JS1/G1 and has not committed yet.
    db::Transaction held(a, db::TxLock::Beside);
    // The key is built from "JS1 " with a trailing blank and from G1, while B saves JS1 and g1. B
    // waits only if both spellings lead to the same lock key. The lock is taken before the insert,
    // inside the transaction that holds it until the commit.
    a.runSteps(a.keyLocks({rolls::rollNumberLockKey(QStringLiteral("JS1 "), QStringLiteral("G1"))}));
    a.execute(QStringLiteral("insert into WFB_MJJY (MJID, MainId, SubId, MJStr4, MJXH, MJStr2)"
                             " values ('A1', 'JM1', 'JS1', 'G1', 1, '未入库')"));

    // B's roll of another vat goes through meanwhile; its roll of G1 waits, then follows A's.
    rolls::RollEntry other = roll;
    other.vatNo = QStringLiteral("G2");
    // Runs on the main thread: if this save did wait for A, the test would hang here, because A
    // commits further down.
    const rolls::SaveResult beside = rolls::saveRoll(b, other, {});
    ASSERT_TRUE(beside.ok()) << beside.error.toStdString();
    EXPECT_EQ(beside.rollNo, 1);
    rolls::SaveResult second;
    std::thread station([&] { second = rolls::saveRoll(b, roll, {}); });
    // An EXPECT and not an ASSERT: leaving the function here would destroy a thread that is still
    // joinable, which terminates the program.
    EXPECT_TRUE(testing_support::waitsForALock(observer, bPid));
    // The commit has to come before the join, since B cannot finish while A holds the key. B then
    // sees A's roll 1 and takes 2; a number read before the wait would have been 1 again.
    held.commit();
    station.join();
    ASSERT_TRUE(second.ok()) << second.error.toStdString();
    EXPECT_EQ(second.rollNo, 2);
}

// A re-save of a roll that went into the warehouse, on both databases.
class RollResave : public testing_support::DriverSuite {
protected:
    void SetUp() override
    {
        DriverSuite::SetUp();
        // A skip raised in the base SetUp only returns from that function, so without this check
        // the inserts below would still run.
        if (IsSkipped())
            return;
        for (const char* id : {"R1", "R2"})
            conn().execute(QStringLiteral("insert into WFB_MJJY (MJID, MainId, SubId, APId, MJXH, MJStr2, MJStr4, MJLen,"
                                          " MJTypeOther, MJMaoZ, MJQty4, MJType) values (:id, 'JM1', 'JS1', 'CARD1', 1,"
                                          " '未入库', 'G1', 100, 'M', 18, 17.7, '正品')"),
                           {{"id", QString::fromLatin1(id)}});
        db::Transaction t(conn());
        FinishedStockLedger ledger(conn(), QStringLiteral("吴仓管"));
        ASSERT_TRUE(ledger.putAway(QStringLiteral("R1"), {QDate::currentDate(), QStringLiteral("9S1"), {}, {}}).ok());
        // The movement returned by putting the roll away carries the id that the dispatch needs.
        const FinishedStockLedger::Movement r2 =
            ledger.putAway(QStringLiteral("R2"), {QDate::currentDate(), QStringLiteral("9S1"), {}, {}});
        ASSERT_TRUE(r2.ok());
        ASSERT_TRUE(ledger.dispatch(r2.crId, {}).ok());
        t.commit();
    }
    // Takes as parameters the four values that are also carried in stock or frozen by a dispatch.
    // Width 150 is fixed and was not set in SetUp, so it shows whether a re-save wrote the roll at
    // all. MainId and SubId stay empty because a re-save keeps the stored ones.
    static rolls::RollEntry resave(const char* mjid, const char* len, const char* gross, const char* unit,
                                   const char* grade)
    {
        rolls::RollEntry r;
        r.mjid = QString::fromLatin1(mjid);
        r.vatNo = QStringLiteral("G1");
        r.rollNo = QStringLiteral("1");
        r.len = QString::fromLatin1(len);
        r.gross = QString::fromLatin1(gross);
        r.net = QStringLiteral("17.7");
        r.width = QStringLiteral("150");
        r.unit = QString::fromLatin1(unit);
        // The grade is Chinese text and needs UTF-8, unlike the plain ASCII values above.
        r.grade = QString::fromUtf8(grade);
        r.operatorName = QStringLiteral("赵师傅");
        return r;
    }
    QVariant value(const QString& sql, const db::Params& p = {}) { return conn().select(sql, p).value(0, 0); }

    ui::ScriptedDialogs dialogs;
};

TEST_P(RollResave, CarriesTheMeasuresIntoTheStockRowsAndRefusesADispatchedRoll)
{
    ASSERT_TRUE(rolls::saveRoll(conn(), resave("R1", "120", "20.5", "Y", "次品"), {}).ok());
    const db::RowSet moved = conn().select(
        QStringLiteral("select Qty, KGQty, QtyUnit, CPType from CK_BanCP_CR where MJID='R1'"));
    ASSERT_EQ(moved.rowCount(), 1);
    EXPECT_DOUBLE_EQ(moved.value(0, 0).toDouble(), 120);
    // The stock weight follows the gross weight of 20.5, not the net weight of 17.7 that the form
    // also carries.
    EXPECT_DOUBLE_EQ(moved.value(0, 1).toDouble(), 20.5);
    EXPECT_EQ(moved.value(0, 2).toString().trimmed(), QStringLiteral("Y"));
    EXPECT_EQ(moved.value(0, 3).toString().trimmed(), QStringLiteral("次品"));
    // The balance in CK_BanCP_KC has to move together with the movement row, or the stock on hand
    // would disagree with its own bookings.
    EXPECT_DOUBLE_EQ(value(QStringLiteral("select KCQty from CK_BanCP_KC where MJID='R1'")).toDouble(), 120);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("select KCKGQty from CK_BanCP_KC where MJID='R1'")).toDouble(), 20.5);

    // Dispatched: what left stays as it left, in the roll and in its rows.
    const struct {
        const char* len;
        const char* gross;
        const char* unit;
        // R2 is stored as 100, 18, M and 正品. Each case changes exactly one of the four, so each is
        // shown to be enough for a refusal by itself.
        const char* grade;
    } changes[] = {{"130", "18", "M", "正品"}, {"100", "19", "M", "正品"}, {"100", "18", "Y", "正品"}, {"100", "18", "M", "次品"}};
    for (const auto& c : changes) {
        const rolls::SaveResult r = rolls::saveRoll(conn(), resave("R2", c.len, c.gross, c.unit, c.grade), {});
        EXPECT_EQ(r.status, rolls::SaveResult::Status::Dispatched) << c.len << c.gross << c.unit;
        EXPECT_EQ(r.message(), rolls::kDispatchedText);
    }
    EXPECT_DOUBLE_EQ(value(QStringLiteral("select MJLen from WFB_MJJY where MJID='R2'")).toDouble(), 100);
    // Counts the movement rows of R2 that differ from the original length; none may have been
    // touched by the refused saves.
    EXPECT_EQ(value(QStringLiteral("select count(*) from CK_BanCP_CR where MJID='R2' and Qty<>100")).toInt(), 0);
    // Its other measures may still be corrected.
    ASSERT_TRUE(rolls::saveRoll(conn(), resave("R2", "100", "18", "M", "正品"), {}).ok());
    EXPECT_DOUBLE_EQ(value(QStringLiteral("select MJFK from WFB_MJJY where MJID='R2'")).toDouble(), 150);
}

// The station still shows a roll that another station voided or dispatched since: the re-save
// is refused and writes nothing, the voided roll is not written again.
TEST_P(RollResave, ARollVoidedOrDispatchedElsewhereIsRefused)
{
    db::Connection other;
    other.open(db().connectionString());
    other.execute(QStringLiteral("delete from WFB_MJJY where MJID='R1'"));
    const rolls::SaveResult gone = rolls::saveRoll(conn(), resave("R1", "120", "18", "M", "正品"), {});
    EXPECT_EQ(gone.status, rolls::SaveResult::Status::RollGone);
    EXPECT_EQ(value(QStringLiteral("select count(*) from WFB_MJJY where MJID='R1'")).toInt(), 0);

    // The undo works by the id of the dispatch movement, so the row is picked by its type.
    const QString bcId = value(QStringLiteral("select BCID from CK_BanCP_CR where MJID='R2' and CRType='正常出库'")).toString();
    {
        // The braces end the transaction and the ledger before the next re-save runs on the
        // fixture's connection.
        db::Transaction t(other);
        FinishedStockLedger ledger(other, QStringLiteral("吴仓管"));
        ASSERT_EQ(ledger.undoDispatch(bcId), FinishedStockLedger::Outcome::Done);
        t.commit();
    }
    // In stock again: its length may change.
    ASSERT_TRUE(rolls::saveRoll(conn(), resave("R2", "110", "18", "M", "正品"), {}).ok());
    {
        db::Transaction t(other);
        FinishedStockLedger ledger(other, QStringLiteral("吴仓管"));
        const int crId = other.select(QStringLiteral("select CRID from CK_BanCP_CR where MJID='R2'")).toInt(0, 0);
        ASSERT_TRUE(ledger.dispatch(crId, {}).ok());
        t.commit();
    }
    const rolls::SaveResult out = rolls::saveRoll(conn(), resave("R2", "120", "18", "M", "正品"), {});
    EXPECT_EQ(out.status, rolls::SaveResult::Status::Dispatched);
    // The length is still 110 from the accepted save; the refused 120 left no trace.
    EXPECT_DOUBLE_EQ(value(QStringLiteral("select MJLen from WFB_MJJY where MJID='R2'")).toDouble(), 110);
}

// Saved defects are written back by key and new ones added, in the same save; a saved defect
// deleted meanwhile in roll editing comes back with the grid's values, as roll editing does.
TEST_P(RollResave, SavedDefectsAreUpdatedAndNewOnesAdded)
{
    conn().execute(QStringLiteral("insert into WFB_MJJY_CD (MCID, MJID, CDName, CDBeg, CDEnd, CDQty, KouFenQty, KouFenType)"
                                  " values ('MC1', 'R1', '破洞', '1', '2', 1, 4, '破洞'),"
                                  " ('MC2', 'R1', '色花', '5', '6', 1, 1, '0-3\"')"));
    conn().execute(QStringLiteral("delete from WFB_MJJY_CD where MCID='MC2'"));
    // Saved and new defects are mixed on purpose: MC1 exists, MC2 was just deleted, and the two
    // without a key are new. The returned list must keep these positions, since the caller matches
    // keys to its rows by index.
    const QList<rolls::DefectEntry> defects = {
        {QStringLiteral("MC1"), QStringLiteral("破洞"), QStringLiteral("1"), QStringLiteral("3"), 2.0, 4, QStringLiteral("破洞")},
        {{}, QStringLiteral("污渍"), {}, {}, QVariant(), 2, QStringLiteral("3\"-6\"")},
        {QStringLiteral("MC2"), QStringLiteral("色花"), QStringLiteral("5"), QStringLiteral("7"), 1.5, 1, QStringLiteral("0-3\"")},
        {{}, QStringLiteral("断经"), QStringLiteral("9"), QStringLiteral("9"), 0.0, 3, QStringLiteral("6\"-9\"")},
    };
    const rolls::SaveResult r = rolls::saveRoll(conn(), resave("R1", "100", "18", "M", "正品"), defects);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    ASSERT_EQ(r.defectIds.size(), 4);
    EXPECT_EQ(r.defectIds[0], QStringLiteral("MC1"));
    EXPECT_EQ(r.defectIds[2], QStringLiteral("MC2"));
    // New defects get generated keys, and two drawn in the same save must differ.
    EXPECT_TRUE(r.defectIds[1].startsWith(QStringLiteral("MC")) && r.defectIds[1] != r.defectIds[3]);
    for (int i = 0; i < defects.size(); ++i) {
        const db::RowSet row = conn().select(
            QStringLiteral("select MJID, CDName, CDEnd, CDQty, KouFenQty, KouFenType from WFB_MJJY_CD where MCID=:id"),
            {{QStringLiteral("id"), r.defectIds[i]}});
        ASSERT_EQ(row.rowCount(), 1) << i;
        EXPECT_EQ(row.text(0, 0).trimmed(), QStringLiteral("R1"));
        EXPECT_EQ(row.text(0, 1).trimmed(), defects[i].name);
        // An empty position is stored as NULL.
        EXPECT_EQ(row.value(0, 2).isNull(), defects[i].end.isEmpty()) << i;
        // An unset quantity becomes NULL, but an entered 0 stays 0: the second defect has no
        // quantity and the fourth has 0.0.
        EXPECT_EQ(row.value(0, 3).isNull(), defects[i].qty.isNull()) << i;
        EXPECT_DOUBLE_EQ(row.value(0, 3).toDouble(), defects[i].qty.toDouble());
        EXPECT_DOUBLE_EQ(row.value(0, 4).toDouble(), defects[i].points.toDouble());
        EXPECT_EQ(row.text(0, 5).trimmed(), defects[i].sizeClass);
    }
    // MC1 updated, MC2 restored and two added make 4; a saved defect inserted under a second key
    // would give more.
    EXPECT_EQ(value(QStringLiteral("select count(*) from WFB_MJJY_CD")).toInt(), 4);
}

// More defects than one insert statement takes: every one is stored under its own key.
TEST_P(RollResave, ManyDefectsAreAllStored)
{
    QList<rolls::DefectEntry> defects;
    for (int i = 0; i < 130; ++i)
        defects.append({{}, QStringLiteral("色花"), QString::number(i), {}, 1.0, 1, QStringLiteral("0-3\"")});
    const rolls::SaveResult r = rolls::saveRoll(conn(), resave("R1", "100", "18", "M", "正品"), defects);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    // A set of 130 means that no key was used twice, across the batches as well.
    EXPECT_EQ(QSet<QString>(r.defectIds.begin(), r.defectIds.end()).size(), 130);
    EXPECT_EQ(value(QStringLiteral("select count(*) from WFB_MJJY_CD where MJID='R1'")).toInt(), 130);
    // The start position is the loop index, so the last key must lead to 129. This catches keys
    // that shift against their defects where one batch ends and the next begins.
    EXPECT_EQ(value(QStringLiteral("select CDBeg from WFB_MJJY_CD where MCID=:id"), {{"id", r.defectIds[129]}}).toString(),
              QStringLiteral("129"));
}

// A new roll's keys come from one draw: the roll's, then its defects' in the order entered. On
// the server the save is two round trips: begin with the draw, the rows with the commit (the
// roll's insert numbers it).
TEST_P(RollResave, ANewRollsKeysAreDrawnWithItAndItsSaveIsOneRoundTrip)
{
    db::Connection station;
    station.open(db().connectionString());
    // The empty mjid makes this a new roll, so its order and line have to be set as well.
    rolls::RollEntry roll = resave("", "100", "18", "M", "正品");
    roll.mainId = QStringLiteral("JM1");
    roll.subId = QStringLiteral("JS1");
    roll.machineFlag = QStringLiteral("7");
    QList<rolls::DefectEntry> defects;
    // The start position doubles as the entry order: defect 1 begins at 1, defect 5 at 5.
    for (int d = 1; d <= 5; ++d)
        defects.append({{}, QStringLiteral("色花"), QString::number(d), QString::number(d + 1), 1.0, 1, {}});
    const QString day = QDate::currentDate().toString(QStringLiteral("yyMMdd"));
    int rollNo = 1;  // above R1 and R2 of the same line and vat
    // Stays at -1 until measured, so a measurement that never took place cannot pass.
    int trips = -1;
    for (int save = 1; save <= 3; ++save) {
        rolls::SaveResult r;
        // The third save counts: the station's statements are prepared by then.
        const auto once = [&] { r = rolls::saveRoll(station, roll, defects); };
        if (save == 3 && GetParam() == testing_support::Backend::PostgreSQL)
            trips = testing_support::roundTrips(station, once);
        else
            once();
        ASSERT_TRUE(r.ok()) << r.error.toStdString();
        // The three saves are numbered 2, 3 and 4.
        EXPECT_EQ(r.rollNo, ++rollNo);
        ASSERT_EQ(r.defectIds.size(), 5);
        EXPECT_TRUE(r.mjid.startsWith(QStringLiteral("7") + day)) << r.mjid.toStdString();
        for (int d = 0; d < 5; ++d) {
            EXPECT_TRUE(r.defectIds[d].startsWith(QStringLiteral("MC") + day));
            // MC plus six date digits take 8 characters, so mid(8) is the serial number. Each one
            // is the previous plus 1, which shows that no other draw came in between.
            if (d > 0)
                EXPECT_EQ(r.defectIds[d].mid(8).toInt(), r.defectIds[d - 1].mid(8).toInt() + 1) << d;
        }
        const db::RowSet stored = db().conn().select(
            QStringLiteral("select MCID, CDBeg from WFB_MJJY_CD where MJID=:id order by MCID"), {{"id", r.mjid}});
        ASSERT_EQ(stored.rowCount(), 5);
        for (int d = 0; d < 5; ++d) {
            EXPECT_EQ(stored.text(d, 0).trimmed(), r.defectIds[d]);
            EXPECT_EQ(stored.text(d, 1).trimmed(), QString::number(d + 1));  // each defect under its own key
        }
    }
    if (GetParam() == testing_support::Backend::PostgreSQL)
        EXPECT_EQ(trips, 1);
}

// A TEST_P runs only for the parameters given here; backendName puts the database into the name of
// each run.
INSTANTIATE_TEST_SUITE_P(Drivers, RollResave, testing_support::allBackends(), testing_support::backendName);

TEST(RollRules, DefectPointsAndStates)
{
    const QStringList& classes = rolls::sizeClasses();
    ASSERT_EQ(classes.size(), 6);
    // One entry per size class: the points rise from 1 to 4 and then stay at 4, so the three
    // largest classes count alike.
    const int points[] = {1, 2, 3, 4, 4, 4};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(rolls::defectPoints(QStringLiteral("破洞"), classes[i]), points[i]) << i;
        // This defect name scores 0 in every size class, so the name is decisive and not just the
        // size.
        EXPECT_EQ(rolls::defectPoints(QStringLiteral("测幅宽"), classes[i]), 0) << i;
    }
    // Without a size class even a real defect scores nothing.
    EXPECT_EQ(rolls::defectPoints(QStringLiteral("破洞"), QString()), 0);
    EXPECT_EQ(classes[0], QStringLiteral("0-3\""));
    EXPECT_EQ(classes[3], QStringLiteral("≥9\""));

    struct Move {
        const char* from;
        const char* to;
        bool allowed;
    };
    // A roll moves one step at a time, forward or back. Going straight between 未入库 and 已出库 is
    // refused in both directions, so the warehouse state cannot be skipped.
    for (const Move& m : {Move{"未入库", "已入库", true}, Move{"已入库", "已出库", true}, Move{"已出库", "已入库", true},
                          Move{"已入库", "未入库", true}, Move{"已出库", "未入库", false}, Move{"未入库", "已出库", false}})
        EXPECT_EQ(rolls::canMove(QString::fromUtf8(m.from), QString::fromUtf8(m.to)), m.allowed) << m.from << m.to;
    // Packing needs both conditions: the roll is not in the warehouse yet and has no bale. The two
    // cases below break one condition each.
    EXPECT_TRUE(rolls::canPack(QStringLiteral("未入库"), QString()));
    EXPECT_FALSE(rolls::canPack(QStringLiteral("已入库"), QString()));
    EXPECT_FALSE(rolls::canPack(QStringLiteral("未入库"), QStringLiteral("BI1")));
}

}  // namespace
