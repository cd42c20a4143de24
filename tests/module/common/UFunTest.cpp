/*
 * Checks the form helpers against a test database and real widgets: saving controls to a record
 * and loading them back, building where clauses from search panels, filtering a working copy,
 * drawing numbers, reading the server clock and filling combo boxes. The save and load helpers
 * match a control to a column by its object name, use the tag to pick which controls take part,
 * and read a code edit's second column from its hint. They come in an Ex form and an older form,
 * and one case table holds the expectations for both. Most tests follow the same path: a lambda in
 * the case builds the controls, the loop runs the helper, and the outcome is compared as text.
 * Each test makes its own database, so rows, counters and ids don't carry over from one test to
 * the next.
 */
#include "module/common/BtnEdit.h"
#include "module/common/U_Fun.h"
#include "platform/data/Registry.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ScriptedDialogs.h"
#include "tests/support/TestDb.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using testing_support::TestDb;

// One table with a column per control kind the binders know.
const char* kBindTable = R"(create table T_Bind (
  ID varchar(30) not null primary key, EditCol nvarchar(50), MemoCol nvarchar(200),
  RichCol nvarchar(200), CheckCol int, ComboCol nvarchar(50), ListCombo nvarchar(50),
  DayCol datetime, CustName nvarchar(50), CustNo varchar(30), BankName nvarchar(50),
  BankNo varchar(30), TimeCol varchar(20), Amount float, BtnCol nvarchar(50), DateEditCol datetime))";

// Old value of both date columns in addRow. It is written with milliseconds, the same form in
// which the save cases expect a date to read back.
const QString kOldDate = QStringLiteral("2000-01-01 00:00:00.000");

// Makes a control that the binders will look at. The new widget is owned by its parent, so tests
// never delete it. The default tag 2 is the one the tests pass to the binders, so a control takes
// part unless a test gives it another tag.
template <class W>
W* put(QWidget* parent, const char* name, int tag = 2, const QString& hint = {})
{
    auto* w = new W(parent);
    w->setObjectName(QString::fromUtf8(name));
    ui::setTag(w, tag);
    if (!hint.isEmpty())
        ui::setHint(w, hint);
    return w;
}

template <class W>
W* putText(QWidget* parent, const char* name, const QString& text, int tag = 2, const QString& hint = {})
{
    W* w = put<W>(parent, name, tag, hint);
    w->setText(text);
    return w;
}

// Builds a code edit, which holds two values: the visible text and CodeText. The code is assigned
// last, so it is the value asked for whatever setting the text did to it.
template <class Code>
Code* putCode(QWidget* parent, const char* name, const QString& hint, const QString& text, const QString& code,
              int tag = 2)
{
    Code* w = putText<Code>(parent, name, text, tag, hint);
    w->CodeText = code;
    return w;
}

ui::ComboBox* putCombo(QWidget* parent, const char* name, bool editable, const QStringList& items, int tag = 2)
{
    auto* c = put<ui::ComboBox>(parent, name, tag);
    c->setEditable(editable);
    c->addItems(items);
    return c;
}

// Takes no tag, so the picker has put's default of 2. The date is set after the tick, and the
// unticked save case depends on setDate leaving the tick alone: it expects NULL although a date
// was given.
ui::DatePicker* putPicker(QWidget* parent, const char* name, bool withCheckbox, bool checked, QDate date)
{
    auto* d = put<ui::DatePicker>(parent, name);
    d->setShowCheckbox(withCheckbox);
    d->setChecked(checked);
    d->setDate(date);
    return d;
}

// What an operator sees in a control, in one comparable text.
QString shown(QWidget* w)
{
    // The order of these casts matters. A code edit is also a QLineEdit (the long-text test keeps
    // one in a list of those), so it has to be caught before the plain line edit at the end, or
    // its code would drop out of the comparison. The result reads text, bar, code, as in
    // "上海纺织|KH001".
    if (auto* c = qobject_cast<TBtnEditBase*>(w))
        return c->text() + QLatin1Char('|') + c->CodeText;
    // The date is given even when the box is not ticked, as in "2020-01-01 unticked", so a case
    // can show that a NULL takes the tick away but keeps the date.
    if (auto* d = qobject_cast<ui::DatePicker*>(w))
        return d->date().toString(QStringLiteral("yyyy-MM-dd")) + (d->isChecked() ? QString() : QStringLiteral(" unticked"));
    if (auto* d = qobject_cast<ui::DateEdit*>(w))
        return d->dateText();
    if (auto* t = qobject_cast<QTimeEdit*>(w))
        return t->time().toString(QStringLiteral("HH:mm:ss"));
    // The index in front tells a chosen item from free text: "1:B" is the second item, while
    // "-1:自定义" is a text that matches no item.
    if (auto* c = qobject_cast<QComboBox*>(w))
        return QString::number(c->currentIndex()) + QLatin1Char(':') + c->currentText();
    if (auto* c = qobject_cast<QCheckBox*>(w))
        return c->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (auto* m = qobject_cast<ui::Memo*>(w))
        return m->text();
    if (auto* r = qobject_cast<ui::RichEdit*>(w))
        return r->text();
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    // No case expects this text, so a control kind without a branch above makes its case fail
    // instead of passing unseen.
    return QStringLiteral("?");
}

class UFun : public ::testing::Test {
protected:
    // The fixture object is new for each test, so T_Bind is created once in a fresh database and
    // the row counter starts again at 0.
    void SetUp() override { db.conn().execute(QString::fromUtf8(kBindTable)); }

    // A row whose every column holds an old value, with the given columns replaced.
    QString addRow(const QList<std::pair<const char*, QVariant>>& values = {})
    {
        // The counter goes up before use, giving R1, R2 and so on, so one test can add many rows
        // without breaking the primary key.
        const QString id = QStringLiteral("R%1").arg(++rows);
        // The values are positional and must stay in the column order of kBindTable; a new column
        // there needs a value here. The 7 in CheckCol is neither 0 nor 1, so a check box column
        // that was left alone can be told from one that was written. The parameter :d is bound
        // once and fills both date columns.
        db.conn().execute(QStringLiteral("insert into T_Bind values (:id,'old','old','old',7,'old','old',:d,"
                                         "'old','old','old','old','old',7.5,'old',:d)"),
                          {{QStringLiteral("id"), id}, {QStringLiteral("d"), kOldDate}});
        // A column name cannot be bound as a parameter, so it goes into the statement text, while
        // the value is bound. A default QVariant writes NULL, which is how the load cases get
        // their NULL columns.
        for (const auto& [column, value] : values)
            db.conn().execute(QStringLiteral("update T_Bind set %1=:v where ID=:id").arg(QString::fromUtf8(column)),
                              {{QStringLiteral("v"), value}, {QStringLiteral("id"), id}});
        return id;
    }

    // Reads the row from the table again instead of asking the record, so a save test sees what
    // was really posted.
    db::RowSet row(const QString& id)
    {
        return db.conn().select(QStringLiteral("select * from T_Bind where ID=:id"), {{QStringLiteral("id"), id}});
    }

    TestDb db;
    int rows = 0;
};

// ---------------------------------------------------------------- save binders

using Columns = QList<std::pair<const char*, const char*>>;  // expected text; nullptr = NULL, "=" = kept
// One way of filling a form, with the columns expected after saving by the Ex form and by the
// older form. A column that isn't listed isn't checked, so a case that wants a neighbour untouched
// must list it with "=".
struct SaveCase {
    const char* what;
    std::function<void(QWidget*)> build;
    Columns ex;
    Columns older;
};

