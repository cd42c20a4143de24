/*
 * Tests the dictionary pickers, which let an operator both choose from and maintain the lists kept
 * in KH_Zdy, one picker returning a single item and the other several ticked ones. A test creates
 * an Env first, because the pickers depend on its connection string and host folder, then sets the
 * picker's public fields and shows it. Small helpers type into cells and click in the grid.
 * Results are checked on two sides, in what the grid or Picked gives and in what SQL reads back
 * from the table. Modal calls are played by a handler that must be set in env.dialogs.onModal
 * beforehand.
 */
#include "module/common/BtnEdit.h"
#include "module/host/U_DataLink.h"
#include "module/pickers/DictionaryPick.h"
#include "platform/ui/Host.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/ui/grid/GridModel.h"
#include "tests/support/TestDb.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

namespace {

// A fresh database, the pickers' connection string pointing at it, scripted dialogs.
struct Env {
    // Declared before dialogs and therefore destroyed after it. A picker declared after the Env in
    // a test is destroyed before either of them.
    testing_support::TestDb db;
    ui::ScriptedDialogs dialogs;
    Env()
    {
        ConnStr = db.connectionString();
        ui::setHostFolder(db.folder());
    }
    // The body runs before the members are destroyed, so the globals stop pointing at the database
    // and its folder while both still exist.
    ~Env()
    {
        ConnStr.clear();
        ui::setHostFolder({});
    }

    // Writes the item alone, without the header row of type Main that the picker itself adds for a
    // new list. HelpType is a fixed h, so a search by longer initials cannot succeed through that
    // column.
    void item(const QString& code, const QString& name, const QString& type, const QString& mainType = {},
              const QString& note = {})
    {
        db.conn().execute("insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, Note, valid, OrderNo, ZdyFlag, "
                          "HelpType) values (:no, :name, :type, :main, :note, 'Y', 1, 1, 'h')",
                          {{"no", code}, {"name", name}, {"type", type}, {"main", mainType}, {"note", note}});
    }
    // Names of a list as stored, by code.
    QStringList stored(const QString& type)
    {
        // Reads the whole list whatever the sub-group, so it can hold more names than a picker
        // limited by ZdyMainType shows.
        const db::RowSet rs =
            db.conn().select("select ZDYName from KH_Zdy where Type=:t order by ZDYNo", {{"t", type}});
        QStringList out;
        for (int r = 0; r < rs.rowCount(); ++r)
            out << rs.text(r, 0);
        return out;
    }
    QString value(const QString& column, const QString& code)
    {
        // A column name cannot be bound as a parameter, so it is joined into the SQL. The code has
        // to exist, because the first row is read without a check.
        return db.conn().select("select " + column + " from KH_Zdy where ZDYNo=:no", {{"no", code}}).text(0, 0);
    }
};

// The names the grid shows, in order.
QStringList shown(TfrmZDYHelpBase& p)
{
    QStringList out;
    const int col = p.ClientDataSet1.indexOf(u"ZDYName");
    for (int r = 0; r < p.ClientDataSet1.recordCount(); ++r)
        out << p.ClientDataSet1.text(r, col);
    return out;
}

// The names the grid shows, sorted: lists come in the database's order, which is not asked for.
QStringList sortedShown(TfrmZDYHelpBase& p)
{
    QStringList out = shown(p);
    out.sort();
    return out;
}

// Takes a copy, so the expected list of a table-driven test stays as written.
QStringList sorted(QStringList l)
{
    l.sort();
    return l;
}

// The grid row of a name.
int rowOf(TfrmZDYHelpBase& p, const QString& name)
{
    // Gives -1 if the name is not shown. Searching, adding or deleting can move rows, so the
    // result should be fetched again after such a step.
    return int(shown(p).indexOf(name));
}

// Types text into a cell and commits it, as leaving the cell does.
void typeCell(TfrmZDYHelpBase& p, int row, ui::GridColumn* column, const QString& text)
{
    // Row and column must be focused before the editor opens, and the grid must be editable. The
    // commit runs the checks and the store, so messages are already recorded when this returns. A
    // failed ASSERT leaves only this helper, not the calling test.
    p.TV1->setFocusedRow(row);
    p.TV1->setFocusedColumn(column);
    p.TV1->editFocusedCell();
    auto* editor = qobject_cast<QLineEdit*>(p.TV1->activeEditor());
    ASSERT_NE(editor, nullptr) << column->objectName().toStdString();
    editor->setText(text);
    p.TV1->commitPendingEdit();
}

QPoint cellCentre(TfrmZDYHelpBase& p, int row, ui::GridColumn* column)
{
    // The point is in viewport coordinates, which is why the clicks are sent to the viewport and
    // not to the table.
    return p.TV1->table()->visualRect(p.TV1->model()->index(row, column->index())).center();
}

// The click toggles the tick, so a second call for the same row removes it again.
void tick(TfrmZDYHelpSel& p, int row)
{
    QTest::mouseClick(p.TV1->table()->viewport(), Qt::LeftButton, {}, cellCentre(p, row, p.V1Column1));
}

}  // namespace

