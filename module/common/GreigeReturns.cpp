/*
 * Turns returned greige into the unit of its issue and rebuilds the return totals on the ledger
 * row. ReadGreigeIssue supplies the issue's unit, quantity and metres, and their ratio drives both
 * conversions. RecomputeGreigeReturns loads them itself, sums batches, adds moves and overwrites
 * the totals, so a rerun on unchanged data gives the same result. ConvertReturned handles one
 * quantity without touching the database, so its caller must fill the issue first.
 */
#include "module/common/GreigeReturns.h"

#include "platform/data/RowSet.h"

namespace {

const QString kMetre = QStringLiteral("M");

bool sameUnit(const QString& a, const QString& b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

double number(const db::RowSet& rs, int row, int col)
{
    return rs.isNull(row, col) ? 0.0 : rs.value(row, col).toDouble();
}

}  // namespace

bool ReadGreigeIssue(db::Connection& conn, const QString& llid, GreigeIssue& issue)
{
    const db::RowSet rs = conn.select(
        QStringLiteral("select TPUnit, TPQty, TPMQty from Contract_Cloth_LL where LLID=:id"), {{"id", llid}});
    if (rs.rowCount() == 0)
        return false;
    issue.unit = rs.value(0, 0).toString().trimmed();
    issue.qty = number(rs, 0, 1);
    issue.metres = number(rs, 0, 2);
    return true;
}

// For 200 KG issued as 1000 M, 50 KG back gives 50 * 1000 / 200 = 250 M, and 100 M back gives 100
// / 1000 * 200 = 20 KG.
ReturnedQuantity ConvertReturned(const GreigeIssue& issue, const QString& unit, double qty)
{
    ReturnedQuantity r;
    const bool inMetres = sameUnit(unit, kMetre);
    if (sameUnit(unit, issue.unit)) {
        r.inIssueUnit = qty;
        if (inMetres)
            r.metres = qty;
        else if (issue.qty != 0)
            r.metres = qty * issue.metres / issue.qty;
    } else if (inMetres) {
        r.metres = qty;
        // Metres go over in the proportion of the issued quantity to the issued metres.
        if (issue.metres != 0)
            r.inIssueUnit = qty * 1.0 / issue.metres * issue.qty;
    }
    return r;
}

void RecomputeGreigeReturns(db::Connection& conn, const QString& llid)
{
    GreigeIssue issue;
    if (!ReadGreigeIssue(conn, llid, issue))
        return;
    // An aggregate without GROUP BY yields one row even when no batch matches; coalesce turns its
    // null sums into 0.
    const db::RowSet batches = conn.select(
        QStringLiteral("select coalesce(sum(AOrdQty2),0), coalesce(sum(HCYZQty),0), coalesce(sum(HCMQty),0)"
                       " from JYOrder_Sub_AnPai where LLID=:id"),
        {{"id", llid}});
    double pieces = number(batches, 0, 0);
    double qty = number(batches, 0, 1);
    double metres = number(batches, 0, 2);

    // Without the coalesce, a null HJGType would make the comparison unknown and drop the move.
    const db::RowSet moves = conn.select(
        QStringLiteral("select TPUnit, TPQty, TPPS, TPMQty from Contract_Cloth_LLMx"
                       " where DHId=:id and coalesce(HJGType,'')<>:after"),
        {{"id", llid}, {"after", kReturnThenProcess}});
    for (int r = 0; r < moves.rowCount(); ++r) {
        const double movePieces = number(moves, r, 2);
        const double moveQty = number(moves, r, 1);
        const double moveMetres = number(moves, r, 3);
        pieces += movePieces;
        metres += moveMetres;
        // With no issued metres, a move in another unit still adds its pieces and metres but
        // leaves qty unchanged.
        if (sameUnit(moves.value(r, 0).toString(), issue.unit))
            qty += moveQty;
        else if (issue.metres != 0)
            qty += moveMetres * 1.0 / issue.metres * issue.qty;
    }
    conn.execute(QStringLiteral("update Contract_Cloth_LL set HCPS=:ps, HCQty=:qty, HCMQty=:m where LLID=:id"),
                 {{"ps", pieces}, {"qty", qty}, {"m", metres}, {"id", llid}});
}
