/*
 * Supplies what is particular to one entry dialog, while the base form does the general work. A
 * design object names the tables, header controls and grid columns. Picking an order yields its
 * MainId, and one query on that key feeds both header and lines through two lists of target and
 * source names. The lines shown live in Order_Sub, whose current row the line readers use, so a
 * check that walks the lines moves that row. For a save, one override refuses incomplete input and
 * two others add the values that the visible controls do not supply.
 */
#include "module/shipping/U_OrderInPut_CY.h"

#include "module/orders/ConInPutLines.h"

namespace {

using F = ShipHeaderField;
using namespace coninput;

// Field names used here must agree with the two fill lists and with the names read in
// CheckBeforeSave and WriteLine, since they are joined by plain strings and a misspelt one is not
// caught when compiling.
ShipInPutDesign planDesign()
{
    ShipInPutDesign d;
    d.formName = QStringLiteral("frmOrderInPut_CY");
    d.caption = QStringLiteral("出货计划");
    d.layoutName = QStringLiteral("出货计划");
    d.mainTable = QStringLiteral("JYOrderCY_Main");
    d.subTable = QStringLiteral("JYOrderCY_Sub");
    d.mainPrefix = QStringLiteral("CY");
    d.subPrefix = QStringLiteral("CS");
    d.numberField = QStringLiteral("CYNO");
    d.numberTaken = kPlanNumberTaken;
    d.deletedMeanwhile = kPlanDeleted;
    d.lineDeletedMeanwhile = kPlanLineDeleted;
    d.customerShortField = QStringLiteral("orddefstr10");
    d.header = {
        {"CYNO", "出运单号："},
        {"OrdDate", "制单日期：", F::Date},
        {"OrdDefDate1", "申请日期：", F::Date},
        {"OrdPerson1", "申 请 人：", F::Code, "OrdPerson2/业务员"},
        {"orderNo", "指示单号：", F::Button},
        {"conNO", "合 同 号："},
        {"KHConNO", "PO#："},
        {"CustomerNoName", "客    户：", F::Code, "CustomerNo", true},
        {"OrdPerson2", "业 务 员：", F::Code, nullptr, false, true},
        {"DLYDate", "船运日期：", F::Date},
        {"orddefstr1", "货代公司："},
        {"orddefstr2", "柜    型："},
        {"orddefstr6", "出运方式："},
        {"orddefstr4", "付款方式："},
        {"orddefstr5", "价格术语："},
        {"orddefstr3", "BIN NO："},
        {"orddefstr7", "发票格式："},
        {"OrdDefDate2", "出仓日期：", F::Date},
        {"ConPerson1", "收 货 人："},
        {"conDefstr1", "收货公司地址："},
        {"ConPerson2", "通 知 人："},
        {"conDefstr2", "通知公司地址："},
        {"orddefstr10", "客户简称："},
        {"MPRTBZNote", "注意事项：", F::Memo, "MPRTBZNote/包装要求"},
        {"LBNameNote", "标签内容：", F::Memo},
        {"MaiTouNote", "唛头内容：", F::Memo},
        {"MPRTSCTeBieNote", "", F::Hidden},
    };
    // There is no amount column: WriteLine works the amount out from quantity and price. PRTCode,
    // PriceUnit, PRTOrderQty and Sorddefstr1, 2 and 10 are also filled from the order without
    // being shown.
    d.lines = {
        fixed("v1XHNo", "序号", "XHNo", 40),
        text("v1PrtCodeName", "产品名称", "PrtCodeName", 120),
        text("v1PRTspec", "产品规格", "PRTspec", 120),
        text("v1PRTMF", "门幅", "PRTMF", 60),
        text("v1PRTKZ", "克重", "PRTKZ", 60),
        button("v1PRTColor", "颜色", "PRTColor", 80),
        text("v1SOrddefstr4", "颜色(英文)", "SOrddefstr4", 90),
        number("v1SordQty1", "出货数量", "SordQty1", true),
        fixed("v1OrderUnit", "数量单位", "OrderUnit", 60),
        number("v1PRTPrice", "单价", "PRTPrice"),
        number("v1SordQty2", "出货箱数", "SordQty2"),
        number("v1SordQty3", "立方数", "SordQty3"),
        number("v1SordQty4", "毛重", "SordQty4"),
        number("v1SordQty5", "净重", "SordQty5"),
        number("v1SordQty6", "匹数", "SordQty6"),
        text("v1SOrdDefNote1", "备注", "SOrdDefNote1", 150),
    };
    // A line an invoice or a freight entrustment was filled from stays with its plan.
    d.lineRefs = {{QStringLiteral("select count(*) from JYOrderFB_Sub where Sorddefstr10=:SubId"),
                   QStringLiteral("该明细已开发票，不能删除！")},
                  {QStringLiteral("select count(*) from JYOrderWT_Sub where SOrdDefNote4=:SubId"),
                   QStringLiteral("该明细已做货运委托，不能删除！")}};
    d.linePicks = {{QStringLiteral("PRTColor"), QStringLiteral("OrdColor"), QStringLiteral("颜色"),
                    QStringLiteral("SOrddefstr4")}};
    return d;
}

// The order head, its sales contract's terms and one row per order line. The order's own
// PO# counts before the contract's.
const char* const kOrderLinesSql =
    "select M.MainId, M.OrderNo, M.ConNo, M.CustomerNoName, M.CustomerNo, M.DLYDate, M.OrdPerson2,"
    " M.LBNameNote, M.MaiTouNote, M.MPRTCode, M.MPRTCodeName, M.MPRTSpec, M.MPRTMF, M.MPRTKZ,"
    " coalesce(nullif(M.KHConNo,''), C.KhconNo) as KhconNo, C.ConPerson2, C.ConPerson3, C.conDefstr2,"
    " C.conDefstr6, C.condefstr10, C.priceNote, C.Payment, C.ShippMent,"
    " S.SubId, S.XHNo, S.PRTOrderQty, S.SOrddefstr1, S.SOrddefstr2, S.SOrddefstr4, S.PRTColor, S.OrderUnit,"
    " S.PRTPrice, S.PriceUnit"
    " from JYOrder_Sub S inner join JYOrder_Main M on M.MainId=S.MainId"
    " left join JYOrderCon_Main C on C.ConNo=M.ConNo"
    " where M.MainId=:MainId order by S.SubId";

// Each pair is the plan's field, then the query's column. The contract's parties move down one
// place: its ConPerson2 and conDefstr2 become the plan's ConPerson1 and conDefstr1, its ConPerson3
// and conDefstr6 the plan's ConPerson2 and conDefstr2.
const QList<ShipFill> kHeaderFill = {
    {"conNO", "ConNo"},
    {"orderNo", "OrderNo"},
    {"CustomerNoName", "CustomerNoName"},
    {"DLYDate", "DLYDate"},
    {"OrdPerson2", "OrdPerson2"},
    {"KHConNO", "KhconNo"},
    {"LBNameNote", "LBNameNote"},
    {"MaiTouNote", "MaiTouNote"},
    {"ConPerson1", "ConPerson2"},
    {"ConPerson2", "ConPerson3"},
    {"conDefstr1", "conDefstr2"},
    {"conDefstr2", "conDefstr6"},
    {"orddefstr4", "Payment"},
    {"orddefstr5", "priceNote"},
    {"orddefstr6", "ShippMent"},
    {"orddefstr10", "condefstr10"},
};

// The ordered quantity goes to two fields: PRTOrderQty keeps it, while SordQty1 starts from it and
// can be typed over. An order line of 500 thus proposes 500 to ship. Sorddefstr10 holds the SubId
// of the order line, the link back to the order.
const QList<ShipFill> kLineFill = {
    {"XHNo", "XHNo"},
    {"PRTCode", "MPRTCode"},
    {"PrtCodeName", "MPRTCodeName"},
    {"PRTspec", "MPRTSpec"},
    {"PRTMF", "MPRTMF"},
    {"PRTKZ", "MPRTKZ"},
    {"PRTOrderQty", "PRTOrderQty"},
    {"Sorddefstr1", "SOrddefstr1"},
    {"Sorddefstr2", "SOrddefstr2"},
    {"SOrddefstr4", "SOrddefstr4"},
    {"PRTColor", "PRTColor"},
    {"OrderUnit", "OrderUnit"},
    {"PRTPrice", "PRTPrice"},
    {"PriceUnit", "PriceUnit"},
    {"SordQty1", "PRTOrderQty"},
    {"Sorddefstr10", "SubId"},
};

}  // namespace

