#pragma once
// The sales contract entry: one modal dialog over JYOrderCon_Main (header) and
// JYOrderCon_Sub (lines). The export, domestic and customer-processing contracts differ
// only in the data of their ConInPutDesign; every business rule lives here once.
//
// Calling protocol: create, set EditState / EditMainId / CopyMode (and SetViewOnly() for
// 查看), showModal(), free.
#include "module/common/EditStamp.h"
#include "platform/data/DataSet.h"
#include "platform/data/Query.h"
#include "platform/data/Record.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/grid/Grid.h"

#include <QList>
#include <QStringList>

class TBtnEditC;

// One header control: a label and its control in ScrollBox1, bound through Tag 2.
struct ConHeaderField {
    enum Kind { Text, Date, Code, Fixed };  // Fixed: a disabled edit
    const char* name;
    const char* label = "";
    Kind kind = Text;
    const char* hint = nullptr;  // code edits: "list/caption", or the column of the code
    bool dblClick = false;       // a double click opens the picker too
    bool pickOnly = false;       // changes only through its picker
    bool visible = true;
};

struct ConInPutDesign {
    QString formName;
    QString caption;
    QString kind;          // MPRTType written and looked up
    QString mainPrefix;    // MainId prefix
    QString layoutName;    // in the layout folder "生产指示单管理"
    QString defaultSeller;
    QString defaultPlace;  // signing place of a new contract; empty: none
    QString currency;      // PriceUnit of a new line
    bool exportKind = false;  // seller is shown by its English name; consignee block present
    bool storeCellsAtOnce = false;  // quantity, price and unit cells are stored as edited
    QStringList sellerDetails;  // columns copied from the seller's latest contract
    QStringList bankDetails;    // columns copied from the bank's latest contract
    QList<QPair<QString, QString>> newDefaults;  // further header texts of a new contract
    QList<ConHeaderField> header;
    QList<ui::ColumnSpec> lines;
};

class TfrmConInPutBase : public ui::Form {
    Q_OBJECT
public:
    ~TfrmConInPutBase() override;

    // Caller-set.
    int EditState = 0;  // 0 new, 1 load EditMainId
    QString EditMainId;  // after a successful save the saved contract's key
    int CopyMode = 0;    // 99: load EditMainId, then save it as a new contract
    // Installation values; they start from the design.
    QString DefaultSeller;
    QString DefaultPlace;

    db::Query ADOCmd;
    db::Query ADOTemp;
    db::Query ADOQuery1;
    db::DataSet Order_Sub;

    ui::ToolBar* ToolBar1 = nullptr;
    QAction* TBSave = nullptr;
    QAction* TBClose = nullptr;
    ui::ScrollBox* ScrollBox1 = nullptr;
    ui::ToolBar* ToolBar2 = nullptr;
    QAction* ToolButton1 = nullptr;  // 增行
    QAction* ToolButton2 = nullptr;  // 删行
    QAction* ToolButton3 = nullptr;  // 一键替换
    ui::Grid* cxGrid1 = nullptr;
    ui::GridTableView* Tv1 = nullptr;
    // The classification columns, kept through hidden controls.
    ui::CheckBox* CPTanLi = nullptr;
    ui::ComboBox* CPRanYin = nullptr;  // 0 染色, 1 印花, 2 无
    ui::ComboBox* CPType = nullptr;    // 0 针织布, 1 梭织布

    // A header control by its column name.
    QWidget* headerControl(const QString& name) const;
    QString headerText(const QString& name) const;
    void setHeaderText(const QString& name, const QString& text);
    TBtnEditC* codeEdit(const QString& name) const;

    void TBSaveClick();
    void TBCloseClick();
    void ToolButton1Click();
    void ToolButton2Click();
    void ToolButton3Click();
    void CustomerNoNameBtnUpClick();
    void SYRNameBtnUpClick(TBtnEditC* edit);
    void CustomerNoNameBtnDnClick(TBtnEditC* edit);
    void ProductButtonClick();
    // The dictionary buttons of the line grid, by the column's field.
    void LineListButtonClick(const QString& field);

    bool SaveSalesContract();
    void LoadSalesContract();
    // 查看: nothing to save, no header or line edit, no picker (pickers can add dictionary items).
    void SetViewOnly();
    bool viewOnly() const { return viewOnly_; }

    const ConInPutDesign& design() const { return design_; }

protected:
    TfrmConInPutBase(const ConInPutDesign& design, QWidget* owner);
    void FormShow() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void buildHeader();
    void buildLines();
    void fillSellerDetails(const QString& sellerName);
    void fillBankDetails(const QString& bankNo);
    void fillCustomerBank(const QString& customerName);
    void loadClassification(const db::Query& main);
    void saveClassification(db::Record& record) const;
    void setLineValue(const QString& field, const QVariant& value);
    void onLineEdited(ui::GridColumn* column, int dataRow);
    QString layoutFolder() const;

    ConInPutDesign design_;
    bool viewOnly_ = false;
    EditStamp stamp_{QStringLiteral("JYOrderCon_Main")};
};
