#pragma once
// Attachments are stored as one zlib stream (RFC 1950: 2-byte header, deflate data,
// Adler-32 of the content), nothing around it, so any zlib reader gets the file back.
#include <QByteArray>

#include <stdexcept>

class QIODevice;

// A stream that is not a complete, intact zlib stream.
class CompressionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Content larger than the limit: its message is the operator's ("附件大小超过…MB的上限！").
class CompressionLimitError : public CompressionError {
public:
    explicit CompressionLimitError(qint64 limit);
    qint64 limit() const { return limit_; }

private:
    qint64 limit_;
};

// The most bytes an attachment may hold, uploaded or expanded: File.INI beside the host
// program, section "附件", key "大小上限MB" (whole megabytes), 100 MB when not set. A file
// that passes it is refused rather than read whole into memory.
qint64 AttachmentSizeLimit();
// "附件大小超过100MB的上限！"
QString SizeLimitMessage(qint64 limit);

// Replaces the content by its zlib stream. level 0 = stored (zlib 0), 1 = fastest (zlib 1),
// 2 = default (zlib 6; what the attachment screens use), anything else = best (zlib 9).
// Deflate with a 15-bit window, memory level 8, default strategy.
void CompressStream(QByteArray& stream, int level = 2);

// Writes the bytes a zlib stream holds to out, in chunks, never holding them whole. Throws
// CompressionLimitError as soon as they would pass maxSize bytes, and CompressionError when
// the stream is damaged, truncated, fails its checksum or has bytes after its end. What was
// written before a refusal is the caller's to discard.
void DecompressStreamTo(const QByteArray& stream, QIODevice& out, qint64 maxSize);

// Replaces a zlib stream by the bytes it holds, with the checks of DecompressStreamTo; on
// an error the content is left unchanged.
void DecompressStream(QByteArray& stream, qint64 maxSize = AttachmentSizeLimit());
