/*
 * Checks the finished-stock list that exec P_View_CPKCMX returns against small stores written by
 * hand, so an expected cell can be traced back to an insert. The fixture seeds one order with
 * three rolls; a test adds its own rows, or clears the tables first, and then reads the list
 * through stock() or a direct select. Rows must be in place before that call, because stock()
 * opens the query at once. The parameterised tests run once per backend and so hold the databases
 * to the same rows and order, while the last test compares PostgreSQL session settings before and
 * after a call.
 */
#include "database/Database.h"
#include "platform/data/Query.h"
#include "tests/support/TestDb.h"

#include <gtest/gtest.h>

#include <memory>

using testing_support::Backend;

namespace {

// The seed leaves R1 and R3 in stock and R2 fully dispatched. Tests that count rows or expect the
// whole order build on that, so a change to the seed reaches them too.
class StockListProc : public testing_support::DriverSuite {
protected:
    void SetUp() override
    {
        DriverSuite::SetUp();
        // A skip in the base SetUp returns only from the base method, so it has to be tested here
        // before conn() is used.
        if (IsSkipped())
            return;
        // R2 came in with 90 and left with 90, so its stock row holds 0 and 0. D2 is inserted
        // before D1 on purpose: the defect text must follow MCID, not insertion order.
        conn().execute(
            "insert into JYOrder_Main (MainId, OrderNo, MPRTCodeName, MPRTMF, MPRTKZ) values"
            " ('M1', 'NO-1', '府绸', '145CM', '120G');"
            "insert into JYOrder_Sub (SubId, MainId, PRTColor, SOrddefstr1, PRTHX, PRTKuanNO) values"
            " ('S1', 'M1', '黑色', 'K-01', 'H1', 'ST-9');"
            "insert into WFB_MJJY (MJID, MainId, SubId, MJXH, MJStr2, MJStr4) values"
            " ('R1', 'M1', 'S1', 1, '已入库', 'G1'), ('R2', 'M1', 'S1', 2, '已出库', 'G1'),"
            " ('R3', 'M1', 'S1', 3, '已入库', 'G2');"
            "insert into WFB_MJJY_CD (MCID, MJID, CDName, CDBeg, CDEnd) values"
            " ('D2', 'R1', '色花', '', ''), ('D1', 'R1', '破洞', '12', '13'), ('D3', 'R2', '污渍', '1', '1');"
            "insert into CK_BanCP_CR (BCID, CRID, CRFlag, CRType, MainId, SubId, MJID, CRTime, KGQty, Qty, QtyUnit,"
            " CPType, BaoNo, RKPlace) values"
            " ('JR1', 1, '入库', '检验入库', 'M1', 'S1', 'R1', '2026-03-05 00:00:00.000', 18.5, 100, 'M', '正品', '3', 'A区'),"
            " ('JR2', 2, '入库', '检验入库', 'M1', 'S1', 'R2', '2026-03-05 00:00:00.000', 17, 90, 'M', '正品', '', 'A区'),"
            " ('CC1', 2, '出库', '正常出库', 'M1', 'S1', 'R2', '2026-03-06 00:00:00.000', 17, 90, 'M', '正品', '', 'A区'),"
            " ('JR3', 3, '入库', '检验入库', 'M1', 'S1', 'R3', '2026-03-05 00:00:00.000', 0, 80, 'Y', '次品', '', 'B区');"
            "insert into CK_BanCP_KC (CRID, BCID, MJID, KCKGQty, KCQty, KCQtyUnit) values"
            " (1, 'JR1', 'R1', 18.5, 100, 'M'), (2, 'JR2', 'R2', 0, 0, 'M'), (3, 'JR3', 'R3', 0, 80, 'Y')");
    }
    // Opens the list with the condition bound as the parameter WSQl; the default empty condition
    // gives the whole list. The caller owns the opened query. Errors surface inside this call,
    // which lets EXPECT_THROW wrap it.
    std::unique_ptr<db::Query> stock(const QString& condition = {})
    {
        auto q = std::make_unique<db::Query>(conn());
        q->setSql("exec P_View_CPKCMX :WSQl");
        q->setParam("WSQl", condition);
        q->open();
        return q;
    }
};

TEST_P(StockListProc, OneRowPerRollInStockOnBothDrivers)
{
    const std::unique_ptr<db::Query> rows = stock();
    db::Query& q = *rows;
    // R1 has 18.5 and 100 in stock and R3 has 0 and 80, so both are listed; R2 with 0 and 0 is
    // not. Fatal, because the lines below read both rows.
    ASSERT_EQ(q.recordCount(), 2);
    q.first();
    struct Expect {
        const char* field;
        QVariant value;
    };
    // CDQK joins R1's defects in MCID order: D1 has a span and becomes "破洞(12-13)", D2 has empty
    // ends and gives the bare name.
    const Expect first[] = {
        {"orderNo", "NO-1"},   {"MPRTCodeName", "府绸"}, {"SOrddefstr1", "K-01"},  {"PRTHX", "H1"},
        {"PRTColor", "黑色"},  {"MPRTMF", "145CM"},     {"MPRTKZ", "120G"},      {"MJID", "R1"},
        {"AOrdDefStr1", "G1"}, {"baoNO", "3"},          {"MJXH", 1},             {"CPType", "正品"},
        {"KCKGQty", 18.5},     {"KCQty", 100},          {"QtyUnit", "M"},        {"CDQK", "破洞(12-13); 色花"},
        {"PRTKuanNO", "ST-9"}, {"RKplace", "A区"},      {"MainId", "M1"},        {"SubId", "S1"},
        {"CRID", 1},           {"BCID", "JR1"},
    };
    for (const Expect& e : first) {
        SCOPED_TRACE(e.field);
        ASSERT_TRUE(q.hasField(QString::fromLatin1(e.field)));
        // The type of the expected value picks the comparison: text without outer blanks, numbers
        // as doubles, so the integer 100 also matches a decimal column.
        if (e.value.typeId() == QMetaType::QString)
            EXPECT_EQ(q[QString::fromLatin1(e.field)].asString().trimmed(), e.value.toString());
        else
            EXPECT_DOUBLE_EQ(q[QString::fromLatin1(e.field)].asFloat(), e.value.toDouble());
    }
    EXPECT_EQ(q["CRTime"].asDateTime().date(), QDate(2026, 3, 5));
    q.next();
    // R3 follows R1 because its vat G2 sorts after G1. It has no defect rows, and its CDQK must
    // read as empty text.
    EXPECT_EQ(q["MJID"].asString(), "R3");
    EXPECT_EQ(q["CDQK"].asString(), "");

    // The condition is read as a filter over the result, never run as SQL.
    EXPECT_EQ(stock("CPType='次品'")->recordCount(), 1);
    // The second statement in the condition must make the call throw, and the count of 3 that
    // follows proves the table and its rows are still there.
    EXPECT_THROW(stock("MJID='R1'; drop table WFB_MJJY"), db::DbError);
    EXPECT_EQ(conn().select("select count(*) from WFB_MJJY").toInt(0, 0), 3);
}

// Keys that differ from the rows they point at only in case and trailing blanks still join,
// defects included; colours equal but for case sort as one, so their rolls go by vat number.
TEST_P(StockListProc, KeysAndColoursCompareWithoutCase)
{
    // Movement rows write the keys as 'm2', 's2 ' and 'r5', defects as 'r5 ' and 'r6', while the
    // tables they point at hold 'M2', 'S2', 'R5' and 'R6'. A join by exact text would lose heads,
    // colours or defects.
    conn().execute(
        "insert into JYOrder_Main (MainId, OrderNo) values ('M2', 'NO-2');"
        "insert into JYOrder_Sub (SubId, MainId, PRTColor) values ('S2', 'M2', 'black'), ('S3', 'M2', 'Black');"
        "insert into WFB_MJJY (MJID, MainId, SubId, MJXH, MJStr4) values"
        " ('R5', 'M2', 'S2', 1, 'G-2'), ('R6', 'M2', 'S3', 1, 'G-1'), ('R7', 'M2', 'S2', 2, 'G-1');"
        "insert into WFB_MJJY_CD (MCID, MJID, CDName, CDBeg, CDEnd) values"
        " ('D5', 'r5 ', '破洞', '1', '2'), ('D4', 'R5', '色花', '', ''), ('D6', 'r6', '污渍', '', '');"
        "insert into CK_BanCP_CR (BCID, CRID, CRFlag, CRType, MainId, SubId, MJID, Qty, QtyUnit) values"
        " ('JR5', 5, '入库', '检验入库', 'm2', 's2 ', 'r5', 10, 'M'),"
        " ('JR6', 6, '入库', '检验入库', 'M2 ', 'S3', 'R6', 10, 'M'),"
        " ('JR7', 7, '入库', '检验入库', 'M2', 'S2', 'R7 ', 10, 'M');"
        "insert into CK_BanCP_KC (CRID, BCID, MJID, KCQty, KCQtyUnit) values"
        " (5, 'JR5', 'r5', 10, 'M'), (6, 'JR6', 'R6', 10, 'M'), (7, 'JR7', 'R7', 10, 'M')");
    const std::unique_ptr<db::Query> rows = stock("orderNo='NO-2'");
    db::Query& q = *rows;
    struct Row {
        const char* mjid;
        const char* vat;
        const char* colour;
        const char* defects;
    };
    // Black and black count as one colour, so the vat decides first: G-1 holds R6 (roll 1) and R7
    // (roll 2), then comes G-2. The barcode r5 appears as the movement and stock rows write it.
    // Its defects run D4, D5.
    const Row expected[] = {
        {"R6", "G-1", "Black", "污渍"},
        {"R7", "G-1", "black", ""},
        {"r5", "G-2", "black", "色花; 破洞(1-2)"},
    };
    ASSERT_EQ(q.recordCount(), 3);
    q.first();
    for (const Row& e : expected) {
        SCOPED_TRACE(e.mjid);
        EXPECT_EQ(q["MJID"].asString().trimmed(), e.mjid);
        EXPECT_EQ(q["AOrdDefStr1"].asString(), e.vat);
        EXPECT_EQ(q["PRTColor"].asString(), e.colour);
        EXPECT_EQ(q["CDQK"].asString(), e.defects);
        EXPECT_EQ(q["orderNo"].asString(), "NO-2");
        q.next();
    }
}

// The list's order, alike on both databases: by order number (no head, or a head without a
// number, sort as one empty number, first), then colour, vat number without case or trailing
// blanks, roll number as a number and barcode.
TEST_P(StockListProc, OrderOfRollsWithoutHeadsAndByRollNumber)
{
    // R41 and R40 share a vat although one is written 'g-1 ', and roll 9 must precede roll 10,
    // which a text comparison would reverse. Order 'no-0' must precede 'NO-1', which a comparison
    // by character code would also reverse.
    conn().execute(
        "insert into JYOrder_Main (MainId, OrderNo) values ('M4', 'no-0'), ('M5', NULL);"
        "insert into JYOrder_Sub (SubId, MainId, PRTColor) values ('S4', 'M4', 'Red'), ('S5', 'M5', 'blue');"
        "insert into WFB_MJJY (MJID, MainId, SubId, MJXH, MJStr4) values"
        " ('R40', 'M4', 'S4', 10, 'G-1'), ('R41', 'M4', 'S4', 9, 'g-1 '), ('R42', 'M4', 'S4', 1, 'G-2'),"
        " ('R50', 'M5', 'S5', 1, 'B'), ('R60', 'MX', 'SX', 1, 'A'), ('R61', 'MX', 'S5', 2, 'A');"
        "insert into CK_BanCP_CR (BCID, CRID, CRFlag, CRType, MainId, SubId, MJID, Qty, QtyUnit) values"
        " ('JR40', 40, '入库', '检验入库', 'M4', 'S4', 'R40', 10, 'M'), ('JR41', 41, '入库', '检验入库', 'M4', 'S4', 'R41', 10, 'M'),"
        " ('JR42', 42, '入库', '检验入库', 'M4', 'S4', 'R42', 10, 'M'), ('JR50', 50, '入库', '检验入库', 'M5', 'S5', 'R50', 10, 'M'),"
        " ('JR60', 60, '入库', '检验入库', 'MX', 'SX', 'R60', 10, 'M'), ('JR61', 61, '入库', '检验入库', 'MX', 'S5', 'R61', 10, 'M');"
        "insert into CK_BanCP_KC (CRID, BCID, MJID, KCQty, KCQtyUnit) values (40, 'JR40', 'R40', 10, 'M'),"
        " (41, 'JR41', 'R41', 10, 'M'), (42, 'JR42', 'R42', 10, 'M'), (50, 'JR50', 'R50', 10, 'M'),"
        " (60, 'JR60', 'R60', 10, 'M'), (61, 'JR61', 'R61', 10, 'M')");
    const QStringList headed{"R41", "R40", "R42", "R1", "R3"};
    // R60 has neither head nor line, so number and colour are both empty. R61 and R50 are both
    // blue without an order number, and vat A goes before B.
    const QStringList expected = QStringList{"R60", "R61", "R50"} + headed;
    const std::unique_ptr<db::Query> rows = stock();
    QStringList got;
    for (rows->first(); !rows->eof(); rows->next())
        got << (*rows)["MJID"].asString().trimmed();
    // Compared as one joined string, so a failure prints the whole order at once.
    EXPECT_EQ(got.join(u' ').toStdString(), expected.join(u' ').toStdString());
}

// Two put-away rows in stock whose barcodes differ only in case both show the roll's defects,
// and a roll in stock by weight alone is listed.
TEST_P(StockListProc, DefectsOfEveryRowOfABarcodeAndWeightOnlyRolls)
{
    // R8 lies in stock twice, as 'R8' under CRID 8 and 'r8' under CRID 18, with one defect row
    // between them. R9 has quantity 0 but weight 5.
    conn().execute(
        "insert into WFB_MJJY (MJID, MainId, SubId, MJXH, MJStr4) values ('R8', 'M1', 'S1', 8, 'G1'),"
        " ('R9', 'M1', 'S1', 9, 'G1');"
        "insert into WFB_MJJY_CD (MCID, MJID, CDName, CDBeg, CDEnd) values ('D9', 'R8', '破洞', '', '');"
        "insert into CK_BanCP_CR (BCID, CRID, CRFlag, CRType, MainId, SubId, MJID, Qty, QtyUnit) values"
        " ('JR8', 8, '入库', '检验入库', 'M1', 'S1', 'R8', 10, 'M'), ('JR8b', 18, '入库', '检验入库', 'M1', 'S1', 'r8', 10, 'M'),"
        " ('JR9', 9, '入库', '检验入库', 'M1', 'S1', 'R9', 0, 'M');"
        "insert into CK_BanCP_KC (CRID, BCID, MJID, KCKGQty, KCQty, KCQtyUnit) values (8, 'JR8', 'R8', 0, 10, 'M'),"
        " (18, 'JR8b', 'r8', 0, 10, 'M'), (9, 'JR9', 'R9', 5, 0, 'M')");
    // The seeded rolls are numbered 1 to 3, so this condition leaves the two rows of roll 8 and
    // the one of roll 9.
    const std::unique_ptr<db::Query> rows = stock("MJXH>=8");
    db::Query& q = *rows;
    ASSERT_EQ(q.recordCount(), 3);
    for (q.first(); !q.eof(); q.next()) {
        SCOPED_TRACE(q["BCID"].asString().toStdString());
        EXPECT_EQ(q["CDQK"].asString(), q["MJXH"].asInt() == 8 ? "破洞" : "");
    }
    q.last();
    EXPECT_EQ(q["MJID"].asString().trimmed(), "R9");
    EXPECT_DOUBLE_EQ(q["KCKGQty"].asFloat(), 5);
}

// A large store is read in parts on several connections; the list is the one a single read
// gives (inside a transaction the caller's connection reads it alone), rows, order and cells.
TEST_P(StockListProc, ReadInPartsGivesTheListOfOneRead)
{
    db::Connection& c = conn();
    c.execute("delete from JYOrder_Main; delete from JYOrder_Sub; delete from WFB_MJJY; delete from WFB_MJJY_CD;"
              " delete from CK_BanCP_CR; delete from CK_BanCP_KC");
    // Yields the numbers 0 to 24999, from which the inserts below compute their keys.
    const QString rolls = QStringLiteral(
        "with recursive N(i) as (select 0 union all select i + 1 from N where i < 24999) select i from N");
    // Movements point at M0 to M3 and S0 to S2, but M3 and S2 do not exist and M2 has no number,
    // so the large list also holds rows without head, line or order number.
    c.execute("insert into JYOrder_Main (MainId, OrderNo) values ('M0', 'NO-b'), ('M1', 'no-A'), ('M2', NULL)");
    c.execute("insert into JYOrder_Sub (SubId, MainId, PRTColor) values ('S0', 'M0', 'red'), ('S1', 'M1', 'Red')");
    c.execute("insert into WFB_MJJY (MJID, MJXH, MJStr4) select 'R' || i, i % 7, 'G' || (i % 3) from (" + rolls + ") G");
    c.execute("insert into WFB_MJJY_CD (MCID, MJID, CDName, CDBeg, CDEnd) select 'D' || i, 'r' || (i * 3), '破洞', i, '' from ("
              + rolls + ") G where i < 5000");
    // Roll numbers run against the movement numbers: movement 0 holds R24999. The list's order
    // therefore cannot come from reading the tables in sequence.
    c.execute("insert into CK_BanCP_CR (BCID, CRID, CRType, MainId, SubId, MJID, Qty) select 'JR' || i, i, '检验入库', 'M' || (i % 4),"
              " 'S' || (i % 3), 'R' || (24999 - i), 1 from (" + rolls + ") G");
    c.execute("insert into CK_BanCP_KC (CRID, KCKGQty, KCQty) select i, i % 2, i % 5 from (" + rolls + ") G");
    const auto list = [&] { return c.select("exec P_View_CPKCMX ''"); };
    const db::RowSet parts = list();
    // The open transaction is what forces the single read; nothing is written in it, so it is
    // rolled back.
    c.beginTrans();
    const db::RowSet one = list();
    c.rollbackTrans();
    // A row drops out when i % 2 and i % 5 are both 0, that is for every tenth i: 25000 - 2500 =
    // 22500.
    ASSERT_EQ(parts.rowCount(), 22500);
    ASSERT_EQ(parts.fieldCount(), one.fieldCount());
    ASSERT_EQ(parts.rowCount(), one.rowCount());
    for (int r = 0; r < one.rowCount(); ++r)
        for (int f = 0; f < one.fieldCount(); ++f)
            ASSERT_EQ(parts.value(r, f), one.value(r, f)) << "row " << r << ", " << one.field(f).name.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Drivers, StockListProc, testing_support::allBackends(), testing_support::backendName);

// The read of the whole store takes its own server settings and leaves the session's as
// they were, for the statements the station sends next.
TEST(StockListProcServer, LeavesTheSessionsSettings)
{
    TEXTILE_REQUIRE_BACKEND(Backend::PostgreSQL);
    testing_support::TestDb db(Backend::PostgreSQL);
    db::Connection& c = db.conn();
    // The third argument false makes the values last for the session. They differ from
    // PostgreSQL's defaults of 4MB and 2, so a call that merely reset the settings would be
    // noticed.
    c.select("select set_config('work_mem', '5MB', false), set_config('max_parallel_workers_per_gather', '1', false)");
    const QString before = c.select("select current_setting('jit') || '/' || current_setting('work_mem') || '/'"
                                    " || current_setting('max_parallel_workers_per_gather')")
                               .text(0, 0);
    c.select("exec P_View_CPKCMX ''");
    EXPECT_EQ(c.select("select current_setting('jit') || '/' || current_setting('work_mem') || '/'"
                       " || current_setting('max_parallel_workers_per_gather')")
                  .text(0, 0),
              before);
    // Shows that the two values had really taken effect before the call; otherwise equal strings
    // would prove little.
    EXPECT_TRUE(before.endsWith("/5MB/1")) << before.toStdString();
}

}  // namespace
