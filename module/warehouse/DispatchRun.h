#pragma once
// Dispatches and their undoing as the dispatch station runs them, without a widget: each
// roll through the finished-goods ledger (a roll no longer in stock, or a dispatch no longer
// there, refuses the whole run), then the customer receivable of every order concerned moved
// by the rolls of the run, all in one transaction (StockMovementRun). Two stations may run them at once on their own
// connections: the ledger's conditional updates let exactly one of them move a roll.
#include "module/warehouse/StockMovementRun.h"

#include <QDate>
#include <QHash>

struct DispatchRoll {
    QString mjId;
    int crId = 0;    // dispatch: the stock row of the roll's put-away
    QString bcId;    // undo: the key of the roll's dispatch row
    // dispatch: the roll's order head as the station lists it (the ledger checks it); when
    // given, the last roll's dispatch goes with the receivables and the commit.
    QString mainId;
};

// The refusal texts of the runs, followed by the roll barcode.
extern const QString kDispatchNotInStock;  // "此卷已不在库存中（可能已在其他工位出库），不能出库："
extern const QString kDispatchGone;        // "此卷的出库记录已不存在，不能撤销："

// Dispatches the rolls (keys: their MJID); newBcIds receives each dispatched roll's new
// dispatch-row key. The receivables are dated receivableDate.
StockMovementRun DispatchRun(const QHash<QString, DispatchRoll>& rolls, const FinishedStockLedger::DispatchHeader& header,
                             const QDate& receivableDate, QHash<QString, QString>& newBcIds);
// Undoes the rolls' dispatches (keys: their MJID), receivables as above.
StockMovementRun UndoDispatchRun(const QHash<QString, DispatchRoll>& rolls, const QDate& receivableDate);
