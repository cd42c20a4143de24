// Roll editing: load, corrections carried into the stock rows, defects, refusals checked
// inside the transaction, and the void.
#include "module/inspection/U_MJEdit.h"
#include "tests/module/inspection/InspectionFixture.h"

#include <QAbstractButton>
#include <QButtonGroup>

using namespace inspection_test;

namespace {

// Two rolls of one order line: R1 with 100 and the fixture's default grade, R2 with 90 and a grade
// of its own. The form is built after these rows exist and deleted before the base fixture is torn
// down.
class RollEdit : public InspectionFixture {
protected:
    void SetUp() override
    {
        InspectionFixture::SetUp();
        order("M1", "NO-2401");
        roll("R1", "M1-1", "AP1", 100);
        roll("R2", "M1-1", "AP1", 90, QStringLiteral("多拼"));
        form = new TfrmMJEdit;
    }
    void TearDown() override
    {
        delete form;
        InspectionFixture::TearDown();
    }
    // Calls the key handler directly, as if the barcode had been entered. The current roll's id is
    // the proof of success, because the barcode box itself is emptied by a load.
    void load(const QString& id)
    {
        form->MJID->setText(id);
        form->MJIDKeyPress();
        ASSERT_EQ(form->CurrentMJID(), id);
    }
    // Earlier messages are dropped first, so a later saw() can only be answered by this save.
    void save()
    {
        dialogs.clear();
        form->TBSaveClick();
    }
    // The new row is filled in the form's data set only. Nothing reaches WFB_MJJY_CD until save()
    // is called, and the tests of refused saves rely on that.
    void addDefect(const QString& name, const QVariant& points)
    {
        form->ToolButton1Click();
        form->Order_MJ.last();
        form->Order_MJ.edit();
        form->Order_MJ.field("CDName").setValue(name);
        form->Order_MJ.field("KouFenQty").setValue(points);
        form->Order_MJ.post();
    }
    // Posts both positions on the current defect row, then reports the end column as edited, which
    // is what makes the form check them and work out the quantity.
    void setPositions(const QString& beg, const QString& end)
    {
        form->Order_MJ.edit();
        form->Order_MJ.field("CDBeg").setValue(beg);
        form->Order_MJ.field("CDEnd").setValue(end);
        form->Order_MJ.post();
        form->PositionEdited(form->Tv1->columnByField("CDEnd"));
    }
    // A column name cannot be a bound parameter, so it is put into the statement as text; only the
    // roll id is bound.
    QVariant rollValue(const char* col, const QString& id = "R1")
    {
        return scalar(QStringLiteral("select %1 from WFB_MJJY where MJID=:id").arg(QLatin1String(col)), {{"id", id}});
    }

