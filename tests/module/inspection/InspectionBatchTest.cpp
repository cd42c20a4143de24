// Inspection batches: the order pick, new and copied rows, the save with its checks,
// returned totals and payables, the deletion, and the vat labels.
#include "module/common/GreigeReturns.h"
#include "module/inspection/U_ProductOrderAnPai.h"
#include "module/pickers/U_ZDYHelp.h"
#include "platform/devices/HostFolder.h"
#include "platform/report/PrintService.h"
#include "tests/module/inspection/InspectionFixture.h"

#include <QDir>
#include <QFile>

using namespace inspection_test;

namespace {

// SetUp gives both works issue rows of order line M1-1 and enters both in the dictionary, so a
// batch can be moved from one to the other.
const QString kWorks = QStringLiteral("绍兴华丰印染有限公司");
const QString kOther = QStringLiteral("杭州永盛染整厂");

// Each test gets its own database and a shown form. Batches live in CDS_Sub and belong to the
// current row of Order_Main, so a test picks an order and issue row first, then adds batches, then
// saves. Expected results are mostly read back from the database rather than from the form.
class InspectionBatches : public InspectionFixture {
protected:
    void SetUp() override
    {
        InspectionFixture::SetUp();
        order("M1", "NO-2401");
        order("M2", "NO-2402");
        order("M3", "AB'C-9");
        // The figures decide the later sums. LL1 is metres issued as metres, so 1000 M allows up
        // to 1050 back. LL2 is 500 Kg for 2000 m, which makes 4 m to the Kg. LL3 has LL1 as its
        // source row, which changes how its movement is written and what its fee is called.
        issueRow("LL1", "M1-1", kWorks, "M", 1000, 1000, 12);
        issueRow("LL2", "M1-1", kOther, "Kg", 500, 2000, 8);
        issueRow("LL3", "M1-1", kOther, "M", 400, 400, 4, "LL1");  // moved on from LL1
        issueRow("LL9", "M3-1", kWorks, "M", 100, 100, 2);
        conn().execute("insert into Contract_Cloth_LL (LLID, DHID, OrdSubId, FirstNo, FirstName, TPUnit, TPQty, TPMQty,"
                       " JXJGFlag) values ('LL4', 'DH-LL4', 'M2-1', :w, :w, 'M', 10, 10, 0)",
                       {{"w", kWorks}});  // no movement behind it
        // Numbers the dictionary entries F1 and F2; the tests find them by ZDYName, so the numbers
        // just have to differ.
        int n = 0;
        for (const QString& f : {kWorks, kOther})
            conn().execute("insert into KH_Zdy (ZDYNo, ZDYName, Type) values (:no, :n, 'Factory')",
                           {{"no", QStringLiteral("F%1").arg(++n)}, {"n", f}});
        // The devices module keeps a host folder of its own, apart from the one the base fixture
        // sets for the ui module. Both point at the same temporary directory.
        devices::setHostFolder(host.path());
        form = new TfrmProductOrderAnPai;
        form->FormShow();
    }
    void TearDown() override
    {
        // The form goes first, while the data link it was created under still exists; the base
        // TearDown deletes that link.
        delete form;
        devices::setHostFolder({});
        InspectionFixture::TearDown();
    }
    // Searches by order number and makes one issue row current, which also brings up that row's
    // batches. The search has to come first because locate looks only among the rows it listed. A
    // failed assertion here leaves the helper, not the calling test.
    void pick(const QString& orderNo, const QString& llid = "LL1")
    {
        form->OrderNoM->setText(orderNo);
        form->OrderNoMKeyPress();
        ASSERT_TRUE(form->Order_Main.locate({"LLID"}, {llid}));
    }
    // A new batch row with its quantities (the first row takes the issue row's defaults).
    void addBatch(double pieces, double qty, const QString& unit = {}, const QString& vat = "G-1")
    {
        form->TBAddClick();
        db::DataSet& b = form->CDS_Sub;
        b.edit();
        b.field("AOrdQty2").setValue(pieces);
        b.field("AOrdQty1").setValue(qty);
        b.field("AOrddefstr1").setValue(vat);
        b.field("GangNo").setValue("RC-" + vat);
        b.field("AOrddefstr3").setValue("M");
        // Without a unit argument the row keeps what TBAddClick put there, for instance M on a
        // first row under LL1.
        if (!unit.isEmpty())
            b.field("AOrddefstr2").setValue(unit);
        b.post();
    }
    // The row is a zero-based position in CDS_Sub and stays current afterwards, so a following
    // click acts on it. A default QVariant writes null. The change is posted to the data set but
    // reaches the database only with a save.
    void set(int row, const char* field, const QVariant& v)
    {
        form->CDS_Sub.moveTo(row);
        form->CDS_Sub.edit();
        form->CDS_Sub.field(QString::fromLatin1(field)).setValue(v);
        form->CDS_Sub.post();
    }
    bool save()
    {
        // Clearing first keeps the success message of an earlier save from counting for this one.
        // After a refusal the texts remain, so the caller can look for the reason.
        dialogs.clear();
        form->TBSaveClick();
        return dialogs.saw("保存成功!");
    }
    // The returned pieces, quantity in the issue's unit and metres of an issue row, in that order.
    // They come from the table, so they show what was committed and not what the form displays.
    std::array<double, 3> totals(const QString& llid)
    {
        const db::RowSet rs =
            conn().select("select HCPS, HCQty, HCMQty from Contract_Cloth_LL where LLID=:id", {{"id", llid}});
        return {rs.toFloat(0, 0), rs.toFloat(0, 1), rs.toFloat(0, 2)};
    }
    int count(const QString& sql, const db::Params& p = {}) { return scalar(sql, p).toInt(); }
    // The flag is expected to be 1 while the line has a saved batch and 0 once the last one is
    // deleted. A null reads as 0 as well.
    int lineFlag() { return scalar("select SOrdFlag20 from JYOrder_Sub where SubId='M1-1'").toInt(); }

