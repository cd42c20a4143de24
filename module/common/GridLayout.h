#pragma once
// Grid layouts kept per screen beside the host program, and the group summaries every
// restored list gets.
//
// A layout file is Layout/<folder>/<name>.dbg in the host folder (the folder text as given,
// the name trimmed): a UTF-8 INI text holding, per column, its place, visibility, width,
// sorting and grouping (and for banded views its band and the bands). Filters and
// summaries are not stored.
#include "platform/ui/grid/Grid.h"

QString GridLayoutFile(const QString& name, const QString& folder);

// Restores the view from its file when there is one: columns the file does not know keep
// their settings and place, columns of the file the view lacks are not created. Then, file
// or not, SetupGroupSummaries.
void RestoreGridLayout(const QString& name, ui::GridTableView* view, const QString& folder);
// Writes the file anew, creating its folder; false when it cannot be written.
bool SaveGridLayout(const QString& name, ui::GridTableView* view, const QString& folder);

// The same for banded views, bands included; restoring creates the columns of the file the
// view lacks, and sets up no group summaries.
void RestoreBandedGridLayout(const QString& name, ui::GridBandedTableView* view, const QString& folder);
bool SaveBandedGridLayout(const QString& name, ui::GridBandedTableView* view, const QString& folder);

// Adds one summary group to the view (every call adds one). For each visible column, in
// order: a sum footer gives a group-row item "<caption>小计=#,0.0" and turns the column's
// group-footer summary into a sum formatted "#,0.00" (which replaces a "0"/"1" marker kept
// in that format); a count footer gives a count item and a count group-footer summary
// (its format, and so its marker, stays); any other column is linked to the group, so that
// grouping by it shows the group's items.
void SetupGroupSummaries(ui::GridTableView* view);
