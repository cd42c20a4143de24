/*
 * Builds a contract entry screen from a ConInPutDesign, which supplies the header fields, grid
 * columns, number prefix and contract kind, so one class serves export and other contracts. The
 * caller sets EditState, EditMainId and CopyMode before showing; FormShow then loads the rows,
 * fills defaults for a new contract or turns a loaded one into an unsaved copy. Header pickers and
 * grid buttons fill the controls and Order_Sub. The save checks them, then writes header and lines
 * in one transaction, with stamp_ telling whether the contract changed since it was read. An empty
 * EditMainId is what makes a save create a new contract.
 */
#include "module/orders/ConInPutBase.h"

#include "module/common/BtnEdit.h"
#include "module/common/GridLayout.h"
#include "module/common/OperRules.h"
#include "module/common/U_Fun.h"
#include "module/host/U_DataLink.h"
#include "module/orders/EntryParts.h"
#include "module/orders/OrderLink.h"
#include "module/pickers/DictionaryPick.h"
#include "module/pickers/U_ZdyAttachCP.h"
#include "module/pickers/U_ZdyAttachment.h"
#include "platform/data/Connection.h"
#include "platform/data/Types.h"
#include "platform/ui/Builder.h"
#include "platform/ui/Guard.h"

#include <QDateTimeEdit>
#include <QEvent>

namespace {

// Stands in the number field until the first save. It is not empty, so a new contract passes the
// number checks in ToolButton1Click and TBSaveClick; SaveSalesContract then replaces it with the
// generated number.
const QString kNewConNo = QStringLiteral("自动生成");

using orders::link;

}  // namespace

// ScrollBox1 and Tv1 must exist before buildHeader and buildLines, which put their controls and
// columns into them. The queries all use link(), the same connection the save transaction runs on,
// so reads made during a save see its uncommitted rows.
TfrmConInPutBase::TfrmConInPutBase(const ConInPutDesign& design, QWidget* owner)
    : ui::Form(owner),
      ADOCmd(link()),
      ADOTemp(link()),
      ADOQuery1(link()),
      design_(design)
{
    setObjectName(design_.formName);
    setCaption(design_.caption);
    DefaultSeller = design_.defaultSeller;
    DefaultPlace = design_.defaultPlace;
    resize(1100, 720);

    ui::Builder b(this);
    ToolBar1 = b.toolBar(QStringLiteral("ToolBar1"));
    TBSave = ToolBar1->addButton(QStringLiteral("TBSave"), QStringLiteral("保存"), 7);
    TBClose = ToolBar1->addButton(QStringLiteral("TBClose"), QStringLiteral("关闭"), 21);
    ScrollBox1 = b.scrollBox(QStringLiteral("ScrollBox1"), {0, 0, 1100, 300}).align(ui::Align::Top);
    ToolBar2 = b.toolBar(QStringLiteral("ToolBar2"));
    ToolButton1 = ToolBar2->addButton(QStringLiteral("ToolButton1"), QStringLiteral("增行"), 3);
    ToolButton2 = ToolBar2->addButton(QStringLiteral("ToolButton2"), QStringLiteral("删行"), 17);
    ToolButton3 = ToolBar2->addButton(QStringLiteral("ToolButton3"), QStringLiteral("一键替换"), 11);
    // FormCreate: the grid fills the client area below the header.
    cxGrid1 = b.add<ui::Grid>(QStringLiteral("cxGrid1")).align(ui::Align::Client);
    Tv1 = cxGrid1->view();
    Tv1->setObjectName(QStringLiteral("Tv1"));

    buildHeader();
    buildLines();

    ui::connectGuarded(TBSave, &QAction::triggered, this, &TfrmConInPutBase::TBSaveClick);
    ui::connectGuarded(TBClose, &QAction::triggered, this, &TfrmConInPutBase::TBCloseClick);
    ui::connectGuarded(ToolButton1, &QAction::triggered, this, &TfrmConInPutBase::ToolButton1Click);
    ui::connectGuarded(ToolButton2, &QAction::triggered, this, &TfrmConInPutBase::ToolButton2Click);
    ui::connectGuarded(ToolButton3, &QAction::triggered, this, &TfrmConInPutBase::ToolButton3Click);
}

TfrmConInPutBase::~TfrmConInPutBase()
{
    // Members of the form are destroyed before Qt deletes the child widgets, so the grid must let
    // go of its data set first or it would outlive the rows it points to.
    Tv1->setDataSet(nullptr);
}

// FormShow restores the grid layout from this folder and TBCloseClick saves to it, so both must
// keep using the same method.
QString TfrmConInPutBase::layoutFolder() const { return QStringLiteral("生产指示单管理"); }

