/*
 * Checks on each backend that the procedure Get_SY_MaxBH never hands out a number twice. The tests
 * draw through one connection, inside transactions, through two connections and from eight
 * processes at once. Where many numbers are drawn they go into a set, whose size must equal the
 * count drawn. Expected texts such as "A01" need a counter that nobody has drawn from before.
 */
#include "database/Database.h"
#include "platform/data/Query.h"
#include "tests/support/TestDb.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QSet>

using testing_support::Backend;
using testing_support::TestDb;

namespace {

// Each call uses up a number, so it is not a mere read. The tests expect `length` to be the least
// count of digits and flag 1 to put the day before them: "JW" with 4 and 1 gives JW, yyMMdd, 0001.
QString draw(db::Connection& c, const QString& prefix, const QString& table, int length, int flag)
{
    db::Query q(c);
    q.setSql(QStringLiteral("exec Get_SY_MaxBH %1,%2,%3,%4")
                 .arg(db::quoted(prefix), db::quoted(table))
                 .arg(length)
                 .arg(flag));
    q.open();
    return q["MaxBH"].asString();
}

// One suite, run on the embedded database and on the server.
class Numbering : public testing_support::DriverSuite {};

TEST_P(Numbering, PerPrefixAndDay)
{
    TestDb& t = db();
    const QString day = QDate::currentDate().toString("yyMMdd");
    // One prefix drawn for two tables shares one counter; another prefix has its own.
    EXPECT_EQ(draw(t.conn(), "JW", "JYOrderCon_Main", 4, 1), "JW" + day + "0001");
    EXPECT_EQ(draw(t.conn(), "JW", "Other_Table", 4, 1), "JW" + day + "0002");
    // The blanks around the prefix must not reach the number, and a length of 3 gives three
    // digits.
    EXPECT_EQ(draw(t.conn(), " JN ", "JYOrderCon_Main", 3, 1), "JN" + day + "001");
    // Undated numbers: the caller put the year in the prefix.
    EXPECT_EQ(draw(t.conn(), "FP26", "Invoice", 4, 0), "FP260001");
    EXPECT_EQ(draw(t.conn(), "FP26", "Invoice", 4, 0), "FP260002");
}

TEST_P(Numbering, WidensInsteadOfRepeating)
{
    TestDb& t = db();
    QSet<QString> seen;
    // Twelve draws with one digit asked for: after Y9 the number must grow to Y10. Cut to one
    // digit it would repeat, and the set would be smaller than 12.
    for (int i = 0; i < 12; ++i)
        seen.insert(draw(t.conn(), "Y", "T", 1, 0));
    EXPECT_EQ(seen.size(), 12);
    EXPECT_TRUE(seen.contains("Y10"));
    EXPECT_TRUE(seen.contains("Y12"));
}

TEST_P(Numbering, DrawJoinsTheCallersTransaction)
{
    TestDb& t = db();
    EXPECT_EQ(draw(t.conn(), "A", "T", 2, 0), "A01");
    {
        // A counter kept outside the caller's transaction would give A03 after the block.
        db::Transaction tr(t.conn());
        EXPECT_EQ(draw(t.conn(), "A", "T", 2, 0), "A02");
    }  // rolled back: the number was never used, so it is drawn again
    EXPECT_EQ(draw(t.conn(), "A", "T", 2, 0), "A02");
}

TEST_P(Numbering, TwoConnectionsOnOneDatabaseNeverShareANumber)
{
    TestDb& t = db();
    db::Connection other;
    other.open(t.connectionString());
    QSet<QString> seen;
    int drawn = 0;
    for (int i = 0; i < 50; ++i) {
        // Interleaved transactions: each one draws twice and commits.
        for (db::Connection* c : {&t.conn(), &other}) {
            // Each transaction commits before the other connection's turn; held open, it could
            // leave this single thread waiting for itself.
            db::Transaction tr(*c);
            seen.insert(draw(*c, "JS", "JYOrder_Sub", 4, 1));
            seen.insert(draw(*c, "JS", "JYOrder_Sub", 4, 1));
            drawn += 2;
            tr.commit();
        }
    }
    EXPECT_EQ(seen.size(), drawn);
}

TEST_P(Numbering, EightStationsDrawingAtOnceNeverShareANumber)
{
    const QString worker = QDir(QCoreApplication::applicationDirPath()).filePath("numbering_worker");
    std::vector<std::unique_ptr<QProcess>> stations;
    for (int i = 0; i < 8; ++i) {
        stations.push_back(std::make_unique<QProcess>());
        // start() does not wait, so all eight processes can be drawing before the first is waited
        // for.
        stations.back()->start(worker, {db().connectionString(), "JS", "60"});
    }
    QSet<QString> seen;
    int drawn = 0;
    for (auto& p : stations) {
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        // The newline at the end of the output leaves an empty last piece, which is no number.
        for (const QByteArray& line : p->readAllStandardOutput().split('\n'))
            if (!line.isEmpty()) {
                seen.insert(QString::fromUtf8(line));
                ++drawn;
            }
    }
    // The total is checked as well, since a station that printed too few numbers would still pass
    // the test for repeats.
    EXPECT_EQ(drawn, 8 * 60);
    EXPECT_EQ(seen.size(), drawn);
}

INSTANTIATE_TEST_SUITE_P(Drivers, Numbering, testing_support::allBackends(), testing_support::backendName);

}  // namespace
