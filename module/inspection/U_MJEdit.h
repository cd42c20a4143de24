#pragma once
// Roll editing (type 12, "布匹管理"): corrects the measured values, unit, grade, vat number,
// roll number and defects of one inspected roll, carrying a correction into the roll's
// stock rows, and voids a roll that never entered the warehouse. The roll list opens it
// modally with a roll already loaded (LoadRoll).
#include "platform/data/DataSet.h"
#include "platform/data/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/grid/Grid.h"

class QButtonGroup;
class QGroupBox;

class TfrmMJEdit : public ui::Form {
    Q_OBJECT
public:
    explicit TfrmMJEdit(QWidget* owner = nullptr);
    ~TfrmMJEdit() override;

    db::Query ADOQueryTemp;
    db::Query ADOQueryCmd;
    db::DataSet Order_MJ;  // the loaded roll's defects

    ui::ToolBar* ToolBar1 = nullptr;
    QAction* TBSave = nullptr;
    QAction* TBZF = nullptr;  // 作废
    QAction* ToolButton1 = nullptr;  // 增行
    QAction* ToolButton2 = nullptr;  // 删行
    QAction* TBClose = nullptr;

    ui::Panel* Panel1 = nullptr;
    ui::Edit* MJID = nullptr;        // barcode input
    ui::Label* LoadedMJID = nullptr; // the roll on display
    ui::Edit* MJXH = nullptr;
    ui::Edit* MJStr4 = nullptr;
    ui::Edit* MJLen = nullptr;
    ui::Label* M = nullptr;   // length unit, "M" or "Y"
    ui::Edit* MJQty2 = nullptr;
    ui::Edit* MJMaoZ = nullptr;
    ui::Edit* MJQty4 = nullptr;
    ui::Edit* MJFK = nullptr;
    ui::Edit* MJSJKZ = nullptr;
    ui::Edit* MJQty1 = nullptr;  // hidden
    ui::Label* Ma = nullptr;     // hidden quantity unit (MJStr1)
    QGroupBox* RadioGroup1 = nullptr;
    QButtonGroup* RadioItems = nullptr;

    ui::Grid* cxGrid1 = nullptr;
    ui::GridTableView* Tv1 = nullptr;

    // The roll on display; empty when none.
    QString CurrentMJID() const { return loaded_; }
    // Loads the roll of a barcode; false after "条码错误!".
    bool LoadRoll(const QString& barcode);
    QString Grade() const;
    void SetGrade(const QString& grade);

    void FormShow() override;
    void MJIDKeyPress();
    void MUnitDblClick();
    void TBSaveClick();
    void TBZFClick();
    void ToolButton1Click();
    void ToolButton2Click();
    void TBCloseClick();
    void CDNameButtonClick();
    void PositionEdited(ui::GridColumn* column);

    // The save of the loaded roll; false after its message, the screen's data kept.
    bool SaveData();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LoadDefects();
    QString loaded_;
};

extern TfrmMJEdit* frmMJEdit;
