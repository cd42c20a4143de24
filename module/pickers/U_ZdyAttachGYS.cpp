/*
 * Sets up the supplier variant of the shared picker: a design table for the base constructor and
 * the query for its list. The base does the loading, searching, export and picking with them.
 */
#include "module/pickers/U_ZdyAttachGYS.h"

TfrmZdyAttachGYS* frmZdyAttachGYS = nullptr;

namespace {

ZdyAttachDesign supplierDesign()
{
    ZdyAttachDesign d;
    d.formName = QStringLiteral("frmZdyAttachGYS");
    d.caption = QStringLiteral("供应商资料管理");
    // With this kind the export goes through a choice of fields and uses exportName, not the
    // form's caption.
    d.exportKind = ZdyAttachDesign::Export::FieldSelection;
    d.exportName = QStringLiteral("客户资料列表");
    // Connects the row signal instead of the cell signal; both end in the same handler, so the
    // result is the same.
    d.pick = ZdyAttachDesign::Pick::GridDoubleClick;
    d.layoutFolder = QStringLiteral("公用");
    d.layoutName = QStringLiteral("供应商资料");
    d.nameCaption = QStringLiteral("供应商名称");
    d.codeCaption = QStringLiteral("供应商编号");
    d.kindCaption = QStringLiteral("类型");
    d.kindItems = {QStringLiteral("坯布"), QStringLiteral("加工厂")};
    d.columns = ZdyAttachColumns({
        {"ZdyCode", "供应商编号"},
        {"ZdyName", "供应商名称", 180},
        {"zdyNameTj", "统计单位名称", 160},
        {"DEFstr5", "类型", 60},
        {"DEFstr1", "电话"},
        {"DEFstr2", "手机"},
        {"DEFstr3", "传真"},
        {"DEFstr4", "联系人", 70},
        {"DEFNote1", "公司地址", 180},
        {"Note", "备注", 150},
    });
    return d;
}

}  // namespace

TfrmZdyAttachGYS::TfrmZdyAttachGYS(QWidget* owner) : TfrmZdyAttachBase(supplierDesign(), owner)
{
    frmZdyAttachGYS = this;
}

TfrmZdyAttachGYS::~TfrmZdyAttachGYS()
{
    if (frmZdyAttachGYS == this)
        frmZdyAttachGYS = nullptr;
}

QString TfrmZdyAttachGYS::ListSql() const
{
    // Suppliers of every khType are listed, and the query fixes no order.
    return QStringLiteral("select * from KH_Zdy_Attachment where Type='GYS'");
}
