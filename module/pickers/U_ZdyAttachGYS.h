#pragma once
// Supplier picker: greige mills and processors of KH_Zdy_Attachment.
#include "module/pickers/ZdyAttachBase.h"

class TfrmZdyAttachGYS : public TfrmZdyAttachBase {
    Q_OBJECT
public:
    explicit TfrmZdyAttachGYS(QWidget* owner = nullptr);
    ~TfrmZdyAttachGYS() override;

protected:
    QString ListSql() const override;
};

extern TfrmZdyAttachGYS* frmZdyAttachGYS;
