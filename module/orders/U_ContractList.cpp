/*
 * Runs the export, domestic and processing contract lists from one base form, with their
 * differences held in three design records. A main query is copied into Order_Main, which feeds
 * the upper grid and is narrowed by the filter edits, and the focused row there decides which
 * lines are loaded into CDS_Sub for the lower grid. The toolbar handlers act on that same focused
 * row, so they check that one exists before reading its fields. Changes of tab or status lead back
 * through a refresh, which queries again and then reapplies the filter.
 */
#include "module/orders/U_ContractList.h"

#include "module/common/AmountWords.h"
#include "module/common/GridExport.h"
#include "module/common/GridLayout.h"
#include "module/common/OperRules.h"
#include "module/common/U_Fun.h"
#include "module/host/U_DataLink.h"
#include "module/orders/ListColumns.h"
#include "module/orders/ListParts.h"
#include "module/orders/OrderLink.h"
#include "module/pickers/U_FjList_RZ.h"
#include "platform/report/Report.h"
#include "platform/ui/Builder.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Icons.h"

#include "module/orders/U_ConInPut.h"
#include "module/orders/U_ConInPutJG.h"
#include "module/orders/U_ConInPutNX.h"

#include <QTabBar>

#include <cmath>

namespace {

using orderlist::kContainsTag;
// Layouts are restored and saved under this one folder, and layoutName tells the lists apart
// inside it.
const QString kLayoutFolder = QStringLiteral("生产指示单管理");
// Both branches of PrintFocused register their rows under this name, so a template can refer to
// one data set whether the rows come from the query or from the edited copy.
const QString kPrintDataSet = QStringLiteral("RMDBDataSet1");

using orderlist::columns;

// What the three contract lists share besides their columns.
void contractCommon(ContractListDesign& d)
{
    // The second value is the status the query asks for. The last tab leaves it empty, so
    // QuerySalesContracts adds no status condition and shows finished and unfinished contracts
    // together.
    d.tabs = {
        {QStringLiteral("未完成"), QStringLiteral("0"), true, true, true, false},
        {QStringLiteral("已完成"), QStringLiteral("1"), false, false, false, true},
        {QStringLiteral("全部"), {}},
    };
    // The first text is both the name of the edit and the column it stands for. The last label is
    // read from khConLabel, so a design has to set that before it calls this function.
    d.filters = {
        {QStringLiteral("CustomerNoName"), QStringLiteral("客  户"), 110},
        {QStringLiteral("ConNo"), QStringLiteral("合同号"), 100},
        {QStringLiteral("ConPerson1"), QStringLiteral("业 务 员"), 80},
        {QStringLiteral("KHConNO"), d.khConLabel, 100},
    };
    d.completedText = kContractCompleted;
    d.completeFailedText = kContractCompleteFailed;
    d.reopenedText = kContractReopened;
    d.reopenFailedText = kContractReopenFailed;
}

ContractListDesign exportDesign()
{
    ContractListDesign d;
    d.screenType = 0;
    d.formName = QStringLiteral("frmContractList");
    d.kind = QStringLiteral("外销");
    d.layoutName = QStringLiteral("订单合同列表");
    // The factory returns a new form that the caller owns; defaultEntryRunner takes it into a
    // unique_ptr.
    d.makeEntry = [](QWidget* owner) -> TfrmConInPutBase* { return new TfrmConInPut(owner); };
    d.khConLabel = QStringLiteral("PO#");
    d.completeButton = QStringLiteral("Tchk");
    d.attachButton = QStringLiteral("ToolButton3");
    d.completeWord = QStringLiteral("外销合同审核");
    d.reopenWord = QStringLiteral("外销合同撤销审核");
    // DeleteSalesContract writes a log entry only when this word is not empty.
    d.deleteWord = QStringLiteral("外销合同删除");
    d.templateName = QStringLiteral("外销合同");
    // Makes PrintFocused select the extra PriceNote10 column and print from an editable copy
    // instead of straight from the query.
    d.priceNote10 = true;
    // PRTOrderQty, OrderUnit, ISSC and ConMoney are computed by ListSql from the lines and
    // attachments, so a rename there has to be repeated here.
    d.mainColumns = columns("v1", {
        {"选择", "SSel", 40, false},
        {"合同号", "ConNo", 100},
        {"PO#", "KHConNO", 90},
        {"公司台头", "SYRName", 150},
        {"业务员", "ConPerson1", 80},
        {"客户", "CustomerNoName", 150},
        {"制单日期", "OrdDate", 80},
        {"交货日期", "DlyDate", 80},
        {"交期说明", "DlyNote", 90},
        {"价格术语", "PriceNote", 90},
        {"数量", "PRTOrderQty", 80, true, true, "OrderUnit"},
        {"数量单位", "OrderUnit", 60},
        {"status", "status", 40, false},
        {"合同附件", "ISSC", 60},
        {"金额", "ConMoney", 90, true, true, "PriceUnit"},
    });
    d.detailColumns = columns("v2", {
        {"产品编号", "PRTCode", 90},
        {"英文品名", "PRTCodeName", 120},
        {"规格成份", "PRTspec", 120},
        {"颜色", "PRTColor", 70, false},
        {"颜色英文", "SOrdDefStr4", 80, false},
        {"花型花号", "PRTHX", 80},
        {"门幅", "PRTMF", 60},
        {"克重", "PRTKZ", 60},
        {"数量", "PRTOrderQty", 80, true, true, "OrderUnit"},
        {"数量单位", "OrderUnit", 60},
        {"单价", "PRTPrice", 70},
        {"币种", "PriceUnit", 50},
        {"公斤数量", "KgQty", 70, false},
        {"公斤单价", "KgPrice", 70, false},
        {"ISCZ", "ISCZ", 40, false},
        {"备注", "SOrdDefNote1", 150},
    });
    contractCommon(d);
    return d;
}

// Type -1 gives the processing list and any other value the domestic one. The columns are the same
// for both; the names, logged words, template and entry form differ.
ContractListDesign domesticDesign(int type)
{
    ContractListDesign d;
    d.screenType = type;
    const bool processing = type == -1;
    d.formName = processing ? QStringLiteral("frmContractListJG") : QStringLiteral("frmContractListNX");
    d.kind = processing ? QStringLiteral("加工") : QStringLiteral("内销");
    d.layoutName = processing ? QStringLiteral("客户加工合同列表内销") : QStringLiteral("订单合同列表内销");
    if (processing)
        d.makeEntry = [](QWidget* owner) -> TfrmConInPutBase* { return new TfrmConInPutJG(owner); };
    else
        d.makeEntry = [](QWidget* owner) -> TfrmConInPutBase* { return new TfrmConInPutNX(owner); };
    d.khConLabel = QStringLiteral("客户合同号");
    d.completeButton = QStringLiteral("tchk");
    d.attachButton = QStringLiteral("ToolButton5");
    // The processing list logs its own words, so the log tells its contracts from domestic ones.
    d.completeWord = processing ? QStringLiteral("加工合同审核") : QStringLiteral("内销合同审核");
    d.reopenWord = processing ? QStringLiteral("加工合同撤销审核") : QStringLiteral("内销合同撤销审核");
    d.templateName = processing ? QStringLiteral("客户加工合同") : QStringLiteral("内销合同");
    d.mainColumns = columns("v1", {
        {"选择", "SSel", 40, false},
        {"合同号", "ConNo", 100},
        {"客户合同号", "KHConNo", 90},
        {"供方", "SYRName", 150},
        {"业务员", "ConPerson1", 80},
        {"客户", "CustomerNoName", 150},
        {"制单日期", "OrdDate", 80},
        {"交货日期", "DlyDate", 80},
        {"单价", "PRTPrice", 70},
        {"币种", "PriceUnit", 50},
        {"数量", "PRTOrderQty", 80},
        {"数量单位", "OrderUnit", 60},
        {"数量说明", "QtyNote", 90},
        {"status", "status", 40, false},
        {"合同附件", "ISSC", 60},
        {"金额", "ConMoney", 90, true, true, "PriceUnit"},
    });
    d.detailColumns = columns("v2", {
        {"产品编号", "PRTCode", 90},
        {"产品名称", "PRTCodeName", 120},
        {"规格型号", "PRTspec", 120},
        {"颜色", "PRTColor", 70, false},
        {"颜色英文", "SOrdDefStr4", 80, false},
        {"门幅", "PRTMF", 60},
        {"克重", "PRTKZ", 60},
        {"花型花号", "PRTHX", 80},
        {"数量", "PRTOrderQty", 80, true, true, "OrderUnit"},
        {"数量单位", "OrderUnit", 60},
        {"单价", "PRTPrice", 70},
        {"币种", "PriceUnit", 50},
        {"备注", "SOrdDefNote1", 150},
        {"ISCZ", "ISCZ", 40, false},
    });
    contractCommon(d);
    return d;
}

using orders::link;

// The dialogs share the calling protocol; the view leaves nothing to change.
void defaultEntryRunner(QWidget* owner, const ContractEntryCall& call)
{
    // The pointer destroys the form when showModal returns or throws, although the form also has a
    // parent widget. The state, key and modes are handed over before the form is shown.
    std::unique_ptr<TfrmConInPutBase> f(call.makeEntry(owner));
    f->EditState = call.EditState;
    f->EditMainId = call.EditMainId;
    f->CopyMode = call.CopyMode;
    if (call.viewOnly)
        f->SetViewOnly();
    f->showModal();
}

ContractEntryRunner& entryRunner()
{
    // The runner is created on first use and starts empty, which OpenEntry takes as a request for
    // defaultEntryRunner.
    static ContractEntryRunner r;
    return r;
}

}  // namespace

