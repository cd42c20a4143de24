// Put-away with 1,000,000 rolls in stock: one roll scan committed (median and p99 per roll),
// a bale of 50 rolls, and opening the put-away list over one month (about 30,000 rows).
// Targets: roll median <= 10 ms (<= 2 ms at a round trip of 0.5 ms, --delay-ms=0.25), p99 <= 30
// ms; bale <= 200 ms; list <= 1 s. On the server the scan is also compared with the floor.
#include "BenchSupport.h"

#include "module/common/FinishedStockLedger.h"
#include "module/host/U_DataLink.h"
#include "module/warehouse/PutAwayRun.h"
#include "module/warehouse/U_CKProductBCPInList.h"
#include "platform/ui/Host.h"
#include "platform/ui/ScriptedDialogs.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <memory>


namespace {

// --rolls=… (1,000,000 unless given)
int stockRolls() { return bench::options().rolls; }
constexpr int kMonthRows = 30000;
constexpr int kWaiting = 60000;  // rolls left for the scans to put away
constexpr int kLines = 2000;

testing_support::TestDb& warehouse()
{
    return bench::stockedWarehouse(stockRolls(), kWaiting, kLines, kMonthRows);
}

std::vector<double> scanMs, limitMs, eightMs, baleMs, listMs;
int listRows = 0;
bench::RoundTrips trips;
int nextBale = 0;

// The module's overhead over statement-by-statement code, on the server: the same writes
// (state, stock row number, slip number, movement and stock rows) and the slip's one-order
// test, through bare libpq with prepared statements, under the same lock: 8 round trips.
class HandWrittenPutAway {
public:
    explicit HandWrittenPutAway(const QString& connectionString) : pg_(connectionString)
    {
        pg_.prepare("state",
                    "update WFB_MJJY set MJStr2='已入库' where MJID=$1 and coalesce(MJStr2,'')='未入库'"
                    " returning MJID, MainId, SubId, APId, MJMaoZ, MJLen, MJTypeOther, MJType, BaoNo, BaoID",
                    1);
        pg_.prepare("stockrow", "update CK_BanCP_CRID set CRID=CRID+1 returning CRID", 0);
        pg_.prepare("number",
                    "insert into SY_MaxBH (Prefix, BHDate, MaxNo) values ('JR', to_char(localtimestamp, 'YYMMDD'), 1)"
                    " on conflict (Prefix, BHDate) do update set MaxNo = SY_MaxBH.MaxNo + 1 returning MaxNo, BHDate",
                    0);
        pg_.prepare("movement",
                    "insert into CK_BanCP_CR (BCID, CRID, CRFlag, CRType, MainId, SubId, APID, MJID, CRTime, KGQty,"
                    " Qty, QtyUnit, CPType, Filler, FillTime, RKOrdId, BaoNo, BaoID, RKPlace)"
                    " values ($1, $2, '入库', '检验入库', $3, $4, $5, $6, $7, $8, $9, $10, $11, 'bench', localtimestamp,"
                    " $12, $13, $14, 'A区')",
                    14);
        pg_.prepare("stock", "insert into CK_BanCP_KC (CRID, BCID, MJID, KCKGQty, KCQty, KCQtyUnit)"
                             " values ($1, $2, $3, $4, $5, $6)", 6);
        pg_.prepare("orders", "select count(distinct MainId) from CK_BanCP_CR where RKOrdId=$1", 1);
    }

