#pragma once
// The movement screens of purchasing: a read-only list of records (Order_Main, Tv1) above
// an editable grid of movement rows of the focused record (MoveRows, shown by the lower
// view). The differences between the screens are data (MovementDesign); each screen adds
// its own rules through the hooks below. A design without lower columns is a query: the
// list alone, with the same panel, search, footer and layout.
//
// What the base keeps for every screen:
// - The movement rows belong to the record they were loaded for (Source()), whatever the
//   list's focus does afterwards; a confirm or delete always works on that record.
// - Rows added or edited and not yet confirmed are never dropped silently: moving to
//   another record or reloading the list asks first; "No" keeps the rows and goes back.
// - A confirm runs in one transaction. Keys drawn during it reach the grid rows only after
//   the commit, so a confirm that rolls back leaves the rows as they were and the next one
//   draws fresh numbers.
#include "module/common/MoneyLedger.h"
#include "platform/data/DataSet.h"
#include "platform/data/Query.h"
#include "platform/data/Record.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/grid/Grid.h"

#include <QHash>
#include <QVariant>

#include <optional>

struct MovementFilter {
    const char* name;     // the edit's name, also the filtered column
    const char* caption;
    int width = 100;
};

struct MovementDesign {
    QString formName;
    QString caption;
    QString layoutFolder = QStringLiteral("指示单管理");
    QString upperLayout;  // layout names of the two views; empty upper: caption + upperView
    QString lowerLayout;
    QString dateLabel = QStringLiteral("登记日期");  // empty: the list has no date range
    int daysBack = 7;  // BegDate = server date − daysBack
    QList<MovementFilter> filters;  // Panel1, contains-match (Tag 2)
    int filtersPerLine = 0;         // 0: all in one line
    QString searchEdit;             // the filter edit whose Enter searches by contract number
    QStringList searchAlso;         // edits whose Enter runs the same search (searchEdit's text)
    int searchMinBytes = 3;         // the search runs above this length (code page bytes)
    bool searchUntrimmed = false;   // the length is taken before trimming
    QString upperView = QStringLiteral("Tv1");
    QList<ui::ColumnSpec> upperColumns;
    QString exportName;  // 导出 writes the list under this name; empty: no 导出
    QString sourceKey;  // the list's column naming the record whose rows are shown
    QString lowerGrid = QStringLiteral("cxGrid2");
    QString lowerView = QStringLiteral("Tv2");
    QString lowerData = QStringLiteral("ClientDataSet2");
    QList<ui::ColumnSpec> lowerColumns;
    QString rowKey;           // key column of a movement row
    QStringList nonNegative;  // quantity and piece columns a confirm refuses below zero
    QString confirmName;      // the confirm button
    QString confirmCaption;
    bool fillDown = false;    // "一键替换"
    bool askKeylessDelete = true;  // rows never confirmed are removed without asking when false
    QString confirmError = QStringLiteral("操作异常！");  // a database error in a confirm
    QString deleteError;      // a database error in a delete
};

inline const QString kMoveAskDelete = QStringLiteral("确定要删除数据吗？");
inline const QString kMoveDone = QStringLiteral("操作成功！");
inline const QString kMoveAskDrop = QStringLiteral("明细有未确定的修改，放弃这些修改吗？");

class TfrmMovementBase;

// One confirm or delete in its transaction: the connection, the ledger and the keys drawn.
class MovementRun {
public:
    MovementRun(TfrmMovementBase& form, db::Connection& conn);
    db::Connection& conn;
    MoneyLedger ledger;
    // Draws a number; false after the message (the run then fails).
    bool Draw(QString& key, const QString& prefix, const QString& table, int length, const QString& noNumber);
    // The stored record of a movement row opened for writing: edited when the row's key
    // (keyField, in the grid and the table) finds it; a row without a key gets a number
    // drawn with prefix and is appended. The key comes back in key; false after the message
    // when no number could be drawn or the keyed row is no longer stored.
    bool OpenRow(db::Record& rec, int row, const QString& table, const QString& keyField, const QString& prefix,
                 const QString& noNumber, QString& key);
    // The key a movement row gets once the run commits.
    void SetRowKey(int row, const QString& key);
    // Ends the run: rolled back, message shown.
    bool Fail(const QString& message);

private:
    friend class TfrmMovementBase;
    TfrmMovementBase& form_;
    QHash<int, QString> keys_;
    QString failure_;
    bool failed_ = false;
};

class TfrmMovementBase : public ui::Form {
    Q_OBJECT
public:
    ~TfrmMovementBase() override;

    db::Query ADOQueryMain;
    db::Query ADOQueryCmd;
    db::Query ADOQueryTemp;
    db::DataSet Order_Main;
    db::DataSet MoveRows;  // named ClientDataSet2 or ClientDataSet3 by the design

