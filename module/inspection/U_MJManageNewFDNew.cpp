/*
 * Runs a touch-screen station that inspects finished rolls: a scanned card brings up its order,
 * the operator enters measurements and taps defects, and a submit stores the roll and prints its
 * label. Measurements pass through Values, which works out the field texts that showValues then
 * copies to the screen, while defects collect in CDS_MJCD until SaveRoll hands both to
 * rolls::saveRoll. Mode decides whether a save creates a roll or updates the picked one, and
 * DisplayedMJID names the stored roll on screen. A scan has to come first, because submitting and
 * adding defects both do nothing while CurrentCard is empty. Picking a stored roll sets the new
 * roll's tare, coefficient and unit aside, and leaving it puts them back.
 */
#include "module/inspection/U_MJManageNewFDNew.h"

#include "module/common/MovePanel.h"
#include "module/common/U_Fun.h"
#include "module/host/U_DataLink.h"
#include "module/host/U_iniParam.h"
#include "module/inspection/InspectionCommon.h"
#include "module/inspection/RollLabel.h"
#include "module/inspection/RollRecords.h"
#include "module/inspection/TouchControls.h"
#include "module/pickers/U_ZDYHelp.h"
#include "platform/data/Number.h"
#include "platform/ui/Builder.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Icons.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTableView>

// Set by the constructor and cleared by the destructor, so it is null while no inspection form
// exists.
TfrmMJManageNewFDNewSF* frmMJManageNewFDNewSF = nullptr;

namespace {

// The opening mode that works without the length meter. FormShow offers the automatic reading and
// opens the meter for any other OpenMode.
const QString kHighRights = QStringLiteral("高权限");
// The order's conversion type for the station. Read here only, so a change of the
// order's columns changes one line.
const QString kConversionTypeSql = QStringLiteral("B.xsType");

// The inner join makes a card without an order return no row, which the scan reports as a wrong
// barcode. The left join lets a card without an order item through, with no colour. The %1 is
// filled in from kConversionTypeSql, while the scanned code travels as the parameter SPID and is
// never pasted into the text.
const QString kScanSql = QStringLiteral(
    "select A.*, B.MPRTBZNote, B.MPRTYaoFeng, B.MPRTTangJin, B.MPRTJiBenNote, B.MPRTTeBieNote, B.XS,"
    " %1 as XSType, B.MPRTKaiJian, B.MPRTMF, B.MPRTKZ, B.OrderNo, B.PiZhong, C.PRTColor"
    " from CK_SXPB_CR A inner join JYOrder_Main B on B.MainId=A.OrdMainIDCK"
    " left join JYOrder_Sub C on C.SubId=A.OrdsubIDCK"
    " where A.SPID=:SPID");

db::Connection& link()
{
    return InspectionLink();
}

QString numberText(const db::Field& f)
{
    return StoredNumberText(f);
}

// One line of the entry panel. A null unit gets the clickable length unit, an empty one gets no
// unit label, and other text becomes a fixed label. A field of -1 marks plain text that Values
// neither checks nor rewrites.
struct FieldRow {
    const char* name;
    const char* caption;
    const char* unit;
    int field;  // MJField, or -1
};

// The rows appear on screen from top to bottom in this order. The names become object names that
// buildFields looks up again for the member pointers, so a name changed here alone leaves its
// pointer null.
const FieldRow kFieldRows[] = {
    {"mjxh", "卷号", "", -1},
    {"MJStr4", "缸号", "", -1},
    {"MJLen", "长度", nullptr, int(MJField::Len)},
    {"MJQty3", "皮重", "KG", int(MJField::Tare)},
    {"MJQty4", "净重", "KG", int(MJField::Net)},
    {"MJMaoZ", "毛重", "KG", int(MJField::Gross)},
    {"MJQty2", "赠送", "", int(MJField::Gift)},
    {"MJFK", "全幅", "cm", int(MJField::Width)},
    {"MJSJKZ", "克重", "g/㎡", int(MJField::Gsm)},
    {"MKXS", "系数", "", int(MJField::Coef)},
};

QFont bigFont(int pt, bool bold = true)
{
    QFont f;
    f.setPointSize(pt);
    f.setBold(bold);
    return f;
}

}  // namespace

// The build order matters. The two scroll boxes dock to the left in the order they are created,
// and buildDefectPanel reads the text of Label9, which buildFields has to create first.
TfrmMJManageNewFDNewSF::TfrmMJManageNewFDNewSF(QWidget* owner)
    : ui::Form(owner), ADOQueryTemp(link()), ADOQueryMJ(link()), ADOQueryCD(link())
{
    frmMJManageNewFDNewSF = this;
    setObjectName(QStringLiteral("frmMJManageNewFDNewSF"));
    setCaption(QStringLiteral("成品检验"));
    setFreeOnClose(true);
    setFont(bigFont(12, false));
    CDS_MJID.setObjectName(QStringLiteral("CDS_MJID"));
    CDS_MJCD.setObjectName(QStringLiteral("CDS_MJCD"));

    ui::Builder b(this);
    ToolBar1 = b.toolBar(QStringLiteral("ToolBar1"));
    TBRafresh = ToolBar1->addButton(QStringLiteral("TBRafresh"), QStringLiteral("刷新"), ui::ImgRefresh);
    TBCDManage = ToolBar1->addButton(QStringLiteral("TBCDManage"), QStringLiteral("疵点管理"), 11);
    TBClose = ToolBar1->addButton(QStringLiteral("TBClose"), QStringLiteral("关闭"), ui::ImgClose);

    buildHeader();
    // Seven buttons on a 52 pixel pitch need 364 pixels. The box is 390 wide and its contents 370,
    // which leaves 20 for a vertical scroll bar without cutting the last column.
    ScrollBox1 = b.scrollBox(QStringLiteral("ScrollBox1"), {0, 0, 7 * 52 + 26, -1}).align(ui::Align::Left);
    {
        QWidget* box = ScrollBox1->contents();
        box->setMinimumSize(7 * 52 + 6, 10 * 52 + 6);
        for (int i = 0; i < kDefectButtons; ++i) {
            auto* btn = new ui::Button(box);
            btn->setObjectName(QStringLiteral("CDButton%1").arg(i + 1));
            // The buttons fill row by row. Index 9 is column 2 of row 1, so it sits at x = 4 + 2 *
            // 52 = 108 and y = 4 + 52 = 56.
            btn->setGeometry(4 + (i % 7) * 52, 4 + (i / 7) * 52, 50, 50);
            btn->setFont(bigFont(11));
            btn->setVisible(false);
            DefectButtons.append(btn);
            // The handler keeps the index, not the defect name. The name is read from the button's
            // hint at the click, so FillDefectButtons can rename buttons without connecting them
            // again.
            ui::connectGuarded(btn, &QPushButton::clicked, this, [this, i] { DefectButtonClick(i); });
        }
    }
    buildFields();
    buildGrids();
    buildPad();
    buildDefectPanel();

    ui::connectGuarded(TBRafresh, &QAction::triggered, this, &TfrmMJManageNewFDNewSF::TBRafreshClick);
    ui::connectGuarded(TBCDManage, &QAction::triggered, this, &TfrmMJManageNewFDNewSF::TBCDManageClick);
    ui::connectGuarded(TBClose, &QAction::triggered, this, &TfrmMJManageNewFDNewSF::TBCloseClick);

    // Takes the starting unit from the label so that the entry values and the screen agree before
    // the first scan.
    Values.unit = Label9->text();
    Grade.reset();
    showGrade();
    resize(1366, 768);
}

// The grid views are child widgets and outlive the data set members, which are destroyed before
// the base class deletes its children. Detaching the views first keeps them from reaching a data
// set that is gone.
TfrmMJManageNewFDNewSF::~TfrmMJManageNewFDNewSF()
{
    Tv1->setDataSet(nullptr);
    Tv2->setDataSet(nullptr);
    // If a second form was opened meanwhile, the pointer already belongs to it and has to stay.
    if (frmMJManageNewFDNewSF == this)
        frmMJManageNewFDNewSF = nullptr;
}

// ---------------------------------------------------------------- building

