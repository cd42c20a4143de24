#include "platform/data/DataSet.h"
#include "platform/data/Query.h"
#include "tests/support/TestDb.h"

#include <gtest/gtest.h>

#include <limits>

using namespace db;
using testing_support::TestDb;

// Readable failures.
static void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Records the arguments of every emission of one signal.
template <typename... Args>
struct Spy : QList<QList<int>> {
    template <typename Signal>
    Spy(DataSet* ds, Signal signal)
    {
        QObject::connect(ds, signal, ds, [this](Args... a) { append(QList<int>{int(a)...}); });
    }
};

QStringList visibleIds(const DataSet& ds)
{
    QStringList out;
    const int id = ds.indexOf(u"Id");
    for (int r = 0; r < ds.recordCount(); ++r)
        out << ds.text(r, id);
    return out;
}

// A list as the screens load it: texts, a number, a date, a tick, NULLs.
class WorkingCopy : public ::testing::Test {
protected:
    void SetUp() override
    {
        ds.setFields({{"Id", FieldType::Text, 10},
                      {"ConNo", FieldType::Text, 20},
                      {"status", FieldType::Text, 2},
                      {"ZDYName", FieldType::Text, 40},
                      {"Note", FieldType::Text, 40},
                      {"baoNo", FieldType::Text, 10},
                      {"Qty", FieldType::Float, 0},
                      {"Cnt", FieldType::Integer, 0},
                      {"Made", FieldType::DateTime, 0},
                      {"Ssel", FieldType::Boolean, 0}});
        ds.createDataSet();
        const QVariant null;
        const QList<QVariantList> rows = {
            {"1", "AB12", "1", "涤棉府绸", "O'Neil", "B001", 10.5, 3, "2024-01-15", false},
            {"2", "ab-12 ", "1", "全棉斜纹", null, "", 0.0, -1, "2024-02-01 08:30:00", true},
            {"3", "XY99", "0", "Straße", "府绸 reorder", "0", 20.0, 7, null, false},
            {"4", "AB99", null, "ÄRMEL", "note", null, null, null, "2024-03-01", false},
            {"5", "12AB", "2", "府绸", "ab", "B002", 5.0, 3, "2023-12-31", true},
        };
        for (const QVariantList& r : rows)
            ds.appendRow(r);
        ds.first();
    }
    DataSet ds;
};

