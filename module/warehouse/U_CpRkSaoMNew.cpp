/*
 * Moves roll rows between two data sets, CDS_Main for rolls still to be put away and CDS_MainSel
 * for those done here, as the stock movements on them commit. Roll scan, bale scan and ticked rows
 * all end in PutAwayRolls, which reads date, slip number, location and vat number from the edits
 * at that moment; the cancel builds its own run and goes the other way. Rolls go in only with an
 * order line picked and a slip number present, so picking lines also draws a number. Handlers that
 * load, move or print rolls return at once while moving() is true.
 */
#include "module/warehouse/U_CpRkSaoMNew.h"

#include "module/common/U_Fun.h"
#include "module/host/U_DataLink.h"
#include "module/pickers/DictionaryPick.h"
#include "module/warehouse/PutAwayLabels.h"
#include "module/warehouse/PutAwayRun.h"
#include "module/warehouse/U_OrderSelRK.h"
#include "module/warehouse/WarehouseCommon.h"
#include "platform/ui/Builder.h"
#include "platform/ui/Guard.h"

#include <QDateTimeEdit>
#include <QMenu>
#include <QTableView>

namespace {

const QString kNoOrder = QStringLiteral("未选单不能扫描入库！");
const QString kNoSlip = QStringLiteral("入库单号不能为空!");
const QString kFailed = QStringLiteral("入库异常！");
const QString kRepeatRoll = QStringLiteral("提醒：此卷重复扫描！");
const QString kRepeatBale = QStringLiteral("提醒：此包重复扫描！");
const QString kNotListed = QStringLiteral("提醒：此卷不包含在待入库的卷数据中！");

// Describes the station to the base class, which is built from it: texts, the columns of the three
// grids and the fields of a roll row. Tv2 lists the picked order lines, Tv1 the pending rolls and
// Tv3 the done ones.
ScanStationDesign putAwayDesign()
{
    using C = WarehouseCol;
    ScanStationDesign d;
    d.formName = QStringLiteral("frmCpRkSaoMNew");
    d.caption = QStringLiteral("成品入库扫描");
    d.movedWord = QStringLiteral("已入库");
    d.headerHeight = 124;
    d.orderColumns = WarehouseColumns("Tv2", {
        {"订单号", "OrderNo", 110},
        {"颜色", "PRTColor", 90},
        {"客户", "CustomerNoName", 160},
        {"中文名称", "MPRTCodeName", 140},
        {"订单数量", "PRTOrderQty", 80},
        {"订单单位", "OrderUnit", 60},
        {"门幅", "MPRTMF", 60},
        {"克重", "MPRTKZ", 60},
    });
    d.pendingColumns = WarehouseColumns("Tv1", {
        {"选择", "SSel", 40},
        {"卷条码", "MJID", 110},
        {"订单号", "orderNo", 90},
        {"颜色", "PRTColor", 70},
        {"缸号", "AOrdDefStr1", 80},
        {"卷号", "MJXH", 100, C::Count, "卷数量：0"},
        {"公斤数", "KgQty", 60, C::Sum},
        {"长度", "Qty", 60, C::Sum},
        {"单位", "QtyUnit", 40},
        {"类型", "CPType", 45},
        {"包条码", "baoID", 90},
        {"包号", "baoNo", 45},
    });
    // Unlike the pending grid, this one shows the slip number: rolls of several slips can stand
    // here together, and a click on a row takes its number back into the slip box (Tv3CellClick).
    d.doneColumns = WarehouseColumns("Tv3", {
        {"选择", "SSel", 40},
        {"订单号", "OrderNo", 90},
        {"颜色", "PRTColor", 70},
        {"缸号", "AOrdDefStr1", 80},
        {"卷号", "MJXH", 100, C::Count, "卷数量：0"},
        {"包号", "BaoNo", 45},
        {"公斤数", "KGQty", 60, C::Sum},
        {"长度", "Qty", 60, C::Sum},
        {"单位", "QtyUnit", 40},
        {"类型", "CPType", 45},
        {"入库单号", "RKOrdID", 110},
        {"包条码", "baoID", 90},
    });
    // Lengths come in different units, so their totals are kept apart by QtyUnit: 100 in metres
    // and 50 in yards must not read as 150. Weight has a single unit and stays a plain sum.
    ui::sumPerUnit(d.pendingColumns, QStringLiteral("QtyUnit"), {QStringLiteral("Qty")});
    ui::sumPerUnit(d.doneColumns, QStringLiteral("QtyUnit"), {QStringLiteral("Qty")});
    auto text = [](const char* n, int size = 50) { return db::FieldDef{QString::fromLatin1(n), db::FieldType::Text, size}; };
    // The names are those waitingRollsSql gives its columns. CRID, BCID and RKOrdID are not in
    // that query: they stay empty while a roll waits, are filled by PutAwayRolls and are emptied
    // again by the cancel. CRID is a text field, hence the conversion of the ledger's number
    // there.
    d.rollFields = {text("MainId"), text("SubId"), text("APID"), text("OrderNo"), text("PRTColor", 100),
                    text("AOrdDefstr1", 100), {QStringLiteral("MJXH"), db::FieldType::Integer, 0}, text("MJID"),
                    {QStringLiteral("KGQty"), db::FieldType::Float, 0}, {QStringLiteral("Qty"), db::FieldType::Float, 0},
                    text("QtyUnit", 20), text("CPType", 20), text("BaoID"), text("BaoNo", 20), text("CRID", 20),
                    text("BCID"), text("RKOrdID")};
    return d;
}

// Built on the first call and then kept until the program ends, so the reference given to the base
// class stays valid for any number of station windows.
const ScanStationDesign& stationDesign()
{
    static const ScanStationDesign d = putAwayDesign();
    return d;
}

// The waiting rolls of one picked line.
QString waitingRollsSql()
{
    // The aliases must match the names in rollFields, for example MJMaoZ as KGQty, MJLen as Qty
    // and MJStr4 as AOrdDefstr1. The left joins keep a roll in the list even if its order head or
    // line is not found, and isnull lets a null state compare as empty text instead of dropping
    // out of the comparison.
    return QStringLiteral("select R.MainId, R.SubId, R.APId as APID, M.OrderNo, S.PRTColor, R.MJStr4 as AOrdDefstr1,"
                          " R.MJXH, R.MJID, R.MJMaoZ as KGQty, R.MJLen as Qty, R.MJTypeOther as QtyUnit,"
                          " R.MJType as CPType, R.BaoID, R.BaoNo"
                          " from WFB_MJJY R left join JYOrder_Main M on M.MainId=R.MainId"
                          " left join JYOrder_Sub S on S.SubId=R.SubId"
                          " where R.SubId=:SubId and isnull(R.MJStr2,'')=")
        + db::quoted(FinishedStockLedger::kStateWaiting) + QStringLiteral(" order by R.MJXH, R.MJID");
}

}  // namespace

