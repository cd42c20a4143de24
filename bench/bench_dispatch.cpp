// Dispatch with 1,000,000 rolls in stock: one roll scan dispatched through the ledger, the
// order's receivable brought up to date and committed, as the dispatch station runs it
// (median and p99 per roll). Targets: median <= 10 ms, p99 <= 30 ms (embedded database).
#include "BenchSupport.h"

#include "module/host/U_DataLink.h"
#include "module/warehouse/DispatchRun.h"

#include <QElapsedTimer>

namespace {

// --rolls=… (1,000,000 unless given)
int stockRolls() { return bench::options().rolls; }
constexpr int kLines = 2000;
constexpr int kMonthRows = 30000;

std::vector<double> scanMs;
bench::RoundTrips trips;

void BM_RollScanDispatched(benchmark::State& state)
{
    db::Connection& c = bench::stockedWarehouse(stockRolls(), 0, kLines, kMonthRows).conn();
    DName = QStringLiteral("bench");
    int next = 0;
    for (auto _ : state) {
        // Rolls all over the store and over all orders, each once (7919 is prime to stockRolls()).
        const int i = int((qint64(next++) * 7919) % stockRolls());
        const QString id = QStringLiteral("R%1").arg(i);
        const QHash<QString, DispatchRoll> rolls{{id, {id, i + 1, {}}}};
        QHash<QString, QString> keys;
        QElapsedTimer timer;
        timer.start();
        StockMovementRun run = DispatchRun(rolls, {{}, QStringLiteral("CKBENCH"), {}}, QDate::currentDate(), keys);
        const StockMovementRun::Result r = run.run(c, DName, {id});
        scanMs.push_back(timer.nsecsElapsed() / 1e6);
        if (r != StockMovementRun::Result::Committed) {
            std::fprintf(stderr, "dispatch of %s refused: result %d\n", qPrintable(id), int(r));
            state.SkipWithError("dispatch refused");
        }
    }
    bench::setPercentiles(state, scanMs);
    if (bench::options().server) {
        const int i = int((qint64(next++) * 7919) % stockRolls());
        const QString id = QStringLiteral("R%1").arg(i);
        const QHash<QString, DispatchRoll> rolls{{id, {id, i + 1, {}}}};
        QHash<QString, QString> keys;
        trips = bench::countRoundTrips(c, bench::stockedWarehouse(stockRolls(), 0, kLines, kMonthRows).connectionString(),
                                       [&] {
                                           StockMovementRun run = DispatchRun(rolls, {{}, QStringLiteral("CKBENCH"), {}},
                                                                              QDate::currentDate(), keys);
                                           run.run(c, DName, {id});
                                       });
    }
}
BENCHMARK(BM_RollScanDispatched)->Unit(benchmark::kMillisecond)->Iterations(2000);

}  // namespace

int main(int argc, char** argv)
{
    const int rc = bench::runWithRatios(argc, argv, {});
    const auto [median, p99] = bench::medianAndP99(scanMs);
    std::printf("%s, %d rolls in stock: roll scan dispatched with receivable: median %.2f ms (target <= 10 ms),"
                " p99 %.2f ms (target <= 30 ms)\n",
                bench::backendName(), stockRolls(), median, p99);
    bench::printRoundTrips("one scan", "in its last transaction (begin to commit)", trips, "<= 8 x 1.3");
    return rc;
}
