// Production progress (type 23): the figures of P_View_order_Jd and P_View_Order_JD10 on an
// order run through greige issue, return, put-away and dispatch, on both database drivers,
// and the screens that show them.
#include "module/common/U_SelExportField.h"
#include "module/host/U_DataLink.h"
#include "module/orders/U_OrderJD.h"
#include "module/orders/U_ProductOrderNewList_JD.h"
#include "platform/ui/Host.h"
#include "platform/ui/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/Xlsx.h"

#include <gtest/gtest.h>

#include <cmath>

#include <QDate>
#include <QRegularExpression>
#include <QTemporaryDir>

// Has to sit in the namespace QString belongs to, because googletest finds PrintTo by
// argument-dependent lookup. With it, a failed comparison prints quoted text instead of a dump of
// the string's internals.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

using testing_support::Backend;

// Gives an ISO date counted from today, negative for the past. The fixture's dates move with the
// calendar, so a window such as day(-15) to day(1) takes in the same orders whenever the tests
// run.
QString day(int offset)
{
    return QDate::currentDate().addDays(offset).toString(Qt::ISODate);
}

// O1 (two days old, contract HT1): line S1 issued 1000 M at factory A and moved on to B,
// which returned 950 M; three rolls put away (930 M, 186 kg), one dispatched. Line S2:
// 500 M issued, nothing back yet. O2 (older, same contract): S3 issued 200 M, 190 M put
// away. O3: S4 issued in Kg, S5 in M, both put away. Purchases and arrivals for O1.
void progressFixture(db::Connection& c)
{
    // JHSL 3 comes back as con_jhsl on the lines of orders under HT1. O3 has an empty ConNo and so
    // gets no such figure.
    c.execute("insert into JYOrderCon_Main (MainId, ConNo, JHSL) values ('C1', 'HT1', 3)");
    // O2 is 100 days old, outside the usual 15-day window, yet shares HT1 with O1, which shows
    // whether contract totals reach beyond the dates asked for. Width and weight are text, with a
    // unit for O1 ('150CM') and without one for O3 ('160').
    c.execute(QStringLiteral(
                  "insert into JYOrder_Main (MainId, OrderNo, ConNo, KHConNo, OrdPerson2, OrdDate, DLYDate,"
                  " CustomerNoName, MPRTCodeName, MPRTSpec, MPRTMF, MPRTKZ) values"
                  " ('O1', 'M8001', 'HT1', 'PO-1', '王建国', '%1', '%2', '客户甲', '全棉府绸', '40S', '150CM', '200G'),"
                  " ('O2', 'M7001', 'HT1', 'PO-1', '王建国', '%3', '%2', '客户甲', '全棉府绸', '40S', '150CM', '200G'),"
                  " ('O3', 'M8002', '', '', '李明', '%4', '%2', '客户乙', '涤棉平布', '45S', '160', '150')")
                  .arg(day(-2), day(20), day(-100), day(-1)));
    c.execute("insert into JYOrder_Sub (SubId, MainId, OrderNo, XHNo, PRTKuanNO, PRTColor, SOrddefstr4, PRTOrderQty,"
              " OrderUnit) values ('S1', 'O1', 'M8001', '1', 'K1', '漂白', 'WHITE', 1000, 'M'),"
              " ('S2', 'O1', 'M8001', '2', 'K1', '藏青', 'NAVY', 500, 'M'),"
              " ('S3', 'O2', 'M7001', '1', '', '漂白', 'WHITE', 200, 'M'),"
              " ('S4', 'O3', 'M8002', '1', '', '米白', '', 100, 'Kg'),"
              " ('S5', 'O3', 'M8002', '2', '', '浅灰', '', 100, 'M')");
    // L2 names L1 in DHIDHelp, which makes it the next step of the same cloth rather than a second
    // issue. S1 therefore counts 1000 M issued, not 2000, and its return is L2's 950. L5 holds
    // kilograms in TPQty and metres in TPMQty, so a mix-up of the two would show.
    c.execute("insert into Contract_Cloth_LL (LLID, DHID, DHIDHelp, OrdSubId, FirstName, TPUnit, TPPS, TPQty, TPMQty,"
              " HCPS, HCQty, HCMQty) values"
              " ('L1', 'D1', '', 'S1', '厂A', 'M', 10, 1000, 1000, 10, 1000, 1000),"
              " ('L2', 'D1', 'L1', 'S1', '厂B', 'M', 10, 1000, 1000, 9, 950, 950),"
              " ('L3', 'D1', '', 'S2', '厂A', 'M', 5, 500, 500, 0, 0, 0),"
              " ('L4', 'D1', '', 'S3', '厂A', 'M', 2, 200, 200, 2, 195, 195),"
              " ('L5', 'D2', '', 'S4', '厂C', 'Kg', 2, 100, 400, 2, 98, 390),"
              " ('L6', 'D2', '', 'S5', '厂C', 'M', 1, 100, 100, 1, 99, 99)");
    // Roll R1 appears twice, put away as P1 and dispatched as K1. S1's three put-away rows give
    // 300 + 310 + 320 = 930 M and 60 + 62 + 64 = 186 kg; K1 must not be added to them.
    c.execute("insert into CK_BanCP_CR (BCID, CRID, CRFlag, CRType, MainId, SubId, MJID, KGQty, Qty, QtyUnit) values"
              " ('P1', 1, '入库', '检验入库', 'O1', 'S1', 'R1', 60, 300, 'M'),"
              " ('P2', 2, '入库', '检验入库', 'O1', 'S1', 'R2', 62, 310, 'M'),"
              " ('P3', 3, '入库', '检验入库', 'O1', 'S1', 'R3', 64, 320, 'M'),"
              " ('K1', 1, '出库', '正常出库', 'O1', 'S1', 'R1', 60, 300, 'M'),"
              " ('P4', 4, '入库', '检验入库', 'O2', 'S3', 'R4', 40, 190, 'M'),"
              " ('P5', 5, '入库', '检验入库', 'O3', 'S4', 'R5', 96, 380, 'M'),"
              " ('P6', 6, '入库', '检验入库', 'O3', 'S5', 'R6', 20, 95, 'M')");
    // Stock agrees with the movements: R1 is at zero after its dispatch, which leaves S1 two rolls
    // with 310 + 320 = 630 M and 62 + 64 = 126 kg.
    c.execute("insert into CK_BanCP_KC (CRID, BCID, MJID, KCKGQty, KCQty, KCQtyUnit) values"
              " (1, 'P1', 'R1', 0, 0, 'M'), (2, 'P2', 'R2', 62, 310, 'M'), (3, 'P3', 'R3', 64, 320, 'M'),"
              " (4, 'P4', 'R4', 40, 190, 'M'), (5, 'P5', 'R5', 96, 380, 'M'), (6, 'P6', 'R6', 20, 95, 'M')");
    // PM1 carries order number M8001. PM2 belongs to another number and must stay out of that
    // order's purchase and arrival results.
    c.execute(QStringLiteral(
                  "insert into Contract_Main (MainId, HTType, ConNo, OrderNo, QDTime, FactoryNoName) values"
                  " ('PM1', '采购合同', 'M8001', 'M8001', '%1', '织厂甲'), ('PM2', '采购合同', 'X1', 'X1', '%1', '织厂乙')")
                  .arg(day(-5)));
    // The contracted 20 rolls and 1600 M differ on purpose from what arrived, so a test can tell
    // which of the two a result reports.
    c.execute("insert into Contract_Sub (SubId, MainId, MFQty, KZQty, Qty1, C_Qty, C_Unit) values"
              " ('PS1', 'PM1', 155, 115, 20, 1600, 'M'), ('PS2', 'PM2', 1, 1, 1, 1, 'M')");
    c.execute(QStringLiteral("insert into Contract_Sub_Mx (MxId, SubId, ComeDate, RKPlace, Qty1, MxQty) values"
                             " ('X1', 'PS1', '%1', '厂A', 12, 950), ('X2', 'PS1', '%2', '厂A', 6, 500),"
                             " ('X3', 'PS2', '%2', '厂A', 1, 1)")
                  .arg(day(-4), day(-3)));
}

