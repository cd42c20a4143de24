// The screen types of the shipping folder.
#include "module/host/ScreenTable.h"
#include "module/shipping/U_ProductOrderNewList_CY.h"

void register_shipping_screens()
{
    registerScreenClass<TfrmProductOrderNewList_CY>(25);
}
