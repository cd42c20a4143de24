/*
 * Lists production orders, stores label settings for the focused one in JYOrder_Main and prints
 * its labels. One class serves two screens: deduction_ is fixed at construction and decides which
 * buttons and setting columns appear. ADOQueryMain fetches the orders into Order_Main, which the
 * grid shows and whose current row every action works on. A setting goes to the database first and
 * reaches the row on screen only if the update found the order. Printing fills a separate data
 * set, CDS_Print, adds the weights there and passes it to a report template.
 */
#include "module/orders/U_ProductOrderLBNameSet.h"

#include "module/common/GridLayout.h"
#include "module/common/LabelTemplateCall.h"
#include "module/common/MovePanel.h"
#include "module/common/U_Fun.h"
#include "module/host/U_DataLink.h"
#include "module/orders/ListColumns.h"
#include "module/orders/ListParts.h"
#include "module/orders/OrderLink.h"
#include "module/orders/U_OrderInPut.h"
#include "platform/report/Report.h"
#include "platform/ui/Builder.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Icons.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QString kLayoutFolder = QStringLiteral("生产指示单管理");
// The rows are handed to the report under this name, and templates reach their fields through it,
// so it cannot be changed here alone.
const QString kPrintDataSet = QStringLiteral("RMDBMain");
const QString kColourPatternSample = QStringLiteral("颜色花型样");
// Metres in one yard.
constexpr double kYard = 0.9144;

using orders::link;

QString day(const QDate& d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

// Rounds to two decimals, halves away from zero: 12.346 becomes 1234.6, then 1235, then 12.35.
double cents(double v)
{
    return std::round(v * 100.0) / 100.0;
}

QList<ui::ColumnSpec> orderColumns()
{
    // The order's own columns: shown, never edited or focused.
    QList<ui::ColumnSpec> cols = orderlist::columns("v1", {
        {"选择", "SSel", 40, false},
        {"订单号", "OrderNo", 100},
        {"合同号", "ConNo", 90},
        {"产品编号", "MPRTCode", 80},
        {"制单日期", "OrdDate", 80},
        {"交货日期", "DlyDate", 80},
        {"客户", "CustomerNoName", 140},
        {"产品名称", "MPRTCodeName", 110},
        {"规格", "MPRTSpec", 110},
        {"门幅", "MPRTMF", 60},
        {"克重", "MPRTKZ", 60},
    });
    // Matched to the columns above by position. Both lists hold eleven entries, and the loop runs
    // over the columns, so a column added there needs its name at the same place here.
    const char* names[] = {"v1Column4", "v1OrderNo", "v1ConNo", "v1OrdDefStr1", "v1OrdDate", "v1DeliveryDate",
                           "v1CustomerNoName", "v1MPRTCodeName", "v1MPRTSpec", "v1MPRTMF", "v1MPRTKZ"};
    for (int i = 0; i < cols.size(); ++i) {
        cols[i].name = QString::fromLatin1(names[i]);
        cols[i].focusable = false;
    }
    return cols;
}

// The name becomes the column's object name, by which the editCommitted handler in build() decides
// what to do; renaming a column means changing that handler too.
ui::ColumnSpec settingColumn(const char* name, const char* caption, const char* field, int width, bool editable)
{
    ui::ColumnSpec s;
    s.name = QString::fromLatin1(name);
    s.caption = QString::fromUtf8(caption);
    s.field = QString::fromUtf8(field);
    s.width = width;
    s.editable = editable;
    return s;
}

}  // namespace

// Weight in kg is width in metres times length in metres times grams per square metre, divided by
// 1000. For 100 M at 150 cm and 200 g: 1.5 * 100 * 200 / 1000 = 30; the same quantity in Y is
// first taken as 91.44 metres and gives 27.432. The unit is compared without regard to case or
// outer blanks. Other units return nullopt, which the caller can tell from a true weight of 0.
std::optional<double> OrderLineKg(const QString& unit, double qty, double widthCm, double gsm)
{
    const QString u = unit.trimmed();
    double metres = 0;
    if (u.compare(QStringLiteral("M"), Qt::CaseInsensitive) == 0)
        metres = qty;
    else if (u.compare(QStringLiteral("Y"), Qt::CaseInsensitive) == 0)
        metres = qty * kYard;
    else
        return std::nullopt;
    return widthCm * 1.00 / 100.0 * metres * gsm / 1000.0;
}

