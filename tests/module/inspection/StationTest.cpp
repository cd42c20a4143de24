// The inspection station end to end: scan, meter, weights, defects, 提交, 重打, labels.
#include "StationSupport.h"

#include "module/common/FinishedStockLedger.h"
#include "module/inspection/RollLabel.h"
#include "module/inspection/RollRecords.h"
#include "module/inspection/TouchControls.h"
#include "module/inspection/U_MJManageNewFDNew.h"

#include <QApplication>
#include <QButtonGroup>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include <functional>

#include <memory>

namespace {

using station_test::Pty;

// Message boxes that let the test act while one is up, as an operator's second tap would.
class ActingDialogs : public ui::ScriptedDialogs {
public:
    // Runs inside the message call, before the caller gets its answer, so whatever it clicks
    // re-enters the form while the form is still waiting.
    std::function<void(const ui::MessageShown&)> onMessage;
    int message(const ui::MessageShown& m) override
    {
        // The base class records the message and picks the scripted answer first; the callback
        // therefore finds the message already listed and cannot change the answer.
        const int answer = ScriptedDialogs::message(m);
        if (onMessage)
            onMessage(m);
        return answer;
    }
};

// Drives the real form by clicks and keystrokes and checks the outcome in the database, the
// dialogs and the print jobs.
class Station : public station_test::StationWorld {
protected:
    // The form works through the shared data link, so it has to be closed and destroyed before the
    // base class deletes that link.
    void TearDown() override
    {
        if (form) {
            form->close();
            form.reset();
        }
        StationWorld::TearDown();
    }

    // An empty mode gives the station with its meter; 高权限 gives it without the automatic length
    // box, so those tests type lengths and need no meter library. The mode is set before show()
    // because showing the form is what acts on it.
    TfrmMJManageNewFDNewSF& open(const QString& mode = {})
    {
        form = std::make_unique<TfrmMJManageNewFDNewSF>();
        // The unique_ptr owns the form; if closing also freed it, the later reset would delete it
        // twice.
        form->setFreeOnClose(false);
        form->OpenMode = mode;
        form->show();
        return *form;
    }
    // Enters the card number as a barcode reader would: characters into the focused field, then
    // Return, which triggers the lookup.
    void scan(const QString& code)
    {
        form->APID->setFocus();
        QTest::keyClicks(form->APID, code);
        QTest::keyClick(form->APID, Qt::Key_Return);
    }
    // Real keystrokes emit textEdited, which setText does not, so rules that follow typing run
    // here. An empty text just clears the field.
    void typeInto(QLineEdit* e, const QString& text)
    {
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, text);
    }
    // Opens the defect panel through a dictionary button, fills in the positions and confirms. A
    // sizeClass of -1 leaves the panel's own choice; 0 stands for 0-3" and 2 for 6"-9". A card
    // must have been scanned, or the panel stays shut and the ASSERT ends this helper, though not
    // the calling test.
    void addDefect(int button, const QString& from, const QString& to, int sizeClass)
    {
        form->DefectButtons[button]->click();
        ASSERT_TRUE(form->PanelCD->isVisible());
        typeInto(form->Edit1, from);
        typeInto(form->Edit2, to);
        if (sizeClass >= 0)
            form->SizeClass->button(sizeClass)->setChecked(true);
        form->Button7->click();
    }
    // Presses 提交: the one message it shows, or, with none expected, one more roll saved.
    void submitExpecting(const char* message, int& saved)
    {
        // The dialogs pile up until cleared, so the caller clears them beforehand; otherwise an
        // earlier message would break the exact comparison below.
        form->BTPrint->click();
        if (*message) {
            EXPECT_EQ(dialogs.texts(), QStringList{QString::fromUtf8(message)});
        } else {
            EXPECT_TRUE(dialogs.shown.empty()) << dialogs.texts().join(u'|').toStdString();
            ++saved;
        }
        // Checked on both paths: a refused submit must leave the row count where it was, and an
        // accepted one must raise it by exactly one.
        EXPECT_EQ(value(QStringLiteral("select count(*) from WFB_MJJY")).toInt(), saved);
    }
    // Reads the roll numbers from the dataset behind the list, in its order, so an index here is
    // the row that PickRoll takes.
    QStringList rollList() const
    {
        QStringList ids;
        for (int i = 0; i < form->CDS_MJID.recordCount(); ++i)
            ids << form->CDS_MJID.text(i, form->CDS_MJID.indexOf(u"MJID"));
        return ids;
    }

    std::unique_ptr<TfrmMJManageNewFDNewSF> form;
};

