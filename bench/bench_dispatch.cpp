// Dispatch with 1,000,000 rolls in stock: one roll scan dispatched through the ledger, the
// order's receivable brought up to date and committed, as the dispatch station runs it
// (median and p99 per roll). Targets: median <= 10 ms, p99 <= 30 ms (embedded database); at a
// round trip of 0.5 ms (--server --delay-ms=0.25) median <= 2 ms. On the server the scan is
// also compared with the floor.
#include "BenchSupport.h"

#include "module/host/U_DataLink.h"
#include "module/common/DispatchReceivable.h"
#include "module/common/MoneyLedger.h"
#include "platform/data/SqlText.h"
#include "module/warehouse/DispatchRun.h"

#include <QElapsedTimer>
#include <QSet>

#include <algorithm>
#include <memory>

namespace {

// --rolls=… (1,000,000 unless given)
int stockRolls() { return bench::options().rolls; }
constexpr int kLines = 2000;
constexpr int kMonthRows = 30000;

std::vector<double> scanMs, limitMs, eightMs;
bench::RoundTrips trips;

QByteArray resumStatement();

// The module's overhead over statement-by-statement code, on the server: the same statements
// as the scan (number, stock row, dispatch row, roll state, the order, its receivable
// re-summed) through bare libpq, prepared, under the same lock: 8 round trips. Its rolls are of orders whose receivable the
// product has made already.
class HandWrittenDispatch {
public:
    explicit HandWrittenDispatch(const QString& connectionString)
        : pg_(connectionString), name_(LedgerRuleOf(LedgerKind::DispatchReceivable).names.first().toUtf8())
    {
        pg_.prepare("number",
                    "with d as (select getDate() as t) insert into SY_MaxBH (Prefix, BHDate, MaxNo)"
                    " select 'CC', substring(t, 3, 2) || substring(t, 6, 2) || substring(t, 9, 2), 1 from d"
                    " on conflict (Prefix, BHDate) do update set MaxNo = SY_MaxBH.MaxNo + 1 returning MaxNo, BHDate",
                    0);
        pg_.prepare("stock",
                    "update CK_BanCP_KC set KCKGQty=0, KCQty=0 where CRID=$1 and (KCQty>0 or KCKGQty>0)"
                    " and exists (select 1 from CK_BanCP_CR P where P.CRID=$1 and P.CRType='检验入库')",
                    1);
        pg_.prepare("movement",
                    "insert into CK_BanCP_CR (BCID, CRID, CRFlag, CRType, MainId, SubId, APID, MJID, CRTime, KGQty,"
                    " Qty, QtyUnit, CPType, Filler, BaoNo, BaoID, RKPlace, CKOrdNo, CRNote)"
                    " select $1, CRID, '出库', '正常出库', MainId, SubId, APID, MJID, getdate(), KGQty, Qty, QtyUnit,"
                    " CPType, 'bench', BaoNo, BaoID, RKPlace, 'CKLIMIT', '' from CK_BanCP_CR"
                    " where CRID=$2 and CRType='检验入库'",
                    2);
        pg_.prepare("state",
                    "update WFB_MJJY set MJStr2='已出库' where MJID=(select P.MJID from CK_BanCP_CR P"
                    " where P.CRID=$1 and P.CRType='检验入库')",
                    1);
        pg_.prepare("order", "select MainId from CK_BanCP_CR where BCID=$1", 1);
        pg_.prepare("receivable", resumStatement().constData(), 2);
    }

