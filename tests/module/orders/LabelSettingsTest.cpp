// Label and deduction settings (types 11 and 33), the label-template module they call and
// the packing instruction they print.
#include "module/common/LabelTemplateCall.h"
#include "module/host/U_DataLink.h"
#include "module/inspection/RollLabel.h"
#include "module/orders/U_OrderInPut.h"
#include "module/orders/U_ProductOrderLBNameSet.h"
#include "platform/devices/Library.h"
#include "platform/report/PrintService.h"
#include "platform/ui/Host.h"
#include "platform/ui/ScriptedDialogs.h"
#include "tests/support/TestDb.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>

// gtest finds PrintTo through the namespace of its argument, so it has to live in QString's own,
// which these macros open when Qt is built with one. Without it a failed comparison would print
// the string element by element.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

QString day(int offset)
{
    return QDate::currentDate().addDays(offset).toString(Qt::ISODate);
}

// SetUp points the process-wide data link, ConnStr and DName at this test's database. The screens
// are locals of the test bodies, so they are gone before TearDown deletes the link; the db and
// host members go last, with the fixture.
class LabelSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui::setHostFolder(host.path());
        QDir(host.path()).mkpath(QStringLiteral("Report"));
        DataLink_Ombrelin = new TDataLink_Ombrelin(nullptr);
        DataLink_Ombrelin->ADOLink.open(db.connectionString());
        ConnStr = db.connectionString();
        DName = QStringLiteral("张三");
    }
    void TearDown() override
    {
        delete DataLink_Ombrelin;
        DName.clear();
        ConnStr.clear();
        ui::setHostFolder({});
    }

    // A template can be copied once per test, because QFile::copy fails when the target exists.
    // ASSERT_TRUE returns from this helper only; the calling test runs on but counts as failed.
    void copyTemplate(const QString& name)
    {
        ASSERT_TRUE(QFile::copy(QStringLiteral(INSTALLED_REPORT_DIR "/") + name + ".rmf",
                                host.filePath("Report/" + name + ".rmf")));
    }
    // The file is stored as LabelSet.so although callers ask for LabelSet.dll, so devices::Library
    // has to map one name to the other.
    void installLabelSet(const char* file = LABELSET_FILE)
    {
        ASSERT_TRUE(QFile::copy(QString::fromUtf8(file), host.filePath("LabelSet.so")));
    }

    // An order with its lines: (unit, quantity, pattern) per line.
    void order(const QString& id, const QString& no, int dayOffset, const QString& mf = "150CM",
               const QString& kz = "200G/M2", QList<std::tuple<QString, double, QString>> lines = {{"M", 100, ""}})
    {
        // PiZhong, XS and KouFenQty start at 0, the value the tests expect after rejected input.
        // Orders more than 100 days old get the kind 打样, the others an empty one.
        db.conn().execute(
            "insert into JYOrder_Main (MainId, OrderNo, ConNo, OrdDate, CustomerNoName, MPRTCodeName, MPRTMF, MPRTKZ,"
            " OrderKind, xsType, PiZhong, XS, KouFenQty) values (:id, :no, :con, :d, '客户甲', '全棉府绸', :mf, :kz,"
            " :kind, '', 0, 0, 0)",
            {{"id", id}, {"no", no}, {"con", "C-" + no}, {"d", day(dayOffset)}, {"mf", mf}, {"kz", kz},
             {"kind", dayOffset < -100 ? QStringLiteral("打样") : QString()}});
        int i = 0;
        for (const auto& [unit, qty, pattern] : lines) {
            ++i;
            db.conn().execute("insert into JYOrder_Sub (SubId, MainId, OrderNo, XHNo, PRTColor, PRTHX, PRTOrderQty,"
                              " OrderUnit) values (:s, :m, :no, :x, '漂白', :hx, :q, :u)",
                              {{"s", id + QString::number(i)}, {"m", id}, {"no", no}, {"x", QString::number(i)},
                               {"hx", pattern}, {"q", qty}, {"u", unit}});
        }
    }

    // Reads the table itself, past the screen. The column becomes part of the SQL text, since
    // names cannot be bound, so pass fixed names. A missing order gives an invalid QVariant, which
    // reads as 0 or empty text.
    QVariant stored(const QString& id, const QString& column)
    {
        const db::RowSet r = db.conn().select("select " + column + " from JYOrder_Main where MainId=:id", {{"id", id}});
        return r.rowCount() ? r.value(0, 0) : QVariant();
    }

    // The screen loaded by its date range and focused on the order.
    std::unique_ptr<TfrmProductOrderLBNameSet> open(bool deduction = false, const QString& focus = {})
    {
        std::unique_ptr<TfrmProductOrderLBNameSet> f(deduction ? new TfrmProductOrderLBNameSetFZ
                                                               : new TfrmProductOrderLBNameSet);
        f->setFreeOnClose(false);
        f->show();
        // show() leaves the list empty; this call loads it. The default range runs from 7 days
        // back through today, so an order to focus on must lie within it.
        f->TBRafreshClick();
        if (!focus.isEmpty())
            f->Order_Main.locate({"MainId"}, {focus});
        return f;
    }

    testing_support::TestDb db;
    QTemporaryDir host;
    ui::ScriptedDialogs dialogs;
};

