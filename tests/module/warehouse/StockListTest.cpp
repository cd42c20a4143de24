/*
 * Checks the stock list window against the database: which rolls it lists and filters, and what
 * its corrections of bale, location and order write. A fixture puts four rolls into stock,
 * dispatches one and leaves a fifth waiting, so three are listed. The tests open the window, tick
 * rows in its CDS_Main, click a button and compare the ledger, the roll rows and the window's own
 * rows. Scripted dialogs answer the questions and work the order picker, so they have to be set
 * before the click. The last test records label print jobs and reads their pages.
 */
#include "WarehouseFixture.h"

#include "module/common/U_Fun.h"
#include "module/orders/U_ProductOrderListSel.h"
#include "module/warehouse/U_CKProductBCPKCList.h"

#include <memory>

namespace {

using namespace warehouse_test;

class StockList : public WarehouseFixture {
protected:
    void SetUp() override
    {
        WarehouseFixture::SetUp();
        order("M1", "C1", {"黑色", "白色"});
        order("M2", "C1");
        // R1 and R2 share bale B1, which the transfer tests rely on; R3 is on the order's other
        // colour line and R4 on the other order.
        roll("R1", "M1-1", "正品", "B1");
        roll("R2", "M1-1", "次品", "B1");
        roll("R3", "M1-2");
        roll("R4", "M2-1");
        roll("W1", "M1-1");  // waiting: not in stock
        for (const char* id : {"R1", "R2", "R3", "R4"})
            putAway(id);
        dispatchRoll("R4");
        // D1 has a begin and an end, D2 has neither, so the defect text shows both forms:
        // 破洞(12-13) with its range and 色花 without.
        conn().execute("insert into WFB_MJJY_CD (MCID, MJID, CDName, CDBeg, CDEnd) values"
                       " ('D1', 'R1', '破洞', '12', '13'), ('D2', 'R1', '色花', '', '')");
    }
    void TearDown() override
    {
        form.reset();
        WarehouseFixture::TearDown();
    }
    // R4 belongs to M2 and joins a slip that already holds M1's rolls, hence MixedSlip is accepted
    // beside Done, and both are committed. A failed ASSERT leaves this helper before the commit.
    void putAway(const QString& id)
    {
        db::Transaction t(conn());
        FinishedStockLedger l(conn(), kMe);
        // One slip for both orders' rolls, which a station refuses.
        const FinishedStockLedger::Outcome o = l.putAway(id, {QDate::currentDate(), "9S1", "A区", {}}).outcome;
        ASSERT_TRUE(o == FinishedStockLedger::Outcome::Done || o == FinishedStockLedger::Outcome::MixedSlip);
        t.commit();
    }
    // Goes from the roll to its stock row's CRID, the key that dispatch takes. The outcome is
    // checked before the commit.
    void dispatchRoll(const QString& id)
    {
        db::Transaction t(conn());
        FinishedStockLedger l(conn(), kMe);
        const int crId = scalar("select CRID from CK_BanCP_KC where MJID=:id", {{"id", id}}).toInt();
        ASSERT_TRUE(l.dispatch(crId, {}).ok());
        t.commit();
    }
    // Opens the list afresh and replaces the previous window, so a reference from an earlier call
    // is dead after the next one. FormPara2 is set on each call, before the window is built, so
    // rights given to one window don't carry over to the next.
    TfrmCKProductBCPKCList& open(const QString& rights2 = {})
    {
        FormPara2 = rights2;
        form = std::make_unique<TfrmCKProductBCPKCList>();
        form->setFreeOnClose(false);
        form->FormShow();
        EXPECT_EQ(form->CDS_Main.recordCount(), 0) << "the stock is read with 刷新 only";
        form->TBRafreshClick();
        return *form;
    }
    QString ledgerDispatchKey(const QString& mjId)
    {
        return scalar("select BCID from CK_BanCP_CR where MJID=:id and CRType='正常出库'", {{"id", mjId}}).toString();
    }
    QStringList listed()
    {
        QStringList ids = column(form->CDS_Main, "MJID");
        ids.sort();
        return ids;
    }
    // The column name goes into the SQL as text because an identifier can't be a bound parameter,
    // so pass only fixed names. The condition on CRType keeps a roll's dispatch row out of the
    // answer.
    QString ledger(const char* column, const QString& mjId)
    {
        return scalar(QStringLiteral("select %1 from CK_BanCP_CR where MJID=:id and CRType='检验入库'").arg(column),
                      {{"id", mjId}})
            .toString();
    }
    // Edits the bale in the window's rows only; the ledger gets it when TBSaveClick runs.
    void setBale(const QString& mjId, const QString& bale)
    {
        ASSERT_TRUE(form->CDS_Main.locate({"MJID"}, {mjId}));
        form->CDS_Main.edit();
        form->CDS_Main.field("baoNO").setValue(bale);
        form->CDS_Main.post();
    }

