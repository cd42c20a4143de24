/*
 * Fills an invoice from a shipping plan or an order, keeps its line amounts in step with quantity
 * and price, and posts a receivable for each stored line. Both fills copy a query's rows through
 * target and source lists into the header and Order_Sub, then recompute the amounts. LineEdited
 * works on the current row of Order_Sub, so callers move there first. On saving, the checks run
 * over the shown lines, the header gets its number and the lines are written; the receivables are
 * then posted from the lines read back. Exchange rates stored on the lines keep later saves at the
 * rate first booked.
 */
#include "module/shipping/U_OrderInPut_FB.h"

#include "module/common/MoneyLedger.h"
#include "platform/data/Money.h"
#include "module/common/OperRules.h"
#include "module/common/U_Fun.h"
#include "module/host/U_DataLink.h"
#include "module/orders/ConInPutLines.h"
#include "module/pickers/DictionaryPick.h"
#include "platform/data/Connection.h"
#include "platform/data/Types.h"
#include "platform/ui/Guard.h"

#include <QComboBox>
#include <QHash>
#include <cmath>
#include <optional>

namespace {

using F = ShipHeaderField;
using namespace coninput;

// These texts must match the choices of the OrdDefStr15 combo. The first selects the letter of the
// invoice number; the second stands in for a contract type that is blank when a plan is filled in.
const QString kDomestic = QStringLiteral("内销");
const QString kExport = QStringLiteral("外销");

// A number column with its own display format. The format affects only what is shown, so a price
// may carry more decimals than the grid displays.
ui::ColumnSpec money(const char* name, const char* caption, const char* field, const char* format, bool sum)
{
    ui::ColumnSpec c = number(name, caption, field, sum);
    c.displayFormat = QString::fromUtf8(format);
    if (sum)
        c.footerFormat = QStringLiteral("#,0.00");
    return c;
}

// The rate each currency (upper case) of a saved invoice was booked at: kept on its lines, so
// that a void keeps it; from its receivables for lines saved before they kept one.
QHash<QString, double> savedInvoiceRates(db::Connection& conn, const QString& mainId)
{
    QHash<QString, double> rates;
    // Lines without a positive rate are left out, which covers new lines and those whose rate
    // WriteLine has cleared. The sort by SubId makes the choice between several lines repeatable.
    const db::RowSet lines = conn.select(QStringLiteral("select PriceUnit, HuiLv from JYOrderFB_Sub"
                                                        " where MainId=:m and HuiLv>0 order by SubId"),
                                         {{QStringLiteral("m"), mainId}});
    for (int r = 0; r < lines.rowCount(); ++r) {
        // A null currency is treated as a blank one, and trimming and upper case make usd and USD
        // share one entry. Callers must look up with the same form of key.
        const QString currency = lines.isNull(r, 0) ? QString() : lines.text(r, 0).trimmed().toUpper();
        // The first line of a currency decides: with USD lines at 7.1 and then 7.2, the result
        // holds 7.1.
        if (!rates.contains(currency))
            rates.insert(currency, lines.toFloat(r, 1));
    }
    const QHash<QString, double> booked = MoneyLedger(conn, DName).SavedRates(LedgerKind::InvoiceReceivable, mainId);
    // Ledger rates only fill gaps; a rate found on a line is not replaced.
    for (auto it = booked.cbegin(); it != booked.cend(); ++it)
        if (!rates.contains(it.key()))
            rates.insert(it.key(), it.value());
    return rates;
}

// The field names here are the ones that the fills, the checks and the writers look up by string,
// so a renamed field has to be changed in all of them.
ShipInPutDesign invoiceDesign()
{
    ShipInPutDesign d;
    d.formName = QStringLiteral("frmOrderInPut_FB");
    d.caption = QStringLiteral("发票编辑");
    d.layoutName = QStringLiteral("发票编辑");
    d.mainTable = QStringLiteral("JYOrderFB_Main");
    d.subTable = QStringLiteral("JYOrderFB_Sub");
    d.mainPrefix = QStringLiteral("FM");
    d.subPrefix = QStringLiteral("FS");
    d.numberField = QStringLiteral("InvoiceNo");
    d.numberTaken = kInvoiceNumberTaken;
    d.deletedMeanwhile = kInvoiceDeleted;
    d.lineDeletedMeanwhile = kInvoiceLineDeleted;
    d.customerShortField = QStringLiteral("OrdDefStr10");
    d.addLines = true;
    // The hidden ConPerson and conDefstr entries give the parties taken over by a fill a place in
    // the header, though the user does not see them.
    d.header = {
        {"InvoiceNo", "发 票 号：", F::Text, nullptr, true},
        {"OrdDate", "制单日期：", F::Date},
        {"OrdDefStr15", "发票类型：", F::Combo, nullptr, false, false, "内销|外销"},
        {"CYNO", "出运单号：", F::Button},
        {"OrderNo", "指示单号：", F::Button},
        {"ConNo", "合 同 号："},
        {"KHConNo", "PO#："},
        {"CustomerNoName", "客    户：", F::Code, "CustomerNo", true},
        {"OrdDefStr10", "客户简称：", F::Text, nullptr, true},
        {"OrdPerson2", "业 务 员：", F::Code, nullptr, false, true},
        {"OrdDefStr6", "出运方式："},
        {"OrdDefStr4", "付款方式："},
        {"OrdDefStr5", "价格术语："},
        {"orddefstr7", "发票格式："},
        {"OrdDefDate1", "到款日期：", F::Date},
        {"OrdDefStr8", "银行账号：", F::Button},
        {"OrdDefStr9", "开 户 行："},
        {"OrdDefStr11", "银行代码："},
        {"OrdDefStr12", "银行地址："},
        {"OrdDefStr13", "启 用 港："},
        {"OrdDefStr14", "目 的 港："},
        {"OrdDefStr3", "唛头内容：", F::Memo},
        {"ConPerson1", "", F::Hidden},
        {"conDefstr1", "", F::Hidden},
        {"ConPerson2", "", F::Hidden},
        {"conDefstr2", "", F::Hidden},
        {"MPRTBZNote", "", F::Hidden},
        {"MPRTSCTeBieNote", "", F::Hidden},
    };
    // Both price and amount can be typed, and LineEdited derives one from the other. The buttons
    // for product and currency are served by ButtonClicked in this form.
    d.lines = {
        fixed("v1XHNo", "序号", "XHNo", 40),
        button("v1PrtCodeName", "产品名称", "PrtCodeName", 120),
        text("v1PRTspec", "产品规格", "PRTspec", 120),
        text("v1PRTMF", "门幅", "PRTMF", 60),
        text("v1PRTKZ", "克重", "PRTKZ", 60),
        button("v1PRTColor", "颜色", "PRTColor", 80),
        text("v1SOrddefstr4", "颜色(英文)", "SOrddefstr4", 90),
        number("v1SordQty1", "数量", "SordQty1", true),
        button("v1OrderUnit", "数量单位", "OrderUnit", 60),
        button("v1PriceUnit", "币种", "PriceUnit", 60),
        money("v1PrtPrice", "单价", "PrtPrice", "0.00##;-0.00##", false),
        money("v1Prtmoney", "金额", "Prtmoney", "0.00;-0.00", true),
        number("v1SordQty4", "毛重", "SordQty4"),
        number("v1SordQty5", "净重", "SordQty5"),
        number("v1SordQty7", "包数", "SordQty7"),
        number("v1SordQty3", "立方数", "SordQty3"),
        text("v1SOrdDefNote1", "备注", "SOrdDefNote1", 150),
    };
    // Amounts of unlike currencies (quantities of unlike units) make no total, as in the list.
    for (ui::ColumnSpec& c : d.lines)
        if (c.field == u"Prtmoney")
            c.footerUnitField = QStringLiteral("PriceUnit");
        else if (c.field == u"SordQty1")
            c.footerUnitField = QStringLiteral("OrderUnit");
    // Only colour and quantity unit are listed, because product and currency need more than a
    // plain pick: the product refills the whole line, and the currency picker depends on the
    // user's rights.
    d.linePicks = {{QStringLiteral("PRTColor"), QStringLiteral("OrdColor"), QStringLiteral("颜色"),
                    QStringLiteral("SOrddefstr4")},
                   {QStringLiteral("OrderUnit"), QStringLiteral("OrderUnit"), QStringLiteral("数量单位"), {}}};
    return d;
}

// The contract's currency: the one of its first line.
#define CONTRACT_CURRENCY                                                                                    \
    " (select max(CS.PriceUnit) from JYOrderCon_Sub CS where CS.MainId=C.MainId and CS.SubId="               \
    "(select min(CF.SubId) from JYOrderCon_Sub CF where CF.MainId=C.MainId))"

// The plan head, one row per plan line, with its contract's terms and bank. The plan's own
// PO#, short name and line currency count where the contract has none.
const char* const kPlanLinesSql =
    "select M.CYNO, M.conNO as ConNo, M.orderNo as OrderNo, M.CustomerNoName, M.CustomerNo, M.OrdPerson2,"
    " coalesce(nullif(M.KHConNO,''), C.KhconNo) as KHConNo, M.ConPerson1, M.ConPerson2, M.conDefstr1, M.conDefstr2,"
    " M.MaiTouNote, M.orddefstr4 as OrdDefStr4, M.orddefstr5 as OrdDefStr5, M.orddefstr6 as OrdDefStr6,"
    " coalesce(nullif(C.condefstr10,''), M.orddefstr10) as condefstr10,"
    " C.BankNo, C.BankName, C.BankSelfFastNo, C.BankAddress, C.MPRTType,"
    " S.SubId, S.XHNo, S.PRTCode, S.PrtCodeName, S.PRTspec, S.PRTOrderQty, S.PRTMF, S.PRTKZ, S.Sorddefstr1,"
    " S.Sorddefstr2, S.SOrddefstr4, S.PRTColor, S.OrderUnit, S.PRTPrice as PrtPrice, S.SordQty1, S.SordQty3,"
    " S.SordQty4, S.SordQty5,"
    " coalesce(nullif(" CONTRACT_CURRENCY ",''), S.PriceUnit) as PriceUnit1"
    " from JYOrderCY_Sub S inner join JYOrderCY_Main M on M.MainId=S.MainId"
    " left join JYOrderCon_Main C on C.ConNo=M.conNO"
    " where M.MainId=:MainId order by S.SubId";

// The order head, one row per order line (or the one line asked for), with its contract's
// parties and terms. The line's own currency counts where the contract has none.
const char* const kOrderLinesSql =
    "select M.ConNo, M.OrderNo, M.CustomerNoName, M.CustomerNo, M.OrdPerson2,"
    " coalesce(nullif(M.KHConNo,''), C.KhconNo) as KHConNo, C.ConPerson2, C.ConPerson3, C.conDefstr2, C.conDefstr6,"
    " C.condefstr10, C.PriceNote, C.Payment, C.ShippMent, M.MPRTCode, M.MPRTCodeName, M.MPRTSpec, M.MPRTMF,"
    " M.MPRTKZ, S.SubId, S.XHNo, S.PRTOrderQty, S.Sorddefstr1, S.Sorddefstr2, S.SOrddefstr4, S.PRTColor,"
    " S.OrderUnit, S.PRTPrice as PrtPrice,"
    " coalesce(nullif(" CONTRACT_CURRENCY ",''), S.PriceUnit) as PriceUnit1"
    " from JYOrder_Sub S inner join JYOrder_Main M on M.MainId=S.MainId"
    " left join JYOrderCon_Main C on C.ConNo=M.ConNo";

#undef CONTRACT_CURRENCY

// The plan has already put the parties in their places, so their names match one to one, unlike in
// the order's list. The bank details are those of the plan's own contract, not the result of the
// search in SetBankAccount.
const QList<ShipFill> kPlanHeaderFill = {
    {"ConNo", "ConNo"},
    {"OrderNo", "OrderNo"},
    {"CYNO", "CYNO"},
    {"CustomerNoName", "CustomerNoName"},
    {"OrdPerson2", "OrdPerson2"},
    {"KHConNo", "KHConNo"},
    {"ConPerson1", "ConPerson1"},
    {"ConPerson2", "ConPerson2"},
    {"conDefstr1", "conDefstr1"},
    {"conDefstr2", "conDefstr2"},
    {"OrdDefStr3", "MaiTouNote"},
    {"OrdDefStr4", "OrdDefStr4"},
    {"OrdDefStr5", "OrdDefStr5"},
    {"OrdDefStr6", "OrdDefStr6"},
    {"OrdDefStr8", "BankNo"},
    {"OrdDefStr9", "BankName"},
    {"OrdDefStr10", "condefstr10"},
    {"OrdDefStr11", "BankSelfFastNo"},
    {"OrdDefStr12", "BankAddress"},
};

// SordQty1 is the quantity planned for shipping, not the ordered one. Sorddefstr10 receives the
// plan line's SubId, which the plan's dialog looks for before it lets a line be deleted. The
// amount is absent, so recomputeLines must follow.
const QList<ShipFill> kPlanLineFill = {
    {"XHNo", "XHNo"},
    {"PRTCode", "PRTCode"},
    {"PrtCodeName", "PrtCodeName"},
    {"PRTspec", "PRTspec"},
    {"PRTOrderQty", "PRTOrderQty"},
    {"PRTMF", "PRTMF"},
    {"PRTKZ", "PRTKZ"},
    {"Sorddefstr1", "Sorddefstr1"},
    {"Sorddefstr2", "Sorddefstr2"},
    {"SOrddefstr4", "SOrddefstr4"},
    {"PRTColor", "PRTColor"},
    {"OrderUnit", "OrderUnit"},
    {"PrtPrice", "PrtPrice"},
    {"SordQty1", "SordQty1"},
    {"SordQty3", "SordQty3"},
    {"SordQty4", "SordQty4"},
    {"SordQty5", "SordQty5"},
    {"PriceUnit", "PriceUnit1"},
    {"Sorddefstr10", "SubId"},
};

// The contract's second and third parties become the invoice's first and second, as in the
// shipping plan. Bank fields are not part of this list; the account can be chosen with its own
// button.
const QList<ShipFill> kOrderHeaderFill = {
    {"ConNo", "ConNo"},
    {"OrderNo", "OrderNo"},
    {"CustomerNoName", "CustomerNoName"},
    {"OrdPerson2", "OrdPerson2"},
    {"KHConNo", "KHConNo"},
    {"ConPerson1", "ConPerson2"},
    {"ConPerson2", "ConPerson3"},
    {"conDefstr1", "conDefstr2"},
    {"conDefstr2", "conDefstr6"},
    {"OrdDefStr4", "Payment"},
    {"OrdDefStr5", "PriceNote"},
    {"OrdDefStr6", "ShippMent"},
    {"OrdDefStr10", "condefstr10"},
};

// Used for a whole order and for a single line picked in the grid. Here Sorddefstr10 takes the
// order line's SubId, whereas a fill from a plan stores the plan line's SubId in the same field.
const QList<ShipFill> kOrderLineFill = {
    {"XHNo", "XHNo"},
    {"PRTCode", "MPRTCode"},
    {"PrtCodeName", "MPRTCodeName"},
    {"PRTspec", "MPRTSpec"},
    {"PRTOrderQty", "PRTOrderQty"},
    {"PRTMF", "MPRTMF"},
    {"PRTKZ", "MPRTKZ"},
    {"Sorddefstr1", "Sorddefstr1"},
    {"Sorddefstr2", "Sorddefstr2"},
    {"SOrddefstr4", "SOrddefstr4"},
    {"PRTColor", "PRTColor"},
    {"OrderUnit", "OrderUnit"},
    {"PrtPrice", "PrtPrice"},
    {"PriceUnit", "PriceUnit1"},
    {"SordQty1", "PRTOrderQty"},
    {"Sorddefstr10", "SubId"},
};

// Ignores case because the same field occurs as OrdDefStr, orddefstr and Sorddefstr or SOrddefstr
// in the lists and tables.
bool same(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

}  // namespace

// Joins a letter for the type, the short name and the last two digits of the year, all in upper
// case: 内销, abc and 2025 give QABC25. The running number is added by the caller.
QString InvoiceNumberPrefix(const QString& invoiceType, const QString& shortName, int year)
{
    // Every type other than 内销 gets K, a blank one too; CheckBeforeSave turns away a blank type
    // before a number is made.
    const QString kind = invoiceType.trimmed() == kDomestic ? QStringLiteral("Q") : QStringLiteral("K");
    // The year is padded to two digits, so 2007 gives 07 rather than 7.
    return (kind + shortName.trimmed() + QStringLiteral("%1").arg(year % 100, 2, 10, QLatin1Char('0'))).toUpper();
}

TfrmOrderInPut_FB::TfrmOrderInPut_FB(QWidget* owner) : TfrmShipInPutBase(invoiceDesign(), owner)
{
    // Filled by the pickers only: the plan and order a fill came from.
    for (const char* f : {"CYNO", "OrderNo", "OrdDefStr8"})
        if (auto* e = qobject_cast<QLineEdit*>(headerControl(QString::fromUtf8(f))))
            e->setReadOnly(true);
    // A placeholder, since the real number is drawn only in WriteHeader; an invoice abandoned
    // before saving uses none up.
    setHeaderText(QStringLiteral("InvoiceNo"), kInvoiceAutoNumber);
    // Starting with no choice makes the user pick a type, as CheckBeforeSave refuses an empty one.
    if (auto* type = qobject_cast<QComboBox*>(headerControl(QStringLiteral("OrdDefStr15"))))
        type->setCurrentIndex(-1);
    // A committed cell edit is passed on by field name. The row is checked first, and Order_Sub is
    // moved to it because LineEdited recalculates the current line, which need not be the edited
    // one.
    ui::connectGuarded(Tv1, &ui::GridTableView::editCommitted, this, [this](ui::GridColumn* c, int row) {
        if (!c || row < 0 || row >= Order_Sub.recordCount())
            return;
        Order_Sub.moveTo(row);
        LineEdited(c->fieldName());
    });
}

// The type decides the first letter of the invoice number, so it must not change once a number has
// been given.
void TfrmOrderInPut_FB::lockType(bool locked)
{
    if (QWidget* type = headerControl(QStringLiteral("OrdDefStr15")))
        type->setEnabled(!locked);
}

// ---------------------------------------------------------------- fills and pickers

void TfrmOrderInPut_FB::ButtonClicked(const QString& field)
{
    // Each branch below changes the header or a line, so a dialog opened for viewing ignores its
    // buttons.
    if (viewOnly())
        return;
    if (same(field, "CYNO"))
        CYNOBtnClick();
    else if (same(field, "OrderNo"))
        orderNoBtnClick();
    else if (same(field, "OrdDefStr8"))
        OrdDefStr8BtnClick();
    else if (same(field, "PrtCodeName")) {
        // Asks for the SubId, as one order line is to fill one invoice line; the order button asks
        // for the MainId instead.
        const QString subId = PickOrderLine(QStringLiteral("SubId"));
        if (!subId.isEmpty())
            FillLineFromOrderLine(subId);
    } else if (same(field, "PriceUnit")) {
        // The currency list carries the exchange rates: kept by "高权限" only.
        const auto pick = PickZdyItem(QStringLiteral("PriceUnit"), QStringLiteral("价格单位"),
                                      [](TfrmZDYHelp& z) { z.ReadOnlyMode = !HasHighRights(); });
        if (!pick)
            return;
        // Only the currency changes here. The amount stays as it is, without conversion, and the
        // rate is settled when the receivables are posted.
        Order_Sub.edit();
        Order_Sub.field(QStringLiteral("PriceUnit")).setValue(pick->name);
        Order_Sub.post();
    }
}

void TfrmOrderInPut_FB::CYNOBtnClick()
{
    const QString key = PickShippingPlan();
    if (!key.isEmpty())
        FillFromPlan(key);
}

void TfrmOrderInPut_FB::orderNoBtnClick()
{
    const QString key = PickOrderLine(QStringLiteral("MainId"));
    if (!key.isEmpty())
        FillFromOrder(key);
}

// A key that finds no plan lines returns before anything is touched, so the header and lines
// already shown remain.
void TfrmOrderInPut_FB::FillFromPlan(const QString& planMainId)
{
    const db::RowSet rows = ADOTemp.connection().select(QString::fromUtf8(kPlanLinesSql),
                                                        {{QStringLiteral("MainId"), planMainId.trimmed()}});
    if (rows.rowCount() == 0)
        return;
    FillHeader(rows, 0, kPlanHeaderFill);
    const QString type = rows.text(0, rows.indexOf(u"MPRTType")).trimmed();
    // Remembered for SetBankAccount, which then searches only contracts of this type. A plan
    // without a contract, or one whose type is blank, counts as 外销.
    MPRTTYpe = type.isEmpty() ? kExport : type;
    ReplaceLines(rows, kPlanLineFill);
    // Has to come after ReplaceLines, because the plan's fill list brings quantity and price but
    // no amount.
    recomputeLines();
}

void TfrmOrderInPut_FB::FillFromOrder(const QString& orderMainId)
{
    // The shared query ends before its condition, so the caller adds one: the whole order here, a
    // single line in FillLineFromOrderLine.
    const db::RowSet rows =
        ADOTemp.connection().select(QString::fromUtf8(kOrderLinesSql) + QStringLiteral(" where M.MainId=:MainId order by S.SubId"),
                                    {{QStringLiteral("MainId"), orderMainId.trimmed()}});
    if (rows.rowCount() == 0)
        return;
    FillHeader(rows, 0, kOrderHeaderFill);
    setHeaderText(QStringLiteral("CYNO"), {});  // filled from no plan
    ReplaceLines(rows, kOrderLineFill);
    recomputeLines();
}

void TfrmOrderInPut_FB::recomputeLines()
{
    // A fill's amounts follow from quantity and price, as on every line typed.
    for (int r = 0; r < Order_Sub.recordCount(); ++r) {
        Order_Sub.moveTo(r);
        // Naming the quantity as the edited field makes LineEdited compute the amount from the
        // price; naming the amount would overwrite the price instead.
        LineEdited(QStringLiteral("SordQty1"));
    }
    // The loop ends on the last line, so the user is put back on the first.
    if (!Order_Sub.isEmpty())
        Order_Sub.first();
}

// Overwrites the current invoice line with one order line and needs such a line to exist. The
// invoice header stays unchanged, even if the line belongs to another order.
void TfrmOrderInPut_FB::FillLineFromOrderLine(const QString& orderSubId)
{
    if (Order_Sub.isEmpty())
        return;
    const db::RowSet rows =
        ADOTemp.connection().select(QString::fromUtf8(kOrderLinesSql) + QStringLiteral(" where S.SubId=:SubId"),
                                    {{QStringLiteral("SubId"), orderSubId.trimmed()}});
    if (rows.rowCount() == 0)
        return;
    Order_Sub.edit();
    for (const ShipFill& f : kOrderLineFill) {
        if (same(QString::fromUtf8(f.to), "XHNo"))
            continue;  // the line keeps its place in the invoice
        const int col = rows.indexOf(QString::fromUtf8(f.from));
        // A null in the order clears the field, so nothing of the product shown before is left on
        // the line.
        const QVariant v = rows.isNull(0, col) ? QVariant() : rows.value(0, col);
        Order_Sub.field(QString::fromUtf8(f.to)).setValue(v.typeId() == QMetaType::QString ? QVariant(v.toString().trimmed()) : v);
    }
    // The copied values are posted before the amount is worked out, because LineEdited opens and
    // posts an edit of its own.
    Order_Sub.post();
    LineEdited(QStringLiteral("SordQty1"));
}

void TfrmOrderInPut_FB::OrdDefStr8BtnClick()
{
    const auto pick = PickZdyItem(QStringLiteral("BankNo"), QStringLiteral("银行账号"));
    if (pick)
        SetBankAccount(pick->name);
}

// Puts the account in the header and looks up its bank among the contracts.
void TfrmOrderInPut_FB::SetBankAccount(const QString& account)
{
    setHeaderText(QStringLiteral("OrdDefStr8"), account.trimmed());
    // The latest contract naming the account gives its bank; of the plan's contract type
    // when a plan was filled in, else of any type.
    QString sql = QStringLiteral("select BankName, BankAddress, BankSelfFastNo from JYOrderCon_Main where BankNo=:No");
    db::Params params{{QStringLiteral("No"), account.trimmed()}};
    // The type is bound as a parameter only when its condition was added, so statement and
    // parameters stay in step.
    if (!MPRTTYpe.trimmed().isEmpty()) {
        sql += QStringLiteral(" and MPRTType=:Type");
        params.append({QStringLiteral("Type"), MPRTTYpe.trimmed()});
    }
    const db::RowSet r = ADOTemp.connection().select(sql + QStringLiteral(" order by FillTime desc, MainId desc"), params);
    // Reads the first row, which the descending sort makes the latest contract. If there is none,
    // all three bank fields are blanked, so the details of the account chosen before do not stay
    // beside the new one.
    const auto value = [&](int col) { return r.rowCount() == 0 || r.isNull(0, col) ? QString() : r.text(0, col).trimmed(); };
    setHeaderText(QStringLiteral("OrdDefStr9"), value(0));
    setHeaderText(QStringLiteral("OrdDefStr12"), value(1));
    setHeaderText(QStringLiteral("OrdDefStr11"), value(2));
}

// ---------------------------------------------------------------- lines

void TfrmOrderInPut_FB::LineEdited(const QString& field)
{
    // Without a current line there is nothing to edit or post.
    if (Order_Sub.isEmpty())
        return;
    const double qty = lineNumber(QStringLiteral("SordQty1"));
    Order_Sub.edit();
    // The amount is rounded once, the same whichever of the three was typed last; a typed
    // amount keeps its cents and gives the price.
    if (same(field, "SordQty1") || same(field, "PrtPrice")) {
        Order_Sub.field(QStringLiteral("Prtmoney")).setValue(ShipLineAmount(qty, lineNumber(QStringLiteral("PrtPrice"))));
    } else if (same(field, "Prtmoney")) {
        // An amount typed as 100 for a quantity of 3 stays 100.00 and sets the price to 33.333…;
        // the amount is not recalculated from that price.
        const double amount = db::RoundMoney(lineNumber(QStringLiteral("Prtmoney")));
        Order_Sub.field(QStringLiteral("Prtmoney")).setValue(amount);
        // With no positive quantity the division is skipped and the price stays as it was.
        if (qty > 0)
            Order_Sub.field(QStringLiteral("PrtPrice")).setValue(amount / qty);
    }
    Order_Sub.post();
}

void TfrmOrderInPut_FB::AppendLine()
{
    // The currency must be read before the append, which makes the new, empty line the current
    // one. The new line thus takes the currency of the line the user was on, or none in an empty
    // invoice.
    const QString currency = Order_Sub.isEmpty() ? QString() : lineText(QStringLiteral("PriceUnit"));
    const int count = Order_Sub.recordCount();
    Order_Sub.append();
    // The line number is the count before the append plus one: after three lines comes 4.
    Order_Sub.field(QStringLiteral("XHNo")).setValue(count + 1);
    Order_Sub.field(QStringLiteral("PriceUnit")).setValue(currency);
    Order_Sub.post();
}

// ---------------------------------------------------------------- loading

void TfrmOrderInPut_FB::AfterLoad(const db::Query& main)
{
    // A stored type that is not among the choices gives index -1 and shows as blank, so the user
    // has to choose again before saving.
    if (auto* type = qobject_cast<QComboBox*>(headerControl(QStringLiteral("OrdDefStr15"))))
        type->setCurrentIndex(type->findText(main.field(QStringLiteral("OrdDefStr15")).asString().trimmed()));
    lockType(EditState != 0);
}

// The copy is to get a number of its own, so the placeholder returns and the type, which shapes
// that number, can be chosen again.
void TfrmOrderInPut_FB::AfterCopy()
{
    setHeaderText(QStringLiteral("InvoiceNo"), kInvoiceAutoNumber);
    lockType(false);
}

// ---------------------------------------------------------------- saving

QString TfrmOrderInPut_FB::CheckBeforeSave()
{
    // The first rule broken gives the message. The checks that walk the lines leave Order_Sub on
    // the failing one.
    if (Order_Sub.isEmpty())
        return kInvoiceNoLines;
    if (headerText(QStringLiteral("OrdDefStr10")).trimmed().isEmpty())
        return kInvoiceNoShortName;
    // The receivables are posted to the customer's account: no account without a name.
    if (headerText(QStringLiteral("CustomerNoName")).trimmed().isEmpty())
        return kInvoiceNoCustomer;
    if (headerText(QStringLiteral("OrderNo")).trimmed().isEmpty())
        return kInvoiceNoOrder;
    if (headerText(QStringLiteral("ConNo")).trimmed().isEmpty())
        return kInvoiceNoContract;
    for (int r = 0; r < Order_Sub.recordCount(); ++r) {
        Order_Sub.moveTo(r);
        if (lineText(QStringLiteral("PrtCodeName")).isEmpty())
            return kInvoiceNoProduct;
    }
    auto* type = qobject_cast<QComboBox*>(headerControl(QStringLiteral("OrdDefStr15")));
    if (!type || type->currentText().trimmed().isEmpty())
        return kInvoiceNoType;
    // A line without an amount would post an empty receivable.
    MoneyLedger ledger(ADOTemp.connection(), DName);
    // Only when this holds are the rates booked for EditMainId read; otherwise the map stays empty
    // and every currency needs a rate from the ledger.
    const bool resave = EditState == 1 && CopyMode != 99;
    const QHash<QString, double> saved =
        resave ? savedInvoiceRates(ADOTemp.connection(), EditMainId) : QHash<QString, double>();
    for (int r = 0; r < Order_Sub.recordCount(); ++r) {
        Order_Sub.moveTo(r);
        // The test is made on the rounded amount, so 0.004 counts as zero and is refused. Rows
        // count from 0, hence the one added for the message.
        if (db::RoundMoney(lineNumber(QStringLiteral("Prtmoney"))) == 0.0)
            return kInvoiceZeroAmount.arg(r + 1);
        const QString currency = lineText(QStringLiteral("PriceUnit"));
        // A currency already booked on this invoice needs no current rate, so an old invoice can
        // still be saved after its currency has left the rate list. The key is trimmed and in
        // upper case like those of the map.
        if (!saved.contains(currency.trimmed().toUpper()) && !ledger.ExchangeRate(currency))
            return kInvoiceNoRate.arg(currency);
    }
    return {};
}

QString TfrmOrderInPut_FB::CheckStored(const db::Record& main)
{
    // Voided at another station since the dialog opened, or brought back there already.
    const bool isVoid = main.field(QStringLiteral("status")).asString().trimmed() == QLatin1String("1");
    // Restoring requires a voided invoice and an ordinary save one that is not; the state stored
    // now decides, not the one loaded earlier.
    if (restoreMode())
        return isVoid ? QString() : kInvoiceNotVoid;
    return isVoid ? kInvoiceVoided : QString();
}

bool TfrmOrderInPut_FB::WriteHeader(db::Record& main, bool isNew)
{
    auto* type = qobject_cast<QComboBox*>(headerControl(QStringLiteral("OrdDefStr15")));
    const QString invoiceType = type ? type->currentText().trimmed() : QString();
    main.setValue(QStringLiteral("OrdDefStr15"), invoiceType);
    // Written on every save, which is also what brings a voided invoice back when it is restored.
    // CheckStored keeps an ordinary save from doing so.
    main.setValue(QStringLiteral("status"), QStringLiteral("0"));
    // An existing invoice keeps its number, even if the customer's short name has changed since.
    if (!isNew)
        return true;
    // The year of the save, from the server's clock now, not of the day the dialog opened.
    const int year = GetServerDateTime(ADOTemp).date().year();
    const QString prefix = InvoiceNumberPrefix(invoiceType, headerText(QStringLiteral("OrdDefStr10")), year);
    QString number;
    // Without a number the header cannot be completed, so the user is told and false is returned.
    if (!GetNextNumber(ADOTemp, number, prefix, QStringLiteral("JYOrderCon_Main"), 3, 0)) {
        ui::showMessage(kShipNoMainKey);
        return false;
    }
    numberBefore_ = headerText(QStringLiteral("InvoiceNo"));
    number = number.trimmed().toUpper();
    main.setValue(QStringLiteral("InvoiceNo"), number);
    // The header must show the real number too, not just the record; SaveFailed puts the
    // placeholder back if the save does not go through.
    setHeaderText(QStringLiteral("InvoiceNo"), number);
    return true;
}

// With no EditMainId the invoice is not stored yet, so the number shown must not look as if it
// were taken. An invoice that has a key keeps its number on show.
void TfrmOrderInPut_FB::SaveFailed()
{
    if (EditMainId.trimmed().isEmpty())
        setHeaderText(QStringLiteral("InvoiceNo"), kInvoiceAutoNumber);
}

void TfrmOrderInPut_FB::WriteLine(db::Record& line)
{
    line.setValue(QStringLiteral("OrderNo"), headerText(QStringLiteral("OrderNo")).trimmed());
    // PRTOrderQty, SordQty2 and SordQty6 have no grid column, so they are written from the line's
    // data here.
    for (const char* f : {"PRTOrderQty", "PrtPrice", "SordQty1", "SordQty2", "SordQty3", "SordQty4", "SordQty5",
                          "SordQty6", "SordQty7"})
        line.setValue(QString::fromUtf8(f), lineNumber(QString::fromUtf8(f)));
    // The amount as shown, in cents: the receivable posts this same value.
    line.setValue(QStringLiteral("Prtmoney"), db::RoundMoney(lineNumber(QStringLiteral("Prtmoney"))));
    // A line's rate is its currency's: a line in another currency now is booked at the day's.
    if (line.state() == db::Record::State::Edit) {
        // The table is asked for the currency last stored, to compare it with the one on the line
        // now.
        const db::RowSet stored = line.connection().select(
            QStringLiteral("select PriceUnit from JYOrderFB_Sub where SubId=:s"),
            {{QStringLiteral("s"), line.field(QStringLiteral("SubId")).value()}});
        // Clearing the rate keeps it from passing to another currency. If a USD line at 7.1 became
        // EUR and kept its rate, savedInvoiceRates would read 7.1 as the rate of EUR.
        if (stored.rowCount() > 0
            && stored.text(0, 0).trimmed().compare(lineText(QStringLiteral("PriceUnit")).trimmed(), Qt::CaseInsensitive) != 0)
            line.setNull(QStringLiteral("HuiLv"));
    }
    for (const char* f : {"PriceUnit", "Sorddefstr10"})
        line.setValue(QString::fromUtf8(f), lineText(QString::fromUtf8(f)));
    // These fields come from the fill and have no grid column, so they are copied from the data
    // set as they are.
    for (const char* f : {"PRTCode", "Sorddefstr1", "Sorddefstr2"})
        line.setValue(QString::fromUtf8(f), Order_Sub.field(QString::fromUtf8(f)).value());
}

// Works from the lines as stored, not from the grid, so each receivable agrees with its invoice
// line. False means that a line could not be posted; nothing done before that point is undone
// here.
bool TfrmOrderInPut_FB::AfterLinesSaved(db::Connection& conn, const QString& mainId)
{
    MoneyLedger ledger(conn, DName);
    const QString party = headerText(QStringLiteral("CustomerNoName")).trimmed();
    const db::RowSet lines = conn.select(QStringLiteral("select SubId, SordQty1, OrderUnit, PrtPrice, Prtmoney, PriceUnit"
                                                        " from JYOrderFB_Sub where MainId=:MainId order by SubId"),
                                         {{QStringLiteral("MainId"), mainId}});
    QStringList keys;
    for (int r = 0; r < lines.rowCount(); ++r)
        keys << lines.text(r, 0).trimmed();
    // Must come before the ledger entries are removed, because for lines without a stored rate
    // those entries may be the only record of it.
    const QHash<QString, double> savedRates = savedInvoiceRates(conn, mainId);
    // Entries of lines gone, or of the customer before a change, leave their accounts.
    ledger.RemoveSourceEntriesExcept(LedgerKind::InvoiceReceivable, mainId, party, keys);
    ui::DatePicker* date = datePicker(QStringLiteral("OrdDate"));
    // A date left unchecked gives an empty text, which is posted below as a null date.
    const QString day = date && date->isChecked() ? db::toDbDateTime(date->dateTime().date()) : QString();
    for (int r = 0; r < lines.rowCount(); ++r) {
        const QString currency = lines.isNull(r, 5) ? QString() : lines.text(r, 5).trimmed();
        const auto kept = savedRates.constFind(currency.trimmed().toUpper());
        // The booked rate has precedence: if the invoice holds USD at 7.1, a USD line added later
        // is posted at 7.1 too, whatever the rate is now. The ledger's current rate serves only
        // currencies new to the invoice.
        const auto rate = kept != savedRates.cend() ? std::optional<double>(*kept) : ledger.ExchangeRate(currency);
        // CheckBeforeSave has tested for this already, but the rate is looked up anew here and may
        // be gone by now.
        if (!rate) {
            ui::showMessage(kInvoiceNoRate.arg(currency));
            return false;
        }
        LedgerPosting p;
        p.kind = LedgerKind::InvoiceReceivable;
        p.sourceKey = mainId;
        // The line's SubId identifies the entry within the invoice, and the same keys told
        // RemoveSourceEntriesExcept which entries to leave.
        p.sourceLine = keys[r];
        p.party = party;
        p.mainId = mainId;
        p.date = day.isEmpty() ? QVariant() : QVariant(day);
        p.qty = lines.value(r, 1);
        p.unit = lines.isNull(r, 2) ? QString() : lines.text(r, 2);
        p.price = lines.value(r, 3);
        p.amount = lines.value(r, 4);
        p.currency = currency;
        p.rate = *rate;
        if (!ledger.PostLedgerEntry(p))
            return false;
        // Storing the rate on the line closes the circle: the next save finds it through
        // savedInvoiceRates and posts at the same rate.
        conn.execute(QStringLiteral("update JYOrderFB_Sub set HuiLv=:r where SubId=:s"),
                     {{QStringLiteral("r"), *rate}, {QStringLiteral("s"), keys[r]}});
    }
    // Logged only after every line has been posted, so a restore that stops halfway does not reach
    // this entry.
    if (restoreMode())
        WriteSysLog(conn, caption(), QStringLiteral("发票撤销作废"),
                    QStringLiteral("发票单号：") + headerText(QStringLiteral("InvoiceNo")).trimmed());
    return true;
}
