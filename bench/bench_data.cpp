// The data layer against raw SQLite: reading a large result, and drawing numbers.
#include "BenchSupport.h"

#include "database/Database.h"
#include "platform/data/Query.h"
#include "tests/support/TestDb.h"

#include <sqlite3.h>

namespace {

constexpr int kRows = 100000;
constexpr int kCols = 20;

QStringList columnNames()
{
    QStringList names;
    for (int c = 0; c < kCols; ++c)
        names << QStringLiteral("Col%1").arg(c);
    return names;
}

// 10 text, 5 integer, 5 float columns.
testing_support::TestDb& fixture()
{
    static testing_support::TestDb* t = [] {
        auto* db = new testing_support::TestDb;
        QStringList defs;
        for (int c = 0; c < kCols; ++c)
            defs << QStringLiteral("Col%1 %2").arg(c).arg(c < 10 ? "varchar(30) collate CI" : c < 15 ? "int" : "float");
        db->conn().execute(QStringLiteral("create table Big (%1)").arg(defs.join(u',')));
        db::Transaction tr(db->conn());
        QStringList marks;
        for (int c = 0; c < kCols; ++c)
            marks << QStringLiteral(":p%1").arg(c);
        const QString insert = QStringLiteral("insert into Big values (%1)").arg(marks.join(u','));
        for (int r = 0; r < kRows; ++r) {
            db::Params p;
            for (int c = 0; c < kCols; ++c) {
                QVariant v = c < 10 ? QVariant(QStringLiteral("府绸%1-%2").arg(r).arg(c))
                             : c < 15 ? QVariant(r * c)
                                      : QVariant(r * 0.25 + c);
                p.append({QStringLiteral("p%1").arg(c), v});
            }
            db->conn().execute(insert, p);
        }
        tr.commit();
        return db;
    }();
    return *t;
}

void BM_RawSqliteRead(benchmark::State& state)
{
    auto& t = fixture();
    sqlite3* db = nullptr;
    sqlite3_open_v2(t.path().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "select * from Big", -1, &st, nullptr);
        qint64 sink = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < kCols; ++c) {
                switch (sqlite3_column_type(st, c)) {
                case SQLITE_INTEGER:
                    sink += sqlite3_column_int64(st, c);
                    break;
                case SQLITE_FLOAT:
                    sink += qint64(sqlite3_column_double(st, c));
                    break;
                case SQLITE_TEXT:
                    sink += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                              sqlite3_column_bytes(st, c))
                                .size();
                    break;
                default:
                    break;
                }
            }
        }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(sink);
    }
    sqlite3_close(db);
}
BENCHMARK(BM_RawSqliteRead)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_QueryReadByName(benchmark::State& state)
{
    auto& t = fixture();
    const QStringList names = columnNames();
    for (auto _ : state) {
        db::Query q(t.conn());
        q.setSql(QStringLiteral("select * from Big"));
        q.open();
        qint64 sink = 0;
        for (q.first(); !q.eof(); q.next()) {
            for (int c = 0; c < kCols; ++c) {
                const db::Field f = q.field(names[c]);
                if (c < 10)
                    sink += f.asString().size();
                else if (c < 15)
                    sink += f.asInt();
                else
                    sink += qint64(f.asFloat());
            }
        }
        benchmark::DoNotOptimize(sink);
    }
}
BENCHMARK(BM_QueryReadByName)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_QueryOpenOnly(benchmark::State& state)
{
    auto& t = fixture();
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
    auto& t = fixture();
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
