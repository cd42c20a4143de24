/*
 * Checks how grid views get their group summaries and how their layout is saved to a file and
 * restored. Tests build a view from column specs over a small data set, change order, width,
 * visibility, sorting or grouping, save, and then restore into a fresh view whose design may
 * differ. Files go below a host folder that a helper sets for the length of one test. Plain grids
 * get summaries as part of the restore, while banded grids do not.
 */
#include "module/common/GridLayout.h"
#include "platform/data/DataSet.h"
#include "platform/ui/Host.h"
#include "platform/ui/IniFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QTableView>
#include <QTemporaryDir>

using namespace ui;

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to live in the namespace of
// QString. The macros keep that true when Qt itself is built inside a namespace.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << s.toStdString(); }
QT_END_NAMESPACE

namespace {

// A host folder of its own for each test.
struct HostFolder {
    QTemporaryDir dir;
    HostFolder() { setHostFolder(dir.path()); }
    // The body runs before the member dir is destroyed, so the host folder setting is cleared
    // before the temporary folder it names disappears.
    ~HostFolder() { setHostFolder({}); }
};

struct Lines {
    db::DataSet ds;
    Lines()
    {
        ds.setFields({{"ConNo", db::FieldType::Text, 20},
                      {"C_Code", db::FieldType::Text, 20},
                      {"C_CodeName", db::FieldType::Text, 20},
                      {"Qty", db::FieldType::Float, 0},
                      {"PS", db::FieldType::Integer, 0},
                      {"SubId", db::FieldType::Text, 20}});
        ds.createDataSet();
        // HT1 has two rows with quantities 100.25 and 200, which makes 300.25; HT2 has one row
        // with 1000. The group texts in the tests below rest on these sums.
        ds.appendRow({"HT1", "P1", "府绸", 100.25, 2, "S1"});
        ds.appendRow({"HT1", "P2", "贡缎", 200, 3, "S2"});
        ds.appendRow({"HT2", "P1", "府绸", 1000, 1, "S3"});
        // Appending leaves the cursor behind on a later row, so it is put back to the start before
        // a view is attached.
        ds.first();
    }
};

// Builds a new list on each call, so a test can drop or insert specs without affecting the others.
// The group footer texts "0" and "1" are markers: SetupGroupSummaries replaces the "0" of a
// visible sum column and must keep the rest.
QList<ColumnSpec> entryColumns()
{
    return {
        {.name = "v1ConNo", .caption = "合同号", .field = "ConNo", .width = 80},
        {.name = "v1Name", .caption = "品名", .field = "C_CodeName", .width = 90, .tag = 2, .groupFormat = "C_Code",
         .groupFooterFormat = "1"},
        {.name = "v1Qty", .caption = "数量", .field = "Qty", .width = 70, .tag = 2,
         .footerKind = SummaryKind::Sum, .footerFormat = "#,0.00", .groupFooterFormat = "0"},
        {.name = "v1PS", .caption = "匹数", .field = "PS", .width = 50, .tag = 2, .footerKind = SummaryKind::Count,
         .groupFooterFormat = "0"},
        {.name = "v1Hidden", .caption = "金额", .field = "Qty", .visible = false, .footerKind = SummaryKind::Sum,
         .groupFooterFormat = "0"},
        {.name = "v1SubId", .caption = "SubId", .field = "SubId", .visible = false},
    };
}

// Lists the columns in their current order, hidden ones included, which is how the tests see a
// move.
QStringList names(const GridTableView& v)
{
    QStringList out;
    for (int i = 0; i < v.columnCount(); ++i)
        out << v.column(i)->objectName();
    return out;
}

}  // namespace

