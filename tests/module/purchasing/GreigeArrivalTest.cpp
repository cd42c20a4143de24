/*
 * Registers greige arrivals through the arrival screen and checks what a confirm, a refusal or a
 * delete leaves in the database. Tests seed purchase lines, open the screen, append rows to its
 * grid and confirm; the results are then read back with plain SQL. One confirm touches the arrival
 * rows, the stock record per purchase line and dye house, and the payables with the supplier's
 * account, so the tests look at these together. Issued quantities, where a test needs them, are
 * written straight into the tables, without the issue screen.
 */
#include "module/purchasing/U_ClothContractListDH.h"
#include "tests/module/purchasing/MovementFixture.h"

namespace {

class GreigeArrivals : public MovementFixture {
protected:
    TfrmClothContractListDH& screen()
    {
        auto& f = open<TfrmClothContractListDH>();
        return f;
    }
    // The button appends an empty row, which is therefore the last one when the cells are filled.
    // The row exists in the grid only until ConfirmClick; leaving out the pieces gives a null
    // cell, not a zero.
    static void addArrival(TfrmClothContractListDH& f, const QString& place, const QVariant& qty,
                           const QVariant& pieces = QVariant(), const QVariant& date = day(0))
    {
        f.ToolButton2Click();
        setRow(f, f.MoveRows.recordCount() - 1,
               {{"ComeDate", date}, {"RKPlace", place}, {"RKPLCode", place}, {"MxQty", qty}, {"Qty1", pieces}});
    }
    // An issue row of the stock record, as the issue screen leaves it.
    void issue(const QString& dhId, const QString& subId, double qty, double pieces)
    {
        // All three quantities receive the same value, which holds because the row is in metres.
        // The key is derived from the record's, so a record can take one such row; a second call
        // would repeat the key.
        conn().execute("insert into Contract_Cloth_LLMx (MXId, DHId, SubId, OrdSubId, TPUnit, TPQty, TPPS, TPYZQty,"
                       " TPMQty) values ('MXI' || :d, :d, :s, 'OS1', 'M', :q, :p, :q, :q)",
                       {{"d", dhId}, {"s", subId}, {"q", qty}, {"p", pieces}});
        // Sets the record's issued totals instead of adding to them, in step with the single issue
        // row above.
        conn().execute("update Contract_Cloth_DH set TPQtyHZ=:q, TPPSHZ=:p where DHId=:d",
                       {{"d", dhId}, {"q", qty}, {"p", pieces}});
    }
    // Gives an empty string when the line has no record at that dye house, which the delete test
    // relies on.
    QString recordOf(const QString& subId, const QString& place)
    {
        return text("select DHId from Contract_Cloth_DH where SubId=:s and FirstName=:p", {{"s", subId}, {"p", place}});
    }
};

TEST_F(GreigeArrivals, ArrivalsMakeOneRecordPerDyeHouseAndOnePayableEach)
{
    // The last three numbers are the width in cm, the weight in g/㎡ and the price. One metre thus
    // weighs 1.5 × 0.2 = 0.3 Kg.
    purchaseLine("PS1", "Kg", 150, 200, 20);
    auto& f = screen();
    ASSERT_EQ(f.Order_Main.recordCount(), 1);
    ASSERT_EQ(f.SourceKey(), "PS1");
    addArrival(f, "华丰染厂", 300, 10);
    addArrival(f, "华丰染厂", 150, QVariant());
    addArrival(f, "永盛染厂", 60, 2);
    f.ConfirmClick();
    ASSERT_EQ(dialogs.last().text, "操作成功！");
    EXPECT_FALSE(f.HasUnconfirmedRows());

    // Kg at 150 cm and 200 g/㎡: 300 Kg are 1000 M.
    EXPECT_NEAR(number("select MxMQty from Contract_Sub_Mx where MxId=:x", {{"x", rowText(f, 0, "MxId")}}), 1000, 1e-9);
    EXPECT_EQ(number("select Qty1 from Contract_Sub_Mx where MxId=:x", {{"x", rowText(f, 1, "MxId")}}), 0);
    const db::RowSet dh = conn().select("select FirstNo, FirstName, DHQty, DHMQty, DHPS, DHUnit, PBMF, MainId"
                                        " from Contract_Cloth_DH where SubId='PS1' order by FirstName");
    // Three arrivals at two dye houses make two records. The first in name order sums 300 + 150 =
    // 450 Kg, or 450 / 0.3 = 1500 M.
    ASSERT_EQ(dh.rowCount(), 2);
    EXPECT_EQ(dh.text(0, 0), dh.text(0, 1));
    EXPECT_EQ(dh.toFloat(0, 2), 450);
    EXPECT_NEAR(dh.toFloat(0, 3), 1500, 1e-9);
    // The arrival without pieces adds nothing, so the sum stays at the 10 of the other one.
    EXPECT_EQ(dh.toFloat(0, 4), 10);
    EXPECT_EQ(dh.text(0, 5), "Kg");
    EXPECT_EQ(dh.toFloat(0, 6), 150);
    EXPECT_EQ(dh.text(0, 7), "PMPS1");
    EXPECT_EQ(dh.toFloat(1, 2), 60);

    // One payable per arrival with the line's supplier and price; the account is their sum.
    const db::RowSet pf = conn().select("select YFTypeId, Qty, Money, FactoryName, YFName from YF_Money_CR order by YFTypeId");
    ASSERT_EQ(pf.rowCount(), 3);
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(pf.text(r, 3), "甲织造厂");
        EXPECT_EQ(pf.text(r, 4), "坯布费用");
        // Each entry is compared with its own quantity, so the order in which the entries come
        // back does not matter: 300 Kg at 20 must give 6000, 150 Kg 3000 and 60 Kg 1200.
        EXPECT_NEAR(pf.toFloat(r, 2), pf.toFloat(r, 1) * 20, 1e-9);
    }
    EXPECT_NEAR(number("select KCMoney from YF_Money_KC where FactoryName='甲织造厂'"), 510 * 20, 1e-9);