TEST(DictionaryPicker, FirstItemOfANewListWritesItsHeaderRowInTheSameTransaction)
{
    Env env;
    TfrmZDYHelp p;
    // The type has no rows yet, so the first stored item must also create the header. The blanks
    // around the caption must appear neither in the window title nor in the header's name.
    p.ZdyType = "Season";
    p.ZdyCaption = " 季节 ";
    p.ZdyMainType = "Sub";
    p.ZdyNote = "n";
    p.show();
    EXPECT_EQ(p.caption(), "季节");
    p.TBAddClick();
    ASSERT_EQ(p.ClientDataSet1.recordCount(), 6);
    typeCell(p, 0, p.V1Name, " 春季 ");
    // The second item must find the header already there; the row count of 1 below fails if it is
    // written again.
    typeCell(p, 1, p.V1Name, "夏季");
    EXPECT_TRUE(env.dialogs.shown.empty());

    const db::RowSet header =
        env.db.conn().select("select ZDYName, Type, MainType, valid from KH_Zdy where ZDYNo='Season'");
    ASSERT_EQ(header.rowCount(), 1);
    EXPECT_EQ(header.text(0, 0), "季节");
    EXPECT_EQ(header.text(0, 1), "Main");
    EXPECT_EQ(header.text(0, 2), "Sub");
    EXPECT_EQ(header.text(0, 3), "Y");

    const db::RowSet items = env.db.conn().select(
        "select ZDYNo, ZDYName, MainType, Note, valid from KH_Zdy where Type='Season' order by ZDYNo");
    ASSERT_EQ(items.rowCount(), 2);
    const QString code = items.text(0, 0);
    // The code consists of SY, the date as six digits and a three-digit serial number starting at
    // 001, which makes 11 characters.
    EXPECT_EQ(code, "SY" + QDate::currentDate().toString("yyMMdd") + "001");
    EXPECT_EQ(items.text(0, 1), "春季");  // stored trimmed
    EXPECT_EQ(items.text(0, 2), "Sub");
    EXPECT_EQ(items.text(0, 3), "n");
    EXPECT_EQ(items.text(0, 4), "Y");
    // Typing the second name moved the focus to row 1. Going back to row 0 shows that the
    // generated code and the trimmed name reached the dataset as well as the table.
    p.ClientDataSet1.moveTo(0);
    EXPECT_EQ(p.Picked("ZDYNo"), code);
    EXPECT_EQ(p.Picked("ZDYName"), "春季");
}

