/*
 * Checks the data layer as its callers use it: Connection runs statements, Query reads results
 * through a cursor, Record edits rows, and RowSet stores the cells. The tests of DataLayer run
 * once per backend, each starting from the table T made in SetUp, and share one connection through
 * conn(). They often write through one class and read through another, so both sides have to
 * agree. The plain tests after them cover row storage, the embedded log and refused connections.
 */
#include "platform/data/Query.h"
#include "platform/data/Record.h"
#include "platform/data/Registry.h"
#include "tests/support/TestDb.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace db;
using testing_support::Backend;
using testing_support::TestDb;

namespace {

// One suite, run on the embedded database and on the server.
class DataLayer : public testing_support::DriverSuite {
protected:
    void SetUp() override
    {
        DriverSuite::SetUp();
        // A skip in the base SetUp only returns from that method, so it has to be asked for here
        // before the connection is touched.
        if (IsSkipped())
            return;
        // The text columns collate CI, which the comparison tests rely on, and Note has a default
        // that shows whether an insert left the column out.
        conn().execute(QStringLiteral(
            "create table T (Id varchar(20) collate CI primary key, Name varchar(40) collate CI, Qty float,"
            " Cnt int, Flag bit, Made datetime, Pic image, Note varchar(10) collate CI default 'dflt');"));
    }
};

TEST_P(DataLayer, TypesAndNullsRoundTrip)
{
    // The 89 milliseconds check that fractions survive and that the text pads them to three
    // digits, as .089.
    const QDateTime when(QDate(2026, 3, 4), QTime(5, 6, 7, 89));
    struct Case {
        const char* column;
        QVariant in;
        FieldType type;
        QString text;
    } cases[] = {
        {"Name", QStringLiteral("涤棉府绸 O'Neil"), FieldType::Text, QStringLiteral("涤棉府绸 O'Neil")},
        {"Qty", 1234.5, FieldType::Float, QStringLiteral("1234.5")},
        {"Cnt", 42, FieldType::Integer, QStringLiteral("42")},
        {"Flag", true, FieldType::Boolean, QStringLiteral("1")},
        {"Made", when, FieldType::DateTime, QStringLiteral("2026-03-04 05:06:07.089")},
        {"Pic", QByteArray("\x00\x01\xff", 3), FieldType::Blob, QString()},
        {"Name", QVariant(), FieldType::Text, QString()},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        // Each case gets a row of its own, numbered from 1: the date ends up in row 5 and the NULL
        // name in row 7, which the queries below the loop use.
        const QString id = QString::number(++n);
        conn().execute(QStringLiteral("insert into T (Id, %1) values (:id, :v)").arg(QLatin1String(c.column)),
                         {{"id", id}, {"v", c.in}});
        Query q(conn());
        q.setSql(QStringLiteral("select %1 from T where Id = :id").arg(QLatin1String(c.column)));
        q.setParam(":id", id);
        q.open();
        ASSERT_EQ(q.recordCount(), 1);
        const Field f = q.field(QString::fromLatin1(c.column).toLower());  // names ignore case
        EXPECT_EQ(f.type(), c.type);
        EXPECT_EQ(f.isNull(), c.in.isNull());
        // The text of a blob is not compared; its bytes are, through value().
        if (c.type != FieldType::Blob)
            EXPECT_EQ(f.asString(), c.text);
        // For NULL the check of isNull() above is enough.
        if (!c.in.isNull())
            EXPECT_EQ(f.value(), c.in);
    }
    Query q(conn());
    q.setSql("select Made, Qty, Cnt from T where Id = '5'");
    q.open();
    EXPECT_EQ(q["Made"].asDateTime(), when);
    // Row 7 was inserted with a NULL Name alone, so Qty and Cnt are NULL as well.
    q.setSql("select Qty, Cnt, Name from T where Id = '7'");
    q.open();
    EXPECT_EQ(q["Qty"].asFloat(), 0.0);  // NULL reads as zero and empty
    EXPECT_EQ(q["Cnt"].asInt(), 0);
    EXPECT_EQ(q["Name"].asString(), QString());
}

TEST_P(DataLayer, TextComparesWithoutCaseAndTrailingBlanks)
{
    conn().execute("insert into T (Id, Name) values ('a1', 'Cotton '); insert into T (Id, Name) values ('A2', 'linen')");
    // The stored 'Cotton ' equals 'COTTON   ' because case and trailing blanks do not count, but
    // 'cott' is no match since the rest must agree. Greater than 'COTTON' leaves only linen:
    // Cotton is equal, not greater.
    struct Case {
        const char* where;
        int rows;
    } cases[] = {
        {"Name = 'cotton'", 1},  {"Name = 'COTTON   '", 1}, {"Id = 'A1'", 1},    {"Id in ('a2')", 1},
        {"Name like 'LIN%'", 1}, {"Name = 'cott'", 0},      {"Name > 'COTTON'", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        EXPECT_EQ(conn().select(QStringLiteral("select Id from T where ") + c.where).rowCount(), c.rows);
    }
    // A key differing only in case is the same key.
    EXPECT_THROW(conn().execute("insert into T (Id) values ('A1 ')"), DbError);
}

TEST_P(DataLayer, BatchRunsInOrderAndReturnsFirstResult)
{
    Query q(conn());
    // Two semicolons here must not split the batch, one in a comment and one in a literal. Cnt is
    // inserted as 1 and raised by 4, so the select sees 5. Its rows are the result, yet the update
    // after it has to run too.
    q.setSql(
        "insert into T (Id, Cnt) values ('x', 1);\n"
        "update T set Cnt = Cnt + :d where Id = 'x'; -- a comment; with a semicolon\n"
        "select Cnt, 'a;b' as S from T where Id = 'x';\n"
        "update T set Name = 'after' where Id = 'x'");
    // Named without its colon; other tests set the parameter as ":id", and both forms reach it.
    q.setParam("d", 4);
    q.open();
    EXPECT_EQ(q["Cnt"].asInt(), 5);
    EXPECT_EQ(q["S"].asString(), "a;b");
    EXPECT_EQ(conn().select("select Name from T").text(0, 0), "after");
    // Each update touches the one row, and the counts of both are added up.
    EXPECT_EQ(conn().execute("update T set Cnt = 0; update T set Cnt = 1"), 2);
}

TEST_P(DataLayer, RolledBackTransactionLeavesNothing)
{
    {
        Transaction tr(conn());
        conn().execute("insert into T (Id) values ('gone')");
        Record r(conn());
        r.open("T");
        r.append();
        r.setValue("Id", "gone too");
        r.post();
        // Inside the transaction the row from execute and the row from Record are both visible, so
        // both writes belong to it.
        EXPECT_EQ(conn().select("select count(*) from T").toInt(0, 0), 2);
    }  // not committed
    // Leaving the block without a commit has to end the transaction, or the next one could not
    // start cleanly.
    EXPECT_FALSE(conn().inTransaction());
    EXPECT_EQ(conn().select("select count(*) from T").toInt(0, 0), 0);

    Transaction tr(conn());
    conn().execute("insert into T (Id) values ('kept')");
    tr.commit();
    EXPECT_EQ(conn().select("select count(*) from T").toInt(0, 0), 1);
}

TEST_P(DataLayer, RecordWritesOnlyWhatWasSet)
{
    Record r(conn());
    // No row has this key yet; the record is empty but knows the columns, so a row can be
    // appended.
    r.openByKey("T", "Id", "k1");
    EXPECT_TRUE(r.isEmpty());
    r.append();
    r.setValue("id", "k1");
    r.setValue("Qty", 2.5);
    r.post();
    // Note was never set, so the insert has to leave it out. Sending NULL for it would keep the
    // default from applying.
    EXPECT_EQ(r["Note"].asString(), "dflt");  // the default the database filled is read back
    EXPECT_EQ(r.recordCount(), 1);

    Record e(conn());
    // Asked for as K1 and stored as k1: the key column ignores case.
    e.openByKey("T", "Id", "K1");
    ASSERT_EQ(e.recordCount(), 1);
    e.edit();
    e.setValue("Name", "府绸");
    EXPECT_EQ(e["Name"].asString(), "府绸");  // pending value is what the field reads
    e.post();
    const RowSet back = conn().select("select Name, Qty, Note from T where Id = 'k1'");
    EXPECT_EQ(back.text(0, 0), "府绸");
    // Only Name was set in this edit; Qty and Note must come through untouched.
    EXPECT_EQ(back.toFloat(0, 1), 2.5);
    EXPECT_EQ(back.text(0, 2), "dflt");

    // An unknown column is refused when it is set, not later when the row is posted.
    EXPECT_THROW(e.setValue("NoSuchColumn", 1), DbError);
    e.remove();
    EXPECT_EQ(conn().select("select count(*) from T").toInt(0, 0), 0);
}

// The write hands back what the database filled in: a key it numbered, a default, a value
// of a row edited meanwhile by no one else; a row deleted meanwhile is refused.
TEST_P(DataLayer, RecordSeesWhatTheDatabaseFilledIn)
{
    conn().execute("create table N (Id integer primary key, Name varchar(10) collate CI, Note varchar(10) collate CI"
                   " default 'dflt')");
    Record empty(conn());
    // The condition 1=0 matches no row, so this reads nothing but the column definitions, which
    // openNew must reproduce.
    empty.open("N", "1=0");
    Record r(conn());
    r.openNew("N");  // the same empty rows, nothing read
    ASSERT_EQ(r.fieldCount(), empty.fieldCount());
    for (int i = 0; i < r.fieldCount(); ++i) {
        // Names are compared in lower case, because only their case may differ between the two
        // ways of opening.
        EXPECT_EQ(r.fieldDef(i).name.toLower(), empty.fieldDef(i).name.toLower());
        EXPECT_EQ(r.fieldDef(i).type, empty.fieldDef(i).type) << r.fieldDef(i).name.toStdString();
    }
    QList<qint64> ids;
    for (const char* name : {"a", "b"}) {
        r.append();
        r.setValue("Name", name);
        r.post();
        // The id was never set by the test, so a value here must have been read back from the
        // database.
        ids << r["Id"].asInt();
        EXPECT_EQ(r["Note"].asString(), "dflt");
    }
    EXPECT_GT(ids[0], 0);
    EXPECT_NE(ids[0], ids[1]);
    // Looking the row up by the second id shows that the id belongs to this row and not to the
    // first.
    EXPECT_EQ(conn().select("select Name from N where Id = :i", {{"i", ids[1]}}).text(0, 0), "b");

    // Edits the row appended last, b, without opening the record again.
    r.edit();
    r.setValue("Note", "x");
    r.post();
    EXPECT_EQ(r["Name"].asString(), "b");
    EXPECT_EQ(r["Note"].asString(), "x");
    // Deletes the row behind the record's back, so the next post finds nothing to update.
    conn().execute("delete from N where Id = :i", {{"i", ids[1]}});
    r.edit();
    r.setValue("Note", "y");
    EXPECT_THROW(r.post(), DbError);
    // Only a is left: the refused post did not put b back as a new row.
    EXPECT_EQ(conn().select("select count(*) from N").toInt(0, 0), 1);
}

TEST_P(DataLayer, TsqlFunctions)
{
    // len leaves trailing blanks out and counts characters, so 布匹 is 2. charindex counts from 1
    // and gives 0 when nothing is found. With a start of 4 it skips the first c of abcabc but
    // still counts from the beginning, giving 6.
    struct Case {
        const char* expr;
        QString result;
    } cases[] = {
        {"isnull(null, 'b')", "b"},       {"isnull('a', 'b')", "a"},         {"len('ab  ')", "2"},
        {"len('布匹')", "2"},             {"left('府绸布匹', 2)", "府绸"},   {"right('abcd', 3)", "bcd"},
        {"charindex('c', 'abcabc')", "3"}, {"charindex('c', 'abcabc', 4)", "6"}, {"charindex('z', 'abc')", "0"},
    };
    conn().execute("insert into T (Id, Name, Qty) values ('1', 'Cotton Poplin  ', 1234.56)");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expr);
        EXPECT_EQ(conn().select(QStringLiteral("select ") + c.expr).text(0, 0), c.result);
    }
    // One row asked for, whatever the order or a trailing comment.
    for (const char* sql : {"select top 1 v from (select 'a' as v union all select 'b') as x order by v desc",
                            "SELECT DISTINCT TOP 1 v from (select 'b' as v union all select 'b') as x -- x"}) {
        SCOPED_TRACE(sql);
        // Sorted downwards, a and b give b first; in the other statement DISTINCT joins two equal
        // rows into one.
        const RowSet r = conn().select(QString::fromUtf8(sql));
        ASSERT_EQ(r.rowCount(), 1);
        EXPECT_EQ(r.text(0, 0), "b");
    }
    // On columns, whose texts compare without case.
    const RowSet col = conn().select("select len(Name), charindex('POP', Name), left(Name, 3), right(Id, 1), round(Qty, 1) from T");
    // Cotton, a blank and Poplin make 6 + 1 + 6 = 13; the two blanks at the end are not counted.
    EXPECT_EQ(col.toInt(0, 0), 13);
    // POP matches Pop, which starts right after the seven characters of "Cotton ".
    EXPECT_EQ(col.toInt(0, 1), 8);
    EXPECT_EQ(col.text(0, 2), "Cot");
    EXPECT_EQ(col.text(0, 3), "1");
    EXPECT_EQ(col.toFloat(0, 4), 1234.6);
    Query q(conn());
    // Written without a blank before "as" and in mixed case, so the function has to be recognised
    // by more than its usual spelling.
    q.setSql("select getDate()as dt");
    q.open();
    const QString text = q["dt"].asString();
    EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}$").match(text).hasMatch()) << text.toStdString();
    // Allows two seconds between the clock of the database and the clock of the test.
    EXPECT_LE(qAbs(q["dt"].asDateTime().secsTo(QDateTime::currentDateTime())), 2);
}

