/*
 * Keeps the money entries of production orders equal to what their dispatch rows add up to. The
 * SQL is built first: ReceivableRowsSql gives each counted roll a unit and a quantity, entrySum
 * adds those up for one entry, and ReceivableResumSql strings them into lock, question, update and
 * delete. PostOrderReceivables runs these order by order and does the extra work the question
 * turns up, while ReceivableChange gathers the orders touched and first tries the sums as one run
 * of steps, falling back to post when that is refused. Nothing here opens a transaction, and only
 * postAndCommit and commitResums end one.
 */
#include "module/common/DispatchReceivable.h"

#include "module/common/LengthUnits.h"
#include "module/common/MoneyLedger.h"

namespace {

const QString& kindName()
{
    static const QString name = LedgerRuleOf(LedgerKind::DispatchReceivable).names.first();
    return name;
}

// The order's party, as OrderParty reads it.
const QString kParty = QStringLiteral("(select isnull(nullif(rtrim(O.CustomerNoName),''), O.OrderNo)"
                                      " from JYOrder_Main O where O.MainId=:m)");

// The order's entries of the kind; prefix names the table's alias.
QString entriesOf(const QString& prefix = {})
{
    // With no prefix the text serves updates and deletes on YF_Money_CR itself; with "E." it
    // becomes E.YFTypeId=:m and so on for a query that has that alias. Whoever uses it has to bind
    // both :m and :n.
    return QStringLiteral("%1YFTypeId=:m and %1YFID like 'CS%' and %1YFName=:n").arg(prefix);
}

// Entry E (its alias) is of the unit of counted row D.
const QString kEntryOfRow = QStringLiteral("(E.QtyUnit=D.U or (E.QtyUnit is null and D.U=''))");
// The same for the entry being updated.
const QString kRowOfEntry = QStringLiteral("(YF_Money_CR.QtyUnit=D.U or (YF_Money_CR.QtyUnit is null and D.U=''))");

}  // namespace

QString ReceivableRowsSql(const QString& order)
{
    // The factor goes into the SQL as text. It divides for a Y roll on an M line and multiplies
    // the other way: at a factor of 1.1, 110 Y would count as 100 in an M entry. A roll in Kg on
    // an M line is not converted: U becomes Kg and Q its KGQty. The inner join leaves out
    // dispatches whose order line is gone.
    const QString y = QString::number(kYardsPerMetre, 'g', 10);
    return QStringLiteral(
               "select (case when S.OrderUnit='Kg' or C.QtyUnit is null or C.QtyUnit='' or C.QtyUnit=S.OrderUnit"
               " or (S.OrderUnit in ('M','Y') and C.QtyUnit in ('M','Y')) then isnull(S.OrderUnit,'')"
               " else C.QtyUnit end) collate CI as U,"
               " case when S.OrderUnit='Kg' or C.QtyUnit='Kg' then C.KGQty"
               " when S.OrderUnit='M' and C.QtyUnit='Y' then C.Qty/%2"
               " when S.OrderUnit='Y' and C.QtyUnit='M' then C.Qty*%2 else C.Qty end as Q"
               " from CK_BanCP_CR C inner join JYOrder_Sub S on S.SubId=C.SubId"
               " where C.MainId=:%1 and C.CRType='正常出库' and C.CPType='正品'")
        .arg(order, y);
}

namespace {

// What the counted rows of the order (:m) sum to for the entry of YF_Money_CR they fall in:
// aggregate over them (D.Q, the quantity in the entry's unit).
QString entrySum(const QString& aggregate)
{
    // ReceivableRowsSql has already filled its own markers, so the one %1 left in the text is the
    // aggregate's. The static text can then serve both the quantity and the row count.
    static const QString sums = QStringLiteral("(select %1 from (") + ReceivableRowsSql(QStringLiteral("m"))
                                + QStringLiteral(") D where ") + kRowOfEntry + QStringLiteral(")");
    return sums.arg(aggregate);
}

// Lengths converted from yards carry a long fraction: an entry holds its sum in hundredths.
const QString kEntryQty = QStringLiteral("round(isnull(sum(D.Q),0),2)");

}  // namespace