void TfrmMJManageNewFDNewSF::buildHeader()
{
    ui::Builder b(this);
    Panel1 = b.panel(QStringLiteral("Panel1"), {0, 0, -1, 64}).align(ui::Align::Top);
    ui::Builder p(Panel1);
    p.label(QStringLiteral("Label1"), QStringLiteral("扫描入口"), {10, 16, 108, 32}).with([](ui::Label& l) {
        l.setFont(bigFont(16));
    });
    APID = p.edit(QStringLiteral("APID"), {120, 8, 260, 46});
    APID->setFont(bigFont(18));
    // Everything within 1000 pixels: the station runs on old 1024 x 768 touch panels too.
    OrderNo = p.label(QStringLiteral("OrderNo"), QString(), {390, 18, 210, 30}).visible(false);
    OrderNo->setFont(bigFont(16));
    PRTColor = p.label(QStringLiteral("PRTColor"), QString(), {605, 18, 140, 30}).visible(false);
    PRTColor->setFont(bigFont(16));
    Edit7 = p.add<TTickBox>(QStringLiteral("Edit7"), {750, 12, 40, 40}).visible(false);
    // Ticked from the start, so readings count as soon as FormShow has opened the meter. OpenMeter
    // takes the tick away when that fails.
    Edit7->setTicked(true);
    Label7 = p.label(QStringLiteral("Label7"), QStringLiteral("自动取值"), {794, 20, 86, 24}).visible(false);
    Edit8 = p.add<TTickBox>(QStringLiteral("Edit8"), {884, 12, 40, 40});
    p.label(QStringLiteral("Label8"), QStringLiteral("重打"), {928, 20, 60, 24});
    for (TTickBox* t : {Edit7, Edit8})
        t->setFont(bigFont(18));

    ui::connectGuarded(APID, &QLineEdit::returnPressed, this, &TfrmMJManageNewFDNewSF::APIDKeyPress);
    ui::connectGuarded(Edit7, &TTickBox::clicked, this, &TfrmMJManageNewFDNewSF::Edit7Click);
    ui::connectGuarded(Edit8, &TTickBox::clicked, this, &TfrmMJManageNewFDNewSF::Edit8Click);
    // The filter sees the press on the scan field and opens the number pad for it.
    APID->installEventFilter(this);
}

// Builds the entry column from kFieldRows and then the ticks, the copies and the buttons under it,
// with y carrying the next free position down the panel.
void TfrmMJManageNewFDNewSF::buildFields()
{
    ui::Builder b(this);
    // The fields scroll when the screen is lower than they are, so "提交" is always reachable.
    ScrollBox2 = b.scrollBox(QStringLiteral("ScrollBox2"), {0, 0, kFieldPanelWidth + 4, -1}).align(ui::Align::Left);
    ScrollBox2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollBox2->setFrameShape(QFrame::NoFrame);
    Panel2 = new ui::Panel(ScrollBox2->contents());
    Panel2->setObjectName(QStringLiteral("Panel2"));
    ui::Builder p(Panel2);
    int y = 8;
    for (const FieldRow& row : kFieldRows) {
        const QString name = QString::fromLatin1(row.name);
        p.label(QStringLiteral("Caption_") + name, QString::fromUtf8(row.caption), {8, y + 6, 50, 30})
            .with([](ui::Label& l) { l.setFont(bigFont(16)); });
        ui::Edit* e = p.edit(name, {60, y, 150, 40});
        e->setFont(bigFont(18));
        if (row.unit == nullptr) {
            Label9 = p.add<TClickLabel>(QStringLiteral("Label9"), {216, y + 6, 50, 30}).text(QStringLiteral("M"));
            Label9->setFont(bigFont(18));
        } else if (*row.unit) {
            p.label(QStringLiteral("Unit_") + name, QString::fromUtf8(row.unit), {216, y + 10, 56, 24});
        }
        if (row.field >= 0) {
            const MJField f = MJField(row.field);
            // This map ties an edit to its measurement. showValues walks it to refresh the screen,
            // and the pad and the event filter use it to tell measurements from plain text.
            fieldOf_.insert(e, f);
            // textEdited fires for keyboard input and not for setText, so the texts written back
            // by showValues do not come in again as input. For the same reason PadKeyClick has to
            // call onFieldEdited itself.
            ui::connectGuarded(e, &QLineEdit::textEdited, this,
                               [this, f](const QString& t) { onFieldEdited(f, t); });
        }
        e->installEventFilter(this);
        y += 44;
    }
    mjxh = Panel2->findChild<ui::Edit*>(QStringLiteral("mjxh"));
    MJStr4 = Panel2->findChild<ui::Edit*>(QStringLiteral("MJStr4"));
    MJLen = Panel2->findChild<ui::Edit*>(QStringLiteral("MJLen"));
    MJQty3 = Panel2->findChild<ui::Edit*>(QStringLiteral("MJQty3"));
    MJQty4 = Panel2->findChild<ui::Edit*>(QStringLiteral("MJQty4"));
    MJMaoZ = Panel2->findChild<ui::Edit*>(QStringLiteral("MJMaoZ"));
    MJQty2 = Panel2->findChild<ui::Edit*>(QStringLiteral("MJQty2"));
    MJFK = Panel2->findChild<ui::Edit*>(QStringLiteral("MJFK"));
    MJSJKZ = Panel2->findChild<ui::Edit*>(QStringLiteral("MJSJKZ"));
    MKXS = Panel2->findChild<ui::Edit*>(QStringLiteral("MKXS"));
    // Never shown, but it carries a stored value: PickRoll puts the picked roll's MJQty1 here and
    // SaveRoll writes it back, so saving that roll again does not lose it.
    MJQty1 = p.edit(QStringLiteral("MJQty1"), {0, 0, 10, 10}).visible(false);
    MJstr3 = p.edit(QStringLiteral("MJstr3"), {0, 0, 10, 10}).visible(false);
    Label13 = p.label(QStringLiteral("Label13"), QStringLiteral("M"), {0, 0}).visible(false);

    const auto tick = [&](const char* name, const char* caption, int x, bool visible) {
        TTickBox* t = p.add<TTickBox>(QString::fromLatin1(name), {x, y, 40, 40}).visible(visible);
        t->setFont(bigFont(18));
        // A hidden tick gets no caption. Edit5 and Edit6 share x = 184, so two captions would be
        // drawn over each other.
        if (visible)
            p.label(QStringLiteral("Caption_") + QString::fromLatin1(name), QString::fromUtf8(caption),
                    {x + 44, y + 10, 50, 24});
        t->installEventFilter(this);
        return t;
    };
    Edit3 = tick("Edit3", "正品", 8, true);
    Edit4 = tick("Edit4", "次品", 96, true);
    Edit5 = tick("Edit5", "多拼", 184, false);
    Edit6 = tick("Edit6", "出纸", 184, true);
    Edit6->setTicked(true);
    // Copies and the two buttons share the last row: all of it fits a 768-pixel screen.
    y += 46;
    p.label(QStringLiteral("Label12"), QStringLiteral("份数"), {8, y + 16, 38, 24});
    ComboBox1 = p.comboBox(QStringLiteral("ComboBox1"), {44, y + 10, 52, 36},
                           {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")},
                           false);
    ComboBox1->setCurrentIndex(0);
    BTPrint = p.button(QStringLiteral("BTPrint"), QStringLiteral("提交"), {102, y, 84, 56});
    Button5 = p.button(QStringLiteral("Button5"), QStringLiteral("重打"), {190, y, 84, 56}).visible(false);
    for (ui::Button* btn : {BTPrint, Button5})
        btn->setFont(bigFont(18));
    // The ten rows of 44 pixels starting at 8 bring the ticks to y = 448 and the buttons to 494,
    // which makes the panel 558 pixels high.
    Panel2->setGeometry(0, 0, kFieldPanelWidth, y + 64);
    ScrollBox2->contents()->setMinimumSize(Panel2->size());

    ui::connectGuarded(BTPrint, &QPushButton::clicked, this, &TfrmMJManageNewFDNewSF::BTPrintClick);
    ui::connectGuarded(Button5, &QPushButton::clicked, this, &TfrmMJManageNewFDNewSF::Button5Click);
    ui::connectGuarded(Edit3, &TTickBox::clicked, this, &TfrmMJManageNewFDNewSF::Edit3Click);
    ui::connectGuarded(Edit4, &TTickBox::clicked, this, &TfrmMJManageNewFDNewSF::Edit4Click);
    ui::connectGuarded(Edit6, &TTickBox::clicked, this, &TfrmMJManageNewFDNewSF::Edit6Click);
    ui::connectGuarded(Label9, &TClickLabel::clicked, this, &TfrmMJManageNewFDNewSF::Label9Click);
    // MJQty4 is left out because Return submits there. Connecting it here as well would make one
    // key press both move the focus and save.
    for (ui::Edit* e : {MJStr4, MJLen, MJQty3, MJMaoZ, MJQty2, MJFK, MJSJKZ, MKXS})
        ui::connectGuarded(e, &QLineEdit::returnPressed, this, [this, e] { moveFocusFrom(e); });
    for (TTickBox* t : {Edit3, Edit4, Edit6})
        ui::connectGuarded(t, &QLineEdit::returnPressed, this, [this, t] { moveFocusFrom(t); });
    // Return in the net weight ends the entry: it does the same as a tap on the submit button,
    // including the checks.
    ui::connectGuarded(MJQty4, &QLineEdit::returnPressed, this, &TfrmMJManageNewFDNewSF::BTPrintClick);
}

// Puts the defects above the requirement note on one side and the roll list on the other. Both
// grids show in-memory copies, CDS_MJCD and CDS_MJID, so editing a defect quantity changes nothing
// in the database until SaveRoll.
void TfrmMJManageNewFDNewSF::buildGrids()
{
    ui::Builder b(this);
    auto* split = b.splitter(QStringLiteral("Splitter1"), Qt::Horizontal).align(ui::Align::Client).get();
    Splitter1 = split;
    auto* left = new ui::Splitter(split);
    left->setOrientation(Qt::Vertical);
    left->setObjectName(QStringLiteral("Splitter2"));
    cxGrid1 = new ui::Grid(left);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    RequirementNote = new ui::Memo(left);
    RequirementNote->setObjectName(QStringLiteral("RequirementNote"));
    RequirementNote->setReadOnly(true);
    left->addWidget(cxGrid1);
    left->addWidget(RequirementNote);
    cxGrid2 = new ui::Grid(split);
    cxGrid2->setObjectName(QStringLiteral("cxGrid2"));
    split->addWidget(left);
    split->addWidget(cxGrid2);
    // Extra width goes to the defects and the note, while the roll list keeps the size that
    // resizeEvent gave it.
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 0);

    const auto col = [](const char* name, const char* caption, const char* field, int width) {
        ui::ColumnSpec s;
        s.name = QString::fromLatin1(name);
        s.caption = QString::fromUtf8(caption);
        s.field = QString::fromLatin1(field);
        s.width = width;
        s.editable = false;
        return s;
    };
    const auto sum = [](ui::ColumnSpec s, const char* format = "0.##") {
        s.footerKind = ui::SummaryKind::Sum;
        s.footerFormat = QString::fromUtf8(format);
        return s;
    };
    Tv1 = cxGrid1->view();
    Tv1->setObjectName(QStringLiteral("Tv1"));
    ui::ColumnSpec qty = sum(col("v1CDQty", "数量", "CDQty", 60));
    // The quantity is the one defect column that can be corrected in the grid. The others are
    // marked read-only by col, since the points were worked out from the name and size class when
    // the defect was added.
    qty.editable = true;
    qty.editor = ui::EditorKind::Number;
    qty.displayFormat = QStringLiteral("0.##");
    Tv1->addColumns({col("v1CDName", "疵点名称", "CDName", 110), col("v1CDBeg", "位置起", "CDBeg", 60),
                     col("v1CDEnd", "位置止", "CDEnd", 60), qty, sum(col("v1KouFenQty", "扣分", "KouFenQty", 50))});
    Tv1->setEditable(true);
    Tv1->setShowFooter(true);
    Tv1->setShowGroupBox(false);
    Tv1->setDataSet(&CDS_MJCD);

    Tv2 = cxGrid2->view();
    Tv2->setObjectName(QStringLiteral("Tv2"));
    // Narrow enough for the 1024-pixel panels, wide enough for a barcode and three weights.
    ui::ColumnSpec count = col("v2MJID", "卷条码", "MJID", 112);
    count.footerKind = ui::SummaryKind::Count;
    count.footerFormat = QStringLiteral("卷数:0");
    Tv2->addColumns({count, col("v2MJXH", "卷号", "MJXH", 34), sum(col("v2MJLen", "数量", "MJLen", 50)),
                     sum(col("v2MJMaoZ", "毛重", "MJMaoZ", 50)), sum(col("v2MJQty4", "净重", "MJQty4", 50)),
                     col("v2MJType", "类型", "MJType", 38)});
    Tv2->setEditable(false);
    Tv2->setRowSelect(true);
    Tv2->setShowFooter(true);
    Tv2->setShowGroupBox(false);
    Tv2->setDataSet(&CDS_MJID);

    ui::connectGuarded(Tv1, &ui::GridTableView::rowDoubleClicked, this,
                       &TfrmMJManageNewFDNewSF::DefectRowDblClick);
    ui::connectGuarded(Tv1, &ui::GridTableView::editCommitted, this, [this](ui::GridColumn*, int row) {
        // An emptied quantity counts as 0.
        CDS_MJCD.moveTo(row);
        if (CDS_MJCD.field(QStringLiteral("CDQty")).isNull()) {
            CDS_MJCD.edit();
            CDS_MJCD.field(QStringLiteral("CDQty")).setValue(0.0);
            CDS_MJCD.post();
        }
    });
    // Reacts to a tap rather than to a change of the focused row, so reloading the list does not
    // open a roll by itself. The plain connect has no guard of its own, hence the explicit
    // ui::guard.
    QObject::connect(Tv2->table(), &QAbstractItemView::clicked, this,
                     [this](const QModelIndex&) { ui::guard([this] { PickRoll(Tv2->focusedRow()); }); });
}

