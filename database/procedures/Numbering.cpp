// Get_SY_MaxBH prefix, tableName, length, flag -> one row, text column MaxBH.
//   flag 1: prefix + database date "yyMMdd" + counter of `length` digits, counted per prefix and day
//   flag 0: prefix + counter of `length` digits, counted per prefix (callers put the year in it)
// The counter lives in SY_MaxBH per prefix, not per table: several tables draw with one
// prefix and their keys must not meet. A counter that outgrows its digits gets more digits
// instead of repeating. The draw joins the caller's transaction, if one is open. The day is
// the database's (the server's clock), so stations with wrong clocks still agree.
#include "database/procedures/Procedures.h"

#include "platform/data/Query.h"
#include "platform/data/Registry.h"

#include <algorithm>

namespace database::procedures {

QString nextNumber(db::Connection& conn, const QString& prefix, int length, int flag)
{
    const QString p = prefix.trimmed();
    // One statement draws, so no other station's draw can come between reading and counting,
    // whether or not the caller has a transaction open; it reads the database's clock itself
    // (every station on one database counts one day), one round trip in all.
    static const QString dated = QStringLiteral(
        "with d as (select getDate() as t)"
        " insert into SY_MaxBH (Prefix, BHDate, MaxNo)"
        " select :p, substring(t, 3, 2) || substring(t, 6, 2) || substring(t, 9, 2), 1 from d where 1 = 1"
        " on conflict (Prefix, BHDate) do update set MaxNo = SY_MaxBH.MaxNo + 1 returning MaxNo, BHDate");
    static const QString undated = QStringLiteral(
        "insert into SY_MaxBH (Prefix, BHDate, MaxNo) values (:p, '', 1)"
        " on conflict (Prefix, BHDate) do update set MaxNo = SY_MaxBH.MaxNo + 1 returning MaxNo, BHDate");
    const db::RowSet rs = conn.select(flag == 1 ? dated : undated, {{QStringLiteral("p"), p}});
    if (rs.rowCount() != 1)
        throw db::DbError(QStringLiteral("Get_SY_MaxBH drew no number for '%1'").arg(p));
    const qint64 n = rs.toInt(0, 0);
    const QString day = rs.text(0, 1).trimmed();
    return p + day + QString::number(n).rightJustified(qMax(1, length), u'0');
}

namespace {

// Several numbers in one statement: for each (prefix, flag) its counter moves by how many are
// asked, and the numbers are the counter's last values. Requests of one prefix and flag are
// merged first, as one statement cannot move one counter twice.
QStringList nextNumbers(db::Connection& conn, const db::ProcArgs& a)
{
    struct Ask {
        QString prefix;
        int length;
        bool dated;
        int count;
    };
    QList<Ask> asks;
    for (int i = 0; i + 3 < a.positional.size(); i += 4)
        asks.append({a.text(i).trimmed(), int(a.value(i + 1).toLongLong()), a.value(i + 2).toLongLong() == 1,
                     int(a.value(i + 3).toLongLong())});
    QList<Ask> counters;
    for (const Ask& k : asks) {
        auto same = std::find_if(counters.begin(), counters.end(), [&](const Ask& c) {
            return c.dated == k.dated && c.prefix.compare(k.prefix, Qt::CaseInsensitive) == 0;
        });
        if (same == counters.end())
            counters.append(k);
        else
            same->count += k.count;
    }
    QStringList rows;
    db::Params params;
    for (int i = 0; i < counters.size(); ++i) {
        rows << QStringLiteral("select :p%1 as p, :f%1 as f, cast(:n%1 as int) as n").arg(i);
        params.append({QStringLiteral("p%1").arg(i), counters[i].prefix});
        params.append({QStringLiteral("f%1").arg(i), counters[i].dated ? QStringLiteral("1") : QStringLiteral("0")});
        params.append({QStringLiteral("n%1").arg(i), counters[i].count});
    }
    const db::RowSet rs = conn.select(
        QStringLiteral("with d as (select getDate() as t)"
                       " insert into SY_MaxBH (Prefix, BHDate, MaxNo)"
                       " select W.p, case when W.f = '1' then substring(t, 3, 2) || substring(t, 6, 2) || substring(t, 9, 2)"
                       " else '' end, W.n from d, (%1) W where 1 = 1"
                       " on conflict (Prefix, BHDate) do update set MaxNo = SY_MaxBH.MaxNo + excluded.MaxNo"
                       " returning Prefix, BHDate, MaxNo")
            .arg(rows.join(QStringLiteral(" union all "))),
        params);
    // The last number of each counter, and the day it counts.
    QList<QPair<qint64, QString>> last(counters.size(), {-1, QString()});
    for (int r = 0; r < rs.rowCount(); ++r) {
        const QString day = rs.text(r, 1).trimmed();
        for (int i = 0; i < counters.size(); ++i)
            if (counters[i].dated == !day.isEmpty() && counters[i].prefix.compare(rs.text(r, 0).trimmed(), Qt::CaseInsensitive) == 0)
                last[i] = {rs.toInt(r, 2), day};
    }
    QStringList out;
    for (const Ask& k : asks) {
        const qsizetype i = std::find_if(counters.cbegin(), counters.cend(), [&](const Ask& c) {
                                return c.dated == k.dated && c.prefix.compare(k.prefix, Qt::CaseInsensitive) == 0;
                            }) - counters.cbegin();
        Ask& c = counters[i];
        if (last[i].first < 0)
            throw db::DbError(QStringLiteral("Get_SY_MaxBH drew no number for '%1'").arg(k.prefix));
        for (int n = 0; n < k.count; ++n) {
            // Numbers go out in counter order, the first asked the lowest.
            const qint64 no = last[i].first - (c.count - 1);
            --c.count;
            out << k.prefix + last[i].second + QString::number(no).rightJustified(qMax(1, k.length), u'0');
        }
    }
    return out;
}

}  // namespace

void registerNumbering()
{
    // Get_SY_MaxBHs prefix, length, flag, count [, prefix, length, flag, count ...] -> one row
    // per number (column MaxBH), in the order asked: the numbers of a whole save in one statement.
    db::registerProcedure(QStringLiteral("Get_SY_MaxBHs"), [](db::Connection& conn, const db::ProcArgs& a) {
        db::RowSet rs;
        rs.addField({QStringLiteral("MaxBH"), db::FieldType::Text, 50});
        for (const QString& number : nextNumbers(conn, a))
            rs.appendRow({number});
        return std::optional<db::RowSet>(std::move(rs));
    });

    db::registerProcedure(QStringLiteral("Get_SY_MaxBH"), [](db::Connection& conn, const db::ProcArgs& a) {
        const QString number = nextNumber(conn, a.text(0, QStringLiteral("prefix")),
                                          int(a.value(2, QStringLiteral("length")).toLongLong()),
                                          int(a.value(3, QStringLiteral("flag")).toLongLong()));
        db::RowSet rs;
        rs.addField({QStringLiteral("MaxBH"), db::FieldType::Text, 50});
        rs.appendRow({number});
        return std::optional<db::RowSet>(std::move(rs));
    });
}

}  // namespace database::procedures
