/*
 * Runs SQL over an ODBC connection and turns the results into RowSets. The constructor builds the
 * connection text and connects; run() binds the parameters, executes the batch and walks through
 * its results, handing the first one with columns to readRows(). Statement handles live in a small
 * scoped struct, and failed calls that are checked end in fail(), which throws the driver's
 * messages as a DbError. One open_ flag tracks the transaction, which is made by switching the
 * connection's autocommit mode, so begin(), commit() and rollback() must go through this object.
 */
#include "platform/data/OdbcDriver.h"

#include "platform/data/SqlText.h"

#include <sql.h>
#include <sqlext.h>

#include <cstring>

namespace db {

namespace {

// Some driver managers define SQLWCHAR as a 32-bit type; the pointer casts between it and
// QString's data would then misread all text, so the build stops instead.
static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "ODBC wide characters must be UTF-16");

// The result points into the string's own buffer, so the string must outlive the ODBC call and
// stay unchanged. Callers pass a named QString for that reason.
const SQLWCHAR* wide(const QString& s)
{
    return reinterpret_cast<const SQLWCHAR*>(s.utf16());
}

// A value in braces where it holds a separator or a brace; some drivers do not unbrace
// plain values.
QString braced(const QString& value)
{
    // Blanks at either end also call for braces, as they could be dropped from a plain value.
    if (!value.contains(u';') && !value.contains(u'{') && !value.contains(u'}') && value.trimmed() == value)
        return value;
    QString v = value;
    // Inside braces only the closing one needs doubling: a;b}c becomes {a;b}}c}.
    v.replace(u'}', QStringLiteral("}}"));
    return QLatin1Char('{') + v + QLatin1Char('}');
}

// How readRows() fetches a column. It is kept apart from FieldType because Timestamp and Date are
// both DateTime fields.
enum class Read : std::uint8_t { Text, Int, Float, Blob, Timestamp, Date };

struct Column {
    Read read = Read::Text;
    FieldType type = FieldType::Text;
};

// Maps an ODBC type code both to the way of fetching and to the field type; readRows() uses both,
// columns() only the field type. Exact numerics are fetched as double like the floating types, and
// a type not listed is fetched as text, leaving the conversion to the driver.
Column columnFor(SQLSMALLINT sqlType)
{
    switch (sqlType) {
    case SQL_BIT:
        return {Read::Int, FieldType::Boolean};
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT:
        return {Read::Int, FieldType::Integer};
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_NUMERIC:
    case SQL_DECIMAL:
        return {Read::Float, FieldType::Float};
    case SQL_TYPE_TIMESTAMP:
    case SQL_DATETIME:
        return {Read::Timestamp, FieldType::DateTime};
    case SQL_TYPE_DATE:
        return {Read::Date, FieldType::DateTime};
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY:
        return {Read::Blob, FieldType::Blob};
    default:
        return {Read::Text, FieldType::Text};
    }
}

// Owns one environment and one connection handle for its whole life; an object that exists has
// connected successfully.
class OdbcDriver final : public Driver {
public:
    OdbcDriver(const ConnectionString& cs, bool sqlServer)
    {
        // Read before connecting, because diagnostics() masks it and a failed connect below
        // already goes through there.
        password_ = cs.value(QStringLiteral("Password"));
        if (password_.isEmpty())
            password_ = cs.value(QStringLiteral("PWD"));
        SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env_);
        // The ODBC version must be set before a connection handle can be allocated from the
        // environment.
        SQLSetEnvAttr(env_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        SQLAllocHandle(SQL_HANDLE_DBC, env_, &dbc_);
        // In seconds, and it takes effect only when set before the connect.
        SQLSetConnectAttr(dbc_, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(10), 0);
        const QString text = odbcConnectionText(cs, sqlServer);
        const SQLRETURN rc = SQLDriverConnectW(dbc_, nullptr, const_cast<SQLWCHAR*>(wide(text)), SQL_NTS, nullptr, 0,
                                               nullptr, SQL_DRIVER_NOPROMPT);
        // A constructor that throws gets no destructor call, so the handles are freed here, the
        // connection before its environment. The message is fetched first, since it is read from
        // the connection handle.
        if (!SQL_SUCCEEDED(rc)) {
            const QString msg = diagnostics(SQL_HANDLE_DBC, dbc_);
            SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
            SQLFreeHandle(SQL_HANDLE_ENV, env_);
            dbc_ = env_ = nullptr;
            throw DbError(QStringLiteral("Cannot connect through ODBC: %1").arg(msg), DbError::Kind::Connection);
        }
    }

