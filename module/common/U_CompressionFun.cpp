/*
 * Packs attachment bytes into a zlib stream and back, and works out the default size limit for
 * expanding one. Compression runs in memory and replaces the caller's bytes only once deflate has
 * finished. Expansion has one core, DecompressStreamTo, which hands fixed chunks to a device and
 * counts them; DecompressStream points it at a memory buffer. Failures in either direction leave
 * as exceptions, an exceeded limit as a subclass of the general error.
 */
#include "module/common/U_CompressionFun.h"

#include "platform/data/Number.h"
#include "platform/ui/Host.h"
#include "platform/ui/IniFile.h"

#include <QBuffer>

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace {

int zlibLevel(int level)
{
    switch (level) {
    case 0:
        return Z_NO_COMPRESSION;
    case 1:
        return Z_BEST_SPEED;
    case 2:
        return 6;
    default:
        return Z_BEST_COMPRESSION;
    }
}

// zlib counts in uInt; larger contents are fed in slices.
constexpr qsizetype kSlice = qsizetype(1) << 30;

}  // namespace

void CompressStream(QByteArray& stream, int level)
{
    z_stream zs{};
    if (deflateInit2(&zs, zlibLevel(level), Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw CompressionError("zlib: cannot start compression");
    QByteArray out;
    const qsizetype inSize = stream.size();
    // A first estimate: the bound of one slice times the number of slices. For 2.5 GiB that is the
    // bound of 1 GiB times 3; empty content still gets a factor of 1.
    out.resize(qsizetype(deflateBound(&zs, uLong(std::min(inSize, kSlice)))) * (inSize / kSlice + 1));
    qsizetype inPos = 0;
    qsizetype outPos = 0;
    int rc = Z_OK;
    do {
        const qsizetype inChunk = std::min(inSize - inPos, kSlice);
        zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.constData())) + inPos;
        zs.avail_in = uInt(inChunk);
        // Only the last slice may finish the stream. Empty content takes this branch at once, so
        // it still becomes a complete stream.
        const int flush = inPos + inChunk == inSize ? Z_FINISH : Z_NO_FLUSH;
        do {
            // With no output room deflate returns Z_BUF_ERROR, which would end both loops as a
            // failure.
            if (outPos == out.size())
                out.resize(out.size() + out.size() / 2 + 64);
            const qsizetype room = std::min(out.size() - outPos, kSlice);
            zs.next_out = reinterpret_cast<Bytef*>(out.data()) + outPos;
            zs.avail_out = uInt(room);
            rc = deflate(&zs, flush);
            outPos += room - qsizetype(zs.avail_out);
        } while (rc == Z_OK && (zs.avail_in > 0 || flush == Z_FINISH));
        inPos += inChunk;
    } while (rc == Z_OK);
    // Released before the result is checked, so the throwing path frees zlib's state too.
    deflateEnd(&zs);
    if (rc != Z_STREAM_END)
        throw CompressionError("zlib: compression failed");
    out.truncate(outPos);
    stream = std::move(out);
}

CompressionLimitError::CompressionLimitError(qint64 limit)
    : CompressionError(SizeLimitMessage(limit).toStdString()), limit_(limit)
{
}

qint64 AttachmentSizeLimit()
{
    constexpr qint64 kDefaultMB = 100;
    constexpr qint64 kMB = 1024 * 1024;
    const qint64 mb = db::parseInteger(ui::IniFile(ui::hostPath(QStringLiteral("File.INI")))
                                           .readString(QStringLiteral("附件"), QStringLiteral("大小上限MB")))
                          .value_or(0);
    // Staying below 2^40 MB keeps the product below 2^60, within qint64. A missing, unreadable,
    // zero or negative entry gives the default.
    return (mb > 0 && mb < (qint64(1) << 40) ? mb : kDefaultMB) * kMB;
}

QString SizeLimitMessage(qint64 limit)
{
    // Rounds up to whole megabytes: a limit of 1 byte reads as 1MB, 104857601 bytes as 101MB.
    return QStringLiteral("附件大小超过%1MB的上限！").arg((limit + 1024 * 1024 - 1) / (1024 * 1024));
}

void DecompressStreamTo(const QByteArray& stream, QIODevice& out, qint64 maxSize)
{
    z_stream zs{};
    if (inflateInit2(&zs, 15) != Z_OK)
        throw CompressionError("zlib: cannot start decompression");
    struct End {
        z_stream* z;
        ~End() { inflateEnd(z); }
    } end{&zs};
    constexpr qsizetype kChunk = 256 * 1024;
    QByteArray chunk(kChunk, Qt::Uninitialized);
    qsizetype inPos = 0;
    qint64 written = 0;
    int rc = Z_OK;
    while (rc == Z_OK) {
        // inPos counts bytes handed to zlib, not bytes consumed, so the final check for leftovers
        // must look at avail_in as well.
        if (zs.avail_in == 0 && inPos < stream.size()) {
            const qsizetype inChunk = std::min(stream.size() - inPos, kSlice);
            zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.constData())) + inPos;
            zs.avail_in = uInt(inChunk);
            inPos += inChunk;
        }
        zs.next_out = reinterpret_cast<Bytef*>(chunk.data());
        zs.avail_out = uInt(kChunk);
        rc = inflate(&zs, Z_NO_FLUSH);
        const qsizetype got = kChunk - qsizetype(zs.avail_out);
        if (got > 0) {
            // Tested before writing, so out gets at most maxSize bytes. With a limit of 300000,
            // the first 262144 are written and a second full chunk throws.
            if (written + got > maxSize)
                throw CompressionLimitError(maxSize);
            if (out.write(chunk.constData(), got) != got)
                throw CompressionError("cannot write the expanded content: " + out.errorString().toStdString());
            written += got;
        }
    }
    if (rc != Z_STREAM_END) {
        QByteArray what("zlib: not an intact zlib stream");
        if (rc == Z_BUF_ERROR)  // all input used, no end mark: cut short
            what += " (truncated)";
        else if (zs.msg)
            what += QByteArray(" (") + zs.msg + ")";
        throw CompressionError(what.toStdString());
    }
    // A stream is the whole blob: bytes after its end mean the blob is not what was stored.
    if (zs.avail_in > 0 || inPos < stream.size())
        throw CompressionError("zlib: bytes after the end of the stream");
}

void DecompressStream(QByteArray& stream, qint64 maxSize)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    DecompressStreamTo(stream, buffer, maxSize);
    buffer.close();
    stream = std::move(out);
}
