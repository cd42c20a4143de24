/*
 * Builds the common frame of a packing window: a scan field, an optional panel with the rolls of
 * one order, the list of scanned rolls, an optional second list and a message that floats over
 * them. The lists are in-memory data sets that take their fields from one roll query, so rows can
 * move between them by field name. A scanned code goes from the field to ScanCode, for which
 * ReadRoll, FindRoll, AppendRoll and RemoveRow are the building blocks. The constructor creates
 * the empty lists before any grid layout is restored. The design is held by reference and must
 * outlive the window.
 */
#include "module/warehouse/PackWindow.h"

#include "module/common/GridLayout.h"
#include "module/common/U_Fun.h"
#include "module/warehouse/U_OrderSelRK.h"
#include "module/warehouse/WarehouseCommon.h"
#include "platform/ui/Builder.h"
#include "platform/ui/Guard.h"

#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>

namespace {

// Grid layouts are stored in this folder under the design's layoutCaption plus a suffix per grid;
// changing either one loses the layouts already saved.
const QString kLayoutFolder = QStringLiteral("成品仓库");
// The order panel: its search fields need kOrderPanelMinWidth, the rest is for its rolls.
constexpr int kOrderPanelWidth = 380;
// Lower and upper limit of the panel's width in resizeEvent; the minimum must stay below
// kOrderPanelWidth, as qBound needs ordered limits.
constexpr int kOrderPanelMinWidth = 262;

// The room the screen gives a window: the packing tables have old 1024 x 768 panels.
QSize availableSize(const QWidget* w)
{
    // A widget may have no screen yet, so the primary one stands in, and a fixed size when there
    // is none at all.
    const QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    return s ? s->availableGeometry().size() : QSize(1100, 680);
}
constexpr int kExactTag = 1;
constexpr int kLikeTag = 2;

// Prepares the view a grid already owns and binds it to its rows. The view accepts edits only if
// at least one column is editable, which in these lists means a tick column; a list without one is
// read-only. The rows must stay alive until the destructor unbinds them.
ui::GridTableView* setUpView(ui::Grid* grid, const char* name, const QList<ui::ColumnSpec>& cols, db::DataSet* rows)
{
    ui::GridTableView* v = grid->view();
    v->setObjectName(QString::fromLatin1(name));
    v->addColumns(cols);
    bool ticks = false;
    for (const ui::ColumnSpec& c : cols)
        ticks = ticks || c.editable;
    v->setEditable(ticks);
    v->setShowFooter(true);
    v->setShowGroupBox(false);
    v->setDataSet(rows);
    return v;
}

}  // namespace

// The append order is the column order on the screen, and the flags of which put optional columns
// into their places. Pattern (花型) appears only when the order number does not. With no flag set
// the widths add up to 554, which fits beside the narrowest order panel on a 1024-pixel screen:
// 1024 - 262 = 762.
QList<ui::ColumnSpec> PackListColumns(const char* prefix, const PackRollColumns& which)
{
    using C = WarehouseCol;
    QList<WarehouseCol> cols;
    // Narrow enough that a packing window on a 1024-pixel screen shows every column.
    if (which.tick)
        cols.append({"选择", "Ssel", 36});
    if (which.note)
        cols.append({"扫描信息", "SDefNote", 60});
    cols.append({"条码号", "MJID", 92});
    if (which.order)
        cols.append({"订单号", "OrderNo", 90});
    cols.append({"品名", "MPRTCodeName", 60});
    cols.append({"颜色", "PRTColor", 44});
    if (!which.order)
        cols.append({"花型", "PRTHX", 44});
    cols.append({which.vatCaption, "MJStr4", 60});
    cols.append({"等级", "MJType", 38});
    if (which.bale) {
        cols.append({"包条码", "BaoID", 86});
        cols.append({"包号", "BaoNO", 36});
    }
    // A bale's sums whole: thousands of metres, hundreds of kilograms.
    cols.append({"匹数", "SOrdQty1", 38, C::Sum, "0"});
    cols.append({"数量", "MJLen", 66, C::Sum});
    cols.append({"毛重", "MJMaoZ", 56, C::Sum});
    cols.append({"净重", "MJQty4", 56, C::Sum});
    QList<ui::ColumnSpec> specs = WarehouseColumns(prefix, cols);
    // The length total is kept per value of MJTypeOther, so lengths in different units are not
    // added into one figure.
    ui::sumPerUnit(specs, QStringLiteral("MJTypeOther"), {QStringLiteral("MJLen")});
    return specs;
}

