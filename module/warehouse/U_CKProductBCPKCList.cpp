/*
 * Shows the rolls in stock and lets the operator renumber bales, move rolls to another place,
 * transfer them to another order line and print their labels. LoadStockList keeps the result open
 * in ADOQueryMain and copies it to CDS_Main, the working copy behind the grid; TBFindClick
 * rebuilds that copy from the open query and filters it. The three changes share one path:
 * TickedRows collects the rows, Correct writes them through FinishedStockLedger in one
 * transaction, and the grid is updated only after the commit. The list has to be loaded with the
 * refresh button before the other operations find rows.
 */
#include "module/warehouse/U_CKProductBCPKCList.h"

#include "module/common/FinishedStockLedger.h"
#include "module/common/GridExport.h"
#include "module/common/GridLayout.h"
#include "module/common/U_Fun.h"
#include "module/host/U_DataLink.h"
#include "module/orders/U_ProductOrderListSel.h"
#include "module/pickers/DictionaryPick.h"
#include "module/warehouse/RollLabelQuery.h"
#include "module/warehouse/WarehouseCommon.h"
#include "platform/report/Report.h"
#include "platform/ui/Builder.h"
#include "platform/ui/Guard.h"

#include <QMenu>
#include <QTableView>

namespace {

// Tags tell BuildPanelWhere how a search box compares: 1 for the whole value, 2 for a part of it.
// The combo boxes filled from the order carry 1 because their entries are complete values.
constexpr int kExactTag = 1;
constexpr int kLikeTag = 2;
// Name and folder together identify the stored layout; FormShow restores with the same pair that
// TBCloseClick saves with, so a change to either drops the operators' saved layouts.
const QString kLayoutName = QStringLiteral("仓库库存列表");
const QString kLayoutFolder = QStringLiteral("成品仓库");

QList<ui::ColumnSpec> listColumns()
{
    using C = WarehouseCol;
    QList<ui::ColumnSpec> cols = WarehouseColumns("Tv1", {
        {"选择", "SSel", 40},
        {"订单号", "orderNo", 90},
        {"中文名称", "MPRTCodeName", 100},
        {"色号", "SOrddefstr1", 60},
        {"花型花号", "PRTHX", 70},
        {"颜色", "PRTColor", 70},
        {"门幅", "MPRTMF", 50},
        {"克重", "MPRTKZ", 50},
        {"条码", "MJID", 100, C::Count, "0"},
        {"缸号", "AOrdDefStr1", 80},
        {"包号", "baoNO", 50},
        {"卷号", "MJXH", 45},
        {"类型", "CPType", 45},
        {"库存公斤数", "KCKGQty", 75, C::Sum},
        {"库存数量", "KCQty", 75, C::Sum},
        {"数量单位", "QtyUnit", 55},
        {"疵点情况", "CDQK", 120},
        {"入库时间", "CRTime", 85},
        {"款号", "PRTKuanNO", 70},
        {"库位", "RKplace", 70},
    });
    // The stock quantity is tied to QtyUnit so that amounts in different units are not added into
    // one figure.
    ui::sumPerUnit(cols, QStringLiteral("QtyUnit"), {QStringLiteral("KCQty")});
    // Editing and the date format are set afterwards, on the finished specs, because the short
    // table above has no place for them.
    for (ui::ColumnSpec& c : cols) {
        // The bale number is typed in the grid and saved with 保存.
        if (c.field == u"baoNO")
            c.editable = true;
        if (c.field == u"CRTime")
            c.displayFormat = QStringLiteral("yyyy-MM-dd");
    }
    return cols;
}

// The fields a transfer copies from the picked order line into the list row.
const char* const kTransferFields[] = {"OrderNo", "MPRTCodeName", "PRTColor", "SOrddefstr1",
                                       "PRTHX",   "MPRTMF",       "MPRTKZ"};

}  // namespace

