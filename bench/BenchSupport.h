#pragma once
// Runs the registered benchmarks, then prints the ratios asked for: "name / baseline".
#include <benchmark/benchmark.h>

#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "tests/support/TestDb.h"

#include <sqlite3.h>

#include <QApplication>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration)
                times[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

constexpr int kRows = 100000;
constexpr int kCols = 20;

// One database for the whole run: table Big, 100,000 rows of 10 text, 5 integer and
// 5 float columns named Col0..Col19.
inline testing_support::TestDb& bigTable()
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
                QVariant v = c < 10   ? QVariant(QStringLiteral("府绸%1-%2").arg(r).arg(c))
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

// The baseline every ratio is taken against: a plain sqlite3_step loop reading every
// value into its natural form (texts as QString).
inline void rawSqliteRead(benchmark::State& state)
{
    auto& t = bigTable();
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

// Opens "select * from Big" through the data layer and reads every value by field name in
// its natural form, as the screens read their lists.
inline qint64 readBigByName(db::Connection& conn)
{
    static const QStringList names = [] {
        QStringList n;
        for (int c = 0; c < kCols; ++c)
            n << QStringLiteral("Col%1").arg(c);
        return n;
    }();
    db::Query q(conn);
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
    return sink;
}

// ratios: {label, numerator benchmark, denominator benchmark, target}
inline int runWithRatios(int argc, char** argv,
                         const std::vector<std::tuple<std::string, std::string, std::string, double>>& ratios)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    for (const auto& [label, num, den, target] : ratios) {
        const auto a = reporter.times.find(num), b = reporter.times.find(den);
        if (a == reporter.times.end() || b == reporter.times.end())
            continue;
        std::printf("%-60s %6.2fx  (target <= %.1fx)\n", label.c_str(), a->second / b->second, target);
    }
    return 0;
}

}  // namespace bench
