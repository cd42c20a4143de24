/*
 * Checks that attachments survive compression to a zlib stream and back, and that bad or oversized
 * streams are refused. Two helpers recompute the Adler-32 checksum and read the one stored at the
 * end of a stream, so the format is verified independently of the decompressor. DecompressStream
 * works in place and must leave its argument unchanged on error, while DecompressStreamTo writes
 * to a device and may have written part of the data before it throws. The last test covers the
 * setting that supplies the size limit.
 */
#include "module/common/U_CompressionFun.h"
#include "platform/ui/Host.h"
#include "platform/ui/IniFile.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace {

quint32 adler32Of(const QByteArray& data)
{
    // Starting at a = 1 and b = 0 makes the checksum of no data 1. For the single byte "a" (97)
    // both sums become 98, which gives 0x00620062.
    quint32 a = 1, b = 0;
    for (char c : data) {
        // The cast matters where char is signed: bytes from 0x80 up, as in Chinese text, would
        // otherwise be added as negative numbers.
        a = (a + quint8(c)) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

quint32 trailer(const QByteArray& z)
{
    // The checksum is the last four bytes, highest byte first. The stream must hold at least four
    // bytes.
    const auto* p = reinterpret_cast<const quint8*>(z.constData() + z.size() - 4);
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3];
}

// Writes the bytes as a file and reads them back, as an upload does.
QByteArray throughFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    QFile f(dir.filePath(name));
    // EXPECT is used because ASSERT cannot return from a function that yields a value.
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

}  // namespace

TEST(Compression, EmptyFileIsTheStreamOfZeroBytesAndComesBackEmpty)
{
    QTemporaryDir dir;
    QByteArray blob = throughFile(dir, "empty.txt", {});
    CompressStream(blob, 2);
    // Two header bytes, two bytes for an empty final block, then the checksum 1 of no data. An
    // empty file therefore still has a stream of eight bytes, which sets it apart from a blob with
    // no stream.
    EXPECT_EQ(blob.toHex(), "789c030000000001");
    DecompressStream(blob);
    EXPECT_TRUE(blob.isEmpty());
}

TEST(Compression, LargeFileComesBackByteForByte)
{
    QTemporaryDir dir;
    // Text-like runs and incompressible noise, about 5 MB.
    QByteArray content;
    auto* rng = QRandomGenerator::global();
    // The content is random and differs from run to run, so the checks compare with the original
    // rather than with fixed bytes.
    while (content.size() < 5 * 1024 * 1024) {
        content += QByteArray("订单号 JW240101001 数量 1250.5 M;").repeated(int(rng->bounded(1, 200)));
        QByteArray noise(int(rng->bounded(1, 20000)), Qt::Uninitialized);
        rng->fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
        content += noise;
    }
    const QByteArray original = throughFile(dir, "big.bin", content);
    QByteArray blob = original;
    CompressStream(blob, 2);
    EXPECT_LT(blob.size(), original.size());
    EXPECT_EQ(trailer(blob), adler32Of(original));
    DecompressStream(blob);
    // Comparing inside EXPECT_TRUE keeps megabytes of data out of the failure message.
    EXPECT_TRUE(blob == original);
}

TEST(Compression, HeaderBytesFollowTheLevel)
{
    const struct {
        int level;
        // Levels 0 and 1 share a header, and values outside the range, such as 7 and -1, get the
        // same one as level 3.
        const char* header;
    } cases[] = {{0, "7801"}, {1, "7801"}, {2, "789c"}, {3, "78da"}, {7, "78da"}, {-1, "78da"}};
    const QByteArray content = QByteArray("colour 藏青 navy; ").repeated(300);
    for (const auto& c : cases) {
        QByteArray blob = content;
        CompressStream(blob, c.level);
        // Deflate, 32 KiB window, no preset dictionary, header check divisible by 31.
        EXPECT_EQ(blob.left(2).toHex(), c.header) << c.level;
        // For level 2 this is 0x78 * 256 + 0x9c = 30876 = 31 * 996.
        EXPECT_EQ((quint8(blob[0]) * 256 + quint8(blob[1])) % 31, 0);
        EXPECT_EQ(trailer(blob), adler32Of(content)) << c.level;
        DecompressStream(blob);
        EXPECT_TRUE(blob == content) << c.level;
    }
}

