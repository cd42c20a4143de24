/*
 * Lists samples from JYOrderFY_Main for a date range and audit tab, shows the focused sample's
 * lines below, and opens, deletes or prints that sample. A refresh runs SQL into ADOQueryMain,
 * copies the rows into Order_Main and applies the panel filter there, so typing in a filter edit
 * never queries the sample list again. The current row of Order_Main is the shared state: moving
 * it reloads CDS_Sub, and the entry, delete and print handlers take their MainId from it. Since
 * that row can be older than the database, edit and delete read the stored status again before
 * they act.
 */
#include "module/orders/U_FanYangList.h"

#include "module/common/GridLayout.h"
#include "module/common/OperRules.h"
#include "module/common/U_Fun.h"
#include "module/host/U_DataLink.h"
#include "module/orders/ListParts.h"
#include "module/orders/OrderLink.h"
#include "module/orders/U_FanYangList_Sub.h"
#include "platform/report/Report.h"
#include "platform/ui/Builder.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Icons.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Control tags handed to BuildPanelWhere to tell the two kinds of match apart. The edits built
// below carry kContainsTag.
constexpr int kExactTag = 1;
constexpr int kContainsTag = 2;
const QString kLayoutFolder = QStringLiteral("放样指示单录入");
const QString kPrintDataSet = QStringLiteral("RMDBDataSet1");

// The values follow the order in which buildSearchPanel adds the tabs, and the first two double as
// the Status value put into the list query. Reordering the tabs therefore changes which rows each
// one lists.
enum Tab { TabOpen = 0, TabAudited = 1, TabAll = 2 };

using orders::link;

}  // namespace

