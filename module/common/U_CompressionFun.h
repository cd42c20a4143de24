#pragma once
// Attachments are stored as one zlib stream (RFC 1950: 2-byte header, deflate data,
// Adler-32 of the content), nothing around it, so any zlib reader gets the file back.
#include <QByteArray>

#include <stdexcept>

// A stream that is not a complete, intact zlib stream.
class CompressionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Replaces the content by its zlib stream. level 0 = stored (zlib 0), 1 = fastest (zlib 1),
// 2 = default (zlib 6; what the attachment screens use), anything else = best (zlib 9).
// Deflate with a 15-bit window, memory level 8, default strategy.
void CompressStream(QByteArray& stream, int level = 2);

// Replaces a zlib stream by the bytes it holds. Throws CompressionError when the stream is
// damaged, truncated or fails its checksum; the content is then left unchanged.
void DecompressStream(QByteArray& stream);
