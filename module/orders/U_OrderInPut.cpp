/*
 * Builds and runs the production order entry, one form with a header over JYOrder_Main and a grid
 * of lines over JYOrder_Sub. The kHeader table drives the header: buildHeader makes a control from
 * each entry, and loading, saving and the fills then find these controls by column name. FormShow
 * calls LoadProductionOrder, which fills the screen for a new, edited or copied order according to
 * EditState and CopyMode. Edits and line removals stay in memory (Order_Sub, removed_) until
 * TBSaveClick has checked them and SaveProductionOrder writes them in one transaction. Keys and
 * numbers reach the form's state for good only once that transaction has committed.
 */
#include "module/orders/U_OrderInPut.h"

#include "module/common/BtnEdit.h"
#include "module/common/DispatchReceivable.h"
#include "module/common/GridLayout.h"
#include "module/common/U_Fun.h"
#include "module/host/U_DataLink.h"
#include "module/orders/ConInPutLines.h"
#include "module/orders/EntryParts.h"
#include "module/orders/OrderLink.h"
#include "module/orders/OrderRefs.h"
#include "module/pickers/DictionaryPick.h"
#include "module/pickers/U_ZdyAttachCP.h"
#include "module/pickers/U_ZdyAttachment.h"
#include "platform/data/Connection.h"
#include "platform/data/Number.h"
#include "platform/data/Types.h"
#include "platform/ui/Builder.h"
#include "platform/ui/Guard.h"

#include <QDateTimeEdit>
#include <QEvent>
#include <QHash>
#include <QPlainTextEdit>