    ~OdbcDriver() override
    {
        if (dbc_) {
            // ODBC refuses to disconnect while a transaction is open, so unfinished work is rolled
            // back first.
            if (open_)
                SQLEndTran(SQL_HANDLE_DBC, dbc_, SQL_ROLLBACK);
            SQLDisconnect(dbc_);
            SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
        }
        if (env_)
            SQLFreeHandle(SQL_HANDLE_ENV, env_);
    }

    // Throws DbError when a bind, the execution or any later result of the batch fails. Rows come
    // from the first result that has columns; further row sets are passed over, while the counts
    // of results without columns are added up.
    BatchResult run(const QString& sql, const Params& params) override
    {
        const sqltext::ServerStatement st = sqltext::markParameters(sql);
        Statement s(*this);
        // Values stay where the driver reads them until the statement has run.
        std::vector<QString> texts(size_t(st.params.size()));
        // The vectors get their full size before the loop: growing one later would move elements
        // whose addresses are already bound.
        std::vector<QByteArray> blobs(size_t(st.params.size()));
        std::vector<qint64> ints(size_t(st.params.size()));
        std::vector<double> floats(size_t(st.params.size()));
        std::vector<SQLLEN> lengths(size_t(st.params.size()));
        for (int i = 0; i < st.params.size(); ++i) {
            const QVariant v = sqltext::paramValue(params, st.params[i]);
            // ODBC numbers parameters from 1, the lists from 0.
            const auto n = SQLUSMALLINT(i + 1);
            const size_t k = size_t(i);
            SQLRETURN rc = SQL_SUCCESS;
            switch (storageKind(v)) {
            case StorageKind::Null:
                // The indicator alone marks the NULL; the text type and the size of 1 are there
                // because a bind needs some valid type.
                lengths[k] = SQL_NULL_DATA;
                rc = SQLBindParameter(s.h, n, SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR, 1, 0, nullptr, 0, &lengths[k]);
                break;
            case StorageKind::Int:
                ints[k] = v.toLongLong();
                rc = SQLBindParameter(s.h, n, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0, &ints[k], 0, nullptr);
                break;
            case StorageKind::Float:
                floats[k] = v.toDouble();
                rc = SQLBindParameter(s.h, n, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 0, 0, &floats[k], 0, nullptr);
                break;
            case StorageKind::Blob:
                blobs[k] = v.toByteArray();
                lengths[k] = SQLLEN(blobs[k].size());
                // More than 8000 bytes exceeds what SQL Server takes as plain varbinary, so the
                // long type is used. An empty value still declares size 1, as a size of 0 can be
                // refused.
                rc = SQLBindParameter(s.h, n, SQL_PARAM_INPUT, SQL_C_BINARY,
                                      blobs[k].size() > 8000 ? SQL_LONGVARBINARY : SQL_VARBINARY,
                                      SQLULEN(qMax<qsizetype>(1, blobs[k].size())), 0, blobs[k].data(), lengths[k],
                                      &lengths[k]);
                break;
            case StorageKind::Text:
                texts[k] = storageText(v);
                // The length is in bytes but the column size below in characters: "ab" gives 4 and
                // 2. Beyond 4000 characters, the limit of a sized nvarchar, the long type is used.
                lengths[k] = SQLLEN(texts[k].size() * sizeof(SQLWCHAR));
                rc = SQLBindParameter(s.h, n, SQL_PARAM_INPUT, SQL_C_WCHAR,
                                      texts[k].size() > 4000 ? SQL_WLONGVARCHAR : SQL_WVARCHAR,
                                      SQLULEN(qMax<qsizetype>(1, texts[k].size())), 0,
                                      const_cast<ushort*>(texts[k].utf16()), lengths[k], &lengths[k]);
                break;
            }
            if (!SQL_SUCCEEDED(rc))
                fail(SQL_HANDLE_STMT, s.h, sql);
        }
        const QString text = st.text;
        SQLRETURN rc = SQLExecDirectW(s.h, const_cast<SQLWCHAR*>(wide(text)), SQL_NTS);
        // SQL_NO_DATA is no failure here: an update or delete that touched no row may return it.
        if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA)
            fail(SQL_HANDLE_STMT, s.h, sql);
        BatchResult result;
        // An error in a later statement of the batch shows up only when SQLMoreResults reaches it,
        // so the loop runs to the end even once rows are found. An update of 3 rows, a select and
        // an update of 2 rows give the select's rows and add 3 and 2 to the count.
        while (true) {
            SQLSMALLINT cols = 0;
            SQLNumResultCols(s.h, &cols);
            if (cols > 0 && !result.rows) {
                result.rows = readRows(s.h, cols, sql);
            } else if (cols == 0) {
                SQLLEN n = 0;
                // A count of -1 means the driver does not know it, and must not be subtracted.
                if (SQL_SUCCEEDED(SQLRowCount(s.h, &n)) && n > 0)
                    result.rowsAffected += n;
            }
            rc = SQLMoreResults(s.h);
            if (rc == SQL_NO_DATA)
                break;
            if (!SQL_SUCCEEDED(rc))
                fail(SQL_HANDLE_STMT, s.h, sql);
        }
        return result;
    }