// ---------------------------------------------------------------- the answer

TEST(LabelAnswer, TemplateNameFromTheAnswer)
{
    // Everything up to the first bar is dropped, so "a|b|c" gives "b|c"; without a bar the whole
    // text is the name. Blanks around the name are cut off, and a NUL ends the text. The last case
    // passes its length, 2 + 6 + 1 + 10 = 19 bytes, because QByteArray would otherwise stop at
    // that NUL.
    const struct {
        QByteArray answer;
        const char* name;
    } cases[] = {
        {"1|卷标签A", "卷标签A"},
        {"  7 |  包标签  ", "包标签"},
        {"a|b|c", "b|c"},
        {"通用英文标签   ", "通用英文标签"},
        {"                                ", ""},
        {"", ""},
        {"3|   ", ""},
        {QByteArray("2|标签\0old answer", 19), "标签"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LabelTemplateFromAnswer(c.answer), QString::fromUtf8(c.name)) << c.answer.constData();
}

// ---------------------------------------------------------------- list

TEST_F(LabelSettingsTest, OpensEmptyAndLoadsTheDateRangeThroughToday)
{
    order("O1", "M0001", 0);
    order("O2", "M0002", -7);
    order("O3", "M0003", -8);
    std::unique_ptr<TfrmProductOrderLBNameSet> f(new TfrmProductOrderLBNameSet);
    f->setFreeOnClose(false);
    f->show();
    EXPECT_FALSE(f->Order_Main.isActive() && f->Order_Main.recordCount() > 0);
    EXPECT_EQ(f->BegDate->date(), QDate::currentDate().addDays(-7));
    f->TBRafreshClick();
    QStringList ids;
    for (int r = 0; r < f->Order_Main.recordCount(); ++r)
        ids << f->Order_Main.text(r, f->Order_Main.indexOf(u"MainId"));
    ids.sort();
    EXPECT_EQ(ids, QStringList({"O1", "O2"}));
}

TEST_F(LabelSettingsTest, EnterSearchesAllDatesByNumberFromThreeBytes)
{
    // At 400 days old it is far outside the default range, so finding it shows that the search
    // ignores dates.
    order("O1", "M1234", -400);
    order("O2", "X5555", -2);
    auto f = open();
    f->OrderNoM->setText("12");
    f->OrderNoMKeyPress();
    // rows() holds what was loaded, regardless of the filter: X5555 does not contain 12 and still
    // counts. Two characters are too few to start the search over all dates.
    ASSERT_EQ(f->Order_Main.rows().rowCount(), 1);  // still the date range (filtered by the typing)
    EXPECT_EQ(f->Order_Main.rows().text(0, f->Order_Main.indexOf(u"MainId")), "O2");
    f->OrderNoM->setText("123");
    f->OrderNoMKeyPress();
    ASSERT_EQ(f->Order_Main.recordCount(), 1);
    EXPECT_EQ(f->Order_Main.field("MainId").trimmed(), "O1");
    // A typed wildcard is a character, and a quote cannot leave the literal.
    f->OrderNoM->setText("1_3'");
    f->OrderNoMKeyPress();
    EXPECT_EQ(f->Order_Main.recordCount(), 0);
    // The number box still holds 1_3', which matches neither order, so this search must not be
    // narrowed by it. X55 is found inside C-X5555, the contract number order() builds.
    f->ConNo->setText("X55");
    f->ConNoKeyPress();
    ASSERT_EQ(f->Order_Main.recordCount(), 1);
    EXPECT_EQ(f->Order_Main.field("MainId").trimmed(), "O2");
}

// ---------------------------------------------------------------- numbers

TEST_F(LabelSettingsTest, TareCoefficientAndDeductionAreCheckedNumbers)
{
    order("O1", "M0001", -1);
    // The cases run in sequence against one order that is not reset. Rejected input comes before
    // the accepted value of the same column, so the expected 0 is the initial value. The deduction
    // screen uses the same box and button as the tare but writes KouFenQty. Blanks alone count as
    // empty, and a comma is no decimal sign, so "2,5" is rejected.
    const struct {
        bool deduction;
        const char* button;
        const char* typed;
        const char* message;  // empty: stored
        const char* column;
        double value;
    } cases[] = {
        {false, "ToolButton3", "", "皮重不能为空!", "PiZhong", 0},
        {false, "ToolButton3", "0.3kg", "皮重非法数字!", "PiZhong", 0},
        {false, "ToolButton3", "-0.3", "皮重不能为负数!", "PiZhong", 0},
        {false, "ToolButton3", " 0.35 ", "", "PiZhong", 0.35},
        {false, "ToolButton5", "", "换算系数不能为空!", "XS", 0},
        {false, "ToolButton5", "x", "换算系数非法数字!", "XS", 0},
        {false, "ToolButton5", "0.198", "", "XS", 0.198},
        {true, "ToolButton3", "  ", "扣分不能为空!", "KouFenQty", 0},
        {true, "ToolButton3", "2,5", "扣分非法数字!", "KouFenQty", 0},
        {true, "ToolButton3", "-1", "扣分不能为负数!", "KouFenQty", 0},
        {true, "ToolButton3", "2.5", "", "KouFenQty", 2.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + c.typed);
        auto f = open(c.deduction, "O1");
        dialogs.clear();
        f->PiZhong->setText(QString::fromUtf8(c.typed));
        f->ToolBar1->button(c.button)->trigger();
        EXPECT_DOUBLE_EQ(stored("O1", c.column).toDouble(), c.value);
        if (*c.message) {
            ASSERT_EQ(dialogs.shown.size(), 1u);
            EXPECT_EQ(dialogs.last().text, QString::fromUtf8(c.message));
        } else {
            EXPECT_TRUE(dialogs.shown.empty());
            EXPECT_DOUBLE_EQ(f->Order_Main.field(c.column).asFloat(), c.value);
        }
    }
}

TEST_F(LabelSettingsTest, DeductionScreenShowsNoPrintOrTemplates)
{
    auto f = open(true);
    for (QAction* a : {f->TBPrint, f->ToolButton2, f->ToolButton4, f->ToolButton5})
        EXPECT_FALSE(a->isVisible());
    EXPECT_EQ(f->ToolButton3->text(), "扣分设置");
    EXPECT_NE(f->Tv1->columnByField("KouFenQty"), nullptr);
    EXPECT_EQ(f->Tv1->columnByField("LBName"), nullptr);
}

TEST_F(LabelSettingsTest, NothingIsWrittenOnAnEmptyList)
{
    auto f = open();
    ASSERT_EQ(f->Order_Main.recordCount(), 0);
    // The module is installed and a valid number typed, so the buttons lack nothing but a current
    // order. They have to return without a message and without adding a row.
    installLabelSet();
    f->PiZhong->setText("1");
    for (QAction* a : {f->ToolButton2, f->ToolButton4, f->ToolButton3, f->ToolButton5})
        a->trigger();
    f->Button1->click();
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(f->Order_Main.recordCount(), 0);
}

TEST_F(LabelSettingsTest, AnOrderDeletedMeanwhileKeepsTheScreenAsItWas)
{
    order("O1", "M0001", -1);
    auto f = open(false, "O1");
    // Deleted past the screen, so the row stays in the loaded list and the button still works on
    // it. The write then meets no order: the screen reports this, and the shown tare stays 0
    // instead of 0.4.
    db.conn().execute("delete from JYOrder_Main where MainId='O1'");
    f->PiZhong->setText("0.4");
    f->ToolButton3->trigger();
    EXPECT_EQ(dialogs.last().text, kLBOrderGone);
    EXPECT_DOUBLE_EQ(f->Order_Main.field("PiZhong").asFloat(), 0);
}

// ---------------------------------------------------------------- cells

TEST_F(LabelSettingsTest, LabelCellsClearButNeverTakeATypedName)
{
    order("O1", "M0001", -1);
    db.conn().execute("update JYOrder_Main set LBName='卷A', NLBName='包A' where MainId='O1'");
    auto f = open(false, "O1");
    // Stands in for typing in the grid. The signal is emitted by hand after post(), so the handler
    // finds the new text already in the dataset and has to put the old name back there itself.
    const auto edit = [&](const char* field, const QString& text) {
        f->Order_Main.edit();
        f->Order_Main.field(field).setValue(text);
        f->Order_Main.post();
        emit f->Tv1->editCommitted(f->Tv1->columnByField(field), f->Order_Main.recNo());
    };
    edit("LBName", "别的模版");
    EXPECT_EQ(stored("O1", "LBName").toString(), "卷A");
    EXPECT_EQ(f->Order_Main.field("LBName").asString(), "卷A");
    EXPECT_EQ(dialogs.last().text, kLBTypedName);
    edit("NLBName", "  ");
    EXPECT_EQ(stored("O1", "NLBName").toString(), "");
    EXPECT_EQ(stored("O1", "LBName").toString(), "卷A");
}

TEST_F(LabelSettingsTest, ConversionTypeLeavesTheOrderKindAlone)
{
    order("O1", "M0001", -1);
    // The order is recent, so order() gave it no kind. Writing one here shows that a conversion
    // type saved later does not land in OrderKind.
    db.conn().execute("update JYOrder_Main set OrderKind='打样' where MainId='O1'");
    auto f = open(false, "O1");
    ui::GridColumn* type = f->Tv1->columnByField("xsType");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->items(), QStringList({"", "", kLengthToWeight, kWeightToLength}));
    f->Order_Main.edit();
    f->Order_Main.field("xsType").setValue(kWeightToLength);
    f->Order_Main.post();
    emit f->Tv1->editCommitted(type, f->Order_Main.recNo());
    EXPECT_EQ(stored("O1", "XSType").toString(), kWeightToLength);
    EXPECT_EQ(stored("O1", "OrderKind").toString(), "打样");
}

