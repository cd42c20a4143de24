/*
 * Builds the StockMovementRun for put-aways: both kinds of step call one lambda that books a roll
 * in the ledger and returns a refusal text, empty when the roll was accepted.
 */
#include "module/warehouse/PutAwayRun.h"

const QString kPutAwayNoNumber = QStringLiteral("取成品仓库最大号失败！");
const QString kPutAwayMixedSlip = QStringLiteral("不同订单不能使用相同的入库单号!");
const QString kPutAwayNotWaiting = QStringLiteral("此卷已不是待入库状态（可能已在其他工位入库），不能入库：");

StockMovementRun PutAwayRun(const FinishedStockLedger::PutAwayHeader& header,
                            QHash<QString, FinishedStockLedger::Movement>& moved)
{
    StockMovementRun run;
    // header is copied because the steps run after this function has returned; moved is only
    // referenced, so the caller must keep it alive until the run ends.
    const auto putAway = [header, &moved](FinishedStockLedger& ledger, const QString& id,
                                          db::Transaction* commitWith) -> QString {
        const FinishedStockLedger::Movement m = ledger.putAway(id, header, commitWith);
        if (m.outcome == FinishedStockLedger::Outcome::NoNumber)
            return kPutAwayNoNumber;
        if (m.outcome == FinishedStockLedger::Outcome::MixedSlip)
            return kPutAwayMixedSlip;
        if (!m.ok())
            return kPutAwayNotWaiting + id;
        moved.insert(id, m);
        return {};
    };
    // Beside other stations' scans: each put-away locks its slip and roll first.
    run.lock = db::TxLock::Beside;
    // Drops the movements of an abandoned attempt, whose numbers no longer count.
    run.restart = [&moved] { moved.clear(); };
    run.step = [putAway](FinishedStockLedger& ledger, const QString& id) { return putAway(ledger, id, nullptr); };
    run.lastStep = [putAway](FinishedStockLedger& ledger, const QString& id, db::Transaction& t) {
        return putAway(ledger, id, &t);
    };
    return run;
}
