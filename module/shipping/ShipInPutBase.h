#pragma once
// The entry dialogs of shipping (plan, invoice, freight entrustment): one modal dialog over
// a header table and a line table. A dialog is a ShipInPutDesign (its header controls, line
// columns, tables, numbering and messages) plus the rules it overrides:
//
//   CheckBeforeSave()   the refusals before the save transaction, in the dialog's order
//   WriteHeader()       columns besides the bound controls (Filler/status, Editer/EditTime
//                       are written by the base); false (message shown) rolls the save back
//   WriteLine()         explicit line columns after the grid row was copied
//   AfterLinesSaved()   more writes inside the same transaction (ledger postings); false
//                       (message shown) rolls the save back
//   AfterLoad()         what a loaded row needs beyond the bound controls
//
// Calling protocol: create, set EditState / EditMainId / CopyMode (and SetViewOnly() for
// 查看), showModal(); mrOk after a successful save; free.
//
// Lines are replaced as a whole by a fill (ReplaceLines) and removed by "删行"; stored
// lines that left the screen are deleted by the next save, in its transaction, so closing
// without saving loses nothing.
#include "module/common/EditStamp.h"
#include "platform/data/DataSet.h"
#include "platform/data/Query.h"
#include "platform/data/Record.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/grid/Grid.h"

#include <QStringList>

class TBtnEditC;

// One header control with its label, bound to its column through Tag 2.
struct ShipHeaderField {
    enum Kind {
        Text,    // edit
        Date,    // date with a tick: unticked is an empty date
        Code,    // TBtnEditC; Hint "list/caption" picks from a dictionary, a plain Hint names
                 // the code's column; the customer edit opens the customer picker
        Memo,    // multi-line, a full row; Hint "list/caption" picks several entries by double click
        Button,  // edit with a button the dialog handles (ButtonClicked)
        Hidden,  // a memo nobody edits: loaded and written back unchanged
        Combo,   // a fixed list (items "a|b|c"); readOnly locks it
        Check,   // a tick box captioned by the label, stored as 1 or 0 (other words: WriteHeader
                 // and AfterLoad)
    };
    const char* name;
    const char* label = "";
    Kind kind = Text;
    const char* hint = nullptr;
    bool readOnly = false;  // changed through its picker only
    bool noPicker = false;  // a code edit whose up button does nothing
    const char* items = nullptr;  // Combo
};

// A line cell whose button picks from a dictionary list; noteField takes the entry's note.
struct ShipLinePick {
    QString field;
    QString zdyType;
    QString caption;
    QString noteField;
};

// A later record that points at a line; a line it counts may not leave the document.
struct ShipLineRef {
    QString countSql;  // count(*) of the records pointing at :SubId
    QString refusal;
};

// A value copied from a source row into a header control or a line column.
struct ShipFill {
    const char* to;
    const char* from;
};

struct ShipInPutDesign {
    QString formName;
    QString caption;
    QString layoutName;  // in layoutFolder; saved by "关闭"
    QString layoutFolder = QStringLiteral("生产指示单管理");
    QString headerPage = QStringLiteral("主要信息");
    QString linesPage = QStringLiteral("产品信息");
    QString mainTable;
    QString subTable;
    QString mainPrefix;
    int mainLength = 3;
    QString subPrefix;
    int subLength = 4;
    QString numberField;       // the document number, unique among the headers
    QString numberTaken;       // its refusal
    QString deletedMeanwhile;  // editing a header another station deleted
    QString lineDeletedMeanwhile;  // saving a line another station deleted
    QString customerField = QStringLiteral("CustomerNoName");
    QString customerShortField;  // takes the customer's short name from the picker
    QString focusOnSave = QStringLiteral("OrdDate");  // the entry date: a new one gets the time too
    bool addLines = false;  // "增行" offered
    QList<ShipHeaderField> header;
    QList<ui::ColumnSpec> lines;
    QList<ShipLinePick> linePicks;
    QList<ShipLineRef> lineRefs;  // checked in the save for every stored line removed
};

// The amount of a line: quantity × price, rounded to cents once (the one rule of every
// dialog; see platform/data/Money.h).
double ShipLineAmount(double qty, double price);

// Messages of the save.
inline const QString kShipNoMainKey = QStringLiteral("取最大号失败!");
inline const QString kShipSaveFailed = QStringLiteral("保存失败！");
inline const QString kShipSaved = QStringLiteral("保存成功！");
inline const QString kShipAskDelete = QStringLiteral("确定要删除数据吗？");

class TfrmShipInPutBase : public ui::Form {
    Q_OBJECT
public:
    ~TfrmShipInPutBase() override;

