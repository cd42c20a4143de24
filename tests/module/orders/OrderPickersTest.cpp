/*
 * Seeds a small order database and runs the two order pickers against it, one searching by number
 * only and one that starts with a date range. The fixture opens the global data link first,
 * because the pickers are built without being given a connection. Each test hands a script to
 * run(), which plays the operator while the picker is modal. When the modal call returns, the
 * picker object still exists, and the test reads the chosen row, the ticked rows or the modal
 * result from it.
 */
#include "module/host/U_DataLink.h"
#include "module/orders/U_ProductOrderListSel.h"
#include "module/orders/U_ProductOrder_CX.h"
#include "platform/ui/Host.h"
#include "platform/ui/ScriptedDialogs.h"
#include "tests/support/TestDb.h"

#include <gtest/gtest.h>

#include <QMenu>
#include <QTemporaryDir>

#include <functional>

// Lies in Qt's namespace so that googletest finds it by argument-dependent lookup; a failed
// comparison then shows the Chinese text instead of a list of code units.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

using testing_support::TestDb;

// The data link is created and deleted by hand in SetUp and TearDown, so it is gone before the
// members db and host are destroyed.
class OrderPickers : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui::setHostFolder(host.path());
        DataLink_Ombrelin = new TDataLink_Ombrelin(nullptr);
        DataLink_Ombrelin->ADOLink.open(db.connectionString());
        // Two contracts with one number: the first one is the order's.
        exec("insert into JYOrderCon_Main (MainId, ConNo, KHConNo, ConPerson2, Payment, ShippMent) values "
             "('C1', 'HT-01', 'PO-77', '收货人甲', 'T/T', 'SEA'), ('C2', 'HT-01', 'PO-XX', '收货人乙', 'L/C', 'AIR')");
        // CB2 goes in before CB1 on purpose: the contract's first line is expected to be CB1 with
        // USD, which is first by SubId, not by insertion.
        exec("insert into JYOrderCon_Sub (SubId, MainId, PriceUnit) values ('CB2', 'C1', 'RMB'), ('CB1', 'C1', 'USD')");
        order("JM1", "M26001", "HT-01", 0, "棉布样单");
        order("JM2", "样单甲一", "", -2, "人棉");       // a sample order: no contract
        order("JM3", "M26002", "HT-01", -30, "府绸");  // out of the default date range
        order("JM4", "M26003", "HT-01", 0, "无明细");  // no lines: never listed
        // This line's own order number differs from its header's M26001, so a test can tell which
        // of the two a field came from.
        line("JS1", "JM1", "旧号", "漂白", 100);
        line("JS2", "JM1", "M26001", "藏青", 200);
        line("JS3", "JM2", "样单甲一", "酒红", 30);
        line("JS4", "JM3", "M26002", "卡其", 40);
    }
    void TearDown() override
    {
        delete DataLink_Ombrelin;
        ui::setHostFolder({});
    }

    void exec(const char* sql, const db::Params& p = {}) { db.conn().execute(QString::fromUtf8(sql), p); }
    void order(const char* id, const char* no, const char* conNo, int dayOffset, const char* name)
    {
        // The order date carries a time of 09:30, so an order with offset 0 is found only if the
        // range covers today beyond midnight.
        exec("insert into JYOrder_Main (MainId, OrderNo, ConNo, OrdDate, MPRTCodeName, SYRName, Filler) values "
             "(:id, :no, :con, :d, :n, '公司甲', '王建国')",
             {{"id", QString::fromUtf8(id)}, {"no", QString::fromUtf8(no)}, {"con", QString::fromUtf8(conNo)},
              {"d", QDate::currentDate().addDays(dayOffset).toString(Qt::ISODate) + QStringLiteral(" 09:30:00.000")},
              {"n", QString::fromUtf8(name)}});
    }
    void line(const char* id, const char* mainId, const char* orderNo, const char* color, double qty)
    {
        exec("insert into JYOrder_Sub (SubId, MainId, OrderNo, PRTColor, PRTOrderQty, OrderUnit) values "
             "(:s, :m, :o, :c, :q, 'M')",
             {{"s", QString::fromUtf8(id)}, {"m", QString::fromUtf8(mainId)}, {"o", QString::fromUtf8(orderNo)},
              {"c", QString::fromUtf8(color)}, {"q", qty}});
    }
    // Shows the picker modally with the operator's script; the caller then reads it.
    int run(ui::Form& f, std::function<void()> script)
    {
        // The hook fires for each modal form, so the script runs only for the picker under test.
        // It holds this call's arguments by reference and is good only until showModal() returns;
        // the next run installs its own.
        dialogs.onModal = [&](ui::Form& shown) {
            if (&shown == &f)
                script();
        };
        return f.showModal();
    }
    // Moves the picker's cursor and leaves it on the last row read. Read Picked() first, or move
    // the cursor again afterwards.
    static QStringList column(TfrmOrderPickBase& p, const char* field, const QList<int>& rows)
    {
        QStringList out;
        for (int r : rows) {
            p.Order_Main.moveTo(r);
            out << p.Order_Main.field(QString::fromLatin1(field)).trimmed();
        }
        return out;
    }
    // Counts the rows the dataset shows at the moment, so under a filter the result covers the
    // filtered rows only.
    static QList<int> allRows(TfrmOrderPickBase& p)
    {
        QList<int> rows;
        for (int r = 0; r < p.Order_Main.recordCount(); ++r)
            rows << r;
        return rows;
    }

    QTemporaryDir host;
    TestDb db;
    ui::ScriptedDialogs dialogs;
};