    bool scan(const QByteArray& mjId, const QByteArray& slip, const QByteArray& date)
    {
        using R = bench::RawPg;
        pg_.begin();
        const auto roll = pg_.run("state", {mjId.constData()});
        if (PQntuples(roll.get()) != 1) {
            pg_.exec("rollback");
            return false;
        }
        const auto crid = pg_.run("stockrow", {});
        const auto number = pg_.run("number", {});
        const QByteArray bcId = "JR" + QByteArray(R::cell(number, 1)) + QByteArray(R::cell(number, 0)).rightJustified(4, '0');
        pg_.run("movement", {bcId.constData(), R::cell(crid, 0), R::cell(roll, 1), R::cell(roll, 2), R::cell(roll, 3),
                             R::cell(roll, 0), date.constData(), R::cell(roll, 4), R::cell(roll, 5), R::cell(roll, 6),
                             R::cell(roll, 7), slip.constData(), R::cell(roll, 8), R::cell(roll, 9)});
        pg_.run("stock", {R::cell(crid, 0), bcId.constData(), R::cell(roll, 0), R::cell(roll, 4), R::cell(roll, 5),
                          R::cell(roll, 6)});
        benchmark::DoNotOptimize(pg_.run("orders", {slip.constData()}));
        pg_.exec("commit");
        return true;
    }

private:
    bench::RawPg pg_;
};

// The floor on the server: the same writes and the slip's one-order test as one statement,
// begin, lock, that statement and the commit pipelined: one round trip, nothing in between.
// It stands beside other stations as the module's scan does: the database's lock shared, the
// slip's and the roll's taken first.
class FloorPutAway {
public:
    explicit FloorPutAway(const QString& connectionString) : pg_(connectionString)
    {
        pg_.prepare("scan",
                    "with R as (update WFB_MJJY set MJStr2='已入库' where MJID=$1 and coalesce(MJStr2,'')='未入库'"
                    " returning MJID, MainId, SubId, APId, MJMaoZ, MJLen, MJTypeOther, MJType, BaoNo, BaoID),"
                    " C as (update CK_BanCP_CRID set CRID=CRID+1 where exists (select 1 from R) returning CRID),"
                    " N as (insert into SY_MaxBH (Prefix, BHDate, MaxNo) select 'JR', to_char(localtimestamp, 'YYMMDD'), 1"
                    " from R on conflict (Prefix, BHDate) do update set MaxNo = SY_MaxBH.MaxNo + 1 returning MaxNo, BHDate),"
                    " P as (insert into CK_BanCP_CR (BCID, CRID, CRFlag, CRType, MainId, SubId, APID, MJID, CRTime, KGQty,"
                    " Qty, QtyUnit, CPType, Filler, FillTime, RKOrdId, BaoNo, BaoID, RKPlace)"
                    " select 'JR' || N.BHDate || lpad(N.MaxNo::text, 4, '0'), C.CRID, '入库', '检验入库', R.MainId,"
                    " R.SubId, R.APId, R.MJID, $3, R.MJMaoZ, R.MJLen, R.MJTypeOther, R.MJType, 'bench', localtimestamp,"
                    " $2, R.BaoNo, R.BaoID, 'A区' from R, C, N returning CRID, BCID, MJID, MainId, KGQty, Qty, QtyUnit),"
                    " K as (insert into CK_BanCP_KC (CRID, BCID, MJID, KCKGQty, KCQty, KCQtyUnit)"
                    " select CRID, BCID, MJID, KGQty, Qty, QtyUnit from P)"
                    " select P.CRID, P.BCID, (select count(distinct H.MainId) from (select MainId from CK_BanCP_CR"
                    " where RKOrdId=$2 union all select MainId from P) H) from P",
                    3);
        pg_.prepare("slip", "select pg_advisory_xact_lock(5391724, hashtext($1))", 1);
        pg_.prepare("roll", "select 1 from WFB_MJJY where MJID=$1 for update", 1);
    }

