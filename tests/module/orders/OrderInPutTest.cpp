/*
 * Drives the order entry dialog TfrmOrderInPut as an operator would and checks its messages, its
 * controls and the rows it leaves in the database. The fixture seeds two contracts, opens the
 * global data link and plays a script inside the modal dialog through a hook on the scripted
 * dialogs. A typical test searches a contract, fills the order from one of its lines, saves, and
 * then reads the tables through the test's own connection. Tests of later edits start from
 * savedOrder and hand its key to another dialog. The plain fixture runs on SQLite, while the tests
 * of its derived class run once for each backend the support library lists.
 */
#include "module/common/BtnEdit.h"
#include "module/common/EditStamp.h"
#include "module/common/DispatchReceivable.h"
#include "module/host/U_DataLink.h"
#include "module/orders/U_OrderInPut.h"
#include "module/pickers/ZdyAttachBase.h"
#include "platform/ui/Host.h"
#include "platform/ui/ScriptedDialogs.h"
#include "tests/support/Stations.h"
#include "tests/support/TestDb.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>
#include <memory>

// GoogleTest finds PrintTo by argument-dependent lookup, so the overload has to live in the
// namespace of QString, which these macros open when Qt is built with one. Without it a failed
// comparison would not show the Chinese texts in readable form.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

using testing_support::TestDb;
using F = OrderHeaderField;

class OrderInPut : public ::testing::Test {
protected:
    // The default argument lets TEST_F construct the fixture without a parameter and get SQLite.
    // The derived fixture passes its own backend instead, and db has to know it before SetUp asks
    // for a connection string.
    explicit OrderInPut(testing_support::Backend backend = testing_support::Backend::SQLite) : db(backend) {}

    void SetUp() override
    {
        TEXTILE_REQUIRE_BACKEND(db.backend());
        ui::setHostFolder(host.path());
        DataLink_Ombrelin = new TDataLink_Ombrelin(nullptr);
        DataLink_Ombrelin->ADOLink.open(db.connectionString());
        // The blanks around the name are deliberate input: the tests expect 李明 without them in
        // OrdPerson2, Filler and Editer, so the dialog has to trim the name before it shows or
        // stores it.
        DName = QStringLiteral(" 李明 ");
        ConnStr = db.connectionString();
        // Contract JW1 has a width of 140CM in its header while its lines have their own, which
        // lets a test tell which of the two reaches the order. JW2 has a number beginning with
        // Chinese characters, for the search that counts bytes.
        exec("insert into JYOrderCon_Main (MainId, ConNo, CPZHName, MPRTMF, MPRTKZ, ChuanYangNote, QtyNote, "
             "CustomerNoName, CustomerNo, DLYDate, ConPerson1) values ('JW1', 'XV26001', '棉布', '140CM', '100G', "
             "'船样A', '+-3%', '宁波雅戈', 'C006', '2026-09-01 00:00:00.000', '王建国'), "
             "('JW2', '合同甲01', '', '', '', '', '', '', '', null, '')");
        // JB1 and JB3 share product P1 and JB2 has P2, so picking either P1 line must bring
        // exactly two lines into an order: 500 M and 200 Y, 700 together. The two different units
        // matter to the receivable tests, which pick the M line out by its OrderUnit.
        exec("insert into JYOrderCon_Sub (SubId, MainId, XHNo, PRTCode, PRTCodeName, PRTspec, PRTMF, PRTKZ, PRTColor, "
             "SOrdDefStr4, PRTHX, PRTOrderQty, OrderUnit, PRTPrice, PriceUnit) values "
             "('JB1', 'JW1', '1', 'P1', '全棉府绸', '40S', '145CM', '120G', '漂白', 'WHITE', 'H1', 500, 'M', 1.5, 'USD'), "
             "('JB2', 'JW1', '2', 'P2', '涤纶', '75D', '150CM', '150G', '黑色', 'BLACK', 'H2', 300, 'M', 1.2, 'USD'), "
             "('JB3', 'JW1', '3', 'P1', '全棉府绸', '40S', '145CM', '120G', '藏青', 'NAVY', 'H3', 200, 'Y', 1.6, 'USD'), "
             "('JB4', 'JW2', '1', 'P9', '人棉', '30S', '', '', '', '', '', 10, 'M', 1, 'RMB')");
        // The hook is called with a modal form, and the script runs only if that form is the
        // dialog handed to run. Other forms, such as a picker opened by the script itself, fall
        // through, so the script does not start a second time inside itself. Setting mrCancel
        // afterwards lets showModal return even when the script has not closed the dialog.
        dialogs.onModal = [this](ui::Form& f) {
            if (operate && &f == current) {
                operate();
                f.setModalResult(ui::mrCancel);
            }
        };
    }
    void TearDown() override
    {
        // DataLink_Ombrelin, DName and ConnStr are globals and outlive the fixture, so they are
        // released or emptied here to keep one test's user and connection out of the next. The
        // link is deleted while db still exists, because the fixture's members are destroyed after
        // TearDown.
        delete DataLink_Ombrelin;
        DName.clear();
        ConnStr.clear();
        ui::setHostFolder({});
    }

    void exec(const char* sql, const db::Params& p = {}) { db.conn().execute(QString::fromUtf8(sql), p); }
    // Returns the first column of the first row, or an invalid QVariant when the query finds no
    // row. count turns that into 0, as it does a NULL, so a 0 from it can mean a stored zero, a
    // NULL or no row at all.
    QVariant value(const QString& sql)
    {
        db::Query q(db.conn());
        q.setSql(sql);
        q.open();
        return q.isEmpty() ? QVariant() : q.field(0).value();
    }
    int count(const QString& sql) { return value(sql).toInt(); }
    // The next numbers of a prefix, without using them up.
    QStringList nextNumbers(const QString& prefix, const QString& table, int length, int n = 1)
    {
        // The numbers are really drawn, inside one transaction, and the rollback gives them back.
        // Drawing n times in the same transaction yields the numbers that a save would get one
        // after another, so n = 2 predicts the keys of both lines of an order.
        db::Transaction tx(db.conn());
        QStringList out;
        for (int i = 0; i < n; ++i) {
            db::Query q(db.conn());
            q.setSql(QStringLiteral("exec Get_SY_MaxBH '%1','%2',%3,1").arg(prefix, table).arg(length));
            q.open();
            out << q.field(QStringLiteral("MaxBH")).trimmed();
        }
        tx.rollback();
        return out;
    }

