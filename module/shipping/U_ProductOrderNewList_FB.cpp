/*
 * Lists the invoices, voids them and prints them. A void goes through ChangeRowStatus, which sets
 * the status and removes the invoice's receivables in one transaction; bringing an invoice back
 * goes through the entry dialog instead, whose save posts receivables again. Printing runs two
 * queries through one shared query object, copies each result into its own data set and hands both
 * to the template for the invoice type. A menu on the detail grid prints the production order
 * behind the invoice.
 */
#include "module/shipping/U_ProductOrderNewList_FB.h"

#include "module/common/AmountWords.h"
#include "module/common/MoneyLedger.h"
#include "platform/data/Money.h"
#include "module/common/OperRules.h"
#include "module/common/U_Fun.h"
#include "module/host/U_DataLink.h"
#include "module/orders/U_ContractList.h"
#include "module/shipping/U_OrderInPut_FB.h"
#include "platform/data/Connection.h"
#include "platform/data/Types.h"
#include "platform/report/Report.h"
#include "platform/ui/Guard.h"

#include <QFileInfo>
#include <QMenu>

namespace {

// SubId settles the order of lines that share an XHNo, so they keep the same order each time they
// are read.
const QString kInvoiceLines = QStringLiteral("select * from JYOrderFB_Sub where MainId=:MainId order by XHNo, SubId");

// The first line's unit, as the printed forms show it beside the totals.
#define FIRST_UNIT                                                                                           \
    "(select max(X.OrderUnit) from JYOrderFB_Sub X where X.MainId=A.MainId and X.SubId="                     \
    "(select min(Y.SubId) from JYOrderFB_Sub Y where Y.MainId=A.MainId))"

// Every line of the invoice with its head, the shipping marks of the plan each line came
// from and the bank of that plan's contract.
const char* const kPrintDetailSql =
    "select A.*, B.*, PM.MaiTouNote, C.MPRTType, C.BankSelfFastNo, C.BankAddress, " FIRST_UNIT " as ZOrderUnit,"
    " (select sum(Z.SordQty1) from JYOrderFB_Sub Z where Z.MainId=A.MainId) as ZSordQty1,"
    " (select sum(Z.Prtmoney) from JYOrderFB_Sub Z where Z.MainId=A.MainId) as ZPrtmoney"
    " from JYOrderFB_Main A inner join JYOrderFB_Sub B on B.MainId=A.MainId"
    " left join JYOrderCY_Sub PS on PS.SubId=B.Sorddefstr10"
    " left join JYOrderCY_Main PM on PM.MainId=PS.MainId"
    " left join JYOrderCon_Main C on C.ConNo=PM.conNO"
    " where A.MainId=:MainId order by B.PrtCodeName, B.PRTspec, B.PRTColor, A.KHConNo, B.XHNo";

// The packing summary: per product, specification, colour and bale count.
const char* const kPrintPackingSql =
    "select A.OrdDefStr14, A.OrdDefStr13, A.CustomerNoName, A.InvoiceNo, A.ConNo, A.OrdDate, A.OrdDefStr4,"
    " A.OrdDefStr3, A.OrdDefStr15, A.KHConNo, A.MainId, isnull(B.PRTColor,'') as PRTColor, B.SordQty7,"
    " B.PrtCodeName, B.PRTspec, " FIRST_UNIT " as OrderUnit,"
    " sum(B.SordQty1) as SL, sum(B.SordQty4) as MZ, sum(B.SordQty5) as JZ, sum(B.SordQty3) as LFS"
    " from JYOrderFB_Main A inner join JYOrderFB_Sub B on B.MainId=A.MainId"
    " where A.MainId=:MainId"
    " group by A.OrdDefStr14, A.OrdDefStr13, A.CustomerNoName, A.InvoiceNo, A.ConNo, A.OrdDate, A.OrdDefStr4,"
    " A.OrdDefStr3, A.OrdDefStr15, A.KHConNo, A.MainId, isnull(B.PRTColor,''), B.SordQty7, B.PrtCodeName, B.PRTspec"
    " order by B.PrtCodeName, B.PRTspec, isnull(B.PRTColor,''), A.KHConNo";

#undef FIRST_UNIT

// ChangeRowStatus uses from and to as the expected and the new status, and logs eventLabel
// followed by the value of eventField from the current row. The user is asked first, because a
// void also removes receivables.
ShipStatusAction voidAction()
{
    ShipStatusAction a;
    a.button = QStringLiteral("TChk");
    a.caption = QStringLiteral("作废");
    a.from = QStringLiteral("0");
    a.to = QStringLiteral("1");
    a.action = QStringLiteral("发票作废");
    a.eventLabel = QStringLiteral("发票单号：");
    a.eventField = QStringLiteral("InvoiceNo");
    a.failed = kInvoiceVoidFailed;
    a.ask = kInvoiceAskVoid;
    a.title = ui::kTitleHint;
    return a;
}

// No from or to is set, since this action does not run as a plain status change. The void removed
// the receivables, and only a save in the entry dialog can work them out again from the lines.
ShipStatusAction unVoidAction()
{
    ShipStatusAction a;
    a.button = QStringLiteral("TNOChk");
    a.caption = QStringLiteral("撤销作废");
    a.viaEntry = true;
    return a;
}

ShipListDesign invoiceListDesign()
{
    ShipListDesign d;
    d.formName = QStringLiteral("frmProductOrderNewList_FB");
    d.caption = QStringLiteral("发票信息");
    d.mainTable = QStringLiteral("JYOrderFB_Main");
    d.procedure = QStringLiteral("P_View_Order_FB");
    d.ownerColumn = QStringLiteral("OrdPerson2");
    d.filters = {
        {"发 票 号", "InvoiceNo"},
        {"客    户", "orddefstr10"},
        {"合 同 号", "ConNo"},
        {"业 务 员", "OrdPerson2", false, 80},
    };
    // The choice filters on OrdDefStr15, the field PrintCurrent also reads to pick the template.
    // The text 内销 must stay the same in both places.
    d.choice = ShipListChoice{QStringLiteral("发票类型"), QStringLiteral("OrdDefStr15"),
                              {QStringLiteral("内销"), QStringLiteral("外销"), QStringLiteral("全部")}};
    // No owner rule: whoever sees an invoice may change, void or bring it back.
    const QStringList normal{QStringLiteral("TBEdit"), QStringLiteral("TChk")};
    // A voided invoice offers nothing but the way back; its receivables are gone, so it cannot be
    // edited directly from this tab.
    const QStringList voided{QStringLiteral("TNOChk")};
    d.tabs = {
        {QStringLiteral("正常"), QStringLiteral("0"), normal, normal},
        {QStringLiteral("已作废"), QStringLiteral("1"), voided, voided},
        {QStringLiteral("全部"), {}, {}, {}},
    };
    d.mainColumns = ShipListColumns("v1", {
        {"发票号", "InvoiceNo", 100},
        {"出运单号", "CYNO", 100},
        {"订单号", "OrderNo", 90},
        {"发票类型", "OrdDefStr15", 60},
        {"合同号", "ConNo", 90},
        {"客户", "orddefstr10", 70},
        {"业务员", "OrdPerson2", 60},
        {"启用港", "OrdDefStr13", 80},
        {"目的港", "OrdDefStr14", 90},
        {"数量", "ZSordQty1", 80, true, true, "OrderUnit"},
        {"数量单位", "OrderUnit", 60},
        {"金额", "prtmoney", 90, true, true, "PriceUnit"},
        {"到款日期", "OrdDefDate1", 80},
        {"制单人", "Filler", 60},
        {"制单日期", "OrdDate", 80},
    });
    d.detailColumns = ShipListColumns("v2", {
        {"序号", "XHNo", 40},
        {"产品名称", "PrtCodeName", 120},
        {"产品规格", "PRTspec", 120},
        {"颜色", "PRTColor", 70},
        {"颜色(英文)", "SOrddefstr4", 90},
        {"数量", "SordQty1", 80, true, true, "OrderUnit"},
        {"数量单位", "OrderUnit", 60},
        {"包数", "SordQty7", 50},
        {"单价", "PrtPrice", 60},
        {"金额", "prtmoney", 90, true, true, "PriceUnit"},
        {"毛重", "SordQty4", 60},
        {"净重", "SordQty5", 60},
        {"立方数", "SordQty3", 60},
        {"备注", "SOrdDefNote1", 150},
    });
    // Both grids have an amount column, so one loop formats the two, and the name is matched
    // without regard to case. An amount of 1234.5 shows as 1234.50 in a row and as 1,234.50 in the
    // footer.
    for (QList<ui::ColumnSpec>* cols : {&d.mainColumns, &d.detailColumns})
        for (ui::ColumnSpec& c : *cols)
            if (c.field.compare(QLatin1String("prtmoney"), Qt::CaseInsensitive) == 0) {
                c.displayFormat = QStringLiteral("0.00;-0.00");
                c.footerFormat = QStringLiteral("#,0.00");
            }
    d.linesSql = kInvoiceLines;
    d.check = voidAction();
    d.uncheck = unVoidAction();
    d.exportOffered = false;
    d.dblClick = ShipDblClick::None;
    d.reloadAfterEdit = true;
    d.makeEntry = [](QWidget* owner) -> TfrmShipInPutBase* { return new TfrmOrderInPut_FB(owner); };
    return d;
}

}  // namespace

