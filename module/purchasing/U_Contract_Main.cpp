/*
 * Sets up the list of processing contracts as data for TfrmClothContractListBase, which does the
 * loading and editing. The design fixes the contract type, the columns and the rights, and its
 * createEntry hook ties the list to TfrmContract_Sub as the entry form. The constructor adds only
 * the caption.
 */
#include "module/purchasing/U_Contract_Main.h"

#include "module/purchasing/ClothColumns.h"
#include "module/purchasing/MovementColumns.h"
#include "module/purchasing/U_Contract_Sub.h"

namespace {

ClothContractListDesign processingListDesign()
{
    ClothContractListDesign d;
    d.formName = QStringLiteral("frmContract_Main");
    d.htType = QStringLiteral("加工合同");
    d.layoutFolder = QStringLiteral("合同管理");
    d.exportName = QStringLiteral("加工合同");
    d.supplierLabel = QStringLiteral("加工厂");
    d.editNeedsHighRights = true;
    d.deleteWholeContract = true;
    d.columns = clothcolumns::listColumns({
        {"合同编号", "ConNo", 100},
        {"产品名称", "C_CodeName", 120},
        {"交货日期", "DeliveryDate"},
        {"签订日期", "QDTime"},
        {"加工厂", "FactoryNoName", 140},
        {"规格", "C_Spec", 120},
        {"门幅(cm)", "MFQty", 60},
        {"克重(g/㎡)", "KZQty", 70},
        {"加工匹数", "Qty1", 60},
        {"加工数量", "C_Qty", 80, true},
        {"单位", "C_Unit", 50},
        {"加工单价", "Price", 70, true},
        {"金额", "JGMoney", 90, true},
        {"备注", "C_Note", 150},
    });
    // The hook captures nothing, so it can stay in the static design; each call makes a new entry
    // form with the given owner.
    d.createEntry = [](QWidget* owner) -> TfrmClothConInPutBase* { return new TfrmContract_Sub(owner); };
    // Quantities in different units must not be added together, so C_Qty is totalled by C_Unit,
    // while the amount JGMoney needs no such split.
    ui::sumPerUnit(d.columns, QStringLiteral("C_Unit"), {QStringLiteral("C_Qty")});
    return d;
}

const ClothContractListDesign& theDesign()
{
    static const ClothContractListDesign d = processingListDesign();
    return d;
}

}  // namespace

TfrmContract_Main::TfrmContract_Main(QWidget* owner) : TfrmClothContractListBase(theDesign(), owner)
{
    setCaption(QStringLiteral("加工合同"));
}
