// The roll list (type 19): list and search modes, the in-memory filter, the corrections
// with their refusals, the printing and the windows it opens.
#include "module/inspection/U_JYOrderCDOne.h"
#include "module/inspection/U_MJEdit.h"
#include "module/orders/U_ProductOrderListSel.h"
#include "module/warehouse/U_CPDBAO.h"
#include "module/warehouse/U_SMLB.h"
#include "platform/report/PrintService.h"
#include "tests/module/inspection/InspectionFixture.h"

#include <QDir>
#include <QFile>

using namespace inspection_test;

namespace {

// Times are relative to today because the form's date boxes start from the current date. at(1,
// "00:00:00") is the first second of yesterday.
QString at(int daysAgo, const char* time)
{
    return QDate::currentDate().addDays(-daysAgo).toString("yyyy-MM-dd ") + QLatin1String(time);
}

// Five rolls chosen so that each condition picks a different set. R1 to R4 lie within the two days
// the form first shows; R5 is 40 days old and appears only when dates are ignored. R1, R2 and R5
// share an order line and a vat, R3 has the order's other colour, and R4 belongs to another order.
// R1 and R2 share a bale.
class RollList : public InspectionFixture {
protected:
    // FormPara2 must be set before FormShow, which decides from it which corrections are visible.
    // The rows must also exist before the list is refreshed, so the order here matters.
    void SetUp() override
    {
        InspectionFixture::SetUp();
        // The blanks around the word are deliberate: the rights have to be recognised in spite of
        // them.
        FormPara2 = QStringLiteral(" 管理 ");
        order("M1", "NO-2401", {"藏青", "米白"});
        // The quote in the order number shows whether search text and filters survive being put
        // into a statement.
        order("M2", "NO-O'7", {"黑色"});
        conn().execute("insert into JYOrderCon_Main (MainId, ConNo, KHConNo) values ('C1', 'HT-NO-2401', 'PO-88')");
        // Only VAT-1 gets a batch row. Its Kg and Y are the units the edit window falls back on,
        // and the last two values are the factories shown in the list.
        conn().execute("insert into JYOrder_Sub_AnPai (APID, MainId, SubId, GangNo, AOrddefstr2, AOrddefstr3,"
                       " AOrddefstr4, AOrddefstr6) values ('VAT-1', 'M1', 'M1-1', 'HF-1186', 'Kg', 'Y', '华丰印染', '恒力织造')");
        roll("R1", "M1-1", "VAT-1", 100, "正品", at(0, "08:00:00"), "G-1");
        // R1 carries both defects and the times of R2 and R3 lie on the edges of a day, so
        // changing a time here changes which rolls the date tests expect.
        roll("R2", "M1-1", "VAT-1", 90, "次品", at(0, "23:59:59"), "G-1");
        roll("R3", "M1-2", "VAT-2", 80, "正品", at(1, "00:00:00"), "G-2");
        roll("R4", "M2-1", "VAT-3", 70, "正品", at(0, "12:00:00"), "G-3");
        roll("R5", "M1-1", "VAT-1", 60, "正品", at(40, "09:00:00"), "G-1");
        conn().execute("update WFB_MJJY set Filler='王芳' where MJID in ('R1','R3')");
        conn().execute("update WFB_MJJY set Filler='李强' where MJID in ('R2','R4','R5')");
        conn().execute("update WFB_MJJY set BaoID='BI1', BaoNo='1' where MJID in ('R1','R2')");
        // R3 has empty bale columns while those of R4 stay NULL; both have to count as unpacked.
        conn().execute("update WFB_MJJY set BaoID='', BaoNo='' where MJID='R3'");
        defect("C1", "R1", "破洞", 2.5);
        defect("C2", "R1", "色花", 1);
        form = new TfrmJYOrderCDOne;
        form->FormShow();
        EXPECT_EQ(form->CDS_Main.recordCount(), 0) << "the rolls are read with 刷新 only";
        form->TBRafreshClick();
    }
    // FormPara2 is global and outlives the form, so it is cleared to keep these rights out of the
    // next test.
    void TearDown() override
    {
        delete form;
        FormPara2.clear();
        InspectionFixture::TearDown();
    }
    // Sorted, so that comparisons depend on which rolls are shown and not on the order of the
    // list.
    QStringList shown() { return sorted(column(form->CDS_Main, "MJID")); }
    static QStringList sorted(QStringList l)
    {
        l.sort();
        return l;
    }
    // Sets the tick through the data set and leaves the last id as the current row. A roll that
    // the filter hides cannot be located and fails the test. Ticks set earlier stay, so calls add
    // up.
    void tick(const QStringList& ids)
    {
        db::DataSet& ds = form->CDS_Main;
        for (const QString& id : ids) {
            ASSERT_TRUE(ds.locate({"MJID"}, {id})) << id.toStdString();
            ds.edit();
            ds.field("SSel").setValue(true);
            ds.post();
        }
    }
    // Reads the database and not the list. NULL and an empty text both come back as an empty
    // string, and padding blanks are removed.
    QString rollText(const QString& id, const char* col)
    {
        return scalar(QStringLiteral("select %1 from WFB_MJJY where MJID=:id").arg(QLatin1String(col)), {{"id", id}})
            .toString()
            .trimmed();
    }
    // Puts the label templates and the QR library where the program looks for them. QFile::copy
    // does not overwrite, so a second call within one test would fail.
    void installLabels()
    {
        ASSERT_TRUE(QDir(host.path()).mkpath("Report"));
        for (const char* t : {"通用英文标签", "包标签", "外销码单3"}) {
            const QString name = QString::fromUtf8(t) + ".rmf";
            ASSERT_TRUE(QFile::copy(QStringLiteral(INSTALLED_REPORT_DIR "/") + name, host.filePath("Report/" + name)));
        }
        ASSERT_TRUE(QFile::copy(QStringLiteral(QR_LIBRARY_FILE), host.filePath("MakeQRBarcode.so")));
    }

