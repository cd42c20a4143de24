#include "WarehouseFixture.h"

#include "module/warehouse/U_CpCkSaoMNewSel.h"
#include "module/warehouse/U_OrderSel.h"

#include <memory>

namespace {

using namespace warehouse_test;

class DispatchStation : public WarehouseFixture {
protected:
    void SetUp() override
    {
        WarehouseFixture::SetUp();
        order("M1", "C1", {"黑色", "白色"});
        order("M2", "");  // no customer name: books under the order number
        roll("R1", "M1-1");
        roll("R2", "M1-1", "正品", "B1", 120);
        roll("R3", "M1-1", "次品", "B1");
        roll("R4", "M1-2");
        roll("W1", "M1-2");  // never put away
        roll("S1", "M2-1", "次品");
        putAway({"R1", "R2", "R3"}, "SLIP1");
        putAway({"R4"}, "SLIP2");
        putAway({"S1"}, "SLIP3");
        form = newStation();
    }
    void TearDown() override
    {
        form.reset();
        other.reset();
        WarehouseFixture::TearDown();
    }

    std::unique_ptr<TfrmCpCkSaoMNewSel> newStation()
    {
        auto s = std::make_unique<TfrmCpCkSaoMNewSel>();
        s->setFreeOnClose(false);
        s->FormShow();
        return s;
    }
    void pick(TfrmCpCkSaoMNewSel& s, const QStringList& subIds)
    {
        dialogs.onModal = [subIds](ui::Form& f) {
            auto& picker = dynamic_cast<TfrmOrderSel&>(f);
            tick(picker.CDS_OrderSel, "SubId", subIds);
            picker.TBOKClick();
        };
        s.Button3Click();
        dialogs.onModal = nullptr;
    }
    static void scan(ui::Edit* box, void (TfrmCpCkSaoMNewSel::*handler)(), TfrmCpCkSaoMNewSel& s, const QString& code)
    {
        box->setText(code);
        (s.*handler)();
    }
    int accounts(const QString& party)
    {
        return scalar("select count(*) from YF_Money_KC where FactoryName=:p", {{"p", party}}).toInt();
    }

    std::unique_ptr<TfrmCpCkSaoMNewSel> form;
    std::unique_ptr<TfrmCpCkSaoMNewSel> other;
};

TEST_F(DispatchStation, PickerListsLinesWithStockPerGrade)
{
    TfrmOrderSel picker;
    picker.FormShow();
    // M1-2's never-stored roll W1 does not count; a line fully dispatched would not appear.
    EXPECT_EQ(column(picker.CDS_OrderSel, "SubId"), (QStringList{"M1-1", "M1-2", "M2-1"}));
    ASSERT_TRUE(picker.CDS_OrderSel.locate({"SubId"}, {"M1-1"}));
    EXPECT_EQ(picker.CDS_OrderSel.field("OrderNoM").trimmed(), "NO-M1");
    EXPECT_EQ(picker.CDS_OrderSel.field("ZPPS").asInt(), 2);
    EXPECT_EQ(picker.CDS_OrderSel.field("ZPQty").asFloat(), 220);
    EXPECT_EQ(picker.CDS_OrderSel.field("CPPS").asInt(), 1);

    pick(*form, {"M1-1", "M1-2"});
    scan(form->BaoID, &TfrmCpCkSaoMNewSel::BaoIDKeyPress, *form, "R4");
    picker.LoadOrderLines();
    EXPECT_EQ(column(picker.CDS_OrderSel, "SubId"), (QStringList{"M1-1", "M2-1"}));
}

TEST_F(DispatchStation, EveryPathKeepsTheReceivableEqualToWhatIsDispatched)
{
    pick(*form, {"M1-1", "M1-2"});
    pick(*form, {"M2-1"});  // one customer per pick, several picks gather lines
    EXPECT_EQ(column(form->CDS_Main, "MJID"), (QStringList{"R1", "R2", "R3", "R4", "S1"}));
    EXPECT_TRUE(form->CKOrdNo->text().startsWith("CK")) << form->CKOrdNo->text().toStdString();

    scan(form->BaoID, &TfrmCpCkSaoMNewSel::BaoIDKeyPress, *form, "r1");  // scanners may send lower case
    EXPECT_EQ(column(form->CDS_MainSel, "MJID"), (QStringList{"R1"}));
    EXPECT_EQ(state("R1"), "已出库");
    EXPECT_EQ(receivable("M1", "客户C1"), "100/1");

    scan(form->bao, &TfrmCpCkSaoMNewSel::baoKeyPress, *form, "B1");  // R2 first grade, R3 not counted
    EXPECT_EQ(column(form->CDS_MainSel, "MJID"), (QStringList{"R1", "R2", "R3"}));
    EXPECT_EQ(receivable("M1", "客户C1"), "220/2");

    scan(form->THMJID, &TfrmCpCkSaoMNewSel::THMJIDKeyPress, *form, "R2");  // return
    EXPECT_EQ(state("R2"), "已入库");
    EXPECT_EQ(receivable("M1", "客户C1"), "100/1");

    tick(form->CDS_MainSel, "MJID", {"R1"});
    dialogs.answers = {ui::mrYes};
    form->Button1Click();  // cancel: nothing first-grade left, entry and its account go
    EXPECT_EQ(column(form->CDS_MainSel, "MJID"), (QStringList{"R3"}));
    EXPECT_EQ(receivable("M1", "客户C1"), "");
    EXPECT_EQ(accounts("客户C1"), 0);

    scan(form->RKOrdID, &TfrmCpCkSaoMNewSel::RKOrdIDKeyPress, *form, "SLIP1");  // R1 and R2 again
    EXPECT_EQ(receivable("M1", "客户C1"), "220/2");

    // An order without a customer name books under its order number; a second grade only
    // leaves no entry.
    scan(form->BaoID, &TfrmCpCkSaoMNewSel::BaoIDKeyPress, *form, "S1");
    EXPECT_EQ(state("S1"), "已出库");
    EXPECT_EQ(receivable("M2", "NO-M2"), "");

    // The unit "kg" in any letter case sums the gross weight.
    conn().execute("update JYOrder_Sub set OrderUnit='kg' where MainId='M1'");
    tick(form->CDS_Main, "MJID", {"R4"});
    dialogs.answers = {ui::mrYes};
    form->Button5Click();
    EXPECT_EQ(receivable("M1", "客户C1"), "64/3");  // (100 + 120 + 100) / 5
    EXPECT_EQ(violations(), QStringList());
    EXPECT_TRUE(form->CDS_Main.isEmpty());
}

TEST_F(DispatchStation, ARollDispatchedAtAnotherStationIsRefusedInsideTheTransaction)
{
    other = newStation();
    pick(*form, {"M1-1"});
    pick(*other, {"M1-1"});
    scan(form->bao, &TfrmCpCkSaoMNewSel::baoKeyPress, *form, "B1");
    ASSERT_EQ(state("R2"), "已出库");
    dialogs.clear();

    // The other station still lists R1..R3; its bale scan must not dispatch R2 a second time,
    // and its grids and the database stay as they were.
    scan(other->bao, &TfrmCpCkSaoMNewSel::baoKeyPress, *other, "B1");
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts().first().startsWith("此卷已不在库存中")) << dialogs.texts().first().toStdString();
    EXPECT_EQ(other->bao->text(), "B1");
    EXPECT_TRUE(other->CDS_MainSel.isEmpty());
    EXPECT_EQ(column(other->CDS_Main, "MJID"), (QStringList{"R1", "R2", "R3"}));
    EXPECT_EQ(scalar("select count(*) from CK_BanCP_CR where CRType='正常出库'").toInt(), 2);
    EXPECT_EQ(receivable("M1", "客户C1"), "120/1");

