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

int nextWaiting = 0;  // single rolls taken from the back so far
std::vector<double> scanMs, limitMs;
bench::RoundTrips trips;
int nextBale = 0;

// The hand-written limit on the server: the same writes (state, stock row number, slip
// number, movement and stock rows) and the slip's one-order test, through bare libpq with
// prepared statements, under the same lock: 8 round trips.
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

// One scanned roll: the movement, the one-order test of its slip and the commit.
void BM_RollScanCommitted(benchmark::State& state)
{
    // A station's own connection, as at the put-away station (not the one that filled the
    // database).
    db::Connection c;
    c.open(warehouse().connectionString());
    FinishedStockLedger ledger(c, "bench");
    std::vector<double> ms;
    // Single rolls are taken from two runs of the waiting rolls, one down from the back and
    // one up from the middle (bales are taken from the front).
    const auto fromBack = [] { return stockRolls() + kWaiting - 1 - nextWaiting++; };
    int fromMiddle = stockRolls() + 5000;
    const auto scan = [&](int roll) {
        const QString id = QStringLiteral("R%1").arg(roll);
        const QString slip = QStringLiteral("9SCAN%1").arg(int(ms.size()) / 40);
        db::Transaction t(c);
        const auto m = ledger.putAway(id, {QDate::currentDate(), slip, "A区", {}});
        const bool one = ledger.slipHoldsOneOrder(slip);
        t.commit();
        benchmark::DoNotOptimize(one);
        if (!m.ok())
            std::fprintf(stderr, "put-away of %s refused: outcome %d\n", qPrintable(id), int(m.outcome));
        return m.ok();
    };
    // On the server the limit scans beside the product: the two take turns in alternating
    // order, so neither runs colder than the other, and swap their runs of rolls every other
    // pair of turns, as the server does not put every roll away equally fast.
    std::unique_ptr<HandWrittenPutAway> limit;
    if (bench::options().server)
        limit = std::make_unique<HandWrittenPutAway>(warehouse().connectionString());
    const QByteArray today = QDate::currentDate().toString(Qt::ISODate).toLatin1();
    int iteration = 0;
    for (auto _ : state) {
        int mine = fromBack(), limits = 0;
        if (limit) {
            limits = fromMiddle++;
            if (iteration % 4 >= 2)
                std::swap(mine, limits);
        }
        for (int turn = 0; turn < (limit ? 2 : 1); ++turn) {
            QElapsedTimer timer;
            timer.start();
            if (limit && (turn + iteration) % 2 == 1) {
                const QByteArray id = "R" + QByteArray::number(limits);
                if (!limit->scan(id, "9LIMIT" + QByteArray::number(iteration / 40), today))
                    state.SkipWithError("hand-written put-away refused");
                limitMs.push_back(timer.nsecsElapsed() / 1e6);
                continue;
            }
            const bool ok = scan(mine);
            ms.push_back(timer.nsecsElapsed() / 1e6);
            if (!ok)
                state.SkipWithError("put-away refused");
        }
        ++iteration;
    }
    bench::setPercentiles(state, ms);
    scanMs = ms;
    if (bench::options().server)
        trips = bench::countRoundTrips(c, warehouse().connectionString(), [&] { scan(fromBack()); });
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
    bench::printLimitRatio("put-away scan", median, limitMs);
    return rc;
}
