/*
 * Drives the yarn contract entry form and the contract list against a fresh database and checks
 * the heads and lines they leave in ContractSX_Main and ContractSX_Sub. Tests seed rows by SQL,
 * call the button handlers directly, then read the outcome from the tables and from the last
 * scripted message. An entry form opened by the list goes through the modal hook, which logs its
 * keys in shown and then lets operate play the operator. A contract number may belong to several
 * heads, so the checks tell contracts apart by MainId.
 */
#include "module/common/U_Fun.h"
#include "module/host/U_DataLink.h"
#include "module/purchasing/U_ClothContractInPutSXMX.h"
#include "module/purchasing/U_ClothContractListHZ.h"
#include "platform/report/PrintService.h"
#include "platform/ui/Host.h"
#include "platform/ui/ScriptedDialogs.h"
#include "tests/support/TestDb.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace {

using testing_support::TestDb;

class YarnContracts : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui::setHostFolder(host.path());
        DataLink_Ombrelin = new TDataLink_Ombrelin(nullptr);
        DataLink_Ombrelin->ADOLink.open(db.connectionString());
        DName = QStringLiteral("周敏");
        // The rights word is a global that the screens read; a "1" left over from another test
        // would hide prices here, so it is cleared before and after each test.
        FormPara1.clear();
        dialogs.onModal = [this](ui::Form& f) {
            if (auto* entry = dynamic_cast<TfrmClothConInPutBase*>(&f)) {
                // The log entry is written before operate runs, so operate already finds its own
                // form counted in shown. Opening SM2 for editing logs "SM2/M-02/0", with the copy
                // mode last.
                shown << QStringLiteral("%1/%2/%3").arg(entry->EditMainId, entry->EditConNo).arg(entry->CopyMode);
                if (operate)
                    operate(*entry);
            }
        };
    }
    void TearDown() override
    {
        // The list is destroyed while the data link it was opened on still exists.
        list.reset();
        DName.clear();
        FormPara1.clear();
        ui::setHostFolder({});
        delete DataLink_Ombrelin;
    }

    int count(const QString& sql) { return int(db.conn().select(sql).toInt(0, 0)); }
    QString text(const QString& sql) { return db.conn().select(sql).text(0, 0); }
    db::RowSet rows(const QString& sql) { return db.conn().select(sql); }

    // A head registered dayOffset days ago with one line per quantity.
    void contract(const QString& mainId, const QString& conNo, const QString& supplier, int dayOffset = 0)
    {
        // dayOffset is added to today, so -20 gives a contract of twenty days ago, at 09:00. The
        // Filler differs from the operator set in SetUp, which lets a test see whose name a later
        // save records.
        db.conn().execute("insert into ContractSX_Main (MainId, ConNo, QDTime, CompanyName, QDPalce, ConTK3, FactoryNoName,"
                          " Filler, FillTime) values (:m, :c, :d, '欧柏林', '', '纸箱', :s, '王五', :d)",
                          {{"m", mainId}, {"c", conNo}, {"s", supplier},
                           {"d", db::toDbDateTime(QDateTime(QDate::currentDate().addDays(dayOffset), QTime(9, 0)))}});
    }
    void line(const QString& subId, const QString& mainId, double qty, double price)
    {
        db.conn().execute("insert into ContractSX_Sub (SubId, MainId, C_CodeName, C_Qty, C_Unit, Price, PriceUnit)"
                          " values (:s, :m, '全棉纱40S', :q, 'Kg', :p, 'RMB')",
                          {{"s", subId}, {"m", mainId}, {"q", qty}, {"p", price}});
    }

    // The new row is the current one after the button click, so the edit that follows fills it. A
    // price left out is passed as a null value, not as 0.
    static void addLine(TfrmClothConInPutBase& f, const QString& supplier, const QVariant& qty,
                        const QVariant& price = QVariant(), const QString& unit = "Kg")
    {
        f.ToolButton1Click();
        f.Order_Sub.edit();
        f.Order_Sub.field("FactoryNoName").setValue(supplier);
        f.Order_Sub.field("C_CodeName").setValue("全棉纱40S");
        f.Order_Sub.field("C_Code").setValue("SX01");
        f.Order_Sub.field("C_Qty").setValue(qty);
        f.Order_Sub.field("Price").setValue(price);
        f.Order_Sub.field("C_Unit").setValue(unit);
        f.Order_Sub.post();
    }
    // Makes the line current as well as finding it; with several lines this has to come before
    // setLine, which edits whichever row is current.
    static bool lineOf(TfrmClothConInPutBase& f, const QString& subId)
    {
        return f.Order_Sub.locate({"SubId"}, {subId});
    }
    static void setLine(TfrmClothConInPutBase& f, const QString& field, const QVariant& v)
    {
        f.Order_Sub.edit();
        f.Order_Sub.field(field).setValue(v);
        f.Order_Sub.post();
    }

    TfrmClothContractListHZ& openList()
    {
        // A second call replaces the earlier list, so references returned before it are no longer
        // valid. The unique_ptr owns the form, hence no freeing on close.
        list = std::make_unique<TfrmClothContractListHZ>();
        list->setFreeOnClose(false);
        list->FormShow();
        return *list;
    }
    QStringList listed()
    {
        QStringList ids;
        for (int r = 0; r < list->Order_Main.recordCount(); ++r)
            ids << list->Order_Main.text(r, list->Order_Main.indexOf(u"SubId"));
        // Sorted, so that the comparisons do not depend on the order of the grid.
        ids.sort();
        return ids;
    }

    TestDb db;
    QTemporaryDir host;
    ui::ScriptedDialogs dialogs;
    std::unique_ptr<TfrmClothContractListHZ> list;
    QStringList shown;
    std::function<void(TfrmClothConInPutBase&)> operate;
};