// Runs the list procedure for a date range. The text in wsql is a further SQL condition that
// starts with "and" and uses the procedure's own table aliases; left out, it adds no condition.
db::RowSet progress(db::Connection& c, const QString& beg, const QString& end, const QString& wsql = {})
{
    return c.select("exec P_View_order_Jd :b,:e,:w", {{"b", beg}, {"e", end}, {"w", wsql}});
}

// Each TEST_P of this suite runs once per backend, through the instantiation further down, so both
// drivers must give the same figures.
class ProgressProcedures : public testing_support::DriverSuite {};

TEST_P(ProgressProcedures, FiguresOfOrderLinesThroughEveryStep)
{
    progressFixture(conn());
    const db::RowSet r = progress(conn(), day(-15), day(1));
    ASSERT_EQ(r.rowCount(), 4);  // O1's two lines and O3's; O2 lies before the range
    // Rows are looked up by SubId, so the checks don't depend on the order in which the procedure
    // returns them.
    QHash<QString, int> at;
    for (int i = 0; i < r.rowCount(); ++i)
        at[r.text(i, r.indexOf(u"SubId"))] = i;
    const auto v = [&](const char* sub, const char* field) { return r.value(at.value(sub), r.indexOf(QString::fromLatin1(field))); };
    // A null reads as 0 here, so this alone cannot tell "no figure" from "zero". Where the
    // difference matters the checks use isNull instead.
    const auto num = [&](const char* sub, const char* field) { return v(sub, field).toDouble(); };
    const auto isNull = [&](const char* sub, const char* field) {
        return r.isNull(at.value(sub), r.indexOf(QString::fromLatin1(field)));
    };

    // S1: each issue counts once, returns come from its last step.
    EXPECT_EQ(num("S1", "TP_RollNum"), 10);
    EXPECT_EQ(num("S1", "TP_Qty"), 1000);
    EXPECT_EQ(v("S1", "TP_unit").toString(), "M");
    EXPECT_EQ(num("S1", "HC_RollNum"), 9);
    EXPECT_EQ(num("S1", "HC_Qty"), 950);
    // Loss in processing is issued minus returned, 1000 - 950 = 50, and its rate is taken over the
    // amount issued: 50 / 1000 = 5 %.
    EXPECT_EQ(num("S1", "TP_SH"), 50);
    EXPECT_EQ(num("S1", "TP_SL"), 5);
    EXPECT_EQ(num("S1", "RK_RollNum"), 3);
    EXPECT_EQ(num("S1", "RK_Qty"), 930);
    EXPECT_EQ(num("S1", "RK_KGQty"), 186);
    // Loss at inspection is returned minus put away, 950 - 930 = 20. The rate is over the returned
    // amount and rounded to two places: 20 / 950 = 2.105…, shown as 2.11.
    EXPECT_EQ(num("S1", "JY_SH"), 20);
    EXPECT_EQ(num("S1", "JY_SL"), 2.11);
    EXPECT_EQ(num("S1", "CK_RollNum"), 1);
    EXPECT_EQ(num("S1", "CK_Qty"), 300);
    EXPECT_EQ(num("S1", "CK_kgQty"), 60);
    EXPECT_EQ(v("S1", "CK_Unit").toString(), "M");
    EXPECT_EQ(num("S1", "KC_RollNum"), 2);
    EXPECT_EQ(num("S1", "KC_Qty"), 630);
    EXPECT_EQ(num("S1", "KC_kgQty"), 126);
    // The whole loss runs from issue to put-away: 1000 - 930 = 70, or 7 % of the 1000 issued. It
    // equals the two partial losses, 50 + 20.
    EXPECT_EQ(num("S1", "SH"), 70);
    EXPECT_EQ(num("S1", "SL"), 7);
    EXPECT_EQ(num("S1", "con_jhsl"), 3);
    // S2: issued, nothing back: no loss yet, no ratio over nothing.
    EXPECT_EQ(num("S2", "TP_Qty"), 500);
    EXPECT_EQ(num("S2", "HC_Qty"), 0);
    // These must be null rather than 0: a zero loss would claim that all 500 M came back, and a
    // rate would have nothing to divide.
    for (const char* f : {"TP_SH", "TP_SL", "JY_SH", "JY_SL", "SH", "SL", "CK_Unit"})
        EXPECT_TRUE(isNull("S2", f)) << f;
    // The order adds its lines with a loss; the contract its orders, the older one too.
    for (const char* s : {"S1", "S2"}) {
        // S2 has no loss yet, so its 500 M stay out of the divisor as well: 70 / 1000 = 7 %, where
        // 70 / 1500 would give 4.67 %. The contract adds S3 of the older order, 200 - 190 = 10,
        // giving 80 / 1200 = 6.67 %. S1 and S2 show the same totals.
        EXPECT_EQ(num(s, "Z_SH"), 70);
        EXPECT_EQ(num(s, "Z_SL"), 7);
        EXPECT_EQ(num(s, "H_SH"), 80);
        EXPECT_EQ(num(s, "H_SL"), 6.67);
    }
    // S4 in Kg compares the kilograms put away; S5 in M the metres. Their order mixes units:
    // no order loss; without a contract no contract loss.
    EXPECT_EQ(num("S4", "SH"), 4);
    // Returned 98 kg less 96 kg put away. Metres would give 390 - 380 = 10, so the 2 proves which
    // unit was used.
    EXPECT_EQ(num("S4", "JY_SH"), 2);
    EXPECT_EQ(num("S5", "SH"), 5);
    for (const char* f : {"Z_SH", "Z_SL", "H_SH", "H_SL", "con_jhsl"})
        EXPECT_TRUE(isNull("S4", f)) << f;
}

