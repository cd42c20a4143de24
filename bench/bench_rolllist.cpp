// The roll list (type 19) over 1,000,000 inspected rolls (--rolls=100k|1M|5M; --server on
// the PostgreSQL server): the list of one month (about 30,000 rolls) from the query to the
// grid shown, the search by a 4-character part of an order number over all dates, and the
// screen's opening, which reads the operator names (50 operators: 40 share most rolls, 5 have
// one roll in a thousand, 5 one roll each).
#include "BenchSupport.h"

#include "BenchScreen.h"
#include "module/inspection/U_JYOrderCDOne.h"

#include <QElapsedTimer>

namespace {

constexpr int kMonthRolls = 30000;
// Roll i belongs to order i / 100. The roll count should be a multiple of 100: with 150 rolls one
// order is inserted, and rolls 100 to 149 would name an order M1 that has no row.
constexpr int kRollsPerOrder = 100;

int rollCount() { return bench::options().rolls; }

// The operator of roll i, one of 50: rolls 5 apart by a fifth of the rolls have operators
// 45 to 49 (one roll each), one roll in a thousand operators 40 to 44, the rest 0 to 39 in turn.
constexpr char16_t kSurnames[] = u"王李张刘陈杨赵黄周吴";
// Five given names by ten surnames give 50 different names, one for each operator number.
constexpr char16_t kGivenNames[] = u"芳伟娜敏静";
// Takes k from 0 to 49: the last digit picks the surname, the tens digit the given name, so 43 is
// 刘静. From 50 on the given name's index would pass the last character.
QString operatorName(int k)
{
    return QString(QChar(kSurnames[k % 10])) + QChar(kGivenNames[k / 10]);
}
// The rarest case is tested first. operatorSql() must keep the same tests in the same order, or
// the two backends would hold different operators.
int operatorOf(int i)
{
    const int fifth = std::max(1, rollCount() / 5);
    // With 1,000,000 rolls a fifth is 200,000, so rolls 5, 200005, 400005, 600005 and 800005 get
    // operators 45 to 49. The result never reaches 50, as a count that is no multiple of 5 leaves
    // at most 4 rolls over. Below 30 rolls the fifth is 5 or less and this test matches nothing.
    if (i % fifth == 5)
        return 45 + i / fifth;
    // Roll 999 gets operator 40, roll 1999 operator 41, and roll 5999 operator 40 again.
    if (i % 1000 == 999)
        return 40 + i / 1000 % 5;
    return i % 40;
}
// The same on the server, for roll i.
QString operatorSql()
{
    // An expression over a column named i, which the query it is pasted into has to supply. i is
    // an integer there, so / drops the remainder as it does in C++.
    const QString k = QStringLiteral("(case when mod(i, %1) = 5 then 45 + i / %1 when mod(i, 1000) = 999"
                                     " then 40 + mod(i / 1000, 5) else mod(i, 40) end)")
                          .arg(std::max(1, rollCount() / 5));
    // substr counts from 1, hence the + 1 on both positions. The case expression stands in
    // brackets of its own, so that mod and / 10 apply to its whole result.
    return QStringLiteral("substr('%1', mod(%3, 10) + 1, 1) || substr('%2', %3 / 10 + 1, 1)")
        .arg(QString::fromUtf16(kSurnames), QString::fromUtf16(kGivenNames), k);
}

// The server gets the same rows from set-based statements: one by one over the network
// would take longer than the benchmark.
void fillOnServer(db::Connection& c)
{
    const int n = rollCount(), orders = n / kRollsPerOrder;
    // lpad and || work on text, so the series number is cast once here and pasted into the four
    // statements below.
    const QString o = QStringLiteral("cast(o as varchar(10))");
    // Order 1234 becomes M1234 with number DH001234 and contract HT1234. lpad would cut a number
    // longer than six digits, so order numbers stay unique up to a million orders.
    c.execute(QStringLiteral("insert into JYOrder_Main (MainId, OrderNo, ConNo, MPRTCodeName, MPRTMF, MPRTKZ)"
                             " select 'M' || %1, 'DH' || lpad(%1, 6, '0'), 'HT' || %1, '全棉府绸', '145CM', '120G'"
                             " from generate_series(0, %2) o")
                  .arg(o).arg(orders - 1));
    c.execute(QStringLiteral("insert into JYOrder_Sub (SubId, MainId, PRTColor, SOrddefstr1, PRTHX)"
                             " select 'S' || %1, 'M' || %1, '藏青', 'C-01', 'H-1' from generate_series(0, %2) o")
                  .arg(o).arg(orders - 1));
    c.execute(QStringLiteral("insert into JYOrderCon_Main (MainId, ConNo, KHConNo)"
                             " select 'M' || %1, 'HT' || %1, 'PO' from generate_series(0, %2) o")
                  .arg(o).arg(orders - 1));
    // An order has one line and one batch, so 'S' plus the order's number serves as the key of
    // both, and the rolls below use it for SubId and APId.
    c.execute(QStringLiteral("insert into JYOrder_Sub_AnPai (APID, MainId, SubId, GangNo, AOrddefstr4, AOrddefstr6)"
                             " select 'S' || %1, 'M' || %1, 'S' || %1, 'HF-1', '华丰印染', '恒力织造'"
                             " from generate_series(0, %2) o")
                  .arg(o).arg(orders - 1));
    // The age in seconds runs from 0 for the last roll to just under 30 days for the first of the
    // newest 30,000. The others start at 31 days for roll 0 and grow with i to about three years,
    // so the day between keeps them out of the month. 86400.0 makes the products numeric: 29999 *
    // 30 * 86400 would overflow a 32-bit integer. The operator expression goes in as the last
    // argument, after the other place markers are filled.
    c.execute(QStringLiteral(
                  "insert into WFB_MJJY (MJID, MainId, SubId, APId, MJXH, MJStr1, MJStr2, MJStr4, MJLen, MJTypeOther,"
                  " MJQty3, MJQty4, MJMaoZ, MJFK, MJSJKZ, MJType, Filler, FillTime)"
                  " select 'R' || i, 'M' || (i / %3), 'S' || (i / %3), 'S' || (i / %3), mod(i, %3) + 1, 'M', '未入库',"
                  " 'G1', 100, 'M', 0.3, 19.7, 20, 145, 120, '正品', %4,"
                  " to_char(localtimestamp - make_interval(secs => case when i >= %1 - %2"
                  "   then (%1 - 1 - i) * (30 * 86400.0) / %2 else 31 * 86400 + i * (3 * 365 * 86400.0) / %1 end),"
                  "   'YYYY-MM-DD HH24:MI:SS.MS')"
                  " from generate_series(0, %1 - 1) i")
                  .arg(n).arg(kMonthRolls).arg(kRollsPerOrder).arg(operatorSql()));
    c.execute(QStringLiteral("insert into WFB_MJJY_CD (MCID, MJID, CDName, CDBeg, CDEnd, CDQty)"
                             " select 'MC' || i, 'R' || i, '破洞', '1', '2', 1 from generate_series(0, %1 - 1, 5) i")
                  .arg(n));
    // PostgreSQL refuses vacuum inside a transaction block, so this function must be called with
    // none open. The fresh statistics let the planner see the real row counts before anything is
    // timed.
    c.execute(QStringLiteral("vacuum analyze"));
}

// With --plans: half the rolls put away (movement and stock row), then each list procedure
// that reads the rolls run three times with the server writing its plans (EXPLAIN ANALYZE,
// to the server's log), and the median time of each printed.
bool plansAsked = false;

// Puts away the rolls with an even number. The three statements must pick the same rolls, or
// movements, stock and roll states would disagree.
void putAwayHalfOnServer(db::Connection& c)
{
    const int n = rollCount();
    // Each movement takes its roll's inspection time, so the put-aways spread over the dates as
    // the rolls do. The slip is '9' and i / 40, which with even rolls makes 20 rolls to a slip:
    // slip 91 holds rolls 40 to 78.
    c.execute(QStringLiteral(
                  "insert into CK_BanCP_CR (BCID, CRID, CRFlag, CRType, MainId, SubId, APID, MJID, CRTime, KGQty, Qty,"
                  " QtyUnit, CPType, Filler, FillTime, RKOrdId)"
                  " select 'JR' || i, i + 1, '入库', '检验入库', 'M' || (i / %2), 'S' || (i / %2), 'S' || (i / %2),"
                  " 'R' || i, W.FillTime, 20, 100, 'M', '正品', '王芳', W.FillTime, '9' || (i / 40)"
                  " from generate_series(0, %1 - 1, 2) i join WFB_MJJY W on W.MJID = 'R' || i")
                  .arg(n).arg(kRollsPerOrder));
    // CRID i + 1 and BCID 'JR' || i repeat the movement's values, which ties the stock row to it.
    c.execute(QStringLiteral("insert into CK_BanCP_KC (CRID, BCID, MJID, KCKGQty, KCQty, KCQtyUnit)"
                             " select i + 1, 'JR' || i, 'R' || i, 20, 100, 'M' from generate_series(0, %1 - 1, 2) i")
                  .arg(n));
    // The roll's number is read back from its key, 'R8' giving 8, to match the step of 2 in the
    // series above.
    c.execute(QStringLiteral(
        "update WFB_MJJY set MJStr2 = '已入库' where mod(cast(substring(MJID, 2, 10) as integer), 2) = 0"));
    // The update left an old version of every second roll behind. Vacuum clears those, so that the
    // procedures are not timed reading past them.
    c.execute(QStringLiteral("vacuum analyze"));
}

// The auto_explain settings belong to the session, so the procedures have to run on this same
// connection for their plans to be logged.
void explainListProcedures(db::Connection& c)
{
    const QString beg = QDate::currentDate().addDays(-29).toString(Qt::ISODate);
    const QString end = QDate::currentDate().addDays(1).toString(Qt::ISODate);
    // An order from the middle of the stock: M5000 with 1,000,000 rolls.
    const QString someOrder = QStringLiteral("M%1").arg(rollCount() / kRollsPerOrder / 2);
    const QList<QPair<QString, QString>> calls{
        {QStringLiteral("P_JYOrder_HZFX20, one month"), QStringLiteral("exec P_JYOrder_HZFX20 '{b}', '{e}', 0, ' '")},
        {QStringLiteral("P_JYOrder_HZFX20, order number search"),
         QStringLiteral("exec P_JYOrder_HZFX20 '', '', 3, ' where CC.OrderNo like ''%1234%'''")},
        {QStringLiteral("P_JYOrder_HZFX 1, one month"), QStringLiteral("exec P_JYOrder_HZFX '{b}', '{e}', 1, ''")},
        {QStringLiteral("P_JYOrder_HZFX 5, one month"), QStringLiteral("exec P_JYOrder_HZFX '{b}', '{e}', 5, ''")},
        {QStringLiteral("P_View_CPKCMX, every roll in stock"), QStringLiteral("exec P_View_CPKCMX ''")},
        {QStringLiteral("P_View_order_Jd, one month"), QStringLiteral("exec P_View_order_Jd '{b}', '{e}', ''")},
        {QStringLiteral("P_View_Order_JD10 flag 0, one order"),
         QStringLiteral("exec P_View_Order_JD10 @keyNo='{o}', @flag='0'")},
        {QStringLiteral("P_Do_PrintMd10, one order"), QStringLiteral("exec P_Do_PrintMd10 '{o}', '', '0'")},
        {QStringLiteral("P_Do_PrintMd_HZ 10, one order"), QStringLiteral("exec P_Do_PrintMd_HZ '{o}', '', '10'")},
    };
    c.execute(QStringLiteral("load 'auto_explain'"));
    c.execute(QStringLiteral("set auto_explain.log_min_duration = 0"));
    // Measuring each plan step costs time itself, so the times printed below include that cost.
    c.execute(QStringLiteral("set auto_explain.log_analyze = on"));
    // Without this only the outer call would be logged, not the statements inside the procedure.
    c.execute(QStringLiteral("set auto_explain.log_nested_statements = on"));
    std::printf("list procedures on %d rolls (plans in the server's log):\n", rollCount());
    for (const auto& [label, form] : calls) {
        // Named marks are replaced instead of using arg(), which would take the %12 in the search
        // text '%1234%' for a place marker.
        const QString sql = QString(form)
                                .replace(QStringLiteral("{b}"), beg)
                                .replace(QStringLiteral("{e}"), end)
                                .replace(QStringLiteral("{o}"), someOrder);
        std::vector<double> ms;
        int rows = 0;
        // A procedure that fails gets a line with its error, and the loop goes on to the next one.
        try {
            for (int i = 0; i < 3; ++i) {
                QElapsedTimer t;
                t.start();
                rows = c.select(sql).rowCount();
                ms.push_back(t.nsecsElapsed() / 1e6);
            }
            std::printf("  %-45s %8.1f ms  %7d rows\n", label.toUtf8().constData(), bench::medianAndP99(ms).first, rows);
        } catch (const db::DbError& e) {
            std::printf("  %-45s failed: %s\n", label.toUtf8().constData(), e.message().toUtf8().constData());
        }
    }
    // -1 turns the logging off again for whatever runs later on this connection.
    c.execute(QStringLiteral("set auto_explain.log_min_duration = -1"));
}

// rollCount() / 100 orders "DH<6 digits>" of one line each, every order with a sales contract
// and its rolls in one inspection batch; the newest 30,000 rolls inspected within the last
// 30 days, the others spread over the three years before; one roll in five with a defect.
// Removed when the program ends (the file's folder, or the server database).
testing_support::TestDb& rolls()
{
    static testing_support::TestDb db(bench::backend());
    // A static initialised by a lambda: the first call fills the database and later calls return
    // at once. The benchmarks call rolls() ahead of their loops, so the filling is not timed.
    static const bool filled = [] {
        db::Connection& c = db.conn();
        if (bench::options().server) {
            fillOnServer(c);
            // --plans acts only together with --server. It also leaves half the rolls put away, so
            // the benchmarks that follow measure that stock.
            if (plansAsked) {
                putAwayHalfOnServer(c);
                explainListProcedures(c);
            }
            return true;
        }
        const int kRolls = rollCount();
        db::Transaction tr(c);
        for (int o = 0; o < kRolls / kRollsPerOrder; ++o) {
            // One set of values serves all four inserts, though no single statement uses every
            // name.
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
            " 'G1', 100, 'M', 0.3, 19.7, 20, 145, 120, '正品', :op, :t)");
        const QString defect = QStringLiteral(
            "insert into WFB_MJJY_CD (MCID, MJID, CDName, CDBeg, CDEnd, CDQty) values (:mc, :id, '破洞', '1', '2', 1)");
        // Read once, so that the rolls keep their exact spacing however long the filling takes.
        const QDateTime now = QDateTime::currentDateTime();
        for (int i = 0; i < kRolls; ++i) {
            const int o = i / kRollsPerOrder;
            // The same ages as in the server's statement, in whole seconds. With 1,000,000 rolls,
            // roll 999999 is 0 seconds old, roll 970000 is 2,591,913 and roll 0 is 31 days. qint64
            // is needed because the products pass 32 bits.
            const qint64 secondsBack = i >= kRolls - kMonthRolls ? qint64(kRolls - 1 - i) * 30 * 86400 / kMonthRolls
                                                                 : 31 * 86400 + qint64(i) * 3 * 365 * 86400 / kRolls;
            const QString id = QStringLiteral("R%1").arg(i);
            c.execute(roll, {{QStringLiteral("id"), id},
                             {QStringLiteral("m"), QStringLiteral("M%1").arg(o)},
                             {QStringLiteral("s"), QStringLiteral("S%1").arg(o)},
                             {QStringLiteral("xh"), i % kRollsPerOrder + 1},
                             {QStringLiteral("op"), operatorName(operatorOf(i))},
                             {QStringLiteral("t"), db::toDbDateTime(now.addSecs(-secondsBack))}});
            if (i % 5 == 0)
                c.execute(defect, {{QStringLiteral("mc"), QStringLiteral("MC%1").arg(i)}, {QStringLiteral("id"), id}});
        }
        tr.commit();
        // Statistics for the query planner, gathered after the commit, when all rows are in place.
        c.execute(QStringLiteral("analyze"));
        return true;
    }();
    (void)filled;
    return db;
}

// The benchmarks leave their medians in these variables for main to print. One that was filtered
// out leaves 0, which is printed as it stands.
double gListMs = 0;
double gSearchMs = 0;

void BM_ListOneMonth(benchmark::State& state)
{
    // Declared before the list, so that it is destroyed after it.
    bench::Screen s(rolls().connectionString());
    TfrmJYOrderCDOne list;
    list.show();
    // Today and the 29 days before it make 30 calendar days.
    list.BegDate->setDate(QDate::currentDate().addDays(-29));
    std::vector<double> ms;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        list.TBRafreshClick();
        // Qt queues painting until events are processed, so without this call the time would end
        // before the grid is drawn.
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
    bench::Screen s(rolls().connectionString());
    TfrmJYOrderCDOne list;
    list.show();
    // With 1,000,000 rolls the numbers run from DH000000 to DH009999. "1234" occurs in one of
    // them, "0987" in two (DH000987 and DH009870). With 100k rolls they end at DH000999, and only
    // "0987" occurs at all.
    const QStringList parts{QStringLiteral("1234"), QStringLiteral("0987"), QStringLiteral("5555"),
                            QStringLiteral("7021")};
    std::vector<double> ms;
    int i = 0;
    for (auto _ : state) {
        // Signals are held back so that nothing connected to the text change runs before the timer
        // starts; the search is called explicitly below.
        list.OrderNo->blockSignals(true);
        // Eight iterations take each of the four parts twice. The rows counter below shows the
        // last one, "7021".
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

// The screen's opening (FormShow), which reads the operator names of its "打码人" box.
double gOpeningMs = 0;
int gOperators = 0;
void BM_Opening(benchmark::State& state)
{
    bench::Screen s(rolls().connectionString());
    std::vector<double> ms;
    for (auto _ : state) {
        // A new form each time, so that no opening profits from names an earlier one has read. Its
        // construction lies outside the timer but inside the benchmark's loop, so the library's
        // own time is longer than the percentiles.
        TfrmJYOrderCDOne list;
        QElapsedTimer t;
        t.start();
        list.FormShow();
        ms.push_back(t.nsecsElapsed() / 1e6);
        gOperators = list.Filler->count();
    }
    bench::setPercentiles(state, ms);
    gOpeningMs = bench::medianAndP99(ms).first;
}
BENCHMARK(BM_Opening)->Unit(benchmark::kMillisecond)->Iterations(9);

}  // namespace

int main(int argc, char** argv)
{
    // --plans is taken out of the arguments before the benchmark runner sees them, and the flag
    // has to be set by then because rolls() reads it during the run.
    for (int i = 1; i < argc; ++i) {
        if (QByteArrayView(argv[i]) == "--plans") {
            plansAsked = true;
            // Moves the later arguments down one place: with {program, --plans, --rolls=1M} the
            // last one lands at index 1 and argc becomes 2.
            std::copy(argv + i + 1, argv + argc, argv + i);
            --argc;
            break;
        }
    }
    // The benchmarks run inside this call, so the medians printed below are filled in only once it
    // returns.
    const int rc = bench::runWithRatios(argc, argv, {});
    std::printf("%s, %d rolls stored:\n", bench::backendName(), rollCount());
    std::printf("roll list, one month (%d rolls) from query to grid shown: median %.0f ms (target <= 1000 ms)\n",
                kMonthRolls, gListMs);
    std::printf("roll list, search by a 4-character order number: median %.0f ms (target <= 300 ms)\n", gSearchMs);
    std::printf("roll list, opening with the operator names (%d entries in the box): median %.1f ms (target: flat, the same"
                " at 100k, 1M and 5M rolls)\n",
                gOperators, gOpeningMs);
    return rc;
}
