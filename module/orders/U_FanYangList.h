#pragma once
// The sample instruction list (type 28): samples of an order-date range by audit tab, the
// lines of the focused sample below them; adds, edits, views, copies and deletes samples
// through the entry dialog and prints the focused sample.
#include "platform/data/DataSet.h"
#include "platform/data/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/grid/Grid.h"

#include <functional>

class QButtonGroup;
class QGroupBox;
class QTabBar;
class QToolButton;

// Messages of the list, titled "提示".
inline const QString kFYAuditedNoDelete = QStringLiteral("已审核不能删除");
inline const QString kFYAskDelete = QStringLiteral("确定要删除数据吗？");

// The list's column captions, fields and footers; shared with the statistics screen's helpers.
namespace fanyang {
struct Col {
    const char* caption;
    const char* field;
    int width = 80;
    bool visible = true;
    bool sum = false;
};
// Read-only list columns: dates shown "yyyy-MM-dd", sums in the footer.
QList<ui::ColumnSpec> listColumns(const char* prefix, std::initializer_list<Col> cols);
// The rows of the working copy that pass the search panel (and an extra condition):
// the panel's filter, joined with " and " to the condition when both are given.
QString panelFilter(QWidget* panel, const QString& condition);

// The top of both sample screens: Panel1 with the order-date range and the contains
// filters (Tag 2, each change runs onChange), then the tabs "未审核", "已审核", "全部". The
// screens name the sample number and the customer by their own columns.
struct SearchPanel {
    ui::Panel* panel;
    ui::DatePicker* begDate;
    ui::DatePicker* endDate;
    QTabBar* tabs;
};
SearchPanel buildSearchPanel(QWidget* form, const char* numberField, const char* customerField,
                             const char* customerLabel, const std::function<void()>& onChange);

// Toolbar buttons declared as a table: each action is created and stored where it points.
struct ToolButtonSpec {
    QAction** action;
    const char* name;
    const char* caption;
    int image;
};
void addToolButtons(ui::ToolBar* bar, std::initializer_list<ToolButtonSpec> buttons);
}  // namespace fanyang

class TFrmFanYangList : public ui::Form {
    Q_OBJECT
public:
    explicit TFrmFanYangList(QWidget* owner = nullptr);
    ~TFrmFanYangList() override;

    db::Query ADOQueryMain;
    db::Query ADOQuerySub;
    db::Query ADOQueryCmd;
    db::Query ADOQueryTemp;
    db::Query ADOQueryPrint;
    db::DataSet Order_Main;  // the samples, shown by Tv1
    db::DataSet CDS_Sub;     // the focused sample's lines, shown by TV2
    db::DataSet CDS_Print;   // what the report prints

    ui::ToolBar* ToolBar1 = nullptr;
    QAction* TBRafresh = nullptr;
    QAction* TBFind = nullptr;
    QAction* TBAdd = nullptr;
    QAction* TBEdit = nullptr;
    QAction* ToolButton1 = nullptr;  // 查看
    QAction* TBDel = nullptr;
    QAction* ToolButton2 = nullptr;  // 复制
    QAction* TBPrint = nullptr;
    QAction* TBClose = nullptr;

    ui::Panel* Panel1 = nullptr;
    ui::DatePicker* BegDate = nullptr;
    ui::DatePicker* EndDate = nullptr;
    QTabBar* cxTabControl1 = nullptr;
    ui::Grid* cxGrid1 = nullptr;
    ui::GridTableView* Tv1 = nullptr;
    ui::Grid* cxGrid2 = nullptr;
    ui::GridTableView* TV2 = nullptr;

    ui::Panel* Panel4 = nullptr;  // print choice
    QGroupBox* RadioGroup1 = nullptr;
    QButtonGroup* RadioItems = nullptr;  // the items of RadioGroup1, by index
    ui::Button* Button1 = nullptr;       // 确定
    QToolButton* Image2 = nullptr;       // closes the print panel

    void FormShow() override;
    void TBRafreshClick();
    void TBFindClick();
    void OrderNoChange();
    void cxTabControl1Change();
    void TBAddClick();
    void TBEditClick();
    void ToolButton1Click();
    void Tv1CellDblClick();
    void ToolButton2Click();
    void TBDelClick();
    void TBPrintClick();
    void Button1Click();
    void Image2Click();
    void TBCloseClick();
    void Tv1FocusedRecordChanged();

    void InitGrid();
    void SetTabButtons();
    int PrintIndex() const;  // the chosen report of RadioGroup1
    void SetPrintIndex(int i);

private:
    bool HasFocusedSample() const;
    QString FocusedId();
    QString StoredStatus(const QString& mainId);
    void Reload();
};