const ContractListDesign& ContractListDesignOf(int screenType)
{
    // All three designs are built once, on the first call for any of them, and live until the
    // program ends, so the returned references stay valid.
    static const ContractListDesign exp = exportDesign();
    static const ContractListDesign dom = domesticDesign(1);
    static const ContractListDesign proc = domesticDesign(-1);
    switch (screenType) {
    case 0:
        return exp;
    case 1:
        return dom;
    case -1:
        return proc;
    }
    throw db::DbError(QStringLiteral("no contract list of type %1").arg(screenType));
}

QString ContractAmountInWords(const QVariant& total)
{
    // A sum over no lines is null in SQL, so such a contract gets empty words rather than a
    // spelled zero.
    if (!total.isValid() || total.isNull())
        return {};
    // The words are spelled from plain digits: a float total such as 12345.599999 or 1e-05
    // would otherwise print a wrong amount on the contract.
    const double cents = std::round(total.toDouble() * 100.0);
    QString digits = QString::number(std::fabs(cents) / 100.0, 'f', 2);
    // With two decimals always present, the loop stops at the point at the latest: 100.00 becomes
    // "100." and then "100", not "1". A total of 12345.599999 is rounded to 1234560 cents, written
    // as 12345.60 and spelled from "12345.6".
    while (digits.endsWith(u'0'))
        digits.chop(1);
    if (digits.endsWith(u'.'))
        digits.chop(1);
    QString words = AmountToEnglishWords(digits).toUpper();
    // The digits were made from the absolute value, so the sign is added here. Testing the rounded
    // cents keeps -0.001 from being spelled as minus zero.
    if (cents < 0)
        words = QStringLiteral("MINUS ") + words;
    return words;
}