namespace {

// Stands in OrderNo until the first save draws a real number. It is not blank, so a new order
// passes the order number checks in TBSaveClick and ToolButton1Click.
const QString kNewOrderNo = QStringLiteral("自动生成");
// An order of this kind may be saved without a contract number; TBSaveClick skips both contract
// checks for it.
const QString kSampleKind = QStringLiteral("打样");
// FormShow restores the grid layout under this name and folder and TBCloseClick saves it there, so
// both must use the same pair.
const QString kLayoutName = QStringLiteral("指示单录入AAA");
const QString kLayoutFolder = QStringLiteral("生产指示单管理");
// Contract numbers of at most this length (a Chinese character counting two) do not search.
constexpr int kMinConSearch = 3;

using orders::link;

// Compares without regard to case, because column names are spelled in differing case across the
// tables and the code.
bool is(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

using F = OrderHeaderField;

// Each name is both the control's object name and its column, so renaming one breaks the lookups
// by name. The order is the layout: visible fields take slots from left to right, four to a row,
// and an entry marked as beside must follow the edit whose slot it shares. Visible fields belong
// before the first memo, because the memos' top is fixed from the slots counted up to there.
const QList<OrderHeaderField> kHeader = {
    {"ConNo", "合 同 号："},
    {"OrderNo", "指示单号：", F::Fixed},
    {"CustomerNoName", "客    户：", F::Code, "CustomerNo", true},
    {"RanFactory", "生产工厂：", F::Code, "Factory/生产工厂", true},
    {"DLYDate", "交货日期：", F::Date},
    {"MPRTCode", "产品编号：", F::Code, "MPRTCode/产品编号", true},
    {"MPRTCodeName", "面料名称：", F::Code, nullptr, true},
    {"MPRTSpec", "规    格：", F::Code, "MPRTSpec/规格"},
    {"MPRTMF", "门    幅：", F::Code, "MPRTMF/门幅"},
    {"MPRTKZ", "克    重：", F::Code, "MPRTKZ/克重"},
    {"YCLFactory", "原料工厂：", F::Code, "Factory/原料工厂", true},
    {"OrdDate", "制单日期：", F::Date},
    {"PBFactory", "坯 布 厂：", F::Code, "Factory/坯布厂", true},
    {"MPRTChuanY", "船    样：", F::Code, "MPRTChuanY/船样", true},
    {"HZLFactory", "后整理厂：", F::Code, "Factory/后整理厂", true},
    {"OrdPerson2", "业 务 员：", F::Code, "OrdPerson2/业务员"},
    {"MPRTQtyNote", "数量溢短：", F::Code, "MPRTQtyNote/数量说明", true},
    {"orddefstr1", "缸    样：", F::Code, "orddefstr1/缸样", true},
    {"OrdDefDate3", "缸样交期：", F::Date},
    {"orddefstr3", "正    码："},
    {"orddefstr4", "", F::Code, "ZMTYPE/正码", false, true},
    {"orddefstr2", "短    码："},
    {"MPRTKaiJian", "", F::Code, "MPRTKaiJian/开剪", false, true},
    {"OrdPerson1", "跟 单 员：", F::Code, "OrdPerson1/跟单员"},
    {"OrdDefDate4", "船样交期：", F::Date},
    {"MPRTColorLaoDu1", "干    磨：", F::Code, "MPRTColorLaoDu1/干磨", true},
    {"MPRTColorLaoDu2", "湿    磨：", F::Code, "MPRTColorLaoDu2/湿磨", true},
    {"MPRTColorLaoDu3", "沾色牢度：", F::Code, "MPRTColorLaoDu3/沾色牢度", true},
    {"MPRTColorLaoDu4", "水洗牢度：", F::Code, "MPRTColorLaoDu4/水洗牢度", true},
    {"MPRTDuiSeGY", "对色光源：", F::Code, "MPRTDuiSeGY/对色光源", true},
    {"MPRTSL", "缩    率：", F::Code, "MPRTSL/缩率", true},
    {"MPRTNiuDu", "扭    度：", F::Code, "MPRTNiuDu/扭度", true},
    {"MPRTPH", "PH   值：", F::Code, "MPRTPH/PH值", true},
    {"MPRTDingPoLv", "非氯漂色牢度：", F::Code, "MPRTDingPoLv/顶破率", true},
    {"CPCFBi", "成份比例："},
    {"MPRTJiBenNote", "其他要求：", F::Code, "MPRTJiBenNote/基本要求", true},
    {"OrdDefDate1", "坯布交期：", F::Date},
    {"OrdDefDate2", "进仓日期：", F::Date},
    {"MPRTYaoFeng", "封    条：", F::Code, "MPRTYaoFeng/封条挂钩", true},
    {"Orddefnote2", "烫    金：", F::Code, "TJIn/烫金", true},
    {"MPRTTeBieNote", "特别提示：", F::Code, "MPRTTeBieNote/包装特别提示", true},
    {"EditCnt", "修改次数：", F::Count},
    {"MPRTBZNote", "包装要求：", F::Memo, "MPRTBZNote/包装要求"},
    {"MPRTSCTeBieNote", "生产提示：", F::Memo, "MPRTSCTeBieNote/生产特别提示"},
    {"orddefnote1", "修改备注：", F::Memo},
    {"MPRTZHName", "报关名称：", F::Hidden},
    {"MPRTKQiQiu", "抗 起 球：", F::Hidden},
    {"MPRTZuRanXing", "阻 燃 性：", F::Hidden},
    {"MPRTKuanNO", "款    号：", F::Hidden},
    {"MPRTTangJin", "烫    金：", F::Hidden},
    {"SYRName", "公司台头：", F::Hidden},
    {"LBNameNote", "标签内容", F::Side},
    {"MaiTouNote", "唛头内容", F::Side},
};

// The button column's field name, OrderUnit, is what the handler in buildLines tests for.
// Sorddefstr10, the link to the contract line, has no column here, so the save writes it by hand.
QList<ui::ColumnSpec> lineColumns()
{
    using namespace coninput;
    return {
        fixed("v1XHNo", "序号", "XHNo", 40),
        hidden("v1PRTKuanNO", "款号", "PRTKuanNO"),
        hidden("v1SOrddefstr1", "色号", "SOrddefstr1"),
        hidden("v1PRTColor", "颜色", "PRTColor"),
        hidden("v1SOrddefstr4", "颜色(英文)", "SOrddefstr4"),
        text("v1PRTHX", "花型花号", "PRTHX", 120),
        hidden("v1SOrddefstr2", "确认色卡", "SOrddefstr2"),
        number("v1PRTOrderQty", "数量", "PRTOrderQty", true),
        button("v1OrderUnit", "数量单位", "OrderUnit"),
        number("v1PRTPrice", "单价", "PRTPrice"),
        text("v1priceUnit", "币种", "priceUnit", 60),
        text("v1SOrdDefNote1", "备注", "SOrdDefNote1", 200),
    };
}

// Reads memos and line edits alike. Another kind of control, or a null pointer from a failed
// lookup, gives an empty string, so a misspelled name looks like a blank field and not like an
// error.
QString memoText(QWidget* w)
{
    if (auto* m = qobject_cast<QPlainTextEdit*>(w))
        return m->toPlainText();
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    return {};
}

}  // namespace

const QList<OrderHeaderField>& TfrmOrderInPut::HeaderFields() { return kHeader; }

// The three queries share one connection, which lets the checks and number draws inside a save see
// that transaction's own rows. The build order matters: buildSearchGrid places its grid under the
// ConNo edit that buildHeader makes, and buildLines needs Tv1.
TfrmOrderInPut::TfrmOrderInPut(QWidget* owner)
    : ui::Form(owner), ADOCmd(link()), ADOTemp(link()), ADOQuery1(link())
{
    setObjectName(QStringLiteral("frmOrderInPut"));
    setCaption(QStringLiteral("指示单录入"));
    Order_Sub.setObjectName(QStringLiteral("Order_Sub"));
    CDS_CON.setObjectName(QStringLiteral("CDS_CON"));
    resize(1040, 710);

    ui::Builder b(this);
    ToolBar1 = b.toolBar(QStringLiteral("ToolBar1"));
    TBSave = ToolBar1->addButton(QStringLiteral("TBSave"), QStringLiteral("保存"), 7);
    TBClose = ToolBar1->addButton(QStringLiteral("TBClose"), QStringLiteral("关闭"), 21);
    ScrollBox1 = b.scrollBox(QStringLiteral("ScrollBox1"), {0, 0, 1040, 440}).align(ui::Align::Top);
    ToolBar2 = b.toolBar(QStringLiteral("ToolBar2"));
    ToolButton1 = ToolBar2->addButton(QStringLiteral("ToolButton1"), QStringLiteral("增行"), 3);
    ToolButton2 = ToolBar2->addButton(QStringLiteral("ToolButton2"), QStringLiteral("删行"), 17);
    ToolButton3 = ToolBar2->addButton(QStringLiteral("ToolButton3"), QStringLiteral("一键替换"), 11);
    cxGrid1 = b.add<ui::Grid>(QStringLiteral("cxGrid1")).align(ui::Align::Client);
    Tv1 = cxGrid1->view();
    Tv1->setObjectName(QStringLiteral("Tv1"));

    buildHeader();
    buildSearchGrid();
    buildLines();

    ui::connectGuarded(TBSave, &QAction::triggered, this, &TfrmOrderInPut::TBSaveClick);
    ui::connectGuarded(TBClose, &QAction::triggered, this, &TfrmOrderInPut::TBCloseClick);
    ui::connectGuarded(ToolButton1, &QAction::triggered, this, &TfrmOrderInPut::ToolButton1Click);
    ui::connectGuarded(ToolButton2, &QAction::triggered, this, &TfrmOrderInPut::ToolButton2Click);
    ui::connectGuarded(ToolButton3, &QAction::triggered, this, &TfrmOrderInPut::ToolButton3Click);
}

// Order_Sub and CDS_CON are members and die before the base class deletes the child widgets, so
// the views must let go of them first or they would point at destroyed data sets.
TfrmOrderInPut::~TfrmOrderInPut()
{
    Tv1->setDataSet(nullptr);
    TV4->setDataSet(nullptr);
}

// ---------------------------------------------------------------- design

void TfrmOrderInPut::buildHeader()
{
    QWidget* box = ScrollBox1->contents();
    ui::Builder b(box);
    constexpr int kColumns = 4, kCell = 200, kLabel = 84, kRow = 26, kMemoHeight = 46;
    constexpr int kLeft = kColumns * kCell;
    int slot = 0;
    QWidget* previous = nullptr;
    int memoY = 0;
    // Height of the rows used so far, rounded up to whole rows: 5 slots give (5 + 3) / 4 = 2 rows,
    // so 2 * 26 + 6 = 58. The present table fills 40 slots, which is 10 rows and 266.
    const auto rowsHeight = [&] { return (slot + kColumns - 1) / kColumns * kRow + 6; };
    QList<const OrderHeaderField*> side;
    for (const OrderHeaderField& f : kHeader) {
        const QString name = QString::fromUtf8(f.name);
        // Set aside for now, because the height of the side texts depends on where the memos end.
        if (f.kind == F::Side) {
            side << &f;
            continue;
        }
        // Slot 5, for example, is column 1 of row 1, giving x = 206 and y = 32.
        const int x = (slot % kColumns) * kCell + 6, y = (slot / kColumns) * kRow + 6;
        ui::Geom g{x + kLabel, y, kCell - kLabel - 8, 22};
        // A plain edit is 108 wide. Shared, the previous one shrinks to 52 and the new one starts
        // 54 further right with a width of 54, which leaves a gap of 2. The slot counter does not
        // move for the second edit, and it gets no label.
        if (f.beside && previous) {
            // Value and kind in one slot: the previous edit gives up its right half.
            const QRect r = previous->geometry();
            previous->setGeometry(r.x(), r.y(), r.width() / 2 - 2, r.height());
            g = ui::Geom{r.x() + r.width() / 2, r.y(), r.width() - r.width() / 2, r.height()};
        }
        QWidget* w = nullptr;
        switch (f.kind) {
        case F::Date: {
            auto d = b.datePicker(name, g);
            d->editor()->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
            w = d;
            break;
        }
        case F::Code: {
            auto c = b.add<TBtnEditC>(name, g);
            c->setReadOnly(f.pickOnly);
            w = c;
            break;
        }
        case F::Count: {
            auto c = b.currencyEdit(name, g);
            c->setDecimals(0);
            w = c;
            break;
        }
        case F::Memo: {
            // The first memo settles where the memo block starts. With the present table that is
            // 266, and three memos of 46 plus 4 bring memoY to 416.
            if (memoY == 0)
                memoY = rowsHeight();
            b.label(QStringLiteral("Label_") + name, QString::fromUtf8(f.label), {6, memoY + 3, kLabel, 20});
            w = b.memo(name, {6 + kLabel, memoY, kLeft - kLabel - 14, kMemoHeight});
            memoY += kMemoHeight + 4;
            break;
        }
        case F::Fixed:
        case F::Text:
        case F::Hidden:
        case F::Side:
            // Only the Fixed kind is disabled, so the operator cannot type an order number; the
            // code still sets its text.
            w = b.edit(name, g).enabled(f.kind != F::Fixed);
            break;
        }
        // LoadRecordToControlsEx and SaveControlsToRecordEx are called with this same 2, which
        // marks the controls bound to the record. The two must be changed together.
        ui::setTag(w, 2);
        if (f.hint)
            ui::setHint(w, QString::fromUtf8(f.hint));
        // A hidden field takes no slot and no label, but it exists as a tagged control, so
        // setHeaderText can fill it: the contract fill does so with MPRTZHName.
        if (f.kind == F::Hidden) {
            w->setVisible(false);
        } else if (f.kind != F::Memo && !f.beside) {
            b.label(QStringLiteral("Label_") + name, QString::fromUtf8(f.label), {x, y + 3, kLabel, 20});
            ++slot;
        }
        // Also set for hidden fields and memos, so an entry marked as beside splits whatever
        // control was made just before it.
        previous = w;
    }
    if (memoY == 0)
        memoY = rowsHeight();

    // The label and shipping-mark texts run down the right side; their vertical captions
    // are Label36 and Label37.
    const int sideHeight = (memoY - 6) / std::max<int>(1, int(side.size())) - 6;
    int y = 6;
    // Only these two captions have a pointer, and eventFilter compares against the pointers. A
    // third side text would get a caption but no answer to a double-click.
    ui::Label** labels[] = {&Label36, &Label37};
    for (int i = 0; i < side.size(); ++i) {
        const OrderHeaderField& f = *side[i];
        QString vertical;
        // One character to a line makes the caption run downwards; trimmed() then takes off the
        // last line break.
        for (const QChar c : QString::fromUtf8(f.label))
            vertical += c + QStringLiteral("\n");
        auto label = b.label(QStringLiteral("Label%1").arg(36 + i), vertical.trimmed(), {kLeft + 4, y, 20, sideHeight});
        label->setAlignment(Qt::AlignCenter);
        label->installEventFilter(this);
        if (i < 2)
            *labels[i] = label;
        b.memo(QString::fromUtf8(f.name), {kLeft + 26, y, 200, sideHeight}).tag(2);
        y += sideHeight + 6;
    }
    // With the present table memoY is 416, each side text is (416 - 6) / 2 - 6 = 199 high, and y
    // ends at 416, so the contents ask for at least 1036 by 422.
    box->setMinimumSize(kLeft + 236, std::max(memoY, y) + 6);

    // The up button's handler is chosen by the first match, names before hints. MPRTCode and
    // MPRTTeBieNote carry dictionary hints too, so testing them after the general cases would open
    // the plain dictionary picker instead of their own.
    for (QWidget* w : ui::directControls(ScrollBox1)) {
        auto* c = qobject_cast<TBtnEditC*>(w);
        if (!c)
            continue;
        const QString n = c->objectName();
        if (is(n, "CustomerNoName"))
            ui::connectGuarded(c, &TBtnEditC::OnBtnUpClick, this, &TfrmOrderInPut::CustomerNoNameBtnUpClick);
        else if (is(n, "MPRTCode") || is(n, "MPRTCodeName"))
            ui::connectGuarded(c, &TBtnEditC::OnBtnUpClick, this, &TfrmOrderInPut::MPRTCodeBtnUpClick);
        else if (is(n, "MPRTTeBieNote"))
            ui::connectGuarded(c, &TBtnEditC::OnBtnUpClick, this, &TfrmOrderInPut::MPRTSCTeBieNoteBtnUpClick);
        else if (SplitZdyHint(ui::hint(c)).type == u"Factory")
            ui::connectGuarded(c, &TBtnEditC::OnBtnUpClick, this, &TfrmOrderInPut::YCLFactoryBtnUpClick);
        else
            ui::connectGuarded(c, &TBtnEditC::OnBtnUpClick, this, &TfrmOrderInPut::OrdDefStr2BtnUpClick);
        // The down button does the same for each code edit whatever its picker: it clears the
        // field.
        ui::connectGuarded(c, &TBtnEditC::OnBtnDnClick, this, &TfrmOrderInPut::CustomerNoNameBtnDnClick);
    }
    // A plain text edit receives mouse events on its viewport, so a filter on the memo itself
    // would miss the double-click.
    for (const char* memo : {"MPRTBZNote", "MPRTSCTeBieNote"})
        if (auto* m = qobject_cast<QPlainTextEdit*>(headerControl(QString::fromLatin1(memo))))
            m->viewport()->installEventFilter(this);
    // The contract search runs on Enter and not while typing.
    if (auto* conNo = qobject_cast<QLineEdit*>(headerControl(QStringLiteral("ConNo"))))
        ui::connectGuarded(conNo, &QLineEdit::returnPressed, this, &TfrmOrderInPut::ConNoKeyPress);
}

// The hit list is a child of the scrolled header contents, so it moves with them and lies over the
// fields below ConNo. It stays hidden until ConNoKeyPress finds something, and it can only be
// picked from, not edited.
void TfrmOrderInPut::buildSearchGrid()
{
    using namespace coninput;
    cxGrid4 = new ui::Grid(ScrollBox1->contents());
    cxGrid4->setObjectName(QStringLiteral("cxGrid4"));
    TV4 = cxGrid4->view();
    TV4->setObjectName(QStringLiteral("TV4"));
    TV4->addColumns({fixed("TV4conNo", "合同号", "conNo", 110), fixed("TV4prtCode", "产品编号", "prtCode", 100),
                     fixed("TV4prtcodeName", "产品名称", "prtcodeName", 140),
                     fixed("TV4prtspec", "产品规格", "prtspec", 140)});
    TV4->setEditable(false);
    TV4->setRowSelect(true);
    TV4->setDataSet(&CDS_CON);
    QWidget* conNo = headerControl(QStringLiteral("ConNo"));
    cxGrid4->setGeometry(conNo->x(), conNo->geometry().bottom() + 2, 520, 180);
    cxGrid4->hide();
    ui::connectGuarded(TV4, &ui::GridTableView::cellDoubleClicked, this, &TfrmOrderInPut::TV4CellDblClick);
}

void TfrmOrderInPut::buildLines()
{
    Tv1->addColumns(lineColumns());
    Tv1->setEditable(true);
    Tv1->setShowFooter(true);
    Tv1->setShowGroupBox(false);
    Tv1->setEnterMovesNext(true);
    ui::connectGuarded(Tv1, &ui::GridTableView::buttonClicked, this, [this](ui::GridColumn* c) {
        if (is(c->fieldName(), "OrderUnit"))
            v1OrderUnitPropertiesButtonClick();
    });
}

QWidget* TfrmOrderInPut::headerControl(const QString& name) const
{
    return orderentry::BoundControl(ScrollBox1, name);
}

QString TfrmOrderInPut::headerText(const QString& name) const { return memoText(headerControl(name)); }

// Counterpart of headerText for memos and line edits. Date controls are not handled here, which is
// why dates are set through a DatePicker cast, and a code edit's CodeText is left as it was, so a
// caller that changes a coded name must set CodeText too.
void TfrmOrderInPut::setHeaderText(const QString& name, const QString& text)
{
    QWidget* w = headerControl(name);
    if (auto* m = qobject_cast<QPlainTextEdit*>(w))
        m->setPlainText(text);
    else if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(text);
}

// Gives null unless the field is of the Code kind. The callers use the result for CustomerNoName
// without a test, so that entry must keep its kind in kHeader.
TBtnEditC* TfrmOrderInPut::codeEdit(const QString& name) const
{
    return qobject_cast<TBtnEditC*>(headerControl(name));
}

// Keys of saved lines taken off the grid but still stored. The list empties on a load and after a
// committed save.
QStringList TfrmOrderInPut::PendingLineDeletes() const
{
    QStringList ids;
    for (const RemovedLine& r : removed_)
        ids << r.subId;
    return ids;
}

// Double-clicks on the two vertical captions and on two of the memos open pickers. A handled click
// is swallowed, so the memo does not also select the word under the mouse.
bool TfrmOrderInPut::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonDblClick) {
        const auto on = [&](const char* memo) {
            // The event's object is the viewport on which buildHeader put the filter, so that is
            // what gets compared, not the memo.
            auto* m = qobject_cast<QPlainTextEdit*>(headerControl(QString::fromLatin1(memo)));
            return m && o == m->viewport();
        };
        bool handled = true;
        if (o == Label36)
            ui::guard([&] { Label36DblClick(); });
        else if (o == Label37)
            ui::guard([&] { Label37DblClick(); });
        else if (on("MPRTBZNote"))
            ui::guard([&] { MPRTBZNoteDblClick(); });
        else if (on("MPRTSCTeBieNote"))
            ui::guard([&] { MPRTSCTeBieNoteDblClick(); });
        else
            handled = false;
        if (handled)
            return true;
    }
    return ui::Form::eventFilter(o, e);
}

