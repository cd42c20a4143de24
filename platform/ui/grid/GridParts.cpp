/*
 * Turns the paint, key, mouse and drop events of a grid into calls on one GridTableView, which
 * each class here holds as view_. The table moves the cursor and closes editors, the delegate
 * paints cells and carries values between editor and model, and the header, footer and group box
 * draw from the view's columns. A value goes from the model through setEditorData into an editor
 * and back through setModelData, which raises the view's commitFailed_ when the value is refused.
 * Group rows share the table with data rows, so painting, clicks and keys look at the row kind
 * first.
 */
#include "platform/ui/grid/GridParts.h"

#include "platform/data/DataSet.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Styles.h"
#include "platform/ui/grid/GridDateEdit.h"
#include "platform/ui/grid/GridModel.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>

namespace ui {

namespace {

// The payload is a column index as decimal text: dropEvent reads it with toInt() and hands it to
// view_->column().
const char* const kColumnMime = "application/x-grid-column";

// Goes through the index and not the view's model, so it works with whatever index Qt hands the
// delegate. An index without the role yields 0, and so the kind whose value is 0.
GridRowKind rowKind(const QModelIndex& index)
{
    return GridRowKind(index.data(GridModel::RowKindRole).toInt());
}

}  // namespace

// ================================================================ table

GridTable::GridTable(GridTableView* view) : QTableView(view), view_(view) {}

// updateGeometries() is protected in QTableView. Calling it here lets outside code have the
// headers and scroll bars laid out again, for instance once bandHeight() has changed the header's
// size hint.
void GridTable::refreshGeometry()
{
    updateGeometries();
    viewport()->update();
}

// Saves through the delegate's setModelData and then removes the editor, leaving the cursor where
// it is. The base closeEditor is named outright, so the Enter handling of the override plays no
// part. The editor goes even when the value was refused; the view's commitFailed_ is what tells of
// that.
void GridTable::commitEditor(QWidget* editor)
{
    commitData(editor);
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
}

// The next (or previous) cell that can take the focus, row after row.
QModelIndex GridTable::nextCell(const QModelIndex& from, bool backward) const
{
    // Where no cell can be reached, `from` itself comes back, so the caller's cursor stays. An
    // invalid start stays invalid, which is why callers test isValid().
    const int rows = model()->rowCount(), cols = model()->columnCount();
    if (!from.isValid() || cols == 0)
        return from;
    int r = from.row(), c = from.column();
    // The step count only bounds the walk; it normally ends at a cell or beyond the first or last
    // row. With 3 columns, forward from (0,2) wraps to (1,0), and backward from (1,0) wraps to
    // (0,2).
    for (int steps = 0; steps < rows * cols + 1; ++steps) {
        c += backward ? -1 : 1;
        if (c >= cols) {
            c = 0;
            ++r;
        } else if (c < 0) {
            c = cols - 1;
            --r;
        }
        if (r < 0 || r >= rows)
            return from;
        // The same number picks the column from the view and from the model, so both must keep
        // their columns in the same order.
        const GridColumn* col = view_->column(c);
        if (isColumnHidden(c) || !col->isFocusable())
            continue;
        if (view_->model_->kind(r) != GridRowKind::Data)
            return model()->index(r, from.column());
        return model()->index(r, c);
    }
    return from;
}

// Qt asks for MoveNext on Tab and MovePrevious on Shift+Tab. With whole-row selection the
// focusable cells do not matter, so the base decides.
QModelIndex GridTable::moveCursor(CursorAction action, Qt::KeyboardModifiers mods)
{
    if ((action == MoveNext || action == MovePrevious) && !view_->rowSelect())
        return nextCell(currentIndex(), action == MovePrevious);
    return QTableView::moveCursor(action, mods);
}

void GridTable::keyPressEvent(QKeyEvent* e)
{
    const QModelIndex cur = currentIndex();
    // isValid() comes first because an empty table has no current row whose kind could be asked.
    const bool isGroupRow = cur.isValid() && view_->model_->kind(cur.row()) == GridRowKind::Group;
    if (isGroupRow) {
        const int k = e->key();
        // On a group row Left and Right fold and unfold instead of moving between columns. The key
        // is used up even if the row already is in that state.
        if (k == Qt::Key_Plus || k == Qt::Key_Right || k == Qt::Key_Minus || k == Qt::Key_Left) {
            view_->setExpanded(cur.row(), k == Qt::Key_Plus || k == Qt::Key_Right);
            return;
        }
    }
    // Enter walks like Tab, and with Shift backwards. An open editor is left alone here: its Enter
    // arrives through closeEditor.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && view_->enterMovesNext() && state() != EditingState
        && !view_->rowSelect()) {
        const QModelIndex next = nextCell(cur, e->modifiers() & Qt::ShiftModifier);
        if (next.isValid())
            setCurrentIndex(next);
        // Returns even when there is nowhere to go. QTableView would emit activated() for the key
        // and let it pass on to the parent, where a dialog could press its default button.
        return;
    }
    QTableView::keyPressEvent(e);
}