// ---------------------------------------------------------------- design

void TfrmConInPutBase::buildHeader()
{
    QWidget* box = ScrollBox1->contents();
    ui::Builder b(box);
    // Fields fill rows of four cells from left to right. Slot 5 falls in column 1 of row 1: its
    // label starts at x = 276, y = 32, and its editor at x = 376 with a width of 160.
    constexpr int kColumns = 4, kCell = 270, kLabel = 100, kRow = 26;
    int slot = 0;
    for (const ConHeaderField& f : design_.header) {
        const QString name = QString::fromUtf8(f.name);
        const int x = (slot % kColumns) * kCell + 6, y = (slot / kColumns) * kRow + 6;
        const ui::Geom g{x + kLabel, y, kCell - kLabel - 10, 22};
        QWidget* w = nullptr;
        switch (f.kind) {
        case ConHeaderField::Date: {
            auto d = b.datePicker(name, g);
            d->editor()->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
            w = d;
            break;
        }
        case ConHeaderField::Code: {
            auto c = b.add<TBtnEditC>(name, g);
            c->setReadOnly(f.pickOnly);
            if (f.dblClick)
                c->installEventFilter(this);
            // The customer field has its own picker, which fills many other fields. The other code
            // fields share SYRNameBtnUpClick, which tells them apart by the hint set further down.
            if (name.compare(QLatin1String("CustomerNoName"), Qt::CaseInsensitive) == 0)
                ui::connectGuarded(c.get(), &TBtnEditC::OnBtnUpClick, this,
                                   &TfrmConInPutBase::CustomerNoNameBtnUpClick);
            else
                ui::connectGuarded(c.get(), &TBtnEditC::OnBtnUpClick, this, &TfrmConInPutBase::SYRNameBtnUpClick);
            ui::connectGuarded(c.get(), &TBtnEditC::OnBtnDnClick, this, &TfrmConInPutBase::CustomerNoNameBtnDnClick);
            w = c;
            break;
        }
        case ConHeaderField::Fixed:
        case ConHeaderField::Text:
            w = b.edit(name, g).enabled(f.kind == ConHeaderField::Text);
            break;
        }
        // LoadRecordToControlsEx and SaveControlsToRecordEx are called with this same 2, so the
        // three places must change together.
        ui::setTag(w, 2);
        if (f.hint)
            ui::setHint(w, QString::fromUtf8(f.hint));
        w->setVisible(f.visible);
        // A hidden field is still created and tagged but takes no slot, so the next visible field
        // gets the same position and the header shows no gap.
        if (f.visible) {
            b.label(QStringLiteral("Label_") + name, QString::fromUtf8(f.label), {x, y + 3, kLabel, 20});
            ++slot;
        }
    }
    // Adding kColumns - 1 before dividing rounds the row count up: 9 visible fields give 12 / 4 =
    // 3 rows and a height of 3 * 26 + 12 = 90.
    box->setMinimumSize(kColumns * kCell + 12, (slot + kColumns - 1) / kColumns * kRow + 12);

    // The classification columns: not bound, their texts follow fixed rules.
    CPTanLi = b.checkBox(QStringLiteral("CPTanLi"), QStringLiteral("弹力")).visible(false);
    CPRanYin = b.comboBox(QStringLiteral("CPRanYin"), {}, {QStringLiteral("染色"), QStringLiteral("印花"),
                                                          QStringLiteral("无")}, false)
                   .visible(false);
    CPType = b.comboBox(QStringLiteral("CPType"), {}, {QStringLiteral("针织布"), QStringLiteral("梭织布")}, false)
                 .visible(false);
    // These controls are hidden, so unless a stored row is loaded the starting state is what gets
    // saved: 染色, 针织布 and, with the box unchecked, 无弹.
    CPRanYin->setCurrentIndex(0);
    CPType->setCurrentIndex(0);
}

void TfrmConInPutBase::buildLines()
{
    Tv1->addColumns(design_.lines);
    Tv1->setEditable(true);
    Tv1->setShowFooter(true);
    Tv1->setEnterMovesNext(true);
    // The product code fills several columns from its own picker. Other button columns pass their
    // field name to LineListButtonClick, which does nothing for a name outside its table.
    ui::connectGuarded(Tv1, &ui::GridTableView::buttonClicked, this, [this](ui::GridColumn* c) {
        if (c->fieldName().compare(QLatin1String("PRTCode"), Qt::CaseInsensitive) == 0)
            ProductButtonClick();
        else
            LineListButtonClick(c->fieldName());
    });
    ui::connectGuarded(Tv1, &ui::GridTableView::editCommitted, this, &TfrmConInPutBase::onLineEdited);
}