// ---------------------------------------------------------------- opening

void TfrmOrderInPut::SetViewOnly()
{
    TBSave->setVisible(false);
    ToolBar2->setVisible(false);
    ScrollBox1->setEnabled(false);
    Tv1->setEditable(false);
    Tv1->setRowSelect(true);
}

void TfrmOrderInPut::FormShow()
{
    RestoreGridLayout(kLayoutName, Tv1, kLayoutFolder);
    // Read before LoadProductionOrder, which sets EditState to 0 for a copy. The change note and
    // the edit count therefore show for an order opened with EditState 1.
    const bool editing = EditState == 1;
    for (const char* name : {"orddefnote1", "EditCnt"}) {
        const QString n = QString::fromLatin1(name);
        headerControl(n)->setVisible(editing);
        // buildHeader names a field's caption with this prefix, so the caption can be shown or
        // hidden along with its control.
        if (QWidget* label = ScrollBox1->contents()->findChild<QWidget*>(QStringLiteral("Label_") + n))
            label->setVisible(editing);
    }
    LoadProductionOrder();
}

// Uses the server's clock, so the proposed dates do not depend on the station's own. Delivery is
// proposed ten days on: an order entered on 3 March gets 13 March.
void TfrmOrderInPut::setDefaultDates()
{
    const QDateTime now = GetServerDateTime(ADOTemp);
    const auto set = [&](const char* name, const QDateTime& v) {
        if (auto* d = qobject_cast<ui::DatePicker*>(headerControl(QString::fromLatin1(name))))
            d->setDateTime(v);
    };
    set("OrdDate", now);
    set("DLYDate", now.addDays(10));
    for (const char* name : {"OrdDefDate1", "OrdDefDate2", "OrdDefDate3", "OrdDefDate4"})
        set(name, now);
}

