/*
 * Shows cloth inspection totals per order or per vat. Run calls the procedure with a date range,
 * the state from PState and an optional order condition, then copies the open query into
 * CDS_Result, which the filter boxes narrow, and ShowResult copies that into Order_Main for the
 * grid. Changing the grouping or the measure therefore asks the database again, while typing in a
 * box only filters what was read. Enter in the order box runs a search of its own over a wide
 * range of dates.
 */
#include "module/inspection/U_JYOrderCDMore.h"

#include "module/common/GridExport.h"
#include "module/common/MovePanel.h"
#include "module/common/U_Fun.h"
#include "module/inspection/InspectionCommon.h"
#include "platform/ui/Builder.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Icons.h"

#include <QButtonGroup>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QTabBar>

namespace {

// TBFindClick hands both tags to BuildPanelWhere; the filter boxes of this form carry kLikeTag.
constexpr int kExactTag = 1;
constexpr int kLikeTag = 2;
// The designed columns; a result's columns after these get columns of their own.
constexpr int kDesignedColumns = 18;

db::Connection& link()
{
    return InspectionLink();
}

QList<ui::ColumnSpec> resultColumns()
{
    // These 18 entries must stay as many as kDesignedColumns, because Run treats grid position 18
    // and up as the place for the result's further fields.
    QList<ui::ColumnSpec> specs = InspectionColumns("v1", {
        {"订单号", "OrderNo", 90},          {"缸号", "gangno", 80},             {"中文名称", "MPRTCodeName", 110},
        {"门幅", "MPRTMF", 60},             {"颜色", "PRTColor", 70},           {"克重", "MPRTKZ", 60},
        {"缸数量", "GangQty", 60, true},    {"匹数量", "JQty", 60, true},       {"长度", "MJLen", 80, true},
        {"正品匹数", "ZPPS", 64, true},     {"正品数量", "ZPQty", 72, true},    {"次品匹数", "CPPS", 64, true},
        {"次品数量", "CPQty", 72, true},    {"多拼匹数", "LYPS", 64, true},     {"多拼数量", "LYQty", 72, true},
        {"长度单位", "CDUnit", 60},         {"公斤数", "MJMaoZ", 72, true},     {"疵点数量", "CDQty", 72, true},
    });
    // Found by position: a column put in before the vat number would shift this index.
    specs[1].visible = false;  // the vat number shows when grouped by it
    // Lengths are in each row's unit: metres and yards make no total.
    ui::sumPerUnit(specs, QStringLiteral("CDUnit"),
                   {QStringLiteral("MJLen"), QStringLiteral("ZPQty"), QStringLiteral("CPQty"), QStringLiteral("LYQty"),
                    QStringLiteral("CDQty")});
    return specs;
}

}  // namespace

