/*
 * Builds a list-over-rows screen from a MovementDesign and runs its cycle of loading, editing,
 * confirming and deleting. loadList fills Order_Main through the screen's OpenList, applies the
 * panel filter and hands the focused key to loadRows, which copies the record into source_ and
 * fills MoveRows; later focus changes reach loadRows through focusedChanged. The flag quiet_ marks
 * changes made by the code itself, unconfirmed_ marks the operator's pending work, and returning_
 * marks a focus move being undone. ConfirmClick and ToolButton3Click pass a MovementRun to the
 * screen's hooks: the run collects the drawn keys and the first failure, while the handler owns
 * commit and rollback.
 */
#include "module/purchasing/MovementScreenBase.h"

#include "module/common/GridExport.h"
#include "module/common/GridLayout.h"
#include "module/common/U_Fun.h"
#include "module/host/U_DataLink.h"
#include "module/pickers/U_ZdyAttachGYS.h"
#include "platform/data/Number.h"
#include "platform/ui/Builder.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Icons.h"

#include <QSplitter>

namespace {

// Tag values handed to BuildPanelWhere, which builds the filter condition from the edits on
// Panel1. The filter edits created below carry kContainsTag.
constexpr int kExactTag = 1;
constexpr int kContainsTag = 2;

// The constructor opens its three queries on this connection, so a screen cannot be created
// without one: the throw ends the construction.
db::Connection& link()
{
    if (!DataLink_Ombrelin)
        throw db::DbError(QStringLiteral("no database connection"));
    return DataLink_Ombrelin->ADOLink;
}

// NULL, and the invalid value a lookup of an unknown column returns, both count as 0.
double numberOf(const QVariant& v)
{
    return v.isNull() || !v.isValid() ? 0.0 : db::numberOr(v.toString());
}

}  // namespace

// ---------------------------------------------------------------- run

MovementRun::MovementRun(TfrmMovementBase& form, db::Connection& c)
    : conn(c), ledger(c, DName), form_(form)
{
}

// The number is drawn through ADOQueryTemp, which sits on the same link() connection as the run's
// transaction.
bool MovementRun::Draw(QString& key, const QString& prefix, const QString& table, int length,
                       const QString& noNumber)
{
    if (GetNextNumber(form_.ADOQueryTemp, key, prefix, table, length, 1))
        return true;
    return Fail(noNumber);
}

// The row's key decides the path: a filled key must still find its record, an empty one is drawn
// first, finds nothing and leads to append. The record is left open for the caller to fill and
// post. A drawn key is handed back in key but not noted for the grid; that takes a SetRowKey call.
bool MovementRun::OpenRow(db::Record& rec, int row, const QString& table, const QString& keyField,
                          const QString& prefix, const QString& noNumber, QString& key)
{
    key = form_.RowText(row, keyField);
    const bool saved = !key.isEmpty();
    if (!saved && !Draw(key, prefix, table, 4, noNumber))
        return false;
    rec.openByKey(table, keyField, key);
    if (!rec.isEmpty()) {
        rec.edit();
        return true;
    }
    // Keys reach the grid only with a commit: a keyed row that is gone was deleted by another
    // station, and writing it again would bring back its stock and its ledger entry.
    if (saved)
        return Fail(ui::kRowGone);
    rec.append();
    return true;
}

// Keys are held by row index until ConfirmClick writes them after the commit, so ConfirmRows must
// not add, remove or reorder rows of MoveRows. A second key for the same row replaces the first.
void MovementRun::SetRowKey(int row, const QString& key)
{
    keys_.insert(row, key);
}

// The first message wins, since later failures are usually its consequences. The return value is
// always false, so a hook can end with "return run.Fail(...)".
bool MovementRun::Fail(const QString& message)
{
    if (!failed_) {
        failed_ = true;
        failure_ = message;
    }
    return false;
}

// ---------------------------------------------------------------- design

