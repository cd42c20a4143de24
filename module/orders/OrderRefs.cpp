#include "module/orders/OrderRefs.h"

#include "platform/data/Query.h"

namespace {

struct LineRef {
    const char* table;
    const char* column;
    const char* message;
};

// In the order the operator is told: issued greige first, then returned batches, then the
// rest.
const LineRef kLineRefs[] = {
    {"Contract_Cloth_LLMx", "OrdSubId", "已领料不能删除数据!"},
    {"Contract_Cloth_LL", "OrdSubId", "已领料不能删除数据!"},
    {"JYOrder_Sub_AnPai", "SubId", "已回仓不能删除数据!"},
    {"WFB_MJJY", "SubId", "已产生数据不能删除!"},
    {"CK_BanCP_CR", "SubId", "已产生数据不能删除!"},
    {"YF_Money_CR", "SubId", "已产生数据不能删除!"},
    {"JYOrderCY_Sub", "Sorddefstr10", "已产生数据不能删除!"},
    {"JYOrderFB_Sub", "Sorddefstr10", "已产生数据不能删除!"},
};

}  // namespace

QString OrderLineInUse(db::Connection& conn, const QString& subId)
{
    const QString s = subId.trimmed();
    if (s.isEmpty())
        return {};
    db::Query q(conn);
    for (const LineRef& r : kLineRefs) {
        q.close();
        q.clearParams();
        q.setSql(QStringLiteral("select count(*) as n from %1 where %2=:s")
                     .arg(QLatin1String(r.table), QLatin1String(r.column)));
        q.setParam(QStringLiteral("s"), s);
        q.open();
        if (q.field(QStringLiteral("n")).asInt() > 0)
            return QString::fromUtf8(r.message);
    }
    return {};
}
