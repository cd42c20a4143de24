/*
 * Shows attachments in a read-only grid and fills in the steps TfrmFjListBase leaves to its
 * descendants: loading the view, clearing it and naming the focused row. Rows go from ADOQueryTmp
 * into CDS_File, to which the grid is bound, and Focused() turns the current row into the id and
 * name that opening and deleting work on. ShowFjList_RZ sets owner and kind before the modal loop
 * starts and destroys the form after it.
 */
#include "module/pickers/U_FjList_RZ.h"

#include "module/common/OperRules.h"
#include "module/host/U_DataLink.h"
#include "platform/ui/Builder.h"
#include "platform/ui/Guard.h"

#include <memory>

TfrmFjList_RZ* frmFjList_RZ = nullptr;

TfrmFjList_RZ::TfrmFjList_RZ(QWidget* owner) : TfrmFjListBase(owner, QStringLiteral("frmFjList_RZ"), {796, 501})
{
    ui::Builder b(this);
    cxGrid1 = b.add<ui::Grid>(QStringLiteral("cxGrid1")).align(ui::Align::Client);
    Tv1 = cxGrid1->view();
    Tv1->setObjectName(QStringLiteral("Tv1"));
    Tv1->setEditable(false);
    Tv1->setRowSelect(true);
    Tv1->setShowGroupBox(false);
    Tv1->setRowIndicator(true);
    struct Col {
        const char* name;
        const char* caption;
        const char* field;
        int width;
    };
    for (const Col& c : {Col{"v1Column1", "文件名称", "FileName", 260}, Col{"v1Column4", "文件修改时间", "TFdate", 140},
                         Col{"v1Column2", "操作员", "Filler", 90}, Col{"v1Column3", "上传时间", "FillTime", 140}}) {
        ui::ColumnSpec spec;
        spec.name = QString::fromUtf8(c.name);
        spec.caption = QString::fromUtf8(c.caption);
        spec.field = QString::fromUtf8(c.field);
        spec.width = c.width;
        spec.editable = false;
        Tv1->addColumn(spec);
    }
    Tv1->setDataSet(&CDS_File);
    Panel2->raise();
    ui::connectGuarded(Tv1, &ui::GridTableView::rowDoubleClicked, this, &TfrmFjList_RZ::Tv1DblClick);
}

TfrmFjList_RZ::~TfrmFjList_RZ()
{
    // CDS_File is a member and dies before the child widgets do, so the view has to let go of it
    // first.
    Tv1->setDataSet(nullptr);
    if (frmFjList_RZ == this)
        frmFjList_RZ = nullptr;
}

void TfrmFjList_RZ::ClearView()
{
    if (CDS_File.isActive())
        CDS_File.emptyDataSet();
}

void TfrmFjList_RZ::FillView()
{
    QList<db::FieldDef> fields;
    for (int i = 0; i < ADOQueryTmp.fieldCount(); ++i)
        fields.append(ADOQueryTmp.fieldDef(i));
    // The field list comes from the query itself, in its order, and must stand before
    // createDataSet() and appendRows(), whose values follow that order.
    CDS_File.setFields(fields);
    CDS_File.createDataSet();
    CDS_File.appendRows(ADOQueryTmp.rows());
    CDS_File.first();
}

std::optional<TfrmFjListBase::Attachment> TfrmFjList_RZ::Focused()
{
    if (!CDS_File.isActive() || CDS_File.isEmpty() || CDS_File.recNo() < 0)
        return std::nullopt;
    return Attachment{CDS_File.field(QStringLiteral("TFID")).trimmed(),
                      CDS_File.field(QStringLiteral("FileName")).trimmed()};
}

void TfrmFjList_RZ::FileNameClick()
{
    const QString path = ui::openFileName(QString());
    if (path.isEmpty())
        return;
    Upload(path, false);
}

void TfrmFjList_RZ::cxButton1Click()
{
    const std::optional<Attachment> a = Focused();
    // Without a focused row the operator isn't even asked to confirm.
    if (!a || !ConfirmDelete())
        return;
    // Deletes by id, because two uploads may share one file name.
    DeleteWhere(QStringLiteral("TFID=:TFID"), {{QStringLiteral("TFID"), a->tfid}});
}

void TfrmFjList_RZ::Tv1DblClick()
{
    if (const std::optional<Attachment> a = Focused())
        OpenAttachment(*a);
}

void ShowFjList_RZ(QWidget* owner, const QString& ownerId, const QString& fileKind)
{
    std::unique_ptr<TfrmFjList_RZ> form(new TfrmFjList_RZ(owner));
    frmFjList_RZ = form.get();
    form->cxButton1->setVisible(HasHighRights());
    // Both values must be set before showModal(), which returns only when the list is closed.
    form->OwnerId = ownerId.trimmed();
    form->FileKind = fileKind;
    form->showModal();
}