TfrmJYOrderCDMore::TfrmJYOrderCDMore(QWidget* owner) : ui::Form(owner), ADOQueryMain(link())
{
    setObjectName(QStringLiteral("frmJYOrderCDMore"));
    setCaption(QStringLiteral("检验分析"));
    setFreeOnClose(true);
    Order_Main.setObjectName(QStringLiteral("Order_Main"));

    ui::Builder b(this);
    ToolBar1 = b.toolBar(QStringLiteral("ToolBar1"));
    TBRafresh = ToolBar1->addButton(QStringLiteral("TBRafresh"), QStringLiteral("刷新"), ui::ImgRefresh);
    TBFind = ToolBar1->addButton(QStringLiteral("TBFind"), QStringLiteral("过滤"), 20);
    TBExport = ToolBar1->addButton(QStringLiteral("TBExport"), QStringLiteral("导出"), 36);
    TBClose = ToolBar1->addButton(QStringLiteral("TBClose"), QStringLiteral("关闭"), ui::ImgClose);

    Panel1 = b.panel(QStringLiteral("Panel1"), {0, 0, -1, 76}).align(ui::Align::Top);
    ui::Builder p(Panel1);
    p.label(QStringLiteral("Label1"), QStringLiteral("检验日期"), {8, 12});
    BegDate = p.datePicker(QStringLiteral("BegDate"), {64, 8, 100});
    p.label(QStringLiteral("Label2"), QStringLiteral("至"), {168, 12});
    EndDate = p.datePicker(QStringLiteral("EndDate"), {184, 8, 100});
    for (ui::DatePicker* d : {BegDate, EndDate}) {
        d->editor()->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setDate(QDate(2011, 5, 12));
    }
    struct FilterEdit {
        ui::Edit** target;
        const char* name;
        const char* caption;
        int x, y;
    };
    const FilterEdit edits[] = {
        {&OrderNo, "OrderNo", "订 单 号", 300, 8},   {&gangno, "gangno", "缸    号", 480, 8},
        {&MPRTMF, "MPRTMF", "门幅", 660, 8},         {&PRTColor, "PRTColor", "颜色", 300, 40},
        {&MPRTKZ, "MPRTKZ", "克   重", 480, 40},     {&MPRTCodeName, "MPRTCodeName", "中文名称", 660, 40},
    };
    // The object name of each box is also a field of resultColumns, in the same spelling; rename
    // the two together, or the box no longer matches its column.
    for (const FilterEdit& e : edits) {
        p.label(QStringLiteral("L_") + QLatin1String(e.name), QString::fromUtf8(e.caption), {e.x, e.y + 4});
        *e.target = p.edit(QString::fromLatin1(e.name), {e.x + 56, e.y, 110}).tag(kLikeTag);
    }
    gangno->setReadOnly(true);
    RadioGroup1 = new QGroupBox(Panel1);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1->setGeometry(850, 4, 180, 40);
    RadioItems = new QButtonGroup(RadioGroup1);
    auto* row = new QHBoxLayout(RadioGroup1);
    for (const char* item : {"按订单", "按缸号"}) {
        auto* r = new QRadioButton(QString::fromUtf8(item), RadioGroup1);
        row->addWidget(r);
        // The size is taken before the button joins, so the ids become 0 and 1. PState, the export
        // title and the vat column all test these ids; without explicit ones Qt would hand out
        // negative numbers.
        RadioItems->addButton(r, RadioItems->buttons().size());
    }
    RadioItems->button(0)->setChecked(true);

    auto* tabs = b.panel(QStringLiteral("Panel2"), {0, 0, -1, 28}).align(ui::Align::Top).get();
    cxTabControl1 = new QTabBar(tabs);
    cxTabControl1->setObjectName(QStringLiteral("cxTabControl1"));
    cxTabControl1->addTab(QStringLiteral("数量统计"));
    cxTabControl1->addTab(QStringLiteral("个数统计"));
    cxTabControl1->setCurrentIndex(0);
    cxTabControl1->move(4, 2);

    cxGrid1 = b.add<ui::Grid>(QStringLiteral("cxGrid1")).align(ui::Align::Client);
    Tv1 = cxGrid1->view();
    Tv1->setObjectName(QStringLiteral("Tv1"));
    Tv1->addColumns(resultColumns());
    Tv1->setEditable(false);
    Tv1->setShowFooter(true);
    Tv1->setShowGroupBox(false);
    Tv1->setDataSet(&Order_Main);

    MovePanel2 = new TMovePanel(this);
    MovePanel2->setObjectName(QStringLiteral("MovePanel2"));
    MovePanel2->setCaption(QStringLiteral("正在查询数据，请稍后。。。"));
    MovePanel2->setGeometry(300, 200, 320, 50);
    MovePanel2->setFrameShape(QFrame::Box);
    MovePanel2->setAutoFillBackground(true);
    MovePanel2->hide();

    // Connected last on purpose of order: adding the first tab already emits currentChanged, which
    // would start a query while the form is still being built.
    ui::connectGuarded(TBRafresh, &QAction::triggered, this, &TfrmJYOrderCDMore::TBRafreshClick);
    ui::connectGuarded(TBFind, &QAction::triggered, this, &TfrmJYOrderCDMore::TBFindClick);
    ui::connectGuarded(TBExport, &QAction::triggered, this, &TfrmJYOrderCDMore::TBExportClick);
    ui::connectGuarded(TBClose, &QAction::triggered, this, &TfrmJYOrderCDMore::TBCloseClick);
    ui::connectGuarded(RadioItems, &QButtonGroup::idClicked, this, &TfrmJYOrderCDMore::RadioGroup1Click);
    ui::connectGuarded(cxTabControl1, &QTabBar::currentChanged, this, &TfrmJYOrderCDMore::cxTabControl1Change);
    ui::connectGuarded(OrderNo, &QLineEdit::returnPressed, this, &TfrmJYOrderCDMore::OrderNoKeyPress);
    for (ui::Edit* e : {OrderNo, gangno, MPRTMF, PRTColor, MPRTKZ, MPRTCodeName})
        ui::connectGuarded(e, &QLineEdit::textChanged, this, &TfrmJYOrderCDMore::TBFindClick);
    resize(1200, 640);
}

