/*
 * Dispatches finished rolls from stock and takes dispatches back. Picking order lines fills
 * CDS_Main with the rolls still in stock and draws a slip number; both are needed before anything
 * can go out. A scan of a roll, bale or put-away order, or the ticked rows, is turned into a list
 * of MJIDs for DispatchRolls, which hands them to RunMovement with CDS_Main as source and
 * CDS_MainSel as target. UndoDispatches runs the same way in the opposite direction. Handlers that
 * move or reload rolls do nothing while a movement is under way.
 */
#include "module/warehouse/U_CpCkSaoMNewSel.h"

#include "module/common/U_Fun.h"
#include "module/host/U_DataLink.h"
#include "module/warehouse/DispatchRun.h"
#include "module/warehouse/U_OrderSel.h"
#include "module/warehouse/WarehouseCommon.h"
#include "platform/data/Number.h"
#include "platform/ui/Builder.h"
#include "platform/ui/Guard.h"

#include <QDateTimeEdit>
#include <QMenu>

namespace {

const QString kNoOrder = QStringLiteral("未选单不能扫描出库！");
const QString kNoSlip = QStringLiteral("出库单号不能为空!");
const QString kFailed = QStringLiteral("出库异常！");
const QString kRepeatRoll = QStringLiteral("提醒：此卷重复扫描！");
const QString kRollNotListed = QStringLiteral("提醒：此卷不包含在待出库的卷数据中！");

// Describes the three grids and the row fields for the base class. Tv2 shows the picked order
// lines, Tv1 the waiting rolls and Tv3 the dispatched ones.
ScanStationDesign dispatchDesign()
{
    using C = WarehouseCol;
    ScanStationDesign d;
    d.formName = QStringLiteral("frmCpCkSaoMNewSel");
    d.caption = QStringLiteral("成品出库扫描");
    d.movedWord = QStringLiteral("已出库");
    d.headerHeight = 124;
    d.orderColumns = WarehouseColumns("Tv2", {
        {"订单号", "OrderNo", 110},
        {"客户", "CustomerNoName", 160},
        {"中文名称", "MPRTCodeName", 140},
        {"订单数量", "PRTOrderQty", 80},
        {"订单单位", "OrderUnit", 60},
        {"颜色", "PRTColor", 90},
        {"门幅", "MPRTMF", 60},
        {"克重", "MPRTKZ", 60},
    });
    d.pendingColumns = WarehouseColumns("Tv1", {
        {"选择", "SSel", 40},
        {"订单号", "orderNo", 90},
        {"颜色", "PRTColor", 70},
        {"缸号", "AOrdDefStr1", 80},
        {"包号", "BaoNo", 45},
        {"卷号", "MJXH", 100, C::Count, "卷数量：0"},
        {"公斤数", "KgQty", 60, C::Sum},
        {"长度", "Qty", 60, C::Sum},
        {"单位", "QtyUnit", 40},
        {"类型", "CPType", 45},
        {"入库单号", "RKOrdId", 110},
        {"卷条码", "MJID", 110},
        {"包条码", "baoID", 90},
    });
    d.doneColumns = WarehouseColumns("Tv3", {
        {"选择", "SSel", 40},
        {"订单号", "OrderNo", 90},
        {"颜色", "PRTColor", 70},
        {"缸号", "AOrdDefstr1", 80},
        {"卷号", "MJXH", 100, C::Count, "卷数量：0"},
        {"公斤数", "KGQty", 60, C::Sum},
        {"长度", "Qty", 60, C::Sum},
        {"单位", "QtyUnit", 40},
        {"类型", "CPType", 45},
        {"入库单号", "RKOrdId", 110},
        {"包号", "BaoNo", 45},
        {"卷号", "MJID", 110},
    });
    // Lengths are totalled separately for each QtyUnit, because rolls in one list may be measured
    // in different units and a single sum would mix them.
    ui::sumPerUnit(d.pendingColumns, QStringLiteral("QtyUnit"), {QStringLiteral("Qty")});
    ui::sumPerUnit(d.doneColumns, QStringLiteral("QtyUnit"), {QStringLiteral("Qty")});
    auto text = [](const char* n, int size = 50) { return db::FieldDef{QString::fromLatin1(n), db::FieldType::Text, size}; };
    // Every name here is also a result column of inStockRollsSql, so a field added on one side
    // needs its counterpart on the other. CRID is held as text and turned into a number in
    // RollsOf.
    d.rollFields = {text("MainId"), text("SubId"), text("APID"), text("OrderNo"), text("KHName", 200),
                    text("PRTColor", 100), text("AOrdDefstr1", 100), {QStringLiteral("MJXH"), db::FieldType::Integer, 0},
                    text("MJID"), {QStringLiteral("KGQty"), db::FieldType::Float, 0},
                    {QStringLiteral("Qty"), db::FieldType::Float, 0}, text("QtyUnit", 20), text("CPType", 20),
                    text("BaoID"), text("BaoNo", 20), text("RKPlace", 100), text("CRID", 20), text("BCID"),
                    text("RKOrdId")};
    return d;
}

// The design is built on the first call and reused by every later window.
const ScanStationDesign& stationDesign()
{
    static const ScanStationDesign d = dispatchDesign();
    return d;
}

// The rolls of one picked line still in stock; BCID is the put-away's until dispatched.
QString inStockRollsSql()
{
    // The inner join limits the result to put-away rows that have a stock row, while the left
    // joins keep a roll whose order, order line or production record is missing. KHName falls back
    // to the order number: a customer name of blanks is trimmed to '', turned into null by nullif
    // and replaced by OrderNo. The :SubId parameter is the picked line, so the query runs once per
    // line.
    return QStringLiteral("select P.BCID, P.CRID, P.MainId, P.SubId, P.APID, P.MJID, P.KGQty, P.Qty, P.QtyUnit,"
                          " P.CPType, P.BaoNo, P.BaoID, P.RKPlace, P.RKOrdId, M.OrderNo,"
                          " isnull(nullif(rtrim(M.CustomerNoName),''), M.OrderNo) as KHName, S.PRTColor, R.MJStr4 as AOrdDefstr1, R.MJXH"
                          " from CK_BanCP_CR P inner join CK_BanCP_KC K on K.CRID=P.CRID"
                          " left join JYOrder_Main M on M.MainId=P.MainId left join JYOrder_Sub S on S.SubId=P.SubId"
                          " left join WFB_MJJY R on R.MJID=P.MJID"
                          " where P.SubId=:SubId and P.CRType=")
        + db::quoted(FinishedStockLedger::kPutAwayType)
        + QStringLiteral(" and ") + FinishedStockLedger::stillInStock(QStringLiteral("K"))
        + QStringLiteral(" order by R.MJXH, P.MJID");
}

}  // namespace

