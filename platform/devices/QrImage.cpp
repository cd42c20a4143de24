#include "platform/devices/QrImage.h"

#include "platform/devices/HostFolder.h"
#include "platform/devices/Library.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace devices {
namespace {
// text, its length in bytes, error-correction level, pixels per module, version (0 = the
// smallest that fits), bitmap path, quiet zone in modules.
using MakeFn = int (*)(const char*, int, int, int, int, const char*, int);
}  // namespace

QString qrBitmapPath() { return hostPath(QStringLiteral("image/temp.bmp")); }

bool QrImage(const QString& text, const QString& path)
{
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        return false;
    if (info.exists() && !QFile::remove(path))
        return false;

    Library lib;
    if (!lib.load(QStringLiteral("MakeQRBarcode.dll")))
        return false;
    auto make = lib.function<MakeFn>("Make");
    lib.release();  // stays loaded, as every library the module loads, so the next label skips the loader
    if (!make)
        return false;
    const QByteArray bytes = text.toUtf8();
    const QByteArray file = QFile::encodeName(info.absoluteFilePath());
    make(bytes.constData(), int(bytes.size()), 3, 3, 0, file.constData(), 3);
    // The library's result says nothing reliable; what the label needs is the file.
    const QFileInfo written(path);
    return written.isFile() && written.size() > 0;
}

}  // namespace devices
