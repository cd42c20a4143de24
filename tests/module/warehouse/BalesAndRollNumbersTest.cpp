// Bale numbers, unpacking, whole-bale transfers and roll numbers after a vat change, on both
// databases: the rules that keep one bale in one order and one roll number per line and vat.
#include "WarehouseFixture.h"

#include "module/warehouse/U_CPDBAO.h"
#include "module/warehouse/U_CPGangNo.h"

#include <QApplication>
#include <QtTest/QTest>

#include <memory>

namespace {

using namespace warehouse_test;

class BalesAndRollNumbers : public WarehouseDriverFixture {
protected:
    void SetUp() override
    {
        WarehouseDriverFixture::SetUp();
        if (IsSkipped())
            return;
        installLabelFiles();
        order("M1", "C1");
        order("M2", "C1");
        for (const char* id : {"P1", "P2", "P3", "P4"})
            roll(id, "M1-1");
    }

    template <typename W>
    std::unique_ptr<W> open()
    {
        auto w = std::make_unique<W>();
        w->setFreeOnClose(false);
        w->FormShow();
        return w;
    }
    static void scan(TPackWindowBase& w, const QString& code)
    {
        w.SmNO->setText(code);
        w.SmNOKeyPress();
    }
    std::unique_ptr<TfrmCPDBao> packingWindow()
    {
        auto w = open<TfrmCPDBao>();
        w->CheckBox1->setChecked(false);  // no label needed here
        w->OrderNo->setText("NO-M1");
        w->BtnRefresh->click();
        return w;
    }
    QString of(const char* column, const QString& mjId)
    {
        return scalar(QStringLiteral("select %1 from WFB_MJJY where MJID=:id").arg(column), {{"id", mjId}})
            .toString()
            .trimmed();
    }
    void setRoll(const QString& mjId, const QString& vat, int no)
    {
        conn().execute("update WFB_MJJY set MJStr4=:v, MJXH=:n where MJID=:id", {{"v", vat}, {"n", no}, {"id", mjId}});
    }
};

TEST_P(BalesAndRollNumbers, TwoPackingWindowsOnOneOrderCloseDistinctBaleNumbers)
{
    auto first = packingWindow();
    auto second = packingWindow();
    ASSERT_EQ(first->baoNo->text(), "1");
    ASSERT_EQ(second->baoNo->text(), "1");  // both proposed before either closed a bale

    scan(*first, "P1");
    first->FileNameClick();
    scan(*second, "P2");
    second->FileNameClick();
    EXPECT_EQ(of("BaoNo", "P1"), "1");
    EXPECT_EQ(of("BaoNo", "P2"), "2");
    EXPECT_NE(of("BaoID", "P1"), of("BaoID", "P2"));
    EXPECT_EQ(second->CDSSEL.text(0, second->CDSSEL.indexOf(u"BaoNo")).trimmed(), "2");
    EXPECT_EQ(second->baoNo->text(), "3");

    // A number typed that another bale has is replaced as well.
    scan(*first, "P3");
    first->baoNo->setText("2");
    first->FileNameClick();
    EXPECT_EQ(of("BaoNo", "P3"), "3");
}

// The packing table under a scanner and a mouse: scan a roll, scan a wrong code, close the
// message. The focus passing through 包号 draws no barcode; a changed 包号 draws one, and
// every roll of the open bale shows it; the bale is written with it and no number is skipped.
TEST_P(BalesAndRollNumbers, OneBaleOneBarcodeWhereverTheFocusPasses)
{
    auto w = packingWindow();
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    const auto typed = [](const QString& text) {
        QTest::keyClicks(QApplication::focusWidget(), text);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    };
    const auto counter = [](const QString& code) { return code.right(3).toInt(); };  // BI, the day, 3 digits
    const QString first = w->BaoID->text();
    ASSERT_EQ(QApplication::focusWidget(), w->SmNO);
    typed("P1");
    typed("NOPE");
    EXPECT_EQ(w->messageText(), "此卷号错误！");
    QTest::mouseClick(w->MsgClose, Qt::LeftButton);
    EXPECT_FALSE(w->messageShown());
    EXPECT_EQ(QApplication::focusWidget(), w->SmNO);
    // In and out of 包号 without a change, however the leaving is told.
    w->baoNo->setFocus();
    w->SmNO->setFocus();
    emit w->baoNo->editingFinished();
    EXPECT_EQ(w->BaoID->text(), first);
    typed("P2");
    EXPECT_EQ(column(w->CDSMJID, "BaoID"), (QStringList{first, first}));

    w->baoNo->setFocus();
    w->baoNo->selectAll();
    QTest::keyClicks(w->baoNo, "5");
    w->SmNO->setFocus();
    emit w->baoNo->editingFinished();
    const QString second = w->BaoID->text();
    EXPECT_EQ(counter(second), counter(first) + 1);
    EXPECT_EQ(column(w->CDSMJID, "BaoID"), (QStringList{second, second}));
    EXPECT_EQ(column(w->CDSMJID, "BaoNo"), (QStringList{"5", "5"}));

    QTest::mouseClick(w->FileName, Qt::LeftButton);
    EXPECT_EQ(of("BaoID", "P1"), second);
    EXPECT_EQ(of("BaoID", "P2"), second);
    EXPECT_EQ(of("BaoNo", "P1"), "5");
    EXPECT_EQ(column(w->CDSSEL, "BaoID"), (QStringList{second, second}));
    EXPECT_EQ(w->baoNo->text(), "6");
    EXPECT_EQ(counter(w->BaoID->text()), counter(first) + 2);
    w->close();
}

TEST_P(BalesAndRollNumbers, UndoPackingRefusesARollPutAwayWithItsBale)
{
    auto w = packingWindow();
    scan(*w, "P1");
    scan(*w, "P2");
    w->FileNameClick();
    const QString bale = of("BaoID", "P1");
    ASSERT_FALSE(bale.isEmpty());
    putAway({"P2"});
    tick(w->CDSSEL, "MJID", {"P1", "P2"});
    w->Button3Click();
    EXPECT_EQ(dialogs.last().text, "此条码已入库不能撤销打包!");
    // Refused whole: the waiting roll keeps its bale too.
    EXPECT_EQ(of("BaoID", "P1"), bale);
    EXPECT_EQ(of("BaoID", "P2"), bale);
    EXPECT_EQ(w->CDSSEL.recordCount(), 2);
    EXPECT_EQ(violations(), QStringList());
}

TEST_P(BalesAndRollNumbers, StockTransferMovesAWholeBaleOrNothing)
{
    conn().execute("update WFB_MJJY set BaoID='BI9', BaoNo='1' where MJID in ('P1','P2')");
    putAway({"P1", "P2", "P3"});
    const auto crId = [&](const char* id) { return scalar("select CRID from CK_BanCP_KC where MJID=:id", {{"id", id}}).toInt(); };
    FinishedStockLedger ledger(conn(), kMe);
    {
        db::Transaction t(conn());
        EXPECT_EQ(ledger.transfer(crId("P1"), "M2", "M2-1", {"P1", "P3"}), FinishedStockLedger::Outcome::BaleSplit);
        EXPECT_EQ(ledger.transfer(crId("P3"), "M2", "M2-1"), FinishedStockLedger::Outcome::Done);  // in no bale
        t.rollback();
    }
    EXPECT_EQ(of("MainId", "P1"), "M1");
    {
        db::Transaction t(conn());
        for (const char* id : {"P1", "P2"})
            EXPECT_EQ(ledger.transfer(crId(id), "M2", "M2-1", {"p1", "P2"}), FinishedStockLedger::Outcome::Done);
        t.commit();
    }
    for (const char* id : {"P1", "P2"}) {
        EXPECT_EQ(of("SubId", id), "M2-1");
        EXPECT_EQ(scalar("select SubId from CK_BanCP_CR where MJID=:id", {{"id", id}}).toString(), "M2-1");
    }
    EXPECT_EQ(violations(), QStringList());
}

TEST_P(BalesAndRollNumbers, RollsJoiningAVatAreNumberedAfterItsLast)
{
    // Vat G-A holds rolls 1 and 5 of line M1-1; P3 and P4 (rolls 1 and 3 of G-B) join it.
    setRoll("P1", "G-A", 1);
    setRoll("P2", "G-A", 5);
    setRoll("P3", "G-B", 1);
    setRoll("P4", "G-B", 3);
    roll("X1", "M2-1");
    setRoll("X1", "G-A", 9);  // another order line's roll numbers do not count
    auto w = open<TfrmCPGangNo>();
    scan(*w, "P4");
    scan(*w, "P3");
    w->baoNo->setText("G-A");
    w->Button1Click();
    EXPECT_EQ(dialogs.last().text, "数据修改成功！");
    EXPECT_EQ(of("MJXH", "P4"), "6");
    EXPECT_EQ(of("MJXH", "P3"), "7");
    EXPECT_EQ(of("MJStr4", "P3"), "G-A");
    EXPECT_EQ(column(w->CDSMJID, "MJXH"), (QStringList{"6", "7"}));
    EXPECT_EQ(scalar("select count(distinct MJXH) from WFB_MJJY where SubId='M1-1' and MJStr4='G-A'").toInt(), 4);

    // Onto a vat without other rolls of the line the numbers stay.
    w->baoNo->setText("G-C");
    w->Button1Click();
    EXPECT_EQ(of("MJXH", "P4"), "6");
    EXPECT_EQ(of("MJXH", "P3"), "7");
}

// Rolls of one line moved together onto a vat without others of the line: a number two of
// them share goes to the one scanned first; the others follow the highest number kept.
TEST_P(BalesAndRollNumbers, RollsMovedTogetherKeepTheirNumbersOnlyWhereTheyStayUnique)
{
    const struct {
        const char* rolls;  // scan order: roll:vat:number
        const char* want;   // the numbers afterwards, in scan order
    } cases[] = {
        {"P1:G2503-05:1 P2:G2503-06:1", "1 2"},
        {"P2:G2503-06:1 P1:G2503-05:1", "1 2"},
        {"P1:G2503-05:1 P2:G2503-06:1 P3:G2503-06:2", "1 3 2"},
        {"P1:G2503-05:4 P2:G2503-06:2 P3:G2503-06:7", "4 2 7"},
        {"P1:G2503-05:2 P2:G2503-06:2 P3:G2503-05:2 P4:G2503-06:5", "2 6 7 5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rolls);
        auto w = open<TfrmCPGangNo>();
        QStringList ids;
        for (const QString& r : QString::fromLatin1(c.rolls).split(' ')) {
            const QStringList p = r.split(':');
            setRoll(p[0], p[1], p[2].toInt());
            ids << p[0];
        }
        for (const QString& id : ids)
            scan(*w, id);
        w->baoNo->setText("G2503-09");
        w->Button1Click();
        ASSERT_EQ(dialogs.last().text, "数据修改成功！");
        QStringList numbers;
        for (const QString& id : ids)
            numbers << of("MJXH", id);
        EXPECT_EQ(numbers.join(' '), QString::fromLatin1(c.want));
        EXPECT_EQ(column(w->CDSMJID, "MJXH"), numbers);
        conn().execute("update WFB_MJJY set MJStr4='G-OWN'");
    }
}

INSTANTIATE_TEST_SUITE_P(Drivers, BalesAndRollNumbers, testing_support::allBackends(), testing_support::backendName);

}  // namespace
