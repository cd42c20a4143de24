/*
 * Finds the greige issue rows of an order and lets the operator enter, save, delete and label the
 * batches that came back against the selected row. Picking a suggested order fills Order_Main, and
 * its current row decides which batches CDS_Sub holds. Edits live in CDS_Sub, marked by dirty_,
 * until a save writes them in one transaction with their fee entries, the order line's flag and
 * the issue's return totals. issueRow_ remembers whose batches are on screen, and moving_ silences
 * the row-change handler while the code itself refills or moves Order_Main. Labels are read back
 * from the database, so a batch must be saved before it can be printed.
 */
#include "module/inspection/U_ProductOrderAnPai.h"

#include "module/common/GreigeReturns.h"
#include "module/common/GridLayout.h"
#include "module/common/InspectionBatches.h"
#include "module/common/MoneyLedger.h"
#include "module/common/MovePanel.h"
#include "module/common/U_Fun.h"
#include "module/host/U_DataLink.h"
#include "module/inspection/InspectionCommon.h"
#include "module/pickers/DictionaryPick.h"
#include "platform/devices/QrImage.h"
#include "platform/report/Report.h"
#include "platform/ui/Builder.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Icons.h"

#include <QDateTimeEdit>
#include <QFileInfo>
#include <QTableView>

#include <cmath>

TfrmProductOrderAnPai* frmProductOrderAnPai = nullptr;

namespace {

// Folder and names under which the grid layouts are kept. FormShow restores and TBCloseClick
// stores with the same pair, so changing one of them orphans the layouts already saved.
const QString kLayoutFolder = QStringLiteral("回仓管理");
const QString kIssueLayout = QStringLiteral("指示单信息");
const QString kBatchLayout = QStringLiteral("回仓信息JZC1");
const QString kBatchTable = QStringLiteral("JYOrder_Sub_AnPai");
const QString kLabelDataSet = QStringLiteral("RMDB_Main");

// The form's queries, the transactions and the ledger all take their connection from here. That is
// what puts a key drawn through ADOQueryCmd inside the save's transaction.
db::Connection& link()
{
    return InspectionLink();
}

// The issue rows of one order with the figures the list shows. The greige mill is the
// supplier of the greige purchase contract behind the row's stock record, else the works
// of the yarn stock record it was woven from; repairs are summed from their own rows. The
// head's columns come last: its own PBFactory must not hide the row's.
const QString kIssueRowsSql = QStringLiteral(
    "select S.SubId, S.PRTColor, S.PRTOrderQty, S.OrderUnit, S.PrtkuanNO, S.SLbName, S.SOrddefstr1,"
    " S.SOrddefstr4, S.SOrddefstr9, L.LLID, L.FirstName, L.FirstNo, L.TPPS, L.TPQty, L.TPUnit, L.HCPS, L.HCQty,"
    " L.HXUnit, L.DHID, L.DHIDHelp,"
    " (select coalesce(sum(H.HXPS),0) from Contract_Cloth_BefChkHX H where H.LLID=L.LLID) as HXPS,"
    " (select coalesce(sum(H.HXQty),0) from Contract_Cloth_BefChkHX H where H.LLID=L.LLID) as HXQty,"
    " coalesce((select min(C.FactoryNoName) from Contract_Cloth_DH D inner join Contract_Main C on C.MainId=D.MainId"
    " where D.DHID=L.DHID), (select min(Y.FirstName) from ContractSX_Cloth_DH Y where Y.DHID=L.SXDHID)) as PBFactory,"
    " M.* from Contract_Cloth_LL L inner join JYOrder_Sub S on S.SubId=L.OrdSubId"
    " inner join JYOrder_Main M on M.MainId=S.MainId where M.MainId=:MainId and ");
// The pick lists rows that greige was issued or moved on for; the refresh every row not
// moved on to outside processing.
const QString kPickedRows = QStringLiteral(
    "exists (select 1 from Contract_Cloth_LLMx X where X.DHId=case when coalesce(L.DHIDHelp,'')=''"
    " then L.DHID else L.DHIDHelp end) order by L.LLID");
// Like kPickedRows, this completes the "and" left open at the end of kIssueRowsSql and brings the
// order by, so exactly one of the two has to be appended.
const QString kRefreshedRows = QStringLiteral("coalesce(L.JXJGFlag,0)=0 order by L.LLID");

QList<ui::ColumnSpec> issueColumns()
{
    QList<ui::ColumnSpec> specs = InspectionColumns("v1", {
        {"订单号", "OrderNo", 90},           {"色号", "SOrddefstr1", 60},      {"颜色", "PRTColor", 70},
        {"合同号", "ConNo", 90},             {"加工厂", "FirstName", 120},     {"坯布厂", "PBFactory", 120},
        {"制单日期", "OrdDate", 80},         {"交货日期", "DlyDate", 80},      {"客户", "CustomerNoName", 90},
        {"投坯匹数", "TPPS", 64, true},      {"投坯数量", "TPQty", 72, true},  {"投坯单位", "TPUnit", 56},
        {"中文名称", "MPRTCodeName", 100},   {"规格", "MPRTSpec", 80},         {"颜色(英文)", "SOrddefstr4", 80},
        {"门幅", "MPRTMF", 56},              {"克重", "MPRTKZ", 56},           {"订单数量", "PRTOrderQty", 72, true},
        {"订单单位", "OrderUnit", 56},       {"回仓匹数", "HCPS", 64, true},   {"回仓数量", "HCQty", 72, true},
        {"回修匹数", "HXPS", 64, true},      {"回修数量", "HXQty", 72, true},  {"款号", "prtkuanNo", 70},
    });
    // Issue rows may be in different units, and metres and kilograms must not be added into one
    // figure, so these quantities are totalled by TPUnit. The ordered quantity has a unit column
    // of its own and is totalled by that.
    ui::sumPerUnit(specs, QStringLiteral("TPUnit"), {QStringLiteral("TPQty"), QStringLiteral("HCQty"), QStringLiteral("HXQty")});
    ui::sumPerUnit(specs, QStringLiteral("OrderUnit"), {QStringLiteral("PRTOrderQty")});
    return specs;
}

// The columns marked buttonOnly are filled from a dictionary instead of being typed. The
// constructor routes their buttons by field name, so renaming a field here means changing it there
// too.
QList<ui::ColumnSpec> batchColumns()
{
    using ui::EditorKind;
    QList<ui::ColumnSpec> specs{
        {.name = "v2SSel", .caption = "选择", .field = "SSel", .width = 40, .editor = EditorKind::CheckBox},
        {.name = "v2ADefDate1", .caption = "回仓时间", .field = "ADefDate1", .width = 86, .editor = EditorKind::Date},
        {.name = "v2AOrddefstr4", .caption = "加工厂", .field = "AOrddefstr4", .width = 120,
         .editor = EditorKind::Button, .buttonOnly = true},
        {.name = "v2AOrddefstr6", .caption = "坯布厂", .field = "AOrddefstr6", .width = 120,
         .editor = EditorKind::Button, .buttonOnly = true},
        {.name = "v2GangNo", .caption = "染厂缸号", .field = "GangNo", .width = 80},
        {.name = "v2AOrddefstr1", .caption = "本厂缸号", .field = "AOrddefstr1", .width = 80},
        {.name = "v2AOrdQty2", .caption = "匹数量", .field = "AOrdQty2", .width = 60, .editor = EditorKind::Number,
         .footerKind = ui::SummaryKind::Sum},
        {.name = "v2AOrdQty1", .caption = "数量", .field = "AOrdQty1", .width = 72, .editor = EditorKind::Number,
         .footerKind = ui::SummaryKind::Sum},
        {.name = "v2AOrddefstr2", .caption = "数量单位", .field = "AOrddefstr2", .width = 60,
         .editor = EditorKind::DropDownList, .items = {"M", "Kg"}},
        {.name = "v2ZSXS", .caption = "换算系数", .field = "ZSXS", .width = 64, .editor = EditorKind::Number,
         .displayFormat = "0.####"},
        {.name = "v2AOrddefstr3", .caption = "检验长度单位", .field = "AOrddefstr3", .width = 80,
         .editor = EditorKind::DropDownList, .items = {"M", "Y", "磅", "", ""}},
        {.name = "v2APType", .caption = "回仓类型", .field = "APType", .width = 80, .editor = EditorKind::Button,
         .buttonOnly = true},
        {.name = "v2AOrdFlag1", .caption = "回修数据", .field = "AOrdFlag1", .width = 56, .editor = EditorKind::CheckBox},
        {.name = "v2JYMF", .caption = "检验门幅(cm)", .field = "JYMF", .width = 80, .editor = EditorKind::Number},
        {.name = "v2JYKZ", .caption = "检验克重(g/㎡)", .field = "JYKZ", .width = 90, .editor = EditorKind::Number},
        {.name = "v2AOrdDefNote1", .caption = "备注", .field = "AOrdDefNote1", .width = 140},
    };
    // One issue can have batches in M and in Kg, so the quantity is totalled by AOrddefstr2, while
    // the piece count keeps its plain sum.
    ui::sumPerUnit(specs, QStringLiteral("AOrddefstr2"), {QStringLiteral("AOrdQty1")});
    return specs;
}

// A text of nothing but spaces counts as blank, the same as null. A number 0 does not, because its
// text is not empty.
bool blank(const db::DataField& f)
{
    return f.isNull() || f.asString().trimmed().isEmpty();
}

}  // namespace

