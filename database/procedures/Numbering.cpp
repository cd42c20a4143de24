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

void registerNumbering()
{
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
