#pragma once
// The put-away list (type 15): put-away movements by put-away time or by order number, with
// the order, line and roll columns, filtered on the screen; export, the packing list of
// ticked rolls of one order, and for "管理" the cancel of own undispatched put-aways and the
// bale and slip label reprints.
#include "platform/data/DataSet.h"
#include "platform/data/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/grid/Grid.h"

class TfrmCKProductBCPInList : public ui::Form {
    Q_OBJECT
public:
    explicit TfrmCKProductBCPInList(QWidget* owner = nullptr);
    ~TfrmCKProductBCPInList() override;

    db::Query ADOQueryMain;
    db::Query ADOQueryTemp;
    db::DataSet CDS_Main;
    db::DataSet CDS_HZ;   // packing-list detail rows
    db::DataSet CDS_PRT;  // packing-list summary rows

    ui::ToolBar* ToolBar1 = nullptr;
    QAction* TBRafresh = nullptr;
    QAction* TBFind = nullptr;
    QAction* TBExport = nullptr;
    QAction* TBRKCX = nullptr;  // 撤销入库
    QAction* TBBao = nullptr;   // 包条码重打
    QAction* TBRKD = nullptr;   // 入库单重打
    QAction* TBPrint = nullptr;
    ui::ComboBox* ComboBox1 = nullptr;  // packing-list layout
    QAction* TBClose = nullptr;

    ui::Panel* Panel1 = nullptr;
    ui::DatePicker* BegDate = nullptr;
    ui::TimeEdit* begtime = nullptr;
    ui::DatePicker* EndDate = nullptr;
    ui::TimeEdit* endTime = nullptr;
    ui::Edit* orderNo = nullptr;
    ui::Edit* MJID = nullptr;
    ui::Edit* MPRTCodeName = nullptr;
    ui::Edit* MPRTKZ = nullptr;
    ui::ComboBox* PRTColor = nullptr;
    ui::Edit* MPRTMF = nullptr;
    ui::ComboBox* AOrdDefStr1 = nullptr;
    ui::ComboBox* CPType = nullptr;
    ui::Edit* MJXHM = nullptr;
    ui::Edit* RKOrdID = nullptr;
    ui::Edit* conNo = nullptr;
    ui::Edit* KHConNo = nullptr;
    ui::Edit* APID = nullptr;
    ui::Edit* PRTKuanNO = nullptr;
    ui::Edit* RKPlace = nullptr;
    ui::ComboBox* ISbao = nullptr;
    ui::CheckBox* CheckBox1 = nullptr;

    ui::Grid* cxGrid1 = nullptr;
    ui::GridTableView* Tv1 = nullptr;
    ui::Panel* Panel4 = nullptr;  // cell text
    ui::Label* Panel4Title = nullptr;
    ui::RichEdit* RichEdit1 = nullptr;

    void FormShow() override;
    void TBRafreshClick();
    void TBFindClick();
    void orderNoKeyPress();
    void TBExportClick();
    void TBRKCXClick();
    void TBBaoClick();
    void TBRKDClick();
    void TBPrintClick();
    void TBCloseClick();
    void CheckBox1Click();
    void Tv1CellClick();
    void Tv1CellDblClick();

    // The rows of the list by time (TBRafreshClick) and by order number (orderNoKeyPress).
    void LoadPutAwayList();
    void SearchByOrderNo(const QString& text);

private:
    void Reload(const QString& where, const db::Params& params);
    bool HasFocusedRow() const;
    bool loading_ = false;
};
