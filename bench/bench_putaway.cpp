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
        sqlite3* s = nullptr;
        sqlite3_open_v2(db->path().toUtf8().constData(), &s, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_exec(s, "begin", nullptr, nullptr, nullptr);
        auto prepare = [s](const char* sql) {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(s, sql, -1, &st, nullptr);
            return st;
        };
        sqlite3_stmt* head = prepare("insert into JYOrder_Main (MainId, OrderNo, CustomerNo, CustomerNoName) values (?1, ?1, 'C1', 'CUSTOMER')");
        sqlite3_stmt* line = prepare("insert into JYOrder_Sub (SubId, MainId, PRTColor) values (?1, ?2, 'BLACK')");
        for (int l = 0; l < kLines; ++l) {
            const QByteArray m = QByteArray("M") + QByteArray::number(l / 10), sub = QByteArray("S") + QByteArray::number(l);
            if (l % 10 == 0) {
                sqlite3_bind_text(head, 1, m.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_step(head);
                sqlite3_reset(head);
            }
            sqlite3_bind_text(line, 1, sub.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(line, 2, m.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_step(line);
            sqlite3_reset(line);
        }
        sqlite3_stmt* roll = prepare(
            "insert into WFB_MJJY (MJID, MainId, SubId, MJXH, MJStr2, MJStr4, MJLen, MJTypeOther, MJMaoZ, MJType, BaoID, BaoNo)"
            " values (?1, ?2, ?3, ?4, ?5, 'G1', 100, 'M', 20, '正品', ?6, '1')");
        sqlite3_stmt* pa = prepare(
            "insert into CK_BanCP_CR (BCID, CRID, CRFlag, CRType, MainId, SubId, MJID, CRTime, KGQty, Qty, QtyUnit, CPType,"
            " Filler, FillTime, RKOrdId) values (?1, ?2, '入库', '检验入库', ?3, ?4, ?5, ?6, 20, 100, 'M', '正品', 'bench', ?6, ?7)");
        sqlite3_stmt* kc = prepare("insert into CK_BanCP_KC (CRID, BCID, MJID, KCKGQty, KCQty, KCQtyUnit) values (?1, ?2, ?3, 20, 100, 'M')");
        const QDateTime now = QDateTime::currentDateTime();
        for (int i = 0; i < kStock + kWaiting; ++i) {
            const int l = i % kLines;
            const QByteArray id = QByteArray("R") + QByteArray::number(i);
            const QByteArray m = QByteArray("M") + QByteArray::number(l / 10), sub = QByteArray("S") + QByteArray::number(l);
            const bool stored = i < kStock;
            // Waiting rolls come in bales of 50 of one line.
            const QByteArray bale = stored ? QByteArray() : QByteArray("B") + QByteArray::number((i - kStock) / 50);
            const QByteArray subOfBale = stored ? sub : QByteArray("S") + QByteArray::number(((i - kStock) / 50) % kLines);
            const QByteArray mOfBale = stored ? m : QByteArray("M") + QByteArray::number((((i - kStock) / 50) % kLines) / 10);
            sqlite3_bind_text(roll, 1, id.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(roll, 2, mOfBale.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(roll, 3, subOfBale.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(roll, 4, i);
            sqlite3_bind_text(roll, 5, stored ? "已入库" : "未入库", -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(roll, 6, bale.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_step(roll);
            sqlite3_reset(roll);
            if (!stored)
                continue;
            const QByteArray bc = QByteArray("JR") + QByteArray::number(i);
            // The newest kMonthRows put-aways fall within the last month, the rest before it.
            const int daysBack = i >= kStock - kMonthRows ? (kStock - 1 - i) * 29 / kMonthRows : 40 + i % 700;
            const QByteArray when = db::toDbDateTime(now.addDays(-daysBack)).toUtf8();
            const QByteArray slip = QByteArray("9") + QByteArray::number(i / 40);
            sqlite3_bind_text(pa, 1, bc.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(pa, 2, i + 1);
            sqlite3_bind_text(pa, 3, m.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(pa, 4, sub.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(pa, 5, id.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(pa, 6, when.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(pa, 7, slip.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_step(pa);
            sqlite3_reset(pa);
            sqlite3_bind_int(kc, 1, i + 1);
            sqlite3_bind_text(kc, 2, bc.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(kc, 3, id.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_step(kc);
            sqlite3_reset(kc);
        }
        for (sqlite3_stmt* st : {head, line, roll, pa, kc})
            sqlite3_finalize(st);
        sqlite3_exec(s, ("update CK_BanCP_CRID set CRID=" + std::to_string(kStock)).c_str(), nullptr, nullptr, nullptr);
        sqlite3_exec(s, "commit", nullptr, nullptr, nullptr);
        sqlite3_exec(s, "analyze", nullptr, nullptr, nullptr);
        sqlite3_close(s);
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
