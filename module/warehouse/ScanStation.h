#pragma once
// The shape the warehouse scan stations share (put-away, dispatch): picked order lines on
// top (Tv2 over CDS_Sub), the rolls waiting on the left (Tv1 over CDS_Main), the rolls moved
// in this run on the right (Tv3 over CDS_MainSel), a header of scan boxes and buttons that
// each station declares itself, a draggable result panel and a busy panel.
//
// Rules the base keeps for every station:
// - The grids show only what committed. A station runs a movement as one transaction on
//   the ledger (RunMovement) and its rows move between the grids only after the commit; a
//   refusal or a rollback leaves both grids as they were.
// - While a movement runs (Busy) the header and the grids take no input and a re-entered
//   handler returns at once, so no scan or button can write into an open transaction.
// - Closing by "关闭" or by the window's close box takes the same road: the station's
//   question (CanClose), then the grid layouts are saved.
#include "module/common/MovePanel.h"
#include "module/warehouse/StockMovementRun.h"
#include "platform/data/DataSet.h"
#include "platform/data/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/grid/Grid.h"

#include <QPointer>

class QMenu;

struct ScanStationDesign {
    QString formName;
    QString caption;
    QString movedWord;  // the large text of the result panel ("已入库", "已出库")
    int headerHeight = 120;
    QList<ui::ColumnSpec> orderColumns;
    QList<ui::ColumnSpec> pendingColumns;
    QList<ui::ColumnSpec> doneColumns;
    QList<db::FieldDef> rollFields;  // the fields of pending and done rows, SSel added
};

// Text fields of the order-line grid, copied trimmed from a picked line.
extern const QStringList kScanOrderLineFields;

class TScanStationBase : public ui::Form {
    Q_OBJECT
public:
    ~TScanStationBase() override;

    const ScanStationDesign& design() const { return design_; }

    db::Query ADOQueryTemp;  // reads
    db::DataSet CDS_Sub;      // picked order lines
    db::DataSet CDS_Main;     // rolls waiting
    db::DataSet CDS_MainSel;  // rolls moved in this run

    ui::Panel* Panel1 = nullptr;  // the station's header
    ui::Grid* cxGrid2 = nullptr;
    ui::GridTableView* Tv2 = nullptr;
    ui::Grid* cxGrid1 = nullptr;
    ui::GridTableView* Tv1 = nullptr;
    ui::Grid* cxGrid3 = nullptr;
    ui::Splitter* cxSplitter2 = nullptr;  // Tv1 | Tv3, one above the other when narrow
    ui::GridTableView* Tv3 = nullptr;
    QMenu* PopupMenu1 = nullptr;  // waiting grid
    QMenu* PopupMenu2 = nullptr;  // done grid
    QAction* MenuItem1 = nullptr;  // done grid 全选
    QAction* MenuItem2 = nullptr;  // done grid 全弃

    TMovePanel* MovePanel1 = nullptr;  // result panel
    ui::Label* Label10 = nullptr;      // "已入库" / "已出库"
    ui::Edit* Edit1 = nullptr;         // count
    ui::Edit* Edit2 = nullptr;         // last code
    ui::Label* Label12 = nullptr;      // reminder
    ui::Button* Button4 = nullptr;     // hides the result panel
    TMovePanel* MovePanel2 = nullptr;  // busy panel

    bool resultPanelShown() const;
    bool busyPanelShown() const;
    bool moving() const { return moving_; }

    void FormShow() override;
    void Button4Click();
    void MenuItem1Click();
    void MenuItem2Click();

protected:
    TScanStationBase(const ScanStationDesign& design, QWidget* owner);

    // Layout names in the folder "成品仓库", shared with the order pickers.
    static const QString kLayoutFolder;