TfrmJYOrderCDMore::~TfrmJYOrderCDMore()
{
    // The data sets are members and go before the base class deletes the child widgets, so the
    // grid is detached first; otherwise it would still point at a destroyed Order_Main.
    Tv1->setDataSet(nullptr);
}

// Per order gives 1 and per vat 2 for quantities, 4 and 5 for defect counts. Run relies on the
// counting states being 4 or more when it chooses the footer unit.
int TfrmJYOrderCDMore::PState() const
{
    const bool byVat = RadioItems->checkedId() == 1;
    const bool counting = cxTabControl1->currentIndex() == 1;
    return counting ? (byVat ? 5 : 4) : (byVat ? 2 : 1);
}

void TfrmJYOrderCDMore::FormShow()
{
    // The pickers show the last week before the first load, so the rows shown are those of
    // the dates shown.
    const QDate today = GetServerDate(ADOQueryMain);
    BegDate->setDate(today.addDays(-7));
    EndDate->setDate(today);
    RunInspectionAnalysis();
    OrderNo->setFocus();
}

void TfrmJYOrderCDMore::RunInspectionAnalysis()
{
    // The procedure gets the day after the last one shown: pickers on the 3rd and the 10th pass
    // the 3rd and the 11th. The empty condition means no order search.
    Run(BegDate->date().toString(QStringLiteral("yyyy-MM-dd")),
        EndDate->date().addDays(1).toString(QStringLiteral("yyyy-MM-dd")), QString());
}

// The query stays open after the copy, since TBFindClick and TBExportClick test it. It is opened
// before CDS_Result is rebuilt, so an open that throws leaves the earlier rows in place.
void TfrmJYOrderCDMore::Run(const QString& beg, const QString& end, const QString& ffsql)
{
    ADOQueryMain.close();
    ADOQueryMain.setSql(QStringLiteral("exec P_JYOrder_HZFX :begdate,:enddate,:PState,:FFsql"));
    ADOQueryMain.setParam(QStringLiteral("begdate"), beg);
    ADOQueryMain.setParam(QStringLiteral("enddate"), end);
    ADOQueryMain.setParam(QStringLiteral("PState"), PState());
    ADOQueryMain.setParam(QStringLiteral("FFsql"), ffsql);
    ADOQueryMain.open();
    CreateCdsLikePlain(ADOQueryMain, CDS_Result);
    CopyQueryToCdsPlain(ADOQueryMain, CDS_Result);
    ShowResult();

    // Defect lengths are in the row's unit; defect counts are counts.
    const QString defectUnit = PState() >= 4 ? QString() : QStringLiteral("CDUnit");
    if (ui::GridColumn* c = Tv1->columnByField(QStringLiteral("CDQty")))
        c->setFooterUnitField(defectUnit);
    // Fields past the designed ones vary with the result, so columns are matched by position. With
    // 20 fields, positions 18 and 19 are used: the first run adds v1Extra18 and v1Extra19, a later
    // run finds them and gives them the new field names.
    for (int i = kDesignedColumns; i < ADOQueryMain.fieldCount(); ++i) {
        const QString name = ADOQueryMain.fieldDef(i).name;
        ui::GridColumn* c = Tv1->column(i);
        if (!c)
            c = Tv1->addColumn({.name = QStringLiteral("v1Extra%1").arg(i), .caption = name.trimmed(), .field = name});
        // The field keeps its name exactly as the result has it, blanks included, because it is
        // the lookup key; just the caption is trimmed.
        c->setFieldName(name);
        c->setCaption(name.trimmed());
        c->setWidth(68);
        c->setFooter(ui::SummaryKind::Sum);
        c->setFooterUnitField(defectUnit);
    }
}

