/*
 * Builds the form the scan stations share: order lines on top (CDS_Sub), waiting rolls (CDS_Main)
 * and moved rolls (CDS_MainSel) below, and two floating notices. Picked order lines go into
 * CDS_Sub, and their waiting rolls are then loaded into CDS_Main. RunMovement books rolls in the
 * database first and moves their rows between lists only after the commit, so the lists don't run
 * ahead of the stock. While a run is going, the Busy guard disables the inputs and sets moving_,
 * which closing, ticking all rows and removing an order line check before they act.
 */
#include "module/warehouse/ScanStation.h"

#include "module/common/GridLayout.h"
#include "module/common/U_Fun.h"
#include "module/host/U_DataLink.h"
#include "module/warehouse/WarehouseCommon.h"
#include "platform/ui/Builder.h"
#include "platform/ui/Guard.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMenu>
#include <QTableView>

// The columns copied from the order picker into CDS_Sub, all held as text, the quantity included.
// SubId must stay among them: it is the key for finding duplicates, loading rolls and removing a
// line.
const QStringList kScanOrderLineFields = {
    QStringLiteral("MainId"),         QStringLiteral("SubId"),      QStringLiteral("CustomerNo"),
    QStringLiteral("OrderNo"),        QStringLiteral("CustomerNoName"), QStringLiteral("MPRTCodeName"),
    QStringLiteral("PRTOrderQty"),    QStringLiteral("OrderUnit"),  QStringLiteral("PRTColor"),
    QStringLiteral("MPRTMF"),         QStringLiteral("MPRTKZ"),
};

const QString TScanStationBase::kLayoutFolder = QStringLiteral("成品仓库");

namespace {

// The names the grid layouts are stored under, together with kLayoutFolder. They don't depend on
// the station's form name, and changing one leaves the layouts already saved under it unfound.
const QString kOrderLayout = QStringLiteral("订单选择");
const QString kPendingLayout = QStringLiteral("成品出库");
const QString kDoneLayout = QStringLiteral("成品出库Sels");

// Adds the tick column SSel to the station's own roll fields. Both roll lists are built here from
// the same fields, so a row can move between them without losing a column.
void rollStructure(db::DataSet& rows, const QList<db::FieldDef>& fields)
{
    QList<db::FieldDef> defs = fields;
    defs.append({QStringLiteral("SSel"), db::FieldType::Boolean, 0});
    rows.setFields(defs);
    rows.createDataSet();
}

// The point of the signal is in viewport coordinates for a scrolling widget, hence the mapping
// through the viewport and not through the table.
void attachMenu(ui::GridTableView* view, QMenu* menu)
{
    QTableView* t = view->table();
    t->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(t, &QWidget::customContextMenuRequested, menu,
                     [t, menu](const QPoint& p) { menu->popup(t->viewport()->mapToGlobal(p)); });
}

// With ticks the list is editable, so that its boxes can be clicked, and has a footer; without,
// whole rows are selected and nothing can be edited.
ui::GridTableView* setUpView(ui::Grid* grid, const char* name, const QList<ui::ColumnSpec>& cols, db::DataSet* rows,
                             bool ticks)
{
    ui::GridTableView* v = grid->view();
    v->setObjectName(QString::fromLatin1(name));
    v->addColumns(cols);
    v->setEditable(ticks);
    v->setRowSelect(!ticks);
    v->setShowFooter(ticks);
    v->setShowGroupBox(false);
    v->setDataSet(rows);
    return v;
}

}  // namespace

