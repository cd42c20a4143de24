/*
 * Runs an entry dialog over one header row and its lines, with controls, grid columns, tables and
 * messages taken from a design structure. The constructor builds the widgets; showing the form
 * restores the grid layout and loads the document into the bound header controls and the Order_Sub
 * working copy. Pickers, fills and line buttons then work on the screen and that copy, while
 * stored lines taken off it are noted in removedLines_. A save writes header, deletions and lines
 * in one transaction and hands the new keys back to the screen after the commit. EditState,
 * EditMainId and CopyMode have to be set before the form is shown, because the load reads them.
 */
#include "module/shipping/ShipInPutBase.h"

#include "module/common/BtnEdit.h"
#include "module/common/GridLayout.h"
#include "platform/data/Money.h"
#include "module/common/U_Fun.h"
#include "module/host/U_DataLink.h"
#include "module/orders/EntryParts.h"
#include "module/orders/OrderLink.h"
#include "module/orders/U_ProductOrderListSel.h"
#include "module/pickers/DictionaryPick.h"
#include "module/pickers/U_ZdyAttachment.h"
#include "module/shipping/U_ProductOrderNewList_CY_Sel.h"
#include "platform/data/Connection.h"
#include "platform/data/Types.h"
#include "platform/ui/Builder.h"
#include "platform/ui/Guard.h"

#include <QDateTimeEdit>
#include <QEvent>


namespace {

using orders::link;

// Design entries, control names and grid columns are matched without regard to case, so a
// difference in spelling such as OrdDate and orddate still counts as the same field.
bool same(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

}  // namespace

double ShipLineAmount(double qty, double price)
{
    return db::MoneyTimes(qty, price);
}

// stamp_ is built from design_.mainTable, the member and not the parameter, so design_ has to stay
// declared before stamp_ in the class: members are initialised in declaration order. The three
// queries share the connection that link() returns.
TfrmShipInPutBase::TfrmShipInPutBase(const ShipInPutDesign& design, QWidget* owner)
    : ui::Form(owner),
      ADOCmd(link()),
      ADOTemp(link()),
      ADOQuery1(link()),
      design_(design),
      stamp_(design_.mainTable)
{
    setObjectName(design_.formName);
    setCaption(design_.caption);
    Order_Sub.setObjectName(QStringLiteral("Order_Sub"));
    resize(1100, 760);

    ui::Builder b(this);
    ToolBar1 = b.toolBar(QStringLiteral("ToolBar1"));
    TBSave = ToolBar1->addButton(QStringLiteral("TBSave"), QStringLiteral("保存"), 7);
    TBClose = ToolBar1->addButton(QStringLiteral("TBClose"), QStringLiteral("关闭"), 21);

    auto* split = b.splitter(QStringLiteral("cxSplitter1"), Qt::Vertical).align(ui::Align::Client).get();
    cxPageControl1 = new ui::TabControl(split);
    cxPageControl1->setObjectName(QStringLiteral("cxPageControl1"));
    ui::TabPage* headerPage = cxPageControl1->addPage(QStringLiteral("cxTabSheet1"), design_.headerPage);
    ui::ScrollBox* box = ui::Builder(headerPage).scrollBox(QStringLiteral("ScrollBox1")).align(ui::Align::Client);
    Panel1 = new ui::Panel;
    Panel1->setObjectName(QStringLiteral("Panel1"));
    box->setWidget(Panel1);  // the header's size below, so the box scrolls a small window

    cxPageControl2 = new ui::TabControl(split);
    cxPageControl2->setObjectName(QStringLiteral("cxPageControl2"));
    ui::TabPage* linesPage = cxPageControl2->addPage(QStringLiteral("cxTabSheet2"), design_.linesPage);
    ui::Builder lb(linesPage);
    ToolBar2 = lb.toolBar(QStringLiteral("ToolBar2"));
    ToolButton1 = ToolBar2->addButton(QStringLiteral("ToolButton1"), QStringLiteral("增行"), 3);
    ToolButton2 = ToolBar2->addButton(QStringLiteral("ToolButton2"), QStringLiteral("删行"), 17);
    ToolButton1->setVisible(design_.addLines);
    cxGrid1 = lb.add<ui::Grid>(QStringLiteral("cxGrid1")).align(ui::Align::Client);
    Tv1 = cxGrid1->view();
    Tv1->setObjectName(QStringLiteral("Tv1"));
    // The stretch factors go by position in the splitter, so the header has to be added first to
    // get the 3 of the 3:2 split.
    split->addWidget(cxPageControl1);
    split->addWidget(cxPageControl2);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);

