// A station drawing numbers: numbering_worker <connection string> <prefix> <count> prints
// each number it drew on a line of its own. Several run at once against one database.
#include "database/Database.h"
#include "platform/data/Query.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 4)
        return 2;
    database::install();
    try {
        db::Connection conn;
        conn.open(args[1]);
        const int count = args[3].toInt();
        for (int i = 0; i < count; ++i) {
            db::Query q(conn);
            q.setSql(QStringLiteral("exec Get_SY_MaxBH :p, 'T', 4, 1"));
            q.setParam(QStringLiteral("p"), args[2]);
            q.open();
            std::printf("%s\n", qPrintable(q[QStringLiteral("MaxBH")].asString()));
        }
        return 0;
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
}