TfrmOrderInPut_CY::TfrmOrderInPut_CY(QWidget* owner) : TfrmShipInPutBase(planDesign(), owner) {}

// Only the order button is handled here. The comparison ignores case because field names are spelt
// with varying capitals across the tables and lists.
void TfrmOrderInPut_CY::ButtonClicked(const QString& field)
{
    if (field.compare(QLatin1String("orderNo"), Qt::CaseInsensitive) == 0)
        orderNoBtnClick();
}

// Asks the picker for the order's MainId rather than the line's SubId, because the fill takes the
// whole order; an empty key leaves the plan as it is.
void TfrmOrderInPut_CY::orderNoBtnClick()
{
    const QString key = PickOrderLine(QStringLiteral("MainId"));
    if (!key.isEmpty())
        FillFromOrder(key);
}

void TfrmOrderInPut_CY::FillFromOrder(const QString& orderMainId)
{
    const db::RowSet rows = ADOTemp.connection().select(QString::fromUtf8(kOrderLinesSql),
                                                        {{QStringLiteral("MainId"), orderMainId.trimmed()}});
    if (rows.rowCount() > 0) {
        FillHeader(rows, 0, kHeaderFill);
        const int conNo = rows.indexOf(u"ConNo");
        // The number is derived from the contract and replaces the one shown: contract A12 gives
        // CY_A12. A second plan for the same contract therefore starts with the same number.
        setHeaderText(QStringLiteral("CYNO"), QStringLiteral("CY_") + rows.text(0, conNo).trimmed());
    }
    // The order's lines take the place of every line shown, stored ones included: the save
    // replaces them, so a plan never holds the lines of two fills.
    ReplaceLines(rows, kLineFill);
}

