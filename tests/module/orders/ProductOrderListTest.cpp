/*
 * Drives the production order list form against a real database: listing by status tab, number
 * search, completing, deleting, printing and opening the entry form. A test sets the global login,
 * rights and factory, inserts orders and lines, then calls open(), which builds the form and runs
 * its show handler. It focuses a row, because the form's actions work on the current one, and
 * calls the handler directly. Results are read back from the form, the recorded dialogs, the
 * recorded entry calls, and the order and log tables. The globals are shared by all tests, so
 * SetUp and TearDown both reset them.
 */
#include "module/common/BtnEdit.h"
#include "module/host/U_DataLink.h"
#include "module/orders/U_OrderInPut.h"
#include "module/orders/U_ProductOrderNewList.h"
#include "module/pickers/U_FjList10.h"
#include "platform/report/PrintService.h"
#include "platform/ui/Host.h"
#include "platform/ui/ScriptedDialogs.h"
#include "tests/support/TestDb.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTabBar>
#include <QTemporaryDir>

#include <memory>

namespace {

using testing_support::TestDb;

// The logged-in operator, and the default owner of the orders that order() inserts.
const QString kMe = QStringLiteral("张三");
const QString kOther = QStringLiteral("李四");

// Filled by position, so giving a day means spelling out status, filler, kind and factory before
// it. The defaults describe an order of the logged-in operator, dated yesterday, with no contract.
struct Order {
    const char* id;
    const char* status = nullptr;  // nullptr: NULL
    const char* filler = "张三";
    const char* kind = "";
    const char* factory = "棉厂";
    int day = -1;
    const char* conNo = "";
};

// Run on the embedded database and on the server: the list procedure's SQL must hold on both.
class ProductOrderList : public ::testing::TestWithParam<testing_support::Backend> {
protected:
    void SetUp() override
    {
        TEXTILE_REQUIRE_BACKEND(GetParam());
        DataLink_Ombrelin = new TDataLink_Ombrelin(nullptr);
        DataLink_Ombrelin->ADOLink.open(db.connectionString());
        ui::setHostFolder(host.path());
        // The blanks around the name are deliberate: the form has to trim the login before
        // comparing it with Filler or writing it to the log, where plain kMe is expected.
        DName = QStringLiteral(" ") + kMe + QStringLiteral(" ");
        FormPara.clear();
        FormPara1.clear();
        FormPara3.clear();
        // Entry calls are recorded instead of opening the entry form. The runner replaced here is
        // kept so that TearDown can put it back.
        previousRunner = SetOrderEntryRunner([this](QWidget*, const OrderEntryCall& c) { entries.push_back(c); });
    }
    void TearDown() override
    {
        // The form goes first, while the data link it works on still exists. Left to the member
        // destructors, it would outlive the link deleted below.
        form.reset();
        SetOrderEntryRunner(previousRunner);
        ui::setHostFolder({});
        DName.clear();
        FormPara.clear();
        FormPara1.clear();
        FormPara3.clear();
        delete DataLink_Ombrelin;
    }

    static QString day(int offset) { return QDate::currentDate().addDays(offset).toString(Qt::ISODate); }

    void order(const Order& o)
    {
        // Each order gets the number NO- plus its id and the customer PO OWN-PO, so a test can
        // tell the order's own PO from a contract's. A null status pointer is bound as an empty
        // QVariant and stored as NULL.
        db.conn().execute(
            QStringLiteral("insert into JYOrder_Main (MainId, OrderNo, ConNo, KHConNo, status, Filler, OrdDate, FillTime,"
                           " RanFactory, OrderKind, CustomerNoName) values (:id, :no, :con, 'OWN-PO', :st, :f, :d, :t,"
                           " :fac, :k, 'ACME')"),
            {{"id", o.id}, {"no", QStringLiteral("NO-") + o.id}, {"con", o.conNo},
             {"st", o.status ? QVariant(o.status) : QVariant()}, {"f", o.filler}, {"d", day(o.day)},
             {"t", day(o.day) + " 08:00:00"}, {"fac", o.factory}, {"k", o.kind}});
    }
    void line(const QString& subId, const QString& mainId, double qty, const QString& unit = "M",
              const QString& color = "藏青")
    {
        db.conn().execute(QStringLiteral("insert into JYOrder_Sub (SubId, MainId, PRTColor, PRTOrderQty, OrderUnit)"
                                         " values (:s, :m, :c, :q, :u)"),
                          {{"s", subId}, {"m", mainId}, {"c", color}, {"q", qty}, {"u", unit}});
    }