    TfrmJYOrderCDOne* form = nullptr;
};

TEST_F(RollList, ListsTheRollsOfTheDatesShownWithTheirOrderBatchAndDefects)
{
    EXPECT_EQ(form->BegDate->date(), QDate::currentDate().addDays(-1));
    EXPECT_EQ(form->EndDate->date(), QDate::currentDate());
    // R5 is missing because it is older than the two days, while R3, from the first second of
    // yesterday, is included.
    EXPECT_EQ(shown(), (QStringList{"R1", "R2", "R3", "R4"}));
    ASSERT_TRUE(form->CDS_Main.locate({"MJID"}, {"R1"}));
    struct Want {
        const char* field;
        QVariant value;
    };
    // The values come from several tables: order, contract, batch, roll and defects. Both defects
    // of R1 are joined into one text, in which a whole number of points still shows a decimal, as
    // in 1.0.
    const Want r1[] = {{"OrderNo", "NO-2401"},     {"PRTColor", "藏青"},       {"conNO", "HT-NO-2401"},
                       {"khconNo", "PO-88"},       {"gangNO", "HF-1186"},      {"fromfactoryName", "华丰印染"},
                       {"factoryName", "恒力织造"}, {"CDQK", "破洞(0-2.5); 色花(0-1.0)"}, {"MainId", "M1"},
                       {"Filler", "王芳"},          {"baoNo", "1"},             {"APID", "VAT-1"}};
    for (const Want& w : r1)
        EXPECT_EQ(form->CDS_Main.field(w.field).trimmed(), w.value.toString()) << w.field;
    // The defect points of R1 add up: 2.5 + 1 = 3.5.
    EXPECT_DOUBLE_EQ(form->CDS_Main.field("CDQty").asFloat(), 3.5);
    // The "打码人" list holds the inspectors, then an empty item, none chosen.
    EXPECT_EQ(form->Filler->currentText(), "");
    EXPECT_GE(form->Filler->findText("王芳"), 0);

    // One day: from that day to the start of the next, the last second included.
    form->BegDate->setDate(QDate::currentDate());
    form->TBRafreshClick();
    // R3 drops out, being one day too old, and R2 at 23:59:59 stays.
    EXPECT_EQ(shown(), (QStringList{"R1", "R2", "R4"}));
    // "管理" shows the corrections.
    for (QAction* a : {form->TBDel, form->TBEdit, form->TBZD, form->TBXS})
        EXPECT_TRUE(a->isVisible());
}

TEST_F(RollList, CorrectionsAreHiddenWithoutTheManageRights)
{
    // The form of the fixture was already shown with the manage rights, so a second one is needed
    // to see the effect of others.
    FormPara2 = QStringLiteral("查看");
    TfrmJYOrderCDOne other;
    other.FormShow();
    for (QAction* a : {other.TBDel, other.TBEdit, other.TBZD, other.TBXS})
        EXPECT_FALSE(a->isVisible());
    // Changing the unit and unpacking do not depend on these rights.
    EXPECT_TRUE(other.TBUnit->isVisible());
    EXPECT_TRUE(other.TBCXDB->isVisible());
}

TEST_F(RollList, SearchesOverAllDatesByOrderRollOrVatCard)
{
    struct Case {
        // A pointer to member lets the table name the box, which is then looked up on the form of
        // the running test.
        ui::Edit* TfrmJYOrderCDOne::*box;
        const char* text;
        QStringList want;
    };
    // A search ignores the dates and so can find R5. Where the text is too short no search runs,
    // and the four rolls of the refresh remain. After trimming, three characters are too few and
    // four are enough.
    const Case cases[] = {
        {&TfrmJYOrderCDOne::OrderNo, "2401", {"R1", "R2", "R3", "R5"}},  // the old roll too
        {&TfrmJYOrderCDOne::OrderNo, "O'7", {"R1", "R2", "R3", "R4"}},   // 3 characters: no search
        {&TfrmJYOrderCDOne::OrderNo, "-O'7", {"R4"}},                    // a quote reaches it doubled
        {&TfrmJYOrderCDOne::MJID, "  R5  ", {"R1", "R2", "R3", "R4"}},    // trimmed: too short
        {&TfrmJYOrderCDOne::APID, "VAT-1 ", {"R1", "R2", "R5"}},
        {&TfrmJYOrderCDOne::APID, "T-1", {"R1", "R2", "R3", "R4"}},
    };
    for (const Case& c : cases) {
        // Brings back the rolls of the dates first, so that a search that does not run is told
        // apart from one that repeats the previous result.
        form->TBRafreshClick();
        ui::Edit* box = form->*c.box;
        {
            const QSignalBlocker quiet(box);  // the typing's own filter is not what is tested
            box->setText(QString::fromUtf8(c.text));
        }
        form->SearchBy(box);
        EXPECT_EQ(shown(), c.want) << c.text;
        const QSignalBlocker quiet(box);
        // An emptied box keeps this text out of the next case, and the blocker keeps the emptying
        // from starting a filter run.
        box->clear();
    }
    // Another condition never reaches the procedure's SQL.
    db::Query q(conn());
    // Were this text joined to a statement, 1=1 would return every roll. The procedure must raise
    // an error instead of running it.
    q.setSql("exec P_JYOrder_HZFX20 '2010-01-01','2050-01-01',3,' where 1=1 or A.MJID like ''%'''");
    EXPECT_THROW(q.open(), db::DbError);
}

// Search text far longer than any number or code, or holding half a surrogate pair, either
// searches or is refused in the operator's words; a refusal keeps the rows shown.
TEST_F(RollList, LongOrMalformedSearchTextSearchesOrIsRefusedInWords)
{
    // The rows of the refresh. A refused search must leave exactly these, while an empty list
    // means that the search ran and found nothing.
    const QStringList all{"R1", "R2", "R3", "R4"};
    struct Case {
        QString text;
        QStringList want;
        const char* message;
    } cases[] = {
        {QString(50000, u'N'), all, "查询条件太长！"},
        {QStringLiteral("NO-") + QString(20000, u'藏'), all, "查询条件太长！"},
        {QString(998, u'N'), {}, ""},  // with its two wildcards just within the bound: searched
        {QStringLiteral("2401") + QChar(0xD800), {}, ""},
        {QChar(0xDC00) + QStringLiteral("-O'7"), {}, ""},
    };
    for (const Case& c : cases) {
        form->TBRafreshClick();
        dialogs.clear();
        {
            const QSignalBlocker quiet(form->OrderNo);
            form->OrderNo->setText(c.text);
        }
        // Sends the box's own signal, so the connection from the Return key to the search is
        // tested as well.
        emit form->OrderNo->returnPressed();
        EXPECT_EQ(shown(), c.want) << c.text.size();
        // An empty message in the table means that no dialog may appear at all.
        EXPECT_EQ(dialogs.texts(), *c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{}) << c.text.size();
        const QSignalBlocker quiet(form->OrderNo);
        form->OrderNo->clear();
    }
}

TEST_F(RollList, FilterBoxesNarrowTheHeldResultInMemory)
{
    struct Case {
        const char* box;
        const char* text;
        QStringList want;
    };
    // Each row sets one box alone. The expected rolls are always among R1 to R4, because a filter
    // works on the rows already read and cannot bring in R5.
    const Case cases[] = {
        {"OrderNo", "2401", {"R1", "R2", "R3"}},
        {"Filler", "王芳", {"R1", "R3"}},
        {"ISbao", "已打包", {"R1", "R2"}},
        {"ISbao", "未打包", {"R3", "R4"}},  // an empty and a NULL bale alike
        {"MJType", "次品", {"R2"}},
        {"MJStr2", "未入库", {"R1", "R2", "R3", "R4"}},
        {"PrtColor", "米白", {"R3"}},
        {"Mjstr4", "G-1", {"R1", "R2"}},
        {"CDQK", "色花", {"R1"}},
        {"gangNO", "HF-1186", {"R1", "R2"}},
        {"KHConNO", "PO-88", {"R1", "R2", "R3"}},
    };
    for (const Case& c : cases) {
        // Ticked anew for each case, so that the check below proves that this change of the box
        // cleared it.
        tick({"R1"});
        // The table holds names because some boxes are line edits and others combo boxes; the
        // casts below pick the right way to set the text.
        QWidget* w = form->Panel1->findChild<QWidget*>(QLatin1String(c.box));
        ASSERT_NE(w, nullptr) << c.box;
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->setText(QString::fromUtf8(c.text));
        else
            qobject_cast<QComboBox*>(w)->setCurrentText(QString::fromUtf8(c.text));
        // No button is pressed: the change of text alone must have run the filter.
        EXPECT_EQ(shown(), c.want) << c.box;
        // A change of a box clears the ticks.
        EXPECT_TRUE(form->TickedRows().isEmpty()) << c.box;
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->clear();
        else
            qobject_cast<QComboBox*>(w)->setCurrentText(QString());
        // Emptying the box brings back all four rows, so the filter hid them and did not discard
        // them.
        EXPECT_EQ(shown().size(), 4) << c.box;
    }
    // The roll barcode box takes part only in the next filter run.
    form->MJID->setText("R4");
    // Typing a barcode leaves the list as it was, until the filter is run by hand.
    EXPECT_EQ(shown().size(), 4);
    form->TBFindClick();
    EXPECT_EQ(shown(), QStringList{"R4"});
    // A search is shown whole although a box holds a text; a change of a box applies it.
    form->MJID->clear();
    form->control<QLineEdit>("PrtColor")->setText("米白");
    {
        // Without the blocker the typing would run the filter first, and the search would no
        // longer be seen on its own.
        const QSignalBlocker quiet(form->OrderNo);
        form->OrderNo->setText("2401");
    }
    form->SearchBy(form->OrderNo);
    // The colour box still holds a text that fits R3 alone, yet all four rolls found are shown,
    // the old R5 among them.
    EXPECT_EQ(shown(), (QStringList{"R1", "R2", "R3", "R5"}));
    form->TBFindClick();
    EXPECT_EQ(shown(), QStringList{"R3"});
}

TEST_F(RollList, ActionsWithoutTicksTellSoAndChangeNothing)
{
    using A = void (TfrmJYOrderCDOne::*)();
    // These six share one message. The packing list is tested apart, as its text has no
    // exclamation mark.
    const A actions[] = {&TfrmJYOrderCDOne::TBDelClick,      &TfrmJYOrderCDOne::TBZDClick,
                         &TfrmJYOrderCDOne::BtnUnitOkClick,  &TfrmJYOrderCDOne::BtnXSOkClick,
                         &TfrmJYOrderCDOne::TBCXDBClick,     &TfrmJYOrderCDOne::TBPrtMJClick};
    for (A a : actions) {
        dialogs.clear();
        (form->*a)();
        // Exactly one dialog: the missing ticks are noticed before any question is asked.
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.last().text, "没有选择数据!");
        EXPECT_EQ(dialogs.last().title, "提示");
    }
    dialogs.clear();
    form->TBMDClick();
    EXPECT_EQ(dialogs.last().text, "没有选择数据");
    // All five rolls, R5 included, are still stored.
    EXPECT_EQ(scalar("select count(*) from WFB_MJJY").toInt(), 5);
}

