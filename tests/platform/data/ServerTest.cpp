// What only a server has: a network between the station and its data.
#include "platform/data/Query.h"
#include "tests/support/TestDb.h"

#include <gtest/gtest.h>

#include <optional>

using namespace db;
using testing_support::Backend;
using testing_support::serverConnectionString;
using testing_support::TestDb;

namespace {

QString withValue(const QString& connStr, const QString& key, const QString& value)
{
    QStringList parts;
    for (const QString& part : connStr.split(u';', Qt::SkipEmptyParts))
        if (!part.trimmed().startsWith(key + u'=', Qt::CaseInsensitive))
            parts << part;
    parts << key + u'=' + value;
    return parts.join(u';');
}

TEST(Server, RefusedConnectionsNameNoPassword)
{
    TEXTILE_REQUIRE_BACKEND(Backend::PostgreSQL);
    const QString server = serverConnectionString();
    const QString secret = ConnectionString(server).value("Password");
    struct Case {
        const char* what;
        QString connStr;
        QString password;
    } cases[] = {
        {"wrong password", withValue(server, "Password", "Wrong-Secret-42"), "Wrong-Secret-42"},
        {"unknown database", withValue(server, "Database", "no_such_database"), secret},
        {"server down", withValue(server, "Port", "1"), secret},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Connection conn;
        try {
            conn.open(c.connStr);
            ADD_FAILURE() << "opened";
        } catch (const DbError& e) {
            EXPECT_FALSE(e.message().contains(c.password)) << e.message().toStdString();
            EXPECT_FALSE(e.message().isEmpty());
            EXPECT_TRUE(e.connectionFailed());
        }
        EXPECT_FALSE(conn.isConnected());
    }
}

TEST(Server, DroppedConnectionLosesNothingCommittedAndCommitsNothingPartial)
{
    TEXTILE_REQUIRE_BACKEND(Backend::PostgreSQL);
    TestDb t(Backend::PostgreSQL);
    t.conn().execute("create table T (Id varchar(20) collate CI primary key, Qty float)");
    Connection station;
    station.open(t.connectionString());
    {
        Transaction tr(station);
        station.execute("insert into T (Id, Qty) values ('kept', 1)");
        tr.commit();
    }
    const qint64 pid = station.select("select pg_backend_pid()").toInt(0, 0);
    {
        Transaction tr(station);
        station.execute("insert into T (Id, Qty) values ('half', 2)");
        t.conn().select("select pg_terminate_backend(:pid, 5000)", {{"pid", pid}});
        // The rest of the save must not run on a new connection and commit on its own.
        for (const char* rest : {"first statement after the drop", "second statement", "commit"}) {
            SCOPED_TRACE(rest);
            try {
                if (std::string(rest) == "commit")
                    tr.commit();
                else
                    station.execute("insert into T (Id, Qty) values ('rest', 3)");
                ADD_FAILURE() << "ran";
            } catch (const DbError& e) {
                EXPECT_TRUE(e.connectionFailed()) << e.message().toStdString();
            }
        }
    }
    const RowSet rows = t.conn().select("select Id from T");
    ASSERT_EQ(rows.rowCount(), 1);
    EXPECT_EQ(rows.text(0, 0), "kept");
    // Once the save has ended, the station connects again by itself.
    EXPECT_EQ(station.select("select count(*) from T").toInt(0, 0), 1);
}

// A statement the server refuses is the statement's fault, not the connection's; the server's
// activity view names each station by the application name of its connection string.
TEST(Server, StatementErrorsAreNotConnectionFailuresAndStationsAreNamed)
{
    TEXTILE_REQUIRE_BACKEND(Backend::PostgreSQL);
    TestDb t(Backend::PostgreSQL);
    Connection station;
    station.open(withValue(t.connectionString(), "Application Name", "station-7"));
    try {
        station.execute("select * from NoSuchTable");
        ADD_FAILURE() << "ran";
    } catch (const DbError& e) {
        EXPECT_FALSE(e.connectionFailed()) << e.message().toStdString();
    }
    const qint64 pid = station.select("select pg_backend_pid()").toInt(0, 0);
    EXPECT_EQ(t.conn().select("select application_name from pg_stat_activity where pid=:p", {{"p", pid}}).text(0, 0),
              "station-7");
}

TEST(Server, ResultColumnsKeepTheSpellingOfTheStatementAndSchema)
{
    TEXTILE_REQUIRE_BACKEND(Backend::PostgreSQL);
    TestDb t(Backend::PostgreSQL);
    t.conn().execute("insert into SY_User (UserId, UserName) values ('1', 'A')");
    Query q(t.conn());
    q.setSql("select *, UserName as ShownName, [UserId] as [Code] from SY_User");
    q.open();
    QStringList names;
    for (int i = 0; i < q.rows().fieldCount(); ++i)
        names << q.rows().field(i).name;
    EXPECT_TRUE(names.contains("UserId"));
    EXPECT_TRUE(names.contains("BanZu"));
    EXPECT_TRUE(names.contains("ShownName"));
    EXPECT_TRUE(names.contains("Code"));
}

}  // namespace

