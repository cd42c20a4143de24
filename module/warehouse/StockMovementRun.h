#pragma once
// One stock movement over several rows as one transaction on the finished-goods ledger, the
// way every warehouse screen runs it: each key's step in turn, the first refusal stops and
// rolls everything back, then the closing step (receivables, slip checks) inside the same
// transaction, and only a clean run commits. Screens show the outcome and change their grids
// only after Committed; nothing here touches a widget, so two stations may run it at once on
// their own connections.
#include "module/common/FinishedStockLedger.h"

#include <functional>

struct StockMovementRun {
    enum class Result { Committed, Refused, Failed };

    // Inside the transaction, once per key; the refusal text, empty to go on.
    std::function<QString(FinishedStockLedger& ledger, const QString& key)> step;
    // Inside the transaction after the last step, with the keys; the refusal text, empty to
    // commit.
    std::function<QString(FinishedStockLedger& ledger, const QStringList& keys)> close;
    // When set, ends a run whose steps and close went through, in place of the plain commit:
    // its last writes go with the commit it makes (one round trip on the server). The
    // refusal text, empty once committed.
    std::function<QString(FinishedStockLedger& ledger, const QStringList& keys, db::Transaction& t)> finish;
    // When set, runs in place of step for the last key, and may commit the transaction with
    // its own writes (one round trip on the server); close and finish then have nothing left
    // to do and are skipped.
    std::function<QString(FinishedStockLedger& ledger, const QString& key, db::Transaction& t)> lastStep;
    // Before every step (a busy panel repaints).
    std::function<void()> beforeStep;
    // Beside: the run's writes take the locks they depend on and run beside other stations'
    // (db::TxLock), its keys in order so that two runs lock them alike. A part that cannot
    // go on beside others throws AloneNeeded: what was done is rolled back and the run starts
    // again alone, after `restart` has forgotten what the first try handed out. So does a run
    // the server ended for waiting in a ring with another.
    db::TxLock lock = db::TxLock::Alone;
    struct AloneNeeded {};
    std::function<void()> restart;

    // filler: the operator name the ledger writes.
    Result run(db::Connection& conn, const QString& filler, const QStringList& keys);

    QString refusal;  // after Refused
    QString error;    // the database's message after Failed
    bool connectionFailed = false;  // after Failed: the database could not be reached

private:
    Result once(db::Connection& conn, const QString& filler, const QStringList& keys, db::TxLock l);
};