// The pad is a free-floating child of the form in no layout. ShowPad places it beside or away from
// the field it serves.
void TfrmMJManageNewFDNewSF::buildPad()
{
    PanelPad = new ui::Panel(this);
    PanelPad->setObjectName(QStringLiteral("PanelPad"));
    PanelPad->setFrameShape(QFrame::Box);
    PanelPad->setAutoFillBackground(true);
    auto* grid = new QGridLayout(PanelPad);
    const QStringList keys = {QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"),
                              QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"),
                              QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                              QStringLiteral("0"), QStringLiteral("."), QStringLiteral("←"),
                              QStringLiteral("隐藏")};
    for (int i = 0; i < keys.size(); ++i) {
        auto* btn = new ui::Button(PanelPad);
        btn->setObjectName(QStringLiteral("PadKey%1").arg(i + 1));
        btn->setText(keys[i]);
        btn->setFont(bigFont(18));
        btn->setMinimumSize(64, 56);
        btn->setFocusPolicy(Qt::NoFocus);  // the target keeps the focus
        // Keys go three to a row, so index 11 ends row 3. The hide key, index 12, starts row 4 and
        // spans all three columns.
        if (i == keys.size() - 1)
            grid->addWidget(btn, i / 3, 0, 1, 3);
        else
            grid->addWidget(btn, i / 3, i % 3);
        ui::connectGuarded(btn, &QPushButton::clicked, this, [this, k = keys[i]] { PadKeyClick(k); });
    }
    PanelPad->adjustSize();
    PanelPad->hide();
}