// The table fixes where the two save forms differ. For a code edit with text 上海纺织, code KH001 and
// hint CustNo, the Ex form writes the text to CustName and the code to CustNo, while the older
// form writes them the other way round. For a two-button code edit the older form writes just the
// code, into the control's own column. The older form also leaves check box and currency columns
// as they were. Both skip a date edit, and a blank plain edit becomes NULL while an empty memo or
// combo becomes an empty text.
TEST_F(UFun, SaveBindersWriteEachKindAsTheirFormSays)
{
    const QDate day(2024, 3, 5);
    const std::vector<SaveCase> cases = {
        {"blank edit", [](QWidget* p) { putText<ui::Edit>(p, "EditCol", QStringLiteral("   ")); },
         {{"EditCol", nullptr}}, {{"EditCol", nullptr}}},
        {"edit is trimmed", [](QWidget* p) { putText<ui::Edit>(p, "EditCol", QStringLiteral(" 甲 乙 ")); },
         {{"EditCol", "甲 乙"}}, {{"EditCol", "甲 乙"}}},
        {"empty memo is an empty text", [](QWidget* p) { putText<ui::Memo>(p, "MemoCol", QString()); },
         {{"MemoCol", ""}}, {{"MemoCol", ""}}},
        {"rich edit as typed", [](QWidget* p) { putText<ui::RichEdit>(p, "RichCol", QStringLiteral("  r  ")); },
         {{"RichCol", "  r  "}}, {{"RichCol", "  r  "}}},
        {"ticked check box", [](QWidget* p) { put<ui::CheckBox>(p, "CheckCol")->setChecked(true); },
         {{"CheckCol", "1"}}, {{"CheckCol", "="}}},
        {"unticked check box", [](QWidget* p) { put<ui::CheckBox>(p, "CheckCol"); }, {{"CheckCol", "0"}},
         {{"CheckCol", "="}}},
        {"combo is trimmed", [](QWidget* p) { putCombo(p, "ComboCol", true, {})->setEditText(QStringLiteral(" c ")); },
         {{"ComboCol", "c"}}, {{"ComboCol", "c"}}},
        {"empty combo is an empty text", [](QWidget* p) { putCombo(p, "ComboCol", false, {}); },
         {{"ComboCol", ""}}, {{"ComboCol", ""}}},
        {"unticked date picker", [day](QWidget* p) { putPicker(p, "DayCol", true, false, day); },
         {{"DayCol", nullptr}}, {{"DayCol", nullptr}}},
        {"date picker without check box", [day](QWidget* p) { putPicker(p, "DayCol", false, false, day); },
         {{"DayCol", "2024-03-05 00:00:00.000"}}, {{"DayCol", "2024-03-05 00:00:00.000"}}},
        {"code edit with code column",
         [](QWidget* p) { putCode<TBtnEditA>(p, "CustName", QStringLiteral(" CustNo "), QStringLiteral(" 上海纺织 "), QStringLiteral(" KH001 ")); },
         {{"CustName", "上海纺织"}, {"CustNo", "KH001"}}, {{"CustName", "KH001"}, {"CustNo", "上海纺织"}}},
        {"one-button code edit without its parent's 3-D look",
         [](QWidget* p) {
             // This property matters to the older form alone: it still writes KH001 to CustName
             // but no longer touches CustNo. The Ex form writes both columns as in the case
             // before.
             putCode<TBtnEditA>(p, "CustName", QStringLiteral("CustNo"), QStringLiteral("上海纺织"), QStringLiteral("KH001"))
                 ->setProperty("ParentCtl3D", false);
         },
         {{"CustName", "上海纺织"}, {"CustNo", "KH001"}}, {{"CustName", "KH001"}, {"CustNo", "="}}},
        {"two-button code edit with a list hint",
         [](QWidget* p) { putCode<TBtnEditC>(p, "BankName", QStringLiteral("BankNo/银行账号"), QStringLiteral("工行"), QStringLiteral("B01")); },
         {{"BankName", "工行"}, {"BankNo", "="}}, {{"BankName", "B01"}, {"BankNo", "="}}},
        {"two-button code edit with code column",
         [](QWidget* p) { putCode<TBtnEditC>(p, "BankName", QStringLiteral("BankNo"), QStringLiteral("工行"), QStringLiteral("B01")); },
         {{"BankName", "工行"}, {"BankNo", "B01"}}, {{"BankName", "B01"}, {"BankNo", "="}}},
        {"time edit", [](QWidget* p) { put<ui::TimeEdit>(p, "TimeCol")->setTime(QTime(10, 20, 30)); },
         {{"TimeCol", "10:20:30"}}, {{"TimeCol", "10:20:30"}}},
        {"blank currency edit", [](QWidget* p) { putText<ui::CurrencyEdit>(p, "Amount", QStringLiteral(" ")); },
         {{"Amount", "0"}}, {{"Amount", "="}}},
        {"currency edit", [](QWidget* p) { putText<ui::CurrencyEdit>(p, "Amount", QStringLiteral("1,234.5")); },
         {{"Amount", "1234.5"}}, {{"Amount", "="}}},
        {"button edit", [](QWidget* p) { putText<ui::ButtonEdit>(p, "BtnCol", QStringLiteral(" b ")); },
         {{"BtnCol", "b"}}, {{"BtnCol", "b"}}},
        {"date edit is not saved", [day](QWidget* p) { put<ui::DateEdit>(p, "DateEditCol")->setDate(day); },
         {{"DateEditCol", "="}}, {{"DateEditCol", "="}}},
        {"labels, other tags and nested controls are left alone",
         [](QWidget* p) {
             // The label has a real column name and the right tag, so nothing but its kind keeps
             // it out.
             putText<ui::Label>(p, "EditCol", QStringLiteral("label"));
             // Here the kind and the name would do, but tag 1 is not the tag 2 that the save is
             // asked for.
             putText<ui::Edit>(p, "MemoCol", QStringLiteral("x"), 1);
             // The panel and the edit inside it both have tag 2. The edit's column must still be
             // kept, because the binders look at direct children and do not go down into a nested
             // panel.
             auto* inner = put<ui::Panel>(p, "Inner", 2);
             putText<ui::Edit>(inner, "RichCol", QStringLiteral("y"));
         },
         {{"EditCol", "="}, {"MemoCol", "="}, {"RichCol", "="}}, {{"EditCol", "="}, {"MemoCol", "="}, {"RichCol", "="}}},
    };
    // Rows from addRow without arguments differ in their ID alone, so this one row gives the kept
    // value for every "=" in the table.
    const db::RowSet old = row(addRow());
    for (const SaveCase& c : cases) {
        // Both forms run on newly built controls and a new row, since a save by the first form
        // would change what the second one starts from.
        for (const bool ex : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (ex ? " (Ex)" : " (older)"));
            ui::ScrollBox box;  // the binders look inside a scroll box's contents
            c.build(box.contents());
            const QString id = addRow();
            db::Record rec(db.conn());
            rec.openByKey(QStringLiteral("T_Bind"), QStringLiteral("ID"), id);
            // The record is put into edit before the save and posted after it. The binder only
            // sets fields; the posted row is what gets compared below.
            rec.edit();
            if (ex)
                SaveControlsToRecordEx(rec, QStringLiteral("T_Bind"), &box, 2);
            else
                SaveControlsToRecord(rec, QStringLiteral("T_Bind"), &box, 2);
            rec.post();
            const db::RowSet saved = row(id);
            for (const auto& [column, expected] : ex ? c.ex : c.older) {
                SCOPED_TRACE(column);
                const int col = saved.indexOf(QString::fromUtf8(column));
                // A null pointer means NULL and is tested first. The next branch wraps the text in
                // a QByteArray so that == compares characters; on the bare pointer it would
                // compare addresses.
                if (!expected)
                    EXPECT_TRUE(saved.isNull(0, col));
                else if (QByteArray(expected) == "=")
                    EXPECT_EQ(saved.text(0, col), old.text(0, col));
                else {
                    // Checked apart from the text, because the empty memo and empty combo cases
                    // expect an empty text that is not NULL, and comparing texts alone might not
                    // tell the two apart.
                    EXPECT_FALSE(saved.isNull(0, col));
                    EXPECT_EQ(saved.text(0, col), QString::fromUtf8(expected));
                }
            }
        }
    }
}