// Builds the controls first, then the data binding, and connects the signals last, so that the
// starting values set on the boxes do not start a filter.
TfrmCKProductBCPKCList::TfrmCKProductBCPKCList(QWidget* owner)
    : ui::Form(owner), ADOQueryMain(WarehouseLink()), ADOQueryTemp(WarehouseLink())
{
    setObjectName(QStringLiteral("frmCKProductBCPKCList"));
    setCaption(QStringLiteral("成品库存列表"));
    setFreeOnClose(true);
    CDS_Main.setObjectName(QStringLiteral("CDS_Main"));

    ui::Builder b(this);
    ToolBar1 = b.toolBar(QStringLiteral("ToolBar1"));
    TBRafresh = ToolBar1->addButton(QStringLiteral("TBRafresh"), QStringLiteral("刷新"), ui::ImgRefresh);
    TBFind = ToolBar1->addButton(QStringLiteral("TBFind"), QStringLiteral("过滤"), 20);
    TBExport = ToolBar1->addButton(QStringLiteral("TBExport"), QStringLiteral("导出"), 36);
    TBZD = ToolBar1->addButton(QStringLiteral("TBZD"), QStringLiteral("转单"), 86);
    TBSave = ToolBar1->addButton(QStringLiteral("TBSave"), QStringLiteral("保存"), 7);
    TBPrint = ToolBar1->addButton(QStringLiteral("TBPrint"), QStringLiteral("打印标签"), 4);
    TBClose = ToolBar1->addButton(QStringLiteral("TBClose"), QStringLiteral("关闭"), ui::ImgClose);

    Panel1 = b.panel(QStringLiteral("Panel1"), {0, 0, -1, 76}).align(ui::Align::Top);
    ui::Builder p(Panel1);
    // Pairs a member pointer with its box's name and position, so the loop below can create each
    // edit and store it in the member.
    struct FilterEdit {
        ui::Edit** target;
        const char* name;
        const char* caption;
        int x, y, tag;
    };
    const FilterEdit edits[] = {
        {&orderNo, "orderNo", "订 单 号", 8, 8, kLikeTag},
        {&MPRTCodeName, "MPRTCodeName", "中文名称", 180, 8, kLikeTag},
        {&MJID, "MJID", "条    码", 352, 8, kLikeTag},
        {&MPRTKZ, "MPRTKZ", "克    重", 524, 8, kLikeTag},
        {&MPRTMF, "MPRTMF", "门幅", 696, 8, kLikeTag},
        {&PRTKuanNO, "PRTKuanNO", "款号", 868, 8, kLikeTag},
        {&RKplace, "RKplace", "库    位", 8, 40, kLikeTag},
        {&baoNo, "baoNo", "包号", 868, 40, kExactTag},
    };
    for (const FilterEdit& e : edits) {
        // The caption sits 4 lower than the box and the box 56 to the right of the caption:
        // orderNo at 8, 8 gets its caption at 8, 12 and its edit at 64, 8, 110 wide.
        p.label(QStringLiteral("L_") + QLatin1String(e.name), QString::fromUtf8(e.caption), {e.x, e.y + 4});
        *e.target = p.edit(QString::fromLatin1(e.name), {e.x + 56, e.y, 110}).tag(e.tag);
    }
    p.label(QStringLiteral("L_CPType"), QStringLiteral("类型"), {180, 44});
    CPType = p.comboBox(QStringLiteral("CPType"), {236, 40, 110},
                        {QStringLiteral("正品"), QStringLiteral("次品"), QStringLiteral("多拼"), QString(), QString(),
                         QString()},
                        false)
                 .tag(kLikeTag);
    // Index 3 is the first blank entry, so the form opens with no grade chosen; 0 to 2 would
    // preselect 正品, 次品 or 多拼.
    CPType->setCurrentIndex(3);
    p.label(QStringLiteral("L_PRTColor"), QStringLiteral("颜色"), {352, 44});
    PRTColor = p.comboBox(QStringLiteral("PRTColor"), {408, 40, 110}).tag(kExactTag);
    p.label(QStringLiteral("L_AOrdDefStr1"), QStringLiteral("缸号"), {524, 44});
    AOrdDefStr1 = p.comboBox(QStringLiteral("AOrdDefStr1"), {580, 40, 110}).tag(kExactTag);
    CheckBox1 = p.checkBox(QStringLiteral("CheckBox1"), QStringLiteral("全选"), {700, 42, 60, 24});
    p.label(QStringLiteral("L_PrintNum"), QStringLiteral("打印份数"), {1040, 12});
    PrintNum = p.comboBox(QStringLiteral("PrintNum"), {1096, 8, 50},
                          {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}, false);
    // Index 1 is the entry "2", so two copies of each label are printed unless the operator
    // chooses otherwise.
    PrintNum->setCurrentIndex(1);
    p.label(QStringLiteral("L_RKPlace1"), QStringLiteral("库位"), {1040, 44});
    RKPlace1 = p.buttonEdit(QStringLiteral("RKPlace1"), {1072, 40, 110});
    RKPlace1->addButton();
    Button1 = p.button(QStringLiteral("Button1"), QStringLiteral("确定"), {1186, 38, 50, 26});

    cxGrid1 = b.add<ui::Grid>(QStringLiteral("cxGrid1")).align(ui::Align::Client);
    Tv1 = cxGrid1->view();
    Tv1->setObjectName(QStringLiteral("Tv1"));
    Tv1->addColumns(listColumns());
    Tv1->setEditable(true);
    Tv1->setShowFooter(true);
    Tv1->setShowGroupBox(false);
    Tv1->setDataSet(&CDS_Main);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    N1 = PopupMenu1->addAction(QStringLiteral("全选"));
    N1->setObjectName(QStringLiteral("N1"));
    N2 = PopupMenu1->addAction(QStringLiteral("全弃"));
    N2->setObjectName(QStringLiteral("N2"));
    QTableView* table = Tv1->table();
    table->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives relative to the table, so it is mapped to the screen before the menu
    // opens. With PopupMenu1 as context object, the connection ends when the menu is destroyed.
    connect(table, &QWidget::customContextMenuRequested, PopupMenu1,
            [this, table](const QPoint& at) { PopupMenu1->popup(table->viewport()->mapToGlobal(at)); });

    Panel4 = new CellTextPanel(this);

    Panel2 = b.panel(QStringLiteral("Panel2"), {420, 260, 360, 60});
    Panel2->setFrameShape(QFrame::Box);
    Panel2->setAutoFillBackground(true);
    Panel2->setCaption(QStringLiteral("正在操作数据，请稍后。。。"));
    Panel2->hide();

    ui::connectGuarded(TBRafresh, &QAction::triggered, this, &TfrmCKProductBCPKCList::TBRafreshClick);
    ui::connectGuarded(TBFind, &QAction::triggered, this, &TfrmCKProductBCPKCList::TBFindClick);
    ui::connectGuarded(TBExport, &QAction::triggered, this, &TfrmCKProductBCPKCList::TBExportClick);
    ui::connectGuarded(TBZD, &QAction::triggered, this, &TfrmCKProductBCPKCList::TBZDClick);
    ui::connectGuarded(TBSave, &QAction::triggered, this, &TfrmCKProductBCPKCList::TBSaveClick);
    ui::connectGuarded(TBPrint, &QAction::triggered, this, &TfrmCKProductBCPKCList::TBPrintClick);
    ui::connectGuarded(TBClose, &QAction::triggered, this, &TfrmCKProductBCPKCList::TBCloseClick);
    ui::connectGuarded(N1, &QAction::triggered, this, &TfrmCKProductBCPKCList::N1Click);
    ui::connectGuarded(N2, &QAction::triggered, this, &TfrmCKProductBCPKCList::N2Click);
    // Filtering works on rows already loaded, so it can run on each change of the text without
    // asking the database.
    for (ui::Edit* e : {orderNo, MPRTCodeName, MJID, MPRTKZ, MPRTMF, PRTKuanNO, RKplace, baoNo})
        ui::connectGuarded(e, &QLineEdit::textChanged, this, &TfrmCKProductBCPKCList::TBFindClick);
    for (ui::ComboBox* c : {CPType, AOrdDefStr1})
        ui::connectGuarded(c, &QComboBox::currentTextChanged, this, &TfrmCKProductBCPKCList::TBFindClick);
    // The colour box has its own handler because a new colour also changes which vat numbers can
    // be offered. The filter runs first, so the focused row, whose SubId picks the vat list, comes
    // from the filtered rows.
    ui::connectGuarded(PRTColor, &QComboBox::currentTextChanged, this, [this] {
        TBFindClick();
        if (HasFocusedRow()) {
            // Refilling the vat box changes its text, which would otherwise start a second filter
            // through its own signal.
            const QSignalBlocker vat(AOrdDefStr1);
            FillAnPaiCodeCombo(CDS_Main.field(QStringLiteral("SubId")).trimmed(), AOrdDefStr1, ADOQueryTemp);
        }
    });
    ui::connectGuarded(CheckBox1, &QCheckBox::clicked, this, &TfrmCKProductBCPKCList::CheckBox1Click);
    ui::connectGuarded(RKPlace1, &ui::ButtonEdit::buttonClicked, this, &TfrmCKProductBCPKCList::RKPlace1ButtonClick);
    ui::connectGuarded(Button1, &QPushButton::clicked, this, &TfrmCKProductBCPKCList::Button1Click);
    ui::connectGuarded(table, &QAbstractItemView::clicked, this, &TfrmCKProductBCPKCList::Tv1CellClick);
    ui::connectGuarded(Tv1, &ui::GridTableView::cellDoubleClicked, this, &TfrmCKProductBCPKCList::Tv1CellDblClick);
    resize(1200, 640);
}

