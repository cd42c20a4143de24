#include "module/common/U_CompressionFun.h"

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
    out.resize(qsizetype(deflateBound(&zs, uLong(std::min(inSize, kSlice)))) * (inSize / kSlice + 1));
    qsizetype inPos = 0;
    qsizetype outPos = 0;
    int rc = Z_OK;
    do {
        const qsizetype inChunk = std::min(inSize - inPos, kSlice);
        zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.constData())) + inPos;
        zs.avail_in = uInt(inChunk);
        const int flush = inPos + inChunk == inSize ? Z_FINISH : Z_NO_FLUSH;
        do {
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
    deflateEnd(&zs);
    if (rc != Z_STREAM_END)
        throw CompressionError("zlib: compression failed");
    out.truncate(outPos);
    stream = std::move(out);
}

void DecompressStream(QByteArray& stream)
{
    z_stream zs{};
    if (inflateInit2(&zs, 15) != Z_OK)
        throw CompressionError("zlib: cannot start decompression");
    QByteArray out;
    // Attachments compress a few times over; start there and grow as needed.
    out.resize(std::max<qsizetype>(stream.size() * 4, 4096));
    qsizetype inPos = 0;
    qsizetype outPos = 0;
    int rc = Z_OK;
    while (rc == Z_OK) {
        if (zs.avail_in == 0 && inPos < stream.size()) {
            const qsizetype inChunk = std::min(stream.size() - inPos, kSlice);
            zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.constData())) + inPos;
            zs.avail_in = uInt(inChunk);
            inPos += inChunk;
        }
        if (outPos == out.size())
            out.resize(out.size() + out.size() / 2);
        const qsizetype room = std::min(out.size() - outPos, kSlice);
        zs.next_out = reinterpret_cast<Bytef*>(out.data()) + outPos;
        zs.avail_out = uInt(room);
        rc = inflate(&zs, Z_NO_FLUSH);
        outPos += room - qsizetype(zs.avail_out);
    }
    const QByteArray reason = zs.msg ? QByteArray(zs.msg) : QByteArray();
    inflateEnd(&zs);
    if (rc != Z_STREAM_END) {
        QByteArray what("zlib: not an intact zlib stream");
        if (rc == Z_BUF_ERROR)  // all input used, no end mark: cut short
            what += " (truncated)";
        else if (!reason.isEmpty())
            what += " (" + reason + ")";
        throw CompressionError(what.toStdString());
    }
    out.truncate(outPos);
    stream = std::move(out);
}
