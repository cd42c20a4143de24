#pragma once
// Common functions every screen is built from: binders between header controls and the
// current record, the working copy of a list with its in-memory filter, serial numbers,
// the server clock and combo fillers. They keep no state; each works on what it is handed.
//
// Binders select the direct children of a container (the contents of a scroll box) whose
// Tag equals the given tag; a control's name is its column. Code edits carry a second
// value, CodeText; a Hint without "/" names the column of that code, a Hint with "/" is a
// dictionary list ("BankNo/银行账号") and names no column. A tagged control whose column
// does not exist raises the data layer's error to the caller, whose save then rolls back.
#include "platform/data/DataSet.h"
#include "platform/data/Record.h"

#include <QDate>
#include <QDateTime>

class QComboBox;
class QWidget;
namespace ui {
class GridTableView;
}

// The date a failed clock read returns: day 0 of the original date arithmetic.
inline const QDate kZeroDate(1899, 12, 30);

// ---- Binders between header controls and the current record

// Blank single-line edits are written as NULL, unticked date pickers as NULL, code edits
// write their text into their own column and their code into the Hint's column. A currency
// edit whose text is not a number raises the data layer's error ("“text”不是有效的数字！"),
// so the caller's save rolls back. tableName is kept for the callers' sake and not used.
void SaveControlsToRecordEx(db::Record& record, const QString& tableName, QWidget* container, int tag);
// The mirror of SaveControlsToRecordEx; nothing happens when the record has no row.
void LoadRecordToControlsEx(const db::Query& record, QWidget* container, int tag);

// The older pair: check boxes and currency edits are not saved, and code edits keep their
// code in the column of their name and their text in the Hint's column. Blank edits and
// unticked date pickers clear their column as in the newer pair.
void SaveControlsToRecord(db::Record& record, const QString& tableName, QWidget* container, int tag);
void LoadRecordToControls(const db::Query& record, QWidget* container, int tag);

// ---- Grid row functions
// An entry grid's columns carry two markers the row binders read: the group format names a
// companion field copied with the column (a code beside its shown name), and the save
// marker "1" leaves a column out of CopyGridRowToRecord while "0" makes
// CopyGridRowToRecordZeroDefault write 0 for an empty cell. Group summaries leave the save
// marker alone. rows is the data set under the view, on the row to copy; tableName is kept
// for the callers' sake and not used.

// Visible columns with the tag, in column order; a cleared cell clears its companion too.
// False after "设置Cds保存信息失败!".
bool CopyGridRowToRecord(db::Record& record, ui::GridTableView* view, db::DataSet& rows, const QString& tableName,
                         int tag);
// Every column with the tag, visible or not, without companions.
bool CopyGridRowToRecordZeroDefault(db::Record& record, ui::GridTableView* view, db::DataSet& rows,
                                    const QString& tableName, int tag);
// Appends a copy of the current row's non-empty cells (an empty row when there is none).
void DuplicateGridRow(ui::GridTableView* view, db::DataSet& rows);
// Copies the focused cell (and its companion) into every row: the operators' one-key replace.
void FillColumnDown(ui::GridTableView* view, db::DataSet& rows);

// ---- Working copy: every field of a result plus Sflag (text 1), Sindex (integer),
// Ssel (Boolean) and SDefNote (text 20)

// Rebuilds the target's fields from the source's and opens it empty.
void CreateCdsLike(const db::Query& source, db::DataSet& target);
void CreateCdsLike(const db::DataSet& source, db::DataSet& target);
// Appends every source row (a data set's visible rows) with Sflag "1", Sindex 1, 2, 3 …,
// Ssel false and SDefNote empty; switches the target's filter off and goes to its first
// row. An empty source leaves the target as it is.
void CopyDataSetToCds(db::Query& source, db::DataSet& target);
void CopyDataSetToCds(db::DataSet& source, db::DataSet& target);
// The same without the four extra fields.
void CreateCdsLikePlain(const db::Query& source, db::DataSet& target);
void CreateCdsLikePlain(const db::DataSet& source, db::DataSet& target);
void CopyQueryToCdsPlain(db::Query& source, db::DataSet& target);
void CopyQueryToCdsPlain(db::DataSet& source, db::DataSet& target);