TfrmCKProductBCPKCList::~TfrmCKProductBCPKCList()
{
    // CDS_Main is a member and goes before the child widgets do, which the QWidget base destroys
    // later; the view must let go of it here.
    Tv1->setDataSet(nullptr);
}

// Callers read the current row's fields without further checks, so this covers a list not loaded
// yet, an empty one and one without a current row.
bool TfrmCKProductBCPKCList::HasFocusedRow() const
{
    return CDS_Main.isActive() && !CDS_Main.isEmpty() && CDS_Main.recNo() >= 0;
}

bool TfrmCKProductBCPKCList::busyShown() const
{
    return !Panel2->isHidden();
}

void TfrmCKProductBCPKCList::FormShow()
{
    RestoreGridLayout(kLayoutName, Tv1, kLayoutFolder);
    // The transfer button is shown only when the form was opened with the parameter 管理;
    // surrounding blanks do not matter.
    TBZD->setVisible(FormPara2.trimmed() == u"管理");
    // The list stays empty until 刷新.
}

// Reads the stock from the procedure again and refills the working copy. The search boxes are not
// consulted here; narrowing the rows is left to TBFindClick.
void TfrmCKProductBCPKCList::LoadStockList()
{
    BusyPanelShown busy(Panel2);
    ADOQueryMain.close();
    ADOQueryMain.clearParams();
    ADOQueryMain.setSql(QStringLiteral("exec P_View_CPKCMX :WSQl"));
    ADOQueryMain.setParam(QStringLiteral("WSQl"), QString());
    ADOQueryMain.open();
    // Holds back the grid's display while the structure and then the rows are replaced, until the
    // function ends.
    db::DataSet::DisplaySuspender quiet(CDS_Main);
    CreateCdsLike(ADOQueryMain, CDS_Main);
    CopyDataSetToCds(ADOQueryMain, CDS_Main);
    // Set last, so a first load that throws leaves the filter switched off.
    loaded_ = true;
}

