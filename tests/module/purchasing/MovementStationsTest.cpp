// Movement screens against what other stations did since the screen was loaded: rows deleted
// meanwhile, contract terms changed meanwhile, two stations confirming at once; and rows
// that no movement can stand for (negative quantities).
#include "module/purchasing/GreigeStock.h"
#include "module/purchasing/U_ClothContractListDH.h"
#include "module/purchasing/U_ClothContractListDHSX.h"
#include "module/purchasing/U_ClothContractListLL.h"
#include "tests/module/purchasing/MovementFixture.h"

#include <QThread>

#include <functional>
#include <thread>

namespace {

using testing_support::Backend;

class MovementStations : public MovementFixture, public ::testing::WithParamInterface<Backend> {
protected:
    MovementStations() : MovementFixture(GetParam()) {}

    void SetUp() override
    {
        MovementFixture::SetUp();
        if (IsSkipped())
            return;
        tickPickedLines();
    }

    void yarnLine(const QString& subId, double price, const QString& supplier)
    {
        const QString mainId = "SM" + subId;
        conn().execute("insert into ContractSX_Main (MainId, ConNo, FactoryNoName, Filler, FillTime)"
                       " values (:m, 'Y-100', :s, '周敏', :d)",
                       {{"m", mainId}, {"s", supplier}, {"d", day(0)}});
        conn().execute("insert into ContractSX_Sub (SubId, MainId, C_CodeName, C_Spec, C_Qty, C_Unit, Price)"
                       " values (:s, :m, '全棉纱40S', '40S/1', 5000, 'Kg', :p)",
                       {{"s", subId}, {"m", mainId}, {"p", price}});
    }
    static void add(TfrmMovementBase& f, const QList<QPair<QString, QVariant>>& values)
    {
        f.ToolButton2Click();
        setRow(f, f.MoveRows.recordCount() - 1, values);
    }
    static QList<QPair<QString, QVariant>> arrival(double qty, double pieces = 1)
    {
        return {{"ComeDate", day(0)}, {"RKPlace", "华丰染厂"}, {"RKPLCode", "华丰染厂"}, {"MxQty", qty}, {"Qty1", pieces}};
    }
    template <class T>
    T& screenOn(const QString& key)
    {
        auto& f = open<T>();
        EXPECT_TRUE(focus(f, key));
        return f;
    }
    // Greige of PS1 at 华丰染厂 through the arrival screen; the stock record's key.
    QString arrived(double qty, double pieces)
    {
        auto& f = screenOn<TfrmClothContractListDH>("PS1");
        add(f, arrival(qty, pieces));
        f.ConfirmClick();
        EXPECT_EQ(dialogs.last().text, "操作成功！");
        return text("select DHId from Contract_Cloth_DH where SubId='PS1'");
    }
    // The issue screen on the stock record with one row for each order line of pick.
    TfrmClothContractListLL& issueScreen(const QString& dhId, const QStringList& lines, double qty, double pieces)
    {
        auto& f = screenOn<TfrmClothContractListLL>(dhId);
        pick = lines;
        f.ToolButton2Click();
        pick.clear();
        for (int r = 0; r < f.MoveRows.recordCount(); ++r)
            setRow(f, r, {{"TPDate", day(0)}, {"TPPS", pieces}, {"TPQty", qty}, {"Qty2", qty}});
        return f;
    }
    // What the ledger holds: entries, their amounts, and every account against its entries.
    QString ledger()
    {
        EXPECT_EQ(count("select count(*) from YF_Money_KC K where abs(isnull(K.KCMoney,0) - (select"
                        " isnull(sum(Money*QtyFlag),0) from YF_Money_CR A where A.CRID=K.CRID)) > 0.005"),
                  0);
        return QString::number(count("select count(*) from YF_Money_CR")) + "/"
               + QString::number(number("select isnull(sum(Money),0) from YF_Money_CR"));
    }
};

// Station A deletes a confirmed row; station B, loaded before, edits the row and confirms.
// Nothing comes back: not the row, not its stock, not its payable.
TEST_P(MovementStations, ARowDeletedByAnotherStationIsRefusedAndNothingIsWritten)
{
    purchaseLine("PS1", "M", 150, 200, 5);
    order("JM1", "D-100", {"OS1"});
    yarnLine("YS1", 20, "华西纱线");

    struct Case {
        const char* name;
        std::function<TfrmMovementBase&()> screen;  // a screen of the type, loaded now
        const char* table;
        const char* remark;
        const char* totals;  // what the stock holds
    };
    QString dhId;
    const Case cases[] = {
        {"greige issue (8)", [&]() -> TfrmMovementBase& { return screenOn<TfrmClothContractListLL>(dhId); },
         "Contract_Cloth_LLMx", "TPNote", "select isnull(sum(TPQtyHZ),0) from Contract_Cloth_DH"},
        {"greige arrival (7), once nothing was issued from it", [&]() -> TfrmMovementBase& { return screenOn<TfrmClothContractListDH>("PS1"); },
         "Contract_Sub_Mx", "MxNote", "select isnull(sum(DHQty),0) from Contract_Cloth_DH"},
        {"yarn arrival (4)", [&]() -> TfrmMovementBase& { return screenOn<TfrmClothContractListDHSX>("YS1"); },
         "ContractSX_Sub_Mx", "MxNote", "select isnull(sum(DHQty),0) from ContractSX_Cloth_DH"},
    };
    dhId = arrived(1000, 10);
    issueScreen(dhId, {"OS1"}, 300, 3).ConfirmClick();
    ASSERT_EQ(dialogs.last().text, "操作成功！");
    auto& yarn = screenOn<TfrmClothContractListDHSX>("YS1");
    add(yarn, {{"ComeDate", day(0)}, {"RKPlace", "华丰纱厂"}, {"MxQty", 500}});
    yarn.ConfirmClick();
    ASSERT_EQ(dialogs.last().text, "操作成功！");

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TfrmMovementBase& a = c.screen();
        TfrmMovementBase& b = c.screen();
        ASSERT_EQ(b.MoveRows.recordCount(), 1);
        const QString table = QString::fromLatin1(c.table);
        a.MoveRows.moveTo(a.MoveRows.recordCount() - 1);
        dialogs.answers = {ui::mrYes};
        a.ToolButton3Click();
        ASSERT_EQ(count("select count(*) from " + table), 0);
        const double totals = number(QString::fromLatin1(c.totals));
        const QString money = ledger();

        setRow(b, 0, {{QString::fromLatin1(c.remark), "改备注"}});
        b.ConfirmClick();
        EXPECT_EQ(dialogs.last().text, "数据已被删除，请刷新！");
        EXPECT_EQ(count("select count(*) from " + table), 0);
        EXPECT_EQ(number(QString::fromLatin1(c.totals)), totals);
        EXPECT_EQ(ledger(), money);
        EXPECT_TRUE(b.HasUnconfirmedRows());  // the operator's rows stay on screen
    }
}

