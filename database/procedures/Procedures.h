#pragma once
#include "platform/data/Connection.h"

namespace database::procedures {

// Every procedure and function of the embedded database, registered with the data layer.
void registerAll();

// Get_SY_MaxBH: the next number for a prefix (see Numbering.cpp).
QString nextNumber(db::Connection& conn, const QString& prefix, int length, int flag);

// The one order-number condition a list screen passes to its procedure as SQL text:
// "<lead> like '<pattern>'" (lead e.g. "where C.OrderNo"), the pattern's quotes doubled.
// Gives the pattern, quotes undoubled, to be bound as a parameter; throws for any other text.
QString orderNumberPattern(const QString& condition, const QString& lead, const QString& procedure);

// One defect of a row (MJID, CDName, CDBeg, CDEnd, ...) as the roll lists show it: the name
// and the stretch it covers, "name(beg-end)".
QString defectText(const db::RowSet& defects, int row);

}  // namespace database::procedures