// ---------------------------------------------------------------- the label-template module

TEST_F(LabelSettingsTest, TemplateChosenInTheModuleIsStoredAndReadByInspection)
{
    order("O1", "M0001", -1);
    copyTemplate("通用英文标签");
    copyTemplate("包标签");
    installLabelSet();
    // Opened here as well as by the screen, so that the test can script the choice and read what
    // the module last did. This relies on both sharing one loaded copy of the library and its
    // state, so the handle is held for the whole test.
    devices::Library labelSet(QStringLiteral("LabelSet.dll"));
    ASSERT_TRUE(labelSet.isLoaded()) << labelSet.errorString().toStdString();
    const auto script = labelSet.function<void (*)(const char*)>("LabelSetScript");
    const auto listed = labelSet.function<const char* (*)()>("LabelSetLastList");
    const auto previewPages = labelSet.function<int (*)()>("LabelSetLastPreviewPages");
    ASSERT_TRUE(script && listed && previewPages);

    auto f = open(false, "O1");
    script("通用英文标签");
    f->ToolButton2->trigger();
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(QString::fromUtf8(listed()), "包标签\n通用英文标签");
    EXPECT_GT(previewPages(), 0);
    EXPECT_EQ(stored("O1", "LBName").toString(), "通用英文标签");
    EXPECT_EQ(f->Order_Main.field("LBName").asString(), "通用英文标签");
    // The global FormPara keeps the raw answer; LBName gets the part after the bar.
    EXPECT_EQ(FormPara.trimmed(), "2|通用英文标签");

    script("包标签");
    f->ToolButton4->trigger();
    EXPECT_EQ(stored("O1", "NLBName").toString(), "包标签");
    // Cancelled (or a name that is not there): nothing changes.
    script("");
    f->ToolButton2->trigger();
    script("没有的模版");
    f->ToolButton4->trigger();
    EXPECT_EQ(stored("O1", "LBName").toString(), "通用英文标签");
    EXPECT_EQ(stored("O1", "NLBName").toString(), "包标签");

    // The inspection side reads the order's settings for its rolls.
    db.conn().execute("insert into WFB_MJJY (MJID, MainId, SubId, MJXH) values ('R1', 'O1', 'O11', 1)");
    // R1 belongs to O1 and to O11, the id order() builds from the order id and line number 1.
    // Through that link the row carries the names stored above.
    const db::RowSet row = rolls::rollLabelRow(db.conn(), "R1");
    ASSERT_EQ(row.rowCount(), 1);
    EXPECT_EQ(row.text(0, row.indexOf(u"LBName")), "通用英文标签");
    EXPECT_EQ(row.text(0, row.indexOf(u"NLBName")), "包标签");
    EXPECT_EQ(rolls::rollLabelTemplate(row.text(0, row.indexOf(u"LBName"))),
              host.filePath("Report/通用英文标签.rmf"));
}

