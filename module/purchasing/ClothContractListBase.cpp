/*
 * Shows contracts line by line in a read-only grid and opens, deletes, completes, exports and
 * prints them, with every difference between lists taken from a design record. The design's stored
 * procedure fills ADOQueryMain, whose rows are copied into Order_Main; the grid and the panel
 * filter work on that copy, so typing in the panel never queries the server. Actions take MainId
 * and SubId from the focused row of the copy. The current tab, OpenMode and the rights word in
 * FormPara1 decide which buttons are visible, and several handlers test that visibility again
 * before acting. FormShow must set the dates before the first load.
 */
#include "module/purchasing/ClothContractListBase.h"

#include "module/common/GridExport.h"
#include "module/common/GridLayout.h"
#include "module/common/OperRules.h"
#include "module/common/U_Fun.h"
#include "module/host/U_DataLink.h"
#include "platform/report/Report.h"
#include "platform/ui/Builder.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Icons.h"

#include <QFileInfo>
#include <QTabBar>

#include <cmath>
#include <memory>

namespace {

// These tags are set on the panel's edits and handed to BuildPanelWhere, so both sides have to use
// the same numbers.
constexpr int kExactTag = 1;
constexpr int kContainsTag = 2;
const QString kPrintDataSet = QStringLiteral("RMDBMain");

// Values are tab positions and must follow the order in which the constructor adds the tabs.
// TabOpen also stands in for lists that have no tabs.
enum Tab { TabOpen = 0, TabDone = 1, TabAll = 2 };

// Called from the constructor's initialiser list, so without a connection the window fails with a
// DbError before any control exists.
db::Connection& link()
{
    if (!DataLink_Ombrelin)
        throw db::DbError(QStringLiteral("no database connection"));
    return DataLink_Ombrelin->ADOLink;
}

// Bytes of the text in the operators' code page, where a Chinese character takes two.
int codePageLength(const QString& text)
{
    int n = 0;
    // Walks UTF-16 units: "A布" gives 1 + 2 = 3, and a character stored as a surrogate pair counts
    // 4.
    for (const QChar c : text)
        n += c.unicode() < 0x80 ? 1 : 2;
    return n;
}

// Four decimals, so 97 % of 1000 is 970 exactly.
qint64 fixed4(double v)
{
    // Scaled integers make the limits in RowIsRed exact: 970.00004 becomes 9700000, the same as
    // 970, so noise beyond the fourth decimal cannot turn a row red.
    return std::llround(v * 10000.0);
}

}  // namespace