TPackWindowBase::TPackWindowBase(const PackWindowDesign& design, QWidget* owner)
    : ui::Form(owner), ADOQueryTemp(WarehouseLink()), ADOQueryMain(WarehouseLink()), design_(design)
{
    setObjectName(design_.formName);
    setCaption(design_.caption);
    setFreeOnClose(true);
    CDSTM.setObjectName(QStringLiteral("CDSTM"));
    CDSMJID.setObjectName(QStringLiteral("CDSMJID"));
    CDSSEL.setObjectName(QStringLiteral("CDSSEL"));

    ui::Builder b(this);
    Panel1 = b.panel(QStringLiteral("Panel1"), {0, 0, -1, design_.headerHeight}).align(ui::Align::Top);
    ui::Builder h(Panel1);
    h.label(QStringLiteral("Label1"), QStringLiteral("条码编号"), {8, 14});
    SmNO = h.edit(QStringLiteral("SmNO"), {70, 8, 200, 28});
    QFont big = SmNO->font();
    big.setPointSize(14);
    SmNO->setFont(big);

    // The order's rolls and the lists share the width by a splitter: at 1024 pixels the
    // lists get the room for all their columns, the operator may drag it back.
    auto* sides = b.splitter(QStringLiteral("cxSplitter2"), Qt::Horizontal).align(ui::Align::Client).get();
    // Without the order panel its controls and Tv3 are not created, so code that uses them must
    // test the pointers first, as resizeEvent and FormClose do.
    if (design_.orderPanel) {
        Panel2 = new ui::Panel(sides);
        Panel2->setObjectName(QStringLiteral("Panel2"));
        Panel2->resize(kOrderPanelWidth, Panel2->height());
        sides->addWidget(Panel2);
        ui::Builder left(Panel2);
        ui::Panel* filters = left.panel(QStringLiteral("Panel3"), {0, 0, -1, 156}).align(ui::Align::Top);
        ui::Builder l(filters);
        l.label(QStringLiteral("Label20"), QStringLiteral("订单号"), {8, 12});
        OrderNo = l.buttonEdit(QStringLiteral("OrderNo"), {56, 8, 196});  // its one button: the picker
        BtnRefresh = l.button(QStringLiteral("BtnRefresh"), QStringLiteral("刷新"), {8, 38, 60, 26});
        BtnChoose = l.button(QStringLiteral("BtnChoose"), QStringLiteral("确定选择"), {74, 38, 80, 26});
        BtnFilter = l.button(QStringLiteral("BtnFilter"), QStringLiteral("过滤"), {160, 38, 60, 26});
        struct FilterEdit {
            ui::Edit** target;
            const char* name;
            const char* caption;
            int x, y, tag;
        };
        // Each name is a field of the roll query as well as the object name of its edit, so
        // renaming one detaches the filter from its column. The tag decides whether the text is
        // matched exactly or as a part: colour and pattern by part, the other three exactly.
        const FilterEdit edits[] = {
            {&PRTColor, "PRTColor", "颜色", 8, 70, kLikeTag},     {&SOrddefstr1, "SOrddefstr1", "色号", 132, 70, kExactTag},
            {&PRTHX, "PRTHX", "花型", 8, 98, kLikeTag},           {&mjstr4, "mjstr4", "缸号", 132, 98, kExactTag},
            {&MJXH, "MJXH", "卷号", 8, 126, kExactTag},
        };
        for (const FilterEdit& e : edits) {
            l.label(QStringLiteral("L_") + QLatin1String(e.name), QString::fromUtf8(e.caption), {e.x, e.y + 4});
            *e.target = l.edit(QString::fromLatin1(e.name), {e.x + 34, e.y, 86}).tag(e.tag);
        }
        cxGrid3 = left.add<ui::Grid>(QStringLiteral("cxGrid3")).align(ui::Align::Client);
        Tv3 = setUpView(cxGrid3, "Tv3", design_.pendingColumns, &CDSTM);
        ui::connectGuarded(OrderNo, &ui::ButtonEdit::buttonClicked, this, &TPackWindowBase::OrderNoButtonClick);
        ui::connectGuarded(BtnRefresh, &QPushButton::clicked, this, [this] { LoadOrder(); });
        ui::connectGuarded(BtnFilter, &QPushButton::clicked, this, &TPackWindowBase::BtnFilterClick);
    }

    auto* split = new ui::Splitter(sides);
    split->setObjectName(QStringLiteral("cxSplitter1"));
    split->setOrientation(Qt::Vertical);
    sides->addWidget(split);
    // The lists take the extra width when the window grows, and neither side can be dragged down
    // to nothing, so no list disappears by accident.
    sides->setStretchFactor(sides->indexOf(split), 1);
    sides->setCollapsible(sides->indexOf(split), false);
    if (Panel2)
        sides->setCollapsible(0, false);
    cxGrid2 = new ui::Grid(split);
    cxGrid2->setObjectName(QStringLiteral("cxGrid2"));
    split->addWidget(cxGrid2);
    TV2 = setUpView(cxGrid2, "TV2", design_.scanColumns, &CDSMJID);
    // A design without doneColumns gets no second grid and TV4 stays unset; CDSSEL still receives
    // its fields and can hold rows.
    if (!design_.doneColumns.isEmpty()) {
        cxGrid4 = new ui::Grid(split);
        cxGrid4->setObjectName(QStringLiteral("cxGrid4"));
        split->addWidget(cxGrid4);
        TV4 = setUpView(cxGrid4, "TV4", design_.doneColumns, &CDSSEL);
    }
    Splitter1 = sides;

    BuildMessagePanel();
    ui::connectGuarded(SmNO, &QLineEdit::returnPressed, this, &TPackWindowBase::SmNOKeyPress);
    // Width and height are limited separately: where the screen offers 1024 x 728, the window
    // becomes 1024 x 680.
    resize(QSize(1100, 680).boundedTo(availableSize(this)));
    CreateEmptyLists();
    if (Tv3)
        RestoreGridLayout(design_.layoutCaption + QStringLiteral("Tv31"), Tv3, kLayoutFolder);
    RestoreGridLayout(design_.layoutCaption + QStringLiteral("TV2"), TV2, kLayoutFolder);
    if (TV4)
        RestoreGridLayout(design_.layoutCaption + QStringLiteral("TV4"), TV4, kLayoutFolder);
}

