// The production order procedures.
//
// P_View_Order @begdate, @enddate, @WSql -> one row per order (JYOrder_Main) whose OrdDate
// lies in [begdate, enddate) and that meets WSql, newest first. WSql is a condition text
// beginning with " and " that the screens build from fixed texts and quoted literals; it
// sees the order's columns under the alias A (A.Filler, A.status, RanFactory, OrderNo,
// ConNo, OrderKind, xsType ...). Besides every column of the order the rows carry:
//   OrderNoM   the order number again (the lists filter by it)
//   KHConNo    the customer's PO number: the contract's, else the order's own
//   ZQty       the total quantity of the lines, when they share one unit
//   OrderUnit  that unit (empty when the lines have several)
//
// F_Get_Print_Order @mainID -> the rows the production order prints: one per line (or one
// for an order without lines), with every column of the order and of its line (the order's
// value where both have a column of one name, but the line's own OrderUnit), OrderNoM,
// KHConNo and ZQty as above.
#include "platform/data/Query.h"
#include "platform/data/Registry.h"

namespace database::procedures {

namespace {

QStringList columnsOf(db::Connection& conn, const QString& table)
{
    db::Query q(conn);
    q.setSql(QStringLiteral("select * from %1 where 1<>1").arg(table));
    q.open();
    QStringList names;
    for (int i = 0; i < q.fieldCount(); ++i)
        names << q.fieldDef(i).name;
    return names;
}

// The order's columns (alias O) and the computed ones; the first contract of the order's
// number is C.
QString orderColumns(db::Connection& conn, bool orderUnit)
{
    QStringList select;
    for (const QString& c : columnsOf(conn, QStringLiteral("JYOrder_Main"))) {
        if (c.compare(QLatin1String("KHConNo"), Qt::CaseInsensitive) == 0)
            select << QStringLiteral("isnull(C.KHConNo,O.KHConNo) as KHConNo");
        else
            select << QStringLiteral("O.") + c;
    }
    const QString oneUnit = QStringLiteral("min(isnull(S.OrderUnit,''))=max(isnull(S.OrderUnit,''))");
    const QString lines = QStringLiteral(" from JYOrder_Sub S where S.MainId=O.MainId)");
    select << QStringLiteral("O.OrderNo as OrderNoM")
           << QStringLiteral("(select case when %1 then sum(S.PRTOrderQty) end").arg(oneUnit) + lines
                  + QStringLiteral(" as ZQty");
    if (orderUnit)
        select << QStringLiteral("(select case when %1 then max(S.OrderUnit) else '' end").arg(oneUnit) + lines
                + QStringLiteral(" as OrderUnit");
    return select.join(QStringLiteral(", "));
}

const char* const kContractJoin =
    " left join JYOrderCon_Main C on C.MainId=(select min(C2.MainId) from JYOrderCon_Main C2 where C2.ConNo=O.ConNo)";

std::optional<db::RowSet> viewOrder(db::Connection& conn, const db::ProcArgs& a)
{
    const QString sql = QStringLiteral("select * from (select ") + orderColumns(conn, true)
        + QStringLiteral(" from JYOrder_Main O") + QString::fromUtf8(kContractJoin)
        + QStringLiteral(") A where A.OrdDate>=:b and A.OrdDate<:e") + a.text(2, QStringLiteral("WSql"))
        + QStringLiteral(" order by A.OrdDate desc, A.OrderNo desc");
    return conn.select(sql, {{QStringLiteral("b"), a.text(0, QStringLiteral("begdate"))},
                             {QStringLiteral("e"), a.text(1, QStringLiteral("enddate"))}});
}

std::optional<db::RowSet> printOrder(db::Connection& conn, const db::ProcArgs& a)
{
    const QStringList head = columnsOf(conn, QStringLiteral("JYOrder_Main"));
    QStringList lineCols;
    for (const QString& c : columnsOf(conn, QStringLiteral("JYOrder_Sub")))
        if (!head.contains(c, Qt::CaseInsensitive))
            lineCols << QStringLiteral("L.") + c;
    const QString sql = QStringLiteral("select ") + orderColumns(conn, false) + QStringLiteral(", ")
        + lineCols.join(QStringLiteral(", ")) + QStringLiteral(" from JYOrder_Main O")
        + QString::fromUtf8(kContractJoin)
        + QStringLiteral(" left join JYOrder_Sub L on L.MainId=O.MainId where O.MainId=:m order by L.SubId");
    return conn.select(sql, {{QStringLiteral("m"), a.text(0, QStringLiteral("mainID")).trimmed()}});
}

}  // namespace

void registerProductionOrders()
{
    db::registerProcedure(QStringLiteral("P_View_Order"), viewOrder);
    db::registerProcedure(QStringLiteral("F_Get_Print_Order"), printOrder);
}

}  // namespace database::procedures
