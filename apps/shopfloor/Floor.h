#pragma once
// The shop floor run: a fresh database on the server, the stations started as processes of
// this program, faults injected on the way when asked, then the database checked and the
// figures printed.
#include <QString>

namespace shopfloor {

struct FloorArgs {
    QString server;       // connection string of the server's maintenance database
    int rolls = 100;      // rolls per inspection station; the other stations scale with it
    bool faults = false;  // kill a station mid-save, restart the server, drop a connection
    QString restart;      // shell command restarting the server (needed with faults)
    QString folder;       // the stations' logs
};

// 0 when every check held, 1 when one broke, 2 when the run could not be made.
int runFloor(const FloorArgs& a);

}  // namespace shopfloor