TScanStationBase::TScanStationBase(const ScanStationDesign& design, QWidget* owner)
    : ui::Form(owner), ADOQueryTemp(WarehouseLink()), design_(design)
{
    setObjectName(design_.formName);
    setCaption(design_.caption);
    setFreeOnClose(true);
    CDS_Sub.setObjectName(QStringLiteral("CDS_Sub"));
    CDS_Main.setObjectName(QStringLiteral("CDS_Main"));
    CDS_MainSel.setObjectName(QStringLiteral("CDS_MainSel"));

    QList<db::FieldDef> lineFields;
    for (const QString& f : kScanOrderLineFields)
        lineFields.append({f, db::FieldType::Text, 100});
    // SFlag tells whether the rolls of a line were loaded: empty means not yet, "2" means they are
    // in CDS_Main.
    lineFields.append({QStringLiteral("SFlag"), db::FieldType::Text, 1});
    CDS_Sub.setFields(lineFields);
    CDS_Sub.createDataSet();
    rollStructure(CDS_Main, design_.rollFields);
    rollStructure(CDS_MainSel, design_.rollFields);

    ui::Builder b(this);
    Panel1 = b.panel(QStringLiteral("Panel1"), {0, 0, -1, design_.headerHeight}).align(ui::Align::Top);
    auto* split = b.splitter(QStringLiteral("cxSplitter1"), Qt::Vertical).align(ui::Align::Client).get();
    cxGrid2 = new ui::Grid(split);
    cxGrid2->setObjectName(QStringLiteral("cxGrid2"));
    auto* lower = cxSplitter2 = new ui::Splitter(split);
    lower->setObjectName(QStringLiteral("cxSplitter2"));
    lower->setOrientation(Qt::Horizontal);
    cxGrid1 = new ui::Grid(lower);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid3 = new ui::Grid(lower);
    cxGrid3->setObjectName(QStringLiteral("cxGrid3"));
    lower->addWidget(cxGrid1);
    lower->addWidget(cxGrid3);
    split->addWidget(cxGrid2);
    split->addWidget(lower);
    // Extra height goes one part to the order lines and three parts to the roll lists.
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 3);

    Tv2 = setUpView(cxGrid2, "Tv2", design_.orderColumns, &CDS_Sub, false);
    Tv1 = setUpView(cxGrid1, "Tv1", design_.pendingColumns, &CDS_Main, true);
    Tv3 = setUpView(cxGrid3, "Tv3", design_.doneColumns, &CDS_MainSel, true);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    attachMenu(Tv1, PopupMenu1);
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    MenuItem1 = PopupMenu2->addAction(QStringLiteral("全选"));
    MenuItem1->setObjectName(QStringLiteral("MenuItem1"));
    MenuItem2 = PopupMenu2->addAction(QStringLiteral("全弃"));
    MenuItem2->setObjectName(QStringLiteral("MenuItem2"));
    attachMenu(Tv3, PopupMenu2);
    ui::connectGuarded(MenuItem1, &QAction::triggered, this, &TScanStationBase::MenuItem1Click);
    ui::connectGuarded(MenuItem2, &QAction::triggered, this, &TScanStationBase::MenuItem2Click);

    BuildPanels();
    resize(1100, 680);
}

// The data sets are members and are destroyed before the base class deletes the child widgets.
// Detaching the views first keeps them from reaching into data sets that no longer exist.
TScanStationBase::~TScanStationBase()
{
    for (ui::GridTableView* v : {Tv1, Tv2, Tv3})
        v->setDataSet(nullptr);
}

void TScanStationBase::resizeEvent(QResizeEvent* e)
{
    ui::Form::resizeEvent(e);
    // Side by side only when both lists show all their columns, footer sums included;
    // otherwise (a 1024-pixel screen) one above the other, each the whole width.
    const Qt::Orientation o = width() >= WidthForAllColumns(Tv1) + WidthForAllColumns(Tv3) + cxSplitter2->handleWidth()
                                  ? Qt::Horizontal
                                  : Qt::Vertical;
    // Acts only when the direction changes, so a splitter position set by the operator outlasts
    // ordinary resizing. With lists needing 700 and 500 pixels and a handle of 5, the switch comes
    // at a width of 1205; the room is then halved, an odd pixel going to the second list.
    if (o != cxSplitter2->orientation()) {
        cxSplitter2->setOrientation(o);
        const int room = o == Qt::Horizontal ? cxSplitter2->width() : cxSplitter2->height();
        cxSplitter2->setSizes({room / 2, room - room / 2});
    }
}

db::Connection& TScanStationBase::conn()
{
    return ADOQueryTemp.connection();
}

// Takes over the panel's size, so the panel's geometry must be set before this call. The holder
// starts hidden and is shown when there is something to tell.
void TScanStationBase::PlaceFloating(QWidget* holder, QWidget* panel)
{
    // The panel drags its holder, so the notice moves over the screen, not the screen itself.
    holder->resize(panel->size());
    holder->hide();
}

