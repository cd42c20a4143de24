/*
 * Moves rolls through the states waiting, stored and dispatched, and keeps three tables in step
 * while doing so: the state on the roll in WFB_MJJY, one row per movement in CK_BanCP_CR, and what
 * is left in stock in CK_BanCP_KC. A put-away draws a CRID that its stock row and its dispatch row
 * share, which is how they find each other. Where the driver chains writes, a move is one
 * statement behind its row locks; elsewhere the same steps run singly. Moves and corrections throw
 * without an open transaction, and undoing restores from what the put-away row keeps.
 */
#include "module/common/FinishedStockLedger.h"

#include "module/common/DispatchReceivable.h"
#include "module/common/U_Fun.h"

#include <QSet>

// These texts are stored in the tables and compared with what is there, so a changed text would no
// longer match existing rows. CRType is what tells the two rows of one CRID apart.
const QString FinishedStockLedger::kPutAwayFlag = QStringLiteral("入库");
const QString FinishedStockLedger::kPutAwayType = QStringLiteral("检验入库");
const QString FinishedStockLedger::kDispatchFlag = QStringLiteral("出库");
const QString FinishedStockLedger::kDispatchType = QStringLiteral("正常出库");
const QString FinishedStockLedger::kStateWaiting = QStringLiteral("未入库");
const QString FinishedStockLedger::kStateStored = QStringLiteral("已入库");
const QString FinishedStockLedger::kStateDispatched = QStringLiteral("已出库");

QString FinishedStockLedger::stillInStock(const QString& alias)
{
    // Either quantity is enough, because a roll may have a weight and no length or the reverse.
    // Alias K gives (K.KCQty>0 or K.KCKGQty>0); an empty alias gives the bare columns.
    const QString a = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
    return QStringLiteral("(%1KCQty>0 or %1KCKGQty>0)").arg(a);
}

namespace {

const QString kTable = QStringLiteral("CK_BanCP_CR");

double quantity(const QVariant& v)
{
    return v.isNull() || !v.isValid() ? 0.0 : v.toDouble();
}

}  // namespace

FinishedStockLedger::FinishedStockLedger(db::Connection& conn, const QString& filler)
    : conn_(conn), filler_(filler.trimmed()), numbers_(conn)
{
}

void FinishedStockLedger::requireTransaction() const
{
    // A move writes to several tables, so stopping halfway would leave them disagreeing; only a
    // surrounding transaction can take all of it back.
    if (!conn_.inTransaction())
        throw db::DbError(QStringLiteral("A stock movement needs an open transaction"));
}

qint64 FinishedStockLedger::count(const QString& sql, const db::Params& p)
{
    const db::RowSet rs = conn_.select(sql, p);
    return rs.rowCount() > 0 ? rs.toInt(0, 0) : 0;
}

bool FinishedStockLedger::drawSlipNumber(QString& slip)
{
    return GetNextNumber(numbers_, slip, QStringLiteral("9"), kTable, 4, 1);
}

bool FinishedStockLedger::drawDispatchSlipNumber(QString& ckOrdNo)
{
    return GetNextNumber(numbers_, ckOrdNo, QStringLiteral("CK"), kTable, 3, 1);
}

namespace {

// A number of the ledger's table drawn inside one chained statement, once for each row of
// `source`, and the key made of it (alias N).
QString chainedNumberDraw(const QString& prefix, const QString& source)
{
    return ChainedNumberDraw(QStringLiteral("'%1'").arg(prefix), QStringLiteral("1"), source)
           + QStringLiteral(" returning MaxNo, BHDate");
}

QString chainedKey(const QString& prefix)
{
    return ChainedNumberKey(QStringLiteral("'%1'").arg(prefix), QStringLiteral("N.BHDate"), QStringLiteral("N.MaxNo"), 4);
}

}  // namespace

