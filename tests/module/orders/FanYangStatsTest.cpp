/*
 * Drives the statistics list through its own handlers against a test database and checks what it
 * shows, stores, exports and prints. A test inserts samples and their lines, then calls open(),
 * which loads the form; after that it switches tabs, moves the cursor with focus() and calls
 * handlers. Results are read back from the dataset, the grid, the database and the recorded
 * dialogs and print jobs. The helpers that read the form need open() first. Tab 0 lists samples
 * not yet audited, tab 1 audited ones and tab 2 both.
 */
#include "tests/module/orders/FanYangFixture.h"

#include "module/orders/U_FanYangListHZ.h"
#include "platform/report/PrintService.h"
#include "tests/support/Xlsx.h"

#include <QTabBar>
#include <QTableView>

#include <memory>

namespace {

using namespace fanyang_test;

class FanYangStats : public FanYangTest {
protected:
    void TearDown() override
    {
        // The form goes before the base clean-up. Left to the destructor it would live on past
        // FanYangTest::TearDown, because members are destroyed after TearDown has run.
        form.reset();
        FanYangTest::TearDown();
    }
    TFrmFanYangListHZ& open()
    {
        form = std::make_unique<TFrmFanYangListHZ>();
        form->setFreeOnClose(false);
        form->FormShow();
        return *form;
    }
    // Values come in dataset order and under the current filter, so comparing with an expected
    // list checks sorting and filtering as well as membership.
    QStringList listed(const char* field = "SubId")
    {
        QStringList out;
        for (int r = 0; r < form->Order_Main.recordCount(); ++r)
            out << form->Order_Main.text(r, form->Order_Main.indexOf(QString::fromLatin1(field)));
        return out;
    }
    double cell(int row, const char* field)
    {
        return form->Order_Main.value(row, form->Order_Main.indexOf(QString::fromLatin1(field))).toDouble();
    }
    double footer(const char* field)
    {
        return form->TV1->footerValue(form->TV1->columnByField(QString::fromLatin1(field))).toDouble();
    }
    // The height of the merged cell each row of a column lies in.
    QList<int> spans(const char* field)
    {
        // rowSpan gives the full height for each row a merged cell covers: a cell over rows 0 to 2
        // yields 3, 3, 3 and not 3, 1, 1.
        const int c = form->TV1->columnByField(QString::fromLatin1(field))->index();
        QList<int> out;
        for (int r = 0; r < form->TV1->table()->model()->rowCount(); ++r)
            out << form->TV1->table()->rowSpan(r, c);
        return out;
    }
    bool focus(const QString& subId) { return form->Order_Main.locate({QStringLiteral("SubId")}, {subId}); }

    // Two samples of one day, group and customer: three lines of two colours, then two lines
    // of the colour the first one ended with.
    void twoSamples()
    {
        sample({.id = "S1", .dayOffset = -3, .perScreen = 150, .screens = 4, .printing = 2, .sampleFee = 200,
                .courier = 80, .deduction = 20});
        line("S1-1", "S1", "漂白", 20, 1.85, 20, 1);
        line("S1-2", "S1", "漂白", 15, 1.85, 14, 1);
        line("S1-3", "S1", "藏青", 25, 1.95, 25, 2);
        sample({.id = "S2", .dayOffset = -3, .sampleFee = 100, .courier = 40});
        line("S2-1", "S2", "藏青", 20, 8.5);
        line("S2-2", "S2", "藏青", 20, 8.5);
    }

