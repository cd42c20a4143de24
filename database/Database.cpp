/*
 * Prepares the data layer and creates the program's database, either as a new SQLite file or
 * inside an empty PostgreSQL database. createDatabase calls install, opens a connection and passes
 * it to createSchema, which runs the SQL files from the resources in one transaction. The provider
 * named in the connection string decides whether the server's dialect and functions are added.
 * schemaFiles feeds both the table creation and the list of spellings, so a new schema file
 * reaches both. ServerSettings is separate: it changes session settings on a server and puts them
 * back when it is destroyed.
 */
#include "database/Database.h"

#include "database/functions/PinYin.h"
#include "database/procedures/Procedures.h"

#include "platform/data/SqlText.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace database {

static QString readResource(const QString& name)
{
    // Throws if the resource can't be opened, so a misnamed file stops the caller instead of
    // running as empty SQL.
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly))
        throw db::DbError(QStringLiteral("Cannot read %1").arg(name));
    return QString::fromUtf8(f.readAll());
}

void install()
{
    // The static's initializer runs once, even with several threads calling. If it throws, the
    // next call tries again.
    static const bool done = [] {
        procedures::registerAll();
        // A server reports names in lower case; results carry the schema's spelling instead.
        static const QRegularExpression word(QStringLiteral("[A-Za-z_][A-Za-z0-9_]*"));
        // Takes every word of the files, SQL keywords and repeats included: "create table Big
        // (Col0 int)" yields create, table, Big, Col0 and int.
        QStringList names;
        for (const QString& file : schemaFiles())
            for (auto it = word.globalMatch(readResource(file)); it.hasNext();)
                names << it.next().captured();
        db::sqltext::registerSpellings(names);
        return true;
    }();
    (void)done;
}

bool isServer(db::Connection& conn)
{
    // Case doesn't matter in the provider's name, and any other provider counts as not being a
    // server.
    return db::ConnectionString(conn.connectionString()).provider().compare(u"PostgreSQL", Qt::CaseInsensitive) == 0;
}

ServerSettings::ServerSettings(db::Connection& conn, const QList<QPair<QString, QString>>& settings) : conn_(conn)
{
    // Leaves names_ and was_ empty, by which the destructor knows that there is nothing to put
    // back.
    if (!isServer(conn))
        return;
    // What each was, read in the statement that sets it: a materialized read comes first.
    QStringList was, set;
    db::Params p;
    for (int i = 0; i < settings.size(); ++i) {
        names_ << settings[i].first;
        was << QStringLiteral("current_setting(:n%1) as w%1").arg(i);
        // The false makes the value last for the session; true would end it with the current
        // transaction.
        set << QStringLiteral("set_config(:n%1, :v%1, false)").arg(i);
        p.append({QStringLiteral("n%1").arg(i), settings[i].first});
        p.append({QStringLiteral("v%1").arg(i), settings[i].second});
    }
    // For one setting this reads: with W as materialized (select current_setting(:n0) as w0)
    // select W.*, set_config(:n0, :v0, false) from W. On a server the list needs at least one
    // entry, or the SQL isn't valid.
    const db::RowSet rs = conn.select(QStringLiteral("with W as materialized (select %1) select W.*, %2 from W")
                                          .arg(was.join(u','), set.join(u',')),
                                      p);
    // The old values are the first columns of the row; what set_config returned follows them and
    // isn't read.
    for (int i = 0; i < names_.size(); ++i)
        was_ << rs.text(0, i);
}

ServerSettings::~ServerSettings()
{
    if (was_.isEmpty())
        return;
    // An exception leaving a destructor would end the program, so a database error stops here.
    try {
        apply(was_);
    } catch (const db::DbError&) {
        // A failed transaction puts them back with its rollback; a lost connection takes its
        // session with it.
    }
}

// values must hold one entry for each of names_, in the same order.
void ServerSettings::apply(const QStringList& values)
{
    QStringList set;
    db::Params p;
    for (int i = 0; i < names_.size(); ++i) {
        set << QStringLiteral("set_config(:n%1, :v%1, false)").arg(i);
        p.append({QStringLiteral("n%1").arg(i), names_[i]});
        p.append({QStringLiteral("v%1").arg(i), values[i]});
    }
    conn_.select(QStringLiteral("select ") + set.join(u','), p);
}

bool isConnectionString(const QString& target)
{
    // Looks for the text anywhere and in either case, so a file path containing it would be taken
    // for a connection string.
    return target.contains(QStringLiteral("provider="), Qt::CaseInsensitive);
}