    bool scan(const QByteArray& mjId, const QByteArray& slip, const QByteArray& date)
    {
        const auto r = pg_.pipeline({{db::kPgBegin, {}, false},
                                     {db::kPgLockShared, {}, false},
                                     {"slip", {slip.constData()}},
                                     {"roll", {mjId.constData()}},
                                     {"scan", {mjId.constData(), slip.constData(), date.constData()}},
                                     {"commit", {}, false}});
        return PQntuples(r[4].get()) == 1 && std::atoi(PQgetvalue(r[4].get(), 0, 2)) == 1;
    }

private:
    bench::RawPg pg_;
};

// One scanned roll: the movement with the one-order test of its slip, and the commit.
void BM_RollScanCommitted(benchmark::State& state)
{
    // A station's own connection, as at the put-away station (not the one that filled the
    // database).
    const QString station = bench::stationConnection(warehouse().connectionString());
    db::Connection c;
    c.open(station);
    std::vector<double> ms;
    // A slip per order and scanner: waiting roll i is on line ((i - stock) / 50) % lines.
    const auto slipOf = [](int roll, const char* who) {
        return QByteArray(who) + QByteArray::number(((roll - stockRolls()) / 50 % kLines) / 10);
    };
    const auto scan = [&](int roll) {
        const QString id = QStringLiteral("R%1").arg(roll);
        const QString slip = QString::fromLatin1(slipOf(roll, "9SCAN"));
        // As the station runs it: the put-away goes with the commit.
        QHash<QString, FinishedStockLedger::Movement> moved;
        StockMovementRun run = PutAwayRun({QDate::currentDate(), slip, "A区", {}}, moved);
        if (run.run(c, "bench", {id}) != StockMovementRun::Result::Committed) {
            std::fprintf(stderr, "put-away of %s refused: %s\n", qPrintable(id), qPrintable(run.refusal + run.error));
            return false;
        }
        return true;
    };
    // Single rolls are taken from three runs of the waiting rolls, one down from the back and
    // two up from the middle (bales are taken from the front). On the server the floor and
    // the 8-round-trip code scan beside the product: the three take turns in rotating order,
    // so none runs colder than the others, and rotate their runs of rolls every other turn,
    // as the server does not put every roll away equally fast.
    int runs[3] = {stockRolls() + kWaiting - 1, stockRolls() + 5000, stockRolls() + 20000};
    const auto take = [&](int run) { return run == 0 ? runs[0]-- : runs[run]++; };
    std::unique_ptr<FloorPutAway> floor;
    std::unique_ptr<HandWrittenPutAway> eight;
    if (bench::options().server) {
        floor = std::make_unique<FloorPutAway>(station);
        eight = std::make_unique<HandWrittenPutAway>(station);
    }
    const QByteArray today = QDate::currentDate().toString(Qt::ISODate).toLatin1();
    const int sides = floor ? 3 : 1;
    int iteration = 0;
    for (auto _ : state) {
        for (int turn = 0; turn < sides; ++turn) {
            const int side = (turn + iteration) % sides;
            const int roll = take((side + iteration / 2) % sides);
            const QByteArray id = "R" + QByteArray::number(roll);
            QElapsedTimer timer;
            timer.start();
            bool ok = true;
            if (side == 0) {
                ok = scan(roll);
                ms.push_back(timer.nsecsElapsed() / 1e6);
            } else if (side == 1) {
                ok = floor->scan(id, slipOf(roll, "9FLOOR"), today);
                limitMs.push_back(timer.nsecsElapsed() / 1e6);
            } else {
                ok = eight->scan(id, slipOf(roll, "9LIMIT"), today);
                eightMs.push_back(timer.nsecsElapsed() / 1e6);
            }
            if (!ok)
                state.SkipWithError("put-away refused");
        }
        ++iteration;
    }
    bench::setPercentiles(state, ms);
    scanMs = ms;
    if (bench::options().server)
        trips = bench::countRoundTrips(c, warehouse().connectionString(), [&] { scan(take(0)); });
}
BENCHMARK(BM_RollScanCommitted)->Unit(benchmark::kMillisecond)->Iterations(2000);

// A bale of 50 waiting rolls in one transaction.
void BM_BaleOf50Committed(benchmark::State& state)
{
    db::Connection& c = warehouse().conn();
    FinishedStockLedger ledger(c, "bench");
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const QString bale = QStringLiteral("B%1").arg(nextBale++);
        db::Transaction t(c);
        const db::RowSet rolls = c.select("select MJID from WFB_MJJY where BaoID=:b", {{"b", bale}});
        const QString slip = "9BALE" + bale;
        for (int r = 0; r < rolls.rowCount(); ++r)
            if (!ledger.putAway(rolls.text(r, 0), {QDate::currentDate(), slip, "A区", {}}).ok())
                state.SkipWithError("put-away refused");
        t.commit();
        baleMs.push_back(timer.nsecsElapsed() / 1e6);
    }
}
BENCHMARK(BM_BaleOf50Committed)->Unit(benchmark::kMillisecond)->Iterations(50);

// The put-away list over the last month: query, working copy and grid.
void BM_OpenListOneMonth(benchmark::State& state)
{
    QTemporaryDir host;
    ui::setHostFolder(host.path());
    ui::ScriptedDialogs dialogs;
    DataLink_Ombrelin = new TDataLink_Ombrelin(nullptr);
    DataLink_Ombrelin->ADOLink.open(bench::stationConnection(warehouse().connectionString()));
    int listed = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        TfrmCKProductBCPInList list;
        list.FormShow();
        list.BegDate->setDate(QDate::currentDate().addDays(-30));
        list.LoadPutAwayList();
        listed = list.CDS_Main.recordCount();
        listMs.push_back(timer.nsecsElapsed() / 1e6);
    }
    state.counters["rows"] = listed;
    listRows = listed;
    delete DataLink_Ombrelin;
    DataLink_Ombrelin = nullptr;
}
BENCHMARK(BM_OpenListOneMonth)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv)
{
    const int rc = bench::runWithRatios(argc, argv, {});
    const auto [median, p99] = bench::medianAndP99(scanMs);
    // At a network's distance the scan is held to the LAN's target.
    const double target = bench::options().delayMs > 0 ? 2 : 10;
    std::printf("%s, %d rolls in stock: put-away scan committed: median %.2f ms (target <= %.0f ms), p99 %.2f ms"
                " (target <= 30 ms)\n",
                bench::backendName(), stockRolls(), median, target, p99);
    bench::printRoundTrips("one scan", "from its begin to its commit", trips, "<= 2");
    bench::printLimitRatio("put-away scan", median, limitMs, eightMs);
    if (!baleMs.empty())
        std::printf("a bale of 50 rolls committed: median %.0f ms (target <= 200 ms)\n", bench::medianAndP99(baleMs).first);
    if (!listMs.empty())
        std::printf("put-away list over one month (%d rows): median %.0f ms (target <= 1000 ms)\n", listRows,
                    bench::medianAndP99(listMs).first);
    bench::printRelayRoundTrip(warehouse().connectionString());
    return rc;
}
