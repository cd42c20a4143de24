/*
 * Describes the entry form for processing contracts as data and leaves loading, checking and
 * saving to TfrmClothConInPutBase. The design has two levels, the header fields of the contract
 * and its lines, and the pickers, required fields and zero defaults refer to both by field name. A
 * field renamed in one list therefore has to be renamed in the others. The design is built once
 * and shared by all instances of the form.
 */
#include "module/purchasing/U_Contract_Sub.h"

#include "module/purchasing/ClothLineColumns.h"

namespace {

ClothConInPutDesign processingDesign()
{
    using F = ClothHeaderField;
    ClothConInPutDesign d;
    d.formName = QStringLiteral("frmContract_Sub");
    d.caption = QStringLiteral("加工合同录入");
    // The contract list in U_Contract_Main.cpp carries the same type text and opens this form, so
    // the two have to change together.
    d.htType = QStringLiteral("加工合同");
    d.mainPrefix = QStringLiteral("JG");
    d.subPrefix = QStringLiteral("HT");
    d.layoutFolder = QStringLiteral("合同管理");
    d.layoutName = QStringLiteral("加工合同录入Tv1");
    d.supplierField = QStringLiteral("factoryNoName");
    d.orderImportsLines = true;
    d.lineAmounts = true;
    d.header = {
        {"ConNo", "合同编号"},
        {"OrderNo", "指示单号", F::Order},
        {"CompanyName", "公司抬头", F::Pick, "OrdDefStr2", "抬头"},
        {"QDTime", "签订日期", F::Date},
        {"factoryNoName", "加工厂", F::Factory, "Factory", "供方", "PBFactory"},
        {"DeliveryDate", "交货日期", F::Date},
        {"QDPalce", "签订地点"},
        {"ConTK4", "结算方式", F::Pick, "ConTK4", "结算方式"},
        {"JHPlace", "交货地点", F::Pick, "JHPlace", "交货地点"},
        {"ConTK3", "包装要求", F::Pick, "ConTK3", "包装要求"},
        {"ConTk6", "其他事项", F::Memo, "QTYDSX", "其他约定事项"},
        {"ConTK5", "加工要求", F::Memo, "JGYQ", "其他约定事项"},
    };
    ui::ColumnSpec product = coninput::button("v1Column1", "产品名称", "C_CodeName", 120);
    // The cell shows the name in C_CodeName; C_Code is also the code field of the picker further
    // down, so both places must agree on it.
    product.groupFormat = QStringLiteral("C_Code");
    const ui::ColumnSpec unit = clothlines::unitChoice("v1Column11", "加工数量单位", 80);
    ui::ColumnSpec orderQty = coninput::number("v1Column7", "订单数量", "Qty2", true);
    // The ordered quantity is there to compare with the processed one and cannot be typed over;
    // entries go to C_Qty.
    orderQty.editable = false;
    d.lines = {
        product,
        coninput::text("v1Column2", "规格型号", "C_Spec", 120),
        coninput::text("v1Column3", "颜色", "C_Color"),
        coninput::text("v1Column4", "色号", "Sdefstr1"),
        coninput::number("v1Column5", "门幅(cm)", "MFQty"),
        coninput::number("v1Column6", "克重(g/㎡)", "KZQty"),
        orderQty,
        coninput::fixed("v1Column8", "数量单位", "MainUnit", 70),
        coninput::number("v1Column9", "加工匹数", "Qty1", true),
        coninput::number("v1Column10", "加工数量", "C_Qty", true),
        unit,
        coninput::number("v1Column12", "加工单价", "Price"),
        coninput::number("v1Column13", "金额", "JGMoney", true),
        coninput::text("v1Column14", "备注", "C_Note", 150),
    };
    d.linePickers = {
        {"C_CodeName", ClothLinePicker::Dictionary, "Cloth", "坯布名称", "", "C_Code"},
    };
    // The flag tells where the field lives: false for the contract header, true for a line. ConNo
    // is thus checked once, C_Qty on the lines.
    d.required = {
        {false, "ConNo", "合同编号不能为空！"},
        {false, "factoryNoName", "加工厂不能为空！"},
        {true, "C_Qty", "加工数量不能为空!"},
        {true, "C_Unit", "加工数量单位不能为空!"},
    };
    // Number fields left blank are stored as 0, so later sums and products meet no null. Qty2 is
    // not in the list, being read-only here.
    d.zeroWhenEmpty = {QStringLiteral("MFQty"), QStringLiteral("KZQty"), QStringLiteral("C_Qty"),
                       QStringLiteral("Qty1"),  QStringLiteral("Price"), QStringLiteral("JGMoney")};
    return d;
}

const ClothConInPutDesign& theDesign()
{
    static const ClothConInPutDesign d = processingDesign();
    return d;
}

}  // namespace

TfrmContract_Sub::TfrmContract_Sub(QWidget* owner) : TfrmClothConInPutBase(theDesign(), owner) {}
