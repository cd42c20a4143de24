/*
 * Drives the export, domestic and processing contract dialogs as an operator would and checks what
 * their saves leave in JYOrderCon_Main and JYOrderCon_Sub. A test seeds rows by SQL, builds a
 * dialog, sets its edit state when a stored contract is to be opened, and hands run() a script.
 * The modal hook installed in SetUp plays that script inside showModal() and answers the pickers
 * that open on the way. The fixture's current and operate tell the hook which dialog to play and
 * how, while dialogs and listsOpened record what appeared.
 */
#include "module/common/BtnEdit.h"
#include "module/host/U_DataLink.h"
#include "module/orders/U_ConInPut.h"
#include "module/orders/U_ConInPutJG.h"
#include "module/orders/U_ConInPutNX.h"
#include "module/pickers/U_ZDYHelp.h"
#include "module/pickers/ZdyAttachBase.h"
#include "platform/ui/Host.h"
#include "platform/ui/ScriptedDialogs.h"
#include "tests/support/TestDb.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTableView>
#include <QToolButton>

#include <functional>
#include <memory>

// gtest finds PrintTo by the namespace of its argument, so it has to stand where QString is
// declared; the macros open Qt's namespace when Qt was built with one and expand to nothing
// otherwise.
QT_BEGIN_NAMESPACE
// Readable failures for Chinese texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

using testing_support::TestDb;

// One dialog variant with the values its saves are expected to store. make returns a bare pointer
// that the caller owns; the tests put it into a unique_ptr at once.
struct Kind {
    const char* name;
    std::function<TfrmConInPutBase*()> make;
    // Expected start of MainId. Domestic and processing share JN, so the prefix alone does not
    // tell those two apart; type does.
    const char* prefix;
    const char* type;
    // Expected in PriceUnit of a new line that the script gives no currency.
    const char* currency;
};

// The order matters: some tests choose a kind by index, 0 for export, 1 for domestic and 2 for
// processing.
const Kind kKinds[] = {
    {"export", [] { return new TfrmConInPut; }, "JW", "外销", "USD"},
    {"domestic", [] { return new TfrmConInPutNX; }, "JN", "内销", "RMB"},
    {"processing", [] { return new TfrmConInPutJG; }, "JN", "加工", "RMB"},
};

// Run on the embedded database and on the server: the screens' SQL must hold on both.
class ConInPut : public ::testing::TestWithParam<testing_support::Backend> {
protected:
    void SetUp() override
    {
        TEXTILE_REQUIRE_BACKEND(GetParam());
        // A temporary directory that goes away with the fixture stands in for the host folder;
        // TearDown resets the setting.
        ui::setHostFolder(host.path());
        // The dialogs work through this global link. It is opened on the same database as db, so
        // seeded rows reach them and their saves can be read back through db.conn().
        DataLink_Ombrelin = new TDataLink_Ombrelin(nullptr);
        DataLink_Ombrelin->ADOLink.open(db.connectionString());
        DName = QStringLiteral("李明");
        ConnStr = db.connectionString();  // the dictionary picker opens its own connection
        // The one customer to pick. Its short name is stored as 'YG ' with a trailing blank, while
        // the tests expect 'YG' in condefstr10.
        db.conn().execute(QStringLiteral(
            "insert into KH_Zdy_Attachment (ATID, Type, ZdyCode, ZdyName, zdyNameZ, DEFstr4, DEFNote2, DEFstr1, DEFstr3, Filler) "
            "values ('K1', 'KHName', 'C001', ' 宁波雅戈 ', 'YG ', '陈主管', '宁波市首南路2号', '0574-555', '0574-556', '李明')"));
        // Called for each form shown modally. Pickers opened by the script come through here again
        // while operate() is still running, so they are told apart by type first, and the contract
        // dialog is recognised by its address. Any other form is left without an answer.
        dialogs.onModal = [this](ui::Form& f) {
            if (auto* list = dynamic_cast<TfrmZDYHelp*>(&f)) {
                listsOpened << list->ZdyType;
                list->ClientDataSet1.first();
                // With no row to take, the list is cancelled as an operator would have to do.
                list->setModalResult(list->ClientDataSet1.isEmpty() ? ui::mrCancel : ui::mrOk);
            } else if (auto* picker = dynamic_cast<TfrmZdyAttachBase*>(&f)) {
                picker->CDS_HZ.first();
                picker->setModalResult(ui::mrOk);
            } else if (operate && &f == current) {
                operate();
                // Only closes the dialog once the script is over. Saving is done by clicking
                // TBSave within the script, so Cancel here discards nothing that was saved.
                f.setModalResult(ui::mrCancel);
            }
        };
    }
    void TearDown() override
    {
        // The dialogs are locals of the tests and already destroyed at this point, so none is left
        // to use the link. The other globals are emptied because they outlive the test.
        delete DataLink_Ombrelin;
        DName.clear();
        ConnStr.clear();
        ui::setHostFolder({});
    }

