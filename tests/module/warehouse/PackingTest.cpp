/*
 * Drives the packing, label and vat-number windows through their own handlers and compares the
 * grids, the database rows and the recorded print jobs. A test opens a window, loads an order and
 * scans roll codes; accepted rolls gather in CDSMJID and leave CDSTM, the pending list, when they
 * are packed. Closing the bale, printing or changing the vat number then works on the gathered
 * rolls, and finished ones of the packing and label windows move to CDSSEL. Scanned rolls are not
 * reserved, so several tests change a roll elsewhere between the scan and the write and expect the
 * write to be refused.
 */
#include "WarehouseFixture.h"

#include "module/warehouse/RollLabelQuery.h"
#include "module/warehouse/U_CPDBAO.h"
#include "module/warehouse/U_CPGangNo.h"
#include "module/warehouse/U_OrderSelRK.h"
#include "module/warehouse/U_SMLB.h"

#include <QProcess>
#include <QStandardPaths>

#include <memory>

namespace {

using namespace warehouse_test;

// P1 to P5 are free rolls of order M1. Q1 is already in bale B0, S1 is already put away and X1
// belongs to another order, so each stands for one reason to refuse a scan.
class Packing : public WarehouseFixture {
protected:
    void SetUp() override
    {
        WarehouseFixture::SetUp();
        installLabelFiles();
        order("M1", "C1");
        order("M2", "C1");
        for (const char* id : {"P1", "P2", "P3", "P4", "P5"})
            roll(id, "M1-1");
        roll("Q1", "M1-1", "正品", "B0");
        // Gives the packed roll bale number 7, which is why the tests expect the next bale of this
        // order to be 8.
        conn().execute("update WFB_MJJY set BaoNo='7' where MJID='Q1'");
        roll("S1", "M1-1");
        roll("X1", "M2-1");
        // The put-away is committed here, so the windows meet S1 as a roll that is already in
        // stock.
        db::Transaction t(conn());
        FinishedStockLedger l(conn(), kMe);
        ASSERT_TRUE(l.putAway("S1", {QDate::currentDate(), "9S0", "A区", {}}).ok());
        t.commit();
    }