TEST_F(Station, ScanMeterWeightsDefectsAndSubmitStoreTheRollAndPrintItsLabel)
{
    Pty pty;
    ASSERT_TRUE(pty.ok());
    // The library has to be in the host folder before open(), because the station loads it and
    // opens the port while it is being shown.
    installMeter(pty.slave());
    open();
    ASSERT_TRUE(form->Edit7->isVisible());
    ASSERT_TRUE(form->Edit7->ticked()) << dialogs.texts().join(u'|').toStdString();
    ASSERT_TRUE(form->Meter.isOpen());

    // One scan fills in the order, the line's colour, the dye lot, the tare and the next roll
    // number, which is 1 as nothing is stored yet.
    scan(QStringLiteral("C1"));
    EXPECT_EQ(form->OrderNo->text(), QStringLiteral("M2401"));
    EXPECT_EQ(form->PRTColor->text(), QStringLiteral("藏青"));
    EXPECT_EQ(form->mjxh->text(), QStringLiteral("1"));
    EXPECT_EQ(form->MJStr4->text(), QStringLiteral("G1"));
    EXPECT_EQ(form->MJQty3->text(), QStringLiteral("0.3"));
    EXPECT_TRUE(form->RequirementNote->text().contains(QStringLiteral("特别提示:不可有色差")));

    // The meter posts through the serial line; the last reading stands.
    pty.write("12.5 M\n98.6");
    // The second reading arrives in two pieces and ends in CR LF, so the station must join the
    // parts before it reads 98.6 Y. The length is rounded to a whole number, giving 99.
    pty.write(" Y\r\n");
    // Serial data comes in through the event loop, so the test has to wait for it and cannot
    // compare at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->MJLen->text() == u"99"; }, 5000)) << form->MJLen->text().toStdString();
    EXPECT_EQ(form->Label9->text(), QStringLiteral("Y"));

    // Typing the gross weight works out the net: 18.3 less the tare 0.3 is 18.
    typeInto(form->MJMaoZ, QStringLiteral("18.3"));
    EXPECT_EQ(form->MJQty4->text(), QStringLiteral("18"));
    typeInto(form->MJFK, QStringLiteral("145"));
    typeInto(form->MJSJKZ, QStringLiteral("120"));

    // From 12 to 13.5 gives a defect length of 1.5, and the third size class costs 3 points; the
    // database check below looks for both.
    addDefect(0, QStringLiteral("12"), QStringLiteral("13.5"), 2);  // 破洞, 6"-9"
    addDefect(2, QStringLiteral("50"), QStringLiteral("50"), 0);    // 测幅宽 never costs points
    ASSERT_EQ(form->CDS_MJCD.recordCount(), 2);
    QTest::mouseClick(form->Edit4, Qt::LeftButton);  // 次品
    // ComboBox1 holds the number of label copies; the print job is expected to carry the 2.
    form->ComboBox1->setCurrentText(QStringLiteral("2"));

    form->BTPrint->click();
    ASSERT_EQ(value(QStringLiteral("select count(*) from WFB_MJJY")).toInt(), 1) << dialogs.texts().join(u'|').toStdString();
    const db::RowSet row = db.conn().select(QStringLiteral("select * from WFB_MJJY"));
    const QString mjid = row.value(0, row.indexOf(u"MJID")).toString();
    // Values are compared as text, so a length stored as 99 must also read back as 99. MJTypeOther
    // holds the meter's unit Y while MJStr1 stays M, and MJBanZu comes from the user's row, not
    // from anything typed.
    const std::map<QString, QString> expected = {
        {"MainId", "JM1"}, {"SubId", "JS1"}, {"APId", "C1"}, {"MJXH", "1"}, {"MJStr1", "M"}, {"MJStr2", "未入库"},
        {"MJstr3", ""}, {"MJStr4", "G1"}, {"MJLen", "99"}, {"MJTypeOther", "Y"}, {"MJQty1", "0"}, {"MJQty2", "0"},
        {"MJQty3", "0.3"}, {"MJQty4", "18"}, {"MJMaoZ", "18.3"}, {"MJFK", "145"}, {"MJSJKZ", "120"}, {"MKXS", "0"},
        {"MJType", "次品"}, {"MJBanZu", "甲班"}, {"JTType", "1"}, {"BaoID", ""}, {"BaoNo", ""}, {"Filler", "赵师傅"},
    };
    for (const auto& [column, v] : expected)
        EXPECT_EQ(row.value(0, row.indexOf(column)).toString(), v) << column.toStdString();
    EXPECT_TRUE(mjid.startsWith(u'1'));

    // Sorted by MCID so that the rows come back in the order the defects were added. Both must
    // carry the new roll's MJID, which did not exist when they were entered.
    const db::RowSet cd = db.conn().select(
        QStringLiteral("select MJID, CDName, CDBeg, CDEnd, CDQty, KouFenQty, KouFenType from WFB_MJJY_CD order by MCID"));
    ASSERT_EQ(cd.rowCount(), 2);
    const QStringList first = {mjid, "破洞", "12", "13.5", "1.5", "3", "6\"-9\""};
    const QStringList second = {mjid, "测幅宽", "50", "50", "0", "0", "0-3\""};
    for (int c = 0; c < 7; ++c) {
        EXPECT_EQ(cd.value(0, c).toString(), first[c]) << c;
        EXPECT_EQ(cd.value(1, c).toString(), second[c]) << c;
    }

    // Ready for the next roll of the same card.
    EXPECT_EQ(form->mjxh->text(), QStringLiteral("2"));
    // What was measured on this roll is cleared, so it cannot be saved again by accident. The tare
    // and the width stay, as they hold for the next roll too, and the quality goes back to 正品.
    EXPECT_TRUE(form->MJLen->text().isEmpty());
    EXPECT_TRUE(form->MJMaoZ->text().isEmpty());
    EXPECT_TRUE(form->MJQty4->text().isEmpty());
    EXPECT_EQ(form->MJQty3->text(), QStringLiteral("0.3"));
    EXPECT_EQ(form->MJFK->text(), QStringLiteral("145"));
    EXPECT_TRUE(form->Edit3->ticked());
    EXPECT_FALSE(form->Edit4->ticked());
    EXPECT_EQ(form->CDS_MJCD.recordCount(), 0);
    EXPECT_EQ(rollList(), QStringList{mjid});

    // The label went straight to the printer with its copies.
    ASSERT_EQ(printer.jobs.size(), 1) << dialogs.texts().join(u'|').toStdString();
    // A direct job goes to the printer without a preview, which the station needs to keep its
    // pace.
    EXPECT_TRUE(printer.jobs[0].direct);
    EXPECT_EQ(printer.jobs[0].copies, 2);
    EXPECT_TRUE(printer.jobs[0].document.pageTexts(0).contains(mjid));

    // The same label as a PDF: the roll number, and a QR code that reads back the barcode.
    report::Report label;
    // The label is built again from the stored row by roll number alone, so this also checks what
    // was saved and not just what the screen showed.
    ASSERT_TRUE(rolls::prepareRollLabel(db.conn(), mjid, label).ok);
    const QString pdf = host.filePath(QStringLiteral("label.pdf"));
    ASSERT_TRUE(label.exportPdf(pdf));
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    const QString zbarimg = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    // The skip comes after the database and print checks, so those still count: a failure above is
    // reported as a failure even without the tools.
    if (pdftotext.isEmpty() || pdftoppm.isEmpty() || zbarimg.isEmpty())
        GTEST_SKIP() << "poppler-utils or zbar-tools are not installed";
    // The final dash sends the text to standard output, where run() collects it; -layout keeps a
    // caption and its value on one line. PO-7781 is reached from the order through its ConNo.
    const QString text = run(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    for (const QString& expectedText : {QStringLiteral("ROLL NO: 1"), QStringLiteral("LOT NO: G1"),
                                        QStringLiteral("ORDER NO: M2401"), QStringLiteral("PO#: PO-7781"), mjid})
        EXPECT_TRUE(text.contains(expectedText)) << expectedText.toStdString() << "\n" << text.toStdString();
    const QString png = host.filePath(QStringLiteral("label"));
    // With -singlefile the image is named label.png with no page number added, which is the name
    // given to the reader below.
    run(pdftoppm, {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
                   pdf, png});
    // --raw prints the bare content without the code type in front, and trimmed() removes the line
    // end, so the result can equal the roll number.
    EXPECT_EQ(run(zbarimg, {QStringLiteral("--raw"), QStringLiteral("-q"), png + QStringLiteral(".png")}).trimmed(),
              mjid);
}

// 提交 creates rolls and 重打 updates them. A stored roll picked from the list must be refused by the
// first, or it would be stored twice, and keep its number and packing data through the second.
TEST_F(Station, PickedRollIsRefusedBySubmitAndUpdatedByReprint)
{
    open(QStringLiteral("高权限"));
    EXPECT_FALSE(form->Edit7->isVisible());
    scan(QStringLiteral("C1"));
    typeInto(form->MJLen, QStringLiteral("100"));
    // The net is typed and the gross is not; once the roll is picked the gross shows 17.7 + 0.3 =
    // 18.
    typeInto(form->MJQty4, QStringLiteral("17.7"));
    addDefect(1, QStringLiteral("5"), QStringLiteral("6"), -1);
    // Tests that look at printer.jobs leave Edit6 ticked; this one is about the stored row.
    form->Edit6->setTicked(false);
    form->BTPrint->click();
    ASSERT_EQ(rollList().size(), 1);
    const QString mjid = rollList().first();
    // The roll was packed meanwhile and the card's tare changed since.
    db.conn().execute(QStringLiteral("update WFB_MJJY set BaoID='BI1', BaoNo='1'"));
    // The card's tare now differs from the roll's, so the 0.3 expected below can only come from
    // the roll itself.
    db.conn().execute(QStringLiteral("update JYOrder_Main set PiZhong=0.5"));

    form->PickRoll(0);
    EXPECT_EQ(form->MJLen->text(), QStringLiteral("100"));
    EXPECT_EQ(form->MJQty3->text(), QStringLiteral("0.3"));  // its own tare
    EXPECT_EQ(form->MJQty4->text(), QStringLiteral("17.7"));
    EXPECT_EQ(form->MJMaoZ->text(), QStringLiteral("18"));
    EXPECT_EQ(form->CDS_MJCD.recordCount(), 1);

    // Earlier messages are dropped so that the refusal is known to come from this click.
    dialogs.clear();
    form->BTPrint->click();
    EXPECT_TRUE(dialogs.saw(QStringLiteral("已打过条码？请尝试重打。")));

    // 重打 stays hidden until this box is ticked, and it is hidden again once the reprint has
    // succeeded.
    QTest::mouseClick(form->Edit8, Qt::LeftButton);
    ASSERT_TRUE(form->Button5->isVisible());
    typeInto(form->MJLen, QStringLiteral("101"));
    form->Button5->click();
    EXPECT_EQ(value(QStringLiteral("select count(*) from WFB_MJJY")).toInt(), 1);
    // The changed length and the editor are written, while the roll number, its own tare, the
    // package BI1 and the stock state stay as they were.
    const db::RowSet row =
        db.conn().select(QStringLiteral("select MJID, MJLen, MJQty3, BaoID, MJStr2, Editer from WFB_MJJY"));
    EXPECT_EQ(row.value(0, 0).toString(), mjid);
    EXPECT_DOUBLE_EQ(row.value(0, 1).toDouble(), 101.0);
    EXPECT_DOUBLE_EQ(row.value(0, 2).toDouble(), 0.3);
    EXPECT_EQ(row.value(0, 3).toString(), QStringLiteral("BI1"));
    EXPECT_EQ(row.value(0, 4).toString(), QStringLiteral("未入库"));
    EXPECT_EQ(row.value(0, 5).toString(), QStringLiteral("赵师傅"));
    // The roll's defect is still there exactly once: the update neither loses it nor adds a copy.
    EXPECT_EQ(value(QStringLiteral("select count(*) from WFB_MJJY_CD")).toInt(), 1);
    EXPECT_FALSE(form->Button5->isVisible());
    EXPECT_FALSE(form->Edit8->ticked());
    // Back at a new roll, numbered 2 because the reprint added no roll.
    EXPECT_EQ(form->mjxh->text(), QStringLiteral("2"));
    EXPECT_FALSE(form->Viewing);
}

// The roll and its defects are saved as one unit. When the defects cannot be written the roll must
// not remain either, and the screen keeps the entries for another try.
TEST_F(Station, FailedSaveKeepsTheRollAndItsDefectsOnScreen)
{
    open(QStringLiteral("高权限"));
    scan(QStringLiteral("C1"));
    typeInto(form->MJLen, QStringLiteral("88"));
    addDefect(0, QStringLiteral("1"), QStringLiteral("2"), 4);
    // Dropped after the defect was entered, so the failure falls in the middle of the save, when
    // the defect row is to be written.
    db.conn().execute(QStringLiteral("drop table WFB_MJJY_CD"));
    form->BTPrint->click();
    EXPECT_TRUE(dialogs.saw(QStringLiteral("保存失败！")));
    // No roll is left behind by the half-finished save.
    EXPECT_EQ(value(QStringLiteral("select count(*) from WFB_MJJY")).toInt(), 0);
    EXPECT_EQ(form->MJLen->text(), QStringLiteral("88"));
    ASSERT_EQ(form->CDS_MJCD.recordCount(), 1);
    // An empty MCID marks the defect as not yet stored. A key left over from the failed save would
    // make it look stored.
    EXPECT_TRUE(form->CDS_MJCD.text(0, form->CDS_MJCD.indexOf(u"MCID")).isEmpty());
    EXPECT_TRUE(printer.jobs.isEmpty());
}

// A missing library and a port that will not open each get their own message, and in both cases
// the station remains usable with typed lengths.
TEST_F(Station, WithoutAWorkingMeterLengthsAreTyped)
{
    struct Case {
        const char* name;
        bool install;
        const char* device;
        const char* message;
    };
    const Case cases[] = {
        {"library missing", false, "", "找不到 JCYData.DLL 文件！"},
        {"port cannot be opened", true, "/nonexistent/ttyMeter", "打开串口失败！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the way for both cases: the first needs the library absent, and installMeter
        // cannot copy over an existing file.
        QFile::remove(host.filePath(QStringLiteral("JCYData.so")));
        if (c.install)
            installMeter(QString::fromUtf8(c.device));
        dialogs.clear();
        open();
        EXPECT_TRUE(dialogs.saw(QString::fromUtf8(c.message))) << dialogs.texts().join(u'|').toStdString();
        EXPECT_FALSE(form->Meter.isOpen());
        EXPECT_FALSE(form->Edit7->ticked());
        scan(QStringLiteral("C1"));
        typeInto(form->MJLen, QStringLiteral("77"));
        form->Edit6->setTicked(false);
        form->BTPrint->click();
        // Cleared so that the check after close() sees just what closing says: a meter that was
        // never opened must not raise an error there.
        dialogs.clear();
        form->close();
        EXPECT_TRUE(dialogs.shown.empty());  // nothing to close
        form.reset();
    }
    // One roll from each case, so typed lengths were saved both times.
    EXPECT_EQ(value(QStringLiteral("select count(*) from WFB_MJJY where MJLen=77")).toInt(), 2);
}

TEST_F(Station, MeterReadingsCountOnlyWhileAutoLengthIsTicked)
{
    Pty pty;
    ASSERT_TRUE(pty.ok());
    installMeter(pty.slave());
    open();
    scan(QStringLiteral("C1"));
    // The click unticks automatic length; the port stays open but its readings must not reach the
    // field.
    QTest::mouseClick(form->Edit7, Qt::LeftButton);
    EXPECT_FALSE(form->Edit7->ticked());
    pty.write("25.12345 M\n");
    // Nothing signals that a reading was ignored, so the test gives it time to arrive before
    // looking at the field.
    QTest::qWait(200);
    EXPECT_TRUE(form->MJLen->text().isEmpty());
    QTest::mouseClick(form->Edit7, Qt::LeftButton);  // already open: not opened again
    EXPECT_TRUE(form->Edit7->ticked());
    EXPECT_TRUE(dialogs.shown.empty());
    pty.write("25.12345 M\n");
    // The same bytes now count, and 25.12345 is rounded to 25.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->MJLen->text() == u"25"; }, 5000));
}

// Buttons take their names from the dictionary in code order, and there are fewer buttons than a
// long dictionary has entries.
TEST_F(Station, DefectButtonsFollowTheDictionary)
{
    // Continues the seeded codes CD001 to CD004, which makes 80 entries in total.
    for (int i = 5; i <= 80; ++i)
        db.conn().execute(QStringLiteral("insert into KH_Zdy (ZDYNo, ZDYName, Type) values (:no, :n, 'WFBCD')"),
                          {{"no", QStringLiteral("CD%1").arg(i, 3, 10, QLatin1Char('0'))},
                           {"n", QStringLiteral("疵点%1").arg(i)}});
    open(QStringLiteral("高权限"));
    int shown = 0;
    for (ui::Button* b : form->DefectButtons)
        shown += b->isVisible() ? 1 : 0;
    // With 80 names and 70 buttons the last ten names are left out without an error.
    EXPECT_EQ(shown, 70);
    EXPECT_EQ(form->DefectButtons[3]->text(), QStringLiteral("色差\n疵"));
    EXPECT_EQ(form->DefectButtons[0]->text(), QStringLiteral("破洞"));
    // The caption may be broken over lines, so the hint carries the unbroken name.
    EXPECT_EQ(ui::hint(form->DefectButtons[3]), QStringLiteral("色差疵"));

    // Before a card is scanned the buttons do nothing.
    form->DefectButtons[0]->click();
    EXPECT_FALSE(form->PanelCD->isVisible());

    struct Caption {
        const char* name;
        const char* caption;
    };
    // A line holds four columns, and a Chinese character takes two of them. In a中文 the first two
    // characters fill three columns and the third would make five, so it moves to the next line;
    // 破洞 fills exactly four and stays whole.
    for (const Caption& c : {Caption{"ab", "ab"}, Caption{"abcd", "abcd"}, Caption{"abcde", "abcd\ne"},
                             Caption{"a中文", "a中\n文"}, Caption{"破洞", "破洞"}})
        EXPECT_EQ(defectCaption(QString::fromUtf8(c.name)), QString::fromUtf8(c.caption)) << c.name;
}

// Names added in the picker must appear on the buttons at once, without opening the station again.
TEST_F(Station, DefectListIsMaintainedFromTheStation)
{
    open(QStringLiteral("高权限"));
    EXPECT_FALSE(form->DefectButtons[4]->isVisible());
    // Runs while the picker is up as a modal form; setting the modal result is what lets trigger()
    // return.
    dialogs.onModal = [this](ui::Form& picker) {
        // The operator adds a defect name in the picker and closes it with OK.
        db.conn().execute(QStringLiteral("insert into KH_Zdy (ZDYNo, ZDYName, Type) values ('CD900', '油污', 'WFBCD')"));
        picker.setModalResult(ui::mrOk);
    };
    form->TBCDManage->trigger();
    EXPECT_EQ(dialogs.modalForms, QStringList{QStringLiteral("frmZDYHelp")});
    // Four names are seeded, so button 4 is the first free one, and CD900 sorts after them and
    // lands there.
    EXPECT_TRUE(form->DefectButtons[4]->isVisible());
    EXPECT_EQ(form->DefectButtons[4]->text(), QStringLiteral("油污"));
}

TEST_F(Station, DefectPanelChecksPositions)
{
    open(QStringLiteral("高权限"));
    scan(QStringLiteral("C1"));
    form->DefectButtons[0]->click();
    // The end lies before the beginning, 20 to 12, which must be refused without adding a row.
    typeInto(form->Edit1, QStringLiteral("20"));
    typeInto(form->Edit2, QStringLiteral("12"));
    dialogs.clear();
    form->Button7->click();
    EXPECT_TRUE(dialogs.saw(QStringLiteral("疵点位置录入错误!")));
    EXPECT_EQ(form->CDS_MJCD.recordCount(), 0);
    // The letter is reported as it is typed; Button7 is not pressed for this message.
    typeInto(form->Edit2, QStringLiteral("x"));
    EXPECT_TRUE(dialogs.saw(QStringLiteral("非法数字!")));
    // Cancelling also empties the positions, so the next defect does not start with old numbers.
    form->Button8->click();
    EXPECT_FALSE(form->PanelCD->isVisible());
    EXPECT_TRUE(form->Edit1->text().isEmpty());

    // An unsaved defect is removed by a double click after the question.
    addDefect(1, QStringLiteral("1"), QStringLiteral("3"), 0);
    ASSERT_EQ(form->CDS_MJCD.recordCount(), 1);
    // Answers are scripted before the double click, as the question is asked and answered within
    // that call. No keeps the row and Yes removes it.
    dialogs.answers = {ui::mrNo};
    form->DefectRowDblClick(0);
    EXPECT_EQ(form->CDS_MJCD.recordCount(), 1);
    dialogs.answers = {ui::mrYes};
    form->DefectRowDblClick(0);
    EXPECT_EQ(form->CDS_MJCD.recordCount(), 0);
}

// A card that is not found leaves no current card, and without one even a valid length cannot be
// saved.
TEST_F(Station, WrongCardIsRefusedAndNothingCanBeSubmitted)
{
    open(QStringLiteral("高权限"));
    scan(QStringLiteral("NOCARD"));
    EXPECT_TRUE(dialogs.saw(QStringLiteral("条码错误!")));
    EXPECT_TRUE(form->CurrentCard.isEmpty());
    typeInto(form->MJLen, QStringLiteral("50"));
    form->BTPrint->click();
    EXPECT_EQ(value(QStringLiteral("select count(*) from WFB_MJJY")).toInt(), 0);
}

// Either value is enough by itself, and zero counts as missing. Text that is not a number gets a
// message of its own, so it is not mistaken for an empty field.
TEST_F(Station, ARollNeedsALengthOrANetWeight)
{
    open(QStringLiteral("高权限"));
    scan(QStringLiteral("C1"));
    // Unticked once for the whole table, since the form stays open from case to case.
    form->Edit6->setTicked(false);
    struct Case {
        const char* len;
        const char* net;
        const char* message;  // empty: saved
    };
    const Case cases[] = {
        {"", "", "长度和净重不能都为空或0！"},
        {"0", "", "长度和净重不能都为空或0！"},
        {"abc", "", "长度录入错误!"},
        {"", "x", "净重录入错误!"},
        {"", "12.5", ""},
        {"88", "", ""},
    };
    int saved = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.len) + "/" + c.net);
        dialogs.clear();
        // Both fields are overwritten each time, because a refused case leaves its entries on
        // screen. setText skips the rules that follow typing, so neither field is worked out from
        // the other.
        form->MJLen->setText(QString::fromLatin1(c.len));
        form->MJQty4->setText(QString::fromLatin1(c.net));
        submitExpecting(c.message, saved);
    }
    // A scale's second Enter right after a save finds the fields cleared: no ghost roll.
    dialogs.clear();
    QTest::keyClick(form->MJQty4, Qt::Key_Return);
    EXPECT_EQ(value(QStringLiteral("select count(*) from WFB_MJJY")).toInt(), saved);
    // No roll in the table is without both values, whichever way it was saved.
    EXPECT_EQ(value(QStringLiteral("select count(*) from WFB_MJJY where MJLen<=0 and MJQty4<=0")).toInt(), 0);
}

