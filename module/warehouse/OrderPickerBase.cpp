/*
 * Shows a modal list in which the operator narrows the loaded order lines and ticks some of them
 * for the caller. Each load reads the query once and leaves it open as the full list; the grid
 * works on a copy, which filtering rebuilds without another trip to the database. The ticks live
 * in that copy, which is why the caller reads CDS_OrderSel after mrOk and before freeing the form.
 * The design is held by reference, so it must outlive the form.
 */
#include "module/warehouse/OrderPickerBase.h"

#include "module/common/GridLayout.h"
#include "module/common/U_Fun.h"
#include "module/host/U_DataLink.h"
#include "module/warehouse/WarehouseCommon.h"
#include "platform/ui/Builder.h"
#include "platform/ui/Guard.h"

#include <QMenu>
#include <QTableView>

namespace {

constexpr int kExactTag = 1;
constexpr int kLikeTag = 2;
// One layout name serves every picker built on this base, whatever columns its design gives.
const QString kLayoutName = QStringLiteral("订单选择");
const QString kLayoutFolder = QStringLiteral("成品仓库");

}  // namespace

TOrderPickerBase::TOrderPickerBase(const OrderPickerDesign& design, QWidget* owner)
    : ui::Form(owner), ADOQueryMain(WarehouseLink()), design_(design)
{
    setObjectName(design_.formName);
    setCaption(QStringLiteral("订单选择"));
    CDS_OrderSel.setObjectName(QStringLiteral("CDS_OrderSel"));

    ui::Builder b(this);
    ToolBar1 = b.toolBar(QStringLiteral("ToolBar1"));
    TBRafresh = ToolBar1->addButton(QStringLiteral("TBRafresh"), QStringLiteral("刷新"), ui::ImgRefresh);
    TBOK = ToolBar1->addButton(QStringLiteral("TBOK"), QStringLiteral("确定"), 41);
    TBClose = ToolBar1->addButton(QStringLiteral("TBClose"), QStringLiteral("关闭"), ui::ImgClose);

    Panel1 = b.panel(QStringLiteral("Panel1"), {0, 0, -1, 40}).align(ui::Align::Top);
    ui::Builder p(Panel1);
    p.label(QStringLiteral("Label1"), QStringLiteral("订单号"), {10, 12});
    // The edit takes the name of the design's order number column, since that column is named
    // differently from picker to picker.
    OrderNo = p.edit(design_.orderNoField, {60, 8, 120}).tag(kLikeTag);
    p.label(QStringLiteral("Label2"), QStringLiteral("颜色"), {196, 12});
    PRTColor = p.edit(QStringLiteral("PRTColor"), {232, 8, 100}).tag(kLikeTag);
    p.label(QStringLiteral("Label3"), QStringLiteral("客    户"), {348, 12});
    CustomerNoName = p.edit(QStringLiteral("CustomerNoName"), {404, 8, 140}).tag(kLikeTag);

    cxGrid1 = b.add<ui::Grid>(QStringLiteral("cxGrid1")).align(ui::Align::Client);
    Tv2 = cxGrid1->view();
    Tv2->setObjectName(QStringLiteral("Tv2"));
    Tv2->addColumns(design_.columns);
    Tv2->setEditable(true);
    Tv2->setShowFooter(true);
    Tv2->setShowGroupBox(false);
    Tv2->setDataSet(&CDS_OrderSel);

    PopupMenu1 = new QMenu(this);
    N1 = PopupMenu1->addAction(QStringLiteral("全选"));
    N1->setObjectName(QStringLiteral("N1"));
    N2 = PopupMenu1->addAction(QStringLiteral("全弃"));
    N2->setObjectName(QStringLiteral("N2"));
    QTableView* t = Tv2->table();
    t->setContextMenuPolicy(Qt::CustomContextMenu);
    // A table view reports the click in the coordinates of its viewport, so the viewport does the
    // mapping; mapping from the table itself would shift the menu by the header sizes.
    connect(t, &QWidget::customContextMenuRequested, PopupMenu1,
            [this, t](const QPoint& pos) { PopupMenu1->popup(t->viewport()->mapToGlobal(pos)); });

    ui::connectGuarded(TBRafresh, &QAction::triggered, this, &TOrderPickerBase::TBRafreshClick);
    ui::connectGuarded(TBOK, &QAction::triggered, this, &TOrderPickerBase::TBOKClick);
    ui::connectGuarded(TBClose, &QAction::triggered, this, &TOrderPickerBase::TBCloseClick);
    ui::connectGuarded(N1, &QAction::triggered, this, [this] { SetAllSelected(CDS_OrderSel, true); });
    ui::connectGuarded(N2, &QAction::triggered, this, [this] { SetAllSelected(CDS_OrderSel, false); });
    for (ui::Edit* e : {OrderNo, PRTColor, CustomerNoName})
        ui::connectGuarded(e, &QLineEdit::textChanged, this, &TOrderPickerBase::FilterChange);
    resize(1000, 560);
}

