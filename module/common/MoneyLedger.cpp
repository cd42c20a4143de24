/*
 * Keeps generated payable and receivable entries in step with the records they come from, and the
 * party accounts' totals in step with the entries. A table of rules, one per kind, says how an
 * entry is numbered, named, priced and removed. Posting opens the party's account, finds or
 * numbers the entry, stores its terms, writes the amount and then sums the account anew; removing
 * deletes first and sums afterwards. Totals are rebuilt from the entries, so a change to an entry
 * must be followed by a re-sum of its account. The caller supplies the connection and the
 * transaction around the calls.
 */
#include "module/common/MoneyLedger.h"

#include "module/common/DispatchReceivable.h"
#include "platform/data/Money.h"
#include "module/common/U_Fun.h"
#include "platform/data/Number.h"
#include "platform/data/Record.h"
#include "platform/ui/Dialogs.h"

#include <cmath>

namespace
{

const QString kPayableType = QStringLiteral("应付款登记");
const QString kReceivableType = QStringLiteral("应收款登记");
const QString kPayableFlag = QStringLiteral("应付付");
const QString kReceivableFlag = QStringLiteral("应收收");
const QString kGenerated = QStringLiteral("自动生成");
const QString kEntryTable = QStringLiteral("YF_Money_CR");

LedgerKindRule rule(LedgerKind kind, const char* prefix, QStringList names, LedgerSide side, LedgerAmount amount,
                    const QString& currency, const QString& noNumber)
{
    LedgerKindRule r;
    r.kind = kind;
    r.prefix = QString::fromLatin1(prefix);
    r.names = std::move(names);
    r.side = side;
    r.amount = amount;
    r.currency = currency;
    r.noNumber = noNumber;
    return r;
}

// Prefix and name together tell the kinds apart, since neither does alone: greige and yarn
// arrivals share PF, dyeing moves and batch fees share 染费. A new kind needs a pair that no other
// has.
QList<LedgerKindRule> buildRules()
{
    const QString greigeNoNumber = QStringLiteral("取坯布应付最大号失败!");
    const QString dyeNoNumber = QStringLiteral("取染费应付最大号失败!");
    QList<LedgerKindRule> r;
    r.append(rule(LedgerKind::GreigeArrival, "PF", {QStringLiteral("坯布费用")}, LedgerSide::Payable,
                  LedgerAmount::PriceTimesQty, kLedgerBaseCurrency, greigeNoNumber));
    r.append(rule(LedgerKind::YarnArrival, "PF", {QStringLiteral("纱线费用")}, LedgerSide::Payable,
                  LedgerAmount::PriceTimesQty, kLedgerBaseCurrency, greigeNoNumber));
    r.append(rule(LedgerKind::YarnSentOn, "SQ", {QStringLiteral("染纱费")}, LedgerSide::Payable,
                  LedgerAmount::PriceTimesQty, kLedgerBaseCurrency, greigeNoNumber));

    LedgerKindRule vat = rule(LedgerKind::VatFee, "GF", {QStringLiteral("缸费")}, LedgerSide::Payable,
                              LedgerAmount::Aggregate, kLedgerBaseCurrency, QStringLiteral("取缸费应付最大号失败!"));
    // Qty is the number of rows with a fee. The Money column is not what gets stored:
    // applyAggregate takes only Qty and PS from this query and builds the amount from
    // amountRowsSql.
    vat.aggregateSql = QStringLiteral("select count(*) as Qty, 0 as PS, isnull(sum(GangFee),0) as Money"
                                      " from Contract_Cloth_LLMx where DHId=:Key and GangFee>0");
    // The constant 1 fits the fee to aggregateAmount, which multiplies the two columns of a row.
    vat.amountRowsSql = QStringLiteral("select GangFee, 1 from Contract_Cloth_LLMx where DHId=:Key and GangFee>0");
    r.append(vat);

    // Dyeing fees are spelled as the batch fees of the same dye houses.
    r.append(rule(LedgerKind::DyeingMove, "RF", {QStringLiteral("染费")}, LedgerSide::Payable,
                  LedgerAmount::PriceTimesQty, kLedgerBaseCurrencyWord, dyeNoNumber));

    LedgerKindRule weaving =
        rule(LedgerKind::YarnWeaving, "PJ", {QStringLiteral("纱线后加工费")}, LedgerSide::Payable,
             LedgerAmount::Aggregate, kLedgerBaseCurrency, QStringLiteral("取坯布加工费应付最大号失败!"));
    weaving.aggregateSql = QStringLiteral("select isnull(sum(TPQty),0) as Qty, 0 as PS,"
                                          " isnull(sum(TPQty*JGPrice),0) as Money"
                                          " from ContractSX_Cloth_LLMx where DHId=:Key");
    weaving.amountRowsSql = QStringLiteral("select TPQty, JGPrice from ContractSX_Cloth_LLMx where DHId=:Key");
    r.append(weaving);

    LedgerKindRule batch = rule(LedgerKind::BatchFee, "RJ", {QStringLiteral("染费"), QStringLiteral("加工费")},
                                LedgerSide::Payable, LedgerAmount::PriceTimesQty, kLedgerBaseCurrencyWord, dyeNoNumber);
    // Later postings then stamp Editer and EditTime and leave Filler with whoever created the
    // entry.
    batch.stampEditor = true;
    r.append(batch);

    LedgerKindRule dispatch =
        rule(LedgerKind::DispatchReceivable, "CS", {QStringLiteral("销售金额")}, LedgerSide::Receivable,
             LedgerAmount::Aggregate, QString(), QStringLiteral("取成品应收最大号失败!"));
    // The rows of the order's re-sum (PostOrderReceivables) that count in the entry of :Unit;
    // the ledger creates an entry with them and the checks compare with them.
    dispatch.aggregateByUnitSql = QStringLiteral("select round(isnull(sum(D.Q),0),2) as Qty, count(*) as PS, 0 as Money"
                                                 " from (")
                                  + ReceivableRowsSql(QStringLiteral("Key")) + QStringLiteral(") D where D.U=:Unit");
    // One source has an entry per unit. The kind has no amountRowsSql, so posting does not write
    // its Money; Qty, not Money, therefore has to decide whether the entry goes.
    dispatch.perUnit = true;
    dispatch.fillerOnCreate = true;
    dispatch.goneAtZeroQty = true;
    dispatch.dropEmptyAccount = true;
    dispatch.rateFromReceipt = true;
    r.append(dispatch);

    LedgerKindRule invoice = rule(LedgerKind::InvoiceReceivable, "YS", {QStringLiteral("销售金额")},
                                  LedgerSide::Receivable, LedgerAmount::Given, QString(), QStringLiteral("生成应收款失败!"));
    invoice.perLine = true;
    r.append(invoice);
    return r;
}

// Null, invalid and unreadable values count as 0; use given where a missing value must differ from
// a zero.
double number(const QVariant& v)
{
    return v.isNull() || !v.isValid() ? 0.0 : v.toDouble();
}

bool given(const QVariant& v)
{
    return v.isValid() && !v.isNull();
}

} // namespace

