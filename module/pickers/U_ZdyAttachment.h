#pragma once
// Customer picker: the customers of KH_Zdy_Attachment, own customers only without the
// high rights word.
#include "module/pickers/ZdyAttachBase.h"

class TfrmZdyAttachment : public TfrmZdyAttachBase {
    Q_OBJECT
public:
    explicit TfrmZdyAttachment(QWidget* owner = nullptr);
    ~TfrmZdyAttachment() override;

    // The customer category shown; callers leave it empty (customers without a category).
    QString KhTypeFilter;

protected:
    QString ListSql() const override;
};

extern TfrmZdyAttachment* frmZdyAttachment;
