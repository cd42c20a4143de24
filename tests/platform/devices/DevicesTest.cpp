/*
 * Checks how device libraries and the QR bitmap are found and made inside one host folder. Each
 * test points the process-wide folder at its own temporary directory, so paths, library loading
 * and QrImage all resolve there. Tests that need a working QR library copy it in first; the others
 * rely on its absence.
 */
#include "platform/devices/HostFolder.h"
#include "platform/devices/Library.h"
#include "platform/devices/QrImage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Gives each test an empty host folder, so a library or bitmap is present only if the test put it
// there.
class HostFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        devices::setHostFolder(dir.path());
    }
    // An empty path puts the application's own folder back. Without this the global setting would
    // still name a directory that is deleted together with the fixture.
    void TearDown() override { devices::setHostFolder({}); }
    void installQrLibrary()
    {
        // The copy takes the name that libraryPath gives for "MakeQRBarcode.dll", or the loader
        // would not find it.
        ASSERT_TRUE(QFile::copy(QStringLiteral(QR_LIBRARY_FILE), dir.filePath(QStringLiteral("MakeQRBarcode.so"))));
    }
    QTemporaryDir dir;
};

TEST_F(HostFolderTest, FolderIsOverridableAndPathsUseIt)
{
    EXPECT_EQ(devices::hostFolder(), dir.path());
    EXPECT_EQ(devices::hostPath(QStringLiteral("Report\\a.rmf")), dir.path() + QStringLiteral("/Report/a.rmf"));
    EXPECT_EQ(devices::qrBitmapPath(), dir.path() + QStringLiteral("/image/temp.bmp"));
    devices::setHostFolder({});
    EXPECT_EQ(devices::hostFolder(), QCoreApplication::applicationDirPath());
}

TEST_F(HostFolderTest, LibraryNamesMapIntoTheHostFolderOnly)
{
    const QString host = dir.path() + QLatin1Char('/');
    // A name is trimmed, its .dll suffix is dropped in either case and .so is put on, so "
    // JCYData.DLL " ends as JCYData.so. An empty result means refused: nothing but a suffix, or a
    // name with a slash, backslash or drive, which could lead out of the folder.
    const QList<QPair<QString, QString>> cases{
        {QStringLiteral("MakeQRBarcode.dll"), host + QStringLiteral("MakeQRBarcode.so")},
        {QStringLiteral(" JCYData.DLL "), host + QStringLiteral("JCYData.so")},
        {QStringLiteral("LabelSet"), host + QStringLiteral("LabelSet.so")},
        {QStringLiteral("meter.so"), host + QStringLiteral("meter.so")},
        {QString(), QString()},
        {QStringLiteral(".dll"), QString()},
        {QStringLiteral("../evil.dll"), QString()},
        {QStringLiteral("..\\evil.dll"), QString()},
        {QStringLiteral("/usr/lib/evil.so"), QString()},
        {QStringLiteral("sub/evil.dll"), QString()},
        {QStringLiteral("C:\\evil.dll"), QString()},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(devices::libraryPath(name), expected) << name.toStdString();
}

TEST_F(HostFolderTest, LibraryIsNeverFoundOnTheSystemPath)
{
    // libm exists on the system, but not beside the host program.
    devices::Library lib;
    EXPECT_FALSE(lib.load(QStringLiteral("libm.so")));
    EXPECT_FALSE(lib.isLoaded());
    EXPECT_FALSE(lib.errorString().isEmpty());
    EXPECT_EQ(lib.resolve("cos"), nullptr);
    EXPECT_FALSE(lib.load(QStringLiteral("../libm.so")));
}

TEST_F(HostFolderTest, LibraryLoadsFromTheHostFolderAndResolvesSymbols)
{
    installQrLibrary();
    devices::Library lib(QStringLiteral("MakeQRBarcode.dll"));
    ASSERT_TRUE(lib.isLoaded()) << lib.errorString().toStdString();
    EXPECT_NE(lib.resolve("Make"), nullptr);
    EXPECT_EQ(lib.resolve("NoSuchEntry"), nullptr);
    // Moving hands the loaded library over, and the source must then report itself as not loaded.
    devices::Library moved = std::move(lib);
    EXPECT_FALSE(lib.isLoaded());
    EXPECT_TRUE(moved.isLoaded());
}

TEST_F(HostFolderTest, QrImageWithoutLibraryFailsAndLeavesNoStaleBitmap)
{
    const QString path = devices::qrBitmapPath();
    // The host folder starts empty, so the image folder has to exist before the old bitmap can be
    // written.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an earlier roll's code");
    old.close();

    EXPECT_FALSE(devices::QrImage(QStringLiteral("R240301001")));
    // A label must never carry the code of the previous roll.
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(devices::kQrFailedText, QStringLiteral("条形码生成失败！"));
}

TEST_F(HostFolderTest, QrImageFailsWhenNoBitmapCanBeWritten)
{
    installQrLibrary();
    QFile blocker(dir.filePath(QStringLiteral("image")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));  // a file where the folder should be
    blocker.close();
    EXPECT_FALSE(devices::QrImage(QStringLiteral("R240301001")));
}

TEST_F(HostFolderTest, QrImageWritesABitmapOfTheText)
{
    installQrLibrary();
    const QString text = QStringLiteral("R240301001");
    ASSERT_TRUE(devices::QrImage(text));
    const QString path = devices::qrBitmapPath();
    const QImage img(path, "BMP");
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.width(), img.height());

    const QString zbar = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    // The size checks above have already run by now; only reading the code back depends on the
    // external tool.
    if (zbar.isEmpty())
        GTEST_SKIP() << "zbarimg is not installed";
    const QString png = dir.filePath(QStringLiteral("code.png"));
    ASSERT_TRUE(img.save(png));
    QProcess p;
    p.start(zbar, {QStringLiteral("--raw"), QStringLiteral("-q"), png});
    ASSERT_TRUE(p.waitForFinished(30000));
    // The tool ends its output with a newline, which trimming takes off before the comparison.
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).trimmed(), text);
}

}  // namespace
