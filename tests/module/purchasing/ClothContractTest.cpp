/*
 * Drives the cloth purchase and processing contract forms against a test database and checks the
 * stored rows, the messages and what the lists show. The fixture points the program's global data
 * link, operator name and rights text at test values, and a scripted dialog handler plays the
 * operator whenever a form opens modally. Tests seed tables with small insert helpers, set a
 * form's mode fields, call FormShow to load it, then call its click handlers directly. List tests
 * share one owned list form, which has to be destroyed before the data link is deleted.
 */
#include "module/common/U_Fun.h"
#include "module/host/U_DataLink.h"
#include "module/orders/U_ProductOrder_CX.h"
#include "module/pickers/ZdyAttachBase.h"
#include "module/purchasing/U_ClothContractInPutPB.h"
#include "module/purchasing/U_ClothContractList.h"
#include "module/purchasing/U_Contract_Main.h"
#include "module/purchasing/U_Contract_Sub.h"
#include "platform/data/Registry.h"
#include "platform/report/PrintService.h"
#include "platform/ui/Host.h"
#include "platform/ui/ScriptedDialogs.h"
#include "tests/support/TestDb.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTabBar>
#include <QTemporaryDir>

#include <functional>
#include <memory>

// Google Test finds PrintTo by the namespace of its argument, so this overload has to sit in the
// namespace of QString. It makes failed comparisons print readable text instead of a list of
// characters.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

using testing_support::TestDb;

// Gives each test its own database, host folder and dialog script. The globals set in SetUp are
// put back in TearDown, so one test's operator or rights do not reach the next.
class ClothContracts : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui::setHostFolder(host.path());
        // The forms reach the database through this global, while the helpers below use db
        // directly. Both open the same connection string, so rows seeded by a helper are visible
        // to the forms.
        DataLink_Ombrelin = new TDataLink_Ombrelin(nullptr);
        DataLink_Ombrelin->ADOLink.open(db.connectionString());
        ConnStr = db.connectionString();
        // This name is what the saves are expected to write as Filler or Editer. It differs from
        // the Filler that contract() inserts, so a test can tell a kept value from an overwritten
        // one.
        DName = QStringLiteral("周敏");
        FormPara1.clear();
        // Answers modal forms. A picker gets its first row and OK; an entry is recorded in
        // entriesShown and then handed to operate, if that is set. Any other form gets no modal
        // result here.
        dialogs.onModal = [this](ui::Form& f) {
            if (auto* picker = dynamic_cast<TfrmZdyAttachBase*>(&f)) {
                picker->CDS_HZ.first();
                picker->setModalResult(ui::mrOk);
            } else if (auto* entry = dynamic_cast<TfrmClothConInPutBase*>(&f)) {
                // The suffix tells a read-only opening from an editable one: contract PM1 is
                // recorded as "PM1/view" or as "PM1".
                entriesShown << entry->EditMainId + (entry->viewOnly() ? "/view" : "");
                if (operate)
                    operate(*entry);
            }
        };
    }
    void TearDown() override
    {
        // The list goes first so that no form is still alive when the data link is deleted below.
        // Leaving it to the fixture's own destructor would be too late.
        list.reset();
        DName.clear();
        FormPara1.clear();
        ui::setHostFolder({});
        delete DataLink_Ombrelin;
    }

    // Days are counted from today, so the tests do not depend on the calendar: -1 is yesterday and
    // -20 falls outside the dates a list shows when it opens.
    static QString day(int offset) { return QDate::currentDate().addDays(offset).toString(Qt::ISODate); }
    int count(const QString& sql, const db::Params& p = {}) { return int(db.conn().select(sql, p).toInt(0, 0)); }
    QString text(const QString& sql, const db::Params& p = {}) { return db.conn().select(sql, p).text(0, 0); }
    db::RowSet rows(const QString& sql, const db::Params& p = {}) { return db.conn().select(sql, p); }

    // Inserts a head without lines. The contract number is derived from the key, so PM1 gets
    // C-PM1, which the search and print tests rely on. The default date is yesterday, within the
    // dates the lists show.
    void contract(const QString& mainId, const QString& type, const QString& supplier, int dayOffset = -1)
    {
        db.conn().execute("insert into Contract_Main (MainId, HTType, ConNo, OrderNo, QDTime, QDPalce, ConTK3,"
                          " FactoryNoName, Filler) values (:m, :t, 'C-' || :m, 'ORD1', :d, '柯桥', '卷装', :s, '王五')",
                          {{"m", mainId}, {"t", type}, {"d", day(dayOffset)}, {"s", supplier}});
    }
    // Adds a line under an existing head. Status "0" is open and "1" is completed. Width 150 and
    // weight 120 are always filled in, so a switch to Kg does not fail for want of them.
    void line(const QString& subId, const QString& mainId, double qty, double price, const QString& unit = "M",
              const QVariant& status = "0", double pieces = 10)
    {
        db.conn().execute("insert into Contract_Sub (SubId, MainId, C_CodeName, C_Qty, C_Unit, Price, Qty1, MFQty, KZQty,"
                          " C_status) values (:s, :m, '府绸坯', :q, :u, :p, :n, 150, 120, :st)",
                          {{"s", subId}, {"m", mainId}, {"q", qty}, {"u", unit}, {"p", price}, {"n", pieces},
                           {"st", status}});
    }
    // Books goods as arrived on a line. Such a row is what blocks deletion, locks terms and
    // decides the row colour in the tests below.
    void arrival(const QString& mxId, const QString& subId, double qty, double pieces = 0)
    {
        db.conn().execute("insert into Contract_Sub_Mx (MxId, SubId, MxQty, Qty1) values (:x, :s, :q, :p)",
                          {{"x", mxId}, {"s", subId}, {"q", qty}, {"p", pieces}});
    }

    // A line appended to an entry with the given fields.
    static void addLine(TfrmClothConInPutBase& f, const QList<QPair<QString, QVariant>>& values)
    {
        // The click appends the row and leaves it current, so the edit and the field values that
        // follow land on the new line and not on an earlier one.
        f.ToolButton1Click();
        f.Order_Sub.edit();
        for (const auto& [field, v] : values)
            f.Order_Sub.field(field).setValue(v);
        f.Order_Sub.post();
    }
    // Fills the header so that a save can pass; ConNo and OrderNo are refused when empty.
    // SaveRefusals starts from this state and breaks one thing at a time.
    static void fillPurchaseHeader(TfrmClothConInPutBase& f)
    {
        f.setHeaderText("ConNo", "M-2026-01");
        f.setHeaderText("OrderNo", "ORD1");
        f.setHeaderText("QDPalce", "绍兴");
        f.setHeaderText("ConTK3", "卷装");
    }

    // Replaces the current list form with a fresh one and loads it. The returned reference is
    // valid until the next openList or list.reset, because the fixture owns the form.
    template <class T>
    T& openList()
    {
        list.reset();
        auto* f = new T;
        list.reset(f);
        // The unique_ptr deletes the form, so closing it must not free it as well.
        f->setFreeOnClose(false);
        f->FormShow();
        return *f;
    }
    // Collects one column of the rows now in the list, sorted, so that comparisons do not depend
    // on the order in which the query returns them.
    QStringList listed(const QString& field = "SubId")
    {
        QStringList ids;
        for (int r = 0; r < list->Order_Main.recordCount(); ++r)
            ids << list->Order_Main.text(r, list->Order_Main.indexOf(field));
        ids.sort();
        return ids;
    }
    // Makes the line current, since the delete, complete and print handlers act on the current
    // row. It returns false when the line is not listed.
    bool focus(const QString& subId) { return list->Order_Main.locate({"SubId"}, {subId}); }

    TestDb db;
    QTemporaryDir host;
    ui::ScriptedDialogs dialogs;
    std::unique_ptr<TfrmClothContractListBase> list;
    QStringList entriesShown;
    // What the operator does in the next entry that opens. While it is empty, an entry is recorded
    // and left without a result.
    std::function<void(TfrmClothConInPutBase&)> operate;
};

