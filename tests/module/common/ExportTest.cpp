/*
 * Exports grids to real xlsx files in a temporary host folder, reads the sheets back and compares
 * cells, number formats and merged ranges with what the grid shows. The Export fixture sets the
 * host folder and scripts the dialogs, so file names and answers are queued before a call and the
 * requests and messages are inspected after it. Selection builds on it with an open query and a
 * column list, and acts on the field selection dialog from a callback while that dialog is shown.
 * The ticked captions are kept in an INI file under the host folder, which links one run of the
 * dialog to the next.
 */
#include "module/common/GridExport.h"
#include "module/common/U_SelExportField.h"
#include "platform/data/DataSet.h"
#include "platform/data/Query.h"
#include "platform/ui/Host.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/ui/grid/Grid.h"
#include "tests/support/TestDb.h"
#include "tests/support/Xlsx.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

// GoogleTest finds PrintTo by the namespace of its argument, so it must stand where QString is
// declared, also when Qt is built inside a namespace of its own. With it, failures show readable
// text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << s.toStdString(); }
QT_END_NAMESPACE

namespace {

using testing_support::TestDb;
using Sheet = testing_support::XlsxSheet;
using testing_support::zipEntry;

double excelSerial(const QDate& d)
{
    // Excel counts days so that 1 March 1900 is 61, because it includes a 29 February 1900 that
    // never existed. Counting from 30 December 1899 matches this for later dates: 5 March 2024
    // gives 45356.
    return double(QDate(1899, 12, 30).daysTo(d));
}

// Order lines with a Chinese text, a number, a date, a Boolean and a note column.
void fillLines(db::DataSet& ds)
{
    // The tests rely on this order and on these rows: ConNo is field 0, the quantities add up to
    // 1254.5, and the third row leaves quantity, date and Boolean NULL. Fields must be set before
    // createDataSet(), and rows come after it.
    ds.setFields({{"ConNo", db::FieldType::Text, 20},
                  {"Customer", db::FieldType::Text, 20},
                  {"Qty", db::FieldType::Float, 0},
                  {"OrdDate", db::FieldType::DateTime, 0},
                  {"Done", db::FieldType::Boolean, 0},
                  {"Note", db::FieldType::Text, 40}});
    ds.createDataSet();
    ds.appendRow({"HT-001 棉布", "甲公司", 1234.5, QDateTime(QDate(2024, 3, 5), QTime(0, 0)), true, "急"});
    ds.appendRow({"HT-002", "乙公司", 20, QDateTime(QDate(2024, 3, 6), QTime(0, 0)), false, QVariant()});
    ds.appendRow({"HT-003", "甲公司", QVariant(), QVariant(), QVariant(), "普通"});
}

void addLineColumns(ui::GridTableView& v)
{
    // Five columns are visible and Note is hidden, so a plain export fills A to E. Quantity
    // carries a sum both for the whole grid and for each group.
    v.addColumns({
        {.name = "v1ConNo", .caption = "合同号", .field = "ConNo", .width = 90},
        {.name = "v1Customer", .caption = "客户", .field = "Customer"},
        {.name = "v1Qty", .caption = "数量", .field = "Qty", .displayFormat = "#,0.00",
         .footerKind = ui::SummaryKind::Sum, .footerFormat = "#,0.00", .groupFooterKind = ui::SummaryKind::Sum},
        {.name = "v1OrdDate", .caption = "日期", .field = "OrdDate", .editor = ui::EditorKind::Date},
        {.name = "v1Done", .caption = "完成", .field = "Done"},
        {.name = "v1Note", .caption = "备注", .field = "Note", .visible = false},
    });
}

class Export : public ::testing::Test {
protected:
    void SetUp() override { ui::setHostFolder(host.path()); }
    // The host folder is global state; resetting it keeps a later test from using a directory that
    // is removed with this fixture.
    void TearDown() override { ui::setHostFolder(QString()); }
    QString file(const QString& name) const { return host.filePath(name); }

