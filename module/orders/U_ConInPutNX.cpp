/*
 * Describes the domestic contract entry as data and hands that description to the shared base
 * form. The design holds the texts, default values, header fields and line columns, and the form
 * class adds nothing beyond passing it on. The processing entry starts from the same function, so
 * a field or column changed here changes there too unless it is overridden afterwards.
 */
#include "module/orders/U_ConInPutNX.h"

#include "module/orders/ConInPutLines.h"

using F = ConHeaderField;

ConInPutDesign DomesticConInPutDesign()
{
    using namespace coninput;
    ConInPutDesign d;
    d.formName = QStringLiteral("frmConInPutNX");
    d.caption = QStringLiteral("内销合同录入");
    // The domestic contract list filters MPRTType by this same word, so the two must be changed
    // together.
    d.kind = QStringLiteral("内销");
    d.mainPrefix = QStringLiteral("JN");
    d.layoutName = QStringLiteral("合同录入内销1");
    d.defaultSeller = QStringLiteral("绍兴纺织贸易有限公司");
    d.defaultPlace = QStringLiteral("绍兴");
    d.currency = QStringLiteral("RMB");
    // These names are also header fields below. BankName stands both here and in bankDetails, so
    // renaming it means changing three places.
    d.sellerDetails = {QStringLiteral("SYRAddress"), QStringLiteral("TelNo"), QStringLiteral("FaxNo"),
                       QStringLiteral("BankNo"), QStringLiteral("BankName")};
    d.bankDetails = {QStringLiteral("BankName")};
    // Both keys name header fields below. The processing design does not replace them, so its new
    // contracts get the same defaults.
    d.newDefaults = {{QStringLiteral("ShippMent"), QStringLiteral("自提")},
                     {QStringLiteral("Payment"), QStringLiteral("贷款提货")}};
    // A field name must stay unique in this list, as the other settings refer to fields by name.
    // The last ten entries have an empty caption and their final flag set to false.
    d.header = {
        {"ConNo", "合 同 号：", F::Fixed},
        {"OrdDate", "制单日期：", F::Date},
        {"DlyDate", "交货日期：", F::Date},
        {"ConPerson1", "业 务 员："},
        {"KHConNo", "客户合同号："},
        {"CustomerNoName", "客    户：", F::Code, "CustomerNo", false, true},
        {"condefstr10", "客户简称：", F::Fixed},
        {"CTMAddress", "客户地址："},
        {"CTMTelNo", "客户电话："},
        {"CTMFaxNo", "客户传真："},
        {"CTMBankNo", "客户账号：", F::Code, "CTMBankNo/银行账号", true},
        {"CTMBankName", "客户开户行："},
        {"SYRName", "供方/抬头：", F::Code, "SYRName/供方"},
        {"SYRAddress", "供方地址："},
        {"TelNo", "供方电话："},
        {"FaxNo", "供方传真："},
        {"BankNo", "供方账号：", F::Code, "BankNo/银行账号", true},
        {"BankName", "供方开户行："},
        {"FromPlace", "签订地点：", F::Code, "QianDPlace/签订地点", true, true},
        {"QtyNote", "溢 短 装：", F::Code, "QtyNoteZW/溢短装", true},
        {"Payment", "付款方式：", F::Code, "PaymentZW/付款方式"},
        {"ShippMent", "交货方式：", F::Code, "ShippMentZW/运输方式", true},
        {"ZhiLiangNote", "质量要求：", F::Code, "ZhiLiangNote/质量要求", true},
        {"ChuanYangNote", "运输方式及费用：", F::Code, "ChuanYangNote/运输方式", true},
        {"YSBiaoZhunNote", "验收标准：", F::Code, "YSBiaoZhunNote/验收标准"},
        {"OtherNote", "其他事项：", F::Code, "OtherNote/其他事项"},
        {"Note", "备    注：", F::Code, "ConNote/备注", true},
        {"DlyNote", "", F::Text, nullptr, false, false, false},
        {"MPRTCodeName", "", F::Code, "MPRTCode", false, false, false},
        {"MPRTSpec", "", F::Text, nullptr, false, false, false},
        {"MPRTMF", "", F::Text, nullptr, false, false, false},
        {"MPRTKZ", "", F::Text, nullptr, false, false, false},
        {"SelfBankNo", "", F::Text, nullptr, false, false, false},
        {"CPCFNo", "", F::Text, nullptr, false, false, false},
        {"CPCFBi", "", F::Text, nullptr, false, false, false},
        {"CPRanHouGY", "", F::Text, nullptr, false, false, false},
        {"CPZHName", "", F::Text, nullptr, false, false, false},
    };
    // Apart from XHNo, these fields are also columns of the detail grid in the domestic list.
    // PriceUnit holds the currency, as its caption says, while OrderUnit holds the unit of the
    // quantity.
    d.lines = {
        text("v1XHNo", "序号", "XHNo", 40),
        button("v1Column8", "产品编号", "PRTCode", 90),
        fixed("v1PRTCodeName", "产品名称", "PRTCodeName"),
        fixed("v1PRTspec", "规格型号", "PRTspec"),
        hidden("v1PRTColor", "颜色", "PRTColor"),
        hidden("v1SOrdDefStr4", "颜色英文", "SOrdDefStr4"),
        button("v1Column6", "门幅", "PRTMF"),
        button("v1Column7", "克重", "PRTKZ"),
        text("v1PRTHX", "花型花号", "PRTHX"),
        number("v1PRTOrderQty", "数量", "PRTOrderQty", true),
        button("v1OrderUnit", "数量单位", "OrderUnit"),
        number("v1PRTPrice", "单价", "PRTPrice"),
        button("v1PriceUnit", "币种", "PriceUnit"),
        text("v1SOrdDefNote1", "备注", "SOrdDefNote1", 150),
    };
    return d;
}

TfrmConInPutNX::TfrmConInPutNX(QWidget* owner) : TfrmConInPutBase(DomesticConInPutDesign(), owner) {}