    // Re-confirming edits the same rows and entries: nothing doubles.
    setRow(f, 0, {{"MxQty", 200}});
    // The 200 replaces the earlier 300: the dye house falls to 200 + 150 = 350, and the account to
    // (350 + 60) × 20 = 8200. Posting the difference twice or adding a new entry would show in
    // either figure.
    f.ConfirmClick();
    EXPECT_EQ(count("select count(*) from Contract_Sub_Mx"), 3);
    EXPECT_EQ(count("select count(*) from YF_Money_CR"), 3);
    EXPECT_EQ(number("select DHQty from Contract_Cloth_DH where FirstName='华丰染厂'"), 350);
    EXPECT_NEAR(number("select KCMoney from YF_Money_KC where FactoryName='甲织造厂'"), 410 * 20, 1e-9);
}

// A line in Kg without a width has no factor to metres, whereas a line in M needs neither width
// nor weight because its quantity already is the length.
TEST_F(GreigeArrivals, MetresFollowTheQuantityAndAreNeverStale)
{
    purchaseLine("PS1", "Kg", 0, 200);
    purchaseLine("PS2", "M", 0, 0);
    auto& f = screen();
    ASSERT_TRUE(focus(f, "PS1"));
    addArrival(f, "华丰染厂", 300);
    f.ConfirmClick();
    // Tests for null on purpose: a stored 0 would claim a known length of nothing. The record's
    // total over such rows is 0 all the same.
    EXPECT_TRUE(conn().select("select MxMQty from Contract_Sub_Mx").isNull(0, 0));
    EXPECT_EQ(number("select DHMQty from Contract_Cloth_DH"), 0);
    ASSERT_TRUE(focus(f, "PS2"));
    addArrival(f, "华丰染厂", 80);
    f.ConfirmClick();
    EXPECT_EQ(number("select MxMQty from Contract_Sub_Mx where SubId='PS2'"), 80);
}

