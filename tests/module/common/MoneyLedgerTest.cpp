/*
 * Runs MoneyLedger against a test database and checks the rows it leaves in YF_Money_CR (entries)
 * and YF_Money_KC (accounts). A LedgerPosting goes in, the entry is found again through its party
 * or source key, and its account is reached through CRID. The fixture's total check then compares
 * the accounts with their entries, so a change that updates one table and not the other shows up.
 * Further tests cover shared source keys, party names, a missing entry number, two connections
 * posting at once, and source rows that add up to nothing.
 */
#include "module/common/MoneyLedger.h"
#include "platform/data/Registry.h"
#include "platform/ui/ScriptedDialogs.h"
#include "tests/support/TestDb.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace
{

using testing_support::TestDb;

class Ledger : public ::testing::Test
{
protected:
    // Takes the first column of the first row. A NULL converts to 0, so a sum over nothing and a
    // true zero look the same here.
    double scalar(const QString& sql, const db::Params& p = {})
    {
        return db.conn().select(sql, p).value(0, 0).toDouble();
    }
    int count(const QString& sql, const db::Params& p = {}) { return int(scalar(sql, p)); }
    // Every account's totals equal the sums of its entries.
    void expectTotalsFollowEntries()
    {
        // Counts the accounts that break the rule, so 0 is the pass. Amounts are weighted by
        // QtyFlag, isnull lets an account without entries compare with 0, and the 0.0001 margin
        // absorbs float rounding. With no accounts at all the check passes too.
        EXPECT_EQ(count("select count(*) from YF_Money_KC K where abs(K.KCMoney - "
                        "(select isnull(sum(Money*QtyFlag),0)"
                        " from YF_Money_CR A where A.CRID=K.CRID)) > 0.0001 or "
                        "abs(K.KCBBMoney - (select"
                        " isnull(sum(BBMoney*QtyFlag),0) from YF_Money_CR A where "
                        "A.CRID=K.CRID)) > 0.0001"),
                  0);
    }
    db::RowSet entries(const QString& party)
    {
        return db.conn().select(QStringLiteral("select * from YF_Money_CR where FactoryName=:p order by YFID"),
                                {{"p", party}});
    }

    // Must stay ahead of ledger: members are built in declaration order and destroyed in reverse,
    // and ledger is built from db.conn().
    TestDb db;
    ui::ScriptedDialogs dialogs;
    // The blanks around the name are deliberate: the entries' Filler is expected without them.
    MoneyLedger ledger{db.conn(), QStringLiteral(" 周敏 ")};
};

// One case per kind: what the movement rows hold, the posting, then a change
// and a re-post.
struct KindCase {
    LedgerKind kind;
    const char* prefix;
    const char* name;
    // The BZType expected in the entry. The test posts USD for every row, yet the payable rows
    // expect a fixed ￥ or 人民币; only the two receivable kinds keep the posted currency.
    const char* currency;
    std::function<void(db::Connection&)> movements; // aggregate kinds: the rows summed
    std::function<void(db::Connection&)> change;    // aggregate kinds: the rows changed
    // With amount 0 a row kind's money is qty times price, so 100 at 12.5 gives 1250. The invoice
    // row posts amount 85 beside 40 at 2, and expects 85, not 80.
    double qty, price, amount;                      // row kinds: the posting
    double expectQty, expectMoney;
    double qty2, amount2; // the re-post
    double expectQty2, expectMoney2;
    // Expected both on the entry and, as ZdyStr1, on the account opened for it.
    const char* flag; // CRFlag
};

void exec(db::Connection& c, const char* sql)
{
    c.execute(QString::fromUtf8(sql));
}

// Row kinds leave both functions empty, which the test reads as "no movement rows to prepare". PF
// stands for two kinds, so a prefix alone does not identify a row of this table.
const KindCase kKinds[] = {
    {LedgerKind::GreigeArrival, "PF", "坯布费用", "￥", {}, {}, 100, 12.5, 0, 100, 1250, 120, 0, 120, 1500, "应付付"},
    {LedgerKind::YarnArrival, "PF", "纱线费用", "￥", {}, {}, 10, 3, 0, 10, 30, 20, 0, 20, 60, "应付付"},
    {LedgerKind::YarnSentOn, "SQ", "染纱费", "￥", {}, {}, 8, 2.5, 0, 8, 20, 4, 0, 4, 10, "应付付"},
    {LedgerKind::DyeingMove, "RF", "染费", "人民币", {}, {}, 50, 1.2, 0, 50, 60, 60, 0, 60, 72, "应付付"},
    {LedgerKind::BatchFee, "RJ", "染费", "人民币", {}, {}, 30, 2, 0, 30, 60, 35, 0, 35, 70, "应付付"},
    {LedgerKind::InvoiceReceivable, "YS", "销售金额", "USD", {}, {}, 40, 2, 85, 40, 85, 40, 95, 40, 95, "应收收"},
    {LedgerKind::VatFee, "GF", "缸费", "￥",
     [](db::Connection& c) {
         // Only the rows of SRC with a fee count: M1 and M2 give quantity 2 and money 30 + 50 =
         // 80. M3 has no fee yet, and M4 belongs to another key. Once M3 gets 70, the result is 3
         // and 150.
         exec(c, "insert into Contract_Cloth_LLMx (MXId, DHId, GangFee) values "
                 "('M1', 'SRC', 30), ('M2', 'SRC', 50),"
                 " ('M3', 'SRC', 0), ('M4', 'OTHER', 99)");
     },
     [](db::Connection& c) { exec(c, "update Contract_Cloth_LLMx set GangFee=70 where MXId='M3'"); }, 0, 0, 0, 2, 80, 0,
     0, 3, 150, "应付付"},
    {LedgerKind::YarnWeaving, "PJ", "纱线后加工费", "￥",
     [](db::Connection& c) {
         // Quantity is the sum of TPQty, money the sum of TPQty times JGPrice: 100 × 2 + 50 × 3 =
         // 350. The posting's own price of 3 must not be used, as 150 × 3 would give 450. With S2
         // at 150 the sums are 250 and 650.
         exec(c, "insert into ContractSX_Cloth_LLMx (MXId, DHId, TPQty, JGPrice) "
                 "values ('S1', 'SRC', 100, 2),"
                 " ('S2', 'SRC', 50, 3), ('S3', 'OTHER', 10, 10)");
     },
     [](db::Connection& c) { exec(c, "update ContractSX_Cloth_LLMx set TPQty=150 where MXId='S2'"); }, 0, 3, 0, 150,
     350, 0, 0, 250, 650, "应付付"},
    {LedgerKind::DispatchReceivable, "CS", "销售金额", "USD",
     [](db::Connection& c) {
         // The order line supplies the unit. With M the dispatch is summed from Qty, not from
         // KGQty.
         exec(c, "insert into JYOrder_Sub (SubId, MainId, OrderUnit) values ('L1', 'SRC', 'M')");
         // B1 and B2 count, giving 160. B3 is left out because its CPType is 次品, and B4 because
         // its SubId has no order line.
         exec(c, "insert into CK_BanCP_CR (BCID, MainId, SubId, CRType, CPType, "
                 "Qty, KGQty) values"
                 " ('B1', 'SRC', 'L1', '正常出库', '正品', 100, 20), ('B2', "
                 "'SRC', 'L1', '正常出库', '正品', 60, 12),"
                 " ('B3', 'SRC', 'L1', '正常出库', '次品', 70, 14), ('B4', "
                 "'SRC', 'GONE', '正常出库', '正品', 80, 16)");
     },
     [](db::Connection& c) {
         // A further good row on the same line raises the sum from 160 to 200. Money stays 0, as
         // neither the order line nor the posting carries a price.
         exec(c, "insert into CK_BanCP_CR (BCID, MainId, SubId, CRType, CPType, "
                 "Qty, KGQty) values"
                 " ('B5', 'SRC', 'L1', '正常出库', '正品', 40, 8)");
     },
     0, 0, 0, 160, 0, 0, 0, 200, 0, "应收收"},
};

// Takes each kind through one life cycle: post, check, post again with changed figures, check,
// remove. The totals are compared after every step, since each of the three must adjust the
// account along with the entry.
TEST_F(Ledger, EachKindPostsRepostsAndRemoves)
{
    for (const KindCase& c : kKinds) {
        SCOPED_TRACE(c.prefix + std::string(" ") + c.name);
        // All cases use the key SRC and partly the same row ids, so each one runs in its own
        // transaction and is rolled back at the end. Without that, a later case would collide with
        // rows of an earlier one.
        db::Transaction t(db.conn());
        const LedgerKindRule& rule = LedgerRuleOf(c.kind);
        const QString party = QStringLiteral("单位") + QString::fromLatin1(c.prefix) + QString::fromUtf8(c.name);
        if (c.movements)
            c.movements(db.conn());

        LedgerPosting p;
        p.kind = c.kind;
        p.sourceKey = QStringLiteral("SRC");
        p.sourceLine = QStringLiteral("LINE1");
        // Posted with a leading blank but looked up without it below, so the entry is found only
        // if the ledger trims the name.
        p.party = QStringLiteral(" ") + party;
        p.date = QDate(2026, 3, 4);
        p.qty = c.qty;
        p.pieces = 3;
        p.price = c.price;
        p.amount = c.amount;
        p.unit = QStringLiteral("M");
        p.currency = QStringLiteral("USD");
        ASSERT_TRUE(ledger.PostLedgerEntry(p));

        db::RowSet e = entries(party);
        ASSERT_EQ(e.rowCount(), 1);
        EXPECT_TRUE(e.text(0, e.indexOf(u"YFID")).startsWith(QString::fromLatin1(c.prefix)));
        EXPECT_EQ(e.text(0, e.indexOf(u"YFName")), QString::fromUtf8(c.name));
        EXPECT_EQ(e.text(0, e.indexOf(u"BZType")), QString::fromUtf8(c.currency));
        EXPECT_EQ(e.text(0, e.indexOf(u"CRFlag")), QString::fromUtf8(c.flag));
        EXPECT_EQ(e.text(0, e.indexOf(u"YFType")), "自动生成");
        EXPECT_EQ(e.text(0, e.indexOf(u"Filler")), "周敏");
        EXPECT_EQ(e.toInt(0, e.indexOf(u"QtyFlag")), 1);
        EXPECT_DOUBLE_EQ(e.value(0, e.indexOf(u"Qty")).toDouble(), c.expectQty);
        EXPECT_DOUBLE_EQ(e.value(0, e.indexOf(u"Money")).toDouble(), c.expectMoney);
        EXPECT_DOUBLE_EQ(e.value(0, e.indexOf(u"BBMoney")).toDouble(), c.expectMoney);
        // Kept for the second posting, which must reuse this number; a delete followed by a fresh
        // insert under a new number would fail there.
        const QString yfid = e.text(0, e.indexOf(u"YFID"));
        const int crid = ledger.AccountOf(party);
        // A negative id means that the party has no account.
        ASSERT_GE(crid, 0);
        EXPECT_EQ(db.conn().select("select ZdyStr1 from YF_Money_KC where CRID=:c", {{"c", crid}}).text(0, 0),
                  QString::fromUtf8(c.flag));
        expectTotalsFollowEntries();

        // The same source again: the one entry is rewritten under its number, not
        // doubled.
        if (c.change)
            c.change(db.conn());
        // The price stays as it was, so a row kind's money follows the new quantity: 120 × 12.5 =
        // 1500. Aggregate kinds get 0 here and must still arrive at the sums of their rows.
        p.qty = c.qty2;
        p.amount = c.amount2;
        ASSERT_TRUE(ledger.PostLedgerEntry(p));
        e = entries(party);
        ASSERT_EQ(e.rowCount(), 1);
        EXPECT_EQ(e.text(0, e.indexOf(u"YFID")), yfid);
        EXPECT_DOUBLE_EQ(e.value(0, e.indexOf(u"Qty")).toDouble(), c.expectQty2);
        EXPECT_DOUBLE_EQ(e.value(0, e.indexOf(u"Money")).toDouble(), c.expectMoney2);
        // The account has to drop the old amount before it takes the new one: 1500 for the first
        // kind, not 1250 + 1500.
        EXPECT_DOUBLE_EQ(scalar("select KCMoney from YF_Money_KC where CRID=:c", {{"c", crid}}), c.expectMoney2);
        expectTotalsFollowEntries();

        // Kind, party and source key are enough to find the entry; the source line is not asked
        // for.
        ASSERT_TRUE(ledger.RemoveLedgerEntry(c.kind, party, QStringLiteral("SRC")));
        EXPECT_EQ(entries(party).rowCount(), 0);
        // An account outlives its entries, except a dispatch receivable account
        // left empty.
        EXPECT_EQ(ledger.AccountOf(party) >= 0, !rule.dropEmptyAccount);
        expectTotalsFollowEntries();
        t.rollback();
    }
    // Dialogs are not undone by the rollbacks, so this covers all the cases: none of the
    // successful calls may show a message.
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(Ledger, KindsWithOneSourceKeyStayApart)
{
    // One party, one source key, three kinds: each keeps its own entry and
    // amount.
    db::Transaction t(db.conn());
    const QString party = QStringLiteral("华丰印染");
    for (const auto& [kind, qty] : {std::pair{LedgerKind::DyeingMove, 10.0}, std::pair{LedgerKind::BatchFee, 20.0},
                                    std::pair{LedgerKind::GreigeArrival, 30.0}}) {
        LedgerPosting p;
        p.kind = kind;
        p.sourceKey = QStringLiteral("MX0001");
        p.party = party;
        p.qty = qty;
        p.price = 1;
        ASSERT_TRUE(ledger.PostLedgerEntry(p));
    }
    EXPECT_EQ(entries(party).rowCount(), 3);
    // The price is 1, so the account holds 10 + 20 + 30. Removing the batch fee below must take
    // off its 20 alone and leave 40.
    EXPECT_DOUBLE_EQ(scalar("select KCMoney from YF_Money_KC where FactoryName=:p", {{"p", party}}), 60);
    ASSERT_TRUE(ledger.RemoveLedgerEntry(LedgerKind::BatchFee, party, QStringLiteral("MX0001")));
    EXPECT_EQ(count("select count(*) from YF_Money_CR where YFID like 'RJ%'"), 0);
    EXPECT_DOUBLE_EQ(scalar("select KCMoney from YF_Money_KC where FactoryName=:p", {{"p", party}}), 40);

    // A batch's fee under its second name is the same kind.
    LedgerPosting fee;
    fee.kind = LedgerKind::BatchFee;
    fee.sourceKey = QStringLiteral("AP1");
    fee.party = party;
    // Replaces the kind's usual name 染费, which the entry gets when the posting leaves the name
    // empty. Removal must therefore not depend on the name.
    fee.name = QStringLiteral("加工费");
    fee.qty = 5;
    fee.price = 2;
    ASSERT_TRUE(ledger.PostLedgerEntry(fee));
    EXPECT_EQ(db.conn().select("select YFName from YF_Money_CR where YFTypeId='AP1'").text(0, 0), "加工费");
    // Unlike RemoveLedgerEntry this takes no party: the kind and the source key alone select what
    // goes.
    ledger.RemoveSourceEntries(LedgerKind::BatchFee, QStringLiteral("AP1"));
    EXPECT_EQ(count("select count(*) from YF_Money_CR where YFTypeId='AP1'"), 0);
    expectTotalsFollowEntries();
}

TEST_F(Ledger, OrderOfAPayableComesFromTheContractNumber)
{
    // Two orders share one number, and the one expected below, JM1, is inserted last. Taking
    // simply the first row inserted would give JM2.
    db.conn().execute("insert into JYOrder_Main (MainId, OrderNo) values ('JM2', "
                      "'ORD-1'), ('JM1', 'ORD-1')");
    struct Case {
        const char* orderNo;
        const char* mainId;
        const char* expected;
    };
    // In order: the number is looked up, an unknown number leaves MainId empty without failing, a
    // given MainId wins over the number even though no such order exists, and nothing given stores
    // nothing.
    const Case cases[] = {{"ORD-1", "", "JM1"}, {"NONE", "", ""}, {"ORD-1", "JMX", "JMX"}, {"", "", ""}};
    int n = 0;
    for (const Case& c : cases) {
        LedgerPosting p;
        // A new key per case keeps the entries apart; with one key each posting would rewrite the
        // last.
        p.sourceKey = QStringLiteral("K%1").arg(++n);
        p.party = QStringLiteral("织造厂");
        p.orderNo = QString::fromUtf8(c.orderNo);
        p.mainId = QString::fromUtf8(c.mainId);
        ASSERT_TRUE(ledger.PostLedgerEntry(p));
        EXPECT_EQ(db.conn().select("select MainId from YF_Money_CR where YFTypeId=:k", {{"k", p.sourceKey}}).text(0, 0),
                  QString::fromUtf8(c.expected))
            << c.orderNo;
    }
}

TEST_F(Ledger, PartiesAndAccounts)
{
    // Two spellings open two accounts; one name in another case or with trailing
    // blanks is one.
    const int a = ledger.OpenPartyAccount(QStringLiteral("Global Fabrics"), LedgerSide::Receivable);
    // The side differs from the first call as well, yet the same account comes back: the side does
    // not tell accounts apart.
    EXPECT_EQ(ledger.OpenPartyAccount(QStringLiteral("GLOBAL FABRICS  "), LedgerSide::Payable), a);
    EXPECT_NE(ledger.OpenPartyAccount(QStringLiteral("Global Fabric"), LedgerSide::Payable), a);
    // The counter stands at 2 after three calls, so finding an existing account uses up no number.
    EXPECT_EQ(scalar("select CRID from YF_Money_CRID"), 2);
    // A name of blanks only is refused with an exception, so no nameless account can arise.
    EXPECT_THROW(ledger.OpenPartyAccount(QStringLiteral("  "), LedgerSide::Payable), db::DbError);

    // Removing for a party without account finds nothing, changes nothing and
    // succeeds.
    EXPECT_TRUE(ledger.RemoveLedgerEntry(LedgerKind::DyeingMove, QStringLiteral("无账户"), QStringLiteral("MX1")));
    EXPECT_EQ(count("select count(*) from YF_Money_KC"), 2);
}

TEST_F(Ledger, NoEntryNumberFailsAndTheCallerRollsBack)
{
    // The numbering gives nothing for the kind's prefix.
    const db::Procedure numbering = *db::findProcedure(u"Get_SY_MaxBH");
    db::registerProcedure(QStringLiteral("Get_SY_MaxBH"), [&](db::Connection& c, const db::ProcArgs& a) {
        // An empty row set is a call that succeeds but yields no number. Other prefixes go on to
        // the real numbering.
        return a.text(0) == u"GF" ? std::optional<db::RowSet>(db::RowSet()) : numbering(c, a);
    });
    // The registration outlives the test, so the destructor puts the procedure back even when an
    // ASSERT leaves early. Other tests would otherwise get no GF numbers.
    struct Restore {
        db::Procedure p;
        ~Restore() { db::registerProcedure(QStringLiteral("Get_SY_MaxBH"), p); }
    } restore{numbering};
    // A fee above 0 is needed so that there is an entry to number.
    db.conn().execute("insert into Contract_Cloth_LLMx (MXId, DHId, GangFee) "
                      "values ('M1', 'DH1', 5)");
    {
        // Never committed: the block ends the transaction before the accounts are counted, so
        // nothing of the failed posting may remain.
        db::Transaction t(db.conn());
        LedgerPosting p;
        p.kind = LedgerKind::VatFee;
        p.sourceKey = QStringLiteral("DH1");
        p.party = QStringLiteral("新染厂");
        EXPECT_FALSE(ledger.PostLedgerEntry(p));
    }
    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_EQ(dialogs.last().text, "取缸费应付最大号失败!");
    EXPECT_EQ(dialogs.last().title, "提示");
    EXPECT_EQ(count("select count(*) from YF_Money_KC"), 0);
}

TEST_F(Ledger, TwoStationsOpeningOneNewNameGetOneAccount)
{
    const QString connStr = db.connectionString();
    // Each thread writes only its own slot, so no lock is needed. A slot keeps -1 if its posting
    // fails.
    int ids[2] = {-1, -1};
    auto station = [&](int i) {
        // Each station has its own connection, ledger and transaction, as two separate programs
        // would. Sharing the fixture's connection would not test the race.
        db::Connection c;
        c.open(connStr);
        MoneyLedger l(c, QStringLiteral("站%1").arg(i));
        db::Transaction t(c);
        LedgerPosting p;
        p.sourceKey = QStringLiteral("MX%1").arg(i);
        p.party = QStringLiteral("同名新供应商");
        p.qty = 1;
        p.price = 10;
        if (l.PostLedgerEntry(p))
            ids[i] = l.AccountOf(p.party);
        t.commit();
    };
    std::thread first(station, 0), second(station, 1);
    // Both threads must have ended before ids and the committed rows are read.
    first.join();
    second.join();
    EXPECT_EQ(count("select count(*) from YF_Money_KC where FactoryName='同名新供应商'"), 1);
    EXPECT_EQ(ids[0], ids[1]);
    // Two source keys at 1 × 10 each on the one account. A lost update would leave 10.
    EXPECT_DOUBLE_EQ(scalar("select KCMoney from YF_Money_KC"), 20);
}

} // namespace

namespace {

TEST_F(Ledger, AggregateEntryLivesWhileItsRowsCount)
{
    // A fee of 0 does not count, so the key has a row but nothing to post.
    db.conn().execute("insert into Contract_Cloth_LLMx (MXId, DHId, GangFee) values ('M1', 'DH1', 0)");
    // This row is ruled out twice, by its CPType and by a SubId without order line.
    db.conn().execute("insert into CK_BanCP_CR (BCID, MainId, SubId, CRType, CPType, Qty) values"
                      " ('B1', 'JM1', 'GONE', '正常出库', '次品', 50)");
    struct Case {
        LedgerKind kind;
        const char* key;
        bool accountStays;
    };
    // Both postings succeed without leaving an entry. They differ in the account: the vat fee's
    // stays at zero, the dispatch receivable's is dropped.
    for (const Case& c : {Case{LedgerKind::VatFee, "DH1", true}, Case{LedgerKind::DispatchReceivable, "JM1", false}}) {
        LedgerPosting p;
        p.kind = c.kind;
        p.sourceKey = QString::fromLatin1(c.key);
        p.party = QStringLiteral("零额单位");
        ASSERT_TRUE(ledger.PostLedgerEntry(p));
        EXPECT_EQ(count("select count(*) from YF_Money_CR where YFTypeId=:k", {{"k", p.sourceKey}}), 0) << c.key;
        EXPECT_EQ(ledger.AccountOf(p.party) >= 0, c.accountStays) << c.key;
    }
    expectTotalsFollowEntries();
}

}  // namespace