// Builds the window from the design. Controls the design leaves out (copy button, status buttons,
// tabs, supplier edit) are not created, and code that uses them must test the pointer or the
// design flag first.
TfrmClothContractListBase::TfrmClothContractListBase(const ClothContractListDesign& design, QWidget* owner)
    : ui::Form(owner),
      ADOQueryMain(link()),
      ADOQueryCmd(link()),
      ADOQueryTemp(link()),
      ADOQueryPrint(link()),
      design_(design)
{
    setObjectName(design_.formName);
    setFreeOnClose(true);
    Order_Main.setObjectName(QStringLiteral("Order_Main"));
    CDS_PRT.setObjectName(QStringLiteral("CDS_PRT"));

    ui::Builder b(this);
    ToolBar1 = b.toolBar(QStringLiteral("ToolBar1"));
    TBRafresh = ToolBar1->addButton(QStringLiteral("TBRafresh"), QStringLiteral("刷新"), ui::ImgRefresh);
    TBFind = ToolBar1->addButton(QStringLiteral("TBFind"), QStringLiteral("过滤"), 20);
    TBAdd = ToolBar1->addButton(QStringLiteral("TBAdd"), QStringLiteral("新增"), 3);
    TBEdit = ToolBar1->addButton(QStringLiteral("TBEdit"), QStringLiteral("修改"), 11);
    if (design_.copyButton)
        ToolButton1 = ToolBar1->addButton(QStringLiteral("ToolButton1"), QStringLiteral("复制"), 3);
    TBDel = ToolBar1->addButton(QStringLiteral("TBDel"), QStringLiteral("删除"), 17);
    if (design_.statusTabs) {
        Tchk = ToolBar1->addButton(QStringLiteral("Tchk"), QStringLiteral("完成"), 41);
        TNochk = ToolBar1->addButton(QStringLiteral("TNochk"), QStringLiteral("撤销完成"), 86);
    }
    TBExport = ToolBar1->addButton(QStringLiteral("TBExport"), QStringLiteral("导出"), 36);
    // Unlike the copy button, this one always exists and is merely hidden, so the connection below
    // needs no test.
    TBExport->setVisible(design_.exportButton);
    TBPrint = ToolBar1->addButton(QStringLiteral("TBPrint"), QStringLiteral("打印"), 4);
    TBClose = ToolBar1->addButton(QStringLiteral("TBClose"), QStringLiteral("关闭"), ui::ImgClose);

    Panel1 = b.panel(QStringLiteral("Panel1"), {0, 0, -1, 40}).align(ui::Align::Top);
    // The search edits are built on Panel1 itself because TBFindClick passes that panel to
    // BuildPanelWhere.
    ui::Builder p(Panel1);
    p.label(QStringLiteral("Label1"), design_.dateLabel, {10, 12});
    BegDate = p.datePicker(QStringLiteral("BegDate"), {66, 8, 100});
    p.label(QStringLiteral("Label2"), QStringLiteral("-"), {170, 12});
    EndDate = p.datePicker(QStringLiteral("EndDate"), {180, 8, 100});
    p.label(QStringLiteral("Label3"), QStringLiteral("合同编号"), {296, 12});
    ConNoM = p.edit(QStringLiteral("ConNoM"), {352, 8, 100}).tag(kContainsTag);
    p.label(QStringLiteral("Label4"), QStringLiteral("产品名称"), {466, 12});
    C_CodeNameM = p.edit(QStringLiteral("C_CodeNameM"), {522, 8, 100}).tag(kContainsTag);
    p.label(QStringLiteral("Label5"), QStringLiteral("规格"), {636, 12});
    C_Spec = p.edit(QStringLiteral("C_Spec"), {666, 8, 100}).tag(kContainsTag);
    if (!design_.supplierLabel.isEmpty()) {
        p.label(QStringLiteral("Label6"), design_.supplierLabel, {780, 12});
        FactoryNoName = p.edit(QStringLiteral("FactoryNoName"), {824, 8, 120}).tag(kContainsTag);
    }
    for (ui::DatePicker* d : {BegDate, EndDate})
        d->editor()->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));

    if (design_.statusTabs) {
        cxTabControl1 = b.add<QTabBar>(QStringLiteral("cxTabControl1"), {0, 0, -1, 26}).align(ui::Align::Top);
        for (const char* t : {"未完成", "完成", "全部"})
            cxTabControl1->addTab(QString::fromUtf8(t));
        // Selected before the tab signal is connected, so no query starts while the window is
        // still being built.
        cxTabControl1->setCurrentIndex(TabOpen);
    }

    cxGrid1 = b.add<ui::Grid>(QStringLiteral("cxGrid1")).align(ui::Align::Client);
    Tv1 = cxGrid1->view();
    Tv1->setObjectName(QStringLiteral("Tv1"));
    Tv1->addColumns(design_.columns);
    Tv1->setEditable(false);
    Tv1->setRowSelect(true);
    Tv1->setShowFooter(true);
    Tv1->setShowGroupBox(false);
    // Bound to the copy, not to ADOQueryMain, so filtering and removing a row leave the query
    // result alone.
    Tv1->setDataSet(&Order_Main);
    if (design_.statusTabs)
        Tv1->setRowStyleRule([this](int row) { return RowIsRed(row) ? QStringLiteral("FoneRed") : QString(); });

    ui::connectGuarded(TBRafresh, &QAction::triggered, this, &TfrmClothContractListBase::TBRafreshClick);
    ui::connectGuarded(TBFind, &QAction::triggered, this, &TfrmClothContractListBase::TBFindClick);
    ui::connectGuarded(TBAdd, &QAction::triggered, this, &TfrmClothContractListBase::TBAddClick);
    ui::connectGuarded(TBEdit, &QAction::triggered, this, &TfrmClothContractListBase::TBEditClick);
    ui::connectGuarded(TBDel, &QAction::triggered, this, &TfrmClothContractListBase::TBDelClick);
    ui::connectGuarded(TBExport, &QAction::triggered, this, &TfrmClothContractListBase::TBExportClick);
    ui::connectGuarded(TBPrint, &QAction::triggered, this, &TfrmClothContractListBase::TBPrintClick);
    ui::connectGuarded(TBClose, &QAction::triggered, this, &TfrmClothContractListBase::TBCloseClick);
    if (design_.statusTabs) {
        ui::connectGuarded(Tchk, &QAction::triggered, this, &TfrmClothContractListBase::TchkClick);
        ui::connectGuarded(TNochk, &QAction::triggered, this, &TfrmClothContractListBase::TNochkClick);
        ui::connectGuarded(cxTabControl1, &QTabBar::currentChanged, this,
                           &TfrmClothContractListBase::cxTabControl1Change);
        // Only lists with status tabs open the read-only view on a double click.
        ui::connectGuarded(Tv1, &ui::GridTableView::rowDoubleClicked, this, &TfrmClothContractListBase::Tv1DblClick);
    }
    // Filters on every keystroke, which is affordable because only loaded rows are searched.
    // FactoryNoName is null when the design has no supplier label.
    for (ui::Edit* e : {ConNoM, C_CodeNameM, C_Spec, FactoryNoName})
        if (e)
            ui::connectGuarded(e, &QLineEdit::textChanged, this, &TfrmClothContractListBase::TBFindClick);
    if (ToolButton1)
        ui::connectGuarded(ToolButton1, &QAction::triggered, this, &TfrmClothContractListBase::ToolButton1Click);
    // Enter goes further than typing: it asks the server for the number, beyond the rows already
    // loaded.
    ui::connectGuarded(ConNoM, &QLineEdit::returnPressed, this, &TfrmClothContractListBase::conPress);

    resize(1100, 600);
}