TEST(Compression, DamagedStreamIsAnErrorAndLeavesTheBytes)
{
    QByteArray good = QByteArray("附件内容 attachment body ").repeated(100);
    CompressStream(good, 2);
    QByteArray flipped = good;
    flipped[good.size() / 2] = char(flipped[good.size() / 2] ^ 0x55);
    QByteArray badSum = good;
    // The data itself stays intact here, so the error can come from nothing but comparing the
    // checksum at the end.
    badSum[badSum.size() - 1] = char(badSum[badSum.size() - 1] ^ 1);
    const QByteArray cases[] = {
        {},                              // no stream at all
        QByteArray("PK\x03\x04 not zlib"),  // another format
        good.left(good.size() - 3),      // cut inside the checksum
        good.left(good.size() / 2),      // cut inside the data
        flipped,                         // damaged data
        badSum,                          // content does not match its checksum
    };
    for (const QByteArray& bad : cases) {
        QByteArray blob = bad;
        EXPECT_THROW(DecompressStream(blob), CompressionError) << bad.left(8).toHex().constData();
        // The caller still holds the stored bytes after a failure; a half-expanded result must not
        // replace them.
        EXPECT_EQ(blob, bad);
    }
}

// Expansion is bounded and the stream must be the whole blob.
TEST(Compression, ExpansionStopsAtTheLimitAndRefusesTrailingBytes)
{
    QByteArray zeros(8 * 1024 * 1024, '\0');
    QByteArray blob = zeros;
    CompressStream(blob, 2);
    // Eight megabytes shrink to under 64 KiB, more than 128 to 1, so the size of a stream says
    // nothing about the size of its content.
    ASSERT_LT(blob.size(), 64 * 1024);

    QByteArray withTail = blob + "x";
    QByteArray empty;
    CompressStream(empty, 2);
    struct Case {
        const char* what;
        QByteArray stream;
        qint64 limit;
        bool tooBig, damaged;
    } cases[] = {
        {"within the limit", blob, zeros.size(), false, false},
        {"one byte over", blob, zeros.size() - 1, true, false},
        {"far over", blob, 1024 * 1024, true, false},
        {"trailing byte", withTail, zeros.size(), false, true},
        {"a second stream after the first", empty + empty, 1024, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        try {
            DecompressStreamTo(c.stream, out, c.limit);
            // Reached when nothing was thrown, which is right just for the case with neither flag
            // set.
            EXPECT_FALSE(c.tooBig || c.damaged);
            EXPECT_EQ(out.data().size(), zeros.size());
        } catch (const CompressionLimitError& e) {
            EXPECT_TRUE(c.tooBig);
            EXPECT_EQ(e.limit(), c.limit);
            EXPECT_LE(out.data().size(), c.limit);  // stopped there, not expanded whole
        } catch (const CompressionError&) {
            EXPECT_TRUE(c.damaged);
        }
        // The same stream goes through the in-place variant, which reports both kinds of failure
        // as a CompressionError and keeps the input.
        QByteArray inMemory = c.stream;
        if (c.tooBig || c.damaged) {
            EXPECT_THROW(DecompressStream(inMemory, c.limit), CompressionError);
            EXPECT_EQ(inMemory, c.stream);
        }
    }
}

TEST(Compression, TheLimitIsASettingBesideTheHostProgram)
{
    QTemporaryDir host;
    ui::setHostFolder(host.path());
    const qint64 mb = 1024 * 1024;
    EXPECT_EQ(AttachmentSizeLimit(), 100 * mb);  // no File.INI
    // Blanks around the number are ignored; text, zero and negative values fall back to the
    // default of 100 MB. Each pass rewrites the key and expects the new limit at once, so the
    // value must not be remembered between calls.
    for (const auto& [written, limit] : std::vector<std::pair<QString, qint64>>{
             {"500", 500 * mb}, {" 2 ", 2 * mb}, {"abc", 100 * mb}, {"0", 100 * mb}, {"-5", 100 * mb}}) {
        SCOPED_TRACE(written.toStdString());
        ui::IniFile ini(QDir(host.path()).filePath("File.INI"));
        ini.writeString(QStringLiteral("附件"), QStringLiteral("大小上限MB"), written);
        ASSERT_TRUE(ini.save());
        EXPECT_EQ(AttachmentSizeLimit(), limit);
    }
    EXPECT_EQ(SizeLimitMessage(2 * mb), QStringLiteral("附件大小超过2MB的上限！"));
    // The host folder outlives the test, so it is reset before other tests can pick up the deleted
    // directory.
    ui::setHostFolder({});
}
