/*
 * Sets up the yarn arrival screen mostly as data: a screen design and a set of movement rules go
 * to the base class, and three overrides supply the contract list, the arrival rows and a
 * prefilled new row. The grids are linked by SubId: it is the design's source key, the :Key of
 * RowsSql and the rules' line field, so these must change together. AddRows reads the selected
 * contract line through Source.
 */
#include "module/purchasing/U_ClothContractListDHSX.h"

#include "module/purchasing/ClothColumns.h"
#include "module/purchasing/MovementColumns.h"
#include "module/purchasing/YarnStock.h"

namespace {

MovementDesign arrivalDesign()
{
    using namespace movecolumns;
    MovementDesign d;
    d.formName = QStringLiteral("frmClothContractListDHSX");
    d.caption = QStringLiteral("纱线到货");
    d.upperLayout = QStringLiteral("坯布合同订单SXdh");
    d.lowerLayout = QStringLiteral("坯布合同订单SXdhr");
    d.daysBack = 7;
    d.filters = {{"ConNoM", "合同编号"}, {"C_CodeNameM", "产品名称"}, {"C_Spec", "规格"}};
    d.searchEdit = QStringLiteral("ConNoM");
    d.searchMinBytes = 3;
    d.upperColumns = clothcolumns::listColumns({
        {"合同编号", "ConNo", 100},
        {"产品名称", "C_CodeName", 120},
        {"交货日期", "DeliveryDate"},
        {"签订日期", "QDTime"},
        {"供方", "FactoryNoName", 160},
        {"规格", "C_Spec", 120},
        {"匹数", "Qty1", 60},
        {"数量", "C_Qty", 80, true},
        {"单位", "C_Unit", 50},
        {"备注", "C_Note", 150},
    });
    // The loop variable is a reference so that the change reaches the design itself; Qty1 stays in
    // the column list but is not shown.
    for (ui::ColumnSpec& c : d.upperColumns)
        if (c.field == u"Qty1")
            c.visible = false;
    d.sourceKey = QStringLiteral("SubId");
    d.lowerColumns = columns("v2", {
        {"到货日期", "ComeDate", 100, ui::EditorKind::Date, Copied},
        {"加工厂", "RKPlace", 160, ui::EditorKind::Button, Copied | ButtonOnly},
        {"数量", "MxQty", 90, ui::EditorKind::Number, Copied | Sum},
        {"数量单位", "MXUnit", 70, ui::EditorKind::Text, Copied | ReadOnly | NoFocus},
        {"备注", "MxNote", 160, ui::EditorKind::Text, Copied},
    });
    d.nonNegative = {QStringLiteral("MxQty")};
    d.rowKey = QStringLiteral("MxId");
    d.confirmName = QStringLiteral("ToolButton10");
    d.confirmCaption = QStringLiteral("到货确定");
    d.deleteError = QStringLiteral("删除异常!");
    // Has to run after the column lists are filled, because it works on their entries. Totals go
    // by unit, so 100 Kg and 50 M are not added up to 150.
    ui::sumPerUnit(d.upperColumns, QStringLiteral("C_Unit"), {QStringLiteral("C_Qty")});
    ui::sumPerUnit(d.lowerColumns, QStringLiteral("MXUnit"), {QStringLiteral("MxQty")});
    return d;
}

const MovementDesign& theDesign()
{
    static const MovementDesign d = arrivalDesign();
    return d;
}

const YarnMoveRules& theRules()
{
    static const YarnMoveRules r = [] {
        YarnMoveRules r;
        r.kind = yarn::kArrived;
        r.movePrefix = QStringLiteral("QM");
        r.recordPrefix = QStringLiteral("QD");
        r.ledger = LedgerKind::YarnArrival;
        r.partyField = QStringLiteral("FactoryNoName");
        r.lineField = QStringLiteral("SubId");
        r.unitField = QStringLiteral("C_Unit");
        r.required = {{QStringLiteral("ComeDate"), QStringLiteral("到货日期不能为空！")},
                      {QStringLiteral("RKPlace"), QStringLiteral("存放地点不能为空！")},
                      {QStringLiteral("MxQty"), QStringLiteral("到货数量不能为空！")}};
        r.overdrawn = QStringLiteral("到货数量不能少于已出库数量，不能保存!");
        return r;
    }();
    return r;
}

}  // namespace

TfrmClothContractListDHSX::TfrmClothContractListDHSX(QWidget* owner)
    : TfrmYarnMoveBase(theDesign(), theRules(), owner)
{
}

void TfrmClothContractListDHSX::OpenList(const std::optional<QString>& search)
{
    OpenContractList(QStringLiteral("ClothContractSX_QryList"), search);
}

QString TfrmClothContractListDHSX::RowsSql() const
{
    // ContractSX_Sub_Mx also holds the '前到后' movements of the pre-processing screen; without the
    // DHType condition they could show up here as arrivals.
    return QStringLiteral("select * from ContractSX_Sub_Mx where SubId=:Key and DHType='前加工' order by MxId");
}

void TfrmClothContractListDHSX::AddRows()
{
    // The factory of the contract's yarn processing, when there is one.
    const db::RowSet hz = ADOQueryTemp.connection().select(
        QStringLiteral("select FactoryNoName from ContractHZ_Main where ConNo=:ConNo and ConType like '%纱线%'"
                       " order by MainId"),
        {{QStringLiteral("ConNo"), Source(QStringLiteral("ConNo"))}});
    // Row 0 is the contract with the lowest MainId when several match. Without a match the factory
    // stays empty and the operator has to pick one, since the rules require RKPlace.
    const QString factory = hz.rowCount() > 0 ? hz.text(0, 0).trimmed() : QString();
    // MXUnit is read-only in the grid, so the contract line's unit has to be filled in here.
    AppendRow({{QStringLiteral("MXUnit"), Source(QStringLiteral("C_Unit"))},
               {QStringLiteral("RKPlace"), factory},
               {QStringLiteral("RKPLCode"), factory}});
}
