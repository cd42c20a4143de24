/*
 * Checks that sales invoices and the receivables ledger stay in step through saving, editing,
 * copying, voiding and restoring, and covers the invoice list, its printing and the pickers. Two
 * plain tests take the number prefix and the rounding of money by themselves; the rest run against
 * each configured database backend. The fixture supplies an audited plan, a currency list and a
 * contract. Tests either fill and save the entry dialog, which also writes receivables, or insert
 * invoices directly, which leaves the ledger empty. After changes the helpers compare lines,
 * receivables and account totals, so a step that updates one of the three alone is noticed.
 */
#include "module/common/MoneyLedger.h"
#include "platform/data/Money.h"
#include "module/orders/U_ProductOrderListSel.h"
#include "module/pickers/U_ZDYHelp.h"
#include "module/shipping/U_OrderInPut_FB.h"
#include "module/shipping/U_ProductOrderNewList_CY_Sel.h"
#include "module/shipping/U_ProductOrderNewList_FB.h"
#include "platform/report/PrintService.h"
#include "tests/module/shipping/ShippingFixture.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QTabBar>

#include <functional>
#include <memory>

namespace {

const QString kMe = QStringLiteral("张三");
// The customer on plan PL1 and thus the ledger account that most amounts here are booked to.
const QString kCustomer = QStringLiteral("GLOBAL FABRICS");

// One receivable as the ledger holds it.
struct Entry {
    // Identity of the receivable itself. Comparing it before and after a save tells an updated row
    // from one that was deleted and written anew.
    QString yfid;
    QString subId;
    double qty = 0;
    double money = 0;
    // The amount in base currency, money × rate, rounded to cents for each line.
    double base = 0;
    double rate = 0;
    QString currency;
    QString party;
};

// Holds one list screen at a time; entry dialogs are local to the tests. The expect helpers read
// the database afresh at each call, so they can be used after any step.
class Invoice : public ShippingFixture {
protected:
    void SetUp() override
    {
        ShippingFixture::SetUp();
        if (IsSkipped())
            return;
        // Just USD has a rate. EUR is blank so that a save in it is refused until a test sets one,
        // and RMB is blank because the base currency counts as 1.
        exec("insert into KH_Zdy (ZDYNo, ZDYName, Type, Note) values ('R1', 'USD', 'PriceUnit', '7.1'),"
             " ('R2', 'EUR', 'PriceUnit', ''), ('R3', 'RMB', 'PriceUnit', '')");
        // The bank details that go with account ACC-1; the invoice fill and the bank look-up read
        // them from the contract.
        exec("update JYOrderCon_Main set BankNo='ACC-1', BankName='中国银行', BankSelfFastNo='BKCH', BankAddress='绍兴'");
        exec("insert into JYOrderCon_Sub (SubId, MainId, PriceUnit) values ('CS1', 'C1', 'USD')");
        // An audited plan of order JM001 with two lines.
        exec("insert into JYOrderCY_Main (MainId, CYNO, orderNo, conNO, KHConNO, CustomerNoName, CustomerNo, OrdPerson2,"
             " orddefstr10, orddefstr4, orddefstr5, orddefstr6, ConPerson1, MaiTouNote, status, Filler, OrdDate) values"
             " ('PL1', 'CY_XV1', 'JM001', 'XV1', '', 'GLOBAL FABRICS', 'C001', '王建国', 'GF', 'T/T', 'FOB', '海运',"
             " '收货人', 'GF/LA', '1', '李四', :d)",
             {{"d", day(-1)}});
        // The first line is 90 × 1.235 = 111.15, a product that binary arithmetic puts just below
        // the cent. The second is 50 × 2 = 100, so an invoice of this plan comes to 211.15.
        exec("insert into JYOrderCY_Sub (SubId, MainId, XHNo, PRTCode, PrtCodeName, PRTspec, PRTColor, OrderUnit,"
             " PRTPrice, PRTOrderQty, SordQty1, SordQty4, SordQty5, SordQty3) values"
             " ('PS1', 'PL1', '1', 'P1', '全棉府绸', '40S', '漂白', 'M', 1.235, 100, 90, 20, 18, 1.5),"
             " ('PS2', 'PL1', '2', 'P1', '全棉府绸', '40S', '藏青', 'M', 2, 50, 50, 10, 9, 0.5)");
    }
    // The entry runner is global and may capture variables of a finished test, so it is reset
    // here. The list goes first, before the base class takes down the database and host.
    void TearDown() override
    {
        list.reset();
        SetShipEntryRunner({});
        ShippingFixture::TearDown();
    }