    QTemporaryDir host;
    ui::ScriptedDialogs dialogs;
};

TEST_F(Export, WholeGridKeepsNumbersDatesChineseTextAndFooter)
{
    db::DataSet ds;
    fillLines(ds);
    ui::GridTableView view;
    addLineColumns(view);
    view.setShowFooter(true);
    view.setDataSet(&ds);

    QString error;
    ASSERT_TRUE(WriteGridToXlsx(file("lines.xlsx"), view, &error)) << error.toStdString();
    // Row 1 holds the captions and rows 2 to 4 the three lines, which puts the footer in row 5.
    const Sheet s(file("lines.xlsx"));
    EXPECT_EQ(s.text("A1"), "合同号");
    EXPECT_EQ(s.text("E1"), "完成");
    EXPECT_FALSE(s.cells.contains("F1")) << "the hidden column is not exported";
    EXPECT_FALSE(s.strings.contains("备注"));
    EXPECT_FALSE(s.strings.contains("急"));
    EXPECT_EQ(s.text("A2"), "HT-001 棉布");
    EXPECT_EQ(s.text("B3"), "乙公司");
    ASSERT_TRUE(s.isNumber("C2"));
    EXPECT_DOUBLE_EQ(s.number("C2"), 1234.5);
    ASSERT_TRUE(s.isNumber("D2"));
    EXPECT_DOUBLE_EQ(s.number("D2"), excelSerial(QDate(2024, 3, 5)));
    // Booleans are written as the Boolean cell type with 1 for true, not as text.
    EXPECT_EQ(s.cells.value("E2").type, "b");
    EXPECT_EQ(s.text("E2"), "1");
    EXPECT_FALSE(s.cells.contains("C4")) << "a NULL stays an empty cell";
    // The footer row follows the last line.
    ASSERT_TRUE(s.isNumber("C5"));
    EXPECT_DOUBLE_EQ(s.number("C5"), 1254.5);
    EXPECT_FALSE(s.cells.contains("A6"));
    // Numbers and dates keep the pictures the grid shows them with.
    const QByteArray styles = zipEntry(file("lines.xlsx"), QStringLiteral("xl/styles.xml"));
    // The grid's picture "#,0.00" is not Excel's notation; the export has to turn it into
    // "#,##0.00" for the thousands separators to appear.
    EXPECT_TRUE(styles.contains("formatCode=\"#,##0.00\""));
    EXPECT_TRUE(styles.contains("formatCode=\"yyyy-mm-dd\""));
}

TEST_F(Export, GroupedGridIsWrittenWithEveryGroupExpanded)
{
    db::DataSet ds;
    fillLines(ds);
    ui::GridTableView view;
    addLineColumns(view);
    view.setGroupFooters(true);
    view.setDataSet(&ds);
    view.groupBy(view.columnByField("Customer"));
    // Everything is collapsed on purpose: the export must not depend on what is open on the
    // screen. allRows(true) lists the rows in expanded order to compare with.
    view.collapseAll();
    const QList<ui::GridRowRef> rows = view.allRows(true);

    ASSERT_TRUE(WriteGridToXlsx(file("grouped.xlsx"), view));
    const Sheet s(file("grouped.xlsx"));
    // The grouped column leaves the columns, as on the screen.
    EXPECT_EQ(s.text("A1"), "合同号");
    EXPECT_EQ(s.text("B1"), "数量");
    int dataRows = 0;
    for (int i = 0; i < rows.size(); ++i) {
        // Row i of the list, counted from 0, stands in sheet row i + 2, because the captions take
        // row 1.
        const QString r = QString::number(i + 2);
        switch (rows[i].kind) {
        case ui::GridRowKind::Group:
            EXPECT_EQ(s.text("A" + r), rows[i].text);
            // A group heading spans the four columns that remain once Customer has left the five
            // visible ones.
            EXPECT_TRUE(s.merged.contains("A" + r + ":D" + r));
            break;
        case ui::GridRowKind::Data:
            ++dataRows;
            EXPECT_EQ(s.text("A" + r), ds.text(rows[i].dataRow, 0));
            break;
        case ui::GridRowKind::GroupFooter:
            EXPECT_TRUE(s.isNumber("B" + r));
            break;
        }
    }
    EXPECT_EQ(dataRows, 3);
    // The last group, 甲公司, sums its two lines, the empty quantity counting nothing.
    ASSERT_EQ(rows.last().kind, ui::GridRowKind::GroupFooter);
    // Two groups, three lines and two group footers make 7 rows, so the last footer is in sheet
    // row 8, that is rows.size() + 1.
    EXPECT_DOUBLE_EQ(s.number("B" + QString::number(rows.size() + 1)), 1234.5);
}

// Excel shows "#,##0.##" as "60." for a whole number: each number gets the format that shows
// it as the grid does, in the cells and in the footer.
TEST_F(Export, NumberPicturesShowWholeNumbersWithoutAPoint)
{
    // The format is chosen after rounding: 59.996 shows as 60 and so gets no decimal part. A
    // quoted % is plain text and leaves 12 as 12%, while a bare % multiplies by 100 and shows 0.25
    // as 25%. In "0.0#" one decimal is required, so the point stays even for 60.
    const struct {
        const char* picture;
        double value;
        const char* format;  // as written to the workbook
        const char* shown;   // in the grid
    } cases[] = {
        {"#,0.##", 60, "#,##0", "60"},
        {"#,0.##", 1234.5, "#,##0.##", "1,234.5"},
        {"#,0.##", 59.996, "#,##0", "60"},
        {"#,0.##", -1200.001, "#,##0", "-1,200"},
        {"0.##'%';-0.##'%'", 12, "0\"%\";\"-\"0\"%\"", "12%"},
        {"0.##'%';-0.##'%'", -12.25, "0.##\"%\";\"-\"0.##\"%\"", "-12.25%"},
        {"0.#%", 0.25, "0%", "25%"},
        {"0.#%", 0.255, "0.#%", "25.5%"},
        {"合计:#,0.##", 60, "\"合计:\"#,##0", "合计:60"},
        {"#,0.00", 60, "#,##0.00", "60.00"},
        {"0.0#", 60, "0.0#", "60.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.picture) + " " + std::to_string(c.value));
        db::DataSet ds;
        ds.setFields({{"Qty", db::FieldType::Float, 0}});
        ds.createDataSet();
        // With a single row the sum equals the value, so cell and footer must end up with the same
        // format.
        ds.appendRow({c.value});
        ui::GridTableView view;
        view.addColumns({{.name = "v1Qty", .caption = "数量", .field = "Qty", .displayFormat = c.picture,
                          .footerKind = ui::SummaryKind::Sum, .footerFormat = c.picture}});
        view.setShowFooter(true);
        view.setDataSet(&ds);
        EXPECT_EQ(view.cellText(0, view.column(0)), QString::fromUtf8(c.shown));

        ASSERT_TRUE(WriteGridToXlsx(file("n.xlsx"), view));
        const Sheet s(file("n.xlsx"));
        ASSERT_TRUE(s.isNumber("A2"));
        EXPECT_EQ(s.format("A2"), QString::fromUtf8(c.format));
        ASSERT_TRUE(s.isNumber("A3"));
        EXPECT_EQ(s.format("A3"), QString::fromUtf8(c.format)) << "the footer";
    }
}

TEST_F(Export, SaveDialogAndMessages)
{
    db::DataSet ds;
    fillLines(ds);
    ui::Grid grid;
    addLineColumns(*grid.view());
    grid.view()->setDataSet(&ds);

    struct Case {
        const char* answer;  // the file dialog's answer, relative to the host folder; "" cancels
        bool withGrid;
        const char* message;  // nullptr: none
        const char* written;  // the file expected afterwards
    };
    // The save dialog appears even when there is no grid, and the failure is reported after it. A
    // name without an extension gets .xlsx, and a folder that does not exist leads to the message
    // that the file could not be created.
    const Case cases[] = {
        {"", true, nullptr, nullptr},
        {"a", false, "导出失败!", nullptr},
        {"b", true, "成功导出!", "b.xlsx"},
        {"c.xlsx", true, "成功导出!", "c.xlsx"},
        {"missing/d.xlsx", true, "创建失败,源文件可能处于编辑状态!", nullptr},
    };
    for (const Case& c : cases) {
        // Requests and messages pile up in the scripted dialogs; without this the counts of one
        // below would fail from the second case on.
        dialogs.clear();
        dialogs.files = {*c.answer ? file(c.answer) : QString()};
        ExportGridToXls(QStringLiteral("合同列表"), c.withGrid ? &grid : nullptr);
        ASSERT_EQ(dialogs.fileRequests.size(), 1u);
        EXPECT_EQ(dialogs.fileRequests[0].kind, ui::FileRequest::Save);
        EXPECT_EQ(dialogs.fileRequests[0].path, "合同列表.xlsx");
        EXPECT_TRUE(dialogs.fileRequests[0].filter.contains("*.xlsx"));
        if (c.message) {
            ASSERT_EQ(dialogs.shown.size(), 1u) << c.answer;
            EXPECT_EQ(dialogs.last().text, c.message);
            EXPECT_EQ(dialogs.last().title, "提示信息");
        } else {
            EXPECT_TRUE(dialogs.shown.empty()) << c.answer;
        }
        if (c.written)
            EXPECT_EQ(Sheet(file(c.written)).text("A2"), "HT-001 棉布");
    }
    // Nothing half-written is left behind by the failure.
    EXPECT_EQ(QDir(host.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"b.xlsx", "c.xlsx"}));

    // The dialog adds the extension itself, so its overwrite question sees the final name;
    // a bare name that comes back anyway asks before an existing workbook is replaced.
    for (const int answer : {ui::mrNo, ui::mrYes}) {
        dialogs.clear();
        QFile stale(file("b.xlsx"));
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        // Three bytes mark the old file, and no workbook is that small. A size of 3 afterwards
        // means the file was kept, which must happen for the answer No and not for Yes.
        stale.write("old");
        stale.close();
        dialogs.files = {file("b")};
        dialogs.answers = {answer};
        ExportGridToXls(QStringLiteral("合同列表"), &grid);
        EXPECT_EQ(dialogs.fileRequests[0].defaultSuffix, "xlsx");
        ASSERT_FALSE(dialogs.shown.empty());
        EXPECT_TRUE(dialogs.shown[0].text.contains("b.xlsx"));
        EXPECT_EQ(QFileInfo(file("b.xlsx")).size() == 3, answer == ui::mrNo);
    }
}

// The selection dialog over a query with one more line than the list shows.
class Selection : public Export {
protected:
    void SetUp() override
    {
        // The base part comes first because the dialog reads and writes its stored selection under
        // the host folder.
        Export::SetUp();
        // Two lines with quantities 12.5 and 18, so the footer of the quantity column must show
        // 30.5.
        query.setSql(QStringLiteral("select 'HT-001' as ConNo, '棉布' as PName, 12.5 as Qty, 3 as Shu, 'x' as Note "
                                    "union all select 'HT-002', '涤纶', 18, 4, 'y'"));
        query.open();
        // The captions cover special cases: the first has blanks around it, the third column is
        // hidden and takes no box, and 数 is contained in 数量.
        list.addColumns({
            {.caption = " 合同号 ", .field = "ConNo"},
            {.caption = "品名", .field = "PName"},
            {.caption = "备注", .field = "Note", .visible = false},
            {.caption = "数量", .field = "Qty", .footerKind = ui::SummaryKind::Sum},
            {.caption = "数", .field = "Shu"},
        });
        list.setShowFooter(true);
    }