TEST_F(OrderPickers, ListSelSearchesTrimmedTextLongerThanTwoBytes)
{
    struct Case {
        const char* preset;
        QStringList lines;  // colours found; empty: nothing searched
    };
    // The limit applies after trimming: "  M2  " leaves two bytes and is not searched, while " M26
    // " leaves three and is. The latter also finds 卡其 on a 30-day-old order, so the number search
    // has no date limit.
    const Case cases[] = {
        {"M2", {}},
        {"   ", {}},
        {"  M2  ", {}},
        {"样", {}},                    // one Chinese character counts two
        {"样单", {"酒红"}},
        {" M26 ", {"漂白", "藏青", "卡其"}},
        {"M26001", {"漂白", "藏青"}},
        {"M26%", {}},  // a typed % is no wildcard
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preset);
        TfrmProductOrderListSel p;
        p.OrderNoM->setText(QString::fromUtf8(c.preset));
        QStringList found;
        run(p, [&] {
            // A dataset that was never opened and a search without a hit both give an empty list
            // here; "M26%" is long enough to be searched and simply matches nothing.
            found = p.Order_Main.isActive() ? column(p, "PRTColor", allRows(p)) : QStringList();
            p.setModalResult(ui::mrCancel);
        });
        EXPECT_EQ(found, c.lines);
    }
}

TEST_F(OrderPickers, ListSelRowsCarryHeaderValuesAndContractTerms)
{
    TfrmProductOrderListSel p;
    p.OrderNoM->setText(QStringLiteral("M26001"));
    ASSERT_EQ(run(p, [&] { p.ToolButton3->trigger(); }), ui::mrOk);
    // M26001 has two lines. Joining both contracts numbered HT-01 straight to them would give four
    // rows, so one contract has to be picked per order.
    ASSERT_EQ(p.Order_Main.recordCount(), 2);
    p.Order_Main.first();
    EXPECT_EQ(p.Picked("OrderNo"), QStringLiteral("M26001"));  // the header's, not the line's
    EXPECT_EQ(p.Picked("orderNoM"), QStringLiteral("旧号"));
    EXPECT_EQ(p.Picked("MainId"), QStringLiteral("JM1"));
    EXPECT_EQ(p.Picked("SubId"), QStringLiteral("JS1"));
    EXPECT_EQ(p.Picked("KHConNo"), QStringLiteral("PO-77"));
    EXPECT_EQ(p.Picked("ConPerson2"), QStringLiteral("收货人甲"));
    EXPECT_EQ(p.Picked("Payment"), QStringLiteral("T/T"));
    EXPECT_EQ(p.Picked("PriceUnit1"), QStringLiteral("USD"));  // the contract's first line

    TfrmProductOrderListSel sample;
    sample.OrderNoM->setText(QStringLiteral("样单甲"));
    run(sample, [&] { sample.setModalResult(ui::mrCancel); });
    // A row without a contract must still be listed, with its contract fields NULL rather than
    // empty text.
    ASSERT_EQ(sample.Order_Main.recordCount(), 1);
    for (const char* f : {"ConPerson2", "Payment", "PriceUnit1"})
        EXPECT_TRUE(sample.Order_Main.field(QString::fromLatin1(f)).isNull()) << f;
}

