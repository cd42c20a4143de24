#pragma once
// The shape the packing windows share (packing, label reprint by scanning, vat number
// change): a header with the scan field "条码编号" and the window's own fields and buttons;
// on the left, when the window has one, the order number with its picker, filter edits and
// the rolls of the order (Tv3 over CDSTM); on the right the scan list (TV2 over CDSMJID)
// and, below it, what this window finished (TV4 over CDSSEL); and a draggable message
// panel that shows a scanned code with a large red message.
//
// Every list has the columns of the roll query (RollSql): the roll, its order line's
// columns the windows show, the order's MPrtCodeName and order number (OrderNoM), plus
// Sflag, Sindex, Ssel and SDefNote.
#include "module/common/MovePanel.h"
#include "platform/data/DataSet.h"
#include "platform/data/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/grid/Grid.h"

// The columns of a packing window's roll lists: what the list shows besides the roll's
// barcode, names, vat number, grade and the summed pieces, length and weights.
struct PackRollColumns {
    bool tick = false;   // "选择"
    bool note = false;   // "扫描信息"
    bool order = false;  // "订单号"
    bool bale = false;   // "包条码", "包号"
    const char* vatCaption = "缸号";
};
QList<ui::ColumnSpec> PackListColumns(const char* prefix, const PackRollColumns& which);

struct PackWindowDesign {
    QString formName;
    QString caption;
    QString layoutCaption;  // grid layouts are stored as this text + the view's name
    int headerHeight = 100;
    bool orderPanel = true;  // left panel with order number, filters and the order's rolls
    QList<ui::ColumnSpec> pendingColumns;  // Tv3
    QList<ui::ColumnSpec> scanColumns;     // TV2
    QList<ui::ColumnSpec> doneColumns;     // TV4 (none: no lower list)
};

class TPackWindowBase : public ui::Form {
    Q_OBJECT
public:
    ~TPackWindowBase() override;

    db::Query ADOQueryTemp;  // look-ups
    db::Query ADOQueryMain;  // the last load of the order's rolls
    db::DataSet CDSTM;       // the order's rolls
    db::DataSet CDSMJID;     // scan list
    db::DataSet CDSSEL;      // finished in this window

    ui::Panel* Panel1 = nullptr;  // header
    ui::Edit* SmNO = nullptr;     // 条码编号
    ui::Panel* Panel2 = nullptr;  // left panel (orderPanel)
    ui::Splitter* Splitter1 = nullptr;  // the left panel | the lists
    ui::ButtonEdit* OrderNo = nullptr;
    ui::Button* BtnRefresh = nullptr;  // 刷新
    ui::Button* BtnChoose = nullptr;   // 确定选择
    ui::Button* BtnFilter = nullptr;   // 过滤
    ui::Edit* PRTColor = nullptr;
    ui::Edit* SOrddefstr1 = nullptr;
    ui::Edit* PRTHX = nullptr;
    ui::Edit* mjstr4 = nullptr;
    ui::Edit* MJXH = nullptr;
    ui::Grid* cxGrid3 = nullptr;
    ui::GridTableView* Tv3 = nullptr;
    ui::Grid* cxGrid2 = nullptr;
    ui::GridTableView* TV2 = nullptr;
    ui::Grid* cxGrid4 = nullptr;
    ui::GridTableView* TV4 = nullptr;

    TMovePanel* MovePanel1 = nullptr;  // message panel
    ui::Edit* MsgCode = nullptr;       // the scanned code
    ui::Label* MsgText = nullptr;      // the red message
    ui::Button* MsgClose = nullptr;    // 关闭

    bool messageShown() const;
    QString messageText() const;

    void FormShow() override;
    void MsgCloseClick();
    // Enter in the scan field: the trimmed text goes to ScanCode, then the field is cleared
    // and focused.
    void SmNOKeyPress();
    // The order picker's button: the last ticked line's order number, then LoadOrder().
    void OrderNoButtonClick();
    void BtnFilterClick();

protected:
    TPackWindowBase(const PackWindowDesign& design, QWidget* owner);

    // The roll query: roll, line, order; where is appended (on A = roll, B = line, C = order).
    static QString RollSql(const QString& where);
    // Rebuilds the three lists with the columns of the roll query, all empty.
    void CreateEmptyLists();
    // Runs the roll query with the order number of the order edit and fills CDSTM.
    void LoadOrderRolls(const QString& extraWhere, const db::Params& extra = {});
    // The roll by its barcode with its line and order; an empty row set when unknown.
    db::RowSet ReadRoll(const QString& code);

    virtual void ScanCode(const QString& code) = 0;
    virtual void LoadOrder() = 0;

    // Row helpers: rows by barcode, appending a roll (from a row set or another list's
    // row) with a scan note, and moving whole rows between lists.
    static int FindRoll(const db::DataSet& rows, const QString& code);
    static void AppendRoll(db::DataSet& to, const db::RowSet& from, int row, const QString& note);
    static void AppendRoll(db::DataSet& to, const db::DataSet& from, int row, const QString& note);
    static void CopyRow(db::DataSet& to, const db::DataSet& from, int row);
    static void RemoveRow(db::DataSet& rows, int row);
    static QList<int> TickedRows(db::DataSet& rows);

    void ShowMessage(const QString& code, const QString& text);
    void HideMessage();
    void FocusScan();

    void FormClose() override;
    void resizeEvent(QResizeEvent* e) override;

    const PackWindowDesign& design() const { return design_; }

private:
    void BuildMessagePanel();
    const PackWindowDesign& design_;
    QWidget* messageHolder_ = nullptr;
};
