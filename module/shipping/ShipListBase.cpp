/*
 * Runs a shipping document list, or the same design as a modal picker. A query joins the date
 * range, the tab's status and the owner condition into one procedure call and copies the rows into
 * Order_Main. The panel filters then work on that copy without calling the procedure again, and
 * each change of the focused row reads its lines into CDS_Sub. Edits go through an entry dialog,
 * while deletes and status changes go straight to the database, which is checked again first
 * because the loaded rows may be old. FormShow has to run before the list holds rows.
 */
#include "module/shipping/ShipListBase.h"

#include "module/common/GridExport.h"
#include "module/common/GridLayout.h"
#include "module/common/OperRules.h"
#include "module/common/U_Fun.h"
#include "module/host/U_DataLink.h"
#include "module/orders/ListParts.h"
#include "module/orders/OrderLink.h"
#include "module/shipping/ShipInPutBase.h"
#include "platform/data/Connection.h"
#include "platform/data/Types.h"
#include "platform/report/Report.h"
#include "platform/ui/Builder.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Icons.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QTabBar>

#include <memory>

namespace {

using orderlist::kContainsTag;
using orders::link;

// Holds the replaceable runner in a function-local static, built on first use, so it can be set
// even while other static objects are still being initialised. Empty means that openEntry falls
// back to defaultEntryRunner.
ShipEntryRunner& entryRunner()
{
    static ShipEntryRunner r;
    return r;
}

// The fields are set before showModal because the dialog runs inside that call. The unique_ptr
// deletes the form on return, also when showModal throws; owner is handed to the factory but does
// not have to outlive a leftover dialog.
int defaultEntryRunner(QWidget* owner, const ShipListDesign& design, const ShipEntryCall& call)
{
    std::unique_ptr<TfrmShipInPutBase> f(design.makeEntry(owner));
    f->EditState = call.EditState;
    f->EditMainId = call.EditMainId;
    f->CopyMode = call.CopyMode;
    f->EditOrderNo = call.EditOrderNo;
    f->OpenMode = call.OpenMode;
    if (call.viewOnly)
        f->SetViewOnly();
    // An empty caption means an ordinary edit, so a status action made through the dialog needs a
    // caption of its own to reach restore mode.
    if (!call.restoreCaption.isEmpty())
        f->SetRestoreMode(call.restoreCaption);
    return f->showModal();
}

}  // namespace

ShipEntryRunner SetShipEntryRunner(ShipEntryRunner runner)
{
    // Copied before the slot is overwritten, so a caller can pass the returned runner back later
    // to restore the earlier state.
    ShipEntryRunner previous = entryRunner();
    entryRunner() = std::move(runner);
    return previous;
}

