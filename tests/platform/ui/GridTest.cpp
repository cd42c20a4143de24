/*
 * Tests the grid view against a real in-memory data set, checking both what the grid shows and
 * what reaches the records. A fixture fills five order lines, declares six columns over them and
 * shows the grid, so that mouse clicks and keys can be sent to real widgets. Edits run from the
 * focused cell through its editor to the data set's field, and each check reads the stored row
 * back. Tests that edit call setEditable(true) first, and an Enter typed in an editor needs the
 * event loop to run before its commit can be seen. Sorting, grouping, merging, styles and footers
 * are checked on the same lines.
 */
#include "platform/data/DataSet.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/ui/Styles.h"
#include "platform/ui/grid/Grid.h"
#include "platform/ui/grid/GridDateEdit.h"
#include "platform/ui/grid/GridModel.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

using namespace ui;

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stand in the namespace of
// QString itself. The macros expand to nothing unless Qt was built inside a namespace. With it a
// failed comparison prints the text in UTF-8.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << s.toStdString(); }
QT_END_NAMESPACE

namespace {

// Order lines: two orders, three colours, quantities with one NULL.
struct Lines {
    db::DataSet ds;
    Lines()
    {
        // The order of the fields matters: the tests address them by number, 2 for Qty, 3 for
        // Unit, 4 for Ssel and 5 for TPDate.
        ds.setFields({{"OrderNo", db::FieldType::Text, 20},
                      {"PRTColor", db::FieldType::Text, 20},
                      {"Qty", db::FieldType::Float, 0},
                      {"Unit", db::FieldType::Text, 4},
                      {"Ssel", db::FieldType::Boolean, 0},
                      {"TPDate", db::FieldType::DateTime, 0}});
        ds.createDataSet();
        // Many expected texts are worked out from these rows. The quantities add up to 1200.5 +
        // 300 + 50.25 + 10 = 1560.75, of which order B02 holds 60.25; a changed value or row order
        // breaks sums, spans and group texts further down.
        ds.appendRow({"A01", "红", 1200.5, "M", QVariant(), QVariant()});
        ds.appendRow({"A01", "红", 300, "M", true, QVariant()});
        ds.appendRow({"A01", "蓝", QVariant(), "M", false, QVariant()});
        ds.appendRow({"B02", "蓝", 50.25, "Kg", QVariant(), QVariant()});
        ds.appendRow({"B02", "白", 10, "Kg", QVariant(), QVariant()});
        // Record numbers count from 0, and the tests start from the first record wherever the
        // appends left the cursor.
        ds.first();
    }
};

// Columns stand in the order of the fields, so a column's index equals its field number until a
// test moves it. Names are the field names with "v1" in front. The date column starts hidden, and
// tests that edit it have to show it first.
QList<ColumnSpec> lineColumns()
{
    return {
        {.name = "v1OrderNo", .caption = "订单编号", .field = "OrderNo", .width = 90, .editable = false, .merge = true},
        {.name = "v1PRTColor", .caption = "颜色", .field = "PRTColor", .width = 60, .tag = 2, .merge = true},
        {.name = "v1Qty",
         .caption = "数量",
         .field = "Qty",
         .width = 80,
         .tag = 2,
         .editor = EditorKind::Number,
         .displayFormat = "#,0.00",
         .footerKind = SummaryKind::Sum,
         .footerFormat = "#,0.00",
         .groupFooterFormat = "0"},
        {.name = "v1Unit", .caption = "单位", .field = "Unit", .width = 50, .tag = 2, .editor = EditorKind::DropDownList,
         .items = {"M", "Kg"}, .groupFormat = "UnitCode"},
        {.name = "v1Ssel", .caption = "选择", .field = "Ssel", .width = 40, .editor = EditorKind::CheckBox},
        {.name = "v1TPDate", .caption = "领料日期", .field = "TPDate", .width = 90, .visible = false,
         .editor = EditorKind::Date},
    };
}

// The order of the members matters. The view pointer is taken from the grid, so it follows it, and
// members are destroyed in reverse, so the grid goes before the data set it was given.
struct Fixture {
    Lines lines;
    Grid grid;
    GridTableView* v = grid.view();
    Fixture()
    {
        // Columns come before the data set, and the grid is shown at a fixed size so that cells
        // have real rectangles to click on.
        v->addColumns(lineColumns());
        v->setDataSet(&lines.ds);
        grid.resize(700, 300);
        grid.show();
    }
    // Takes the row as displayed, which counts group rows too, and looks the column up by name on
    // each call, so the index stays right after a column has moved.
    QModelIndex cell(int shownRow, const char* column) const
    {
        return v->model()->index(shownRow, v->columnByName(QLatin1String(column))->index());
    }
    // The point is in the coordinates of the table's viewport, so clicks have to be sent to the
    // viewport and not to the table.
    QPoint center(const QModelIndex& i) const { return v->table()->visualRect(i).center(); }
};

}  // namespace