TfrmMovementBase::TfrmMovementBase(const MovementDesign& design, QWidget* owner)
    : ui::Form(owner), ADOQueryMain(link()), ADOQueryCmd(link()), ADOQueryTemp(link()), design_(design)
{
    // design_ is a reference, not a copy: the MovementDesign passed in must outlive the form.
    setObjectName(design_.formName);
    setCaption(design_.caption);
    setFreeOnClose(true);
    Order_Main.setObjectName(QStringLiteral("Order_Main"));
    MoveRows.setObjectName(design_.lowerData);

    ui::Builder b(this);
    ToolBar1 = b.toolBar(QStringLiteral("ToolBar1"));
    TBRafresh = ToolBar1->addButton(QStringLiteral("TBRafresh"), QStringLiteral("刷新"), ui::ImgRefresh);
    TBFind = ToolBar1->addButton(QStringLiteral("TBFind"), QStringLiteral("过滤"), 20);
    if (!design_.exportName.isEmpty())
        TBExport = ToolBar1->addButton(QStringLiteral("TBExport"), QStringLiteral("导出"), 36);
    TBClose = ToolBar1->addButton(QStringLiteral("TBClose"), QStringLiteral("关闭"), ui::ImgClose);

    // With filtersPerLine 0 the filters share one line. Five filters at two per line give (5 + 2 -
    // 1) / 2 = 3 lines and a panel 8 + 32 * 3 = 104 high. Without filters perLine may be 0, which
    // is why lines is then set to 1 without dividing.
    const int perLine = design_.filtersPerLine > 0 ? design_.filtersPerLine : int(design_.filters.size());
    const int lines = design_.filters.isEmpty() ? 1 : int((design_.filters.size() + perLine - 1) / perLine);
    Panel1 = b.panel(QStringLiteral("Panel1"), {0, 0, -1, 8 + 32 * lines}).align(ui::Align::Top);
    {
        ui::Builder p(Panel1);
        int left = 10;
        if (!design_.dateLabel.isEmpty()) {
            p.label(QStringLiteral("Label1"), design_.dateLabel, {10, 12});
            BegDate = p.datePicker(QStringLiteral("BegDate"), {66, 8, 100});
            p.label(QStringLiteral("Label2"), QStringLiteral("-"), {170, 12});
            EndDate = p.datePicker(QStringLiteral("EndDate"), {180, 8, 100});
            for (ui::DatePicker* d : {BegDate, EndDate})
                d->editor()->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
            // The filters start 16 to the right of EndDate, which ends at 180 + 100 = 280.
            left = 296;
        }
        // Captions of one column of edits line up over the lines.
        QList<int> captionWidths(perLine, 0);
        // Widths are estimated at 14 per character. If one column holds captions of two and four
        // characters, it reserves 56 for both, and their edits start at the same x.
        for (int i = 0; i < design_.filters.size(); ++i)
            captionWidths[i % perLine] = std::max(captionWidths[i % perLine],
                                                  14 * int(QString::fromUtf8(design_.filters[i].caption).size()));
        // Label numbers start at 3 because Label1 and Label2 belong to the date range; they stay
        // reserved when the design has no dates, so names do not clash or shift.
        int x = left, y = 8, n = 3;
        for (int i = 0; i < design_.filters.size(); ++i) {
            const MovementFilter& f = design_.filters[i];
            if (i > 0 && i % perLine == 0) {
                x = left;
                y += 32;
            }
            const QString caption = QString::fromUtf8(f.caption);
            p.label(QStringLiteral("Label%1").arg(n++), caption, {x, y + 4});
            x += captionWidths[i % perLine] + 8;
            auto e = p.edit(QString::fromUtf8(f.name), {x, y, f.width}).tag(kContainsTag);
            // Each keystroke refilters the loaded list in memory; the database is queried again
            // only by a refresh or a search.
            ui::connectGuarded(e.get(), &QLineEdit::textChanged, this, &TfrmMovementBase::TBFindClick);
            x += f.width + 14;
        }
    }

    // A screen with rows puts its list inside a splitter, above Panel2; a query screen lets the
    // list fill the form and leaves Panel2, RowsView and the row buttons null. Code that touches
    // them has to test HasRows() or the pointer first.
    QSplitter* split = nullptr;
    if (HasRows()) {
        split = b.splitter(QStringLiteral("cxSplitter1"), Qt::Vertical).align(ui::Align::Client).get();
        cxGrid1 = new ui::Grid(split);
        cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    } else {
        cxGrid1 = b.add<ui::Grid>(QStringLiteral("cxGrid1")).align(ui::Align::Client);
    }
    Tv1 = cxGrid1->view();
    Tv1->setObjectName(design_.upperView);
    Tv1->addColumns(design_.upperColumns);
    Tv1->setEditable(false);
    Tv1->setRowSelect(true);
    Tv1->setShowFooter(true);
    Tv1->setShowGroupBox(false);
    Tv1->setDataSet(&Order_Main);
    if (split) {
        Panel2 = new ui::Panel(split);
        Panel2->setObjectName(QStringLiteral("Panel2"));
        {
            ui::Builder p(Panel2);
            ToolBar2 = p.toolBar(QStringLiteral("ToolBar2"));
            ToolButton8 = ToolBar2->addButton(QStringLiteral("ToolButton8"), QStringLiteral("增行"), 3);
            ToolButton9 = ToolBar2->addButton(QStringLiteral("ToolButton9"), QStringLiteral("删行"), 17);
            ConfirmButton = ToolBar2->addButton(design_.confirmName, design_.confirmCaption, 7);
            if (design_.fillDown)
                ToolButton1 = ToolBar2->addButton(QStringLiteral("ToolButton1"), QStringLiteral("一键替换"), 11);
            LowerGrid = p.add<ui::Grid>(design_.lowerGrid).align(ui::Align::Client);
        }
        RowsView = LowerGrid->view();
        RowsView->setObjectName(design_.lowerView);
        RowsView->addColumns(design_.lowerColumns);
        RowsView->setEditable(true);
        RowsView->setEnterMovesNext(true);
        RowsView->setShowFooter(true);
        RowsView->setShowGroupBox(false);
        RowsView->setDataSet(&MoveRows);
        split->addWidget(cxGrid1);
        split->addWidget(Panel2);
        split->setStretchFactor(0, 3);
        split->setStretchFactor(1, 2);
    }

    ui::connectGuarded(TBRafresh, &QAction::triggered, this, &TfrmMovementBase::TBRafreshClick);
    ui::connectGuarded(TBFind, &QAction::triggered, this, &TfrmMovementBase::TBFindClick);
    if (TBExport)
        ui::connectGuarded(TBExport, &QAction::triggered, this, &TfrmMovementBase::TBExportClick);
    ui::connectGuarded(TBClose, &QAction::triggered, this, &TfrmMovementBase::TBCloseClick);
    // The other search edits trigger the same handler, which reads the text of searchEdit. Names
    // that match no edit on Panel1 are skipped.
    QStringList searching = design_.searchAlso;
    searching.prepend(design_.searchEdit);
    for (const QString& name : searching)
        if (ui::Edit* s = filterEdit(name))
            ui::connectGuarded(s, &QLineEdit::returnPressed, this, &TfrmMovementBase::SearchKeyPress);
    ui::connectGuarded(&Order_Main, &db::DataSet::currentChanged, this, [this](int) { focusedChanged(); });
    if (HasRows()) {
        ui::connectGuarded(ToolButton8, &QAction::triggered, this, &TfrmMovementBase::ToolButton2Click);
        ui::connectGuarded(ToolButton9, &QAction::triggered, this, &TfrmMovementBase::ToolButton3Click);
        ui::connectGuarded(ConfirmButton, &QAction::triggered, this, &TfrmMovementBase::ConfirmClick);
        if (ToolButton1)
            ui::connectGuarded(ToolButton1, &QAction::triggered, this, &TfrmMovementBase::ToolButton1Click);
        ui::connectGuarded(RowsView, &ui::GridTableView::buttonClicked, this,
                           [this](ui::GridColumn* c, int) { RowButton(c->fieldName()); });
        ui::connectGuarded(RowsView, &ui::GridTableView::editCommitted, this,
                           [this](ui::GridColumn* c, int row) { RowEdited(c->fieldName(), row); });
        // Changes made by a screen's own hooks through AppendRow or SetRowValue are noted here
        // too, just like typed ones, unless quiet_ is set. Removal is not connected:
        // ToolButton3Click has already dealt with the stored record by then.
        connect(&MoveRows, &db::DataSet::rowChanged, this, [this](int) { noteEdited(); });
        connect(&MoveRows, &db::DataSet::rowsInserted, this, [this](int, int) { noteEdited(); });
    }

    resize(1100, 650);
}