// Builds the whole form from the design but runs no list query; that waits for FormShow. The
// design is kept by reference, so it must outlive the form.
TfrmShipListBase::TfrmShipListBase(const ShipListDesign& design, ShipListMode mode, QWidget* owner)
    : ui::Form(owner),
      ADOQueryMain(link()),
      ADOQuerySub(link()),
      ADOQueryCmd(link()),
      ADOQueryTemp(link()),
      ADOQueryPrint(link()),
      design_(design),
      mode_(mode)
{
    const bool picker = mode_ == ShipListMode::Picker;
    setObjectName(picker ? design_.pickerFormName : design_.formName);
    setCaption(picker ? design_.pickerCaption : design_.caption);
    // The picker is not freed on closing, which lets its caller still read currentKey() after the
    // modal result is in.
    setFreeOnClose(!picker);
    Order_Main.setObjectName(QStringLiteral("Order_Main"));
    CDS_Sub.setObjectName(QStringLiteral("ADOQuerySub"));
    CDS_Print.setObjectName(QStringLiteral("CDS_Print"));

    ui::Builder b(this);
    ToolBar1 = b.toolBar(QStringLiteral("ToolBar1"));
    TBRafresh = ToolBar1->addButton(QStringLiteral("TBRafresh"), QStringLiteral("刷新"), ui::ImgRefresh);
    TBFind = ToolBar1->addButton(QStringLiteral("TBFind"), QStringLiteral("过滤"), 20);
    ToolButton3 = ToolBar1->addButton(QStringLiteral("ToolButton3"), QStringLiteral("选择"), 12);
    TBAdd = ToolBar1->addButton(QStringLiteral("TBAdd"), QStringLiteral("新增"), 3);
    TBEdit = ToolBar1->addButton(QStringLiteral("TBEdit"), QStringLiteral("修改"), 11);
    TBDel = ToolBar1->addButton(QStringLiteral("TBDel"), QStringLiteral("删除"), 17);
    ToolButton2 = ToolBar1->addButton(QStringLiteral("ToolButton2"), QStringLiteral("复制"), 57);
    ToolButton1 = ToolBar1->addButton(QStringLiteral("ToolButton1"), QStringLiteral("查看"), 58);
    TChk = ToolBar1->addButton(design_.check.button, design_.check.caption, 41);
    TNOChk = ToolBar1->addButton(design_.uncheck.button, design_.uncheck.caption, 86);
    TBExport = ToolBar1->addButton(QStringLiteral("TBExport"), QStringLiteral("导出"), 36);
    TBPrint = ToolBar1->addButton(QStringLiteral("TBPrint"), QStringLiteral("打印"), 4);
    TBClose = ToolBar1->addButton(QStringLiteral("TBClose"), QStringLiteral("关闭"), ui::ImgClose);
    ToolButton3->setVisible(picker);
    for (QAction* a : {TBAdd, ToolButton2, ToolButton1, TBExport})
        a->setVisible(!picker);
    // Overrides the loop above for these two: copy and export need list mode and copyAndExport.
    // Export then also needs exportOffered, so a design can offer copy without export.
    for (QAction* a : {ToolButton2, TBExport})
        a->setVisible(!picker && design_.copyAndExport);
    TBExport->setVisible(TBExport->isVisible() && design_.exportOffered);

    Panel1 = b.panel(QStringLiteral("Panel1"), {0, 0, -1, 40}).align(ui::Align::Top);
    ui::Builder p(Panel1);
    const orderlist::DateRange dates = orderlist::AddDateRange(p, design_.dateLabel);
    BegDate = dates.beg;
    EndDate = dates.end;
    // Filters are laid out from left to right by a running x. A label of 4 characters at 300 puts
    // its edit at 300 + 12*4 + 8 = 356, and with a width of 110 the next label starts at 356 + 110
    // + 14 = 480.
    int x = 300;
    for (const ShipListFilter& f : design_.filters) {
        const QString name = QString::fromUtf8(f.name);
        const QString label = QString::fromUtf8(f.label);
        p.label(QStringLiteral("Label_") + name, label, {x, 12});
        x += 12 * int(label.size()) + 8;
        // The tag separates the two kinds of filter: text edits carry kContainsTag for
        // BuildPanelWhere, while number edits get 0 and are handled by filterWhere itself. The
        // edit's object name is the column name, which filterEdit relies on.
        ui::Edit* e = p.edit(name, {x, 8, f.width}).tag(f.number ? 0 : kContainsTag);
        e->setProperty("numberFilter", f.number);
        // Filters again on each keystroke. Until a first query is open, TBFindClick returns at
        // once, so early changes do nothing.
        ui::connectGuarded(e, &QLineEdit::textChanged, this, &TfrmShipListBase::TBFindClick);
        x += f.width + 14;
    }
    if (design_.choice) {
        RadioGroup1 = p.add<QGroupBox>(QStringLiteral("RadioGroup1"), {x, 0, 70 + 56 * int(design_.choice->items.size()), 38});
        RadioGroup1->setTitle(design_.choice->label);
        auto* row = new QHBoxLayout(RadioGroup1);
        row->setContentsMargins(6, 0, 6, 0);
        RadioItems = new QButtonGroup(RadioGroup1);
        for (int i = 0; i < design_.choice->items.size(); ++i) {
            auto* r = new QRadioButton(design_.choice->items[i], RadioGroup1);
            r->setObjectName(QStringLiteral("RadioItem%1").arg(i));
            // The button id is the index into the items, and filterWhere uses it to look up the
            // value.
            RadioItems->addButton(r, i);
            row->addWidget(r);
        }
        // Starts on the last item, the one that sets no condition. A choice therefore needs at
        // least one item, or there is no button to check here.
        RadioItems->button(int(design_.choice->items.size()) - 1)->setChecked(true);
        ui::connectGuarded(RadioItems, &QButtonGroup::idClicked, this, [this](int) { TBFindClick(); });
    }

    cxTabControl1 = b.add<QTabBar>(QStringLiteral("cxTabControl1"), {0, 0, -1, 26}).align(ui::Align::Top);
    for (const ShipListTab& t : design_.tabs)
        cxTabControl1->addTab(t.caption);
    // Set before currentChanged is connected below, so choosing the first tab does not start a
    // query during construction.
    cxTabControl1->setCurrentIndex(picker ? design_.pickerTab : 0);
    cxTabControl1->setVisible(!picker);

    const orderlist::GridPair grids = orderlist::AddSplitGrids(b, 3, 2);
    cxGrid1 = grids.top;
    cxGrid2 = grids.bottom;
    // Without linesSql the lower grid is only hidden. Tv2 still exists, so the layout and
    // double-click code needs no null checks.
    cxGrid2->setVisible(!design_.linesSql.isEmpty());

    Tv1 = cxGrid1->view();
    Tv1->setObjectName(QStringLiteral("Tv1"));
    Tv1->addColumns(design_.mainColumns);
    Tv1->setEditable(false);
    Tv1->setRowSelect(true);
    Tv1->setShowFooter(true);
    Tv1->setShowGroupBox(false);
    Tv1->setDataSet(&Order_Main);

    Tv2 = cxGrid2->view();
    Tv2->setObjectName(QStringLiteral("Tv2"));
    Tv2->addColumns(design_.detailColumns);
    Tv2->setEditable(false);
    Tv2->setRowSelect(true);
    Tv2->setShowFooter(true);
    Tv2->setShowGroupBox(false);
    Tv2->setDataSet(&CDS_Sub);

    ui::connectGuarded(TBRafresh, &QAction::triggered, this, &TfrmShipListBase::TBRafreshClick);
    ui::connectGuarded(TBFind, &QAction::triggered, this, &TfrmShipListBase::TBFindClick);
    ui::connectGuarded(ToolButton3, &QAction::triggered, this, &TfrmShipListBase::ToolButton3Click);
    ui::connectGuarded(TBAdd, &QAction::triggered, this, &TfrmShipListBase::TBAddClick);
    ui::connectGuarded(TBEdit, &QAction::triggered, this, &TfrmShipListBase::TBEditClick);
    ui::connectGuarded(TBDel, &QAction::triggered, this, &TfrmShipListBase::TBDelClick);
    ui::connectGuarded(ToolButton2, &QAction::triggered, this, &TfrmShipListBase::ToolButton2Click);
    ui::connectGuarded(ToolButton1, &QAction::triggered, this, &TfrmShipListBase::ToolButton1Click);
    ui::connectGuarded(TChk, &QAction::triggered, this, &TfrmShipListBase::TChkClick);
    ui::connectGuarded(TNOChk, &QAction::triggered, this, &TfrmShipListBase::TNOChkClick);
    ui::connectGuarded(TBExport, &QAction::triggered, this, &TfrmShipListBase::TBExportClick);
    ui::connectGuarded(TBPrint, &QAction::triggered, this, &TfrmShipListBase::TBPrintClick);
    ui::connectGuarded(TBClose, &QAction::triggered, this, &TfrmShipListBase::TBCloseClick);
    ui::connectGuarded(cxTabControl1, &QTabBar::currentChanged, this, &TfrmShipListBase::cxTabControl1Change);
    ui::connectGuarded(Tv1, &ui::GridTableView::rowDoubleClicked, this, &TfrmShipListBase::Tv1DblClick);
    ui::connectGuarded(Tv2, &ui::GridTableView::rowDoubleClicked, this, &TfrmShipListBase::Tv2DblClick);
    // Moving the focus in the main list is what brings the lower grid up to date.
    ui::connectGuarded(&Order_Main, &db::DataSet::currentChanged, this, &TfrmShipListBase::LoadLines);

    SetTabButtons();
    resize(1000, 600);
}