    buildHeader();
    buildLines();

    ui::connectGuarded(TBSave, &QAction::triggered, this, &TfrmShipInPutBase::TBSaveClick);
    ui::connectGuarded(TBClose, &QAction::triggered, this, &TfrmShipInPutBase::TBCloseClick);
    ui::connectGuarded(ToolButton1, &QAction::triggered, this, &TfrmShipInPutBase::ToolButton1Click);
    ui::connectGuarded(ToolButton2, &QAction::triggered, this, &TfrmShipInPutBase::ToolButton2Click);
}

TfrmShipInPutBase::~TfrmShipInPutBase()
{
    // Order_Sub is a member and is destroyed before the base class deletes its child widgets. The
    // view outlives the data set for that moment and must let go of it first.
    Tv1->setDataSet(nullptr);
}

// ---------------------------------------------------------------- design

void TfrmShipInPutBase::buildHeader()
{
    ui::Builder b(Panel1);
    constexpr int kColumns = 3, kCell = 350, kLabel = 100, kRow = 28, kMemoRows = 3;
    int slot = 0;  // cells used so far; a memo takes a whole row of kMemoRows lines
    int y = 6;
    // Fields fill the rows from left to right. With three columns the fourth field finds slot at
    // 3, so slot returns to 0, y goes from 6 to 34 and x is 6 again.
    const auto nextCell = [&](int& x) {
        if (slot == kColumns) {
            slot = 0;
            y += kRow;
        }
        x = slot * kCell + 6;
        ++slot;
    };
    for (const ShipHeaderField& f : design_.header) {
        const QString name = QString::fromUtf8(f.name);
        QWidget* w = nullptr;
        int x = 0;
        if (f.kind == ShipHeaderField::Memo) {
            // A memo starts on a fresh row, so a partly filled row is closed first. After two
            // plain fields slot is 2, and y moves on by 28 before the memo is placed.
            if (slot > 0) {
                slot = 0;
                y += kRow;
            }
            // Three rows less a gap: 28 * 3 - 6 = 78 high. The width is that of all columns less
            // label and margin: 3 * 350 - 100 - 16 = 934.
            const int h = kRow * kMemoRows - 6;
            auto m = b.memo(name, {6 + kLabel, y, kColumns * kCell - kLabel - 16, h});
            b.label(QStringLiteral("Label_") + name, QString::fromUtf8(f.label), {6, y + 3, kLabel, 20});
            if (f.hint && QString::fromUtf8(f.hint).contains(u'/'))
                m->viewport()->installEventFilter(this);
            m->setReadOnly(f.readOnly);
            w = m;
            y += kRow * kMemoRows;
        } else if (f.kind == ShipHeaderField::Hidden) {
            // A hidden field uses no cell and gets no label, so slot and y stay as they are; it
            // still receives the tag below and so takes part in load and save.
            w = b.memo(name).visible(false);
        } else {
            // nextCell may move y to the next row, so it has to run before the geometry is taken.
            nextCell(x);
            const ui::Geom g{x + kLabel, y, kCell - kLabel - 12, 22};
            switch (f.kind) {
            case ShipHeaderField::Date: {
                auto d = b.datePicker(name, g, true);
                d->editor()->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
                w = d;
                break;
            }
            case ShipHeaderField::Code: {
                auto c = b.add<TBtnEditC>(name, g);
                c->setReadOnly(f.readOnly);
                ui::connectGuarded(c.get(), &TBtnEditC::OnBtnUpClick, this, &TfrmShipInPutBase::CodeBtnUpClick);
                ui::connectGuarded(c.get(), &TBtnEditC::OnBtnDnClick, this, &TfrmShipInPutBase::CodeBtnDnClick);
                if (f.noPicker)
                    c->setProperty("noPicker", true);
                w = c;
                break;
            }
            case ShipHeaderField::Button: {
                auto e = b.buttonEdit(name, g);
                // The name is captured by value because it is a local of this loop pass and the
                // click comes much later. ButtonClicked is virtual, so the override of the
                // concrete dialog answers.
                ui::connectGuarded(e.get(), &ui::ButtonEdit::buttonClicked, this,
                                   [this, name](int) { ButtonClicked(name); });
                w = e;
                break;
            }
            case ShipHeaderField::Combo: {
                const QStringList items = QString::fromUtf8(f.items ? f.items : "").split(u'|');
                auto c = b.comboBox(name, g, items, false);
                c->setEnabled(!f.readOnly);
                w = c;
                break;
            }
            case ShipHeaderField::Check:
                w = b.checkBox(name, QString::fromUtf8(f.label), g).enabled(!f.readOnly);
                break;
            default:
                w = b.edit(name, g).readOnly(f.readOnly);
                break;
            }
            // A check box shows the label as its own caption; a separate one would print it twice.
            if (f.kind != ShipHeaderField::Check)
                b.label(QStringLiteral("Label_") + name, QString::fromUtf8(f.label), {x, y + 3, kLabel, 20});
        }
        // Tag 2 is the number LoadDocument and SaveDocument pass to the routines that copy between
        // record and controls. A control created here without it would not be marked as bound.
        ui::setTag(w, 2);
        if (f.hint)
            ui::setHint(w, QString::fromUtf8(f.hint));
    }
    // The last row, if partly filled, is not yet counted in y. Four plain fields end with slot 1
    // and y 34, which becomes 62 here and gives the panel a minimum height of 68.
    if (slot > 0)
        y += kRow;
    Panel1->setMinimumSize(kColumns * kCell + 12, y + 6);
}