TOrderPickerBase::~TOrderPickerBase()
{
    // CDS_OrderSel is a member and dies before the base class deletes the child widgets, so the
    // view must let go of it first.
    Tv2->setDataSet(nullptr);
}

void TOrderPickerBase::FormShow()
{
    RestoreGridLayout(kLayoutName, Tv2, kLayoutFolder);
    LoadOrderLines();
}

void TOrderPickerBase::LoadOrderLines()
{
    // Old parameters are cleared before the SQL is set, so a refresh binds just what the design
    // lists.
    ADOQueryMain.close();
    ADOQueryMain.clearParams();
    ADOQueryMain.setSql(design_.listSql);
    for (const auto& [name, value] : design_.listParams)
        ADOQueryMain.setParam(name, value);
    ADOQueryMain.open();
    db::DataSet::DisplaySuspender quiet(CDS_OrderSel);
    CreateCdsLike(ADOQueryMain, CDS_OrderSel);
    CopyDataSetToCds(ADOQueryMain, CDS_OrderSel);
}

void TOrderPickerBase::FilterChange()
{
    // Text can change before the first load, when there is nothing to copy from.
    if (!ADOQueryMain.isOpen())
        return;
    QString where;
    BuildPanelWhere(Panel1, kExactTag, kLikeTag, where);
    // The working copy is rebuilt from the list, so the ticks go with the old filter.
    db::DataSet::DisplaySuspender quiet(CDS_OrderSel);
    CreateCdsLike(ADOQueryMain, CDS_OrderSel);
    CopyDataSetToCds(ADOQueryMain, CDS_OrderSel);
    // The condition is set on the copy alone and the query keeps all its rows, so shortening a
    // filter text brings lines back.
    SetQueryFilter(CDS_OrderSel, where);
}

void TOrderPickerBase::TBOKClick()
{
    // A tick still in the cell editor is written to the row first; otherwise the loop below would
    // miss it.
    Tv2->commitPendingEdit();
    const int sel = CDS_OrderSel.indexOf(u"SSel");
    const int customer = CDS_OrderSel.indexOf(u"CustomerNo");
    bool any = false;
    QString reference;
    for (int r = 0; r < CDS_OrderSel.recordCount(); ++r) {
        if (!CDS_OrderSel.value(r, sel).toBool())
            continue;
        any = true;
        // If the list has no CustomerNo column, every code is blank and the customer check lets
        // all ticks pass. With customers A, A, B the third tick is refused, and the form stays
        // open with its ticks.
        const QString code = customer >= 0 ? CDS_OrderSel.text(r, customer).trimmed() : QString();
        if (reference.isEmpty()) {
            reference = code;  // a line without a customer sets none
        } else if (code != reference) {
            ui::showMessage(QStringLiteral("不能选择不同客户！"), ui::kTitleHint);
            return;
        }
    }
    if (!any) {
        ui::showMessage(QStringLiteral("没有选择数据！"), ui::kTitleHint);
        return;
    }
    setModalResult(ui::mrOk);
}

void TOrderPickerBase::TBCloseClick()
{
    SaveGridLayout(kLayoutName, Tv2, kLayoutFolder);
    setModalResult(ui::mrCancel);
}