// The data sets are members and are destroyed before the base class deletes the child widgets.
// Detaching the views first keeps them from reaching into data sets that are already gone.
TfrmShipListBase::~TfrmShipListBase()
{
    Tv1->setDataSet(nullptr);
    Tv2->setDataSet(nullptr);
}

// Null when no edit has that name. filterWhere uses the result unchecked because it asks only for
// names the constructor made edits for.
ui::Edit* TfrmShipListBase::filterEdit(const QString& name) const
{
    return Panel1->findChild<ui::Edit*>(name);
}

// The caption is part of the storage name, so the layout is found again only if the caption is the
// same at show and at close. List and picker keep separate layouts as long as their captions
// differ.
QString TfrmShipListBase::layoutName(const QString& grid) const
{
    return caption() + grid;
}

// The common precondition of the row actions: a data set that is open, has rows and has a current
// one. currentKey() returns an empty string when it fails, so callers check this before they use
// the key in SQL.
bool TfrmShipListBase::hasRow() const
{
    return Order_Main.isActive() && !Order_Main.isEmpty() && Order_Main.recNo() >= 0;
}

QString TfrmShipListBase::currentKey()
{
    return hasRow() ? Order_Main.field(QStringLiteral("MainId")).trimmed() : QString();
}

// ---------------------------------------------------------------- reading