TEST_P(ProgressProcedures, NumberConditionAndDetailResults)
{
    progressFixture(conn());
    // The wide range takes in O2 too, so the extra condition alone cuts the list down to its
    // single line.
    const db::RowSet byNo = progress(conn(), "2013-12-01", day(1), " and B.OrderNo like '%7001%'");
    ASSERT_EQ(byNo.rowCount(), 1);
    EXPECT_EQ(byNo.text(0, byNo.indexOf(u"OrderNo")), "M7001");

    // The flag picks one of four results for the same order number: 0 its lines, 1 its purchases,
    // 2 the single arrivals, 3 the totals by factory.
    const auto detail = [&](const char* flag) {
        return conn().select(QStringLiteral("exec P_View_Order_JD10 @keyNo='M8001', @flag='%1'").arg(flag));
    };
    const db::RowSet lines = detail("0");
    ASSERT_EQ(lines.rowCount(), 2);
    EXPECT_EQ(lines.text(0, lines.indexOf(u"PrtkuanNO")), "K1");
    const db::RowSet bought = detail("1");
    ASSERT_EQ(bought.rowCount(), 1);
    EXPECT_EQ(bought.text(0, bought.indexOf(u"FactoryNoName")), "织厂甲");
    // Purchases report what has arrived, 12 + 6 = 18 rolls and 950 + 500 = 1450 M, not the
    // contracted 20 and 1600.
    EXPECT_EQ(bought.toFloat(0, bought.indexOf(u"DHPS")), 18);
    EXPECT_EQ(bought.toFloat(0, bought.indexOf(u"DHQty")), 1450);
    const db::RowSet arrived = detail("2");
    // Arrivals are not summed: X1 and X2 each keep a row, and X3 of the other contract is left
    // out.
    ASSERT_EQ(arrived.rowCount(), 2);
    EXPECT_EQ(arrived.toFloat(0, arrived.indexOf(u"MXQty")), 950);
    const db::RowSet factories = detail("3");
    ASSERT_EQ(factories.rowCount(), 2);
    EXPECT_EQ(factories.text(0, factories.indexOf(u"FirstName")), "厂A");
    // Factory A adds L1 and L3, 1000 + 500. L4 is at the same factory but belongs to M7001, so its
    // 200 must not raise the figure to 1700.
    EXPECT_EQ(factories.toFloat(0, factories.indexOf(u"TPQty")), 1500);
    EXPECT_EQ(factories.toFloat(1, factories.indexOf(u"HCQty")), 950);
    EXPECT_EQ(conn().select("exec P_View_Order_JD10 @keyNo='nothing', @flag='3'").rowCount(), 0);
}

