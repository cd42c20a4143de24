/*
 * Edits one sample in a modal dialog: the header sits in controls on Panel1, the lines in
 * Order_Sub under the grid. OpenFanYangSample sets EditMainId and CopyMode before showing the
 * form, FormShow then loads through LoadSample, and TBSaveClick checks the input before SaveSample
 * writes header, removed lines and remaining lines in one transaction. An empty EditMainId means a
 * new sample, which gets its key and number during the save. stamp_ is read at loading and
 * compared at saving, so that changes made elsewhere in between are noticed.
 */
#include "module/orders/U_FanYangList_Sub.h"

#include "module/common/BtnEdit.h"
#include "module/common/GridLayout.h"
#include "module/common/U_Fun.h"
#include "module/host/U_DataLink.h"
#include "module/orders/ConInPutLines.h"
#include "module/orders/EntryParts.h"
#include "module/orders/OrderLink.h"
#include "module/pickers/DictionaryPick.h"
#include "module/pickers/U_ZdyAttachment.h"
#include "platform/data/Record.h"
#include "platform/data/Types.h"
#include "platform/ui/Builder.h"
#include "platform/ui/Guard.h"

#include <QDateTimeEdit>
#include <QEvent>

#include <memory>

namespace {

const QString kLayoutFolder = QStringLiteral("放样指示单录入");
const QString kMain = QStringLiteral("JYOrderFY_Main");
const QString kSub = QStringLiteral("JYOrderFY_Sub");
// The answer of the number procedure that makes drawSequence fall back to the general counter.
const QString kNoSequence = QStringLiteral("XXX");

using orders::link;

// One header control of Panel1, bound to its same-named column through Tag 2.
struct HeaderField {
    // Decides which control buildHeader creates; an entry that names no kind becomes a plain text
    // box.
    enum Kind { Text, Date, Pick, Number, Combo };
    const char* name;
    const char* label;
    Kind kind = Text;
    const char* zdyType = nullptr;  // Pick: the dictionary list, and its caption below
    const char* zdyCaption = nullptr;
};

using H = HeaderField;
// The order here is the order on the screen, four to a row, after the order number in slot 0.
// CustomerNo is the fifth entry, so it takes slot 5: second row, second column. The name becomes
// the control's object name, by which the pickers, the checks and the load and save find it.
const HeaderField kHeader[] = {
    {"ConNo", "合同编号"},
    {"OrdDate", "制单日期", H::Date},
    {"DLYDate", "交货日期", H::Date},
    {"CustomerNoName", "客户", H::Pick},
    {"CustomerNo", "客户简称"},
    {"OrdDefStr1", "业务组", H::Pick, "YEWUZU", "业务组"},
    {"OrdDefStr2", "生产组", H::Pick, "SHENGCHANZU", "生产组"},
    {"OrdDefStr3", "SEASON", H::Pick, "SEASON", "SEASON"},
    {"MPRTCode", "产品编号", H::Pick, "MPRTCode", "产品编号"},
    {"MPRTCodeName", "产品名称", H::Pick, "MPRTCodeName", "产品名称"},
    {"MPRTKuanNO", "PO#& 款号"},
    {"MPRTMF", "门幅", H::Pick, "MPRTMF", "门幅"},
    {"MPRTKZ", "克重", H::Pick, "MPRTKZ", "克重"},
    {"CPCFBi", "成份"},
    {"PBFactory", "坯布厂", H::Pick, "Factory", "坯布厂"},
    {"RanFactory", "染厂", H::Pick, "Factory", "染厂"},
    {"OrdDefStr5", "测试标准", H::Pick, "CESHIBZ", "测试标准"},
    {"MPRTSL", "缩水率", H::Pick, "MPRTSL", "缩水率"},
    {"MPRTNiuDu", "扭力", H::Pick, "MPRTNiuDu", "扭力"},
    {"MPRTPH", "PH值", H::Pick, "MPRTPH", "PH值"},
    {"MPRTColorLaoDu3", "沾色牢度", H::Pick, "MPRTColorLaoDu3", "沾色牢度"},
    {"MPRTColorLaoDu4", "水洗牢度", H::Pick, "MPRTColorLaoDu4", "水洗牢度"},
    {"MPRTColorLaoDu1", "干磨", H::Pick, "MPRTColorLaoDu1", "干磨"},
    {"MPRTColorLaoDu2", "湿磨", H::Pick, "MPRTColorLaoDu2", "湿磨"},
    {"MPRTDingPoLv", "非氯漂色牢度", H::Pick, "MPRTDingPoLv", "顶破率"},
    {"OrdDefStr4", "沙子", H::Pick, "SHAZI", "沙子"},
    {"OrdDefStr6", "币种", H::Pick, "CYTP", "币种"},
    {"orddefstr7", "结算方式", H::Combo},
    {"OrdQty1", "制网费", H::Number},
    {"OrdQty2", "网数", H::Number},
    {"OrdQty3", "数码喷印费", H::Number},
    {"OrdQty5", "匹样费", H::Number},
    {"OrdQty6", "快递费", H::Number},
    {"OrdQty7", "扣款", H::Number},
};

// Finds the table entry of a control, ignoring case as the names here are not written uniformly.
// Returns null for a control that is not in the table, such as the order number or the memos.
const HeaderField* headerField(const QString& name)
{
    for (const HeaderField& f : kHeader)
        if (name.compare(QLatin1String(f.name), Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

QList<ui::ColumnSpec> lineColumns()
{
    using namespace coninput;
    // The two button columns, PRTColor and OrderUnit, are the ones LineButtonClick answers;
    // another button column would need its own branch there.
    return {
        fixed("v1XHNo", "序号", "XHNo", 40),
        text("v1SOrddefstr1", "款号", "SOrddefstr1"),
        button("v1PRTColor", "颜色", "PRTColor"),
        text("v1SOrddefstr4", "颜色(英文)", "SOrddefstr4", 100),
        text("v1PRTHX", "花型花号", "PRTHX"),
        number("v1PRTOrderQty", "匹样数量", "PRTOrderQty", true),
        button("v1OrderUnit", "数量单位", "OrderUnit", 70),
        number("v1PRTPRice", "面料单价", "PRTPRice"),
        number("v1SOrdQty1", "实际出货", "SOrdQty1", true),
        number("v1SOrdQty2", "成品寄出", "SOrdQty2", true),
        text("v1SOrddefstr3", "工厂编号", "SOrddefstr3"),
        text("v1SOrddefstr5", "选项", "SOrddefstr5"),
        text("v1SOrdDefNote1", "备注", "SOrdDefNote1", 150),
    };
}

}  // namespace

// Builds the form without data. Panel1 must exist before buildHeader fills it, and the grid
// receives its rows later, when LoadSample hands Tv1 and Order_Sub to LoadLines.
TFrmFanYangListSub::TFrmFanYangListSub(QWidget* owner)
    : ui::Form(owner),
      ADOQueryTemp(link()),
      ADOQueryMain(link())
{
    setObjectName(QStringLiteral("FrmFanYangListSub"));
    setCaption(QStringLiteral("放样指示单录入"));
    resize(1100, 720);

    ui::Builder b(this);
    ToolBar1 = b.toolBar(QStringLiteral("ToolBar1"));
    TBSave = ToolBar1->addButton(QStringLiteral("TBSave"), QStringLiteral("保存"), 7);
    TBClose = ToolBar1->addButton(QStringLiteral("TBClose"), QStringLiteral("关闭"), 21);
    Panel1 = b.panel(QStringLiteral("Panel1"), {0, 0, 1100, 330}).align(ui::Align::Top);
    ToolBar2 = b.toolBar(QStringLiteral("ToolBar2"));
    ToolButton1 = ToolBar2->addButton(QStringLiteral("ToolButton1"), QStringLiteral("增行"), 3);
    ToolButton2 = ToolBar2->addButton(QStringLiteral("ToolButton2"), QStringLiteral("删行"), 17);
    cxGrid1 = b.add<ui::Grid>(QStringLiteral("cxGrid1")).align(ui::Align::Client);
    Tv1 = cxGrid1->view();
    Tv1->setObjectName(QStringLiteral("Tv1"));

    buildHeader();
    Tv1->addColumns(lineColumns());
    Tv1->setEditable(true);
    Tv1->setShowFooter(true);
    Tv1->setEnterMovesNext(true);

    ui::connectGuarded(TBSave, &QAction::triggered, this, &TFrmFanYangListSub::TBSaveClick);
    ui::connectGuarded(TBClose, &QAction::triggered, this, &TFrmFanYangListSub::TBCloseClick);
    ui::connectGuarded(ToolButton1, &QAction::triggered, this, &TFrmFanYangListSub::ToolButton1Click);
    ui::connectGuarded(ToolButton2, &QAction::triggered, this, &TFrmFanYangListSub::ToolButton2Click);
    ui::connectGuarded(Tv1, &ui::GridTableView::buttonClicked, this,
                       [this](ui::GridColumn* c) { LineButtonClick(c); });
}

TFrmFanYangListSub::~TFrmFanYangListSub()
{
    // Order_Sub is a member and goes before the child widgets do, so the grid has to let go of it
    // here.
    Tv1->setDataSet(nullptr);
}

void TFrmFanYangListSub::buildHeader()
{
    ui::Builder b(Panel1);
    constexpr int kColumns = 4, kCell = 270, kLabel = 90, kRow = 26;
    const auto place = [&](int slot) {
        // Slots run left to right, then down. Slot 5 lies in column 1 of row 1, which gives x =
        // 270 + 6 = 276 and y = 26 + 6 = 32.
        const int x = (slot % kColumns) * kCell + 6, y = (slot / kColumns) * kRow + 6;
        return std::pair{x, y};
    };
    const auto field = [&](int slot) {
        const auto [x, y] = place(slot);
        // The input starts after the 90 pixels of its label and keeps a gap of 10 before the next
        // cell, which leaves 170.
        return ui::Geom{x + kLabel, y, kCell - kLabel - 10, 22};
    };
    const auto label = [&](int slot, const QString& name, const char* text) {
        const auto [x, y] = place(slot);
        b.label(QStringLiteral("Label_") + name, QString::fromUtf8(text), {x, y + 3, kLabel, 20});
    };

    int slot = 0;
    label(slot, QStringLiteral("OrderNo"), "放样单号");
    // The label takes the slot first and the control then advances it; the other way round the
    // label would stand one cell further. The number is disabled because SaveSample composes it.
    OrderNo = b.edit(QStringLiteral("OrderNo"), field(slot++)).enabled(false);
    OrderNo->setText(kFYAutoNumber);
    for (const HeaderField& f : kHeader) {
        const QString name = QString::fromUtf8(f.name);
        label(slot, name, f.label);
        const ui::Geom g = field(slot++);
        QWidget* w = nullptr;
        switch (f.kind) {
        case H::Text:
            w = b.edit(name, g);
            break;
        case H::Date: {
            auto d = b.datePicker(name, g);
            d->editor()->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
            w = d;
            break;
        }
        case H::Pick: {
            auto e = b.add<TBtnEditA>(name, g);
            // The picker fields share one handler, which tells them apart by object name.
            ui::connectGuarded(e.get(), &TBtnEditA::OnBtnClick, this, &TFrmFanYangListSub::HeaderButtonClick);
            w = e;
            break;
        }
        case H::Number:
            w = b.currencyEdit(name, g);
            break;
        case H::Combo:
            w = b.comboBox(name, g, {QString(), QStringLiteral("免费"), QStringLiteral("大货试样")}, false);
            break;
        }
        // The tag marks the control for LoadRecordToControlsEx and SaveControlsToRecordEx, which
        // are called with the same 2. OrderNo is left without it, so loading and saving handle the
        // number explicitly.
        ui::setTag(w, 2);
    }

    // The memos share the last rows; the check box is kept hidden.
    const int y = (slot + kColumns - 1) / kColumns * kRow + 6;
    // The 34 table entries and the order number fill 35 slots, rounded up to 9 rows, so y is 9 *
    // 26 + 6 = 240. Each memo gets half of the 1080 pixels less label and gap: 438.
    const int memoW = kColumns * kCell / 2 - kLabel - 12;
    b.label(QStringLiteral("Label_MPRTTeBieNote"), QStringLiteral("注意事项"), {6, y + 3, kLabel, 20});
    auto notes = b.memo(QStringLiteral("MPRTTeBieNote"), {6 + kLabel, y, memoW, 56}).tag(2);
    // The text area of a memo receives the mouse events in its viewport, so a filter on the memo
    // itself would miss the double click.
    notes->viewport()->installEventFilter(this);
    const int x2 = kColumns * kCell / 2 + 6;
    b.label(QStringLiteral("Label_Note"), QStringLiteral("备注"), {x2, y + 3, kLabel, 20});
    b.memo(QStringLiteral("Note"), {x2 + kLabel, y, memoW, 56}).tag(2);
    // Hidden but tagged, so its value still travels with the record when loading and saving.
    b.checkBox(QStringLiteral("OrdFlag1"), QStringLiteral("是否计算费用")).tag(2).visible(false);
    Panel1->setMinimumHeight(y + 64);
}

QWidget* TFrmFanYangListSub::headerControl(const QString& name) const
{
    return orderentry::BoundControl(Panel1, name);
}

// Gives an empty text for an unknown name or another kind of control, which the required-field
// check in TBSaveClick then treats as not filled in.
QString TFrmFanYangListSub::headerText(const QString& name) const
{
    QWidget* w = headerControl(name);
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* m = qobject_cast<ui::Memo*>(w))
        return m->text();
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentText();
    return {};
}

// The counterpart of headerText; an unknown name or another kind of control is passed over without
// a message.
void TFrmFanYangListSub::setHeaderText(const QString& name, const QString& text)
{
    QWidget* w = headerControl(name);
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(text);
    else if (auto* m = qobject_cast<ui::Memo*>(w))
        m->setText(text);
    else if (auto* c = qobject_cast<ui::ComboBox*>(w))
        c->setText(text);
}

bool TFrmFanYangListSub::eventFilter(QObject* o, QEvent* e)
{
    // The control is looked up first, since there may be none to compare with. The cast relies on
    // buildHeader having created this name as a memo.
    if (e->type() == QEvent::MouseButtonDblClick && headerControl(QStringLiteral("MPRTTeBieNote")) &&
        o == static_cast<ui::Memo*>(headerControl(QStringLiteral("MPRTTeBieNote")))->viewport()) {
        ui::guard([this] { MPRTTeBieNoteDblClick(); });
        // The event ends here, so the memo does not also select the word under the mouse.
        return true;
    }
    return ui::Form::eventFilter(o, e);
}

// ---------------------------------------------------------------- opening

void TFrmFanYangListSub::FormShow()
{
    // The saved column layout is applied before the lines are loaded.
    RestoreGridLayout(caption() + QStringLiteral("Tv1"), Tv1, kLayoutFolder);
    LoadSample();
}

void TFrmFanYangListSub::LoadSample()
{
    const QDateTime now = GetServerDateTime(ADOQueryTemp);
    // Defaults for a new sample. They are set before the query, so a record that is found
    // overwrites them and an empty id, which finds none, leaves them standing.
    for (const char* d : {"OrdDate", "DLYDate"})
        if (auto* p = qobject_cast<ui::DatePicker*>(headerControl(QString::fromLatin1(d))))
            p->setDateTime(now);
    if (auto* flag = qobject_cast<QCheckBox*>(headerControl(QStringLiteral("OrdFlag1"))))
        flag->setChecked(true);  // a new sample is charged; a loaded one keeps its value

    // For a copy this is still the key of the source, because its rows have to be read. The stamp
    // then gets an empty list: a copy is saved as a new sample, so later changes to the source do
    // not matter to it.
    const QString id = EditMainId.trimmed();
    // Before the rows: a save made meanwhile then shows as one.
    stamp_.read(link(), CopyMode == 99 ? QStringList() : QStringList{id});
    ADOQueryMain.close();
    ADOQueryMain.clearParams();
    ADOQueryMain.setSql(QStringLiteral("select * from JYOrderFY_Main where MainId=:id"));
    ADOQueryMain.setParam(QStringLiteral("id"), id);
    ADOQueryMain.open();
    if (!ADOQueryMain.isEmpty()) {
        LoadRecordToControlsEx(ADOQueryMain, Panel1, 2);
        // Set by hand because the number carries no tag, and the settlement method because it goes
        // through the combo box's own setText with the padding removed.
        OrderNo->setText(ADOQueryMain.field(QStringLiteral("OrderNo")).trimmed());
        setHeaderText(QStringLiteral("orddefstr7"), ADOQueryMain.field(QStringLiteral("orddefstr7")).trimmed());
    }

    ADOQueryMain.close();
    // The parameter set for the header query is kept and serves this statement too; clearing the
    // parameters here would leave :id without a value.
    ADOQueryMain.setSql(QStringLiteral("select * from JYOrderFY_Sub where MainId=:id order by SubId"));
    ADOQueryMain.open();
    orderentry::LoadLines(ADOQueryMain, Order_Sub, Tv1);
    // The list belongs to the sample that was on the screen before; its keys must not be deleted
    // with this one.
    removedLines_.clear();

    // Done after loading, when the source key is no longer needed. With EditMainId empty the save
    // takes the path for a new sample and draws a fresh key and number.
    if (CopyMode == 99) {
        EditMainId.clear();
        OrderNo->setText(kFYAutoNumber);
        orderentry::DropLineKeys(Order_Sub);
    }
    if (!Order_Sub.isEmpty())
        Order_Sub.first();
}

// ---------------------------------------------------------------- pickers

void TFrmFanYangListSub::HeaderButtonClick(TBtnEditA* edit)
{
    // The customer has its own picker, since one choice fills two fields; its table entry
    // therefore names no dictionary list.
    if (edit->objectName().compare(QLatin1String("CustomerNoName"), Qt::CaseInsensitive) == 0)
        return CustomerNoNameBtnClick();
    const HeaderField* f = headerField(edit->objectName());
    if (!f || !f->zdyType)
        return;
    // A cancelled pick returns nothing and leaves the text as it was.
    if (const auto pick = PickZdyItem(QString::fromUtf8(f->zdyType), QString::fromUtf8(f->zdyCaption)))
        edit->setText(pick->name);
}

void TFrmFanYangListSub::CustomerNoNameBtnClick()
{
    TfrmZdyAttachment picker(this);
    picker.KhTypeFilter.clear();
    if (picker.showModal() != ui::mrOk)
        return;
    // Full and short name are written together so that they belong to the same customer. The save
    // requires both, and the short one ends up in the order number.
    setHeaderText(QStringLiteral("CustomerNoName"), picker.Picked(QStringLiteral("ZDYName")));
    setHeaderText(QStringLiteral("CustomerNo"), picker.Picked(QStringLiteral("ZDYNameZ")));
}

void TFrmFanYangListSub::MPRTTeBieNoteDblClick()
{
    const auto picked = PickZdyItems(QStringLiteral("MPRTTeBieNote"), QStringLiteral("注意事项"));
    if (!picked)
        return;
    // Numbers the picked items in their order: picks A and B become "1.A" and "2.B" on two lines.
    // The result replaces the memo's previous text; a cancelled pick leaves it alone.
    QStringList lines;
    for (const QString& name : picked->names)
        lines << QStringLiteral("%1.%2").arg(lines.size() + 1).arg(name);
    setHeaderText(QStringLiteral("MPRTTeBieNote"), lines.join(u'\n'));
}

// Writes one field of the current line and posts at once, so the line is never left in edit state
// between two calls. The caller makes sure that there is a current line.
void TFrmFanYangListSub::setLineValue(const QString& field, const QVariant& value)
{
    Order_Sub.edit();
    Order_Sub.field(field).setValue(value);
    Order_Sub.post();
}

void TFrmFanYangListSub::LineButtonClick(ui::GridColumn* column)
{
    if (Order_Sub.isEmpty())
        return;
    // A value still being typed goes into the line first, so it cannot overwrite the picked one
    // afterwards.
    Tv1->commitPendingEdit();
    const QString f = column->fieldName();
    if (f.compare(QLatin1String("PRTColor"), Qt::CaseInsensitive) == 0) {
        // The list is shown with its note column, captioned as the English name, so one pick fills
        // both colour fields of the line.
        const auto pick = PickZdyItem(QStringLiteral("OrdColor"), QStringLiteral("颜色"), [](TfrmZDYHelp& p) {
            p.ShowNote = true;
            p.V1Name->setCaption(QStringLiteral("中文名称"));
            p.V1Note->setCaption(QStringLiteral("英文名称"));
        });
        if (pick) {
            setLineValue(QStringLiteral("PRTColor"), pick->name);
            setLineValue(QStringLiteral("SOrddefstr4"), pick->note);
        }
    } else if (f.compare(QLatin1String("OrderUnit"), Qt::CaseInsensitive) == 0) {
        if (const auto pick = PickZdyItem(QStringLiteral("OrderUnit"), QStringLiteral("数量单位")))
            setLineValue(QStringLiteral("OrderUnit"), pick->name);
    }
}

// ---------------------------------------------------------------- lines

void TFrmFanYangListSub::ToolButton1Click()
{
    Tv1->commitPendingEdit();
    // Counted before the new row is added: with 3 lines the new one gets number 4. The new row
    // starts as a duplicate, so its number has to be replaced.
    const int n = Order_Sub.recordCount();
    DuplicateGridRow(Tv1, Order_Sub);
    setLineValue(QStringLiteral("XHNo"), QString::number(n + 1));
}

void TFrmFanYangListSub::ToolButton2Click()
{
    if (Order_Sub.isEmpty())
        return;
    Tv1->commitPendingEdit();
    if (!ui::askYesNo(QStringLiteral("确定要删除数据吗？")))
        return;
    // A saved line goes with the next save, so a sample is never left without lines.
    const QString subId = Order_Sub.field(QStringLiteral("SubId")).trimmed();
    // A line without SubId was never stored, so removing it from the grid is enough.
    if (!subId.isEmpty())
        removedLines_ << subId;
    Order_Sub.remove();
}

// ---------------------------------------------------------------- saving

void TFrmFanYangListSub::TBSaveClick()
{
    if (!TBSave->isVisible())
        return;  // view mode
    Tv1->commitPendingEdit();
    struct Check {
        const char* field;
        const char* message;
    };
    // Checked in this order, and the first gap stops the save with its message. The short customer
    // name and the group are also parts of the order number.
    static const Check checks[] = {{"CustomerNo", "客户简称不能为空"},
                                   {"CustomerNoName", "客户不能为空"},
                                   {"OrdDefStr1", "业务组不能为空"}};
    if (OrderNo->text().trimmed().isEmpty()) {
        ui::showMessage(QStringLiteral("放样单号不能为空"));
        return;
    }
    for (const Check& c : checks)
        if (headerText(QString::fromLatin1(c.field)).trimmed().isEmpty()) {
            ui::showMessage(QString::fromUtf8(c.message));
            return;
        }
    if (Order_Sub.isEmpty()) {
        ui::showMessage(QStringLiteral("明细不能为空"));
        return;
    }
    const int color = Order_Sub.indexOf(u"PRTColor");
    // One line without a colour stops the whole save before anything is written.
    for (int r = 0; r < Order_Sub.recordCount(); ++r)
        if (Order_Sub.text(r, color).trimmed().isEmpty()) {
            ui::showMessage(QStringLiteral("颜色不能为空"));
            return;
        }
    if (!SaveSample())
        return;
    ui::showMessage(kFYSaved);
    // This result is what makes OpenFanYangSample return true to its caller.
    setModalResult(ui::mrOk);
}

// Returns the part of the order number that follows the group, or an empty text if no number could
// be had; SaveSample then fails with kFYNoNumber. The stored procedure is asked first, the general
// counter only when it answers with kNoSequence.
QString TFrmFanYangListSub::drawSequence(const QString& group)
{
    ADOQueryTemp.close();
    ADOQueryTemp.clearParams();
    ADOQueryTemp.setSql(QStringLiteral("exec P_Get_MaxFYNo ") + db::quoted(group));
    ADOQueryTemp.open();
    const QString seq = ADOQueryTemp.field(QStringLiteral("maxStr")).trimmed();
    if (seq != kNoSequence)
        return seq;
    // The counter's number is the prefix (group and year) followed by the sequence.
    const QString prefix = group + GetServerDate(ADOQueryTemp).toString(QStringLiteral("yy"));
    // For group A in 2025 the prefix is A25. A counter value of A25007 would be returned as 25007:
    // the year stays, while the group is cut off because SaveSample puts it in front again.
    QString number;
    if (!GetNextNumber(ADOQueryTemp, number, prefix, kMain, 3, 0) || !number.startsWith(group, Qt::CaseInsensitive))
        return {};
    return number.mid(group.size());
}

bool TFrmFanYangListSub::SaveSample()
{
    // A rolled-back save leaves no key or number on the screen that the database does not hold.
    const QString oldMainId = EditMainId;
    const QString oldOrderNo = OrderNo->text();
    // The callback refers to the two saved values, so they are declared before the transaction and
    // outlive it.
    orderentry::SaveTransaction tx(link(), [&] {
        EditMainId = oldMainId;
        OrderNo->setText(oldOrderNo);
    });

    QString key = EditMainId.trimmed();
    QStringList lineKeys;
    try {
        // Decided before GetNextNumber fills the key; afterwards a new sample could no longer be
        // told from a loaded one.
        const bool isNew = key.isEmpty();
        const QDateTime now = GetServerDateTime(ADOQueryTemp);
        if (isNew) {
            if (!GetNextNumber(ADOQueryTemp, key, QStringLiteral("FY"), kMain, 3, 1))
                return tx.fail(kFYNoNumber);
            const QString group = headerText(QStringLiteral("OrdDefStr1")).trimmed();
            const QString seq = drawSequence(group);
            if (seq.isEmpty())
                return tx.fail(kFYNoNumber);
            // Group A, sequence 25007 and customer XYZ give PA25007XYZ. The number is composed
            // once: later saves keep it even if the customer changes.
            OrderNo->setText(QStringLiteral("P") + group + seq + headerText(QStringLiteral("CustomerNo")).trimmed());
        }

        db::Record main(link());
        main.openByKey(kMain, QStringLiteral("MainId"), key);
        // Deleted by another station while open here: writing it again would bring back a
        // sample the list already let go.
        if (!isNew && main.isEmpty())
            return tx.fail(kFYDeleted);
        // Comes after the test for a deleted sample, so that case gets its own message instead of
        // the one for a changed document.
        if (!isNew && stamp_.changed(link()))
            return tx.fail(kDocumentChanged);
        if (isNew) {
            main.append();
            main.setValue(QStringLiteral("Filler"), DName.trimmed());
            main.setValue(QStringLiteral("Filltime"), now);
        } else {
            // Another station may have audited it since the list was loaded.
            if (main.field(QStringLiteral("Status")).trimmed() == u"1")
                return tx.fail(kFYAudited);
            main.edit();
            main.setValue(QStringLiteral("Editer"), DName.trimmed());
            main.setValue(QStringLiteral("EditTime"), now);
        }
        main.setValue(QStringLiteral("OrderNo"), OrderNo->text().trimmed());
        main.setValue(QStringLiteral("MainId"), key);
        // An audited sample was refused above, so this cannot take an audit back; it also gives a
        // new sample its starting status.
        main.setValue(QStringLiteral("Status"), QStringLiteral("0"));
        SaveControlsToRecordEx(main, kMain, Panel1, 2);
        main.post();

        // Runs inside the same transaction, so the lines come back if a later step fails. The
        // condition on MainId keeps the delete within this sample.
        for (const QString& gone : removedLines_)
            link().execute(QStringLiteral("delete from JYOrderFY_Sub where SubId=:s and MainId=:m"),
                           {{QStringLiteral("s"), gone}, {QStringLiteral("m"), key}});

        const auto written = orderentry::WriteLines(
            tx, ADOQueryTemp, Tv1, Order_Sub, key,
            {kSub, QStringLiteral("JYOrderfy_Sub"), QStringLiteral("FY"), kFYSaveFailed, 4, kFYLineDeleted},
            [this](db::Record& line) {
                // A blank number cell is stored as 0, so the quantities and the price of a saved
                // line are not left null.
                for (const char* f : {"PRTOrderQty", "PRTPrice", "SOrdQty1", "SOrdQty2"}) {
                    const db::DataField v = Order_Sub.field(QString::fromLatin1(f));
                    line.setValue(QString::fromLatin1(f), v.trimmed().isEmpty() ? 0.0 : v.asFloat());
                }
            });
        // No tx.fail here: WriteLines was given the transaction and the failure messages itself.
        if (!written)
            return false;
        lineKeys = *written;
        tx.commitWith(stamp_, {key});
    } catch (const std::exception&) {
        // A failure in any step above lands here, so header, deletions and lines are saved
        // together or not at all.
        return tx.fail(kFYSaveFailed);
    }

    // Only a committed save hands its keys to the screen.
    stamp_.commit();
    EditMainId = key;
    // These deletions are committed now and must not be repeated by another save.
    removedLines_.clear();
    orderentry::HandBackKeys(Order_Sub, lineKeys, key);
    return true;
}

void TFrmFanYangListSub::TBCloseClick()
{
    // Saved under the name and folder that FormShow reads.
    SaveGridLayout(caption() + QStringLiteral("Tv1"), Tv1, kLayoutFolder);
    close();
}

// ---------------------------------------------------------------- opening from the lists

bool OpenFanYangSample(QWidget* owner, const QString& mainId, FanYangOpen mode)
{
    // Opens the dialog and waits for it. The caller keeps no pointer: the form is destroyed on
    // return, and the result is true just when a save closed it.
    auto f = std::make_unique<TFrmFanYangListSub>(owner);
    // A new sample ignores the key passed in. A copy keeps it for now, because LoadSample needs it
    // to read the source before clearing it.
    f->EditMainId = mode == FanYangOpen::New ? QString() : mainId.trimmed();
    if (mode == FanYangOpen::Copy)
        f->CopyMode = 99;
    if (QWidget* group = f->headerControl(QStringLiteral("OrdDefStr1")))
        group->setEnabled(mode != FanYangOpen::Edit);  // the number keeps matching its group
    if (mode == FanYangOpen::View) {
        // View mode locks the header and the grid and hides the buttons. The hidden save button
        // also serves as the flag that TBSaveClick tests.
        f->ToolBar2->setVisible(false);
        f->TBSave->setVisible(false);
        f->Panel1->setEnabled(false);
        f->Tv1->setEditable(false);
    }
    return f->showModal() == ui::mrOk;
}
