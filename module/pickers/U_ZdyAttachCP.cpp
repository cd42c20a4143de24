/*
 * Sets up the product variant of the shared picker. productDesign() gives the base its captions,
 * search choices, columns and export kind, and ListSql() supplies the query the base runs on
 * showing and on refresh; everything else happens in the base.
 */
#include "module/pickers/U_ZdyAttachCP.h"

TfrmZdyAttachCP* frmZdyAttachCP = nullptr;

namespace {

ZdyAttachDesign productDesign()
{
    ZdyAttachDesign d;
    d.formName = QStringLiteral("frmZdyAttachCP");
    d.caption = QStringLiteral("产品资料管理");
    d.exportKind = ZdyAttachDesign::Export::WholeGrid;
    d.pick = ZdyAttachDesign::Pick::CellDoubleClick;
    d.layoutFolder = QStringLiteral("客户自定义");
    d.layoutName = QStringLiteral("产品资料");
    d.nameCaption = QStringLiteral("产品名称");
    d.codeCaption = QStringLiteral("产品编号");
    d.kindCaption = QStringLiteral("类型");
    // A non-empty list makes the kind box a drop-down; its blank third entry lets the operator
    // empty the box again.
    d.kindItems = {QStringLiteral("坯布"), QStringLiteral("成品"), QString()};
    // Columns are named by position, Mrate being v2Column12, so an inserted entry renames those
    // after it.
    d.columns = ZdyAttachColumns({
        {"ZdyCode", "产品编号"},
        {"ZdyName", "产品名称", 160},
        {"DEFstr5", "类型", 60},
        {"DEFStr6", "色号", 70},
        {"DEFStr7", "门幅", 70},
        {"DEFstr8", "克重", 70},
        {"DEFstr1", "规格", 120},
        {"DEFstr2", "成份", 120},
        {"DEFstr3", "颜色", 70},
        {"DEFstr4", "花号", 70},
        {"defNote2", "工艺", 150},
        {"Mrate", "计划缩率(%)", 90},
        {"Note", "备注", 150},
        {"Filler", "操作员", 70},
        {"FillTime", "操作时间", 130},
    });
    return d;
}

}  // namespace

TfrmZdyAttachCP::TfrmZdyAttachCP(QWidget* owner) : TfrmZdyAttachBase(productDesign(), owner)
{
    frmZdyAttachCP = this;
}

TfrmZdyAttachCP::~TfrmZdyAttachCP()
{
    if (frmZdyAttachCP == this)
        frmZdyAttachCP = nullptr;
}

QString TfrmZdyAttachCP::ListSql() const
{
    // Both an empty khType and a null one count as "no category".
    return QStringLiteral("select * from KH_Zdy_Attachment where Type='CP'"
                          " and (khType='' or khType is null) order by ZdyCode");
}
