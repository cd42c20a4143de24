/*
 * Drives an entry form for a contract with a header and a grid of lines, both laid out and steered
 * by a ClothConInPutDesign. FormShow runs LoadContract, which fills the header controls and copies
 * the lines into Order_Sub, the data set the grid edits. Pickers, line edits and the row buttons
 * work on that screen copy; TBSaveClick checks it and SaveContract writes it in one transaction.
 * EditMainId, EditState and CopyMode decide whether a contract is opened, started or copied.
 * loadedHeads_ and deleted_ carry what was loaded and what was removed over to the save.
 */
#include "module/purchasing/ClothConInPutBase.h"

#include "module/common/GridLayout.h"
#include "module/common/OperRules.h"
#include "module/common/U_Fun.h"
#include "module/host/U_DataLink.h"
#include "module/pickers/DictionaryPick.h"
#include "module/pickers/U_ZdyAttachGYS.h"
#include "module/purchasing/OrderLinePick.h"
#include "platform/data/Number.h"
#include "platform/data/Record.h"
#include "platform/ui/Builder.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Host.h"
#include "platform/ui/IniFile.h"

#include <QEvent>
#include <QHash>

#include <cmath>

namespace {

// The constructor binds its queries through this, so DataLink_Ombrelin must exist before a form is
// created.
db::Connection& link()
{
    return DataLink_Ombrelin->ADOLink;
}

QString fromUtf8(const char* s)
{
    return QString::fromUtf8(s);
}

bool same(const QString& a, const char* b)
{
    return a.compare(fromUtf8(b), Qt::CaseInsensitive) == 0;
}

// "%.2f" and back: the amounts are kept as the two decimals the operator sees.
double twoDecimals(double v)
{
    // 10 / 3 becomes "3.33" and then 3.33, so the stored amount carries no hidden digits.
    return QString::number(v, 'f', 2).toDouble();
}

bool isNumberText(const QString& t)
{
    return db::isNumber(t);
}

// Null and invalid values count as 0 before any text is parsed, so a blank cell can enter a
// calculation.
double numberOf(const QVariant& v)
{
    return v.isNull() || !v.isValid() ? 0.0 : db::numberOr(v.toString());
}

// Counts the rows that refer to one contract line. The table name is put into the text because a
// name cannot be bound as a parameter; the id is bound.
int arrivalsOf(db::Connection& conn, const QString& table, const QString& subId)
{
    return int(conn.select(QStringLiteral("select count(*) from %1 where SubId=:SubId").arg(table),
                           {{QStringLiteral("SubId"), subId}})
                   .toInt(0, 0));
}

// Numbers compare as numbers, texts without case and outer blanks.
bool sameValue(const QVariant& stored, const QVariant& shown)
{
    // One numeric side is enough to compare as numbers, so a stored 0 equals a null on screen and
    // "2.50" equals 2.5. The tolerance absorbs floating-point rounding.
    if (db::isNumber(stored.toString()) || db::isNumber(shown.toString()))
        return std::fabs(numberOf(stored) - numberOf(shown)) <= 1e-9;
    return stored.toString().trimmed().compare(shown.toString().trimmed(), Qt::CaseInsensitive) == 0;
}

}  // namespace

// The queries share the connection SaveContract opens its transaction on, so the numbers it draws
// through ADOQueryTemp are read and written inside that transaction.
TfrmClothConInPutBase::TfrmClothConInPutBase(const ClothConInPutDesign& design, QWidget* owner)
    : ui::Form(owner), ADOQueryCmd(link()), ADOQueryTemp(link()), ADOQuery1(link()), design_(design),
      stamp_(design.mainTable)
{
    setObjectName(design_.formName);
    setCaption(design_.caption);
    resize(1100, 680);

    ui::Builder b(this);
    ToolBar1 = b.toolBar(QStringLiteral("ToolBar1"));
    TBSave = ToolBar1->addButton(QStringLiteral("TBSave"), QStringLiteral("保存"), 7);
    TBClose = ToolBar1->addButton(QStringLiteral("TBClose"), QStringLiteral("关闭"), 21);
    ScrollBox1 = b.scrollBox(QStringLiteral("ScrollBox1"), {0, 0, 1100, 230}).align(ui::Align::Top);
    ToolBar2 = b.toolBar(QStringLiteral("ToolBar2"));
    ToolButton1 = ToolBar2->addButton(QStringLiteral("ToolButton1"), QStringLiteral("增行"), 3);
    ToolButton2 = ToolBar2->addButton(QStringLiteral("ToolButton2"), QStringLiteral("删行"), 17);
    cxGrid1 = b.add<ui::Grid>(QStringLiteral("cxGrid1")).align(ui::Align::Client);
    Tv1 = cxGrid1->view();
    Tv1->setObjectName(QStringLiteral("Tv1"));

    buildHeader();
    buildLines();

    ui::connectGuarded(TBSave, &QAction::triggered, this, &TfrmClothConInPutBase::TBSaveClick);
    ui::connectGuarded(TBClose, &QAction::triggered, this, &TfrmClothConInPutBase::TBCloseClick);
    ui::connectGuarded(ToolButton1, &QAction::triggered, this, &TfrmClothConInPutBase::ToolButton1Click);
    ui::connectGuarded(ToolButton2, &QAction::triggered, this, &TfrmClothConInPutBase::ToolButton2Click);
}

