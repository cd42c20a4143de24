/*
 * Gives a test a seeded database, a host folder and the program's globals, and takes them down
 * again afterwards. SetUp connects the shared data link to the test database, points the device
 * layer at a temporary folder, fills that folder and then inserts the seed rows. A derived fixture
 * that overrides SetUp calls this one first; one that overrides TearDown destroys its forms first
 * and calls this one last, since the data link is deleted here. installMeter is a separate step,
 * so a test that leaves it out runs with no meter library.
 */
#pragma once
// The inspection station's world for one test: a fresh database with one order, its line,
// a vat card and the defect list; a host folder with the label templates, the QR library
// and the meter library; and a pseudo-terminal standing in for the meter's serial line.
#include "module/host/U_DataLink.h"
#include "module/host/U_iniParam.h"
#include "platform/devices/HostFolder.h"
#include "platform/report/PrintService.h"
#include "platform/ui/ScriptedDialogs.h"
#include "tests/support/Pty.h"
#include "tests/support/TestDb.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace station_test {

using Pty = testing_support::Pty;

class StationWorld : public ::testing::Test {
protected:
    // A failed ASSERT in here makes gtest skip the test body, but TearDown still runs.
    void SetUp() override
    {
        DataLink_Ombrelin = new TDataLink_Ombrelin(nullptr);
        DataLink_Ombrelin->ADOLink.open(db.connectionString());
        devices::setHostFolder(host.path());
        DName = QStringLiteral("赵师傅");
        DCode = QStringLiteral("101");
        FormPara.clear();
        BarcodeMachineFlag = QStringLiteral("1");
        // The setting keeps the .DLL name although installMeter copies JCYData.so; the station's
        // message about an absent library uses the .DLL name too.
        MeterDll = QStringLiteral("JCYData.DLL");
        ASSERT_TRUE(QDir().mkpath(host.filePath(QStringLiteral("Report"))));
        const QDir installed(QStringLiteral(INSTALLED_REPORT_DIR));
        for (const QString& name : installed.entryList({QStringLiteral("*.rmf")}, QDir::Files))
            ASSERT_TRUE(QFile::copy(installed.filePath(name), host.filePath(QStringLiteral("Report/")) + name));
        ASSERT_TRUE(QFile::copy(QStringLiteral(QR_LIBRARY_FILE), host.filePath(QStringLiteral("MakeQRBarcode.so"))));
        seed();
    }
    void TearDown() override
    {
        // Members are destroyed after TearDown, so the host path and the data link are let go
        // while the folder and the database still exist.
        devices::setHostFolder({});
        DName.clear();
        DCode.clear();
        delete DataLink_Ombrelin;
        DataLink_Ombrelin = nullptr;
    }

    // The rows hang together by key: card C1 points to order JM1 and line JS1, and ConNo XV2401
    // leads to the customer's PO-7781. The tare 0.3 and the user's 甲班 turn up again in the saved
    // roll.
    void seed()
    {
        db.conn().execute(QStringLiteral(
            "insert into JYOrder_Main (MainId, OrderNo, ConNo, MPRTCodeName, MPRTKuanNO, MPRTCF, MPRTMF, MPRTKZ,"
            " MPRTBZNote, MPRTTeBieNote, xsType, LBName, PiZhong, XS) values ('JM1', 'M2401', 'XV2401', '全棉府绸',"
            " 'K-55', '100%棉', '145CM', '120G/M2', '卷装', '不可有色差', '', '', 0.3, 0)"));
        db.conn().execute(QStringLiteral("insert into JYOrderCon_Main (MainId, ConNo, KHConNo) values ('JW1', 'XV2401',"
                                         " 'PO-7781')"));
        db.conn().execute(QStringLiteral("insert into JYOrder_Sub (SubId, MainId, OrderNo, PRTColor, SOrddefstr1,"
                                         " SOrddefstr4) values ('JS1', 'JM1', 'M2401', '藏青', 'N-019', 'NAVY')"));
        db.conn().execute(QStringLiteral("insert into CK_SXPB_CR (SPID, OrdMainIDCK, OrdsubIDCK, gangNO, RCgangNO,"
                                         " QtyUnit) values ('C1', 'JM1', 'JS1', 'G1', 'HF-1', 'M')"));
        db.conn().execute(QStringLiteral("insert into SY_User (UserId, UserName, BanZu) values ('101', '赵师傅', '甲班')"));
        // Codes run from CD001 to CD004, and the tests address the defect buttons by that order: 0
        // is 破洞, 2 is 测幅宽.
        int n = 0;
        for (const char* name : {"破洞", "色花", "测幅宽", "色差疵"})
            db.conn().execute(QStringLiteral("insert into KH_Zdy (ZDYNo, ZDYName, Type, Note) values (:no, :n,"
                                             " 'WFBCD', '')"),
                              {{"no", QStringLiteral("CD%1").arg(++n, 3, 10, QLatin1Char('0'))},
                               {"n", QString::fromUtf8(name)}});
    }

    // The meter library in the host folder, reading Comm1 from device.
    void installMeter(const QString& device)
    {
        // QFile::copy does not overwrite, so a second install in one test needs the old library
        // removed first.
        ASSERT_TRUE(QFile::copy(QStringLiteral(METER_LIBRARY_FILE), host.filePath(QStringLiteral("JCYData.so"))));
        QFile ini(host.filePath(QStringLiteral("JCYData.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Comm1]\nDevice=" + device.toUtf8() + "\nBaudRate=9600\n");
    }

    QVariant value(const QString& sql, const db::Params& p = {}) { return db.conn().select(sql, p).value(0, 0); }

    static QString run(const QString& program, const QStringList& args)
    {
        QProcess p;
        p.start(program, args);
        // A program that does not start, runs past a minute or exits with an error yields a marker
        // that matches no expected text.
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            return QStringLiteral("<failed>");
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    testing_support::TestDb db;
    QTemporaryDir host;
    ui::ScriptedDialogs dialogs;
    report::RecordingPrintService printer;
    // Declared after printer, so it is destroyed before the service it refers to.
    report::ScopedPrintService usePrinter{printer};
};

}  // namespace station_test
