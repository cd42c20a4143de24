/*
 * Compares the stock, waiting-stock and returned-batch queries with each other, with the movement
 * screens and with figures worked out by hand. SetUp takes 1000 M through arrival, an issue of 800
 * and a move of 500 on the real screens, then inserts the returns, the repair, the inspected rolls
 * and the finished-goods rows by SQL. A test may add rows of its own before it opens a query
 * screen, or refresh the screen afterwards, since the lists do not follow the tables by
 * themselves. The cases run on each database.
 */
#include "module/common/GreigeReturns.h"
#include "module/common/GridLayout.h"
#include "module/common/U_Fun.h"
#include "module/orders/U_ProductOrderListSel.h"
#include "module/purchasing/U_ClothContractKCList.h"
#include "module/purchasing/U_ClothContractListDH.h"
#include "module/purchasing/U_ClothContractListLL.h"
#include "module/purchasing/U_ClothContractListWJG.h"
#include "module/purchasing/U_ClothHCList.h"
#include "module/purchasing/U_ClothPDInfoList.h"
#include "tests/module/purchasing/MovementFixture.h"
#include "tests/support/Xlsx.h"

#include <QFileInfo>

namespace {

using testing_support::Backend;

// Greige arrived at a dye house, issued to an order line, moved on to a finishing works and
// returned from there in two batches, one of them partly inspected, put away and dispatched.
class GreigeStockQueries : public MovementFixture, public ::testing::WithParamInterface<Backend> {
protected:
    GreigeStockQueries() : MovementFixture(GetParam()) {}

    void SetUp() override
    {
        MovementFixture::SetUp();
        if (IsSkipped())
            return;
        // Has to be in place before the issue screen adds a row, because that opens the order line
        // picker.
        dialogs.onModal = [](ui::Form& form) {
            if (auto* picker = dynamic_cast<TfrmProductOrderListSel*>(&form)) {
                SetAllSelected(picker->Order_Main, true);
                picker->setModalResult(ui::mrOk);
            }
        };
        purchaseLine("PS1");
        order("JM1", "D-100", {"OS1"});
        conn().execute("update JYOrder_Main set MPRTCode='FC-01', MPRTSpec='40S', KHConNo='PO-77' where MainId='JM1'");

        auto& dh = open<TfrmClothContractListDH>();
        dh.ToolButton2Click();
        // Two arrivals at one dye house make a single stock record: 600 + 400 = 1000 with 12 + 8 =
        // 20 pieces.
        setRow(dh, 0, {{"ComeDate", day(0)}, {"RKPlace", "华丰染厂"}, {"MxQty", 600}, {"Qty1", 12}});
        dh.ToolButton2Click();
        setRow(dh, 1, {{"ComeDate", day(0)}, {"RKPlace", "华丰染厂"}, {"MxQty", 400}, {"Qty1", 8}});
        dh.ConfirmClick();
        auto& ll = open<TfrmClothContractListLL>();
        ll.ToolButton2Click();
        setRow(ll, 0, {{"TPPS", 16}, {"TPQty", 800}, {"Qty2", 780}, {"TPDate", day(0)}});
        ll.ConfirmClick();
        // Read before the move is confirmed, while the issue is still the only ledger row.
        const QString source = text("select LLID from Contract_Cloth_LL");
        auto& wjg = open<TfrmClothContractListWJG>();
        ASSERT_TRUE(focus(wjg, source));
        wjg.ToolButton2Click();
        setRow(wjg, 0, {{"ToName", "甲整理厂"}, {"ToNo", "甲整理厂"}, {"TPQty", 500}, {"Qty2", 500}, {"TPPS", 8},
                        {"JGPrice", 2}});
        wjg.ConfirmClick();
        ASSERT_EQ(dialogs.last().text, "操作成功！");
        // The row the move created. The batches and the repair below hang on it, so an empty key
        // would make all the later figures meaningless.
        target = text("select LLID from Contract_Cloth_LL where DHIDHelp=:s", {{"s", source}});
        ASSERT_FALSE(target.isEmpty());

        // Back from the finishing works: today's batch and an older one, one repair.
        batch("AP1", day(0), "G-01", "RG-1", 5, 300);
        batch("AP2", day(-10), "G-02", "RG-2", 3, 190);
        // The batches went in by SQL, past any screen, so the totals on the target are computed
        // here: 300 + 190 = 490 and 5 + 3 = 8 pieces.
        RecomputeGreigeReturns(conn(), target);
        conn().execute("insert into Contract_Cloth_BefChkHX (HXID, LLID, HXPS, HXQty, HXUnit) values ('HX1', :l, 1, 40, 'M')",
                       {{"l", target}});
        // Two inspected rolls of the first batch, 60 + 55 = 115. The second batch has none.
        roll("R1", "AP1", 60, 12);
        roll("R2", "AP1", 55, 11);
        // Both rolls are put away and the second is dispatched again: 2 rolls with 115 in, 1 roll
        // with 55 out.
        stockRow("B1", 1, "检验入库", "R1", 60);
        stockRow("B2", 2, "检验入库", "R2", 55);
        stockRow("B3", 3, "正常出库", "R2", 55);
    }

