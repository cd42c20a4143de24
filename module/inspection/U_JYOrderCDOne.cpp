/*
 * Lists inspected rolls one by one and starts the work done on them: packing, vat change, labels
 * and corrections. Run fills CDS_Result from the procedure, TBFindClick filters that copy by the
 * boxes of Panel1, and ShowResult copies the outcome into CDS_Main, which the grid shows and where
 * rolls are ticked. Opening the form sets the dates but reads no rolls, so handlers first check
 * that a data set is active. Actions on several rolls get their row numbers from TickedRows, and
 * these hold until CDS_Main is filled again.
 */
#include "module/inspection/U_JYOrderCDOne.h"

#include "module/common/GridExport.h"
#include "module/common/GridLayout.h"
#include "module/common/U_Fun.h"
#include "module/host/U_DataLink.h"
#include "module/inspection/InspectionCommon.h"
#include "module/warehouse/MovementList.h"
#include "module/warehouse/U_CPDBAO.h"
#include "module/warehouse/U_CPGangNo.h"
#include "module/warehouse/U_SMLB.h"
#include "module/warehouse/WarehouseCommon.h"
#include "platform/ui/Builder.h"
#include "platform/ui/Guard.h"

#include <QCoreApplication>
#include <QCursor>
#include <QMenu>
#include <QTableView>

#include <memory>

namespace {

// TBFindClick passes both tags to BuildPanelWhere, and every entry of filterBoxes carries one of
// them.
constexpr int kExactTag = 1;
constexpr int kLikeTag = 2;
// FormShow restores the column layout under this name and folder and TBCloseClick saves it there,
// so both calls must keep using the same pair.
const QString kLayoutName = QStringLiteral("检验报告JF");
const QString kLayoutFolder = QStringLiteral("检验管理");
// Serves both as the pickers' display format and as the form in which TBRafreshClick sends its
// dates.
const QString kDay = QStringLiteral("yyyy-MM-dd");

QList<ui::ColumnSpec> listColumns()
{
    using C = WarehouseCol;
    QList<ui::ColumnSpec> cols = WarehouseColumns("Tv1", {
        {"选中", "SSel", 40},
        {"订单号", "OrderNo", 90},
        {"缸号", "Mjstr4", 70},
        {"中文名称", "MPRTCodeName", 100},
        {"颜色", "PRTColor", 70},
        {"颜色(英文)", "SOrddefstr4", 80},
        {"色号", "SOrddefstr1", 60},
        {"花型号", "PRTHX", 70},
        {"门幅", "MPRTMF", 50},
        {"克重", "MPRTKZ", 50},
        {"加工厂", "fromfactoryName", 100},
        {"坯布厂", "factoryName", 100},
        {"打码人", "Filler", 60},
        {"打码时间", "FillTime", 120},
        {"卷条码", "MJID", 100, C::Count, "0"},
        {"合同号", "conNO", 90},
        {"卷号", "MJXH", 45},
        {"类型", "MJType", 45},
        {"皮重", "MJQty3", 60, C::Sum},
        {"净重", "MJQty4", 60, C::Sum},
        {"毛重", "MJMaoZ", 60, C::Sum},
        {"卷长度", "MJLen", 70, C::Sum},
        {"疵点数量", "CDQty", 60, C::Sum},
        {"长度单位", "MJTypeOther", 55},
        {"疵点情况", "CDQK", 140},
        {"检验门幅(cm)", "MJFK", 80},
        {"检验克重(g/㎡)", "MJSJKZ", 90},
        {"入库状态", "MJStr2", 60},
        {"赠送数量", "MJQty2", 60, C::Sum},
        {"换算系数", "MKXS", 60},
        {"包号", "baoNo", 50},
        {"包条码", "BaoID", 100},
        {"PO#", "khconNo", 80},
        {"缸条码", "APID", 90},
        {"款号", "MPRTKuanNO", 70},
    });
    // Set after the list is built, since the entries above have no place for a display format; the
    // time of day is shown as well as the date.
    for (ui::ColumnSpec& c : cols)
        if (c.field == u"FillTime")
            c.displayFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");
    return cols;
}

// The filter boxes, each named by the result column it filters.
QList<ListFilterSpec> filterBoxes()
{
    using F = ListFilterSpec;
    // The empty last item of both lists stands for no condition. The constructor selects it,
    // because starting on the first item would limit the list to "正品" and "未入库".
    const QStringList grades{QStringLiteral("正品"), QStringLiteral("次品"), QStringLiteral("多拼"), QString()};
    const QStringList states{QStringLiteral("未入库"), QStringLiteral("已入库"), QStringLiteral("已出库"), QString()};
    return {
        {"OrderNo", "订 单 号", 300, 8, kLikeTag},
        {"conNO", "合同号", 472, 8, kLikeTag},
        {"Filler", "打码人", 644, 8, kExactTag, F::Choice},
        {"CDQK", "疵    点", 816, 8, kLikeTag},
        {"gangNO", "染厂缸号", 988, 8, kExactTag},
        {"KHConNO", "PO#", 8, 36, kLikeTag},
        {"Mjstr4", "缸    号", 352, 36, kExactTag},
        {"PrtColor", "颜  色", 524, 36, kLikeTag},
        {"MJID", "卷条码", 696, 36, kLikeTag},
        {"MJType", "类    型", 868, 36, kLikeTag, F::Choice, grades},
        {"BAONO", "包    号", 1040, 36, kExactTag},
        {"APID", "缸条码", 8, 64, kLikeTag},
        {"SOrddefstr1", "色   号", 180, 64, kLikeTag},
        {"MPRTCodeName", "中文名称", 352, 64, kLikeTag},
        {"fromfactoryName", "加工厂", 524, 64, kLikeTag},
        {"factoryName", "坯布厂", 696, 64, kLikeTag},
        {"MJStr2", "入库状态", 868, 64, kLikeTag, F::Choice, states},
        {"BAOID", "包 条 码", 1040, 64, kLikeTag},
        {"PRTKuanNO", "款号", 8, 92, kLikeTag},
        {"prthx", "花 型 号", 180, 92, kLikeTag},
    };
}

}  // namespace

