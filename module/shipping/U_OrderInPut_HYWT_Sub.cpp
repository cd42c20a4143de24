/*
 * Fills, checks and writes the freight entrustment dialog on top of the shared entry base. A
 * design record names the tables, header controls and grid columns. A picker returns the key of a
 * plan or order, one query reads its head and lines together, and the fill lists copy row 0 into
 * the header and the rows into the lines. On a save the overridden hooks refuse bad or audited
 * data and write what the controls alone do not supply: the tick boxes, the line amount, the
 * currency and the link to the source line. That link has no grid column, so it has to be carried
 * from fill to save by code.
 */
#include "module/shipping/U_OrderInPut_HYWT_Sub.h"

#include "module/common/U_Fun.h"
#include "module/orders/ConInPutLines.h"

#include "platform/ui/Controls.h"

#include <QCheckBox>

namespace {

using F = ShipHeaderField;
using namespace coninput;

// The document number is WTNo, which is also the control that gets the focus on a save; main and
// sub keys both use the prefix HY.
ShipInPutDesign freightDesign()
{
    ShipInPutDesign d;
    d.formName = QStringLiteral("FrmOrderInPut_HYWT_Sub");
    d.caption = QStringLiteral("货运委托信息");
    d.layoutName = QStringLiteral("货运委托信息TV1");
    d.layoutFolder = QStringLiteral("公用");
    d.mainTable = QStringLiteral("JYOrderWT_Main");
    d.subTable = QStringLiteral("JYOrderWT_Sub");
    d.mainPrefix = QStringLiteral("HY");
    d.subPrefix = QStringLiteral("HY");
    d.numberField = QStringLiteral("WTNo");
    d.numberTaken = kFreightNumberTaken;
    d.deletedMeanwhile = kFreightDeleted;
    d.lineDeletedMeanwhile = kFreightLineDeleted;
    d.customerField.clear();  // the business unit comes from its dictionary list
    d.focusOnSave = QStringLiteral("WTNo");
    d.addLines = true;
    // The key of a code field need not begin with its own column: conDefstr1 and DLYaddress use
    // keys beginning with Payaddress, and POD one beginning with Export. The part after the slash
    // tells such lists apart, so keep both parts when copying an entry.
    d.header = {
        {"WTNo", "委托单号："},
        {"CYNO", "出运单号：", F::Button},
        {"orderNo", "指示单号：", F::Button},
        {"conNo", "合 同 号："},
        {"KHConNo", "PO#    ："},
        {"orddefstr1", "发 货 人："},
        {"CustomerNoName", "经营单位：", F::Code, "CustomerNoName/经营单位"},
        {"vessel", "船    名：", F::Code, "vessel/船名"},
        {"voy", "航    次：", F::Code, "voy/航次"},
        {"ConPerson1", "收 货 人："},
        {"ConPerson2", "通 知 人："},
        {"conDefstr1", "收货地址：", F::Code, "Payaddress/发货地址"},
        {"XYNO", "信用证号："},
        {"BLNo", "B/L No ："},
        {"TDNum", "提单份数："},
        {"original", "正    本："},
        {"Attached", "附    本："},
        {"Payaddress", "运费付至：", F::Code, "Payaddress/运费付至"},
        {"Export", "出口口岸：", F::Code, "Export/出口口岸"},
        {"POD", "目 的 港：", F::Code, "Export/目的港"},
        {"DLYaddress", "装箱地点：", F::Code, "Payaddress/装箱地点"},
        {"DLYDate", "装箱日期：", F::Date},
        {"goodsdate", "货物备妥日期：", F::Date},
        {"shiptime", "装运期限：", F::Date},
        {"Validtime", "有效期限：", F::Date},
        {"ifFp", "是否分批", F::Check},
        {"ifzy", "是否转运", F::Check},
        {"MPRTBZNote", "注意事项：", F::Memo, "MPRTBZNote/注意事项"},
    };
    // PriceUnit, SOrdDefNote4 and Money have no column here. WriteLine stores them, the first two
    // as the fill left them and Money computed.
    d.lines = {
        number("v1XHNO", "序号", "XHNO"),
        fixed("v1PRTCode", "产品编号", "PRTCode", 90),
        fixed("v1PRTCodeName", "产品名称", "PRTCodeName", 110),
        fixed("v1PRTColor", "颜色", "PRTColor", 70),
        fixed("v1PRTspec", "产品规格", "PRTspec", 110),
        number("v1SordQty3", "数量", "SordQty3", true),
        text("v1OrderUnit", "数量单位", "OrderUnit", 60),
        number("v1PRTprice", "单价", "PRTprice"),
        text("v1BJNO", "标记号码", "BJNO", 100),
        number("v1SordQty1", "件数", "SordQty1", true),
        button("v1BGType", "包装式样", "BGType", 90),
        text("v1GoodsNo", "货号", "GoodsNo", 80),
        number("v1SordQty2", "尺码", "SordQty2", true),
        number("v1SordQty4", "毛重", "SordQty4", true),
        button("v1SOrdDefNote3", "成交条件", "SOrdDefNote3", 100),
        text("v1SOrdDefNote1", "备注", "SOrdDefNote1", 150),
    };
    d.linePicks = {{QStringLiteral("BGType"), QStringLiteral("BGTYPE"), QStringLiteral("包装式样"), {}},
                   {QStringLiteral("SOrdDefNote3"), QStringLiteral("SordQty1"), QStringLiteral("成交条件"), {}}};
    return d;
}

// The contract's currency: the one of its first line.
#define CONTRACT_CURRENCY                                                                                    \
    " (select max(CS.PriceUnit) from JYOrderCon_Sub CS where CS.MainId=C.MainId and CS.SubId="               \
    "(select min(CF.SubId) from JYOrderCon_Sub CF where CF.MainId=C.MainId)) as PriceUnit1"

// The plan head, one row per plan line, and its contract's PO# when the plan has none.
const char* const kPlanLinesSql =
    "select M.CYNO, M.conNO as ConNo, M.orderNo as OrderNo, M.DLYDate, M.CustomerNoName, M.ConPerson1, M.conDefstr1,"
    " M.orddefstr3, coalesce(nullif(M.KHConNO,''), C.KhconNo) as KHConNo,"
    " S.SubId, S.XHNo, S.PRTCode, S.PrtCodeName, S.PRTspec, S.PRTColor, S.OrderUnit, S.PRTPrice, S.PRTOrderQty,"
    CONTRACT_CURRENCY
    " from JYOrderCY_Sub S inner join JYOrderCY_Main M on M.MainId=S.MainId"
    " left join JYOrderCon_Main C on C.ConNo=M.conNO"
    " where M.MainId=:MainId order by S.SubId";

// The order head, one row per order line, and its contract's parties.
const char* const kOrderLinesSql =
    "select M.ConNo, M.OrderNo, M.CustomerNoName, M.DLYDate, coalesce(nullif(M.KHConNo,''), C.KhconNo) as KHConNo,"
    " C.ConPerson2, C.ConPerson3, C.conDefstr2, M.MPRTCode, M.MPRTCodeName, M.MPRTSpec,"
    " S.SubId, S.XHNo, S.PRTColor, S.OrderUnit, S.PRTPrice, S.PriceUnit, S.PRTOrderQty"
    " from JYOrder_Sub S inner join JYOrder_Main M on M.MainId=S.MainId"
    " left join JYOrderCon_Main C on C.ConNo=M.ConNo"
    " where M.MainId=:MainId order by S.SubId";

#undef CONTRACT_CURRENCY

// In every fill list the target field comes first and the column of the query second. BLNo, for
// example, takes the plan's orddefstr3.
const QList<ShipFill> kPlanHeaderFill = {
    {"conNo", "ConNo"},
    {"orderNo", "OrderNo"},
    {"CYNO", "CYNO"},
    {"DLYDate", "DLYDate"},
    {"CustomerNoName", "CustomerNoName"},
    {"KHConNo", "KHConNo"},
    {"ConPerson1", "ConPerson1"},
    {"conDefstr1", "conDefstr1"},
    {"BLNo", "orddefstr3"},
};

// SOrdDefNote4 keeps the plan line's SubId. The plan list counts these links before it deletes a
// plan, so dropping the pair would let a plan go while an entrustment still uses it. PriceUnit
// comes from the contract's first line, as the query reads no currency from the plan.
const QList<ShipFill> kPlanLineFill = {
    {"XHNO", "XHNo"},
    {"PRTCode", "PRTCode"},
    {"PRTCodeName", "PrtCodeName"},
    {"PRTspec", "PRTspec"},
    {"PRTColor", "PRTColor"},
    {"OrderUnit", "OrderUnit"},
    {"PRTprice", "PRTPrice"},
    {"SordQty3", "PRTOrderQty"},
    {"PriceUnit", "PriceUnit1"},
    {"SOrdDefNote4", "SubId"},
};

// The contract's parties move up by one place: its ConPerson2 becomes ConPerson1 here, ConPerson3
// becomes ConPerson2 and conDefstr2 becomes conDefstr1.
const QList<ShipFill> kOrderHeaderFill = {
    {"conNo", "ConNo"},
    {"orderNo", "OrderNo"},
    {"CustomerNoName", "CustomerNoName"},
    {"DLYDate", "DLYDate"},
    {"ConPerson1", "ConPerson2"},
    {"KHConNo", "KHConNo"},
    {"ConPerson2", "ConPerson3"},
    {"conDefstr1", "conDefstr2"},
};

// Product code, name and specification come from the order's head and so repeat on each line;
// colour, unit, price, currency and quantity belong to the line. SOrdDefNote4 holds an order
// line's SubId here, not a plan line's.
const QList<ShipFill> kOrderLineFill = {
    {"XHNO", "XHNo"},
    {"PRTCode", "MPRTCode"},
    {"PRTCodeName", "MPRTCodeName"},
    {"PRTspec", "MPRTSpec"},
    {"PRTColor", "PRTColor"},
    {"OrderUnit", "OrderUnit"},
    {"PRTprice", "PRTPrice"},
    {"PriceUnit", "PriceUnit"},
    {"SordQty3", "PRTOrderQty"},
    {"SOrdDefNote4", "SubId"},
};

}  // namespace

