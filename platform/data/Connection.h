#pragma once
// A database connection opened from a connection string; the driver is chosen by its
// Provider. Transactions, statements and table descriptions go through the driver.
#include "platform/data/RowSet.h"
#include "platform/data/Types.h"

#include <memory>
#include <optional>

namespace db {

class Connection;

// Key=Value pairs separated by ';', as connection strings are written everywhere: keys are
// compared case-insensitively ("==" in a key stands for '='); a value may be quoted with '
// or ", and then holds ';' and '=' as they stand, its own quote doubled; blanks around
// keys and unquoted values do not count; a key given twice keeps its last value.
// Every driver reads its connection string through this one parser.
class ConnectionString {
public:
    struct Item {
        QString key;
        QString value;
    };
    // Throws DbError naming the character where the text stops making sense; the message
    // never repeats the text, which may hold a password.
    explicit ConnectionString(const QString& text = {});
    QString value(const QString& key) const;
    bool has(const QString& key) const;
    QString provider() const { return value(QStringLiteral("Provider")); }
    const QList<Item>& items() const { return items_; }

private:
    QList<Item> items_;
};

// True for the keys whose value is a secret: "Pwd" and any key naming a password
// ("Password", "Jet OLEDB:Database Password").
bool isSecretKey(const QString& key);

// The connection string with every password replaced by ***, safe to show or log. Reads
// what the parser would refuse too (an unclosed quote, a missing ';' that runs a password
// into another value) and masks it rather than showing it.
QString redactConnectionString(const QString& text);

// A message that may quote (parts of) a connection string, with every password of that
// string where it stands as a value, and anything written as Password=… or Pwd=…, replaced
// by ***. When a password is still in the text (run into other letters, or too short to be
// told from ordinary words), the whole text gives way to a generic one naming the redacted
// connection string.
QString redactMessage(const QString& message, const QString& connectionString);

struct ColumnInfo {
    QString name;
    FieldType type = FieldType::Unknown;
    int size = 0;
    bool primaryKey = false;
    bool autoIncrement = false;  // filled by the database on insert
};

struct BatchResult {
    std::optional<RowSet> rows;  // the first statement that returned columns
    qint64 rowsAffected = 0;
};

// One statement of a run of steps (Connection::runSteps): a single statement, not a batch
// and not a procedure call.
struct Step {
    QString sql;
    Params params;
    // A guard: a SELECT that must return a row, else the run is refused there: the steps
    // before the first guard stay done, none after it runs, the transaction stays open and
    // uncommitted, and the caller takes its longer way. Guards stand together (no write
    // between two of them), so a refusal never has a write to take back.
    bool guard = false;
    // A checked step: a statement, a write among them, whose first column is 1/n, n what it
    // did, and which does nothing when n is 0. The server fails it there with a division by
    // zero; elsewhere it answers 0, NULL or no row. Either way the run is refused there as at
    // a guard, and what checked steps of the run wrote before goes back with the refusal. It
    // stands among the guards; its result comes back as any statement's.
    bool checked = false;