// The base class comes first because the controls are placed on its Panel1 and the menu entries go
// into its PopupMenu1. Handlers are connected last, when the controls and actions they belong to
// exist.
TfrmCpRkSaoMNew::TfrmCpRkSaoMNew(QWidget* owner) : TScanStationBase(stationDesign(), owner)
{
    ui::Builder b(Panel1);
    Button3 = b.button(QStringLiteral("Button3"), QStringLiteral("选单"), {10, 8, 70, 34});
    // The scan boxes' large font takes an 11-digit barcode whole.
    b.label(QStringLiteral("Label1"), QStringLiteral("卷条码"), {92, 16});
    BaoID = b.edit(QStringLiteral("BaoID"), {140, 8, 236, 34});
    b.label(QStringLiteral("Label2"), QStringLiteral("包条码"), {386, 16});
    Bao = b.edit(QStringLiteral("Bao"), {434, 8, 236, 34});
    b.label(QStringLiteral("Label3"), QStringLiteral("入库时间"), {10, 56});
    CRTime = b.datePicker(QStringLiteral("CRTime"), {70, 50, 110});
    CRTime->editor()->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    b.label(QStringLiteral("Label4"), QStringLiteral("库位"), {192, 56});
    RKPlace = b.buttonEdit(QStringLiteral("RKPlace"), {224, 50, 120});
    b.label(QStringLiteral("Label5"), QStringLiteral("缸号"), {356, 56});
    gangNo = b.edit(QStringLiteral("gangNo"), {388, 50, 120});
    Button5 = b.button(QStringLiteral("Button5"), QStringLiteral("手工入库"), {10, 88, 80, 30});
    ComboBox1 = b.comboBox(QStringLiteral("ComboBox1"), {98, 90, 70},
                           {QStringLiteral("正品"), QStringLiteral("次品"), QStringLiteral("多拼"), QString()}, false);
    // Index 3 is the blank entry, so 全选 ticks every grade until the operator chooses one.
    ComboBox1->setCurrentIndex(3);
    Button1 = b.button(QStringLiteral("Button1"), QStringLiteral("撤销入库"), {180, 88, 80, 30});
    Button2 = b.button(QStringLiteral("Button2"), QStringLiteral("关闭"), {268, 88, 70, 30});
    b.label(QStringLiteral("Label6"), QStringLiteral("入库\n单\n条码"), {682, 8, 40, 100});
    RKOrdID = b.edit(QStringLiteral("RKOrdID"), {722, 8, 280, 60});
    Button6 = b.button(QStringLiteral("Button6"), QStringLiteral("获取"), {722, 76, 70, 34});
    RKOrdPS = b.edit(QStringLiteral("RKOrdPS"), {800, 76, 120, 34}).readOnly();
    Button7 = b.button(QStringLiteral("Button7"), QStringLiteral("打印"), {928, 76, 74, 34});
    QFont big = RKOrdID->font();
    big.setPointSize(20);
    big.setBold(true);
    for (QWidget* w : std::initializer_list<QWidget*>{BaoID, Bao, RKOrdID})
        w->setFont(big);

    N1 = PopupMenu1->addAction(QStringLiteral("全选"));
    N1->setObjectName(QStringLiteral("N1"));
    N3 = PopupMenu1->addAction(QStringLiteral("全选(打包)"));
    N3->setObjectName(QStringLiteral("N3"));
    N2 = PopupMenu1->addAction(QStringLiteral("全弃"));
    N2->setObjectName(QStringLiteral("N2"));

    ui::connectGuarded(Button3, &QPushButton::clicked, this, &TfrmCpRkSaoMNew::Button3Click);
    ui::connectGuarded(Button6, &QPushButton::clicked, this, &TfrmCpRkSaoMNew::Button6Click);
    ui::connectGuarded(RKPlace, &ui::ButtonEdit::buttonClicked, this, &TfrmCpRkSaoMNew::RKPlaceBtnClick);
    ConnectScanField(BaoID, [this] { BaoIDKeyPress(); });
    ConnectScanField(Bao, [this] { BaoKeyPress(); });
    ui::connectGuarded(Button5, &QPushButton::clicked, this, &TfrmCpRkSaoMNew::Button5Click);
    ui::connectGuarded(Button1, &QPushButton::clicked, this, &TfrmCpRkSaoMNew::Button1Click);
    ui::connectGuarded(Button7, &QPushButton::clicked, this, &TfrmCpRkSaoMNew::Button7Click);
    ui::connectGuarded(Button2, &QPushButton::clicked, this, &TfrmCpRkSaoMNew::Button2Click);
    ui::connectGuarded(Tv2, &ui::GridTableView::rowDoubleClicked, this, &TfrmCpRkSaoMNew::Tv2CellDblClick);
    ui::connectGuarded(Tv3->table(), &QAbstractItemView::clicked, this, &TfrmCpRkSaoMNew::Tv3CellClick);
    ui::connectGuarded(N1, &QAction::triggered, this, &TfrmCpRkSaoMNew::N1Click);
    ui::connectGuarded(N3, &QAction::triggered, this, &TfrmCpRkSaoMNew::N3Click);
    ui::connectGuarded(N2, &QAction::triggered, this, &TfrmCpRkSaoMNew::N2Click);
}