TPackWindowBase::~TPackWindowBase()
{
    // The data sets are members and are destroyed before the base class deletes the grids, so each
    // view is unbound while both still exist.
    for (ui::GridTableView* v : {Tv3, TV2, TV4})
        if (v)
            v->setDataSet(nullptr);
}

// Creates the message once, hidden and outside the splitter, so showing it does not push the lists
// aside. Its text is filled in by ShowMessage.
void TPackWindowBase::BuildMessagePanel()
{
    // The panel drags its holder, so the message moves over the window, not the window.
    messageHolder_ = new QWidget(this);
    messageHolder_->setObjectName(QStringLiteral("MovePanel1Holder"));
    MovePanel1 = new TMovePanel(messageHolder_);
    MovePanel1->setObjectName(QStringLiteral("MovePanel1"));
    MovePanel1->setGeometry(0, 0, 460, 200);
    MovePanel1->setFrameShape(QFrame::Box);
    MovePanel1->setAutoFillBackground(true);
    ui::Builder p(MovePanel1);
    MsgCode = p.edit(QStringLiteral("Edit1"), {16, 14, 428, 48}).readOnly();
    MsgText = p.label(QStringLiteral("Label10"), QString(), {16, 72, 428, 70});
    MsgClose = p.button(QStringLiteral("Button1"), QStringLiteral("关闭"), {370, 156, 74, 30});
    QFont big = MsgCode->font();
    big.setPointSize(22);
    big.setBold(true);
    MsgCode->setFont(big);
    MsgText->setFont(big);
    MsgText->setStyleSheet(QStringLiteral("color: red"));
    MsgText->setWordWrap(true);
    messageHolder_->resize(MovePanel1->size());
    messageHolder_->hide();
    ui::connectGuarded(MsgClose, &QPushButton::clicked, this, &TPackWindowBase::MsgCloseClick);
}