TfrmMovementBase::~TfrmMovementBase()
{
    // The data sets are members and are destroyed before the child widgets, which go with the base
    // class. The views must let go of them here, or they would be left pointing at destroyed data
    // sets.
    Tv1->setDataSet(nullptr);
    if (RowsView)
        RowsView->setDataSet(nullptr);
}

ui::Edit* TfrmMovementBase::filterEdit(const QString& name) const
{
    // The empty name is caught first because findChild treats a null name as "no name given" and
    // would return some other edit of the panel.
    return name.isEmpty() ? nullptr : Panel1->findChild<ui::Edit*>(name);
}

// ---------------------------------------------------------------- the record and its rows

QString TfrmMovementBase::Source(const QString& field) const
{
    // Reads the copy taken by loadRows, not the list, so the answer stays the same when the list's
    // focus or filter changes. Column names are matched without regard to case; an unknown one
    // reads as empty.
    return source_.value(field.toLower()).toString().trimmed();
}

double TfrmMovementBase::SourceNumber(const QString& field) const
{
    return numberOf(source_.value(field.toLower()));
}

QString TfrmMovementBase::RowText(int row, const QString& field) const
{
    // A column missing from the rows reads as an empty text, so a mistyped field name looks like
    // an unfilled cell. RowNumber gives 0 and RowEmpty gives true in the same case.
    const int col = MoveRows.indexOf(field);
    return col < 0 ? QString() : MoveRows.text(row, col).trimmed();
}