// Writes six decimals and strips what is superfluous: 30 goes from "30.000000" through "30." to
// "30". The loop stops once the point is gone, so the zeros of 100 survive. A tiny negative value
// would end as "-0" and is returned as "0".
QString PlainNumber(double v)
{
    QString s = QString::number(v, 'f', 6);
    while (s.contains(u'.') && (s.endsWith(u'0') || s.endsWith(u'.')))
        s.chop(1);
    return s == u"-0" ? QStringLiteral("0") : s;
}

// ---------------------------------------------------------------------------------------

TfrmProductOrderLBNameSet::TfrmProductOrderLBNameSet(QWidget* owner) : TfrmProductOrderLBNameSet(false, owner) {}

TfrmProductOrderLBNameSet::TfrmProductOrderLBNameSet(bool deduction, QWidget* owner)
    : ui::Form(owner),
      ADOQueryMain(link()),
      ADOQueryTemp(link()),
      ADOQueryCmd(link()),
      ADOQueryPrint(link()),
      deduction_(deduction)
{
    setObjectName(deduction_ ? QStringLiteral("frmProductOrderLBNameSetFZ") : QStringLiteral("frmProductOrderLBNameSet"));
    setCaption(QStringLiteral("标签设置"));
    // The form frees itself once closed, so whoever creates it must not use or delete it
    // afterwards.
    setFreeOnClose(true);
    Order_Main.setObjectName(QStringLiteral("Order_Main"));
    CDS_Print.setObjectName(QStringLiteral("CDS_Print"));
    build();
}

TfrmProductOrderLBNameSet::~TfrmProductOrderLBNameSet()
{
    // Order_Main is a member and dies before the base class deletes the child widgets, so the view
    // has to let go of it here.
    Tv1->setDataSet(nullptr);
}