TfrmCpCkSaoMNewSel::TfrmCpCkSaoMNewSel(QWidget* owner) : TScanStationBase(stationDesign(), owner)
{
    ui::Builder b(Panel1);
    Button3 = b.button(QStringLiteral("Button3"), QStringLiteral("选单"), {10, 8, 70, 34});
    b.label(QStringLiteral("Label1"), QStringLiteral("单卷"), {92, 16});
    BaoID = b.edit(QStringLiteral("BaoID"), {126, 8, 190, 34});
    b.label(QStringLiteral("Label2"), QStringLiteral("入库单"), {326, 16});
    RKOrdID = b.edit(QStringLiteral("RKOrdID"), {374, 8, 190, 34});
    b.label(QStringLiteral("Label3"), QStringLiteral("包条码"), {574, 16});
    bao = b.edit(QStringLiteral("bao"), {622, 8, 180, 34});
    b.label(QStringLiteral("Label4"), QStringLiteral("出库单号"), {10, 56});
    CKOrdNo = b.edit(QStringLiteral("CKOrdNo"), {70, 50, 130});
    b.label(QStringLiteral("Label5"), QStringLiteral("出库时间"), {212, 56});
    CRTime = b.datePicker(QStringLiteral("CRTime"), {272, 50, 110});
    CRTime->editor()->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    b.label(QStringLiteral("Label6"), QStringLiteral("出库备注"), {394, 56});
    CRNote = b.edit(QStringLiteral("CRNote"), {454, 50, 200});
    Button5 = b.button(QStringLiteral("Button5"), QStringLiteral("出库"), {10, 88, 70, 30});
    Button1 = b.button(QStringLiteral("Button1"), QStringLiteral("撤销出库"), {88, 88, 80, 30});
    Button2 = b.button(QStringLiteral("Button2"), QStringLiteral("关闭"), {176, 88, 70, 30});
    b.label(QStringLiteral("Label7"), QStringLiteral("退库扫描"), {266, 96});
    THMJID = b.edit(QStringLiteral("THMJID"), {326, 88, 190, 30});
    QFont big = BaoID->font();
    big.setPointSize(16);
    big.setBold(true);
    for (QWidget* w : std::initializer_list<QWidget*>{BaoID, RKOrdID, bao})
        w->setFont(big);

    N1 = PopupMenu1->addAction(QStringLiteral("全选"));
    N1->setObjectName(QStringLiteral("N1"));
    N2 = PopupMenu1->addAction(QStringLiteral("全弃"));
    N2->setObjectName(QStringLiteral("N2"));

    ui::connectGuarded(Button3, &QPushButton::clicked, this, &TfrmCpCkSaoMNewSel::Button3Click);
    // The four scan boxes share one connection helper but not one path: the first three lead to
    // ScanPending and dispatch, THMJID leads to an undo.
    ConnectScanField(BaoID, [this] { BaoIDKeyPress(); });
    ConnectScanField(bao, [this] { baoKeyPress(); });
    ConnectScanField(RKOrdID, [this] { RKOrdIDKeyPress(); });
    ConnectScanField(THMJID, [this] { THMJIDKeyPress(); });
    ui::connectGuarded(Button5, &QPushButton::clicked, this, &TfrmCpCkSaoMNewSel::Button5Click);
    ui::connectGuarded(Button1, &QPushButton::clicked, this, &TfrmCpCkSaoMNewSel::Button1Click);
    ui::connectGuarded(Button2, &QPushButton::clicked, this, &TfrmCpCkSaoMNewSel::Button2Click);
    ui::connectGuarded(Tv2, &ui::GridTableView::rowDoubleClicked, this, &TfrmCpCkSaoMNewSel::Tv2CellDblClick);
    ui::connectGuarded(N1, &QAction::triggered, this, &TfrmCpCkSaoMNewSel::N1Click);
    ui::connectGuarded(N2, &QAction::triggered, this, &TfrmCpCkSaoMNewSel::N2Click);
}