void TfrmMJManageNewFDNewSF::buildDefectPanel()
{
    PanelCD = new ui::Panel(this);
    PanelCD->setObjectName(QStringLiteral("PanelCD"));
    PanelCD->setFrameShape(QFrame::Box);
    PanelCD->setAutoFillBackground(true);
    // A starting place only: PlaceDefectPanel moves the panel before it is shown and after the
    // form is resized.
    PanelCD->setGeometry(680, 110, 420, 430);
    MovePanel1 = new TMovePanel(PanelCD);
    MovePanel1->setObjectName(QStringLiteral("MovePanel1"));
    MovePanel1->setGeometry(2, 2, 416, 44);
    LabelCDName = new ui::Label(MovePanel1);
    LabelCDName->setObjectName(QStringLiteral("LabelCDName"));
    LabelCDName->setGeometry(10, 6, 390, 32);
    LabelCDName->setFont(bigFont(18));
    // The caption lets mouse presses through, so a press on the text reaches MovePanel1 beneath
    // it.
    LabelCDName->setAttribute(Qt::WA_TransparentForMouseEvents);

    ui::Builder p(PanelCD);
    const auto row = [&](const char* name, const char* caption, int y) {
        p.label(QStringLiteral("Caption_") + QString::fromLatin1(name), QString::fromUtf8(caption), {10, y + 10, 96, 28})
            .with([](ui::Label& l) { l.setFont(bigFont(14)); });
        ui::Edit* e = p.edit(QString::fromLatin1(name), {110, y, 200, 44});
        e->setFont(bigFont(18));
        e->installEventFilter(this);
        // Collected so that setUnit can change them together with the main unit label.
        CDUnitLabels.append(p.label(QStringLiteral("Unit_") + QString::fromLatin1(name), Label9->text(),
                                    {320, y + 10, 60, 28}));
        return e;
    };
    Edit1 = row("Edit1", "起始位置", 54);
    Edit2 = row("Edit2", "到", 104);
    CDQty = row("CDQty", "长    度", 154);

    auto* box = new QGroupBox(PanelCD);
    box->setObjectName(QStringLiteral("RadioGroup1"));
    box->setGeometry(10, 204, 400, 150);
    auto* grid = new QGridLayout(box);
    SizeClass = new QButtonGroup(this);
    // These texts are data as well as captions. The checked one goes to rolls::defectPoints and is
    // stored in KouFenType, so both have to know the same wording.
    const QStringList classes = rolls::sizeClasses();
    for (int i = 0; i < classes.size(); ++i) {
        auto* r = new QRadioButton(classes[i], box);
        r->setObjectName(QStringLiteral("SizeClass%1").arg(i + 1));
        r->setFont(bigFont(13, false));
        grid->addWidget(r, i / 2, i % 2);
        SizeClass->addButton(r, i);
    }
    Button6 = p.button(QStringLiteral("Button6"), QStringLiteral("取消选择"), {10, 364, 120, 52});
    Button7 = p.button(QStringLiteral("Button7"), QStringLiteral("确定"), {150, 364, 120, 52});
    Button8 = p.button(QStringLiteral("Button8"), QStringLiteral("关闭"), {290, 364, 120, 52});
    for (ui::Button* btn : {Button6, Button7, Button8})
        btn->setFont(bigFont(16));
    PanelCD->hide();

    // textChanged is needed here, unlike for the measurements: the pad writes positions with
    // setText and calls no handler for them afterwards.
    ui::connectGuarded(Edit1, &QLineEdit::textChanged, this, &TfrmMJManageNewFDNewSF::DefectPositionChange);
    ui::connectGuarded(Edit2, &QLineEdit::textChanged, this, &TfrmMJManageNewFDNewSF::DefectPositionChange);
    ui::connectGuarded(Button6, &QPushButton::clicked, this, &TfrmMJManageNewFDNewSF::DefectCancelClassClick);
    ui::connectGuarded(Button7, &QPushButton::clicked, this, &TfrmMJManageNewFDNewSF::DefectOkClick);
    ui::connectGuarded(Button8, &QPushButton::clicked, this, &TfrmMJManageNewFDNewSF::DefectCloseClick);
}

// ---------------------------------------------------------------- show and close

void TfrmMJManageNewFDNewSF::FormShow()
{
    // Prepares the station before the first scan: defect buttons, the operator's shift, empty
    // lists and, outside the high-rights mode, the length meter.
    FillDefectButtons();
    ADOQueryTemp.close();
    ADOQueryTemp.clearParams();
    ADOQueryTemp.setSql(QStringLiteral("select BanZu from SY_User where UserId=:UserId"));
    ADOQueryTemp.setParam(QStringLiteral("UserId"), DCode.trimmed());
    ADOQueryTemp.open();
    // A user without a record gets an empty shift and can go on working. The value is stored with
    // the rolls saved later.
    BanZu = ADOQueryTemp.isEmpty() ? QString() : ADOQueryTemp.field(QStringLiteral("BanZu")).trimmed();
    // Run before any card is known so that both lists take their columns from their queries.
    StartNewRoll();
    // Has to follow StartNewRoll, which sets NewRoll. With None, SaveRoll refuses until a scan, a
    // defect button or a picked roll chooses a mode.
    Mode = EntryMode::None;
    APID->setFocus();
    if (OpenMode.trimmed() != kHighRights) {
        Edit7->setVisible(true);
        Label7->setVisible(true);
        OpenMeter();
    }
}

void TfrmMJManageNewFDNewSF::FormClose()
{
    if (!Meter.isOpen())
        return;
    if (!Meter.close(MeterDll))
        ui::showMessage(QStringLiteral("找不到 ") + MeterDll.trimmed() + QStringLiteral(" 文件！"));
}

void TfrmMJManageNewFDNewSF::TBCloseClick()
{
    close();
}

// Tries to open the meter and tells the operator when it cannot. Each failure ends at the bottom
// with the tick removed, so the next tap on the tick is a fresh attempt.
void TfrmMJManageNewFDNewSF::OpenMeter()
{
    switch (Meter.open(MeterDll, this)) {
    case devices::LengthMeter::OpenResult::Opened:
        return;
    case devices::LengthMeter::OpenResult::NoLibrary:
        ui::showMessage(QStringLiteral("找不到 ") + MeterDll.trimmed() + QStringLiteral(" 文件！"));
        break;
    case devices::LengthMeter::OpenResult::NoFunction:
    case devices::LengthMeter::OpenResult::Failed:
        ui::showMessage(QStringLiteral("打开串口失败！"));
        break;
    }
    // No reading will come: the tick must not say otherwise.
    Edit7->setTicked(false);
}

// Receives the meter's events. They count as handled even when a reading is ignored, so they do
// not travel on to the base form.
bool TfrmMJManageNewFDNewSF::event(QEvent* e)
{
    if (e->type() == devices::kMeterReadingEvent) {
        const auto* m = static_cast<devices::MeterReadingEvent*>(e);
        // A saved roll on display keeps its measured length: readings belong to a new roll.
        if (Edit7->ticked() && DisplayedMJID.isEmpty() && Mode != EntryMode::SavedRoll) {
            // The reading is taken in by Values first. setUnit then copies the unit held there to
            // the labels, because SaveRoll takes the unit from Label9 and not from Values.
            Values.meterReading(m->wParam, m->lParam);
            setUnit(Values.unit);
            showValues();
        }
        return true;
    }
    if (e->type() == devices::kMeterLostEvent) {
        // The library closed the port; ticking 自动取值 again opens it anew.
        Meter.close(MeterDll);
        Edit7->setTicked(false);
        ui::showMessage(QStringLiteral("码表连接已断开，自动取值已停止！请检查码表连接后重新勾选“自动取值”。"));
        return true;
    }
    return ui::Form::event(e);
}

// Watches the fields without swallowing anything, since the base class decides the result. The pad
// opens on a press, not on focus, so focus moved by code leaves it closed. The roll number, vat
// number and ticks are watched too but are no measurements and get no pad.
bool TfrmMJManageNewFDNewSF::eventFilter(QObject* o, QEvent* e)
{
    auto* w = qobject_cast<QWidget*>(o);
    if (w && e->type() == QEvent::MouseButtonPress &&
        (fieldOf_.contains(w) || w == APID || w == Edit1 || w == Edit2 || w == CDQty)) {
        ShowPad(w);
    }
    // The net weight gets a last step when the operator leaves it. Pad keys take no focus, so
    // typing on the pad does not count as leaving.
    if (w == MJQty4 && e->type() == QEvent::FocusOut) {
        ui::guard([this] {
            Values.leaveNet();
            showValues();
        });
    }
    return ui::Form::eventFilter(o, e);
}

// ---------------------------------------------------------------- placing the panels

void TfrmMJManageNewFDNewSF::PlaceDefectPanel()
{
    // At the right edge, leaving room for the pad beside it, below the header.
    const int x = width() - PanelCD->width() - PanelPad->width() - 14;
    // The 14 pixels are the gap of 6 beside the panel and the margin of 8 at the edge. Unless the
    // position is clamped to 0, the pad fits on the panel's right and ends within the form.
    PanelCD->move(qMax(0, x), Panel1->geometry().bottom() + 8);
}

// Remembers the target before placing the pad, because PadKeyClick writes into it and resizeEvent
// uses it to place the pad again.
void TfrmMJManageNewFDNewSF::ShowPad(QWidget* target)
{
    PadTarget = target;
    PanelPad->adjustSize();
    const int top = Panel1->geometry().bottom() + 8;
    const int right = width() - PanelPad->width() - 8;
    if (PanelCD->isVisible() && (target == Edit1 || target == Edit2 || target == CDQty)) {
        // Beside the defect panel, on whichever side has the room.
        const QRect cd = PanelCD->geometry();
        const int x = cd.right() + 6 + PanelPad->width() <= width() ? cd.right() + 6 : cd.left() - PanelPad->width() - 6;
        PanelPad->move(qMax(0, x), cd.top());
    } else {
        // Over the lists at the right: never over the entry fields or the scan field.
        PanelPad->move(qMax(0, right), qMax(top, height() - PanelPad->height() - 8));
    }
    PanelPad->show();
    // The pad and the defect panel are siblings that may overlap, so the one opened last has to be
    // brought to the front.
    PanelPad->raise();
}

