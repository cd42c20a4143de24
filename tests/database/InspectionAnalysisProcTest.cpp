// P_JYOrder_HZFX: one row never adds rolls of unlike length units, alike on both drivers.
#include "platform/data/Query.h"
#include "tests/support/TestDb.h"

#include <gtest/gtest.h>

namespace {

// R1 and R2 share vat G1 but not the unit, so grouping by vat alone would add metres to yards.
class InspectionAnalysisProc : public testing_support::DriverSuite {
protected:
    void SetUp() override
    {
        DriverSuite::SetUp();
        // Stops here after a skip in the base, which by itself would not keep the inserts from
        // running.
        if (IsSkipped())
            return;
        // One order line: two rolls in metres, one in yards, over two vats.
        conn().execute(
            "insert into JYOrder_Main (MainId, OrderNo) values ('M1', 'NO-1');"
            "insert into JYOrder_Sub (SubId, MainId, PRTColor) values ('S1', 'M1', '黑色');"
            "insert into WFB_MJJY (MJID, MainId, SubId, MJXH, MJStr4, MJLen, MJTypeOther, MJType, FillTime) values"
            " ('R1', 'M1', 'S1', 1, 'G1', 100, 'M', '正品', '2026-03-05 08:00:00.000'),"
            " ('R2', 'M1', 'S1', 2, 'G1', 90, 'Y', '正品', '2026-03-05 09:00:00.000'),"
            " ('R3', 'M1', 'S1', 3, 'G2', 50, 'M', '次品', '2026-03-05 10:00:00.000');"
            "insert into WFB_MJJY_CD (MCID, MJID, CDName, CDQty) values ('D1', 'R1', '破洞', 2), ('D2', 'R2', '破洞', 3)");
    }
    // "vat/unit: length, rolls, first-grade length, 破洞" per row.
    QStringList rows(int state)
    {
        db::Query q(conn());
        q.setSql("exec P_JYOrder_HZFX :begdate,:enddate,:PState,:FFsql");
        // All three rolls were filled on 5 March, inside this range, so the dates drop none.
        q.setParam("begdate", "2026-03-01");
        q.setParam("enddate", "2026-04-01");
        q.setParam("PState", state);
        q.setParam("FFsql", "");
        q.open();
        QStringList out;
        // Rows are kept in the order delivered, so the comparison below checks the sorting as
        // well.
        for (q.first(); !q.eof(); q.next())
            out << QStringLiteral("%1/%2: %3, %4, %5, %6")
                       .arg(q["gangno"].asString().trimmed(), q["CDUnit"].asString().trimmed())
                       .arg(q["MJLen"].asFloat())
                       .arg(q["JQty"].asInt())
                       .arg(q["ZPQty"].asFloat())
                       .arg(q[QStringLiteral("破洞")].asFloat());
        return out;
    }
};

TEST_P(InspectionAnalysisProc, RowsKeepLengthUnitsApart)
{
    // In state 1 the metre row is 100 + 50 = 150 over two rolls, with only R1 first grade; one sum
    // over both units would be 240. State 2 splits by vat, so G2 shows no first-grade length and
    // no defect. State 4 counts defect records, so quantities 2 and 3 become 1 and 1.
    struct Case {
        int state;
        QStringList want;
    };
    const Case cases[] = {
        {1, {"/M: 150, 2, 100, 2", "/Y: 90, 1, 90, 3"}},
        {2, {"G1/M: 100, 1, 100, 2", "G1/Y: 90, 1, 90, 3", "G2/M: 50, 1, 0, 0"}},
        {4, {"/M: 150, 2, 100, 1", "/Y: 90, 1, 90, 1"}},  // counted defects
    };
    for (const Case& c : cases)
        EXPECT_EQ(rows(c.state), c.want) << "PState " << c.state;
}

INSTANTIATE_TEST_SUITE_P(Drivers, InspectionAnalysisProc, testing_support::allBackends(),
                         testing_support::backendName);

}  // namespace