ContractEntryRunner SetContractEntryRunner(ContractEntryRunner runner)
{
    // The old runner is returned so that a caller can put it back later. Passing an empty runner
    // brings back the default one.
    ContractEntryRunner previous = entryRunner();
    entryRunner() = std::move(runner);
    return previous;
}

// ---------------------------------------------------------------------------------------

TfrmContractListBase::TfrmContractListBase(const ContractListDesign& design, QWidget* owner)
    : ui::Form(owner),
      ADOQueryMain(link()),
      ADOQuerySub(link()),
      ADOQueryCmd(link()),
      ADOQueryTemp(link()),
      ADOQueryPrint(link()),
      design_(design)
{
    setObjectName(design_.formName);
    setCaption(design_.caption);
    setFreeOnClose(true);
    Order_Main.setObjectName(QStringLiteral("Order_Main"));
    CDS_Sub.setObjectName(QStringLiteral("ADOQuerySub"));
    CDS_Print.setObjectName(QStringLiteral("CDS_Print"));

    ui::Builder b(this);
    ToolBar1 = b.toolBar(QStringLiteral("ToolBar1"));
    TBRafresh = ToolBar1->addButton(QStringLiteral("TBRafresh"), QStringLiteral("刷新"), ui::ImgRefresh);
    TBFind = ToolBar1->addButton(QStringLiteral("TBFind"), QStringLiteral("过滤"), 20);
    TBAdd = ToolBar1->addButton(QStringLiteral("TBAdd"), QStringLiteral("新增"), 3);
    TBEdit = ToolBar1->addButton(QStringLiteral("TBEdit"), QStringLiteral("修改"), 11);
    ToolButton2 = ToolBar1->addButton(QStringLiteral("ToolButton2"), QStringLiteral("复制"), 57);
    ToolButton1 = ToolBar1->addButton(QStringLiteral("ToolButton1"), QStringLiteral("查看"), 58);
    TBDel = ToolBar1->addButton(QStringLiteral("TBDel"), QStringLiteral("删除"), 17);
    // The completion and attachment buttons take their object names from the design because these
    // differ: Tchk and ToolButton3 for export, tchk and ToolButton5 for the other two lists.
    Tchk = ToolBar1->addButton(design_.completeButton, design_.completeCaption, 41);
    Tnochk = ToolBar1->addButton(design_.reopenButton, QStringLiteral("撤销完成"), 86);
    TBExport = ToolBar1->addButton(QStringLiteral("TBExport"), QStringLiteral("导出"), 36);
    TBPrint = ToolBar1->addButton(QStringLiteral("TBPrint"), QStringLiteral("打印"), 4);
    TBAttach = ToolBar1->addButton(design_.attachButton, design_.attachCaption, 98);
    TBClose = ToolBar1->addButton(QStringLiteral("TBClose"), QStringLiteral("关闭"), ui::ImgClose);

    // The date range, then the filter edits in rows of about a screen's width.
    constexpr int kRowHeight = 30;
    constexpr int kRowWidth = 1000;
    // The width is estimated from the number of characters, blanks included: a caption of five
    // characters gets 14 + 12 * 5 = 74 pixels.
    const auto labelWidth = [](const ListFilter& f) { return 14 + 12 * int(f.caption.size()); };
    QList<QPoint> spots;
    // The first row starts at 300 to leave room for the date range, while wrapped rows start at
    // 10.
    int x = 300, y = 8;
    for (const ListFilter& f : design_.filters) {
        // In the domestic list the four filters start at 300, 486, 650 and 818, and the last ends
        // at 818 + 74 + 100 = 992, so they just fit in one row. A fifth would start at 1006 and
        // wrap.
        if (x + labelWidth(f) + f.width > kRowWidth) {
            x = 10;
            y += kRowHeight;
        }
        spots.append(QPoint(x, y));
        x += labelWidth(f) + f.width + 14;
    }
    panelSpot_ = QPoint(x, y);
    // The panel grows with the filter rows: a single row gives 8 + 30 + 2 = 40 pixels. The
    // positions are therefore worked out before the panel is created.
    Panel1 = b.panel(QStringLiteral("Panel1"), {0, 0, -1, y + kRowHeight + 2}).align(ui::Align::Top);
    ui::Builder p(Panel1);
    const orderlist::DateRange dates = orderlist::AddDateRange(p);
    BegDate = dates.beg;
    EndDate = dates.end;
    for (int i = 0; i < design_.filters.size(); ++i) {
        const ListFilter& f = design_.filters[i];
        const QPoint at = spots[i];
        p.label(QStringLiteral("Label%1").arg(i + 3), f.caption, {at.x(), at.y() + 4});
        // The object name is the column name. ConNoKeyPress matches it against the design and
        // SearchByEdit puts it into the SQL, so the edit must not be renamed.
        filterEdits_.append(p.edit(f.name, {at.x() + labelWidth(f), at.y(), f.width}).tag(kContainsTag));
    }
    // FilterEdit returns null for a filter the design does not have, so these four pointers are
    // set only as far as the design names them.
    CustomerNoName = FilterEdit(QStringLiteral("CustomerNoName"));
    ConNo = FilterEdit(QStringLiteral("ConNo"));
    ConPerson1 = FilterEdit(QStringLiteral("ConPerson1"));
    KHConNO = FilterEdit(QStringLiteral("KHConNO"));

    cxTabControl1 = b.add<QTabBar>(QStringLiteral("cxTabControl1"), {0, 0, -1, 26}).align(ui::Align::Top);
    for (const ListTab& t : design_.tabs)
        cxTabControl1->addTab(t.caption);
    cxTabControl1->setCurrentIndex(0);

    const orderlist::GridPair grids = orderlist::AddSplitGrids(b, 3, 1);
    cxGrid1 = grids.top;
    cxGrid2 = grids.bottom;

    Tv1 = cxGrid1->view();
    Tv1->setObjectName(QStringLiteral("Tv1"));
    Tv1->addColumns(design_.mainColumns);
    Tv1->setEditable(false);
    Tv1->setRowSelect(true);
    Tv1->setShowFooter(true);
    Tv1->setShowGroupBox(false);
    Tv1->setDataSet(&Order_Main);
    // The column is looked up for each row, and a data set without it simply gets no style. The
    // text is trimmed first, so a status padded with blanks still matches.
    Tv1->setRowStyleRule([this](int row) {
        const int col = Order_Main.indexOf(u"status");
        return col >= 0 && Order_Main.text(row, col).trimmed() == u"2" ? QStringLiteral("cxStyle1") : QString();
    });

    TV2 = cxGrid2->view();
    TV2->setObjectName(QStringLiteral("TV2"));
    TV2->addColumns(design_.detailColumns);
    TV2->setEditable(false);
    TV2->setRowSelect(true);
    TV2->setShowFooter(true);
    TV2->setShowGroupBox(false);
    TV2->setDataSet(&CDS_Sub);
    // Colours the lines that production orders have already been made from. LinesSql supplies the
    // count, and a count of 1 is enough.
    TV2->setRowStyleRule([this](int row) {
        const int col = CDS_Sub.indexOf(u"IScZ");
        return col >= 0 && CDS_Sub.value(row, col).toInt() >= 1 ? QStringLiteral("RowColor") : QString();
    });

    // The signals are connected last, so adding the tabs, choosing the first one and binding the
    // data sets above cannot start a query or a filter run while the form is still being built.
    ui::connectGuarded(TBRafresh, &QAction::triggered, this, &TfrmContractListBase::TBRafreshClick);
    ui::connectGuarded(TBFind, &QAction::triggered, this, &TfrmContractListBase::TBFindClick);
    ui::connectGuarded(TBAdd, &QAction::triggered, this, &TfrmContractListBase::TBAddClick);
    ui::connectGuarded(TBEdit, &QAction::triggered, this, &TfrmContractListBase::TBEditClick);
    ui::connectGuarded(ToolButton2, &QAction::triggered, this, &TfrmContractListBase::ToolButton2Click);
    ui::connectGuarded(ToolButton1, &QAction::triggered, this, &TfrmContractListBase::ToolButton1Click);
    ui::connectGuarded(TBDel, &QAction::triggered, this, &TfrmContractListBase::TBDelClick);
    ui::connectGuarded(Tchk, &QAction::triggered, this, &TfrmContractListBase::TchkClick);
    ui::connectGuarded(Tnochk, &QAction::triggered, this, &TfrmContractListBase::TnochkClick);
    ui::connectGuarded(TBExport, &QAction::triggered, this, &TfrmContractListBase::TBExportClick);
    ui::connectGuarded(TBPrint, &QAction::triggered, this, &TfrmContractListBase::TBPrintClick);
    ui::connectGuarded(TBAttach, &QAction::triggered, this, &TfrmContractListBase::AttachClick);
    ui::connectGuarded(TBClose, &QAction::triggered, this, &TfrmContractListBase::TBCloseClick);
    for (ui::Edit* e : filterEdits_) {
        ui::connectGuarded(e, &QLineEdit::textChanged, this, &TfrmContractListBase::CustomerNoNameChange);
        ui::connectGuarded(e, &QLineEdit::returnPressed, this, [this, e] { ConNoKeyPress(e); });
    }
    ui::connectGuarded(cxTabControl1, &QTabBar::currentChanged, this, &TfrmContractListBase::cxTabControl1Change);
    ui::connectGuarded(Tv1, &ui::GridTableView::rowDoubleClicked, this, &TfrmContractListBase::Tv1CellDblClick);
    // Moving to another contract reloads the lower grid through this signal.
    ui::connectGuarded(&Order_Main, &db::DataSet::currentChanged, this, &TfrmContractListBase::LoadContractLines);

    resize(1000, 600);
}

