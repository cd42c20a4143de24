/*
 * Exercises freight entrustments from the entry dialog to the list, printing and the log, against
 * a real database for each configured backend. The fixture stores an audited plan, PL1, from which
 * the entry tests fill a dialog, save it and compare the rows written; the list tests insert
 * entrustments directly and press the list's buttons. Changes by another station are imitated by
 * updating the tables after a screen has read them, so a screen's old data meets a newer status.
 * Rows, dialogs and log entries are checked after each action, and later steps in a test build on
 * the state left by earlier ones.
 */
#include "module/shipping/U_OrderInPut_HYWT_Sub.h"
#include "module/shipping/U_ProductOrderNewList_CY_Sel.h"
#include "module/shipping/U_orderInput_HYWT.h"
#include "platform/report/PrintService.h"
#include "tests/module/shipping/ShippingFixture.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QTabBar>

#include <memory>

namespace {

// The signed-in user's name, expected as filler of a saved entrustment, as auditor and in the log
// rows.
const QString kMe = QStringLiteral("张三");

// Owns the list screen between calls, while entry dialogs live on the stack of each test. The
// helpers open, listed and focus share that one list, so open must come first.
class Freight : public ShippingFixture {
protected:
    void SetUp() override
    {
        ShippingFixture::SetUp();
        if (IsSkipped())
            return;
        // An audited plan of contract XV1 with two lines, the contract's currency on its first line.
        exec("insert into JYOrderCon_Sub (SubId, MainId, PriceUnit) values ('CS1', 'C1', 'USD'), ('CS2', 'C1', 'EUR')");
        // KHConNO is left empty on purpose, so a test can see the contract's own number take its
        // place. The other plan texts differ from the contract's, which shows where a filled value
        // came from.
        exec("insert into JYOrderCY_Main (MainId, CYNO, orderNo, conNO, KHConNO, CustomerNoName, ConPerson1, conDefstr1,"
             " ConPerson2, orddefstr3, DLYDate, status, Filler, OrdDate) values ('PL1', 'CY_XV1', 'JM001', 'XV1', '',"
             " 'GLOBAL FABRICS', '计划收货人', '计划地址', '计划通知人', 'BIN-7', '2026-10-01 00:00:00.000', '1', '李四',"
             " :d)",
             {{"d", day(-1)}});
        // Ordered quantity (100) and SordQty1 (90) differ on the first line, so a fill that takes
        // the wrong one is noticed; on the second both are 50.
        exec("insert into JYOrderCY_Sub (SubId, MainId, XHNo, PRTCode, PrtCodeName, PRTspec, PRTColor, OrderUnit,"
             " PRTPrice, PRTOrderQty, SordQty1) values"
             " ('PS1', 'PL1', '1', 'P1', '全棉府绸', '40S', '漂白', 'M', 1.235, 100, 90),"
             " ('PS2', 'PL1', '2', 'P1', '全棉府绸', '40S', '藏青', 'M', 2, 50, 50)");
    }
    // The list is destroyed before the base class takes down what it was opened on; as a plain
    // member it would otherwise outlive that step.
    void TearDown() override
    {
        list.reset();
        ShippingFixture::TearDown();
    }

