// What only a server has: a network between the station and its data.
#include "platform/data/Query.h"
#include "tests/support/TestDb.h"

#include <gtest/gtest.h>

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