void TfrmCKProductBCPKCList::TBRafreshClick()
{
    LoadStockList();
}

void TfrmCKProductBCPKCList::TBFindClick()
{
    // Both tests count: loaded_ stays true after a successful load, but a later reload that fails
    // has already closed the query, and then there is nothing to copy from.
    if (!loaded_ || !ADOQueryMain.isOpen())
        return;
    QString where;
    BuildPanelWhere(Panel1, kExactTag, kLikeTag, where);
    db::DataSet::DisplaySuspender quiet(CDS_Main);
    // Each filtering starts from the rows the query holds, not from the previous filter's result,
    // so clearing a box brings rows back. ADOQueryMain therefore has to stay open between
    // refreshes.
    CreateCdsLike(ADOQueryMain, CDS_Main);
    CopyDataSetToCds(ADOQueryMain, CDS_Main);
    SetQueryFilter(CDS_Main, where);
}

void TfrmCKProductBCPKCList::TBExportClick()
{
    if (ADOQueryMain.isOpen() && !ADOQueryMain.isEmpty())
        ExportGridToXls(QStringLiteral("库存列表"), Tv1);
}

void TfrmCKProductBCPKCList::CheckBox1Click()
{
    if (!CDS_Main.isActive())
        return;
    SetAllSelected(CDS_Main, CheckBox1->isChecked());
    // Marking the rows may move the current record, so the list is put back to its first row.
    CDS_Main.first();
}