double TfrmMovementBase::RowNumber(int row, const QString& field) const
{
    const int col = MoveRows.indexOf(field);
    return col < 0 ? 0.0 : numberOf(MoveRows.value(row, col));
}

bool TfrmMovementBase::RowEmpty(int row, const QString& field) const
{
    const int col = MoveRows.indexOf(field);
    return col < 0 || MoveRows.isNull(row, col) || MoveRows.text(row, col).trimmed().isEmpty();
}

QString TfrmMovementBase::NegativeRows() const
{
    // A negative row would take back stock and money that no movement returned.
    for (const QString& field : design_.nonNegative)
        for (int r = 0; r < MoveRows.recordCount(); ++r)
            if (RowNumber(r, field) < 0) {
                // The search goes column by column in the order of nonNegative, so a negative
                // value in row 5 of the first column is reported before one in row 0 of the
                // second. Zero passes.
                const ui::GridColumn* c = RowsView ? RowsView->columnByField(field) : nullptr;
                return (c ? c->caption() : field) + QStringLiteral("不能为负数！");
            }
    return {};
}

int TfrmMovementBase::FirstEmpty(const QString& field) const
{
    for (int r = 0; r < MoveRows.recordCount(); ++r)
        if (RowEmpty(r, field))
            return r;
    return -1;
}