TfrmClothConInPutBase::~TfrmClothConInPutBase()
{
    // Order_Sub is a member and is destroyed before the child widgets, which the QWidget base
    // deletes; the grid must let go of it first.
    Tv1->setDataSet(nullptr);
}

// Fills in the table names of the design, so one statement serves every contract kind. Values do
// not go through here; they stay bound parameters such as :SubId.
QString TfrmClothConInPutBase::sql(QString text) const
{
    return text.replace(QLatin1String("{main}"), design_.mainTable)
        .replace(QLatin1String("{sub}"), design_.subTable)
        .replace(QLatin1String("{mx}"), design_.movementTable);
}

// ---------------------------------------------------------------- design

void TfrmClothConInPutBase::buildHeader()
{
    QWidget* box = ScrollBox1->contents();
    ui::Builder b(box);
    // slot counts cells from left to right, three to a row. Slot 4 is row 1, column 1: x = 360 + 6
    // = 366 and y = 28 + 6 = 34, with the control itself 150 further right.
    constexpr int kColumns = 3, kCell = 360, kLabel = 150, kRow = 28, kMemoRows = 3;
    int slot = 0;
    for (const ClothHeaderField& f : design_.header) {
        const QString name = fromUtf8(f.name);
        // A memo takes a row of its own, kMemoRows high.
        if (f.kind == ClothHeaderField::Memo && slot % kColumns != 0)
            slot += kColumns - slot % kColumns;
        const int x = (slot % kColumns) * kCell + 6, y = (slot / kColumns) * kRow + 6;
        b.label(QStringLiteral("Label_") + name, fromUtf8(f.label), {x, y + 3, kLabel, 20});
        const ui::Geom g{x + kLabel, y, kCell - kLabel - 10, 22};
        QWidget* w = nullptr;
        switch (f.kind) {
        case ClothHeaderField::Text:
            w = b.edit(name, g);
            break;
        case ClothHeaderField::Pick:
        case ClothHeaderField::Order:
        case ClothHeaderField::Factory: {
            auto e = b.buttonEdit(name, g);
            // A Factory field can be filled only through its picker; Pick and Order fields also
            // take typed text.
            e->setReadOnly(f.kind == ClothHeaderField::Factory);
            ui::connectGuarded(e.get(), &ui::ButtonEdit::buttonClicked, this,
                               [this, name](int) { HeaderButtonClick(name); });
            w = e;
            break;
        }
        case ClothHeaderField::TickDate:
        case ClothHeaderField::Date: {
            auto d = b.datePicker(name, g, f.kind == ClothHeaderField::TickDate);
            d->editor()->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
            w = d;
            break;
        }
        case ClothHeaderField::Memo: {
            auto m = b.memo(name, {x + kLabel, y, kColumns * kCell - kLabel - 16, kRow * kMemoRows - 6});
            m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            // Mouse presses reach the viewport and not the memo itself, so the filter sits there
            // and eventFilter compares against the same object.
            m->viewport()->installEventFilter(this);
            w = m;
            // A memo uses nine slots, eight here and one at the end of the loop. One met at slot 4
            // moves to slot 6, and the next field starts at slot 15, three rows further down.
            slot += kColumns * kMemoRows - 1;
            break;
        }
        }
        // LoadRecordToControlsEx and SaveControlsToRecordEx are called with the same 0 for this
        // box; keep the three in step.
        ui::setTag(w, 0);
        ++slot;
    }
    // Slots are rounded up to whole rows: 7 slots give 3 rows and a height of 3 * 28 + 12 = 96.
    box->setMinimumSize(kColumns * kCell + 12, (slot + kColumns - 1) / kColumns * kRow + 12);
}

void TfrmClothConInPutBase::buildLines()
{
    Tv1->addColumns(design_.lines);
    Tv1->setEditable(true);
    Tv1->setShowFooter(true);
    Tv1->setEnterMovesNext(true);
    ui::connectGuarded(Tv1, &ui::GridTableView::buttonClicked, this,
                       [this](ui::GridColumn* c, int) { LineButtonClick(c->fieldName()); });
    ui::connectGuarded(Tv1, &ui::GridTableView::editCommitted, this, &TfrmClothConInPutBase::onLineEdited);
}

// Finds a header control by name without regard to case. A name the design does not have gives
// null, which headerText turns into an empty string and setHeaderText into no action, so shared
// code may ask for fields that only some forms carry.
QWidget* TfrmClothConInPutBase::headerControl(const QString& name) const
{
    for (QWidget* w : ui::directControls(ScrollBox1))
        if (w->objectName().compare(name, Qt::CaseInsensitive) == 0 && ui::kindOf(w) != ui::ControlKind::Label)
            return w;
    return nullptr;
}

QString TfrmClothConInPutBase::headerText(const QString& name) const
{
    QWidget* w = headerControl(name);
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* m = qobject_cast<ui::Memo*>(w))
        return m->text();
    return {};
}

void TfrmClothConInPutBase::setHeaderText(const QString& name, const QString& text)
{
    QWidget* w = headerControl(name);
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(text);
    else if (auto* m = qobject_cast<ui::Memo*>(w))
        m->setText(text);
}

