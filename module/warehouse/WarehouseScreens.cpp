// The screen types of the finished-goods warehouse folder.
#include "module/host/ScreenTable.h"
#include "module/warehouse/U_CKProductBCPInList.h"
#include "module/warehouse/U_CKProductBCPOutList.h"
#include "module/warehouse/U_CKProductBCPKCHZList.h"
#include "module/warehouse/U_CKProductBCPKCList.h"
#include "module/warehouse/U_CKProductCKHZList.h"
#include "module/warehouse/U_CKProductRKHZList.h"
#include "module/warehouse/U_CKJYList.h"
#include "module/warehouse/U_CpCkSaoMNewSel.h"
#include "module/warehouse/U_CpRkSaoMNew.h"

// Registration happens when this is called, not at static initialisation. Each class is paired
// with its own number, 13 to 18 and then 30 to 32, so a new entry needs one not used here.
// TfrmSMLB belongs to the same folder but has no entry in this list.
void register_warehouse_screens()
{
    registerScreenClass<TfrmCpRkSaoMNew>(13);
    registerScreenClass<TfrmCpCkSaoMNewSel>(14);
    registerScreenClass<TfrmCKProductBCPInList>(15);
    registerScreenClass<TfrmCKProductBCPOutList>(16);
    registerScreenClass<TfrmCKProductBCPKCList>(17);
    registerScreenClass<TfrmCKProductBCPKCHZList>(18);
    registerScreenClass<TfrmCKProductRKHZList>(30);
    registerScreenClass<TfrmCKProductCKHZList>(31);
    registerScreenClass<TfrmCKJYList>(32);
}
