// The working copy on a list's refresh path: copying a large result into the data set, and
// filtering it in memory, against raw SQLite reading and a hand-written loop.
#include "BenchSupport.h"

#include "database/Database.h"
#include "platform/data/DataSet.h"
#include "platform/data/Query.h"


namespace {

using bench::kCols;
using bench::kRows;

// The working copy's shape: every result field plus the four list fields.
void copyIntoWorkingCopy(const db::Query& q, db::DataSet& ds)
{
    QList<db::FieldDef> defs;
    for (int i = 0; i < q.fieldCount(); ++i)
        defs << q.fieldDef(i);
    defs << db::FieldDef{"Sflag", db::FieldType::Text, 1} << db::FieldDef{"Sindex", db::FieldType::Integer, 0}
         << db::FieldDef{"Ssel", db::FieldType::Boolean, 0} << db::FieldDef{"SDefNote", db::FieldType::Text, 20};
    ds.setFields(defs);
    ds.createDataSet();
    db::DataSet::DisplaySuspender quiet(ds);
    ds.appendRows(q.rows(), [](db::DataSet::TailWriter& w, int r) {
        w.putText("1", 1);
        w.putInt(r + 1);
        w.putBool(false);
        w.putText("", 0);
    });
    ds.first();
}

// The baseline of the copies: raw sqlite3_step keeping every text as its UTF-8 bytes
// copied into one buffer, as the product's copy stores them (no QString on either side).
bench::Sides gCopy, gOpenAndCopy, gFilter;

// The copy alone (the query is already open) against the raw read, in alternating rounds.
void BM_CopyIntoDataSetAgainstRaw(benchmark::State& state)
{
    bench::RawSqlite raw;
    db::Query q(bench::bigTable().conn());
    q.setSql(QStringLiteral("select * from Big"));
    q.open();
    bench::alternate(state, gCopy, [&] { raw.read(bench::Texts::AsBytes); },
                     [&] {
                         db::DataSet ds;
                         copyIntoWorkingCopy(q, ds);
                         benchmark::DoNotOptimize(ds.recordCount());
                     });
}
BENCHMARK(BM_CopyIntoDataSetAgainstRaw)->Unit(benchmark::kMillisecond)->Iterations(15);

// A list's refresh, the query run and its result copied, against the raw read.
void BM_OpenAndCopyAgainstRaw(benchmark::State& state)
{
    bench::RawSqlite raw;
    db::Connection& c = bench::bigTable().conn();
    bench::alternate(state, gOpenAndCopy, [&] { raw.read(bench::Texts::AsBytes); },
                     [&] {
                         db::Query q(c);
                         q.setSql(QStringLiteral("select * from Big"));
                         q.open();
                         db::DataSet ds;
                         copyIntoWorkingCopy(q, ds);
                         benchmark::DoNotOptimize(ds.recordCount());
                     });
}
BENCHMARK(BM_OpenAndCopyAgainstRaw)->Unit(benchmark::kMillisecond)->Iterations(15);

db::DataSet& loaded()
{
    static db::DataSet* ds = [] {
        db::Query q(bench::bigTable().conn());
        q.setSql(QStringLiteral("select * from Big"));
        q.open();
        auto* d = new db::DataSet;
        copyIntoWorkingCopy(q, *d);
        return d;
    }();
    return *ds;
}

// Two contains-words and an exact match, joined by "and", as a search panel builds them.
const char* const kFilter = "Col0 like '%7%' and Col1 like '%3%' and Col9<>'府绸12377-9'";

// The filter against the same comparisons written out by hand over the same rows, in
// alternating rounds.
void BM_FilterDataSetAgainstHandLoop(benchmark::State& state)
{
    db::DataSet& ds = loaded();
    const db::RowSet& rows = ds.rows();
    const QString w1 = QStringLiteral("7"), w2 = QStringLiteral("3"), ne = QStringLiteral("府绸12377-9");
    std::vector<int> out;
    bench::alternate(
        state, gFilter,
        [&] {
            out.clear();
            for (int r = 0; r < rows.rowCount(); ++r) {
                if (rows.text(r, 0).contains(w1, Qt::CaseInsensitive)
                    && rows.text(r, 1).contains(w2, Qt::CaseInsensitive)
                    && rows.text(r, 9).compare(ne, Qt::CaseInsensitive) != 0)
                    out.push_back(r);
            }
            benchmark::DoNotOptimize(out.data());
        },
        [&] {
            ds.applyFilter(QString::fromUtf8(kFilter));
            benchmark::DoNotOptimize(ds.recordCount());
        });
    state.counters["rows"] = double(ds.recordCount());
    state.counters["hand_rows"] = double(out.size());
}
BENCHMARK(BM_FilterDataSetAgainstHandLoop)->Unit(benchmark::kMillisecond)->Iterations(15);

}  // namespace

int main(int argc, char** argv)
{
    database::install();
    const int rc = bench::runWithRatios(argc, argv, {});
    bench::printSides("query open + copy into data set / raw sqlite3_step read", gOpenAndCopy, 1.5);
    bench::printSides("copy into data set alone / raw sqlite3_step read", gCopy, 1.5);
    bench::printSides("data set filter (3 conditions) / hand-written loop", gFilter, 3.0);
    return rc;
}