TEST_F(YarnContracts, SaveSplitsTheSuppliersIntoHeads)
{
    TfrmClothContractInPutSXMX f;
    f.FormShow();
    EXPECT_EQ(f.headerText("QDPalce"), "绍兴柯桥");  // the default signing place
    f.setHeaderText("ConNo", "M-01");
    f.setHeaderText("ConTK3", "纸箱包装");
    addLine(f, "江阴华西", 1000, 26);
    addLine(f, "无锡一棉", 500);  // no price: stored as 0
    addLine(f, "江阴华西", 200, 27, "M");
    f.TBSaveClick();
    ASSERT_EQ(dialogs.last().text, "保存成功！");
    // The modal result is what tells a caller that the entry was saved and not just closed.
    EXPECT_EQ(f.modalResult(), ui::mrOk);

    const db::RowSet saved =
        rows("select M.MainId, M.ConNo, M.FactoryNoName, M.Filler, M.QDPalce, M.ConTK3, M.DeliveryDate, M.QDTime,"
             " S.Price, S.C_Code, S.C_Unit from ContractSX_Main M inner join ContractSX_Sub S on S.MainId=M.MainId"
             " order by S.SubId");
    ASSERT_EQ(saved.rowCount(), 3);
    // Rows are read by SubId and compared in the order of entry, which relies on the keys rising
    // from line to line.
    const char* suppliers[] = {"江阴华西", "无锡一棉", "江阴华西"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(saved.text(i, 0).startsWith("SM"));
        EXPECT_EQ(saved.text(i, 1), "M-01");
        EXPECT_EQ(saved.text(i, 2), QString::fromUtf8(suppliers[i]));
        EXPECT_EQ(saved.text(i, 3), "周敏");
        EXPECT_EQ(saved.text(i, 4), "绍兴柯桥");
        EXPECT_EQ(saved.text(i, 5), "纸箱包装");
        EXPECT_TRUE(saved.isNull(i, 6));  // delivery date not ticked
        EXPECT_FALSE(saved.isNull(i, 7));
        EXPECT_EQ(saved.text(i, 9), "SX01");
    }
    EXPECT_DOUBLE_EQ(saved.toFloat(1, 8), 0);
    // Three heads for two suppliers: the two lines of the first supplier are not merged under one
    // head.
    EXPECT_EQ(count("select count(distinct MainId) from ContractSX_Sub"), 3);
}