    std::unique_ptr<TFrmFanYangListHZ> form;
};

TEST_F(FanYangStats, FeesAndFooterSums)
{
    twoSamples();
    // 免费 zeroes the amounts although a fee of 50 and fabric of 10 * 3 are filled in; S4 gets the
    // same from charged = 0. Their quantities still count in the footer: 60 + 40 + 10 + 10 = 120.
    sample({.id = "S3", .dayOffset = -2, .perScreen = 100, .screens = 2, .sampleFee = 50, .settlement = "免费"});
    line("S3-1", "S3", "黑色", 10, 3);
    sample({.id = "S4", .dayOffset = -1, .sampleFee = 50, .charged = 0});
    line("S4-1", "S4", "黑色", 10, 3);
    auto& f = open();
    f.cxTabControl1->setCurrentIndex(2);
    ASSERT_EQ(listed(), (QStringList{"S1-1", "S1-2", "S1-3", "S2-1", "S2-2", "S3-1", "S4-1"}));

    // Fabric and printing per line; screens and the grand total per sample.
    const double s1Total = (20 + 15) * 1.85 + 25 * 1.95 + (20 + 15 + 25) * 2 + 200 + 150 * 4 + 80 - 20;
    // For S1 the fabric is 64.75 + 48.75 = 113.5, printing 60 * 2 = 120 and screens 150 * 4 = 600;
    // with 200 and 80 added and 20 taken off, ZJ is 1093.5. ZWF and ZJ repeat on the lines of a
    // sample, so S1-1 and S1-3 expect the same two values.
    struct Case {
        const char* subId;
        double mlf, smpyf, zwf, zj;
    };
    const Case cases[] = {
        {"S1-1", 37, 40, 600, s1Total},
        {"S1-3", 48.75, 50, 600, s1Total},
        {"S2-2", 170, 0, 0, 340 + 100 + 40},
        {"S3-1", 0, 0, 0, 0},  // free of charge
        {"S4-1", 0, 0, 0, 0},  // fees not charged
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subId);
        ASSERT_TRUE(focus(c.subId));
        // recNo() counts from 0 here, so it serves directly as the row for cell().
        const int r = f.Order_Main.recNo();
        EXPECT_DOUBLE_EQ(cell(r, "MLF"), c.mlf);
        EXPECT_DOUBLE_EQ(cell(r, "SMPYF"), c.smpyf);
        EXPECT_DOUBLE_EQ(cell(r, "ZWF"), c.zwf);
        EXPECT_NEAR(cell(r, "ZJ"), c.zj, 0.005);
    }
    EXPECT_DOUBLE_EQ(footer("PRTOrderQty"), 120);
    EXPECT_DOUBLE_EQ(footer("SOrdQty1"), 59);
    EXPECT_DOUBLE_EQ(footer("SOrdQty2"), 4);
    EXPECT_DOUBLE_EQ(footer("MLF"), 37 + 27.75 + 48.75 + 340);
    EXPECT_DOUBLE_EQ(footer("SMPYF"), 120);
    // Money totals show cents; quantities only the decimals they have.
    const auto footerText = [&f](const char* field) {
        return f.TV1->footerText(f.TV1->columnByField(QString::fromLatin1(field)));
    };
    // SMPYF and PRTOrderQty both sum to 120, so their texts differ by the column's format alone.
    EXPECT_EQ(footerText("MLF"), "453.50");
    EXPECT_EQ(footerText("SMPYF"), "120.00");
    EXPECT_EQ(footerText("PRTOrderQty"), "120");
}

