#pragma once
// Runs the registered benchmarks, then prints the ratios asked for: "name / baseline".
#include <benchmark/benchmark.h>

#include "database/Database.h"
#include "platform/data/Connection.h"
#include "platform/data/PgDriver.h"
#include "platform/data/Query.h"
#include "tests/support/RoundTrips.h"
#include "tests/support/TestDb.h"
#include "DelayRelay.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace bench {

// What the command line asks besides the benchmark library's own flags (taken out before it
// reads them): --rolls=100k|1M|5M (or a plain number) and --server, to run on the PostgreSQL
// server named by TEXTILE_TEST_PG instead of the embedded database.
struct Options {
    int rolls = 1000000;
    bool server = false;
    double delayMs = 0;  // --delay-ms=…: the stations reach the server through a relay holding each chunk that long, each way
};
inline Options& options()
{
    static Options o;
    return o;
}
inline void readOptions(int& argc, char** argv)
{
    int out = 1;
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a.startsWith("--rolls=")) {
            QByteArray v = a.mid(8).toLower();
            int scale = 1;
            if (v.endsWith('k'))
                scale = 1000, v.chop(1);
            else if (v.endsWith('m'))
                scale = 1000000, v.chop(1);
            const int n = v.toInt();
            if (n <= 0) {
                std::fprintf(stderr, "--rolls: give 100k, 1M, 5M or a number\n");
                std::exit(2);
            }
            options().rolls = n * scale;
        } else if (a == "--server") {
            options().server = true;
        } else if (a.startsWith("--delay-ms=")) {
            bool ok = false;
            options().delayMs = a.mid(11).toDouble(&ok);
            if (!ok || options().delayMs < 0) {
                std::fprintf(stderr, "--delay-ms: give the delay each way in ms (0.25: a round trip of 0.5 ms)\n");
                std::exit(2);
            }
        } else {
            argv[out++] = argv[i];
        }
    }
    argc = out;
    if (options().delayMs > 0 && !options().server) {
        std::fprintf(stderr, "--delay-ms needs --server\n");
        std::exit(2);
    }
    if (options().server && testing_support::serverConnectionString().isEmpty()) {
        std::fprintf(stderr, "--server: TEXTILE_TEST_PG names no server (see README, Benchmarks)\n");
        std::exit(2);
    }
}
inline testing_support::Backend backend()
{
    return options().server ? testing_support::Backend::PostgreSQL : testing_support::Backend::SQLite;
}
inline const char* backendName()
{
    if (options().delayMs > 0) {
        static const std::string name = "PostgreSQL at " + std::to_string(options().delayMs * 2).substr(0, 4)
                                        + " ms round trip";
        return name.c_str();
    }
    return options().server ? "PostgreSQL" : "SQLite";
}

// The connection string a station uses: with --delay-ms, through the delaying relay (started
// on first use, in this process), else the one given. Filling the database does not use it.
inline QString stationConnection(const QString& connectionString)
{
    if (options().delayMs <= 0)
        return connectionString;
    const db::ConnectionString cs(connectionString);
    static DelayRelay relay(cs.value(QStringLiteral("Host")).toStdString(), cs.value(QStringLiteral("Port")).toInt(),
                            options().delayMs);
    return connectionString + QStringLiteral(";Host=127.0.0.1;Port=%1").arg(relay.port());
}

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
    // An object, not a pointer: what it made goes when the program ends.
    static testing_support::TestDb made;
    static testing_support::TestDb* t = [] {
        auto* db = &made;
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
        // Every reader reads the file itself, not pages still in the log.
        db->conn().execute(QStringLiteral("pragma wal_checkpoint(truncate)"));
        return db;
    }();
    return *t;
}

// How the raw loop keeps a text: as a QString (what a screen reading by name gets) or as
// its UTF-8 bytes copied into one buffer (what a row set or a working copy stores).
enum class Texts { AsQString, AsBytes };