TEST_F(UFun, SaveIntoAnUnknownColumnRaisesTheDataLayersError)
{
    QWidget panel;
    putText<ui::Edit>(&panel, "NoSuchColumn", QStringLiteral("x"));
    db::Record rec(db.conn());
    rec.openByKey(QStringLiteral("T_Bind"), QStringLiteral("ID"), addRow());
    EXPECT_THROW(SaveControlsToRecordEx(rec, QStringLiteral("T_Bind"), &panel, 2), db::DbError);
    EXPECT_THROW(SaveControlsToRecord(rec, QStringLiteral("T_Bind"), &panel, 2), db::DbError);
}

// ---------------------------------------------------------------- load binders

struct LoadCase {
    const char* what;
    // Column values that replace the old ones of addRow; columns not named here keep theirs.
    QList<std::pair<const char*, QVariant>> row;
    std::function<QWidget*(QWidget*)> build;  // the control as it is before loading
    // Written in the form that shown() gives, so it can hold an index, a code or the word
    // "unticked" besides the plain text.
    const char* ex;
    const char* older;  // nullptr: not used with the older form
};

// The table fixes what NULL does to each kind: it empties a plain edit, clears a check box and
// takes the tick off a date picker while the date stays, but a rich edit, a time edit and a date
// edit keep what they show. As in saving, the older form swaps the two values of a code edit:
// CustName 上海纺织 and CustNo KH001 come out as text KH001 with code 上海纺织.
TEST_F(UFun, LoadBindersFillEachKindAsTheirFormSays)
{
    const QVariant null;
    const QString date = QStringLiteral("2024-03-05 00:00:00.000");
    const std::vector<LoadCase> cases = {
        {"NULL into an edit", {{"EditCol", null}}, [](QWidget* p) { return putText<ui::Edit>(p, "EditCol", QStringLiteral("typed")); },
         "", ""},
        {"edit is trimmed", {{"EditCol", QStringLiteral("  x  ")}}, [](QWidget* p) { return put<ui::Edit>(p, "EditCol"); }, "x", "x"},
        {"date column in an edit", {{"DayCol", date}}, [](QWidget* p) { return put<ui::Edit>(p, "DayCol"); }, "2024-03-05", "2024-03-05"},
        {"memo is trimmed", {{"MemoCol", QStringLiteral("  m  ")}}, [](QWidget* p) { return put<ui::Memo>(p, "MemoCol"); }, "m", "m"},
        {"NULL leaves a rich edit", {{"RichCol", null}}, [](QWidget* p) { return putText<ui::RichEdit>(p, "RichCol", QStringLiteral("keep")); },
         "keep", "keep"},
        {"rich edit is trimmed", {{"RichCol", QStringLiteral(" r ")}}, [](QWidget* p) { return put<ui::RichEdit>(p, "RichCol"); }, "r", "r"},
        {"NULL clears a check box", {{"CheckCol", null}},
         [](QWidget* p) {
             // Starts ticked, so the expected "0" shows that the load cleared it and not that it
             // was never set.
             auto* c = put<ui::CheckBox>(p, "CheckCol");
             c->setChecked(true);
             return c;
         },
         "0", "0"},
        {"1 ticks a check box", {{"CheckCol", 1}}, [](QWidget* p) { return put<ui::CheckBox>(p, "CheckCol"); }, "1", "1"},
        {"value among a list's items", {{"ListCombo", QStringLiteral(" B ")}},
         [](QWidget* p) { return putCombo(p, "ListCombo", false, {QStringLiteral("A"), QStringLiteral("B")}); }, "1:B", "1:B"},
        {"value outside a list", {{"ListCombo", QStringLiteral("Z")}},
         [](QWidget* p) {
             // Starts on item B, so the expected "-1:" shows that a value the fixed list doesn't
             // hold removes the earlier choice. Keeping B would show the operator a value that
             // isn't in the record.
             auto* c = putCombo(p, "ListCombo", false, {QStringLiteral("A"), QStringLiteral("B")});
             c->setCurrentIndex(1);
             return c;
         },
         "-1:", "-1:"},
        {"free text of a drop-down combo", {{"ComboCol", QStringLiteral("自定义")}},
         [](QWidget* p) { return putCombo(p, "ComboCol", true, {QStringLiteral("A"), QStringLiteral("B")}); }, "-1:自定义",
         "-1:自定义"},
        {"NULL unticks a date picker", {{"DayCol", null}},
         [](QWidget* p) { return putPicker(p, "DayCol", true, true, QDate(2020, 1, 1)); }, "2020-01-01 unticked",
         "2020-01-01 unticked"},
        {"a date ticks a date picker", {{"DayCol", date}},
         [](QWidget* p) { return putPicker(p, "DayCol", true, false, QDate(2020, 1, 1)); }, "2024-03-05", "2024-03-05"},
        {"code edit with code column", {{"CustName", QStringLiteral("上海纺织 ")}, {"CustNo", QStringLiteral(" KH001")}},
         [](QWidget* p) { return putCode<TBtnEditA>(p, "CustName", QStringLiteral("CustNo"), {}, {}); }, "上海纺织|KH001",
         "KH001|上海纺织"},
        {"two-button code edit with a list hint", {{"BankName", QStringLiteral("工行")}, {"BankNo", QStringLiteral("B01")}},
         [](QWidget* p) {
             // With a slash in the hint the Ex form takes no code column from it: the text changes
             // from x to 工行 and the code stays "keep". The older form has no expectation because
             // it raises for such a hint, which has a test of its own below.
             return putCode<TBtnEditC>(p, "BankName", QStringLiteral("BankNo/银行账号"), QStringLiteral("x"), QStringLiteral("keep"));
         },
         "工行|keep", nullptr},
        {"two-button code edit with code column", {{"BankName", QStringLiteral("工行")}, {"BankNo", QStringLiteral("B01")}},
         [](QWidget* p) { return putCode<TBtnEditC>(p, "BankName", QStringLiteral("BankNo"), {}, {}); }, "工行|B01", "B01|工行"},
        {"time edit", {{"TimeCol", QStringLiteral("10:20:30")}}, [](QWidget* p) { return put<ui::TimeEdit>(p, "TimeCol"); },
         "10:20:30", "10:20:30"},
        {"NULL leaves a time edit", {{"TimeCol", null}},
         [](QWidget* p) {
             // Eight o'clock is not the midnight a new time edit starts with, so a load that reset
             // the control would be noticed.
             auto* t = put<ui::TimeEdit>(p, "TimeCol");
             t->setTime(QTime(8, 0));
             return t;
         },
         "08:00:00", "08:00:00"},
        {"currency edit", {{"Amount", 12.5}}, [](QWidget* p) { return put<ui::CurrencyEdit>(p, "Amount"); }, "12.5", "12.5"},
        {"button edit is trimmed", {{"BtnCol", QStringLiteral(" b ")}}, [](QWidget* p) { return put<ui::ButtonEdit>(p, "BtnCol"); },
         "b", "b"},
        {"NULL leaves a date edit", {{"DateEditCol", null}},
         [](QWidget* p) {
             // Given a date first, so that "unchanged" can be told from "empty" after the load.
             auto* d = put<ui::DateEdit>(p, "DateEditCol");
             d->setDateText(QStringLiteral("2021-02-03"));
             return d;
         },
         "2021-02-03", "2021-02-03"},
        {"date edit", {{"DateEditCol", date}}, [](QWidget* p) { return put<ui::DateEdit>(p, "DateEditCol"); }, "2024-03-05",
         "2024-03-05"},
        {"other tag", {{"EditCol", QStringLiteral("x")}},
         [](QWidget* p) { return putText<ui::Edit>(p, "EditCol", QStringLiteral("typed"), 1); }, "typed", "typed"},
    };
    for (const LoadCase& c : cases) {
        // One record serves both forms, as loading reads it without changing it. The panel is
        // built anew for each form, or the second would start from the values the first one
        // loaded.
        db::Record rec(db.conn());
        rec.openByKey(QStringLiteral("T_Bind"), QStringLiteral("ID"), addRow(c.row));
        for (const bool ex : {true, false}) {
            if (!ex && !c.older)
                continue;
            SCOPED_TRACE(std::string(c.what) + (ex ? " (Ex)" : " (older)"));
            QWidget panel;
            QWidget* w = c.build(&panel);
            if (ex)
                LoadRecordToControlsEx(rec, &panel, 2);
            else
                LoadRecordToControls(rec, &panel, 2);
            EXPECT_EQ(shown(w), QString::fromUtf8(ex ? c.ex : c.older));
        }
    }
}

