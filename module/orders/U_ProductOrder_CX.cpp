/*
 * Lets the operator tick production order lines and choose them by button or double click, both
 * ending in Choose of TfrmOrderPickBase. Lines are read by date range when the screen is shown and
 * on refresh, or by order number on Enter. A new list then goes through ApplyFilter, which clears
 * the ticks and narrows the rows by the panel's edits; changing a filter edit runs that step
 * alone, without a query.
 */
#include "module/orders/U_ProductOrder_CX.h"

#include "module/common/U_Fun.h"
#include "module/orders/ListColumns.h"
#include "module/orders/ListParts.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Icons.h"

namespace {

using orderlist::kContainsTag;
// Order numbers of at most this length (a Chinese character counting two) do not search.
constexpr int kMinSearch = 3;

// Handed to the base constructor, so the toolbar, panel and grid already exist when the
// constructor body below adds to them.
OrderPickDesign cxDesign()
{
    OrderPickDesign d;
    d.formName = QStringLiteral("FrmProductOrder_CX");
    d.caption = QStringLiteral("生产指示单");
    // Built from the caption, which therefore has to be set first; the result is 生产指示单Tv1.
    d.layoutName = d.caption + QStringLiteral("Tv1");
    d.layoutFolder = QStringLiteral("生产指示管理");
    d.panelHeight = 72;
    d.editable = {QStringLiteral("SYRName")};
    d.columns = orderlist::columns("v1", {
        {"选择", "Ssel", 40},
        {"指示单号", "OrderNo", 90},
        {"合同号", "ConNo", 90},
        {"PO#", "KHConNo", 90},
        {"业务员", "Filler", 70},
        {"制单日期", "OrdDate", 80},
        {"交货日期", "DlyDate", 80},
        {"产品名称", "MPRTCodeName", 110},
        {"公司抬头", "SYRName", 150},
        {"客户", "CustomerNoName", 130},
        {"规格", "MPRTSpec", 110},
        {"门幅", "MPRTMF", 60},
        {"克重", "MPRTKZ", 60},
        {"颜色", "PRTColor", 70},
        {"色号", "SOrddefstr1", 70},
        {"花型花号", "PRTHX", 80},
        {"包装要求", "MPRTBZNote", 150},
        {"数量", "PRTOrderQty", 80, true, true},
        {"数量单位", "OrderUnit", 60},
    });
    return d;
}

// The name serves as object name of the edit and as column to match, so it must be spelt as a
// field of the list.
struct FilterEdit {
    const char* name;
    const char* label;
};
// The filter edits of Panel1, contains-matched on the column of the same name.
const FilterEdit kFilters[] = {{"ConNo", "合同编号"}, {"MPRTCodeName", "产品名称"}, {"MPRTSpec", "规格"},
                               {"PRTColor", "颜色"},  {"Filler", "业 务 员"},     {"MPRTKZ", "克重"},
                               {"MPRTMF", "门幅"}};

}  // namespace