bool IsBaseCurrency(const QString& currency)
{
    static const QStringList base{QString(), kLedgerBaseCurrency, QStringLiteral("¥"), QStringLiteral("RMB"),
                                  QStringLiteral("CNY"), kLedgerBaseCurrencyWord};
    return base.contains(currency.trimmed(), Qt::CaseInsensitive);
}

const QList<LedgerKindRule>& LedgerKindRules()
{
    // Built on the first call and not changed afterwards, so references to its rules stay valid.
    static const QList<LedgerKindRule> rules = buildRules();
    return rules;
}

const LedgerKindRule& LedgerRuleOf(LedgerKind kind)
{
    for (const LedgerKindRule& r : LedgerKindRules())
        if (r.kind == kind)
            return r;
    throw db::DbError(QStringLiteral("unknown ledger kind"));
}

MoneyLedger::MoneyLedger(db::Connection& conn, const QString& operatorName)
    : conn_(conn), operator_(operatorName.trimmed()), query_(conn)
{
}

// For BatchFee this asks for a YFID starting with RJ and a YFName of 染费 or 加工费. It narrows the
// searches, updates and deletions by source below, so changing a rule's prefix or names loses hold
// of entries already stored.
QString MoneyLedger::kindCondition(const LedgerKindRule& rule) const
{
    QStringList names;
    for (const QString& n : rule.names)
        names << db::quoted(n);
    return QStringLiteral("YFID like %1 and YFName in (%2)")
        .arg(db::quoted(rule.prefix + QStringLiteral("%")), names.join(u','));
}