void TfrmProductOrderLBNameSet::build()
{
    ui::Builder b(this);
    ToolBar1 = b.toolBar(QStringLiteral("ToolBar1"));
    ToolBar1->setStyleSheet(QStringLiteral("QToolBar { background: #87ceeb; }"));
    TBRafresh = ToolBar1->addButton(QStringLiteral("TBRafresh"), QStringLiteral("刷新"), ui::ImgRefresh);
    TBFind = ToolBar1->addButton(QStringLiteral("TBFind"), QStringLiteral("过滤"), 20);
    ToolButton1 = ToolBar1->addButton(QStringLiteral("ToolButton1"), QStringLiteral("查看"), 58);
    TBPrint = ToolBar1->addButton(QStringLiteral("TBPrint"), QStringLiteral("打印"), 4);
    ToolButton2 = ToolBar1->addButton(QStringLiteral("ToolButton2"), QStringLiteral("卷标签设置"), 11);
    ToolButton4 = ToolBar1->addButton(QStringLiteral("ToolButton4"), QStringLiteral("包标签设置"), 11);
    ToolButton3 = ToolBar1->addButton(QStringLiteral("ToolButton3"),
                                      deduction_ ? QStringLiteral("扣分设置") : QStringLiteral("皮重设置(Kg)"), 11);
    ToolButton5 = ToolBar1->addButton(QStringLiteral("ToolButton5"), QStringLiteral("系数设置"), 11);
    // One edit serves several settings: the button pressed decides whether its number is stored as
    // tare, deduction points or coefficient.
    PiZhong = new ui::Edit(ToolBar1);
    PiZhong->setObjectName(QStringLiteral("PiZhong"));
    PiZhong->setFixedWidth(110);
    PiZhong->setStyleSheet(QStringLiteral("QLineEdit { color: red; font-weight: bold; font-size: 18pt; }"));
    ToolBar1->addWidget(PiZhong);
    TBClose = ToolBar1->addButton(QStringLiteral("TBClose"), QStringLiteral("关闭"), ui::ImgClose);
    // The deduction screen neither prints nor chooses templates.
    for (QAction* a : {TBPrint, ToolButton2, ToolButton4, ToolButton5})
        a->setVisible(!deduction_);

    Panel1 = b.panel(QStringLiteral("Panel1"), {0, 0, -1, 68}).align(ui::Align::Top);
    {
        ui::Builder p(Panel1);
        const orderlist::DateRange dates = orderlist::AddDateRange(p);
        BegDate = dates.beg;
        EndDate = dates.end;
        // The callback only narrows the rows already loaded. Enter in OrderNoM or ConNo, connected
        // further down, fetches from the database instead.
        orderlist::AddPlacedFilters(
            p,
            {
                {&OrderNoM, "OrderNoM", "订单号", 300, 8},        {&CustomerNoName, "CustomerNoName", "客    户", 480, 8},
                {&MPRTCodeName, "MPRTCodeName", "产品名称", 660, 8}, {&ConNo, "ConNo", "合同号", 10, 38},
                {&MPRTSpec, "MPRTSpec", "规    格", 180, 38},       {&MPRTCode, "MPRTCode", "产品编号", 360, 38},
                {&MPRTKZ, "MPRTKZ", "克重", 540, 38},               {&MPRTMF, "MPRTMF", "门幅", 720, 38},
            },
            60, this, [this] { OrderNoMChange(); });
    }

    cxGrid1 = b.add<ui::Grid>(QStringLiteral("cxGrid1")).align(ui::Align::Client);
    Tv1 = cxGrid1->view();
    Tv1->setObjectName(QStringLiteral("Tv1"));
    Tv1->addColumns(orderColumns());
    // v1Column1 is the points column on the deduction screen and a label name on the other. The
    // commit handler takes that name for the label, which holds because the deduction grid is not
    // editable.
    if (deduction_) {
        Tv1->addColumn(settingColumn("v1Column1", "检验扣分标准", "KouFenQty", 90, false));
    } else {
        Tv1->addColumn(settingColumn("v1Column1", "卷标签名称", "LBName", 110, true));
        Tv1->addColumn(settingColumn("v1Column3", "包标签名称", "NLBName", 110, true));
        Tv1->addColumn(settingColumn("v1Column2", "皮重(Kg)", "PiZhong", 70, false));
        Tv1->addColumn(settingColumn("v1Column5", "换算系数", "Xs", 70, false));
        ui::ColumnSpec type = settingColumn("v1Column6", "换算系数类型", "xsType", 110, true);
        type.editor = ui::EditorKind::DropDownList;
        // An empty entry lets the user take a chosen type away again; the commit handler stores
        // the cell's text, empty or not.
        type.items = {QString(), QString(), kLengthToWeight, kWeightToLength};
        Tv1->addColumn(type);
    }
    Tv1->setEditable(!deduction_);
    Tv1->setShowFooter(true);
    Tv1->setShowGroupBox(false);
    Tv1->setSelectionStyle(QStringLiteral("SHuangSe"));
    Tv1->setDataSet(&Order_Main);

    // The print panel floats over the grid; its title bar drags it.
    Panel4 = b.panel(QStringLiteral("Panel4"), {300, 120, 260, 220}).visible(false);
    Panel4->setFrameShape(QFrame::Box);
    Panel4->setAutoFillBackground(true);
    Panel10 = new TMovePanel(Panel4);
    Panel10->setObjectName(QStringLiteral("Panel10"));
    Panel10->setCaption(QStringLiteral("报表名称"));
    Panel10->setGeometry(0, 0, 260, 26);
    Panel10->setStyleSheet(QStringLiteral("background: #87ceeb;"));
    Image2 = new QToolButton(Panel10);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setText(QStringLiteral("✕"));
    Image2->setAutoRaise(true);
    Image2->setGeometry(236, 3, 20, 20);
    RadioGroup1 = new QGroupBox(Panel4);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1->setGeometry(20, 34, 220, 130);
    auto* radios = new QVBoxLayout(RadioGroup1);
    // The place of a button in RadioItems equals the place of its text in kLBPrintItems, and
    // printing relies on that. The object name uses the size before the button is appended, so the
    // first is RadioGroup1_0.
    for (const QString& item : kLBPrintItems) {
        auto* r = new QRadioButton(item, RadioGroup1);
        r->setObjectName(QStringLiteral("RadioGroup1_%1").arg(RadioItems.size()));
        radios->addWidget(r);
        RadioItems << r;
    }
    RadioItems.first()->setChecked(true);
    Button1 = new ui::Button(Panel4);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setText(QStringLiteral("确定"));
    Button1->setGeometry(90, 176, 80, 28);

    ui::connectGuarded(TBRafresh, &QAction::triggered, this, &TfrmProductOrderLBNameSet::TBRafreshClick);
    ui::connectGuarded(TBFind, &QAction::triggered, this, &TfrmProductOrderLBNameSet::TBFindClick);
    ui::connectGuarded(ToolButton1, &QAction::triggered, this, &TfrmProductOrderLBNameSet::ToolButton1Click);
    ui::connectGuarded(TBPrint, &QAction::triggered, this, &TfrmProductOrderLBNameSet::TBPrintClick);
    ui::connectGuarded(ToolButton2, &QAction::triggered, this, &TfrmProductOrderLBNameSet::ToolButton2Click);
    ui::connectGuarded(ToolButton4, &QAction::triggered, this, &TfrmProductOrderLBNameSet::ToolButton4Click);
    ui::connectGuarded(ToolButton3, &QAction::triggered, this, &TfrmProductOrderLBNameSet::ToolButton3Click);
    ui::connectGuarded(ToolButton5, &QAction::triggered, this, &TfrmProductOrderLBNameSet::ToolButton5Click);
    ui::connectGuarded(TBClose, &QAction::triggered, this, &TfrmProductOrderLBNameSet::TBCloseClick);
    ui::connectGuarded(Image2, &QToolButton::clicked, this, &TfrmProductOrderLBNameSet::Image2Click);
    ui::connectGuarded(Button1, &QPushButton::clicked, this, &TfrmProductOrderLBNameSet::Button1Click);
    ui::connectGuarded(OrderNoM, &QLineEdit::returnPressed, this, &TfrmProductOrderLBNameSet::OrderNoMKeyPress);
    ui::connectGuarded(ConNo, &QLineEdit::returnPressed, this, &TfrmProductOrderLBNameSet::ConNoKeyPress);
    ui::connectGuarded(Tv1, &ui::GridTableView::rowDoubleClicked, this, &TfrmProductOrderLBNameSet::Tv1CellDblClick);
    // Only columns that can be typed into appear here; tare and coefficient are read-only and
    // change through the toolbar. A null column yields an empty name, which matches no branch.
    ui::connectGuarded(Tv1, &ui::GridTableView::editCommitted, this, [this](ui::GridColumn* c, int) {
        const QString name = c ? c->objectName() : QString();
        if (name == u"v1Column1")
            v1Column1PropertiesEditValueChanged();
        else if (name == u"v1Column3")
            v1Column3PropertiesEditValueChanged();
        else if (name == u"v1Column6")
            v1Column6PropertiesEditValueChanged();
    });

    resize(1100, 620);
}