// No row at all is not the same as a row of NULLs. A NULL would empty the edit and untick the
// picker, whereas a record opened with 1=0 must leave both as they are, in either form.
TEST_F(UFun, LoadFromAnEmptyRecordChangesNothing)
{
    QWidget panel;
    auto* edit = putText<ui::Edit>(&panel, "EditCol", QStringLiteral("typed"));
    auto* picker = putPicker(&panel, "DayCol", true, true, QDate(2020, 1, 1));
    db::Record rec(db.conn());
    rec.open(QStringLiteral("T_Bind"), QStringLiteral("1=0"));
    LoadRecordToControlsEx(rec, &panel, 2);
    LoadRecordToControls(rec, &panel, 2);
    EXPECT_EQ(shown(edit), QStringLiteral("typed"));
    EXPECT_EQ(shown(picker), QStringLiteral("2020-01-01"));
}

// Two things could be lost between a load and the next save. The combo text 自定义 matches no item,
// so it must be saved from the text and not from the chosen item. The picker was unticked by the
// first record's NULL, so loading the second date must tick it again, or the save would write NULL
// over 2024-03-05.
TEST_F(UFun, LoadedFreeTextAndDatesSurviveTheNextSave)
{
    // A screen reused for a second record: the first leaves the picker unticked.
    QWidget panel;
    putCombo(&panel, "ComboCol", true, {QStringLiteral("A")});
    putPicker(&panel, "DayCol", true, true, QDate(2020, 1, 1));
    db::Record first(db.conn());
    first.openByKey(QStringLiteral("T_Bind"), QStringLiteral("ID"), addRow({{"DayCol", QVariant()}}));
    LoadRecordToControlsEx(first, &panel, 2);

    const QString id = addRow({{"ComboCol", QStringLiteral("自定义")}, {"DayCol", QStringLiteral("2024-03-05 00:00:00.000")}});
    db::Record rec(db.conn());
    rec.openByKey(QStringLiteral("T_Bind"), QStringLiteral("ID"), id);
    LoadRecordToControlsEx(rec, &panel, 2);
    rec.edit();
    SaveControlsToRecordEx(rec, QStringLiteral("T_Bind"), &panel, 2);
    rec.post();
    const db::RowSet saved = row(id);
    EXPECT_EQ(saved.text(0, saved.indexOf(u"ComboCol")), QStringLiteral("自定义"));
    EXPECT_EQ(saved.text(0, saved.indexOf(u"DayCol")), QStringLiteral("2024-03-05 00:00:00.000"));
}

TEST_F(UFun, OlderLoadOfACodeEditWithAListHintRaises)
{
    // The older pair reads the Hint's column with no list test.
    QWidget panel;
    // The Ex load takes the same hint without error, as its case in the table above shows, so the
    // choice of form matters for screens with list hints.
    putCode<TBtnEditC>(&panel, "BankName", QStringLiteral("BankNo/银行账号"), {}, {});
    db::Record rec(db.conn());
    rec.openByKey(QStringLiteral("T_Bind"), QStringLiteral("ID"), addRow());
    EXPECT_THROW(LoadRecordToControls(rec, &panel, 2), db::DbError);
}

// No edit cuts a value it loads or is given, so a load-and-save round trip keeps it whole.
TEST_F(UFun, LongTextsRoundTripWhole)
{
    // Two characters repeated 10000 times plus 20000 more make 40000. That is above 32767, the
    // length a QLineEdit allows by default, so an edit left at that default would cut the text.
    const QString longText = QStringLiteral("涤棉").repeated(10000) + QString(20000, u'x');
    ASSERT_EQ(longText.size(), 40000);
    QWidget panel;
    // The editable combo gives its inner line edit, as that is where its typing goes. The currency
    // edit must stay last, because it is fetched with typed.last() below.
    QList<QLineEdit*> typed = {putText<ui::Edit>(&panel, "EditCol", {}),
                               putCombo(&panel, "ComboCol", true, {QStringLiteral("A")})->lineEdit(),
                               putCode<TBtnEditA>(&panel, "CustName", QStringLiteral("CustNo"), {}, {}),
                               putText<ui::ButtonEdit>(&panel, "BtnCol", {}), put<ui::CurrencyEdit>(&panel, "Amount")};
    for (QLineEdit* e : typed) {
        e->clear();
        e->insert(longText);  // as typed or pasted
        EXPECT_EQ(e->text().size(), longText.size()) << e->objectName().toStdString();
    }
    // CustNo has no control of its own; it travels as the code of the CustName edit, which shows
    // that the code isn't cut either. Amount is missing because its column holds a number.
    const QList<std::pair<const char*, QVariant>> values = {
        {"EditCol", longText}, {"ComboCol", longText}, {"CustName", longText}, {"CustNo", longText}, {"BtnCol", longText}};
    const QString id = addRow(values);
    db::Record rec(db.conn());
    rec.openByKey(QStringLiteral("T_Bind"), QStringLiteral("ID"), id);
    LoadRecordToControlsEx(rec, &panel, 2);
    // A currency text that is no number makes the save raise, so the edit gets a plain number
    // first. Amount is not compared afterwards.
    qobject_cast<ui::CurrencyEdit*>(typed.last())->setValue(1);
    rec.edit();
    SaveControlsToRecordEx(rec, QStringLiteral("T_Bind"), &panel, 2);
    rec.post();
    const db::RowSet saved = row(id);
    for (const auto& [column, value] : values)
        EXPECT_EQ(saved.text(0, saved.indexOf(QString::fromUtf8(column))), longText) << column;
}