// Keyed by the currency trimmed and in upper case, a null one under the empty text. The first
// usable rate wins: rows USD 0, USD 7.1, usd 7.2 give 7.1 for USD.
QHash<QString, double> MoneyLedger::SavedRates(LedgerKind kind, const QString& sourceKey)
{
    QHash<QString, double> rates;
    if (sourceKey.trimmed().isEmpty())
        return rates;
    const db::RowSet saved =
        conn_.select(QStringLiteral("select BZType, HuiLv from YF_Money_CR where YFTypeId=:Key and ")
                         + kindCondition(LedgerRuleOf(kind)) + QStringLiteral(" order by SubId, YFID"),
                     {{QStringLiteral("Key"), sourceKey.trimmed()}});
    for (int r = 0; r < saved.rowCount(); ++r) {
        const QString currency = saved.isNull(r, 0) ? QString() : saved.text(r, 0).trimmed().toUpper();
        const double rate = saved.isNull(r, 1) ? 0.0 : saved.toFloat(r, 1);
        if (rate > 0 && std::isfinite(rate) && !rates.contains(currency))
            rates.insert(currency, rate);
    }
    return rates;
}

int MoneyLedger::AccountOf(const QString& party)
{
    const db::RowSet rs = conn_.select(QStringLiteral("select CRID from YF_Money_KC where FactoryName=:Name"),
                                       {{QStringLiteral("Name"), party.trimmed()}});
    return rs.rowCount() > 0 ? int(rs.toInt(0, 0)) : -1;
}

// The side matters only for a new account; one found by name is returned as it is. The counter is
// raised between two look-ups, so when the second finds an account, that number is left unused.
int MoneyLedger::OpenPartyAccount(const QString& party, LedgerSide side)
{
    const QString name = party.trimmed();
    if (name.isEmpty())
        throw db::DbError(QStringLiteral("a ledger account needs a party name"));
    int crid = AccountOf(name);
    if (crid >= 0)
        return crid;
    // The counter row stays locked until the caller's transaction ends, so the second
    // look-up sees any account another station opened meanwhile.
    conn_.execute(QStringLiteral("Update YF_Money_CRID set CRID=CRID+1"));
    crid = AccountOf(name);
    if (crid >= 0)
        return crid;
    // Read after our own increment while the row is locked, so no other station can get the same
    // number.
    crid = int(conn_.select(QStringLiteral("select CRID from YF_Money_CRID")).toInt(0, 0));
    conn_.execute(QStringLiteral("insert into YF_Money_KC (CRID, FactoryName, ZdyStr1, KCMoney, KCBBMoney)"
                                 " values (:CRID, :Name, :Side, 0, 0)"),
                  {{QStringLiteral("CRID"), crid},
                   {QStringLiteral("Name"), name},
                   {QStringLiteral("Side"), side == LedgerSide::Payable ? kPayableFlag : kReceivableFlag}});
    return crid;
}

// Rows without a positive rate are passed over, in ZDYNo order. Nothing is answered when none is
// left, so the caller has to tell that from a rate of 1.
std::optional<double> MoneyLedger::ExchangeRate(const QString& currency)
{
    if (IsBaseCurrency(currency))
        return 1.0;
    const db::RowSet rs = conn_.select(QStringLiteral("select Note from KH_Zdy where Type='PriceUnit' and ZDYName=:Name"
                                                      " order by ZDYNo"),
                                       {{QStringLiteral("Name"), currency.trimmed()}});
    for (int i = 0; i < rs.rowCount(); ++i) {
        const double rate = rs.isNull(i, 0) ? 0.0 : db::numberOr(rs.text(i, 0));
        if (rate > 0)
            return rate;
    }
    return std::nullopt;
}

// Sums everything again instead of adding a difference, so calling it twice does no harm. QtyFlag
// is the factor of an entry's share: 100 with flag 1 adds 100.
void MoneyLedger::RecomputeAccountTotals(int crid, const QList<db::Step>& before)
{
    // The entries are in cents; their float sum is not, until rounded once. Writes that go
    // before the sums share their round trip.
    const db::Params key{{QStringLiteral("CRID"), crid}};
    const db::StepsResult r = conn_.runSteps(
        before + QList<db::Step>{{QStringLiteral("select isnull(Sum(Money*QtyFlag),0), isnull(Sum(BBMoney*QtyFlag),0)"
                                                 " from YF_Money_CR where CRID=:CRID"),
                                  key}});
    // The sum query must stay the last step, after the writes in before, as its result is picked
    // by position.
    const db::RowSet sums = r.results.last().rows.value_or(db::RowSet());
    conn_.execute(QStringLiteral("Update YF_Money_KC Set KCMoney=:Money, KCBBMoney=:Base where CRID=:CRID"),
                  {{QStringLiteral("Money"), db::RoundMoney(number(sums.value(0, 0)))},
                   {QStringLiteral("Base"), db::RoundMoney(number(sums.value(0, 1)))},
                   {QStringLiteral("CRID"), crid}});
}

