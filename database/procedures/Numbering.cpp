// Get_SY_MaxBH prefix, tableName, length, flag -> one row, text column MaxBH.
//   flag 1: prefix + server date "yyMMdd" + counter of `length` digits, counted per prefix and day
//   flag 0: prefix + counter of `length` digits, counted per prefix (callers put the year in it)
// The counter lives in SY_MaxBH per prefix, not per table: several tables draw with one
// prefix and their keys must not meet. A counter that outgrows its digits gets more digits
// instead of repeating. The draw joins the caller's transaction, or makes its own.
#include "database/procedures/Procedures.h"

#include "platform/data/Query.h"
#include "platform/data/Registry.h"

namespace database::procedures {

QString nextNumber(db::Connection& conn, const QString& prefix, int length, int flag)
{
    const QString p = prefix.trimmed();
    const QString day = flag == 1 ? QDate::currentDate().toString(QStringLiteral("yyMMdd")) : QString();
    const db::Params params{{QStringLiteral("p"), p}, {QStringLiteral("d"), day}};
    std::optional<db::Transaction> own;
    if (!conn.inTransaction())
        own.emplace(conn);
    if (conn.execute(QStringLiteral("update SY_MaxBH set MaxNo = MaxNo + 1 where Prefix = :p and BHDate = :d"),
                     params)
        == 0)
        conn.execute(QStringLiteral("insert into SY_MaxBH (Prefix, BHDate, MaxNo) values (:p, :d, 1)"), params);
    const db::RowSet rs =
        conn.select(QStringLiteral("select MaxNo from SY_MaxBH where Prefix = :p and BHDate = :d"), params);
    const qint64 n = rs.toInt(0, 0);
    if (own)
        own->commit();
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
