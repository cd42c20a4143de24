/*
 * Docks a container's children to its edges. addAligned records each widget with the size it has
 * at that moment, and setGeometry later cuts strips of that thickness from a shrinking rectangle,
 * leaving the remainder to the client. sizeHint adds up the same recorded sizes, so stretching a
 * widget does not alter what it was designed with. setAlign ties this to a parent widget by
 * reusing or creating its layout before adding the control.
 */
#include "platform/ui/AlignLayout.h"

#include <QWidget>

namespace ui {

AlignLayout::AlignLayout(QWidget* parent) : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
}

AlignLayout::~AlignLayout()
{
    // Frees the layout items only. The widgets belong to their parent widget, and deleting a
    // QWidgetItem leaves its widget alive.
    for (const Entry& e : items_)
        delete e.item;
}

void AlignLayout::addAligned(QWidget* w, Align a)
{
    addChildWidget(w);
    items_.append({new QWidgetItem(w), a, w->size()});
    invalidate();
}

void AlignLayout::setDesignSize(QWidget* w, const QSize& s)
{
    for (Entry& e : items_)
        if (e.item->widget() == w)
            e.design = s;
    invalidate();
}

void AlignLayout::addItem(QLayoutItem* item)
{
    items_.append({item, Align::Client, item->sizeHint()});
}

QLayoutItem* AlignLayout::itemAt(int i) const
{
    return i >= 0 && i < items_.size() ? items_[i].item : nullptr;
}

QLayoutItem* AlignLayout::takeAt(int i)
{
    if (i < 0 || i >= items_.size())
        return nullptr;
    return items_.takeAt(i).item;
}

QSize AlignLayout::sizeHint() const
{
    int w = 0, h = 0, side = 0, bars = 0;
    for (const Entry& e : items_) {
        if (e.item->isEmpty())
            continue;
        switch (e.align) {
        case Align::Top:
        case Align::Bottom:
            bars += e.design.height();
            w = qMax(w, e.design.width());
            break;
        case Align::Left:
        case Align::Right:
            side += e.design.width();
            h = qMax(h, e.design.height());
            break;
        default:
            break;
        }
    }
    // Bars stack in height and side strips in width; the client counts as at least 200 by 150. A
    // 400x40 top bar with a 120x300 left strip gives max(400, 120 + 200) = 400 by 40 + 300 = 340.
    return QSize(qMax(w, side + 200), bars + qMax(h, 150));
}

QSize AlignLayout::minimumSize() const
{
    // A zero minimum lets the container shrink below the sum of its strips.
    return QSize(0, 0);
}

void AlignLayout::setGeometry(const QRect& r)
{
    QLayout::setGeometry(r);
    QRect rest = contentsRect();
    // Alignment order: all top bars, bottom bars, left, right, then the client.
    for (Align pass : {Align::Top, Align::Bottom, Align::Left, Align::Right, Align::Client}) {
        // Within one pass the order of adding decides: the first top bar lies uppermost, the first
        // bottom bar lowest.
        for (const Entry& e : items_) {
            if (e.align != pass || e.item->isEmpty())
                continue;
            QRect g;
            switch (pass) {
            case Align::Top:
                g = QRect(rest.left(), rest.top(), rest.width(), e.design.height());
                rest.setTop(rest.top() + g.height());
                break;
            case Align::Bottom:
                // QRect::bottom() is top + height - 1, hence the + 1. With rest 200 high from 0
                // and a bar of 30, the bar starts at 199 + 1 - 30 = 170 and rest then ends at 169.
                g = QRect(rest.left(), rest.bottom() + 1 - e.design.height(), rest.width(), e.design.height());
                rest.setBottom(g.top() - 1);
                break;
            case Align::Left:
                g = QRect(rest.left(), rest.top(), e.design.width(), rest.height());
                rest.setLeft(rest.left() + g.width());
                break;
            case Align::Right:
                g = QRect(rest.right() + 1 - e.design.width(), rest.top(), e.design.width(), rest.height());
                rest.setRight(g.left() - 1);
                break;
            default:
                // rest is not reduced here, so several client controls would share the same
                // rectangle.
                g = rest;
                break;
            }
            e.item->setGeometry(g);
        }
    }
}

void setAlign(QWidget* w, Align a)
{
    QWidget* parent = w->parentWidget();
    if (!parent || a == Align::None)
        return;
    auto* lay = qobject_cast<AlignLayout*>(parent->layout());
    if (!lay) {
        if (parent->layout())
            return;  // a container with its own layout keeps it
        lay = new AlignLayout(parent);
    }
    lay->addAligned(w, a);
}

}  // namespace ui
