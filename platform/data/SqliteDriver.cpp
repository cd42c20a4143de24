/*
 * Opens an SQLite file or an in-memory database and runs batches of T-SQL-flavoured statements on
 * it. A batch is split outside the driver; calls go to registered procedures over the owning
 * connection, and the other statements come back to be taken from the cache or prepared, bound by
 * name, stepped and copied into a row set. Statements, SQL functions and the checkpoint timer
 * share one database handle. An existing file is checked by its header before anything is written
 * to it, and functions and collation are registered before the first statement. Commits report the
 * length of the write-ahead log, which decides when it is copied back.
 */
#include "platform/data/SqliteDriver.h"

#include "platform/data/Registry.h"
#include "platform/data/SqlText.h"

#include <sqlite3.h>

#include <QAbstractEventDispatcher>
#include <QFileInfo>
#include <QThread>
#include <QTimer>

#include <cstring>
#include <unordered_map>

namespace db {

// Compares without trailing spaces and without regard to ASCII case: "Ab  " is cut to 2 bytes and
// equals "aB", while "ab" against "abc" agrees over 2 bytes and gives -1 as the shorter. Other
// letters are not folded. The CI collation rests on this order, so an index stored under CI must
// be rebuilt if the order changes.
int compareCi(std::string_view a, std::string_view b)
{
    size_t n1 = a.size(), n2 = b.size();
    while (n1 > 0 && a[n1 - 1] == ' ')
        --n1;
    while (n2 > 0 && b[n2 - 1] == ' ')
        --n2;
    const size_t n = n1 < n2 ? n1 : n2;
    for (size_t i = 0; i < n; ++i) {
        // Unsigned, so the bytes of non-ASCII UTF-8 characters sort after ASCII instead of turning
        // negative.
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z')
            x = static_cast<unsigned char>(x + 32);
        if (y >= 'A' && y <= 'Z')
            y = static_cast<unsigned char>(y + 32);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return n1 == n2 ? 0 : (n1 < n2 ? -1 : 1);
}

namespace {

// ---- collation and functions

int ciCompare(void*, int n1, const void* p1, int n2, const void* p2)
{
    // SQLite passes lengths, not terminated strings, so the views are built from both.
    return compareCi(std::string_view(static_cast<const char*>(p1), size_t(n1)),
                     std::string_view(static_cast<const char*>(p2), size_t(n2)));
}

QString valueText(sqlite3_value* v)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}

void resultText(sqlite3_context* ctx, const QString& s)
{
    const QByteArray b = s.toUtf8();
    // SQLITE_TRANSIENT makes SQLite take its own copy; the byte array is gone when this returns.
    sqlite3_result_text(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

// NULL falls to the default and becomes an invalid QVariant, which is how a registered function
// sees it.
QVariant toVariant(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_value_int64(v)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_value_double(v));
    case SQLITE_TEXT:
        return QVariant(valueText(v));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v)));
    default:
        return QVariant();
    }
}

// The reverse of toVariant: the storage kind of the value, not its Qt type, picks the SQLite type.
void resultVariant(sqlite3_context* ctx, const QVariant& v)
{
    switch (storageKind(v)) {
    case StorageKind::Null:
        sqlite3_result_null(ctx);
        return;
    case StorageKind::Int:
        sqlite3_result_int64(ctx, v.toLongLong());
        return;
    case StorageKind::Float:
        sqlite3_result_double(ctx, v.toDouble());
        return;
    case StorageKind::Blob: {
        const QByteArray b = v.toByteArray();
        sqlite3_result_blob(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        return;
    }
    case StorageKind::Text:
        resultText(ctx, storageText(v));
        return;
    }
}

// Takes no part in the deterministic set registered by the constructor: the clock is read at each
// call, so SQLite must not reuse an earlier result.
void fnGetDate(sqlite3_context* ctx, int, sqlite3_value**)
{
    resultText(ctx, toDbDateTime(QDateTime::currentDateTime()));
}

// The built-in text functions answer NULL as soon as one argument is NULL; each of them asks here
// before it reads a value.
bool anyNull(int argc, sqlite3_value** argv)
{
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return true;
    return false;
}

// Trailing spaces do not count: 'ab  ' gives 2, and a text of spaces alone gives 0. The count is
// in UTF-16 units, so a character beyond the basic plane counts as two.
void fnLen(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    QString s = valueText(argv[0]);
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == u' ')
        --n;
    sqlite3_result_int64(ctx, n);
}

