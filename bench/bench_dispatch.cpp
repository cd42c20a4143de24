// Dispatch with 1,000,000 rolls in stock: one roll scan dispatched through the ledger, the
// order's receivable brought up to date and committed, as the dispatch station runs it
// (median and p99 per roll). Targets: median <= 10 ms, p99 <= 30 ms (embedded database).
#include "BenchSupport.h"

#include "module/host/U_DataLink.h"
#include "module/common/MoneyLedger.h"
#include "module/warehouse/DispatchRun.h"

#include <QElapsedTimer>
#include <QSet>

#include <memory>

namespace {

// --rolls=… (1,000,000 unless given)
int stockRolls() { return bench::options().rolls; }
constexpr int kLines = 2000;
constexpr int kMonthRows = 30000;

std::vector<double> scanMs, limitMs;
bench::RoundTrips trips;

// The hand-written limit on the server: the same statements as the scan (number, stock row,
// dispatch row, roll state, what the receivable needs, the receivable) through bare libpq,
// prepared, under the same lock: 8 round trips. Its rolls are of orders whose receivable the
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
        pg_.prepare("order",
                    "select C.MainId, S.OrderUnit, C.Qty, C.KGQty, M.CustomerNoName, M.OrderNo from CK_BanCP_CR C"
                    " inner join JYOrder_Sub S on S.SubId=C.SubId left join JYOrder_Main M on M.MainId=C.MainId"
                    " where C.BCID=$1 and C.CRType='正常出库' and C.CPType='正品'",
                    1);
        pg_.prepare("receivable",
                    "update YF_Money_CR set Qty=Qty+$1, PS=PS+1 where YFTypeId=$2 and YFID like 'CS%' and YFName=$3"
                    " and QtyUnit=$4 and exists (select 1 from YF_Money_CR E where E.FactoryName=$5"
                    " and E.YFTypeId=$2 and E.YFID like 'CS%' and E.YFName=$3 and E.QtyUnit=$4)",
                    5);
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
        const char* customer = R::cell(order, 4);
        const auto moved = pg_.run("receivable", {R::cell(order, 2), R::cell(order, 0), name_.constData(),
                                                  R::cell(order, 1), customer && *customer ? customer : R::cell(order, 5)});
        pg_.exec("commit");
        return std::atoi(PQcmdTuples(moved.get())) == 1;
    }

private:
    bench::RawPg pg_;
    QByteArray name_;
};

void BM_RollScanDispatched(benchmark::State& state)
{
    // A station's own connection, as at the dispatch station (not the one that filled the
    // database).
    db::Connection c;
    c.open(bench::stockedWarehouse(stockRolls(), 0, kLines, kMonthRows).connectionString());
    DName = QStringLiteral("bench");
    int next = 0;
    // Rolls all over the store and over all orders, each once (7919 is prime to stockRolls()).
    const auto pick = [](int n) { return int((qint64(n) * 7919) % stockRolls()); };
    std::unique_ptr<HandWrittenDispatch> limit;
    QSet<int> taken;
    if (bench::options().server) {
        limit = std::make_unique<HandWrittenDispatch>(
            bench::stockedWarehouse(stockRolls(), 0, kLines, kMonthRows).connectionString());
        for (int n = 0; n <= int(state.max_iterations) + 1; ++n)
            taken.insert(pick(n));
    }
    // The product's scan and the limit's take turns in alternating order, so neither runs
    // colder than the other.
    for (auto _ : state) {
        const int n = next++;
        int i = pick(n);
        // On the server the limit takes a roll of the same line (so of an order the product
        // has posted) that no scan takes; the two swap their rolls every other pair of turns,
        // as rolls first touched cost the server more than their neighbours.
        int j = i;
        if (limit) {
            do
                j = (j + kLines) % stockRolls();
            while (taken.contains(j));
            taken.insert(j);
            if (n % 4 >= 2)
                std::swap(i, j);
        }
        const auto product = [&] {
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
        };
        if (!limit) {
            product();
            continue;
        }
        const auto handWritten = [&] {
            QElapsedTimer timer;
            timer.start();
            if (!limit->scan(j + 1))
                state.SkipWithError("hand-written dispatch refused");
            limitMs.push_back(timer.nsecsElapsed() / 1e6);
        };
        // The order's receivable exists once the product has posted to it: the limit runs
        // first only from the second scan of the order's line on.
        if (n % 2 == 1 && n >= kLines) {
            handWritten();
            product();
        } else {
            product();
            handWritten();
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
    bench::printLimitRatio("dispatch scan", median, limitMs);
    return rc;
}