TEST_F(RollList, VoidStopsAtARollWithMovementsAndVoidedRollsStayGone)
{
    // Walked in list order: R3, R4, R6, R7.
    roll("R6", "M2-1", "VAT-3", 50, "正品", at(0, "13:00:00"), "G-9");
    // The two times place R6 before R7 in the list, so that the walk meets the roll in stock
    // before it gets to R7.
    roll("R7", "M2-1", "VAT-3", 50, "正品", at(0, "14:00:00"), "G-9");
    form->TBRafreshClick();
    // Put away after the refresh, so the row in the list knows nothing of it and the refusal has
    // to come from the stored data.
    putAway("R6");
    tick({"R3", "R4", "R6", "R7"});
    dialogs.answers = {ui::mrYes};
    form->TBDelClick();
    EXPECT_EQ(dialogs.last().text, "已产生入库数据不能删除!");
    // The rolls are voided one at a time. R3 and R4 came before the stop and stay voided, although
    // the action as a whole ended in a refusal.
    EXPECT_EQ(scalar("select count(*) from WFB_MJJY where MJID in ('R3','R4')").toInt(), 0);
    // R7 could have been voided, but the walk ended at R6.
    EXPECT_EQ(scalar("select count(*) from WFB_MJJY where MJID in ('R6','R7')").toInt(), 2);
    EXPECT_EQ(shown(), (QStringList{"R1", "R2", "R6", "R7"}));
    // A filter change does not bring them back.
    form->TBFindClick();
    EXPECT_EQ(shown(), (QStringList{"R1", "R2", "R6", "R7"}));
    // A roll in a bale is not voided either; its defects stay with it.
    form->TBFindClick();
    // The filter run just before took the ticks off R6 and R7; left on, they would be part of this
    // void too.
    tick({"R1"});
    dialogs.answers = {ui::mrYes};
    form->TBDelClick();
    EXPECT_EQ(dialogs.last().text, "布匹已打包，不能作废!");
    // The roll is refused before its defects are deleted, so both are still there.
    EXPECT_EQ(scalar("select count(*) from WFB_MJJY_CD where MJID='R1'").toInt(), 2);
    // No stops before anything is voided.
    tick({"R7"});
    // Ticks alone void nothing: the answer to the question decides.
    dialogs.answers = {ui::mrNo};
    form->TBDelClick();
    EXPECT_EQ(rollText("R7", "MJID"), "R7");
}