// The station's number fields take plain decimals up to what a real roll reaches; a refusal
// names the field it is about, also where a length would convert into a weight, and saves nothing.
TEST_F(Station, NumberFieldsTakePlausibleValuesAndRefuseInTheirOwnWords)
{
    // Makes the net weight follow from the length: 80 x 0.3125 = 25, and 6400 x 0.3125 = 2000.
    db.conn().execute(QStringLiteral("update JYOrder_Main set xsType='长度换算净重', XS=0.3125 where MainId='JM1'"));
    open(QStringLiteral("高权限"));
    scan(QStringLiteral("C1"));
    form->Edit6->setTicked(false);
    using F = TfrmMJManageNewFDNewSF;
    // A plain number of 309 digits that still fits a double. It passes as a decimal and is refused
    // for its size, whereas 1e308 is refused for its form.
    const QString huge = QStringLiteral("1") + QString(308, u'0');
    struct Case {
        // A pointer to member lets one table name fields of a form and one loop drive them.
        ui::Edit* F::*field;
        QString text;
        const char* message;  // empty: saved
    } cases[] = {
        {&F::MJLen, "1e5", "长度录入错误!"},
        {&F::MJLen, "1e308", "长度录入错误!"},
        {&F::MJLen, "20000.5", "长度不能大于20000！"},
        {&F::MJLen, huge, "长度不能大于20000！"},
        {&F::MJMaoZ, "1e308", "重量录入错误!"},
        {&F::MJMaoZ, "2000.1", "毛重不能大于2000！"},
        {&F::MJQty4, "１ｅ３", "净重录入错误!"},
        {&F::MJQty4, "3000", "净重不能大于2000！"},
        {&F::MJQty3, "5000", "皮重不能大于2000！"},
        {&F::MJQty2, "1E2", "赠送米数录入错误!"},
        {&F::MJFK, "1500", "幅宽不能大于1000！"},
        {&F::MJSJKZ, "9999", "克重不能大于5000！"},
        {&F::MKXS, "2e3", "系数录入错误!"},
        {&F::MJQty1, "25000", "原码不能大于20000！"},
        {&F::MJFK, "1000", ""},
        {&F::MJLen, "６４００", ""},  // full-width digits; 2000.0 kg net, at the bound
    };
    int saved = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.left(20).toStdString());
        dialogs.clear();
        // typed, so the rules follow: the length gives net and gross
        const QPair<ui::Edit*, const char*> baseline[] = {
            {form->MJQty3, ""}, {form->MKXS, "0.3125"}, {form->MJQty2, ""}, {form->MJFK, ""}, {form->MJSJKZ, ""}, {form->MJLen, "80"},
        };
        for (const auto& [edit, text] : baseline)
            typeInto(edit, QString::fromUtf8(text));
        form->MJQty1->setText(QString());
        // Stops the test if the conversion did not run, as the cases below would then prove
        // nothing about it.
        ASSERT_EQ(form->MJMaoZ->text(), "25.0");
        ui::Edit* edit = form.get()->*c.field;
        // Makes the case independent of whether this mode shows the field.
        edit->setVisible(true);
        // ASCII text can be sent as key presses. Full-width text is set as a whole, and textEdited
        // is emitted by hand because setText does not emit it and the rules hang on it.
        if (c.text.front().unicode() < 0x80) {
            typeInto(edit, c.text);
        } else {  // as an input method commits its text
            edit->setText(c.text);
            emit edit->textEdited(c.text);
        }
        submitExpecting(c.message, saved);
    }
    // The largest net is the one converted from the full-width 6400, which shows that those digits
    // were read as a number and that the bound itself is allowed.
    EXPECT_EQ(value(QStringLiteral("select max(MJQty4) from WFB_MJJY")).toDouble(), 2000.0);
}

