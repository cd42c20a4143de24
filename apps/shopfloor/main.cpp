// textile-shopfloor: several stations of the firm at once against one server database.
//
//   textile-shopfloor run [--rolls N] [--faults --restart COMMAND] [--folder DIR]
//       The whole run (see README, "Shop floor run"); the server's connection string comes
//       from TEXTILE_SHOPFLOOR_PG (or TEXTILE_TEST_PG). Exits 1 when a check breaks.
//   textile-shopfloor station ROLE INDEX OPS LOG
//       One station, started by the run; its connection string comes from
//       SHOPFLOOR_CONNECTION.
#include "Floor.h"
#include "Stations.h"

#include "database/Database.h"

#include <QApplication>

#include <cstdio>

namespace {

int usage()
{
    std::fprintf(stderr, "usage: textile-shopfloor run [--rolls N] [--faults --restart COMMAND] [--folder DIR]\n"
                         "       textile-shopfloor station ROLE INDEX OPS LOG\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc >= 2 && std::string(argv[1]) == "station") {
        QApplication app(argc, argv);
        const QStringList args = QCoreApplication::arguments();
        if (args.size() != 6)
            return usage();
        database::install();
        shopfloor::StationArgs s;
        s.role = args[2];
        s.index = args[3].toInt();
        s.ops = args[4].toInt();
        s.log = args[5];
        s.connection = qEnvironmentVariable("SHOPFLOOR_CONNECTION");
        return shopfloor::runStation(s);
    }
    if (argc < 2 || std::string(argv[1]) != "run")
        return usage();
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    shopfloor::FloorArgs f;
    f.server = qEnvironmentVariable("TEXTILE_SHOPFLOOR_PG", qEnvironmentVariable("TEXTILE_TEST_PG"));
    f.folder = QStringLiteral("shopfloor-logs");
    for (int i = 2; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == u"--rolls" && hasValue)
            f.rolls = args[++i].toInt();
        else if (a == u"--faults")
            f.faults = true;
        else if (a == u"--restart" && hasValue)
            f.restart = args[++i];
        else if (a == u"--folder" && hasValue)
            f.folder = args[++i];
        else
            return usage();
    }
    if (f.server.isEmpty()) {
        std::fprintf(stderr, "no server: set TEXTILE_SHOPFLOOR_PG to its connection string\n");
        return 2;
    }
    if (f.rolls < 1 || (f.faults && f.restart.isEmpty()))
        return usage();
    return shopfloor::runFloor(f);
}