    // One quantity fills three columns, which fits a batch in metres. Tests that need another unit
    // change the row afterwards.
    void batch(const QString& apId, const QString& date, const QString& vat, const QString& works, double pieces,
               double qty)
    {
        conn().execute("insert into JYOrder_Sub_AnPai (APID, MainId, SubId, LLID, ADefDate1, AOrddefstr1, AOrddefstr2,"
                       " AOrddefstr4, GangNo, AOrdQty2, AOrdQty1, HCYZQty, HCMQty)"
                       " values (:a, 'JM1', 'OS1', :l, :d, :v, 'M', '甲整理厂', :g, :p, :q, :q, :q)",
                       {{"a", apId}, {"l", target}, {"d", date}, {"v", vat}, {"g", works}, {"p", pieces}, {"q", qty}});
    }
    // Rolls are stored in metres too; a test changes MJTypeOther where it needs yards or no unit.
    void roll(const QString& mjId, const QString& apId, double len, double kg)
    {
        conn().execute("insert into WFB_MJJY (MJID, MainId, SubId, APId, MJLen, MJMaoZ, MJTypeOther)"
                       " values (:m, 'JM1', 'OS1', :a, :l, :k, 'M')",
                       {{"m", mjId}, {"a", apId}, {"l", len}, {"k", kg}});
    }
    // Always books to batch AP1 in metres, so rows for another batch or unit are inserted by the
    // tests themselves.
    void stockRow(const QString& bcId, int crId, const QString& type, const QString& mjId, double qty)
    {
        conn().execute("insert into CK_BanCP_CR (BCID, CRID, CRType, MainId, SubId, APID, MJID, Qty, QtyUnit)"
                       " values (:b, :c, :t, 'JM1', 'OS1', 'AP1', :m, :q, 'M')",
                       {{"b", bcId}, {"c", crId}, {"t", type}, {"m", mjId}, {"q", qty}});
    }

    // A value of the list's row, by the field name.
    static double value(TfrmMovementBase& f, int row, const QString& field)
    {
        return f.Order_Main.value(row, f.Order_Main.indexOf(field)).toDouble();
    }
    static QString cell(TfrmMovementBase& f, int row, const QString& field)
    {
        // Trimmed, so that padding in a column does not affect the comparison.
        return f.Order_Main.text(row, f.Order_Main.indexOf(field)).trimmed();
    }
    static double footer(TfrmMovementBase& f, const QString& field)
    {
        // A missing total also reads as 0 here, so tests that expect no total look at footerValue
        // itself.
        return f.Tv1->footerValue(f.Tv1->columnByField(field)).toDouble();
    }
    static int shown(TfrmMovementBase& f) { return f.Order_Main.recordCount(); }
    // Each figure on the first row and, the list holding one row, in the footer.
    static void expectFigures(TfrmMovementBase& f, std::initializer_list<std::pair<const char*, double>> figures)
    {
        for (const auto& [field, expected] : figures) {
            // Names the field in a failure, which would otherwise show just two numbers.
            SCOPED_TRACE(field);
            EXPECT_DOUBLE_EQ(value(f, 0, field), expected);
            EXPECT_DOUBLE_EQ(footer(f, field), expected);
        }
    }