namespace {

// The put-away as one statement, where writes chain: the roll taken only while waiting (a
// second station's put-away of it finds it taken), the stock-row counter, the key, both rows;
// and the slip's order heads counted with this roll's. Checked: it also takes nothing when the
// slip holds another order head, and fails where it takes nothing (a checked step).
QString chainedPutAwaySql(bool checked)
{
    // Each part feeds the next. R marks the roll stored and returns it; O reads the row as it was
    // before, which is how OldVat holds the number being replaced. C and N act only if R took a
    // row, P writes the movement and K its stock row. The left join from X returns a row even when
    // nothing was taken, so Taken 0 reaches the caller; checked, 1/0 fails the statement. P is
    // added to the slip's count by hand, as the statement does not see its own insert in the
    // table.
    return QStringLiteral(
               "with R as (update WFB_MJJY set MJStr2=:stored, MJStr4=case when :vat='' then O.MJStr4 else :vat end"
               " from WFB_MJJY O where O.MJID=WFB_MJJY.MJID and WFB_MJJY.MJID=:MJID"
               " and isnull(WFB_MJJY.MJStr2,'')=:waiting%3 returning WFB_MJJY.MJID, WFB_MJJY.MainId, WFB_MJJY.SubId,"
               " WFB_MJJY.APId, WFB_MJJY.MJMaoZ, WFB_MJJY.MJLen, WFB_MJJY.MJTypeOther, WFB_MJJY.MJType,"
               " WFB_MJJY.BaoNo, WFB_MJJY.BaoID, O.MJStr4 as OldVat),"
               " C as (update CK_BanCP_CRID set CRID=CRID+1 where exists (select 1 from R) returning CRID),"
               " N as (%1),"
               " P as (insert into CK_BanCP_CR (BCID, CRID, CRFlag, CRType, MainId, SubId, APID, MJID, CRTime,"
               " KGQty, Qty, QtyUnit, CPType, Filler, FillTime, RKOrdId, BaoNo, BaoID, RKPlace, PrevMJStr4)"
               " select %2, C.CRID, :CRFlag, :CRType, trim(R.MainId), trim(R.SubId), trim(R.APId), trim(R.MJID),"
               " :CRTime, isnull(R.MJMaoZ,0), isnull(R.MJLen,0), trim(R.MJTypeOther), trim(R.MJType), :Filler,"
               " getdate(), :RKOrdId, trim(R.BaoNo), trim(R.BaoID), :RKPlace,"
               " case when :vat='' then null else isnull(trim(R.OldVat),'') end from R, C, N"
               " returning BCID, CRID, MJID, MainId, KGQty, Qty, QtyUnit),"
               " K as (insert into CK_BanCP_KC (CRID, BCID, MJID, KCKGQty, KCQty, KCQtyUnit)"
               " select CRID, BCID, MJID, KGQty, Qty, QtyUnit from P)"
               " select %4 as Taken, P.CRID, P.BCID, (select count(distinct H.MainId) from"
               " (select MainId from CK_BanCP_CR where RKOrdId=:RKOrdId union all select MainId from P) H)"
               " as SlipOrders from (select 1 as One) X left join P on 1=1")
        .arg(chainedNumberDraw(QStringLiteral("JR"), QStringLiteral("R")),
             chainedKey(QStringLiteral("JR")),
             checked ? QStringLiteral(" and not exists (select 1 from CK_BanCP_CR X where X.RKOrdId=:RKOrdId"
                                      " and X.MainId<>trim(O.MainId))")
                     : QString(),
             checked ? QStringLiteral("1/(select count(*) from R)") : QStringLiteral("(select count(*) from R)"));
}

}  // namespace

FinishedStockLedger::Movement FinishedStockLedger::putAway(const QString& mjId, const PutAwayHeader& h,
                                                         db::Transaction* commitWith)
{
    requireTransaction();
    if (commitWith && conn_.driver().chainsWrites()) {
        // The statement and the commit in one round trip; a refusal tells nothing of why, so
        // the plain statement runs then, in the transaction left open.
        // Beside other scans: the slip's lock, so two stations cannot give one slip to two
        // orders, and the roll's, so a roll being re-saved is copied as saved.
        static const QString sql = chainedPutAwaySql(true);
        const QList<db::Step> steps = putAwayLocks(mjId, h) + QList<db::Step>{{sql, putAwayParams(mjId, h), false, true}};
        const db::StepsResult r = commitWith->commitAfter(steps, db::TxLock::Beside);
        if (!r.refused)
            return chainedPutAwayOutcome(r.results.last().rows.value_or(db::RowSet()));
    }
    const Movement m = putAwayNow(mjId, h);
    if (commitWith && m.ok())
        commitWith->commit();
    return m;
}

db::Params FinishedStockLedger::putAwayParams(const QString& mjId, const PutAwayHeader& h) const
{
    // Both put-away statements use this list. A blank vat makes the SQL keep the roll's MJStr4 and
    // store null as PrevMJStr4, which cancelPutAway later relies on.
    return {{QStringLiteral("stored"), kStateStored},
            {QStringLiteral("vat"), h.vat.trimmed()},
            {QStringLiteral("MJID"), mjId.trimmed()},
            {QStringLiteral("waiting"), kStateWaiting},
            {QStringLiteral("CRFlag"), kPutAwayFlag},
            {QStringLiteral("CRType"), kPutAwayType},
            {QStringLiteral("CRTime"), db::toDbDateTime(h.date)},
            {QStringLiteral("Filler"), filler_},
            {QStringLiteral("RKOrdId"), h.slip.trimmed()},
            {QStringLiteral("RKPlace"), h.place.trimmed()}};
}

FinishedStockLedger::Movement FinishedStockLedger::chainedPutAwayOutcome(const db::RowSet& rs)
{
    Movement m;
    // The columns are read by position: Taken, CRID, BCID, SlipOrders. Taken 0 means the roll was
    // missing or not waiting.
    if (rs.rowCount() != 1 || rs.toInt(0, 0) != 1) {
        m.outcome = Outcome::NotPending;
        return m;
    }
    // R took the roll yet P is empty: with no row in CK_BanCP_CRID, part C returns nothing to
    // join. The throw leaves the roll's new state for the caller to roll back.
    if (rs.value(0, 1).isNull())
        throw db::DbError(QStringLiteral("CK_BanCP_CRID holds no counter row"));
    m.crId = int(rs.toInt(0, 1));
    m.bcId = rs.text(0, 2).trimmed();
    if (rs.toInt(0, 3) > 1)
        m.outcome = Outcome::MixedSlip;
    return m;
}

