/*
 * Tells whether later records still refer to an order or one of its lines, and gives the text to
 * refuse the deletion with. Both checks walk a fixed table of references, count the matching rows
 * one table at a time and stop at the first hit. The order of the entries therefore decides which
 * message the operator sees, and an empty result means that no listed table has a match.
 */
#include "module/orders/OrderRefs.h"

#include "platform/data/Query.h"

namespace {

// One place that can refer to a line: column is the one in table that holds the line's SubId, even
// where its name does not say so.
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

// What protects a whole order, in the order the operator is told. Lines are the order's
// JYOrder_Sub rows; the number is its OrderNo (purchase and processing contracts carry it).
enum class By { Line, Order, Number };
// The member by selects the value compared with column: the SubIds of the order's lines, its
// MainId or its OrderNo. A table that can refer in two ways, such as YF_Money_CR, has two entries.
struct OrderRef {
    const char* table;
    const char* column;
    By by;
    const char* message;
};
const OrderRef kOrderRefs[] = {
    {"Contract_Cloth_LL", "OrdSubId", By::Line, "已产生数据不能删除!"},
    {"Contract_Cloth_LLMx", "OrdSubId", By::Line, "已产生数据不能删除!"},
    {"YF_Money_CR", "MainId", By::Order, "已产生数据不能删除!"},
    {"YF_Money_CR", "SubId", By::Line, "已产生数据不能删除!"},
    {"JYOrder_Sub_AnPai", "MainId", By::Order, "已回仓不能删除数据!"},
    {"JYOrder_Sub_AnPai", "SubId", By::Line, "已回仓不能删除数据!"},
    {"WFB_MJJY", "SubId", By::Line, "已产生数据不能删除!"},
    {"CK_BanCP_CR", "SubId", By::Line, "已产生数据不能删除!"},
    {"JYOrderCY_Sub", "Sorddefstr10", By::Line, "已产生数据不能删除!"},
    {"JYOrderFB_Sub", "Sorddefstr10", By::Line, "已产生数据不能删除!"},
    {"Contract_Main", "OrderNo", By::Number, "已产生数据不能删除!"},
};

}  // namespace

// Has to run while the order's header and lines still exist: the By::Line checks find the lines
// through JYOrder_Sub, and the number is read from JYOrder_Main. An empty key returns no refusal
// without asking the database.
QString OrderInUse(db::Connection& conn, const QString& mainId)
{
    const QString m = mainId.trimmed();
    if (m.isEmpty())
        return {};
    const db::RowSet order =
        conn.select(QStringLiteral("select OrderNo from JYOrder_Main where MainId=:m"), {{QStringLiteral("m"), m}});
    const QString orderNo = order.rowCount() > 0 ? order.text(0, 0).trimmed() : QString();
    for (const OrderRef& r : kOrderRefs) {
        QString where;
        db::Params p;
        switch (r.by) {
        case By::Line:
            where = QStringLiteral(" in (select SubId from JYOrder_Sub where MainId=:k)");
            p.append({QStringLiteral("k"), m});
            break;
        case By::Order:
            where = QStringLiteral("=:k");
            p.append({QStringLiteral("k"), m});
            break;
        case By::Number:
            // An order without a number would match every contract whose OrderNo is blank, so the
            // entry is skipped; continue moves on to the next entry of the loop, not just out of
            // the switch.
            if (orderNo.isEmpty())
                continue;
            where = QStringLiteral("=:k");
            p.append({QStringLiteral("k"), orderNo});
            break;
        }
        // Table and column names cannot be bound as parameters, so they are put into the text from
        // the constant table, while the key is bound. For WFB_MJJY the condition reads SubId in
        // (select SubId from JYOrder_Sub where MainId=:k).
        const db::RowSet n = conn.select(QStringLiteral("select count(*) from %1 where %2")
                                             .arg(QLatin1String(r.table), QLatin1String(r.column) + where),
                                         p);
        if (n.rowCount() > 0 && n.value(0, 0).toInt() > 0)
            return QString::fromUtf8(r.message);
    }
    return {};
}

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