// ---- Search panels

// The filter of a search panel's filled controls, joined by "and": exactTag gives
// Name='text', containsTag gives Name like '%word%' per blank-separated word (code edits
// match their text in the column Name + "Name"), Tag 99 a code prefix of a TBtnEditA.
// Quotes in the operator's text are doubled, and a typed %, _ or [ matches itself (escaped,
// the pattern followed by " escape '\'"). Empty when nothing is filled.
void BuildPanelWhere(QWidget* panel, int exactTag, int containsTag, QString& whereText);
// The same for single-line edits only, whose column is named by their Hint.
void BuildPanelWhereByHint(QWidget* panel, int exactTag, int containsTag, QString& whereText);
// Applies the filter text to the working copy; a blank text switches the filter off. A text
// the filter cannot read raises the data layer's error and leaves the filter off.
void SetQueryFilter(db::DataSet& dataSet, const QString& filterText);
// The length of a search text as the operators' code page counts it: a character outside
// ASCII counts two. Search boxes compare it, on the trimmed text, with their minimum.
int AnsiTextLength(const QString& text);
// The trimmed text when it is longer than minLength by that count, else empty: a short or
// blank-only text never searches.
QString SearchText(const QString& text, int minLength);
// Ticks (or clears) SSel on every row; the cursor ends after the last row.
void SetAllSelected(db::DataSet& rows, bool value);

// ---- Serial numbers and the server clock (the query's text is replaced)

// Draws the next number from Get_SY_MaxBH. On failure shows "无法生成流水号(prefix)",
// empties number and returns false; the caller rolls its transaction back.
bool GetNextNumber(db::Query& query, QString& number, const QString& prefix, const QString& tableName,
                   int length, int flag);
// One request of GetNextNumbers: count numbers of Get_SY_MaxBH's prefix, table, length, flag.
struct NumberRequest {
    QString prefix;
    QString tableName;
    int length = 0;
    int flag = 0;
    int count = 1;
};
// Draws the numbers of every request, in the order asked, in one statement (Get_SY_MaxBHs);
// where statements pass through to the server (SQL Server), its Get_SY_MaxBH once per number.
// Failure as GetNextNumber's, naming the prefix of the first request left short (its index
// in failed, when given); numbers is then empty.
bool GetNextNumbers(db::Query& query, const QList<NumberRequest>& requests, QStringList& numbers,
                    int* failed = nullptr);
// Where one statement chains writes (data-modifying WITH): the dated counter of prefix (an
// SQL expression) moved by count (an SQL expression) once for each row of source (none: once),
// as Get_SY_MaxBHs moves it, the day read from the database's clock once. The caller adds
// what it returns of the counter's row (MaxNo, BHDate).
QString ChainedNumberDraw(const QString& prefix, const QString& count, const QString& source = {});
// The key of number `number` (an SQL expression) of such a draw whose day is `day`: prefix,
// day, the number in at least `width` digits, as the numbering makes it.
QString ChainedNumberKey(const QString& prefix, const QString& day, const QString& number, int width);
// The server's date (no time part) and date-time; kZeroDate after showing a message when
// the clock cannot be read.
QDate GetServerDate(db::Query& query);
QDateTime GetServerDateTime(db::Query& query);

// ---- Combo boxes

// Runs sqlText and, when it returns rows, refills the combo with the trimmed Name of each,
// then an empty item (selectFirst false) or selects the first item (selectFirst true).
// Operator text reaches sqlText only as a bound parameter (params) or a quoted literal.
void FillComboFromSql(db::Query& query, QComboBox* combo, bool selectFirst, const QString& sqlText,
                      const db::Params& params = {});
// The own vat numbers of one order line's returned batches, then an empty item.
void FillAnPaiCodeCombo(const QString& subId, QComboBox* combo, db::Query& query);
// The colours of one order's lines, then an empty item.
void FillOrderColorCombo(const QString& mainId, QComboBox* combo, db::Query& query);
