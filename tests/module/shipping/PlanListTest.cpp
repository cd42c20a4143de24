/*
 * Tests the list of shipping plans and the picker built on the same base form. Plans are inserted
 * straight into the tables, open() builds the form and loads it, and the tests then switch tabs,
 * set filters and trigger actions, comparing the keys listed, the stored rows, the log and the
 * messages. The entry dialog is not opened here: a recording runner takes its place, stores each
 * call and returns a result the test chooses. Because a list reads the database only at certain
 * moments, several tests change rows behind it to play another station.
 */
#include "module/shipping/U_ProductOrderNewList_CY.h"
#include "module/shipping/U_ProductOrderNewList_CY_Sel.h"
#include "platform/report/PrintService.h"
#include "tests/module/shipping/ShippingFixture.h"

#include <QDir>
#include <QFile>
#include <QTabBar>

#include <memory>
#include <vector>

namespace {

// The session's operator as it is stored, without the spaces around the name in DName. Plans
// filled by kOther test what the operator may see of other people's work.
const QString kMe = QStringLiteral("张三");
const QString kOther = QStringLiteral("李四");

// Owns one list at a time and the record of calls to the entry dialog. Tests reach the form
// through list or through the reference that open() returns.
class PlanList : public ShippingFixture {
protected:
    void SetUp() override
    {
        ShippingFixture::SetUp();
        // A skip in the base SetUp returns from that function only, so it has to be asked for here
        // before going on without a database.
        if (IsSkipped())
            return;
        previous = SetShipEntryRunner([this](QWidget*, const ShipListDesign&, const ShipEntryCall& c) {
            // Storing the call instead of showing the dialog lets a test check the arguments. The
            // result is read at the time of the call, so a test can change entryResult between two
            // clicks.
            entries.push_back(c);
            return entryResult;
        });
    }
    void TearDown() override
    {
        // The list goes first, because the base TearDown deletes the data link and clears the
        // session values the form works with.
        list.reset();
        SetShipEntryRunner(previous);
        ShippingFixture::TearDown();
    }

    // Stores a plan with two lines of 10 and 20 M, so its total quantity is 30. The number is CY_
    // and the order number JM- followed by the id, and the line keys are the id with -1 and -2.
    // Status is a QVariant so that a test can store NULL, and the default date is yesterday,
    // inside the range the list opens with.
    void plan(const QString& id, const QString& filler, const QVariant& status, int dayOffset = -1)
    {
        db->conn().execute(QStringLiteral("insert into JYOrderCY_Main (MainId, CYNO, orderNo, conNO, status, Filler,"
                                          " OrdDate, CustomerNoName) values (:id, :no, :o, 'XV1', :st, :f, :d, 'GLOBAL')"),
                           {{"id", id}, {"no", QStringLiteral("CY_") + id}, {"o", QStringLiteral("JM-") + id},
                            {"st", status}, {"f", filler}, {"d", day(dayOffset)}});
        for (int i = 1; i <= 2; ++i)
            db->conn().execute(QStringLiteral("insert into JYOrderCY_Sub (SubId, MainId, XHNo, PrtCodeName, SordQty1,"
                                              " OrderUnit, PRTPrice, SordQty2) values (:s, :m, :x, '府绸', :q, 'M', 2, 3)"),
                               {{"s", QStringLiteral("%1-%2").arg(id).arg(i)}, {"m", id}, {"x", QString::number(i)},
                                {"q", 10.0 * i}});
    }

    TfrmShipListBase& open(ShipListMode mode = ShipListMode::List)
    {
        // Destroys the form before, so a reference from an earlier open() is no longer valid.
        // Tests that open twice go on through list.
        list.reset();
        if (mode == ShipListMode::List) {
            list = std::make_unique<TfrmProductOrderNewList_CY>();
            // The unique_ptr owns the form. If closing freed it as well, it would be deleted
            // twice.
            list->setFreeOnClose(false);
            list->setCaption(QStringLiteral("出运计划管理"));
        } else {
            list = std::make_unique<TfrmProductOrderNewList_CY_Sel>();
        }
        // Called directly, so the form loads its data without a modal loop and the test keeps
        // control.
        list->FormShow();
        return *list;
    }
    QStringList listed()
    {
        QStringList ids;
        for (int r = 0; r < list->Order_Main.recordCount(); ++r)
            ids << list->Order_Main.text(r, list->Order_Main.indexOf(u"MainId"));
        // Sorted by key, so the checks depend on which plans are listed and not on the order the
        // form shows them in.
        ids.sort();
        return ids;
    }
    bool focus(const QString& id) { return list->Order_Main.locate({QStringLiteral("MainId")}, {id}); }
    void tab(int i) { list->cxTabControl1->setCurrentIndex(i); }
    QStringList shownButtons()
    {
        QStringList out;
        // The names come out in this fixed order, which the expected lists have to follow.
        for (QAction* a : {list->TChk, list->TNOChk, list->TBEdit, list->TBDel})
            if (a->isVisible())
                out << a->objectName();
        return out;
    }

