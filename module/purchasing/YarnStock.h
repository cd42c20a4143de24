#pragma once
// The yarn stock chain as a ledger: every total is recomputed from the rows it stands for,
// never added to, and no record may hold less than left it. All functions run inside the
// caller's transaction.
//
//   arrivals (ContractSX_Sub_Mx, "前加工")  -> yarn record ("前加工") DHQty, one per line and
//                                             factory (SubId, FirstName = RKPlace)
//   sent on  (ContractSX_Sub_Mx, "前到后",   -> yarn record ("前到后") DHQty at the target factory
//             QJGDHID = the record it left)  -> TPQtyHZ of the record it left
//   issued to weaving (ContractSX_Cloth_LLMx, DHId = the yarn record)
//                                          -> TPQtyHZ of the yarn record (yarn Kg, TPQty)
//                                          -> woven greige record (Contract_Cloth_DH, DHType
//                                             "纱线加工"), one per yarn record and dye house
//                                             (SXDHID, FirstName = ToName)
//
// TPQtyHZ of a yarn record is what left it: sent on plus issued to weaving.
#include "platform/data/Connection.h"

#include <QString>

namespace yarn {

inline const QString kArrived = QStringLiteral("前加工");
inline const QString kSentOn = QStringLiteral("前到后");
inline const QString kWoven = QStringLiteral("纱线加工");

// The row lock of the yarn line (a no-op update): taken before the line's sums are
// recomputed, so a station confirming rows of the line at the same time waits for the
// other's commit and then sums its rows too. SettleLine and RecomputeTaken take it.
void LockLine(db::Connection& conn, const QString& subId);
// The same for a woven greige record; RecomputeWoven takes it.
void LockWoven(db::Connection& conn, const QString& wovenDhId);

// Quantities are compared to four decimals.
bool exceeds(double taken, double held);

// DHQty of every record of the line and kind from the line's movements of that kind.
void RecomputeReceived(db::Connection& conn, const QString& subId, const QString& kind);
// Deletes the line's records of the kind that no movement names any more.
void DropUnsupported(db::Connection& conn, const QString& subId, const QString& kind);
// TPQtyHZ of every record of the line: sent on plus issued to weaving.
void RecomputeTaken(db::Connection& conn, const QString& subId);
// Sent-on movements or weaving issues of the line whose record is gone.
bool LineHasOrphans(db::Connection& conn, const QString& subId);
// A record of the line that holds less than left it.
bool LineOverdrawn(db::Connection& conn, const QString& subId);

enum class Settled { Ok, Orphans, Overdrawn };
// After the line's movements changed: DHQty and TPQtyHZ of every record of the line from its
// rows, records that no movement names any more deleted; then the line is checked for rows
// pointing at a gone record and for records holding less than left them.
Settled SettleLine(db::Connection& conn, const QString& subId);

// The woven greige record of a yarn record and dye house; its key, empty when there is none.
QString WovenRecord(db::Connection& conn, const QString& yarnDhId, const QString& dyeHouse);
// Issue rows of the yarn record for that dye house.
int WovenRows(db::Connection& conn, const QString& yarnDhId, const QString& dyeHouse);
// DHPS, DHQty, DHMQty and SXTPQty of the woven record from the issue rows.
void RecomputeWoven(db::Connection& conn, const QString& wovenDhId, const QString& yarnDhId,
                    const QString& dyeHouse);
// Greige was issued from the woven record already (the greige issue screen's rows).
bool WovenHasIssues(db::Connection& conn, const QString& wovenDhId);
// The woven record holds less than was issued from it.
bool WovenOverdrawn(db::Connection& conn, const QString& wovenDhId);

}  // namespace yarn
