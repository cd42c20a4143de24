/*
 * Runs the production order list on top of the shared contract list: a design structure supplies
 * tabs, filters, columns and messages, and the overrides supply the queries, entry dialog,
 * deletion and printing. The main list is opened through OpenList, and the list, the number search
 * and the recent-orders box all take their restrictions from ProductOrderConditions, so a change
 * of visibility rules belongs there. An order's status goes from '0' to '1' after printing, and
 * the design names '1' to '2' for completion and the way back for reopening.
 */
#include "module/orders/U_ProductOrderNewList.h"

#include "module/common/BtnEdit.h"
#include "module/common/OperRules.h"
#include "module/common/U_Fun.h"
#include "module/host/U_DataLink.h"
#include "module/orders/ListColumns.h"
#include "module/orders/ListParts.h"
#include "module/orders/OrderRefs.h"
#include "module/orders/U_OrderInPut.h"
#include "module/pickers/DictionaryPick.h"
#include "module/pickers/U_FjList10.h"
#include "platform/report/Report.h"
#include "platform/ui/Builder.h"
#include "platform/ui/Guard.h"

#include <QTabBar>

#include <memory>

namespace {

const QString kSampleKind = QStringLiteral("打样");
const QString kQueryOnly = QStringLiteral("查询");
const QString kPrintDataSet = QStringLiteral("RMDBMain");

using orderlist::columns;

ContractListDesign orderListDesign()
{
    ContractListDesign d;
    d.screenType = 201;
    d.formName = QStringLiteral("frmProductOrderNewList");
    d.caption = QStringLiteral("生产指示单");
    d.table = QStringLiteral("JYOrder_Main");
    d.layoutName = QStringLiteral("指示单列表FF");
    d.exportName = QStringLiteral("生产指示单列表");
    d.daysBack = 15;
    // The second value is the status the tab selects. The last tab leaves it empty, and
    // ProductOrderConditions then adds no status condition.
    d.tabs = {
        {QStringLiteral("未排单"), QStringLiteral("0"), true, true, false, false},
        {QStringLiteral("已排单"), QStringLiteral("1"), false, false, true, false},
        {QStringLiteral("已完成"), QStringLiteral("2"), false, false, false, true},
        {QStringLiteral("全部"), {}},
    };
    d.filters = {
        {QStringLiteral("OrderNoM"), QStringLiteral("指示单"), 100, true},
        {QStringLiteral("CustomerNoName"), QStringLiteral("客    户"), 110, false},
        {QStringLiteral("MPRTCodeName"), QStringLiteral("面料名称"), 100, false},
        {QStringLiteral("ConNo"), QStringLiteral("合同号"), 100, true},
        {QStringLiteral("MPRTSpec"), QStringLiteral("规    格"), 100, false},
        {QStringLiteral("MPRTCode"), QStringLiteral("产品编号"), 90, false},
        {QStringLiteral("KHConNo"), QStringLiteral("PO#"), 90, false},
    };
    d.completeButton = QStringLiteral("Tchk");
    d.completeCaption = QStringLiteral("订单完成");
    d.reopenButton = QStringLiteral("TNochk");
    d.attachButton = QStringLiteral("ToolButton4");
    d.attachCaption = QStringLiteral("订单附件");
    // DeleteFocused uses this same kind to find the order's TP_File rows, so changing it would
    // leave attachments already stored under the old kind behind.
    d.attachKind = QStringLiteral("指示单");
    d.showAttachments = [](QWidget* owner, const QString& id, const QString& kind) { ShowFjList10(owner, id, kind); };
    d.completeWord = QStringLiteral("订单完成");
    d.reopenWord = QStringLiteral("订单撤销完成");
    d.deleteWord = QStringLiteral("指示单删除");
    d.logKeyField = QStringLiteral("OrderNo");
    d.logKeyPrefix = QStringLiteral("指示单号：");
    // Status '0' appears in neither pair: an unscheduled order first becomes '1' in PrintFocused.
    d.completeFrom = QStringLiteral("1");
    d.completeTo = QStringLiteral("2");
    d.reopenFrom = QStringLiteral("2");
    d.reopenTo = QStringLiteral("1");
    d.completedText = kOrderCompleted;
    d.completeFailedText = kOrderCompleteFailed;
    d.reopenedText = kOrderReopened;
    d.reopenFailedText = kOrderReopenFailed;
    d.templateName = kOrderTemplate;
    d.mainColumns = columns("v1", {
        {"指示单号", "OrderNo", 100},
        {"合同号", "ConNo", 90},
        {"PO#", "KHConNo", 90},
        {"业务员", "Filler", 70},
        {"产品编号", "MPRTCode", 80},
        {"制单日期", "OrdDate", 80},
        {"交货日期", "DlyDate", 80},
        {"客户", "CustomerNoName", 150},
        {"产品名称", "MPRTCodeName", 110},
        {"规格", "MPRTSpec", 110},
        {"门幅", "MPRTMF", 60},
        {"克重", "MPRTKZ", 60},
        {"总数量", "ZQty", 80, true, true, "OrderUnit"},
        {"数量单位", "OrderUnit", 60},
        {"调色人", "ordperson3", 70},
    });
    d.detailColumns = columns("v2", {
        {"花型花号", "PRTHX", 90},
        {"数量", "PRTOrderQty", 80, true, true, "OrderUnit"},
        {"数量单位", "OrderUnit", 60},
        {"备注", "SOrdDefNote1", 150},
        {"款号", "prtkuanNo", 80, false},
        {"色号", "SOrddefstr1", 80, false},
        {"颜色", "PRTColor", 80, false},
        {"颜色(英文)", "SOrddefstr4", 90, false},
        {"确认色卡", "SOrddefstr2", 80, false},
    });
    return d;
}

const ContractListDesign& orderDesign()
{
    // Built on the first call and kept until the program ends, so the reference handed to the base
    // constructor stays valid and all windows of this list share one design.
    static const ContractListDesign d = orderListDesign();
    return d;
}

void defaultEntryRunner(QWidget* owner, const OrderEntryCall& call)
{
    // The form lives only for this call: showModal blocks until it closes, then the pointer
    // destroys it. The fields have to be filled before it is shown.
    auto f = std::make_unique<TfrmOrderInPut>(owner);
    f->EditState = call.EditState;
    f->EditMainId = call.EditMainId;
    f->EditOrderNo = call.EditOrderNo;
    f->OrderKind = call.OrderKind;
    f->CopyMode = call.CopyMode;
    if (call.viewOnly)
        f->SetViewOnly();
    f->showModal();
}

OrderEntryRunner& entryRunner()
{
    // A local static exists from the first call on, whatever the start-up order of other files. It
    // stays empty until SetOrderEntryRunner fills it, and OpenEntry then uses defaultEntryRunner.
    static OrderEntryRunner r;
    return r;
}

}  // namespace

