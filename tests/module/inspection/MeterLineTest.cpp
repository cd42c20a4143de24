// The length meter's serial line at the station, through a pseudo-terminal: line ends, a
// device unplugged and plugged in again, a device that talks without line ends.
#include "StationSupport.h"

#include "module/inspection/TouchControls.h"
#include "module/inspection/U_MJManageNewFDNew.h"

#include <QTest>

#include <memory>

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>

namespace {

using station_test::Pty;

// Tests compare this with the complete dialog text, so the two wordings must change together.
const QString kLineLost = QStringLiteral("码表连接已断开，自动取值已停止！请检查码表连接后重新勾选“自动取值”。");

// Adds user and system time over all threads of the process, so a spinning loop counts wherever it
// runs. For example 1 s 250000 us of user time and 50000 us of system time give 1.3.
double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The second field of statm is the number of resident pages: "5000 1200 ..." with 4096-byte pages
// gives 4915200 bytes. An unreadable file gives -1.
qint64 residentBytes()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = f.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : -1;
}

class MeterLine : public station_test::StationWorld {
protected:
    // The form must go before the world it was built on. It is null when a test stopped before
    // openStation made it.
    void TearDown() override
    {
        if (form) {
            form->close();
            form.reset();
        }
        StationWorld::TearDown();
    }
    // The meter is installed before the form is built, because the form is expected to have its
    // port open once shown.
    void openStation(const Pty& pty)
    {
        installMeter(pty.slave());
        form = std::make_unique<TfrmMJManageNewFDNewSF>();
        // Closing must not delete the form, since the unique_ptr owns it.
        form->setFreeOnClose(false);
        form->show();
        ASSERT_TRUE(form->Meter.isOpen()) << dialogs.texts().join(u'|').toStdString();
        form->APID->setFocus();
        QTest::keyClicks(form->APID, QStringLiteral("C1"));
        QTest::keyClick(form->APID, Qt::Key_Return);
        ASSERT_EQ(form->OrderNo->text(), QStringLiteral("M2401"));
    }
    // Waits with the event loop running, which lets the form read the port, and returns as soon as
    // the text matches.
    bool lengthShown(const QString& len)
    {
        return QTest::qWaitFor([&] { return form->MJLen->text() == len; }, 5000);
    }

    std::unique_ptr<TfrmMJManageNewFDNewSF> form;
};

TEST_F(MeterLine, CrLfAndCrLfEndALine)
{
    Pty pty;
    ASSERT_TRUE(pty.ok());
    openStation(pty);
    // The numbers rise so that no case can pass on the text left by the one before. In the last
    // case 34 and 35 are complete lines, while 36 has no line end yet and must not show.
    const struct {
        const char* bytes;
        const char* shown;
    } cases[] = {{"31 M\r", "31"}, {"32 M\n", "32"}, {"33 M\r\n", "33"}, {"\r\n34 M\r35 M\n\r36", "35"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        pty.write(c.bytes);
        EXPECT_TRUE(lengthShown(QString::fromUtf8(c.shown))) << form->MJLen->text().toStdString();
    }
}

TEST_F(MeterLine, AnUnpluggedMeterIsReportedOnceAndReopensWhenAutoLengthIsTickedAgain)
{
    auto pty = std::make_unique<Pty>();
    ASSERT_TRUE(pty->ok());
    openStation(*pty);
    pty->write("30 M\n");
    ASSERT_TRUE(lengthShown(QStringLiteral("30")));

    pty->unplug();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.saw(kLineLost); }, 5000)) << dialogs.texts().join(u'|').toStdString();
    EXPECT_FALSE(form->Edit7->ticked());
    EXPECT_FALSE(form->Meter.isOpen());
    // The dead line neither keeps the event loop busy nor repeats the message.
    const double before = cpuSeconds();
    QTest::qWait(1000);
    EXPECT_LT(cpuSeconds() - before, 0.3);
    // Comparing the whole list also catches a repeated message, which saw() would let through.
    EXPECT_EQ(dialogs.texts(), QStringList{kLineLost});

    // Plugged in again (a new device node), then ticked: the port opens anew.
    pty = std::make_unique<Pty>();
    ASSERT_TRUE(pty->ok());
    // The new terminal can have another path, so the settings must name it before the tick reopens
    // the port.
    QFile ini(host.filePath(QStringLiteral("JCYData.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Comm1]\nDevice=" + pty->slave().toUtf8() + "\n");
    ini.close();
    dialogs.clear();
    QTest::mouseClick(form->Edit7, Qt::LeftButton);
    EXPECT_TRUE(form->Edit7->ticked());
    EXPECT_TRUE(form->Meter.isOpen());
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.texts().join(u'|').toStdString();
    pty->write("40 M\n");
    EXPECT_TRUE(lengthShown(QStringLiteral("40")));
}

TEST_F(MeterLine, EndlessInputWithoutALineEndKeepsMemoryBoundedAndTheNextLineIsRead)
{
    Pty pty;
    ASSERT_TRUE(pty.ok());
    openStation(pty);
    // A first reading settles what showing one costs.
    pty.write("20 M\n");
    ASSERT_TRUE(lengthShown(QStringLiteral("20")));
    // The form reads on this same thread. A blocking write to a full line would wait for a reader
    // that never gets its turn.
    ASSERT_EQ(fcntl(pty.fd(), F_SETFL, fcntl(pty.fd(), F_GETFL) | O_NONBLOCK), 0);
    const qint64 before = residentBytes();
    const QByteArray chunk(64 * 1024, '7');
    qint64 left = 8 * 1024 * 1024;
    qsizetype offset = 0;
    while (left > 0) {
        // A write may take only part of the chunk: after 4095 bytes the offset is 4095 and at most
        // 61441 bytes are offered next.
        const qsizetype n = std::min<qint64>(left, chunk.size() - offset);
        const ssize_t written = ::write(pty.fd(), chunk.constData() + offset, size_t(n));
        if (written < 0) {
            ASSERT_EQ(errno, EAGAIN);
            // The line is full: the station reads it on its event loop.
            QCoreApplication::processEvents();
            pollfd room{pty.fd(), POLLOUT, 0};
            poll(&room, 1, 10);
            continue;
        }
        left -= written;
        offset = (offset + written) % chunk.size();
    }
    ASSERT_EQ(fcntl(pty.fd(), F_SETFL, fcntl(pty.fd(), F_GETFL) & ~O_NONBLOCK), 0);
    // The first line end closes the run of sevens, so that 41 stands on a line of its own.
    pty.write("\n41 M\n");
    EXPECT_TRUE(lengthShown(QStringLiteral("41")));
    // 8 MiB went in, so growth below 2 MiB means the unfinished line was not kept whole.
    EXPECT_LT(residentBytes() - before, 2 * 1024 * 1024);
}

}  // namespace