    // Opens the dialog modally and plays the operator inside it.
    void run(TfrmConInPutBase& d, std::function<void()> script)
    {
        // Has to be set before showModal(), which does not return until the hook has played the
        // script. The dialog itself is not destroyed, so a test can still read EditMainId
        // afterwards. An ASSERT inside a script leaves only the script, not the test.
        current = &d;
        operate = std::move(script);
        d.showModal();
        current = nullptr;
    }

    static void click(QAction* a) { a->trigger(); }
    static void pickCustomer(TfrmConInPutBase& d)
    {
        // Opens the customer picker through the field's button; the hook takes the first row,
        // C001.
        d.codeEdit(QStringLiteral("CustomerNoName"))->spinPart()->upButton()->click();
    }
    static void setCell(TfrmConInPutBase& d, int row, const char* field, const QVariant& v)
    {
        // Writes straight to the data set, past the grid's editor, so text typed by an operator is
        // not imitated here. The number cell test goes through the table model for that reason.
        d.Order_Sub.moveTo(row);
        d.Order_Sub.edit();
        d.Order_Sub.field(QString::fromLatin1(field)).setValue(v);
        d.Order_Sub.post();
    }
    // First column of the first row. No row and a NULL column both give a null QVariant, so a
    // non-null result proves that the row exists as well.
    QVariant value(const QString& sql)
    {
        db::Query q(db.conn());
        q.setSql(sql);
        q.open();
        return q.isEmpty() ? QVariant() : q.field(0).value();
    }
    int count(const QString& sql) { return value(sql).toInt(); }
    // The number the next draw of this prefix gives, without using it up.
    QString nextNumber(const QString& prefix, const QString& table, int length)
    {
        // The draw happens in a transaction that is rolled back, so the counter stays where it was
        // and the dialog's next save gets this same number. The result has to be read before the
        // rollback.
        db::Transaction tx(db.conn());
        db::Query q(db.conn());
        q.setSql(QStringLiteral("exec Get_SY_MaxBH '%1','%2',%3,1").arg(prefix, table).arg(length));
        q.open();
        const QString n = q.field(QStringLiteral("MaxBH")).trimmed();
        tx.rollback();
        return n;
    }

    QTemporaryDir host;
    // gtest builds a new fixture for each test, so the row counts below concern only what that
    // test wrote.
    TestDb db{GetParam()};
    ui::ScriptedDialogs dialogs;
    // The dialog the hook plays; null outside run(), so a script left over in operate is not
    // started again.
    TfrmConInPutBase* current = nullptr;
    std::function<void()> operate;
    // ZdyType of each dictionary list shown, in the order of opening.
    QStringList listsOpened;
};