int TfrmProductOrderLBNameSet::RadioIndex() const
{
    for (int i = 0; i < RadioItems.size(); ++i)
        if (RadioItems[i]->isChecked())
            return i;
    // With no button checked the first item counts as chosen.
    return 0;
}

void TfrmProductOrderLBNameSet::SetRadioIndex(int i)
{
    // An index outside the list falls back to the first button. The fallback is evaluated in every
    // case, so the list must not be empty, which build() sees to.
    RadioItems.value(i, RadioItems.first())->setChecked(true);
}

QString TfrmProductOrderLBNameSet::LayoutName() const
{
    // The deduction screen files its layout under its current caption. The name is worked out both
    // on showing and on closing, so a caller who wants another caption has to set it before the
    // form is shown and leave it alone.
    return deduction_ ? caption() : QStringLiteral("标签设置");
}

bool TfrmProductOrderLBNameSet::HasRows() const
{
    // The guard before anything that works on the focused order: a list must have been loaded,
    // hold rows and have a current one.
    return Order_Main.isActive() && !Order_Main.isEmpty() && Order_Main.recNo() >= 0;
}

QString TfrmProductOrderLBNameSet::FocusedMainId() const
{
    // The cast is needed because field() is not const; the value is only read.
    return const_cast<db::DataSet&>(Order_Main).field(QStringLiteral("MainId")).trimmed();
}