namespace {

// Statements the station runs over and over are kept prepared on its connection.
qint64 preparedOnServer(Connection& c, const QString& like)
{
    return c.select("select count(*) from pg_prepared_statements where statement like :s", {{"s", like}}).toInt(0, 0);
}

TEST(Server, RepeatedStatementsArePreparedOnceAndSurviveADroppedConnection)
{
    TEXTILE_REQUIRE_BACKEND(Backend::PostgreSQL);
    TestDb t(Backend::PostgreSQL);
    t.conn().execute("create table T (Id varchar(20) collate CI primary key, Qty float)");
    t.conn().execute("insert into T (Id, Qty) values ('a', 1), ('b', 2)");
    Connection station;
    station.open(t.connectionString());
    const QString read = "select Qty from T where Id = :id";
    for (const char* id : {"a", "b", "A"})
        EXPECT_GT(station.select(read, {{"id", id}}).toFloat(0, 0), 0);
    EXPECT_EQ(preparedOnServer(station, "%from T where Id = $1%"), 1);

    const qint64 pid = station.select("select pg_backend_pid()").toInt(0, 0);
    t.conn().select("select pg_terminate_backend(:pid, 5000)", {{"pid", pid}});
    try {
        station.select(read, {{"id", "a"}});
    } catch (const DbError& e) {
        EXPECT_TRUE(e.connectionFailed()) << e.message().toStdString();
    }
    // The new session has none of the old one's statements: they are prepared again there,
    // outside a save and inside one.
    EXPECT_EQ(station.select(read, {{"id", "b"}}).toFloat(0, 0), 2);
    {
        Transaction tr(station);
        EXPECT_EQ(station.select(read, {{"id", "a"}}).toFloat(0, 0), 1);
        EXPECT_EQ(station.select(read, {{"id", "b"}}).toFloat(0, 0), 2);
        tr.commit();
    }
    EXPECT_EQ(preparedOnServer(station, "%from T where Id = $1%"), 1);
}

TEST(Server, PreparedStatementsFollowSchemaChangesAndFailedTransactions)
{
    TEXTILE_REQUIRE_BACKEND(Backend::PostgreSQL);
    TestDb t(Backend::PostgreSQL);
    t.conn().execute("create table T (Id varchar(20) collate CI primary key, Qty float)");
    t.conn().execute("insert into T (Id, Qty) values ('a', 1)");
    Connection station;
    station.open(t.connectionString());
    const QString all = "select * from T where Id = :id";
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(station.select(all, {{"id", "a"}}).fieldCount(), 2);

    // Another station adds a column: outside a save the statement reads the new shape.
    t.conn().execute("alter table T add column Note varchar(10)");
    EXPECT_EQ(station.select(all, {{"id", "a"}}).fieldCount(), 3);
    EXPECT_EQ(station.select(all, {{"id", "a"}}).fieldCount(), 3);

    // Inside a save the server refuses the changed statement: the save fails and rolls back,
    // and the statement is prepared afresh afterwards.
    t.conn().execute("alter table T add column Note2 varchar(10)");
    {
        Transaction tr(station);
        station.execute("update T set Qty = 5 where Id = 'a'");
        try {
            EXPECT_EQ(station.select(all, {{"id", "a"}}).fieldCount(), 4);
            tr.commit();
        } catch (const DbError& e) {
            EXPECT_FALSE(e.connectionFailed()) << e.message().toStdString();
        }
    }
    EXPECT_EQ(station.select(all, {{"id", "a"}}).fieldCount(), 4);
    EXPECT_EQ(station.select(all, {{"id", "a"}}).fieldCount(), 4);

    // A statement first prepared inside a save that then failed is still there after it.
    const QString qty = "select Qty from T where Id = :id";
    {
        Transaction tr(station);
        station.select(qty, {{"id", "a"}});
        station.select(qty, {{"id", "a"}});
        EXPECT_THROW(station.execute("select * from NoSuchTable"), DbError);
        // and the failed transaction prepares nothing that would be missing later
        EXPECT_THROW(station.select("select Id from T where Qty > :q", {{"q", 0}}), DbError);
        EXPECT_THROW(station.select("select Id from T where Qty > :q", {{"q", 0}}), DbError);
    }
    const double stored = station.select(qty, {{"id", "a"}}).toFloat(0, 0);
    EXPECT_TRUE(stored == 1 || stored == 5);
    EXPECT_EQ(station.select("select Id from T where Qty > :q", {{"q", 0}}).rowCount(), 1);
    EXPECT_EQ(station.select("select Id from T where Qty > :q", {{"q", 0}}).rowCount(), 1);
}

// Another station alters a column's type under statements this one keeps prepared: outside a
// save they run afresh; inside one the save fails once and its retry works. The column sizes
// read per table follow the change.
TEST(Server, PreparedStatementsFollowAColumnTypeChange)
{
    TEXTILE_REQUIRE_BACKEND(Backend::PostgreSQL);
    TestDb t(Backend::PostgreSQL);
    t.conn().execute("create table T (Id varchar(20) collate CI primary key, Code varchar(10), Qty int, Name varchar(10))");
    t.conn().execute("insert into T (Id, Code, Qty, Name) values ('a', '7', 2, 'x')");
    Connection station;
    station.open(t.connectionString());
    ASSERT_EQ(station.columns("T")[3].size, 10);
    struct Case {
        const char* sql;
        QVariant before;
        const char* alter;
        QVariant after;
    } cases[] = {
        // the parameter keeps the old column's type: "operator does not exist: integer = …"
        {"select Id from T where Code = :v", QString("7"), "alter table T alter column Code type integer using Code::integer", 7},
        {"select Id from T where Qty = :v", 2, "alter table T alter column Qty type varchar(10)", QString("2")},
        // the result's type changes
        {"select Id, Qty from T where Id = :v", QString("a"), "alter table T alter column Qty type float using Qty::float", QString("a")},
    };
    for (const bool inSave : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.sql << (inSave ? " in a save" : ""));
            const QString sql = QString::fromLatin1(c.sql) + (inSave ? " and 1 = 1" : "");
            for (int i = 0; i < 3; ++i)
                ASSERT_EQ(station.select(sql, {{"v", c.before}}).rowCount(), 1);
            t.conn().execute(QString::fromLatin1(c.alter));
            if (inSave) {
                Transaction tr(station);
                try {
                    station.select(sql, {{"v", c.after}});
                    tr.commit();
                } catch (const DbError& e) {
                    EXPECT_FALSE(e.connectionFailed()) << e.message().toStdString();
                }
            }
            // outside a save at once, or in the save's retry
            std::optional<Transaction> retry;
            if (inSave)
                retry.emplace(station);
            for (int i = 0; i < 2; ++i) {
                try {
                    EXPECT_EQ(station.select(sql, {{"v", c.after}}).rowCount(), 1);
                } catch (const DbError& e) {
                    ADD_FAILURE() << e.message().toStdString();
                }
            }
            if (retry)
                retry->commit();
        }
        if (!inSave)  // put the columns back for the same changes inside a save
            t.conn().execute("alter table T alter column Code type varchar(10), alter column Qty type int using Qty::int");
    }
    t.conn().execute("alter table T alter column Name type varchar(40)");
    EXPECT_EQ(station.select("select Name from T where Id = :v", {{"v", "a"}}).field(0).size, 40);
    EXPECT_EQ(station.select("select Name from T where Id = :v", {{"v", "a"}}).field(0).size, 40);
    EXPECT_EQ(station.columns("T")[3].size, 40);
}

