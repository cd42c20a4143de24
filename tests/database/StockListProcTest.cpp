#include "database/Database.h"
#include "platform/data/Query.h"
#include "tests/support/TestDb.h"

#include <gtest/gtest.h>

#include <memory>

using testing_support::Backend;

namespace {

class StockListProc : public testing_support::DriverSuite {
protected:
    void SetUp() override
    {
        DriverSuite::SetUp();
        if (IsSkipped())
            return;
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
    ASSERT_EQ(q.recordCount(), 2);
    q.first();
    struct Expect {
        const char* field;
        QVariant value;
    };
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
        if (e.value.typeId() == QMetaType::QString)
            EXPECT_EQ(q[QString::fromLatin1(e.field)].asString().trimmed(), e.value.toString());
        else
            EXPECT_DOUBLE_EQ(q[QString::fromLatin1(e.field)].asFloat(), e.value.toDouble());
    }
    EXPECT_EQ(q["CRTime"].asDateTime().date(), QDate(2026, 3, 5));
    q.next();
    EXPECT_EQ(q["MJID"].asString(), "R3");
    EXPECT_EQ(q["CDQK"].asString(), "");

    // The condition is read as a filter over the result, never run as SQL.
    EXPECT_EQ(stock("CPType='次品'")->recordCount(), 1);
    EXPECT_THROW(stock("MJID='R1'; drop table WFB_MJJY"), db::DbError);
    EXPECT_EQ(conn().select("select count(*) from WFB_MJJY").toInt(0, 0), 3);
}

INSTANTIATE_TEST_SUITE_P(Drivers, StockListProc, testing_support::allBackends(), testing_support::backendName);

}  // namespace
