/*
 * Forms the common base of the lists of finished-goods movements, shaped by a design that names
 * the movement type, filters, columns and extra buttons. Reload runs the query into ADOQueryMain
 * and copies the result to CDS_Main, which the grid shows. Filtering rebuilds that copy from the
 * still open query, so it needs no new trip to the database. Ticked rows of the copy feed two
 * paths: CorrectTicked undoes movements through the stock ledger in one run, and TBPrintClick
 * hands their keys to PrintPackingList.
 */
#include "module/warehouse/MovementList.h"

#include "module/common/GridExport.h"
#include "module/common/GridLayout.h"
#include "module/common/OperRules.h"
#include "module/common/U_Fun.h"
#include "module/host/U_DataLink.h"
#include "module/warehouse/WarehouseCommon.h"
#include "platform/report/Report.h"
#include "platform/ui/Builder.h"
#include "platform/ui/Guard.h"

#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QFileInfo>
#include <QTableView>

namespace {

constexpr int kExactTag = 1;
constexpr int kLikeTag = 2;

// Every column of the movement row, the head, line and roll columns the lists show, and
// the customer PO number of the first sales contract matching the head (%1).
const QString kListSelect = QStringLiteral(
    "select A.*, M.OrderNo, M.conNo, M.MPRTCodeName, M.MPRTSpec, M.MprtkuanNo, M.MPRTMF, M.MPRTKZ,"
    " isnull(M.customerNoName, M.OrderNo) as KHName, S.prtkuanNo, S.PRTColor, S.SOrddefstr4, S.PRTHX,"
    " R.MJXH, R.MJQty3, R.MJQty4, R.MJStr4 as AOrdDefStr1, cast(R.MJXH as varchar(20)) as MJXHM,"
    " %1 as KHConNo"
    " from CK_BanCP_CR A inner join JYOrder_Main M on M.MainId=A.MainId"
    " inner join JYOrder_Sub S on S.SubId=A.SubId"
    " inner join WFB_MJJY R on R.MJID=A.MJID"
    " where A.CRType=:crType and ");

// One print choice. The choice text serves both as the entry in ComboBox1 and as the report
// template's name, so changing it means renaming the template too. The detail member names the
// stored procedure for the rolls, and summaryFlag is passed to the shared summary procedure.
struct Layout {
    const char* choice;
    const char* detail;
    const char* summaryFlag;
};
const Layout kLayouts[] = {{"dov", "P_Do_PrintMd10", "10"},
                           {"单色包装", "P_Do_PrintMd20", "20"},
                           {"混色包装", "P_Do_PrintMd30", "10"}};

}  // namespace

