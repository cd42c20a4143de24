/*
 * Looks up one order number and shows what the database returns for it in four read-only grids.
 * The constructor builds the widgets and ties each grid to its own client data set.
 * LoadOrderProgress then runs one stored procedure four times with a different flag and refills
 * the sets one after another through the shared ADOQueryTemp. It runs when the form is shown, with
 * whatever number the caller has put into orderNo, and again on Enter in that edit.
 */
#include "module/orders/U_OrderJD.h"

#include "module/common/U_Fun.h"
#include "module/host/U_DataLink.h"
#include "module/orders/ListColumns.h"
#include "module/orders/OrderLink.h"
#include "platform/ui/Builder.h"
#include "platform/ui/Guard.h"

#include <QGroupBox>
#include <QVBoxLayout>

namespace {

using orders::link;

using orderlist::columns;

// A titled box holding one read-only grid over its client data set.
ui::GridTableView* groupGrid(QGroupBox* box, ui::Grid*& grid, const char* view, QList<ui::ColumnSpec> cols,
                             db::DataSet* rows)
{
    auto* lay = new QVBoxLayout(box);
    lay->setContentsMargins(4, 4, 4, 4);
    // The grid goes back through the reference parameter and its view as the return value, so one
    // call sets both members of a pair such as cxGrid1 and Tv1.
    grid = new ui::Grid(box);
    lay->addWidget(grid);
    ui::GridTableView* v = grid->view();
    v->setObjectName(QString::fromLatin1(view));
    v->addColumns(cols);
    v->setEditable(false);
    v->setRowSelect(true);
    v->setShowFooter(true);
    v->setShowGroupBox(false);
    // The rows belong to the form, not to the view; the destructor has to undo this tie.
    v->setDataSet(rows);
    return v;
}

}  // namespace

TfrmOrderJD::TfrmOrderJD(QWidget* owner) : ui::Form(owner), ADOQueryTemp(link())
{
    setObjectName(QStringLiteral("frmOrderJD"));
    setCaption(QStringLiteral("进度查询"));
    CDS_Order.setObjectName(QStringLiteral("CDS_Order"));
    CDS_CG.setObjectName(QStringLiteral("CDS_CG"));
    CDS_DH.setObjectName(QStringLiteral("CDS_DH"));
    CDS_TP.setObjectName(QStringLiteral("CDS_TP"));

    ui::Builder b(this);
    ui::Panel* top = b.panel(QStringLiteral("Panel1"), {0, 0, -1, 36}).align(ui::Align::Top);
    {
        ui::Builder p(top);
        p.label(QStringLiteral("Label1"), QStringLiteral("指示单号"), {10, 10});
        orderNo = p.edit(QStringLiteral("orderNo"), {70, 6, 160});
    }
    auto* box1 = b.add<QGroupBox>(QStringLiteral("GroupBox1"), {0, 0, -1, 170}).align(ui::Align::Top).get();
    box1->setTitle(QStringLiteral("指示单详细信息"));
    Tv1 = groupGrid(box1, cxGrid1, "Tv1",
                    columns("v1", {{"指示单号", "OrderNo", 90},
                                   {"合同号", "ConNo", 90},
                                   {"PO#", "KHconNo", 80},
                                   {"业务员", "OrdPerson2", 60},
                                   {"制单日期", "OrdDate", 80},
                                   {"交货日期", "DlyDate", 80},
                                   {"客户", "CustomerNoName", 120},
                                   {"品名", "MPRTCodeName", 100},
                                   {"规格", "MPrtSpec", 100},
                                   {"款号", "PrtkuanNO", 70},
                                   {"颜色中文", "PRTColor", 70},
                                   {"颜色英文", "SOrddefstr4", 80},
                                   {"数量", "PrtOrderQty", 70, true, true, "orderUnit"},
                                   {"单位", "orderUnit", 40}}),
                    &CDS_Order);
    auto* split = b.splitter(QStringLiteral("cxSplitter1"), Qt::Horizontal, {0, 0, -1, 170}).align(ui::Align::Top).get();
    auto* box2 = new QGroupBox(QStringLiteral("采购到货信息"), split);
    box2->setObjectName(QStringLiteral("GroupBox2"));
    TV2 = groupGrid(box2, cxGrid2, "TV2",
                    columns("v2", {{"采购日期", "QDTime", 80},
                                   {"供应商", "FactoryNoName", 120},
                                   {"采购匹数", "Qty1", 60, true, true},
                                   {"采购数量", "C_Qty", 70, true, true},
                                   {"到货匹数", "DHPS", 60, true, true},
                                   {"到货数量", "DHQty", 70, true, true}}),
                    &CDS_CG);
    auto* box3 = new QGroupBox(QStringLiteral("到货明细信息"), split);
    box3->setObjectName(QStringLiteral("GroupBox3"));
    TV3 = groupGrid(box3, cxGrid3, "TV3",
                    columns("v3", {{"到货时间", "comedate", 80},
                                   {"加工厂", "RKPlace", 120},
                                   {"到货匹数", "Qty1", 60, true, true},
                                   {"到货数量", "MXQty", 70, true, true}}),
                    &CDS_DH);
    // The order of these two calls sets the order on screen: purchases to the left, their arrivals
    // to the right.
    split->addWidget(box2);
    split->addWidget(box3);
    // The strips above have fixed starting heights (36, 170 and 170); this box is aligned last and
    // takes the room they leave, so it is the one that grows with the window.
    auto* box4 = b.add<QGroupBox>(QStringLiteral("GroupBox4")).align(ui::Align::Client).get();
    box4->setTitle(QStringLiteral("投坯回仓详细信息"));
    TV4 = groupGrid(box4, cxGrid4, "TV4",
                    columns("v4", {{"加工厂", "FirstName", 140},
                                   {"投坯匹数", "TPPS", 70, true, true},
                                   {"投坯数量", "TPQty", 80, true, true},
                                   {"回仓匹数", "HCps", 70, true, true},
                                   {"回仓数量", "HCQty", 80, true, true}}),
                    &CDS_TP);
    // One date column in each of the two grids gets a date editor and a format without the time.
    // The lookup by field may find no column, hence the test before it is used.
    for (ui::GridTableView* v : {TV2, TV3})
        if (ui::GridColumn* c = v->columnByField(v == TV2 ? QStringLiteral("QDTime") : QStringLiteral("comedate"))) {
            c->setEditor(ui::EditorKind::Date);
            c->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        }

    ui::connectGuarded(orderNo, &QLineEdit::returnPressed, this, &TfrmOrderJD::orderNoKeyPress);
    resize(900, 640);
}

