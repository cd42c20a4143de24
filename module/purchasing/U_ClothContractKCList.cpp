/*
 * Lists greige stock for a date range in read-only columns, with the figures coming from the
 * procedure P_Get_PBKC. The static design describes the filters and the upper grid, and OpenList
 * fills the main query that feeds the screen.
 */
#include "module/purchasing/U_ClothContractKCList.h"

#include "module/purchasing/MovementColumns.h"

namespace {

using namespace movecolumns;
using ui::EditorKind;

MovementDesign stockDesign()
{
    MovementDesign d;
    d.formName = QStringLiteral("frmClothContractKCList");
    d.caption = QStringLiteral("坯布库存汇总查询");
    d.daysBack = 15;
    d.filters = {{"ConNo", "合同编号"},
                 {"C_CodeName", "产品名称"},
                 {"C_Spec", "规格"},
                 {"FactoryNoName", "坯布厂"},
                 {"FirstName", "染厂"}};
    // The bought columns carry no Sum flag. Rows are per contract line and dye house, so a line of
    // 1000 shared by two dye houses could show twice and total 2000.
    d.upperColumns = columns("v1", {
        {"合同编号", "ConNo", 100, EditorKind::Text, ReadOnly},
        {"坯布厂", "FactoryNoName", 120, EditorKind::Text, ReadOnly},
        {"产品名称", "C_CodeName", 110, EditorKind::Text, ReadOnly},
        {"规格", "C_Spec", 100, EditorKind::Text, ReadOnly},
        {"染厂", "FirstName", 110, EditorKind::Text, ReadOnly},
        {"采购匹数", "Qty1", 70, EditorKind::Text, ReadOnly},
        {"采购数量", "C_Qty", 80, EditorKind::Text, ReadOnly},
        {"数量单位", "C_unit", 60, EditorKind::Text, ReadOnly},
        {"到货匹数", "DHPS", 70, EditorKind::Text, ReadOnly | Sum},
        {"到货数量", "DHQty", 80, EditorKind::Text, ReadOnly | Sum},
        {"投布匹数", "TPPS", 70, EditorKind::Text, ReadOnly | Sum | Blue},
        {"投布数量", "TPQty", 80, EditorKind::Text, ReadOnly | Sum | Blue},
        {"库存匹数", "KCPS", 70, EditorKind::Text, ReadOnly | Sum | Red},
        {"库存数量", "KCQty", 80, EditorKind::Text, ReadOnly | Sum | Red},
    });
    // Quantities are totalled by C_unit because rows may differ in unit; the pieces columns are
    // left out and keep their plain Sum.
    ui::sumPerUnit(d.upperColumns, QStringLiteral("C_unit"), {QStringLiteral("DHQty"), QStringLiteral("TPQty"), QStringLiteral("KCQty")});
    return d;
}

const MovementDesign& theDesign()
{
    static const MovementDesign d = stockDesign();
    return d;
}

}  // namespace

TfrmClothContractKCList::TfrmClothContractKCList(QWidget* owner) : TfrmMovementBase(theDesign(), owner) {}

// The search text is unnamed and unused: a reload depends on the date range alone.
void TfrmClothContractKCList::OpenList(const std::optional<QString>&)
{
    // The same query object serves each reload, so it is closed and its old parameters cleared
    // before the new statement is set.
    ADOQueryMain.close();
    ADOQueryMain.clearParams();
    ADOQueryMain.setSql(QStringLiteral("exec P_Get_PBKC :begdate,:enddate"));
    ADOQueryMain.setParam(QStringLiteral("begdate"), RangeBegin());
    ADOQueryMain.setParam(QStringLiteral("enddate"), RangeEnd());
    ADOQueryMain.open();
}
