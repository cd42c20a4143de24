#include "module/warehouse/DispatchReceivable.h"

#include "module/common/MoneyLedger.h"
#include "module/host/U_DataLink.h"

bool PostOrderReceivable(db::Connection& conn, const QString& mainId, const QString& party, const QDate& date)
{
    // Currency and unit come from the order's first line by SubId, so they do not depend on
    // the database's row order.
    const db::RowSet line = conn.select(QStringLiteral("select PriceUnit, OrderUnit from JYOrder_Sub where MainId=:m"
                                                       " order by SubId"),
                                        {{QStringLiteral("m"), mainId}});
    const db::RowSet head = conn.select(QStringLiteral("select OrdDefStr2 from JYOrder_Main where MainId=:m"),
                                        {{QStringLiteral("m"), mainId}});
    LedgerPosting p;
    p.kind = LedgerKind::DispatchReceivable;
    p.sourceKey = mainId;
    p.mainId = mainId;
    p.party = party;
    p.date = date.toString(QStringLiteral("yyyy-MM-dd"));
    if (line.rowCount() > 0) {
        p.currency = line.value(0, 0).toString().trimmed();
        p.unit = line.value(0, 1).toString().trimmed();
    }
    if (head.rowCount() > 0)
        p.letterhead = head.value(0, 0).toString().trimmed();
    p.byWeight = p.unit.compare(QStringLiteral("Kg"), Qt::CaseInsensitive) == 0;
    MoneyLedger ledger(conn, DName);
    return ledger.PostLedgerEntry(p);
}

QString OrderParty(db::Connection& conn, const QString& mainId)
{
    const db::RowSet rs = conn.select(QStringLiteral("select isnull(nullif(rtrim(CustomerNoName),''), OrderNo)"
                                                     " from JYOrder_Main where MainId=:m"),
                                      {{QStringLiteral("m"), mainId}});
    return rs.rowCount() ? rs.value(0, 0).toString().trimmed() : QString();
}

QString PostOrderReceivables(db::Connection& conn, const QStringList& mainIds, const QDate& date)
{
    QStringList done;
    for (const QString& id : mainIds) {
        const QString mainId = id.trimmed();
        if (mainId.isEmpty() || done.contains(mainId, Qt::CaseInsensitive))
            continue;
        done << mainId;
        if (!PostOrderReceivable(conn, mainId, OrderParty(conn, mainId), date))
            return QStringLiteral("更新应收款失败!");
    }
    return {};
}