QList<ui::ColumnSpec> ShipListColumns(const char* prefix, std::initializer_list<orderlist::Col> cols)
{
    // Date columns are recognised by field name alone, ignoring case: a name ending in "Date", or
    // one starting with "OrdDefDate" whatever follows. A date field named otherwise keeps its
    // default format.
    QList<ui::ColumnSpec> specs = orderlist::columns(prefix, cols);
    for (ui::ColumnSpec& s : specs)
        if (s.field.endsWith(QLatin1String("Date"), Qt::CaseInsensitive) ||
            s.field.startsWith(QLatin1String("OrdDefDate"), Qt::CaseInsensitive)) {
            s.editor = ui::EditorKind::Date;
            s.displayFormat = QStringLiteral("yyyy-MM-dd");
        }
    return specs;
}

void TfrmShipListBase::FormShow()
{
    if (mode_ == ShipListMode::Picker)
        setWindowState(windowState() | Qt::WindowMaximized);
    RestoreGridLayout(layoutName(QStringLiteral("Tv1")), Tv1, design_.layoutFolder);
    RestoreGridLayout(layoutName(QStringLiteral("Tv2")), Tv2, design_.layoutFolder);
    // The range is counted from the server's date, so a wrong clock at the station does not shift
    // it. With listDays 7, a list opened on the 20th starts at the 13th.
    const QDate today = GetServerDate(ADOQueryTemp);
    BegDate->setDate(today.addDays(-(mode_ == ShipListMode::Picker ? design_.pickerDays : design_.listDays)));
    EndDate->setDate(today);
    // The tab and its buttons are settled before the query, which takes its status from the same
    // tab.
    SetTabButtons();
    QueryList();
}

void TfrmShipListBase::QueryList()
{
    const bool picker = mode_ == ShipListMode::Picker;
    const int tab = picker ? design_.pickerTab : cxTabControl1->currentIndex();
    QString wsql;
    // The status column gets the prefix A here but is used bare in the delete and picker checks,
    // so statusColumn must be an unqualified name and the procedure must call its table A. A tab
    // with status 1 gives " and isnull(A.status,'0')='1'" under the default column settings. A tab
    // without a status adds nothing.
    if (tab >= 0 && tab < design_.tabs.size() && design_.tabs[tab].status)
        wsql += QStringLiteral(" and isnull(A.%1,%2)=%3")
                    .arg(design_.statusColumn, db::quoted(design_.statusNullAs), db::quoted(*design_.tabs[tab].status));
    wsql += OwnerCondition();
    try {
        OpenList(wsql);
    } catch (...) {
        // An error leaves an empty list, never the rows of an earlier query under new dates.
        if (Order_Main.isActive())
            Order_Main.emptyDataSet();
        // With the main list emptied there is no focused row, so this clears the line grid too
        // before the error goes on to the caller.
        LoadLines();
        throw;
    }
    fillWorkingCopy();
}