namespace fanyang {

// The column name is the prefix plus the field, so "v1" and "Note" give "v1Note" while the lower
// grid has "v2Note". One field can thus stand in both grids under different names.
QList<ui::ColumnSpec> listColumns(const char* prefix, std::initializer_list<Col> cols)
{
    QList<ui::ColumnSpec> specs;
    for (const Col& c : cols) {
        ui::ColumnSpec s;
        s.name = QStringLiteral("%1%2").arg(QLatin1String(prefix), QString::fromUtf8(c.field));
        s.caption = QString::fromUtf8(c.caption);
        s.field = QString::fromUtf8(c.field);
        s.width = c.width;
        s.visible = c.visible;
        s.editable = false;
        // The date format is chosen by field name alone, ignoring case: "OrdDate" and "DlyDate"
        // match. A new field with "date" anywhere in its name becomes a date column too.
        if (s.field.contains(QLatin1String("date"), Qt::CaseInsensitive)) {
            s.editor = ui::EditorKind::Date;
            s.displayFormat = QStringLiteral("yyyy-MM-dd");
        }
        if (c.sum) {
            s.footerKind = ui::SummaryKind::Sum;
            s.footerFormat = QStringLiteral("#,0.##");
        }
        specs.append(s);
    }
    return specs;
}

// No parentheses are added around either part, so a condition with an "or" at its top level must
// bring its own. With panel text P and condition C the result is "P and C"; with only one of them
// given, that one stands alone.
QString panelFilter(QWidget* panel, const QString& condition)
{
    QString where;
    BuildPanelWhere(panel, kExactTag, kContainsTag, where);
    if (condition.isEmpty())
        return where;
    return where.trimmed().isEmpty() ? condition : where + QStringLiteral(" and ") + condition;
}

// Each edit's connection keeps its own copy of onChange, so whatever the callback captures must
// live as long as the form does.
SearchPanel buildSearchPanel(QWidget* form, const char* numberField, const char* customerField,
                             const char* customerLabel, const std::function<void()>& onChange)
{
    struct Filter {
        const char* name;
        const char* label;
    };
    const Filter filters[] = {{numberField, "放样单号"}, {customerField, customerLabel}, {"MPRTCodeName", "产品名称"},
                              {"ConNo", "合同号"},       {"MPRTKuanNO", "PO#& 款号"},    {"MPRTCode", "产品编号"},
                              {"MPRTKZ", "克重"},        {"MPRTMF", "门幅"},             {"OrdDefStr1", "业务组"}};
    ui::Builder b(form);
    SearchPanel s;
    s.panel = b.panel(QStringLiteral("Panel1"), {0, 0, -1, 64}).align(ui::Align::Top);
    ui::Builder p(s.panel);
    p.label(QStringLiteral("Label1"), QStringLiteral("制单日期"), {10, 10});
    s.begDate = p.datePicker(QStringLiteral("BegDate"), {70, 6, 100});
    p.label(QStringLiteral("Label2"), QStringLiteral("-"), {174, 10});
    s.endDate = p.datePicker(QStringLiteral("EndDate"), {184, 6, 100});
    for (ui::DatePicker* d : {s.begDate, s.endDate})
        d->editor()->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    // Cells are 175 wide, six to a row. Slot 2 lands at x=360, y=6 and slot 5 at x=885; slot 6
    // wraps to x=10, y=34. The nine filters fill slots 2 to 10, so there is room for one more
    // before the second row is full.
    int slot = 2;  // after the two dates
    for (const Filter& f : filters) {
        const int x = 10 + (slot % 6) * 175, y = slot < 6 ? 6 : 34;
        p.label(QStringLiteral("Label_") + QLatin1String(f.name), QString::fromUtf8(f.label), {x, y + 4, 68});
        // The edit's object name is the column it filters, so a renamed edit no longer matches its
        // column.
        auto e = p.edit(QString::fromLatin1(f.name), {x + 70, y, 100}).tag(kContainsTag);
        ui::connectGuarded(e.get(), &QLineEdit::textChanged, form, [onChange] { onChange(); });
        ++slot;
    }
    s.tabs = b.add<QTabBar>(QStringLiteral("cxTabControl1"), {0, 0, -1, 26}).align(ui::Align::Top);
    for (const char* t : {"未审核", "已审核", "全部"})
        s.tabs->addTab(QString::fromUtf8(t));
    // Callers connect to the tab bar after this function returns, so choosing the tab here starts
    // no query.
    s.tabs->setCurrentIndex(TabOpen);
    return s;
}

// Buttons appear in table order, and each action pointer is valid only after this call. Signals
// must be connected afterwards.
void addToolButtons(ui::ToolBar* bar, std::initializer_list<ToolButtonSpec> buttons)
{
    for (const ToolButtonSpec& t : buttons)
        *t.action = bar->addButton(QString::fromLatin1(t.name), QString::fromUtf8(t.caption), t.image);
}

}  // namespace fanyang