TEST(DictionaryPicker, AFailedStoreRollsBackTheHeaderRowAndShowsItsMessage)
{
    struct Case {
        const char* what;
        const char* breakIt;
        QStringList messages;
    };
    // The two cases fail at different points. Without the numbering table no code can be made,
    // which gives two messages in this order. With the unique index, header and item both carry
    // valid Y, so the second insert collides after the first has succeeded, and only a rollback
    // can leave the table empty.
    const Case cases[] = {
        {"numbering", "drop table SY_MaxBH", {"无法生成流水号(SY)", "取最大编号失败！"}},
        {"database error",
         "create unique index OneValidRow on KH_Zdy (valid)",  // the header row goes in, the item does not
         {"保存失败！"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Env env;
        TfrmZDYHelp p;
        p.ZdyType = "Season";
        p.ZdyCaption = "季节";
        p.show();
        p.TBAddClick();
        // The database is broken after the list has loaded and the rows were added, so the failure
        // falls on the store and not on the opening.
        env.db.conn().execute(c.breakIt);
        typeCell(p, 0, p.V1Name, "春季");
        EXPECT_EQ(env.dialogs.texts(), c.messages);
        EXPECT_EQ(env.db.conn().select("select count(*) from KH_Zdy").toInt(0, 0), 0);
        // The unstored name is not left behind to be picked.
        p.ClientDataSet1.moveTo(0);
        EXPECT_EQ(p.Picked("ZDYName"), "");
        EXPECT_EQ(p.Picked("ZDYNo"), "");
    }
}

TEST(DictionaryPicker, DuplicateNamesAreRefusedWithinTheSubGroupOwnNameAndBlankAreNot)
{
    Env env;
    // Three of the items are in RanFactory and K3 is in PBFactory. The picker is limited to
    // RanFactory, so the name of K3 is not taken there.
    env.item("K1", "华丰", "Factory", "RanFactory");
    env.item("K2", "永盛", "Factory", "RanFactory");
    env.item("K3", "恒力", "Factory", "PBFactory");
    env.item("K4", "ABC", "Factory", "RanFactory");
    TfrmZDYHelp p;
    p.ZdyType = "Factory";
    p.ZdyCaption = "染厂";
    p.ZdyMainType = "RanFactory";
    p.show();
    ASSERT_EQ(sortedShown(p), sorted({"华丰", "永盛", "ABC"}));
    // Both positions are found before the new rows are added; the database decides the order of
    // the three items.
    const int hf = rowOf(p, "华丰"), ys = rowOf(p, "永盛");
    p.TBAddClick();  // rows 3 .. 8 are new

    struct Step {
        const char* what;
        int row;
        QString typed;
        QString message;  // empty: accepted or ignored without a word
        QString showsAfter;
    };
    // The steps run on the same picker and build on each other. Row 3 is refused three times, as
    // blanks and case do not make a name different, and then accepts a name that exists only in
    // the other sub-group. Entering an item's own name again is no duplicate.
    const Step steps[] = {
        {"new row, a name of the list", 3, "永盛", "名称重复！", ""},
        {"new row, the same with blanks", 3, "  永盛 ", "名称重复！", ""},
        {"new row, case differs", 3, "abc", "名称重复！", ""},
        {"new row, a name of another sub-group", 3, "恒力", "", "恒力"},
        {"rename to another item's name", hf, "永盛", "名称重复！", "华丰"},
        {"re-enter the item's own name", hf, "华丰 ", "", "华丰"},
        {"blank name on a new row", 4, "   ", "", ""},
        {"blank name on an item", ys, " ", "", "永盛"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // Cleared for every step, so the texts compared below belong to this step alone.
        env.dialogs.clear();
        typeCell(p, s.row, p.V1Name, s.typed);
        EXPECT_EQ(env.dialogs.texts(), s.message.isEmpty() ? QStringList() : QStringList{s.message});
        if (!s.message.isEmpty())
            EXPECT_EQ(env.dialogs.last().title, "提示");
        p.ClientDataSet1.moveTo(s.row);
        // A refused or blank name falls back to what the row had before: nothing on a new row, the
        // stored name on an item.
        EXPECT_EQ(p.Picked("ZDYName"), s.showsAfter);
    }
    // The name from PBFactory now occurs twice in the type. Generated codes start with SY and sort
    // after K1 to K4, so the new item comes last.
    EXPECT_EQ(env.stored("Factory"), QStringList({"华丰", "永盛", "恒力", "ABC", "恒力"}));
    p.ClientDataSet1.moveTo(4);
    EXPECT_EQ(p.Picked("ZDYNo"), "");  // the blank row was never stored
    p.ClientDataSet1.moveTo(3);
    // The new item takes its sub-group from the picker, not from the item of the same name.
    EXPECT_EQ(env.value("MainType", p.Picked("ZDYNo")), "RanFactory");
}

TEST(DictionaryPicker, OtherCellsStoreOnANamedItemOnlyAndARenameKeepsThem)
{
    Env env;
    env.item("K1", "红色", "OrdColor");
    TfrmZDYHelp p;
    p.ZdyType = "OrdColor";
    p.ShowNote = p.ShowOrderNo = p.ShowZdyFlag = true;
    p.show();
    // Made visible directly on the column, so that typeCell can open an editor in it.
    p.V1HelpType->setVisible(true);
    EXPECT_FALSE(p.TV1->isEditable());
    p.TBEditClick();
    ASSERT_TRUE(p.TV1->isEditable());

    struct Cell {
        ui::GridColumn* column;
        QString typed;
        QString stored;
    };
    // The cells are typed one after another into the same item, so later entries overwrite earlier
    // ones. An emptied number is stored as 0 and an emptied note as empty text, not null, which
    // the count after the loop confirms.
    const Cell cells[] = {
        {p.V1Note, " Red ", "Red"},  {p.V1OrderNo, "3.5", "3.5"}, {p.V1ZdyFlag, "2", "2"},
        {p.V1HelpType, "HS", "HS"},  {p.V1Note, "", ""},          {p.V1OrderNo, "", "0"},
        {p.V1ZdyFlag, "", "0"},      {p.V1Note, "Scarlet", "Scarlet"},
    };
    for (const Cell& c : cells) {
        SCOPED_TRACE(c.column->objectName().toStdString() + " <- " + c.typed.toStdString());
        typeCell(p, 0, c.column, c.typed);
        EXPECT_EQ(env.value(c.column->fieldName(), "K1"), c.stored);
    }
    EXPECT_TRUE(env.dialogs.shown.empty());
    EXPECT_EQ(env.db.conn().select("select count(*) from KH_Zdy where Note is null").toInt(0, 0), 0);

    // The rename must leave the other columns as the loop left them: the note is the last one
    // typed, and the flag is 0 because its cell was emptied.
    typeCell(p, 0, p.V1Name, "大红");
    EXPECT_EQ(env.value("ZDYName", "K1"), "大红");
    EXPECT_EQ(env.value("Note", "K1"), "Scarlet");
    EXPECT_EQ(env.value("HelpType", "K1"), "HS");
    EXPECT_EQ(env.value("ZdyFlag", "K1"), "0");

    // A row with no stored name: the cell is refused, not silently dropped, and keeps nothing.
    p.TBAddClick();
    // With one stored item, row 1 is the first of the added rows. It has no item in the table yet
    // to which a note could belong.
    typeCell(p, 1, p.V1Note, "Blue");
    EXPECT_EQ(env.dialogs.texts(), QStringList({"名称不能为空!"}));
    p.ClientDataSet1.moveTo(1);
    EXPECT_EQ(p.Picked("Note"), "");
    // The same after a refused name.
    env.dialogs.clear();
    // A refused name leaves the row without a stored item, so the note is refused as well and the
    // two messages come in that order.
    typeCell(p, 1, p.V1Name, "大红");
    typeCell(p, 1, p.V1Note, "Blue");
    EXPECT_EQ(env.dialogs.texts(), QStringList({"名称重复！", "名称不能为空!"}));
    EXPECT_EQ(env.db.conn().select("select count(*) from KH_Zdy where Note='Blue'").toInt(0, 0), 0);
}

TEST(DictionaryPicker, SearchFindsByNameNoteAndPinyinInitialsAndSeesWhatWasStored)
{
    Env env;
    env.item("K1", "红色", "OrdColor", {}, "Red");
    env.item("K2", "深蓝", "OrdColor");
    env.item("K3", "浅蓝色", "OrdColor", {}, "Light Blue");
    env.item("K4", "其他", "OtherList");
    TfrmZDYHelp p;
    p.ZdyType = "OrdColor";
    p.show();

    // Each text replaces the one before, so the searches do not build on each other. Surrounding
    // blanks are ignored, and HS matches the initials of the name hong se. The item of the other
    // list is never found.
    const struct {
        QString text;
        QStringList found;
    } searches[] = {
        {"蓝", {"深蓝", "浅蓝色"}},
        {" HS ", {"红色"}},
        {"qls", {"浅蓝色"}},  // initials, either case
        {"light", {"浅蓝色"}},
        {"其", {}},
        {"a'b%", {}},  // quotes and wildcards are only text
        {"", {"红色", "深蓝", "浅蓝色"}},
    };
    for (const auto& s : searches) {
        SCOPED_TRACE(s.text.toStdString());
        p.ZDYName->setText(s.text);
        EXPECT_EQ(sortedShown(p), sorted(s.found));
    }
    EXPECT_TRUE(env.dialogs.shown.empty());

    // Added, renamed and deleted in this opening: the search shows the list as stored.
    p.TBAddClick();
    typeCell(p, 3, p.V1Name, "黑色");
    // The row is looked up again because the stored order is not fixed. This rename takes the item
    // out of reach of hs and makes it findable by dh.
    typeCell(p, rowOf(p, "红色"), p.V1Name, "大红");
    p.ClientDataSet1.moveTo(rowOf(p, "深蓝"));
    // No answer is scripted here, so the delete question is accepted by default.
    p.TBDelClick();
    p.ZDYName->setText("hs");
    // Only the added name is left with the initials HS, which shows that additions and renames
    // reach the search without reopening the picker.
    EXPECT_EQ(shown(p), QStringList({"黑色"}));
    p.ZDYName->setText("色");
    EXPECT_EQ(sortedShown(p), sorted({"浅蓝色", "黑色"}));
    p.ZDYName->setText("dh");
    EXPECT_EQ(shown(p), QStringList({"大红"}));
    p.ZDYName->setText("蓝");
    EXPECT_EQ(shown(p), QStringList({"浅蓝色"}));
}

TEST(DictionaryPicker, AddGivesSixRowsAndDeleteAsksOnlyForStoredItems)
{
    Env env;
    env.item("K1", "M", "OrderUnit");
    // Same name under a similar type. It must survive the delete below, which has to go by the
    // item and not by its name.
    env.item("K2", "M", "OrdUnit");
    TfrmZDYHelp p;
    p.ZdyType = "OrderUnit";
    p.show();
    p.TBAddClick();
    EXPECT_EQ(p.ClientDataSet1.recordCount(), 7);
    // The focus is on the name cell of the first added row, so the operator can type at once. It
    // also means that the delete below hits an empty row.
    EXPECT_EQ(p.TV1->focusedRow(), 1);
    EXPECT_EQ(p.TV1->focusedColumn(), p.V1Name);

    p.TBDelClick();  // an empty row goes without a question
    EXPECT_EQ(p.ClientDataSet1.recordCount(), 6);
    EXPECT_TRUE(env.dialogs.shown.empty());

    p.ClientDataSet1.moveTo(0);
    // One answer for one question: this delete is cancelled, and the next one falls back to the
    // default and goes through.
    env.dialogs.answers = {ui::mrCancel};
    p.TBDelClick();
    ASSERT_EQ(env.dialogs.shown.size(), 1u);
    EXPECT_EQ(env.dialogs.last().text, "确定要删除吗?");
    EXPECT_EQ(env.dialogs.last().title, "提示信息");
    EXPECT_EQ(env.dialogs.last().buttons, ui::MsgButtons::OkCancel);
    EXPECT_EQ(env.stored("OrderUnit"), QStringList({"M"}));

    p.TBDelClick();
    EXPECT_EQ(env.stored("OrderUnit"), QStringList());
    EXPECT_EQ(env.stored("OrdUnit"), QStringList({"M"}));  // the same code's type only
    // Of the seven rows one empty row and the stored item are gone, which leaves five.
    EXPECT_EQ(p.ClientDataSet1.recordCount(), 5);
}

TEST(DictionaryPicker, ShowOptionsAndReadOnlyMode)
{
    Env env;
    TfrmZDYHelp p;
    p.ZdyType = "OrdColor";
    p.ShowNote = true;
    p.ReadOnlyMode = true;
    p.show();
    // No ZdyCaption was set, so the default title is used.
    EXPECT_EQ(p.caption(), "项目维护");
    EXPECT_TRUE(p.V1Note->isVisible());
    EXPECT_FALSE(p.V1OrderNo->isVisible());
    EXPECT_FALSE(p.V1Code->isVisible());
    // Read-only mode hides the actions that change the list, while ToolButton1 stays because
    // picking is still allowed.
    for (QAction* a : {p.TBAdd, p.TBSave, p.TBDel, p.TBEdit})
        EXPECT_FALSE(a->isVisible()) << a->objectName().toStdString();
    EXPECT_TRUE(p.ToolButton1->isVisible());
    EXPECT_FALSE(p.Label2->isVisible());

    TfrmZDYHelp q;
    q.show();
    EXPECT_FALSE(q.V1Note->isVisible());
    EXPECT_TRUE(q.TBAdd->isVisible());
    // The save action is hidden even where editing is allowed; a cell is stored when its edit is
    // committed.
    EXPECT_FALSE(q.TBSave->isVisible());
    EXPECT_TRUE(q.Label2->isVisible());
}

TEST(DictionaryPicker, LayoutIsKeptPerListAndTheShowFieldsWinOverIt)
{
    Env env;
    // The type is part of the file name. The first picker gets it with blanks around it and the
    // second without, and both have to arrive at this same file.
    const QString file = env.db.folder() + "/Layout/自定义数据/自定义OrdColor.dbg";
    {
        TfrmZDYHelp p;
        p.ZdyType = " OrdColor ";
        // The note column is visible when the layout is saved. The second picker leaves ShowNote
        // off, so the column must be hidden even though the file says otherwise, while the width
        // of 123 is still restored.
        p.ShowNote = true;
        p.show();
        p.V1Name->setWidth(123);
        p.TBCloseClick();
        EXPECT_FALSE(p.isVisible());
    }
    ASSERT_TRUE(QFile::exists(file));
    TfrmZDYHelp p;
    p.ZdyType = "OrdColor";
    p.show();
    EXPECT_EQ(p.V1Name->width(), 123);
    EXPECT_FALSE(p.V1Note->isVisible());

    TfrmZDYHelpSel sel;  // keeps no layout
    sel.ZdyType = "MPRTBZNote";
    sel.show();
    sel.TBCloseClick();
    EXPECT_FALSE(QFile::exists(env.db.folder() + "/Layout/自定义数据/自定义MPRTBZNote.dbg"));
}

TEST(DictionaryPicker, PickReturnsTheFocusedRowOnOkOnly)
{
    Env env;
    env.item("K1", "红色", "OrdColor", {}, "Red");
    env.item("K2", "蓝色", "OrdColor", {}, "Blue");

    // A double click picks while the grid is read-only, and does nothing while editing.
    env.dialogs.onModal = [](ui::Form& f) {
        // The cast relies on the picker being the only modal form that opens in this test.
        auto& p = static_cast<TfrmZDYHelp&>(f);
        EXPECT_EQ(frmZDYHelp, &p);
        p.TBEditClick();
        QTest::mouseDClick(p.TV1->table()->viewport(), Qt::LeftButton, {}, cellCentre(p, 1, p.V1Name));
        EXPECT_EQ(p.modalResult(), ui::mrNone);
        // Ends the edit the double click may have started before the grid is made read-only, so
        // that the next double click meets no open editor.
        p.TV1->commitPendingEdit();
        p.TV1->setEditable(false);
        QTest::mouseDClick(p.TV1->table()->viewport(), Qt::LeftButton, {}, cellCentre(p, 1, p.V1Name));
    };
    // The callback sets fields on the picker before it is shown. Row 1 is double-clicked in the
    // handler, hence K2 in the result.
    auto pick = PickZdyItem("OrdColor", "颜色", [](TfrmZDYHelp& p) { p.ShowNote = true; });
    ASSERT_TRUE(pick);
    EXPECT_EQ(pick->no, "K2");
    EXPECT_EQ(pick->name, "蓝色");
    EXPECT_EQ(pick->note, "Blue");
    EXPECT_EQ(frmZDYHelp, nullptr);

    env.dialogs.onModal = [](ui::Form& f) { static_cast<TfrmZDYHelp&>(f).TBCloseClick(); };
    EXPECT_FALSE(PickZdyItem("OrdColor", "颜色"));
    env.dialogs.onModal = nullptr;  // the close box
    EXPECT_FALSE(PickZdyItem("OrdColor", "颜色"));

    // "选择" on an empty list: OK with an empty name.
    env.dialogs.onModal = [](ui::Form& f) { static_cast<TfrmZDYHelp&>(f).ToolButton1->trigger(); };
    pick = PickZdyItem("NoSuchList", "空");
    // An empty name is still a pick. Callers have to test the returned object itself to tell this
    // from a cancelled picker, which gives none.
    ASSERT_TRUE(pick);
    EXPECT_EQ(pick->name, "");

    // "选择" stores the cell being edited before it returns it.
    env.dialogs.onModal = [](ui::Form& f) {
        auto& p = static_cast<TfrmZDYHelp&>(f);
        p.TBAddClick();
        // No cell has to be chosen, because adding rows already puts the focus on the name of the
        // first new one. Nothing commits the edit here, so the select action has to do it.
        p.TV1->editFocusedCell();
        qobject_cast<QLineEdit*>(p.TV1->activeEditor())->setText("绿色");
        p.ToolButton1->trigger();
    };
    pick = PickZdyItem("OrdColor", "颜色");
    ASSERT_TRUE(pick);
    EXPECT_EQ(pick->name, "绿色");
    EXPECT_FALSE(pick->no.isEmpty());
    EXPECT_EQ(env.stored("OrdColor"), QStringList({"红色", "蓝色", "绿色"}));
}

TEST(DictionaryPicker, CodeEditHintNamesTheListAndTheButtonsPickAndClear)
{
    // The hint is trimmed and split at its first slash, so a caption may contain further slashes.
    // Without a slash both parts are empty, and such an edit does not get a picker.
    const struct {
        QString hint, type, caption;
    } hints[] = {
        {" BankNo/银行账号 ", "BankNo", "银行账号"},
        {"Factory/坯布厂/甲", "Factory", "坯布厂/甲"},
        {"OrderNo", "", ""},
    };
    for (const auto& h : hints) {
        const ZdyHint z = SplitZdyHint(h.hint);
        EXPECT_EQ(z.type, h.type);
        EXPECT_EQ(z.caption, h.caption);
    }

    Env env;
    env.item("K1", "码", "OrderUnit");
    env.item("K2", "米", "OrderUnit");
    env.item("K3", "华丰", "Factory", "RanFactory");
    env.item("K4", "恒力", "Factory", "PBFactory");
    // Declared after the Env and owner of the edits created below, which are deleted together with
    // it.
    QWidget form;
    auto* unit = new TBtnEditC(&form);
    unit->setObjectName("OrderUnit");
    ui::setHint(unit, " OrderUnit/数量单位 ");
    unit->CodeText = "C";
    auto* other = new TBtnEditC(&form);
    other->setObjectName("ConNo");
    ui::setHint(other, "ConNo");
    auto* skipped = new TBtnEditC(&form);
    skipped->setObjectName("SYRName");
    ui::setHint(skipped, "SYRName/公司台头");
    // The names in the list are object names of edits to leave alone, even if their hint names a
    // dictionary as this one does.
    ConnectDictionaryEdits(&form, {"SYRName"});

    env.dialogs.onModal = [](ui::Form& f) {
        auto& p = static_cast<TfrmZDYHelp&>(f);
        EXPECT_EQ(p.ZdyType, "OrderUnit");
        EXPECT_EQ(p.caption(), "数量单位");
        p.TV1->setFocusedRow(1);
        p.ToolButton1->trigger();
    };
    unit->DoBtnUpClick();
    EXPECT_EQ(unit->text(), "米");
    EXPECT_EQ(unit->CodeText, "C");  // the code is not the picker's
    other->DoBtnUpClick();
    skipped->DoBtnUpClick();
    // Three buttons were pressed but one picker opened: the second edit has no slash in its hint
    // and the third was excluded.
    EXPECT_EQ(env.dialogs.modalForms, QStringList({"frmZDYHelp"}));

    env.dialogs.onModal = nullptr;  // cancelled: nothing changes
    unit->DoBtnUpClick();
    EXPECT_EQ(unit->text(), "米");
    // The down button clears the code as well, whereas a pick replaces only the text.
    unit->DoBtnDnClick();
    EXPECT_EQ(unit->text(), "");
    EXPECT_EQ(unit->CodeText, "");

    // A sub-group named by the call site.
    auto* mill = new TBtnEditC(&form);
    // This edit was created after ConnectDictionaryEdits ran, so the picker is opened by a direct
    // call. The second argument limits the list to K4, although K3 has the same type.
    ui::setHint(mill, "Factory/坯布厂");
    env.dialogs.onModal = [](ui::Form& f) {
        auto& p = static_cast<TfrmZDYHelp&>(f);
        EXPECT_EQ(shown(p), QStringList({"恒力"}));
        p.ToolButton1->trigger();
    };
    EXPECT_TRUE(OpenDictionaryPicker(mill, "PBFactory"));
    EXPECT_EQ(mill->text(), "恒力");

    // The multi picker puts its joined names into the edit.
    auto* notes = new TBtnEditC(&form);
    ui::setHint(notes, "OrderUnit/单位");
    env.dialogs.onModal = [](ui::Form& f) {
        auto& p = static_cast<TfrmZDYHelpSel&>(f);
        // No separator is set for this picker, so the two names are joined with a semicolon.
        tick(p, 0);
        tick(p, 1);
        p.ToolButton1->trigger();
    };
    EXPECT_TRUE(OpenDictionaryPickerSel(notes));
    EXPECT_EQ(notes->text(), "码;米");
}

TEST(DictionaryMultiPicker, JoinsTheTickedNamesInListOrder)
{
    Env env;
    env.item("K1", "A", "MPRTBZNote");
    env.item("K2", "B", "MPRTBZNote");
    env.item("K3", "C", "MPRTBZNote");
    // Ticks are row numbers in click order, but the result follows the list: 2 then 0 gives A;C.
    // Join mode 99 puts nothing between the names, and a given separator replaces the semicolon.
    // Ticking nothing is still a valid pick with empty text.
    const struct {
        int joinMode;
        QString separator;
        QList<int> ticks;
        QString result;
        QStringList names;
    } cases[] = {
        {0, "", {2, 0}, "A;C", {"A", "C"}},
        {99, "", {0, 2}, "AC", {"A", "C"}},
        {0, ",", {0, 1, 2}, "A,B,C", {"A", "B", "C"}},
        {0, "", {}, "", {}},
        {0, "", {1, 1}, "", {}},  // ticked and unticked again
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result.toStdString());
        env.dialogs.onModal = [&](ui::Form& f) {
            auto& p = static_cast<TfrmZDYHelpSel&>(f);
            EXPECT_EQ(frmZDYHelpSel, &p);
            EXPECT_EQ(p.caption(), "包装要求");
            // The grid is editable from the start, without the edit action that the single picker
            // needs.
            EXPECT_TRUE(p.TV1->isEditable());
            for (int row : c.ticks)
                tick(p, row);
            p.ToolButton1->trigger();
        };
        const auto sel = PickZdyItems("MPRTBZNote", "包装要求", [&](TfrmZDYHelpSel& p) {
            p.JoinMode = c.joinMode;
            p.JoinSeparator = c.separator;
        });
        ASSERT_TRUE(sel);
        EXPECT_EQ(sel->resultText, c.result);
        EXPECT_EQ(sel->names, c.names);
    }
    env.dialogs.onModal = [](ui::Form& f) { static_cast<TfrmZDYHelpSel&>(f).TBCloseClick(); };
    EXPECT_FALSE(PickZdyItems("MPRTBZNote", "包装要求"));
}

TEST(DictionaryMultiPicker, TicksSurviveTheSearchAndHiddenTicksAreReturned)
{
    Env env;
    env.item("K1", "不可折叠", "MPRTBZNote");
    env.item("K2", "防潮 包装", "MPRTBZNote");
    env.item("K3", "单独包装", "MPRTBZNote");
    TfrmZDYHelpSel p;
    p.ZdyType = "MPRTBZNote";
    p.show();
    // Keeps the order in which the database delivered the rows; both expectations further down are
    // built from it.
    const QStringList list = shown(p);
    tick(p, rowOf(p, "不可折叠"));
    p.ZDYName->setText("包装 防潮");  // every word must occur
    ASSERT_EQ(shown(p), QStringList({"防潮 包装"}));
    // Rows change position when the list is filtered. The tick must stay with its item and not
    // pass to whichever row now stands in its place.
    EXPECT_FALSE(p.ClientDataSet1.field("Ssel").asBool());
    p.ZDYName->setText("单独");
    ASSERT_EQ(shown(p), QStringList({"单独包装"}));
    // Row 0 of the filtered list. The tick has to land on this item in the full list too, whatever
    // its position there.
    tick(p, 0);
    p.ZDYName->setText("");
    ASSERT_EQ(shown(p), list);
    QStringList ticked, expected;
    for (int r = 0; r < 3; ++r)
        if (p.ClientDataSet1.value(r, p.ClientDataSet1.indexOf(u"Ssel")).toBool())
            ticked << p.ClientDataSet1.text(r, p.ClientDataSet1.indexOf(u"ZDYName"));
    // Taking the names from list keeps the database's order, so the joined text can be compared
    // exactly.
    for (const QString& name : list)
        if (name != "防潮 包装")
            expected << name;
    EXPECT_EQ(ticked, expected);

    // A search hiding both: "确定" still returns them, in list order.
    p.ZDYName->setText("防潮");
    // The current search shows just the one item that is not ticked, so both returned names come
    // from hidden rows.
    p.ToolButton1->trigger();
    EXPECT_EQ(p.ResultText, expected.join(';'));

    // The name cell maintains the list here too.
    p.TBAddClick();
    // The picker for several items applies the same duplicate check and the same store as the
    // single one; the refused name leaves the row free for the next entry.
    typeCell(p, 3, p.V1Name, "单独包装");
    EXPECT_EQ(env.dialogs.texts(), QStringList({"名称重复！"}));
    typeCell(p, 3, p.V1Name, "轻放");
    EXPECT_EQ(env.stored("MPRTBZNote"), QStringList({"不可折叠", "防潮 包装", "单独包装", "轻放"}));  // by code
}