// A given MainId wins; otherwise the lowest one with the order number is taken. Empty when the
// posting has neither or the number matches no order.
QString MoneyLedger::orderMainId(const LedgerPosting& p)
{
    if (!p.mainId.trimmed().isEmpty())
        return p.mainId.trimmed();
    if (p.orderNo.trimmed().isEmpty())
        return {};
    const db::RowSet rs =
        conn_.select(QStringLiteral("select MainId from JYOrder_Main where OrderNo=:No order by MainId"),
                     {{QStringLiteral("No"), p.orderNo.trimmed()}});
    return rs.rowCount() > 0 ? rs.text(0, 0).trimmed() : QString();
}

// The party belongs to the key, so after a change of party the old entry is not found and posting
// makes a new one; applyAggregate then clears the old one for kinds with row amounts. Should
// several match, the lowest YFID is used.
QString MoneyLedger::findEntry(const LedgerKindRule& rule, const LedgerPosting& p)
{
    db::Params params{{QStringLiteral("Party"), p.party.trimmed()}, {QStringLiteral("Key"), p.sourceKey.trimmed()}};
    QString sql = QStringLiteral("select YFID from YF_Money_CR where FactoryName=:Party and YFTypeId=:Key and ")
                  + kindCondition(rule);
    if (rule.perLine) {
        sql += QStringLiteral(" and SubId=:Line");
        params.append({QStringLiteral("Line"), p.sourceLine.trimmed()});
    }
    sql += unitCondition(rule, p, params);
    const db::RowSet rs = conn_.select(sql + QStringLiteral(" order by YFID"), params);
    return rs.rowCount() > 0 ? rs.text(0, 0).trimmed() : QString();
}

// Adds :Unit to params only along with the text that uses it; for other kinds both stay as they
// are. applyAggregate relies on this for aggregateByUnitSql, which names :Unit too.
QString MoneyLedger::unitCondition(const LedgerKindRule& rule, const LedgerPosting& p, db::Params& params) const
{
    if (!rule.perUnit)
        return {};
    params.append({QStringLiteral("Unit"), p.unit.trimmed()});
    // Compared as the column's collation compares units (no case, no trailing blanks).
    return QStringLiteral(" and (QtyUnit=:Unit or (QtyUnit is null and :Unit=''))");
}