FinishedStockLedger::Movement FinishedStockLedger::putAwayNow(const QString& mjId, const PutAwayHeader& h)
{
    Movement m;
    const QString id = mjId.trimmed();
    const QString vat = h.vat.trimmed();
    const QString slip = h.slip.trimmed();
    // The unchecked statement does not fail when it takes nothing, so the outcome can be told from
    // its result row: Taken 0 for a roll not waiting, SlipOrders 2 or more for a slip shared
    // between orders.
    if (conn_.driver().chainsWrites()) {
        static const QString sql = chainedPutAwaySql(false);
        const db::StepsResult r = conn_.runSteps(putAwayLocks(mjId, h) + QList<db::Step>{{sql, putAwayParams(mjId, h)}});
        return chainedPutAwayOutcome(r.results.last().rows.value_or(db::RowSet()));
    }
    // Only a waiting roll moves; the state is taken here, so a second station's put-away of
    // the same roll finds it taken (its own update counts no row).
    const db::Params take{{QStringLiteral("stored"), kStateStored},
                          {QStringLiteral("MJID"), id},
                          {QStringLiteral("waiting"), kStateWaiting}};
    if (conn_.execute(QStringLiteral("update WFB_MJJY set MJStr2=:stored where MJID=:MJID and isnull(MJStr2,'')=:waiting"),
                      take)
        != 1) {
        m.outcome = Outcome::NotPending;
        return m;
    }
    // Raising the counter locks its row until the transaction ends, so the select that follows
    // reads the number just made and no other station can get the same one.
    if (conn_.execute(QStringLiteral("update CK_BanCP_CRID set CRID=CRID+1")) != 1)
        throw db::DbError(QStringLiteral("CK_BanCP_CRID holds no counter row"));
    const db::RowSet roll = conn_.select(
        QStringLiteral("select MJID, MainId, SubId, APId, MJMaoZ, MJLen, MJTypeOther, MJType, BaoNo, BaoID, MJStr4,"
                       " (select CRID from CK_BanCP_CRID) as NextCRID from WFB_MJJY where MJID=:MJID"),
        db::Params({{QStringLiteral("MJID"), id}}));
    m.crId = int(roll.toInt(0, roll.indexOf(QStringLiteral("NextCRID"))));
    auto text = [&roll](const char* col) { return roll.value(0, roll.indexOf(QString::fromLatin1(col))).toString().trimmed(); };
    auto value = [&roll](const char* col) { return quantity(roll.value(0, roll.indexOf(QString::fromLatin1(col)))); };

    if (!GetNextNumber(numbers_, m.bcId, QStringLiteral("JR"), kTable, 4, 1)) {
        // The roll is already marked stored and the counter raised, so this outcome needs the
        // transaction rolled back.
        m.outcome = Outcome::NoNumber;
        return m;
    }
    // The vat number the put-away replaces, so that a cancel can give it back.
    const QVariant previousVat = vat.isEmpty() ? QVariant() : QVariant(text("MJStr4"));
    // Taken once and written twice, to the movement row and to the stock row. The two start equal,
    // and the last check in violations holds them to that until the roll is dispatched.
    const double kg = value("MJMaoZ");
    const double len = value("MJLen");
    const QString unit = text("MJTypeOther");
    conn_.execute(
        QStringLiteral("insert into CK_BanCP_CR (BCID, CRID, CRFlag, CRType, MainId, SubId, APID, MJID, CRTime,"
                       " KGQty, Qty, QtyUnit, CPType, Filler, FillTime, RKOrdId, BaoNo, BaoID, RKPlace, PrevMJStr4)"
                       " values (:BCID, :CRID, :CRFlag, :CRType, :MainId, :SubId, :APID, :MJID, :CRTime, :KGQty, :Qty,"
                       " :QtyUnit, :CPType, :Filler, getdate(), :RKOrdId, :BaoNo, :BaoID, :RKPlace, :PrevMJStr4)"),
        db::Params({{QStringLiteral("BCID"), m.bcId},
                {QStringLiteral("CRID"), m.crId},
                {QStringLiteral("CRFlag"), kPutAwayFlag},
                {QStringLiteral("CRType"), kPutAwayType},
                {QStringLiteral("MainId"), text("MainId")},
                {QStringLiteral("SubId"), text("SubId")},
                {QStringLiteral("APID"), text("APId")},
                {QStringLiteral("MJID"), text("MJID")},
                {QStringLiteral("CRTime"), db::toDbDateTime(h.date)},
                {QStringLiteral("KGQty"), kg},
                {QStringLiteral("Qty"), len},
                {QStringLiteral("QtyUnit"), unit},
                {QStringLiteral("CPType"), text("MJType")},
                {QStringLiteral("Filler"), filler_},
                {QStringLiteral("RKOrdId"), slip},
                {QStringLiteral("BaoNo"), text("BaoNo")},
                {QStringLiteral("BaoID"), text("BaoID")},
                {QStringLiteral("RKPlace"), h.place.trimmed()},
                {QStringLiteral("PrevMJStr4"), previousVat}}));
    conn_.execute(QStringLiteral("insert into CK_BanCP_KC (CRID, BCID, MJID, KCKGQty, KCQty, KCQtyUnit)"
                                 " values (:CRID, :BCID, :MJID, :KG, :Qty, :Unit)"),
                  db::Params({{QStringLiteral("CRID"), m.crId},
                          {QStringLiteral("BCID"), m.bcId},
                          {QStringLiteral("MJID"), text("MJID")},
                          {QStringLiteral("KG"), kg},
                          {QStringLiteral("Qty"), len},
                          {QStringLiteral("Unit"), unit}}));
    // The roll was read before this line, so PrevMJStr4 already holds the number overwritten here.
    if (!vat.isEmpty())
        conn_.execute(QStringLiteral("update WFB_MJJY set MJStr4=:vat where MJID=:MJID"),
                      db::Params({{QStringLiteral("vat"), vat}, {QStringLiteral("MJID"), id}}));
    // The check follows the insert, so this roll's order is counted as well. MixedSlip therefore
    // comes with all rows written, and nothing here takes them back.
    if (!slipHoldsOneOrder(slip))
        m.outcome = Outcome::MixedSlip;
    return m;
}

