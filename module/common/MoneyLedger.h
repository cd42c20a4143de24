#pragma once
// The payables and receivables ledger: one account per party name (YF_Money_KC), one entry
// per source row or per stock record (YF_Money_CR), the account-id counter (YF_Money_CRID).
// Every movement that costs or earns money posts through this service, inside its own
// transaction; the service never commits or rolls back. A false result means the caller
// rolls back (the kind's message has been shown); a database error is thrown as DbError.
//
// Rules every kind keeps:
// - An entry is found by its kind (YFID prefix and YFName), party (FactoryName) and source
//   key (YFTypeId; per-line kinds also SubId), so keys of different tables never meet.
// - Account totals are recomputed from the entries after every change, never added to, and
//   rounded to cents, so an account equals the sum of its entries exactly.
// - One account per party name: the database holds a unique index on the name, and the
//   name is looked up again once the counter row is locked, so two stations opening an
//   account for one new name end with one account.
// - Removing an entry of a party that has no account finds nothing to remove and
//   succeeds, for every caller alike.
// - Payables are in the base currency, spelled kLedgerBaseCurrency ("人民币" where the kind
//   names it so).
// - Amounts are in cents: each entry's amount is rounded once with db::RoundMoney (an aggregate
//   from its rows, each row rounded), and an account's totals are sums of those cents.
// - An amount belongs to one party: an aggregate re-posted under another party (the stock
//   record's factory renamed) takes the amount away from the entries of the old party, and
//   every account whose entries changed is recomputed.
// - An entry in another currency carries its exchange rate (HuiLv: base units per unit,
//   from the currency list "PriceUnit", see ExchangeRate) and its base amount BBMoney =
//   Money × HuiLv in cents; an entry in the base currency has rate 1.
//
// The kinds of the whole system (every entry posts with sign QtyFlag = 1):
//
// | kind | YFName        | source (YFTypeId)               | party                     | Qty, PS, Price                  | amount                  |
// |------|---------------|---------------------------------|---------------------------|---------------------------------|-------------------------|
// | PF   | 坯布费用      | Contract_Sub_Mx.MxId, arrival   | line's FactoryNoName      | MxQty, Qty1, line's Price       | Price × Qty             |
// | PF   | 纱线费用      | ContractSX_Sub_Mx.MxId, arrival | yarn line's FactoryNoName | MxQty, -, line's Price          | Price × Qty             |
// | SQ   | 染纱费        | ContractSX_Sub_Mx.MxId, sent on | stock record's FirstName  | MxQty, -, MXPrice               | Price × Qty             |
// | GF   | 缸费          | Contract_Cloth_DH.DHID          | stock record's FirstName  | rows with GangFee > 0, -, -     | Σ GangFee; gone at 0    |
// | RF   | 染费          | Contract_Cloth_LLMx.MXId, move  | issued row's FirstName    | TPQty, TPPS, JGPrice            | Price × Qty             |
// | PJ   | 纱线后加工费  | ContractSX_Cloth_DH.DHId        | stock record's FirstName  | Σ TPQty, -, JGPrice at hand     | Σ TPQty × JGPrice; gone at 0 |
// | RJ   | 染费, 加工费  | JYOrder_Sub_AnPai.APId, batch   | the batch's works         | as the batch gives them         | Price × Qty             |
// | CS   | 销售金额 (receivable) | JYOrder_Main.MainId, dispatch | the customer       | Σ first-grade dispatch, count,  | none written; gone at   |
// |      |               | one entry per order and unit    |                           | per unit, Y↔M converted         | Qty 0                   |
// | YS   | 销售金额 (receivable) | invoice MainId, line in SubId | the customer       | line's quantity, -, line's price | the line's amount      |
//
// The same table is kept as data in LedgerKindRules(); the service reads nothing else.
#include "platform/data/Connection.h"
#include "platform/data/Query.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

inline const QString kLedgerBaseCurrency = QStringLiteral("￥");
// The base currency as the dye houses' fees (RF, RJ) spell it.
inline const QString kLedgerBaseCurrencyWord = QStringLiteral("人民币");
// Spellings of the base currency in documents and the currency list.
bool IsBaseCurrency(const QString& currency);

enum class LedgerSide { Payable, Receivable };

enum class LedgerKind {
    GreigeArrival,       // PF 坯布费用
    YarnArrival,         // PF 纱线费用
    YarnSentOn,          // SQ 染纱费
    VatFee,              // GF 缸费
    DyeingMove,          // RF 染费
    YarnWeaving,         // PJ 纱线后加工费
    BatchFee,            // RJ 染费 or 加工费
    DispatchReceivable,  // CS 销售金额
    InvoiceReceivable,   // YS 销售金额
};

enum class LedgerAmount {
    PriceTimesQty,  // Money = BBMoney = Price × Qty
    Given,          // Money = BBMoney = the posting's amount
    Aggregate,      // Qty, PS and Money summed from the source's movement rows
};

