// The put-away and dispatch stations as a keyboard-wedge scanner drives them: the codes go
// to whatever field has the cursor, so after every scan the scanned field must have it again.
// Runs offscreen and under a real X display alike.
#include "WarehouseFixture.h"

#include "module/warehouse/U_CpCkSaoMNewSel.h"
#include "module/warehouse/U_CpRkSaoMNew.h"
#include "module/warehouse/U_OrderSel.h"
#include "module/warehouse/U_OrderSelRK.h"
#include "platform/ui/Styles.h"

#include <QApplication>
#include <QRegularExpression>
#include <QtTest/QTest>

#include <memory>

namespace {

using namespace warehouse_test;

// A scanner types into the focused widget; with no focused widget the code is lost.
void scanner(const QString& code)
{
    QWidget* target = QApplication::focusWidget();
    if (!target)
        return;
    QTest::keyClicks(target, code);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : target, Qt::Key_Return);
}

bool activate(QWidget* w)
{
    w->activateWindow();
    return QTest::qWaitForWindowActive(w);
}

// Message boxes as a real display shows them: a window of its own takes the focus, and
// when it closes the station's window is active again.
class WindowedBoxes : public ui::ScriptedDialogs {
public:
    QWidget* station = nullptr;
    int message(const ui::MessageShown& m) override
    {
        QWidget box;
        box.setWindowTitle(m.title);
        box.resize(200, 80);
        box.show();
        activate(&box);
        box.close();
        if (station)
            activate(station);
        return ScriptedDialogs::message(m);
    }
};

class ScanField : public WarehouseFixture {
protected:
    void SetUp() override
    {
        WarehouseFixture::SetUp();
        order("M1", "C1");
        roll("R1", "M1-1");
        roll("R2", "M1-1");
        roll("B1a", "M1-1", "正品", "B1");
        roll("B1b", "M1-1", "正品", "B1");
        roll("B2a", "M1-1", "正品", "B2");
        roll("T1", "M1-1");  // taken by another station meanwhile
        roll("Y1", "M1-1", "正品", {}, 30);
        conn().execute("update WFB_MJJY set MJTypeOther='Y' where MJID='Y1'");
    }
    void TearDown() override
    {
        rk.reset();
        ck.reset();
        WarehouseFixture::TearDown();
    }

    template <class Station, class Picker>
    Station& open(std::unique_ptr<Station>& s)
    {
        s = std::make_unique<Station>();
        s->setFreeOnClose(false);
        s->show();  // runs FormShow
        EXPECT_TRUE(activate(s.get()));
        script->onModal = [](ui::Form& f) {
            auto& picker = dynamic_cast<Picker&>(f);
            tick(picker.CDS_OrderSel, "SubId", {"M1-1"});
            picker.TBOKClick();
        };
        s->Button3Click();
        script->onModal = nullptr;
        // The picker was a window of its own; the station is active again once it closed.
        EXPECT_TRUE(activate(s.get()));
        return *s;
    }
    TfrmCpRkSaoMNew& putAwayStation() { return open<TfrmCpRkSaoMNew, TfrmOrderSelRK>(rk); }
    // The rolls still waiting are put away first.
    TfrmCpCkSaoMNewSel& dispatchStation()
    {
        QStringList waiting;
        const db::RowSet rs = conn().select("select MJID from WFB_MJJY where MJStr2='未入库' order by MJID");
        for (int r = 0; r < rs.rowCount(); ++r)
            waiting << rs.text(r, 0).trimmed();
        putAway(waiting, "9S2");
        return open<TfrmCpCkSaoMNewSel, TfrmOrderSel>(ck);
    }
    // The roll count of each roll grid is shown whole, also for a thousand rolls.
    static void expectCountReadable(TScanStationBase& s)
    {
        const QFontMetrics fm(ui::styleBaseFont());
        for (ui::GridTableView* v : {s.Tv1, s.Tv3}) {
            ui::GridColumn* count = nullptr;
            for (int c = 0; c < v->columnCount(); ++c)
                if (v->column(c)->footerKind() == ui::SummaryKind::Count)
                    count = v->column(c);
            ASSERT_NE(count, nullptr);
            const QString text = v->footerText(count);
            EXPECT_TRUE(text.startsWith(QStringLiteral("卷数量："))) << text.toStdString();
            const QString wide = QString(text).replace(QRegularExpression(QStringLiteral("\\d+")), QStringLiteral("9999"));
            EXPECT_LE(fm.horizontalAdvance(wide), count->width() - 8) << v->objectName().toStdString();
        }
    }