// The roll is stored before its label is printed, so a printing failure must not undo it, and a
// submit from within the message must not start a second save.
TEST_F(Station, ALabelThatDoesNotPrintIsToldOnceAndASecondSubmitMeanwhileDoesNothing)
{
    // Takes this test's messages in place of the fixture's dialogs, which cannot act while one is
    // up.
    ActingDialogs acting;
    open(QStringLiteral("高权限"));
    scan(QStringLiteral("C1"));
    typeInto(form->MJLen, QStringLiteral("95"));
    // The print service still records the job but reports failure, which is why one job is
    // expected below.
    printer.printResult = false;
    int taps = 0;
    acting.onMessage = [&](const ui::MessageShown&) {
        // While the message is up the inspector types the next roll and taps 提交 again.
        ++taps;
        // A different length, so that a second save would be visible as a roll of 60.
        form->MJLen->setText(QStringLiteral("60"));
        form->BTPrint->click();
    };
    form->BTPrint->click();
    // Later messages should no longer submit anything, and the callback refers to a local
    // variable.
    acting.onMessage = nullptr;
    EXPECT_EQ(acting.texts(), QStringList{QStringLiteral("卷标签打印失败！")});
    // One tap means one message: had the inner submit got through and failed to print as well, the
    // callback would have run again.
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(value(QStringLiteral("select count(*) from WFB_MJJY")).toInt(), 1);
    // The stored roll has the length from before the message, not the one typed while it was up.
    EXPECT_EQ(value(QStringLiteral("select MJLen from WFB_MJJY")).toDouble(), 95);
    EXPECT_EQ(printer.jobs.size(), 1);
    // The station goes on: the next roll saves.
    printer.printResult = true;
    // Shows that the block on a second submit is lifted once the first has finished.
    typeInto(form->MJLen, QStringLiteral("61"));
    form->BTPrint->click();
    EXPECT_EQ(value(QStringLiteral("select count(*) from WFB_MJJY")).toInt(), 2);
}