TFrmFanYangList::TFrmFanYangList(QWidget* owner)
    : ui::Form(owner),
      ADOQueryMain(link()),
      ADOQuerySub(link()),
      ADOQueryCmd(link()),
      ADOQueryTemp(link()),
      ADOQueryPrint(link())
{
    setObjectName(QStringLiteral("FrmFanYangList"));
    setCaption(QStringLiteral("放样指示单"));
    setFreeOnClose(true);
    Order_Main.setObjectName(QStringLiteral("Order_Main"));
    // The object name differs from the member name: a lookup by name finds this dataset as
    // "ADOQuerySub".
    CDS_Sub.setObjectName(QStringLiteral("ADOQuerySub"));
    CDS_Print.setObjectName(QStringLiteral("CDS_Print"));

    ui::Builder b(this);
    ToolBar1 = b.toolBar(QStringLiteral("ToolBar1"));
    fanyang::addToolButtons(ToolBar1, {{&TBRafresh, "TBRafresh", "刷新", ui::ImgRefresh},
                                       {&TBFind, "TBFind", "过滤", 20},
                                       {&TBAdd, "TBAdd", "新增", 3},
                                       {&TBEdit, "TBEdit", "修改", 11},
                                       {&ToolButton1, "ToolButton1", "查看", 58},
                                       {&TBDel, "TBDel", "删除", 17},
                                       {&ToolButton2, "ToolButton2", "复制", 57},
                                       {&TBPrint, "TBPrint", "打印", 4},
                                       {&TBClose, "TBClose", "关闭", ui::ImgClose}});

    // The callback may run before the first load; TBFindClick then returns at once because
    // ADOQueryMain is not open yet.
    const fanyang::SearchPanel search =
        fanyang::buildSearchPanel(this, "OrderNo", "CustomerNoName", "客户", [this] { OrderNoChange(); });
    Panel1 = search.panel;
    BegDate = search.begDate;
    EndDate = search.endDate;
    cxTabControl1 = search.tabs;

    const orderlist::GridPair grids = orderlist::AddSplitGrids(b, 3, 2);
    cxGrid1 = grids.top;
    cxGrid2 = grids.bottom;

    using fanyang::listColumns;
    Tv1 = cxGrid1->view();
    Tv1->setObjectName(QStringLiteral("Tv1"));
    // Hidden columns still belong to the view. OrdDefStr1, for one, is not shown at first, yet the
    // panel can filter by it because the filter works on Order_Main and not on the grid.
    Tv1->addColumns(listColumns("v1", {
        {"放样单号", "OrderNO", 110},
        {"合同号", "ConNo", 90},
        {"制单日期", "OrdDate"},
        {"交货日期", "DlyDate"},
        {"产品编号", "MPRTCode"},
        {"产品名称", "MPRTCodeName", 110},
        {"客户简称", "CustomerNo", 70},
        {"客户", "CustomerNoName", 140},
        {"业务组", "OrdDefStr1", 60, false},
        {"生产组", "OrdDefStr2", 60, false},
        {"门幅", "MPRTMF", 60},
        {"克重", "MPRTKZ", 60},
        {"制网费", "OrdQty1", 60},
        {"数码喷印费", "OrdQty3", 70},
        {"匹样费", "OrdQty5", 60},
        {"结算方式", "orddefstr7", 70},
        {"染厂", "RanFactory", 100, false},
        {"备注", "Note", 120},
        {"成分", "CPCFBi", 90, false},
        {"坯布厂", "PBFactory", 100, false},
        {"制单人", "Filler", 60},
    }));
    Tv1->setEditable(false);
    Tv1->setRowSelect(true);
    Tv1->setShowGroupBox(false);
    Tv1->setDataSet(&Order_Main);

    TV2 = cxGrid2->view();
    TV2->setObjectName(QStringLiteral("TV2"));
    // The three columns with the sum flag feed the footer switched on below. The style number,
    // groups, note, composition and factories are not line fields: they come from the head through
    // the join in Tv1FocusedRecordChanged, so a new head column here must be added to that query
    // as well.
    TV2->addColumns(listColumns("v2", {
        {"颜色", "PRTColor"},
        {"PO#_款号", "MPRTKuanNO", 100},
        {"业务组", "OrdDefStr1", 60, false},
        {"生产组", "OrdDefStr2", 60, false},
        {"匹样数量", "PRTOrderQty", 80, true, true},
        {"数量单位", "OrderUnit", 60},
        {"面料单价", "PRTPRice", 70},
        {"实际出货", "SOrdQty1", 70, true, true},
        {"成品寄出", "SOrdQty2", 70, true, true},
        {"工厂编号", "SOrddefstr3", 80},
        {"备注", "Note", 120},
        {"成分", "CPCFBi", 90, false},
        {"坯布厂", "PBFactory", 100, false},
        {"染厂", "RanFactory", 100, false},
    }));
    TV2->setEditable(false);
    TV2->setRowSelect(true);
    TV2->setShowFooter(true);
    TV2->setShowGroupBox(false);
    TV2->setDataSet(&CDS_Sub);

    // The print choice floats over the grids until closed.
    Panel4 = b.panel(QStringLiteral("Panel4"), {300, 150, 260, 170}).visible(false);
    Panel4->setFrameShape(QFrame::Box);
    {
        ui::Builder p(Panel4);
        RadioGroup1 = p.add<QGroupBox>(QStringLiteral("RadioGroup1"), {10, 24, 160, 120});
        RadioGroup1->setTitle(QStringLiteral("报表"));
        auto* box = new QVBoxLayout(RadioGroup1);
        RadioItems = new QButtonGroup(RadioGroup1);
        for (const char* t : {"放样指示单", "放样指示单(无价格)", "放样指示单发票"}) {
            auto* r = new QRadioButton(QString::fromUtf8(t), RadioGroup1);
            // The size is taken before the button is added, which gives the ids 0, 1 and 2.
            // Button1Click relies on these ids to pick the template; without an explicit id Qt
            // would assign negative ones.
            RadioItems->addButton(r, RadioItems->buttons().size());
            box->addWidget(r);
        }
        // A choice is made from the start, because checkedId() returns -1 while no item is
        // checked.
        SetPrintIndex(0);
        Button1 = p.button(QStringLiteral("Button1"), QStringLiteral("确定"), {180, 110, 70, 28});
        Image2 = p.add<QToolButton>(QStringLiteral("Image2"), {232, 4, 22, 22});
        Image2->setText(QStringLiteral("×"));
        Image2->setAutoRaise(true);
    }

    ui::connectGuarded(TBRafresh, &QAction::triggered, this, &TFrmFanYangList::TBRafreshClick);
    ui::connectGuarded(TBFind, &QAction::triggered, this, &TFrmFanYangList::TBFindClick);
    ui::connectGuarded(TBAdd, &QAction::triggered, this, &TFrmFanYangList::TBAddClick);
    ui::connectGuarded(TBEdit, &QAction::triggered, this, &TFrmFanYangList::TBEditClick);
    ui::connectGuarded(ToolButton1, &QAction::triggered, this, &TFrmFanYangList::ToolButton1Click);
    ui::connectGuarded(TBDel, &QAction::triggered, this, &TFrmFanYangList::TBDelClick);
    ui::connectGuarded(ToolButton2, &QAction::triggered, this, &TFrmFanYangList::ToolButton2Click);
    ui::connectGuarded(TBPrint, &QAction::triggered, this, &TFrmFanYangList::TBPrintClick);
    ui::connectGuarded(TBClose, &QAction::triggered, this, &TFrmFanYangList::TBCloseClick);
    ui::connectGuarded(Button1, &QPushButton::clicked, this, &TFrmFanYangList::Button1Click);
    ui::connectGuarded(Image2, &QToolButton::clicked, this, &TFrmFanYangList::Image2Click);
    ui::connectGuarded(cxTabControl1, &QTabBar::currentChanged, this, &TFrmFanYangList::cxTabControl1Change);
    // A double click in either grid opens the focused sample for viewing, since the lines have no
    // entry of their own.
    for (ui::GridTableView* v : {Tv1, TV2})
        ui::connectGuarded(v, &ui::GridTableView::rowDoubleClicked, this, &TFrmFanYangList::Tv1CellDblClick);
    // Moving to another row of Order_Main reloads the lines. TBFindClick and the failed refresh
    // also call the handler directly, so it must bear repeated calls for the same row.
    ui::connectGuarded(&Order_Main, &db::DataSet::currentChanged, this, &TFrmFanYangList::Tv1FocusedRecordChanged);

    resize(1100, 640);
}

