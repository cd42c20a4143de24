/*
 * Runs the window that lists finished-goods dispatches against a database seeded with two orders
 * and four dispatched rolls, and checks listing and filters, cancelling, return scans and the
 * printed packing list. Each test opens and refreshes the form first, so its rows are a snapshot
 * that later changes made elsewhere do not reach. Cancelling and returning go through the window's
 * handlers, then the tests compare the list with roll state, stock and the order's receivable.
 * Those figures rest on the seeded lengths and on who dispatched each roll, so a change to the
 * seed shifts the expected values in several tests.
 */
#include "WarehouseFixture.h"

#include "module/common/U_Fun.h"
#include "module/common/DispatchReceivable.h"
#include "module/warehouse/U_CKProductBCPOutList.h"

#include <memory>

namespace {

using namespace warehouse_test;

class DispatchList : public WarehouseFixture {
protected:
    void SetUp() override
    {
        WarehouseFixture::SetUp();
        order("M1", "C1");
        order("M2", "C1");
        // The list takes the PO number of the contract whose number is the order's number.
        conn().execute("insert into JYOrderCon_Main (MainId, ConNo, KHConNo) values ('K1', 'NO-M1', 'PO-88')");
        // A decoy: its number is not that of an order, so PO-WRONG would appear only if the
        // contract were matched by something other than ConNo.
        conn().execute("insert into JYOrderCon_Main (MainId, ConNo, KHConNo) values ('K2', 'HT-M1', 'PO-WRONG')");
        roll("R1", "M1-1", "正品", "B1");
        // The odd length makes the sums telling: M1 dispatches 100 + 120 + 100 = 320 over three
        // rolls, while M2 has the single roll R4.
        roll("R2", "M1-1", "正品", "B1", 120);
        roll("R3", "M1-1");
        roll("R4", "M2-1");
        roll("W1", "M1-1");  // in stock, never dispatched
        putAway({"R1", "R2", "R3", "R4", "W1"});
        dispatch("R1", kMe);
        dispatch("R2", kMe);
        dispatch("R3", "别人");
        dispatch("R4", kMe, "CK-2", QDate::currentDate().addDays(-5));  // a manual dispatch dated back
    }
    // The form goes before the base fixture is torn down, since it was opened on what that fixture
    // set up.
    void TearDown() override
    {
        form.reset();
        WarehouseFixture::TearDown();
    }

    // Dispatches one roll as the given operator, whom the ownership rule later looks at. The
    // receivable is posted in the same transaction, so roll and receivable are committed together;
    // a failed assertion leaves before the commit.
    void dispatch(const QString& id, const QString& who, const QString& slip = "CK-1", const QDate& manual = {})
    {
        db::Transaction t(conn());
        FinishedStockLedger l(conn(), who);
        // The movement table also holds dispatch rows, so the type picks out the roll's put-away
        // entry, which is what the ledger dispatches from.
        const int crId = scalar("select CRID from CK_BanCP_CR where MJID=:id and CRType='检验入库'", {{"id", id}}).toInt();
        ASSERT_TRUE(l.dispatch(crId, {manual, slip, {}}).ok());
        ASSERT_EQ(PostOrderReceivables(conn(), {scalar("select MainId from WFB_MJJY where MJID=:id", {{"id", id}})
                                                     .toString()},
                                       QDate::currentDate(), kMe),
                  QString());
        t.commit();
    }
    // Opened and loaded with "刷新", as the operator does.
    TfrmCKProductBCPOutList& open(const QString& rights2 = {})
    {
        openList(form, rights2).TBRafreshClick();
        return *form;
    }
    // Sorted, so the expectations do not depend on the order in which the query returns rows.
    QStringList listed() { return sortedColumn(form->CDS_Main, "MJID"); }
    void returnScan(const QString& code)
    {
        form->TBTHSMClick();
        form->THMJID->setText(code);
        form->THMJIDKeyPress();
    }
    QString stock(const QString& mjId)
    {
        return scalar("select KCQty from CK_BanCP_KC where MJID=:id", {{"id", mjId}}).toString();
    }