    // ---- order lines
    // Adds the ticked rows (SSel) of a picker's list whose SubId is not yet picked; returns
    // how many were added.
    int AddOrderLines(db::DataSet& picked);
    // Double click on an order line: only while nothing was moved in this run. True when the
    // line and its waiting rows were removed.
    bool RemoveFocusedOrderLine();

    // ---- movements
    enum class Result { Committed, Refused, Failed };
    // The values a moved row takes besides its own, by its key, asked after the commit.
    using RowValues = std::function<QHash<QString, QVariant>(const QString& mjId)>;
    // Runs a movement over rows keyed by MJID as one transaction (StockMovementRun): input
    // disabled meanwhile (the busy panel shown when asked), its refusal or `failure` shown
    // when it does not commit; after the commit the rows move from `from` to `to`.
    Result RunMovement(StockMovementRun& run, const QStringList& mjIds, bool showBusy, const QString& failure,
                       db::DataSet& from, db::DataSet& to, const RowValues& values = {});

    // ---- rows
    static int FindRow(db::DataSet& rows, const QString& field, const QString& value);
    // The rows whose field is the code, letter case ignored.
    static QList<int> RowsWith(db::DataSet& rows, const QString& field, const QString& code);
    static QList<int> TickedRows(db::DataSet& rows);
    // The trimmed values of one field of the listed rows.
    static QStringList KeysOf(db::DataSet& rows, const QList<int>& list, const QString& field);
    // Appends one row; values by field name (case-insensitive), SSel unticked.
    static void AppendRow(db::DataSet& rows, const QHash<QString, QVariant>& values);
    // Moves the rows of `from` whose `keyField` is one of the keys to `to`, in key order:
    // every common field copied, then the overrides of that key, SSel unticked.
    void MoveRows(db::DataSet& from, db::DataSet& to, const QString& keyField, const QStringList& keys,
                  const QHash<QString, QHash<QString, QVariant>>& overrides = {});
    // The waiting rows of the order lines not loaded yet (SFlag not "2"): sql selects the rows
    // of one line with the parameter :SubId; each line's SFlag becomes "2".
    void LoadWaitingRows(const QString& sql);
    // The waiting rows of every picked line read again, the working copy rebuilt (ticks
    // cleared): rows that became waiting since an earlier pick come in, rows that left go.
    void ReloadWaitingRows(const QString& sql);

    // ---- scan fields
    // Enter in a scan field runs the handler; however the scan ends (moved, refused, failed,
    // after a message box) the field has the cursor again with its text selected, so the
    // scanner's next code lands there and replaces a code kept for another try.
    void ConnectScanField(ui::Edit* box, std::function<void()> handler);

    // ---- panels
    void ShowResult(const QString& code, const QString& reminder = {}, bool withCount = true);

    // Disables input and, when asked, shows the busy panel for a movement; undone however
    // the movement ends. Disabling the header takes the cursor from where it was (the scan
    // field, a button); it is handed back there.
    class Busy {
    public:
        Busy(TScanStationBase& s, bool showPanel);
        ~Busy();
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;

    private:
        TScanStationBase& s_;
        QPointer<QWidget> focused_;
    };
    // Lets the busy panel repaint between rows; input stays disabled.
    void KeepBusyPanelPainted();

    // ---- closing
    // The station's question before it closes; false keeps it open.
    virtual bool CanClose() { return true; }
    void FormCloseQuery(bool& canClose) override;
    void FormClose() override;
    void resizeEvent(QResizeEvent* e) override;

    void RestoreLayouts();
    void SaveLayouts();
    // Ticks every row (a grid menu's 全选 / 全弃), not while a movement runs.
    void SetAllSelectedRows(db::DataSet& rows, bool value);

    db::Connection& conn();

private:
    void BuildPanels();
    QList<QWidget*> inputs() const;
    void PlaceFloating(QWidget* holder, QWidget* panel);

    const ScanStationDesign& design_;
    QWidget* resultHolder_ = nullptr;
    QWidget* busyHolder_ = nullptr;
    bool moving_ = false;
};