TEST_P(DataLayer, DateRangesCompareAsText)
{
    Record r(conn());
    r.open("T");
    const QDate days[] = {QDate(2026, 1, 31), QDate(2026, 2, 1), QDate(2026, 2, 28)};
    int i = 0;
    for (const QDate& d : days) {
        r.append();
        r.setValue("Id", QString::number(i++));
        // The last millisecond of the day is the hardest value for a range that ends at midnight.
        r.setValue("Made", QDateTime(d, QTime(23, 59, 59, 999)));
        r.post();
    }
    Query q(conn());
    // The range includes its start and excludes its end. 31 January at 23:59:59.999 lies before 1
    // February and drops out; 28 February at the same time lies before 1 March and stays. That
    // leaves the ids 1 and 2.
    q.setSql("select Id from T where Made >= :begdate and Made < :enddate order by Made");
    q.setParam("begdate", QDate(2026, 2, 1));
    q.setParam("enddate", QDate(2026, 3, 1));
    q.open();
    EXPECT_EQ(q.recordCount(), 2);
    EXPECT_EQ(q["Id"].asString(), "1");
}

TEST_P(DataLayer, ProceduresWithLiteralNamedAndBoundArguments)
{
    // The procedure is a C++ function that returns its first three arguments as one row. Each is
    // asked for by position and name together, so positional and named calls both reach it.
    registerProcedure("P_Echo_Test", [](Connection&, const ProcArgs& a) {
        RowSet rs;
        rs.addField({"A", FieldType::Text, 0});
        rs.addField({"B", FieldType::Text, 0});
        rs.addField({"C", FieldType::Text, 0});
        rs.appendRow({a.value(0, "a"), a.value(1, "b"), a.value(2, "c")});
        return std::optional<RowSet>(std::move(rs));
    });
    // Covers doubled quotes, where '''' is a single quote, and a bare number that arrives as text.
    // Named arguments come in a different order with a dbo. prefix and an N literal, and NULL
    // reads as empty. The bound value holds quotes and a semicolon but must arrive as one
    // argument.
    struct Case {
        const char* sql;
        const char* a;
        const char* b;
        const char* c;
    } cases[] = {
        {"exec P_Echo_Test 'x''y','b',3", "x'y", "b", "3"},
        {"exec P_Echo_Test '', 'a''', ''''", "", "a'", "'"},
        {"EXECUTE dbo.p_echo_test @c=NULL, @b = N'府绸', @a=1.5", "1.5", "府绸", ""},
        {"exec P_Echo_Test :w, 'lit'", "status='1' and a like '%;%'", "lit", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        Query q(conn());
        q.setSql(QString::fromUtf8(c.sql));
        // Set as W for a statement that says :w, and also for statements without such a parameter,
        // which must not mind.
        q.setParam("W", "status='1' and a like '%;%'");
        q.open();
        EXPECT_EQ(q["A"].asString(), QString::fromUtf8(c.a));
        EXPECT_EQ(q["B"].asString(), QString::fromUtf8(c.b));
        EXPECT_EQ(q["C"].asString(), QString::fromUtf8(c.c));
    }
    Query bad(conn());
    bad.setSql("exec No_Such_Proc 1");
    EXPECT_THROW(bad.open(), DbError);
}

TEST_P(DataLayer, CursorAndLocate)
{
    conn().execute("insert into T (Id, Cnt) values ('a', 1); insert into T (Id, Cnt) values ('b', 2)");
    Query q(conn());
    q.setSql("select * from T order by Id");
    q.open();
    int seen = 0;
    for (q.first(); !q.eof(); q.next())
        seen += int(q["Cnt"].asInt());
    EXPECT_EQ(seen, 3);
    // Column name and value both differ in case from what is stored and are still found.
    EXPECT_TRUE(q.locate({"id"}, {"B"}));
    EXPECT_EQ(q["Cnt"].asInt(), 2);
    EXPECT_FALSE(q.locate({"Id"}, {"z"}));
    // After a search that finds nothing the cursor is still on b, where the successful one left
    // it.
    EXPECT_EQ(q.recNo(), 1);
    EXPECT_THROW(q.field("Nope"), DbError);

    // One name text asked of the same query over results of other shapes: each result's own
    // column, also after a repeated statement on the server.
    const QString cnt = QStringLiteral("cnt");
    // Cnt moves from the first column to the second and is then missing altogether, while the same
    // name object is asked for each time. A column position remembered from an earlier result
    // would read Id here.
    for (const char* sql : {"select Cnt, Id from T where Id='a'", "select Id, Cnt from T where Id='b'",
                            "select Id, Cnt from T where Id='b'", "select Id from T where Id='b'"}) {
        q.setSql(sql);
        q.open();
        if (q.fieldCount() == 1)
            EXPECT_THROW(q.field(cnt), DbError) << sql;
        else
            EXPECT_EQ(q.field(cnt).asInt(), q["Id"].asString() == "a" ? 1 : 2) << sql;
    }
}

// Reading outside a result answers empty, on an empty result and past the last row or field
// alike; writing there and naming a field that is not there throw the layer's error.
TEST_P(DataLayer, ReadingOutsideTheRowsAnswersEmpty)
{
    conn().execute("insert into T (Id, Name, Qty, Cnt, Flag, Made) values ('a', 'x', 1.5, 2, 1, '2026-01-02')");
    const RowSet none = conn().select("select Id, Qty, Cnt, Flag, Made, Pic from T where Id = 'none'");
    const RowSet one = conn().select("select Id, Qty, Cnt, Flag, Made, Pic from T");
    ASSERT_EQ(none.rowCount(), 0);
    // A result without rows still knows its six columns.
    ASSERT_EQ(none.fieldCount(), 6);
    ASSERT_EQ(one.rowCount(), 1);
    // Names a cell beyond the rows, beyond the columns, before the first of either, or beyond
    // both.
    struct Cell {
        const RowSet* rows;
        int row, col;
    } outside[] = {{&none, 0, 0}, {&none, 0, 4}, {&none, -1, 0}, {&one, 1, 0}, {&one, 0, 6}, {&one, 0, -1}, {&one, 7, 9}};
    for (const Cell& c : outside) {
        const RowSet& r = *c.rows;
        SCOPED_TRACE(testing::Message() << r.rowCount() << " rows, cell " << c.row << "," << c.col);
        EXPECT_TRUE(r.isNull(c.row, c.col));
        EXPECT_EQ(r.kind(c.row, c.col), RowSet::Kind::Null);
        EXPECT_EQ(r.text(c.row, c.col), QString());
        EXPECT_EQ(r.toInt(c.row, c.col), 0);
        EXPECT_EQ(r.toFloat(c.row, c.col), 0.0);
        EXPECT_FALSE(r.toBool(c.row, c.col));
        EXPECT_FALSE(r.toDateTime(c.row, c.col).isValid());
        EXPECT_TRUE(r.toBlob(c.row, c.col).isEmpty());
        EXPECT_FALSE(r.value(c.row, c.col).isValid());
        EXPECT_TRUE(r.bytes(c.row, c.col).empty());
        // Writes are tried on a copy, so the shared results stay as they are for the next cell.
        RowSet copy = r;
        EXPECT_THROW(copy.setValue(c.row, c.col, 1), DbError);
        EXPECT_THROW(copy.setCopy(c.row, c.col, one, 0, 0), DbError);
    }
    for (const QVariant& v : none.rowValues(0))
        EXPECT_FALSE(v.isValid());
    EXPECT_EQ(one.text(0, 0), "a");  // inside, as before
    RowSet copy = none;
    EXPECT_THROW(copy.field(6), DbError);
    EXPECT_THROW(copy.setRow(0, {QString("b")}), DbError);
    EXPECT_THROW(copy.removeRow(0), DbError);
    // A default RowSet has no columns at all, so naming one throws while reading a cell still
    // answers empty.
    EXPECT_THROW(RowSet().field(0), DbError);
    EXPECT_EQ(RowSet().text(0, 0), QString());
}

// A literal carries any text the database can hold back unchanged; text it cannot hold (a NUL,
// half of a surrogate pair) is refused before a statement is made of it.
TEST_P(DataLayer, QuotedLiteralsReadBackExactlyOrAreRefused)
{
    // Holds text that looks like a parameter, a bracketed name, a translated function, a comment
    // or a second statement, plus characters outside the basic plane. Inside a literal none of it
    // may be interpreted.
    const QString kept[] = {
        QStringLiteral("O'Neil ''"), QStringLiteral("back\\slash \\' end\\"), QStringLiteral(":id [Name] isnull(a, b) --"),
        QString::fromUtf8("藏青 \xF0\x9F\xA7\xB5 \xF0\xA0\x80\x80"), QStringLiteral("; delete from T"), QStringLiteral(" tab\tline\n"),
    };
    int n = 0;
    for (const QString& v : kept) {
        const QString id = QStringLiteral("k%1").arg(++n);
        conn().execute("insert into T (Id, Name) values (" + quoted(id) + ", " + quoted(v) + ")");
        const RowSet back = conn().select("select Name from T where Id = " + quoted(id) + " and Name = " + quoted(v));
        ASSERT_EQ(back.rowCount(), 1) << v.toStdString();
        // Compares bytes, because the match in the where clause would overlook differences in case
        // or trailing blanks.
        EXPECT_EQ(back.bytes(0, 0), std::string_view(v.toUtf8().constData(), size_t(v.toUtf8().size())));
    }
    const QString refused[] = {
        QStringLiteral("a") + QChar(0) + QStringLiteral("'; delete from T; --"),
        QStringLiteral("half ") + QChar(0xD83E),  // high surrogate without its low half
        QChar(0xDDF5) + QStringLiteral(" half"),  // low surrogate alone
        QStringLiteral("swapped ") + QChar(0xDDF5) + QChar(0xD83E),
    };
    for (const QString& v : refused)
        EXPECT_THROW(quoted(v), DbError) << v.size();
    // Exactly the kept texts are there, so no "delete from T" inside a value was run.
    EXPECT_EQ(conn().select("select count(*) from T").toInt(0, 0), n);
}

TEST(RowStore, LargeResultsSpanStorageBlocks)
{
    TestDb t;
    // Enough cells and bytes to fill several storage blocks, and one value larger than a block.
    const RowSet rs = t.conn().select(
        "with recursive n(i) as (select 1 union all select i + 1 from n where i < 70000)"
        " select i, 'row ' || i as t, case when i = 3 then printf('%.*c', 2000000, 'x') end as big from n");
    // Row indexes start at 0, so the value of i is always one more than its row: the large text
    // for i = 3 sits in row 2.
    ASSERT_EQ(rs.rowCount(), 70000);
    EXPECT_EQ(rs.text(69999, 1), "row 70000");
    EXPECT_EQ(rs.text(2, 2).size(), 2000000);
    EXPECT_EQ(rs.text(3, 1), "row 4");  // small values after the large one stay where they were
    RowSet copy = rs;
    RowSet moved = std::move(copy);
    EXPECT_EQ(moved.text(65536, 1), "row 65537");
    // The moved-from set must report no rows instead of pointing at storage it gave away.
    EXPECT_EQ(copy.rowCount(), 0);
    moved = RowSet();
    EXPECT_EQ(moved.rowCount(), 0);
}

// Rows written on several threads from cells of other row sets: each cell is the one named,
// texts read from their own set's bytes (a large value included), a row of -1 reads NULL, and
// rows already there stay.
TEST(RowStore, RowsOfAdoptedCellsWrittenOnSeveralThreads)
{
    TestDb t;
    const RowSet a = t.conn().select(
        "with recursive n(i) as (select 1 union all select i + 1 from n where i < 50000)"
        " select i, 'a' || i as t, case when i = 7 then printf('%.*c', 2000000, 'y') else 0.5 end as v from n");
    const RowSet b = t.conn().select("select 'b' as t, x'0102' as bin union all select 'c', null");
    RowSet out;
    out.addField(FieldDef{"n", FieldType::Integer});
    out.addField(FieldDef{"t", FieldType::Text});
    out.addField(FieldDef{"v", FieldType::Text});
    out.addField(FieldDef{"bin", FieldType::Blob});
    // Takes row 0, so the adopted rows start at 1.
    out.appendRow({-1, "before", "x", QVariant()});
    // Both sets hand over their bytes before any row is written, because each cell passes the
    // returned number along to say where its text is found.
    const std::uint32_t aBytes = out.adoptBytes(a), bBytes = out.adoptBytes(b);
    // One more than a has, which gives exactly one row that points past its end.
    const int rows = a.rowCount() + 1;
    // The callback can run on several threads at once, so it only reads the shared sets and writes
    // the cells it is given. The row it receives is the index in out: row 1 asks for 50000, which
    // a does not have, and the last row asks for 0.
    out.appendAdoptedRows(rows, 4, [&](int row, RowSet::Adopted* cells) {
        const int from = rows - row;  // the last of a first; the row past a's reads NULL
        cells[0] = {&a, from, 0, aBytes};
        cells[1] = {&a, from, 1, aBytes};
        cells[2] = {&a, from, 2, aBytes};
        // Alternates between the two rows of b, one with bytes and one with NULL.
        cells[3] = {&b, (row - 1) % 2, 1, bBytes};
    });
    ASSERT_EQ(out.rowCount(), rows + 1);
    EXPECT_EQ(out.text(0, 1), "before");
    for (int row = 1; row <= rows; ++row) {
        const int from = rows - row;
        for (int col = 0; col < 3; ++col) {
            // The kind comes from the source cell: numbers in v stay numbers although the column
            // was added as Text.
            ASSERT_EQ(out.kind(row, col), a.kind(from, col)) << row;
            ASSERT_EQ(out.text(row, col), a.text(from, col)) << row;
        }
        ASSERT_EQ(out.toBlob(row, 3), b.toBlob((row - 1) % 2, 1)) << row;
    }
    EXPECT_TRUE(out.isNull(1, 0));
    // The large value belongs to i = 7, which is row 6 of a and therefore lands in row rows - 6.
    EXPECT_EQ(out.text(rows - 6, 2).size(), 2000000);
    out.appendRow({1, "after", "z", QVariant()});
    EXPECT_EQ(out.text(rows + 1, 1), "after");
}

// The embedded file's log is copied into the database when the station is idle, not inside
// the commit of a save: right after the commit the rows are only in the log, and the event
// loop's next free moment moves them into the file.
TEST(EmbeddedLog, CheckpointsWhenIdleNotInTheCommit)
{
    TestDb t;
    t.conn().execute("create table B (Id int primary key, Pic image)");
    const qint64 before = QFileInfo(t.path()).size();
    {
        Transaction tr(t.conn());
        for (int i = 0; i < 6; ++i)
            t.conn().execute("insert into B (Id, Pic) values (:i, :p)", {{"i", i}, {"p", QByteArray(1 << 20, char('a' + i))}});
        tr.commit();
    }
    // Six values of 1 MiB were committed, yet the file has grown by less than one of them, so they
    // are still in the log.
    EXPECT_LT(QFileInfo(t.path()).size(), before + (1 << 20));
    QElapsedTimer waited;
    waited.start();
    // Runs the event loop until all six values are in the file, for at most 20 seconds. A fresh
    // QFileInfo is made on each pass because an existing one caches the size.
    while (QFileInfo(t.path()).size() < before + (6 << 20) && waited.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // Repeated after the loop, which also ends quietly when the time runs out.
    EXPECT_GE(QFileInfo(t.path()).size(), before + (6 << 20));
    EXPECT_EQ(t.conn().select("select count(*) from B").toInt(0, 0), 6);
}

// Without this line the TEST_P tests above would not run at all; backendName labels each run with
// its backend.
INSTANTIATE_TEST_SUITE_P(Drivers, DataLayer, testing_support::allBackends(), testing_support::backendName);

TEST(Connections, ErrorsAndPasswords)
{
    QTemporaryDir dir;
    Connection c;
    try {
        c.open("Provider=SQLOLEDB;Data Source=srv;User ID=sa;Password=Secret123;Initial Catalog=x");
        // Reached only if the open succeeds, which must not happen for this provider.
        FAIL();
    } catch (const DbError& e) {
        EXPECT_FALSE(e.message().contains("Secret123"));
    }
    EXPECT_FALSE(c.isConnected());
    // A missing file is refused, not created empty.
    EXPECT_THROW(c.open("Provider=SQLite;Data Source=" + dir.filePath("none.db")), DbError);
    // SQLite by itself creates a missing file when asked to open it, so the refusal has to come
    // without leaving one behind.
    EXPECT_FALSE(QFile::exists(dir.filePath("none.db")));
}

}  // namespace
