/*
 * Supplies the query, tabs, columns and search boxes for a read-only summary of inspected rolls
 * and hands them to TSummaryListBase, which holds the loading and showing. The design is built
 * once, when the first form is made, and later forms share it. The query text keeps a gap for the
 * chosen tab's condition, so one query serves the three tabs.
 */
#include "module/warehouse/U_CKJYList.h"

namespace {

SummaryListDesign inspectionSummaryDesign()
{
    using C = WarehouseCol;
    // The two-value arg() below puts %1 back as itself while %2 becomes the contract expression,
    // so the gap for the tab's condition is still there when the base fills it.
    SummaryListDesign d;
    d.formName = QStringLiteral("frmCKJYList");
    d.caption = QStringLiteral("成品出库汇总信息");
    d.toCaption = QStringLiteral("-");
    // Rolls by inspection time (FillTime); the day is the stored text's first ten characters.
    d.sql = QStringLiteral(
                "select left(R.FillTime,10) as CRTime, R.Filler, R.MainId, R.MJTypeOther, M.OrderNo,"
                " M.MPRTCodeName, M.ConNo, S.PRTColor, count(*) as JQty, sum(R.MJLen) as Qty,"
                " sum(R.MJMaoZ) as KGQty, sum(R.MJQty4) as MJQty4, %2 as khconNO"
                " from WFB_MJJY R left join JYOrder_Main M on M.MainId=R.MainId"
                " left join JYOrder_Sub S on S.SubId=R.SubId"
                " where R.FillTime>=:beg and R.FillTime<:end%1"
                " group by left(R.FillTime,10), R.Filler, R.MainId, R.MJTypeOther, M.OrderNo, M.MPRTCodeName,"
                " M.ConNo, S.PRTColor"
                " order by 1, R.Filler, M.OrderNo, S.PRTColor, R.MJTypeOther")
                .arg(QStringLiteral("%1"), FirstContractPoSql(QStringLiteral("M.ConNo")));
    // A dispatch keeps the emptied stock row, so a dispatched roll counts as put away.
    const QString stockRow = QStringLiteral("exists (select 1 from CK_BanCP_KC K where K.MJID=R.MJID)");
    // Each condition starts with " and" because it follows directly on R.FillTime<:end; the last
    // tab adds nothing and so counts both groups.
    d.tabs = {{QStringLiteral("未入库"), QStringLiteral(" and not ") + stockRow},
              {QStringLiteral("已入库"), QStringLiteral(" and ") + stockRow},
              {QStringLiteral("全部"), QString()}};
    d.columns = WarehouseColumns("Tv32", {
        {"检验日期", "CRTime", 80},
        {"员工名称", "Filler", 70},
        {"PO#", "KHCONNO", 90},
        {"合同号", "conNo", 90},
        {"订单号", "orderNo", 90},
        {"中文名称", "MPRTCodeName", 100},
        {"颜色", "PRTColor", 70},
        {"卷数", "JQty", 50, C::Sum, "0"},
        {"长度", "Qty", 70, C::Sum},
        {"数量单位", "MjTypeOther", 55},
        {"毛重", "KGQty", 65, C::Sum},
        {"净重", "MJQty4", 65, C::Sum},
    });
    ui::sumPerUnit(d.columns, QStringLiteral("MjTypeOther"), {QStringLiteral("Qty")});
    d.filters = {
        {"orderNo", "订 单 号", 300, 8},
        {"MPRTCodeName", "中文名称", 472, 8},
        {"PRTColor", "颜色", 644, 8},
        {"conNo", "合同号", 8, 40},
        {"KHCONNO", "PO#", 180, 40},
        {"filler", "员工名称", 352, 40},
    };
    return d;
}

const SummaryListDesign& listDesign()
{
    // The base keeps a reference to the design, not a copy, so the object has to outlive each
    // form; a local static does.
    static const SummaryListDesign d = inspectionSummaryDesign();
    return d;
}

}  // namespace

TfrmCKJYList::TfrmCKJYList(QWidget* owner) : TSummaryListBase(listDesign(), owner) {}