// The controls are looked up by field name, so the names in these loops must match the header
// entries of the design; a name that finds no control of the expected type is skipped without a
// message.
TFrmOrderInPut_HYWT_Sub::TFrmOrderInPut_HYWT_Sub(QWidget* owner) : TfrmShipInPutBase(freightDesign(), owner)
{
    // Filled by the pickers only: the plan link is what the lines were filled from.
    for (const char* f : {"CYNO", "orderNo"})
        if (auto* e = qobject_cast<QLineEdit*>(headerControl(QString::fromUtf8(f))))
            e->setReadOnly(true);
    // The tick boxes store "T"/"F", not the binders' 1/0: read and written here only.
    for (const char* f : {"ifFp", "ifzy"})
        if (auto* c = qobject_cast<QCheckBox*>(headerControl(QString::fromUtf8(f)))) {
            ui::setTag(c, 0);
            ticks_.insert(QString::fromUtf8(f), c);
        }
}

// Field names are compared without regard to case. A button of another field does nothing here.
void TFrmOrderInPut_HYWT_Sub::ButtonClicked(const QString& field)
{
    if (field.compare(QLatin1String("CYNO"), Qt::CaseInsensitive) == 0)
        CYNOBtnClick();
    else if (field.compare(QLatin1String("orderNo"), Qt::CaseInsensitive) == 0)
        orderNoBtnClick();
}

