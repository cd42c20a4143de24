/*
 * Describes the yarn purchase contract entry to the shared entry base. Unlike the greige entry it
 * names its own tables, list procedure and movement table, which keeps yarn contracts in
 * ContractSX_Main and ContractSX_Sub. It also names the line terms that an arrival freezes. The
 * constructor hands the base one static design built by yarnDesign().
 */
#include "module/purchasing/U_ClothContractInPutSXMX.h"

#include "module/purchasing/ClothLineColumns.h"

namespace {

using clothlines::pickOnly;

ClothConInPutDesign yarnDesign()
{
    using F = ClothHeaderField;
    ClothConInPutDesign d;
    d.formName = QStringLiteral("frmClothContractInPutSXMX");
    d.caption = QStringLiteral("纱线订购合同录入");
    d.mainPrefix = QStringLiteral("SM");
    d.subPrefix = QStringLiteral("SS");
    d.mainTable = QStringLiteral("ContractSX_Main");
    d.subTable = QStringLiteral("ContractSX_Sub");
    d.listProc = QStringLiteral("ClothContractSX_QryList");
    d.movementTable = QStringLiteral("ContractSX_Sub_Mx");
    // Leaves the design without a status column name, whatever default it started with.
    d.statusColumn.clear();
    // An arrival posted its payable to the line's supplier at the line's price and unit.
    d.arrivedTerms = {QStringLiteral("FactoryNoName"), QStringLiteral("C_Unit"), QStringLiteral("Price")};
    // The text names the same three terms as arrivedTerms, so change both together. C_Qty is in
    // neither: this rule blocks a price change from 20 to 21 after an arrival, but not a new
    // quantity.
    d.arrivedTermsMessage = QStringLiteral("已到货的明细不能修改供方、数量单位和单价!");
    d.numberLockTable = QStringLiteral("ContractSX_Cloth_DH");
    d.defaultSignPlace = QStringLiteral("绍兴柯桥");
    d.priceFields = {QStringLiteral("Price"), QStringLiteral("PriceUnit")};
    d.layoutFolder = QStringLiteral("指示单管理");
    d.layoutName = QStringLiteral("纱线订购合同录入Tv1");
    d.supplierField = QStringLiteral("FactoryNoName");
    d.supplierOnLine = true;
    d.header = {
        {"ConNo", "合同编号："},
        {"DeliveryDate", "交货日期：", F::TickDate},
        {"QDTime", "签订日期：", F::TickDate},
        {"CompanyName", "需    方：", F::Pick, "OrdDefStr2", "需方"},
        {"QDPalce", "签订地点："},
        {"JHPlace", "交货地点：", F::Pick, "JHPlace", "交货地点"},
        {"ConTK1", "供货质量及技术标准：", F::Pick, "ConTK1", "供货质量及技术标准"},
        {"ConTk2", "运输方法及费用承担：", F::Pick, "ConTK2", "运输方法及费用承担"},
        {"ConTK3", "包装要求：", F::Pick, "ConTK3", "包装要求"},
        {"ConTK4", "结算方式：", F::Pick, "ConTK4", "结算方式"},
        {"ConTK5", "验收标准、方法及提出异议期限：", F::Pick, "ConTK5", "验收标准、方法及提出异议期限"},
        {"ConTk6", "其它约定事项：", F::Pick, "ConTK6", "其它约定事项"},
    };
    ui::ColumnSpec supplier = pickOnly("v1Column1", "供方", "FactoryNoName", 160);
    supplier.tag = 1;
    ui::ColumnSpec product = coninput::button("v1Column2", "产品名称", "C_CodeName", 120);
    product.groupFormat = QStringLiteral("C_Code");
    const ui::ColumnSpec unit = clothlines::unitChoice("v1Column7", "数量单位", 70);
    d.lines = {
        supplier,
        product,
        coninput::text("v1Column3", "规格型号", "C_Spec", 120),
        coninput::number("v1Column4", "单价", "Price"),
        pickOnly("v1Column5", "币种", "PriceUnit", 60),
        coninput::number("v1Column6", "数量", "C_Qty", true),
        unit,
        coninput::text("v1Column8", "备注", "C_Note", 150),
    };
    // The supplier entry carries a dictionary key, a caption and YCLFactory here, where the greige
    // entry gives the picker kind alone. C_Code must match the product column's groupFormat.
    d.linePickers = {
        {"FactoryNoName", ClothLinePicker::Supplier, "Factory", "供方", "YCLFactory"},
        {"C_CodeName", ClothLinePicker::Dictionary, "ClothSX", "纱线名称", "", "C_Code"},
        {"PriceUnit", ClothLinePicker::Dictionary, "PriceUnit", "计价单位"},
    };
    // There is no rule for OrderNo, because this form's header has no such field.
    d.required = {
        {false, "ConNo", "合同编号不能为空！"},
        {true, "C_Qty", "数量不能为空!"},
        {true, "C_Unit", "数量单位不能为空!"},
        {true, "FactoryNoName", "供方不能为空!"},
    };
    // Names only numeric columns that the yarn lines have; there is no Qty1 here because yarn
    // lines have no pieces column.
    d.zeroWhenEmpty = {QStringLiteral("C_Qty"), QStringLiteral("Price")};
    return d;
}

const ClothConInPutDesign& theDesign()
{
    static const ClothConInPutDesign d = yarnDesign();
    return d;
}

}  // namespace

TfrmClothContractInPutSXMX::TfrmClothContractInPutSXMX(QWidget* owner) : TfrmClothConInPutBase(theDesign(), owner) {}