// Disabling ToolBar1 puts saving out of reach. The header controls stay enabled, so it is
// viewOnly_ that stops their pickers.
void TfrmClothConInPutBase::setViewOnly()
{
    viewOnly_ = true;
    ToolBar1->setEnabled(false);
    ToolBar2->setEnabled(false);
    Tv1->setEditable(false);
}

bool TfrmClothConInPutBase::eventFilter(QObject* o, QEvent* e)
{
    // A press on a memo opens its picker and is swallowed. In view-only mode it goes on to the
    // base class, so the text can still be clicked into and read.
    if (e->type() == QEvent::MouseButtonPress && !viewOnly_)
        for (const ClothHeaderField& f : design_.header)
            if (f.kind == ClothHeaderField::Memo)
                if (auto* m = qobject_cast<ui::Memo*>(headerControl(fromUtf8(f.name))); m && m->viewport() == o) {
                    ui::guard([&] { HeaderButtonClick(m->objectName()); });
                    return true;
                }
    return ui::Form::eventFilter(o, e);
}

// ---------------------------------------------------------------- opening

void TfrmClothConInPutBase::FormShow()
{
    // The stored layout comes first, because it may switch a price column on; the visibility set
    // below then has the last word.
    RestoreGridLayout(design_.layoutName, Tv1, design_.layoutFolder);
    // Prices stay out of sight (and out of the column menu) for the rights word "1"; the
    // save keeps the stored ones.
    const bool hidePrices = FormPara1.trimmed() == u"1";
    for (const QString& f : design_.priceFields)
        if (ui::GridColumn* c = Tv1->columnByField(f)) {
            c->setVisible(!hidePrices);
            c->setCustomizable(!hidePrices);
        }
    LoadContract();
}

void TfrmClothConInPutBase::LoadContract()
{
    ADOQuery1.close();
    ADOQuery1.clearParams();
    ADOQuery1.setSql(QStringLiteral("exec %1 :MainId,:WSql").arg(design_.listProc));
    // Exactly the head opened: other contracts may carry the same number.
    const QString mainId = EditMainId.trimmed();
    // Before the rows: a save made meanwhile then shows as one.
    stamp_.read(link(), EditState == 1 && CopyMode != 1 ? QStringList{mainId} : QStringList());
    ADOQuery1.setParam(QStringLiteral("MainId"), mainId);
    // Any state other than 1 sends a condition no row can meet, so a new contract starts with the
    // columns of the result but without lines.
    ADOQuery1.setParam(QStringLiteral("WSql"), EditState == 1 ? QString() : QStringLiteral(" and 1<>1 "));
    ADOQuery1.open();
    // The grid is detached while Order_Sub gets its structure and rows, and sees only the finished
    // set.
    Tv1->setDataSet(nullptr);
    CreateCdsLike(ADOQuery1, Order_Sub);
    CopyDataSetToCds(ADOQuery1, Order_Sub);
    Tv1->setDataSet(&Order_Sub);
    ADOQuery1.first();
    // The INI entry goes before the design's default. Both are set ahead of the record, which is
    // loaded into the same controls next and so has the last word.
    if (!design_.defaultSignPlace.isEmpty())
        setHeaderText(QStringLiteral("QDPalce"),
                      ui::IniFile(ui::hostPath(QStringLiteral("File.INI")))
                          .readString(QStringLiteral("合同"), QStringLiteral("签订地点"), design_.defaultSignPlace));
    LoadRecordToControlsEx(ADOQuery1, ScrollBox1, 0);
    deleted_.clear();
    // Collects the heads the save must account for: the opened one, then each further MainId found
    // on the lines. Lines under H1, H1 and h1 add a single entry, as case is ignored.
    loadedHeads_.clear();
    if (EditState == 1 && !EditMainId.trimmed().isEmpty())
        loadedHeads_ << EditMainId.trimmed();
    for (int i = 0; i < Order_Sub.recordCount(); ++i) {
        const QString head = Order_Sub.text(i, Order_Sub.indexOf(QStringLiteral("MainId"))).trimmed();
        if (!head.isEmpty() && !loadedHeads_.contains(head, Qt::CaseInsensitive))
            loadedHeads_ << head;
    }

    if (EditState == 0) {
        // The date comes from the database server and not from the local clock, and the empty
        // QTime makes it midnight.
        const QDateTime today(GetServerDate(ADOQueryTemp), QTime());
        for (const ClothHeaderField& f : design_.header)
            if (f.kind == ClothHeaderField::TickDate || f.kind == ClothHeaderField::Date)
                if (auto* d = qobject_cast<ui::DatePicker*>(headerControl(fromUtf8(f.name)))) {
                    d->setDateTime(today);
                    // A purchase contract's delivery date is written only once it is ticked.
                    d->setChecked(f.kind == ClothHeaderField::Date || same(d->objectName(), "QDTime"));
                }
    }
    if (CopyMode == 1) {
        // Every line is saved anew, under a number the operator types.
        EditMainId.clear();
        EditConNo.clear();
        // With no loaded head, numberLocked has nothing to compare and the clean-up at the end of
        // the save never considers the contract copied from. The keys cleared below make
        // SaveContract treat each line as new.
        loadedHeads_.clear();
        setHeaderText(QStringLiteral("ConNo"), QString());
        for (int i = 0; i < Order_Sub.recordCount(); ++i) {
            Order_Sub.moveTo(i);
            Order_Sub.edit();
            Order_Sub.field(QStringLiteral("SubId")).setNull();
            Order_Sub.field(QStringLiteral("MainId")).setNull();
            Order_Sub.post();
        }
        Order_Sub.first();
    }
}

