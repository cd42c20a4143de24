// The packing lists of put-away and dispatched rolls, one procedure per layout:
//   P_Do_PrintMd10 / 20 / 30  mainID, DName, flag -> one row per roll (the detail)
//   P_Do_PrintMd_HZ           mainID, DName, flag -> the summary rows
//   P_Do_PrintMd30_HZ         mainID, DName, flag -> the same summary rows (the roll list's
//                             export packing list, which passes flag "0")
// The rolls are those put away for the order head mainID, or, with an empty mainID, those
// the operator DName (an operator id) listed in TBSubID, by roll barcode or by the key of
// one of their movement rows. Detail rows are ordered as the layout prints them: 10 ("dov")
// by bale and roll number, 20 (one colour per page) by colour, vat, bale and roll number, 30
// (mixed colours) by bale, colour and roll number; the detail flag is reserved and "0" lists
// every roll. Summary flag 10 gives one row per colour and vat, flag 20 one row per bale.
// Every row carries the order's head columns.
//
// F_Get_Order_SubStr(bale barcode, key) -> the distinct non-blank values of one attribute
// over the bale's rolls, sorted and joined by commas (NULL when none): BNColor,
// BNSOrddefstr1, BNSOrddefstr4, BNPRtHX, BNPrtkuanno of the order line, BNGangNo (vat number)
// and BNMJLENLIST (lengths) of the roll. The server defines it in database/server/bale_texts.sql.
#include "platform/data/Query.h"
#include "platform/data/Registry.h"

namespace database::procedures {

namespace {

// The selected rolls with their order head and line, as one derived table P.
QString rollsOf(const db::ProcArgs& a, db::Params& p)
{
    const QString mainId = a.text(0, QStringLiteral("mainID")).trimmed();
    p.append({QStringLiteral("pa"), QStringLiteral("检验入库")});
    QString which;
    if (mainId.isEmpty()) {
        p.append({QStringLiteral("dname"), a.text(1, QStringLiteral("DName")).trimmed()});
        // The put-away list lists roll barcodes, the dispatch list the keys of dispatch rows.
        which = QStringLiteral("(R.MJID in (select T.SubId from TBSubID T where T.DName=:dname)"
                               " or R.MJID in (select A.MJID from CK_BanCP_CR A inner join TBSubID T"
                               " on T.SubId=A.BCID where T.DName=:dname))");
    } else {
        p.append({QStringLiteral("main"), mainId});
        which = QStringLiteral("R.MJID in (select A.MJID from CK_BanCP_CR A where A.MainId=:main and A.CRType=:pa)");
    }
    return QStringLiteral(
               "(select M.OrderNo, M.conNo, (select C.KHConNo from JYOrderCon_Main C where C.MainId=(select"
               " min(C2.MainId) from JYOrderCon_Main C2 where C2.ConNo=M.ConNo)) as khConNo, M.CustomerNoName,"
               " M.MPRTCodeName, M.MPRTSpec, M.MPRTMF, M.MPRTKZ, S.PRTColor, S.SOrddefstr1, S.SOrddefstr4, S.PRTHX,"
               " S.PRTKuanNO, R.MJStr4, R.BaoNo, R.BaoID, R.MJXH, R.MJID, R.MJLen, R.MJTypeOther as QtyUnit,"
               " R.MJMaoZ, R.MJQty3, R.MJQty4, R.MJType,"
               " case when isnull(R.BaoNo,'')='' then 0 else cast(R.BaoNo as int) end as BaoOrder"
               " from WFB_MJJY R inner join JYOrder_Main M on M.MainId=R.MainId"
               " left join JYOrder_Sub S on S.SubId=R.SubId where ")
        + which + QStringLiteral(") P");
}

const char* const kBaleTextSql =
    "select group_concat(V, ',') from (select distinct V from ("
    " select case upper(?2)"
    "  when 'BNCOLOR' then trim(S.PRTColor) when 'BNSORDDEFSTR1' then trim(S.SOrddefstr1)"
    "  when 'BNSORDDEFSTR4' then trim(S.SOrddefstr4) when 'BNPRTHX' then trim(S.PRTHX)"
    "  when 'BNPRTKUANNO' then trim(S.PRTKuanNO) when 'BNGANGNO' then trim(R.MJStr4)"
    "  when 'BNMJLENLIST' then case when R.MJLen=cast(R.MJLen as integer) then cast(cast(R.MJLen as integer) as text)"
    "   else cast(R.MJLen as text) end"
    " end as V from WFB_MJJY R left join JYOrder_Sub S on S.SubId=R.SubId where R.BaoID=?1)"
    " where coalesce(V,'')<>'' order by V)";

const QString kHead = QStringLiteral("P.OrderNo, P.conNo, P.khConNo, P.CustomerNoName, P.MPRTCodeName, P.MPRTSpec,"
                                     " P.MPRTMF, P.MPRTKZ");

std::optional<db::RowSet> detail(db::Connection& conn, const db::ProcArgs& a, const char* order)
{
    db::Params p;
    const QString from = rollsOf(a, p);
    return conn.select(QStringLiteral("select P.* from ") + from + QStringLiteral(" order by ")
                           + QLatin1String(order),
                       p);
}

std::optional<db::RowSet> summary(db::Connection& conn, const db::ProcArgs& a)
{
    db::Params p;
    const QString from = rollsOf(a, p);
    const bool perBale = a.text(2, QStringLiteral("flag")).trimmed() == u"20";
    const QString keys = perBale ? QStringLiteral("P.BaoNo, P.BaoOrder, P.PRTColor, P.SOrddefstr4, P.QtyUnit")
                                 : QStringLiteral("P.PRTColor, P.SOrddefstr4, P.MJStr4, P.QtyUnit");
    return conn.select(QStringLiteral("select ") + kHead + QStringLiteral(", ") + keys
                           + QStringLiteral(", count(*) as JSl, count(distinct P.BaoNo) as Bsl, sum(P.MJLen) as MJLen,"
                                            " sum(P.MJMaoZ) as MJMaoZ, sum(P.MJQty4) as MJQty4 from ")
                           + from + QStringLiteral(" group by ") + kHead + QStringLiteral(", ") + keys
                           + QStringLiteral(" order by ") + keys,
                       p);
}

}  // namespace

void registerPackingLists()
{
    db::registerProcedure(QStringLiteral("P_Do_PrintMd10"), [](db::Connection& c, const db::ProcArgs& a) {
        return detail(c, a, "P.BaoOrder, P.BaoNo, P.MJXH, P.MJID");
    });
    db::registerProcedure(QStringLiteral("P_Do_PrintMd20"), [](db::Connection& c, const db::ProcArgs& a) {
        return detail(c, a, "P.PRTColor, P.MJStr4, P.BaoOrder, P.BaoNo, P.MJXH, P.MJID");
    });
    db::registerProcedure(QStringLiteral("P_Do_PrintMd30"), [](db::Connection& c, const db::ProcArgs& a) {
        return detail(c, a, "P.BaoOrder, P.BaoNo, P.PRTColor, P.MJXH, P.MJID");
    });
    db::registerProcedure(QStringLiteral("P_Do_PrintMd_HZ"), summary);
    db::registerProcedure(QStringLiteral("P_Do_PrintMd30_HZ"), summary);
    db::registerQueryFunction(QStringLiteral("F_Get_Order_SubStr"), 2, QString::fromUtf8(kBaleTextSql));
}

}  // namespace database::procedures
