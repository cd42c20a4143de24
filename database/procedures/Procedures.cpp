#include "database/procedures/Procedures.h"

#include "database/functions/PinYin.h"

#include "platform/data/Registry.h"

namespace database::procedures {

void registerNumbering();
void registerToDo();
void registerPackingLists();
void registerStockList();
void registerSamples();
void registerClothContracts();
void registerShippingPlans();
void registerInvoices();
void registerProductionOrders();
void registerInspectionAnalysis();
void registerRollList();
void registerGreigeMoves();
void registerGreigeStockQueries();
void registerOrderViews();
void registerOrderProgress();

void registerAll()
{
    registerNumbering();
    registerToDo();
    registerPackingLists();
    registerStockList();
    registerSamples();
    registerClothContracts();
    registerShippingPlans();
    registerInvoices();
    registerProductionOrders();
    registerInspectionAnalysis();
    registerRollList();
    registerGreigeMoves();
    registerGreigeStockQueries();
    registerOrderViews();
    registerOrderProgress();
    functions::registerPinYin();
}

}  // namespace database::procedures