    TfrmProductOrderAnPai* form = nullptr;
};

TEST_F(InspectionBatches, OrderSearchAndIssueRows)
{
    // Two characters are too few to open the list. From three on, the text is matched anywhere in
    // the number, as B'C finding AB'C-9 shows; that search also proves that a quote in the text
    // does not break the query.
    form->OrderNoM->setText("NO");
    EXPECT_FALSE(form->cxGrid4->isVisibleTo(form));
    form->OrderNoM->setText("NO-");
    EXPECT_EQ(column(form->CDS_OrderNo, "OrderNo"), (QStringList{"NO-2401", "NO-2402"}));
    form->OrderNoM->setText("B'C");
    EXPECT_EQ(column(form->CDS_OrderNo, "OrderNo"), QStringList{"AB'C-9"});
    // Both NO-24 orders match, so the cursor is put on the first one before the double click takes
    // the current row, NO-2401.
    form->OrderNoM->setText("O-24");
    form->CDS_OrderNo.first();
    form->Tv4DblClick();
    // Rows that greige was issued or moved on for; the last one moved on from LL1.
    EXPECT_EQ(column(form->Order_Main, "LLID"), (QStringList{"LL1", "LL2", "LL3"}));
    EXPECT_EQ(column(form->Order_Main, "FirstName"), (QStringList{kWorks, kOther, kOther}));

    // LL1 drops out through its flag. LL2 stays listed although its own movement is deleted; the
    // movements of LL1 and LL3 on the same order line are still there.
    conn().execute("update Contract_Cloth_LL set JXJGFlag=1 where LLID='LL1'");
    conn().execute("delete from Contract_Cloth_LLMx where MXId='MX-LL2'");
    form->TBRafreshClick();
    EXPECT_EQ(column(form->Order_Main, "LLID"), (QStringList{"LL2", "LL3"}));

    // An order whose issue row has no movement lists nothing.
    form->OrderNoM->setText("NO-2402");
    form->OrderNoMKeyPress();
    EXPECT_EQ(form->Order_Main.recordCount(), 0);
    // With no issue row to belong to, adding a batch does nothing.
    form->TBAddClick();
    EXPECT_EQ(form->CDS_Sub.recordCount(), 0);
}

TEST_F(InspectionBatches, QuantityFootersAddOnlyRowsOfOneUnit)
{
    // An empty text means the footer shows no total. Comparing with that leaves the number format
    // out of the test.
    const auto footer = [](ui::GridTableView* v, const char* field) {
        return v->footerText(v->columnByField(QString::fromLatin1(field)));
    };
    pick("NO-2401");
    ASSERT_EQ(form->Order_Main.recordCount(), 3);
    EXPECT_EQ(footer(form->Tv1, "TPQty"), "");  // 1400 M and 500 Kg make no total
    EXPECT_NE(footer(form->Tv1, "TPPS"), "");
    // The first batch takes M from the issue row and the second is given Kg, so 300 and 50 must
    // not be added. Once the second is changed to M the total appears.
    addBatch(10, 300);
    addBatch(5, 50, "Kg");
    ASSERT_EQ(form->CDS_Sub.recordCount(), 2);
    EXPECT_EQ(footer(form->TV2, "AOrdQty1"), "");
    set(1, "AOrddefstr2", "M");
    EXPECT_NE(footer(form->TV2, "AOrdQty1"), "");
}

TEST_F(InspectionBatches, NewAndCopiedRows)
{
    // The greige supplier is found through a chain: DHID of the issue row leads to
    // Contract_Cloth_DH, its MainId to Contract_Main, and the name there ends up in AOrddefstr6 of
    // the new batch.
    conn().execute("insert into Contract_Cloth_DH (DHId, MainId) values ('DH-LL1', 'PM1')");
    conn().execute("insert into Contract_Main (MainId, FactoryNoName) values ('PM1', '吴江坯布厂')");
    pick("NO-2401");
    // The date picker supplies the return date of a new row, so a date other than today shows
    // where the value came from.
    form->DateTimePicker1->setDate(QDate(2026, 3, 4));
    form->TBAddClick();
    db::DataSet& b = form->CDS_Sub;
    EXPECT_EQ(b.field("AOrddefstr4").trimmed(), kWorks);
    EXPECT_EQ(b.field("AOrddefstr2").trimmed(), "M");
    EXPECT_EQ(b.field("AOrddefstr3").trimmed(), "M");
    EXPECT_EQ(b.field("AOrddefstr6").trimmed(), "吴江坯布厂");
    EXPECT_EQ(b.field("ADefDate1").asDateTime().date(), QDate(2026, 3, 4));
    set(0, "AOrdQty1", 300);
    set(0, "AOrddefstr1", "G-1");
    form->TBAddClick();
    ASSERT_EQ(b.recordCount(), 2);
    // The copied row is the last one. It keeps the works but starts without quantity and vat,
    // which differ from batch to batch and must be entered again.
    b.last();
    EXPECT_TRUE(b.field("AOrdQty1").isNull());
    EXPECT_TRUE(b.field("AOrddefstr1").isNull());
    EXPECT_EQ(b.field("AOrddefstr4").trimmed(), kWorks);
    // The copy can take another works of its order line before it is saved.
    dialogs.onModal = [](ui::Form& f) {
        // The script plays the user while the picker is open: it moves to the wanted works and
        // triggers the button that accepts it. If the modal form is of another class, the
        // assertion ends the script.
        auto* picker = dynamic_cast<TfrmZDYHelp*>(&f);
        ASSERT_NE(picker, nullptr);
        ASSERT_TRUE(picker->ClientDataSet1.locate({"ZDYName"}, {kOther}));
        picker->ToolButton1->trigger();
    };
    form->FactoryButtonClick();
    // The message would mean that the chosen works has no issue row for this order line. LL2 and
    // LL3 provide one for kOther.
    EXPECT_FALSE(dialogs.saw("此染厂没有相对应的数据!"));
    EXPECT_EQ(b.field("AOrddefstr4").trimmed(), kOther);
}

TEST_F(InspectionBatches, SaveWritesTotalsFlagAndPayablesAndASecondSaveReplaces)
{
    pick("NO-2401");
    addBatch(5, 400);
    addBatch(4, 350, {}, "G-2");
    ASSERT_TRUE(save()) << dialogs.texts().join("|").toStdString();
    const QStringList keys = column(form->CDS_Sub, "APId");
    ASSERT_EQ(keys.size(), 2);
    EXPECT_FALSE(keys[0].isEmpty());
    // 5 + 4 pieces and 400 + 350 metres. Quantity and metres agree because LL1 is issued in
    // metres.
    EXPECT_EQ(totals("LL1"), (std::array<double, 3>{9, 750, 750}));
    EXPECT_EQ(lineFlag(), 1);
    // There is one fee entry per batch but a single balance row per works, however many fees it
    // has.
    EXPECT_EQ(count("select count(*) from YF_Money_CR where YFID like 'RJ%' and FactoryName=:w and YFName='染费'",
                    {{"w", kWorks}}),
              2);
    EXPECT_EQ(count("select count(*) from YF_Money_KC where FactoryName=:w", {{"w", kWorks}}), 1);
    EXPECT_EQ(scalar("select Filler from JYOrder_Sub_AnPai where APId=:k", {{"k", keys[0]}}).toString(), kMe);
    // The form's own issue row must show the new total too, without a refresh by the user.
    EXPECT_DOUBLE_EQ(form->Order_Main.field("HCQty").asFloat(), 750);

    // The entry names who made it; a later save by someone else names the editor.
    const QString entryOf = "select Filler, Editer, EditTime, ComTaiTou, BZType from YF_Money_CR where YFTypeId=:k";
    db::RowSet entry = conn().select(entryOf, {{"k", keys[0]}});
    EXPECT_EQ(entry.text(0, 0), kMe);
    // A new entry has no editor. Null and blank both count as none here, while the edit time must
    // be null.
    EXPECT_TRUE(entry.isNull(0, 1) || entry.text(0, 1).isEmpty());
    EXPECT_TRUE(entry.isNull(0, 2));
    EXPECT_EQ(entry.text(0, 3), "欧柏林");
    EXPECT_EQ(entry.text(0, 4), "人民币");

    // The accounts give the fee a price; a new save keeps it and follows the quantity.
    conn().execute("update YF_Money_CR set Price=0.9 where YFTypeId=:k", {{"k", keys[0]}});
    set(0, "AOrdQty1", 420);
    set(1, "AOrdQty2", 3);
    // DName is the global that holds the signed-in user, so changing it lets the second save come
    // from somebody else. It is put back right after the checks that need it.
    DName = QStringLiteral("王磊");
    ASSERT_TRUE(save());
    entry = conn().select(entryOf, {{"k", keys[0]}});
    EXPECT_EQ(entry.text(0, 0), kMe);
    EXPECT_EQ(entry.text(0, 1), "王磊");
    EXPECT_FALSE(entry.isNull(0, 2));
    DName = kMe;
    // The totals are worked out anew and not added to the old ones: 5 + 3 pieces and 420 + 350
    // metres. The batch, fee and balance rows are likewise still 2, 2 and 1.
    EXPECT_EQ(totals("LL1"), (std::array<double, 3>{8, 770, 770}));
    EXPECT_EQ(count("select count(*) from JYOrder_Sub_AnPai where LLID='LL1'"), 2);
    EXPECT_EQ(count("select count(*) from YF_Money_CR where YFID like 'RJ%'"), 2);
    EXPECT_EQ(count("select count(*) from YF_Money_KC where FactoryName=:w", {{"w", kWorks}}), 1);
    EXPECT_DOUBLE_EQ(scalar("select Money from YF_Money_CR where YFTypeId=:k", {{"k", keys[0]}}).toDouble(), 378);
    EXPECT_DOUBLE_EQ(scalar("select KCMoney from YF_Money_KC where FactoryName=:w", {{"w", kWorks}}).toDouble(), 378);
    EXPECT_EQ(scalar("select Editer from JYOrder_Sub_AnPai where APId=:k", {{"k", keys[0]}}).toString(), "王磊");
}

// One valid batch is spoiled in one field at a time, so a refusal can only come from that field.
// The old value goes back before the next case.
TEST_F(InspectionBatches, ChecksRefuseBeforeAnythingIsWritten)
{
    struct Case {
        const char* field;
        QVariant value;
        const char* message;
    };
    // Null, empty and blank text all count as missing. The last case is just over the limit: LL1
    // issued 1000 M, and 5 % more is 1050.
    const Case cases[] = {
        {"ADefDate1", QVariant(), "回仓时间不能为空!"},     {"AOrddefstr4", "  ", "染厂不能为空!"},
        {"AOrddefstr2", QVariant(), "数量单位不能为空!"},   {"AOrddefstr3", "", "检验长度单位不能为空!"},
        {"AOrdQty2", QVariant(), "匹数量不能为空!"},        {"AOrdQty1", QVariant(), "数量不能为空!"},
        {"AOrddefstr1", QVariant(), "本厂缸号不能为空!"},   {"AOrdQty1", 1050.01, "回仓数量不能大于投坯的数量的5%!"},
    };
    pick("NO-2401");
    addBatch(5, 400);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // The value to restore is read from the current row, so the cursor must be on row 0, the
        // same row that set changes.
        form->CDS_Sub.first();
        const QVariant before = form->CDS_Sub.field(QString::fromLatin1(c.field)).value();
        set(0, c.field, c.value);
        EXPECT_FALSE(save());
        EXPECT_TRUE(dialogs.saw(QString::fromUtf8(c.message))) << dialogs.texts().join("|").toStdString();
        set(0, c.field, before);
    }
    EXPECT_EQ(count("select count(*) from JYOrder_Sub_AnPai"), 0);
    set(0, "AOrdQty1", 1050);  // exactly 5 % over passes
    EXPECT_TRUE(save());
}