// The first save inserts under newly drawn keys; the second finds EditMainId filled and must
// update. All three kinds save into one database, which the final count of distinct contract
// numbers relies on.
TEST_P(ConInPut, EachKindSavesANumberedContractAndASecondSaveUpdatesTheSameRows)
{
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        std::unique_ptr<TfrmConInPutBase> d(k.make());
        QString mainId, conNo;
        run(*d, [&] {
            // A placeholder: the real number is drawn by the save, not on opening.
            EXPECT_EQ(d->headerText("ConNo"), QStringLiteral("自动生成"));
            EXPECT_EQ(d->headerText("QtyNote"), QStringLiteral("+-3%"));
            EXPECT_EQ(d->headerText("ConPerson1"), QStringLiteral("李明"));
            pickCustomer(*d);
            EXPECT_EQ(d->headerText("condefstr10"), QStringLiteral("YG"));
            click(d->ToolButton1);
            setCell(*d, 0, "PRTOrderQty", 120.5);
            setCell(*d, 0, "PRTPrice", 3.2);
            setCell(*d, 0, "PRTHX", "H-01");
            click(d->ToolButton1);  // repeats the pattern and price, quantity left empty
            setCell(*d, 1, "PRTPrice", QVariant());
            click(d->TBSave);
            EXPECT_EQ(dialogs.last().text, QStringLiteral("保存成功！"));
            mainId = d->EditMainId;
            conNo = d->headerText("ConNo");
            // A change between the two saves. Finding PO-7 in the table shows that the second save
            // was written, and a header count of 1 shows that it added no row.
            d->setHeaderText("KHConNo", "PO-7");
            click(d->TBSave);
            EXPECT_EQ(dialogs.last().text, QStringLiteral("保存成功！"));
            EXPECT_EQ(d->EditMainId, mainId);
        });
        EXPECT_TRUE(mainId.startsWith(QLatin1String(k.prefix))) << mainId.toStdString();
        EXPECT_TRUE(conNo.startsWith(QLatin1String("XV")));
        EXPECT_EQ(conNo, conNo.toUpper());
        const QString where = QStringLiteral(" where MainId='%1'").arg(mainId);
        EXPECT_EQ(count("select count(*) from JYOrderCon_Main" + where), 1);
        EXPECT_EQ(value("select ConNo from JYOrderCon_Main" + where).toString(), conNo);
        EXPECT_EQ(value("select MPRTType from JYOrderCon_Main" + where).toString(), QString::fromUtf8(k.type));
        EXPECT_EQ(value("select Filler from JYOrderCon_Main" + where).toString(), QStringLiteral("李明"));
        EXPECT_EQ(value("select Editer from JYOrderCon_Main" + where).toString(), QStringLiteral("李明"));
        EXPECT_EQ(value("select KHConNo from JYOrderCon_Main" + where).toString(), QStringLiteral("PO-7"));
        EXPECT_EQ(value("select CustomerNo from JYOrderCon_Main" + where).toString(), QStringLiteral("C001"));
        // The script never touches the classification, so these are the defaults of a new
        // contract: 无弹, 染色 and 针织布 joined.
        EXPECT_EQ(value("select CPTanLi||CPRanYin||CPType from JYOrderCon_Main" + where).toString(),
                  QStringLiteral("无弹染色针织布"));
        EXPECT_EQ(count("select count(*) from JYOrderCon_Sub" + where), 2);
        EXPECT_EQ(count("select count(*) from JYOrderCon_Sub" + where + " and SubId like 'JB%'"), 2);
        EXPECT_EQ(value("select PRTOrderQty from JYOrderCon_Sub" + where + " and XHNo='1'").toDouble(), 120.5);
        EXPECT_EQ(value("select PRTOrderQty from JYOrderCon_Sub" + where + " and XHNo='2'").toDouble(), 0.0);
        EXPECT_FALSE(value("select PRTOrderQty from JYOrderCon_Sub" + where + " and XHNo='2'").isNull());
        EXPECT_FALSE(value("select PRTPrice from JYOrderCon_Sub" + where + " and XHNo='2'").isNull());
        EXPECT_EQ(value("select PRTHX from JYOrderCon_Sub" + where + " and XHNo='2'").toString(), "H-01");
        // A field nobody filled stays NULL, unlike the empty number cells, which become 0.
        EXPECT_TRUE(value("select SOrdDefNote1 from JYOrderCon_Sub" + where + " and XHNo='2'").isNull());
        EXPECT_EQ(value("select PriceUnit from JYOrderCon_Sub" + where + " and XHNo='1'").toString(),
                  QString::fromUtf8(k.currency));
    }
    EXPECT_EQ(count("select count(distinct ConNo) from JYOrderCon_Main"), 3);
}