// A comma counts only where it splits off groups of three digits, so "1,234.5" is 1234.5 while
// "12,5" and "1,23" give no value instead of a silent 125 or 123. Blank text is 0. Spaces around
// the number are dropped but one inside it is refused, as are exponents. ".5" and "+7." pass, yet
// a lone point or sign does not, since there is no digit.
TEST(CurrencyTexts, GroupSeparatorsOnlyWhereTheyAreGroupSeparators)
{
    const std::vector<std::pair<const char*, std::optional<double>>> cases = {
        {"", 0.0},           {"  ", 0.0},          {"1234.5", 1234.5}, {"1,234.5", 1234.5},
        {" -1,000 ", -1000}, {"12,345,678", 12345678}, {".5", 0.5},   {"+7.", 7},
        {"12,5", {}},        {"1,23", {}},         {"1,2345", {}},     {",123", {}},
        {"123,", {}},        {"1.2.3", {}},        {"abc", {}},        {"12abc", {}},
        {"1e5", {}},         {".", {}},            {"-", {}},          {"1 000", {}},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ui::readNumber(QString::fromUtf8(text)), expected);
    }
}

TEST_F(UFun, ACurrencyTextThatIsNoNumberIsRefusedWithAMessage)
{
    // Collects the messages shown while it exists, so the test can count them and read their text.
    ui::ScriptedDialogs dialogs;
    QWidget panel;
    auto* amount = putText<ui::CurrencyEdit>(&panel, "Amount", QStringLiteral("12,5"));
    // Setting the text from code doesn't emit this signal, so the test sends it by hand to set off
    // the check.
    emit amount->editingFinished();  // the operator leaves the edit
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("“12,5”不是有效的数字！"));
    EXPECT_EQ(amount->text(), QStringLiteral("12,5"));  // kept for the operator to mend

    db::Record rec(db.conn());
    rec.openByKey(QStringLiteral("T_Bind"), QStringLiteral("ID"), addRow());
    rec.edit();
    // The message alone doesn't stop a save, so the save has to refuse the bad text as well. The
    // record stays in edit, and the second save below goes on with it.
    EXPECT_THROW(SaveControlsToRecordEx(rec, QStringLiteral("T_Bind"), &panel, 2), db::DbError);

    amount->setText(QStringLiteral("1,250.75"));
    emit amount->editingFinished();
    // Still one message, so neither the refused save nor leaving the edit with a valid number
    // showed another.
    EXPECT_EQ(dialogs.shown.size(), 1u);
    SaveControlsToRecordEx(rec, QStringLiteral("T_Bind"), &panel, 2);
    // Read from the record's field without a post. The value has an exact binary form, so
    // comparing for equality is sound.
    EXPECT_EQ(rec.field(QStringLiteral("Amount")).asFloat(), 1250.75);
}

// ---------------------------------------------------------------- working copy

class WorkingCopy : public ::testing::Test {
protected:
    // Gives rows Z1 to Z3 whose names the filter tests rely on: 布 is in Z1 and Z2, 棉 in Z1 and Z3,
    // both together in Z1 alone, and Z1 also has a quote that must be doubled in a filter.
    void SetUp() override
    {
        int n = 0;
        for (const char* name : {"O'Neil 棉布", "涤纶 布", "棉 纱"})
            db.conn().execute(QStringLiteral("insert into KH_Zdy (ZDYNo, ZDYName, Type) values (:no, :name, 'T')"),
                              {{QStringLiteral("no"), QStringLiteral("Z%1").arg(++n)}, {QStringLiteral("name"), QString::fromUtf8(name)}});
    }

    // Opens q on the chosen rows and leaves it open for the caller. Joining an empty text makes
    // Shown a computed column with no declared size, and the spaces in its alias test that the
    // copy trims field names. The order by fixes the row order that the Sindex numbers are
    // compared with.
    void select(db::Query& q, const QString& where = QStringLiteral("1=1"))
    {
        q.setSql(QStringLiteral("select ZDYNo, ZDYName, ZDYName||'' as [ Shown ] from KH_Zdy where ") + where
                 + QStringLiteral(" order by ZDYNo"));
        q.open();
    }

    // Creates the structure first and then copies the rows. The query ends with this method, so
    // the copy must hold its rows by itself.
    void load(db::DataSet& cds)
    {
        db::Query q(db.conn());
        select(q);
        CreateCdsLike(q, cds);
        CopyDataSetToCds(q, cds);
    }

    // Collects one field over the rows that recordCount reports, which are the visible ones when a
    // filter is on. The filter tests compare its result directly for that reason.
    QStringList column(db::DataSet& cds, const QString& field)
    {
        QStringList out;
        for (int r = 0; r < cds.recordCount(); ++r)
            out.append(cds.text(r, cds.indexOf(field)));
        return out;
    }

    TestDb db;
};

// The source's fields come first and in order, followed by the four working fields; the plain form
// stops after the source's two. The alias " Shown " arrives trimmed, and as its size is unknown it
// is given size 1.
TEST_F(WorkingCopy, TakesTheSourcesFieldsAndAddsFourOfItsOwn)
{
    db::Query q(db.conn());
    q.setSql(QStringLiteral("select ZDYNo, ZDYName||'' as [ Shown ] from KH_Zdy"));
    q.open();
    db::DataSet cds, plain;
    CreateCdsLike(q, cds);
    CreateCdsLikePlain(q, plain);
    const QList<std::tuple<QString, db::FieldType, int>> expected = {
        {QStringLiteral("ZDYNo"), db::FieldType::Text, 50},
        {QStringLiteral("Shown"), db::FieldType::Text, 1},  // a text of unknown size
        {QStringLiteral("Sflag"), db::FieldType::Text, 1},
        {QStringLiteral("Sindex"), db::FieldType::Integer, 0},
        {QStringLiteral("Ssel"), db::FieldType::Boolean, 0},
        {QStringLiteral("SDefNote"), db::FieldType::Text, 20},
    };
    // Stops the test when the counts differ, since the loop below would otherwise read past the
    // end of the expected list.
    ASSERT_EQ(cds.fieldCount(), expected.size());
    for (int i = 0; i < cds.fieldCount(); ++i) {
        EXPECT_EQ(cds.fieldDef(i).name, std::get<0>(expected[i]));
        EXPECT_EQ(cds.fieldDef(i).type, std::get<1>(expected[i]));
        EXPECT_EQ(cds.fieldDef(i).size, std::get<2>(expected[i]));
    }
    EXPECT_TRUE(cds.isActive());
    EXPECT_TRUE(cds.isEmpty());
    EXPECT_EQ(plain.fieldCount(), 2);
}