// One shared instance, built on first use and valid until the program ends.
const ShipListDesign& InvoiceListDesign()
{
    static const ShipListDesign d = invoiceListDesign();
    return d;
}

TfrmProductOrderNewList_FB::TfrmProductOrderNewList_FB(QWidget* owner)
    : TfrmShipListBase(InvoiceListDesign(), ShipListMode::List, owner)
{
    CDS_PrintZX.setObjectName(QStringLiteral("CDS_PrintZX"));
    // A credit (negative total) stands out on every tab.
    Tv1->setRowStyleRule([this](int row) {
        // The column is looked up by name on each call, so the rule does not depend on the column
        // order of the result. A missing column or a null total gets no style: -50 is marked, 0 is
        // not.
        const int col = Order_Main.indexOf(u"prtmoney");
        return col >= 0 && !Order_Main.isNull(row, col) && Order_Main.value(row, col).toDouble() < 0
                   ? QStringLiteral("cxStyle1")
                   : QString();
    });
    // The form is the menu's parent, so the menu is freed with it.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    N1 = PopupMenu1->addAction(QStringLiteral("有供应商"));
    N1->setObjectName(QStringLiteral("N1"));
    // Qt emits customContextMenuRequested only under this policy; without it the menu would never
    // open.
    Tv2->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Tv2, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(Tv2->mapToGlobal(at)); });
    ui::connectGuarded(N1, &QAction::triggered, this, &TfrmProductOrderNewList_FB::N1Click);
}