    void begin(TxLock) override
    {
        if (open_)
            throw DbError(QStringLiteral("A transaction is already open"));
        // ODBC has no call to begin a transaction: with autocommit off, the next statement opens
        // one, and it lasts until SQLEndTran.
        if (!SQL_SUCCEEDED(SQLSetConnectAttr(dbc_, SQL_ATTR_AUTOCOMMIT,
                                             reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0)))
            fail(SQL_HANDLE_DBC, dbc_, QStringLiteral("begin"));
        open_ = true;
    }

    void commit() override { endTransaction(SQL_COMMIT); }

    void rollback() override
    {
        // Without an open transaction this does nothing, whereas commit() throws.
        if (open_)
            endTransaction(SQL_ROLLBACK);
    }

    bool inTransaction() const override { return open_; }

    // Looks the table up in the driver's catalog. An unknown table gives an empty list rather than
    // an error.
    QList<ColumnInfo> columns(const QString& table) override
    {
        QList<ColumnInfo> out;
        // The lower-case spelling is tried only when the given one yields no columns, for servers
        // that store unquoted names in lower case.
        for (const QString& name : {table, table.toLower()}) {
            {
                // The inner block frees this statement before the key query opens its own, as some
                // drivers allow only one active result per connection.
                Statement s(*this);
                if (!SQL_SUCCEEDED(SQLColumnsW(s.h, nullptr, 0, nullptr, 0, const_cast<SQLWCHAR*>(wide(name)),
                                               SQL_NTS, nullptr, 0)))
                    fail(SQL_HANDLE_STMT, s.h, name);
                while (SQL_SUCCEEDED(SQLFetch(s.h))) {
                    ColumnInfo c;
                    // The numbers are positions fixed by ODBC for SQLColumns: 4 the name, 5 the
                    // type code, 6 the type name, 7 the size. They are read in ascending order,
                    // which SQLGetData may insist on.
                    c.name = textAt(s.h, 4);
                    const Column col = columnFor(SQLSMALLINT(textAt(s.h, 5).toInt()));
                    c.type = col.type;
                    // SQL Server reports such a column with a type name like "int identity".
                    c.autoIncrement = textAt(s.h, 6).contains(QStringLiteral("identity"), Qt::CaseInsensitive);
                    if (c.type == FieldType::Text)
                        c.size = textAt(s.h, 7).toInt();
                    out.append(c);
                }
            }
            if (out.isEmpty())
                continue;
            Statement k(*this);
            // A driver that cannot list keys is tolerated: the columns are then returned with none
            // marked here.
            if (SQL_SUCCEEDED(SQLPrimaryKeysW(k.h, nullptr, 0, nullptr, 0, const_cast<SQLWCHAR*>(wide(name)), SQL_NTS)))
                while (SQL_SUCCEEDED(SQLFetch(k.h))) {
                    const QString key = textAt(k.h, 4);
                    for (ColumnInfo& c : out)
                        if (c.name.compare(key, Qt::CaseInsensitive) == 0)
                            c.primaryKey = true;
                }
            break;
        }
        return out;
    }

