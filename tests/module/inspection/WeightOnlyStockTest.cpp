// A roll stored by its weight alone (no length yet) is in stock: each way of giving it its
// length afterwards reaches its stock row, on both databases.
#include "module/inspection/RollRecords.h"
#include "module/inspection/U_JYOrderCDOne.h"
#include "module/inspection/U_MJEdit.h"
#include "module/warehouse/U_OrderSel.h"
#include "tests/module/warehouse/WarehouseFixture.h"

#include <functional>

namespace {

using namespace warehouse_test;

// Lays out three order lines, M1-1 to M1-3, so that each of the three correction routes below has
// a weighed-only roll of its own, W1 to W3, and none works on a row another has changed.
class WeightOnlyStock : public WarehouseDriverFixture {
protected:
    // Each line: a second-grade roll of 99 m and one weighed only, both put away.
    void SetUp() override
    {
        WarehouseDriverFixture::SetUp();
        // A skip raised in the base SetUp ends only that function, so this one has to leave by
        // itself before it writes any data.
        if (IsSkipped())
            return;
        order("M1", "C1", {"黑色", "白色", "红色"});
        for (int i = 1; i <= 3; ++i) {
            const QString line = QStringLiteral("M1-%1").arg(i);
            roll(QStringLiteral("K%1").arg(i), line, "次品", {}, 99);
            roll(QStringLiteral("W%1").arg(i), line, "次品", {}, 0);
            // Written before putAway, so that the roll goes into stock with its weights and a
            // length of 0, the state the test starts from.
            conn().execute("update WFB_MJJY set MJMaoZ=20.5, MJQty4=20.2 where MJID=:id",
                           {{"id", QStringLiteral("W%1").arg(i)}});
            putAway({QStringLiteral("K%1").arg(i), QStringLiteral("W%1").arg(i)});
        }
    }

    // The station's re-save of the roll with a length.
    void stationResave(const QString& mjid)
    {
        rolls::RollEntry r;
        r.mjid = mjid;
        r.vatNo = QStringLiteral("G-OWN");
        // Read back from the roll, so the re-save keeps the number the roll already has.
        r.rollNo = scalar("select MJXH from WFB_MJJY where MJID=:id", {{"id", mjid}}).toString();
        r.unit = QStringLiteral("M");
        r.len = QStringLiteral("101");
        // Net and gross repeat what SetUp wrote; of the three measures only the length is new.
        r.net = QStringLiteral("20.2");
        r.gross = QStringLiteral("20.5");
        r.grade = QStringLiteral("次品");
        r.operatorName = kMe;
        ASSERT_TRUE(rolls::saveRoll(conn(), r, {}).ok());
    }
    // Roll editing (type 12).
    void rollEdit(const QString& mjid)
    {
        TfrmMJEdit form;
        // The form is a local that ends with this function, so it must not free itself on closing.
        form.setFreeOnClose(false);
        form.MJID->setText(mjid);
        form.MJIDKeyPress();
        // Checks that the key press loaded this roll before a length is typed and saved.
        ASSERT_EQ(form.CurrentMJID(), mjid);
        form.MJLen->setText("101");
        dialogs.clear();
        form.TBSaveClick();
        ASSERT_TRUE(dialogs.saw("保存成功!"));
    }
    // The roll list's conversion of net weight into length (type 19): 20.2 kg × 5.
    void rollListConversion(const QString& mjid)
    {
        FormPara2 = QStringLiteral(" 管理 ");
        TfrmJYOrderCDOne form;
        form.setFreeOnClose(false);
        form.FormShow();
        form.TBRafreshClick();
        tick(form.CDS_Main, "MJID", {mjid});
        form.XSType->setCurrentText("净重换算长度");
        // 20.2 × 5 = 101, the length the other two routes type in, so one expected value serves
        // all three.
        form.XS->setText("5");
        dialogs.clear();
        form.BtnXSOkClick();
        ASSERT_EQ(dialogs.last().text, "数据保存成功！");
    }
};

TEST_P(WeightOnlyStock, EveryCorrectionOfItsLengthReachesTheStockRow)
{
    const struct {
        const char* path;
        const char* roll;  // one per order line
        std::function<void(const QString&)> correct;
    } paths[] = {
        {"station re-save", "W1", [this](const QString& id) { stationResave(id); }},
        {"roll editing", "W2", [this](const QString& id) { rollEdit(id); }},
        {"roll list conversion", "W3", [this](const QString& id) { rollListConversion(id); }},
    };
    for (const auto& p : paths) {
        SCOPED_TRACE(p.path);
        p.correct(QString::fromLatin1(p.roll));
        const db::RowSet kc = conn().select("select KCQty, KCQtyUnit, KCKGQty from CK_BanCP_KC where MJID=:id",
                                            {{"id", QString::fromLatin1(p.roll)}});
        // Exactly one row: the correction has to change the row that putAway made, not add
        // another. Row 0 is read next, hence the ASSERT.
        ASSERT_EQ(kc.rowCount(), 1);
        EXPECT_DOUBLE_EQ(kc.toFloat(0, 0), 101);
        EXPECT_EQ(kc.text(0, 1).trimmed(), "M");
        // Compared with the roll's own gross weight, so stock and roll must agree whatever a route
        // leaves there.
        EXPECT_DOUBLE_EQ(kc.toFloat(0, 2),
                         scalar("select MJMaoZ from WFB_MJJY where MJID=:id", {{"id", QString::fromLatin1(p.roll)}})
                             .toDouble());
    }
    EXPECT_EQ(violations(), QStringList());

    // The dispatch picker counts both rolls of every line, 99 m + 101 m.
    TfrmOrderSel picker;
    picker.setFreeOnClose(false);
    picker.FormShow();
    db::DataSet& rows = picker.CDS_OrderSel;
    ASSERT_EQ(rows.recordCount(), 3);
    for (int r = 0; r < rows.recordCount(); ++r) {
        SCOPED_TRACE(rows.text(r, rows.indexOf(u"SubId")).toStdString());
        EXPECT_EQ(rows.value(r, rows.indexOf(u"CPPS")).toInt(), 2);
        EXPECT_DOUBLE_EQ(rows.value(r, rows.indexOf(u"CPQty")).toDouble(), 200);
    }
    // 3 lines × 200; the footer is text, so the two decimals count as well.
    EXPECT_EQ(picker.Tv2->footerText(picker.Tv2->columnByField("CPQty")), "600.00");
}

INSTANTIATE_TEST_SUITE_P(Drivers, WeightOnlyStock, testing_support::allBackends(), testing_support::backendName);

}  // namespace
