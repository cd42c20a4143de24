/*
 * Loads entry lines into an editable set and writes them back row by row inside one transaction.
 * DropLineKeys turns loaded rows into new ones, and WriteLines stores the rows and returns their
 * sub keys. HandBackKeys then puts those keys into the set by row position. A failure that
 * WriteLines detects goes through SaveTransaction::fail, which ends the transaction and runs the
 * undo.
 */
#include "module/orders/EntryParts.h"

#include "module/common/U_Fun.h"
#include "platform/data/DataSet.h"
#include "platform/data/Query.h"
#include "platform/data/Record.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/grid/Grid.h"

namespace orderentry {

QWidget* BoundControl(QWidget* box, const QString& name)
{
    for (QWidget* w : ui::directControls(box))
        if (w->objectName().compare(name, Qt::CaseInsensitive) == 0 && ui::tag(w) == 2)
            return w;
    return nullptr;
}

void LoadLines(db::Query& query, db::DataSet& lines, ui::GridTableView* view)
{
    // The view is detached while the set is rebuilt, so it does not read half-copied rows.
    view->setDataSet(nullptr);
    CreateCdsLike(query, lines);
    CopyDataSetToCds(query, lines);
    view->setDataSet(&lines);
}

// WriteLines takes an empty SubId as a new line, so after this the rows are inserted under fresh
// keys.
void DropLineKeys(db::DataSet& lines)
{
    {
        db::DataSet::DisplaySuspender quiet(lines);
        for (int r = 0; r < lines.recordCount(); ++r) {
            lines.moveTo(r);
            lines.edit();
            lines.field(QStringLiteral("MainId")).setNull();
            lines.field(QStringLiteral("SubId")).setNull();
            lines.post();
        }
    }
    if (!lines.isEmpty())
        lines.first();
}

void HandBackKeys(db::DataSet& lines, const QStringList& lineKeys, const QString& mainKey)
{
    db::DataSet::DisplaySuspender quiet(lines);
    // Keys pair with rows by position, so the row order must not change after WriteLines. The
    // shorter side ends the loop: 3 keys and 2 rows fill 2 rows.
    for (int r = 0; r < lineKeys.size() && r < lines.recordCount(); ++r) {
        lines.moveTo(r);
        lines.edit();
        lines.field(QStringLiteral("SubId")).setValue(lineKeys[r]);
        lines.field(QStringLiteral("MainId")).setValue(mainKey);
        lines.post();
    }
}

SaveTransaction::SaveTransaction(db::Connection& conn, std::function<void()> undo)
    : conn_(conn), tx_(conn), undo_(std::move(undo))
{
}

bool SaveTransaction::fail(const QString& message)
{
    // After a commit attempt or an earlier fail() the rollback is skipped, but the undo and the
    // message still run.
    if (!ended_) {
        ended_ = true;
        try {
            tx_.rollback();
        } catch (const std::exception&) {
            // The connection already dropped the transaction.
        }
    }
    if (undo_)
        undo_();
    if (!message.isEmpty())
        ui::showMessage(message);
    return false;
}

void SaveTransaction::commit()
{
    // A commit that throws is not rolled back here: the transaction's end takes care of it.
    ended_ = true;
    tx_.commit();
}

void SaveTransaction::commitWith(EditStamp& stamp, const QStringList& heads)
{
    ended_ = true;
    stamp.stageWithCommit(tx_, heads);
}

// New keys are only collected here, not written to the set, so after a failure new rows still
// count as new. An empty result means fail() has already run.
std::optional<QStringList> WriteLines(SaveTransaction& tx, db::Query& counterQuery, ui::GridTableView* view,
                                      db::DataSet& lines, const QString& mainKey, const LineTable& table,
                                      const std::function<void(db::Record&)>& extra)
{
    QStringList keys;
    for (int r = 0; r < lines.recordCount(); ++r) {
        lines.moveTo(r);
        QString subId = lines.field(QStringLiteral("SubId")).trimmed();
        const bool newLine = subId.isEmpty();
        if (newLine && !GetNextNumber(counterQuery, subId, table.prefix, table.counter, table.length, 1)) {
            tx.fail(QStringLiteral("取子流水号失败！"));
            return std::nullopt;
        }
        db::Record line(tx.connection());
        if (newLine)
            line.openNew(table.table);
        else
            line.open(table.table, QStringLiteral("MainId=:m and SubId=:s"),
                      {{QStringLiteral("m"), mainKey}, {QStringLiteral("s"), subId}});
        // The stored row no longer exists under this key pair; the save stops rather than
        // inserting it again.
        if (!newLine && line.isEmpty()) {
            tx.fail(table.goneMessage.isEmpty() ? ui::kRowGone : table.goneMessage);
            return std::nullopt;
        }
        // A freshly drawn key never takes over a row that is there already.
        if (newLine)
            line.append();
        else
            line.edit();
        line.setValue(QStringLiteral("MainId"), mainKey);
        line.setValue(QStringLiteral("SubId"), subId);
        if (!CopyGridRowToRecordZeroDefault(line, view, lines, table.table, 0)) {
            tx.fail(table.copyFailedMessage);
            return std::nullopt;
        }
        // Runs after the grid copy, so values set here win over those from the grid.
        if (extra)
            extra(line);
        line.post();
        keys << subId;
    }
    return keys;
}

}  // namespace orderentry