    ui::ScriptedDialogs* script = &dialogs;  // the service that plays the order picker
    std::unique_ptr<TfrmCpRkSaoMNew> rk;
    std::unique_ptr<TfrmCpCkSaoMNewSel> ck;
};

TEST_F(ScanField, PutAwayTakesScansInARowIntoRollAndBaleFields)
{
    auto& s = putAwayStation();
    s.BaoID->setFocus();
    scanner("R1");
    scanner("R2");
    EXPECT_EQ(column(s.CDS_MainSel, "MJID"), (QStringList{"R1", "R2"}));
    EXPECT_EQ(QApplication::focusWidget(), s.BaoID);
    EXPECT_TRUE(s.BaoID->text().isEmpty());

    s.Bao->setFocus();
    scanner("B1");
    scanner("B2");
    EXPECT_EQ(column(s.CDS_MainSel, "MJID"), (QStringList{"R1", "R2", "B1a", "B1b", "B2a"}));
    EXPECT_EQ(QApplication::focusWidget(), s.Bao);
    EXPECT_EQ(dialogs.texts(), QStringList());
    expectCountReadable(s);
}

TEST_F(ScanField, DispatchTakesScansInARowIntoRollAndBaleFields)
{
    auto& s = dispatchStation();
    s.BaoID->setFocus();
    scanner("R1");
    scanner("R2");
    EXPECT_EQ(column(s.CDS_MainSel, "MJID"), (QStringList{"R1", "R2"}));
    EXPECT_EQ(QApplication::focusWidget(), s.BaoID);

    s.bao->setFocus();
    scanner("B1");
    scanner("B2");
    EXPECT_EQ(column(s.CDS_MainSel, "MJID"), (QStringList{"R1", "R2", "B1a", "B1b", "B2a"}));
    EXPECT_EQ(QApplication::focusWidget(), s.bao);
    EXPECT_EQ(dialogs.texts(), QStringList());
    expectCountReadable(s);
}

TEST_F(ScanField, AfterARefusalAndItsMessageTheNextScanLands)
{
    WindowedBoxes boxes;
    script = &boxes;
    {
        auto& s = putAwayStation();
        boxes.station = &s;
        putAway({"T1"}, "9OTHER");  // another station was quicker
        s.BaoID->setFocus();
        scanner("T1");
        ASSERT_EQ(boxes.texts().size(), 1);
        EXPECT_TRUE(boxes.texts().first().startsWith("此卷已不是待入库状态")) << boxes.texts().first().toStdString();
        scanner("R1");  // replaces the code kept for another try
        EXPECT_EQ(column(s.CDS_MainSel, "MJID"), QStringList{"R1"});
        EXPECT_EQ(QApplication::focusWidget(), s.BaoID);
    }
    rk.reset();
    boxes.clear();
    {
        auto& s = dispatchStation();
        boxes.station = &s;
        {
            FinishedStockLedger other(conn(), "另一工位");
            db::Transaction t(conn());
            ASSERT_TRUE(other.dispatch(scalar("select CRID from CK_BanCP_CR where MJID='T1'").toInt(), {{}, "CK-X", {}})
                            .ok());
            t.commit();
        }
        s.BaoID->setFocus();
        scanner("T1");
        ASSERT_EQ(boxes.texts().size(), 1);
        EXPECT_TRUE(boxes.texts().first().startsWith("此卷已不在库存中")) << boxes.texts().first().toStdString();
        scanner("R1");
        EXPECT_EQ(column(s.CDS_MainSel, "MJID"), QStringList{"R1"});
        EXPECT_EQ(QApplication::focusWidget(), s.BaoID);
    }
}

TEST_F(ScanField, LengthFootersOfBothStationsSumOnlyOneUnit)
{
    auto& s = putAwayStation();
    auto length = [](ui::GridTableView* v) { return v->footerText(v->columnByField("Qty")); };
    EXPECT_EQ(length(s.Tv1), "");  // 600 M and 30 Y waiting
    s.BaoID->setText("R1");
    s.BaoIDKeyPress();
    EXPECT_EQ(length(s.Tv3), "100.00");
    s.BaoID->setText("Y1");
    s.BaoIDKeyPress();
    EXPECT_EQ(length(s.Tv3), "");
    rk.reset();
    auto& d = dispatchStation();
    EXPECT_EQ(length(d.Tv1), "");
}

}  // namespace
