// The finished-stock list (type 17): 刷新 over 500,000 rolls in stock (--rolls=100k|500k or
// a number; --server on the PostgreSQL server, --delay-ms with it at a network's distance),
// from the procedure to the grid shown, and the procedure alone. Prints a fingerprint of the list (rows, sums, order of the rolls and their
// defect texts) so that a faster list can be checked to be the same list.
#include "BenchSupport.h"

#include "BenchScreen.h"
#include "module/common/U_Fun.h"
#include "module/warehouse/U_CKProductBCPKCList.h"

#include <QCryptographicHash>
#include <QElapsedTimer>

namespace {

int inStock() { return bench::options().rolls; }

// One statement per table, the same text on both databases: `rows` numbers from 0 by a
// recursive list (SQLite has no generate_series without its extension).
void fillFrom(db::Connection& c, int count, const QString& insertSelect)
{
    c.execute(QStringLiteral("insert into %1 from (with recursive N(i) as (select 0 union all select i + 1 from N"
                             " where i < %2) select i from N) G")
                  .arg(insertSelect)
                  .arg(count - 1));
}

// inStock() / 100 orders "DH1xxxxx" of four colour lines; roll i belongs to order i / 110,
// line (i / 25) % 4, vat "G<order>-<line>", bale of 20; one roll in eleven dispatched (its
// stock row emptied), one in five with a defect and one in twenty-five with a second; a few
// seconds and one to three grades.
testing_support::TestDb& warehouse()
{
    static testing_support::TestDb db(bench::backend());
    static const bool filled = [] {
        db::Connection& c = db.conn();
        const int rolls = inStock() / 10 * 11, orders = (rolls + 109) / 110;
        db::Transaction tr(c);
        fillFrom(c, orders,
                 QStringLiteral("JYOrder_Main (MainId, OrderNo, MPRTCodeName, MPRTMF, MPRTKZ) select 'M' || i,"
                                " 'DH' || (100000 + i), '全棉府绸', '145CM', '120G'"));
        fillFrom(c, orders * 4,
                 QStringLiteral("JYOrder_Sub (SubId, MainId, PRTColor, SOrddefstr1, PRTHX, PRTKuanNO) select"
                                " 'S' || (i / 4) || '-' || (i % 4), 'M' || (i / 4), case i % 4 when 0 then '藏青'"
                                " when 1 then 'black' when 2 then 'Black' else '米白' end, 'C-0' || (i % 4), 'H-1',"
                                " 'K' || (i / 4)"));
        const QString sub = QStringLiteral("'S' || (i / 110) || '-' || ((i / 25) % 4)");
        fillFrom(c, rolls,
                 QStringLiteral("WFB_MJJY (MJID, MainId, SubId, MJXH, MJStr2, MJStr4, MJLen, MJTypeOther, MJMaoZ,"
                                " MJType, BaoNo) select 'R' || (1000000 + i), 'M' || (i / 110), %1, i % 110 + 1,"
                                " case when i % 11 = 10 then '已出库' else '已入库' end, 'G' || (i / 110) || '-'"
                                " || ((i / 25) % 4), 100, 'M', 20, '正品', 'B' || (i / 20)")
                     .arg(sub));
        fillFrom(c, rolls,
                 QStringLiteral("CK_BanCP_CR (BCID, CRID, CRFlag, CRType, MainId, SubId, MJID, CRTime, KGQty, Qty,"
                                " QtyUnit, CPType, BaoNo, RKPlace, Filler, FillTime, RKOrdId) select 'JR' || i, i + 1,"
                                " '入库', '检验入库', 'M' || (i / 110), %1, 'R' || (1000000 + i), '2026-11-'"
                                " || (10 + i % 18) || ' 08:00:00.000', 20 + i % 3, 100 + i % 7, case when i % 13 = 0"
                                " then 'Y' else 'M' end, case i % 17 when 0 then '次品' when 1 then '多拼' else '正品'"
                                " end, 'B' || (i / 20), 'A区' || (i % 30), 'bench', '2026-11-10 08:00:00.000',"
                                " '9' || (i / 40)")
                     .arg(sub));
        fillFrom(c, rolls,
                 QStringLiteral("CK_BanCP_KC (CRID, BCID, MJID, KCKGQty, KCQty, KCQtyUnit) select i + 1, 'JR' || i,"
                                " 'R' || (1000000 + i), case when i % 11 = 10 then 0 else 20 + i % 3 end,"
                                " case when i % 11 = 10 then 0 else 100 + i % 7 end, case when i % 13 = 0 then 'Y'"
                                " else 'M' end"));
        fillFrom(c, rolls / 5,
                 QStringLiteral("WFB_MJJY_CD (MCID, MJID, CDName, CDBeg, CDEnd, CDQty) select 'MC' || (i * 5),"
                                " 'R' || (1000000 + i * 5), '破洞', '' || (i % 90), '' || (i % 90 + 2), 1"));
        fillFrom(c, rolls / 25,
                 QStringLiteral("WFB_MJJY_CD (MCID, MJID, CDName, CDBeg, CDEnd, CDQty) select 'MB' || (i * 25),"
                                " 'R' || (1000000 + i * 25), '色花', '', '', 1"));
        c.execute(QStringLiteral("update CK_BanCP_CRID set CRID=:n"), {{QStringLiteral("n"), rolls}});
        tr.commit();
        c.execute(bench::options().server ? QStringLiteral("vacuum analyze") : QStringLiteral("analyze"));
        return true;
    }();
    (void)filled;
    return db;
}

// Rows, sums and a digest of every row's roll, order, grade, bale, location and defects in
// the list's order.
QString fingerprint(db::DataSet& ds)
{
    QCryptographicHash h(QCryptographicHash::Sha1);
    double qty = 0, kg = 0;
    const QStringList fields{QStringLiteral("MJID"),  QStringLiteral("orderNo"), QStringLiteral("PRTColor"),
                             QStringLiteral("AOrdDefStr1"), QStringLiteral("MJXH"), QStringLiteral("CPType"),
                             QStringLiteral("baoNO"), QStringLiteral("RKplace"), QStringLiteral("CDQK"),
                             QStringLiteral("QtyUnit"), QStringLiteral("CRTime"), QStringLiteral("BCID")};
    for (ds.first(); !ds.eof(); ds.next()) {
        for (const QString& f : fields)
            h.addData((ds.field(f).asString() + u'|').toUtf8());
        qty += ds.field(QStringLiteral("KCQty")).asFloat();
        kg += ds.field(QStringLiteral("KCKGQty")).asFloat();
    }
    return QStringLiteral("%1 rows, KCQty %2, KCKGQty %3, digest %4")
        .arg(ds.recordCount())
        .arg(qty, 0, 'f', 2)
        .arg(kg, 0, 'f', 2)
        .arg(QString::fromLatin1(h.result().toHex().left(16)));
}

double gRefreshMs = 0, gProcMs = 0;
// The stages of one 刷新, as the screen runs them: the procedure into the query, the copy
// into the working list, the grid told of the new rows, and the grid painted.
double gStageMs[4] = {};
QString gFingerprint;

// 刷新 on the screen: the procedure, the working copy and the grid painted.
void BM_StockListRefresh(benchmark::State& state)
{
    bench::Screen s(bench::stationConnection(warehouse().connectionString()));
    TfrmCKProductBCPKCList list;
    list.setFreeOnClose(false);
    list.show();
    list.FormShow();
    std::vector<double> ms;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        list.TBRafreshClick();
        QApplication::processEvents();
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    state.counters["rows"] = list.CDS_Main.recordCount();
    bench::setPercentiles(state, ms);
    gRefreshMs = bench::medianAndP99(ms).first;
    gFingerprint = fingerprint(list.CDS_Main);
}
BENCHMARK(BM_StockListRefresh)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_StockListStages(benchmark::State& state)
{
    bench::Screen s(bench::stationConnection(warehouse().connectionString()));
    TfrmCKProductBCPKCList list;
    list.setFreeOnClose(false);
    list.show();
    list.FormShow();
    std::vector<double> ms[4];
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        list.ADOQueryMain.close();
        list.ADOQueryMain.clearParams();
        list.ADOQueryMain.setSql(QStringLiteral("exec P_View_CPKCMX :WSQl"));
        list.ADOQueryMain.setParam(QStringLiteral("WSQl"), QString());
        list.ADOQueryMain.open();
        ms[0].push_back(t.nsecsElapsed() / 1e6);
        t.restart();
        {
            std::optional<db::DataSet::DisplaySuspender> quiet(list.CDS_Main);
            CreateCdsLike(list.ADOQueryMain, list.CDS_Main);
            CopyDataSetToCds(list.ADOQueryMain, list.CDS_Main);
            ms[1].push_back(t.nsecsElapsed() / 1e6);
            t.restart();
            quiet.reset();
            ms[2].push_back(t.nsecsElapsed() / 1e6);
        }
        t.restart();
        QApplication::processEvents();
        ms[3].push_back(t.nsecsElapsed() / 1e6);
    }
    for (int i = 0; i < 4; ++i)
        gStageMs[i] = bench::medianAndP99(ms[i]).first;
}
BENCHMARK(BM_StockListStages)->Unit(benchmark::kMillisecond)->Iterations(5);