TEST_P(ProgressProcedures, WidthAndWeightOfAnOrderOrAPurchaseContract)
{
    progressFixture(conn());
    // The first argument may be the key of an order or of a purchase contract. For O1 the number
    // is taken out of '150CM' and '200G'; PM1 answers from its contract line's 115; an unknown key
    // gives null, not 0.
    const db::RowSet r = conn().select(
        "select dbo.F_Get_Order_MFKZ('O1','MF') as a, dbo.F_Get_Order_MFKZ('O1','KZ') as b,"
        " dbo.F_Get_Order_MFKZ('O3','MF') as c, dbo.F_Get_Order_MFKZ('PM1','KZ') as d,"
        " dbo.F_Get_Order_MFKZ('none','MF') as e");
    EXPECT_EQ(r.toFloat(0, 0), 150);
    EXPECT_EQ(r.toFloat(0, 1), 200);
    EXPECT_EQ(r.toFloat(0, 2), 160);
    EXPECT_EQ(r.toFloat(0, 3), 115);
    EXPECT_TRUE(r.isNull(0, 4));
}

INSTANTIATE_TEST_SUITE_P(Drivers, ProgressProcedures, testing_support::allBackends(), testing_support::backendName);

// ---------------------------------------------------------------- warning colour

TEST(ProgressWarning, PutAwayOverFivePercentInOneUnit)
{
    // The fields are the returned amount and its unit, the put-away amount in the cloth's unit and
    // in kilograms, and the cloth's unit. A return in Kg, in either letter case, is compared with
    // the kilograms, otherwise with the other amount if the units match. The limit is strict and
    // unrounded: for 100, exactly 105 stays plain and 105.0001 turns red. A null on either side
    // gives no warning, while over a return of 0 even 0.01 does.
    const struct {
        QVariant hc;
        const char* hcUnit;
        QVariant rk, rkKg;
        const char* cloth;
        bool red;
    } cases[] = {
        {100.0, "Kg", 0.0, 105.0, "M", false},
        {100.0, "Kg", 0.0, 105.01, "M", true},
        {100.0, "KG", 0.0, 105.0001, "M", true},
        {100.0, "M", 105.0, 999.0, "M", false},
        {100.0, "M", 106.0, 1.0, "M", true},
        {100.0, "M", 106.0, 999.0, "Y", false},  // metres against yards: not compared
        {QVariant(), "Kg", 0.0, 500.0, "M", false},
        {100.0, "Kg", 0.0, QVariant(), "M", false},
        {0.0, "Kg", 0.0, 0.01, "M", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PutAwayOverReturn(c.hc, c.hcUnit, c.rk, c.rkKg, c.cloth), c.red)
            << c.hc.toString().toStdString() << c.hcUnit << " " << c.rkKg.toString().toStdString();
}

// ---------------------------------------------------------------- screens

class ProgressScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The host folder, the global data link and the fixture rows are all in place before the
        // screen is created and shown.
        ui::setHostFolder(host.path());
        DataLink_Ombrelin = new TDataLink_Ombrelin(nullptr);
        DataLink_Ombrelin->ADOLink.open(db.connectionString());
        progressFixture(db.conn());
        screen.reset(new TfrmProductOrderNewList_JD);
        // The unique_ptr owns the screen. If closing also freed it, the later reset would delete
        // it a second time.
        screen->setFreeOnClose(false);
        screen->show();
    }
    void TearDown() override
    {
        // The screen goes before the data link, the reverse of SetUp, so no screen is left alive
        // with a deleted link behind it.
        screen.reset();
        delete DataLink_Ombrelin;
        ui::setHostFolder({});
    }
    // Lists the SubId of the rows the screen's filters currently let through; the first test
    // relies on this when typing a colour shrinks the list.
    QStringList orders() const
    {
        QStringList out;
        for (int r = 0; r < screen->Order_Main.recordCount(); ++r)
            out << screen->Order_Main.text(r, screen->Order_Main.indexOf(u"SubId"));
        return out;
    }

    testing_support::TestDb db;
    QTemporaryDir host;
    ui::ScriptedDialogs dialogs;
    std::unique_ptr<TfrmProductOrderNewList_JD> screen;
};

