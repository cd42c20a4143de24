#pragma once
// One station of the shop floor as its own process: the screen of its kind opened on the
// server database and played by a scripted operator for a fixed count of operations. Every
// operation is written to the station's log as one line (see OpLine), with what the screen
// told the operator.
#include <QString>
#include <QStringList>

namespace shopfloor {

// The fixed parts of the run every process agrees on.
inline const QString kOrderMain = QStringLiteral("SFM1");     // the order whose rolls move
inline const QString kPlanOrderMain = QStringLiteral("SFM2");  // the office's second order
inline const QStringList kCards = {QStringLiteral("SFCARD1"), QStringLiteral("SFCARD2")};

struct StationArgs {
    QString role;        // inspect, putaway, dispatch, office
    int index = 1;       // 1-based within the role
    QString connection;  // with the station's Application Name
    int ops = 0;         // operations to run
    QString log;         // the log file
};

// The operator name of a station, written by its saves (Filler).
QString operatorName(const QString& role, int index);

// Runs the station; 0 when it ran its operations (refusals and failures are in the log).
int runStation(const StationArgs& a);

// One line of a station's log: time (ms since the epoch) at the end, kind, outcome (ok,
// refused, connection, error), duration in ms, rows the operation changed, what the screen
// showed. end is the last line of a station that finished.
struct OpLine {
    qint64 at = 0;
    QString kind;
    QString outcome;
    double ms = 0;
    int moved = 0;
    QString text;
};
QString formatLine(const OpLine& l);
bool parseLine(const QString& text, OpLine& l);

}  // namespace shopfloor