void TScanStationBase::BuildPanels()
{
    resultHolder_ = new QWidget(this);
    resultHolder_->setObjectName(QStringLiteral("MovePanel1Holder"));
    MovePanel1 = new TMovePanel(resultHolder_);
    MovePanel1->setObjectName(QStringLiteral("MovePanel1"));
    MovePanel1->setGeometry(0, 0, 420, 200);
    MovePanel1->setFrameShape(QFrame::Box);
    MovePanel1->setAutoFillBackground(true);
    ui::Builder p(MovePanel1);
    Label10 = p.label(QStringLiteral("Label10"), design_.movedWord, {16, 12, 150, 48});
    Edit1 = p.edit(QStringLiteral("Edit1"), {180, 14, 120, 44}).readOnly();
    ui::Label* unit = p.label(QStringLiteral("Label11"), QStringLiteral("卷"), {310, 12, 40, 48});
    Edit2 = p.edit(QStringLiteral("Edit2"), {16, 70, 388, 40}).readOnly();
    Label12 = p.label(QStringLiteral("Label12"), QString(), {16, 118, 388, 30});
    Button4 = p.button(QStringLiteral("Button4"), QStringLiteral("关闭"), {330, 156, 74, 30});
    QFont big = Label10->font();
    big.setPointSize(26);
    big.setBold(true);
    for (QWidget* w : std::initializer_list<QWidget*>{Label10, Edit1, Edit2, unit})
        w->setFont(big);
    QFont warn = Label12->font();
    warn.setPointSize(14);
    warn.setBold(true);
    Label12->setFont(warn);
    Label12->setStyleSheet(QStringLiteral("color: red"));
    PlaceFloating(resultHolder_, MovePanel1);
    resultHolder_->move(360, 160);
    ui::connectGuarded(Button4, &QPushButton::clicked, this, &TScanStationBase::Button4Click);

    busyHolder_ = new QWidget(this);
    busyHolder_->setObjectName(QStringLiteral("MovePanel2Holder"));
    MovePanel2 = new TMovePanel(busyHolder_);
    MovePanel2->setObjectName(QStringLiteral("MovePanel2"));
    MovePanel2->setGeometry(0, 0, 360, 60);
    MovePanel2->setFrameShape(QFrame::Box);
    MovePanel2->setAutoFillBackground(true);
    MovePanel2->setCaption(QStringLiteral("正在执行数据操作，请稍后。。。"));
    PlaceFloating(busyHolder_, MovePanel2);
    busyHolder_->move(380, 300);
}

// The widgets that Busy disables during a run and enables again afterwards. The floating notices
// are not among them.
QList<QWidget*> TScanStationBase::inputs() const
{
    return {Panel1, cxGrid1, cxGrid2, cxGrid3};
}

// Asks for isHidden because isVisible would also be false whenever the form itself isn't on
// screen.
bool TScanStationBase::resultPanelShown() const
{
    return !resultHolder_->isHidden();
}

bool TScanStationBase::busyPanelShown() const
{
    return !busyHolder_->isHidden();
}

void TScanStationBase::RestoreLayouts()
{
    RestoreGridLayout(kOrderLayout, Tv2, kLayoutFolder);
    RestoreGridLayout(kPendingLayout, Tv1, kLayoutFolder);
    RestoreGridLayout(kDoneLayout, Tv3, kLayoutFolder);
}

void TScanStationBase::SaveLayouts()
{
    SaveGridLayout(kOrderLayout, Tv2, kLayoutFolder);
    SaveGridLayout(kPendingLayout, Tv1, kLayoutFolder);
    SaveGridLayout(kDoneLayout, Tv3, kLayoutFolder);
}

void TScanStationBase::FormShow()
{
    RestoreLayouts();
}

// Only ever turns canClose to false. moving_ is tested first: the form is freed on closing, and a
// run still going uses its lists and panels.
void TScanStationBase::FormCloseQuery(bool& canClose)
{
    if (moving_ || !CanClose())
        canClose = false;
}

// Tv2 is left out of the commits because it isn't editable; its layout is still saved with the
// others.
void TScanStationBase::FormClose()
{
    Tv1->commitPendingEdit();
    Tv3->commitPendingEdit();
    SaveLayouts();
}

void TScanStationBase::Button4Click()
{
    resultHolder_->hide();
}

void TScanStationBase::MenuItem1Click()
{
    SetAllSelectedRows(CDS_MainSel, true);
}

