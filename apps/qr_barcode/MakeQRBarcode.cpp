// Draws a QR code into an uncompressed 24-bit BMP file. Callers rely only on the file.
#include <qrencode.h>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

void put16(std::vector<unsigned char>& b, std::uint16_t v)
{
    b.push_back(v & 0xff);
    b.push_back(v >> 8);
}

void put32(std::vector<unsigned char>& b, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back((v >> (8 * i)) & 0xff);
}

QRecLevel levelOf(int level)
{
    switch (level) {
    case 0: return QR_ECLEVEL_L;
    case 1: return QR_ECLEVEL_M;
    case 2: return QR_ECLEVEL_Q;
    default: return QR_ECLEVEL_H;
    }
}

}  // namespace

// text: the bytes to encode, length: their count; level: error correction 0 (L) to 3 (H);
// pixelsPerModule: size of one module; version: 0 = the smallest that fits; margin: quiet
// zone in modules. Returns 0 when the bitmap was written, -1 otherwise.
extern "C" __attribute__((visibility("default"))) int Make(const char* text, int length, int level,
                                                          int pixelsPerModule, int version,
                                                          const char* path, int margin)
{
    if (!text || length <= 0 || !path)
        return -1;
    if (pixelsPerModule < 1)
        pixelsPerModule = 1;
    if (pixelsPerModule > 64)
        pixelsPerModule = 64;
    if (margin < 0 || margin > 64)
        margin = 4;
    if (version < 0 || version > 40)
        version = 0;

    QRcode* code = QRcode_encodeData(length, reinterpret_cast<const unsigned char*>(text), version,
                                     levelOf(level));
    if (!code)
        return -1;

    const int modules = code->width + 2 * margin;
    const int side = modules * pixelsPerModule;
    const int stride = (side * 3 + 3) & ~3;
    const std::uint32_t imageSize = std::uint32_t(stride) * std::uint32_t(side);

    std::vector<unsigned char> out;
    out.reserve(54 + imageSize);
    out.push_back('B');
    out.push_back('M');
    put32(out, 54 + imageSize);
    put32(out, 0);
    put32(out, 54);
    put32(out, 40);
    put32(out, std::uint32_t(side));
    put32(out, std::uint32_t(side));
    put16(out, 1);
    put16(out, 24);
    put32(out, 0);
    put32(out, imageSize);
    put32(out, 11811);  // 300 dpi
    put32(out, 11811);
    put32(out, 0);
    put32(out, 0);

    // BMP rows run bottom-up.
    for (int y = side - 1; y >= 0; --y) {
        const int my = y / pixelsPerModule - margin;
        for (int x = 0; x < side; ++x) {
            const int mx = x / pixelsPerModule - margin;
            const bool dark = mx >= 0 && my >= 0 && mx < code->width && my < code->width
                              && (code->data[my * code->width + mx] & 1);
            const unsigned char c = dark ? 0 : 255;
            out.push_back(c);
            out.push_back(c);
            out.push_back(c);
        }
        for (int pad = side * 3; pad < stride; ++pad)
            out.push_back(0);
    }
    QRcode_free(code);

    std::FILE* f = std::fopen(path, "wb");
    if (!f)
        return -1;
    const bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    const bool closed = std::fclose(f) == 0;
    if (!(ok && closed)) {
        std::remove(path);
        return -1;
    }
    return 0;
}