TfrmContractListBase::~TfrmContractListBase()
{
    // The data sets are members and are destroyed before the base class deletes the child widgets.
    // Without this the views would still point at destroyed data sets.
    Tv1->setDataSet(nullptr);
    TV2->setDataSet(nullptr);
}

QString TfrmContractListBase::ListSql(const QString& where) const
{
    // A unit, currency or price is shown only when every line of the contract has the same
    // one, and quantities and amounts are added up only under one unit and one currency: a
    // contract in metres and kilograms shows no quantity rather than a wrong one.
    const QString lines = QStringLiteral(" from JYOrderCon_Sub B where B.MainId=A.MainId)");
    // Equal minimum and maximum mean a single value. A blank unit counts as a value of its own, so
    // one line in metres and one without a unit are mixed. With no lines the comparison is not
    // true and the result is null.
    const QString oneUnit = QStringLiteral("min(isnull(B.OrderUnit,''))=max(isnull(B.OrderUnit,''))");
    const QString oneCurrency = QStringLiteral("min(isnull(B.PriceUnit,''))=max(isnull(B.PriceUnit,''))");
    // Lines of 100 M at 12 and 50 KG at 20, both in RMB, show the amount 2200 but no quantity,
    // unit or price. The condition is appended as it stands, so it must be complete, and the
    // caller has to set FileKind and each parameter the condition names.
    return QStringLiteral("select A.*,")
        + QStringLiteral(" (select case when %1 then sum(B.PRTOrderQty) end").arg(oneUnit) + lines
        + QStringLiteral(" as PRTOrderQty,")
        + QStringLiteral(" (select case when %1 then sum(B.PRTOrderQty*B.PRTPrice) end").arg(oneCurrency) + lines
        + QStringLiteral(" as ConMoney,")
        + QStringLiteral(" (select case when %1 then max(B.OrderUnit) end").arg(oneUnit) + lines
        + QStringLiteral(" as OrderUnit,")
        + QStringLiteral(" (select case when %1 then max(B.PriceUnit) end").arg(oneCurrency) + lines
        + QStringLiteral(" as PriceUnit,")
        + QStringLiteral(" (select case when %1 and min(B.PRTPrice)=max(B.PRTPrice) then max(B.PRTPrice) end")
              .arg(oneCurrency)
        + lines + QStringLiteral(" as PRTPrice,")
        + QStringLiteral(" case when exists(select 1 from TP_File F where F.WBID=A.MainId and F.TFType=:FileKind)"
                         " then 1 else 0 end as ISSC"
                         " from JYOrderCon_Main A where ")
        + where;
}