    static QCheckBox* box(TFrmOrderInPut_HYWT_Sub& d, const char* name)
    {
        return d.tickBox(QString::fromLatin1(name));
    }
    // A new entrustment filled from plan PL1 and saved; its key.
    QString saved(const QString& number = {})
    {
        TFrmOrderInPut_HYWT_Sub d;
        // The number is overwritten after the fill, because the fill sets WTNo itself. With no
        // argument the filled number stays, so a second call without one would run into the number
        // already taken.
        EXPECT_EQ(run(d, [&] {
                      d.FillFromPlan("PL1");
                      if (!number.isEmpty())
                          d.setHeaderText("WTNo", number);
                      d.TBSave->trigger();
                  }),
                  ui::mrOk);
        return d.EditMainId;
    }
    // An entrustment of three lines written directly.
    void entrustment(const QString& id, const QString& status, int dayOffset = -1)
    {
        // Bypasses the entry dialog, so the status can be chosen freely and no plan is needed. The
        // number is the id with WT_ in front, which the filter and log checks rely on.
        db->conn().execute(QStringLiteral("insert into JYOrderWT_Main (MainId, WTNo, conNo, CustomerNoName, vessel, status,"
                                          " filler, filltime) values (:id, :no, 'XV1', 'GLOBAL', 'MSC ANNA', :st, '李四', :d)"),
                           {{"id", id}, {"no", QStringLiteral("WT_") + id}, {"st", status}, {"d", day(dayOffset)}});
        // Quantities are 10, 20 and 30, a sum of 60 that the printed letter shows. Line ids read
        // W1-1 to W1-3, so a test can address the first, middle or last line.
        for (int i = 1; i <= 3; ++i)
            db->conn().execute(QStringLiteral("insert into JYOrderWT_Sub (SubId, MainId, XHNO, PRTCodeName, SordQty3,"
                                              " SordQty1, OrderUnit, PRTprice) values (:s, :m, :x, '府绸', :q, 2, 'M', 2)"),
                               {{"s", QStringLiteral("%1-%2").arg(id).arg(i)}, {"m", id}, {"x", i}, {"q", 10.0 * i}});
    }
    // The unique_ptr owns the screen, so freeing on close is switched off; otherwise it would be
    // deleted twice. FormShow is called directly to bring the list to its opening state.
    TfrmorderInput_HYWT& open()
    {
        list = std::make_unique<TfrmorderInput_HYWT>();
        list->setFreeOnClose(false);
        list->FormShow();
        return *list;
    }
    // Reads line ids from the data set behind the list, after tab and filters have been applied.
    // Sorting frees the expected values from the order in which the rows arrive.
    QStringList listed()
    {
        QStringList ids;
        for (int r = 0; r < list->Order_Main.recordCount(); ++r)
            ids << list->Order_Main.text(r, list->Order_Main.indexOf(u"SubId"));
        ids.sort();
        return ids;
    }
    // Makes the line current, which is what the toolbar actions work on. A false result means that
    // the line is not in the list now.
    bool focus(const QString& subId) { return list->Order_Main.locate({QStringLiteral("SubId")}, {subId}); }