// Unlike a save that breaks midway, this one fails before anything is written; the inspector gets
// the same message and keeps the entries.
TEST_F(Station, ASaveThatCannotBeginSaysSoAndKeepsTheEntries)
{
    open(QStringLiteral("高权限"));
    scan(QStringLiteral("C1"));
    typeInto(form->MJLen, QStringLiteral("88"));
    addDefect(0, QStringLiteral("1"), QStringLiteral("2"), 4);
    form->Edit6->setTicked(false);
    dialogs.clear();
    // The shared connection cannot begin the save's transaction.
    DataLink_Ombrelin->ADOLink.beginTrans();
    form->BTPrint->click();
    // Ends the blocking transaction, so the rows can be counted and the second try can begin its
    // own.
    DataLink_Ombrelin->ADOLink.rollbackTrans();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("保存失败！")});
    EXPECT_EQ(dialogs.last().title, QStringLiteral("提示"));
    // Still a new roll, so the next click on 提交 inserts it and does not take it for a stored one.
    EXPECT_EQ(form->Mode, TfrmMJManageNewFDNewSF::EntryMode::NewRoll);
    EXPECT_EQ(form->MJLen->text(), QStringLiteral("88"));
    EXPECT_EQ(form->CDS_MJCD.recordCount(), 1);
    // Focus can be checked only while the window is active, which a test display does not
    // guarantee.
    EXPECT_TRUE(form->MJLen->hasFocus() || !form->isActiveWindow());
    // The retry needs no typing, and it stores the roll and its defect once each.
    form->BTPrint->click();
    EXPECT_EQ(value(QStringLiteral("select count(*) from WFB_MJJY where MJLen=88")).toInt(), 1);
    EXPECT_EQ(value(QStringLiteral("select count(*) from WFB_MJJY_CD")).toInt(), 1);
}