TfrmCpRkSaoMNew::~TfrmCpRkSaoMNew() = default;

// The date starts at the server's day, so a workstation with a wrong clock does not misdate the
// put-aways. The operator may change it afterwards; PutAwayRolls reads the edit anew for each
// movement.
void TfrmCpRkSaoMNew::FormShow()
{
    TScanStationBase::FormShow();
    CRTime->setDate(GetServerDate(ADOQueryTemp));
}

// Adds the picked lines, loads their waiting rolls and draws a slip number. If the picker is
// cancelled, nothing changes and the current number stays.
void TfrmCpRkSaoMNew::Button3Click()
{
    if (moving())
        return;
    {
        // The inner block ends the picker's life once its lines are taken over, before the rolls
        // are loaded.
        TfrmOrderSelRK picker(this);
        if (picker.showModal() != ui::mrOk)
            return;
        AddOrderLines(picker.CDS_OrderSel);
    }
    LoadWaitingRows(waitingRollsSql());
    // Each confirmed pick replaces the number in the box, so rolls put away after it go on a new
    // slip. The number of an earlier slip comes back by clicking one of its rolls in the done
    // grid.
    Button6Click();
}

// Draws a new slip number from the ledger and shows its roll count. If the draw fails, the box
// keeps the number it had.
void TfrmCpRkSaoMNew::Button6Click()
{
    if (moving())
        return;
    FinishedStockLedger ledger(conn(), DName);
    QString slip;
    if (!ledger.drawSlipNumber(slip)) {
        ui::showMessage(QStringLiteral("取入库单号失败!"), ui::kTitleHint);
        return;
    }
    RKOrdID->setText(slip.trimmed());
    RefreshSlipCount();
}

