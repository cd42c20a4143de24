/*
 * Checks the rules about who may see or change a record, the system log row, and the guarded
 * status change. The operator's name and rights come from the globals DName and FormPara1, which
 * the fixture sets before and clears after each test. ChangeStatus joins the parts: it updates a
 * row only from the expected status and writes the log in the same transaction, so both take
 * effect or neither does.
 */
#include "module/common/OperRules.h"
#include "module/host/U_DataLink.h"
#include "platform/ui/ScriptedDialogs.h"
#include "tests/support/TestDb.h"

#include <gtest/gtest.h>

namespace {

using testing_support::TestDb;

class OperRules : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The blanks test trimming, and the quote would break any SQL that had the name pasted
        // into its text.
        DName = QStringLiteral(" 王'五 ");
        FormPara1.clear();
        // The status is left NULL on purpose, as the state of a row never completed.
        db.conn().execute("insert into JYOrderCon_Main (MainId, ConNo, status) values ('M1', 'XV1', null)");
    }
    void TearDown() override
    {
        DName.clear();
        FormPara1.clear();
    }
    QString status() { return db.conn().select("select status from JYOrderCon_Main where MainId='M1'").text(0, 0); }
    int logRows() { return db.conn().select("select count(*) from SY_SysLog").value(0, 0).toInt(); }
    StatusChange change(const QString& from, const QString& to)
    {
        StatusChange c;
        c.table = QStringLiteral("JYOrderCon_Main");
        c.keyColumn = QStringLiteral("MainId");
        c.key = QStringLiteral("M1");
        c.from = from;
        c.to = to;
        // In the order of the log columns Model, acction and opevent.
        c.log = {QStringLiteral("销售合同"), QStringLiteral("外销合同审核"), QStringLiteral("合同号：XV1")};
        return c;
    }

    TestDb db;
    ui::ScriptedDialogs dialogs;
};

TEST_F(OperRules, RightsAndOwner)
{
    struct Case {
        const char* rights;
        bool high;
        bool ownerFilter;
    };
    // Blanks around the rights text are ignored. Empty or different rights get the owner filter,
    // so the default is the restricted view.
    const Case cases[] = {{"高权限", true, false}, {" 高权限 ", true, false}, {"", false, true}, {"普通", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rights);
        FormPara1 = QString::fromUtf8(c.rights);
        EXPECT_EQ(HasHighRights(), c.high);
        db::Params p;
        // The result starts with " and " so that it can be appended to an existing where clause.
        // The name travels in p; with high rights both stay empty, leaving no unused parameter.
        const QString cond = OwnerCondition(p, QStringLiteral("A.Filler"));
        EXPECT_EQ(cond, c.ownerFilter ? QStringLiteral(" and A.Filler=:Filler") : QString());
        const db::Params bound{{QStringLiteral("Filler"), QStringLiteral("王'五")}};
        EXPECT_EQ(p, c.ownerFilter ? bound : db::Params{});
    }
    // The owner rule holds whatever the rights, and says why it refuses.
    FormPara1 = kHighRights;
    // Trailing blanks in the stored owner and those around DName do not count as a difference.
    EXPECT_TRUE(CheckOwner(QStringLiteral("王'五  ")));
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_FALSE(CheckOwner(QStringLiteral("赵六")));
    EXPECT_EQ(dialogs.texts(), QStringList{kNotOwnerText});
}

TEST_F(OperRules, LogRowBindsItsTexts)
{
    WriteSysLog(db.conn(), QStringLiteral(" 销售合同 "), QStringLiteral("删除"), QStringLiteral("合同号：X'1"));
    const db::RowSet r = db.conn().select("select operor, Model, acction, opevent, result, opertime from SY_SysLog");
    ASSERT_EQ(r.rowCount(), 1);
    // The name arrives trimmed, with its quote unchanged.
    EXPECT_EQ(r.text(0, 0), QStringLiteral("王'五"));
    EXPECT_EQ(r.text(0, 1), QStringLiteral("销售合同"));
    EXPECT_EQ(r.text(0, 2), QStringLiteral("删除"));
    EXPECT_EQ(r.text(0, 3), QStringLiteral("合同号：X'1"));
    EXPECT_EQ(r.text(0, 4), QStringLiteral("成功"));
    EXPECT_FALSE(r.text(0, 5).isEmpty());
}

TEST_F(OperRules, StatusChangeChecksTheStatusItExpects)
{
    EXPECT_EQ(ChangeStatus(db.conn(), change("0", "1")), StatusResult::Changed);  // NULL counts as "0"
    EXPECT_EQ(status(), "1");
    EXPECT_EQ(logRows(), 1);
    // A second completion (another station, or a stale list) changes and logs nothing.
    EXPECT_EQ(ChangeStatus(db.conn(), change("0", "1")), StatusResult::Stale);
    EXPECT_EQ(logRows(), 1);
    StatusChange gone = change("1", "0");
    // A key that does not exist updates no row, just like a wrong status, and so also gives Stale
    // rather than Failed.
    gone.key = QStringLiteral("M9");
    EXPECT_EQ(ChangeStatus(db.conn(), gone), StatusResult::Stale);
    EXPECT_EQ(logRows(), 1);
    EXPECT_FALSE(db.conn().inTransaction());

    // A log row that cannot be written takes the status change back with it.
    db.conn().execute("alter table SY_SysLog rename to SY_SysLogGone");
    // The update itself would succeed here, since the status is "1" as expected. Only the log
    // insert fails, so the unchanged status below proves the rollback.
    EXPECT_EQ(ChangeStatus(db.conn(), change("1", "0")), StatusResult::Failed);
    EXPECT_EQ(status(), "1");
    EXPECT_FALSE(db.conn().inTransaction());
}

}  // namespace