// A roll saved before, with its own tare, coefficient and unit.
class StationWithSavedRoll : public Station {
protected:
    // The rolls are inserted before the scan, because the scan is what loads the list. 1A and 1B
    // differ in their number alone, and their tare 0.8, coefficient 2.5 and unit Y all differ from
    // the card's values, so a leftover from a pick shows up.
    void SetUp() override
    {
        Station::SetUp();
        for (const char* id : {"1A", "1B"})
            db.conn().execute(QStringLiteral(
                                  "insert into WFB_MJJY (MJID, MainId, SubId, APId, MJXH, MJStr1, MJStr2, MJStr4, MJLen,"
                                  " MJTypeOther, MJQty3, MJQty4, MJMaoZ, MKXS, MJType, JTType, Filler) values (:id, 'JM1',"
                                  " 'JS1', 'C1', 1, 'M', '未入库', 'G1', 120, 'Y', 0.8, 20, 20.8, 2.5, '正品', '1', '赵师傅')"),
                              {{"id", QString::fromLatin1(id)}});
        open(QStringLiteral("高权限"));
        scan(QStringLiteral("C1"));
        form->Edit6->setTicked(false);
    }
    // The state of a fresh roll of card C1: tare 0.3 and coefficient 0 from the order, unit M, and
    // no stored roll on display. If the picked roll's values stayed, they would go into the next
    // roll.
    void expectCardDefaults()
    {
        EXPECT_EQ(form->MJQty3->text(), QStringLiteral("0.3"));
        EXPECT_EQ(form->MKXS->text(), QStringLiteral("0"));
        EXPECT_EQ(form->Label9->text(), QStringLiteral("M"));
        EXPECT_TRUE(form->DisplayedMJID.isEmpty());
        EXPECT_EQ(form->Mode, TfrmMJManageNewFDNewSF::EntryMode::NewRoll);
    }
};