void GridTable::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Enter in an editor commits (the delegate's "submit" hint) and, as Tab does, goes on.
    if (hint == QAbstractItemDelegate::SubmitModelCache && view_->enterMovesNext() && !view_->rowSelect()) {
        // The editor is closed before the move, and NoHint keeps the base from acting on the hint
        // itself. The next cell then becomes current without an editor being opened from here.
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        const QModelIndex next = nextCell(currentIndex(), false);
        if (next.isValid())
            setCurrentIndex(next);
        return;
    }
    // Tab in an editor comes with EditNextItem, Shift+Tab with EditPreviousItem. The base turns
    // these into moveCursor(), so they follow nextCell() as well, and then it opens the editor
    // there.
    QTableView::closeEditor(editor, hint);
}

// The view hears of each move to a valid cell, even within one row, while focusedColumnChanged is
// sent only if the column differs. Coming from no cell counts as a change, because an invalid
// index has column -1.
void GridTable::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (current.isValid())
        view_->onViewCurrentChanged(current.row(), current.column());
    if (current.column() != previous.column())
        emit view_->focusedColumnChanged(view_->column(current.column()));
}

// ================================================================ header

GridHeader::GridHeader(GridTableView* view) : QHeaderView(Qt::Horizontal, view), view_(view)
{
    setSectionsClickable(true);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // Lets a column shrink to 8 pixels instead of stopping at the minimum the style would give.
    setMinimumSectionSize(8);
}

// The one source for the height of the band row: sizeHint adds it, paintSection moves down by it
// and mousePressEvent tests against it. A font height of 16 gives 24; without bands it is 0 and
// the header is an ordinary one.
int GridHeader::bandHeight() const
{
    return view_->isBanded() ? fontMetrics().height() + 8 : 0;
}

QSize GridHeader::sizeHint() const
{
    QSize s = QHeaderView::sizeHint();
    // The captions get at least one text line plus 8, and the band row comes on top. With a font
    // height of 16 and a base hint of 20 this is 24, or 48 when banded.
    s.setHeight(std::max(s.height(), fontMetrics().height() + 8) + bandHeight());
    return s;
}

void GridHeader::paintSection(QPainter* p, const QRect& rect, int logical) const
{
    QRect r = rect;
    // Only the top edge moves, so the caption is squeezed into the lower part and the strip above
    // stays free for the bands.
    r.setTop(r.top() + bandHeight());
    QHeaderView::paintSection(p, r, logical);
}

