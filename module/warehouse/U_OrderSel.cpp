/*
 * Builds the list statement and the columns for the shared picker base; the class at the end only
 * hands them over. One fragment, kInStock, ties put-away and stock rows to the current order line
 * and is pasted into the counts, the lengths, the unit and the exists test, so a listed line and
 * its figures rest on the same rows. A change to that fragment therefore changes them all.
 */
#include "module/warehouse/U_OrderSel.h"

#include "module/common/FinishedStockLedger.h"
#include "module/warehouse/WarehouseCommon.h"

namespace {

// The line's put-away rows that are still in stock.
const QString kInStock = QStringLiteral(" from CK_BanCP_CR P inner join CK_BanCP_KC K on K.CRID=P.CRID"
                                         " where P.SubId=S.SubId and P.MainId=S.MainId and P.CRType=:pa and ")
                         + FinishedStockLedger::stillInStock(QStringLiteral("K"));

// 1 when the line's stock rows share one unit (or all lack one), else 0.
const QString kOneUnit = QStringLiteral("(select case when min(isnull(K.KCQtyUnit,''))=max(isnull(K.KCQtyUnit,''))"
                                        " then 1 else 0 end")
                         + kInStock + QStringLiteral(")");

// Count and length in stock of one grade of the line; no length while the line's rows mix
// units, as metres and yards make no sum.
QString gradeColumns(const char* grade, const char* count, const char* length)
{
    // kInStock leaves its subquery open and the bracket added here closes it. For zp the condition
    // ends in P.CPType=:zp and the columns are ZPPS and ZPQty. A grade with no rolls gives a count
    // of 0 but a null length. The unit test covers all grades, so one 次品 roll in yards blanks the
    // 正品 metres as well.
    const QString from = kInStock + QStringLiteral(" and P.CPType=:%1)").arg(QLatin1String(grade));
    return QStringLiteral(", (select count(*)%1 as %2, case when %4=1 then (select sum(K.KCQty)%1 end as %3")
        .arg(from, QLatin1String(count), QLatin1String(length), kOneUnit);
}

OrderPickerDesign design()
{
    OrderPickerDesign d;
    d.formName = QStringLiteral("frmOrderSel");
    d.orderNoField = QStringLiteral("OrderNoM");
    // The alias OrderNoM must agree with orderNoField and with the grid column. QtyUnit becomes
    // null when the line mixes units, just as its lengths do.
    d.listSql = QStringLiteral("select M.OrderNo as OrderNoM, M.OrderNo, M.CustomerNoName, M.CustomerNo, M.MPRTCodeName,"
                               " M.MPRTMF, M.MPRTKZ, S.*")
                + gradeColumns("zp", "ZPPS", "ZPQty") + gradeColumns("cp", "CPPS", "CPQty")
                + gradeColumns("ly", "LYPS", "LYQty")
                + QStringLiteral(", (select case when min(isnull(K.KCQtyUnit,''))=max(isnull(K.KCQtyUnit,''))"
                                 " then min(K.KCQtyUnit) end")
                + kInStock
                + QStringLiteral(") as QtyUnit from JYOrder_Main M inner join JYOrder_Sub S on S.MainId=M.MainId"
                                 " where exists (select 1")
                + kInStock + QStringLiteral(") order by M.OrderNo, S.SubId");
    // Each name is used in several subqueries but bound once. A further grade needs a value here,
    // a gradeColumns call in the statement and its two columns in the grid.
    d.listParams = {{QStringLiteral("pa"), FinishedStockLedger::kPutAwayType},
                    {QStringLiteral("zp"), QStringLiteral("正品")},
                    {QStringLiteral("cp"), QStringLiteral("次品")},
                    {QStringLiteral("ly"), QStringLiteral("多拼")}};
    using C = WarehouseCol;
    d.columns = WarehouseColumns("Tv2", {
        {"选中", "SSel", 40},
        {"订单号", "OrderNoM", 100},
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
    ui::sumPerUnit(d.columns, QStringLiteral("QtyUnit"),
                   {QStringLiteral("ZPQty"), QStringLiteral("CPQty"), QStringLiteral("LYQty")});
    return d;
}

// Built on first use, after the text constants above are set up, and then shared by all pickers of
// this kind.
const OrderPickerDesign& dispatchPickerDesign()
{
    static const OrderPickerDesign d = design();
    return d;
}

}  // namespace

TfrmOrderSel::TfrmOrderSel(QWidget* owner) : TOrderPickerBase(dispatchPickerDesign(), owner) {}
