#include "module/warehouse/DispatchRun.h"

#include "module/warehouse/DispatchReceivable.h"

const QString kDispatchNotInStock = QStringLiteral("此卷已不在库存中（可能已在其他工位出库），不能出库：");
const QString kDispatchGone = QStringLiteral("此卷的出库记录已不存在，不能撤销：");

namespace {

// The receivables of the rolls' orders, in the rolls' order, each order once.
std::function<QString(FinishedStockLedger&, const QStringList&)> receivables(const QHash<QString, DispatchRoll>& rolls,
                                                                              const QDate& date)
{
    return [&rolls, date](FinishedStockLedger& ledger, const QStringList& ids) {
        QStringList orders;
        for (const QString& id : ids)
            orders << rolls.value(id).mainId;
        return PostOrderReceivables(ledger.connection(), orders, date);
    };
}

}  // namespace

StockMovementRun DispatchRun(const QHash<QString, DispatchRoll>& rolls, const FinishedStockLedger::DispatchHeader& header,
                             const QDate& receivableDate, QHash<QString, QString>& newBcIds)
{
    StockMovementRun run;
    run.step = [&rolls, header, &newBcIds](FinishedStockLedger& ledger, const QString& id) -> QString {
        const FinishedStockLedger::Movement m = ledger.dispatch(rolls.value(id).crId, header);
        if (m.outcome == FinishedStockLedger::Outcome::NoNumber)
            return QStringLiteral("取出库最大号失败！");
        if (!m.ok())
            return kDispatchNotInStock + id;
        newBcIds.insert(id, m.bcId);
        return {};
    };
    run.close = receivables(rolls, receivableDate);
    return run;
}

StockMovementRun UndoDispatchRun(const QHash<QString, DispatchRoll>& rolls, const QDate& receivableDate)
{
    StockMovementRun run;
    run.step = [&rolls](FinishedStockLedger& ledger, const QString& id) -> QString {
        if (ledger.undoDispatch(rolls.value(id).bcId) != FinishedStockLedger::Outcome::Done)
            return kDispatchGone + id;
        return {};
    };
    run.close = receivables(rolls, receivableDate);
    return run;
}