// Undoes putAway by deleting its two rows and setting the roll back to waiting. All refusals are
// returned before the first write, so on Gone or Dispatched nothing has changed.
FinishedStockLedger::Outcome FinishedStockLedger::cancelPutAway(const QString& bcId)
{
    requireTransaction();
    const db::Params key{{QStringLiteral("BCID"), bcId.trimmed()}, {QStringLiteral("pa"), kPutAwayType}};
    // The put-away and whether a dispatch row shares its CRID, in one read.
    const db::RowSet row = conn_.select(
        QStringLiteral("select P.CRID, P.MJID, P.PrevMJStr4, (select count(*) from CK_BanCP_CR D where D.CRID=P.CRID)"
                       " from CK_BanCP_CR P where P.BCID=:BCID and P.CRType=:pa"),
        key);
    if (row.rowCount() == 0)
        return Outcome::Gone;
    const qint64 crId = row.toInt(0, 0);
    const QString mjId = row.value(0, 1).toString();
    const QVariant previousVat = row.value(0, 2);
    const db::Params stock{{QStringLiteral("CRID"), crId}};
    // The count includes the put-away row itself: 1 is a roll still here, 2 one that has a
    // dispatch row.
    if (row.toInt(0, 3) > 1)
        return Outcome::Dispatched;
    conn_.execute(QStringLiteral("delete from CK_BanCP_CR where BCID=:BCID and CRType=:pa"), key);
    conn_.execute(QStringLiteral("delete from CK_BanCP_KC where CRID=:CRID"), stock);
    // PrevMJStr4 is null when the put-away brought no vat number, and MJStr4 is then left as it
    // is. Otherwise it holds what the put-away replaced, and that goes back on the roll.
    if (previousVat.isNull())
        conn_.execute(QStringLiteral("update WFB_MJJY set MJStr2=:waiting where MJID=:MJID"),
                      db::Params({{QStringLiteral("waiting"), kStateWaiting}, {QStringLiteral("MJID"), mjId}}));
    else
        conn_.execute(QStringLiteral("update WFB_MJJY set MJStr2=:waiting, MJStr4=:vat where MJID=:MJID"),
                      db::Params({{QStringLiteral("waiting"), kStateWaiting},
                              {QStringLiteral("vat"), previousVat},
                              {QStringLiteral("MJID"), mjId}}));
    return Outcome::Done;
}

namespace {

// The dispatch as one statement, where writes chain: the stock row emptied only while it
// still holds something (a roll leaves once), and only then the key, the dispatch row and the
// roll's state. Checked: it also locks order head :m, takes nothing unless the put-away is of
// that order, and fails where it takes nothing (a checked step).
QString chainedDispatchSql(bool manual, bool checked)
{
    // K empties the stock row and is the gate for the rest: no row from K means no number, no
    // dispatch row and no new state. D copies the quantities from the put-away row, because the
    // stock row is being set to 0. The final select gives one row, with Taken 1 or 0; checked, 1/0
    // fails the statement instead. The checked form also needs :m, for the lock and for the order
    // test, which dispatchParams does not supply.
    return QStringLiteral(
               "with %7K as (update CK_BanCP_KC set KCKGQty=0, KCQty=0 where CRID=:CRID and %4"
               " and exists (select 1 from CK_BanCP_CR P where P.CRID=:CRID and P.CRType=:pa%5) returning CRID),"
               " N as (%1),"
               " D as (insert into CK_BanCP_CR (BCID, CRID, CRFlag, CRType, MainId, SubId, APID, MJID, CRTime,"
               " KGQty, Qty, QtyUnit, CPType, Filler, BaoNo, BaoID, RKPlace, CKOrdNo, CRNote)"
               " select %2, P.CRID, :CRFlag, :CRType, P.MainId, P.SubId, P.APID, P.MJID, %3, P.KGQty, P.Qty,"
               " P.QtyUnit, P.CPType, :Filler, P.BaoNo, P.BaoID, P.RKPlace, :CKOrdNo, :CRNote"
               " from CK_BanCP_CR P, K, N where P.CRID=K.CRID and P.CRType=:pa returning BCID, MJID, MainId),"
               " S as (update WFB_MJJY set MJStr2=:state where MJID in (select MJID from D))"
               " select %6 as Taken, (select BCID from D) as BCID,"
               " (select MainId from D) as MainId")
        .arg(chainedNumberDraw(QStringLiteral("CC"), QStringLiteral("K")),
             chainedKey(QStringLiteral("CC")),
             manual ? QStringLiteral(":CRTime") : QStringLiteral("getdate()"), FinishedStockLedger::stillInStock(),
             checked ? QStringLiteral(" and P.MainId=:m") : QString(),
             checked ? QStringLiteral("1/(select count(*) from K)") : QStringLiteral("(select count(*) from K)"),
             // The order head's row lock, as its receivable's re-sum takes it (ReceivableChange).
             checked ? QStringLiteral("L as (%1), ").arg(ReceivableResumSql()[0]) : QString());
}

}  // namespace

