// The roll list (type 19) over 1,000,000 inspected rolls: the list of one month (about
// 30,000 rolls) from the query to the grid shown, and the search by a 4-character part of
// an order number over all dates.
#include "BenchSupport.h"

#include "module/host/U_DataLink.h"
#include "module/inspection/U_JYOrderCDOne.h"
#include "platform/ui/Host.h"
#include "platform/ui/ScriptedDialogs.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

namespace {

constexpr int kRolls = 1000000;
constexpr int kMonthRolls = 30000;
constexpr int kRollsPerOrder = 100;

// 10,000 orders "DH<6 digits>" of one line each, every order with a sales contract and its
// rolls in one inspection batch; the newest 30,000 rolls inspected within the last 30 days,
// the others spread over the three years before; one roll in five with a defect.
testing_support::TestDb& rolls()
{
    static testing_support::TestDb db;
    static const bool filled = [] {
        db::Connection& c = db.conn();
        db::Transaction tr(c);
        for (int o = 0; o < kRolls / kRollsPerOrder; ++o) {
            const db::Params p{{QStringLiteral("m"), QStringLiteral("M%1").arg(o)},
                               {QStringLiteral("s"), QStringLiteral("S%1").arg(o)},
                               {QStringLiteral("no"), QStringLiteral("DH%1").arg(o, 6, 10, QLatin1Char('0'))},
                               {QStringLiteral("con"), QStringLiteral("HT%1").arg(o)}};
            c.execute(QStringLiteral("insert into JYOrder_Main (MainId, OrderNo, ConNo, MPRTCodeName, MPRTMF, MPRTKZ)"
                                     " values (:m, :no, :con, '全棉府绸', '145CM', '120G')"),
                      p);
            c.execute(QStringLiteral("insert into JYOrder_Sub (SubId, MainId, PRTColor, SOrddefstr1, PRTHX)"
                                     " values (:s, :m, '藏青', 'C-01', 'H-1')"),
                      p);
            c.execute(QStringLiteral("insert into JYOrderCon_Main (MainId, ConNo, KHConNo) values (:m, :con, 'PO')"), p);
            c.execute(QStringLiteral("insert into JYOrder_Sub_AnPai (APID, MainId, SubId, GangNo, AOrddefstr4,"
                                     " AOrddefstr6) values (:s, :m, :s, 'HF-1', '华丰印染', '恒力织造')"),
                      p);
        }
        const QString roll = QStringLiteral(
            "insert into WFB_MJJY (MJID, MainId, SubId, APId, MJXH, MJStr1, MJStr2, MJStr4, MJLen, MJTypeOther, MJQty3,"
            " MJQty4, MJMaoZ, MJFK, MJSJKZ, MJType, Filler, FillTime) values (:id, :m, :s, :s, :xh, 'M', '未入库',"
            " 'G1', 100, 'M', 0.3, 19.7, 20, 145, 120, '正品', '王芳', :t)");
        const QString defect = QStringLiteral(
            "insert into WFB_MJJY_CD (MCID, MJID, CDName, CDBeg, CDEnd, CDQty) values (:mc, :id, '破洞', '1', '2', 1)");
        const QDateTime now = QDateTime::currentDateTime();
        for (int i = 0; i < kRolls; ++i) {
            const int o = i / kRollsPerOrder;
            const qint64 secondsBack = i >= kRolls - kMonthRolls ? qint64(kRolls - 1 - i) * 30 * 86400 / kMonthRolls
                                                                 : 31 * 86400 + qint64(i) * 3 * 365 * 86400 / kRolls;
            const QString id = QStringLiteral("R%1").arg(i);
            c.execute(roll, {{QStringLiteral("id"), id},
                             {QStringLiteral("m"), QStringLiteral("M%1").arg(o)},
                             {QStringLiteral("s"), QStringLiteral("S%1").arg(o)},
                             {QStringLiteral("xh"), i % kRollsPerOrder + 1},
                             {QStringLiteral("t"), db::toDbDateTime(now.addSecs(-secondsBack))}});
            if (i % 5 == 0)
                c.execute(defect, {{QStringLiteral("mc"), QStringLiteral("MC%1").arg(i)}, {QStringLiteral("id"), id}});
        }
        tr.commit();
        c.execute(QStringLiteral("analyze"));
        return true;
    }();
    (void)filled;
    return db;
}

struct Screen {
    Screen()
    {
        ui::setHostFolder(host.path());
        DataLink_Ombrelin = new TDataLink_Ombrelin(nullptr);
        DataLink_Ombrelin->ADOLink.open(rolls().connectionString());
    }
    ~Screen()
    {
        delete DataLink_Ombrelin;
        DataLink_Ombrelin = nullptr;
    }
    QTemporaryDir host;
    ui::ScriptedDialogs dialogs;
};

double gListMs = 0;
double gSearchMs = 0;

void BM_ListOneMonth(benchmark::State& state)
{
    Screen s;
    TfrmJYOrderCDOne list;
    list.show();
    list.BegDate->setDate(QDate::currentDate().addDays(-29));
    std::vector<double> ms;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        list.TBRafreshClick();
        QApplication::processEvents();  // the grid painted
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    state.counters["rows"] = list.CDS_Main.recordCount();
    bench::setPercentiles(state, ms);
    gListMs = bench::medianAndP99(ms).first;
}
BENCHMARK(BM_ListOneMonth)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SearchOrderNo4(benchmark::State& state)
{
    Screen s;
    TfrmJYOrderCDOne list;
    list.show();
    const QStringList parts{QStringLiteral("1234"), QStringLiteral("0987"), QStringLiteral("5555"),
                            QStringLiteral("7021")};
    std::vector<double> ms;
    int i = 0;
    for (auto _ : state) {
        list.OrderNo->blockSignals(true);
        list.OrderNo->setText(parts[i++ % parts.size()]);
        list.OrderNo->blockSignals(false);
        QElapsedTimer t;
        t.start();
        list.SearchBy(list.OrderNo);
        QApplication::processEvents();
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    state.counters["rows"] = list.CDS_Main.recordCount();
    bench::setPercentiles(state, ms);
    gSearchMs = bench::medianAndP99(ms).first;
}
BENCHMARK(BM_SearchOrderNo4)->Unit(benchmark::kMillisecond)->Iterations(8);

}  // namespace

int main(int argc, char** argv)
{
    const int rc = bench::runWithRatios(argc, argv, {});
    std::printf("roll list, one month (%d rolls) from query to grid shown: median %.0f ms (target <= 1000 ms)\n",
                kMonthRolls, gListMs);
    std::printf("roll list, search by a 4-character order number: median %.0f ms (target <= 300 ms)\n", gSearchMs);
    return rc;
}