// Builds the window from the design. The filters are created first and then looked up by name into
// the members, so those names must match the design's spelling. orderNo and PRTColor are used
// without a check further down, which means every design has to list both.
TMovementListBase::TMovementListBase(const MovementListDesign& design, QWidget* owner)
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
    // The design's own buttons sit between export and print, and are kept by name so that action()
    // can find them later.
    for (const ListActionSpec& a : design_.actions)
        actions_.insert(a.name, ToolBar1->addButton(a.name, a.caption, a.image));
    TBPrint = ToolBar1->addButton(QStringLiteral("TBPrint"), QStringLiteral("打印"), 4);
    ComboBox1 = new ui::ComboBox(ToolBar1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(false);
    for (const Layout& l : kLayouts)
        ComboBox1->addItem(QString::fromUtf8(l.choice));
    ToolBar1->addWidget(ComboBox1);
    TBClose = ToolBar1->addButton(QStringLiteral("TBClose"), QStringLiteral("关闭"), ui::ImgClose);

    Panel1 = b.panel(QStringLiteral("Panel1"), {0, 0, -1, design_.panelHeight}).align(ui::Align::Top);
    ui::Builder p(Panel1);
    p.label(QStringLiteral("Label1"), QStringLiteral("查询时间"), {8, 12});
    BegDate = p.datePicker(QStringLiteral("BegDate"), {64, 8, 100});
    begtime = p.timeEdit(QStringLiteral("begtime"), {166, 8, 60});
    p.label(QStringLiteral("Label2"), QStringLiteral("至"), {230, 12});
    EndDate = p.datePicker(QStringLiteral("EndDate"), {246, 8, 100});
    endTime = p.timeEdit(QStringLiteral("endTime"), {348, 8, 60});
    for (ui::DatePicker* d : {BegDate, EndDate})
        d->editor()->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    for (ui::TimeEdit* t : {begtime, endTime})
        t->setDisplayFormat(QStringLiteral("HH:mm"));
    begtime->setTime(QTime(0, 0));
    endTime->setTime(QTime(23, 59));

    AddListFilters(Panel1, design_.filters);
    orderNo = filter<ui::Edit>(QStringLiteral("orderNo"));
    MJID = filter<ui::Edit>(QStringLiteral("MJID"));
    MPRTCodeName = filter<ui::Edit>(QStringLiteral("MPRTCodeName"));
    MPRTKZ = filter<ui::Edit>(QStringLiteral("MPRTKZ"));
    MPRTMF = filter<ui::Edit>(QStringLiteral("MPRTMF"));
    MJXHM = filter<ui::Edit>(QStringLiteral("MJXHM"));
    conNo = filter<ui::Edit>(QStringLiteral("conNo"));
    KHConNo = filter<ui::Edit>(QStringLiteral("KHConNo"));
    APID = filter<ui::Edit>(QStringLiteral("APID"));
    PRTKuanNO = filter<ui::Edit>(QStringLiteral("PRTKuanNO"));
    RKPlace = filter<ui::Edit>(QStringLiteral("RKPlace"));
    PRTColor = filter<ui::ComboBox>(QStringLiteral("PRTColor"));
    AOrdDefStr1 = filter<ui::ComboBox>(QStringLiteral("AOrdDefStr1"));
    CPType = filter<ui::ComboBox>(QStringLiteral("CPType"));
    // Placed 30 above the panel's lower edge, so it follows the design's height: a panel of 100
    // puts it at 70.
    CheckBox1 = p.checkBox(QStringLiteral("CheckBox1"), QStringLiteral("全选"), {1110, design_.panelHeight - 30, 70});

    cxGrid1 = b.add<ui::Grid>(QStringLiteral("cxGrid1")).align(ui::Align::Client);
    Tv1 = cxGrid1->view();
    Tv1->setObjectName(QStringLiteral("Tv1"));
    Tv1->addColumns(design_.columns);
    Tv1->setEditable(true);
    Tv1->setShowFooter(true);
    Tv1->setShowGroupBox(false);
    Tv1->setDataSet(&CDS_Main);

    Panel4 = new CellTextPanel(this);

    MovePanel2 = new TMovePanel(this);
    MovePanel2->setObjectName(QStringLiteral("MovePanel2"));
    MovePanel2->setGeometry(380, 300, 360, 60);
    MovePanel2->setFrameShape(QFrame::Box);
    MovePanel2->setAutoFillBackground(true);
    MovePanel2->setCaption(QStringLiteral("正在执行数据操作，请稍后。。。"));
    MovePanel2->hide();

    using L = TMovementListBase;
    ui::connectGuarded(TBRafresh, &QAction::triggered, this, &L::TBRafreshClick);
    ui::connectGuarded(TBFind, &QAction::triggered, this, &L::TBFindClick);
    ui::connectGuarded(TBExport, &QAction::triggered, this, &L::TBExportClick);
    ui::connectGuarded(TBPrint, &QAction::triggered, this, &L::TBPrintClick);
    ui::connectGuarded(TBClose, &QAction::triggered, this, &L::TBCloseClick);
    ui::connectGuarded(orderNo, &QLineEdit::returnPressed, this, &L::orderNoKeyPress);
    // Typing only filters the rows already loaded, while Return searches the database. Four
    // characters are needed: "1234" filters, "123" does not, and shortening the text to three
    // leaves the last filter standing.
    ui::connectGuarded(orderNo, &QLineEdit::textChanged, this, [this] {
        if (orderNo->text().trimmed().size() > 3)
            TBFindClick();
    });
    for (const ListFilterSpec& f : design_.filters) {
        // These two have handlers of their own, and connecting them here as well would filter
        // twice for each change.
        if (f.name == u"orderNo" || f.name == u"PRTColor")
            continue;
        if (auto* e = filter<ui::Edit>(f.name))
            ui::connectGuarded(e, &QLineEdit::textChanged, this, &L::TBFindClick);
        else if (auto* c = filter<ui::ComboBox>(f.name))
            ui::connectGuarded(c, &QComboBox::currentTextChanged, this, &L::TBFindClick);
    }
    ui::connectGuarded(PRTColor, &QComboBox::currentTextChanged, this, [this] {
        TBFindClick();
        // Filtering comes first and may leave no row at all, so the focused row is checked again
        // before its SubId is read.
        if (HasFocusedRow())
            FillAnPaiCodeCombo(CDS_Main.field(QStringLiteral("SubId")).trimmed(), AOrdDefStr1, ADOQueryTemp);
    });
    // The clicked signal comes from the user alone, so setting the box from code does not tick or
    // clear any rows.
    ui::connectGuarded(CheckBox1, &QCheckBox::clicked, this, &L::CheckBox1Click);
    ui::connectGuarded(Tv1->table(), &QAbstractItemView::clicked, this, &L::Tv1CellClick);
    ui::connectGuarded(Tv1, &ui::GridTableView::cellDoubleClicked, this, &L::Tv1CellDblClick);
    resize(1200, 640);
}