inline void rawSqliteReadOnce(sqlite3* db, Texts texts)
{
    static std::string bytes;
    bytes.clear();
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
            case SQLITE_TEXT: {
                const char* v = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
                const int n = sqlite3_column_bytes(st, c);
                if (texts == Texts::AsQString)
                    sink += QString::fromUtf8(v, n).size();
                else
                    bytes.append(v, size_t(n));
                break;
            }
            default:
                break;
            }
        }
    }
    sqlite3_finalize(st);
    sink += qint64(bytes.size());
    benchmark::DoNotOptimize(sink);
}

// The baseline every ratio on the embedded database is taken against: a plain
// sqlite3_step loop over Big on a read-only handle of its own, every value read into its
// natural form.
class RawSqlite {
public:
    RawSqlite() { sqlite3_open_v2(bigTable().path().toUtf8().constData(), &db_, SQLITE_OPEN_READONLY, nullptr); }
    ~RawSqlite() { sqlite3_close(db_); }
    RawSqlite(const RawSqlite&) = delete;
    RawSqlite& operator=(const RawSqlite&) = delete;
    void read(Texts texts) { rawSqliteReadOnce(db_, texts); }

private:
    sqlite3* db_ = nullptr;
};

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

// The same rows made on the server by set-based statements (one by one over the network
// would take longer than the benchmark).
inline void fillWarehouseOnServer(db::Connection& c, int stock, int waiting, int lines, int monthRows)
{
    c.execute(QStringLiteral("insert into JYOrder_Main (MainId, OrderNo, CustomerNo, CustomerNoName)"
                             " select 'M' || l, 'M' || l, 'C1', 'CUSTOMER' from generate_series(0, %1) l")
                  .arg((lines - 1) / 10));
    c.execute(QStringLiteral("insert into JYOrder_Sub (SubId, MainId, PRTColor, OrderUnit)"
                             " select 'S' || l, 'M' || (l / 10), 'BLACK', 'M' from generate_series(0, %1) l")
                  .arg(lines - 1));
    // line of roll i: i % lines in stock, its bale's line waiting
    const QString line = QStringLiteral("(case when i < %1 then mod(i, %2) else mod((i - %1) / 50, %2) end)")
                             .arg(stock)
                             .arg(lines);
    c.execute(QStringLiteral("insert into WFB_MJJY (MJID, MainId, SubId, MJXH, MJStr2, MJStr4, MJLen, MJTypeOther,"
                             " MJMaoZ, MJType, BaoID, BaoNo)"
                             " select 'R' || i, 'M' || (%3 / 10), 'S' || %3, i,"
                             " case when i < %1 then '已入库' else '未入库' end, 'G1', 100, 'M', 20, '正品',"
                             " case when i < %1 then null else 'B' || ((i - %1) / 50) end, '1'"
                             " from generate_series(0, %2) i")
                  .arg(stock)
                  .arg(stock + waiting - 1)
                  .arg(line));
    const QString daysBack = QStringLiteral("(case when i >= %1 - %2 then (%1 - 1 - i) * 29 / %2 else 40 + mod(i, 700) end)")
                                 .arg(stock)
                                 .arg(monthRows);
    c.execute(QStringLiteral("insert into CK_BanCP_CR (BCID, CRID, CRFlag, CRType, MainId, SubId, MJID, CRTime, KGQty,"
                             " Qty, QtyUnit, CPType, Filler, FillTime, RKOrdId)"
                             " select 'JR' || i, i + 1, '入库', '检验入库', 'M' || (mod(i, %2) / 10), 'S' || mod(i, %2),"
                             " 'R' || i, T.t, 20, 100, 'M', '正品', 'bench', T.t, '9' || (i / 40)"
                             " from generate_series(0, %1) i cross join lateral (select to_char(localtimestamp"
                             " - make_interval(days => %3), 'YYYY-MM-DD HH24:MI:SS.MS') as t) T")
                  .arg(stock - 1)
                  .arg(lines)
                  .arg(daysBack));
    c.execute(QStringLiteral("insert into CK_BanCP_KC (CRID, BCID, MJID, KCKGQty, KCQty, KCQtyUnit)"
                             " select i + 1, 'JR' || i, 'R' || i, 20, 100, 'M' from generate_series(0, %1) i")
                  .arg(stock - 1));
    c.execute(QStringLiteral("update CK_BanCP_CRID set CRID=:n"), {{QStringLiteral("n"), stock}});
    c.execute(QStringLiteral("vacuum analyze"));
}

