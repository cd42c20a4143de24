#include "module/common/DispatchReceivable.h"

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
        for (int i = 0; i < lines.rowCount(); ++i)
            if (lines.text(i, 0).trimmed().compare(unit, Qt::CaseInsensitive) == 0) {
                p.currency = lines.value(i, 1).toString().trimmed();
                break;
            }
        if (head.rowCount() > 0)
            p.letterhead = head.value(0, 0).toString().trimmed();
        p.byWeight = unit.compare(QStringLiteral("Kg"), Qt::CaseInsensitive) == 0;
        if (!ledger.PostLedgerEntry(p))
            return false;
    }
    return true;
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

namespace {

// The entries of an order (:m) and unit (:u) of the kind (:n), as the ledger tells them apart;
// prefix names the table's alias.
QString receivableEntries(const QString& prefix = {})
{
    return QStringLiteral("%1YFTypeId=:m and %1YFID like 'CS%' and %1YFName=:n"
                          " and (%1QtyUnit=:u or (%1QtyUnit is null and :u=''))")
        .arg(prefix);
}

}  // namespace

ReceivableChange ReceivableChange::read(db::Connection& conn, const QStringList& bcIds, int sign)
{
    ReceivableChange out;
    if (bcIds.isEmpty())
        return out;
    db::Params params;
    QStringList marks;
    for (int i = 0; i < bcIds.size(); ++i) {
        marks << QStringLiteral(":b%1").arg(i);
        params.append({QStringLiteral("b%1").arg(i), bcIds[i].trimmed()});
    }
    // The rows the re-sum counts, with what the entry needs: the line's unit and the party.
    const db::RowSet rs = conn.select(
        QStringLiteral("select C.MainId, S.OrderUnit, C.Qty, C.KGQty, M.CustomerNoName, M.OrderNo from CK_BanCP_CR C"
                       " inner join JYOrder_Sub S on S.SubId=C.SubId left join JYOrder_Main M on M.MainId=C.MainId"
                       " where C.BCID in (%1) and C.CRType='正常出库' and C.CPType='正品'")
            .arg(marks.join(u',')),
        params);
    for (int r = 0; r < rs.rowCount(); ++r) {
        Sum s;
        s.mainId = rs.text(r, 0).trimmed();
        if (s.mainId.isEmpty())
            continue;  // a row of no order is in no order's sum
        s.unit = rs.text(r, 1).trimmed();
        const QString customer = rs.text(r, 4).trimmed();
        s.party = customer.isEmpty() ? rs.text(r, 5).trimmed() : customer;
        const bool byWeight = s.unit.compare(QStringLiteral("Kg"), Qt::CaseInsensitive) == 0;
        const QVariant v = rs.value(r, byWeight ? 3 : 2);
        s.qty = sign * (v.isNull() || !v.isValid() ? 0.0 : v.toDouble());
        s.rolls = sign;
        ReceivableChange one;
        one.sums_ << s;
        out += one;
    }
    return out;
}

ReceivableChange& ReceivableChange::operator+=(const ReceivableChange& other)
{
    for (const Sum& add : other.sums_) {
        bool merged = false;
        for (Sum& s : sums_)
            if (s.mainId.compare(add.mainId, Qt::CaseInsensitive) == 0
                && s.unit.compare(add.unit, Qt::CaseInsensitive) == 0) {
                s.qty += add.qty;
                s.rolls += add.rolls;
                merged = true;
                break;
            }
        if (!merged)
            sums_ << add;
    }
    return *this;
}

QString ReceivableChange::post(db::Connection& conn, const QDate& date) const
{
    static const QString name = LedgerRuleOf(LedgerKind::DispatchReceivable).names.first();
    // Only while the order's party holds an entry of the unit: else the re-sum creates it.
    static const QString adjust = QStringLiteral("update YF_Money_CR set Qty=Qty+:q, PS=PS+:r where ")
                                  + receivableEntries()
                                  + QStringLiteral(" and exists (select 1 from YF_Money_CR E where E.FactoryName=:p and ")
                                  + receivableEntries(QStringLiteral("E.")) + QStringLiteral(")");
    QStringList resummed;
    for (const Sum& s : sums_) {
        if ((s.rolls == 0 && s.qty == 0) || resummed.contains(s.mainId, Qt::CaseInsensitive))
            continue;
        const db::Params p{{QStringLiteral("m"), s.mainId},
                           {QStringLiteral("n"), name},
                           {QStringLiteral("u"), s.unit},
                           {QStringLiteral("p"), s.party},
                           {QStringLiteral("q"), s.qty},
                           {QStringLiteral("r"), s.rolls}};
        int moved = conn.execute(adjust, p);
        if (moved == 0) {
            // The order head's row lock: a second station creating the same entry waits here
            // and then finds the first one's.
            conn.execute(QStringLiteral("update JYOrder_Main set MainId=MainId where MainId=:m"),
                         {{QStringLiteral("m"), s.mainId}});
            moved = conn.execute(adjust, p);
        }
        if (moved == 0) {
            // The re-sum sets every unit of the order: it first waits for the stations moving
            // them, so that it counts their rolls too.
            conn.execute(QStringLiteral("update YF_Money_CR set PS=PS where YFTypeId=:m and YFID like 'CS%' and YFName=:n"),
                         {{QStringLiteral("m"), s.mainId}, {QStringLiteral("n"), name}});
            if (!PostOrderReceivable(conn, s.mainId, s.party, date))
                return QStringLiteral("更新应收款失败!");
            resummed << s.mainId;
            continue;
        }
        if (s.qty < 0 || s.rolls < 0) {
            // Gone at 0 as after a re-sum; added and taken lengths may leave a float's residue.
            if (conn.execute(QStringLiteral("delete from YF_Money_CR where FactoryName=:p and ") + receivableEntries()
                                 + QStringLiteral(" and abs(Qty)<0.000001"),
                             p)
                > 0) {
                MoneyLedger ledger(conn, DName);
                const int crid = ledger.AccountOf(s.party);
                if (crid >= 0) {
                    ledger.RecomputeAccountTotals(crid);
                    conn.execute(QStringLiteral("delete from YF_Money_KC where CRID=:c and not exists"
                                                " (select 1 from YF_Money_CR A where A.CRID=:c)"),
                                 {{QStringLiteral("c"), crid}});
                }
            }
        }
    }
    return {};
}
