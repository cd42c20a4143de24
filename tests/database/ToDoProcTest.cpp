#include "database/Database.h"
#include "platform/data/Query.h"
#include "tests/support/TestDb.h"

#include <gtest/gtest.h>

using testing_support::Backend;
using testing_support::TestDb;

namespace {

// Launch definitions as another module of the host writes them, and two inspection batches.
void fixture(db::Connection& c)
{
    c.execute(
        "insert into SY_User (UserId, UserName) values ('101', '赵师傅');"
        "insert into SY_ModuleSub (ModuleId, ModuleSubId, ModuleName, formFile, FormID, FormType) values "
        "('05', '04', ' 有新的回仓数据待检验 ', 'libTextileModule.dll', 10, 0),"
        "('02', '01', '生产指示单待审核', 'libTextileModule.dll', 201, 0);"
        "insert into JYOrder_Sub_AnPai (APID, MainId, SubId, Aordflag10) values ('AP1', 'M1', 'S1', 1);"
        "insert into JYOrder_Sub_AnPai (APID, MainId, SubId) values ('AP2', 'M1', 'S1')");
}

// The call exactly as the to-do list makes it; rows as "ModuleName|DName|ModuleId|ModuleSubId".
QStringList tasks(db::Connection& c, const QString& dname, const QString& dcode)
{
    db::Query q(c);
    q.setSql(" exec P_Chk_Tishi :DName,:DCode");
    q.setParam("DName", dname);
    q.setParam("DCode", dcode);
    q.open();
    EXPECT_TRUE(q.hasField("ModuleName") && q.hasField("DName") && q.hasField("ModuleId") && q.hasField("ModuleSubId"));
    QStringList rows;
    for (q.first(); !q.eof(); q.next())
        rows << QStringList{q["ModuleName"].asString(), q["DName"].asString(), q["ModuleId"].asString(),
                            q["ModuleSubId"].asString()}
                    .join('|');
    return rows;
}

// One suite, run on the embedded database and on the server.
class ToDoProc : public testing_support::DriverSuite {};

}  // namespace

TEST_P(ToDoProc, ListsUnacknowledgedBatchesToTheOperator)
{
    TestDb& t = db();
    fixture(t.conn());
    // Tasks of other modules are not this database's to report.
    EXPECT_EQ(tasks(t.conn(), " 王建国 ", "001"), QStringList{"有新的回仓数据待检验|王建国|05|04"});
    // Only the code given: the operator's name from SY_User, else the code itself.
    EXPECT_EQ(tasks(t.conn(), "", "101"), QStringList{"有新的回仓数据待检验|赵师傅|05|04"});
    EXPECT_EQ(tasks(t.conn(), "", "999"), QStringList{"有新的回仓数据待检验|999|05|04"});
    // Operator text is only ever bound.
    EXPECT_EQ(tasks(t.conn(), "O'Brien", "x' or '1'='1"), QStringList{"有新的回仓数据待检验|O'Brien|05|04"});
}

TEST_P(ToDoProc, NothingPendingWhenAcknowledgedOrWithoutDefinition)
{
    TestDb& t = db();
    fixture(t.conn());
    // What opening the task does: every batch acknowledged, so the task is gone.
    t.conn().execute("update JYOrder_Sub_AnPai SET Aordflag10=1 where Aordflag10=0 ");
    EXPECT_TRUE(tasks(t.conn(), "王建国", "001").isEmpty());

    // A new batch makes it pending again, but not when no definition says how to open it.
    t.conn().execute("insert into JYOrder_Sub_AnPai (APID) values ('AP3')");
    EXPECT_EQ(tasks(t.conn(), "王建国", "001").size(), 1);
    t.conn().execute("delete from SY_ModuleSub where ModuleId = '05'");
    EXPECT_TRUE(tasks(t.conn(), "王建国", "001").isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Drivers, ToDoProc, testing_support::allBackends(), testing_support::backendName);