// The hidden date column still counts among the six and keeps its index 5; hiding only affects the
// table. The lookups with "V1UNIT" and "tpdate" show that names and fields are found whatever
// their case.
TEST(Grid, ColumnsDeclaredAsDataKeepTheirPropertiesAndMarkers)
{
    Fixture f;
    ASSERT_EQ(f.v->columnCount(), 6);
    const GridColumn* qty = f.v->column(2);
    EXPECT_EQ(qty->objectName(), "v1Qty");
    EXPECT_EQ(qty->caption(), "数量");
    EXPECT_EQ(qty->fieldName(), "Qty");
    EXPECT_EQ(qty->tag(), 2);
    EXPECT_EQ(qty->footerKind(), SummaryKind::Sum);
    EXPECT_EQ(qty->groupFooterFormat(), "0");
    EXPECT_EQ(f.v->columnByName("V1UNIT")->groupFormat(), "UnitCode");
    EXPECT_EQ(f.v->columnByField("tpdate")->isVisible(), false);
    EXPECT_TRUE(f.v->table()->isColumnHidden(5));

    // Shown texts follow the display formats; the check column shows no text.
    EXPECT_EQ(f.v->cellText(0, qty), "1,200.50");
    // NULL is shown as empty text, not as "0.00", although the column has a number format.
    EXPECT_EQ(f.v->cellText(2, qty), "");
    EXPECT_EQ(f.v->model()->index(1, 4).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(f.v->model()->index(0, 4).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);  // NULL
    EXPECT_FALSE(f.v->model()->index(0, 4).data(Qt::DisplayRole).isValid());
}

// Cursor and focus are tied both ways: moving the cursor moves the focused row and raises the
// signal, and choosing a cell in the table moves the cursor.
TEST(Grid, FocusedRowFollowsTheCursorAndMovesIt)
{
    Fixture f;
    QSignalSpy spy(f.v, &GridTableView::focusedRowChanged);
    f.lines.ds.moveTo(3);
    EXPECT_EQ(f.v->focusedRow(), 3);
    EXPECT_EQ(spy.last().at(0).toInt(), 3);

    f.v->table()->setCurrentIndex(f.cell(1, "v1Qty"));
    EXPECT_EQ(f.lines.ds.recNo(), 1);
    EXPECT_EQ(f.v->focusedColumn()->objectName(), "v1Qty");

    // A reload keeps the view on the cursor.
    f.lines.ds.appendRow({"C03", "黑", 1, "M", QVariant(), QVariant()});
    // Compares with the cursor instead of a fixed number, so the check holds wherever appending
    // leaves the cursor.
    EXPECT_EQ(f.v->focusedRow(), f.lines.ds.recNo());
}

// A footer is worked out from the records that pass the filter, and it is asked for again after
// each change without any refresh call in between.
TEST(Grid, FooterSumsFollowTheFilterAndEdits)
{
    Fixture f;
    const GridColumn* qty = f.v->columnByName("v1Qty");
    EXPECT_EQ(f.v->footerText(qty), "1,560.75");
    f.lines.ds.applyFilter("OrderNo='B02'");
    EXPECT_EQ(f.v->footerText(qty), "60.25");
    f.lines.ds.applyFilter("PRTColor='黑'");  // nothing left: an empty sum shows as 0
    EXPECT_EQ(f.v->footerText(qty), "0.00");
    f.lines.ds.applyFilter("");
    f.v->column(2)->setFooter(SummaryKind::Count);
    EXPECT_EQ(f.v->footerText(qty), "4");  // NULL is not counted
    // The average divides by the four quantities that are there and not by the five rows: 1560.75
    // / 4 = 390.1875, shown as 390.2. Dividing by five would give 312.2.
    f.v->column(2)->setFooter(SummaryKind::Average, "0.0");
    EXPECT_EQ(f.v->footerText(qty), "390.2");
}

// One click takes NULL to true, and a click on true gives false. The value is posted at once, so
// the data set is no longer in edit state after the click.
TEST(Grid, CheckColumnTicksTheBooleanAndPostsAtOnce)
{
    Fixture f;
    f.v->setEditable(true);
    QSignalSpy committed(f.v, &GridTableView::editCommitted);
    const QModelIndex c0 = f.cell(0, "v1Ssel");
    QTest::mouseClick(f.v->table()->viewport(), Qt::LeftButton, {}, f.center(c0));
    EXPECT_FALSE(f.lines.ds.isEditing());
    EXPECT_TRUE(f.lines.ds.rows().toBool(0, 4));
    ASSERT_EQ(committed.size(), 1);
    EXPECT_EQ(committed[0][0].value<GridColumn*>()->objectName(), "v1Ssel");

    const QModelIndex c1 = f.cell(1, "v1Ssel");
    QTest::mouseClick(f.v->table()->viewport(), Qt::LeftButton, {}, f.center(c1));
    EXPECT_FALSE(f.lines.ds.rows().toBool(1, 4));
    // An unticked box has to store a real false; falling back to NULL would lose the difference
    // between "not chosen" and "never answered".
    EXPECT_FALSE(f.lines.ds.rows().isNull(1, 4));

    // Read-only: a click only focuses.
    f.v->setEditable(false);
    // Row 0 was ticked above, so a click that still toggled would show here as false.
    QTest::mouseClick(f.v->table()->viewport(), Qt::LeftButton, {}, f.center(c0));
    EXPECT_TRUE(f.lines.ds.rows().toBool(0, 4));
}

// Goes through the editor kinds one after another on a single fixture: focus a cell, open its
// editor, change the widget, commit, then read the stored field.
TEST(Grid, EditorsWriteThroughTheFieldTypes)
{
    Fixture f;
    f.v->setEditable(true);
    f.v->columnByName("v1TPDate")->setVisible(true);
    QSignalSpy committed(f.v, &GridTableView::editCommitted);

    // Number: text becomes the float, an emptied cell NULL.
    f.v->table()->setCurrentIndex(f.cell(0, "v1Qty"));
    f.v->editFocusedCell();
    auto* e = qobject_cast<QLineEdit*>(f.v->activeEditor());
    ASSERT_NE(e, nullptr);
    // The editor holds the plain number, while the same cell displays "1,200.50" by its format.
    EXPECT_EQ(e->text(), "1200.5");
    e->setText("75.5");
    EXPECT_TRUE(f.v->commitPendingEdit());
    EXPECT_DOUBLE_EQ(f.lines.ds.rows().toFloat(0, 2), 75.5);
    f.v->editFocusedCell();
    qobject_cast<QLineEdit*>(f.v->activeEditor())->clear();
    f.v->commitPendingEdit();
    EXPECT_TRUE(f.lines.ds.rows().isNull(0, 2));

    // Drop-down list: one of its items.
    f.v->table()->setCurrentIndex(f.cell(3, "v1Unit"));
    f.v->editFocusedCell();
    auto* cb = qobject_cast<QComboBox*>(f.v->activeEditor());
    ASSERT_NE(cb, nullptr);
    EXPECT_FALSE(cb->isEditable());
    EXPECT_EQ(cb->currentText(), "Kg");
    // Item 0 of the column's list is "M", so row 3 goes from "Kg" to "M".
    cb->setCurrentIndex(0);
    f.v->commitPendingEdit();
    EXPECT_EQ(f.lines.ds.rows().text(3, 3), "M");

    // Date: "yyyy-MM-dd" into the date field.
    f.v->table()->setCurrentIndex(f.cell(2, "v1TPDate"));
    f.v->editFocusedCell();
    auto* de = qobject_cast<GridDateEdit*>(f.v->activeEditor());
    ASSERT_NE(de, nullptr);
    EXPECT_TRUE(de->isEmpty());
    de->setDateText("2024-03-05");
    f.v->commitPendingEdit();
    EXPECT_EQ(f.lines.ds.rows().toDateTime(2, 5).date(), QDate(2024, 3, 5));
    EXPECT_EQ(f.v->cellText(2, f.v->columnByName("v1TPDate")), "2024-03-05");
    // One signal for each commit: the number, the emptied number, the unit and the date.
    EXPECT_EQ(committed.size(), 4);

    // A column that is not editable opens no editor.
    f.v->table()->setCurrentIndex(f.cell(0, "v1OrderNo"));
    // The view as a whole is editable here, so it is the column's own setting that keeps the
    // editor shut.
    f.v->editFocusedCell();
    EXPECT_EQ(f.v->activeEditor(), nullptr);
}

// Number cells read text by the number edits' rule; a whole-number column takes whole numbers
// only, and every refusal is told in the operator's words and keeps the stored value.
TEST(Grid, NumberCellsRefuseWhatTheirColumnCannotHoldInWords)
{
    // Uses a data set of its own, because the order lines have no whole-number field.
    db::DataSet ds;
    ds.setFields({{"Pcs", db::FieldType::Integer, 0}, {"Qty", db::FieldType::Float, 0}});
    ds.createDataSet();
    ds.appendRow({qint64(7), 1.5});
    Grid grid;
    GridTableView* v = grid.view();
    v->addColumns({{.name = "vPcs", .caption = "匹数", .field = "Pcs", .editor = EditorKind::Number},
                   {.name = "vQty", .caption = "数量", .field = "Qty", .editor = EditorKind::Number}});
    v->setDataSet(&ds);
    v->setEditable(true);
    ScriptedDialogs dialogs;
    // A 1 with 308 zeros still fits a double, whose limit is about 1.8e308. It is therefore a
    // valid number that is too large for the column, and the message speaks of the range and not
    // of a bad number.
    const QString big = QStringLiteral("1") + QString(308, u'0');
    // The cases share one row and run in order, so an accepted value is what the next refusal must
    // leave in place: "2.5" is refused while the cell holds the 1200 of the case before.
    // 3000000000 is refused because the column keeps to the 32-bit range, up to 2147483647, though
    // the test stores its values as 64-bit integers.
    struct Case {
        const char* column;
        QString typed;
        QVariant stored;  // invalid: refused, the value before stays
        QString message;
    } cases[] = {
        {"vPcs", "12", qint64(12), ""},
        {"vPcs", "１２", qint64(12), ""},
        {"vPcs", "2.0", qint64(2), ""},
        {"vPcs", "-3", qint64(-3), ""},
        {"vPcs", "1,200", qint64(1200), ""},
        {"vPcs", "2.5", {}, "“2.5”不是有效的整数！"},
        {"vPcs", "１２．５", {}, "“１２．５”不是有效的整数！"},
        {"vPcs", "3000000000", {}, "“3000000000”超出整数的范围！"},
        {"vPcs", big, {}, "“" + big + "”超出整数的范围！"},
        {"vPcs", "1e3", {}, "“1e3”不是有效的数字！"},
        {"vPcs", "abc", {}, "“abc”不是有效的数字！"},
        {"vQty", "2.5", 2.5, ""},
        {"vQty", "1e308", {}, "“1e308”不是有效的数字！"},
        {"vQty", "１．５Ｅ３", {}, "“１．５Ｅ３”不是有效的数字！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // Drops the messages of the case before, so the list compared below holds this case's
        // alone.
        dialogs.clear();
        const GridColumn* col = v->columnByName(QLatin1String(c.column));
        const int field = ds.indexOf(col->fieldName());
        const QVariant before = ds.rows().value(0, field);
        // Writes through the model as an editor's commit would, without opening a widget. The
        // outcome is judged by the stored value and the messages, not by what setData returns.
        v->model()->setData(v->model()->index(0, col->index()), c.typed, Qt::EditRole);
        EXPECT_EQ(ds.rows().value(0, field), c.stored.isValid() ? c.stored : before);
        // Accepted text must stay silent: an empty message means that no dialog at all may appear,
        // and a refusal shows exactly one.
        EXPECT_EQ(dialogs.texts(), c.message.isEmpty() ? QStringList{} : QStringList{c.message});
    }
}

// A total beyond the range of numbers is shown as none, never as "inf".
TEST(Grid, FooterBeyondTheRangeOfNumbersShowsNoTotal)
{
    Fixture f;
    const GridColumn* qty = f.v->columnByName("v1Qty");
    // Each value fits a double, but 1e308 + 1e308 does not and becomes infinite. Both rows belong
    // to order A01, which the last step filters out.
    for (int r : {0, 1}) {
        f.lines.ds.moveTo(r);
        f.lines.ds.edit();
        f.lines.ds.field("Qty").setValue(1e308);
        f.lines.ds.post();
    }
    // The average is empty as well, although a quarter of the sum would fit a double, and both
    // kinds are tried with and without a format.
    for (const SummaryKind kind : {SummaryKind::Sum, SummaryKind::Average}) {
        for (const char* format : {"#,0.00", ""}) {
            f.v->column(2)->setFooter(kind, QString::fromLatin1(format));
            const QString shown = f.v->footerText(qty);
            EXPECT_TRUE(shown.isEmpty()) << shown.toStdString();
        }
    }
    // With the two huge rows filtered away the total comes back, so an overflow leaves nothing
    // behind in the footer.
    f.lines.ds.applyFilter("OrderNo='B02'");
    f.v->column(2)->setFooter(SummaryKind::Sum, "#,0.00");
    EXPECT_EQ(f.v->footerText(qty), "60.25");
}

namespace {

// Keys as a keyboard sends them to whatever takes them: the first opens the focused cell's
// editor, the rest go into it.
void typeKeys(GridTableView* v, const QString& text)
{
    for (const QChar ch : text) {
        // The target is chosen anew for each character, because the first one goes to the table
        // and opens the editor that takes the rest.
        QWidget* target = v->activeEditor() ? v->activeEditor() : v->table();
        // Qt's key codes for letters are those of the capitals, so "e" is sent with the code of
        // "E". Characters beyond ASCII, such as 年, have no such code and travel in the event's
        // text alone.
        const int key = ch.unicode() < 128 ? ch.toUpper().unicode() : Qt::Key_unknown;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
        // sendEvent delivers at once, so the editor is already open when the next character looks
        // for its target. The release goes to the widget that got the press.
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(target, &release);
    }
}

// Writes a value straight into the data set, with no editor involved; an invalid QVariant stores
// NULL. It moves the cursor and with it the focused row, so callers choose their current cell
// afterwards.
void setCell(db::DataSet& ds, int row, int field, const QVariant& v)
{
    ds.moveTo(row);
    ds.edit();
    ds.field(field).setValue(v);
    ds.post();
}

// Enter in an editor commits once the editor had the key (a queued call of the view).
void pressEnter(GridTableView* v)
{
    // Without an open editor no key is sent, and just the pending events are run.
    if (QWidget* editor = v->activeEditor())
        QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
}

// Opens the calendar of the active editor with F4 and gives null when there is no editor, no
// calendar or one that is not showing. The calendar is looked up among the editor's children and
// stays owned by it, so the pointer must not outlive the editor.
QCalendarWidget* openCalendar(GridTableView* v)
{
    QWidget* editor = v->activeEditor();
    if (!editor)
        return nullptr;
    QTest::keyClick(editor, Qt::Key_F4);
    auto* calendar = editor->findChild<QCalendarWidget*>();
    return calendar && calendar->isVisible() ? calendar : nullptr;
}

}  // namespace

// A date typed into an empty or a filled date cell, in any usual form, is taken as it reads;
// text that is no date is refused with a word and leaves the cell as it was.
TEST(Grid, DateCellsTakeTheDateTypedInAnyUsualForm)
{
    const QDateTime before(QDate(2024, 3, 5), QTime(0, 0));
    // The cases cover dashes, slashes, dots, plain digits, Chinese date words, a time of day and
    // blanks around the text. A date without a time is stored as midnight. Four digits such as
    // "1217" are no date, since nothing gives the year.
    const struct {
        const char* typed;
        bool filled;          // the cell holds `before` when typing starts
        QDateTime stored;     // invalid: NULL
        const char* refused;  // the message, when the text is refused
    } cases[] = {
        {"2026-12-17", false, {QDate(2026, 12, 17), QTime(0, 0)}, nullptr},
        {"2026/12/17", true, {QDate(2026, 12, 17), QTime(0, 0)}, nullptr},
        {"20261217", false, {QDate(2026, 12, 17), QTime(0, 0)}, nullptr},
        {"2026-12-17 08:30", true, {QDate(2026, 12, 17), QTime(8, 30)}, nullptr},
        {"2026.1.5", false, {QDate(2026, 1, 5), QTime(0, 0)}, nullptr},
        {"2026年12月17日", false, {QDate(2026, 12, 17), QTime(0, 0)}, nullptr},
        {" 2026-12-17 ", true, {QDate(2026, 12, 17), QTime(0, 0)}, nullptr},
        {"2026-13-01", true, before, "“2026-13-01”不是有效的日期！"},
        {"1217", false, {}, "“1217”不是有效的日期！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // A new grid and data set for each case, so no stored date or open editor carries over to
        // the next.
        Fixture f;
        ScriptedDialogs dialogs;
        f.v->setEditable(true);
        f.v->columnByName("v1TPDate")->setVisible(true);
        if (c.filled)
            setCell(f.lines.ds, 2, 5, before);
        f.v->table()->setCurrentIndex(f.cell(2, "v1TPDate"));
        // Typing starts on the cell without opening the editor first. In a filled cell the typed
        // text has to replace the old date; appended to "2024-03-05" it would be no date.
        typeKeys(f.v, QString::fromUtf8(c.typed));
        ASSERT_NE(f.v->activeEditor(), nullptr);
        pressEnter(f.v);
        // One comparison covers all outcomes: a NULL field reads as an invalid QDateTime, which
        // equals the default `stored` of the refused "1217", while "2026-13-01" must leave
        // `before`.
        EXPECT_EQ(f.lines.ds.rows().toDateTime(2, 5), c.stored);
        EXPECT_EQ(dialogs.texts(), c.refused ? QStringList{QString::fromUtf8(c.refused)} : QStringList());
    }
}

// Blank text empties a filled date cell.
TEST(Grid, DateCellEmptiedIsNull)
{
    Fixture f;
    f.v->setEditable(true);
    f.v->columnByName("v1TPDate")->setVisible(true);
    setCell(f.lines.ds, 1, 5, QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
    f.v->table()->setCurrentIndex(f.cell(1, "v1TPDate"));
    f.v->editFocusedCell();
    ASSERT_NE(f.v->activeEditor(), nullptr);
    // A single Backspace has to empty the whole text. If it took just the last character,
    // "2024-03-0" would be left and the cell would not become NULL.
    QTest::keyClick(f.v->activeEditor(), Qt::Key_Backspace);
    pressEnter(f.v);
    EXPECT_TRUE(f.lines.ds.rows().isNull(1, 5));
}

// The calendar opens on the cell's date, or on today (the host's clock) when the cell is
// empty, and the day picked in it is taken.
TEST(Grid, DateCellCalendarOpensOnTheCellsDateOrToday)
{
    // Fixes today's date, so the case of the empty cell does not depend on the day the test runs.
    setTodaySource([] { return QDate(2026, 12, 17); });
    const struct {
        QVariant value;
        QDate shown;
    } cases[] = {
        {QVariant(), QDate(2026, 12, 17)},
        {QDateTime(QDate(2024, 3, 5), QTime(0, 0)), QDate(2024, 3, 5)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown.toString().toStdString());
        Fixture f;
        f.v->setEditable(true);
        f.v->columnByName("v1TPDate")->setVisible(true);
        setCell(f.lines.ds, 2, 5, c.value);
        f.v->table()->setCurrentIndex(f.cell(2, "v1TPDate"));
        f.v->editFocusedCell();
        QCalendarWidget* calendar = openCalendar(f.v);
        ASSERT_NE(calendar, nullptr);
        EXPECT_EQ(calendar->selectedDate(), c.shown);
        // The page on show is checked apart from the selected date, because a calendar can have a
        // date selected while it displays another month.
        EXPECT_EQ(calendar->yearShown(), c.shown.year());
        EXPECT_EQ(calendar->monthShown(), c.shown.month());
        // The next day, by the keys of the calendar's day table.
        QWidget* days = calendar->focusProxy() ? calendar->focusProxy() : calendar;
        // Right moves the selection one day on and Return picks it, which closes the calendar. For
        // 2024-03-05 the day taken is 2024-03-06.
        QTest::keyClick(days, Qt::Key_Right);
        QTest::keyClick(days, Qt::Key_Return);
        EXPECT_FALSE(calendar->isVisible());
        // Picking a day closes the calendar but not the cell's editor, and the date reaches the
        // record with the Enter that follows.
        ASSERT_NE(f.v->activeEditor(), nullptr);
        pressEnter(f.v);
        EXPECT_EQ(f.lines.ds.rows().toDateTime(2, 5).date(), c.shown.addDays(1));
    }
    // The source is set for the whole program and not for one grid, so the fixed day is taken out
    // again for the tests that follow.
    setTodaySource({});
}

TEST(Grid, ButtonCellRaisesTheHandler)
{
    Fixture f;
    f.v->setEditable(true);
    // The editor kind is changed after the column was declared and takes effect the next time the
    // cell is opened.
    f.v->columnByName("v1PRTColor")->setEditor(EditorKind::Button);
    QSignalSpy clicked(f.v, &GridTableView::buttonClicked);
    f.v->table()->setCurrentIndex(f.cell(1, "v1PRTColor"));
    f.v->editFocusedCell();
    auto* be = qobject_cast<ButtonEdit*>(f.v->activeEditor());
    ASSERT_NE(be, nullptr);
    be->clickButton(0);
    ASSERT_EQ(clicked.size(), 1);
    EXPECT_EQ(clicked[0][0].value<GridColumn*>()->objectName(), "v1PRTColor");
    // The cursor is on the row of the clicked button, so a handler can work on the current record.
    EXPECT_EQ(f.lines.ds.recNo(), 1);
}

// Starts on the colour cell of row 0. Enter goes to the quantity, Tab skips the unit and reaches
// the check box, and the next Enter wraps to row 1, because the date column behind it is hidden.
// The order number takes the focus although it cannot be edited; skipping depends on being
// focusable.
TEST(Grid, EnterAndTabMoveToTheNextCellThatTakesFocus)
{
    Fixture f;
    f.v->setEditable(true);
    f.v->setEnterMovesNext(true);
    f.v->columnByName("v1Unit")->setFocusable(false);
    QTableView* t = f.v->table();
    t->setFocus();
    t->setCurrentIndex(f.cell(0, "v1PRTColor"));
    QTest::keyClick(t, Qt::Key_Return);
    EXPECT_EQ(f.v->focusedColumn()->objectName(), "v1Qty");
    QTest::keyClick(t, Qt::Key_Tab);  // over the unfocusable and the hidden column
    EXPECT_EQ(f.v->focusedColumn()->objectName(), "v1Ssel");
    QTest::keyClick(t, Qt::Key_Return);  // wraps to the next row
    EXPECT_EQ(f.v->focusedColumn()->objectName(), "v1OrderNo");
    EXPECT_EQ(f.lines.ds.recNo(), 1);

    // Enter inside an editor commits and goes on.
    t->setCurrentIndex(f.cell(1, "v1Qty"));
    f.v->editFocusedCell();
    auto* e = qobject_cast<QLineEdit*>(f.v->activeEditor());
    ASSERT_NE(e, nullptr);
    e->setText("5");
    QTest::keyClick(e, Qt::Key_Return);
    QApplication::processEvents();  // the delegate commits an Enter queued
    EXPECT_DOUBLE_EQ(f.lines.ds.rows().toFloat(1, 2), 5);
    // The next cell is found by the same rule as outside an editor: the unit is skipped again, and
    // the row stays the same.
    EXPECT_EQ(f.v->focusedColumn()->objectName(), "v1Ssel");
}

TEST(Grid, DoubleClicksReportCellAndRow)
{
    Fixture f;
    QSignalSpy cells(f.v, &GridTableView::cellDoubleClicked), rows(f.v, &GridTableView::rowDoubleClicked);
    // A plain click comes before the double click and must not be reported: both spies expect one
    // signal for the two gestures together. The click also brings the cursor to row 2.
    QTest::mouseClick(f.v->table()->viewport(), Qt::LeftButton, {}, f.center(f.cell(2, "v1Unit")));
    QTest::mouseDClick(f.v->table()->viewport(), Qt::LeftButton, {}, f.center(f.cell(2, "v1Unit")));
    ASSERT_EQ(cells.size(), 1);
    EXPECT_EQ(cells[0][0].toInt(), 2);
    EXPECT_EQ(cells[0][1].value<GridColumn*>()->objectName(), "v1Unit");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(f.lines.ds.recNo(), 2);
}

TEST(Grid, HeaderClickSortsAndTheMenuSortsGroupsAndHides)
{
    Fixture f;
    QHeaderView* h = f.v->table()->horizontalHeader();
    const int qtyCol = f.v->columnByName("v1Qty")->index();
    // Ten pixels in from the section's left edge keeps the click off the border, where a header
    // starts resizing instead.
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(qtyCol) + 10, 8));
    EXPECT_EQ(f.lines.ds.sortFields(), QStringList{"Qty"});
    EXPECT_EQ(f.v->cellText(0, f.v->column(qtyCol)), "");  // NULL first
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(qtyCol) + 10, 8));
    EXPECT_EQ(f.v->column(qtyCol)->sortOrder(), SortOrder::Descending);
    EXPECT_EQ(f.v->cellText(0, f.v->column(qtyCol)), "1,200.50");

    // The caller owns the menu it gets, hence the unique_ptr. Actions are found by object name:
    // fixed ones such as "group", and the column's own name for the choice of columns.
    std::unique_ptr<QMenu> m(f.v->createHeaderMenu(f.v->columnByName("v1Unit")));
    m->findChild<QAction*>("group")->trigger();
    EXPECT_EQ(f.v->columnByName("v1Unit")->groupIndex(), 0);
    // The group's field goes in front of the chosen sort, since rows of one group have to lie
    // together; the sort by quantity goes on inside each group.
    EXPECT_EQ(f.lines.ds.sortFields(), (QStringList{"Unit", "Qty"}));
    m.reset(f.v->createHeaderMenu(f.v->columnByName("v1Unit")));
    m->findChild<QAction*>("v1OrderNo")->trigger();  // column choice
    EXPECT_FALSE(f.v->columnByName("v1OrderNo")->isVisible());
    m->findChild<QAction*>("ungroup")->trigger();
    EXPECT_EQ(f.v->columnByName("v1Unit")->groupIndex(), -1);
    EXPECT_EQ(f.v->shownRow(0).kind, GridRowKind::Data);
}