    // Destroys the form opened before, so references from an earlier call are dead after this one.
    // Kind, rights and factory must be set before the show handler runs, because the first listing
    // already depends on them.
    TfrmProductOrderNewList& open(const QString& kind = {})
    {
        form.reset();
        form = std::make_unique<TfrmProductOrderNewList>();
        // The unique_ptr owns the form; freeing itself on close would lead to a second delete.
        form->setFreeOnClose(false);
        form->OrderKind = kind;
        // The log tests expect this caption in the Model column.
        form->setCaption(QStringLiteral("生产指示单"));
        form->FormShow();
        return *form;
    }

    // Reads the cells by row number, so the focused row stays where it is. The ids are sorted,
    // which keeps the expectations independent of the query's order.
    QStringList listed()
    {
        QStringList ids;
        for (int r = 0; r < form->Order_Main.recordCount(); ++r)
            ids << form->Order_Main.text(r, form->Order_Main.indexOf(u"MainId")).trimmed();
        ids.sort();
        return ids;
    }
    // Returns false when the order is not listed, so callers assert on it before running an action
    // that would otherwise hit another row.
    bool focus(const QString& id) { return form->Order_Main.locate({QStringLiteral("MainId")}, {id}); }
    int count(const QString& sql, const db::Params& p = {}) { return db.conn().select(sql, p).value(0, 0).toInt(); }
    // Reads the table, not the form, and reports NULL as '0', the same way the list treats an
    // unscheduled order.
    QString statusOf(const QString& id)
    {
        return db.conn()
            .select("select isnull(status,'0') from JYOrder_Main where MainId=:id", {{"id", id}})
            .text(0, 0)
            .trimmed();
    }
    // Ordered by LogId so that entries can be compared in the sequence they were written.
    QList<QStringList> logRows()
    {
        const db::RowSet r = db.conn().select(
            QStringLiteral("select operor, Model, acction, opevent, result from SY_SysLog order by LogId"));
        QList<QStringList> out;
        for (int i = 0; i < r.rowCount(); ++i)
            out << QStringList{r.value(i, 0).toString(), r.value(i, 1).toString(), r.value(i, 2).toString(),
                               r.value(i, 3).toString(), r.value(i, 4).toString()};
        return out;
    }

