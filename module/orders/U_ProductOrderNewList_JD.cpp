/*
 * Reads production progress rows through P_View_order_Jd into Order_Main, shows them in a
 * read-only grid and copies the focused row into the edits above and below it. Two routes query
 * the database, the date refresh and Enter in the order number edit, and both pass through
 * LoadProgress; the filter edits only narrow rows already loaded. ShowFocusedRow refills the
 * panels after a load, after a filter and whenever the current row changes. The tables at the top
 * drive both the building of the controls and their filling, so edits and fields are paired by
 * position.
 */
#include "module/orders/U_ProductOrderNewList_JD.h"

#include "module/common/GridExport.h"
#include "module/common/GridLayout.h"
#include "module/common/U_Fun.h"
#include "module/host/U_DataLink.h"
#include "module/orders/ListParts.h"
#include "module/orders/OrderLink.h"
#include "module/orders/U_OrderJD.h"
#include "platform/report/Format.h"
#include "platform/ui/Builder.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Icons.h"

#include <cmath>

namespace {

const QString kLayoutFolder = QStringLiteral("生产指示单管理");
const QString kExportName = QStringLiteral("生产指示单列表");
const QString kWarning = QStringLiteral("Red");
// Ratios come in per cent: shown with at most two decimals and the sign.
const QString kRatioFormat = QStringLiteral("0.##'%';-0.##'%'");
// Thousands separators and at most two decimals, so 12345.678 shows as 12,345.68 and a whole
// number has no trailing zeros. Grid cells, footers and detail edits share it, which keeps the
// same figure looking the same everywhere.
const QString kQtyFormat = QStringLiteral("#,0.##");
// Start date handed to the procedure by the order number search in place of BegDate, so that the
// range on the panel does not limit that search.
const QString kSearchFrom = QStringLiteral("2013-12-01");

using orders::link;

// Both date bounds of the procedure go through here as text, so they have one fixed form whatever
// the locale of the workstation.
QString day(const QDate& d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

// Decides the display format of a value, in the grid through gridColumns and in the panels through
// ShowFocusedRow. A kind added here needs a case in both switches.
enum class Kind { Text, Date, Qty, Ratio };

// An entry names only what differs from the defaults: {"颜色中文", "PRTColor"} alone gives a visible
// text column 70 wide without a footer.
struct ProgressColumn {
    const char* caption;
    const char* field;
    Kind kind = Kind::Text;
    bool sum = false;
    // Names the field holding the row's unit. Roll counts and the KG columns leave it null because
    // their unit is the same in every row.
    const char* unit = nullptr;  // the footer sums only under one unit
    int width = 70;
    bool visible = true;
};

// The grid's columns in order.
const ProgressColumn kColumns[] = {
    {"指示单号", "OrderNo", Kind::Text, false, nullptr, 90},
    {"合同号", "ConNo", Kind::Text, false, nullptr, 90},
    {"PO#", "KHconNo", Kind::Text, false, nullptr, 80},
    {"业务员", "OrdPerson2", Kind::Text, false, nullptr, 60},
    {"制单日期", "OrdDate", Kind::Date, false, nullptr, 80},
    {"交货日期", "DlyDate", Kind::Date, false, nullptr, 80},
    {"客户", "CustomerNoName", Kind::Text, false, nullptr, 120},
    {"品名", "MPRTCodeName", Kind::Text, false, nullptr, 100},
    {"规格", "MPrtSpec", Kind::Text, false, nullptr, 100},
    {"颜色中文", "PRTColor"},
    {"颜色英文", "SOrddefstr4"},
    {"数量", "PrtOrderQty", Kind::Qty, true, "orderUnit"},
    {"单位", "orderUnit", Kind::Text, false, nullptr, 40},
    {"投坯匹数", "TP_RollNum", Kind::Qty, true},
    {"投坯数量", "TP_Qty", Kind::Qty, true, "TP_unit"},
    {"投坯单位", "TP_unit", Kind::Text, false, nullptr, 50},
    {"回仓匹数", "HC_RollNum", Kind::Qty, true},
    {"回仓数量", "HC_Qty", Kind::Qty, true, "HC_unit"},
    {"白坯损耗", "TP_SH", Kind::Qty},
    {"白坯比率", "TP_SL", Kind::Ratio},
    {"入库匹数", "RK_RollNum", Kind::Qty, true},
    {"入库数量", "RK_Qty", Kind::Qty, true, "CK_Unit"},
    {"入库数量(KG)", "RK_KGQty", Kind::Qty, true, nullptr, 80},
    {"检验损耗", "JY_SH", Kind::Qty},
    {"检验比率", "JY_SL", Kind::Ratio},
    {"出库匹数", "CK_RollNum", Kind::Qty, true},
    {"出库数量", "CK_Qty", Kind::Qty, true, "CK_Unit"},
    {"出库数量(KG)", "CK_kgQty", Kind::Qty, true, nullptr, 80},
    {"出库单位", "CK_Unit", Kind::Text, false, nullptr, 50},
    {"库存匹数", "KC_RollNum", Kind::Qty, true},
    {"库存数量", "KC_Qty", Kind::Qty, true, "CK_Unit"},
    {"库存数量(KG)", "KC_kgQty", Kind::Qty, true, nullptr, 80},
    {"单条损耗", "SH", Kind::Qty},
    {"单条比率", "SL", Kind::Ratio},
    {"计划损耗", "con_jhsl", Kind::Ratio},
    {"总损耗", "Z_SH", Kind::Qty, false, nullptr, 70, false},
    {"总比率", "Z_SL", Kind::Ratio, false, nullptr, 70, false},
};

// Column names come from the position, v1Column1 onwards, so an entry inserted in the middle
// renames every column after it. Code that needs a certain column should look it up by field, as
// the constructor does for RK_KGQty, which is v1Column23 here.
QList<ui::ColumnSpec> gridColumns()
{
    QList<ui::ColumnSpec> specs;
    for (const ProgressColumn& c : kColumns) {
        ui::ColumnSpec s;
        s.name = QStringLiteral("v1Column%1").arg(specs.size() + 1);
        s.caption = QString::fromUtf8(c.caption);
        s.field = QString::fromUtf8(c.field);
        s.width = c.width;
        s.visible = c.visible;
        s.editable = false;
        switch (c.kind) {
        case Kind::Date:
            s.editor = ui::EditorKind::Date;
            s.displayFormat = QStringLiteral("yyyy-MM-dd");
            break;
        case Kind::Qty:
            s.displayFormat = kQtyFormat;
            break;
        case Kind::Ratio:
            s.displayFormat = kRatioFormat;
            break;
        case Kind::Text:
            break;
        }
        // Only quantities that can be added up get a footer. Losses and ratios are left without
        // one, since a sum of percentages over several rows means nothing.
        if (c.sum) {
            s.footerKind = ui::SummaryKind::Sum;
            s.footerFormat = kQtyFormat;
            if (c.unit)
                s.footerUnitField = QString::fromUtf8(c.unit);
        }
        specs.append(s);
    }
    return specs;
}

// One value of the detail panel: a field with its unit (a field, or a fixed text after '=').
struct DetailPart {
    const char* field;
    Kind kind;
    const char* unit;
};
// An item with two parts shows the same quantity twice in one edit, first in kilograms and then in
// the cloth's own unit. The first part also gives the edit its object name, so at least one part
// is required.
struct DetailItem {
    const char* caption;
    QList<DetailPart> parts;
};

// Built once and returned by reference. The constructor creates DetailEdits in this order and
// ShowFocusedRow fills them by the same index, so entries can be moved here without touching
// either loop.
const QList<DetailItem>& detailItems()
{
    static const QList<DetailItem> items = {
        {"指示单号", {{"OrderNo", Kind::Text, nullptr}}},
        {"合 同 号", {{"ConNo", Kind::Text, nullptr}}},
        {"PO#", {{"KHconNo", Kind::Text, nullptr}}},
        {"业 务 员", {{"OrdPerson2", Kind::Text, nullptr}}},
        {"制单日期", {{"OrdDate", Kind::Date, nullptr}}},
        {"交货日期", {{"DlyDate", Kind::Date, nullptr}}},
        {"客    户", {{"CustomerNoName", Kind::Text, nullptr}}},
        {"品    名", {{"MPRTCodeName", Kind::Text, nullptr}}},
        {"规    格", {{"MPrtSpec", Kind::Text, nullptr}}},
        {"颜色中文", {{"PRTColor", Kind::Text, nullptr}}},
        {"颜色英文", {{"SOrddefstr4", Kind::Text, nullptr}}},
        {"数    量", {{"PrtOrderQty", Kind::Qty, "orderUnit"}}},
        {"投坯匹数", {{"TP_RollNum", Kind::Qty, nullptr}}},
        {"投坯数量", {{"TP_Qty", Kind::Qty, "TP_unit"}}},
        {"回仓匹数", {{"HC_RollNum", Kind::Qty, nullptr}}},
        {"回仓数量", {{"HC_Qty", Kind::Qty, "HC_unit"}}},
        {"白坯损耗", {{"TP_SH", Kind::Qty, nullptr}}},
        {"白坯比率", {{"TP_SL", Kind::Ratio, nullptr}}},
        {"入库匹数", {{"RK_RollNum", Kind::Qty, nullptr}}},
        {"入库数量", {{"RK_KGQty", Kind::Qty, "=KG"}, {"RK_Qty", Kind::Qty, "CK_Unit"}}},
        {"检验损耗", {{"JY_SH", Kind::Qty, nullptr}}},
        {"检验比率", {{"JY_SL", Kind::Ratio, nullptr}}},
        {"出库匹数", {{"CK_RollNum", Kind::Qty, nullptr}}},
        {"出库数量", {{"CK_kgQty", Kind::Qty, "=KG"}, {"CK_Qty", Kind::Qty, "CK_Unit"}}},
        {"库存匹数", {{"KC_RollNum", Kind::Qty, nullptr}}},
        {"库存数量", {{"KC_kgQty", Kind::Qty, "=KG"}, {"Kc_Qty", Kind::Qty, "CK_Unit"}}},
        {"计划损耗", {{"con_jhsl", Kind::Ratio, nullptr}}},
    };
    return items;
}

// The losses shown beside the filters, read-only.
const std::pair<const char*, const char*> kLossEdits[] = {
    {"SH", "单条损耗"}, {"SL", "单条比率"}, {"Z_SH", "订单损耗"},
    {"Z_SL", "订单比率"}, {"H_SH", "合同损耗"}, {"H_SL", "合同比率"},
};

// Works on the naming of the fields in kLossEdits: SL, Z_SL and H_SL are percentages, while SH,
// Z_SH and H_SH are quantities. The test is case-sensitive, and a new ratio whose name ends
// otherwise would be shown without its per cent sign.
bool isRatio(const char* field)
{
    const QString f = QString::fromLatin1(field);
    return f.endsWith(QStringLiteral("SL"));
}

// Rounds to a whole number of 0.0001 units, which removes binary noise before a comparison: 0.1 +
// 0.2 gives exactly 3000.
qint64 tenThousandths(double v)
{
    return std::llround(v * 10000.0);
}

}  // namespace

// Picks the put-away figure that is in the same unit as the return, then compares whole numbers.
// With 200 returned the limit is 210: 210 gives 210000000 on both sides and is not over, while
// 210.0001 gives 210000100 and is. A return of 0 counts as a value, not as missing, so 1 put away
// against it is over.
bool PutAwayOverReturn(const QVariant& hcQty, const QString& hcUnit, const QVariant& rkQty, const QVariant& rkKgQty,
                       const QString& clothUnit)
{
    const QString unit = hcUnit.trimmed();
    if (hcQty.isNull() || !hcQty.isValid() || unit.isEmpty())
        return false;
    QVariant put;
    // Kg is tested first, so when the cloth's unit is Kg as well, the kilogram figure is the one
    // compared. If neither branch applies, put stays invalid and the check below answers false.
    if (unit.compare(QStringLiteral("Kg"), Qt::CaseInsensitive) == 0)
        put = rkKgQty;
    else if (unit.compare(clothUnit.trimmed(), Qt::CaseInsensitive) == 0)
        put = rkQty;
    if (put.isNull() || !put.isValid())
        return false;
    // put > returned × 1.05, in ten-thousandths so that 105 against 100 is not over.
    return tenThousandths(put.toDouble()) * 100 > tenThousandths(hcQty.toDouble()) * 105;
}

TfrmProductOrderNewList_JD::TfrmProductOrderNewList_JD(QWidget* owner)
    : ui::Form(owner), ADOQueryMain(link()), ADOQueryTemp(link())
{
    setObjectName(QStringLiteral("frmProductOrderNewList_JD"));
    setCaption(QStringLiteral("生产指示单"));
    // The form is freed by closing it, so it has to be created on the heap and not used after
    // close().
    setFreeOnClose(true);
    Order_Main.setObjectName(QStringLiteral("Order_Main"));

    ui::Builder b(this);
    ToolBar1 = b.toolBar(QStringLiteral("ToolBar1"));
    TBRafresh = ToolBar1->addButton(QStringLiteral("TBRafresh"), QStringLiteral("刷新"), ui::ImgRefresh);
    TBFind = ToolBar1->addButton(QStringLiteral("TBFind"), QStringLiteral("过滤"), 20);
    ToolButton4 = ToolBar1->addButton(QStringLiteral("ToolButton4"), QStringLiteral("查看明细"), 58);
    TBExport = ToolBar1->addButton(QStringLiteral("TBExport"), QStringLiteral("导出"), 36);
    TBClose = ToolBar1->addButton(QStringLiteral("TBClose"), QStringLiteral("关闭"), ui::ImgClose);

    Panel1 = b.panel(QStringLiteral("Panel1"), {0, 0, -1, 68}).align(ui::Align::Top);
    {
        ui::Builder p(Panel1);
        const orderlist::DateRange dates = orderlist::AddDateRange(p);
        BegDate = dates.beg;
        EndDate = dates.end;
        // The callback filters the loaded rows by what stands in the edits; it does not query.
        // Only Enter in OrderNo, connected further down, goes to the database.
        orderlist::AddPlacedFilters(
            p,
            {
                {&OrderNo, "OrderNo", "指示单号", 300, 8},       {&CustomerNoName, "CustomerNoName", "客  户", 470, 8},
                {&OrdPerson2, "OrdPerson2", "业务员", 640, 8},    {&MPRTCodeName, "MPRTCodeName", "品名", 10, 38},
                {&ConNo, "ConNo", "合 同 号", 180, 38},           {&PrtColor, "PrtColor", "颜色", 350, 38},
                {&khConNo, "khConNo", "PO#", 520, 38},
            },
            56, this, [this] { OrderNoChange(); });
        // Fills column by column, two rows each, so a loss stands above its ratio. Z_SL has i = 3,
        // which gives column 1 and row 1: its label is at x 970, y 42 and its edit at x 1028, y
        // 38.
        int x = 820;
        for (int i = 0; i < int(std::size(kLossEdits)); ++i) {
            const auto& [field, caption] = kLossEdits[i];
            const int col = i / 2, row = i % 2;
            p.label(QStringLiteral("Label_") + QString::fromLatin1(field), QString::fromUtf8(caption),
                    {x + col * 150, 12 + row * 30});
            LossEdits << p.edit(QString::fromLatin1(field), {x + col * 150 + 58, 8 + row * 30, 84}).readOnly().get();
        }
    }

    Panel2 = b.panel(QStringLiteral("Panel2"), {0, 0, -1, 206}).align(ui::Align::Bottom);
    {
        ui::Builder p(Panel2);
        const QList<DetailItem>& items = detailItems();
        // Seven rows to a column, so the 27 items take four columns. Item 19, 入库数量, falls in
        // column 2, row 5, at x 510 and y 148. The seventh row starts at y 176, which about uses
        // up the panel height of 206; a longer column needs a taller panel.
        for (int i = 0; i < items.size(); ++i) {
            const int col = i / 7, row = i % 7;
            const int x = 10 + col * 250, y = 8 + row * 28;
            p.label(QStringLiteral("DetLabel%1").arg(i + 1), QString::fromUtf8(items[i].caption), {x, y + 4});
            DetailEdits << p.edit(QStringLiteral("Det_") + QString::fromLatin1(items[i].parts.first().field),
                                  {x + 62, y, 176})
                               .readOnly()
                               .get();
        }
    }

    cxGrid1 = b.add<ui::Grid>(QStringLiteral("cxGrid1")).align(ui::Align::Client);
    Tv1 = cxGrid1->view();
    Tv1->setObjectName(QStringLiteral("Tv1"));
    Tv1->addColumns(gridColumns());
    Tv1->setEditable(false);
    Tv1->setRowSelect(true);
    Tv1->setShowFooter(true);
    Tv1->setShowGroupBox(false);
    Tv1->setDataSet(&Order_Main);
    // The column is found by field and may be absent, in which case there is no warning colour. An
    // empty string from the rule leaves the cell in its normal style.
    if (ui::GridColumn* kg = Tv1->columnByField(QStringLiteral("RK_KGQty")))
        kg->setCellStyleRule([this](int row) { return v1Column3CustomDrawCell(row) ? kWarning : QString(); });

    ui::connectGuarded(TBRafresh, &QAction::triggered, this, &TfrmProductOrderNewList_JD::TBRafreshClick);
    ui::connectGuarded(TBFind, &QAction::triggered, this, &TfrmProductOrderNewList_JD::TBFindClick);
    ui::connectGuarded(ToolButton4, &QAction::triggered, this, &TfrmProductOrderNewList_JD::ToolButton4Click);
    ui::connectGuarded(TBExport, &QAction::triggered, this, &TfrmProductOrderNewList_JD::TBExportClick);
    ui::connectGuarded(TBClose, &QAction::triggered, this, &TfrmProductOrderNewList_JD::TBCloseClick);
    ui::connectGuarded(OrderNo, &QLineEdit::returnPressed, this, &TfrmProductOrderNewList_JD::OrderNoKeyPress);
    ui::connectGuarded(&Order_Main, &db::DataSet::currentChanged, this, &TfrmProductOrderNewList_JD::ShowFocusedRow);

    resize(1200, 700);
}

// The view must let go of Order_Main here. Members are destroyed before the base class deletes the
// child widgets, so the grid would otherwise outlive the data set it points to.
TfrmProductOrderNewList_JD::~TfrmProductOrderNewList_JD()
{
    Tv1->setDataSet(nullptr);
}

// Restoring and saving must use the same name, which is why both call this. It contains the
// caption, so a changed caption starts a separate layout; with the present one the result is
// 生产指示单Tv11.
QString TfrmProductOrderNewList_JD::LayoutName() const
{
    return caption() + QStringLiteral("Tv1") + QStringLiteral("1");
}

// Needs a current row as well as a loaded list, because callers go on to read the row at recNo().
bool TfrmProductOrderNewList_JD::HasRows() const
{
    return Order_Main.isActive() && !Order_Main.isEmpty() && Order_Main.recNo() >= 0;
}

bool TfrmProductOrderNewList_JD::v1Column3CustomDrawCell(int dataRow) const
{
    // A field the procedure did not deliver and a null value both come back as an invalid
    // QVariant. PutAwayOverReturn takes that as missing, so such a row gets no warning.
    const auto value = [&](const char* field) {
        const int col = Order_Main.indexOf(QString::fromLatin1(field));
        return col < 0 || Order_Main.isNull(dataRow, col) ? QVariant() : Order_Main.value(dataRow, col);
    };
    return PutAwayOverReturn(value("HC_Qty"), value("HC_unit").toString(), value("RK_Qty"), value("RK_KGQty"),
                             value("CK_Unit").toString());
}

// Fills all edits on every call, with empty text when there is no current row, so nothing of an
// earlier row stays behind when the list is empty or filtered down to nothing.
void TfrmProductOrderNewList_JD::ShowFocusedRow()
{
    const bool has = HasRows();
    const int row = has ? Order_Main.recNo() : -1;
    const auto text = [&](const char* field, Kind kind) -> QString {
        const int col = Order_Main.indexOf(QString::fromLatin1(field));
        // The test of has comes first because row is -1 without a current row and must not reach
        // the data set.
        if (!has || col < 0 || Order_Main.isNull(row, col))
            return {};
        const QVariant v = Order_Main.value(row, col);
        switch (kind) {
        case Kind::Date:
            return report::formatValue(v, QStringLiteral("yyyy-MM-dd"));
        case Kind::Qty:
            return report::formatValue(v, kQtyFormat);
        case Kind::Ratio:
            return report::formatValue(v, kRatioFormat);
        case Kind::Text:
            break;
        }
        return v.toString().trimmed();
    };
    for (int i = 0; i < int(std::size(kLossEdits)); ++i) {
        const char* field = kLossEdits[i].first;
        LossEdits[i]->setText(text(field, isRatio(field) ? Kind::Ratio : Kind::Qty));
    }
    const QList<DetailItem>& items = detailItems();
    for (int i = 0; i < items.size(); ++i) {
        QStringList parts;
        for (const DetailPart& part : items[i].parts) {
            // A value of 250 kg and 1000 in unit M becomes "250KG  1,000M". An empty value is
            // skipped together with its unit, so no bare "KG" is left and the other part stands
            // alone.
            QString t = text(part.field, part.kind);
            if (t.isEmpty())
                continue;
            if (part.unit)
                t += part.unit[0] == '=' ? QString::fromLatin1(part.unit + 1) : text(part.unit, Kind::Text);
            parts << t;
        }
        DetailEdits[i]->setText(parts.join(QStringLiteral("  ")));
    }
}

// ---------------------------------------------------------------- list

void TfrmProductOrderNewList_JD::FormShow()
{
    RestoreGridLayout(LayoutName(), Tv1, kLayoutFolder);
    // The range ends on the server's date, not the workstation's, whose clock may be off. Only the
    // dates are preset here; reading the list is left to the refresh button or a number search.
    const QDate today = GetServerDate(ADOQueryTemp);
    BegDate->setDate(today.addDays(-15));
    EndDate->setDate(today);
}

// wsql is further condition text beginning with " and ", or empty for the date range alone.
// endDate is exclusive, so callers pass the day after the last one wanted. The panels are refilled
// here so that they do not depend on a row change being signalled.
void TfrmProductOrderNewList_JD::LoadProgress(const QString& begDate, const QString& endDate, const QString& wsql)
{
    orderlist::ListByProcedure(ADOQueryMain, Order_Main, QStringLiteral("P_View_order_Jd"), begDate, endDate, wsql);
    ShowFocusedRow();
}

void TfrmProductOrderNewList_JD::RefreshProgressList()
{
    // With the 10th in EndDate the procedure gets the 11th, which keeps orders entered at any time
    // of the 10th. The filter runs after the load, so text already in the filter edits also
    // narrows the new rows.
    LoadProgress(day(BegDate->date()), day(EndDate->date().addDays(1)), QString());
    TBFindClick();
}

void TfrmProductOrderNewList_JD::TBRafreshClick()
{
    RefreshProgressList();
}

void TfrmProductOrderNewList_JD::TBFindClick()
{
    // The filter edits can be typed in before the first load, when there is nothing to filter.
    if (!ADOQueryMain.isOpen() || !Order_Main.isActive())
        return;
    orderlist::FilterByPanel(Panel1, Order_Main);
    // Filtering can hide the focused row, so the panels are brought into line with whatever is
    // current now.
    ShowFocusedRow();
}

void TfrmProductOrderNewList_JD::OrderNoChange()
{
    TBFindClick();
}

void TfrmProductOrderNewList_JD::OrderNoKeyPress()
{
    // An empty result means the text does not qualify as a search, and the list on screen is left
    // as it is.
    const QString text = SearchText(OrderNo->text(), 3);
    if (text.isEmpty())
        return;
    // Up to the end of today: the end of a date search is the start of the next day.
    const QString pattern = db::quoted(QStringLiteral("%") + db::likeLiteral(text) + QStringLiteral("%"));
    LoadProgress(kSearchFrom, day(GetServerDate(ADOQueryTemp).addDays(1)),
                 QStringLiteral(" and B.OrderNo like ") + pattern + db::likeEscape());
}

// Opens the progress detail for the order of the focused row. The number must be set before
// showModal, which returns only once the detail is closed.
void TfrmProductOrderNewList_JD::ToolButton4Click()
{
    if (!HasRows())
        return;
    // Owned here and freed when closed, never by itself.
    TfrmOrderJD detail(this);
    detail.orderNo->setText(Order_Main.field(QStringLiteral("OrderNo")).trimmed());
    detail.showModal();
}

void TfrmProductOrderNewList_JD::TBExportClick()
{
    if (!ADOQueryMain.isOpen() || ADOQueryMain.isEmpty())
        return;
    ExportWithFieldSelection(Tv1, Order_Main, kExportName);
}

void TfrmProductOrderNewList_JD::TBCloseClick()
{
    // Saved before close(), while the form and its view are certain to exist.
    SaveGridLayout(LayoutName(), Tv1, kLayoutFolder);
    close();
}