void TfrmContractListBase::FillWorkingCopy()
{
    // The lines are loaded explicitly after the copy, so the lower grid matches the new focused
    // row, or is emptied when the query brought none.
    orderlist::FillWorkingCopy(ADOQueryMain, Order_Main);
    LoadContractLines();
}

void TfrmContractListBase::InitSalesContractList()
{
    RestoreGridLayout(design_.layoutName, Tv1, kLayoutFolder);
    // This follows the restore, so a saved layout cannot bring the selection column back into
    // view.
    if (ui::GridColumn* sel = Tv1->columnByField(QStringLiteral("SSel")))
        sel->setVisible(false);
    // The range is counted from the server's date, so a wrong clock at a station does not shift
    // it. The dates must be set before QueryList runs.
    const QDate today = GetServerDate(ADOQueryTemp);
    BegDate->setDate(today.addDays(-design_.daysBack));
    EndDate->setDate(today);
    QueryList();
}

void TfrmContractListBase::QuerySalesContracts()
{
    ADOQueryMain.close();
    ADOQueryMain.clearParams();
    ADOQueryMain.setParam(QStringLiteral("FileKind"), design_.attachKind);
    ADOQueryMain.setParam(QStringLiteral("Kind"), design_.kind);
    // The end is exclusive and one day later: an end date of the 31st asks for everything before
    // the 1st of the next month. A contract stored with a time of day on the last date is
    // therefore still included.
    QString where = QStringLiteral("A.OrdDate>=%1 and A.OrdDate<%2 and A.MPRTType=:Kind")
                        .arg(db::quoted(BegDate->date().toString(QStringLiteral("yyyy-MM-dd"))),
                             db::quoted(EndDate->date().addDays(1).toString(QStringLiteral("yyyy-MM-dd"))));
    where += OwnerCondition(ADOQueryMain, QStringLiteral("A.Filler"));
    // An index outside the tabs yields an empty entry and so no status condition. In the condition
    // below a null status counts as '0', which puts such contracts on the unfinished tab.
    const QString status = design_.tabs.value(cxTabControl1->currentIndex()).status;
    if (!status.isEmpty())
        where += QStringLiteral(" and isnull(A.status,'0')=%1").arg(db::quoted(status));
    ADOQueryMain.setSql(ListSql(where));
    OpenMainQuery();
}

void TfrmContractListBase::OpenMainQuery()
{
    try {
        ADOQueryMain.open();
    } catch (...) {
        // An error leaves an empty list, never the rows of an earlier query under new dates.
        if (Order_Main.isActive())
            Order_Main.emptyDataSet();
        // With Order_Main empty there is no focused contract, so this call clears the lower grid
        // as well.
        LoadContractLines();
        throw;
    }
    FillWorkingCopy();
}

void TfrmContractListBase::ApplyPanelFilter()
{
    // Filter texts may change before the first query has succeeded, and then there are no rows to
    // narrow.
    if (!ADOQueryMain.isOpen() || !Order_Main.isActive())
        return;
    // The filter works on the rows already loaded and sends no main query. It can move the focus
    // to another contract, so the lines are loaded again afterwards.
    orderlist::FilterByPanel(Panel1, Order_Main);
    LoadContractLines();
}

