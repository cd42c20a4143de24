// The data layer against raw SQLite: reading a large result, and drawing numbers.
#include "BenchSupport.h"

#include "database/Database.h"
#include "platform/data/Query.h"

namespace {

// Reading by name through the data layer against raw sqlite3_step with texts as QString
// (what reading by name hands back), in alternating rounds.
bench::Sides gRead;
void BM_QueryReadByNameAgainstRawSqlite(benchmark::State& state)
{
    auto& t = bench::bigTable();
    bench::RawSqlite raw;
    bench::alternate(
        state, gRead, [&] { raw.read(bench::Texts::AsQString); },
        [&] { benchmark::DoNotOptimize(bench::readBigByName(t.conn())); });
}
BENCHMARK(BM_QueryReadByNameAgainstRawSqlite)->Unit(benchmark::kMillisecond)->Iterations(15);

void BM_QueryOpenOnly(benchmark::State& state)
{
    auto& t = bench::bigTable();
    for (auto _ : state) {
        db::Query q(t.conn());
        q.setSql(QStringLiteral("select * from Big"));
        q.open();
        benchmark::DoNotOptimize(q.recordCount());
    }
}
BENCHMARK(BM_QueryOpenOnly)->Unit(benchmark::kMillisecond);

void BM_NumberDraws(benchmark::State& state)
{
    auto& t = bench::bigTable();
    int i = 0;
    for (auto _ : state) {
        db::Transaction tr(t.conn());
        db::Query q(t.conn());
        q.setSql(QStringLiteral("exec Get_SY_MaxBH 'JS','JYOrder_Sub',4,1"));
        q.open();
        benchmark::DoNotOptimize(q["MaxBH"].asString());
        tr.commit();
        ++i;
    }
    state.counters["draws/s"] = benchmark::Counter(double(i), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_NumberDraws)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    database::install();
    const int rc = bench::runWithRatios(argc, argv, {});
    bench::printSides("query read by name / raw sqlite3_step read", gRead, 1.5);
    return rc;
}