// When the form was opened with 业务员, the list is limited to invoices whose OrdPerson2 is the
// current DName; otherwise the empty text adds no limit. The fragment begins with " and" and uses
// the alias A, so it only fits after an existing condition in a query that gives the invoice head
// that alias.
QString TfrmProductOrderNewList_FB::OwnerCondition() const
{
    if (FormPara1.trimmed() != QStringLiteral("业务员"))
        return {};
    return QStringLiteral(" and A.OrdPerson2=%1").arg(db::quoted(DName.trimmed()));
}

// False covers three cases: the invoice is gone, its status is no longer the expected one, or the
// database raised an error. In each of them nothing is committed.
bool TfrmProductOrderNewList_FB::ChangeRowStatus(const ShipStatusAction& action)
{
    // The void and the removal of the invoice's receivables are one change: every account
    // they were in is recomputed; entries of other kinds keyed by the invoice stay.
    db::Connection& conn = ADOQueryCmd.connection();
    const QString key = currentKey();
    const db::Params params{{QStringLiteral("MainId"), key}};
    try {
        db::Transaction t(conn);
        // The status is read again inside the transaction, because the row in the grid may be out
        // of date. A null status counts as 0, a normal invoice, so it can be voided; one already
        // voided at another station reads 1 and is refused.
        const db::RowSet r =
            conn.select(QStringLiteral("select isnull(status,'0') from JYOrderFB_Main where MainId=:MainId"), params);
        if (r.rowCount() == 0 || r.text(0, 0).trimmed() != action.from) {
            t.rollback();
            return false;
        }
        conn.execute(QStringLiteral("update JYOrderFB_Main set status=:st where MainId=:MainId"),
                     {{QStringLiteral("st"), action.to}, {QStringLiteral("MainId"), key}});
        // The ledger works on the same connection as the transaction, so the receivables and the
        // status change together or not at all. Only the InvoiceReceivable kind is named, which is
        // what spares the other entries.
        MoneyLedger(conn, DName).RemoveSourceEntries(LedgerKind::InvoiceReceivable, key);
        // Written before the commit, so the log entry belongs to the same change as the void.
        WriteSysLog(conn, caption(), action.action, action.eventLabel + Order_Main.field(action.eventField).trimmed());
        t.commit();
        return true;
    } catch (const db::DbError&) {
        // An error in any step above skips the commit and is reported as a plain failure.
        return false;
    }
}

