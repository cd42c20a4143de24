#include "platform/ui/Host.h"

#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QMdiArea>
#include <QPointer>

namespace ui {

namespace {
QString& folderOverride()
{
    static QString f;
    return f;
}
QPointer<QMainWindow>& mainOverride()
{
    static QPointer<QMainWindow> w;
    return w;
}
}  // namespace

QString hostFolder()
{
    const QString& f = folderOverride();
    return f.isEmpty() ? QCoreApplication::applicationDirPath() : f;
}

void setHostFolder(const QString& folder)
{
    folderOverride() = folder;
}

QString hostPath(const QString& relative)
{
    return QDir(hostFolder()).filePath(relative);
}

QMainWindow* hostMainWindow()
{
    if (mainOverride())
        return mainOverride();
    QMainWindow* found = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* mw = qobject_cast<QMainWindow*>(w);
        if (!mw || !qobject_cast<QMdiArea*>(mw->centralWidget()))
            continue;
        if (mw->isActiveWindow())
            return mw;
        if (!found)
            found = mw;
    }
    return found;
}

void setHostMainWindow(QMainWindow* w)
{
    mainOverride() = w;
}

QMdiArea* hostMdiArea()
{
    QMainWindow* mw = hostMainWindow();
    return mw ? qobject_cast<QMdiArea*>(mw->centralWidget()) : nullptr;
}

}  // namespace ui
