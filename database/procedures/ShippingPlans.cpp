// P_View_Order_CY begdate, enddate, WSql -> one row per shipping plan entered (OrdDate) on
// or after begdate and before enddate, newest first, with every column of its head
// (JYOrderCY_Main, aliased A) and:
//   ZSordQty1                the plan's quantity to ship, while its lines share one unit
//   OrderUnit                that unit
// WSql is a condition beginning with " and " that the screens build from fixed texts and
// quoted literals, on A and on Filler.
#include "platform/data/Connection.h"
#include "platform/data/Registry.h"

namespace database::procedures {

namespace {

const char* const kPlanListSql =
    "select A.*,"
    " (select case when min(isnull(B.OrderUnit,''))=max(isnull(B.OrderUnit,'')) then sum(B.SordQty1) end"
    "  from JYOrderCY_Sub B where B.MainId=A.MainId) as ZSordQty1,"
    " (select case when min(isnull(B.OrderUnit,''))=max(isnull(B.OrderUnit,'')) then max(B.OrderUnit) end"
    "  from JYOrderCY_Sub B where B.MainId=A.MainId) as OrderUnit"
    " from JYOrderCY_Main A where A.OrdDate>=:begdate and A.OrdDate<:enddate";

}  // namespace

void registerShippingPlans()
{
    db::registerProcedure(QStringLiteral("P_View_Order_CY"), [](db::Connection& conn, const db::ProcArgs& a) {
        const QString sql = QString::fromUtf8(kPlanListSql) + a.text(2, QStringLiteral("WSql")) +
                            QStringLiteral(" order by A.OrdDate desc, A.MainId desc");
        return std::optional<db::RowSet>(
            conn.select(sql, {{QStringLiteral("begdate"), a.text(0, QStringLiteral("begdate"))},
                              {QStringLiteral("enddate"), a.text(1, QStringLiteral("enddate"))}}));
    });
}

}  // namespace database::procedures