void TfrmJYOrderCDMore::ShowResult()
{
    // hold stays in scope until both the structure and the rows of Order_Main have been replaced.
    db::DataSet::DisplaySuspender hold(Order_Main);
    CreateCdsLike(CDS_Result, Order_Main);
    CopyDataSetToCds(CDS_Result, Order_Main);
}

void TfrmJYOrderCDMore::TBRafreshClick()
{
    BusyPanel busy(MovePanel2);
    RunInspectionAnalysis();
}

void TfrmJYOrderCDMore::TBFindClick()
{
    // Each keystroke in a filter box lands here, also when no result has been read yet; there is
    // nothing to filter then.
    if (!ADOQueryMain.isOpen() || !CDS_Result.isActive())
        return;
    QString where;
    BuildPanelWhere(Panel1, kExactTag, kLikeTag, where);
    SetQueryFilter(CDS_Result, where);
    ShowResult();
}

void TfrmJYOrderCDMore::TBExportClick()
{
    if (!ADOQueryMain.isOpen() || ADOQueryMain.isEmpty())
        return;
    ExportWithFieldSelection(Tv1, ADOQueryMain,
                             RadioItems->checkedId() == 0 ? QStringLiteral("检验分析订单")
                                                          : QStringLiteral("检验分析生产单"));
}

void TfrmJYOrderCDMore::TBCloseClick()
{
    close();
}

void TfrmJYOrderCDMore::RadioGroup1Click()
{
    const bool byVat = RadioItems->checkedId() == 1;
    // The vat box is emptied and locked for the order grouping, where its column is hidden; a
    // leftover vat number would go on filtering by something the user cannot see.
    if (!byVat)
        gangno->clear();
    gangno->setReadOnly(!byVat);
    if (ui::GridColumn* c = Tv1->columnByField(QStringLiteral("gangno")))
        c->setVisible(byVat);
    // Reloads with the dates of the pickers and no order condition, so it also replaces the result
    // of an Enter search.
    TBRafreshClick();
}

void TfrmJYOrderCDMore::cxTabControl1Change()
{
    TBRafreshClick();
    // The same field carries a length on the first tab and a count on the second, so its caption
    // follows the tab.
    if (ui::GridColumn* c = Tv1->columnByField(QStringLiteral("CDQty")))
        c->setCaption(cxTabControl1->currentIndex() == 1 ? QStringLiteral("疵点个数") : QStringLiteral("疵点数量"));
}

void TfrmJYOrderCDMore::OrderNoKeyPress()
{
    const QString text = OrderNo->text().trimmed();
    // Fewer than 4 characters after trimming start no search.
    if (text.size() < 4)
        return;
    BusyPanel busy(MovePanel2);
    QString literal = text;
    // Quotes are doubled because the text goes inside a quoted literal: AB'12 is sent as AB''12.
    // The fixed dates take the place of the pickers, so the order is looked up outside the range
    // shown.
    literal.replace(QLatin1Char('\''), QStringLiteral("''"));
    Run(QStringLiteral("2010-01-01"), QStringLiteral("2050-01-01"),
        QStringLiteral(" where C.OrderNo like '%") + literal + QStringLiteral("%'"));
}
