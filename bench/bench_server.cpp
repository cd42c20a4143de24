// The data layer on the PostgreSQL server: reading a large result against a raw libpq loop
// over the same table, and numbers drawn by eight stations at once.
// Needs a server: TEXTILE_TEST_PG as test.sh sets it (see README, "Benchmarks").
#include "BenchSupport.h"

#include "database/Database.h"
#include "platform/data/Query.h"

#include <libpq-fe.h>

#include <QElapsedTimer>
#include <QSet>

#include <algorithm>
#include <mutex>

namespace {

using bench::kCols;
using bench::kRows;

// Dropped from the server when the program ends.
testing_support::TestDb& serverTable()
{
    static testing_support::TestDb table(testing_support::Backend::PostgreSQL);
    static testing_support::TestDb* t = [] {
        auto* db = &table;
        QStringList defs, values;
        for (int c = 0; c < kCols; ++c) {
            defs << QStringLiteral("Col%1 %2").arg(c).arg(c < 10 ? "varchar(30) collate CI" : c < 15 ? "int" : "float");
            values << (c < 10   ? QStringLiteral("'府绸' || r || '-%1'").arg(c)
                       : c < 15 ? QStringLiteral("r * %1").arg(c)
                                : QStringLiteral("r * 0.25 + %1").arg(c));
        }
        db->conn().execute(QStringLiteral("create table Big (%1)").arg(defs.join(u',')));
        db->conn().execute(QStringLiteral("insert into Big select %1 from generate_series(0, %2) as g(r)")
                               .arg(values.join(u','))
                               .arg(kRows - 1));
        db->conn().execute(QStringLiteral("vacuum analyze Big"));
        return db;
    }();
    return *t;
}

// The baseline: one libpq query, every value read into its natural form (texts as QString).
qint64 rawLibpqRead(PGconn* conn)
{
    PGresult* r = PQexec(conn, "select * from Big");
    qint64 sink = 0;
    const int rows = PQntuples(r);
    for (int row = 0; row < rows; ++row) {
        for (int c = 0; c < kCols; ++c) {
            const char* v = PQgetvalue(r, row, c);
            if (c < 10)
                sink += QString::fromUtf8(v, PQgetlength(r, row, c)).size();
            else if (c < 15)
                sink += std::strtoll(v, nullptr, 10);
            else
                sink += qint64(std::strtod(v, nullptr));
        }
    }
    PQclear(r);
    return sink;
}

// The product and the baseline in alternating rounds (bench::alternate): the medians.
bench::Sides gRead;
void BM_ServerReadAgainstRawLibpq(benchmark::State& state)
{
    auto& t = serverTable();
    const bench::RawPg pg(t.connectionString());
    PGconn* conn = pg.get();
    bench::alternate(state, gRead, [&] { benchmark::DoNotOptimize(rawLibpqRead(conn)); },
                     [&] { benchmark::DoNotOptimize(bench::readBigByName(t.conn())); });
}
BENCHMARK(BM_ServerReadAgainstRawLibpq)->Unit(benchmark::kMillisecond)->Iterations(15);

// Eight stations, each on its own connection, drawing from one counter as fast as they can.
std::mutex drawnLock;
QSet<QString> drawn;
qint64 draws = 0;
double drawSeconds = 0, drawRate = 0;

void BM_ServerNumberDraws8(benchmark::State& state)
{
    auto& t = serverTable();
    db::Connection conn;
    conn.open(t.connectionString());
    QStringList mine;
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state) {
        db::Query q(conn);
        q.setSql(QStringLiteral("exec Get_SY_MaxBH 'JS','JYOrder_Sub',6,1"));
        q.open();
        mine << q["MaxBH"].asString();
    }
    std::lock_guard<std::mutex> lock(drawnLock);
    for (const QString& n : mine)
        drawn.insert(n);
    draws += mine.size();
    state.SetItemsProcessed(state.iterations());
    drawSeconds = std::max(drawSeconds, timer.nsecsElapsed() / 1e9);
    drawRate = drawSeconds > 0 ? double(draws) / drawSeconds : 0;
}
BENCHMARK(BM_ServerNumberDraws8)->Threads(8)->UseRealTime()->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace

int main(int argc, char** argv)
{
    if (testing_support::serverConnectionString().isEmpty()) {
        std::fprintf(stderr, "bench_server: TEXTILE_TEST_PG names no server (see README, Benchmarks)\n");
        return 2;
    }
    database::install();
    const int rc = bench::runWithRatios(argc, argv, {});
    bench::printSides("server query read by name / raw libpq read", gRead, 1.3);
    std::printf("numbers drawn by 8 stations: %lld at %.0f/s (target >= 3000/s), duplicates: %lld (target 0)\n", draws,
                drawRate, draws - qint64(drawn.size()));
    return rc;
}