    QString target;
};

TEST_P(GreigeStockQueries, StockSummaryShowsWhatTheIssueScreenShows)
{
    auto& kc = open<TfrmClothContractKCList>();
    // The range starts 15 days back by default; the contract of today lies inside it.
    EXPECT_EQ(kc.BegDate->date(), QDate::currentDate().addDays(-15));
    ASSERT_EQ(shown(kc), 1);
    EXPECT_EQ(cell(kc, 0, "ConNo"), "D-100");
    EXPECT_EQ(cell(kc, 0, "FactoryNoName"), "甲织造厂");
    EXPECT_EQ(cell(kc, 0, "FirstName"), "华丰染厂");
    EXPECT_EQ(cell(kc, 0, "C_unit"), "M");
    EXPECT_EQ(value(kc, 0, "Qty1"), 100);
    EXPECT_EQ(value(kc, 0, "C_Qty"), 10000);

    // The issue screen lists the same record with the same totals.
    auto& ll = open<TfrmClothContractListLL>();
    ASSERT_EQ(shown(ll), 1);
    // Pairs the column names of the two screens for the same figure. The stock left is 20 - 16 = 4
    // pieces and 1000 - 800 = 200 M.
    const struct {
        const char* query;
        const char* issue;
        double expected;
    } figures[] = {
        {"DHPS", "DHPS", 20},     {"DHQty", "DHQty", 1000}, {"TPPS", "TPPSHZ", 16},
        {"TPQty", "TPQtyHZ", 800}, {"KCPS", "ClothPS", 4},  {"KCQty", "ClothQty", 200},
    };
    for (const auto& f : figures) {
        SCOPED_TRACE(f.query);
        EXPECT_DOUBLE_EQ(value(kc, 0, f.query), f.expected);
        EXPECT_DOUBLE_EQ(value(ll, 0, f.issue), f.expected);
        EXPECT_DOUBLE_EQ(footer(kc, f.query), f.expected);
    }
    // The arrival screen's rows add up to what arrived.
    auto& dh = *static_cast<TfrmClothContractListDH*>(screens[0].get());
    // The arrival screen was the first one SetUp opened and still holds its two rows.
    double arrived = 0;
    for (int r = 0; r < dh.MoveRows.recordCount(); ++r)
        arrived += dh.RowNumber(r, "MxQty");
    EXPECT_DOUBLE_EQ(arrived, value(kc, 0, "DHQty"));

    // The end date counts whole: a range ending yesterday leaves today's contract out.
    kc.EndDate->setDate(QDate::currentDate().addDays(-1));
    // The changed date takes effect with the refresh.
    kc.TBRafreshClick();
    EXPECT_EQ(shown(kc), 0);
    EXPECT_EQ(footer(kc, "KCQty"), 0);
}

TEST_P(GreigeStockQueries, WovenGreigeNamesItsYarnContract)
{
    conn().execute("insert into ContractSX_Main (MainId, ConNo, FillTime) values ('SX1', 'SX-9', :d)", {{"d", day(0)}});
    conn().execute("insert into ContractSX_Cloth_DH (DHID, FirstName) values ('SD1', '丙织造厂')");
    // A stock record made from yarn: it names its contract and its weaving mill through SXMainId
    // and SXDHID and has no purchase line. What is left is 300 - 100 = 200 Kg and 6 - 2 = 4
    // pieces.
    conn().execute("insert into Contract_Cloth_DH (DHId, FirstName, DHType, DHUnit, PBName, PBSpec, DHQty, DHPS,"
                   " TPQtyHZ, TPPSHZ, SXMainId, SXDHID) values ('DW1', '华丰染厂', '纱线加工', 'Kg', '斜纹坯', '32S',"
                   " 300, 6, 100, 2, 'SX1', 'SD1')");
    auto& kc = open<TfrmClothContractKCList>();
    ASSERT_EQ(shown(kc), 2);
    // Looked up by contract number, so the test does not depend on the order of the two rows.
    ASSERT_TRUE(kc.Order_Main.locate({"ConNo"}, {"SX-9"}));
    const int r = kc.Order_Main.recNo();
    EXPECT_EQ(cell(kc, r, "FactoryNoName"), "丙织造厂");
    EXPECT_EQ(cell(kc, r, "C_CodeName"), "斜纹坯");
    EXPECT_EQ(cell(kc, r, "C_unit"), "Kg");
    EXPECT_EQ(value(kc, r, "KCQty"), 200);
    EXPECT_EQ(value(kc, r, "KCPS"), 4);
    // Pieces add up; metres and kilograms do not.
    EXPECT_DOUBLE_EQ(footer(kc, "KCPS"), 8);
    // One row is in metres and the other in Kg, so the footer gives no total rather than a mixed
    // sum of 400.
    EXPECT_TRUE(kc.Tv1->footerValue(kc.Tv1->columnByField("KCQty")).isNull());
    // Both rows match this filter; the contract number below then leaves the Kg row alone, and
    // with one unit the total returns.
    kc.filterEdit("FirstName")->setText("华丰");
    kc.filterEdit("ConNo")->setText("SX");
    EXPECT_DOUBLE_EQ(footer(kc, "KCQty"), 200);
}

TEST_P(GreigeStockQueries, WaitingStockIsReturnedLessRepairedLessInspected)
{
    auto& pd = open<TfrmClothPDInfoList>();
    EXPECT_EQ(pd.BegDate, nullptr) << "no date range";
    ASSERT_EQ(shown(pd), 1);
    EXPECT_EQ(cell(pd, 0, "OrderNo"), "D-100");
    EXPECT_EQ(cell(pd, 0, "MPRTCode"), "FC-01");
    EXPECT_EQ(cell(pd, 0, "PRTColor"), "藏青");
    EXPECT_EQ(cell(pd, 0, "AOrddefstr2"), "M");
    // Pieces: 8 returned - 1 repaired - 2 inspected = 5. Quantity: 490 - 40 - 115 = 335.
    expectFigures(pd, {{"HCPS", 8}, {"HCQty", 490}, {"HXPS", 1}, {"HXQty", 40}, {"JY_PS", 2}, {"JY_Qty", 115},
                       {"KCPS", 5}, {"KCQty", 335}});
    // What came back is what the outside-processing screen shows as returned on the last step.
    auto& wjg = open<TfrmClothContractListWJG>();
    // The target of the first move is itself a source on this screen, so its returns can be read
    // there.
    ASSERT_TRUE(focus(wjg, target));
    EXPECT_DOUBLE_EQ(wjg.SourceNumber("HCPS"), value(pd, 0, "HCPS"));
    EXPECT_DOUBLE_EQ(wjg.SourceNumber("HCQty"), value(pd, 0, "HCQty"));

    // A line whose returns are all inspected or repaired waits for nothing.
    conn().execute("insert into WFB_MJJY (MJID, MainId, SubId, APId, MJLen, MJMaoZ, MJTypeOther)"
                   " select 'X' || A.APID, 'JM1', 'OS1', A.APID, 67, 1, 'M' from JYOrder_Sub_AnPai A");
    // The insert adds a roll of 67 to both batches: 115 + 134 = 249 inspected, and 241 repaired
    // make the full 490. Pieces come to 4 + 4 = 8, so nothing is left in either figure and the row
    // drops out.
    conn().execute("update Contract_Cloth_BefChkHX set HXPS=4, HXQty=241");
    pd.TBRafreshClick();
    EXPECT_EQ(shown(pd), 0);
}

TEST_P(GreigeStockQueries, ReturnedBatchesInTheRangeOrByOrderNumber)
{
    auto& hc = open<TfrmClothHCList>();
    EXPECT_EQ(hc.TV2->objectName(), "TV2");
    // The default range is a week, so the batch from ten days ago is outside it until a search by
    // order number ignores the dates.
    EXPECT_EQ(hc.BegDate->date(), QDate::currentDate().addDays(-7));
    ASSERT_EQ(shown(hc), 1) << "the older batch lies before the week";
    EXPECT_EQ(cell(hc, 0, "APID"), "AP1");
    EXPECT_EQ(cell(hc, 0, "OrderNoM"), "D-100");
    EXPECT_EQ(cell(hc, 0, "KHCOnNo"), "PO-77");
    EXPECT_EQ(cell(hc, 0, "AOrddefstr4"), "甲整理厂");
    // Rows of type 检验入库 count as put away and those of type 正常出库 as dispatched, so roll R2 appears
    // in both.
    expectFigures(hc, {{"AOrdQty2", 5}, {"AOrdQty1", 300}, {"JY_PS", 2}, {"JY_Qty", 115}, {"RK_RollNum", 2},
                       {"RK_Qty", 115}, {"CK_RollNum", 1}, {"CK_Qty", 55}});

    // Enter searches the order number of every date, from four bytes on, whatever edit it
    // was pressed in; the other edits' own text is not searched for.
    const struct {
        const char* orderNo;
        const char* pressedIn;
        // The cases build on each other: a search that does nothing keeps the previous list, so
        // the empty text expects the 2 rows found by D-10.
        int rows;
    } searches[] = {
        {"D-1", "OrderNoM", 1},   // three bytes: nothing happens
        {"D-10", "OrderNoM", 2},  // both batches
        {"", "KHconNo", 2},       // an empty order number: nothing happens
        {"D-100", "conNo", 2},
        {"X-100", "Mprtspec", 0},
    };
    for (const auto& s : searches) {
        SCOPED_TRACE(s.orderNo);
        // Typing alone already filters the listed rows. With the signal blocked, a change in the
        // row count can come only from pressing Enter.
        hc.filterEdit("OrderNoM")->blockSignals(true);
        hc.filterEdit("OrderNoM")->setText(s.orderNo);
        hc.filterEdit("OrderNoM")->blockSignals(false);
        emit hc.filterEdit(s.pressedIn)->returnPressed();
        EXPECT_EQ(shown(hc), s.rows);
    }
    // This time the signals are on, so the filter and the search both apply; the search has to
    // bring back the rows that X-100 cleared.
    hc.filterEdit("OrderNoM")->setText("D-100");
    emit hc.filterEdit("OrderNoM")->returnPressed();
    // The batches add up to what the waiting-stock query counts as returned.
    EXPECT_DOUBLE_EQ(footer(hc, "AOrdQty1"), 490);
    EXPECT_DOUBLE_EQ(footer(hc, "AOrdQty2"), 8);
}

TEST_P(GreigeStockQueries, ReturnedRollQuantitiesAddOnlyRowsOfOneUnit)
{
    // Today's second batch put away one roll measured in yards.
    batch("AP3", day(0), "G-03", "RG-3", 1, 80);
    // Inserted directly, since stockRow would book it to AP1 in metres.
    conn().execute("insert into CK_BanCP_CR (BCID, CRID, CRType, MainId, SubId, APID, MJID, Qty, QtyUnit)"
                   " values ('B4', 4, '检验入库', 'JM1', 'OS1', 'AP3', 'R4', 70, 'Y')");
    auto& hc = open<TfrmClothHCList>();
    ASSERT_EQ(shown(hc), 2);
    // Finds a batch by key, because the order of the list is not assumed; -1 when it is absent.
    const auto row = [&hc](const char* apId) {
        for (int r = 0; r < shown(hc); ++r)
            if (cell(hc, r, "APID") == QLatin1String(apId))
                return r;
        return -1;
    };
    // An invalid footer value means that no total is shown, which is different from a total of 0.
    const auto footerShown = [&hc](const char* field) {
        return hc.Tv1->footerValue(hc.Tv1->columnByField(QString::fromLatin1(field))).isValid();
    };
    EXPECT_EQ(cell(hc, row("AP1"), "RK_Unit"), "M");
    EXPECT_EQ(cell(hc, row("AP3"), "RK_Unit"), "Y");
    EXPECT_DOUBLE_EQ(value(hc, row("AP3"), "RK_Qty"), 70);
    // AP1 has metres and AP3 yards, so 115 and 70 are not added.
    EXPECT_FALSE(footerShown("RK_Qty"));
    // AP3 has dispatched nothing and so does not stand in the way of a total in metres.
    EXPECT_TRUE(footerShown("CK_Qty"));  // only metres dispatched
    EXPECT_DOUBLE_EQ(footer(hc, "CK_Qty"), 55);

    // A yard roll put away from the metre batch too: that batch has no one quantity.
    conn().execute("insert into CK_BanCP_CR (BCID, CRID, CRType, MainId, SubId, APID, MJID, Qty, QtyUnit)"
                   " values ('B5', 5, '检验入库', 'JM1', 'OS1', 'AP1', 'R5', 20, 'Y')");
    // With the yard roll of AP3 gone, the mixed units inside AP1 are the only reason left for a
    // missing total.
    conn().execute("delete from CK_BanCP_CR where APID='AP3'");
    hc.TBRafreshClick();
    ASSERT_EQ(shown(hc), 2);
    const int ap1 = row("AP1");
    // Rolls can be counted whatever their unit: two in metres and one in yards.
    EXPECT_DOUBLE_EQ(value(hc, ap1, "RK_RollNum"), 3);
    EXPECT_TRUE(hc.Order_Main.isNull(ap1, hc.Order_Main.indexOf(u"RK_Qty")));
    EXPECT_EQ(cell(hc, ap1, "RK_Unit"), "");
    EXPECT_FALSE(footerShown("RK_Qty"));
    EXPECT_DOUBLE_EQ(value(hc, row("AP3"), "RK_Qty"), 0);  // nothing put away
}

TEST_P(GreigeStockQueries, InspectedLengthsCountInTheBatchUnitOrNotAtAll)
{
    // The metre batch AP1 also holds a roll measured in yards: 109.36 Y are 100 M. A batch
    // returned in yards holds a roll measured in metres: 50 M are 54.68 Y.
    roll("R3", "AP1", 109.36, 20);
    batch("AP3", day(0), "G-03", "RG-3", 1, 80);
    roll("R4", "AP3", 50, 10);
    // roll and batch write metres, so the units are changed before the screens are opened and read
    // them.
    conn().execute("update WFB_MJJY set MJTypeOther='Y' where MJID='R3'");
    conn().execute("update JYOrder_Sub_AnPai set AOrddefstr2='Y' where APID='AP3'");
    auto& pd = open<TfrmClothPDInfoList>();
    auto& hc = open<TfrmClothHCList>();
    // The waiting list is searched by unit, since it has one row for each batch unit here, and the
    // returned list by batch key.
    const auto row = [](TfrmMovementBase& f, const char* field, const char* key) {
        for (int r = 0; r < shown(f); ++r)
            if (cell(f, r, QString::fromLatin1(field)) == QLatin1String(key))
                return r;
        return -1;
    };
    // In metres 60 + 55 + 100 = 215 are inspected, which leaves 490 - 40 - 215 = 235. In yards 50
    // M count as 54.68, which leaves 80 - 54.68 = 25.32.
    const struct {
        TfrmMovementBase* screen;
        const char* keyField;
        const char* key;
        const char* field;
        double want;
    } figures[] = {
        {&pd, "AOrddefstr2", "M", "JY_Qty", 215},   {&pd, "AOrddefstr2", "M", "KCQty", 235},
        {&pd, "AOrddefstr2", "Y", "JY_Qty", 54.68}, {&pd, "AOrddefstr2", "Y", "KCQty", 25.32},
        {&hc, "APID", "AP1", "JY_Qty", 215},        {&hc, "APID", "AP3", "JY_Qty", 54.68},
    };
    for (const auto& f : figures) {
        SCOPED_TRACE(std::string(f.key) + " " + f.field);
        const int r = row(*f.screen, f.keyField, f.key);
        ASSERT_GE(r, 0);
        EXPECT_NEAR(value(*f.screen, r, f.field), f.want, 1e-6);
    }

    // 5 of AP1 and 1 of AP3; AP2 lies before the week.
    EXPECT_DOUBLE_EQ(footer(hc, "AOrdQty2"), 6);  // pieces add up whatever the units

    // Both batches in metres: AP3 adds its 50 M. Then a roll of no length unit, which
    // cannot be converted: its batch shows no inspected quantity, the waiting list no
    // stock quantity, and their footers no total rather than one that leaves it out.
    conn().execute("update JYOrder_Sub_AnPai set AOrddefstr2='M' where APID='AP3'");
    pd.TBRafreshClick();
    hc.TBRafreshClick();
    // 60 + 55 + 100 for AP1 and 50 for AP3.
    EXPECT_DOUBLE_EQ(footer(hc, "JY_Qty"), 265);
    roll("R5", "AP1", 30, 6);
    conn().execute("update WFB_MJJY set MJTypeOther=null where MJID='R5'");
    pd.TBRafreshClick();
    hc.TBRafreshClick();
    // With both units equal again the waiting list is back to a single row.
    ASSERT_EQ(shown(pd), 1);
    // All five rolls are counted as pieces, including the one without a unit.
    EXPECT_DOUBLE_EQ(value(pd, 0, "JY_PS"), 5);
    for (const char* field : {"JY_Qty", "KCQty"}) {
        SCOPED_TRACE(field);
        EXPECT_TRUE(pd.Order_Main.isNull(0, pd.Order_Main.indexOf(QString::fromLatin1(field))));
        EXPECT_FALSE(pd.Tv1->footerValue(pd.Tv1->columnByField(QString::fromLatin1(field))).isValid());
    }
    // The returned quantity does not depend on the rolls, so it keeps its total: 300 + 190 + 80.
    EXPECT_DOUBLE_EQ(footer(pd, "HCQty"), 570);
    ASSERT_EQ(shown(hc), 2);
    EXPECT_TRUE(hc.Order_Main.isNull(row(hc, "APID", "AP1"), hc.Order_Main.indexOf(u"JY_Qty")));
    // The roll without a unit spoils its own batch only.
    EXPECT_DOUBLE_EQ(value(hc, row(hc, "APID", "AP3"), "JY_Qty"), 50);
    EXPECT_FALSE(hc.Tv1->footerValue(hc.Tv1->columnByField("JY_Qty")).isValid());
}

TEST_P(GreigeStockQueries, PanelFiltersNarrowTheRowsAndOutliveARefresh)
{
    // Dated yesterday, so that the returned list has two rows for the filters to tell apart.
    batch("AP3", day(-1), "G-03", "RG-3", 2, 100);
    auto& kc = open<TfrmClothContractKCList>();
    auto& pd = open<TfrmClothPDInfoList>();
    auto& hc = open<TfrmClothHCList>();
    // The cases cover part of a text, lower case against upper case, and a filter that matches
    // nothing. C_Spec on the waiting list finds FC-01 but not 40S.
    const struct {
        TfrmMovementBase* screen;
        const char* edit;
        const char* text;
        int rows;
    } cases[] = {
        {&kc, "FirstName", "华丰", 1},     {&kc, "FirstName", "永盛", 0},  {&kc, "C_Spec", "40", 1},
        {&kc, "ConNo", "d-1", 1},          {&pd, "OrderNo", "D-100", 1},   {&pd, "C_Spec", "FC-01", 1},
        {&pd, "C_Spec", "40S", 0},         {&hc, "GangNo", "RG-3", 1},     {&hc, "AOrddefstr1", "G-0", 2},
        {&hc, "KHconNo", "PO-7", 2},       {&hc, "prtkuanNo", "K", 0},     {&hc, "PRTColor", "藏", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.edit) + " " + c.text);
        ui::Edit* e = c.screen->filterEdit(c.edit);
        ASSERT_NE(e, nullptr);
        e->setText(c.text);
        // Setting the text filters at once, before any refresh.
        EXPECT_EQ(shown(*c.screen), c.rows);
        c.screen->TBRafreshClick();
        EXPECT_EQ(shown(*c.screen), c.rows) << "the edits still filter after 刷新";
        // Filters on one screen combine, so a text left behind would narrow the next case as well.
        e->clear();
    }
    // With the edits cleared the rows come back without a refresh.
    EXPECT_EQ(shown(hc), 2);
    EXPECT_EQ(shown(kc), 1);
}