// The dialog is saved as opened, with no customer picked. Contracts seeded in other tests carry
// condefstr10 'YG' so that they get past this check.
TEST_P(ConInPut, SaveRefusesWithoutCustomerShortName)
{
    TfrmConInPut d;
    run(d, [&] { click(d.TBSave); });
    EXPECT_EQ(dialogs.last().text, QStringLiteral("客户简称不能为空！"));
    EXPECT_EQ(count("select count(*) from JYOrderCon_Main"), 0);
}

TEST_P(ConInPut, CopyGetsNewKeysTheDefaultSellerNameAndKeepsTheCopiedSellerDetails)
{
    for (int kind : {0, 1}) {
        SCOPED_TRACE(kKinds[kind].name);
        // Both rounds seed the same keys, JWS, JBS1 and JBS2, so the rows of the round before must
        // go first.
        db.conn().execute(QStringLiteral("delete from JYOrderCon_Main"));
        db.conn().execute(QStringLiteral("delete from JYOrderCon_Sub"));
        db.conn().execute(QStringLiteral(
            "insert into JYOrderCon_Main (MainId, ConNo, MPRTType, SYRName, SYRCode, SYRAddress, BankNo, BankName,"
            " condefstr10, OrdDate, ConPerson1) values ('JWS', 'XVS', :k, 'OTHER CO', 'Z9', '杭州路9号', 'ACC-9',"
            " '杭州银行', 'YG', '2026-03-04', '王五')"),
            {{QStringLiteral("k"), QString::fromUtf8(kKinds[kind].type)}});
        db.conn().execute(QStringLiteral(
            "insert into JYOrderCon_Sub (SubId, MainId, XHNo, PRTCode, PRTOrderQty, PRTPrice) values "
            "('JBS1', 'JWS', '1', 'P1', 10, 2), ('JBS2', 'JWS', '2', 'P2', 20, 3)"));
        std::unique_ptr<TfrmConInPutBase> d(kKinds[kind].make());
        // EditState 1 with EditMainId opens the stored contract; CopyMode 99 on top turns it into
        // a copy. All three must be set before run() shows the dialog.
        d->EditState = 1;
        d->CopyMode = 99;
        d->EditMainId = QStringLiteral("JWS");
        run(*d, [&] {
            // The source says 'OTHER CO': the name is replaced by the dialog's default, while the
            // address and bank details below still come from the source.
            EXPECT_EQ(d->headerText("SYRName"), d->DefaultSeller);
            EXPECT_EQ(d->headerText("SYRAddress"), QStringLiteral("杭州路9号"));
            EXPECT_EQ(d->headerText("BankNo"), QStringLiteral("ACC-9"));
            EXPECT_EQ(d->headerText("BankName"), QStringLiteral("杭州银行"));
            click(d->TBSave);
        });
        EXPECT_EQ(dialogs.last().text, QStringLiteral("保存成功！"));
        // EditMainId must have moved to the new key, or the queries below would examine the source
        // contract instead of the copy.
        ASSERT_NE(d->EditMainId, QStringLiteral("JWS"));
        const QString where = QStringLiteral(" where MainId='%1'").arg(d->EditMainId);
        EXPECT_NE(value("select ConNo from JYOrderCon_Main" + where).toString(), QStringLiteral("XVS"));
        EXPECT_EQ(value("select ConPerson1 from JYOrderCon_Main" + where).toString(), QStringLiteral("李明"));
        EXPECT_EQ(value("select BankNo from JYOrderCon_Main" + where).toString(), QStringLiteral("ACC-9"));
        // The domestic seller's code is carried; the export seller has none stored.
        EXPECT_EQ(value("select isnull(SYRCode,'') from JYOrderCon_Main" + where).toString(),
                  kind == 1 ? QStringLiteral("Z9") : QString());
        // The order date is copied from the source, not replaced by the current day.
        EXPECT_TRUE(value("select OrdDate from JYOrderCon_Main" + where).toString().startsWith("2026-03-04"));
        // Both source lines begin with JBS, so excluding that pattern counts only lines that got
        // keys of their own.
        EXPECT_EQ(count("select count(*) from JYOrderCon_Sub" + where +
                        " and SubId like 'JB%' and SubId not like 'JBS%'"),
                  2);
        // The source keeps its two lines: copying must not move them to the new contract.
        EXPECT_EQ(count("select count(*) from JYOrderCon_Sub where MainId='JWS'"), 2);
    }
}

