#pragma once
// How the run reads the stations' logs around its faults: from what each station saw, since
// the server drops its connections some time after the fault begins and a station notices
// only at its next statement.
#include "Stations.h"

#include <QList>

namespace shopfloor {

// An operation that ran its transaction on the server: done, or refused by what it re-read there.
bool reachedServer(const OpLine& l);

// When an operation began, at the latest.
qint64 began(const OpLine& l);

// What a fault did to one station: its first connection failure after the fault (none when it
// had nothing left to do) and its first operation that ran on the server after that (none
// when it never got back). Lines are indexes into the station's log.
struct Outage {
    qsizetype failed = -1, back = -1;
    bool noticed() const { return failed >= 0; }
    bool recovered() const { return back >= 0; }
    // The failures between the two are the fault's, however long the station took.
    bool covers(qsizetype line) const { return noticed() && line >= failed && (!recovered() || line < back); }
};

// A fault that began at `from` and had cut the connections by `to`, as one station lived it.
// An operation begun after `to` that ran on the server without failing first means the fault
// missed the station.
Outage outage(const QList<OpLine>& lines, qint64 from, qint64 to);

// The faults of a run, as the run injected them (times in ms since the epoch).
struct Windows {
    static constexpr qint64 kGrace = 15000;  // a station notices at its next statement
    qint64 restartFrom = 0, restartTo = 0;   // the restart command's start and end
    qint64 dropAt = 0, droppedBy = 0;        // the drop asked for; the station's server process gone
    QString dropped;                         // the station whose connection was dropped
    QString victim;                          // the station killed mid-save

    Outage restart(const QList<OpLine>& lines) const;
    Outage drop(const QString& station, const QList<OpLine>& lines) const;
    // Whether a connection failure on that line of a station's log is a fault's.
    bool explains(const QString& station, const QList<OpLine>& lines, qsizetype line) const;
};

}  // namespace shopfloor
