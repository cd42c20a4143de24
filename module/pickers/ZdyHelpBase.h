#pragma once
// The shared body of the dictionary pickers over KH_Zdy: one list (Type, optionally one
// MainType sub-group), searched in memory, maintained in place (add, rename, delete) and
// picked from. TfrmZDYHelp picks one item, TfrmZDYHelpSel ticks several.
//
// Each picker works on a connection of its own, opened with the session's connection
// string: what it stores is committed by itself, never part of a save the calling screen
// may have open on the shared connection.
//
// Stored state: the list read at opening is kept (MainList) and searched without going
// back to the database; what a picker stores, renames or deletes is applied to it as well,
// so that a search never shows a deleted item, an old name, or hides a new one. A name the
// picker refuses (blank, duplicate, no number, database error) is put back to the stored
// one in the working copy, so the pick never returns a name the dictionary does not hold.
#include "platform/data/DataSet.h"
#include "platform/data/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/grid/Grid.h"

// A column of a picker's list; its other settings keep their defaults.
ui::ColumnSpec ZdyColumn(const char* name, const char* caption, const char* field, int width, bool visible = true,
                         ui::EditorKind editor = ui::EditorKind::Text);

class TfrmZDYHelpBase : public ui::Form {
    Q_OBJECT
public:
    ~TfrmZDYHelpBase() override;

    // Set by the caller before showing.
    QString ZdyType;      // list code; required
    QString ZdyCaption;   // window caption; the header row's name when the list is new
    QString ZdyNote;      // Note of every new item
    QString ZdyMainType;  // sub-group: when not blank only its items are listed and created

    db::Connection ADOConnection1;
    db::Query ADOQueryMain;  // the list
    db::Query ADOQueryTemp;  // look-ups and numbering
    db::Query ADOQueryCmd;   // writes
    db::DataSet ClientDataSet1;  // the working copy the grid shows; its current row is the pick

    ui::ToolBar* ToolBar1 = nullptr;
    QAction* ToolButton1 = nullptr;
    QAction* TBAdd = nullptr;
    QAction* TBDel = nullptr;
    QAction* TBEdit = nullptr;
    QAction* TBSave = nullptr;
    QAction* TBClose = nullptr;
    ui::Panel* Panel1 = nullptr;
    ui::Label* Label1 = nullptr;
    ui::Edit* ZDYName = nullptr;  // the search edit
    ui::Label* Label2 = nullptr;
    ui::Grid* cxGrid1 = nullptr;
    ui::GridTableView* TV1 = nullptr;
    ui::GridColumn* V1Code = nullptr;
    ui::GridColumn* V1Name = nullptr;
    ui::GridColumn* V1Note = nullptr;
    ui::GridColumn* V1OrderNo = nullptr;

    // A field of the working copy's current row, trimmed; empty when there is none.
    QString Picked(const QString& fieldName);

    void TBAddClick();
    void TBEditClick();
    void TBDelClick();
    virtual void TBCloseClick();
    void ZDYNameChange();
    // Stores the committed name of a row: a new item or a rename.
    void V1NamePropertiesEditValueChanged();

protected:
    struct Design {
        QString formName;
        QString okCaption;     // ToolButton1
        bool pinYin = false;   // the list carries ZJM, the initials searched by
        bool readOnlyStart = false;
        QList<ui::ColumnSpec> columns;
    };
    TfrmZDYHelpBase(const Design& design, QWidget* owner);

    // Reads the list into MainList and the working copy.
    void LoadList();
    // The search filter of the search edit, in the in-memory filter syntax; empty = none.
    virtual QString SearchFilter() = 0;
    // Rebuilds the working copy from MainList as filtered now.
    virtual void RebuildWorkingCopy();
    // Widens the name column so that the visible columns fill the grid.
    void FitNameColumn();
    // Ends a cell edit as focus leaving the grid does: the edited cell is stored.
    void EndCellEdit();
    // The Type and MainType conditions of the list, with their parameters.
    QString ListCondition(db::Query& q) const;
    // Puts a stored value into MainList for the item with this code (appended when absent).
    void MirrorItem(const QString& code, const QList<QPair<QString, QVariant>>& values);
    void MirrorRemove(const QString& code);
    void SetRowValue(const QString& field, const QVariant& v);  // current row of the working copy

    void FormClose() override;

    db::DataSet MainList;  // the list as stored, searched in memory

private:
    void onEditCommitted(ui::GridColumn* column, int dataRow);
    // The stored name of the current row back into the working copy.
    void RestoreStoredName();
    bool StoreName(const QString& name, QString& code);

    Design design_;
};
