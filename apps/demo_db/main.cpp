// textile-demo-db <file>: creates a database file with the schema and the demo data, as
// the host program opens it by default. An existing file is replaced.
// textile-demo-db 'Provider=PostgreSQL;...': fills an empty server database the same way.
#include "database/Database.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2 || args[1].startsWith(u'-')) {
        std::fprintf(stderr, "usage: textile-demo-db <file> | textile-demo-db 'Provider=PostgreSQL;Host=...;Database=...'\n");
        return 2;
    }
    try {
        const bool server = database::isConnectionString(args[1]);
        const QString target = server ? args[1] : QFileInfo(args[1]).absoluteFilePath();
        const QString connStr = database::createDemoDatabase(target);
        std::printf("%s\n", qPrintable(db::redactConnectionString(connStr)));
        return 0;
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "textile-demo-db: %s\n", qPrintable(e.message()));
        return 1;
    }
}
