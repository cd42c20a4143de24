#pragma once
#include "platform/data/Connection.h"

#include <optional>

namespace database::procedures {

// Every procedure and function of the embedded database, registered with the data layer.
void registerAll();

// Get_SY_MaxBH: the next number for a prefix (see Numbering.cpp).
QString nextNumber(db::Connection& conn, const QString& prefix, int length, int flag);

// The one order-number condition a list screen passes to its procedure as SQL text:
// "<lead> like '<pattern>'" (lead e.g. "where C.OrderNo"), the pattern's quotes doubled.
// Gives the pattern, quotes undoubled, to be bound as a parameter; throws for any other text.
QString orderNumberPattern(const QString& condition, const QString& lead, const QString& procedure);

// The pattern of such a condition with the given lead, or nothing when the text has another
// form. A pattern longer than any number or code a search is for (kMaxSearchPattern
// characters) throws DbError "查询条件太长！" rather than reaching the database.
std::optional<QString> likePatternOf(QStringView condition, QStringView lead);
inline constexpr qsizetype kMaxSearchPattern = 1000;

// One defect of a row (MJID, CDName, CDBeg, CDEnd, ...) as the roll lists show it: the name
// and the stretch it covers, "name(beg-end)".
QString defectText(const db::RowSet& defects, int row);

}  // namespace database::procedures