TfrmProductOrderAnPai::TfrmProductOrderAnPai(QWidget* owner)
    : ui::Form(owner), ADOQueryTemp(link()), ADOQueryCmd(link())
{
    frmProductOrderAnPai = this;
    setObjectName(QStringLiteral("frmProductOrderAnPai"));
    setCaption(QStringLiteral("检验指示单"));
    setFreeOnClose(true);
    CDS_OrderNo.setObjectName(QStringLiteral("CDS_OrderNo"));
    Order_Main.setObjectName(QStringLiteral("Order_Main"));
    CDS_Sub.setObjectName(QStringLiteral("CDS_Sub"));

    ui::Builder b(this);
    ToolBar1 = b.toolBar(QStringLiteral("ToolBar1"));
    TBRafresh = ToolBar1->addButton(QStringLiteral("TBRafresh"), QStringLiteral("刷新"), ui::ImgRefresh);
    TBCDManage = ToolBar1->addButton(QStringLiteral("TBCDManage"), QStringLiteral("疵点管理"), 11);
    TBClose = ToolBar1->addButton(QStringLiteral("TBClose"), QStringLiteral("关闭"), ui::ImgClose);

    Panel1 = b.panel(QStringLiteral("Panel1"), {0, 0, -1, 44}).align(ui::Align::Top);
    ui::Builder p(Panel1);
    p.label(QStringLiteral("Label1"), QStringLiteral("订单号"), {10, 12});
    OrderNoM = p.edit(QStringLiteral("OrderNoM"), {70, 4, 220, 34});
    QFont big = OrderNoM->font();
    big.setPointSize(16);
    big.setBold(true);
    OrderNoM->setFont(big);

    cxGrid1 = b.add<ui::Grid>(QStringLiteral("cxGrid1"), {0, 0, -1, 240}).align(ui::Align::Top);
    Tv1 = cxGrid1->view();
    Tv1->setObjectName(QStringLiteral("Tv1"));
    Tv1->addColumns(issueColumns());
    Tv1->setEditable(false);
    Tv1->setRowSelect(true);
    Tv1->setShowFooter(true);
    Tv1->setShowGroupBox(false);
    Tv1->setDataSet(&Order_Main);

    ToolBar2 = b.toolBar(QStringLiteral("ToolBar2"));
    TBSelAll = ToolBar2->addButton(QStringLiteral("TBSelAll"), QStringLiteral("全选"), 24);
    TBSelNone = ToolBar2->addButton(QStringLiteral("TBSelNone"), QStringLiteral("全弃"), 25);
    TBAdd = ToolBar2->addButton(QStringLiteral("TBAdd"), QStringLiteral("增行"), 3);
    TBDel = ToolBar2->addButton(QStringLiteral("TBDel"), QStringLiteral("删行"), 17);
    TBSave = ToolBar2->addButton(QStringLiteral("TBSave"), QStringLiteral("保存"), 7);
    TBPrint = ToolBar2->addButton(QStringLiteral("TBPrint"), QStringLiteral("打印"), 4);
    TBAddLabel = ToolBar2->addButton(QStringLiteral("TBAddLabel"), QStringLiteral("添加缸标签"), 3);
    LBGANG = new ui::ComboBox(ToolBar2);
    LBGANG->setObjectName(QStringLiteral("LBGANG"));
    // The operator can choose but not type, because TBPrintClick turns this text into a template
    // file name.
    LBGANG->setEditable(false);
    LBGANG->setMinimumWidth(140);
    ToolBar2->addWidget(LBGANG);

    Panel2 = b.panel(QStringLiteral("Panel2"), {0, 0, -1, 34}).align(ui::Align::Top);
    ui::Builder p2(Panel2);
    p2.label(QStringLiteral("Label2"), QStringLiteral("回仓时间"), {10, 10});
    DateTimePicker1 = p2.datePicker(QStringLiteral("DateTimePicker1"), {70, 5, 110});
    DateTimePicker1->editor()->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));

    cxGrid2 = b.add<ui::Grid>(QStringLiteral("cxGrid2")).align(ui::Align::Client);
    TV2 = cxGrid2->view();
    TV2->setObjectName(QStringLiteral("TV2"));
    TV2->addColumns(batchColumns());
    TV2->setEditable(true);
    TV2->setShowFooter(true);
    TV2->setShowGroupBox(false);
    TV2->setEnterMovesNext(true);
    TV2->setDataSet(&CDS_Sub);

    // The suggestions float under the order box, over the issue rows.
    cxGrid4 = new ui::Grid(this);
    cxGrid4->setObjectName(QStringLiteral("cxGrid4"));
    Tv4 = cxGrid4->view();
    Tv4->setObjectName(QStringLiteral("Tv4"));
    Tv4->addColumns({{.name = "v4OrderNo", .caption = "订单号", .field = "OrderNo", .width = 120},
                     {.name = "v4MPRTCodeName", .caption = "产品名称", .field = "MPRTCodeName", .width = 140}});
    Tv4->setEditable(false);
    Tv4->setRowSelect(true);
    Tv4->setShowGroupBox(false);
    Tv4->setDataSet(&CDS_OrderNo);
    cxGrid4->setGeometry(70, 80, 300, 200);
    cxGrid4->hide();

    MovePanel2 = new TMovePanel(this);
    MovePanel2->setObjectName(QStringLiteral("MovePanel2"));
    MovePanel2->setCaption(QStringLiteral("正在执行数据操作，请稍后。。。"));
    MovePanel2->setGeometry(300, 300, 320, 50);
    MovePanel2->setFrameShape(QFrame::Box);
    MovePanel2->setAutoFillBackground(true);
    MovePanel2->hide();

    ui::connectGuarded(TBRafresh, &QAction::triggered, this, &TfrmProductOrderAnPai::TBRafreshClick);
    ui::connectGuarded(TBCDManage, &QAction::triggered, this, &TfrmProductOrderAnPai::TBCDManageClick);
    ui::connectGuarded(TBClose, &QAction::triggered, this, &TfrmProductOrderAnPai::TBCloseClick);
    ui::connectGuarded(TBSelAll, &QAction::triggered, this, &TfrmProductOrderAnPai::TBSelAllClick);
    ui::connectGuarded(TBSelNone, &QAction::triggered, this, &TfrmProductOrderAnPai::TBSelNoneClick);
    ui::connectGuarded(TBAdd, &QAction::triggered, this, &TfrmProductOrderAnPai::TBAddClick);
    ui::connectGuarded(TBDel, &QAction::triggered, this, &TfrmProductOrderAnPai::TBDelClick);
    ui::connectGuarded(TBSave, &QAction::triggered, this, &TfrmProductOrderAnPai::TBSaveClick);
    ui::connectGuarded(TBPrint, &QAction::triggered, this, &TfrmProductOrderAnPai::TBPrintClick);
    ui::connectGuarded(TBAddLabel, &QAction::triggered, this, &TfrmProductOrderAnPai::TBAddLabelClick);
    ui::connectGuarded(OrderNoM, &QLineEdit::textChanged, this, &TfrmProductOrderAnPai::OrderNoMChange);
    ui::connectGuarded(OrderNoM, &QLineEdit::returnPressed, this, &TfrmProductOrderAnPai::OrderNoMKeyPress);
    ui::connectGuarded(Tv4, &ui::GridTableView::rowDoubleClicked, this, &TfrmProductOrderAnPai::Tv4DblClick);
    // This signal ties the two grids together: whatever moves the cursor of Order_Main ends in
    // IssueRowChanged, which loads the batches or puts the cursor back.
    ui::connectGuarded(&Order_Main, &db::DataSet::currentChanged, this, &TfrmProductOrderAnPai::IssueRowChanged);
    ui::connectGuarded(TV2, &ui::GridTableView::buttonClicked, this, [this](ui::GridColumn* c) {
        if (c->fieldName() == u"AOrddefstr4")
            FactoryButtonClick();
        else if (c->fieldName() == u"AOrddefstr6")
            MillButtonClick();
        else if (c->fieldName() == u"APType")
            APTypeButtonClick();
    });
    // Covers edits made in the cells. Handlers that write to CDS_Sub directly, such as the
    // dictionary buttons and TBAddClick, raise dirty_ themselves.
    ui::connectGuarded(TV2, &ui::GridTableView::editCommitted, this, [this] { dirty_ = true; });
    resize(1200, 700);
}

