/*
 * Drives the put-away station form and its order picker, checking the grids on the form together
 * with the ledger tables behind them. Picked order lines fill CDS_Main with waiting rolls; a roll
 * scan, a bale scan or the button for ticked rows writes the ledger and moves the rolls to
 * CDS_MainSel, and a cancel moves them back. The slip number in RKOrdID ties those writes together
 * and may serve one order only, so several tests depend on the order of picking and scanning. When
 * a write is refused, the grids and the tables must both stay as they were.
 */
#include "WarehouseFixture.h"

#include "module/warehouse/U_CpRkSaoMNew.h"
#include "module/warehouse/U_OrderSelRK.h"

#include <QProcess>
#include <QStandardPaths>

#include <memory>

namespace {

using namespace warehouse_test;

// M1 has two lines, black M1-1 and white M1-2; M2 shares its customer C1, while M3 belongs to C2.
// R2 and R3 form bale B1 although their grades differ, so a bale scan crosses grades.
class PutAwayStation : public WarehouseFixture {
protected:
    void SetUp() override
    {
        WarehouseFixture::SetUp();
        order("M1", "C1", {"黑色", "白色"});
        order("M2", "C1");
        order("M3", "C2");
        roll("R1", "M1-1");
        roll("R2", "M1-1", "正品", "B1");
        roll("R3", "M1-1", "次品", "B1");
        roll("R4", "M1-2", "多拼");
        roll("R5", "M1-2", "正品", {}, 100, QVariant());  // no state: never offered
        roll("S1", "M2-1");
        roll("S2", "M2-1");
        roll("T1", "M3-1");
        form = std::make_unique<TfrmCpRkSaoMNew>();
        // The unique_ptr owns the form. If closing also freed it, the test that closes the form
        // would end in a second delete.
        form->setFreeOnClose(false);
        form->FormShow();
    }
    void TearDown() override
    {
        form.reset();
        WarehouseFixture::TearDown();
    }

    // Plays the operator in the order picker: ticks the lines and presses 确定.
    void pick(const QStringList& subIds)
    {
        // The handler must be in place before the click, because the picker opens and is answered
        // inside Button3Click. The cast to a reference throws if some other form opens, which
        // fails the test instead of ticking the wrong grid.
        dialogs.onModal = [subIds](ui::Form& f) {
            auto& picker = dynamic_cast<TfrmOrderSelRK&>(f);
            tick(picker.CDS_OrderSel, "SubId", subIds);
            picker.TBOKClick();
        };
        form->Button3Click();
        // Cleared so that a later modal form is not answered by this picker script.
        dialogs.onModal = nullptr;
    }
    void scanRoll(const QString& code)
    {
        form->BaoID->setText(code);
        form->BaoIDKeyPress();
    }
    void scanBale(const QString& code)
    {
        form->Bao->setText(code);
        form->BaoKeyPress();
    }
    // Unlike a sorted list, this keeps the grid order, so the tests also fix the order in which
    // rolls wait and finish.
    QStringList pending() { return column(form->CDS_Main, "MJID"); }
    QStringList done() { return column(form->CDS_MainSel, "MJID"); }
    // Reads by row index and leaves the current row alone, since some handlers act on that row.
    QStringList ticked()
    {
        QStringList out;
        db::DataSet& rows = form->CDS_Main;
        for (int r = 0; r < rows.recordCount(); ++r)
            if (rows.value(r, rows.indexOf(u"SSel")).toBool())
                out << rows.text(r, rows.indexOf(u"MJID"));
        return out;
    }
    // The table name is pasted into the statement, so pass fixed names only.
    int rows(const QString& table) { return scalar("select count(*) from " + table).toInt(); }