TMovementListBase::~TMovementListBase()
{
    // CDS_Main is a member and is destroyed before the child widgets, which the QObject base
    // deletes last. Without this the view would still point at a dead data set.
    Tv1->setDataSet(nullptr);
}

QAction* TMovementListBase::action(const QString& name) const
{
    // Gives null for a name the design does not list.
    return actions_.value(name);
}

bool TMovementListBase::HasFocusedRow() const
{
    return CDS_Main.isActive() && !CDS_Main.isEmpty() && CDS_Main.recNo() >= 0;
}

QString TMovementListBase::RowText(int row, const char* field) const
{
    return CDS_Main.text(row, CDS_Main.indexOf(QString::fromLatin1(field))).trimmed();
}

QList<int> TMovementListBase::TickedRows()
{
    // A tick just set may still sit in the cell's open editor; it has to reach the data set before
    // the rows are read. The returned indexes hold only until rows are removed or the list is
    // rebuilt.
    Tv1->commitPendingEdit();
    QList<int> ticked;
    const int sel = CDS_Main.indexOf(u"SSel");
    for (int r = 0; r < CDS_Main.recordCount(); ++r)
        if (CDS_Main.value(r, sel).toBool())
            ticked << r;
    return ticked;
}

void TMovementListBase::FormShow()
{
    // The server's date is used, so a wrong clock on the workstation does not shift the default
    // range.
    const QDate today = GetServerDateTime(ADOQueryTemp).date();
    BegDate->setDate(today);
    EndDate->setDate(today);
    RestoreGridLayout(design_.layoutName, Tv1, design_.layoutFolder);
    const bool manage = HasManageRights();
    // An action marked manageOnly is hidden from operators without manage rights; the others are
    // shown to everyone.
    for (const ListActionSpec& a : design_.actions)
        actions_.value(a.name)->setVisible(manage || !a.manageOnly);
    // The list stays empty until "刷新" or an order search.
}

// Replaces the whole list. The where text lands directly behind "A.CRType=:crType and ", so it
// must start with a condition, must not be empty, and brings its own order by. Each placeholder in
// it needs an entry in params; crType is set here.
void TMovementListBase::Reload(const QString& where, const db::Params& params)
{
    ADOQueryMain.close();
    ADOQueryMain.clearParams();
    ADOQueryMain.setSql(kListSelect.arg(FirstContractPoSql(design_.contractMatch)) + where);
    ADOQueryMain.setParam(QStringLiteral("crType"), design_.crType);
    for (const auto& [name, value] : params)
        ADOQueryMain.setParam(name, value);
    ADOQueryMain.open();
    // Holds back the display until the function ends, so the grid does not redraw for each copied
    // row.
    db::DataSet::DisplaySuspender quiet(CDS_Main);
    CreateCdsLike(ADOQueryMain, CDS_Main);
    CopyDataSetToCds(ADOQueryMain, CDS_Main);
}