TfrmClothContractListBase::~TfrmClothContractListBase()
{
    // Order_Main is a member and dies before the child widgets, which the base class deletes; the
    // view must let go of it first or it would keep a dangling pointer.
    Tv1->setDataSet(nullptr);
}

QString TfrmClothContractListBase::layoutName() const
{
    // Without a name in the design the key comes from the caption, so changing the caption loses
    // touch with layouts already saved.
    return design_.layoutName.isEmpty() ? caption() + QStringLiteral("Tv1") : design_.layoutName;
}

bool TfrmClothContractListBase::pricesHidden() const
{
    // Needs both the design's flag and the rights word "1"; a list without the flag shows its
    // prices to everyone as far as this test goes.
    return design_.rightsHidePrices && FormPara1.trimmed() == u"1";
}

bool TfrmClothContractListBase::hasFocusedRow() const
{
    // Handlers that act on a row test this before calling focused(). A filter can leave the list
    // open but without a current row.
    return Order_Main.isActive() && !Order_Main.isEmpty() && Order_Main.recNo() >= 0;
}

QString TfrmClothContractListBase::focused(const QString& field)
{
    return Order_Main.field(field).trimmed();
}

// Marks lines on the open tab whose arrivals lie outside 97 % to 103 % of the contracted quantity,
// or whose DHQty is below Qty1. With C_Qty 1000, arrivals of 970 and 1030 pass the first test,
// while 969.9 and 1030.1 are red.
bool TfrmClothContractListBase::RowIsRed(int row) const
{
    if (!design_.statusTabs || !cxTabControl1 || cxTabControl1->currentIndex() != TabOpen)
        return false;
    const auto number = [&](const char* f) {
        const int col = Order_Main.indexOf(QString::fromLatin1(f));
        // Reads by row number without moving the cursor, since this runs while the grid draws. A
        // column the procedure does not return counts as 0.
        return col < 0 ? 0.0 : Order_Main.value(row, col).toDouble();
    };
    const qint64 arrived = fixed4(number("MXQty"));
    const double contracted = number("C_Qty");
    return arrived < fixed4(contracted * 0.97) || arrived > fixed4(contracted * 1.03)
           || fixed4(number("DHQty")) < fixed4(number("Qty1"));
}