    ui::ToolBar* ToolBar1 = nullptr;
    QAction* TBRafresh = nullptr;
    QAction* TBFind = nullptr;
    QAction* TBExport = nullptr;  // when the design exports
    QAction* TBClose = nullptr;
    ui::Panel* Panel1 = nullptr;
    ui::DatePicker* BegDate = nullptr;  // null without a date range
    ui::DatePicker* EndDate = nullptr;
    ui::Grid* cxGrid1 = nullptr;
    ui::GridTableView* Tv1 = nullptr;
    ui::Panel* Panel2 = nullptr;  // the lower part; null for a query
    ui::ToolBar* ToolBar2 = nullptr;
    QAction* ToolButton8 = nullptr;  // 增行
    QAction* ToolButton9 = nullptr;  // 删行
    QAction* ConfirmButton = nullptr;
    QAction* ToolButton1 = nullptr;  // 一键替换, when the design has it
    ui::Grid* LowerGrid = nullptr;
    ui::GridTableView* RowsView = nullptr;

    const MovementDesign& design() const { return design_; }
    ui::Edit* filterEdit(const QString& name) const;
    bool HasRows() const { return !design_.lowerColumns.isEmpty(); }

    // Handlers.
    void FormShow() override;
    void TBRafreshClick();
    void TBFindClick();
    void SearchKeyPress();  // Enter in the search edit
    void TBExportClick();
    void ToolButton2Click();  // 增行
    void ToolButton3Click();  // 删行
    void ConfirmClick();
    void ToolButton1Click();  // 一键替换
    void TBCloseClick();

    // The record the movement rows were loaded for; empty before the first load.
    QString SourceKey() const { return sourceKey_; }
    QString Source(const QString& field) const;
    double SourceNumber(const QString& field) const;
    // The refusal of the first row holding a quantity or pieces below zero, or empty.
    QString NegativeRows() const;
    // Rows added or edited since they were loaded or confirmed.
    bool HasUnconfirmedRows() const { return unconfirmed_; }
    // Loads the rows of the list's focused record (asks first when rows are unconfirmed).
    void LoadRowsOfFocused();

    // Row helpers on MoveRows.
    QString RowText(int row, const QString& field) const;
    double RowNumber(int row, const QString& field) const;
    bool RowEmpty(int row, const QString& field) const;
    // The first row where the field is empty (NULL or blank), -1 when none.
    int FirstEmpty(const QString& field) const;

protected:
    TfrmMovementBase(const MovementDesign& design, QWidget* owner);

    // ---- the screen's rules
    // Opens ADOQueryMain with the list: the date range, or the contract-number search.
    virtual void OpenList(const std::optional<QString>& search) = 0;
    // The statement reading the rows of a record; :Key is the record's sourceKey.
    virtual QString RowsSql() const { return {}; }
    // 增行 (the list has a focused record).
    virtual void AddRows() {}
    // The first refusal of the rows before anything is written, or empty.
    virtual QString CheckRows() { return {}; }
    // Writes every row; false after run.Fail().
    virtual bool ConfirmRows(MovementRun& run) { (void)run; return false; }
    // Before the delete question: a refusal or empty.
    virtual QString RefuseDelete(int row) { (void)row; return {}; }
    // Deletes the row's records; false after run.Fail().
    virtual bool DeleteRow(MovementRun& run, int row) { (void)run; (void)row; return false; }
    // After a row value was typed (the column's editCommitted).
    virtual void RowEdited(const QString& field, int row) { (void)field; (void)row; }
    // The lower grid's button column was clicked.
    virtual void RowButton(const QString& field) { (void)field; }

    // Opens ADOQueryMain with a contract list procedure (:MainId,:WSql): the contracts whose
    // number contains the search, or those filled in the date range; `also` follows either.
    void OpenContractList(const QString& proc, const std::optional<QString>& search, const QString& also = {});
    // The date range as the procedures take it: "yyyy-MM-dd", the end the day after EndDate.
    QString RangeBegin() const;
    QString RangeEnd() const;

    // Sets a value of a row and posts it.
    void SetRowValue(int row, const QString& field, const QVariant& value);
    // Appends a row with the given values.
    void AppendRow(const QList<QPair<QString, QVariant>>& values);
    // The supplier picker; the picked name, none when cancelled.
    std::optional<QString> PickSupplier();

private:
    friend class MovementRun;
    void loadList(const std::optional<QString>& search);
    void loadRows(const QString& key);
    void focusedChanged();
    bool mayDropRows();
    QString focusedKey() const;
    void noteEdited();
    QString upperLayoutName() const;

    const MovementDesign& design_;
    QHash<QString, QVariant> source_;  // the loaded record's values, by lower-case column
    QString sourceKey_;
    bool unconfirmed_ = false;
    bool quiet_ = false;  // loading: changes are not the operator's
    bool returning_ = false;
};