// Fills the screen from EditState, EditMainId and CopyMode. A copy must be opened with EditState 1
// and the source's key, because only that state loads the stored lines; the copy branch at the end
// then turns the result into a new order.
void TfrmOrderInPut::LoadProductionOrder()
{
    setDefaultDates();
    const QString id = EditMainId.trimmed();
    // Before the rows: a save made meanwhile then shows as one.
    stamp_.read(link(), EditState == 1 ? QStringList{id} : QStringList());
    ADOQuery1.close();
    ADOQuery1.clearParams();
    if (EditState == 1) {
        ADOQuery1.setSql(QStringLiteral("select * from JYOrder_Sub where MainId=:id"));
        ADOQuery1.setParam(QStringLiteral("id"), id);
    } else {
        // The condition is never true, so no rows come back, yet the result still has the table's
        // columns and gives the empty grid its structure.
        ADOQuery1.setSql(QStringLiteral("select * from JYOrder_Sub where 1<>1"));
    }
    ADOQuery1.open();
    orderentry::LoadLines(ADOQuery1, Order_Sub, Tv1);
    // Removals noted before this load belong to rows that are no longer on the screen.
    removed_.clear();

    ADOQuery1.close();
    ADOQuery1.clearParams();
    ADOQuery1.setSql(QStringLiteral("select * from JYOrder_Main where MainId=:id"));
    ADOQuery1.setParam(QStringLiteral("id"), id);
    ADOQuery1.open();
    LoadRecordToControlsEx(ADOQuery1, ScrollBox1, 2);

    auto* editCnt = qobject_cast<ui::CurrencyEdit*>(headerControl(QStringLiteral("EditCnt")));
    // The count is raised on the screen and stored by the save: a stored 2 shows as 3 and is saved
    // as 3, while closing without saving leaves 2. Saving again without a reload does not raise it
    // further.
    if (EditState == 1)
        editCnt->setValue(db::intOr(editCnt->text()) + 1);
    // The record load has just run over the header controls, so a new order gets its default dates
    // once more here, along with the placeholder number and the current user as OrdPerson2.
    if (EditState == 0) {
        setDefaultDates();
        setHeaderText(QStringLiteral("OrderNo"), kNewOrderNo);
        setHeaderText(QStringLiteral("OrdPerson2"), DName.trimmed());
    }
    // Runs last because it needs the source's header and lines on the screen. The empty EditMainId
    // makes SaveProductionOrder draw new keys, and EditState 0 spares the copy the change note
    // check in TBSaveClick.
    if (CopyMode == 99) {
        // A copy is a new order: no keys of the source and no change note; its edit count
        // goes on from the source's (raised by one above).
        EditState = 0;
        EditMainId.clear();
        EditOrderNo.clear();
        setHeaderText(QStringLiteral("OrderNo"), kNewOrderNo);
        setHeaderText(QStringLiteral("orddefnote1"), QString());
        orderentry::DropLineKeys(Order_Sub);
        // The stamp read above was the source's. A copy has no stored state of its own to compare
        // with, just like a new order.
        stamp_.read(link(), {});
    }
}