// ---------------------------------------------------------------- purchase entry

TEST_F(ClothContracts, PurchaseSaveMakesOneContractPerLine)
{
    TfrmClothContractInPutPB f;
    f.FormShow();
    fillPurchaseHeader(f);
    struct Line {
        const char* supplier;
        QVariant qty, unit, width, weight, price, pieces;
        double metres;
    };
    // Metres for the first line: 300 kg is 300,000 g, and one metre weighs 1.5 m × 200 g = 300 g,
    // giving 1000. Lines in M keep their quantity, with or without width and weight. Empty
    // variants leave the field null.
    const Line lines[] = {
        {"甲织造厂", 300, "Kg", 150, 200, 20, 12, 1000},  // 300 kg at 150 cm and 200 g/㎡
        {"乙织造厂", 800, "M", 150, 120, QVariant(), QVariant(), 800},
        {"甲织造厂", 50, "M", QVariant(), QVariant(), 3, 2, 50},
    };
    for (const Line& l : lines)
        addLine(f, {{"FactoryNoName", l.supplier}, {"C_Qty", l.qty}, {"C_Unit", l.unit}, {"MFQty", l.width},
                    {"KZQty", l.weight}, {"Price", l.price}, {"Qty1", l.pieces}, {"C_CodeName", "府绸坯"},
                    {"C_Code", "CL01"}});
    f.TBSaveClick();
    ASSERT_EQ(dialogs.last().text, "保存成功！");
    EXPECT_EQ(f.modalResult(), ui::mrOk);

    // Sorting by SubId lets row i be compared with lines[i], which holds because the line keys are
    // handed out in the order of the lines.
    const db::RowSet saved = rows("select M.MainId, M.HTType, M.ConNo, M.FactoryNoName, M.Filler, M.QDPalce, S.SubId,"
                                  " S.MQty, S.Price, S.Qty1, S.C_Code, S.C_status, M.DeliveryDate from Contract_Main M"
                                  " inner join Contract_Sub S on S.MainId=M.MainId order by S.SubId");
    ASSERT_EQ(saved.rowCount(), 3);
    QStringList heads;
    for (int i = 0; i < 3; ++i) {
        heads << saved.text(i, 0);
        EXPECT_TRUE(saved.text(i, 0).startsWith("PM")) << i;
        EXPECT_EQ(saved.text(i, 1), "采购合同");
        EXPECT_EQ(saved.text(i, 2), "M-2026-01");
        EXPECT_EQ(saved.text(i, 3), QString::fromUtf8(lines[i].supplier));
        EXPECT_EQ(saved.text(i, 4), "周敏");
        EXPECT_EQ(saved.text(i, 5), "绍兴");
        EXPECT_TRUE(saved.text(i, 6).startsWith("PS"));
        EXPECT_NEAR(saved.toFloat(i, 7), lines[i].metres, 1e-9) << i;
        EXPECT_FALSE(saved.isNull(i, 8));  // empty price and pieces are stored as 0
        EXPECT_FALSE(saved.isNull(i, 9));
        EXPECT_EQ(saved.text(i, 10), "CL01");
        EXPECT_EQ(saved.text(i, 11), "0");
        EXPECT_TRUE(saved.isNull(i, 12));  // the delivery date was not ticked
    }
    // Two of the lines name the same supplier, yet three different heads must remain: the purchase
    // save does not group lines by supplier.
    heads.removeDuplicates();
    EXPECT_EQ(heads.size(), 3);
    // The keys reached the lines only with the commit.
    f.Order_Sub.first();
    EXPECT_EQ(f.Order_Sub.field("SubId").trimmed(), saved.text(0, 6));
}

