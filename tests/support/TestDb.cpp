#include "tests/support/TestDb.h"

#include "database/Database.h"

namespace testing_support {

TestDb::TestDb()
{
    path_ = dir_.filePath(QStringLiteral("test.db"));
    connStr_ = database::createDatabase(path_);
    conn_.open(connStr_);
}

}  // namespace testing_support
