/*
 * Recomputes yarn and woven stock totals from the movement and issue rows, so a repeated call
 * gives the same result. SettleLine is the entry point for a contract line: it locks the line,
 * sets what each factory received, deletes records without movements, sets what left, and then
 * reports orphans or overdrawn records. The woven functions do the same work in single steps, and
 * the caller chooses their order. Failed checks are only reported, with the changes already made,
 * so the caller must roll back.
 */
#include "module/purchasing/YarnStock.h"

#include <cmath>

namespace yarn {

namespace {

db::Params key(const QString& name, const QString& value)
{
    return {{name, value}};
}

}  // namespace

void LockLine(db::Connection& conn, const QString& subId)
{
    conn.execute(QStringLiteral("update ContractSX_Sub set SubId=SubId where SubId=:SubId"),
                 key(QStringLiteral("SubId"), subId));
}

void LockWoven(db::Connection& conn, const QString& wovenDhId)
{
    conn.execute(QStringLiteral("update Contract_Cloth_DH set DHId=DHId where DHId=:DHId"),
                 key(QStringLiteral("DHId"), wovenDhId));
}

// Rounding to whole ten-thousandths hides floating-point noise: 10.00004 against 10 compares
// 100000 with 100000 and passes, while 10.0001 gives 100001 and exceeds.
bool exceeds(double taken, double held)
{
    return std::llround(taken * 10000.0) > std::llround(held * 10000.0);
}

void RecomputeReceived(db::Connection& conn, const QString& subId, const QString& kind)
{
    // A record is matched by line, kind and factory name, so the spelling in RKPlace and FirstName
    // must agree. With no movements the sum is null and becomes 0.
    conn.execute(QStringLiteral("update ContractSX_Cloth_DH set DHQty=isnull((select sum(M.MxQty) from ContractSX_Sub_Mx M"
                                " where M.SubId=ContractSX_Cloth_DH.SubId and M.DHType=:Kind"
                                " and M.RKPlace=ContractSX_Cloth_DH.FirstName),0)"
                                " where SubId=:SubId and DHType=:Kind"),
                 {{QStringLiteral("SubId"), subId}, {QStringLiteral("Kind"), kind}});
}

// Tests for the existence of a movement, not for its quantity, so a record whose movements add up
// to 0 stays.
void DropUnsupported(db::Connection& conn, const QString& subId, const QString& kind)
{
    conn.execute(QStringLiteral("delete from ContractSX_Cloth_DH where SubId=:SubId and DHType=:Kind and not exists"
                                " (select 1 from ContractSX_Sub_Mx M where M.SubId=ContractSX_Cloth_DH.SubId"
                                " and M.DHType=:Kind and M.RKPlace=ContractSX_Cloth_DH.FirstName)"),
                 {{QStringLiteral("SubId"), subId}, {QStringLiteral("Kind"), kind}});
}

void RecomputeTaken(db::Connection& conn, const QString& subId)
{
    LockLine(conn, subId);
    // Both ways out count: with 60 sent on and 25 issued to weaving, TPQtyHZ becomes 85. The kind
    // is written out in the SQL here and in LineHasOrphans, so a change to kSentOn must reach
    // both.
    conn.execute(QStringLiteral("update ContractSX_Cloth_DH set TPQtyHZ="
                                "isnull((select sum(M.MxQty) from ContractSX_Sub_Mx M where M.QJGDHID=ContractSX_Cloth_DH.DHId"
                                " and M.DHType='前到后'),0)"
                                "+isnull((select sum(L.TPQty) from ContractSX_Cloth_LLMx L"
                                " where L.DHId=ContractSX_Cloth_DH.DHId),0) where SubId=:SubId"),
                 key(QStringLiteral("SubId"), subId));
}

bool LineHasOrphans(db::Connection& conn, const QString& subId)
{
    const db::RowSet rs = conn.select(
        QStringLiteral("select (select count(*) from ContractSX_Sub_Mx M where M.SubId=:SubId and M.DHType='前到后'"
                       " and not exists (select 1 from ContractSX_Cloth_DH D where D.DHId=M.QJGDHID))"
                       " + (select count(*) from ContractSX_Cloth_LLMx L where L.SubId=:SubId"
                       " and not exists (select 1 from ContractSX_Cloth_DH D where D.DHId=L.DHId))"),
        key(QStringLiteral("SubId"), subId));
    return rs.toInt(0, 0) > 0;
}

// Relies on DHQty and TPQtyHZ having just been recomputed; it reads the stored totals and not the
// rows behind them.
bool LineOverdrawn(db::Connection& conn, const QString& subId)
{
    const db::RowSet rs = conn.select(
        QStringLiteral("select isnull(DHQty,0), isnull(TPQtyHZ,0) from ContractSX_Cloth_DH where SubId=:SubId"),
        key(QStringLiteral("SubId"), subId));
    for (int r = 0; r < rs.rowCount(); ++r)
        if (exceeds(rs.toFloat(r, 1), rs.toFloat(r, 0)))
            return true;
    return false;
}

Settled SettleLine(db::Connection& conn, const QString& subId)
{
    LockLine(conn, subId);
    // Records must be dropped before the orphan check, which looks for missing ones. Say 100
    // arrived at A and 60 went on to B: cutting the arrival to 50 leaves A with 50 against 60,
    // Overdrawn; deleting it removes A's record, and the 60 become an orphan.
    for (const QString& kind : {kArrived, kSentOn}) {
        RecomputeReceived(conn, subId, kind);
        DropUnsupported(conn, subId, kind);
    }
    RecomputeTaken(conn, subId);
    if (LineHasOrphans(conn, subId))
        return Settled::Orphans;
    return LineOverdrawn(conn, subId) ? Settled::Overdrawn : Settled::Ok;
}

// The kind in the SQL repeats kWoven. If several records matched, the first one returned would be
// taken, as no order is given.
QString WovenRecord(db::Connection& conn, const QString& yarnDhId, const QString& dyeHouse)
{
    const db::RowSet rs = conn.select(QStringLiteral("select DHId from Contract_Cloth_DH where SXDHID=:Yarn"
                                                     " and FirstName=:Name and DHType='纱线加工'"),
                                      {{QStringLiteral("Yarn"), yarnDhId}, {QStringLiteral("Name"), dyeHouse}});
    return rs.rowCount() > 0 ? rs.text(0, 0).trimmed() : QString();
}

int WovenRows(db::Connection& conn, const QString& yarnDhId, const QString& dyeHouse)
{
    return int(conn.select(QStringLiteral("select count(*) from ContractSX_Cloth_LLMx where DHId=:Yarn and ToName=:Name"),
                           {{QStringLiteral("Yarn"), yarnDhId}, {QStringLiteral("Name"), dyeHouse}})
                   .toInt(0, 0));
}

// The sums go by yarn record and dye house but are written to wovenDhId, so the caller must pass a
// matching set, as WovenRecord finds it. When no issue rows are left the totals become 0 and the
// record itself stays.
void RecomputeWoven(db::Connection& conn, const QString& wovenDhId, const QString& yarnDhId, const QString& dyeHouse)
{
    LockWoven(conn, wovenDhId);
    conn.execute(QStringLiteral("update Contract_Cloth_DH set"
                                " DHPS=isnull((select sum(SXPS) from ContractSX_Cloth_LLMx where DHId=:Yarn and ToName=:Name),0),"
                                " DHQty=isnull((select sum(SXQty) from ContractSX_Cloth_LLMx where DHId=:Yarn and ToName=:Name),0),"
                                " DHMQty=isnull((select sum(SXMQty) from ContractSX_Cloth_LLMx where DHId=:Yarn and ToName=:Name),0),"
                                " SXTPQty=isnull((select sum(TPQty) from ContractSX_Cloth_LLMx where DHId=:Yarn and ToName=:Name),0)"
                                " where DHId=:DHId"),
                 {{QStringLiteral("Yarn"), yarnDhId}, {QStringLiteral("Name"), dyeHouse},
                  {QStringLiteral("DHId"), wovenDhId}});
}

// Adds the rows of two tables, so a single row in either is enough.
bool WovenHasIssues(db::Connection& conn, const QString& wovenDhId)
{
    const db::RowSet rs = conn.select(
        QStringLiteral("select (select count(*) from Contract_Cloth_LLMx where DHId=:DHId)"
                       " + (select count(*) from Contract_Cloth_LL where DHID=:DHId)"),
        key(QStringLiteral("DHId"), wovenDhId));
    return rs.toInt(0, 0) > 0;
}

bool WovenOverdrawn(db::Connection& conn, const QString& wovenDhId)
{
    const db::RowSet rs = conn.select(
        QStringLiteral("select isnull(DHQty,0), isnull(TPQtyHZ,0) from Contract_Cloth_DH where DHId=:DHId"),
        key(QStringLiteral("DHId"), wovenDhId));
    // A record that does not exist counts as not overdrawn. DHQty is read as stored, so
    // RecomputeWoven has to run first after a change to the issue rows.
    return rs.rowCount() > 0 && exceeds(rs.toFloat(0, 1), rs.toFloat(0, 0));
}

}  // namespace yarn