// ---------------------------------------------------------------- contract search and fill

void TfrmOrderInPut::ConNoKeyPress()
{
    // With the limit at 3, "AB1" closes the list and searches nothing, while "AB12" or two Chinese
    // characters, counting four, do search.
    const QString t = SearchText(headerText(QStringLiteral("ConNo")), kMinConSearch);
    if (t.isEmpty()) {
        cxGrid4->hide();
        return;
    }
    ADOQuery1.close();
    ADOQuery1.clearParams();
    // Gives one row for each contract line, so a contract with three lines appears three times and
    // the operator picks a product with it. The inner join leaves out contracts without lines.
    // MainID has no column in the grid but is the key TV4CellDblClick needs.
    ADOQuery1.setSql(QStringLiteral(
        "select distinct A.conNO, B.MainID, B.subID, B.prtCode, B.PrtCodeName, B.Prtspec from JYOrderCon_Main A "
        "inner join JYOrderCon_Sub B on B.MainId=A.MainId where A.ConNo like :t") + db::likeEscape() +
                     QStringLiteral(" order by A.conNO, B.subID"));
    ADOQuery1.setParam(QStringLiteral("t"), QStringLiteral("%") + db::likeLiteral(t) + QStringLiteral("%"));
    ADOQuery1.open();
    orderentry::LoadLines(ADOQuery1, CDS_CON, TV4);
    cxGrid4->setVisible(!CDS_CON.isEmpty());
    // The header edits are siblings of the grid, so it has to be brought to the front to be seen
    // over them.
    if (cxGrid4->isVisible())
        cxGrid4->raise();
}

// Fills the order from the picked contract: header fields from the contract, and lines from its
// rows with the same product code. ADOTemp and ADOQuery1 both stay open as sources until the end,
// so nothing called in between may reuse them.
void TfrmOrderInPut::TV4CellDblClick()
{
    if (!CDS_CON.isActive() || CDS_CON.isEmpty())
        return;
    const QString mainId = CDS_CON.field(QStringLiteral("MainID")).trimmed();
    const QString prtCode = CDS_CON.field(QStringLiteral("prtCode")).trimmed();
    const QString conNo = CDS_CON.field(QStringLiteral("conNO")).asString();

    // The contract is read before anything on the screen changes: a contract that is gone
    // meanwhile leaves the typed lines as they are.
    ADOTemp.close();
    ADOTemp.clearParams();
    ADOTemp.setSql(QStringLiteral("select * from JYOrderCon_Main where MainId=:m"));
    ADOTemp.setParam(QStringLiteral("m"), mainId);
    ADOTemp.open();
    // Closed before the test, so the list goes away even when the contract no longer exists.
    cxGrid4->hide();
    if (ADOTemp.isEmpty())
        return;
    ADOQuery1.close();
    ADOQuery1.clearParams();
    // A line without a product code matches its like, so such contracts still fill.
    ADOQuery1.setSql(QStringLiteral("select * from JYOrderCon_Sub where MainId=:m and isnull(PRTCode,'')=:p "
                                    "order by SubId"));
    ADOQuery1.setParam(QStringLiteral("m"), mainId);
    ADOQuery1.setParam(QStringLiteral("p"), prtCode);
    ADOQuery1.open();

    // The saved lines the fill drops go with the next save, as lines removed by hand do;
    // otherwise they would stay stored beside the new ones.
    dropSavedLines();
    // Must follow dropSavedLines, which reads the rows. Whether a dropped line is still in use is
    // not asked here but by the save. Filled rows have no SubId, so a second fill adds none of
    // them to removed_.
    Order_Sub.emptyDataSet();
    setHeaderText(QStringLiteral("ConNo"), conNo);
    const auto fromHeader = [&](const char* control, const char* column) {
        setHeaderText(QString::fromLatin1(control), ADOTemp.field(QString::fromLatin1(column)).trimmed());
    };
    fromHeader("MPRTZHName", "CPZHName");
    fromHeader("MPRTMF", "MPRTMF");
    fromHeader("MPRTKZ", "MPRTKZ");
    fromHeader("MPRTChuanY", "ChuanYangNote");
    fromHeader("MPRTQtyNote", "QtyNote");
    fromHeader("CustomerNoName", "CustomerNoName");
    // setHeaderText changes only the visible name; without this the edit would keep the previous
    // customer's code.
    codeEdit(QStringLiteral("CustomerNoName"))->CodeText = ADOTemp.field(QStringLiteral("CustomerNo")).trimmed();
    fromHeader("OrdPerson2", "ConPerson1");
    // A contract without a delivery date leaves the date on the screen as it is.
    if (!ADOTemp.field(QStringLiteral("DLYDate")).isNull())
        if (auto* d = qobject_cast<ui::DatePicker*>(headerControl(QStringLiteral("DLYDate"))))
            d->setDateTime(ADOTemp.field(QStringLiteral("DLYDate")).asDateTime());

    // The lines may have gone since the search. The header is filled by then and the grid is
    // empty, which TBSaveClick refuses.
    if (ADOQuery1.isEmpty())
        return;
    ADOQuery1.first();
    const auto fromLine = [&](const char* control, const char* column) {
        setHeaderText(QString::fromLatin1(control), ADOQuery1.field(QString::fromLatin1(column)).trimmed());
    };
    // The product comes from the line with the lowest SubId. Its width and weight (MPRTMF, MPRTKZ)
    // replace those just taken from the contract header, even when they are blank.
    fromLine("MPRTCode", "PRTCode");
    fromLine("MPRTCodeName", "PRTCodeName");
    fromLine("MPRTSpec", "PRTspec");
    fromLine("MPRTMF", "PRTMF");
    fromLine("MPRTKZ", "PRTKZ");
    db::DataSet::DisplaySuspender quiet(Order_Sub);
    for (; !ADOQuery1.eof(); ADOQuery1.next()) {
        Order_Sub.append();
        for (const char* f : {"PRTColor", "SOrdDefStr4", "OrderUnit", "PriceUnit", "PRTHX", "XHNO"})
            Order_Sub.field(QString::fromLatin1(f)).setValue(ADOQuery1.field(QString::fromLatin1(f)).trimmed());
        // Quantity and price are copied as values and not as trimmed text, so they do not pass
        // through a text conversion.
        for (const char* f : {"PRTOrderQty", "PRTPrice"})
            Order_Sub.field(QString::fromLatin1(f)).setValue(ADOQuery1.field(QString::fromLatin1(f)).value());
        // Remembers which contract line this row came from. The save writes it to the order line,
        // and ToolButton1Click clears it on a duplicated row.
        Order_Sub.field(QStringLiteral("Sorddefstr10")).setValue(ADOQuery1.field(QStringLiteral("SubId")).trimmed());
        Order_Sub.post();
    }
    Order_Sub.first();
}