TEST_F(RollList, ConversionWorksOnTheStoredValues)
{
    struct Case {
        const char* kind;
        const char* coef;
        const char* tare;
        double len, net;  // stored before
        // The first pair is written to the roll beforehand, the other three are expected after the
        // conversion.
        double wantLen, wantNet, wantGross;
    };
    // Length to net weight: 100 * 0.35 = 35.0, and with a tare of 0.5 the gross is 35.5; the
    // stored 7 is replaced. Net weight to length: 10.3 * 2.5 = 25.75, rounded to 26. Third row:
    // 100.5 * 0.333 = 33.4665, kept as 33.5, plus 0.2 is 33.7, so the gross is built on the
    // rounded net weight.
    const Case cases[] = {
        {"长度换算净重", "0.35", "0.5", 100, 7, 100, 35.0, 35.5},
        {"净重换算长度", "2.5", "", 50, 10.3, 26, 10.3, 10.3},   // 25.75 rounds up; empty tare is 0
        {"长度换算净重", "0.333", "0.2", 100.5, 0, 100.5, 33.5, 33.7},  // 33.4665 to one decimal
    };
    for (const Case& c : cases) {
        // Written past the form and then refreshed, so that each case starts from its own values
        // and not from the result of the last one.
        conn().execute("update WFB_MJJY set MJLen=:l, MJQty4=:n where MJID='R3'", {{"l", c.len}, {"n", c.net}});
        form->TBRafreshClick();
        tick({"R3"});
        form->XSType->setCurrentText(QString::fromUtf8(c.kind));
        form->XS->setText(c.coef);
        form->PZ->setText(c.tare);
        dialogs.clear();
        form->BtnXSOkClick();
        EXPECT_EQ(dialogs.last().text, "数据保存成功！") << c.coef;
        EXPECT_DOUBLE_EQ(rollText("R3", "MJLen").toDouble(), c.wantLen) << c.coef;
        EXPECT_DOUBLE_EQ(rollText("R3", "MJQty4").toDouble(), c.wantNet) << c.coef;
        EXPECT_DOUBLE_EQ(rollText("R3", "MJMaoZ").toDouble(), c.wantGross) << c.coef;
        // The coefficient is stored with the roll as well.
        EXPECT_DOUBLE_EQ(rollText("R3", "MKXS").toDouble(), QString(c.coef).toDouble()) << c.coef;
    }
    // Refusals: no kind, no coefficient (it would zero every ticked roll).
    struct Refusal {
        int kind;
        const char* coef;
        const char* text;
    };
    // An index of -1 leaves the kind unchosen. An empty coefficient and a zero are refused with
    // the same words.
    const Refusal refusals[] = {{-1, "1", "换算类型不能为空!"}, {0, "", "系数不能为空!"}, {0, "0", "系数不能为空!"}};
    for (const Refusal& r : refusals) {
        tick({"R4"});
        form->XSType->setCurrentIndex(r.kind);
        form->XS->setText(r.coef);
        form->BtnXSOkClick();
        EXPECT_EQ(dialogs.last().text, r.text);
        // The fixture gave R4, with its length of 70, a net weight of 70 / 5 - 0.3 = 13.7. R4 was
        // not converted above, so this value must still stand after each refusal.
        EXPECT_DOUBLE_EQ(rollText("R4", "MJQty4").toDouble(), 70 / 5.0 - 0.3);
    }
}

