/*
 * Shows the cloth waiting for inspection exactly as the procedure p_view_DJBKC returns it, in a
 * read-only grid. The design supplies the filters, the columns and the grouping of totals, and
 * TfrmMovementBase does the rest. The query has no parameters, so neither a date range nor a
 * search text changes what is loaded. Stock figures are not calculated here: returned, repaired
 * and remaining amounts all arrive as fields of the result.
 */
#include "module/purchasing/U_ClothPDInfoList.h"

#include "module/purchasing/MovementColumns.h"

namespace {

using namespace movecolumns;
using ui::EditorKind;

MovementDesign waitingDesign()
{
    MovementDesign d;
    d.formName = QStringLiteral("frmClothPDInfoList");
    d.caption = QStringLiteral("待检仓库库存");
    d.upperLayout = QStringLiteral("待检布库存1");
    // The query takes no dates, so the form has no date label.
    d.dateLabel.clear();
    // The product number column of the result is C_Spec as well, so this edit filters by it.
    d.filters = {{"OrderNo", "订单号"}, {"MPRTCodeName", "产品名称"}, {"C_Spec", "产品编号"}};
    d.exportName = QStringLiteral("待检布库存");
    d.upperColumns = columns("v1", {
        {"订单号", "OrderNo", 100, EditorKind::Text, ReadOnly},
        {"产品名称", "MPRTCodeName", 110, EditorKind::Text, ReadOnly},
        {"产品编号", "MPRTCode", 80, EditorKind::Text, ReadOnly},
        {"规格", "MPRTSpec", 90, EditorKind::Text, ReadOnly},
        {"门幅", "MPRTMF", 60, EditorKind::Text, ReadOnly},
        {"克重", "MPRTKZ", 60, EditorKind::Text, ReadOnly},
        {"颜色", "PRTColor", 70, EditorKind::Text, ReadOnly},
        {"花型", "PRTHX", 70, EditorKind::Text, ReadOnly},
        {"回仓匹数", "HCPS", 70, EditorKind::Text, ReadOnly | Sum},
        {"回仓数量", "HCQty", 80, EditorKind::Text, ReadOnly | Sum},
        {"回修匹数", "HXPS", 70, EditorKind::Text, ReadOnly | Sum},
        {"回修数量", "HXQty", 80, EditorKind::Text, ReadOnly | Sum},
        {"库存匹数", "KCPS", 70, EditorKind::Text, ReadOnly | Sum},
        {"库存数量", "KCQty", 80, EditorKind::Text, ReadOnly | Sum},
        {"数量单位", "AOrddefstr2", 60, EditorKind::Text, ReadOnly},
        {"检验匹数", "JY_PS", 70, EditorKind::Text, ReadOnly | Sum | Red},
        {"检验数量", "JY_Qty", 80, EditorKind::Text, ReadOnly | Sum | Red},
    });
    // Returned and repaired quantities are totalled by the unit they were booked in, while the
    // stock and inspected quantities below go by JY_Unit, which has no column in the grid and must
    // be in the result.
    ui::sumPerUnit(d.upperColumns, QStringLiteral("AOrddefstr2"), {QStringLiteral("HCQty"), QStringLiteral("HXQty")});
    // A row whose inspected rolls cannot all be counted in its unit has no figure to add.
    ui::sumPerUnit(d.upperColumns, QStringLiteral("JY_Unit"), {QStringLiteral("KCQty"), QStringLiteral("JY_Qty")});
    return d;
}

const MovementDesign& theDesign()
{
    static const MovementDesign d = waitingDesign();
    return d;
}

}  // namespace

TfrmClothPDInfoList::TfrmClothPDInfoList(QWidget* owner) : TfrmMovementBase(theDesign(), owner) {}

// The search argument is left unnamed because it is not used: a search reloads the same full list.
void TfrmClothPDInfoList::OpenList(const std::optional<QString>&)
{
    ADOQueryMain.close();
    ADOQueryMain.clearParams();
    ADOQueryMain.setSql(QStringLiteral("exec p_view_DJBKC"));
    ADOQueryMain.open();
}
