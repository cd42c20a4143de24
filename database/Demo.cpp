#include "database/Database.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace database {

namespace {

// Demo SQL carries placeholders instead of fixed dates, so its rows stay recent:
// {K} the day code of demo keys (yyMMdd, some weeks back, so numbers drawn from today on
// never meet them), {YY} this year, {D-n}/{D+n} a date and {T-n}/{T+n} a date-time
// n days from today, in the stored text form.
QString expandDemoPlaceholders(const QString& sql, const QDate& today)
{
    static const QRegularExpression re(QStringLiteral(R"(\{(K|YY|([DT])([+-]\d+))\})"));
    QString out;
    out.reserve(sql.size());
    qsizetype last = 0;
    for (auto it = re.globalMatch(sql); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(sql).mid(last, m.capturedStart() - last);
        const QString tag = m.captured(1);
        if (tag == u"K") {
            out += today.addDays(-40).toString(QStringLiteral("yyMMdd"));
        } else if (tag == u"YY") {
            out += today.toString(QStringLiteral("yy"));
        } else {
            const QDate d = today.addDays(m.captured(3).toInt());
            out += m.captured(2) == u"D" ? db::toDbDateTime(d)
                                          : db::toDbDateTime(QDateTime(d, QTime(9, 30)));
        }
        last = m.capturedEnd();
    }
    out += QStringView(sql).mid(last);
    return out;
}

}  // namespace

QString createDemoDatabase(const QString& path)
{
    const QString connStr = createDatabase(path);
    db::Connection conn;
    conn.open(connStr);
    const QDate today = QDate::currentDate();
    db::Transaction t(conn);
    const QStringList files =
        QDir(QStringLiteral(":/database/demo")).entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    for (const QString& name : files) {
        QFile f(QStringLiteral(":/database/demo/") + name);
        if (!f.open(QIODevice::ReadOnly))
            throw db::DbError(QStringLiteral("Cannot read %1").arg(f.fileName()));
        try {
            conn.execute(expandDemoPlaceholders(QString::fromUtf8(f.readAll()), today));
        } catch (const db::DbError& e) {
            throw db::DbError(QStringLiteral("%1: %2").arg(name, e.message()));
        }
    }
    if (isServer(conn))
        advanceServerCounters(conn);
    t.commit();
    return connStr;
}

}  // namespace database