QString TfrmShipListBase::OwnerCondition() const
{
    // The picker offers every operator's documents; the list only the operator's own
    // unless the rights word says otherwise.
    if (mode_ == ShipListMode::Picker || HasHighRights())
        return {};
    // The column is used as written, without the prefix A that the status condition gets. With the
    // default column and an operator named " op1 " this gives " and Filler='op1'".
    return QStringLiteral(" and %1=%2").arg(design_.ownerColumn, db::quoted(DName.trimmed()));
}

// The query is closed and its parameters dropped first, so nothing of the previous call is carried
// into this one. An override must leave ADOQueryMain open, as fillWorkingCopy copies from it next.
void TfrmShipListBase::OpenList(const QString& wsql)
{
    ADOQueryMain.close();
    ADOQueryMain.clearParams();
    ADOQueryMain.setSql(QStringLiteral("exec %1 :begdate,:enddate,:WSql").arg(design_.procedure));
    ADOQueryMain.setParam(QStringLiteral("begdate"), BegDate->date().toString(QStringLiteral("yyyy-MM-dd")));
    // A date without a time means midnight, so the end date itself would cut off documents made
    // later that day. An end date of the 10th is therefore passed as the 11th.
    ADOQueryMain.setParam(QStringLiteral("enddate"),
                          EndDate->date().addDays(1).toString(QStringLiteral("yyyy-MM-dd")));
    ADOQueryMain.setParam(QStringLiteral("WSql"), wsql);
    ADOQueryMain.open();
}

void TfrmShipListBase::fillWorkingCopy()
{
    orderlist::FillWorkingCopy(ADOQueryMain, Order_Main);
    // Normally whatever stands in the panel is applied to the new rows at once. With
    // queryClearsFilter the filter is dropped while the edits keep their text, so panel and list
    // can differ until the next filtering.
    if (!design_.queryClearsFilter) {
        TBFindClick();
        return;
    }
    SetQueryFilter(Order_Main, {});
    Order_Main.first();
    LoadLines();
}

// Builds the local filter in three parts joined by " and ": text edits through BuildPanelWhere,
// then number edits, then the radio choice. An empty result shows every loaded row.
QString TfrmShipListBase::filterWhere() const
{
    QString where;
    BuildPanelWhere(Panel1, -1, kContainsTag, where);
    for (const ShipListFilter& f : design_.filters) {
        if (!f.number)
            continue;
        const QString name = QString::fromUtf8(f.name);
        QString text = filterEdit(name)->text().trimmed();
        if (text.isEmpty())
            continue;
        QString cond;
        // "12*" becomes a like on '12%', with wildcards typed by the operator escaped by
        // likeLiteral, while "12" must equal the whole value. A lone "*" leaves just '%', which
        // still drops rows where the column is NULL.
        if (text.endsWith(u'*')) {
            text.chop(1);
            cond = QStringLiteral("%1 like %2").arg(name, db::quoted(db::likeLiteral(text) + QStringLiteral("%"))) +
                   db::likeEscape();
        } else {
            cond = QStringLiteral("%1=%2").arg(name, db::quoted(text));
        }
        where += (where.isEmpty() ? QString() : QStringLiteral(" and ")) + cond;
    }
    if (design_.choice && RadioItems) {
        const int chosen = RadioItems->checkedId();
        // With three items, ids 0 and 1 filter on their text and 2, the last, adds nothing. An id
        // of -1, no button checked, adds nothing either.
        if (chosen >= 0 && chosen < design_.choice->items.size() - 1)
            where += (where.isEmpty() ? QString() : QStringLiteral(" and ")) +
                     QStringLiteral("%1=%2").arg(design_.choice->column, db::quoted(design_.choice->items[chosen]));
    }
    return where;
}

void TfrmShipListBase::TBFindClick()
{
    if (!ADOQueryMain.isOpen() || !Order_Main.isActive())
        return;
    // Only Order_Main is filtered, so rows outside the loaded date range or tab cannot be found
    // this way; that takes a new query.
    SetQueryFilter(Order_Main, filterWhere());
    Order_Main.first();
    LoadLines();
}

