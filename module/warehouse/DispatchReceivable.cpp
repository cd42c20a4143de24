/*
 * Brings the receivable entries of production orders into line with what has been dispatched.
 * PostOrderReceivables walks a list of orders, asks OrderParty for the name each one books under,
 * and passes both to PostOrderReceivable, which posts once per unit through MoneyLedger. Nothing
 * here opens or commits a transaction, so the caller has to hold one and roll it back on a
 * refusal.
 */
#include "module/warehouse/DispatchReceivable.h"

#include "module/common/MoneyLedger.h"
#include "module/host/U_DataLink.h"

bool PostOrderReceivable(db::Connection& conn, const QString& mainId, const QString& party, const QDate& date)
{
    const db::Params order{{QStringLiteral("m"), mainId}};
    // Lines by SubId, so the currency of a unit does not depend on the database's row order.
    const db::RowSet lines = conn.select(QStringLiteral("select OrderUnit, PriceUnit"
                                                        " from JYOrder_Sub where MainId=:m order by SubId"),
                                         order);
    const db::RowSet head = conn.select(QStringLiteral("select OrdDefStr2 from JYOrder_Main where MainId=:m"), order);
    // The units dispatched now, and those of the party's entries (a unit no longer dispatched
    // is posted once more, so its entry goes).
    const db::RowSet dispatched = conn.select(
        QStringLiteral("select distinct S.OrderUnit from CK_BanCP_CR C"
                       " inner join JYOrder_Sub S on S.SubId=C.SubId where C.MainId=:m"
                       " and C.CRType='正常出库' and C.CPType='正品'"),
        order);
    const db::RowSet held = conn.select(
        QStringLiteral("select distinct QtyUnit from YF_Money_CR where YFTypeId=:m"
                       " and FactoryName=:p and YFID like 'CS%' and YFName=:n"),
        {{QStringLiteral("m"), mainId},
         {QStringLiteral("p"), party.trimmed()},
         {QStringLiteral("n"), LedgerRuleOf(LedgerKind::DispatchReceivable).names.first()}});
    // The union of both lists, compared without case or outer blanks. With "M" and "Kg" dispatched
    // and "kg" and "Y" held, three postings follow: M, Kg and Y.
    QStringList units;
    for (const db::RowSet* rs : {&dispatched, &held})
        for (int i = 0; i < rs->rowCount(); ++i)
            if (!units.contains(rs->text(i, 0).trimmed(), Qt::CaseInsensitive))
                units << rs->text(i, 0).trimmed();

    MoneyLedger ledger(conn, DName);
    for (const QString& unit : units) {
        LedgerPosting p;
        p.kind = LedgerKind::DispatchReceivable;
        p.sourceKey = mainId;
        p.mainId = mainId;
        p.party = party;
        p.date = date.toString(QStringLiteral("yyyy-MM-dd"));
        p.unit = unit;
        // The first line with this unit sets the currency. A held unit that no line uses any more
        // finds none, and its posting goes out without a currency.
        for (int i = 0; i < lines.rowCount(); ++i)
            if (lines.text(i, 0).trimmed().compare(unit, Qt::CaseInsensitive) == 0) {
                p.currency = lines.value(i, 1).toString().trimmed();
                break;
            }
        if (head.rowCount() > 0)
            p.letterhead = head.value(0, 0).toString().trimmed();
        p.byWeight = unit.compare(QStringLiteral("Kg"), Qt::CaseInsensitive) == 0;
        // Units posted earlier in this loop are not taken back here; that is left to the caller's
        // rollback.
        if (!ledger.PostLedgerEntry(p))
            return false;
    }
    return true;
}

QString OrderParty(db::Connection& conn, const QString& mainId)
{
    // A name of blanks counts as missing, just like null. An unknown order gives an empty party.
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
        // Several rolls often belong to one order, and a posting covers the whole order, so "A1",
        // "a1 " and "" lead to a single posting.
        if (mainId.isEmpty() || done.contains(mainId, Qt::CaseInsensitive))
            continue;
        done << mainId;
        if (!PostOrderReceivable(conn, mainId, OrderParty(conn, mainId), date))
            return QStringLiteral("更新应收款失败!");
    }
    return {};
}