// ---------------------------------------------------------------- header pickers

void TfrmClothConInPutBase::HeaderButtonClick(const QString& name)
{
    if (viewOnly_)
        return;
    for (const ClothHeaderField& f : design_.header) {
        if (name.compare(fromUtf8(f.name), Qt::CaseInsensitive) != 0)
            continue;
        switch (f.kind) {
        case ClothHeaderField::Order:
            OrderNoPropertiesButtonClick();
            return;
        case ClothHeaderField::Pick:
        case ClothHeaderField::Factory: {
            // An empty result means the picker was left without a choice, and the field keeps its
            // text.
            const auto pick = PickZdyItem(fromUtf8(f.list), fromUtf8(f.listCaption),
                                          [&](TfrmZDYHelp& p) { p.ZdyMainType = fromUtf8(f.mainType); });
            if (pick)
                setHeaderText(name, pick->name);
            return;
        }
        case ClothHeaderField::Memo: {
            const auto picked = PickZdyItems(fromUtf8(f.list), fromUtf8(f.listCaption));
            if (!picked)
                return;
            // The picked names become a numbered text that replaces the old one: A and B give
            // "1.A" and "2.B" on two lines.
            QStringList lines;
            for (const QString& n : picked->names)
                lines << QStringLiteral("%1.%2").arg(lines.size() + 1).arg(n.trimmed());
            setHeaderText(name, lines.join(u'\n'));
            return;
        }
        default:
            return;
        }
    }
}

void TfrmClothConInPutBase::OrderNoPropertiesButtonClick()
{
    OrderLinePick pick(this);
    if (!pick.run())
        return;
    // With orderImportsLines set, the ticked lines are appended to the grid and the header is
    // filled as well; otherwise only the order number of the picker's current row is taken.
    if (design_.orderImportsLines)
        ImportOrderLines(pick.rows());
    else
        setHeaderText(QStringLiteral("OrderNo"), pick.rows().field(QStringLiteral("OrderNo")).trimmed());
}

void TfrmClothConInPutBase::ImportOrderLines(db::DataSet& picked)
{
    if (picked.isEmpty())
        return;
    // The header values come from the row that is current on entry, so they must be read before
    // the loop moves it.
    setHeaderText(QStringLiteral("ConNo"), picked.field(QStringLiteral("ConNo")).trimmed());
    setHeaderText(QStringLiteral("OrderNo"), picked.field(QStringLiteral("OrderNo")).trimmed());
    setHeaderText(QStringLiteral("CompanyName"), picked.field(QStringLiteral("SYRName")).trimmed());
    setHeaderText(QStringLiteral("ConTK3"), picked.field(QStringLiteral("MPRTBZNote")).trimmed());
    // Appending moves the current row, so an open cell edit has to be finished on its own row
    // first.
    Tv1->commitPendingEdit();
    QString orderNo;
    for (int r = 0; r < picked.recordCount(); ++r) {
        picked.moveTo(r);
        if (!picked.field(QStringLiteral("Ssel")).asBool())
            continue;
        const QString no = picked.field(QStringLiteral("OrderNo")).trimmed();
        // The first ticked row fixes the order number; a later one with a different number ends
        // the import at that row.
        if (orderNo.isEmpty())
            orderNo = no;
        else if (no != orderNo) {
            ui::showMessage(kClothOrderMismatch, ui::kTitleHint);
            return;
        }
        Order_Sub.append();
        Order_Sub.field(QStringLiteral("C_CodeName")).setValue(picked.field(QStringLiteral("MPRTCodeName")).trimmed());
        Order_Sub.field(QStringLiteral("C_Spec")).setValue(picked.field(QStringLiteral("MPRTSpec")).trimmed());
        Order_Sub.field(QStringLiteral("C_Color")).setValue(picked.field(QStringLiteral("PRTColor")).trimmed());
        Order_Sub.field(QStringLiteral("Sdefstr1")).setValue(picked.field(QStringLiteral("SOrddefstr1")).trimmed());
        // Goes through numberOf so that a blank order quantity arrives as 0.
        Order_Sub.field(QStringLiteral("Qty2")).setValue(numberOf(picked.field(QStringLiteral("PRTOrderQty")).value()));
        Order_Sub.field(QStringLiteral("MainUnit")).setValue(picked.field(QStringLiteral("OrderUnit")).trimmed());
        Order_Sub.post();
    }
}

// ---------------------------------------------------------------- lines

QString TfrmClothConInPutBase::lineText(const QString& field) const
{
    // field() cannot be called on a const data set; the cast lets const methods such as
    // supplierOfLine read the current row, and nothing is changed through it.
    auto& rows = const_cast<db::DataSet&>(Order_Sub);
    return rows.field(field).trimmed();
}