TfrmProductOrderAnPai::~TfrmProductOrderAnPai()
{
    // The data sets are members and are destroyed before the base class deletes the child widgets,
    // so the grids have to let go of them here or they would be left pointing at dead objects.
    Tv1->setDataSet(nullptr);
    TV2->setDataSet(nullptr);
    Tv4->setDataSet(nullptr);
    // A second instance overwrites the global pointer in its constructor. Clearing it only when it
    // still points here keeps the newer form reachable after the older one dies.
    if (frmProductOrderAnPai == this)
        frmProductOrderAnPai = nullptr;
}

void TfrmProductOrderAnPai::FormShow()
{
    // The date comes from the server, not from this workstation's clock, because TBAddClick copies
    // it into the first batch of an issue.
    DateTimePicker1->setDateTime(GetServerDateTime(ADOQueryTemp));
    RestoreGridLayout(kIssueLayout, Tv1, kLayoutFolder);
    RestoreGridLayout(kBatchLayout, TV2, kLayoutFolder);
    FillVatLabelTemplates();
    setFocusProxy(OrderNoM);
}

// Rebuilds the template choice from the dictionary and selects its first entry, so an earlier
// selection is lost. The loop index follows ZdyNo order, which makes the lowest number the
// default.
void TfrmProductOrderAnPai::FillVatLabelTemplates()
{
    LBGANG->clear();
    const db::RowSet rs = link().select(
        QStringLiteral("select ZdyName from KH_Zdy where Type=:t order by ZdyNo"), {{"t", QStringLiteral("LBGANGFLAG")}});
    for (int r = 0; r < rs.rowCount(); ++r)
        LBGANG->addItem(rs.text(r, 0).trimmed());
    if (LBGANG->count() > 0)
        LBGANG->setCurrentIndex(0);
}