TEST_F(YarnContracts, EditWritesTheOpenedContractOnly)
{
    contract("SM1", "M-01", "江阴华西");
    line("SS1", "SM1", 1000, 26);
    contract("SM2", "M-01", "无锡一棉");  // entered on its own, with the same number
    line("SS2", "SM2", 500, 22);

    TfrmClothContractInPutSXMX f;
    // State and keys have to be set before FormShow, which loads the contract by them.
    f.EditState = 1;
    f.EditMainId = "SM2";
    f.EditConNo = "M-01";
    f.FormShow();
    // Both heads carry M-01, so a load by number would bring two lines; one line shows that MainId
    // decided.
    ASSERT_EQ(f.Order_Sub.recordCount(), 1);
    EXPECT_EQ(f.Order_Sub.field("SubId").trimmed(), "SS2");
    f.setHeaderText("ConTK3", "编织袋");
    f.setHeaderText("ConNo", "M-01A");
    // A supplier other than the head's own: the save has to give this line a new head with the
    // changed number and terms.
    addLine(f, "常州纱厂", 50, 22);
    f.TBSaveClick();
    ASSERT_EQ(dialogs.last().text, "保存成功！");

    // The other contract of the number is as it was.
    const db::RowSet other = rows("select ConNo, ConTK3, FactoryNoName, Editer from ContractSX_Main where MainId='SM1'");
    EXPECT_EQ(other.text(0, 0), "M-01");
    EXPECT_EQ(other.text(0, 1), "纸箱");
    EXPECT_EQ(other.text(0, 2), "江阴华西");
    EXPECT_TRUE(other.text(0, 3).isEmpty());
    EXPECT_EQ(text("select MainId from ContractSX_Sub where SubId='SS1'"), "SM1");
    // The opened one and the head of its new line carry the new terms.
    const db::RowSet own = rows("select Filler, Editer from ContractSX_Main where MainId='SM2' and ConNo='M-01A'"
                                " and ConTK3='编织袋'");
    ASSERT_EQ(own.rowCount(), 1);
    // An edit leaves the Filler of the existing head and records the operator in Editer; the new
    // head below has the operator as its Filler.
    EXPECT_EQ(own.text(0, 0), "王五");
    EXPECT_EQ(own.text(0, 1), "周敏");
    EXPECT_EQ(text("select M.Filler from ContractSX_Main M inner join ContractSX_Sub S on S.MainId=M.MainId"
                   " where M.ConNo='M-01A' and M.ConTK3='编织袋' and M.FactoryNoName='常州纱厂' and S.C_Qty=50"),
              "周敏");
    // Splitting lines over heads must not leave a head without lines.
    EXPECT_EQ(count("select count(*) from ContractSX_Main M where not exists"
                    " (select 1 from ContractSX_Sub S where S.MainId=M.MainId)"),
              0);
}

TEST_F(YarnContracts, AHeadNeverHoldsTwoSuppliers)
{
    // Two lines under one head, as older data may have them.
    contract("SM1", "M-01", "江阴华西");
    line("SS1", "SM1", 1000, 26);
    line("SS2", "SM1", 500, 22);
    TfrmClothContractInPutSXMX f;
    f.EditState = 1;
    f.EditMainId = "SM1";
    f.FormShow();
    // Two lines are loaded, so SS2 has to be made current before its supplier is changed.
    ASSERT_TRUE(lineOf(f, "SS2"));
    setLine(f, "FactoryNoName", "无锡一棉");
    f.TBSaveClick();
    ASSERT_EQ(dialogs.last().text, "保存成功！");
    EXPECT_EQ(text("select MainId from ContractSX_Sub where SubId='SS1'"), "SM1");
    const QString moved = text("select MainId from ContractSX_Sub where SubId='SS2'");
    // The changed line moves to a head of its own. Renaming the supplier on SM1 instead would have
    // changed SS1 along with it.
    EXPECT_NE(moved, "SM1");
    EXPECT_EQ(text("select FactoryNoName from ContractSX_Main where MainId='" + moved + "'"), "无锡一棉");
    EXPECT_EQ(text("select FactoryNoName from ContractSX_Main where MainId='SM1'"), "江阴华西");
}