// LL2 is issued in Kg and is not held to the 5 % limit: 900 Kg alone is well over 525, yet the
// save must pass.
TEST_F(InspectionBatches, OtherUnitsHaveNoLimitAndConvertThroughTheIssuedProportion)
{
    pick("NO-2401", "LL2");  // 500 Kg issued as 2000 m
    addBatch(3, 800, "M");
    addBatch(2, 900, "Kg", "G-2");
    ASSERT_TRUE(save()) << dialogs.texts().join("|").toStdString();
    const QStringList keys = column(form->CDS_Sub, "APId");
    // HCYZQty holds the batch in the issue's unit and HCMQty holds it in metres. At 4 m to the Kg,
    // 800 M become 200 Kg and 900 Kg become 3600 m.
    EXPECT_DOUBLE_EQ(scalar("select HCYZQty from JYOrder_Sub_AnPai where APId=:k", {{"k", keys[0]}}).toDouble(), 200);
    EXPECT_DOUBLE_EQ(scalar("select HCMQty from JYOrder_Sub_AnPai where APId=:k", {{"k", keys[1]}}).toDouble(), 3600);
    // 3 + 2 pieces, 200 + 900 Kg and 800 + 3600 m: each batch is converted before it is added.
    EXPECT_EQ(totals("LL2"), (std::array<double, 3>{5, 1100, 4400}));
    // The payable is in the issue's unit: its quantity too, not the batch's metres labelled Kg.
    for (const auto& [key, qty] : {std::pair{keys[0], 200.0}, std::pair{keys[1], 900.0}}) {
        const db::RowSet fee = conn().select("select Qty, QtyUnit from YF_Money_CR where YFTypeId=:k", {{"k", key}});
        ASSERT_EQ(fee.rowCount(), 1);
        EXPECT_DOUBLE_EQ(fee.toFloat(0, 0), qty);
        EXPECT_EQ(fee.text(0, 1), "Kg");
    }
    // A unit that does not convert keeps its own quantity under its own name.
    addBatch(1, 50, "Y", "G-3");
    ASSERT_TRUE(save()) << dialogs.texts().join("|").toStdString();
    const db::RowSet yards = conn().select("select Qty, QtyUnit from YF_Money_CR where YFTypeId=:k",
                                           {{"k", column(form->CDS_Sub, "APId").value(2)}});
    ASSERT_EQ(yards.rowCount(), 1);
    EXPECT_DOUBLE_EQ(yards.toFloat(0, 0), 50);
    EXPECT_EQ(yards.text(0, 1), "Y");
}

