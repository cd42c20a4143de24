#pragma once
// The shared connection as the order screens use it.
#include "module/host/U_DataLink.h"
#include "platform/data/Connection.h"
#include "platform/data/Types.h"

namespace orders {

// Without a connection a screen fails with a database error rather than a crash.
inline db::Connection& link()
{
    if (!DataLink_Ombrelin)
        throw db::DbError(QStringLiteral("no database connection"));
    return DataLink_Ombrelin->ADOLink;
}

}  // namespace orders
