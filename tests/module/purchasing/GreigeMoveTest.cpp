/*
 * Takes greige through arrival, issue and outside processing on the real screens, then reads the
 * tables to see what each confirm or delete left behind. SetUp builds a chain of 1000 arrived and
 * 800 issued and keeps the key of the issue row in source. A test opens the third screen on that
 * row through moves(), fills rows with addMove, confirms, and judges the outcome by the last
 * dialog and by the ledger, fee and account rows. The weighed variant reuses the same chain with
 * another purchase unit and runs on each database.
 */
#include "module/common/U_Fun.h"
#include "module/orders/U_ProductOrderListSel.h"
#include "module/purchasing/U_ClothContractListDH.h"
#include "module/purchasing/U_ClothContractListLL.h"
#include "module/purchasing/U_ClothContractListWJG.h"
#include "tests/module/purchasing/MovementFixture.h"

namespace {

// Greige arrived (bought in metres, or by weight), issued to an order line in metres, then
// moved on to outside processors.
class GreigeMoves : public MovementFixture {
protected:
    // Backend and purchase unit are parameters so that the weighed fixture can reuse the whole
    // chain; the default is SQLite and metres.
    explicit GreigeMoves(testing_support::Backend backend = testing_support::Backend::SQLite, const char* bought = "M")
        : MovementFixture(backend), bought_(QString::fromLatin1(bought))
    {
    }

    void SetUp() override
    {
        MovementFixture::SetUp();
        // A skip in the base SetUp returns only from that function, so this one has to leave by
        // itself before it touches the screens.
        if (IsSkipped())
            return;
        // Must be set before the issue screen adds a row, because the order line picker is
        // answered here. All lines are ticked, and the order has just one.
        dialogs.onModal = [](ui::Form& form) {
            if (auto* picker = dynamic_cast<TfrmProductOrderListSel*>(&form)) {
                SetAllSelected(picker->Order_Main, true);
                picker->setModalResult(ui::mrOk);
            }
        };
        // 150 cm wide at 200 g per square metre: 1.5 x 200 = 300 g for each metre.
        purchaseLine("PS1", bought_, 150, 200, 5);  // 0.3 kg a metre
        order("JM1", "D-100", {"OS1"});
        auto& dh = open<TfrmClothContractListDH>();
        dh.ToolButton2Click();
        setRow(dh, 0, {{"ComeDate", day(0)}, {"RKPlace", "华丰染厂"}, {"MxQty", 1000}, {"Qty1", 20}});
        dh.ConfirmClick();
        auto& ll = open<TfrmClothContractListLL>();
        ll.ToolButton2Click();
        // The unit is set explicitly so that the issue counts in metres even when the greige was
        // bought by weight. 800 M then weigh 240 kg, well within the 1000 that arrived.
        setRow(ll, 0, {{"TPPS", 16}, {"TPQty", 800}, {"Qty2", 780}, {"TPUnit", "M"}, {"TPDate", day(0)}});
        ll.ConfirmClick();
        // Needs no condition, because the issue is the only ledger row at this point.
        source = text("select LLID from Contract_Cloth_LL");
        ASSERT_EQ(dialogs.last().text, "操作成功！");
    }
    TfrmClothContractListWJG& moves()
    {
        auto& f = open<TfrmClothContractListWJG>();
        // EXPECT rather than ASSERT, since ASSERT can only be used in functions that return void.
        EXPECT_TRUE(focus(f, source));
        return f;
    }
    // Fills the last row, where the add button puts the new one, and leaves confirming to the
    // caller, so several moves can be confirmed together.
    static void addMove(TfrmClothContractListWJG& f, const QString& processor, double qty, double pieces,
                        const QString& type = {}, const QString& unit = "M")
    {
        f.ToolButton2Click();
        setRow(f, f.MoveRows.recordCount() - 1,
               {{"ToName", processor}, {"ToNo", processor}, {"TPQty", qty}, {"Qty2", qty}, {"TPPS", pieces},
                {"JGPrice", 2}, {"HJGType", type}, {"TPUnit", unit}});
    }
    double sourceValue(const char* column)
    {
        // A column name cannot be bound as a parameter, so it goes into the text; the key is
        // bound.
        return number(QStringLiteral("select %1 from Contract_Cloth_LL where LLID=:l").arg(column), {{"l", source}});
    }

