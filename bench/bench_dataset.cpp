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

void BM_RawSqliteRead(benchmark::State& state)
{
    bench::rawSqliteRead(state);
}
// The same baseline as bench_data's, measured the same way.
BENCHMARK(BM_RawSqliteRead)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The copy alone: the query is already open.
void BM_CopyIntoDataSet(benchmark::State& state)
{
    auto& t = bench::bigTable();
    db::Query q(t.conn());
    q.setSql(QStringLiteral("select * from Big"));
    q.open();
    for (auto _ : state) {
        db::DataSet ds;
        copyIntoWorkingCopy(q, ds);
        benchmark::DoNotOptimize(ds.recordCount());
    }
}
BENCHMARK(BM_CopyIntoDataSet)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// A list's refresh: run the query, then copy its result.
void BM_OpenAndCopy(benchmark::State& state)
{
    auto& t = bench::bigTable();
    for (auto _ : state) {
        db::Query q(t.conn());
        q.setSql(QStringLiteral("select * from Big"));
        q.open();
        db::DataSet ds;
        copyIntoWorkingCopy(q, ds);
        benchmark::DoNotOptimize(ds.recordCount());
    }
}
BENCHMARK(BM_OpenAndCopy)->Unit(benchmark::kMillisecond)->MinTime(1.0);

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

void BM_FilterDataSet(benchmark::State& state)
{
    db::DataSet& ds = loaded();
    for (auto _ : state) {
        ds.applyFilter(QString::fromUtf8(kFilter));
        benchmark::DoNotOptimize(ds.recordCount());
    }
    state.counters["rows"] = double(ds.recordCount());
}
BENCHMARK(BM_FilterDataSet)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The same comparisons written out by hand over the same rows.
void BM_FilterHandLoop(benchmark::State& state)
{
    const db::RowSet& rows = loaded().rows();
    const QString w1 = QStringLiteral("7"), w2 = QStringLiteral("3"), ne = QStringLiteral("府绸12377-9");
    std::vector<int> out;
    for (auto _ : state) {
        out.clear();
        for (int r = 0; r < rows.rowCount(); ++r) {
            if (rows.text(r, 0).contains(w1, Qt::CaseInsensitive) && rows.text(r, 1).contains(w2, Qt::CaseInsensitive)
                && rows.text(r, 9).compare(ne, Qt::CaseInsensitive) != 0)
                out.push_back(r);
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["rows"] = double(out.size());
}
BENCHMARK(BM_FilterHandLoop)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv)
{
    database::install();
    return bench::runWithRatios(
        argc, argv,
        {{"query open + copy into data set / raw sqlite3_step read", "BM_OpenAndCopy/min_time:1.000",
          "BM_RawSqliteRead/min_time:2.000", 1.5},
         {"copy into data set alone / raw sqlite3_step read", "BM_CopyIntoDataSet/min_time:1.000",
          "BM_RawSqliteRead/min_time:2.000", 1.5},
         {"data set filter (3 conditions) / hand-written loop", "BM_FilterDataSet/min_time:1.000",
          "BM_FilterHandLoop/min_time:1.000", 3.0}});
}
