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

// Every screen type opened through GetDllForm into a host main window, as the host does.
class Screens : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui::setHostFolder(folder.path());
        main.setCentralWidget(area);
        main.resize(1000, 700);
        main.show();
        ui::setHostMainWindow(&main);
        registerAllScreens();
        ASSERT_FALSE(screenTypes().isEmpty());
    }
    void TearDown() override
    {
        clearScreenTypes();
        FinalizeModule();
        ui::setHostMainWindow(nullptr);
        ui::setHostFolder({});
    }
    // The open screen of the type, or null after a failed call.
    ui::Form* open(int type)
    {
        const QByteArray caption = QStringLiteral("画面%1").arg(type).toUtf8();
        const QByteArray conn = db.connectionString().toUtf8();
        if (GetDllForm(qApp, 0, type, 0, 0, "u01", "张三", "", caption.constData(), "高权限", "", "", "", "", "",
                       "", "", "", "", conn.constData())
            == 0u)
            return nullptr;
        return screenInstance(type);
    }
    // Whatever a failure left, so the next type starts clean.
    void clearArea()
    {
        for (QMdiSubWindow* w : area->subWindowList())
            delete w;
    }

    testing_support::TestDb db;
    QTemporaryDir folder;
    QMainWindow main;
    QMdiArea* area = new QMdiArea;
    ui::ScriptedDialogs dialogs;
};

TEST_F(Screens, EachClosedByItsOwnButtonLeavesNoFrame)
{
    for (int type : screenTypes()) {
        SCOPED_TRACE(type);
        ui::Form* form = open(type);
        ASSERT_NE(form, nullptr);
        ASSERT_EQ(area->subWindowList().size(), 1);
        EXPECT_TRUE(pressOwnCloseButton(*form)) << "no 关闭 button";
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(screenInstance(type), nullptr);
        EXPECT_TRUE(area->subWindowList().isEmpty());
        clearArea();
    }
}

// Every toolbar button of every screen shows a picture of the theme that its caption or its
// index names; none falls to the picture of the indexes no screen uses.
TEST_F(Screens, EveryToolbarButtonHasAPictureForItsCaption)
{
    const QString unused = ui::toolIconName(ui::kToolImageCount - 1);
    int buttons = 0;
    for (int type : screenTypes()) {
        SCOPED_TRACE(type);
        ui::Form* form = open(type);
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
        clearArea();
    }
    EXPECT_GT(buttons, 100);
}

}  // namespace