// The refused coefficient sits in the last of three rows, so the batches before it are good ones
// and must still leave nothing behind.
TEST_F(InspectionBatches, CoefficientAboveTenRollsBackTheWholeSave)
{
    pick("NO-2401");
    addBatch(1, 100);
    addBatch(1, 100, {}, "G-2");
    addBatch(1, 100, {}, "G-3");
    set(0, "ZSXS", 10);
    set(2, "ZSXS", 10.5);
    EXPECT_FALSE(save());
    EXPECT_TRUE(dialogs.saw("换算系数不能大于10！"));
    EXPECT_EQ(count("select count(*) from JYOrder_Sub_AnPai"), 0);
    EXPECT_EQ(count("select count(*) from YF_Money_CR"), 0);
    // The rows in the grid must lose their keys along with the database rows, so that they still
    // count as new at the next save.
    EXPECT_EQ(column(form->CDS_Sub, "APId"), (QStringList{"", "", ""}));  // no key survives
    set(2, "ZSXS", 10);
    EXPECT_TRUE(save());
    // Rows 0 and 2 were set to 10, which is the highest value allowed; row 1 was left alone and is
    // not counted.
    EXPECT_EQ(count("select count(*) from JYOrder_Sub_AnPai where ZSXS=10"), 2);
}

