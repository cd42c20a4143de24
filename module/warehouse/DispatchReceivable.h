#pragma once
// The customer receivable (kind CS) of a production order, kept equal to the order's
// first-grade dispatches. Every path that changes what an order has dispatched (dispatch,
// cancel, return) calls it inside its own transaction, so the entry is never stale.
#include "platform/data/Connection.h"

#include <QDate>
#include <QString>

// party: the order head's customer name, or its order number when it has none.
// False after the ledger's own message when no entry number came; database errors throw.
bool PostOrderReceivable(db::Connection& conn, const QString& mainId, const QString& party, const QDate& date);
