/*
 * Drives the sample entry dialog as an operator would and checks what a save stores, refuses or
 * rolls back. A test hands open a function that plays the operator; it is kept in the fixture's
 * inEntry, and the modal hook runs it on the dialog while OpenFanYangSample waits for the result.
 * New samples are typed through fill, while existing ones are written straight into the tables
 * with sample and line, so that edits and copies start from known rows. Messages and scripted
 * answers gather in dialogs, which tests with several steps clear between them.
 */
#include "tests/module/orders/FanYangFixture.h"

#include "module/common/BtnEdit.h"
#include "module/common/U_Fun.h"
#include "module/pickers/U_ZDYHelp.h"
#include "module/pickers/U_ZDYHelpSel.h"
#include "module/pickers/ZdyAttachBase.h"

namespace {

using namespace fanyang_test;

class FanYangEntry : public FanYangTest {
protected:
    // Two-digit year, taken from the clock because the order numbers contain it.
    static QString yy() { return QDate::currentDate().toString(QStringLiteral("yy")); }
    // Date part of the keys, which read "FY", the date and a running number of four digits.
    static QString today() { return QDate::currentDate().toString(QStringLiteral("yyMMdd")); }

    // Fills what a save requires and one line per colour.
    static void fill(TFrmFanYangListSub& d, const QString& group, const QString& customer, const QStringList& colors)
    {
        d.setHeaderText(QStringLiteral("OrdDefStr1"), group);
        d.setHeaderText(QStringLiteral("CustomerNo"), customer);
        d.setHeaderText(QStringLiteral("CustomerNoName"), customer + QStringLiteral(" CO."));
        for (const QString& c : colors) {
            // From the second line on, the new row starts as a copy of the current one, so the
            // colour is set on every row after it is added.
            d.ToolButton1Click();
            d.Order_Sub.edit();
            d.Order_Sub.field(QStringLiteral("PRTColor")).setValue(c);
            d.Order_Sub.post();
        }
    }
    // Opens the entry as a list does, plays the operator, and tells whether it closed with OK.
    bool open(const QString& id, FanYangOpen mode, std::function<void(TFrmFanYangListSub&)> play)
    {
        // Set for the length of one call and cleared after it, so a dialog opened later is not
        // played by an old script whose captured locals are gone.
        inEntry = std::move(play);
        const bool ok = OpenFanYangSample(nullptr, id, mode);
        inEntry = nullptr;
        return ok;
    }
    // Returns the number drawn by the save. It is read after the save, because until then the
    // field shows the automatic-number text. An EXPECT is used since an ASSERT cannot stand in a
    // function that returns a value.
    QString saveNew(const QString& group, const QString& customer)
    {
        QString no;
        EXPECT_TRUE(open({}, FanYangOpen::New, [&](TFrmFanYangListSub& d) {
            fill(d, group, customer, {QStringLiteral("漂白")});
            d.TBSave->trigger();
            no = d.OrderNo->text();
        }));
        return no;
    }
};

// A number is "P", the group, the year, three running digits and the customer. In year 26, group
// "A" with customer "GF" gives PA26001GF and then PA26002GF.
TEST_F(FanYangEntry, NumbersFollowTheGroupAndCustomer)
{
    struct Case {
        QString group, customer;
        QStringList numbers;  // two samples in a row
    };
    // The order matters: "PQD" numbers exist by the time group "Q" is tried, and "PQ" is a prefix
    // of them. Expecting 001 for "Q" shows that it does not continue the count of "QD".
    const Case cases[] = {
        {"A", "GF", {"PA" + yy() + "001GF", "PA" + yy() + "002GF"}},
        {"QD", "HM", {"PQD" + yy() + "001HM", "PQD" + yy() + "002HM"}},
        {"Q", "HM", {"PQ" + yy() + "001HM", "PQ" + yy() + "002HM"}},  // not confused with "QD"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group.toStdString());
        for (const QString& expected : c.numbers)
            EXPECT_EQ(saveNew(c.group, c.customer), expected);
    }
    // Three groups with two samples each; the next check finds today's date in the key of all six.
    EXPECT_EQ(count("select count(*) from JYOrderFY_Main"), 6);
    EXPECT_EQ(count("select count(*) from JYOrderFY_Main where MainId like :p", {{"p", "FY" + today() + "%"}}), 6);
}

TEST_F(FanYangEntry, StoredNumbersAheadOfTheCounterAreContinued)
{
    // A sample numbered before the counter knew of it.
    sample({.id = "OLD", .group = "B", .customer = "JH", .orderNo = "PB" + yy() + "007JH"});
    line("OLD-1", "OLD", "米白", 1, 1);
    EXPECT_EQ(saveNew("B", "JH"), "PB" + yy() + "008JH");
    // Another customer in the same group gets 009, not 001: the running number belongs to the
    // group and the year, and the customer is just a suffix.
    EXPECT_EQ(saveNew("B", "ET"), "PB" + yy() + "009ET");
}

TEST_F(FanYangEntry, NewSampleRoundTrip)
{
    QString key;
    ASSERT_TRUE(open({}, FanYangOpen::New, [&](TFrmFanYangListSub& d) {
        // A new sample has no number until it is saved, so the field holds this text instead.
        EXPECT_EQ(d.OrderNo->text(), kFYAutoNumber);
        // The group may still be chosen here, because the number that will contain it is not drawn
        // yet.
        EXPECT_TRUE(d.headerControl("OrdDefStr1")->isEnabled());
        fill(d, "A", "GF", {"漂白", "藏青"});
        d.setHeaderText("ConNo", "XV-1");
        d.setHeaderText("OrdQty1", "150");
        d.setHeaderText("orddefstr7", "大货试样");
        d.setHeaderText("Note", "first\nsecond");
        // Moves to the first line, so the quantity and price go there and the second line keeps
        // its cells empty for the check on stored zeros.
        d.Order_Sub.first();
        d.Order_Sub.edit();
        d.Order_Sub.field("PRTOrderQty").setValue(30);
        d.Order_Sub.field("PRTPRice").setValue(1.5);
        d.Order_Sub.post();
        d.TBSave->trigger();
        key = d.EditMainId;
    }));
    EXPECT_EQ(dialogs.texts(), QStringList{kFYSaved});
    ASSERT_FALSE(key.isEmpty());

    const db::Params id{{"id", key}};
    EXPECT_EQ(text("select Status from JYOrderFY_Main where MainId=:id", id), "0");
    EXPECT_EQ(text("select Filler from JYOrderFY_Main where MainId=:id", id), kMe);
    EXPECT_FALSE(value("select Filltime from JYOrderFY_Main where MainId=:id", id).isNull());
    EXPECT_EQ(text("select orddefstr7 from JYOrderFY_Main where MainId=:id", id), "大货试样");
    EXPECT_EQ(text("select Note from JYOrderFY_Main where MainId=:id", id), "first\nsecond");
    EXPECT_EQ(count("select OrdFlag1 from JYOrderFY_Main where MainId=:id", id), 1);  // new samples are charged
    EXPECT_DOUBLE_EQ(value("select OrdQty1 from JYOrderFY_Main where MainId=:id", id).toDouble(), 150);
    // Empty quantity cells are stored as 0.
    EXPECT_DOUBLE_EQ(value("select sum(PRTOrderQty) from JYOrderFY_Sub where MainId=:id", id).toDouble(), 30);
    // Counts one row, the second line; the first has quantity 30 and price 1.5. A null in one of
    // these columns would fail the comparison and give 0.
    EXPECT_EQ(count("select count(*) from JYOrderFY_Sub where MainId=:id and PRTPrice=0 and SOrdQty1=0"
                    " and SOrdQty2=0 and PRTOrderQty=0", id), 1);
    // The inner query sorts before the values are joined, so the result shows the line numbers in
    // key order.
    EXPECT_EQ(text("select group_concat(XHNo, ',') from (select XHNo from JYOrderFY_Sub where MainId=:id order by SubId)",
                   id), "1,2");

    // Viewing shows what was stored and saves nothing.
    EXPECT_FALSE(open(key, FanYangOpen::View, [&](TFrmFanYangListSub& d) {
        EXPECT_FALSE(d.TBSave->isVisible());
        EXPECT_FALSE(d.ToolBar2->isVisible());
        EXPECT_FALSE(d.Panel1->isEnabled());
        EXPECT_EQ(d.headerText("ConNo"), "XV-1");
        EXPECT_EQ(d.headerText("orddefstr7"), "大货试样");
        EXPECT_EQ(d.Order_Sub.recordCount(), 2);
        d.setHeaderText("ConNo", "changed");
        // The button is hidden, so its handler is called directly: the handler itself has to
        // refuse to save while viewing.
        d.TBSaveClick();
    }));
    EXPECT_EQ(text("select ConNo from JYOrderFY_Main where MainId=:id", id), "XV-1");
}

TEST_F(FanYangEntry, EditKeepsNumberKeyAndCreator)
{
    // Created by the other user, so the checks below can tell the creator, who stays, from the
    // editor, who is the current user.
    sample({.id = "S1", .filler = kOther, .group = "A", .customer = "GF"});
    line("S1-1", "S1", "漂白", 10, 2);
    // Read back and not spelled out. The fixture composes it as "P", group, id and customer, here
    // PAS1GF.
    const QString number = text("select OrderNo from JYOrderFY_Main");
    ASSERT_TRUE(open("S1", FanYangOpen::Edit, [&](TFrmFanYangListSub& d) {
        EXPECT_FALSE(d.headerControl("OrdDefStr1")->isEnabled());  // the number keeps its group
        EXPECT_EQ(d.OrderNo->text(), number);
        // A blank stored date leaves a picker without check box editable.
        EXPECT_TRUE(qobject_cast<ui::DatePicker*>(d.headerControl("DLYDate"))->editor()->isEnabled());
        d.setHeaderText("ConNo", "XV-9");
        d.TBSave->trigger();
    }));
    EXPECT_EQ(text("select OrderNo from JYOrderFY_Main where MainId='S1'"), number);
    EXPECT_EQ(text("select Filler from JYOrderFY_Main where MainId='S1'"), kOther);
    EXPECT_EQ(text("select Editer from JYOrderFY_Main where MainId='S1'"), kMe);
    EXPECT_FALSE(value("select EditTime from JYOrderFY_Main where MainId='S1'").isNull());
    EXPECT_EQ(text("select ConNo from JYOrderFY_Main where MainId='S1'"), "XV-9");
    // The line was updated under its own key; deleting and adding it again would have drawn a new
    // one.
    EXPECT_EQ(text("select SubId from JYOrderFY_Sub where MainId='S1'"), "S1-1");
    EXPECT_EQ(count("select count(*) from JYOrderFY_Main"), 1);
}

TEST_F(FanYangEntry, CopyOfAnAuditedSampleIsANewOpenSample)
{
    sample({.id = "S1", .status = "1", .group = "A", .customer = "GF"});
    // Gives the source its audit and settlement values, so that their absence from the copy means
    // something.
    db.conn().execute("update JYOrderFY_Main set Chker='会计', Chktime='2024-01-01', Orddefdate1='2024-01-01',"
                      " OrdQty9=100, OrddefNote1='paid'");
    line("S1-1", "S1", "漂白", 10, 2);
    line("S1-2", "S1", "藏青", 5, 2);
    QString key;
    ASSERT_TRUE(open("S1", FanYangOpen::Copy, [&](TFrmFanYangListSub& d) {
        EXPECT_EQ(d.OrderNo->text(), kFYAutoNumber);
        d.TBSave->trigger();
        key = d.EditMainId;
    }));
    // The save must have drawn a new key. Had the copy kept "S1", it would have overwritten its
    // source.
    ASSERT_NE(key, "S1");
    const db::Params id{{"id", key}};
    // The source is numbered PAS1GF, which has no running digits after the year, so the group's
    // count starts at 001.
    EXPECT_EQ(text("select OrderNo from JYOrderFY_Main where MainId=:id", id), "PA" + yy() + "001GF");
    EXPECT_EQ(text("select Status from JYOrderFY_Main where MainId=:id", id), "0");
    // All five conditions stand in one query, so a single value carried over from the source turns
    // the 1 into 0.
    EXPECT_EQ(count("select count(*) from JYOrderFY_Main where MainId=:id and Chker is null and Chktime is null"
                    " and Orddefdate1 is null and OrdQty9 is null and OrddefNote1 is null", id), 1);
    // Both lines were copied under new keys, and the next check shows that the source kept its own
    // two.
    EXPECT_EQ(count("select count(*) from JYOrderFY_Sub where MainId=:id and SubId not like 'S1%'", id), 2);
    EXPECT_EQ(count("select count(*) from JYOrderFY_Sub where MainId='S1'"), 2);
    EXPECT_EQ(text("select Status from JYOrderFY_Main where MainId='S1'"), "1");
}

TEST_F(FanYangEntry, SaveRefusedWhenAuditedMeanwhile)
{
    sample({.id = "S1"});
    line("S1-1", "S1", "漂白", 10, 2);
    // False because the refused save does not close the dialog with OK.
    EXPECT_FALSE(open("S1", FanYangOpen::Edit, [&](TFrmFanYangListSub& d) {
        d.setHeaderText("ConNo", "typed");
        // Another station audits it while the dialog is open.
        db.conn().execute("update JYOrderFY_Main set Status='1', Chker='会计' where MainId='S1'");
        d.TBSave->trigger();
        EXPECT_EQ(d.headerText("ConNo"), "typed");  // the operator's data stays on screen
        EXPECT_EQ(d.EditMainId, "S1");
    }));
    EXPECT_EQ(dialogs.texts(), QStringList{kFYAudited});
    EXPECT_EQ(text("select Status from JYOrderFY_Main"), "1");
    EXPECT_EQ(text("select Chker from JYOrderFY_Main"), "会计");
    // The sample was stored without a ConNo, so an empty value shows that "typed" did not reach
    // the table.
    EXPECT_TRUE(text("select ConNo from JYOrderFY_Main").isEmpty());
}

TEST_F(FanYangEntry, FailedSavePutsTheKeysBack)
{
    // The line key the save will draw is taken: the line's insert fails after both keys were drawn.
    const QString taken = "FY" + today() + "0002";
    db.conn().execute("insert into JYOrderFY_Sub (SubId, MainId) values (:s, 'ELSE')", {{"s", taken}});
    // True in the end: the failed save leaves the dialog open, and the second attempt below closes
    // it with OK.
    ASSERT_TRUE(open({}, FanYangOpen::New, [&](TFrmFanYangListSub& d) {
        fill(d, "A", "GF", {"漂白"});
        d.TBSave->trigger();
        EXPECT_EQ(dialogs.texts(), QStringList{kFYSaveFailed});
        // Key, number and line key must be blank again on screen. Otherwise the retry would take
        // the document for a stored one, or use keys that were rolled back.
        EXPECT_TRUE(d.EditMainId.isEmpty());
        EXPECT_EQ(d.OrderNo->text(), kFYAutoNumber);
        EXPECT_TRUE(d.Order_Sub.field("SubId").trimmed().isEmpty());
        EXPECT_EQ(count("select count(*) from JYOrderFY_Main"), 0);

        // Frees the key, so the same dialog can be saved again without retyping.
        db.conn().execute("delete from JYOrderFY_Sub where SubId=:s", {{"s", taken}});
        d.TBSave->trigger();
        // Still 001: the order number drawn by the failed attempt was given back as well.
        EXPECT_EQ(d.OrderNo->text(), "PA" + yy() + "001GF");
    }));
    EXPECT_EQ(count("select count(*) from JYOrderFY_Main"), 1);
    EXPECT_EQ(text("select SubId from JYOrderFY_Sub"), taken);  // drawn again: the failed draw was rolled back
}

// Every case leaves out one required thing and expects exactly one message, so the remaining
// checks must have passed and the save must have stopped before writing.
TEST_F(FanYangEntry, ChecksBeforeSaving)
{
    struct Case {
        const char* blank;  // header field left empty; "lines": no line; "color": a line without colour
        QString message;
    };
    const Case cases[] = {
        {"CustomerNo", "客户简称不能为空"}, {"CustomerNoName", "客户不能为空"}, {"OrdDefStr1", "业务组不能为空"},
        {"lines", "明细不能为空"},          {"color", "颜色不能为空"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blank);
        // The list of texts is compared as a whole, so the message of the previous case has to go.
        dialogs.clear();
        EXPECT_FALSE(open({}, FanYangOpen::New, [&](TFrmFanYangListSub& d) {
            const QString blank = QString::fromLatin1(c.blank);
            fill(d, "A", "GF", blank == u"lines" ? QStringList{} : QStringList{"漂白"});
            // The first line keeps its colour, so the case shows that one incomplete line among
            // complete ones is enough for a refusal.
            if (blank == u"color")
                d.ToolButton1Click();  // a copy of the line, colour cleared below
            if (blank == u"color") {
                d.Order_Sub.edit();
                d.Order_Sub.field("PRTColor").setValue(QString());
                d.Order_Sub.post();
            } else if (blank != u"lines") {
                // For the header cases the name of the case is also the name of the field to
                // empty.
                d.setHeaderText(blank, QString());
            }
            d.TBSave->trigger();
        }));
        EXPECT_EQ(dialogs.texts(), QStringList{c.message});
        EXPECT_EQ(count("select count(*) from JYOrderFY_Main"), 0);
    }
}

TEST_F(FanYangEntry, DeletedLinesGoWithTheSave)
{
    // One sample serves three openings in a row. The first two close without saving, and the third
    // must still find the three stored lines.
    sample({.id = "S1"});
    line("S1-1", "S1", "漂白", 10, 2);
    line("S1-2", "S1", "藏青", 10, 2);
    line("S1-3", "S1", "黑色", 10, 2);

    // 增行 numbers the copy after the lines there are.
    EXPECT_FALSE(open("S1", FanYangOpen::Edit, [&](TFrmFanYangListSub& d) {
        d.ToolButton1Click();
        EXPECT_EQ(d.Order_Sub.field("XHNo").asString(), "4");
        EXPECT_EQ(d.Order_Sub.field("PRTColor").asString(), "漂白");  // a copy of the current line
    }));

    // Taken off the grid but not saved: the lines stay.
    dialogs.answers = {ui::mrYes, ui::mrYes};
    EXPECT_FALSE(open("S1", FanYangOpen::Edit, [&](TFrmFanYangListSub& d) {
        // Each removal asks first and uses up one of the two Yes answers; three lines become one
        // in the grid, while the table keeps all three.
        d.ToolButton2Click();
        d.ToolButton2Click();
        EXPECT_EQ(d.Order_Sub.recordCount(), 1);
        d.TBCloseClick();
    }));
    EXPECT_EQ(count("select count(*) from JYOrderFY_Sub where MainId='S1'"), 3);

    dialogs.clear();
    // The first removal is declined and the second confirmed, so both answers are tried on the
    // same line.
    dialogs.answers = {ui::mrNo, ui::mrYes};
    ASSERT_TRUE(open("S1", FanYangOpen::Edit, [&](TFrmFanYangListSub& d) {
        d.Order_Sub.first();
        d.ToolButton2Click();  // answered No
        EXPECT_EQ(d.Order_Sub.recordCount(), 3);
        d.ToolButton2Click();
        d.TBSave->trigger();
    }));
    // The line that was current, S1-1, is gone, and the others keep their keys.
    EXPECT_EQ(text("select group_concat(SubId, ',') from (select SubId from JYOrderFY_Sub order by SubId)"),
              "S1-2,S1-3");
}

TEST_F(FanYangEntry, PickersFillTheHeaderAndLines)
{
    // Type decides which picker list a row belongs to: two remarks, one colour and one group.
    db.conn().execute("insert into KH_Zdy (ZDYNo, ZDYName, Type, Note) values ('N1', '颜色以色卡为准', 'MPRTTeBieNote', ''),"
                      " ('N2', '无色差', 'MPRTTeBieNote', ''), ('C1', '大红', 'OrdColor', 'RED'),"
                      " ('G1', 'QD', 'YEWUZU', '')");
    db.conn().execute("insert into KH_Zdy_Attachment (ATID, Type, ZdyCode, ZdyName, zdyNameZ, Filler)"
                      " values ('K1', 'KHName', 'C001', 'GLOBAL FABRICS INC.', 'GF', :me)",
                      {{"me", kMe}});
    QStringList pickers;
    // The fixture's hook is kept and called for forms that are not pickers, since it is what runs
    // the operator's script in the entry dialog.
    const auto play = dialogs.onModal;
    dialogs.onModal = [&](ui::Form& f) {
        if (auto* one = dynamic_cast<TfrmZDYHelp*>(&f)) {
            pickers << one->ZdyType;
            one->ClientDataSet1.first();
            one->setModalResult(ui::mrOk);
        } else if (auto* many = dynamic_cast<TfrmZDYHelpSel*>(&f)) {
            // Takes every row, so the joined text shows how several picks are combined and
            // numbered.
            pickers << many->ZdyType;
            SetAllSelected(many->ClientDataSet1, true);
            many->ToolButton1Click();
        } else if (auto* customers = dynamic_cast<TfrmZdyAttachBase*>(&f)) {
            // Picks the first customer without noting a type, so this picker is missing from the
            // list compared at the end.
            customers->CDS_HZ.first();
            customers->setModalResult(ui::mrOk);
        } else {
            play(f);
        }
    };
    // The result is not checked, as nothing is saved here; the test looks just at what the pickers
    // write into the dialog.
    open({}, FanYangOpen::New, [&](TFrmFanYangListSub& d) {
        qobject_cast<TBtnEditA*>(d.headerControl("CustomerNoName"))->DoBtnClick();
        EXPECT_EQ(d.headerText("CustomerNoName"), "GLOBAL FABRICS INC.");
        EXPECT_EQ(d.headerText("CustomerNo"), "GF");
        qobject_cast<TBtnEditA*>(d.headerControl("OrdDefStr1"))->DoBtnClick();
        EXPECT_EQ(d.headerText("OrdDefStr1"), "QD");
        d.MPRTTeBieNoteDblClick();
        EXPECT_EQ(d.headerText("MPRTTeBieNote"), "1.无色差\n2.颜色以色卡为准");  // in the picker's row order
        d.ToolButton1Click();
        // One pick fills two cells: the name goes into the colour and the row's Note, RED, into
        // SOrddefstr4.
        d.LineButtonClick(d.Tv1->columnByField("PRTColor"));
        EXPECT_EQ(d.Order_Sub.field("PRTColor").asString(), "大红");
        EXPECT_EQ(d.Order_Sub.field("SOrddefstr4").asString(), "RED");
    });
    EXPECT_EQ(pickers, (QStringList{"YEWUZU", "MPRTTeBieNote", "OrdColor"}));
}

}  // namespace
