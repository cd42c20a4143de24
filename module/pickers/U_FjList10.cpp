/*
 * Shows the attachments of one owner as icons and supplies the view, upload and delete steps the
 * base class leaves open. The base calls ClearView and FillView around its query; each item
 * carries its row's key, and Focused hands key and name back for saving, opening and deleting.
 * Rows are opened by key, but uploading and deleting go by file name within owner and category.
 * ShowFjList10 sets up the form, runs it modally and frees it.
 */
#include "module/pickers/U_FjList10.h"

#include "module/common/OperRules.h"
#include "module/host/U_DataLink.h"
#include "platform/ui/Builder.h"
#include "platform/ui/Guard.h"

#include <QFileInfo>
#include <QListWidget>

#include <memory>

TfrmFjList10* frmFjList10 = nullptr;

namespace {
constexpr int kTfidRole = Qt::UserRole;
}

TfrmFjList10::TfrmFjList10(QWidget* owner) : TfrmFjListBase(owner, QStringLiteral("frmFjList10"), {798, 502})
{
    ui::Builder b(this);
    ListView1 = b.add<QListWidget>(QStringLiteral("ListView1")).align(ui::Align::Client);
    ListView1->setViewMode(QListView::IconMode);
    ListView1->setIconSize({16, 16});
    ListView1->setGridSize({96, 56});
    ListView1->setResizeMode(QListView::Adjust);
    ListView1->setMovement(QListView::Static);
    ListView1->setWordWrap(true);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    // The list is created after the base's progress panel and would otherwise lie on top of it.
    Panel2->raise();
    ui::connectGuarded(ListView1, &QListWidget::itemDoubleClicked, this, &TfrmFjList10::ListView1DblClick);
}

TfrmFjList10::~TfrmFjList10()
{
    // The pointer is cleared only if it still refers to this form, so destroying an older list
    // does not lose a newer one.
    if (frmFjList10 == this)
        frmFjList10 = nullptr;
}

void TfrmFjList10::ClearView()
{
    ListView1->clear();
    ImageList1.clear();
}

void TfrmFjList10::FillView()
{
    // Relies on LoadList having emptied the view, since items and icons are only appended and must
    // stay in step.
    for (ADOQueryTmp.first(); !ADOQueryTmp.eof(); ADOQueryTmp.next()) {
        const QString name = ADOQueryTmp.field(QStringLiteral("FileName")).trimmed();
        ImageList1.append(attachments::FileIcon(name));
        // Passing ListView1 as parent inserts the item and gives the list ownership of it; clear()
        // deletes it later.
        auto* item = new QListWidgetItem(ImageList1.back(), name, ListView1);
        item->setData(kTfidRole, ADOQueryTmp.field(QStringLiteral("TFID")).trimmed());
    }
}

std::optional<TfrmFjListBase::Attachment> TfrmFjList10::Focused()
{
    const QList<QListWidgetItem*> selected = ListView1->selectedItems();
    // Single selection mode allows at most one item, so front() is the whole selection.
    if (selected.isEmpty())
        return std::nullopt;
    return Attachment{selected.front()->data(kTfidRole).toString(), selected.front()->text()};
}

void TfrmFjList10::FileNameClick()
{
    const QString path = ui::openFileName(QString());
    if (path.isEmpty())
        return;
    ADOQueryCmd.close();
    // Only other owners' rows are counted. If another owner has "a.pdf" in this category the
    // upload stops here; if only this owner has it the count is 0 and Upload replaces it.
    ADOQueryCmd.setSql(QStringLiteral(
        "select count(*) as n from TP_File where WBID<>:WBID and TFType=:TFType and FileName=:FileName"));
    ADOQueryCmd.clearParams();
    ADOQueryCmd.setParam(QStringLiteral("WBID"), OwnerId.trimmed());
    ADOQueryCmd.setParam(QStringLiteral("TFType"), FileKind.trimmed());
    ADOQueryCmd.setParam(QStringLiteral("FileName"), QFileInfo(path).fileName().trimmed());
    ADOQueryCmd.open();
    // count(*) returns one row even when nothing matches, so the field can be read without testing
    // for an empty result.
    const bool usedElsewhere = ADOQueryCmd.field(QStringLiteral("n")).asInt() > 0;
    ADOQueryCmd.close();
    if (usedElsewhere) {
        ui::messageBox(QStringLiteral("此附件名称已存在，请修改文件名，继续上传！"), ui::kTitleInfo, ui::MsgIcon::Error,
                       ui::MsgButtons::Ok);
        return;
    }
    Upload(path, true);
}

void TfrmFjList10::cxButton1Click()
{
    const std::optional<Attachment> a = Focused();
    // Without a selection the operator is not asked at all.
    if (!a || !ConfirmDelete())
        return;
    // Deletes by name and not by key, so every row of this owner and category with that name goes.
    DeleteWhere(QStringLiteral("WBID=:WBID and TFType=:TFType and FileName=:FileName"),
                {{QStringLiteral("WBID"), OwnerId.trimmed()},
                 {QStringLiteral("TFType"), FileKind.trimmed()},
                 {QStringLiteral("FileName"), a->fileName}});
}

void TfrmFjList10::ListView1DblClick()
{
    if (const std::optional<Attachment> a = Focused())
        OpenAttachment(*a);
}

void ShowFjList10(QWidget* owner, const QString& ownerId, const QString& fileKind)
{
    // The unique_ptr frees the form on return or exception even when it has an owner; a destroyed
    // Qt child removes itself from its parent.
    std::unique_ptr<TfrmFjList10> form(new TfrmFjList10(owner));
    frmFjList10 = form.get();
    // Rights, owner and category are set before showModal, because showing the form already loads
    // the list with them.
    form->cxButton1->setVisible(HasHighRights());
    form->OwnerId = ownerId.trimmed();
    form->FileKind = fileKind;
    form->showModal();
}