    // Opens the dialog modally, as the order list does, and plays the operator inside it.
    void run(TfrmOrderInPut& d, std::function<void()> script)
    {
        // current has to be set before showModal, since the hook compares the shown form with it.
        // The script runs to its end inside showModal, so it may capture the caller's locals by
        // reference. The script itself stays in operate afterwards, but with current back at null
        // the hook no longer plays it.
        current = &d;
        operate = std::move(script);
        d.showModal();
        current = nullptr;
    }
    static void click(QAction* a) { a->trigger(); }
    static void searchContract(TfrmOrderInPut& d, const QString& text)
    {
        // Setting the text does not stand for typing here: the search is started by calling the
        // key handler directly, after the text is in place.
        d.setHeaderText("ConNo", text);
        d.ConNoKeyPress();
    }
    static void fillFrom(TfrmOrderInPut& d, const char* conSubId)
    {
        // Four characters are enough to start the search, and XV26 matches the three lines of JW1.
        // The double click works on the current row of CDS_CON, so the line has to be located
        // first. A failed ASSERT leaves only this helper, and the calling script carries on.
        searchContract(d, "XV26");
        ASSERT_TRUE(d.CDS_CON.locate({"subID"}, {QString::fromLatin1(conSubId)}));
        d.TV4CellDblClick();
    }
    // A saved ordinary order made from the contract's P1 lines; its key.
    QString savedOrder(const char* factory = "棉厂")
    {
        // The order gets the contract's JB1 and JB3 lines. The factory is set after the fill
        // because the save refuses an empty one. EditMainId is read after the dialog has closed
        // and holds the key that the successful save gave the order.
        TfrmOrderInPut d;
        run(d, [&] {
            fillFrom(d, "JB1");
            d.setHeaderText("RanFactory", QString::fromUtf8(factory));
            click(d.TBSave);
        });
        EXPECT_EQ(dialogs.last().text, QStringLiteral("保存成功！"));
        return d.EditMainId;
    }
    // Reads one column of the grid's data from top to bottom, trimmed so that padded character
    // columns compare equal. It moves the cursor of Order_Sub and leaves it on the last row, so a
    // script that edits or removes a line afterwards has to position it again.
    static QStringList lines(TfrmOrderInPut& d, const char* field)
    {
        QStringList out;
        for (int r = 0; r < d.Order_Sub.recordCount(); ++r) {
            d.Order_Sub.moveTo(r);
            out << d.Order_Sub.field(QString::fromLatin1(field)).trimmed();
        }
        return out;
    }
    static void edit(TfrmOrderInPut& d, const QString& mainId)
    {
        // Both values have to be set before the dialog is opened, because it loads the order while
        // opening. Left alone, a dialog starts a new order with an empty EditMainId.
        d.EditState = 1;
        d.EditMainId = mainId;
    }

    QTemporaryDir host;
    TestDb db;
    ui::ScriptedDialogs dialogs;
    TfrmOrderInPut* current = nullptr;
    std::function<void()> operate;
};

TEST_F(OrderInPut, ContractSearchNeedsMoreThanThreeBytes)
{
    struct Case {
        const char* text;
        int rows;  // -1: the grid stays hidden
    };
    // The limit counts bytes after trimming. XV2 has three and stays below it even with four
    // blanks around it, and four blanks alone count as nothing. 合 takes two bytes in GBK or three
    // in UTF-8, while 合同 takes four or six, so the pair lies on either side of the limit in both
    // encodings. ZZZZ is long enough but matches no contract, and the grid stays hidden for that
    // reason.
    const Case cases[] = {{"XV2", -1}, {"  XV2  ", -1}, {"    ", -1}, {"合", -1},
                          {"合同", 1},  {"XV26", 3},     {"ZZZZ", -1}};
    TfrmOrderInPut d;
    run(d, [&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text);
            searchContract(d, QString::fromUtf8(c.text));
            // isVisibleTo asks whether the grid would show if the dialog did, so the answer
            // depends on the grid being hidden or shown and not on the state of the window.
            EXPECT_EQ(d.cxGrid4->isVisibleTo(&d), c.rows >= 0);
            if (c.rows >= 0)
                EXPECT_EQ(d.CDS_CON.recordCount(), c.rows);
            // Each case has to start with a hidden grid, or one shown for XV26 could still be
            // there when a later case expects none.
            d.cxGrid4->hide();
        }
    });
}

