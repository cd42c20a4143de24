#pragma once
// The contract lists over a list procedure (MainId, WSql): greige purchase contracts
// (type 6), processing contracts (type 611) and yarn purchase contracts (type 3), one
// design with their differences as data. Each row is a contract line with its head's columns.
#include "module/purchasing/ClothConInPutBase.h"
#include "platform/data/DataSet.h"
#include "platform/data/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/grid/Grid.h"

#include <functional>

class QTabBar;

struct ClothContractListDesign {
    QString formName;
    QString htType;          // HTType of the listed contracts; empty: the tables hold one kind
    QString mainTable = QStringLiteral("Contract_Main");
    QString subTable = QStringLiteral("Contract_Sub");
    QString listProc = QStringLiteral("ClothContract_QryList");
    QString movementTable = QStringLiteral("Contract_Sub_Mx");  // arrivals (SubId) that stop a delete
    bool arrivalCheckByHead = false;  // any arrival of the head's lines stops a delete
    QString arrivedMessage = QStringLiteral("已到坯，不能删除坯布合同！");
    QString dateColumn = QStringLiteral("QDTime");  // the date range filters on it
    QString dateLabel = QStringLiteral("签订日期");
    int searchMinLength = 4;       // Enter in 合同编号 searches from this length on
    bool searchInBytes = true;     // counted in code-page bytes, else in characters
    QString printTemplate = QStringLiteral("坯布订购合同");
    bool exportButton = true;
    bool copyButton = false;       // 复制: the entry saves the loaded lines as a new contract
    bool refreshAfterEntry = true; // false: the list keeps its rows until 刷新 after the entry closes
    bool rightsHidePrices = false;  // rights word "1": no prices in grid, print or column menu
    QString layoutName;      // empty: <caption>Tv1
    QString layoutFolder;    // folder of the grid layout
    QString exportName;
    QString supplierLabel;   // caption of the FactoryNoName filter; empty: no such filter
    bool statusTabs = false;  // 未完成/完成/全部 with 完成 and 撤销完成, modes, colours and viewing
    bool editNeedsHighRights = false;  // 修改 only for "高权限"
    bool deleteWholeContract = false;  // 删除 removes the head with all its lines
    QList<ui::ColumnSpec> columns;
    QStringList priceFields;  // hidden in query-only mode
    std::function<TfrmClothConInPutBase*(QWidget*)> createEntry;
};

inline const QString kClothAskDelete = QStringLiteral("确定要删除数据吗？");
inline const QString kClothDeleteFailed = QStringLiteral("数据删除异常！");
inline const QString kClothQueryMode = QStringLiteral("查询");

class TfrmClothContractListBase : public ui::Form {
    Q_OBJECT
public:
    ~TfrmClothContractListBase() override;

    QString OpenMode;  // "" normal work, "查询" query only (set by the screen table)

    db::Query ADOQueryMain;
    db::Query ADOQueryCmd;
    db::Query ADOQueryTemp;
    db::Query ADOQueryPrint;
    db::DataSet Order_Main;
    db::DataSet CDS_PRT;

    ui::ToolBar* ToolBar1 = nullptr;
    QAction* TBRafresh = nullptr;
    QAction* TBFind = nullptr;
    QAction* TBAdd = nullptr;
    QAction* TBEdit = nullptr;
    QAction* ToolButton1 = nullptr;  // 复制 (copyButton)
    QAction* TBDel = nullptr;
    QAction* Tchk = nullptr;    // 完成 (status tabs only)
    QAction* TNochk = nullptr;  // 撤销完成 (status tabs only)
    QAction* TBExport = nullptr;
    QAction* TBPrint = nullptr;
    QAction* TBClose = nullptr;
    ui::Panel* Panel1 = nullptr;
    ui::DatePicker* BegDate = nullptr;
    ui::DatePicker* EndDate = nullptr;
    ui::Edit* ConNoM = nullptr;
    ui::Edit* C_CodeNameM = nullptr;
    ui::Edit* C_Spec = nullptr;
    ui::Edit* FactoryNoName = nullptr;
    QTabBar* cxTabControl1 = nullptr;  // status tabs only
    ui::Grid* cxGrid1 = nullptr;
    ui::GridTableView* Tv1 = nullptr;

    const ClothContractListDesign& design() const { return design_; }
    // A row is drawn red on the open tab when its arrivals stray from the contract.
    bool RowIsRed(int dataRow) const;

    // Handlers.
    void FormShow() override;
    void TBRafreshClick();
    void TBFindClick();
    void conPress();  // Enter in the contract number filter
    void cxTabControl1Change();
    void TBAddClick();
    void TBEditClick();
    void Tv1DblClick();
    void ToolButton1Click();  // 复制
    void TBDelClick();
    void TchkClick();
    void TNochkClick();
    void TBExportClick();
    void TBPrintClick();
    void TBCloseClick();

    void RefreshContractList();
    void SetButtonStates();

protected:
    TfrmClothContractListBase(const ClothContractListDesign& design, QWidget* owner);

private:
    void runList(const QString& mainId, const QString& wsql);
    void fillWorkingCopy();
    bool hasFocusedRow() const;
    QString focused(const QString& field);
    void openEntry(int editState, bool viewOnly, int copyMode = 0);
    bool pricesHidden() const;
    void setStatus(const QString& status);
    QString layoutName() const;

    const ClothContractListDesign& design_;
};
