#pragma once
// "出运计划": the shipping plans of a date range on the tabs 未审核 / 已审核 / 全部, with
// add, edit, copy, view, delete, audit and undo audit, the shipping notice and the export
// (screen type 25). TfrmProductOrderNewList_CY_Sel offers the audited plans for choosing.
#include "module/shipping/ShipListBase.h"

// The plan list's design, shared with its picker.
const ShipListDesign& ShippingPlanListDesign();

inline const QString kPlanHasInvoice = QStringLiteral("该出运计划已开发票，不能删除！");
inline const QString kPlanHasFreight = QStringLiteral("该出运计划已做货运委托，不能删除！");
inline const QString kPlanMoved = QStringLiteral("该出运计划已被审核或删除，请刷新后再操作！");
inline const QString kPlanNotAudited = QStringLiteral("该出运计划已撤销审核或被删除，不能选择！");

class TfrmProductOrderNewList_CY : public TfrmShipListBase {
    Q_OBJECT
public:
    explicit TfrmProductOrderNewList_CY(QWidget* owner = nullptr);
};