    std::unique_ptr<TfrmCpRkSaoMNew> form;
};

TEST_F(PutAwayStation, PickerListsWaitingLinesPerGradeAndOneCustomer)
{
    TfrmOrderSelRK picker;
    picker.FormShow();
    EXPECT_EQ(column(picker.CDS_OrderSel, "SubId"), (QStringList{"M1-1", "M1-2", "M2-1", "M3-1"}));
    ASSERT_TRUE(picker.CDS_OrderSel.locate({"SubId"}, {"M1-1"}));
    // R1 and R2 are first grade at 100 each, giving 2 rolls and 200; R3 is the one second-grade
    // roll.
    EXPECT_EQ(picker.CDS_OrderSel.field("ZPPS").asInt(), 2);
    EXPECT_EQ(picker.CDS_OrderSel.field("ZPQty").asFloat(), 200);
    EXPECT_EQ(picker.CDS_OrderSel.field("CPPS").asInt(), 1);
    EXPECT_EQ(picker.CDS_OrderSel.field("LYPS").asInt(), 0);
    // A grade without rolls has a count of 0 but a NULL quantity, not 0.
    EXPECT_TRUE(picker.CDS_OrderSel.field("LYQty").isNull());

    struct Case {
        QStringList ticked;
        QString message;  // empty: closes with OK
    };
    conn().execute("update JYOrder_Main set CustomerNo='' where MainId='M2'");
    // The check depends on row order. An empty customer code passes while no code has been met, so
    // M2-1 before M3-1 is accepted; once C1 has been met, an empty code counts as a different
    // customer.
    const Case cases[] = {
        {{}, "没有选择数据！"},
        {{"M1-1", "M3-1"}, "不能选择不同客户！"},
        {{"M1-1", "M2-1"}, "不能选择不同客户！"},  // no code after a code
        {{"M2-1", "M3-1"}, ""},                    // no code before the first code
        {{"M1-1", "M1-2"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ticked.join(',').toStdString());
        // Reloading drops the ticks of the previous case, which would otherwise join the next
        // selection.
        picker.LoadOrderLines();
        dialogs.clear();
        // Resets what an accepted case may have left, as the same picker object serves all cases.
        picker.setModalResult(ui::mrNone);
        tick(picker.CDS_OrderSel, "SubId", c.ticked);
        picker.TBOKClick();
        EXPECT_EQ(dialogs.texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
    }
    // A filter rebuilds the list: lines outside it go, and every tick with them.
    picker.PRTColor->setText("白");
    EXPECT_EQ(column(picker.CDS_OrderSel, "SubId"), (QStringList{"M1-2"}));
}

TEST_F(PutAwayStation, RollBaleAndHandPutAwayWriteTheLedger)
{
    pick({"M1-1", "M1-2"});
    EXPECT_EQ(column(form->CDS_Sub, "SubId"), (QStringList{"M1-1", "M1-2"}));
    // R5 belongs to M1-2 as well but has no state, so it is not among the waiting rolls.
    EXPECT_EQ(pending(), (QStringList{"R1", "R2", "R3", "R4"}));
    const QString slip = form->RKOrdID->text();
    // The slip number is a 9 followed by the day as six digits, for example 9240305 for 5 March
    // 2024, and then a remainder that is not checked here.
    EXPECT_TRUE(slip.startsWith("9" + QDate::currentDate().toString("yyMMdd"))) << slip.toStdString();
    EXPECT_EQ(form->RKOrdPS->text(), "0匹");

    // Entered before the first scan, because the place is written with each ledger row and checked
    // on all four below.
    form->RKPlace->setText("A区01");
    scanRoll("r1");  // scanners may send lower case
    EXPECT_EQ(done(), (QStringList{"R1"}));
    EXPECT_EQ(form->Edit1->text(), "1");
    // The match ignores case, yet the field shows the code just as it was scanned.
    EXPECT_EQ(form->Edit2->text(), "r1");
    EXPECT_TRUE(form->BaoID->text().isEmpty());
    EXPECT_EQ(violations(), QStringList());

    scanBale("B1");
    EXPECT_EQ(done(), (QStringList{"R1", "R2", "R3"}));
    // One scan takes both rolls of the bale, so the figure goes from 1 to 3.
    EXPECT_EQ(form->Edit1->text(), "3");
    EXPECT_EQ(form->Edit2->text(), "B1");
    EXPECT_EQ(violations(), QStringList());

    // R4 is in no bale and is put away by its tick; this way asks for confirmation first.
    tick(form->CDS_Main, "MJID", {"R4"});
    dialogs.answers = {ui::mrYes};
    form->Button5Click();
    EXPECT_EQ(pending(), QStringList());
    EXPECT_EQ(done(), (QStringList{"R1", "R2", "R3", "R4"}));
    // Both marks of a running move must be gone afterwards, or the form would still look busy.
    EXPECT_FALSE(form->busyPanelShown());
    EXPECT_FALSE(form->moving());
    EXPECT_EQ(violations(), QStringList());

    EXPECT_EQ(form->RKOrdPS->text(), "4匹");
    const db::RowSet pa = conn().select("select MJID, RKOrdId, RKPlace, CRType, Filler from CK_BanCP_CR order by MJID");
    ASSERT_EQ(pa.rowCount(), 4);
    for (int r = 0; r < 4; ++r) {
        // Three ways of putting away, one slip: roll, bale and tick must write the same slip,
        // place, type and operator.
        EXPECT_EQ(pa.value(r, 1), slip);
        EXPECT_EQ(pa.value(r, 2), "A区01");
        EXPECT_EQ(pa.value(r, 3), "检验入库");
        EXPECT_EQ(pa.value(r, 4), kMe);
    }
    for (const char* id : {"R1", "R2", "R3", "R4"})
        EXPECT_EQ(state(id), "已入库") << id;
    // The done rows carry their ledger keys.
    ASSERT_TRUE(form->CDS_MainSel.locate({"MJID"}, {"R2"}));
    // The key in the grid must be the one stored for that roll, not just any filled value.
    EXPECT_EQ(form->CDS_MainSel.field("BCID").asString(),
              scalar("select BCID from CK_BanCP_CR where MJID='R2'").toString());
    EXPECT_EQ(form->CDS_MainSel.field("RKOrdID").asString(), slip);

    // Repeated and unknown codes write nothing.
    struct Case {
        bool bale;
        QString code, reminder;
    };
    // T1 exists but its order was not picked, so it gets the same reminder as a code nobody knows.
    // An empty roll code also ends there and not in an error dialog.
    const Case cases[] = {{false, "R1", "提醒：此卷重复扫描！"},
                          {false, "T1", "提醒：此卷不包含在待入库的卷数据中！"},
                          {false, "", "提醒：此卷不包含在待入库的卷数据中！"},
                          {true, "B1", "提醒：此包重复扫描！"},
                          {true, "B9", "提醒：此卷不包含在待入库的卷数据中！"}};
    for (const Case& c : cases) {
        c.bale ? scanBale(c.code) : scanRoll(c.code);
        EXPECT_EQ(form->Label12->text(), c.reminder) << c.code.toStdString();
        EXPECT_EQ(form->Edit2->text(), c.code);
        EXPECT_EQ(form->Edit1->text(), "3");  // the manual put-away shows no result
    }
    // Five refused scans later there are still only the four rows from before.
    EXPECT_EQ(rows("CK_BanCP_CR"), 4);
}

TEST_F(PutAwayStation, ChecksBeforeAnyWrite)
{
    scanRoll("R1");
    EXPECT_EQ(dialogs.last().text, "未选单不能扫描入库！");
    // Without a picked order the code is thrown away; with a missing slip number further down it
    // stays in the field for another try.
    EXPECT_TRUE(form->BaoID->text().isEmpty());
    scanBale("B1");
    EXPECT_EQ(dialogs.last().text, "未选单不能扫描入库！");

    pick({"M1-1"});
    form->RKOrdID->clear();
    scanRoll("R1");
    EXPECT_EQ(dialogs.last().text, "入库单号不能为空!");
    EXPECT_EQ(form->BaoID->text(), "R1");
    // Any slip number will do here; it lets the scan get past the slip check to the check of the
    // bale code, where blanks count as empty.
    form->RKOrdID->setText("9X");
    scanBale("  ");
    EXPECT_EQ(dialogs.last().text, "包号不能为空！");

    dialogs.clear();
    form->Button5Click();
    // With nothing ticked the message comes alone, without a question to confirm.
    EXPECT_EQ(dialogs.texts(), QStringList{"没有选择数据!"});
    tick(form->CDS_Main, "MJID", {"R1"});
    // Answering no must leave both the ledger and the waiting list untouched.
    dialogs.answers = {ui::mrNo};
    form->Button5Click();
    EXPECT_EQ(rows("CK_BanCP_CR"), 0);
    EXPECT_EQ(pending(), (QStringList{"R1", "R2", "R3"}));
}

TEST_F(PutAwayStation, SecondOrderOnASlipRollsBackAndGridsStay)
{
    pick({"M1-1"});
    scanRoll("R1");
    pick({"M2-1"});  // another order of the same customer: a new slip
    const QString secondSlip = form->RKOrdID->text();
    // Taking the first slip back from a done row, then a roll of the other order.
    form->CDS_MainSel.first();
    // Clicking a done row puts its slip number back into RKOrdID, and the roll count beside it
    // follows to that slip.
    form->Tv3CellClick();
    const QString firstSlip = form->RKOrdID->text();
    ASSERT_NE(firstSlip, secondSlip);
    EXPECT_EQ(form->RKOrdPS->text(), "1匹");
    // Remembered to show that a refused put-away also gives back the number it drew from the
    // counter.
    const int counter = scalar("select CRID from CK_BanCP_CRID").toInt();

    const QStringList before = pending();
    scanRoll("S1");
    EXPECT_EQ(dialogs.last().text, "不同订单不能使用相同的入库单号!");
    EXPECT_EQ(form->BaoID->text(), "S1");  // kept for another try
    // The same refusal through the ticked rows, with two rolls, so that neither may remain half
    // written.
    tick(form->CDS_Main, "MJID", {"S1", "S2"});
    dialogs.answers = {ui::mrYes};
    form->Button5Click();
    EXPECT_EQ(dialogs.last().text, "不同订单不能使用相同的入库单号!");
    EXPECT_EQ(pending(), before);
    EXPECT_EQ(done(), QStringList{"R1"});
    EXPECT_EQ(state("S1"), "未入库");
    // Only R1 may be left in the movement table and in the stock table.
    EXPECT_EQ(rows("CK_BanCP_CR"), 1);
    EXPECT_EQ(rows("CK_BanCP_KC"), 1);
    EXPECT_EQ(scalar("select CRID from CK_BanCP_CRID").toInt(), counter);

    form->Button6Click();  // 获取: a new slip, and the same scan goes through
    scanRoll("S1");
    EXPECT_EQ(done(), (QStringList{"R1", "S1"}));
    EXPECT_EQ(violations(), QStringList());
}

TEST_F(PutAwayStation, RollTakenByAnotherStationIsRefused)
{
    pick({"M1-1"});
    {
        db::Transaction t(conn());
        FinishedStockLedger other(conn(), "另一工位");
        // The form has already loaded R2 as waiting, so its own grid is out of date when the scan
        // comes.
        ASSERT_TRUE(other.putAway("R2", {QDate::currentDate(), "9OTHER", {}, {}}).ok());
        t.commit();
    }
    scanRoll("R2");
    EXPECT_TRUE(dialogs.last().text.startsWith("此卷已不是待入库状态")) << dialogs.last().text.toStdString();
    EXPECT_EQ(done(), QStringList());
    EXPECT_EQ(scalar("select count(*) from CK_BanCP_CR where MJID='R2'").toInt(), 1);
    // A bale holding it is refused whole.
    scanBale("B1");
    EXPECT_EQ(done(), QStringList());
    // R3 was still free, but it shares bale B1 with R2 and must not be put away alone.
    EXPECT_EQ(state("R3"), "未入库");
    EXPECT_EQ(violations(), QStringList());
}

TEST_F(PutAwayStation, CancelGivesBackTheRollAndItsVatNumber)
{
    pick({"M1-1"});
    // The blanks are there to be trimmed: the grid and WFB_MJJY must both hold G-NEW without them.
    form->gangNo->setText(" G-NEW ");
    scanRoll("R1");
    scanRoll("R2");
    ASSERT_TRUE(form->CDS_MainSel.locate({"MJID"}, {"R1"}));
    EXPECT_EQ(form->CDS_MainSel.field("AOrdDefstr1").asString(), "G-NEW");
    EXPECT_EQ(scalar("select MJStr4 from WFB_MJJY where MJID='R1'"), "G-NEW");

    // R2 is dispatched meanwhile by the dispatch station: the whole cancel is refused.
    {
        db::Transaction t(conn());
        FinishedStockLedger other(conn(), "出库员");
        const int crId = scalar("select CRID from CK_BanCP_CR where MJID='R2'").toInt();
        // The form is not told of this dispatch, so the cancel has to find it in the database.
        ASSERT_TRUE(other.dispatch(crId, {}).ok());
        t.commit();
    }
    tick(form->CDS_MainSel, "MJID", {"R1", "R2"});
    dialogs.answers = {ui::mrYes};
    form->Button1Click();
    EXPECT_EQ(dialogs.last().text, "已出库不能撤销入库!");
    EXPECT_EQ(done(), (QStringList{"R1", "R2"}));
    EXPECT_EQ(state("R1"), "已入库");
    // The busy panel must come down on the failing path too.
    EXPECT_FALSE(form->busyPanelShown());

    // Drops the ticks left from the refused cancel; with R2 still ticked the next attempt would be
    // refused again.
    form->MenuItem2Click();
    tick(form->CDS_MainSel, "MJID", {"R1"});
    dialogs.answers = {ui::mrYes};
    form->Button1Click();
    EXPECT_EQ(done(), QStringList{"R2"});
    EXPECT_TRUE(pending().contains("R1"));
    EXPECT_EQ(state("R1"), "未入库");
    // The put-away replaced the roll's own vat number, so the cancel has to restore G-OWN in the
    // table and in the waiting row.
    EXPECT_EQ(scalar("select MJStr4 from WFB_MJJY where MJID='R1'"), "G-OWN");
    ASSERT_TRUE(form->CDS_Main.locate({"MJID"}, {"R1"}));
    EXPECT_EQ(form->CDS_Main.field("AOrdDefstr1").asString(), "G-OWN");
    // The roll comes back without a tick, so the next put-away by tick does not pick it up
    // unasked.
    EXPECT_FALSE(form->CDS_Main.field("SSel").asBool());
    EXPECT_EQ(form->Edit2->text(), "R1");
    // The slip held two rolls and is recounted after the cancel.
    EXPECT_EQ(form->RKOrdPS->text(), "1匹");
    EXPECT_EQ(violations(), QStringList());
}

TEST_F(PutAwayStation, TicksByGradeAndBale)
{
    pick({"M1-1", "M1-2"});
    struct Case {
        QString grade;
        QStringList ticked;
    };
    const Case cases[] = {{"多拼", {"R4"}}, {"次品", {"R3"}}, {"", {"R1", "R2", "R3", "R4"}}};
    for (const Case& c : cases) {
        // Clears the ticks first, as ticking by grade adds to what is there; the last case, an
        // empty grade, ticks every waiting roll.
        form->N2Click();
        form->ComboBox1->setCurrentText(c.grade);
        form->N1Click();
        EXPECT_EQ(ticked(), c.ticked) << c.grade.toStdString();
    }
    form->N2Click();
    form->N3Click();
    // Exactly the two rolls of bale B1 end up ticked, across both grades.
    EXPECT_EQ(ticked(), (QStringList{"R2", "R3"}));
}

TEST_F(PutAwayStation, RemovingAnOrderLineOnlyBeforeAnyPutAway)
{
    pick({"M1-1", "M1-2"});
    ASSERT_TRUE(form->CDS_Sub.locate({"SubId"}, {"M1-2"}));
    dialogs.answers = {ui::mrYes};
    form->Tv2CellDblClick();
    EXPECT_EQ(column(form->CDS_Sub, "SubId"), QStringList{"M1-1"});
    // The waiting rolls of the removed line go with it, here R4.
    EXPECT_EQ(pending(), (QStringList{"R1", "R2", "R3"}));
    scanRoll("R1");
    dialogs.clear();
    form->Tv2CellDblClick();
    // After one put-away the double click does nothing at all; it does not even ask.
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(form->CDS_Sub.recordCount(), 1);
    // A line already loaded adds nothing when picked again.
    pick({"M1-1"});
    // R1 is already put away and must not come back as waiting.
    EXPECT_EQ(pending(), (QStringList{"R2", "R3"}));
}

TEST_F(PutAwayStation, CloseAsksWhileTheSlipIsUnprinted)
{
    pick({"M1-1"});
    scanRoll("R1");
    for (const bool viaButton : {true, false}) {
        dialogs.clear();
        dialogs.answers = {ui::mrNo};
        // The cast gives both branches the type void, since close() returns a value and
        // Button2Click does not.
        viaButton ? form->Button2Click() : (void)form->close();
        EXPECT_EQ(dialogs.texts(), QStringList{"确定要关闭界面，不打印入库单吗？"});
        // The layout file is written on closing, so its absence shows that the answer no really
        // kept the form open.
        EXPECT_FALSE(QFile::exists(host.filePath("Layout/成品仓库/成品出库Sels.dbg")));
    }
    dialogs.answers = {ui::mrYes};
    form->close();
    EXPECT_TRUE(QFile::exists(host.filePath("Layout/成品仓库/成品出库Sels.dbg")));
}

TEST_F(PutAwayStation, SlipLabelQrCodeDecodesToTheSlip)
{
    installLabelFiles();
    pick({"M1-1"});
    scanRoll("R1");
    scanBale("B1");
    const QString slip = form->RKOrdID->text();

    report::RecordingPrintService printer;
    report::ScopedPrintService use(printer);
    form->Button7Click();
    ASSERT_EQ(printer.jobs.size(), 1) << (dialogs.shown.empty() ? "" : dialogs.last().text.toStdString());
    const QStringList texts = printer.jobs[0].document.pageTexts(0);
    // The package count is 2 for three rolls: B1 counts once and the loose R1 counts as a package
    // of its own.
    for (const QString& expected : QStringList{"入库单号: " + slip, "卷数: 3 匹", "包数: 2", "订单号: NO-M1", "颜色: 黑色"})
        EXPECT_TRUE(texts.contains(expected)) << expected.toStdString() << "\n" << texts.join('|').toStdString();

    const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    const QString zbarimg = QStandardPaths::findExecutable("zbarimg");
    // The text checks above have already run, so without these tools only the decoding of the
    // picture is left out.
    if (pdftoppm.isEmpty() || zbarimg.isEmpty())
        GTEST_SKIP() << "poppler-utils or zbar-tools are not installed";
    const QString pdf = host.filePath("slip.pdf");
    ASSERT_TRUE(printer.jobs[0].document.writePdf(pdf));
    // With -singlefile the page number is left off the name, so the output is slip.png, which the
    // next command reads.
    QProcess::execute(pdftoppm, {"-r", "300", "-png", "-singlefile", pdf, host.filePath("slip")});
    QProcess z;
    z.start(zbarimg, {"--raw", "-q", host.filePath("slip.png")});
    ASSERT_TRUE(z.waitForFinished(60000));
    // The --raw option prints the bare content without its code type; trimming removes the line
    // end.
    EXPECT_EQ(QString::fromUtf8(z.readAllStandardOutput()).trimmed(), slip);
}

// The label files are deliberately not installed here, so making the code fails. The operator gets
// a message, and no label without a code may reach the printer.
TEST_F(PutAwayStation, SlipLabelWithoutQrLibraryPrintsNothing)
{
    pick({"M1-1"});
    scanRoll("R1");
    report::RecordingPrintService printer;
    report::ScopedPrintService use(printer);
    form->Button7Click();
    EXPECT_EQ(dialogs.last().text, "条形码生成失败！");
    EXPECT_EQ(dialogs.last().title, "提示信息");
    EXPECT_TRUE(printer.jobs.isEmpty());
}

}  // namespace