TEST_F(RollList, UnitChangeFollowsIntoStockAndIsRefusedForDispatchedRolls)
{
    // Only opens the panel with the unit box; the change itself comes with BtnUnitOkClick.
    form->TBUnitClick();
    EXPECT_FALSE(form->Panel3->isHidden());
    tick({"R1"});
    form->UnitBox->setCurrentText("");
    form->BtnUnitOkClick();
    EXPECT_EQ(dialogs.last().text, "数量单位不能为空!");

    // R1 enters the stock after it was ticked. The unit change must still find its stock row,
    // which crId identifies.
    const int crId = putAway("R1");
    form->UnitBox->setCurrentText("Y");
    // The tick set before the first refusal still counts, so R1 is not ticked again.
    form->BtnUnitOkClick();
    EXPECT_EQ(dialogs.last().text, "数据保存成功！");
    EXPECT_EQ(dialogs.last().title, "提示信息");
    EXPECT_EQ(rollText("R1", "MJTypeOther"), "Y");
    EXPECT_EQ(scalar("select KCQtyUnit from CK_BanCP_KC where CRID=:c", {{"c", crId}}).toString(), "Y");
    EXPECT_TRUE(form->Panel3->isHidden());

    // A roll dispatched since the list was read refuses the whole change.
    putAway("R4", true);
    // R2 could be changed and R4 could not. Having both in one selection shows whether the change
    // is made whole or in part.
    tick({"R2", "R4"});
    form->UnitBox->setCurrentText("Y");
    form->BtnUnitOkClick();
    EXPECT_TRUE(dialogs.last().text.startsWith("布匹已出库")) << dialogs.last().text.toStdString();
    // R2 keeps its M although nothing stood against it: the refusal of R4 undid or prevented the
    // whole change.
    EXPECT_EQ(rollText("R2", "MJTypeOther"), "M");
    EXPECT_EQ(rollText("R4", "MJTypeOther"), "M");
    FinishedStockLedger l(conn(), kMe);
    EXPECT_EQ(l.violations(), QStringList());
}

