// The demo database keeps the rules the product enforces, on both drivers: the stock ledger's
// invariants, accounts holding the sums of their entries, stock kilograms as put-away writes
// them, one bale per bale number of an order, and a new export contract that finds its
// default seller's details.
#include "module/common/FinishedStockLedger.h"
#include "module/common/MoneyLedger.h"
#include "module/host/U_DataLink.h"
#include "module/orders/U_ConInPut.h"
#include "platform/data/Connection.h"
#include "platform/ui/Host.h"
#include "platform/ui/ScriptedDialogs.h"
#include "tests/support/TestDb.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <optional>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

using testing_support::Backend;
using testing_support::TestDb;

class DemoData : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override
    {
        TEXTILE_REQUIRE_BACKEND(GetParam());
        db_.emplace(GetParam(), true);
    }
    db::Connection& conn() { return db_->conn(); }
    // The first column of every row, as text.
    QStringList column(const QString& sql)
    {
        const db::RowSet rs = conn().select(sql);
        QStringList out;
        for (int r = 0; r < rs.rowCount(); ++r)
            out << rs.text(r, 0).trimmed();
        return out;
    }

    std::optional<TestDb> db_;
};

TEST_P(DemoData, KeepsTheLedgersOwnChecks)
{
    FinishedStockLedger stock(conn(), QStringLiteral("demo"));
    EXPECT_EQ(stock.violations(), QStringList());

    // Every account, recomputed from its entries by the money ledger, stays as it is.
    const QString accounts = QStringLiteral("select CRID, KCMoney, KCBBMoney from YF_Money_KC order by CRID");
    db::Transaction tx(conn());
    const db::RowSet before = conn().select(accounts);
    MoneyLedger money(conn(), QStringLiteral("demo"));
    for (int r = 0; r < before.rowCount(); ++r)
        money.RecomputeAccountTotals(before.value(r, 0).toInt());
    const db::RowSet after = conn().select(accounts);
    tx.rollback();
    ASSERT_EQ(after.rowCount(), before.rowCount());
    EXPECT_GT(before.rowCount(), 0);
    for (int r = 0; r < before.rowCount(); ++r) {
        SCOPED_TRACE("account " + before.text(r, 0).toStdString());
        EXPECT_NEAR(after.value(r, 1).toDouble(), before.value(r, 1).toDouble(), 0.005);
        EXPECT_NEAR(after.value(r, 2).toDouble(), before.value(r, 2).toDouble(), 0.005);
    }
}

TEST_P(DemoData, StockKilogramsAndBaleNumbersAsTheStationsWriteThem)
{
    // Put-away writes the roll's gross weight as kilograms; dispatch and stock rows follow it.
    EXPECT_EQ(column("select P.BCID from CK_BanCP_CR P join WFB_MJJY R on R.MJID=P.MJID"
                     " where abs(isnull(P.KGQty,0)-isnull(R.MJMaoZ,0))>0.000001 order by P.BCID"),
              QStringList());
    // A bale number names one bale of its order, and a bale has one number and one order.
    EXPECT_EQ(column("select MainId from WFB_MJJY where isnull(BaoID,'')<>'' group by MainId, BaoNo"
                     " having count(distinct BaoID)>1 order by MainId"),
              QStringList());
    EXPECT_EQ(column("select BaoID from WFB_MJJY where isnull(BaoID,'')<>'' group by BaoID"
                     " having count(distinct BaoNo)>1 or count(distinct MainId)>1 order by BaoID"),
              QStringList());
}

TEST_P(DemoData, NewExportContractOpensWithTheDefaultSellersDetails)
{
    QTemporaryDir host;
    ui::setHostFolder(host.path());
    DataLink_Ombrelin = new TDataLink_Ombrelin(nullptr);
    DataLink_Ombrelin->ADOLink.open(db_->connectionString());
    ConnStr = db_->connectionString();
    ui::ScriptedDialogs dialogs;
    TfrmConInPut d;
    QStringList shown;
    dialogs.onModal = [&](ui::Form& f) {
        for (const char* field : {"SYRName", "SYRAddress", "BankNo", "BankName", "BankAddress", "BankSelfFastNo"})
            shown << d.headerText(QString::fromLatin1(field));
        f.setModalResult(ui::mrCancel);
    };
    d.showModal();
    delete DataLink_Ombrelin;
    DataLink_Ombrelin = nullptr;
    ConnStr.clear();
    ui::setHostFolder({});

    ASSERT_EQ(shown.size(), 6);
    EXPECT_EQ(shown[0], d.DefaultSeller);
    const db::RowSet latest = conn().select(
        QStringLiteral("select SYRAddress, BankNo, BankName, BankAddress, BankSelfFastNo from JYOrderCon_Main"
                       " where SYRName=:n and MPRTType='外销' order by FillTime desc"),
        {{QStringLiteral("n"), d.DefaultSeller}});
    ASSERT_GT(latest.rowCount(), 0) << "no demo export contract of the default seller";
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(shown[i + 1].isEmpty()) << i;
        EXPECT_EQ(shown[i + 1], latest.text(0, i).trimmed());
    }
}

INSTANTIATE_TEST_SUITE_P(Drivers, DemoData, testing_support::allBackends(), testing_support::backendName);

}  // namespace
