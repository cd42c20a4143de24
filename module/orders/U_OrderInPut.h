#pragma once
// "指示单录入": the production instruction order entry, one modal dialog over JYOrder_Main
// (header) and JYOrder_Sub (lines). The usual road: type part of a sales contract number,
// press Enter, double-click a contract line; the contract's header values and every line
// of that contract with the same product are copied in; "保存" numbers and writes the
// order in one transaction.
//
// Calling protocol (the production order list and the label settings): create, set
// EditState / EditMainId / EditOrderNo / OrderKind / CopyMode, showModal(), free. Nothing is
// read back. For a read-only view the caller also calls SetViewOnly().
#include "module/common/EditStamp.h"
#include "platform/data/DataSet.h"
#include "platform/data/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/grid/Grid.h"

#include <QList>

class TBtnEditC;

// One header control of ScrollBox1, bound to its column through Tag 2.
struct OrderHeaderField {
    enum Kind {
        Text,    // plain edit
        Fixed,   // plain edit, always disabled
        Code,    // code edit
        Date,    // date picker, "yyyy-MM-dd"
        Memo,    // memo across the left part
        Count,   // whole-number edit
        Hidden,  // plain edit never shown: carries its column
        Side,    // memo down the right side, beside a vertical label of its caption
    };
    const char* name;
    const char* label = "";
    Kind kind = Text;
    const char* hint = nullptr;  // code edits: "list/caption", or the column of the code
    bool pickOnly = false;       // changes only through its picker or its clear button
    bool beside = false;         // shares the previous control's slot, without a label
};

class TfrmOrderInPut : public ui::Form {
    Q_OBJECT
public:
    explicit TfrmOrderInPut(QWidget* owner = nullptr);
    ~TfrmOrderInPut() override;

    // Caller-set.
    int EditState = 0;     // 0 new, 1 load EditMainId
    QString EditMainId;    // after each successful save the saved order's key
    QString EditOrderNo;   // the number the caller shows for that order
    QString OrderKind;     // "打样": a sample order, which needs no sales contract
    int CopyMode = 0;      // 99: load EditMainId, then save it as a new order

    db::Query ADOCmd;
    db::Query ADOTemp;
    db::Query ADOQuery1;
    db::DataSet Order_Sub;  // the lines
    db::DataSet CDS_CON;    // contract lines found by the search

    ui::ToolBar* ToolBar1 = nullptr;
    QAction* TBSave = nullptr;
    QAction* TBClose = nullptr;
    ui::ScrollBox* ScrollBox1 = nullptr;
    ui::Label* Label36 = nullptr;  // 标签内容
    ui::Label* Label37 = nullptr;  // 唛头内容
    ui::Grid* cxGrid4 = nullptr;   // contract search results, over the header
    ui::GridTableView* TV4 = nullptr;
    ui::ToolBar* ToolBar2 = nullptr;
    QAction* ToolButton1 = nullptr;  // 增行
    QAction* ToolButton2 = nullptr;  // 删行
    QAction* ToolButton3 = nullptr;  // 一键替换
    ui::Grid* cxGrid1 = nullptr;
    ui::GridTableView* Tv1 = nullptr;

    // The header as declared: every control of ScrollBox1 bound to a column.
    static const QList<OrderHeaderField>& HeaderFields();
    QWidget* headerControl(const QString& name) const;
    QString headerText(const QString& name) const;  // edits, code edits and memos
    void setHeaderText(const QString& name, const QString& text);
    TBtnEditC* codeEdit(const QString& name) const;
    // Saved lines removed with "删行", deleted by the next save.
    QStringList PendingLineDeletes() const;

    void TBSaveClick();
    void TBCloseClick();
    void ConNoKeyPress();  // Enter in ConNo
    void TV4CellDblClick();
    void YCLFactoryBtnUpClick(TBtnEditC* edit);
    void OrdDefStr2BtnUpClick(TBtnEditC* edit);
    void MPRTSCTeBieNoteBtnUpClick(TBtnEditC* edit);
    void CustomerNoNameBtnUpClick();
    void MPRTCodeBtnUpClick();
    void CustomerNoNameBtnDnClick(TBtnEditC* edit);
    void Label36DblClick();
    void Label37DblClick();
    void MPRTBZNoteDblClick();
    void MPRTSCTeBieNoteDblClick();
    void v1OrderUnitPropertiesButtonClick();
    void ToolButton1Click();
    void ToolButton2Click();
    void ToolButton3Click();

    void LoadProductionOrder();
    bool SaveProductionOrder();
    // 查看: no save button, no line tools, no header edit, the lines selected by row.
    void SetViewOnly();

protected:
    void FormShow() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    struct RemovedLine {
        QString subId;
        QVariantList values;  // the row as it was, put back when the save refuses
    };

    void buildHeader();
    void buildLines();
    void buildSearchGrid();
    void setDefaultDates();
    void appendPick(const QString& memo, const QString& type, const QString& caption);
    void numberedPick(const QString& memo, const QString& caption);
    void putBack(const RemovedLine& line);
    RemovedLine removedLine(int row, const QString& subId) const;
    // Puts every saved line on the list of lines the next save deletes.
    void dropSavedLines();

    QList<RemovedLine> removed_;
    EditStamp stamp_{QStringLiteral("JYOrder_Main"), {QStringLiteral("EditCnt"), QStringLiteral("EditTime")}};
};