// Each condition starts with " and ", so the result can only follow an existing where clause. An
// operator X without high rights, an ordinary kind, status "0" and no factory give: and
// A.Filler='X' and isnull(A.OrderKind,'')<>'打样' and isnull(A.status,'0')='0'.
QString ProductOrderConditions(const ProductOrderScope& scope)
{
    QString w;
    // A blank operator name still adds the condition, so it narrows the list to orders with an
    // empty Filler instead of lifting the restriction.
    if (!scope.highRights)
        w += QStringLiteral(" and A.Filler=") + db::quoted(scope.operatorName.trimmed());
    // The sample kind has its own list; NULL counts as an ordinary order.
    if (!scope.anyKind)
        w += scope.orderKind.trimmed() == kSampleKind ? QStringLiteral(" and isnull(A.OrderKind,'')='打样'")
                                                      : QStringLiteral(" and isnull(A.OrderKind,'')<>'打样'");
    // A NULL status counts as '0', the same reading as in DeleteFocused and PrintFocused;
    // otherwise such orders would be missing from the unscheduled tab.
    if (!scope.status.isEmpty())
        w += QStringLiteral(" and isnull(A.status,'0')=") + db::quoted(scope.status);
    if (!scope.factory.trimmed().isEmpty())
        w += QStringLiteral(" and A.RanFactory=") + db::quoted(scope.factory.trimmed());
    return w;
}

// Returns the runner that was set before, so a caller can put it back afterwards. Passing an empty
// one brings back the built-in dialog.
OrderEntryRunner SetOrderEntryRunner(OrderEntryRunner runner)
{
    OrderEntryRunner previous = entryRunner();
    entryRunner() = std::move(runner);
    return previous;
}

// ---------------------------------------------------------------------------------------