void TFrmOrderInPut_HYWT_Sub::CYNOBtnClick()
{
    // An empty key means nothing was chosen, and the dialog stays as it was.
    const QString key = PickShippingPlan();
    if (!key.isEmpty())
        FillFromPlan(key);
}

void TFrmOrderInPut_HYWT_Sub::orderNoBtnClick()
{
    // The user picks an order line, but the key asked for is its MainId, so the whole order is
    // filled in and not just that line.
    const QString key = PickOrderLine(QStringLiteral("MainId"));
    if (!key.isEmpty())
        FillFromOrder(key);
}

void TFrmOrderInPut_HYWT_Sub::FillFromPlan(const QString& planMainId)
{
    // The query starts from the plan's lines, so a plan without lines returns no row, just like an
    // unknown key. Both leave the header and lines untouched.
    const db::RowSet rows = ADOTemp.connection().select(QString::fromUtf8(kPlanLinesSql),
                                                        {{QStringLiteral("MainId"), planMainId.trimmed()}});
    if (rows.rowCount() == 0)
        return;
    FillHeader(rows, 0, kPlanHeaderFill);
    // Must follow FillHeader, which has just set conNo: contract A12 proposes WT_A12. It replaces
    // a number already typed, and a second entrustment for the same contract gets the same
    // proposal.
    setHeaderText(QStringLiteral("WTNo"), QStringLiteral("WT_") + headerText(QStringLiteral("conNo")));
    // The plan's lines take the place of every line shown; stored ones go with the next save.
    ReplaceLines(rows, kPlanLineFill);
}