QWidget* TfrmConInPutBase::headerControl(const QString& name) const
{
    return orderentry::BoundControl(ScrollBox1, name);
}

// A field the design does not have, or one that is not a line edit, reads as empty text. The
// required fields checked in TBSaveClick must therefore exist in each design that is meant to
// save.
QString TfrmConInPutBase::headerText(const QString& name) const
{
    if (auto* e = qobject_cast<QLineEdit*>(headerControl(name)))
        return e->text();
    return {};
}

// A name without a matching line edit is skipped silently. This lets the fill methods use one list
// of columns for designs whose headers differ.
void TfrmConInPutBase::setHeaderText(const QString& name, const QString& text)
{
    if (auto* e = qobject_cast<QLineEdit*>(headerControl(name))) {
        e->setText(text);
        e->setCursorPosition(0);  // a long account number reads from its first digit
    }
}

TBtnEditC* TfrmConInPutBase::codeEdit(const QString& name) const
{
    return qobject_cast<TBtnEditC*>(headerControl(name));
}

// Code fields marked dblClick install this filter, so a double click opens the picker as the up
// button does. Returning true keeps the event from the editor, which would otherwise select a
// word. The call has its own guard because it does not come through connectGuarded.
bool TfrmConInPutBase::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonDblClick)
        if (auto* edit = qobject_cast<TBtnEditC*>(o)) {
            ui::guard([&] { SYRNameBtnUpClick(edit); });
            return true;
        }
    return ui::Form::eventFilter(o, e);
}

// ---------------------------------------------------------------- opening

void TfrmConInPutBase::SetViewOnly()
{
    // Hiding and disabling controls does not cover each way in, such as a grid button, so the
    // handlers that change data also test this flag themselves.
    viewOnly_ = true;
    TBSave->setVisible(false);
    ToolBar2->setVisible(false);
    ScrollBox1->setEnabled(false);
    Tv1->setEditable(false);
    Tv1->setRowSelect(true);
}

void TfrmConInPutBase::FormShow()
{
    RestoreGridLayout(design_.layoutName, Tv1, layoutFolder());
    LoadSalesContract();
}

// EditState 1 loads the contract in EditMainId, and 0 starts an empty one with defaults. CopyMode
// 99 needs EditState 1 on entry: the source is loaded in full, and only at the end does the state
// become 0, after the defaults block has been passed over, so copied values are not replaced by
// defaults.
void TfrmConInPutBase::LoadSalesContract()
{
    const QString id = EditMainId.trimmed();
    // Before the rows: a save made meanwhile then shows as one.
    stamp_.read(link(), EditState == 1 ? QStringList{id} : QStringList());
    ADOQuery1.close();
    ADOQuery1.clearParams();
    if (EditState == 1) {
        ADOQuery1.setSql(QStringLiteral("select * from JYOrderCon_Sub where MainId=:id"));
        ADOQuery1.setParam(QStringLiteral("id"), id);
    } else {
        // The condition is never true, so no rows come back, but the result still carries the
        // table's columns, which Order_Sub needs before lines can be added.
        ADOQuery1.setSql(QStringLiteral("select * from JYOrderCon_Sub where 1<>1"));
    }
    ADOQuery1.open();
    orderentry::LoadLines(ADOQuery1, Order_Sub, Tv1);

    ADOQuery1.close();
    ADOQuery1.setSql(QStringLiteral("select * from JYOrderCon_Main where MainId=:id"));
    ADOQuery1.setParam(QStringLiteral("id"), id);
    ADOQuery1.open();
    LoadRecordToControlsEx(ADOQuery1, ScrollBox1, 2);
    // The loader fills the controls without going through setHeaderText, so the cursor is set back
    // here to make long texts show their beginning.
    for (QWidget* w : ui::directControls(ScrollBox1))
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->setCursorPosition(0);
    if (!ADOQuery1.isEmpty()) {
        loadClassification(ADOQuery1);
        setHeaderText(QStringLiteral("CPZHName"), ADOQuery1.field(QStringLiteral("CPZHName")).trimmed());
        // The export seller's code is its Chinese name, given by the picker and not stored.
        if (!design_.exportKind)
            if (TBtnEditC* seller = codeEdit(QStringLiteral("SYRName")))
                seller->CodeText = ADOQuery1.field(QStringLiteral("SYRCode")).trimmed();
    }

    // The order decides which default wins: the design's own values replace the common ones, and
    // DefaultPlace replaces the design's place. The seller comes last, and its details overwrite
    // their columns even with empty text when no earlier contract for that seller is found.
    if (EditState == 0) {
        const QDateTime now = GetServerDateTime(ADOTemp);
        if (auto* d = qobject_cast<ui::DatePicker*>(headerControl(QStringLiteral("OrdDate"))))
            d->setDateTime(now);
        // The delivery date starts ten days after the server's date, so 1 March gives 11 March
        // whatever the workstation clock says.
        if (auto* d = qobject_cast<ui::DatePicker*>(headerControl(QStringLiteral("DlyDate"))))
            d->setDateTime(now.addDays(10));
        setHeaderText(QStringLiteral("ConPerson1"), DName.trimmed());
        setHeaderText(QStringLiteral("CPZHName"), {});
        setHeaderText(QStringLiteral("ConNo"), kNewConNo);
        setHeaderText(QStringLiteral("QtyNote"), QStringLiteral("+-3%"));
        for (const auto& [name, text] : design_.newDefaults)
            setHeaderText(name, text);
        if (!DefaultPlace.isEmpty())
            setHeaderText(QStringLiteral("FromPlace"), DefaultPlace);
        setHeaderText(QStringLiteral("SYRName"), DefaultSeller);
        fillSellerDetails(DefaultSeller);
    }

    // Clearing EditMainId makes the next save insert a new header, and dropping the line keys
    // makes it insert lines too; with the old keys kept, the save would reach the source
    // contract's rows. The stamp is read again for no contract because the source is no longer
    // being edited.
    if (CopyMode == 99) {
        EditState = 0;
        EditMainId.clear();
        setHeaderText(QStringLiteral("ConPerson1"), DName.trimmed());
        setHeaderText(QStringLiteral("ConNo"), kNewConNo);
        // Only the name goes back to the default; address, bank, contacts and code stay as
        // copied, so the operator corrects them rather than types them again.
        setHeaderText(QStringLiteral("SYRName"), DefaultSeller);
        orderentry::DropLineKeys(Order_Sub);
        stamp_.read(link(), {});
    }
}

