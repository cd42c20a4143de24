#include "platform/data/PgDriver.h"

#include "platform/data/Registry.h"
#include "platform/data/SqlText.h"

#include <libpq-fe.h>

#include <memory>
#include <utility>

#include <QRegularExpression>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace db {

namespace {

// Statements kept on one connection: past either bound the server's copies are dropped. A
// prepared text costs its size several times over in the station and in the server process,
// so the texts kept are bounded by their size as well, and a text too long to be repeated
// cheaply is neither kept nor prepared.
constexpr int kCacheLimit = 512;
constexpr qsizetype kCacheBytes = 4 << 20;
constexpr qsizetype kPrepareBytes = 32 << 10;

// What the server says of a prepared statement that no longer fits the schema it was planned
// for: its result would change shape, or its parameters keep the types of columns that were
// altered since ("operator does not exist: integer = text", a value the old type cannot
// read). The same text prepared afresh takes the types as they are now.
bool planNoLongerFits(const char* code)
{
    static const char* const codes[] = {
        "0A000",  // cached plan must not change result type
        "26000",  // the prepared statement is gone
        "42883",  // an operator or function for the old parameter types
        "42804",  // a column of another type than the parameter was planned for
        "42846",  // a cast between them
        "22P02",  // a value the parameter's old type cannot read
        "22003",  // nor hold
    };
    for (const char* c : codes)
        if (std::strcmp(code, c) == 0)
            return true;
    return false;
}

// Type ids of the server's built-in types.
enum : Oid {
    kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23, kOid = 26, kFloat4 = 700, kFloat8 = 701,
    kDate = 1082, kTimestamp = 1114, kTimestampTz = 1184, kNumeric = 1700
};

enum class Read : std::uint8_t { Text, Int, Bool, Float, Blob, Timestamp };

struct ColumnType {
    FieldType type = FieldType::Text;
    int size = 0;
};

ColumnType typeByName(const QString& name, int typmod)
{
    if (name == u"tbit" || name == u"bool")
        return {FieldType::Boolean, 0};
    if (name == u"int2" || name == u"int4" || name == u"int8" || name == u"oid")
        return {FieldType::Integer, 0};
    if (name == u"float4" || name == u"float8" || name == u"numeric")
        return {FieldType::Float, 0};
    if (name == u"datetime" || name == u"timestamp" || name == u"timestamptz" || name == u"date")
        return {FieldType::DateTime, 0};
    if (name == u"bytea")
        return {FieldType::Blob, 0};
    return {FieldType::Text, typmod > 4 ? typmod - 4 : 0};
}

Read readFor(Oid oid)
{
    switch (oid) {
    case kInt2:
    case kInt4:
    case kInt8:
    case kOid:
        return Read::Int;
    case kBool:
        return Read::Bool;
    case kFloat4:
    case kFloat8:
    case kNumeric:
        return Read::Float;
    case kBytea:
        return Read::Blob;
    case kTimestamp:
    case kTimestampTz:
        return Read::Timestamp;
    default:
        return Read::Text;
    }
}

FieldType typeFor(Read r)
{
    switch (r) {
    case Read::Int:
        return FieldType::Integer;
    case Read::Bool:
        return FieldType::Boolean;
    case Read::Float:
        return FieldType::Float;
    case Read::Blob:
        return FieldType::Blob;
    case Read::Timestamp:
        return FieldType::DateTime;
    case Read::Text:
        break;
    }
    return FieldType::Text;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return c >= 'A' && c <= 'F' ? c - 'A' + 10 : 0;
}

struct Result {
    PGresult* r = nullptr;
    explicit Result(PGresult* p) : r(p) {}
    ~Result() { PQclear(r); }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
};

QString firstValue(const QString& a, const QString& b = {}, const QString& c = {}, const QString& d = {})
{
    for (const QString* v : {&a, &b, &c, &d})
        if (!v->trimmed().isEmpty())
            return v->trimmed();
    return {};
}

class PgDriver final : public Driver {
public:
    PgDriver(Connection& owner, const ConnectionString& cs) : owner_(owner)
    {
        auto v = [&](const char* key) { return cs.value(QString::fromLatin1(key)); };
        const QString host = firstValue(v("Host"), v("Server"), v("Data Source"), QStringLiteral("localhost"));
        const QString port = firstValue(v("Port"), QStringLiteral("5432"));
        const QString database = firstValue(v("Database"), v("Initial Catalog"));
        const QString user = firstValue(v("User ID"), v("UID"), v("User"), v("Username"));
        password_ = firstValue(v("Password"), v("PWD"));
        const QString timeout = firstValue(v("Connect Timeout"), QStringLiteral("10"));
        // Names the station in the server's activity view.
        const QString application = firstValue(v("Application Name"), QStringLiteral("textile"));
        // How long a transaction alone asks for the database's lock before it queues for it.
        const QString patience = firstValue(v("Lock Patience"));
        if (!patience.isEmpty())
            patience_ = std::chrono::milliseconds(std::clamp(patience.toInt(), 0, 60000));
        if (database.isEmpty())
            throw DbError(QStringLiteral("The connection string names no Database"));
        where_ = QStringLiteral("%1:%2, database %3").arg(host, port, database);
        const QList<QPair<const char*, QString>> params{
            {"host", host},
            {"port", port},
            {"dbname", database},
            {"user", user},
            {"password", password_},
            {"connect_timeout", timeout},
            {"client_encoding", QStringLiteral("UTF8")},
            {"application_name", application},
            // Our operators and functions before the server's own; a lock waits as long as
            // the embedded driver waits for its file.
            {"options", QStringLiteral("-c search_path=public,pg_catalog -c lock_timeout=15s")},
        };
        std::vector<QByteArray> values;
        std::vector<const char*> keys, vals;
        for (const auto& [k, val] : params) {
            if (val.isEmpty())
                continue;
            values.push_back(val.toUtf8());
            keys.push_back(k);
        }
        for (const QByteArray& b : values)
            vals.push_back(b.constData());
        keys.push_back(nullptr);
        vals.push_back(nullptr);
        conn_ = PQconnectdbParams(keys.data(), vals.data(), 0);
        if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
            const QString msg = conn_ ? serverMessage(PQerrorMessage(conn_)) : QStringLiteral("out of memory");
            PQfinish(conn_);
            conn_ = nullptr;
            throw DbError(QStringLiteral("Cannot connect to the database server %1: %2").arg(where_, msg),
                          DbError::Kind::Connection);
        }
    }