TEST_F(WorkingCopy, CopyNumbersTheRowsInSourceOrderAndSwitchesTheFilterOff)
{
    db::Query q(db.conn());
    select(q);
    db::DataSet cds;
    CreateCdsLike(q, cds);
    // This filter matches no row. Had the copy left it on, the columns read below would be empty
    // instead of holding three rows.
    SetQueryFilter(cds, QStringLiteral("ZDYNo='none'"));
    CopyDataSetToCds(q, cds);
    EXPECT_FALSE(cds.isFiltered());
    EXPECT_EQ(column(cds, QStringLiteral("ZDYNo")), (QStringList{"Z1", "Z2", "Z3"}));
    EXPECT_EQ(column(cds, QStringLiteral("Sindex")), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(column(cds, QStringLiteral("Sflag")), (QStringList{"1", "1", "1"}));
    EXPECT_EQ(column(cds, QStringLiteral("Shown")), column(cds, QStringLiteral("ZDYName")));
    for (int r = 0; r < 3; ++r) {
        EXPECT_FALSE(cds.value(r, cds.indexOf(u"Ssel")).toBool());
        // SDefNote has to start as an empty text and not as NULL, so the null test stands beside
        // the text comparison.
        EXPECT_FALSE(cds.isNull(r, cds.indexOf(u"SDefNote")));
        EXPECT_EQ(cds.text(r, cds.indexOf(u"SDefNote")), QString());
    }
    // Record numbers count from 0, so the cursor rests on the first row after a copy and not on
    // the last one added.
    EXPECT_EQ(cds.recNo(), 0);

    // An empty source leaves what the copy holds.
    db::Query none(db.conn());
    select(none, QStringLiteral("1=0"));
    CopyDataSetToCds(none, cds);
    EXPECT_EQ(cds.recordCount(), 3);

    // A data set as the source gives its visible rows; the plain copy adds nothing.
    SetQueryFilter(cds, QStringLiteral("ZDYNo<>'Z2'"));
    db::DataSet plain;
    CreateCdsLikePlain(cds, plain);
    CopyQueryToCdsPlain(cds, plain);
    // Both have seven fields: the three that were selected and the four working ones, which the
    // plain form takes over like any other field of its source.
    EXPECT_EQ(plain.fieldCount(), cds.fieldCount());
    EXPECT_EQ(column(plain, QStringLiteral("ZDYNo")), (QStringList{"Z1", "Z3"}));
}

TEST_F(WorkingCopy, SetAllSelectedTicksAndClearsEveryRow)
{
    db::DataSet cds;
    SetAllSelected(cds, true);  // nothing to do on an empty set
    load(cds);
    for (const bool value : {true, false}) {
        SetAllSelected(cds, value);
        // The field was created as Ssel and is asked for here as SSel, so this relies on field
        // lookup ignoring case.
        EXPECT_EQ(column(cds, QStringLiteral("SSel")), QStringList(3, value ? QStringLiteral("1") : QStringLiteral("0")));
        // The cursor is left behind the last row, so a caller that goes on to read a row has to
        // move it first.
        EXPECT_TRUE(cds.eof());
    }
}

// ---------------------------------------------------------------- search panels

struct WhereCase {
    const char* what;
    std::function<void(QWidget*)> build;
    const char* where;
};

// The builder is called with tag 1 for exact and tag 2 for contains. A plain edit in contains mode
// gives one condition per word, a combo one for its whole text. A one-button code edit uses its
// code for an exact match, its text against the column with Name added for contains, and with tag
// 99 its code as a prefix, so KH1 becomes like 'KH1%'. Conditions are joined by "and " with no
// space before it, and the expected texts must match that exactly.
TEST(PanelWhere, BuildsOneConditionPerFilledControl)
{
    const std::vector<WhereCase> cases = {
        {"words of a contains edit, then an exact combo",
         [](QWidget* p) {
             // The text splits at runs of spaces, so " AB  12 " gives the two words AB and 12, and
             // both must be found.
             putText<ui::Edit>(p, "ConNo", QStringLiteral(" AB  12 "), 2);
             putCombo(p, "status", true, {}, 1)->setEditText(QStringLiteral("1"));
         },
         "ConNo like '%AB%'and ConNo like '%12%'and status='1'"},
        {"blank edit", [](QWidget* p) { putText<ui::Edit>(p, "ConNo", QStringLiteral("   "), 2); }, ""},
        {"no controls", [](QWidget*) {}, ""},
        {"quote in an exact value", [](QWidget* p) { putText<ui::Edit>(p, "Name", QStringLiteral("O'Neil"), 1); }, "Name='O''Neil'"},
        {"quote in a word", [](QWidget* p) { putText<ui::Edit>(p, "Name", QStringLiteral("O'Neil"), 2); },
         "Name like '%O''Neil%'"},
        {"combo contains its whole text",
         [](QWidget* p) { putCombo(p, "Kind", true, {})->setEditText(QStringLiteral(" a b ")); }, "Kind like '%a b%'"},
        {"one-button code edit, exact",
         [](QWidget* p) { putCode<TBtnEditA>(p, "CustomerNo", {}, QStringLiteral("上海"), QStringLiteral("KH1"), 1); },
         "CustomerNo='KH1'"},
        {"one-button code edit, contains",
         [](QWidget* p) { putCode<TBtnEditA>(p, "CustomerNo", {}, QStringLiteral(" 上海 "), QStringLiteral("KH1"), 2); },
         "CustomerNoName like '%上海%'"},
        {"one-button code edit, code prefix",
         [](QWidget* p) { putCode<TBtnEditA>(p, "CustomerNo", {}, QStringLiteral("上海"), QStringLiteral("KH1"), 99); },
         "CustomerNo like 'KH1%'"},
        {"one-button code edit without text",
         [](QWidget* p) { putCode<TBtnEditA>(p, "CustomerNo", {}, {}, QStringLiteral("KH1"), 1); }, ""},
        {"two-button code edit counts its code",
         [](QWidget* p) {
             // A two-button code edit counts as filled when it has a code. The first has text but
             // no code and adds nothing, the second searches Bank2Name for its text, and the third
             // shows that tag 99 does nothing for this kind, unlike for the one-button edit.
             putCode<TBtnEditC>(p, "BankNo", {}, QStringLiteral("工行"), {}, 2);
             putCode<TBtnEditC>(p, "Bank2", {}, QStringLiteral("农行"), QStringLiteral("B2"), 2);
             putCode<TBtnEditC>(p, "Bank3", {}, QStringLiteral("建行"), QStringLiteral("B3"), 99);
         },
         "Bank2Name like '%农行%'"},
        {"typed wildcards are escaped", [](QWidget* p) { putText<ui::Edit>(p, "Name", QStringLiteral("100% a_b"), 2); },
         "Name like '%100\\%%' escape '\\'and Name like '%a\\_b%' escape '\\'"},
        {"typed wildcards in a code prefix",
         [](QWidget* p) { putCode<TBtnEditA>(p, "CustomerNo", {}, QStringLiteral("x"), QStringLiteral("K_[1]\\"), 99); },
         "CustomerNo like 'K\\_\\[1]\\\\%' escape '\\'"},
        {"labels, other tags and nested edits",
         [](QWidget* p) {
             // Three controls that must add nothing: a label with a matching tag, an edit whose
             // tag 3 is neither of the two asked for, and an edit that sits one level too deep
             // although its tag and its panel's tag both match.
             putText<ui::Label>(p, "Caption", QStringLiteral("x"), 1);
             putText<ui::Edit>(p, "Other", QStringLiteral("x"), 3);
             putText<ui::Edit>(put<ui::Panel>(p, "Inner", 1), "Nested", QStringLiteral("x"), 1);
         },
         ""},
    };
    for (const WhereCase& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget panel;
        c.build(&panel);
        // Starts with a leftover text, so the cases that expect an empty result show that the
        // builder replaces the string and does not append to it.
        QString where = QStringLiteral("stale");
        BuildPanelWhere(&panel, 1, 2, where);
        EXPECT_EQ(where, QString::fromUtf8(c.where));
    }
}

// Here the object name plays no part: the column comes from the hint, which is trimmed, so " Kind
// " gives Kind. An edit without a hint is skipped.
TEST(PanelWhere, ByHintTakesTheColumnFromTheHintOfPlainEdits)
{
    QWidget panel;
    putText<ui::Edit>(&panel, "edt1", QStringLiteral("A B"), 2, QStringLiteral("ConNo"));
    putText<ui::Edit>(&panel, "edt2", QStringLiteral("x"), 1, QStringLiteral(" Kind "));
    putText<ui::Edit>(&panel, "edt3", QStringLiteral("x"), 1);  // names no column
    putCombo(&panel, "status", true, {})->setEditText(QStringLiteral("1"));
    // The combo now has a text, a tag that matches and a hint, so its kind is the one reason it is
    // left out of the result.
    ui::setHint(panel.findChild<QWidget*>(QStringLiteral("status")), QStringLiteral("Status"));
    QString where;
    BuildPanelWhereByHint(&panel, 1, 2, where);
    EXPECT_EQ(where, QStringLiteral("ConNo like '%A%'and ConNo like '%B%'and Kind='x'"));
}

TEST_F(WorkingCopy, PanelFilterNarrowsTheCopyAndABlankOneShowsEverything)
{
    db::DataSet cds;
    load(cds);
    QWidget panel;
    auto* name = putText<ui::Edit>(&panel, "ZDYName", QStringLiteral("布  棉"), 2);
    const std::vector<std::pair<QString, QStringList>> cases = {
        {QStringLiteral("布  棉"), {"Z1"}},        // every word, in any order
        {QStringLiteral("布"), {"Z1", "Z2"}},
        {QStringLiteral("o'neil"), {"Z1"}},     // quote doubled, case ignored
        {QStringLiteral("   "), {"Z1", "Z2", "Z3"}},
    };
    for (const auto& [text, rows] : cases) {
        SCOPED_TRACE(text.toStdString());
        name->setText(text);
        QString where;
        BuildPanelWhere(&panel, 1, 2, where);
        SetQueryFilter(cds, where);
        // A blank edit gives an empty condition, and setting that switches the filter off instead
        // of hiding all rows.
        EXPECT_EQ(cds.isFiltered(), !where.isEmpty());
        EXPECT_EQ(column(cds, QStringLiteral("ZDYNo")), rows);
    }
    // A condition that cannot be read raises an error. It must not leave the copy filtered or its
    // controls disabled, because a screen would then stop showing changes after one bad filter.
    EXPECT_THROW(SetQueryFilter(cds, QStringLiteral("ZDYName like")), db::DbError);
    EXPECT_FALSE(cds.isFiltered());
    EXPECT_FALSE(cds.controlsDisabled());
}

// What the operator types is found as typed, by the in-memory filter and by SQL alike.
TEST(PanelWhere, TypedWildcardsAreLiteralInMemoryAndInSql)
{
    TestDb db;
    int n = 0;
    for (const char* name : {"100% 棉", "1000 meters", "a_b", "ab", "[x]", "x", "C:\\dir"})
        db.conn().execute(QStringLiteral("insert into KH_Zdy (ZDYNo, ZDYName, Type) values (:no, :name, 'T')"),
                          {{QStringLiteral("no"), QStringLiteral("Z%1").arg(++n)}, {QStringLiteral("name"), QString::fromUtf8(name)}});
    db::Query q(db.conn());
    q.setSql(QStringLiteral("select ZDYNo, ZDYName from KH_Zdy order by ZDYNo"));
    q.open();
    db::DataSet cds;
    CreateCdsLike(q, cds);
    CopyDataSetToCds(q, cds);
    // Each text would find more, or something else, if its special characters kept their pattern
    // meaning. "100%" unescaped would also match "1000 meters", "_" and "%" would match all seven
    // names, and "[x]" read as a set of characters would match the plain "x" too. "10" has nothing
    // to escape and finds both Z1 and Z2.
    const std::vector<std::pair<QString, QStringList>> cases = {
        {QStringLiteral("100%"), {"Z1"}},
        {QStringLiteral("_"), {"Z3"}},
        {QStringLiteral("%"), {"Z1"}},
        {QStringLiteral("[x]"), {"Z5"}},
        {QStringLiteral("\\d"), {"Z7"}},
        {QStringLiteral("10"), {"Z1", "Z2"}},
    };
    for (const auto& [typed, expected] : cases) {
        SCOPED_TRACE(typed.toStdString());
        QWidget panel;
        putText<ui::Edit>(&panel, "ZDYName", typed, 2);
        QString where;
        BuildPanelWhere(&panel, 1, 2, where);
        SetQueryFilter(cds, where);
        // Walks the cursor from first() to eof(), so the filter must hold for moving through the
        // rows as well as for counting them.
        QStringList inMemory;
        for (cds.first(); !cds.eof(); cds.next())
            inMemory << cds.field(QStringLiteral("ZDYNo")).trimmed();
        EXPECT_EQ(inMemory, expected);
        // The same condition text goes unchanged into a select, so its quoting and its escape
        // clause must be valid SQL and not merely understood by the in-memory filter.
        const db::RowSet sql =
            db.conn().select(QStringLiteral("select ZDYNo from KH_Zdy where ") + where + QStringLiteral(" order by ZDYNo"));
        QStringList inSql;
        for (int r = 0; r < sql.rowCount(); ++r)
            inSql << sql.text(r, 0).trimmed();
        EXPECT_EQ(inSql, expected);
    }
}

// ---------------------------------------------------------------- numbers and clock

// Puts a stand-in for the numbering procedure in place for one test.
class NumberingStandIn {
public:
    // Keeps a copy of the registered procedure before replacing it. Get_SY_MaxBH must already be
    // registered at this point, because the result of the lookup is dereferenced without a test.
    explicit NumberingStandIn(db::Procedure p) : saved_(*db::findProcedure(u"Get_SY_MaxBH"))
    {
        db::registerProcedure(QStringLiteral("Get_SY_MaxBH"), std::move(p));
    }
    // Runs even when a failed ASSERT leaves the test early, so later tests draw their numbers from
    // the real procedure again.
    ~NumberingStandIn() { db::registerProcedure(QStringLiteral("Get_SY_MaxBH"), saved_); }

private:
    db::Procedure saved_;
};

// Builds the one-column result that the numbering procedure returns. An empty list gives the
// column but no row, which is the "no row" case.
db::RowSet maxBH(const QStringList& values)
{
    db::RowSet rs;
    rs.addField({QStringLiteral("MaxBH"), db::FieldType::Text, 50});
    for (const QString& v : values)
        rs.appendRow({v});
    return rs;
}

TEST(Numbering, DrawsSuccessiveNumbersPerPrefix)
{
    TestDb db;
    ui::ScriptedDialogs dialogs;
    db::Query q(db.conn());
    // A parameter left from an earlier use of the query must not disturb the drawing of a number.
    q.setParam(QStringLiteral("stale"), 1);
    const QString day = QDate::currentDate().toString(QStringLiteral("yyMMdd"));
    // The prefix is trimmed, so " JM " and "JM" share one counter and give 0001 and then 0002.
    // Flag 1 puts the date as yyMMdd between prefix and counter; flag 0 leaves it out, so FP24
    // with length 3 gives FP24001. The last prefix shows that a quote is carried through.
    const std::vector<std::tuple<QString, int, int, QString>> cases = {
        {QStringLiteral(" JM "), 4, 1, QStringLiteral("JM") + day + QStringLiteral("0001")},
        {QStringLiteral("JM"), 4, 1, QStringLiteral("JM") + day + QStringLiteral("0002")},
        {QStringLiteral("FP24"), 3, 0, QStringLiteral("FP24001")},
        {QStringLiteral("O'K"), 2, 0, QStringLiteral("O'K01")},
    };
    for (const auto& [prefix, length, flag, expected] : cases) {
        QString number;
        EXPECT_TRUE(GetNextNumber(q, number, prefix, QStringLiteral("JYOrder_Main"), length, flag));
        EXPECT_EQ(number, expected);
    }
    EXPECT_TRUE(dialogs.shown.empty());
}

// Three different failures must look the same to the caller: the result is false, the number is
// emptied even though it held "old", and a single message names the prefix. The database error
// must not escape as an exception.
TEST(Numbering, NoNumberShowsOneMessageAndFails)
{
    TestDb db;
    const std::vector<std::pair<const char*, db::Procedure>> cases = {
        {"no row", [](db::Connection&, const db::ProcArgs&) { return std::optional<db::RowSet>(maxBH({})); }},
        {"blank number", [](db::Connection&, const db::ProcArgs&) { return std::optional<db::RowSet>(maxBH({QStringLiteral("  ")})); }},
        {"database error", [](db::Connection&, const db::ProcArgs&) -> std::optional<db::RowSet> {
             throw db::DbError(QStringLiteral("deadlock"));
         }},
    };
    for (const auto& [what, procedure] : cases) {
        SCOPED_TRACE(what);
        // Lives for one round of the loop, so the real procedure is back before the next round
        // saves it. The dialogs object is new in each round too, which is why the count is 1 every
        // time.
        NumberingStandIn standIn(procedure);
        ui::ScriptedDialogs dialogs;
        db::Query q(db.conn());
        QString number = QStringLiteral("old");
        EXPECT_FALSE(GetNextNumber(q, number, QStringLiteral("JM"), QStringLiteral("JYOrder_Main"), 4, 1));
        EXPECT_TRUE(number.isEmpty());
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.last().text, QStringLiteral("无法生成流水号(JM)"));
        EXPECT_EQ(dialogs.last().title, QStringLiteral("提示信息"));
        EXPECT_EQ(dialogs.last().icon, ui::MsgIcon::Information);
    }
}