void TfrmMovementBase::SetRowValue(int row, const QString& field, const QVariant& value)
{
    // The cursor of MoveRows stays on this row afterwards; a caller that needs the earlier
    // position has to keep it and move back.
    MoveRows.moveTo(row);
    MoveRows.edit();
    MoveRows.field(field).setValue(value);
    MoveRows.post();
}

void TfrmMovementBase::AppendRow(const QList<QPair<QString, QVariant>>& values)
{
    MoveRows.append();
    for (const auto& [field, v] : values)
        MoveRows.field(field).setValue(v);
    MoveRows.post();
}

std::optional<QString> TfrmMovementBase::PickSupplier()
{
    // Cancelling gives no value, while picking a supplier with a blank name gives an empty string;
    // callers can tell the two apart.
    TfrmZdyAttachGYS picker(this);
    if (picker.showModal() != ui::mrOk)
        return std::nullopt;
    return picker.Picked(QStringLiteral("ZDYName")).trimmed();
}

void TfrmMovementBase::noteEdited()
{
    if (!quiet_)
        unconfirmed_ = true;
}

QString TfrmMovementBase::focusedKey() const
{
    // An empty key means that no record is focused, which is also how loadRows understands it.
    if (!Order_Main.isActive() || Order_Main.isEmpty() || Order_Main.recNo() < 0)
        return {};
    const int col = Order_Main.indexOf(design_.sourceKey);
    return col < 0 ? QString() : Order_Main.text(Order_Main.recNo(), col).trimmed();
}

bool TfrmMovementBase::mayDropRows()
{
    // A "yes" does not clear unconfirmed_; the caller does that, through loadRows or directly when
    // closing.
    return !unconfirmed_ || ui::askYesNo(kMoveAskDrop, ui::kTitleHint);
}

void TfrmMovementBase::loadRows(const QString& key)
{
    if (!HasRows())
        return;
    // Filling MoveRows raises the same signals as typing, so without quiet_ freshly loaded rows
    // would count as unconfirmed. The guard sets the flag to false, not to its earlier value, even
    // after an exception; a caller that holds quiet_ itself must not rely on it after this call.
    quiet_ = true;
    const auto done = qScopeGuard([this] { quiet_ = false; });
    source_.clear();
    sourceKey_ = key;
    // The whole focused record is copied, so the hooks can read its columns through Source() after
    // the list has moved on. Without a key the copy stays empty, but the statement still runs and
    // gives MoveRows its columns.
    if (!key.isEmpty()) {
        const int row = Order_Main.recNo();
        for (int c = 0; c < Order_Main.fieldCount(); ++c)
            source_.insert(Order_Main.fieldDef(c).name.toLower(), Order_Main.value(row, c));
    }
    ADOQueryCmd.close();
    ADOQueryCmd.clearParams();
    ADOQueryCmd.setSql(RowsSql());
    ADOQueryCmd.setParam(QStringLiteral("Key"), key);
    ADOQueryCmd.open();
    db::DataSet::DisplaySuspender suspend(MoveRows);
    CreateCdsLike(ADOQueryCmd, MoveRows);
    CopyDataSetToCds(ADOQueryCmd, MoveRows);
    unconfirmed_ = false;
}

void TfrmMovementBase::LoadRowsOfFocused()
{
    if (!mayDropRows())
        return;
    loadRows(focusedKey());
}

void TfrmMovementBase::focusedChanged()
{
    // quiet_ covers the refill of the list, where loadList loads the rows itself at the end;
    // returning_ covers the jump back below, which would otherwise ask the operator a second time.
    if (quiet_ || returning_ || !HasRows())
        return;
    const QString key = focusedKey();
    // Landing on the same record again, for example after filtering, neither asks nor reloads, so
    // pending edits survive.
    if (key == sourceKey_)
        return;
    if (mayDropRows()) {
        loadRows(key);
        return;
    }
    // The rows stay with their record: the list goes back to it when it still shows it.
    returning_ = true;
    // Example: rows of A are pending, the operator clicks B and answers "No". locate moves the
    // focus to A and the signal it raises is ignored. If the filter hides A, the rows still belong
    // to A and a confirm still writes for A.
    const auto back = qScopeGuard([this] { returning_ = false; });
    Order_Main.locate({design_.sourceKey}, {sourceKey_});
}