    ~PgDriver() override { PQfinish(conn_); }

    BatchResult run(const QString& sql, const Params& params) override
    {
        ensureConnected();
        return sqltext::runBatch(owner_, sql, params,
                                 [&](const QString& st, BatchResult& result) { runStatement(st, params, result); });
    }

    void begin(TxLock lock) override
    {
        ensureConnected();
        if (open_)
            throw DbError(QStringLiteral("A transaction is already open"));
        lock_ = lock;
        // Nothing is sent yet: the begin and the lock go with the first statement (a lock that
        // times out fails that statement, and the transaction with it).
        open_ = true;
        beginPending_ = true;
    }

    void commit() override
    {
        if (!open_)
            throw DbError(QStringLiteral("No transaction is open"));
        open_ = false;
        if (std::exchange(beginPending_, false))
            return;  // nothing was sent
        Result r(PQexec(conn_, "commit"));
        checkCommit(r.r);
    }

    void rollback() override
    {
        if (!open_)
            return;
        open_ = false;
        if (std::exchange(beginPending_, false))
            return;
        if (PQstatus(conn_) == CONNECTION_OK)
            command("rollback");
    }

    bool inTransaction() const override { return open_; }

    QList<ColumnInfo> columns(const QString& table) override
    {
        ensureConnected();
        Result r(raw("select a.attname, t.typname, a.atttypmod,"
                     " exists(select 1 from pg_index i where i.indrelid = a.attrelid and i.indisprimary"
                     " and a.attnum = any(i.indkey)), a.attidentity <> ''"
                     " from pg_attribute a join pg_type t on t.oid = a.atttypid"
                     " where a.attrelid = to_regclass($1) and a.attnum > 0 and not a.attisdropped order by a.attnum",
                     {table.toUtf8()}));
        QList<ColumnInfo> out;
        for (int i = 0; i < PQntuples(r.r); ++i) {
            ColumnInfo c;
            c.name = sqltext::spelling(QString::fromUtf8(PQgetvalue(r.r, i, 0)));
            const ColumnType t = typeByName(QString::fromUtf8(PQgetvalue(r.r, i, 1)), std::atoi(PQgetvalue(r.r, i, 2)));
            c.type = t.type;
            c.size = t.size;
            c.primaryKey = PQgetvalue(r.r, i, 3)[0] == 't';
            c.autoIncrement = PQgetvalue(r.r, i, 4)[0] == 't';
            out.append(c);
        }
        return out;
    }

    bool returnsWrittenRows() const override { return true; }
    quint64 schemaEpoch() const override { return schemaEpoch_; }

    QVariant lastInsertId() override
    {
        Result r(raw("select lastval()", {}));
        return QVariant(qint64(std::atoll(PQgetvalue(r.r, 0, 0))));
    }

    bool chainsWrites() const override { return true; }
    QString keyLockSql() const override { return QString::fromLatin1(kPgKeyLock); }
    TxLock transactionLock() const override { return open_ ? lock_ : TxLock::Alone; }

