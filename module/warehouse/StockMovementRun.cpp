#include "module/warehouse/StockMovementRun.h"

StockMovementRun::Result StockMovementRun::run(db::Connection& conn, const QString& filler, const QStringList& keys)
{
    refusal.clear();
    error.clear();
    connectionFailed = false;
    try {
        db::Transaction t(conn);
        FinishedStockLedger ledger(conn, filler);
        for (const QString& key : keys) {
            if (beforeStep)
                beforeStep();
            refusal = step(ledger, key);
            if (!refusal.isEmpty())
                break;
        }
        if (refusal.isEmpty() && close)
            refusal = close(ledger, keys);
        if (refusal.isEmpty() && finish)
            refusal = finish(ledger, keys, t);
        if (!refusal.isEmpty()) {
            t.rollback();
            return Result::Refused;
        }
        if (!finish)
            t.commit();
        return Result::Committed;
    } catch (const db::DbError& e) {
        // The transaction's destructor has rolled back.
        error = e.message();
        connectionFailed = e.connectionFailed();
        return Result::Failed;
    }
}
