#pragma once
// The attachments of one sales contract as a grid: name, file time, operator, upload time.
// The same name may be uploaded twice; every upload is a row of its own.
#include "module/pickers/FjListBase.h"
#include "platform/data/DataSet.h"
#include "platform/ui/grid/Grid.h"

class TfrmFjList_RZ : public TfrmFjListBase {
    Q_OBJECT
public:
    explicit TfrmFjList_RZ(QWidget* owner = nullptr);
    ~TfrmFjList_RZ() override;

    db::DataSet CDS_File;  // the rows of ADOQueryTmp as the grid shows them
    ui::Grid* cxGrid1 = nullptr;
    ui::GridTableView* Tv1 = nullptr;

    void FileNameClick() override;
    void cxButton1Click() override;
    void Tv1DblClick();

protected:
    std::optional<Attachment> Focused() override;
    void FillView() override;
    void ClearView() override;
};

// The open list, or null; cleared when it is destroyed.
extern TfrmFjList_RZ* frmFjList_RZ;

// The callers' protocol: a modal list of ownerId's attachments of fileKind; "删除" only for
// operators with "高权限" (FormPara1).
void ShowFjList_RZ(QWidget* owner, const QString& ownerId, const QString& fileKind);