// The finished-goods warehouse of the warehouse benchmarks, built once per program: `stock`
// rolls put away and in stock (the newest `monthRows` of them within the last month; roll i
// is "R<i>" on line i % lines, stock row i + 1) and `waiting` rolls waiting for put-away in
// bales of 50 of one line, over `lines` order lines ("S<l>") of lines / 10 orders ("M<l/10>",
// customer "CUSTOMER", unit "M").
inline testing_support::TestDb& stockedWarehouse(int stock, int waiting, int lines, int monthRows)
{
    // An object, not a pointer: its folder (about 1 GB) or server database goes when the
    // program ends.
    static testing_support::TestDb db(backend());
    static const bool filled = [=] {
        db::Connection& c = db.conn();
        if (options().server) {
            fillWarehouseOnServer(c, stock, waiting, lines, monthRows);
            return true;
        }
        db::Transaction tr(c);
        for (int l = 0; l < lines; ++l) {
            const QString m = QStringLiteral("M%1").arg(l / 10);
            if (l % 10 == 0)
                c.execute(QStringLiteral("insert into JYOrder_Main (MainId, OrderNo, CustomerNo, CustomerNoName)"
                                         " values (:m, :m, 'C1', 'CUSTOMER')"),
                          {{QStringLiteral("m"), m}});
            c.execute(QStringLiteral("insert into JYOrder_Sub (SubId, MainId, PRTColor, OrderUnit)"
                                     " values (:s, :m, 'BLACK', 'M')"),
                      {{QStringLiteral("s"), QStringLiteral("S%1").arg(l)}, {QStringLiteral("m"), m}});
        }
        const QString roll = QStringLiteral(
            "insert into WFB_MJJY (MJID, MainId, SubId, MJXH, MJStr2, MJStr4, MJLen, MJTypeOther, MJMaoZ, MJType,"
            " BaoID, BaoNo) values (:id, :m, :s, :xh, :st, 'G1', 100, 'M', 20, '正品', :bao, '1')");
        const QString pa = QStringLiteral(
            "insert into CK_BanCP_CR (BCID, CRID, CRFlag, CRType, MainId, SubId, MJID, CRTime, KGQty, Qty, QtyUnit,"
            " CPType, Filler, FillTime, RKOrdId) values (:bc, :cr, '入库', '检验入库', :m, :s, :id, :t, 20, 100, 'M',"
            " '正品', 'bench', :t, :slip)");
        const QString kc = QStringLiteral("insert into CK_BanCP_KC (CRID, BCID, MJID, KCKGQty, KCQty, KCQtyUnit)"
                                          " values (:cr, :bc, :id, 20, 100, 'M')");
        const QDateTime now = QDateTime::currentDateTime();
        for (int i = 0; i < stock + waiting; ++i) {
            const bool stored = i < stock;
            const int l = stored ? i % lines : ((i - stock) / 50) % lines;
            const QString id = QStringLiteral("R%1").arg(i);
            const QString m = QStringLiteral("M%1").arg(l / 10), s = QStringLiteral("S%1").arg(l);
            c.execute(roll, {{QStringLiteral("id"), id}, {QStringLiteral("m"), m}, {QStringLiteral("s"), s},
                             {QStringLiteral("xh"), i},
                             {QStringLiteral("st"), stored ? QStringLiteral("已入库") : QStringLiteral("未入库")},
                             {QStringLiteral("bao"), stored ? QString() : QStringLiteral("B%1").arg((i - stock) / 50)}});
            if (!stored)
                continue;
            const QString bc = QStringLiteral("JR%1").arg(i);
            const int daysBack = i >= stock - monthRows ? (stock - 1 - i) * 29 / monthRows : 40 + i % 700;
            c.execute(pa, {{QStringLiteral("bc"), bc}, {QStringLiteral("cr"), i + 1}, {QStringLiteral("m"), m},
                           {QStringLiteral("s"), s}, {QStringLiteral("id"), id},
                           {QStringLiteral("t"), db::toDbDateTime(now.addDays(-daysBack))},
                           {QStringLiteral("slip"), QStringLiteral("9%1").arg(i / 40)}});
            c.execute(kc, {{QStringLiteral("cr"), i + 1}, {QStringLiteral("bc"), bc}, {QStringLiteral("id"), id}});
        }
        c.execute(QStringLiteral("update CK_BanCP_CRID set CRID=:n"), {{QStringLiteral("n"), stock}});
        tr.commit();
        c.execute(QStringLiteral("analyze"));
        return true;
    }();
    (void)filled;
    return db;
}

