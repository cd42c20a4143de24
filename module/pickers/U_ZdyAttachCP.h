#pragma once
// Product picker: the products of KH_Zdy_Attachment without a category, by product code.
#include "module/pickers/ZdyAttachBase.h"

class TfrmZdyAttachCP : public TfrmZdyAttachBase {
    Q_OBJECT
public:
    explicit TfrmZdyAttachCP(QWidget* owner = nullptr);
    ~TfrmZdyAttachCP() override;

protected:
    QString ListSql() const override;
};

extern TfrmZdyAttachCP* frmZdyAttachCP;