// Grouping sorts the records by colour, and the test follows the shown rows through expanding,
// group footers and an edit. Shown rows and record numbers differ from here on.
TEST(Grid, GroupRowsShowTheirSummariesAndExpand)
{
    Fixture f;
    GridColumn* color = f.v->columnByName("v1PRTColor");
    GridColumn* qty = f.v->columnByName("v1Qty");
    const int g = f.v->addSummaryGroup();
    // The format carries literal text before the number pattern, so the sum 1500.5 of the red rows
    // reads "数量小计=1,500.5". The summary shows because the group is linked to the colour column it
    // is grouped by.
    f.v->summaryGroup(g).items.append({qty, SummaryKind::Sum, "数量小计=#,0.0"});
    f.v->summaryGroup(g).links.append(color);
    f.v->groupBy(color);

    // Collapsed: one row per colour, in colour order.
    ASSERT_EQ(f.v->shownRowCount(), 3);
    EXPECT_EQ(f.v->shownRow(0).kind, GridRowKind::Group);
    EXPECT_EQ(f.v->shownRow(0).text, "颜色 : 白 (数量小计=10.0)");
    EXPECT_EQ(f.v->shownRow(1).text, "颜色 : 红 (数量小计=1,500.5)");
    EXPECT_EQ(f.v->shownRow(2).text, "颜色 : 蓝 (数量小计=50.3)");
    // A grouping column leaves the table but still counts as visible, so its own setting is
    // untouched by the grouping.
    EXPECT_TRUE(f.v->table()->isColumnHidden(color->index()));
    EXPECT_TRUE(color->isVisible());

    f.v->setExpanded(1, true);
    // Three group rows and the two red records. The blue group stays closed until the cursor
    // enters it, which adds two more and makes seven.
    ASSERT_EQ(f.v->shownRowCount(), 5);
    EXPECT_EQ(f.v->shownRow(2).kind, GridRowKind::Data);
    EXPECT_EQ(f.v->table()->columnSpan(1, 0), f.v->columnCount());

    // Moving the cursor into a collapsed group opens it.
    const int blueRow = f.lines.ds.recordCount() - 1;
    f.lines.ds.moveTo(blueRow);
    EXPECT_EQ(f.v->focusedRow(), blueRow);
    EXPECT_EQ(f.v->shownRowCount(), 7);

    // Group footers with the columns' group-footer summaries; the export's walk expands all.
    qty->setGroupFooterSummary(SummaryKind::Sum, "#,0.00");
    f.v->setGroupFooters(true);
    f.v->collapseAll();
    const QList<GridRowRef> all = f.v->allRows();
    // Three groups, five records and three footers, although everything was collapsed just before.
    // The first group has one white record, so its footer is at index 2.
    ASSERT_EQ(all.size(), 3 + 5 + 3);
    EXPECT_EQ(all[2].kind, GridRowKind::GroupFooter);
    f.v->expandAll();
    // Once expanded, the white group takes rows 0 to 2, the red header is row 3, its records are 4
    // and 5, and its footer is row 6.
    EXPECT_EQ(f.v->groupFooterText(6, qty), "1,500.50");

    // Groups follow an edit that moves a row to another group.
    f.lines.ds.moveTo(0);  // the white row
    f.lines.ds.edit();
    f.lines.ds.field("PRTColor").setValue("黑");
    f.lines.ds.post();
    QStringList groups;
    for (const GridRowRef& r : f.v->allRows())
        if (r.kind == GridRowKind::Group)
            groups << r.text;
    // The white group is gone because its one record became black, and the new group stands last,
    // in the sort order of the colours.
    EXPECT_EQ(groups, (QStringList{"颜色 : 红 (数量小计=1,500.5)", "颜色 : 蓝 (数量小计=50.3)", "颜色 : 黑 (数量小计=10.0)"}));
}

