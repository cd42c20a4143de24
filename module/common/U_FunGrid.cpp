// The row functions of entry grids: copying a grid row into a record, duplicating a row and
// filling a column down.
#include "module/common/U_Fun.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/grid/Grid.h"
#include "platform/ui/grid/GridColumn.h"

namespace {

const QString kRowCopyFailed = QStringLiteral("设置Cds保存信息失败!");

bool reportRowCopyFailure()
{
    ui::showMessage(kRowCopyFailed, ui::kTitleHint);
    return false;
}

}  // namespace

// The row to copy is the one rows stands on; the view only supplies the columns. A missing field
// raises an error that ends the loop, and fields already set in record keep their new values, so
// the false result has to stop the caller's save.
bool CopyGridRowToRecord(db::Record& record, ui::GridTableView* view, db::DataSet& rows, const QString&, int tag)
{
    try {
        for (int i = 0; i < view->columnCount(); ++i) {
            const ui::GridColumn* c = view->column(i);
            if (c->tag() != tag || !c->isVisible())
                continue;
            // Marker "1" holds back only the cell's own field. The companion below is still
            // copied, so such a column can show a name while just its code is stored.
            if (c->saveMarker().trimmed() != u"1") {
                const QString f = c->fieldName();
                const db::DataField cell = rows.field(f);
                record.setValue(f, cell.trimmed().isEmpty() ? QVariant() : cell.value());
            }
            // The companion follows its cell: a cleared name clears the code beside it, or
            // the record would keep a code whose name is gone.
            const QString g = c->groupFormat().trimmed();
            if (!g.isEmpty()) {
                const db::DataField companion = rows.field(g);
                // Either side being blank clears the companion: name "Red" with a blank code gives
                // NULL, and so does a blank name beside code "01".
                const bool cleared = rows.field(c->fieldName()).trimmed().isEmpty() || companion.trimmed().isEmpty();
                record.setValue(g, cleared ? QVariant() : companion.value());
            }
        }
        return true;
    } catch (const std::exception&) {
        return reportRowCopyFailure();
    }
}

bool CopyGridRowToRecordZeroDefault(db::Record& record, ui::GridTableView* view, db::DataSet& rows, const QString&,
                                    int tag)
{
    try {
        for (int i = 0; i < view->columnCount(); ++i) {
            const ui::GridColumn* c = view->column(i);
            // A column bound to no field has an empty name and is skipped, as there is nothing to
            // read or write.
            const QString f = c->fieldName().trimmed();
            if (c->tag() != tag || f.isEmpty())
                continue;
            const db::DataField cell = rows.field(f);
            // A blank cell with marker "0" stores the number 0; with another marker, "1" included,
            // it stores NULL.
            if (!cell.trimmed().isEmpty())
                record.setValue(f, cell.value());
            else if (c->saveMarker().trimmed() == u"0")
                record.setValue(f, 0);
            else
                record.setValue(f, QVariant());
        }
        return true;
    } catch (const std::exception&) {
        return reportRowCopyFailure();
    }
}

void DuplicateGridRow(ui::GridTableView* view, db::DataSet& rows)
{
    if (rows.isEmpty()) {
        rows.append();
        rows.post();
        return;
    }
    // Views used with it have at most 51 columns.
    const int n = qMin(view->columnCount(), 51);
    // The texts are collected before the append, because afterwards rows.field reads the new row.
    QList<QPair<QString, QString>> texts;
    for (int i = 0; i < n; ++i) {
        const QString f = view->column(i)->fieldName();
        if (!f.isEmpty() && rows.hasField(f))
            texts.append({f, rows.field(f).trimmed()});
    }
    rows.append();
    for (const auto& [f, text] : texts)
        if (!text.isEmpty())
            rows.field(f).setValue(text);
    rows.post();
}

// Both values are read once before the loop moves off the focused row. A blank focused cell
// therefore writes NULL down the whole column, and a blank companion does the same in its own.
void FillColumnDown(ui::GridTableView* view, db::DataSet& rows)
{
    const ui::GridColumn* c = view->focusedColumn();
    if (!c || rows.isEmpty())
        return;
    const QString f = c->fieldName();
    const QString g = c->groupFormat().trimmed();
    const QString v = rows.field(f).trimmed();
    const QString w = g.isEmpty() ? QString() : rows.field(g).trimmed();
    // Lives until the function returns, so it also covers a post that throws halfway.
    db::DataSet::DisplaySuspender quiet(rows);
    for (rows.first(); !rows.eof(); rows.next()) {
        rows.edit();
        rows.field(f).setValue(v.isEmpty() ? QVariant() : QVariant(v));
        if (!g.isEmpty())
            rows.field(g).setValue(w.isEmpty() ? QVariant() : QVariant(w));
        rows.post();
    }
}
