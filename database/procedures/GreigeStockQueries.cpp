// The greige stock queries. Every figure is read from the rows the movement screens keep,
// so the queries show what those screens show:
//
// P_Get_PBKC begdate, enddate -> one row per greige stock record (Contract_Cloth_DH) of the
// contracts registered (FillTime) in [begdate, enddate), the range of the issue screen's list:
//   ConNo, FactoryNoName  the purchase contract and its greige mill; for greige woven from
//                         yarn the yarn contract and the weaving factory
//   C_CodeName, C_Spec    the contract line's product, else the record's
//   Qty1, C_Qty, C_unit   pieces and quantity bought and their unit (none for woven greige,
//                         whose unit is the record's)
//   DHPS, DHQty           arrived at the dye house FirstName (the record's arrival totals)
//   TPPS, TPQty           issued from the record to production (投布; TPPSHZ, TPQtyHZ)
//   KCPS, KCQty           left at the dye house: arrived − issued
//
// p_view_DJBKC -> cloth back in store from dyeing that waits for inspection, one row per
// production order line and batch unit (AOrddefstr2), only rows with something waiting:
//   HCPS, HCQty    returned: the batches (JYOrder_Sub_AnPai) of the line in that unit
//   HXPS, HXQty    sent back for repair before inspection (Contract_Cloth_BefChkHX of the
//                  line's ledger rows; a repair without a unit counts in the row's issue unit)
//   JY_PS, JY_Qty  inspected: the rolls of those batches, their quantity in the batch unit
//                  (kilograms for "Kg", else the rolls' length, yards and metres converted);
//                  no JY_Qty (nor KCQty) while a roll's length cannot be converted
//   JY_Unit        the unit of JY_Qty and KCQty: the batch unit while they hold a figure
//   KCPS, KCQty    waiting: returned − repaired − inspected
//   C_Spec         the product number, as MPRTCode (the panel's 产品编号 filters by it)
//
// P_View_HC begdate, enddate, WSQL -> one row per batch returned (ADefDate1) in the range,
// the order aliased B. JY_PS/JY_Qty/JY_Unit as above per batch; RK_RollNum/RK_Qty the rolls put
// away ("检验入库") and CK_RollNum/CK_Qty those dispatched ("正常出库") from the batch, in
// the rolls' own quantity, RK_Unit/CK_Unit its unit; rolls of mixed units give no unit and
// no quantity (NULL), none at all a quantity 0. WSQL is empty or " and B.OrderNo like '<pattern>'" (quotes
// doubled), the one condition the screen sends; the pattern is bound as a parameter and
// any other text is refused.
#include "database/procedures/Procedures.h"
#include "platform/data/Connection.h"
#include "platform/data/Registry.h"