// ---------------------------------------------------------------- reading

void TfrmClothContractListBase::runList(const QString& mainId, const QString& wsql)
{
    // WSql is passed as a parameter but carries SQL conditions, so callers must quote every value
    // they put into it. The list sends conditions with no MainId; printing sends a MainId with no
    // conditions.
    ADOQueryMain.close();
    ADOQueryMain.clearParams();
    ADOQueryMain.setSql(QStringLiteral("exec %1 :MainId,:WSql").arg(design_.listProc));
    ADOQueryMain.setParam(QStringLiteral("MainId"), mainId);
    ADOQueryMain.setParam(QStringLiteral("WSql"), wsql);
    ADOQueryMain.open();
}

void TfrmClothContractListBase::fillWorkingCopy()
{
    db::DataSet::DisplaySuspender quiet(Order_Main);
    // The old filter goes before the new rows come in, and the structure is created before the
    // copy. Whoever wants the panel filter back must call TBFindClick afterwards.
    SetQueryFilter(Order_Main, {});
    CreateCdsLike(ADOQueryMain, Order_Main);
    CopyDataSetToCds(ADOQueryMain, Order_Main);
}

void TfrmClothContractListBase::RefreshContractList()
{
    // The end is exclusive and one day later: with the 10th as end date the condition is "< the
    // 11th", so rows stamped during the 10th are included.
    QString wsql = QStringLiteral(" and OM.%1>=%2 and OM.%1<%3")
                       .arg(design_.dateColumn, db::quoted(BegDate->date().toString(QStringLiteral("yyyy-MM-dd"))),
                            db::quoted(EndDate->date().addDays(1).toString(QStringLiteral("yyyy-MM-dd"))));
    if (!design_.htType.isEmpty())
        wsql += QStringLiteral(" and HTType=%1").arg(db::quoted(design_.htType));
    // A list without tabs is treated as the open tab and gets its condition too. A null status
    // counts as open; TabAll adds no condition.
    const int tab = cxTabControl1 ? cxTabControl1->currentIndex() : TabOpen;
    if (tab == TabOpen)
        wsql += QStringLiteral(" and isnull(C_status,'0')='0' ");
    else if (tab == TabDone)
        wsql += QStringLiteral(" and isnull(C_status,'0')='1' ");
    try {
        runList(QString(), wsql);
        fillWorkingCopy();
    } catch (...) {
        // An error leaves an empty list, never the rows of an earlier query.
        if (Order_Main.isActive())
            Order_Main.emptyDataSet();
        // The panel filter was cleared for the copy, so it is put back here as well; the error
        // then goes on to the caller.
        TBFindClick();
        throw;
    }
    TBFindClick();
}

void TfrmClothContractListBase::TBFindClick()
{
    // Edits can signal a change before the first load, when there is nothing to filter yet.
    if (!ADOQueryMain.isOpen() || !Order_Main.isActive())
        return;
    QString where;
    BuildPanelWhere(Panel1, kExactTag, kContainsTag, where);
    SetQueryFilter(Order_Main, where);
    // The row that had the focus may have been filtered out, so the cursor starts again at the
    // top.
    Order_Main.first();
}