// False means that no entry number could be had, after the rule's message; by then the account may
// have been opened. True also covers an aggregate that came out at zero and whose entry was
// deleted.
bool MoneyLedger::PostLedgerEntry(const LedgerPosting& p)
{
    const LedgerKindRule& rule = LedgerRuleOf(p.kind);
    const QString party = p.party.trimmed();
    const QString mainId = orderMainId(p);
    const int crid = OpenPartyAccount(party, rule.side);

    QString yfid = findEntry(rule, p);
    // Noted now, because GetNextNumber puts the new number into yfid.
    const bool found = !yfid.isEmpty();
    if (!found && !GetNextNumber(query_, yfid, rule.prefix, kEntryTable, 3, 1)) {
        ui::showMessage(rule.noNumber, ui::kTitleHint);
        return false;
    }

    db::Record entry(conn_);
    if (found)
        entry.openByKey(kEntryTable, QStringLiteral("YFID"), yfid);
    else
        entry.openNew(kEntryTable);
    const bool created = entry.isEmpty();
    if (created)
        entry.append();
    else
        entry.edit();
    // Filler is the operator who created the entry for kinds with stampEditor or fillerOnCreate,
    // and the last one to post it for the others.
    if (created || !(rule.stampEditor || rule.fillerOnCreate))
        entry.setValue(QStringLiteral("Filler"), operator_);
    if (!created && rule.stampEditor) {
        entry.setValue(QStringLiteral("Editer"), operator_);
        entry.setValue(QStringLiteral("EditTime"), GetServerDateTime(query_));
    }
    entry.setValue(QStringLiteral("CRTime"), p.date);
    // Price has three cases. Kinds that are not aggregates write it on each posting, a missing
    // price as 0; aggregates with row amounts write it only when given; quantity-only aggregates
    // leave it alone.
    const bool carriesAmount = rule.amount != LedgerAmount::Aggregate || !rule.amountRowsSql.isEmpty();
    if (carriesAmount && (given(p.price) || rule.amount != LedgerAmount::Aggregate))
        entry.setValue(QStringLiteral("Price"), number(p.price));
    // An aggregate entry keeps the terms it was opened with; its sums follow its rows.
    if (!found || rule.amount != LedgerAmount::Aggregate) {
        const bool payable = rule.side == LedgerSide::Payable;
        // A name outside the rule would hide the entry from kindCondition, so it is replaced by
        // the rule's first name.
        const QString name = rule.names.contains(p.name.trimmed()) ? p.name.trimmed() : rule.names.first();
        entry.setValue(QStringLiteral("YFID"), yfid);
        entry.setValue(QStringLiteral("YFTypeId"), p.sourceKey.trimmed());
        entry.setValue(QStringLiteral("CRID"), crid);
        entry.setValue(QStringLiteral("FactoryName"), party);
        entry.setValue(QStringLiteral("CRType"), payable ? kPayableType : kReceivableType);
        entry.setValue(QStringLiteral("CRFlag"), payable ? kPayableFlag : kReceivableFlag);
        entry.setValue(QStringLiteral("QtyFlag"), 1);
        entry.setValue(QStringLiteral("YFType"), kGenerated);
        entry.setValue(QStringLiteral("YFName"), name);
        entry.setValue(QStringLiteral("MainId"), mainId);
        entry.setValue(QStringLiteral("QtyUnit"), p.unit.trimmed());
        // A rule with a currency overrides the posting's; the receivable kinds have none and take
        // what the posting says.
        entry.setValue(QStringLiteral("BZType"), rule.currency.isEmpty() ? p.currency.trimmed() : rule.currency);
        entry.setValue(QStringLiteral("ComTaiTou"), p.letterhead.trimmed());
        if (rule.perLine)
            entry.setValue(QStringLiteral("SubId"), p.sourceLine.trimmed());
        if (rule.amount != LedgerAmount::Aggregate) {
            entry.setValue(QStringLiteral("Qty"), number(p.qty));
            entry.setValue(QStringLiteral("PS"), number(p.pieces));
        }
    }
    // A given rate is stored on each posting. Without one, a new entry starts at 1, or at the rate
    // of the order's first receipt where the rule asks for it, and an existing entry keeps its
    // own.
    if (given(p.rate))
        entry.setValue(QStringLiteral("HuiLv"), number(p.rate));
    else if (!found) {
        double rate = 1.0;
        if (rule.rateFromReceipt) {
            const db::RowSet receipt =
                conn_.select(QStringLiteral("select HuiLv from YF_Money_CR where MainId=:MainId"
                                            " and CRType='收款登记' and isnull(YFDefFlag1,0)=0 order by YFID"),
                             {{QStringLiteral("MainId"), mainId}});
            if (receipt.rowCount() > 0 && !receipt.isNull(0, 0))
                rate = receipt.toFloat(0, 0);
        }
        entry.setValue(QStringLiteral("HuiLv"), rate);
    }
    // The row has to be stored before the amounts, which are written by updates on its YFID.
    entry.post();

    const db::Params key{{QStringLiteral("YFID"), yfid}};
    QList<db::Step> amount;  // the entry's amount, written with the account's sums read
    switch (rule.amount) {
    case LedgerAmount::PriceTimesQty: {
        // From the entry as stored: a kind may keep a price the posting does not give.
        const db::RowSet terms = conn_.select(QStringLiteral("select Price, Qty from YF_Money_CR where YFID=:YFID"), key);
        // Money and BBMoney get the same value, since the kinds priced this way are all in the
        // base currency. Price 2.50 and Qty 40 give 100 for both.
        const double money = terms.rowCount() > 0 ? db::MoneyTimes(number(terms.value(0, 0)), number(terms.value(0, 1))) : 0.0;
        conn_.execute(QStringLiteral("Update YF_Money_CR Set Money=:Money,BBMoney=:Money where YFID=:YFID"),
                      {{QStringLiteral("Money"), money}, {QStringLiteral("YFID"), yfid}});
        break;
    }
    case LedgerAmount::Given: {
        // An amount of 100 at a given rate of 7.1 is stored as Money 100 and BBMoney 710.
        const double money = db::RoundMoney(number(p.amount));
        const double base = given(p.rate) ? db::MoneyTimes(money, number(p.rate)) : money;
        amount.append({QStringLiteral("Update YF_Money_CR Set Money=:Money,BBMoney=:Base where YFID=:YFID"),
                       {{QStringLiteral("Money"), money}, {QStringLiteral("Base"), base}, {QStringLiteral("YFID"), yfid}}});
        break;
    }
    case LedgerAmount::Aggregate:
        applyAggregate(rule, p, yfid);
        break;
    }
    RecomputeAccountTotals(crid, amount);

    if (rule.amount == LedgerAmount::Aggregate) {
        const db::RowSet rs = conn_.select(QStringLiteral("select Qty, Money from YF_Money_CR where YFID=:YFID"), key);
        // Zero is judged on Qty for goneAtZeroQty and on Money otherwise; a row that is already
        // gone counts as zero. The entry is read back because applyAggregate has written to it
        // since it was posted.
        const double left = rs.rowCount() > 0 ? rs.toFloat(0, rule.goneAtZeroQty ? 0 : 1) : 0.0;
        if (left == 0.0) {
            conn_.execute(QStringLiteral("delete from YF_Money_CR where YFID=:YFID"), key);
            // The totals were summed with the entry still there, so they are built again before
            // the account may go.
            RecomputeAccountTotals(crid);
            dropIfEmpty(rule, crid);
        }
    }
    return true;
}