// Two queries on the same link: ADOQueryMain keeps the report open for the export, so the names
// and the server date that FormShow needs go through ADOQueryTemp.
TfrmJYOrderCDOne::TfrmJYOrderCDOne(QWidget* owner)
    : ui::Form(owner), ADOQueryMain(InspectionLink()), ADOQueryTemp(InspectionLink())
{
    setObjectName(QStringLiteral("frmJYOrderCDOne"));
    setCaption(QStringLiteral("检验报告"));
    setFreeOnClose(true);
    CDS_Main.setObjectName(QStringLiteral("CDS_Main"));

    ui::Builder b(this);
    struct Button {
        QAction** target;
        const char* name;
        const char* caption;
        int image;
    };
    ToolBar1 = b.toolBar(QStringLiteral("ToolBar1"));
    for (const Button& t : std::initializer_list<Button>{
             {&TBRafresh, "TBRafresh", "刷新", ui::ImgRefresh},
             {&TBFind, "TBFind", "过滤", 20},
             {&TBExport, "TBExport", "导出", 36},
             {&TBDel, "TBDel", "作废", 17},
             {&TBEdit, "TBEdit", "编辑", 11},
             {&TBZD, "TBZD", "转单", 86},
             {&TBUnit, "TBUnit", "批量修改数量单位", 11},
             {&TBXS, "TBXS", "换算系数", 11},
             {&TBPrtMJ, "TBPrtMJ", "打印卷标签", 4},
             {&TBSMLB, "TBSMLB", "扫描打印卷标签", 4}})
        *t.target = ToolBar1->addButton(QLatin1String(t.name), QString::fromUtf8(t.caption), t.image);
    ToolBar2 = b.toolBar(QStringLiteral("ToolBar2"));
    for (const Button& t : std::initializer_list<Button>{
             {&TBDBao, "TBDBao", "布匹打包", 86},
             {&TBCXDB, "TBCXDB", "撤销打包", 17},
             {&TBPrtBao, "TBPrtBao", "打印包标签", 4},
             {&TBGangNo, "TBGangNo", "布匹换缸", 11},
             {&TBMD, "TBMD", "打包码单", 4},
             {&TBClose, "TBClose", "关闭", ui::ImgClose}})
        *t.target = ToolBar2->addButton(QLatin1String(t.name), QString::fromUtf8(t.caption), t.image);
    // These four stay hidden until FormShow finds the word "管理" in FormPara2.
    for (QAction* manage : {TBDel, TBEdit, TBZD, TBXS})
        manage->setVisible(false);

    Panel1 = b.panel(QStringLiteral("Panel1"), {0, 0, -1, 122}).align(ui::Align::Top);
    ui::Builder p(Panel1);
    p.label(QStringLiteral("Label1"), QStringLiteral("检验日期"), {8, 12});
    BegDate = p.datePicker(QStringLiteral("BegDate"), {64, 8, 100});
    p.label(QStringLiteral("Label2"), QStringLiteral("至"), {168, 12});
    EndDate = p.datePicker(QStringLiteral("EndDate"), {184, 8, 100});
    for (ui::DatePicker* d : {BegDate, EndDate})
        d->editor()->setDisplayFormat(kDay);
    // Kept in a local because the end of the constructor walks the same list again to connect each
    // box.
    const QList<ListFilterSpec> boxes = filterBoxes();
    AddListFilters(Panel1, boxes);
    p.label(QStringLiteral("L_ISbao"), QStringLiteral("是否打包"), {180, 40});
    // The empty item comes first and adds no condition on bales. TBFindClick compares the two
    // other texts word for word, so they must match there.
    ISbao = p.comboBox(QStringLiteral("ISbao"), {236, 36, 80},
                       {QString(), QStringLiteral("已打包"), QStringLiteral("未打包")}, false);
    CheckBox1 = p.checkBox(QStringLiteral("CheckBox1"), QStringLiteral("全选"), {352, 94, 60, 24});
    // AddListFilters creates the boxes and these lookups go by object name. Renaming one of the
    // four in filterBoxes would leave its pointer null, and the pointers are used further down
    // without a check.
    OrderNo = Panel1->findChild<ui::Edit*>(QStringLiteral("OrderNo"));
    MJID = Panel1->findChild<ui::Edit*>(QStringLiteral("MJID"));
    APID = Panel1->findChild<ui::Edit*>(QStringLiteral("APID"));
    Filler = Panel1->findChild<ui::ComboBox*>(QStringLiteral("Filler"));
    // The fixed lists start on their empty item.
    for (const char* name : {"MJType", "MJStr2"})
        if (auto* c = Panel1->findChild<ui::ComboBox*>(QLatin1String(name)))
            c->setCurrentIndex(c->findText(QString()));

    cxGrid1 = b.add<ui::Grid>(QStringLiteral("cxGrid1")).align(ui::Align::Client);
    Tv1 = cxGrid1->view();
    Tv1->setObjectName(QStringLiteral("Tv1"));
    Tv1->addColumns(listColumns());
    // The grid is editable so that rolls can be ticked in it; TickedRows commits an open edit
    // before it reads the ticks.
    Tv1->setEditable(true);
    Tv1->setShowFooter(true);
    Tv1->setShowGroupBox(false);
    Tv1->setDataSet(&CDS_Main);

    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("PopupMenu1"));
    QAction* all = menu->addAction(QStringLiteral("全选"));
    all->setObjectName(QStringLiteral("N1"));
    QAction* none = menu->addAction(QStringLiteral("全弃"));
    none->setObjectName(QStringLiteral("N2"));
    QTableView* table = Tv1->table();
    table->setContextMenuPolicy(Qt::CustomContextMenu);
    // The table reports the position relative to its viewport, not to the whole widget with its
    // headers, so the viewport has to do the mapping. With menu as context the connection ends
    // when the menu is destroyed.
    connect(table, &QWidget::customContextMenuRequested, menu,
            [menu, table](const QPoint& at) { menu->popup(table->viewport()->mapToGlobal(at)); });

    // The cell text: dragged by its title, hidden by the picture beside it.
    Panel4 = b.panel(QStringLiteral("Panel4"), {300, 200, 360, 200});
    Panel4->setFrameShape(QFrame::Box);
    Panel4->setAutoFillBackground(true);
    Panel4Title = new TMovePanel(Panel4);
    Panel4Title->setObjectName(QStringLiteral("Panel4Title"));
    Panel4Title->setGeometry(2, 2, 328, 24);
    ui::Builder n(Panel4);
    ui::Button* hide = n.button(QStringLiteral("Image2"), QStringLiteral("×"), {334, 2, 22, 22});
    RichEdit1 = n.richEdit(QStringLiteral("RichEdit1"), {4, 28, 352, 168}).readOnly();
    Panel4->hide();
    connect(hide, &QPushButton::clicked, Panel4, &QWidget::hide);

    MovePanel2 = new TMovePanel(this);
    MovePanel2->setObjectName(QStringLiteral("MovePanel2"));
    MovePanel2->setCaption(QStringLiteral("正在查询数据，请稍后。。。"));
    MovePanel2->setGeometry(400, 260, 320, 50);
    MovePanel2->setFrameShape(QFrame::Box);
    MovePanel2->setAutoFillBackground(true);
    MovePanel2->hide();

    // The floating panels of the actions.
    auto floating = [&b](const char* name, ui::Geom g) {
        // A panel made here floats over the grid, hence the frame and the filled background, and
        // it starts hidden.
        ui::Panel* panel = b.panel(QLatin1String(name), g);
        panel->setFrameShape(QFrame::Box);
        panel->setAutoFillBackground(true);
        panel->hide();
        return panel;
    };
    Panel3 = floating("Panel3", {420, 160, 260, 90});
    ui::Builder u(Panel3);
    u.label(QStringLiteral("Label30"), QStringLiteral("数量单位"), {10, 14});
    UnitBox = u.comboBox(QStringLiteral("UnitBox"), {70, 10, 100}, {QString(), QStringLiteral("M"), QStringLiteral("Y")},
                         false);
    BtnUnitOk = u.button(QStringLiteral("BtnUnitOk"), QStringLiteral("确定"), {40, 50, 70, 26});
    ui::Button* unitClose = u.button(QStringLiteral("BtnUnitClose"), QStringLiteral("关闭"), {140, 50, 70, 26});

    Panel5 = floating("Panel5", {420, 160, 280, 150});
    ui::Builder x(Panel5);
    x.label(QStringLiteral("Label50"), QStringLiteral("换算类型"), {10, 14});
    XSType = x.comboBox(QStringLiteral("XSType"), {70, 10, 140},
                        {QStringLiteral("长度换算净重"), QStringLiteral("净重换算长度")}, false);
    // Index -1 leaves the box blank, so neither direction of conversion is chosen until the
    // operator picks one.
    XSType->setCurrentIndex(-1);
    x.label(QStringLiteral("Label51"), QStringLiteral("系数"), {10, 46});
    XS = x.currencyEdit(QStringLiteral("XS"), {70, 42, 100});
    x.label(QStringLiteral("Label52"), QStringLiteral("皮重"), {10, 78});
    PZ = x.currencyEdit(QStringLiteral("PZ"), {70, 74, 100});
    for (ui::CurrencyEdit* e : {XS, PZ})
        e->setDecimals(4);
    BtnXSOk = x.button(QStringLiteral("BtnXSOk"), QStringLiteral("确定"), {50, 110, 70, 26});
    ui::Button* xsClose = x.button(QStringLiteral("BtnXSClose"), QStringLiteral("关闭"), {150, 110, 70, 26});

    Panel6 = floating("Panel6", {420, 160, 280, 90});
    ui::Builder l(Panel6);
    BaoLabel = l.checkBox(QStringLiteral("BaoLabel"), QStringLiteral("包标签"), {10, 12, 80, 24});
    BaoCopies = l.comboBox(QStringLiteral("BaoCopies"), {100, 12, 60},
                           {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
    BaoCopies->setCurrentIndex(0);
    BtnBaoPrint = l.button(QStringLiteral("BtnBaoPrint"), QStringLiteral("打印"), {50, 52, 70, 26});
    ui::Button* baoClose = l.button(QStringLiteral("BtnBaoClose"), QStringLiteral("关闭"), {150, 52, 70, 26});

    using F = TfrmJYOrderCDOne;
    ui::connectGuarded(TBRafresh, &QAction::triggered, this, &F::TBRafreshClick);
    ui::connectGuarded(TBFind, &QAction::triggered, this, &F::TBFindClick);
    ui::connectGuarded(TBExport, &QAction::triggered, this, &F::TBExportClick);
    ui::connectGuarded(TBDel, &QAction::triggered, this, &F::TBDelClick);
    ui::connectGuarded(TBEdit, &QAction::triggered, this, &F::TBEditClick);
    ui::connectGuarded(TBZD, &QAction::triggered, this, &F::TBZDClick);
    ui::connectGuarded(TBUnit, &QAction::triggered, this, &F::TBUnitClick);
    ui::connectGuarded(TBXS, &QAction::triggered, this, &F::TBXSClick);
    ui::connectGuarded(TBPrtMJ, &QAction::triggered, this, &F::TBPrtMJClick);
    ui::connectGuarded(TBSMLB, &QAction::triggered, this, &F::TBSMLBClick);
    ui::connectGuarded(TBDBao, &QAction::triggered, this, &F::TBDBaoClick);
    ui::connectGuarded(TBCXDB, &QAction::triggered, this, &F::TBCXDBClick);
    ui::connectGuarded(TBPrtBao, &QAction::triggered, this, &F::TBPrtBaoClick);
    ui::connectGuarded(TBGangNo, &QAction::triggered, this, &F::TBGangNoClick);
    ui::connectGuarded(TBMD, &QAction::triggered, this, &F::TBMDClick);
    ui::connectGuarded(TBClose, &QAction::triggered, this, &F::TBCloseClick);
    ui::connectGuarded(BtnUnitOk, &QPushButton::clicked, this, &F::BtnUnitOkClick);
    ui::connectGuarded(BtnXSOk, &QPushButton::clicked, this, &F::BtnXSOkClick);
    ui::connectGuarded(BtnBaoPrint, &QPushButton::clicked, this, &F::BtnBaoPrintClick);
    connect(unitClose, &QPushButton::clicked, Panel3, &QWidget::hide);
    connect(xsClose, &QPushButton::clicked, Panel5, &QWidget::hide);
    connect(baoClose, &QPushButton::clicked, Panel6, &QWidget::hide);
    ui::connectGuarded(CheckBox1, &QCheckBox::clicked, this, &F::CheckBox1Click);
    // Before the first query CDS_Main has no structure, and a tick on all rows would have nothing
    // to work on.
    ui::connectGuarded(all, &QAction::triggered, this, [this] {
        if (CDS_Main.isActive())
            SetAllSelected(CDS_Main, true);
    });
    ui::connectGuarded(none, &QAction::triggered, this, [this] {
        if (CDS_Main.isActive())
            SetAllSelected(CDS_Main, false);
    });
    ui::connectGuarded(Tv1, &ui::GridTableView::cellDoubleClicked, this, &F::Tv1CellDblClick);
    // Enter in these three boxes asks the database again through SearchBy. The order and vat card
    // boxes also filter while typing, so the same box first narrows the rows already read and
    // then, on Enter, searches beyond them.
    for (ui::Edit* box : {OrderNo, MJID, APID})
        ui::connectGuarded(box, &QLineEdit::returnPressed, this, [this, box] { SearchBy(box); });
    // Every box filters as its text changes, except the roll barcode, which a scanner fills.
    for (const ListFilterSpec& f : boxes) {
        // An entry of the list is either an edit or a combo box, so the second type is tried when
        // the first finds nothing under that name.
        if (auto* e = Panel1->findChild<ui::Edit*>(f.name)) {
            if (e != MJID)
                ui::connectGuarded(e, &QLineEdit::textChanged, this, &F::TBFindClick);
        } else if (auto* c = Panel1->findChild<ui::ComboBox*>(f.name)) {
            ui::connectGuarded(c, &QComboBox::currentTextChanged, this, &F::TBFindClick);
        }
    }
    ui::connectGuarded(ISbao, &QComboBox::currentTextChanged, this, &F::TBFindClick);
    resize(1200, 660);
}

TfrmJYOrderCDOne::~TfrmJYOrderCDOne()
{
    // The members are destroyed before the base class deletes the child widgets, so without this
    // the grid would briefly outlive the data set it shows.
    Tv1->setDataSet(nullptr);
}

void TfrmJYOrderCDOne::FormShow()
{
    RestoreGridLayout(kLayoutName, Tv1, kLayoutFolder);
    {
        // Filling the list and choosing its item change the box's text, which is connected to
        // TBFindClick. The block ends with these braces, so later choices by the operator do
        // filter.
        const QSignalBlocker quiet(Filler);
        // Each name found through the index, one step per name: the time follows the
        // operators, not the rolls stored. T-SQL has no such query; there the plain form.
        FillComboFromSql(ADOQueryTemp, Filler, false,
                         ADOQueryTemp.connection().driver().passesSqlThrough()
                             ? QStringLiteral("select distinct Filler as Name from WFB_MJJY where Filler > ''"
                                              " order by Filler")
                             : QStringLiteral("with recursive F(Name) as ("
                                              " select min(Filler) from WFB_MJJY where Filler > ''"
                                              " union all select (select min(W.Filler) from WFB_MJJY W"
                                              " where W.Filler > F.Name) from F where F.Name is not null)"
                                              " select Name from F where Name is not null order by Name"));
        // findText gives the position of an empty item or -1 when there is none; either way the
        // box starts blank.
        Filler->setCurrentIndex(Filler->findText(QString()));
    }
    // The server's date is used, so all stations agree on the day. Opened on the 10th, the form
    // offers the 9th to the 10th.
    const QDate today = GetServerDate(ADOQueryTemp);
    BegDate->setDate(today.addDays(-1));
    EndDate->setDate(today);
    const bool manage = FormPara2.trimmed() == u"管理";
    for (QAction* a : {TBDel, TBEdit, TBXS, TBZD})
        a->setVisible(manage);
    // The dates are set; the rolls are read with 刷新.
}

bool TfrmJYOrderCDOne::HasRows() const
{
    // The active test comes first, so the rows are asked about just when there is a data set to
    // ask.
    return CDS_Main.isActive() && !CDS_Main.isEmpty();
}

// Takes a row number as TickedRows returns it. The text is trimmed, so padded values from the
// database can be compared directly.
QString TfrmJYOrderCDOne::RowText(int row, const char* field) const
{
    return CDS_Main.text(row, CDS_Main.indexOf(QString::fromLatin1(field))).trimmed();
}

QList<int> TfrmJYOrderCDOne::TickedRows()
{
    // A tick just clicked may still sit in the cell editor. Committing it first puts it into
    // CDS_Main, or the roll touched last would be missed.
    Tv1->commitPendingEdit();
    QList<int> ticked;
    if (!CDS_Main.isActive())
        return ticked;
    const int sel = CDS_Main.indexOf(u"SSel");
    for (int r = 0; r < CDS_Main.recordCount(); ++r)
        if (CDS_Main.value(r, sel).toBool())
            ticked << r;
    return ticked;
}

// When the list comes back empty the operator has already been told, so a caller simply returns.
QList<int> TfrmJYOrderCDOne::TickedOrTold()
{
    const QList<int> ticked = TickedRows();
    if (ticked.isEmpty())
        ui::showMessage(QStringLiteral("没有选择数据!"), ui::kTitleHint);
    return ticked;
}

// state and ffsql go together: TBRafreshClick sends 0 with a blank condition and a range of days,
// SearchBy sends 3 with a where clause. CDS_Result is rebuilt only after open has succeeded, and
// the query is left open for TBExportClick.
void TfrmJYOrderCDOne::Run(const QString& beg, const QString& end, int state, const QString& ffsql)
{
    BusyPanel busy(MovePanel2);
    ADOQueryMain.close();
    ADOQueryMain.clearParams();
    ADOQueryMain.setSql(QStringLiteral("exec P_JYOrder_HZFX20 :begdate,:enddate,:PState,:FFSql"));
    ADOQueryMain.setParam(QStringLiteral("begdate"), beg);
    ADOQueryMain.setParam(QStringLiteral("enddate"), end);
    ADOQueryMain.setParam(QStringLiteral("PState"), state);
    ADOQueryMain.setParam(QStringLiteral("FFSql"), ffsql);
    // A failed query leaves the rows shown as they were.
    ADOQueryMain.open();
    CreateCdsLikePlain(ADOQueryMain, CDS_Result);
    CopyQueryToCdsPlain(ADOQueryMain, CDS_Result);
    ShowResult();
}

// The copy runs one way, from CDS_Result to CDS_Main, so ticks made in the grid are not carried
// back by it. Row numbers taken before this call no longer point at the same rolls.
void TfrmJYOrderCDOne::ShowResult()
{
    db::DataSet::DisplaySuspender hold(CDS_Main);
    CreateCdsLike(CDS_Result, CDS_Main);
    CopyDataSetToCds(CDS_Result, CDS_Main);
}

void TfrmJYOrderCDOne::TBRafreshClick()
{
    OrderNo->setFocus();
    // The to date is a whole day: the range ends where the next day begins.
    Run(BegDate->date().toString(kDay), EndDate->date().addDays(1).toString(kDay), 0, QStringLiteral(" "));
    // Run shows the whole result, so the conditions still standing in the boxes are applied again
    // here.
    TBFindClick();
}

void TfrmJYOrderCDOne::SearchBy(ui::Edit* box)
{
    const QString text = box->text().trimmed();
    if (text.size() < 4)
        return;
    // The prefixes are table aliases inside the procedure's own query. Whatever is neither OrderNo
    // nor MJID is searched as APID, so a further box needs its own case here as well as its entry
    // in the constructor's loop.
    const char* column = box == OrderNo ? "CC.OrderNo" : box == MJID ? "A.MJID" : "B.APID";
    QString literal = text;
    // Doubles quotes, since the text ends up inside a quoted literal. Entering AB12 as a roll
    // barcode sends " where A.MJID like '%AB12%'".
    literal.replace(QLatin1Char('\''), QStringLiteral("''"));
    Run(QStringLiteral("2010-01-01"), QStringLiteral("2050-01-01"), 3,
        QStringLiteral(" where %1 like '%%2%'").arg(QLatin1String(column), literal));
}

void TfrmJYOrderCDOne::TBFindClick()
{
    // The boxes can change before anything has been read; there is no copy to filter then.
    if (!CDS_Result.isActive())
        return;
    QString where;
    BuildPanelWhere(Panel1, kExactTag, kLikeTag, where);
    QString bale;
    if (ISbao->currentText() == u"已打包")
        bale = QStringLiteral("baoNo>'0'");
    else if (ISbao->currentText() == u"未打包")
        bale = QStringLiteral("(baoNo='' or baoNo is null)");  // no bale, however stored
    // The condition for unpacked rolls contains an "or", and its parentheses matter once it is
    // joined: without them "and" would bind tighter, and rolls with a null baoNo would pass
    // whatever the other boxes say.
    if (!bale.isEmpty())
        where = where.isEmpty() ? bale : where + QStringLiteral(" and ") + bale;
    SetQueryFilter(CDS_Result, where);
    ShowResult();
}

void TfrmJYOrderCDOne::TBExportClick()
{
    if (!ADOQueryMain.isOpen() || ADOQueryMain.isEmpty())
        return;
    ExportWithFieldSelection(Tv1, ADOQueryMain, QStringLiteral("检验报告"));
}

void TfrmJYOrderCDOne::TBCloseClick()
{
    close();
    SaveGridLayout(kLayoutName, Tv1, kLayoutFolder);
}

void TfrmJYOrderCDOne::CheckBox1Click()
{
    // Works on CDS_Main, the rows left by the filter, so rolls filtered out are not ticked.
    if (CDS_Main.isActive())
        SetAllSelected(CDS_Main, CheckBox1->isChecked());
}

void TfrmJYOrderCDOne::Tv1CellDblClick()
{
    // A double click needs a current record and a focused column, since the panel takes its title
    // from the column and its text from the record.
    if (!HasRows() || CDS_Main.recNo() < 0 || !Tv1->focusedColumn())
        return;
    const QPoint at = mapFromGlobal(QCursor::pos());
    // The position is converted to form coordinates because Panel4 is a child of the form; the
    // panel opens 110 pixels below the pointer, so a click at height 300 puts its top edge at 410.
    Panel4->move(at.x(), at.y() + 110);
    Panel4Title->setCaption(Tv1->focusedColumn()->caption().trimmed());
    RichEdit1->setText(CDS_Main.field(Tv1->focusedColumn()->fieldName()).asString());
    Panel4->show();
    Panel4->raise();
}

void TfrmJYOrderCDOne::TBDBaoClick()
{
    // show() returns at once, so the packing window and this list can be used side by side.
    auto* w = new TfrmCPDBao(this);
    w->show();
}

void TfrmJYOrderCDOne::TBSMLBClick()
{
    auto* w = new TfrmSMLB(this);
    w->show();
}

void TfrmJYOrderCDOne::TBGangNoClick()
{
    // Here the unique_ptr owns the dialog, so freeing on close is switched off; otherwise it would
    // be deleted twice. showModal keeps the function, and with it the pointer, alive until the
    // dialog is closed.
    std::unique_ptr<TfrmCPGangNo> w(new TfrmCPGangNo(this));
    w->setFreeOnClose(false);
    w->showModal();
}