void TfrmShipInPutBase::buildLines()
{
    Tv1->addColumns(design_.lines);
    Tv1->setEditable(true);
    Tv1->setShowFooter(true);
    Tv1->setEnterMovesNext(true);
    ui::connectGuarded(Tv1, &ui::GridTableView::buttonClicked, this,
                       [this](ui::GridColumn* c, int) { LineButtonClick(c); });
}

QWidget* TfrmShipInPutBase::headerControl(const QString& name) const
{
    return orderentry::BoundControl(Panel1, name);
}

// A control that is neither a line edit nor a plain text edit gives an empty string, and so does a
// missing one. An empty result therefore does not prove that the field on the screen is blank.
QString TfrmShipInPutBase::headerText(const QString& name) const
{
    QWidget* w = headerControl(name);
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* m = qobject_cast<QPlainTextEdit*>(w))
        return m->toPlainText();
    return {};
}

void TfrmShipInPutBase::setHeaderText(const QString& name, const QString& text)
{
    QWidget* w = headerControl(name);
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setText(text);
        // setText leaves the cursor at the end, which would show the tail of a long text; position
        // 0 shows its beginning.
        e->setCursorPosition(0);
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
        m->setPlainText(text);
    }
}

TBtnEditC* TfrmShipInPutBase::codeEdit(const QString& name) const
{
    return qobject_cast<TBtnEditC*>(headerControl(name));
}

ui::DatePicker* TfrmShipInPutBase::datePicker(const QString& name) const
{
    return qobject_cast<ui::DatePicker*>(headerControl(name));
}

void TfrmShipInPutBase::setHeaderDate(const QString& name, const QVariant& value)
{
    ui::DatePicker* d = datePicker(name);
    if (!d)
        return;
    const QDateTime dt = value.isNull() ? QDateTime() : db::parseDbDateTime(value.toString().trimmed());
    // A date up to and including kZeroDate counts as empty, like an invalid one. For those the
    // tick alone is changed; the picker is given no other date.
    if (dt.isValid() && dt.date() > kZeroDate) {
        d->setDateTime(dt);
        d->setChecked(true);
    } else {
        d->setChecked(false);
    }
}