// The packing summary goes into CDS_PrintZX and the line details into CDS_Print. Both come through
// ADOQueryPrint, so the first result has to be copied before the query is closed and used again.
void TfrmProductOrderNewList_FB::PrintCurrent()
{
    const db::Params key{{QStringLiteral("MainId"), currentKey()}};
    ADOQueryPrint.close();
    ADOQueryPrint.clearParams();
    ADOQueryPrint.setSql(QString::fromUtf8(kPrintPackingSql));
    ADOQueryPrint.setParam(QStringLiteral("MainId"), currentKey());
    ADOQueryPrint.open();
    CreateCdsLikePlain(ADOQueryPrint, CDS_PrintZX);
    CopyQueryToCdsPlain(ADOQueryPrint, CDS_PrintZX);

    // The parameters are not cleared here: the second query relies on the MainId set for the first
    // one.
    ADOQueryPrint.close();
    ADOQueryPrint.setSql(QString::fromUtf8(kPrintDetailSql));
    ADOQueryPrint.open();
    CreateCdsLikePlain(ADOQueryPrint, CDS_Print);
    CopyQueryToCdsPlain(ADOQueryPrint, CDS_Print);
    // The detail query joins the lines, so an invoice without lines, or one deleted since the list
    // was loaded, gives no row and ends without a preview.
    if (CDS_Print.isEmpty())
        return;
    CDS_Print.first();
    // The type belongs to the head and is the same on each row, so the first row is enough.
    // Anything other than 内销, a blank type included, prints on the second template.
    const bool domestic = CDS_Print.field(QStringLiteral("OrdDefStr15")).trimmed() == QStringLiteral("内销");
    const QString path = report::templatePath(domestic ? QStringLiteral("合同发票1") : QStringLiteral("合同发票2"));
    if (!QFileInfo::exists(path)) {
        ui::showMessage(report::missingTemplateText(path), ui::kTitleHint);
        return;
    }
    report::Report rpt;
    if (!rpt.load(path)) {
        ui::showMessage(rpt.errorText(), ui::kTitleHint);
        return;
    }
    // ZPrtmoney is the total of the whole invoice repeated on each row, so it must not be summed
    // again. A null total is passed on as it is for the English words but becomes 0 for the
    // Chinese ones.
    const QVariant total = CDS_Print.field(QStringLiteral("ZPrtmoney")).value();
    rpt.setVariable(QStringLiteral("EngMoney"), ContractAmountInWords(total));
    rpt.setVariable(QStringLiteral("ChnMoney"), AmountToChineseWords(total.isNull() ? 0.0 : total.toDouble()));
    rpt.setDataSet(QStringLiteral("RMDBMain"), CDS_Print);
    rpt.setDataSet(QStringLiteral("RMDBMainZX"), CDS_PrintZX);
    rpt.preview();
}

void TfrmProductOrderNewList_FB::N1Click()
{
    // The production order the invoice was made for, on the order's own print form.
    if (!Order_Main.isActive() || Order_Main.isEmpty() || Order_Main.recNo() < 0)
        return;
    // The number comes from OrderNoM, not from the OrderNo column shown in the grid.
    const QString orderNo = Order_Main.field(QStringLiteral("OrderNoM")).trimmed();
    const QString path = report::templatePath(QStringLiteral("生产指示单"));
    if (!QFileInfo::exists(path)) {
        ui::showMessage(report::missingTemplateText(path), ui::kTitleHint);
        return;
    }
    // If several orders carry the number, the one with the lowest MainId is printed, so the choice
    // is the same each time. If none does, the method ends without a message.
    const db::RowSet order = ADOQueryCmd.connection().select(
        QStringLiteral("select MainId from JYOrder_Main where OrderNo=:No order by MainId"), {{QStringLiteral("No"), orderNo}});
    if (order.rowCount() == 0)
        return;
    ADOQueryPrint.close();
    // PrintCurrent leaves its MainId parameter on this shared query, so it is cleared before the
    // procedure's own parameter is set.
    ADOQueryPrint.clearParams();
    ADOQueryPrint.setSql(QStringLiteral("exec F_Get_Print_Order :mainID"));
    ADOQueryPrint.setParam(QStringLiteral("mainID"), order.text(0, 0).trimmed());
    ADOQueryPrint.open();
    report::Report rpt;
    if (!rpt.load(path)) {
        ui::showMessage(rpt.errorText(), ui::kTitleHint);
        return;
    }
    rpt.setVariable(QStringLiteral("SYRName"), QString());
    // The query itself is handed over and not a copy, so it must stay open until the preview is
    // done.
    rpt.setDataSet(QStringLiteral("RMDBMain"), ADOQueryPrint);
    rpt.preview();
}