    std::unique_ptr<TfrmCKProductBCPOutList> form;
};

TEST_F(DispatchList, ListsTheDaysDispatchesByInsertTimeAndFilters)
{
    auto& f = open();
    // Opened without the management right, the window offers neither cancelling nor the return
    // scan.
    EXPECT_FALSE(f.TBCKCX->isVisible());
    EXPECT_FALSE(f.TBTHSM->isVisible());
    // R4's dispatch is dated five days back but was done today: it is listed today.
    EXPECT_EQ(listed(), (QStringList{"R1", "R2", "R3", "R4"}));
    ASSERT_TRUE(f.CDS_Main.locate({"MJID"}, {"R1"}));
    EXPECT_EQ(f.CDS_Main.field("KHConNo").asString(), "PO-88");
    EXPECT_EQ(f.CDS_Main.field("CKOrdNo").asString(), "CK-1");
    EXPECT_TRUE(f.CDS_Main.field("BCID").asString().startsWith("CC"));

    struct Case {
        std::function<void()> set;
        QStringList rows;
    };
    // The slip is found whatever its case ("ck-2" finds CK-2), and part of a roll's code is enough
    // ("R" finds all four). The rows are read straight after the text is set, with no refresh
    // between.
    const Case cases[] = {
        {[&] { f.CKOrdNo->setText("ck-2"); }, {"R4"}},
        {[&] { f.MJXHM->setText(scalar("select MJXH from WFB_MJJY where MJID='R2'").toString()); }, {"R2"}},
        {[&] { f.MJID->setText("R"); }, {"R1", "R2", "R3", "R4"}},
        {[&] { f.orderNo->setText("NO-M2"); }, {"R4"}},
    };
    // Each case starts from empty edits, so its rows come from its one criterion and not from text
    // left by the case before.
    for (const Case& c : cases) {
        for (ui::Edit* e : {f.CKOrdNo, f.MJXHM, f.MJID, f.orderNo})
            e->clear();
        c.set();
        EXPECT_EQ(listed(), c.rows);
    }

    // Refresh switches the filter off although the search panel still holds text.
    f.TBRafreshClick();
    EXPECT_EQ(listed(), (QStringList{"R1", "R2", "R3", "R4"}));
}

TEST_F(DispatchList, CancelTakesOwnRowsOnlyAndTheReceivableFollows)
{
    auto& f = open("管理");
    EXPECT_TRUE(f.TBCKCX->isVisible());
    ASSERT_EQ(receivable("M1", "客户C1"), "320/3");
    FormPara1 = "高权限";  // does not lift the owner rule
    struct Case {
        QStringList ticked;
        QString message;
    };
    // In the second case R3 was dispatched by someone else, so the whole selection is refused, R1
    // included.
    const Case cases[] = {
        {{}, "没有选择数据"},
        {{"R1", "R3"}, "不能撤销其他人的数据！"},  // R1 comes first and is rolled back
    };
    for (const Case& c : cases) {
        dialogs.clear();
        SetAllSelected(f.CDS_Main, false);
        tick(f.CDS_Main, "MJID", c.ticked);
        f.TBCKCXClick();
        EXPECT_EQ(dialogs.last().text, c.message);
        EXPECT_EQ(listed(), (QStringList{"R1", "R2", "R3", "R4"}));
        EXPECT_EQ(state("R1"), "已出库");
        EXPECT_EQ(stock("R1"), "0");
    }

    dialogs.clear();
    SetAllSelected(f.CDS_Main, false);
    // R1 and R4 are both the operator's own but belong to different orders, so one cancel has to
    // correct two receivables.
    tick(f.CDS_Main, "MJID", {"R1", "R4"});
    f.TBCKCXClick();
    // The confirmation is the only dialog: a cancel that succeeds reports nothing further.
    EXPECT_EQ(dialogs.texts(), QStringList{"确定要撤销数据吗？"});
    EXPECT_EQ(listed(), (QStringList{"R2", "R3"}));
    EXPECT_EQ(state("R1"), "已入库");
    EXPECT_EQ(stock("R1"), "100");
    // 320 - 100 leaves 220 over two rolls. M2 loses its only dispatch, and its receivable then
    // reads as empty, not as zero.
    EXPECT_EQ(receivable("M1", "客户C1"), "220/2");
    EXPECT_EQ(receivable("M2", "客户C1"), "");
    EXPECT_EQ(violations(), QStringList());
}

TEST_F(DispatchList, ACancelOfADispatchUndoneElsewhereChangesNothing)
{
    auto& f = open("管理");
    {
        // Another station returns R2 after the list was loaded.
        db::Transaction t(conn());
        FinishedStockLedger l(conn(), kMe);
        ASSERT_EQ(l.undoDispatch(scalar("select BCID from CK_BanCP_CR where MJID='R2' and CRType='正常出库'").toString()),
                  FinishedStockLedger::Outcome::Done);
        t.commit();
    }
    // R1 could be cancelled by itself; ticked together with R2, whose dispatch row is gone, it
    // must stay dispatched.
    tick(f.CDS_Main, "MJID", {"R1", "R2"});
    f.TBCKCXClick();
    EXPECT_EQ(dialogs.last().text, "此卷的出库记录已不存在，不能撤销：R2");
    EXPECT_EQ(state("R1"), "已出库");
    // R2 is still shown, because a refused cancel does not reload the list.
    EXPECT_EQ(listed(), (QStringList{"R1", "R2", "R3", "R4"}));
    EXPECT_EQ(violations(), QStringList());
}

TEST_F(DispatchList, ReturnScanNeedsNoTickNorOwnership)
{
    auto& f = open("管理");
    EXPECT_TRUE(f.Panel2->isHidden());
    returnScan("  ");
    EXPECT_EQ(dialogs.last().text, "条码不能为空!");
    // W1 is in stock but was never dispatched, so there is nothing to return.
    returnScan("W1");
    EXPECT_EQ(dialogs.last().text, "此卷未出库");
    EXPECT_EQ(dialogs.last().title, "提示信息");
    EXPECT_EQ(dialogs.last().icon, ui::MsgIcon::Error);
    // The quotes are taken as part of the code, which matches no roll; were they read as SQL, the
    // condition would hold for every row.
    returnScan("x' or '1'='1");
    EXPECT_EQ(dialogs.last().text, "此卷未出库");

    // Success shows no dialog, and the earlier refusals are still recorded, so the count is
    // compared instead of the last text.
    const size_t before = dialogs.shown.size();
    returnScan("r3");  // another operator's dispatch, in lower case
    EXPECT_EQ(dialogs.shown.size(), before);
    EXPECT_FALSE(f.Panel2->isHidden());
    EXPECT_TRUE(f.THMJID->text().isEmpty());
    EXPECT_EQ(state("R3"), "已入库");
    EXPECT_EQ(listed(), (QStringList{"R1", "R2", "R4"}));
    EXPECT_EQ(receivable("M1", "客户C1"), "220/2");
    // The first return put the roll back in stock, so a repeated scan is refused like that of W1.
    returnScan("R3");
    EXPECT_EQ(dialogs.last().text, "此卷未出库");
    EXPECT_EQ(violations(), QStringList());
}

TEST_F(DispatchList, PackingListOfTickedDispatchesOfOneOrder)
{
    ASSERT_TRUE(QDir(host.path()).mkpath("Report"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(INSTALLED_REPORT_DIR "/dov.rmf"), host.filePath("Report/dov.rmf")));
    // A leftover scratch row under the same user key as the print uses; it shows below that a
    // refused print has not touched the table.
    conn().execute("insert into TBSubID (SubId, DName) values ('OLD', 'U01')");
    report::RecordingPrintService printer;
    report::ScopedPrintService use(printer);
    auto& f = open();

    // R1 belongs to M1 and R4 to M2, and a packing list covers one order.
    tick(f.CDS_Main, "MJID", {"R1", "R4"});
    f.TBPrintClick();
    EXPECT_EQ(dialogs.last().text, "选择的不是同一个指示单，不能一起打印！");
    EXPECT_EQ(scalar("select count(*) from TBSubID where SubId='OLD'").toInt(), 1);
    EXPECT_TRUE(printer.jobs.empty());

    SetAllSelected(f.CDS_Main, false);
    tick(f.CDS_Main, "MJID", {"R1", "R2"});
    f.TBPrintClick();
    EXPECT_EQ(column(f.CDS_HZ, "MJID"), (QStringList{"R1", "R2"}));
    // Stops the test here if nothing was printed, since the next line reads the first job.
    ASSERT_EQ(printer.jobs.size(), 1u);
    const QStringList texts = printer.jobs[0].document.pageTexts(0);
    EXPECT_TRUE(texts.contains("ORDER NO: NO-M1")) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains("TOTAL 2 ROLLS")) << texts.join('|').toStdString();
    // The scratch rows hold the dispatch rows' keys.
    EXPECT_EQ(scalar("select count(*) from TBSubID T inner join CK_BanCP_CR A on A.BCID=T.SubId"
                     " where T.DName='U01' and A.CRType='正常出库'")
                  .toInt(),
              2);
}

}  // namespace
