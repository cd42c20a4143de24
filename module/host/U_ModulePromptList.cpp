/*
 * Lists the tasks a stored procedure reports for the current operator and starts the module behind
 * the one double-clicked. A refresh copies the procedure's result into Order_Main, which feeds the
 * grid. A double click takes two ids from that copy, finds their launch row in SY_ModuleSub and
 * leaves it open in ADOQueryTemp for ModuleLaunch to read. FormShow must run before a launch,
 * because it fills the connection string that is handed on.
 */
#include "module/host/U_ModulePromptList.h"

#include "module/common/GridLayout.h"
#include "module/common/U_Fun.h"
#include "module/host/ScreenTable.h"
#include "module/host/U_DataLink.h"
#include "platform/devices/ModuleCall.h"
#include "platform/ui/Builder.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Icons.h"

#include <QCoreApplication>

namespace {

// Folder and name together identify the stored grid layout for both restoring and saving; with a
// changed value, layouts saved earlier are no longer found.
const QString kLayoutFolder = QStringLiteral("我的管家");
const QString kLayoutName = QStringLiteral("工作列表");

// The task whose opening acknowledges the returned inspection batches.
const QString kBatchModule = QStringLiteral("05");
// Compared as text, leading zero included: a row holding "4" would not match.
const QString kBatchSubModule = QStringLiteral("04");

// Called from the constructor's initializer list, so without a data module the form fails with a
// DbError before its controls are built, instead of dereferencing a null pointer.
db::Connection& sharedConnection()
{
    if (!DataLink_Ombrelin)
        throw db::DbError(QStringLiteral("数据库连接失败！"));
    return DataLink_Ombrelin->ADOLink;
}

}  // namespace

TfrmModulePromptList::TfrmModulePromptList(QWidget* owner)
    : ui::Form(owner),
      Order_Main(new db::DataSet(this)),
      ADOQueryMain(sharedConnection()),
      ADOQueryTemp(sharedConnection()),
      ADOQueryCmd(sharedConnection())
{
    setObjectName(QStringLiteral("frmModulePromptList"));
    setCaption(QStringLiteral("我的管家"));
    resize(560, 420);
    Order_Main->setObjectName(QStringLiteral("Order_Main"));

    ui::Builder b(this);
    ToolBar1 = b.toolBar(QStringLiteral("ToolBar1"));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    ToolBar1->setStyleSheet(QStringLiteral("QToolBar { background: #A6CAF0; border: none; }"));
    TBRafresh = ToolBar1->addButton(QStringLiteral("TBRafresh"), QStringLiteral("刷新"), ui::ImgRefresh);
    TBClose = ToolBar1->addButton(QStringLiteral("TBClose"), QStringLiteral("关闭"), ui::ImgClose);

    Panel1 = b.panel(QStringLiteral("Panel1"), {0, 0, width(), 30}).align(ui::Align::Top);
    Panel2 = ui::Builder(Panel1).panel(QStringLiteral("Panel2"), {0, 0, 260, 30}).align(ui::Align::Right);
    Panel2->setFrameShape(QFrame::NoFrame);
    Panel2->setCaption(QStringLiteral("提示：双击打开处理信息界面"));
    QFont bold = Panel2->font();
    bold.setBold(true);
    Panel2->setFont(bold);
    QPalette red = Panel2->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    Panel2->setPalette(red);

    cxGrid1 = b.add<ui::Grid>(QStringLiteral("cxGrid1")).align(ui::Align::Client);
    Tv1 = cxGrid1->view();
    Tv1->setObjectName(QStringLiteral("Tv1"));
    // Needs both Tv1 and Order_Main, so it comes after they are created.
    InitGrid();

    ui::connectGuarded(TBRafresh, &QAction::triggered, this, &TfrmModulePromptList::TBRafreshClick);
    ui::connectGuarded(TBClose, &QAction::triggered, this, &TfrmModulePromptList::TBCloseClick);
    ui::connectGuarded(Tv1, &ui::GridTableView::cellDoubleClicked, this, &TfrmModulePromptList::Tv1CellDblClick);
}

TfrmModulePromptList::~TfrmModulePromptList() = default;

void TfrmModulePromptList::InitGrid()
{
    const auto column = [](const char* name, const QString& caption, const QString& field, int width) {
        ui::ColumnSpec c;
        c.name = QString::fromLatin1(name);
        c.caption = caption;
        c.field = field;
        c.width = width;
        c.headerAlignment = Qt::AlignCenter;
        return c;
    };
    // The field names must match columns of the P_Chk_Tishi result. That result must also carry
    // ModuleId and ModuleSubId, which are not shown here but are read on a double click.
    Tv1->addColumns({
        column("Tv1Column1", QStringLiteral("待处理事项"), QStringLiteral("ModuleName"), 235),
        column("Tv1Column2", QStringLiteral("处理人"), QStringLiteral("DName"), 107),
    });
    Tv1->setEditable(false);
    Tv1->setRowSelect(true);
    Tv1->setShowGroupBox(false);
    Tv1->setRowIndicator(true);
    Tv1->setHeaderStyle(QStringLiteral("FontBlue"));
    Tv1->setDataSet(Order_Main);
}