TEST_F(FanYangStats, CellsMergeWithinOneSample)
{
    twoSamples();
    auto& f = open();
    // The spans below are given by row and depend on this order: rows 0 to 2 are S1, rows 3 and 4
    // are S2.
    ASSERT_EQ(listed(), (QStringList{"S1-1", "S1-2", "S1-3", "S2-1", "S2-2"}));
    EXPECT_EQ(f.TV1->bandCount(), 5);

    struct Case {
        const char* field;
        QList<int> spans;
    };
    // S2 repeats quantity and price on both lines and has 0 for SMPYF twice, so the line columns
    // do have equal neighbours that must stay single.
    const Case cases[] = {
        {"OrderNoM", {3, 3, 3, 2, 2}},
        {"OrdDate", {3, 3, 3, 2, 2}},     // equal dates of two samples stay apart
        {"CustomerNo", {3, 3, 3, 2, 2}},
        {"ZWF", {3, 3, 3, 2, 2}},
        {"ZJ", {3, 3, 3, 2, 2}},
        {"OrdQty9", {3, 3, 3, 2, 2}},
        {"PRTColor", {2, 2, 1, 2, 2}},    // 藏青 of S1 and of S2 are neighbours, not one cell
        {"PRTOrderQty", {1, 1, 1, 1, 1}}, // line columns never merge, equal or not
        {"PRTPrice", {1, 1, 1, 1, 1}},
        {"SMPYF", {1, 1, 1, 1, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(spans(c.field), c.spans) << c.field;
}

TEST_F(FanYangStats, AuditWithPaymentAndUndo)
{
    sample({.id = "S1"});
    line("S1-1", "S1", "漂白", 1, 1);
    sample({.id = "S2"});
    line("S2-1", "S2", "漂白", 1, 1);
    auto& f = open();
    EXPECT_TRUE(f.TChk->isVisible());
    EXPECT_FALSE(f.TNoChk->isVisible());

    struct Case {
        const char* subId;
        QString amount;
        QVariant stored;  // OrdQty9 after the audit
    };
    // An empty amount audits the sample without a payment: OrdQty9 is null and the typed note is
    // not stored. For "1,500.5" the thousands separator is dropped, and 1500.5 is stored with the
    // date and note.
    const Case cases[] = {{"S1-1", "", QVariant()}, {"S2-1", "1,500.5", 1500.5}};
    const QDate payDay(2025, 3, 8);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subId);
        ASSERT_TRUE(focus(c.subId));
        // MainId is read before the audit, because the audited row leaves this tab and the cursor
        // no longer stands on it.
        const QString id = f.Order_Main.field("MainId").asString();
        f.TChkClick();
        ASSERT_FALSE(f.PanelSh->isHidden());
        EXPECT_EQ(f.Orddefdate1->date(), QDate::currentDate());
        f.Orddefdate1->setDate(payDay);
        f.ordQty9->setText(c.amount);
        f.OrddefNote1->setText("O'Brien 转账");
        f.Button1Click();
        EXPECT_EQ(dialogs.last().text, kFYAuditDone);
        EXPECT_EQ(dialogs.last().title, "提示信息");
        EXPECT_TRUE(f.PanelSh->isHidden());
        const db::Params key{{"id", id}};
        EXPECT_EQ(text("select Status from JYOrderFY_Main where MainId=:id", key), "1");
        EXPECT_EQ(text("select Chker from JYOrderFY_Main where MainId=:id", key), kMe);
        EXPECT_FALSE(value("select Chktime from JYOrderFY_Main where MainId=:id", key).isNull());
        EXPECT_EQ(value("select OrdQty9 from JYOrderFY_Main where MainId=:id", key), c.stored);
        if (c.stored.isValid()) {
            EXPECT_EQ(db::parseDbDateTime(text("select Orddefdate1 from JYOrderFY_Main where MainId=:id", key)).date(),
                      payDay);
            EXPECT_EQ(text("select OrddefNote1 from JYOrderFY_Main where MainId=:id", key), "O'Brien 转账");
        } else {
            EXPECT_TRUE(value("select OrddefNote1 from JYOrderFY_Main where MainId=:id", key).isNull());
        }
    }
    EXPECT_TRUE(listed().isEmpty());  // both left the tab of open samples

    f.cxTabControl1->setCurrentIndex(1);
    EXPECT_FALSE(f.TChk->isVisible());
    EXPECT_TRUE(f.TNoChk->isVisible());
    ASSERT_TRUE(focus("S2-1"));

    // Cleared so that the exact comparison below sees the undo alone; a confirmation question
    // would show up as a second text.
    dialogs.clear();
    f.TNoChkClick();  // undone without a question
    EXPECT_EQ(dialogs.texts(), (QStringList{kFYUndoDone}));
    EXPECT_EQ(count("select count(*) from JYOrderFY_Main where MainId='S2' and Status='0' and Chker=''"
                    " and Chktime is null and Orddefdate1 is null and OrdQty9=0 and OrddefNote1=''"),
              1);
    EXPECT_EQ(listed(), QStringList{"S1-1"});

    // Back on the open tab with no payment; undone twice or audited twice does nothing.
    f.cxTabControl1->setCurrentIndex(0);
    ASSERT_TRUE(focus("S2-1"));
    // The change bypasses the form, whose list still offers S2-1 as open. The panel therefore
    // appears, and saving has to notice the new status: it reports failure, keeps the panel open
    // and leaves 会计 and the amount 0 in place.
    db.conn().execute("update JYOrderFY_Main set Status='1', Chker='会计' where MainId='S2'");  // another station
    f.TChkClick();
    f.ordQty9->setText("10");
    f.Button1Click();
    EXPECT_EQ(dialogs.last().text, kFYAuditFailed);
    EXPECT_FALSE(f.PanelSh->isHidden());
    EXPECT_EQ(text("select Chker from JYOrderFY_Main where MainId='S2'"), "会计");
    EXPECT_DOUBLE_EQ(value("select OrdQty9 from JYOrderFY_Main where MainId='S2'").toDouble(), 0);
}

TEST_F(FanYangStats, TabsFilterOnTheClient)
{
    sample({.id = "S1", .status = "1", .customer = "GF"});
    line("S1-1", "S1", "漂白", 1, 1);
    sample({.id = "S2", .status = "1", .customer = "JH"});
    line("S2-1", "S2", "漂白", 1, 1);
    // A null status counts as not audited, so S3 appears on tab 0.
    sample({.id = "S3", .status = QVariant(), .customer = "GF"});
    line("S3-1", "S3", "漂白", 1, 1);
    sample({.id = "S4", .dayOffset = -16});  // before the default range
    line("S4-1", "S4", "漂白", 1, 1);
    sample({.id = "S5", .dayOffset = 0});  // today, late in the day
    // 23:50 lies after midnight of the end date, so the range has to cover that whole day and not
    // stop at its first moment.
    db.conn().execute("update JYOrderFY_Main set OrdDate=:d where MainId='S5'",
                      {{"d", QDateTime(QDate::currentDate(), QTime(23, 50))}});
    line("S5-1", "S5", "漂白", 1, 1);

    auto& f = open();
    EXPECT_EQ(f.BegDate->date(), QDate::currentDate().addDays(-15));
    EXPECT_EQ(f.EndDate->date(), QDate::currentDate());
    EXPECT_EQ(listed(), (QStringList{"S3-1", "S5-1"}));
    f.cxTabControl1->setCurrentIndex(1);
    EXPECT_EQ(listed(), (QStringList{"S1-1", "S2-1"}));
    // Lower-case gf matches GF. setText emits textChanged but not textEdited, so the filter has to
    // follow the former.
    f.Panel1->findChild<QLineEdit*>("CustomerNo")->setText("gf");
    EXPECT_EQ(listed(), QStringList{"S1-1"});
    // The customer filter survives the tab change: S2 of JH stays hidden although tab 2 takes both
    // states.
    f.cxTabControl1->setCurrentIndex(2);
    EXPECT_EQ(listed(), (QStringList{"S1-1", "S3-1", "S5-1"}));
}

TEST_F(FanYangStats, ExportKeepsBandsAndPrintRenders)
{
    twoSamples();
    installTemplate(QStringLiteral("放样指示单统计"));
    auto& f = open();

    const QString path = host.filePath("samples.xlsx");
    dialogs.files = {path};
    f.ToolButton2Click();
    ASSERT_EQ(dialogs.fileRequests.size(), 1u);
    EXPECT_TRUE(dialogs.fileRequests[0].path.contains("放样指示单统计"));
    const testing_support::XlsxSheet sheet(path);
    // Row 1 holds the band captions over their columns, row 2 the column captions.
    EXPECT_EQ(sheet.text("P1"), "制网费");
    EXPECT_TRUE(sheet.merged.contains("P1:R1")) << sheet.merged.join(' ').toStdString();
    EXPECT_EQ(sheet.text("S1"), "数码费");
    EXPECT_TRUE(sheet.merged.contains("S1:T1"));
    EXPECT_EQ(sheet.text("AA1"), "收款信息");
    EXPECT_EQ(sheet.text("P2"), "网数");
    EXPECT_EQ(sheet.text("D3"), "PAS1GF");
    EXPECT_DOUBLE_EQ(sheet.number("I3"), 20);

    report::RecordingPrintService printer;
    // Declared after printer so that it is destroyed first, while the service it refers to still
    // exists.
    report::ScopedPrintService scope(printer);
    f.TBPrintClick();
    ASSERT_EQ(printer.jobs.size(), 1);
    const QString page = printer.jobs[0].document.pageTexts(0).join('\n');
    EXPECT_TRUE(page.contains("PAS1GF")) << page.toStdString();
    EXPECT_TRUE(page.contains("PAS2GF"));

    // 查看 opens the sample read-only.
    bool readOnly = false;
    // Runs while the entry form is open, so it is set before the click. readOnly starts false, so
    // the test also fails if no form opens. Line S2-1 has to open its sample, S2.
    inEntry = [&](TFrmFanYangListSub& d) { readOnly = !d.TBSave->isVisible() && !d.Panel1->isEnabled(); };
    ASSERT_TRUE(focus("S2-1"));
    f.ToolButton1Click();
    EXPECT_EQ(entries, QStringList{"S2"});
    EXPECT_TRUE(readOnly);
}

}  // namespace