// Works like FillFromPlan but reads the order's lines, and it has to blank CYNO itself because the
// order's header list does not set that field. Otherwise the number of a plan filled earlier would
// stay beside lines that came from an order.
void TFrmOrderInPut_HYWT_Sub::FillFromOrder(const QString& orderMainId)
{
    const db::RowSet rows = ADOTemp.connection().select(QString::fromUtf8(kOrderLinesSql),
                                                        {{QStringLiteral("MainId"), orderMainId.trimmed()}});
    if (rows.rowCount() == 0)
        return;
    FillHeader(rows, 0, kOrderHeaderFill);
    setHeaderText(QStringLiteral("CYNO"), {});  // filled from no plan
    setHeaderText(QStringLiteral("WTNo"), QStringLiteral("WT_") + headerText(QStringLiteral("conNo")));
    ReplaceLines(rows, kOrderLineFill);
}

// A returned text refuses the save and an empty one lets it go on. A number made only of spaces
// counts as missing.
QString TFrmOrderInPut_HYWT_Sub::CheckBeforeSave()
{
    if (headerText(QStringLiteral("WTNo")).trimmed().isEmpty())
        return kFreightNoNumber;
    // An entrustment keeps at least one line, so it never drops out of the list.
    if (Order_Sub.isEmpty())
        return kFreightNoLines;
    return {};
}

// Tests the stored record and not what the dialog shows; a status that is not blank refuses the
// save.
QString TFrmOrderInPut_HYWT_Sub::CheckStored(const db::Record& main)
{
    // Audited at another station since the dialog opened: the audit stands.
    return main.field(QStringLiteral("status")).asString().trimmed().isEmpty() ? QString() : kFreightAudited;
}

bool TFrmOrderInPut_HYWT_Sub::WriteHeader(db::Record& main, bool isNew)
{
    // Set for a new record only, so later edits keep the first fill time, which is taken from the
    // server and not from this station's clock.
    if (isNew)
        main.setValue(QStringLiteral("filltime"), GetServerDateTime(ADOTemp));
    // Blank is the unaudited state CheckStored looks for. Writing it here would wipe out an audit
    // if CheckStored had not refused audited records first.
    main.setValue(QStringLiteral("status"), QString());
    main.setValue(QStringLiteral("ifFp"), tick("ifFp") ? QStringLiteral("T") : QStringLiteral("F"));
    main.setValue(QStringLiteral("ifzy"), tick("ifzy") ? QStringLiteral("T") : QStringLiteral("F"));
    return true;
}

void TFrmOrderInPut_HYWT_Sub::WriteLine(db::Record& line)
{
    for (const char* f : {"SordQty1", "SordQty2", "SordQty3", "SordQty4", "PRTprice"})
        line.setValue(QString::fromUtf8(f), lineNumber(QString::fromUtf8(f)));
    // The amount depends on SordQty3 and PRTprice alone and is worked out again on each write;
    // packages, size and gross weight do not enter into it.
    line.setValue(QStringLiteral("Money"),
                  ShipLineAmount(lineNumber(QStringLiteral("SordQty3")), lineNumber(QStringLiteral("PRTprice"))));
    // Without this the currency and the source link from the fill would be lost, since no grid
    // column carries them.
    for (const char* f : {"PriceUnit", "SOrdDefNote4"})
        line.setValue(QString::fromUtf8(f), lineText(QString::fromUtf8(f)));
}

// Only the stored text T ticks a box, so F, blank or anything else shows as unticked and is stored
// as F by the next save.
void TFrmOrderInPut_HYWT_Sub::AfterLoad(const db::Query& main)
{
    setHeaderText(QStringLiteral("MPRTBZNote"), main.field(QStringLiteral("MPRTBZNote")).asString().trimmed());
    for (const char* f : {"ifFp", "ifzy"})
        setTick(f, main.field(QString::fromUtf8(f)).asString().trimmed() == QLatin1String("T"));
}

void TFrmOrderInPut_HYWT_Sub::setTick(const char* name, bool on)
{
    if (QCheckBox* c = tickBox(QString::fromUtf8(name)))
        c->setChecked(on);
}

// A box that was not found reads as unticked, so WriteHeader then stores F.
bool TFrmOrderInPut_HYWT_Sub::tick(const char* name) const
{
    QCheckBox* c = tickBox(QString::fromUtf8(name));
    return c && c->isChecked();
}
