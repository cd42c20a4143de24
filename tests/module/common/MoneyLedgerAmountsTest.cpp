// The ledger's amounts on both drivers: cents, one party per aggregate amount, receivables
// that carry quantities only, and who made and who edited an entry.
#include "module/common/MoneyLedger.h"
#include "platform/data/Money.h"
#include "platform/ui/ScriptedDialogs.h"
#include "tests/support/TestDb.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Works on the connection of the driver suite. Tests post entries through MoneyLedger and then
// read the entry and account tables by SQL, so stored amounts are checked and not just return
// values.
class LedgerAmounts : public testing_support::DriverSuite {
protected:
    // Gives 0 for an empty result and for NULL alike, so a party without an account reads as a
    // balance of 0.
    double scalar(const QString& sql, const db::Params& p = {})
    {
        const db::RowSet rs = conn().select(sql, p);
        return rs.rowCount() ? rs.value(0, 0).toDouble() : 0.0;
    }
    double account(const QString& party)
    {
        return scalar("select KCMoney from YF_Money_KC where FactoryName=:p", {{"p", party}});
    }
    // Every account's totals equal the sums of its entries.
    void expectTotalsFollowEntries()
    {
        // Counts the accounts that differ from their entries. Each entry is signed by QtyFlag and
        // summed per CRID, in both the entry currency and the base currency, so the expected count
        // is 0. The small tolerance absorbs binary noise from the SQL sum but not a missing cent.
        EXPECT_EQ(scalar("select count(*) from YF_Money_KC K where abs(K.KCMoney - (select isnull(sum(Money*QtyFlag),0)"
                         " from YF_Money_CR A where A.CRID=K.CRID)) > 0.000001 or abs(K.KCBBMoney - (select"
                         " isnull(sum(BBMoney*QtyFlag),0) from YF_Money_CR A where A.CRID=K.CRID)) > 0.000001"),
                  0);
    }
    // Fills only what the tests here have in common. Quantity, price, amount, rate and currency
    // are left at their defaults for the caller to set where the kind needs them.
    LedgerPosting posting(LedgerKind kind, const QString& key, const QString& party)
    {
        LedgerPosting p;
        p.kind = kind;
        p.sourceKey = key;
        p.party = party;
        p.date = QStringLiteral("2026-03-04");
        return p;
    }

    ui::ScriptedDialogs dialogs;
};

TEST_P(LedgerAmounts, EachAmountIsRoundedToCentsOnceAndTheAccountIsTheirSum)
{
    // 333.33 × 3.15 = 1049.9895 and 0.3 × 3.15 = 0.945: 1049.99 + 0.95, never 1050.9345.
    struct Case {
        LedgerKind kind;
        // Empty for the kinds that take quantity and price from the posting. Where it is set, the
        // ledger adds up the movement rows itself, so they must exist before the entry is posted.
        std::function<void(db::Connection&)> rows;  // aggregate kinds: the movement rows
    };
    const Case cases[] = {
        {LedgerKind::GreigeArrival, {}},
        {LedgerKind::YarnArrival, {}},
        {LedgerKind::YarnSentOn, {}},
        {LedgerKind::DyeingMove, {}},
        {LedgerKind::BatchFee, {}},
        {LedgerKind::YarnWeaving,
         [](db::Connection& c) {
             c.execute("insert into ContractSX_Cloth_LLMx (MXId, DHId, TPQty, JGPrice) values"
                       " ('S1', 'K1', 333.33, 3.15), ('S2', 'K1', 0.3, 3.15)");
         }},
    };
    MoneyLedger ledger(conn(), QStringLiteral("周敏"));
    for (const Case& c : cases) {
        const LedgerKindRule& rule = LedgerRuleOf(c.kind);
        SCOPED_TRACE(rule.prefix.toStdString());
        // Each kind is rolled back at the end of its round, because the next one uses the source
        // keys K1 and K2 again and the checks select by that key alone.
        db::Transaction t(conn());
        const QString party = QStringLiteral("分厂") + rule.prefix;
        if (c.rows) {
            c.rows(conn());
            LedgerPosting p = posting(c.kind, "K1", party);
            p.price = 3.15;
            ASSERT_TRUE(ledger.PostLedgerEntry(p));
            // One entry covers both movement rows, and each row is rounded before adding: 1049.99
            // + 0.95 = 1050.94. Rounding the sum 1050.9345 once would give 1050.93, a cent less
            // than the separate entries of the other kinds.
            EXPECT_DOUBLE_EQ(scalar("select Money from YF_Money_CR where YFTypeId='K1'"), 1050.94);
            EXPECT_DOUBLE_EQ(scalar("select BBMoney from YF_Money_CR where YFTypeId='K1'"), 1050.94);
        } else {
            for (const auto& [key, qty] : {std::pair{"K1", 333.33}, std::pair{"K2", 0.3}}) {
                LedgerPosting p = posting(c.kind, QString::fromLatin1(key), party);
                p.qty = qty;
                p.price = 3.15;
                ASSERT_TRUE(ledger.PostLedgerEntry(p));
            }
            EXPECT_DOUBLE_EQ(scalar("select Money from YF_Money_CR where YFTypeId='K1'"), 1049.99);
            EXPECT_DOUBLE_EQ(scalar("select BBMoney from YF_Money_CR where YFTypeId='K1'"), 1049.99);
            EXPECT_DOUBLE_EQ(scalar("select Money from YF_Money_CR where YFTypeId='K2'"), 0.95);
        }
        EXPECT_NEAR(account(party), 1050.94, 1e-9);
        expectTotalsFollowEntries();
        t.rollback();
    }
}

