/*
 * Checks how a grid row is carried into a database record, and how rows are duplicated or filled
 * down. The column definitions steer the copying: the tag selects columns, groupFormat names a
 * companion field that follows its column, and a marker in groupFooterFormat treats a field
 * specially. The two copy functions read the same markers differently, so most tests set one
 * against the other. Each test fills the dataset, moves to a row, and then calls the function,
 * which works on the current row.
 */
#include "module/common/GridLayout.h"
#include "module/common/U_Fun.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/ui/grid/Grid.h"
#include "platform/ui/grid/GridColumn.h"
#include "tests/support/TestDb.h"

#include <gtest/gtest.h>

using testing_support::TestDb;

namespace {

// An entry grid over order lines: a shown name with its hidden code as companion, a
// quantity marked "0", a remark marked "1" and a hidden tag-0 column.
class GridRows : public ::testing::Test {
protected:
    // Leaves rec as a new, unposted record for L1, so tests can copy into it directly and decide
    // themselves whether to post.
    void SetUp() override
    {
        t.conn().execute(
            "create table Line (SubId varchar(20) collate CI primary key, ColorName varchar(20) collate CI,"
            " ColorCode varchar(20) collate CI, Qty float, Note varchar(20) collate CI, Hidden varchar(20) collate CI)");
        // The order matters: row() passes its values by position in this list.
        ds.setFields({{"ColorName", db::FieldType::Text, 20},
                      {"ColorCode", db::FieldType::Text, 20},
                      {"Qty", db::FieldType::Float, 0},
                      {"Note", db::FieldType::Text, 20},
                      {"Hidden", db::FieldType::Text, 20}});
        ds.createDataSet();
        // Here groupFormat and groupFooterFormat carry a companion name and save markers instead
        // of display formats.
        view.addColumns({
            {.name = "vColor", .caption = "颜色", .field = "ColorName", .tag = 2, .groupFormat = "ColorCode"},
            {.name = "vQty", .caption = "数量", .field = "Qty", .tag = 2, .footerKind = ui::SummaryKind::Sum,
             .groupFooterFormat = "0"},
            {.name = "vNote", .caption = "备注", .field = "Note", .tag = 2, .groupFooterFormat = "1"},
            {.name = "vHidden", .caption = "隐藏", .field = "Hidden", .visible = false, .tag = 0},
        });
        view.setDataSet(&ds);
        rec.openByKey("Line", "SubId", "L1");
        rec.append();
        rec.setValue("SubId", "L1");
    }
    void row(const QVariantList& values) { ds.appendRow(values); }

