/*
 * Describes the yarn purchase contract list to its base class: tables, list procedure, columns,
 * labels and the entry form are values in one design that is built on first use and shared by
 * later windows. The constructor passes it on and adds the caption, which the design does not
 * carry.
 */
#include "module/purchasing/U_ClothContractListHZ.h"

#include "module/purchasing/ClothColumns.h"
#include "module/purchasing/MovementColumns.h"
#include "module/purchasing/U_ClothContractInPutSXMX.h"

namespace {

ClothContractListDesign yarnListDesign()
{
    ClothContractListDesign d;
    d.formName = QStringLiteral("frmClothContractListHZ");
    d.mainTable = QStringLiteral("ContractSX_Main");
    d.subTable = QStringLiteral("ContractSX_Sub");
    d.listProc = QStringLiteral("ClothContractSX_QryList");
    d.movementTable = QStringLiteral("ContractSX_Sub_Mx");
    d.arrivalCheckByHead = true;
    d.arrivedMessage = QStringLiteral("已经产生到货数据不能删除!");
    d.dateColumn = QStringLiteral("FillTime");
    d.dateLabel = QStringLiteral("登记日期");
    d.searchMinLength = 3;
    // The minimum of 3 counts characters here, not bytes, so two Chinese characters are too short
    // although they take more than three bytes.
    d.searchInBytes = false;
    d.printTemplate = QStringLiteral("纱线订购合同");
    d.exportButton = false;
    d.copyButton = true;
    d.refreshAfterEntry = false;
    d.rightsHidePrices = true;
    d.layoutName = QStringLiteral("坯布合同订单列表SX");
    d.layoutFolder = QStringLiteral("指示单管理");
    d.columns = clothcolumns::listColumns({
        {"合同编号", "ConNo", 100},
        {"产品名称", "C_CodeName", 120},
        {"交货日期", "DeliveryDate"},
        {"签订日期", "QDTime"},
        {"供方", "FactoryNoName", 160},
        {"规格", "C_Spec", 120},
        {"匹数", "Qty1", 60},
        {"数量", "C_Qty", 80, true},
        {"单位", "C_Unit", 50},
        {"单价", "Price", 60},
        {"币种", "PriceUnit", 50},
        {"总价", "Money", 90, true},
        {"备注", "C_Note", 150},
    });
    for (ui::ColumnSpec& c : d.columns)
        if (c.field == u"Qty1")
            c.visible = false;
    // These are the columns covered by rightsHidePrices. A new money column has to be added here
    // too, or it stays visible to operators who may not see prices.
    d.priceFields = {QStringLiteral("Price"), QStringLiteral("PriceUnit"), QStringLiteral("Money")};
    d.createEntry = [](QWidget* owner) -> TfrmClothConInPutBase* { return new TfrmClothContractInPutSXMX(owner); };
    ui::sumPerUnit(d.columns, QStringLiteral("C_Unit"), {QStringLiteral("C_Qty")});
    // Money is totalled by currency, so 100 in one and 50 in another stay separate sums.
    ui::sumPerUnit(d.columns, QStringLiteral("PriceUnit"), {QStringLiteral("Price"), QStringLiteral("Money")});
    return d;
}

const ClothContractListDesign& theDesign()
{
    static const ClothContractListDesign d = yarnListDesign();
    return d;
}

}  // namespace

TfrmClothContractListHZ::TfrmClothContractListHZ(QWidget* owner) : TfrmClothContractListBase(theDesign(), owner)
{
    setCaption(QStringLiteral("采购合同"));
}