db::Params FinishedStockLedger::dispatchParams(int crId, const DispatchHeader& h) const
{
    // CRTime is blank without a manual date; the statement then says getdate() and does not
    // mention :CRTime. BCID is absent too, as the chained form makes the key itself and dispatch
    // adds it for the plain one.
    return {{QStringLiteral("CRID"), crId},
            {QStringLiteral("pa"), kPutAwayType},
            {QStringLiteral("CRFlag"), kDispatchFlag},
            {QStringLiteral("CRType"), kDispatchType},
            {QStringLiteral("CRTime"), h.manualDate.isValid() ? db::toDbDateTime(h.manualDate) : QString()},
            {QStringLiteral("Filler"), filler_},
            {QStringLiteral("CKOrdNo"), h.ckOrdNo.trimmed()},
            {QStringLiteral("CRNote"), h.note.trimmed()},
            {QStringLiteral("state"), kStateDispatched}};
}

FinishedStockLedger::Movement FinishedStockLedger::chainedDispatchOutcome(int crId, const db::RowSet& rs)
{
    Movement m;
    m.crId = crId;
    if (rs.rowCount() != 1 || rs.toInt(0, 0) != 1) {
        m.outcome = Outcome::NotInStock;
        return m;
    }
    m.bcId = rs.text(0, 1).trimmed();
    m.mainId = rs.text(0, 2).trimmed();
    return m;
}

db::Step FinishedStockLedger::dispatchStep(int crId, const DispatchHeader& h, const QString& mainId) const
{
    // Without chained writes there is no single statement to hand out, so the step is empty and
    // the roll has to go through dispatch.
    if (!conn_.driver().chainsWrites())
        return {};
    // Index 0 dates the row with getdate(), index 1 with :CRTime. Both texts are the checked form,
    // so in a run of steps a roll that has left, or one put away for another order than mainId,
    // fails the run.
    static const QString sql[2] = {chainedDispatchSql(false, true), chainedDispatchSql(true, true)};
    db::Params p = dispatchParams(crId, h);
    p.append({QStringLiteral("m"), mainId.trimmed()});
    return {sql[h.manualDate.isValid() ? 1 : 0], p, false, true};
}

QList<db::Step> FinishedStockLedger::putAwayLocks(const QString& mjId, const PutAwayHeader& h)
{
    // The slip's lock comes first and the roll's row second in each put-away, so two put-aways
    // take them in the same order.
    static const QString lockRoll = QStringLiteral("select 1 from WFB_MJJY where MJID=:MJID for update");
    return conn_.keyLocks({slipLockKey(h.slip)}) + QList<db::Step>{{lockRoll, {{QStringLiteral("MJID"), mjId.trimmed()}}}};
}

QString FinishedStockLedger::slipLockKey(const QString& slip)
{
    // Upper case and no outer blanks, so "ab12 " and "AB12" wait for each other. The leading text
    // keeps the key apart from locks taken for other purposes.
    return QStringLiteral("put-away slip|") + slip.trimmed().toUpper();
}

QList<db::Step> FinishedStockLedger::dispatchLocks(int crId) const
{
    if (!conn_.driver().chainsWrites())
        return {};
    // The roll's row is found through its put-away, as the caller has only the CRID. dispatch puts
    // this in front of its statement; a caller of dispatchStep adds it to the run itself.
    static const QString sql = QStringLiteral("select 1 from WFB_MJJY where MJID in (select MJID from CK_BanCP_CR"
                                              " where CRID=:CRID and CRType=:pa) for update");
    return {{sql, {{QStringLiteral("CRID"), crId}, {QStringLiteral("pa"), kPutAwayType}}}};
}

FinishedStockLedger::Movement FinishedStockLedger::dispatchOutcome(int crId, const db::BatchResult& r)
{
    return chainedDispatchOutcome(crId, r.rows.value_or(db::RowSet()));
}