void TfrmCKProductBCPKCList::N1Click()
{
    if (CDS_Main.isActive())
        SetAllSelected(CDS_Main, true);
}

void TfrmCKProductBCPKCList::N2Click()
{
    if (CDS_Main.isActive())
        SetAllSelected(CDS_Main, false);
}

void TfrmCKProductBCPKCList::Tv1CellClick()
{
    if (!HasFocusedRow())
        return;
    // Both boxes are silenced while their lists are refilled from the clicked row; without this a
    // click would filter the list by whatever text the refill leaves.
    const QSignalBlocker color(PRTColor);
    const QSignalBlocker vat(AOrdDefStr1);
    FillOrderColorCombo(CDS_Main.field(QStringLiteral("MainId")).trimmed(), PRTColor, ADOQueryTemp);
    FillAnPaiCodeCombo(CDS_Main.field(QStringLiteral("SubId")).trimmed(), AOrdDefStr1, ADOQueryTemp);
}

void TfrmCKProductBCPKCList::Tv1CellDblClick()
{
    Panel4->ShowFocusedCell(cxGrid1, CDS_Main);
}

// Gives the row numbers of the ticked rows in CDS_Main. They hold only until the working copy is
// rebuilt, so callers use them at once.
QList<int> TfrmCKProductBCPKCList::TickedRows()
{
    // A tick or bale number still open in the cell editor is not in the data set yet; it has to be
    // written before the rows are read.
    Tv1->commitPendingEdit();
    QList<int> out;
    if (!CDS_Main.isActive())
        return out;
    const int sel = CDS_Main.indexOf(u"SSel");
    for (int r = 0; r < CDS_Main.recordCount(); ++r)
        if (CDS_Main.value(r, sel).toBool())
            out << r;
    return out;
}