    std::unique_ptr<TfrmorderInput_HYWT> list;
};

// Follows one entrustment from the plan picker through the first save to a second edit, comparing
// the stored columns each time.
TEST_P(Freight, FilledFromThePlanPickerSavedAndOpenedAgain)
{
    TFrmOrderInPut_HYWT_Sub d;
    const int result = run(d, [&] {
        // The picker is answered here, and other forms go on to the handler that was in place
        // before. It is copied into outer first, since the assignment replaces it.
        onModal = [&, outer = onModal](ui::Form& f) {
            if (auto* p = qobject_cast<TfrmProductOrderNewList_CY_Sel*>(&f)) {
                ASSERT_TRUE(p->Order_Main.locate({"MainId"}, {"PL1"}));
                p->ToolButton3->trigger();
                return;
            }
            outer(f);
        };
        // Typed before the plan is picked. PL1 has a notify party of its own, so the later check
        // shows that the fill leaves a value already entered alone.
        d.setHeaderText("ConPerson2", "手填通知人");
        d.CYNOBtnClick();
        EXPECT_EQ(d.headerText("WTNo"), "WT_XV1");
        EXPECT_EQ(d.headerText("CYNO"), "CY_XV1");
        EXPECT_EQ(d.headerText("KHConNo"), "PO-1");      // the plan has none: the contract's
        EXPECT_EQ(d.headerText("ConPerson2"), "手填通知人");  // the notify party stays
        d.setHeaderText("vessel", "COSCO ARIES");
        box(d, "ifFp")->setChecked(true);
        d.TBSave->trigger();
    });
    ASSERT_EQ(result, ui::mrOk);
    EXPECT_EQ(dialogs.last().text, kShipSaved);
    const QString key = d.EditMainId;
    // The key is made by the save and begins with HY; later steps open the document by it.
    ASSERT_TRUE(key.startsWith("HY"));

    const db::RowSet h = rows("select WTNo, CYNO, conNo, orderNo, BLNo, ConPerson1, conDefstr1, vessel, ifFp, ifzy, status,"
                              " filler, filltime from JYOrderWT_Main");
    ASSERT_EQ(h.rowCount(), 1);
    QStringList head;
    for (int c = 0; c < 12; ++c)
        head << h.text(0, c).trimmed();
    // The first twelve columns, trimmed and compared in one go. BLNo holds the plan's orddefstr3,
    // the tick boxes are stored as T and F, and status is empty for a document not yet audited.
    // The time stamp, column 12, cannot be predicted and is checked on its own.
    EXPECT_EQ(head, QStringList({"WT_XV1", "CY_XV1", "XV1", "JM001", "BIN-7", "计划收货人", "计划地址", "COSCO ARIES", "T", "F",
                                 "", kMe}));
    EXPECT_FALSE(h.isNull(0, 12));
    const QString filltime = h.text(0, 12);
    const db::RowSet l = rows("select SubId, XHNO, SordQty3, PRTprice, Money, PriceUnit, SOrdDefNote4 from JYOrderWT_Sub"
                              " order by XHNO");
    ASSERT_EQ(l.rowCount(), 2);
    EXPECT_DOUBLE_EQ(l.value(0, 2).toDouble(), 100);  // the planned order quantity
    // 100 × 1.235 = 123.5; the plan's 90 would have given 111.15.
    EXPECT_DOUBLE_EQ(l.value(0, 4).toDouble(), 123.5);
    // The contract has a USD and a EUR line; the currency of the first, CS1, is taken.
    EXPECT_EQ(l.text(0, 5), "USD");
    // SOrdDefNote4 keeps the id of the plan line that the row was filled from.
    EXPECT_EQ(l.text(1, 6), "PS2");
    const QString firstLine = l.text(0, 0);

    // Opened again: the same values; a second save keeps the keys and the first save's stamp.
    TFrmOrderInPut_HYWT_Sub again;
    again.EditState = 1;
    again.EditMainId = key;
    EXPECT_EQ(run(again, [&] {
                  EXPECT_EQ(again.headerText("vessel"), "COSCO ARIES");
                  EXPECT_EQ(again.headerText("CYNO"), "CY_XV1");
                  EXPECT_TRUE(box(again, "ifFp")->isChecked());
                  EXPECT_FALSE(box(again, "ifzy")->isChecked());
                  ASSERT_EQ(again.Order_Sub.recordCount(), 2);
                  again.Order_Sub.first();
                  again.Order_Sub.edit();
                  // Just the quantity is set, not the amount, so the 12.35 found later (10 ×
                  // 1.235) must have been worked out by the screen.
                  again.Order_Sub.field("SordQty3").setValue(10);
                  again.Order_Sub.post();
                  again.TBSave->trigger();
              }),
              ui::mrOk);
    EXPECT_EQ(again.EditMainId, key);
    EXPECT_EQ(value("select filltime from JYOrderWT_Main"), filltime.trimmed());
    EXPECT_EQ(value("select Money from JYOrderWT_Sub where SubId=:s", {{"s", firstLine}}).toDouble(), 12.35);
    EXPECT_EQ(count("select count(*) from JYOrderWT_Sub"), 2);
}

// Checks that a line added by hand takes nothing over from the line it was added beside, neither
// on screen nor in the totals after the save.
TEST_P(Freight, AddedLineIsEmpty)
{
    const QString key = saved();  // two lines of 100 and 50
    TFrmOrderInPut_HYWT_Sub d;
    d.EditState = 1;
    d.EditMainId = key;
    EXPECT_EQ(run(d, [&] {
                  d.Order_Sub.first();
                  d.ToolButton1->trigger();
                  ASSERT_EQ(d.Order_Sub.recordCount(), 3);
                  d.Order_Sub.last();
                  // Goes through the fields by index, so a column added later is covered too. The
                  // keys are included: a new line has none before it is saved.
                  for (int c = 0; c < d.Order_Sub.fieldCount(); ++c) {
                      SCOPED_TRACE(d.Order_Sub.fieldDef(c).name.toStdString());
                      EXPECT_TRUE(d.Order_Sub.field(c).trimmed().isEmpty());
                  }
                  d.TBSave->trigger();
              }),
              ui::mrOk);
    // The entrustment's quantity is what its plan lines hold.
    EXPECT_EQ(count("select count(*) from JYOrderWT_Sub"), 3);
    // 100 + 50 and nothing for the added line; had the quantity been copied from the first line,
    // the sum would be 250.
    EXPECT_DOUBLE_EQ(value("select sum(SordQty3) from JYOrderWT_Sub").toDouble(), 150);
    // Just the two lines from the plan point back to a plan line.
    EXPECT_EQ(count("select count(*) from JYOrderWT_Sub where SOrdDefNote4 is not null and SOrdDefNote4<>''"), 2);
}

// Tries refused saves of new documents one after another, then a save that meets an audit made
// while the dialog was open.
TEST_P(Freight, RefusalsKeepTheScreenAndStoreNothing)
{
    // This entrustment takes WT_XV1, which the "number taken" case then collides with. It is also
    // the document edited at the end.
    const QString first = saved();
    struct Case {
        const char* what;
        std::function<void(TFrmOrderInPut_HYWT_Sub&)> prepare;
        QString message;
    };
    // Each case lacks one thing. The blank number is a space, so an untrimmed test for empty would
    // let it through; the case without lines gets a number, so that the lines are what is refused.
    const QList<Case> cases = {
        {"empty number", [](auto& d) { d.FillFromPlan("PL1"); d.setHeaderText("WTNo", " "); }, kFreightNoNumber},
        {"no lines", [](auto& d) { d.setHeaderText("WTNo", "WT_EMPTY"); }, kFreightNoLines},
        {"number taken", [](auto& d) { d.FillFromPlan("PL1"); }, kFreightNumberTaken},
    };
    for (const Case& c : cases) {
        TFrmOrderInPut_HYWT_Sub d;
        EXPECT_EQ(run(d, [&] {
                      c.prepare(d);
                      d.TBSave->trigger();
                  }),
                  ui::mrCancel)
            << c.what;
        EXPECT_EQ(dialogs.last().text, c.message) << c.what;
        // A key left behind by a refused save would make the next attempt look like an edit of a
        // stored document.
        EXPECT_TRUE(d.EditMainId.isEmpty()) << c.what;
    }
    EXPECT_EQ(count("select count(*) from JYOrderWT_Main"), 1);
    EXPECT_EQ(count("select count(*) from JYOrderWT_Sub"), 2);

    // Audited at another station while the dialog was open: the audit stands.
    TFrmOrderInPut_HYWT_Sub d;
    d.EditState = 1;
    d.EditMainId = first;
    EXPECT_EQ(run(d, [&] {
                  // Runs inside the dialog, after the document was loaded as unaudited, so the
                  // save has to look at the stored status again and not at the loaded one.
                  exec("update JYOrderWT_Main set status='1', chker='王五'");
                  d.setHeaderText("vessel", "CHANGED");
                  d.TBSave->trigger();
                  EXPECT_EQ(d.headerText("vessel"), "CHANGED");
              }),
              ui::mrCancel);
    EXPECT_EQ(dialogs.last().text, kFreightAudited);
    // Three columns joined into one text: status 1, the other station's auditor and an empty
    // vessel. Had the save gone through, CHANGED would follow.
    EXPECT_EQ(value("select status || chker || coalesce(vessel,'') from JYOrderWT_Main"), "1王五");
}

// Walks one list through audit, a refused audit, undo, delete and the filters. A list row is a
// line, but the actions work on the whole entrustment, so they are started from different lines of
// it.
TEST_P(Freight, ListAuditUndoAndDeleteWholeEntrustments)
{
    entrustment("W1", "");
    entrustment("W2", "");
    entrustment("W3", "1");
    entrustment("W9", "", -30);  // outside the range
    auto& l = open();
    EXPECT_EQ(l.caption(), "货运委托");
    // W1 and W2 with three lines each. W3 is audited and belongs to another tab, and W9 is thirty
    // days old.
    EXPECT_EQ(listed().size(), 6);  // one row per line
    EXPECT_TRUE(l.TChk->isVisible());
    EXPECT_FALSE(l.ToolButton2->isVisible());

    // Audited from its last line: the whole entrustment, with the auditor and a log row.
    ASSERT_TRUE(focus("W1-3"));
    l.TChk->trigger();
    EXPECT_EQ(dialogs.last().text, "审核成功");
    EXPECT_EQ(value("select status || chker from JYOrderWT_Main where MainId='W1'"), "1" + kMe);
    EXPECT_FALSE(value("select chktime from JYOrderWT_Main where MainId='W1'").isEmpty());
    EXPECT_EQ(listed(), QStringList({"W2-1", "W2-2", "W2-3"}));

    // Audited at another station after the list was read: refused, nothing logged.
    exec("update JYOrderWT_Main set status='1' where MainId='W2'");
    // The list still shows W2 as unaudited, since it was not read again after the update.
    ASSERT_TRUE(focus("W2-1"));
    l.TChk->trigger();
    EXPECT_EQ(dialogs.last().text, "审核失败");
    // Even a refused audit makes the list read again: W2 has left this tab although this station
    // did not audit it.
    EXPECT_TRUE(listed().isEmpty());

    l.cxTabControl1->setCurrentIndex(1);
    // Three audited entrustments of three lines: W1 by this list, W2 by the update and W3 from the
    // start.
    EXPECT_EQ(listed().size(), 9);
    ASSERT_TRUE(focus("W1-2"));
    l.TNOChk->trigger();
    EXPECT_EQ(dialogs.last().text, "撤销成功");
    const db::RowSet w1 = rows("select status, chker, chktime from JYOrderWT_Main where MainId='W1'");
    // Undo sets the status to an empty text but auditor and time to null, so the two must not be
    // tested alike.
    EXPECT_EQ(w1.text(0, 0), "");
    EXPECT_TRUE(w1.isNull(0, 1));
    EXPECT_TRUE(w1.isNull(0, 2));

    // Deleted from its middle line: head and every line go.
    l.cxTabControl1->setCurrentIndex(0);
    ASSERT_TRUE(focus("W1-2"));
    l.TBDel->trigger();
    EXPECT_EQ(count("select count(*) from JYOrderWT_Sub where MainId='W1'"), 0);
    EXPECT_EQ(count("select count(*) from JYOrderWT_Main where MainId='W1'"), 0);
    EXPECT_TRUE(listed().isEmpty());
    // Exactly three rows in the order of the actions; the refused audit of W2 left none.
    EXPECT_EQ(logRows(), (QList<QStringList>{{kMe, "货运委托审核", "委托单号：WT_W1", "成功"},
                                             {kMe, "货运委托撤销审核", "委托单号：WT_W1", "成功"},
                                             {kMe, "货运委托删除", "委托单号：WT_W1", "成功"}}));

    // "完成" shows every entrustment; other rights words never see the audit buttons.
    l.cxTabControl1->setCurrentIndex(2);
    // W2 and W3 remain, W1 is deleted, and W9 is still outside the date range on this tab.
    EXPECT_EQ(listed().size(), 6);
    FormPara1 = QStringLiteral("普通");
    for (int t = 0; t < 3; ++t) {
        l.cxTabControl1->setCurrentIndex(t);
        EXPECT_FALSE(l.TChk->isVisible() || l.TNOChk->isVisible()) << t;
    }
    // Matches part of the number WT_W3. The loop above ended on the third tab, so audited rows are
    // in view.
    l.filterEdit("WTNo")->setText("W3");
    EXPECT_EQ(listed(), QStringList({"W3-1", "W3-2", "W3-3"}));
}

// The audit arrives after the list was read, so the row looks deletable on screen. The delete must
// go by the stored status, remove no line and log nothing.
TEST_P(Freight, DeleteRefusedOnceAuditedElsewhere)
{
    entrustment("W1", "");
    auto& l = open();
    exec("update JYOrderWT_Main set status='1'");
    ASSERT_TRUE(focus("W1-1"));
    l.TBDel->trigger();
    EXPECT_EQ(dialogs.last().text, kFreightMoved);
    EXPECT_EQ(count("select count(*) from JYOrderWT_Sub"), 3);
    EXPECT_TRUE(logRows().isEmpty());
}

// Prints through a recording service, reads the text of the page, and then prints once more with
// the template gone.
TEST_P(Freight, PrintedEntrustmentLetter)
{
    // Templates are looked up in a Report folder below the host folder, so the installed one is
    // copied there before the list prints.
    ASSERT_TRUE(QDir(host.path()).mkpath("Report"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(INSTALLED_REPORT_DIR "/货运委托书.rmf"), host.filePath("Report/货运委托书.rmf")));
    entrustment("W1", "");
    entrustment("W2", "");
    report::RecordingPrintService printer;
    // Puts the recorder in place of the print service for the rest of this test.
    report::ScopedPrintService scope(printer);
    auto& l = open();
    ASSERT_TRUE(focus("W2-2"));
    l.TBPrintClick();
    ASSERT_EQ(printer.jobs.size(), 1);
    EXPECT_EQ(l.CDS_Print.recordCount(), 3);  // every line of that entrustment only
    // Lines are joined and runs of white space reduced to one blank, so the texts are found
    // however the layout breaks them.
    const QString page = printer.jobs[0].document.pageTexts(0).join('\n').simplified();
    // 60.00 is the sum 10 + 20 + 30 of the three lines, which shows that the letter prints a total
    // over the entrustment.
    for (const char* text : {"货 运 委 托 书", "委托单号：WT_W2", "船名：MSC ANNA", "60.00"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(text))) << text << "\n" << page.toStdString();
    EXPECT_EQ(listed().size(), 6);  // the list is read again

    QFile::remove(host.filePath("Report/货运委托书.rmf"));
    l.TBPrintClick();
    EXPECT_TRUE(dialogs.last().text.startsWith("没有找"));
    // Still the one earlier job: a missing template gives a message and sends nothing to the
    // printer.
    EXPECT_EQ(printer.jobs.size(), 1);
}

// Runs the whole suite once for each backend, with the backend's name in the test name.
INSTANTIATE_TEST_SUITE_P(Drivers, Freight, testing_support::allBackends(), testing_support::backendName);

}  // namespace
