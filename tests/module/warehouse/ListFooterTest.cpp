// The movement lists and the stock list on both drivers: what a load by time lists, and
// footers that never add lengths of unlike units.
#include "WarehouseFixture.h"

#include "module/warehouse/U_CKProductBCPInList.h"
#include "module/warehouse/U_CKProductBCPKCList.h"
#include "module/warehouse/U_CKProductBCPOutList.h"

#include <memory>

namespace {

using namespace warehouse_test;

// Stock of two lines: R1 and R2 with 100 and 50 metres, Y1 with 30 yards. Weights are a fifth of
// the length, so the three rolls weigh 180 / 5 = 36 kg.
class WarehouseLists : public WarehouseDriverFixture {
protected:
    void SetUp() override
    {
        WarehouseDriverFixture::SetUp();
        if (IsSkipped())
            return;
        order("M1", "C1", {"黑色", "白色"});
        roll("R1", "M1-1", "正品", {}, 100);
        roll("R2", "M1-1", "正品", {}, 50);
        roll("Y1", "M1-2", "正品", {}, 30);  // counted in yards
        conn().execute("update WFB_MJJY set MJTypeOther='Y' where MJID='Y1'");
        putAway({"R1", "R2", "Y1"});
    }
    void TearDown() override
    {
        // The windows are destroyed before the base fixture is torn down, so none of them outlives
        // what it was opened on.
        in.reset();
        out.reset();
        stock.reset();
        WarehouseDriverFixture::TearDown();
    }

    // Dispatches the rolls in one transaction. A refused roll leaves the function before the
    // commit, so a test does not go on with half of them committed.
    void dispatch(const QStringList& ids)
    {
        FinishedStockLedger l(conn(), kMe);
        db::Transaction t(conn());
        for (const QString& id : ids) {
            // A dispatch starts from the roll's put-away movement, so that movement's CRID is
            // looked up first.
            const int crId =
                scalar("select CRID from CK_BanCP_CR where MJID=:id and CRType='检验入库'", {{"id", id}}).toInt();
            ASSERT_TRUE(l.dispatch(crId, {{}, "CK-1", {}}).ok());
        }
        t.commit();
    }
    // Matches by roll and not by movement type, so one call moves both the put-away and the
    // dispatch and serves both lists.
    void fillTime(const QString& id, const QDateTime& at)
    {
        conn().execute("update CK_BanCP_CR set FillTime=:t where MJID=:id", {{"t", db::toDbDateTime(at)}, {"id", id}});
    }
    static QString footer(ui::GridTableView* v, const char* field)
    {
        return v->footerText(v->columnByField(QString::fromLatin1(field)));
    }

    std::unique_ptr<TfrmCKProductBCPInList> in;
    std::unique_ptr<TfrmCKProductBCPOutList> out;
    std::unique_ptr<TfrmCKProductBCPKCList> stock;
};

TEST_P(WarehouseLists, MovementListsStayEmptyUntilRefreshedAndEndBeforeTheEndMinute)
{
    dispatch({"R1", "R2", "Y1"});
    const QDate today = QDate::currentDate();
    // The lists open with an end that leaves out the day's last minute: R1 at 23:59:30 falls away,
    // while R2 at 23:58:59 and Y1 at exactly 00:00 are listed.
    fillTime("R1", QDateTime(today, QTime(23, 59, 30)));  // the day's last minute
    fillTime("R2", QDateTime(today, QTime(23, 58, 59)));
    fillTime("Y1", QDateTime(today, QTime(0, 0)));
    // The two windows have different types, so the element type is spelled out to let both
    // pointers convert to the common base.
    for (TMovementListBase* list : std::initializer_list<TMovementListBase*>{&openList(in, {}), &openList(out, {})}) {
        SCOPED_TRACE(list->objectName().toStdString());
        EXPECT_EQ(list->CDS_Main.recordCount(), 0);
        list->TBRafreshClick();
        EXPECT_EQ(sortedColumn(list->CDS_Main, "MJID"), (QStringList{"R2", "Y1"}));
        // With the end moved to midnight of the next day the whole of today lies before it, and R1
        // comes in.
        list->EndDate->setDate(today.addDays(1));
        list->endTime->setTime(QTime(0, 0));
        list->TBRafreshClick();
        EXPECT_EQ(sortedColumn(list->CDS_Main, "MJID"), (QStringList{"R1", "R2", "Y1"}));
    }
}

TEST_P(WarehouseLists, LengthFootersSumOnlyRowsOfOneUnit)
{
    dispatch({"R1", "R2", "Y1"});
    for (TMovementListBase* list : std::initializer_list<TMovementListBase*>{&openList(in, {}), &openList(out, {})}) {
        SCOPED_TRACE(list->objectName().toStdString());
        list->TBRafreshClick();
        ASSERT_EQ(list->CDS_Main.recordCount(), 3);
        EXPECT_EQ(footer(list->Tv1, "Qty"), "");  // 150 M and 30 Y make no total
        EXPECT_EQ(footer(list->Tv1, "KGQty"), "36.00");  // weights are all kilograms
        EXPECT_EQ(footer(list->Tv1, "MJXH"), "3");
        // Typing in the roll box narrows the loaded rows without a refresh. Y1 drops out, the
        // remaining rows share a unit, and the footer shows 100 + 50.
        list->MJID->setText("R");
        ASSERT_EQ(list->CDS_Main.recordCount(), 2);
        EXPECT_EQ(footer(list->Tv1, "Qty"), "150.00");
    }
}

// The stock list follows the same footer rule, but here the unlike row disappears by being
// dispatched and not by a filter.
TEST_P(WarehouseLists, StockFooterSumsOnlyRowsOfOneUnit)
{
    stock = std::make_unique<TfrmCKProductBCPKCList>();
    stock->setFreeOnClose(false);
    stock->FormShow();
    stock->TBRafreshClick();
    ASSERT_EQ(stock->CDS_Main.recordCount(), 3);
    EXPECT_EQ(footer(stock->Tv1, "KCQty"), "");
    EXPECT_EQ(footer(stock->Tv1, "KCKGQty"), "36.00");
    dispatch({"Y1"});
    // The list holds what it last read, so it must be refreshed before the dispatched roll is gone
    // from it.
    stock->TBRafreshClick();
    ASSERT_EQ(stock->CDS_Main.recordCount(), 2);
    EXPECT_EQ(footer(stock->Tv1, "KCQty"), "150.00");
}

INSTANTIATE_TEST_SUITE_P(Drivers, WarehouseLists, testing_support::allBackends(), testing_support::backendName);

}  // namespace
