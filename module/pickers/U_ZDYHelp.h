#pragma once
// The dictionary picker: pick one item of a KH_Zdy list, and the place where a list is
// maintained (add, rename, delete, and the second texts Note, HelpType, OrderNo, ZdyFlag).
//
// Calling protocol: create it, set ZdyType and ZdyCaption (and whatever else the call site
// needs), showModal(); on mrOk read the current row of ClientDataSet1 (Picked("ZDYName")
// gives it trimmed; Note and ZDYNo where needed); free it. DictionaryPick.h wraps this.
#include "module/pickers/ZdyHelpBase.h"

class TfrmZDYHelp : public TfrmZDYHelpBase {
    Q_OBJECT
public:
    explicit TfrmZDYHelp(QWidget* owner = nullptr);
    ~TfrmZDYHelp() override;

    bool ShowNote = false;     // show V1Note ("备注", Note)
    bool ShowOrderNo = false;  // show V1OrderNo ("顺序号", OrderNo)
    bool ShowZdyFlag = false;  // show V1ZdyFlag ("标志", ZdyFlag)
    bool ReadOnlyMode = false; // hide TBAdd, TBSave, TBDel, TBEdit and Label2

    ui::GridColumn* V1ZdyFlag = nullptr;
    ui::GridColumn* V1HelpType = nullptr;

    void ToolButton1Click();
    void TBCloseClick() override;  // also keeps the grid's layout
    void TV1CellDblClick();
    void V1NotePropertiesEditValueChanged();
    void V1HelpTypePropertiesEditValueChanged();
    void V1OrderNoPropertiesEditValueChanged();
    void V1Column1PropertiesEditValueChanged();  // ZdyFlag

protected:
    void FormShow() override;
    QString SearchFilter() override;

private:
    void StoreItemField(const QString& field);
    QString LayoutName() const;
};

// The instance being shown, or null.
extern TfrmZDYHelp* frmZDYHelp;