TEST(Grid, GroupingByTwoColumnsNestsGroups)
{
    Fixture f;
    f.v->setGroupsExpandedByDefault(true);
    f.v->groupBy(f.v->columnByName("v1OrderNo"));
    f.v->groupBy(f.v->columnByName("v1PRTColor"));
    // With false the walk keeps to the expanded state, and groups are open by default here, so all
    // records appear.
    const QList<GridRowRef> rows = f.v->allRows(false);
    QStringList shape;
    for (const GridRowRef& r : rows)
        shape << (r.kind == GridRowKind::Group ? QStringLiteral("G%1").arg(r.level) : QStringLiteral("D"));
    // G is a group row with its level and D a record. Order A01 holds red twice and blue once, B02
    // white and blue once each, so blue gets a group under both orders.
    EXPECT_EQ(shape.join(' '), "G0 G1 D D G1 D G0 G1 D G1 D");
    // Without a linking summary group the columns' own group summaries show.
    f.v->columnByName("v1Qty")->setGroupSummary(SummaryKind::Count);
    EXPECT_EQ(f.v->allRows(false)[1].text, "颜色 : 红 (2)");
}

TEST(Grid, BandedViewMergesEqualCellsOfMergeColumnsOnly)
{
    Fixture f;
    f.v->addBands({{.name = "b0", .caption = ""}, {.name = "b1", .caption = "数量信息"}});
    for (const char* n : {"v1Qty", "v1Unit", "v1Ssel", "v1TPDate"})
        f.v->columnByName(n)->setBand(1);
    ASSERT_TRUE(f.v->isBanded());
    QTableView* t = f.v->table();
    const int order = 0, color = 1, unit = 3;
    EXPECT_EQ(t->rowSpan(0, order), 3);  // A01 x3
    EXPECT_EQ(t->rowSpan(3, order), 2);  // B02 x2
    EXPECT_EQ(t->rowSpan(0, color), 2);  // 红 红
    EXPECT_EQ(t->rowSpan(2, color), 2);  // 蓝 across the two orders: merged by text
    EXPECT_EQ(t->rowSpan(0, unit), 1);   // equal, but not a merge column

    // A rule: colours merge only within one order.
    f.v->columnByName("v1PRTColor")->setMergeRule([&](int a, int b) {
        // The rule gets two record numbers and replaces the comparison of texts, so it has to
        // compare the colour as well as the order.
        return f.lines.ds.text(a, 0) == f.lines.ds.text(b, 0) && f.lines.ds.text(a, 1) == f.lines.ds.text(b, 1);
    });
    EXPECT_EQ(t->rowSpan(0, color), 2);
    // The blue cells of records 2 and 3 belong to A01 and B02 and now stay apart. The spans are
    // renewed as soon as the rule is set.
    EXPECT_EQ(t->rowSpan(2, color), 1);
    // Bands add a line above the captions, so the header must be taller than two lines of text.
    EXPECT_GT(t->horizontalHeader()->sizeHint().height(), QFontMetrics(t->font()).height() * 2);
    if (const QByteArray out = qgetenv("GRID_SCREENSHOT_BANDED"); !out.isEmpty())
        f.grid.grab().save(QString::fromLocal8Bit(out));
}