// Every bound header control and every line column survives fill, save and reopen.
TEST_F(OrderInPut, ContractFillSaveAndReopenKeepEveryBoundColumn)
{
    // One moment is used for all date controls, which lets the later check compare the date
    // columns with one another instead of with a text format that may differ by driver.
    const QDateTime when(QDate(2026, 5, 6), QTime(8, 30));
    TfrmOrderInPut d;
    d.OrderKind = QStringLiteral("");
    run(d, [&] {
        EXPECT_EQ(d.headerText("OrderNo"), QStringLiteral("自动生成"));
        EXPECT_EQ(d.headerText("OrdPerson2"), QStringLiteral("李明"));
        // The change note is hidden while the order is new and appears when a saved order is
        // opened, as the second half of this test checks.
        EXPECT_FALSE(d.headerControl("orddefnote1")->isVisibleTo(&d));
        fillFrom(d, "JB3");
        // Every line of the contract with the picked line's product.
        EXPECT_EQ(lines(d, "Sorddefstr10"), (QStringList{"JB1", "JB3"}));
        EXPECT_EQ(lines(d, "PRTColor"), (QStringList{"漂白", "藏青"}));
        EXPECT_EQ(d.headerText("ConNo"), QStringLiteral("XV26001"));
        EXPECT_EQ(d.headerText("MPRTCode"), QStringLiteral("P1"));
        EXPECT_EQ(d.headerText("MPRTMF"), QStringLiteral("145CM"));  // the line's width wins
        EXPECT_EQ(d.headerText("MPRTChuanY"), QStringLiteral("船样A"));
        EXPECT_EQ(d.codeEdit("CustomerNoName")->CodeText, QStringLiteral("C006"));
        // Before the fill this control held the user's name. The contract's ConPerson1 replaces
        // it, while Filler still receives the user at the save.
        EXPECT_EQ(d.headerText("OrdPerson2"), QStringLiteral("王建国"));
        // Then the operator types or picks every other control.
        for (const OrderHeaderField& f : TfrmOrderInPut::HeaderFields()) {
            const QString n = QString::fromLatin1(f.name);
            if (f.kind == F::Date)
                qobject_cast<ui::DatePicker*>(d.headerControl(n))->setDateTime(when);
            else if (f.kind != F::Fixed && f.kind != F::Count)
                if (n != u"ConNo" && n != u"orddefnote1")
                    d.setHeaderText(n, QStringLiteral("值") + n);
        }
        // The loop has just put a made-up text into the factory, which the save would refuse. 涤厂
        // is one of the accepted ones and gives an order number that starts with D.
        d.setHeaderText("RanFactory", QStringLiteral("涤厂"));
        // The two notes are stored differently: the blanks around LBNameNote are cut off, while
        // MaiTouNote keeps its trailing one. The blanks here make that difference visible in the
        // table.
        d.setHeaderText("LBNameNote", QStringLiteral("  品名 颜色  "));
        d.setHeaderText("MaiTouNote", QStringLiteral("唛头 "));
        d.Order_Sub.first();
        d.Order_Sub.edit();
        d.Order_Sub.field("SOrdDefNote1").setValue(QStringLiteral("急单"));
        d.Order_Sub.post();
        click(d.TBSave);
    });
    ASSERT_EQ(dialogs.last().text, QStringLiteral("保存成功！"));
    const QString id = d.EditMainId;
    const QString where = QStringLiteral(" from JYOrder_Main where MainId='%1'").arg(id);
    EXPECT_TRUE(value("select OrderNo" + where).toString().startsWith('D'));
    EXPECT_EQ(value("select Filler" + where).toString(), QStringLiteral("李明"));
    EXPECT_EQ(value("select LBNameNote" + where).toString(), QStringLiteral("品名 颜色"));
    EXPECT_EQ(value("select MaiTouNote" + where).toString(), QStringLiteral("唛头 "));
    EXPECT_EQ(value("select CustomerNo" + where).toString(), QStringLiteral("C006"));
    EXPECT_EQ(count("select EditCnt" + where), 0);

    // The first dialog stays alive after closing, and its controls and lines serve as the expected
    // values for the reopened order.
    TfrmOrderInPut again;
    edit(again, id);
    run(again, [&] {
        for (const OrderHeaderField& f : TfrmOrderInPut::HeaderFields()) {
            const QString n = QString::fromLatin1(f.name);
            SCOPED_TRACE(f.name);
            if (f.kind == F::Date)
                EXPECT_EQ(qobject_cast<ui::DatePicker*>(again.headerControl(n))->dateTime(), when);
            else if (f.kind != F::Count)
                EXPECT_EQ(again.headerText(n), d.headerText(n).trimmed());
            // The stored column is checked as well as the control, so a value lost in the table
            // cannot hide behind what the dialog shows. Dates are compared with OrdDate of the
            // same row, since they were all set to the same moment. Count fields are left out
            // because opening the order raises the number shown.
            if (f.kind != F::Count)
                EXPECT_EQ(value(QStringLiteral("select ") + n + where).toString().trimmed(),
                          f.kind == F::Date ? value("select OrdDate" + where).toString() : d.headerText(n).trimmed());
        }
        // The table still holds 0 at this point. The dialog adds one when it opens a saved order,
        // and that number is stored only if the order is saved.
        EXPECT_EQ(again.headerText("EditCnt"), QStringLiteral("1"));
        EXPECT_TRUE(again.headerControl("orddefnote1")->isVisibleTo(&again));
        for (int c = 0; c < again.Tv1->columnCount(); ++c) {
            const char* f = nullptr;
            // The byte array has to live as long as f, which points into it. Going through the
            // grid's own columns means that a column added to the grid later is checked without
            // changing this test.
            const QByteArray field = again.Tv1->column(c)->fieldName().toLatin1();
            f = field.constData();
            SCOPED_TRACE(f);
            EXPECT_EQ(lines(again, f), lines(d, f));
        }
        EXPECT_EQ(lines(again, "SubId"), lines(d, "SubId"));
        EXPECT_EQ(lines(again, "Sorddefstr10"), (QStringList{"JB1", "JB3"}));
    });
}

TEST_F(OrderInPut, FactoryChoosesTheOrderNumberAndOtherFactoriesAreRefused)
{
    struct Case {
        const char* factory;
        const char* prefix;  // null: refused
    };
    const Case cases[] = {{"棉厂", "M"}, {"涤厂", "D"}, {"染厂", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.factory);
        // Both numbers are predicted before the dialog draws them, so an accepted save must use
        // exactly these. For 染厂 the same prediction is made again afterwards and must give the
        // same key, which shows that a refused save uses up no number.
        const QString mainNo = nextNumbers("JM", "JYOrder_Main", 3).first();
        const QString orderNo = c.prefix ? nextNumbers(c.prefix, "JYOrder_Main", 3).first() : QString();
        TfrmOrderInPut d;
        d.OrderKind = QStringLiteral("打样");  // no contract needed
        run(d, [&] {
            d.setHeaderText("RanFactory", QString::fromUtf8(c.factory));
            d.setHeaderText("MPRTCodeName", "府绸");
            d.setHeaderText("MPRTSpec", "40S");
            // An order without a contract has no lines from a fill, and a save without lines is
            // refused, so one empty line is added by hand.
            click(d.ToolButton1);
            click(d.TBSave);
        });
        if (c.prefix) {
            EXPECT_EQ(dialogs.last().text, QStringLiteral("保存成功！"));
            EXPECT_EQ(d.EditMainId, mainNo);
            EXPECT_EQ(d.headerText("OrderNo"), orderNo);
            EXPECT_EQ(value(QStringLiteral("select OrderKind from JYOrder_Main where MainId='%1'").arg(mainNo)),
                      QStringLiteral("打样"));
            // The added line's empty quantity is stored as 0.
            EXPECT_EQ(value(QStringLiteral("select PRTOrderQty from JYOrder_Sub where MainId='%1'").arg(mainNo)),
                      0.0);
        } else {
            EXPECT_EQ(dialogs.last().text, QStringLiteral("生产工厂错误!"));
            EXPECT_EQ(d.headerText("OrderNo"), QStringLiteral("自动生成"));
            EXPECT_EQ(nextNumbers("JM", "JYOrder_Main", 3).first(), mainNo);  // nothing used up
        }
    }
    // Two of the three factories were accepted, so the refused one has left no header behind.
    EXPECT_EQ(count("select count(*) from JYOrder_Main"), 2);
}