void TfrmConInPutBase::loadClassification(const db::Query& main)
{
    const QString tanLi = main.field(QStringLiteral("CPTanLi")).trimmed();
    CPTanLi->setChecked(tanLi == QStringLiteral("弹力"));
    const QString ranYin = main.field(QStringLiteral("CPRanYin")).trimmed();
    // Any text other than the two known ones, including an empty one, becomes index 2.
    // saveClassification writes nothing for that index, so an unknown stored text survives a load
    // and save.
    CPRanYin->setCurrentIndex(ranYin == QStringLiteral("染色") ? 0 : ranYin == QStringLiteral("印花") ? 1 : 2);
    const QString type = main.field(QStringLiteral("CPType")).trimmed();
    if (type == QStringLiteral("针织布"))
        CPType->setCurrentIndex(0);
    else if (type == QStringLiteral("梭织布"))
        CPType->setCurrentIndex(1);
}

void TfrmConInPutBase::saveClassification(db::Record& record) const
{
    record.setValue(QStringLiteral("CPTanLi"), CPTanLi->isChecked() ? QStringLiteral("弹力") : QStringLiteral("无弹"));
    if (CPRanYin->currentIndex() == 0)
        record.setValue(QStringLiteral("CPRanYin"), QStringLiteral("染色"));
    else if (CPRanYin->currentIndex() == 1)
        record.setValue(QStringLiteral("CPRanYin"), QStringLiteral("印花"));
    if (CPType->currentIndex() == 0)
        record.setValue(QStringLiteral("CPType"), QStringLiteral("针织布"));
    else if (CPType->currentIndex() == 1)
        record.setValue(QStringLiteral("CPType"), QStringLiteral("梭织布"));
}

// The latest contract (by FillTime) matching one column gives the listed columns; none
// gives empty texts.
static void fillFromLatest(db::Query& q, const QString& where, const db::Params& params,
                           const QStringList& columns,
                           const std::function<void(const QString&, const QString&)>& set)
{
    // The query is shared with other lookups, so the old result and parameters are cleared first.
    // The where text is joined into the SQL as it stands: callers pass a fixed condition and give
    // the values as parameters under the names used in it.
    q.close();
    q.clearParams();
    q.setSql(QStringLiteral("select top 1 * from JYOrderCon_Main where ") + where +
             QStringLiteral(" order by FillTime desc"));
    for (const auto& [name, value] : params)
        q.setParam(name, value);
    q.open();
    for (const QString& c : columns)
        set(c, q.isEmpty() ? QString() : q.field(c).trimmed());
}