TEST(Grid, RowStylesComeFromTheRuleThenColumnThenView)
{
    Fixture f;
    f.v->setContentStyle("SkyBlue");
    f.v->columnByName("v1Unit")->setStyleName("QHuangSe");
    // An empty style name means that the rule has no say for the row, and the column's or the
    // view's style applies.
    f.v->setRowStyleRule([&](int row) { return f.lines.ds.text(row, 0) == "B02" ? QStringLiteral("Red") : QString(); });
    auto bg = [&](int row, const char* col) { return f.cell(row, col).data(Qt::BackgroundRole).value<QBrush>().color(); };
    // Three cells show the order: the quantity in row 0 has the view's style, the unit beside it
    // the column's, and the unit in row 3, of order B02, the rule's.
    EXPECT_EQ(bg(0, "v1Qty"), styles()["SkyBlue"].background);
    EXPECT_EQ(bg(0, "v1Unit"), styles()["QHuangSe"].background);
    EXPECT_EQ(bg(3, "v1Unit"), styles()["Red"].background);
}

TEST(Grid, LayoutOfColumnsSurvivesReloadAndMoves)
{
    Fixture f;
    GridColumn* qty = f.v->columnByName("v1Qty");
    qty->setWidth(123);
    // Moving changes the indexes: the quantity becomes 0 and the order number goes from 0 to 1.
    // The checks below look the other columns up by name for that reason.
    f.v->moveColumn(qty, 0);
    EXPECT_EQ(qty->index(), 0);
    EXPECT_EQ(f.v->column(1)->objectName(), "v1OrderNo");
    // A reload of the working copy keeps widths and hidden columns.
    {
        // Holds the display back while the rows are swapped and lets it go at the end of the
        // block, so the checks have to stand outside.
        db::DataSet::DisplaySuspender quiet(f.lines.ds);
        f.lines.ds.emptyDataSet();
        f.lines.ds.appendRow({"Z", "绿", 1, "M", QVariant(), QVariant()});
    }
    EXPECT_EQ(f.v->table()->horizontalHeader()->sectionSize(0), 123);
    EXPECT_TRUE(f.v->table()->isColumnHidden(f.v->columnByName("v1TPDate")->index()));
    EXPECT_EQ(f.v->shownRowCount(), 1);
    EXPECT_EQ(f.v->footerText(qty), "1.00");
}