TFrmFanYangList::~TFrmFanYangList()
{
    // The datasets are members and are destroyed before the base class deletes the child widgets.
    // Detaching here keeps the views from touching datasets that are already gone.
    Tv1->setDataSet(nullptr);
    TV2->setDataSet(nullptr);
}

int TFrmFanYangList::PrintIndex() const { return RadioItems->checkedId(); }

void TFrmFanYangList::SetPrintIndex(int i)
{
    // An index without a button leaves the current choice as it is.
    if (QAbstractButton* r = RadioItems->button(i))
        r->setChecked(true);
}

bool TFrmFanYangList::HasFocusedSample() const
{
    // Guards FocusedId and the handlers that act on a row. It is false before the first load,
    // after a failed one, and when the panel filter lets no row through.
    return Order_Main.isActive() && !Order_Main.isEmpty() && Order_Main.recNo() >= 0;
}

QString TFrmFanYangList::FocusedId()
{
    // Reads the current row without checking that there is one; callers test HasFocusedSample
    // first.
    return Order_Main.field(QStringLiteral("MainId")).trimmed();
}

QString TFrmFanYangList::StoredStatus(const QString& mainId)
{
    // A NULL status reads as "0", not audited. A MainId that is no longer stored gives an empty
    // string, so comparing with "1" treats it as not audited too.
    const db::RowSet r = link().select(
        QStringLiteral("select isnull(Status,'0') from JYOrderFY_Main where MainId=:id"), {{QStringLiteral("id"), mainId}});
    return r.rowCount() > 0 ? r.text(0, 0).trimmed() : QString();
}