// The server's part of the dialect: collation, domains, operators and functions, with the
// readings getPinYin looks up.
static void createServerDialect(db::Connection& conn)
{
    // Comes first because it sets up the dialect tables that fill writes to.
    conn.execute(readResource(QStringLiteral(":/database/server/postgresql.sql")));
    const auto fill = [&conn](const QString& table, const QString& keyColumn,
                              const QList<QPair<QString, QString>>& rows) {
        // Arrays in the server's literal form; the values are letters and Chinese characters.
        QStringList keys, values;
        // Pairs (a, x) and (b, y) become {"a","b"} and {"x","y"}, which unnest joins again by
        // position. A whole table thus goes in one statement with two parameters. Nothing is
        // escaped, so a quote or backslash in a value would break the literal.
        for (const auto& [k, v] : rows) {
            keys << QLatin1Char('"') + k + QLatin1Char('"');
            values << QLatin1Char('"') + v + QLatin1Char('"');
        }
        conn.execute(QStringLiteral("insert into dialect.%1 (%2, py) select * from unnest(cast(:k as text[]), "
                                    "cast(:v as text[]))")
                         .arg(table, keyColumn),
                     {{QStringLiteral("k"), QLatin1Char('{') + keys.join(u',') + QLatin1Char('}')},
                      {QStringLiteral("v"), QLatin1Char('{') + values.join(u',') + QLatin1Char('}')}});
    };
    fill(QStringLiteral("pinyin"), QStringLiteral("ch"), functions::pinYinCharacters());
    fill(QStringLiteral("pinyin_word"), QStringLiteral("word"), functions::pinYinWords());
}

// Auto-numbered keys continue after the highest one given explicitly (demo rows).
void advanceServerCounters(db::Connection& conn)
{
    const db::RowSet cols = conn.select(QStringLiteral(
        "select table_name, column_name from information_schema.columns where is_identity = 'YES'"
        " and table_schema = 'public'"));
    // With false as its last argument, setval makes the given number the next one handed out: a
    // highest key of 7 gives 8, and an empty table starts at 1.
    for (int r = 0; r < cols.rowCount(); ++r)
        conn.select(QStringLiteral("select setval(pg_get_serial_sequence('%1', '%2'), coalesce(max(%2), 0) + 1, false)"
                                   " from %1")
                        .arg(cols.text(r, 0), cols.text(r, 1)));
}

QStringList schemaFiles()
{
    // Sorted by name, which is also the order they run in, so a file that needs another's tables
    // must sort after it.
    QStringList files = QDir(QStringLiteral(":/database/schema")).entryList({QStringLiteral("*.sql")}, QDir::Files,
                                                                           QDir::Name);
    for (QString& f : files)
        f = QStringLiteral(":/database/schema/") + f;
    return files;
}

void createSchema(db::Connection& conn)
{
    db::Transaction t(conn);
    // Has to precede the tables, whose definitions use the dialect's collation and domains.
    if (isServer(conn))
        createServerDialect(conn);
    QStringList files = schemaFiles();
    if (isServer(conn)) {
        // The server's own functions over the tables come after them.
        const QDir server(QStringLiteral(":/database/server"));
        // postgresql.sql is left out because createServerDialect has already run it.
        for (const QString& f : server.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
            if (f != u"postgresql.sql")
                files << server.filePath(f);
    }
    for (const QString& name : files) {
        try {
            conn.execute(readResource(name));
        } catch (const db::DbError& e) {
            // Puts the file's name before the message, since the database's error alone doesn't
            // say which script failed.
            throw db::DbError(QStringLiteral("%1: %2").arg(QFileInfo(name).fileName(), e.message()));
        }
    }
    // Reached only when every script has run; a failure throws past it.
    t.commit();
}

QString connectionStringFor(const QString& path)
{
    return QStringLiteral("Provider=SQLite;Data Source=") + path;
}

QString createDatabase(const QString& path)
{
    install();
    if (isConnectionString(path)) {
        db::Connection conn;
        conn.open(path);
        // An existing database on the server is refused, not emptied. The dialect schema counts
        // too, so one created here before is recognised.
        if (conn.select(QStringLiteral("select count(*) from pg_tables where schemaname in ('public', 'dialect')"))
                .toInt(0, 0)
            > 0)
            throw db::DbError(QStringLiteral("The database already holds tables; create the schema in an empty database"));
        createSchema(conn);
        return path;
    }
    // Deletes any database already at this path. Its -wal and -shm files go too, since SQLite
    // could otherwise apply an old log to the new file. A missing file is no error here.
    for (const char* suffix : {"", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
    db::Connection conn;
    // The mode that allows creating the file is used for this connection only; the string returned
    // to the caller leaves it out.
    conn.open(connectionStringFor(path) + QStringLiteral(";Mode=ReadWriteCreate"));
    createSchema(conn);
    return connectionStringFor(path);
}

}  // namespace database