    TfrmMJEdit* form = nullptr;
};

TEST_F(RollEdit, LoadsTheRollAndRefusesAnUnknownBarcode)
{
    load("R2");
    EXPECT_EQ(form->MJLen->text(), "90");
    EXPECT_EQ(form->Grade(), "多拼");
    EXPECT_EQ(form->M->text(), "M");
    EXPECT_TRUE(form->MJID->text().isEmpty());
    EXPECT_EQ(form->LoadedMJID->text(), "R2");

    form->MJID->setText("NOPE");
    form->MJIDKeyPress();
    EXPECT_TRUE(dialogs.saw("条码错误!"));
    // A failed load also lets go of R2, loaded before. Otherwise the save below would write to a
    // roll the operator no longer means.
    EXPECT_TRUE(form->CurrentMJID().isEmpty());
    dialogs.clear();
    form->TBSaveClick();  // nothing loaded: nothing happens
    EXPECT_TRUE(dialogs.shown.empty());
}

// The grade is not touched between load and save, so this fails if loading or saving replaces a
// grade it does not expect with another one.
TEST_F(RollEdit, UnchangedThirdGradeRollKeepsItsGradeInRollAndStock)
{
    putAway("R2");
    load("R2");
    save();
    EXPECT_TRUE(dialogs.saw("保存成功!"));
    EXPECT_EQ(rollValue("MJType", "R2").toString(), "多拼");
    EXPECT_EQ(scalar("select CPType from CK_BanCP_CR where MJID='R2'").toString(), "多拼");
}

TEST_F(RollEdit, CorrectionReachesTheStockRowsOfARollInStock)
{
    putAway("R1");
    load("R1");
    form->MJLen->setText("104.5");
    form->MJMaoZ->setText("21");
    form->MJStr4->setText("G-9");
    // The unit starts as M, and the double click switches it to Y.
    form->MUnitDblClick();
    EXPECT_EQ(form->M->text(), "Y");
    form->SetGrade("次品");
    save();
    ASSERT_TRUE(dialogs.saw("保存成功!"));
    EXPECT_DOUBLE_EQ(rollValue("MJLen").toDouble(), 104.5);
    EXPECT_EQ(rollValue("MJTypeOther").toString(), "Y");
    EXPECT_EQ(rollValue("MJStr4").toString(), "G-9");
    // One save has to reach three tables: the roll, its stock balance (KCQty) and its movement row
    // (Qty, KGQty). A length of 104.5 must read the same in all of them.
    EXPECT_DOUBLE_EQ(scalar("select KCQty from CK_BanCP_KC where MJID='R1'").toDouble(), 104.5);
    EXPECT_EQ(scalar("select KCQtyUnit from CK_BanCP_KC where MJID='R1'").toString(), "Y");
    EXPECT_DOUBLE_EQ(scalar("select Qty from CK_BanCP_CR where MJID='R1'").toDouble(), 104.5);
    EXPECT_DOUBLE_EQ(scalar("select KGQty from CK_BanCP_CR where MJID='R1'").toDouble(), 21);
    EXPECT_EQ(scalar("select CPType from CK_BanCP_CR where MJID='R1'").toString(), "次品");
    // The ledger's own check finds any disagreement between balance and movements that the single
    // values above would not show.
    FinishedStockLedger l(conn(), kMe);
    EXPECT_TRUE(l.violations().isEmpty()) << l.violations().join("\n").toStdString();
}

TEST_F(RollEdit, DispatchedRollKeepsItsQuantitiesButTakesOtherCorrections)
{
    putAway("R1", true);
    load("R1");
    form->MJLen->setText("120");
    save();
    EXPECT_TRUE(dialogs.saw("布匹已出库，不能修改长度、重量、单位和等级!"));
    EXPECT_DOUBLE_EQ(rollValue("MJLen").toDouble(), 100);
    EXPECT_DOUBLE_EQ(scalar("select Qty from CK_BanCP_CR where MJID='R1' and CRFlag='出库'").toDouble(), 100);
    EXPECT_EQ(form->MJLen->text(), "120");  // the operator's text stays

    // Putting the length back to the stored 100 leaves the gram weight as the only change. The
    // save then passes, so the refusal depends on changed quantities and not on the dispatch
    // alone.
    form->MJLen->setText("100");
    form->MJSJKZ->setText("125");
    save();
    EXPECT_TRUE(dialogs.saw("保存成功!"));
    EXPECT_DOUBLE_EQ(rollValue("MJSJKZ").toDouble(), 125);
}

TEST_F(RollEdit, DefectPositionsGiveTheQuantity)
{
    load("R1");
    addDefect("破洞", 2);
    setPositions("10", "12.5");
    // 12.5 - 10 = 2.5.
    EXPECT_DOUBLE_EQ(form->Order_MJ.field("CDQty").asFloat(), 2.5);
    dialogs.clear();
    setPositions("12", "10");
    EXPECT_TRUE(dialogs.saw("终止位置小于起始位置!"));
    // The refused pair 12 to 10 leaves the earlier quantity standing instead of storing -2.
    EXPECT_DOUBLE_EQ(form->Order_MJ.field("CDQty").asFloat(), 2.5);
    dialogs.clear();
    setPositions("1x", "10");
    EXPECT_TRUE(dialogs.saw("非法数字!"));
}

TEST_F(RollEdit, DefectsAreSavedUnderNewKeysAndTheWidthCheckCostsNothing)
{
    load("R1");
    addDefect("破洞", 3);
    addDefect("测幅宽", 4);
    save();
    ASSERT_TRUE(dialogs.saw("保存成功!"));
    const QStringList keys = column(form->Order_MJ, "MCID");
    // The keys are drawn during the save and written back into the rows on screen, which is how
    // the next save knows them as existing rows.
    ASSERT_EQ(keys.size(), 2);
    EXPECT_TRUE(keys[0].startsWith("MC"));
    EXPECT_EQ(scalar("select KouFenQty from WFB_MJJY_CD where CDName='破洞'").toDouble(), 3);
    // The width check was entered with 4 points but is stored with 0, while the ordinary defect
    // keeps its 3.
    EXPECT_EQ(scalar("select KouFenQty from WFB_MJJY_CD where CDName='测幅宽'").toDouble(), 0);

    // A second save edits the same rows.
    save();
    EXPECT_EQ(scalar("select count(*) from WFB_MJJY_CD where MJID='R1'").toInt(), 2);

    // Deleting a saved defect asks, then removes it at once.
    dialogs.answers = {ui::mrYes};
    form->Order_MJ.first();
    form->ToolButton2Click();
    EXPECT_TRUE(dialogs.saw("确定要删除数据吗？"));
    // No save follows the deletion, so the row has to be gone from the database already.
    EXPECT_EQ(scalar("select count(*) from WFB_MJJY_CD where MJID='R1'").toInt(), 1);
    EXPECT_EQ(form->Order_MJ.recordCount(), 1);
}

TEST_F(RollEdit, RefusedSavesWriteNothingAndKeepTheScreen)
{
    struct Case {
        const char* field;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"MJMaoZ", "x", "重量非法数字!"},     {"MJLen", "1.2.3", "长度非法数字!"}, {"MJSJKZ", "abc", "克重非法数字!"},
        {"MJQty2", "-", "赠送数量非法数字!"}, {"MJQty4", "n", "净重非法数字!"},    {"MJFK", "宽", "幅宽非法数字!"},
        {"MJXH", "3a", "卷号非法数字!"},
    };
    load("R1");
    addDefect("破洞", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // The boxes are found by object name, so renaming one in the form breaks its case here.
        auto* edit = form->findChild<ui::Edit*>(QLatin1String(c.field));
        ASSERT_NE(edit, nullptr);
        const QString before = edit->text();
        edit->setText(QString::fromUtf8(c.text));
        save();
        EXPECT_TRUE(dialogs.saw(QString::fromUtf8(c.message)));
        EXPECT_EQ(edit->text(), QString::fromUtf8(c.text));
        // Restoring the good text keeps each case to one bad box; otherwise the first bad box
        // would answer for the later ones.
        edit->setText(before);
    }
    // The defect added before the loop was pending during all seven refusals, so a count of 0
    // shows that none of them wrote part of the save.
    EXPECT_EQ(scalar("select count(*) from WFB_MJJY_CD").toInt(), 0);