// ---------------------------------------------------------------- header pickers

void TfrmOrderInPut::YCLFactoryBtnUpClick(TBtnEditC* edit)
{
    OpenDictionaryPicker(edit);
}

void TfrmOrderInPut::OrdDefStr2BtnUpClick(TBtnEditC* edit)
{
    OpenDictionaryPicker(edit);
}

// Wired to the MPRTTeBieNote edit. The MPRTSCTeBieNote memo has no button and is served by its
// double-click.
void TfrmOrderInPut::MPRTSCTeBieNoteBtnUpClick(TBtnEditC* edit)
{
    OpenDictionaryPickerSel(edit);
}

// Name and code change together, and cancelling keeps both. The edit is read-only, so its text
// changes only through this picker, the clear button, a load or a contract fill.
void TfrmOrderInPut::CustomerNoNameBtnUpClick()
{
    TfrmZdyAttachment picker(this);
    picker.KhTypeFilter.clear();
    if (picker.showModal() != ui::mrOk)
        return;
    TBtnEditC* customer = codeEdit(QStringLiteral("CustomerNoName"));
    customer->setText(picker.Picked(QStringLiteral("ZDYName")));
    customer->CodeText = picker.Picked(QStringLiteral("ZDYCode"));
}

// Serves both MPRTCode and MPRTCodeName, so either button sets code, name and specification as one
// product. The specification can still be changed afterwards.
void TfrmOrderInPut::MPRTCodeBtnUpClick()
{
    TfrmZdyAttachCP picker(this);
    if (picker.showModal() != ui::mrOk)
        return;
    setHeaderText(QStringLiteral("MPRTCode"), picker.Picked(QStringLiteral("ZDYCode")));
    setHeaderText(QStringLiteral("MPRTCodeName"), picker.Picked(QStringLiteral("ZDYName")));
    setHeaderText(QStringLiteral("MPRTSpec"), picker.Picked(QStringLiteral("DEFstr1")));
}

// Clears the code with the text, or the empty field would still carry the old code.
void TfrmOrderInPut::CustomerNoNameBtnDnClick(TBtnEditC* edit)
{
    if (!edit)
        return;
    edit->clear();
    edit->CodeText.clear();
}

// Adds the picks below what is there: "A" with picks "B" and "C" becomes three lines, A, B and C.
// A blank memo starts with the first pick and no empty line. Picking the same item again adds it
// again, and cancelling changes nothing.
void TfrmOrderInPut::appendPick(const QString& memo, const QString& type, const QString& caption)
{
    const auto picked = PickZdyItems(type, caption);
    if (!picked)
        return;
    QString text = headerText(memo);
    for (const QString& name : picked->names) {
        const QString n = name.trimmed();
        text = text.trimmed().isEmpty() ? n : text + QStringLiteral("\r\n") + n;
    }
    setHeaderText(memo, text);
}

// Unlike appendPick, this replaces the whole text, because the numbering starts at 1: picks X and
// Y give "1.X" and "2.Y". The dictionary type is the part of the memo's hint before the slash.
void TfrmOrderInPut::numberedPick(const QString& memo, const QString& caption)
{
    const auto picked = PickZdyItems(SplitZdyHint(ui::hint(headerControl(memo))).type, caption);
    if (!picked)
        return;
    QStringList lines;
    for (const QString& name : picked->names)
        lines << QStringLiteral("%1.%2").arg(lines.size() + 1).arg(name.trimmed());
    setHeaderText(memo, lines.join(QStringLiteral("\r\n")));
}

void TfrmOrderInPut::Label36DblClick()
{
    // The side texts have no hint in kHeader, so their dictionary type is given here, and its
    // spelling differs from the control's name.
    appendPick(QStringLiteral("LBNameNote"), QStringLiteral("LbNameNote"), QStringLiteral("标签内容"));
}

void TfrmOrderInPut::Label37DblClick()
{
    appendPick(QStringLiteral("MaiTouNote"), QStringLiteral("MaitouNote"), QStringLiteral("唛头内容"));
}

void TfrmOrderInPut::MPRTBZNoteDblClick()
{
    numberedPick(QStringLiteral("MPRTBZNote"), QStringLiteral("包装要求"));
}

void TfrmOrderInPut::MPRTSCTeBieNoteDblClick()
{
    numberedPick(QStringLiteral("MPRTSCTeBieNote"), QStringLiteral("生产特别提示"));
}

// ---------------------------------------------------------------- lines

void TfrmOrderInPut::v1OrderUnitPropertiesButtonClick()
{
    if (Order_Sub.isEmpty() || Tv1->focusedRow() < 0)
        return;
    // Ends any cell edit before the picker opens, so a value still being typed is in the row
    // before the unit is set.
    Tv1->commitPendingEdit();
    const auto pick = PickZdyItem(QStringLiteral("OrderUnit"), QStringLiteral("数量单位"));
    if (!pick)
        return;
    Order_Sub.edit();
    Order_Sub.field(QStringLiteral("OrderUnit")).setValue(pick->name);
    Order_Sub.post();
}

// Adds a line as a copy of an existing one, keeping what usually repeats and clearing what belongs
// to one line alone.
void TfrmOrderInPut::ToolButton1Click()
{
    if (headerText(QStringLiteral("OrderNo")).trimmed().isEmpty()) {
        ui::showMessage(QStringLiteral("订单号不能为空!"));
        return;
    }
    Tv1->commitPendingEdit();
    // Counted before the row is added: with 3 lines on the grid the new one gets number 4.
    const int n = Order_Sub.recordCount();
    DuplicateGridRow(Tv1, Order_Sub);
    Order_Sub.edit();
    Order_Sub.field(QStringLiteral("XHNO")).setValue(QString::number(n + 1));
    Order_Sub.field(QStringLiteral("PRTColor")).setValue(QString());
    Order_Sub.field(QStringLiteral("PRTOrderQty")).setNull();
    Order_Sub.field(QStringLiteral("PRTPrice")).setValue(0.0);
    // Without a SubId the row counts as unsaved, which ToolButton2Click relies on. Keeping the
    // source's keys would make two rows claim the same stored line.
    for (const char* f : {"SOrddefstr4", "SOrddefstr2", "Sorddefstr10", "SubId", "MainId"})
        Order_Sub.field(QString::fromLatin1(f)).setNull();
    Order_Sub.post();
}