// Runs step for each row inside one transaction and commits only if each row answers Done, so
// either the whole selection changes or nothing does. Returns true only after the commit; in the
// other cases it has shown the reason, and the caller must leave the grid's rows as they are.
bool TfrmCKProductBCPKCList::Correct(const QList<int>& rows, const QString& failText, bool busy,
                                     const std::function<FinishedStockLedger::Outcome(FinishedStockLedger&, int)>& step)
{
    const int mjid = CDS_Main.indexOf(u"MJID");
    QStringList refused;
    // Optional so that the panel can be taken down early: reset() runs before each message, which
    // would otherwise appear with the wait text still showing.
    std::optional<BusyPanelShown> panel;
    if (busy)
        panel.emplace(Panel2);
    try {
        db::Transaction t(ADOQueryMain.connection());
        // The ledger gets the same connection as the transaction, so its writes are part of what
        // is committed or rolled back.
        FinishedStockLedger ledger(ADOQueryMain.connection(), DName);
        QString baleSplit;
        // The loop goes on after a refusal so that the message can list the refused rolls
        // together.
        for (int r : rows) {
            const FinishedStockLedger::Outcome o = step(ledger, r);
            // Only the first split bale is remembered; a later one falls to the next branch. With
            // rolls A done, B split and C split, baleSplit is B and refused holds C, and the
            // message names B.
            if (o == FinishedStockLedger::Outcome::BaleSplit && baleSplit.isEmpty())
                baleSplit = CDS_Main.text(r, mjid).trimmed();
            else if (o != FinishedStockLedger::Outcome::Done)
                refused << CDS_Main.text(r, mjid).trimmed();
        }
        // A split bale is reported ahead of other refusals, because the operator can settle it by
        // ticking the rest of the bale or unpacking it.
        if (!baleSplit.isEmpty()) {
            // Rolled back before the message box, so the transaction is not held open while the
            // operator reads.
            t.rollback();
            panel.reset();
            ui::showMessage(QStringLiteral("此卷所在的包还有未选的布匹，请整包转单或先撤销打包：") + baleSplit,
                            ui::kTitleHint);
            return false;
        }
        // If two of five ticked rolls are gone, the other three are not changed either; the
        // message lists the two.
        if (!refused.isEmpty()) {
            t.rollback();
            panel.reset();
            ui::showMessage(QStringLiteral("%1\n以下布匹已不在库存中（已出库或已撤销入库），请刷新后再操作：%2")
                                .arg(failText, refused.join(QStringLiteral("，"))),
                            ui::kTitleHint);
            return false;
        }
        t.commit();
    } catch (const db::DbError&) {
        panel.reset();
        // The bale-number save is the one without the busy panel, and it reports as an error.
        ui::showMessage(failText, busy ? ui::kTitleHint : ui::kTitleInfo, busy ? ui::MsgIcon::None : ui::MsgIcon::Error);
        return false;
    }
    return true;
}

// Writes the same values into each given row of the working copy, with no database access. The
// current row moves along and ends on the last one given; the keys must be field names of
// CDS_Main.
void TfrmCKProductBCPKCList::SetFields(const QList<int>& rows, const QHash<QString, QString>& values)
{
    for (int r : rows) {
        CDS_Main.moveTo(r);
        CDS_Main.edit();
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            CDS_Main.field(it.key()).setValue(it.value());
        CDS_Main.post();
    }
}

void TfrmCKProductBCPKCList::TBSaveClick()
{
    if (!CDS_Main.isActive() || CDS_Main.isEmpty())
        return;
    // Takes the focus out of the grid, so a bale number still being typed is finished before the
    // rows are collected.
    orderNo->setFocus();
    const QList<int> ticked = TickedRows();
    if (ticked.isEmpty()) {
        ui::showMessage(QStringLiteral("没有选择数据!"), ui::kTitleHint);
        return;
    }
    const int bcid = CDS_Main.indexOf(u"BCID");
    const int mjid = CDS_Main.indexOf(u"MJID");
    const int bao = CDS_Main.indexOf(u"baoNO");
    // The typed numbers are already in the working copy, so unlike the move and the transfer no
    // SetFields follows a success.
    if (!Correct(ticked, QStringLiteral("数据保存失败！"), false, [&](FinishedStockLedger& l, int r) {
            return l.setBaleNo(CDS_Main.text(r, bcid), CDS_Main.text(r, mjid), CDS_Main.text(r, bao));
        }))
        return;
    CDS_Main.first();
    ui::showMessage(QStringLiteral("数据保存成功！"), ui::kTitleInfo);
}