namespace database::procedures {

namespace {

const char* const kStockSql =
    "select * from ("
    "select CM.ConNo, CM.FactoryNoName, CS.C_CodeName, CS.C_Spec, D.FirstName, CS.Qty1, CS.C_Qty,"
    " CS.C_Unit as C_unit, D.DHPS, D.DHQty, D.TPPSHZ as TPPS, D.TPQtyHZ as TPQty, D.DHPS-D.TPPSHZ as KCPS,"
    " D.DHQty-D.TPQtyHZ as KCQty, D.DHID"
    " from Contract_Cloth_DH D inner join Contract_Main CM on CM.MainId=D.MainId"
    " inner join Contract_Sub CS on CS.SubId=D.SubId"
    " where isnull(D.DHType,'')='' and CM.FillTime>=:beg and CM.FillTime<:end"
    " union all "
    "select XM.ConNo, (select min(Y.FirstName) from ContractSX_Cloth_DH Y where Y.DHID=D.SXDHID),"
    " D.PBName, D.PBSpec, D.FirstName, null, null, D.DHUnit, D.DHPS, D.DHQty, D.TPPSHZ, D.TPQtyHZ,"
    " D.DHPS-D.TPPSHZ, D.DHQty-D.TPQtyHZ, D.DHID"
    " from Contract_Cloth_DH D inner join ContractSX_Main XM on XM.MainId=D.SXMainId"
    " where isnull(D.DHType,'')<>'' and XM.FillTime>=:beg and XM.FillTime<:end"
    ") Q order by Q.ConNo, Q.FirstName, Q.DHID";

// The quantity of a roll J in the unit of its batch P: its weight for "Kg", else its length,
// yards and metres converted by the station's factor (1 m = 1.0936 Y). A length in another
// unit (or none) has no quantity in the batch's unit.
const char* const kRollQty =
    "case when P.AOrddefstr2='Kg' then isnull(J.MJMaoZ,0)"
    " when J.MJTypeOther=P.AOrddefstr2 then isnull(J.MJLen,0)"
    " when P.AOrddefstr2='M' and J.MJTypeOther='Y' then isnull(J.MJLen,0)/1.0936"
    " when P.AOrddefstr2='Y' and J.MJTypeOther='M' then isnull(J.MJLen,0)*1.0936 end";
// The inspected quantity of rolls J: none at all (NULL, so the lists show no figure and
// withhold their footers) when a roll's length cannot be converted, rather than a sum that
// leaves it out unsaid.
const char* const kRollsQty = "case when count(*)=count(%1) then isnull(sum(%1),0) end";

const char* const kWaitingSql =
    "select * from (select W.*, round(W.HCPS-W.HXPS-W.JY_PS,4) as KCPS, round(W.HCQty-W.HXQty-W.JY_Qty,4) as KCQty,"
    " case when W.JY_Qty is not null then W.AOrddefstr2 end as JY_Unit"
    " from (select O.OrderNo, O.MPRTCodeName, O.MPRTCode, O.MPRTCode as C_Spec, O.MPRTSpec, O.MPRTMF, O.MPRTKZ,"
    " S.PRTColor, S.PRTHX, G.SubId, G.AOrddefstr2, G.HCPS, G.HCQty,"
    " isnull((select sum(H.HXPS) from Contract_Cloth_BefChkHX H inner join Contract_Cloth_LL L on L.LLID=H.LLID"
    "   where L.OrdSubId=G.SubId and isnull(H.HXUnit,L.TPUnit)=G.AOrddefstr2),0) as HXPS,"
    " isnull((select sum(H.HXQty) from Contract_Cloth_BefChkHX H inner join Contract_Cloth_LL L on L.LLID=H.LLID"
    "   where L.OrdSubId=G.SubId and isnull(H.HXUnit,L.TPUnit)=G.AOrddefstr2),0) as HXQty,"
    " (select count(*) from WFB_MJJY J inner join JYOrder_Sub_AnPai P on P.APID=J.APId"
    "   where P.SubId=G.SubId and isnull(P.AOrddefstr2,'')=G.AOrddefstr2) as JY_PS,"
    " (select %1 from WFB_MJJY J inner join JYOrder_Sub_AnPai P on P.APID=J.APId"
    "   where P.SubId=G.SubId and isnull(P.AOrddefstr2,'')=G.AOrddefstr2) as JY_Qty"
    " from (select P.SubId, isnull(P.AOrddefstr2,'') as AOrddefstr2, sum(P.AOrdQty2) as HCPS,"
    "   sum(P.AOrdQty1) as HCQty from JYOrder_Sub_AnPai P group by P.SubId, isnull(P.AOrddefstr2,'')) G"
    " inner join JYOrder_Sub S on S.SubId=G.SubId inner join JYOrder_Main O on O.MainId=S.MainId) W) Q"
    " where Q.KCPS>0 or Q.KCQty>0 order by Q.OrderNo, Q.PRTColor, Q.AOrddefstr2";

// The quantity of stock rows R and its unit: none when they mix units (or lack one), and
// then no quantity either, as metres and yards make no sum.
const char* const kOneUnit = "min(isnull(R.QtyUnit,''))=max(isnull(R.QtyUnit,''))";
const QString kRowsQty = QStringLiteral("case when count(*)=0 then 0.0 when %1 then sum(R.Qty) end").arg(QLatin1String(kOneUnit));
const QString kRowsUnit = QStringLiteral("case when %1 then min(R.QtyUnit) end").arg(QLatin1String(kOneUnit));

const char* const kReturnedSql =
    "select P.ADefDate1, P.APID, P.AOrddefstr4, B.OrderNo as OrderNoM, B.KHConNo as KHCOnNo, B.ConNo as conNo,"
    " B.MPRTCodeName as MprtCodeName, B.MPRTSpec as mprtspec, S.PRTColor, S.PRTKuanNO as prtkuanNo, P.GangNo,"
    " P.AOrddefstr1, P.AOrdQty2, P.AOrdQty1, P.AOrddefstr2,"
    " (select count(*) from WFB_MJJY J where J.APId=P.APID) as JY_PS,"
    " (select %1 from WFB_MJJY J where J.APId=P.APID) as JY_Qty,"
    " case when (select %1 from WFB_MJJY J where J.APId=P.APID) is not null then P.AOrddefstr2 end as JY_Unit,"
    " (select count(*) from CK_BanCP_CR R where R.APID=P.APID and R.CRType=:pa) as RK_RollNum,"
    " (select %3 from CK_BanCP_CR R where R.APID=P.APID and R.CRType=:pa) as RK_Qty,"
    " (select %4 from CK_BanCP_CR R where R.APID=P.APID and R.CRType=:pa) as RK_Unit,"
    " (select count(*) from CK_BanCP_CR R where R.APID=P.APID and R.CRType=:ds) as CK_RollNum,"
    " (select %3 from CK_BanCP_CR R where R.APID=P.APID and R.CRType=:ds) as CK_Qty,"
    " (select %4 from CK_BanCP_CR R where R.APID=P.APID and R.CRType=:ds) as CK_Unit"
    " from JYOrder_Sub_AnPai P left join JYOrder_Sub S on S.SubId=P.SubId"
    " left join JYOrder_Main B on B.MainId=P.MainId"
    " where P.ADefDate1>=:beg and P.ADefDate1<:end%2 order by P.ADefDate1 desc, P.APID";

QString rollsQty()
{
    return QString::fromLatin1(kRollsQty).arg(QString::fromUtf8(kRollQty));
}

}  // namespace

void registerGreigeStockQueries()
{
    db::registerProcedure(QStringLiteral("P_Get_PBKC"), [](db::Connection& conn, const db::ProcArgs& a) {
        return std::optional<db::RowSet>(conn.select(
            QString::fromUtf8(kStockSql), {{QStringLiteral("beg"), a.text(0, QStringLiteral("begdate"))},
                                           {QStringLiteral("end"), a.text(1, QStringLiteral("enddate"))}}));
    });
    db::registerProcedure(QStringLiteral("p_view_DJBKC"), [](db::Connection& conn, const db::ProcArgs&) {
        return std::optional<db::RowSet>(conn.select(QString::fromUtf8(kWaitingSql).arg(rollsQty())));
    });
    db::registerProcedure(QStringLiteral("P_View_HC"), [](db::Connection& conn, const db::ProcArgs& a) {
        db::Params p{{QStringLiteral("beg"), a.text(0, QStringLiteral("begdate"))},
                     {QStringLiteral("end"), a.text(1, QStringLiteral("enddate"))},
                     {QStringLiteral("pa"), QStringLiteral("检验入库")},
                     {QStringLiteral("ds"), QStringLiteral("正常出库")}};
        QString where;
        const QString w = a.text(2, QStringLiteral("WSQL")).trimmed();
        if (!w.isEmpty()) {
            p.append({QStringLiteral("ff"),
                      orderNumberPattern(w, QStringLiteral("and B.OrderNo"), QStringLiteral("P_View_HC"))});
            where = QStringLiteral(" and B.OrderNo like :ff");
        }
        return std::optional<db::RowSet>(
            conn.select(QString::fromUtf8(kReturnedSql).arg(rollsQty(), where, kRowsQty, kRowsUnit), p));
    });
}

}  // namespace database::procedures