// A line without SubId was never stored and goes at once, with no question. A stored one must not
// be in use and needs a confirmation, and only its key and values are noted for the save.
void TfrmOrderInPut::ToolButton2Click()
{
    if (Order_Sub.isEmpty())
        return;
    Tv1->commitPendingEdit();
    const QString subId = Order_Sub.field(QStringLiteral("SubId")).trimmed();
    if (subId.isEmpty()) {
        Order_Sub.remove();
        return;
    }
    // An empty answer means the line is free; otherwise it is the message to show. The save asks
    // again, because the answer may have changed by then.
    const QString refused = OrderLineInUse(link(), subId);
    if (!refused.isEmpty()) {
        ui::showMessage(refused);
        return;
    }
    if (!ui::askYesNo(QStringLiteral("确定要删除数据吗？")))
        return;
    // The row goes with the next save, inside its transaction; closing without saving
    // keeps it.
    removed_.append(removedLine(Order_Sub.recNo(), subId));
    // Must come after the copy into removed_, which reads the values of the current row.
    Order_Sub.remove();
}

// Keeps the whole row in field order, because putBack hands the values back in that order. The
// fields of Order_Sub must not change between the two.
TfrmOrderInPut::RemovedLine TfrmOrderInPut::removedLine(int row, const QString& subId) const
{
    RemovedLine line{subId, {}};
    for (int c = 0; c < Order_Sub.fieldCount(); ++c)
        line.values << Order_Sub.value(row, c);
    return line;
}

// Notes each stored line for deletion without asking whether it is in use; the save does that.
// Rows without SubId have nothing stored and are passed over, and the grid itself stays untouched.
void TfrmOrderInPut::dropSavedLines()
{
    if (!Order_Sub.isActive())
        return;
    const int col = Order_Sub.indexOf(QStringLiteral("SubId"));
    if (col < 0)
        return;
    for (int r = 0; r < Order_Sub.recordCount(); ++r) {
        const QString subId = Order_Sub.text(r, col).trimmed();
        if (!subId.isEmpty())
            removed_.append(removedLine(r, subId));
    }
}

// The values include the SubId, so the row counts as a stored line again.
void TfrmOrderInPut::putBack(const RemovedLine& line)
{
    Order_Sub.appendRow(line.values);
}

void TfrmOrderInPut::ToolButton3Click()
{
    if (Order_Sub.isEmpty())
        return;
    // A value still in the cell editor has to be in the row before the column is filled.
    Tv1->commitPendingEdit();
    FillColumnDown(Tv1, Order_Sub);
}

// ---------------------------------------------------------------- saving

void TfrmOrderInPut::TBSaveClick()
{
    // Takes the focus away from the control in use, so one that completes its value on losing
    // focus has done so before the checks read it.
    if (QWidget* d = headerControl(QStringLiteral("OrdDate")))
        d->setFocus();
    Tv1->commitPendingEdit();
    // Shows the message and returns nothing, so a check can refuse and leave the method in one
    // statement.
    const auto refuse = [](const char* text) {
        ui::showMessage(QString::fromUtf8(text));
        return;
    };
    const auto blank = [&](const char* name) { return headerText(QString::fromLatin1(name)).trimmed().isEmpty(); };
    if (blank("OrderNo"))
        return refuse("订单号不能为空！");
    if (blank("RanFactory"))
        return refuse("生产工厂不能为空！");
    if (blank("MPRTCodeName"))
        return refuse("面料名称不能为空！");
    if (blank("MPRTSpec"))
        return refuse("规格不能为空！");
    if (Order_Sub.isEmpty())
        return refuse("明细不能为空!");
    // Apart from samples, an order must name a contract that is stored at this moment; the text
    // may have been typed without picking from the list.
    if (OrderKind != kSampleKind) {
        if (blank("ConNo"))
            return refuse("合同号不能为空!");
        ADOTemp.close();
        ADOTemp.clearParams();
        ADOTemp.setSql(QStringLiteral("select count(*) as n from JYOrderCon_Main where ConNo=:c"));
        ADOTemp.setParam(QStringLiteral("c"), headerText(QStringLiteral("ConNo")).trimmed());
        ADOTemp.open();
        if (ADOTemp.field(QStringLiteral("n")).asInt() == 0)
            return refuse("所输入合同号不存在！");
    }
    if (EditState == 1) {
        // Once YF_Money_CR has rows for this order, its number must stay. The comparison is with
        // EditOrderNo, the number given when the form was opened.
        if (headerText(QStringLiteral("OrderNo")).trimmed() != EditOrderNo.trimmed()) {
            ADOTemp.close();
            ADOTemp.clearParams();
            ADOTemp.setSql(QStringLiteral("select count(*) as n from YF_Money_CR where MainId=:m"));
            ADOTemp.setParam(QStringLiteral("m"), EditMainId.trimmed());
            ADOTemp.open();
            if (ADOTemp.field(QStringLiteral("n")).asInt() > 0)
                return refuse("已产生数据，不能更改订单号!");
        }
        if (blank("orddefnote1"))
            return refuse("修改数据修改备注不能为空！");
    }
    // Shown only after a commit. SaveProductionOrder gives the reasons for its refusals itself.
    if (SaveProductionOrder())
        ui::showMessage(QStringLiteral("保存成功！"));
}

