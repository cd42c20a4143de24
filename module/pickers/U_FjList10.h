#pragma once
// The attachments of one production order as icons with their names. In the category a
// file name belongs to one owner: another owner's name is refused, the owner's own name is
// replaced by the new upload.
#include "module/pickers/FjListBase.h"

#include <QList>

class QListWidget;

class TfrmFjList10 : public TfrmFjListBase {
    Q_OBJECT
public:
    explicit TfrmFjList10(QWidget* owner = nullptr);
    ~TfrmFjList10() override;

    QListWidget* ListView1 = nullptr;
    QList<QIcon> ImageList1;  // one small icon per item, in item order

    void FileNameClick() override;
    void cxButton1Click() override;
    void ListView1DblClick();

protected:
    std::optional<Attachment> Focused() override;
    void FillView() override;
    void ClearView() override;
};

// The open list, or null; cleared when it is destroyed.
extern TfrmFjList10* frmFjList10;

// The callers' protocol: a modal list of ownerId's attachments of fileKind; "删除" only for
// operators with "高权限" (FormPara1).
void ShowFjList10(QWidget* owner, const QString& ownerId, const QString& fileKind);
