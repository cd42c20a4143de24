/*
 * Converts greige quantities between units and keeps the summed columns of the stock records
 * (Contract_Cloth_DH) and the issue ledger (Contract_Cloth_LL) equal to the movement rows beneath
 * them. Arrivals feed the stock records, issue rows feed the issued totals and the ledger, and
 * moves feed the ledger rows that point back to their source through DHIDHelp. Sums are rebuilt
 * from the rows, not adjusted, so a recompute can be repeated. LineOverIssued and RecordOverIssued
 * read stored totals, so the recomputes must run before them. The locks need an open transaction
 * to last beyond their own statement.
 */
#include "module/purchasing/GreigeStock.h"

#include <cmath>

namespace greige {

namespace {

bool isUnit(const QString& a, const QString& b)
{
    // Only the first argument is trimmed; the second must arrive without surrounding blanks.
    return a.trimmed().compare(b, Qt::CaseInsensitive) == 0;
}

// Issue rows only: a row whose DHId names a ledger row is a move.
const char* const kIssueRow = "not exists (select 1 from Contract_Cloth_LL LX where LX.LLID=M.DHId)";

}  // namespace

std::optional<double> metres(double qty, const QString& unit, double width, double weight)
{
    // Anything other than kilograms, an empty unit included, is taken as metres already and passes
    // unchanged.
    if (!isUnit(unit, kUnitKg))
        return qty;
    if (width == 0.0 || weight == 0.0)
        return std::nullopt;
    // Width counts in centimetres and weight in grams per square metre: 90 kg at width 150 and
    // weight 200 is 90000 / (1.5 * 200) = 300 metres.
    return qty * 1000.0 / (width / 100.0 * weight);
}

std::optional<double> inStockUnit(double qty, const QString& unit, const QString& stockUnit, double width,
                                  double weight)
{
    // Equal units need no width or weight, so this test comes before the conversion.
    if (isUnit(unit, stockUnit.trimmed()))
        return qty;
    // The inverse of metres(): 300 metres at width 150 and weight 200 give 90 kg. Other pairs of
    // differing units, kilograms to metres among them, have no result.
    if (isUnit(unit, kUnitMetre) && isUnit(stockUnit, kUnitKg) && width != 0.0 && weight != 0.0)
        return qty * width / 100.0 * weight / 1000.0;
    return std::nullopt;
}

bool exceeds(double taken, double held)
{
    // Both sides are rounded to four decimals, so floating-point residue in a sum does not count
    // as an excess. 100.0001 exceeds 100, while 100.00001 does not; equal amounts pass.
    return std::llround(taken * 10000.0) > std::llround(held * 10000.0);
}

void LockLine(db::Connection& conn, const QString& subId)
{
    // Assigning the column to itself changes no data but takes a write lock on the row, so a
    // second transaction working on the same line waits until this one ends.
    conn.execute(QStringLiteral("update Contract_Sub set SubId=SubId where SubId=:SubId"),
                 {{QStringLiteral("SubId"), subId}});
}

void LockRecord(db::Connection& conn, const QString& dhId)
{
    conn.execute(QStringLiteral("update Contract_Cloth_DH set DHId=DHId where DHId=:DHId"),
                 {{QStringLiteral("DHId"), dhId}});
}

void LockLedgerRow(db::Connection& conn, const QString& llid)
{
    conn.execute(QStringLiteral("update Contract_Cloth_LL set LLID=LLID where LLID=:LLID"),
                 {{QStringLiteral("LLID"), llid}});
}

void RecomputeArrivalRecords(db::Connection& conn, const QString& subId)
{
    // The lock comes before the sums, so two transactions changing arrivals of one line cannot
    // both store totals that miss the other's rows.
    LockLine(conn, subId);
    // An arrival belongs to the record with the same SubId whose FirstName equals its RKPlace.
    // Records with a DHType keep their figures, and a record without arrivals drops to 0 instead
    // of null.
    conn.execute(QStringLiteral(
                     "update Contract_Cloth_DH set"
                     " DHQty=(select isnull(sum(M.MxQty),0) from Contract_Sub_Mx M"
                     "   where M.SubId=Contract_Cloth_DH.SubId and M.RKPlace=Contract_Cloth_DH.FirstName),"
                     " DHMQty=(select isnull(sum(M.MxMQty),0) from Contract_Sub_Mx M"
                     "   where M.SubId=Contract_Cloth_DH.SubId and M.RKPlace=Contract_Cloth_DH.FirstName),"
                     " DHPS=(select isnull(sum(M.Qty1),0) from Contract_Sub_Mx M"
                     "   where M.SubId=Contract_Cloth_DH.SubId and M.RKPlace=Contract_Cloth_DH.FirstName)"
                     " where SubId=:SubId and isnull(DHType,'')=''"),
                 {{QStringLiteral("SubId"), subId}});
}

void DropUnsupportedRecords(db::Connection& conn, const QString& subId)
{
    // The test is for existing arrival rows, not for a zero quantity, so a record whose arrivals
    // add up to 0 stays. Issue rows of a deleted record remain, and LineHasOrphanIssues finds
    // them.
    conn.execute(QStringLiteral("delete from Contract_Cloth_DH where SubId=:SubId and isnull(DHType,'')=''"
                                " and not exists (select 1 from Contract_Sub_Mx M"
                                "   where M.SubId=Contract_Cloth_DH.SubId and M.RKPlace=Contract_Cloth_DH.FirstName)"),
                 {{QStringLiteral("SubId"), subId}});
}

bool LineHasOrphanIssues(db::Connection& conn, const QString& subId)
{
    // Moves are excluded because their DHId names a ledger row; without that condition they could
    // be counted as issues whose stock record is gone.
    return conn.select(QStringLiteral("select count(*) from Contract_Cloth_LLMx M where M.SubId=:SubId and ")
                           + QString::fromLatin1(kIssueRow)
                           + QStringLiteral(" and not exists (select 1 from Contract_Cloth_DH D where D.DHId=M.DHId)"),
                       {{QStringLiteral("SubId"), subId}})
               .toInt(0, 0)
           > 0;
}

namespace {

bool overIssued(db::Connection& conn, const QString& where, const db::Params& params)
{
    // The where text is joined into the statement, so it must be fixed text with its values passed
    // in params. Columns 0 and 1 are quantity held and issued, 2 and 3 pieces held and issued; an
    // excess in either pair is enough.
    const db::RowSet rs = conn.select(
        QStringLiteral("select DHQty, TPQtyHZ, DHPS, TPPSHZ from Contract_Cloth_DH where ") + where, params);
    for (int r = 0; r < rs.rowCount(); ++r)
        if (exceeds(rs.toFloat(r, 1), rs.toFloat(r, 0)) || exceeds(rs.toFloat(r, 3), rs.toFloat(r, 2)))
            return true;
    return false;
}

}  // namespace

bool LineOverIssued(db::Connection& conn, const QString& subId)
{
    return overIssued(conn, QStringLiteral("SubId=:SubId"), {{QStringLiteral("SubId"), subId}});
}

bool RecordOverIssued(db::Connection& conn, const QString& dhId)
{
    return overIssued(conn, QStringLiteral("DHId=:DHId"), {{QStringLiteral("DHId"), dhId}});
}

void RecomputeIssued(db::Connection& conn, const QString& dhId)
{
    LockRecord(conn, dhId);
    const QString rows = QStringLiteral(" from Contract_Cloth_LLMx M where M.DHId=Contract_Cloth_DH.DHId");
    // TPQtyHZ sums TPYZQty, the quantity in the stock's unit, so that it compares with DHQty. An
    // issue of 300 metres from stock kept in kilograms may thus count as 90.
    conn.execute(QStringLiteral("update Contract_Cloth_DH set TPQtyHZ=(select isnull(sum(M.TPYZQty),0)") + rows
                     + QStringLiteral("), TPMQtyHZ=(select isnull(sum(M.TPMQty),0)") + rows
                     + QStringLiteral("), TPPSHZ=(select isnull(sum(M.TPPS),0)") + rows
                     + QStringLiteral(") where DHId=:DHId"),
                 {{QStringLiteral("DHId"), dhId}});
}

void RecomputeIssueLedger(db::Connection& conn, const QString& dhId, const QString& ordSubId)
{
    LockRecord(conn, dhId);
    const QString rows = QStringLiteral(" from Contract_Cloth_LLMx M where M.DHId=Contract_Cloth_LL.DHID"
                                        " and M.OrdSubId=Contract_Cloth_LL.OrdSubId");
    const auto sum = [&](const char* column, const char* of) {
        // Builds one assignment of the update: BCPQty with Qty2 becomes BCPQty=(select
        // isnull(sum(M.Qty2),0) from ...), tied to the ledger row by record and order line.
        return QStringLiteral("%1=(select isnull(sum(M.%2),0)%3)")
            .arg(QString::fromLatin1(column), QString::fromLatin1(of), rows);
    };
    // Targets of outside processing carry the same DHID and OrdSubId; their sums follow
    // their own moves. The row counts in its unit TPUnit, the issue rows' (one per record at
    // every confirm), as everything reading TPQty beside TPUnit takes it; the record's own
    // unit is the issued totals' (RecomputeIssued).
    conn.execute(QStringLiteral("update Contract_Cloth_LL set ")
                     + QStringList{sum("TPPS", "TPPS"), sum("TPQty", "TPQty"), sum("BCPQty", "Qty2"),
                                   sum("TPMQty", "TPMQty"), sum("BCPMQty", "MQty2")}
                           .join(u',')
                     + QStringLiteral(" where DHID=:DHId and OrdSubId=:OrdSubId and isnull(DHIDHelp,'')=''"),
                 {{QStringLiteral("DHId"), dhId}, {QStringLiteral("OrdSubId"), ordSubId}});
}

void DropUnsupportedLedger(db::Connection& conn, const QString& dhId)
{
    // Covers all order lines of the record at once. RecordHasMovedLedger looks for the ledger row
    // itself, so it must be asked before this delete.
    conn.execute(QStringLiteral("delete from Contract_Cloth_LL where DHID=:DHId and isnull(DHIDHelp,'')=''"
                                " and not exists (select 1 from Contract_Cloth_LLMx M"
                                "   where M.DHId=Contract_Cloth_LL.DHID and M.OrdSubId=Contract_Cloth_LL.OrdSubId)"),
                 {{QStringLiteral("DHId"), dhId}});
}

bool RecordHasMovedLedger(db::Connection& conn, const QString& dhId, const QString& ordSubId)
{
    // L is the ledger row of the issue and T a target that names it in DHIDHelp, so a hit means
    // outside processing already builds on this issue.
    return conn.select(QStringLiteral("select count(*) from Contract_Cloth_LL L where L.DHID=:DHId"
                                      " and L.OrdSubId=:OrdSubId and isnull(L.DHIDHelp,'')=''"
                                      " and exists (select 1 from Contract_Cloth_LL T where T.DHIDHelp=L.LLID)"),
                       {{QStringLiteral("DHId"), dhId}, {QStringLiteral("OrdSubId"), ordSubId}})
               .toInt(0, 0)
           > 0;
}

void RecomputeTargets(db::Connection& conn, const QString& sourceLlid)
{
    // Locking the source row serialises work on all its targets, since they share it.
    LockLedgerRow(conn, sourceLlid);
    // For moves, M.DHId holds the source's LLID, not a stock record's key, and ToName picks the
    // target by its FirstName. A target without moves is set to 0, not deleted.
    const QString rows = QStringLiteral(" from Contract_Cloth_LLMx M where M.DHId=Contract_Cloth_LL.DHIDHelp"
                                        " and M.ToName=Contract_Cloth_LL.FirstName");
    const auto sum = [&](const char* column, const char* of) {
        return QStringLiteral("%1=(select isnull(sum(M.%2),0)%3)")
            .arg(QString::fromLatin1(column), QString::fromLatin1(of), rows);
    };
    conn.execute(QStringLiteral("update Contract_Cloth_LL set ")
                     + QStringList{sum("TPMQty", "TPMQty"), sum("TPPS", "TPPS"), sum("TPQty", "TPQty"),
                                   sum("BCPQty", "Qty2"), sum("BCPMQty", "MQty2")}
                           .join(u',')
                     + QStringLiteral(" where DHIDHelp=:LLID"),
                 {{QStringLiteral("LLID"), sourceLlid}});
}

bool SourceOverMoved(db::Connection& conn, const QString& sourceLlid)
{
    // The held figures are the source row's stored ones, while the moved ones are summed afresh,
    // so RecomputeTargets need not run first. Quantities compare in metres because moves may be
    // entered in different units.
    const db::RowSet rs = conn.select(
        QStringLiteral("select L.TPPS, L.TPMQty, isnull((select sum(M.TPPS) from Contract_Cloth_LLMx M"
                       " where M.DHId=L.LLID),0), isnull((select sum(M.TPMQty) from Contract_Cloth_LLMx M"
                       " where M.DHId=L.LLID),0) from Contract_Cloth_LL L where L.LLID=:LLID"),
        {{QStringLiteral("LLID"), sourceLlid}});
    // A source row that does not exist counts as not over-moved.
    if (rs.rowCount() == 0)
        return false;
    return exceeds(rs.toFloat(0, 2), rs.toFloat(0, 0)) || exceeds(rs.toFloat(0, 3), rs.toFloat(0, 1));
}

}  // namespace greige