void TfrmConInPutBase::fillSellerDetails(const QString& sellerName)
{
    // Limiting the search to this design's kind keeps details from contracts of another kind out
    // of the header. fillCustomerBank has no such limit and takes the customer's latest contract
    // of any kind.
    fillFromLatest(ADOTemp, QStringLiteral("SYRName=:n and MPRTType=:k"),
                   {{QStringLiteral("n"), sellerName}, {QStringLiteral("k"), design_.kind}}, design_.sellerDetails,
                   [this](const QString& c, const QString& v) { setHeaderText(c, v); });
}

void TfrmConInPutBase::fillBankDetails(const QString& bankNo)
{
    fillFromLatest(ADOTemp, QStringLiteral("BankNo=:n and MPRTType=:k"),
                   {{QStringLiteral("n"), bankNo}, {QStringLiteral("k"), design_.kind}}, design_.bankDetails,
                   [this](const QString& c, const QString& v) { setHeaderText(c, v); });
}

void TfrmConInPutBase::fillCustomerBank(const QString& customerName)
{
    fillFromLatest(ADOTemp, QStringLiteral("CustomerNoName=:n"), {{QStringLiteral("n"), customerName}},
                   {QStringLiteral("CTMBankNo"), QStringLiteral("CTMBankName")},
                   [this](const QString& c, const QString& v) { setHeaderText(c, v); });
}

// ---------------------------------------------------------------- header pickers

void TfrmConInPutBase::SYRNameBtnUpClick(TBtnEditC* edit)
{
    if (!edit)
        return;
    if (viewOnly_)
        return;
    // A double click reaches this method for any code field, so the customer field is sent on to
    // its own picker here.
    if (edit->objectName().compare(QLatin1String("CustomerNoName"), Qt::CaseInsensitive) == 0) {
        CustomerNoNameBtnUpClick();
        return;
    }
    // The hint carries the dictionary type and the picker's caption. The seller's type is only a
    // marker: it is swapped for OrdDefStr2, the list actually opened, and the seller flag keeps
    // the original meaning for the steps below.
    const ZdyHint h = SplitZdyHint(ui::hint(edit));
    QString type = h.type;
    const bool seller = type == QLatin1String("SYRName");
    if (seller)
        type = QStringLiteral("OrdDefStr2");
    const bool bank = type == QLatin1String("BankNo");
    const auto pick = PickZdyItem(type, h.caption, [&](TfrmZDYHelp& p) {
        if (seller) {
            p.V1Name->setCaption(QStringLiteral("中文名称"));
            p.V1Note->setCaption(QStringLiteral("英文名称"));
        }
        p.ShowNote = seller || bank;
    });
    if (!pick)
        return;
    if (seller) {
        // In an export contract the field shows the English name from the note and keeps the
        // Chinese name in CodeText; otherwise the picked name is shown. The details are then
        // looked up by the shown text, since that is what earlier contracts hold in SYRName.
        if (design_.exportKind) {
            edit->setText(pick->note);
            edit->CodeText = pick->name;
        } else {
            edit->setText(pick->name);
        }
        fillSellerDetails(edit->text());
        return;
    }
    edit->setText(pick->name);
    // Both the list type and the control's name are checked, so another field that opens the bank
    // list gets its own text without replacing the seller's bank details.
    if (bank && edit->objectName().compare(QLatin1String("BankNo"), Qt::CaseInsensitive) == 0)
        fillBankDetails(pick->name);
}

void TfrmConInPutBase::CustomerNoNameBtnUpClick()
{
    if (viewOnly_)
        return;
    TfrmZdyAttachment picker(this);
    picker.KhTypeFilter.clear();
    if (picker.showModal() != ui::mrOk)
        return;
    TBtnEditC* customer = codeEdit(QStringLiteral("CustomerNoName"));
    const QString name = picker.Picked(QStringLiteral("ZDYName"));
    customer->setText(name);
    customer->CodeText = picker.Picked(QStringLiteral("ZDYCode"));
    // TBSaveClick refuses a contract whose condefstr10 is empty, so this short name has to be
    // filled along with the customer. The remaining picker fields go to different columns
    // depending on the contract kind.
    setHeaderText(QStringLiteral("condefstr10"), picker.Picked(QStringLiteral("ZDYNameZ")));
    if (design_.exportKind) {
        setHeaderText(QStringLiteral("ConPerson2"), picker.Picked(QStringLiteral("DEFstr4")));
        setHeaderText(QStringLiteral("conDefstr2"), picker.Picked(QStringLiteral("DEFNote2")));
        setHeaderText(QStringLiteral("conDefstr3"), picker.Picked(QStringLiteral("DEFstr1")));
        setHeaderText(QStringLiteral("conDefstr4"), picker.Picked(QStringLiteral("DEFstr3")));
    } else {
        setHeaderText(QStringLiteral("CTMAddress"), picker.Picked(QStringLiteral("DEFNote2")));
        setHeaderText(QStringLiteral("CTMTelNo"), picker.Picked(QStringLiteral("DEFstr1")));
        setHeaderText(QStringLiteral("CTMFaxNo"), picker.Picked(QStringLiteral("DEFstr3")));
        fillCustomerBank(name);
    }
}

