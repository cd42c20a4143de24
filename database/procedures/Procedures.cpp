#include "database/procedures/Procedures.h"

#include "platform/data/Registry.h"

namespace database::procedures {

void registerNumbering();

void registerAll()
{
    registerNumbering();
}

}  // namespace database::procedures