// Row amounts are brought to cents before adding, so the total agrees with the rows: three rows of
// 0.333 at price 1 give 0.99, not 1.00.
double MoneyLedger::aggregateAmount(const LedgerKindRule& rule, const QString& key)
{
    const db::RowSet rows = conn_.select(rule.amountRowsSql, {{QStringLiteral("Key"), key}});
    double total = 0.0;
    for (int i = 0; i < rows.rowCount(); ++i)
        total = db::AddMoney(total, db::MoneyTimes(number(rows.value(i, 0)), number(rows.value(i, 1))));
    return total;
}

// Writes the source's sums into its entries and settles the accounts touched. The order matters:
// accounts are listed while the old entries still exist, then entries are changed, then the
// accounts are summed.
void MoneyLedger::applyAggregate(const LedgerKindRule& rule, const LedgerPosting& p, const QString& yfid)
{
    const QString key = p.sourceKey.trimmed();
    db::Params params{{QStringLiteral("Key"), key}, {QStringLiteral("ByWeight"), p.byWeight ? 1 : 0}};
    QString scope = QStringLiteral(" from YF_Money_CR where YFTypeId=:Key and ") + kindCondition(rule);
    const QString unitTest = unitCondition(rule, p, params);
    scope += unitTest;
    const db::RowSet sums = conn_.select(rule.perUnit ? rule.aggregateByUnitSql : rule.aggregateSql, params);
    const bool any = sums.rowCount() > 0;
    const double qty = any ? number(sums.value(0, 0)) : 0.0;
    const double pieces = any ? number(sums.value(0, 1)) : 0.0;
    // The accounts of every entry this changes, before any of them goes.
    const db::RowSet accounts = conn_.select(QStringLiteral("select distinct CRID") + scope, params);

    if (rule.amountRowsSql.isEmpty()) {
        // Quantities only: every entry of the source follows its rows, whatever its party; the
        // amount is not the posting's and stays as it was set.
        db::Params set = params;
        set.append({QStringLiteral("Qty"), qty});
        set.append({QStringLiteral("PS"), pieces});
        // For a rule per unit, unitTest keeps the sum of one unit out of the entries of another:
        // 50 M and 20 KG stay apart.
        conn_.execute(QStringLiteral("update YF_Money_CR set Qty=:Qty, PS=:PS where YFTypeId=:Key and ")
                          + kindCondition(rule) + unitTest,
                      set);
    } else {
        // The amount is owed to the posting party alone: entries of the source under another
        // party (the record's factory before a rename) go, so nothing is counted twice.
        db::Params others = params;
        others.append({QStringLiteral("YFID"), yfid});
        // After a move from party A to party B only B's entry is left; A's account is in accounts
        // and gets its totals rebuilt below.
        conn_.execute(QStringLiteral("delete") + scope + QStringLiteral(" and YFID<>:YFID"), others);
        const double money = aggregateAmount(rule, key);
        conn_.execute(QStringLiteral("update YF_Money_CR set Qty=:Qty, PS=:PS, Money=:Money, BBMoney=:Money"
                                     " where YFID=:YFID"),
                      {{QStringLiteral("Qty"), qty},
                       {QStringLiteral("PS"), pieces},
                       {QStringLiteral("Money"), money},
                       {QStringLiteral("YFID"), yfid}});
    }
    settleAccounts(rule, accounts);
}

