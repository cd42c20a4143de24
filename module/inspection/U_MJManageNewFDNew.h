#pragma once
// The inspection station (screen type 2, "成品检验"): a touch screen beside an inspection
// machine. The inspector scans the vat card of a dyeing batch, lets the cloth run while the
// length meter counts (or types the length), weighs the roll, touches one button per
// defect, chooses the grade and presses "提交": the roll and its defects are saved in one
// transaction (rolls::saveRoll) and its label is printed (rolls::PrintRollLabel). A saved
// roll can be picked from the card's roll list, corrected and saved again with "重打".
//
// The measured values follow one another through MJEntryRules; this screen only shows them.
#include "module/inspection/MJEntryRules.h"
#include "module/inspection/RollRecords.h"
#include "platform/data/DataSet.h"
#include "platform/data/Query.h"
#include "platform/devices/LengthMeter.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/grid/Grid.h"

#include <QHash>

class QButtonGroup;
class QSplitter;
class QRadioButton;
class TMovePanel;
class TTickBox;
class TClickLabel;

class TfrmMJManageNewFDNewSF : public ui::Form {
    Q_OBJECT
public:
    explicit TfrmMJManageNewFDNewSF(QWidget* owner = nullptr);
    ~TfrmMJManageNewFDNewSF() override;

    static constexpr int kDefectButtons = 70;
    static constexpr int kFieldPanelWidth = 276;
    // Width the defect grid and the roll list need side by side.
    static constexpr int kSideBySideRoom = 800;
    enum class EntryMode { None, NewRoll, SavedRoll };

    // Set by GetDllForm before the screen is shown: "高权限" works without the length meter.
    QString OpenMode;

    // Screen values kept between actions.
    QString CurrentCard;  // SPID of the last card scanned with success
    QString OrdMainIDCK;
    QString OrdsubIDCK;
    QString CardVatNo;    // the card's gangNO
    QString BanZu;        // the operator's shift
    QString LastSavedMJID;
    QString DisplayedMJID;  // the saved roll on display
    QString DefectName;
    EntryMode Mode = EntryMode::None;
    bool Viewing = false;
    // Set while a save and its label run: a second "提交" or "重打" then does nothing.
    bool Saving = false;

    MJEntryRules Values;
    MJGradeMarks Grade;
    devices::LengthMeter Meter;

    db::Query ADOQueryTemp;
    db::Query ADOQueryMJ;  // the roll list
    db::Query ADOQueryCD;  // defects of a roll
    db::DataSet CDS_MJID;
    db::DataSet CDS_MJCD;

    ui::ToolBar* ToolBar1 = nullptr;
    QAction* TBRafresh = nullptr;
    QAction* TBCDManage = nullptr;
    QAction* TBClose = nullptr;

    ui::Panel* Panel1 = nullptr;  // header
    ui::Edit* APID = nullptr;     // "扫描入口"
    ui::Label* OrderNo = nullptr;
    ui::Label* PRTColor = nullptr;
    TTickBox* Edit7 = nullptr;    // "自动取值"
    ui::Label* Label7 = nullptr;
    TTickBox* Edit8 = nullptr;    // "重打"

    ui::ScrollBox* ScrollBox1 = nullptr;  // defect buttons
    QList<ui::Button*> DefectButtons;

    ui::ScrollBox* ScrollBox2 = nullptr;  // holds the entry fields
    ui::Panel* Panel2 = nullptr;  // entry fields
    ui::Edit* mjxh = nullptr;
    ui::Edit* MJStr4 = nullptr;
    ui::Edit* MJLen = nullptr;
    TClickLabel* Label9 = nullptr;  // length unit
    ui::Edit* MJQty3 = nullptr;
    ui::Edit* MJQty4 = nullptr;
    ui::Edit* MJMaoZ = nullptr;
    ui::Edit* MJQty2 = nullptr;
    ui::Edit* MJFK = nullptr;
    ui::Edit* MJSJKZ = nullptr;
    ui::Edit* MKXS = nullptr;
    ui::Edit* MJQty1 = nullptr;  // hidden
    ui::Edit* MJstr3 = nullptr;  // hidden
    ui::Label* Label13 = nullptr;  // hidden quantity unit "M"
    TTickBox* Edit3 = nullptr;   // "正品"
    TTickBox* Edit4 = nullptr;   // "次品"
    TTickBox* Edit5 = nullptr;   // hidden "多拼" mark
    TTickBox* Edit6 = nullptr;   // "出纸"
    ui::ComboBox* ComboBox1 = nullptr;  // copies
    ui::Button* BTPrint = nullptr;      // "提交"
    ui::Button* Button5 = nullptr;      // "重打"