TEST_F(StationWithSavedRoll, ANewRollGetsBackTheCardsValuesAfterAPick)
{
    ASSERT_EQ(rollList().size(), 2);
    // Picking shows the roll's own stored values in place of the card's.
    form->PickRoll(0);
    EXPECT_EQ(form->MJQty3->text(), QStringLiteral("0.8"));
    EXPECT_EQ(form->MKXS->text(), QStringLiteral("2.5"));
    EXPECT_EQ(form->Label9->text(), QStringLiteral("Y"));
    // A defect button starts a new roll.
    form->DefectButtons[1]->click();
    expectCardDefaults();
    form->DefectCloseClick();

    // So does a successful 重打 of the picked roll.
    form->PickRoll(0);
    QTest::mouseClick(form->Edit8, Qt::LeftButton);
    // The reprint writes the roll as shown; just the screen goes back to the card's values
    // afterwards.
    form->Button5->click();
    ASSERT_TRUE(dialogs.shown.empty()) << dialogs.texts().join(u'|').toStdString();
    expectCardDefaults();
    // The stored tare is still 0.8, so the card's values were restored after the save and not
    // before it.
    EXPECT_EQ(value(QStringLiteral("select MJQty3 from WFB_MJJY where MJID='1A'")).toDouble(), 0.8);
}

// A roll in stock may be corrected, and its stock quantity follows. Once dispatched it may not, as
// the quantity has already left.
TEST_F(StationWithSavedRoll, ReprintOfAStoredRollMovesItsStockRowsAndOfADispatchedOneIsRefused)
{
    {
        // The block ends the transaction before the form starts one of its own. 1A is put away; 1B
        // is put away and then dispatched.
        db::Transaction t(db.conn());
        FinishedStockLedger ledger(db.conn(), QStringLiteral("吴仓管"));
        ASSERT_TRUE(ledger.putAway(QStringLiteral("1A"), {QDate::currentDate(), QStringLiteral("9S1"), {}, {}}).ok());
        const FinishedStockLedger::Movement out =
            ledger.putAway(QStringLiteral("1B"), {QDate::currentDate(), QStringLiteral("9S1"), {}, {}});
        ASSERT_TRUE(out.ok());
        ASSERT_TRUE(ledger.dispatch(out.crId, {}).ok());
        t.commit();
    }
    // Picks a stored roll, changes its length and reprints it, as an inspector would; the messages
    // are left for the caller to check.
    const auto reprint = [&](int row, const QString& length) {
        form->PickRoll(row);
        typeInto(form->MJLen, length);
        QTest::mouseClick(form->Edit8, Qt::LeftButton);
        form->Button5->click();
    };
    reprint(0, QStringLiteral("118"));
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.texts().join(u'|').toStdString();
    // Both the movement and the stock on hand must go from 120 to 118, or the two tables would
    // disagree with the roll.
    EXPECT_EQ(value(QStringLiteral("select Qty from CK_BanCP_CR where MJID='1A'")).toDouble(), 118);
    EXPECT_EQ(value(QStringLiteral("select KCQty from CK_BanCP_KC where MJID='1A'")).toDouble(), 118);

    reprint(1, QStringLiteral("99"));
    EXPECT_EQ(dialogs.texts(), QStringList{rolls::kDispatchedText});
    EXPECT_EQ(value(QStringLiteral("select MJLen from WFB_MJJY where MJID='1B'")).toDouble(), 120);
    // The movements of 1B keep their 120, so the refusal came before any stock row was changed.
    EXPECT_EQ(value(QStringLiteral("select count(*) from CK_BanCP_CR where MJID='1B' and Qty<>120")).toInt(), 0);
    // The entry stays for the inspector to put right.
    EXPECT_EQ(form->MJLen->text(), QStringLiteral("99"));
    EXPECT_EQ(form->DisplayedMJID, QStringLiteral("1B"));
}

// The meter keeps sending while a stored roll is on display, and its readings must not overwrite
// that roll's length.
TEST_F(StationWithSavedRoll, MeterReadingsGoOnlyToANewRoll)
{
    Pty pty;
    ASSERT_TRUE(pty.ok());
    installMeter(pty.slave());
    // SetUp opened the station in the mode without a meter, so it is opened again now that the
    // library is in place.
    form->close();
    form.reset();
    open();
    scan(QStringLiteral("C1"));
    ASSERT_TRUE(form->Meter.isOpen());
    form->PickRoll(0);
    pty.write("33.4 M\n");
    // Time for the reading to arrive and be ignored; the field must still show the stored 120.
    QTest::qWait(300);
    EXPECT_EQ(form->MJLen->text(), QStringLiteral("120"));
    QTest::mouseClick(form->Edit8, Qt::LeftButton);
    form->Edit6->setTicked(false);
    form->Button5->click();
    // The reading did not slip into the record through the reprint either.
    EXPECT_EQ(value(QStringLiteral("select MJLen from WFB_MJJY where MJID='1A'")).toDouble(), 120);
    // The new roll takes the next reading.
    pty.write("33.4 M\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->MJLen->text() == u"33"; }, 5000));
}

// Another user may void a roll while the list still shows it. The station must then drop the roll
// picked before too, or a save could hit the wrong record.
TEST_F(StationWithSavedRoll, PickingARollVoidedMeanwhileReturnsToANewRoll)
{
    form->PickRoll(0);
    ASSERT_EQ(form->DisplayedMJID, QStringLiteral("1A"));
    db.conn().execute(QStringLiteral("delete from WFB_MJJY where MJID='1B'"));
    dialogs.clear();
    // The list on screen still has 1B as its second row although the database no longer does.
    form->PickRoll(1);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("此卷已作废或已删除！")});
    expectCardDefaults();
    EXPECT_FALSE(form->Viewing);
    EXPECT_TRUE(form->MJLen->text().isEmpty());
    // The pick also reloads the list, so the voided roll is gone from it.
    EXPECT_EQ(rollList(), QStringList{QStringLiteral("1A")});
    // Nothing of 1A is written by the next save.
    typeInto(form->MJLen, QStringLiteral("50"));
    form->BTPrint->click();
    EXPECT_EQ(value(QStringLiteral("select MJLen from WFB_MJJY where MJID='1A'")).toDouble(), 120);
    // 1A and the newly inserted roll: the save added a row and left 1A alone.
    EXPECT_EQ(value(QStringLiteral("select count(*) from WFB_MJJY")).toInt(), 2);
}