    bool refuses() const { return guard || checked; }
};

// How a transaction stands beside the others of its database. Alone: no other transaction
// writes meanwhile (the embedded file's write lock; on the server the database's one lock).
// Beside: on the server it runs beside other Beside transactions, never beside an Alone one.
// Only for writes that take, before they read what they write from, the row or key locks
// they depend on: a conditional update, FOR UPDATE, Connection::keyLocks. Elsewhere it is
// Alone.
enum class TxLock { Alone, Beside };

struct StepsResult {
    QList<BatchResult> results;  // one per step (a guard's is empty); when refused, those before the first guard
    bool refused = false;
    qsizetype refusedAt = -1;  // the step that refused
};

class Driver {
public:
    virtual ~Driver() = default;
    // Runs one statement or a batch separated by ';'. Named parameters bind by name.
    virtual BatchResult run(const QString& sql, const Params& params) = 0;
    virtual void begin(TxLock lock) = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    virtual bool inTransaction() const = 0;
    // Columns of a table, empty when there is no such table.
    virtual QList<ColumnInfo> columns(const QString& table) = 0;
    virtual QVariant lastInsertId() = 0;
    // True when INSERT and UPDATE take "returning *" and hand back the rows they wrote.
    virtual bool returnsWrittenRows() const { return false; }
    // True when statements reach the database unchanged, as T-SQL (the ODBC driver): none of
    // the embedded or server driver's own forms (recursive queries among them) are there.
    virtual bool passesSqlThrough() const { return false; }
    // True when one statement may chain writes through WITH (data-modifying common table
    // expressions), so a movement's dependent writes reach the server as one statement.
    virtual bool chainsWrites() const { return false; }
    // Runs the statements in order, each result in its place, and with thenCommit commits
    // the open transaction after the last. The first failure throws, and nothing after it
    // runs or commits. Here one by one; the server driver sends them in one round trip.
    // lock: how the transaction stands when these steps open it (see TxLock).
    virtual StepsResult runSteps(const QList<Step>& steps, bool thenCommit, TxLock lock);
    // A statement that holds a lock on a key (any text) until the transaction ends, for
    // Beside transactions that must not meet on it; empty where transactions run alone.
    virtual QString keyLockSql() const { return {}; }
    // How the open transaction stands now (a refused Beside run begins it again Alone).
    virtual TxLock transactionLock() const { return TxLock::Alone; }

    // Counts the schema changes the driver has noticed (a statement that no longer fits its
    // tables): the columns read per table before are read again.
    virtual quint64 schemaEpoch() const { return 0; }

protected:
    // The index of the first guard, -1 for none; throws when a write stands between guards.
    static qsizetype firstGuard(const QList<Step>& steps);
};

class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Throws DbError; the message never holds the password.
    void open(const QString& connectionString);
    void close();
    bool isConnected() const { return driver_ != nullptr; }
    QString connectionString() const { return connStr_; }

    void beginTrans(TxLock lock = TxLock::Alone);
    void commitTrans();
    void rollbackTrans();
    bool inTransaction() const;

    // Runs SQL text with named parameters and returns the number of rows it changed.
    qint64 execute(const QString& sql, const Params& params = {});
    // Runs SQL text and returns its first result (an empty row set when there is none).
    RowSet select(const QString& sql, const Params& params = {});
    BatchResult run(const QString& sql, const Params& params = {});
    // Statements whose texts and values are all known beforehand, as one unit: on the
    // server one round trip (Driver::runSteps).
    StepsResult runSteps(const QList<Step>& steps);
    // Steps that lock each key until the transaction ends (see TxLock); none where
    // transactions run alone. Keys of one kind start with the kind's name.
    QList<Step> keyLocks(const QStringList& keys);

    // Cached per connection until the driver notices a schema change.
    const QList<ColumnInfo>& columns(const QString& table);
    QVariant lastInsertId();

    Driver& driver();

private:
    std::unique_ptr<Driver> driver_;
    QString connStr_;
    QHash<QString, QList<ColumnInfo>> columnCache_;
    quint64 columnEpoch_ = 0;
};

// Rolls back on destruction unless committed: one screen save, one transaction.
class Transaction {
public:
    explicit Transaction(Connection& c, TxLock lock = TxLock::Alone);
    ~Transaction();
    void commit();
    // Runs the steps and commits after them, in one round trip on the server; when a guard
    // refuses, nothing is committed and the transaction stays open. Beside: steps that open
    // the transaction run it Beside; a refusal there leaves nothing done, and the
    // transaction begins again Alone for the caller's longer way.
    StepsResult commitAfter(const QList<Step>& steps, TxLock lock = TxLock::Alone);
    void rollback();
    // False once committed or rolled back.
    bool isOpen() const { return open_; }
    // How it stands beside other transactions now (TxLock).
    TxLock lock() const;

private:
    Connection& conn_;
    bool open_ = true;
};

// Drivers register themselves by provider name (compared case-insensitively).
using DriverFactory = std::function<std::unique_ptr<Driver>(Connection&, const ConnectionString&)>;
void registerDriver(const QString& provider, DriverFactory factory);

}  // namespace db