TEST(Grid, GroupedGridRendersGroupRowsAndFooter)
{
    Fixture f;
    f.grid.resize(640, 260);
    f.v->setShowFooter(true);
    f.v->setShowGroupBox(true);
    f.v->setRowIndicator(true);
    GridColumn* qty = f.v->columnByName("v1Qty");
    const int g = f.v->addSummaryGroup();
    f.v->summaryGroup(g).items.append({qty, SummaryKind::Sum, "数量小计=#,0.0"});
    f.v->summaryGroup(g).links.append(f.v->columnByName("v1OrderNo"));
    f.v->groupBy(f.v->columnByName("v1OrderNo"));
    f.v->setExpanded(0, true);
    // Lets layout and pending updates finish before the picture is taken.
    QApplication::processEvents();
    const QImage img = f.grid.grab().toImage();
    if (const QByteArray out = qgetenv("GRID_SCREENSHOT"); !out.isEmpty())
        img.save(QString::fromLocal8Bit(out));
    // The first group row spans the width in the group colour.
    QTableView* t = f.v->table();
    const QRect r0 = t->visualRect(f.v->model()->index(0, 0));
    // The picture covers the whole grid, so the point is mapped from the table's viewport to the
    // grid. With the order column hidden by the grouping, the first column shown is the 60 wide
    // colour, and x = 100 lies beyond it: the group colour there shows that the row spans.
    const QPoint p = t->viewport()->mapTo(&f.grid, QPoint(100, r0.center().y()));
    EXPECT_EQ(img.pixelColor(p), QColor(0xE8, 0xE8, 0xE8));
}