TfrmCpCkSaoMNewSel::~TfrmCpCkSaoMNewSel() = default;

// The date comes from the server, so a wrong workstation clock does not become the default
// dispatch date. It is set after the base class has done its own work for showing the window.
void TfrmCpCkSaoMNewSel::FormShow()
{
    TScanStationBase::FormShow();
    CRTime->setDate(GetServerDate(ADOQueryTemp));
}

// Picks order lines, reloads the waiting rolls and draws a slip number, in that order. The picker
// lives in its own block because AddOrderLines reads its dataset and must be done before it is
// destroyed.
void TfrmCpCkSaoMNewSel::Button3Click()
{
    if (moving())
        return;
    {
        TfrmOrderSel picker(this);
        if (picker.showModal() == ui::mrOk)
            AddOrderLines(picker.CDS_OrderSel);
    }
    // The stock is read again for every picked line, also when the picker was cancelled:
    // a roll put away since the last pick comes in.
    ReloadWaitingRows(inStockRollsSql());
    // Every pick starts a new dispatch slip, also when the picker was cancelled.
    FinishedStockLedger ledger(conn(), DName);
    QString slip;
    // When no number can be drawn, CKOrdNo is left as it was and the reloaded rolls stay listed.
    // If the box is empty, ScanAllowed and Button5Click refuse to dispatch until it is filled.
    if (!ledger.drawDispatchSlipNumber(slip)) {
        ui::showMessage(QStringLiteral("取出库单号失败!"), ui::kTitleHint);
        return;
    }
    CKOrdNo->setText(slip.trimmed());
}

// Common gate for the dispatch scans. During a movement it refuses without a message. Without
// picked lines it also clears the box, whereas a missing slip number leaves the code in place, so
// it can be used once the number is entered.
bool TfrmCpCkSaoMNewSel::ScanAllowed(ui::Edit* box)
{
    if (moving())
        return false;
    Label12->clear();
    if (CDS_Sub.isEmpty()) {
        box->clear();
        ui::showMessage(kNoOrder, ui::kTitleHint);
        return false;
    }
    if (CKOrdNo->text().trimmed().isEmpty()) {
        ui::showMessage(kNoSlip, ui::kTitleHint);
        return false;
    }
    return true;
}

// Collects what a movement needs to know about each roll, keyed by the MJID as passed in. Every id
// must be present in rows, as the row found is used without a further check; callers meet this by
// taking the ids from the same dataset.
QHash<QString, DispatchRoll> TfrmCpCkSaoMNewSel::RollsOf(db::DataSet& rows, const QStringList& mjIds)
{
    QHash<QString, DispatchRoll> out;
    for (const QString& id : mjIds) {
        const int r = FindRow(rows, QStringLiteral("MJID"), id);
        out.insert(id, {id, db::intOr(rows.text(r, rows.indexOf(u"CRID"))), rows.text(r, rows.indexOf(u"BCID")).trimmed(),
                        rows.text(r, rows.indexOf(u"MainId")).trimmed()});
    }
    return out;
}