// Works on the current row, so callers position Order_Sub first. An empty set is turned away
// because there is no row to edit.
void TfrmClothConInPutBase::setLineValue(const QString& field, const QVariant& value)
{
    if (Order_Sub.isEmpty())
        return;
    Order_Sub.edit();
    Order_Sub.field(field).setValue(value);
    Order_Sub.post();
}

// With supplierOnLine the answer depends on the current row, so a loop must call moveTo before
// asking. Otherwise it comes from the header and is the same for each line.
QString TfrmClothConInPutBase::supplierOfLine() const
{
    return design_.supplierOnLine ? lineText(design_.supplierField) : headerText(design_.supplierField).trimmed();
}

bool TfrmClothConInPutBase::supplierLocked()
{
    // A payment record against one movement of one line is enough to lock the supplier on the
    // whole form, not just on the line clicked. A copied contract has no loaded heads and is
    // therefore not locked until it has been saved.
    for (const QString& head : loadedHeads_) {
        const db::RowSet rs =
            link().select(sql(QStringLiteral("select count(*) from YF_Money_CR A inner join {mx} M on A.YFTypeId=M.MxId"
                                             " inner join {sub} S on S.SubId=M.SubId where S.MainId=:MainId")),
                          {{QStringLiteral("MainId"), head}});
        if (rs.toInt(0, 0) > 0)
            return true;
    }
    return false;
}

void TfrmClothConInPutBase::LineButtonClick(const QString& field)
{
    if (viewOnly_ || Order_Sub.isEmpty())
        return;
    // Text still open in a cell is committed before the picker shows, so it cannot overwrite the
    // picked value later.
    Tv1->commitPendingEdit();
    for (const ClothLinePicker& p : design_.linePickers) {
        if (field.compare(fromUtf8(p.field), Qt::CaseInsensitive) != 0)
            continue;
        if (p.kind == ClothLinePicker::Supplier) {
            if (supplierLocked()) {
                ui::showMessage(kClothSupplierPaid, ui::kTitleHint);
                return;
            }
            // Chooses between a dictionary list and TfrmZdyAttachGYS. The list pointer may lead to
            // an empty string but must not be null, as its first character is read here.
            if (*p.list) {
                const auto pick = PickZdyItem(fromUtf8(p.list), fromUtf8(p.listCaption),
                                              [&](TfrmZDYHelp& h) { h.ZdyMainType = fromUtf8(p.mainType); });
                if (pick)
                    setLineValue(field, pick->name.trimmed());
                return;
            }
            TfrmZdyAttachGYS picker(this);
            if (picker.showModal() == ui::mrOk)
                setLineValue(field, picker.Picked(QStringLiteral("ZDYName")).trimmed());
            return;
        }
        const auto pick = PickZdyItem(fromUtf8(p.list), fromUtf8(p.listCaption),
                                      [&](TfrmZDYHelp& h) { h.ZdyMainType = fromUtf8(p.mainType); });
        if (!pick)
            return;
        // Name and number go in as one row change, so the two cannot get out of step. An empty
        // codeField keeps the name alone; like p.list, it must not be null.
        Order_Sub.edit();
        Order_Sub.field(field).setValue(pick->name);
        if (*p.codeField)
            Order_Sub.field(fromUtf8(p.codeField)).setValue(pick->no);
        Order_Sub.post();
        return;
    }
}

void TfrmClothConInPutBase::onLineEdited(ui::GridColumn* column, int dataRow)
{
    if (!design_.lineAmounts || dataRow < 0)
        return;
    const QString f = column->fieldName();
    // setLineValue writes to the current row, so the edited one has to be made current before any
    // amount is computed.
    Order_Sub.moveTo(dataRow);
    const double qty = numberOf(Order_Sub.field(QStringLiteral("C_Qty")).value());
    // Quantity 3 at price 2.5 gives an amount of 7.50. Entering an amount of 10 for quantity 3
    // sets the price to 3.33 and leaves the 10 as typed. With quantity 0 an entered amount leaves
    // the price alone, which avoids a division by zero.
    if (same(f, "C_Qty") || same(f, "Price")) {
        setLineValue(QStringLiteral("JGMoney"),
                     twoDecimals(qty * numberOf(Order_Sub.field(QStringLiteral("Price")).value())));
    } else if (same(f, "JGMoney") && qty != 0.0) {
        setLineValue(QStringLiteral("Price"),
                     twoDecimals(numberOf(Order_Sub.field(QStringLiteral("JGMoney")).value()) / qty));
    }
}

void TfrmClothConInPutBase::ToolButton1Click()
{
    Tv1->commitPendingEdit();
    // The new line has no SubId, which is how SaveContract recognises that it must draw one.
    Order_Sub.append();
    Order_Sub.post();
}

void TfrmClothConInPutBase::ToolButton2Click()
{
    if (Order_Sub.isEmpty())
        return;
    Tv1->commitPendingEdit();
    const QString subId = Order_Sub.field(QStringLiteral("SubId")).trimmed();
    if (!subId.isEmpty()) {
        // An early answer for the operator. SaveContract counts again inside its transaction,
        // because goods may arrive between this click and the save.
        if (arrivalsOf(link(), design_.movementTable, subId) > 0) {
            ui::showMessage(kClothLineArrived, ui::kTitleHint);
            return;
        }
        if (!ui::askYesNo(QStringLiteral("确定要删除数据吗？"), ui::kTitleHint))
            return;
        // The row is only noted here and deleted from the table at the save, so closing without
        // saving keeps it. A line without a SubId was never stored and goes without a question.
        deleted_.append(subId);
    }
    Order_Sub.remove();
}

