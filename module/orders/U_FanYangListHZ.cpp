/*
 * Loads the sample lines of a date range through a stored procedure and shows them in a banded
 * grid, where a sample can be audited, un-audited, viewed, printed or exported. TBRafreshClick
 * runs the query into ADOQueryMain and copies the rows to Order_Main; the grid, the filter, the
 * merge rules and the report work on that copy. TBFindClick ends each load by applying the tab and
 * the search panel. The audit handlers write straight to JYOrderFY_Main for the MainId of the
 * current row and then reload, so the grid is not patched by hand.
 */
#include "module/orders/U_FanYangListHZ.h"

#include "module/common/GridExport.h"
#include "module/common/GridLayout.h"
#include "module/common/U_Fun.h"
#include "module/host/U_DataLink.h"
#include "module/orders/ListParts.h"
#include "module/orders/OrderLink.h"
#include "module/orders/U_FanYangList.h"
#include "module/orders/U_FanYangList_Sub.h"
#include "platform/report/Report.h"
#include "platform/ui/Builder.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Icons.h"

#include <QTabBar>

namespace {

const QString kLayoutFolder = QStringLiteral("放样指示单统计");
const QString kPrintDataSet = QStringLiteral("RMDBDataSet1");
const QString kRed = QStringLiteral("FoneRed");

// The first two values are used both as tab index and as the Status text in the filter of
// TBFindClick, so TabOpen has to stay 0 and TabAudited 1.
enum Tab { TabOpen = 0, TabAudited = 1, TabAll = 2 };
// The values are band indexes: their order has to follow the addBands call in the constructor, or
// columns land under the wrong heading.
enum Band { BandHead, BandScreens, BandPrinting, BandCharges, BandPayment };
// Sample and Number get the same rule, by sample key; Colour also compares the colour, and None
// switches merging off for the column.
enum class Merge { None, Sample, Number, Colour };

// One grid column. The defaults serve a plain head column: {"客户简称", "CustomerNo", BandHead} is 58
// wide, merges within its sample and has no footer sum.
struct StatColumn {
    const char* caption;
    const char* field;
    Band band;
    Merge merge = Merge::Sample;
    bool sum = false;
    int width = 58;
    bool money = false;  // its footer shows cents, as every money total does
};

// The bands' columns in order, with how each merges: head columns merge within one sample,
// the line columns never.
const StatColumn kColumns[] = {
    {"制单日期", "OrdDate", BandHead, Merge::Sample, false, 76},
    {"业务组", "OrdDefStr1", BandHead, Merge::Sample, false, 44},
    {"合同号", "conNo", BandHead, Merge::Sample, false, 76},
    {"放样单编号", "OrderNoM", BandHead, Merge::Number, false, 96},
    {"客户简称", "CustomerNo", BandHead},
    {"产品编号", "MPRTCode", BandHead},
    {"品名", "MPRTCodeName", BandHead, Merge::Sample, false, 80},
    {"颜色", "PRTColor", BandHead, Merge::Colour},
    {"匹样数量", "PRTOrderQty", BandHead, Merge::None, true},
    {"数量单位", "OrderUnit", BandHead, Merge::None, false, 50},
    {"面料单价", "PRTPrice", BandHead, Merge::None},
    {"实际出货", "SOrdQty1", BandHead, Merge::None, true},
    {"成品寄出", "SOrdQty2", BandHead, Merge::None, true},
    {"面料费", "MLF", BandHead, Merge::None, true, 58, true},
    {"匹样费", "OrdQty5", BandHead},
    {"网数", "OrdQty2", BandScreens, Merge::Sample, false, 50},
    {"单价", "OrdQty1", BandScreens, Merge::Sample, false, 60},
    {"合计", "ZWF", BandScreens},
    {"单价", "OrdQty3", BandPrinting, Merge::None, false, 60},
    {"合计", "SMPYF", BandPrinting, Merge::None, true, 58, true},
    {"快递费", "OrdQty6", BandCharges},
    {"扣款", "OrdQty7", BandCharges},
    {"币种", "OrdDefStr6", BandCharges, Merge::Sample, false, 50},
    {"总计", "ZJ", BandCharges, Merge::Sample, false, 80},
    {"结算方式", "orddefstr7", BandCharges},
    {"备注", "Note", BandCharges, Merge::Sample, false, 100},
    {"收款日期", "Orddefdate1", BandPayment, Merge::Sample, false, 80},
    {"收款金额", "OrdQty9", BandPayment, Merge::Sample, false, 80},
    {"收款备注", "OrddefNote1", BandPayment, Merge::Sample, false, 100},
};

using orders::link;

}  // namespace