    TestDb db{GetParam()};
    QTemporaryDir host;
    ui::ScriptedDialogs dialogs;
    std::unique_ptr<TfrmProductOrderNewList> form;
    std::vector<OrderEntryCall> entries;
    OrderEntryRunner previousRunner;
};

TEST_P(ProductOrderList, TabsListTheirStatusWithComputedColumns)
{
    order({"A0"});                          // NULL status counts as unscheduled
    order({"A1", "0", "张三", "", "棉厂", 0, "HT-1"});  // dated today: the end date is inclusive
    order({"B1", "1"});
    order({"C1", "2"});
    order({"OLD", "0", "张三", "", "棉厂", -16});  // before the default range
    // The two quantities make 150.5, a total that would show any rounding to whole metres. B1
    // below mixes M and KG, so its 10 and 3 must give no total at all.
    line("A1-1", "A1", 100, "M", "藏青");
    line("A1-2", "A1", 50.5, "M", "米白");
    line("B1-1", "B1", 10, "M");
    line("B1-2", "B1", 3, "KG");
    db.conn().execute("insert into JYOrderCon_Main (MainId, ConNo, KHConNo) values ('K1', 'HT-1', 'PO-777')");

    auto& f = open();
    struct Case {
        int tab;
        QStringList ids;
        bool edit, del, complete, reopen;
    };
    // The first three tabs list status 0 or NULL, 1 and 2, each with only the actions that fit
    // that status. The last one lists them all and offers none of these four actions.
    const Case cases[] = {
        {0, {"A0", "A1"}, true, true, false, false},
        {1, {"B1"}, false, false, true, false},
        {2, {"C1"}, false, false, false, true},
        {3, {"A0", "A1", "B1", "C1"}, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        f.cxTabControl1->setCurrentIndex(c.tab);
        EXPECT_EQ(listed(), c.ids);
        EXPECT_EQ(f.TBEdit->isVisible(), c.edit);
        EXPECT_EQ(f.TBDel->isVisible(), c.del);
        EXPECT_EQ(f.Tchk->isVisible(), c.complete);
        EXPECT_EQ(f.Tnochk->isVisible(), c.reopen);
    }
    EXPECT_EQ(f.Tnochk->objectName(), "TNochk");
    EXPECT_EQ(f.TBAttach->objectName(), "ToolButton4");

    // The loop ends on the last tab, which lists every status; that is why A1, B1 and A0 can all
    // be focused from here on.
    ASSERT_TRUE(focus("A1"));
    EXPECT_DOUBLE_EQ(f.Order_Main.field("ZQty").asFloat(), 150.5);
    EXPECT_EQ(f.Order_Main.field("OrderUnit").asString(), "M");
    EXPECT_EQ(f.Order_Main.field("OrderNoM").asString(), "NO-A1");
    EXPECT_EQ(f.Order_Main.field("KHConNo").asString(), "PO-777");  // the contract's PO
    // Focusing an order also loads its lines, so the detail rows and the footer total follow the
    // row chosen above.
    ASSERT_EQ(f.CDS_Sub.recordCount(), 2);
    EXPECT_EQ(f.CDS_Sub.text(1, f.CDS_Sub.indexOf(u"PRTColor")), "米白");
    EXPECT_DOUBLE_EQ(f.TV2->footerValue(f.TV2->columnByField("PRTOrderQty")).toDouble(), 150.5);

    // Metres and kilograms are not added up.
    ASSERT_TRUE(focus("B1"));
    EXPECT_TRUE(f.Order_Main.field("ZQty").isNull());
    EXPECT_EQ(f.Order_Main.field("OrderUnit").asString(), "");
    EXPECT_EQ(f.Order_Main.field("KHConNo").asString(), "OWN-PO");  // no contract: the order's own
    ASSERT_TRUE(focus("A0"));
    EXPECT_EQ(f.CDS_Sub.recordCount(), 0);

    // The panel filter narrows the rows without a query.
    f.FilterEdit("OrderNoM")->setText("a1");
    EXPECT_EQ(listed(), (QStringList{"A1"}));
}

TEST_P(ProductOrderList, RightsKindAndFactoryHoldInListSearchAndRecentNumbers)
{
    order({"MINE", "0"});
    order({"THEIRS", "0", "李四"});
    order({"SAMPLE", "0", "张三", "打样"});
    order({"NULLKIND", "0"});
    // Needs its own update because order() binds the kind as text and cannot store NULL. A NULL
    // kind has to count as ordinary, like an empty one.
    db.conn().execute("update JYOrder_Main set OrderKind=null where MainId='NULLKIND'");
    order({"DYE", "0", "张三", "", "涤厂"});
    order({"OLDMINE", "1", "张三", "", "棉厂", -400});

    struct Case {
        const char* rights;
        const char* kind;
        const char* factory;
        QStringList ids;
    };
    // Without high rights only the operator's own orders appear. The factory narrows the list when
    // it is set. The kind splits samples from the rest: 打样 lists only SAMPLE, while 其它 lists the
    // ordinary orders, here DYE with its empty kind.
    const Case cases[] = {
        {"", "", "", {"DYE", "MINE", "NULLKIND"}},
        {"高权限", "", "", {"DYE", "MINE", "NULLKIND", "THEIRS"}},
        {"", "打样", "", {"SAMPLE"}},
        {"高权限", "其它", "涤厂", {"DYE"}},
        {"", "", "棉厂", {"MINE", "NULLKIND"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rights) + "/" + c.kind + "/" + c.factory);
        FormPara1 = QString::fromUtf8(c.rights);
        FormPara3 = QString::fromUtf8(c.factory);
        auto& f = open(QString::fromUtf8(c.kind));
        EXPECT_EQ(listed(), c.ids);
        QStringList recent;
        // Cuts off the leading NO- so that the combo's numbers can be compared with the expected
        // ids.
        for (int i = 0; i < f.ComboBox1->count(); ++i)
            recent << f.ComboBox1->itemText(i).mid(3);
        recent.removeAll("OLDMINE");  // another status: the combo ignores the tab
        recent.sort();
        EXPECT_EQ(recent, c.ids);
        // Print and the colour matcher only for high rights.
        EXPECT_EQ(f.TBPrint->isVisible(), c.rights == QStringLiteral("高权限"));
        // Asks isHidden() because isVisible() is also false for a widget whose window has not been
        // shown, and here only the show handler was called. The actions above have no such
        // dependency.
        EXPECT_EQ(!f.Button2->isHidden(), c.rights == QStringLiteral("高权限"));
    }

    // The number search lifts the dates, the status tab and the kind: from the 未排单 tab
    // of the ordinary list an old scheduled order and a sample order are found. What the
    // login may see still holds: another operator's and another factory's orders stay out.
    FormPara1.clear();
    // With this factory and no high rights, DYE and THEIRS must stay out of the number search,
    // although both numbers contain NO-.
    FormPara3 = QStringLiteral("棉厂");
    auto& f = open();
    ASSERT_EQ(f.cxTabControl1->currentIndex(), 0);
    f.OrderNoM->setText(QStringLiteral("NO-"));
    f.ConNoKeyPress(f.OrderNoM);
    EXPECT_EQ(listed(), (QStringList{"MINE", "NULLKIND", "OLDMINE", "SAMPLE"}));
    // Typed in lower case, and only NO-OLDMINE contains it, so the search ignores case.
    f.OrderNoM->setText(QStringLiteral("no-o"));
    f.ConNoKeyPress(f.OrderNoM);
    EXPECT_EQ(listed(), (QStringList{"OLDMINE"}));
    // The same from the sample list.
    auto& samples = open(QStringLiteral("打样"));
    samples.OrderNoM->setText(QStringLiteral("NO-"));
    samples.ConNoKeyPress(samples.OrderNoM);
    EXPECT_EQ(listed(), (QStringList{"MINE", "NULLKIND", "OLDMINE", "SAMPLE"}));
    auto& g = open();
    // Two bytes or blanks do not search; quotes and wildcards are searched for as typed.
    struct Search {
        const char* text;
        bool searches;
    };
    // A Chinese character counts as two bytes, so 中 is too short and 中文 is long enough. None of
    // the searched texts occurs in an order number, so a search that ran shows as 0 rows and one
    // that did not leaves the 2 rows.
    const Search searches[] = {{"NO", false}, {"   ", false}, {"中", false}, {"中文", true},
                               {"x' or 1=1 --", true}, {"%%%", true}};
    for (const Search& s : searches) {
        SCOPED_TRACE(s.text);
        // Brings back the ordinary listing, MINE and NULLKIND, so that an empty result from the
        // previous text cannot pass for this one's.
        g.TBRafreshClick();
        ASSERT_EQ(g.ADOQueryMain.recordCount(), 2);
        g.OrderNoM->setText(QString::fromUtf8(s.text));
        g.ConNoKeyPress(g.OrderNoM);
        EXPECT_EQ(g.ADOQueryMain.recordCount(), s.searches ? 0 : 2);
        g.OrderNoM->clear();
    }
}

TEST_P(ProductOrderList, QueryOnlyModeHidesChanges)
{
    // The mode is a global and has to be set before open().
    FormPara = QStringLiteral("查询");
    // An unscheduled order is the case where edit and delete would normally be offered, so on the
    // first tab it is the mode that hides them.
    order({"Q1", "0"});
    auto& f = open();
    for (int tab = 0; tab < 4; ++tab) {
        f.cxTabControl1->setCurrentIndex(tab);
        for (QAction* a : {f.TBAdd, f.ToolButton2, f.TBEdit, f.TBDel})
            EXPECT_FALSE(a->isVisible()) << tab << a->text().toStdString();
        EXPECT_TRUE(f.ToolButton1->isVisible());
    }
}

TEST_P(ProductOrderList, CompleteAndReopenAreLoggedAndRefusedWhenStale)
{
    FormPara1 = QStringLiteral("高权限");
    order({"S1", "1", "李四"});  // another's order: no owner rule for the status
    auto& f = open();
    f.cxTabControl1->setCurrentIndex(1);
    ASSERT_TRUE(focus("S1"));
    f.TchkClick();
    EXPECT_EQ(dialogs.last().text, kOrderCompleted);
    EXPECT_EQ(dialogs.last().title, "提示信息");
    EXPECT_EQ(statusOf("S1"), "2");
    // The order now has status 2 and must leave the tab for status 1, which shows that the list is
    // read again after the change.
    EXPECT_TRUE(listed().isEmpty());

    f.cxTabControl1->setCurrentIndex(2);
    ASSERT_TRUE(focus("S1"));
    f.TnochkClick();
    EXPECT_EQ(dialogs.last().text, kOrderReopened);
    EXPECT_EQ(statusOf("S1"), "1");
    EXPECT_EQ(logRows(), (QList<QStringList>{{kMe, "生产指示单", "订单完成", "指示单号：NO-S1", "成功"},
                                             {kMe, "生产指示单", "订单撤销完成", "指示单号：NO-S1", "成功"}}));

    // Another station completes it while this list still shows it scheduled.
    f.cxTabControl1->setCurrentIndex(1);
    ASSERT_TRUE(focus("S1"));
    db.conn().execute("update JYOrder_Main set status='2' where MainId='S1'");
    // The row on screen still says status 1, so the refusal has to come from checking the status
    // in the database. A refused change adds no log row.
    f.TchkClick();
    EXPECT_EQ(dialogs.last().text, kOrderCompleteFailed);
    EXPECT_EQ(logRows().size(), 2);
    EXPECT_TRUE(listed().isEmpty());  // refreshed
}

TEST_P(ProductOrderList, DeleteRefusedWhileSomethingPointsAtTheOrder)
{
    struct Case {
        const char* what;
        const char* sql;
        const char* message;
    };
    // The references use three different keys: the line id D1-1, the order id D1 and the order
    // number NO-D1. Each has to be looked up by its own key. A batch is reported with its own
    // message.
    const Case cases[] = {
        {"greige issue", "insert into Contract_Cloth_LLMx (MXId, OrdSubId) values ('X', 'D1-1')", "已产生数据不能删除!"},
        {"issue ledger", "insert into Contract_Cloth_LL (LLID, OrdSubId) values ('X', 'D1-1')", "已产生数据不能删除!"},
        {"shipping plan", "insert into JYOrderCY_Sub (SubId, MainId, Sorddefstr10) values ('X', 'CY', 'D1-1')",
         "已产生数据不能删除!"},
        {"ledger entry", "insert into YF_Money_CR (YFID, MainId) values ('X', 'D1')", "已产生数据不能删除!"},
        {"purchase contract", "insert into Contract_Main (MainId, OrderNo) values ('X', 'NO-D1')", "已产生数据不能删除!"},
        {"batch", "insert into JYOrder_Sub_AnPai (APID, MainId) values ('X', 'D1')", "已回仓不能删除数据!"},
    };
    order({"D1", "0"});
    line("D1-1", "D1", 5);
    auto& f = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db.conn().execute(QString::fromUtf8(c.sql));
        ASSERT_TRUE(focus("D1"));
        dialogs.clear();
        f.TBDelClick();
        // The dialogs were cleared just before, so a single text means the refusal came without a
        // confirmation question first.
        EXPECT_EQ(dialogs.texts(), (QStringList{QString::fromUtf8(c.message)}));
        EXPECT_EQ(count("select count(*) from JYOrder_Sub where MainId='D1'"), 1);
        // Empties all the referring tables so that the next case is blocked by its own row alone.
        for (const char* t : {"Contract_Cloth_LLMx", "Contract_Cloth_LL", "JYOrderCY_Sub", "YF_Money_CR", "Contract_Main",
                              "JYOrder_Sub_AnPai"})
            db.conn().execute(QStringLiteral("delete from %1").arg(QString::fromUtf8(t)));
    }

    // Another's order, whatever the rights.
    FormPara1 = QStringLiteral("高权限");
    order({"D2", "0", "李四"});
    // The rights changed after the form was opened. The refresh takes them up, otherwise the other
    // operator's D2 would not be listed and could not be focused.
    f.TBRafreshClick();
    ASSERT_TRUE(focus("D2"));
    dialogs.clear();
    f.TBDelClick();
    EXPECT_EQ(dialogs.texts(), (QStringList{"不能操作他人的数据!"}));

    // Scheduled at another station since the list was read.
    ASSERT_TRUE(focus("D1"));
    db.conn().execute("update JYOrder_Main set status='1' where MainId='D1'");
    dialogs.clear();
    dialogs.answers = {ui::mrYes};
    // The operator answers yes, yet the status is checked again in the database. The order stays
    // and nothing is logged.
    f.TBDelClick();
    EXPECT_EQ(dialogs.last().text, kOrderChangedMeanwhile);
    EXPECT_EQ(count("select count(*) from JYOrder_Main where MainId='D1'"), 1);
    EXPECT_TRUE(logRows().isEmpty());

    // Nothing in the way: the order, its lines and its attachments go, and the log says so.
    db.conn().execute("update JYOrder_Main set status='0' where MainId='D1'");
    // Both files hang on the key D1 and differ only in their type, so deleting by key alone would
    // also take the contract's file.
    db.conn().execute("insert into TP_File (TFID, WBID, TFType, FileName) values ('F1', 'D1', '指示单', 'a.pdf'),"
                      " ('F2', 'D1', '合同', 'b.pdf')");
    f.TBRafreshClick();
    ASSERT_TRUE(focus("D1"));
    dialogs.clear();
    dialogs.answers = {ui::mrNo};
    // Answering no must leave everything in place. The log check further down finds one row, so
    // this attempt wrote none.
    f.TBDelClick();
    EXPECT_EQ(count("select count(*) from JYOrder_Main where MainId='D1'"), 1);
    dialogs.answers = {ui::mrYes};
    f.TBDelClick();
    EXPECT_EQ(count("select count(*) from JYOrder_Main where MainId='D1'"), 0);
    EXPECT_EQ(count("select count(*) from JYOrder_Sub where MainId='D1'"), 0);
    EXPECT_EQ(count("select count(*) from TP_File where TFID='F1'"), 0);
    EXPECT_EQ(count("select count(*) from TP_File where TFID='F2'"), 1);  // a contract's file of that key
    EXPECT_EQ(logRows(), (QList<QStringList>{{kMe, "生产指示单", "指示单删除", "指示单号：NO-D1", "成功"}}));
    EXPECT_EQ(listed(), (QStringList{"D2"}));
}

TEST_P(ProductOrderList, PrintingSchedulesOnlyWhatWentToThePrinter)
{
    FormPara1 = QStringLiteral("高权限");
    order({"P1", "0"});
    line("P1-1", "P1", 120, "M", "藏青");
    line("P1-2", "P1", 80, "M", "米白");
    order({"P2", "2"});
    line("P2-1", "P2", 5);
    report::RecordingPrintService printer;
    // Installs the recording printer until the end of the test. It is declared after the printer,
    // so it is destroyed first and never refers to a dead one.
    report::ScopedPrintService scope(printer);
    auto& f = open();
    // The tab for all statuses keeps P1 listed after printing has moved it to status 1, and shows
    // the completed P2 as well.
    f.cxTabControl1->setCurrentIndex(3);

    // No template: the operator is told where it should be; nothing printed or scheduled.
    ASSERT_TRUE(focus("P1"));
    // The host folder is a new, empty temporary directory, so the template cannot be found yet.
    f.TBPrintClick();
    EXPECT_TRUE(dialogs.last().text.startsWith("没有找"));
    EXPECT_TRUE(dialogs.last().text.endsWith("Report/生产指示单.rmf"));
    EXPECT_TRUE(printer.jobs.isEmpty());
    EXPECT_EQ(statusOf("P1"), "0");

    ASSERT_TRUE(QDir(host.path()).mkpath("Report"));
    // Uses the installed template itself, so the page checks below also cover its fields.
    ASSERT_TRUE(QFile::copy(QStringLiteral(INSTALLED_REPORT_DIR "/生产指示单.rmf"), host.filePath("Report/生产指示单.rmf")));
    // The preview closed without printing.
    printer.previewPrints = false;
    f.TBPrintClick();
    // Opening the preview records a job even if nothing is printed, so a job alone must not
    // schedule the order.
    ASSERT_EQ(printer.jobs.size(), 1);
    EXPECT_EQ(statusOf("P1"), "0");

    printer.previewPrints = true;
    f.TBPrintClick();
    ASSERT_EQ(printer.jobs.size(), 2);
    EXPECT_EQ(statusOf("P1"), "1");
    // jobs[0] is the preview closed without printing; this is the one that was printed.
    const QString page = printer.jobs[1].document.pageTexts(0).join('\n');
    // 200 is not a stored quantity but the total of 120 and 80, so the page has to add up the
    // lines.
    for (const char* want : {"NO-P1", "藏青", "米白", "120", "200"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(want))) << want << page.toStdString();
    EXPECT_EQ(f.CDS_Print.recordCount(), 2);

    // A completed order prints and stays completed.
    ASSERT_TRUE(focus("P2"));
    f.TBPrintClick();
    EXPECT_EQ(printer.jobs.size(), 3);
    EXPECT_EQ(statusOf("P2"), "2");
}

TEST_P(ProductOrderList, ColourMatcherIsAssigned)
{
    FormPara1 = QStringLiteral("高权限");
    order({"M1", "0", "李四"});
    auto& f = open();
    ASSERT_TRUE(focus("M1"));
    // The name is typed with blanks around it and is expected in the table without them.
    f.ordperson3->setText(QStringLiteral(" 孙红 "));
    f.Button2Click();
    EXPECT_EQ(dialogs.last().text, kOrderCompleted);
    EXPECT_EQ(db.conn().select("select ordperson3 from JYOrder_Main").text(0, 0), "孙红");
    EXPECT_TRUE(logRows().isEmpty());  // the assignment writes no log row
    // The assignment reloads the list, so the order is focused again before its new value is read.
    ASSERT_TRUE(focus("M1"));
    EXPECT_EQ(f.Order_Main.field("ordperson3").asString(), "孙红");  // refreshed

    // The order is gone meanwhile: failure, no log row.
    db.conn().execute("delete from JYOrder_Main");
    // The list still shows the order, but the update finds no row to change, which has to be
    // reported as a failure.
    f.Button2Click();
    EXPECT_EQ(dialogs.last().text, kOrderCompleteFailed);
    EXPECT_TRUE(logRows().isEmpty());
}

TEST_P(ProductOrderList, EntryCallsCarryTheKindAndTheOwnerRule)
{
    FormPara1 = QStringLiteral("高权限");
    order({"E1", "0", "李四", "打样"});
    order({"E2", "0", "张三", "打样"});
    auto& f = open(QStringLiteral("打样"));
    ASSERT_TRUE(focus("E1"));
    f.TBEditClick();
    // Editing another operator's order is refused even with high rights. Copying and viewing the
    // same order are allowed, as the calls below show.
    EXPECT_EQ(dialogs.texts(), (QStringList{"不能操作他人的数据!"}));
    f.ToolButton2Click();  // copy
    f.ToolButton1Click();  // view
    ASSERT_TRUE(focus("E2"));
    f.TBEditClick();
    f.TBAddClick();
    // Copy, view, edit and add, in that order; the refused edit must not have reached the runner.
    // The assertion stops the test before the indexed reads if the count is wrong.
    ASSERT_EQ(entries.size(), 4u);
    for (const OrderEntryCall& e : entries)
        EXPECT_EQ(e.OrderKind, "打样");
    EXPECT_EQ(entries[0].CopyMode, 99);
    EXPECT_EQ(entries[0].EditMainId, "E1");
    EXPECT_TRUE(entries[1].viewOnly);
    EXPECT_EQ(entries[2].EditState, 1);
    EXPECT_EQ(entries[2].EditOrderNo, "NO-E2");
    EXPECT_FALSE(entries[2].viewOnly);
    EXPECT_EQ(entries[3].EditState, 0);

    // The entry itself: a view saves nothing and changes nothing.
    SetOrderEntryRunner({});
    // The flags start with the opposite of what is expected, so the test also fails if the entry
    // form never appears.
    bool saveShown = true, headerEnabled = true, linesEditable = true;
    QString kind;
    dialogs.onModal = [&](ui::Form& form) {
        // Reads the controls while the form is still modal; the copies outlive it, whatever
        // happens to the entry afterwards.
        if (auto* entry = dynamic_cast<TfrmOrderInPut*>(&form)) {
            saveShown = entry->TBSave->isVisible();
            headerEnabled = entry->ScrollBox1->isEnabled();
            linesEditable = entry->Tv1->isEditable();
            kind = entry->OrderKind;
        }
    };
    f.ToolButton1Click();
    EXPECT_FALSE(saveShown);
    EXPECT_FALSE(headerEnabled);
    EXPECT_FALSE(linesEditable);
    EXPECT_EQ(kind, "打样");
}


TEST_P(ProductOrderList, ListProcedureResolvesTheConditionNamesAndCarriesTheLabelColumns)
{
    order({"V1", "1", "张三", "", "棉厂", -3, "HT-V"});
    order({"V2", "1", "张三", "", "棉厂", -2});
    // These values belong to V1 only, so a condition on xsType has to leave V2 out.
    db.conn().execute("update JYOrder_Main set xsType='长度换算净重', LBName='卷标签', NLBName='包标签', PiZhong=0.3,"
                      " XS=0.2, KouFenQty=20 where MainId='V1'");
    struct Case {
        const char* where;
        QStringList ids;
    };
    // Each condition starts with " and" because it extends the procedure's own condition. Filler
    // is written both bare and with the alias A, and both spellings have to resolve without being
    // ambiguous among the joined tables.
    const Case cases[] = {
        {"", {"V1", "V2"}},
        {" and Filler='张三' and A.Filler='张三' and A.status='1' and RanFactory='棉厂'", {"V1", "V2"}},
        {" and xsType='长度换算净重'", {"V1"}},
        {" and orderno like '%V2%'", {"V2"}},
        {" and conno like '%HT-V%'", {"V1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        db::Query q(db.conn());
        q.setSql("exec P_View_Order :begdate,:enddate,:WSql");
        q.setParam("begdate", day(-3));  // from the first day up to, not including, the last
        q.setParam("enddate", day(0));
        q.setParam("WSql", QString::fromUtf8(c.where));
        q.open();
        QStringList ids;
        for (q.first(); !q.eof(); q.next())
            ids << q["MainId"].asString().trimmed();
        ids.sort();
        EXPECT_EQ(ids, c.ids);
        // Checks only that the columns exist, since most of them are empty for one of the orders.
        for (const char* col : {"OrderNoM", "ZQty", "OrderUnit", "KHConNo", "LBName", "NLBName", "PiZhong", "Xs", "xsType",
                                "KouFenQty", "ordperson3", "DlyDate"})
            EXPECT_TRUE(q.hasField(QString::fromUtf8(col))) << col;
    }
    db::Query q(db.conn());
    q.setSql("exec P_View_Order :begdate,:enddate,:WSql");
    q.setParam("begdate", day(-2));
    q.setParam("enddate", day(-1));
    q.setParam("WSql", QString());
    q.open();
    // V2 is dated on the begin date itself and is included; V1, one day earlier, is not.
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q["MainId"].asString(), "V2");
}

TEST_P(ProductOrderList, OperatorNamesAreQuotedAndAttachmentsOpenForTheOrder)
{
    // Replaces the login from SetUp. The apostrophe has to reach the query as part of the name;
    // unquoted, it would end the text literal early.
    DName = QStringLiteral("O'Brien");
    order({"Q1", "0", "O'Brien"});
    // This owner reads like a piece of SQL but is plain data, so it belongs to a different
    // operator and the order must not be listed.
    order({"Q2", "0", "x' or '1'='1"});
    auto& f = open();
    EXPECT_EQ(listed(), (QStringList{"Q1"}));

    ConnStr = db.connectionString();  // the attachment list keeps its own connection
    QString shownFor;
    // Notes for which order and file kind the attachment list was opened. Any other modal form
    // leaves the text empty, and the check below fails.
    dialogs.onModal = [&shownFor](ui::Form& form) {
        if (auto* list = dynamic_cast<TfrmFjList10*>(&form))
            shownFor = list->OwnerId + "/" + list->FileKind;
    };
    ASSERT_TRUE(focus("Q1"));
    f.AttachClick();
    EXPECT_EQ(dialogs.modalForms, (QStringList{"frmFjList10"}));
    // 指示单 is the file kind that deleting an order removes along with it, so the attachments opened
    // here are the same ones.
    EXPECT_EQ(shownFor, "Q1/指示单");
    // TearDown does not reset this global, so the test clears it itself.
    ConnStr.clear();
}

}  // namespace

// Runs every test above once for each backend and puts the backend's name into the test name, so a
// failure shows which database it came from.
INSTANTIATE_TEST_SUITE_P(Drivers, ProductOrderList, testing_support::allBackends(), testing_support::backendName);