TEST_F(ProgressScreenTest, OpensEmptyRefreshesWithTheTypedFilterAndShowsTheRow)
{
    // Showing the screen loads nothing: the list fills on the first refresh, with a start date
    // preset to 15 days ago.
    EXPECT_TRUE(orders().isEmpty());
    EXPECT_EQ(screen->BegDate->date(), QDate::currentDate().addDays(-15));
    screen->PrtColor->setText("藏青");  // typed before the list is there
    screen->TBRafresh->trigger();
    EXPECT_EQ(orders(), QStringList({"S2"}));
    // Clearing the box brings all four rows back without another refresh, so the colour works on
    // rows already loaded.
    screen->PrtColor->clear();
    EXPECT_EQ(orders().size(), 4);
    // Moving the current record is what fills the edits below. They add their units to the
    // figures, and 1000 gets a thousands separator.
    screen->Order_Main.locate({"SubId"}, {"S1"});
    EXPECT_EQ(screen->findChild<ui::Edit*>("SL")->text(), "7%");
    EXPECT_EQ(screen->findChild<ui::Edit*>("H_SL")->text(), "6.67%");
    EXPECT_EQ(screen->findChild<ui::Edit*>("Det_RK_KGQty")->text(), "186KG  930M");
    EXPECT_EQ(screen->findChild<ui::Edit*>("Det_TP_Qty")->text(), "1,000M");
}

