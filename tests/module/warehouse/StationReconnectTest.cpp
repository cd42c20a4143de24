// A put-away station whose server connection is dropped between two scans: the scan that
// meets the broken connection says so and changes nothing, the next one works on a new
// connection, without the station being opened again.
#include "module/host/U_DataLink.h"
#include "module/warehouse/U_CpRkSaoMNew.h"
#include "module/warehouse/U_OrderSelRK.h"
#include "platform/ui/Host.h"
#include "platform/ui/ScriptedDialogs.h"
#include "tests/support/TestDb.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

using testing_support::Backend;
using testing_support::TestDb;

TEST(StationReconnect, DroppedConnectionIsReportedAndTheNextScanWorks)
{
    // pg_stat_activity and pg_terminate_backend below exist in PostgreSQL only, so the test is
    // bound to that backend.
    TEXTILE_REQUIRE_BACKEND(Backend::PostgreSQL);
    TestDb db(Backend::PostgreSQL);
    db.conn().execute("insert into JYOrder_Main (MainId, OrderNo, CustomerNoName) values ('M1', 'NO-M1', '客户甲')");
    db.conn().execute("insert into JYOrder_Sub (SubId, MainId, PRTColor, OrderUnit) values ('M1-1', 'M1', '黑色', 'M')");
    db.conn().execute("insert into WFB_MJJY (MJID, MainId, SubId, MJXH, MJStr2, MJLen, MJTypeOther, MJMaoZ, MJType)"
                      " values ('R1', 'M1', 'M1-1', 1, '未入库', 100, 'M', 20, '正品')");
    QTemporaryDir host;
    ui::setHostFolder(host.path());
    ui::ScriptedDialogs dialogs;
    DName = QStringLiteral("吴仓管");
    DataLink_Ombrelin = new TDataLink_Ombrelin(nullptr);
    // The application name marks the station's own session on the server, so the test can end that
    // one while db.conn(), a second connection, stays up to do it and to read the tables
    // afterwards.
    DataLink_Ombrelin->ADOLink.open(db.connectionString() + ";Application Name=put-away-7");
    {
        TfrmCpRkSaoMNew station;
        station.setFreeOnClose(false);
        station.FormShow();
        // Plays the operator: ticks the first order in the picker through SSel and confirms, which
        // gives the station its one row in CDS_Main.
        dialogs.onModal = [](ui::Form& f) {
            auto& picker = dynamic_cast<TfrmOrderSelRK&>(f);
            picker.CDS_OrderSel.first();
            picker.CDS_OrderSel.edit();
            picker.CDS_OrderSel.field("SSel").setValue(true);
            picker.CDS_OrderSel.post();
            picker.TBOKClick();
        };
        station.Button3Click();
        ASSERT_EQ(station.CDS_Main.recordCount(), 1);
        ASSERT_TRUE(dialogs.shown.empty());

        // The 5000 makes the server wait up to five seconds for the session to end, so the first
        // scan can't still slip through on it.
        db.conn().select("select pg_terminate_backend(pid, 5000) from pg_stat_activity where application_name='put-away-7'");
        const auto scan = [&] {
            station.BaoID->setText("R1");
            station.BaoIDKeyPress();
        };
        scan();
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.last().text, QStringLiteral("数据库连接失败！"));
        EXPECT_EQ(db.conn().select("select MJStr2 from WFB_MJJY where MJID='R1'").text(0, 0), "未入库");
        EXPECT_EQ(db.conn().select("select count(*) from CK_BanCP_CR").toInt(0, 0), 0);
        EXPECT_EQ(station.CDS_MainSel.recordCount(), 0);

        // The same roll again: dialogs.shown is not cleared in between, so a size still at 1 means
        // this scan raised no message.
        scan();
        EXPECT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(station.CDS_MainSel.recordCount(), 1);
        EXPECT_EQ(db.conn().select("select MJStr2 from WFB_MJJY where MJID='R1'").text(0, 0), "已入库");
    }
    // The station's block has closed by now, so the window is gone before the link is; the globals
    // are reset so that no later test meets them.
    delete DataLink_Ombrelin;
    DataLink_Ombrelin = nullptr;
    DName.clear();
    ui::setHostFolder({});
}

}  // namespace
