#pragma once
// "发票信息": the invoices of a date range on the tabs 正常 / 已作废 / 全部, with add, edit,
// copy, view, void (the invoice's receivables leave the ledger, logged) and un-void (the
// entry dialog's save in its un-void mode), and the print of the invoice with its packing
// summary (screen type 27). A salesman ("业务员") sees the invoices he is the salesman of.
#include "module/shipping/ShipListBase.h"

class QMenu;

const ShipListDesign& InvoiceListDesign();

inline const QString kInvoiceAskVoid = QStringLiteral("确定要作废数据吗？");
inline const QString kInvoiceVoidFailed = QStringLiteral("数据删除异常！");


class TfrmProductOrderNewList_FB : public TfrmShipListBase {
    Q_OBJECT
public:
    explicit TfrmProductOrderNewList_FB(QWidget* owner = nullptr);

    db::DataSet CDS_PrintZX;   // the packing summary (RMDBMainZX)
    QMenu* PopupMenu1 = nullptr;
    QAction* N1 = nullptr;     // 有供应商

    // "有供应商": the production order of the current invoice, on its print form.
    void N1Click();

protected:
    bool ChangeRowStatus(const ShipStatusAction& action) override;
    QString OwnerCondition() const override;
    void PrintCurrent() override;
};
