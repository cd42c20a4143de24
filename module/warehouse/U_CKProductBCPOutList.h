#pragma once
// The dispatch list (type 16): dispatch movements by insert time or by order number on the
// movement-list base; for "管理" the cancel of own dispatches ("撤销出库") and the return of
// one roll by barcode ("退库扫描"). Both undo through the ledger in one transaction that
// re-checks the dispatch still exists, and bring the order's receivable back in line.
#include "module/warehouse/MovementList.h"

class TfrmCKProductBCPOutList : public TMovementListBase {
    Q_OBJECT
public:
    explicit TfrmCKProductBCPOutList(QWidget* owner = nullptr);
    ~TfrmCKProductBCPOutList() override;

    QAction* TBCKCX = nullptr;  // 撤销出库
    QAction* TBTHSM = nullptr;  // 退库扫描
    ui::Edit* CKOrdNo = nullptr;
    ui::Panel* Panel2 = nullptr;  // return scan
    ui::Edit* THMJID = nullptr;

    void TBCKCXClick();
    void TBTHSMClick();
    void THMJIDKeyPress();
    void Panel2DblClick();

    void LoadDispatchList() { LoadList(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
