/*
 * Runs the plan list's own design in picker mode, so one design serves both.
 */
#include "module/shipping/U_ProductOrderNewList_CY_Sel.h"

#include "module/shipping/U_ProductOrderNewList_CY.h"

TfrmProductOrderNewList_CY_Sel::TfrmProductOrderNewList_CY_Sel(QWidget* owner)
    : TfrmShipListBase(ShippingPlanListDesign(), ShipListMode::Picker, owner)
{
}
