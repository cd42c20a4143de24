// The data layer against raw SQLite: reading a large result, and drawing numbers.
#include "BenchSupport.h"

#include "database/Database.h"
#include "platform/data/Query.h"

namespace {

void BM_RawSqliteRead(benchmark::State& state)
{
    bench::rawSqliteRead(state);
}
BENCHMARK(BM_RawSqliteRead)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_QueryReadByName(benchmark::State& state)
{
    auto& t = bench::bigTable();
    for (auto _ : state)
        benchmark::DoNotOptimize(bench::readBigByName(t.conn()));
}
BENCHMARK(BM_QueryReadByName)->Unit(benchmark::kMillisecond)->MinTime(2.0);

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
    return bench::runWithRatios(argc, argv,
                                {{"query read by name / raw sqlite3_step read", "BM_QueryReadByName/min_time:2.000",
                                  "BM_RawSqliteRead/min_time:2.000", 1.5}});
}