TEST(GridLayout, GroupSummariesReplaceTheSumColumnsMarkerOnly)
{
    // Declared before the view, so the data set outlives the view that reads from it.
    Lines l;
    GridTableView v;
    v.addColumns(entryColumns());
    v.setDataSet(&l.ds);
    SetupGroupSummaries(&v);

    ASSERT_EQ(v.summaryGroupCount(), 1);
    const GridSummaryGroup& g = v.summaryGroup(0);
    // Sum: a group-row item with the caption, and the "0" marker gives way to "#,0.00".
    EXPECT_EQ(v.columnByName("v1Qty")->groupFooterKind(), SummaryKind::Sum);
    EXPECT_EQ(v.columnByName("v1Qty")->groupFooterFormat(), "#,0.00");
    // Count: kind set, marker kept; other columns keep their markers and are linked.
    EXPECT_EQ(v.columnByName("v1PS")->groupFooterKind(), SummaryKind::Count);
    EXPECT_EQ(v.columnByName("v1PS")->groupFooterFormat(), "0");
    EXPECT_EQ(v.columnByName("v1Name")->groupFooterFormat(), "1");
    EXPECT_EQ(v.columnByName("v1Name")->groupFormat(), "C_Code");
    // Hidden columns are left alone.
    EXPECT_EQ(v.columnByName("v1Hidden")->groupFooterFormat(), "0");
    // Only v1Qty and v1PS give an item. v1Hidden is a sum column as well, but hidden when the
    // summaries are set up.
    ASSERT_EQ(g.items.size(), 2);
    EXPECT_EQ(g.items[0].format, "数量小计=#,0.0");
    EXPECT_EQ(g.items[1].kind, SummaryKind::Count);
    // The links are the visible columns without a summary of their own. Grouping by one of them is
    // what makes the items appear in the group rows.
    EXPECT_EQ(g.links, (QList<GridColumn*>{v.columnByName("v1ConNo"), v.columnByName("v1Name")}));

    // Grouping by a linked column shows the sums in the group rows.
    v.groupBy(v.columnByName("v1ConNo"));
    // The group item shows one decimal although the footer has two, so 300.25 appears as 300.3.
    // The second number counts the rows of the group; it is 2, not the 2 + 3 pieces stored in PS.
    EXPECT_EQ(v.shownRow(0).text, "合同号 : HT1 (数量小计=300.3, 2)");
    EXPECT_EQ(v.shownRow(1).text, "合同号 : HT2 (数量小计=1,000.0, 1)");

    SetupGroupSummaries(&v);  // each call adds a group
    EXPECT_EQ(v.summaryGroupCount(), 2);
}

TEST(GridLayout, CaptionsWithPictureCharactersStayText)
{
    Lines l;
    GridTableView v;
    // "#" and "0" are placeholders in a number format. The caption PO#0 becomes part of the item's
    // format, so it has to be protected there, or digits of the sum would land inside it.
    v.addColumns({{.name = "c1", .caption = "合同号", .field = "ConNo"},
                  {.name = "c2", .caption = "PO#0", .field = "Qty", .footerKind = SummaryKind::Sum}});
    v.setDataSet(&l.ds);
    SetupGroupSummaries(&v);
    v.groupBy(v.column(0));
    EXPECT_EQ(v.shownRow(0).text, "合同号 : HT1 (PO#0小计=300.3)");
}

TEST(GridLayout, SavedLayoutRestoresOrderWidthHiddenSortAndGroups)
{
    HostFolder host;
    Lines l;
    {
        GridTableView v;
        v.addColumns(entryColumns());
        v.setDataSet(&l.ds);
        v.moveColumn(v.columnByName("v1Qty"), 0);
        v.columnByName("v1Name")->setWidth(150);
        // Hidden before it is used for grouping, so the file must carry visibility and group index
        // as separate facts. The restored view is checked for both.
        v.columnByName("v1ConNo")->setVisible(false);
        v.groupBy(v.columnByName("v1ConNo"));
        v.sortBy(v.columnByName("v1Qty"), SortOrder::Descending);
        // The name is padded with spaces here and written differently in later calls. All of them
        // must lead to the same file, so the name is trimmed.
        ASSERT_TRUE(SaveGridLayout("  工作列表 ", &v, "我的管家"));
    }
    const QString path = host.dir.filePath("Layout/我的管家/工作列表.dbg");
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_EQ(GridLayoutFile(" 工作列表", "我的管家"), path);

    // The next run's design has one column more and one less.
    QList<ColumnSpec> specs = entryColumns();
    // Changes the design between saving and restoring, as a newer program would: one saved column
    // no longer exists and one designed column is missing from the file.
    specs.removeIf([](const ColumnSpec& s) { return s.name == "v1SubId"; });
    specs.insert(1, {.name = "v1New", .caption = "新列", .field = "C_Code", .width = 33});
    GridTableView v;
    v.addColumns(specs);
    v.setDataSet(&l.ds);
    RestoreGridLayout("工作列表", &v, "我的管家");

    // Saved columns take their saved order, with v1Qty in front. The new column is not in the file
    // and keeps its designed position 1 and its width of 33, and the dropped v1SubId is not
    // brought back.
    EXPECT_EQ(names(v), (QStringList{"v1Qty", "v1New", "v1ConNo", "v1Name", "v1PS", "v1Hidden"}));
    EXPECT_EQ(v.columnByName("v1Name")->width(), 150);
    // The width has to reach the header on screen as well as the column object.
    EXPECT_EQ(v.table()->horizontalHeader()->sectionSize(v.columnByName("v1Name")->index()), 150);
    EXPECT_EQ(v.columnByName("v1New")->width(), 33);
    EXPECT_FALSE(v.columnByName("v1ConNo")->isVisible());
    EXPECT_EQ(v.columnByName("v1ConNo")->groupIndex(), 0);
    EXPECT_EQ(v.columnByName("v1Qty")->sortOrder(), SortOrder::Descending);
    // The group field comes before the sort column, since the rows of one group must stand
    // together before they are ordered by quantity.
    EXPECT_EQ(l.ds.sortFields(), (QStringList{"ConNo", "Qty"}));
    EXPECT_EQ(v.summaryGroupCount(), 1);
    // The grouped column was hidden when the summaries were set up, so no group links it.
    EXPECT_EQ(v.shownRow(0).text, "合同号 : HT1");

    // Saving again recreates the file: the dropped column is gone from it.
    ASSERT_TRUE(SaveGridLayout("工作列表", &v, "我的管家"));
    const IniFile ini(path);
    EXPECT_FALSE(ini.sections().contains("Column.v1SubId"));
    EXPECT_TRUE(ini.sections().contains("Column.v1New"));
}