void TPackWindowBase::resizeEvent(QResizeEvent* e)
{
    ui::Form::resizeEvent(e);
    // Resize events also arrive in windows without an order panel and may come before the splitter
    // is set; the default layout then stands.
    if (!Panel2 || !Splitter1)
        return;
    // The lists take the width of their columns when the window has it; the order's rolls
    // get the rest, never less than their search fields.
    int need = 0;
    for (ui::GridTableView* v : {TV2, TV4})
        if (v)
            need = qMax(need, WidthForAllColumns(v));
    const int room = Splitter1->width() - Splitter1->handleWidth();
    // With a room of 1016 and lists needing 700, the panel gets 316. If they need 800, it stops at
    // 262 and the lists get 754; if they need 500, it stops at 380 and the lists get 636.
    const int left = qBound(kOrderPanelMinWidth, room - need, kOrderPanelWidth);
    Splitter1->setSizes({left, room - left});
}

void TPackWindowBase::FormShow()
{
    // A window that opened partly off the screen is moved onto it.
    const QRect avail = screen() ? screen()->availableGeometry() : QRect();
    if (avail.isValid() && !avail.contains(frameGeometry())) {
        QRect r = frameGeometry();
        // QRect::right() is left + width - 1, hence the + 1. On a screen from 0 to 1023 a window
        // 800 wide at 400 moves to 224. For one wider than the screen, qMax keeps the upper limit
        // from falling below the lower one, so its left edge stays visible.
        r.moveLeft(qBound(avail.left(), r.left(), qMax(avail.left(), avail.right() - r.width() + 1)));
        r.moveTop(qBound(avail.top(), r.top(), qMax(avail.top(), avail.bottom() - r.height() + 1)));
        move(r.topLeft());
    }
    // Centred across, but 100 pixels above the middle: in a window 680 high, a message 200 high
    // starts at 140 instead of 240.
    messageHolder_->move((width() - messageHolder_->width()) / 2,
                         (height() - messageHolder_->height() - 200) / 2);
    FocusScan();
}

// Layouts are saved before the base class handles the closing, because the window is set to be
// freed on close and the views must still exist here.
void TPackWindowBase::FormClose()
{
    if (Tv3)
        SaveGridLayout(design_.layoutCaption + QStringLiteral("Tv31"), Tv3, kLayoutFolder);
    SaveGridLayout(design_.layoutCaption + QStringLiteral("TV2"), TV2, kLayoutFolder);
    if (TV4)
        SaveGridLayout(design_.layoutCaption + QStringLiteral("TV4"), TV4, kLayoutFolder);
    ui::Form::FormClose();
}

bool TPackWindowBase::messageShown() const
{
    // isHidden() tells whether the message itself was hidden; isVisible() would also be false
    // while the whole window is not on the screen.
    return !messageHolder_->isHidden();
}

QString TPackWindowBase::messageText() const
{
    return MsgText->text();
}

// Returns at once without waiting for the operator, and a later message overwrites the one shown.
// The focus is left where it is.
void TPackWindowBase::ShowMessage(const QString& code, const QString& text)
{
    MsgCode->setText(code);
    MsgText->setText(text);
    messageHolder_->show();
    messageHolder_->raise();
}

void TPackWindowBase::HideMessage()
{
    messageHolder_->hide();
}

void TPackWindowBase::MsgCloseClick()
{
    // Focus first: hiding the focused 关闭 would hand the focus to the next field in the
    // tab order (the bale number), and leaving that field has consequences of its own.
    FocusScan();
    HideMessage();
}

