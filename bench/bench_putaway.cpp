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

#include <algorithm>

namespace {

constexpr int kStock = 1000000;
constexpr int kMonthRows = 30000;
constexpr int kWaiting = 60000;  // rolls left for the scans to put away
constexpr int kLines = 2000;

// The database: kStock rolls put away (kMonthRows of them within the last month) and
// kWaiting rolls waiting, spread over kLines order lines of kLines / 10 orders.
testing_support::TestDb& warehouse()
{
    static testing_support::TestDb* t = [] {
        auto* db = new testing_support::TestDb;
        db::Connection& c = db->conn();
        db::Transaction tr(c);
        for (int l = 0; l < kLines; ++l) {
            const QString m = QStringLiteral("M%1").arg(l / 10);
            if (l % 10 == 0)
                c.execute(QStringLiteral("insert into JYOrder_Main (MainId, OrderNo, CustomerNo, CustomerNoName)"
                                         " values (:m, :m, 'C1', 'CUSTOMER')"),
                          {{QStringLiteral("m"), m}});
            c.execute(QStringLiteral("insert into JYOrder_Sub (SubId, MainId, PRTColor) values (:s, :m, 'BLACK')"),
                      {{QStringLiteral("s"), QStringLiteral("S%1").arg(l)}, {QStringLiteral("m"), m}});
        }
        const QString roll = QStringLiteral(
            "insert into WFB_MJJY (MJID, MainId, SubId, MJXH, MJStr2, MJStr4, MJLen, MJTypeOther, MJMaoZ, MJType,"
            " BaoID, BaoNo) values (:id, :m, :s, :xh, :st, 'G1', 100, 'M', 20, '正品', :bao, '1')");
        const QString pa = QStringLiteral(
            "insert into CK_BanCP_CR (BCID, CRID, CRFlag, CRType, MainId, SubId, MJID, CRTime, KGQty, Qty, QtyUnit,"
            " CPType, Filler, FillTime, RKOrdId) values (:bc, :cr, '入库', '检验入库', :m, :s, :id, :t, 20, 100, 'M',"
            " '正品', 'bench', :t, :slip)");
        const QString kc = QStringLiteral("insert into CK_BanCP_KC (CRID, BCID, MJID, KCKGQty, KCQty, KCQtyUnit)"
                                          " values (:cr, :bc, :id, 20, 100, 'M')");
        const QDateTime now = QDateTime::currentDateTime();
        for (int i = 0; i < kStock + kWaiting; ++i) {
            const bool stored = i < kStock;
            // Waiting rolls come in bales of 50 rolls of one line.
            const int l = stored ? i % kLines : ((i - kStock) / 50) % kLines;
            const QString id = QStringLiteral("R%1").arg(i);
            const QString m = QStringLiteral("M%1").arg(l / 10), s = QStringLiteral("S%1").arg(l);
            c.execute(roll, {{QStringLiteral("id"), id}, {QStringLiteral("m"), m}, {QStringLiteral("s"), s},
                             {QStringLiteral("xh"), i},
                             {QStringLiteral("st"), stored ? QStringLiteral("已入库") : QStringLiteral("未入库")},
                             {QStringLiteral("bao"), stored ? QString() : QStringLiteral("B%1").arg((i - kStock) / 50)}});
            if (!stored)
                continue;
            const QString bc = QStringLiteral("JR%1").arg(i);
            // The newest kMonthRows put-aways fall within the last month, the rest before it.
            const int daysBack = i >= kStock - kMonthRows ? (kStock - 1 - i) * 29 / kMonthRows : 40 + i % 700;
            c.execute(pa, {{QStringLiteral("bc"), bc}, {QStringLiteral("cr"), i + 1}, {QStringLiteral("m"), m},
                           {QStringLiteral("s"), s}, {QStringLiteral("id"), id},
                           {QStringLiteral("t"), db::toDbDateTime(now.addDays(-daysBack))},
                           {QStringLiteral("slip"), QStringLiteral("9%1").arg(i / 40)}});
            c.execute(kc, {{QStringLiteral("cr"), i + 1}, {QStringLiteral("bc"), bc}, {QStringLiteral("id"), id}});
        }
        c.execute(QStringLiteral("update CK_BanCP_CRID set CRID=:n"), {{QStringLiteral("n"), kStock}});
        tr.commit();
        c.execute(QStringLiteral("analyze"));
        return db;
    }();
    return *t;
}

int nextWaiting = kStock;
int nextBale = 0;

void setPercentiles(benchmark::State& state, std::vector<double> ms)
{
    if (ms.empty())
        return;
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
}

// One scanned roll: the movement, the one-order test of its slip and the commit.
void BM_RollScanCommitted(benchmark::State& state)
{
    db::Connection& c = warehouse().conn();
    FinishedStockLedger ledger(c, "bench");
    std::vector<double> ms;
    for (auto _ : state) {
        // Single rolls are taken from the back of the waiting rolls, bales from the front.
        const int n = nextWaiting++ - kStock;
        const QString id = QStringLiteral("R%1").arg(kStock + kWaiting - 1 - n);
        const QString slip = QStringLiteral("9SCAN%1").arg(n / 40);
        QElapsedTimer timer;
        timer.start();
        db::Transaction t(c);
        const auto m = ledger.putAway(id, {QDate::currentDate(), slip, "A区", {}});
        const bool one = ledger.slipHoldsOneOrder(slip);
        t.commit();
        ms.push_back(timer.nsecsElapsed() / 1e6);
        benchmark::DoNotOptimize(one);
        if (!m.ok())
            state.SkipWithError("put-away refused");
    }
    setPercentiles(state, ms);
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
    return bench::runWithRatios(argc, argv, {});
}