void TfrmConInPutBase::CustomerNoNameBtnDnClick(TBtnEditC* edit)
{
    if (!edit)
        return;
    if (viewOnly_)
        return;
    // Text and code are cleared together, because a code left behind an empty name could still be
    // saved. Details that a picker filled into other fields stay.
    edit->clear();
    edit->CodeText.clear();
}

// ---------------------------------------------------------------- lines

void TfrmConInPutBase::setLineValue(const QString& field, const QVariant& value)
{
    // The value goes to the data set's current record, so the caller must already have moved to
    // the wanted line. With no lines or no focused row nothing is written.
    if (Order_Sub.isEmpty() || Tv1->focusedRow() < 0)
        return;
    Order_Sub.edit();
    Order_Sub.field(field).setValue(value);
    Order_Sub.post();
}

void TfrmConInPutBase::ProductButtonClick()
{
    if (Order_Sub.isEmpty())
        return;
    if (viewOnly_)
        return;
    // Text still in the cell editor is stored before the picker opens, so the picked values are
    // written after it and not under it.
    Tv1->commitPendingEdit();
    TfrmZdyAttachCP picker(this);
    if (picker.showModal() == ui::mrOk) {
        Order_Sub.edit();
        Order_Sub.field(QStringLiteral("PRTCode")).setValue(picker.Picked(QStringLiteral("ZDYCode")));
        Order_Sub.field(QStringLiteral("PRTCodeName")).setValue(picker.Picked(QStringLiteral("ZDYName")));
        Order_Sub.field(QStringLiteral("PRTspec")).setValue(picker.Picked(QStringLiteral("DEFstr1")));
        Order_Sub.field(QStringLiteral("PRTMF")).setValue(picker.Picked(QStringLiteral("DEFstr7")));
        Order_Sub.field(QStringLiteral("PRTKZ")).setValue(picker.Picked(QStringLiteral("DEFstr8")));
        Order_Sub.post();
    }
}

void TfrmConInPutBase::LineListButtonClick(const QString& field)
{
    struct ListOf {
        const char* field;
        const char* type;
        const char* caption;
    };
    // Each row ties a grid column to the dictionary type it picks from and the picker's caption. A
    // new list column needs an entry here, or its button has no effect.
    static const ListOf lists[] = {{"PRTMF", "MPRTMF", "门幅信息"},
                                   {"PRTKZ", "MPRTKZ", "克重信息"},
                                   {"OrderUnit", "OrderUnit", "数量单位"},
                                   {"PriceUnit", "PriceUnit", "价格单位"}};
    for (const ListOf& l : lists) {
        if (field.compare(QLatin1String(l.field), Qt::CaseInsensitive) != 0)
            continue;
        if (Order_Sub.isEmpty() || viewOnly_)
            return;
        Tv1->commitPendingEdit();
        const bool priceUnit = field.compare(QLatin1String("PriceUnit"), Qt::CaseInsensitive) == 0;
        const auto pick = PickZdyItem(QString::fromUtf8(l.type), QString::fromUtf8(l.caption), [&](TfrmZDYHelp& p) {
            // Users without high rights can choose a price unit but get no buttons to add, change
            // or delete entries in that list.
            if (priceUnit && !HasHighRights()) {
                p.TBAdd->setVisible(false);
                p.TBEdit->setVisible(false);
                p.TBDel->setVisible(false);
            }
        });
        if (pick)
            setLineValue(QString::fromUtf8(l.field), pick->name);
        return;
    }
}

void TfrmConInPutBase::onLineEdited(ui::GridColumn* column, int dataRow)
{
    if (!design_.storeCellsAtOnce || dataRow < 0)
        return;
    const QString f = column->fieldName();
    const bool number = f.compare(QLatin1String("PRTOrderQty"), Qt::CaseInsensitive) == 0 ||
                        f.compare(QLatin1String("PRTPrice"), Qt::CaseInsensitive) == 0;
    if (!number)
        return;
    // setLineValue writes to the current record, so the data set must first move to the edited
    // row. Clearing the price in row 2, for example, then stores 0 in that row instead of leaving
    // it empty.
    Order_Sub.moveTo(dataRow);
    if (Order_Sub.field(f).trimmed().isEmpty())
        setLineValue(f, 0.0);
}

