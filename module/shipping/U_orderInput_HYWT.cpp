/*
 * Gives the shared list form what it needs to show freight entrustments, which is a design built
 * once and three overridden steps. The design carries the tabs, columns, delete statements, print
 * query and audit actions as data, and the base class is constructed with it. OpenList then reads
 * head and lines joined, so one entrustment can fill several rows. ChangeRowStatus works on the
 * head alone, through the current row's key, and trusts the database rather than the row on screen
 * for the status. An empty or null status means unaudited and "1" means audited.
 */
#include "module/shipping/U_orderInput_HYWT.h"

#include "module/common/OperRules.h"
#include "module/common/U_Fun.h"
#include "module/host/U_DataLink.h"
#include "module/shipping/U_OrderInPut_HYWT_Sub.h"
#include "platform/data/Connection.h"
#include "platform/data/Types.h"

namespace {

// Both directions come from one place so that they stay mirror images. ChangeRowStatus demands
// that the stored status still equals from, then writes to. Auditing goes from empty to "1",
// undoing goes from "1" to empty, and the empty target is what selects the branch that clears the
// auditor.
ShipStatusAction audit(bool on)
{
    ShipStatusAction a;
    a.button = on ? QStringLiteral("TChk") : QStringLiteral("TNOChk");
    a.caption = on ? QStringLiteral("审核") : QStringLiteral("撤销审核");
    a.from = on ? QString() : QStringLiteral("1");
    a.to = on ? QStringLiteral("1") : QString();
    a.action = on ? QStringLiteral("货运委托审核") : QStringLiteral("货运委托撤销审核");
    a.eventLabel = QStringLiteral("委托单号：");
    a.eventField = QStringLiteral("WTNo");
    a.done = on ? QStringLiteral("审核成功") : QStringLiteral("撤销成功");
    a.failed = on ? QStringLiteral("审核失败") : QStringLiteral("撤销失败");
    return a;
}

ShipListDesign freightListDesign()
{
    ShipListDesign d;
    d.formName = QStringLiteral("frmorderInput_HYWT");
    d.caption = QStringLiteral("货运委托");
    d.layoutFolder = QStringLiteral("公用");
    d.mainTable = QStringLiteral("JYOrderWT_Main");
    d.statusNullAs = QString();
    d.filters = {
        {"委托单号", "WTNo"},
        {"经营单位", "CustomerNoName"},
        {"合 同 号", "conNo"},
        {"PO #", "KHConNo"},
    };
    // Only the unaudited tab names the edit and delete buttons; an audited entrustment has to go
    // back through TNOChk before it can be changed.
    const QStringList edit{QStringLiteral("TBEdit"), QStringLiteral("TBDel")};
    d.tabs = {
        {QStringLiteral("未审核"), QString(), edit + QStringList{QStringLiteral("TChk")}, edit},
        {QStringLiteral("已审核"), QStringLiteral("1"), {QStringLiteral("TNOChk")}, {}},
        {QStringLiteral("完成"), {}, {}, {}},
    };
    d.mainColumns = ShipListColumns("v1", {
        {"委托单号", "WTNo", 100},
        {"合同号", "conNo", 90},
        {"经营单位", "CustomerNoName", 150},
        {"装运期限", "shiptime", 80},
        {"发货人", "orddefstr1", 120},
        {"PO#", "KHConNo", 90},
        {"B/L NO", "BLNo", 80, false},
        {"船名", "vessel", 100},
        {"航次", "voy", 60},
        {"收货人", "ConPerson1", 120},
        {"信用证号", "XYNO", 80},
        {"出口口岸", "Export", 70},
        {"提单份数", "TDNum", 60},
        {"运费付至", "Payaddress", 90, false},
        {"目的港", "POD", 80},
        {"装箱日期", "DLYDate", 80},
        {"装箱地址", "DLYaddress", 100},
        {"标记号码", "BJNO", 80},
        {"包装式样", "BGType", 70},
        {"货名规格", "PRTspec", 110},
        {"成交条件", "SOrdDefNote3", 90},
        {"产品名称", "PRTCodeName", 100},
        {"产品编号", "PRTCode", 80},
        {"数量", "SordQty3", 70},
        {"数量单位", "OrderUnit", 60},
        {"单价", "PRTprice", 60},
    });
    // The column table holds just caption, field, width and an optional flag, so the date editor
    // is attached afterwards by field name. If shiptime is renamed in the table, this loop matches
    // nothing and the column silently loses its editor and format.
    for (ui::ColumnSpec& c : d.mainColumns)
        if (c.field == QLatin1String("shiptime")) {
            c.editor = ui::EditorKind::Date;
            c.displayFormat = QStringLiteral("yyyy-MM-dd");
        }
    d.deleteStatus = QString();
    // Lines come before their head, so statements run in this order never leave lines pointing at
    // a head that is gone.
    d.deleteSql = {QStringLiteral("delete from JYOrderWT_Sub where MainId=:MainId"),
                   QStringLiteral("delete from JYOrderWT_Main where MainId=:MainId")};
    d.deleteAction = QStringLiteral("货运委托删除");
    d.deleteEventLabel = QStringLiteral("委托单号：");
    d.deleteEventField = QStringLiteral("WTNo");
    d.deleteStale = kFreightMoved;
    d.check = audit(true);
    d.uncheck = audit(false);
    d.templateName = QStringLiteral("货运委托书");
    // The inner join yields one row per line with the head's columns repeated, and nothing for an
    // entrustment without lines. SubId settles the order of lines that share an XHNO.
    d.printSql = QStringLiteral("select A.*, B.* from JYOrderWT_Main A inner join JYOrderWT_Sub B on B.MainId=A.MainId"
                                " where A.MainId=:MainId order by B.XHNO, B.SubId");
    d.copyAndExport = false;
    d.dblClick = ShipDblClick::View;
    d.reloadAfterEdit = true;
    d.makeEntry = [](QWidget* owner) -> TfrmShipInPutBase* { return new TFrmOrderInPut_HYWT_Sub(owner); };
    return d;
}

}  // namespace

