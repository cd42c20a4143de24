// The screen types of the sales contract and production order folder.
#include "module/host/ScreenTable.h"
#include "module/orders/U_ContractList.h"
#include "module/orders/U_FanYangList.h"
#include "module/orders/U_FanYangListHZ.h"
#include "module/orders/U_ProductOrderNewList.h"
#include "module/host/U_DataLink.h"
#include "module/orders/U_ProductOrderLBNameSet.h"
#include "module/orders/U_ProductOrderNewList_JD.h"

// Ties each screen class to the number it is registered under; a class and its variant, such as
// TfrmContractList and TfrmContractListNX, have separate numbers.
void register_orders_screens()
{
    registerScreenClass<TfrmContractList>(0);
    registerScreenClass<TfrmContractListNX>(1);
    registerScreenClass<TfrmContractListJG>(-1);
    // The extra function sets OrderKind on the screen it is given. FormPara2 is read when that
    // function runs, not at registration.
    registerScreenClass<TfrmProductOrderNewList>(
        201, [](TfrmProductOrderNewList& f) { f.OrderKind = FormPara2.trimmed(); });
    registerScreenClass<TFrmFanYangList>(28);
    registerScreenClass<TFrmFanYangListHZ>(29);
    registerScreenClass<TfrmProductOrderLBNameSet>(11);
    registerScreenClass<TfrmProductOrderLBNameSetFZ>(33);
    registerScreenClass<TfrmProductOrderNewList_JD>(23);
}
