#pragma once
// The put-away list (type 15): put-away movements by put-away time or by order number on the
// movement-list base, with the filter "是否打包"; for "管理" the cancel of own undispatched
// put-aways and the bale and slip label reprints.
#include "module/warehouse/MovementList.h"

class TfrmCKProductBCPInList : public TMovementListBase {
    Q_OBJECT
public:
    explicit TfrmCKProductBCPInList(QWidget* owner = nullptr);
    ~TfrmCKProductBCPInList() override;

    QAction* TBRKCX = nullptr;  // 撤销入库
    QAction* TBBao = nullptr;   // 包条码重打
    QAction* TBRKD = nullptr;   // 入库单重打
    ui::Edit* RKOrdID = nullptr;
    ui::ComboBox* ISbao = nullptr;

    void TBRKCXClick();
    void TBBaoClick();
    void TBRKDClick();

    void LoadPutAwayList() { LoadList(); }

protected:
    QString ExtraFilter() const override;
};