// Builds the controls and wires the handlers without loading anything; the first query runs in
// FormShow. The search panel receives its callback before there is any data, which is why
// TBFindClick returns early while nothing is open.
TFrmFanYangListHZ::TFrmFanYangListHZ(QWidget* owner)
    : ui::Form(owner),
      ADOQueryMain(link()),
      ADOQueryTemp(link())
{
    setObjectName(QStringLiteral("FrmFanYangListHZ"));
    setCaption(QStringLiteral("放样指示单统计"));
    setFreeOnClose(true);
    Order_Main.setObjectName(QStringLiteral("Order_Main"));

    ui::Builder b(this);
    ToolBar1 = b.toolBar(QStringLiteral("ToolBar1"));
    fanyang::addToolButtons(ToolBar1, {{&TBRafresh, "TBRafresh", "刷新", ui::ImgRefresh},
                                       {&TBFind, "TBFind", "过滤", 20},
                                       {&ToolButton1, "ToolButton1", "查看", 58},
                                       {&TBPrint, "TBPrint", "打印", 4},
                                       {&TChk, "TChk", "审核", 41},
                                       {&TNoChk, "TNoChk", "撤销审核", 86},
                                       {&ToolButton2, "ToolButton2", "导出Excel", 36},
                                       {&TBClose, "TBClose", "关闭", ui::ImgClose}});
    // Stays hidden until cxTabControl1Change finds the audited tab selected.
    TNoChk->setVisible(false);

    const fanyang::SearchPanel search =
        fanyang::buildSearchPanel(this, "OrderNoM", "CustomerNo", "客户简称", [this] { OrderNoMChange(); });
    Panel1 = search.panel;
    BegDate = search.begDate;
    EndDate = search.endDate;
    cxTabControl1 = search.tabs;

    cxGrid1 = b.add<ui::Grid>(QStringLiteral("cxGrid1")).align(ui::Align::Client);
    TV1 = cxGrid1->view();
    TV1->setObjectName(QStringLiteral("TV1"));
    TV1->addBands({{QStringLiteral("TV1Band0"), {}},
                   {QStringLiteral("TV1Band1"), QStringLiteral("制网费")},
                   {QStringLiteral("TV1Band2"), QStringLiteral("数码费")},
                   {QStringLiteral("TV1Band3"), {}, true, kRed},
                   {QStringLiteral("TV1Band4"), QStringLiteral("收款信息")}});
    for (const StatColumn& c : kColumns) {
        // The shared helper takes a list and returns a list, so one column goes in and first()
        // takes it out; band, merging, format and style are then set on that spec before it is
        // added.
        ui::ColumnSpec s = fanyang::listColumns("V1", {{c.caption, c.field, c.width, true, c.sum}}).first();
        s.band = c.band;
        s.merge = c.merge != Merge::None;
        // Matters together with sum: both money columns, MLF and SMPYF, are summed, so their
        // totals show two decimals.
        if (c.money)
            s.footerFormat = QStringLiteral("#,0.00");
        // The columns of this band carry the same style as the band itself.
        if (c.band == BandCharges)
            s.style = kRed;
        ui::GridColumn* col = TV1->addColumn(s);
        // The rule gets two row numbers and looks the values up in Order_Main itself, so what the
        // column displays plays no part: equal dates of two samples stay separate cells.
        if (c.merge == Merge::Sample || c.merge == Merge::Number)
            col->setMergeRule([this](int a, int b) { return VOrdDateCompareRowValuesForCellMerging(a, b); });
        else if (c.merge == Merge::Colour)
            col->setMergeRule([this](int a, int b) { return V1PRTColorCompareRowValuesForCellMerging(a, b); });
    }
    TV1->setEditable(false);
    TV1->setRowSelect(true);
    TV1->setColumnsMovable(false);
    TV1->setRowIndicator(true);
    TV1->setShowFooter(true);
    TV1->setShowGroupBox(false);
    TV1->setDataSet(&Order_Main);

    // The audit floats over the grid; 审核 centres it.
    PanelSh = b.panel(QStringLiteral("PanelSh"), {0, 0, 320, 200}).visible(false);
    PanelSh->setFrameShape(QFrame::Box);
    PanelSh->setAutoFillBackground(true);
    {
        ui::Builder p(PanelSh);
        p.label(QStringLiteral("Label_Orddefdate1"), QStringLiteral("收款日期"), {12, 16, 70});
        Orddefdate1 = p.datePicker(QStringLiteral("Orddefdate1"), {90, 12, 120});
        Orddefdate1->editor()->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        p.label(QStringLiteral("Label_ordQty9"), QStringLiteral("收款金额"), {12, 46, 70});
        ordQty9 = p.currencyEdit(QStringLiteral("ordQty9"), {90, 42, 120});
        p.label(QStringLiteral("Label_OrddefNote1"), QStringLiteral("收款备注"), {12, 76, 70});
        OrddefNote1 = p.memo(QStringLiteral("OrddefNote1"), {90, 72, 210, 70});
        Button1 = p.button(QStringLiteral("Button1"), QStringLiteral("审核通过"), {90, 156, 90, 28});
        Button2 = p.button(QStringLiteral("Button2"), QStringLiteral("取消审核"), {200, 156, 90, 28});
    }

    ui::connectGuarded(TBRafresh, &QAction::triggered, this, &TFrmFanYangListHZ::TBRafreshClick);
    ui::connectGuarded(TBFind, &QAction::triggered, this, &TFrmFanYangListHZ::TBFindClick);
    ui::connectGuarded(ToolButton1, &QAction::triggered, this, &TFrmFanYangListHZ::ToolButton1Click);
    ui::connectGuarded(TBPrint, &QAction::triggered, this, &TFrmFanYangListHZ::TBPrintClick);
    ui::connectGuarded(TChk, &QAction::triggered, this, &TFrmFanYangListHZ::TChkClick);
    ui::connectGuarded(TNoChk, &QAction::triggered, this, &TFrmFanYangListHZ::TNoChkClick);
    ui::connectGuarded(ToolButton2, &QAction::triggered, this, &TFrmFanYangListHZ::ToolButton2Click);
    ui::connectGuarded(TBClose, &QAction::triggered, this, &TFrmFanYangListHZ::TBCloseClick);
    ui::connectGuarded(Button1, &QPushButton::clicked, this, &TFrmFanYangListHZ::Button1Click);
    ui::connectGuarded(Button2, &QPushButton::clicked, this, &TFrmFanYangListHZ::Button2Click);
    ui::connectGuarded(cxTabControl1, &QTabBar::currentChanged, this, &TFrmFanYangListHZ::cxTabControl1Change);

    resize(1200, 640);
}