// The procedure alone, read into the query.
void BM_StockProcedure(benchmark::State& state)
{
    db::Connection c;
    c.open(bench::stationConnection(warehouse().connectionString()));
    std::vector<double> ms;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        db::Query q(c);
        q.setSql(QStringLiteral("exec P_View_CPKCMX :WSQl"));
        q.setParam(QStringLiteral("WSQl"), QString());
        q.open();
        benchmark::DoNotOptimize(q.recordCount());
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    bench::setPercentiles(state, ms);
    gProcMs = bench::medianAndP99(ms).first;
}
BENCHMARK(BM_StockProcedure)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv)
{
    bench::options().rolls = 500000;
    const int rc = bench::runWithRatios(argc, argv, {});
    const int target = bench::options().server ? 2000 : 1000;
    std::printf("%s, %d rolls in stock:\n", bench::backendName(), inStock());
    std::printf("stock list, 刷新 from the procedure to the grid shown: median %.0f ms (target <= %d ms)\n", gRefreshMs,
                target);
    std::printf("stock list, P_View_CPKCMX read into the query alone: median %.0f ms (part of the above)\n", gProcMs);
    std::printf("stages of 刷新 (medians): procedure %.0f ms, working list %.0f ms, grid told %.0f ms, painted %.0f ms\n",
                gStageMs[0], gStageMs[1], gStageMs[2], gStageMs[3]);
    std::printf("stock list as shown: %s\n", qPrintable(gFingerprint));
    bench::printRelayRoundTrip(warehouse().connectionString());
    return rc;
}