    // Caller-set.
    int EditState = 0;   // 0 new, 1 load EditMainId
    QString EditMainId;  // after a successful save the saved key
    int CopyMode = 0;    // 99: load EditMainId, then save it as a new document
    QString EditOrderNo; // passed by the lists, for the dialogs that want it
    QString OpenMode;

    db::Query ADOCmd;
    db::Query ADOTemp;
    db::Query ADOQuery1;
    db::DataSet Order_Sub;

    ui::ToolBar* ToolBar1 = nullptr;
    QAction* TBSave = nullptr;
    QAction* TBClose = nullptr;
    ui::TabControl* cxPageControl1 = nullptr;
    ui::Panel* Panel1 = nullptr;  // the header controls
    ui::TabControl* cxPageControl2 = nullptr;
    ui::ToolBar* ToolBar2 = nullptr;
    QAction* ToolButton1 = nullptr;  // 增行
    QAction* ToolButton2 = nullptr;  // 删行
    ui::Grid* cxGrid1 = nullptr;
    ui::GridTableView* Tv1 = nullptr;

    const ShipInPutDesign& design() const { return design_; }

    QWidget* headerControl(const QString& name) const;
    QString headerText(const QString& name) const;  // edits, memos, code edits
    void setHeaderText(const QString& name, const QString& text);
    TBtnEditC* codeEdit(const QString& name) const;
    ui::DatePicker* datePicker(const QString& name) const;
    // An empty or unreadable value unticks the date.
    void setHeaderDate(const QString& name, const QVariant& value);

    void TBSaveClick();
    void TBCloseClick();
    void ToolButton1Click();
    void ToolButton2Click();
    void CodeBtnUpClick(TBtnEditC* edit);
    void CodeBtnDnClick(TBtnEditC* edit);
    void MemoDblClick(QWidget* memo);
    void LineButtonClick(ui::GridColumn* column);

    // 查看: no save, no line toolbar, no header edit, no cell selection.
    void SetViewOnly();
    bool viewOnly() const { return viewOnly_; }
    // A save that brings a document back from a status the list moved it to (void): the save
    // button carries the caption; the dialog's rules say what the save checks and logs.
    void SetRestoreMode(const QString& saveCaption);
    bool restoreMode() const { return restoreMode_; }

    void LoadDocument();
    bool SaveDocument();

    // Stored lines removed from the screen, deleted by the next save.
    const QStringList& removedLines() const { return removedLines_; }

protected:
    TfrmShipInPutBase(const ShipInPutDesign& design, QWidget* owner);
    void FormShow() override;
    bool eventFilter(QObject* o, QEvent* e) override;

    // A message when the document may not be saved as it stands, else empty.
    virtual QString CheckBeforeSave() { return {}; }
    // Inside the save's transaction, the stored header before an edit: a message when it may
    // no longer be changed (another station moved it meanwhile), else empty.
    virtual QString CheckStored(const db::Record& main) { (void)main; return {}; }
    virtual bool WriteHeader(db::Record& main, bool isNew) { (void)main, (void)isNew; return true; }
    virtual void WriteLine(db::Record& line) { (void)line; }  // Order_Sub is on the line
    virtual bool AfterLinesSaved(db::Connection& conn, const QString& mainId) { (void)conn, (void)mainId; return true; }
    // "增行": by default an empty line.
    virtual void AppendLine();
    virtual void AfterLoad(const db::Query& main) { (void)main; }
    virtual void AfterCopy() {}
    // After a save was rolled back: put back what WriteHeader drew (a number shown on screen).
    virtual void SaveFailed() {}
    virtual void ButtonClicked(const QString& field) { (void)field; }

    // The key of an audited shipping plan chosen in the plan picker; empty when cancelled.
    QString PickShippingPlan();
    // A value (the order's MainId, the line's SubId) of the one order line chosen in the
    // production order picker; empty when cancelled.
    QString PickOrderLine(const QString& field);

    // The header controls from one row of a source (values trimmed; dates tick or untick; a
    // code edit whose Hint names its code column takes the code from that column too).
    void FillHeader(const db::RowSet& rows, int row, const QList<ShipFill>& fills);
    // Replaces every line by one per source row; the stored lines it replaces are deleted
    // by the next save.
    void ReplaceLines(const db::RowSet& rows, const QList<ShipFill>& fills);

    // Line values of the current working-copy row.
    QString lineText(const QString& field);
    double lineNumber(const QString& field);

private:
    void buildHeader();
    void buildLines();

    ShipInPutDesign design_;
    bool viewOnly_ = false;
    bool restoreMode_ = false;
    QStringList removedLines_;
    EditStamp stamp_;
};