bool TfrmShipInPutBase::eventFilter(QObject* o, QEvent* e)
{
    // The filter sits on the memo's viewport, which is where a text edit receives its mouse
    // events, so the memo is the parent of the watched object. Returning true keeps the double
    // click from also selecting a word.
    if (e->type() == QEvent::MouseButtonDblClick)
        if (auto* memo = qobject_cast<QPlainTextEdit*>(o->parent())) {
            ui::guard([&] { MemoDblClick(memo); });
            return true;
        }
    return ui::Form::eventFilter(o, e);
}

// ---------------------------------------------------------------- opening

void TfrmShipInPutBase::SetViewOnly()
{
    // The click handlers and pickers test this flag themselves. The widget settings below just
    // keep the user from reaching them, and the handlers are public and can be called directly.
    viewOnly_ = true;
    TBSave->setVisible(false);
    ToolBar2->setVisible(false);
    Panel1->setEnabled(false);
    Tv1->setEditable(false);
    Tv1->setRowSelect(true);
}

// Load and save in this class do not branch on the flag; a dialog asks restoreMode() in its own
// overrides.
void TfrmShipInPutBase::SetRestoreMode(const QString& saveCaption)
{
    restoreMode_ = true;
    TBSave->setText(saveCaption);
}

void TfrmShipInPutBase::FormShow()
{
    setWindowState(windowState() | Qt::WindowMaximized);
    // Name and folder are the pair TBCloseClick saves under, and both places have to keep using
    // the same one.
    RestoreGridLayout(design_.layoutName, Tv1, design_.layoutFolder);
    LoadDocument();
}

// Loads the lines, then the header, then turns the result into a new document if it is a copy. A
// copy reads its stamp with an empty key list, since the source document is not the one its save
// will write.
void TfrmShipInPutBase::LoadDocument()
{
    const QString id = EditMainId.trimmed();
    // Before the rows: a save made meanwhile then shows as one.
    stamp_.read(link(), EditState == 1 && CopyMode != 99 ? QStringList{id} : QStringList());
    ADOQuery1.close();
    ADOQuery1.clearParams();
    ADOQuery1.setSql(QStringLiteral("select * from %1 where MainId=:id order by SubId").arg(design_.subTable));
    // The lines get the id only while EditState is 1, whereas the header query below binds it in
    // either state. A copy therefore needs EditState 1 together with CopyMode 99 to bring its
    // lines along.
    ADOQuery1.setParam(QStringLiteral("id"), EditState == 1 ? id : QString());
    ADOQuery1.open();
    orderentry::LoadLines(ADOQuery1, Order_Sub, Tv1);
    // The lines have just come back from the table, so deletions still pending from before the
    // load no longer apply.
    removedLines_.clear();

    ADOQuery1.close();
    ADOQuery1.setSql(QStringLiteral("select * from %1 where MainId=:id").arg(design_.mainTable));
    ADOQuery1.setParam(QStringLiteral("id"), id);
    ADOQuery1.open();
    if (ADOQuery1.isEmpty()) {
        // A new document: today's dates, ticked.
        const QDateTime now = GetServerDateTime(ADOTemp);
        // The field named by focusOnSave gets the server's date and time; the others get the date
        // with an invalid QTime, which Qt takes as midnight. Opened at 14:30, the first holds
        // 14:30 and the rest 00:00.
        for (const ShipHeaderField& f : design_.header)
            if (f.kind == ShipHeaderField::Date)
                if (ui::DatePicker* d = datePicker(QString::fromUtf8(f.name))) {
                    d->setDateTime(same(QString::fromUtf8(f.name), design_.focusOnSave) ? now
                                                                                       : QDateTime(now.date(), {}));
                    d->setChecked(true);
                }
    } else {
        LoadRecordToControlsEx(ADOQuery1, Panel1, 2);
        for (QWidget* w : ui::directControls(Panel1))
            if (auto* e = qobject_cast<QLineEdit*>(w))
                e->setCursorPosition(0);
        AfterLoad(ADOQuery1);
    }

    // Runs after the load so that the copied values are already on the screen. Clearing EditMainId
    // is what makes SaveDocument treat the document as new and draw a key. The number is emptied
    // because it must be unique among the headers, and the line keys are dropped because they
    // belong to the source document.
    if (CopyMode == 99) {
        EditState = 0;
        EditMainId.clear();
        if (!design_.numberField.isEmpty())
            setHeaderText(design_.numberField, {});
        orderentry::DropLineKeys(Order_Sub);
        AfterCopy();
    }
}

