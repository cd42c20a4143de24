#include "module/warehouse/DispatchRun.h"

#include "module/common/DispatchReceivable.h"
#include "module/common/Session.h"

#include <memory>

const QString kDispatchNotInStock = QStringLiteral("此卷已不在库存中（可能已在其他工位出库），不能出库：");
const QString kDispatchGone = QStringLiteral("此卷的出库记录已不存在，不能撤销：");

StockMovementRun DispatchRun(const QHash<QString, DispatchRoll>& rolls, const FinishedStockLedger::DispatchHeader& header,
                             const QDate& receivableDate, QHash<QString, QString>& newBcIds)
{
    StockMovementRun run;
    // The orders of the rolls dispatched, as the ledger hands them back.
    auto orders = std::make_shared<QStringList>();
    run.step = [&rolls, header, &newBcIds, orders](FinishedStockLedger& ledger, const QString& id) -> QString {
        const FinishedStockLedger::Movement m = ledger.dispatch(rolls.value(id).crId, header);
        if (m.outcome == FinishedStockLedger::Outcome::NoNumber)
            return QStringLiteral("取出库最大号失败！");
        if (!m.ok())
            return kDispatchNotInStock + id;
        newBcIds.insert(id, m.bcId);
        *orders << m.mainId;
        return {};
    };
    // The orders are re-summed, with the commit where nothing else is needed. Beside other
    // stations only the re-sum may be done: anything more (a first entry, another party) is
    // done alone.
    run.finish = [orders, receivableDate](FinishedStockLedger& ledger, const QStringList&, db::Transaction& t) {
        const ReceivableChange change = ReceivableChange::ofOrders(*orders);
        if (t.lock() == db::TxLock::Beside) {
            if (!change.commitResums(t, ledger.connection()))
                throw StockMovementRun::AloneNeeded();
            return QString();
        }
        return change.postAndCommit(t, ledger.connection(), receivableDate, DName);
    };
    // Each dispatch locks its roll first; the orders are locked, in order, by the re-sum.
    run.lock = db::TxLock::Beside;
    run.restart = [orders, &newBcIds] {
        orders->clear();
        newBcIds.clear();
    };
    // Where writes chain, the last roll's dispatch, the re-sums and the commit as one run of
    // steps (one round trip on the server); any refusal there takes the plain way, which
    // tells why.
    run.lastStep = [&rolls, header, &newBcIds, orders, step = run.step, finish = run.finish](
                       FinishedStockLedger& ledger, const QString& id, db::Transaction& t) -> QString {
        const DispatchRoll roll = rolls.value(id);
        const db::Step dispatch = ledger.dispatchStep(roll.crId, header, roll.mainId);
        if (!roll.mainId.trimmed().isEmpty() && !dispatch.sql.isEmpty()) {
            // Its roll is locked first, then the orders of the rolls before it; the dispatch locks
            // its own order.
            const ReceivableChange change = ReceivableChange::ofOrders(*orders + QStringList{roll.mainId});
            const QList<db::Step> locks =
                ledger.dispatchLocks(roll.crId) + ReceivableChange::ofOrders(*orders).lockSteps();
            const db::StepsResult r = t.commitAfter(
                locks + QList<db::Step>{dispatch} + change.resumSteps(ledger.connection()), db::TxLock::Beside);
            if (!r.refused) {
                newBcIds.insert(id, FinishedStockLedger::dispatchOutcome(roll.crId, r.results[locks.size()]).bcId);
                return {};
            }
        }
        const QString refusal = step(ledger, id);
        return refusal.isEmpty() ? finish(ledger, {}, t) : refusal;
    };
    return run;
}

StockMovementRun UndoDispatchRun(const QHash<QString, DispatchRoll>& rolls, const QDate& receivableDate)
{
    StockMovementRun run;
    // The order of each roll's dispatch row, read before the undo deletes it, is re-summed.
    auto undone = std::make_shared<QHash<QString, ReceivableChange>>();
    run.step = [&rolls, undone](FinishedStockLedger& ledger, const QString& id) -> QString {
        const QString bcId = rolls.value(id).bcId;
        (*undone)[id] = ReceivableChange::read(ledger.connection(), {bcId});
        if (ledger.undoDispatch(bcId) != FinishedStockLedger::Outcome::Done)
            return kDispatchGone + id;
        return {};
    };
    run.close = [undone, receivableDate](FinishedStockLedger& ledger, const QStringList& ids) {
        ReceivableChange change;
        for (const QString& id : ids)
            change += undone->value(id);
        return change.resum(ledger.connection(), [receivableDate] { return receivableDate; }, DName);
    };
    return run;
}