void GridHeader::paintEvent(QPaintEvent* e)
{
    // The sections are painted first and the bands then go over the strip they left free.
    QHeaderView::paintEvent(e);
    const int h = bandHeight();
    if (h == 0)
        return;
    QPainter p(viewport());
    for (int b = 0; b < view_->bandCount(); ++b) {
        const GridBand& band = view_->band(b);
        if (!band.visible)
            continue;
        // Starting values that any visible column replaces. A band whose columns are all hidden
        // keeps them, so x1 >= x2 and it is skipped.
        int x1 = INT_MAX, x2 = INT_MIN;
        for (int c = 0; c < view_->columnCount(); ++c) {
            if (view_->column(c)->band() != b || isSectionHidden(c))
                continue;
            // The band reaches from the leftmost edge to the rightmost edge of its columns: one at
            // 0 with width 80 and one at 80 with width 40 give 0 to 120. Viewport positions
            // include scrolling, so the band moves along with its columns.
            x1 = std::min(x1, sectionViewportPosition(c));
            x2 = std::max(x2, sectionViewportPosition(c) + sectionSize(c));
        }
        if (x1 >= x2)
            continue;
        QStyleOptionHeader opt;
        initStyleOption(&opt);
        opt.rect = QRect(x1, 0, x2 - x1, h);
        opt.section = 0;
        opt.text = band.caption;
        opt.textAlignment = Qt::AlignCenter;
        opt.position = QStyleOptionHeader::Middle;
        // A band without a style of its own takes the header's. Colours and fonts the style leaves
        // unset keep the values of the palette and the painter.
        const Style& st = styles()[band.style.isEmpty() ? view_->headerStyle() : band.style];
        if (st.background.isValid())
            opt.palette.setColor(QPalette::Button, st.background);
        if (st.foreground().isValid())
            opt.palette.setColor(QPalette::ButtonText, st.foreground());
        // Font and pen are put back after each band, so one band's style does not leak into the
        // next.
        p.save();
        if (st.hasFont)
            p.setFont(st.font());
        style()->drawControl(QStyle::CE_HeaderSection, &opt, &p, this);
        // A native style may draw its own header face whatever the palette says, so the colour is
        // laid over it, one pixel in to spare the frame. CE_HeaderSection draws no label, so the
        // caption follows by hand, after the fill that would cover it.
        if (st.background.isValid())
            p.fillRect(opt.rect.adjusted(1, 1, -1, -1), st.background);
        p.setPen(opt.palette.color(QPalette::ButtonText));
        p.drawText(opt.rect, Qt::AlignCenter, band.caption);
        p.restore();
    }
}

void GridHeader::mousePressEvent(QMouseEvent* e)
{
    // The band row is not a section: pressing it neither sorts nor moves.
    if (e->position().y() < bandHeight()) {
        e->accept();
        return;
    }
    QHeaderView::mousePressEvent(e);
}

// ================================================================ footer

GridFooter::GridFooter(GridTableView* view) : QWidget(view), view_(view) {}

QSize GridFooter::sizeHint() const { return {100, fontMetrics().height() + 8}; }

// Only marks the texts as stale. They are worked out at the next paint, so several calls in a row
// cost one computation.
void GridFooter::invalidate()
{
    valid_ = false;
    update();
}

void GridFooter::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    QTableView* t = view_->table();
    const QHeaderView* h = t->horizontalHeader();
    // The table's viewport in the footer's own coordinates. Subtracting pos() is right only while
    // the footer is a direct child of view_. If the viewport begins at x 30 in the view and the
    // footer at 0, cells start at 30.
    const QRect vp(t->viewport()->mapTo(view_, QPoint(0, 0)) - pos(), t->viewport()->size());
    if (!valid_) {
        texts_.clear();
        // Only columns with a summary get an entry, so a missing key later means that no box is
        // drawn.
        for (int c = 0; c < view_->columnCount(); ++c)
            if (view_->column(c)->footerKind() != SummaryKind::None)
                texts_.insert(view_->column(c), view_->footerText(view_->column(c)));
        valid_ = true;
    }
    // Keeps a column that is half scrolled out from painting beside the viewport, for example
    // under a row header.
    p.setClipRect(QRect(vp.left(), 0, vp.width(), height()));
    p.setPen(palette().color(QPalette::Mid));
    for (int c = 0; c < view_->columnCount(); ++c) {
        if (h->isSectionHidden(c))
            continue;
        const QRect cell(vp.left() + h->sectionViewportPosition(c), 1, h->sectionSize(c), height() - 3);
        const auto it = texts_.constFind(view_->column(c));
        if (it == texts_.constEnd())
            continue;
        p.setPen(palette().color(QPalette::Mid));
        p.drawRect(cell.adjusted(1, 0, -2, 0));
        p.setPen(palette().color(QPalette::WindowText));
        // The text is cut to the cell's width less 8, matching the insets of 3 on the left and 5
        // on the right.
        p.drawText(cell.adjusted(3, 0, -5, 0), Qt::AlignRight | Qt::AlignVCenter,
                   fontMetrics().elidedText(*it, Qt::ElideRight, cell.width() - 8));
    }
}