// ---------------------------------------------------------------- list

void TfrmProductOrderLBNameSet::FormShow()
{
    RestoreGridLayout(LayoutName(), Tv1, kLayoutFolder);
    // Hidden after the layout is restored, so that a stored layout cannot bring the column back.
    if (ui::GridColumn* sel = Tv1->columnByField(QStringLiteral("SSel")))
        sel->setVisible(false);
    // Today is taken from the server, so a wrong clock at the station does not shift the range.
    // This method sets the dates but loads no orders.
    const QDate today = GetServerDate(ADOQueryTemp);
    BegDate->setDate(today.addDays(-7));
    EndDate->setDate(today);
}

void TfrmProductOrderLBNameSet::LoadOrders(const QString& begDate, const QString& endDate, const QString& wsql)
{
    // Both ways of fetching, by date and by number, end here. wsql is a further condition that
    // starts with " and ", or an empty text for none.
    orderlist::ListByProcedure(ADOQueryMain, Order_Main, QStringLiteral("P_View_Order"), begDate, endDate, wsql);
}

void TfrmProductOrderLBNameSet::TBRafreshClick()
{
    // The end is passed one day later so that times during the last day are still inside: a range
    // ending 2024-05-10 sends 2024-05-11.
    LoadOrders(day(BegDate->date()), day(EndDate->date().addDays(1)), QString());
}

void TfrmProductOrderLBNameSet::TBFindClick()
{
    // Before the first fetch there is nothing to filter, and the call does nothing.
    if (!ADOQueryMain.isOpen() || !Order_Main.isActive())
        return;
    orderlist::FilterByPanel(Panel1, Order_Main);
}

void TfrmProductOrderLBNameSet::OrderNoMChange()
{
    TBFindClick();
}

void TfrmProductOrderLBNameSet::SearchByNumber(ui::Edit* edit, const QString& column)
{
    // More than two bytes as typed; a text of blanks only searches nothing.
    const QString text = edit->text().trimmed();
    // The length is measured before trimming: "12" is too short and searches nothing, while "A"
    // followed by two blanks has three bytes and searches for A.
    if (AnsiTextLength(edit->text()) <= 2 || text.isEmpty())
        return;
    // The typed text is made literal before the wildcards go around it, so a typed % is looked for
    // as itself. likeEscape() at the end of the condition belongs to likeLiteral(); one must not
    // be dropped without the other.
    const QString pattern = db::quoted(QStringLiteral("%") + db::likeLiteral(text) + QStringLiteral("%"));
    // The fixed wide dates take the date panel out of play, so an order is found by its number
    // whatever range is set.
    LoadOrders(QStringLiteral("1899-01-01"), QStringLiteral("2050-01-01"),
               QStringLiteral(" and %1 like %2").arg(column, pattern) + db::likeEscape());
}

void TfrmProductOrderLBNameSet::OrderNoMKeyPress()
{
    SearchByNumber(OrderNoM, QStringLiteral("A.OrderNo"));
}

void TfrmProductOrderLBNameSet::ConNoKeyPress()
{
    SearchByNumber(ConNo, QStringLiteral("A.ConNo"));
}

// ---------------------------------------------------------------- view

