#pragma once
// Libraries named by a Windows file name in a row or a setting ("X.dll") are loaded as
// "X.so" from the host folder only, never through the system's search path, so a name
// from the database cannot pull in an arbitrary library.
#include <QString>

namespace devices {

// "X.dll" (any case) or "X" -> "<host folder>/X.so"; "X.so" stays as it is. Empty when the
// name is refused: empty, or holding a path separator, a drive colon or "..".
QString libraryPath(const QString& windowsName);

class Library {
public:
    Library() = default;
    explicit Library(const QString& windowsName) { load(windowsName); }
    ~Library();
    Library(Library&& other) noexcept;
    Library& operator=(Library&& other) noexcept;
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    // Unloads what was loaded before. False when the name is refused, the file is missing
    // or the loader fails; errorString() tells which.
    bool load(const QString& windowsName);
    void unload();
    // Keeps the library loaded for the rest of the process (windows made by it may outlive us).
    void release() { handle_ = nullptr; }

    bool isLoaded() const { return handle_ != nullptr; }
    QString fileName() const { return fileName_; }
    QString errorString() const { return error_; }

    // Null when not loaded or the symbol is missing.
    void* resolve(const char* symbol) const;
    template <class Fn>
    Fn function(const char* symbol) const
    {
        return reinterpret_cast<Fn>(resolve(symbol));
    }

private:
    void* handle_ = nullptr;
    QString fileName_;
    QString error_;
};

}  // namespace devices
