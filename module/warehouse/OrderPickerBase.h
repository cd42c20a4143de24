#pragma once
// The order-line pickers of the warehouse stations: a modal list of production-order lines
// with rolls for the station (waiting for put-away, or in stock for dispatch) and their
// count and length per grade, of which the operator ticks lines of one customer. What the
// pickers differ in is an OrderPickerDesign.
//
// Calling protocol: create, showModal(); on mrOk read the rows of CDS_OrderSel whose SSel is
// ticked; free it.
#include "platform/data/DataSet.h"
#include "platform/data/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/grid/Grid.h"

class QMenu;

struct OrderPickerDesign {
    QString formName;
    QString orderNoField;  // the order number column and its filter edit
    QString listSql;       // the list; its parameters are listParams
    db::Params listParams;
    QList<ui::ColumnSpec> columns;
};

class TOrderPickerBase : public ui::Form {
    Q_OBJECT
public:
    ~TOrderPickerBase() override;

    db::Query ADOQueryMain;
    db::DataSet CDS_OrderSel;

    ui::ToolBar* ToolBar1 = nullptr;
    QAction* TBRafresh = nullptr;
    QAction* TBOK = nullptr;
    QAction* TBClose = nullptr;
    ui::Panel* Panel1 = nullptr;
    ui::Edit* OrderNo = nullptr;  // named as design().orderNoField
    ui::Edit* PRTColor = nullptr;
    ui::Edit* CustomerNoName = nullptr;
    ui::Grid* cxGrid1 = nullptr;
    ui::GridTableView* Tv2 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* N1 = nullptr;  // 全选
    QAction* N2 = nullptr;  // 全弃

    void FormShow() override;
    void LoadOrderLines();
    void TBRafreshClick() { LoadOrderLines(); }
    void FilterChange();
    void TBOKClick();
    void TBCloseClick();

protected:
    TOrderPickerBase(const OrderPickerDesign& design, QWidget* owner);

private:
    const OrderPickerDesign& design_;
};
