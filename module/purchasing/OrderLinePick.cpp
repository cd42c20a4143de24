/*
 * Shows the production order picker modally and gives access to its Order_Main rows. form_ keeps
 * the dialog alive after it closes, so the rows stay readable; without the picker header, run()
 * returns false and rows() gives empty_.
 */
#include "module/purchasing/OrderLinePick.h"

#include "platform/ui/Dialogs.h"

#if __has_include("module/orders/U_ProductOrder_CX.h")
#include "module/orders/U_ProductOrder_CX.h"
#define HAVE_ORDER_LINE_PICKER 1
#endif

OrderLinePick::OrderLinePick(QWidget* owner) : owner_(owner) {}

OrderLinePick::~OrderLinePick() = default;

bool OrderLinePick::run()
{
#ifdef HAVE_ORDER_LINE_PICKER
    // Owned by form_ from the next line on; a second run() replaces the earlier form, so
    // references from rows() must not be kept across runs.
    auto* picker = new TFrmProductOrder_CX(owner_);
    form_.reset(picker);
    return picker->showModal() == ui::mrOk && !picker->Order_Main.isEmpty();
#else
    return false;
#endif
}

db::DataSet& OrderLinePick::rows()
{
#ifdef HAVE_ORDER_LINE_PICKER
    if (auto* picker = dynamic_cast<TFrmProductOrder_CX*>(form_.get()))
        return picker->Order_Main;
#endif
    return empty_;
}
