// The screen types of the purchasing folder.
#include "module/host/ScreenTable.h"
#include "module/host/U_DataLink.h"
#include "module/purchasing/U_ClothContractKCList.h"
#include "module/purchasing/U_ClothContractList.h"
#include "module/purchasing/U_ClothContractListDH.h"
#include "module/purchasing/U_ClothContractListDHSX.h"
#include "module/purchasing/U_ClothContractListDHSXQJG.h"
#include "module/purchasing/U_ClothContractListHZ.h"
#include "module/purchasing/U_ClothContractListLLSX.h"
#include "module/purchasing/U_ClothContractListLL.h"
#include "module/purchasing/U_ClothContractListWJG.h"
#include "module/purchasing/U_ClothHCList.h"
#include "module/purchasing/U_ClothPDInfoList.h"
#include "module/purchasing/U_Contract_Main.h"

// Pairs each form class with its own screen type number. The numbers follow no sequence (41 is a
// type of its own beside 4), so a new entry needs one not used here.
void register_purchasing_screens()
{
    // The one entry with a setup step: the lambda copies the trimmed FormPara into the form's
    // OpenMode. FormPara is read when the lambda runs on a form, not at registration, so it must
    // hold the right value by then.
    registerScreenClass<TfrmClothContractList>(6, {}, [](TfrmClothContractList& f) { f.OpenMode = FormPara.trimmed(); });
    registerScreenClass<TfrmClothContractListDH>(7);
    registerScreenClass<TfrmClothContractListLL>(8);
    registerScreenClass<TfrmClothContractListWJG>(9);
    registerScreenClass<TfrmContract_Main>(611);
    registerScreenClass<TfrmClothContractListHZ>(3);
    registerScreenClass<TfrmClothContractListDHSX>(4);
    registerScreenClass<TfrmClothContractListDHSXQJG>(41);
    registerScreenClass<TfrmClothContractListLLSX>(5);
    registerScreenClass<TfrmClothPDInfoList>(21);
    registerScreenClass<TfrmClothHCList>(22);
    registerScreenClass<TfrmClothContractKCList>(24);
}