// Occupies the number the save is about to draw, then checks that the refusal leaves the dialog
// ready for another first save.
TEST_P(ConInPut, DuplicateNumberRollsBackKeepsTheScreenAndAFixedSaveSucceeds)
{
    const QString next = nextNumber("XV", "JYOrderCon_Main", 3);
    // Stored in lower case although the dialog draws upper case, so the duplicate check has to
    // ignore case.
    db.conn().execute(QStringLiteral("insert into JYOrderCon_Main (MainId, ConNo) values ('JX', :c)"),
                      {{QStringLiteral("c"), next.toLower()}});
    TfrmConInPutNX d;
    run(d, [&] {
        pickCustomer(d);
        click(d.ToolButton1);
        setCell(d, 0, "PRTOrderQty", 5);
        click(d.TBSave);
        EXPECT_EQ(dialogs.last().text, QStringLiteral("合同号重复!"));
        // Key and number are back to their unsaved state. Were the key kept, the next save would
        // try to update a contract that was never stored.
        EXPECT_TRUE(d.EditMainId.isEmpty());
        EXPECT_EQ(d.headerText("ConNo"), QStringLiteral("自动生成"));
        EXPECT_EQ(d.headerText("condefstr10"), QStringLiteral("YG"));
        EXPECT_EQ(d.Order_Sub.recordCount(), 1);
        // Only the seeded row JX: the refused header is not in the table.
        EXPECT_EQ(count("select count(*) from JYOrderCon_Main"), 1);
        // Frees the number, so the next save succeeds whether it draws the same one again or the
        // following one.
        db.conn().execute(QStringLiteral("update JYOrderCon_Main set ConNo='OLD' where MainId='JX'"));
        click(d.TBSave);
        EXPECT_EQ(dialogs.last().text, QStringLiteral("保存成功！"));
    });
    EXPECT_EQ(count("select count(*) from JYOrderCon_Main"), 2);
    EXPECT_EQ(count("select count(*) from JYOrderCon_Sub"), 1);
}

TEST_P(ConInPut, ALineThatFailsLeavesNoKeysBehindAndTheNextSaveInsertsAll)
{
    // The first new line will draw this SubId. A line of another contract already holds it, so
    // saving fails at the lines rather than at a check of the header.
    const QString nextLine = nextNumber("JB", "JYOrderCon_Sub", 4);
    db.conn().execute(QStringLiteral("insert into JYOrderCon_Sub (SubId, MainId) values (:s, 'ELSE')"),
                      {{QStringLiteral("s"), nextLine}});
    TfrmConInPut d;
    run(d, [&] {
        pickCustomer(d);
        click(d.ToolButton1);
        click(d.ToolButton1);
        click(d.TBSave);
        EXPECT_EQ(dialogs.last().text, QStringLiteral("保存失败！"));
        EXPECT_TRUE(d.EditMainId.isEmpty());
        // Both lines must have lost their keys, including any drawn before the failure. A line
        // with a leftover key would look already stored at the next save.
        for (int r = 0; r < 2; ++r) {
            d.Order_Sub.moveTo(r);
            EXPECT_TRUE(d.Order_Sub.field("SubId").trimmed().isEmpty());
        }
        db.conn().execute(QStringLiteral("delete from JYOrderCon_Sub where MainId='ELSE'"));
        click(d.TBSave);
        EXPECT_EQ(dialogs.last().text, QStringLiteral("保存成功！"));
    });
    EXPECT_EQ(count("select count(*) from JYOrderCon_Main"), 1);
    // Both lines were inserted by the second save, under the contract's final key.
    EXPECT_EQ(count(QStringLiteral("select count(*) from JYOrderCon_Sub where MainId='%1'").arg(d.EditMainId)), 2);
}