// Reads the lines of the focused row afresh from the database. It runs on each focus change and is
// also called directly after filtering, removing or emptying rows, so it has to cope with having
// no row.
void TfrmShipListBase::LoadLines()
{
    ADOQuerySub.close();
    if (design_.linesSql.isEmpty())
        return;
    if (!hasRow()) {
        if (CDS_Sub.isActive())
            CDS_Sub.emptyDataSet();
        return;
    }
    ADOQuerySub.clearParams();
    ADOQuerySub.setSql(design_.linesSql);
    ADOQuerySub.setParam(QStringLiteral("MainId"), currentKey());
    ADOQuerySub.open();
    // Lives to the end of the method, so it covers both the rebuilding of CDS_Sub and the copying
    // of its rows.
    db::DataSet::DisplaySuspender quiet(CDS_Sub);
    CreateCdsLikePlain(ADOQuerySub, CDS_Sub);
    CopyQueryToCdsPlain(ADOQuerySub, CDS_Sub);
}

void TfrmShipListBase::SetTabButtons()
{
    // All four are hidden first and then shown by name, so for the picker or an invalid tab they
    // stay hidden. Only these four are reset: another button named in a tab's list would stay
    // visible on later tabs.
    for (QAction* a : {TChk, TNOChk, TBEdit, TBDel})
        a->setVisible(false);
    if (mode_ == ShipListMode::Picker)
        return;
    const int tab = cxTabControl1->currentIndex();
    if (tab < 0 || tab >= design_.tabs.size())
        return;
    const ShipListTab& t = design_.tabs[tab];
    // The names must match the toolbar's object names, which for TChk and TNOChk come from the
    // design's check and uncheck. An unknown name is skipped without a message.
    for (const QString& name : HasHighRights() ? t.highButtons : t.otherButtons)
        if (QAction* a = ToolBar1->button(name))
            a->setVisible(true);
}

void TfrmShipListBase::TBRafreshClick()
{
    // The picker reads again too, so that a plan older than its opening range can be reached.
    QueryList();
}

void TfrmShipListBase::cxTabControl1Change()
{
    SetTabButtons();
    QueryList();
}

// ---------------------------------------------------------------- entry dialog

int TfrmShipListBase::openEntry(int editState, int copyMode, bool viewOnly, const QString& restoreCaption)
{
    ShipEntryCall call;
    call.EditState = editState;
    call.CopyMode = copyMode;
    call.viewOnly = viewOnly;
    call.OpenMode = OpenMode;
    call.restoreCaption = restoreCaption;
    // Only state 1 works on an existing document and carries the row's key; a new one starts with
    // both key and order number empty. Not every list has an OrderNo column, hence the field test.
    if (editState == 1) {
        call.EditMainId = currentKey();
        if (Order_Main.hasField(QStringLiteral("OrderNo")))
            call.EditOrderNo = Order_Main.field(QStringLiteral("OrderNo")).trimmed();
    }
    if (entryRunner())
        return entryRunner()(this, design_, call);
    return defaultEntryRunner(this, design_, call);
}

void TfrmShipListBase::TBAddClick()
{
    if (mode_ == ShipListMode::Picker)
        return;
    if (openEntry(0, 0, false) == ui::mrOk)
        QueryList();
}

void TfrmShipListBase::TBEditClick()
{
    // The order of the conditions matters: the dialog opens only for a list with a focused row,
    // and the list is read again only after OK and with reloadAfterEdit. Otherwise the row shows
    // its old values until the next query.
    if (mode_ == ShipListMode::List && hasRow() && openEntry(1, 0, false) == ui::mrOk && design_.reloadAfterEdit)
        QueryList();
}

void TfrmShipListBase::ToolButton2Click()
{
    // Uses state 1, as editing does, so that the key of the row to copy goes along; CopyMode marks
    // the difference. The result is ignored, so a new document appears only after the next query.
    if (mode_ == ShipListMode::List && design_.copyAndExport && hasRow())
        openEntry(1, 99, false);
}

void TfrmShipListBase::ToolButton1Click()
{
    if (mode_ == ShipListMode::List && hasRow())
        openEntry(1, 0, true);
}

