// The screen types of the inspection folder.
#include "module/host/ScreenTable.h"
#include "module/host/U_DataLink.h"
#include "module/inspection/U_JYOrderCDMore.h"
#include "module/inspection/U_JYOrderCDOne.h"
#include "module/inspection/U_MJEdit.h"
#include "module/inspection/U_MJManageNewFDNew.h"
#include "module/inspection/U_ProductOrderAnPai.h"

// Ties each screen class to its type number. Type 2 also gets a setup function that copies the
// trimmed FormPara into OpenMode, so FormPara must be set before that function runs.
void register_inspection_screens()
{
    registerScreenClass<TfrmMJManageNewFDNewSF>(
        2, [](TfrmMJManageNewFDNewSF& f) { f.OpenMode = FormPara.trimmed(); });
    registerScreenClass<TfrmProductOrderAnPai>(10);
    registerScreenClass<TfrmMJEdit>(12);
    registerScreenClass<TfrmJYOrderCDOne>(19);
    registerScreenClass<TfrmJYOrderCDMore>(20);
}
