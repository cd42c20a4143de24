/*
 * Sets up a picker of order lines: the design gives the base class its captions and columns, and
 * the constructor adds the order-number box and the two buttons. Enter and the first display both
 * search through SearchOrders, while the select button and a double click both end in Choose.
 * SingleSelect is read in FormShow, so a caller has to set it before the form is shown.
 */
#include "module/orders/U_ProductOrderListSel.h"

#include "module/common/U_Fun.h"
#include "module/orders/ListColumns.h"
#include "platform/ui/Guard.h"

namespace {

// Texts of at most this length (a Chinese character counting two) do not search.
constexpr int kMinSearch = 2;

OrderPickDesign listSelDesign()
{
    OrderPickDesign d;
    d.formName = QStringLiteral("frmProductOrderListSel");
    d.caption = QStringLiteral("生产指示单选择");
    d.layoutName = QStringLiteral("指示单列表选择");
    d.layoutFolder = QStringLiteral("生产指示单管理");
    d.contractTerms = true;
    d.columns = orderlist::columns("v1", {
        {"选择", "SSel", 40},
        {"订单号", "OrderNo", 90},
        {"合同号", "ConNo", 90},
        {"PO#", "KHConNO", 90},
        {"款号", "PRTkuanNo", 80},
        {"产品编号", "MPRTCode", 80},
        {"交货日期", "DlyDate", 80},
        {"中文名称", "MPRTCodeName", 110},
        {"规格", "MPRTSpec", 110},
        {"门幅", "MPRTMF", 60},
        {"克重", "MPRTKZ", 60},
        {"颜色", "PRTColor", 70},
        {"色号", "SOrddefstr1", 70},
        {"花型花号", "PRTHX", 80},
        {"公斤数", "PRTOrderKgQty", 70, false, true},
        {"数量", "PRTOrderQty", 80, true, true},
        {"数量单位", "OrderUnit", 60},
    });
    return d;
}

}  // namespace

TfrmProductOrderListSel::TfrmProductOrderListSel(QWidget* owner) : TfrmOrderPickBase(listSelDesign(), owner)
{
    // ToolBar1, Panel1 and Tv1 belong to the base class, whose constructor has run by now.
    ToolButton3 = ToolBar1->addButton(QStringLiteral("ToolButton3"), QStringLiteral("选择"), 12);
    TBClose = ToolBar1->addButton(QStringLiteral("TBClose"), QStringLiteral("关闭"), 55);
    ui::Builder p(Panel1);
    p.label(QStringLiteral("Label1"), QStringLiteral("订单号"), {12, 14});
    OrderNoM = p.edit(QStringLiteral("OrderNoM"), {60, 10, 140});

    ui::connectGuarded(ToolButton3, &QAction::triggered, this, &TfrmProductOrderListSel::ToolButton3Click);
    ui::connectGuarded(TBClose, &QAction::triggered, this, &TfrmProductOrderListSel::TBCloseClick);
    ui::connectGuarded(OrderNoM, &QLineEdit::returnPressed, this, &TfrmProductOrderListSel::OrderNoMKeyPress);
    ui::connectGuarded(Tv1, &ui::GridTableView::rowDoubleClicked, this, &TfrmProductOrderListSel::Tv1DblClick);
}

void TfrmProductOrderListSel::FormShow()
{
    RestoreLayout();
    SearchOrders();
    // The tick column follows the caller, not a layout stored by another caller.
    if (ui::GridColumn* tick = TickColumn()) {
        // With SingleSelect at 1 the column is hidden and also withdrawn from customizing, so the
        // user cannot bring it back; any other value turns both on again, even if the restored
        // layout had hidden it.
        tick->setVisible(SingleSelect != 1);
        tick->setCustomizable(SingleSelect != 1);
    }
}

void TfrmProductOrderListSel::SearchOrders()
{
    // "12" counts two and does not search, "123" does; one Chinese character alone does not.
    ReadOrderLinesByNumber(OrderNoM->text(), kMinSearch);
}

void TfrmProductOrderListSel::OrderNoMKeyPress() { SearchOrders(); }
void TfrmProductOrderListSel::ToolButton3Click() { Choose(); }
void TfrmProductOrderListSel::Tv1DblClick() { Choose(); }
void TfrmProductOrderListSel::TBCloseClick() { CloseAndStoreLayout(); }
