#include "platform/data/Connection.h"

#include "platform/data/OdbcDriver.h"
#include "platform/data/PgDriver.h"
#include "platform/data/SqliteDriver.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <ctime>
#include <mutex>

namespace db {

namespace {

struct Token {
    QString key;
    QString value;                              // quotes removed, doubled quotes single
    qsizetype valueBegin = 0, valueEnd = 0;     // the value as written, quotes included
};

bool isBlank(QChar c)
{
    return c.isSpace();
}

// Reads the pairs of a connection string. Strictly (tokens may not be null) it returns the
// index of the first character that breaks the form, or -1; leniently it reads on past
// such a place, so that redaction sees every value of a malformed text too.
qsizetype tokenize(const QString& s, QList<Token>* out, bool strict)
{
    const qsizetype n = s.size();
    qsizetype i = 0;
    for (;;) {
        while (i < n && (isBlank(s[i]) || s[i] == u';'))
            ++i;
        if (i >= n)
            return -1;
        const qsizetype keyStart = i;
        Token t;
        bool haveEq = false;
        while (i < n && s[i] != u';') {
            if (s[i] == u'=') {
                if (i + 1 < n && s[i + 1] == u'=') {
                    t.key += u'=';
                    i += 2;
                    continue;
                }
                haveEq = true;
                ++i;
                break;
            }
            t.key += s[i++];
        }
        t.key = t.key.trimmed();
        if (!haveEq || t.key.isEmpty()) {
            if (strict)
                return keyStart;
            while (i < n && s[i] != u';')
                ++i;
            continue;
        }
        while (i < n && isBlank(s[i]))
            ++i;
        t.valueBegin = i;
        if (i < n && (s[i] == u'\'' || s[i] == u'"')) {
            const QChar q = s[i++];
            bool closed = false;
            while (i < n) {
                if (s[i] == q) {
                    if (i + 1 < n && s[i + 1] == q) {
                        t.value += q;
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                t.value += s[i++];
            }
            if (!closed && strict)
                return t.valueBegin;
            t.valueEnd = i;
            while (i < n && isBlank(s[i]))
                ++i;
            if (i < n && s[i] != u';') {
                if (strict)
                    return i;
                while (i < n && s[i] != u';')
                    t.value += s[i++];
                t.valueEnd = i;
            }
        } else {
            while (i < n && s[i] != u';')
                ++i;
            qsizetype end = i;
            while (end > t.valueBegin && isBlank(s[end - 1]))
                --end;
            t.value = s.mid(t.valueBegin, end - t.valueBegin);
            t.valueEnd = end;
        }
        if (out)
            out->append(t);
    }
}

using Span = QPair<qsizetype, qsizetype>;

// Where the secrets of a text lie: the values of secret keys, and whatever follows a
// "Password=" or "Pwd=" anywhere (also inside another value, when a ';' is missing) up to
// the next ';', or to the closing quote when the secret is quoted.
QList<Span> secretSpans(const QString& s)
{
    QList<Span> spans;
    QList<Token> tokens;
    tokenize(s, &tokens, false);
    for (const Token& t : tokens)
        if (isSecretKey(t.key) && t.valueEnd > t.valueBegin)
            spans.append({t.valueBegin, t.valueEnd});
    static const QRegularExpression re(QStringLiteral("(?:password|pwd)\\s*=\\s*"),
                                       QRegularExpression::CaseInsensitiveOption);
    const qsizetype n = s.size();
    for (auto it = re.globalMatch(s); it.hasNext();) {
        const qsizetype begin = it.next().capturedEnd();
        if (begin >= n || QStringView(s).mid(begin).startsWith(u"***"))
            continue;
        qsizetype i = begin;
        if (s[i] == u'\'' || s[i] == u'"') {
            const QChar q = s[i++];
            while (i < n) {
                if (s[i] == q && i + 1 < n && s[i + 1] == q)
                    i += 2;
                else if (s[i++] == q)
                    break;
            }
        }
        while (i < n && s[i] != u';')
            ++i;
        // Pieces without '=' that follow cannot be pairs: most likely the rest of a secret
        // that held an unquoted ';'.
        for (;;) {
            qsizetype next = i + 1;
            while (next < n && s[next] != u';' && s[next] != u'=')
                ++next;
            if (i >= n || (next < n && s[next] == u'=') || s.mid(i + 1, next - i - 1).trimmed().isEmpty())
                break;
            i = next;
        }
        if (i > begin)
            spans.append({begin, i});
    }
    std::sort(spans.begin(), spans.end());
    QList<Span> merged;
    for (const Span& sp : spans) {
        if (!merged.isEmpty() && sp.first <= merged.last().second)
            merged.last().second = qMax(merged.last().second, sp.second);
        else
            merged.append(sp);
    }
    return merged;
}

QString maskSpans(QString s, const QList<Span>& spans)
{
    for (auto it = spans.crbegin(); it != spans.crend(); ++it)
        s.replace(it->first, it->second - it->first, QStringLiteral("***"));
    return s;
}

// A quoted secret as the value it stands for.
QString unquoted(const QString& raw)
{
    QList<Token> t;
    tokenize(QStringLiteral("k=") + raw, &t, false);
    return t.isEmpty() ? raw : t.first().value;
}

}  // namespace

ConnectionString::ConnectionString(const QString& text)
{
    QList<Token> tokens;
    const qsizetype bad = tokenize(text, &tokens, true);
    if (bad >= 0)
        throw DbError(QStringLiteral("The connection string cannot be read at character %1").arg(bad + 1));
    for (const Token& t : tokens) {
        bool replaced = false;
        for (Item& it : items_) {
            if (it.key.compare(t.key, Qt::CaseInsensitive) == 0) {
                it.value = t.value;
                replaced = true;
            }
        }
        if (!replaced)
            items_.append({t.key, t.value});
    }
}

QString ConnectionString::value(const QString& key) const
{
    for (const Item& kv : items_)
        if (kv.key.compare(key, Qt::CaseInsensitive) == 0)
            return kv.value;
    return {};
}

bool ConnectionString::has(const QString& key) const
{
    for (const Item& kv : items_)
        if (kv.key.compare(key, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool isSecretKey(const QString& key)
{
    return key.contains(QLatin1String("password"), Qt::CaseInsensitive)
           || key.contains(QLatin1String("pwd"), Qt::CaseInsensitive);
}

QString redactConnectionString(const QString& text)
{
    return maskSpans(text, secretSpans(text));
}

// A password this short cannot be told apart from the letters of ordinary words.
constexpr qsizetype kShortestMaskedSecret = 4;

// The secret masked where it stands as a value: not run into the letters or digits around it.
static QString maskStandalone(QString text, const QString& secret)
{
    auto isWordChar = [](QChar c) { return c.isLetterOrNumber() || c == u'_'; };
    for (qsizetype at = text.indexOf(secret); at >= 0; at = text.indexOf(secret, at)) {
        const qsizetype end = at + secret.size();
        if ((at == 0 || !isWordChar(text[at - 1])) && (end == text.size() || !isWordChar(text[end]))) {
            text.replace(at, secret.size(), QStringLiteral("***"));
            at += 3;
        } else {
            at += 1;
        }
    }
    return text;
}

QString redactMessage(const QString& message, const QString& connectionString)
{
    QStringList secrets;
    for (const Span& sp : secretSpans(connectionString)) {
        const QString raw = connectionString.mid(sp.first, sp.second - sp.first);
        secrets << raw << raw.trimmed() << unquoted(raw);
    }
    secrets.removeAll(QString());
    // Longest first, so a secret that holds a shorter one is masked whole.
    std::sort(secrets.begin(), secrets.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    QString out = message;
    for (const QString& secret : secrets)
        out = maskStandalone(out, secret);
    out = redactConnectionString(out);
    // What is left cannot be masked without mangling the text or pointing at the secret.
    for (const QString& secret : secrets)
        if (out.contains(secret) || (secret.size() < kShortestMaskedSecret && message.contains(secret)))
            return QStringLiteral("Cannot open the database %1 (the driver's message is not shown: it could reveal the "
                                  "password)")
                .arg(redactConnectionString(connectionString));
    return out;
}

static QList<QPair<QString, DriverFactory>>& factories()
{
    static QList<QPair<QString, DriverFactory>> list{
        {QStringLiteral("SQLite"), [](Connection& c, const ConnectionString& cs) { return makeSqliteDriver(c, cs); }},
        {QStringLiteral("PostgreSQL"), [](Connection& c, const ConnectionString& cs) { return makePgDriver(c, cs); }},
        {QStringLiteral("SQLOLEDB"), [](Connection& c, const ConnectionString& cs) { return makeOdbcDriver(c, cs, true); }},
        {QStringLiteral("ODBC"), [](Connection& c, const ConnectionString& cs) { return makeOdbcDriver(c, cs, false); }}};
    return list;
}

void registerDriver(const QString& provider, DriverFactory factory)
{
    factories().append({provider, std::move(factory)});
}

Connection::Connection() = default;
Connection::~Connection() = default;

namespace {

// With TZ unset, the C library looks at the zone file again (a stat each time) on every
// conversion of a local date, and every date read is one. Naming the zone the system names
// makes it read once per process, whichever database the program uses; a zone changed while the program runs is seen at its next
// start. Left alone when TZ is set or the system's zone has no name.
void nameTimeZoneOnce()
{
#ifdef Q_OS_UNIX
    static std::once_flag once;
    std::call_once(once, [] {
        if (qEnvironmentVariableIsSet("TZ"))
            return;
        const QString target = QFileInfo(QStringLiteral("/etc/localtime")).symLinkTarget();
        const qsizetype at = target.indexOf(QLatin1String("/zoneinfo/"));
        const QString name = at < 0 ? QString() : target.mid(at + 10);
        if (name.isEmpty() || !QFileInfo(target).isFile())
            return;
        qputenv("TZ", name.toUtf8());
        tzset();
    });
#endif
}

}  // namespace

void Connection::open(const QString& connectionString)
{
    nameTimeZoneOnce();
    close();
    // Drivers quote the data source and the provider in their messages; whatever they say
    // leaves here without the password.
    try {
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
    } catch (const std::exception& e) {
        driver_.reset();
        const auto* dbe = dynamic_cast<const DbError*>(&e);
        throw DbError(redactMessage(dbe ? dbe->message() : QString::fromUtf8(e.what()), connectionString),
                      dbe && dbe->connectionFailed() ? DbError::Kind::Connection : DbError::Kind::Statement);
    }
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

void Connection::beginTrans(TxLock lock) { driver().begin(lock); }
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

StepsResult Connection::runSteps(const QList<Step>& steps)
{
    return driver().runSteps(steps, false, TxLock::Alone);
}

qsizetype Driver::firstGuard(const QList<Step>& steps)
{
    qsizetype first = -1, last = -1;
    for (qsizetype i = 0; i < steps.size(); ++i)
        if (steps[i].refuses()) {
            if (first < 0)
                first = i;
            last = i;
        }
    for (qsizetype i = first; first >= 0 && i < last; ++i)
        if (!steps[i].refuses())
            throw DbError(QStringLiteral("A write stands between the guards of a run"));
    return first;
}

StepsResult Driver::runSteps(const QList<Step>& steps, bool thenCommit, TxLock)
{
    StepsResult out;
    const qsizetype first = firstGuard(steps);
    // What a checked step wrote goes back when a later guard refuses.
    const bool takesBack = std::any_of(steps.cbegin(), steps.cend(), [](const Step& s) { return s.checked; });
    const bool tsql = passesSqlThrough();
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        if (i == first && takesBack)
            run(tsql ? QStringLiteral("save transaction textile_steps") : QStringLiteral("savepoint textile_steps"), {});
        BatchResult r = run(s.sql, s.params);
        const bool refused = s.guard ? !r.rows || r.rows->rowCount() == 0
                                     : s.checked && (!r.rows || r.rows->rowCount() == 0
                                                     || r.rows->value(0, 0).isNull() || r.rows->toInt(0, 0) == 0);
        if (refused) {
            if (takesBack)
                run(tsql ? QStringLiteral("rollback transaction textile_steps")
                         : QStringLiteral("rollback to savepoint textile_steps; release savepoint textile_steps"),
                    {});
            out.results = out.results.mid(0, first);
            out.refused = true;
            out.refusedAt = i;
            return out;
        }
        if (s.guard)
            r = {};
        out.results.append(std::move(r));
    }
    if (thenCommit)
        commit();
    return out;
}

const QList<ColumnInfo>& Connection::columns(const QString& table)
{
    const QString key = table.trimmed().toLower();
    if (const quint64 epoch = driver().schemaEpoch(); epoch != columnEpoch_) {
        columnCache_.clear();
        columnEpoch_ = epoch;
    }
    auto it = columnCache_.find(key);
    if (it == columnCache_.end())
        it = columnCache_.insert(key, driver().columns(table.trimmed()));
    return *it;
}

QVariant Connection::lastInsertId() { return driver().lastInsertId(); }

QList<Step> Connection::keyLocks(const QStringList& keys)
{
    const QString sql = driver().keyLockSql();
    QList<Step> out;
    if (!sql.isEmpty())
        for (const QString& k : keys)
            out.append({sql, {{QStringLiteral("key"), k}}});
    return out;
}

Transaction::Transaction(Connection& c, TxLock lock) : conn_(c) { conn_.beginTrans(lock); }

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

StepsResult Transaction::commitAfter(const QList<Step>& steps, TxLock lock)
{
    StepsResult out = conn_.driver().runSteps(steps, true, lock);
    open_ = out.refused;
    return out;
}

TxLock Transaction::lock() const { return conn_.driver().transactionLock(); }

void Transaction::rollback()
{
    open_ = false;
    conn_.rollbackTrans();
}

}  // namespace db