// What one connection asks of the server while `work` runs: its round trips (what its socket
// sent in turns, testing_support::roundTrips), and the statements the server ran, read from
// the server's log (the test server's, kept beside its data folder; log_statement turned on
// for that one session): every "statement:" (a simple query) and "execute" (a bound
// statement) line of its process, `inTransaction` those from the begin to the commit
// (pipelined statements share a round trip). -1 when they cannot be read.
struct RoundTrips {
    int total = -1;
    int inTransaction = -1;
    int sends = -1;
};

inline RoundTrips countRoundTrips(db::Connection& station, const QString& connectionString,
                                  const std::function<void()>& work)
{
    RoundTrips out;
    try {
        db::Connection reader;
        reader.open(connectionString);
        const qint64 pid = station.select(QStringLiteral("select pg_backend_pid()")).toInt(0, 0);
        const QString path =
            reader.select(QStringLiteral("select current_setting('data_directory')")).text(0, 0) + "/../server.log";
        const auto size = [&] {
            return reader.select(QStringLiteral("select (pg_stat_file(:p)).size"), {{QStringLiteral("p"), path}})
                .toInt(0, 0);
        };
        const int socket = testing_support::serverSocketOf(station);
        station.execute(QStringLiteral("set log_statement = 'all'"));
        const qint64 from = size();
        const long long sentBefore = testing_support::segmentsSent(socket);
        work();
        const long long sentAfter = testing_support::segmentsSent(socket);
        if (sentBefore >= 0 && sentAfter >= 0)
            out.sends = int(sentAfter - sentBefore);
        station.execute(QStringLiteral("set log_statement = 'none'"));
        const qint64 to = size();
        const QString text =
            reader.select(QStringLiteral("select pg_read_file(:p, :f, :n)"),
                          {{QStringLiteral("p"), path}, {QStringLiteral("f"), from}, {QStringLiteral("n"), to - from}})
                .text(0, 0);
        const QString mine = QStringLiteral("[%1] ").arg(pid);
        out.total = 0;
        int open = -1;
        for (const QString& line : text.split(u'\n')) {
            if (!line.contains(mine) || !(line.contains(QLatin1String("LOG:  statement: "))
                                          || line.contains(QLatin1String("LOG:  execute "))))
                continue;
            if (line.contains(QLatin1String("set log_statement")))
                continue;
            ++out.total;
            // BENCH_STATEMENTS=1 shows what the round trips were.
            if (qEnvironmentVariableIsSet("BENCH_STATEMENTS"))
                std::fprintf(stderr, "  > %s\n", qPrintable(line.section(QLatin1String("LOG:  "), 1).left(300)));
            // A begin or commit alone, or pipelined (bound, "execute <unnamed>: …").
            if (line.contains(QLatin1String(": begin")))
                open = 0;
            if (open >= 0)
                ++open;
            if (line.endsWith(QLatin1String(": commit")) && open >= 0) {
                out.inTransaction = open;
                open = -1;
            }
        }
    } catch (const db::DbError&) {
        out = {};
    }
    return out;
}

// A bare libpq connection for the hand-written limits: statements prepared once by name,
// parameters as text, nothing in between.
class RawPg {
public:
    using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

    explicit RawPg(const QString& connectionString)
    {
        const db::ConnectionString cs(connectionString);
        // The module's connections put the schema's operators (LIKE without case) first.
        const QByteArray info = QStringLiteral("host=%1 port=%2 dbname=%3 user=%4 password=%5"
                                               " options='-c search_path=public,pg_catalog'")
                                    .arg(cs.value("Host"), cs.value("Port"), cs.value("Database"),
                                         cs.value("User ID"), cs.value("Password"))
                                    .toUtf8();
        conn_ = PQconnectdb(info.constData());
        if (PQstatus(conn_) != CONNECTION_OK)
            throw std::runtime_error(PQerrorMessage(conn_));
    }
    ~RawPg() { PQfinish(conn_); }
    RawPg(const RawPg&) = delete;
    RawPg& operator=(const RawPg&) = delete;