// ---------------------------------------------------------------- query

void TFrmFanYangList::InitGrid()
{
    // The layout key is built from the caption, and TBCloseClick saves under the same one. A
    // changed caption starts with a separate set of layouts.
    RestoreGridLayout(caption() + QStringLiteral("Tv1"), Tv1, kLayoutFolder);
    RestoreGridLayout(caption() + QStringLiteral("TV2"), TV2, kLayoutFolder);
}

void TFrmFanYangList::FormShow()
{
    InitGrid();
    // The dates must be set before the refresh, which reads them from the pickers. Server time
    // keeps the range independent of the workstation clock; both ends count, so on the 31st the
    // list starts at the 1st and covers 31 days.
    const QDate today = GetServerDate(ADOQueryTemp);
    BegDate->setDate(today.addDays(-30));
    EndDate->setDate(today);
    // Needed here because the tab change handler has not run for the initial tab.
    SetTabButtons();
    TBRafreshClick();
}

void TFrmFanYangList::TBRafreshClick()
{
    ADOQueryMain.close();
    ADOQueryMain.clearParams();
    // The upper bound is the day after EndDate, exclusive, so rows with a time of day are kept.
    // With EndDate on the 15th the test is "before the 16th", and a sample dated the 15th at 18:30
    // is listed.
    QString sql = QStringLiteral("select * from JYOrderFY_Main where OrdDate>=%1 and OrdDate<%2")
                      .arg(db::quoted(BegDate->date().toString(QStringLiteral("yyyy-MM-dd"))),
                           db::quoted(EndDate->date().addDays(1).toString(QStringLiteral("yyyy-MM-dd"))));
    // Appended straight after the date condition, so the returned text has to be empty or begin
    // with its own "and".
    sql += OwnerCondition(ADOQueryMain, QStringLiteral("Filler"));
    // The tab index is the status itself: tab 1 adds isnull(Status,'0')='1', and tab 0 also takes
    // rows whose status is NULL. The third tab adds no condition.
    const int tab = cxTabControl1->currentIndex();
    if (tab == TabOpen || tab == TabAudited)
        sql += QStringLiteral(" and isnull(Status,'0')='%1'").arg(tab);
    ADOQueryMain.setSql(sql + QStringLiteral(" order by OrdDate, MainId"));
    try {
        ADOQueryMain.open();
    } catch (...) {
        // A failed query shows no rows of an earlier one under new dates.
        if (Order_Main.isActive())
            Order_Main.emptyDataSet();
        // With no sample left in the list, this empties the line grid as well before the error
        // goes on to the caller.
        Tv1FocusedRecordChanged();
        throw;
    }
    orderlist::FillWorkingCopy(ADOQueryMain, Order_Main);
    // The new rows get the filter still typed in the panel, and the lines of the first row that
    // passes are loaded.
    TBFindClick();
}

void TFrmFanYangList::TBFindClick()
{
    if (!ADOQueryMain.isOpen() || !Order_Main.isActive())
        return;
    // Filters the loaded rows only; samples outside the date range or tab need a refresh.
    SetQueryFilter(Order_Main, fanyang::panelFilter(Panel1, {}));
    Order_Main.first();
    // Called directly so that the lines match the list even if first() leaves the position
    // unchanged.
    Tv1FocusedRecordChanged();
}

void TFrmFanYangList::OrderNoChange()
{
    TBFindClick();
}