FinishedStockLedger::Movement FinishedStockLedger::dispatch(int crId, const DispatchHeader& h)
{
    requireTransaction();
    Movement m;
    m.crId = crId;
    const bool manual = h.manualDate.isValid();
    db::Params p = dispatchParams(crId, h);
    if (conn_.driver().chainsWrites()) {
        static const QString sql[2] = {chainedDispatchSql(false, false), chainedDispatchSql(true, false)};
        const db::StepsResult r = conn_.runSteps(dispatchLocks(crId) + QList<db::Step>{{sql[manual ? 1 : 0], p}});
        return chainedDispatchOutcome(crId, r.results.last().rows.value_or(db::RowSet()));
    }
    // The number is drawn before the stock is tested. A NotInStock from the plain path therefore
    // leaves bcId filled with a number no row uses.
    if (!GetNextNumber(numbers_, m.bcId, QStringLiteral("CC"), kTable, 4, 1)) {
        m.outcome = Outcome::NoNumber;
        return m;
    }
    p.append({QStringLiteral("BCID"), m.bcId});
    // The stock row is emptied only while it still holds something: a roll leaves once.
    static const QString emptySql = QStringLiteral("update CK_BanCP_KC set KCKGQty=0, KCQty=0 where CRID=:CRID and ")
                                    + stillInStock()
                                    + QStringLiteral(" and exists (select 1 from CK_BanCP_CR P"
                                                     " where P.CRID=:CRID and P.CRType=:pa)");
    // The count is the test: 0 rows mean that the roll left already or has no put-away, and 1 that
    // this call emptied it. Testing and emptying in one update leaves no gap for a second dispatch
    // between them.
    if (conn_.execute(emptySql, p)
        != 1) {
        m.outcome = Outcome::NotInStock;
        return m;
    }
    // Order, roll, quantities and bale are copied from the put-away row, which still holds them in
    // full while the stock row is at 0. RKOrdId is left out, so a slip's count does not take in
    // dispatches.
    conn_.execute(
        QStringLiteral("insert into CK_BanCP_CR (BCID, CRID, CRFlag, CRType, MainId, SubId, APID, MJID, CRTime,"
                       " KGQty, Qty, QtyUnit, CPType, Filler, BaoNo, BaoID, RKPlace, CKOrdNo, CRNote)"
                       " select :BCID, CRID, :CRFlag, :CRType, MainId, SubId, APID, MJID, %1,"
                       " KGQty, Qty, QtyUnit, CPType, :Filler, BaoNo, BaoID, RKPlace, :CKOrdNo, :CRNote"
                       " from CK_BanCP_CR where CRID=:CRID and CRType=:pa")
            .arg(manual ? QStringLiteral(":CRTime") : QStringLiteral("getdate()")),
        p);
    // From here on the CRID has two rows, so the CRType test is needed to get exactly one roll
    // from the subquery.
    conn_.execute(QStringLiteral("update WFB_MJJY set MJStr2=:state where MJID=(select P.MJID from CK_BanCP_CR P"
                                 " where P.CRID=:CRID and P.CRType=:pa)"),
                  p);
    m.mainId = conn_.select(QStringLiteral("select MainId from CK_BanCP_CR where CRID=:CRID and CRType=:pa"), p)
                   .text(0, 0)
                   .trimmed();
    return m;
}

// Takes the dispatch row away and puts the quantities back from the put-away row, so a roll of
// 25.5 kg and length 100 whose stock row stood at 0 and 0 holds 25.5 and 100 again. The roll goes
// back to stored, not to waiting, because its put-away still stands.
FinishedStockLedger::Outcome FinishedStockLedger::undoDispatch(const QString& bcId)
{
    requireTransaction();
    const db::Params key{{QStringLiteral("BCID"), bcId.trimmed()}, {QStringLiteral("ds"), kDispatchType}};
    const db::RowSet row =
        conn_.select(QStringLiteral("select CRID, MJID from CK_BanCP_CR where BCID=:BCID and CRType=:ds"), key);
    if (row.rowCount() == 0)
        return Outcome::Gone;
    const qint64 crId = row.toInt(0, 0);
    const QString mjId = row.value(0, 1).toString();
    // Another station may have undone the same dispatch since the select; the count of deleted
    // rows is then 0, and the stock is not touched a second time.
    if (conn_.execute(QStringLiteral("delete from CK_BanCP_CR where BCID=:BCID and CRType=:ds"), key) != 1)
        return Outcome::Gone;
    conn_.execute(QStringLiteral("update CK_BanCP_KC set"
                                 " KCKGQty=(select P.KGQty from CK_BanCP_CR P where P.CRID=:CRID and P.CRType=:pa),"
                                 " KCQty=(select P.Qty from CK_BanCP_CR P where P.CRID=:CRID and P.CRType=:pa)"
                                 " where CRID=:CRID"),
                  db::Params({{QStringLiteral("CRID"), crId}, {QStringLiteral("pa"), kPutAwayType}}));
    conn_.execute(QStringLiteral("update WFB_MJJY set MJStr2=:state where MJID=:MJID"),
                  db::Params({{QStringLiteral("state"), kStateStored}, {QStringLiteral("MJID"), mjId}}));
    return Outcome::Done;
}

bool FinishedStockLedger::slipHoldsOneOrder(const QString& slip)
{
    return count(QStringLiteral("select count(distinct MainId) from CK_BanCP_CR where RKOrdId=:slip"),
                 db::Params({{QStringLiteral("slip"), slip.trimmed()}}))
           < 2;
}

// Counts rolls because each put-away writes one row with the slip in RKOrdId and the dispatch row
// leaves that column out.
int FinishedStockLedger::slipRollCount(const QString& slip)
{
    return int(count(QStringLiteral("select count(*) from CK_BanCP_CR where RKOrdId=:slip"),
                     db::Params({{QStringLiteral("slip"), slip.trimmed()}})));
}

bool FinishedStockLedger::inStock(int crId)
{
    return count(QStringLiteral("select count(*) from CK_BanCP_CR P inner join CK_BanCP_KC K on K.CRID=P.CRID"
                                " where P.CRID=:CRID and P.CRType=:pa and ")
                     + stillInStock(QStringLiteral("K")),
                 db::Params({{QStringLiteral("CRID"), crId}, {QStringLiteral("pa"), kPutAwayType}}))
           > 0;
}

// The put-away is one row of the CRID and the dispatch the second, so 1 means not dispatched. An
// unknown CRID gives 0 and false too.
bool FinishedStockLedger::isDispatched(int crId)
{
    return count(QStringLiteral("select count(*) from CK_BanCP_CR where CRID=:CRID"),
                 db::Params({{QStringLiteral("CRID"), crId}}))
           > 1;
}

