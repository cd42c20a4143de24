#pragma once
// The dictionary multi-pick: tick several items of a KH_Zdy list and get their names back
// joined in one text (ResultText), or walk ClientDataSet1 for the rows whose Ssel is ticked.
// The list is maintained here as in the single picker, by its name cell only.
//
// Ticks survive a change of the search text: an item ticked and then searched out of
// sight stays ticked, and "确定" returns every ticked item of the list in list order.
#include "module/pickers/ZdyHelpBase.h"

#include <QSet>

class TfrmZDYHelpSel : public TfrmZDYHelpBase {
    Q_OBJECT
public:
    explicit TfrmZDYHelpSel(QWidget* owner = nullptr);
    ~TfrmZDYHelpSel() override;

    int JoinMode = 0;       // 99: names follow each other with nothing between them
    QString JoinSeparator;  // after each name otherwise; empty means ";"
    QString ResultText;     // output

    ui::GridColumn* V1Column1 = nullptr;  // the tick box on Ssel

    void ToolButton1Click();

protected:
    void FormShow() override;
    QString SearchFilter() override;
    void RebuildWorkingCopy() override;

private:
    // Takes the ticks of the rows now in the working copy into ticked_.
    void CollectTicks();

    QSet<QString> ticked_;  // codes of the ticked items
};

// The instance being shown, or null.
extern TfrmZDYHelpSel* frmZDYHelpSel;