QStringList ReceivableResumSql()
{
    // An entry without counted rows sums to null, which isnull turns into 0, so the last statement
    // takes it away. The same happens to a sum that rounds to nothing: 0.004 becomes 0.00. The
    // delete has to come last, as it looks at the Qty the update has just written.
    const QString rows = ReceivableRowsSql(QStringLiteral("m"));
    return {
        // The order head's row lock: re-sums of one order (and its save) wait for each other.
        QStringLiteral("update JYOrder_Main set MainId=MainId where MainId=:m"),
        QStringLiteral("select 'P' as K, cast(E.CRID as varchar(20)) as V from YF_Money_CR E where ") + entriesOf("E.")
            + QStringLiteral(" and (E.FactoryName is null or not E.FactoryName=") + kParty
            + QStringLiteral(") union all select distinct 'U', D.U from (") + rows
            + QStringLiteral(") D where not exists (select 1 from YF_Money_CR E where ") + entriesOf("E.")
            + QStringLiteral(" and ") + kEntryOfRow + QStringLiteral(")"),
        QStringLiteral("update YF_Money_CR set Qty=") + entrySum(kEntryQty) + QStringLiteral(", PS=")
            + entrySum(QStringLiteral("count(*)")) + QStringLiteral(" where ") + entriesOf(),
        QStringLiteral("delete from YF_Money_CR where ") + entriesOf() + QStringLiteral(" and Qty=0"),
    };
}

QString OrderParty(db::Connection& conn, const QString& mainId)
{
    // The same choice as kParty makes in SQL. The two have to agree, or an entry booked under one
    // result would be reported by the other as belonging to another party at each re-sum.
    const db::RowSet rs = conn.select(QStringLiteral("select isnull(nullif(rtrim(CustomerNoName),''), OrderNo)"
                                                     " from JYOrder_Main where MainId=:m"),
                                      {{QStringLiteral("m"), mainId}});
    return rs.rowCount() ? rs.value(0, 0).toString().trimmed() : QString();
}

namespace {

// The entry of a unit dispatched without one, as the ledger opens it: the currency of the
// order's first line of that unit (of its first line when none is), the letterhead, the rate
// of the order's first receipt.
bool createEntry(MoneyLedger& ledger, db::Connection& conn, const QString& mainId, const QString& party,
                 const QString& unit, const QDate& date)
{
    const db::Params order{{QStringLiteral("m"), mainId}};
    const db::RowSet lines = conn.select(QStringLiteral("select OrderUnit, PriceUnit from JYOrder_Sub"
                                                        " where MainId=:m order by SubId"),
                                         order);
    const db::RowSet head = conn.select(QStringLiteral("select OrdDefStr2 from JYOrder_Main where MainId=:m"), order);
    // No quantity is set here: resumOrder runs the summing update after all missing entries are
    // open.
    LedgerPosting p;
    p.kind = LedgerKind::DispatchReceivable;
    p.sourceKey = mainId;
    p.mainId = mainId;
    p.party = party;
    p.date = date.toString(QStringLiteral("yyyy-MM-dd"));
    p.unit = unit;
    // The first line's currency is only the fallback. With lines M in USD and Kg in EUR, a Kg
    // entry ends in EUR, and an entry in a unit no line has stays in USD. An order without lines
    // leaves the currency unset.
    if (lines.rowCount() > 0)
        p.currency = lines.value(0, 1).toString().trimmed();
    for (int i = 0; i < lines.rowCount(); ++i)
        if (lines.text(i, 0).trimmed().compare(unit, Qt::CaseInsensitive) == 0) {
            p.currency = lines.value(i, 1).toString().trimmed();
            break;
        }
    if (head.rowCount() > 0)
        p.letterhead = head.value(0, 0).toString().trimmed();
    p.byWeight = unit.compare(QStringLiteral("Kg"), Qt::CaseInsensitive) == 0;
    return ledger.PostLedgerEntry(p);
}

bool resumOrder(db::Connection& conn, const QString& mainId, const QDate& date, const QString& operatorName)
{
    static const QStringList sql = ReceivableResumSql();
    const db::Params p{{QStringLiteral("m"), mainId}, {QStringLiteral("n"), kindName()}};
    // The lock comes before the question, so the answer cannot go stale through another re-sum of
    // this order running beside it.
    conn.execute(sql[0], p);
    const db::RowSet needs = conn.select(sql[1], p);
    QList<int> moved;
    QStringList units;
    for (int r = 0; r < needs.rowCount(); ++r) {
        const QString v = needs.text(r, 1).trimmed();
        if (needs.text(r, 0).trimmed() == u"P")
            moved << v.toInt();
        else
            units << v;
    }
    MoneyLedger ledger(conn, operatorName);
    QString party;
    int crid = -1;
    // An order that needs only its sums skips this, so no account is opened for it. The party
    // found here is used again for the moves, the new entries and the account refresh at the end.
    if (!moved.isEmpty() || !units.isEmpty()) {
        party = OrderParty(conn, mainId);
        crid = ledger.OpenPartyAccount(party, LedgerSide::Receivable);
    }
    if (!moved.isEmpty()) {
        // The order changed its party: its entries go with it, one per unit (the first kept).
        const db::Params to{{QStringLiteral("m"), mainId},
                            {QStringLiteral("n"), kindName()},
                            {QStringLiteral("p"), party},
                            {QStringLiteral("c"), crid}};
        conn.execute(QStringLiteral("update YF_Money_CR set FactoryName=:p, CRID=:c where ") + entriesOf()
                         + QStringLiteral(" and (FactoryName is null or not FactoryName=:p)"),
                     to);
        // Moving can leave two entries of one unit under the new party. The one with the lower
        // YFID stays, and no quantity is lost because the update further down sums the order
        // afresh. Null units are matched separately, since = is not true for two nulls.
        conn.execute(QStringLiteral("delete from YF_Money_CR where ") + entriesOf()
                         + QStringLiteral(" and exists (select 1 from YF_Money_CR E where ") + entriesOf("E.")
                         + QStringLiteral(" and (E.QtyUnit=YF_Money_CR.QtyUnit or (E.QtyUnit is null and"
                                          " YF_Money_CR.QtyUnit is null)) and E.YFID<YF_Money_CR.YFID)"),
                     to);
        for (int old : moved) {
            ledger.RecomputeAccountTotals(old);
            conn.execute(QStringLiteral("delete from YF_Money_KC where CRID=:c and not exists"
                                        " (select 1 from YF_Money_CR A where A.CRID=:c)"),
                         {{QStringLiteral("c"), old}});
        }
    }
    // A failure stops here with the lock, the moves and earlier entries already written; the
    // caller's transaction has to be rolled back to undo them.
    for (const QString& unit : units)
        if (!createEntry(ledger, conn, mainId, party, unit, date))
            return false;
    conn.execute(sql[2], p);
    // The delete stands first in the condition because it has to run in every case; behind the ||
    // it would be skipped after a party change. The account is refreshed here only when an entry
    // went or moved.
    if (conn.execute(sql[3], p) > 0 || !moved.isEmpty()) {
        if (party.isEmpty())
            party = OrderParty(conn, mainId);
        crid = ledger.AccountOf(party);
        if (crid >= 0) {
            ledger.RecomputeAccountTotals(crid);
            conn.execute(QStringLiteral("delete from YF_Money_KC where CRID=:c and not exists"
                                        " (select 1 from YF_Money_CR A where A.CRID=:c)"),
                         {{QStringLiteral("c"), crid}});
        }
    }
    return true;
}

}  // namespace

