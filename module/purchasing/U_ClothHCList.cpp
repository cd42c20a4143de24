/*
 * Fills a read-only grid from the procedure P_View_HC and leaves the rest of the form to
 * TfrmMovementBase. The design built here names the filters, the search edits and the columns, and
 * the constructor hands it to the base. OpenList then runs the query in one of two ways: without a
 * search text the form's date range decides, and with one the range is opened wide and a condition
 * on the order number narrows the result. Columns are tied to the result by field name alone, so a
 * column renamed in the procedure must be renamed here too.
 */
#include "module/purchasing/U_ClothHCList.h"

#include "module/purchasing/MovementColumns.h"

namespace {

using namespace movecolumns;
using ui::EditorKind;

MovementDesign returnedDesign()
{
    MovementDesign d;
    d.formName = QStringLiteral("frmClothHCList");
    d.caption = QStringLiteral("布匹回仓查询");
    d.dateLabel = QStringLiteral("回仓日期");
    d.daysBack = 7;
    d.filters = {{"OrderNoM", "订单号"},      {"GangNo", "染厂缸号"},      {"AOrddefstr1", "本厂缸号"},
                 {"PRTColor", "颜色"},        {"AOrddefstr4", "加工厂"},   {"KHconNo", "PO#"},
                 {"conNo", "合同号"},         {"mprtCodeName", "产品名称"}, {"Mprtspec", "型号规格"},
                 {"prtkuanNo", "款号"}};
    d.filtersPerLine = 5;
    d.searchEdit = QStringLiteral("OrderNoM");
    d.searchAlso = {QStringLiteral("KHconNo"), QStringLiteral("conNo"), QStringLiteral("mprtCodeName"),
                    QStringLiteral("Mprtspec")};
    d.searchMinBytes = 3;
    d.upperView = QStringLiteral("TV2");
    d.upperColumns = columns("v2", {
        {"回仓时间", "ADefDate1", 80, EditorKind::Date, ReadOnly},
        {"缸条码", "APID", 100, EditorKind::Text, ReadOnly},
        {"加工厂", "AOrddefstr4", 100, EditorKind::Text, ReadOnly},
        {"订单号", "OrderNoM", 90, EditorKind::Text, ReadOnly},
        {"PO#", "KHCOnNo", 80, EditorKind::Text, ReadOnly},
        {"合同号", "conNo", 80, EditorKind::Text, ReadOnly},
        {"产品名称", "MprtCodeName", 100, EditorKind::Text, ReadOnly},
        {"型号规格", "mprtspec", 80, EditorKind::Text, ReadOnly},
        {"颜色", "PRTColor", 60, EditorKind::Text, ReadOnly},
        {"款号", "prtkuanNo", 60, EditorKind::Text, ReadOnly},
        {"染厂缸号", "GangNo", 70, EditorKind::Text, ReadOnly},
        {"本厂缸号", "AOrddefstr1", 70, EditorKind::Text, ReadOnly},
        {"回仓匹数", "AOrdQty2", 64, EditorKind::Text, ReadOnly | Sum | Blue},
        {"回仓数量", "AOrdQty1", 72, EditorKind::Text, ReadOnly | Sum | Blue},
        {"数量单位", "AOrddefstr2", 56, EditorKind::Text, ReadOnly},
        {"检验匹数", "JY_PS", 64, EditorKind::Text, ReadOnly | Sum | Red},
        {"检验数量", "JY_Qty", 72, EditorKind::Text, ReadOnly | Sum | Red},
        {"入库匹数", "RK_RollNum", 64, EditorKind::Text, ReadOnly | Sum},
        {"入库数量", "RK_Qty", 72, EditorKind::Text, ReadOnly | Sum},
        {"出库匹数", "CK_RollNum", 64, EditorKind::Text, ReadOnly | Sum},
        {"出库数量", "CK_Qty", 72, EditorKind::Text, ReadOnly | Sum},
    });
    ui::sumPerUnit(d.upperColumns, QStringLiteral("AOrddefstr2"), {QStringLiteral("AOrdQty1")});
    // Inspected, stored and dispatched quantities each go by a unit field of their own, not by the
    // returned quantity's AOrddefstr2. JY_Unit, RK_Unit and CK_Unit have no column in the grid, so
    // they must come with the query result.
    ui::sumPerUnit(d.upperColumns, QStringLiteral("JY_Unit"), {QStringLiteral("JY_Qty")});
    ui::sumPerUnit(d.upperColumns, QStringLiteral("RK_Unit"), {QStringLiteral("RK_Qty")});
    ui::sumPerUnit(d.upperColumns, QStringLiteral("CK_Unit"), {QStringLiteral("CK_Qty")});
    return d;
}

const MovementDesign& theDesign()
{
    // Built on the first call and kept until the program ends, so the reference given to the base
    // outlives every form.
    static const MovementDesign d = returnedDesign();
    return d;
}

}  // namespace

TfrmClothHCList::TfrmClothHCList(QWidget* owner) : TfrmMovementBase(theDesign(), owner) {}

void TfrmClothHCList::OpenList(const std::optional<QString>& search)
{
    ADOQueryMain.close();
    ADOQueryMain.clearParams();
    ADOQueryMain.setSql(QStringLiteral("exec P_View_HC :begdate,:enddate,:WSQL"));
    if (search) {
        QString literal = *search;
        // The text becomes part of a quoted SQL literal inside WSQL, so each single quote is
        // doubled: A'1 turns into A''1 and the literal does not end early.
        literal.replace(QLatin1Char('\''), QStringLiteral("''"));
        // The procedure takes a date range in both cases; these wide bounds keep the form's own
        // range from hiding a match.
        ADOQueryMain.setParam(QStringLiteral("begdate"), QStringLiteral("1900-01-01"));
        ADOQueryMain.setParam(QStringLiteral("enddate"), QStringLiteral("2050-01-01"));
        ADOQueryMain.setParam(QStringLiteral("WSQL"),
                              QStringLiteral(" and B.OrderNo like '%") + literal + QStringLiteral("%'"));
    } else {
        ADOQueryMain.setParam(QStringLiteral("begdate"), RangeBegin());
        ADOQueryMain.setParam(QStringLiteral("enddate"), RangeEnd());
        ADOQueryMain.setParam(QStringLiteral("WSQL"), QString());
    }
    ADOQueryMain.open();
}
