// The screen types of the shipping folder.
#include "module/host/ScreenTable.h"
#include "module/shipping/U_ProductOrderNewList_CY.h"
#include "module/shipping/U_ProductOrderNewList_FB.h"
#include "module/shipping/U_orderInput_HYWT.h"

// Binds the three shipping screen classes to the numbers 25, 26 and 27; 27 also gets a hook that
// sets its form's OpenMode to 输入.
void register_shipping_screens()
{
    registerScreenClass<TfrmProductOrderNewList_CY>(25);
    registerScreenClass<TfrmorderInput_HYWT>(26);
    registerScreenClass<TfrmProductOrderNewList_FB>(
        27, {}, [](TfrmProductOrderNewList_FB& f) { f.OpenMode = QStringLiteral("输入"); });
}