// Dispatches the given rolls of CDS_Main under the current slip number and note. manualDate is
// null for scans and the chosen date for the button, while the date in CRTime is passed separately
// in both cases.
TfrmCpCkSaoMNewSel::Result TfrmCpCkSaoMNewSel::DispatchRolls(const QStringList& mjIds, const QDate& manualDate,
                                                             bool showBusy)
{
    const QHash<QString, DispatchRoll> rolls = RollsOf(CDS_Main, mjIds);
    // Starts empty and is handed to the run to receive the BCID of each dispatch. The lambda below
    // captures it by reference because it must see the values entered later, not the empty map.
    QHash<QString, QString> bcIds;
    StockMovementRun run = DispatchRun(
        rolls, {manualDate, CKOrdNo->text().trimmed(), CRNote->text().trimmed()}, CRTime->date(), bcIds);
    return RunMovement(run, mjIds, showBusy, kFailed, CDS_Main, CDS_MainSel, [&bcIds](const QString& id) {
        return QHash<QString, QVariant>{{QStringLiteral("BCID"), bcIds.value(id)}};
    });
}

// Takes dispatched rolls back from CDS_MainSel to CDS_Main. The failure text is a parameter
// because the button and the return scan word it differently.
TfrmCpCkSaoMNewSel::Result TfrmCpCkSaoMNewSel::UndoDispatches(const QStringList& mjIds, bool showBusy,
                                                              const QString& failure)
{
    const QHash<QString, DispatchRoll> rolls = RollsOf(CDS_MainSel, mjIds);
    StockMovementRun run = UndoDispatchRun(rolls, CRTime->date());
    return RunMovement(run, mjIds, showBusy, failure, CDS_MainSel, CDS_Main, [](const QString&) {
        // The BCID on the row belonged to the dispatch being undone, so the row returns to the
        // waiting list with a null one.
        return QHash<QString, QVariant>{{QStringLiteral("BCID"), QVariant()}};
    });
}

// Shared path of the three dispatch scans: find the waiting rows whose field holds the code and
// dispatch them together. A bale code found on 12 rows gives 12 MJIDs in one DispatchRolls call.
// An empty emptyMessage means that a blank code is reported with the notListed text instead of a
// message box.
void TfrmCpCkSaoMNewSel::ScanPending(ui::Edit* box, const char* field, const QString& emptyMessage,
                                     const QString& notListed)
{
    if (!ScanAllowed(box))
        return;
    const QString code = box->text().trimmed();
    if (!emptyMessage.isEmpty() && code.isEmpty()) {
        ui::showMessage(emptyMessage, ui::kTitleHint);
        return;
    }
    const QList<int> rows = RowsWith(CDS_Main, QString::fromLatin1(field), code);
    // A blank code is turned away even if rows match it; otherwise rolls with a blank RKOrdId
    // could all be dispatched by an empty scan.
    if (code.isEmpty() || rows.isEmpty()) {
        ShowResult(code, notListed, false);
        box->clear();
        return;
    }
    // The null date marks this as a scan rather than a dispatch by date. Only the put-away order
    // box asks for the busy display.
    switch (DispatchRolls(KeysOf(CDS_Main, rows, QStringLiteral("MJID")), QDate(), box == RKOrdID)) {
    case Result::Committed:
        ShowResult(code);
        box->clear();
        break;
    case Result::Failed:
        box->clear();
        break;
    case Result::Refused:
        break;  // the code stays for another try
    }
}

// Looks in the dispatched list first, because a roll that went out has left CDS_Main and
// ScanPending would report it as not listed. The leading conditions mirror ScanAllowed, so a
// missing order or slip number still gets its own message there.
void TfrmCpCkSaoMNewSel::BaoIDKeyPress()
{
    const QString code = BaoID->text().trimmed();
    if (!moving() && !CDS_Sub.isEmpty() && !CKOrdNo->text().trimmed().isEmpty()
        && FindRow(CDS_MainSel, QStringLiteral("MJID"), code) >= 0) {
        Label12->clear();
        ShowResult(code, kRepeatRoll, false);
        BaoID->clear();
        return;
    }
    ScanPending(BaoID, "MJID", {}, kRollNotListed);
}