void TfrmCKProductBCPKCList::TBPrintClick()
{
    const QList<int> ticked = TickedRows();
    if (ticked.isEmpty()) {
        ui::showMessage(QStringLiteral("没有选择数据!"), ui::kTitleHint);
        return;
    }
    const int copies = report::copiesFromText(PrintNum->currentText());
    const int mjid = CDS_Main.indexOf(u"MJID");
    // Stops at the first label that reports failure, so one fault does not repeat for each
    // remaining roll.
    for (int r : ticked)
        if (!warehouse::PrintRollLabel(ADOQueryMain.connection(), CDS_Main.text(r, mjid),
                                       warehouse::LabelOutput::Print, copies))
            break;
}

void TfrmCKProductBCPKCList::RKPlace1ButtonClick()
{
    // A cancelled pick gives an empty optional and leaves the text in the box unchanged.
    if (const std::optional<ZdyPick> pick = PickZdyItem(QStringLiteral("KuWei"), QStringLiteral("库位")))
        RKPlace1->setText(pick->name);
}

void TfrmCKProductBCPKCList::Button1Click()
{
    const QList<int> ticked = TickedRows();
    if (ticked.isEmpty())
        return;
    // Read once before the work, so the value stored and the value shown in the rows are the same
    // trimmed text.
    const QString place = RKPlace1->text().trimmed();
    const int bcid = CDS_Main.indexOf(u"BCID");
    // The rows show the new place only once it is stored.
    if (Correct(ticked, QStringLiteral("转移库位失败!"), true,
                [&](FinishedStockLedger& l, int r) { return l.moveToPlace(CDS_Main.text(r, bcid), place); }))
        SetFields(ticked, {{QStringLiteral("RKplace"), place}});
}

void TfrmCKProductBCPKCList::TBZDClick()
{
    const QList<int> ticked = TickedRows();
    if (ticked.isEmpty()) {
        ui::showMessage(QStringLiteral("没有选择数据!"), ui::kTitleHint);
        return;
    }
    // Collects the target order line: the two keys for the ledger and the fields shown in the
    // grid. After the transfer the whole set is written into the rows, so a later click on one
    // looks up colours and vats of its new order.
    QHash<QString, QString> line;
    {
        // The inner block destroys the picker before the question is asked; the picked values live
        // on in line.
        TfrmProductOrderListSel picker(this);
        picker.SingleSelect = 1;
        if (picker.showModal() == ui::mrOk) {
            for (const char* f : {"MainId", "SubId"})
                line.insert(QString::fromLatin1(f), picker.Picked(QString::fromLatin1(f)));
            for (const char* f : kTransferFields)
                line.insert(QString::fromLatin1(f), picker.Picked(QString::fromLatin1(f)));
        }
    }
    // Covers a cancelled picker as well as a pick without an order, since a missing key yields an
    // empty string.
    if (line.value(QStringLiteral("MainId")).isEmpty())
        return;
    if (!ui::askYesNo(QStringLiteral("确定要执行此操作吗？"), ui::kTitleHint))
        return;
    const int crid = CDS_Main.indexOf(u"CRID");
    const int mjid = CDS_Main.indexOf(u"MJID");
    // Each transfer call receives the codes of the complete selection, not just its own roll, as a
    // bale may move only when its rolls go together.
    QStringList moving;
    for (int r : ticked)
        moving << CDS_Main.text(r, mjid).trimmed();
    if (Correct(ticked, QStringLiteral("转单失败!"), true, [&](FinishedStockLedger& l, int r) {
            return l.transfer(int(CDS_Main.value(r, crid).toLongLong()), line.value(QStringLiteral("MainId")),
                              line.value(QStringLiteral("SubId")), moving);
        }))
        SetFields(ticked, line);
}

void TfrmCKProductBCPKCList::TBCloseClick()
{
    // Saved before close(), because the form is set to free itself on closing and Tv1 goes with
    // it.
    SaveGridLayout(kLayoutName, Tv1, kLayoutFolder);
    close();
}