    std::unique_ptr<TfrmShipListBase> list;
    std::vector<ShipEntryCall> entries;
    int entryResult = ui::mrCancel;
    ShipEntryRunner previous;
};

TEST_P(PlanList, TabsRightsAndDates)
{
    // Each plan differs in one respect from P1, which every tab but the audited one should show.
    // Tab 0 holds plans not audited, tab 1 the audited ones and tab 2 both.
    plan("P1", kMe, "0");
    plan("P2", kMe, QVariant());  // NULL counts as not audited
    plan("P3", kMe, "1");
    plan("P4", kOther, "0");
    plan("P5", kMe, "0", -8);   // before the week shown
    plan("P6", kMe, "0", 0);    // today: the end date is inclusive

    auto& l = open();
    EXPECT_EQ(listed(), QStringList({"P1", "P2", "P4", "P6"}));
    EXPECT_EQ(shownButtons(), QStringList({"TChk", "TBEdit", "TBDel"}));
    ASSERT_TRUE(focus("P1"));
    // The total is 10 + 20 from the two lines; it is not a column of the plan's own row.
    EXPECT_DOUBLE_EQ(l.Order_Main.field("ZSordQty1").asFloat(), 30);
    EXPECT_EQ(l.Order_Main.field("OrderUnit").asString(), "M");
    EXPECT_EQ(l.CDS_Sub.recordCount(), 2);
    tab(1);
    EXPECT_EQ(listed(), QStringList({"P3"}));
    EXPECT_EQ(shownButtons(), QStringList({"TNOChk"}));
    tab(2);
    // All but P5, whose date is eight days back. The tab drops the status condition but keeps the
    // date range.
    EXPECT_EQ(listed().size(), 5);
    EXPECT_TRUE(shownButtons().isEmpty());

    // Without "高权限": own plans only, and no audit on any tab.
    FormPara1 = QStringLiteral("普通");
    open();
    EXPECT_EQ(listed(), QStringList({"P1", "P2", "P6"}));
    EXPECT_EQ(shownButtons(), QStringList({"TBEdit", "TBDel"}));
    tab(1);
    EXPECT_TRUE(shownButtons().isEmpty());

    // Number filters match the whole number, or its beginning when asked with "*".
    FormPara1 = QStringLiteral("高权限");
    open();
    tab(2);
    // Setting the text filters the rows at once; no button is needed. CY_P is only the beginning
    // of the numbers, so it matches none, while cy_p1 finds P1 because case is ignored.
    list->filterEdit("CYNO")->setText("CY_P");
    EXPECT_TRUE(listed().isEmpty());
    list->filterEdit("CYNO")->setText("cy_p1");
    EXPECT_EQ(listed(), QStringList({"P1"}));
    list->filterEdit("CYNO")->setText("CY_P*");
    EXPECT_EQ(listed().size(), 5);
    list->filterEdit("CYNO")->clear();
    // The customer filter finds GLOBAL from a part of the name in lower case and needs no star.
    list->filterEdit("CustomerNoName")->setText("glob");
    EXPECT_EQ(listed().size(), 5);

    // "刷新" shows every row while a filter still holds its text, until the next "过滤".
    list->filterEdit("CYNO")->setText("cy_p1");
    EXPECT_EQ(listed(), QStringList({"P1"}));
    list->TBRafresh->trigger();
    EXPECT_EQ(listed().size(), 5);
    EXPECT_EQ(list->filterEdit("CYNO")->text(), "cy_p1");
    list->TBFind->trigger();
    EXPECT_EQ(listed(), QStringList({"P1"}));
}

TEST_P(PlanList, AuditAndUndoWithLogRows)
{
    plan("P1", kMe, "0");
    auto& l = open();
    ASSERT_TRUE(focus("P1"));
    l.TChk->trigger();
    EXPECT_EQ(dialogs.last().text, "审核成功！");
    EXPECT_EQ(dialogs.last().title, ui::kTitleInfo);
    EXPECT_EQ(value("select status from JYOrderCY_Main where MainId='P1'"), "1");
    EXPECT_TRUE(listed().isEmpty());  // refreshed: the plan left the tab

    tab(1);
    ASSERT_TRUE(focus("P1"));
    // Undone at another station meanwhile: refused, nothing logged twice.
    exec("update JYOrderCY_Main set status='0'");
    l.TNOChk->trigger();
    EXPECT_EQ(dialogs.last().text, "撤销审核失败！");
    exec("update JYOrderCY_Main set status='1'");
    l.TBRafresh->trigger();
    ASSERT_TRUE(focus("P1"));
    l.TNOChk->trigger();
    EXPECT_EQ(dialogs.last().text, "撤销审核成功！");
    EXPECT_EQ(value("select status from JYOrderCY_Main where MainId='P1'"), "0");
    // Two rows for three attempts: the refused undo leaves none. The operator is logged without
    // the spaces in DName.
    EXPECT_EQ(logRows(), (QList<QStringList>{{kMe, "出运单审核", "出运单号：CY_P1", "成功"},
                                             {kMe, "出运单撤销审核", "出运单号：CY_P1", "成功"}}));
}

TEST_P(PlanList, DeleteTakesLinesAndChargesAndIsRefusedWhileUsed)
{
    plan("P1", kMe, "0");
    plan("P2", kMe, "0");
    plan("P3", kMe, "0");
    // Gives P1 a charge, to be deleted with it, and P2 an invoice line that names the plan line
    // P2-1. P3 stays free and is audited later, so each plan meets a different outcome.
    exec("insert into JY_CY_money (MainId, MoneyName, Money) values ('P1', '海运费', 100)");
    exec("insert into JYOrderFB_Sub (SubId, MainId, Sorddefstr10) values ('FS1', 'FM1', 'P2-1')");
    auto& l = open();

    ASSERT_TRUE(focus("P1"));
    l.TBDel->trigger();
    // The question is the last message shown, so a successful deletion adds no further one. It is
    // answered Yes without any answer being set.
    EXPECT_EQ(dialogs.shown[dialogs.shown.size() - 1].text, kShipListAskDelete);
    EXPECT_EQ(count("select count(*) from JYOrderCY_Main where MainId='P1'"), 0);
    EXPECT_EQ(count("select count(*) from JYOrderCY_Sub where MainId='P1'"), 0);
    EXPECT_EQ(count("select count(*) from JY_CY_money"), 0);
    // Unlike the audit, the deletion logs the order number JM-P1 and not the plan number.
    EXPECT_EQ(logRows(), (QList<QStringList>{{kMe, "出运单删除", "指出运单：JM-P1", "成功"}}));
    EXPECT_EQ(listed(), QStringList({"P2", "P3"}));

    ASSERT_TRUE(focus("P2"));
    l.TBDel->trigger();
    EXPECT_EQ(dialogs.last().text, kPlanHasInvoice);
    EXPECT_EQ(count("select count(*) from JYOrderCY_Sub where MainId='P2'"), 2);

    // Audited at another station after the list was read.
    exec("update JYOrderCY_Main set status='1' where MainId='P3'");
    ASSERT_TRUE(focus("P3"));
    l.TBDel->trigger();
    EXPECT_EQ(dialogs.last().text, kPlanMoved);
    EXPECT_EQ(count("select count(*) from JYOrderCY_Main where MainId='P3'"), 1);
    EXPECT_EQ(logRows().size(), 1);

    // Answered No: nothing happens.
    dialogs.answers = {ui::mrNo};
    l.TBRafresh->trigger();
    ASSERT_TRUE(focus("P2"));
    l.TBDel->trigger();
    // P2 and P3 are left, P2 this time because of the answer and not because of its invoice.
    EXPECT_EQ(count("select count(*) from JYOrderCY_Main"), 2);
}

TEST_P(PlanList, EntryModes)
{
    plan("P1", kMe, "0");
    auto& l = open();
    ASSERT_TRUE(focus("P1"));
    l.TBEdit->trigger();
    l.ToolButton2->trigger();
    l.ToolButton1->trigger();
    l.Tv1DblClick();
    ASSERT_EQ(entries.size(), 4u);
    // Each row holds EditState, CopyMode and viewOnly for one click, in the order of the clicks
    // above. A double click asks for a copy (1, 99, 0), just as ToolButton2 does, and not for an
    // edit.
    const int expected[][3] = {{1, 0, 0}, {1, 99, 0}, {1, 0, 1}, {1, 99, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(entries[i].EditState, expected[i][0]) << i;
        EXPECT_EQ(entries[i].CopyMode, expected[i][1]) << i;
        EXPECT_EQ(entries[i].viewOnly, expected[i][2] == 1) << i;
        EXPECT_EQ(entries[i].EditMainId, "P1") << i;
    }
    // "新增" reads the list again only after a save.
    plan("P2", kMe, "0");
    l.TBAdd->trigger();
    EXPECT_EQ(listed(), QStringList({"P1"}));
    entryResult = ui::mrOk;
    l.TBAdd->trigger();
    EXPECT_EQ(listed(), QStringList({"P1", "P2"}));
    EXPECT_EQ(entries.back().EditState, 0);
    EXPECT_TRUE(entries.back().EditMainId.isEmpty());
}

TEST_P(PlanList, PickerOffersAuditedPlansOfEveryOperator)
{
    // P1 and P2 are audited and 0 to 20 days old, P3 is not audited, and P4 is 40 days old. The
    // picker's opening range thus has to reach back at least 20 days but less than 40, and the
    // lower right must not hide the other operator's P2.
    plan("P1", kMe, "1");
    plan("P2", kOther, "1", -20);
    plan("P3", kMe, "0");
    plan("P4", kMe, "1", -40);
    FormPara1 = QStringLiteral("普通");
    auto& p = open(ShipListMode::Picker);
    p.SelectMode = 1;
    EXPECT_EQ(p.caption(), "出运计划选择");
    EXPECT_FALSE(p.cxTabControl1->isVisible());
    EXPECT_EQ(listed(), QStringList({"P1", "P2"}));
    for (QAction* a : {p.TBAdd, p.TBEdit, p.TBDel, p.ToolButton2, p.ToolButton1, p.TChk, p.TNOChk, p.TBExport})
        EXPECT_FALSE(a->isVisible()) << a->objectName().toStdString();

    // An older plan is reached by widening the range.
    p.BegDate->setDate(QDate::currentDate().addDays(-60));
    p.TBRafresh->trigger();
    EXPECT_EQ(listed(), QStringList({"P1", "P2", "P4"}));

    // The caller's protocol: the chosen plan's key on OK.
    onModal = [&](ui::Form& f) {
        auto& picker = static_cast<TfrmShipListBase&>(f);
        ASSERT_TRUE(picker.Order_Main.locate({"MainId"}, {"P2"}));
        picker.ToolButton3->trigger();
    };
    {
        TfrmProductOrderNewList_CY_Sel chooser;
        chooser.SelectMode = 1;
        ASSERT_EQ(chooser.showModal(), ui::mrOk);
        EXPECT_EQ(chooser.currentKey(), "P2");
    }
    // With no handler left nobody chooses a plan, and the chooser below ends as cancelled.
    onModal = nullptr;
    {
        // Cancelled: no key.
        TfrmProductOrderNewList_CY_Sel chooser;
        EXPECT_EQ(chooser.showModal(), ui::mrCancel);
    }

    // Undone meanwhile: not chosen, the picker stays open and shows what is on offer.
    exec("update JYOrderCY_Main set status='0' where MainId='P1'");
    ASSERT_TRUE(focus("P1"));
    p.ToolButton3->trigger();
    EXPECT_EQ(dialogs.last().text, kPlanNotAudited);
    EXPECT_EQ(p.modalResult(), ui::mrNone);
    EXPECT_FALSE(listed().contains("P1"));
}

TEST_P(PlanList, PrintedShippingNotice)
{
    ASSERT_TRUE(QDir(host.path()).mkpath("Report"));
    // The form looks for its template in the Report folder below the host folder, which is a
    // temporary one here. The installed template is copied, so the test prints with the real
    // layout.
    ASSERT_TRUE(QFile::copy(QStringLiteral(INSTALLED_REPORT_DIR "/出运通知单.rmf"), host.filePath("Report/出运通知单.rmf")));
    plan("P1", kMe, "0");
    // Declared before the scope, so it is still alive when the scope ends and stops using it.
    report::RecordingPrintService printer;
    report::ScopedPrintService scope(printer);
    auto& l = open();
    ASSERT_TRUE(focus("P1"));
    l.TBPrintClick();
    ASSERT_EQ(printer.jobs.size(), 1);
    EXPECT_EQ(l.CDS_Print.recordCount(), 2);
    // Seller and destination are not stored in the plan. They come from the contract, found
    // through the plan's conNO XV1.
    EXPECT_EQ(l.CDS_Print.field("SYRName1").asString(), "SELLER CO");
    EXPECT_EQ(l.CDS_Print.field("ToPlace").asString(), "LOS ANGELES");
    // Line breaks and runs of spaces become single spaces, so the texts are found wherever the
    // layout breaks them. 30.00 is the total of the two lines.
    const QString page = printer.jobs[0].document.pageTexts(0).join('\n').simplified();
    for (const char* text : {"SELLER CO", "出运单号：CY_P1", "目的地：LOS ANGELES", "30.00"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(text))) << text << "\n" << page.toStdString();

    // Without its template the same click must give a message and send nothing, so the job count
    // stays at 1.
    QFile::remove(host.filePath("Report/出运通知单.rmf"));
    l.TBPrintClick();
    EXPECT_TRUE(dialogs.last().text.startsWith("没有找"));
    EXPECT_EQ(printer.jobs.size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Drivers, PlanList, testing_support::allBackends(), testing_support::backendName);

}  // namespace