// Each case stores a classification by SQL, opens the contract and saves it untouched, so any
// difference comes from the dialog's own loading and saving.
TEST_P(ConInPut, ClassificationFollowsItsRules)
{
    struct Case {
        const char* tanLi;
        const char* ranYin;
        const char* type;
        // The three saved columns joined. In the last case 其他 + 其他 + 其他 becomes 无弹 + 其他 + 针织布:
        // only the middle part survives.
        const char* saved;
    };
    const Case cases[] = {
        {"弹力", "印花", "梭织布", "弹力印花梭织布"},
        {"无弹", "染色", "针织布", "无弹染色针织布"},
        {"其他", "其他", "其他", "无弹其他针织布"},  // unknown dyeing kept, unknown type back to the first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        // JW1 is inserted anew each round, and the final select has no where clause, so exactly
        // one contract may exist.
        db.conn().execute(QStringLiteral("delete from JYOrderCon_Main"));
        db.conn().execute(QStringLiteral("insert into JYOrderCon_Main (MainId, ConNo, condefstr10, CPTanLi, CPRanYin, "
                                         "CPType) values ('JW1', 'XV1', 'YG', :a, :b, :c)"),
                          {{"a", QString::fromUtf8(c.tanLi)}, {"b", QString::fromUtf8(c.ranYin)},
                           {"c", QString::fromUtf8(c.type)}});
        TfrmConInPut d;
        d.EditState = 1;
        d.EditMainId = QStringLiteral("JW1");
        run(d, [&] { click(d.TBSave); });
        EXPECT_EQ(dialogs.last().text, QStringLiteral("保存成功！"));
        EXPECT_EQ(value("select CPTanLi||CPRanYin||CPType from JYOrderCon_Main").toString(), QString::fromUtf8(c.saved));
    }
}

TEST_P(ConInPut, PickingASellerFillsItsDetailsFromItsLatestContractOfTheSameKind)
{
    // One entry with two names. The export dialog shows the Note and keeps ZDYName as the code;
    // the other kinds show ZDYName and have an empty code.
    db.conn().execute(QStringLiteral("insert into KH_Zdy (ZDYNo, ZDYName, Type, Note) values "
                                     "('Z1', '锦华纺织', 'OrdDefStr2', 'JINHUA CO')"));
    // A1 and A2 differ in FillTime, so 'old' must lose to the later contract. A3 is of another
    // kind, and its details may appear only in the domestic dialog.
    db.conn().execute(QStringLiteral(
        "insert into JYOrderCon_Main (MainId, MPRTType, SYRName, SYRAddress, BankNo, FillTime) values "
        "('A1', '外销', 'JINHUA CO', 'old', 'old', '2025-01-01 00:00:00.000'), "
        "('A2', '外销', 'JINHUA CO', 'EN-ADDR', 'EN-BANK', '2026-01-01 00:00:00.000'), "
        "('A3', '内销', '锦华纺织', 'CN-ADDR', 'CN-BANK', '2026-01-01 00:00:00.000')"));
    struct Case {
        // Index into kKinds.
        int kind;
        const char* text;
        const char* code;
        const char* address;
        const char* bank;
    };
    const Case cases[] = {
        {0, "JINHUA CO", "锦华纺织", "EN-ADDR", "EN-BANK"},
        {1, "锦华纺织", "", "CN-ADDR", "CN-BANK"},
        {2, "锦华纺织", "", "", ""},  // never used in a processing contract: emptied
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(kKinds[c.kind].name);
        std::unique_ptr<TfrmConInPutBase> d(kKinds[c.kind].make());
        listsOpened.clear();
        run(*d, [&] {
            // Typed beforehand to show that picking overwrites the address, even with nothing in
            // the processing case.
            d->setHeaderText("SYRAddress", "typed");
            d->codeEdit("SYRName")->spinPart()->upButton()->click();
            // The click opened exactly one list, of this type; listsOpened is cleared each round
            // for this comparison.
            EXPECT_EQ(listsOpened, QStringList{"OrdDefStr2"});
            EXPECT_EQ(d->headerText("SYRName"), QString::fromUtf8(c.text));
            EXPECT_EQ(d->codeEdit("SYRName")->CodeText, QString::fromUtf8(c.code));
            EXPECT_EQ(d->headerText("SYRAddress"), QString::fromUtf8(c.address));
            EXPECT_EQ(d->headerText("BankNo"), QString::fromUtf8(c.bank));
        });
    }
}