TEST_F(ProgressScreenTest, OrderNumberSearchNeedsFourBytesAndReachesToday)
{
    // O2 is moved to today while the screen's own range ends in January 2000. The order can
    // therefore turn up only if the number search replaces the end date.
    db.conn().execute(QStringLiteral("update JYOrder_Main set OrdDate='%1' where MainId='O2'").arg(day(0)));
    screen->BegDate->setDate(QDate(2000, 1, 1));
    screen->EndDate->setDate(QDate(2000, 1, 2));
    // Three bytes are too few to start a search and the list stays empty; the fourth digit lets it
    // run and find M7001 by a part of its number.
    screen->OrderNo->setText("700");
    screen->OrderNoKeyPress();
    EXPECT_TRUE(orders().isEmpty());
    screen->OrderNo->setText("7001");
    screen->OrderNoKeyPress();
    EXPECT_EQ(orders(), QStringList({"S3"}));
}

// Excel shows "#,##0.##" as "60." for a whole number: the export ("导出", every column
// ticked) gives every number of the list, footer included, the format that shows it as the
// screen does, and no footer total the screen withholds.
TEST_F(ProgressScreenTest, ExportShowsWholeNumbersWithoutAPointAndNoTotalOfUnlikeUnits)
{
    // One fractional weight puts both kinds of number in the kg column: 60 + 62.5 + 64 = 186.5 for
    // S1, and whole values on other lines.
    db.conn().execute("update CK_BanCP_CR set KGQty=62.5 where BCID='P2'");
    screen->TBRafresh->trigger();
    const QString path = host.filePath("progress.xlsx");
    bool exported = false;
    // Runs while the export dialog is modal, inside the trigger call below. A failed ASSERT leaves
    // just this lambda, so the exported flag stays false and stops the test afterwards.
    dialogs.onModal = [&](ui::Form& f) {
        auto* d = dynamic_cast<TfrmSelExportField*>(&f);
        ASSERT_NE(d, nullptr);
        d->CheckBox1->click();  // 全选
        dialogs.files = {path};
        d->Button1->click();
        exported = dialogs.saw("成功导出!");
        d->Button2->click();
    };
    screen->TBExport->trigger();
    ASSERT_TRUE(exported);
    const testing_support::XlsxSheet sheet(path);

    QString qty, rolls, kg;  // column letters
    // Columns are found by caption, through A to Z and then AA to AZ, so moving a column in the
    // grid doesn't break the test.
    for (const QString& prefix : {QString(), QStringLiteral("A")}) {
        for (char col = 'A'; col <= 'Z'; ++col) {
            const QString letter = prefix + QLatin1Char(col);
            const QString caption = sheet.text(letter + "1");
            if (caption == "投坯数量")
                qty = letter;
            else if (caption == "投坯匹数")
                rolls = letter;
            else if (caption == "入库数量(KG)")
                kg = letter;
        }
    }
    ASSERT_FALSE(qty.isEmpty() || rolls.isEmpty() || kg.isEmpty());
    // Row 1 holds the captions and the data start at row 2, so with four lines the footer is row
    // 6.
    const int footer = orders().size() + 2;
    // S1 issued 1000 M; its put-away weighs 60 + 62.5 + 64 kg; the footer sums.
    bool sawS1 = false;
    for (int r = 2; r < footer; ++r) {
        const QString row = QString::number(r);
        if (sheet.number(qty + row) != 1000)
            continue;
        sawS1 = true;
        EXPECT_EQ(sheet.format(qty + row), "#,##0");
        EXPECT_DOUBLE_EQ(sheet.number(kg + row), 186.5);
        EXPECT_EQ(sheet.format(kg + row), "#,##0.##");
    }
    EXPECT_TRUE(sawS1);
    const QString last = QString::number(footer);
    // Rolls issued: 10 + 5 + 2 + 1 = 18. The weights below add up to 186.5 + 96 + 20 = 302.5, with
    // nothing from S2.
    EXPECT_DOUBLE_EQ(sheet.number(rolls + last), 18);
    EXPECT_EQ(sheet.format(rolls + last), "#,##0");
    EXPECT_DOUBLE_EQ(sheet.number(kg + last), 302.5);
    EXPECT_EQ(sheet.format(kg + last), "#,##0.##");
    // Metres and kilograms issued make no total, on the screen or in the workbook.
    EXPECT_EQ(screen->Tv1->footerText(screen->Tv1->columnByField("TP_Qty")), "");
    // The cell has to be absent altogether; a 0 or an empty text would still be a cell.
    EXPECT_FALSE(sheet.cells.contains(qty + last));
    // No whole number anywhere carries a format whose decimals are all optional.
    static const QRegularExpression optionalOnly(QStringLiteral("\\.#+(?![#0])"));
    for (auto it = sheet.cells.cbegin(); it != sheet.cells.cend(); ++it)
        if (it->type == u"n" && std::fmod(it->value.toDouble() * 100, 100) == 0)
            EXPECT_FALSE(it->format.contains(optionalOnly)) << it.key().toStdString() << " " << it->format.toStdString();
}