bool FinishedStockLedger::hasMovements(const QString& mjId)
{
    return count(QStringLiteral("select count(*) from CK_BanCP_CR where MJID=:MJID"),
                 db::Params({{QStringLiteral("MJID"), mjId.trimmed()}}))
           > 0;
}

// The gate in front of moveToPlace, setBaleNo and transfer: it needs the transaction, and they
// write only on Done. where is pasted behind a query in which the put-away is P and the stock row
// K, with its parameters in key; only the first row found is judged, so it has to name one
// put-away.
FinishedStockLedger::Outcome FinishedStockLedger::correctable(const QString& where, const db::Params& key)
{
    requireTransaction();
    db::Params p = key;
    p.append({QStringLiteral("pa"), kPutAwayType});
    // The left join keeps a put-away whose stock row is missing: the case then gives 0 and the
    // answer is NotInStock and not Gone.
    const db::RowSet row = conn_.select(
        QStringLiteral("select P.CRID, case when ") + stillInStock(QStringLiteral("K"))
            + QStringLiteral(" then 1 else 0 end, (select count(*) from CK_BanCP_CR D where D.CRID=P.CRID)"
                             " from CK_BanCP_CR P left join CK_BanCP_KC K on K.CRID=P.CRID where P.CRType=:pa and ")
            + where,
        p);
    if (row.rowCount() == 0)
        return Outcome::Gone;
    // More than one row of the CRID: the put-away was dispatched.
    if (row.toInt(0, 2) > 1 || row.toInt(0, 1) == 0)
        return Outcome::NotInStock;
    return Outcome::Done;
}

FinishedStockLedger::Outcome FinishedStockLedger::moveToPlace(const QString& bcId, const QString& place)
{
    const db::Params key{{QStringLiteral("BCID"), bcId.trimmed()}};
    const Outcome o = correctable(QStringLiteral("P.BCID=:BCID"), key);
    if (o != Outcome::Done)
        return o;
    conn_.execute(QStringLiteral("update CK_BanCP_CR set RKPlace=:place where BCID=:BCID"),
                  db::Params({{QStringLiteral("place"), place.trimmed()}, {QStringLiteral("BCID"), bcId.trimmed()}}));
    return Outcome::Done;
}

FinishedStockLedger::Outcome FinishedStockLedger::setBaleNo(const QString& bcId, const QString& mjId,
                                                            const QString& baoNo)
{
    // Both keys have to fit the same put-away; a BCID paired with another roll's MJID finds
    // nothing and returns Gone. The bale number is changed on the movement row only, not on the
    // roll in WFB_MJJY.
    const db::Params key{{QStringLiteral("BCID"), bcId.trimmed()}, {QStringLiteral("MJID"), mjId.trimmed()}};
    const Outcome o = correctable(QStringLiteral("P.BCID=:BCID and P.MJID=:MJID"), key);
    if (o != Outcome::Done)
        return o;
    conn_.execute(QStringLiteral("update CK_BanCP_CR set BaoNo=:bao where BCID=:BCID and MJID=:MJID"),
                  db::Params({{QStringLiteral("bao"), baoNo.trimmed()},
                          {QStringLiteral("BCID"), bcId.trimmed()},
                          {QStringLiteral("MJID"), mjId.trimmed()}}));
    return Outcome::Done;
}

FinishedStockLedger::Outcome FinishedStockLedger::transfer(int crId, const QString& mainId, const QString& subId,
                                                         const QStringList& movingWith)
{
    const Outcome o = correctable(QStringLiteral("P.CRID=:CRID"), db::Params({{QStringLiteral("CRID"), crId}}));
    if (o != Outcome::Done)
        return o;
    // One bale never holds two orders' rolls: a bale label and a bale dispatch take all of it.
    const db::RowSet bale = conn_.select(
        QStringLiteral("select O.MJID, R.MJID from CK_BanCP_CR P inner join WFB_MJJY R on R.MJID=P.MJID"
                       " inner join WFB_MJJY O on O.BaoID=R.BaoID where P.CRID=:CRID and P.CRType=:pa"
                       " and isnull(R.BaoID,'')<>''"),
        {{QStringLiteral("CRID"), crId}, {QStringLiteral("pa"), kPutAwayType}});
    QSet<QString> moving;
    for (const QString& id : movingWith)
        moving.insert(id.trimmed().toUpper());
    // Each result row pairs one roll of the bale with the roll being moved. With A, B and C in a
    // bale, moving A along with B alone ends in BaleSplit because of C; along with B and C it
    // passes. A roll without a bale gives no rows. Only A is moved by this call, so B and C need
    // calls of their own.
    for (int r = 0; r < bale.rowCount(); ++r) {
        const QString other = bale.text(r, 0).trimmed().toUpper();
        if (other != bale.text(r, 1).trimmed().toUpper() && !moving.contains(other))
            return Outcome::BaleSplit;
    }
    const db::Params p{{QStringLiteral("MainId"), mainId.trimmed()},
                       {QStringLiteral("SubId"), subId.trimmed()},
                       {QStringLiteral("person"), filler_},
                       {QStringLiteral("CRID"), crId},
                       {QStringLiteral("pa"), kPutAwayType}};
    // The roll and its put-away row change together. The dispatch will copy the order from the
    // put-away row, so leaving that one out would book the roll to its former order.
    conn_.execute(QStringLiteral("update WFB_MJJY set MainId=:MainId, SubId=:SubId where MJID=(select P.MJID from"
                                 " CK_BanCP_CR P where P.CRID=:CRID and P.CRType=:pa)"),
                  p);
    conn_.execute(QStringLiteral("update CK_BanCP_CR set MainId=:MainId, SubId=:SubId, ZDPerson=:person,"
                                 " ZDTime=getdate() where CRID=:CRID and CRType=:pa"),
                  p);
    return Outcome::Done;
}

