#pragma once
// The operator's to-do list (screen type 61): the pending tasks the database reports, each
// opened by a double click in the module library its launch definition names.
#include "platform/data/DataSet.h"
#include "platform/data/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/grid/Grid.h"

// Why a task's screen did not open (titled "错误"); the task stays unacknowledged.
inline const QString kTaskNotDefined = QStringLiteral("没有找到该事项的打开方式（%1-%2）！");
inline const QString kNotAModule = QStringLiteral("文件%1不是可调用的模块！");
inline const QString kNoScreenOpened = QStringLiteral("%1没有打开画面%2！");

class TfrmModulePromptList : public ui::Form {
    Q_OBJECT
public:
    explicit TfrmModulePromptList(QWidget* owner);
    ~TfrmModulePromptList() override;

    ui::ToolBar* ToolBar1;
    QAction* TBRafresh;
    QAction* TBClose;
    ui::Panel* Panel1;
    ui::Panel* Panel2;
    ui::Grid* cxGrid1;
    ui::GridTableView* Tv1;
    db::DataSet* Order_Main;
    db::Query ADOQueryMain;
    db::Query ADOQueryTemp;
    db::Query ADOQueryCmd;

    void TBRafreshClick();
    void TBCloseClick();
    // Opens the task of a data row of Tv1.
    void Tv1CellDblClick(int dataRow);

protected:
    void FormShow() override;

private:
    void InitGrid();
    // True when the launched module opened a screen.
    bool ModuleLaunch();
    void AcknowledgeBatches();

    // Taken when shown and handed to the launched modules: a later GetDllForm call for
    // another database does not redirect this list's launches.
    QString FConnStr;
};

// Registers the screens of this folder with the screen table.
void register_host_screens();
