/*
 * Turns left-button drags on the panel into moves of its parent or the MDI frame around it: a
 * press records the cursor, each move shifts the target by the distance since the last one, and
 * the release ends it.
 */
#include "module/common/MovePanel.h"

#include <QMdiSubWindow>
#include <QMouseEvent>

TMovePanel::TMovePanel(QWidget* parent) : ui::Panel(parent) {}

// The parent, or the MDI frame around it when the parent is a screen inside the MDI area.
QWidget* TMovePanel::dragTarget() const
{
    QWidget* p = parentWidget();
    if (p)
        if (auto* sub = qobject_cast<QMdiSubWindow*>(p->parentWidget()); sub && sub->widget() == p)
            return sub;
    return p;
}

void TMovePanel::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) {
        dragging_ = true;
        // Global coordinates, because the panel travels with its target and local positions would
        // shift under the cursor.
        last_ = e->globalPosition().toPoint();
    }
    emit OnMouseDown(e);
}

void TMovePanel::mouseMoveEvent(QMouseEvent* e)
{
    if (dragging_) {
        const QPoint now = e->globalPosition().toPoint();
        if (QWidget* t = dragTarget())
            t->move(t->pos() + (now - last_));
        last_ = now;
    }
    emit OnMouseMove(e);
}

void TMovePanel::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && dragging_)
        dragging_ = false;
    emit OnMouseUp(e);
}