// Runs on each change of the order box. Below three characters after trimming, nothing is searched
// and the list is hidden: "12 " counts as two, while "120" finds an order numbered "A1205".
void TfrmProductOrderAnPai::OrderNoMChange()
{
    const QString text = OrderNoM->text().trimmed();
    if (text.size() < 3) {
        cxGrid4->hide();
        return;
    }
    ADOQueryTemp.close();
    // Orders without an issue row are not suggested, since there would be nothing to show for
    // them. likeEscape has to stay with likeLiteral: one declares the escape that the other writes
    // into the pattern.
    ADOQueryTemp.setSql(QStringLiteral(
        "select M.OrderNo, M.MPRTCodeName, M.MainId from JYOrder_Main M where M.OrderNo like :pat")
                        + db::likeEscape()
                        + QStringLiteral(" and exists (select 1 from JYOrder_Sub S inner join Contract_Cloth_LL L"
                                         " on L.OrdSubId=S.SubId where S.MainId=M.MainId) order by M.OrderNo"));
    ADOQueryTemp.setParam(QStringLiteral("pat"), QStringLiteral("%") + db::likeLiteral(text) + QStringLiteral("%"));
    ADOQueryTemp.open();
    CreateCdsLike(ADOQueryTemp, CDS_OrderNo);
    CopyDataSetToCds(ADOQueryTemp, CDS_OrderNo);
    cxGrid4->setVisible(!CDS_OrderNo.isEmpty());
    if (!CDS_OrderNo.isEmpty())
        cxGrid4->raise();
}

void TfrmProductOrderAnPai::OrderNoMKeyPress()
{
    // The hidden test matters because shortening the text hides the list without emptying
    // CDS_OrderNo. Without it, Enter would load an order from an earlier search.
    if (!cxGrid4->isHidden() && !CDS_OrderNo.isEmpty()) {
        CDS_OrderNo.first();
        Tv4DblClick();
    }
}

// Shared by the double click and by Enter. The question about unsaved batches comes first, so on
// "no" the list stays open and the loaded order is untouched.
void TfrmProductOrderAnPai::Tv4DblClick()
{
    if (CDS_OrderNo.isEmpty() || !ConfirmDropEdits())
        return;
    cxGrid4->hide();
    LoadIssueRows(CDS_OrderNo.field(QStringLiteral("MainId")).trimmed());
}

// Replaces the issue rows and then the batches of the current one. Callers must have gone through
// ConfirmDropEdits, because nothing here asks again before the batches on screen are replaced.
void TfrmProductOrderAnPai::LoadIssueRows(const QString& mainId, bool refresh)
{
    ADOQueryTemp.close();
    ADOQueryTemp.setSql(kIssueRowsSql + (refresh ? kRefreshedRows : kPickedRows));
    ADOQueryTemp.setParam(QStringLiteral("MainId"), mainId);
    ADOQueryTemp.open();
    // Refilling moves the cursor of Order_Main. With moving_ set, IssueRowChanged returns at once
    // instead of loading batches for rows that are only passing by.
    moving_ = true;
    CreateCdsLike(ADOQueryTemp, Order_Main);
    CopyDataSetToCds(ADOQueryTemp, Order_Main);
    moving_ = false;
    // Forgetting the old row forces the load below. If row 0 was current before and is current
    // again, the numbers would match and the previous order's batches would stay on screen.
    issueRow_ = -1;
    IssueRowChanged();
}

// Reads from the current row of Order_Main, so the result is only right for the batches on screen
// while the cursor stands on issueRow_.
QString TfrmProductOrderAnPai::issueField(const char* field)
{
    return Order_Main.field(QString::fromLatin1(field)).trimmed();
}

// Returns true when nothing is unsaved or the operator gives the edits up. It lowers dirty_ but
// does not restore CDS_Sub, so the caller must reload it after a "yes". Lowering the mark also
// keeps IssueRowChanged from asking a second time.
bool TfrmProductOrderAnPai::ConfirmDropEdits()
{
    if (!dirty_)
        return true;
    if (!ui::askYesNo(QStringLiteral("回仓信息已修改未保存，确定要放弃吗？")))
        return false;
    dirty_ = false;
    return true;
}

void TfrmProductOrderAnPai::IssueRowChanged()
{
    if (moving_ || !Order_Main.isActive())
        return;
    const int row = Order_Main.isEmpty() ? -1 : Order_Main.recNo();
    // A repeated signal for the same row would otherwise reload the batches and wipe unsaved
    // edits. An empty list gives row -1 and always goes on, so that the old batches are cleared.
    if (row == issueRow_ && row >= 0)
        return;
    // Edits of the batches are kept unless the operator gives them up.
    if (issueRow_ >= 0 && row >= 0 && !ConfirmDropEdits()) {
        // Puts the cursor back with the handler silenced. With edits on row 2, a click on row 5
        // and the answer "no", issueRow_ is still 2, the cursor returns to 2 and the batches are
        // not reloaded.
        moving_ = true;
        Order_Main.moveTo(issueRow_);
        moving_ = false;
        return;
    }
    dirty_ = false;
    issueRow_ = row;
    LoadBatchRows();
}