// ---------------------------------------------------------------- the list

void TfrmMovementBase::loadList(const std::optional<QString>& search)
{
    // Asked before the query runs, so "No" leaves both the list and the rows untouched.
    if (!mayDropRows())
        return;
    {
        // While the list is rebuilt its current record changes several times; quiet_ keeps those
        // moves from loading rows. The block ends before loadRows is called for the final record.
        quiet_ = true;
        const auto done = qScopeGuard([this] { quiet_ = false; });
        try {
            OpenList(search);
            db::DataSet::DisplaySuspender suspend(Order_Main);
            // The old filter is taken off before the refill and rebuilt from the panel afterwards,
            // so text standing in the filter edits also applies to the new list.
            SetQueryFilter(Order_Main, {});
            CreateCdsLike(ADOQueryMain, Order_Main);
            CopyDataSetToCds(ADOQueryMain, Order_Main);
        } catch (...) {
            // An error leaves an empty list, never the rows of an earlier query.
            if (Order_Main.isActive())
                Order_Main.emptyDataSet();
            // The rows go with the list: an empty key also clears source_ and the pending flag,
            // and the error then travels on to the caller.
            loadRows({});
            throw;
        }
        QString where;
        BuildPanelWhere(Panel1, kExactTag, kContainsTag, where);
        SetQueryFilter(Order_Main, where);
        Order_Main.first();
    }
    // Unlike focusedChanged this does not compare keys, so a refresh rereads the rows even when
    // the same record is focused.
    loadRows(focusedKey());
}

QString TfrmMovementBase::upperLayoutName() const
{
    // FormShow and TBCloseClick both take the name from here, so a layout is restored under the
    // name it was saved under.
    return design_.upperLayout.isEmpty() ? caption() + design_.upperView : design_.upperLayout;
}

void TfrmMovementBase::OpenContractList(const QString& proc, const std::optional<QString>& search,
                                        const QString& also)
{
    // Operator text reaches the condition only as a quoted literal.
    const QString wsql =
        search ? QStringLiteral(" and OM.conNo like %1%2")
                     .arg(db::quoted(QStringLiteral("%") + db::likeLiteral(*search) + QStringLiteral("%")),
                          db::likeEscape())
               : QStringLiteral(" and OM.FillTime>=%1 and OM.FillTime<%2")
                     .arg(db::quoted(RangeBegin()), db::quoted(RangeEnd()));
    // The condition travels as the value of :WSql, a piece of SQL text for the procedure. A search
    // replaces the date range instead of narrowing it, and also must bring its own leading " and
    // ".
    ADOQueryMain.close();
    ADOQueryMain.clearParams();
    ADOQueryMain.setSql(QStringLiteral("exec %1 :MainId,:WSql").arg(proc));
    ADOQueryMain.setParam(QStringLiteral("MainId"), QString());
    ADOQueryMain.setParam(QStringLiteral("WSql"), wsql + also);
    ADOQueryMain.open();
}

