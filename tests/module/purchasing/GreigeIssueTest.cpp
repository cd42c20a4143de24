/*
 * Issues greige from the dye house records to order lines through the issue screen, and checks the
 * totals that follow from it. Each test lets the arrival screen create the record, focuses it on
 * the issue screen, picks order lines as new rows and confirms. A confirm writes the issue rows,
 * one ledger row per order line and the issued totals of the record. The record keeps its
 * quantities in its own unit, while a ledger row counts in the unit of its issue rows, which is
 * why several tests convert between Kg and metres.
 */
#include "module/purchasing/U_ClothContractListDH.h"
#include "module/purchasing/U_ClothContractListLL.h"
#include "tests/module/purchasing/MovementFixture.h"

namespace {

class GreigeIssues : public MovementFixture {
protected:
    void SetUp() override
    {
        // The base fixture comes first, as the picking set up next belongs to it.
        MovementFixture::SetUp();
        tickPickedLines();
    }
    // Greige of the line arrived at one dye house through the arrival screen.
    QString arrive(const QString& subId, double qty, double pieces, const QString& place = "华丰染厂")
    {
        auto& f = open<TfrmClothContractListDH>();
        EXPECT_TRUE(focus(f, subId));
        f.ToolButton2Click();
        setRow(f, f.MoveRows.recordCount() - 1,
               {{"ComeDate", day(0)}, {"RKPlace", place}, {"RKPLCode", place}, {"MxQty", qty}, {"Qty1", pieces}});
        f.ConfirmClick();
        EXPECT_EQ(dialogs.last().text, "操作成功！");
        return text("select DHId from Contract_Cloth_DH where SubId=:s and FirstName=:p", {{"s", subId}, {"p", place}});
    }
    // Issue rows for the picked order lines, then the values of each.
    void addIssues(TfrmClothContractListLL& f, const QStringList& lines)
    {
        // Filled only around the click, so no later pick can take these lines by accident. Every
        // line named becomes a new row after those already in the grid.
        pick = lines;
        f.ToolButton2Click();
        pick.clear();
    }
    // setRow alone only changes the cell. The signal announces a finished edit as the grid would,
    // and that makes the screen work out the dependent cells; plain setRow calls leave those as
    // they are.
    static void edited(TfrmMovementBase& f, int row, const QString& field, const QVariant& v)
    {
        setRow(f, row, {{field, v}});
        emit f.RowsView->editCommitted(f.RowsView->columnByField(field), row);
    }
};

TEST_F(GreigeIssues, IssuesKeepOneLedgerRowPerOrderLineAndTheRecordsIssuedTotals)
{
    purchaseLine("PS1", "Kg", 150, 200);
    order("JM1", "D-100", {"OS1", "OS2"});
    const QString dhId = arrive("PS1", 600, 20);
    auto& f = open<TfrmClothContractListLL>();
    ASSERT_TRUE(focus(f, dhId));
    addIssues(f, {"OS1", "OS2"});
    ASSERT_EQ(f.MoveRows.recordCount(), 2);
    EXPECT_EQ(rowText(f, 0, "TPUnit"), "Kg");
    EXPECT_EQ(rowText(f, 0, "OrderNo"), "D-100");
    // Picks OS1 once more, so rows 0 and 2 belong to OS1 and row 1 to OS2. Two issue rows must
    // then share one ledger row.
    addIssues(f, {"OS1"});
    // In Kg from a Kg record: 300 Kg are 1000 M; the unit column is the record's.
    edited(f, 0, "TPQty", 300);
    // Qty2 and Qty3 follow each other, Qty3 being the loss in percent: (300 - 285) / 300 gives 5,
    // and typing 10 in turn gives 300 × 0.9 = 270.
    edited(f, 0, "Qty2", 285);
    EXPECT_NEAR(f.RowNumber(0, "Qty3"), 5, 1e-9);
    edited(f, 0, "Qty3", 10);
    EXPECT_NEAR(f.RowNumber(0, "Qty2"), 270, 1e-9);
    setRow(f, 0, {{"TPPS", 10}, {"TPDate", day(0)}});
    setRow(f, 1, {{"TPPS", 4}, {"TPQty", 120}, {"Qty2", 0}});
    setRow(f, 2, {{"TPPS", 2}, {"TPQty", 60}, {"Qty2", 0}});
    f.ConfirmClick();
    ASSERT_EQ(dialogs.last().text, "操作成功！");

    const db::RowSet mx = conn().select("select TPMQty, TPYZQty, MQty2 from Contract_Cloth_LLMx where MXId=:x",
                                        {{"x", rowText(f, 0, "MXId")}});
    // At 0.3 Kg per metre, 300 Kg are 1000 M, and the 270 of Qty2 become 900 M.
    EXPECT_NEAR(mx.toFloat(0, 0), 1000, 1e-9);
    EXPECT_NEAR(mx.toFloat(0, 1), 300, 1e-9);
    EXPECT_NEAR(mx.toFloat(0, 2), 900, 1e-9);
    const db::RowSet dh = conn().select("select TPQtyHZ, TPPSHZ, TPMQtyHZ from Contract_Cloth_DH where DHId=:d", {{"d", dhId}});
    // The record sums all three rows: 300 + 120 + 60 = 480 Kg, 10 + 4 + 2 = 16 pieces, and 480 /
    // 0.3 = 1600 M.
    EXPECT_NEAR(dh.toFloat(0, 0), 480, 1e-9);
    EXPECT_EQ(dh.toFloat(0, 1), 16);
    EXPECT_NEAR(dh.toFloat(0, 2), 1600, 1e-9);
    const db::RowSet ll = conn().select("select OrdSubId, TPPS, TPQty, LLIdx, FirstName, LLID from Contract_Cloth_LL"
                                        " order by OrdSubId");
    ASSERT_EQ(ll.rowCount(), 2);
    // OS1 joins its two rows: 10 + 2 = 12 pieces and 300 + 60 = 360 Kg.
    EXPECT_EQ(ll.toFloat(0, 1), 12);
    EXPECT_NEAR(ll.toFloat(0, 2), 360, 1e-9);
    EXPECT_EQ(ll.toInt(0, 3), 1);
    EXPECT_EQ(ll.text(0, 4), "华丰染厂");
    EXPECT_TRUE(ll.text(0, 5).startsWith("LL"));
    EXPECT_EQ(count("select count(*) from YF_Money_CR"), 1) << "issues post no payable of their own";

    // Deleting recomputes; the last row of an order line takes its ledger row along.
    f.MoveRows.moveTo(2);
    f.ToolButton3Click();
    // Row 2 took 60 Kg with it, so OS1 drops from 360 to 300 and the record from 480 to 420. The
    // ledger row stays, since OS1 still has row 0.
    EXPECT_EQ(number("select TPQty from Contract_Cloth_LL where OrdSubId='OS1'"), 300);
    EXPECT_EQ(number("select TPQtyHZ from Contract_Cloth_DH"), 420);
    f.MoveRows.moveTo(1);
    f.ToolButton3Click();
    EXPECT_EQ(count("select count(*) from Contract_Cloth_LL"), 1);
    // Of the 16 pieces, the 2 and the 4 of the deleted rows are gone.
    EXPECT_EQ(number("select TPPSHZ from Contract_Cloth_DH"), 10);
}

// A sum over Kg and M would mean nothing, so a quantity footer stays empty as soon as the rows
// differ in unit. Piece counts have no such limit.
TEST_F(GreigeIssues, QuantityFootersAddOnlyRowsOfOneUnit)
{
    purchaseLine("PS1", "Kg", 150, 200);
    purchaseLine("PS2", "M", 150, 200, 5, "甲织造厂", "D-200");
    arrive("PS1", 600, 20);
    arrive("PS2", 1000, 10);
    const auto footer = [](ui::GridTableView* v, const char* field) {
        return v->footerText(v->columnByField(QString::fromLatin1(field)));
    };
    auto& arrivals = open<TfrmClothContractListDH>();
    ASSERT_EQ(arrivals.Order_Main.recordCount(), 2);
    EXPECT_EQ(footer(arrivals.Tv1, "C_Qty"), "");  // 10000 Kg and 10000 M make no total
    EXPECT_EQ(footer(arrivals.Tv1, "Qty1"), "200.00");  // pieces are pieces
    ASSERT_TRUE(focus(arrivals, "PS2"));
    // The lower grid holds the arrivals of the focused line only, hence one unit and a total.
    EXPECT_EQ(footer(arrivals.RowsView, "MxQty"), "1,000.00");

    auto& issues = open<TfrmClothContractListLL>();
    ASSERT_EQ(issues.Order_Main.recordCount(), 2);
    EXPECT_EQ(footer(issues.Tv1, "DHQty"), "");
    EXPECT_EQ(footer(issues.Tv1, "ClothQty"), "");
    EXPECT_EQ(footer(issues.Tv1, "DHPS"), "30.00");
}

TEST_F(GreigeIssues, IssueInMetresFromARecordInKg)
{
    purchaseLine("PS1", "Kg", 150, 200);
    order("JM1", "D-100", {"OS1"});
    const QString dhId = arrive("PS1", 600, 20);
    auto& f = open<TfrmClothContractListLL>();
    ASSERT_TRUE(focus(f, dhId));
    addIssues(f, {"OS1"});
    setRow(f, 0, {{"TPUnit", "M"}, {"TPPS", 5}, {"TPQty", 1000}, {"Qty2", 950}});
    f.ConfirmClick();
    ASSERT_EQ(dialogs.last().text, "操作成功！");
    // TPYZQty is the issue expressed in the record's unit: 1000 M × 0.3 = 300 Kg. The record's
    // total adds this figure and not the typed 1000.
    EXPECT_NEAR(number("select TPYZQty from Contract_Cloth_LLMx"), 300, 1e-9);
    EXPECT_NEAR(number("select TPQtyHZ from Contract_Cloth_DH"), 300, 1e-9);
    // The ledger row counts in its own unit, metres.
    const db::RowSet ll = conn().select("select TPUnit, TPQty, BCPQty, TPMQty from Contract_Cloth_LL");
    EXPECT_EQ(ll.text(0, 0).trimmed(), "M");
    EXPECT_NEAR(ll.toFloat(0, 1), 1000, 1e-9);
    EXPECT_NEAR(ll.toFloat(0, 2), 950, 1e-9);
    EXPECT_NEAR(ll.toFloat(0, 3), 1000, 1e-9);
}

// The record holds 500 M in 50 pieces, and each case makes two rows break one limit or leave a
// cell blank.
TEST_F(GreigeIssues, RefusalsLeaveTheDatabaseAsItWas)
{
    purchaseLine("PS1", "M", 150, 200);
    order("JM1", "D-100", {"OS1", "OS2"});
    const QString dhId = arrive("PS1", 500, 50);
    auto& f = open<TfrmClothContractListLL>();
    ASSERT_TRUE(focus(f, dhId));
    struct Case {
        QList<QPair<QString, QVariant>> first, second;
        QString message;
    };
    // The limits apply to the sum of the rows: 30 + 25 = 55 pieces exceed 50, and 300 + 201 = 501
    // M exceed 500, though each row alone would fit. Where only the second row is in Kg, the
    // refusal for differing units is expected and not the one for Kg on a contract in M.
    const Case cases[] = {
        {{{"TPPS", 30}, {"TPQty", 100}}, {{"TPPS", 25}, {"TPQty", 100}}, "投坯匹数不能大于到货匹数！"},
        {{{"TPPS", 30}, {"TPQty", 300}}, {{"TPPS", 20}, {"TPQty", 201}}, "投坯数量不能大于到货数量！"},
        {{{"TPPS", 1}, {"TPQty", 1}, {"TPUnit", "Kg"}}, {{"TPPS", 1}, {"TPQty", 1}, {"TPUnit", "Kg"}},
         "白坯合同数量单位为M,领料数量单位不能为Kg！"},
        {{{"TPPS", 1}, {"TPQty", 1}}, {{"TPPS", 1}, {"TPQty", 1}, {"TPUnit", "Kg"}}, "领料数量单位不一致!"},
        {{{"TPPS", 1}, {"TPQty", QVariant()}}, {{"TPPS", 1}, {"TPQty", 1}}, "数量不能为空！"},
        {{{"TPPS", QVariant()}, {"TPQty", 1}}, {{"TPPS", 1}, {"TPQty", 1}}, "匹数不能为空！"},
    };
    for (const Case& c : cases) {
        addIssues(f, {"OS1", "OS2"});
        setRow(f, 0, c.first);
        setRow(f, 1, c.second);
        f.ConfirmClick();
        EXPECT_EQ(dialogs.last().text, c.message);
        EXPECT_EQ(count("select count(*) from Contract_Cloth_LLMx"), 0);
        EXPECT_EQ(count("select count(*) from Contract_Cloth_LL"), 0);
        // An empty key keeps the row recognisable as unconfirmed after the refusal.
        EXPECT_EQ(rowText(f, 0, "MXId"), "");
        f.MoveRows.emptyDataSet();
    }
}

TEST_F(GreigeIssues, ReturnedOrMovedOnIssuesStay)
{
    purchaseLine("PS1");
    order("JM1", "D-100", {"OS1"});
    const QString dhId = arrive("PS1", 500, 50);
    auto& f = open<TfrmClothContractListLL>();
    ASSERT_TRUE(focus(f, dhId));
    addIssues(f, {"OS1"});
    setRow(f, 0, {{"TPPS", 10}, {"TPQty", 100}});
    f.ConfirmClick();
    const QString llid = text("select LLID from Contract_Cloth_LL");

    // Sets a returned quantity directly on the ledger row, which is enough to block the delete.
    conn().execute("update Contract_Cloth_LL set HCQty=20");
    f.ToolButton3Click();
    EXPECT_EQ(dialogs.last().text, "已有回仓数据,不能删除!");
    EXPECT_EQ(count("select count(*) from Contract_Cloth_LLMx"), 1);

    // Moved on to a processor: the ledger row and its issue row stay while the move does.
    conn().execute("update Contract_Cloth_LL set HCQty=0");
    // The second step hangs on the first through DHIDHelp, which holds the key of the earlier
    // ledger row, while DHID still names the stock record.
    conn().execute("insert into Contract_Cloth_LL (LLID, DHID, DHIDHelp, OrdSubId, FirstName, LLIdx, TPQty)"
                   " values ('HL1', :d, :l, 'OS1', '乙后整理厂', 2, 60)",
                   {{"d", dhId}, {"l", llid}});
    // This row's DHId is the ledger key and not the record's, so the final count by the record's
    // key sees the original issue alone.
    conn().execute("insert into Contract_Cloth_LLMx (MXId, DHId, OrdSubId, ToName, TPQty, TPPS, TPMQty, TPUnit)"
                   " values ('MV1', :l, 'OS1', '乙后整理厂', 60, 6, 60, 'M')",
                   {{"l", llid}});
    // Drops the earlier messages, so the next check cannot be met by an old one.
    dialogs.clear();
    f.ToolButton3Click();
    EXPECT_EQ(dialogs.last().text, "已外加工,不能删除!");
    // Nor may the issue shrink below what was moved on.
    setRow(f, 0, {{"TPQty", 50}});
    // The issue would fall from 100 to 50 while 60 have moved on, so it is refused and the ledger
    // keeps its 100.
    f.ConfirmClick();
    EXPECT_EQ(dialogs.last().text, "投坯数量不能少于已外加工数量！");
    EXPECT_EQ(number("select TPQty from Contract_Cloth_LL where LLID=:l", {{"l", llid}}), 100);
    EXPECT_EQ(count("select count(*) from Contract_Cloth_LLMx where DHId=:d", {{"d", dhId}}), 1);
}

}  // namespace
