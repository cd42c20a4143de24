#pragma once
// The base of every screen and dialog. A screen opened by the host is created with the
// host's main window as owner and then placed: a maximized MDI child for window mode 0,
// otherwise an ordinary window in normal state that stays hidden. A screen frees itself on
// close. A dialog is created by its caller, shown with showModal() and read and freed by
// the caller afterwards; closing it by its close box gives mrCancel.
#include "platform/ui/Dialogs.h"

#include <QWidget>

class QMdiArea;
class QMdiSubWindow;

namespace ui {

class Form : public QWidget {
    Q_OBJECT
public:
    explicit Form(QWidget* owner = nullptr);
    ~Form() override;

    QString caption() const { return windowTitle(); }
    void setCaption(const QString& c) { setWindowTitle(c); }

    // Placement as a host screen; showing it as an MDI child runs the show handler.
    void placeAsScreen(QMdiArea* area, int windowMode);
    void bringToFront();
    QMdiSubWindow* mdiSubWindow() const;
    bool isMdiChild() const { return mdiSubWindow() != nullptr; }
    // The window id the host receives (the window is created if it does not exist yet).
    quintptr handle();

    void setFreeOnClose(bool on);
    bool freeOnClose() const;

    // Modal use through the dialog service.
    int showModal();
    int modalResult() const { return modalResult_; }
    // While shown modally, a result other than mrNone closes the form.
    void setModalResult(int r);
    bool inModal() const { return inModal_; }

    // Used by dialog services: the interactive loop, and the steps of a scripted run.
    int execModal();
    void beginModal();
    int endModal();
    // Places the form over the middle of its owner's window (the screen without an owner).
    void centreOnOwner();

    // Finds a control or toolbar action by its name among the form's descendants.
    template <class T = QWidget>
    T* control(const QString& name) const
    {
        return findChild<T*>(name);
    }

signals:
    void modalFinished();

protected:
    // Handlers of the screens. They run inside a guard.
    virtual void FormShow() {}
    virtual void FormCloseQuery(bool& canClose) { (void)canClose; }
    virtual void FormClose() {}

    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    int modalResult_ = mrNone;
    bool inModal_ = false;
    bool showHandled_ = false;
};

}  // namespace ui