// Editing updates the loaded line under its old head, while a line added in the same session still
// becomes a contract of its own.
TEST_F(ClothContracts, PurchaseEditClearsFieldsAndAddsAContract)
{
    contract("PM1", "采购合同", "甲织造厂");
    line("PS1", "PM1", 100, 5);
    TfrmClothContractInPutPB f;
    // EditState and EditMainId have to be set before FormShow, which uses them to load the
    // contract.
    f.EditState = 1;
    f.EditMainId = "PM1";
    f.FormShow();
    ASSERT_EQ(f.Order_Sub.recordCount(), 1);
    EXPECT_EQ(f.headerText("QDPalce"), "柯桥");
    f.setHeaderText("QDPalce", "");  // cleared by the operator
    f.setHeaderText("ConTK3", "");
    f.Order_Sub.edit();
    // The spaces around the note are dropped on the way to the table, as the check below expects.
    f.Order_Sub.field("C_Note").setValue(" 改过 ");
    f.Order_Sub.post();
    addLine(f, {{"FactoryNoName", "乙织造厂"}, {"C_Qty", 5}, {"C_Unit", "M"}});
    f.TBSaveClick();
    ASSERT_EQ(dialogs.last().text, "保存成功！");

    const db::RowSet head = rows("select Filler, Editer, EditTime, QDPalce, ConTK3 from Contract_Main where MainId='PM1'");
    // An edit leaves the original Filler alone and puts the current operator in Editer.
    EXPECT_EQ(head.text(0, 0), "王五");
    EXPECT_EQ(head.text(0, 1), "周敏");
    EXPECT_FALSE(head.isNull(0, 2));
    // Emptied header fields must overwrite the stored text. If the save skipped empty fields, the
    // old place and packing would still be here.
    EXPECT_TRUE(head.text(0, 3).isEmpty());
    EXPECT_TRUE(head.text(0, 4).isEmpty());
    EXPECT_EQ(text("select C_Note from Contract_Sub where SubId='PS1'"), "改过");
    EXPECT_EQ(count("select count(*) from Contract_Main where MainId<>'PM1' and FactoryNoName='乙织造厂'"), 1);
    // The added line must not be attached to PM1 merely because PM1 was the contract being edited.
    EXPECT_EQ(count("select count(*) from Contract_Sub where MainId='PM1'"), 1);
}

