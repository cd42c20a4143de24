/*
 * Describes the shipping plan list as data for the shared list base: filters, tabs, columns, audit
 * steps, delete checks and the print query. A plan has status 0 until its audit sets 1, and the
 * tabs, the audit actions and the delete condition all rest on these two values. The design is
 * built once and serves both this list and the picker of the invoice and freight dialogs, so a
 * change to it affects both.
 */
#include "module/shipping/U_ProductOrderNewList_CY.h"

#include "module/shipping/U_OrderInPut_CY.h"

namespace {

// Builds either direction of the audit: true moves status 0 to 1 under the button TChk, false
// moves 1 back to 0 under TNOChk. The tabs name the same buttons, so a renamed button must be
// changed in both places.
ShipStatusAction audit(bool on)
{
    ShipStatusAction a;
    a.button = on ? QStringLiteral("TChk") : QStringLiteral("TNOChk");
    a.caption = on ? QStringLiteral("审核") : QStringLiteral("撤销审核");
    a.from = on ? QStringLiteral("0") : QStringLiteral("1");
    a.to = on ? QStringLiteral("1") : QStringLiteral("0");
    a.action = on ? QStringLiteral("出运单审核") : QStringLiteral("出运单撤销审核");
    a.eventLabel = QStringLiteral("出运单号：");
    a.eventField = QStringLiteral("CYNO");
    a.done = on ? QStringLiteral("审核成功！") : QStringLiteral("撤销审核成功！");
    a.failed = on ? QStringLiteral("审核失败！") : QStringLiteral("撤销审核失败！");
    return a;
}

ShipListDesign planListDesign()
{
    ShipListDesign d;
    d.formName = QStringLiteral("frmProductOrderNewList_CY");
    d.caption = QStringLiteral("出运计划");
    d.pickerFormName = QStringLiteral("frmProductOrderNewList_CY_Sel");
    d.pickerCaption = QStringLiteral("出运计划选择");
    d.mainTable = QStringLiteral("JYOrderCY_Main");
    d.procedure = QStringLiteral("P_View_Order_CY");
    d.filters = {
        {"出运单号", "CYNO", true},
        {"客    户", "CustomerNoName"},
        {"合同号", "ConNo", true},
    };
    // Edit and delete are named on the unaudited tab only, so an audited plan must first have its
    // audit undone. The 全部 tab has no status and names no buttons.
    const QStringList edit{QStringLiteral("TBEdit"), QStringLiteral("TBDel")};
    d.tabs = {
        {QStringLiteral("未审核"), QStringLiteral("0"), edit + QStringList{QStringLiteral("TChk")}, edit},
        {QStringLiteral("已审核"), QStringLiteral("1"), {QStringLiteral("TNOChk")}, {}},
        {QStringLiteral("全部"), {}, {}, {}},
    };
    d.mainColumns = ShipListColumns("v1", {
        {"出运单号", "CYNO", 110},
        {"订单号", "OrderNo", 90},
        {"合同号", "ConNo", 90},
        {"客户", "CustomerNoName", 150},
        {"客户简称", "orddefstr10", 70},
        {"申请日期", "OrdDefDate1", 80},
        {"申请人", "OrdPerson1", 60},
        {"业务员", "OrdPerson2", 60},
        {"船运日期", "DlyDate", 80},
        {"出仓日期", "OrdDefDate2", 80},
        {"出货总数量", "ZSordQty1", 80, true, true, "OrderUnit"},
        {"数量单位", "OrderUnit", 60},
        {"注意事项", "MPRTBZNote", 150},
        {"制单人", "Filler", 60},
        {"制单日期", "OrdDate", 80},
    });
    d.detailColumns = ShipListColumns("v2", {
        {"序号", "XHNo", 40},
        {"产品名称", "PrtCodeName", 120},
        {"产品规格", "PRTspec", 120},
        {"颜色", "PRTColor", 70},
        {"颜色(英文)", "SOrddefstr4", 90},
        {"出货数量", "SordQty1", 80, true, true, "OrderUnit"},
        {"数量单位", "OrderUnit", 60},
        {"单价", "PrtPrice", 60},
        {"出货箱数", "SordQty2", 60},
        {"立方数", "SordQty3", 60},
        {"毛重", "SordQty4", 60},
        {"净重", "SordQty5", 60},
        {"匹数", "SordQty6", 60},
        {"备注", "SOrdDefNote1", 150},
    });
    // The same SubId order in which the freight dialog copies the plan's lines.
    d.linesSql = QStringLiteral("select * from JYOrderCY_Sub where MainId=:MainId order by SubId");

    // Invoices and freight entrustments filled from the plan point at its lines.
    d.deleteStatus = QStringLiteral("0");
    d.deleteRefs = {
        {QStringLiteral("select count(*) from JYOrderFB_Sub where Sorddefstr10 in"
                        " (select SubId from JYOrderCY_Sub where MainId=:MainId)"),
         kPlanHasInvoice},
        {QStringLiteral("select count(*) from JYOrderWT_Sub where SOrdDefNote4 in"
                        " (select SubId from JYOrderCY_Sub where MainId=:MainId)"),
         kPlanHasFreight},
    };
    // Lines and money rows go before the head, each by the same MainId, so no statement needs a
    // row that an earlier one removed.
    d.deleteSql = {QStringLiteral("delete from JYOrderCY_Sub where MainId=:MainId"),
                   QStringLiteral("delete from JY_CY_money where MainId=:MainId"),
                   QStringLiteral("delete from JYOrderCY_Main where MainId=:MainId")};
    d.deleteAction = QStringLiteral("出运单删除");
    d.deleteEventLabel = QStringLiteral("指出运单：");
    d.deleteEventField = QStringLiteral("OrderNo");
    d.deleteStale = kPlanMoved;
    d.check = audit(true);
    d.uncheck = audit(false);
    d.templateName = QStringLiteral("出运通知单");
    // The contract values are read with max() in subqueries and not by a join. Two contracts with
    // the same ConNo therefore cannot double the printed lines, and a plan without a contract
    // still prints with these values null.
    d.printSql = QStringLiteral(
        "select A.*, B.*,"
        " (select max(C.SYRName) from JYOrderCon_Main C where C.ConNo=A.conNO) as SYRName1,"
        " (select max(C.ToPlace) from JYOrderCon_Main C where C.ConNo=A.conNO) as ToPlace"
        " from JYOrderCY_Main A inner join JYOrderCY_Sub B on B.MainId=A.MainId"
        " where A.MainId=:MainId order by B.SubId");
    d.notChosen = kPlanNotAudited;
    d.queryClearsFilter = true;
    d.makeEntry = [](QWidget* owner) -> TfrmShipInPutBase* { return new TfrmOrderInPut_CY(owner); };
    return d;
}

}  // namespace

// Built on the first call and kept until the program ends, so the returned reference stays valid
// for every form that uses it.
const ShipListDesign& ShippingPlanListDesign()
{
    static const ShipListDesign d = planListDesign();
    return d;
}

TfrmProductOrderNewList_CY::TfrmProductOrderNewList_CY(QWidget* owner)
    : TfrmShipListBase(ShippingPlanListDesign(), ShipListMode::List, owner)
{
}