TEST_F(OrderPickers, ListSelReturnsTheFocusedRowOrTheTickedRows)
{
    {
        TfrmProductOrderListSel p;
        p.SingleSelect = 1;
        p.OrderNoM->setText(QStringLiteral("M26"));
        ASSERT_EQ(run(p, [&] {
                      EXPECT_FALSE(p.TickColumn()->isVisible());
                      std::unique_ptr<QMenu> menu(p.Tv1->createHeaderMenu(nullptr, nullptr));
                      // The header menu must not offer the tick column either, or the operator
                      // could bring it back in single selection.
                      EXPECT_EQ(menu->findChild<QAction*>(p.TickColumn()->objectName()), nullptr);
                      p.Tv1->setFocusedRow(1);
                      emit p.Tv1->rowDoubleClicked(1);
                  }),
                  ui::mrOk);
        // Read after the modal call: the picker belongs to its caller.
        EXPECT_EQ(p.Picked("SubId"), QStringLiteral("JS2"));
        EXPECT_TRUE(p.TickedRows().isEmpty());
        p.TBCloseClick();  // stores the layout with the tick column hidden
    }
    TfrmProductOrderListSel p;
    p.OrderNoM->setText(QStringLiteral("M26"));
    ASSERT_EQ(run(p, [&] {
                  // The first picker stored its layout with this column hidden; multiple selection
                  // has to show it regardless of what was stored.
                  EXPECT_TRUE(p.TickColumn()->isVisible());
                  for (int r : {0, 2}) {
                      p.Order_Main.moveTo(r);
                      p.Order_Main.edit();
                      p.Order_Main.field(QStringLiteral("Ssel")).setValue(true);
                      p.Order_Main.post();
                  }
                  p.ToolButton3->trigger();
              }),
              ui::mrOk);
    EXPECT_EQ(column(p, "SubId", p.TickedRows()), (QStringList{"JS1", "JS4"}));
}

TEST_F(OrderPickers, ChoosingOnAnEmptyListDoesNothing)
{
    TfrmProductOrderListSel p;
    p.OrderNoM->setText(QStringLiteral("无此单号"));
    EXPECT_EQ(run(p, [&] {
                  // If choosing did close the picker, its result would no longer be mrNone, the
                  // close button would be skipped and the run would return mrOk, failing the test.
                  p.ToolButton3->trigger();
                  if (p.modalResult() == ui::mrNone)
                      p.TBClose->trigger();
              }),
              ui::mrCancel);
}

TEST_F(OrderPickers, CxListsTheLastWeekThenSearchesByNumberUnderTheFilterEdits)
{
    exec("update JYOrder_Main set KHConNo='PO-ORDER' where MainId='JM1'");
    TFrmProductOrder_CX p;
    QStringList byDate, byNumber, filtered, ticked, tickedAgain;
    const int result = run(p, [&] {
        // Offsets 0 and -2 fall in the opening range and -30 does not, so JS4 is missing until the
        // number search brings it in.
        byDate = column(p, "SubId", allRows(p));
        p.orderNO->setText(QStringLiteral(" M2 "));  // too short: the list stays
        emit p.orderNO->returnPressed();
        p.orderNO->setText(QStringLiteral("M260"));
        emit p.orderNO->returnPressed();
        byNumber = column(p, "SubId", allRows(p));
        p.CheckBox1->click();  // 全选
        p.control<QLineEdit>(QStringLiteral("MPRTCodeName"))->setText(QStringLiteral("棉布"));
        filtered = column(p, "SubId", allRows(p));
        ticked = column(p, "SubId", p.TickedRows());
        // The box is still checked from before the filter, so the first click unchecks it and the
        // second one ticks the rows now shown.
        p.CheckBox1->click();
        p.CheckBox1->click();  // 全选 again, over the rows shown
        tickedAgain = column(p, "SubId", p.TickedRows());
        // The letterhead may be typed over before choosing.
        p.Order_Main.moveTo(1);
        // Row 1 of the filtered rows is JS2. Editing makes it the current row, and the choice
        // below takes that one.
        p.Order_Main.edit();
        p.Order_Main.field(QStringLiteral("SYRName")).setValue(QStringLiteral("公司乙"));
        p.Order_Main.post();
        p.ToolButton1->trigger();
    });
    ASSERT_EQ(result, ui::mrOk);
    EXPECT_EQ(byDate, (QStringList{"JS1", "JS2", "JS3"}));
    EXPECT_EQ(byNumber, (QStringList{"JS1", "JS2", "JS4"}));
    EXPECT_EQ(filtered, (QStringList{"JS1", "JS2"}));
    EXPECT_TRUE(ticked.isEmpty());  // a filter change clears the ticks
    EXPECT_EQ(tickedAgain, filtered);
    EXPECT_EQ(p.Picked("SYRName"), QStringLiteral("公司乙"));
    EXPECT_EQ(p.Picked("KHConNo"), QStringLiteral("PO-ORDER"));  // the order's own PO#
    // 200 is the quantity of JS2, so the cursor has stayed on the edited row after the picker
    // closed.
    EXPECT_EQ(p.Order_Main.field(QStringLiteral("PRTOrderQty")).asFloat(), 200.0);
}

}  // namespace
