/*
 * Builds the processing contract entry by copying the domestic design and replacing five of its
 * texts, so prefix, currency, header fields and line columns stay shared.
 */
#include "module/orders/U_ConInPutJG.h"

#include "module/orders/U_ConInPutNX.h"

namespace {

ConInPutDesign processingDesign()
{
    ConInPutDesign d = DomesticConInPutDesign();
    d.formName = QStringLiteral("frmConInPutJG");
    d.caption = QStringLiteral("客户加工合同录入");
    d.kind = QStringLiteral("加工");
    d.layoutName = QStringLiteral("合同录入加工");
    d.defaultSeller = QStringLiteral("绍兴纺织加工有限公司");
    return d;
}

}  // namespace

TfrmConInPutJG::TfrmConInPutJG(QWidget* owner) : TfrmConInPutBase(processingDesign(), owner) {}