TEST_P(GreigeStockQueries, ReturnedQueryTakesOnlyTheOrderCondition)
{
    // The range is wide enough for both batches, so the third argument alone decides what is
    // returned. It is a condition passed as text, hence the doubled quotes.
    const QString call = "exec P_View_HC '1900-01-01','2050-01-01',";
    EXPECT_EQ(conn().select(call + "' and B.OrderNo like ''%D-1%'''").rowCount(), 2);
    EXPECT_EQ(conn().select(call + "''").rowCount(), 2);
    // An added or, a second condition after the first, and another column: each must raise an
    // error rather than return rows.
    for (const char* refused : {" or 1=1", " and B.OrderNo like '%' or 1=1 --'", " and P.APID like '%'"}) {
        SCOPED_TRACE(refused);
        // Quoting makes the condition one well-formed text argument, so the quotes inside it do
        // not break the call itself.
        EXPECT_THROW(conn().select(call + db::quoted(refused)), db::DbError);
    }
}

TEST_P(GreigeStockQueries, WaitingStockExportsTheGrid)
{
    auto& pd = open<TfrmClothPDInfoList>();
    ASSERT_NE(pd.TBExport, nullptr);
    const QString file = host.filePath("待检.xlsx");
    // Answers the file dialog, so it has to be set before the export button is clicked.
    dialogs.files = {file};
    pd.TBExportClick();
    ASSERT_TRUE(QFileInfo::exists(file));
    const testing_support::XlsxSheet sheet(file);
    // The first row of the sheet holds the column captions and the data starts in the second.
    EXPECT_EQ(sheet.text("A1"), "订单号");
    EXPECT_EQ(sheet.text("A2"), "D-100");
    EXPECT_EQ(open<TfrmClothContractKCList>().TBExport, nullptr);
}