TEST(ServerClock, ReadsTheDatabasesDateAndTime)
{
    TestDb db;
    ui::ScriptedDialogs dialogs;
    db::Query q(db.conn());
    // One second of slack on both sides lets a clock reading without fractions of a second still
    // fall between the two bounds.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const QDate date = GetServerDate(q);
    const QDateTime dateTime = GetServerDateTime(q);
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);
    // Either date is accepted, since midnight may pass between the two readings.
    EXPECT_TRUE(date == before.date() || date == after.date());
    EXPECT_GE(dateTime, before);
    EXPECT_LE(dateTime, after);
    // The query is handed back without a statement, so a caller that shares it finds no trace of
    // the clock read.
    EXPECT_TRUE(q.sql().isEmpty());
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST(ServerClock, AFailedReadShowsTheMessageAndGivesTheZeroDate)
{
    // This connection is never opened, so both reads fail. Each shows its own message, hence the
    // count of two, and gives the zero date instead of raising.
    db::Connection closed;
    ui::ScriptedDialogs dialogs;
    db::Query q(closed);
    EXPECT_EQ(GetServerDate(q), kZeroDate);
    EXPECT_EQ(GetServerDateTime(q), QDateTime(kZeroDate, QTime(0, 0)));
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("获取当前日期发生错误!"));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("提示信息"));
}

