#pragma once
// The customer receivable (kind CS) of a production order, kept equal to the order's
// first-grade dispatches: one entry per order and line unit (QtyUnit), holding the length (the
// gross weight for "Kg") and the roll count of the rolls on the order's lines of that unit, so
// lengths of unlike units are never added. The entry carries no amount of its own.
//
// Every path that changes what an order has dispatched (dispatch, cancel, return, at a station
// or from the dispatch list) moves the entry by the rolls it changed (ReceivableChange), inside
// its own transaction, so the entry is never stale and a scan never re-sums the whole order.
// PostOrderReceivable re-sums from the dispatch rows: it creates an entry, and sets right one
// that no longer matches (an old entry that added all units).
#include "platform/data/Connection.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// party: the order head's customer name, or its order number when it has none.
// False after the ledger's own message when no entry number came; database errors throw.
bool PostOrderReceivable(db::Connection& conn, const QString& mainId, const QString& party, const QDate& date);

// The party an order books under: its customer name, or its order number when that is blank.
QString OrderParty(db::Connection& conn, const QString& mainId);

// PostOrderReceivable for each order (once each, in the given order) under its OrderParty;
// the refusal "更新应收款失败!" at the first that fails, else empty.
QString PostOrderReceivables(db::Connection& conn, const QStringList& mainIds, const QDate& date);

// What a run of dispatches or undone dispatches does to the receivables: the counted rows
// (first grade, on a line the order still has) by order and line unit.
class ReceivableChange {
public:
    // The dispatch rows bcIds as they stand: read after a dispatch wrote them (sign +1), before
    // an undo deletes them (sign -1). Rows that do not count add nothing.
    static ReceivableChange read(db::Connection& conn, const QStringList& bcIds, int sign);
    ReceivableChange& operator+=(const ReceivableChange& other);

    // Moves the entry of each order and unit by its rolls: their length (gross weight for
    // "Kg") and count, on every entry of the order and unit whatever its party, as the
    // re-sum would. An order whose party holds no entry of the unit yet is re-summed whole by
    // PostOrderReceivable (which creates the entry, dated date, and sets right an old one that
    // added all units), under the order head's row lock; an entry left at 0 is deleted with,
    // when it was the last, its account. The refusal "更新应收款失败!", else empty.
    QString post(db::Connection& conn, const QDate& date) const;

private:
    struct Sum {
        QString mainId;
        QString unit;
        QString party;
        double qty = 0;
        int rolls = 0;
    };
    QList<Sum> sums_;
};
