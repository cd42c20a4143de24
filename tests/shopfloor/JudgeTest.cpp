#include "apps/shopfloor/Judge.h"

#include <gtest/gtest.h>

using shopfloor::OpLine;
using shopfloor::Outage;
using shopfloor::Windows;

namespace {

// A log line from its end time, outcome and duration.
OpLine line(qint64 at, const char* outcome, double ms = 5)
{
    OpLine l;
    l.at = at;
    l.kind = QStringLiteral("putaway");
    l.outcome = QString::fromLatin1(outcome);
    l.ms = ms;
    return l;
}

// The restart command ran from 10 000 to 12 000; the server dropped its connections somewhere
// in between.
Windows restarted()
{
    Windows w;
    w.restartFrom = 10000;
    w.restartTo = 12000;
    return w;
}

}  // namespace

TEST(ShopFloorJudge, AStationIsJudgedOnTheRestartOnlyWhenItSawIt)
{
    const struct {
        const char* name;
        QList<OpLine> lines;
        bool noticed, recovered;
    } cases[] = {
        // Its last operation ended after the command started, before the server went down.
        {"ended in the gap", {line(9000, "ok"), line(10200, "ok")}, false, false},
        {"back with a done operation", {line(10300, "ok"), line(10400, "connection"), line(12500, "ok")}, true, true},
        // The refusal was re-read inside a transaction on the new connection.
        {"back with a refusal", {line(10400, "connection"), line(11000, "connection"), line(12500, "refused")}, true, true},
        {"never back", {line(10400, "connection"), line(12500, "connection"), line(40000, "connection")}, true, false},
        {"an error is not being back", {line(10400, "connection"), line(12500, "error")}, true, false},
        // Worked on the new server without failing: a later failure is not the restart's.
        {"missed by the restart", {line(13000, "ok", 10), line(60000, "connection")}, false, false},
    };
    const Windows w = restarted();
    for (const auto& c : cases) {
        const Outage o = w.restart(c.lines);
        EXPECT_EQ(o.noticed(), c.noticed) << c.name;
        EXPECT_EQ(o.recovered(), c.recovered) << c.name;
    }
}

TEST(ShopFloorJudge, ConnectionFailuresAreExplainedOnlyByAFault)
{
    Windows w = restarted();
    w.dropped = QStringLiteral("shopfloor-putaway-1");
    w.dropAt = 50000;
    w.droppedBy = 50020;
    // Failures long after a fault, still before the station got back.
    const QList<OpLine> slow{line(5000, "connection"), line(10500, "connection"), line(30000, "connection"),
                             line(31000, "ok"), line(32000, "connection"), line(50100, "connection"),
                             line(90000, "connection"), line(90500, "ok"), line(95000, "connection")};
    const struct {
        qsizetype line;
        bool dropped, other;  // explained for the dropped station, for another one
    } cases[] = {
        {0, false, false},  // before any fault
        {1, true, true},    // in the restart
        {2, true, true},    // the restart's, until the station got back
        {4, false, false},  // after it got back, with no fault
        {5, true, false},   // the drop's
        {6, true, false},   // the drop's, until the station got back
        {8, false, false},  // after it got back
    };
    for (const auto& c : cases) {
        EXPECT_EQ(w.explains(w.dropped, slow, c.line), c.dropped) << "line " << c.line;
        EXPECT_EQ(w.explains(QStringLiteral("shopfloor-putaway-2"), slow, c.line), c.other) << "line " << c.line;
    }
}

TEST(ShopFloorJudge, TheDroppedStationMustNoticeAndComeBack)
{
    Windows w;
    w.dropped = QStringLiteral("shopfloor-dispatch-1");
    w.dropAt = 50000;
    w.droppedBy = 50020;
    const QList<OpLine> back{line(49000, "ok"), line(50030, "connection"), line(50300, "refused")};
    EXPECT_TRUE(w.drop(w.dropped, back).recovered());
    EXPECT_FALSE(w.drop(QStringLiteral("shopfloor-dispatch-2"), back).noticed());
    // Ran on the server after its connection was gone and never failed: the drop did not take.
    const QList<OpLine> unnoticed{line(50500, "ok", 20), line(50600, "connection")};
    EXPECT_FALSE(w.drop(w.dropped, unnoticed).noticed());
    const QList<OpLine> stuck{line(50030, "connection"), line(50300, "connection"), line(50600, "error")};
    EXPECT_FALSE(w.drop(w.dropped, stuck).recovered());
}
