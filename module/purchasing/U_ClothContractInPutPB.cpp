/*
 * Supplies the fields, columns and pickers from which the shared entry base builds the greige
 * purchase contract form; the class adds no behaviour of its own. purchaseDesign() fills one
 * design, theDesign() keeps it and the constructor passes it down. Field names link the parts: a
 * line column, its picker, its required rule and its zero default refer to the same name, so a
 * renamed field has to change in each of them.
 */
#include "module/purchasing/U_ClothContractInPutPB.h"

#include "module/purchasing/ClothLineColumns.h"

namespace {

using clothlines::pickOnly;

ClothConInPutDesign purchaseDesign()
{
    using F = ClothHeaderField;
    ClothConInPutDesign d;
    d.formName = QStringLiteral("frmClothContractInPutPB");
    d.caption = QStringLiteral("坯布订购合同录入");
    d.htType = QStringLiteral("采购合同");
    d.mainPrefix = QStringLiteral("PM");
    d.subPrefix = QStringLiteral("PS");
    d.layoutFolder = QStringLiteral("指示单管理");
    d.layoutName = QStringLiteral("坯布订购合同录入Tv1");
    d.supplierField = QStringLiteral("FactoryNoName");
    d.supplierOnLine = true;
    d.metres = true;
    // A Pick field names its dictionary key apart from the field itself: CompanyName picks under
    // OrdDefStr2, while JHPlace uses one name for both.
    d.header = {
        {"ConNo", "合同编号"},
        {"OrderNo", "指示单号", F::Order},
        {"CompanyName", "需方", F::Pick, "OrdDefStr2", "需方"},
        {"QDTime", "签订日期", F::TickDate},
        {"JHPlace", "交货地点", F::Pick, "JHPlace", "交货地点"},
        {"DeliveryDate", "交货日期", F::TickDate},
        {"ConTK1", "供货质量及技术标准", F::Pick, "ConTK1", "供货质量及技术标准"},
        {"ConTK4", "结算方式", F::Pick, "ConTK4", "结算方式"},
        {"QDPalce", "签订地点"},
        {"ConTk2", "运输方式及费用承担", F::Pick, "ConTK2", "运输方法及费用承担"},
        {"ConTK3", "包装要求", F::Pick, "ConTK3", "包装要求"},
        {"ConTK5", "验收标准、方法及提出异议期限", F::Pick, "ConTK5", "验收标准、方法及提出异议期限"},
        {"ConTk6", "其它约定事项", F::Pick, "ConTK6", "其它约定事项"},
        {"ConTk7", "交期说明"},
    };
    ui::ColumnSpec supplier = pickOnly("v1Column7", "供方", "FactoryNoName", 140);
    supplier.tag = 99;
    ui::ColumnSpec product = coninput::button("v1Column1", "产品名称", "C_CodeName", 120);
    // C_Code has no column of its own. It is named here and again in the C_CodeName picker entry,
    // so the two must agree.
    product.groupFormat = QStringLiteral("C_Code");
    const ui::ColumnSpec unit = clothlines::unitChoice("v1Column10", "数量单位", 70);
    d.lines = {
        supplier,
        product,
        coninput::text("v1Column2", "规格型号", "C_Spec", 120),
        coninput::number("v1Column3", "门幅(cm)", "MFQty"),
        coninput::number("v1Column4", "克重(g/㎡)", "KZQty"),
        coninput::number("v1Column5", "单价", "Price"),
        pickOnly("v1Column6", "币种", "PriceUnit", 60),
        coninput::number("v1Column8", "匹数", "Qty1", true),
        coninput::number("v1Column9", "数量", "C_Qty", true),
        unit,
        coninput::text("v1Column11", "订单数量", "Sdefstr1"),
        coninput::number("v1Column12", "计划缩率(%)", "Qty2"),
        pickOnly("v1Column13", "染厂", "Sdefstr2", 140),
        coninput::text("v1Column14", "染厂工艺", "Sdefstr3", 100),
        coninput::text("v1Column15", "染厂价格", "Sdefstr4"),
        coninput::text("v1Column16", "工厂编号", "Sdefstr6"),
        coninput::text("v1Column17", "备注", "C_Note", 150),
    };
    d.linePickers = {
        {"FactoryNoName", ClothLinePicker::Supplier},
        {"C_CodeName", ClothLinePicker::Dictionary, "Cloth", "坯布名称", "", "C_Code"},
        {"PriceUnit", ClothLinePicker::Dictionary, "PriceUnit", "计价单位"},
        {"Sdefstr2", ClothLinePicker::Dictionary, "Factory", "供方", "PBFactory"},
    };
    // The leading flag tells line fields (true) from header fields (false): ConNo is checked in
    // the header, C_Qty on the lines.
    d.required = {
        {false, "ConNo", "合同编号不能为空！"},
        {false, "OrderNo", "指示单号不能为空！"},
        {true, "C_Qty", "数量不能为空!"},
        {true, "C_Unit", "数量单位不能为空!"},
        {true, "FactoryNoName", "供方不能为空!"},
    };
    d.zeroWhenEmpty = {QStringLiteral("C_Qty"), QStringLiteral("Qty1"), QStringLiteral("Price")};
    return d;
}

const ClothConInPutDesign& theDesign()
{
    // Built on the first call and kept until the program ends, so the forms share one constant
    // design and a reference to it stays valid.
    static const ClothConInPutDesign d = purchaseDesign();
    return d;
}

}  // namespace

TfrmClothContractInPutPB::TfrmClothContractInPutPB(QWidget* owner) : TfrmClothConInPutBase(theDesign(), owner) {}
