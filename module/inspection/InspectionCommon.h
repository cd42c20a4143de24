#pragma once
// What the inspection screens share: the session's connection, stored numbers as the
// entry fields show them, grid columns declared as rows of a table, and the busy panel
// shown while a long operation runs.
#include "platform/data/Query.h"
#include "platform/ui/grid/GridColumn.h"

#include <initializer_list>

class TMovePanel;

// The shared connection of the data module; a DbError before the module is connected.
db::Connection& InspectionLink();

// A stored number in its shortest form; NULL shows nothing.
QString StoredNumberText(const db::Field& f);

struct InspectionCol {
    const char* caption;
    const char* field;
    int width = 70;
    bool sum = false;  // footer sum
};
// Read-only list columns named <prefix><field>; fields ending in "Date" show dates.
QList<ui::ColumnSpec> InspectionColumns(const char* prefix, std::initializer_list<InspectionCol> cols);

// Shows the panel for its lifetime, whatever ends the operation.
class BusyPanel {
public:
    explicit BusyPanel(TMovePanel* panel);
    ~BusyPanel();
    BusyPanel(const BusyPanel&) = delete;
    BusyPanel& operator=(const BusyPanel&) = delete;

private:
    TMovePanel* panel_;
};