TEST(GridLayout, MissingFileKeepsTheDesignAndStillAddsSummaries)
{
    HostFolder host;
    Lines l;
    GridTableView v;
    v.addColumns(entryColumns());
    v.setDataSet(&l.ds);
    // Restoring without a file leaves the design as it is but still sets up the summaries, one
    // group per call, hence 2 after two calls. Reading must not create the Layout folder.
    RestoreGridLayout("无此文件", &v, "生产指示单管理");
    RestoreGridLayout("无此文件", &v, "生产指示单管理");
    EXPECT_EQ(names(v).first(), "v1ConNo");
    EXPECT_EQ(v.summaryGroupCount(), 2);
    EXPECT_FALSE(QDir(host.dir.filePath("Layout")).exists());
}

TEST(GridLayout, FolderTextIsUsedUntrimmedAndCreatedOnSave)
{
    HostFolder host;
    GridTableView v;
    v.addColumns(entryColumns());
    // The leading space belongs to the folder name. Unlike the grid name, the folder is used
    // exactly as given, so trimming it would point to a different folder and miss layouts saved
    // there.
    ASSERT_TRUE(SaveGridLayout("列表", &v, " 检验管理"));
    EXPECT_TRUE(QFile::exists(host.dir.filePath("Layout/ 检验管理/列表.dbg")));
    EXPECT_FALSE(QFile::exists(host.dir.filePath("Layout/检验管理/列表.dbg")));
}

TEST(GridLayout, BandedLayoutKeepsBandsAndCreatesUnknownColumns)
{
    HostFolder host;
    Lines l;
    auto design = [](GridBandedTableView& v) {
        v.addBands({{.name = "b0"}, {.name = "b1", .caption = "制网费"}});
        v.addColumns({{.name = "v1ConNo", .caption = "合同号", .field = "ConNo", .band = 0, .merge = true},
                      {.name = "v1Name", .caption = "品名", .field = "C_CodeName", .band = 0},
                      {.name = "v1Qty", .caption = "数量", .field = "Qty", .band = 1},
                      {.name = "v1PS", .caption = "匹数", .field = "PS", .band = 1}});
    };
    {
        GridBandedTableView v;
        design(v);
        // This column exists only in the view being saved, not in the design. The banded restore
        // has to create it from the file with its field, width and band, whereas the plain restore
        // leaves out a saved column the design lacks.
        v.addColumn({.name = "v1Code", .caption = "编号", .field = "C_Code", .width = 77, .band = 1});
        // v1PS goes from position 3 to 2, ahead of v1Qty but still inside band 1, so the restored
        // order differs from the design.
        v.moveColumn(v.columnByName("v1PS"), 2);
        v.setBandVisible(0, false);
        ASSERT_TRUE(SaveBandedGridLayout("放样指示单统计TV15", &v, "放样指示单统计"));
    }
    GridBandedTableView v;
    design(v);
    v.setDataSet(&l.ds);
    RestoreBandedGridLayout("放样指示单统计TV15", &v, "放样指示单统计");
    EXPECT_EQ(names(v), (QStringList{"v1ConNo", "v1Name", "v1PS", "v1Qty", "v1Code"}));
    GridColumn* code = v.columnByName("v1Code");
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(code->fieldName(), "C_Code");
    EXPECT_EQ(code->width(), 77);
    EXPECT_EQ(code->band(), 1);
    EXPECT_FALSE(v.band(0).visible);
    // Column 0 is v1ConNo, which belongs to the hidden band 0. Hiding a band has to hide its
    // columns in the table too.
    EXPECT_TRUE(v.table()->isColumnHidden(0));
    EXPECT_EQ(v.summaryGroupCount(), 0);
}
