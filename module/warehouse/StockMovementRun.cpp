/*
 * Takes a list of keys through the caller's callbacks in one database transaction and reports
 * whether it committed, was refused or failed. run picks the lock mode and repeats at most once;
 * once makes a single attempt with its own transaction and ledger. Callbacks refuse by returning
 * text, which ends the attempt and turns the commit into a rollback.
 */
#include "module/warehouse/StockMovementRun.h"

#include <algorithm>

StockMovementRun::Result StockMovementRun::run(db::Connection& conn, const QString& filler, const QStringList& given)
{
    QStringList keys = given;
    if (lock == db::TxLock::Beside) {
        std::sort(keys.begin(), keys.end());
        try {
            return once(conn, filler, keys, db::TxLock::Beside);
        } catch (const AloneNeeded&) {
            // Unwinding has already ended the first transaction, so restart only resets what
            // callbacks keep outside the database.
            if (restart)
                restart();
        }
    }
    return once(conn, filler, keys, db::TxLock::Alone);
}

StockMovementRun::Result StockMovementRun::once(db::Connection& conn, const QString& filler, const QStringList& keys,
                                                db::TxLock l)
{
    refusal.clear();
    error.clear();
    connectionFailed = false;
    try {
        db::Transaction t(conn, l);
        FinishedStockLedger ledger(conn, filler);
        for (qsizetype i = 0; i < keys.size(); ++i) {
            if (beforeStep)
                beforeStep();
            refusal = lastStep && i == keys.size() - 1 ? lastStep(ledger, keys[i], t) : step(ledger, keys[i]);
            if (!refusal.isEmpty())
                break;
        }
        // An open transaction means lastStep has not committed. With no keys the loop is skipped,
        // yet close and finish still run.
        if (refusal.isEmpty() && close && t.isOpen())
            refusal = close(ledger, keys);
        if (refusal.isEmpty() && finish && t.isOpen())
            refusal = finish(ledger, keys, t);
        if (!refusal.isEmpty()) {
            if (t.isOpen())
                t.rollback();
            return Result::Refused;
        }
        if (t.isOpen())
            t.commit();
        return Result::Committed;
    } catch (const db::DbError& e) {
        // The transaction's destructor has rolled back. Beside others, two stations' runs may
        // have waited for each other: this one goes again, alone.
        if (e.deadlocked() && l == db::TxLock::Beside)
            throw AloneNeeded();
        error = e.message();
        connectionFailed = e.connectionFailed();
        return Result::Failed;
    }
}
