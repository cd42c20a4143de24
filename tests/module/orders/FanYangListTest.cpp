/*
 * Runs the sample list screen over stored rows and checks what it shows, deletes, opens for entry
 * and prints. A test stores its rows first and then calls open, which loads them into a form that
 * the test class owns. The helpers listed and focus work on the rows the form holds in memory,
 * while count reads the tables, so a test can change a row behind the form and see whether the
 * screen notices. Entry dialogs opened from the list are played by the fixture's inEntry.
 */
#include "tests/module/orders/FanYangFixture.h"

#include "module/common/OperRules.h"
#include "module/orders/U_FanYangList.h"
#include "platform/report/PrintService.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QTabBar>

#include <memory>

namespace {

using namespace fanyang_test;

class FanYangList : public FanYangTest {
protected:
    void TearDown() override
    {
        // The form goes first, because the base class deletes the data link the form works with.
        form.reset();
        FanYangTest::TearDown();
    }
    TFrmFanYangList& open()
    {
        form = std::make_unique<TFrmFanYangList>();
        // The form belongs to the unique_ptr. If it also freed itself on closing, it would be
        // deleted twice.
        form->setFreeOnClose(false);
        form->FormShow();
        return *form;
    }
    // Sorted, so the tests do not depend on the order of the grid. Rows are read by index, which
    // leaves the focused sample where it is.
    QStringList listed()
    {
        QStringList ids;
        for (int r = 0; r < form->Order_Main.recordCount(); ++r)
            ids << form->Order_Main.text(r, form->Order_Main.indexOf(u"MainId"));
        ids.sort();
        return ids;
    }
    // Makes the sample the current one, which the button handlers act on; false when the list does
    // not hold it.
    bool focus(const QString& id) { return form->Order_Main.locate({QStringLiteral("MainId")}, {id}); }

    std::unique_ptr<TFrmFanYangList> form;
};

TEST_F(FanYangList, TabsRightsAndLines)
{
    sample({.id = "M0"});
    sample({.id = "M1", .status = "1"});
    sample({.id = "MN", .status = QVariant()});  // no status counts as not audited
    sample({.id = "O0", .filler = kOther});
    // Expected under none of the tabs: with its date 45 days back it lies outside the period the
    // list shows.
    sample({.id = "OLD", .dayOffset = -45});
    line("M0-1", "M0", "漂白", 10, 2, 9, 1);
    line("M0-2", "M0", "藏青", 5.5, 2, 5, 0.5);

    struct Case {
        QString rights;
        int tab;
        QStringList ids;
        bool edit;  // 修改 and 删除 shown
    };
    const Case cases[] = {
        {"", 0, {"M0", "MN"}, true},
        {"", 1, {"M1"}, false},
        {"", 2, {"M0", "M1", "MN"}, false},
        {"高权限", 0, {"M0", "MN", "O0"}, true},
    };
    auto& f = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        // Set before the reload, because the form is already open and has to pick up the changed
        // rights with its next query.
        FormPara1 = c.rights;
        // A tab bar sends no change signal when the current tab is selected again, so the rows
        // would not be reloaded; the refresh button does it instead.
        if (f.cxTabControl1->currentIndex() == c.tab)
            f.TBRafreshClick();
        else
            f.cxTabControl1->setCurrentIndex(c.tab);
        EXPECT_EQ(listed(), c.ids);
        EXPECT_EQ(f.TBEdit->isVisible(), c.edit);
        EXPECT_EQ(f.TBDel->isVisible(), c.edit);
    }

    // The lines follow the focused sample, with their sums.
    ASSERT_TRUE(focus("M0"));
    EXPECT_EQ(f.CDS_Sub.recordCount(), 2);
    // 10 and 5.5 give 15.5, and in the next check 1 and 0.5 give 1.5.
    EXPECT_DOUBLE_EQ(f.TV2->footerValue(f.TV2->columnByField("PRTOrderQty")).toDouble(), 15.5);
    EXPECT_DOUBLE_EQ(f.TV2->footerValue(f.TV2->columnByField("SOrdQty2")).toDouble(), 1.5);
    // Still listed because the last case left the higher rights in force. It has no lines, so
    // those of M0 must disappear.
    ASSERT_TRUE(focus("O0"));
    EXPECT_EQ(f.CDS_Sub.recordCount(), 0);

