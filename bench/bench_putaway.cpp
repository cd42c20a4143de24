// Put-away with 1,000,000 rolls in stock: one roll scan committed (median and p99 per roll),
// a bale of 50 rolls, and opening the put-away list over one month (about 30,000 rows).
// Targets: roll median <= 10 ms, p99 <= 30 ms; bale <= 200 ms; list <= 1 s.
#include "BenchSupport.h"

#include "module/common/FinishedStockLedger.h"
#include "module/host/U_DataLink.h"
#include "module/warehouse/U_CKProductBCPInList.h"
#include "platform/ui/Host.h"
#include "platform/ui/ScriptedDialogs.h"

#include <QElapsedTimer>
#include <QTemporaryDir>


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

int nextWaiting = -1;
std::vector<double> scanMs;
bench::RoundTrips trips;
int nextBale = 0;

// One scanned roll: the movement, the one-order test of its slip and the commit.
void BM_RollScanCommitted(benchmark::State& state)
{
    db::Connection& c = warehouse().conn();
    FinishedStockLedger ledger(c, "bench");
    std::vector<double> ms;
    if (nextWaiting < 0)
        nextWaiting = stockRolls();
    // Single rolls are taken from the back of the waiting rolls, bales from the front.
    const auto scan = [&] {
        const int n = nextWaiting++ - stockRolls();
        const QString id = QStringLiteral("R%1").arg(stockRolls() + kWaiting - 1 - n);
        const QString slip = QStringLiteral("9SCAN%1").arg(n / 40);
        db::Transaction t(c);
        const auto m = ledger.putAway(id, {QDate::currentDate(), slip, "A区", {}});
        const bool one = ledger.slipHoldsOneOrder(slip);
        t.commit();
        benchmark::DoNotOptimize(one);
        if (!m.ok())
            std::fprintf(stderr, "put-away of %s refused: outcome %d\n", qPrintable(id), int(m.outcome));
        return m.ok();
    };
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const bool ok = scan();
        ms.push_back(timer.nsecsElapsed() / 1e6);
        if (!ok)
            state.SkipWithError("put-away refused");
    }
    bench::setPercentiles(state, ms);
    scanMs = ms;
    if (bench::options().server)
        trips = bench::countRoundTrips(c, warehouse().connectionString(), [&] { scan(); });
}
BENCHMARK(BM_RollScanCommitted)->Unit(benchmark::kMillisecond)->Iterations(2000);

// A bale of 50 waiting rolls in one transaction.
void BM_BaleOf50Committed(benchmark::State& state)
{
    db::Connection& c = warehouse().conn();
    FinishedStockLedger ledger(c, "bench");
    for (auto _ : state) {
        const QString bale = QStringLiteral("B%1").arg(nextBale++);
        db::Transaction t(c);
        const db::RowSet rolls = c.select("select MJID from WFB_MJJY where BaoID=:b", {{"b", bale}});
        const QString slip = "9BALE" + bale;
        for (int r = 0; r < rolls.rowCount(); ++r)
            if (!ledger.putAway(rolls.text(r, 0), {QDate::currentDate(), slip, "A区", {}}).ok())
                state.SkipWithError("put-away refused");
        benchmark::DoNotOptimize(ledger.slipHoldsOneOrder(slip));
        t.commit();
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
    DataLink_Ombrelin->ADOLink.open(warehouse().connectionString());
    int listed = 0;
    for (auto _ : state) {
        TfrmCKProductBCPInList list;
        list.FormShow();
        list.BegDate->setDate(QDate::currentDate().addDays(-30));
        list.LoadPutAwayList();
        listed = list.CDS_Main.recordCount();
    }
    state.counters["rows"] = listed;
    delete DataLink_Ombrelin;
    DataLink_Ombrelin = nullptr;
}
BENCHMARK(BM_OpenListOneMonth)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv)
{
    const int rc = bench::runWithRatios(argc, argv, {});
    const auto [median, p99] = bench::medianAndP99(scanMs);
    std::printf("%s, %d rolls in stock: put-away scan committed: median %.2f ms (target <= 10 ms), p99 %.2f ms"
                " (target <= 30 ms)\n",
                bench::backendName(), stockRolls(), median, p99);
    bench::printRoundTrips("one scan", "from its begin to its commit", trips, "<= 8 x 1.3");
    return rc;
}