// ---------------------------------------------------------------- saving

bool TfrmClothConInPutBase::checkRequired()
{
    const auto refuse = [](const char* message) {
        ui::showMessage(fromUtf8(message), ui::kTitleHint);
        return false;
    };
    // Header fields are tested first, then that there is a line at all, then the line fields, one
    // required column at a time over all rows. The line loops use moveTo, so after a refusal the
    // current row is the one at fault.
    for (const ClothRequired& r : design_.required)
        if (!r.line && headerText(fromUtf8(r.field)).trimmed().isEmpty())
            return refuse(r.message);
    if (Order_Sub.isEmpty()) {
        ui::showMessage(kClothNoLines, ui::kTitleHint);
        return false;
    }
    for (const ClothRequired& r : design_.required) {
        if (!r.line)
            continue;
        for (int i = 0; i < Order_Sub.recordCount(); ++i) {
            Order_Sub.moveTo(i);
            if (lineText(fromUtf8(r.field)).isEmpty())
                return refuse(r.message);
        }
    }
    for (int i = 0; i < Order_Sub.recordCount(); ++i) {
        Order_Sub.moveTo(i);
        // A blank passes, since the save writes 0 for it; other text must be a number.
        for (const QString& f : design_.zeroWhenEmpty)
            if (!lineText(f).isEmpty() && !isNumberText(lineText(f))) {
                ui::showMessage(QStringLiteral("数值格式不正确！"), ui::kTitleHint);
                return false;
            }
        // A weight cannot be turned into metres without a width and a weight.
        if (design_.metres && same(lineText(QStringLiteral("C_Unit")), "Kg")
            && (numberOf(Order_Sub.field(QStringLiteral("MFQty")).value()) == 0.0
                || numberOf(Order_Sub.field(QStringLiteral("KZQty")).value()) == 0.0)) {
            ui::showMessage(kClothKgNeedsSize, ui::kTitleHint);
            return false;
        }
    }
    return true;
}

void TfrmClothConInPutBase::TBSaveClick()
{
    // Taking the focus away lets the control being edited finish before its value is read. Forms
    // without this field rely on the commit below alone.
    if (QWidget* d = headerControl(QStringLiteral("DeliveryDate")))
        d->setFocus();
    Tv1->commitPendingEdit();
    if (!checkRequired())
        return;
    // SaveContract has already told the operator the reason, and the form stays open with
    // everything typed.
    if (!SaveContract())
        return;
    ui::showMessage(kClothSaved, ui::kTitleHint);
    setModalResult(ui::mrOk);
}

// What arrived against a line was booked with its terms (stock records, payables): those
// terms stay as they are.
bool TfrmClothConInPutBase::checkArrivedTerms(db::Connection& conn, QString& refusal)
{
    if (design_.arrivedTerms.isEmpty())
        return true;
    for (int i = 0; i < Order_Sub.recordCount(); ++i) {
        Order_Sub.moveTo(i);
        const QString subId = lineText(QStringLiteral("SubId"));
        // Only stored lines with at least one arrival are held to their terms; new lines and those
        // nothing arrived for may change freely.
        if (subId.isEmpty() || arrivalsOf(conn, design_.movementTable, subId) == 0)
            continue;
        const db::RowSet stored =
            conn.select(sql(QStringLiteral("select M.FactoryNoName as HeadSupplier, S.* from {sub} S"
                                           " inner join {main} M on M.MainId=S.MainId where S.SubId=:SubId")),
                        {{QStringLiteral("SubId"), subId}});
        // A line that has vanished meanwhile is left to the save loop, which finds no record for
        // its SubId and refuses.
        if (stored.rowCount() == 0)
            continue;
        for (const QString& f : design_.arrivedTerms) {
            // The supplier is stored on the head as FactoryNoName and not on the line, so it is
            // read under an alias that keeps it apart from the S.* columns. The other terms
            // compare under their own names.
            const bool supplier = f.compare(design_.supplierField, Qt::CaseInsensitive) == 0;
            const QVariant before = stored.value(0, stored.indexOf(supplier ? QStringLiteral("HeadSupplier") : f));
            const QVariant now = supplier ? QVariant(supplierOfLine()) : Order_Sub.field(f).value();
            if (!sameValue(before, now)) {
                refusal = design_.arrivedTermsMessage;
                return false;
            }
        }
    }
    return true;
}