TEST_F(YarnContracts, SaveRefusals)
{
    struct Case {
        const char* what;
        std::function<void(TfrmClothConInPutBase&)> change;
        const char* message;
    };
    // Each change spoils one thing in an entry that is otherwise complete, so the message can be
    // put down to that field. A number of one blank counts as empty.
    const Case cases[] = {
        {"no number", [](TfrmClothConInPutBase& f) { f.setHeaderText("ConNo", " "); }, "合同编号不能为空！"},
        {"no lines", [](TfrmClothConInPutBase& f) { f.Order_Sub.emptyDataSet(); }, "明细不能为空！"},
        {"no quantity", [](TfrmClothConInPutBase& f) { setLine(f, "C_Qty", QVariant()); }, "数量不能为空!"},
        {"no unit", [](TfrmClothConInPutBase& f) { setLine(f, "C_Unit", ""); }, "数量单位不能为空!"},
        {"no supplier", [](TfrmClothConInPutBase& f) { setLine(f, "FactoryNoName", ""); }, "供方不能为空!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new form for each case, so that no spoiled value carries over into the next one.
        TfrmClothContractInPutSXMX f;
        f.FormShow();
        f.setHeaderText("ConNo", "M-01");
        addLine(f, "江阴华西", 10, 1);
        c.change(f);
        f.TBSaveClick();
        EXPECT_EQ(dialogs.last().text, QString::fromUtf8(c.message));
        // The head count would show a save that wrote the head before it checked the lines.
        EXPECT_EQ(count("select count(*) from ContractSX_Main"), 0);
    }
}

TEST_F(YarnContracts, ArrivedYarnKeepsNumberSupplierAndPrice)
{
    contract("SM1", "M-01", "江阴华西");
    line("SS1", "SM1", 1000, 26);
    // One arrival row and its stock record are enough to make the line count as arrived; they are
    // written by SQL, without the arrival screen.
    db.conn().execute("insert into ContractSX_Sub_Mx (MxId, SubId, DHType, MxQty) values ('QM1', 'SS1', '前加工', 100)");
    db.conn().execute("insert into ContractSX_Cloth_DH (DHId, MainId, SubId, DHType) values ('QD1', 'SM1', 'SS1', '前加工')");
    struct Case {
        const char* what;
        std::function<void(TfrmClothConInPutBase&)> change;
        const char* message;
    };
    // Number and price are refused once yarn has arrived, while the terms may still change. The
    // case that saves comes last, so the refused ones start from the contract as seeded.
    const Case cases[] = {
        {"number", [](TfrmClothConInPutBase& f) { f.setHeaderText("ConNo", "M-09"); }, "已经到货不能修改合同编号!"},
        {"price", [](TfrmClothConInPutBase& f) { setLine(f, "Price", 30); }, "已到货的明细不能修改供方、数量单位和单价!"},
        {"terms", [](TfrmClothConInPutBase& f) { f.setHeaderText("ConTK3", "编织袋"); }, "保存成功！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TfrmClothContractInPutSXMX f;
        f.EditState = 1;
        f.EditMainId = "SM1";
        f.EditConNo = "M-01";
        f.FormShow();
        c.change(f);
        f.TBSaveClick();
        EXPECT_EQ(dialogs.last().text, QString::fromUtf8(c.message));
    }
    // The terms went through and the number is still the old one, so the refused change was not
    // carried along by the later save.
    EXPECT_EQ(text("select ConNo from ContractSX_Main"), "M-01");
    EXPECT_EQ(text("select ConTK3 from ContractSX_Main"), "编织袋");

    // With a payable on the arrival the supplier picker stays shut.
    db.conn().execute("insert into YF_Money_CR (YFID, YFTypeId, FactoryName) values ('PF1', 'QM1', '江阴华西')");
    TfrmClothContractInPutSXMX f;
    f.EditState = 1;
    f.EditMainId = "SM1";
    f.FormShow();
    addLine(f, "", 5);  // a new line of the same contract is covered too
    // Forms shown earlier are dropped from the record, so the emptiness check below speaks for
    // this click alone.
    dialogs.modalForms.clear();
    f.LineButtonClick("FactoryNoName");
    EXPECT_EQ(dialogs.last().text, "已经产生应付款不能修改供应商!");
    EXPECT_TRUE(dialogs.modalForms.isEmpty());
}

TEST_F(YarnContracts, CopySavesTheLinesAsANewContract)
{
    contract("SM1", "M-01", "江阴华西");
    line("SS1", "SM1", 1000, 26);
    contract("SM9", "M-01", "无锡一棉");  // another contract of the same number: not copied
    line("SS9", "SM9", 500, 22);
    TfrmClothContractInPutSXMX f;
    f.EditState = 1;
    f.EditMainId = "SM1";
    f.EditConNo = "M-01";
    f.CopyMode = 1;
    f.FormShow();
    EXPECT_TRUE(f.headerText("ConNo").isEmpty());
    // Without a key the form no longer points at SM1, so the save adds a contract instead of
    // rewriting the source.
    EXPECT_TRUE(f.EditMainId.isEmpty());
    // A copy has to be given a number first; the refusal leaves the form usable, and the same form
    // saves below.
    f.TBSaveClick();
    EXPECT_EQ(dialogs.last().text, "合同编号不能为空！");
    f.setHeaderText("ConNo", "M-02");
    f.TBSaveClick();
    ASSERT_EQ(dialogs.last().text, "保存成功！");
    // SS1, SS9 and the one copied line. Copying by number would have taken SS9 too and made four.
    EXPECT_EQ(count("select count(*) from ContractSX_Sub"), 3);
    EXPECT_EQ(count("select count(*) from ContractSX_Main where ConNo='M-02' and MainId<>'SM1'"), 1);
    EXPECT_EQ(count("select count(*) from ContractSX_Main M inner join ContractSX_Sub S on S.MainId=M.MainId"
                    " where M.ConNo='M-02' and M.FactoryNoName='江阴华西' and S.C_Qty=1000"),
              1);
    EXPECT_EQ(text("select ConNo from ContractSX_Main where MainId='SM1'"), "M-01");
}

TEST_F(YarnContracts, ListDatesSearchEntryAndDelete)
{
    contract("SM1", "M-01", "江阴华西");
    line("SS1", "SM1", 1000, 26);
    line("SS2", "SM1", 500, 22);
    contract("SM2", "M-02", "无锡一棉", -20);  // registered before the week shown
    line("SS3", "SM2", 10, 1);

    auto& f = openList();
    EXPECT_EQ(listed(), (QStringList{"SS1", "SS2"}));
    f.ConNoM->setText("M-");  // the filter; Enter with 2 characters does nothing
    f.conPress();
    EXPECT_EQ(listed(), (QStringList{"SS1", "SS2"}));
    // With the third character the search runs and reaches past the week shown: SS3, twenty days
    // old, joins the list.
    f.ConNoM->setText("M-0");
    f.conPress();
    EXPECT_EQ(listed(), (QStringList{"SS1", "SS2", "SS3"}));

    ASSERT_TRUE(f.Order_Main.locate({"SubId"}, {"SS3"}));
    f.TBEditClick();
    f.ToolButton1Click();
    EXPECT_EQ(shown, (QStringList{"SM2/M-02/0", "//1"}));  // a copy starts without keys

    // A head whose lines arrived stays whole.
    db.conn().execute("insert into ContractSX_Sub_Mx (MxId, SubId, DHType, MxQty) values ('QM1', 'SS2', '前加工', 100)");
    // SS1 itself has no arrival; the one on SS2 blocks it because both lines share the head SM1.
    ASSERT_TRUE(f.Order_Main.locate({"SubId"}, {"SS1"}));
    f.TBDelClick();
    EXPECT_EQ(dialogs.last().text, "已经产生到货数据不能删除!");
    EXPECT_EQ(count("select count(*) from ContractSX_Sub"), 3);
    db.conn().execute("delete from ContractSX_Sub_Mx");
    // The refused delete left SS1 current, so the same click now removes it without another
    // locate.
    f.TBDelClick();
    EXPECT_EQ(count("select count(*) from ContractSX_Main where MainId='SM1'"), 1);  // SS2 keeps it
    ASSERT_TRUE(f.Order_Main.locate({"SubId"}, {"SS3"}));
    // SS3 is the last line of SM2, so the head goes with it.
    f.TBDelClick();
    EXPECT_EQ(count("select count(*) from ContractSX_Main where MainId='SM2'"), 0);
    EXPECT_EQ(listed(), QStringList{"SS2"});
}

TEST_F(YarnContracts, TheListKeepsItsRowsUntilRefreshAfterAnEntry)
{
    contract("SM1", "M-01", "江阴华西");
    line("SS1", "SM1", 1000, 26);
    auto& f = openList();
    operate = [this](TfrmClothConInPutBase& entry) {  // a save that went through
        // Only the first entry, the one from the add button, writes a contract; the edit and the
        // copy after it just report OK.
        if (shown.size() == 1) {
            contract("SM9", "M-09", "无锡一棉");
            line("SS9", "SM9", 10, 1);
        }
        entry.setModalResult(ui::mrOk);
    };
    f.TBAddClick();
    ASSERT_TRUE(f.Order_Main.locate({"SubId"}, {"SS1"}));
    f.TBEditClick();
    f.ToolButton1Click();
    EXPECT_EQ(shown.size(), 3);
    // Three entries closed with OK and SS9 is in the database, yet the list still shows what it
    // loaded; the refresh below brings it in.
    EXPECT_EQ(listed(), QStringList{"SS1"});
    f.TBRafreshClick();
    EXPECT_EQ(listed(), (QStringList{"SS1", "SS9"}));
}

TEST_F(YarnContracts, RightsWordOneHidesPricesAndPrinting)
{
    // QFile::copy does not create folders, so Report has to exist before the form file is copied
    // into it.
    ASSERT_TRUE(QDir(host.path()).mkpath("Report"));
    const QString name = QStringLiteral("纱线订购合同.rmf");
    ASSERT_TRUE(QFile::copy(QStringLiteral(INSTALLED_REPORT_DIR "/") + name, host.filePath("Report/" + name)));
    contract("SM1", "M-01", "江阴华西");
    line("SS1", "SM1", 1000, 26.5);
    report::RecordingPrintService printer;
    // Declared after printer, so it ends before the service it refers to.
    report::ScopedPrintService scope(printer);

    // The blanks around the 1 check that the word is trimmed before it is compared.
    for (const QString& rights : {QString(), QStringLiteral(" 1 ")}) {
        SCOPED_TRACE(rights.toStdString());
        // Set before the list and the entry form are created, so that both start under these
        // rights.
        FormPara1 = rights;
        const bool hidden = rights.trimmed() == u"1";
        auto& f = openList();
        EXPECT_EQ(f.TBPrint->isVisible(), !hidden);
        for (const char* field : {"Price", "PriceUnit", "Money"}) {
            EXPECT_EQ(f.Tv1->columnByField(field)->isVisible(), !hidden) << field;
            // A hidden column must not be offered for customizing either, or the user could bring
            // the prices back.
            EXPECT_EQ(f.Tv1->columnByField(field)->isCustomizable(), !hidden) << field;
        }
        EXPECT_FALSE(f.TBExport->isVisible());
        const int jobs = printer.jobs.size();
        // The handler is called directly even when its button is hidden; without the right it must
        // add no job.
        f.TBPrintClick();
        EXPECT_EQ(printer.jobs.size(), jobs + (hidden ? 0 : 1));

        TfrmClothContractInPutSXMX e;
        e.EditState = 1;
        e.EditMainId = "SM1";
        e.FormShow();
        EXPECT_EQ(e.Tv1->columnByField("Price")->isVisible(), !hidden);
        // Another field is changed, so the save writes the line while its price column is hidden.
        setLine(e, "C_Note", "改");
        e.TBSaveClick();
        ASSERT_EQ(dialogs.last().text, "保存成功！");
        // A hidden price is kept as stored.
        EXPECT_DOUBLE_EQ(db.conn().select("select Price from ContractSX_Sub").toFloat(0, 0), 26.5);
    }
    // Two passes, one job: it comes from the pass with the empty rights word.
    ASSERT_EQ(printer.jobs.size(), 1);
    const QString page = printer.jobs.first().document.pageTexts(0).join('\n');
    // The amount is quantity times price: 1000 at 26.5 prints as 26,500.00.
    for (const char* s : {"纱线订购合同", "M-01", "江阴华西", "26,500.00"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(s))) << s << " in " << page.toStdString();
}

}  // namespace