    QSplitter* Splitter1 = nullptr;  // defects and requirements | rolls
    ui::Grid* cxGrid1 = nullptr;  // defects
    ui::GridTableView* Tv1 = nullptr;
    ui::Memo* RequirementNote = nullptr;
    ui::Grid* cxGrid2 = nullptr;  // rolls of the card
    ui::GridTableView* Tv2 = nullptr;

    ui::Panel* PanelPad = nullptr;  // number pad
    QWidget* PadTarget = nullptr;

    ui::Panel* PanelCD = nullptr;  // defect panel
    TMovePanel* MovePanel1 = nullptr;
    ui::Label* LabelCDName = nullptr;
    ui::Edit* Edit1 = nullptr;  // "起始位置"
    ui::Edit* Edit2 = nullptr;  // "到"
    ui::Edit* CDQty = nullptr;  // "长    度"
    QList<ui::Label*> CDUnitLabels;
    QButtonGroup* SizeClass = nullptr;
    ui::Button* Button6 = nullptr;  // "取消选择"
    ui::Button* Button7 = nullptr;  // "确定"
    ui::Button* Button8 = nullptr;  // "关闭"

    // Handlers.
    void APIDKeyPress();  // Enter in the scan field
    void FillDefectButtons();
    void DefectButtonClick(int index);
    void BTPrintClick();   // "提交"
    void Button5Click();   // "重打"
    void PickRoll(int dataRow);  // a click on the roll list
    void DefectOkClick();  // "确定"
    void DefectCancelClassClick();  // "取消选择"
    void DefectCloseClick();        // "关闭"
    void DefectPositionChange();
    void DefectRowDblClick(int dataRow);
    void PadKeyClick(const QString& key);
    void Edit3Click();
    void Edit4Click();
    void Edit6Click();
    void Edit7Click();
    void Edit8Click();
    void Label9Click();
    void TBRafreshClick();
    void TBCDManageClick();
    void TBCloseClick();

    // Steps.
    void StartNewRoll();
    void LoadRollList();
    // tellOnceShown: a failure is told after the screen has been shown, not during.
    void OpenMeter(bool tellOnceShown = false);
    bool SaveRoll();
    rolls::SaveResult LastSaveResult;
    // The edit of a measured field, and back.
    ui::Edit* fieldEdit(MJField f) const;

protected:
    void FormShow() override;
    void FormClose() override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void buildHeader();
    void buildFields();
    void buildGrids();
    void buildPad();
    void buildDefectPanel();
    void PlaceDefectPanel();
    void ShowPad(QWidget* target);
    void onFieldEdited(MJField f, const QString& text);
    void showValues();
    void showMessages(const QStringList& messages);
    void showGrade();
    void setUnit(const QString& unit);
    void moveFocusFrom(QWidget* w);
    // The station puts the focus in 长度 for the next roll (after a scan or a save).
    void FocusLength();
    bool CheckEntries(bool viewingCheck);
    void AfterSave(bool reprint);
    void LoadDefects(const QString& mjid);
    void AfterFailedSave(const rolls::SaveResult& failed);
    // A picked roll shows its own tare, coefficient and unit; a new roll gets back those it
    // had before the pick.
    void KeepNewRollDefaults();
    void RestoreNewRollDefaults();
    void LeaveDisplayedRoll();
    struct NewRollDefaults {
        bool kept = false;
        QString tare, coef, unit;
    } newRollDefaults_;

    QHash<QWidget*, MJField> fieldOf_;
    bool syncing_ = false;
    bool splitterPlaced_ = false;
    // Set while 长度 holds the focus the station gave it, untouched since.
    bool lengthFocusGiven_ = false;
};

extern TfrmMJManageNewFDNewSF* frmMJManageNewFDNewSF;