void TfrmShipListBase::Tv1DblClick()
{
    if (mode_ == ShipListMode::Picker)
        ToolButton3Click();
    else if (design_.dblClick == ShipDblClick::View)
        ToolButton1Click();
    else if (design_.dblClick == ShipDblClick::Copy)
        ToolButton2Click();
}

void TfrmShipListBase::Tv2DblClick()
{
    // Lines react only in designs that copy on double click; with View, only the main grid
    // responds.
    if (mode_ == ShipListMode::List && design_.dblClick == ShipDblClick::Copy && CDS_Sub.isActive() &&
        !CDS_Sub.isEmpty())
        ToolButton2Click();
}

void TfrmShipListBase::ToolButton3Click()
{
    if (mode_ != ShipListMode::Picker || !hasRow())
        return;
    // Offered when read; another station may have undone the audit since.
    const ShipListTab& t = design_.tabs.value(design_.pickerTab);
    // An out-of-range pickerTab yields an empty tab from value(), which has no status, so the row
    // is then accepted without asking the database.
    if (t.status) {
        const db::RowSet r = ADOQueryCmd.connection().select(
            QStringLiteral("select isnull(%1,%2) from %3 where MainId=:MainId")
                .arg(design_.statusColumn, db::quoted(design_.statusNullAs), design_.mainTable),
            {{QStringLiteral("MainId"), currentKey()}});
        // No row means the document has been deleted. In both cases the picker stays open with a
        // fresh list instead of returning the row.
        if (r.rowCount() == 0 || r.text(0, 0).trimmed() != *t.status) {
            ui::showMessage(design_.notChosen);
            QueryList();
            return;
        }
    }
    setModalResult(ui::mrOk);
}

// ---------------------------------------------------------------- changes

void TfrmShipListBase::TBDelClick()
{
    if (mode_ != ShipListMode::List || !hasRow())
        return;
    if (!ui::askYesNo(kShipListAskDelete, ui::kTitleHint))
        return;
    // Key and log text are taken from the row up front, while it is still in Order_Main.
    const QString key = currentKey();
    const QString event = design_.deleteEventLabel + Order_Main.field(design_.deleteEventField).trimmed();
    db::Connection& conn = ADOQueryCmd.connection();
    const db::Params params{{QStringLiteral("MainId"), key}};
    QString refusal;
    bool stale = false;
    try {
        // The status check, the reference counts, the deletes and the log row share one
        // transaction on one connection. The outcome is kept in stale and refusal, and the
        // messages come after the block, so no transaction stays open while the operator reads
        // them.
        db::Transaction t(conn);
        if (design_.deleteStatus) {
            const db::RowSet r = conn.select(QStringLiteral("select isnull(%1,%2) from %3 where MainId=:MainId")
                                                 .arg(design_.statusColumn, db::quoted(design_.statusNullAs),
                                                      design_.mainTable),
                                             params);
            stale = r.rowCount() == 0 || r.text(0, 0).trimmed() != *design_.deleteStatus;
        }
        // Stops at the first reference with a count above zero, so the order of deleteRefs decides
        // which refusal is shown. A stale row skips the counts altogether.
        for (int i = 0; !stale && refusal.isEmpty() && i < design_.deleteRefs.size(); ++i) {
            const db::RowSet n = conn.select(design_.deleteRefs[i].countSql, params);
            if (n.rowCount() > 0 && n.toInt(0, 0) > 0)
                refusal = design_.deleteRefs[i].refusal;
        }
        if (stale || !refusal.isEmpty()) {
            t.rollback();
        } else {
            for (const QString& sql : design_.deleteSql)
                conn.execute(sql, params);
            // Logged before the commit, so a failing log write also prevents the deletion from
            // being committed.
            if (!design_.deleteAction.isEmpty())
                WriteSysLog(conn, caption(), design_.deleteAction, event);
            t.commit();
        }
    } catch (const db::DbError&) {
        ui::showMessage(kShipListDeleteFailed, ui::kTitleHint);
        return;
    }
    if (stale) {
        ui::showMessage(design_.deleteStale, ui::kTitleHint);
        QueryList();
        return;
    }
    if (!refusal.isEmpty()) {
        ui::showMessage(refusal, ui::kTitleHint);
        return;
    }
    if (design_.linesSql.isEmpty()) {
        QueryList();  // one row per line: every row of the document goes
        return;
    }
    // With a line grid each document is one row, so removing it locally is enough and spares a new
    // query. LoadLines then shows the lines of the row that takes the focus, or clears them if
    // none is left.
    Order_Main.remove();
    LoadLines();
}