    std::unique_ptr<TfrmCKProductBCPKCList> form;
};

TEST_F(StockList, ListsRollsInStockWithTheirDefectsAndFilters)
{
    auto& f = open();
    EXPECT_EQ(listed(), (QStringList{"R1", "R2", "R3"}));
    EXPECT_FALSE(f.TBZD->isVisible());
    ASSERT_TRUE(f.CDS_Main.locate({"MJID"}, {"R1"}));
    EXPECT_EQ(f.CDS_Main.field("CDQK").trimmed(), "破洞(12-13); 色花");
    EXPECT_EQ(f.CDS_Main.field("orderNo").trimmed(), "NO-M1");
    EXPECT_EQ(f.CDS_Main.field("RKplace").trimmed(), "A区");
    EXPECT_EQ(f.CDS_Main.field("AOrdDefStr1").trimmed(), "G-OWN");

    // Filtering rebuilds the rows from the last load and loses the ticks.
    tick(f.CDS_Main, "MJID", {"R1"});
    f.CPType->setCurrentText("次品");
    EXPECT_EQ(listed(), QStringList{"R2"});
    // Entry 3 lets every grade through: once the roll box is cleared, all three rolls are back,
    // the 次品 roll R2 included.
    f.CPType->setCurrentIndex(3);
    f.MJID->setText("r3");
    EXPECT_EQ(listed(), QStringList{"R3"});
    f.MJID->clear();
    EXPECT_EQ(listed().size(), 3);
    EXPECT_FALSE(f.CDS_Main.field("SSel").asBool());

    // The procedure takes a condition in the filter syntax, never SQL.
    const db::RowSet some = conn().select("exec P_View_CPKCMX :w", {{"w", "CPType='正品'"}});
    // R1 and R3; R2 is 次品 and R4 has left the stock.
    ASSERT_EQ(some.rowCount(), 2);
    EXPECT_THROW(conn().select("exec P_View_CPKCMX :w", {{"w", "1=1; delete from WFB_MJJY"}}), db::DbError);
    // R1 to R4 and W1: the delete behind the semicolon didn't run.
    EXPECT_EQ(scalar("select count(*) from WFB_MJJY").toInt(), 5);
}

TEST_F(StockList, BaleNumbersGoToTheLedgerRowOnly)
{
    auto& f = open();
    f.TBSaveClick();
    EXPECT_EQ(dialogs.last().text, "没有选择数据!");

    setBale("R1", "7");
    setBale("R3", "8");
    tick(f.CDS_Main, "MJID", {"R1", "R3"});
    f.TBSaveClick();
    EXPECT_EQ(dialogs.last().text, "数据保存成功！");
    EXPECT_EQ(ledger("BaoNo", "R1"), "7");
    EXPECT_EQ(ledger("BaoNo", "R3"), "8");
    EXPECT_EQ(scalar("select BaoNo from WFB_MJJY where MJID='R1'").toString(), "1");
    EXPECT_EQ(violations(), QStringList());
}

TEST_F(StockList, CorrectionsOfRollsThatLeftMeanwhileAreRefusedWhole)
{
    using Action = void (TfrmCKProductBCPKCList::*)();
    // One correction: the button's handler and the ledger column it would write, which is read
    // before and after for R1.
    struct Case {
        const char* name;
        Action action;
        const char* column;
    };
    const Case cases[] = {
        {"bale", &TfrmCKProductBCPKCList::TBSaveClick, "BaoNo"},
        {"place", &TfrmCKProductBCPKCList::Button1Click, "RKPlace"},
        {"transfer", &TfrmCKProductBCPKCList::TBZDClick, "SubId"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new window per case, so that R2, put back at the end of the previous round, is in the
        // loaded list again.
        auto& f = open("管理");
        setBale("R1", "9");
        setBale("R2", "9");
        f.RKPlace1->setText("C区");
        tick(f.CDS_Main, "MJID", {"R1", "R2"});
        // R1 is still in stock and could be corrected alone; its value has to stay as read here
        // because R2, ticked with it, is refused.
        const QString before = ledger(c.column, "R1");
        // Another station dispatches R2 after the list was loaded.
        dispatchRoll("R2");
        dialogs.clear();
        dialogs.answers = {ui::mrYes};
        dialogs.onModal = [](ui::Form& p) {
            auto& picker = dynamic_cast<TfrmProductOrderListSel&>(p);
            picker.OrderNoM->setText("NO-M2");
            picker.OrderNoMKeyPress();
            picker.ToolButton3Click();
        };
        (f.*c.action)();
        dialogs.onModal = nullptr;
        ASSERT_FALSE(dialogs.shown.empty());
        EXPECT_TRUE(dialogs.last().text.contains("R2")) << dialogs.last().text.toStdString();
        EXPECT_EQ(ledger(c.column, "R1"), before);
        ASSERT_TRUE(f.CDS_Main.locate({"MJID"}, {"R1"}));
        EXPECT_EQ(f.CDS_Main.field("RKplace").trimmed(), "A区");
        EXPECT_EQ(f.CDS_Main.field("orderNo").trimmed(), "NO-M1");
        EXPECT_EQ(violations(), QStringList());
        // Put R2 back in stock for the next case.
        db::Transaction t(conn());
        FinishedStockLedger l(conn(), kMe);
        ASSERT_EQ(l.undoDispatch(ledgerDispatchKey("R2")), FinishedStockLedger::Outcome::Done);
        t.commit();
    }
}

TEST_F(StockList, LocationMoveAndTransfer)
{
    auto& f = open("管理");
    EXPECT_TRUE(f.TBZD->isVisible());
    // These two ticks outlast both moves below: the second click finds R1 and R3 still ticked, and
    // the transfer takes them along with R2.
    tick(f.CDS_Main, "MJID", {"R1", "R3"});
    // An empty location box moves the rolls to an empty location.
    f.Button1Click();
    EXPECT_EQ(ledger("RKPlace", "R1"), "");
    f.RKPlace1->setText(" D区02 ");
    f.Button1Click();
    EXPECT_EQ(ledger("RKPlace", "R1"), "D区02");
    EXPECT_EQ(ledger("RKPlace", "R3"), "D区02");
    EXPECT_EQ(ledger("RKPlace", "R2"), "A区");
    ASSERT_TRUE(f.CDS_Main.locate({"MJID"}, {"R3"}));
    EXPECT_EQ(f.CDS_Main.field("RKplace").trimmed(), "D区02");
    EXPECT_FALSE(f.busyShown());

    // The transfer asks, then moves the put-away row and the roll to the picked line; R1's
    // bale moves whole, so R2 goes with it.
    tick(f.CDS_Main, "MJID", {"R2"});
    // The pick comes before the question, so the No arrives with NO-M2 already chosen and must
    // still leave the ledger on M1.
    dialogs.answers = {ui::mrNo};
    dialogs.onModal = [](ui::Form& p) {
        auto& picker = dynamic_cast<TfrmProductOrderListSel&>(p);
        EXPECT_EQ(picker.SingleSelect, 1);
        picker.OrderNoM->setText("NO-M2");
        picker.OrderNoMKeyPress();
        picker.ToolButton3Click();
    };
    f.TBZDClick();
    EXPECT_EQ(dialogs.last().text, "确定要执行此操作吗？");
    EXPECT_EQ(ledger("MainId", "R1"), "M1");
    dialogs.answers = {ui::mrYes};
    f.TBZDClick();
    dialogs.onModal = nullptr;
    for (const char* id : {"R1", "R2", "R3"}) {
        EXPECT_EQ(ledger("MainId", id), "M2");
        EXPECT_EQ(ledger("SubId", id), "M2-1");
        EXPECT_EQ(ledger("ZDPerson", id), kMe);
        EXPECT_FALSE(ledger("ZDTime", id).isEmpty());
        EXPECT_EQ(scalar("select SubId from WFB_MJJY where MJID=:id", {{"id", id}}).toString(), "M2-1");
    }
    ASSERT_TRUE(f.CDS_Main.locate({"MJID"}, {"R1"}));
    EXPECT_EQ(f.CDS_Main.field("orderNo").trimmed(), "NO-M2");
    EXPECT_EQ(f.CDS_Main.field("SubId").trimmed(), "M2-1");
    EXPECT_EQ(f.CDS_Main.field("AOrdDefStr1").trimmed(), "G-OWN");
    EXPECT_EQ(violations(), QStringList());
    // A cancelled pick changes nothing and asks nothing.
    dialogs.clear();
    dialogs.onModal = [](ui::Form& p) { p.setModalResult(ui::mrCancel); };
    f.TBZDClick();
    dialogs.onModal = nullptr;
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(StockList, TransferOfPartOfABaleIsRefusedWhole)
{
    auto& f = open("管理");
    tick(f.CDS_Main, "MJID", {"R1", "R3"});  // R2 of R1's bale stays unticked
    dialogs.answers = {ui::mrYes};
    dialogs.onModal = [](ui::Form& p) {
        auto& picker = dynamic_cast<TfrmProductOrderListSel&>(p);
        picker.OrderNoM->setText("NO-M2");
        picker.OrderNoMKeyPress();
        picker.ToolButton3Click();
    };
    f.TBZDClick();
    dialogs.onModal = nullptr;
    EXPECT_EQ(dialogs.last().text, "此卷所在的包还有未选的布匹，请整包转单或先撤销打包：R1");
    // The refusal covers the whole click: R3, which the message doesn't name, stays on M1 too, in
    // the ledger and in the roll row.
    for (const char* id : {"R1", "R2", "R3"}) {
        EXPECT_EQ(ledger("MainId", id), "M1") << id;
        EXPECT_EQ(scalar("select MainId from WFB_MJJY where MJID=:id", {{"id", id}}).toString(), "M1") << id;
    }
    ASSERT_TRUE(f.CDS_Main.locate({"MJID"}, {"R1"}));
    EXPECT_EQ(f.CDS_Main.field("orderNo").trimmed(), "NO-M1");
    EXPECT_FALSE(f.busyShown());
}

TEST_F(StockList, RollLabelsPrintWithTheirCopiesAndFallBackToTheGeneralLabel)
{
    report::RecordingPrintService printer;
    report::ScopedPrintService use(printer);
    auto& f = open();
    tick(f.CDS_Main, "MJID", {"R1", "R3"});
    // Without the QR library nothing is printed.
    f.TBPrintClick();
    EXPECT_EQ(dialogs.last().text, "条形码生成失败！");
    EXPECT_TRUE(printer.jobs.isEmpty());

    installLabelFiles();
    // The order names no label and the general label is missing: the message names its file.
    f.TBPrintClick();
    EXPECT_EQ(dialogs.last().text, "没有找" + host.filePath("Report/通用英文标签.rmf"));
    EXPECT_TRUE(printer.jobs.isEmpty());

    ASSERT_TRUE(QFile::copy(QStringLiteral(INSTALLED_REPORT_DIR "/通用英文标签.rmf"),
                            host.filePath("Report/通用英文标签.rmf")));
    conn().execute("insert into JYOrder_Sub_AnPai (APID, SubId, AOrddefstr1) values ('AP1', 'M1-1', 'HF-9')");
    f.TBPrintClick();
    // One job per roll; the two copies are a setting of the job, so they don't make four jobs.
    ASSERT_EQ(printer.jobs.size(), 2);
    for (const auto& job : printer.jobs) {
        EXPECT_TRUE(job.direct);
        EXPECT_EQ(job.copies, 2);
    }
    // Each roll id found on a job's first page is noted once per job, so a label printed twice or
    // with the wrong roll would change the list.
    QStringList printed;
    for (const auto& job : printer.jobs)
        for (const char* id : {"R1", "R3"})
            if (job.document.pageTexts(0).contains(QString::fromLatin1(id)))
                printed << id;
    printed.sort();
    EXPECT_EQ(printed, (QStringList{"R1", "R3"}));
}

}  // namespace