TEST_F(LabelSettingsTest, ATemplateNameTooLongForTheAnswerCannotBeChosen)
{
    order("O1", "M0001", -1);
    const QString longName = QStringLiteral("一个名字很长很长的标签模版");  // 39 bytes with "1|"
    // A template file exists under the long name, so a missing file cannot be the reason why the
    // choice is refused.
    ASSERT_TRUE(QFile::copy(QStringLiteral(INSTALLED_REPORT_DIR "/包标签.rmf"), host.filePath("Report/" + longName + ".rmf")));
    installLabelSet();
    devices::Library labelSet(QStringLiteral("LabelSet.dll"));
    labelSet.function<void (*)(const char*)>("LabelSetScript")(longName.toUtf8().constData());
    auto f = open(false, "O1");
    f->ToolButton2->trigger();
    EXPECT_TRUE(stored("O1", "LBName").toString().isEmpty());
}

TEST_F(LabelSettingsTest, MissingModuleOrEntryIsReportedAndChangesNothing)
{
    order("O1", "M0001", -1);
    auto f = open(false, "O1");
    f->ToolButton2->trigger();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.last().text, "找不到LabelSet.dll");
    // Two different failures: first no file at all, which is reported with the library's name,
    // then a file under the right name that does not serve as the module. The first click has to
    // come before this copy.
    installLabelSet(NOT_A_MODULE_FILE);
    f->ToolButton4->trigger();
    EXPECT_EQ(dialogs.last().text, "打印执行错误");
    EXPECT_TRUE(stored("O1", "LBName").toString().isEmpty());
    EXPECT_TRUE(stored("O1", "NLBName").toString().isEmpty());
}