QString PostOrderReceivables(db::Connection& conn, const QStringList& mainIds, const QDate& date,
                             const QString& operatorName)
{
    QStringList done;
    for (const QString& id : mainIds) {
        const QString mainId = id.trimmed();
        // Ids that differ only in case or outer blanks are one order, and a blank one is passed
        // over: "A1" and " a1" are re-summed once.
        if (mainId.isEmpty() || done.contains(mainId, Qt::CaseInsensitive))
            continue;
        done << mainId;
        if (!resumOrder(conn, mainId, date, operatorName))
            return QStringLiteral("更新应收款失败!");
    }
    return {};
}

ReceivableChange ReceivableChange::read(db::Connection& conn, const QStringList& bcIds)
{
    ReceivableChange out;
    // With no ids the list in the SQL would be "in ()", which is not valid.
    if (bcIds.isEmpty())
        return out;
    db::Params params;
    QStringList marks;
    for (int i = 0; i < bcIds.size(); ++i) {
        marks << QStringLiteral(":b%1").arg(i);
        params.append({QStringLiteral("b%1").arg(i), bcIds[i].trimmed()});
    }
    const db::RowSet rs = conn.select(
        QStringLiteral("select distinct MainId from CK_BanCP_CR where BCID in (%1) order by MainId").arg(marks.join(u',')),
        params);
    for (int r = 0; r < rs.rowCount(); ++r)
        if (!rs.text(r, 0).trimmed().isEmpty())
            out.orders_ << rs.text(r, 0).trimmed();
    return out;
}

ReceivableChange& ReceivableChange::operator+=(const ReceivableChange& other)
{
    // Ids are compared without case, so an order reached through two changes still gets one lock
    // and one re-sum.
    for (const QString& id : other.orders_)
        if (!orders_.contains(id, Qt::CaseInsensitive))
            orders_ << id;
    return *this;
}