TEST_P(GreigeStockQueries, LayoutsAreKeptUnderTheirNames)
{
    auto& kc = open<TfrmClothContractKCList>();
    // Must come before the close, which saves the layout under the caption followed by Tv1.
    kc.setCaption("坯布库存");  // the host's caption names the layout
    auto& pd = open<TfrmClothPDInfoList>();
    auto& hc = open<TfrmClothHCList>();
    const QString folder = "指示单管理";
    const struct {
        TfrmMovementBase* screen;
        const char* layout;
    } cases[] = {{&kc, "坯布库存Tv1"}, {&pd, "待检布库存1"}, {&hc, "布匹回仓查询TV2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        // The returned list has no KCQty column, so APID is resized there.
        c.screen->Tv1->columnByField(c.screen == &hc ? "APID" : "KCQty")->setWidth(133);
        // Closing the screen is what writes the layout file.
        c.screen->TBCloseClick();
        ASSERT_TRUE(QFileInfo::exists(GridLayoutFile(c.layout, folder)));
    }
    // Shown again, the screen takes its layout back.
    auto& again = open<TfrmClothPDInfoList>();
    // The width of 133 was set on the earlier screen, so finding it on a new one shows that the
    // file was read back.
    EXPECT_EQ(again.Tv1->columnByField("KCQty")->width(), 133);
}

INSTANTIATE_TEST_SUITE_P(Drivers, GreigeStockQueries, testing_support::allBackends(), testing_support::backendName);

}  // namespace