void TPackWindowBase::FocusScan()
{
    SmNO->setFocus();
}

// Runs on Enter in the scan field. Blanks around the code are dropped and an empty field does
// nothing; the text is not cleared here.
void TPackWindowBase::SmNOKeyPress()
{
    const QString code = SmNO->text().trimmed();
    if (code.isEmpty())
        return;
    ScanCode(code);
}

// The shared select for rolls with their order line and head. The condition is pasted in as SQL,
// so values belong in parameters, not in the text. The inner joins leave out a roll whose line or
// head is missing. SOrdQty1 is the constant 1, so its footer sum counts the rolls.
QString TPackWindowBase::RollSql(const QString& where)
{
    return QStringLiteral("select A.*, B.PRTCodeName, B.PRTColor, B.PRTHX, B.SOrddefstr1, B.SOrddefstr4, B.PRTKuanNO,"
                          " C.MPRTCodeName, C.OrderNo as OrderNoM, C.OrderNo, 1 as SOrdQty1"
                          " from WFB_MJJY A inner join JYOrder_Sub B on B.SubId=A.SubId"
                          " inner join JYOrder_Main C on C.MainId=A.MainId where ")
        + where;
}

void TPackWindowBase::CreateEmptyLists()
{
    ADOQueryTemp.close();
    ADOQueryTemp.clearParams();
    // The condition 1=0 returns the columns without a row, which is enough to give all three lists
    // the same fields before anything is scanned.
    ADOQueryTemp.setSql(RollSql(QStringLiteral("1=0")));
    ADOQueryTemp.open();
    for (db::DataSet* ds : {&CDSTM, &CDSMJID, &CDSSEL}) {
        db::DataSet::DisplaySuspender quiet(*ds);
        CreateCdsLike(ADOQueryTemp, *ds);
    }
}

// Loads the rolls of the order number in the panel into CDSTM. The extra condition follows the
// order number directly, so it has to start with its own " and", and its parameters come in extra.
// The sort is added last, so the condition cannot bring one of its own.
void TPackWindowBase::LoadOrderRolls(const QString& extraWhere, const db::Params& extra)
{
    ADOQueryMain.close();
    ADOQueryMain.clearParams();
    ADOQueryMain.setSql(RollSql(QStringLiteral("C.OrderNo=:orderNo") + extraWhere)
                        + QStringLiteral(" order by A.MJXH, A.MJID"));
    ADOQueryMain.setParam(QStringLiteral("orderNo"), OrderNo ? OrderNo->text().trimmed() : QString());
    for (const auto& [name, value] : extra)
        ADOQueryMain.setParam(name, value);
    // The query stays open after the copy, because BtnFilterClick refills CDSTM from it.
    ADOQueryMain.open();
    db::DataSet::DisplaySuspender quiet(CDSTM);
    CreateCdsLike(ADOQueryMain, CDSTM);
    CopyDataSetToCds(ADOQueryMain, CDSTM);
}

// Reads straight over the connection and leaves the state of ADOQueryTemp alone. A code that
// matches no roll gives a set without rows, so the row count must be checked before AppendRoll.
db::RowSet TPackWindowBase::ReadRoll(const QString& code)
{
    return ADOQueryTemp.connection().select(RollSql(QStringLiteral("A.MJID=:MJID")),
                                            {{QStringLiteral("MJID"), code.trimmed()}});
}

// If several lines are ticked the last one wins: ticks on rows 0 and 3 leave the order number of
// row 3. The inner block destroys the picker before the rolls are loaded. Cancelling keeps the
// typed number, and the order is still loaded.
void TPackWindowBase::OrderNoButtonClick()
{
    {
        TfrmOrderSelRK picker(this);
        if (picker.showModal() == ui::mrOk) {
            db::DataSet& lines = picker.CDS_OrderSel;
            const int sel = lines.indexOf(u"SSel");
            const int no = lines.indexOf(u"OrderNo");
            for (int r = 0; r < lines.recordCount(); ++r)
                if (lines.value(r, sel).toBool())
                    OrderNo->setText(lines.text(r, no).trimmed());
        }
    }
    LoadOrder();
}