TEST_F(OrderInPut, SaveChecksInOrder)
{
    struct Case {
        const char* kind;
        std::function<void(TfrmOrderInPut&)> change;
        const char* message;
    };
    // Every case begins with the same filled order and changes one thing, so the message names the
    // check that stopped the save. A name of one blank counts as empty. An unknown contract number
    // stops an ordinary order, whereas the last case, with the kind 打样, is saved with the same
    // number.
    const Case cases[] = {
        {"", [](TfrmOrderInPut& d) { d.setHeaderText("RanFactory", ""); }, "生产工厂不能为空！"},
        {"", [](TfrmOrderInPut& d) { d.setHeaderText("MPRTCodeName", " "); }, "面料名称不能为空！"},
        {"", [](TfrmOrderInPut& d) { d.setHeaderText("MPRTSpec", ""); }, "规格不能为空！"},
        {"", [](TfrmOrderInPut& d) { d.Order_Sub.emptyDataSet(); }, "明细不能为空!"},
        {"", [](TfrmOrderInPut& d) { d.setHeaderText("ConNo", ""); }, "合同号不能为空!"},
        {"", [](TfrmOrderInPut& d) { d.setHeaderText("ConNo", "XV-NONE"); }, "所输入合同号不存在！"},
        {"打样", [](TfrmOrderInPut& d) { d.setHeaderText("ConNo", "XV-NONE"); }, "保存成功！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        TfrmOrderInPut d;
        d.OrderKind = QString::fromUtf8(c.kind);
        run(d, [&] {
            fillFrom(d, "JB1");
            d.setHeaderText("RanFactory", "棉厂");
            c.change(d);
            click(d.TBSave);
        });
        EXPECT_EQ(dialogs.last().text, QString::fromUtf8(c.message));
    }
    // Only the last of the seven cases gets as far as writing a header.
    EXPECT_EQ(count("select count(*) from JYOrder_Main"), 1);
}

TEST_F(OrderInPut, DuplicateOrderNumberRollsBackAndAFixedSaveSucceeds)
{
    // The number that the save is about to draw is given to another order in lower case, so the
    // save can notice the duplicate only if the comparison ignores case.
    const QString next = nextNumbers("M", "JYOrder_Main", 3).first();
    exec("insert into JYOrder_Main (MainId, OrderNo) values ('OTHER', :o)", {{"o", next.toLower()}});
    TfrmOrderInPut d;
    run(d, [&] {
        fillFrom(d, "JB1");
        d.setHeaderText("RanFactory", "棉厂");
        click(d.TBSave);
        EXPECT_EQ(dialogs.last().text, QStringLiteral("订单号重复!"));
        // The rollback has to reach the screen as well as the tables. A leftover EditMainId or
        // SubId would make the dialog treat the order or its lines as already stored, and the next
        // click would then save in the wrong way. The one header counted here is OTHER.
        EXPECT_TRUE(d.EditMainId.isEmpty());
        EXPECT_EQ(d.headerText("OrderNo"), QStringLiteral("自动生成"));
        EXPECT_EQ(lines(d, "SubId"), (QStringList{"", ""}));
        EXPECT_EQ(count("select count(*) from JYOrder_Main"), 1);
        exec("update JYOrder_Main set OrderNo='OLD' where MainId='OTHER'");
        click(d.TBSave);
        EXPECT_EQ(dialogs.last().text, QStringLiteral("保存成功！"));
    });
    // The second save gets the number that the first one had drawn, because the rollback returned
    // it to the sequence.
    EXPECT_EQ(d.headerText("OrderNo"), next);
    EXPECT_EQ(count("select count(*) from JYOrder_Sub"), 2);
}

TEST_F(OrderInPut, ASecondLineThatFailsLeavesNothingAndTheNextSaveSucceeds)
{
    // Two line keys are predicted and the second is taken by a foreign row. The save therefore
    // writes the header and the first line before it fails on the second, which is the point where
    // a missing rollback would leave half an order.
    const QStringList lineNos = nextNumbers("JS", "JYOrder_Sub", 4, 2);
    exec("insert into JYOrder_Sub (SubId, MainId) values (:s, 'ELSE')", {{"s", lineNos[1]}});
    TfrmOrderInPut d;
    run(d, [&] {
        fillFrom(d, "JB1");
        d.setHeaderText("RanFactory", "涤厂");
        click(d.TBSave);
        EXPECT_EQ(dialogs.last().text, QStringLiteral("保存失败！"));
        EXPECT_TRUE(d.EditMainId.isEmpty());
        EXPECT_EQ(d.headerText("OrderNo"), QStringLiteral("自动生成"));
        EXPECT_EQ(lines(d, "SubId"), (QStringList{"", ""}));
        EXPECT_EQ(count("select count(*) from JYOrder_Main"), 0);
        // The remaining row is the foreign one, so the first line written by the failed save is
        // gone.
        EXPECT_EQ(count("select count(*) from JYOrder_Sub"), 1);
        exec("delete from JYOrder_Sub where MainId='ELSE'");
        click(d.TBSave);
        EXPECT_EQ(dialogs.last().text, QStringLiteral("保存成功！"));
    });
    // Once the foreign row is deleted, the lines get the same two keys as predicted, which shows
    // that the failed attempt used up neither of them.
    EXPECT_EQ(lines(d, "SubId"), lineNos);
    EXPECT_EQ(count(QStringLiteral("select count(*) from JYOrder_Sub where MainId='%1'").arg(d.EditMainId)), 2);
    EXPECT_EQ(value(QStringLiteral("select Filler from JYOrder_Main where MainId='%1'").arg(d.EditMainId)),
              QStringLiteral("李明"));
}

TEST_F(OrderInPut, SavedLinesThatLaterRecordsPointAtCannotBeRemoved)
{
    struct Case {
        const char* table;
        const char* column;
        const char* message;
    };
    // Six of the tables point at an order line by its SubId, held in OrdSubId or SubId, and the
    // last two hold it in Sorddefstr10. The message depends on the kind of record: greige issued,
    // goods returned to the store, or other data.
    const Case cases[] = {
        {"Contract_Cloth_LLMx", "OrdSubId", "已领料不能删除数据!"},
        {"Contract_Cloth_LL", "OrdSubId", "已领料不能删除数据!"},
        {"JYOrder_Sub_AnPai", "SubId", "已回仓不能删除数据!"},
        {"WFB_MJJY", "SubId", "已产生数据不能删除!"},
        {"CK_BanCP_CR", "SubId", "已产生数据不能删除!"},
        {"YF_Money_CR", "SubId", "已产生数据不能删除!"},
        {"JYOrderCY_Sub", "Sorddefstr10", "已产生数据不能删除!"},
        {"JYOrderFB_Sub", "Sorddefstr10", "已产生数据不能删除!"},
    };
    const QString id = savedOrder();
    // The scripts remove the first line of the grid, so the reference has to point at that same
    // line, the one with the lowest key.
    const QString first = value(QStringLiteral("select min(SubId) from JYOrder_Sub")).toString();
    // A query that matches no row still describes its columns, so the name of the first one can be
    // read without knowing the table. The insert below fills that column with R1 as the key.
    const auto keyOf = [&](const char* table) {
        db::Query q(db.conn());
        q.setSql(QStringLiteral("select * from %1 where 1<>1").arg(QLatin1String(table)));
        q.open();
        return q.fieldDef(0).name;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        const QString ref = QStringLiteral("insert into %1 (%2, %3) values ('R1', :s)")
                                .arg(QLatin1String(c.table), keyOf(c.table), QLatin1String(c.column));
        // Refused at once ...
        db.conn().execute(ref, {{"s", first}});
        // The reference exists before the dialog opens here, so the delete button itself refuses
        // and both lines stay in the grid.
        TfrmOrderInPut d;
        edit(d, id);
        run(d, [&] {
            d.Order_Sub.first();
            click(d.ToolButton2);
            EXPECT_EQ(dialogs.last().text, QString::fromUtf8(c.message));
            EXPECT_EQ(d.Order_Sub.recordCount(), 2);
        });
        db.conn().execute(QStringLiteral("delete from %1").arg(QLatin1String(c.table)));
        // ... and inside the save, when another station wrote the record meanwhile.
        TfrmOrderInPut later;
        edit(later, id);
        run(later, [&] {
            later.Order_Sub.first();
            click(later.ToolButton2);
            EXPECT_EQ(later.Order_Sub.recordCount(), 1);
            // The line has already left the grid when the reference appears, so the check made by
            // the button cannot have seen it. Only a second check within the save can stop the
            // deletion.
            db.conn().execute(ref, {{"s", first}});
            // A saved order cannot be saved again without a change note. Without this text the
            // save would stop at that message and not reach the check on the removed line.
            later.setHeaderText("orddefnote1", "改数量");
            click(later.TBSave);
            EXPECT_EQ(dialogs.last().text, QString::fromUtf8(c.message));
            EXPECT_EQ(later.Order_Sub.recordCount(), 2);  // the line is back on screen
        });
        db.conn().execute(QStringLiteral("delete from %1").arg(QLatin1String(c.table)));
        // All cases share one saved order, so it has to come through each of them with both lines.
        EXPECT_EQ(count("select count(*) from JYOrder_Sub"), 2);
    }
}

TEST_F(OrderInPut, RemovingALineTakesEffectOnlyWithTheSave)
{
    const QString id = savedOrder();
    TfrmOrderInPut d;
    edit(d, id);
    run(d, [&] {
        d.Order_Sub.first();
        // The button asks before it removes a line, and this supplies the answer. The grid then
        // shows one line while the table still holds two, and closing the dialog drops the
        // removal.
        dialogs.answers = {ui::mrYes};
        click(d.ToolButton2);
        EXPECT_EQ(dialogs.last().text, QStringLiteral("确定要删除数据吗？"));
        EXPECT_EQ(d.Order_Sub.recordCount(), 1);
        click(d.TBClose);
    });
    EXPECT_EQ(count("select count(*) from JYOrder_Sub"), 2);  // closed without saving

    TfrmOrderInPut again;
    edit(again, id);
    run(again, [&] {
        again.Order_Sub.first();
        click(again.ToolButton2);
        again.setHeaderText("orddefnote1", "删一色");
        click(again.TBSave);
        EXPECT_EQ(dialogs.last().text, QStringLiteral("保存成功！"));
    });
    EXPECT_EQ(count("select count(*) from JYOrder_Sub"), 1);
}

TEST_F(OrderInPut, EditingRaisesTheCountAndNeedsAChangeNote)
{
    const QString id = savedOrder();
    const QString where = QStringLiteral(" from JYOrder_Main where MainId='%1'").arg(id);
    {
        TfrmOrderInPut d;
        edit(d, id);
        run(d, [&] { EXPECT_EQ(d.headerText("EditCnt"), QStringLiteral("1")); });
    }
    // The 1 on screen was a proposal for the next save, and closing the dialog has discarded it.
    EXPECT_EQ(count("select EditCnt" + where), 0);  // opened and closed without saving
    TfrmOrderInPut d;
    edit(d, id);
    d.EditOrderNo = value("select OrderNo" + where).toString();
    run(d, [&] {
        // The first click is refused for want of a note and the second succeeds. The stored count
        // ends at 1, so a refused attempt does not raise it.
        click(d.TBSave);
        EXPECT_EQ(dialogs.last().text, QStringLiteral("修改数据修改备注不能为空！"));
        d.setHeaderText("orddefnote1", "改交期");
        click(d.TBSave);
        EXPECT_EQ(dialogs.last().text, QStringLiteral("保存成功！"));
    });
    EXPECT_EQ(count("select EditCnt" + where), 1);
    EXPECT_EQ(value("select Editer" + where).toString(), QStringLiteral("李明"));
    EXPECT_FALSE(value("select EditTime" + where).isNull());
}

TEST_F(OrderInPut, ACopyStartsAsANewOrder)
{
    const QString source = savedOrder();
    // The count and the note are given values that a new order would not have, so the test can see
    // which of them the copy takes over. No condition is needed, as the source is the only order
    // in the table.
    exec("update JYOrder_Main set EditCnt=4, OrdDefNote1='旧备注'");
    TfrmOrderInPut d;
    edit(d, source);
    // The dialog is set up as for an edit, and CopyMode turns it into a new order while it opens:
    // EditState goes back to 0 and the key is emptied, although the source's header and lines have
    // been loaded.
    d.CopyMode = 99;
    run(d, [&] {
        EXPECT_EQ(d.EditState, 0);
        EXPECT_TRUE(d.EditMainId.isEmpty());
        EXPECT_EQ(d.headerText("OrderNo"), QStringLiteral("自动生成"));
        EXPECT_EQ(d.headerText("orddefnote1"), QString());
        EXPECT_EQ(d.headerText("EditCnt"), QStringLiteral("5"));  // the source's count plus one
        // With the keys of the lines emptied too, the save inserts new rows instead of updating
        // those of the source. The counts further down confirm that both orders have two lines.
        EXPECT_EQ(lines(d, "SubId"), (QStringList{"", ""}));
        EXPECT_EQ(lines(d, "MainId"), (QStringList{"", ""}));
        click(d.TBSave);
        EXPECT_EQ(dialogs.last().text, QStringLiteral("保存成功！"));
    });
    ASSERT_NE(d.EditMainId, source);
    EXPECT_EQ(count(QStringLiteral("select count(*) from JYOrder_Sub where MainId='%1' and Sorddefstr10 in ('JB1','JB3')")
                        .arg(d.EditMainId)),
              2);
    // The copy stores the 5 it showed, and the source keeps its 4.
    EXPECT_EQ(count(QStringLiteral("select EditCnt from JYOrder_Main where MainId='%1'").arg(d.EditMainId)), 5);
    EXPECT_EQ(count(QStringLiteral("select EditCnt from JYOrder_Main where MainId='%1'").arg(source)), 4);
    EXPECT_EQ(count(QStringLiteral("select count(*) from JYOrder_Sub where MainId='%1'").arg(source)), 2);
    EXPECT_NE(value(QStringLiteral("select OrderNo from JYOrder_Main where MainId='%1'").arg(d.EditMainId)),
              value(QStringLiteral("select OrderNo from JYOrder_Main where MainId='%1'").arg(source)));
}

TEST_F(OrderInPut, AnOrderEditKeepsTheLabelConversionType)
{
    const QString id = savedOrder();
    // Neither value comes from this dialog's own save of the order. The edit has to leave xsType
    // alone, but it replaces OrderKind with the kind the dialog was opened with, which is empty
    // here.
    exec("update JYOrder_Main set xsType='净重换算长度', OrderKind='打样'");
    TfrmOrderInPut d;
    edit(d, id);
    d.OrderKind = QString();  // opened from the ordinary list
    run(d, [&] {
        d.setHeaderText("orddefnote1", "改包装");
        click(d.TBSave);
    });
    ASSERT_EQ(dialogs.last().text, QStringLiteral("保存成功！"));
    EXPECT_EQ(value("select xsType from JYOrder_Main").toString(), QStringLiteral("净重换算长度"));
    EXPECT_EQ(value("select OrderKind from JYOrder_Main").toString(), QString());
}

// What another station did meanwhile: the saves below run their SQL on both databases.
class OrderInPutStations : public OrderInPut, public ::testing::WithParamInterface<testing_support::Backend> {
protected:
    // GetParam is a static function of the parameter interface, so it can be called here although
    // OrderInPut is constructed before that second base.
    OrderInPutStations() : OrderInPut(GetParam()) {}
};

TEST_P(OrderInPutStations, RefillingASavedOrderReplacesItsLinesInTheDatabase)
{
    const QString id = savedOrder();  // two lines of 500 and 200
    const QString where = QStringLiteral(" from JYOrder_Sub where MainId='%1'").arg(id);
    const QString first = value("select min(SubId)" + where).toString();
    // Filling a saved order again exchanges its lines for new ones from the contract. The grid
    // shows two lines as before, so the difference appears only in the keys and in what happens to
    // the old rows at the save.
    const auto refill = [&](TfrmOrderInPut& d) {
        edit(d, id);
        run(d, [&] {
            fillFrom(d, "JB1");
            EXPECT_EQ(d.Order_Sub.recordCount(), 2);
            d.setHeaderText("orddefnote1", "重新取合同");
            click(d.TBSave);
        });
    };

    // A line greige was issued to meanwhile keeps the order as it was.
    exec("insert into Contract_Cloth_LLMx (MXId, OrdSubId) values ('MX1', :s)", {{"s", first}});
    {
        TfrmOrderInPut d;
        refill(d);
        EXPECT_EQ(dialogs.last().text, QStringLiteral("已领料不能删除数据!"));
    }
    EXPECT_EQ(count("select count(*)" + where), 2);
    exec("delete from Contract_Cloth_LLMx");

    TfrmOrderInPut d;
    refill(d);
    ASSERT_EQ(dialogs.last().text, QStringLiteral("保存成功！"));
    // The database holds exactly the grid's lines.
    EXPECT_EQ(count("select count(*)" + where), 2);
    // The old rows have to go when the new ones come in: 500 and 200 make 700, while old and new
    // together would make 1400.
    EXPECT_EQ(count("select sum(PRTOrderQty)" + where), 700);
    EXPECT_EQ(count("select count(*)" + where + " and SubId='" + first + "'"), 0);
    QStringList stored;
    const db::RowSet rs = db.conn().select("select SubId" + where + " order by SubId");
    for (int r = 0; r < rs.rowCount(); ++r)
        stored << rs.text(r, 0).trimmed();
    QStringList shown = lines(d, "SubId");
    // The grid's order need not be that of the keys, so both lists are sorted before they are
    // compared.
    shown.sort();
    EXPECT_EQ(stored, shown);
}

TEST_P(OrderInPutStations, SavingAnOrderOrALineDeletedMeanwhileIsRefused)
{
    struct Case {
        const char* deleted;  // by another station while the order is open here
        const char* message;
    };
    const Case cases[] = {
        {"delete from JYOrder_Sub where MainId=:m; delete from JYOrder_Main where MainId=:m",
         "该指示单已被删除，不能保存！"},
        {"delete from JYOrder_Sub where SubId=(select min(SubId) from JYOrder_Sub where MainId=:m)",
         "该指示单明细已被删除，不能保存！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Every case needs a fresh order because its deletion damages the one it works on.
        const QString id = savedOrder();
        const QString where = QStringLiteral(" where MainId='%1'").arg(id);
        TfrmOrderInPut d;
        edit(d, id);
        d.EditOrderNo = value("select OrderNo from JYOrder_Main" + where).toString();
        int lines = 0;
        run(d, [&] {
            exec(c.deleted, {{"m", id}});
            // Counted after the deletion and before the save: 0 lines remain in the first case and
            // 1 in the second. The same number afterwards shows that the save has not put a
            // deleted line back.
            lines = count("select count(*) from JYOrder_Sub" + where);
            d.setHeaderText("orddefnote1", "改交期");
            click(d.TBSave);
            EXPECT_EQ(dialogs.last().text, QString::fromUtf8(c.message));
            EXPECT_EQ(d.Order_Sub.recordCount(), 2);  // the operator's data stays on screen
            EXPECT_EQ(d.EditMainId, id);
        });
        // Nothing was written back.
        EXPECT_EQ(count("select count(*) from JYOrder_Sub" + where), lines);
        // A successful edit writes the user into Editer, so an empty one shows that the header was
        // not updated either.
        EXPECT_EQ(count("select count(*) from JYOrder_Main" + where + " and Editer is not null"), 0);
    }
}

TEST_P(OrderInPutStations, ALineWhoseUnitChangesTakesItsDispatchesToThatUnitsReceivable)
{
    const QString id = savedOrder();  // lines in M (500) and Y (200)
    const QString line = value(QStringLiteral("select SubId from JYOrder_Sub where MainId='%1' and OrderUnit='M'").arg(id))
                             .toString()
                             .trimmed();
    // The two rolls carry both measures, 100 and 50 in the line's unit and 20 and 10 in kilograms.
    // The entry therefore reads 150 for two rolls while the line is in M and has to read 30 for
    // two rolls once the line is in Kg.
    exec("insert into CK_BanCP_CR (BCID, MainId, SubId, CRType, CPType, Qty, KGQty) values"
         " ('CC1', :m, :s, '正常出库', '正品', 100, 20), ('CC2', :m, :s, '正常出库', '正品', 50, 10)",
         {{"m", id}, {"s", line}});
    {
        db::Transaction t(db.conn());
        // An empty string means that the posting went through, and the caller commits. This
        // creates the receivable that the order edit below has to carry over to the new unit.
        ASSERT_EQ(PostOrderReceivables(db.conn(), {id}, QDate(2026, 12, 1), DName), QString());
        t.commit();
    }
    const auto entries = [&] {
        QStringList out;
        const db::RowSet rs = db.conn().select(
            QStringLiteral("select QtyUnit, Qty, PS from YF_Money_CR where YFTypeId='%1' and YFID like 'CS%'").arg(id));
        for (int r = 0; r < rs.rowCount(); ++r)
            out << QStringLiteral("%1 %2/%3").arg(rs.text(r, 0).trimmed()).arg(rs.toFloat(r, 1)).arg(rs.toFloat(r, 2));
        return out;
    };
    ASSERT_EQ(entries(), QStringList{"M 150/2"});

    TfrmOrderInPut d;
    edit(d, id);
    d.EditOrderNo = value(QStringLiteral("select OrderNo from JYOrder_Main where MainId='%1'").arg(id)).toString();
    run(d, [&] {
        ASSERT_TRUE(d.Order_Sub.locate({"SubId"}, {line}));
        d.Order_Sub.edit();
        d.Order_Sub.field("OrderUnit").setValue("Kg");
        d.Order_Sub.post();
        d.setHeaderText("orddefnote1", "改单位");
        click(d.TBSave);
    });
    ASSERT_EQ(dialogs.last().text, QStringLiteral("保存成功！"));
    EXPECT_EQ(entries(), QStringList{"Kg 30/2"});
}

TEST_P(OrderInPutStations, ACustomerChangeTakesTheDispatchReceivableAlong)
{
    const QString id = savedOrder();  // customer 宁波雅戈, lines in M and Y
    const QString line = value(QStringLiteral("select SubId from JYOrder_Sub where MainId='%1' and OrderUnit='M'").arg(id))
                             .toString()
                             .trimmed();
    exec("insert into KH_Zdy_Attachment (ATID, Type, ZdyCode, ZdyName, Filler) values ('A9', 'KHName', 'C009', '客户丙',"
         " '李明')");
    // Rolls dispatched (or one undone) and the order re-summed, as the stations do.
    const auto dispatch = [&](const QStringList& bcIds, bool undo = false) {
        db::Transaction t(db.conn());
        // For an undo, the change has to be read while the rolls still exist, since it could not
        // find them after the deletion, and it is posted once they are gone. For a new dispatch it
        // is read again just before posting.
        const ReceivableChange change = ReceivableChange::read(db.conn(), bcIds);
        for (const QString& bc : bcIds)
            if (undo)
                db.conn().execute("delete from CK_BanCP_CR where BCID=:b", {{"b", bc}});
        ASSERT_EQ((undo ? change : ReceivableChange::read(db.conn(), bcIds)).post(db.conn(), QDate(2026, 12, 1), DName),
                  QString());
        t.commit();
    };
    const auto roll = [&](const char* bcId) {
        exec("insert into CK_BanCP_CR (BCID, MainId, SubId, CRType, CPType, Qty, KGQty, QtyUnit) values"
             " (:b, :m, :s, '正常出库', '正品', 100, 20, 'M')",
             {{"b", QString::fromLatin1(bcId)}, {"m", id}, {"s", line}});
    };
    // "party unit qty/rolls" of the order's entries, and "party total" of the accounts.
    const auto entries = [&] {
        QStringList out;
        const db::RowSet rs = db.conn().select(
            "select FactoryName, QtyUnit, Qty, PS from YF_Money_CR where YFTypeId=:m and YFID like 'CS%' order by YFID",
            {{"m", id}});
        for (int r = 0; r < rs.rowCount(); ++r)
            out << QStringLiteral("%1 %2 %3/%4")
                       .arg(rs.text(r, 0).trimmed(), rs.text(r, 1).trimmed())
                       .arg(rs.toFloat(r, 2))
                       .arg(rs.toFloat(r, 3));
        return out;
    };
    const auto accounts = [&] {
        QStringList out;
        const db::RowSet rs = db.conn().select("select FactoryName, KCMoney from YF_Money_KC order by FactoryName");
        for (int r = 0; r < rs.rowCount(); ++r)
            out << QStringLiteral("%1 %2").arg(rs.text(r, 0).trimmed()).arg(rs.toFloat(r, 1));
        return out;
    };

    roll("CC1");
    roll("CC2");
    dispatch({"CC1", "CC2"});
    ASSERT_EQ(entries(), QStringList{"宁波雅戈 M 200/2"});
    // An amount set on the entry elsewhere goes with it; the old account keeps its other entry.
    exec("update YF_Money_CR set Money=500, BBMoney=500 where YFTypeId=:m", {{"m", id}});
    // The payment takes its account and party from the single account row that exists so far. With
    // 500 on the dispatch entry and 100 here, the account is set to 600 by hand so that the totals
    // agree before the customer changes.
    exec("insert into YF_Money_CR (YFID, YFTypeId, CRID, FactoryName, CRType, QtyFlag, Money, BBMoney, YFName)"
         " select 'SK1', 'X1', CRID, FactoryName, '收款登记', 1, 100, 100, '定金' from YF_Money_KC");
    exec("update YF_Money_KC set KCMoney=600, KCBBMoney=600");

    TfrmOrderInPut d;
    edit(d, id);
    d.EditOrderNo = value(QStringLiteral("select OrderNo from JYOrder_Main where MainId='%1'").arg(id)).toString();
    const auto play = dialogs.onModal;
    // The customer button opens a picker as a second modal form, which the fixture's hook would
    // ignore. This hook answers the picker and passes other forms on, so the script itself still
    // runs. It captures locals of the test and is replaced by the saved one afterwards.
    dialogs.onModal = [&](ui::Form& f) {
        if (auto* picker = dynamic_cast<TfrmZdyAttachBase*>(&f)) {
            ASSERT_TRUE(picker->CDS_HZ.locate({"ZdyCode"}, {"C009"}));
            picker->Tv2DblClick();
        } else {
            play(f);
        }
    };
    run(d, [&] {
        d.CustomerNoNameBtnUpClick();
        EXPECT_EQ(d.headerText("CustomerNoName"), QStringLiteral("客户丙"));
        d.setHeaderText("orddefnote1", "改客户");
        click(d.TBSave);
    });
    dialogs.onModal = play;
    ASSERT_EQ(dialogs.last().text, QStringLiteral("保存成功！"));
    EXPECT_EQ(entries(), QStringList{"客户丙 M 200/2"});
    // The dispatch entry moves with its 500 to the new customer's account, and the old account
    // keeps the payment of 100.
    EXPECT_EQ(accounts(), (QStringList{"宁波雅戈 100", "客户丙 500"}));

    // The sequence goes on: one more roll, then one undone.
    roll("CC3");
    dispatch({"CC3"});
    EXPECT_EQ(entries(), QStringList{"客户丙 M 300/3"});
    dispatch({"CC1"}, true);
    EXPECT_EQ(entries(), QStringList{"客户丙 M 200/2"});
    // One more roll gave 300 for three and undoing one gave 200 for two, yet both accounts stand
    // where they were: these dispatches changed quantities and left the amounts alone.
    EXPECT_EQ(accounts(), (QStringList{"宁波雅戈 100", "客户丙 500"}));
}

TEST_P(OrderInPutStations, AnOrderSavedMeanwhileByAnotherStationIsNotOverwritten)
{
    const QString id = savedOrder();  // lines H1 500 M and H3 200 Y
    const QString orderNo = value(QStringLiteral("select OrderNo from JYOrder_Main where MainId='%1'").arg(id)).toString();
    const auto setLine = [](TfrmOrderInPut& d, const char* field, const QVariant& v) {
        ASSERT_TRUE(d.Order_Sub.locate({"PRTHX"}, {"H1"}));
        d.Order_Sub.edit();
        d.Order_Sub.field(QString::fromLatin1(field)).setValue(v);
        d.Order_Sub.post();
    };
    // The two dialogs are declared after the stations object and so are destroyed before it.
    testing_support::Stations stations(db.connectionString());
    std::unique_ptr<TfrmOrderInPut> a, b;
    for (int s = 0; s < 2; ++s) {
        // The station has to be chosen before its dialog is created and again before that dialog
        // is used. The orders are loaded directly instead of through run, because a modal dialog
        // would block and both have to be open at the same time.
        stations.use(s);
        auto& d = s == 0 ? a : b;
        d = std::make_unique<TfrmOrderInPut>();
        edit(*d, id);
        d->EditOrderNo = orderNo;
        d->LoadProductionOrder();
    }
    stations.use(0);
    setLine(*a, "PRTOrderQty", 3200);
    a->setHeaderText("orddefnote1", "加量");
    click(a->TBSave);
    ASSERT_EQ(dialogs.last().text, QStringLiteral("保存成功！"));

    // The other station, still showing 500.
    stations.use(1);
    setLine(*b, "OrderUnit", "Kg");
    b->setHeaderText("orddefnote1", "改单位");
    click(b->TBSave);
    // The save compares the order with what this station loaded, not just the line being changed.
    // The two stations touched different columns, yet the second is still refused, so its old
    // quantity of 500 cannot overwrite the 3200.
    EXPECT_EQ(dialogs.last().text, kDocumentChanged);
    const QString h1 = QStringLiteral(" from JYOrder_Sub where MainId='%1' and PRTHX='H1'").arg(id);
    EXPECT_EQ(value("select PRTOrderQty" + h1).toDouble(), 3200);
    EXPECT_EQ(value("select OrderUnit" + h1).toString().trimmed(), QStringLiteral("M"));
    EXPECT_EQ(value(QStringLiteral("select orddefnote1 from JYOrder_Main where MainId='%1'").arg(id)).toString(),
              QStringLiteral("加量"));
    EXPECT_EQ(value(QStringLiteral("select EditCnt from JYOrder_Main where MainId='%1'").arg(id)).toInt(), 1);
    ASSERT_TRUE(b->Order_Sub.locate({"PRTHX"}, {"H1"}));
    // The refused station keeps what its operator entered, although none of it has reached the
    // tables.
    EXPECT_EQ(b->Order_Sub.field("OrderUnit").asString(), QStringLiteral("Kg"));
    EXPECT_EQ(b->headerText("orddefnote1"), QStringLiteral("改单位"));

    // Opened again, the other station's change goes through on top of the first.
    TfrmOrderInPut again;
    edit(again, id);
    again.EditOrderNo = orderNo;
    again.LoadProductionOrder();
    setLine(again, "OrderUnit", "Kg");
    again.setHeaderText("orddefnote1", "改单位");
    click(again.TBSave);
    ASSERT_EQ(dialogs.last().text, QStringLiteral("保存成功！"));
    EXPECT_EQ(value("select PRTOrderQty" + h1).toDouble(), 3200);
    EXPECT_EQ(value("select OrderUnit" + h1).toString().trimmed(), QStringLiteral("Kg"));
    // The first station's save stored 1, the refused one added nothing, and this one makes it 2.
    EXPECT_EQ(value(QStringLiteral("select EditCnt from JYOrder_Main where MainId='%1'").arg(id)).toInt(), 2);
}

// Runs each TEST_P above once per backend and uses the backend's name in the name of the test. The
// TEST_F tests are not affected and stay on SQLite.
INSTANTIATE_TEST_SUITE_P(Drivers, OrderInPutStations, testing_support::allBackends(), testing_support::backendName);

}  // namespace