    // The panel narrows the rows in memory.
    f.Panel1->findChild<QLineEdit*>("OrderNo")->setText("m0");
    // The order number is PAM0GF, so the filter ignores case and matches in the middle of the
    // text.
    EXPECT_EQ(listed(), QStringList{"M0"});
}

TEST_F(FanYangList, DeleteRules)
{
    // Needed to see the other user's sample at all; as the first check shows, seeing it does not
    // give the right to delete it.
    FormPara1 = QStringLiteral("高权限");
    sample({.id = "O0", .filler = kOther});
    sample({.id = "M0"});
    sample({.id = "M1"});
    line("M0-1", "M0", "漂白", 1, 1);
    line("M0-2", "M0", "藏青", 1, 1);
    auto& f = open();

    ASSERT_TRUE(focus("O0"));
    f.TBDelClick();
    EXPECT_EQ(dialogs.last().text, kNotOwnerText);

    dialogs.clear();
    // One answer for one question. The second attempt below has none scripted, and its deletion
    // goes through.
    dialogs.answers = {ui::mrNo};
    ASSERT_TRUE(focus("M0"));
    f.TBDelClick();
    EXPECT_EQ(dialogs.texts(), QStringList{kFYAskDelete});
    EXPECT_EQ(count("select count(*) from JYOrderFY_Main where MainId='M0'"), 1);

    f.TBDelClick();
    EXPECT_EQ(count("select count(*) from JYOrderFY_Main where MainId='M0'"), 0);
    // The lines must go with their header, or they would stay behind without a sample.
    EXPECT_EQ(count("select count(*) from JYOrderFY_Sub where MainId='M0'"), 0);
    EXPECT_EQ(listed(), (QStringList{"M1", "O0"}));

    // Audited by another station after the list was loaded: refused, nothing lost.
    db.conn().execute("update JYOrderFY_Main set Status='1' where MainId='M1'");
    dialogs.clear();
    ASSERT_TRUE(focus("M1"));
    f.TBDelClick();
    // The loaded row still says open, so the question is asked; the refusal comes afterwards, when
    // the deletion meets the changed status in the database.
    EXPECT_EQ(dialogs.texts(), (QStringList{kFYAskDelete, kFYAuditedNoDelete}));
    EXPECT_EQ(count("select count(*) from JYOrderFY_Main where MainId='M1'"), 1);

    // Seen audited on the tab of all samples: refused before asking.
    f.cxTabControl1->setCurrentIndex(2);
    dialogs.clear();
    ASSERT_TRUE(focus("M1"));
    f.TBDelClick();
    // The reloaded row already shows the audit, so there is one message and no question.
    EXPECT_EQ(dialogs.texts(), QStringList{kFYAuditedNoDelete});
}

TEST_F(FanYangList, EntryOpensByModeAndTheListFollows)
{
    sample({.id = "M0"});
    line("M0-1", "M0", "漂白", 1, 1);
    auto& f = open();
    ASSERT_TRUE(focus("M0"));

    // 修改 of a sample audited meanwhile never opens the entry.
    db.conn().execute("update JYOrderFY_Main set Status='1'");
    f.TBEditClick();
    EXPECT_EQ(dialogs.texts(), QStringList{kFYAudited});
    // The hook notes every entry dialog that is shown, so an empty list proves that none was.
    EXPECT_TRUE(entries.isEmpty());
    db.conn().execute("update JYOrderFY_Main set Status='0'");

    // Stays set for the rest of the test, so the edit, the copy and the new sample are all played
    // by this script.
    inEntry = [](TFrmFanYangListSub& d) {
        d.setHeaderText("ConNo", "XV-7");
        d.TBSave->trigger();
    };
    f.TBEditClick();
    ASSERT_EQ(entries, QStringList{"M0"});
    // The list was queried again, so the sample is looked up anew before its row is read.
    ASSERT_TRUE(focus("M0"));
    EXPECT_EQ(f.Order_Main.field("ConNo").asString(), "XV-7");  // queried again after OK

    // Copy and add give new samples; both show after their save.
    f.ToolButton2Click();
    f.TBAddClick();
    EXPECT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[1], "");  // the copy forgot its source's key before showing
    // One from the edit and one from the copy; the new sample reported its failed check instead.
    EXPECT_EQ(dialogs.texts().count(kFYSaved), 2);
    // The added one failed its checks (no customer): only the copy was stored.
    EXPECT_EQ(listed().size(), 2);
}