void TPackWindowBase::BtnFilterClick()
{
    // Before an order has been loaded there are no rows to filter. Afterwards the list is refilled
    // from the open query first, so a new filter starts from all the order's rolls and not from
    // the last result; ticks in CDSTM are lost with it.
    if (!ADOQueryMain.isOpen())
        return;
    QString where;
    BuildPanelWhere(Panel2, kExactTag, kLikeTag, where);
    db::DataSet::DisplaySuspender quiet(CDSTM);
    CreateCdsLike(ADOQueryMain, CDSTM);
    CopyDataSetToCds(ADOQueryMain, CDSTM);
    SetQueryFilter(CDSTM, where);
}

// Compares without surrounding blanks and without regard to case, so "ab12 " finds AB12. Returns
// the first match, or -1 when there is none or the list is not active.
int TPackWindowBase::FindRoll(const db::DataSet& rows, const QString& code)
{
    if (!rows.isActive())
        return -1;
    const int col = rows.indexOf(u"MJID");
    const QString key = code.trimmed();
    for (int r = 0; r < rows.recordCount(); ++r)
        if (rows.text(r, col).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return r;
    return -1;
}

namespace {

// Copies one row by field name, so source and target may differ in the order and number of their
// fields; a target field the source lacks stays null. The values are gathered first and appended
// as one complete row.
template <typename Source>
void appendFrom(db::DataSet& to, const Source& from, int row, const QString& note, bool scanRow)
{
    QVariantList values;
    for (int c = 0; c < to.fieldCount(); ++c) {
        const QString name = to.fieldDef(c).name;
        const int src = from.indexOf(name);
        QVariant v = src >= 0 ? from.value(row, src) : QVariant();
        if (v.typeId() == QMetaType::QString)
            v = v.toString().trimmed();
        values << v;
    }
    // A field the target does not have is skipped, so lists without a tick or note field can use
    // this too. The tick is cleared in every copy, so a row does not arrive already selected.
    auto set = [&](const char* field, const QVariant& v) {
        const int c = to.indexOf(QString::fromLatin1(field));
        if (c >= 0)
            values[c] = v;
    };
    set("Ssel", false);
    // A scanned row starts with its own note, an empty flag and a count of one, whatever the
    // source held. CopyRow skips this step and keeps the source's values.
    if (scanRow) {
        set("SDefNote", note);
        set("Sflag", QString());
        set("SOrdQty1", 1);
    }
    db::DataSet::DisplaySuspender quiet(to);
    to.appendRow(values);
}

}  // namespace

void TPackWindowBase::AppendRoll(db::DataSet& to, const db::RowSet& from, int row, const QString& note)
{
    appendFrom(to, from, row, note, true);
}

void TPackWindowBase::AppendRoll(db::DataSet& to, const db::DataSet& from, int row, const QString& note)
{
    appendFrom(to, from, row, note, true);
}

void TPackWindowBase::CopyRow(db::DataSet& to, const db::DataSet& from, int row)
{
    appendFrom(to, from, row, QString(), false);
}

void TPackWindowBase::RemoveRow(db::DataSet& rows, int row)
{
    // An index outside the list is ignored, so the -1 of FindRoll may be passed on unchecked.
    if (row < 0 || row >= rows.recordCount())
        return;
    rows.moveTo(row);
    // The rows below move up by one, so several must be removed from the highest index down: after
    // removing row 2, the former row 5 is row 4.
    rows.remove();
}

// The indexes come in ascending order and hold only until a row is added, removed or filtered. A
// list that is not active gives none.
QList<int> TPackWindowBase::TickedRows(db::DataSet& rows)
{
    QList<int> out;
    if (!rows.isActive())
        return out;
    const int sel = rows.indexOf(u"Ssel");
    for (int r = 0; r < rows.recordCount(); ++r)
        if (rows.value(r, sel).toBool())
            out << r;
    return out;
}