// Below zero a row would take back stock and money no movement returned: refused before
// anything is written, with the column it concerns.
TEST_P(MovementStations, NegativeQuantitiesAndPiecesAreRefusedBeforeAnythingIsWritten)
{
    purchaseLine("PS1", "M", 150, 200, 5);
    order("JM1", "D-100", {"OS1", "OS2"});
    yarnLine("YS1", 20, "华西纱线");
    const QString dhId = arrived(1000, 10);
    const QString before = ledger();

    struct Case {
        const char* name;
        std::function<void()> play;  // loads a screen with one good and one bad row and confirms
        const char* refusal;
    };
    const Case cases[] = {
        {"arrival quantity",
         [&] {
             auto& f = screenOn<TfrmClothContractListDH>("PS1");
             add(f, arrival(1000));
             add(f, arrival(-300));
             f.ConfirmClick();
         },
         "数量不能为负数！"},
        {"arrival pieces",
         [&] {
             auto& f = screenOn<TfrmClothContractListDH>("PS1");
             add(f, arrival(100, -2));
             f.ConfirmClick();
         },
         "匹数量不能为负数！"},
        {"issue quantity",
         [&] {
             auto& f = issueScreen(dhId, {"OS1", "OS2"}, 100, 1);
             setRow(f, 1, {{"TPQty", -50}, {"Qty2", -50}});
             f.ConfirmClick();
         },
         "数量(计划)不能为负数！"},
        {"issue pieces",
         [&] {
             auto& f = issueScreen(dhId, {"OS1"}, 100, -1);
             f.ConfirmClick();
         },
         "匹数量不能为负数！"},
        {"yarn arrival",
         [&] {
             auto& f = screenOn<TfrmClothContractListDHSX>("YS1");
             add(f, {{"ComeDate", day(0)}, {"RKPlace", "华丰纱厂"}, {"MxQty", -10}});
             f.ConfirmClick();
         },
         "数量不能为负数！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.play();
        EXPECT_EQ(dialogs.last().text, QString::fromUtf8(c.refusal));
        EXPECT_EQ(count("select count(*) from Contract_Sub_Mx"), 1);
        EXPECT_EQ(count("select count(*) from Contract_Cloth_LLMx"), 0);
        EXPECT_EQ(count("select count(*) from ContractSX_Sub_Mx"), 0);
        EXPECT_EQ(number("select DHQty from Contract_Cloth_DH"), 1000);
        EXPECT_EQ(number("select isnull(TPQtyHZ,0) from Contract_Cloth_DH"), 0);
        EXPECT_EQ(ledger(), before);
    }
}

// The list was loaded before another station changed the contract line's terms (nothing had
// arrived yet, so the contract entry let it): the arrival is booked on the terms as stored.
TEST_P(MovementStations, ArrivalsAreBookedOnTheLinesTermsAsStoredAtTheConfirm)
{
    purchaseLine("PS1", "M", 150, 200, 5, "甲织造厂");
    yarnLine("YS1", 20, "华西纱线");
    auto& greige = screenOn<TfrmClothContractListDH>("PS1");
    add(greige, arrival(300, 3));
    auto& yarn = screenOn<TfrmClothContractListDHSX>("YS1");
    add(yarn, {{"ComeDate", day(0)}, {"RKPlace", "华丰纱厂"}, {"MxQty", 100}});

    conn().execute("update Contract_Sub set Price=7, C_Unit='Kg', MFQty=100, KZQty=300 where SubId='PS1'");
    conn().execute("update Contract_Main set FactoryNoName='乙织造厂' where MainId='PMPS1'");
    conn().execute("update ContractSX_Sub set Price=25, C_Unit='Lb' where SubId='YS1'");
    conn().execute("update ContractSX_Main set FactoryNoName='东方纱线' where MainId='SMYS1'");

    greige.ConfirmClick();
    ASSERT_EQ(dialogs.last().text, "操作成功！");
    yarn.ConfirmClick();
    ASSERT_EQ(dialogs.last().text, "操作成功！");

    // 300 Kg at 100 cm and 300 g/㎡ are 1000 M.
    const db::RowSet mx = conn().select("select MXUnit, MxMQty from Contract_Sub_Mx");
    EXPECT_EQ(mx.text(0, 0).trimmed(), "Kg");
    EXPECT_NEAR(mx.toFloat(0, 1), 1000, 1e-9);
    const db::RowSet dh = conn().select("select DHUnit, PBMF, PBKZ, DHMQty from Contract_Cloth_DH");
    EXPECT_EQ(dh.text(0, 0).trimmed(), "Kg");
    EXPECT_EQ(dh.toFloat(0, 1), 100);
    EXPECT_EQ(dh.toFloat(0, 2), 300);
    EXPECT_NEAR(dh.toFloat(0, 3), 1000, 1e-9);
    EXPECT_EQ(text("select DHUnit from ContractSX_Cloth_DH"), "Lb");

    const db::RowSet pf = conn().select("select FactoryName, Price, QtyUnit, Money from YF_Money_CR order by Money");
    ASSERT_EQ(pf.rowCount(), 2);
    EXPECT_EQ(pf.text(0, 0).trimmed(), "乙织造厂");
    EXPECT_EQ(pf.toFloat(0, 1), 7);
    EXPECT_EQ(pf.text(0, 2).trimmed(), "Kg");
    EXPECT_NEAR(pf.toFloat(0, 3), 2100, 1e-9);
    EXPECT_EQ(pf.text(1, 0).trimmed(), "东方纱线");
    EXPECT_EQ(pf.toFloat(1, 1), 25);
    EXPECT_EQ(pf.text(1, 2).trimmed(), "Lb");
    EXPECT_NEAR(pf.toFloat(1, 3), 2500, 1e-9);
    EXPECT_EQ(count("select count(*) from YF_Money_KC where FactoryName in ('甲织造厂', '华西纱线')"), 0);
    ledger();

    // Deleting them from the same screens takes the payables along, under the party they
    // were booked to.
    for (TfrmMovementBase* f : {static_cast<TfrmMovementBase*>(&greige), static_cast<TfrmMovementBase*>(&yarn)}) {
        f->MoveRows.moveTo(0);
        dialogs.answers = {ui::mrYes};
        f->ToolButton3Click();
    }
    EXPECT_EQ(count("select count(*) from Contract_Sub_Mx"), 0);
    EXPECT_EQ(count("select count(*) from ContractSX_Sub_Mx"), 0);
    EXPECT_EQ(ledger(), "0/0");

    // A line deleted meanwhile books nothing.
    auto& stale = screenOn<TfrmClothContractListDH>("PS1");
    add(stale, arrival(50));
    conn().execute("delete from Contract_Sub where SubId='PS1'");
    stale.ConfirmClick();
    EXPECT_EQ(dialogs.last().text, "数据已被删除，请刷新！");
    EXPECT_EQ(count("select count(*) from Contract_Sub_Mx"), 0);
    EXPECT_EQ(ledger(), "0/0");
}

INSTANTIATE_TEST_SUITE_P(Drivers, MovementStations, testing_support::allBackends(), testing_support::backendName);

// Two stations confirm rows of one stock record at once. Each total is one statement that
// sums the rows committed when it starts; the second station must not write a sum without
// the first one's rows, whatever the server driver's transactions lock. Station B here is a
// transaction that does not take the driver's one lock per database (as a driver locking
// only rows would run it), and commits only once station A waits for it.
class TwoStations : public MovementStations {};

TEST_P(TwoStations, RecomputedTotalsHoldWhenTwoStationsConfirmRowsOfOneRecord)
{
    purchaseLine("PS1", "M", 150, 200, 5);
    order("JM1", "D-100", {"OS1", "OS2"});
    const QString dhId = arrived(1000, 10);

    struct Case {
        const char* name;
        std::function<void(db::Connection&)> stationB;  // inside B's transaction
        std::function<TfrmMovementBase&()> stationA;    // loaded, confirmed while B is open
        const char* total;
        double expected;
    };
    const Case cases[] = {
        {"issue rows: TPQtyHZ",
         [&](db::Connection& b) {
             b.execute("insert into Contract_Cloth_LLMx (MXId, DHId, SubId, OrdSubId, TPUnit, TPQty, TPPS, TPYZQty,"
                       " TPMQty) values ('MXB', :d, 'PS1', 'OS2', 'M', 50, 1, 50, 50)",
                       {{"d", dhId}});
             greige::RecomputeIssued(b, dhId);
         },
         [&]() -> TfrmMovementBase& { return issueScreen(dhId, {"OS1"}, 100, 2); },
         "select TPQtyHZ from Contract_Cloth_DH", 150},
        {"arrivals: DHQty",
         [&](db::Connection& b) {
             b.execute("insert into Contract_Sub_Mx (MxId, SubId, ComeDate, RKPlace, RKPLCode, Qty1, MxQty, MXUnit,"
                       " MxMQty) values ('MXA', 'PS1', :c, '华丰染厂', '华丰染厂', 1, 200, 'M', 200)",
                       {{"c", day(0)}});
             greige::RecomputeArrivalRecords(b, "PS1");
         },
         [&]() -> TfrmMovementBase& {
             auto& f = screenOn<TfrmClothContractListDH>("PS1");
             add(f, arrival(300));
             return f;
         },
         "select DHQty from Contract_Cloth_DH", 1500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TfrmMovementBase& a = c.stationA();
        db::Connection b;
        b.open(db.connectionString());
        db::Connection watch;
        watch.open(db.connectionString());
        b.execute("begin");
        c.stationB(b);

        // B commits once A waits for a lock B holds (or, at the latest, after a long while).
        bool aWaited = false;
        std::thread commitB([&] {
            for (int i = 0; i < 3000 && !aWaited; ++i) {
                aWaited = watch.select("select count(*) from pg_stat_activity where datname=current_database()"
                                       " and wait_event_type='Lock'")
                              .toInt(0, 0)
                          > 0;
                if (!aWaited)
                    QThread::msleep(10);
            }
            b.execute("commit");
        });
        a.ConfirmClick();
        commitB.join();
        EXPECT_TRUE(aWaited);
        EXPECT_EQ(dialogs.last().text, "操作成功！");
        EXPECT_NEAR(number(QString::fromLatin1(c.total)), c.expected, 1e-9);
    }
    EXPECT_NEAR(number("select TPPSHZ from Contract_Cloth_DH"), 3, 1e-9);
    EXPECT_EQ(count("select count(*) from Contract_Cloth_DH D where abs(D.TPQtyHZ - (select sum(M.TPYZQty)"
                    " from Contract_Cloth_LLMx M where M.DHId=D.DHId)) > 0.0001 or abs(D.DHQty - (select sum(M.MxQty)"
                    " from Contract_Sub_Mx M where M.SubId=D.SubId and M.RKPlace=D.FirstName)) > 0.0001"),
              0);
}

// One embedded file is written by one connection at a time (and a second handle of ours on it
// is not allowed), so only the server has stations writing at once.
INSTANTIATE_TEST_SUITE_P(Server, TwoStations, ::testing::Values(Backend::PostgreSQL), testing_support::backendName);

}  // namespace
