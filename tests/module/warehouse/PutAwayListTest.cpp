/*
 * Drives the put-away list form against the fixture's database and compares its grid, dialogs and
 * print jobs with what was stored. Four rolls are put away before a test starts; the test then
 * adjusts rows, opens the form and calls its handlers directly in place of clicks. Changes made
 * before the form loads show up in its grid, while those made afterwards check that an action
 * looks at the database again. Answers to questions are queued in the dialogs object before the
 * handler runs, and the texts shown are read from it afterwards.
 */
#include "WarehouseFixture.h"

#include "module/common/U_Fun.h"
#include "module/warehouse/U_CKProductBCPInList.h"

#include <memory>

namespace {

using namespace warehouse_test;

// R1 and R2 share bale B1 on slip 9S1, R3 is loose on the same slip but booked by another
// operator, and R4 belongs to order M2 on slip 9S2. The expected lists below rest on this spread,
// so changing one roll here changes several of them.
class PutAwayList : public WarehouseFixture {
protected:
    void SetUp() override
    {
        WarehouseFixture::SetUp();
        order("M1", "C1");
        order("M2", "C1");
        conn().execute("insert into JYOrderCon_Main (MainId, ConNo, KHConNo) values ('K1', 'HT-M1', 'PO-77')");
        conn().execute("insert into JYOrder_Sub_AnPai (APID, SubId) values ('AP1', 'M1-1')");
        roll("R1", "M1-1", "正品", "B1");
        roll("R2", "M1-1", "次品", "B1");
        roll("R3", "M1-1");
        roll("R4", "M2-1");
        putAway({"R1", "R2"});
        putAway({"R3"}, "9S1", "别人");
        putAway({"R4"}, "9S2");
        // A real NULL, not an empty string, so the unpacked filter has to cope with both kinds of
        // missing bale number.
        conn().execute("update CK_BanCP_CR set BaoNo=null where MJID='R3'");
    }
    void TearDown() override
    {
        // The form goes first, so it never outlives what the base class set up for it.
        form.reset();
        WarehouseFixture::TearDown();
    }

    void fillTime(const QString& id, const QDateTime& at)
    {
        conn().execute("update CK_BanCP_CR set FillTime=:t where MJID=:id", {{"t", db::toDbDateTime(at)}, {"id", id}});
    }
    // Opened and loaded with "刷新", as the operator does.
    TfrmCKProductBCPInList& open(const QString& rights2 = {})
    {
        openList(form, rights2).TBRafreshClick();
        return *form;
    }
    // Sorted, so the expected lists do not depend on the order in which the form's query returns
    // rows.
    QStringList listed() { return sortedColumn(form->CDS_Main, "MJID"); }