TEST_F(RollList, UnpackingReadsTheStoredState)
{
    // R2 is put away after the list was read: its list row still says "未入库".
    putAway("R2");
    // R1 may be unpacked and R2 may not, which makes a partial change visible.
    tick({"R1", "R2"});
    form->TBCXDBClick();
    EXPECT_EQ(dialogs.last().text, "此条码已入库不能撤销打包!");
    EXPECT_EQ(dialogs.last().icon, ui::MsgIcon::Error);
    // The refusal of R2 also left R1 in its bale.
    EXPECT_EQ(rollText("R1", "BaoID"), "BI1");
    // A roll without a state is refused the same way.
    conn().execute("update WFB_MJJY set MJStr2=NULL where MJID='R3'");
    // Besides reading the missing state, the refresh drops the ticks of R1 and R2, so R3 alone
    // causes the next message.
    form->TBRafreshClick();
    tick({"R3"});
    form->TBCXDBClick();
    EXPECT_EQ(dialogs.last().text, "此条码已入库不能撤销打包!");

    form->TBRafreshClick();
    tick({"R1"});
    form->TBCXDBClick();
    EXPECT_EQ(dialogs.last().text, "数据撤销成功！");
    EXPECT_EQ(rollText("R1", "BaoID"), "");
    EXPECT_EQ(rollText("R1", "BaoNo"), "");
    // Only the ticked roll leaves the bale; R2, packed in the same one, stays in it.
    EXPECT_EQ(rollText("R2", "BaoID"), "BI1");
}

TEST_F(RollList, MoveTakesThePickedLineAndCarriesStockRows)
{
    const int crId = putAway("R2");
    putAway("R1", true);
    // Plays the operator in the picker: enters the order number, searches and confirms. The cast
    // to a reference throws if another window opens, so a wrong window cannot pass unnoticed.
    auto pick = [](ui::Form& p) {
        auto& picker = dynamic_cast<TfrmProductOrderListSel&>(p);
        picker.OrderNoM->setText("O'7");
        picker.OrderNoMKeyPress();
        picker.ToolButton3Click();
    };
    // Cancelling the picker moves nothing and says nothing more.
    tick({"R2", "R3"});
    // Only the question is answered. With no onModal set, the picker closes without a choice.
    dialogs.answers = {ui::mrYes};
    form->TBZDClick();
    // The one dialog is the question itself; a cancelled picker adds no message.
    EXPECT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(rollText("R3", "SubId"), "M1-2");

    // A dispatched roll refuses the whole move.
    tick({"R1"});
    // R2 and R3 are still ticked from before, so the dispatched R1 is refused as one of three.
    dialogs.answers = {ui::mrYes};
    dialogs.onModal = pick;
    form->TBZDClick();
    EXPECT_EQ(dialogs.last().text, "此卷已出库，不能转单：R1");
    // Both rolls that could have moved stay with their order.
    EXPECT_EQ(rollText("R2", "MainId"), "M1");
    EXPECT_EQ(rollText("R3", "MainId"), "M1");

    // R2 shares its bale with R1: the bale moves whole or not at all.
    form->TBRafreshClick();
    // R3 gets a bale to itself, which may move. R2 is still packed with R1, which is not ticked,
    // and so blocks the move.
    conn().execute("update WFB_MJJY set BaoID='BI7', BaoNo='7' where MJID='R3'");
    tick({"R2", "R3"});
    dialogs.answers = {ui::mrYes};
    form->TBZDClick();
    EXPECT_EQ(dialogs.last().text, "此卷所在的包还有未选的布匹，请整包转单或先撤销打包：R2");
    EXPECT_EQ(rollText("R3", "MainId"), "M1");

    // Now R2 and R3 make up the whole bale BI7 and both are ticked, so nothing is left behind. The
    // ticks and the picker callback are still in place.
    conn().execute("update WFB_MJJY set BaoID='BI7' where MJID='R2'");
    dialogs.answers = {ui::mrYes};
    form->TBZDClick();
    dialogs.onModal = nullptr;
    for (const char* id : {"R2", "R3"}) {
        EXPECT_EQ(rollText(id, "MainId"), "M2") << id;
        EXPECT_EQ(rollText(id, "SubId"), "M2-1") << id;
    }
    // The stock movement made before the move has to follow to the new order line, or stock and
    // roll would name different orders.
    EXPECT_EQ(scalar("select SubId from CK_BanCP_CR where CRID=:c", {{"c", crId}}).toString(), "M2-1");
    // The list is read without a refresh, so the move itself must have brought the row up to date.
    ASSERT_TRUE(form->CDS_Main.locate({"MJID"}, {"R3"}));
    EXPECT_EQ(form->CDS_Main.field("OrderNo").trimmed(), "NO-O'7");
    FinishedStockLedger l(conn(), kMe);
    EXPECT_EQ(l.violations(), QStringList());
}

