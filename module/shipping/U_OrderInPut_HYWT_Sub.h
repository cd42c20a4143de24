#pragma once
// "货运委托信息": the freight entrustment of one shipment (JYOrderWT_Main / JYOrderWT_Sub),
// filled from an audited shipping plan or a production order and completed by hand.
// Opened by the freight list in new, edit and view mode (see TfrmShipInPutBase for the
// calling protocol). An audited entrustment is not changed by a save.
#include "module/shipping/ShipInPutBase.h"

#include <QHash>

class QCheckBox;

inline const QString kFreightNoNumber = QStringLiteral("委托单号不能为空");
inline const QString kFreightNoLines = QStringLiteral("明细不能为空!");
inline const QString kFreightNumberTaken = QStringLiteral("委托单号重复!");
inline const QString kFreightDeleted = QStringLiteral("该货运委托已被删除，不能保存！");
inline const QString kFreightLineDeleted = QStringLiteral("该货运委托明细已被删除，不能保存！");
inline const QString kFreightAudited = QStringLiteral("该货运委托已审核，不能修改！");

class TFrmOrderInPut_HYWT_Sub : public TfrmShipInPutBase {
    Q_OBJECT
public:
    explicit TFrmOrderInPut_HYWT_Sub(QWidget* owner = nullptr);

    // The button of "出运单号：": pick an audited shipping plan and fill from it.
    void CYNOBtnClick();
    // The button of "指示单号：": pick a production order and fill from it.
    void orderNoBtnClick();
    // The fills themselves, by the source's key (exactly that plan or order).
    void FillFromPlan(const QString& planMainId);
    void FillFromOrder(const QString& orderMainId);
    // "是否分批" (ifFp) and "是否转运" (ifzy).
    QCheckBox* tickBox(const QString& name) const { return ticks_.value(name); }

protected:
    QString CheckBeforeSave() override;
    QString CheckStored(const db::Record& main) override;
    bool WriteHeader(db::Record& main, bool isNew) override;
    void WriteLine(db::Record& line) override;
    void AfterLoad(const db::Query& main) override;
    void ButtonClicked(const QString& field) override;

private:
    void setTick(const char* name, bool on);
    bool tick(const char* name) const;

    QHash<QString, QCheckBox*> ticks_;
};