QString TfrmMovementBase::RangeBegin() const
{
    return BegDate ? BegDate->date().toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

QString TfrmMovementBase::RangeEnd() const
{
    // The end is meant for a "less than" comparison: with EndDate on the 7th it is the 8th, so
    // records filled at any hour of the 7th are included.
    return EndDate ? EndDate->date().addDays(1).toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

void TfrmMovementBase::FormShow()
{
    RestoreGridLayout(upperLayoutName(), Tv1, design_.layoutFolder);
    if (RowsView)
        RestoreGridLayout(design_.lowerLayout, RowsView, design_.layoutFolder);
    // The dates must be set before loadList, because the list is opened with them. Today comes
    // from the server, so a wrong station clock does not shift the range. With daysBack 7 it spans
    // eight calendar days, today included.
    if (BegDate) {
        const QDate today = GetServerDate(ADOQueryTemp);
        BegDate->setDate(today.addDays(-design_.daysBack));
        EndDate->setDate(today);
    }
    loadList(std::nullopt);
}

void TfrmMovementBase::TBRafreshClick()
{
    // Passing no search returns to the date range, even after a contract-number search.
    loadList(std::nullopt);
}

void TfrmMovementBase::TBFindClick()
{
    if (!ADOQueryMain.isOpen() || !Order_Main.isActive())
        return;
    QString where;
    BuildPanelWhere(Panel1, kExactTag, kContainsTag, where);
    SetQueryFilter(Order_Main, where);
    // Moving to the first row shown is a focus change like any other.
    Order_Main.first();
    // Called directly because another record can become the first one without currentChanged being
    // raised. If the signal did come and the rows are already loaded, the equal key ends this call
    // at once.
    focusedChanged();
}

void TfrmMovementBase::SearchKeyPress()
{
    ui::Edit* e = filterEdit(design_.searchEdit);
    if (!e)
        return;
    const QString text = e->text();
    // The length must exceed the limit: with searchMinBytes 3, "abc" does nothing and "abcd"
    // searches. With searchUntrimmed "ab" plus two blanks counts as 4 and passes, though the
    // search itself uses the trimmed "ab". Blanks alone are refused either way.
    if (AnsiTextLength(design_.searchUntrimmed ? text : text.trimmed()) <= design_.searchMinBytes
        || text.trimmed().isEmpty())
        return;
    loadList(text.trimmed());
}

void TfrmMovementBase::TBExportClick()
{
    // The test looks at the rows fetched by the query, not at those left by the panel filter.
    if (!ADOQueryMain.isOpen() || ADOQueryMain.isEmpty())
        return;
    ExportGridToXls(design_.exportName, cxGrid1);
}

// ---------------------------------------------------------------- rows

void TfrmMovementBase::ToolButton2Click()
{
    if (!HasRows())
        return;
    // A cell still being edited is posted first, so that AddRows works on what the operator sees.
    RowsView->commitPendingEdit();
    if (!Order_Main.isActive() || Order_Main.isEmpty() || sourceKey_.isEmpty())
        return;
    AddRows();
}

void TfrmMovementBase::ConfirmClick()
{
    if (!HasRows())
        return;
    RowsView->commitPendingEdit();
    if (!MoveRows.isActive() || MoveRows.isEmpty() || sourceKey_.isEmpty())
        return;
    // Refusals come before the transaction opens, so no locks are held while the message waits for
    // an answer. NegativeRows goes first; CheckRows can count on quantities not below zero in the
    // nonNegative columns.
    QString refusal = NegativeRows();
    if (refusal.isEmpty())
        refusal = CheckRows();
    if (!refusal.isEmpty()) {
        ui::showMessage(refusal, ui::kTitleHint);
        return;
    }
    db::Connection& conn = link();
    // The run lives outside the transaction's block because its message and keys are needed after
    // the transaction has ended.
    MovementRun run(*this, conn);
    bool ok = false;
    {
        db::Transaction tx(conn);
        try {
            // Both signs of failure count: a hook that called Fail but returned true is still
            // rolled back. A failing commit lands in the catch below, so its keys never reach the
            // grid.
            ok = ConfirmRows(run) && !run.failed_;
            if (ok)
                tx.commit();
        } catch (const std::exception&) {
            // Clearing failed_ lets the design's error text replace a message recorded before the
            // exception.
            run.failed_ = false;
            run.Fail(design_.confirmError);
            ok = false;
        }
        if (!ok) {
            try {
                tx.rollback();
            } catch (const std::exception&) {
                // The connection already dropped the transaction.
            }
        }
    }
    if (!ok) {
        // A hook that returns false without calling Fail is rolled back without a message.
        if (!run.failure_.isEmpty())
            ui::showMessage(run.failure_, ui::kTitleHint);
        return;
    }
    {
        // Writing the keys must not count as an edit. From here on the rows are known as stored:
        // the next confirm updates their records instead of drawing new numbers.
        quiet_ = true;
        const auto done = qScopeGuard([this] { quiet_ = false; });
        for (auto it = run.keys_.cbegin(); it != run.keys_.cend(); ++it)
            SetRowValue(it.key(), design_.rowKey, it.value());
    }
    unconfirmed_ = false;
    ui::showMessage(kMoveDone, ui::kTitleHint);
}

void TfrmMovementBase::ToolButton3Click()
{
    if (!HasRows())
        return;
    RowsView->commitPendingEdit();
    if (!MoveRows.isActive() || MoveRows.isEmpty() || MoveRows.recNo() < 0)
        return;
    // Remembered because the hooks and the dialog may move the cursor before the row is removed at
    // the end.
    const int row = MoveRows.recNo();
    const QString refusal = RefuseDelete(row);
    if (!refusal.isEmpty()) {
        ui::showMessage(refusal, ui::kTitleHint);
        return;
    }
    // A filled row key means the row is stored, so its records go first, in a transaction. A row
    // without one exists in the grid alone and is simply removed.
    const bool keyed = !RowEmpty(row, design_.rowKey);
    if ((keyed || design_.askKeylessDelete) && !ui::askYesNo(kMoveAskDelete, ui::kTitleHint))
        return;
    if (keyed) {
        db::Connection& conn = link();
        MovementRun run(*this, conn);
        bool ok = false;
        db::Transaction tx(conn);
        try {
            ok = DeleteRow(run, row) && !run.failed_;
            if (ok)
                tx.commit();
        } catch (const std::exception&) {
            run.failed_ = false;
            run.Fail(design_.deleteError);
            ok = false;
        }
        if (!ok) {
            try {
                tx.rollback();
            } catch (const std::exception&) {
                // The connection already dropped the transaction.
            }
            if (!run.failure_.isEmpty())
                ui::showMessage(run.failure_, ui::kTitleHint);
            return;
        }
    }
    // Removing the row leaves unconfirmed_ as it was: the deletion itself is not pending, but
    // edits in other rows still are.
    quiet_ = true;
    const auto done = qScopeGuard([this] { quiet_ = false; });
    MoveRows.moveTo(row);
    MoveRows.remove();
}

void TfrmMovementBase::ToolButton1Click()
{
    if (!HasRows())
        return;
    RowsView->commitPendingEdit();
    if (!MoveRows.isActive() || MoveRows.isEmpty())
        return;
    ui::GridColumn* c = RowsView->focusedColumn();
    if (!c)
        return;
    // These two columns are excluded from filling down, whatever the case of the field name.
    const QString field = c->fieldName();
    if (field.compare(QLatin1String("OrderNo"), Qt::CaseInsensitive) == 0
        || field.compare(QLatin1String("PRTColor"), Qt::CaseInsensitive) == 0)
        return;
    if (!ui::askYesNo(QStringLiteral("确定要进行一键替换吗？"), ui::kTitleHint))
        return;
    // quiet_ is not set here, so values filled down count as edits and need a confirm.
    FillColumnDown(RowsView, MoveRows);
}

void TfrmMovementBase::TBCloseClick()
{
    if (!mayDropRows())
        return;
    // The operator has agreed to drop the changes, so the flag is cleared before close().
    unconfirmed_ = false;
    close();
    SaveGridLayout(upperLayoutName(), Tv1, design_.layoutFolder);
    if (RowsView)
        SaveGridLayout(design_.lowerLayout, RowsView, design_.layoutFolder);
}