// ---------------------------------------------------------------- fills

void TfrmShipInPutBase::FillHeader(const db::RowSet& rows, int row, const QList<ShipFill>& fills)
{
    for (const ShipFill& f : fills) {
        const QString to = QString::fromUtf8(f.to);
        const int col = rows.indexOf(QString::fromUtf8(f.from));
        // A column the source lacks, or a null in it, becomes an empty string, so the target
        // control is cleared and does not keep its previous value.
        const QString value = col < 0 || rows.isNull(row, col) ? QString() : rows.text(row, col).trimmed();
        if (datePicker(to))
            setHeaderDate(to, value);
        else
            setHeaderText(to, value);
        if (TBtnEditC* code = codeEdit(to)) {
            const QString codeColumn = ui::hint(code).trimmed();
            // A hint with a slash names a dictionary list and not a column, so it gives -1 and no
            // code is taken from the row. A plain hint is looked up as a column of the same source
            // row that supplied the name.
            const int c = codeColumn.isEmpty() || codeColumn.contains(u'/') ? -1 : rows.indexOf(codeColumn);
            if (c >= 0)
                code->CodeText = rows.isNull(row, c) ? QString() : rows.text(row, c).trimmed();
        }
    }
}

// An empty result also stands for view-only mode, where the picker does not open; a caller has to
// take it as no choice made.
QString TfrmShipInPutBase::PickShippingPlan()
{
    if (viewOnly_)
        return {};
    TfrmProductOrderNewList_CY_Sel picker(this);
    picker.SelectMode = 1;
    return picker.showModal() == ui::mrOk ? picker.currentKey() : QString();
}

QString TfrmShipInPutBase::PickOrderLine(const QString& field)
{
    if (viewOnly_)
        return {};
    // One line: the focused row counts, so the picker shows no ticks.
    TfrmProductOrderListSel picker(this);
    picker.SingleSelect = 1;
    return picker.showModal() == ui::mrOk ? picker.Picked(field) : QString();
}

void TfrmShipInPutBase::ReplaceLines(const db::RowSet& rows, const QList<ShipFill>& fills)
{
    // An open cell editor is settled before its row disappears.
    Tv1->commitPendingEdit();
    // The stored keys have to be collected before the working copy is emptied, because afterwards
    // nothing on the screen tells the next save which rows to delete. Lines without a SubId were
    // not stored yet and are simply dropped; a key already noted is not added twice.
    for (int r = 0; r < Order_Sub.recordCount(); ++r) {
        const QString subId = Order_Sub.text(r, Order_Sub.indexOf(u"SubId")).trimmed();
        if (!subId.isEmpty() && !removedLines_.contains(subId))
            removedLines_.append(subId);
    }
    db::DataSet::DisplaySuspender quiet(Order_Sub);
    Order_Sub.emptyDataSet();
    // One line is appended per source row. Unlike FillHeader, a missing source column or a null is
    // skipped here, so that field keeps what append gave it. Sindex counts from 1: three source
    // rows get 1, 2 and 3.
    for (int r = 0; r < rows.rowCount(); ++r) {
        Order_Sub.append();
        for (const ShipFill& f : fills) {
            const int col = rows.indexOf(QString::fromUtf8(f.from));
            if (col >= 0 && !rows.isNull(r, col))
                Order_Sub.field(QString::fromUtf8(f.to)).setValue(rows.value(r, col));
        }
        Order_Sub.field(QStringLiteral("Sflag")).setValue(QStringLiteral("1"));
        Order_Sub.field(QStringLiteral("Sindex")).setValue(r + 1);
        Order_Sub.post();
    }
    if (!Order_Sub.isEmpty())
        Order_Sub.first();
}