// A picker closed without a choice gives no value, and the location then stays as it was.
void TfrmCpRkSaoMNew::RKPlaceBtnClick()
{
    if (const std::optional<ZdyPick> pick = PickZdyItem(QStringLiteral("KuWei"), QStringLiteral("库位")))
        RKPlace->setText(pick->name);
}

// The count is asked of the ledger rather than taken from CDS_MainSel, which can hold rolls of
// several slips. Twelve rolls on the slip read as "12匹".
void TfrmCpRkSaoMNew::RefreshSlipCount()
{
    FinishedStockLedger ledger(conn(), DName);
    RKOrdPS->setText(QString::number(ledger.slipRollCount(RKOrdID->text())) + QStringLiteral("匹"));
}

// The gate in front of both scans. It clears the last result first, so an old message does not
// stand beside a new code. Without an order line the scanned code is dropped; without a slip
// number it stays in the box and can be entered again once a number is drawn.
bool TfrmCpRkSaoMNew::ScanAllowed(ui::Edit* box)
{
    if (moving())
        return false;
    Label12->clear();
    if (CDS_Sub.isEmpty()) {
        box->clear();
        ui::showMessage(kNoOrder, ui::kTitleHint);
        return false;
    }
    if (RKOrdID->text().trimmed().isEmpty()) {
        ui::showMessage(kNoSlip, ui::kTitleHint);
        return false;
    }
    return true;
}

// The one way into the store for roll scan, bale scan and ticked rows. The edits are read once at
// the start, so all rolls of the call share one date, slip, location and vat number. The result
// tells the caller whether to empty its scan box.
TfrmCpRkSaoMNew::Result TfrmCpRkSaoMNew::PutAwayRolls(const QStringList& mjIds, bool showBusy)
{
    const QString slip = RKOrdID->text().trimmed();
    const QString vat = gangNo->text().trimmed();
    const FinishedStockLedger::PutAwayHeader header{CRTime->date(), slip, RKPlace->text(), vat};
    QHash<QString, FinishedStockLedger::Movement> moved;
    // The run records what the ledger did with each roll in moved, keyed by roll barcode. The
    // function below reads it back to fill the row that goes to the done grid, so moved has to
    // outlive the run.
    StockMovementRun run = PutAwayRun(header, moved);
    const Result r = RunMovement(run, mjIds, showBusy, kFailed, CDS_Main, CDS_MainSel, [&](const QString& id) {
        const FinishedStockLedger::Movement m = moved.value(id);
        QHash<QString, QVariant> values{{QStringLiteral("CRID"), QString::number(m.crId)},
                                        {QStringLiteral("BCID"), m.bcId},
                                        {QStringLiteral("RKOrdID"), slip}};
        // An empty vat box leaves the row's own number: a roll with vat A12 keeps A12, but with B7
        // in the box its row shows B7.
        if (!vat.isEmpty())
            values.insert(QStringLiteral("AOrdDefstr1"), vat);
        return values;
    });
    // Only a commit can have changed the number of rolls on the slip.
    if (r == Result::Committed)
        RefreshSlipCount();
    return r;
}