void TMovementListBase::LoadList()
{
    BegDate->setFocus();
    // The end is exclusive: with the default 23:59 a movement in the day's last minute is
    // listed only with a later end time or the next day as the end date.
    const QDateTime beg(BegDate->date(), QTime(begtime->time().hour(), begtime->time().minute()));
    // Both bounds are rebuilt from hour and minute alone, so they equal what the HH:mm editors
    // show, with no hidden seconds.
    const QDateTime end(EndDate->date(), QTime(endTime->time().hour(), endTime->time().minute()));
    Reload(QStringLiteral("A.FillTime>=:beg and A.FillTime<:end order by A.FillTime, A.MJID"),
           {{QStringLiteral("beg"), db::toDbDateTime(beg)}, {QStringLiteral("end"), db::toDbDateTime(end)}});
}

// Searches over all dates, ignoring the range on the panel, for order numbers that contain the
// text anywhere. Unlike LoadList it leaves out movements whose APID is not in JYOrder_Sub_AnPai.
void TMovementListBase::SearchByOrderNo(const QString& text)
{
    // The typed text matches itself: a % or _ in it is no wildcard.
    Reload(QStringLiteral("M.OrderNo like :pat") + db::likeEscape()
               + QStringLiteral(" and A.APID in (select APId from JYOrder_Sub_AnPai) order by A.FillTime, A.MJID"),
           {{QStringLiteral("pat"), QStringLiteral("%") + db::likeLiteral(text) + QStringLiteral("%")}});
}

void TMovementListBase::TBRafreshClick()
{
    LoadList();
}

void TMovementListBase::orderNoKeyPress()
{
    const QString text = orderNo->text().trimmed();
    // Shorter texts do nothing, which keeps a search across all dates from matching almost every
    // order.
    if (text.size() > 3)
        SearchByOrderNo(text);
}

void TMovementListBase::TBFindClick()
{
    // Filter edits fire this on every change, including before the first load, when there is
    // nothing to filter.
    if (!ADOQueryMain.isOpen() || !CDS_Main.isActive())
        return;
    QString where;
    BuildPanelWhere(Panel1, kExactTag, kLikeTag, where);
    // The extra condition is joined with a bare " and ", so an override that returns alternatives
    // has to put its own brackets around them.
    const QString extra = ExtraFilter();
    if (!extra.isEmpty())
        where = where.isEmpty() ? extra : where + QStringLiteral(" and ") + extra;
    db::DataSet::DisplaySuspender quiet(CDS_Main);
    // Starting again from the query's rows lets a loosened filter bring back rows that the
    // previous one had hidden.
    CreateCdsLike(ADOQueryMain, CDS_Main);
    CopyDataSetToCds(ADOQueryMain, CDS_Main);
    SetQueryFilter(CDS_Main, where);
}

void TMovementListBase::TBExportClick()
{
    if (!ADOQueryMain.isOpen() || ADOQueryMain.isEmpty())
        return;
    if (design_.exportWithFieldChoice)
        ExportWithFieldSelection(Tv1, ADOQueryMain, design_.exportName);
    else
        ExportGridToXls(design_.exportName, Tv1);
}

void TMovementListBase::CheckBox1Click()
{
    if (CDS_Main.isActive())
        SetAllSelected(CDS_Main, CheckBox1->isChecked());
}

void TMovementListBase::Tv1CellClick()
{
    if (!HasFocusedRow())
        return;
    // Both combo boxes run the filter when their text changes. Filling them unblocked would
    // refilter the list under the row just clicked; the blockers end with the function.
    const QSignalBlocker color(PRTColor);
    const QSignalBlocker vat(AOrdDefStr1);
    FillOrderColorCombo(CDS_Main.field(QStringLiteral("MainId")).trimmed(), PRTColor, ADOQueryTemp);
    FillAnPaiCodeCombo(CDS_Main.field(QStringLiteral("SubId")).trimmed(), AOrdDefStr1, ADOQueryTemp);
}