QString TfrmShipInPutBase::lineText(const QString& field)
{
    return Order_Sub.hasField(field) ? Order_Sub.field(field).trimmed() : QString();
}

// A line table without the column gives 0.0, so a dialog can ask for a field that its lines may
// lack, but the result does not tell that case from a real zero.
double TfrmShipInPutBase::lineNumber(const QString& field)
{
    return Order_Sub.hasField(field) ? Order_Sub.field(field).asFloat() : 0.0;
}

// ---------------------------------------------------------------- pickers

void TfrmShipInPutBase::CodeBtnUpClick(TBtnEditC* edit)
{
    if (!edit || viewOnly_ || edit->property("noPicker").toBool())
        return;
    // The customer edit is recognised by name and handled before its hint is looked at. This path
    // takes both name and code, and the short name too if the design has a field for it;
    // cancelling changes nothing.
    if (same(edit->objectName(), design_.customerField)) {
        TfrmZdyAttachment picker(this);
        picker.KhTypeFilter.clear();
        if (picker.showModal() != ui::mrOk)
            return;
        edit->setText(picker.Picked(QStringLiteral("ZDYName")));
        edit->CodeText = picker.Picked(QStringLiteral("ZDYCode"));
        if (!design_.customerShortField.isEmpty())
            setHeaderText(design_.customerShortField, picker.Picked(QStringLiteral("ZDYNameZ")));
        return;
    }
    // For other code edits the hint has to name a dictionary list. An empty type ends the click
    // without a picker, and a choice sets the name as text and assigns no CodeText here.
    const ZdyHint h = SplitZdyHint(ui::hint(edit));
    if (h.type.isEmpty())
        return;
    if (const auto pick = PickZdyItem(h.type, h.caption))
        edit->setText(pick->name);
}

void TfrmShipInPutBase::CodeBtnDnClick(TBtnEditC* edit)
{
    if (!edit || viewOnly_)
        return;
    // Name and code form a pair, so both are emptied. The noPicker property is not tested in this
    // handler: it stops choosing, not clearing.
    edit->clear();
    edit->CodeText.clear();
}

void TfrmShipInPutBase::MemoDblClick(QWidget* memo)
{
    auto* m = qobject_cast<QPlainTextEdit*>(memo);
    if (!m || viewOnly_)
        return;
    const ZdyHint h = SplitZdyHint(ui::hint(m));
    if (h.type.isEmpty())
        return;
    const auto picked = PickZdyItems(h.type, h.caption);
    if (!picked)
        return;
    QStringList lines;
    // The list size before the append gives the running number, so the choices A and B become
    // "1.A" and "2.B". The result replaces the whole text of the memo, whereas a cancelled picker
    // has returned above and leaves it as it was.
    for (const QString& name : picked->names)
        lines << QStringLiteral("%1.%2").arg(lines.size() + 1).arg(name);
    m->setPlainText(lines.join(u'\n'));
}

void TfrmShipInPutBase::LineButtonClick(ui::GridColumn* column)
{
    if (!column || Order_Sub.isEmpty() || viewOnly_)
        return;
    // The first entry whose field matches the column wins and ends the search. A column without an
    // entry falls through to ButtonClicked, which also serves the header's button edits, so an
    // override tells them apart by field name alone.
    for (const ShipLinePick& p : design_.linePicks) {
        if (!same(p.field, column->fieldName()))
            continue;
        // The cell editor is closed first; otherwise its older text could land on top of the value
        // picked below.
        Tv1->commitPendingEdit();
        const auto pick = PickZdyItem(p.zdyType, p.caption, [&](TfrmZDYHelp& z) {
            if (p.noteField.isEmpty())
                return;
            z.V1Name->setCaption(QStringLiteral("中文名称"));
            z.V1Note->setCaption(QStringLiteral("英文名称"));
            z.ShowNote = true;
        });
        if (!pick)
            return;
        Order_Sub.edit();
        Order_Sub.field(p.field).setValue(pick->name);
        if (!p.noteField.isEmpty())
            Order_Sub.field(p.noteField).setValue(pick->note);
        Order_Sub.post();
        return;
    }
    ButtonClicked(column->fieldName());
}