void TfrmProductOrderLBNameSet::ToolButton1Click()
{
    if (!HasRows())
        return;
    // Owned here: the entry is freed when the view is closed, never by itself.
    TfrmOrderInPut entry(this);
    // State 1 together with the key asks for an existing order. CopyMode keeps its 0, so the order
    // is not loaded as the start of a new one.
    entry.EditState = 1;
    entry.EditMainId = FocusedMainId();
    entry.SetViewOnly();
    entry.showModal();
}

void TfrmProductOrderLBNameSet::Tv1CellDblClick()
{
    // Double-click follows the button: where the button is hidden, viewing by double-click is off
    // as well.
    if (ToolButton1->isVisible())
        ToolButton1Click();
}

// ---------------------------------------------------------------- settings

bool TfrmProductOrderLBNameSet::StoreSetting(const QString& column, const QVariant& value, const QString& field)
{
    const QString mainId = FocusedMainId();
    ADOQueryCmd.close();
    ADOQueryCmd.clearParams();
    // The column name is put into the statement's text, so it must be a fixed name from this code
    // and not user input; the value and the key travel as parameters. column is the name in the
    // table, field the one in the data set, and they can differ in case, as XS and Xs do.
    ADOQueryCmd.setSql(QStringLiteral("update JYOrder_Main set %1=:Value where MainId=:MainId").arg(column));
    ADOQueryCmd.setParam(QStringLiteral("Value"), value);
    ADOQueryCmd.setParam(QStringLiteral("MainId"), mainId);
    // Deleted at another station meanwhile: nothing was stored, so the screen keeps its value.
    if (ADOQueryCmd.execute() == 0) {
        ui::showMessage(kLBOrderGone, ui::kTitleHint);
        return false;
    }
    // The new value is copied into the current row, which spares fetching the list again and keeps
    // the user's place in it.
    Order_Main.edit();
    Order_Main.field(field).setValue(value);
    Order_Main.post();
    return true;
}

void TfrmProductOrderLBNameSet::ChooseLabel(const QString& column)
{
    // An edit still open in a cell is finished first; committed later, it could overwrite the name
    // stored here.
    Tv1->commitPendingEdit();
    if (!HasRows())
        return;
    // No value means no template was chosen, and nothing is stored.
    if (const std::optional<QString> name = LabelTemplateCall())
        StoreSetting(column, *name, column);
}

void TfrmProductOrderLBNameSet::ToolButton2Click()
{
    ChooseLabel(QStringLiteral("LBName"));
}

void TfrmProductOrderLBNameSet::ToolButton4Click()
{
    ChooseLabel(QStringLiteral("NLBName"));
}

void TfrmProductOrderLBNameSet::StoreNumber(const QString& column, const QString& field, const QString& empty,
                                           const QString& invalid, const QString& negative)
{
    // Finishes an open cell edit before the focused order is used, as ChooseLabel does.
    Tv1->commitPendingEdit();
    if (!HasRows())
        return;
    const QString text = PiZhong->text().trimmed();
    if (text.isEmpty()) {
        ui::showMessage(empty, ui::kTitleHint);
        return;
    }
    // Each test ends with its own message, and only a number of zero or more gets through: "2.5"
    // and "0" are stored, "abc" and "-1" are refused.
    const std::optional<double> v = ui::readNumber(text);
    if (!v) {
        ui::showMessage(invalid, ui::kTitleHint);
        return;
    }
    if (*v < 0) {
        ui::showMessage(negative, ui::kTitleHint);
        return;
    }
    StoreSetting(column, *v, field);
}

void TfrmProductOrderLBNameSet::ToolButton3Click()
{
    if (deduction_)
        StoreNumber(QStringLiteral("KouFenQty"), QStringLiteral("KouFenQty"), kLBPointsEmpty, kLBPointsInvalid,
                    kLBPointsNegative);
    else
        StoreNumber(QStringLiteral("PiZhong"), QStringLiteral("PiZhong"), kLBTareEmpty, kLBTareInvalid,
                    kLBTareNegative);
}

void TfrmProductOrderLBNameSet::ToolButton5Click()
{
    StoreNumber(QStringLiteral("XS"), QStringLiteral("Xs"), kLBCoefEmpty, kLBCoefInvalid, kLBCoefNegative);
}