TfrmProductOrderNewList::TfrmProductOrderNewList(QWidget* owner) : TfrmContractListBase(orderDesign(), owner)
{
    // The name has to match a filter of the design. SearchByEdit compares against this pointer to
    // decide which column to search.
    OrderNoM = FilterEdit(QStringLiteral("OrderNoM"));

    ComboBox1 = new ui::ComboBox(ToolBar1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(false);
    ComboBox1->setMinimumWidth(140);
    ToolBar1->addWidget(ComboBox1);

    ui::Builder p(Panel1);
    // The three controls are placed relative to this point. With x = 600 the label starts at 600,
    // the edit covers 650 to 740 and the button starts at 746.
    const QPoint at = PanelSpot();
    Label_ordperson3 = p.label(QStringLiteral("Label_ordperson3"), QStringLiteral("调色人"), {at.x(), at.y() + 4});
    ordperson3 = p.add<TBtnEditA>(QStringLiteral("ordperson3"), {at.x() + 50, at.y(), 90});
    Button2 = p.button(QStringLiteral("Button2"), QStringLiteral("确认"), {at.x() + 146, at.y() - 2, 50, 26});

    ui::connectGuarded(ordperson3, &TBtnEditA::OnBtnClick, this, [this](TBtnEditA*) { ordperson3BtnClick(); });
    ui::connectGuarded(Button2, &QPushButton::clicked, this, &TfrmProductOrderNewList::Button2Click);
}

ProductOrderScope TfrmProductOrderNewList::Scope() const
{
    ProductOrderScope s;
    s.highRights = HasHighRights();
    s.operatorName = DName;
    s.orderKind = OrderKind;
    // value() yields a default entry for an index out of range, so with no current tab (-1) the
    // status is empty and does not restrict the list.
    s.status = design().tabs.value(cxTabControl1->currentIndex()).status;
    s.factory = FormPara3;
    return s;
}

void TfrmProductOrderNewList::FormShow()
{
    const bool high = HasHighRights();
    TBPrint->setVisible(high);
    for (QWidget* w : {static_cast<QWidget*>(Label_ordperson3), static_cast<QWidget*>(ordperson3),
                       static_cast<QWidget*>(Button2)})
        w->setVisible(high);
    TfrmContractListBase::FormShow();
}

void TfrmProductOrderNewList::SetTabButtons()
{
    // The base sets the buttons for the tab first; the query-only mode comes after it so that its
    // hiding holds on every tab.
    TfrmContractListBase::SetTabButtons();
    if (FormPara.trimmed() == kQueryOnly) {
        for (QAction* a : {TBAdd, ToolButton2, TBEdit, TBDel})
            a->setVisible(false);
    }
}

void TfrmProductOrderNewList::OpenList(const QString& begDate, const QString& endDate, const QString& conditions)
{
    // The previous statement's parameters are dropped before the new text is set. The conditions
    // travel as one text parameter, which is why values inside them must already be quoted by
    // whoever built them.
    ADOQueryMain.close();
    ADOQueryMain.clearParams();
    ADOQueryMain.setSql(QStringLiteral("exec P_View_Order :begdate,:enddate,:WSql"));
    ADOQueryMain.setParam(QStringLiteral("begdate"), begDate);
    ADOQueryMain.setParam(QStringLiteral("enddate"), endDate);
    ADOQueryMain.setParam(QStringLiteral("WSql"), conditions);
    OpenMainQuery();
}

void TfrmProductOrderNewList::RefreshOrderList()
{
    // The end goes out as the day after the one picked, the 10th as the 11th, so that orders with
    // a time of day on the last day still fall inside the range.
    OpenList(BegDate->date().toString(QStringLiteral("yyyy-MM-dd")),
             EndDate->date().addDays(1).toString(QStringLiteral("yyyy-MM-dd")), ProductOrderConditions(Scope()));
}

void TfrmProductOrderNewList::QueryList()
{
    // Only this path refills the recent-orders box; SearchByEdit calls OpenList directly and
    // leaves it as it is.
    RefreshOrderList();
    FillRecentOrders();
}

void TfrmProductOrderNewList::FillRecentOrders()
{
    // Only numbers the list itself could show this operator, whatever the tab.
    ProductOrderScope s = Scope();
    s.status.clear();
    // The alias A is required because the appended conditions name it, and "where 1=1" gives their
    // leading "and" something to follow. No date range applies, so the box can offer orders
    // outside the dates picked. The rows are read before the box is cleared, so a failing query
    // leaves the old entries.
    const db::RowSet rows = ADOQueryTemp.connection().select(
        QStringLiteral("select top 10 A.OrderNo from JYOrder_Main A where 1=1") + ProductOrderConditions(s)
        + QStringLiteral(" order by A.FillTime desc"));
    ComboBox1->clear();
    for (int r = 0; r < rows.rowCount(); ++r)
        ComboBox1->addItem(rows.text(r, 0).trimmed());
}

void TfrmProductOrderNewList::SearchByEdit(ui::Edit* edit)
{
    // Longer than 2 (a Chinese character counts 2), blanks around ignored. The search finds
    // an order of any date, status tab and kind; what a login may see (its own orders unless
    // it has high rights, the session's dye works) still holds.
    const QString text = SearchText(edit->text(), 2);
    if (text.isEmpty())
        return;
    ProductOrderScope scope = Scope();
    scope.status.clear();
    scope.anyKind = true;
    // Any edit other than OrderNoM searches the contract number, so a further searching filter
    // would need its own case here.
    const QString column = edit == OrderNoM ? QStringLiteral("A.OrderNo") : QStringLiteral("A.ConNo");
    // The typed text is matched anywhere in the number: "A10" becomes like '%A10%'. Wildcards the
    // user types are escaped, so "%" or "_" stands for itself.
    const QString conditions = ProductOrderConditions(scope) + QStringLiteral(" and ") + column
        + QStringLiteral(" like ") + db::quoted(QStringLiteral("%") + db::likeLiteral(text) + QStringLiteral("%"))
        + db::likeEscape();
    OpenList(QStringLiteral("1899-01-01"), QStringLiteral("2050-01-01"), conditions);
}

QString TfrmProductOrderNewList::LinesSql() const
{
    return QStringLiteral("select * from JYOrder_Sub where MainId=:MainId order by SubId");
}

void TfrmProductOrderNewList::OpenEntry(int editState, int copyMode, bool viewOnly)
{
    OrderEntryCall call;
    call.EditState = editState;
    call.CopyMode = copyMode;
    call.viewOnly = viewOnly;
    call.OrderKind = OrderKind;
    // Only state 1 works on an existing order and needs a focused row; in any other state the call
    // carries an empty id and number.
    if (editState == 1) {
        call.EditMainId = Order_Main.field(QStringLiteral("MainId")).trimmed();
        call.EditOrderNo = Order_Main.field(QStringLiteral("OrderNoM")).trimmed();
    }
    if (entryRunner())
        entryRunner()(this, call);
    else
        defaultEntryRunner(this, call);
}

void TfrmProductOrderNewList::DeleteFocused()
{
    const QString mainId = Order_Main.field(QStringLiteral("MainId")).trimmed();
    const QString orderNo = Order_Main.field(QStringLiteral("OrderNo")).trimmed();
    db::Connection& conn = ADOQueryCmd.connection();
    // Checked before the question so the user is not asked to confirm a deletion that would be
    // refused. The check inside the transaction is the one that decides.
    QString refusal = OrderInUse(conn, mainId);
    if (!refusal.isEmpty()) {
        ui::showMessage(refusal, ui::kTitleHint);
        return;
    }
    if (!ui::askYesNo(kContractAskDelete, ui::kTitleHint))
        return;
    const db::Params key{{QStringLiteral("MainId"), mainId}};
    bool changed = false;
    try {
        db::Transaction t(conn);
        // Again inside the transaction: another station may have scheduled the order or
        // recorded something for it since the list was read.
        const db::RowSet now =
            conn.select(QStringLiteral("select isnull(status,'0') from JYOrder_Main where MainId=:MainId"), key);
        // A missing row counts as changed, and the test stops there, so text(0, 0) is not read
        // from an empty result. A NULL status arrives as '0' and passes; '1' or '2' stops the
        // deletion.
        changed = now.rowCount() == 0 || now.text(0, 0).trimmed() != u"0";
        if (!changed)
            refusal = OrderInUse(conn, mainId);
        if (!changed && refusal.isEmpty()) {
            conn.execute(QStringLiteral("delete from JYOrder_Sub where MainId=:MainId"), key);
            conn.execute(QStringLiteral("delete from JYOrder_Main where MainId=:MainId"), key);
            // WBID alone does not identify this list's attachments; the kind keeps rows of another
            // kind with the same id.
            conn.execute(QStringLiteral("delete from TP_File where WBID=:MainId and TFType=:FileKind"),
                         {{QStringLiteral("MainId"), mainId}, {QStringLiteral("FileKind"), design().attachKind}});
            // Logged before the commit, so the log entry belongs to the same transaction as the
            // deletion.
            WriteSysLog(conn, caption().trimmed(), design().deleteWord, design().logKeyPrefix + orderNo);
            t.commit();
        }
    } catch (const db::DbError&) {
        ui::showMessage(kContractDeleteFailed, ui::kTitleHint);
        return;
    }
    if (changed) {
        // The row on screen is out of date in this case, so the list is read again rather than
        // just showing the message.
        ui::showMessage(kOrderChangedMeanwhile, ui::kTitleHint);
        TBRafreshClick();
        return;
    }
    if (!refusal.isEmpty()) {
        ui::showMessage(refusal, ui::kTitleHint);
        return;
    }
    // The working copy loses its row only after the commit; the paths that return earlier do not
    // remove it. The lines are then loaded again, since the focused order is no longer the one
    // they belonged to.
    Order_Main.remove();
    LoadContractLines();
}

void TfrmProductOrderNewList::PrintFocused()
{
    const QString mainId = Order_Main.field(QStringLiteral("MainId")).trimmed();
    ADOQueryPrint.close();
    ADOQueryPrint.clearParams();
    ADOQueryPrint.setSql(QStringLiteral("exec F_Get_Print_Order :mainID"));
    ADOQueryPrint.setParam(QStringLiteral("mainID"), mainId);
    ADOQueryPrint.open();
    // The report reads this copy, not the query itself. The template reaches it under the name in
    // kPrintDataSet, so that name and the templates have to agree.
    CreateCdsLike(ADOQueryPrint, CDS_Print);
    CopyDataSetToCds(ADOQueryPrint, CDS_Print);

    const QString path = report::templatePath(design().templateName);
    report::Report rpt;
    if (!orderlist::LoadTemplate(rpt, path))
        return;
    rpt.setVariable(QStringLiteral("SYRName"), QString());
    rpt.setDataSet(kPrintDataSet, CDS_Print);
    // Scheduled only once the order went to the printer; an order already scheduled or
    // completed keeps its status.
    if (!rpt.preview())
        return;
    try {
        // The status is tested in the statement because the list may be older than the table. A
        // failure only brings a message, as the print is already done, and the list is not
        // reloaded here.
        ADOQueryCmd.connection().execute(
            QStringLiteral("update JYOrder_Main set status='1' where MainId=:MainId and isnull(status,'0')='0'"),
            {{QStringLiteral("MainId"), mainId}});
    } catch (const db::DbError&) {
        ui::showMessage(kOrderScheduleFailed, ui::kTitleInfo);
    }
}

void TfrmProductOrderNewList::ordperson3BtnClick()
{
    // Without a pick the text stays as it was. Nothing is stored until Button2Click.
    if (const auto pick = PickZdyItem(QStringLiteral("ordperson3"), QStringLiteral("调色人")))
        ordperson3->setText(pick->name);
}

void TfrmProductOrderNewList::Button2Click()
{
    // The right is tested again here, in addition to FormShow hiding the button.
    if (!HasFocusedContract() || !HasHighRights())
        return;
    const QString mainId = Order_Main.field(QStringLiteral("MainId")).trimmed();
    const QString matcher = ordperson3->text().trimmed();
    bool done = false;
    try {
        // The result is the number of rows changed, so an order deleted meanwhile gives 0 and is
        // reported as a failure. An empty text is stored too, which clears the entry.
        done = ADOQueryCmd.connection().execute(
                   QStringLiteral("update JYOrder_Main set ordperson3=:p where MainId=:MainId"),
                   {{QStringLiteral("p"), matcher}, {QStringLiteral("MainId"), mainId}})
            > 0;
    } catch (const db::DbError&) {
        done = false;
    }
    if (!done) {
        ui::showMessage(kOrderCompleteFailed, ui::kTitleInfo);
        return;
    }
    ui::showMessage(kOrderCompleted, ui::kTitleInfo);
    TBRafreshClick();
}