// Chooses between lists side by side and stacked, then brings open panels back into place.
void TfrmMJManageNewFDNewSF::resizeEvent(QResizeEvent* e)
{
    ui::Form::resizeEvent(e);
    // Without room for both side by side the roll list goes under the defects, so its
    // columns keep their width.
    if (Splitter1) {
        const int room = width() - ScrollBox1->width() - ScrollBox2->width();
        const Qt::Orientation o = room < kSideBySideRoom ? Qt::Vertical : Qt::Horizontal;
        // Sizes are set the first time and when the orientation flips. Doing it on each resize
        // would undo a splitter the operator has dragged.
        if (o != Splitter1->orientation() || !splitterPlaced_) {
            Splitter1->setOrientation(o);
            if (o == Qt::Horizontal) {
                // The roll list gets the width of its columns, the defects the rest.
                int need = 24;
                for (int c = 0; c < Tv2->columnCount(); ++c)
                    need += Tv2->table()->columnWidth(c);
                // The column widths plus 24 pixels go to the roll list. On a narrow form the
                // defects' share is held at 0 rather than becoming negative.
                Splitter1->setSizes({qMax(0, room - need), need});
            } else {
                Splitter1->setSizes({height() / 2, height() / 2});
            }
            splitterPlaced_ = true;
        }
    }
    // The defect panel moves first, because ShowPad places the pad relative to it.
    if (PanelCD && PanelCD->isVisible())
        PlaceDefectPanel();
    if (PanelPad && PanelPad->isVisible() && PadTarget)
        ShowPad(PadTarget);
}

// ---------------------------------------------------------------- entry fields

ui::Edit* TfrmMJManageNewFDNewSF::fieldEdit(MJField f) const
{
    // Looks the map up backwards, from measurement to edit. The cast holds because buildFields
    // inserts nothing but ui::Edit widgets as keys.
    for (auto it = fieldOf_.begin(); it != fieldOf_.end(); ++it)
        if (it.value() == f)
            return static_cast<ui::Edit*>(it.key());
    return nullptr;
}

// Path of a typed measurement: Values takes the text and may change other fields with it, so the
// whole set is shown again. Messages come last, so the fields already hold the result while one is
// open.
void TfrmMJManageNewFDNewSF::onFieldEdited(MJField f, const QString& text)
{
    if (syncing_)
        return;
    const QStringList messages = Values.type(f, text);
    showValues();
    showMessages(messages);
}

void TfrmMJManageNewFDNewSF::showValues()
{
    syncing_ = true;
    for (auto it = fieldOf_.begin(); it != fieldOf_.end(); ++it) {
        auto* e = static_cast<ui::Edit*>(it.key());
        const QString t = Values.text(it.value());
        // An equal text is left alone because setText would move the cursor to the end, which
        // would disturb someone typing in the middle of a number.
        if (e->text() != t)
            e->setText(t);
    }
    syncing_ = false;
}

void TfrmMJManageNewFDNewSF::showMessages(const QStringList& messages)
{
    for (const QString& m : messages)
        ui::showMessage(m);
}

// Keeps the three holders of the unit equal: Values, the main label and the labels in the defect
// panel. Changing Label9 directly would leave the other two behind.
void TfrmMJManageNewFDNewSF::setUnit(const QString& unit)
{
    Values.unit = unit;
    Label9->setText(unit);
    for (ui::Label* l : CDUnitLabels)
        l->setText(unit);
}

// Grade holds the choice and the ticks merely show it. The click handlers change Grade and redraw
// all three, so the ticks cannot drift from what is saved.
void TfrmMJManageNewFDNewSF::showGrade()
{
    Edit3->setTicked(Grade.first());
    Edit4->setTicked(Grade.second());
    Edit5->setTicked(Grade.third());
}

// Moves on to the next control that can take the focus, in the order of work and not of the
// screen. Hidden or disabled ones are passed over: from Edit6 with Button5 hidden it goes to
// ComboBox1.
void TfrmMJManageNewFDNewSF::moveFocusFrom(QWidget* w)
{
    const QList<QWidget*> order = {MJStr4, MJLen, MJQty3, MJQty4, MJMaoZ, MJQty2, MJFK, MJSJKZ,
                                   BTPrint, Edit3,  Edit4,  Edit6,  Button5, ComboBox1, mjxh, MKXS};
    const int at = order.indexOf(w);
    // The modulo wraps around: from MKXS at index 15 the next is (15 + 1) % 16 = 0, MJStr4. A
    // widget that is not in the list has index -1 and starts at 0 as well. After one full round
    // the loop gives up.
    for (int step = 1; step <= order.size(); ++step) {
        QWidget* next = order[(at + step) % order.size()];
        if (next->isVisibleTo(this) && next->isEnabled()) {
            next->setFocus();
            return;
        }
    }
}

void TfrmMJManageNewFDNewSF::Edit3Click()
{
    Grade.clickFirst();
    showGrade();
}

void TfrmMJManageNewFDNewSF::Edit4Click()
{
    Grade.clickSecond();
    showGrade();
}

void TfrmMJManageNewFDNewSF::Edit6Click()
{
    Edit6->setTicked(!Edit6->ticked());
}

void TfrmMJManageNewFDNewSF::Edit7Click()
{
    if (Edit7->ticked()) {
        Edit7->setTicked(false);
        return;
    }
    // Ticked before opening, because OpenMeter removes the tick on failure and has to have the
    // last word. Unticking leaves the port open, and event then ignores the readings.
    Edit7->setTicked(true);
    if (!Meter.isOpen())
        OpenMeter();
}

void TfrmMJManageNewFDNewSF::Edit8Click()
{
    Edit8->setTicked(!Edit8->ticked());
    Button5->setVisible(Edit8->ticked());
}

// Switches between M and Y, and any other unit becomes M. Only the unit changes: the length in the
// field is not converted.
void TfrmMJManageNewFDNewSF::Label9Click()
{
    setUnit(Label9->text() == u"M" ? QStringLiteral("Y") : QStringLiteral("M"));
}

void TfrmMJManageNewFDNewSF::PadKeyClick(const QString& key)
{
    if (key == u"隐藏") {
        PanelPad->hide();
        return;
    }
    auto* target = qobject_cast<QLineEdit*>(PadTarget);
    // Without a field to write to, the key does nothing.
    if (!target)
        return;
    QString t = target->text().trimmed();
    if (key == u"←") {
        if (t.isEmpty())
            return;
        t.chop(1);
    } else {
        t += key;
    }
    target->setText(t);
    // Pad keys extend the whole text whatever is selected, while the next key on a real keyboard
    // replaces it.
    target->selectAll();
    // Measurements go through the same path as keyboard input. The scan field and the defect
    // positions are not in the map and keep the plain text.
    if (fieldOf_.contains(target))
        onFieldEdited(fieldOf_.value(target), t);
}

// ---------------------------------------------------------------- defect buttons and panel

void TfrmMJManageNewFDNewSF::FillDefectButtons()
{
    ADOQueryTemp.close();
    ADOQueryTemp.clearParams();
    ADOQueryTemp.setSql(QStringLiteral("select ZDYName from KH_Zdy where Type='WFBCD' order by ZDYNo"));
    ADOQueryTemp.open();
    // With no defects defined the buttons stay as they were, because the loop that hides unused
    // ones is not reached.
    if (ADOQueryTemp.isEmpty()) {
        ui::showMessage(QStringLiteral("没有定义疵点！"));
        return;
    }
    QStringList names;
    // Stops at the number of buttons there are. Defects that come later in ZDYNo order get no
    // button.
    for (ADOQueryTemp.first(); !ADOQueryTemp.eof() && names.size() < kDefectButtons; ADOQueryTemp.next())
        names.append(ADOQueryTemp.field(QStringLiteral("ZDYName")).trimmed());
    for (int i = 0; i < kDefectButtons; ++i) {
        ui::Button* btn = DefectButtons[i];
        const bool used = i < names.size();
        btn->setVisible(used);
        btn->setText(used ? defectCaption(names[i]) : QString());
        btn->setToolTip(used ? names[i] : QString());
        // The caption may be a changed form of the name, so the full name is kept as the hint.
        // DefectButtonClick takes it from there, and it is what gets stored.
        ui::setHint(btn, used ? names[i] : QString());
    }
}

void TfrmMJManageNewFDNewSF::TBRafreshClick()
{
    FillDefectButtons();
}

