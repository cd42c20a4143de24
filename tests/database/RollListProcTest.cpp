// P_JYOrder_HZFX20: the rolls of a date range and the three searches, alike on both drivers.
#include "platform/data/Query.h"
#include "tests/support/TestDb.h"

#include <gtest/gtest.h>

namespace {

// Each test starts from two orders, M1 with rolls R1 and R2 and M2 with roll R3. Only M1's
// contract number HT1 has a contract, and only R1 has defects, so the rows show both joined and
// absent data.
class RollListProc : public testing_support::DriverSuite {
protected:
    void SetUp() override
    {
        DriverSuite::SetUp();
        // A skip in the base SetUp returns from that function only, so it is tested here before
        // the connection is used.
        if (IsSkipped())
            return;
        // The times of R1 and R2 lie one second apart across midnight to pin the ends of a date
        // range. R3 names batch VAT-2, which has no row in JYOrder_Sub_AnPai. D2 is inserted
        // before D1, so the order of defects in the result cannot come from the order of
        // insertion.
        conn().execute(
            "insert into JYOrder_Main (MainId, OrderNo, ConNo) values ('M1', 'NO-2401', 'HT1'), ('M2', 'NO-O''7', 'HT2');"
            "insert into JYOrderCon_Main (MainId, ConNo, KHConNo) values ('C1', 'HT1', 'PO-88');"
            "insert into JYOrder_Sub (SubId, MainId, PRTColor) values ('S1', 'M1', '黑色'), ('S2', 'M2', '米白');"
            "insert into JYOrder_Sub_AnPai (APID, SubId, GangNo) values ('VAT-1', 'S1', 'HF-1');"
            "insert into WFB_MJJY (MJID, MainId, SubId, APId, MJXH, MJStr4, MJLen, FillTime) values"
            " ('R1', 'M1', 'S1', 'VAT-1', 1, 'G1', 100, '2026-03-05 23:59:59.000'),"
            " ('R2', 'M1', 'S1', 'VAT-1', 2, 'G1', 90, '2026-03-06 00:00:00.000'),"
            " ('R3', 'M2', 'S2', 'VAT-2', 1, 'G2', 80, '2026-01-10 08:00:00.000');"
            "insert into WFB_MJJY_CD (MCID, MJID, CDName, CDBeg, CDEnd, CDQty) values"
            " ('D2', 'R1', '色花', '', '', 1), ('D1', 'R1', '破洞', '12', '13', 2.5)");
    }
    // Binds all four arguments, so quotes inside ffsql reach the procedure as they are. The tests
    // pass state 0 with a blank text for a date range, and state 3 with a where clause for a
    // search.
    db::RowSet run(const QString& beg, const QString& end, int state, const QString& ffsql)
    {
        db::Query q(conn());
        q.setSql("exec P_JYOrder_HZFX20 :begdate,:enddate,:PState,:FFSql");
        q.setParam("begdate", beg);
        q.setParam("enddate", end);
        q.setParam("PState", state);
        q.setParam("FFSql", ffsql);
        q.open();
        return q.rows();
    }
    // Keeps the order of the rows, so comparing with a list checks the sorting as well as the
    // selection.
    static QStringList ids(const db::RowSet& rows)
    {
        QStringList out;
        for (int r = 0; r < rows.rowCount(); ++r)
            out << rows.text(r, rows.indexOf(u"MJID")).trimmed();
        return out;
    }
};

TEST_P(RollListProc, DateRangeAndSearchesOnBothDrivers)
{
    // The end date is exclusive: R1 at 23:59:59 on the 5th is in, R2 at 00:00:00 on the 6th is
    // out.
    const db::RowSet day = run("2026-03-05", "2026-03-06", 0, " ");
    ASSERT_EQ(ids(day), QStringList{"R1"});
    struct Want {
        const char* field;
        const char* value;
    };
    // CDQK joins the defects by key: D1 has positions and reads 破洞(12-13), D2 has empty ones and
    // shows its name alone.
    const Want r1[] = {{"OrderNo", "NO-2401"}, {"PRTColor", "黑色"}, {"khconNo", "PO-88"}, {"gangNO", "HF-1"},
                       {"APID", "VAT-1"},      {"CDQK", "破洞(12-13); 色花"}, {"MainId", "M1"}, {"conNO", "HT1"}};
    for (const Want& w : r1)
        EXPECT_EQ(day.text(0, day.indexOf(QString::fromLatin1(w.field))).trimmed(), QString::fromUtf8(w.value))
            << w.field;
    // The defect quantities are added up: 2.5 + 1.
    EXPECT_DOUBLE_EQ(day.value(0, day.indexOf(u"CDQty")).toDouble(), 3.5);

    struct Case {
        const char* ffsql;
        QStringList want;
    };
    // The doubled quote in the second case stands for one, so it finds order NO-O'7 and with it
    // R3.
    const Case cases[] = {
        {" where CC.OrderNo like '%2401%'", {"R1", "R2"}},
        {" where CC.OrderNo like '%O''7%'", {"R3"}},
        {" where A.MJID like '%R3%'", {"R3"}},
        {" where B.APID like '%VAT-%'", {"R1", "R2", "R3"}},  // the roll's own code, with or without batch
    };
    for (const Case& c : cases)
        EXPECT_EQ(ids(run("2010-01-01", "2050-01-01", 3, QString::fromUtf8(c.ffsql))), c.want) << c.ffsql;
    // A second statement behind the condition has to end in an error.
    EXPECT_THROW(run("2010-01-01", "2050-01-01", 3, " where 1=1; delete from WFB_MJJY"), db::DbError);
}

// The customer PO comes from the first contract (by key) of the order's contract number,
// matched without case; an order whose number has no contract shows none.
TEST_P(RollListProc, CustomerPoOfTheFirstContractOfTheNumber)
{
    // C0 is inserted after C1 but has the lower key, so R1 and R2 now show PO-77 instead of PO-88.
    conn().execute("insert into JYOrderCon_Main (MainId, ConNo, KHConNo) values ('C0', 'ht1', 'PO-77'), ('C2', 'HT1', 'PO-99');"
                   "insert into JYOrder_Main (MainId, OrderNo, ConNo) values ('M3', 'NO-3', 'HT9');"
                   "insert into WFB_MJJY (MJID, MainId, MJXH, FillTime) values ('R4', 'M3', 1, '2026-01-10 09:00:00.000')");
    const db::RowSet rows = run("2026-01-01", "2026-04-01", 0, " ");
    // The expected order follows the order numbers NO-2401, NO-3, NO-O'7, not the fill times or
    // roll ids. The extra parentheses keep the macro from splitting the list at its commas.
    ASSERT_EQ(ids(rows), (QStringList{"R1", "R2", "R4", "R3"}));
    const QString want[] = {"PO-77", "PO-77", "", ""};
    for (int r = 0; r < rows.rowCount(); ++r)
        EXPECT_EQ(rows.text(r, rows.indexOf(u"khconNo")).trimmed(), want[r]) << r;
}

// The server is told how to plan the list's statements only while it reads them: the
// connection's own settings are as they were afterwards, also when they were not the server's.
TEST_P(RollListProc, ServerSettingsAsTheyWereAfterTheList)
{
    if (GetParam() != testing_support::Backend::PostgreSQL)
        GTEST_SKIP() << "the embedded database has no planner settings";
    const QString settings = "select current_setting('enable_hashjoin'), current_setting('enable_mergejoin'),"
                             " current_setting('jit')";
    // The last argument false makes the setting last for the session instead of the transaction.
    // Off differs from PostgreSQL's default, so resetting to defaults instead of restoring the
    // earlier value would fail the test.
    conn().select("select set_config('enable_mergejoin', 'off', false)");
    const db::RowSet before = conn().select(settings);
    EXPECT_EQ(before.text(0, 1), "off");
    run("2026-03-05", "2026-03-06", 0, " ");
    run("2010-01-01", "2050-01-01", 3, " where CC.OrderNo like '%2401%'");
    // The unknown column makes the list fail midway, so the settings must be restored on the error
    // path too.
    EXPECT_THROW(run("2010-01-01", "2050-01-01", 3, " where A.Nothing like '%1%'"), db::DbError);
    const db::RowSet after = conn().select(settings);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(after.text(0, c), before.text(0, c)) << c;
}

// A pattern of any length and any UTF-16 is read as the condition it is: searched up to the
// bound (Chinese text included, whose bytes count thrice), refused in words past it.
TEST_P(RollListProc, LongAndMalformedPatternsSearchOrAreRefusedInWords)
{
    // The bound is 1000 UTF-16 units: 1 + 998 + 1 and 6 + 993 + 1 just reach it, 1001 is past it.
    // The second and third patterns hold half of a surrogate pair, the third right before a quote.
    // For the 1001 percent signs, want is what a search would find if it were not refused.
    struct Case {
        QString pattern;
        QStringList want;
        bool tooLong;
    } cases[] = {
        {QStringLiteral("%") + QString(998, u'黑') + u'%', {}, false},
        {QStringLiteral("%R") + QChar(0xD800) + u'%', {}, false},
        {QStringLiteral("%") + QChar(0xDC00) + QStringLiteral("'%"), {}, false},
        {QStringLiteral("%2401%") + QString(993, u' ') + u'%', {}, false},
        {QString(1001, u'%'), {"R1", "R2", "R3"}, true},
        {QString(50000, u'R'), {}, true},
    };
    for (const Case& c : cases) {
        QString literal = c.pattern;
        // Quotes are doubled after the pattern is built, so the literal may be longer than the
        // pattern whose size is under test.
        literal.replace(u'\'', QStringLiteral("''"));
        const QString ffsql = QStringLiteral(" where A.MJID like '") + literal + u'\'';
        try {
            // Either path settles the case: returning rows requires tooLong to be false, throwing
            // requires it to be true.
            EXPECT_EQ(ids(run("2010-01-01", "2050-01-01", 3, ffsql)), c.want) << c.pattern.size();
            EXPECT_FALSE(c.tooLong) << c.pattern.size();
        } catch (const db::DbError& e) {
            EXPECT_TRUE(c.tooLong) << c.pattern.size() << " " << e.message().toStdString();
            EXPECT_EQ(e.message(), QString::fromUtf8("查询条件太长！"));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Drivers, RollListProc, testing_support::allBackends(), testing_support::backendName);

}  // namespace