// ---------------------------------------------------------------- view and print

TEST_F(LabelSettingsTest, ViewShowsTheOrderReadOnly)
{
    order("O1", "M0001", -1);
    auto f = open(false, "O1");
    bool checked = false;
    // Runs while the entry screen is open, so it is set before the trigger. ASSERT_NE returns from
    // the lambda alone; checked then stays false and fails the test, as it does when no screen
    // opens.
    dialogs.onModal = [&](ui::Form& form) {
        auto* entry = dynamic_cast<TfrmOrderInPut*>(&form);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->EditMainId, "O1");
        EXPECT_FALSE(entry->TBSave->isVisible());
        EXPECT_FALSE(entry->ScrollBox1->isEnabled());
        EXPECT_FALSE(entry->Tv1->isEditable());
        checked = true;
    };
    f->ToolButton1->trigger();
    EXPECT_TRUE(checked);
}

TEST_F(LabelSettingsTest, PackingInstructionCarriesLineAndOrderWeights)
{
    // At 150 cm and 200 g per square metre, 100 m weigh 100 * 1.5 * 0.2 = 30 kg, and 100 yards
    // weigh 100 * 0.9144 * 1.5 * 0.2 = 27.432 kg. The line in Kg gets no converted weight and
    // stays out of the order's sum, 57.432, which is printed with two decimals.
    order("O1", "M0001", -1, "150CM", "200G/M2", {{"M", 100, ""}, {"Y", 100, ""}, {"Kg", 50, ""}});
    copyTemplate("包装指示单");
    report::RecordingPrintService printer;
    report::ScopedPrintService use(printer);
    auto f = open(false, "O1");
    f->TBPrintClick();
    EXPECT_TRUE(f->Panel4->isVisible());
    f->Button1->click();
    ASSERT_EQ(printer.jobs.size(), 1);
    QStringList weights;
    for (int r = 0; r < f->CDS_Print.recordCount(); ++r)
        weights << f->CDS_Print.text(r, f->CDS_Print.indexOf(u"PRTOrderKgQtyStr"));
    EXPECT_EQ(weights, QStringList({"30Kg", "27.432Kg", ""}));
    const QString page = printer.jobs.first().document.pageTexts(0).join(u'\n');
    EXPECT_TRUE(page.contains("/57.43Kg")) << page.toStdString();
    EXPECT_TRUE(page.contains("27.432Kg")) << page.toStdString();
}