// ---------------------------------------------------------------- lines

void TfrmShipInPutBase::ToolButton1Click()
{
    // Hiding the button does not stop a direct call, so the design's addLines is tested again
    // here.
    if (viewOnly_ || !design_.addLines)
        return;
    Tv1->commitPendingEdit();
    AppendLine();
}

void TfrmShipInPutBase::AppendLine()
{
    // Posting at once makes the empty line a regular row of the working copy, which the user then
    // fills in the grid.
    Order_Sub.append();
    Order_Sub.post();
}

void TfrmShipInPutBase::ToolButton2Click()
{
    if (Order_Sub.isEmpty() || viewOnly_)
        return;
    Tv1->commitPendingEdit();
    const QString subId = Order_Sub.field(QStringLiteral("SubId")).trimmed();
    // A SubId marks a line that is already in the table, and only such a line asks for
    // confirmation and is noted for deletion. A line added since the last save goes without a
    // question.
    if (!subId.isEmpty()) {
        if (!ui::askYesNo(kShipAskDelete))
            return;
        // Deleted with the next save, so that closing without saving keeps the line.
        if (!removedLines_.contains(subId))
            removedLines_.append(subId);
    }
    Order_Sub.remove();
}

// ---------------------------------------------------------------- saving

void TfrmShipInPutBase::TBSaveClick()
{
    if (viewOnly_)
        return;
    // Moving the focus makes the control being edited finish its input before its value is read.
    // The grid's open cell is committed next, so that CheckBeforeSave sees what the user sees.
    if (QWidget* d = headerControl(design_.focusOnSave))
        d->setFocus();
    Tv1->commitPendingEdit();
    const QString refusal = CheckBeforeSave();
    if (!refusal.isEmpty()) {
        ui::showMessage(refusal);
        return;
    }
    if (!SaveDocument())
        return;
    ui::showMessage(kShipSaved);
    // A modal dialog ends here with mrOk. Otherwise the form stays open, and since EditMainId now
    // holds the key, the next save edits the same document.
    if (inModal())
        setModalResult(ui::mrOk);
}