// Searches the server by contract number alone, without the date range and the status condition,
// so a contract outside the chosen period is found too.
void TfrmClothContractListBase::conPress()
{
    const QString text = ConNoM->text().trimmed();
    // The minimum keeps short texts from matching a large part of the table. "布12" counts 4 in
    // bytes but 3 in characters, so the design's choice of unit can decide whether the search
    // runs.
    if ((design_.searchInBytes ? codePageLength(text) : int(text.size())) < design_.searchMinLength)
        return;
    // Both values go into one arg() call: the pattern contains % signs, and a second, chained call
    // could take typed text such as "%2" for a placeholder.
    QString wsql = QStringLiteral(" and OM.conNo like %1%2")
                       .arg(db::quoted(QStringLiteral("%") + db::likeLiteral(text) + QStringLiteral("%")), db::likeEscape());
    if (!design_.htType.isEmpty())
        wsql += QStringLiteral(" and HTType=%1").arg(db::quoted(design_.htType));
    runList(QString(), wsql);
    fillWorkingCopy();
}

// ---------------------------------------------------------------- showing and buttons

void TfrmClothContractListBase::FormShow()
{
    // Comes before the price columns are handled, so the rights have the last word over whatever
    // the saved layout sets.
    RestoreGridLayout(layoutName(), Tv1, design_.layoutFolder);
    if (cxTabControl1) {
        // Unblocked, a tab change would run the query before the dates below are set.
        const QSignalBlocker quiet(cxTabControl1);
        cxTabControl1->setCurrentIndex(TabOpen);
    }
    TBPrint->setVisible(!(design_.statusTabs && FormPara1.trimmed() == u"1") && !pricesHidden());
    // Hidden prices cannot be brought back from the column menu either.
    if (design_.rightsHidePrices)
        for (const QString& f : design_.priceFields)
            if (ui::GridColumn* c = Tv1->columnByField(f)) {
                c->setVisible(!pricesHidden());
                c->setCustomizable(!pricesHidden());
            }
    // Takes the server's date, so a wrong clock on the station does not shift the range. Seven
    // days back to today covers eight calendar days, for example the 3rd to the 10th.
    const QDate today = GetServerDate(ADOQueryTemp);
    BegDate->setDate(today.addDays(-7));
    EndDate->setDate(today);
    RefreshContractList();
    // Runs last because in query mode it hides the print button set above and may switch the tab,
    // which loads the list again.
    SetButtonStates();
}

void TfrmClothContractListBase::SetButtonStates()
{
    // Without tabs only the edit button depends on rights. With tabs, all five buttons are hidden
    // first and then shown by tab, so TabAll, or an OpenMode that is neither empty nor the query
    // mode, leaves them hidden.
    if (!design_.statusTabs) {
        TBEdit->setVisible(!design_.editNeedsHighRights || HasHighRights());
        TBDel->setVisible(true);
        return;
    }
    for (QAction* a : {TBAdd, Tchk, TNochk, TBEdit, TBDel})
        a->setVisible(false);
    if (OpenMode.isEmpty()) {
        const int tab = cxTabControl1->currentIndex();
        if (tab == TabOpen)
            for (QAction* a : {Tchk, TBEdit, TBDel, TBAdd})
                a->setVisible(true);
        else if (tab == TabDone)
            TNochk->setVisible(true);
    } else if (OpenMode == kClothQueryMode) {
        TBAdd->setVisible(false);
        TBPrint->setVisible(false);
        // Query mode hides the prices whatever the operator's rights are.
        for (const QString& f : design_.priceFields)
            if (ui::GridColumn* c = Tv1->columnByField(f))
                c->setVisible(false);
        cxTabControl1->setVisible(false);
        // The tab change calls this method again; by then the index is TabAll, so this test ends
        // the recursion.
        if (cxTabControl1->currentIndex() != TabAll)
            cxTabControl1->setCurrentIndex(TabAll);  // runs the tab change: every status listed
    }
}

void TfrmClothContractListBase::cxTabControl1Change()
{
    SetButtonStates();
    RefreshContractList();
}

void TfrmClothContractListBase::TBRafreshClick()
{
    RefreshContractList();
}

// ---------------------------------------------------------------- entry