// What a connection keeps prepared is bounded by size as well as by count: a text too long to
// repeat cheaply runs unprepared, and many mid-sized texts leave the server a bounded share.
TEST(Server, StatementsKeptPreparedAreBoundedBySize)
{
    TEXTILE_REQUIRE_BACKEND(Backend::PostgreSQL);
    TestDb t(Backend::PostgreSQL);
    t.conn().execute("create table T (Id varchar(20) collate CI primary key)");
    t.conn().execute("insert into T (Id) values ('a')");
    Connection station;
    station.open(t.connectionString());
    auto text = [](int n, int chars) {
        QString sql = QStringLiteral("select count(*) from T where Id <> :v /* %1 */ and Id <> '").arg(n);
        return sql + QString(chars - sql.size() - 1, u'x') + u'\'';
    };
    const QString huge = text(0, 1'000'000);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(station.select(huge, {{"v", "b"}}).toInt(0, 0), 1);
    EXPECT_EQ(preparedOnServer(station, "%/* 0 */%"), 0);

    for (int n = 1; n <= 400; ++n)
        for (int i = 0; i < 2; ++i)
            ASSERT_EQ(station.select(text(n, 9000), {{"v", "b"}}).toInt(0, 0), 1);
    const RowSet kept = station.select("select count(*), sum(length(statement)) from pg_prepared_statements");
    EXPECT_GT(kept.toInt(0, 0), 0);
    EXPECT_LT(kept.toInt(0, 1), 2'000'000) << kept.toInt(0, 0) << " statements";  // of 3,600,000 characters
    EXPECT_EQ(preparedOnServer(station, "%/* 400 */%"), 1);  // the latest are kept
}

// One prepared text, values of every kind: the types come from where the parameters stand.
TEST(Server, OnePreparedStatementTakesValuesOfEveryKind)
{
    TEXTILE_REQUIRE_BACKEND(Backend::PostgreSQL);
    TestDb t(Backend::PostgreSQL);
    t.conn().execute("create table T (Id varchar(20) collate CI primary key, Qty float, Cnt int)");
    t.conn().execute("insert into T (Id, Qty, Cnt) values ('a', 2, 2), ('b', 2.5, 3)");
    const QString find = "select count(*) from T where Qty >= :v and (:n is null or Id = :n)";
    struct Case {
        QVariant v;
        QVariant n;
        qint64 rows;
    } cases[] = {
        {2, QVariant(), 2}, {2.5, QVariant(), 1}, {QString("2.1"), QVariant(), 1},
        {qint64(3), QVariant(), 0}, {2, QString("B"), 1}, {0.0, QString("c"), 0},
    };
    for (int round = 0; round < 2; ++round)
        for (const Case& c : cases)
            EXPECT_EQ(t.conn().select(find, {{"v", c.v}, {"n", c.n}}).toInt(0, 0), c.rows)
                << c.v.toString().toStdString() << " " << c.n.toString().toStdString();
}

}  // namespace
