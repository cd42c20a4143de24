/*
 * Checks that a name is reduced to its initials alike by the C++ function pinYinInitials and by
 * the SQL function getPinYin. One table of names with their expected initials drives the local
 * test, both SQL tests and the threaded one, so a name added there is tried along every path. The
 * SQL tests take the backend as their parameter and build their own TestDb before they query it.
 */
#include "database/Database.h"
#include "database/functions/PinYin.h"
#include "platform/data/Query.h"
#include "tests/support/TestDb.h"

#include <gtest/gtest.h>

#include <thread>

using testing_support::Backend;
using testing_support::TestDb;

namespace {

struct NameCase {
    const char* name;
    const char* initials;
};

// Dictionary names as operators enter them: Chinese, mixed with Latin letters, digits,
// blanks and Chinese punctuation, which stay as they are.
const NameCase kNames[] = {
    {"门幅", "MF"},
    {"门幅(cm)", "MF(cm)"},
    {"绍兴华丰印染有限公司", "SXHFYRYXGS"},
    {"深蓝", "SL"},
    {"重庆", "CQ"},
    {"疵点", "CD"},
    {"米", "M"},
    {"Kg", "Kg"},
    {"全棉 40S，平纹", "QM 40S，PW"},
    {"", ""},
};

}  // namespace

TEST(PinYin, InitialsOfDictionaryNames)
{
    for (const NameCase& c : kNames)
        EXPECT_EQ(database::functions::pinYinInitials(QString::fromUtf8(c.name)), QString::fromUtf8(c.initials))
            << c.name;
}

class PinYinSql : public ::testing::TestWithParam<Backend> {};

TEST_P(PinYinSql, PickersFindItemsByInitialsInSql)
{
    TEXTILE_REQUIRE_BACKEND(GetParam());
    TestDb t(GetParam());
    int n = 0;
    for (const NameCase& c : kNames)
        t.conn().execute("insert into KH_Zdy (ZDYNo, ZDYName, Type) values (:no, :name, 'Test')",
                         {{"no", QString("SY%1").arg(++n)}, {"name", QString::fromUtf8(c.name)}});
    // This row shares the type 'Test', so the search below meets it too: LIKE on a NULL result is
    // not true, and the row drops out.
    t.conn().execute("insert into KH_Zdy (ZDYNo, ZDYName, Type) values ('SYnull', NULL, 'Test')");

    // The picker's own connection, opened after the database was made, knows the function too.
    db::Connection picker;
    picker.open(t.connectionString());
    db::Query q(picker);
    q.setSql("select ZDYName, getPinYin(ZdyName) as ZJM from KH_Zdy where Type = 'Test' and getPinYin(ZDYName) like "
             "'MF%'");
    q.open();
    QStringList found;
    for (q.first(); !q.eof(); q.next())
        found << q["ZDYName"].asString() + "=" + q["ZJM"].asString();
    // The query has no order by, so the rows are sorted here. "(" sorts before "=", which puts
    // 门幅(cm) ahead of 门幅.
    found.sort();
    EXPECT_EQ(found, QStringList({"门幅(cm)=MF(cm)", "门幅=MF"}));

    // Searching is case-insensitive, as the server compares, and NULL names stay NULL.
    EXPECT_EQ(picker.select("select count(*) from KH_Zdy where getPinYin(ZDYName) like '%yx%'").toInt(0, 0), 1);
    // isNull is asked because the text alone might not tell NULL from the empty initials of an
    // empty name.
    EXPECT_TRUE(picker.select("select getPinYin(ZDYName) from KH_Zdy where ZDYNo = 'SYnull'").isNull(0, 0));
}

TEST_P(PinYinSql, ReadsNamesAsTheLocalFunctionDoes)
{
    TEXTILE_REQUIRE_BACKEND(GetParam());
    TestDb t(GetParam());
    for (const NameCase& c : kNames) {
        db::Query q(t.conn());
        q.setSql("select getPinYin(:name) as ZJM");
        q.setParam("name", QString::fromUtf8(c.name));
        q.open();
        EXPECT_EQ(q["ZJM"].asString(), QString::fromUtf8(c.initials)) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Drivers, PinYinSql, testing_support::allBackends(), testing_support::backendName);

TEST(PinYin, WorksOnSeveralThreadsAtOnce)
{
    std::vector<std::thread> threads;
    // Threads only count mismatches in an atomic; the one assertion runs after the join, over 4 ×
    // 50 × 10 = 2000 calls.
    std::atomic<int> wrong{0};
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&wrong] {
            for (int k = 0; k < 50; ++k)
                for (const NameCase& c : kNames)
                    if (database::functions::pinYinInitials(QString::fromUtf8(c.name)) != QString::fromUtf8(c.initials))
                        ++wrong;
        });
    for (std::thread& th : threads)
        th.join();
    EXPECT_EQ(wrong, 0);
}
