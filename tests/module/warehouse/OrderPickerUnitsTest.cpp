// The order pickers of the put-away and dispatch stations: a length total only over lines of
// one unit; and the stations' roll counts read 0 while their grids are empty.
#include "WarehouseFixture.h"

#include "module/warehouse/U_CpCkSaoMNewSel.h"
#include "module/warehouse/U_CpRkSaoMNew.h"
#include "module/warehouse/U_OrderSel.h"
#include "module/warehouse/U_OrderSelRK.h"

namespace {

using namespace warehouse_test;

// One order with three lines: M1-1 has a first-grade roll of 100 and a second-grade one of 40,
// M1-2 one roll of 90, M1-3 two of 50 and 30. Each case then gives these rolls other units.
class OrderPickerUnits : public WarehouseDriverFixture {
protected:
    void SetUp() override
    {
        WarehouseDriverFixture::SetUp();
        if (IsSkipped())
            return;
        order("M1", "C1", {"黑色", "白色", "红色"});
        roll("R1", "M1-1", "正品", {}, 100);
        roll("R2", "M1-1", "次品", {}, 40);
        roll("R3", "M1-2", "正品", {}, 90);
        roll("R4", "M1-3", "正品", {}, 50);
        roll("R5", "M1-3", "正品", {}, 30);
    }
    // The lines' rolls in these units (line -> units of its rolls in order).
    void units(const QStringList& perRoll)
    {
        // The units are matched to the rolls by position, so the list passed in needs one for each
        // of these five.
        const QStringList ids{"R1", "R2", "R3", "R4", "R5"};
        for (int i = 0; i < ids.size(); ++i)
            conn().execute("update WFB_MJJY set MJTypeOther=:u where MJID=:id", {{"u", perRoll[i]}, {"id", ids[i]}});
    }
    // "ZPQty footer | line: ZPQty unit …" of the picker's rows.
    static QString shown(TOrderPickerBase& picker)
    {
        db::DataSet& ds = picker.CDS_OrderSel;
        // The footer comes first; when there is no total it is empty and the text begins with " |
        // ".
        QStringList out{picker.Tv2->footerText(picker.Tv2->columnByField("ZPQty"))};
        // A null sum is shown as "-", which tells a line of mixed units from one whose sum is 0.
        // The last trim removes the blank left where such a line has no unit.
        for (int r = 0; r < ds.recordCount(); ++r)
            out << QStringLiteral("%1: %2 %3")
                       .arg(ds.text(r, ds.indexOf(u"SubId")).trimmed(),
                            ds.isNull(r, ds.indexOf(u"ZPQty")) ? QStringLiteral("-")
                                                                : ds.text(r, ds.indexOf(u"ZPQty")),
                            ds.text(r, ds.indexOf(u"QtyUnit")).trimmed())
                       .trimmed();
        return out.join(QStringLiteral(" | "));
    }
};

TEST_P(OrderPickerUnits, LengthFootersAddOnlyLinesOfOneUnit)
{
    struct Case {
        QStringList units;  // of R1 … R5
        const char* want;
    };
    // With one unit the footer is 100 + 90 + 80 = 270. R2's 40 is second grade and not part of
    // ZPQty, yet in the last case its unit alone is enough to take the sum from M1-1.
    const Case cases[] = {
        {{"M", "M", "M", "M", "M"}, "270.00 | M1-1: 100 M | M1-2: 90 M | M1-3: 80 M"},
        {{"M", "M", "Y", "M", "M"}, " | M1-1: 100 M | M1-2: 90 Y | M1-3: 80 M"},
        {{"M", "M", "M", "M", "Y"}, " | M1-1: 100 M | M1-2: 90 M | M1-3: -"},  // one line mixes units
        {{"M", "Y", "M", "M", "M"}, " | M1-1: - | M1-2: 90 M | M1-3: 80 M"},   // across its grades too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.units.join(",").toStdString());
        units(c.units);
        // Read while the rolls still wait for put-away; afterwards the same rolls are put away and
        // the dispatch picker must show the same text.
        TfrmOrderSelRK waiting;
        waiting.FormShow();
        EXPECT_EQ(shown(waiting).toStdString(), c.want) << "put-away picker";

        conn().execute("delete from CK_BanCP_KC; delete from CK_BanCP_CR;"
                       " update WFB_MJJY set MJStr2='未入库'");
        putAway({"R1", "R2", "R3", "R4", "R5"});
        TfrmOrderSel inStock;
        inStock.FormShow();
        EXPECT_EQ(shown(inStock).toStdString(), c.want) << "dispatch picker";
        // Empties the stock and sets the rolls back to waiting, otherwise the put-away picker of
        // the next case would have nothing to list.
        conn().execute("delete from CK_BanCP_KC; delete from CK_BanCP_CR; update WFB_MJJY set MJStr2='未入库'");
    }
}

INSTANTIATE_TEST_SUITE_P(Drivers, OrderPickerUnits, testing_support::allBackends(), testing_support::backendName);

// Uses the plain fixture without any order or roll, so both grids of either station are empty when
// they open.
TEST_F(WarehouseFixture, StationsCountNoRollsAsZero)
{
    TfrmCpRkSaoMNew putAway;
    // The window lives on the stack, so it must not delete itself when it closes.
    putAway.setFreeOnClose(false);
    putAway.FormShow();
    TfrmCpCkSaoMNewSel dispatch;
    dispatch.setFreeOnClose(false);
    dispatch.FormShow();
    // Tv1 and Tv3 are the two grids that the stations share through their base, so one loop checks
    // four footers.
    for (TScanStationBase* s : std::initializer_list<TScanStationBase*>{&putAway, &dispatch})
        for (ui::GridTableView* grid : {s->Tv1, s->Tv3})
            EXPECT_EQ(grid->footerText(grid->columnByField("MJXH")), "卷数量：0") << grid->objectName().toStdString();
}

}  // namespace