// AOrdFlag1 marks a batch as repair, which costs nothing. The fee follows the flag at each save:
// none at first, then created, then removed again. The balance row of the works exists even
// without a fee.
TEST_F(InspectionBatches, RepairAndProcessingFees)
{
    pick("NO-2401");
    addBatch(1, 100);
    set(0, "AOrdFlag1", 1);
    ASSERT_TRUE(save());
    EXPECT_EQ(count("select count(*) from YF_Money_CR"), 0);
    EXPECT_EQ(count("select count(*) from YF_Money_KC where FactoryName=:w", {{"w", kWorks}}), 1);
    set(0, "AOrdFlag1", 0);
    ASSERT_TRUE(save());
    EXPECT_EQ(count("select count(*) from YF_Money_CR"), 1);
    set(0, "AOrdFlag1", 1);  // marked as repair later: its fee goes
    ASSERT_TRUE(save());
    EXPECT_EQ(count("select count(*) from YF_Money_CR"), 0);

    // LL3 was moved on from another issue row, so its batch is charged as processing and not as
    // dyeing. Nothing is unsaved at this point, so changing the row asks no question.
    ASSERT_TRUE(form->Order_Main.locate({"LLID"}, {"LL3"}));
    addBatch(2, 200);
    ASSERT_TRUE(save());
    EXPECT_EQ(scalar("select YFName from YF_Money_CR where FactoryName=:w", {{"w", kOther}}).toString(), "加工费");
    EXPECT_EQ(scalar("select BZType from YF_Money_CR where FactoryName=:w", {{"w", kOther}}).toString(), "人民币");
}