    // Voided at another station after loading: refused, no defect left behind.
    conn().execute("delete from WFB_MJJY where MJID='R1'");
    save();
    EXPECT_TRUE(dialogs.saw("布匹已作废或已删除，不能保存!"));
    EXPECT_EQ(scalar("select count(*) from WFB_MJJY_CD").toInt(), 0);
}

TEST_F(RollEdit, FailedSaveRollsBackAndForgetsTheKeysItDrew)
{
    load("R1");
    addDefect("破洞", 1);
    // The stock rows cannot be written: the save fails after it drew the defect's key.
    conn().execute("alter table CK_BanCP_KC rename to KC_Away");
    save();
    EXPECT_TRUE(dialogs.saw("保存失败！"));
    EXPECT_EQ(scalar("select count(*) from WFB_MJJY_CD").toInt(), 0);
    // The key must be blank again after the rollback. If it stayed, the next save would take the
    // defect for a stored row and update nothing.
    EXPECT_EQ(column(form->Order_MJ, "MCID"), QStringList{""});
    conn().execute("alter table KC_Away rename to CK_BanCP_KC");
    save();
    EXPECT_TRUE(dialogs.saw("保存成功!"));
    EXPECT_EQ(scalar("select count(*) from WFB_MJJY_CD where MJID='R1'").toInt(), 1);
}

TEST_F(RollEdit, VoidIsRefusedWhileTheRollHasMovementsOrABale)
{
    // The second argument also dispatches the roll, so it has both an incoming and an outgoing
    // movement.
    const int crId = putAway("R1", true);
    (void)crId;
    load("R1");
    form->TBZFClick();
    EXPECT_TRUE(dialogs.saw("已产生入库数据不能删除!"));
    EXPECT_EQ(scalar("select count(*) from WFB_MJJY where MJID='R1'").toInt(), 1);

    // Undo the dispatch and the put-away: the movement rows go and the roll can be voided.
    {
        // The dispatch is undone before the put-away it draws on. A failed step leaves the block
        // before the commit.
        db::Transaction tx(conn());
        FinishedStockLedger l(conn(), kMe);
        const QString cc = scalar("select BCID from CK_BanCP_CR where MJID='R1' and CRFlag='出库'").toString();
        const QString jr = scalar("select BCID from CK_BanCP_CR where MJID='R1' and CRFlag='入库'").toString();
        ASSERT_EQ(l.undoDispatch(cc), FinishedStockLedger::Outcome::Done);
        ASSERT_EQ(l.cancelPutAway(jr), FinishedStockLedger::Outcome::Done);
        tx.commit();
    }
    // Gives the void a defect to remove together with its roll.
    defect("MC1", "R1", "破洞", 1);
    dialogs.clear();
    dialogs.answers = {ui::mrYes};
    form->TBZFClick();
    EXPECT_TRUE(dialogs.saw("确定要作废数据吗？作废后数据不能恢复。"));
    EXPECT_EQ(scalar("select count(*) from WFB_MJJY where MJID='R1'").toInt(), 0);
    EXPECT_EQ(scalar("select count(*) from WFB_MJJY_CD where MJID='R1'").toInt(), 0);
    EXPECT_TRUE(form->CurrentMJID().isEmpty());

    conn().execute("update WFB_MJJY set BaoID='BI1' where MJID='R2'");
    load("R2");
    dialogs.clear();
    // No answer is queued: a packed roll is expected to be refused.
    form->TBZFClick();
    EXPECT_TRUE(dialogs.saw("布匹已打包，不能作废!"));
    EXPECT_EQ(scalar("select count(*) from WFB_MJJY where MJID='R2'").toInt(), 1);
}

}  // namespace
