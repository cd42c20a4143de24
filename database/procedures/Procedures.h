#pragma once
#include "platform/data/Connection.h"

namespace database::procedures {

// Every procedure and function of the embedded database, registered with the data layer.
void registerAll();

// Get_SY_MaxBH: the next number for a prefix (see Numbering.cpp).
QString nextNumber(db::Connection& conn, const QString& prefix, int length, int flag);

}  // namespace database::procedures
