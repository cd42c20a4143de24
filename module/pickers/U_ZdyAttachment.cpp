/*
 * Sets up the customer variant of the shared picker and narrows its list by category and by the
 * operator's rights. The base calls ListSql() at each load, so KhTypeFilter has to be set before
 * the form is shown, and a later change takes effect on the next refresh.
 */
#include "module/pickers/U_ZdyAttachment.h"

#include "module/common/OperRules.h"
#include "module/host/U_DataLink.h"

TfrmZdyAttachment* frmZdyAttachment = nullptr;

namespace {

ZdyAttachDesign customerDesign()
{
    ZdyAttachDesign d;
    d.formName = QStringLiteral("frmZdyAttachment");
    d.caption = QStringLiteral("客户资料管理");
    d.maximised = true;
    d.exportKind = ZdyAttachDesign::Export::None;
    d.pick = ZdyAttachDesign::Pick::CellDoubleClick;
    d.layoutFolder = QStringLiteral("客户自定义");
    d.layoutName = QStringLiteral("客户资料");
    d.nameCaption = QStringLiteral("客户名称");
    d.codeCaption = QStringLiteral("客户编号");
    // kindItems stays empty, so the salesman box is a free text field searched by words.
    d.kindCaption = QStringLiteral("业务员");
    d.columns = ZdyAttachColumns({
        {"ZdyCode", "客户编号"},
        {"ZdyName", "客户名称", 180},
        {"zdyNameZ", "客户简称"},
        {"DEFstr5", "业务员", 70},
        {"DEFStr6", "等级", 60},
        {"DEFStr7", "地区", 70},
        {"DEFstr1", "电话"},
        {"DEFstr2", "手机"},
        {"DEFstr3", "传真"},
        {"DEFstr4", "联系人", 70},
        {"DEFNote1", "公司地址", 180},
        {"DEFNote2", "发货地址", 180},
        {"DefFlt1", "欠款额度", 80},
        {"Note", "备注", 150},
        {"Filler", "操作员", 70},
        {"FillTime", "操作时间", 130},
    });
    return d;
}

}  // namespace

TfrmZdyAttachment::TfrmZdyAttachment(QWidget* owner) : TfrmZdyAttachBase(customerDesign(), owner)
{
    frmZdyAttachment = this;
}

TfrmZdyAttachment::~TfrmZdyAttachment()
{
    if (frmZdyAttachment == this)
        frmZdyAttachment = nullptr;
}

QString TfrmZdyAttachment::ListSql() const
{
    const QString category = db::quoted(KhTypeFilter);
    // The quoted category goes in twice. With an empty filter, rows whose khType is '' or null
    // pass; with "A" the second half is false and only khType 'A' remains.
    QString sql = QStringLiteral("select * from KH_Zdy_Attachment where Type='KHName'"
                                 " and (khType=%1 or khType is null and %1='')")
                      .arg(category);
    // Without high rights only rows whose Filler is the operator's own trimmed name are listed.
    if (!HasHighRights())
        sql += QStringLiteral(" and Filler=") + db::quoted(DName.trimmed());
    return sql;
}