TfrmOrderJD::~TfrmOrderJD()
{
    // The data sets are members and are destroyed as soon as this body ends, while the grids are
    // child widgets that live until the base class deletes them. Without this step the views would
    // hold pointers to dead data sets in between.
    for (ui::GridTableView* v : {Tv1, TV2, TV3, TV4})
        v->setDataSet(nullptr);
}

void TfrmOrderJD::FormShow()
{
    LoadOrderProgress();
}

void TfrmOrderJD::orderNoKeyPress()
{
    // Enter on an empty or blank edit keeps the rows already shown; FormShow makes no such test.
    if (!orderNo->text().trimmed().isEmpty())
        LoadOrderProgress();
}

void TfrmOrderJD::LoadOrderProgress()
{
    const QString key = db::quoted(orderNo->text().trimmed());
    // The flag decides which result the procedure returns, and so which data set receives it: flag
    // 2, for example, fills CDS_DH and with it the grid TV3. Flag and set must stay paired.
    const QList<std::pair<const char*, db::DataSet*>> results = {
        {"0", &CDS_Order}, {"1", &CDS_CG}, {"2", &CDS_DH}, {"3", &CDS_TP}};
    for (const auto& [flag, rows] : results) {
        // The same query serves all four passes, so the previous result is closed and its
        // parameters dropped before the new text is set.
        ADOQueryTemp.close();
        ADOQueryTemp.clearParams();
        // Both values are passed to a single arg call, which replaces the markers in one pass; a
        // typed number containing %2 is therefore not replaced by the flag.
        ADOQueryTemp.setSql(QStringLiteral("exec P_View_Order_JD10 @keyNo=%1, @flag=%2")
                                .arg(key, db::quoted(QString::fromLatin1(flag))));
        ADOQueryTemp.open();
        // Made after the query is open and released at the end of each pass, so it spans both the
        // rebuilding of the columns and the copying of the rows.
        db::DataSet::DisplaySuspender quiet(*rows);
        CreateCdsLikePlain(ADOQueryTemp, *rows);
        CopyQueryToCdsPlain(ADOQueryTemp, *rows);
    }
}