TEST_F(Station, DemoLabelTemplateIsShippedWithTheRollsFields)
{
    // LBName selects the label template by name; the other tests run with it empty.
    db.conn().execute(QStringLiteral("update JYOrder_Main set LBName='卷标签'"));
    open(QStringLiteral("高权限"));
    scan(QStringLiteral("C1"));
    typeInto(form->MJLen, QStringLiteral("101"));
    typeInto(form->MJMaoZ, QStringLiteral("18.3"));
    form->BTPrint->click();
    ASSERT_EQ(printer.jobs.size(), 1) << dialogs.texts().join(u'|').toStdString();
    // Page texts are joined because a caption and its value may be separate pieces.
    const QString page = printer.jobs[0].document.pageTexts(0).join(u' ');
    const QString mjid = value(QStringLiteral("select MJID from WFB_MJJY")).toString();
    // Numbers are printed with one decimal, so the length 101 reads 101.0 and the net, 18.3 less
    // 0.3, reads 18.0.
    for (const QString& text : {QStringLiteral("M2401"), QStringLiteral("藏青"), QStringLiteral("缸号: G1"),
                                QStringLiteral("卷号: 1"), QStringLiteral("101.0"), QStringLiteral("18.0"),
                                QStringLiteral("18.3"), QStringLiteral("正品"), mjid})
        EXPECT_TRUE(page.contains(text)) << text.toStdString() << "\n" << page.toStdString();
}

// Every control of the station stays on screen (or in a scroll box that is) on an old
// 1024 x 768 panel and on a large one, and the number pad never covers what it types into.
TEST_F(Station, EveryControlIsReachableAndThePadCoversNothingItServes)
{
    // Long roll numbers and a four-digit length make the roll list about as wide as it gets in
    // this test.
    for (int i = 1; i <= 3; ++i)
        db.conn().execute(QStringLiteral("insert into WFB_MJJY (MJID, MainId, SubId, APId, MJXH, MJStr2, MJStr4, MJLen,"
                                         " MJMaoZ, MJQty4, MJType, JTType, Filler) values (:id, 'JM1', 'JS1', 'C1', :n,"
                                         " '未入库', 'G1', 1234.5, 25.3, 25, '正品', '1', '赵师傅')"),
                          {{"id", QStringLiteral("126121700%1").arg(i, 2, 10, QLatin1Char('0'))}, {"n", i}});
    // Pictures are saved only when this variable names a folder; the checks do not depend on it.
    const QString shots = qEnvironmentVariable("STATION_SCREENSHOTS");
    const QSize sizes[] = {{1024, 768 - 80}, {1600, 1000 - 80}};  // less the host's title and menu
    for (const QSize& size : sizes) {
        SCOPED_TRACE(size.width());
        open(QStringLiteral("高权限"));
        form->resize(size);
        scan(QStringLiteral("C1"));
        QTest::mouseClick(form->Edit8, Qt::LeftButton);  // shows 重打
        // Lets the layout settle after the resize, since the positions below are read from it.
        QApplication::processEvents();
        const QRect area = form->rect();
        // A control passes when it lies fully inside the form. For one in a scroll box the box is
        // measured instead, as the control itself may be scrolled out of view.
        const auto reachable = [&](QWidget* w) {
            // Inside a scroll box it is reachable when the box is.
            for (QWidget* p = w->parentWidget(); p && p != form.get(); p = p->parentWidget())
                if (auto* box = qobject_cast<QScrollArea*>(p))
                    return area.contains(QRect(box->mapTo(form.get(), QPoint(0, 0)), box->size()));
            return area.contains(QRect(w->mapTo(form.get(), QPoint(0, 0)), w->size()));
        };
        for (QWidget* w : form->findChildren<QWidget*>()) {
            const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
                                  qobject_cast<QComboBox*>(w) || qobject_cast<ui::Grid*>(w);
            // The pad and the defect panel are still closed here and are checked by themselves
            // further down. isVisibleTo passes over controls that this mode hides on purpose.
            if (control && w->isVisibleTo(form.get()) && !form->PanelPad->isAncestorOf(w) &&
                !form->PanelCD->isAncestorOf(w))
                EXPECT_TRUE(reachable(w)) << w->objectName().toStdString();
        }
        // 提交 and 重打 are there without scrolling.
        EXPECT_EQ(form->ScrollBox2->verticalScrollBar()->maximum(), 0);
        // The roll list shows every column of a roll.
        int columns = 0;
        // Columns wider than the grid would push the last ones out of sight.
        for (int c = 0; c < form->Tv2->columnCount(); ++c)
            columns += form->Tv2->table()->columnWidth(c);
        EXPECT_LE(columns, form->cxGrid2->width()) << form->cxGrid2->width();

        // geometry() is relative to the parent, so it can be compared directly for the pad and the
        // panel only as children of the form; more deeply nested widgets are mapped to the form
        // first.
        const auto rectIn = [&](QWidget* w) { return QRect(w->mapTo(form.get(), QPoint(0, 0)), w->size()); };
        // Touching a number field opens the pad, which must leave the entry fields and the card
        // number uncovered.
        QTest::mouseClick(form->MJLen, Qt::LeftButton);
        QApplication::processEvents();
        if (!shots.isEmpty())
            form->grab().save(shots + QStringLiteral("/station-%1-fields.png").arg(size.width()));
        ASSERT_TRUE(form->PanelPad->isVisible());
        EXPECT_FALSE(form->PanelPad->geometry().intersects(rectIn(form->ScrollBox2)));
        EXPECT_FALSE(form->PanelPad->geometry().intersects(rectIn(form->APID)));
        EXPECT_TRUE(area.contains(form->PanelPad->geometry()));
        form->DefectButtons[0]->click();
        ASSERT_TRUE(form->PanelCD->isVisible());
        // Opening the defect panel moves the pad's target to the first position field, so the next
        // digits do not land in the length.
        EXPECT_EQ(form->PadTarget, form->Edit1);
        // The pad has to move out of the way of the panel while both stay inside the form, which
        // is tightest at the smaller size.
        EXPECT_FALSE(form->PanelPad->geometry().intersects(form->PanelCD->geometry()));
        EXPECT_TRUE(area.contains(form->PanelPad->geometry()));
        EXPECT_TRUE(area.contains(form->PanelCD->geometry()));
        QApplication::processEvents();
        if (!shots.isEmpty())
            form->grab().save(shots + QStringLiteral("/station-%1-defect.png").arg(size.width()));
        form->DefectCloseClick();
        form->close();
        // A fresh form for the next size, so no open panel or pad position is carried over.
        form.reset();
    }
}

}  // namespace
