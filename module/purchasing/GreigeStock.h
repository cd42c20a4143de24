#pragma once
// The greige stock chain as a ledger: every total is recomputed from the movement rows it
// stands for, never added to, and nothing may leave a record holding less than was taken
// from it. All functions run inside the caller's transaction.
//
//   arrivals (Contract_Sub_Mx)        -> stock record (Contract_Cloth_DH) DHQty, DHMQty, DHPS
//     one record per contract line and dye house name (SubId, FirstName = RKPlace)
//   issue rows (Contract_Cloth_LLMx)  -> stock record TPQtyHZ (in its unit), TPMQtyHZ, TPPSHZ
//                                     -> issue ledger row (Contract_Cloth_LL, no DHIDHelp),
//                                        one per stock record and order line (DHID, OrdSubId)
//   moves (Contract_Cloth_LLMx, DHId = a ledger row's LLID)
//                                     -> target ledger rows (DHIDHelp = source LLID), one per
//                                        source and processor name (FirstName = ToName)
//
// A row of Contract_Cloth_LLMx is a move when its DHId is the LLID of a ledger row, else an
// issue row of the stock record DHId.
#include "platform/data/Connection.h"

#include <QString>

#include <optional>

namespace greige {

inline const QString kUnitMetre = QStringLiteral("M");
inline const QString kUnitKg = QStringLiteral("Kg");

// Metres of qty given in unit, for a cloth of width cm and weight g/m2; none when the unit
// is "Kg" and the width or weight is 0.
std::optional<double> metres(double qty, const QString& unit, double width, double weight);
// qty given in unit, in the stock record's unit; none when it cannot be converted (only "M"
// into "Kg" is, with a width and weight).
std::optional<double> inStockUnit(double qty, const QString& unit, const QString& stockUnit, double width,
                                  double weight);

// Quantities are compared to four decimals.
bool exceeds(double taken, double held);

// ---- row locks
// Every sum below is recomputed by one statement, which sees the rows committed when it
// starts. Two stations changing rows of one line or record at once must not both sum
// without the other's rows: each takes the row lock of what it recomputes first (a no-op
// update, the one locking statement both databases share), so the later one waits for the
// earlier one's commit and then sums everything. The recomputations below take them.
void LockLine(db::Connection& conn, const QString& subId);
void LockRecord(db::Connection& conn, const QString& dhId);
void LockLedgerRow(db::Connection& conn, const QString& llid);

// ---- arrivals and stock records
// DHQty, DHMQty, DHPS of every arrival record of the line from its arrivals.
void RecomputeArrivalRecords(db::Connection& conn, const QString& subId);
// Deletes the line's arrival records that no arrival names any more.
void DropUnsupportedRecords(db::Connection& conn, const QString& subId);
// An issue row of the line whose stock record is gone.
bool LineHasOrphanIssues(db::Connection& conn, const QString& subId);
// A record of the line holding less (quantity or pieces) than was issued from it.
bool LineOverIssued(db::Connection& conn, const QString& subId);

// ---- issue rows and ledger rows
// TPQtyHZ, TPMQtyHZ, TPPSHZ of the stock record from its issue rows.
void RecomputeIssued(db::Connection& conn, const QString& dhId);
// The issue ledger rows of the record and order line from their issue rows, in the issue's
// unit.
void RecomputeIssueLedger(db::Connection& conn, const QString& dhId, const QString& ordSubId);
// Deletes the record's issue ledger rows that no issue row supports any more.
void DropUnsupportedLedger(db::Connection& conn, const QString& dhId);
// The stock record holds less than was issued from it.
bool RecordOverIssued(db::Connection& conn, const QString& dhId);

// ---- moves and their targets
// Sums of every target of the source ledger row from the moves to its processor.
void RecomputeTargets(db::Connection& conn, const QString& sourceLlid);
// The moves from the source ledger row carry more pieces or metres than it was issued.
bool SourceOverMoved(db::Connection& conn, const QString& sourceLlid);
// Ledger rows of the record that were moved on to outside processing (targets exist).
bool RecordHasMovedLedger(db::Connection& conn, const QString& dhId, const QString& ordSubId);

}  // namespace greige