    bool scan(int crId)
    {
        using R = bench::RawPg;
        const QByteArray cr = QByteArray::number(crId);
        pg_.begin();
        const auto number = pg_.run("number", {});
        const QByteArray bcId = "CC" + QByteArray(R::cell(number, 1)) + QByteArray(R::cell(number, 0)).rightJustified(4, '0');
        if (std::atoi(PQcmdTuples(pg_.run("stock", {cr.constData()}).get())) != 1) {
            pg_.exec("rollback");
            return false;
        }
        pg_.run("movement", {bcId.constData(), cr.constData()});
        pg_.run("state", {cr.constData()});
        const auto order = pg_.run("order", {bcId.constData()});
        const auto moved = pg_.run("receivable", {R::cell(order, 0), name_.constData()});
        pg_.exec("commit");
        return std::atoi(PQcmdTuples(moved.get())) == 1;
    }

private:
    bench::RawPg pg_;
    QByteArray name_;
};

// The order's receivable re-summed, the module's statement as the server reads it ($1 the
// order, $2 the kind's name).
QByteArray resumStatement()
{
    QString sql = db::sqltext::rewriteForServer(ReceivableResumSql()[2]).text;
    const QStringList names = db::sqltext::rewriteForServer(ReceivableResumSql()[2]).params;
    // One $n per name, not per occurrence (from the highest, so $1 never takes a part of $12).
    for (int i = int(names.size()); i >= 1; --i)
        sql.replace(QStringLiteral("$%1").arg(i), names[i - 1].compare(u"m", Qt::CaseInsensitive) == 0
                                                         ? QStringLiteral("{order}")
                                                         : QStringLiteral("{kind}"));
    return sql.replace(QStringLiteral("{order}"), QStringLiteral("$1")).replace(QStringLiteral("{kind}"), QStringLiteral("$2")).toUtf8();
}

// The floor on the server: the same writes (number, stock row, dispatch row, roll state) as
// one statement and the order's receivable re-summed; begin, lock, both statements and the
// commit pipelined: one round trip, nothing in between. It stands beside other stations as
// the module's scan does: the database's lock shared, the roll's and the order head's taken
// first.
class FloorDispatch {
public:
    explicit FloorDispatch(const QString& connectionString)
        : pg_(connectionString), name_(LedgerRuleOf(LedgerKind::DispatchReceivable).names.first().toUtf8())
    {
        pg_.prepare("scan",
                    "with K as (update CK_BanCP_KC set KCKGQty=0, KCQty=0 where CRID=$1 and (KCQty>0 or KCKGQty>0)"
                    " and exists (select 1 from CK_BanCP_CR P where P.CRID=$1 and P.CRType='检验入库') returning CRID),"
                    " N as (insert into SY_MaxBH (Prefix, BHDate, MaxNo) select 'CC', to_char(localtimestamp, 'YYMMDD'), 1"
                    " from K on conflict (Prefix, BHDate) do update set MaxNo = SY_MaxBH.MaxNo + 1 returning MaxNo, BHDate),"
                    " D as (insert into CK_BanCP_CR (BCID, CRID, CRFlag, CRType, MainId, SubId, APID, MJID, CRTime, KGQty,"
                    " Qty, QtyUnit, CPType, Filler, BaoNo, BaoID, RKPlace, CKOrdNo, CRNote)"
                    " select 'CC' || N.BHDate || lpad(N.MaxNo::text, 4, '0'), P.CRID, '出库', '正常出库', P.MainId,"
                    " P.SubId, P.APID, P.MJID, getdate(), P.KGQty, P.Qty, P.QtyUnit, P.CPType, 'bench', P.BaoNo, P.BaoID,"
                    " P.RKPlace, 'CKFLOOR', '' from CK_BanCP_CR P, K, N where P.CRID=K.CRID and P.CRType='检验入库'"
                    " returning MJID, MainId, SubId, Qty, KGQty, CPType),"
                    " S as (update WFB_MJJY set MJStr2='已出库' where MJID in (select MJID from D))"
                    " select (select count(*) from K)",
                    1);
        // The order's receivable re-summed by the module's own statement, sent bare.
        pg_.prepare("resum", resumStatement().constData(), 2);
        pg_.prepare("roll",
                    "select 1 from WFB_MJJY where MJID in (select MJID from CK_BanCP_CR where CRID=$1"
                    " and CRType='检验入库') for update",
                    1);
        pg_.prepare("order", "update JYOrder_Main set MainId=MainId where MainId=$1", 1);
    }