    // Opens a window that the caller owns. It must not free itself on closing, or the unique_ptr
    // would delete it a second time.
    template <typename W>
    std::unique_ptr<W> open()
    {
        auto w = std::make_unique<W>();
        w->setFreeOnClose(false);
        w->FormShow();
        return w;
    }
    static void load(TPackWindowBase& w, const QString& orderNo = "NO-M1")
    {
        w.OrderNo->setText(orderNo);
        w.BtnRefresh->click();
    }
    // Does what a scanner does: fills the box and then triggers the key handler, which takes the
    // code from the box.
    static void scan(TPackWindowBase& w, const QString& code)
    {
        w.SmNO->setText(code);
        w.SmNOKeyPress();
    }
    // A null and an empty bale code both read as "", so the tests need not know which of them
    // marks a roll without a bale.
    QString bale(const QString& mjId)
    {
        return scalar("select isnull(BaoID,'') from WFB_MJJY where MJID=:id", {{"id", mjId}}).toString();
    }
    QString baleNo(const QString& mjId)
    {
        return scalar("select isnull(BaoNo,'') from WFB_MJJY where MJID=:id", {{"id", mjId}}).toString();
    }
    // The assertion ends this helper and not the test that called it.
    static void selectRow(db::DataSet& rows, const QString& mjId) { ASSERT_TRUE(rows.locate({"MJID"}, {mjId})); }
    // Writes the document as PDF, turns it into an image and reads the code back with external
    // tools. "<no tools>" tells the caller to skip; an empty text means the PDF was not written or
    // no code was read.
    static QString decodeQr(const report::Document& doc, const QString& base)
    {
        const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
        const QString zbarimg = QStandardPaths::findExecutable("zbarimg");
        if (pdftoppm.isEmpty() || zbarimg.isEmpty())
            return QStringLiteral("<no tools>");
        if (!doc.writePdf(base + ".pdf"))
            return {};
        // With -singlefile the image is named base.png without a page number, which is the name
        // read below. The 300 dpi keep the modules of the code large enough to be read.
        QProcess::execute(pdftoppm, {"-r", "300", "-png", "-singlefile", base + ".pdf", base});
        QProcess z;
        // The --raw option prints the bare content; without it the type of the code would stand in
        // front and the comparison with the bale code would fail.
        z.start(zbarimg, {"--raw", "-q", base + ".png"});
        z.waitForFinished(60000);
        return QString::fromUtf8(z.readAllStandardOutput()).trimmed();
    }
};

// Follows one bale from the order picker to the printed label. The label's code is read back and
// compared with the bale code written to the rolls.
TEST_F(Packing, BaleClosedByScansPrintsItsLabelWithADecodableQrCode)
{
    report::RecordingPrintService printer;
    // Replaces the print service while in scope, so labels are recorded and not sent to a printer.
    // It is declared after the recorder and so goes away before it.
    report::ScopedPrintService use(printer);
    auto w = open<TfrmCPDBao>();
    // The order picker puts the last ticked line's order number in and loads it.
    dialogs.onModal = [](ui::Form& f) {
        auto& picker = dynamic_cast<TfrmOrderSelRK&>(f);
        tick(picker.CDS_OrderSel, "SubId", {"M1-1"});
        picker.TBOKClick();
    };
    // The picker opens modally inside this call, so the handler that answers it has to be set
    // beforehand.
    w->OrderNoButtonClick();
    dialogs.onModal = nullptr;
    EXPECT_EQ(w->OrderNo->text(), "NO-M1");
    EXPECT_EQ(column(w->CDSTM, "MJID"), (QStringList{"P1", "P2", "P3", "P4", "P5"}));
    // Bale numbers continue after the order's highest, whatever state its rolls are in.
    EXPECT_EQ(w->baoNo->text(), "8");
    // Kept before the close, because closing the bale draws a new code into this box for the next
    // one.
    const QString first = w->BaoID->text();
    EXPECT_TRUE(first.startsWith("BI")) << first.toStdString();

    // Lower case on purpose: the roll must be found and listed as P1.
    scan(*w, "p1");
    scan(*w, "P2");
    EXPECT_EQ(column(w->CDSMJID, "MJID"), (QStringList{"P1", "P2"}));
    EXPECT_EQ(column(w->CDSMJID, "SDefNote"), (QStringList{"打包成功", "打包成功"}));
    EXPECT_EQ(w->ScanCount, 2);
    EXPECT_EQ(bale("P1"), "");  // nothing is written before the close

    // Closes the bale: the code and number shown until now are written to the scanned rolls, which
    // then move to CDSSEL.
    w->FileNameClick();
    EXPECT_EQ(bale("P1"), first);
    EXPECT_EQ(bale("P2"), first);
    EXPECT_EQ(baleNo("P2"), "8");
    EXPECT_EQ(bale("P3"), "");
    EXPECT_EQ(column(w->CDSSEL, "MJID"), (QStringList{"P1", "P2"}));
    EXPECT_EQ(column(w->CDSSEL, "Sflag"), (QStringList{"2", "2"}));
    EXPECT_TRUE(w->CDSMJID.isEmpty());
    EXPECT_EQ(w->ScanCount, 0);
    EXPECT_EQ(w->baoNo->text(), "9");
    EXPECT_NE(w->BaoID->text(), first);
    EXPECT_EQ(state("P1"), "未入库");  // packing moves no stock
    EXPECT_EQ(violations(), QStringList());

    ASSERT_EQ(printer.jobs.size(), 1) << (dialogs.shown.empty() ? "" : dialogs.last().text.toStdString());
    // Direct means printed without a preview.
    EXPECT_TRUE(printer.jobs[0].direct);
    const QStringList texts = printer.jobs[0].document.pageTexts(0);
    EXPECT_TRUE(texts.contains("ROLLS: 2")) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains("BALE NO: 8"));
    const QString decoded = decodeQr(printer.jobs[0].document, host.filePath("bale"));
    // Comes after the other checks, so a machine without the tools still tests everything but the
    // reading of the code.
    if (decoded == "<no tools>")
        GTEST_SKIP() << "poppler-utils or zbar-tools are not installed";
    EXPECT_EQ(decoded, first);
}