bool TfrmShipInPutBase::SaveDocument()
{
    db::Connection& conn = link();
    // A failed save leaves the screen's keys as they were: a new document stays new.
    orderentry::SaveTransaction tx(conn, [this] { SaveFailed(); });
    QStringList lineKeys;
    QString key;
    try {
        // An empty EditMainId decides this, not EditState. The drawn key stays in a local variable
        // until the commit, so a failed attempt does not leave it in EditMainId.
        const bool isNew = EditMainId.trimmed().isEmpty();
        if (isNew) {
            if (!GetNextNumber(ADOTemp, key, design_.mainPrefix, design_.mainTable, design_.mainLength, 1))
                return tx.fail(kShipNoMainKey);
        } else {
            key = EditMainId.trimmed();
        }

        db::Record main(conn);
        if (isNew)
            main.openNew(design_.mainTable);
        else
            main.openByKey(design_.mainTable, QStringLiteral("MainId"), key);
        // These tests run inside the transaction, against the stored row about to be written. A
        // deleted header is looked for first so that it gets its own message, then a change by
        // someone else, and last the dialog's own rule on the stored state.
        if (!isNew && main.isEmpty())
            return tx.fail(design_.deletedMeanwhile);
        if (!isNew && stamp_.changed(conn))
            return tx.fail(kDocumentChanged);
        if (!isNew) {
            const QString refusal = CheckStored(main);
            if (!refusal.isEmpty())
                return tx.fail(refusal);
        }
        if (isNew)
            main.append();
        else
            main.edit();
        main.setValue(QStringLiteral("MainId"), key);
        SaveControlsToRecordEx(main, design_.mainTable, Panel1, 2);
        if (isNew) {
            main.setValue(QStringLiteral("Filler"), DName.trimmed());
        } else {
            main.setValue(QStringLiteral("Editer"), DName.trimmed());
            main.setValue(QStringLiteral("EditTime"), GetServerDateTime(ADOTemp));
        }
        // Called after the bound controls and the Filler or Editer columns have been set, so a
        // value written by the override replaces theirs, and before post, so it goes into the same
        // write.
        if (!WriteHeader(main, isNew))
            return tx.fail();
        main.post();

        // The header is already posted, so the count includes its own row: 1 means the number is
        // free, 2 or more that another header has it. The number is read from the screen, so an
        // override of WriteHeader that draws one also has to put it into the control. An empty
        // number is not refused.
        if (!design_.numberField.isEmpty()) {
            const QString number = headerText(design_.numberField).trimmed();
            const db::RowSet taken = conn.select(
                QStringLiteral("select count(*) from %1 where %2=:n").arg(design_.mainTable, design_.numberField),
                {{QStringLiteral("n"), number}});
            if (!number.isEmpty() && taken.rowCount() > 0 && taken.toInt(0, 0) >= 2)
                return tx.fail(design_.numberTaken);
        }

        // Each removed line is checked against each reference before the first delete. One line
        // still in use refuses the whole save, and removedLines_ is kept, so the next attempt
        // checks it again. A countSql has to use the parameter name SubId.
        for (const QString& gone : removedLines_)
            for (const ShipLineRef& ref : design_.lineRefs) {
                const db::RowSet n = conn.select(ref.countSql, {{QStringLiteral("SubId"), gone}});
                if (n.rowCount() > 0 && n.toInt(0, 0) > 0)
                    return tx.fail(ref.refusal);
            }
        // MainId is part of the condition, so a noted key can delete a line of this document only.
        for (const QString& gone : removedLines_)
            conn.execute(QStringLiteral("delete from %1 where MainId=:m and SubId=:s").arg(design_.subTable),
                         {{QStringLiteral("m"), key}, {QStringLiteral("s"), gone}});

        // A line that cannot be copied fails the whole save: its message has been shown.
        const auto written = orderentry::WriteLines(
            tx, ADOTemp, Tv1, Order_Sub, key,
            {design_.subTable, design_.subTable, design_.subPrefix, {}, design_.subLength, design_.lineDeletedMeanwhile},
            [this](db::Record& line) { WriteLine(line); });
        if (!written)
            return false;
        lineKeys = *written;
        // Runs once the lines are written and before the commit, so an override can read them
        // through conn and its own writes stand or fall with the document.
        if (!AfterLinesSaved(conn, key))
            return tx.fail();
        tx.commitWith(stamp_, {key});
    } catch (const std::exception& e) {
        return tx.fail(ui::failureText(e, kShipSaveFailed));
    }

    // Only a committed save hands its keys to the screen.
    stamp_.commit();
    // From here on the document counts as stored: the key turns the next save into an edit, the
    // noted deletions are done, and the lines receive the keys they were written under. Without
    // those keys, ToolButton2Click would take a stored line for an unsaved one.
    EditMainId = key;
    EditState = 1;
    removedLines_.clear();
    orderentry::HandBackKeys(Order_Sub, lineKeys, key);
    return true;
}

void TfrmShipInPutBase::TBCloseClick()
{
    // In this class the layout is saved on this path alone; a dialog that ends through a
    // successful save does not store it. Closing asks no question about unsaved changes.
    SaveGridLayout(design_.layoutName, Tv1, design_.layoutFolder);
    if (inModal())
        setModalResult(ui::mrCancel);
    else
        close();
}