TEST_F(WorkingCopy, EveryFilterFormTheScreensBuild)
{
    struct Case {
        const char* filter;
        QStringList ids;
    } cases[] = {
        // the panels' forms: exact, contains per word, code prefix, and-joined with no blank after a quote
        {"ConNo='ab12'", {"1"}},
        {"ConNo='AB-12'", {"2"}},  // trailing blanks of the value are ignored
        {"ConNo like '%AB%'and ConNo like '%12%'and status='1'", {"1", "2"}},
        {"ConNo like '%ab%'AND ConNo like '%99%'", {"4"}},
        {"ConNo like 'ab%'", {"1", "2", "4"}},
        {"ConNo like 'A_12'", {"1"}},
        {"ConNo like '%%'", {"1", "2", "3", "4", "5"}},
        {"Note='O''Neil'", {"1"}},
        {"Note like '%''%'", {"1"}},
        // the pickers' or-search over three columns
        {"ZDYName like '%府绸%' or Note like '%府绸%' or ConNo like '%府绸%'", {"1", "3", "5"}},
        // case folding beyond ASCII
        {"ZDYName='ärmel'", {"4"}},
        {"ZDYName like '%STRASSE%'", {}},  // folding keeps one character per character
        {"ZDYName like '%straße%'", {"3"}},
        // status tabs and the packed / not packed choice, joined with " and "
        {"ConNo like '%a%' and status='0'", {}},
        {"status='1' and ConNo like '%12%'", {"1", "2"}},
        {"baoNo>'0'", {"1", "5"}},
        {"baoNo=''", {"2"}},
        // numbers, dates, ticks
        {"Qty>0", {"1", "3", "5"}},
        {"Qty>=10.5 and Cnt<>3", {"3"}},
        {"Cnt=-1", {"2"}},
        {"Cnt='3'", {"1", "5"}},
        {"Made>='2024-02-01'", {"2", "4"}},
        {"Made<'2024-01-15 00:00:01'", {"1", "5"}},
        {"Ssel=True", {"2", "5"}},
        {"Ssel=0", {"1", "3", "4"}},
        // grouping, negation and NULLs (a NULL satisfies no comparison, also under not)
        {"(status='0' or status='2') and Qty>1", {"3", "5"}},
        {"status='1' or status='2' and Cnt=7", {"1", "2"}},
        {"not status='1'", {"3", "5"}},
        {"not (ConNo like '%ab%')", {"3"}},
        {"ConNo not like '%ab%'", {"3"}},
        {"status is null", {"4"}},
        {"Note is not null and Cnt in (3, 7)", {"1", "3", "5"}},
        {"status not in ('1','2')", {"3"}},
        {"isnull(status,'0')='0'", {"3", "4"}},
        {"[ConNo]='xy99'", {"3"}},
        {"1<>1", {}},
        // an empty text switches filtering off
        {"", {"1", "2", "3", "4", "5"}},
        {"   ", {"1", "2", "3", "4", "5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        ds.applyFilter(QString::fromUtf8(c.filter));
        EXPECT_EQ(visibleIds(ds), c.ids);
        EXPECT_EQ(ds.recordCount(), c.ids.size());
        EXPECT_EQ(ds.isFiltered(), !QString::fromUtf8(c.filter).trimmed().isEmpty());
        EXPECT_EQ(ds.recNo(), c.ids.isEmpty() ? -1 : 0);
    }
}

TEST_F(WorkingCopy, MalformedFilterThrowsAndKeepsTheFilterInForce)
{
    ds.applyFilter("status='1'");
    const char* bad[] = {"ConNo='abc",      "ConNo like",    "ConNo=",          "(status='1'", "status='1' and",
                         "Nope='x'",        "ConNo ~ 'x'",   "ConNo like Note", "status='1')", "ConNo 'x'",
                         "isnull(status)='0'", "and status='1'", "[ConNo='x'"};
    for (const char* f : bad) {
        SCOPED_TRACE(f);
        try {
            ds.applyFilter(QString::fromUtf8(f));
            ADD_FAILURE() << "accepted";
        } catch (const DbError& e) {
            EXPECT_FALSE(e.message().isEmpty());
        }
        EXPECT_EQ(ds.filter(), "status='1'");
        EXPECT_EQ(visibleIds(ds), QStringList({"1", "2"}));
    }
    EXPECT_THROW(ds.applyFilter("Nope='x'"), DbError);
    try {
        ds.applyFilter("Nope='x'");
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains("Nope"));
    }
}

TEST_F(WorkingCopy, EditingWhileFilteredMovesRowsInAndOutOfView)
{
    ds.applyFilter("status='1'");
    Spy<int, int> removed(&ds, &DataSet::rowsRemoved), inserted(&ds, &DataSet::rowsInserted);
    Spy<int> changed(&ds, &DataSet::rowChanged);

    // A change that keeps the row visible is one rowChanged.
    ds.first();
    ds.edit();
    ds["Note"].setValue("改");
    EXPECT_EQ(ds.value(0, ds.indexOf(u"Note")).toString(), "改");  // views see the pending value
    ds.post();
    EXPECT_EQ(visibleIds(ds), QStringList({"1", "2"}));
    EXPECT_EQ(changed.size(), 2);  // the write and the post

    // A change that fails the filter takes the row out; the cursor moves on to the next row.
    ds.edit();
    ds["STATUS"].setValue("0");
    ds.post();
    EXPECT_EQ(visibleIds(ds), QStringList({"2"}));
    ASSERT_EQ(removed.size(), 1);
    EXPECT_EQ(removed[0][0], 0);
    EXPECT_EQ(ds["Id"].asString(), "2");

    // Appended rows show only when they pass.
    ds.appendRow({"6", "NEW", "1"});
    ds.appendRow({"7", "NEW", "0"});
    EXPECT_EQ(visibleIds(ds), QStringList({"2", "6"}));
    EXPECT_EQ(inserted.size(), 1);
    EXPECT_EQ(ds["Id"].asString(), "6");
    EXPECT_EQ(ds.rows().rowCount(), 7);

    // Moving the cursor posts a pending edit.
    ds.first();
    ds.edit();
    ds["Qty"].setValue("12.25");
    ds.next();
    EXPECT_EQ(ds.state(), DataSet::State::Browse);
    EXPECT_DOUBLE_EQ(ds.value(0, ds.indexOf(u"Qty")).toDouble(), 12.25);

    ds.applyFilter("");
    EXPECT_EQ(visibleIds(ds), QStringList({"1", "2", "3", "4", "5", "6", "7"}));
    ds.locate({"Id"}, {"1"});
    EXPECT_EQ(ds["Note"].asString(), "改");
    EXPECT_EQ(ds["status"].asString(), "0");
}

TEST_F(WorkingCopy, EditingRulesAndConversions)
{
    EXPECT_THROW(ds["Note"].setValue("x"), DbError);  // not editing
    EXPECT_THROW(ds.field("Nope"), DbError);

    ds.edit();
    struct Case {
        const char* field;
        QVariant in;
        QVariant stored;  // invalid: the write throws
    } cases[] = {
        {"Cnt", " 42 ", qint64(42)},  {"Cnt", 2.6, qint64(3)},          {"Cnt", "4x", QVariant()},
        {"Qty", "1.5", 1.5},          {"Qty", "", QVariant::fromValue(nullptr)}, {"Qty", "abc", QVariant()},
        {"Ssel", "true", true},       {"Ssel", 0, false},               {"Ssel", "maybe", QVariant()},
        {"Made", "2024-05-06", QDateTime(QDate(2024, 5, 6), QTime(0, 0))}, {"Made", "06/05/2024", QVariant()},
        {"Note", 12, "12"},
        // never a value that is no finite number
        {"Qty", "nan", QVariant()},   {"Qty", "1e400", QVariant()},   {"Qty", "1,5", QVariant()},
        {"Qty", std::numeric_limits<double>::quiet_NaN(), QVariant()},
        {"Cnt", std::numeric_limits<double>::infinity(), QVariant()},
        {"Qty", "１２．５", 12.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.in.toString().toStdString());
        const QVariant before = ds[c.field].value();
        if (!c.stored.isValid()) {
            EXPECT_THROW(ds[c.field].setValue(c.in), DbError);
            EXPECT_EQ(ds[c.field].value(), before);
        } else if (c.stored.typeId() == QMetaType::Nullptr) {
            ds[c.field].setValue(c.in);
            EXPECT_TRUE(ds[c.field].isNull());
        } else {
            ds[c.field].setValue(c.in);
            EXPECT_EQ(ds[c.field].value(), c.stored);
        }
    }
    ds.cancel();
    EXPECT_EQ(ds["Cnt"].asInt(), 3);  // cancel drops every pending write

    // Cursor: first sets bof, next past the last row sets eof and stays on the last row.
    int seen = 0;
    for (ds.first(); !ds.eof(); ds.next())
        ++seen;
    EXPECT_EQ(seen, 5);
    EXPECT_EQ(ds["Id"].asString(), "5");
    ds.prior();
    EXPECT_EQ(ds["Id"].asString(), "4");

    // Delete keeps the position; edit on an empty set appends.
    ds.moveTo(1);
    ds.remove();
    EXPECT_EQ(ds["Id"].asString(), "3");
    ds.emptyDataSet();
    EXPECT_TRUE(ds.isEmpty());
    EXPECT_TRUE(ds["Id"].isNull());
    EXPECT_THROW(ds.remove(), DbError);
    ds.edit();
    EXPECT_EQ(ds.state(), DataSet::State::Insert);
    ds["Id"].setValue("9");
    ds.post();
    EXPECT_EQ(visibleIds(ds), QStringList({"9"}));
    ds.append();
    ds.first();  // nothing written: the pending row is dropped
    EXPECT_EQ(ds.recordCount(), 1);
}

TEST_F(WorkingCopy, LocateComparesAsTheFilterDoes)
{
    struct Case {
        QStringList fields;
        QVariantList values;
        bool partial;
        const char* id;  // nullptr: not found, cursor stays
    } cases[] = {
        {{"conno"}, {"ab-12"}, false, "2"},
        {{"ConNo", "status"}, {"AB99", QVariant()}, false, "4"},
        {{"Cnt"}, {3}, false, "1"},
        {{"Cnt", "Ssel"}, {"3", true}, false, "5"},
        {{"ConNo"}, {"ab"}, true, "1"},
        {{"ConNo"}, {"%"}, true, nullptr},  // a value is taken literally, never as a pattern
        {{"ConNo"}, {"ab"}, false, nullptr},
        {{"Made"}, {QDate(2024, 3, 1)}, false, "4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields.join(',').toStdString());
        ds.moveTo(2);
        EXPECT_EQ(ds.locate(c.fields, c.values, c.partial), c.id != nullptr);
        EXPECT_EQ(ds["Id"].asString(), c.id ? c.id : "3");
    }
    ds.applyFilter("status='1'");
    EXPECT_FALSE(ds.locate({"Id"}, {"3"}));  // only visible rows are found
    EXPECT_THROW(ds.locate({"Nope"}, {"x"}), DbError);
}

TEST_F(WorkingCopy, SummariesCoverTheVisibleRows)
{
    EXPECT_DOUBLE_EQ(ds.sum("Qty"), 35.5);
    EXPECT_EQ(ds.summary("Qty", SummaryKind::Count).toInt(), 4);
    EXPECT_EQ(ds.summary("Note", SummaryKind::Count).toInt(), 4);
    EXPECT_DOUBLE_EQ(ds.summary("Qty", SummaryKind::Average).toDouble(), 35.5 / 4);
    EXPECT_EQ(ds.summary("Cnt", SummaryKind::Min).toLongLong(), -1);
    EXPECT_EQ(ds.summary("ConNo", SummaryKind::Max).toString(), "XY99");

    ds.applyFilter("status='1'");
    EXPECT_DOUBLE_EQ(ds.sum("Qty"), 10.5);
    EXPECT_EQ(ds.summary("Cnt", SummaryKind::Max).toLongLong(), 3);
    ds.applyFilter("status='9'");
    EXPECT_TRUE(ds.summary("Qty", SummaryKind::Sum).isNull());
    EXPECT_EQ(ds.summary("Qty", SummaryKind::Count).toInt(), 0);
    ds.applyFilter("");
    ds.moveTo(4);
    ds.edit();
    ds["Qty"].setValue(100);
    ds.post();
    EXPECT_DOUBLE_EQ(ds.sum("qty"), 130.5);
}

TEST_F(WorkingCopy, SortingOrdersTheVisibleRowsAndKeepsTheCurrentOne)
{
    ds.locate({"Id"}, {"3"});
    ds.setSort({"Qty"});
    EXPECT_EQ(visibleIds(ds), QStringList({"4", "2", "5", "1", "3"}));  // NULL first
    EXPECT_EQ(ds["Id"].asString(), "3");
    ds.setSort({"Cnt", "ConNo"}, {true, false});
    EXPECT_EQ(visibleIds(ds), QStringList({"3", "5", "1", "2", "4"}));  // 3s by ConNo ignoring case
    ds.setIndexFieldNames("status;ConNo");
    EXPECT_EQ(visibleIds(ds), QStringList({"4", "3", "2", "1", "5"}));  // "ab-12" before "ab12"
    EXPECT_EQ(ds.sortFields(), QStringList({"status", "ConNo"}));

    ds.applyFilter("status='1' or status='0'");
    EXPECT_EQ(visibleIds(ds), QStringList({"3", "2", "1"}));
    ds.locate({"Id"}, {"3"});
    ds.edit();
    ds["status"].setValue("1");
    ds.post();  // the row moves to its sorted place and stays current
    EXPECT_EQ(visibleIds(ds), QStringList({"2", "1", "3"}));
    EXPECT_EQ(ds["Id"].asString(), "3");
    ds.appendRow({"0", "AA", "1"});
    EXPECT_EQ(visibleIds(ds), QStringList({"0", "2", "1", "3"}));

    ds.setSort({});
    EXPECT_EQ(visibleIds(ds), QStringList({"1", "2", "3", "0"}));
    EXPECT_THROW(ds.setSort({"Nope"}), DbError);
}

TEST_F(WorkingCopy, SuspendedDisplayIsQuietAndResumesAfterAFailingLoop)
{
    Spy<> resets(&ds, &DataSet::reset);
    Spy<int> changed(&ds, &DataSet::rowChanged), current(&ds, &DataSet::currentChanged);
    ds.setSort({"Id"}, {true});
    resets.clear();
    current.clear();
    try {
        DataSet::DisplaySuspender outer(ds);
        {
            DataSet::DisplaySuspender inner(ds);  // nested: only the outermost resumes
        }
        EXPECT_TRUE(ds.controlsDisabled());
        for (ds.first(); !ds.eof(); ds.next()) {
            ds.edit();
            ds["Id"].setValue(ds["Id"].asString() + "0");  // a sort key: rows keep their places meanwhile
            ds.post();
            if (ds["Cnt"].asInt() == 7)
                ds["Cnt"].setValue(1);  // not editing: throws out of the loop
        }
        ADD_FAILURE() << "the loop should have failed";
    } catch (const DbError&) {
    }
    EXPECT_FALSE(ds.controlsDisabled());
    EXPECT_EQ(changed.size(), 0);
    EXPECT_EQ(resets.size(), 1);
    EXPECT_EQ(current.size(), 1);
    EXPECT_EQ(visibleIds(ds), QStringList({"50", "40", "30", "2", "1"}));
    EXPECT_EQ(ds["Id"].asString(), "30");

    // Suspension with no change sends nothing but a moved cursor.
    resets.clear();
    current.clear();
    ds.disableControls();
    ds.first();
    ds.enableControls();
    ds.enableControls();  // unbalanced extra call is ignored
    EXPECT_EQ(resets.size(), 0);
    EXPECT_EQ(current.size(), 1);
}

TEST(DataSetLoad, CopiesAQueryResultWithExtraFields)
{
    TestDb t;
    t.conn().execute("create table L (ConNo varchar(20) collate CI, Qty float, Cnt int, Made datetime, Note varchar(10))");
    t.conn().execute("insert into L values ('HT-001', 1.5, 2, '2024-01-02 03:04:05.000', null), "
                     "('HT-002', null, 3, null, '府绸'), ('ht-003', 4, null, '2024-02-03', '')");
    Query q(t.conn());
    q.setSql("select * from L");
    q.open();

    DataSet ds;
    QList<FieldDef> defs;
    for (int i = 0; i < q.fieldCount(); ++i)
        defs << q.fieldDef(i);
    defs << FieldDef{"Sflag", FieldType::Text, 1} << FieldDef{"Sindex", FieldType::Integer, 0}
         << FieldDef{"Ssel", FieldType::Boolean, 0} << FieldDef{"SDefNote", FieldType::Text, 20};
    ds.setFields(defs);
    ds.createDataSet();
    ds.applyFilter("ConNo like '%00%' and Cnt>2");  // a standing filter applies to the loaded rows
    Spy<> resets(&ds, &DataSet::reset);
    ds.appendRows(q.rows(), [](DataSet::TailWriter& w, int r) {
        w.putText("1", 1);
        w.putInt(r + 1);
        w.putBool(false);
    });
    EXPECT_EQ(resets.size(), 1);
    EXPECT_EQ(ds.rows().rowCount(), 3);
    EXPECT_EQ(ds.recordCount(), 1);
    EXPECT_EQ(ds["conno"].asString(), "HT-002");
    EXPECT_EQ(ds["Sindex"].asInt(), 2);

    ds.applyFilter("");
    ASSERT_EQ(ds.recordCount(), 3);
    EXPECT_EQ(ds["Made"].asDateTime(), QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)));
    EXPECT_TRUE(ds["Note"].isNull());
    EXPECT_TRUE(ds["SDefNote"].isNull());
    EXPECT_EQ(ds["Sflag"].asString(), "1");
    EXPECT_FALSE(ds["Ssel"].asBool());
    ds.last();
    EXPECT_EQ(ds["Sindex"].asInt(), 3);
    EXPECT_TRUE(ds["Cnt"].isNull());
    EXPECT_TRUE(ds["Note"].asString().isEmpty());
    EXPECT_FALSE(ds["Note"].isNull());

    // A tail that writes too much fails without leaving a torn row behind.
    EXPECT_THROW(ds.appendRows(q.rows(),
                               [](DataSet::TailWriter& w, int) {
                                   for (int i = 0; i < 5; ++i)
                                       w.putNull();
                               }),
                 DbError);
    EXPECT_EQ(ds.rows().rowCount(), 3);
    EXPECT_EQ(ds.recordCount(), 3);
    // One that fails on the second row keeps the first, whole, and nothing after it.
    EXPECT_THROW(ds.appendRows(q.rows(),
                               [](DataSet::TailWriter& w, int n) {
                                   w.putText("1", 1);
                                   if (n == 1)
                                       throw DbError("tail");
                               }),
                 DbError);
    ASSERT_EQ(ds.recordCount(), 4);
    ds.last();
    EXPECT_EQ(ds["ConNo"].asString(), "HT-001");
    EXPECT_EQ(ds["Sflag"].asString(), "1");
    ds.appendRow({"HT-009"});
    EXPECT_EQ(ds.rows().rowCount(), 5);
    EXPECT_EQ(ds.rows().text(4, 0), "HT-009");

    // A filtered set gives only the rows it shows, numbered afresh.
    DataSet plain;
    plain.setFields(defs.mid(0, q.fieldCount()));
    plain.createDataSet();
    plain.appendRows(q.rows());
    plain.applyFilter("Note is not null");
    DataSet copy;
    copy.setFields(defs);
    copy.createDataSet();
    copy.appendRows(plain.rows(), [](DataSet::TailWriter& w, int n) { w.putText("1"), w.putInt(n + 1); },
                    &plain.visibleRows());
    ASSERT_EQ(copy.recordCount(), 2);
    copy.last();
    EXPECT_EQ(copy["ConNo"].asString(), "ht-003");
    EXPECT_EQ(copy["Sindex"].asInt(), 2);
    EXPECT_TRUE(copy["Ssel"].isNull());

    // Redefining the fields drops a filter that names a field no longer there.
    ds.applyFilter("Sflag='1'");
    ds.setFields({{"Other", FieldType::Text, 5}});
    EXPECT_THROW(ds.createDataSet(), DbError);
    EXPECT_TRUE(ds.isActive());
    EXPECT_FALSE(ds.isFiltered());
}

}  // namespace
