// Statements run as one unit (Connection::runSteps, Transaction::commitAfter): in order, with
// the commit after them; a guard refuses the rest of the run and leaves the transaction open. On the server a transaction's begin goes with its first statement and
// the steps with their commit, one round trip each.
#include "platform/data/Connection.h"
#include "tests/support/RoundTrips.h"
#include "tests/support/TestDb.h"

#include <gtest/gtest.h>

namespace {

using namespace db;
using testing_support::Backend;

class Steps : public testing_support::DriverSuite {
protected:
    void SetUp() override
    {
        DriverSuite::SetUp();
        if (IsSkipped())
            return;
        conn().execute("create table T (Id varchar(20) collate CI primary key, Qty float)");
    }
    QStringList ids()
    {
        const RowSet rs = db().conn().select("select Id from T order by Id");
        QStringList out;
        for (int r = 0; r < rs.rowCount(); ++r)
            out << rs.text(r, 0).trimmed();
        return out;
    }
    static Step insert(const char* id) { return {"insert into T (Id, Qty) values (:id, 1)", {{"id", id}}}; }
    static Step guard(const char* id) { return {"select Id from T where Id = :id", {{"id", id}}, true}; }
    // Inserts the row unless it is there: 1/n of what it wrote, failing on the server where
    // it wrote nothing (its writes chain there); elsewhere it hands back no row then.
    Step checked(const char* id)
    {
        static const QString insertNew = "insert into T (Id, Qty) select :id, 2 where not exists (select 1 from T where Id=:id)";
        return {conn().driver().chainsWrites() ? "with I as (" + insertNew + " returning 1) select 1/(select count(*) from I)"
                                               : insertNew + " returning 1",
                {{"id", id}},
                false,
                true};
    }
};

TEST_P(Steps, RunInOrderWithTheCommitAndGuardsRefuseBeforeAnyWrite)
{
    struct Case {
        const char* name;
        QList<Step> steps;
        bool refused;
        QStringList stored;  // after the run and, when refused, the transaction's own commit
        qsizetype refusedAt = -1;
    };
    const QList<Case> cases = {
        {"plain", {insert("b"), insert("c")}, false, {"a", "b", "c"}},
        {"guards pass", {guard("a"), guard("a"), insert("b")}, false, {"a", "b"}},
        {"a guard finds no row", {guard("a"), guard("nope"), insert("b")}, true, {"a"}, 1},
        {"what stands before the guards stays", {insert("b"), guard("nope"), insert("c")}, true, {"a", "b"}, 1},
        {"checked writes go through", {insert("b"), checked("c"), guard("c"), checked("d")}, false, {"a", "b", "c", "d"}},
        {"a checked write that does nothing refuses and takes back the checked writes before it",
         {insert("b"), checked("c"), checked("a"), insert("d")}, true, {"a", "b"}, 2},
        {"a guard after a checked write takes it back", {checked("c"), guard("nope")}, true, {"a"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        conn().execute("delete from T");
        Transaction t(conn());
        conn().execute("insert into T (Id, Qty) values ('a', 1)");
        const StepsResult r = t.commitAfter(c.steps);
        EXPECT_EQ(r.refused, c.refused);
        EXPECT_EQ(r.refusedAt, c.refused ? c.refusedAt : -1);
        EXPECT_EQ(conn().inTransaction(), c.refused);
        if (c.refused) {
            // Nothing from the first guard on stayed, and the transaction goes on.
            EXPECT_EQ(conn().select("select count(*) from T").toInt(0, 0), c.stored.size());
            t.commit();
        } else {
            EXPECT_EQ(r.results.size(), c.steps.size());
        }
        EXPECT_EQ(ids(), c.stored);
    }

    // Results come back in place; a failing statement stops the run and nothing commits.
    conn().execute("delete from T");
    {
        Transaction t(conn());
        const StepsResult r = conn().runSteps({insert("x"), {"select count(*) as n from T", {}}, insert("y")});
        ASSERT_EQ(r.results.size(), 3);
        EXPECT_EQ(r.results[0].rowsAffected, 1);
        EXPECT_EQ(r.results[1].rows->toInt(0, 0), 1);
        EXPECT_THROW(t.commitAfter({insert("z"), insert("x")}), DbError);
    }
    EXPECT_EQ(ids(), QStringList());
    // A run that opens its transaction and is refused leaves it open for what follows.
    {
        Transaction t(conn());
        EXPECT_TRUE(t.commitAfter({checked("x"), guard("nope"), insert("y")}).refused);
        EXPECT_TRUE(conn().inTransaction());
        conn().execute("insert into T (Id, Qty) values ('z', 1)");
        t.commit();
    }
    EXPECT_EQ(ids(), QStringList({"z"}));
    conn().execute("delete from T");
    // A write between two guards could not be taken back.
    Transaction t(conn());
    EXPECT_THROW(conn().runSteps({guard("p"), insert("p"), guard("p")}), DbError);
}

// The server: begin and lock with the first statement, the steps with the commit.
TEST_P(Steps, OnTheServerATransactionIsTwoRoundTrips)
{
    if (GetParam() != Backend::PostgreSQL)
        GTEST_SKIP() << "round trips are the server's";
    Connection station;
    station.open(db().connectionString());
    const int trips = testing_support::roundTrips(station, [&] {
        Transaction t(station);
        station.execute("insert into T (Id, Qty) values ('a', 1)");
        t.commitAfter({guard("a"), insert("b"), insert("c")});
    });
    EXPECT_EQ(trips, 2);
    EXPECT_EQ(ids(), QStringList({"a", "b", "c"}));
    // A refused guard costs the one round trip that takes the run back.
    const int refused = testing_support::roundTrips(station, [&] {
        Transaction t(station);
        station.execute("insert into T (Id, Qty) values ('d', 1)");
        EXPECT_TRUE(t.commitAfter({guard("nope"), insert("e")}).refused);
        t.commit();
    });
    EXPECT_EQ(refused, 4);
    EXPECT_EQ(ids(), QStringList({"a", "b", "c", "d"}));
}

INSTANTIATE_TEST_SUITE_P(Drivers, Steps, testing_support::allBackends(), testing_support::backendName);

}  // namespace
