#include "database/Database.h"

#include "database/procedures/Procedures.h"

#include <QDir>
#include <QFile>

namespace database {

void install()
{
    static const bool done = [] {
        procedures::registerAll();
        return true;
    }();
    (void)done;
}

QStringList schemaFiles()
{
    QStringList files = QDir(QStringLiteral(":/database/schema")).entryList({QStringLiteral("*.sql")}, QDir::Files,
                                                                           QDir::Name);
    for (QString& f : files)
        f = QStringLiteral(":/database/schema/") + f;
    return files;
}

void createSchema(db::Connection& conn)
{
    db::Transaction t(conn);
    for (const QString& name : schemaFiles()) {
        QFile f(name);
        if (!f.open(QIODevice::ReadOnly))
            throw db::DbError(QStringLiteral("Cannot read %1").arg(name));
        try {
            conn.execute(QString::fromUtf8(f.readAll()));
        } catch (const db::DbError& e) {
            throw db::DbError(QStringLiteral("%1: %2").arg(QFileInfo(name).fileName(), e.message()));
        }
    }
    t.commit();
}

QString connectionStringFor(const QString& path)
{
    return QStringLiteral("Provider=SQLite;Data Source=") + path;
}

QString createDatabase(const QString& path)
{
    install();
    for (const char* suffix : {"", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
    db::Connection conn;
    conn.open(connectionStringFor(path) + QStringLiteral(";Mode=ReadWriteCreate"));
    createSchema(conn);
    return connectionStringFor(path);
}

}  // namespace database