// Returns the message of the first rule broken, or an empty string when the plan may be saved. The
// order of the tests decides which message the user sees first.
QString TfrmOrderInPut_CY::CheckBeforeSave()
{
    if (headerText(QStringLiteral("orderNo")).trimmed().isEmpty())
        return kPlanNoOrder;
    if (headerText(QStringLiteral("CYNO")).trimmed().isEmpty())
        return kPlanNoNumber;
    if (headerText(QStringLiteral("orddefstr10")).trimmed().isEmpty())
        return kPlanNoShortName;
    if (Order_Sub.isEmpty())
        return kPlanNoLines;
    // Walking the lines moves the current row, so a refusal leaves Order_Sub on the line whose
    // price is wanting.
    for (int r = 0; r < Order_Sub.recordCount(); ++r) {
        Order_Sub.moveTo(r);
        const db::DataField price = Order_Sub.field(QStringLiteral("PRTPrice"));
        // Null, blank and zero are all refused; a negative price passes this test.
        if (price.isNull() || price.asString().trimmed().isEmpty() || price.asFloat() == 0)
            return kPlanNoPrice;
    }
    if (headerText(QStringLiteral("orddefstr5")).trimmed().isEmpty())
        return kPlanNoPriceTerm;
    return {};
}

bool TfrmOrderInPut_CY::WriteHeader(db::Record& main, bool isNew)
{
    // Status is set on a new plan only, so saving an existing one leaves the stored status
    // untouched.
    if (isNew)
        main.setValue(QStringLiteral("status"), QStringLiteral("0"));
    return true;
}

void TfrmOrderInPut_CY::WriteLine(db::Record& line)
{
    line.setValue(QStringLiteral("OrderNo"), headerText(QStringLiteral("orderNo")).trimmed());
    // PRTOrderQty has no grid column, so it has to be carried over from the filled line here along
    // with the editable figures.
    for (const char* f : {"PRTOrderQty", "PRTPrice", "SordQty1", "SordQty2", "SordQty3", "SordQty4", "SordQty5",
                          "SordQty6"})
        line.setValue(QString::fromUtf8(f), lineNumber(QString::fromUtf8(f)));
    // Calculated afresh at each save from the shipped quantity, not the ordered one: if 500 were
    // ordered and 480 are shipped, the amount is based on 480.
    line.setValue(QStringLiteral("PRTmoney"),
                  ShipLineAmount(lineNumber(QStringLiteral("SordQty1")), lineNumber(QStringLiteral("PRTPrice"))));
    // None of these five has a grid column. Sorddefstr10 matters most, as without it the stored
    // line would lose its link to the order line.
    for (const char* f : {"PriceUnit", "Sorddefstr10", "PRTCode", "Sorddefstr1", "Sorddefstr2"})
        line.setValue(QString::fromUtf8(f), lineText(QString::fromUtf8(f)));
}