TFrmProductOrder_CX::TFrmProductOrder_CX(QWidget* owner) : TfrmOrderPickBase(cxDesign(), owner)
{
    ToolButton1 = ToolBar1->addButton(QStringLiteral("ToolButton1"), QStringLiteral("选择"), 12);
    TBRafresh = ToolBar1->addButton(QStringLiteral("TBRafresh"), QStringLiteral("刷新"), ui::ImgRefresh);
    TBFind = ToolBar1->addButton(QStringLiteral("TBFind"), QStringLiteral("过滤"), 20);
    TBClose = ToolBar1->addButton(QStringLiteral("TBClose"), QStringLiteral("关闭"), ui::ImgClose);
    Tv1->setRowIndicator(true);

    ui::Builder p(Panel1);
    p.label(QStringLiteral("Label1"), QStringLiteral("签订日期"), {10, 12});
    BegDate = p.datePicker(QStringLiteral("BegDate"), {70, 8, 100});
    p.label(QStringLiteral("Label2"), QStringLiteral("至"), {174, 12});
    EndDate = p.datePicker(QStringLiteral("EndDate"), {190, 8, 100});
    for (ui::DatePicker* d : {BegDate, EndDate})
        d->editor()->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    // Edits are placed 156 apart and wrap once x passes 800. Four fit in the first row, at 300,
    // 456, 612 and 768; the next three start at x 10, y 38. That leaves x at 478 for the order
    // number, so another filter moves it and CheckBox1 along.
    int x = 300, y = 8;
    for (const FilterEdit& f : kFilters) {
        const QString name = QString::fromUtf8(f.name);
        p.label(QStringLiteral("Label_") + name, QString::fromUtf8(f.label), {x, y + 4});
        ui::Edit* e = p.edit(name, {x + 56, y, 90}).tag(kContainsTag);
        ui::connectGuarded(e, &QLineEdit::textChanged, this, &TFrmProductOrder_CX::ConNoChange);
        x += 156;
        if (x > 800) {
            x = 10;
            y += 30;
        }
    }
    p.label(QStringLiteral("Label_orderNO"), QStringLiteral("指示单号"), {x, y + 4});
    // Unlike the edits above, this one is not connected to textChanged: typing in it changes
    // nothing until Enter starts the number search.
    orderNO = p.edit(QStringLiteral("orderNO"), {x + 56, y, 90}).tag(kContainsTag);
    CheckBox1 = p.checkBox(QStringLiteral("CheckBox1"), QStringLiteral("全选"), {x + 156, y + 2, 60});

    ui::connectGuarded(ToolButton1, &QAction::triggered, this, &TFrmProductOrder_CX::ToolButton1Click);
    ui::connectGuarded(TBRafresh, &QAction::triggered, this, &TFrmProductOrder_CX::TBRafreshClick);
    ui::connectGuarded(TBFind, &QAction::triggered, this, &TFrmProductOrder_CX::TBFindClick);
    ui::connectGuarded(TBClose, &QAction::triggered, this, &TFrmProductOrder_CX::TBCloseClick);
    ui::connectGuarded(orderNO, &QLineEdit::returnPressed, this, &TFrmProductOrder_CX::orderNOKeyPress);
    // clicked is emitted for the operator's own action only, so setting the box from code would
    // not touch the ticks.
    ui::connectGuarded(CheckBox1, &QCheckBox::clicked, this, &TFrmProductOrder_CX::CheckBox1Click);
    ui::connectGuarded(Tv1, &ui::GridTableView::cellDoubleClicked, this, &TFrmProductOrder_CX::Tv1CellDblClick);
}

// The dates must be set before DateSearch, which reads them from the pickers. The first list
// covers the last seven days and today, by the server's clock.
void TFrmProductOrder_CX::FormShow()
{
    RestoreLayout();
    const QDate today = GetServerDate(ADOQueryCmd);
    BegDate->setDate(today.addDays(-7));
    EndDate->setDate(today);
    DateSearch();
}

void TFrmProductOrder_CX::DateSearch()
{
    // The upper bound is the day after EndDate and exclusive, so an order with a time of day on
    // the last date is still found.
    ReadOrderLines(QStringLiteral("B.OrdDate>=:beg and B.OrdDate<:end"),
                   {{QStringLiteral("beg"), BegDate->date().toString(QStringLiteral("yyyy-MM-dd"))},
                    {QStringLiteral("end"), EndDate->date().addDays(1).toString(QStringLiteral("yyyy-MM-dd"))}});
    ApplyFilter();
}

// The filter edits as they stand now narrow every new list, so what is shown always
// matches what the panel shows. A filter change starts the choice again: no tick stays on a
// row the operator no longer sees.
void TFrmProductOrder_CX::ApplyFilter()
{
    if (!Order_Main.isActive())
        return;
    // A cell still being edited is written to its row first; otherwise its value could arrive
    // after the ticks are cleared and bring one back.
    Tv1->commitPendingEdit();
    // Done before the new filter, while the rows it is about to hide are still in the list.
    SetAllSelected(Order_Main, false);
    orderlist::FilterByPanel(Panel1, Order_Main);
}

void TFrmProductOrder_CX::TBRafreshClick() { DateSearch(); }
void TFrmProductOrder_CX::TBFindClick() { ApplyFilter(); }
void TFrmProductOrder_CX::ConNoChange() { ApplyFilter(); }

void TFrmProductOrder_CX::orderNOKeyPress()
{
    // When the search is refused or fails, the filter step is skipped too, so the present list
    // keeps its ticks.
    if (ReadOrderLinesByNumber(orderNO->text(), kMinSearch))
        ApplyFilter();
}

void TFrmProductOrder_CX::CheckBox1Click()
{
    if (!Order_Main.isActive())
        return;
    // The open edit is committed before the ticks are set, so that it cannot overwrite the new
    // state of its row afterwards.
    Tv1->commitPendingEdit();
    SetAllSelected(Order_Main, CheckBox1->isChecked());
    Order_Main.first();
}

void TFrmProductOrder_CX::ToolButton1Click() { Choose(); }
void TFrmProductOrder_CX::Tv1CellDblClick() { Choose(); }
void TFrmProductOrder_CX::TBCloseClick() { CloseAndStoreLayout(); }
