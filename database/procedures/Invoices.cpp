// P_View_Order_FB begdate, enddate, WSql -> one row per invoice dated (OrdDate) on or after
// begdate and before enddate, newest first, with every column of its head (JYOrderFB_Main,
// aliased A) and:
//   ZSordQty1    the invoice's quantity, while its lines share one unit
//   OrderUnit    that unit
//   prtmoney     the invoice's amount (sum of its lines' amounts), while they share one currency
//   PriceUnit    that currency
//   OrderNoM     the production order the invoice was made for
// WSql is a condition beginning with " and " that the screens build from fixed texts and
// quoted literals, on A and on OrdPerson2.
#include "platform/data/Connection.h"
#include "platform/data/Registry.h"

namespace database::procedures {

namespace {

const char* const kInvoiceListSql =
    "select A.*,"
    " (select case when min(isnull(B.OrderUnit,''))=max(isnull(B.OrderUnit,'')) then sum(B.SordQty1) end"
    "  from JYOrderFB_Sub B where B.MainId=A.MainId) as ZSordQty1,"
    " (select case when min(isnull(B.OrderUnit,''))=max(isnull(B.OrderUnit,'')) then max(B.OrderUnit) end"
    "  from JYOrderFB_Sub B where B.MainId=A.MainId) as OrderUnit,"
    " (select case when min(isnull(B.PriceUnit,''))=max(isnull(B.PriceUnit,'')) then isnull(sum(B.Prtmoney),0) end"
    "  from JYOrderFB_Sub B where B.MainId=A.MainId) as prtmoney,"
    " (select case when min(isnull(B.PriceUnit,''))=max(isnull(B.PriceUnit,'')) then max(B.PriceUnit) end"
    "  from JYOrderFB_Sub B where B.MainId=A.MainId) as PriceUnit,"
    " A.OrderNo as OrderNoM"
    " from JYOrderFB_Main A where A.OrdDate>=:begdate and A.OrdDate<:enddate";

}  // namespace

void registerInvoices()
{
    db::registerProcedure(QStringLiteral("P_View_Order_FB"), [](db::Connection& conn, const db::ProcArgs& a) {
        const QString sql = QString::fromUtf8(kInvoiceListSql) + a.text(2, QStringLiteral("WSql")) +
                            QStringLiteral(" order by A.OrdDate desc, A.MainId desc");
        return std::optional<db::RowSet>(
            conn.select(sql, {{QStringLiteral("begdate"), a.text(0, QStringLiteral("begdate"))},
                              {QStringLiteral("enddate"), a.text(1, QStringLiteral("enddate"))}}));
    });
}

}  // namespace database::procedures
