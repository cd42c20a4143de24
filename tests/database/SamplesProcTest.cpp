// The sample statistics: every amount in cents, each total the sum of the amounts shown.
#include "database/Database.h"
#include "platform/data/Query.h"
#include "tests/support/TestDb.h"

#include <gtest/gtest.h>

namespace {

class SamplesProc : public testing_support::DriverSuite {
};

TEST_P(SamplesProc, LinesAreRoundedOnceAndTheTotalIsTheirSum)
{
    // S1: 1 × 1, 1 × 1.005 and 1 × 2.675 are 1 + 1.01 + 2.68 = 4.69 (not 4.68 from the raw sum).
    // S2: the head's fees round on their own: 3 screens × 1.115 = 3.35, 0.5 × 2.01 printing = 1.01.
    conn().execute(
        "insert into JYOrderFY_Main (MainId, OrderNo, OrdDate, OrdQty5, OrdQty2, OrdQty1, OrdQty3, OrdQty6, OrdQty7,"
        " OrdFlag1) values"
        " ('S1', 'P1', '2026-03-05', 0, 0, 0, 0, 0, 0, 1),"
        " ('S2', 'P2', '2026-03-06', 10.004, 3, 1.115, 2.01, 0.005, 0.015, 1);"
        "insert into JYOrderFY_Sub (SubId, MainId, PRTOrderQty, PRTPrice) values"
        " ('A1', 'S1', 1, 1), ('A2', 'S1', 1, 1.005), ('A3', 'S1', 1, 2.675), ('B1', 'S2', 0.5, 0)");
    db::Query q(conn());
    q.setSql("exec P_Get_FYList '2026-03-01','2026-04-01'");
    q.open();
    struct Line {
        const char* sub;
        double mlf, zwf, smpyf, zj;
    };
    // S2: 10.00 + 3.35 + 0.01 - 0.02 + 0 + 1.01.
    const Line lines[] = {{"A1", 1, 0, 0, 4.69}, {"A2", 1.01, 0, 0, 4.69}, {"A3", 2.68, 0, 0, 4.69},
                          {"B1", 0, 3.35, 1.01, 14.35}};
    ASSERT_EQ(q.recordCount(), 4);
    q.first();
    for (const Line& l : lines) {
        SCOPED_TRACE(l.sub);
        EXPECT_EQ(q["SubId"].asString().trimmed(), l.sub);
        EXPECT_DOUBLE_EQ(q["MLF"].asFloat(), l.mlf);
        EXPECT_DOUBLE_EQ(q["ZWF"].asFloat(), l.zwf);
        EXPECT_DOUBLE_EQ(q["SMPYF"].asFloat(), l.smpyf);
        EXPECT_DOUBLE_EQ(q["ZJ"].asFloat(), l.zj);
        q.next();
    }
}

INSTANTIATE_TEST_SUITE_P(Drivers, SamplesProc, testing_support::allBackends(), testing_support::backendName);

}  // namespace