    StepsResult runSteps(const QList<Step>& steps, bool thenCommit, TxLock lock) override
    {
        ensureConnected();
        if (thenCommit && !open_)
            throw DbError(QStringLiteral("No transaction is open"));
        // Procedure calls and batches run on the client, between statements: not pipelined.
        const qsizetype guards = firstGuard(steps);
        for (const Step& st : steps) {
            sqltext::ExecCall call;
            if (sqltext::splitBatch(st.sql).size() != 1 || sqltext::parseExec(st.sql, st.params, &call))
                return Driver::runSteps(steps, thenCommit, lock);
        }
        if (steps.isEmpty() && thenCommit && beginPending_) {
            open_ = beginPending_ = false;
            return {};
        }
        // A guard that finds no row fails on the server (a division by its count of rows), which
        // fails the transaction: a savepoint before the first guard takes the rest back.
        QList<QString> texts;
        for (const Step& st : steps)
            texts.append(st.guard ? QStringLiteral("select 1/count(*) from (%1) as guard_rows").arg(st.sql) : st.sql);
        // Entries are taken once the cache holds them all: adding one may move the others.
        std::vector<Prepared> scratch(size_t(steps.size()));
        std::vector<Sending> items(size_t(steps.size()));
        for (int pass = 0; pass < 3; ++pass) {
            const qsizetype cached = cache_.size();
            for (qsizetype i = 0; i < steps.size(); ++i)
                items[size_t(i)] = {&prepared(texts[i], scratch[size_t(i)]), &steps[i].params, &texts[i],
                                    steps[i].refuses()};
            if (cache_.size() == cached)
                break;
        }
        StepsResult out;
        // A run that opens its transaction with a guard needs no savepoint: a refusal ends that
        // transaction, which had done nothing, and the next statement begins it again. A Beside
        // run that opens it ends it so on any refusal, and it begins again Alone: what the caller
        // does instead was not written to run beside others.
        const bool beside = lock == TxLock::Beside && thenCommit && beginPending_;
        if (beside)
            lock_ = TxLock::Beside;
        const bool fresh = beginPending_ && (guards == 0 || beside);
        try {
            out.results = pipelined(items, thenCommit, fresh ? -1 : guards, guards);
        } catch (const GuardRefused& refused) {
            if (fresh) {
                command("rollback");
                open_ = beginPending_ = true;
                lock_ = TxLock::Alone;
            } else {
                command("rollback to savepoint textile_steps; release savepoint textile_steps");
            }
            out.results = refused.before;
            out.refused = true;
            out.refusedAt = refused.at;
            return out;
        }
        for (qsizetype i = 0; i < steps.size(); ++i)
            if (steps[i].guard)
                out.results[i] = {};
        return out;
    }

private:
    struct Prepared {
        QByteArray text;
        QStringList params;
        QHash<QString, QString> spellings;
        // The server-side statement on the current connection; empty until the text is
        // seen a second time (a statement run once is not worth a prepare round trip).
        QByteArray name;
        bool preparable = false;
        int runs = 0;
        // What the last result's columns were read as; a statement repeated gives the same
        // columns, so their names and types are looked up once.
        struct Column {
            QByteArray serverName;
            Oid type = 0;
            int mod = -1;
            Oid table = 0;
            int tableColumn = 0;
        };
        std::vector<Column> columns;
        RowSet shape;  // no rows, the columns as read
        std::vector<Read> reads;
    };

    // The server's message without the password, should a message ever echo it.
    QString serverMessage(const char* text) const
    {
        QString msg = QString::fromUtf8(text).trimmed();
        if (password_.size() >= 3)
            msg.replace(password_, QStringLiteral("***"));
        return msg;
    }

    void ensureConnected()
    {
        if (PQstatus(conn_) == CONNECTION_OK)
            return;
        // A connection lost inside a transaction stays failed until the transaction ends, so
        // the rest of a save can never run on a new connection and commit half of it.
        if (!open_) {
            PQreset(conn_);
            // The new session has none of the old one's prepared statements.
            cache_.clear();
            cacheBytes_ = 0;
            dropLater_.clear();
            dropAllLater_ = false;
            tables_.clear();
            if (PQstatus(conn_) == CONNECTION_OK)
                return;
        }
        throw DbError(QStringLiteral("The connection to the database server %1 was lost").arg(where_),
                      DbError::Kind::Connection);
    }

