/*
 * Resolves paths under one folder, which is the program's own unless setHostFolder has stored
 * another for the whole process.
 */
#include "platform/devices/HostFolder.h"

#include <QCoreApplication>
#include <QDir>

namespace devices {
namespace {
QString& overrideFolder()
{
    static QString folder;
    return folder;
}
}  // namespace

QString hostFolder()
{
    const QString& set = overrideFolder();
    QString folder = set.isEmpty() ? QCoreApplication::applicationDirPath() : set;
    // Stops at one character so that the root "/" survives.
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

void setHostFolder(const QString& path)
{
    // Made absolute at once, so a later change of the working directory does not move it.
    overrideFolder() = path.isEmpty() ? QString() : QDir::cleanPath(QDir(path).absolutePath());
}

QString hostPath(const QString& relative)
{
    QString rel = relative;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (rel.startsWith(QLatin1Char('/')))
        rel.remove(0, 1);
    return hostFolder() + QLatin1Char('/') + rel;
}

}  // namespace devices