// Only rolls still waiting are matched. If 2 rolls of a 10-roll bale were already dispatched
// singly, scanning the bale sends the other 8.
void TfrmCpCkSaoMNewSel::baoKeyPress()
{
    ScanPending(bao, "BaoID", QStringLiteral("包号不能为空!"), QStringLiteral("提醒：此包不包含在待出库的卷数据中！"));
}

void TfrmCpCkSaoMNewSel::RKOrdIDKeyPress()
{
    ScanPending(RKOrdID, "RKOrdId", {}, QStringLiteral("提醒：此入库单不包含在待出库的卷数据中！"));
}

// Dispatches the ticked rows with the date in CRTime as the manual date, which the scans leave
// null. All checks come before the question, so the user confirms only something that can be
// started.
void TfrmCpCkSaoMNewSel::Button5Click()
{
    if (moving() || CDS_Sub.isEmpty())
        return;
    // Brings a tick still being edited into CDS_Main before the ticks are read.
    Tv1->commitPendingEdit();
    const QList<int> ticked = TickedRows(CDS_Main);
    if (ticked.isEmpty()) {
        ui::showMessage(QStringLiteral("没有选择数据!"), ui::kTitleHint);
        return;
    }
    if (CKOrdNo->text().trimmed().isEmpty()) {
        ui::showMessage(kNoSlip, ui::kTitleHint);
        return;
    }
    if (!ui::askYesNo(QStringLiteral("确定要执行出库操作吗？"), ui::kTitleHint))
        return;
    DispatchRolls(KeysOf(CDS_Main, ticked, QStringLiteral("MJID")), CRTime->date(), true);
}

// Undoes the ticked rows of the dispatched list. Neither picked lines nor a slip number are
// required, since everything needed is read from the rows themselves.
void TfrmCpCkSaoMNewSel::Button1Click()
{
    if (moving() || CDS_MainSel.isEmpty())
        return;
    Tv3->commitPendingEdit();
    const QList<int> ticked = TickedRows(CDS_MainSel);
    if (ticked.isEmpty()) {
        ui::showMessage(QStringLiteral("没有选择数据!"), ui::kTitleHint);
        return;
    }
    if (!ui::askYesNo(QStringLiteral("确定要执行此操作吗？"), ui::kTitleHint))
        return;
    // Only a committed undo refreshes the result display, and it keeps the code already shown in
    // Edit2.
    if (UndoDispatches(KeysOf(CDS_MainSel, ticked, QStringLiteral("MJID")), true, QStringLiteral("撤销异常！")) == Result::Committed)
        ShowResult(Edit2->text());
}

// Takes back a single roll by scanning it. Only rolls in this window's dispatched list qualify; a
// roll dispatched elsewhere is answered as not existing. There is no confirmation question, unlike
// for the button.
void TfrmCpCkSaoMNewSel::THMJIDKeyPress()
{
    if (moving())
        return;
    const QString code = THMJID->text().trimmed();
    if (CDS_MainSel.isEmpty()) {
        THMJID->clear();
        ui::showMessage(QStringLiteral("未出库不能扫描退货！"), ui::kTitleHint);
        return;
    }
    if (code.isEmpty()) {
        ui::showMessage(QStringLiteral("条码不能为空!"), ui::kTitleHint);
        return;
    }
    const int row = FindRow(CDS_MainSel, QStringLiteral("MJID"), code);
    if (row < 0) {
        THMJID->clear();
        ui::showMessage(QStringLiteral("此卷号不存在！"), ui::kTitleHint);
        return;
    }
    // The id is taken from the row found, so the undo uses the barcode as stored rather than as
    // typed.
    const QString id = CDS_MainSel.text(row, CDS_MainSel.indexOf(u"MJID")).trimmed();
    const Result r = UndoDispatches({id}, false, QStringLiteral("撤销出库异常！"));
    if (r == Result::Committed)
        Edit2->setText(code);
    // After a refusal the code stays in the box for another try; after success or failure the box
    // is emptied.
    if (r != Result::Refused)
        THMJID->clear();
    // Returns the cursor to this box so that several returns can be scanned in a row.
    THMJID->setFocus();
}

void TfrmCpCkSaoMNewSel::Button2Click()
{
    close();
}

void TfrmCpCkSaoMNewSel::Tv2CellDblClick()
{
    RemoveFocusedOrderLine();
}

// Works on the waiting list only; ticks in the dispatched list, which Button1Click reads, are
// unaffected.
void TfrmCpCkSaoMNewSel::N1Click()
{
    SetAllSelectedRows(CDS_Main, true);
}

void TfrmCpCkSaoMNewSel::N2Click()
{
    SetAllSelectedRows(CDS_Main, false);
}