void fnLeft(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    // A negative count must become 0 first, because QString::left takes a negative length as the
    // whole string.
    resultText(ctx, valueText(argv[0]).left(qMax<qint64>(0, sqlite3_value_int64(argv[1]))));
}

void fnRight(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    // Clamped like fnLeft, so a negative count gives an empty text.
    resultText(ctx, valueText(argv[0]).right(qMax<qint64>(0, sqlite3_value_int64(argv[1]))));
}

// The text sought comes first, the text searched second. Positions count from 1 and 0 means not
// found: charindex('b', 'abcb', 3) searches from index 2, finds index 3 and returns 4.
void fnCharIndex(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    // A start of 0 or less counts as 1; passed on as a negative index it would make indexOf count
    // from the end.
    const qint64 start = argc > 2 ? qMax<qint64>(1, sqlite3_value_int64(argv[2])) : 1;
    const qsizetype at = valueText(argv[1]).indexOf(valueText(argv[0]), start - 1, Qt::CaseInsensitive);
    sqlite3_result_int64(ctx, at < 0 ? 0 : at + 1);
}

// A function defined by a SELECT, run on the connection that called it.
void queryFunction(sqlite3_context* ctx, const ScalarFunctionDef& def, int argc, sqlite3_value** argv)
{
    // The text is prepared as it stands, without rewriteForSqlite, so a registered select must
    // already be in SQLite's own grammar.
    const QByteArray sql = def.select.toUtf8();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(sqlite3_context_db_handle(ctx), sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK) {
        sqlite3_result_error(ctx, sqlite3_errmsg(sqlite3_context_db_handle(ctx)), -1);
        return;
    }
    // Arguments are bound by position: the first one goes to parameter 1 of the select.
    for (int i = 0; i < argc; ++i)
        sqlite3_bind_value(st, i + 1, argv[i]);
    // Only the first column of the first row is used; a select that finds no row yields NULL.
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW)
        sqlite3_result_value(ctx, sqlite3_column_value(st, 0));
    else if (rc == SQLITE_DONE)
        sqlite3_result_null(ctx);
    else
        sqlite3_result_error(ctx, sqlite3_errmsg(sqlite3_context_db_handle(ctx)), -1);
    // Comes last because the column value and the error text read above belong to the statement or
    // the connection's latest call; SQLite has copied them by now.
    sqlite3_finalize(st);
}

