#pragma once
// What the warehouse screens share: the session's connection and grid columns declared as
// rows of a table.
#include "platform/ui/grid/GridColumn.h"

namespace db {
class Connection;
}

// The shared connection of the data module; a DbError before the module is connected.
db::Connection& WarehouseLink();

#include <initializer_list>

struct WarehouseCol {
    enum Footer { None, Sum, Count };
    const char* caption;
    const char* field;
    int width = 70;
    Footer footer = None;
    const char* footerFormat = nullptr;  // default "#,0.00" for sums, "0" for counts
    const char* style = nullptr;
};

// Columns named <prefix>Column1, 2 …; the tick column SSel is a check box and the only
// editable one, every other column is read-only.
QList<ui::ColumnSpec> WarehouseColumns(const char* prefix, std::initializer_list<WarehouseCol> cols);
QList<ui::ColumnSpec> WarehouseColumns(const char* prefix, const QList<WarehouseCol>& cols);
