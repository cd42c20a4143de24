// Opening a large list in the grid: query, working copy and the grid shown (offscreen),
// against query and working copy alone; then grouping and re-sorting the shown rows.
#include "BenchSupport.h"

#include "database/Database.h"
#include "platform/data/DataSet.h"
#include "platform/data/Query.h"
#include "platform/ui/grid/Grid.h"
#include "tests/support/TestDb.h"

#include <QApplication>
#include <QTableView>

namespace {

// The report titles in main() spell out 100,000, so a change here has to be made there too.
constexpr int kRows = 100000;

// An order-line list: 8 texts, 2 integers, 4 floats; colours and customers repeat.
testing_support::TestDb& fixture()
{
    // An object, not a pointer: what it made goes when the program ends.
    static testing_support::TestDb made;
    // The initialiser of a function-local static runs once, on the first call, so the table is
    // created and filled a single time and later calls hand back the same database.
    static testing_support::TestDb* t = [] {
        auto* db = &made;
        db->conn().execute(QStringLiteral(
            "create table Lines (OrderNo varchar(20), ConNo varchar(20), Customer varchar(40), PRTColor varchar(20), "
            "MPRTCode varchar(20), MPRTName varchar(40), Unit varchar(4), Note varchar(60), PS int, Sindex0 int, "
            "Qty float, Price float, Money float, KgQty float)"));
        // One transaction spans the whole fill, so the 100,000 inserts share a single commit.
        db::Transaction tr(db->conn());
        const QString insert = QStringLiteral(
            "insert into Lines values (:a,:b,:c,:d,:e,:f,:g,:h,:i,:j,:k,:l,:m,:n)");
        for (int r = 0; r < kRows; ++r) {
            // All values follow from r, so each run gets the same data. For r = 1234: order
            // JY0001234, contract HT154, customer 234, colour 13, code P334, unit M, PS 14, Qty
            // 234 * 1.5 = 351, Price 12.5 + 2 = 14.5, Money 5089.5 and KgQty 12.34.
            db->conn().execute(insert, {{"a", QStringLiteral("JY%1").arg(r, 7, 10, QLatin1Char('0'))},
                                        {"b", QStringLiteral("HT%1").arg(r / 8)},
                                        {"c", QStringLiteral("客户%1").arg(r % 500)},
                                        {"d", QStringLiteral("颜色%1").arg(r % 37)},
                                        {"e", QStringLiteral("P%1").arg(r % 900)},
                                        {"f", QStringLiteral("全棉府绸%1").arg(r % 900)},
                                        {"g", r % 3 ? QStringLiteral("M") : QStringLiteral("Kg")},
                                        {"h", QStringLiteral("备注%1").arg(r)},
                                        {"i", r % 20},
                                        {"j", r},
                                        {"k", (r % 1000) * 1.5},
                                        {"l", 12.5 + r % 7},
                                        {"m", (r % 1000) * 1.5 * (12.5 + r % 7)},
                                        {"n", r * 0.01}});
        }
        tr.commit();
        return db;
    }();
    return *t;
}

void copyIntoWorkingCopy(const db::Query& q, db::DataSet& ds)
{
    QList<db::FieldDef> defs;
    for (int i = 0; i < q.fieldCount(); ++i)
        defs << q.fieldDef(i);
    defs << db::FieldDef{"Sflag", db::FieldType::Text, 1} << db::FieldDef{"Sindex", db::FieldType::Integer, 0}
         << db::FieldDef{"Ssel", db::FieldType::Boolean, 0} << db::FieldDef{"SDefNote", db::FieldType::Text, 20};
    // Lives until the function returns, so it spans the change of fields as well as the append and
    // first(): the data set may already be attached to a grid, as ListGrid's is.
    db::DataSet::DisplaySuspender quiet(ds);
    ds.setFields(defs);
    ds.createDataSet();
    // The puts must follow the order and types of the four fields added to defs above: Sflag "1",
    // Sindex counting from 1 (row 0 gets 1), Ssel false, SDefNote empty.
    ds.appendRows(q.rows(), [](db::DataSet::TailWriter& w, int r) {
        w.putText("1", 1);
        w.putInt(r + 1);
        w.putBool(false);
        w.putText("", 0);
    });
    ds.first();
}

// Runs the query anew and rebuilds the fields on each call, so the rounds can repeat it on the
// same data set.
void openList(db::DataSet& ds)
{
    db::Query q(fixture().conn());
    q.setSql(QStringLiteral("select * from Lines"));
    q.open();
    copyIntoWorkingCopy(q, ds);
}

// The list grid as a screen declares it: every column, sums in the footer.
struct ListGrid {
    ui::Grid grid;
    // Initialised from grid, so it must stay declared after it.
    ui::GridTableView* v = grid.view();
    db::DataSet ds;
    ListGrid()
    {
        // Sindex0 is the one table column not shown; the 13 others become v1Column1 to v1Column13.
        const char* fields[] = {"OrderNo", "ConNo", "Customer", "PRTColor", "MPRTCode", "MPRTName", "Unit",
                                "Note", "PS", "Qty", "Price", "Money", "KgQty"};
        QList<ui::ColumnSpec> specs;
        int i = 1;
        for (const char* f : fields) {
            ui::ColumnSpec s{.name = QStringLiteral("v1Column%1").arg(i++), .caption = QString::fromLatin1(f),
                             .field = QString::fromLatin1(f), .width = 80};
            // QByteArray compares the characters; a bare == on the two char pointers would compare
            // addresses.
            if (QByteArray(f) == "Qty" || QByteArray(f) == "Money") {
                s.footerKind = ui::SummaryKind::Sum;
                s.footerFormat = QStringLiteral("#,0.00");
                s.displayFormat = QStringLiteral("#,0.00");
            }
            specs << s;
        }
        // Ssel is no column of Lines: it comes from the fields copyIntoWorkingCopy() adds.
        specs << ui::ColumnSpec{.name = "v1Ssel", .caption = "选择", .field = "Ssel", .editor = ui::EditorKind::CheckBox};
        v->addColumns(specs);
        v->setShowFooter(true);
        v->setRowIndicator(true);
        // The data set is still empty here; openList() fills it later, with the grid already
        // attached.
        v->setDataSet(&ds);
        grid.resize(1280, 720);
        grid.show();
        // Handles the events that showing the grid has queued, so they don't fall into the first
        // timed round.
        QApplication::processEvents();
    }
    void paint()
    {
        // repaint() paints before it returns, where update() would only queue the work and let it
        // slip out of the timing.
        grid.repaint();
        v->table()->viewport()->repaint();
    }
};

// Each grid step against query + copy alone (the baseline), in alternating rounds.
bench::Sides gShown, gGroup, gResort;

void BM_QueryCopyAndGridAgainstQueryAndCopy(benchmark::State& state)
{
    db::DataSet base;
    ListGrid g;
    // Both sides run the same query and copy, each into its own data set, so what the second takes
    // beyond the first is the grid's share.
    bench::alternate(state, gShown, [&] { openList(base); },
                     [&] {
                         openList(g.ds);
                         g.paint();
                         benchmark::DoNotOptimize(g.v->footerText(g.v->columnByField("Qty")));
                     });
    state.counters["rows"] = double(g.v->shownRowCount());
}
BENCHMARK(BM_QueryCopyAndGridAgainstQueryAndCopy)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_GroupByColourAgainstQueryAndCopy(benchmark::State& state)
{
    db::DataSet base;
    ListGrid g;
    openList(g.ds);
    ui::GridColumn* colour = g.v->columnByField("PRTColor");
    // The list is loaded beforehand, so the second side times grouping and painting only. The last
    // step undoes the grouping, so each round starts from ungrouped rows.
    bench::alternate(
        state, gGroup, [&] { openList(base); },
        [&] {
            g.v->groupBy(colour);
            g.paint();
        },
        [&] { g.v->clearGrouping(); });
    // The rounds end with the grouping cleared, so it is set once more for the counter; r % 37
    // makes 37 colours.
    g.v->groupBy(colour);
    state.counters["groups"] = double(g.v->shownRowCount());
}
BENCHMARK(BM_GroupByColourAgainstQueryAndCopy)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ResortGroupedAgainstQueryAndCopy(benchmark::State& state)
{
    db::DataSet base;
    ListGrid g;
    openList(g.ds);
    g.v->groupBy(g.v->columnByField("PRTColor"));
    // With the groups open the re-sort has the rows themselves to show, not just the group lines.
    g.v->expandAll();
    ui::GridColumn* qty = g.v->columnByField("Qty");
    bool down = false;
    bench::alternate(state, gResort, [&] { openList(base); },
                     [&] {
                         // The direction flips each round, as asking again for the order already
                         // in place could leave nothing to sort. Qty has 1,000 distinct values (0
                         // to 1498.5) over 100,000 rows, so each occurs 100 times.
                         g.v->sortBy(qty, down ? ui::SortOrder::Descending : ui::SortOrder::Ascending);
                         g.paint();
                         down = !down;
                     });
    state.counters["shown"] = double(g.v->shownRowCount());
}
BENCHMARK(BM_ResortGroupedAgainstQueryAndCopy)->Unit(benchmark::kMillisecond)->Iterations(10);

// Has no baseline and so no line in main()'s report: its time shows only in the benchmark's own
// output.
void BM_ResortPlain(benchmark::State& state)
{
    ListGrid g;
    openList(g.ds);
    ui::GridColumn* qty = g.v->columnByField("Qty");
    bool down = false;
    for (auto _ : state) {
        g.v->sortBy(qty, down ? ui::SortOrder::Descending : ui::SortOrder::Ascending);
        g.paint();
        down = !down;
    }
}
BENCHMARK(BM_ResortPlain)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv)
{
    database::install();
    // Qt picks its platform plugin when the QApplication is constructed, so this must come first;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    {
        QApplication app(argc, argv);  // the fixture is built, and read once, before any timing
        db::DataSet warm;
        openList(warm);
    }
    const int rc = bench::runWithRatios(argc, argv, {});
    // The sides are filled while the benchmarks run, so they can be printed only after
    // runWithRatios() returns.
    bench::printSides("open list: query + copy + grid shown / query + copy", gShown, 2.0);
    bench::printSides("group 100,000 rows by colour / query + copy", gGroup, 1.5);
    bench::printSides("re-sort 100,000 grouped rows / query + copy", gResort, 1.5);
    return rc;
}
