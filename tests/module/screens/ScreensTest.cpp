#include "module/host/ScreenTable.h"
#include "module/host/U_GetDllForm.h"
#include "platform/ui/Host.h"
#include "platform/ui/Icons.h"
#include "platform/ui/ScriptedDialogs.h"
#include "tests/support/TestDb.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>

void registerAllScreens();

namespace {

// The screen's own way out: a toolbar button or push button captioned "关闭" or "退出".
bool pressOwnCloseButton(ui::Form& form)
{
    const auto isClose = [](QString text) {
        text = text.remove(u'&').trimmed();
        return text == QStringLiteral("关闭") || text == QStringLiteral("退出");
    };
    for (QAction* a : form.findChildren<QAction*>())
        if (isClose(a->text()) && a->isVisible()) {
            a->trigger();
            return true;
        }
    for (QAbstractButton* b : form.findChildren<QAbstractButton*>())
        if (isClose(b->text()) && b->isVisible()) {
            b->click();
            return true;
        }
    return false;
}

TEST(Screens, EachClosedByItsOwnButtonLeavesNoFrame)
{
    testing_support::TestDb db;
    QTemporaryDir folder;
    ui::setHostFolder(folder.path());
    QMainWindow main;
    auto* area = new QMdiArea;
    main.setCentralWidget(area);
    main.resize(1000, 700);
    main.show();
    ui::setHostMainWindow(&main);
    ui::ScriptedDialogs dialogs;
    registerAllScreens();
    const QByteArray conn = db.connectionString().toUtf8();

    ASSERT_FALSE(screenTypes().isEmpty());
    for (int type : screenTypes()) {
        SCOPED_TRACE(type);
        const QByteArray caption = QStringLiteral("画面%1").arg(type).toUtf8();
        ASSERT_NE(GetDllForm(qApp, 0, type, 0, 0, "u01", "张三", "", caption.constData(), "高权限", "", "", "", "",
                             "", "", "", "", "", conn.constData()),
                  0u);
        ui::Form* form = screenInstance(type);
        ASSERT_NE(form, nullptr);
        ASSERT_EQ(area->subWindowList().size(), 1);
        EXPECT_TRUE(pressOwnCloseButton(*form)) << "no 关闭 button";
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(screenInstance(type), nullptr);
        EXPECT_TRUE(area->subWindowList().isEmpty());
        for (QMdiSubWindow* w : area->subWindowList())  // what a failure left, so the next type starts clean
            delete w;
    }
    clearScreenTypes();
    FinalizeModule();
    ui::setHostMainWindow(nullptr);
    ui::setHostFolder({});
}

// Every toolbar button of every screen shows a picture of the theme that its caption or its
// index names; none falls to the picture of the indexes no screen uses.
TEST(Screens, EveryToolbarButtonHasAPictureForItsCaption)
{
    testing_support::TestDb db;
    QTemporaryDir folder;
    ui::setHostFolder(folder.path());
    QMainWindow main;
    auto* area = new QMdiArea;
    main.setCentralWidget(area);
    main.show();
    ui::setHostMainWindow(&main);
    ui::ScriptedDialogs dialogs;
    registerAllScreens();
    const QByteArray conn = db.connectionString().toUtf8();
    const QString unused = ui::toolIconName(ui::kToolImageCount - 1);
    int buttons = 0;
    for (int type : screenTypes()) {
        SCOPED_TRACE(type);
        const QByteArray caption = QStringLiteral("画面%1").arg(type).toUtf8();
        ASSERT_NE(GetDllForm(qApp, 0, type, 0, 0, "u01", "张三", "", caption.constData(), "高权限", "", "", "", "",
                             "", "", "", "", "", conn.constData()),
                  0u);
        ui::Form* form = screenInstance(type);
        ASSERT_NE(form, nullptr);
        for (QAction* a : form->findChildren<QAction*>()) {
            const int index = a->property("ImageIndex").isValid() ? a->property("ImageIndex").toInt() : -1;
            if (index < 0)
                continue;
            ++buttons;
            const QString name = ui::toolIconName(index, a->text());
            EXPECT_NE(name, unused) << index << " " << a->text().toStdString();
            EXPECT_FALSE(a->icon().isNull()) << index << " " << a->text().toStdString();
        }
        pressOwnCloseButton(*form);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (QMdiSubWindow* w : area->subWindowList())
            delete w;
    }
    EXPECT_GT(buttons, 100);
    clearScreenTypes();
    FinalizeModule();
    ui::setHostMainWindow(nullptr);
    ui::setHostFolder({});
}

}  // namespace