void TfrmProductOrderLBNameSet::LabelCellEdited(const QString& column)
{
    if (!HasRows())
        return;
    // When this runs the row already holds the typed text. Clearing the cell is the one typed
    // change that is accepted, and it is stored like any other setting.
    const QString typed = Order_Main.field(column).asString().trimmed();
    if (typed.isEmpty()) {
        StoreSetting(column, QString(), column);
        return;
    }
    // A template is chosen through its button only; the cell shows what is stored.
    const db::RowSet stored = link().select(
        QStringLiteral("select %1 from JYOrder_Main where MainId=:MainId").arg(column),
        {{QStringLiteral("MainId"), FocusedMainId()}});
    // The typed text has replaced the old name in the row, so the old name is read back from the
    // table. If the order is no longer there, the cell ends up empty.
    Order_Main.edit();
    Order_Main.field(column).setValue(stored.rowCount() > 0 ? stored.value(0, 0) : QVariant());
    Order_Main.post();
    ui::showMessage(kLBTypedName, ui::kTitleHint);
}

void TfrmProductOrderLBNameSet::v1Column1PropertiesEditValueChanged()
{
    LabelCellEdited(QStringLiteral("LBName"));
}

void TfrmProductOrderLBNameSet::v1Column3PropertiesEditValueChanged()
{
    LabelCellEdited(QStringLiteral("NLBName"));
}

void TfrmProductOrderLBNameSet::v1Column6PropertiesEditValueChanged()
{
    if (!HasRows())
        return;
    const QString chosen = Order_Main.field(QStringLiteral("xsType")).asString().trimmed();
    // The cell shows the new choice before it is stored. When the update finds no order, the
    // choice is taken back by reading the table once more; on success StoreSetting has already
    // written the trimmed value to the row.
    if (!StoreSetting(QStringLiteral("XSType"), chosen, QStringLiteral("xsType"))) {
        const db::RowSet stored = link().select(QStringLiteral("select XSType from JYOrder_Main where MainId=:MainId"),
                                                {{QStringLiteral("MainId"), FocusedMainId()}});
        Order_Main.edit();
        Order_Main.field(QStringLiteral("xsType")).setValue(stored.rowCount() > 0 ? stored.value(0, 0) : QVariant());
        Order_Main.post();
    }
}

// ---------------------------------------------------------------- print

void TfrmProductOrderLBNameSet::TBPrintClick()
{
    // Raised above its sibling widgets, as it shares the form with the grid. This only opens the
    // choice; Button1Click does the printing and leaves the panel open for another.
    Panel4->raise();
    Panel4->setVisible(true);
}

void TfrmProductOrderLBNameSet::Image2Click()
{
    Panel4->setVisible(false);
}