// Puts away the single roll whose barcode was scanned.
void TfrmCpRkSaoMNew::BaoIDKeyPress()
{
    if (!ScanAllowed(BaoID))
        return;
    const QString code = BaoID->text().trimmed();
    // The done rolls are searched first: a roll put away here has left CDS_Main, so the search
    // below would report it as not listed instead of as scanned twice.
    if (FindRow(CDS_MainSel, QStringLiteral("MJID"), code) >= 0) {
        ShowResult(code, kRepeatRoll, false);
        BaoID->clear();
        return;
    }
    const int row = FindRow(CDS_Main, QStringLiteral("MJID"), code);
    if (row < 0) {
        ShowResult(code, kNotListed, false);
        BaoID->clear();
        return;
    }
    const QString id = CDS_Main.text(row, CDS_Main.indexOf(u"MJID")).trimmed();
    switch (PutAwayRolls({id}, false)) {
    case Result::Committed:
        ShowResult(code);
        BaoID->clear();
        break;
    case Result::Failed:
        BaoID->clear();
        break;
    case Result::Refused:
        break;  // the code stays for another try
    }
}

// Puts away all pending rolls of the scanned bale in one call, so they go in together or not at
// all.
void TfrmCpRkSaoMNew::BaoKeyPress()
{
    if (!ScanAllowed(Bao))
        return;
    const QString code = Bao->text().trimmed();
    // Rolls outside a bale have no bale code, so an empty scan must not reach the comparison,
    // where it could match them.
    if (code.isEmpty()) {
        ui::showMessage(QStringLiteral("包号不能为空！"), ui::kTitleHint);
        return;
    }
    // One done roll with this bale code is enough to count as a repeat. The rest of a partly done
    // bale can still go in by roll scan or by ticking.
    if (FindRow(CDS_MainSel, QStringLiteral("BaoID"), code) >= 0) {
        ShowResult(code, kRepeatBale, false);
        Bao->clear();
        return;
    }
    const QList<int> rows = RowsWith(CDS_Main, QStringLiteral("BaoID"), code);
    if (rows.isEmpty()) {
        ShowResult(code, kNotListed, false);
        Bao->clear();
        return;
    }
    switch (PutAwayRolls(KeysOf(CDS_Main, rows, QStringLiteral("MJID")), false)) {
    case Result::Committed:
        ShowResult(code);
        Bao->clear();
        break;
    case Result::Failed:
        Bao->clear();
        break;
    case Result::Refused:
        break;
    }
}

// Puts away the ticked rolls. The checks that need no answer come before the question, so the
// operator confirms only what can be started.
void TfrmCpRkSaoMNew::Button5Click()
{
    if (moving() || CDS_Sub.isEmpty())
        return;
    // A tick still held in the cell editor is written to the data set first; otherwise TickedRows
    // would miss it.
    Tv1->commitPendingEdit();
    const QList<int> ticked = TickedRows(CDS_Main);
    if (ticked.isEmpty()) {
        ui::showMessage(QStringLiteral("没有选择数据!"), ui::kTitleHint);
        return;
    }
    if (RKOrdID->text().trimmed().isEmpty()) {
        ui::showMessage(kNoSlip, ui::kTitleHint);
        return;
    }
    if (!ui::askYesNo(QStringLiteral("确定要执行入库操作吗？"), ui::kTitleHint))
        return;
    if (PutAwayRolls(KeysOf(CDS_Main, ticked, QStringLiteral("MJID")), true) == Result::Failed)
        BaoID->clear();
}

// Cancels the put-away of the ticked done rolls and returns their rows to the pending grid.
void TfrmCpRkSaoMNew::Button1Click()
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
    // Both lists come from the same ticked rows in the same order, so a roll's place in ids is
    // also the place of its BCID in keys. With ids A, B and keys K1, K2, the step for B finds
    // place 1 and cancels K2.
    const QStringList ids = KeysOf(CDS_MainSel, ticked, QStringLiteral("MJID"));
    const QStringList keys = KeysOf(CDS_MainSel, ticked, QStringLiteral("BCID"));
    QHash<QString, QVariant> vats;
    StockMovementRun run;
    // An empty text means the roll is done; any other text is the reason for refusing it. A roll
    // that has been dispatched since its put-away is refused here.
    run.step = [&](FinishedStockLedger& ledger, const QString& id) -> QString {
        switch (ledger.cancelPutAway(keys.at(ids.indexOf(id)))) {
        case FinishedStockLedger::Outcome::Done:
            return {};
        case FinishedStockLedger::Outcome::Dispatched:
            return QStringLiteral("已出库不能撤销入库!");
        default:
            return QStringLiteral("此卷的入库记录已不存在，不能撤销：") + id;
        }
    };
    // The rows go back with the vat number the cancel gave back to the roll.
    run.close = [&](FinishedStockLedger& ledger, const QStringList&) {
        // Read through the ledger's own connection after the cancels, so the values are those the
        // cancels left. A roll that is not found gives an empty vat number.
        for (const QString& id : ids) {
            const db::RowSet rs = ledger.connection().select(QStringLiteral("select MJStr4 from WFB_MJJY where MJID=:id"),
                                                             {{QStringLiteral("id"), id}});
            vats.insert(id, rs.rowCount() ? rs.value(0, 0) : QVariant());
        }
        return QString();
    };
    // The row goes back without its ledger keys and slip number, as a waiting roll has none, and
    // can be put away again.
    const Result r = RunMovement(run, ids, true, QStringLiteral("撤销失败！"), CDS_MainSel, CDS_Main, [&vats](const QString& id) {
        return QHash<QString, QVariant>{{QStringLiteral("AOrdDefstr1"), vats.value(id)},
                                        {QStringLiteral("CRID"), QVariant()},
                                        {QStringLiteral("BCID"), QVariant()},
                                        {QStringLiteral("RKOrdID"), QVariant()}};
    });
    if (r != Result::Committed)
        return;
    ShowResult(ids.last());
    // The cancelled rolls may belong to another slip than the one shown; the count is renewed for
    // the number in the box.
    if (!RKOrdID->text().trimmed().isEmpty())
        RefreshSlipCount();
}

