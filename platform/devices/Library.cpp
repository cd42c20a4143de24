/*
 * Owns one dlopen handle per Library object and closes it on destruction, on reloading or on being
 * assigned to, unless release gave it up first. load maps the name through libraryPath, and
 * resolve then looks up symbols in that handle.
 */
#include "platform/devices/Library.h"

#include "platform/devices/HostFolder.h"

#include <QFileInfo>
#include <dlfcn.h>
#include <utility>

namespace devices {

// "Meter.DLL" becomes "<host folder>/Meter.so". A bare ".dll" leaves no base name and is refused
// too.
QString libraryPath(const QString& windowsName)
{
    const QString name = windowsName.trimmed();
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || name.contains(QLatin1Char(':')) || name.contains(QLatin1String("..")))
        return {};
    QString base = name;
    if (base.endsWith(QLatin1String(".dll"), Qt::CaseInsensitive))
        base.chop(4);
    else if (base.endsWith(QLatin1String(".so")))
        base.chop(3);
    if (base.isEmpty())
        return {};
    return hostFolder() + QLatin1Char('/') + base + QLatin1String(".so");
}

Library::~Library() { unload(); }

// Clears the source's handle, so that only one of the two objects closes it.
Library::Library(Library&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)),
      fileName_(std::move(other.fileName_)),
      error_(std::move(other.error_))
{
}

Library& Library::operator=(Library&& other) noexcept
{
    // Without this test, self-assignment would close the library it is meant to keep.
    if (this != &other) {
        unload();
        handle_ = std::exchange(other.handle_, nullptr);
        fileName_ = std::move(other.fileName_);
        error_ = std::move(other.error_);
    }
    return *this;
}

bool Library::load(const QString& windowsName)
{
    unload();
    error_.clear();
    fileName_ = libraryPath(windowsName);
    if (fileName_.isEmpty()) {
        error_ = QStringLiteral("refused library name: ") + windowsName;
        return false;
    }
    if (!QFileInfo(fileName_).isFile()) {
        error_ = QStringLiteral("library not found: ") + fileName_;
        return false;
    }
    // The path is absolute, so the loader takes this very file and searches nowhere.
    handle_ = dlopen(QFile::encodeName(fileName_).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        // Read at once, because dlerror reports only the latest failure and a further loader call
        // may replace it.
        const char* err = dlerror();
        error_ = err ? QString::fromLocal8Bit(err) : QStringLiteral("cannot load ") + fileName_;
        return false;
    }
    return true;
}

// Function pointers obtained through this handle must not be called after this.
void Library::unload()
{
    if (handle_) {
        dlclose(handle_);
        handle_ = nullptr;
    }
}

void* Library::resolve(const char* symbol) const
{
    // On Linux a null handle makes dlsym search the whole process, so an unloaded Library must not
    // reach it.
    return handle_ ? dlsym(handle_, symbol) : nullptr;
}

}  // namespace devices