// The query runs even when there is no issue row, so that CDS_Sub is rebuilt instead of keeping
// the batches of the row shown before.
void TfrmProductOrderAnPai::LoadBatchRows()
{
    ADOQueryTemp.close();
    ADOQueryTemp.setSql(QStringLiteral("select * from JYOrder_Sub_AnPai where LLID=:LLID order by APId"));
    ADOQueryTemp.setParam(QStringLiteral("LLID"), Order_Main.isEmpty() ? QString() : issueField("LLID"));
    ADOQueryTemp.open();
    CreateCdsLike(ADOQueryTemp, CDS_Sub);
    CopyDataSetToCds(ADOQueryTemp, CDS_Sub);
    dirty_ = false;
}

// Reloads with the wider condition. An issue row without a matching Contract_Cloth_LLMx record is
// absent after a pick but appears here, while a row with JXJGFlag set can be present after a pick
// and drop out.
void TfrmProductOrderAnPai::TBRafreshClick()
{
    if (Order_Main.isEmpty() || !ConfirmDropEdits())
        return;
    LoadIssueRows(issueField("MainId"), true);
}

void TfrmProductOrderAnPai::TBCDManageClick()
{
    // The returned pick is ignored: the dictionary is opened here for its upkeep, not to choose a
    // value.
    PickZdyItem(QStringLiteral("WFBCD"), QStringLiteral("疵点"), [](TfrmZDYHelp& f) {
        f.ShowNote = true;
        if (f.V1Note)
            f.V1Note->setCaption(QStringLiteral("英文名称"));
    });
}

void TfrmProductOrderAnPai::TBCloseClick()
{
    close();
    SaveGridLayout(kIssueLayout, Tv1, kLayoutFolder);
    SaveGridLayout(kBatchLayout, TV2, kLayoutFolder);
}

void TfrmProductOrderAnPai::TBSelAllClick()
{
    SetAllSelected(CDS_Sub, true);
}

void TfrmProductOrderAnPai::TBSelNoneClick()
{
    SetAllSelected(CDS_Sub, false);
}

// The first batch takes its values from the issue row. Later ones are copies of the current batch,
// so what the operator has already corrected carries over.
void TfrmProductOrderAnPai::TBAddClick()
{
    if (Order_Main.isEmpty())
        return;
    if (CDS_Sub.isEmpty()) {
        CDS_Sub.append();
        CDS_Sub.field(QStringLiteral("SubId")).setValue(issueField("SubId"));
        // The date is stored at midnight, without the time of day that FormShow put into the
        // picker.
        CDS_Sub.field(QStringLiteral("ADefDate1")).setValue(QDateTime(DateTimePicker1->date(), QTime(0, 0)));
        CDS_Sub.field(QStringLiteral("AOrddefstr4")).setValue(issueField("FirstName"));
        CDS_Sub.field(QStringLiteral("AOrddefstr5")).setValue(issueField("FirstNo"));
        CDS_Sub.field(QStringLiteral("AOrddefstr2")).setValue(issueField("TPUnit"));
        CDS_Sub.field(QStringLiteral("AOrddefstr3")).setValue(issueField("SOrddefstr9"));
        CDS_Sub.field(QStringLiteral("AOrddefstr6")).setValue(issueField("PBFactory"));
        CDS_Sub.post();
    } else {
        // A value still being typed in a cell is committed first, so that the copy includes it.
        TV2->commitPendingEdit();
        DuplicateGridRow(TV2, CDS_Sub);
        CDS_Sub.edit();
        // The empty APId is what makes the save treat the copy as a new batch. If it kept the
        // original's key, both rows would be written to the same record and the later one would
        // win. The quantities are emptied to null, which the save refuses until they are filled
        // in.
        for (const char* f : {"APId", "GangNo", "AOrddefstr1", "AOrdQty2", "AOrdQty1"})
            CDS_Sub.field(QString::fromLatin1(f)).setNull();
        // The copy belongs to the issue row's order line from the start, so its works can
        // be picked before it is saved.
        CDS_Sub.field(QStringLiteral("SubId")).setValue(issueField("SubId"));
        CDS_Sub.post();
    }
    dirty_ = true;
}

// Accepts a works only if an issue row of the same order line carries its name, and takes the code
// from the one with the lowest LLID. A cancelled pick or a name without a match leaves the batch
// unchanged.
void TfrmProductOrderAnPai::FactoryButtonClick()
{
    if (CDS_Sub.isEmpty())
        return;
    const std::optional<ZdyPick> pick = PickZdyItem(QStringLiteral("Factory"), QStringLiteral("染厂"));
    if (!pick)
        return;
    // The issue rows keep the works by name (the greige issue writes its name as code too),
    // so the pick is matched by name.
    const db::RowSet rs = link().select(
        QStringLiteral("select FirstNo from Contract_Cloth_LL where FirstName=:name and OrdSubId=:sub order by LLID"),
        {{"name", pick->name}, {"sub", CDS_Sub.field(QStringLiteral("SubId")).trimmed()}});
    if (rs.rowCount() == 0) {
        ui::showMessage(QStringLiteral("此染厂没有相对应的数据!"));
        return;
    }
    CDS_Sub.edit();
    CDS_Sub.field(QStringLiteral("AOrddefstr4")).setValue(pick->name);
    CDS_Sub.field(QStringLiteral("AOrddefstr5")).setValue(rs.text(0, 0).trimmed());
    CDS_Sub.post();
    dirty_ = true;
}

// Uses the same dictionary as the works button, but the name is taken without comparing it to the
// issue rows.
void TfrmProductOrderAnPai::MillButtonClick()
{
    if (CDS_Sub.isEmpty())
        return;
    if (const std::optional<ZdyPick> pick = PickZdyItem(QStringLiteral("Factory"), QStringLiteral("坯布厂"))) {
        CDS_Sub.edit();
        CDS_Sub.field(QStringLiteral("AOrddefstr6")).setValue(pick->name);
        CDS_Sub.post();
        dirty_ = true;
    }
}

void TfrmProductOrderAnPai::APTypeButtonClick()
{
    if (CDS_Sub.isEmpty())
        return;
    if (const std::optional<ZdyPick> pick = PickZdyItem(QStringLiteral("APType"), QStringLiteral("回仓类型"))) {
        CDS_Sub.edit();
        CDS_Sub.field(QStringLiteral("APType")).setValue(pick->name);
        CDS_Sub.post();
        dirty_ = true;
    }
}