    TestDb t;
    ui::ScriptedDialogs dialogs;
    db::DataSet ds;
    // Declared after ds, which it points to, so that the view is destroyed first.
    ui::GridTableView view;
    db::Record rec{t.conn()};
};

TEST_F(GridRows, MarkersDecideWhatEachBinderWrites)
{
    row({"藏青", "C01", QVariant(), "remark", "h"});
    ds.first();
    // The 2 is the tag to copy, so the hidden column with tag 0 stays out of this call.
    ASSERT_TRUE(CopyGridRowToRecord(rec, &view, ds, "Line", 2));
    EXPECT_EQ(rec["ColorName"].asString(), "藏青");
    EXPECT_EQ(rec["ColorCode"].asString(), "C01");  // companion goes with its column
    EXPECT_TRUE(rec["Qty"].isNull());                // this binder writes no zero
    EXPECT_TRUE(rec["Note"].isNull());               // "1": left out
    // The record has to be stored first, as the next one opens L1 for editing.
    rec.post();

    db::Record other(t.conn());
    other.openByKey("Line", "SubId", "L1");
    other.edit();
    // The same row is copied in two passes, one per tag; the second pass adds to the fields and
    // leaves Hidden as it was.
    ASSERT_TRUE(CopyGridRowToRecordZeroDefault(other, &view, ds, "Line", 0));
    EXPECT_EQ(other["Hidden"].asString(), "h");  // hidden tag-0 column is copied by this one only
    ASSERT_TRUE(CopyGridRowToRecordZeroDefault(other, &view, ds, "Line", 2));
    EXPECT_EQ(other["Qty"].value(), QVariant(0));  // "0": an empty cell becomes 0
    EXPECT_EQ(other["Note"].asString(), "remark");

    db::Record hiddenSkipped(t.conn());
    hiddenSkipped.openByKey("Line", "SubId", "L2");
    hiddenSkipped.append();
    // Same tag 0 as above but through the other function: it succeeds and still skips the hidden
    // column.
    ASSERT_TRUE(CopyGridRowToRecord(hiddenSkipped, &view, ds, "Line", 0));
    EXPECT_TRUE(hiddenSkipped["Hidden"].isNull());
}

TEST_F(GridRows, GroupSummariesKeepTheMarkersAndTheirOwnFormat)
{
    row({"白", QVariant(), QVariant(), "remark", QVariant()});
    ds.first();
    // This gives the quantity a display format in the property that held its marker "0". The
    // marker must survive elsewhere, or the copy would no longer know to write 0 for an empty
    // cell.
    SetupGroupSummaries(&view);
    SetupGroupSummaries(&view);  // a restored layout sets them up once more
    const ui::GridColumn* qty = view.columnByField("Qty");
    EXPECT_EQ(qty->groupFooterFormat(), "#,0.00");  // shown with two decimals
    EXPECT_EQ(qty->saveMarker(), "0");
    ASSERT_TRUE(CopyGridRowToRecordZeroDefault(rec, &view, ds, "Line", 2));
    EXPECT_EQ(rec["Qty"].value(), QVariant(0));
    // The copy before this one wrote the remark, so the field is cleared to show that the next one
    // does not fill it.
    rec.setNull("Note");
    ASSERT_TRUE(CopyGridRowToRecord(rec, &view, ds, "Line", 2));
    EXPECT_TRUE(rec["Note"].isNull());  // still "1": left out
}

// A cleared name clears its code; a name without a code clears the stale code too.
TEST_F(GridRows, ClearingANameClearsItsCompanion)
{
    struct Case {
        const char* what;
        QVariant name, code;
        // What the row must hold afterwards. A name of blanks counts as cleared and is stored as
        // NULL, and its code goes with it even though the grid still has "R".
        QVariant storedName, storedCode;
    } cases[] = {
        {"both set", "红", "R", "红", "R"},
        {"name cleared, code left", QVariant(), "R", QVariant(), QVariant()},
        {"name blank, code left", "  ", "R", QVariant(), QVariant()},
        {"name typed without code", "新色", QVariant(), "新色", QVariant()},
    };
    t.conn().execute("insert into Line (SubId, ColorName, ColorCode) values ('S', '旧', 'OLD')");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the earlier rows would remain, and first() would go back to the first case.
        ds.emptyDataSet();
        row({c.name, c.code, 1.0, QVariant(), QVariant()});
        ds.first();
        db::Record r(t.conn());
        r.openByKey("Line", "SubId", "S");
        r.edit();
        ASSERT_TRUE(CopyGridRowToRecord(r, &view, ds, "Line", 2));
        r.post();
        const db::RowSet stored = t.conn().select("select ColorName, ColorCode from Line where SubId='S'");
        EXPECT_EQ(stored.value(0, 0), c.storedName);
        EXPECT_EQ(stored.value(0, 1), c.storedCode);
    }
}

TEST_F(GridRows, UnknownColumnShowsTheMessageAndFails)
{
    row({"白", "W", 1.0, QVariant(), QVariant()});
    ds.first();
    // The field exists in the grid and the dataset but not in the table Line, so the copy has no
    // column to write to.
    view.addColumn({.name = "vBad", .field = "NotInTable", .tag = 2});
    ds.addField({"NotInTable", db::FieldType::Text, 5});
    EXPECT_FALSE(CopyGridRowToRecord(rec, &view, ds, "Line", 2));
    EXPECT_TRUE(dialogs.saw("设置Cds保存信息失败!"));
}

TEST_F(GridRows, DuplicateAndFillDown)
{
    DuplicateGridRow(&view, ds);
    ASSERT_EQ(ds.recordCount(), 1);  // an empty set gets one empty row
    EXPECT_TRUE(ds["ColorName"].isNull());

    ds.edit();
    ds["ColorName"].setValue("红");
    ds["ColorCode"].setValue("R");
    ds["Qty"].setValue(12.5);
    ds.post();
    // With a row present, its values are copied into a new one, quantity included.
    DuplicateGridRow(&view, ds);
    ASSERT_EQ(ds.recordCount(), 2);
    ds.last();
    EXPECT_EQ(ds["ColorName"].asString(), "红");
    EXPECT_EQ(ds["Qty"].asFloat(), 12.5);

    row({"蓝", "B", 3.0, QVariant(), QVariant()});
    // Filling starts from the current row and takes the focused column, so both are set first. The
    // third row holds 蓝 and B and must end up as 红 and R.
    ds.first();
    view.setFocusedColumn(view.columnByField("ColorName"));
    FillColumnDown(&view, ds);
    for (ds.first(); !ds.eof(); ds.next()) {
        EXPECT_EQ(ds["ColorName"].asString(), "红");
        EXPECT_EQ(ds["ColorCode"].asString(), "R");  // the companion follows
    }
}

}  // namespace