// The members are destroyed before the base class deletes its child widgets, so the grid outlives
// Order_Main for a moment. Detaching it first keeps the view from pointing at a data set that is
// gone.
TFrmFanYangListHZ::~TFrmFanYangListHZ()
{
    TV1->setDataSet(nullptr);
}

// The key of the stored column layout, used by FormShow to restore and by TBCloseClick to save. It
// contains the caption, so changing the caption also abandons the layouts stored so far.
QString TFrmFanYangListHZ::LayoutName() const
{
    return caption() + QStringLiteral("TV1") + QStringLiteral("5");
}

// Asked first by the audit, view, print and export handlers. An active data set can still be empty
// once a filter is applied, or have no current row, and then there is no MainId to act on.
bool TFrmFanYangListHZ::HasRows() const
{
    return Order_Main.isActive() && !Order_Main.isEmpty() && Order_Main.recNo() >= 0;
}

// Samples are told apart by their key, so two samples that happen to share a number or a
// value still show as two.
bool TFrmFanYangListHZ::VOrdDateCompareRowValuesForCellMerging(int rowA, int rowB) const
{
    // If the result has no MainId column the index is negative and nothing merges, rather than
    // everything.
    const int key = Order_Main.indexOf(u"MainId");
    return key >= 0 && Order_Main.text(rowA, key).trimmed() == Order_Main.text(rowB, key).trimmed();
}

