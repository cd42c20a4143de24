/*
 * Drives the sales contract list screens for export (外销), domestic (内销) and processing (加工)
 * contracts through their own click handlers, and checks the grid, the database rows, the log and
 * the printed pages. A test inserts contracts and lines by SQL first and calls open() afterwards,
 * so that the form's first load finds them. It then focuses a contract, because the buttons and
 * the detail grid act on the focused row. Dialogs are answered from a script, calls to the entry
 * window are collected in a list, and print jobs go to a recorder, so no window waits for a user.
 * The operator name, the rights and the data link are globals, which the fixture sets before each
 * test and resets after it.
 */
#include "module/common/AmountWords.h"
#include "module/host/U_DataLink.h"
#include "module/orders/ConInPutBase.h"
#include "module/orders/U_ContractList.h"
#include "platform/report/PrintService.h"
#include "platform/ui/Host.h"
#include "platform/ui/ScriptedDialogs.h"
#include "tests/support/TestDb.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTabBar>
#include <QTemporaryDir>

#include <memory>

namespace {

using testing_support::TestDb;

// The signed-in operator. Contracts of kOther stay out of the list unless FormPara1 grants high
// rights.
const QString kMe = QStringLiteral("张三");
const QString kOther = QStringLiteral("李四");

// Run on the embedded database and on the server: the screens' SQL must hold on both.
class ContractList : public ::testing::TestWithParam<testing_support::Backend> {
protected:
    void SetUp() override
    {
        TEXTILE_REQUIRE_BACKEND(GetParam());
        DataLink_Ombrelin = new TDataLink_Ombrelin(nullptr);
        DataLink_Ombrelin->ADOLink.open(db.connectionString());
        ui::setHostFolder(host.path());
        // The name is padded on purpose: contracts are stored under the bare kMe and the log rows
        // are expected with the bare name, so the screens must trim DName before they compare or
        // write it.
        DName = QStringLiteral(" ") + kMe + QStringLiteral(" ");
        // Empty means ordinary rights. A test that needs high rights sets this before open(), or
        // refreshes the list afterwards.
        FormPara1.clear();
        // Add, copy, edit and view would open the entry window through this runner. Recording the
        // call instead lets a test check how the window would have been opened.
        previousRunner = SetContractEntryRunner([this](QWidget*, const ContractEntryCall& c) { entries.push_back(c); });
    }
    void TearDown() override
    {
        // The form goes first, while the data link and the globals it was opened with are still
        // there.
        form.reset();
        // The runner installed in SetUp captures this fixture, so it must be replaced before the
        // fixture is destroyed.
        SetContractEntryRunner(previousRunner);
        ui::setHostFolder({});
        DName.clear();
        FormPara1.clear();
        delete DataLink_Ombrelin;
    }

    // Dates are counted from today, so a contract stays inside or outside the list's date range
    // whenever the tests run.
    static QString day(int offset) { return QDate::currentDate().addDays(offset).toString(Qt::ISODate); }

    // The contract number is the id with HT- in front, so K1 is searched as HT-K1. The default
    // status is null, which the list treats as open just like "0", and the default date is
    // yesterday, inside the range the list loads at first.
    void contract(const QString& id, const QString& kind, const QString& filler, const QVariant& status = {},
                  int dayOffset = -1)
    {
        db.conn().execute(QStringLiteral("insert into JYOrderCon_Main (MainId, ConNo, MPRTType, status, Filler, OrdDate,"
                                         " SYRName, PriceNote, FromPlace, ToPlace) values (:id, :no, :kind, :st, :f,"
                                         " :d, 'SELLER CO', 'FOB', 'NINGBO', 'LOS ANGELES')"),
                          {{"id", id}, {"no", QStringLiteral("HT-") + id}, {"kind", kind}, {"st", status},
                           {"f", filler}, {"d", day(dayOffset)}});
    }
    void line(const QString& subId, const QString& mainId, double qty, double price, const QString& unit = "M",
              const QString& currency = "USD")
    {
        db.conn().execute(QStringLiteral("insert into JYOrderCon_Sub (SubId, MainId, PRTCodeName, PRTOrderQty, PRTPrice,"
                                         " OrderUnit, PriceUnit) values (:s, :m, 'POPLIN', :q, :p, :u, :c)"),
                          {{"s", subId}, {"m", mainId}, {"q", qty}, {"p", price}, {"u", unit}, {"c", currency}});
    }
    // Marks a contract line as made into an order line: Sorddefstr10 of the order line holds the
    // contract line's SubId. Calling it twice for one line gives that line a count of 2.
    void orderLineFrom(const QString& conSubId)
    {
        // Static, so the generated SubIds stay unique across calls and across tests in the same
        // run.
        static int n = 0;
        db.conn().execute(QStringLiteral("insert into JYOrder_Sub (SubId, MainId, Sorddefstr10) values (:s, 'OM', :c)"),
                          {{"s", QStringLiteral("OS%1").arg(++n)}, {"c", conSubId}});
    }