void TfrmProductOrderAnPai::TBAddLabelClick()
{
    PickZdyItem(QStringLiteral("LBGANGFLAG"), QStringLiteral("缸标签"));
    // Reads the templates again whatever the dictionary returned, because entries may have been
    // added or changed while it was open.
    FillVatLabelTemplates();
}

// The flag is computed from the stored batches, so this must run after they are inserted or
// deleted and, where there is a transaction, inside it.
void TfrmProductOrderAnPai::refreshLineFlag(const QString& subId)
{
    // The order line is marked while any batch of it exists, whichever issue row holds it.
    link().execute(QStringLiteral("update JYOrder_Sub set SOrdFlag20=case when exists (select 1 from"
                                  " JYOrder_Sub_AnPai A where A.SubId=:s) then 1 else 0 end where SubId=:s"),
                   {{"s", subId}});
}

// Checks the batches on screen before any database work: required cells first, then the total
// against the issued quantity. A failed check returns with dirty_ still set and nothing written.
void TfrmProductOrderAnPai::TBSaveClick()
{
    if (Order_Main.isEmpty() || CDS_Sub.isEmpty())
        return;
    // The open cell and then the open record are posted first. Otherwise the checks and the sum
    // below would miss the value typed last.
    TV2->commitPendingEdit();
    if (CDS_Sub.isEditing())
        CDS_Sub.post();
    struct Check {
        const char* field;
        const char* message;
        // Set for the two number columns, where only a missing value is refused and an entered 0
        // passes.
        bool nullOnly;
    };
    static const Check checks[] = {
        {"ADefDate1", "回仓时间不能为空!", false},   {"AOrddefstr4", "染厂不能为空!", false},
        {"AOrddefstr2", "数量单位不能为空!", false}, {"AOrddefstr3", "检验长度单位不能为空!", false},
        {"AOrdQty2", "匹数量不能为空!", true},       {"AOrdQty1", "数量不能为空!", true},
        {"AOrddefstr1", "本厂缸号不能为空!", false},
    };
    // The outer loop runs over the fields, so a missing date in the third batch is reported before
    // a missing vat number in the first. The cursor stays on the batch at fault when the message
    // appears.
    for (const Check& c : checks)
        for (int r = 0; r < CDS_Sub.recordCount(); ++r) {
            CDS_Sub.moveTo(r);
            const db::DataField f = CDS_Sub.field(QString::fromLatin1(c.field));
            if (c.nullOnly ? f.isNull() : blank(f)) {
                ui::showMessage(QString::fromUtf8(c.message));
                return;
            }
        }
    // The limit is tested only when all batches use the issue's unit, compared without regard to
    // case. With one batch in Kg on an issue in M the sum would mix units, so the test is skipped
    // for the whole list.
    const QString issueUnit = issueField("TPUnit");
    bool otherUnit = false;
    for (int r = 0; r < CDS_Sub.recordCount(); ++r) {
        CDS_Sub.moveTo(r);
        if (CDS_Sub.field(QStringLiteral("AOrddefstr2")).trimmed().compare(issueUnit, Qt::CaseInsensitive) != 0)
            otherUnit = true;
    }
    if (!otherUnit) {
        // The 0.001 added in the comparison absorbs the rounding of binary fractions in this
        // product and in the sum, so that a total exactly on the limit is not refused.
        const double limit = Order_Main.field(QStringLiteral("TPQty")).asFloat() * 1.05;
        // Compared to a cent: 1050 passes on 1000 issued, 1050.01 does not.
        if (CDS_Sub.sum(QStringLiteral("AOrdQty1")) > limit + 0.001) {
            ui::showMessage(QStringLiteral("回仓数量不能大于投坯的数量的5%!"));
            return;
        }
    }
    OrderNoM->setFocus();
    bool saved = false;
    {
        // The inner block ends the busy panel's life before the success message is shown.
        BusyPanel busy(MovePanel2);
        saved = SaveInspectionBatches();
    }
    if (saved)
        ui::showMessage(QStringLiteral("保存成功!"));
}