// ================================================================ group box

GridGroupBox::GridGroupBox(GridTableView* view) : QWidget(view), view_(view)
{
    setAcceptDrops(true);
    // Qt fills the widget with the Window colour set below before paintEvent runs, so that method
    // draws just the hint or the chips.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0x90, 0x90, 0x90));
    setPalette(pal);
}

// Each chip sits 6 lower than the one before, so each grouped column after the first adds 6. With
// a font height of 16 and three columns this is 32 + 8 + 12 = 52, and the last chip ends at 40.
// max() keeps an empty box from losing 6.
QSize GridGroupBox::sizeHint() const
{
    return {100, fontMetrics().height() * 2 + 8 + std::max(0, int(view_->groupedColumns().size()) - 1) * 6};
}

// Lays the chips out afresh from the grouped columns. Painting and mouse hits both use this list,
// so what is clicked is what was drawn. With a 40 wide caption the first chip is at x 8 and 64
// wide, and the second starts at x 80, 6 lower.
QList<QPair<GridColumn*, QRect>> GridGroupBox::chips() const
{
    QList<QPair<GridColumn*, QRect>> out;
    int x = 8, y = 6;
    for (GridColumn* c : view_->groupedColumns()) {
        const int w = fontMetrics().horizontalAdvance(c->caption()) + 24;
        out.append({c, QRect(x, y, w, fontMetrics().height() + 6)});
        x += w + 8;
        y += 6;
    }
    return out;
}

void GridGroupBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const auto list = chips();
    if (list.isEmpty()) {
        p.setPen(QColor(0xE0, 0xE0, 0xE0));
        p.drawText(rect().adjusted(8, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("拖动列标题至此，根据该列分组"));
        return;
    }
    for (int i = 0; i < list.size(); ++i) {
        const QRect r = list[i].second;
        if (i > 0) {
            const QRect prev = list[i - 1].second;
            p.setPen(Qt::black);
            // An elbow shows the nesting: down from the previous chip's middle to the height of
            // this one, then right to its left edge.
            p.drawLine(prev.center().x(), prev.bottom(), prev.center().x(), r.center().y());
            p.drawLine(prev.center().x(), r.center().y(), r.left(), r.center().y());
        }
        p.fillRect(r, QColor(0xF0, 0xF0, 0xF0));
        p.setPen(QColor(0x60, 0x60, 0x60));
        // drawRect() with a one pixel pen covers a pixel more than the rectangle each way, so it
        // is made smaller to stay on the filled area.
        p.drawRect(r.adjusted(0, 0, -1, -1));
        p.setPen(Qt::black);
        p.drawText(r.adjusted(6, 0, -16, 0), Qt::AlignLeft | Qt::AlignVCenter, list[i].first->caption());
        // The group's sort direction as a small triangle.
        const bool down = list[i].first->sortOrder() == SortOrder::Descending;
        const int cx = r.right() - 9, cy = r.center().y();
        const QPolygon tri = down ? QPolygon({QPoint(cx - 3, cy - 2), QPoint(cx + 3, cy - 2), QPoint(cx, cy + 2)})
                                  : QPolygon({QPoint(cx - 3, cy + 2), QPoint(cx + 3, cy + 2), QPoint(cx, cy - 2)});
        p.setBrush(Qt::black);
        p.drawPolygon(tri);
        // Without this the next chip's drawRect() would fill it with black.
        p.setBrush(Qt::NoBrush);
    }
}

