/*
 * Shows the shared daily movement summary narrowed to dispatches; the base does the work and the
 * code here only hands it a design.
 */
#include "module/warehouse/U_CKProductCKHZList.h"

#include "module/common/FinishedStockLedger.h"

namespace {

const SummaryListDesign& listDesign()
{
    using C = WarehouseCol;
    // The condition's :kind is filled with kDispatchFlag, so the two arguments belong together.
    // The static is built once and outlives the windows that refer to it.
    static const SummaryListDesign d = DailyMovementSummaryDesign(
        QStringLiteral("frmCKProductCKHZList"), QStringLiteral("成品出库汇总信息"), QStringLiteral("A.CRFlag=:kind"),
        FinishedStockLedger::kDispatchFlag,
        WarehouseColumns("Tv31", {
            {"出库日期", "CRTime", 80},
            {"订单号", "orderNo", 90},
            {"合同号", "ConNO", 90},
            {"类型", "CPType", 45},
            {"PO#", "KHCONNO", 90},
            {"中文名称", "MPRTCodeName", 100},
            {"颜色", "PRTColor", 70},
            {"颜色(英文)", "SOrddefstr4", 80},
            {"花型", "PRTHX", 70},
            {"缸号", "MJStr4", 80},
            {"卷数", "JQty", 50, C::Sum, "0"},
            {"长度", "Qty", 70, C::Sum},
            {"数量单位", "QtyUnit", 55},
            {"毛重", "KGQty", 65, C::Sum},
            {"净重", "MJQty4", 65, C::Sum},
        }));
    return d;
}

}  // namespace

TfrmCKProductCKHZList::TfrmCKProductCKHZList(QWidget* owner) : TSummaryListBase(listDesign(), owner) {}