void TfrmContractListBase::SetTabButtons()
{
    // Four buttons depend on the tab. An index outside the list gives the default flags of an
    // empty entry.
    const ListTab tab = design_.tabs.value(cxTabControl1->currentIndex());
    Tchk->setVisible(tab.complete);
    Tnochk->setVisible(tab.reopen);
    TBEdit->setVisible(tab.edit);
    TBDel->setVisible(tab.del);
}

ui::Edit* TfrmContractListBase::FilterEdit(const QString& name) const
{
    for (ui::Edit* e : filterEdits_)
        if (e->objectName() == name)
            return e;
    return nullptr;
}

QString TfrmContractListBase::LinesSql() const
{
    // A production order line keeps the SubId of its contract line in Sorddefstr10.
    // DeleteSalesContract checks the same link before it deletes.
    return QStringLiteral(
        "select A.*, (select count(*) from JYOrder_Sub C where C.Sorddefstr10=A.SubId) as IScZ"
        " from JYOrderCon_Sub A where A.MainId=:MainId order by A.SubId");
}

void TfrmContractListBase::LoadContractLines()
{
    ADOQuerySub.close();
    // Without a focused row the old lines must go, or they would appear to belong to a contract
    // that is no longer shown.
    if (!HasFocusedContract()) {
        if (CDS_Sub.isActive())
            CDS_Sub.emptyDataSet();
        return;
    }
    ADOQuerySub.clearParams();
    ADOQuerySub.setSql(LinesSql());
    ADOQuerySub.setParam(QStringLiteral("MainId"), Order_Main.field(QStringLiteral("MainId")).trimmed());
    ADOQuerySub.open();
    // The suspender lasts until the method returns, so it covers both the rebuilding of the
    // columns and the copying of the rows.
    db::DataSet::DisplaySuspender quiet(CDS_Sub);
    CreateCdsLikePlain(ADOQuerySub, CDS_Sub);
    CopyQueryToCdsPlain(ADOQuerySub, CDS_Sub);
}

bool TfrmContractListBase::HasFocusedContract() const
{
    // Handlers that read fields of the focused row rely on this test, which also covers the time
    // before the first query, when Order_Main is not active.
    return Order_Main.isActive() && !Order_Main.isEmpty() && Order_Main.recNo() >= 0;
}

// Edit and delete call this after HasFocusedContract, because it reads Filler from the focused
// row.
bool TfrmContractListBase::OwnerAllows()
{
    // Whatever the rights: another operator's contract is changed only by its owner.
    return CheckOwner(Order_Main.field(QStringLiteral("Filler")).asString());
}

// ---- handlers

void TfrmContractListBase::FormShow()
{
    InitSalesContractList();
    SetTabButtons();
}

void TfrmContractListBase::TBRafreshClick()
{
    // The query brings back rows that the filter texts exclude, so the filter has to be applied
    // again after it and not before.
    QueryList();
    TBFindClick();
}

void TfrmContractListBase::TBFindClick()
{
    ApplyPanelFilter();
}

void TfrmContractListBase::CustomerNoNameChange()
{
    ApplyPanelFilter();
}

// Enter starts a database search only for filters marked for it. For the others nothing more
// happens, as the typed text has already narrowed the loaded rows.
void TfrmContractListBase::ConNoKeyPress(ui::Edit* edit)
{
    // The column comes from the design only, never from the text.
    for (const ListFilter& f : design_.filters)
        if (f.search && f.name == edit->objectName()) {
            SearchByEdit(edit);
            return;
        }
}

void TfrmContractListBase::SearchByEdit(ui::Edit* edit)
{
    // A blank text finds nothing worth a search over every date.
    const QString text = edit->text().trimmed();
    if (text.isEmpty())
        return;
    ADOQueryMain.close();
    ADOQueryMain.clearParams();
    ADOQueryMain.setParam(QStringLiteral("FileKind"), design_.attachKind);
    ADOQueryMain.setParam(QStringLiteral("Kind"), design_.kind);
    // The typed text is escaped before the outer percent signs are added, so those two remain
    // wildcards while a percent sign typed by the user does not. A search for 023 finds it
    // anywhere in the column.
    ADOQueryMain.setParam(QStringLiteral("Search"), QStringLiteral("%") + db::likeLiteral(text) + QStringLiteral("%"));
    // The fixed wide range replaces the date edits, and the status of the tab is not used either.
    // Contract kind and owner condition still apply, and a contract without an order date is not
    // found.
    QString where = QStringLiteral("A.OrdDate>='1899-01-01' and A.OrdDate<'2050-01-01' and A.MPRTType=:Kind");
    where += OwnerCondition(ADOQueryMain, QStringLiteral("A.Filler"));
    where += QStringLiteral(" and A.%1 like :Search").arg(edit->objectName()) + db::likeEscape();
    ADOQueryMain.setSql(ListSql(where));
    OpenMainQuery();
}

void TfrmContractListBase::cxTabControl1Change()
{
    // The buttons are switched first, so they match the chosen tab even when the query that
    // follows fails.
    SetTabButtons();
    TBRafreshClick();
}