    // Type 0 opens the export list, 1 the domestic list and any other value, -1 in these tests,
    // the processing list. References returned by an earlier call dangle after the next one.
    TfrmContractListBase& open(int type)
    {
        // Destroys the previous form before the next is built; assigning alone would construct the
        // new one while the old one still lived.
        form.reset();
        switch (type) {
        case 0:
            form = std::make_unique<TfrmContractList>();
            break;
        case 1:
            form = std::make_unique<TfrmContractListNX>();
            break;
        default:
            form = std::make_unique<TfrmContractListJG>();
        }
        // The unique_ptr owns the form, so closing must not free it as well.
        form->setFreeOnClose(false);
        // The caption is what the log rows carry in their Model column.
        form->setCaption(QStringLiteral("销售合同"));
        form->FormShow();
        return *form;
    }

    // Reads the rows as the grid has them, after the panel filter. The ids are sorted so that
    // expectations don't depend on the query's order.
    QStringList listed()
    {
        QStringList ids;
        for (int r = 0; r < form->Order_Main.recordCount(); ++r)
            ids << form->Order_Main.text(r, form->Order_Main.indexOf(u"MainId"));
        ids.sort();
        return ids;
    }
    // Moves the list to the contract, which also reloads its lines in CDS_Sub. Returns false when
    // the contract isn't listed, so callers assert on it.
    bool focus(const QString& id)
    {
        return form->Order_Main.locate({QStringLiteral("MainId")}, {id});
    }
    int count(const QString& sql, const db::Params& p = {})
    {
        return db.conn().select(sql, p).value(0, 0).toInt();
    }
    // Each row is operator, model, action, event and result, oldest first.
    QList<QStringList> logRows()
    {
        const db::RowSet r = db.conn().select(
            QStringLiteral("select operor, Model, acction, opevent, result from SY_SysLog order by LogId"));
        QList<QStringList> out;
        for (int i = 0; i < r.rowCount(); ++i)
            out << QStringList{r.value(i, 0).toString(), r.value(i, 1).toString(), r.value(i, 2).toString(),
                               r.value(i, 3).toString(), r.value(i, 4).toString()};
        return out;
    }