// Writes all batches of the current issue row or none of them, changed or not. It returns true
// only after the commit and relies on TBSaveClick having checked the required cells. Keys are
// written into the grid as the loop goes, which is why the failure paths have to take them out
// again.
bool TfrmProductOrderAnPai::SaveInspectionBatches()
{
    db::Connection& conn = link();
    const QString llid = issueField("LLID");
    const QString subId = issueField("SubId");
    const QString mainId = issueField("MainId");
    const QString works = issueField("FirstName");
    // An issue with a DHIDHelp value books its fee as 加工费, one without as 染费. It is decided once,
    // since all batches saved here belong to the same issue row.
    const QString feeName =
        issueField("DHIDHelp").isEmpty() ? QStringLiteral("染费") : QStringLiteral("加工费");

    // Keys drawn here go back to empty when the save does not commit: the counter rolls
    // back with it and may hand the same key to another station.
    QList<int> drawn;
    auto forgetDrawn = [&] {
        for (int r : drawn) {
            CDS_Sub.moveTo(r);
            CDS_Sub.edit();
            CDS_Sub.field(QStringLiteral("APId")).setNull();
            CDS_Sub.post();
        }
    };
    // Rolls back before speaking, so the transaction is not held open while the operator reads. An
    // empty message refuses silently; that is used when the ledger turns a posting down.
    auto refuse = [&](db::Transaction& tx, const QString& message) {
        tx.rollback();
        forgetDrawn();
        if (!message.isEmpty())
            ui::showMessage(message);
        return false;
    };
    try {
        // The handler at the end has no rollback call. An exception destroys tx on its way out of
        // the try block, before forgetDrawn clears the keys.
        db::Transaction tx(conn);
        GreigeIssue issue;
        // The issue may have been deleted since it was loaded, so it is read again inside the
        // transaction. The values read here also feed the unit conversion below.
        if (!ReadGreigeIssue(conn, llid, issue))
            return refuse(tx, QStringLiteral("领料数据已被删除，不能保存!"));
        const QString orderHead = conn.select(QStringLiteral("select OrdDefStr2 from JYOrder_Main where MainId=:m"),
                                              {{"m", mainId}})
                                      .text(0, 0)
                                      .trimmed();
        const QDateTime now = GetServerDateTime(ADOQueryCmd);
        MoneyLedger ledger(conn, DName);
        for (int r = 0; r < CDS_Sub.recordCount(); ++r) {
            CDS_Sub.moveTo(r);
            // An empty key marks a batch that was never saved; it gets its number here. A filled
            // one must be found again in the table.
            QString key = CDS_Sub.field(QStringLiteral("APId")).trimmed();
            const bool existing = !key.isEmpty();
            if (!existing) {
                if (!GetNextNumber(ADOQueryCmd, key, QString(), kBatchTable, 3, 1))
                    return refuse(tx, QStringLiteral("取子流水号失败！"));
                // Noted as soon as the key is drawn, so that a refusal further down, even for a
                // later batch, takes it back.
                drawn.append(r);
            }
            const db::DataField zsxs = CDS_Sub.field(QStringLiteral("ZSXS"));
            // A factor of 10 passes and 10.5 refuses the whole save, including batches already
            // posted earlier in this loop. An empty factor is accepted and stored as 0.
            if (!zsxs.isNull() && zsxs.asFloat() > 10)
                return refuse(tx, QStringLiteral("换算系数不能大于10！"));

            db::Record rec(conn);
            rec.openByKey(kBatchTable, QStringLiteral("APId"), key);
            // Another station may have deleted the batch or moved it to another issue. Without
            // this test a deleted batch would fall into the append branch below and come back to
            // life.
            if (existing && (rec.isEmpty() || rec.field(QStringLiteral("LLID")).trimmed() != llid))
                return refuse(tx, QStringLiteral("回仓数据已被删除或修改，请刷新后再保存!"));
            if (rec.isEmpty()) {
                rec.append();
                rec.setValue(QStringLiteral("Filler"), DName);
            } else {
                rec.edit();
                // Filler is written once, when the record is created; later saves write the editor
                // and the server time beside it.
                rec.setValue(QStringLiteral("Editer"), DName);
                rec.setValue(QStringLiteral("EditTime"), now);
            }
            auto cell = [&](const char* f) { return CDS_Sub.field(QString::fromLatin1(f)).value(); };
            const QString unit = CDS_Sub.field(QStringLiteral("AOrddefstr2")).trimmed();
            const double qty = CDS_Sub.field(QStringLiteral("AOrdQty1")).asFloat();
            const bool repair = CDS_Sub.field(QStringLiteral("AOrdFlag1")).asInt() == 1;
            rec.setValue(QStringLiteral("MainId"), mainId);
            rec.setValue(QStringLiteral("SubId"), subId);
            rec.setValue(QStringLiteral("APId"), key);
            rec.setValue(QStringLiteral("LLID"), llid);
            rec.setValue(QStringLiteral("ADefDate1"), cell("ADefDate1"));
            rec.setValue(QStringLiteral("AOrddefstr4"), works);
            rec.setValue(QStringLiteral("AOrddefstr5"), issueField("FirstNo"));
            for (const char* f : {"GangNo", "AOrddefstr1", "AOrddefstr2", "LBName", "AOrdQty2", "AOrdQty1",
                                  "AOrddefstr3", "AOrdDefNote1", "AOrddefstr6", "APType", "JYMF", "JYKZ"})
                rec.setValue(QString::fromLatin1(f), cell(f));
            rec.setValue(QStringLiteral("ZSXS"), zsxs.isNull() ? 0.0 : zsxs.asFloat());
            rec.setValue(QStringLiteral("AOrdFlag1"), repair ? 1 : 0);
            // The returned quantity is needed in the issue's unit and in metres. When it cannot be
            // converted, HCYZQty is stored as null, which keeps "unknown" apart from zero, while
            // HCMQty falls back to 0.
            const ReturnedQuantity back = ConvertReturned(issue, unit, qty);
            rec.setValue(QStringLiteral("HCYZQty"), back.inIssueUnit);
            rec.setValue(QStringLiteral("HCMQty"), back.metres.isNull() ? QVariant(0.0) : back.metres);
            rec.post();

            CDS_Sub.edit();
            // With the key back in the grid, the next save finds this batch as an existing one
            // instead of drawing a second number for it.
            CDS_Sub.field(QStringLiteral("APId")).setValue(key);
            CDS_Sub.field(QStringLiteral("SubId")).setValue(subId);
            CDS_Sub.post();

            // Comes before the repair branch, so the account is opened for repair batches as well,
            // even though they book no fee.
            ledger.OpenPartyAccount(works, LedgerSide::Payable);
            if (repair) {
                // Cloth back from repair costs no fee: an entry of its earlier save goes.
                ledger.RemoveLedgerEntry(LedgerKind::BatchFee, works, key);
                continue;
            }
            LedgerPosting post;
            post.kind = LedgerKind::BatchFee;
            post.sourceKey = key;
            post.party = works;
            post.mainId = mainId;
            post.date = cell("ADefDate1");
            // The fee is on the quantity in the issue's unit; a batch whose unit cannot be
            // converted books its own quantity under its own unit.
            const bool converted = !back.inIssueUnit.isNull();
            // Quantity and unit hang on the same flag and must change together. For 300 M on an
            // issue in Kg, a conversion to 60 books 60 Kg; without a conversion the entry says 300
            // M.
            post.qty = converted ? back.inIssueUnit.toDouble() : qty;
            post.pieces = cell("AOrdQty2");
            post.unit = converted ? issue.unit : unit;
            post.name = feeName;
            post.letterhead = orderHead;
            // The price is the accounts' to set; a save keeps what the entry holds.
            const db::RowSet price = conn.select(
                QStringLiteral("select Price from YF_Money_CR where YFTypeId=:k and YFID like 'RJ%'"), {{"k", key}});
            // On a first save there is no entry yet, and post.price is left as it was constructed.
            // The same happens when the stored price is null.
            if (price.rowCount() && !price.isNull(0, 0))
                post.price = price.toFloat(0, 0);
            if (!ledger.PostLedgerEntry(post))
                return refuse(tx, QString());
        }
        // Both steps come after the loop because they work from the stored batches, and before the
        // commit so that flag, totals and batches become visible together.
        refreshLineFlag(subId);
        RecomputeGreigeReturns(conn, llid);
        tx.commit();
        dirty_ = false;
        ShowIssueTotals();
        return true;
    } catch (const std::exception&) {
        forgetDrawn();
        ui::showMessage(QStringLiteral("操作异常！"));
        return false;
    }
}

