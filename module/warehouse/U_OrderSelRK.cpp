/*
 * Builds the list statement and grid columns from which the picker base offers order lines for
 * put-away. The figures come straight from the inspected rolls in WFB_MJJY, through the fragment
 * kWaiting, which is completed once for each count, length and unit. Nothing is stored between
 * openings except the finished design; the base receives it by reference.
 */
#include "module/warehouse/U_OrderSelRK.h"

#include "module/common/FinishedStockLedger.h"
#include "module/warehouse/WarehouseCommon.h"

namespace {

// The line's waiting rolls.
const char* const kWaiting = " from WFB_MJJY R where R.SubId=S.SubId and isnull(R.MJStr2,'')=:waiting";

// 1 when the line's waiting rolls share one length unit (or all lack one), else 0.
const QString kOneUnit = QStringLiteral("(select case when min(isnull(R.MJTypeOther,''))=max(isnull(R.MJTypeOther,''))"
                                        " then 1 else 0 end")
                         + QLatin1String(kWaiting) + QStringLiteral(")");

// Count and length of a line's waiting rolls of one grade; no length while the line's rolls
// mix units, as metres and yards make no sum.
QString gradeColumns(const char* grade, const char* count, const char* length)
{
    // The bracket closes the subquery that kWaiting leaves open, and the result stands twice in
    // the template, once for the count and once for the sum. With 3 正品 rolls of 50 metres, ZPPS is
    // 3 and ZPQty 150; if a roll of any grade on the line is in yards, ZPPS stays 3 and ZPQty is
    // null.
    const QString from = QLatin1String(kWaiting) + QStringLiteral(" and R.MJType=:%1)").arg(QLatin1String(grade));
    return QStringLiteral(", (select count(*)%1 as %2, case when %4=1 then (select sum(R.MJLen)%1 end as %3")
        .arg(from, QLatin1String(count), QLatin1String(length), kOneUnit);
}

OrderPickerDesign design()
{
    OrderPickerDesign d;
    d.formName = QStringLiteral("frmOrderSelRK");
    d.orderNoField = QStringLiteral("OrderNo");
    // MainId and SubId have no grid column but travel with the row: the put-away station loads the
    // waiting rolls by SubId. The exists test keeps out lines with nothing waiting, which would
    // otherwise show zero counts.
    d.listSql = QStringLiteral("select M.OrderNo, M.CustomerNoName, M.CustomerNo, M.MPRTCodeName, M.MainId, M.MPRTMF,"
                               " M.MPRTKZ, S.SubId, S.PRTColor, S.OrderUnit, S.PRTOrderQty, S.PRTHX")
                + gradeColumns("zp", "ZPPS", "ZPQty") + gradeColumns("cp", "CPPS", "CPQty")
                + gradeColumns("ly", "LYPS", "LYQty")
                + QStringLiteral(", (select case when min(isnull(R.MJTypeOther,''))=max(isnull(R.MJTypeOther,''))"
                                 " then min(R.MJTypeOther) end")
                + QLatin1String(kWaiting)
                + QStringLiteral(") as QtyUnit from JYOrder_Main M inner join JYOrder_Sub S on S.MainId=M.MainId"
                                 " where exists (select 1 from WFB_MJJY R where R.SubId=S.SubId and R.MainId=S.MainId"
                                 " and isnull(R.MJStr2,'')=:waiting)"
                                 " order by M.OrderNo, S.SubId");
    // The waiting state is the ledger's own constant, the same one the station's roll query uses,
    // so picker and station agree on which rolls wait.
    d.listParams = {{QStringLiteral("waiting"), FinishedStockLedger::kStateWaiting},
                    {QStringLiteral("zp"), QStringLiteral("正品")},
                    {QStringLiteral("cp"), QStringLiteral("次品")},
                    {QStringLiteral("ly"), QStringLiteral("多拼")}};
    using C = WarehouseCol;
    d.columns = WarehouseColumns("Tv2", {
        {"选中", "SSel", 40},
        {"订单号", "OrderNo", 100},
        {"客户", "CustomerNoName", 140},
        {"中文名称", "MPRTCodeName", 120},
        {"订单数量", "PRTOrderQty", 70},
        {"订单单位", "OrderUnit", 60},
        {"颜色", "PRTColor", 80},
        {"花型花号", "PRTHX", 80},
        {"正品匹数", "ZPPS", 60, C::Sum, "0", "FontBlue"},
        {"正品数量", "ZPQty", 70, C::Sum, nullptr, "FontBlue"},
        {"次品匹数", "CPPS", 60, C::Sum, "0", "FoneRed"},
        {"次品数量", "CPQty", 70, C::Sum, nullptr, "FoneRed"},
        {"多拼匹数", "LYPS", 60, C::Sum, "0", "FonePurple"},
        {"多拼数量", "LYQty", 70, C::Sum, nullptr, "FonePurple"},
    });
    // Lines in different units can be listed together, so the length totals are split by the
    // QtyUnit of each line; roll counts need no split.
    ui::sumPerUnit(d.columns, QStringLiteral("QtyUnit"),
                   {QStringLiteral("ZPQty"), QStringLiteral("CPQty"), QStringLiteral("LYQty")});
    return d;
}

// Made when the first picker opens and kept until the program ends, as the base class is given a
// reference to it.
const OrderPickerDesign& putAwayPickerDesign()
{
    static const OrderPickerDesign d = design();
    return d;
}

}  // namespace

TfrmOrderSelRK::TfrmOrderSelRK(QWidget* owner) : TOrderPickerBase(putAwayPickerDesign(), owner) {}