    bool scan(int crId, const QByteArray& mainId)
    {
        const QByteArray cr = QByteArray::number(crId);
        const auto r = pg_.pipeline({{db::kPgBegin, {}, false},
                                     {db::kPgLockShared, {}, false},
                                     {"roll", {cr.constData()}},
                                     {"order", {mainId.constData()}},
                                     {"scan", {cr.constData()}},
                                     {"resum", {mainId.constData(), name_.constData()}},
                                     {"commit", {}, false}});
        return std::atoi(PQgetvalue(r[4].get(), 0, 0)) == 1 && std::atoi(PQcmdTuples(r[5].get())) == 1;
    }

private:
    bench::RawPg pg_;
    QByteArray name_;
};

void BM_RollScanDispatched(benchmark::State& state)
{
    // A station's own connection, as at the dispatch station (not the one that filled the
    // database).
    const QString station = bench::stationConnection(bench::stockedWarehouse(stockRolls(), 0, kLines, kMonthRows).connectionString());
    db::Connection c;
    c.open(station);
    DName = QStringLiteral("bench");
    int next = 0;
    // Rolls all over the store and over all orders, each once (7919 is prime to stockRolls()).
    const auto pick = [](int n) { return int((qint64(n) * 7919) % stockRolls()); };
    const auto product = [&](int i) {
        const QString id = QStringLiteral("R%1").arg(i);
        // Roll i is on line i % lines, of order line / 10, as the station lists it.
        const QHash<QString, DispatchRoll> rolls{{id, {id, i + 1, {}, QStringLiteral("M%1").arg(i % kLines / 10)}}};
        QHash<QString, QString> keys;
        StockMovementRun run = DispatchRun(rolls, {{}, QStringLiteral("CKBENCH"), {}}, QDate::currentDate(), keys);
        return run.run(c, DName, {id}) == StockMovementRun::Result::Committed;
    };
    std::unique_ptr<FloorDispatch> floor;
    std::unique_ptr<HandWrittenDispatch> eight;
    QSet<int> taken;
    if (bench::options().server) {
        floor = std::make_unique<FloorDispatch>(station);
        eight = std::make_unique<HandWrittenDispatch>(station);
        // The hand-written forms move an order's receivable the product has made: one untimed
        // scan of the product on every line first.
        for (; next < kLines; ++next)
            if (!product(pick(next)))
                state.SkipWithError("dispatch refused");
        for (int n = 0; n <= next + 3 * int(state.max_iterations) + 1; ++n)
            taken.insert(pick(n));
    }
    // Another roll of the same line as roll i (so of an order the product has posted) that no
    // scan of the product takes.
    const auto sameLine = [&](int i) {
        int j = i;
        do
            j = (j + kLines) % stockRolls();
        while (taken.contains(j));
        taken.insert(j);
        return j;
    };
    // The product, the floor and the 8-round-trip code take turns in rotating order, so none
    // runs colder than the others, and rotate their rolls every other turn, as rolls first
    // touched cost the server more than their neighbours.
    int iteration = 0;
    for (auto _ : state) {
        const int n = next++;
        const int sides = floor ? 3 : 1;
        int rolls[3] = {pick(n), 0, 0};
        if (floor) {
            rolls[1] = sameLine(rolls[0]);
            rolls[2] = sameLine(rolls[0]);
            std::rotate(rolls, rolls + (iteration / 2) % 3, rolls + 3);
        }
        for (int turn = 0; turn < sides; ++turn) {
            const int side = (turn + iteration) % sides;
            const int i = rolls[side];
            QElapsedTimer timer;
            timer.start();
            bool ok = true;
            if (side == 0) {
                ok = product(i);
                scanMs.push_back(timer.nsecsElapsed() / 1e6);
            } else if (side == 1) {
                // Roll i is on line i % lines, of order line / 10.
                ok = floor->scan(i + 1, "M" + QByteArray::number(i % kLines / 10));
                limitMs.push_back(timer.nsecsElapsed() / 1e6);
            } else {
                ok = eight->scan(i + 1);
                eightMs.push_back(timer.nsecsElapsed() / 1e6);
            }
            if (!ok) {
                std::fprintf(stderr, "dispatch of R%d by side %d refused\n", i, side);
                state.SkipWithError("dispatch refused");
            }
        }
        ++iteration;
    }
    bench::setPercentiles(state, scanMs);
    if (bench::options().server) {
        const int i = pick(next++);
        trips = bench::countRoundTrips(c, bench::stockedWarehouse(stockRolls(), 0, kLines, kMonthRows).connectionString(),
                                       [&] { product(i); });
    }
}
BENCHMARK(BM_RollScanDispatched)->Unit(benchmark::kMillisecond)->Iterations(2000);

}  // namespace

int main(int argc, char** argv)
{
    const int rc = bench::runWithRatios(argc, argv, {});
    const auto [median, p99] = bench::medianAndP99(scanMs);
    // At a network's distance the scan is held to the LAN's target.
    const double target = bench::options().delayMs > 0 ? 2 : 10;
    std::printf("%s, %d rolls in stock: roll scan dispatched with receivable: median %.2f ms (target <= %.0f ms),"
                " p99 %.2f ms (target <= 30 ms)\n",
                bench::backendName(), stockRolls(), median, target, p99);
    bench::printRoundTrips("one scan", "in its last transaction (begin to commit)", trips, "<= 2");
    bench::printLimitRatio("dispatch scan", median, limitMs, eightMs);
    bench::printRelayRoundTrip(bench::stockedWarehouse(stockRolls(), 0, kLines, kMonthRows).connectionString());
    return rc;
}
