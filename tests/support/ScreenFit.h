#pragma once
// What an operator sees of a window on a small screen: controls inside the window, tick
// boxes with their whole caption, codes whole in their fields, grid columns whole in their
// grid and their texts whole in their columns.
#include "platform/data/DataSet.h"
#include "platform/ui/grid/Grid.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>

namespace testing_support {

// The visible buttons, edits, lists and grids of the window that lie (or whose scroll box
// lies) partly outside it, by name.
inline QStringList controlsOutside(QWidget* window)
{
    const QRect area = window->rect();
    const auto inside = [&](QWidget* w) {
        return area.contains(QRect(w->mapTo(window, QPoint(0, 0)), w->size()));
    };
    QStringList out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w)
                             || qobject_cast<QComboBox*>(w) || qobject_cast<ui::Grid*>(w);
        if (!control || !w->isVisibleTo(window) || qobject_cast<QComboBox*>(w->parentWidget()))
            continue;
        QWidget* shown = w;
        for (QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
            if (auto* box = qobject_cast<QScrollArea*>(p))
                shown = box;
        if (!inside(shown))
            out << w->objectName();
    }
    return out;
}

// The tick boxes of the window narrower than their caption needs.
inline QStringList tickBoxesCut(QWidget* window)
{
    QStringList out;
    for (QCheckBox* c : window->findChildren<QCheckBox*>())
        if (c->isVisibleTo(window) && c->width() < c->sizeHint().width())
            out << c->objectName() + ":" + c->text();
    return out;
}

// True when the field shows the whole text without scrolling it: moving the cursor from
// the first character to the end covers exactly the text's width.
inline bool showsWhole(QLineEdit* e, const QString& text)
{
    const auto cursor = [e] { return e->inputMethodQuery(Qt::ImCursorRectangle).toRect(); };
    const QString before = e->text();
    e->setText(text);
    e->home(false);
    const int start = cursor().center().x();
    e->end(false);
    const int end = cursor().center().x();
    const bool whole = end - start == e->fontMetrics().horizontalAdvance(text) && cursor().right() < e->width();
    e->setText(before);
    return whole;
}

// The width the grid's columns take beyond what its table shows.
inline int columnsBeyond(ui::GridTableView* view)
{
    int columns = 0;
    for (int c = 0; c < view->columnCount(); ++c)
        columns += view->table()->columnWidth(c);
    return qMax(0, columns - view->table()->viewport()->width());
}

// The cells and footer texts of the view that its columns cut, as "caption: text".
inline QStringList textsCut(ui::GridTableView* view)
{
    const QTableView* table = view->table();
    const QFontMetrics fm(table->font());
    const int rows = view->dataSet() ? view->dataSet()->recordCount() : 0;
    QStringList out;
    for (int c = 0; c < view->columnCount(); ++c) {
        if (table->isColumnHidden(c))
            continue;
        ui::GridColumn* column = view->column(c);
        QStringList texts{view->footerText(column)};
        for (int r = 0; r < rows; ++r)
            texts << view->cellText(r, column);
        for (const QString& t : texts)
            if (fm.horizontalAdvance(t) + 10 > table->columnWidth(c))
                out << column->caption() + QStringLiteral(": ") + t;
    }
    return out;
}

}  // namespace testing_support
