#pragma once
// Label and deduction settings of production orders, one order at a time:
//   type 11 "标签设置": the roll and bale label templates (chosen in the label-template
//           module), tare, length/weight coefficient and conversion type, and the prints of
//           the order's packing instruction and sample sheets;
//   type 33: the same list with the inspection deduction standard only.
// The list loads on "刷新" (order-date range) or Enter in the order or contract number.
// Each setting is one statement on the focused order; nothing waits for a save.
#include "platform/data/DataSet.h"
#include "platform/data/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/grid/Grid.h"

#include <optional>

class QGroupBox;
class QRadioButton;
class QToolButton;
class TMovePanel;

// Messages of the settings (titled "提示").
inline const QString kLBTareEmpty = QStringLiteral("皮重不能为空!");
inline const QString kLBTareInvalid = QStringLiteral("皮重非法数字!");
inline const QString kLBTareNegative = QStringLiteral("皮重不能为负数!");
inline const QString kLBCoefEmpty = QStringLiteral("换算系数不能为空!");
inline const QString kLBCoefInvalid = QStringLiteral("换算系数非法数字!");
inline const QString kLBCoefNegative = QStringLiteral("换算系数不能为负数!");
inline const QString kLBPointsEmpty = QStringLiteral("扣分不能为空!");
inline const QString kLBPointsInvalid = QStringLiteral("扣分非法数字!");
inline const QString kLBPointsNegative = QStringLiteral("扣分不能为负数!");
inline const QString kLBTypedName = QStringLiteral("标签模版请用“卷标签设置”或“包标签设置”选择，此处只能清空!");
inline const QString kLBOrderGone = QStringLiteral("该指示单已不存在，设置未保存!");

// The conversion types of the order's labels.
inline const QString kLengthToWeight = QStringLiteral("长度换算净重");
inline const QString kWeightToLength = QStringLiteral("净重换算长度");

// The print items of the print panel, in order; the first is the packing instruction.
inline const QStringList kLBPrintItems = {QStringLiteral("包装指示单"), QStringLiteral("颜色样"),
                                          QStringLiteral("品质样"), QStringLiteral("花型样")};

// A line's weight in kilograms: width (cm) ÷ 100 × length in metres × weight (g/m2) ÷ 1000,
// the length being the quantity in "M", or in "Y" × 0.9144; no weight for other units.
std::optional<double> OrderLineKg(const QString& unit, double qty, double widthCm, double gsm);
// A number as plain text, without trailing zeros: 30 -> "30", 27.432 -> "27.432".
QString PlainNumber(double v);

class TfrmProductOrderLBNameSet : public ui::Form {
    Q_OBJECT
public:
    explicit TfrmProductOrderLBNameSet(QWidget* owner = nullptr);
    ~TfrmProductOrderLBNameSet() override;

    bool isDeduction() const { return deduction_; }

    db::Query ADOQueryMain;
    db::Query ADOQueryTemp;
    db::Query ADOQueryCmd;
    db::Query ADOQueryPrint;
    db::DataSet Order_Main;
    db::DataSet CDS_Print;

    ui::ToolBar* ToolBar1 = nullptr;
    QAction* TBRafresh = nullptr;
    QAction* TBFind = nullptr;
    QAction* ToolButton1 = nullptr;  // 查看
    QAction* TBPrint = nullptr;
    QAction* ToolButton2 = nullptr;  // 卷标签设置
    QAction* ToolButton4 = nullptr;  // 包标签设置
    QAction* ToolButton3 = nullptr;  // 皮重设置(Kg) / 扣分设置
    QAction* ToolButton5 = nullptr;  // 系数设置
    ui::Edit* PiZhong = nullptr;     // the number the setting buttons store
    QAction* TBClose = nullptr;

    ui::Panel* Panel1 = nullptr;
    ui::DatePicker* BegDate = nullptr;
    ui::DatePicker* EndDate = nullptr;
    ui::Edit* OrderNoM = nullptr;
    ui::Edit* CustomerNoName = nullptr;
    ui::Edit* MPRTCodeName = nullptr;
    ui::Edit* ConNo = nullptr;
    ui::Edit* MPRTSpec = nullptr;
    ui::Edit* MPRTCode = nullptr;
    ui::Edit* MPRTKZ = nullptr;
    ui::Edit* MPRTMF = nullptr;

    ui::Grid* cxGrid1 = nullptr;
    ui::GridTableView* Tv1 = nullptr;

    ui::Panel* Panel4 = nullptr;  // print panel
    TMovePanel* Panel10 = nullptr;
    QToolButton* Image2 = nullptr;
    QGroupBox* RadioGroup1 = nullptr;
    QList<QRadioButton*> RadioItems;
    ui::Button* Button1 = nullptr;

    // The chosen print item (0 = 包装指示单).
    int RadioIndex() const;
    void SetRadioIndex(int i);

    void FormShow() override;
    void TBRafreshClick();
    void TBFindClick();
    void OrderNoMChange();
    void OrderNoMKeyPress();
    void ConNoKeyPress();
    void ToolButton1Click();
    void Tv1CellDblClick();
    void ToolButton2Click();
    void ToolButton4Click();
    void ToolButton3Click();
    void ToolButton5Click();
    void v1Column1PropertiesEditValueChanged();
    void v1Column3PropertiesEditValueChanged();
    void v1Column6PropertiesEditValueChanged();
    void TBPrintClick();
    void Image2Click();
    void Button1Click();
    void TBCloseClick();

protected:
    TfrmProductOrderLBNameSet(bool deduction, QWidget* owner);

private:
    void build();
    QString LayoutName() const;
    bool HasRows() const;
    QString FocusedMainId() const;
    void LoadOrders(const QString& begDate, const QString& endDate, const QString& wsql);
    void SearchByNumber(ui::Edit* edit, const QString& column);
    // One setting of the focused order: the column set to value, the working copy after it.
    bool StoreSetting(const QString& column, const QVariant& value, const QString& field);
    void ChooseLabel(const QString& column);
    void StoreNumber(const QString& column, const QString& field, const QString& empty, const QString& invalid,
                     const QString& negative);
    void LabelCellEdited(const QString& column);

    bool deduction_;
};

class TfrmProductOrderLBNameSetFZ : public TfrmProductOrderLBNameSet {
    Q_OBJECT
public:
    explicit TfrmProductOrderLBNameSetFZ(QWidget* owner = nullptr);
};
