#include "platform/ui/Form.h"

#include "platform/ui/Guard.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QEventLoop>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace ui {

Form::Form(QWidget* owner) : QWidget(owner, Qt::Window)
{
    resize(800, 560);
}

Form::~Form() = default;

void Form::placeAsScreen(QMdiArea* area, int windowMode)
{
    if (windowMode == 0 && area) {
        QMdiSubWindow* sub = area->addSubWindow(this);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->setWindowIcon(windowIcon());
        sub->showMaximized();
        return;
    }
    // An ordinary window in normal state; the host decides whether to show it.
    setWindowState(Qt::WindowNoState);
    (void)winId();
}

QMdiSubWindow* Form::mdiSubWindow() const
{
    return qobject_cast<QMdiSubWindow*>(parentWidget());
}

void Form::bringToFront()
{
    if (QMdiSubWindow* sub = mdiSubWindow()) {
        if (QMdiArea* area = sub->mdiArea())
            area->setActiveSubWindow(sub);
        sub->raise();
        return;
    }
    if (isVisible()) {
        raise();
        activateWindow();
    }
}

quintptr Form::handle()
{
    return quintptr(winId());
}

void Form::setFreeOnClose(bool on)
{
    setAttribute(Qt::WA_DeleteOnClose, on);
}

bool Form::freeOnClose() const
{
    return testAttribute(Qt::WA_DeleteOnClose);
}

int Form::showModal()
{
    return dialogs().runModal(*this);
}

void Form::setModalResult(int r)
{
    modalResult_ = r;
    if (inModal_ && r != mrNone)
        close();
}

void Form::beginModal()
{
    showHandled_ = false;
    modalResult_ = mrNone;
    inModal_ = true;
}

int Form::endModal()
{
    if (inModal_) {
        inModal_ = false;
        if (modalResult_ == mrNone)
            modalResult_ = mrCancel;
        hide();
    }
    return modalResult_;
}

int Form::execModal()
{
    beginModal();
    setWindowModality(Qt::ApplicationModal);
    centreOnOwner();
    show();
    QEventLoop loop;
    connect(this, &Form::modalFinished, &loop, &QEventLoop::quit);
    if (inModal_)
        loop.exec(QEventLoop::DialogExec);
    setWindowModality(Qt::NonModal);
    return endModal();
}

void Form::centreOnOwner()
{
    // Over the window that opened it, or in the middle of the screen without one.
    QRect area;
    if (QWidget* owner = parentWidget())
        area = owner->window()->frameGeometry();
    else if (QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    if (area.isValid())
        move(area.center() - QPoint(width() / 2, height() / 2));
}

void Form::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // The MDI area hides and shows its children as windows are maximized and activated;
    // the show handler runs once per opening.
    if (!e->spontaneous() && !showHandled_) {
        showHandled_ = true;
        guard([this] { FormShow(); });
    }
}

void Form::closeEvent(QCloseEvent* e)
{
    bool canClose = true;
    if (!guard([&] { FormCloseQuery(canClose); }) || !canClose) {
        if (inModal_ && modalResult_ != mrNone)
            modalResult_ = mrNone;
        e->ignore();
        return;
    }
    guard([this] { FormClose(); });
    e->accept();
    showHandled_ = false;
    // Closed by its own button rather than the frame's close box: the frame goes too, or an
    // empty maximized frame stays behind in the MDI area. When the frame is the one closing
    // us, this call returns at once (a closing widget is not closed twice).
    if (QMdiSubWindow* sub = mdiSubWindow())
        sub->close();
    if (inModal_) {
        if (modalResult_ == mrNone)
            modalResult_ = mrCancel;  // the close box
        inModal_ = false;
        hide();
        emit modalFinished();
    }
}

}  // namespace ui
