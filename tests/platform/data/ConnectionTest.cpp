/*
 * Exercises the connection layer from the text of a connection string down to the database file:
 * parsing, masking of passwords, which SQLite files are accepted, how processes share one file,
 * and updates whose row has gone. Cases sit in tables run under SCOPED_TRACE, so a failure names
 * its case. The file tests work in temporary folders and compare checksums and side files from
 * before and after an open. Where the user id or file locks matter they fork, because both belong
 * to a whole process.
 */
#include "platform/data/Connection.h"
#include "platform/data/Record.h"
#include "platform/data/SqliteDriver.h"
#include "tests/support/TestDb.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <sqlite3.h>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace db;
using testing_support::TestDb;

namespace {

// ---------------------------------------------------------------- connection strings

TEST(ConnectionStrings, ValuesAreReadAsTheConventionWritesThem)
{
    // Lists a text with the pairs it must give. Keys are found whatever their case, and of
    // Host=a;HOST=b the later value wins. A doubled quote inside quotes stands for one, so 'it''s'
    // reads it's, and a doubled = in a key stands for one =. Blanks are trimmed around plain
    // values but kept inside quotes. Without a separator the rest of the text belongs to the
    // value, as in "SQLite Password=x".
    struct Case {
        QString text;
        QList<QPair<QString, QString>> values;
    } cases[] = {
        {"Provider=SQLite;Data Source=a.db", {{"provider", "SQLite"}, {"DATA SOURCE", "a.db"}}},
        {" Provider = SQLite ; Data Source = /x/a b.db ;", {{"Provider", "SQLite"}, {"Data Source", "/x/a b.db"}}},
        {"Password='a;b';User ID=sa", {{"Password", "a;b"}, {"User ID", "sa"}}},
        {"Password=\"x=\"\"y\"\"';z\"", {{"Password", "x=\"y\"';z"}}},
        {"Password='it''s'", {{"Password", "it's"}}},
        {"Password= ' padded ' ;Host=h", {{"Password", " padded "}, {"Host", "h"}}},
        {"Host=a;HOST=b", {{"Host", "b"}}},
        {"Key==Name=v", {{"Key=Name", "v"}}},
        {"Empty=;Host=h", {{"Empty", ""}, {"Host", "h"}}},
        {"Provider=SQLite Password=x", {{"Provider", "SQLite Password=x"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const ConnectionString cs(c.text);
        for (const auto& [key, value] : c.values) {
            // Checked apart from the value, because "Empty=" must count as present although its
            // value is empty.
            EXPECT_TRUE(cs.has(key));
            EXPECT_EQ(cs.value(key), value);
        }
    }
    // In turn: a quote that is never closed, text after a closing quote, a part without =, and an
    // empty key.
    for (const char* bad : {"Password='open", "Password='a'b;Host=h", "Host=h;junk", "=v"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(ConnectionString{QString::fromUtf8(bad)}, DbError);
    }
}

// Every message of a refused connection and every redacted text, for strings written to
// leak: quoted secrets with ';', missing separators, unclosed quotes, odd key spellings.
TEST(ConnectionStrings, NoMessageEverHoldsThePassword)
{
    QTemporaryDir dir;
    // The file is never created, so the SQLite cases cannot open by accident.
    const QString missing = dir.filePath("none.db");
    const QString cases[] = {
        "Provider=NoSuch;Data Source=srv;User ID=sa;Password=Se;cret123",
        "Provider=SQLite Password=Secret123;Data Source=" + missing,
        "Provider=SQLite;Data Source=" + missing + " Password=Secret123",
        "Provider=SQLite;Data Source=" + missing + " pwd = Secret123;Mode=x",
        "Provider=SQLite;Data Source=" + missing + ";Password='Sec;ret123'",
        "Provider=SQLite;Data Source=" + missing + ";Password=\"Sec'ret\"\"123\"",
        "Provider=SQLite;Data Source=" + missing + ";Password='Secret123",
        "Provider=SQLite;Data Source=" + missing + " Password='Sec;ret123'",
        "Provider=NoSuch Password='Sec;ret123';Host=h",
        "Provider=NoSuch;PWD = Secret123",
        "Jet OLEDB:Database Password=Secret123;Provider=NoSuch",
        "Password==Secret123;Provider=NoSuch",
        "Provider=SQLite;Data Source='" + missing + "Password=Secret123'",
    };
    // Pieces are searched as well as the whole, because a ';' can split the secret: the unquoted
    // Se;cret123 leaves cret123 standing as a part of its own, and Sec;ret123 may leave ret123.
    const QStringList fragments = {"Secret123", "ret123", "Sec'ret", "cret123"};
    for (const QString& text : cases) {
        SCOPED_TRACE(text.toStdString());
        Connection c;
        QString message;
        try {
            c.open(text);
        } catch (const DbError& e) {
            message = e.message();
        }
        // The message is filled only in the catch, so an empty one means that the open went
        // through.
        EXPECT_FALSE(message.isEmpty()) << "opened";
        EXPECT_FALSE(c.isConnected());
        const QString redacted = redactConnectionString(text);
        for (const QString& f : fragments) {
            EXPECT_FALSE(message.contains(f)) << message.toStdString();
            EXPECT_FALSE(redacted.contains(f)) << redacted.toStdString();
        }
    }
    // Only the values are replaced; key spelling and the blanks around = stay as they were
    // written.
    EXPECT_EQ(redactConnectionString("Provider=SQLOLEDB;Password=abc;pwd = x;User ID=sa"),
              "Provider=SQLOLEDB;Password=***;pwd = ***;User ID=sa");
}

// A driver's text keeps its words: the password is masked where it stands as a value; a
// password that cannot be masked so gives the generic text instead.
TEST(ConnectionStrings, DriverTextsAreMaskedWhereThePasswordStandsAsAValue)
{
    const QString generic = "Cannot open the database Provider=PostgreSQL;Host=db1;Database=mill;Password=*** (the "
                            "driver's message is not shown: it could reveal the password)";
    // The password x occurs inside "Unexpected" and cannot be masked there, so the generic text is
    // expected. The password ab does not occur in "server closed the connection", which passes
    // unchanged. Secret123 is masked both in quotes and before a full stop, but in Secret123x it
    // runs into another letter and gives the generic text. The short ab gives the generic text
    // even in quotes.
    struct Case {
        const char* password;
        const char* message;
        QString expected;
    } cases[] = {
        {"x", "Unexpected EOF", generic},
        {"e", "FATAL: password authentication failed", generic},
        {"ab", "server closed the connection", "server closed the connection"},
        {"ab", "password 'ab' was refused", generic},
        {"Secret123", "password \"Secret123\" was refused; Secret123.", "password \"***\" was refused; ***."},
        {"Secret123", "connect to Secret123x failed", generic},
        {"Secret123", "refused: Password=Secret123", "refused: Password=***"},
        {"Secret123", "no route to host db1", "no route to host db1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const QString cs = "Provider=PostgreSQL;Host=db1;Database=mill;Password=" + QString::fromUtf8(c.password);
        EXPECT_EQ(redactMessage(QString::fromUtf8(c.message), cs), c.expected);
    }
}

// ---------------------------------------------------------------- database files

QByteArray checksum(const QString& path)
{
    QFile f(path);
    // A directory cannot be opened as a file, so it gives an empty array before and after, and the
    // comparison still holds.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

QStringList sideFiles(const QString& path)
{
    QStringList out;
    // SQLite keeps -wal and -shm beside a database in write-ahead mode and -journal beside one in
    // rollback mode.
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        if (QFile::exists(path + QLatin1String(suffix)))
            out << path + QLatin1String(suffix);
    return out;
}

// Another program's database: a real SQLite file with its own table, in rollback mode.
void writeForeignDatabase(const QString& path)
{
    // Uses the plain SQLite interface rather than Connection, so nothing of this system gets into
    // the file.
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &h), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(h, "create table notes (t text); insert into notes values ('theirs');", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    sqlite3_close(h);
}

// Opens the file as an unprivileged user when the tests run as root, who may write any
// file; true when the open was refused.
bool refusedAsOwnerCannotWrite(const QString& connStr)
{
    if (geteuid() != 0) {
        Connection c;
        try {
            c.open(connStr);
        } catch (const DbError&) {
            return true;
        }
        return false;
    }
    // Dropping root cannot be undone and affects the whole process, so it happens in a child.
    const pid_t pid = fork();
    if (pid == 0) {
        // The group goes first: once the user id is dropped, the process may no longer change its
        // group.
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(3);
        try {
            Connection c;
            c.open(connStr);
        } catch (const DbError& e) {
            // Exit codes tell the parent what happened: 0 refused with the expected message, 2
            // refused with another one, 1 opened, 3 could not change user. _exit leaves without
            // running the cleanup of the test program copied by the fork.
            _exit(e.message().contains(QLatin1String("read but not written")) ? 0 : 2);
        }
        _exit(1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child that was killed by a signal counts as not refused.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Goes from files that are not ours, through our own file without write permission, to the same
// file made writable again.
TEST(DatabaseFiles, OnlyThisSystemsWritableDatabaseIsOpenedAndOthersStayUntouched)
{
    struct Case {
        const char* what;
        std::function<void(const QString&)> make;
        const char* mode;
    } cases[] = {
        {"empty file", [](const QString& p) { QFile f(p); ASSERT_TRUE(f.open(QIODevice::WriteOnly)); }, ""},
        {"text file", [](const QString& p) {
             QFile f(p);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             // Has content but no SQLite header, unlike the empty file above.
             f.write(QByteArray(4096, 'x'));
         }, ""},
        {"another program's database", writeForeignDatabase, ""},
        {"another program's database, create mode", writeForeignDatabase, ";Mode=ReadWriteCreate"},
        {"a directory", [](const QString& p) { QDir().mkpath(p); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = dir.filePath("file.db");
        c.make(path);
        // Taken after the file is made and before the open, so any byte the open writes shows.
        const QByteArray before = checksum(path);
        Connection conn;
        QString message;
        try {
            conn.open("Provider=SQLite;Data Source=" + path + QLatin1String(c.mode));
        } catch (const DbError& e) {
            message = e.message();
        }
        EXPECT_TRUE(message.startsWith("Cannot open database")) << message.toStdString();
        EXPECT_FALSE(conn.isConnected());
        EXPECT_EQ(checksum(path), before);
        // Merely switching a foreign database to write-ahead mode would change its checksum or
        // leave side files.
        EXPECT_EQ(sideFiles(path), QStringList());
    }

    // A file of ours its user may read but not write: refused, no side files left behind.
    TestDb db;
    const QString path = db.path();
    // Closing the last connection makes SQLite move its log into the file and delete the side
    // files, so the checksum below covers the complete database.
    db.conn().close();
    ASSERT_EQ(sideFiles(path), QStringList());
    const QByteArray before = checksum(path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    // The folder is opened to everybody, so the child's user can reach the file and could create
    // side files; only the mode of the file itself stands in the way.
    QFile::setPermissions(db.folder(), QFile::Permissions(0x7777));
    EXPECT_TRUE(refusedAsOwnerCannotWrite(db.connectionString()));
    EXPECT_EQ(checksum(path), before);
    EXPECT_EQ(sideFiles(path), QStringList());

    // Ours and writable: opened, also after the stamp was written by an earlier run.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    Connection again;
    again.open(db.connectionString());
    // count(*) gives one row whatever it counts, so this only shows that the reopened connection
    // answers.
    EXPECT_EQ(again.select("select count(*) from sqlite_master").rowCount(), 1);
}

TEST(DatabaseFiles, CreateModeMakesAFileOfOursFromNothingOrAnEmptyFile)
{
    QTemporaryDir dir;
    // The empty file that a plain open refuses in the test above is accepted once the create mode
    // is given.
    for (const bool precreate : {false, true}) {
        const QString path = dir.filePath(precreate ? "empty.db" : "new.db");
        if (precreate) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        {
            // The inner block closes this connection, so the next open finds a finished file and
            // has to recognise it without the create mode.
            Connection c;
            c.open("Provider=SQLite;Data Source=" + path + ";Mode=ReadWriteCreate");
            c.execute("create table T (Id int primary key)");
        }
        Connection c;
        c.open("Provider=SQLite;Data Source=" + path);
        EXPECT_EQ(c.select("select count(*) from T").rowCount(), 1);
    }
}

// A connection opened and closed beside one that is writing (a picker's, the host's stamp
// check) leaves the writer's locks in place: a reader in another process then leaves its
// journal alone, and a row the writer commits afterwards survives the writer's crash.
TEST(DatabaseFiles, ASecondConnectionLeavesTheFirstOnesLocksInPlace)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("shared.db");
    const QString cs = "Provider=SQLite;Data Source=" + path;
    {
        // Closed before the fork, because an open SQLite connection must not be carried into a
        // child process.
        Connection c;
        c.open(cs + ";Mode=ReadWriteCreate");
        c.execute("create table T (Id int)");
    }
    // One-byte messages keep the two processes in step: the writer sends r when it is ready and w
    // once the second row is committed, and waits for a byte in between.
    int toWriter[2], fromWriter[2];
    ASSERT_EQ(pipe(toWriter), 0);
    ASSERT_EQ(pipe(fromWriter), 0);
    const pid_t writer = fork();
    if (writer == 0) {
        try {
            Connection first;
            first.open(cs);
            first.execute("insert into T values (1)");
            {
                // On POSIX systems, closing any descriptor of a file drops all locks the process
                // holds on it. Opening and closing a second connection here could therefore take
                // away the locks of the first.
                Connection second;
                second.open(cs);
                second.select("select count(*) from T");
            }
            isOwnDatabaseFile(path);
            char go = 0;
            // Blocks until the parent has finished with the reader, so the second insert comes
            // after the reader has closed the file.
            if (write(fromWriter[1], "r", 1) != 1 || read(toWriter[0], &go, 1) != 1)
                _exit(2);
            first.execute("insert into T values (2)");
            if (write(fromWriter[1], "w", 1) != 1)
                _exit(2);
        } catch (...) {
            _exit(1);
        }
        // Stays alive with its connection open, so that only the kill ends it and no orderly close
        // tidies up the log.
        for (;;)
            pause();
    }
    bool writerRuns = true;
    auto killWriter = [&] {
        // Called once in the test and again by the guard at the end; the exchange lets only the
        // first call act, since the second would signal a process id already waited for.
        if (std::exchange(writerRuns, false)) {
            kill(writer, SIGKILL);
            waitpid(writer, nullptr, 0);
        }
    };
    // Ends the child also when a failed assertion leaves the test early.
    const auto atEnd = qScopeGuard(killWriter);
    auto reported = [&](char expected) {
        char c = 0;
        return read(fromWriter[0], &c, 1) == 1 && c == expected;
    };
    ASSERT_TRUE(reported('r'));

    // Another program reads the file, as the sqlite3 tool does.
    const pid_t reader = fork();
    // A process that closes the database while it sees no other user of it empties the log and
    // deletes it. This reader does so if the writer's locks are gone.
    if (reader == 0) {
        sqlite3* h = nullptr;
        const bool ok = sqlite3_open_v2(QFile::encodeName(path).constData(), &h, SQLITE_OPEN_READWRITE, nullptr)
                            == SQLITE_OK
                        && sqlite3_exec(h, "select count(*) from sqlite_master", nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close(h);
        _exit(ok ? 0 : 1);
    }
    int status = -1;
    waitpid(reader, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The log still being there shows that the reader noticed the writer.
    EXPECT_TRUE(QFile::exists(path + "-wal"));

    ASSERT_EQ(write(toWriter[1], "w", 1), 1);
    ASSERT_TRUE(reported('w'));
    killWriter();
    Connection after;
    after.open(cs);
    // Row 2 was committed after the reader left and just before the kill, so finding both rows
    // means the log was recovered.
    EXPECT_EQ(after.select("select count(*) from T where Id in (1, 2)").toInt(0, 0), 2);
}

// ---------------------------------------------------------------- writes that find no row

TEST(RecordPost, AnUpdateThatFindsNoRowIsAnError)
{
    // In the second case the table still has one row, only under another key, so counting rows
    // would not reveal the lost update.
    struct Case {
        const char* what;
        const char* meanwhile;
    } cases[] = {
        {"deleted", "delete from T where Id='A'"},
        {"key changed", "update T set Id='B' where Id='A'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestDb db;
        db.conn().execute("create table T (Id varchar(10) collate CI primary key, Name varchar(20))");
        db.conn().execute("insert into T values ('A', 'old')");
        Connection other;
        other.open(db.connectionString());
        Record r(db.conn());
        // Reads the row before the other connection changes it, so the record holds a key that no
        // longer exists when it posts.
        r.openByKey("T", "Id", "A");
        ASSERT_EQ(r.recordCount(), 1);
        other.execute(QString::fromUtf8(c.meanwhile));
        r.edit();
        r.setValue("Name", "new");
        EXPECT_THROW(r.post(), DbError);
        // Neither the renamed row nor a newly inserted one may carry the new name.
        EXPECT_EQ(db.conn().select("select count(*) from T where Name='new'").value(0, 0).toInt(), 0);
    }
}

}  // namespace