ReceivableChange ReceivableChange::ofOrders(const QStringList& mainIds)
{
    ReceivableChange out;
    for (const QString& id : mainIds)
        if (!id.trimmed().isEmpty() && !out.orders_.contains(id.trimmed(), Qt::CaseInsensitive))
            out.orders_ << id.trimmed();
    return out;
}

QList<db::Step> ReceivableChange::lockSteps() const
{
    static const QString lock = ReceivableResumSql()[0];
    // In one order everywhere, so that two stations' runs never wait for each other in a ring.
    QStringList ordered = orders_;
    ordered.sort(Qt::CaseInsensitive);
    QList<db::Step> out;
    for (const QString& m : ordered)
        out.append({lock, {{QStringLiteral("m"), m}}});
    return out;
}

QList<db::Step> ReceivableChange::resumSteps(db::Connection& conn) const
{
    static const QStringList sql = ReceivableResumSql();
    // The order needs nothing besides its sums: no entry under another party, none to open,
    // and none left at 0 (whose going changes its account).
    static const QString nothingBesides = QStringLiteral("select 1 as Ok where not exists (") + sql[1]
                                          + QStringLiteral(")");
    // This runs before the sums are written, so it works out the new sum itself; the Qty stored at
    // that moment is the old one.
    static const QString noneAtZero = QStringLiteral("select 1 as Ok where not exists (select 1 from YF_Money_CR where ")
                                      + entriesOf() + QStringLiteral(" and ") + entrySum(kEntryQty)
                                      + QStringLiteral("=0)");
    // The same as one statement: the order's counted rows read once, the sums written only
    // when nothing besides is needed, and a division by zero where something is.
    static const QString checked =
        QStringLiteral("with D as materialized (") + ReceivableRowsSql(QStringLiteral("m"))
        + QStringLiteral("), E as materialized (select QtyUnit, FactoryName from YF_Money_CR where ") + entriesOf()
        + QStringLiteral("), G as (select case when exists (select 1 from E where E.FactoryName is null or not"
                         " E.FactoryName=")
        + kParty
        + QStringLiteral(") or exists (select 1 from D where not exists (select 1 from E where ") + kEntryOfRow
        + QStringLiteral(")) or exists (select 1 from E where (select ") + kEntryQty
        + QStringLiteral(" from D where ") + kEntryOfRow
        + QStringLiteral(")=0) then 0 else 1 end as Ok),"
                         " U as (update YF_Money_CR set Qty=(select ")
        + kEntryQty + QStringLiteral(" from D where ") + kRowOfEntry
        + QStringLiteral("), PS=(select count(*) from D where ") + kRowOfEntry + QStringLiteral(") where ")
        + entriesOf() + QStringLiteral(" and (select Ok from G)=1 returning 1) select 1/Ok as Ok from G");
    // Where writes chain, one statement per order both tests and writes: Ok=1 lets U update and
    // returns 1/1, while Ok=0 stops the update and makes 1/0 fail the step. Elsewhere the two test
    // selects return a row only for an order that passes, and the plain update follows.
    const bool chains = conn.driver().chainsWrites();
    QList<db::Step> guards, sums;
    for (const QString& m : orders_) {
        const db::Params p{{QStringLiteral("m"), m}, {QStringLiteral("n"), kindName()}};
        if (chains) {
            sums.append({checked, p, false, true});
            continue;
        }
        guards.append({nothingBesides, p, true});
        guards.append({noneAtZero, p, true});
        sums.append({sql[2], p});
    }
    // All tests stand before the first sum, so a run refused because of one order has not yet
    // written another's sums.
    return guards + sums;
}

QString ReceivableChange::postAndCommit(db::Transaction& t, db::Connection& conn, const QDate& date,
                                        const QString& operatorName) const
{
    // A refused run leaves t open, which lets post do the moves, openings and deletes in the same
    // transaction before the commit. When post returns a message, t is left uncommitted for the
    // caller.
    if (commitResums(t, conn))
        return {};
    const QString refusal = post(conn, date, operatorName);
    if (refusal.isEmpty())
        t.commit();
    return refusal;
}

bool ReceivableChange::commitResums(db::Transaction& t, db::Connection& conn) const
{
    return !t.commitAfter(lockSteps() + resumSteps(conn)).refused;
}

QString ReceivableChange::resum(db::Connection& conn, const std::function<QDate()>& date,
                               const QString& operatorName) const
{
    if (!conn.runSteps(lockSteps() + resumSteps(conn)).refused)
        return {};
    return post(conn, date(), operatorName);
}

QString ReceivableChange::post(db::Connection& conn, const QDate& date, const QString& operatorName) const
{
    return PostOrderReceivables(conn, orders_, date, operatorName);
}
