// The screen types of the shipping folder.
#include "module/host/ScreenTable.h"
#include "module/shipping/U_ProductOrderNewList_CY.h"
#include "module/shipping/U_orderInput_HYWT.h"

void register_shipping_screens()
{
    registerScreenClass<TfrmProductOrderNewList_CY>(25);
    registerScreenClass<TfrmorderInput_HYWT>(26);
}