void MoneyLedger::settleAccounts(const LedgerKindRule& rule, const db::RowSet& accounts)
{
    for (int i = 0; i < accounts.rowCount(); ++i) {
        if (accounts.isNull(i, 0))
            continue;
        const int crid = int(accounts.toInt(i, 0));
        RecomputeAccountTotals(crid);
        dropIfEmpty(rule, crid);
    }
}

// The test for remaining entries sits in the statement itself and looks at all kinds, so an
// account another kind still uses stays.
void MoneyLedger::dropIfEmpty(const LedgerKindRule& rule, int crid)
{
    if (!rule.dropEmptyAccount)
        return;
    conn_.execute(QStringLiteral("delete from YF_Money_KC where CRID=:CRID and not exists"
                                 " (select 1 from YF_Money_CR A where A.CRID=:CRID)"),
                  {{QStringLiteral("CRID"), crid}});
}

// For a kind with lines, an empty sourceLine removes the entries of all lines of the source. The
// account is summed again even when nothing was deleted, and a party without one is no error.
bool MoneyLedger::RemoveLedgerEntry(LedgerKind kind, const QString& party, const QString& sourceKey,
                                    const QString& sourceLine)
{
    const LedgerKindRule& rule = LedgerRuleOf(kind);
    db::Params params{{QStringLiteral("Party"), party.trimmed()}, {QStringLiteral("Key"), sourceKey.trimmed()}};
    QString sql =
        QStringLiteral("delete from YF_Money_CR where FactoryName=:Party and YFTypeId=:Key and ") + kindCondition(rule);
    if (rule.perLine && !sourceLine.trimmed().isEmpty()) {
        sql += QStringLiteral(" and SubId=:Line");
        params.append({QStringLiteral("Line"), sourceLine.trimmed()});
    }
    conn_.execute(sql, params);
    const int crid = AccountOf(party);
    if (crid >= 0) {
        RecomputeAccountTotals(crid);
        dropIfEmpty(rule, crid);
    }
    return true;
}

void MoneyLedger::RemoveSourceEntries(LedgerKind kind, const QString& sourceKey)
{
    // No lines to keep means no exception, so the party is not looked at.
    RemoveSourceEntriesExcept(kind, sourceKey, {}, {});
}

void MoneyLedger::RemoveSourceEntriesExcept(LedgerKind kind, const QString& sourceKey, const QString& party,
                                            const QStringList& keepLines)
{
    const LedgerKindRule& rule = LedgerRuleOf(kind);
    db::Params key{{QStringLiteral("Key"), sourceKey.trimmed()}};
    QString where = QStringLiteral(" from YF_Money_CR where YFTypeId=:Key and ") + kindCondition(rule);
    if (!keepLines.isEmpty()) {
        QStringList kept;
        for (int i = 0; i < keepLines.size(); ++i) {
            kept << QStringLiteral(":Keep%1").arg(i);
            key.append({QStringLiteral("Keep%1").arg(i), keepLines[i].trimmed()});
        }
        key.append({QStringLiteral("Party"), party.trimmed()});
        where += QStringLiteral(" and not (FactoryName=:Party and SubId in (%1))").arg(kept.join(u','));
    }
    // The accounts read, then the entries deleted: one round trip on the server.
    const db::StepsResult r =
        conn_.runSteps({{QStringLiteral("select distinct CRID") + where, key}, {QStringLiteral("delete") + where, key}});
    // The first step's result holds the accounts, so the select has to stay ahead of the delete,
    // after which it would find none.
    settleAccounts(rule, r.results.value(0).rows.value_or(db::RowSet()));
}