    // Selects by caption; a text that is not in the box gives index -1, which means no type
    // chosen.
    static void setType(TfrmOrderInPut_FB& d, const QString& type)
    {
        auto* c = qobject_cast<QComboBox*>(d.headerControl("OrdDefStr15"));
        c->setCurrentIndex(c->findText(type));
    }
    // Does what typing into a grid cell does: change and post the value, then report the edited
    // field. Without LineEdited the dependent price or amount would not be worked out.
    static void setLine(TfrmOrderInPut_FB& d, int row, const char* field, const QVariant& v)
    {
        d.Order_Sub.moveTo(row);
        d.Order_Sub.edit();
        d.Order_Sub.field(QString::fromUtf8(field)).setValue(v);
        d.Order_Sub.post();
        d.LineEdited(QString::fromUtf8(field));
    }
    // A new invoice filled from plan PL1 and saved; its key.
    QString saved(const QString& type = QStringLiteral("外销"))
    {
        // Goes through the dialog and not straight to the tables, so number, receivables and
        // account are written as in real use.
        TfrmOrderInPut_FB d;
        EXPECT_EQ(run(d, [&] {
                      d.FillFromPlan("PL1");
                      setType(d, type);
                      d.TBSave->trigger();
                  }),
                  ui::mrOk);
        return d.EditMainId;
    }
    // Returns the invoice's own receivables, ordered by line so that they can be paired with the
    // invoice lines. The YS prefix leaves out other postings under the same key, such as the
    // receipt SK1 of a later test.
    QList<Entry> entries(const QString& invoice)
    {
        const db::RowSet r = rows("select YFID, SubId, Qty, Money, BBMoney, HuiLv, BZType, FactoryName, YFName, YFTypeId,"
                                  " CRType from YF_Money_CR where MainId=:m and YFID like 'YS%' order by SubId",
                                  {{"m", invoice}});
        QList<Entry> out;
        for (int i = 0; i < r.rowCount(); ++i) {
            // Columns 8 to 10 must be the same for all receivables of an invoice, so they are
            // checked here and not carried in Entry.
            EXPECT_EQ(r.text(i, 8).trimmed(), "销售金额");
            EXPECT_EQ(r.text(i, 9).trimmed(), invoice);
            EXPECT_EQ(r.text(i, 10).trimmed(), "应收款登记");
            out.append({r.text(i, 0).trimmed(), r.text(i, 1).trimmed(), r.value(i, 2).toDouble(), r.value(i, 3).toDouble(),
                        r.value(i, 4).toDouble(), r.value(i, 5).toDouble(), r.text(i, 6).trimmed(),
                        r.text(i, 7).trimmed()});
        }
        return out;
    }
    // Every stored line's amount equals its receivable, and the account holds the sums.
    void expectLedgerMatchesLines(const QString& invoice, double rate)
    {
        const db::RowSet l = rows("select SubId, Prtmoney from JYOrderFB_Sub where MainId=:m order by SubId", {{"m", invoice}});
        const QList<Entry> e = entries(invoice);
        // Sizes must agree before the loop indexes both lists. The assertion leaves just this
        // helper, so the calling test goes on after a failure.
        ASSERT_EQ(e.size(), l.rowCount());
        for (int i = 0; i < l.rowCount(); ++i) {
            EXPECT_EQ(e[i].subId, l.text(i, 0).trimmed());
            EXPECT_DOUBLE_EQ(e[i].money, l.value(i, 1).toDouble());
            EXPECT_DOUBLE_EQ(e[i].rate, rate);
            // The base amount must come from the already rounded line amount: 111.15 × 7.1 =
            // 789.165, stored as 789.17.
            EXPECT_DOUBLE_EQ(e[i].base, db::MoneyTimes(e[i].money, rate));
        }
        // A voided invoice has no receivables to name the party, so the usual customer's account
        // is checked.
        expectAccountTotals(e.isEmpty() ? kCustomer : e[0].party);
    }
    // Compares the stored balance of a party with the sum of its postings, whichever invoice they
    // belong to.
    void expectAccountTotals(const QString& party)
    {
        const db::RowSet k = rows("select KCMoney, KCBBMoney, CRID from YF_Money_KC where FactoryName=:n", {{"n", party}});
        // Exactly one account per party; the row has to remain even when its balance has gone back
        // to zero.
        ASSERT_EQ(k.rowCount(), 1) << party.toStdString();
        // QtyFlag gives the sign: a receipt of 50 with -1 lowers the balance by 50. Postings are
        // found by the account's CRID, so one booked to the wrong account changes both sums.
        const db::RowSet s = rows("select coalesce(sum(Money*QtyFlag),0), coalesce(sum(BBMoney*QtyFlag),0) from YF_Money_CR"
                                  " where CRID=:c",
                                  {{"c", k.value(0, 2)}});
        // The sums are added up in floating point, perhaps in another order than the stored
        // balance, so a tiny difference is allowed.
        EXPECT_NEAR(k.value(0, 0).toDouble(), s.value(0, 0).toDouble(), 1e-9);
        EXPECT_NEAR(k.value(0, 1).toDouble(), s.value(0, 1).toDouble(), 1e-9);
    }
    TfrmProductOrderNewList_FB& open()
    {
        // Each call destroys the previous list, so a reference from an earlier open must not be
        // used afterwards. Freeing on close is off because the pointer owns the screen.
        list = std::make_unique<TfrmProductOrderNewList_FB>();
        list->setFreeOnClose(false);
        list->FormShow();
        return *list;
    }
    // Numbers of the invoices now in the list, after tab, date range and filters, sorted so that
    // tests need not know the row order.
    QStringList listed()
    {
        QStringList ids;
        for (int r = 0; r < list->Order_Main.recordCount(); ++r)
            ids << list->Order_Main.text(r, list->Order_Main.indexOf(u"InvoiceNo")).trimmed();
        ids.sort();
        return ids;
    }
    bool focus(const QString& key) { return list->Order_Main.locate({QStringLiteral("MainId")}, {key}); }
    // An invoice written directly: one line per amount, in the currency given.
    void invoice(const QString& id, const QString& number, const QString& type, const QString& status,
                 const QString& salesman, const QList<double>& amounts, int dayOffset = -1)
    {
        // Only head and lines are inserted, so such an invoice has no receivables and no account
        // until a dialog saves it. Status 0 is a valid invoice and 1 a voided one.
        db->conn().execute(QStringLiteral("insert into JYOrderFB_Main (MainId, InvoiceNo, OrdDate, OrderNo, ConNo,"
                                          " CustomerNoName, OrdDefStr10, OrdPerson2, OrdDefStr15, status, Filler) values"
                                          " (:id, :no, :d, 'JM001', 'XV1', 'GLOBAL FABRICS', 'GF', :p, :t, :s, '李四')"),
                           {{"id", id}, {"no", number}, {"d", day(dayOffset)}, {"p", salesman}, {"t", type}, {"s", status}});
        // Quantity is fixed at 10 and the price is a tenth of the amount, so the two agree: 234.5
        // gives 23.45. A third line gets no colour, which the packing list must treat as a group
        // of its own.
        for (int i = 0; i < amounts.size(); ++i)
            db->conn().execute(QStringLiteral("insert into JYOrderFB_Sub (SubId, MainId, XHNo, PrtCodeName, PRTColor,"
                                              " SordQty1, SordQty4, SordQty7, OrderUnit, PriceUnit, PrtPrice, Prtmoney) values"
                                              " (:s, :m, :x, '府绸', :c, 10, 2, 1, 'M', 'USD', :p, :a)"),
                               {{"s", QStringLiteral("%1-%2").arg(id).arg(i + 1)},
                                {"m", id},
                                {"x", i + 1},
                                {"c", i == 2 ? QString() : QStringLiteral("漂白")},
                                {"p", amounts[i] / 10},
                                {"a", amounts[i]}});
    }