void TMovementListBase::Tv1CellDblClick()
{
    Panel4->ShowFocusedCell(cxGrid1, CDS_Main);
    // Lets the panel paint at once, while further clicks and keys wait.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Locks the window for as long as the object lives. The destructor undoes it, so the controls come
// back even when the work in between throws.
TMovementListBase::Busy::Busy(TMovementListBase& list) : l_(list)
{
    for (QWidget* w : std::initializer_list<QWidget*>{l_.ToolBar1, l_.Panel1, l_.cxGrid1})
        w->setEnabled(false);
    l_.MovePanel2->show();
    l_.MovePanel2->raise();
    // The work that follows keeps the event loop from running, so the notice must be painted now.
    // User input is excluded, as a queued click could otherwise start a second action.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

TMovementListBase::Busy::~Busy()
{
    l_.MovePanel2->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{l_.ToolBar1, l_.Panel1, l_.cxGrid1})
        w->setEnabled(true);
}

// Runs step for the ticked rows, then the optional close, as a single StockMovementRun. True means
// the run was committed and its rows have left the list. No ticks, a declined question, a refusal
// or a failure give false and leave the list alone.
bool TMovementListBase::CorrectTicked(const CorrectionTexts& texts,
                                      const std::function<QString(FinishedStockLedger&, int row)>& step,
                                      const std::function<QString(FinishedStockLedger&, const QList<int>& rows)>& close)
{
    if (!CDS_Main.isActive() || CDS_Main.isEmpty())
        return false;
    const QList<int> ticked = TickedRows();
    if (ticked.isEmpty()) {
        ui::showMessage(texts.noTicks, ui::kTitleHint);
        return false;
    }
    if (!ui::askYesNo(texts.question, ui::kTitleHint))
        return false;
    // The run knows movements by their BCID, whereas step wants the row, so rowOf leads back from
    // one to the other.
    QStringList keys;
    QHash<QString, int> rowOf;
    for (int r : ticked) {
        keys << RowText(r, "BCID");
        rowOf.insert(keys.last(), r);
    }
    StockMovementRun run;
    // The lambdas capture locals by reference, which holds because run.run finishes before this
    // function returns.
    run.step = [&](FinishedStockLedger& ledger, const QString& key) {
        const int r = rowOf.value(key);
        // Only the operator who made a movement may undo it, whatever the rights.
        if (!IsOwner(RowText(r, "Filler")))
            return QStringLiteral("不能撤销其他人的数据！");
        return step(ledger, r);
    };
    // The row indexes in ticked are still valid at this point, since rows are removed only after
    // the commit.
    if (close)
        run.close = [&](FinishedStockLedger& ledger, const QStringList&) { return close(ledger, ticked); };
    StockMovementRun::Result result;
    {
        // The inner block ends the lock before any message box opens, so the notice is hidden and
        // the controls are enabled again by then.
        Busy busy(*this);
        result = run.run(ADOQueryMain.connection(), DName, keys);
    }
    // A failure shows the caller's general text; otherwise the run's own refusal is shown, such as
    // the one for another operator's movement.
    if (result != StockMovementRun::Result::Committed) {
        // The list stays as it was: the database is unchanged too.
        ui::showMessage(result == StockMovementRun::Result::Failed ? texts.failed : run.refusal, ui::kTitleHint);
        return false;
    }
    RemoveRows(keys);
    return true;
}

// Works by key because indexes shift: once row 2 is removed, the former row 5 is row 4. A key that
// is not found is skipped.
void TMovementListBase::RemoveRows(const QStringList& bcIds)
{
    db::DataSet::DisplaySuspender quiet(CDS_Main);
    for (const QString& key : bcIds)
        if (CDS_Main.locate({QStringLiteral("BCID")}, {key}))
            CDS_Main.remove();
}

// Prints one selection in a fixed order: check it, store its keys as scratch rows, read detail and
// summary, then load the template and preview. A refusal along the way shows its message and
// returns false; otherwise the preview's result is returned.
bool PrintPackingList(db::Query& query, db::DataSet& detail, db::DataSet& summary, const PackingListPrint& print)
{
    // With no ids the loop body never runs, so first() is not called on an empty list and the next
    // check answers instead.
    for (const QString& m : print.mainIds)
        if (m != print.mainIds.first()) {
            // Checked before the scratch rows are touched, so a refusal loses nothing.
            ui::showMessage(QStringLiteral("选择的不是同一个指示单，不能一起打印！"), ui::kTitleInfo);
            return false;
        }
    if (print.keys.isEmpty()) {
        ui::showMessage(QStringLiteral("没有选择数据"), ui::kTitleHint);
        return false;
    }
    db::Connection& c = query.connection();
    try {
        // The scratch rows are replaced whole or not at all: a half-written selection would
        // print a packing list that looks complete.
        db::Transaction t(c);
        // Scratch rows are marked with the operator's DCode, so this clears the operator's
        // previous selection and leaves those of others in place.
        c.execute(QStringLiteral("delete from TBSubID where DName=:d"), {{QStringLiteral("d"), DCode}});
        for (const QString& id : print.keys)
            c.execute(QStringLiteral("insert into TBSubID (SubId, DName) values (:s, :d)"),
                      {{QStringLiteral("s"), id}, {QStringLiteral("d"), DCode}});
        t.commit();
    } catch (const db::DbError& e) {
        ui::showMessage(QStringLiteral("打印失败：") + e.message(), ui::kTitleHint);
        return false;
    }
    // Both results are read through the same query one after the other, so each must be copied out
    // before the next statement replaces it.
    for (auto [sql, target] : {std::pair{&print.detailSql, &detail}, std::pair{&print.summarySql, &summary}}) {
        query.close();
        query.clearParams();
        query.setSql(*sql);
        query.open();
        CreateCdsLikePlain(query, *target);
        CopyQueryToCdsPlain(query, *target);
    }
    const QString path = report::templatePath(print.templateName);
    if (!QFileInfo::exists(path)) {
        ui::showMessage(report::missingTemplateText(path), ui::kTitleHint);
        return false;
    }
    report::Report r;
    if (!r.load(path)) {
        ui::showMessage(r.errorText(), ui::kTitleHint);
        return false;
    }
    // The names given here are the ones the template looks its data up by, so they have to agree
    // with it. The summary is bound once under each name in summarySets.
    r.setDataSet(QStringLiteral("RMDBHZ"), detail);
    for (const QString& name : print.summarySets)
        r.setDataSet(name, summary);
    return r.preview();
}

void TMovementListBase::TBPrintClick()
{
    if (!CDS_Main.isActive() || CDS_Main.isEmpty())
        return;
    PackingListPrint print;
    for (int r : TickedRows()) {
        print.mainIds << RowText(r, "MainId");
        // The design decides which column identifies a row for printing; its value is what ends up
        // in TBSubID.SubId.
        print.keys << CDS_Main.text(r, CDS_Main.indexOf(design_.scratchKey)).trimmed();
    }
    const QString choice = ComboBox1->currentText().trimmed();
    for (const Layout& l : kLayouts) {
        if (choice != QString::fromUtf8(l.choice))
            continue;
        // The ticked rows are not part of the call: @mainID stays empty and @DName carries the
        // same DCode that marks the scratch rows. Choosing 单色包装, for instance, runs P_Do_PrintMd20
        // and the summary with flag '20'.
        print.detailSql = QStringLiteral("exec %1 @mainID='', @DName=%2, @flag='0'")
                              .arg(QLatin1String(l.detail), db::quoted(DCode));
        print.summarySql = QStringLiteral("exec P_Do_PrintMd_HZ @mainID='', @DName=%1, @flag=%2")
                               .arg(db::quoted(DCode), db::quoted(QString::fromLatin1(l.summaryFlag)));
    }
    print.summarySets = design_.summarySets;
    print.templateName = choice;
    PrintPackingList(ADOQueryTemp, CDS_HZ, CDS_PRT, print);
}

void TMovementListBase::TBCloseClick()
{
    // Saved under the same name and folder that FormShow restores from, and before close(),
    // because the form is set to free itself on closing.
    SaveGridLayout(design_.layoutName, Tv1, design_.layoutFolder);
    close();
}