void TfrmCpRkSaoMNew::Button7Click()
{
    if (moving() || RKOrdID->text().trimmed().isEmpty())
        return;
    PreviewSlipLabel(conn(), RKOrdID->text());
}

// Asks before closing only while done rolls are listed and a slip number is shown. If all
// put-aways were cancelled, the window closes without a question.
bool TfrmCpRkSaoMNew::CanClose()
{
    if (!RKOrdID->text().trimmed().isEmpty() && !CDS_MainSel.isEmpty())
        return ui::askYesNo(QStringLiteral("确定要关闭界面，不打印入库单吗？"), ui::kTitleHint);
    return true;
}

void TfrmCpRkSaoMNew::Button2Click()
{
    close();
}

void TfrmCpRkSaoMNew::Tv2CellDblClick()
{
    RemoveFocusedOrderLine();
}

// Brings the slip of the clicked roll back into the slip box. From then on 打印 prints that slip,
// and further put-aways are added to it too.
void TfrmCpRkSaoMNew::Tv3CellClick()
{
    if (moving() || CDS_MainSel.isEmpty() || CDS_MainSel.recNo() < 0)
        return;
    RKOrdID->setText(CDS_MainSel.field(QStringLiteral("RKOrdID")).trimmed());
    RefreshSlipCount();
}

// Ticks pending rolls of the grade in ComboBox1, or all of them if it is blank. A chosen grade
// only adds ticks: 正品 followed by 次品 leaves both grades ticked.
void TfrmCpRkSaoMNew::N1Click()
{
    if (moving() || CDS_Main.isEmpty())
        return;
    const QString grade = ComboBox1->currentText().trimmed();
    if (grade.isEmpty()) {
        SetAllSelectedRows(CDS_Main, true);
        return;
    }
    // Lives until the function returns and so covers the whole walk through the rows.
    db::DataSet::DisplaySuspender quiet(CDS_Main);
    for (CDS_Main.first(); !CDS_Main.eof(); CDS_Main.next())
        if (CDS_Main.field(QStringLiteral("CPType")).trimmed() == grade) {
            CDS_Main.edit();
            CDS_Main.field(QStringLiteral("SSel")).setValue(true);
            CDS_Main.post();
        }
}

// Ticks the rolls that have a bale number, whatever their grade. Other ticks stay as they are.
void TfrmCpRkSaoMNew::N3Click()
{
    if (moving() || CDS_Main.isEmpty())
        return;
    db::DataSet::DisplaySuspender quiet(CDS_Main);
    for (CDS_Main.first(); !CDS_Main.eof(); CDS_Main.next())
        if (!CDS_Main.field(QStringLiteral("BaoNo")).trimmed().isEmpty()) {
            CDS_Main.edit();
            CDS_Main.field(QStringLiteral("SSel")).setValue(true);
            CDS_Main.post();
        }
}

// Clears the ticks of all grades, which is how to start afresh, since the two select entries never
// remove one.
void TfrmCpRkSaoMNew::N2Click()
{
    SetAllSelectedRows(CDS_Main, false);
}