void TScanStationBase::MenuItem2Click()
{
    SetAllSelectedRows(CDS_MainSel, false);
}

// Does nothing during a run, so ticks don't change under a movement in progress.
void TScanStationBase::SetAllSelectedRows(db::DataSet& rows, bool value)
{
    if (moving_ || !rows.isActive())
        return;
    SetAllSelected(rows, value);
}

// Takes over the ticked rows of the picker and returns how many were new. A SubId already listed
// is skipped, also when it was added earlier in this loop: three ticked lines, one of them already
// present, give 2. Without an SSel column nothing counts as ticked.
int TScanStationBase::AddOrderLines(db::DataSet& picked)
{
    int added = 0;
    if (!picked.isActive())
        return 0;
    db::DataSet::DisplaySuspender quiet(CDS_Sub);
    const int sel = picked.indexOf(u"SSel");
    for (int r = 0; r < picked.recordCount(); ++r) {
        if (sel < 0 || !picked.value(r, sel).toBool())
            continue;
        const QString subId = picked.text(r, picked.indexOf(u"SubId")).trimmed();
        if (FindRow(CDS_Sub, QStringLiteral("SubId"), subId) >= 0)
            continue;
        QHash<QString, QVariant> values;
        for (const QString& f : kScanOrderLineFields) {
            const int c = picked.indexOf(f);
            // A column the picker doesn't have becomes an empty text, so every field of the line
            // gets a value. SFlag isn't set here, which leaves the line to the next
            // LoadWaitingRows.
            values.insert(f, c >= 0 ? picked.text(r, c).trimmed() : QString());
        }
        CDS_Sub.append();
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            CDS_Sub.field(it.key()).setValue(it.value());
        CDS_Sub.post();
        ++added;
    }
    return added;
}

// Refused while CDS_MainSel holds any roll, whichever line it belongs to, and while a run is
// going. After the operator's consent the line's waiting rolls go first, then the line itself.
bool TScanStationBase::RemoveFocusedOrderLine()
{
    if (moving_ || !CDS_MainSel.isEmpty() || CDS_Sub.isEmpty() || CDS_Sub.recNo() < 0)
        return false;
    if (!ui::askYesNo(QStringLiteral("确定要删除数据吗？"), ui::kTitleHint))
        return false;
    const QString subId = CDS_Sub.field(QStringLiteral("SubId")).trimmed();
    {
        db::DataSet::DisplaySuspender quiet(CDS_Main);
        const int col = CDS_Main.indexOf(u"SubId");
        // Runs from the last row up because removing a row shifts those below it. With matches in
        // rows 2 and 3, an upward count would remove row 2, find the other match moved to 2 and go
        // on to row 3, missing it.
        for (int r = CDS_Main.recordCount() - 1; r >= 0; --r)
            if (CDS_Main.text(r, col).trimmed() == subId) {
                CDS_Main.moveTo(r);
                CDS_Main.remove();
            }
    }
    CDS_Sub.remove();
    return true;
}

// Gives the first match regardless of case, or -1 when the field or the value is missing. Only the
// stored text is trimmed, so value must come in trimmed.
int TScanStationBase::FindRow(db::DataSet& rows, const QString& field, const QString& value)
{
    const int col = rows.indexOf(field);
    if (col < 0)
        return -1;
    for (int r = 0; r < rows.recordCount(); ++r)
        if (rows.text(r, col).trimmed().compare(value, Qt::CaseInsensitive) == 0)
            return r;
    return -1;
}

// The same comparison as FindRow, but collecting all matches. The row numbers hold only until a
// row is added or removed.
QList<int> TScanStationBase::RowsWith(db::DataSet& rows, const QString& field, const QString& code)
{
    QList<int> out;
    const int col = rows.indexOf(field);
    for (int r = 0; col >= 0 && r < rows.recordCount(); ++r)
        if (rows.text(r, col).trimmed().compare(code, Qt::CaseInsensitive) == 0)
            out << r;
    return out;
}

// Turns row numbers into keys, which stay valid while rows move between lists. field must be a
// column of rows.
QStringList TScanStationBase::KeysOf(db::DataSet& rows, const QList<int>& list, const QString& field)
{
    QStringList out;
    const int col = rows.indexOf(field);
    for (int r : list)
        out << rows.text(r, col).trimmed();
    return out;
}