void TfrmProductOrderLBNameSet::Button1Click()
{
    if (!HasRows())
        return;
    const QString mainId = FocusedMainId();
    const int item = RadioIndex();
    // The text of the radio item doubles as the template's name, so renaming an item also changes
    // which template is loaded.
    QString templateName = kLBPrintItems.value(item).trimmed();

    ADOQueryPrint.close();
    ADOQueryPrint.clearParams();
    // The first item has its own query: one row for each line of the order, with the order's line
    // count and total quantity repeated on every row. The empty PRTOrderKgQtyStr column only makes
    // room for the weights filled in below. Because of the inner join, an order without lines
    // gives no rows.
    if (item == 0) {
        ADOQueryPrint.setSql(QStringLiteral(
            "select A.*, B.*,"
            " (select count(*) from JYOrder_Sub C where C.MainId=A.MainId) as ColorCount,"
            " (select sum(C.PRTOrderQty) from JYOrder_Sub C where C.MainId=A.MainId) as ZQty,"
            " dbo.F_Get_Order_MFKZ(A.MainId,'MF') as OrderMF, dbo.F_Get_Order_MFKZ(A.MainId,'KZ') as OrderKZ,"
            " cast('' as varchar(20)) as PRTOrderKgQtyStr"
            " from JYOrder_Main A inner join JYOrder_Sub B on B.MainId=A.MainId"
            " where A.MainId=:MainId order by B.XHNo, B.SubId"));
        ADOQueryPrint.setParam(QStringLiteral("MainId"), mainId);
    } else {
        // The other items take their rows from the procedure. The dates are wide enough not to
        // matter, and the condition on MainId narrows the result to the focused order.
        ADOQueryPrint.setSql(QStringLiteral("exec P_View_OrderSub :begdate,:enddate,:wsql"));
        ADOQueryPrint.setParam(QStringLiteral("begdate"), QStringLiteral("1899-01-01"));
        ADOQueryPrint.setParam(QStringLiteral("enddate"), QStringLiteral("2050-01-01"));
        ADOQueryPrint.setParam(QStringLiteral("wsql"), QStringLiteral(" and A.MainId=") + db::quoted(mainId));
    }
    ADOQueryPrint.open();
    // A colour sample whose first row has a PRTHX value is printed with another template; that row
    // alone decides for the whole print.
    if (kLBPrintItems.value(item) == u"颜色样" && !ADOQueryPrint.isEmpty()) {
        ADOQueryPrint.first();
        if (!ADOQueryPrint.field(QStringLiteral("PRTHX")).trimmed().isEmpty())
            templateName = kColourPatternSample;
    }

    // The rows are copied because the weights are written into them, and that happens in the
    // client data set, not in the query's result.
    CreateCdsLikePlain(ADOQueryPrint, CDS_Print);
    CopyQueryToCdsPlain(ADOQueryPrint, CDS_Print);
    // The lines' weights, and the order's: each line rounded to cents, other units nothing.
    double total = 0;
    // Only the first item's query is written here with the width, weight and text columns this
    // loop needs; for the rest the total stays 0.
    if (item == 0) {
        for (int i = 0; i < CDS_Print.recordCount(); ++i) {
            CDS_Print.moveTo(i);
            const std::optional<double> kg =
                OrderLineKg(CDS_Print.field(QStringLiteral("OrderUnit")).asString(),
                            CDS_Print.field(QStringLiteral("PRTOrderQty")).asFloat(),
                            CDS_Print.field(QStringLiteral("OrderMF")).asFloat(),
                            CDS_Print.field(QStringLiteral("OrderKZ")).asFloat());
            CDS_Print.edit();
            // The line shows its weight with up to six decimals, while the total adds the rounded
            // one: 27.4321 prints as 27.4321Kg and adds 27.43. A line in another unit gets an
            // empty text and adds nothing.
            CDS_Print.field(QStringLiteral("PRTOrderKgQtyStr"))
                .setValue(kg ? PlainNumber(*kg).left(20) + QStringLiteral("Kg") : QString());
            CDS_Print.post();
            if (kg)
                total += cents(*kg);
        }
        // The loop leaves the set on its last row.
        CDS_Print.first();
    }

    const QString path = report::templatePath(templateName);
    report::Report rpt;
    if (!orderlist::LoadTemplate(rpt, path))
        return;
    // Adding doubles brings back tiny binary remainders, so the sum is rounded again. A total of
    // 57.43 becomes "/57.43Kg"; a total of 0 gives an empty text, so no lone slash or 0Kg is
    // printed.
    total = cents(total);
    rpt.setVariable(QStringLiteral("OrderKg"),
                    total > 0 ? QStringLiteral("/") + PlainNumber(total) + QStringLiteral("Kg") : QString());
    rpt.setDataSet(kPrintDataSet, CDS_Print);
    rpt.preview();
}

void TfrmProductOrderLBNameSet::TBCloseClick()
{
    // The layout is saved before close(), since the form frees itself on closing and the view goes
    // with it.
    SaveGridLayout(LayoutName(), Tv1, kLayoutFolder);
    close();
}

// ---------------------------------------------------------------------------------------

TfrmProductOrderLBNameSetFZ::TfrmProductOrderLBNameSetFZ(QWidget* owner) : TfrmProductOrderLBNameSet(true, owner) {}
