#pragma once
// What the order and contract lists do alike around their own queries: the order-date
// range and the filter edits of Panel1, the working copy of the list query, the panel's
// filter over that copy, and reading a print template.
#include "platform/ui/Builder.h"

#include <functional>
#include <initializer_list>

namespace db {
class DataSet;
class Query;
}  // namespace db

namespace report {
class Report;
}

namespace ui {
class Grid;
}

namespace orderlist {

// Tags of Panel1's filter edits: an exact match, or a contains-match on the column of the edit's name.
constexpr int kExactTag = 1;
constexpr int kContainsTag = 2;

struct DateRange {
    ui::DatePicker* beg = nullptr;
    ui::DatePicker* end = nullptr;
};
// "制单日期 BegDate - EndDate" (or another caption) at the panel's top left, both shown as "yyyy-MM-dd".
DateRange AddDateRange(ui::Builder& panel, const QString& caption = QStringLiteral("制单日期"));

// A contains-filter edit at a fixed place, its caption on its left.
struct PlacedFilter {
    ui::Edit** edit;
    const char* name;
    const char* caption;
    int x, y;
};
// Every edit calls onChange (guarded, in context) when its text changes.
void AddPlacedFilters(ui::Builder& panel, std::initializer_list<PlacedFilter> filters, int labelWidth,
                      QObject* context, const std::function<void()>& onChange);

struct GridPair {
    ui::Grid* top = nullptr;     // cxGrid1
    ui::Grid* bottom = nullptr;  // cxGrid2
};
// cxGrid1 over cxGrid2 in a vertical splitter filling the rest of the form, sharing its
// height topShare : bottomShare.
GridPair AddSplitGrids(ui::Builder& form, int topShare, int bottomShare);

// Makes rows the working copy of the open query, redrawn once at the end.
void FillWorkingCopy(db::Query& query, db::DataSet& rows);

// Lists through a procedure taking the order-date range and a further condition: rows,
// unfiltered first, become the working copy of what it returns.
void ListByProcedure(db::Query& query, db::DataSet& rows, const QString& procedure, const QString& begDate,
                     const QString& endDate, const QString& wsql);

// Narrows rows to what the panel's filter edits hold and goes to the first of them.
void FilterByPanel(QWidget* panel, db::DataSet& rows);

// Reads a print template into rpt; a missing or malformed one is told to the operator.
bool LoadTemplate(report::Report& rpt, const QString& path);

}  // namespace orderlist