    std::unique_ptr<TfrmProductOrderNewList_FB> list;
};

// Domestic type gives Q, while the export type and an empty one give K. The short name follows
// trimmed and in capitals, then the last two digits of the year, so 2100 ends in 00.
TEST(InvoiceNumber, PrefixOfTypeShortNameAndYear)
{
    const struct {
        const char* type;
        const char* shortName;
        int year;
        const char* prefix;
    } cases[] = {
        {"内销", "ABC", 2024, "QABC24"},
        {"外销", "ABC", 2024, "KABC24"},
        {" 内销 ", " abc ", 2031, "QABC31"},
        {"", "gf", 2100, "KGF00"},
        {"外销", "锦华", 2026, "K锦华26"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InvoiceNumberPrefix(QString::fromUtf8(c.type), QString::fromUtf8(c.shortName), c.year),
                  QString::fromUtf8(c.prefix));
}

// 2.675 and 1.005 are stored in binary slightly below their decimal value, and rounding that
// product directly would give 2.67 and 1.00. The expected 2.68 and 1.01 need decimal arithmetic;
// halves go away from zero, so -1.005 gives -1.01.
TEST(InvoiceMoney, RoundedOnceFromTheDecimalValues)
{
    const struct {
        double a, b, amount;
    } cases[] = {
        {3, 1.1234, 3.37},    {90, 1.235, 111.15}, {2.675, 1, 2.68}, {1.005, 1, 1.01},
        {-100, 1.85, -185},   {-1.005, 1, -1.01},  {0, 5, 0},         {12345678.9, 7.1, 87654320.19},
        {0.1, 0.2, 0.02},     {1e-9, 3, 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(db::MoneyTimes(c.a, c.b), c.amount) << c.a << " x " << c.b;
}

// The main path: pick a plan, look at the filled dialog, save, then compare head, lines,
// receivables and account.
TEST_P(Invoice, FilledFromAPlanSavedWithOneReceivablePerLine)
{
    TfrmOrderInPut_FB d;
    const int result = run(d, [&] {
        // The number field shows a placeholder until the save draws the real number, so a
        // cancelled dialog uses none up.
        EXPECT_EQ(d.headerText("InvoiceNo"), kInvoiceAutoNumber);
        // Answers the plan picker with PL1 and passes other forms to the earlier handler, which is
        // copied before being replaced.
        onModal = [&, outer = onModal](ui::Form& f) {
            if (auto* p = qobject_cast<TfrmProductOrderNewList_CY_Sel*>(&f)) {
                ASSERT_TRUE(p->Order_Main.locate({"MainId"}, {"PL1"}));
                p->ToolButton3->trigger();
                return;
            }
            outer(f);
        };
        d.CYNOBtnClick();
        // The values come from two places: the plan gives numbers and consignee, the contract its
        // customer reference and bank details. PL1 has no KHConNO, so PO-1 can be no copy of a
        // plan value.
        for (const auto& [field, text] : QList<QPair<QString, QString>>{{"CYNO", "CY_XV1"},
                                                                        {"OrderNo", "JM001"},
                                                                        {"ConNo", "XV1"},
                                                                        {"KHConNo", "PO-1"},
                                                                        {"CustomerNoName", kCustomer},
                                                                        {"OrdDefStr10", "GF"},
                                                                        {"OrdDefStr3", "GF/LA"},
                                                                        {"OrdDefStr8", "ACC-1"},
                                                                        {"OrdDefStr9", "中国银行"},
                                                                        {"ConPerson1", "收货人"}})
            EXPECT_EQ(d.headerText(field), text) << field.toStdString();
        EXPECT_EQ(d.MPRTTYpe, "外销");
        ASSERT_EQ(d.Order_Sub.recordCount(), 2);
        d.Order_Sub.first();
        EXPECT_DOUBLE_EQ(d.Order_Sub.field("Prtmoney").asFloat(), 111.15);  // 90 × 1.235, not 111.14
        EXPECT_EQ(d.Order_Sub.field("PriceUnit").trimmed(), "USD");
        // The invoice line keeps the id of the plan line it came from.
        EXPECT_EQ(d.Order_Sub.field("Sorddefstr10").trimmed(), "PS1");
        setType(d, "外销");
        d.TBSave->trigger();
    });
    ASSERT_EQ(result, ui::mrOk);
    const QString key = d.EditMainId;
    ASSERT_TRUE(key.startsWith("FM"));
    const QString year = QDate::currentDate().toString("yy");
    // K for export, GF as the customer's short name, the two-digit year, then a three-digit
    // counter starting at 001.
    EXPECT_EQ(d.headerText("InvoiceNo"), "KGF" + year + "001");
    EXPECT_EQ(value("select InvoiceNo from JYOrderFB_Main"), "KGF" + year + "001");
    EXPECT_EQ(value("select status from JYOrderFB_Main"), "0");
    EXPECT_EQ(value("select Filler from JYOrderFB_Main"), kMe);
    EXPECT_EQ(value("select OrdDefStr15 from JYOrderFB_Main"), "外销");
    // 111.15 + 100.
    EXPECT_EQ(value("select sum(Prtmoney) from JYOrderFB_Sub").toDouble(), 211.15);
    expectLedgerMatchesLines(key, 7.1);
    EXPECT_DOUBLE_EQ(value("select KCMoney from YF_Money_KC where FactoryName=:n", {{"n", kCustomer}}).toDouble(), 211.15);
    // Each line is converted and rounded by itself before adding: 789.17 + 710 = 1499.17.
    EXPECT_DOUBLE_EQ(value("select KCBBMoney from YF_Money_KC where FactoryName=:n", {{"n", kCustomer}}).toDouble(),
                     db::MoneyTimes(111.15, 7.1) + db::MoneyTimes(100, 7.1));
}

// Follows one invoice through an edit, a void and an un-void, with a foreign posting under its key
// that must survive all three.
TEST_P(Invoice, EditReSaveVoidAndUnVoidKeepTheLedgerEqualToTheLines)
{
    const QString key = saved();
    ASSERT_FALSE(key.isEmpty());
    // Kept for comparison: after the edit the line that stays must still have the same receivable
    // id.
    const QList<Entry> first = entries(key);
    ASSERT_EQ(first.size(), 2);
    // A receipt keyed by the invoice: not the invoice's to remove.
    exec("insert into YF_Money_CR (YFID, YFTypeId, CRID, MainId, SubId, FactoryName, CRType, CRFlag, QtyFlag, Money,"
         " BBMoney, HuiLv, YFName) select 'SK1', :m, CRID, :m, '', FactoryName, '收款登记', '应收收', -1, 50, 355, 7.1, '定金'"
         " from YF_Money_KC where FactoryName='GLOBAL FABRICS'",
         {{"m", key}});

    // Edit: the first line's quantity changes, the second goes, a new one comes.
    TfrmOrderInPut_FB d;
    d.EditState = 1;
    d.EditMainId = key;
    dialogs.answers = {ui::mrYes};
    ASSERT_EQ(run(d, [&] {
                  EXPECT_FALSE(d.headerControl("OrdDefStr15")->isEnabled());  // the type stays once saved
                  // 80 × 1.235 = 98.8, the amount expected after the save.
                  setLine(d, 0, "SordQty1", 80);
                  d.Order_Sub.moveTo(1);
                  d.ToolButton2->trigger();
                  d.Order_Sub.moveTo(0);
                  d.ToolButton1->trigger();
                  // The new line is appended, so its index is the count less one, taken after the
                  // second line has been removed.
                  const int added = d.Order_Sub.recordCount() - 1;
                  EXPECT_EQ(d.Order_Sub.field("XHNo").asInt(), 2);
                  EXPECT_EQ(d.Order_Sub.field("PriceUnit").trimmed(), "USD");
                  setLine(d, added, "PrtCodeName", "补货");
                  setLine(d, added, "PrtPrice", 1.1234);
                  // 3 × 1.1234 = 3.3702, rounded to 3.37. The quantity is set last, so this is the
                  // step that gives the final amount.
                  setLine(d, added, "SordQty1", 3);
                  d.TBSave->trigger();
              }),
              ui::mrOk);
    EXPECT_EQ(d.EditMainId, key);
    QList<Entry> now = entries(key);
    ASSERT_EQ(now.size(), 2);
    EXPECT_EQ(now[0].yfid, first[0].yfid);  // the line that stays keeps its receivable
    EXPECT_DOUBLE_EQ(now[0].money, 98.8);
    // The removed line's receivable is not reused for the new line, though both stand second.
    EXPECT_NE(now[1].yfid, first[1].yfid);
    EXPECT_DOUBLE_EQ(now[1].money, 3.37);
    EXPECT_EQ(count("select count(*) from JYOrderFB_Sub"), 2);
    expectLedgerMatchesLines(key, 7.1);
    // The second save stamps the editor.
    EXPECT_EQ(value("select Editer from JYOrderFB_Main"), kMe);

    // Void from the list: the receivables go, the receipt stays, the account follows.
    auto& l = open();
    ASSERT_TRUE(focus(key));
    dialogs.answers = {ui::mrYes};
    l.TChk->trigger();
    EXPECT_EQ(value("select status from JYOrderFB_Main"), "1");
    EXPECT_TRUE(entries(key).isEmpty());
    EXPECT_EQ(count("select count(*) from YF_Money_CR where YFID='SK1'"), 1);
    expectAccountTotals(kCustomer);
    // With the receivables gone, just the receipt counts: 50 × -1.
    EXPECT_DOUBLE_EQ(value("select KCMoney from YF_Money_KC where FactoryName=:n", {{"n", kCustomer}}).toDouble(), -50);
    EXPECT_TRUE(listed().isEmpty());

    // Un-void: the entry dialog's save under "撤销作废" brings it back, with its receivables.
    l.cxTabControl1->setCurrentIndex(1);
    ASSERT_TRUE(focus(key));
    EXPECT_TRUE(l.TNOChk->isVisible());
    // The dialog opened by the list is answered here. Its save button carries the caption of the
    // action, which shows that it was opened to restore and not for a plain edit.
    onModal = [&](ui::Form& f) {
        auto* e = qobject_cast<TfrmOrderInPut_FB*>(&f);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->TBSave->text(), "撤销作废");
        e->TBSave->trigger();
    };
    l.TNOChk->trigger();
    // Cleared so that a form opened later is not taken for the entry dialog.
    onModal = nullptr;
    EXPECT_EQ(value("select status from JYOrderFB_Main"), "0");
    // The account check inside now covers both kinds of posting: 98.8 + 3.37 - 50 = 52.17.
    expectLedgerMatchesLines(key, 7.1);
    EXPECT_EQ(count("select count(*) from YF_Money_CR where YFID='SK1'"), 1);
    const QString number = value("select InvoiceNo from JYOrderFB_Main");
    const QList<QStringList> log = logRows();
    // Voiding and restoring are logged; the two ordinary saves before them left no row.
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[0], QStringList({kMe, "发票作废", "发票单号：" + number, "成功"}));
    EXPECT_EQ(log[1], QStringList({kMe, "发票撤销作废", "发票单号：" + number, "成功"}));
}

// Saves at 7.1, voids, changes the currency list and restores. Voiding deletes the receivables, so
// the rate has to come from somewhere that outlives them and not from the day's list.
TEST_P(Invoice, AVoidedInvoiceComesBackAtTheRatesItWasSavedWith)
{
    // The day's dollar rate when the invoice is brought back: another one, or none.
    for (const char* today : {"7.3", ""}) {
        SCOPED_TRACE(today);
        // The previous round left another rate in the list, so it is set back before the invoice
        // is saved.
        exec("update KH_Zdy set Note='7.1' where ZDYName='USD'");
        const QString key = saved();
        auto& l = open();
        ASSERT_TRUE(focus(key));
        dialogs.answers = {ui::mrYes};
        l.TChk->trigger();
        ASSERT_TRUE(entries(key).isEmpty());

        exec("update KH_Zdy set Note=:n where ZDYName='USD'", {{"n", QString::fromUtf8(today)}});
        l.cxTabControl1->setCurrentIndex(1);
        ASSERT_TRUE(focus(key));
        onModal = [&](ui::Form& f) {
            if (auto* e = qobject_cast<TfrmOrderInPut_FB*>(&f))
                e->TBSave->trigger();
        };
        l.TNOChk->trigger();
        onModal = nullptr;
        EXPECT_EQ(value("select status from JYOrderFB_Main where MainId=:m", {{"m", key}}), "0");
        // Must be 7.1 in both rounds. In the second, the customer's account also holds the first
        // round's invoice, and the total is checked over both.
        expectLedgerMatchesLines(key, 7.1);
    }
}

// Quantity, price and amount depend on each other. The last typed field decides which of the
// others is worked out, and the result is the same in either order of typing.
TEST_P(Invoice, AmountIsTheSameWhicheverFieldWasTypedLast)
{
    TfrmOrderInPut_FB d;
    run(d, [&] {
        d.FillFromOrder("OM1");
        ASSERT_EQ(d.Order_Sub.recordCount(), 2);
        // The order fill computes the amount: 100 × 1.235 and 50 × 2.
        d.Order_Sub.first();
        EXPECT_DOUBLE_EQ(d.Order_Sub.field("Prtmoney").asFloat(), 123.5);
        EXPECT_DOUBLE_EQ(d.Order_Sub.field("SordQty1").asFloat(), 100);
        EXPECT_EQ(d.Order_Sub.field("PriceUnit").trimmed(), "USD");
        // Filled straight from the order, so there is no plan number; the quantity is the ordered
        // 100 and not a plan's 90.
        EXPECT_TRUE(d.headerText("CYNO").isEmpty());
        EXPECT_EQ(d.headerText("ConPerson1"), "收货甲");
        EXPECT_EQ(d.headerText("OrdDefStr5"), "FOB NINGBO");

        // Each case types two fields in turn. A typed amount recalculates the price, 10 / 3 for
        // quantity 3, while a typed price or quantity recalculates the amount.
        const struct {
            const char* first;
            QVariant firstValue;
            const char* second;
            QVariant secondValue;
            double qty, price, amount;
        } cases[] = {
            {"SordQty1", 3, "PrtPrice", 1.1234, 3, 1.1234, 3.37},
            {"PrtPrice", 1.1234, "SordQty1", 3, 3, 1.1234, 3.37},
            {"SordQty1", 3, "Prtmoney", 10, 3, 10.0 / 3, 10},
            {"SordQty1", 0, "Prtmoney", 7.456, 0, 1.1234, 7.46},  // no quantity: the price stays
            {"SordQty1", 2.675, "PrtPrice", 1, 2.675, 1, 2.68},
        };
        for (const auto& c : cases) {
            // Brings the price back to a known value, as the third case leaves 10 / 3 behind. The
            // fourth case expects exactly this 1.1234 to stay.
            setLine(d, 0, "PrtPrice", 1.1234);
            setLine(d, 0, c.first, c.firstValue);
            setLine(d, 0, c.second, c.secondValue);
            EXPECT_DOUBLE_EQ(d.Order_Sub.field("SordQty1").asFloat(), c.qty) << c.first << "," << c.second;
            EXPECT_DOUBLE_EQ(d.Order_Sub.field("PrtPrice").asFloat(), c.price) << c.first << "," << c.second;
            EXPECT_DOUBLE_EQ(d.Order_Sub.field("Prtmoney").asFloat(), c.amount) << c.first << "," << c.second;
        }
        setLine(d, 0, "SordQty1", 3);
        // The price becomes 3.33… without end, so the stored amount must be the 10 that was typed
        // and not a product of a shortened price.
        setLine(d, 0, "Prtmoney", 10);
        setType(d, "内销");
        d.TBSave->trigger();
    });
    // Stored as shown; the receivable posts the same amount.
    EXPECT_DOUBLE_EQ(value("select Prtmoney from JYOrderFB_Sub where Sorddefstr10='OS1'").toDouble(), 10);
    // The type was set to domestic just before the save, so the drawn number begins with Q.
    EXPECT_TRUE(value("select InvoiceNo from JYOrderFB_Main").startsWith("QGF"));
    expectLedgerMatchesLines(d.EditMainId, 7.1);
}

// Each case spoils one thing in an otherwise complete invoice and expects its own message. Nothing
// may be stored, and the dialog has to look like an unsaved one afterwards.
TEST_P(Invoice, RefusalsStoreNothingAndKeepTheScreen)
{
    // Occupies the number that the first save of the year would draw, which the last case needs.
    // It has no lines, so the line count can be expected to be 0.
    exec("insert into JYOrderFB_Main (MainId, InvoiceNo) values ('OLD', :n)",
         {{"n", "KGF" + QDate::currentDate().toString("yy") + "001"}});
    struct Case {
        const char* what;
        std::function<void(TfrmOrderInPut_FB&)> prepare;
        QString message;
    };
    const auto filled = [](TfrmOrderInPut_FB& d) {
        d.FillFromPlan("PL1");
        setType(d, "外销");
    };
    const QList<Case> cases = {
        {"no lines", [](auto& d) { setType(d, "外销"); }, kInvoiceNoLines},
        {"no short name", [&](auto& d) { filled(d); d.setHeaderText("OrdDefStr10", " "); }, kInvoiceNoShortName},
        {"no customer", [&](auto& d) { filled(d); d.setHeaderText("CustomerNoName", ""); }, kInvoiceNoCustomer},
        {"no order", [&](auto& d) { filled(d); d.setHeaderText("OrderNo", ""); }, kInvoiceNoOrder},
        {"no contract", [&](auto& d) { filled(d); d.setHeaderText("ConNo", ""); }, kInvoiceNoContract},
        {"no product", [&](auto& d) { filled(d); setLine(d, 1, "PrtCodeName", ""); }, kInvoiceNoProduct},
        {"no type", [&](auto& d) { filled(d); setType(d, ""); }, kInvoiceNoType},
        {"zero amount", [&](auto& d) { filled(d); setLine(d, 1, "SordQty1", 0); }, kInvoiceZeroAmount.arg(2)},
        {"no rate", [&](auto& d) { filled(d); setLine(d, 0, "PriceUnit", "EUR"); }, kInvoiceNoRate.arg("EUR")},
        {"number taken", filled, kInvoiceNumberTaken},
    };
    for (const Case& c : cases) {
        TfrmOrderInPut_FB d;
        EXPECT_EQ(run(d, [&] {
                      c.prepare(d);
                      d.TBSave->trigger();
                  }),
                  ui::mrCancel)
            << c.what;
        EXPECT_EQ(dialogs.last().text, c.message) << c.what;
        EXPECT_TRUE(d.EditMainId.isEmpty()) << c.what;
        // Shows the placeholder again, so a number drawn during the failed save is not left on
        // screen as if it were valid.
        EXPECT_EQ(d.headerText("InvoiceNo"), kInvoiceAutoNumber) << c.what;
        // The one row is OLD. Ledger and lines are counted as well, because a save that stopped
        // halfway would leave some of them.
        EXPECT_EQ(count("select count(*) from JYOrderFB_Main"), 1) << c.what;
        EXPECT_EQ(count("select count(*) from JYOrderFB_Sub"), 0) << c.what;
        EXPECT_EQ(count("select count(*) from YF_Money_CR"), 0) << c.what;
    }
    // The drawn number went back with the refused save: the next one is the same.
    exec("delete from JYOrderFB_Main where MainId='OLD'");
    EXPECT_FALSE(saved().isEmpty());
    // Still 001: if the refused "number taken" save had used up its draw, this would be 002.
    EXPECT_EQ(value("select InvoiceNo from JYOrderFB_Main"), "KGF" + QDate::currentDate().toString("yy") + "001");
}

// Saves the same plan in several currencies. USD and EUR take their rate from the list, while RMB
// and the ￥ sign count as 1 although the list gives neither a rate.
TEST_P(Invoice, ForeignAndBaseCurrencyAmounts)
{
    exec("update KH_Zdy set Note='7.8' where ZDYNo='R2'");
    const struct {
        const char* currency;
        double rate;
    } cases[] = {{"USD", 7.1}, {"EUR", 7.8}, {"RMB", 1}, {"￥", 1}};
    for (const auto& c : cases) {
        TfrmOrderInPut_FB d;
        ASSERT_EQ(run(d, [&] {
                      d.FillFromPlan("PL1");
                      setType(d, "外销");
                      // Both lines are changed so that the invoice has one rate, which the ledger
                      // helper expects.
                      for (int r = 0; r < 2; ++r)
                          setLine(d, r, "PriceUnit", QString::fromUtf8(c.currency));
                      d.TBSave->trigger();
                  }),
                  ui::mrOk)
            << c.currency;
        const QList<Entry> e = entries(d.EditMainId);
        ASSERT_EQ(e.size(), 2);
        EXPECT_EQ(e[0].currency, QString::fromUtf8(c.currency));
        // Changing the currency does not touch the amount, 111.15, just its conversion; in EUR it
        // is 111.15 × 7.8 = 866.97.
        EXPECT_DOUBLE_EQ(e[0].base, db::MoneyTimes(111.15, c.rate)) << c.currency;
        expectLedgerMatchesLines(d.EditMainId, c.rate);
    }
}

// Edits one invoice three times while the currency list changes. The rate belongs to the stored
// line and a new one is looked up just for a changed currency.
TEST_P(Invoice, AReSaveKeepsTheRateSavedWithTheInvoiceUnlessTheCurrencyChanges)
{
    const QString key = saved();  // USD at 7.1
    exec("update KH_Zdy set Note='7.3' where ZDYNo='R1'");
    exec("update KH_Zdy set Note='7.8' where ZDYNo='R2'");
    // Opens the invoice in a fresh dialog each time, so nothing but the stored data can carry the
    // old rate over.
    const auto resave = [&](const std::function<void(TfrmOrderInPut_FB&)>& edit) {
        TfrmOrderInPut_FB d;
        d.EditState = 1;
        d.EditMainId = key;
        EXPECT_EQ(run(d, [&] {
                      edit(d);
                      d.TBSave->trigger();
                  }),
                  ui::mrOk);
    };
    // Months later the quantity of a line is corrected: the invoice stays at its own rate.
    resave([&](TfrmOrderInPut_FB& d) { setLine(d, 0, "SordQty1", 80); });
    expectLedgerMatchesLines(key, 7.1);
    // The operator changes the second line to euros: that line takes today's euro rate.
    resave([&](TfrmOrderInPut_FB& d) { setLine(d, 1, "PriceUnit", "EUR"); });
    // The two lines now have different rates, which the ledger helper cannot express, so they are
    // compared one by one.
    const QList<Entry> e = entries(key);
    ASSERT_EQ(e.size(), 2);
    EXPECT_DOUBLE_EQ(e[0].rate, 7.1);
    EXPECT_DOUBLE_EQ(e[0].base, db::MoneyTimes(e[0].money, 7.1));
    EXPECT_EQ(e[1].currency, "EUR");
    EXPECT_DOUBLE_EQ(e[1].rate, 7.8);
    EXPECT_DOUBLE_EQ(e[1].base, db::MoneyTimes(e[1].money, 7.8));
    expectAccountTotals(kCustomer);

    // The dollar has left the currency list since: the invoice still has its own rate.
    exec("update KH_Zdy set Note='' where ZDYNo='R1'");
    resave([&](TfrmOrderInPut_FB& d) { setLine(d, 0, "SordQty1", 70); });
    // The list no longer has a dollar rate, and the save must not ask for one; the whole dialog
    // history is searched, not just the last message.
    EXPECT_FALSE(dialogs.saw(kInvoiceNoRate.arg("USD")));
    const QList<Entry> after = entries(key);
    ASSERT_EQ(after.size(), 2);
    EXPECT_DOUBLE_EQ(after[0].qty, 70);
    // The quantity changed again, yet the line keeps 7.1.
    EXPECT_DOUBLE_EQ(after[0].rate, 7.1);
    expectAccountTotals(kCustomer);
}

// Changing the customer of a saved invoice has to rebook its receivables, and two balances depend
// on that.
TEST_P(Invoice, CustomerChangeMovesTheReceivablesAndRecomputesBothAccounts)
{
    const QString key = saved();
    TfrmOrderInPut_FB d;
    d.EditState = 1;
    d.EditMainId = key;
    ASSERT_EQ(run(d, [&] {
                  d.setHeaderText("CustomerNoName", "EURO TEX");
                  d.TBSave->trigger();
              }),
              ui::mrOk);
    // The old account stays with a zero balance. If just the new one were recomputed, it would
    // still show 211.15.
    EXPECT_DOUBLE_EQ(value("select KCMoney from YF_Money_KC where FactoryName=:n", {{"n", kCustomer}}).toDouble(), 0);
    EXPECT_DOUBLE_EQ(value("select KCMoney from YF_Money_KC where FactoryName='EURO TEX'").toDouble(), 211.15);
    EXPECT_EQ(count("select count(*) from YF_Money_CR where FactoryName=:n", {{"n", kCustomer}}), 0);
    expectAccountTotals(kCustomer);
    expectAccountTotals("EURO TEX");
}

// Opens a saved invoice with copy mode 99 and saves it; the copy gets its own key, number and
// receivables.
TEST_P(Invoice, CopyIsANewInvoiceAndTheSourceStays)
{
    const QString key = saved();
    const QList<Entry> source = entries(key);
    TfrmOrderInPut_FB d;
    d.EditState = 1;
    d.EditMainId = key;
    d.CopyMode = 99;
    ASSERT_EQ(run(d, [&] {
                  EXPECT_EQ(d.headerText("InvoiceNo"), kInvoiceAutoNumber);
                  // The type is locked on a saved invoice, because it is part of the number, but a
                  // copy has no number yet and may change it.
                  EXPECT_TRUE(d.headerControl("OrdDefStr15")->isEnabled());
                  d.TBSave->trigger();
              }),
              ui::mrOk);
    EXPECT_NE(d.EditMainId, key);
    EXPECT_EQ(count("select count(distinct InvoiceNo) from JYOrderFB_Main"), 2);
    // Two lines of the source and two of the copy. If the line keys had been carried over, the
    // source's lines would be overwritten or moved.
    EXPECT_EQ(count("select count(*) from JYOrderFB_Sub"), 4);
    EXPECT_EQ(entries(key).size(), 2);
    // The source's receivable keeps its id, so the copy did not take it over.
    EXPECT_EQ(entries(key)[0].yfid, source[0].yfid);
    expectLedgerMatchesLines(d.EditMainId, 7.1);
}

// Both directions are tried: an edit needs a valid invoice and a restore needs a voided one.
TEST_P(Invoice, SaveRechecksTheStatusAnotherStationChanged)
{
    const QString key = saved();
    exec("update JYOrderFB_Main set status='1'");
    TfrmOrderInPut_FB edit;
    edit.EditState = 1;
    edit.EditMainId = key;
    EXPECT_EQ(run(edit, [&] { edit.TBSave->trigger(); }), ui::mrCancel);
    EXPECT_EQ(dialogs.last().text, kInvoiceVoided);
    EXPECT_EQ(value("select status from JYOrderFB_Main"), "1");

    exec("update JYOrderFB_Main set status='0'");
    TfrmOrderInPut_FB restore;
    restore.EditState = 1;
    restore.EditMainId = key;
    // Turns the dialog into a restore under that caption; its save then expects the stored status
    // to be voided.
    restore.SetRestoreMode("撤销作废");
    EXPECT_EQ(run(restore, [&] { restore.TBSave->trigger(); }), ui::mrCancel);
    EXPECT_EQ(dialogs.last().text, kInvoiceNotVoid);
    // The refused restore leaves no log row.
    EXPECT_TRUE(logRows().isEmpty());
}

// Covers which invoices each tab shows, which buttons go with it, the filters and the salesman's
// restricted view.
TEST_P(Invoice, ListTabsRightsAndFilters)
{
    // F1 has another salesman, F2 is negative, F3 is voided and F4 lies before the date range, so
    // each one tests a different rule.
    invoice("F1", "KGF001", "外销", "0", "王建国", {100, 50});
    invoice("F2", "QGF001", "内销", "0", kMe, {-30});
    invoice("F3", "KGF002", "外销", "1", kMe, {10});
    invoice("F4", "KGF003", "外销", "0", kMe, {10}, -9);  // before the range
    auto& l = open();
    EXPECT_EQ(l.OpenMode, QString());
    EXPECT_EQ(listed(), QStringList({"KGF001", "QGF001"}));
    EXPECT_TRUE(l.TChk->isVisible());
    EXPECT_FALSE(l.TNOChk->isVisible());
    EXPECT_FALSE(l.TBExport->isVisible());
    ASSERT_TRUE(focus("F2"));
    // The rule is asked for the current record's number and names a style for a negative amount;
    // F1 below gets an empty answer.
    EXPECT_EQ(l.Tv1->rowStyleRule()(l.Order_Main.recNo()), "cxStyle1");  // a credit: lime
    ASSERT_TRUE(focus("F1"));
    EXPECT_TRUE(l.Tv1->rowStyleRule()(l.Order_Main.recNo()).isEmpty());
    EXPECT_EQ(l.CDS_Sub.recordCount(), 2);
    // The list shows one row per invoice with the sum of its lines, 100 + 50.
    EXPECT_DOUBLE_EQ(l.Order_Main.field("prtmoney").asFloat(), 150);

    l.RadioItems->button(0)->click();  // 内销 at once, without reading again
    EXPECT_EQ(listed(), QStringList({"QGF001"}));
    // The third choice lifts the restriction to one type.
    l.RadioItems->button(2)->click();
    // Part of the name is enough for a match.
    l.filterEdit("OrdPerson2")->setText("王建");
    EXPECT_EQ(listed(), QStringList({"KGF001"}));
    l.filterEdit("OrdPerson2")->clear();

    l.cxTabControl1->setCurrentIndex(1);
    EXPECT_EQ(listed(), QStringList({"KGF002"}));
    EXPECT_TRUE(l.TNOChk->isVisible());
    EXPECT_FALSE(l.TChk->isVisible());
    l.cxTabControl1->setCurrentIndex(2);
    // Valid and voided together; F4 stays out, since the date range holds on this tab as well.
    EXPECT_EQ(listed(), QStringList({"KGF001", "KGF002", "QGF001"}));

    // A salesman sees the invoices he is the salesman of; other words see all.
    FormPara1 = QStringLiteral("业务员");
    // The rights word is set before the screen is built anew. This replaces the list that l refers
    // to, so l is not used from here on.
    open();
    EXPECT_EQ(listed(), QStringList({"QGF001"}));
    FormPara1 = QStringLiteral("经理");
    open();
    EXPECT_EQ(listed(), QStringList({"KGF001", "QGF001"}));
}

// Amounts are added up only while they share a currency; otherwise the footer stays empty and
// shows no meaningless sum.
TEST_P(Invoice, ListTotalsAmountsOfOneCurrencyOnly)
{
    invoice("F1", "KGF001", "外销", "0", kMe, {100, 50});
    invoice("F2", "KGF002", "外销", "0", kMe, {-30});
    auto& l = open();
    auto total = [](ui::GridTableView* v) { return v->footerText(v->columnByField("prtmoney")); };
    // 100 + 50 - 30.
    EXPECT_EQ(total(l.Tv1), "120.00");

    exec("update JYOrderFB_Sub set PriceUnit='EUR' where MainId='F2'");
    l.TBRafreshClick();
    EXPECT_EQ(total(l.Tv1), "");  // USD and EUR make no total
    ASSERT_TRUE(focus("F2"));
    EXPECT_EQ(l.Order_Main.field("PriceUnit").trimmed(), "EUR");
    EXPECT_DOUBLE_EQ(l.Order_Main.field("prtmoney").asFloat(), -30);

    // An invoice whose lines are in two currencies has no amount of its own either.
    exec("update JYOrderFB_Sub set PriceUnit='RMB' where SubId='F1-2'");
    exec("update JYOrderFB_Sub set PriceUnit='USD' where MainId='F2'");
    l.TBRafreshClick();
    ASSERT_TRUE(focus("F1"));
    // Null and not 0: the invoice has amounts, but no single one can be given.
    EXPECT_TRUE(l.Order_Main.field("prtmoney").isNull());
    // Tv2 shows the lines of the current invoice, so its footer follows the focus: empty for F1 in
    // two currencies, -30.00 for F2.
    EXPECT_EQ(total(l.Tv2), "");
    EXPECT_EQ(total(l.Tv1), "");
    ASSERT_TRUE(focus("F2"));
    EXPECT_EQ(total(l.Tv2), "-30.00");
}

// Takes voiding through three outcomes: declined, carried out on an invoice without receivables,
// and refused because another station was first.
TEST_P(Invoice, VoidAskedStaleAndWithoutReceivables)
{
    invoice("F1", "KGF001", "外销", "0", kMe, {100});
    auto& l = open();
    ASSERT_TRUE(focus("F1"));
    dialogs.answers = {ui::mrNo};
    l.TChk->trigger();
    EXPECT_EQ(dialogs.last().text, kInvoiceAskVoid);
    // Answering No leaves the status alone.
    EXPECT_EQ(value("select status from JYOrderFB_Main"), "0");

    // No receivables: still voided and logged.
    dialogs.answers = {ui::mrYes};
    l.TChk->trigger();
    EXPECT_EQ(value("select status from JYOrderFB_Main"), "1");
    EXPECT_EQ(logRows().size(), 1);

    // Voided meanwhile at another station: refused, nothing logged twice.
    invoice("F2", "KGF002", "外销", "0", kMe, {100});
    // The refresh comes before the update, so the list holds F2 as valid while the table already
    // has it voided.
    l.TBRafreshClick();
    ASSERT_TRUE(focus("F2"));
    exec("update JYOrderFB_Main set status='1' where MainId='F2'");
    dialogs.answers = {ui::mrYes};
    l.TChk->trigger();
    EXPECT_EQ(dialogs.last().text, kInvoiceVoidFailed);
    EXPECT_EQ(logRows().size(), 1);
}

// Replaces the entry dialog by a recorder and checks what the list passes on for copy, view and
// restore.
TEST_P(Invoice, EntryModesFromTheList)
{
    invoice("F1", "KGF001", "外销", "1", kMe, {100});
    QList<ShipEntryCall> calls;
    // The lambda captures the local list calls by reference; TearDown removes it so that no later
    // test calls into a variable that is gone.
    SetShipEntryRunner([&](QWidget*, const ShipListDesign&, const ShipEntryCall& c) {
        calls << c;
        return ui::mrOk;
    });
    auto& l = open();
    EXPECT_TRUE(listed().isEmpty());
    l.cxTabControl1->setCurrentIndex(1);
    ASSERT_TRUE(focus("F1"));
    l.ToolButton2->trigger();  // 复制
    l.ToolButton1->trigger();  // 查看
    l.TNOChk->trigger();       // 撤销作废
    // Opens nothing on a voided invoice, which is why three calls are expected after four actions.
    l.Tv1DblClick();           // nothing
    ASSERT_EQ(calls.size(), 3);
    EXPECT_EQ(calls[0].CopyMode, 99);
    EXPECT_TRUE(calls[1].viewOnly);
    EXPECT_EQ(calls[2].restoreCaption, "撤销作废");
    for (const ShipEntryCall& c : calls) {
        EXPECT_EQ(c.EditMainId, "F1");
        EXPECT_EQ(c.EditOrderNo, "JM001");
    }
}

// Prints an export and a domestic invoice, each with its packing list, and then tries again with a
// template missing.
TEST_P(Invoice, PrintedInvoiceAndPackingListWithTheAmountInWords)
{
    ASSERT_TRUE(QDir(host.path()).mkpath("Report"));
    for (const char* name : {"合同发票1", "合同发票2"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(INSTALLED_REPORT_DIR "/%1.rmf").arg(QString::fromUtf8(name)),
                                host.filePath(QStringLiteral("Report/%1.rmf").arg(QString::fromUtf8(name)))));
    // 1000 + 234.5 + 15.25 = 1249.75, the figure printed and spelled out. The decimals test the
    // cents in the English wording.
    invoice("F1", "KGF001", "外销", "0", kMe, {1000, 234.5, 15.25});
    invoice("F2", "QGF001", "内销", "0", kMe, {1005.5});
    report::RecordingPrintService printer;
    report::ScopedPrintService scope(printer);
    auto& l = open();
    ASSERT_TRUE(focus("F1"));
    l.TBPrintClick();
    ASSERT_EQ(printer.jobs.size(), 1);
    EXPECT_EQ(l.CDS_Print.recordCount(), 3);
    // The packing list groups by colour: the first two lines share one and the third has none,
    // giving two rows from three lines.
    EXPECT_EQ(l.CDS_PrintZX.recordCount(), 2);  // two colours, the empty one included
    QString page = printer.jobs[0].document.pageTexts(0).join('\n').simplified();
    for (const char* text : {"COMMERCIAL INVOICE", "INVOICE NO.: KGF001", "PACKING LIST", "1,249.75",
                             "SAY TOTAL: ONE THOUSAND TWO HUNDRED AND FORTY NINE POINT SEVEN FIVE"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(text))) << text << "\n" << page.toStdString();

    ASSERT_TRUE(focus("F2"));
    l.TBPrintClick();
    ASSERT_EQ(printer.jobs.size(), 2);
    page = printer.jobs[1].document.pageTexts(0).join('\n').simplified();
    // Domestic invoices spell the amount in Chinese. 1005.5 has zeros inside and no second
    // decimal, which call for the linking 零 and the closing 整.
    for (const char* text : {"销 售 发 票", "发票号：QGF001", "装 箱 单", "壹仟零伍元伍角整"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(text))) << text << "\n" << page.toStdString();

    // The template was there for the earlier prints, so the message shows that it is looked up
    // again at each print.
    QFile::remove(host.filePath("Report/合同发票1.rmf"));
    l.TBPrintClick();
    EXPECT_TRUE(dialogs.last().text.startsWith("没有找"));
    EXPECT_TRUE(dialogs.last().text.contains("合同发票1"));
    EXPECT_EQ(printer.jobs.size(), 2);
}

// Uses the bank, product and currency pickers of the entry dialog in one session, answering each
// from a single handler.
TEST_P(Invoice, LinePickersAndBankLookUp)
{
    ConnStr = db->connectionString();  // the dictionary pickers open their own connection
    FormPara1 = QStringLiteral("业务员");
    exec("insert into KH_Zdy (ZDYNo, ZDYName, Type, Note, OrderNo) values ('B1', 'ACC-1', 'BankNo', '', 1),"
         " ('B2', 'ACC-9', 'BankNo', '', 2)");
    // A later contract of another type names the same account with another bank.
    exec("insert into JYOrderCon_Main (MainId, ConNo, MPRTType, BankNo, BankName, BankAddress, BankSelfFastNo, FillTime)"
         " values ('C2', 'NX2', '内销', 'ACC-1', '农业银行', '杭州', 'ABOC', '2099-01-01 00:00:00.000')");
    QStringList opened;
    bool currencyKeptReadOnly = false;
    TfrmOrderInPut_FB d;
    run(d, [&] {
        d.FillFromPlan("PL1");
        // Tells the pickers apart by type and notes which dictionary was opened. Forms it does not
        // know go on to the earlier handler.
        onModal = [&, outer = onModal](ui::Form& f) {
            if (auto* one = dynamic_cast<TfrmZDYHelp*>(&f)) {
                opened << one->ZdyType;
                if (one->ZdyType == "PriceUnit")
                    currencyKeptReadOnly = one->ReadOnlyMode;
                ASSERT_TRUE(one->ClientDataSet1.locate({"ZDYName"}, {one->ZdyType == "PriceUnit" ? "EUR" : "ACC-1"}));
                one->setModalResult(ui::mrOk);
            } else if (auto* p = dynamic_cast<TfrmProductOrderListSel*>(&f)) {
                p->OrderNoM->setText("JM0010");
                // The typed order number takes effect through this call, and OS9 must be listed
                // before it can be picked.
                p->OrderNoMKeyPress();
                ASSERT_TRUE(p->Order_Main.locate({"SubId"}, {"OS9"}));
                p->ToolButton3->trigger();
            } else {
                outer(f);
            }
        };
        const auto bank = [&] {
            return QStringList{d.headerText("OrdDefStr9"), d.headerText("OrdDefStr12"), d.headerText("OrdDefStr11")};
        };
        d.OrdDefStr8BtnClick();  // the plan's contracts (外销) give the bank
        EXPECT_EQ(d.headerText("OrdDefStr8"), "ACC-1");
        // Both contracts name ACC-1 and the other one is later, but it is of domestic type, so the
        // contract matching the plan's type wins.
        EXPECT_EQ(bank(), QStringList({"中国银行", "绍兴", "BKCH"}));
        d.MPRTTYpe.clear();  // no plan: the latest contract naming the account
        d.SetBankAccount("ACC-1");
        EXPECT_EQ(bank(), QStringList({"农业银行", "杭州", "ABOC"}));
        d.SetBankAccount("ACC-9");
        // No contract names ACC-9, so the three fields are emptied and do not keep the previous
        // bank's details.
        EXPECT_EQ(bank(), QStringList({"", "", ""}));

        const auto amountTotal = [&] { return d.Tv1->footerText(d.Tv1->columnByField("Prtmoney")); };
        d.Order_Sub.moveTo(1);
        // The picked product replaces the content of the second line, including the link to its
        // source, which now is OS9 and no longer the plan line.
        d.LineButtonClick(d.Tv1->columnByField("PrtCodeName"));
        EXPECT_EQ(d.Order_Sub.field("XHNo").asInt(), 2);  // the order line's own number is not the invoice's
        EXPECT_EQ(d.Order_Sub.field("PrtCodeName").trimmed(), "涤纶");
        EXPECT_EQ(d.Order_Sub.field("PRTColor").trimmed(), "黑色");
        EXPECT_EQ(d.Order_Sub.field("Sorddefstr10").trimmed(), "OS9");
        EXPECT_DOUBLE_EQ(d.Order_Sub.field("Prtmoney").asFloat(), 10);
        // 111.15 from the first line + 10 from the replaced one.
        EXPECT_EQ(amountTotal(), "121.15");
        d.LineButtonClick(d.Tv1->columnByField("PriceUnit"));
        EXPECT_EQ(d.Order_Sub.field("PriceUnit").trimmed(), "EUR");
        EXPECT_EQ(amountTotal(), "");  // dollars and euros make no total
    });
    // Setting an account directly opens no picker, and the product picker is another form, so two
    // dictionary entries are expected.
    EXPECT_EQ(opened, QStringList({"BankNo", "PriceUnit"}));
    EXPECT_TRUE(currencyKeptReadOnly);  // the rates are kept by "高权限"
    // ConnStr is global, so it is emptied for the tests that follow.
    ConnStr.clear();
}

// Prints the production order that belongs to an invoice from the list's menu.
TEST_P(Invoice, ProductionOrderOfTheInvoicePrinted)
{
    ASSERT_TRUE(QDir(host.path()).mkpath("Report"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(INSTALLED_REPORT_DIR "/生产指示单.rmf"), host.filePath("Report/生产指示单.rmf")));
    invoice("F1", "KGF001", "外销", "0", kMe, {100});
    report::RecordingPrintService printer;
    report::ScopedPrintService scope(printer);
    auto& l = open();
    ASSERT_TRUE(focus("F1"));
    EXPECT_EQ(l.N1->text(), "有供应商");
    l.N1->trigger();
    ASSERT_EQ(printer.jobs.size(), 1);
    const QString page = printer.jobs[0].document.pageTexts(0).join('\n').simplified();
    // The invoice has a single line in the first colour, so the second one can come only from the
    // lines of order JM001.
    for (const char* text : {"JM001", "漂白", "藏青"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(text))) << text << "\n" << page.toStdString();
    // Printing leaves the same invoice current.
    EXPECT_EQ(l.currentKey(), "F1");
}

// Repeats the database tests for each backend; the two plain tests above run once.
INSTANTIATE_TEST_SUITE_P(Drivers, Invoice, testing_support::allBackends(), testing_support::backendName);

}  // namespace