    // Declared first and so destroyed last, after the form and the dialogs.
    TestDb db{GetParam()};
    QTemporaryDir host;
    ui::ScriptedDialogs dialogs;
    std::unique_ptr<TfrmContractListBase> form;
    std::vector<ContractEntryCall> entries;
    ContractEntryRunner previousRunner;
};

TEST_P(ContractList, ComputedColumnsAndLines)
{
    contract("K1", "外销", kMe);
    line("K1-1", "K1", 10, 2.5, "M", "USD");
    line("K1-2", "K1", 4, 3, "KG", "EUR");
    contract("K2", "外销", kMe);                // no lines
    contract("K3", "内销", kMe);                // other kind
    contract("K4", "外销", kOther);             // other operator
    contract("K5", "外销", kMe, "0", -45);      // before the date range
    db.conn().execute("insert into TP_File (TFID, WBID, TFType, FileName) values ('F1', 'K1', '合同', 'a.pdf')");
    db.conn().execute("insert into TP_File (TFID, WBID, TFType, FileName) values ('F2', 'K2', '指示单', 'b.pdf')");
    // Two order lines from the same contract line, so IScZ must be 2 for K1-1 and 0 for K1-2. The
    // row style follows that count.
    orderLineFrom("K1-1");
    orderLineFrom("K1-1");

    auto& f = open(0);
    ASSERT_EQ(listed(), (QStringList{"K1", "K2"}));

    ASSERT_TRUE(focus("K1"));
    // F1 is a 合同 file under K1's id, so the contract counts as having an attachment.
    EXPECT_EQ(f.Order_Main.field("ISSC").asInt(), 1);
    // The detail follows the focused contract; a line made into order lines counts them.
    ASSERT_EQ(f.CDS_Sub.recordCount(), 2);
    EXPECT_EQ(f.CDS_Sub.text(0, f.CDS_Sub.indexOf(u"SubId")), "K1-1");
    EXPECT_EQ(f.CDS_Sub.value(0, f.CDS_Sub.indexOf(u"IScZ")).toInt(), 2);
    EXPECT_EQ(f.CDS_Sub.value(1, f.CDS_Sub.indexOf(u"IScZ")).toInt(), 0);
    EXPECT_EQ(f.TV2->rowStyleRule()(0), "RowColor");
    EXPECT_EQ(f.TV2->rowStyleRule()(1), "");

    ASSERT_TRUE(focus("K2"));
    // A contract without lines shows null, not 0, for its totals.
    EXPECT_TRUE(f.Order_Main.field("PRTOrderQty").isNull());
    EXPECT_TRUE(f.Order_Main.field("ConMoney").isNull());
    EXPECT_EQ(f.Order_Main.field("ISSC").asInt(), 0);  // an order's file is not the contract's
    EXPECT_EQ(f.CDS_Sub.recordCount(), 0);

    // High rights see every operator's contracts of the kind.
    FormPara1 = QStringLiteral("高权限");
    // The refresh picks up the changed rights. K4 of the other operator appears, K3 stays out by
    // its kind and K5 by its date.
    f.TBRafreshClick();
    EXPECT_EQ(listed(), (QStringList{"K1", "K2", "K4"}));

    // The panel filter narrows the rows without a query; Enter searches every date.
    f.ConNo->setText("k1");
    EXPECT_EQ(listed(), (QStringList{"K1"}));
    f.ConNo->setText("HT-K5");
    // K5 is 45 days old and was not loaded, so filtering the loaded rows can't find it. Enter
    // queries again without the date range.
    EXPECT_TRUE(listed().isEmpty());
    f.ConNoKeyPress(f.ConNo);
    EXPECT_EQ(listed(), (QStringList{"K5"}));
    // The text must be taken as a plain value. Spliced into the SQL, its quote would end the
    // string and 1=1 would match every row.
    f.ConNo->setText("x' or 1=1 --");
    f.ConNoKeyPress(f.ConNo);
    EXPECT_TRUE(listed().isEmpty());
}

TEST_P(ContractList, UnitsCurrenciesAndPricesShownOnlyWhenTheLinesAgree)
{
    struct Line {
        double qty, price;
        const char* unit;
        const char* currency;
    };
    struct Case {
        const char* id;
        QList<Line> lines;
        QVariant qty, unit, money, currency, price;
    };
    // U1 agrees in everything: 10 + 4 = 14 M and 25 + 10 = 35 USD. U2 mixes units and prices, so
    // quantity and price are null, but the money still adds up to 25 + 12 = 37. U3 mixes
    // currencies, so the money is null, and so is the price although both lines say 2.5. In U4 the
    // blank unit counts as a different unit, which blanks the quantity but leaves the money and
    // the price.
    const Case cases[] = {
        {"U1", {{10, 2.5, "M", "USD"}, {4, 2.5, "M", "USD"}}, 14.0, "M", 35.0, "USD", 2.5},
        {"U2", {{10, 2.5, "M", "USD"}, {4, 3, "KG", "USD"}}, {}, {}, 37.0, "USD", {}},
        {"U3", {{10, 2.5, "M", "USD"}, {4, 2.5, "M", "EUR"}}, 14.0, "M", {}, {}, {}},
        {"U4", {{10, 2.5, "M", "USD"}, {4, 2.5, "", "USD"}}, {}, {}, 35.0, "USD", 2.5},
    };
    for (const Case& c : cases) {
        contract(c.id, "外销", kMe);
        int n = 0;
        for (const Line& l : c.lines)
            line(QStringLiteral("%1-%2").arg(c.id).arg(++n), c.id, l.qty, l.price, l.unit, l.currency);
    }
    auto& f = open(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ASSERT_TRUE(focus(c.id));
        for (const auto& [field, want] : {std::pair{"PRTOrderQty", c.qty}, {"OrderUnit", c.unit}, {"ConMoney", c.money},
                                          {"PriceUnit", c.currency}, {"PRTPrice", c.price}}) {
            const db::DataField got = f.Order_Main.field(QString::fromLatin1(field));
            // Null is compared separately, because as text it would look the same as an empty
            // string.
            EXPECT_EQ(got.isNull(), want.isNull()) << field;
            if (!want.isNull())
                EXPECT_EQ(got.asString(), want.toString()) << field;
        }
    }
    // The footer adds no metres to kilograms and no dollars to euros.
    ui::GridColumn* qty = f.Tv1->columnByField("PRTOrderQty");
    ui::GridColumn* money = f.Tv1->columnByField("ConMoney");
    // U2 and U4 have no common unit and U3 has no common currency, so neither footer can show a
    // sum over all four contracts.
    EXPECT_TRUE(f.Tv1->footerValue(qty).isNull());
    EXPECT_TRUE(f.Tv1->footerValue(money).isNull());
    // With only U1 left by the filter the units and currencies agree, and the footer totals the
    // visible rows.
    f.ConNo->setText("HT-U1");
    EXPECT_DOUBLE_EQ(f.Tv1->footerValue(qty).toDouble(), 14);
    EXPECT_DOUBLE_EQ(f.Tv1->footerValue(money).toDouble(), 35);
}

TEST_P(ContractList, TabsByStatus)
{
    contract("S0", "内销", kMe, {});
    contract("S1", "内销", kMe, "0");
    contract("S2", "内销", kMe, "1");
    contract("S3", "内销", kMe, "2");
    auto& f = open(1);

    struct Case {
        int tab;
        QStringList ids;
        bool complete, reopen, edit, del;
    };
    // Tab 0 holds the open contracts, with status null or "0", tab 1 the completed ones with "1",
    // and tab 2 all of them, including "2". Completing, editing and deleting are offered on tab 0
    // and reopening on tab 1; tab 2 offers none of these.
    const Case cases[] = {
        {0, {"S0", "S1"}, true, false, true, true},
        {1, {"S2"}, false, true, false, false},
        {2, {"S0", "S1", "S2", "S3"}, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        f.cxTabControl1->setCurrentIndex(c.tab);
        EXPECT_EQ(listed(), c.ids);
        EXPECT_EQ(f.Tchk->isVisible(), c.complete);
        EXPECT_EQ(f.Tnochk->isVisible(), c.reopen);
        EXPECT_EQ(f.TBEdit->isVisible(), c.edit);
        EXPECT_EQ(f.TBDel->isVisible(), c.del);
        for (QAction* a : {f.TBAdd, f.ToolButton2, f.ToolButton1, f.TBExport, f.TBPrint, f.TBAttach})
            EXPECT_TRUE(a->isVisible());
    }
    EXPECT_EQ(f.Tchk->objectName(), "tchk");
    EXPECT_EQ(f.TBAttach->objectName(), "ToolButton5");
    // The loop ended on tab 2, the one tab of the three that lists both S3 and S2.
    ASSERT_TRUE(focus("S3"));
    EXPECT_EQ(f.Tv1->rowStyleRule()(f.Order_Main.recNo()), "cxStyle1");
    ASSERT_TRUE(focus("S2"));
    EXPECT_EQ(f.Tv1->rowStyleRule()(f.Order_Main.recNo()), "");
}

TEST_P(ContractList, OwnerRuleHoldsEvenWithHighRights)
{
    // High rights are needed for another operator's contract to be listed and focused at all.
    FormPara1 = QStringLiteral("高权限");
    contract("O1", "外销", kOther);
    line("O1-1", "O1", 1, 1);
    auto& f = open(0);
    ASSERT_TRUE(focus("O1"));

    f.TBEditClick();
    f.TBDelClick();
    // Exactly two messages: the delete is refused before its confirmation question is asked.
    EXPECT_EQ(dialogs.texts(), (QStringList{kContractNotOwner, kContractNotOwner}));
    EXPECT_EQ(dialogs.last().title, "提示");
    EXPECT_TRUE(entries.empty());
    EXPECT_EQ(count("select count(*) from JYOrderCon_Main"), 1);

    // Copy and view work on another's contract and say how the entry opens.
    f.ToolButton2Click();
    f.ToolButton1Click();
    f.TBAddClick();
    ASSERT_EQ(entries.size(), 3u);
    for (const ContractEntryCall& e : entries) {
        // makeEntry returns a plain pointer, and with no parent given the test has to free the
        // dialog.
        std::unique_ptr<TfrmConInPutBase> dialog(e.makeEntry(nullptr));
        EXPECT_EQ(dialog->objectName(), "frmConInPut");
    }
    // The entries are in click order: copy, view, add. The copy carries the source contract's id
    // and CopyMode 99, while add passes no id although O1 is still focused.
    EXPECT_EQ(entries[0].EditState, 1);
    EXPECT_EQ(entries[0].CopyMode, 99);
    EXPECT_EQ(entries[0].EditMainId, "O1");
    EXPECT_TRUE(entries[1].viewOnly);
    EXPECT_EQ(entries[1].CopyMode, 0);
    EXPECT_EQ(entries[2].EditState, 0);
    EXPECT_TRUE(entries[2].EditMainId.isEmpty());
}

TEST_P(ContractList, DeleteLogsPerKind)
{
    struct Case {
        int type;
        QString kind;
        bool logged;
    };
    const Case cases[] = {{0, "外销", true}, {1, "内销", false}, {-1, "加工", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        db.conn().execute("delete from SY_SysLog");
        contract("D1", c.kind, kMe);
        line("D1-1", "D1", 2, 3);
        contract("D2", c.kind, kMe);
        // F1 belongs to contract D1, F2 to contract D2, and F3 has D1's key but is an order's
        // file, so deleting D1 may remove F1 alone.
        db.conn().execute("insert into TP_File (TFID, WBID, TFType, FileName) values ('F1', 'D1', '合同', 'a.pdf'),"
                          " ('F2', 'D2', '合同', 'b.pdf'), ('F3', 'D1', '指示单', 'c.pdf')");
        auto& f = open(c.type);

        dialogs.answers = {ui::mrNo};
        ASSERT_TRUE(focus("D1"));
        f.TBDelClick();
        EXPECT_EQ(count("select count(*) from JYOrderCon_Main where MainId='D1'"), 1);

        // Forgets the first question, so that the texts checked below come from the second click
        // alone.
        dialogs.clear();
        dialogs.answers = {ui::mrYes};
        f.TBDelClick();
        EXPECT_EQ(dialogs.texts(), (QStringList{kContractAskDelete}));
        EXPECT_EQ(count("select count(*) from JYOrderCon_Main where MainId='D1'"), 0);
        EXPECT_EQ(count("select count(*) from JYOrderCon_Sub where MainId='D1'"), 0);
        // Its attachments go with it; another contract's and an order's file of that key stay.
        EXPECT_EQ(count("select count(*) from TP_File where TFID in ('F2', 'F3')"), 2);
        // Together with the count above this proves F1 is gone: two files remain, and they are F2
        // and F3.
        EXPECT_EQ(count("select count(*) from TP_File"), 2);
        EXPECT_EQ(listed(), (QStringList{"D2"}));
        // Deleting is logged for export contracts but not for the other two kinds, whereas
        // completing and reopening are logged for all three.
        if (c.logged)
            EXPECT_EQ(logRows(), (QList<QStringList>{{kMe, "销售合同", "外销合同删除", "合同号：HT-D1", "成功"}}));
        else
            EXPECT_TRUE(logRows().isEmpty());
        // The next round inserts the same ids again, so this round's rows must go first.
        db.conn().execute("delete from JYOrderCon_Main");
        db.conn().execute("delete from TP_File");
        dialogs.clear();
    }
}

TEST_P(ContractList, DeleteRefusedWhenLinesBecameOrders)
{
    contract("P1", "外销", kMe);
    line("P1-1", "P1", 2, 3);
    orderLineFrom("P1-1");
    auto& f = open(0);
    ASSERT_TRUE(focus("P1"));
    // The operator agrees, and the delete is still refused because a line of the contract is
    // referenced by an order line.
    dialogs.answers = {ui::mrYes};
    f.TBDelClick();
    EXPECT_EQ(dialogs.last().text, kContractHasOrders);
    EXPECT_EQ(count("select count(*) from JYOrderCon_Sub where MainId='P1'"), 1);
    EXPECT_EQ(listed(), (QStringList{"P1"}));
    EXPECT_TRUE(logRows().isEmpty());
}

TEST_P(ContractList, CompleteAndReopenWriteTheirLogRows)
{
    struct Case {
        int type;
        QString kind, done, undone;
    };
    const Case cases[] = {
        {0, "外销", "外销合同审核", "外销合同撤销审核"},
        {1, "内销", "内销合同审核", "内销合同撤销审核"},
        {-1, "加工", "加工合同审核", "加工合同撤销审核"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        db.conn().execute("delete from SY_SysLog");
        contract("C1", c.kind, kOther);  // no owner rule for the status
        // The contract belongs to the other operator. High rights bring it into the list, and
        // completing it then works without being its owner.
        FormPara1 = QStringLiteral("高权限");
        auto& f = open(c.type);
        ASSERT_TRUE(focus("C1"));
        f.TchkClick();
        EXPECT_EQ(dialogs.last().text, kContractCompleted);
        EXPECT_EQ(dialogs.last().title, "提示信息");
        EXPECT_EQ(count("select count(*) from JYOrderCon_Main where status='1'"), 1);
        EXPECT_TRUE(listed().isEmpty());  // refreshed: no longer open

        f.cxTabControl1->setCurrentIndex(1);
        ASSERT_TRUE(focus("C1"));
        f.TnochkClick();
        EXPECT_EQ(dialogs.last().text, kContractReopened);
        EXPECT_EQ(count("select count(*) from JYOrderCon_Main where status='0'"), 1);
        EXPECT_EQ(logRows(), (QList<QStringList>{{kMe, "销售合同", c.done, "合同号：HT-C1", "成功"},
                                                 {kMe, "销售合同", c.undone, "合同号：HT-C1", "成功"}}));

        // The search ignores the tab: a completed contract found there is not completed twice.
        db.conn().execute("update JYOrderCon_Main set status='1'");
        f.cxTabControl1->setCurrentIndex(0);
        f.ConNo->setText("HT-C1");
        f.ConNoKeyPress(f.ConNo);
        ASSERT_TRUE(focus("C1"));
        f.TchkClick();
        EXPECT_EQ(dialogs.last().text, kContractCompleteFailed);
        // Still the two rows from before: a failed completion writes no log row.
        EXPECT_EQ(logRows().size(), 2);
        f.ConNo->clear();
        db.conn().execute("delete from JYOrderCon_Main");
        dialogs.clear();
    }
}

TEST_P(ContractList, AmountInWordsFromRoundedTotal)
{
    struct Case {
        QVariant total;
        const char* digits;  // what is spelled
    };
    // The total is rounded before it is spelled, so floating-point residue isn't read out: 0.1 +
    // 0.2 is 0.30000000000000004 in a double but is spelled as 0.3. The tiny 1e-5 becomes 0 and
    // must not reach the speller in exponent form.
    const Case cases[] = {{12345.599999999, "12345.6"}, {1e-5, "0"}, {100.0, "100"}, {0.1 + 0.2, "0.3"}};
    for (const Case& c : cases)
        EXPECT_EQ(ContractAmountInWords(c.total), AmountToEnglishWords(c.digits).toUpper()) << c.digits;
    // Fixes the wording itself, since the loop above compares with the same speller the function
    // may rely on.
    EXPECT_TRUE(ContractAmountInWords(12345.599999999).simplified().endsWith("FORTY FIVE POINT SIX"));
    EXPECT_EQ(ContractAmountInWords(QVariant()), "");  // a contract without lines
}

TEST_P(ContractList, PrintedContractCarriesAmountInWords)
{
    // Printing looks for its templates in the Report folder under the host folder, so the
    // installed ones are copied there. The host folder is temporary, which lets the test delete
    // one later.
    ASSERT_TRUE(QDir(host.path()).mkpath("Report"));
    for (const char* t : {"外销合同", "内销合同", "客户加工合同"}) {
        const QString name = QString::fromUtf8(t) + ".rmf";
        ASSERT_TRUE(QFile::copy(QStringLiteral(INSTALLED_REPORT_DIR "/") + name, host.filePath("Report/" + name)));
    }
    contract("R1", "外销", kMe);
    line("R1-1", "R1", 10.5, 3.3);
    contract("R2", "加工", kMe);
    line("R2-1", "R2", 100, 1);

    report::RecordingPrintService printer;
    // Declared after the printer, so the redirection ends before the recorder is destroyed.
    report::ScopedPrintService scope(printer);
    auto& f = open(0);
    ASSERT_TRUE(focus("R1"));
    f.TBPrintClick();
    ASSERT_EQ(printer.jobs.size(), 1);
    // Runs of white space are collapsed, so a phrase is found even when the layout breaks it over
    // lines.
    const QString page = printer.jobs[0].document.pageTexts(0).join('\n').simplified();
    EXPECT_TRUE(page.contains("THIRTY FOUR POINT SIX FIVE")) << page.toStdString();  // 10.5 x 3.3 = 34.65
    EXPECT_TRUE(page.contains("PRICE TERM: FOB NINGBO")) << page.toStdString();
    // The price term joins PriceNote, FOB, with PriceNote10, which holds a space and the place of
    // departure. The place must be added once.
    EXPECT_FALSE(page.contains("NINGBO NINGBO")) << page.toStdString();
    EXPECT_EQ(f.CDS_Print.field("PriceNote10").asString(), " NINGBO");
    EXPECT_EQ(f.CDS_Print.field("COL").asString(), "COL:");

    // A long remark wraps and pushes the second remark and the signatures down, onto the
    // next page when it must; nothing of it is lost.
    QStringList words;
    for (int i = 1; i <= 400; ++i)
        words << QStringLiteral("W%1").arg(i);
    // The form isn't refreshed after this update, so the second print must read the remarks from
    // the database itself.
    db.conn().execute("update JYOrderCon_Main set condefnote2=:a, condefnote3='SECOND REMARK' where MainId='R1'",
                      {{"a", words.join(' ')}});
    f.TBPrintClick();
    ASSERT_EQ(printer.jobs.size(), 2);
    // The remark may run over several pages, so the text of all pages is joined before the order
    // of its parts is checked.
    QString all;
    for (int p = 0; p < printer.jobs[1].document.pageCount(); ++p)
        all += printer.jobs[1].document.pageTexts(p).join('\n') + '\n';
    all = all.simplified();
    EXPECT_TRUE(all.contains("W1 W2")) << all.toStdString();
    // The last word of the remark; a text cut off at the end would lack it.
    EXPECT_TRUE(all.contains("W400")) << all.toStdString();
    EXPECT_GT(all.indexOf("SECOND REMARK"), all.indexOf("W400"));
    EXPECT_GT(all.indexOf("THE SELLER:"), all.indexOf("SECOND REMARK"));
    // Leaves one job in the recorder, so the processing contract's print is the job at index 1.
    printer.jobs.removeLast();

    // This destroys the form that f refers to, so the rest of the test goes through the form
    // member.
    open(-1);
    ASSERT_TRUE(focus("R2"));
    form->TBPrintClick();
    ASSERT_EQ(printer.jobs.size(), 2);
    // One line of 100 at price 1 totals 100, which is spelled without decimals and closes with
    // ONLY.
    EXPECT_TRUE(printer.jobs[1].document.pageTexts(0).join('\n').simplified().contains("ONE HUNDRED ONLY"));

    // A missing template is named to the operator and nothing is printed.
    QFile::remove(host.filePath("Report/客户加工合同.rmf"));
    form->TBPrintClick();
    EXPECT_TRUE(dialogs.last().text.startsWith("没有找"));
    // Still two jobs, so the failed attempt sent nothing to the printer.
    EXPECT_EQ(printer.jobs.size(), 2);
}

}  // namespace

// Runs each test above once per backend, with the backend's name in the test name.
INSTANTIATE_TEST_SUITE_P(Drivers, ContractList, testing_support::allBackends(), testing_support::backendName);