    // Runs the dialog; play acts on it while it is shown.
    void run(const std::function<void(TfrmSelExportField&)>& play)
    {
        // The form is cast without a check, so play may be used just while the selection dialog is
        // the modal form that opens.
        dialogs.onModal = [&](ui::Form& f) { play(static_cast<TfrmSelExportField&>(f)); };
        // The blanks around the title are deliberate; the INI file and the suggested workbook are
        // both named without them.
        ExportWithFieldSelection(&list, query, QStringLiteral(" 订单列表 "));
    }

    static QStringList captions(const TfrmSelExportField& f, bool tickedOnly)
    {
        QStringList out;
        // Boxes come in the order of the dialog, so the result can be compared as a list, with or
        // without the unticked ones.
        for (const QCheckBox* b : f.fieldBoxes())
            if (!tickedOnly || b->isChecked())
                out << b->text();
        return out;
    }

    QString stored() const
    {
        // A missing file yields an empty text, so a contains() check on it fails normally.
        QFile f(file("FieldExportSet/订单列表.INI"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // Members are built in this order and destroyed in reverse: the query takes its connection
    // from db, which therefore has to be declared before it.
    TestDb db;
    db::Query query{db.conn()};
    ui::GridTableView list;
};

TEST_F(Selection, FirstRunStartsUntickedAndStoresBeginAlone)
{
    // Shows that the callback ran. If the dialog never opened, the expectations inside it would be
    // skipped without a failure.
    bool played = false;
    run([&](TfrmSelExportField& f) {
        played = true;
        EXPECT_EQ(f.caption(), "字段导出选择");
        EXPECT_EQ(f.size(), QSize(427, 507));
        // Hidden columns get no box; boxes sit in rows of three, 36 pixels apart.
        EXPECT_EQ(captions(f, false), (QStringList{"合同号", "品名", "数量", "数"}));
        EXPECT_TRUE(captions(f, true).isEmpty());
        const QList<ui::CheckBox*> boxes = f.fieldBoxes();
        // Three boxes share a row at x = 29, 163 and 305; the fourth starts the next row at y = 36
        // + 36 = 72.
        const QPoint places[] = {{29, 36}, {163, 36}, {305, 36}, {29, 72}};
        for (int i = 0; i < boxes.size(); ++i)
            EXPECT_EQ(boxes[i]->pos(), places[i]) << i;
        // The third box belongs to column 3, not 2, since the hidden column keeps its index. The
        // box position must not be used to look up a column.
        EXPECT_EQ(ui::tag(boxes[2]), 3) << "the Tag is the column's index";

        dialogs.files = {QString()};  // the save dialog is cancelled
        f.Button1->click();
        EXPECT_TRUE(f.isVisible()) << "the dialog stays open";
        f.Button2->click();
    });
    EXPECT_TRUE(played);
    EXPECT_EQ(dialogs.modalForms, QStringList{"frmSelExportField"});
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_TRUE(stored().contains("[导出设置]"));
    // "Begin" opens the stored list even when nothing is ticked. Cancelling the save dialog does
    // not keep the selection from being stored.
    EXPECT_TRUE(stored().contains("导出字段=Begin\n")) << stored().toStdString();
}

TEST_F(Selection, TickedColumnsAreExportedOverEveryRowAndRemembered)
{
    run([&](TfrmSelExportField& f) {
        f.fieldBoxes()[0]->setChecked(true);
        // Box 2 is 数量, which becomes column B of the sheet because unticked columns leave no gap.
        f.fieldBoxes()[2]->setChecked(true);
        dialogs.files = {file("out")};
        f.Button1->click();
        f.Button2->click();
    });
    ASSERT_EQ(dialogs.texts(), QStringList{"成功导出!"});
    EXPECT_EQ(dialogs.fileRequests.back().path, "订单列表.xlsx");
    // Captions are stored trimmed and joined by slashes, while the sheet heading below keeps its
    // blanks.
    EXPECT_TRUE(stored().contains("导出字段=Begin/合同号/数量")) << stored().toStdString();

    const Sheet s(file("out.xlsx"));
    EXPECT_EQ(s.text("A1"), " 合同号 ");
    EXPECT_EQ(s.text("B1"), "数量");
    EXPECT_FALSE(s.cells.contains("C1"));
    EXPECT_EQ(s.text("A3"), "HT-002");
    EXPECT_DOUBLE_EQ(s.number("B3"), 18);
    EXPECT_DOUBLE_EQ(s.number("B4"), 30.5) << "the footer of the list goes along";

    // Next time the stored captions tick their boxes, and 数 too: it occurs in 数量.
    dialogs.clear();
    run([&](TfrmSelExportField& f) {
        // A caption is looked up as a part of the stored text "Begin/合同号/数量". That ticks 数
        // although it was never chosen, while 品名 does not occur and stays empty.
        EXPECT_EQ(captions(f, true), (QStringList{"合同号", "数量", "数"}));
        f.Button2->click();
    });
}

TEST_F(Selection, SelectAllAndNoneUntickEachOther)
{
    run([&](TfrmSelExportField& f) {
        // CheckBox1 ticks all the fields and CheckBox2 clears them; ticking one of the two unticks
        // the other.
        f.CheckBox1->setChecked(true);
        EXPECT_EQ(captions(f, true).size(), 4);
        f.CheckBox2->setChecked(true);
        EXPECT_FALSE(f.CheckBox1->isChecked());
        EXPECT_TRUE(captions(f, true).isEmpty());
        f.fieldBoxes()[1]->setChecked(true);
        f.CheckBox2->setChecked(false);  // unticking changes nothing
        f.CheckBox1->setChecked(true);
        EXPECT_FALSE(f.CheckBox2->isChecked());
        // Unticking "all" leaves the boxes alone. If it cleared them, the handler for "none",
        // which unticks CheckBox1, could not be told apart from a user's own click here.
        f.CheckBox1->setChecked(false);
        EXPECT_EQ(captions(f, true).size(), 4);
        f.Button2->click();
    });
}

TEST_F(Selection, NothingHappensWithoutRows)
{
    db::Query empty(db.conn());
    // A query that was never opened and one that opened with no rows must both return before any
    // dialog is created.
    ExportWithFieldSelection(&list, empty, QStringLiteral("x"));  // never opened
    empty.setSql(QStringLiteral("select 1 as A where 1 = 0"));
    empty.open();
    ExportWithFieldSelection(&list, empty, QStringLiteral("x"));
    EXPECT_TRUE(dialogs.modalForms.isEmpty());
}

TEST_F(Selection, WorkingCopyIsExportedWithoutItsFilter)
{
    db::DataSet rows;
    fillLines(rows);
    // The filter hides two of the three lines from the caller, but the dialog's own copy must hold
    // all three.
    rows.applyFilter(QStringLiteral("Customer = '乙公司'"));
    ASSERT_EQ(rows.recordCount(), 1);
    ui::GridTableView view;
    addLineColumns(view);
    dialogs.onModal = [&](ui::Form& f) {
        auto& dlg = static_cast<TfrmSelExportField&>(f);
        EXPECT_EQ(dlg.ExportDataSource->recordCount(), 3);
        // Five boxes for six columns, as Note is hidden.
        EXPECT_EQ(dlg.fieldBoxes().size(), 5);
    };
    ExportWithFieldSelection(&view, rows, QStringLiteral("lines"));
    // Proves that the dialog opened and that the expectations in the callback were really checked.
    EXPECT_EQ(dialogs.modalForms.size(), 1);
}

}  // namespace
