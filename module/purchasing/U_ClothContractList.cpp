/*
 * Sets up the greige purchase contract list for the shared list base: its columns, status tabs,
 * totals and the entry form it opens. The design is built once and holds for the program's life.
 * The contract type in htType is the same text that the purchase entry form uses, which ties the
 * two together.
 */
#include "module/purchasing/U_ClothContractList.h"

#include "module/purchasing/ClothColumns.h"
#include "module/purchasing/MovementColumns.h"
#include "module/purchasing/U_ClothContractInPutPB.h"

namespace {

ClothContractListDesign purchaseListDesign()
{
    ClothContractListDesign d;
    d.formName = QStringLiteral("frmClothContractList");
    d.htType = QStringLiteral("采购合同");
    d.layoutFolder = QStringLiteral("指示单管理");
    d.exportName = QStringLiteral("坯布合同订单列表");
    d.supplierLabel = QStringLiteral("供应商");
    d.statusTabs = true;
    d.columns = clothcolumns::listColumns({
        {"合同编号", "ConNo", 100},
        {"产品名称", "C_CodeName", 120},
        {"指示单号", "orderNo", 100},
        {"交货日期", "DeliveryDate"},
        {"签订日期", "QDTime"},
        {"供方", "FactoryNoName", 140},
        {"规格", "C_Spec", 120},
        {"门幅(cm)", "MFQty", 60},
        {"克重(g/㎡)", "KZQty", 70},
        {"匹数", "Qty1", 60},
        {"数量", "C_Qty", 80, true},
        {"单位", "C_Unit", 50},
        {"单价", "Price", 60, true},
        {"币种", "PriceUnit", 50},
        {"总价", "Money", 90, true},
        {"订单数量", "Sdefstr1"},
        {"计划缩率(%)", "Qty2", 70},
        {"染厂", "Sdefstr2", 140},
        {"染厂工艺", "Sdefstr3", 100},
        {"染厂价格", "Sdefstr4"},
        {"工厂编号", "sdefstr6"},
        {"备注", "C_Note", 150},
        {"到货匹数", "DHQty", 70},
        {"到货数量", "MXQty"},
    });
    // These names must match the field names of the price columns above, including the
    // computed-looking Money.
    d.priceFields = {QStringLiteral("Price"), QStringLiteral("PriceUnit"), QStringLiteral("Money")};
    // Lets the list base create the purchase entry form without knowing its class; the caller's
    // owner becomes the form's owner.
    d.createEntry = [](QWidget* owner) -> TfrmClothConInPutBase* { return new TfrmClothContractInPutPB(owner); };
    ui::sumPerUnit(d.columns, QStringLiteral("C_Unit"), {QStringLiteral("C_Qty")});
    // Money is grouped by currency, not by C_Unit, so amounts in different currencies are not
    // added together.
    ui::sumPerUnit(d.columns, QStringLiteral("PriceUnit"), {QStringLiteral("Price"), QStringLiteral("Money")});
    return d;
}

const ClothContractListDesign& theDesign()
{
    static const ClothContractListDesign d = purchaseListDesign();
    return d;
}

}  // namespace

TfrmClothContractList::TfrmClothContractList(QWidget* owner) : TfrmClothContractListBase(theDesign(), owner)
{
    // The design sets no caption, so the title is given here, once the base has been constructed.
    setCaption(QStringLiteral("坯布采购合同"));
}