void TfrmMJManageNewFDNewSF::TBCDManageClick()
{
    TfrmZDYHelp picker(this);
    // The same type that FillDefectButtons reads, so what is edited in the picker is the list
    // behind the buttons.
    picker.ZdyType = QStringLiteral("WFBCD");
    picker.ZdyCaption = QStringLiteral("疵点");
    picker.ShowNote = true;
    if (picker.V1Note)
        picker.V1Note->setCaption(QStringLiteral("英文名称"));
    if (picker.showModal() == ui::mrOk)
        FillDefectButtons();
}

// Opens the defect panel for a new roll. A stored roll on display is left first, so the new defect
// cannot be added to it.
void TfrmMJManageNewFDNewSF::DefectButtonClick(int index)
{
    if (OrderNo->text().trimmed().isEmpty())
        return;
    // A defect row that carries an MJID belongs to a stored roll. Starting a new one empties the
    // list before the new defect is added.
    if (!CDS_MJCD.isEmpty() && CDS_MJCD.indexOf(u"MJID") >= 0 &&
        !CDS_MJCD.field(QStringLiteral("MJID")).trimmed().isEmpty())
        StartNewRoll();
    // Needed beside the check above, since a stored roll without defects has no row to test. When
    // that check has already put the defaults back, the second restore finds nothing to do.
    LeaveDisplayedRoll();
    // Not the same as the first test: a failed scan clears CurrentCard but leaves the order number
    // on screen.
    if (CurrentCard.isEmpty())
        return;
    DefectName = ui::hint(DefectButtons[index]);
    LabelCDName->setText(DefectName);
    PlaceDefectPanel();
    PanelCD->show();
    PanelCD->raise();
    Viewing = false;
    Mode = EntryMode::NewRoll;
    Edit1->setFocus();
    // Comes after the panel is shown, because ShowPad looks at its visibility to put the pad
    // beside it.
    ShowPad(Edit1);
}

void TfrmMJManageNewFDNewSF::DefectPositionChange()
{
    const QString beg = Edit1->text().trimmed();
    const QString end = Edit2->text().trimmed();
    if ((!beg.isEmpty() && !MJEntryRules::isNumber(beg)) ||
        (!beg.isEmpty() && !end.isEmpty() && !MJEntryRules::isNumber(end))) {
        ui::showMessage(QStringLiteral("非法数字!"));
        return;
    }
    // Follows each key, so values in between are normal. With 12 as the start, typing 15 as the
    // end gives -11 after the 1 and 3 after the 5. The order of the two is judged in
    // DefectOkClick.
    if (MJEntryRules::isNumber(beg) && MJEntryRules::isNumber(end))
        CDQty->setText(MJEntryRules::general(MJEntryRules::valueOf(end) - MJEntryRules::valueOf(beg)));
}

// Checks the panel and adds one unsaved defect. The entries are tested again here because the
// message during typing does not stop anyone from going on.
void TfrmMJManageNewFDNewSF::DefectOkClick()
{
    const QString beg = Edit1->text().trimmed();
    const QString end = Edit2->text().trimmed();
    const QString len = CDQty->text().trimmed();
    if (!beg.isEmpty() && !end.isEmpty()) {
        if (!MJEntryRules::isNumber(beg) || !MJEntryRules::isNumber(end)) {
            ui::showMessage(QStringLiteral("非法数字!"));
            return;
        }
        // An end equal to the start is accepted, which allows a defect at a single point.
        if (MJEntryRules::valueOf(end) < MJEntryRules::valueOf(beg)) {
            ui::showMessage(QStringLiteral("疵点位置录入错误!"));
            return;
        }
    }
    if (!len.isEmpty() && !MJEntryRules::isNumber(len)) {
        ui::showMessage(QStringLiteral("非法数字!"));
        return;
    }
    const QString sizeClass = SizeClass->checkedButton() ? SizeClass->checkedButton()->text() : QString();
    // The new row has neither MCID nor MJID. That is how PickRoll and DefectRowDblClick recognise
    // an unsaved defect, and SaveRoll fills both in.
    CDS_MJCD.append();
    CDS_MJCD.field(QStringLiteral("CDName")).setValue(DefectName);
    CDS_MJCD.field(QStringLiteral("CDBeg")).setValue(beg);
    CDS_MJCD.field(QStringLiteral("CDEnd")).setValue(end);
    CDS_MJCD.field(QStringLiteral("CDQty")).setValue(MJEntryRules::valueOf(len));
    CDS_MJCD.field(QStringLiteral("KouFenQty")).setValue(rolls::defectPoints(DefectName, sizeClass));
    CDS_MJCD.field(QStringLiteral("KouFenType")).setValue(sizeClass);
    CDS_MJCD.post();
    DefectCloseClick();
}

// An exclusive button group refuses to uncheck its last button, so exclusivity is switched off
// while all are cleared.
void TfrmMJManageNewFDNewSF::DefectCancelClassClick()
{
    SizeClass->setExclusive(false);
    for (QAbstractButton* b : SizeClass->buttons())
        b->setChecked(false);
    SizeClass->setExclusive(true);
}

// The size class stays checked for the next defect. CDQty is cleared after the positions because
// their change handler can write to it.
void TfrmMJManageNewFDNewSF::DefectCloseClick()
{
    for (ui::Edit* e : {Edit1, Edit2, CDQty})
        e->clear();
    PanelCD->hide();
    PanelPad->hide();
}

void TfrmMJManageNewFDNewSF::DefectRowDblClick(int dataRow)
{
    if (dataRow < 0 || dataRow >= CDS_MJCD.recordCount())
        return;
    CDS_MJCD.moveTo(dataRow);
    if (!CDS_MJCD.field(QStringLiteral("MCID")).trimmed().isEmpty())
        return;  // saved defects are deleted in roll editing only
    if (!ui::askYesNo(QStringLiteral("确定要删除数据吗？")))
        return;
    CDS_MJCD.remove();
}

// ---------------------------------------------------------------- scanning and the lists

void TfrmMJManageNewFDNewSF::APIDKeyPress()
{
    // Cleared before the lookup, so a failed scan does not leave the previous order's conversion
    // type in force.
    Values.conversionType.clear();
    const QString code = APID->text().trimmed();
    ADOQueryTemp.close();
    ADOQueryTemp.clearParams();
    ADOQueryTemp.setSql(kScanSql.arg(kConversionTypeSql));
    ADOQueryTemp.setParam(QStringLiteral("SPID"), code);
    ADOQueryTemp.open();
    if (ADOQueryTemp.isEmpty()) {
        ui::showMessage(QStringLiteral("条码错误!"));
        APID->clear();
        // Forgetting the card makes submitting and adding defects stop at their first checks, so
        // nothing is booked on the card scanned before.
        CurrentCard.clear();
        OrdMainIDCK.clear();
        OrdsubIDCK.clear();
        CardVatNo.clear();
        RequirementNote->clear();
        return;
    }
    // Reads the row still open in ADOQueryTemp. That query is shared, so nothing called before the
    // last use of f may reopen it.
    const auto f = [this](const char* name) { return ADOQueryTemp.field(QString::fromLatin1(name)); };
    OrderNo->setText(f("OrderNo").trimmed());
    PRTColor->setText(f("PRTColor").trimmed());
    OrderNo->setVisible(true);
    PRTColor->setVisible(true);
    CurrentCard = f("SPID").trimmed();
    OrdMainIDCK = f("OrdMainIDCK").trimmed();
    OrdsubIDCK = f("OrdsubIDCK").trimmed();
    CardVatNo = f("gangNO").trimmed();
    Values.conversionType = f("XSType").trimmed();
    // The card's values stand for its rolls, whatever roll was on display.
    LeaveDisplayedRoll();
    // The displayed roll has to be left before this point. Leaving it puts back the older tare,
    // coefficient and unit, which would otherwise overwrite the card's.
    mjxh->setText(QString::number(rolls::nextRollNumber(link(), OrdsubIDCK, CardVatNo)));
    MJStr4->setText(CardVatNo);
    showMessages(Values.set(MJField::Coef, numberText(f("XS"))));
    showMessages(Values.set(MJField::Tare, numberText(f("PiZhong"))));
    const QList<QPair<const char*, const char*>> notes = {
        {"包装要求:", "MPRTBZNote"}, {"封条:", "MPRTYaoFeng"}, {"烫金:", "MPRTTangJin"},
        {"开剪:", "MPRTKaiJian"},   {"门幅:", "MPRTMF"},      {"克重:", "MPRTKZ"},
        {"基本要求:", "MPRTJiBenNote"}, {"特别提示:", "MPRTTeBieNote"},
    };
    QStringList lines;
    for (const auto& [caption, column] : notes)
        lines.append(QString::fromUtf8(caption) + f(column).trimmed());
    RequirementNote->setText(lines.join(QLatin1Char('\n')));
    const QString unit = f("QtyUnit").trimmed();
    // A card without a unit keeps the one on screen.
    if (!unit.isEmpty())
        setUnit(unit);
    showValues();
    APID->clear();
    // The defaults set aside were already used up by LeaveDisplayedRoll, so this call restores
    // nothing over the card's values. It reads the card's rolls and empties the defects.
    StartNewRoll();
    MJLen->setFocus();
}

