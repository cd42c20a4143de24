#pragma once
// Dispatch scanning (type 14): the station at which finished rolls leave the store. The
// operator picks order lines with finished stock (TfrmOrderSel); their rolls in stock are
// listed and a dispatch slip number is drawn; rolls are dispatched by roll scan, bale scan,
// put-away slip scan or by ticking them ("出库"), and dispatches of this run are undone by
// "撤销出库" or the return scan. Every movement goes through the finished-goods stock ledger
// in one transaction that re-checks each roll is still in stock and brings the customer
// receivable of every order it touched up to date; the grids change only after the commit.
#include "module/warehouse/DispatchRun.h"
#include "module/warehouse/ScanStation.h"

class TfrmCpCkSaoMNewSel : public TScanStationBase {
    Q_OBJECT
public:
    explicit TfrmCpCkSaoMNewSel(QWidget* owner = nullptr);
    ~TfrmCpCkSaoMNewSel() override;

    ui::Button* Button3 = nullptr;      // 选单
    ui::Edit* BaoID = nullptr;          // roll scan
    ui::Edit* RKOrdID = nullptr;        // put-away slip scan
    ui::Edit* bao = nullptr;            // bale scan
    ui::Edit* CKOrdNo = nullptr;        // dispatch slip number
    ui::DatePicker* CRTime = nullptr;   // date of a manual dispatch
    ui::Edit* CRNote = nullptr;         // dispatch note
    ui::Edit* THMJID = nullptr;         // return scan
    ui::Button* Button5 = nullptr;      // 出库
    ui::Button* Button1 = nullptr;      // 撤销出库
    ui::Button* Button2 = nullptr;      // 关闭
    QAction* N1 = nullptr;              // 全选
    QAction* N2 = nullptr;              // 全弃

    void FormShow() override;
    void Button3Click();
    void BaoIDKeyPress();
    void baoKeyPress();
    void RKOrdIDKeyPress();
    void Button5Click();
    void Button1Click();
    void THMJIDKeyPress();
    void Button2Click();
    void Tv2CellDblClick();
    void N1Click();
    void N2Click();

private:
    bool ScanAllowed(ui::Edit* box);
    // The rolls of the rows, as the dispatch runs take them.
    static QHash<QString, DispatchRoll> RollsOf(db::DataSet& rows, const QStringList& mjIds);
    // Dispatches the pending rolls in one transaction; manualDate invalid: the server's time.
    Result DispatchRolls(const QStringList& mjIds, const QDate& manualDate, bool showBusy);
    // Undoes the dispatches of the done rolls in one transaction.
    Result UndoDispatches(const QStringList& mjIds, bool showBusy, const QString& failure);
    // Scans of one code over the pending rows whose field matches it.
    void ScanPending(ui::Edit* box, const char* field, const QString& emptyMessage, const QString& notListed);
};
