#pragma once
// What the header-and-lines entry dialogs of the orders (contracts, production orders,
// sample orders) do alike: find a bound header control, load and copy the lines, and save
// in one transaction that hands keys to the screen only once committed.
#include "platform/data/Connection.h"

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace db {
class DataSet;
class Query;
}  // namespace db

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

private:
    db::Transaction tx_;
    std::function<void()> undo_;
    bool ended_ = false;
};

}  // namespace orderentry