    std::unique_ptr<TfrmCKProductBCPInList> form;
};

TEST_F(PutAwayList, EmptyUntilRefreshedAndTheEndMinuteIsNotListed)
{
    const QDate today = QDate::currentDate();
    // R1 lies inside the last minute of the day and R2 one second before it, which pins the edge
    // of the default range from both sides.
    fillTime("R1", QDateTime(today, QTime(23, 59, 30)));
    fillTime("R2", QDateTime(today, QTime(23, 58, 59)));
    auto& f = openList(form, {});
    EXPECT_EQ(f.CDS_Main.recordCount(), 0);
    f.TBRafreshClick();
    EXPECT_EQ(listed(), (QStringList{"R2", "R3", "R4"}));  // 23:59 ends the range
    // Midnight of the next day is the smallest end that takes in 23:59:30, so R1 appears.
    f.EndDate->setDate(today.addDays(1));
    f.endTime->setTime(QTime(0, 0));
    f.TBRafreshClick();
    EXPECT_EQ(listed(), (QStringList{"R1", "R2", "R3", "R4"}));
}

TEST_F(PutAwayList, ListsTheDayAndSearchesOrders)
{
    const QDate today = QDate::currentDate();
    fillTime("R1", QDateTime(today, QTime(23, 58, 30)));
    // Three days back puts R4 outside the default range of today, so a later hit on it can only
    // come from a search that ignores the dates.
    fillTime("R4", QDateTime(today.addDays(-3), QTime(10, 0)));
    auto& f = open();
    EXPECT_EQ(listed(), (QStringList{"R1", "R2", "R3"}));
    ASSERT_TRUE(f.CDS_Main.locate({"MJID"}, {"R1"}));
    EXPECT_EQ(f.CDS_Main.field("OrderNo").asString(), "NO-M1");
    EXPECT_EQ(f.CDS_Main.field("KHConNo").asString(), "PO-77");
    EXPECT_EQ(f.CDS_Main.field("AOrdDefStr1").asString(), "G-OWN");
    EXPECT_EQ(f.CDS_Main.field("MJXHM").asString(), f.CDS_Main.field("MJXH").asString());

    // Three characters search nothing; four search every date (rows of batch vat codes).
    f.orderNo->setText("NO-");
    f.orderNoKeyPress();
    EXPECT_EQ(listed(), (QStringList{"R1", "R2", "R3"}));
    conn().execute("insert into JYOrder_Sub_AnPai (APID, SubId) values ('AP2', 'M2-1')");
    conn().execute("update CK_BanCP_CR set APID='AP2' where MJID='R4'");
    f.orderNo->setText("NO-M2");
    f.orderNoKeyPress();
    EXPECT_EQ(listed(), QStringList{"R4"});
    // With the order number empty, a refresh falls back to the date range and R4 drops out again.
    f.orderNo->clear();
    f.TBRafreshClick();
    EXPECT_EQ(listed(), (QStringList{"R1", "R2", "R3"}));
}

TEST_F(PutAwayList, FiltersTheLoadedRows)
{
    auto& f = open();
    // Each case changes one control and reads the grid at once, without a refresh: the filters
    // must react to the change itself.
    struct Case {
        std::function<void()> set;
        QStringList rows;
    };
    // The lower-case r1 must find R1. The last text has to be matched literally: if its quotes
    // ended the string in the filter expression, '1'='1' would hold for every row and all four
    // rolls would be listed.
    const Case cases[] = {
        {[&] { f.ISbao->setCurrentText("已打包"); }, {"R1", "R2"}},
        {[&] { f.ISbao->setCurrentText("未打包"); }, {"R3", "R4"}},  // a NULL bale number counts as unpacked
        {[&] { f.CPType->setCurrentText("次品"); }, {"R2"}},
        {[&] { f.MJID->setText("r1"); }, {"R1"}},
        {[&] { f.RKOrdID->setText("9S1"); }, {"R1", "R2", "R3"}},
        {[&] { f.MJID->setText("x' or '1'='1"); }, {}},
    };
    // The filters add up, so the controls are emptied before each case; a leftover 次品, for
    // example, would cut the slip case from three rolls to R2.
    for (const Case& c : cases) {
        f.ISbao->setCurrentText("");
        f.CPType->setCurrentText("");
        f.MJID->clear();
        f.RKOrdID->clear();
        c.set();
        EXPECT_EQ(listed(), c.rows);
    }
}

TEST_F(PutAwayList, CancelNeedsRightsOwnRowsAndStock)
{
    EXPECT_FALSE(open().TBRKCX->isVisible());
    auto& f = open("管理");
    for (QAction* a : {f.TBRKCX, f.TBBao, f.TBRKD})
        EXPECT_TRUE(a->isVisible());
    {
        // R2 leaves stock after the list was loaded, so the loaded row cannot know it and the
        // refusal has to come from the database.
        db::Transaction t(conn());
        FinishedStockLedger out(conn(), "出库员");
        ASSERT_TRUE(out.dispatch(scalar("select CRID from CK_BanCP_CR where MJID='R2'").toInt(), {}).ok());
        t.commit();
    }
    FormPara1 = "高权限";  // does not lift the owner rule
    struct Case {
        QStringList ticked;
        QString message;
    };
    // In both mixed cases R1 alone could be cancelled. It must stay put away all the same, because
    // one bad roll refuses the whole selection.
    const Case cases[] = {
        {{}, "没有选择数据!"},
        {{"R1", "R3"}, "不能撤销其他人的数据！"},
        {{"R1", "R2"}, "已出库不能撤销入库!"},
    };
    for (const Case& c : cases) {
        dialogs.clear();
        dialogs.answers = {ui::mrYes};
        SetAllSelected(f.CDS_Main, false);
        tick(f.CDS_Main, "MJID", c.ticked);
        f.TBRKCXClick();
        EXPECT_EQ(dialogs.last().text, c.message);
        EXPECT_EQ(listed(), (QStringList{"R1", "R2", "R3", "R4"}));
        EXPECT_EQ(state("R1"), "已入库");
    }
    dialogs.clear();
    dialogs.answers = {ui::mrYes};
    SetAllSelected(f.CDS_Main, false);
    tick(f.CDS_Main, "MJID", {"R1"});
    f.TBRKCXClick();
    // The question is the only text, so a successful cancel shows no further message.
    EXPECT_EQ(dialogs.texts(), QStringList{"确定要执行操作吗？"});
    EXPECT_EQ(listed(), (QStringList{"R2", "R3", "R4"}));
    EXPECT_EQ(state("R1"), "未入库");
    EXPECT_EQ(violations(), QStringList());
}

TEST_F(PutAwayList, LabelReprints)
{
    installLabelFiles();
    report::RecordingPrintService printer;
    report::ScopedPrintService use(printer);
    auto& f = open("管理");
    // The label actions work on the current row, not on ticks, so the row is located first.
    ASSERT_TRUE(f.CDS_Main.locate({"MJID"}, {"R1"}));
    f.TBBaoClick();
    f.TBRKDClick();
    ASSERT_EQ(printer.jobs.size(), 2);
    // The label covers the whole bale: R1 is current, but R2 is counted too.
    EXPECT_TRUE(printer.jobs[0].document.pageTexts(0).contains("ROLLS: 2"));
    EXPECT_TRUE(printer.jobs[1].document.pageTexts(0).contains("入库单号: 9S1"));

    // A bale whose rolls belong to two orders cannot be labelled.
    conn().execute("update WFB_MJJY set BaoID='B1', BaoNo='1' where MJID='R4'");
    f.TBBaoClick();
    EXPECT_EQ(dialogs.last().text, "打包错误，请撤销入库!");
    // A roll without a bale has no bale label.
    ASSERT_TRUE(f.CDS_Main.locate({"MJID"}, {"R3"}));
    f.TBBaoClick();
    EXPECT_EQ(dialogs.last().text, "此卷没有包条码！");
    EXPECT_EQ(printer.jobs.size(), 2);
}

TEST_F(PutAwayList, PackingListOfOneOrderOnly)
{
    // TBSubID is the scratch table of the packing list. A refused print must not touch it, which
    // this row proves by surviving.
    conn().execute("insert into TBSubID (SubId, DName) values ('KEEP', 'U01')");
    fillTime("R4", QDateTime::currentDateTime());
    auto& f = open();
    tick(f.CDS_Main, "MJID", {"R1", "R4"});
    f.TBPrintClick();
    EXPECT_EQ(dialogs.last().text, "选择的不是同一个指示单，不能一起打印！");
    EXPECT_EQ(scalar("select count(*) from TBSubID where SubId='KEEP'").toInt(), 1);
}

TEST_F(PutAwayList, PackingListPrintsTheTickedRollsOfOneOrder)
{
    ASSERT_TRUE(QDir(host.path()).mkpath("Report"));
    // Only these two layouts are copied; the missing third one is needed at the end of the test.
    for (const char* t : {"dov", "单色包装"}) {
        const QString name = QString::fromUtf8(t) + ".rmf";
        ASSERT_TRUE(QFile::copy(QStringLiteral(INSTALLED_REPORT_DIR "/") + name, host.filePath("Report/" + name)));
    }
    // A leftover of an earlier print, which the next print has to clear.
    conn().execute("insert into TBSubID (SubId, DName) values ('OLD', 'U01')");
    report::RecordingPrintService printer;
    report::ScopedPrintService use(printer);
    auto& f = open();
    tick(f.CDS_Main, "MJID", {"R1", "R2"});
    struct Case {
        QString layout;
        QStringList rolls;  // detail rows in print order
        int summaryRows;
    };
    const Case cases[] = {{"dov", {"R1", "R2"}, 1}, {"单色包装", {"R1", "R2"}, 1}};
    for (const Case& c : cases) {
        f.ComboBox1->setCurrentText(c.layout);
        f.TBPrintClick();
        EXPECT_EQ(column(f.CDS_HZ, "MJID"), c.rolls) << c.layout.toStdString();
        // Two detail rolls of different grades fold into one summary row.
        EXPECT_EQ(f.CDS_PRT.recordCount(), c.summaryRows);
        const QStringList texts = printer.jobs.last().document.pageTexts(0);
        EXPECT_TRUE(texts.contains("ORDER NO: NO-M1")) << texts.join('|').toStdString();
        EXPECT_TRUE(texts.contains("TOTAL 2 ROLLS")) << texts.join('|').toStdString();
    }
    EXPECT_EQ(printer.jobs.size(), 2);
    const db::RowSet scratch = conn().select("select SubId from TBSubID where DName='U01' order by SubId");
    // Two prints of two rolls leave two rows, not five with OLD: each print replaces the rows
    // under U01 instead of adding to them.
    ASSERT_EQ(scratch.rowCount(), 2);
    EXPECT_EQ(scratch.text(0, 0), "R1");

    f.ComboBox1->setCurrentText("混色包装");  // no such file in the host folder
    f.TBPrintClick();
    EXPECT_TRUE(dialogs.last().text.startsWith("没有找"));
    EXPECT_EQ(printer.jobs.size(), 2);
}

}  // namespace
