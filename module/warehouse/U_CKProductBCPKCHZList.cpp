/*
 * Describes a read-only summary of the finished goods in stock and hands it to TSummaryListBase.
 * The query sums stock rows per group first and joins the order tables to the finished groups. The
 * one behaviour added here is on a row click: the row's order decides which colours the colour box
 * offers, and the rows are filtered only when one is chosen.
 */
#include "module/warehouse/U_CKProductBCPKCHZList.h"

#include "module/common/FinishedStockLedger.h"
#include "module/common/U_Fun.h"

namespace {

SummaryListDesign stockSummaryDesign()
{
    using C = WarehouseCol;
    using F = ListFilterSpec;
    SummaryListDesign d;
    d.formName = QStringLiteral("frmCKProductBCPKCHZList");
    d.caption = QStringLiteral("成品库存汇总列表");
    // The query reads neither :beg nor :end, so the date range is switched off. Its inner select
    // makes one row per group: three rolls of 50, 60 and 40 with the same order line, grade, place
    // and unit give JQty 3 and KCQty 150.
    d.dateRange = false;
    d.cellText = false;
    // Stock rows still holding a length or a weight, per put-away order line, grade, place
    // and stock unit; no date applies.
    d.sql = QStringLiteral(
        "select K.RKPlace, M.OrderNo, M.MPRTCodeName, S.PRTColor, S.SOrddefstr1, S.PRTHX, M.OrdPerson2 as YWY,"
        " M.OrdPerson1, M.MPRTMF, M.MPRTKZ, K.CPType, K.JQty, K.KCKGQty, K.KCQty, K.KCQtyUnit, K.MainId, K.SubId,"
        " M.OrdDefStr1, S.SOrdDefStr10"
        " from (select A.MainId, A.SubId, A.CPType, A.RKPlace, B.KCQtyUnit, sum(B.KCQty) as KCQty,"
        " sum(B.KCKGQty) as KCKGQty, count(*) as JQty"
        " from CK_BanCP_KC B inner join CK_BanCP_CR A on A.CRID=B.CRID and A.CRType=:kind"
        " where ")
        + FinishedStockLedger::stillInStock(QStringLiteral("B"))
        + QStringLiteral(" group by A.MainId, A.SubId, A.CPType, A.RKPlace, B.KCQtyUnit) K"
        " left join JYOrder_Main M on M.MainId=K.MainId left join JYOrder_Sub S on S.SubId=K.SubId"
        " order by M.OrderNo, K.SubId, K.CPType, K.RKPlace, K.KCQtyUnit");
    // Limits the joined movements to put-aways, which supply the order line, grade and place; the
    // quantities and the unit come from the stock rows.
    d.params = {{QStringLiteral("kind"), FinishedStockLedger::kPutAwayType}};
    d.columns = WarehouseColumns("Tv18", {
        {"库位", "RKPlace", 70},
        {"订单号", "orderNo", 90},
        {"中文名称", "MPRTCodeName", 100},
        {"颜色", "PRTColor", 70},
        {"色号", "SOrddefstr1", 60},
        {"花型花号", "PRTHX", 70},
        {"业务员", "YWY", 60},
        {"跟单员", "OrdPerson1", 60},
        {"门幅", "MPRTMF", 50},
        {"克重", "MPRTKZ", 50},
        {"类型", "CPType", 45},
        {"卷数量", "JQty", 60, C::Sum, "0"},
        {"库存公斤数", "KCKGQty", 80, C::Sum},
        {"库存数量", "KCQty", 80, C::Sum},
        {"数量单位", "KCQtyUnit", 55},
    });
    ui::sumPerUnit(d.columns, QStringLiteral("KCQtyUnit"), {QStringLiteral("KCQty")});
    d.filters = {
        {"orderNo", "订 单 号", 8, 8},
        {"MPRTCodeName", "中文名称", 180, 8},
        {"PRTColor", "颜色", 352, 8, 1, F::Combo},
        {"CPType", "类型", 524, 8, 2, F::Choice, {"", "正品", "次品", "多拼"}},
        {"MPRTMF", "门幅", 672, 8},
        {"MPRTKZ", "克重", 8, 40},
        {"YWY", "业务员", 180, 40},
        {"OrdPerson1", "跟单员", 352, 40},
        {"RKplace", "库位", 524, 40},
    };
    return d;
}

const SummaryListDesign& listDesign()
{
    // Built on the first call and kept, since the base stores a reference to it.
    static const SummaryListDesign d = stockSummaryDesign();
    return d;
}

}  // namespace

TfrmCKProductBCPKCHZList::TfrmCKProductBCPKCHZList(QWidget* owner) : TSummaryListBase(listDesign(), owner)
{
    // Looked up by the name given in d.filters; Tv1CellClick needs the pointer to refill the box.
    PRTColor = filter<ui::ComboBox>(QStringLiteral("PRTColor"));
}

void TfrmCKProductBCPKCHZList::Tv1CellClick()
{
    if (!HasFocusedRow())
        return;
    // Refilling the list is no choice: the rows stay as they are until a colour is chosen.
    const QSignalBlocker quiet(PRTColor);
    // MainId is in the query for this lookup although the grid has no column for it. The lookup
    // runs on ADOQueryTemp and leaves ADOQueryMain alone.
    FillOrderColorCombo(CDS_Main.field(QStringLiteral("MainId")).trimmed(), PRTColor, ADOQueryTemp);
}
