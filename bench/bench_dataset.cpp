// The working copy on a list's refresh path: copying a large result into the data set, and
// filtering it in memory, against raw SQLite reading and a hand-written loop.
#include "BenchSupport.h"

#include "database/Database.h"
#include "platform/data/DataSet.h"
#include "platform/data/Query.h"
#include "tests/support/TestDb.h"

#include <sqlite3.h>

namespace {

constexpr int kRows = 100000;
constexpr int kCols = 20;

// 10 text, 5 integer, 5 float columns, as the data layer's own benchmark.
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
BENCHMARK(BM_RawSqliteRead)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The copy alone: the query is already open.
void BM_CopyIntoDataSet(benchmark::State& state)
{
    auto& t = fixture();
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
    auto& t = fixture();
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
        db::Query q(fixture().conn());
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
          "BM_RawSqliteRead/min_time:1.000", 1.5},
         {"copy into data set alone / raw sqlite3_step read", "BM_CopyIntoDataSet/min_time:1.000",
          "BM_RawSqliteRead/min_time:1.000", 1.5},
         {"data set filter (3 conditions) / hand-written loop", "BM_FilterDataSet/min_time:1.000",
          "BM_FilterHandLoop/min_time:1.000", 3.0}});
}
