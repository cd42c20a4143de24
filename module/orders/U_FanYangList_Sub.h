#pragma once
// The sample instruction entry: one modal dialog over JYOrderFY_Main (header) and
// JYOrderFY_Sub (one line per colour).
//
// Calling protocol: create, set EditMainId (empty for a new sample) and CopyMode (99: save
// the loaded sample as a new one), showModal(), free. The lists use OpenFanYangSample, which
// also puts the dialog in edit mode (business group fixed) or view mode (nothing to save).
#include "module/common/EditStamp.h"
#include "platform/data/DataSet.h"
#include "platform/data/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/grid/Grid.h"

#include <QStringList>

class TBtnEditA;

// Messages of the entry, titled "提示".
inline const QString kFYSaved = QStringLiteral("保存成功");
inline const QString kFYSaveFailed = QStringLiteral("保存失败！");
inline const QString kFYAudited = QStringLiteral("已审核不能修改");
inline const QString kFYNoNumber = QStringLiteral("取最大号失败!");
inline const QString kFYDeleted = QStringLiteral("该放样单已被删除，不能保存！");
inline const QString kFYLineDeleted = QStringLiteral("该放样单明细已被删除，不能保存！");
inline const QString kFYAutoNumber = QStringLiteral("自动产生");

class TFrmFanYangListSub : public ui::Form {
    Q_OBJECT
public:
    explicit TFrmFanYangListSub(QWidget* owner = nullptr);
    ~TFrmFanYangListSub() override;

    // Caller-set.
    QString EditMainId;  // after a successful save the saved sample's key
    int CopyMode = 0;

    db::Query ADOQueryTemp;
    db::Query ADOQueryMain;
    db::DataSet Order_Sub;

    ui::ToolBar* ToolBar1 = nullptr;
    QAction* TBSave = nullptr;
    QAction* TBClose = nullptr;
    ui::Panel* Panel1 = nullptr;
    ui::Edit* OrderNo = nullptr;  // Tag 0: shown, never bound
    ui::ToolBar* ToolBar2 = nullptr;
    QAction* ToolButton1 = nullptr;  // 增行
    QAction* ToolButton2 = nullptr;  // 删行
    ui::Grid* cxGrid1 = nullptr;
    ui::GridTableView* Tv1 = nullptr;

    // A header control by its column name (Tag 2 controls of Panel1).
    QWidget* headerControl(const QString& name) const;
    QString headerText(const QString& name) const;
    void setHeaderText(const QString& name, const QString& text);

    void TBSaveClick();
    void TBCloseClick();
    void ToolButton1Click();
    void ToolButton2Click();
    void HeaderButtonClick(TBtnEditA* edit);  // the pickers of the header
    void CustomerNoNameBtnClick();
    void MPRTTeBieNoteDblClick();
    void LineButtonClick(ui::GridColumn* column);  // 颜色, 数量单位

    void LoadSample();
    bool SaveSample();

protected:
    void FormShow() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void buildHeader();
    void setLineValue(const QString& field, const QVariant& value);
    QString drawSequence(const QString& group);

    QStringList removedLines_;  // saved lines taken off the grid; deleted by the next save
    EditStamp stamp_{QStringLiteral("JYOrderFY_Main")};
};

// How a list opens a sample.
enum class FanYangOpen { New, Edit, View, Copy };

// Creates the entry, loads mainId as the mode asks, shows it modally and frees it. True
// when a save closed it.
bool OpenFanYangSample(QWidget* owner, const QString& mainId, FanYangOpen mode);