TEST_F(Packing, ScansAreCheckedInOrder)
{
    auto w = open<TfrmCPDBao>();
    load(*w);
    // A roll inspected after the load is packed like a listed one.
    roll("P9", "M1-1");
    struct Case {
        const char* code;
        const char* message;  // empty: taken into the bale
    };
    // The order matters: P1 must be in the list before its repeat can be refused. P9 was inspected
    // after the load, so it is not among the pending rows and has to be found in the database.
    const Case cases[] = {
        {"P1", ""},
        {"P1", "此卷号重复扫描！"},
        {"X1", "此卷不属于当前订单！"},
        {"Q1", "此卷已打包！"},
        {"S1", "已入库"},
        {"NOPE", "此卷号错误！"},
        {"P9", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Clears the message of the case before; a leftover one would look like a refusal of this
        // code.
        w->MsgCloseClick();
        scan(*w, c.code);
        // An empty text starts with the terminating zero, so this expects a message exactly where
        // the case names one.
        EXPECT_EQ(w->messageShown(), *c.message != 0);
        if (*c.message)
            EXPECT_EQ(w->messageText(), QString::fromUtf8(c.message));
        // Taken or refused, the code leaves the box, so the next scan does not get appended to it.
        EXPECT_TRUE(w->SmNO->text().isEmpty());
    }
    EXPECT_EQ(column(w->CDSMJID, "MJID"), (QStringList{"P1", "P9"}));
    EXPECT_EQ(w->ScanCount, 2);

    // Without a bale number nothing is scanned and the code stays.
    w->baoNo->clear();
    // Clearing or setting the text in code does not raise this signal; it stands for the user
    // leaving the box.
    emit w->baoNo->editingFinished();
    EXPECT_TRUE(w->BaoID->text().isEmpty());
    w->SmNO->setText("P2");
    w->SmNOKeyPress();
    EXPECT_EQ(dialogs.last().text, "包号不能为空");
    EXPECT_EQ(w->SmNO->text(), "P2");
    // Leaving a changed bale number draws a new bale barcode; leaving it unchanged keeps it.
    w->baoNo->setText("8");
    emit w->baoNo->editingFinished();
    const QString a = w->BaoID->text();
    emit w->baoNo->editingFinished();
    EXPECT_FALSE(a.isEmpty());
    EXPECT_EQ(w->BaoID->text(), a);
    w->baoNo->setText("9");
    // The number went from 8 to 9, so the code kept above must be replaced; two bale numbers do
    // not share one barcode.
    emit w->baoNo->editingFinished();
    EXPECT_NE(w->BaoID->text(), a);
}

// The limit of 3 is reached by scans P1, P2 and P4. Taking P2 out does not lower the count and
// ticking P3 does not raise it, so the bale closes with P1, P3 and P4.
TEST_F(Packing, AutomaticCloseCountsScannedRollsOnly)
{
    auto w = open<TfrmCPDBao>();
    load(*w);
    w->CheckBox1->setChecked(false);  // no label
    w->CheckBox2->setChecked(true);
    w->ComboBox2->setCurrentText("3");
    scan(*w, "P1");
    scan(*w, "P2");
    selectRow(w->CDSMJID, "P2");
    w->Button2Click();  // back to the pending list; the count stays
    EXPECT_EQ(column(w->CDSMJID, "MJID"), QStringList{"P1"});
    EXPECT_TRUE(column(w->CDSTM, "MJID").contains("P2"));
    tick(w->CDSTM, "MJID", {"P3"});
    w->BtnChooseClick();  // ticked rolls do not count
    EXPECT_EQ(column(w->CDSMJID, "MJID"), (QStringList{"P1", "P3"}));
    EXPECT_EQ(w->ScanCount, 2);
    // Read before the third scan, which closes the bale by itself and draws the next code.
    const QString code = w->BaoID->text();
    scan(*w, "P4");
    EXPECT_EQ(dialogs.texts(), QStringList());
    EXPECT_EQ(w->ScanCount, 0);
    EXPECT_TRUE(w->CDSMJID.isEmpty());
    EXPECT_EQ(column(w->CDSSEL, "MJID"), (QStringList{"P1", "P3", "P4"}));
    for (const char* id : {"P1", "P3", "P4"})
        EXPECT_EQ(bale(id), code);
    EXPECT_EQ(bale("P2"), "");

    // A written row cannot be taken out of its bale with 删除.
    scan(*w, "P2");
    // Without the automatic close the single scanned roll stays in the list until the click, and
    // CDSSEL grows from 3 to 4 rows.
    w->CheckBox2->setChecked(false);
    w->FileNameClick();
    EXPECT_EQ(column(w->CDSSEL, "MJID").size(), 4);
}

TEST_F(Packing, ARollIsInOneBaleOnly)
{
    auto a = open<TfrmCPDBao>();
    auto b = open<TfrmCPDBao>();
    // Both windows load the order before either writes, so each keeps a list that the other makes
    // out of date.
    for (TfrmCPDBao* w : {a.get(), b.get()}) {
        load(*w);
        w->CheckBox1->setChecked(false);
    }
    scan(*a, "P1");
    scan(*b, "P2");
    // P2 is already in the scan list of the second window, but nothing is reserved by a scan, so
    // the first window may take it and close first.
    scan(*a, "P2");
    a->FileNameClick();
    const QString baleA = bale("P1");
    EXPECT_EQ(bale("P2"), baleA);

    // Still listed in the second window, but packed meanwhile: refused at the scan.
    scan(*b, "P1");
    EXPECT_EQ(b->messageText(), "此卷已打包！");
    EXPECT_EQ(column(b->CDSMJID, "MJID"), QStringList{"P2"});
    // Scanned before the other window packed it: the close re-checks and writes nothing.
    scan(*b, "P3");
    b->FileNameClick();
    EXPECT_EQ(b->messageText(), "此卷已打包或已入库，不能打包！");
    EXPECT_EQ(bale("P2"), baleA);
    // P3 alone could have been packed, but it was in the same close as P2: a bale is written whole
    // or not at all.
    EXPECT_EQ(bale("P3"), "");
    // The blank flags show that the refused close left its rows unmarked, so they can still be
    // taken out or closed again.
    EXPECT_EQ(column(b->CDSMJID, "Sflag"), (QStringList{"", ""}));
    // Taken out, the rest closes.
    selectRow(b->CDSMJID, "P2");
    b->Button2Click();
    b->FileNameClick();
    EXPECT_FALSE(bale("P3").isEmpty());
    EXPECT_NE(bale("P3"), baleA);

    // Rolls of different length units make no bale: nothing is written.
    conn().execute("update WFB_MJJY set MJTypeOther='Y' where MJID='P5'");
    // P5 was turned to yards after this window had loaded it. The scans are accepted and the
    // unlike units are noticed at the close.
    scan(*a, "P4");
    scan(*a, "P5");
    a->FileNameClick();
    EXPECT_EQ(dialogs.last().text, "打包错误，请重新打包!");
    EXPECT_EQ(bale("P4"), "");
    EXPECT_EQ(bale("P5"), "");
}

TEST_F(Packing, UndoPackingReturnsTheRollsToThePendingList)
{
    auto w = open<TfrmCPDBao>();
    load(*w);
    w->CheckBox1->setChecked(false);
    scan(*w, "P1");
    scan(*w, "P2");
    w->FileNameClick();
    // Nothing is ticked yet, so this click must end with the reminder and undo nothing.
    w->Button3Click();
    EXPECT_EQ(dialogs.last().text, "没有选择数据!");
    tick(w->CDSSEL, "MJID", {"P1", "P2"});
    w->Button3Click();
    EXPECT_EQ(dialogs.last().text, "数据撤销成功！");
    EXPECT_EQ(bale("P1"), "");
    EXPECT_EQ(baleNo("P2"), "");
    EXPECT_TRUE(column(w->CDSTM, "MJID").contains("P1"));
    EXPECT_TRUE(w->CDSSEL.isEmpty());
    // With bale 8 undone the highest number of the order is Q1's 7 again, so 8 is offered once
    // more.
    EXPECT_EQ(w->baoNo->text(), "8");
}

TEST_F(Packing, LengthFooterAddsOnlyRollsOfOneUnit)
{
    // Changed before the window loads, so P2 is read with its yards.
    conn().execute("update WFB_MJJY set MJTypeOther='Y' where MJID='P2'");
    auto w = open<TfrmSMLB>();
    load(*w);
    scan(*w, "P1");
    scan(*w, "P3");
    ASSERT_EQ(column(w->CDSMJID, "MJID"), (QStringList{"P1", "P3"}));
    const auto footer = [&w](const char* field) { return w->TV2->footerText(w->TV2->columnByField(field)); };
    EXPECT_NE(footer("MJLen"), "");
    // The same column had a total while P1 and P3 stood alone; one roll in yards is enough to
    // blank it, while the weights still add up.
    scan(*w, "P2");  // counted in yards
    ASSERT_EQ(w->CDSMJID.recordCount(), 3);
    EXPECT_EQ(footer("MJLen"), "");
    EXPECT_NE(footer("MJMaoZ"), "");  // kilograms
}

TEST_F(Packing, LabelReprintByScanWithCopies)
{
    report::RecordingPrintService printer;
    report::ScopedPrintService use(printer);
    // The general label the window falls back to is not among the files set up by the fixture for
    // this test, so it is copied to where the host looks for labels.
    ASSERT_TRUE(QFile::copy(QStringLiteral(INSTALLED_REPORT_DIR "/通用英文标签.rmf"),
                            host.filePath("Report/通用英文标签.rmf")));
    auto w = open<TfrmSMLB>();
    // Before an order is loaded no roll belongs to it.
    scan(*w, "P1");
    EXPECT_EQ(w->messageText(), "此卷不属于当前订单！");
    load(*w);
    // P1 to P5, Q1 and S1: unlike the packing window, this one also lists packed rolls and rolls
    // in stock.
    EXPECT_EQ(column(w->CDSTM, "MJID").size(), 7);  // every roll of the order, in any state
    scan(*w, "P1");
    scan(*w, "S1");
    scan(*w, "X1");
    EXPECT_EQ(w->messageText(), "此卷不属于当前订单！");
    EXPECT_EQ(column(w->CDSMJID, "MJID"), (QStringList{"P1", "S1"}));
    EXPECT_EQ(column(w->CDSMJID, "SDefNote"), (QStringList{"扫描成功", "扫描成功"}));

    w->Button1Click();
    EXPECT_EQ(dialogs.last().text, "没有选择要打印的标签！");
    w->CheckBox1->setChecked(true);
    w->Button1Click();
    ASSERT_EQ(printer.jobs.size(), 2);
    for (const auto& job : printer.jobs) {
        // Each roll is one job that asks for 2 copies, so two rolls give two jobs and not four.
        EXPECT_TRUE(job.direct);
        EXPECT_EQ(job.copies, 2);
    }
    EXPECT_TRUE(printer.jobs[1].document.pageTexts(0).contains("S1"));
    EXPECT_TRUE(w->CDSMJID.isEmpty());
    EXPECT_EQ(column(w->CDSSEL, "MJID"), (QStringList{"P1", "S1"}));
    // A roll printed in this window can be scanned and printed again.
    scan(*w, "P1");
    EXPECT_EQ(column(w->CDSMJID, "MJID"), QStringList{"P1"});

    // A missing order label stops at that roll; what was printed has left the scan list.
    conn().execute("update JYOrder_Main set LBName='没有的标签' where MainId='M1'");
    scan(*w, "P2");
    // P1 is the first in the list and already fails on the missing label, so neither roll was
    // printed and both stay.
    w->Button1Click();
    EXPECT_EQ(dialogs.last().text, "没有找" + host.filePath("Report/没有的标签.rmf"));
    EXPECT_EQ(column(w->CDSMJID, "MJID"), (QStringList{"P1", "P2"}));
}

// 染厂缸号 on the roll label is the dye works' vat number wherever the label is printed; the
// roll's own vat number is 缸号, also after a vat change moved it off the batch's.
TEST_F(Packing, RollLabelQueryTakesTheDyeWorksVatOfTheBatch)
{
    report::RecordingPrintService printer;
    report::ScopedPrintService use(printer);
    ASSERT_TRUE(QFile::copy(QStringLiteral(INSTALLED_REPORT_DIR "/卷标签.rmf"), host.filePath("Report/卷标签.rmf")));
    conn().execute("update JYOrder_Main set LBName='卷标签' where MainId='M1'");
    // The batch carries two numbers: HF-77 in GangNo, expected on the label as the dye works' vat,
    // and G2503-05, which must not appear on it.
    conn().execute("insert into JYOrder_Sub_AnPai (APID, SubId, AOrddefstr1, GangNo) values ('AP1', 'M1-1',"
                   " 'G2503-05', 'HF-77')");
    conn().execute("update WFB_MJJY set MJStr4='G2503-06' where MJID='P1'");
    // No batch has this APId, so P2 stands for a roll whose batch row cannot be found.
    conn().execute("update WFB_MJJY set APId='NONE' where MJID='P2'");
    const db::RowSet withBatch = warehouse::RollLabelQuery(conn(), "P1");
    ASSERT_EQ(withBatch.rowCount(), 1);
    EXPECT_EQ(withBatch.text(0, withBatch.indexOf(u"GangNo")), "HF-77");
    EXPECT_EQ(withBatch.text(0, withBatch.indexOf(u"orderNo")), "NO-M1");
    EXPECT_GE(withBatch.indexOf(u"NlbName"), 0);
    // Passing false leaves the NlbName column out of the result; indexOf reports a missing column
    // with a negative number.
    EXPECT_LT(warehouse::RollLabelQuery(conn(), "P1", false).indexOf(u"NlbName"), 0);
    ASSERT_TRUE(warehouse::PrintRollLabel(conn(), "P1", warehouse::LabelOutput::Print));
    ASSERT_EQ(printer.jobs.size(), 1);
    const QString page = printer.jobs[0].document.pageTexts(0).join(u'|');
    // Three different numbers are in play, so the page shows which source each field was filled
    // from.
    EXPECT_TRUE(page.contains("染厂缸号: HF-77")) << page.toStdString();
    EXPECT_TRUE(page.contains("缸号: G2503-06")) << page.toStdString();
    EXPECT_FALSE(page.contains("G2503-05")) << page.toStdString();
    // A roll without its batch keeps its label row.
    const db::RowSet without = warehouse::RollLabelQuery(conn(), "P2");
    // The query must keep the roll when the batch is missing and give a blank number, or such a
    // roll could not get a label at all.
    ASSERT_EQ(without.rowCount(), 1);
    EXPECT_EQ(without.text(0, without.indexOf(u"GangNo")), "");
    EXPECT_EQ(warehouse::RollLabelQuery(conn(), "NOPE").rowCount(), 0);
}

TEST_F(Packing, VatNumberChangeOfOneOrdersWaitingRolls)
{
    auto w = open<TfrmCPGangNo>();
    struct Case {
        const char* code;
        const char* message;
    };
    // The first roll taken, P1, fixes the order: X1 is refused because its order differs. S1
    // belongs to the right order and is refused for being in stock.
    const Case cases[] = {
        {"NOPE", "此条码不存在"},
        {"P1", ""},
        {"X1", "订单号不相同"},
        {"S1", "此条码已入库"},
        {"P1", "此条码已扫描"},
        {"Q1", ""},  // packed rolls are changed too
        {"P2", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        w->MsgCloseClick();
        scan(*w, c.code);
        EXPECT_EQ(w->messageShown(), *c.message != 0);
        if (*c.message)
            EXPECT_EQ(w->messageText(), QString::fromUtf8(c.message));
    }
    EXPECT_EQ(column(w->CDSMJID, "MJID"), (QStringList{"P1", "Q1", "P2"}));
    // Blank for Q1 too, although it lies in bale B0, so this column cannot be used to tell packed
    // rolls here.
    EXPECT_EQ(column(w->CDSMJID, "BaoID"), (QStringList{"", "", ""}));

    // A blank vat number would wipe them: refused.
    w->Button1Click();
    EXPECT_EQ(dialogs.last().text, "修改后缸号不能为空！");
    EXPECT_EQ(scalar("select MJStr4 from WFB_MJJY where MJID='P1'"), "G-OWN");
    // The blanks around the number must not reach the database; the rolls are expected with plain
    // G-NEW.
    w->baoNo->setText(" G-NEW ");
    w->Button1Click();
    EXPECT_EQ(dialogs.last().text, "数据修改成功！");
    for (const char* id : {"P1", "Q1", "P2"})
        EXPECT_EQ(scalar("select MJStr4 from WFB_MJJY where MJID=:id", {{"id", id}}), "G-NEW");
    EXPECT_EQ(column(w->CDSMJID, "MJstr4"), (QStringList{"G-NEW", "G-NEW", "G-NEW"}));

    // Put away by another station after the scan: the whole change is refused.
    {
        // The block ends this transaction before the window starts its own change on the same
        // connection.
        db::Transaction t(conn());
        FinishedStockLedger l(conn(), kMe);
        ASSERT_TRUE(l.putAway("P2", {QDate::currentDate(), "9S1", "A区", {}}).ok());
        t.commit();
    }
    w->baoNo->setText("G-3");
    w->Button1Click();
    EXPECT_EQ(dialogs.last().text, "数据修改失败！");
    EXPECT_EQ(w->messageText(), "此条码已入库");
    // P1 could have been changed but was refused together with P2, and the grid keeps showing what
    // the database holds.
    EXPECT_EQ(scalar("select MJStr4 from WFB_MJJY where MJID='P1'"), "G-NEW");
    EXPECT_EQ(column(w->CDSMJID, "MJstr4"), (QStringList{"G-NEW", "G-NEW", "G-NEW"}));
    EXPECT_EQ(violations(), QStringList());

    // Labels of ticked rows are previewed, one per roll, with the general label.
    ASSERT_TRUE(QFile::copy(QStringLiteral(INSTALLED_REPORT_DIR "/通用英文标签.rmf"),
                            host.filePath("Report/通用英文标签.rmf")));
    report::RecordingPrintService printer;
    report::ScopedPrintService use(printer);
    // Without a tick there is nothing to preview, so no job may be recorded by this click; the
    // count of 2 below would show one.
    w->Button3Click();
    EXPECT_EQ(dialogs.last().text, "没有选择数据!");
    tick(w->CDSMJID, "MJID", {"P1", "Q1"});
    w->Button3Click();
    ASSERT_EQ(printer.jobs.size(), 2);
    // Not direct, since these labels open as a preview. The text below carries G-NEW, so the label
    // is filled with the changed number.
    EXPECT_FALSE(printer.jobs[0].direct);
    EXPECT_TRUE(printer.jobs[0].document.pageTexts(0).contains("LOT NO: G-NEW"));
}

}  // namespace