const ShipListDesign& FreightListDesign()
{
    // Built on the first call and kept until the program ends, so the reference handed to the base
    // class stays valid for every window.
    static const ShipListDesign d = freightListDesign();
    return d;
}

TfrmorderInput_HYWT::TfrmorderInput_HYWT(QWidget* owner)
    : TfrmShipListBase(FreightListDesign(), ShipListMode::List, owner)
{
}

void TfrmorderInput_HYWT::OpenList(const QString& wsql)
{
    // One row per line; the end date's whole day belongs to the range.
    ADOQueryMain.close();
    ADOQueryMain.clearParams();
    // The wsql text is appended directly behind the date condition, so it must be empty or begin
    // with its own " and ". Sorting by MainId after filltime keeps the lines of one entrustment
    // together when two were filled at the same moment.
    ADOQueryMain.setSql(QStringLiteral("select A.*, B.* from JYOrderWT_Main A inner join JYOrderWT_Sub B"
                                       " on B.MainId=A.MainId where A.filltime>=:beg and A.filltime<:end") +
                        wsql + QStringLiteral(" order by A.filltime, A.MainId, B.XHNO, B.SubId"));
    ADOQueryMain.setParam(QStringLiteral("beg"), db::toDbDateTime(QDateTime(BegDate->date(), {})));
    // The upper bound is midnight of the following day and is excluded: for 1 to 3 March, rows
    // from 1 March 00:00 up to but not including 4 March 00:00 are read.
    ADOQueryMain.setParam(QStringLiteral("end"), db::toDbDateTime(QDateTime(EndDate->date().addDays(1), {})));
    ADOQueryMain.open();
}

bool TfrmorderInput_HYWT::ChangeRowStatus(const ShipStatusAction& action)
{
    // The auditor and the time go with the status; both are cleared when it is undone.
    db::Connection& conn = ADOQueryCmd.connection();
    const QString key = currentKey();
    const QString event = action.eventLabel + Order_Main.field(action.eventField).trimmed();
    const db::Params params{{QStringLiteral("MainId"), key}};
    try {
        db::Transaction t(conn);
        const db::RowSet r = conn.select(QStringLiteral("select isnull(status,'') from JYOrderWT_Main where MainId=:MainId"),
                                         params);
        // Null was turned into '' by the query, and a null QString equals an empty one, so a head
        // never audited passes the check for auditing. A head deleted meanwhile gives no row and
        // is refused like a changed status.
        if (r.rowCount() == 0 || r.text(0, 0).trimmed() != action.from) {
            t.rollback();
            return false;
        }
        if (action.to.isEmpty())
            conn.execute(QStringLiteral("update JYOrderWT_Main set status='', chker=null, chktime=null where MainId=:MainId"),
                         params);
        else
            conn.execute(QStringLiteral("update JYOrderWT_Main set status=:st, chker=:who, chktime=:at where MainId=:MainId"),
                         {{QStringLiteral("MainId"), key},
                          {QStringLiteral("st"), action.to},
                          {QStringLiteral("who"), DName.trimmed()},
                          {QStringLiteral("at"), db::toDbDateTime(GetServerDateTime(ADOQueryTemp))}});
        // Written on the same connection before the commit, so the status change and its log row
        // stand or fall together.
        WriteSysLog(conn, caption(), action.action, event);
        t.commit();
        return true;
    } catch (const db::DbError&) {
        // The caller gets the same false for a database error as for a stale status.
        return false;
    }
}

void TfrmorderInput_HYWT::PrintCurrent()
{
    // The base print reports no result, so the list is queried again whatever came of it.
    TfrmShipListBase::PrintCurrent();
    QueryList();
}
