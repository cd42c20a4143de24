/*
 * Shows a grouped stock query in a read-only grid that can be narrowed without asking the server
 * again. A design supplies the SQL, columns, filter boxes and optional tabs, and the constructor
 * builds the form from it. Loading fills result_, the unfiltered copy, and from it CDS_Main, which
 * the grid displays; each filter change rebuilds CDS_Main from result_. FormShow has to run before
 * closing by the toolbar, because it sets the name under which the grid layout is saved.
 */
#include "module/warehouse/SummaryList.h"

#include "module/common/GridExport.h"
#include "module/common/GridLayout.h"
#include "module/common/U_Fun.h"
#include "platform/ui/Builder.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Icons.h"

#include <QTabBar>
#include <QTableView>

namespace {

constexpr int kExactTag = 1;
constexpr int kLikeTag = 2;
const QString kLayoutFolder = QStringLiteral("成品仓库");
const QString kExportName = QStringLiteral("库存汇总列表");

QString day(const QDate& d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

}  // namespace

SummaryListDesign DailyMovementSummaryDesign(const QString& formName, const QString& caption,
                                             const QString& condition, const QString& kind,
                                             const QList<ui::ColumnSpec>& columns)
{
    using F = ListFilterSpec;
    // The query gives one row per day, type, order, unit and roll or order attributes. QtyUnit is
    // among the grouping columns so that quantities in different units are never added: 100 in one
    // unit and 50 in another stay two rows. A plain column added to the select list must be added
    // to the group by as well. The inner join drops movements without a WFB_MJJY row, while the
    // left joins keep those whose order is not found.
    SummaryListDesign d;
    d.formName = formName;
    d.caption = caption;
    // The day is the stored date-time's first ten characters (stored as "yyyy-MM-dd …").
    d.sql = QStringLiteral(
                "select left(A.CRTime,10) as CRTime, A.CPType, A.MainId, A.QtyUnit, R.MJStr4, M.OrderNo, M.ConNo,"
                " M.MPRTCodeName, S.PRTColor, S.PRTHX, S.SOrddefstr4, count(*) as JQty, sum(A.Qty) as Qty,"
                " sum(A.KGQty) as KGQty, sum(R.MJQty4) as MJQty4, %1 as khconNO"
                " from CK_BanCP_CR A inner join WFB_MJJY R on R.MJID=A.MJID"
                " left join JYOrder_Main M on M.MainId=A.MainId left join JYOrder_Sub S on S.SubId=A.SubId"
                " where A.CRTime>=:beg and A.CRTime<:end and %2"
                " group by left(A.CRTime,10), A.CPType, A.MainId, A.QtyUnit, R.MJStr4, M.OrderNo, M.ConNo,"
                " M.MPRTCodeName, S.PRTColor, S.PRTHX, S.SOrddefstr4"
                " order by 1, M.OrderNo, S.PRTColor, R.MJStr4, A.CPType")
                .arg(FirstContractPoSql(QStringLiteral("M.ConNo")), condition);
    // Bound as :kind when the summary loads, so the condition passed in is expected to refer to it
    // by that name.
    d.params = {{QStringLiteral("kind"), kind}};
    d.columns = columns;
    // The footer keeps units apart for the same reason as the grouping; this must follow the
    // assignment of the columns it changes.
    ui::sumPerUnit(d.columns, QStringLiteral("QtyUnit"), {QStringLiteral("Qty")});
    d.filters = {
        {"orderNo", "订 单 号", 300, 8},
        {"MPRTCodeName", "中文名称", 472, 8},
        {"PRTColor", "颜色", 644, 8},
        {"CPType", "类型", 816, 8, 2, F::Choice, {"", "正品", "次品", "多拼"}},
        {"MJstr4", "缸号", 8, 40, 1},
        {"conNo", "合同号", 180, 40},
        {"KHCONNO", "PO#", 352, 40},
    };
    return d;
}

// Builds all controls from the design and connects the signals last, so that filling the tabs,
// dates and boxes during construction starts neither a query nor a filter run.
TSummaryListBase::TSummaryListBase(const SummaryListDesign& design, QWidget* owner)
    : ui::Form(owner), ADOQueryMain(WarehouseLink()), ADOQueryTemp(WarehouseLink()), design_(design)
{
    setObjectName(design_.formName);
    setCaption(design_.caption);
    setFreeOnClose(true);
    CDS_Main.setObjectName(QStringLiteral("CDS_Main"));

    ui::Builder b(this);
    ToolBar1 = b.toolBar(QStringLiteral("ToolBar1"));
    TBRafresh = ToolBar1->addButton(QStringLiteral("TBRafresh"), QStringLiteral("刷新"), ui::ImgRefresh);
    TBFind = ToolBar1->addButton(QStringLiteral("TBFind"), QStringLiteral("过滤"), 20);
    TBExport = ToolBar1->addButton(QStringLiteral("TBExport"), QStringLiteral("导出"), 36);
    TBClose = ToolBar1->addButton(QStringLiteral("TBClose"), QStringLiteral("关闭"), ui::ImgClose);

    Panel1 = b.panel(QStringLiteral("Panel1"), {0, 0, -1, design_.panelHeight}).align(ui::Align::Top);
    if (design_.dateRange) {
        ui::Builder p(Panel1);
        p.label(QStringLiteral("Label1"), QStringLiteral("查询时间"), {8, 12});
        BegDate = p.datePicker(QStringLiteral("BegDate"), {64, 8, 100});
        p.label(QStringLiteral("Label2"), design_.toCaption, {168, 12});
        EndDate = p.datePicker(QStringLiteral("EndDate"), {184, 8, 100});
        for (ui::DatePicker* d : {BegDate, EndDate})
            d->editor()->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        // Both boxes start at the server's clock.
        const QDateTime now = GetServerDateTime(ADOQueryTemp);
        BegDate->setDate(now.date());
        EndDate->setDate(now.date());
    }
    AddListFilters(Panel1, design_.filters);

    if (!design_.tabs.isEmpty()) {
        cxTabControl1 = b.add<QTabBar>(QStringLiteral("cxTabControl1"), {0, 0, -1, 26}).align(ui::Align::Top);
        for (const SummaryTab& t : design_.tabs)
            cxTabControl1->addTab(t.caption);
        cxTabControl1->setExpanding(false);
        cxTabControl1->setCurrentIndex(0);
    }

    cxGrid1 = b.add<ui::Grid>(QStringLiteral("cxGrid1")).align(ui::Align::Client);
    Tv1 = cxGrid1->view();
    Tv1->setObjectName(QStringLiteral("Tv1"));
    Tv1->addColumns(design_.columns);
    Tv1->setEditable(false);
    Tv1->setShowFooter(true);
    Tv1->setShowGroupBox(false);
    Tv1->setDataSet(&CDS_Main);

    Panel4 = new CellTextPanel(this);
    Panel2 = b.panel(QStringLiteral("Panel2"), {420, 260, 360, 60});
    Panel2->setFrameShape(QFrame::Box);
    Panel2->setAutoFillBackground(true);
    Panel2->setCaption(QStringLiteral("正在查询数据，请稍后。。。"));
    Panel2->hide();

    using L = TSummaryListBase;
    ui::connectGuarded(TBRafresh, &QAction::triggered, this, &L::TBRafreshClick);
    ui::connectGuarded(TBFind, &QAction::triggered, this, &L::TBFindClick);
    ui::connectGuarded(TBExport, &QAction::triggered, this, &L::TBExportClick);
    ui::connectGuarded(TBClose, &QAction::triggered, this, &L::TBCloseClick);
    // Every box filters as soon as it changes; the date boxes wait for the next 刷新.
    for (const ListFilterSpec& f : design_.filters) {
        // The typed lookup gives null when the box is of another kind, so each name is tried as an
        // edit first and then as a combo box.
        if (auto* e = filter<ui::Edit>(f.name))
            ui::connectGuarded(e, &QLineEdit::textChanged, this, &L::TBFindClick);
        else if (auto* c = filter<ui::ComboBox>(f.name))
            ui::connectGuarded(c, &QComboBox::currentTextChanged, this, &L::TBFindClick);
    }
    if (cxTabControl1)
        ui::connectGuarded(cxTabControl1, &QTabBar::currentChanged, this, &L::cxTabControl1Change);
    ui::connectGuarded(Tv1->table(), &QAbstractItemView::clicked, this, [this] { Tv1CellClick(); });
    if (design_.cellText)
        ui::connectGuarded(Tv1, &ui::GridTableView::cellDoubleClicked, this, &L::Tv1CellDblClick);
    resize(1200, 640);
}

TSummaryListBase::~TSummaryListBase()
{
    // CDS_Main is a member and is destroyed before the child widgets, which go later in the
    // QObject base destructor. Detaching it here keeps the grid from reaching a data set that no
    // longer exists.
    Tv1->setDataSet(nullptr);
}

bool TSummaryListBase::HasFocusedRow() const
{
    return CDS_Main.isActive() && !CDS_Main.isEmpty() && CDS_Main.recNo() >= 0;
}

void TSummaryListBase::FormShow()
{
    // The host's caption names the layout, so each menu entry keeps its own.
    layoutName_ = caption() + QStringLiteral("Tv1");
    RestoreGridLayout(layoutName_, Tv1, kLayoutFolder);
    // The summary stays empty until 刷新.
}

// Runs the design's query and replaces both row sets, but only once the query has opened. Tab
// changes come through here too, because the tab's condition is part of the SQL.
void TSummaryListBase::LoadSummary()
{
    BusyPanelShown wait(Panel2);
    ADOQueryMain.close();
    ADOQueryMain.clearParams();
    const int tab = cxTabControl1 ? cxTabControl1->currentIndex() : -1;
    QString sql = design_.sql;
    // A design with tabs must carry a %1 in its SQL for the condition; one without tabs is sent
    // unchanged, so any marker in it must be filled beforehand.
    if (!design_.tabs.isEmpty())
        sql = sql.arg(tab >= 0 ? design_.tabs.at(tab).condition : QString());
    ADOQueryMain.setSql(sql);
    for (const auto& [name, value] : design_.params)
        ADOQueryMain.setParam(name, value);
    if (design_.dateRange) {
        // Whole days: from the from day's midnight up to, not including, the next midnight
        // after the to day.
        ADOQueryMain.setParam(QStringLiteral("beg"), day(BegDate->date()));
        // With both boxes on the 5th, beg is the 5th and end the 6th, so a movement late on the
        // 5th is included and one at midnight of the 6th is not.
        ADOQueryMain.setParam(QStringLiteral("end"), day(EndDate->date().addDays(1)));
    }
    try {
        ADOQueryMain.open();
    } catch (const db::DbError& e) {
        // The rows shown and the rows the filters work on stay as they were.
        ui::showMessage(e.message(), ui::kTitleHint);
        return;
    }
    // result_ takes its fields from the query first and then the rows. Filters never touch it, so
    // it remains the full answer until the next successful load.
    CreateCdsLikePlain(ADOQueryMain, result_);
    CopyQueryToCdsPlain(ADOQueryMain, result_);
    loaded_ = true;
    // The filter boxes keep their texts but wait for a change or 过滤.
    db::DataSet::DisplaySuspender quiet(CDS_Main);
    CreateCdsLike(result_, CDS_Main);
    CopyDataSetToCds(result_, CDS_Main);
}

void TSummaryListBase::TBRafreshClick()
{
    LoadSummary();
}

void TSummaryListBase::cxTabControl1Change()
{
    LoadSummary();
}

void TSummaryListBase::TBFindClick()
{
    // Typing in a box before the first load ends here, as result_ has no fields or rows to copy
    // yet.
    if (!loaded_)
        return;
    QString where;
    BuildPanelWhere(Panel1, kExactTag, kLikeTag, where);
    // Starting again from result_ lets rows return when a filter is loosened or cleared. Display
    // is suspended so the grid does not show the unfiltered rows in between.
    db::DataSet::DisplaySuspender quiet(CDS_Main);
    CreateCdsLike(result_, CDS_Main);
    CopyDataSetToCds(result_, CDS_Main);
    SetQueryFilter(CDS_Main, where);
}

void TSummaryListBase::TBExportClick()
{
    // The test looks at the loaded rows, not the filtered ones, so an export still runs when the
    // filters hide everything.
    if (loaded_ && !result_.isEmpty())
        ExportGridToXls(kExportName, Tv1);
}

void TSummaryListBase::Tv1CellDblClick()
{
    Panel4->ShowFocusedCell(cxGrid1, CDS_Main);
}

void TSummaryListBase::TBCloseClick()
{
    // The layout is saved first because the form is set to free itself on closing.
    SaveGridLayout(layoutName_, Tv1, kLayoutFolder);
    close();
}