TEST_P(ConInPut, RemovingLines)
{
    db.conn().execute(QStringLiteral("insert into JYOrderCon_Main (MainId, ConNo, condefstr10) values ('JW1', 'XV1', 'YG')"));
    db.conn().execute(QStringLiteral("insert into JYOrderCon_Sub (SubId, MainId, XHNo) values ('JB1', 'JW1', '1'), "
                                     "('JB2', 'JW1', '2')"));
    // Sorddefstr10 holds the contract line's SubId, which links JB1 to a production order line and
    // keeps it from being deleted.
    db.conn().execute(QStringLiteral("insert into JYOrder_Sub (SubId, MainId, Sorddefstr10) values ('S1', 'M1', 'JB1')"));
    TfrmConInPut d;
    d.EditState = 1;
    d.EditMainId = QStringLiteral("JW1");
    run(d, [&] {
        click(d.ToolButton1);  // never saved: removed without a question
        ASSERT_EQ(d.Order_Sub.recordCount(), 3);
        EXPECT_EQ(d.Order_Sub.field("XHNo").trimmed(), QStringLiteral("3"));
        dialogs.clear();
        click(d.ToolButton2);
        // The dialog record was cleared just before, so empty means that no question was asked for
        // this line.
        EXPECT_TRUE(dialogs.shown.empty());
        EXPECT_EQ(d.Order_Sub.recordCount(), 2);

        d.Tv1->setFocusedRow(0);  // a production order was made from it
        click(d.ToolButton2);
        EXPECT_EQ(dialogs.last().text, QStringLiteral("此明细已下生产指示单，不能删除！"));
        EXPECT_EQ(d.Order_Sub.recordCount(), 2);

        // JB2 is stored but has no production order, so it gets the question: the first answer,
        // No, keeps it.
        d.Tv1->setFocusedRow(1);
        dialogs.answers = {ui::mrNo};
        click(d.ToolButton2);
        EXPECT_EQ(dialogs.last().text, QStringLiteral("确定要删除数据吗？"));
        EXPECT_EQ(d.Order_Sub.recordCount(), 2);
        click(d.ToolButton2);  // the script is used up: Yes
        EXPECT_EQ(d.Order_Sub.recordCount(), 1);
    });
    // The script never clicks TBSave, so a confirmed deletion is written to the table at once, not
    // at the next save.
    EXPECT_EQ(count("select count(*) from JYOrderCon_Sub where SubId='JB2'"), 0);
    EXPECT_EQ(count("select count(*) from JYOrderCon_Sub where SubId='JB1'"), 1);
}