    PGconn* get() const { return conn_; }
    void prepare(const char* name, const char* sql, int params)
    {
        check(Result(PQprepare(conn_, name, sql, params, nullptr), &PQclear));
    }
    // A simple query (several statements in one round trip).
    Result exec(const char* sql) { return check(Result(PQexec(conn_, sql), &PQclear)); }
    // A transaction as the module's server connections begin it, with the database's lock.
    void begin() { exec(db::kPgBeginAndLock); }
    // A prepared statement; a null pointer is SQL NULL.
    Result run(const char* name, std::initializer_list<const char*> params)
    {
        const std::vector<const char*> values(params);
        return check(Result(PQexecPrepared(conn_, name, int(values.size()), values.data(), nullptr, nullptr, 0),
                            &PQclear));
    }
    // Statements in one round trip (libpq's pipeline mode): a prepared statement by name with
    // its parameters, or a text alone. The results in order; the first failure throws.
    struct Piped {
        const char* statement;
        std::vector<const char*> params;
        bool prepared = true;
    };
    std::vector<Result> pipeline(const std::vector<Piped>& items)
    {
        PQenterPipelineMode(conn_);
        for (const Piped& p : items) {
            const int ok = p.prepared ? PQsendQueryPrepared(conn_, p.statement, int(p.params.size()), p.params.data(),
                                                            nullptr, nullptr, 0)
                                      : PQsendQueryParams(conn_, p.statement, 0, nullptr, nullptr, nullptr, nullptr, 0);
            if (ok != 1)
                throw std::runtime_error(PQerrorMessage(conn_));
        }
        PQpipelineSync(conn_);
        std::vector<Result> out;
        std::string failure;
        for (size_t i = 0; i < items.size(); ++i) {
            Result r(PQgetResult(conn_), &PQclear);
            while (PGresult* rest = PQgetResult(conn_))
                PQclear(rest);
            const ExecStatusType s = PQresultStatus(r.get());
            if (failure.empty() && s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK)
                failure = PQresultErrorMessage(r.get());
            out.push_back(std::move(r));
        }
        Result sync(PQgetResult(conn_), &PQclear);
        PQexitPipelineMode(conn_);
        if (!failure.empty()) {
            if (PQtransactionStatus(conn_) != PQTRANS_IDLE)
                exec("rollback");
            throw std::runtime_error(failure);
        }
        return out;
    }
    // The text of row 0, column c, or a null pointer for NULL.
    static const char* cell(const Result& r, int c) { return PQgetisnull(r.get(), 0, c) ? nullptr : PQgetvalue(r.get(), 0, c); }

private:
    Result check(Result r)
    {
        const ExecStatusType s = PQresultStatus(r.get());
        if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK)
            throw std::runtime_error(PQerrorMessage(conn_));
        return r;
    }
    PGconn* conn_ = nullptr;
};

// On the server, the round trips of one operation beside their target, and the statements
// the server ran for it (pipelined statements share a round trip).
inline void printRoundTrips(const char* what, const char* part, const RoundTrips& trips, const char* target)
{
    if (options().server)
        std::printf("  round trips of %s: %d (target %s); statements: %d, %s: %d\n", what, trips.sends, target,
                    trips.total, part, trips.inTransaction);
}

// The median and the 99th percentile of per-iteration times (0 and 0 for none).
inline std::pair<double, double> medianAndP99(std::vector<double> ms)
{
    if (ms.empty())
        return {0, 0};
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms[std::min(ms.size() - 1, ms.size() * 99 / 100)]};
}