    bool passesSqlThrough() const override { return true; }

    QVariant lastInsertId() override
    {
        // The value belongs to the session, so it must be asked over the connection that did the
        // insert, and before another insert there replaces it.
        const BatchResult r = run(QStringLiteral("select @@IDENTITY"), {});
        return r.rows && r.rows->rowCount() > 0 ? r.rows->value(0, 0) : QVariant();
    }

private:
    // Frees the handle on every way out of a scope, exceptions included, which also closes an open
    // cursor. If the allocation fails the constructor throws, and the destructor does not run.
    struct Statement {
        explicit Statement(OdbcDriver& d)
        {
            if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, d.dbc_, &h)))
                d.fail(SQL_HANDLE_DBC, d.dbc_, QStringLiteral("statement"));
        }
        ~Statement() { SQLFreeHandle(SQL_HANDLE_STMT, h); }
        SQLHSTMT h = nullptr;
    };

    // Joins the handle's records, numbered from 1, until the driver has no more. The reported
    // length is that of the full message even when the buffer cut it, hence the limit of 1023
    // characters.
    QString diagnostics(SQLSMALLINT kind, SQLHANDLE h) const
    {
        QStringList parts;
        SQLWCHAR state[6];
        SQLWCHAR text[1024];
        SQLINTEGER native = 0;
        SQLSMALLINT len = 0;
        for (SQLSMALLINT i = 1; SQL_SUCCEEDED(SQLGetDiagRecW(kind, h, i, state, &native, text, 1024, &len)); ++i)
            parts << QString::fromUtf16(reinterpret_cast<const char16_t*>(text), qMin<int>(len, 1023)).trimmed();
        QString msg = parts.isEmpty() ? QStringLiteral("unknown ODBC error") : parts.join(QStringLiteral("; "));
        if (password_.size() >= 3)
            msg.replace(password_, QStringLiteral("***"));
        return msg;
    }

    // Never returns, so callers need no code after it. The context, usually the SQL, is cut to 300
    // characters.
    [[noreturn]] void fail(SQLSMALLINT kind, SQLHANDLE h, const QString& context) const
    {
        throw DbError(diagnostics(kind, h) + QStringLiteral(" [") + context.left(300) + QLatin1Char(']'));
    }

    // Common end of commit() and rollback(). Autocommit is switched back on so that later
    // statements outside a transaction commit by themselves again, and open_ is false afterwards
    // even when this throws.
    void endTransaction(SQLSMALLINT how)
    {
        if (!open_)
            throw DbError(QStringLiteral("No transaction is open"));
        open_ = false;
        const SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, dbc_, how);
        SQLSetConnectAttr(dbc_, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
        if (!SQL_SUCCEEDED(rc))
            fail(SQL_HANDLE_DBC, dbc_, how == SQL_COMMIT ? QStringLiteral("commit") : QStringLiteral("rollback"));
    }

    // For short catalog texts: a NULL and a failed read both give a null string, and anything past
    // 511 characters is dropped.
    static QString textAt(SQLHSTMT h, SQLUSMALLINT col)
    {
        SQLWCHAR buf[512];
        SQLLEN len = 0;
        if (!SQL_SUCCEEDED(SQLGetData(h, col, SQL_C_WCHAR, buf, sizeof buf, &len)) || len == SQL_NULL_DATA)
            return {};
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(buf),
                                  qMin<qsizetype>(len / SQLLEN(sizeof(SQLWCHAR)), 511));
    }

    // A long value arrives in pieces; each call returns the next piece.
    template <typename Unit>
    bool readLong(SQLHSTMT h, SQLUSMALLINT col, SQLSMALLINT cType, std::vector<Unit>& out, const QString& sql)
    {
        out.clear();
        Unit buf[4096];
        while (true) {
            SQLLEN len = 0;
            const SQLRETURN rc = SQLGetData(h, col, cType, buf, sizeof buf, &len);
            // Comes when the previous call had already delivered the last piece; what has been
            // collected is complete.
            if (rc == SQL_NO_DATA)
                return true;
            if (!SQL_SUCCEEDED(rc))
                fail(SQL_HANDLE_STMT, h, sql);
            // False means NULL; an empty value returns true with nothing in the buffer.
            if (len == SQL_NULL_DATA)
                return false;
            // Each text piece ends in a terminator that must not be copied, so 4095 of the 4096
            // units count; binary pieces have none. The reported length is what was left before
            // the call: a text of 5000 characters reports 10000 bytes and yields 4095, then
            // reports 1810 and yields the other 905.
            const size_t room = sizeof buf - (cType == SQL_C_WCHAR ? sizeof(Unit) : 0);
            const size_t got = (len == SQL_NO_TOTAL || size_t(len) > room) ? room : size_t(len);
            out.insert(out.end(), buf, buf + got / sizeof(Unit));
            if (rc == SQL_SUCCESS)
                return true;
        }
    }

    // Describes the columns first, then fetches row by row. Values are put in column order,
    // exactly one per column, NULL included, so that they line up with the fields added before.
    RowSet readRows(SQLHSTMT h, SQLSMALLINT cols, const QString& sql)
    {
        RowSet rs;
        std::vector<Read> reads;
        for (SQLUSMALLINT c = 1; c <= SQLUSMALLINT(cols); ++c) {
            SQLWCHAR name[256];
            SQLSMALLINT nameLen = 0, type = 0, digits = 0, nullable = 0;
            SQLULEN size = 0;
            SQLDescribeColW(h, c, name, 256, &nameLen, &type, &size, &digits, &nullable);
            const Column col = columnFor(type);
            FieldDef def;
            def.name = QString::fromUtf16(reinterpret_cast<const char16_t*>(name), qMin<int>(nameLen, 255));
            def.type = col.type;
            // Very large sizes, as unlimited text types may report, are stored as 0, as is the
            // size of a field that is not text.
            def.size = col.type == FieldType::Text && size < 100000 ? int(size) : 0;
            rs.addField(def);
            reads.push_back(col.read);
        }
        std::vector<char16_t> wtext;
        std::vector<char> bytes;
        SQLRETURN rc;
        while (SQL_SUCCEEDED(rc = SQLFetch(h))) {
            rs.beginRow();
            for (SQLUSMALLINT c = 1; c <= SQLUSMALLINT(cols); ++c) {
                SQLLEN ind = 0;
                switch (reads[c - 1]) {
                case Read::Int: {
                    SQLBIGINT v = 0;
                    SQLGetData(h, c, SQL_C_SBIGINT, &v, 0, &ind);
                    ind == SQL_NULL_DATA ? rs.putNull() : rs.putInt(v);
                    break;
                }
                case Read::Float: {
                    double v = 0;
                    SQLGetData(h, c, SQL_C_DOUBLE, &v, 0, &ind);
                    ind == SQL_NULL_DATA ? rs.putNull() : rs.putFloat(v);
                    break;
                }
                case Read::Timestamp:
                case Read::Date: {
                    SQL_TIMESTAMP_STRUCT ts{};
                    // A plain date is requested as a timestamp too; the driver fills in a time of
                    // midnight.
                    SQLGetData(h, c, SQL_C_TYPE_TIMESTAMP, &ts, sizeof ts, &ind);
                    if (ind == SQL_NULL_DATA) {
                        rs.putNull();
                        break;
                    }
                    // The fraction counts nanoseconds and QTime takes milliseconds: 123000000
                    // becomes 123. The field holds the date as text in the form toDbDateTime
                    // gives.
                    const QByteArray b = toDbDateTime(QDateTime(QDate(ts.year, ts.month, ts.day),
                                                                QTime(ts.hour, ts.minute, ts.second,
                                                                      int(ts.fraction / 1000000))))
                                             .toUtf8();
                    rs.putText(b.constData(), int(b.size()));
                    break;
                }
                case Read::Blob:
                    if (readLong(h, c, SQL_C_BINARY, bytes, sql))
                        rs.putBlob(bytes.data(), int(bytes.size()));
                    else
                        rs.putNull();
                    break;
                case Read::Text:
                    if (readLong(h, c, SQL_C_WCHAR, wtext, sql)) {
                        // Converted only once all pieces are joined, as a surrogate pair may be
                        // split between two of them.
                        const QByteArray b = QString::fromUtf16(wtext.data(), qsizetype(wtext.size())).toUtf8();
                        rs.putText(b.constData(), int(b.size()));
                    } else {
                        rs.putNull();
                    }
                    break;
                }
            }
        }
        // The loop also stops on a fetch error; throwing here keeps a partial row set from passing
        // as a complete one.
        if (rc != SQL_NO_DATA)
            fail(SQL_HANDLE_STMT, h, sql);
        return rs;
    }

    SQLHENV env_ = nullptr;
    SQLHDBC dbc_ = nullptr;
    QString password_;
    bool open_ = false;
};

}  // namespace