// Runs five inputs through each of the three dialogs, checking the cell right after typing and the
// table after the save.
TEST_P(ConInPut, NumberCellsTakeNumbersAndAnEmptyCellSavesZero)
{
    db.conn().execute(QStringLiteral("insert into JYOrderCon_Main (MainId, ConNo, condefstr10) values ('J1', 'XV1', 'YG')"));
    db.conn().execute(QStringLiteral(
        "insert into JYOrderCon_Sub (SubId, MainId, XHNo, PRTOrderQty, PRTPrice) values ('JB1', 'J1', '1', 8, 3.5)"));
    struct Case {
        const char* field;
        const char* typed;
        const char* message;  // empty: taken
        QVariant cell;        // in the grid after typing
        double saved;         // -1: the save is refused
    };
    // ' 12.5 ' is taken without its blanks; 十米 is refused on entry and the cell stays at 8. A
    // negative number is accepted by the cell and stopped only by the save.
    const Case cases[] = {
        {"PRTPrice", "", "", QVariant(), 0},
        {"PRTOrderQty", " 12.5 ", "", 12.5, 12.5},
        {"PRTOrderQty", "十米", "“十米”不是有效的数字！", 8.0, 8},
        {"PRTOrderQty", "-5", "", -5.0, -1},
        {"PRTPrice", "-0.1", "", -0.1, -1},
    };
    for (const Kind& k : kKinds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(k.name) + " " + c.field + " " + c.typed);
            // Puts back 8 and 3.5, since the round before may have saved other values into the
            // same line.
            db.conn().execute(QStringLiteral("update JYOrderCon_Sub set PRTOrderQty=8, PRTPrice=3.5"));
            std::unique_ptr<TfrmConInPutBase> d(k.make());
            d->EditState = 1;
            d->EditMainId = QStringLiteral("J1");
            dialogs.clear();
            run(*d, [&] {
                ui::GridColumn* col = d->Tv1->columnByField(QString::fromLatin1(c.field));
                EXPECT_EQ(col->editor(), ui::EditorKind::Number);
                QAbstractItemModel* m = d->Tv1->table()->model();
                // Sends the text through the grid's model with the edit role, as its editor would,
                // so the checks on typed text apply; setCell would go round them.
                m->setData(m->index(0, col->index()), QString::fromUtf8(c.typed), Qt::EditRole);
                EXPECT_EQ(dialogs.texts(), *c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{});
                d->Order_Sub.first();
                const db::DataField cell = d->Order_Sub.field(QString::fromLatin1(c.field));
                // The export grid stores an emptied cell as 0 at once; the others at the save.
                if (c.cell.isNull() && !d->design().storeCellsAtOnce)
                    EXPECT_TRUE(cell.isNull());
                else
                    EXPECT_DOUBLE_EQ(cell.asFloat(), c.cell.toDouble());
                click(d->TBSave);
            });
            const QVariant saved = value(QStringLiteral("select %1 from JYOrderCon_Sub").arg(c.field));
            // The refused save must leave the table as it was: 3.5 for the price, 8 for the
            // quantity.
            if (c.saved < 0) {
                EXPECT_TRUE(dialogs.last().text.endsWith(QStringLiteral("不能为负数！")));
                EXPECT_DOUBLE_EQ(saved.toDouble(), QString::fromLatin1(c.field) == "PRTPrice" ? 3.5 : 8);
            } else {
                EXPECT_EQ(dialogs.last().text, QStringLiteral("保存成功！"));
                // Needed for the emptied price, where a NULL would also read as 0 in the next
                // comparison.
                EXPECT_FALSE(saved.isNull());
                EXPECT_DOUBLE_EQ(saved.toDouble(), c.saved);
            }
        }
    }
}

}  // namespace

namespace {

// Another station deletes the contract while it is open here: the save is refused instead of
// writing the contract again without its filler.
TEST_P(ConInPut, SavingAContractDeletedMeanwhileIsRefused)
{
    // Header and line are both seeded, so that the final counts can show that neither was written
    // again.
    db.conn().execute(QStringLiteral(
        "insert into JYOrderCon_Main (MainId, ConNo, MPRTType, condefstr10, Filler) values "
        "('JWD', 'XVD', '外销', 'YG', '王五');"
        "insert into JYOrderCon_Sub (SubId, MainId, XHNo, PRTCode, PRTOrderQty) values ('JBD1', 'JWD', '1', 'P1', 10)"));
    TfrmConInPut d;
    d.EditState = 1;
    d.EditMainId = QStringLiteral("JWD");
    run(d, [&] {
        // Runs inside the script, when the dialog has already loaded the contract, so the save
        // meets a key whose row is gone.
        db.conn().execute(QStringLiteral(
            "delete from JYOrderCon_Sub where MainId='JWD'; delete from JYOrderCon_Main where MainId='JWD'"));
        click(d.TBSave);
        EXPECT_EQ(dialogs.last().text, QStringLiteral("该合同已被删除，不能保存！"));
        // The dialog keeps its key and number after this refusal, unlike a failed first save,
        // where both go back to their unsaved state.
        EXPECT_EQ(d.EditMainId, QStringLiteral("JWD"));
        EXPECT_EQ(d.headerText("ConNo"), QStringLiteral("XVD"));
    });
    EXPECT_EQ(count("select count(*) from JYOrderCon_Main"), 0);
    EXPECT_EQ(count("select count(*) from JYOrderCon_Sub"), 0);
}

}  // namespace

// Runs each test above once for each backend that allBackends() lists, with backendName supplying
// the name suffix.
INSTANTIATE_TEST_SUITE_P(Drivers, ConInPut, testing_support::allBackends(), testing_support::backendName);