// ---------------------------------------------------------------- combo boxes

QStringList items(const QComboBox& c)
{
    QStringList out;
    for (int i = 0; i < c.count(); ++i)
        out.append(c.itemText(i));
    return out;
}

TEST(ComboFill, FillsFromTheNameColumn)
{
    TestDb db;
    db.conn().execute(QStringLiteral("insert into KH_Zdy (ZDYNo, ZDYName, Type) values ('1',' 甲 ','U'),('2','乙','U')"));
    db::Query q(db.conn());
    // The fill takes its items from the column called Name, so the statement has to give ZDYName
    // that alias.
    const QString sql = QStringLiteral("select ZDYName as Name from KH_Zdy where Type=:t order by ZDYNo");
    ui::ComboBox combo;
    combo.setEditable(true);
    // With false, an empty item is added at the end and nothing is selected. With true, as in the
    // second call, there is no empty item and the first one is selected. Values are trimmed, and
    // each fill replaces the earlier items.
    FillComboFromSql(q, &combo, false, sql, {{QStringLiteral("t"), QStringLiteral("U")}});
    EXPECT_EQ(items(combo), (QStringList{"甲", "乙", ""}));
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(combo.currentText(), QString());

    FillComboFromSql(q, &combo, true, sql, {{QStringLiteral("t"), QStringLiteral("U")}});
    EXPECT_EQ(items(combo), (QStringList{"甲", "乙"}));
    EXPECT_EQ(combo.currentText(), QStringLiteral("甲"));

    // No rows: the combo stays as it was.
    FillComboFromSql(q, &combo, false, sql, {{QStringLiteral("t"), QStringLiteral("O'X")}});
    EXPECT_EQ(items(combo), (QStringList{"甲", "乙"}));
    EXPECT_EQ(combo.currentText(), QStringLiteral("甲"));
}

TEST(ComboFill, BatchCodesAndOrderColoursAreDistinctWithAnEmptyItemLast)
{
    TestDb db;
    // For sub-order S'1 the rows give G1 twice and G2 with spaces around it, so two codes are
    // expected after trimming. A4 belongs to another sub-order and S4 to another order, so G9 and
    // 黑 must not turn up.
    db.conn().execute(QStringLiteral(
        "insert into JYOrder_Sub_AnPai (APID, SubId, AOrddefstr1) values ('A1','S''1','G1'),('A2','S''1',' G2 '),"
        "('A3','S''1','G1'),('A4','S2','G9');"
        "insert into JYOrder_Sub (SubId, MainId, PRTColor) values ('S1','M1','红'),('S2','M1','蓝'),('S3','M1','红'),"
        "('S4','M2','黑')"));
    db::Query q(db.conn());
    // Checks that the empty item is last, takes it off and sorts the rest, as the tests promise
    // distinct values but no particular order.
    auto sortedItems = [](const QComboBox& c) {
        QStringList all = items(c);
        EXPECT_EQ(all.value(all.size() - 1, QStringLiteral("missing")), QString());
        all.removeLast();
        std::sort(all.begin(), all.end());
        return all;
    };
    ui::ComboBox combo;
    // An item from before, which has to be gone after the fill.
    combo.addItem(QStringLiteral("old"));
    FillAnPaiCodeCombo(QStringLiteral(" S'1 "), &combo, q);
    EXPECT_EQ(sortedItems(combo), (QStringList{"G1", "G2"}));
    EXPECT_EQ(combo.currentIndex(), -1);

    FillOrderColorCombo(QStringLiteral("M1"), &combo, q);
    EXPECT_EQ(sortedItems(combo), (QStringList{"红", "蓝"}));

    // With no rows this fill still clears the combo and leaves the single empty item, whereas
    // FillComboFromSql keeps the old items in that case.
    FillAnPaiCodeCombo(QStringLiteral("none"), &combo, q);
    EXPECT_EQ(items(combo), QStringList{QString()});
}

}  // namespace