void TfrmConInPutBase::ToolButton1Click()
{
    if (viewOnly_)
        return;
    if (headerText(QStringLiteral("ConNo")).trimmed().isEmpty()) {
        ui::showMessage(QStringLiteral("合同号不能为空!"));
        return;
    }
    Tv1->commitPendingEdit();
    // The count is taken before the row is copied: with 3 lines present, the new one gets XHNo 4.
    // The edits below rely on the copy being the current record; they clear what belongs to the
    // single line, such as colour and quantity, and keep the product data.
    const int n = Order_Sub.recordCount();
    DuplicateGridRow(Tv1, Order_Sub);
    Order_Sub.edit();
    Order_Sub.field(QStringLiteral("XHNo")).setValue(QString::number(n + 1));
    Order_Sub.field(QStringLiteral("PRTColor")).setValue(QString());
    Order_Sub.field(QStringLiteral("PRTOrderQty")).setNull();
    Order_Sub.field(QStringLiteral("OrderUnit")).setValue(QStringLiteral("M"));
    Order_Sub.field(QStringLiteral("PriceUnit")).setValue(design_.currency);
    Order_Sub.field(QStringLiteral("SOrdDefStr4")).setNull();
    Order_Sub.post();
}

void TfrmConInPutBase::ToolButton2Click()
{
    if (Order_Sub.isEmpty())
        return;
    if (viewOnly_)
        return;
    Tv1->commitPendingEdit();
    const QString subId = Order_Sub.field(QStringLiteral("SubId")).trimmed();
    // A line without a SubId has not been saved yet, so it only has to leave the grid. A saved
    // line is deleted from the database at once after the question, and closing without saving
    // does not bring it back.
    if (subId.isEmpty()) {
        Order_Sub.remove();
        return;
    }
    // A line a production order was made from stays: deleting it would leave the order
    // line pointing at nothing.
    ADOTemp.close();
    ADOTemp.clearParams();
    ADOTemp.setSql(QStringLiteral("select count(*) as n from JYOrder_Sub where Sorddefstr10=:id"));
    ADOTemp.setParam(QStringLiteral("id"), subId);
    ADOTemp.open();
    if (ADOTemp.field(QStringLiteral("n")).asInt() > 0) {
        ui::showMessage(QStringLiteral("此明细已下生产指示单，不能删除！"));
        return;
    }
    if (!ui::askYesNo(QStringLiteral("确定要删除数据吗？")))
        return;
    ADOCmd.close();
    ADOCmd.clearParams();
    ADOCmd.setSql(QStringLiteral("delete from JYOrderCon_Sub where SubId=") + db::quoted(subId));
    ADOCmd.execute();
    Order_Sub.remove();
}

void TfrmConInPutBase::ToolButton3Click()
{
    if (Order_Sub.isEmpty())
        return;
    if (viewOnly_)
        return;
    Tv1->commitPendingEdit();
    FillColumnDown(Tv1, Order_Sub);
}

// ---------------------------------------------------------------- saving

void TfrmConInPutBase::TBSaveClick()
{
    if (viewOnly_)
        return;
    // Moving the focus ends the edit in the control being typed in, so its value is complete
    // before the checks and the save read it.
    if (QWidget* d = headerControl(QStringLiteral("OrdDate")))
        d->setFocus();
    Tv1->commitPendingEdit();
    if (headerText(QStringLiteral("ConNo")).trimmed().isEmpty()) {
        ui::showMessage(QStringLiteral("合同号不能为空！"));
        return;
    }
    if (headerText(QStringLiteral("condefstr10")).trimmed().isEmpty()) {
        ui::showMessage(QStringLiteral("客户简称不能为空！"));
        return;
    }
    // A contract sells: a negative quantity or price is a typing error, never a return.
    for (int r = 0; r < Order_Sub.recordCount(); ++r) {
        // The move makes the checked line current, and a failed check leaves it there, so the
        // operator lands on the line the message is about. Zero passes both checks.
        Order_Sub.moveTo(r);
        if (Order_Sub.field(QStringLiteral("PRTOrderQty")).asFloat() < 0) {
            ui::showMessage(QStringLiteral("数量不能为负数！"));
            return;
        }
        if (Order_Sub.field(QStringLiteral("PRTPrice")).asFloat() < 0) {
            ui::showMessage(QStringLiteral("单价不能为负数！"));
            return;
        }
    }
    if (SaveSalesContract())
        ui::showMessage(QStringLiteral("保存成功！"));
}

