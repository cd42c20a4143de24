// One roll's road through the warehouse screens: put away at the put-away station,
// dispatched at the dispatch station, returned from the dispatch list, dispatched again at a
// new station run. After each step the stock, both lists and the receivable agree.
#include "WarehouseFixture.h"

#include "module/warehouse/U_CKProductBCPInList.h"
#include "module/warehouse/U_CKProductBCPOutList.h"
#include "module/warehouse/U_CpCkSaoMNewSel.h"
#include "module/warehouse/U_CpRkSaoMNew.h"
#include "module/warehouse/U_OrderSel.h"
#include "module/warehouse/U_OrderSelRK.h"

namespace {

using namespace warehouse_test;

// Keeps both list screens open for the whole test while stations come and go, so the lists have to
// pick up changes made elsewhere through their refresh.
class WarehouseFlow : public WarehouseFixture {
protected:
    void SetUp() override
    {
        WarehouseFixture::SetUp();
        order("M1", "C1");
        roll("R1", "M1-1");
        // Its length of 120 differs from the 100 of R1, so a figure taken from the wrong roll
        // shows up.
        roll("R2", "M1-1", "正品", {}, 120);
        openList(putAwayList, "管理");
        openList(dispatchList, "管理");
    }
    void TearDown() override
    {
        // The lists go first, because the base TearDown deletes the data link they were opened
        // over.
        putAwayList.reset();
        dispatchList.reset();
        WarehouseFixture::TearDown();
    }

    template <class Station, class Picker>
    std::unique_ptr<Station> station(const QStringList& subIds)
    {
        auto s = std::make_unique<Station>();
        s->setFreeOnClose(false);
        s->FormShow();
        // Installed before the click, since the picker runs modally inside Button3Click and this
        // handler plays the user: tick the lines, press OK. If another kind of form opens, the
        // cast to a reference throws std::bad_cast.
        dialogs.onModal = [subIds](ui::Form& f) {
            auto& picker = dynamic_cast<Picker&>(f);
            tick(picker.CDS_OrderSel, "SubId", subIds);
            picker.TBOKClick();
        };
        s->Button3Click();
        // Cleared so that a later modal form is not answered by this picker's handler.
        dialogs.onModal = nullptr;
        return s;
    }
    template <class Station>
    static void scanRoll(Station& s, const QString& code)
    {
        // Fills the box and calls the key handler directly, as if the code had been scanned in.
        s.BaoID->setText(code);
        s.BaoIDKeyPress();
    }

    // Stock length of the roll, what both lists show (refreshed), and the order's receivable.
    struct Seen {
        QString stock;
        QStringList putAways;
        QStringList dispatches;
        QString receivable;
        bool operator==(const Seen&) const = default;
        // gtest finds this by name and uses it to print both sides of a failed comparison.
        friend void PrintTo(const Seen& s, std::ostream* os)
        {
            *os << "stock " << s.stock.toStdString() << ", put away " << s.putAways.join(',').toStdString()
                << ", dispatched " << s.dispatches.join(',').toStdString() << ", receivable "
                << s.receivable.toStdString();
        }
    };
    Seen seen(const QString& mjId)
    {
        // Both lists are read again first; otherwise they would still show the state before the
        // last scan.
        putAwayList->TBRafreshClick();
        dispatchList->TBRafreshClick();
        return {scalar("select KCQty from CK_BanCP_KC where MJID=:id", {{"id", mjId}}).toString(),
                sortedColumn(putAwayList->CDS_Main, "MJID"), sortedColumn(dispatchList->CDS_Main, "MJID"),
                receivable("M1", "客户C1")};
    }

    std::unique_ptr<TfrmCKProductBCPInList> putAwayList;
    std::unique_ptr<TfrmCKProductBCPOutList> dispatchList;
};


TEST_F(WarehouseFlow, PutAwayDispatchReturnDispatchAgain)
{
    auto in = station<TfrmCpRkSaoMNew, TfrmOrderSelRK>({"M1-1"});
    scanRoll(*in, "R1");
    scanRoll(*in, "R2");
    // R1 has its full length in stock, both rolls are listed as put away, and no receivable exists
    // yet.
    EXPECT_EQ(seen("R1"), (Seen{"100", {"R1", "R2"}, {}, ""}));

    auto out = station<TfrmCpCkSaoMNewSel, TfrmOrderSel>({"M1-1"});
    scanRoll(*out, "R1");
    // The stock row stays with 0 rather than vanishing, which would read as "". R1 also remains in
    // the put-away list, and the receivable is one roll of 100.
    EXPECT_EQ(seen("R1"), (Seen{"0", {"R1", "R2"}, {"R1"}, "100/1"}));
    EXPECT_EQ(state("R1"), "已出库");

    dispatchList->TBTHSMClick();
    dispatchList->THMJID->setText("R1");
    dispatchList->THMJIDKeyPress();
    // The return brings back exactly the state from before the dispatch, receivable included.
    EXPECT_EQ(seen("R1"), (Seen{"100", {"R1", "R2"}, {}, ""}));
    EXPECT_EQ(state("R1"), "已入库");

    // The next order pick offers the returned roll again.
    auto again = station<TfrmCpCkSaoMNewSel, TfrmOrderSel>({"M1-1"});
    EXPECT_EQ(column(again->CDS_Main, "MJID"), (QStringList{"R1", "R2"}));
    scanRoll(*again, "R1");
    EXPECT_EQ(seen("R1"), (Seen{"0", {"R1", "R2"}, {"R1"}, "100/1"}));
    // Two dispatches with a return between them leave a single dispatch row, so the returned one
    // no longer counts.
    EXPECT_EQ(scalar("select count(*) from CK_BanCP_CR where MJID='R1' and CRType='正常出库'").toInt(), 1);
    EXPECT_EQ(violations(), QStringList());
    // No screen showed a message on the way; if one did, its text is printed.
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
}

}  // namespace