void TfrmContractListBase::OpenEntry(int editState, int copyMode, bool viewOnly)
{
    // State 0 opens a new contract and needs no focused row. State 1 works from an existing one
    // and passes its key, so callers must have checked for a focused row.
    ContractEntryCall call;
    call.makeEntry = design_.makeEntry;
    call.EditState = editState;
    call.CopyMode = copyMode;
    call.viewOnly = viewOnly;
    if (editState == 1)
        call.EditMainId = Order_Main.field(QStringLiteral("MainId")).trimmed();
    // A runner set through SetContractEntryRunner takes the place of the default one and receives
    // the same call record.
    if (entryRunner())
        entryRunner()(this, call);
    else
        defaultEntryRunner(this, call);
}

void TfrmContractListBase::TBAddClick()
{
    OpenEntry(0, 0, false);
}

void TfrmContractListBase::TBEditClick()
{
    // The order matters: OwnerAllows reads the focused row and is skipped when there is none.
    if (!HasFocusedContract() || !OwnerAllows())
        return;
    OpenEntry(1, 0, false);
}

void TfrmContractListBase::ToolButton2Click()
{
    if (HasFocusedContract())
        OpenEntry(1, 99, false);
}

void TfrmContractListBase::ToolButton1Click()
{
    if (HasFocusedContract())
        OpenEntry(1, 0, true);
}

void TfrmContractListBase::Tv1CellDblClick()
{
    // A double click does what the view button does, and nothing when that button is hidden.
    if (ToolButton1->isVisible())
        ToolButton1Click();
}

void TfrmContractListBase::TBDelClick()
{
    if (!HasFocusedContract() || !OwnerAllows())
        return;
    DeleteFocused();
}

void TfrmContractListBase::DeleteFocused()
{
    if (!ui::askYesNo(kContractAskDelete, ui::kTitleHint))
        return;
    DeleteSalesContract();
}

void TfrmContractListBase::DeleteSalesContract()
{
    // Key and number are taken before the row is removed; the number is needed for the log entry.
    const QString mainId = Order_Main.field(QStringLiteral("MainId")).trimmed();
    const QString conNo = Order_Main.field(QStringLiteral("ConNo")).trimmed();
    db::Connection& conn = ADOQueryCmd.connection();
    const db::Params key{{QStringLiteral("MainId"), mainId}};
    // The refusal is carried out of the transaction in this flag, so the message box does not keep
    // the transaction open while it waits for the user.
    bool refused = false;
    try {
        db::Transaction t(conn);
        // Production order lines made from this contract's lines would point at nothing.
        const db::RowSet made = conn.select(
            QStringLiteral("select count(*) as Cnt from JYOrder_Sub where Sorddefstr10 in"
                           " (select SubId from JYOrderCon_Sub where MainId=:MainId)"),
            key);
        // One production order line made from any line of this contract is enough to refuse the
        // whole deletion.
        if (made.rowCount() > 0 && made.value(0, 0).toInt() > 0) {
            refused = true;
        } else {
            // Lines, header and attachments are deleted in one transaction, so a failure in any
            // step leaves the contract whole. The lines go first, while their header still exists.
            conn.execute(QStringLiteral("delete from JYOrderCon_Sub where MainId=:MainId"), key);
            conn.execute(QStringLiteral("delete from JYOrderCon_Main where MainId=:MainId"), key);
            conn.execute(QStringLiteral("delete from TP_File where WBID=:MainId and TFType=:FileKind"),
                         {{QStringLiteral("MainId"), mainId}, {QStringLiteral("FileKind"), design_.attachKind}});
            // The entry is written on the same connection before the commit, so it is kept only if
            // the deletion is.
            if (!design_.deleteWord.isEmpty())
                WriteSysLog(conn, caption(), design_.deleteWord, QStringLiteral("合同号：") + conNo);
            t.commit();
        }
    } catch (const db::DbError&) {
        ui::showMessage(kContractDeleteFailed, ui::kTitleHint);
        return;
    }
    if (refused) {
        ui::showMessage(kContractHasOrders, ui::kTitleHint);
        return;
    }
    // This is reached only after the commit. Removing the single row avoids a new query, and the
    // lines are then loaded for the row that has the focus now.
    Order_Main.remove();
    LoadContractLines();
}

void TfrmContractListBase::SetStatus(bool complete)
{
    if (!HasFocusedContract())
        return;
    const QString number = Order_Main.field(design_.logKeyField).trimmed();
    StatusChange change;
    change.table = design_.table;
    change.keyColumn = QStringLiteral("MainId");
    change.key = Order_Main.field(QStringLiteral("MainId")).trimmed();
    // The expected old status travels with the new one, so ChangeStatus can report Stale when the
    // contract no longer has the status this list showed.
    change.from = complete ? design_.completeFrom : design_.reopenFrom;
    change.to = complete ? design_.completeTo : design_.reopenTo;
    change.log = {caption(), complete ? design_.completeWord : design_.reopenWord, design_.logKeyPrefix + number};
    const StatusResult result = ChangeStatus(ADOQueryCmd.connection(), change);
    // Any result other than Changed shows the failure text, but only Stale reloads the list. After
    // other failures the rows stay as they are.
    if (result != StatusResult::Changed) {
        ui::showMessage(complete ? design_.completeFailedText : design_.reopenFailedText, ui::kTitleInfo);
        // Already completed (or reopened) here or at another station: the list shows it anew.
        if (result == StatusResult::Stale)
            TBRafreshClick();
        return;
    }
    ui::showMessage(complete ? design_.completedText : design_.reopenedText, ui::kTitleInfo);
    TBRafreshClick();
}

