#pragma once
// What the platform knows of the host program: its folder, where the module's files live
// (File.INI, Layout/, Report/ ...), and its main window with the MDI area.
#include <QString>

class QMainWindow;
class QMdiArea;

namespace ui {

// The host program's folder: the running executable's unless set (tests set a temporary one).
QString hostFolder();
void setHostFolder(const QString& folder);  // empty = the executable's folder again
QString hostPath(const QString& relative);

// The host's main window: the one set, or else the top-level main window holding an MDI area.
QMainWindow* hostMainWindow();
void setHostMainWindow(QMainWindow* w);
QMdiArea* hostMdiArea();

}  // namespace ui