// For SQL Server the text is composed anew from a few known keys and other items are left out; for
// any other server the items are passed on as they are, except Provider, which is an OLE DB key.
QString odbcConnectionText(const ConnectionString& cs, bool sqlServer)
{
    if (!sqlServer) {
        QStringList parts;
        for (const ConnectionString::Item& item : cs.items())
            if (item.key.compare(u"Provider", Qt::CaseInsensitive) != 0)
                parts << item.key + u'=' + braced(item.value);
        return parts.join(u';');
    }
    QString host = cs.value(QStringLiteral("Data Source"));
    if (host.isEmpty())
        host = cs.value(QStringLiteral("Server"));
    QString port = QStringLiteral("1433");
    if (host.contains(u',')) {
        // "db1, 1500" gives host db1 and port 1500. The port is taken first because the next line
        // overwrites the host.
        port = host.section(u',', 1).trimmed();
        host = host.section(u',', 0, 0).trimmed();
    }
    QStringList parts{QStringLiteral("Driver={FreeTDS}"), QStringLiteral("Server=") + braced(host),
                      QStringLiteral("Port=") + braced(port),
                      QStringLiteral("Database=") + braced(cs.value(QStringLiteral("Initial Catalog"))),
                      QStringLiteral("TDS_Version=7.4"), QStringLiteral("ClientCharset=UTF-8")};
    // Without a user name neither UID nor PWD is sent.
    if (!cs.value(QStringLiteral("User ID")).isEmpty())
        parts << QStringLiteral("UID=") + braced(cs.value(QStringLiteral("User ID")))
              << QStringLiteral("PWD=") + braced(cs.value(QStringLiteral("Password")));
    return parts.join(u';');
}

// Connects at once, so a failed login surfaces here as a DbError of kind Connection.
std::unique_ptr<Driver> makeOdbcDriver(Connection&, const ConnectionString& cs, bool sqlServer)
{
    return std::make_unique<OdbcDriver>(cs, sqlServer);
}

}  // namespace db