    QString source;

private:
    QString bought_;
};

TEST_F(GreigeMoves, ArrivalIssueMoveAndBackAgain)
{
    auto& f = moves();
    EXPECT_EQ(f.Source("OrderNo"), "D-100");
    EXPECT_EQ(f.Source("FirstName"), "华丰染厂");
    EXPECT_EQ(f.Source("KCPS"), "16");
    f.ToolButton2Click();
    EXPECT_EQ(rowText(f, 0, "ToName"), "乙后整理厂") << "the order's finishing works";
    EXPECT_EQ(rowText(f, 0, "TPUnit"), "M");
    // Drops the row that was added just to look at its defaults, so the three moves below are rows
    // 0 to 2.
    f.MoveRows.emptyDataSet();
    // Together 300 + 200 + 300 = 800, exactly the quantity issued, with 12 of the 16 pieces.
    addMove(f, "甲整理厂", 300, 5);
    addMove(f, "甲整理厂", 200, 3);
    addMove(f, "乙整理厂", 300, 4);
    f.ConfirmClick();
    ASSERT_EQ(dialogs.last().text, "操作成功！");

    const db::RowSet targets = conn().select("select FirstName, FirstNo, TPQty, TPPS, LLIdx, DHID, OrdSubId, LLID"
                                             " from Contract_Cloth_LL where DHIDHelp=:l order by TPQty desc",
                                             {{"l", source}});
    // Three moves but two processors: the first two merge into one target of 500 with 8 pieces,
    // which the descending order puts first.
    ASSERT_EQ(targets.rowCount(), 2);
    EXPECT_EQ(targets.text(0, 1), "甲整理厂");
    EXPECT_EQ(targets.toFloat(0, 2), 500);
    EXPECT_EQ(targets.toFloat(0, 3), 8);
    EXPECT_EQ(targets.toInt(0, 4), 2);
    EXPECT_EQ(targets.toFloat(1, 2), 300);
    EXPECT_TRUE(targets.text(0, 7).startsWith("HL"));
    EXPECT_EQ(sourceValue("JXJGFlag"), 1);
    EXPECT_EQ(sourceValue("HCQty"), 800);
    EXPECT_EQ(sourceValue("HCPS"), 12);
    EXPECT_NEAR(sourceValue("HCMQty"), 800, 1e-9);
    // One dyeing fee per move, to the dye house the greige came from.
    EXPECT_EQ(count("select count(*) from YF_Money_CR where YFName='染费' and FactoryName='华丰染厂'"), 3);
    // 800 M at a price of 2.
    EXPECT_NEAR(number("select KCMoney from YF_Money_KC where FactoryName='华丰染厂'"), 1600, 1e-9);
    EXPECT_EQ(text("select MainId from YF_Money_CR where YFName='染费'"), "JM1");

    // The targets are ledger rows of their own in the list.
    f.TBRafreshClick();
    // The issue row and its two targets.
    EXPECT_EQ(f.Order_Main.recordCount(), 3);

    // A move processed after returning to store posts no fee and books no return.
    ASSERT_TRUE(focus(f, source));
    ASSERT_EQ(f.MoveRows.recordCount(), 3);
    // Row 1 is the move of 200, so the returns drop from 800 to 600 while two fees remain.
    setRow(f, 1, {{"HJGType", "回仓后加工"}});
    f.ConfirmClick();
    EXPECT_EQ(count("select count(*) from YF_Money_CR where YFName='染费'"), 2);
    EXPECT_EQ(sourceValue("HCQty"), 600);

    // Deleting a move: its target follows, and goes with its last move.
    f.MoveRows.moveTo(2);
    f.ToolButton3Click();
    EXPECT_EQ(count("select count(*) from Contract_Cloth_LL where DHIDHelp=:l", {{"l", source}}), 1);
    EXPECT_EQ(sourceValue("HCQty"), 300);
    EXPECT_NEAR(number("select KCMoney from YF_Money_KC where FactoryName='华丰染厂'"), 600, 1e-9);
    // Deletes from the front, because the rows behind move up.
    while (f.MoveRows.recordCount() > 0) {
        f.MoveRows.moveTo(0);
        f.ToolButton3Click();
    }
    EXPECT_EQ(count("select count(*) from Contract_Cloth_LL where DHIDHelp=:l", {{"l", source}}), 0);
    EXPECT_EQ(sourceValue("JXJGFlag"), 0);
    EXPECT_EQ(text("select ToName from Contract_Cloth_LL where LLID=:l", {{"l", source}}), "");
    EXPECT_EQ(sourceValue("HCQty"), 0);
    EXPECT_EQ(count("select count(*) from YF_Money_CR where YFName='染费'"), 0);
    EXPECT_EQ(number("select KCMoney from YF_Money_KC where FactoryName='华丰染厂'"), 0);

    // Back through the issue and the arrival: nothing they made is left.
    auto& ll = *static_cast<TfrmClothContractListLL*>(screens[1].get());
    // The screens are kept in the order SetUp opened them, arrival first and issue second, and the
    // casts rely on it.
    ll.MoveRows.moveTo(0);
    ll.ToolButton3Click();
    EXPECT_EQ(count("select count(*) from Contract_Cloth_LL"), 0);
    EXPECT_EQ(number("select TPQtyHZ from Contract_Cloth_DH"), 0);
    auto& dh = *static_cast<TfrmClothContractListDH*>(screens[0].get());
    dh.MoveRows.moveTo(0);
    dh.ToolButton3Click();
    EXPECT_EQ(count("select count(*) from Contract_Cloth_DH"), 0);
    EXPECT_EQ(count("select count(*) from YF_Money_CR"), 0);
    // A sum over no rows is null, so isnull makes the check hold whether the account row stays at
    // zero or is gone.
    EXPECT_EQ(number("select isnull(sum(KCMoney),0) from YF_Money_KC"), 0);
}

TEST_F(GreigeMoves, MovesAreRefusedWhereTheyWouldBreakTheChain)
{
    auto& f = moves();
    // 900 exceeds the 800 issued while 5 pieces fit within 16, so the quantity alone is the reason
    // for the refusal.
    addMove(f, "甲整理厂", 900, 5);
    f.ConfirmClick();
    EXPECT_EQ(dialogs.last().text, "外加工数量不能大于领料数量！");
    EXPECT_EQ(count("select count(*) from Contract_Cloth_LLMx where DHId=:l", {{"l", source}}), 0);
    EXPECT_EQ(count("select count(*) from YF_Money_CR where YFName='染费'"), 0);
    // The refused row stays on screen without a key, which lets the following cases correct it and
    // confirm it again.
    EXPECT_EQ(rowText(f, 0, "MXId"), "");

    // 400 would fit, so only the unit is at issue. WeighedGreigeMoves gets the same unit through,
    // with greige bought in Kg.
    setRow(f, 0, {{"TPQty", 400}, {"TPUnit", "Kg"}});
    f.ConfirmClick();
    EXPECT_EQ(dialogs.last().text, "染色数量单位为M,后加工数量单位不能为Kg！");

    // Two orders with the number: no fee can be posted.
    conn().execute("insert into JYOrder_Main (MainId, OrderNo) values ('JM2', 'D-100')");
    setRow(f, 0, {{"TPUnit", "M"}});
    // Cleared so that the two messages read below are known to come from this confirm.
    dialogs.clear();
    f.ConfirmClick();
    ASSERT_GE(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[dialogs.shown.size() - 2].text, "订单录入重复!");
    EXPECT_EQ(dialogs.last().text, "更新染费失败!");
    // The issue row alone: the failed fee left no target behind.
    EXPECT_EQ(count("select count(*) from Contract_Cloth_LL"), 1);

    conn().execute("delete from JYOrder_Main where MainId='JM2'");
    f.ConfirmClick();
    ASSERT_EQ(dialogs.last().text, "操作成功！");
    // Sets returned pieces on the target directly, standing in for goods that came back; the move
    // that feeds it may then no longer be deleted.
    conn().execute("update Contract_Cloth_LL set HCPS=3 where DHIDHelp=:l", {{"l", source}});
    f.ToolButton3Click();
    EXPECT_EQ(dialogs.last().text, "已有回仓数据!");
    EXPECT_EQ(count("select count(*) from Contract_Cloth_LLMx where DHId=:l", {{"l", source}}), 1);
}

// Greige bought by weight, issued in metres and moved on by weight, on both databases:
// each figure is booked in its own unit.
class WeighedGreigeMoves : public GreigeMoves, public ::testing::WithParamInterface<testing_support::Backend> {
protected:
    // GetParam is static in GoogleTest, so it may be called here although the parameter interface
    // is constructed after GreigeMoves.
    WeighedGreigeMoves() : GreigeMoves(GetParam(), "Kg") {}
};

TEST_P(WeighedGreigeMoves, DyeingFeeAndReturnsOfAMoveByWeightFromARowInMetres)
{
    ASSERT_EQ(text("select TPUnit from Contract_Cloth_LL where LLID=:l", {{"l", source}}), "M");
    auto& f = moves();
    addMove(f, "甲整理厂", 150, 3, {}, "Kg");
    f.ConfirmClick();
    ASSERT_EQ(dialogs.last().text, "操作成功！");

    const db::RowSet fee = conn().select("select Qty, QtyUnit, PS, Money from YF_Money_CR where YFName='染费'");
    ASSERT_EQ(fee.rowCount(), 1);
    // The fee keeps the unit of the move: 150 Kg at a price of 2 make 300.
    EXPECT_DOUBLE_EQ(fee.toFloat(0, 0), 150);
    EXPECT_EQ(fee.text(0, 1).trimmed(), "Kg");
    EXPECT_DOUBLE_EQ(fee.toFloat(0, 2), 3);
    EXPECT_DOUBLE_EQ(fee.toFloat(0, 3), 300);
    // The source counts in metres: 150 kg are 500 m of it.
    const db::RowSet back =
        conn().select("select TPUnit, HCQty, HCMQty, HCPS from Contract_Cloth_LL where LLID=:l", {{"l", source}});
    EXPECT_EQ(back.text(0, 0).trimmed(), "M");
    // 150 / 0.3 = 500; compared with a tolerance because the figure comes from a conversion.
    EXPECT_NEAR(back.toFloat(0, 1), 500, 1e-6);
    EXPECT_NEAR(back.toFloat(0, 2), 500, 1e-6);
    EXPECT_DOUBLE_EQ(back.toFloat(0, 3), 3);
}

INSTANTIATE_TEST_SUITE_P(Drivers, WeighedGreigeMoves, testing_support::allBackends(), testing_support::backendName);

}  // namespace