// Narrower than the sample rule: lines red, red, blue of one sample give two cells, and a red line
// of the next sample starts a third even directly below another red one.
bool TFrmFanYangListHZ::V1PRTColorCompareRowValuesForCellMerging(int rowA, int rowB) const
{
    const int color = Order_Main.indexOf(u"PRTColor");
    return VOrdDateCompareRowValuesForCellMerging(rowA, rowB) &&
           Order_Main.text(rowA, color).trimmed() == Order_Main.text(rowB, color).trimmed();
}

// ---------------------------------------------------------------- query

void TFrmFanYangListHZ::FormShow()
{
    // The layout comes back before the first rows are loaded.
    RestoreBandedGridLayout(LayoutName(), TV1, kLayoutFolder);
    const QDate today = GetServerDate(ADOQueryTemp);
    // The server's date sets the range, so a wrong workstation clock does not shift it. On 20
    // March it runs from 5 to 20 March.
    BegDate->setDate(today.addDays(-15));
    EndDate->setDate(today);
    TBRafreshClick();
}

void TFrmFanYangListHZ::TBRafreshClick()
{
    ADOQueryMain.close();
    ADOQueryMain.clearParams();
    // The upper bound passed is the day after the chosen one: a range of 5 to 20 March is sent as
    // the 5th and the 21st. The dates are placed in the text as quoted literals, in a fixed
    // year-month-day form that does not depend on the locale.
    ADOQueryMain.setSql(QStringLiteral("exec P_Get_FYList %1,%2")
                            .arg(db::quoted(BegDate->date().toString(QStringLiteral("yyyy-MM-dd"))),
                                 db::quoted(EndDate->date().addDays(1).toString(QStringLiteral("yyyy-MM-dd")))));
    ADOQueryMain.open();
    // Filtering and moving between rows happen on this copy, so changing a search field needs no
    // new query.
    orderlist::FillWorkingCopy(ADOQueryMain, Order_Main);
    TBFindClick();
}

void TFrmFanYangListHZ::TBFindClick()
{
    // The search fields call this on change, possibly before the first load has opened both sets.
    if (!ADOQueryMain.isOpen() || !Order_Main.isActive())
        return;
    // The tabs filter here; a sample without a status counts as not audited.
    const int tab = cxTabControl1->currentIndex();
    // The audited tab gives isnull(status,'0')='1'. On the tab for all samples the text is empty
    // and just the search panel's conditions remain.
    const QString status =
        tab == TabOpen || tab == TabAudited ? QStringLiteral("isnull(status,'0')='%1'").arg(tab) : QString();
    SetQueryFilter(Order_Main, fanyang::panelFilter(Panel1, status));
    // Filtering may have hidden the row that was current; moving to the first one gives the
    // handlers a row that is on the screen.
    Order_Main.first();
}

void TFrmFanYangListHZ::OrderNoMChange()
{
    TBFindClick();
}

void TFrmFanYangListHZ::cxTabControl1Change()
{
    const int tab = cxTabControl1->currentIndex();
    // Audit is offered on the open tab, undo on the audited one, and neither on the tab for all
    // samples.
    TChk->setVisible(tab == TabOpen);
    TNoChk->setVisible(tab == TabAudited);
    // An audit panel left open would act on a row of another tab.
    PanelSh->setVisible(false);
    // A full reload instead of a new filter, so statuses changed at other stations since the last
    // load are seen too.
    TBRafreshClick();
}

// ---------------------------------------------------------------- audit

void TFrmFanYangListHZ::TChkClick()
{
    if (!HasRows())
        return;
    // Centred across, and 50 pixels above the middle: in a form of 1200 by 640 the panel of 320 by
    // 200 goes to (440, 170).
    PanelSh->move((width() - PanelSh->width()) / 2, (height() - PanelSh->height() - 100) / 2);
    Orddefdate1->setDate(QDate::currentDate());  // the workstation's date, to be changed at will
    // Cleared at each opening, so a payment typed for one sample is not stored with the next.
    ordQty9->clear();
    OrddefNote1->clear();
    PanelSh->raise();
    PanelSh->setVisible(true);
}

