/*
 * Builds the main window around a central MDI area and turns menu clicks into calls through the
 * entry pointer it was given. The menu bar is made once from the screen list; each screen action
 * leads to openScreen, which reads the session fields at that moment and hands them over as UTF-8
 * strings. The settings dialog edits the same session, so accepted changes reach the next screen
 * opened and leave the arguments of earlier calls as they were.
 */
#include "HostWindow.h"

#include "ScreenMenu.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenuBar>
#include <QSpinBox>
#include <QStatusBar>

HostWindow::HostWindow(GetDllFormProc entry, HostSession session)
    : entry_(entry), session_(std::move(session)), area_(new QMdiArea)
{
    setWindowTitle(QStringLiteral("纺织订单管理"));
    area_->setObjectName(QStringLiteral("mdiArea"));
    // The window takes ownership here of the area, which was created without a parent.
    setCentralWidget(area_);
    buildMenus();
    resize(1280, 800);
}

void HostWindow::buildMenus()
{
    QMap<QString, QMenu*> groups;
    for (const ScreenMenuItem& item : screenMenu()) {
        // operator[] puts in a null pointer for a new group, and the reference lets the new menu
        // be stored in that slot. Menus therefore appear in the order in which groups first occur
        // in the list, not in the map's key order.
        QMenu*& m = groups[item.group];
        if (!m)
            m = menuBar()->addMenu(item.group);
        const int type = item.type;
        const QString caption = item.caption;
        m->addAction(QStringLiteral("%1  (%2)").arg(caption).arg(type), this,
                     [this, type, caption] { openScreen(type, caption); });
    }
    QMenu* sys = menuBar()->addMenu(QStringLiteral("系统"));
    sys->addAction(QStringLiteral("设置..."), this, &HostWindow::editSettings);
    sys->addAction(QStringLiteral("层叠窗口"), area_, &QMdiArea::cascadeSubWindows);
    sys->addSeparator();
    sys->addAction(QStringLiteral("退出"), this, &QWidget::close);
}

uintptr_t HostWindow::openScreen(int type, const QString& caption)
{
    // The entry call gets bare pointers into these arrays, so they must outlive it; the pointers
    // end with this function.
    const QByteArray id = session_.userId.toUtf8(), name = session_.userName.toUtf8(),
                     mode = session_.mode.toUtf8(), cap = caption.toUtf8(), r1 = session_.rights.toUtf8(),
                     r2 = session_.rights2.toUtf8(), p3 = session_.param3.toUtf8(), conn = session_.conn.toUtf8();
    const char* empty = "";
    const uintptr_t handle = entry_(qApp, 0, type, 0, session_.windowMode, id.constData(), name.constData(),
                                    mode.constData(), cap.constData(), r1.constData(), r2.constData(),
                                    p3.constData(), empty, empty, empty, empty, empty, empty, empty, conn.constData());
    if (!handle) {
        statusBar()->showMessage(QStringLiteral("屏幕 %1 没有打开").arg(type), 5000);
        return 0;
    }
    // Screens opened outside the MDI area come back hidden; this host shows them.
    if (session_.windowMode != 0)
        if (QWidget* w = QWidget::find(WId(handle)); w && w->isWindow() && !w->isVisible())
            w->show();
    return handle;
}

void HostWindow::editSettings()
{
    QDialog dlg(this);
    dlg.setWindowTitle(QStringLiteral("设置"));
    auto* form = new QFormLayout(&dlg);
    auto line = [&](const QString& label, const QString& value) {
        auto* e = new QLineEdit(value);
        form->addRow(label, e);
        return e;
    };
    QLineEdit* id = line(QStringLiteral("操作员编号"), session_.userId);
    QLineEdit* name = line(QStringLiteral("操作员姓名"), session_.userName);
    QLineEdit* mode = line(QStringLiteral("模式"), session_.mode);
    QLineEdit* r1 = line(QStringLiteral("权限"), session_.rights);
    QLineEdit* r2 = line(QStringLiteral("权限2"), session_.rights2);
    QLineEdit* p3 = line(QStringLiteral("参数3"), session_.param3);
    auto* wm = new QSpinBox;
    wm->setRange(0, 99);
    // The spin box clamps to its range: a session value of 120 shows as 99, and OK then stores 99.
    wm->setValue(session_.windowMode);
    form->addRow(QStringLiteral("窗口方式"), wm);
    QLineEdit* conn = line(QStringLiteral("连接"), session_.conn);
    // A connection string can hold a password, so it is masked except while being edited.
    conn->setEchoMode(QLineEdit::PasswordEchoOnEdit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    // Cancel leaves before any field is copied, so the session stays exactly as it was.
    if (dlg.exec() != QDialog::Accepted)
        return;
    session_.userId = id->text();
    session_.userName = name->text();
    session_.mode = mode->text();
    session_.rights = r1->text();
    session_.rights2 = r2->text();
    session_.param3 = p3->text();
    session_.windowMode = wm->value();
    session_.conn = conn->text();
}
