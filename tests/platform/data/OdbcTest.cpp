// The ODBC driver, tried against the test server through its ODBC driver (psqlODBC): no
// SQL Server runs here. Binding, types, Unicode text and transactions are the driver's own;
// the SQL below is plain enough for either server.
#include "platform/data/OdbcDriver.h"
#include "platform/data/Query.h"
#include "tests/support/TestDb.h"

#include <gtest/gtest.h>

using namespace db;
using testing_support::Backend;
using testing_support::TestDb;

namespace {

// Connects through the ODBC driver and creates table t before each test. The tests rely on t
// starting empty: the counts they expect include only their own rows.
class Odbc : public ::testing::Test {
protected:
    void SetUp() override
    {
        TEXTILE_REQUIRE_BACKEND(Backend::PostgreSQL);
        server_.emplace(Backend::PostgreSQL);
        // Takes the test server's connection string apart, because the ODBC driver wants the same
        // values under other keys, such as UID for User ID.
        const ConnectionString cs(server_->connectionString());
        connStr_ = QStringLiteral("Provider=ODBC;Driver=PostgreSQL Unicode;Server=%1;Port=%2;Database=%3;UID=%4;PWD=%5;"
                                  "BoolsAsChar=0;ByteaAsLongVarBinary=1")
                       .arg(cs.value("Host"), cs.value("Port"), cs.value("Database"), cs.value("User ID"),
                            cs.value("Password"));
        conn.open(connStr_);
        conn.execute("create table t (id varchar(20) primary key, name varchar(10000), qty float8, cnt int, flag smallint,"
                     " made timestamp(3), pic bytea)");
    }
    // Optional so that it is built only in SetUp, after the backend check. Declared before conn,
    // it is destroyed after it, so the connection goes first.
    std::optional<TestDb> server_;
    QString connStr_;
    Connection conn;
};

TEST_F(Odbc, TypesRoundTripThroughBoundParameters)
{
    // The 89 milliseconds fit timestamp(3) and must read back as .089, with the leading zero.
    const QDateTime when(QDate(2026, 3, 4), QTime(5, 6, 7, 89));
    struct Case {
        const char* column;
        QVariant in;
        FieldType type;
        QString text;
    } cases[] = {
        {"name", QStringLiteral("涤棉府绸 O'Neil 𠀋"), FieldType::Text, QStringLiteral("涤棉府绸 O'Neil 𠀋")},
        {"qty", 1234.5, FieldType::Float, QStringLiteral("1234.5")},
        {"cnt", 42, FieldType::Integer, QStringLiteral("42")},
        {"flag", 1, FieldType::Integer, QStringLiteral("1")},
        {"made", when, FieldType::DateTime, QStringLiteral("2026-03-04 05:06:07.089")},
        {"pic", QByteArray("\x00\x01\xff", 3), FieldType::Blob, QString()},
        {"name", QVariant(), FieldType::Text, QString()},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        // A new key for each case, since id is the primary key and "name" is tried twice.
        const QString id = QString::number(++n);
        conn.execute(QStringLiteral("insert into t (id, %1) values (:id, :v)").arg(QLatin1String(c.column)),
                     {{"id", id}, {"v", c.in}});
        Query q(conn);
        q.setSql(QStringLiteral("select %1 from t where id = :id").arg(QLatin1String(c.column)));
        q.setParam("id", id);
        q.open();
        ASSERT_EQ(q.recordCount(), 1);
        const Field f = q.field(QString::fromLatin1(c.column));
        // The type must hold for the null case too, where the value itself says nothing about it.
        EXPECT_EQ(f.type(), c.type);
        EXPECT_EQ(f.isNull(), c.in.isNull());
        if (c.type != FieldType::Blob)
            EXPECT_EQ(f.asString(), c.text);
        else
            EXPECT_EQ(f.value().toByteArray(), c.in.toByteArray());
    }
    // A long text arrives in pieces and comes back whole.
    const QString longText = QString(9000, QChar(u'布'));
    // Row '1' is the one the first case inserted. The 9000 characters stay within varchar(10000).
    conn.execute("update t set name = :v where id = '1'", {{"v", longText}});
    EXPECT_EQ(conn.select("select name from t where id = '1'").text(0, 0), longText);
    EXPECT_EQ(conn.select("select count(*) from t where name = :v", {{"v", longText}}).toInt(0, 0), 1);
}

TEST_F(Odbc, TransactionsCommitOrLeaveNothing)
{
    {
        // Leaves its scope without a commit, which must undo the insert. The count inside the
        // block still sees the row, and the one after it sees none.
        Transaction tr(conn);
        conn.execute("insert into t (id) values ('gone')");
        EXPECT_EQ(conn.select("select count(*) from t").toInt(0, 0), 1);
    }
    EXPECT_FALSE(conn.inTransaction());
    EXPECT_EQ(conn.select("select count(*) from t").toInt(0, 0), 0);
    Transaction tr(conn);
    EXPECT_EQ(conn.execute("insert into t (id) values ('kept')"), 1);
    tr.commit();
    EXPECT_EQ(conn.select("select count(*) from t").toInt(0, 0), 1);
    // The table was created as t, so the lookup must not depend on the case of the name.
    const auto cols = conn.columns("T");
    ASSERT_EQ(cols.size(), 7);
    EXPECT_TRUE(cols[0].primaryKey);
}

TEST_F(Odbc, RefusedConnectionNamesNoPassword)
{
    // The replacement puts the wrong text in front of the real password, so the first login fails
    // at the server. The second string points to port 1 of this machine and uses the SQL Server
    // form. Either way open must throw a DbError that does not repeat the wrong text.
    for (const QString& connStr : {QString(connStr_).replace("PWD=", "PWD=Wrong-Secret-42"),
                                   QStringLiteral("Provider=SQLOLEDB;Data Source=127.0.0.1,1;Initial Catalog=x;"
                                                  "User ID=sa;Password=Wrong-Secret-42")}) {
        Connection c;
        try {
            c.open(connStr);
            ADD_FAILURE() << "opened";
        } catch (const DbError& e) {
            EXPECT_FALSE(e.message().contains("Wrong-Secret-42")) << e.message().toStdString();
        }
    }
}

TEST(OdbcText, SqlServerFormOfTheConnectionString)
{
    // Only text is converted here, so no fixture or server is needed. "db1,1444" is split into
    // Server and Port. The password loses its single quotes and is wrapped in braces, where its
    // semicolon no longer ends the value and its closing brace is doubled.
    EXPECT_EQ(odbcConnectionText(ConnectionString("Provider=SQLOLEDB;Data Source=db1,1444;Initial Catalog=纺织;"
                                                  "User ID=sa;Password='p}w;x'"),
                                 true),
              "Driver={FreeTDS};Server=db1;Port=1444;Database=纺织;TDS_Version=7.4;ClientCharset=UTF-8;"
              "UID=sa;PWD={p}}w;x}");
}

}  // namespace
