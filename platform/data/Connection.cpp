#include "platform/data/Connection.h"

#include "platform/data/SqliteDriver.h"

#include <QRegularExpression>

namespace db {

ConnectionString::ConnectionString(const QString& text)
{
    for (const QString& part : text.split(u';', Qt::SkipEmptyParts)) {
        const qsizetype eq = part.indexOf(u'=');
        if (eq < 0)
            continue;
        QString v = part.mid(eq + 1).trimmed();
        if (v.size() >= 2 && ((v.startsWith(u'"') && v.endsWith(u'"')) || (v.startsWith(u'\'') && v.endsWith(u'\''))))
            v = v.mid(1, v.size() - 2);
        items_.append({part.left(eq).trimmed(), v});
    }
}

QString ConnectionString::value(const QString& key) const
{
    for (const auto& kv : items_)
        if (kv.first.compare(key, Qt::CaseInsensitive) == 0)
            return kv.second;
    return {};
}

bool ConnectionString::has(const QString& key) const
{
    for (const auto& kv : items_)
        if (kv.first.compare(key, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString redactConnectionString(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("((?:^|;)\\s*(?:password|pwd)\\s*=)[^;]*"),
                                       QRegularExpression::CaseInsensitiveOption);
    QString out = text;
    out.replace(re, QStringLiteral("\\1***"));
    return out;
}

static QList<QPair<QString, DriverFactory>>& factories()
{
    static QList<QPair<QString, DriverFactory>> list{
        {QStringLiteral("SQLite"), [](Connection& c, const ConnectionString& cs) { return makeSqliteDriver(c, cs); }}};
    return list;
}

void registerDriver(const QString& provider, DriverFactory factory)
{
    factories().append({provider, std::move(factory)});
}

Connection::Connection() = default;
Connection::~Connection() = default;

void Connection::open(const QString& connectionString)
{
    close();
    const ConnectionString cs(connectionString);
    const QString provider = cs.provider();
    for (const auto& f : factories()) {
        if (f.first.compare(provider, Qt::CaseInsensitive) == 0) {
            driver_ = f.second(*this, cs);
            connStr_ = connectionString;
            return;
        }
    }
    throw DbError(provider.isEmpty() ? QStringLiteral("The connection string names no provider")
                                     : QStringLiteral("Provider '%1' is not available").arg(provider));
}

void Connection::close()
{
    driver_.reset();
    columnCache_.clear();
    connStr_.clear();
}

Driver& Connection::driver()
{
    if (!driver_)
        throw DbError(QStringLiteral("The connection is closed"));
    return *driver_;
}

void Connection::beginTrans() { driver().begin(); }
void Connection::commitTrans() { driver().commit(); }
void Connection::rollbackTrans() { driver().rollback(); }
bool Connection::inTransaction() const { return driver_ && driver_->inTransaction(); }

qint64 Connection::execute(const QString& sql, const Params& params)
{
    return driver().run(sql, params).rowsAffected;
}

RowSet Connection::select(const QString& sql, const Params& params)
{
    BatchResult r = driver().run(sql, params);
    return r.rows ? std::move(*r.rows) : RowSet();
}

BatchResult Connection::run(const QString& sql, const Params& params)
{
    return driver().run(sql, params);
}

const QList<ColumnInfo>& Connection::columns(const QString& table)
{
    const QString key = table.trimmed().toLower();
    auto it = columnCache_.find(key);
    if (it == columnCache_.end())
        it = columnCache_.insert(key, driver().columns(table.trimmed()));
    return *it;
}

QVariant Connection::lastInsertId() { return driver().lastInsertId(); }

Transaction::Transaction(Connection& c) : conn_(c) { conn_.beginTrans(); }

Transaction::~Transaction()
{
    if (open_) {
        try {
            conn_.rollbackTrans();
        } catch (...) {
        }
    }
}

void Transaction::commit()
{
    conn_.commitTrans();
    open_ = false;
}

void Transaction::rollback()
{
    open_ = false;
    conn_.rollbackTrans();
}

}  // namespace db
