#pragma once
// The customer receivable (kind CS) of a production order: one entry per order and unit, under
// the order's current party, always the re-sum of the order's first-grade dispatches on lines
// it still has. A roll counts in its line's unit: its length, converted between "M" and "Y"
// where the roll was measured in the other one, or its gross weight on a line in "Kg". A roll
// whose unit no factor joins to its line's (a weight against a length, any other unit) counts
// in an entry of its own unit ("Kg" entries hold gross weight), so unlike units never add up.
// The entry carries no amount of its own.
//
// Every path that changes what an order has dispatched (dispatch, cancel, return, at a station
// or from the dispatch list) or the order's party or units re-sums the order inside its own
// transaction. The re-sum of one order is a fixed run of plain statements with the order's key
// and the kind's name as parameters (ReceivableResumSql); only an order's first entry of a
// unit, a party change and an entry going add statements of their own.
#include "platform/data/Connection.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

// The party an order books under: its customer name, or its order number when that is blank.
QString OrderParty(db::Connection& conn, const QString& mainId);

// Re-sums the receivable of each order (once each, in the given order): entries of another
// party move to the order's party (with their accounts' totals), an entry is created (dated
// date) for a unit dispatched without one, and one left at 0 goes, with its account when that
// was its last entry; operatorName is written as the Filler of an entry created. The refusal
// "更新应收款失败!" after the ledger's message when no entry number came, else empty; database
// errors throw.
QString PostOrderReceivables(db::Connection& conn, const QStringList& mainIds, const QDate& date,
                             const QString& operatorName);

// The counted dispatch rows of the order given by the parameter :order, each with the unit
// of the entry it counts in (U) and its quantity in that unit (Q).
QString ReceivableRowsSql(const QString& order);

// The statements every re-sum of an order runs, in order; parameters :m (the order's MainId)
// and :n (the kind's YFName). The second returns what the order needs besides: rows
// ('P', CRID) of entries under another party, ('U', unit) of units dispatched with no entry.
// The fourth's count tells whether an entry went.
QStringList ReceivableResumSql();

// The orders a run of dispatches or undone dispatches changes.
class ReceivableChange {
public:
    // The orders of the dispatch rows bcIds: read after a dispatch wrote them, before an undo
    // deletes them.
    static ReceivableChange read(db::Connection& conn, const QStringList& bcIds);
    ReceivableChange& operator+=(const ReceivableChange& other);

    // The orders given (a dispatch hands back its roll's order).
    static ReceivableChange ofOrders(const QStringList& mainIds);

    // PostOrderReceivables of the orders.
    QString post(db::Connection& conn, const QDate& date, const QString& operatorName) const;
    // The same inside the caller's transaction: where every order needs only the fixed re-sum,
    // the re-sums alone (one round trip on the server); else post, with the date asked then.
    QString resum(db::Connection& conn, const std::function<QDate()>& date, const QString& operatorName) const;
    // post, then the commit of t. When every order needs only the fixed re-sum (no entry to
    // move, open or drop), the re-sums go with the commit as one run of steps (one round trip
    // on the server); else the orders are re-summed one by one before it. Committed when the
    // result is empty.
    QString postAndCommit(db::Transaction& t, db::Connection& conn, const QDate& date,
                          const QString& operatorName) const;
    // postAndCommit's one round trip alone: false, and t open, where an order needs more.
    bool commitResums(db::Transaction& t, db::Connection& conn) const;

    // The run of steps postAndCommit commits after, for a caller that sends its own writes in
    // the same run: first the order heads' locks (to stand before the caller's writes), then
    // the re-sums, which refuse where an order needs more than the fixed re-sum (where writes
    // chain, one checked statement per order).
    QList<db::Step> lockSteps() const;
    QList<db::Step> resumSteps(db::Connection& conn) const;

private:
    QStringList orders_;
};