void TfrmClothContractListBase::openEntry(int editState, bool viewOnly, int copyMode)
{
    // The entry reads its fields when it is shown, so all are set before showModal. The pointer
    // frees the dialog on every way out, including an exception.
    std::unique_ptr<TfrmClothConInPutBase> f(design_.createEntry(this));
    f->EditState = editState;
    // State 1 loads the focused contract; state 0 starts with empty keys. A copy is state 1 with
    // copyMode 1: the loaded lines are saved as a new contract.
    f->EditMainId = editState == 1 ? focused(QStringLiteral("MainId")) : QString();
    f->EditConNo = editState == 1 ? focused(QStringLiteral("ConNoM")) : QString();
    f->CopyMode = copyMode;
    if (viewOnly)
        f->setViewOnly();
    // mrOk means something was saved; a cancelled entry leaves the list and its cursor as they
    // were.
    if (f->showModal() == ui::mrOk && design_.refreshAfterEntry)
        RefreshContractList();
}

void TfrmClothContractListBase::TBAddClick()
{
    // A hidden button means the action is not allowed, so the handler checks visibility itself
    // instead of relying on how it was called.
    if (TBAdd->isVisible())
        openEntry(0, false);
}

void TfrmClothContractListBase::TBEditClick()
{
    if (TBEdit->isVisible() && hasFocusedRow())
        openEntry(1, false);
}

void TfrmClothContractListBase::ToolButton1Click()
{
    if (ToolButton1 && hasFocusedRow())
        openEntry(1, false, 1);
}

void TfrmClothContractListBase::Tv1DblClick()
{
    // Does not look at TBEdit, so finished lines can be opened as well, but read-only.
    if (hasFocusedRow())
        openEntry(1, true);
}

// ---------------------------------------------------------------- delete, status

void TfrmClothContractListBase::TBDelClick()
{
    if (!TBDel->isVisible() || !hasFocusedRow())
        return;
    const QString mainId = focused(QStringLiteral("MainId"));
    const QString subId = focused(QStringLiteral("SubId"));
    // Greige received against the lines goes away with them: stock records and payables
    // would point at nothing. The whole contract's lines count when it is deleted whole.
    const bool byHead = design_.deleteWholeContract || design_.arrivalCheckByHead;
    // Counting by head looks at all lines of the contract: if one of three lines has an arrival,
    // none of the three can be deleted. Otherwise only arrivals for the focused SubId count.
    const QString arrivedSql =
        byHead ? QStringLiteral("select count(*) from %1 M inner join %2 S on S.SubId=M.SubId where S.MainId=:Key")
                     .arg(design_.movementTable, design_.subTable)
               : QStringLiteral("select count(*) from %1 where SubId=:Key").arg(design_.movementTable);
    // The value must match the query chosen above, since both name their parameter Key.
    const db::Params key{{QStringLiteral("Key"), byHead ? mainId : subId}};
    db::Connection& conn = ADOQueryCmd.connection();
    // Checked before asking, to spare the operator a pointless question; the check that counts is
    // the one inside the transaction.
    if (conn.select(arrivedSql, key).toInt(0, 0) > 0) {
        ui::showMessage(design_.arrivedMessage, ui::kTitleHint);
        return;
    }
    if (!ui::askYesNo(kClothAskDelete, ui::kTitleHint))
        return;
    // Declared outside the transaction so that the message is shown after it has ended and no
    // locks are held while the box waits.
    bool arrived = false;
    try {
        db::Transaction t(conn);
        // Another station may have received greige since the question was asked.
        arrived = conn.select(arrivedSql, key).toInt(0, 0) > 0;
        if (!arrived) {
            const db::Params head{{QStringLiteral("MainId"), mainId}};
            // Lines go before the head, because the head is deleted only when no line is left. Of
            // a contract with two lines, deleting the first keeps the head and deleting the second
            // removes it.
            if (design_.deleteWholeContract)
                conn.execute(QStringLiteral("delete from %1 where MainId=:MainId").arg(design_.subTable), head);
            else
                conn.execute(QStringLiteral("delete from %1 where SubId=:SubId").arg(design_.subTable),
                             {{QStringLiteral("SubId"), subId}});
            // A head without lines (its last line deleted, or none ever) goes too.
            conn.execute(QStringLiteral("delete from %1 where MainId=:MainId and not exists"
                                        " (select 1 from %2 S where S.MainId=:MainId)")
                             .arg(design_.mainTable, design_.subTable),
                         head);
            t.commit();
        }
    } catch (const db::DbError&) {
        ui::showMessage(kClothDeleteFailed, ui::kTitleHint);
        return;
    }
    if (arrived) {
        ui::showMessage(design_.arrivedMessage, ui::kTitleHint);
        return;
    }
    // A whole contract can fill several rows, so the list is read again. A single line is just
    // taken out of the copy, which saves a query and keeps the place in the list.
    if (design_.deleteWholeContract)
        RefreshContractList();
    else
        Order_Main.remove();
}

