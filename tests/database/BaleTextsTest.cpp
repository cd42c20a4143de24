// F_Get_Order_SubStr: a bale's distinct texts per key, alike on both drivers.
#include "platform/data/Query.h"
#include "tests/support/TestDb.h"

#include <gtest/gtest.h>

namespace {

class BaleTexts : public testing_support::DriverSuite {
protected:
    void SetUp() override
    {
        DriverSuite::SetUp();
        // A skip inside the base SetUp() only returns from that function, so without this test the
        // inserts would still run.
        if (IsSkipped())
            return;
        // R1, R2 and R3 are in one bale, with R2 spelling it 'bi1'. R1 and R3 carry equal values,
        // so a missing "distinct" would show, and R4 is alone in BI2.
        conn().execute(
            "insert into JYOrder_Sub (SubId, MainId, PRTColor, SOrddefstr1, SOrddefstr4, PRTHX, PRTKuanNO) values"
            " ('S1', 'M1', '黑色', 'K-01', 'BLACK', 'H1', 'ST-9'), ('S2', 'M1', '米白', 'K-02', '', 'H1', 'ST-9');"
            "insert into WFB_MJJY (MJID, MainId, SubId, MJStr4, MJLen, BaoID) values"
            " ('R1', 'M1', 'S1', 'G2', 100, 'BI1'), ('R2', 'M1', 'S2', 'G1', 98.5, 'bi1'),"
            " ('R3', 'M1', 'S1', 'G2', 100, 'BI1'), ('R4', 'M1', 'S2', 'G9', 70, 'BI2')");
    }
    // Returns the QVariant itself, so that NULL can be told from empty text.
    QVariant text(const QString& bao, const QString& key)
    {
        const db::RowSet rs = conn().select("select dbo.F_Get_Order_SubStr(:b, :k)", {{"b", bao}, {"k", key}});
        return rs.value(0, 0);
    }
};

TEST_P(BaleTexts, DistinctSortedValuesOfTheBalesRolls)
{
    struct Case {
        const char* bao;
        const char* key;
        const char* want;  // nullptr: NULL
    };
    // The lengths are sorted as text too: '1' comes before '9', so 100 stands ahead of 98.5.
    const Case cases[] = {
        {"BI1", "BNColor", "米白,黑色"},   // code-point order; the barcode matched without case
        {"BI1", "BNSOrddefstr1", "K-01,K-02"},
        {"BI1", "BNSOrddefstr4", "BLACK"},  // blanks left out
        {"BI1", "BNPRtHX", "H1"},
        {"BI1", "BNPrtkuanno", "ST-9"},
        {"BI1", "bngangno", "G1,G2"},
        {"BI1", "BNMJLENLIST", "100,98.5"},
        {"BI2", "BNColor", "米白"},
        {"BI1", "Other", nullptr},
        {"NONE", "BNColor", nullptr},
    };
    // An unknown key and an unknown bale must both give NULL. All cases share one test, so the
    // messages name bale and key.
    for (const Case& c : cases) {
        const QVariant v = text(c.bao, c.key);
        if (!c.want)
            EXPECT_TRUE(v.isNull()) << c.bao << " " << c.key << " " << v.toString().toStdString();
        else
            EXPECT_EQ(v.toString(), QString::fromUtf8(c.want)) << c.bao << " " << c.key;
    }
}

INSTANTIATE_TEST_SUITE_P(Drivers, BaleTexts, testing_support::allBackends(), testing_support::backendName);

}  // namespace
