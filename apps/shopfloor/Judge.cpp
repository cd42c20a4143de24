/*
 * Scans a station's log in order, pairing its first connection failure after a fault with the next
 * operation that reached the server, then excuses failures inside that span or a fixed grace time.
 */
#include "Judge.h"

#include <cmath>

namespace shopfloor {

bool reachedServer(const OpLine& l)
{
    return l.outcome == u"ok" || l.outcome == u"refused";
}

qint64 began(const OpLine& l)
{
    // Ended at 1000 after 2.3 ms gives 996; rounding early keeps an operation that overlaps the
    // fault's end from passing as begun after it.
    return l.at - qint64(std::ceil(l.ms)) - 1;
}

Outage outage(const QList<OpLine>& lines, qint64 from, qint64 to)
{
    Outage o;
    if (!from)
        return o;
    // An "error" line neither stops the search nor counts as recovery.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const OpLine& l = lines[i];
        if (!o.noticed()) {
            if (l.outcome == u"connection" && l.at >= from)
                o.failed = i;
            else if (reachedServer(l) && began(l) > to)
                break;
        } else if (reachedServer(l)) {
            o.back = i;
            break;
        }
    }
    return o;
}

Outage Windows::restart(const QList<OpLine>& lines) const
{
    return restartTo ? outage(lines, restartFrom, restartTo) : Outage{};
}

Outage Windows::drop(const QString& station, const QList<OpLine>& lines) const
{
    return dropAt && station == dropped ? outage(lines, dropAt, droppedBy) : Outage{};
}

bool Windows::explains(const QString& station, const QList<OpLine>& lines, qsizetype line) const
{
    const OpLine& l = lines[line];
    if (restartTo && l.at >= restartFrom && l.at <= restartTo + kGrace)
        return true;
    if (dropAt && station == dropped && l.at >= dropAt && l.at <= dropAt + kGrace)
        return true;
    // Past the grace time, failures still count until the station gets back.
    return restart(lines).covers(line) || drop(station, lines).covers(line);
}

}  // namespace shopfloor
