#pragma once
// What came back of the greige issued on one issue ledger row (Contract_Cloth_LL): HCPS
// pieces, HCQty the quantity in the row's issue unit TPUnit, HCMQty metres.
//
// Two kinds of movement return greige against a row, and both write these totals:
//   - inspection batches registered on the row (JYOrder_Sub_AnPai.LLID): pieces AOrdQty2,
//     quantity HCYZQty (the batch in the issue unit), metres HCMQty;
//   - moves of the row to an outside processor that go on without coming back to the store
//     first (Contract_Cloth_LLMx whose DHId is the row's LLID and whose HJGType is not
//     "回仓后加工"): pieces TPPS, quantity TPQty (through metres when the move is in another
//     unit than the row), metres TPMQty.
// One rule for every writer: the totals are recomputed from both sources, never added to and
// never taken from one source alone, so a batch save keeps the moves' share and a move keeps
// the batches'. Runs inside the caller's transaction; commits nothing.
#include "platform/data/Connection.h"

#include <QString>
#include <QVariant>

inline const QString kReturnThenProcess = QStringLiteral("回仓后加工");

// The issue terms of a ledger row, as the conversions need them.
struct GreigeIssue {
    QString unit;       // TPUnit, trimmed
    double qty = 0;     // TPQty
    double metres = 0;  // TPMQty
};

// The row's issue terms; false when the row does not exist.
bool ReadGreigeIssue(db::Connection& conn, const QString& llid, GreigeIssue& issue);

// A returned quantity in its unit, expressed in the row's issue unit and in metres. A value
// that cannot be converted (another unit than the issue's and than metres, or a row issued
// without metres) is a null QVariant and counts nothing.
struct ReturnedQuantity {
    QVariant inIssueUnit;
    QVariant metres;
};
ReturnedQuantity ConvertReturned(const GreigeIssue& issue, const QString& unit, double qty);

// Writes HCPS, HCQty and HCMQty of the row from all its batches and moves.
void RecomputeGreigeReturns(db::Connection& conn, const QString& llid);
