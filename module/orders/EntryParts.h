#pragma once
// What the header-and-lines entry dialogs of the orders (contracts, production orders,
// sample orders) do alike: find a bound header control, load and copy the lines, and save
// in one transaction that hands keys to the screen only once committed.
#include "module/common/EditStamp.h"
#include "platform/data/Connection.h"
#include "platform/ui/Dialogs.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace db {
class DataSet;
class Query;
}  // namespace db

namespace db {
class Record;
}

namespace ui {
class GridTableView;
}

namespace orderentry {

// The control of box bound to the column name (Tag 2, name compared case-insensitively), or null.
QWidget* BoundControl(QWidget* box, const QString& name);

// Makes lines a working copy of the open query and shows it in view.
void LoadLines(db::Query& query, db::DataSet& lines, ui::GridTableView* view);

// A copy is saved as new: its lines lose the keys of the rows they were read from.
void DropLineKeys(db::DataSet& lines);

// After a commit: row r gets lineKeys[r] and the header's key.
void HandBackKeys(db::DataSet& lines, const QStringList& lineKeys, const QString& mainKey);

// The save's transaction. A failed save rolls back and puts the screen back as it was
// before the save (undo), so no key or number is left on it that the database does not hold.
class SaveTransaction {
public:
    SaveTransaction(db::Connection& conn, std::function<void()> undo);
    SaveTransaction(const SaveTransaction&) = delete;
    SaveTransaction& operator=(const SaveTransaction&) = delete;

    // Rolls back (once), undoes the screen, shows message when given; always false, so a
    // save step can end with `return tx.fail(...)`.
    bool fail(const QString& message = {});
    void commit();
    // Commits with the stamps of the heads written read by the commit (EditStamp).
    void commitWith(EditStamp& stamp, const QStringList& heads);
    db::Connection& connection() const { return conn_; }

private:
    db::Connection& conn_;
    db::Transaction tx_;
    std::function<void()> undo_;
    bool ended_ = false;
};


// Where an entry's lines go.
struct LineTable {
    QString table;    // keyed by MainId and SubId
    QString counter;  // the counter that numbers new lines, by the name it knows them under
    QString prefix;   // of a new line's key
    QString copyFailedMessage;  // when a cell cannot be written; empty: the copy has said why
    int length = 4;             // digits of a new line's number
    // A saved line whose row another station deleted meanwhile is refused with this text:
    // writing it again would bring back a line that station let go.
    QString goneMessage = ui::kRowGone;
};

// Writes every row of lines (shown in view) under mainKey inside tx: a row without a key
// draws one, a saved row is updated; extra sets on each record what the grid does not carry
// (lines stands on that row). The keys in row order, or nothing after tx.fail.
std::optional<QStringList> WriteLines(SaveTransaction& tx, db::Query& counterQuery, ui::GridTableView* view,
                                      db::DataSet& lines, const QString& mainKey, const LineTable& table,
                                      const std::function<void(db::Record&)>& extra);

}  // namespace orderentry
