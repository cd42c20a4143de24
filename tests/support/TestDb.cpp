/*
 * Gives a test its own database and removes a server-side one afterwards. For SQLite the
 * constructor builds a file in the object's temporary folder and opens it. For PostgreSQL it
 * connects to the configured server, finds or builds a template named after a hash of the schema
 * files, copies it under a random name and opens the copy. The destructor drops that copy, while
 * the template stays for later tests and processes.
 */
#include "tests/support/TestDb.h"

#include "database/Database.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>

namespace testing_support {

namespace {

// The connection string with the database replaced.
QString withDatabase(const QString& connStr, const QString& database)
{
    QStringList parts;
    // Keys match in any case and with spaces around them: "Host=h;database=a;Port=5" with database
    // "b" gives "Host=h;Port=5;Database=b".
    for (const QString& part : connStr.split(u';', Qt::SkipEmptyParts))
        if (!part.trimmed().startsWith(QStringLiteral("Database="), Qt::CaseInsensitive))
            parts << part;
    parts << QStringLiteral("Database=") + database;
    return parts.join(u';');
}

bool databaseExists(db::Connection& admin, const QString& name)
{
    return admin.select(QStringLiteral("select count(*) from pg_database where datname = :n"), {{"n", name}}).toInt(0, 0)
           > 0;
}

// Templates of the schema (and of the demo data), made once per server and schema text and
// copied for each test: making one takes far longer than copying it.
QString serverTemplate(db::Connection& admin, bool demo)
{
    QCryptographicHash h(QCryptographicHash::Sha1);
    QStringList files = database::schemaFiles();
    // The server's own functions and views as well: a template made before one of them
    // changed would hand tests the old one.
    for (const QString& name : QDir(QStringLiteral(":/database/server")).entryList(QDir::Files, QDir::Name))
        files << QStringLiteral(":/database/server/") + name;
    if (demo) {
        // Demo rows carry dates around today.
        h.addData(QDate::currentDate().toString(Qt::ISODate).toUtf8());
        for (const QString& name : QDir(QStringLiteral(":/database/demo")).entryList())
            files << QStringLiteral(":/database/demo/") + name;
    }
    // Both content and name go into the hash, so an edited, added or renamed file leads to a new
    // template name.
    for (const QString& name : files) {
        QFile f(name);
        if (f.open(QIODevice::ReadOnly))
            h.addData(f.readAll());
        h.addData(name.toUtf8());
    }
    // Lower-case hex keeps the name valid without quotes, and PostgreSQL's case folding leaves it
    // equal to what databaseExists() looks up.
    const QString name = (demo ? QStringLiteral("tpl_demo_") : QStringLiteral("tpl_schema_"))
                         + QString::fromLatin1(h.result().toHex().left(16));
    // The lock belongs to the server session and holds across test processes: one builds the
    // template while the others wait here, then find it present.
    admin.select(QStringLiteral("select pg_advisory_lock(7301)"));
    try {
        if (!databaseExists(admin, name)) {
            // Built under a temporary name and renamed last, so the final name only ever stands
            // for a complete template. A leftover from an interrupted build is dropped first.
            const QString building = name + QStringLiteral("_new");
            admin.execute(QStringLiteral("drop database if exists %1").arg(building));
            admin.execute(QStringLiteral("create database %1").arg(building));
            const QString cs = withDatabase(admin.connectionString(), building);
            if (demo)
                database::createDemoDatabase(cs);
            else
                database::createDatabase(cs);
            admin.execute(QStringLiteral("alter database %1 rename to %2").arg(building, name));
        }
    } catch (...) {
        // An advisory lock outlives a failed statement, so it has to be released on this path too.
        admin.select(QStringLiteral("select pg_advisory_unlock(7301)"));
        throw;
    }
    admin.select(QStringLiteral("select pg_advisory_unlock(7301)"));
    return name;
}

}  // namespace

QString serverConnectionString()
{
    return qEnvironmentVariable("TEXTILE_TEST_PG");
}

// GoogleTest allows only letters, digits and underscores in these suffixes.
std::string backendName(const ::testing::TestParamInfo<Backend>& info)
{
    return info.param == Backend::SQLite ? "SQLite" : "PostgreSQL";
}

TestDb::TestDb(Backend backend, bool demo) : backend_(backend)
{
    if (backend == Backend::SQLite) {
        path_ = dir_.filePath(QStringLiteral("test.db"));
        connStr_ = demo ? database::createDemoDatabase(path_) : database::createDatabase(path_);
        conn_.open(connStr_);
        return;
    }
    const QString server = serverConnectionString();
    if (server.isEmpty())
        return;  // the test skips itself (TEXTILE_REQUIRE_BACKEND)
    db::Connection admin;
    admin.open(server);
    const QString tpl = serverTemplate(admin, demo);
    // Process id and random number keep parallel tests apart; base 36 gives only digits and
    // lower-case letters, fit for an unquoted name.
    serverDb_ = QStringLiteral("t_%1_%2")
                    .arg(QCoreApplication::applicationPid())
                    .arg(QRandomGenerator::global()->generate64(), 0, 36);
    admin.execute(QStringLiteral("create database %1 template %2").arg(serverDb_, tpl));
    connStr_ = withDatabase(server, serverDb_);
    conn_.open(connStr_);
}

TestDb::~TestDb()
{
    // Closed first so that this object's own session does not hold the database being dropped.
    conn_.close();
    // Empty for SQLite, whose file goes with the temporary folder, and when no server is
    // configured.
    if (serverDb_.isEmpty())
        return;
    // An exception leaving a destructor would end the whole test run, so a failed drop just leaves
    // the database on the server.
    try {
        db::Connection admin;
        admin.open(serverConnectionString());
        admin.execute(QStringLiteral("drop database if exists %1 with (force)").arg(serverDb_));
    } catch (...) {
    }
}

}  // namespace testing_support