TEST_F(InspectionBatches, DeletionReversesTotalsPayableAndFlag)
{
    pick("NO-2401");
    addBatch(5, 400);
    addBatch(4, 350, {}, "G-2");
    ASSERT_TRUE(save());
    const QStringList keys = column(form->CDS_Sub, "APId");
    // A roll that refers to the batch by its APId blocks the deletion. This is checked before the
    // user is asked, so the confirmation must not appear.
    roll("R1", "M1-1", keys[0]);

    form->CDS_Sub.first();
    dialogs.clear();
    form->TBDelClick();
    EXPECT_TRUE(dialogs.saw("已产生检验数据不能删除!"));
    EXPECT_FALSE(dialogs.saw("确定要删除数据吗？"));
    conn().execute("delete from WFB_MJJY");

    dialogs.clear();
    // Answering no leaves both batches stored.
    dialogs.answers = {ui::mrNo};
    form->TBDelClick();
    EXPECT_EQ(count("select count(*) from JYOrder_Sub_AnPai"), 2);

    dialogs.answers = {ui::mrYes};
    form->TBDelClick();
    // The deleted batch takes its share with it: 9 - 5 pieces and 750 - 400 metres. The flag of
    // the order line stays at 1 because the second batch remains.
    EXPECT_EQ(totals("LL1"), (std::array<double, 3>{4, 350, 350}));
    EXPECT_EQ(count("select count(*) from YF_Money_CR where YFTypeId=:k", {{"k", keys[0]}}), 0);
    EXPECT_EQ(lineFlag(), 1);

    // An unsaved row goes without a question.
    form->TBAddClick();
    dialogs.clear();
    form->CDS_Sub.last();
    form->TBDelClick();
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(form->CDS_Sub.recordCount(), 1);

    dialogs.answers = {ui::mrYes};
    form->CDS_Sub.first();
    form->TBDelClick();
    EXPECT_EQ(totals("LL1"), (std::array<double, 3>{0, 0, 0}));
    EXPECT_EQ(count("select count(*) from YF_Money_CR"), 0);
    EXPECT_EQ(lineFlag(), 0);
}

