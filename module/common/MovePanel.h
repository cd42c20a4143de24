#pragma once
// A panel that drags its parent while the left mouse button is held on it (floating
// notices on the warehouse and inspection screens). Placed directly on a screen, it drags
// the screen's window.
#include "platform/ui/Controls.h"

class QMouseEvent;

class TMovePanel : public ui::Panel {
    Q_OBJECT
public:
    explicit TMovePanel(QWidget* parent = nullptr);
    bool dragging() const { return dragging_; }

signals:
    // Fired after the panel's own handling.
    void OnMouseDown(QMouseEvent* e);
    void OnMouseMove(QMouseEvent* e);
    void OnMouseUp(QMouseEvent* e);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QWidget* dragTarget() const;

    bool dragging_ = false;
    QPoint last_;
};