TEST_F(LabelSettingsTest, NoWeightGivesNoOrderWeightText)
{
    order("O1", "M0001", -1, "150CM", "200G/M2", {{"Kg", 50, ""}});
    copyTemplate("包装指示单");
    report::RecordingPrintService printer;
    report::ScopedPrintService use(printer);
    auto f = open(false, "O1");
    f->Button1->click();
    ASSERT_EQ(printer.jobs.size(), 1);
    const QString page = printer.jobs.first().document.pageTexts(0).join(u'\n');
    // The expression also matches "/Kg" without digits, so an order with no converted weight must
    // lose the whole text and not just the number.
    EXPECT_FALSE(page.contains(QRegularExpression("/[0-9.]*Kg"))) << page.toStdString();
}

TEST_F(LabelSettingsTest, SampleSheetsTakeThePatternTemplateOrSayWhatIsMissing)
{
    order("O1", "M0001", -1, "150CM", "200G/M2", {{"M", 100, "HX-1"}});
    order("O2", "M0002", -1, "150CM", "200G/M2", {{"M", 100, ""}});
    // Only the template for orders with a pattern is installed. O1 has HX-1 and prints with it; O2
    // has no pattern, needs 颜色样 and gets a message with the full path instead of a second job.
    copyTemplate("颜色花型样");
    report::RecordingPrintService printer;
    report::ScopedPrintService use(printer);
    auto f = open(false, "O1");
    f->SetRadioIndex(1);  // 颜色样
    f->Button1->click();
    ASSERT_EQ(printer.jobs.size(), 1);
    EXPECT_TRUE(printer.jobs.first().document.pageTexts(0).join(u'\n').contains("HX-1"));
    f->Order_Main.locate({"MainId"}, {"O2"});
    f->Button1->click();
    EXPECT_EQ(printer.jobs.size(), 1);
    EXPECT_EQ(dialogs.last().text, "没有找" + host.filePath("Report/颜色样.rmf"));
}

}  // namespace
