/*
 * Describes the export contract entry dialog as data and passes it to the shared base dialog. The
 * design holds the texts and defaults, the header fields and the line columns; the class itself
 * adds only its constructor here, so a change to this dialog's fields or columns is made in the
 * design.
 */
#include "module/orders/U_ConInPut.h"

#include "module/orders/ConInPutLines.h"

namespace {

using F = ConHeaderField;

ConInPutDesign exportDesign()
{
    using namespace coninput;
    ConInPutDesign d;
    d.formName = QStringLiteral("frmConInPut");
    d.caption = QStringLiteral("外销合同录入");
    d.kind = QStringLiteral("外销");
    d.mainPrefix = QStringLiteral("JW");
    d.layoutName = QStringLiteral("指示单录入1");
    d.defaultSeller = QStringLiteral("SHAOXING OMBRELIN IMP.&EXP. CO.,LTD.");
    d.currency = QStringLiteral("USD");
    d.exportKind = true;
    d.storeCellsAtOnce = true;
    // These names, like those in bankDetails, also occur as fields in d.header below; renaming a
    // field there means renaming it here too. The three bank details are part of the seller's list
    // as well.
    d.sellerDetails = {QStringLiteral("SYRAddress"), QStringLiteral("BankNo"), QStringLiteral("BankName"),
                       QStringLiteral("BankAddress"), QStringLiteral("BankSelfFastNo"), QStringLiteral("TelNo"),
                       QStringLiteral("FaxNo"), QStringLiteral("EmailNo")};
    d.bankDetails = {QStringLiteral("BankName"), QStringLiteral("BankAddress"), QStringLiteral("BankSelfFastNo")};
    // Each entry starts with the column name and its caption; values left out at the end take the
    // defaults of ConHeaderField. The entries from conDefstr1 to CPZHName have no caption and set
    // the last flag to false, unlike the fields above them.
    d.header = {
        {"ConNo", "合 同 号：", F::Fixed},
        {"OrdDate", "制单日期：", F::Date},
        {"DlyDate", "交货日期：", F::Date},
        {"ConPerson1", "业 务 员："},
        {"KHConNo", "PO#："},
        {"CustomerNoName", "客    户：", F::Code, "CustomerNo", false, true},
        {"condefstr10", "客户简称：", F::Fixed},
        {"SYRName", "公司台头：", F::Code, "SYRName/公司台头"},
        {"SYRAddress", "公司地址："},
        {"TelNo", "电    话："},
        {"FaxNo", "传    真："},
        {"BankNo", "银行账号：", F::Code, "BankNo/银行账号", true},
        {"BankName", "开 户 行："},
        {"BankAddress", "银行地址："},
        {"BankSelfFastNo", "银行代码："},
        {"EmailNo", "邮    件："},
        {"FromPlace", "装船口岸：", F::Code, "FromPlace/装船口岸", true, true},
        {"ToPlace", "目 的 地：", F::Code, "ToPlace/目的地", true, true},
        {"PriceNote", "价格术语：", F::Code, "PriceNote/价格术语", true},
        {"QtyNote", "溢 短 装：", F::Code, "QtyNote/溢短装", true},
        {"Payment", "付款方式：", F::Code, "Payment/付款方式"},
        {"ShippMent", "运输方式：", F::Code, "ShippMent/运输方式", true},
        {"DlyNote", "交期说明：", F::Code, "DlyNote/交期说明", true},
        {"ConPerson2", "收 货 人：", F::Code, "ConPerson2/收货人", true, true},
        {"conDefstr2", "收货公司地址："},
        {"conDefstr3", "收货公司电话："},
        {"conDefstr4", "收货公司传真："},
        {"ConPerson3", "通 知 人：", F::Code, "ConPerson3/通知人", true, true},
        {"conDefstr6", "通知公司地址："},
        {"conDefstr7", "通知公司电话："},
        {"conDefstr8", "通知公司传真："},
        {"condefNote1", "公司注册地址："},
        {"condefnote2", "备注1："},
        {"condefnote3", "备注2："},
        {"conDefstr1", "", F::Text, nullptr, false, false, false},
        {"conDefstr5", "", F::Text, nullptr, false, false, false},
        {"BankFastNo", "", F::Text, nullptr, false, false, false},
        {"MidBank", "", F::Text, nullptr, false, false, false},
        {"CPCFNo", "", F::Text, nullptr, false, false, false},
        {"CPCFBi", "", F::Text, nullptr, false, false, false},
        {"CPRanHouGY", "", F::Text, nullptr, false, false, false},
        {"CPZHName", "", F::Text, nullptr, false, false, false},
    };
    // The position in this list matters, because the loop below picks columns by index. The
    // helpers text, button, fixed, hidden and number come from coninput and set the kind of
    // column.
    d.lines = {
        text("v1XHNo", "序号", "XHNo", 40),
        button("v1Column9", "产品编号", "PRTCode", 90),
        fixed("v1PRTCodeName", "英文品名", "PRTCodeName"),
        fixed("v1PRTspec", "规格成份", "PRTspec"),
        hidden("v1PRTColor", "颜色", "PRTColor"),
        hidden("v1SOrdDefStr4", "颜色英文", "SOrdDefStr4"),
        text("v1PRTHX", "花型花号", "PRTHX"),
        button("v1Column7", "门幅", "PRTMF"),
        button("v1Column8", "克重", "PRTKZ"),
        number("v1PRTOrderQty", "数量", "PRTOrderQty", true),
        button("v1OrderUnit", "数量单位", "OrderUnit"),
        number("v1PRTPrice", "单价", "PRTPrice"),
        button("v1PriceUnit", "币种", "PriceUnit"),
        number("v1KgQty", "公斤数量", "KgQty"),
        number("v1KgPrice", "公斤单价", "KgPrice"),
        text("v1SOrdDefNote1", "备注", "SOrdDefNote1", 150),
    };
    // Counting from 0, 13 and 14 are KgQty and KgPrice: they stay in the design but are neither
    // shown nor editable. Adding or removing a column before them shifts these numbers, and the
    // loop would then hide the wrong columns.
    for (int i : {13, 14}) {
        d.lines[i].visible = false;
        d.lines[i].editable = false;
    }
    return d;
}

}  // namespace

// The design is built afresh for each dialog, so nothing in it is shared between two open ones.
TfrmConInPut::TfrmConInPut(QWidget* owner) : TfrmConInPutBase(exportDesign(), owner) {}