TEST_F(GreigeArrivals, RequiredCellsStopTheConfirmBeforeAnythingIsWritten)
{
    purchaseLine("PS1");
    auto& f = screen();
    const struct {
        const char* field;
        const char* message;
    } cases[] = {
        {"ComeDate", "到货日期不能为空！"},
        {"RKPlace", "存放地点不能为空！"},
        {"MxQty", "到货数量不能为空！"},
    };
    for (const auto& c : cases) {
        addArrival(f, "华丰染厂", 100);
        // The row is complete except for this one cell, so the message can only stem from it.
        setRow(f, 0, {{c.field, QVariant()}});
        f.ConfirmClick();
        EXPECT_EQ(dialogs.last().text, c.message);
        EXPECT_EQ(count("select count(*) from Contract_Sub_Mx"), 0);
        // Without this the next case would blank a cell in the old row, still at index 0, and meet
        // the previous message again.
        f.MoveRows.emptyDataSet();
    }
}

// The record holds 500 in 10 pieces, of which 400 in 8 pieces are issued. Those are the floors for
// every later change.
TEST_F(GreigeArrivals, IssuedGreigeKeepsItsDyeHouseAndItsQuantity)
{
    purchaseLine("PS1");
    auto& f = screen();
    addArrival(f, "华丰染厂", 500, 10);
    f.ConfirmClick();
    const QString dhId = recordOf("PS1", "华丰染厂");
    issue(dhId, "PS1", 400, 8);

    struct Case {
        QString place;
        QVariant qty, pieces;
        QString message;
    };
    // One rule is broken at a time: another dye house, 399 against 400 issued, and 7 pieces
    // against 8 while the quantity stays sufficient.
    const Case cases[] = {
        {"永盛染厂", 500, 10, "产生的领料数据将找不到对应的染厂，不能保存!"},
        {"华丰染厂", 399, 10, "到货数量不能少于已投坯数量，不能保存!"},
        {"华丰染厂", 500, 7, "到货数量不能少于已投坯数量，不能保存!"},
    };
    for (const Case& c : cases) {
        // Sets all three cells each time, since the refused values of the previous case are still
        // in the grid.
        setRow(f, 0, {{"RKPlace", c.place}, {"MxQty", c.qty}, {"Qty1", c.pieces}});
        // A new row in the same confirm draws a key that must not survive the rollback.
        addArrival(f, "三号染厂", 1);
        f.ConfirmClick();
        EXPECT_EQ(dialogs.last().text, c.message);
        EXPECT_EQ(rowText(f, 1, "MxId"), "") << "a key drawn in a rolled-back confirm stays out of the grid";
        EXPECT_EQ(count("select count(*) from Contract_Sub_Mx"), 1);
        EXPECT_EQ(text("select RKPlace from Contract_Sub_Mx"), "华丰染厂");
        EXPECT_EQ(number("select DHQty from Contract_Cloth_DH where DHId=:d", {{"d", dhId}}), 500);
        EXPECT_EQ(count("select count(*) from YF_Money_CR"), 1);
        // Removing the extra row makes the next case's new row land at index 1 again.
        f.MoveRows.moveTo(1);
        f.ToolButton3Click();  // the unconfirmed row goes without touching the database
        EXPECT_EQ(f.MoveRows.recordCount(), 1);
    }

    // The delete of the only arrival would orphan the issue rows.
    dialogs.clear();
    f.MoveRows.moveTo(0);
    f.ToolButton3Click();
    EXPECT_EQ(dialogs.last().text, "已产生投坯，不能删除!");
    EXPECT_EQ(f.MoveRows.recordCount(), 1);
    EXPECT_EQ(count("select count(*) from Contract_Sub_Mx"), 1);

    // With a second delivery there, deleting the first would leave too little.
    setRow(f, 0, {{"RKPlace", "华丰染厂"}, {"MxQty", 500}, {"Qty1", 10}});
    addArrival(f, "华丰染厂", 100, 2);
    f.ConfirmClick();
    ASSERT_EQ(dialogs.last().text, "操作成功！");
    f.MoveRows.moveTo(0);
    f.ToolButton3Click();
    // 600 delivered less 500 leaves 100, below the 400 issued. The first refusal was about
    // removing the last arrival, this one about the remainder, hence another message.
    EXPECT_EQ(dialogs.last().text, "到货数量将少于已投坯数量，不能删除!");
    EXPECT_EQ(count("select count(*) from Contract_Sub_Mx"), 2);
}