// Runs the movement for all rolls and reports the outcome. On failure or refusal the operator gets
// a message and both lists stay as they were; only a commit leads on to MoveRows.
TScanStationBase::Result TScanStationBase::RunMovement(StockMovementRun& run, const QStringList& mjIds, bool showBusy,
                                                       const QString& failure, db::DataSet& from, db::DataSet& to,
                                                       const RowValues& values)
{
    StockMovementRun::Result result;
    {
        // The inner block ends the Busy guard before any message appears, so the busy notice is
        // gone and the inputs work again when the operator reads it.
        Busy busy(*this, showBusy);
        if (showBusy)
            run.beforeStep = [this] { KeepBusyPanelPainted(); };
        result = run.run(conn(), DName, mjIds);
    }
    switch (result) {
    case StockMovementRun::Result::Failed:
        ui::showMessage(run.connectionFailed ? ui::kConnectionFailed : failure, ui::kTitleHint);
        return Result::Failed;
    case StockMovementRun::Result::Refused:
        ui::showMessage(run.refusal, ui::kTitleHint);
        return Result::Refused;
    case StockMovementRun::Result::Committed:
        break;
    }
    QHash<QString, QHash<QString, QVariant>> overrides;
    // Asked only after the commit, once per roll, so the callback can use what the run recorded,
    // such as the movements PutAwayRun collects.
    if (values)
        for (const QString& id : mjIds)
            overrides.insert(id, values(id));
    MoveRows(from, to, QStringLiteral("MJID"), mjIds, overrides);
    return Result::Committed;
}

// Row numbers in ascending order; a list without SSel has no ticked rows.
QList<int> TScanStationBase::TickedRows(db::DataSet& rows)
{
    QList<int> out;
    const int col = rows.indexOf(u"SSel");
    for (int r = 0; r < rows.recordCount(); ++r)
        if (col >= 0 && rows.value(r, col).toBool())
            out.append(r);
    return out;
}

// Values without a matching column are dropped, so a query or another list may carry more columns
// than this one.
void TScanStationBase::AppendRow(db::DataSet& rows, const QHash<QString, QVariant>& values)
{
    rows.append();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        if (rows.hasField(it.key()))
            rows.field(it.key()).setValue(it.value());
    // Set after the copied values, so a tick doesn't travel with a row into the other list.
    rows.field(QStringLiteral("SSel")).setValue(false);
    rows.post();
}

// keys are looked up one by one, since each removal shifts the rows below; a key that isn't in
// from is passed over.
void TScanStationBase::MoveRows(db::DataSet& from, db::DataSet& to, const QString& keyField, const QStringList& keys,
                                const QHash<QString, QHash<QString, QVariant>>& overrides)
{
    db::DataSet::DisplaySuspender quietFrom(from);
    db::DataSet::DisplaySuspender quietTo(to);
    for (const QString& key : keys) {
        const int r = FindRow(from, keyField, key);
        if (r < 0)
            continue;
        QHash<QString, QVariant> values;
        for (int c = 0; c < from.fieldCount(); ++c)
            values.insert(from.fieldDef(c).name, from.value(r, c));
        const QHash<QString, QVariant> extra = overrides.value(key);
        // Overrides win over the copied values. QHash distinguishes case, so an override must
        // spell the name exactly as the field definition does, or both values stay in the hash.
        for (auto it = extra.cbegin(); it != extra.cend(); ++it)
            values.insert(it.key(), it.value());
        // The row is added to the target before it leaves the source, and values is a copy, so the
        // removal below doesn't touch it.
        AppendRow(to, values);
        from.moveTo(r);
        from.remove();
    }
}

