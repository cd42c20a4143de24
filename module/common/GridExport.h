#pragma once
// Grid export to Excel workbooks (.xlsx): a whole grid as the operator sees it, or the
// columns the operator ticks in TfrmSelExportField, whose choice is remembered per export
// name in FieldExportSet/<name>.INI beside the host program.
#include <QString>

namespace db {
class DataSet;
class Query;
}  // namespace db

namespace ui {
class Grid;
class GridTableView;
}  // namespace ui

// Messages of the export, all titled "提示信息".
inline const QString kExportDone = QStringLiteral("成功导出!");
inline const QString kExportFailed = QStringLiteral("创建失败,源文件可能处于编辑状态!");
inline const QString kExportNoGrid = QStringLiteral("导出失败!");

// The save dialog's filter and the extension added to a name chosen without one.
inline const QString kExportFilter = QStringLiteral("xlsx(*.xlsx);;全部(*.*)");
inline const QString kExportReplace = QStringLiteral("文件%1已存在，是否替换？");
inline const QString kExportExtension = QStringLiteral("xlsx");

// Choice file: section "导出设置", key "导出字段", value "Begin" then "/caption" per ticked column.
inline const QString kExportSetSection = QStringLiteral("导出设置");
inline const QString kExportSetKey = QStringLiteral("导出字段");

// Host folder + "FieldExportSet/" + trimmed export name + ".INI".
QString ExportFieldSetFile(const QString& exportName);

// Asks for a file name (the default one offered), writes the grid's view to it and tells
// the operator how it went. With no grid the operator is told the export failed.
void ExportGridToXls(const QString& defaultFileName, ui::Grid* grid);
void ExportGridToXls(const QString& defaultFileName, ui::GridTableView* view);

// Writes the view as shown to an .xlsx file without asking anything: the visible columns
// in their order (band captions above them in a banded view), every row with all groups
// expanded, group footers, and the footer row when the view shows one. Numbers and dates
// are written as such. False, with the reason in error, when the file cannot be written.
bool WriteGridToXlsx(const QString& path, const ui::GridTableView& view, QString* error = nullptr);

// Lets the operator pick the columns of view to export over every row of query (the list's
// in-memory filter does not apply) and remembers the choice under exportName. Does nothing
// when the query is closed or empty; a failure while preparing the dialog is silent.
void ExportWithFieldSelection(ui::GridTableView* view, db::Query& query, const QString& exportName);
// The same over every stored row of a working copy, whatever its filter shows.
void ExportWithFieldSelection(ui::GridTableView* view, db::DataSet& rows, const QString& exportName);