// Once yarn of the contract is in stock its number stays: the stock records are listed and
// booked under it. Compared with what is stored now, inside the save.
bool TfrmClothConInPutBase::numberLocked(db::Connection& conn)
{
    if (design_.numberLockTable.isEmpty() || EditState != 1)
        return false;
    const QString number = headerText(QStringLiteral("ConNo")).trimmed();
    for (const QString& head : loadedHeads_) {
        // Reads each head's stored number together with its count of rows in the lock table. The
        // %1 left in the text by sql() is filled by arg afterwards.
        const db::RowSet rs = conn.select(
            sql(QStringLiteral("select M.ConNo, (select count(*) from %1 D where D.MainId=M.MainId) from {main} M"
                               " where M.MainId=:MainId"))
                .arg(design_.numberLockTable),
            {{QStringLiteral("MainId"), head}});
        // A head without stock rows may be renumbered, and a change of letter case or outer blanks
        // does not count as a new number.
        if (rs.rowCount() > 0 && rs.toInt(0, 1) > 0
            && rs.text(0, 0).trimmed().compare(number, Qt::CaseInsensitive) != 0)
            return true;
    }
    return false;
}

// The order matters: the stamp test, then deletions, the rules on arrived goods, heads and lines,
// the clean-up of emptied heads, and the commit. A refusal at any step leaves through fail, which
// undoes the steps before it.
bool TfrmClothConInPutBase::SaveContract()
{
    db::Connection& conn = link();
    db::Transaction tx(conn);
    bool ended = false;
    // Rolls back before showing the message, so the transaction does not stay open while the
    // dialog waits. ended makes sure the rollback is tried at most once.
    const auto fail = [&](const QString& message) {
        if (!ended) {
            ended = true;
            try {
                tx.rollback();
            } catch (const std::exception&) {
                // The connection already dropped the transaction.
            }
        }
        ui::showMessage(message, ui::kTitleHint);
        return false;
    };
    // Keys reach the screen only after the commit, so a failed save leaves them as they were.
    QList<QPair<QString, QString>> keys;  // per line: MainId, SubId
    try {
        // Refuses when the contract was changed after LoadContract read the stamp, before a single
        // row is written.
        if (stamp_.changed(conn))
            return fail(kDocumentChanged);
        // Removes a head only once no line refers to it, so it can be run for any candidate, after
        // each deletion and again at the end.
        const QString dropEmptyHead = sql(QStringLiteral(
            "delete from {main} where MainId=:MainId and not exists (select 1 from {sub} S where S.MainId=:MainId)"));
        for (const QString& subId : deleted_) {
            if (arrivalsOf(conn, design_.movementTable, subId) > 0)
                return fail(kClothLineArrived);
            // Read before the line goes, since afterwards nothing leads from the SubId to its
            // head.
            const db::RowSet head = conn.select(sql(QStringLiteral("select MainId from {sub} where SubId=:SubId")),
                                                {{QStringLiteral("SubId"), subId}});
            conn.execute(sql(QStringLiteral("delete from {sub} where SubId=:SubId")), {{QStringLiteral("SubId"), subId}});
            // A head is never left without lines.
            if (head.rowCount() > 0)
                conn.execute(dropEmptyHead, {{QStringLiteral("MainId"), head.text(0, 0).trimmed()}});
        }
        QString refusal;
        // Both checks compare the screen with the stored values, so they have to run before the
        // loop below overwrites those.
        if (!checkArrivedTerms(conn, refusal))
            return fail(refusal);
        if (numberLocked(conn))
            return fail(kClothNumberArrived);

        const QString loadedHead = EditMainId.trimmed();
        QString sharedHead;  // one head for every line unless each line is a contract
        QHash<QString, QString> headSupplier;  // heads written by this save, with their supplier
        for (int i = 0; i < Order_Sub.recordCount(); ++i) {
            Order_Sub.moveTo(i);
            QString subId = lineText(QStringLiteral("SubId"));
            const bool newLine = subId.isEmpty();

            QString mainId;
            if (design_.supplierOnLine) {
                // A saved line stays under its own head while that head holds one supplier;
                // a line whose supplier differs from its head's other lines gets a head of its own.
                const QString own = lineText(QStringLiteral("MainId"));
                mainId = newLine ? QString() : (own.isEmpty() ? loadedHead : own);
                const auto seen = headSupplier.constFind(mainId.toLower());
                if (seen != headSupplier.cend() && seen->compare(supplierOfLine(), Qt::CaseInsensitive) != 0)
                    mainId.clear();
            } else {
                // The first line uses the opened head or has one drawn, and the following lines
                // join it through sharedHead.
                mainId = sharedHead.isEmpty() ? loadedHead : sharedHead;
            }
            // Noted before GetNextNumber fills mainId: a drawn number may lack a record, while an
            // older one without a record means the head was deleted.
            const bool drawn = mainId.isEmpty();
            if (drawn && !GetNextNumber(ADOQueryTemp, mainId, design_.mainPrefix, design_.mainTable, 2, 1))
                return fail(kClothNoMainId);
            // A shared head is written once, with the first line. With suppliers on the lines the
            // head is written for each line, since each may belong to another one.
            if (design_.supplierOnLine || sharedHead.isEmpty()) {
                db::Record main(conn);
                main.openByKey(design_.mainTable, QStringLiteral("MainId"), mainId);
                const bool loaded = !main.isEmpty();
                // A contract another station deleted meanwhile is not written again.
                if (!loaded && !drawn)
                    return fail(ui::kRowGone);
                if (loaded)
                    main.edit();
                else
                    main.append();
                main.setValue(QStringLiteral("MainId"), mainId);
                if (!design_.htType.isEmpty())
                    main.setValue(QStringLiteral("HTType"), design_.htType);
                SaveControlsToRecordEx(main, design_.mainTable, ScrollBox1, 0);
                if (loaded) {
                    main.setValue(QStringLiteral("Editer"), DName.trimmed());
                    main.setValue(QStringLiteral("EditTime"), GetServerDateTime(ADOQueryTemp));
                } else {
                    main.setValue(QStringLiteral("Filler"), DName.trimmed());
                }
                // Set after the header controls were copied, so the supplier used for the head
                // comparison is also the one stored.
                main.setValue(QStringLiteral("FactoryNoName"), supplierOfLine());
                main.post();
                sharedHead = mainId;
                headSupplier.insert(mainId.toLower(), supplierOfLine());
            }

            if (newLine && !GetNextNumber(ADOQueryTemp, subId, design_.subPrefix, design_.subTable, 3, 1))
                return fail(kClothNoSubId);
            db::Record line(conn);
            line.open(design_.subTable, QStringLiteral("SubId=:SubId"), {{QStringLiteral("SubId"), subId}});
            // Only a line whose number was just drawn may be missing. A stored SubId without a
            // record means the line was deleted meanwhile, and it is not created again.
            if (line.isEmpty() && !newLine)
                return fail(ui::kRowGone);
            if (line.isEmpty())
                line.append();
            else
                line.edit();
            // Written for existing lines too; this is what moves a line to another head.
            line.setValue(QStringLiteral("MainId"), mainId);
            line.setValue(QStringLiteral("SubId"), subId);
            if (!CopyGridRowToRecord(line, Tv1, Order_Sub, design_.subTable, 0))
                return fail(kClothSaveFailed);
            // This and the assignments below follow the copy of the grid row, so they decide the
            // final value where both write the same field.
            line.setValue(QStringLiteral("C_Unit"), lineText(QStringLiteral("C_Unit")));
            // Blank numbers are stored as 0; checkRequired has already refused text that is not a
            // number.
            for (const QString& f : design_.zeroWhenEmpty)
                line.setValue(f, numberOf(Order_Sub.field(f).value()));
            if (design_.metres) {
                // In Kg, 100 with MFQty 150 and KZQty 200 gives 100 * 1000 / (1.5 * 200) = 333.33.
                // Other units take the quantity unchanged. checkRequired refuses a zero in either
                // divisor for Kg lines, which would otherwise divide by zero here.
                const double qty = numberOf(Order_Sub.field(QStringLiteral("C_Qty")).value());
                const double width = numberOf(Order_Sub.field(QStringLiteral("MFQty")).value());
                const double weight = numberOf(Order_Sub.field(QStringLiteral("KZQty")).value());
                line.setValue(QStringLiteral("MQty"), same(lineText(QStringLiteral("C_Unit")), "Kg")
                                                          ? qty * 1000.0 / (width / 100.0 * weight)
                                                          : qty);
            }
            line.setValue(QStringLiteral("C_Note"), lineText(QStringLiteral("C_Note")));
            if (!design_.statusColumn.isEmpty())
                line.setValue(design_.statusColumn, QStringLiteral("0"));
            line.post();
            keys.append({mainId, subId});
        }
        // A loaded head whose lines all went elsewhere goes too.
        for (const QString& head : loadedHeads_)
            conn.execute(dropEmptyHead, {{QStringLiteral("MainId"), head}});
        QStringList written;
        for (const auto& k : keys)
            written << k.first;
        // Set before the commit is tried: if that throws, the catch below reports the failure
        // without a rollback of its own.
        ended = true;
        stamp_.stageWithCommit(tx, written);
    } catch (const std::exception&) {
        return fail(kClothSaveFailed);
    }
    stamp_.commit();

    deleted_.clear();
    // keys got one entry per row in row order, so entry i belongs to line i. Without this
    // write-back a second save would take the new lines for unsaved ones and insert them again.
    for (int i = 0; i < keys.size() && i < Order_Sub.recordCount(); ++i) {
        Order_Sub.moveTo(i);
        Order_Sub.edit();
        Order_Sub.field(QStringLiteral("MainId")).setValue(keys[i].first);
        Order_Sub.field(QStringLiteral("SubId")).setValue(keys[i].second);
        Order_Sub.post();
    }
    // From now on the form counts as an open contract, so saving again edits it and numberLocked
    // applies. EditMainId takes the head of the first line even when the lines spread over
    // several.
    if (!keys.isEmpty()) {
        EditMainId = keys.first().first;
        EditState = 1;
        EditConNo = headerText(QStringLiteral("ConNo")).trimmed();
        CopyMode = 0;
    }
    // Rebuilt from what was written, so heads removed by the clean-up drop out and newly drawn
    // ones are included in the next save's checks.
    loadedHeads_.clear();
    for (const auto& k : keys)
        if (!loadedHeads_.contains(k.first, Qt::CaseInsensitive))
            loadedHeads_ << k.first;
    return true;
}

// Tv1 is still read after close(), so the form object has to outlive that call.
void TfrmClothConInPutBase::TBCloseClick()
{
    close();
    SaveGridLayout(design_.layoutName, Tv1, design_.layoutFolder);
}