    void check(PGresult* r, const QString& context)
    {
        const ExecStatusType st = PQresultStatus(r);
        if (r && (st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK || st == PGRES_EMPTY_QUERY))
            return;
        QString msg;
        // Class 08 and the server shutting down or starting up: the connection, not the statement.
        const char* code = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
        const QByteArray state = code ? QByteArray(code) : QByteArray();
        bool lost = state.startsWith("08") || state == "57P01" || state == "57P02" || state == "57P03";
        if (r && PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY)) {
            msg = serverMessage(PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY));
            if (const char* detail = PQresultErrorField(r, PG_DIAG_MESSAGE_DETAIL))
                msg += QStringLiteral(" (") + serverMessage(detail) + QLatin1Char(')');
        } else {
            msg = serverMessage(PQerrorMessage(conn_));
        }
        if (PQstatus(conn_) != CONNECTION_OK) {
            lost = true;
            msg = QStringLiteral("The connection to the database server %1 was lost: %2").arg(where_, msg);
        }
        if (!context.isEmpty())
            msg += QStringLiteral(" [") + context.left(300) + QLatin1Char(']');
        throw DbError(msg, lost              ? DbError::Kind::Connection
                           : state == "40P01" ? DbError::Kind::Deadlock
                                              : DbError::Kind::Statement);
    }

    void command(const char* sql)
    {
        Result r(PQexec(conn_, sql));
        check(r.r, QString::fromLatin1(sql));
    }

    PGresult* raw(const char* sql, const std::vector<QByteArray>& params)
    {
        std::vector<const char*> vals;
        for (const QByteArray& p : params)
            vals.push_back(p.constData());
        PGresult* r = PQexecParams(conn_, sql, int(vals.size()), nullptr, vals.data(), nullptr, nullptr, 0);
        try {
            check(r, QString::fromLatin1(sql));
        } catch (...) {
            PQclear(r);
            throw;
        }
        return r;
    }

    // The cached form of a statement text, or `scratch` filled for this run alone when the
    // text is too long to keep.
    Prepared& prepared(const QString& sql, Prepared& scratch)
    {
        dropStale();
        auto it = cache_.find(sql);
        if (it != cache_.end())
            return *it;
        static const QRegularExpression ddl(QStringLiteral(R"(^\s*(?:--[^\n]*\n\s*|/\*.*?\*/\s*)*(create|alter)\s+table\b)"),
                                            QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
        // Only the statements screens repeat; schema changes and other commands run as they come.
        static const QRegularExpression dml(QStringLiteral(R"(^\s*(?:--[^\n]*\n\s*|/\*.*?\*/\s*)*(select|insert|update|delete|with)\b)"),
                                            QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
        sqltext::ServerStatement s = sqltext::rewriteForServer(ddl.match(sql).hasMatch() ? serverDdl(sql) : sql);
        Prepared p{s.text.toUtf8(), std::move(s.params), std::move(s.spellings)};
        const qsizetype bytes = cost(sql, p);
        if (bytes > kPrepareBytes) {
            scratch = std::move(p);
            return scratch;
        }
        if (cache_.size() >= kCacheLimit || cacheBytes_ + bytes > kCacheBytes)
            trim();
        p.preparable = dml.match(sql).hasMatch();
        cacheBytes_ += bytes;
        return *cache_.insert(sql, std::move(p));
    }

    static qsizetype cost(const QString& sql, const Prepared& p) { return sql.size() * 2 + p.text.size(); }

    // Forgets every statement kept. The server's copies go with them at once, or, in a failed
    // transaction, which runs no statement until it ends, with the first statement after it.
    void trim()
    {
        cache_.clear();
        cacheBytes_ = 0;
        dropLater_.clear();
        dropAllLater_ = true;
        dropStale();
    }

    // Drops the server's copies of statements forgotten, once the server runs statements again.
    void dropStale()
    {
        if ((!dropAllLater_ && dropLater_.isEmpty()) || PQtransactionStatus(conn_) == PQTRANS_INERROR)
            return;
        QByteArrayList drops{"deallocate all"};
        if (!dropAllLater_) {
            drops.clear();
            for (const QByteArray& name : std::as_const(dropLater_))
                drops << "deallocate " + name;
        }
        const QByteArray sql = drops.join(';');
        dropAllLater_ = false;
        dropLater_.clear();
        command(sql.constData());
    }

    // Runs a statement: unprepared the first time, prepared from the second on. A prepared
    // statement the server no longer has or that no longer fits the schema is forgotten, with
    // the column types read for its tables; outside a transaction it runs again unprepared,
    // inside one the error fails the transaction as any failed statement does, and the next
    // run prepares it afresh.
    PGresult* execute(Prepared& p, int n, const char* const* values, const QString& sql)
    {
        ++p.runs;
        if (p.name.isEmpty() && p.preparable && p.runs >= 2) {
            const QByteArray name = "t" + QByteArray::number(++statementNo_);
            Result r(PQprepare(conn_, name.constData(), p.text.constData(), n, nullptr));
            check(r.r, sql);
            p.name = name;
        }
        if (p.name.isEmpty())
            return PQexecParams(conn_, p.text.constData(), n, nullptr, values, nullptr, nullptr, 0);
        PGresult* r = PQexecPrepared(conn_, p.name.constData(), n, values, nullptr, nullptr, 0);
        const char* code = PQresultErrorField(r, PG_DIAG_SQLSTATE);
        if (code && PQstatus(conn_) == CONNECTION_OK && planNoLongerFits(code)) {
            forgetPlan(p, code);
            if (!open_) {
                PQclear(r);
                return PQexecParams(conn_, p.text.constData(), n, nullptr, values, nullptr, nullptr, 0);
            }
        }
        return r;
    }

    // A prepared statement that no longer fits (code): prepared afresh next time, its columns
    // and the types read for every table read again (the altered table may be read by other
    // statements than this one).
    void forgetPlan(Prepared& p, const char* code)
    {
        if (std::strcmp(code, "26000") != 0)
            dropLater_.append(p.name);
        p.name.clear();
        p.runs = 0;
        forgetColumns(p);
        tables_.clear();
    }

    // The statement's columns and the types read for their tables are read again next time:
    // a table whose statement no longer fits has changed.
    void forgetColumns(Prepared& p)
    {
        for (const Prepared::Column& c : p.columns)
            tables_.remove(c.table);
        p.columns.clear();
        ++schemaEpoch_;
    }

    // Declared types of a table's columns, for what the result description cannot say
    // (the schema's dates and bits are domains over text and smallint).
    const QHash<int, ColumnType>& tableTypes(Oid table)
    {
        auto it = tables_.constFind(table);
        if (it != tables_.constEnd())
            return *it;
        QHash<int, ColumnType> types;
        Result r(raw("select a.attnum, t.typname, a.atttypmod from pg_attribute a join pg_type t on t.oid = a.atttypid"
                     " where a.attrelid = $1 and a.attnum > 0",
                     {QByteArray::number(table)}));
        for (int i = 0; i < PQntuples(r.r); ++i)
            types.insert(std::atoi(PQgetvalue(r.r, i, 0)),
                         typeByName(QString::fromUtf8(PQgetvalue(r.r, i, 1)), std::atoi(PQgetvalue(r.r, i, 2))));
        return *tables_.insert(table, types);
    }

    // The values of a statement's parameters as the server reads them (null pointer: NULL).
    static void bindValues(const Prepared& p, const Params& params, std::vector<QByteArray>& storage,
                           std::vector<const char*>& values)
    {
        const int n = int(p.params.size());
        storage.assign(static_cast<size_t>(n), QByteArray());
        values.assign(static_cast<size_t>(n), nullptr);
        for (int i = 0; i < n; ++i) {
            const QVariant v = sqltext::paramValue(params, p.params[i]);
            QByteArray& b = storage[size_t(i)];
            const StorageKind kind = storageKind(v);
            switch (kind) {
            case StorageKind::Null:
                continue;
            case StorageKind::Int:
            case StorageKind::Float: {
                // The shortest text that reads back as the same number, in the C form.
                char digits[40];
                const auto end = kind == StorageKind::Int
                                     ? std::to_chars(digits, digits + sizeof digits, v.toLongLong()).ptr
                                     : std::to_chars(digits, digits + sizeof digits, v.toDouble()).ptr;
                b = QByteArray(digits, int(end - digits));
                break;
            }
            case StorageKind::Blob:
                b = "\\x" + v.toByteArray().toHex();
                break;
            case StorageKind::Text:
                b = storageText(v).toUtf8();
                break;
            }
            values[size_t(i)] = b.constData();
        }
    }

    void runStatement(const QString& sql, const Params& params, BatchResult& result)
    {
        Prepared scratch;
        Prepared& p = prepared(sql, scratch);
        if (beginPending_) {
            // The transaction's begin and lock go with its first statement.
            std::vector<Sending> one(1);
            one[0] = {&p, &params, &sql, false};
            BatchResult r = std::move(pipelined(one, false).first());
            result.rowsAffected += r.rowsAffected;
            if (!result.rows && r.rows)
                result.rows = std::move(r.rows);
            return;
        }
        const int n = int(p.params.size());
        std::vector<QByteArray> storage;
        std::vector<const char*> values;
        bindValues(p, params, storage, values);
        Result r(execute(p, n, values.data(), sql));
        check(r.r, sql);
        addResult(r.r, p, result);
    }

    void addResult(PGresult* r, Prepared& p, BatchResult& result)
    {
        if (PQresultStatus(r) == PGRES_COMMAND_OK) {
            result.rowsAffected += std::atoll(PQcmdTuples(r));
            return;
        }
        if (PQresultStatus(r) != PGRES_TUPLES_OK || result.rows)
            return;
        result.rows = readRows(r, p);
    }

    void checkCommit(PGresult* r)
    {
        check(r, QStringLiteral("commit"));
        // A transaction that failed earlier ends with "ROLLBACK" and no error: not a commit.
        if (std::strcmp(PQcmdStatus(r), "ROLLBACK") == 0)
            throw DbError(QStringLiteral("The transaction failed and was rolled back"));
    }

    // A statement to send in a pipeline.
    struct Sending {
        Prepared* p = nullptr;
        const Params* params = nullptr;
        const QString* sql = nullptr;
        bool guard = false;
    };
    // A guard of runSteps found no row; the results of the steps before the first guard.
    struct GuardRefused {
        QList<BatchResult> before;
        qsizetype at = -1;
    };

    // Sends the statements in one round trip (libpq's pipeline mode): the transaction's begin
    // and lock first when they are still to be sent, the commit last when asked. The first
    // failure throws once every result is read; the server skips what follows it.
    QList<BatchResult> pipelined(std::vector<Sending>& items, bool thenCommit, qsizetype savepointAt = -1,
                                 qsizetype firstGuard = -1)
    {
        if (!beginPending_ || lock_ != TxLock::Alone || patience_.count() <= 0)
            return pipelinedOnce(items, thenCommit, savepointAt, firstGuard, false);
        // A transaction alone asks for the one lock without joining its queue while others
        // hold it: a queued request holds back every scan that comes after it for as long as
        // the slowest scan before it runs. It asks again for a while, then queues.
        const auto until = std::chrono::steady_clock::now() + patience_;
        for (;;) {
            const bool polite = std::chrono::steady_clock::now() < until;
            try {
                return pipelinedOnce(items, thenCommit, savepointAt, firstGuard, polite);
            } catch (const LockTaken&) {
                command("rollback");
                open_ = beginPending_ = true;
                std::this_thread::sleep_for(std::chrono::microseconds(500));
            }
        }
    }

    // The one lock was held by others when asked for without waiting.
    struct LockTaken {};

    QList<BatchResult> pipelinedOnce(std::vector<Sending>& items, bool thenCommit, qsizetype savepointAt,
                                     qsizetype firstGuard, bool politeLock)
    {
        using Owned = std::unique_ptr<PGresult, decltype(&PQclear)>;
        const bool begins = std::exchange(beginPending_, false);
        if (PQenterPipelineMode(conn_) != 1)
            check(nullptr, QStringLiteral("pipeline"));
        // What each result answers, in the order sent: -1 begin or lock, -2 a prepare, -3 the
        // commit, -4 the lock asked for without waiting, else the item.
        std::vector<int> answers;
        std::vector<QByteArray> names(items.size());
        bool sent = true;
        const auto send = [&](int ok, int answer) {
            sent = sent && ok == 1;
            answers.push_back(answer);
        };
        if (begins) {
            send(PQsendQueryParams(conn_, kPgBegin, 0, nullptr, nullptr, nullptr, nullptr, 0), -1);
            send(PQsendQueryParams(conn_, politeLock ? kPgTryLock : lock_ == TxLock::Beside ? kPgLockShared : kPgLock, 0,
                                   nullptr, nullptr, nullptr, nullptr, 0),
                 politeLock ? -4 : -1);
        }
        std::vector<std::vector<QByteArray>> storage(items.size());
        std::vector<std::vector<const char*>> values(items.size());
        for (size_t i = 0; i < items.size() && sent; ++i) {
            if (qsizetype(i) == savepointAt)
                send(PQsendQueryParams(conn_, "savepoint textile_steps", 0, nullptr, nullptr, nullptr, nullptr, 0), -1);
            Prepared& p = *items[i].p;
            bindValues(p, *items[i].params, storage[i], values[i]);
            const int n = int(p.params.size());
            ++p.runs;
            if (p.name.isEmpty() && p.preparable && p.runs >= 2) {
                names[i] = "t" + QByteArray::number(++statementNo_);
                send(PQsendPrepare(conn_, names[i].constData(), p.text.constData(), n, nullptr), -2);
            }
            const QByteArray& name = p.name.isEmpty() ? names[i] : p.name;
            if (name.isEmpty())
                send(PQsendQueryParams(conn_, p.text.constData(), n, nullptr, values[i].data(), nullptr, nullptr, 0),
                     int(i));
            else
                send(PQsendQueryPrepared(conn_, name.constData(), n, values[i].data(), nullptr, nullptr, 0), int(i));
        }
        if (thenCommit && sent) {
            send(PQsendQueryParams(conn_, "commit", 0, nullptr, nullptr, nullptr, nullptr, 0), -3);
        }
        if (sent)
            sent = PQpipelineSync(conn_) == 1;
        std::vector<Owned> results;
        if (sent) {
            size_t prepares = 0;
            for (size_t k = 0; k < answers.size(); ++k) {
                Owned r(PQgetResult(conn_), &PQclear);
                if (!r)
                    break;
                while (PGresult* rest = PQgetResult(conn_))
                    PQclear(rest);
                if (answers[k] == -2) {
                    // The prepare belongs to the next item.
                    while (prepares < items.size() && names[prepares].isEmpty())
                        ++prepares;
                    if (PQresultStatus(r.get()) == PGRES_COMMAND_OK && prepares < items.size())
                        items[prepares].p->name = names[prepares];
                    ++prepares;
                }
                results.push_back(std::move(r));
            }
            Owned sync(PQgetResult(conn_), &PQclear);
            if (sync && PQresultStatus(sync.get()) == PGRES_PIPELINE_SYNC)
                PQexitPipelineMode(conn_);
        }
        // Committed, or failed before the commit: then the caller's rollback ends it.
        if (thenCommit)
            open_ = PQtransactionStatus(conn_) != PQTRANS_IDLE;
        if (!sent || results.size() != answers.size()) {
            // The connection went: the transaction is gone with it.
            if (PQpipelineStatus(conn_) != PQ_PIPELINE_OFF)
                PQexitPipelineMode(conn_);
            check(nullptr, QStringLiteral("pipeline"));
            throw DbError(QStringLiteral("The connection to the database server %1 was lost").arg(where_),
                          DbError::Kind::Connection);
        }
        QList<BatchResult> out(qsizetype(items.size()));
        for (size_t k = 0; k < answers.size(); ++k) {
            PGresult* r = results[k].get();
            const int a = answers[k];
            if (a == -4) {
                const char* code = PQresultErrorField(r, PG_DIAG_SQLSTATE);
                if (code && std::strcmp(code, "22012") == 0)
                    throw LockTaken{};
                check(r, QStringLiteral("lock"));
            } else if (a == -1 || a == -2) {
                check(r, QString::fromLatin1(a == -1 ? "begin, lock or savepoint" : "prepare"));
            } else if (a == -3) {
                checkCommit(r);
            } else {
                Prepared& p = *items[size_t(a)].p;
                const char* code = PQresultErrorField(r, PG_DIAG_SQLSTATE);
                if (code && !p.name.isEmpty() && planNoLongerFits(code))
                    forgetPlan(p, code);
                if (code && items[size_t(a)].guard && std::strcmp(code, "22012") == 0 && firstGuard >= 0)
                    throw GuardRefused{out.mid(0, firstGuard), a};
                check(r, *items[size_t(a)].sql);
                addResult(r, p, out[a]);
            }
        }
        return out;
    }

    static bool sameColumns(PGresult* r, const Prepared& p)
    {
        const int cols = PQnfields(r);
        if (size_t(cols) != p.columns.size())
            return false;
        for (int c = 0; c < cols; ++c) {
            const Prepared::Column& k = p.columns[size_t(c)];
            if (PQftype(r, c) != k.type || PQfmod(r, c) != k.mod || PQftable(r, c) != k.table
                || PQftablecol(r, c) != k.tableColumn || k.serverName != PQfname(r, c))
                return false;
        }
        return true;
    }

    void describeColumns(PGresult* r, Prepared& p)
    {
        const int cols = PQnfields(r);
        p.columns.assign(size_t(cols), {});
        p.shape = RowSet();
        p.reads.assign(size_t(cols), Read::Text);
        for (int c = 0; c < cols; ++c) {
            Prepared::Column& k = p.columns[size_t(c)];
            k = {PQfname(r, c), PQftype(r, c), PQfmod(r, c), PQftable(r, c), PQftablecol(r, c)};
            const QString lower = QString::fromUtf8(k.serverName);
            FieldDef def;
            def.name = p.spellings.value(lower);
            if (def.name.isEmpty())
                def.name = sqltext::spelling(lower);
            p.reads[size_t(c)] = readFor(k.type);
            def.type = typeFor(p.reads[size_t(c)]);
            if (k.table != InvalidOid) {
                ColumnType t = tableTypes(k.table).value(k.tableColumn, ColumnType{def.type, 0});
                // A length other than the one read for its table: the table was altered since.
                if (t.type == FieldType::Text && k.mod > 4 && t.size != k.mod - 4) {
                    tables_.remove(k.table);
                    ++schemaEpoch_;
                    t = tableTypes(k.table).value(k.tableColumn, ColumnType{def.type, 0});
                }
                def.type = t.type;
                def.size = t.size;
            }
            p.shape.addField(def);
        }
    }

    RowSet readRows(PGresult* r, Prepared& p)
    {
        const int cols = PQnfields(r);
        const int rows = PQntuples(r);
        if (!sameColumns(r, p)) {
            // Columns that changed under a repeated statement: their tables changed.
            if (!p.columns.empty())
                forgetColumns(p);
            describeColumns(r, p);
        }
        const std::vector<Read>& reads = p.reads;
        RowSet rs(p.shape);
        rs.reserveRows(rows);
        QByteArray bytes;
        for (int row = 0; row < rows; ++row) {
            rs.beginRow();
            for (int c = 0; c < cols; ++c) {
                if (PQgetisnull(r, row, c)) {
                    rs.putNull();
                    continue;
                }
                const char* v = PQgetvalue(r, row, c);
                switch (reads[size_t(c)]) {
                case Read::Text:
                    rs.putText(v, PQgetlength(r, row, c));
                    break;
                case Read::Int:
                    rs.putInt(std::strtoll(v, nullptr, 10));
                    break;
                case Read::Bool:
                    rs.putInt(v[0] == 't' ? 1 : 0);
                    break;
                case Read::Float: {
                    // The server writes numbers in the C form whatever our locale is.
                    double d = 0;
                    const char* end = v + PQgetlength(r, row, c);
                    if (std::from_chars(v, end, d).ec != std::errc())
                        throw DbError(QStringLiteral("Unreadable number '%1' in column %2")
                                          .arg(QString::fromLatin1(v), QString::fromUtf8(PQfname(r, c))));
                    rs.putFloat(d);
                    break;
                }
                case Read::Blob: {
                    const int len = PQgetlength(r, row, c);
                    bytes.resize(qMax(0, (len - 2) / 2));
                    for (int i = 0; i < bytes.size(); ++i)
                        bytes[i] = char(hexValue(v[2 + 2 * i]) << 4 | hexValue(v[3 + 2 * i]));
                    rs.putBlob(bytes.constData(), int(bytes.size()));
                    break;
                }
                case Read::Timestamp: {
                    // The one stored form: three fraction digits, no zone.
                    const QString text = toDbDateTime(parseDbDateTime(QString::fromUtf8(v).left(23)));
                    const QByteArray b = text.toUtf8();
                    rs.putText(b.constData(), int(b.size()));
                    break;
                }
                }
            }
        }
        return rs;
    }

    Connection& owner_;
    PGconn* conn_ = nullptr;
    QString password_;
    QString where_;
    bool open_ = false;
    bool beginPending_ = false;  // begun, but nothing sent yet
    std::chrono::milliseconds patience_{50};  // how long a transaction alone asks before it queues
    TxLock lock_ = TxLock::Alone;
    QHash<QString, Prepared> cache_;
    qsizetype cacheBytes_ = 0;
    QList<QByteArray> dropLater_;  // server statements forgotten, to deallocate
    bool dropAllLater_ = false;
    quint64 statementNo_ = 0;
    quint64 schemaEpoch_ = 0;
    QHash<Oid, QHash<int, ColumnType>> tables_;
};

}  // namespace