void TfrmContractListBase::TchkClick()
{
    SetStatus(true);
}

void TfrmContractListBase::TnochkClick()
{
    SetStatus(false);
}

void TfrmContractListBase::TBExportClick()
{
    if (!ADOQueryMain.isOpen() || ADOQueryMain.isEmpty())
        return;
    // Each list keeps its own column choice.
    ExportWithFieldSelection(Tv1, ADOQueryMain, design_.exportName.isEmpty() ? design_.layoutName : design_.exportName);
}

void TfrmContractListBase::TBPrintClick()
{
    if (HasFocusedContract())
        PrintFocused();
}

void TfrmContractListBase::PrintFocused()
{
    const QString path = report::templatePath(design_.templateName);
    const QString mainId = Order_Main.field(QStringLiteral("MainId")).trimmed();
    // The lines and the total share this text, so the total covers exactly the printed lines. The
    // sort order is added to the line query alone, since the total is a single row.
    const QString from = QStringLiteral(" from JYOrderCon_Main A inner join JYOrderCon_Sub B on A.MainId=B.MainId"
                                        " where A.MainId=:MainId");

    ADOQueryPrint.close();
    ADOQueryPrint.clearParams();
    ADOQueryPrint.setParam(QStringLiteral("MainId"), mainId);
    QString sql = QStringLiteral("select A.*, B.*, B.PRTOrderQty*B.PRTPrice as ConMoney, 'COL:' as COL");
    // The place depends on the first three letters of the price term, in either case: "FOB NINGBO"
    // takes FromPlace, while a term starting with CIF takes ToPlace.
    if (design_.priceNote10)
        sql += QStringLiteral(", case when upper(left(A.PriceNote,3))='FOB' then A.FromPlace else A.ToPlace end"
                              " as PriceNote10");
    ADOQueryPrint.setSql(sql + from + QStringLiteral(" order by B.SubId"));
    ADOQueryPrint.open();

    ADOQueryTemp.close();
    ADOQueryTemp.clearParams();
    ADOQueryTemp.setParam(QStringLiteral("MainId"), mainId);
    ADOQueryTemp.setSql(QStringLiteral("select sum(B.PRTOrderQty*B.PRTPrice) as TolConMoney") + from);
    ADOQueryTemp.open();
    // The sum without grouping returns one row even for a contract without lines, so the field can
    // be read directly. Its value is then null and the words are empty.
    const QString words = ContractAmountInWords(ADOQueryTemp.field(QStringLiteral("TolConMoney")).value());

    report::Report rpt;
    // When the template is not loaded, printing ends here without a preview.
    if (!orderlist::LoadTemplate(rpt, path))
        return;
    rpt.setVariable(QStringLiteral("EngMoney"), words);
    rpt.setVariable(QStringLiteral("SYRName"), Order_Main.field(QStringLiteral("SYRName")).trimmed());
    if (design_.priceNote10) {
        // The places are changed below, so the rows are first copied into CDS_Print and the query
        // result stays as it was read.
        CreateCdsLikePlain(ADOQueryPrint, CDS_Print);
        CopyQueryToCdsPlain(ADOQueryPrint, CDS_Print);
        // The place follows the price term with a blank: "FOB NINGBO" + " NINGBO".
        for (int i = 0; i < CDS_Print.recordCount(); ++i) {
            CDS_Print.moveTo(i);
            const db::DataField place = CDS_Print.field(QStringLiteral("PriceNote10"));
            // A missing place stays null instead of becoming a single blank.
            if (place.isNull())
                continue;
            CDS_Print.edit();
            place.setValue(QStringLiteral(" ") + place.asString());
            CDS_Print.post();
        }
        // The loop ends on the last row, so the set is moved back before the report gets it.
        CDS_Print.first();
        rpt.setDataSet(kPrintDataSet, CDS_Print);
    } else {
        rpt.setDataSet(kPrintDataSet, ADOQueryPrint);
    }
    rpt.preview();
}

void TfrmContractListBase::AttachClick()
{
    if (!HasFocusedContract())
        return;
    const QString mainId = Order_Main.field(QStringLiteral("MainId")).trimmed();
    // A design may bring its own attachment window; otherwise the shared one opens. Both get the
    // attachKind that ListSql uses for ISSC, so the flag in the list and the window refer to the
    // same kind of file.
    if (design_.showAttachments)
        design_.showAttachments(this, mainId, design_.attachKind);
    else
        ShowFjList_RZ(this, mainId, design_.attachKind);
}

void TfrmContractListBase::TBCloseClick()
{
    // The layout is saved while the grid still exists, since the form is set to free itself on
    // closing. Name and folder must match those used in InitSalesContractList.
    SaveGridLayout(design_.layoutName, Tv1, kLayoutFolder);
    close();
}

// ---------------------------------------------------------------------------------------

TfrmContractList::TfrmContractList(QWidget* owner) : TfrmContractListBase(ContractListDesignOf(0), owner) {}

TfrmContractListNX::TfrmContractListNX(QWidget* owner) : TfrmContractListBase(ContractListDesignOf(1), owner) {}

// Type -1 selects the processing variant of domesticDesign, with its own kind, logged words and
// entry form.
TfrmContractListJG::TfrmContractListJG(QWidget* owner) : TfrmContractListBase(ContractListDesignOf(-1), owner) {}