TEST_F(ProgressScreenTest, RedCellAndTheDetailDialog)
{
    // Both steps of S1 are turned to Kg so that its return is weighed. The limit becomes 170 ×
    // 1.05 = 178.5 kg, which the 186 kg put away exceed.
    db.conn().execute("update Contract_Cloth_LL set TPUnit='Kg', HCQty=170 where LLID='L2'");
    db.conn().execute("update Contract_Cloth_LL set TPUnit='Kg' where LLID='L1'");
    screen->TBRafresh->trigger();
    screen->Order_Main.locate({"SubId"}, {"S1"});
    EXPECT_TRUE(screen->v1Column3CustomDrawCell(screen->Order_Main.recNo()));  // 186 kg over 170 kg × 1.05
    ui::GridColumn* kg = screen->Tv1->columnByField("RK_KGQty");
    EXPECT_EQ(kg->cellStyleRule()(screen->Order_Main.recNo()), "Red");
    // S5 is the counter-example: 95 M put away against 99 M returned.
    screen->Order_Main.locate({"SubId"}, {"S5"});
    EXPECT_FALSE(screen->v1Column3CustomDrawCell(screen->Order_Main.recNo()));

    screen->Order_Main.locate({"SubId"}, {"S1"});
    // Packs four row counts into one number, a decimal digit each. 2122 means 2 lines, 1 purchase,
    // 2 arrivals and 2 factories; -1 would mean the dialog never opened.
    int grids = -1;
    dialogs.onModal = [&](ui::Form& f) {
        auto* d = dynamic_cast<TfrmOrderJD*>(&f);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->orderNo->text(), "M8001");
        grids = d->CDS_Order.recordCount() * 1000 + d->CDS_CG.recordCount() * 100 + d->CDS_DH.recordCount() * 10 +
                d->CDS_TP.recordCount();
        // Typing another number reloads the open dialog: M7001 has one line and no purchases, so
        // rows of M8001 must not linger.
        d->orderNo->setText("M7001");
        d->orderNoKeyPress();
        EXPECT_EQ(d->CDS_Order.recordCount(), 1);
        EXPECT_EQ(d->CDS_CG.recordCount(), 0);
    };
    screen->ToolButton4->trigger();
    EXPECT_EQ(grids, 2122);
}

}  // namespace
