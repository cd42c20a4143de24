/*
 * Declares the five Qt subclasses, each built with the GridTableView as its parent and keeping a
 * plain pointer to it. Columns, bands and groups are asked from the view when needed, not copied.
 * The footer alone stores something derived, its summary texts, and has to be told through
 * invalidate() when they change.
 */
#pragma once
// The widgets a grid view is made of: the table, its header with the band row, the footer
// row, the group box and the cell delegate. Private to the grid; tests reach them through
// GridTableView::table().
#include "platform/ui/grid/Grid.h"

#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableView>

namespace ui {

class GridTable : public QTableView {
public:
    explicit GridTable(GridTableView* view);
    void refreshGeometry();
    void commitEditor(QWidget* editor);
    // state() is protected in QAbstractItemView; this lets outside code ask whether an editor is
    // open.
    bool isEditing() const { return state() == EditingState; }
    QModelIndex nextCell(const QModelIndex& from, bool backward) const;

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers mods) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    GridTableView* view_;
};

class GridHeader : public QHeaderView {
public:
    explicit GridHeader(GridTableView* view);
    // Height of the strip above the captions, 0 when the view has no bands.
    int bandHeight() const;
    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* p, const QRect& rect, int logical) const override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    GridTableView* view_;
};

// Stands outside the table and reads the section positions at each paint, so a scroll or a column
// resize needs update() and not invalidate().
class GridFooter : public QWidget {
public:
    explicit GridFooter(GridTableView* view);
    QSize sizeHint() const override;
    void invalidate();

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    GridTableView* view_;
    // The keys are only compared, never followed. Texts for a changed set of columns need
    // invalidate() first.
    mutable QHash<const GridColumn*, QString> texts_;
    // False at the start, so the first paint fills texts_.
    mutable bool valid_ = false;
};

class GridGroupBox : public QWidget {
public:
    explicit GridGroupBox(GridTableView* view);
    QSize sizeHint() const override;
    QList<QPair<GridColumn*, QRect>> chips() const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    GridTableView* view_;
};

// One delegate can serve all columns: it picks painting and editor by the column's editor() and
// the row's kind.
class GridDelegate : public QStyledItemDelegate {
public:
    explicit GridDelegate(GridTableView* view);
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    // Static because the box depends on nothing but the cell and the level.
    static QRect expanderRect(const QRect& cell, int level);

protected:
    bool editorEvent(QEvent* e, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    GridTableView* view_;
};

}  // namespace ui
