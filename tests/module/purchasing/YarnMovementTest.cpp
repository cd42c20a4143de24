/*
 * Exercises the yarn side of purchasing through its screens, against a database whose rows are
 * then read back with SQL. Yarn arrives on a contract line, is sent on to another factory or woven
 * into greige, and each confirm must keep the stock records and payables in step with the movement
 * rows. The screens share state through the database, so a test confirms the arrival first and
 * then focuses the resulting yarn record in the next screen. Small helpers press the same buttons
 * a user would, and one ledger check recomputes the totals from the rows after the work.
 */
#include "module/purchasing/U_ClothContractListDHSX.h"
#include "module/purchasing/U_ClothContractListDHSXQJG.h"
#include "module/purchasing/U_ClothContractListLL.h"
#include "module/purchasing/U_ClothContractListLLSX.h"
#include "platform/data/Registry.h"
#include "tests/module/purchasing/MovementFixture.h"

#include <random>

namespace {

// Seeds contract lines and orders by direct insert, while movements go through the screens so that
// their numbering, checks and postings run. expectLedgersAgree can be called after a confirm or
// delete, whether it was accepted or refused.
class YarnMovements : public MovementFixture {
protected:
    // A yarn contract line registered today; its number is the order number when there is one.
    void yarnLine(const QString& subId, double price = 20, const QString& supplier = "华西纱线",
                  const QString& conNo = "Y-100")
    {
        // The main key is derived from the line key, so SS1 gives SMSS1. The weaving test relies
        // on this when it checks SXMainId.
        const QString mainId = "SM" + subId;
        conn().execute("insert into ContractSX_Main (MainId, ConNo, FactoryNoName, Filler, FillTime)"
                       " values (:m, :c, :s, '周敏', :d)",
                       {{"m", mainId}, {"c", conNo}, {"s", supplier}, {"d", day(0)}});
        conn().execute("insert into ContractSX_Sub (SubId, MainId, C_CodeName, C_Spec, C_Qty, C_Unit, Price)"
                       " values (:s, :m, '全棉纱40S', '40S/1', 5000, 'Kg', :p)",
                       {{"s", subId}, {"m", mainId}, {"p", price}});
    }
    void yarnOrder(const QString& orderNo, const QString& dyeWorks = "永盛染厂")
    {
        // OrderNo and ConNo get the same number and the key becomes JM- plus that number. A
        // payable for contract Y-100 is therefore expected to carry JM-Y-100.
        conn().execute("insert into JYOrder_Main (MainId, OrderNo, ConNo, RanFactory, Filler) values ('JM-'||:o, :o, :o,"
                       " :r, '周敏')",
                       {{"o", orderNo}, {"r", dyeWorks}});
    }
    static void add(TfrmMovementBase& f, const QList<QPair<QString, QVariant>>& values)
    {
        // The button may prefill a row with a proposed factory, a date or a copy of an earlier
        // row. The values are written afterwards, so they win, and fields not named keep what the
        // button put there.
        f.ToolButton2Click();
        // The new row is taken to be the last one, so the index has to be computed after the
        // click.
        setRow(f, f.MoveRows.recordCount() - 1, values);
    }
    static void arrive(TfrmMovementBase& f, const QString& place, double qty)
    {
        add(f, {{"ComeDate", day(0)}, {"RKPlace", place}, {"MxQty", qty}});
    }
    static void sendOn(TfrmMovementBase& f, const QString& place, double qty, const QVariant& price = 2)
    {
        add(f, {{"ComeDate", day(0)}, {"RKPlace", place}, {"MxQty", qty}, {"MxPrice", price}});
    }
    // Writes the yarn used directly instead of letting it follow from quantity and coefficient, so
    // a caller may pass 40 metres from 20 Kg although ZSXS is 1. Width 150, weight 200 and two
    // pieces are fixed; a test that needs others changes the row afterwards.
    static void weave(TfrmMovementBase& f, const QString& dyeHouse, double qty, double yarnKg, double price = 1.5,
                      const QString& unit = "M")
    {
        add(f, {{"PBName", "府绸坯"}, {"PBSpec", "40S"}, {"PBMF", 150}, {"PBKZ", 200}, {"ToName", dyeHouse},
                {"TPDate", day(0)}, {"SXPS", 2}, {"SXQty", qty}, {"SXUnit", unit}, {"ZSXS", 1}, {"TPQty", yarnKg},
                {"JGPrice", price}});
    }
    static void removeRow(TfrmMovementBase& f, int row)
    {
        // The delete button acts on the current row, so the move must come first. A row that was
        // already saved is deleted from the database at once, without a confirm.
        f.MoveRows.moveTo(row);
        f.ToolButton3Click();
    }
    // Contract line, place and kind together identify a yarn record: 前加工 for yarn that arrived,
    // 前到后 for yarn sent on. The result is empty when there is no such record, which the deletion
    // test uses as its proof.
    QString yarnRecord(const QString& subId, const QString& place, const QString& kind)
    {
        return text("select DHId from ContractSX_Cloth_DH where SubId=:s and FirstName=:p and DHType=:k",
                    {{"s", subId}, {"p", place}, {"k", kind}});
    }
    // Every derived total equals what its rows say.
    void expectLedgersAgree()
    {
        // The quantity held equals the sum of movements with the same line, kind and place. A
        // missing sum counts as 0, so a record whose rows are gone but whose quantity stayed is
        // caught.
        EXPECT_EQ(count("select count(*) from ContractSX_Cloth_DH D where abs(isnull(D.DHQty,0) - isnull((select"
                        " sum(M.MxQty) from ContractSX_Sub_Mx M where M.SubId=D.SubId and M.DHType=D.DHType"
                        " and M.RKPlace=D.FirstName),0)) > 0.0001"),
                  0);
        // Yarn leaves a record in two ways, sent on to another factory or issued to weaving, and
        // TPQtyHZ has to cover both. With 350 sent on and 205 woven it would have to read 555.
        EXPECT_EQ(count("select count(*) from ContractSX_Cloth_DH D where abs(isnull(D.TPQtyHZ,0) - isnull((select"
                        " sum(M.MxQty) from ContractSX_Sub_Mx M where M.QJGDHID=D.DHId),0) - isnull((select sum(L.TPQty)"
                        " from ContractSX_Cloth_LLMx L where L.DHId=D.DHId),0)) > 0.0001"),
                  0);
        // What left a record may equal what it holds but not exceed it; the small tolerance
        // absorbs floating point sums.
        EXPECT_EQ(count("select count(*) from ContractSX_Cloth_DH where TPQtyHZ > DHQty + 0.0001"), 0);
        // A record must disappear with its last movement, even if its quantity would correctly
        // read 0.
        EXPECT_EQ(count("select count(*) from ContractSX_Cloth_DH D where not exists (select 1 from ContractSX_Sub_Mx M"
                        " where M.SubId=D.SubId and M.DHType=D.DHType and M.RKPlace=D.FirstName)"),
                  0);
        // Woven greige is kept per yarn record and dye house. Its quantity sums the issue rows'
        // SXQty and its SXTPQty the yarn they used. Adding SXQty directly makes sense because rows
        // of mixed units are refused.
        EXPECT_EQ(count("select count(*) from Contract_Cloth_DH W where W.DHType='纱线加工' and (abs(W.DHQty - (select"
                        " sum(L.SXQty) from ContractSX_Cloth_LLMx L where L.DHId=W.SXDHID and L.ToName=W.FirstName))"
                        " > 0.0001 or abs(W.SXTPQty - (select sum(L.TPQty) from ContractSX_Cloth_LLMx L where"
                        " L.DHId=W.SXDHID and L.ToName=W.FirstName)) > 0.0001)"),
                  0);
        // The opposite direction: an issue row without a woven record for its dye house would be
        // missed by the sums above, which start from the woven records.
        EXPECT_EQ(count("select count(*) from ContractSX_Cloth_LLMx L where not exists (select 1 from Contract_Cloth_DH W"
                        " where W.SXDHID=L.DHId and W.FirstName=L.ToName and W.DHType='纱线加工')"),
                  0);
        // The stored balance is compared with its signed entries, where QtyFlag gives the
        // direction. Money is allowed half a cent of rounding, a wider margin than for quantities.
        EXPECT_EQ(count("select count(*) from YF_Money_KC K where abs(K.KCMoney - (select isnull(sum(Money*QtyFlag),0)"
                        " from YF_Money_CR A where A.CRID=K.CRID)) > 0.005"),
                  0);
        // One payable per arrival and sent-on movement, one weaving fee per yarn record with a fee.
        EXPECT_EQ(count("select count(*) from ContractSX_Sub_Mx M where (select count(*) from YF_Money_CR A"
                        " where A.YFTypeId=M.MxId) <> 1"),
                  0);
        // Weaving at price 0 must leave no fee entry at all instead of one with zero money. The
        // random run reaches this because it draws prices from 0 to 2.
        EXPECT_EQ(count("select count(*) from YF_Money_CR A where A.YFID like 'PJ%' and A.Money=0"), 0);
    }
};

TEST_F(YarnMovements, ArrivalsKeepOneRecordPerFactoryAndOnePayableEach)
{
    yarnLine("SS1", 20, "华西纱线", "Y-100");
    yarnOrder("Y-100");
    conn().execute("insert into ContractHZ_Main (MainId, ConNo, ConType, FactoryNoName) values"
                   " ('HZ1', 'Y-100', '纱线染色', '华丰染厂')");
    auto& f = open<TfrmClothContractListDHSX>();
    ASSERT_EQ(f.SourceKey(), "SS1");
    f.ToolButton2Click();  // the yarn processing contract proposes its factory
    EXPECT_EQ(rowText(f, 0, "RKPlace"), "华丰染厂");
    EXPECT_EQ(rowText(f, 0, "MXUnit"), "Kg");
    setRow(f, 0, {{"ComeDate", day(0)}, {"MxQty", 100}});
    arrive(f, "华丰染厂", 50);
    arrive(f, "永盛染厂", 30);
    f.ConfirmClick();
    ASSERT_EQ(dialogs.last().text, "操作成功！");
    EXPECT_TRUE(rowText(f, 0, "MxId").startsWith("QM"));

    // Two arrivals at the same factory share one record, 100 + 50 = 150, while the third factory
    // row of 30 goes to its own.
    EXPECT_EQ(number("select DHQty from ContractSX_Cloth_DH where DHId=:d",
                     {{"d", yarnRecord("SS1", "华丰染厂", "前加工")}}),
              150);
    EXPECT_TRUE(yarnRecord("SS1", "华丰染厂", "前加工").startsWith("QD"));
    EXPECT_EQ(count("select count(*) from ContractSX_Sub_Mx where RKPLCode=RKPlace and MXUnit='Kg' and DHType='前加工'"),
              3);
    // The arrival payable is owed to the yarn supplier, not to the factory storing the yarn: 100
    // Kg at the contract price of 20 gives 2000.
    const db::RowSet pf = conn().select("select FactoryName, Money, MainId, YFName, QtyUnit from YF_Money_CR"
                                        " where YFTypeId=:x", {{"x", rowText(f, 0, "MxId")}});
    ASSERT_EQ(pf.rowCount(), 1);
    EXPECT_EQ(pf.text(0, 0), "华西纱线");
    EXPECT_EQ(pf.toFloat(0, 1), 2000);
    EXPECT_EQ(pf.text(0, 2), "JM-Y-100");
    EXPECT_EQ(pf.text(0, 3), "纱线费用");
    EXPECT_EQ(pf.text(0, 4), "Kg");

    // Confirmed again with a new quantity and the second row moved to the other factory.
    setRow(f, 0, {{"MxQty", 120}});
    setRow(f, 1, {{"RKPlace", "永盛染厂"}});
    f.ConfirmClick();
    ASSERT_EQ(dialogs.last().text, "操作成功！");
    // Saved rows are updated in place, so there are still three movements and three payables. The
    // row of 50 changes factory, leaving 120 at the first and 50 + 30 = 80 at the second.
    EXPECT_EQ(count("select count(*) from ContractSX_Sub_Mx"), 3);
    EXPECT_EQ(count("select count(*) from YF_Money_CR"), 3);
    EXPECT_EQ(number("select sum(Money) from YF_Money_CR"), 200 * 20);
    EXPECT_EQ(number("select DHQty from ContractSX_Cloth_DH where FirstName='华丰染厂'"), 120);
    EXPECT_EQ(number("select DHQty from ContractSX_Cloth_DH where FirstName='永盛染厂'"), 80);
    expectLedgersAgree();

    // A line without a production order posts with no order.
    yarnLine("SS2", 10, "华西纱线", "Y-200");
    // The line was inserted behind the open screen's back, so the list is reloaded before the line
    // is focused.
    f.TBRafreshClick();
    ASSERT_TRUE(focus(f, "SS2"));
    arrive(f, "华丰染厂", 10);
    f.ConfirmClick();
    // Null and the empty string both count as no order here.
    EXPECT_EQ(text("select isnull(MainId,'') from YF_Money_CR where YFTypeId=:x", {{"x", rowText(f, 0, "MxId")}}), "");
}

TEST_F(YarnMovements, RefusalsWriteNothing)
{
    yarnLine("SS1");
    struct Case {
        const char* what;
        QList<QPair<QString, QVariant>> row;
        const char* message;
    };
    // Each row lacks one required value and is otherwise filled, so the message names exactly that
    // check. The factory case holds a single space, which must count as empty.
    const Case arrivals[] = {
        {"no date", {{"RKPlace", "华丰"}, {"MxQty", 1}}, "到货日期不能为空！"},
        {"no factory", {{"ComeDate", day(0)}, {"RKPlace", " "}, {"MxQty", 1}}, "存放地点不能为空！"},
        {"no quantity", {{"ComeDate", day(0)}, {"RKPlace", "华丰"}}, "到货数量不能为空！"},
    };
    auto& f = open<TfrmClothContractListDHSX>();
    for (const Case& c : arrivals) {
        SCOPED_TRACE(c.what);
        // A refused row stays in the grid, so it is cleared before the next case; otherwise its
        // message could come up again.
        f.MoveRows.emptyDataSet();
        add(f, c.row);
        f.ConfirmClick();
        EXPECT_EQ(dialogs.last().text, QString::fromUtf8(c.message));
    }
    EXPECT_EQ(count("select count(*) from ContractSX_Sub_Mx"), 0);

    // A key that cannot be drawn rolls the whole confirm back and leaves the rows unkeyed.
    const db::Procedure numbering = *db::findProcedure(u"Get_SY_MaxBH");
    db::registerProcedure("Get_SY_MaxBH", [&](db::Connection& c, const db::ProcArgs& a) {
        // An empty result stands for a number that could not be drawn. It hits the yarn record's
        // prefix QD alone; other numbers, such as the movement's own key, still come from the real
        // procedure.
        return a.text(0) == u"QD" ? std::optional<db::RowSet>(db::RowSet()) : numbering(c, a);
    });
    f.MoveRows.emptyDataSet();
    arrive(f, "华丰", 5);
    f.ConfirmClick();
    db::registerProcedure("Get_SY_MaxBH", numbering);
    EXPECT_EQ(dialogs.last().text, "取明细流水号失败！");
    EXPECT_EQ(count("select count(*) from ContractSX_Sub_Mx") + count("select count(*) from YF_Money_CR"), 0);
    EXPECT_TRUE(rowText(f, 0, "MxId").isEmpty());
    // The same row is confirmed again without being retyped. This works only if the failed attempt
    // left no half-assigned key in it.
    f.ConfirmClick();
    EXPECT_EQ(dialogs.last().text, "操作成功！");
}

TEST_F(YarnMovements, PreProcessingSendsYarnOnAndChargesTheDyeHouse)
{
    yarnLine("SS1", 20, "华西纱线", "Y-100");
    yarnOrder("Y-100");
    conn().execute("insert into ContractHZ_Main (MainId, ConNo, ConType, FactoryNoName) values"
                   " ('HZ1', 'Y-100', '纱线前加工', '恒力织造')");
    // The contract's sub line supplies the price, so the button can propose 3.5 along with the
    // factory.
    conn().execute("insert into ContractHZ_Sub (SubId, MainId, Price) values ('HS1', 'HZ1', 3.5)");
    auto& a = open<TfrmClothContractListDHSX>();
    arrive(a, "华丰染厂", 500);
    a.ConfirmClick();
    // The record's key is drawn during the confirm, so it can't be looked up earlier.
    const QString source = yarnRecord("SS1", "华丰染厂", "前加工");

    auto& f = open<TfrmClothContractListDHSXQJG>();
    ASSERT_TRUE(focus(f, source));
    f.ToolButton2Click();
    EXPECT_EQ(rowText(f, 0, "RKPlace"), "恒力织造");
    EXPECT_EQ(f.RowNumber(0, "MxPrice"), 3.5);
    setRow(f, 0, {{"ComeDate", day(0)}, {"MxQty", 200}});
    sendOn(f, "恒力织造", 100, 3);
    sendOn(f, "永盛织造", 50, 2);
    f.ConfirmClick();
    ASSERT_EQ(dialogs.last().text, "操作成功！");
    // 200 + 100 + 50 = 350 Kg left the source, out of the 500 that arrived.
    EXPECT_EQ(number("select TPQtyHZ from ContractSX_Cloth_DH where DHId=:d", {{"d", source}}), 350);
    const QString target = yarnRecord("SS1", "恒力织造", "前到后");
    EXPECT_TRUE(target.startsWith("SD"));
    EXPECT_EQ(number("select DHQty from ContractSX_Cloth_DH where DHId=:d", {{"d", target}}), 300);
    // The fee is owed to the dye house the yarn leaves, not to the factory receiving it. The
    // second row gives 100 * 3 = 300.
    const db::RowSet sq = conn().select("select FactoryName, Money, YFName, MainId from YF_Money_CR where YFTypeId=:x",
                                        {{"x", rowText(f, 1, "MxId")}});
    ASSERT_EQ(sq.rowCount(), 1);
    EXPECT_EQ(sq.text(0, 0), "华丰染厂");
    EXPECT_EQ(sq.toFloat(0, 1), 300);
    EXPECT_EQ(sq.text(0, 2), "染纱费");
    EXPECT_EQ(sq.text(0, 3), "JM-Y-100");
    expectLedgersAgree();

    // More than the dye house holds is refused as a whole.
    sendOn(f, "永盛织造", 151);
    // 500 - 350 leaves 150 Kg, so a row of 151 is one too many. The refusal must not change the
    // 350 already saved.
    f.ConfirmClick();
    EXPECT_EQ(dialogs.last().text, "出库数量超过纱线数量，不能保存!");
    EXPECT_EQ(number("select TPQtyHZ from ContractSX_Cloth_DH where DHId=:d", {{"d", source}}), 350);
    removeRow(f, 3);  // never saved: gone without a question
    EXPECT_EQ(f.MoveRows.recordCount(), 3);

    // The arrival the yarn was sent on from stays.
    ASSERT_TRUE(focus(a, "SS1"));
    // 350 Kg of this arrival have moved on, so deleting it would leave the record holding less
    // than left it.
    removeRow(a, 0);
    EXPECT_EQ(dialogs.last().text, "已产生的数据，不能删除!");
    EXPECT_EQ(count("select count(*) from ContractSX_Sub_Mx where DHType='前加工'"), 1);

    // Deleting the last movement to a factory takes its record and payable, and what left
    // the source follows at once.
    removeRow(f, 2);
    // The deleted row was the only one to this factory. The source drops from 350 to 300 without
    // another confirm, and two of the three payables remain.
    EXPECT_EQ(yarnRecord("SS1", "永盛织造", "前到后"), "");
    EXPECT_EQ(number("select TPQtyHZ from ContractSX_Cloth_DH where DHId=:d", {{"d", source}}), 300);
    EXPECT_EQ(count("select count(*) from YF_Money_CR where YFID like 'SQ%'"), 2);
    expectLedgersAgree();
}

TEST_F(YarnMovements, WeavingMakesWovenGreigeAndOneFeePerYarnRecord)
{
    yarnLine("SS1", 20, "华西纱线", "Y-100");
    yarnOrder("Y-100", "永盛染厂");
    auto& a = open<TfrmClothContractListDHSX>();
    arrive(a, "恒力织造", 1000);
    a.ConfirmClick();
    const QString yarnDh = yarnRecord("SS1", "恒力织造", "前加工");

    auto& f = open<TfrmClothContractListLLSX>();
    ASSERT_TRUE(focus(f, yarnDh));
    f.ToolButton2Click();  // today and the order's dye works
    EXPECT_EQ(rowText(f, 0, "ToName"), "永盛染厂");
    EXPECT_FALSE(rowText(f, 0, "TPDate").isEmpty());
    setRow(f, 0, {{"PBName", "府绸坯"}, {"PBMF", 150}, {"PBKZ", 200}, {"SXPS", 3}, {"SXQty", 100}, {"SXUnit", "M"},
                  {"ZSXS", 1.05}, {"JGPrice", 2}});
    // The yarn used follows quantity and coefficient.
    f.RowsView->editCommitted(f.RowsView->columnByField("ZSXS"), 0);
    // The edit of ZSXS is signalled by hand, and the screen answers with 100 * 1.05 = 105.
    EXPECT_NEAR(f.RowNumber(0, "TPQty"), 105, 1e-9);
    f.ToolButton2Click();  // a copy without key, date, pieces and quantities
    EXPECT_EQ(rowText(f, 1, "PBName"), "府绸坯");
    EXPECT_TRUE(rowText(f, 1, "SXQty").isEmpty());
    EXPECT_TRUE(rowText(f, 1, "TPDate").isEmpty());
    // The typed 60 differs from 50 * 1.05 = 52.5. The saved total of 165 below shows that a typed
    // yarn quantity is kept.
    setRow(f, 1, {{"TPDate", day(0)}, {"SXPS", 1}, {"SXQty", 50}, {"TPQty", 60}, {"JGPrice", 3}});
    weave(f, "华丰染厂", 40, 40, 1);
    f.ConfirmClick();
    ASSERT_EQ(dialogs.last().text, "操作成功！");

    // Both dye houses draw on the same yarn record: 105 + 60 + 40 = 205.
    EXPECT_EQ(number("select TPQtyHZ from ContractSX_Cloth_DH where DHId=:d", {{"d", yarnDh}}), 205);
    // The two rows to this dye house merge into one record: 3 + 1 pieces, 100 + 50 metres and 105
    // + 60 Kg of yarn. DHMQty equals DHQty because the unit is already metres.
    const db::RowSet woven = conn().select("select DHPS, DHQty, DHMQty, SXTPQty, DHUnit, SXMainId, PBName, FirstNo, DHId"
                                           " from Contract_Cloth_DH where SXDHID=:d and FirstName='永盛染厂'"
                                           " and DHType='纱线加工'",
                                           {{"d", yarnDh}});
    ASSERT_EQ(woven.rowCount(), 1);
    EXPECT_EQ(woven.toFloat(0, 0), 4);
    EXPECT_EQ(woven.toFloat(0, 1), 150);
    EXPECT_EQ(woven.toFloat(0, 2), 150);
    EXPECT_EQ(woven.toFloat(0, 3), 165);
    EXPECT_EQ(woven.text(0, 4), "M");
    EXPECT_EQ(woven.text(0, 5), "SMSS1");
    EXPECT_EQ(woven.text(0, 7), "永盛染厂");
    EXPECT_EQ(count("select count(*) from Contract_Cloth_DH where DHType='纱线加工'"), 2);
    // The fee is keyed by the yarn record, not by issue row, and is owed to the weaver holding the
    // yarn. Its quantity is yarn in Kg, and each row is charged at its own price: 210 + 180 + 40 =
    // 430.
    const db::RowSet pj = conn().select("select FactoryName, Qty, Money, QtyUnit, YFName from YF_Money_CR"
                                        " where YFTypeId=:d", {{"d", yarnDh}});
    ASSERT_EQ(pj.rowCount(), 1);
    EXPECT_EQ(pj.text(0, 0), "恒力织造");
    EXPECT_EQ(pj.toFloat(0, 1), 205);
    EXPECT_NEAR(pj.toFloat(0, 2), 105 * 2 + 60 * 3 + 40, 1e-9);
    EXPECT_EQ(pj.text(0, 3), "Kg");
    EXPECT_EQ(pj.text(0, 4), "纱线后加工费");
    expectLedgersAgree();

    // The woven greige is greige stock for the greige issue screen.
    auto& issue = open<TfrmClothContractListLL>();
    EXPECT_TRUE(issue.Order_Main.locate({"DHID"}, {woven.text(0, 8)}));

    // Deleting the last row to a dye house takes its woven record.
    removeRow(f, 2);
    EXPECT_EQ(count("select count(*) from Contract_Cloth_DH where DHType='纱线加工'"), 1);
    // The shared fee is reduced instead of removed: 430 less the deleted row's 40 * 1 is 390.
    EXPECT_NEAR(number("select Money from YF_Money_CR where YFTypeId=:d", {{"d", yarnDh}}), 390, 1e-9);
    expectLedgersAgree();
}

TEST_F(YarnMovements, WeavingChecks)
{
    yarnLine("SS1");
    auto& a = open<TfrmClothContractListDHSX>();
    arrive(a, "恒力织造", 100);
    a.ConfirmClick();
    auto& f = open<TfrmClothContractListLLSX>();
    ASSERT_TRUE(focus(f, yarnRecord("SS1", "恒力织造", "前加工")));

    struct Case {
        const char* what;
        QList<QPair<QString, QVariant>> change;
        const char* message;
    };
    // Where a change breaks two rules, the expected message fixes the order of the checks: Kg with
    // no weight also mixes units, yet the weight is reported first. In the last case 10 + 95 = 105
    // exceeds the 100 Kg held.
    const Case cases[] = {
        {"no name", {{"PBName", ""}}, "坯布名称不能为空！"},
        {"no pieces", {{"SXPS", QVariant()}}, "匹数不能为空！"},
        {"no price", {{"JGPrice", QVariant()}}, "加工单价不能为空！"},
        {"no width", {{"PBMF", QVariant()}}, "门幅不能为空！"},
        {"kg without weight", {{"SXUnit", "Kg"}, {"PBKZ", 0}}, "克重不能为空！"},
        {"mixed units", {{"SXUnit", "Kg"}}, "数量单位不一致!"},
        {"more than held", {{"TPQty", 95}}, "出库数量超过纱线数量，不能保存!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        f.MoveRows.emptyDataSet();
        weave(f, "永盛染厂", 10, 10);
        weave(f, "永盛染厂", 10, 10);
        // The first row stays valid, so the zero counts below also show that a good row isn't
        // saved when a later one is refused.
        setRow(f, 1, c.change);
        f.ConfirmClick();
        EXPECT_EQ(dialogs.last().text, QString::fromUtf8(c.message));
        EXPECT_EQ(count("select count(*) from ContractSX_Cloth_LLMx") + count("select count(*) from Contract_Cloth_DH"),
                  0);
    }

    // 100 Kg of greige at 150 cm and 200 g/㎡ are 333.33 m.
    EXPECT_NEAR(TfrmClothContractListLLSX::GreigeMetres(100, "Kg", 150, 200), 333.333333, 1e-5);
    // Metres pass through unchanged, so width and weight may be 0; for Kg they are divisors.
    EXPECT_EQ(TfrmClothContractListLLSX::GreigeMetres(100, "M", 0, 0), 100);

    // Woven greige already issued on keeps its record.
    f.MoveRows.emptyDataSet();
    weave(f, "永盛染厂", 10, 10);
    f.ConfirmClick();
    ASSERT_EQ(dialogs.last().text, "操作成功！");
    // Marks 8 of the 10 woven metres as issued, so lowering the row to 5 would leave less greige
    // than has gone out.
    conn().execute("update Contract_Cloth_DH set TPQtyHZ=8");
    setRow(f, 0, {{"SXQty", 5}});
    f.ConfirmClick();
    EXPECT_EQ(dialogs.last().text, "织成品已出库，不能保存!");
    // An issue row that refers to the woven record blocks the deletion as well.
    conn().execute("insert into Contract_Cloth_LL (LLID, DHID) select 'LL1', DHId from Contract_Cloth_DH");
    removeRow(f, 0);
    EXPECT_EQ(dialogs.last().text, "已产生的数据，不能删除!");
    EXPECT_EQ(count("select count(*) from ContractSX_Cloth_LLMx"), 1);
}

// Random confirms and deletes along arrival -> pre-processing -> weaving never leave a
// total that its rows do not say, nor a record holding less than left it.
TEST_F(YarnMovements, StockInvariantOverRandomWork)
{
    yarnLine("SS1", 10, "华西纱线", "Y-100");
    auto& a = open<TfrmClothContractListDHSX>();
    auto& p = open<TfrmClothContractListDHSXQJG>();
    auto& w = open<TfrmClothContractListLLSX>();
    // The fixed seed makes a failing run repeatable, and the traced step number tells where it
    // broke.
    std::mt19937 rng(27);
    const QStringList factories{"华丰染厂", "恒力织造"};
    const auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    // Work that adds comes more often than work that takes away.
    const int weights[] = {0, 0, 0, 1, 2, 2, 3, 4, 4, 4, 5};
    // Eight of the eleven weights add stock and three delete. pick(11) must match the length of
    // the table if entries are added.
    for (int step = 0; step < 80; ++step) {
        SCOPED_TRACE(step);
        switch (weights[pick(11)]) {
        case 0:  // arrive
            // The three screens stay open and change each other's stock, so each step reloads its
            // screen before using it.
            a.TBRafreshClick();
            arrive(a, factories[pick(2)], 10 + pick(50));
            a.ConfirmClick();
            break;
        case 1:  // delete an arrival
            a.TBRafreshClick();
            if (!a.MoveRows.isEmpty())
                removeRow(a, pick(a.MoveRows.recordCount()));
            break;
        case 2:  // send on from a pre-processing record
            p.TBRafreshClick();
            if (!p.Order_Main.isEmpty()) {
                p.Order_Main.moveTo(pick(p.Order_Main.recordCount()));
                p.LoadRowsOfFocused();
                // Quantities run from 5 to 34 Kg and may exceed what the record has left. Such a
                // confirm is refused, and the ledgers must agree after it too.
                sendOn(p, factories[pick(2)], 5 + pick(30));
                p.ConfirmClick();
            }
            break;
        case 3:  // delete a sent-on movement
            p.TBRafreshClick();
            if (!p.MoveRows.isEmpty())
                removeRow(p, pick(p.MoveRows.recordCount()));
            break;
        case 4:  // weave from any yarn record
            w.TBRafreshClick();
            if (!w.Order_Main.isEmpty()) {
                w.Order_Main.moveTo(pick(w.Order_Main.recordCount()));
                w.LoadRowsOfFocused();
                const double kg = 5 + pick(20);
                weave(w, pick(2) ? "永盛染厂" : "华丰染厂", kg * 2, kg, pick(3));
                w.ConfirmClick();
            }
            break;
        case 5:  // delete an issue row
            w.TBRafreshClick();
            if (!w.MoveRows.isEmpty())
                removeRow(w, pick(w.MoveRows.recordCount()));
            break;
        }
        // A refused step leaves unconfirmed rows behind; the next reload drops them.
        dialogs.answers = {ui::mrYes, ui::mrYes};
        expectLedgersAgree();
        if (HasFailure())
            break;
    }
    // Guards against an empty success: if sending on or weaving had been refused throughout, the
    // ledger checks would have had little to compare.
    EXPECT_GT(count("select count(*) from ContractSX_Cloth_LLMx"), 0);
    EXPECT_GT(count("select count(*) from ContractSX_Sub_Mx where DHType='前到后'"), 0);
    EXPECT_GT(count("select count(*) from Contract_Cloth_DH where DHType='纱线加工'"), 0);
}

}  // namespace