// One entry point for all registered functions; the definition arrives as user data. A definition
// with a select is run as a query, and its fn is then not called.
void fnRegistered(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const auto* def = static_cast<const ScalarFunctionDef*>(sqlite3_user_data(ctx));
    if (!def->select.isEmpty())
        return queryFunction(ctx, *def, argc, argv);
    QVariantList args;
    args.reserve(argc);
    for (int i = 0; i < argc; ++i)
        args.append(toVariant(argv[i]));
    // A C++ exception must not unwind through SQLite's C frames, so it is turned into an SQL error
    // that fails the calling statement.
    try {
        resultVariant(ctx, def->fn(args));
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

// ---- the driver

// The write-ahead log is copied into the database file when the station is idle, not inside
// the commit of the operator's save: past kCheckpointPages pages a passive checkpoint is due
// kIdleMs later, when the event loop is free. Where no event loop runs (or it stays busy),
// the commit that finds kCheckpointNowPages pages does it at once: the log stays bounded.
constexpr int kCheckpointPages = 1000;
// Pages in the log, like kCheckpointPages, so it has to stay the larger of the two for the idle
// delay to have any effect.
constexpr int kCheckpointNowPages = 10000;
constexpr int kIdleMs = 300;

// Every file this driver creates carries this application id in its header (written before
// the file leaves rollback-journal mode, so the main file always has it); an existing file
// without it is another program's and is refused untouched.
constexpr quint32 kApplicationId = 0x54584D31;
constexpr int kHeaderSize = 100;
constexpr int kApplicationIdOffset = 68;

// Holds a reference to its owner, which must outlive it. The connection is opened without a mutex,
// so one driver must not be used by two threads at once.
class SqliteDriver final : public Driver {
public:
    // The destructor does not run when a constructor throws, so each failing step after the open
    // closes the handle itself before it passes the error on.
    SqliteDriver(Connection& owner, const ConnectionString& cs) : owner_(owner)
    {
        const QString source = cs.value(QStringLiteral("Data Source")).trimmed();
        if (source.isEmpty())
            throw DbError(QStringLiteral("The connection string names no Data Source"));
        const bool memory = source == u":memory:";
        const bool create = cs.value(QStringLiteral("Mode")).compare(u"ReadWriteCreate", Qt::CaseInsensitive) == 0;
        // Nothing is written to a file before it is known to be ours and writable.
        bool fresh = memory || checkPath(source, create);
        // Read-write is asked for even when the file may turn out to be read-only; that case is
        // detected after the open. The create flag is added only for a memory database or in
        // create mode.
        int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
        if (memory || create)
            flags |= SQLITE_OPEN_CREATE;
        db_ = openFile(source, flags);
        // A file that did not exist has no header to check. An existing one may still come back as
        // fresh when it is empty and create mode is on.
        if (!memory && !fresh) {
            try {
                fresh = checkHeader(db_, source, create);
            } catch (...) {
                sqlite3_close(db_);
                db_ = nullptr;
                throw;
            }
        }
        // SQLite falls back to reading a file it may not write; every save would fail late and
        // the side files of the journal would belong to the wrong user.
        if (!memory && sqlite3_db_readonly(db_, "main") != 0) {
            sqlite3_close(db_);
            db_ = nullptr;
            throw DbError(QStringLiteral("Cannot open database '%1': the file may be read but not written").arg(source));
        }
        sqlite3_extended_result_codes(db_, 1);
        // A statement that meets another connection's lock retries for up to 15 seconds before it
        // fails as busy.
        sqlite3_busy_timeout(db_, 15000);
        sqlite3_create_collation(db_, "CI", SQLITE_UTF8, nullptr, ciCompare);
        // Deterministic functions give the same result for the same arguments, which lets SQLite
        // evaluate them once for constant arguments and accept them in indexes.
        const int det = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
        sqlite3_create_function(db_, "getdate", 0, SQLITE_UTF8, nullptr, fnGetDate, nullptr, nullptr);
        sqlite3_create_function(db_, "len", 1, det, nullptr, fnLen, nullptr, nullptr);
        sqlite3_create_function(db_, "tsql_left", 2, det, nullptr, fnLeft, nullptr, nullptr);
        sqlite3_create_function(db_, "tsql_right", 2, det, nullptr, fnRight, nullptr, nullptr);
        sqlite3_create_function(db_, "charindex", 2, det, nullptr, fnCharIndex, nullptr, nullptr);
        sqlite3_create_function(db_, "charindex", 3, det, nullptr, fnCharIndex, nullptr, nullptr);
        // SQLite keeps the address of each definition as user data, so the registered definitions
        // must stay in place for as long as the connection is open. They are not declared
        // deterministic, since a select may read changing tables.
        for (const ScalarFunctionDef& f : scalarFunctions()) {
            const QByteArray name = f.name.toUtf8();
            sqlite3_create_function(db_, name.constData(), f.nargs, SQLITE_UTF8, const_cast<ScalarFunctionDef*>(&f),
                                    fnRegistered, nullptr, nullptr);
        }
        // The order matters: the stamp is written first, then the journal mode changes. With WAL
        // already on, the stamp could sit in the log while the main file still lacked it, and
        // checkHeader would refuse the file.
        try {
            if (fresh)
                simple(("pragma application_id=" + QByteArray::number(kApplicationId)).constData());
            if (!memory) {
                simple("pragma journal_mode=WAL");
                // Replaces the automatic checkpoint, which runs inside the commit.
                sqlite3_wal_hook(db_, walCommitted, this);
            }
            // In WAL mode this does not sync the log at each commit: a power cut can lose the
            // latest commits but does not corrupt the file.
            simple("pragma synchronous=NORMAL");
            simple("pragma foreign_keys=OFF");
            // A first read proves the file is a database, not just a file.
            simple("select count(*) from sqlite_master");
        } catch (...) {
            sqlite3_close(db_);
            db_ = nullptr;
            throw;
        }
    }

    // The timer goes first so that it cannot fire on a closed handle. Statements are finalized
    // before the close, since sqlite3_close refuses a connection that still has some.
    ~SqliteDriver() override
    {
        idle_.reset();
        for (auto& [sql, entry] : cache_)
            sqlite3_finalize(entry.stmt);
        sqlite3_close(db_);
    }

    // A procedure called by the batch works over the same owner, so this can be entered again
    // while an outer statement is still being stepped; the busy flag of the cache exists for that.
    BatchResult run(const QString& sql, const Params& params) override
    {
        return sqltext::runBatch(owner_, sql, params,
                                 [&](const QString& st, BatchResult& result) { runStatement(st, params, result); });
    }

    // The file has one writer at a time: a Beside transaction is Alone here.
    void begin(TxLock) override { simple("begin immediate"); }
    void commit() override { simple("commit"); }
    // SQLite ends a transaction by itself after some errors, such as a full disk. A rollback sent
    // then would fail and hide the first error, so it is sent only while a transaction is open.
    void rollback() override
    {
        if (!sqlite3_get_autocommit(db_))
            simple("rollback");
    }
    // Asks SQLite instead of keeping a flag, so it stays right after an automatic rollback or a
    // "begin" sent as plain SQL.
    bool inTransaction() const override { return !sqlite3_get_autocommit(db_); }

    QList<ColumnInfo> columns(const QString& table) override
    {
        QList<ColumnInfo> out;
        RowSet rs = owner_.select(QStringLiteral("select name, type, pk from pragma_table_info(:t)"),
                                  {{QStringLiteral("t"), table}});
        int pkCount = 0;
        for (int r = 0; r < rs.rowCount(); ++r) {
            ColumnInfo c;
            c.name = rs.text(r, 0);
            c.type = fieldTypeFromDeclared(rs.text(r, 1), &c.size);
            // pk is the column's place in the key, counted from 1, and 0 for a column outside it.
            c.primaryKey = rs.toInt(r, 2) > 0;
            pkCount += c.primaryKey;
            // INTEGER PRIMARY KEY is the rowid: the database numbers it.
            c.autoIncrement = c.primaryKey && rs.text(r, 1).trimmed().compare(u"integer", Qt::CaseInsensitive) == 0;
            out.append(c);
        }
        // With a key of several columns no column stands for the rowid. For a key (a integer, b
        // integer) both were marked in the loop, pkCount is 2, and both marks are taken back.
        if (pkCount > 1)
            for (auto& c : out)
                c.autoIncrement = false;
        return out;
    }

    bool returnsWrittenRows() const override { return true; }

    QVariant lastInsertId() override { return QVariant(qint64(sqlite3_last_insert_rowid(db_))); }

    // A missing file is taken only to be created. True when it is still to be made.
    static bool checkPath(const QString& source, bool create)
    {
        const QFileInfo fi(source);
        if (!fi.exists()) {
            if (!create)
                throw DbError(QStringLiteral("Cannot open database '%1': no such file").arg(source));
            return true;
        }
        if (!fi.isFile())
            throw DbError(QStringLiteral("Cannot open database '%1': not a file").arg(source));
        return false;
    }

    // SQLite usually returns a handle even when the open fails: the message is read from it first,
    // then it is closed. The content is not examined here, so any file can pass; checkHeader and
    // the first read decide on it.
    static sqlite3* openFile(const QString& source, int flags)
    {
        sqlite3* db = nullptr;
        const int rc = sqlite3_open_v2(source.toUtf8().constData(), &db, flags, nullptr);
        if (rc != SQLITE_OK) {
            const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
            sqlite3_close(db);
            throw DbError(QStringLiteral("Cannot open database '%1': %2").arg(source, msg));
        }
        return db;
    }

    // The header of an existing file must carry our stamp; an empty file is taken only to
    // be created. True when the file is still to be made (empty, create mode). The header is
    // read through the connection's own file, before anything reads or writes a page: a
    // second descriptor of ours, once closed, would drop the POSIX locks every connection of
    // this process holds on the file, and another program would then delete the journal of
    // a connection still writing into it.
    static bool checkHeader(sqlite3* db, const QString& source, bool create)
    {
        // The file object stays the property of the connection and must not be closed here.
        sqlite3_file* file = nullptr;
        sqlite3_int64 size = 0;
        if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file
            || !file->pMethods || file->pMethods->xFileSize(file, &size) != SQLITE_OK)
            throw DbError(QStringLiteral("Cannot open database '%1': the file cannot be read").arg(source));
        if (size == 0) {
            if (!create)
                throw DbError(QStringLiteral("Cannot open database '%1': the file is empty").arg(source));
            return true;
        }
        unsigned char header[kHeaderSize];
        // Sixteen bytes are compared because the signature includes the terminating zero of the
        // literal. The size is tested first so that a shorter file is refused without a read.
        if (size < kHeaderSize || file->pMethods->xRead(file, header, kHeaderSize, 0) != SQLITE_OK
            || std::memcmp(header, "SQLite format 3", 16) != 0)
            throw DbError(QStringLiteral("Cannot open database '%1': the file is not a database").arg(source));
        const unsigned char* b = header + kApplicationIdOffset;
        // The id is stored with its highest byte first, so it is assembled by shifts and does not
        // depend on the machine's byte order.
        const quint32 id = quint32(b[0]) << 24 | quint32(b[1]) << 16 | quint32(b[2]) << 8 | quint32(b[3]);
        if (id != kApplicationId)
            throw DbError(
                QStringLiteral("Cannot open database '%1': the file is another program's database").arg(source));
        return false;
    }

    // Answers false where the constructor would throw: missing, empty, unreadable or foreign
    // files. With create off checkHeader either throws or returns false, so its return alone means
    // the stamp matched. The file is opened read-only, hence neither created nor stamped.
    static bool isOwnFile(const QString& path)
    {
        try {
            if (checkPath(path, false))
                return false;
            sqlite3* db = openFile(path, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX);
            bool own = false;
            try {
                own = !checkHeader(db, path, false);
            } catch (const DbError&) {
            }
            sqlite3_close(db);
            return own;
        } catch (const DbError&) {
            return false;
        }
    }

private:
    // The cache owns the statement; busy is true from acquire until release, and a busy one must
    // not be handed out again, as a new run would disturb the one in progress.
    struct CacheEntry {
        sqlite3_stmt* stmt = nullptr;
        bool busy = false;
    };

    // Must follow the failed call directly: sqlite3_errmsg describes the latest call on the
    // handle, and another one in between would replace the message.
    [[noreturn]] void fail(const QString& context = {})
    {
        QString msg = QString::fromUtf8(sqlite3_errmsg(db_));
        if (!context.isEmpty())
            msg += QStringLiteral(" [") + context.left(300) + QLatin1Char(']');
        throw DbError(msg);
    }

    // SQLite calls this after a commit in WAL mode, with the number of pages now in the log. Any
    // other return value would surface as an error of the statement that has already committed.
    static int walCommitted(void* self, sqlite3*, const char*, int pages)
    {
        static_cast<SqliteDriver*>(self)->logGrew(pages);
        return SQLITE_OK;
    }

    // With an event loop, 999 pages do nothing, 1000 start the timer and 10000 are copied at once.
    // Without a loop the copy is made at once from 1000 on.
    void logGrew(int pages)
    {
        if (pages < kCheckpointPages)
            return;
        const bool loop = QAbstractEventDispatcher::instance() != nullptr;
        if (pages >= kCheckpointNowPages || !loop) {
            checkpoint();
            return;
        }
        if (!idle_) {
            idle_ = std::make_unique<QTimer>();
            idle_->setSingleShot(true);
            idle_->setInterval(kIdleMs);
            QObject::connect(idle_.get(), &QTimer::timeout, [this] { checkpoint(); });
        }
        // A QTimer may only be started from its own thread, so a commit on another thread copies
        // directly. A running timer is left alone: restarting it at each commit would let a steady
        // stream of saves put the checkpoint off.
        if (idle_->thread() != QThread::currentThread())
            checkpoint();
        else if (!idle_->isActive())
            idle_->start();
    }

    // Passive: copies what no reader still needs and never waits for anyone.
    void checkpoint()
    {
        // Skipped inside a transaction, and the result is ignored: the pages remain in the log,
        // and the next commit that finds enough of them tries again.
        if (sqlite3_get_autocommit(db_))
            sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    }

    // For statements without parameters or rows. The error text is allocated by SQLite, so it is
    // copied before it is freed and the exception thrown.
    void simple(const char* sql)
    {
        char* err = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
            const QString msg = QString::fromUtf8(err ? err : sqlite3_errmsg(db_));
            sqlite3_free(err);
            throw DbError(msg);
        }
    }

    // A prepared statement from the cache, or a fresh one when the cached one is in use
    // (a procedure running the same text inside an outer statement).
    sqlite3_stmt* acquire(const QString& sql, CacheEntry** entry)
    {
        // The key is the text before rewriting, so a hit saves both the rewrite and the
        // preparation.
        auto it = cache_.find(sql);
        if (it != cache_.end() && !it->second.busy) {
            it->second.busy = true;
            *entry = &it->second;
            return it->second.stmt;
        }
        const QByteArray text = sqltext::rewriteForSqlite(sql).toUtf8();
        sqlite3_stmt* stmt = nullptr;
        // Only the first statement of the text is compiled and the rest is ignored, so callers
        // must pass statements already split.
        if (sqlite3_prepare_v3(db_, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr)
            != SQLITE_OK)
            fail(sql);
        if (!stmt)
            return nullptr;  // only a comment
        // Nothing is evicted: once 256 texts are held, a new one is prepared for each run. A null
        // entry, here or when the cached statement is busy, tells release to finalize the
        // statement.
        if (it == cache_.end() && cache_.size() < 256) {
            auto& e = cache_[sql];
            e.stmt = stmt;
            e.busy = true;
            *entry = &e;
        } else {
            *entry = nullptr;
        }
        return stmt;
    }

    // Reset ends the statement's hold on its read snapshot and makes it ready for the next run;
    // clearing the bindings frees copied texts and blobs that would otherwise stay with the cache.
    void release(sqlite3_stmt* stmt, CacheEntry* entry)
    {
        if (entry) {
            sqlite3_reset(stmt);
            sqlite3_clear_bindings(stmt);
            entry->busy = false;
        } else {
            sqlite3_finalize(stmt);
        }
    }

    void bind(sqlite3_stmt* stmt, const Params& params, const QString& sql)
    {
        // A name used twice is one parameter: "a = :x or b = :x" gives 1. Numbers start at 1.
        const int n = sqlite3_bind_parameter_count(stmt);
        for (int i = 1; i <= n; ++i) {
            const char* raw = sqlite3_bind_parameter_name(stmt, i);
            if (!raw)
                throw DbError(QStringLiteral("Unnamed parameters are not supported [%1]").arg(sql.left(200)));
            // The name SQLite reports includes its prefix character, which is skipped here. A name
            // missing from params throws, so a forgotten parameter does not quietly become NULL.
            const QVariant v = sqltext::paramValue(params, QString::fromUtf8(raw + 1));
            int rc = SQLITE_OK;
            switch (storageKind(v)) {
            case StorageKind::Null:
                rc = sqlite3_bind_null(stmt, i);
                break;
            case StorageKind::Int:
                rc = sqlite3_bind_int64(stmt, i, v.toLongLong());
                break;
            case StorageKind::Float:
                rc = sqlite3_bind_double(stmt, i, v.toDouble());
                break;
            case StorageKind::Blob: {
                const QByteArray b = v.toByteArray();
                rc = sqlite3_bind_blob(stmt, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
                break;
            }
            case StorageKind::Text: {
                const QByteArray b = storageText(v).toUtf8();
                rc = sqlite3_bind_text(stmt, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
                break;
            }
            }
            if (rc != SQLITE_OK)
                fail(sql);
        }
    }

    // Only the first query of a batch fills result.rows; its presence makes later queries run
    // without being read.
    void runStatement(const QString& sql, const Params& params, BatchResult& result)
    {
        CacheEntry* entry = nullptr;
        sqlite3_stmt* stmt = acquire(sql, &entry);
        if (!stmt)
            return;
        // Set up before bind, which can throw, so that the statement goes back to the cache or is
        // finalized on every way out.
        struct Guard {
            SqliteDriver* d;
            sqlite3_stmt* s;
            CacheEntry* e;
            ~Guard() { d->release(s, e); }
        } guard{this, stmt, entry};
        bind(stmt, params, sql);
        const int cols = sqlite3_column_count(stmt);
        if (cols == 0 || result.rows) {
            // Not a query, or a later result of the batch: run it through.
            int rc;
            // Stepped to the end even though the rows are dropped, so that the statement completes
            // and its errors are seen.
            while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            }
            if (rc != SQLITE_DONE)
                fail(sql);
            if (cols == 0)
                result.rowsAffected += sqlite3_changes(db_);
            return;
        }
        // Filled locally and moved into the result at the end, so a failure halfway leaves no
        // partial rows there.
        RowSet rs;
        QVector<bool> unknown(cols);
        for (int c = 0; c < cols; ++c) {
            FieldDef def;
            def.name = QString::fromUtf8(sqlite3_column_name(stmt, c));
            const char* decl = sqlite3_column_decltype(stmt, c);
            // SQLite gives a declared type only for a result column that comes straight from a
            // table column; for an expression it is null.
            if (decl)
                def.type = fieldTypeFromDeclared(QString::fromUtf8(decl), &def.size);
            unknown[c] = def.type == FieldType::Unknown;
            rs.addField(def);
        }
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            rs.beginRow();
            for (int c = 0; c < cols; ++c) {
                // The type is asked for each value, since SQLite lets rows of one column hold
                // different types whatever the declaration says.
                switch (sqlite3_column_type(stmt, c)) {
                case SQLITE_INTEGER:
                    rs.putInt(sqlite3_column_int64(stmt, c));
                    break;
                case SQLITE_FLOAT:
                    rs.putFloat(sqlite3_column_double(stmt, c));
                    break;
                case SQLITE_TEXT: {
                    const char* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
                    rs.putText(t, sqlite3_column_bytes(stmt, c));
                    break;
                }
                case SQLITE_BLOB: {
                    const void* b = sqlite3_column_blob(stmt, c);
                    rs.putBlob(b, sqlite3_column_bytes(stmt, c));
                    break;
                }
                default:
                    rs.putNull();
                }
            }
        }
        if (rc != SQLITE_DONE)
            fail(sql);
        // Expressions carry no declared type: take it from the first value present.
        for (int c = 0; c < cols; ++c) {
            if (!unknown[c])
                continue;
            // Stays Text when the column holds only NULLs or there are no rows. For the values
            // NULL, 3, 'x' the NULL is passed over and 3 makes the column Integer.
            FieldType t = FieldType::Text;
            for (int r = 0; r < rs.rowCount(); ++r) {
                const auto k = rs.kind(r, c);
                if (k == RowSet::Kind::Null)
                    continue;
                t = k == RowSet::Kind::Int     ? FieldType::Integer
                    : k == RowSet::Kind::Float ? FieldType::Float
                    : k == RowSet::Kind::Blob  ? FieldType::Blob
                                               : FieldType::Text;
                break;
            }
            rs.field(c).type = t;
        }
        result.rows = std::move(rs);
    }

    Connection& owner_;
    sqlite3* db_ = nullptr;
    // Entries must keep their address while a statement runs, because acquire hands out pointers
    // to them. unordered_map guarantees this when nested calls insert more; a container that moves
    // its elements would not do.
    std::unordered_map<QString, CacheEntry> cache_;
    // Created by the first commit that needs it, and so bound to that commit's thread.
    std::unique_ptr<QTimer> idle_;
};

}  // namespace

// Throws DbError when the database cannot be opened or is refused, so a returned driver is ready
// to run statements.
std::unique_ptr<Driver> makeSqliteDriver(Connection& owner, const ConnectionString& cs)
{
    return std::make_unique<SqliteDriver>(owner, cs);
}

bool isOwnDatabaseFile(const QString& path)
{
    return SqliteDriver::isOwnFile(path);
}

}  // namespace db