void TFrmFanYangList::Tv1FocusedRecordChanged()
{
    // Closed before the check, so no lines of the previous sample stay open when nothing is
    // focused.
    ADOQuerySub.close();
    if (!HasFocusedSample()) {
        if (CDS_Sub.isActive())
            CDS_Sub.emptyDataSet();
        return;
    }
    ADOQuerySub.clearParams();
    // The head's columns are repeated on every line, which lets TV2 show them from a single
    // dataset.
    ADOQuerySub.setSql(QStringLiteral(
        "select B.*, A.MPRTKuanNO, A.OrdDefStr1, A.OrdDefStr2, A.Note, A.CPCFBi, A.PBFactory, A.RanFactory"
        " from JYOrderFY_Sub B inner join JYOrderFY_Main A on A.MainId=B.MainId"
        " where B.MainId=:MainId order by B.SubId"));
    ADOQuerySub.setParam(QStringLiteral("MainId"), FocusedId());
    ADOQuerySub.open();
    // Holds back the display of CDS_Sub until the function ends, while its structure and rows are
    // rebuilt. It has to stay a named local, as a temporary would end at once.
    db::DataSet::DisplaySuspender quiet(CDS_Sub);
    CreateCdsLikePlain(ADOQuerySub, CDS_Sub);
    CopyQueryToCdsPlain(ADOQuerySub, CDS_Sub);
}

void TFrmFanYangList::SetTabButtons()
{
    // On the third tab both buttons are hidden even for samples that are not audited; those are
    // edited or deleted from the first tab.
    const bool open = cxTabControl1->currentIndex() == TabOpen;
    TBEdit->setVisible(open);
    TBDel->setVisible(open);
}

void TFrmFanYangList::cxTabControl1Change()
{
    SetTabButtons();
    TBRafreshClick();
}

// ---------------------------------------------------------------- entry

void TFrmFanYangList::Reload()
{
    // Runs the whole query again and ends on the first row, not on the sample just handled. A new
    // or copied sample shows up only if it fits the dates, tab and panel filter.
    TBRafreshClick();
}

void TFrmFanYangList::TBAddClick()
{
    // The list is read again only when the dialog call returns true; otherwise rows and focus stay
    // as they are.
    if (OpenFanYangSample(this, {}, FanYangOpen::New))
        Reload();
}

void TFrmFanYangList::TBEditClick()
{
    if (!HasFocusedSample())
        return;
    // The stored state counts: the sample may have been audited since the list was loaded.
    if (StoredStatus(FocusedId()) == u"1" || Order_Main.field(QStringLiteral("Status")).trimmed() == u"1") {
        // Either source saying "1" is enough to refuse. The list is not reloaded, so the row keeps
        // its old status on screen until the next refresh.
        ui::showMessage(kFYAudited);
        return;
    }
    if (OpenFanYangSample(this, FocusedId(), FanYangOpen::Edit))
        Reload();
}

void TFrmFanYangList::ToolButton1Click()
{
    if (HasFocusedSample() && OpenFanYangSample(this, FocusedId(), FanYangOpen::View))
        Reload();
}

void TFrmFanYangList::Tv1CellDblClick()
{
    ToolButton1Click();
}

void TFrmFanYangList::ToolButton2Click()
{
    if (HasFocusedSample() && OpenFanYangSample(this, FocusedId(), FanYangOpen::Copy))
        Reload();
}

void TFrmFanYangList::TBDelClick()
{
    if (!HasFocusedSample())
        return;
    // Whatever the rights: another operator's sample is deleted only by its owner.
    if (!CheckOwner(Order_Main.field(QStringLiteral("Filler")).asString()))
        return;
    // The loaded status is tested first, which refuses a sample known to be audited without asking
    // the question.
    if (Order_Main.field(QStringLiteral("Status")).trimmed() == u"1") {
        ui::showMessage(kFYAuditedNoDelete);
        return;
    }
    if (!ui::askYesNo(kFYAskDelete))
        return;
    const db::Params key{{QStringLiteral("MainId"), FocusedId()}};
    bool audited = false;
    {
        // Head and lines go together, and not once another station has audited the sample.
        db::Transaction t(link());
        // Read again inside the transaction because the question may have stayed open for a while.
        // If the sample is audited by now, the scope ends without a commit and nothing has been
        // deleted.
        audited = StoredStatus(FocusedId()) == u"1";
        if (!audited) {
            // The lines are deleted while their head still exists. An error in either statement
            // skips the commit and the reload.
            link().execute(QStringLiteral("delete from JYOrderFY_Sub where MainId=:MainId"), key);
            link().execute(QStringLiteral("delete from JYOrderFY_Main where MainId=:MainId"), key);
            t.commit();
        }
    }
    // Shown after the block has ended the transaction, so none stays open while the message waits
    // for the user.
    if (audited) {
        ui::showMessage(kFYAuditedNoDelete);
        return;
    }
    Reload();
}