// Loads the rolls of each order line not yet marked "2"; sql must take the parameter SubId.
// Repeated calls don't double rows: with three lines, two of them marked, only one select runs.
void TScanStationBase::LoadWaitingRows(const QString& sql)
{
    db::DataSet::DisplaySuspender quietRows(CDS_Main);
    db::DataSet::DisplaySuspender quietLines(CDS_Sub);
    for (CDS_Sub.first(); !CDS_Sub.isEmpty() && !CDS_Sub.eof(); CDS_Sub.next()) {
        if (CDS_Sub.field(QStringLiteral("SFlag")).trimmed() == u"2")
            continue;
        const db::RowSet rs =
            conn().select(sql, {{QStringLiteral("SubId"), CDS_Sub.field(QStringLiteral("SubId")).trimmed()}});
        for (int r = 0; r < rs.rowCount(); ++r) {
            QHash<QString, QVariant> values;
            for (int c = 0; c < rs.fieldCount(); ++c)
                values.insert(rs.field(c).name, rs.value(r, c));
            AppendRow(CDS_Main, values);
        }
        // The mark comes after the line's rolls are in the list. If the select throws, the line
        // stays unmarked and a later call tries it again.
        CDS_Sub.edit();
        CDS_Sub.field(QStringLiteral("SFlag")).setValue(QStringLiteral("2"));
        CDS_Sub.post();
    }
}

void TScanStationBase::ConnectScanField(ui::Edit* box, std::function<void()> handler)
{
    // Held through QPointer because the handler may lead to the field being deleted; the pointer
    // is then null and the refocusing is left out.
    QPointer<ui::Edit> field(box);
    ui::connectGuarded(box, &QLineEdit::returnPressed, this, [field, handler = std::move(handler)] {
        // Also when the handler throws (the guard shows the error).
        struct Refocus {
            QPointer<ui::Edit> f;
            ~Refocus()
            {
                if (f && f->isEnabled() && f->isVisible()) {
                    f->setFocus(Qt::OtherFocusReason);
                    // With the old text selected, the next scan replaces it instead of being
                    // appended to it.
                    f->selectAll();
                }
            }
        } refocus{field};
        handler();
    });
}

// Empties the waiting list and clears every SFlag, so that LoadWaitingRows treats all lines as
// new. Doing only one of the two would either double the rolls or leave the list empty.
void TScanStationBase::ReloadWaitingRows(const QString& sql)
{
    {
        db::DataSet::DisplaySuspender quietRows(CDS_Main);
        db::DataSet::DisplaySuspender quietLines(CDS_Sub);
        CDS_Main.emptyDataSet();
        for (CDS_Sub.first(); !CDS_Sub.isEmpty() && !CDS_Sub.eof(); CDS_Sub.next()) {
            CDS_Sub.edit();
            CDS_Sub.field(QStringLiteral("SFlag")).setValue(QString());
            CDS_Sub.post();
        }
    }
    LoadWaitingRows(sql);
}

// Without withCount the number from the previous call stays in Edit1. raise brings the notice in
// front of the grids, which share its parent form.
void TScanStationBase::ShowResult(const QString& code, const QString& reminder, bool withCount)
{
    if (withCount)
        Edit1->setText(QString::number(CDS_MainSel.recordCount()));
    Edit2->setText(code);
    Label12->setText(reminder);
    resultHolder_->show();
    resultHolder_->raise();
}

TScanStationBase::Busy::Busy(TScanStationBase& s, bool showPanel) : s_(s)
{
    // The focus is noted before the inputs are disabled, because Qt takes it away from a widget
    // that becomes disabled. If it lies outside this form, the form's own last focus widget is
    // used.
    QWidget* f = QApplication::focusWidget();
    if (!f || !s_.isAncestorOf(f))
        f = s_.focusWidget();
    focused_ = f;
    // Set before the first processEvents below, so a timer handler running there already sees the
    // run in progress.
    s_.moving_ = true;
    for (QWidget* w : s_.inputs())
        w->setEnabled(false);
    if (showPanel) {
        s_.busyHolder_->show();
        s_.busyHolder_->raise();
        s_.KeepBusyPanelPainted();
    }
}

// Also runs when the movement throws, so the inputs don't stay locked. Inputs are enabled before
// the focus returns, as a disabled widget can't take it. Guards must not be nested: the inner one
// would clear moving_ and unlock the inputs while the outer one still runs.
TScanStationBase::Busy::~Busy()
{
    s_.busyHolder_->hide();
    for (QWidget* w : s_.inputs())
        w->setEnabled(true);
    s_.moving_ = false;
    if (focused_ && focused_->isEnabled() && focused_->isVisible()) {
        focused_->setFocus(Qt::OtherFocusReason);
    }
}

// The run occupies the thread that paints, so the notice would stay blank without this call.
// RunMovement hooks it in before the steps when the notice is shown.
void TScanStationBase::KeepBusyPanelPainted()
{
    // Input stays disabled meanwhile; only painting and timers run.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
