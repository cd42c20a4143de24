/*
 * Opens and closes the meter's port through a library loaded by name for each call. Only the open
 * flag and the last file name are kept here, not the library handle.
 */
#include "platform/devices/LengthMeter.h"

namespace devices {

LengthMeter::OpenResult LengthMeter::open(const QString& windowsName, QObject* window, const QString& port)
{
    open_ = false;
    Library lib;
    const bool loaded = lib.load(windowsName.trimmed());
    // Taken before the result is tested, so a message can name the file even when loading failed.
    fileName_ = lib.fileName();
    if (!loaded)
        return OpenResult::NoLibrary;
    auto commOpen = lib.function<MeterOpenProc>("CommOpen");
    lib.release();  // the library keeps posting to the window; it is never unloaded
    if (!commOpen)
        return OpenResult::NoFunction;
    const QByteArray p = port.toUtf8();
    if (commOpen(window, p.constData(), 500, 1) == 0)
        return OpenResult::Failed;
    open_ = true;
    return OpenResult::Opened;
}

bool LengthMeter::close(const QString& windowsName, const QString& port)
{
    // The library is still in memory after open, so loading it again reaches the same instance and
    // its open port.
    Library lib;
    if (!lib.load(windowsName.trimmed()))
        return false;
    auto commClose = lib.function<MeterCloseProc>("CommClose");
    lib.release();
    if (commClose) {
        const QByteArray p = port.toUtf8();
        commClose(p.constData());
    }
    open_ = false;
    return true;
}

}  // namespace devices