// Keeps what was set before the first stored roll was opened. If a new roll had tare 0.5 and the
// operator looks at rolls with 0.8 and then 1.0, the second call returns at once and 0.5 is what
// comes back.
void TfrmMJManageNewFDNewSF::KeepNewRollDefaults()
{
    if (newRollDefaults_.kept)
        return;
    newRollDefaults_ = {true, Values.text(MJField::Tare), Values.text(MJField::Coef), Label9->text()};
}

void TfrmMJManageNewFDNewSF::RestoreNewRollDefaults()
{
    if (!newRollDefaults_.kept)
        return;
    const NewRollDefaults d = newRollDefaults_;
    // Emptied before the values are set, so that each set of defaults is restored once.
    newRollDefaults_ = {};
    showMessages(Values.set(MJField::Coef, d.coef));
    showMessages(Values.set(MJField::Tare, d.tare));
    setUnit(d.unit);
    showValues();
}

// Removes the length, the gross weight and MJQty1 of a stored roll so that they do not end up in
// the next one. Clearing DisplayedMJID also lets meter readings in again. Mode is not changed
// here: the callers set it or call StartNewRoll afterwards.
void TfrmMJManageNewFDNewSF::LeaveDisplayedRoll()
{
    if (!DisplayedMJID.isEmpty()) {
        showMessages(Values.set(MJField::Len, QString()));
        showMessages(Values.set(MJField::Gross, QString()));
        MJQty1->clear();
        DisplayedMJID.clear();
        showValues();
    }
    RestoreNewRollDefaults();
}

// Starts over with the lists but leaves the measurements alone, apart from the defaults put back.
// That lets a scan fill in its values before calling it.
void TfrmMJManageNewFDNewSF::StartNewRoll()
{
    RestoreNewRollDefaults();
    Mode = EntryMode::NewRoll;
    LoadRollList();
    LoadDefects(QString());
}

// Lists the card's rolls that this operator inspected, limited to this machine when it has a flag.
// Rolls by others on the same card do not appear.
void TfrmMJManageNewFDNewSF::LoadRollList()
{
    ADOQueryMJ.close();
    ADOQueryMJ.clearParams();
    // The list shows these; a picked roll is read again whole.
    QString sql = QStringLiteral("select MJID, MJXH, MJLen, MJMaoZ, MJQty4, MJType from WFB_MJJY"
                                 " where APId=:APId and Filler=:Filler");
    ADOQueryMJ.setParam(QStringLiteral("APId"), CurrentCard);
    ADOQueryMJ.setParam(QStringLiteral("Filler"), DName.trimmed());
    if (!BarcodeMachineFlag.trimmed().isEmpty()) {
        sql += QStringLiteral(" and JTType=:JTType");
        ADOQueryMJ.setParam(QStringLiteral("JTType"), BarcodeMachineFlag.trimmed());
    }
    ADOQueryMJ.setSql(sql + QStringLiteral(" order by MJID"));
    ADOQueryMJ.open();
    // Holds back the grid until the function ends, so it redraws once for the finished list and
    // not for each copied row.
    db::DataSet::DisplaySuspender quiet(CDS_MJID);
    CreateCdsLike(ADOQueryMJ, CDS_MJID);
    CopyDataSetToCds(ADOQueryMJ, CDS_MJID);
}

void TfrmMJManageNewFDNewSF::LoadDefects(const QString& mjid)
{
    // The first call with an empty id still runs the query, because the empty result supplies the
    // columns. Later calls just drop the rows.
    if (mjid.isEmpty() && CDS_MJCD.isActive()) {
        // A new roll has no defects yet: the grid's columns are already known.
        db::DataSet::DisplaySuspender quiet(CDS_MJCD);
        CDS_MJCD.emptyDataSet();
        return;
    }
    ADOQueryCD.close();
    ADOQueryCD.clearParams();
    ADOQueryCD.setSql(QStringLiteral("select * from WFB_MJJY_CD where MJID=:MJID order by MCID"));
    ADOQueryCD.setParam(QStringLiteral("MJID"), mjid);
    ADOQueryCD.open();
    db::DataSet::DisplaySuspender quiet(CDS_MJCD);
    CreateCdsLike(ADOQueryCD, CDS_MJCD);
    CopyDataSetToCds(ADOQueryCD, CDS_MJCD);
}

void TfrmMJManageNewFDNewSF::PickRoll(int dataRow)
{
    if (dataRow < 0 || dataRow >= CDS_MJID.recordCount())
        return;
    // One row is enough to test. DefectButtonClick starts a new roll before adding to stored
    // defects, so stored and unsaved rows do not mix in the list.
    if (!CDS_MJCD.isEmpty() && CDS_MJCD.field(QStringLiteral("MJID")).trimmed().isEmpty()) {
        ui::showMessage(QStringLiteral("数据未保存,不能浏览数据!"));
        return;
    }
    CDS_MJID.moveTo(dataRow);
    const QString mjid = CDS_MJID.field(QStringLiteral("MJID")).trimmed();
    ADOQueryTemp.close();
    ADOQueryTemp.clearParams();
    ADOQueryTemp.setSql(QStringLiteral("select * from WFB_MJJY where MJID=:MJID"));
    ADOQueryTemp.setParam(QStringLiteral("MJID"), mjid);
    ADOQueryTemp.open();
    if (ADOQueryTemp.isEmpty()) {
        // Voided at another station since the list was read: nothing of the previous roll
        // may stay behind for the next save.
        ui::showMessage(QStringLiteral("此卷已作废或已删除！"));
        Viewing = false;
        LeaveDisplayedRoll();
        StartNewRoll();
        MJLen->setFocus();
        return;
    }
    Viewing = true;
    Mode = EntryMode::SavedRoll;
    // Uses its own query, so the roll's row in ADOQueryTemp stays open for the reads below.
    LoadDefects(mjid);
    // Has to run before the first load below, while Values and the unit label still hold the new
    // roll's settings.
    KeepNewRollDefaults();
    const auto f = [this](const char* name) { return ADOQueryTemp.field(QString::fromLatin1(name)); };
    // The roll is shown as stored: its own tare, unit and coefficient, no rule runs, so a
    // re-save writes back what was measured.
    const QList<QPair<MJField, const char*>> stored = {
        {MJField::Width, "MJFK"}, {MJField::Gsm, "MJSJKZ"}, {MJField::Gift, "MJQty2"}, {MJField::Tare, "MJQty3"},
        {MJField::Net, "MJQty4"}, {MJField::Gross, "MJMaoZ"}, {MJField::Coef, "MKXS"},  {MJField::Len, "MJLen"},
    };
    for (const auto& [field, column] : stored)
        Values.load(field, numberText(f(column)));
    MJStr4->setText(f("MJStr4").trimmed());
    mjxh->setText(f("MJXH").trimmed());
    MJQty1->setText(numberText(f("MJQty1")));
    if (!f("MJTypeOther").trimmed().isEmpty())
        setUnit(f("MJTypeOther").trimmed());
    // From here on the roll counts as displayed: meter readings are ignored and a save updates
    // this id.
    DisplayedMJID = mjid;
    showValues();
    Grade.show(f("MJType").trimmed());
    showGrade();
}

// ---------------------------------------------------------------- saving

