#pragma once
// The host program's main window: an MDI area for the module's screens, a menu of screen
// types, and the session it hands to the module on every call.
#include "module/host/HostContract.h"

#include <QMainWindow>

class QMdiArea;

struct HostSession {
    QString conn;
    QString userId = QStringLiteral("admin");
    QString userName = QStringLiteral("管理员");
    QString mode;
    QString rights = QStringLiteral("高权限");
    QString rights2 = QStringLiteral("管理");
    QString param3;
    int windowMode = 0;
};

class HostWindow : public QMainWindow {
    Q_OBJECT
public:
    HostWindow(GetDllFormProc entry, HostSession session);
    QMdiArea* mdiArea() const { return area_; }
    // Calls the module for one screen type; the result is the module's (0 = no screen).
    uintptr_t openScreen(int type, const QString& caption);

private:
    void buildMenus();
    void editSettings();

    GetDllFormProc entry_;
    HostSession session_;
    QMdiArea* area_;
};