void FinishedStockLedger::propagateRollEdit(const QString& mjId, const QString& unit, const QVariant& length,
                                            const QVariant& grossWeight, const QString& grade)
{
    requireTransaction();
    auto number = [](const QVariant& v) {
        const QString t = v.toString().trimmed();
        return t.isEmpty() ? 0.0 : quantity(v);
    };
    const db::Params p{{QStringLiteral("unit"), unit.trimmed()},
                       {QStringLiteral("len"), number(length)},
                       {QStringLiteral("kg"), number(grossWeight)},
                       {QStringLiteral("grade"), grade.trimmed()},
                       {QStringLiteral("MJID"), mjId.trimmed()}};
    // Put-away and dispatch rows of the roll are both changed, so undoDispatch gives back the
    // edited quantities, and a dispatched roll can count differently at the next receivable re-sum
    // of its order. The stock row that follows is changed only while it holds something; without
    // that test a dispatched roll would get stock again.
    conn_.execute(QStringLiteral("update CK_BanCP_CR set QtyUnit=:unit, Qty=:len, KGQty=:kg, CPType=:grade"
                                 " where MJID=:MJID"),
                  p);
    // A roll stored by weight alone holds no length yet is in stock: its row takes the length.
    conn_.execute(QStringLiteral("update CK_BanCP_KC set KCQtyUnit=:unit, KCQty=:len, KCKGQty=:kg where MJID=:MJID and ")
                      + stillInStock(),
                  p);
}

// Writes nothing and returns one text per row that breaks a rule; an empty list means none was
// found. Each query gives the offending key in its first column.
QStringList FinishedStockLedger::violations()
{
    // In the last check a dispatched roll must stand at 0 and a stored one at its put-away
    // quantities. With 100 and 25 put away and 100 and 20 in stock, 0+5 is above 0.000001 and the
    // put-away is listed; the small limit lets rounding in stored fractions pass.
    struct Check {
        const char* name;
        const char* sql;
    };
    // :pa put-away type, :ds dispatch type, :stored / :out / the roll states.
    static const Check checks[] = {
        {"I1 CRID shared by put-aways",
         "select CRID from CK_BanCP_CR where CRType=:pa group by CRID having count(*)>1"},
        {"I1 put-away without its stock row",
         "select P.BCID from CK_BanCP_CR P left join CK_BanCP_KC K on K.CRID=P.CRID where P.CRType=:pa"
         " and (K.CRID is null or K.BCID<>P.BCID or K.MJID<>P.MJID)"},
        {"I1 stock row without put-away",
         "select K.CRID from CK_BanCP_KC K where not exists (select 1 from CK_BanCP_CR P where P.CRID=K.CRID"
         " and P.CRType=:pa)"},
        {"I2 roll put away twice", "select MJID from CK_BanCP_CR where CRType=:pa group by MJID having count(*)>1"},
        {"I2 put-away dispatched twice",
         "select CRID from CK_BanCP_CR where CRType=:ds group by CRID having count(*)>1"},
        {"I2 dispatch without its put-away",
         "select D.BCID from CK_BanCP_CR D where D.CRType=:ds and not exists (select 1 from CK_BanCP_CR P"
         " where P.CRID=D.CRID and P.CRType=:pa and P.MJID=D.MJID)"},
        {"I3 roll state",
         "select R.MJID from WFB_MJJY R left join CK_BanCP_CR P on P.MJID=R.MJID and P.CRType=:pa"
         " where (P.BCID is null and isnull(R.MJStr2,'') in (:stored,:out))"
         " or (P.BCID is not null and isnull(R.MJStr2,'')<>case when exists (select 1 from CK_BanCP_CR D"
         " where D.CRID=P.CRID and D.CRType=:ds) then :out else :stored end)"},
        {"I4 stock quantities",
         "select P.BCID from CK_BanCP_CR P inner join CK_BanCP_KC K on K.CRID=P.CRID where P.CRType=:pa and"
         " case when exists (select 1 from CK_BanCP_CR D where D.CRID=P.CRID and D.CRType=:ds)"
         " then abs(K.KCQty)+abs(K.KCKGQty) else abs(K.KCQty-P.Qty)+abs(K.KCKGQty-P.KGQty) end>0.000001"},
    };
    const db::Params p{{QStringLiteral("pa"), kPutAwayType},
                       {QStringLiteral("ds"), kDispatchType},
                       {QStringLiteral("stored"), kStateStored},
                       {QStringLiteral("out"), kStateDispatched}};
    QStringList out;
    for (const Check& c : checks) {
        const db::RowSet rs = conn_.select(QString::fromUtf8(c.sql), p);
        for (int r = 0; r < rs.rowCount(); ++r)
            out << QStringLiteral("%1: %2").arg(QString::fromUtf8(c.name), rs.value(r, 0).toString());
    }
    return out;
}