    // R1 is still in stock and goes from the other station.
    scan(other->BaoID, &TfrmCpCkSaoMNewSel::BaoIDKeyPress, *other, "R1");
    EXPECT_EQ(column(other->CDS_MainSel, "MJID"), (QStringList{"R1"}));
    EXPECT_EQ(receivable("M1", "客户C1"), "220/2");
    EXPECT_EQ(violations(), QStringList());
}

TEST_F(DispatchStation, EveryPickReadsTheStockOfThePickedLinesAgain)
{
    pick(*form, {"M1-2"});
    EXPECT_EQ(column(form->CDS_Main, "MJID"), QStringList{"R4"});
    tick(form->CDS_Main, "MJID", {"R4"});
    putAway({"W1"}, "SLIP4");  // put away after the pick

    const QString slip = form->CKOrdNo->text();
    form->Button3Click();  // the picker cancelled
    EXPECT_EQ(column(form->CDS_Main, "MJID"), (QStringList{"R4", "W1"}));
    EXPECT_TRUE(form->CDS_Main.locate({"MJID"}, {"R4"}));
    EXPECT_FALSE(form->CDS_Main.field("SSel").asBool());  // rebuilt: ticks cleared
    EXPECT_NE(form->CKOrdNo->text(), slip);

    scan(form->BaoID, &TfrmCpCkSaoMNewSel::BaoIDKeyPress, *form, "W1");
    roll("W2", "M1-2");
    putAway({"W2"}, "SLIP5");
    pick(*form, {"M1-1"});  // a second pick: the first line is read again too
    EXPECT_EQ(column(form->CDS_Main, "MJID"), (QStringList{"R4", "W2", "R1", "R2", "R3"}));
    EXPECT_EQ(column(form->CDS_MainSel, "MJID"), QStringList{"W1"});
    EXPECT_EQ(violations(), QStringList());
}

TEST_F(DispatchStation, ScansOutsideThePendingRowsOnlyRemind)
{
    scan(form->BaoID, &TfrmCpCkSaoMNewSel::BaoIDKeyPress, *form, "R1");
    EXPECT_EQ(dialogs.texts(), QStringList{"未选单不能扫描出库！"});
    pick(*form, {"M1-1"});
    scan(form->BaoID, &TfrmCpCkSaoMNewSel::BaoIDKeyPress, *form, "R4");  // line not picked
    EXPECT_EQ(form->Label12->text(), "提醒：此卷不包含在待出库的卷数据中！");
    scan(form->BaoID, &TfrmCpCkSaoMNewSel::BaoIDKeyPress, *form, "R1");
    scan(form->BaoID, &TfrmCpCkSaoMNewSel::BaoIDKeyPress, *form, "R1");
    EXPECT_EQ(form->Label12->text(), "提醒：此卷重复扫描！");
    EXPECT_EQ(scalar("select count(*) from CK_BanCP_CR where CRType='正常出库'").toInt(), 1);
}

}  // namespace