// Writes header, removals, lines and receivable in one transaction, in that order, and returns
// true only after the commit. A refusal on the way goes through the transaction, so none of the
// earlier steps stays stored.
bool TfrmOrderInPut::SaveProductionOrder()
{
    // What a rolled-back save must not leave behind: keys and a number that no longer exist.
    const QString oldOrderNo = headerText(QStringLiteral("OrderNo"));
    // The callback refers to oldOrderNo, so that variable has to be declared before the
    // transaction and outlive it.
    orderentry::SaveTransaction tx(link(), [&] { setHeaderText(QStringLiteral("OrderNo"), oldOrderNo); });
    QStringList lineKeys;
    QString key;
    try {
        // The key decides this, not EditState: after the first save of a new order EditMainId is
        // set while EditState is still 0, and a second save must update the same row.
        const bool isNew = EditMainId.trimmed().isEmpty();
        // Another station has saved the order since it was loaded here; writing now would
        // overwrite that work.
        if (!isNew && stamp_.changed(link()))
            return tx.fail(kDocumentChanged);
        if (isNew) {
            if (!GetNextNumber(ADOTemp, key, QStringLiteral("JM"), QStringLiteral("JYOrder_Main"), 3, 1))
                return tx.fail(QStringLiteral("取最大号失败!"));
            // The factory picks the letter that starts the order number: M for 棉厂, D for 涤厂, and
            // any other factory is refused. Only a new order comes this way, so changing the
            // factory later leaves the number alone. A factory added to the dictionary needs a
            // branch here.
            const QString factory = headerText(QStringLiteral("RanFactory")).trimmed();
            QString prefix;
            if (factory == u"棉厂")
                prefix = QStringLiteral("M");
            else if (factory == u"涤厂")
                prefix = QStringLiteral("D");
            else
                return tx.fail(QStringLiteral("生产工厂错误!"));
            QString orderNo;
            if (!GetNextNumber(ADOTemp, orderNo, prefix, QStringLiteral("JYOrder_Main"), 3, 1))
                return tx.fail(QStringLiteral("取指示单号错误!"));
            // Put on the screen first, because the header is saved from its controls and the
            // number is read back from there just below.
            setHeaderText(QStringLiteral("OrderNo"), orderNo);
        } else {
            key = EditMainId.trimmed();
        }
        const QString orderNo = headerText(QStringLiteral("OrderNo")).trimmed();

        db::Record main(link());
        main.openByKey(QStringLiteral("JYOrder_Main"), QStringLiteral("MainId"), key);
        // Deleted by another station while open here: writing it again would bring back an
        // order that the list and every later step already let go.
        if (!isNew && main.isEmpty())
            return tx.fail(QStringLiteral("该指示单已被删除，不能保存！"));
        if (!isNew)
            main.edit();
        else
            main.append();
        main.setValue(QStringLiteral("MainId"), key);
        SaveControlsToRecordEx(main, QStringLiteral("JYOrder_Main"), ScrollBox1, 2);
        // Filler is set only when the row is created, so later edits leave the first entry's name
        // and record their own in Editer and EditTime.
        if (main.state() == db::Record::State::Edit) {
            main.setValue(QStringLiteral("Editer"), DName.trimmed());
            main.setValue(QStringLiteral("EditTime"), GetServerDateTime(ADOTemp));
        } else {
            main.setValue(QStringLiteral("Filler"), DName.trimmed());
        }
        // Set after the general save so that these values stand: the label text is trimmed, while
        // the shipping mark keeps its spaces and line breaks as typed.
        main.setValue(QStringLiteral("LBNameNote"), headerText(QStringLiteral("LBNameNote")).trimmed());
        main.setValue(QStringLiteral("MaiTouNote"), headerText(QStringLiteral("MaiTouNote")));
        // Text that is not a number, such as an empty count, is stored as 0.
        main.setValue(QStringLiteral("editcnt"), db::intOr(headerText(QStringLiteral("EditCnt")), 0));
        // The kind has a column of its own: xsType is the label conversion type, which the
        // label settings own and no order save may erase.
        main.setValue(QStringLiteral("OrderKind"), OrderKind);
        main.post();

        // Asked after the post on the same connection, so the order's own row is already counted:
        // 1 is normal, and 2 means another order has the number.
        ADOTemp.close();
        ADOTemp.clearParams();
        ADOTemp.setSql(QStringLiteral("select count(*) as n from JYOrder_Main where OrderNo=:o"));
        ADOTemp.setParam(QStringLiteral("o"), orderNo);
        ADOTemp.open();
        if (ADOTemp.field(QStringLiteral("n")).asInt() >= 2)
            return tx.fail(QStringLiteral("订单号重复!"));

        // Lines removed since the last save, unless something came to point at them meanwhile.
        for (int i = 0; i < removed_.size(); ++i) {
            // Asked again because something may have come to use the line since it was removed,
            // and because lines dropped by a contract fill were never asked about.
            const QString refused = OrderLineInUse(link(), removed_[i].subId);
            if (!refused.isEmpty()) {
                // The row returns to the grid and leaves the pending list, so the next save does
                // not try to delete it again. The other removals stay pending, since their deletes
                // are rolled back.
                putBack(removed_.takeAt(i));
                return tx.fail(refused);
            }
            ADOCmd.close();
            ADOCmd.clearParams();
            // The order's key is part of the condition, so a line that belongs to another order is
            // not touched.
            ADOCmd.setSql(QStringLiteral("delete from JYOrder_Sub where SubId=:s and MainId=:m"));
            ADOCmd.setParam(QStringLiteral("s"), removed_[i].subId);
            ADOCmd.setParam(QStringLiteral("m"), key);
            ADOCmd.execute();
        }

        const auto written = orderentry::WriteLines(
            tx, ADOTemp, Tv1, Order_Sub, key,
            {QStringLiteral("JYOrder_Sub"), QStringLiteral("JYOrder_Sub"), QStringLiteral("JS"), {}, 4,
             QStringLiteral("该指示单明细已被删除，不能保存！")},
            [&](db::Record& line) {
                // Written by hand because the contract line link has no grid column.
                line.setValue(QStringLiteral("Sorddefstr10"),
                              Order_Sub.field(QStringLiteral("Sorddefstr10")).asString());
                for (const char* f : {"PRTPrice", "PRTOrderQty"})
                    line.setValue(QString::fromLatin1(f), Order_Sub.field(QString::fromLatin1(f)).asFloat());
                // Each line carries the order number too, so a number changed in the header
                // reaches the lines in the same save.
                line.setValue(QStringLiteral("OrderNo"), orderNo);
            });
        if (!written)
            return false;
        lineKeys = *written;
        // A saved order's receivable follows its customer and its lines' units.
        if (!isNew) {
            // A new order's key was drawn a moment ago, so no receivable can refer to it yet. A
            // refusal here undoes the whole save.
            const QString refused = ReceivableChange::ofOrders({key}).resum(
                link(), [this] { return GetServerDate(ADOTemp); }, DName);
            if (!refused.isEmpty())
                return tx.fail(refused);
        }
        tx.commitWith(stamp_, {key});
    } catch (const std::exception& e) {
        // An exception from any step above ends as a failed save with a message, and goes no
        // further.
        return tx.fail(ui::failureText(e, QStringLiteral("保存失败！")));
    }

    // Only a committed save hands its keys to the screen.
    stamp_.commit();
    // From here on the form holds a stored order, so the next save updates it instead of drawing
    // new numbers.
    EditMainId = key;
    // Cleared only after the commit: a failed save keeps the list, so the removals are tried again
    // next time.
    removed_.clear();
    orderentry::HandBackKeys(Order_Sub, lineKeys, key);
    return true;
}

// Writes nothing to the order, so lines removed since the last save stay stored. Only the grid
// layout is kept.
void TfrmOrderInPut::TBCloseClick()
{
    close();
    SaveGridLayout(kLayoutName, Tv1, kLayoutFolder);
}