// Copies the two return totals into the current issue row instead of reloading the list, which
// would also reload the batches. moving_ keeps the handler quiet while the row is edited; if the
// issue is gone, the screen stays as it is.
void TfrmProductOrderAnPai::ShowIssueTotals()
{
    const db::RowSet totals = link().select(QStringLiteral("select HCPS, HCQty from Contract_Cloth_LL where LLID=:id"),
                                            {{"id", issueField("LLID")}});
    if (totals.rowCount() == 0)
        return;
    moving_ = true;
    Order_Main.edit();
    Order_Main.field(QStringLiteral("HCPS")).setValue(totals.value(0, 0));
    Order_Main.field(QStringLiteral("HCQty")).setValue(totals.value(0, 1));
    Order_Main.post();
    moving_ = false;
}

void TfrmProductOrderAnPai::TBDelClick()
{
    if (CDS_Sub.isEmpty() || Order_Main.isEmpty())
        return;
    db::Connection& conn = link();
    const QString subId = issueField("SubId");
    const QString apId = CDS_Sub.field(QStringLiteral("APId")).trimmed();
    // A batch without a key exists only on screen, so it is dropped without a question and without
    // touching the stored totals.
    if (apId.isEmpty()) {
        CDS_Sub.remove();
    } else {
        if (BatchHasRolls(conn, apId)) {
            ui::showMessage(QStringLiteral("已产生检验数据不能删除!"));
            return;
        }
        if (!ui::askYesNo(QStringLiteral("确定要删除数据吗？")))
            return;
        const QString llid = issueField("LLID");
        try {
            db::Transaction tx(conn);
            // Asked again inside the transaction: a station may have inspected a roll of it since.
            if (BatchHasRolls(conn, apId)) {
                tx.rollback();
                ui::showMessage(QStringLiteral("已产生检验数据不能删除!"));
                return;
            }
            // The batch goes first, because the flag is worked out from the rows that remain. The
            // fee entries are found by the batch's key, so the works' name is not needed here.
            conn.execute(QStringLiteral("delete from JYOrder_Sub_AnPai where APId=:id"), {{"id", apId}});
            RecomputeGreigeReturns(conn, llid);
            MoneyLedger ledger(conn, DName);
            ledger.RemoveSourceEntries(LedgerKind::BatchFee, apId);
            refreshLineFlag(subId);
            tx.commit();
        } catch (const std::exception&) {
            ui::showMessage(QStringLiteral("操作异常！"));
            return;
        }
        // The row leaves the screen only after the commit, so after a failed delete it is still
        // there to try again.
        CDS_Sub.remove();
        ShowIssueTotals();
    }
    // Also covers the case where the last row on screen was never saved. The flag is looked up in
    // the table, so a line with batches under another issue row keeps its mark.
    if (CDS_Sub.isEmpty())
        refreshLineFlag(subId);
}

// Checks the whole selection before the first preview: something is ticked, a template is chosen,
// all ticked batches are saved and the template file exists.
void TfrmProductOrderAnPai::TBPrintClick()
{
    if (CDS_Sub.isEmpty())
        return;
    TV2->commitPendingEdit();
    QList<int> ticked;
    // Rows are read by index instead of moving the cursor, so the operator's current batch stays
    // current.
    for (int r = 0; r < CDS_Sub.recordCount(); ++r)
        if (CDS_Sub.value(r, CDS_Sub.indexOf(u"SSel")).toBool())
            ticked.append(r);
    if (ticked.isEmpty()) {
        ui::showMessage(QStringLiteral("未选择要打印的数据!"));
        return;
    }
    const QString name = LBGANG->currentText().trimmed();
    if (name.isEmpty()) {
        ui::showMessage(QStringLiteral("选择要打印的缸标签！"));
        return;
    }
    // The label is read from the database by APId, so a batch without a key has nothing to print.
    // For the same reason, unsaved changes to a saved batch do not show on its label.
    for (int r : ticked)
        if (CDS_Sub.text(r, CDS_Sub.indexOf(u"APId")).trimmed().isEmpty()) {
            ui::showMessage(QStringLiteral("数据未保存不能打印!"));
            return;
        }
    const QString path = report::reportFolder() + name + QStringLiteral(".rmf");
    // The name comes from a dictionary that users edit and becomes part of a path, so its form is
    // tested as well as the file's existence.
    if (!report::isPlainTemplateName(name) || !QFileInfo::exists(path)) {
        ui::showMessage(QStringLiteral("没有找") + path);
        return;
    }
    for (int r : ticked) {
        const QString apId = CDS_Sub.text(r, CDS_Sub.indexOf(u"APId")).trimmed();
        db::RowSet row = link().select(kBatchLabelSql, {{"APId", apId}});
        // A batch deleted by another station since it was loaded is passed over, and the remaining
        // labels still come up.
        if (row.rowCount() == 0)
            continue;
        // The picture is made anew for each batch before its report, because qrBitmapPath takes no
        // key that could tell one batch's picture from another's. A failure ends the run; labels
        // already previewed are not affected.
        if (!devices::QrImage(apId)) {
            ui::showMessage(devices::kQrFailedText, ui::kTitleInfo, ui::MsgIcon::Error);
            return;
        }
        auto text = [&](const char* f) { return row.text(0, row.indexOf(QString::fromLatin1(f))).trimmed(); };
        const QChar cr(13);
        // The headings are printed even when their text is empty, and character 13 separates the
        // five parts. This has to be built before row is moved into the report below, since text
        // reads from it.
        const QString note = (QStringLiteral("包装要求:") + text("MPRTBZNote") + cr + QStringLiteral("封条和挂钩:")
                              + text("MPRTYaoFeng") + cr + QStringLiteral("烫金:") + text("MPRTTangJin") + cr
                              + QStringLiteral("基本要求:") + text("MPRTJiBenNote") + cr
                              + QStringLiteral("特别提示:") + text("MPRTTeBieNote"))
                                 .trimmed();
        report::Report rep;
        if (!rep.load(path)) {
            ui::showMessage(rep.errorText());
            return;
        }
        rep.setVariable(QStringLiteral("JYNote"), note);
        rep.setVariable(QStringLiteral("QRBARCODE"), devices::qrBitmapPath());
        rep.setDataSet(kLabelDataSet, std::move(row));
        rep.preview();
    }
}