QString serverDdl(const QString& statement)
{
    struct Rule {
        QRegularExpression re;
        QString to;
    };
    using QRE = QRegularExpression;
    static const QList<Rule> rules{
        {QRE(QStringLiteral(R"(\b(?:n?varchar|n?char)\s*\(\s*\d+\s*\)\s+collate\s+CI\b|\bn?text\s+collate\s+CI\b)"),
             QRE::CaseInsensitiveOption),
         QStringLiteral("bpchar collate ci")},
        {QRE(QStringLiteral(R"(\bnvarchar\s*\()"), QRE::CaseInsensitiveOption), QStringLiteral("varchar(")},
        {QRE(QStringLiteral(R"(\bnchar\s*\()"), QRE::CaseInsensitiveOption), QStringLiteral("char(")},
        {QRE(QStringLiteral(R"(strftime\s*\(\s*'%Y-%m-%d %H:%M:%f'\s*,\s*'now'\s*,\s*'localtime'\s*\))"),
             QRE::CaseInsensitiveOption),
         QStringLiteral("getdate()")},
        {QRE(QStringLiteral(R"(\binteger\s+primary\s+key\b)"), QRE::CaseInsensitiveOption),
         QStringLiteral("integer generated by default as identity primary key")},
        {QRE(QStringLiteral(R"((\w\s+)(?:image|blob)\b)"), QRE::CaseInsensitiveOption), QStringLiteral("\\1bytea")},
        {QRE(QStringLiteral(R"((\w\s+)bit\b)"), QRE::CaseInsensitiveOption), QStringLiteral("\\1tbit")},
    };
    QString out = statement;
    for (const Rule& r : rules)
        out.replace(r.re, r.to);
    return out;
}

std::unique_ptr<Driver> makePgDriver(Connection& owner, const ConnectionString& cs)
{
    return std::make_unique<PgDriver>(owner, cs);
}

}  // namespace db