bool TfrmMJManageNewFDNewSF::CheckEntries(bool viewingCheck)
{
    // Submitting passes true and is refused while a stored roll is being viewed. Reprinting passes
    // false, since a viewed roll is just what it works on.
    if (viewingCheck && Viewing && !CDS_MJID.isEmpty()) {
        ui::showMessage(QStringLiteral("已打过条码？请尝试重打。"));
        return false;
    }
    if (Label9->text().trimmed().isEmpty()) {
        ui::showMessage(QStringLiteral("长度单位不能为空!"));
        return false;
    }
    // Length and weights too: they are what the roll is sold by. Each field is refused in its
    // own words, as no number or beyond what a real roll reaches (MJEntryRules::upperBound).
    struct Numeric {
        ui::Edit* edit;
        MJField bound;
        const char* caption;
        const char* notANumber;
    };
    const Numeric numeric[] = {
        {MJQty1, MJField::Len, "原码", "原码录入错误!"},    {MJFK, MJField::Width, "幅宽", "幅宽录入错误!"},
        {MJMaoZ, MJField::Gross, "毛重", "重量录入错误!"},  {MJSJKZ, MJField::Gsm, "克重", "克重录入错误!"},
        {MJQty2, MJField::Gift, "赠送米数", "赠送米数录入错误!"}, {MJLen, MJField::Len, "长度", "长度录入错误!"},
        {MJQty4, MJField::Net, "净重", "净重录入错误!"},    {MJQty3, MJField::Tare, "皮重", "皮重录入错误!"},
        {MKXS, MJField::Coef, "系数", "系数录入错误!"},
    };
    for (const Numeric& n : numeric) {
        const QString t = n.edit->text().trimmed();
        // Empty fields are allowed at this stage. The last check below asks for a length or a net
        // weight.
        if (t.isEmpty())
            continue;
        if (!MJEntryRules::isNumber(t)) {
            ui::showMessage(QString::fromUtf8(n.notANumber));
            return false;
        }
        // This loop tests the upper end. Negative net weights and lengths are refused separately
        // below.
        if (const double most = MJEntryRules::upperBound(n.bound); MJEntryRules::valueOf(t) > most) {
            ui::showMessage(QStringLiteral("%1不能大于%2！").arg(QString::fromUtf8(n.caption), MJEntryRules::general(most)));
            return false;
        }
    }
    if (MJEntryRules::valueOf(MJQty4->text()) < 0) {
        ui::showMessage(QStringLiteral("重量不能小于0！"), ui::kTitleInfo);
        return false;
    }
    if (MJEntryRules::valueOf(MJLen->text()) < 0) {
        ui::showMessage(QStringLiteral("长度不能小于0！"), ui::kTitleInfo);
        return false;
    }
    // One of the two is enough: a net weight of 18.5 with length 0 passes, 0 and 0 does not.
    if (MJEntryRules::valueOf(MJLen->text()) <= 0 && MJEntryRules::valueOf(MJQty4->text()) <= 0) {
        ui::showMessage(QStringLiteral("长度和净重不能都为空或0！"), ui::kTitleInfo);
        return false;
    }
    return true;
}

// Gathers the screen into one entry, saves it with its defects and takes over the ids it gets
// back. On failure it shows the message and leaves the entries as they are, for AfterFailedSave to
// decide.
bool TfrmMJManageNewFDNewSF::SaveRoll()
{
    // Reset first, so that a refusal for Mode None does not hand an older failure to
    // AfterFailedSave.
    LastSaveResult = {};
    if (Mode == EntryMode::None)
        return false;
    // A quantity still being typed in the grid is not in CDS_MJCD yet. Without this the defect
    // would be saved with its old value.
    Tv1->commitPendingEdit();
    rolls::RollEntry r;
    // An empty id means a new roll. Mode decides and not the field alone, so a leftover
    // DisplayedMJID cannot turn a new roll into an update.
    r.mjid = Mode == EntryMode::SavedRoll ? DisplayedMJID : QString();
    r.mainId = OrdMainIDCK;
    r.subId = OrdsubIDCK;
    r.apId = CurrentCard;
    r.shift = BanZu;
    r.cabinet = MJstr3->text();
    r.vatNo = MJStr4->text();
    r.rollNo = mjxh->text();
    r.unit = Label9->text();
    r.len = MJLen->text();
    r.qty1 = MJQty1->text();
    r.gift = MJQty2->text();
    r.tare = MJQty3->text();
    r.net = MJQty4->text();
    r.coef = MKXS->text();
    r.width = MJFK->text();
    r.gsm = MJSJKZ->text();
    r.gross = MJMaoZ->text();
    r.grade = Grade.grade();
    r.machineFlag = BarcodeMachineFlag;
    r.operatorName = DName;
    QList<rolls::DefectEntry> defects;
    for (int i = 0; i < CDS_MJCD.recordCount(); ++i) {
        CDS_MJCD.moveTo(i);
        const auto f = [this](const char* name) { return CDS_MJCD.field(QString::fromLatin1(name)); };
        defects.append({f("MCID").trimmed(), f("CDName").trimmed(), f("CDBeg").trimmed(), f("CDEnd").trimmed(),
                        f("CDQty").value(), f("KouFenQty").value(), f("KouFenType").asString()});
    }
    const rolls::SaveResult saved = rolls::saveRoll(link(), r, defects);
    LastSaveResult = saved;
    if (!saved.ok()) {
        ui::showMessage(saved.message());
        return false;
    }
    LastSavedMJID = saved.mjid;
    // The number actually stored may differ from the one shown. If the screen said 7 and 8 was
    // stored, 8 is put here and AfterSave goes on with 9.
    if (r.mjid.isEmpty())
        mjxh->setText(QString::number(saved.rollNo));
    // The ids are matched to the rows by position, so the defects have to stay in the order in
    // which they were collected above.
    for (int i = 0; i < CDS_MJCD.recordCount() && i < saved.defectIds.size(); ++i) {
        CDS_MJCD.moveTo(i);
        CDS_MJCD.edit();
        CDS_MJCD.field(QStringLiteral("MCID")).setValue(saved.defectIds[i]);
        CDS_MJCD.field(QStringLiteral("MJID")).setValue(saved.mjid);
        CDS_MJCD.post();
    }
    // The entry is used up. Another save is refused until StartNewRoll or a picked roll sets the
    // mode again.
    Mode = EntryMode::None;
    return true;
}

// Clears the roll, sets the next number, prints and starts a new roll. It relies on LastSavedMJID
// from SaveRoll, since the displayed id is dropped before printing.
void TfrmMJManageNewFDNewSF::AfterSave(bool reprint)
{
    Values.clearForNextRoll();
    MJQty1->clear();
    DisplayedMJID.clear();
    showValues();
    Grade.reset();
    showGrade();
    if (reprint) {
        Viewing = false;
        // After a reprint the field holds the old roll's number. Adding one to roll 3 would offer
        // 4 even when the card has gone far beyond that, so the next number is asked for again.
        mjxh->setText(QString::number(rolls::nextRollNumber(link(), OrdsubIDCK, CardVatNo)));
    } else {
        mjxh->setText(QString::number(db::intOr(mjxh->text()) + 1));
    }
    if (Edit6->ticked())
        rolls::PrintRollLabel(link(), LastSavedMJID, ComboBox1->currentText());
    // After a reprint this also brings back the tare, coefficient and unit that PickRoll had set
    // aside.
    StartNewRoll();
    if (reprint) {
        // Reprinting is switched on for one roll at a time, so the button disappears again
        // afterwards.
        Edit8->setTicked(false);
        Button5->setVisible(false);
    }
    MJLen->setFocus();
}

// Apart from the case of a roll that is gone, Mode and DisplayedMJID stay as they are, which is
// what ties a retry to the same roll.
void TfrmMJManageNewFDNewSF::AfterFailedSave(const rolls::SaveResult& failed)
{
    // A new roll is started as far as it loses nothing typed: the list is read again, the
    // entries and the unsaved defects stay for another try. A picked roll stays picked so
    // that the retry updates it, unless it is gone.
    if (failed.status == rolls::SaveResult::Status::RollGone) {
        Viewing = false;
        LeaveDisplayedRoll();
        StartNewRoll();
    } else if (failed.status != rolls::SaveResult::Status::ConnectionFailed) {
        // Without the database there is no list to read.
        LoadRollList();
    }
    MJLen->setFocus();
}

void TfrmMJManageNewFDNewSF::BTPrintClick()
{
    // Saving blocks a second tap that arrives while messages or printing from the first are still
    // being handled, which could store the roll twice.
    if (CurrentCard.isEmpty() || Saving)
        return;
    if (!CheckEntries(true))
        return;
    Saving = true;
    // Clears the flag however the function is left, an exception included. Otherwise both buttons
    // would stay dead until the form is reopened.
    const auto done = qScopeGuard([this] { Saving = false; });
    if (SaveRoll())
        AfterSave(false);
    else
        AfterFailedSave(LastSaveResult);
}

// More than a print: what is on display is saved first, so corrections to a picked roll are stored
// before its label is printed. The label still depends on the tick Edit6.
void TfrmMJManageNewFDNewSF::Button5Click()
{
    if (CDS_MJID.isEmpty() || Saving)
        return;
    if (!CheckEntries(false))
        return;
    Saving = true;
    const auto done = qScopeGuard([this] { Saving = false; });
    if (SaveRoll())
        AfterSave(true);
    else
        AfterFailedSave(LastSaveResult);
}