void TfrmClothContractListBase::setStatus(const QString& status)
{
    if (!hasFocusedRow())
        return;
    // "1" completes a line that is still "0", and "0" reopens one that is still "1". The expected
    // old value goes along so that a line already changed elsewhere is not reported as a success.
    const bool complete = status == u"1";
    StatusChange change;
    change.table = QStringLiteral("Contract_Sub");
    change.keyColumn = QStringLiteral("SubId");
    change.key = focused(QStringLiteral("SubId"));
    change.statusColumn = QStringLiteral("C_status");
    change.from = complete ? QStringLiteral("0") : QStringLiteral("1");
    change.to = status;
    // A line deleted or moved by another station meanwhile changes nothing, which is no success.
    if (ChangeStatus(ADOQueryCmd.connection(), change) != StatusResult::Changed) {
        ui::showMessage(complete ? QStringLiteral("采购失败！") : QStringLiteral("撤销失败！"), ui::kTitleInfo);
        return;
    }
    ui::showMessage(complete ? QStringLiteral("采购完成！") : QStringLiteral("撤销成功！"), ui::kTitleInfo);
    // The line no longer meets the condition of the current tab, so reloading moves it out of
    // view.
    RefreshContractList();
}

void TfrmClothContractListBase::TchkClick()
{
    setStatus(QStringLiteral("1"));
}

void TfrmClothContractListBase::TNochkClick()
{
    setStatus(QStringLiteral("0"));
}

// ---------------------------------------------------------------- export, print, close

void TfrmClothContractListBase::TBExportClick()
{
    // The query is tested only for having rows; what gets exported is the grid view.
    if (!ADOQueryMain.isOpen() || ADOQueryMain.isEmpty())
        return;
    ExportGridToXls(design_.exportName, Tv1);
}

void TfrmClothContractListBase::TBPrintClick()
{
    if (!hasFocusedRow() || !TBPrint->isVisible())
        return;
    const QString path = report::templatePath(design_.printTemplate);
    // Asks for the contract by MainId without further conditions, so the print does not depend on
    // the tab, the dates or the panel filter.
    ADOQueryPrint.close();
    ADOQueryPrint.clearParams();
    ADOQueryPrint.setSql(QStringLiteral("exec %1 :MainId,:WSql").arg(design_.listProc));
    ADOQueryPrint.setParam(QStringLiteral("MainId"), focused(QStringLiteral("MainId")));
    ADOQueryPrint.setParam(QStringLiteral("WSql"), QString());
    ADOQueryPrint.open();
    // Printing has its own copy, so the list, its filter and its cursor stay untouched.
    CreateCdsLike(ADOQueryPrint, CDS_PRT);
    CopyDataSetToCds(ADOQueryPrint, CDS_PRT);
    if (!QFileInfo::exists(path)) {
        ui::showMessage(report::missingTemplateText(path), ui::kTitleHint);
        return;
    }
    report::Report rpt;
    if (!rpt.load(path)) {
        ui::showMessage(rpt.errorText(), ui::kTitleHint);
        return;
    }
    rpt.setDataSet(kPrintDataSet, CDS_PRT);
    rpt.preview();
}

void TfrmClothContractListBase::TBCloseClick()
{
    // Saved under the same key FormShow restores from, and before close(), because the window
    // frees itself when closed.
    SaveGridLayout(layoutName(), Tv1, design_.layoutFolder);
    close();
}