TEST_F(RollList, EditOpensTheRollWithTheBatchUnitsOrRefusesAStoredRoll)
{
    // One unit is empty and the other NULL. Both have to be filled from the batch of VAT-1: Y for
    // the length and Kg for the quantity.
    conn().execute("update WFB_MJJY set MJTypeOther='', MJStr1=NULL where MJID='R1'");
    form->TBRafreshClick();
    ASSERT_TRUE(form->CDS_Main.locate({"MJID"}, {"R1"}));
    QString unit, qtyUnit, loaded;
    // Runs while the edit window is open, the only time its boxes can be read, and then cancels so
    // that nothing is saved.
    dialogs.onModal = [&](ui::Form& f) {
        auto& edit = dynamic_cast<TfrmMJEdit&>(f);
        unit = edit.M->text();
        qtyUnit = edit.Ma->text();
        loaded = edit.CurrentMJID();
        f.setModalResult(ui::mrCancel);
    };
    form->TBEditClick();
    EXPECT_EQ(loaded, "R1");
    EXPECT_EQ(unit, "Y");
    EXPECT_EQ(qtyUnit, "Kg");

    putAway("R2");
    ASSERT_TRUE(form->CDS_Main.locate({"MJID"}, {"R2"}));
    // Forgets the window opened above, so that an empty list afterwards proves that none was
    // opened for R2.
    dialogs.modalForms.clear();
    form->TBEditClick();
    EXPECT_EQ(dialogs.last().text, "已产生入库数据不能删除!");
    EXPECT_TRUE(dialogs.modalForms.isEmpty());
    // A roll voided elsewhere meanwhile.
    conn().execute("delete from WFB_MJJY where MJID='R4'");
    // The list was read before the deletion and still has R4, so the row is found although the
    // roll is gone.
    ASSERT_TRUE(form->CDS_Main.locate({"MJID"}, {"R4"}));
    form->TBEditClick();
    EXPECT_EQ(dialogs.last().text, "条码错误!");
    EXPECT_TRUE(dialogs.modalForms.isEmpty());
    dialogs.onModal = nullptr;
}

TEST_F(RollList, RollLabelsPrintOnePerTickedRollAndMarkThem)
{
    report::RecordingPrintService printer;
    report::ScopedPrintService use(printer);
    // These ticks serve both attempts, so a failed print must leave them in place.
    tick({"R1", "R4"});
    // Without the QR library: told, nothing printed, nothing marked.
    form->TBPrtMJClick();
    EXPECT_EQ(dialogs.last().text, "条形码生成失败！");
    EXPECT_TRUE(printer.jobs.isEmpty());
    // The mark stays 0 because a roll may only count as printed once its label went out.
    EXPECT_EQ(rollText("R1", "PrtAgnFlag"), "0");

    installLabels();
    form->TBPrtMJClick();
    ASSERT_EQ(printer.jobs.size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(printer.jobs[i].direct);
        EXPECT_EQ(printer.jobs[i].copies, 1);
        // One job per roll, in list order, each with the roll's own number on the page.
        EXPECT_TRUE(printer.jobs[i].document.pageTexts(0).contains(i == 0 ? "R1" : "R4"));
    }
    for (const char* id : {"R1", "R4"}) {
        EXPECT_EQ(rollText(id, "PrtAgnFlag"), "1");
        EXPECT_EQ(rollText(id, "PrtAgnPerson"), kMe);
        EXPECT_FALSE(rollText(id, "PrtAgnDate").isEmpty());
    }
    // R2 was not ticked and is not marked, though it shares bale and vat with R1.
    EXPECT_EQ(rollText("R2", "PrtAgnFlag"), "0");
}

TEST_F(RollList, BaleLabelOfTheCurrentRow)
{
    report::RecordingPrintService printer;
    report::ScopedPrintService use(printer);
    installLabels();
    // Opens the panel with the label choice and the number of copies. Printing starts with its own
    // button.
    form->TBPrtBaoClick();
    EXPECT_FALSE(form->Panel6->isHidden());
    struct Case {
        const char* row;
        bool ticked;
        const char* copies;
        const char* message;  // "" none
        int jobs;
    };
    const Case cases[] = {
        {"R3", true, "1", "未打包不能打印", 0},
        {"R1", false, "2", "", 0},  // 包标签 not ticked: nothing, silently
        {"R2", true, "3", "", 1},
    };
    for (const Case& c : cases) {
        dialogs.clear();
        printer.jobs.clear();
        // R4 is not in a bale. If the ticks counted, the message about unpacked rolls would appear
        // in each case.
        tick({"R4"});  // ticks play no part
        ASSERT_TRUE(form->CDS_Main.locate({"MJID"}, {c.row}));
        form->BaoLabel->setChecked(c.ticked);
        form->BaoCopies->setCurrentText(c.copies);
        form->BtnBaoPrintClick();
        EXPECT_EQ(dialogs.texts(), *c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{}) << c.row;
        ASSERT_EQ(printer.jobs.size(), c.jobs) << c.row;
        if (c.jobs) {
            // The 3 is the number of copies chosen for R2, the only case that prints. They are one
            // job with three copies and not three jobs.
            EXPECT_EQ(printer.jobs[0].copies, 3);
            EXPECT_TRUE(printer.jobs[0].direct);
        }
    }
    // A bale holding rolls of two orders.
    conn().execute("update WFB_MJJY set BaoID='BI1', BaoNo='1' where MJID='R4'");
    printer.jobs.clear();
    // R1 now shares its bale with R4 of the other order. The label box is still ticked from the
    // last case, so the mixed bale is the only reason not to print.
    ASSERT_TRUE(form->CDS_Main.locate({"MJID"}, {"R1"}));
    form->BtnBaoPrintClick();
    EXPECT_EQ(dialogs.last().text, "打包错误，请重新打包!");
    EXPECT_TRUE(printer.jobs.isEmpty());
}