bool TfrmConInPutBase::SaveSalesContract()
{
    // What a rolled-back save must not leave behind: keys and a number that no longer exist.
    const QString oldMainId = EditMainId;
    const QString oldConNo = headerText(QStringLiteral("ConNo"));
    // The old values are declared before tx, so they still exist whenever it runs this undo step.
    // Without it, a failed first save would leave an unused number on screen and the next attempt
    // would start from a wrong state.
    orderentry::SaveTransaction tx(link(), [&] {
        EditMainId = oldMainId;
        setHeaderText(QStringLiteral("ConNo"), oldConNo);
    });
    QStringList lineKeys;
    QString key;
    try {
        const bool isNew = EditMainId.trimmed().isEmpty();
        // The stamp was read before the rows were loaded. If another station has saved this
        // contract since then, the save stops here instead of overwriting that work.
        if (!isNew && stamp_.changed(link()))
            return tx.fail(kDocumentChanged);
        if (isNew) {
            QString conNo;
            if (!GetNextNumber(ADOTemp, key, design_.mainPrefix, QStringLiteral("JYOrderCon_Main"), 3, 1) ||
                !GetNextNumber(ADOTemp, conNo, QStringLiteral("XV"), QStringLiteral("JYOrderCon_Main"), 3, 1))
                return tx.fail(QStringLiteral("取最大号失败!"));
            // The number goes into the control because SaveControlsToRecordEx takes ConNo from the
            // screen. This must happen before the header is written, or the placeholder text would
            // be stored.
            setHeaderText(QStringLiteral("ConNo"), conNo.toUpper());
        } else {
            key = EditMainId.trimmed();
        }

        db::Record main(link());
        main.openByKey(QStringLiteral("JYOrderCon_Main"), QStringLiteral("MainId"), EditMainId.trimmed());
        // Deleted by another station while open here: writing it again would make a
        // contract without its filler, which nobody could then see or edit.
        if (!isNew && main.isEmpty())
            return tx.fail(QStringLiteral("该合同已被删除，不能保存！"));
        if (!isNew)
            main.edit();
        else
            main.append();
        main.setValue(QStringLiteral("MainId"), key);
        SaveControlsToRecordEx(main, QStringLiteral("JYOrderCon_Main"), ScrollBox1, 2);
        saveClassification(main);
        if (!design_.exportKind)
            if (TBtnEditC* seller = codeEdit(QStringLiteral("SYRName")))
                main.setValue(QStringLiteral("SYRCode"), seller->CodeText.trimmed());
        if (!isNew) {
            main.setValue(QStringLiteral("Editer"), DName.trimmed());
            main.setValue(QStringLiteral("EditTime"), GetServerDateTime(ADOTemp));
        } else {
            main.setValue(QStringLiteral("Filler"), DName.trimmed());
        }
        // fillSellerDetails and fillBankDetails search by this column, so a contract stored with
        // another kind would not serve as a source for this design's defaults.
        main.setValue(QStringLiteral("MPRTType"), design_.kind);
        main.post();

        ADOTemp.close();
        ADOTemp.clearParams();
        ADOTemp.setSql(QStringLiteral("select MainId from JYOrderCon_Main where ConNo=:c"));
        ADOTemp.setParam(QStringLiteral("c"), headerText(QStringLiteral("ConNo")).trimmed());
        ADOTemp.open();
        // The check runs after the post, so this contract's own row is counted: 1 means the number
        // is unique, and 2 or more means another contract has it too. Failing here undoes the
        // header just written.
        if (ADOTemp.recordCount() >= 2)
            return tx.fail(QStringLiteral("合同号重复!"));

        const auto written = orderentry::WriteLines(
            tx, ADOTemp, Tv1, Order_Sub, key,
            {QStringLiteral("JYOrderCon_Sub"), QStringLiteral("JYOrderCon_Sub"), QStringLiteral("JB"), {}, 4,
             QStringLiteral("该合同明细已被删除，不能保存！")},
            [this](db::Record& line) {
                line.setValue(QStringLiteral("PRTCode"), Order_Sub.field(QStringLiteral("PRTCode")).value());
            });
        // WriteLines was given tx and the message for a vanished line, so there is no second
        // failure call here. An empty result must stop the save before the commit.
        if (!written)
            return false;
        lineKeys = *written;
        tx.commitWith(stamp_, {key});
    } catch (const std::exception&) {
        return tx.fail(QStringLiteral("保存失败！"));
    }

    // Only a committed save hands its keys to the screen.
    stamp_.commit();
    // With the keys handed back, a second save from the same window updates this contract and its
    // lines. Without them it would insert everything again.
    EditMainId = key;
    orderentry::HandBackKeys(Order_Sub, lineKeys, key);
    return true;
}

// The layout is stored under the design's layout name, the one FormShow restores from, so designs
// with different names keep separate column settings.
void TfrmConInPutBase::TBCloseClick()
{
    close();
    SaveGridLayout(design_.layoutName, Tv1, layoutFolder());
}