struct LedgerKindRule {
    LedgerKind kind;
    QString prefix;     // YFID prefix, drawn with table "YF_Money_CR", length 3, flag 1
    QStringList names;  // YFName; the first is written unless the posting names another
    LedgerSide side;
    LedgerAmount amount;
    QString currency;  // BZType; empty: the posting's currency
    QString noNumber;  // shown (title "提示") when no YFID can be drawn
    bool perLine = false;           // entries are told apart by SubId too
    QString aggregateSql;           // Aggregate: one row Qty, PS, Money for :Key (and :ByWeight)
    bool goneAtZeroQty = false;     // Aggregate: deleted when Qty (else Money) is 0
    bool dropEmptyAccount = false;  // the account is deleted when its last entry goes
    bool rateFromReceipt = false;   // HuiLv of a new entry from the order's first receipt
    // Aggregate: rows (a, b) whose products, each rounded to cents, sum to the amount. Empty:
    // the kind carries quantities only and the posting writes no Price, Money or BBMoney (the
    // amount is set elsewhere and stays).
    QString amountRowsSql;
    // Entries are told apart by QtyUnit too; aggregateByUnitSql sums the rows of :Unit only.
    bool perUnit = false;
    QString aggregateByUnitSql;
    // Filler only when the entry is created; Editer and EditTime when it is saved again.
    // Otherwise Filler names whoever posted last.
    bool stampEditor = false;
    bool fillerOnCreate = false;  // Filler when created, nothing when saved again
};

const QList<LedgerKindRule>& LedgerKindRules();
const LedgerKindRule& LedgerRuleOf(LedgerKind kind);

// One source row as a movement posts it. Values a kind does not use are ignored.
struct LedgerPosting {
    LedgerKind kind = LedgerKind::GreigeArrival;
    QString sourceKey;   // YFTypeId
    QString sourceLine;  // SubId of per-line kinds
    QString party;       // FactoryName (trimmed by the service)
    // The production order: mainId when given, else the order whose OrderNo is orderNo
    // (the first by MainId when several carry it); empty when there is none.
    QString mainId;
    QString orderNo;
    QVariant date;  // CRTime
    QVariant qty;   // empty counts as 0
    QVariant pieces;
    QVariant price;
    QVariant amount;     // LedgerAmount::Given
    QString unit;        // QtyUnit; also tells the entries of a per-unit kind apart
    QString currency;    // BZType of kinds without a fixed currency
    QString name;        // YFName when the kind has several (RJ "加工费")
    QString letterhead;  // ComTaiTou (receivables; the batch fee's order head)
    QVariant rate;       // HuiLv of a Given amount; BBMoney = amount × rate. Empty: 1
    bool byWeight = false;  // CS: the unit is "Kg", so dispatched weight is summed
};

class MoneyLedger {
public:
    // operatorName is written as Filler of the entries posted.
    MoneyLedger(db::Connection& conn, const QString& operatorName);

    // The account of the party, opened when there is none. Returns its CRID.
    int OpenPartyAccount(const QString& party, LedgerSide side);
    // Finds or creates the source's entry, fills it, sets its amounts and recomputes the
    // account. An aggregate entry opened before keeps its terms and follows its rows.
    // False after the kind's message when no entry number can be drawn.
    bool PostLedgerEntry(const LedgerPosting& posting);
    // Deletes the source's entry (every line of it for a per-line kind when sourceLine is
    // empty) and recomputes the account. True also when there was nothing to remove.
    bool RemoveLedgerEntry(LedgerKind kind, const QString& party, const QString& sourceKey,
                           const QString& sourceLine = {});
    // Deletes the source's entries of a kind whatever their party (a batch or an invoice
    // going away) and recomputes every account they were in.
    void RemoveSourceEntries(LedgerKind kind, const QString& sourceKey);
    // The rate each currency (by its upper-case name) was booked at in the source's entries of
    // the kind, the first entry's where several differ.
    QHash<QString, double> SavedRates(LedgerKind kind, const QString& sourceKey);
    // The same, except the entries of party whose line is one of keepLines (a document
    // re-saved: its lines that stay keep their entries, and with them their numbers).
    void RemoveSourceEntriesExcept(LedgerKind kind, const QString& sourceKey, const QString& party,
                                   const QStringList& keepLines);
    // KCMoney and KCBBMoney of the account become the sums of its entries, rounded to cents;
    // the writes `before` go first, in the round trip that reads the sums.
    void RecomputeAccountTotals(int crid, const QList<db::Step>& before = {});

    // The account of a party; -1 when there is none.
    int AccountOf(const QString& party);

    // Base units per unit of a currency: 1 for the base currency (and for none); else the
    // note of the currency's entry in the dictionary list "PriceUnit", when it is a number
    // above 0. No value when a foreign currency has no such rate.
    std::optional<double> ExchangeRate(const QString& currency);

private:
    QString kindCondition(const LedgerKindRule& rule) const;
    QString findEntry(const LedgerKindRule& rule, const LedgerPosting& p);
    QString orderMainId(const LedgerPosting& p);
    void applyAggregate(const LedgerKindRule& rule, const LedgerPosting& p, const QString& yfid);
    double aggregateAmount(const LedgerKindRule& rule, const QString& key);
    QString unitCondition(const LedgerKindRule& rule, const LedgerPosting& p, db::Params& params) const;
    void dropIfEmpty(const LedgerKindRule& rule, int crid);
    // Totals again for each account (column 0 of the rows) whose entries changed.
    void settleAccounts(const LedgerKindRule& rule, const db::RowSet& accounts);

    db::Connection& conn_;
    QString operator_;
    db::Query query_;
};