TEST_F(FanYangList, PrintChoosesTemplateAndPrices)
{
    installTemplate(QStringLiteral("放样指示单"));
    installTemplate(QStringLiteral("放样指示单发票"));
    sample({.id = "M0", .customer = "GF", .perScreen = 150, .screens = 4});
    // Three lines in two colours, so a count of colours differs from a count of lines. The price
    // 1.95 occurs once and serves below as the sign that prices were printed.
    line("M0-1", "M0", "漂白", 20, 1.85);
    line("M0-2", "M0", "漂白", 15, 1.85);
    line("M0-3", "M0", "藏青", 25, 1.95);

    report::RecordingPrintService printer;
    // Sends print jobs to the recorder while it is in scope. The recorder is declared first, so it
    // outlives the scope that refers to it.
    report::ScopedPrintService scope(printer);
    auto& f = open();
    ASSERT_TRUE(focus("M0"));
    f.TBPrintClick();
    EXPECT_FALSE(f.Panel4->isHidden());
    EXPECT_EQ(f.PrintIndex(), 0);

    struct Case {
        int index;
        QString title;
        bool prices;
    };
    // The first two choices print the same title and differ in the prices; the third uses the
    // invoice template.
    const Case cases[] = {{0, "放 样 指 示 单", true}, {1, "放 样 指 示 单", false}, {2, "放样指示单发票", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        f.SetPrintIndex(c.index);
        f.Button1Click();
        // Every print adds one job and the choices run from 0 upwards, so after choice 1 there
        // must be two. The ASSERT also guards the last() below against an empty list.
        ASSERT_EQ(printer.jobs.size(), c.index + 1);
        const QString page = printer.jobs.last().document.pageTexts(0).join('\n');
        EXPECT_TRUE(page.contains(c.title)) << page.toStdString();
        EXPECT_EQ(page.contains("1.95"), c.prices) << page.toStdString();
        EXPECT_FALSE(f.Panel4->isHidden());  // stays open for the next report
    }
    // The sums over the sample's lines.
    EXPECT_EQ(f.CDS_Print.field("ColorGS").asInt(), 2);
    EXPECT_DOUBLE_EQ(f.CDS_Print.field("PYZJ").asFloat(), 60);
    // 37 + 27.75 + 48.75 = 113.5, compared with a tolerance because the products are
    // floating-point sums.
    EXPECT_NEAR(f.CDS_Print.field("MLMoney").asFloat(), 20 * 1.85 + 15 * 1.85 + 25 * 1.95, 1e-9);

    // A missing template is named; nothing printed.
    QFile::remove(host.filePath("Report/放样指示单发票.rmf"));
    f.SetPrintIndex(2);
    f.Button1Click();
    EXPECT_TRUE(dialogs.last().text.startsWith("没有找"));
    EXPECT_TRUE(dialogs.last().text.endsWith("Report/放样指示单发票.rmf")) << dialogs.last().text.toStdString();
    // Still the three jobs from the loop: the missing file was noticed before anything reached the
    // printer.
    EXPECT_EQ(printer.jobs.size(), 3);

    f.Image2Click();
    EXPECT_TRUE(f.Panel4->isHidden());
}

}  // namespace