TEST_F(RollList, PackingListOfOneOrderThroughTheScratchRows)
{
    report::RecordingPrintService printer;
    report::ScopedPrintService use(printer);
    installLabels();
    // The scratch table is shared between users and told apart by DName. OLD is a leftover of the
    // current user and has to go; KEEP belongs to another and has to stay.
    conn().execute("insert into TBSubID (SubId, DName) values ('OLD', 'U07'), ('KEEP', 'U08')");
    // The two rolls belong to different orders, which one packing list cannot show.
    tick({"R1", "R4"});
    form->TBMDClick();
    EXPECT_EQ(dialogs.last().text, "选择的不是同一个指示单，不能一起打印！");
    EXPECT_TRUE(printer.jobs.isEmpty());

    // Running the filter clears the ticks; R4 would otherwise still be in the selection and cause
    // the same refusal again.
    form->TBFindClick();
    tick({"R1", "R3"});
    form->TBMDClick();
    ASSERT_EQ(printer.jobs.size(), 1);
    EXPECT_FALSE(printer.jobs[0].direct);
    const db::RowSet mine = conn().select("select SubId from TBSubID where DName='U07' order by SubId");
    // Two rows and not three: the leftover was removed before the ticked rolls were written.
    ASSERT_EQ(mine.rowCount(), 2);
    EXPECT_EQ(mine.text(0, 0), "R1");
    EXPECT_EQ(mine.text(1, 0), "R3");
    EXPECT_EQ(scalar("select count(*) from TBSubID where DName='U08'").toInt(), 1);
    EXPECT_EQ(sorted(column(form->CDS_HZ, "MJID")), (QStringList{"R1", "R3"}));
    // R1 and R3 differ in both colour and vat, so they are not added together.
    EXPECT_EQ(form->CDS_PRT.recordCount(), 2);  // one row per colour and vat
    EXPECT_TRUE(printer.jobs[0].document.pageTexts(0).join(' ').contains("NO-2401"))
        << printer.jobs[0].document.pageTexts(0).join(' ').toStdString();
}

TEST_F(RollList, OpensThePackingWindowsAndTheVatChange)
{
    form->TBDBaoClick();
    // The second click is deliberate: it opens another packing window and does not bring the first
    // one forward.
    form->TBDBaoClick();
    form->TBSMLBClick();
    // The windows are found as children of the form, so they are destroyed together with it.
    EXPECT_EQ(form->findChildren<TfrmCPDBao*>().size(), 2);
    EXPECT_EQ(form->findChildren<TfrmSMLB*>().size(), 1);
    for (QWidget* w : form->findChildren<TfrmCPDBao*>())
        EXPECT_TRUE(w->isVisible());
    form->TBGangNoClick();
    // Unlike the packing windows, this one is modal.
    EXPECT_EQ(dialogs.modalForms, QStringList{"frmCPGangNo"});
}

// "打码人" lists each name that made a roll once (names equal without case and trailing
// blanks are one), in order, then the empty item; blank and missing names are not listed.
TEST_F(RollList, OperatorNamesAreTheDistinctMakersOfRolls)
{
    roll("R6", "M1-1", "VAT-1");
    roll("R7", "M1-1", "VAT-1");
    roll("R8", "M1-1", "VAT-1");
    // Differs from the name of R1 and R3 by a trailing blank only, so it must not add an item.
    conn().execute("update WFB_MJJY set Filler='王芳 ' where MJID='R6'");
    conn().execute("update WFB_MJJY set Filler='' where MJID='R7'");
    conn().execute("update WFB_MJJY set Filler=null where MJID='R8'");
    conn().execute("update WFB_MJJY set Filler='abc' where MJID='R5'");
    // R4 and R5 now differ in case only. Their former name stays in the list because R2 still
    // carries it.
    conn().execute("update WFB_MJJY set Filler='ABC' where MJID='R4'");
    // The form of the fixture filled its list before these changes, so a new one is needed to read
    // the names again.
    TfrmJYOrderCDOne again;
    again.FormShow();
    QStringList items;
    // Trimmed and in lower case, because it is left open which spelling of equal names is kept,
    // abc or ABC.
    for (int i = 0; i < again.Filler->count(); ++i)
        items << again.Filler->itemText(i).trimmed().toLower();
    EXPECT_EQ(items, (QStringList{"abc", "李强", "王芳", ""}));
}

}  // namespace