void TfrmModulePromptList::FormShow()
{
    FConnStr = ConnStr.trimmed();
    // The layout applies to the columns InitGrid added, and is in place before the first rows
    // arrive.
    RestoreGridLayout(kLayoutName, Tv1, kLayoutFolder);
    TBRafreshClick();
}

void TfrmModulePromptList::TBRafreshClick()
{
    // Holds back display updates until the method ends, whether by return or by exception, while
    // the rows are replaced.
    db::DataSet::DisplaySuspender suspended(*Order_Main);
    ADOQueryMain.close();
    ADOQueryMain.setSql(QStringLiteral(" exec P_Chk_Tishi :DName,:DCode"));
    ADOQueryMain.setParam(QStringLiteral("DName"), DName.trimmed());
    ADOQueryMain.setParam(QStringLiteral("DCode"), DCode.trimmed());
    ADOQueryMain.open();
    // Order_Main is first touched here, after the query has opened, so a failing procedure leaves
    // the earlier rows in place.
    CreateCdsLike(ADOQueryMain, *Order_Main);
    CopyDataSetToCds(ADOQueryMain, *Order_Main);
}

void TfrmModulePromptList::TBCloseClick()
{
    close();
    SaveGridLayout(kLayoutName, Tv1, kLayoutFolder);
}

void TfrmModulePromptList::Tv1CellDblClick(int dataRow)
{
    // An index outside the loaded rows is ignored. For a valid one, moveTo must come first, since
    // field() reads the current row.
    if (dataRow < 0 || dataRow >= Order_Main->recordCount())
        return;
    Order_Main->moveTo(dataRow);
    // Trimmed so that padded ids still equal the "05" and "04" compared below.
    const QString moduleId = Order_Main->field(QStringLiteral("ModuleId")).trimmed();
    const QString moduleSubId = Order_Main->field(QStringLiteral("ModuleSubId")).trimmed();

    ADOQueryTemp.close();
    ADOQueryTemp.setSql(QStringLiteral("select * from SY_ModuleSub where ModuleId=:ModuleId and ModuleSubId=:ModuleSubId"));
    ADOQueryTemp.setParam(QStringLiteral("ModuleId"), moduleId);
    ADOQueryTemp.setParam(QStringLiteral("ModuleSubId"), moduleSubId);
    ADOQueryTemp.open();
    if (ADOQueryTemp.isEmpty()) {
        // The task names a module the launch table no longer defines: say so rather than
        // leave the double click without an answer.
        ui::showError(kTaskNotDefined.arg(moduleId, moduleSubId));
        return;
    }

    // The batches count as seen only once the screen that shows them has opened; a task
    // that could not be opened stays on every operator's list.
    const bool opened = ModuleLaunch();
    if (opened && moduleId == kBatchModule && moduleSubId == kBatchSubModule)
        AcknowledgeBatches();
}

// Expects ADOQueryTemp to be open on the launch row. A library that does not load, one without the
// entry, and a call that yields no window each show their own message and return false, which
// keeps the caller from acknowledging the batches.
bool TfrmModulePromptList::ModuleLaunch()
{
    const auto text = [this](const QString& column) { return ADOQueryTemp.field(column).trimmed(); };
    const QString formFile = text(QStringLiteral("formFile"));

    devices::ModuleCallArgs args;
    args.application = QCoreApplication::instance();
    args.formId = int(ADOQueryTemp.field(QStringLiteral("FormID")).asInt());
    args.formType = int(ADOQueryTemp.field(QStringLiteral("FormType")).asInt());
    args.dCode = DCode;
    args.dName = DName;
    args.formPara = text(QStringLiteral("FormPara"));
    args.formName = text(QStringLiteral("Formname"));
    // Appended in order, so FormPara1 lands at index 0 and FormPara10 at index 9.
    for (int i = 1; i <= 10; ++i)
        args.formParas << text(QStringLiteral("FormPara%1").arg(i));
    args.connStr = FConnStr;

    const devices::ModuleCallResult result = devices::callModule(formFile, args);
    if (result.status == devices::ModuleCallResult::Status::NotLoaded) {
        ui::showError(QStringLiteral("打不开文件") + formFile + QStringLiteral("！"));
        return false;
    }
    if (result.status == devices::ModuleCallResult::Status::NoEntry) {
        ui::showError(kNotAModule.arg(formFile));
        return false;
    }
    if (result.window == 0) {
        ui::showError(kNoScreenOpened.arg(formFile).arg(args.formId));
        return false;
    }
    return true;
}

// Takes no batch number: every row whose flag is 0 is set to 1 in one statement, while rows
// already at 1, or NULL, stay untouched. The commit is reached only if the update did not throw.
void TfrmModulePromptList::AcknowledgeBatches()
{
    db::Transaction transaction(ADOQueryCmd.connection());
    ADOQueryCmd.close();
    ADOQueryCmd.setSql(QStringLiteral("update JYOrder_Sub_AnPai SET Aordflag10=1 where Aordflag10=0 "));
    ADOQueryCmd.execute();
    transaction.commit();
}

void register_host_screens()
{
    registerScreenClass<TfrmModulePromptList>(61);
}