void GridGroupBox::mousePressEvent(QMouseEvent* e)
{
    for (const auto& [col, r] : chips()) {
        if (!r.contains(e->position().toPoint()))
            continue;
        if (e->button() == Qt::RightButton) {
            // popup() returns at once, so the menu must live on the heap; it deletes itself when
            // closed.
            auto* menu = new QMenu(this);
            menu->setAttribute(Qt::WA_DeleteOnClose);
            // Before C++20 a lambda cannot capture a structured binding, hence the plain copy.
            GridColumn* c = col;
            menu->addAction(QStringLiteral("取消分组"), this, [this, c] { view_->ungroup(c); });
            menu->popup(e->globalPosition().toPoint());
        } else {
            // Whatever is not descending becomes descending, so the first click on an unsorted
            // group sorts it downwards and the next one upwards.
            view_->sortBy(col, col->sortOrder() == SortOrder::Descending ? SortOrder::Ascending : SortOrder::Descending,
                          true);
        }
        return;
    }
}

// Drags without a column are not accepted, so Qt never offers their drop to this box.
void GridGroupBox::dragEnterEvent(QDragEnterEvent* e)
{
    if (e->mimeData()->hasFormat(QLatin1String(kColumnMime)))
        e->acceptProposedAction();
}

void GridGroupBox::dropEvent(QDropEvent* e)
{
    const int i = e->mimeData()->data(QLatin1String(kColumnMime)).toInt();
    // An index for which the view has no column groups nothing.
    if (GridColumn* c = view_->column(i)) {
        view_->groupBy(c);
        e->acceptProposedAction();
    }
}

// ================================================================ delegate

GridDelegate::GridDelegate(GridTableView* view) : QStyledItemDelegate(view), view_(view) {}

// Both paint() and editorEvent() take the box from here, so the click area follows the drawing. A
// cell at left 0 with centre y 10 and level 2 gives x 36 and y 6. The odd size of 9 leaves a
// middle pixel for the sign.
QRect GridDelegate::expanderRect(const QRect& cell, int level)
{
    return QRect(cell.left() + 4 + level * 16, cell.center().y() - 4, 9, 9);
}

// Group rows and check boxes are drawn by hand and the rest goes to the base class. Group rows
// come first, because the editor kind of a column means nothing on them.
void GridDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const GridRowKind kind = rowKind(index);
    if (kind == GridRowKind::Group) {
        const int level = index.data(GridModel::LevelRole).toInt();
        const bool expanded = index.data(GridModel::ExpandedRole).toBool();
        const bool selected = option.state & QStyle::State_Selected;
        p->save();
        p->fillRect(option.rect, selected ? option.palette.color(QPalette::Highlight)
                                          : index.data(Qt::BackgroundRole).value<QBrush>().color());
        const QRect box = expanderRect(option.rect, level);
        p->setPen(Qt::darkGray);
        p->fillRect(box, Qt::white);
        p->drawRect(box);
        p->setPen(Qt::black);
        // The horizontal stroke is always there; the vertical one turns the minus of an open group
        // into the plus of a closed one.
        p->drawLine(box.left() + 2, box.center().y(), box.right() - 2, box.center().y());
        if (!expanded)
            p->drawLine(box.center().x(), box.top() + 2, box.center().x(), box.bottom() - 2);
        QFont f = option.font;
        f.setBold(true);
        p->setFont(f);
        p->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        // adjusted() takes offsets while box.right() is a position, so the cell's left edge is
        // subtracted. For a cell at 100 and level 0 the box ends at 112, the offset is 18 and the
        // text starts at 118.
        const QRect textRect = option.rect.adjusted(box.right() + 6 - option.rect.left(), 0, -4, 0);
        p->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                    QFontMetrics(f).elidedText(index.data().toString(), Qt::ElideRight, textRect.width()));
        p->setPen(QColor(0xC0, 0xC0, 0xC0));
        p->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        p->restore();
        return;
    }
    const GridColumn* c = view_->column(index.column());
    if (kind == GridRowKind::Data && c && c->editor() == EditorKind::CheckBox) {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        // With indicator and text removed, the style draws the cell's background and selection,
        // and the box can then be centred by hand instead of standing beside the text.
        opt.features &= ~QStyleOptionViewItem::HasCheckIndicator;
        opt.text.clear();
        const QWidget* w = option.widget;
        QStyle* st = w ? w->style() : QApplication::style();
        st->drawControl(QStyle::CE_ItemViewItem, &opt, p, w);
        QStyleOptionButton cb;
        cb.rect = QRect(0, 0, 13, 13);
        cb.rect.moveCenter(option.rect.center());
        // Only Checked shows a mark; a missing or partly checked state looks empty.
        cb.state = QStyle::State_Enabled
                   | (index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off);
        st->drawPrimitive(QStyle::PE_IndicatorCheckBox, &cb, p, w);
        return;
    }
    QStyledItemDelegate::paint(p, option, index);
}

