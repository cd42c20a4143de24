// P_JYOrder_HZFX20 begdate, enddate, PState, FFSql: the inspected rolls, one row per roll,
// with their order head (alias CC), order line, inspection batch (alias B, the row of the
// vat card code APID), defects and customer PO number.
//   PState 0: the rolls inspected (FillTime) from begdate up to, not including, enddate
//   (texts "yyyy-MM-dd"); FFSql blank.
//   PState 3: FFSql is " where CC.OrderNo like '…'", " where A.MJID like '…'" or
//   " where B.APID like '…'" (quotes doubled), the three searches of the roll list, over all
//   dates. The pattern is bound as a parameter; any other text is refused.
// Columns: OrderNo, Mjstr4, MPRTCodeName, PRTColor, SOrddefstr4, SOrddefstr1, PRTHX,
// MPRTMF, MPRTKZ, fromfactoryName (dye works), factoryName (greige mill), Filler, FillTime,
// MJID, conNO, MJXH, MJType, MJQty3, MJQty4, MJMaoZ, MJLen, CDQty (sum of the defects'
// quantities), MJTypeOther, CDQK (the defects as "name(beg-end)" joined by "; "), MJFK,
// MJSJKZ, MJStr2, MJQty2, MKXS, baoNo, BaoID, khconNo, APID, MPRTKuanNO, MainId, SubId,
// gangNO (dye works' vat number), PRTKuanNO. Ordered by order number, vat and roll number.
#include "platform/data/Connection.h"
#include "database/Database.h"
#include "database/procedures/Procedures.h"
#include "platform/data/Registry.h"


namespace database::procedures {

namespace {

const QString kRolls = QStringLiteral(
    "select CC.OrderNo, A.MJStr4 as Mjstr4, CC.MPRTCodeName, S.PRTColor, S.SOrddefstr4, S.SOrddefstr1, S.PRTHX,"
    " CC.MPRTMF, CC.MPRTKZ, B.AOrddefstr4 as fromfactoryName, B.AOrddefstr6 as factoryName, A.Filler, A.FillTime,"
    " A.MJID, CC.ConNo as conNO, A.MJXH, A.MJType, A.MJQty3, A.MJQty4, A.MJMaoZ, A.MJLen,"
    " 0.0 as CDQty, A.MJTypeOther, '' as CDQK, A.MJFK, A.MJSJKZ, A.MJStr2,"
    " A.MJQty2, A.MKXS, A.BaoNo as baoNo, A.BaoID,"
    " K.KHConNo as khconNo,"
    " A.APId as APID, CC.MPRTKuanNO, A.MainId, A.SubId, B.GangNo as gangNO, S.PRTKuanNO"
    " from WFB_MJJY A inner join JYOrder_Main CC on CC.MainId=A.MainId"
    " left join JYOrder_Sub S on S.SubId=A.SubId"
    " left join JYOrder_Sub_AnPai B on B.APID=A.APId"
    // The customer PO of the first contract of the order's contract number, found through the
    // contract number's index rather than by grouping every contract.
    " left join JYOrderCon_Main K on K.MainId=(select min(J.MainId) from JYOrderCon_Main J where J.ConNo=CC.ConNo)");

// The search columns as the condition names them, and what they select here.
struct Search {
    const char* named;
    const char* column;
};
const Search kSearches[] = {{"CC.OrderNo", "CC.OrderNo"}, {"A.MJID", "A.MJID"}, {"B.APID", "A.APId"}};

// The condition of the rows: the date range, or the one search the text names.
QString condition(const db::ProcArgs& a, db::Params& p)
{
    const QString ff = a.text(3, QStringLiteral("FFSql")).trimmed();
    if (ff.isEmpty()) {
        p.append({QStringLiteral("beg"), a.text(0, QStringLiteral("begdate")).trimmed()});
        p.append({QStringLiteral("end"), a.text(1, QStringLiteral("enddate")).trimmed()});
        return QStringLiteral(" where A.FillTime>=:beg and A.FillTime<:end");
    }
    for (const Search& s : kSearches) {
        const QString lead = QStringLiteral("where ") + QLatin1String(s.named);
        if (std::optional<QString> pattern = likePatternOf(ff, lead)) {
            p.append({QStringLiteral("ff"), *pattern});
            const QString column = QLatin1String(s.column);
            // A search looks at every date. An order number is looked up among the orders first, so
            // the rolls are reached through their order's index rather than read one by one.
            if (column == u"CC.OrderNo")
                return QStringLiteral(" where A.MainId in (select O.MainId from JYOrder_Main O where O.OrderNo like :ff)");
            return QStringLiteral(" where ") + column + QStringLiteral(" like :ff");
        }
    }
    throw db::DbError(QStringLiteral("P_JYOrder_HZFX20: unsupported condition"));
}

// On the server a hash join hashes a case-insensitive text through a collation sort key, about
// a microsecond a value, so joined that way a month's rolls would hash every order, line,
// contract and defect of all years: seconds at millions of rolls. Those rolls belong to a few
// hundred order lines, which the indexes reach in far less (the server remembers each key's
// row); the planner does not count the sort keys and is told to look the rows up while the
// list is read. Without hash joins its cost figures pass the point where it would compile the
// plan, which takes longer than running it.
const QList<QPair<QString, QString>> kIndexLookups = {
    {QStringLiteral("enable_hashjoin"), QStringLiteral("off")},
    {QStringLiteral("enable_mergejoin"), QStringLiteral("off")},
    {QStringLiteral("jit"), QStringLiteral("off")},
};

std::optional<db::RowSet> rollList(db::Connection& conn, const db::ProcArgs& a)
{
    db::Params p;
    const QString where = condition(a, p);
    const ServerSettings lookups(conn, kIndexLookups);
    db::RowSet rows = conn.select(kRolls + where + QStringLiteral(" order by CC.OrderNo, A.MJStr4, A.MJXH, A.MJID"), p);
    if (rows.rowCount() == 0)
        return rows;
    // The defects of the same rolls, summed and described per roll.
    const db::RowSet defects = conn.select(
        QStringLiteral("select D.MJID, D.CDName, D.CDBeg, D.CDEnd, D.CDQty from WFB_MJJY_CD D"
                       " inner join WFB_MJJY A on A.MJID=D.MJID inner join JYOrder_Main CC on CC.MainId=A.MainId")
            + where + QStringLiteral(" order by D.MJID, D.MCID"),
        p);
    struct Defects {
        double qty = 0;
        QStringList texts;
    };
    QHash<QString, Defects> byRoll;
    for (int r = 0; r < defects.rowCount(); ++r) {
        Defects& d = byRoll[defects.text(r, 0).trimmed().toUpper()];
        d.qty += defects.value(r, 4).toDouble();
        if (const QString t = defectText(defects, r); !t.isEmpty())
            d.texts << t;
    }
    const int mjid = rows.indexOf(u"MJID");
    const int qty = rows.indexOf(u"CDQty");
    const int text = rows.indexOf(u"CDQK");
    for (int r = 0; r < rows.rowCount(); ++r) {
        const auto it = byRoll.constFind(rows.text(r, mjid).trimmed().toUpper());
        if (it == byRoll.constEnd())
            continue;
        rows.setValue(r, qty, it->qty);
        rows.setValue(r, text, it->texts.join(QStringLiteral("; ")));
    }
    return rows;
}

}  // namespace

void registerRollList()
{
    db::registerProcedure(QStringLiteral("P_JYOrder_HZFX20"), rollList);
}

}  // namespace database::procedures
