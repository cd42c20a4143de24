// The screen types of the sales contract and production order folder.
#include "module/host/ScreenTable.h"
#include "module/orders/U_ContractList.h"
#include "module/orders/U_FanYangList.h"
#include "module/orders/U_FanYangListHZ.h"

void register_orders_screens()
{
    registerScreenClass<TfrmContractList>(0);
    registerScreenClass<TfrmContractListNX>(1);
    registerScreenClass<TfrmContractListJG>(-1);
    registerScreenClass<TFrmFanYangList>(28);
    registerScreenClass<TFrmFanYangListHZ>(29);
}