TEST_F(GreigeArrivals, DeleteReversesEverythingTheArrivalPosted)
{
    purchaseLine("PS1");
    auto& f = screen();
    addArrival(f, "华丰染厂", 300, 3);
    addArrival(f, "永盛染厂", 200, 2);
    f.ConfirmClick();
    ASSERT_EQ(count("select count(*) from Contract_Cloth_DH"), 2);

    // The scripted No serves the first question only; the second delete further down goes through.
    dialogs.answers = {ui::mrNo};
    f.MoveRows.moveTo(1);
    f.ToolButton3Click();
    EXPECT_EQ(dialogs.last().text, "确定要删除数据吗？");
    EXPECT_EQ(f.MoveRows.recordCount(), 2);

    f.MoveRows.moveTo(1);
    f.ToolButton3Click();
    EXPECT_EQ(f.MoveRows.recordCount(), 1);
    EXPECT_EQ(count("select count(*) from Contract_Cloth_DH"), 1);
    EXPECT_EQ(recordOf("PS1", "永盛染厂"), "");
    EXPECT_EQ(count("select count(*) from YF_Money_CR"), 1);
    // The 200 of the deleted arrival is gone from the account; the remaining 300 at the default
    // price of 5 make 1500.
    EXPECT_EQ(number("select KCMoney from YF_Money_KC"), 1500);
}

TEST_F(GreigeArrivals, UnconfirmedRowsAreKeptUnlessTheOperatorDropsThem)
{
    purchaseLine("PS1");
    purchaseLine("PS2");
    auto& f = screen();
    ASSERT_TRUE(focus(f, "PS1"));
    addArrival(f, "华丰染厂", 300);
    ASSERT_TRUE(f.HasUnconfirmedRows());

    // No: the rows stay with their line and the list goes back to it.
    dialogs.answers = {ui::mrNo};
    // A true result does not mean the list stayed on PS2: after the No it stands on PS1 again.
    ASSERT_TRUE(focus(f, "PS2"));
    EXPECT_EQ(dialogs.last().text, kMoveAskDrop);
    EXPECT_EQ(f.SourceKey(), "PS1");
    EXPECT_EQ(f.Order_Main.field("SubId").trimmed(), "PS1");
    EXPECT_EQ(f.MoveRows.recordCount(), 1);

    // A refresh asks too; No keeps everything.
    dialogs.answers = {ui::mrNo};
    f.TBRafreshClick();
    EXPECT_EQ(f.MoveRows.recordCount(), 1);

    // Yes drops them and shows the other line's rows.
    dialogs.answers = {ui::mrYes};
    ASSERT_TRUE(focus(f, "PS2"));
    EXPECT_EQ(f.SourceKey(), "PS2");
    EXPECT_EQ(f.MoveRows.recordCount(), 0);
    EXPECT_FALSE(f.HasUnconfirmedRows());
}

TEST_F(GreigeArrivals, ListByRegistrationDateAndSearchByContractNumber)
{
    purchaseLine("PS1", "M", 150, 200, 5, "甲织造厂", "D-100");
    purchaseLine("PS2", "M", 150, 200, 5, "甲织造厂", "M%77");
    // Twenty days back puts this contract outside the list's default dates, so only the first line
    // shows on opening. The header key is the line key with 'PM' in front.
    conn().execute("update Contract_Main set FillTime=:d where MainId='PMPS2'", {{"d", day(-20)}});
    auto& f = screen();
    EXPECT_EQ(f.Order_Main.recordCount(), 1);
    auto* search = f.filterEdit("ConNoM");
    ASSERT_NE(search, nullptr);
    search->setText("M%7");  // three bytes: too short
    f.SearchKeyPress();
    search->setText("M%77");
    f.SearchKeyPress();
    // The four-byte number finds PS2 despite its old date, so the search is not held to the date
    // range of the list.
    ASSERT_EQ(f.Order_Main.recordCount(), 1);
    EXPECT_EQ(f.SourceKey(), "PS2");
}

}  // namespace