TEST_F(ClothContracts, SaveRefusals)
{
    // One way to spoil an otherwise valid entry, with the message the save must then show.
    struct Case {
        const char* what;
        std::function<void(TfrmClothConInPutBase&)> change;
        const char* message;
    };
    // A number of one space counts as empty. Width and weight are demanded for Kg alone, since
    // kilograms cannot be turned into metres without both, and a width of 0 is refused like a
    // missing one.
    const Case cases[] = {
        {"no number", [](TfrmClothConInPutBase& f) { f.setHeaderText("ConNo", " "); }, "合同编号不能为空！"},
        {"no order", [](TfrmClothConInPutBase& f) { f.setHeaderText("OrderNo", ""); }, "指示单号不能为空！"},
        {"no lines", [](TfrmClothConInPutBase& f) { f.Order_Sub.emptyDataSet(); }, "明细不能为空！"},
        {"no quantity", [](TfrmClothConInPutBase& f) { f.Order_Sub.field("C_Qty").setNull(); }, "数量不能为空!"},
        {"no unit", [](TfrmClothConInPutBase& f) { f.Order_Sub.field("C_Unit").setValue(""); }, "数量单位不能为空!"},
        {"no supplier", [](TfrmClothConInPutBase& f) { f.Order_Sub.field("FactoryNoName").setValue(""); },
         "供方不能为空!"},
        {"kg, width 0",
         [](TfrmClothConInPutBase& f) {
             f.Order_Sub.field("C_Unit").setValue("Kg");
             f.Order_Sub.field("MFQty").setValue(0);
         },
         "数量单位为Kg时门幅和克重不能为空或0!"},
        {"kg, no weight",
         [](TfrmClothConInPutBase& f) {
             f.Order_Sub.field("C_Unit").setValue("Kg");
             f.Order_Sub.field("KZQty").setNull();
         },
         "数量单位为Kg时门幅和克重不能为空或0!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TfrmClothContractInPutPB f;
        f.FormShow();
        fillPurchaseHeader(f);
        // Width and weight are filled in from the start, so each Kg case fails through the single
        // value that it changes.
        addLine(f, {{"FactoryNoName", "甲织造厂"}, {"C_Qty", 10}, {"C_Unit", "M"}, {"MFQty", 150}, {"KZQty", 100}});
        // The line is put into edit mode here because the changes set field values directly.
        if (!f.Order_Sub.isEmpty())
            f.Order_Sub.edit();
        c.change(f);
        // Emptying the dataset leaves no row in edit mode, so the post has to be conditional.
        if (f.Order_Sub.isEditing())
            f.Order_Sub.post();
        f.TBSaveClick();
        EXPECT_EQ(dialogs.last().text, QString::fromUtf8(c.message));
        EXPECT_NE(f.modalResult(), ui::mrOk);
        // The table is never filled in this test, so a count over the whole of it is enough to
        // show that each refused save stored nothing.
        EXPECT_EQ(count("select count(*) from Contract_Sub"), 0);
    }
}

// Lets the save fail at the line number and checks that neither the database nor the form keeps
// anything of the attempt, so the same form can be saved again.
TEST_F(ClothContracts, FailedSaveKeepsTheScreenAsItWas)
{
    // A copy is taken before the name is registered again, as the replacement passes calls on to
    // it and it has to be put back at the end.
    const db::Procedure numbering = *db::findProcedure(u"Get_SY_MaxBH");
    bool failLines = true;
    db::registerProcedure("Get_SY_MaxBH", [&](db::Connection& c, const db::ProcArgs& a) {
        // An empty result for "PS" makes the line key fail. Other prefixes go to the real
        // procedure, so head keys are still handed out.
        return failLines && a.text(0) == u"PS" ? std::optional<db::RowSet>(db::RowSet()) : numbering(c, a);
    });
    // Puts the real procedure back when the test leaves, even by an early return or an exception.
    // Otherwise later tests would call a lambda whose captured locals are gone.
    struct Restore {
        db::Procedure p;
        ~Restore() { db::registerProcedure("Get_SY_MaxBH", p); }
    } restore{numbering};

    TfrmClothContractInPutPB f;
    f.FormShow();
    fillPurchaseHeader(f);
    addLine(f, {{"FactoryNoName", "甲织造厂"}, {"C_Qty", 10}, {"C_Unit", "M"}});
    f.TBSaveClick();
    EXPECT_EQ(dialogs.last().text, "取子流水号失败！");
    EXPECT_EQ(count("select count(*) from Contract_Main"), 0);
    f.Order_Sub.first();
    EXPECT_TRUE(f.Order_Sub.field("SubId").trimmed().isEmpty());
    // If the form kept a key from the failed attempt, the retry could be taken for an edit of a
    // contract that was never stored.
    EXPECT_TRUE(f.EditMainId.isEmpty());

    failLines = false;
    f.TBSaveClick();
    EXPECT_EQ(dialogs.last().text, "保存成功！");
    // One head and one line after two attempts show that the first left nothing behind.
    EXPECT_EQ(count("select count(*) from Contract_Main"), 1);
    EXPECT_EQ(count("select count(*) from Contract_Sub"), 1);
}

TEST_F(ClothContracts, DeletedLinesGoWithTheSave)
{
    contract("PM1", "采购合同", "甲织造厂");
    line("PS1", "PM1", 100, 5);
    TfrmClothContractInPutPB f;
    f.EditState = 1;
    f.EditMainId = "PM1";
    f.FormShow();
    f.ToolButton2Click();  // asked, answered Yes
    // The click removes the line from the screen and remembers its key; the row itself is deleted
    // by the save.
    EXPECT_EQ(f.linesToDelete(), QStringList{"PS1"});
    EXPECT_EQ(count("select count(*) from Contract_Sub where SubId='PS1'"), 1);  // nothing yet

    // Greige arrives at another station before the save: the line stays.
    arrival("MX1", "PS1", 10);
    // PM1 had a single line, and an entry without lines is refused, so a new one is needed for the
    // save to get as far as the deletion.
    addLine(f, {{"FactoryNoName", "乙织造厂"}, {"C_Qty", 5}, {"C_Unit", "M"}});
    f.TBSaveClick();
    EXPECT_EQ(dialogs.last().text, "已到货不能删除数据!");
    // The refusal covers the whole save: the old line stays, and the new line and its head are not
    // stored either.
    EXPECT_EQ(count("select count(*) from Contract_Sub"), 1);
    EXPECT_EQ(count("select count(*) from Contract_Main"), 1);

    db.conn().execute("delete from Contract_Sub_Mx");
    // The same form is saved again without deleting the line a second time, so the pending
    // deletion has to survive the refused save.
    f.TBSaveClick();
    EXPECT_EQ(dialogs.last().text, "保存成功！");
    // The deleted line took its head along; the new line is a contract of its own.
    EXPECT_EQ(count("select count(*) from Contract_Main where MainId='PM1'"), 0);
    EXPECT_EQ(count("select count(*) from Contract_Main M where exists (select 1 from Contract_Sub S"
                    " where S.MainId=M.MainId)"),
              1);
    // Together with the count above, this shows that no head without lines is left over.
    EXPECT_EQ(count("select count(*) from Contract_Main"), 1);

    // A line with arrivals is refused at once.
    TfrmClothContractInPutPB g;
    g.EditState = 1;
    g.EditMainId = text("select MainId from Contract_Main");
    g.FormShow();
    // The arrival is added after the form was loaded, so the click can refuse only if it asks the
    // database at that moment instead of trusting the loaded rows.
    arrival("MX2", text("select SubId from Contract_Sub"), 3);
    g.ToolButton2Click();
    EXPECT_EQ(dialogs.last().text, "已到货不能删除数据!");
    EXPECT_EQ(g.Order_Sub.recordCount(), 1);
}

TEST_F(ClothContracts, ArrivalsLockTheTermsTheyWereBookedWith)
{
    contract("PM1", "采购合同", "甲织造厂");
    line("PS1", "PM1", 100, 5);
    arrival("MX1", "PS1", 40);
    struct Case {
        const char* field;
        QVariant value;
        bool refused;
    };
    // Supplier, unit, price, width and weight are fixed once goods have arrived; the note and the
    // ordered quantity stay open. The Kg case still has width 150 and weight 120, so it is the
    // arrival that refuses it.
    const Case cases[] = {{"Price", 6, true},       {"C_Unit", "Kg", true},     {"MFQty", 160, true},
                          {"KZQty", 130, true},     {"FactoryNoName", "乙", true}, {"C_Note", "备注", false},
                          {"C_Qty", 120, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // Old messages are dropped so that the text checked below comes from this case's save.
        dialogs.clear();
        TfrmClothContractInPutPB f;
        f.EditState = 1;
        f.EditMainId = "PM1";
        f.FormShow();
        f.Order_Sub.edit();
        f.Order_Sub.field(c.field).setValue(c.value);
        f.Order_Sub.post();
        f.TBSaveClick();
        EXPECT_EQ(dialogs.last().text, c.refused ? QString("已到货的明细不能修改供方、数量单位、单价、门幅和克重!")
                                                 : QString("保存成功！"));
    }
    // None of the refused values may have reached the tables.
    EXPECT_EQ(text("select FactoryNoName from Contract_Main"), "甲织造厂");
    EXPECT_DOUBLE_EQ(db.conn().select("select Price from Contract_Sub").toFloat(0, 0), 5);

    // Once a payable exists the supplier's picker does not open.
    db.conn().execute("insert into YF_Money_CR (YFID, YFTypeId, FactoryName) values ('PF1', 'MX1', '甲织造厂')");
    // The payable just inserted carries the key of arrival MX1, which belongs to the line in PM1.
    TfrmClothContractInPutPB f;
    f.EditState = 1;
    f.EditMainId = "PM1";
    f.FormShow();
    // Cleared after loading, so a form recorded from here on can come only from the supplier
    // button.
    dialogs.modalForms.clear();
    f.LineButtonClick("FactoryNoName");
    EXPECT_EQ(dialogs.last().text, "已经产生应付款不能修改供应商!");
    EXPECT_TRUE(dialogs.modalForms.isEmpty());
}

// ---------------------------------------------------------------- purchase list

TEST_F(ClothContracts, PurchaseListTabsFiltersAndColours)
{
    contract("PM1", "采购合同", "甲织造厂");
    line("PS1", "PM1", 1000, 5);
    contract("PM2", "采购合同", "乙织造厂");
    line("PS2", "PM2", 1000, 5, "M", "1");
    contract("PM3", "采购合同", "甲织造厂", -20);  // before the week shown
    line("PS3", "PM3", 1000, 5);
    // A processing contract with a date inside the week: it must stay out of the purchase list on
    // every tab, including the one for all statuses.
    contract("JG1", "加工合同", "加工厂");
    line("HT1", "JG1", 1000, 5);

    auto& f = openList<TfrmClothContractList>();
    // Tab 0 shows open lines, tab 1 completed ones and tab 2 both. PS3 is missing from all three
    // because of its date.
    EXPECT_EQ(listed(), QStringList{"PS1"});
    f.cxTabControl1->setCurrentIndex(1);
    EXPECT_EQ(listed(), QStringList{"PS2"});
    f.cxTabControl1->setCurrentIndex(2);
    EXPECT_EQ(listed(), (QStringList{"PS1", "PS2"}));
    // Setting the text is enough to narrow the list; no refresh is called. Part of the supplier's
    // name matches.
    f.FactoryNoName->setText("乙");
    EXPECT_EQ(listed(), QStringList{"PS2"});
    f.FactoryNoName->clear();

    // Enter searches every date and status once the number is longer than 3 bytes.
    struct Search {
        const char* text;
        QStringList found;
    };
    // Renamed so that "C-PM" no longer matches PM3. "C-P" is exactly 3 bytes and starts no search,
    // leaving the week's rows. "坯布" is two characters but more than 3 bytes, so it searches and
    // finds PS3 outside the week.
    db.conn().execute("update Contract_Main set ConNo='坯布' where MainId='PM3'");
    for (const Search& s : {Search{"C-P", {"PS1", "PS2"}}, Search{"C-PM", {"PS1", "PS2"}}, Search{"坯布", {"PS3"}}}) {
        f.FormShow();
        f.cxTabControl1->setCurrentIndex(2);
        f.ConNoM->setText(QString::fromUtf8(s.text));
        f.conPress();
        // Signals are blocked so that clearing the box cannot set off a handler between the search
        // and the check. Removing the filter then shows the rows the query fetched, not just those
        // matching the typed text.
        f.ConNoM->blockSignals(true);
        f.ConNoM->clear();
        f.ConNoM->blockSignals(false);
        SetQueryFilter(f.Order_Main, {});
        EXPECT_EQ(listed(), s.found) << s.text;
    }

    // Red rows on the open tab: arrivals outside 97 % to 103 % or fewer pieces.
    struct Colour {
        double arrived, pieces;
        bool red;
    };
    f.cxTabControl1->setCurrentIndex(0);
    // PS1 orders 1000 in 10 pieces, so 970 and 1030 are the last quantities not shown red, while
    // 969.9 and 1030.1 are red. With 1000 arrived, 8 pieces are too few. The last case has no
    // arrival row at all and is red too.
    const Colour colours[] = {{970, 10, false}, {1030, 10, false}, {969.9, 10, true},
                              {1030.1, 10, true}, {1000, 8, true}, {0, 0, true}};
    for (const Colour& c : colours) {
        db.conn().execute("delete from Contract_Sub_Mx");
        if (c.arrived > 0)
            arrival("MX1", "PS1", c.arrived, c.pieces);
        f.TBRafreshClick();
        // The line is located again after the refresh, because the colour is asked for by record
        // number.
        ASSERT_TRUE(focus("PS1"));
        EXPECT_EQ(f.RowIsRed(f.Order_Main.recNo()), c.red) << c.arrived << " " << c.pieces;
    }
    // The last case left PS1 without arrivals and therefore red on the open tab. On the tab for
    // all lines the same row must stay uncoloured.
    f.cxTabControl1->setCurrentIndex(2);
    ASSERT_TRUE(focus("PS1"));
    EXPECT_FALSE(f.RowIsRed(f.Order_Main.recNo()));
}

TEST_F(ClothContracts, PurchaseListFootersAddOnlyRowsOfOneUnitAndCurrency)
{
    contract("PM1", "采购合同", "甲织造厂");
    line("PS1", "PM1", 1000, 5);
    line("PS2", "PM1", 300, 20, "Kg");
    db.conn().execute("update Contract_Sub set PriceUnit='RMB'");
    // Looks up list at the moment of each call, so it can be defined before the form is opened.
    const auto footer = [this](const char* field) {
        return list->Tv1->footerText(list->Tv1->columnByField(QString::fromLatin1(field)));
    };
    auto& f = openList<TfrmClothContractList>();
    ASSERT_EQ(listed(), (QStringList{"PS1", "PS2"}));
    EXPECT_EQ(footer("C_Qty"), "");  // 1000 M and 300 Kg make no total
    // 1000 × 5 + 300 × 20 = 11,000. The quantities differ in unit, but both amounts are in one
    // currency and can be added.
    EXPECT_EQ(footer("Money"), "11,000.00");
    db.conn().execute("update Contract_Sub set PriceUnit='USD' where SubId='PS2'");
    // FormShow reloads the rows, so the footers are worked out again from the changed currency or
    // unit.
    f.FormShow();
    EXPECT_EQ(footer("Money"), "");
    db.conn().execute("update Contract_Sub set C_Unit='M', PriceUnit='RMB'");
    f.FormShow();
    EXPECT_EQ(footer("C_Qty"), "1,300.00");
}

TEST_F(ClothContracts, PurchaseListModes)
{
    struct Case {
        const char* mode;
        const char* rights;
        bool add, print, price, tabs;
    };
    // The right "1" hides printing alone. The query mode hides adding, printing, prices and the
    // tabs.
    const Case cases[] = {{"", "", true, true, true, true}, {"", "1", true, false, true, true},
                          {"查询", "", false, false, false, false}};
    contract("PM1", "采购合同", "甲织造厂");
    // The line is completed, so it is absent from the open tab and appears only in the query mode.
    line("PS1", "PM1", 1000, 5, "M", "1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        FormPara1 = QString::fromUtf8(c.rights);
        // openList cannot be used here because OpenMode has to be set between creating the form
        // and FormShow.
        list.reset();
        auto* f = new TfrmClothContractList;
        list.reset(f);
        f->setFreeOnClose(false);
        f->OpenMode = QString::fromUtf8(c.mode);
        f->FormShow();
        EXPECT_EQ(f->TBAdd->isVisible(), c.add);
        EXPECT_EQ(f->TBPrint->isVisible(), c.print);
        EXPECT_EQ(f->Tv1->columnByField("Price")->isVisible(), c.price);
        EXPECT_EQ(f->cxTabControl1->isVisibleTo(f), c.tabs);
        // Query mode lists every status; the completed line shows.
        EXPECT_EQ(listed().contains("PS1"), !c.tabs);
        // In the first two cases the list is empty and the double click opens nothing. In query
        // mode it opens PM1 for viewing, which gives the single item expected below.
        f->Tv1DblClick();
    }
    EXPECT_EQ(entriesShown, QStringList{"PM1/view"});
}

TEST_F(ClothContracts, PurchaseListEntryDeleteAndStatus)
{
    contract("PM1", "采购合同", "甲织造厂");
    line("PS1", "PM1", 1000, 5);
    contract("PM2", "采购合同", "乙织造厂");
    line("PS2", "PM2", 1000, 5);
    arrival("MX2", "PS2", 100);
    auto& f = openList<TfrmClothContractList>();

    // 新增 through the entry: the list shows the new contract after OK.
    operate = [](TfrmClothConInPutBase& e) {
        fillPurchaseHeader(e);
        addLine(e, {{"FactoryNoName", "丙织造厂"}, {"C_Qty", 7}, {"C_Unit", "M"}});
        // Replaces the number from the shared header so that the new contract can be located in
        // the list.
        e.setHeaderText("ConNo", "NEW-1");
        // The contract date must lie within the dates shown, or the list would not contain the new
        // row after OK.
        if (auto* d = e.findChild<ui::DatePicker*>("QDTime"))
            d->setDate(QDate::currentDate());
        e.TBSaveClick();
    };
    f.TBAddClick();
    EXPECT_EQ(listed().size(), 3);
    ASSERT_TRUE(f.Order_Main.locate({"ConNo"}, {"NEW-1"}));
    // From here the entry is recorded without being operated, so the edit below changes nothing
    // and shows only which contract was opened.
    operate = {};
    f.TBEditClick();
    EXPECT_EQ(entriesShown.last(), f.Order_Main.field("MainId").trimmed());

    // Delete: refused with arrivals; otherwise line, then its empty head.
    ASSERT_TRUE(focus("PS2"));
    f.TBDelClick();
    EXPECT_EQ(dialogs.last().text, "已到坯，不能删除坯布合同！");
    ASSERT_TRUE(focus("PS1"));
    f.TBDelClick();
    EXPECT_EQ(count("select count(*) from Contract_Main where MainId='PM1'"), 0);
    EXPECT_FALSE(listed().contains("PS1"));

    // Complete and reopen; a line gone meanwhile is a failure.
    ASSERT_TRUE(focus("PS2"));
    f.TchkClick();
    EXPECT_EQ(dialogs.last().text, "采购完成！");
    EXPECT_EQ(dialogs.last().title, "提示信息");
    EXPECT_EQ(text("select C_status from Contract_Sub where SubId='PS2'"), "1");
    f.cxTabControl1->setCurrentIndex(1);
    ASSERT_TRUE(focus("PS2"));
    // The row is still on the screen but gone from the table, so reopening finds nothing to update
    // and must report failure instead of success.
    db.conn().execute("delete from Contract_Sub where SubId='PS2'");
    f.TNochkClick();
    EXPECT_EQ(dialogs.last().text, "撤销失败！");
}

// ---------------------------------------------------------------- processing

TEST_F(ClothContracts, ProcessingAmounts)
{
    TfrmContract_Sub f;
    f.FormShow();
    f.ToolButton1Click();
    struct Case {
        const char* field;
        QVariant qty, price, money;
        double expectPrice, expectMoney;
    };
    // The named column is the one just edited. Changing quantity or price works out the amount:
    // 12.5 × 3.333 = 41.6625, rounded to 41.66. Changing the amount works back the price: 100 / 30
    // gives 3.33. With quantity 0 there is nothing to divide by.
    const Case cases[] = {
        {"C_Qty", 12.5, 3.333, QVariant(), 3.333, 41.66},
        {"Price", 10, 0.125, QVariant(), 0.125, 1.25},
        {"JGMoney", 30, 1, 100, 3.33, 100},
        {"JGMoney", 0, 2, 100, 2, 100},  // no quantity: the price stays
    };
    for (const Case& c : cases) {
        f.Order_Sub.first();
        f.Order_Sub.edit();
        f.Order_Sub.field("C_Qty").setValue(c.qty);
        f.Order_Sub.field("Price").setValue(c.price);
        f.Order_Sub.field("JGMoney").setValue(c.money);
        f.Order_Sub.post();
        // Setting dataset fields bypasses the grid, so the signal that ends a cell edit is sent by
        // hand. It comes after the post so that the handler finds all three values in place.
        emit f.Tv1->editCommitted(f.Tv1->columnByField(c.field), 0);
        EXPECT_DOUBLE_EQ(f.Order_Sub.field("Price").asFloat(), c.expectPrice) << c.field;
        EXPECT_DOUBLE_EQ(f.Order_Sub.field("JGMoney").asFloat(), c.expectMoney) << c.field;
    }
}

TEST_F(ClothContracts, ProcessingImportAndSave)
{
    // Stands in for the order lines ticked in a picker. All columns except the tick are text, so
    // the quantity "1200.5" has to be converted on import.
    db::DataSet picked;
    for (const char* name : {"Ssel", "ConNo", "OrderNo", "SYRName", "MPRTBZNote", "MPRTCodeName", "MPRTSpec",
                             "PRTColor", "SOrddefstr1", "PRTOrderQty", "OrderUnit"})
        picked.addField({QString::fromLatin1(name), name == std::string("Ssel") ? db::FieldType::Boolean
                                                                                 : db::FieldType::Text});
    picked.createDataSet();
    struct Row {
        bool ticked;
        const char* orderNo;
        const char* color;
    };
    // The unticked ORD2 row is skipped without complaint. The ticked ORD2 row differs from the
    // first order and stops the import, so the last ORD1 row is not reached and two lines remain.
    for (const Row& r : {Row{true, "ORD1", "红"}, Row{false, "ORD2", "白"}, Row{true, "ORD1", "蓝"},
                         Row{true, "ORD2", "黑"}, Row{true, "ORD1", "灰"}})
        picked.appendRow({r.ticked, " XV01 ", r.orderNo, " 欧柏林 ", "卷装", "府绸", "40S", r.color, "N-1", "1200.5", "M"});
    picked.first();

    TfrmContract_Sub f;
    f.FormShow();
    f.ImportOrderLines(picked);
    EXPECT_EQ(dialogs.last().text, "订单号不一致");
    // The spaces around the picked number and customer are removed before they go into the header.
    EXPECT_EQ(f.headerText("ConNo"), "XV01");
    EXPECT_EQ(f.headerText("CompanyName"), "欧柏林");
    EXPECT_EQ(f.headerText("ConTK3"), "卷装");
    ASSERT_EQ(f.Order_Sub.recordCount(), 2);  // the lines before the foreign one
    f.Order_Sub.first();
    EXPECT_DOUBLE_EQ(f.Order_Sub.field("Qty2").asFloat(), 1200.5);
    EXPECT_EQ(f.Order_Sub.field("MainUnit").trimmed(), "M");

    for (int r = 0; r < 2; ++r) {
        f.Order_Sub.moveTo(r);
        f.Order_Sub.edit();
        f.Order_Sub.field("C_Qty").setValue(100 * (r + 1));
        f.Order_Sub.field("C_Unit").setValue("M");
        f.Order_Sub.post();
    }
    f.TBSaveClick();
    EXPECT_EQ(dialogs.last().text, "加工厂不能为空！");
    f.setHeaderText("factoryNoName", "新凯后整理");
    f.TBSaveClick();
    ASSERT_EQ(dialogs.last().text, "保存成功！");

    const db::RowSet saved = rows("select M.MainId, M.HTType, M.FactoryNoName, S.SubId, S.Price, S.JGMoney, S.MFQty,"
                                  " S.C_Color, M.DeliveryDate from Contract_Main M inner join Contract_Sub S on"
                                  " S.MainId=M.MainId order by S.C_Color");
    ASSERT_EQ(saved.rowCount(), 2);
    // Unlike the purchase entry, the processing save puts all lines under one head.
    EXPECT_EQ(saved.text(0, 0), saved.text(1, 0));
    EXPECT_TRUE(saved.text(0, 0).startsWith("JG"));
    EXPECT_EQ(saved.text(0, 1), "加工合同");
    EXPECT_EQ(saved.text(0, 2), "新凯后整理");
    EXPECT_TRUE(saved.text(0, 3).startsWith("HT"));
    for (int c : {4, 5, 6})
        EXPECT_FALSE(saved.isNull(0, c)) << c;  // empty numbers are stored as 0
    EXPECT_FALSE(saved.isNull(0, 8));           // dates are always saved

    // Loaded again with a line more: same head, a new line under it.
    const QString head = saved.text(0, 0);
    TfrmContract_Sub g;
    g.EditState = 1;
    g.EditMainId = head;
    g.FormShow();
    ASSERT_EQ(g.Order_Sub.recordCount(), 2);
    // A Kg line given no width or weight is accepted here, whereas the purchase entry refuses it.
    addLine(g, {{"C_Qty", 1}, {"C_Unit", "Kg"}});
    g.TBSaveClick();
    ASSERT_EQ(dialogs.last().text, "保存成功！");
    EXPECT_EQ(count("select count(*) from Contract_Sub where MainId=:m", {{"m", head}}), 3);
    EXPECT_EQ(text("select Editer from Contract_Main where MainId=:m", {{"m", head}}), "周敏");
    EXPECT_EQ(text("select Filler from Contract_Main where MainId=:m", {{"m", head}}), "周敏");
}

TEST_F(ClothContracts, ProcessingListRightsAndDelete)
{
    contract("JG1", "加工合同", "加工厂");
    line("HT1", "JG1", 100, 1);
    line("HT2", "JG1", 100, 1);
    contract("PM1", "采购合同", "甲织造厂");
    line("PS1", "PM1", 100, 1);
    // The edit button appears with the higher right alone; adding and deleting are open to both.
    // The list from the second round stays open for the deletion below.
    for (const char* rights : {"", "高权限"}) {
        FormPara1 = QString::fromUtf8(rights);
        auto& f = openList<TfrmContract_Main>();
        EXPECT_EQ(f.TBEdit->isVisible(), FormPara1 == "高权限");
        EXPECT_TRUE(f.TBDel->isVisible());
        EXPECT_TRUE(f.TBAdd->isVisible());
        EXPECT_EQ(listed(), (QStringList{"HT1", "HT2"}));
    }
    // An arrival on any line of the contract keeps the whole contract.
    arrival("MX1", "HT2", 5);
    // The focused line has no arrivals itself; HT2 has. The refusal therefore shows that the check
    // covers all lines of the contract.
    ASSERT_TRUE(focus("HT1"));
    list->TBDelClick();
    EXPECT_EQ(dialogs.last().text, "已到坯，不能删除坯布合同！");
    db.conn().execute("delete from Contract_Sub_Mx");
    list->TBDelClick();
    // One click removes both lines and the head, while the purchase list deletes by line.
    EXPECT_EQ(count("select count(*) from Contract_Sub where MainId='JG1'"), 0);
    EXPECT_EQ(count("select count(*) from Contract_Main where MainId='JG1'"), 0);
    EXPECT_TRUE(listed().isEmpty());
}

TEST_F(ClothContracts, BothListsPrintTheContract)
{
    // The lists look for the report template below the host folder, so the installed one is copied
    // there. Both kinds of contract use this one template.
    ASSERT_TRUE(QDir(host.path()).mkpath("Report"));
    const QString name = QStringLiteral("坯布订购合同.rmf");
    ASSERT_TRUE(QFile::copy(QStringLiteral(INSTALLED_REPORT_DIR "/") + name, host.filePath("Report/" + name)));
    contract("PM1", "采购合同", "甲织造厂");
    line("PS1", "PM1", 1000, 5.5);
    contract("JG1", "加工合同", "新凯后整理");
    line("HT1", "JG1", 300, 2);
    line("HT2", "JG1", 200, 2);

    // Print jobs are recorded instead of reaching a printer for as long as scope lives. The
    // recorder is declared first so that it outlives the scope that refers to it.
    report::RecordingPrintService printer;
    report::ScopedPrintService scope(printer);
    struct Case {
        std::function<void()> open;
        const char* subId;
        QStringList expected;
    };
    // The processing contract must print both its lines and their sum, 300 × 2 + 200 × 2 =
    // 1,000.00, although only HT1 is focused. The purchase amount is 1000 × 5.5.
    const Case cases[] = {
        {[this] { openList<TfrmClothContractList>(); }, "PS1", {"坯布订购合同", "C-PM1", "甲织造厂", "5,500.00"}},
        {[this] { openList<TfrmContract_Main>(); }, "HT1", {"C-JG1", "新凯后整理", "300.00", "200.00", "1,000.00"}},
    };
    for (const Case& c : cases) {
        c.open();
        ASSERT_TRUE(focus(c.subId));
        list->TBPrintClick();
        ASSERT_FALSE(printer.jobs.isEmpty());
        const QString page = printer.jobs.last().document.pageTexts(0).join('\n');
        for (const QString& e : c.expected)
            EXPECT_TRUE(page.contains(e)) << e.toStdString() << " in " << page.toStdString();
    }
    EXPECT_EQ(printer.jobs.size(), 2);

    QFile::remove(host.filePath("Report/" + name));
    // With the template gone the click must show a message and add no job, so the count stays at
    // 2.
    list->TBPrintClick();
    EXPECT_TRUE(dialogs.last().text.startsWith("没有找"));
    EXPECT_EQ(printer.jobs.size(), 2);
}

}  // namespace

namespace {

// Picks the same two order lines for both entries: the purchase entry takes just the order number,
// while the processing entry also takes the lines.
TEST_F(ClothContracts, OrderPickerFillsBothEntries)
{
    db.conn().execute("insert into JYOrder_Main (MainId, OrderNo, ConNo, OrdDate, SYRName, MPRTBZNote, MPRTCodeName,"
                      " MPRTSpec) values ('JM1', 'ORD-7', 'XV-7', :d, '欧柏林', '卷装', '府绸', '40S')",
                      {{"d", day(0)}});
    db.conn().execute("insert into JYOrder_Sub (SubId, MainId, PRTColor, SOrddefstr1, PRTOrderQty, OrderUnit) values"
                      " ('JS1', 'JM1', '红', 'R-1', 300, 'M'), ('JS2', 'JM1', '蓝', 'B-1', 200, 'M')");
    // The fixture's handler is kept so that forms other than the order picker are still answered
    // as before.
    const auto previous = dialogs.onModal;
    dialogs.onModal = [&](ui::Form& f) {
        if (auto* picker = dynamic_cast<TFrmProductOrder_CX*>(&f)) {
            // Ticks both lines before the OK, since the processing entry imports the ticked rows.
            SetAllSelected(picker->Order_Main, true);
            picker->Order_Main.first();
            picker->setModalResult(ui::mrOk);
        } else {
            previous(f);
        }
    };
    TfrmClothContractInPutPB purchase;
    purchase.FormShow();
    purchase.HeaderButtonClick("OrderNo");
    EXPECT_EQ(purchase.headerText("OrderNo"), "ORD-7");
    // Both rows were ticked, yet the purchase entry must not create lines from them.
    EXPECT_TRUE(purchase.Order_Sub.isEmpty());

    TfrmContract_Sub processing;
    processing.FormShow();
    processing.HeaderButtonClick("OrderNo");
    EXPECT_EQ(processing.headerText("ConNo"), "XV-7");
    EXPECT_EQ(processing.headerText("CompanyName"), "欧柏林");
    ASSERT_EQ(processing.Order_Sub.recordCount(), 2);
    QStringList colours;
    for (int r = 0; r < 2; ++r) {
        processing.Order_Sub.moveTo(r);
        colours << processing.Order_Sub.field("C_Color").trimmed();
    }
    // Sorted because the order in which the picker lists the two lines does not matter here.
    colours.sort();
    EXPECT_EQ(colours, (QStringList{"红", "蓝"}));
}

}  // namespace