TEST_P(LedgerAmounts, AnAccountHoldsTheSumOfItsEntriesInCentsExactly)
{
    // Amounts in cents whose binary sum is not: 0.1 + 0.2 adds up to 0.30000000000000004.
    struct Case {
        QList<double> amounts;
        double rate;
        double total;
    };
    // The last case mixes a large amount with small ones and a negative cent: 54000.28 + 255.3 -
    // 0.01 + 0.1 + 0.2 = 54255.87. An account that merely added doubles could drift away from the
    // double nearest to that total.
    const Case cases[] = {
        {{0.1, 0.2}, 1, 0.3},
        {{0.7, 0.1, 0.2}, 7.1, 1},
        {{54000.28, 255.3, -0.01, 0.1, 0.2}, 7.3, 54255.87},
    };
    MoneyLedger ledger(conn(), QStringLiteral("郑会计"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        db::Transaction t(conn());
        // Builds the expected base-currency total the same way: each amount is multiplied by the
        // rate and only then added. At 7.1 the second case gives 4.97 + 0.71 + 1.42 = 7.1.
        double base = 0;
        int line = 0;
        for (double amount : c.amounts) {
            LedgerPosting p = posting(LedgerKind::InvoiceReceivable, "FB1", "客户甲");
            // The postings share the source key FB1, so the line number is what keeps them apart.
            // Without it a later posting would replace the earlier one and the account would hold
            // only the last amount.
            p.sourceLine = QString::number(++line);
            p.amount = amount;
            p.rate = c.rate;
            p.currency = c.rate == 1 ? QStringLiteral("RMB") : QStringLiteral("USD");
            ASSERT_TRUE(ledger.PostLedgerEntry(p));
            base = db::AddMoney(base, db::MoneyTimes(amount, c.rate));
        }
        // Compared exactly: what is stored is the cents' own double.
        EXPECT_EQ(account("客户甲"), c.total);
        EXPECT_EQ(scalar("select KCBBMoney from YF_Money_KC where FactoryName='客户甲'"), base);
        t.rollback();
    }
}

TEST_P(LedgerAmounts, AnAggregateAmountIsCountedForOnePartyOnly)
{
    // A stock record's vat fees posted under its factory's old name and then under the new one.
    conn().execute("insert into Contract_Cloth_LLMx (MXId, DHId, GangFee) values ('M1', 'DH1', 50)");
    MoneyLedger ledger(conn(), QStringLiteral("周敏"));
    db::Transaction t(conn());
    ASSERT_TRUE(ledger.PostLedgerEntry(posting(LedgerKind::VatFee, "DH1", "旧名染厂")));
    conn().execute("insert into Contract_Cloth_LLMx (MXId, DHId, GangFee) values ('M2', 'DH1', 30)");
    // Posting the same source again adds up both rows, 50 + 30 = 80, and moves the entry to the
    // new party. The old party's account must fall back to 0, or the first 50 would be owed twice.
    ASSERT_TRUE(ledger.PostLedgerEntry(posting(LedgerKind::VatFee, "DH1", "新名染厂")));
    t.commit();

    const db::RowSet e = conn().select("select FactoryName, Qty, Money from YF_Money_CR where YFTypeId='DH1'");
    ASSERT_EQ(e.rowCount(), 1);
    EXPECT_EQ(e.text(0, 0), "新名染厂");
    // The quantity is the number of movement rows behind the fee, here M1 and M2.
    EXPECT_DOUBLE_EQ(e.toFloat(0, 1), 2);
    EXPECT_DOUBLE_EQ(e.toFloat(0, 2), 80);
    EXPECT_DOUBLE_EQ(account("旧名染厂"), 0);
    EXPECT_DOUBLE_EQ(account("新名染厂"), 80);
    expectTotalsFollowEntries();
}

TEST_P(LedgerAmounts, ADispatchReceivableKeepsTheAmountSetOnIt)
{
    conn().execute("insert into JYOrder_Sub (SubId, MainId, OrderUnit) values ('L1', 'JM1', 'M')");
    conn().execute("insert into CK_BanCP_CR (BCID, MainId, SubId, CRType, CPType, Qty, KGQty) values"
                   " ('B1', 'JM1', 'L1', '正常出库', '正品', 100, 20)");
    MoneyLedger ledger(conn(), QStringLiteral("周敏"));
    LedgerPosting p = posting(LedgerKind::DispatchReceivable, "JM1", "客户甲");
    p.mainId = QStringLiteral("JM1");
    p.unit = QStringLiteral("M");
    p.currency = QStringLiteral("USD");
    ASSERT_TRUE(ledger.PostLedgerEntry(p));
    // The amount is given elsewhere.
    conn().execute("update YF_Money_CR set Price=20, Money=2000, BBMoney=14200 where YFTypeId='JM1'");
    // The update went past the ledger, so the account still has its old total. It has to be
    // recomputed by hand before the 2000 shows up.
    ledger.RecomputeAccountTotals(ledger.AccountOf("客户甲"));
    ASSERT_DOUBLE_EQ(account("客户甲"), 2000);

    conn().execute("insert into CK_BanCP_CR (BCID, MainId, SubId, CRType, CPType, Qty, KGQty) values"
                   " ('B2', 'JM1', 'L1', '正常出库', '正品', 60, 12)");
    // The same posting is sent again after a second dispatch. Quantity and pieces are taken afresh
    // from the stock movements, 100 + 60 = 160 in 2 pieces, while price and amounts must survive.
    ASSERT_TRUE(ledger.PostLedgerEntry(p));
    const db::RowSet e = conn().select("select Qty, PS, Price, Money, BBMoney from YF_Money_CR where YFTypeId='JM1'");
    ASSERT_EQ(e.rowCount(), 1);
    EXPECT_DOUBLE_EQ(e.toFloat(0, 0), 160);
    EXPECT_DOUBLE_EQ(e.toFloat(0, 1), 2);
    EXPECT_DOUBLE_EQ(e.toFloat(0, 2), 20);
    // Still the amount that was set, and not 160 × 20 = 3200: for this kind the ledger does not
    // derive money from the quantity.
    EXPECT_DOUBLE_EQ(e.toFloat(0, 3), 2000);
    EXPECT_DOUBLE_EQ(e.toFloat(0, 4), 14200);
    EXPECT_DOUBLE_EQ(account("客户甲"), 2000);
    expectTotalsFollowEntries();
}

TEST_P(LedgerAmounts, ABatchFeeNamesItsMakerItsEditorAndTheOrderHead)
{
    const QString entryOf =
        "select Filler, Editer, EditTime, ComTaiTou, BZType, HuiLv from YF_Money_CR where YFTypeId='AP1'";
    LedgerPosting p = posting(LedgerKind::BatchFee, "AP1", "华丰印染");
    p.qty = 10;
    // Padded with spaces to show that the letterhead is trimmed before it is stored as ComTaiTou.
    p.letterhead = QStringLiteral(" 欧柏林 ");
    {
        // The user is fixed when the ledger is constructed, so each block builds its own ledger to
        // act as a different person.
        MoneyLedger ledger(conn(), QStringLiteral("周敏"));
        ASSERT_TRUE(ledger.PostLedgerEntry(p));
    }
    db::RowSet e = conn().select(entryOf);
    EXPECT_EQ(e.text(0, 0), "周敏");
    // A new entry has no editor yet, and either NULL or an empty text is accepted for that. The
    // edit time must be NULL.
    EXPECT_TRUE(e.isNull(0, 1) || e.text(0, 1).isEmpty());
    EXPECT_TRUE(e.isNull(0, 2));
    EXPECT_EQ(e.text(0, 3), "欧柏林");
    // The posting names no currency and no rate, so the entry falls back to 人民币 at a rate of 1.
    EXPECT_EQ(e.text(0, 4), "人民币");
    EXPECT_DOUBLE_EQ(e.toFloat(0, 5), 1);
    {
        MoneyLedger ledger(conn(), QStringLiteral("王磊"));
        p.qty = 12;
        ASSERT_TRUE(ledger.PostLedgerEntry(p));
    }
    // Posting the same key again updates the entry: the maker stays, and the second user and a
    // time are recorded as the edit.
    e = conn().select(entryOf);
    EXPECT_EQ(e.text(0, 0), "周敏");
    EXPECT_EQ(e.text(0, 1), "王磊");
    EXPECT_FALSE(e.isNull(0, 2));
}

INSTANTIATE_TEST_SUITE_P(Drivers, LedgerAmounts, testing_support::allBackends(), testing_support::backendName);

}  // namespace
