#pragma once
// "进度查询": the progress of one production order: its lines, the greige bought for it and
// its arrivals, and the greige issued and returned per factory. Created, filled (orderNo),
// shown modally and freed by its caller.
#include "platform/data/DataSet.h"
#include "platform/data/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/grid/Grid.h"

class TfrmOrderJD : public ui::Form {
    Q_OBJECT
public:
    explicit TfrmOrderJD(QWidget* owner = nullptr);
    ~TfrmOrderJD() override;

    db::Query ADOQueryTemp;
    db::DataSet CDS_Order;
    db::DataSet CDS_CG;
    db::DataSet CDS_DH;
    db::DataSet CDS_TP;

    ui::Edit* orderNo = nullptr;
    ui::Grid* cxGrid1 = nullptr;
    ui::GridTableView* Tv1 = nullptr;
    ui::Grid* cxGrid2 = nullptr;
    ui::GridTableView* TV2 = nullptr;
    ui::Grid* cxGrid3 = nullptr;
    ui::GridTableView* TV3 = nullptr;
    ui::Grid* cxGrid4 = nullptr;
    ui::GridTableView* TV4 = nullptr;

    void FormShow() override;
    void orderNoKeyPress();
    void LoadOrderProgress();
};
