/*
 * Drives the shipping plan dialog the way an operator would and compares what it shows with what
 * the database then holds. In each test run() shows the form, the script fills it from a seeded
 * order, edits it and triggers its buttons, and the checks afterwards read JYOrderCY_Main and
 * JYOrderCY_Sub directly. A stored plan is opened again by setting EditState to 1 and EditMainId
 * to its key before run(), since the script starts only once the form is on screen. Refused saves
 * are recognised by the last message and by unchanged row counts. The whole suite runs once per
 * database backend.
 */
#include "module/common/BtnEdit.h"
#include "module/orders/U_ProductOrderListSel.h"
#include "module/pickers/U_ZDYHelp.h"
#include "module/pickers/U_ZDYHelpSel.h"
#include "module/pickers/ZdyAttachBase.h"
#include "module/shipping/U_OrderInPut_CY.h"
#include "tests/module/shipping/ShippingFixture.h"

#include "module/common/U_Fun.h"

#include <QToolButton>

#include <memory>

namespace {

// Adds two helpers to the shared order chain. Both work on the form's public members, so a test
// can prepare a plan or compare a column of lines without repeating the steps.
class PlanEntry : public ShippingFixture {
protected:
    // A new plan of order OM1 saved; its key.
    QString savedPlan()
    {
        // Filling from OM1 gives the number CY_XV1 and the two lines OS1 and OS2, which the
        // callers count on. The dialog is new, so EditMainId is empty until the save puts the
        // stored key there.
        TfrmOrderInPut_CY d;
        EXPECT_EQ(run(d, [&] {
                      d.FillFromOrder("OM1");
                      d.TBSave->trigger();
                  }),
                  ui::mrOk);
        return d.EditMainId;
    }
    static QStringList lines(TfrmOrderInPut_CY& d, const char* field)
    {
        // The values keep the row order, so comparing the list checks the number of lines, their
        // content and their sequence at once. Trimming removes any padding a backend adds to
        // character columns.
        QStringList out;
        for (int r = 0; r < d.Order_Sub.recordCount(); ++r)
            out << d.Order_Sub.text(r, d.Order_Sub.indexOf(QString::fromLatin1(field))).trimmed();
        return out;
    }
};

TEST_P(PlanEntry, FilledFromTheOrderPickerSavedAndOpenedAgain)
{
    TfrmOrderInPut_CY d;
    const int result = run(d, [&] {
        // The picker finds JM001 and JM0010; the plan takes exactly the chosen order.
        onModal = [&, outer = onModal](ui::Form& f) {
            if (auto* p = qobject_cast<TfrmProductOrderListSel*>(&f)) {
                p->OrderNoM->setText("JM001");
                p->OrderNoMKeyPress();
                // OM1 is located by key because the number typed also brings up JM0010. Taking
                // whichever row comes first would not show that the chosen order is the one used.
                ASSERT_TRUE(p->Order_Main.locate({"MainId"}, {"OM1"}));
                p->setModalResult(ui::mrOk);
                return;
            }
            outer(f);
        };
        d.orderNoBtnClick();
        EXPECT_EQ(dialogs.modalForms.last(), "frmProductOrderListSel");
        // The plan number is proposed from the contract, not the order: contract XV1 gives CY_XV1.
        // A second plan under the same contract therefore starts with the same number.
        EXPECT_EQ(d.headerText("CYNO"), "CY_XV1");
        EXPECT_EQ(d.headerText("orderNo"), "JM001");
        EXPECT_EQ(d.codeEdit("CustomerNoName")->CodeText, "C001");
        EXPECT_EQ(lines(d, "Sorddefstr10"), QStringList({"OS1", "OS2"}));
        // The order chain holds no value for this field, so it stands for what the operator types.
        // It is checked in the stored row and again after reopening.
        d.setHeaderText("orddefstr1", "宁波中外运");
        d.TBSave->trigger();
    });
    EXPECT_EQ(result, ui::mrOk);
    EXPECT_EQ(dialogs.last().text, kShipSaved);

    const db::RowSet h = rows("select CYNO, orderNo, conNO, KHConNO, CustomerNoName, CustomerNo, OrdPerson2, ConPerson1,"
                              " conDefstr1, ConPerson2, conDefstr2, orddefstr4, orddefstr5, orddefstr6, orddefstr10,"
                              " LBNameNote, MaiTouNote, orddefstr1, status, Filler, DLYDate from JYOrderCY_Main"
                              " where MainId=:m",
                              {{"m", d.EditMainId}});
    ASSERT_EQ(h.rowCount(), 1);
    // The entries follow the column order of the select, and several values change column on the
    // way from the contract: its ConPerson2 becomes the plan's ConPerson1, ConPerson3 becomes
    // ConPerson2, and conDefstr6 becomes conDefstr2. Status 0 and the operator's name come from
    // the save. A column added to the select must go in at the same place here.
    const QStringList expected = {"CY_XV1", "JM001", "XV1", "PO-1", "GLOBAL FABRICS", "C001", "王建国", "收货甲",
                                  "收货地址", "通知乙", "通知地址", "T/T", "FOB NINGBO", "海运", "GF", "标签", "唛头",
                                  "宁波中外运", "0", "张三"};
    for (int c = 0; c < expected.size(); ++c)
        EXPECT_EQ(h.text(0, c).trimmed(), expected[c]) << c;
    // Column 20 lies just past the 20 expected texts. Only the date part is compared, so the way a
    // backend writes the time does not matter.
    EXPECT_TRUE(h.text(0, 20).startsWith("2026-09-01"));

    // One line per order line; the amount is the shipped quantity times the price in cents.
    const db::RowSet l = rows("select Sorddefstr10, OrderNo, XHNo, PRTCode, PrtCodeName, PRTColor, SOrddefstr4,"
                              " SordQty1, PRTPrice, PRTmoney, PriceUnit, Sorddefstr1 from JYOrderCY_Sub"
                              " where MainId=:m order by SubId",
                              {{"m", d.EditMainId}});
    ASSERT_EQ(l.rowCount(), 2);
    EXPECT_EQ(l.text(0, 0), "OS1");
    EXPECT_EQ(l.text(0, 1), "JM001");
    // Product code and name are held in the order's header (MPRTCode, MPRTCodeName), not in its
    // lines, so the fill has to copy them into the plan's lines.
    EXPECT_EQ(l.text(0, 3), "P1");
    EXPECT_EQ(l.text(0, 4), "全棉府绸");
    EXPECT_DOUBLE_EQ(l.toFloat(0, 7), 100);
    // 100 × 1.235 = 123.5. The third decimal of the price has to survive until after the
    // multiplication; a price rounded to 1.24 first would give 124.
    EXPECT_DOUBLE_EQ(l.toFloat(0, 9), 123.5);
    EXPECT_EQ(l.text(0, 11), "W-1");

    // Opened again: the same header and lines.
    TfrmOrderInPut_CY again;
    again.EditState = 1;
    again.EditMainId = d.EditMainId;
    run(again, [&] {
        EXPECT_EQ(again.headerText("CYNO"), "CY_XV1");
        EXPECT_EQ(again.headerText("orddefstr1"), "宁波中外运");
        EXPECT_EQ(again.codeEdit("CustomerNoName")->CodeText, "C001");
        EXPECT_EQ(lines(again, "XHNo"), QStringList({"1", "2"}));
        EXPECT_TRUE(again.datePicker("DLYDate")->isChecked());
    });
}

// Filling an existing plan swaps its lines instead of adding to them. With OM1 filled a second
// time, two lines must remain; four would mean that the old ones were kept.
TEST_P(PlanEntry, FillingAgainReplacesTheLines)
{
    const QString key = savedPlan();
    TfrmOrderInPut_CY d;
    d.EditState = 1;
    d.EditMainId = key;
    run(d, [&] {
        d.FillFromOrder("OM1");
        d.TBSave->trigger();
    });
    EXPECT_EQ(count("select count(*) from JYOrderCY_Sub where MainId=:m", {{"m", key}}), 2);

    // Another order's lines take the place of the first order's.
    TfrmOrderInPut_CY e;
    e.EditState = 1;
    e.EditMainId = key;
    run(e, [&] {
        // OM10 has a single line, OS9, so a count of 1 together with that key shows that both OM1
        // lines are gone from the table and not just from the screen.
        e.FillFromOrder("OM10");
        e.setHeaderText("CYNO", "CY_OTHER");
        e.TBSave->trigger();
    });
    EXPECT_EQ(value("select count(*) from JYOrderCY_Sub where MainId=:m", {{"m", key}}), "1");
    EXPECT_EQ(value("select Sorddefstr10 from JYOrderCY_Sub where MainId=:m", {{"m", key}}), "OS9");
}

// Every case starts from a plan filled from OM1 that could be saved, spoils one thing and expects
// the message for it. A new check in the dialog needs its own row here, and the starting plan must
// still pass it, or the other cases would report the wrong message.
TEST_P(PlanEntry, Refusals)
{
    // Holds the number for the last case. It also explains the count of 1 after each case: this
    // row is the only plan, so a refused save that stored a header would make it 2.
    exec("insert into JYOrderCY_Main (MainId, CYNO, status) values ('CYX', 'CY_TAKEN', '0')");
    struct Case {
        const char* name;
        std::function<void(TfrmOrderInPut_CY&)> change;
        QString message;
    };
    // The blank number shows that spaces count as empty. OM3 has no lines, so filling from it
    // after OM1 leaves none. One price is spoiled in the second line and the other in the first,
    // so a check of just one row would not do. The last number differs from CY_TAKEN in case and a
    // trailing space and still counts as the same.
    const Case cases[] = {
        {"no order", [](auto& d) { d.setHeaderText("orderNo", ""); }, kPlanNoOrder},
        {"no number", [](auto& d) { d.setHeaderText("CYNO", " "); }, kPlanNoNumber},
        {"no short name", [](auto& d) { d.setHeaderText("orddefstr10", ""); }, kPlanNoShortName},
        {"no lines", [](auto& d) { d.FillFromOrder("OM3"); }, kPlanNoLines},
        {"price 0",
         [](auto& d) {
             d.Order_Sub.moveTo(1);
             d.Order_Sub.edit();
             d.Order_Sub.field("PRTPrice").setValue(0);
             d.Order_Sub.post();
         },
         kPlanNoPrice},
        {"price empty",
         [](auto& d) {
             d.Order_Sub.moveTo(0);
             d.Order_Sub.edit();
             d.Order_Sub.field("PRTPrice").setNull();
             d.Order_Sub.post();
         },
         kPlanNoPrice},
        {"no price term", [](auto& d) { d.setHeaderText("orddefstr5", ""); }, kPlanNoPriceTerm},
        {"number taken", [](auto& d) { d.setHeaderText("CYNO", "cy_taken "); }, kPlanNumberTaken},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TfrmOrderInPut_CY d;
        const int result = run(d, [&] {
            d.FillFromOrder("OM1");
            c.change(d);
            d.TBSave->trigger();
            // Nothing stored, the operator's data still on screen, the plan still new.
            EXPECT_TRUE(d.EditMainId.isEmpty());
            EXPECT_FALSE(d.headerText("conNO").isEmpty());
        });
        // A refused save leaves the modal result unset, and run() then closes the form with
        // mrCancel. An mrOk here would mean that the dialog had accepted the plan.
        EXPECT_EQ(result, ui::mrCancel);
        EXPECT_EQ(dialogs.last().text, c.message);
        EXPECT_EQ(count("select count(*) from JYOrderCY_Main"), 1);
        EXPECT_EQ(count("select count(*) from JYOrderCY_Sub"), 0);
    }
}

// Both plans come from OM1 and so get the number CY_XV1. The refusal must leave the dialog usable:
// after a new number the same form saves, giving 2 headers and 2 × 2 = 4 lines.
TEST_P(PlanEntry, SameContractTwiceIsRefusedUntilRenumbered)
{
    savedPlan();
    TfrmOrderInPut_CY d;
    run(d, [&] {
        d.FillFromOrder("OM1");
        d.TBSave->trigger();
        EXPECT_EQ(dialogs.last().text, kPlanNumberTaken);
        EXPECT_TRUE(d.EditMainId.isEmpty());
        d.setHeaderText("CYNO", "CY_XV1-2");
        d.TBSave->trigger();
    });
    EXPECT_EQ(dialogs.last().text, kShipSaved);
    EXPECT_EQ(count("select count(*) from JYOrderCY_Main"), 2);
    EXPECT_EQ(count("select count(*) from JYOrderCY_Sub"), 4);
}

TEST_P(PlanEntry, PlanDeletedMeanwhileIsNotWrittenAgain)
{
    const QString key = savedPlan();
    TfrmOrderInPut_CY d;
    d.EditState = 1;
    d.EditMainId = key;
    run(d, [&] {
        // The rows are removed from inside the script, after the form has loaded the plan, as if
        // another station had deleted it. Done before run(), the deletion would test loading
        // instead of saving. The save must notice the missing header and not insert it or its
        // lines afresh.
        exec("delete from JYOrderCY_Sub");
        exec("delete from JYOrderCY_Main");
        d.TBSave->trigger();
    });
    EXPECT_EQ(dialogs.last().text, kPlanDeleted);
    EXPECT_EQ(count("select count(*) from JYOrderCY_Main"), 0);
    EXPECT_EQ(count("select count(*) from JYOrderCY_Sub"), 0);
}

// Three passes over one plan: removing a line and closing, removing a line that an invoice uses,
// and removing it for good. The first two must leave both lines stored, as the last pass depends
// on them.
TEST_P(PlanEntry, RemovedLineGoesWithTheSave)
{
    const QString key = savedPlan();
    const auto open = [&](TfrmOrderInPut_CY& d) {
        d.EditState = 1;
        d.EditMainId = key;
    };
    {
        TfrmOrderInPut_CY d;
        open(d);
        run(d, [&] {
            d.Order_Sub.moveTo(0);
            d.ToolButton2->trigger();  // asked, answered Yes
            EXPECT_EQ(d.Order_Sub.recordCount(), 1);
            // Closing without a save drops the removal. The line is gone from the form's data set,
            // but the table still holds both, because only the save writes the deletion.
            d.TBClose->trigger();
        });
        EXPECT_EQ(dialogs.last().text, kShipAskDelete);
        EXPECT_EQ(count("select count(*) from JYOrderCY_Sub where MainId=:m", {{"m", key}}), 2);
    }
    {
        // A line an invoice was filled from stays with its plan.
        const QString first = value("select min(SubId) from JYOrderCY_Sub");
        // The invoice line refers to the plan line through Sorddefstr10, which holds the plan
        // line's SubId. The smallest SubId is taken so that it is the line at row 0, the one
        // removed below.
        exec("insert into JYOrderFB_Sub (SubId, MainId, Sorddefstr10) values ('FS1', 'FM1', :s)", {{"s", first}});
        TfrmOrderInPut_CY d;
        open(d);
        run(d, [&] {
            d.Order_Sub.moveTo(0);
            d.ToolButton2->trigger();
            d.TBSave->trigger();
        });
        EXPECT_EQ(dialogs.last().text, "该明细已开发票，不能删除！");
        EXPECT_EQ(count("select count(*) from JYOrderCY_Sub where MainId=:m", {{"m", key}}), 2);
        // Frees the line again; otherwise the last pass would be refused for the same reason.
        exec("delete from JYOrderFB_Sub");
    }
    TfrmOrderInPut_CY d;
    open(d);
    run(d, [&] {
        d.Order_Sub.moveTo(0);
        d.ToolButton2->trigger();
        d.TBSave->trigger();
    });
    EXPECT_EQ(dialogs.last().text, kShipSaved);
    // Removing row 0 takes OS1 away, so OS2 is what remains. The query has no order clause and
    // reads the first row, which is enough only when a single line is left.
    EXPECT_EQ(value("select Sorddefstr10 from JYOrderCY_Sub where MainId=:m", {{"m", key}}), "OS2");
}

TEST_P(PlanEntry, EmptyDatesStayEmpty)
{
    // The order has no delivery date: the plan's shipping date stays empty.
    TfrmOrderInPut_CY d;
    run(d, [&] {
        d.FillFromOrder("OM10");
        // An unchecked picker is how the form shows an empty date. Without this state the save
        // would store the date the picker happens to display.
        EXPECT_FALSE(d.datePicker("DLYDate")->isChecked());
        d.TBSave->trigger();
    });
    ASSERT_EQ(dialogs.last().text, kShipSaved);
    EXPECT_EQ(value("select DLYDate from JYOrderCY_Main"), "");

    // A date stored empty stays empty through an edit.
    exec("update JYOrderCY_Main set OrdDefDate2=null");
    TfrmOrderInPut_CY e;
    e.EditState = 1;
    e.EditMainId = d.EditMainId;
    run(e, [&] {
        EXPECT_FALSE(e.datePicker("OrdDefDate2")->isChecked());
        e.TBSave->trigger();
    });
    EXPECT_EQ(value("select OrdDefDate2 from JYOrderCY_Main"), "");
    // The counterpart to the empty result above: value() also returns an empty text when there is
    // no row, so a date that is still filled proves that the plan exists and that the edit did not
    // clear its other dates.
    EXPECT_NE(value("select OrdDefDate1 from JYOrderCY_Main"), "");
}

TEST_P(PlanEntry, CopyMakesANewPlanAndViewChangesNothing)
{
    const QString key = savedPlan();
    // Makes the source differ from a fresh plan in status and operator. Otherwise the checks below
    // could not tell whether the copy took these over or set them anew.
    exec("update JYOrderCY_Main set status='1', Filler='李四' where MainId=:m", {{"m", key}});
    TfrmOrderInPut_CY d;
    d.EditState = 1;
    d.EditMainId = key;
    // CopyMode 99 loads the plan named by EditMainId but saves it as a new one. The number and the
    // line keys come up blank, and after the save EditMainId holds the new key instead of the
    // source's.
    d.CopyMode = 99;
    run(d, [&] {
        EXPECT_EQ(d.headerText("CYNO"), "");
        EXPECT_EQ(lines(d, "SubId"), QStringList({"", ""}));
        d.setHeaderText("CYNO", "CY_COPY");
        d.TBSave->trigger();
    });
    ASSERT_EQ(dialogs.last().text, kShipSaved);
    EXPECT_NE(d.EditMainId, key);
    EXPECT_EQ(value("select status from JYOrderCY_Main where MainId=:m", {{"m", d.EditMainId}}), "0");
    EXPECT_EQ(value("select Filler from JYOrderCY_Main where MainId=:m", {{"m", d.EditMainId}}), "张三");
    // One OS1 line belongs to the source and one to the copy. The link back to the order line is
    // copied, although the line's own key is not.
    EXPECT_EQ(count("select count(*) from JYOrderCY_Sub where Sorddefstr10='OS1'"), 2);
    EXPECT_EQ(value("select status from JYOrderCY_Main where MainId=:m", {{"m", key}}), "1");

    TfrmOrderInPut_CY v;
    v.EditState = 1;
    v.EditMainId = key;
    v.SetViewOnly();
    run(v, [&] {
        EXPECT_FALSE(v.TBSave->isVisible());
        EXPECT_FALSE(v.Panel1->isEnabled());
        // Both actions are triggered from code although the view hides the save button, so the
        // form itself has to ignore them. The two headers counted at the end are the source and
        // its copy.
        v.TBSave->trigger();
        v.ToolButton2->trigger();
        EXPECT_EQ(v.Order_Sub.recordCount(), 2);
    });
    EXPECT_EQ(count("select count(*) from JYOrderCY_Main"), 2);
}

TEST_P(PlanEntry, HeaderAndLinePickers)
{
    ConnStr = db->connectionString();  // the dictionary pickers open their own connection
    exec("insert into KH_Zdy (ZDYNo, ZDYName, Type, Note) values ('Z1', '卷装', 'MPRTBZNote', ''),"
         " ('Z2', '外套塑料袋', 'MPRTBZNote', ''), ('Z3', '大红', 'OrdColor', 'RED'), ('Z4', '陈晓燕', 'OrdPerson2', '')");
    exec("insert into KH_Zdy_Attachment (ATID, Type, ZdyCode, ZdyName, zdyNameZ, Filler) values"
         " ('K1', 'KHName', 'C009', '宁波雅戈', 'YG', '张三')");
    QStringList opened;
    TfrmOrderInPut_CY d;
    run(d, [&] {
        d.FillFromOrder("OM1");
        // Plays three kinds of picker: one that takes several entries, one that takes a single
        // entry, and the customer picker. The first two note their dictionary type in opened, in
        // the order they appear; the customer picker is not noted.
        onModal = [&, outer = onModal](ui::Form& f) {
            if (auto* many = dynamic_cast<TfrmZDYHelpSel*>(&f)) {
                opened << many->ZdyType;
                SetAllSelected(many->ClientDataSet1, true);
                many->ToolButton1Click();
            } else if (auto* one = dynamic_cast<TfrmZDYHelp*>(&f)) {
                opened << one->ZdyType;
                one->ClientDataSet1.first();
                one->setModalResult(ui::mrOk);
            } else if (auto* customer = dynamic_cast<TfrmZdyAttachBase*>(&f)) {
                customer->CDS_HZ.first();
                customer->setModalResult(ui::mrOk);
            } else {
                outer(f);
            }
        };
        d.MemoDblClick(d.headerControl("MPRTBZNote"));
        // Several chosen entries are joined into one text, numbered from 1 with a line break
        // between them.
        EXPECT_EQ(d.headerText("MPRTBZNote"), "1.卷装\n2.外套塑料袋");
        // OrdPerson1 is filled from the dictionary type OrdPerson2, which is why that type appears
        // in opened below.
        d.codeEdit("OrdPerson1")->spinPart()->upButton()->click();
        EXPECT_EQ(d.headerText("OrdPerson1"), "陈晓燕");
        d.codeEdit("CustomerNoName")->spinPart()->upButton()->click();
        EXPECT_EQ(d.headerText("CustomerNoName"), "宁波雅戈");
        EXPECT_EQ(d.codeEdit("CustomerNoName")->CodeText, "C009");
        // Choosing a customer sets three things together: the name, the code C009 behind it, and
        // the short name YG from zdyNameZ.
        EXPECT_EQ(d.headerText("orddefstr10"), "YG");
        d.Order_Sub.moveTo(1);
        // The entry's Note goes into the line's SOrddefstr4, so the second line gets 大红 and RED
        // together. The first line keeps its values because only the current line, chosen with
        // moveTo(1), is changed.
        d.LineButtonClick(d.Tv1->columnByField("PRTColor"));
        EXPECT_EQ(lines(d, "PRTColor"), QStringList({"漂白", "大红"}));
        EXPECT_EQ(lines(d, "SOrddefstr4"), QStringList({"WHITE", "RED"}));
        // The salesman comes with the order: its up button opens nothing.
        d.codeEdit("OrdPerson2")->spinPart()->upButton()->click();
        EXPECT_EQ(opened, QStringList({"MPRTBZNote", "OrdPerson2", "OrdColor"}));
        d.TBSave->trigger();
    });
    EXPECT_EQ(dialogs.last().text, kShipSaved);
    EXPECT_EQ(value("select CustomerNo from JYOrderCY_Main"), "C009");
    EXPECT_EQ(value("select PRTColor from JYOrderCY_Sub where Sorddefstr10='OS2'"), "大红");
    // ConnStr is shared by the whole program, so it is emptied to keep later tests from connecting
    // to this test's database.
    ConnStr.clear();
}

INSTANTIATE_TEST_SUITE_P(Drivers, PlanEntry, testing_support::allBackends(), testing_support::backendName);

}  // namespace
