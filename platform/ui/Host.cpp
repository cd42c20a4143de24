/*
 * Finds the main window and MDI area that screens are placed in, and passes folder questions on to
 * the devices layer.
 */
#include "platform/ui/Host.h"

#include "platform/devices/HostFolder.h"

#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QMdiArea>
#include <QPointer>

namespace ui {

namespace {
QPointer<QMainWindow>& mainOverride()
{
    static QPointer<QMainWindow> w;
    return w;
}
}  // namespace

// One host folder for the whole platform: devices resolves libraries in it too.
QString hostFolder()
{
    return devices::hostFolder();
}

void setHostFolder(const QString& folder)
{
    devices::setHostFolder(folder);
}

QString hostPath(const QString& relative)
{
    return devices::hostPath(relative);
}

QMainWindow* hostMainWindow()
{
    // The QPointer turns null when the window it holds is destroyed, so the search below takes
    // over again.
    if (mainOverride())
        return mainOverride();
    QMainWindow* found = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* mw = qobject_cast<QMainWindow*>(w);
        if (!mw || !qobject_cast<QMdiArea*>(mw->centralWidget()))
            continue;
        // With several candidates the active window wins at once; otherwise the first one found is
        // returned, or null when none holds an MDI area.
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