// ---------------------------------------------------------------- print

void TFrmFanYangList::TBPrintClick()
{
    // Centred on each opening because the form may have been resized; raised because the grids
    // occupy the same area.
    Panel4->move((width() - Panel4->width()) / 2, (height() - Panel4->height()) / 2);
    Panel4->raise();
    Panel4->setVisible(true);
}

void TFrmFanYangList::Image2Click()
{
    Panel4->setVisible(false);
}

void TFrmFanYangList::Button1Click()
{
    if (!HasFocusedSample())
        return;
    ADOQueryPrint.close();
    ADOQueryPrint.clearParams();
    // The totals are subqueries over the whole sample, so each print row carries the same values.
    // Lines of 10 at 2 and 5 at 3 give an MLMoney of 35, and the colours red, red, blue give a
    // ColorGS of 2. The inner join means that a sample without lines yields no print rows.
    ADOQueryPrint.setSql(QStringLiteral(
        "select A.*, B.SubId, B.XHNo, B.SOrddefstr1, B.PRTColor, B.SOrddefstr4, B.PRTHX, B.PRTOrderQty,"
        " B.OrderUnit, B.PRTPrice, B.SOrdQty1, B.SOrdQty2, B.SOrddefstr3, B.SOrddefstr5, B.SOrdDefNote1,"
        " (select count(distinct C.PRTColor) from JYOrderFY_Sub C where C.MainId=A.MainId) as ColorGS,"
        " (select sum(C.PRTOrderQty) from JYOrderFY_Sub C where C.MainId=A.MainId) as PYZJ,"
        " (select sum(C.SOrdQty1) from JYOrderFY_Sub C where C.MainId=A.MainId) as m_SOrdQty1,"
        " (select sum(C.SOrdQty2) from JYOrderFY_Sub C where C.MainId=A.MainId) as m_SOrdQty2,"
        " (select sum(C.PRTOrderQty*C.PRTPrice) from JYOrderFY_Sub C where C.MainId=A.MainId) as MLMoney"
        " from JYOrderFY_Main A inner join JYOrderFY_Sub B on B.MainId=A.MainId"
        " where A.MainId=:MainId order by B.SubId"));
    ADOQueryPrint.setParam(QStringLiteral("MainId"), FocusedId());
    ADOQueryPrint.open();
    CreateCdsLikePlain(ADOQueryPrint, CDS_Print);
    CopyQueryToCdsPlain(ADOQueryPrint, CDS_Print);

    const int index = PrintIndex();
    // Only index 2 has a template of its own. Indexes 0 and 1 share one, which can tell them apart
    // by the variable FS set below.
    const QString path =
        report::templatePath(index == 2 ? QStringLiteral("放样指示单发票") : QStringLiteral("放样指示单"));
    report::Report rpt;
    // Without a loaded template there is no preview, and the choice panel stays open, as it does
    // after a preview.
    if (!orderlist::LoadTemplate(rpt, path))
        return;
    rpt.setVariable(QStringLiteral("FS"), index);
    // The template finds its rows under this dataset name, so the name must agree with the one
    // used in the template files.
    rpt.setDataSet(kPrintDataSet, CDS_Print);
    rpt.preview();
}

void TFrmFanYangList::TBCloseClick()
{
    // Saved before close(), while both views still exist.
    SaveGridLayout(caption() + QStringLiteral("Tv1"), Tv1, kLayoutFolder);
    SaveGridLayout(caption() + QStringLiteral("TV2"), TV2, kLayoutFolder);
    close();
}