void TFrmFanYangListHZ::Button1Click()
{
    if (!HasRows())
        return;
    const QString mainId = Order_Main.field(QStringLiteral("MainId")).trimmed();
    // A blank amount counts as 0, which means an audit without payment.
    const double amount = ordQty9->text().trimmed().isEmpty() ? 0.0 : ordQty9->value();
    db::Params params{{QStringLiteral("Chker"), DName.trimmed()}, {QStringLiteral("MainId"), mainId}};
    QString sql = QStringLiteral("update JYOrderFY_Main set Chker=:Chker, Chktime=getdate(), Status='1'");
    // The payment columns are written together or not at all. With an amount of 0 the date and
    // note in the panel are ignored and the stored ones stay as they are.
    if (amount != 0) {
        sql += QStringLiteral(", Orddefdate1=:PayDate, OrdQty9=:Amount, OrddefNote1=:Note");
        params << qMakePair(QStringLiteral("PayDate"), QVariant(Orddefdate1->date()))
               << qMakePair(QStringLiteral("Amount"), QVariant(amount))
               << qMakePair(QStringLiteral("Note"), QVariant(OrddefNote1->text().trimmed()));
    }
    // Only a sample that is still there and not audited: otherwise nothing was audited here.
    sql += QStringLiteral(" where MainId=:MainId and isnull(Status,'0')<>'1'");
    qint64 changed = 0;
    try {
        changed = link().execute(sql, params);
    } catch (const db::DbError&) {
        changed = 0;
    }
    // Zero covers both a database error and a row that no longer matched the condition; the user
    // sees one message, and the panel stays open with its entries for another try.
    if (changed == 0) {
        ui::showMessage(kFYAuditFailed, ui::kTitleInfo);
        return;
    }
    PanelSh->setVisible(false);
    ui::showMessage(kFYAuditDone, ui::kTitleInfo);
    // The new status is in the database alone until this reload, after which the sample drops out
    // of the open tab.
    TBRafreshClick();
}

void TFrmFanYangListHZ::Button2Click()
{
    PanelSh->setVisible(false);
}

void TFrmFanYangListHZ::TNoChkClick()
{
    if (!HasRows())
        return;
    const QString mainId = Order_Main.field(QStringLiteral("MainId")).trimmed();
    qint64 changed = 0;
    try {
        // Takes back the status and the payment in one statement, so no un-audited sample keeps a
        // receipt. The condition on Status makes a second undo change no row, which is then
        // reported as failed.
        changed = link().execute(
            QStringLiteral("update JYOrderFY_Main set Chker='', Chktime=null, Status='0', Orddefdate1=null,"
                           " OrdQty9=0, OrddefNote1='' where MainId=:MainId and Status='1'"),
            {{QStringLiteral("MainId"), mainId}});
    } catch (const db::DbError&) {
        changed = 0;
    }
    if (changed == 0) {
        ui::showMessage(kFYUndoFailed, ui::kTitleInfo);
        return;
    }
    ui::showMessage(kFYUndoDone, ui::kTitleInfo);
    TBRafreshClick();
}

// ---------------------------------------------------------------- view, print, export

void TFrmFanYangListHZ::ToolButton1Click()
{
    // The result is ignored because view mode cannot save, so there is nothing to reload.
    if (HasRows())
        OpenFanYangSample(this, Order_Main.field(QStringLiteral("MainId")).trimmed(), FanYangOpen::View);
}

void TFrmFanYangListHZ::TBPrintClick()
{
    if (!HasRows())
        return;
    const QString path = report::templatePath(QStringLiteral("放样指示单统计"));
    report::Report rpt;
    if (!orderlist::LoadTemplate(rpt, path))
        return;
    // The report gets the working copy that the grid shows, not the raw query, under the data set
    // name passed here.
    rpt.setDataSet(kPrintDataSet, Order_Main);
    rpt.preview();
}

void TFrmFanYangListHZ::ToolButton2Click()
{
    if (HasRows())
        ExportGridToXls(caption(), TV1);
}

void TFrmFanYangListHZ::TBCloseClick()
{
    // Has to use the same name and folder as FormShow, or the layout would not be found next time.
    SaveBandedGridLayout(LayoutName(), TV1, kLayoutFolder);
    close();
}