bool GridDelegate::editorEvent(QEvent* e, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                               const QModelIndex& index)
{
    const GridRowKind kind = rowKind(index);
    if (kind == GridRowKind::Group) {
        if (e->type() == QEvent::MouseButtonPress) {
            auto* me = static_cast<QMouseEvent*>(e);
            const int level = index.data(GridModel::LevelRole).toInt();
            // The 9 pixel box takes clicks 3 pixels further out on each side, so the target is 15
            // by 15.
            if (me->button() == Qt::LeftButton
                && expanderRect(option.rect, level).adjusted(-3, -3, 3, 3).contains(me->position().toPoint())) {
                // Not inside the view's mouse handling: expanding rebuilds the rows.
                const int row = index.row();
                const bool on = !index.data(GridModel::ExpandedRole).toBool();
                // The row number and the wanted state are copied now, since an index must not be
                // kept across a rebuild of the rows. With view_ as context, Qt drops the call if
                // the view is gone by then.
                QMetaObject::invokeMethod(view_, [v = view_, row, on] { v->setExpanded(row, on); }, Qt::QueuedConnection);
                return true;
            }
        }
        return false;
    }
    const GridColumn* c = view_->column(index.column());
    if (kind != GridRowKind::Data || !c || c->editor() != EditorKind::CheckBox)
        return QStyledItemDelegate::editorEvent(e, model, option, index);
    // A cell the model does not mark as checkable ignores clicks and keys.
    if (!(index.flags() & Qt::ItemIsUserCheckable))
        return false;
    bool toggle = false;
    if (e->type() == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(e);
        // A click anywhere in the cell counts, not just on the drawn box.
        toggle = me->button() == Qt::LeftButton && option.rect.contains(me->position().toPoint());
    } else if (e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        toggle = k == Qt::Key_Space || k == Qt::Key_Select;
    }
    // A double click is reported as handled, so the view does not take it as a wish to edit. The
    // releases before and after it each toggle, so the value ends as it began.
    if (!toggle)
        return e->type() == QEvent::MouseButtonDblClick;
    const bool on = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    return model->setData(index, on ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    GridColumn* c = view_->column(index.column());
    if (!c)
        return nullptr;
    QWidget* w = nullptr;
    switch (c->editor()) {
    case EditorKind::CheckBox:
        // Null tells the view to open no editor: check boxes are changed in place by
        // editorEvent().
        return nullptr;
    case EditorKind::Text:
        w = new Edit(parent);
        break;
    case EditorKind::Number: {
        // No validator: typed text reaches the model, which names what is no number.
        auto* e = new Edit(parent);
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        w = e;
        break;
    }
    case EditorKind::Date:
        w = new GridDateEdit(parent);
        break;
    case EditorKind::DropDownList:
    case EditorKind::ComboBox: {
        auto* cb = new ComboBox(parent);
        // Only the ComboBox kind allows typing; a DropDownList is held to the column's items.
        cb->setEditable(c->editor() == EditorKind::ComboBox);
        cb->addItems(c->items());
        w = cb;
        break;
    }
    case EditorKind::Button: {
        auto* be = new ButtonEdit(parent);
        be->setReadOnly(c->spec().buttonOnly);
        // Passes the number of the pressed button on together with its column. The connection ends
        // with the editor, which is the sender.
        connect(be, &ButtonEdit::buttonClicked, view_, [v = view_, c](int i) { emit v->buttonClicked(c, i); });
        w = be;
        break;
    }
    }
    w->setObjectName(c->objectName() + QStringLiteral("Editor"));
    Q_UNUSED(option);
    return w;
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const QVariant v = index.data(Qt::EditRole);
    const GridColumn* c = view_->column(index.column());
    QString text;
    // A null value shows as empty text in each kind of editor.
    if (v.isValid() && !v.isNull()) {
        if (v.typeId() == QMetaType::QDateTime)
            text = v.toDateTime().toString(QString::fromLatin1(kDateFormat));
        else if (v.typeId() == QMetaType::Double)
            text = QString::number(v.toDouble(), 'g', 15);
        else
            text = v.toString();
    }
    switch (c->editor()) {
    case EditorKind::Date:
        static_cast<GridDateEdit*>(editor)->setDateText(text);
        break;
    case EditorKind::DropDownList:
    case EditorKind::ComboBox:
        static_cast<ComboBox*>(editor)->setText(text);
        break;
    case EditorKind::CheckBox:
        break;
    default:
        // Text, Number and Button editors end up here. The cast is unchecked, so an editor for a
        // new kind must be a QLineEdit or have a case of its own.
        static_cast<QLineEdit*>(editor)->setText(text);
        break;
    }
}

// Returns nothing, so a refusal is reported through the view's commitFailed_. The delegate only
// raises that flag and never lowers it. Unchanged text leaves quietly without raising it.
void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    const GridColumn* c = view_->column(index.column());
    QVariant v;
    switch (c->editor()) {
    case EditorKind::Date: {
        // Text that is no date is refused with a word to the operator, never dropped in silence.
        const auto* de = static_cast<GridDateEdit*>(editor);
        if (!de->isReadable()) {
            showMessage(notADateMessage(de->text()));
            view_->commitFailed_ = true;
            return;
        }
        const QString t = de->dateText();
        // An emptied date is stored as null, whereas the text kinds pass an empty string on.
        v = t.isEmpty() ? QVariant() : QVariant(t);
        break;
    }
    case EditorKind::DropDownList:
    case EditorKind::ComboBox:
        v = static_cast<ComboBox*>(editor)->text();
        break;
    case EditorKind::CheckBox:
        return;
    default:
        v = static_cast<QLineEdit*>(editor)->text();
        break;
    }
    // Unchanged text is not written, so leaving a cell does not touch the row.
    const QVariant old = index.data(Qt::EditRole);
    QString oldText;
    if (old.isValid() && !old.isNull())
        oldText = old.typeId() == QMetaType::QDateTime ? old.toDateTime().toString(QString::fromLatin1(kDateFormat))
                  : old.typeId() == QMetaType::Double  ? QString::number(old.toDouble(), 'g', 15)
                                                       : old.toString();
    // Null against null is no change, nor is empty text in a cell that was null. Otherwise texts
    // are compared: for 98.5, "98.5" is skipped but "98.50" is written. A cleared date is null
    // against a value, so it is written too.
    if ((v.isNull() && (old.isNull() || !old.isValid())) || (!v.isNull() && v.toString() == oldText))
        return;
    if (!model->setData(index, v, Qt::EditRole))
        view_->commitFailed_ = true;
}

}  // namespace ui