// On the server, a scan's median beside the floor's (hand-written libpq, its writes in one
// statement, begin to commit in one round trip) with their ratio and its target, and beside
// the hand-written 8-round-trip form of the same writes ("client overhead": what the module
// adds to statement-by-statement code).
// With --delay-ms: the round trip the relay makes, measured (an empty statement through the
// relay and straight to the server, taking turns), beside the one asked for.
inline void printRelayRoundTrip(const QString& connectionString)
{
    if (options().delayMs <= 0)
        return;
    RawPg far(stationConnection(connectionString)), near(connectionString);
    std::vector<double> farMs, nearMs;
    for (int i = 0; i < 400; ++i)
        for (RawPg* side : {&far, &near}) {
            QElapsedTimer t;
            t.start();
            side->exec("select 1");
            (side == &far ? farMs : nearMs).push_back(t.nsecsElapsed() / 1e6);
        }
    const double through = medianAndP99(farMs).first, straight = medianAndP99(nearMs).first;
    std::printf("the relay's round trip: %.2f ms (asked %.2f ms): an empty statement %.2f ms through it, %.2f ms"
                " straight\n",
                through - straight, 2 * options().delayMs, through, straight);
}

inline void printLimitRatio(const char* what, double median, const std::vector<double>& floorMs,
                            const std::vector<double>& eightTripsMs = {})
{
    if (floorMs.empty())
        return;
    const double floor = medianAndP99(floorMs).first;
    std::printf("%s / floor (libpq, one statement, 1 round trip): %.2f / %.2f ms = %.2fx (target <= 1.3x)\n", what,
                median, floor, floor > 0 ? median / floor : 0.0);
    if (eightTripsMs.empty())
        return;
    const double eight = medianAndP99(eightTripsMs).first;
    std::printf("%s / client overhead (libpq, prepared, 8 round trips): %.2f / %.2f ms = %.2fx\n", what, median,
                eight, eight > 0 ? median / eight : 0.0);
}

// The median and the 99th percentile as the run's counters.
inline void setPercentiles(benchmark::State& state, const std::vector<double>& ms)
{
    const auto [median, p99] = medianAndP99(ms);
    state.counters["median_ms"] = median;
    state.counters["p99_ms"] = p99;
}

// A product and the baseline it is compared with, measured in alternating rounds after one
// untimed round of each, the order swapped every round (baseline first, then product first,
// ...), so that neither pays alone for a cold start, a cache or load from outside. `reset`,
// when given, runs untimed after every product round. Records the medians as the run's
// counters and in `out` ({baseline, product}, milliseconds).
struct Sides {
    double baselineMs = 0;
    double productMs = 0;
};
inline void alternate(benchmark::State& state, Sides& out, const std::function<void()>& baseline,
                      const std::function<void()>& product, const std::function<void()>& reset = {})
{
    baseline();
    product();
    if (reset)
        reset();
    std::vector<double> base, prod;
    int round = 0;
    for (auto _ : state) {
        for (int k = 0; k < 2; ++k) {
            const bool baselineNow = (k + round) % 2 == 0;
            QElapsedTimer t;
            t.start();
            if (baselineNow) {
                baseline();
                base.push_back(t.nsecsElapsed() / 1e6);
            } else {
                product();
                prod.push_back(t.nsecsElapsed() / 1e6);
                if (reset) {
                    state.PauseTiming();
                    reset();
                    state.ResumeTiming();
                }
            }
        }
        ++round;
    }
    out = {medianAndP99(base).first, medianAndP99(prod).first};
    state.counters["baseline_ms"] = out.baselineMs;
    state.counters["product_ms"] = out.productMs;
}

// "label: product / baseline = ratio (target)", from medians of alternating rounds.
inline void printSides(const char* label, const Sides& s, double target)
{
    std::printf("%-60s %8.1f / %8.1f ms = %5.2fx  (target <= %.1fx)\n", label, s.productMs, s.baselineMs,
                s.baselineMs > 0 ? s.productMs / s.baselineMs : 0.0, target);
}

// ratios: {label, numerator benchmark, denominator benchmark, target}
inline int runWithRatios(int argc, char** argv,
                         const std::vector<std::tuple<std::string, std::string, std::string, double>>& ratios)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    readOptions(argc, argv);
    QApplication app(argc, argv);
    // The procedures, also where the server's schema was made by an earlier program.
    database::install();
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
