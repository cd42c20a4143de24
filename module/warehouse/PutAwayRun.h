#pragma once
// Put-aways as the put-away station runs them, without a widget: each roll through the
// finished-goods ledger under one slip, all in one transaction (StockMovementRun); a roll no
// longer waiting, or a slip that would hold a second order, refuses the whole run. The last
// roll's put-away goes with the commit (on the server one round trip).
#include "module/warehouse/StockMovementRun.h"

#include <QHash>

// The refusal texts of the run (kPutAwayNotWaiting followed by the roll barcode).
extern const QString kPutAwayNoNumber;    // "取成品仓库最大号失败！"
extern const QString kPutAwayMixedSlip;   // "不同订单不能使用相同的入库单号!"
extern const QString kPutAwayNotWaiting;  // "此卷已不是待入库状态（可能已在其他工位入库），不能入库："

// Puts the rolls (keys: their MJID) away; moved receives each roll's movement.
StockMovementRun PutAwayRun(const FinishedStockLedger::PutAwayHeader& header,
                            QHash<QString, FinishedStockLedger::Movement>& moved);
