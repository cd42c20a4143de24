#pragma once
// The customer receivable (kind CS) of a production order, kept equal to the order's
// first-grade dispatches: one entry per order and line unit (QtyUnit), holding the length (the
// gross weight for "Kg") and the roll count of the rolls on the order's lines of that unit, so
// lengths of unlike units are never added. The entry carries no amount of its own. Every path that changes what an order has dispatched (dispatch,
// cancel, return, at a station or from the dispatch list) calls it inside its own
// transaction, so the entry is never stale.
#include "platform/data/Connection.h"

#include <QDate>
#include <QString>

// party: the order head's customer name, or its order number when it has none.
// False after the ledger's own message when no entry number came; database errors throw.
bool PostOrderReceivable(db::Connection& conn, const QString& mainId, const QString& party, const QDate& date);

// The party an order books under: its customer name, or its order number when that is blank.
QString OrderParty(db::Connection& conn, const QString& mainId);

// PostOrderReceivable for each order (once each, in the given order) under its OrderParty;
// the refusal "更新应收款失败!" at the first that fails, else empty.
QString PostOrderReceivables(db::Connection& conn, const QStringList& mainIds, const QDate& date);