// The movement MXO has an empty HJGType, so its 200 m and 2 pieces count as returned on LL1
// themselves. The 400 m that went on to LL3 are marked as processed after their return and do not
// count again.
TEST_F(InspectionBatches, OutsideProcessingAndBatchesOnOneIssueRowKeepBothShares)
{
    // 200 m of LL1 went on to an outside processor without coming back first.
    conn().execute("insert into Contract_Cloth_LLMx (MXId, DHId, TPUnit, TPQty, TPPS, TPMQty, HJGType) values"
                   " ('MXO', 'LL1', 'M', 200, 2, 200, '')");
    RecomputeGreigeReturns(conn(), "LL1");
    pick("NO-2401");
    addBatch(5, 400);
    ASSERT_TRUE(save());
    // 2 + 5 pieces and 200 + 400 metres. Saving the batch must add the outside share and not
    // overwrite it; with the batch cut to 300 the sum is 500.
    EXPECT_EQ(totals("LL1"), (std::array<double, 3>{7, 600, 600}));
    set(0, "AOrdQty1", 300);
    ASSERT_TRUE(save());
    EXPECT_EQ(totals("LL1"), (std::array<double, 3>{7, 500, 500}));
    // The outside processing writes next and keeps the batch's share.
    conn().execute("update Contract_Cloth_LLMx set TPQty=100, TPMQty=100, TPPS=1 where MXId='MXO'");
    RecomputeGreigeReturns(conn(), "LL1");
    // Now the outside share shrinks to 1 piece and 100 m, while the batch still gives 5 and 300.
    EXPECT_EQ(totals("LL1"), (std::array<double, 3>{6, 400, 400}));
}

// Moving to another issue row would replace the batches on screen, so the form asks first. After a
// no it returns to LL1 with the unsaved batch intact; after a yes it shows LL2, which has none.
TEST_F(InspectionBatches, UnsavedEditsAreKeptUnlessGivenUp)
{
    pick("NO-2401");
    addBatch(5, 400);
    dialogs.answers = {ui::mrNo};
    form->Order_Main.locate({"LLID"}, {"LL2"});
    EXPECT_TRUE(dialogs.saw("回仓信息已修改未保存，确定要放弃吗？"));
    EXPECT_EQ(form->Order_Main.field("LLID").trimmed(), "LL1");
    EXPECT_EQ(form->CDS_Sub.recordCount(), 1);
    dialogs.answers = {ui::mrYes};
    form->Order_Main.locate({"LLID"}, {"LL2"});
    EXPECT_EQ(form->Order_Main.field("LLID").trimmed(), "LL2");
    EXPECT_EQ(form->CDS_Sub.recordCount(), 0);
}

TEST_F(InspectionBatches, VatLabels)
{
    // The label template and the barcode library are placed in the host folder under the names
    // used there, so the labels are printed from the real template.
    ASSERT_TRUE(QDir(host.path()).mkpath("Report"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(INSTALLED_REPORT_DIR "/缸标签.rmf"), host.filePath("Report/缸标签.rmf")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QR_LIBRARY_FILE), host.filePath("MakeQRBarcode.so")));
    // The recorder collects jobs instead of printing them. It is declared before the object that
    // installs it and so is destroyed after it, which means the installed service never outlives
    // its target.
    report::RecordingPrintService printer;
    report::ScopedPrintService usePrinter{printer};
    pick("NO-2401");
    addBatch(5, 400);
    addBatch(4, 350, {}, "G-2");
    auto print = [&] {
        dialogs.clear();
        form->TBPrintClick();
    };
    // The refusals come in a fixed order: no row ticked, then no label chosen, then unsaved
    // batches. Each step below removes one cause and meets the next.
    print();
    EXPECT_TRUE(dialogs.saw("未选择要打印的数据!"));
    form->TBSelAllClick();
    print();
    EXPECT_TRUE(dialogs.saw("选择要打印的缸标签！"));  // the list is empty
    conn().execute("insert into KH_Zdy (ZDYNo, ZDYName, Type) values ('GB1', '缸标签', 'LBGANGFLAG')");
    // The label list is read from the dictionary entries of type LBGANGFLAG. The form is already
    // open, so the list has to be filled again to include the new entry.
    form->FillVatLabelTemplates();
    print();
    EXPECT_TRUE(dialogs.saw("数据未保存不能打印!"));
    EXPECT_TRUE(printer.jobs.isEmpty());
    ASSERT_TRUE(save());
    form->TBSelAllClick();
    print();
    // One job for each ticked batch.
    ASSERT_EQ(printer.jobs.size(), 2);
    EXPECT_FALSE(printer.jobs[0].direct);
    form->CDS_Sub.first();
    // With the ticks cleared and only the second row ticked again, one more job joins the two.
    // Ticking changes a field of the row but does not count as unsaved data.
    form->TBSelNoneClick();
    set(1, "SSel", true);
    print();
    EXPECT_EQ(printer.jobs.size(), 3);
}

}  // namespace
