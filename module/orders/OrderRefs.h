#pragma once
// What protects a production order once later records point at it: greige issued to a
// line, batches returned for it, rolls, stock moves, ledger entries, shipping-plan and
// invoice lines. Run inside the transaction of the change they guard, so that a record
// another station wrote meanwhile is seen.
#include "platform/data/Connection.h"

// The refusal for removing one order line, or empty when nothing points at it.
QString OrderLineInUse(db::Connection& conn, const QString& subId);

// The refusal for deleting a whole order (its lines, its ledger entries and batches, and
// the purchase and processing contracts that carry its number), or empty.
QString OrderInUse(db::Connection& conn, const QString& mainId);