// Passes both the expected and the new status, so a row that has moved since loading is not
// reported as changed. Every result other than Changed becomes false, which is why applyStatus has
// a single failure message for all of them.
bool TfrmShipListBase::ChangeRowStatus(const ShipStatusAction& action)
{
    StatusChange change;
    change.table = design_.mainTable;
    change.keyColumn = QStringLiteral("MainId");
    change.key = currentKey();
    change.statusColumn = design_.statusColumn;
    change.from = action.from;
    change.to = action.to;
    change.log = {caption(), action.action, action.eventLabel + Order_Main.field(action.eventField).trimmed()};
    return ChangeStatus(ADOQueryCmd.connection(), change) == StatusResult::Changed;
}

void TfrmShipListBase::applyStatus(const ShipStatusAction& action)
{
    if (mode_ != ShipListMode::List || !hasRow())
        return;
    // This path skips the question, ChangeRowStatus and the done and failed messages; the dialog's
    // save does the work. Cancelling it leaves the list as it was.
    if (action.viaEntry) {
        if (openEntry(1, 0, false, action.caption) == ui::mrOk)
            QueryList();
        return;
    }
    if (!action.ask.isEmpty() && !ui::askYesNo(action.ask, ui::kTitleHint))
        return;
    if (!ChangeRowStatus(action)) {
        ui::showMessage(action.failed, action.title);
        // Moved at another station meanwhile, or refused: the list shows what is stored.
        QueryList();
        return;
    }
    if (!action.done.isEmpty())
        ui::showMessage(action.done, action.title);
    // Read again because the row may no longer belong to the current tab after its status changed.
    QueryList();
}

void TfrmShipListBase::TChkClick()
{
    applyStatus(design_.check);
}

void TfrmShipListBase::TNOChkClick()
{
    applyStatus(design_.uncheck);
}

// ---------------------------------------------------------------- out

void TfrmShipListBase::TBExportClick()
{
    if (mode_ != ShipListMode::List || !hasRow())
        return;
    // Takes the rows from Order_Main, the local copy, so the export does not query the database
    // again.
    ExportWithFieldSelection(Tv1, Order_Main, caption());
}

void TfrmShipListBase::TBPrintClick()
{
    if (hasRow())
        PrintCurrent();
}

// Copies the rows into CDS_Print before loading the template; if the template cannot be loaded, it
// ends without a preview. An override can rely on a focused row, since TBPrintClick checks that.
void TfrmShipListBase::PrintCurrent()
{
    const QString path = report::templatePath(design_.templateName);
    ADOQueryPrint.close();
    ADOQueryPrint.clearParams();
    ADOQueryPrint.setSql(design_.printSql);
    ADOQueryPrint.setParam(QStringLiteral("MainId"), currentKey());
    ADOQueryPrint.open();
    CreateCdsLikePlain(ADOQueryPrint, CDS_Print);
    CopyQueryToCdsPlain(ADOQueryPrint, CDS_Print);
    report::Report rpt;
    if (!orderlist::LoadTemplate(rpt, path))
        return;
    // Copying leaves the position to the copy routine, so the data set is set to its first row
    // before the report reads it.
    CDS_Print.first();
    rpt.setDataSet(design_.printDataSet, CDS_Print);
    rpt.preview();
}

void TfrmShipListBase::TBCloseClick()
{
    // Saved under the same names and folder that FormShow restores from. The picker then ends with
    // mrCancel, so its caller can tell closing from choosing, while the list closes and is freed.
    SaveGridLayout(layoutName(QStringLiteral("Tv1")), Tv1, design_.layoutFolder);
    SaveGridLayout(layoutName(QStringLiteral("Tv2")), Tv2, design_.layoutFolder);
    if (mode_ == ShipListMode::Picker)
        setModalResult(ui::mrCancel);
    else
        close();
}
