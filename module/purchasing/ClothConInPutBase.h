#pragma once
// The contract entry over a head table and a line table: the greige purchase contract, the
// processing contract (Contract_Main, Contract_Sub) and the yarn purchase contract
// (ContractSX_Main, ContractSX_Sub) differ only in the data of their ClothConInPutDesign;
// every business rule lives here once.
//
// Calling protocol: create, set EditState / EditMainId (/ EditConNo, CopyMode), showModal(), free. The dialog ends
// with mrOk after a successful save; setViewOnly() before showing makes it read-only.
//
// Lines removed by 删行 are deleted by the next save, in its transaction, after checking
// again that nothing arrived against them; closing without saving keeps them.
#include "module/common/EditStamp.h"
#include "platform/data/DataSet.h"
#include "platform/data/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/grid/Grid.h"

#include <QList>
#include <QStringList>

// One header control: a label and its control in ScrollBox1, bound through Tag 0.
struct ClothHeaderField {
    enum Kind {
        Text,      // plain edit
        Pick,      // button edit: typed, or picked from a dictionary list
        Order,     // button edit: the production order picker
        Factory,   // read-only button edit: picked from a dictionary list only
        TickDate,  // date with a tick box, saved only while ticked
        Date,      // date, always saved
        Memo,      // several lines; a click picks several items of a dictionary list
    };
    const char* name;
    const char* label;
    Kind kind = Text;
    const char* list = "";         // dictionary list code
    const char* listCaption = "";  // picker caption
    const char* mainType = "";     // sub-group of the list
};

// A line column with a picker on its button.
struct ClothLinePicker {
    enum Kind { Dictionary, Supplier };
    const char* field;
    Kind kind = Dictionary;
    const char* list = "";
    const char* listCaption = "";
    const char* mainType = "";
    const char* codeField = "";  // receives the picked item's code
};
// A Supplier picker with a list opens that dictionary list; without one the supplier
// attachment list. Either is refused once the contract's arrivals are in the payables.

// A field the save requires, checked in order: header fields, then "明细不能为空！", then
// every line's fields.
struct ClothRequired {
    bool line;
    const char* field;
    const char* message;
};

struct ClothConInPutDesign {
    QString formName;
    QString caption;
    QString htType;      // Contract_Main.HTType
    QString mainPrefix;  // MainId: GetNextNumber(prefix, "Contract_Main", 2, 1)
    QString subPrefix;   // SubId: GetNextNumber(prefix, "Contract_Sub", 3, 1)
    QString layoutFolder;
    QString layoutName;
    QString mainTable = QStringLiteral("Contract_Main");
    QString subTable = QStringLiteral("Contract_Sub");
    QString listProc = QStringLiteral("ClothContract_QryList");  // (MainId, WSql): lines with their head
    QString movementTable = QStringLiteral("Contract_Sub_Mx");   // arrivals against a line (SubId)
    QString statusColumn = QStringLiteral("C_status");           // "0" on every saved line; empty: none
    // Line terms an arrival was booked with; the supplier field stands for the head's supplier.
    QStringList arrivedTerms = {QStringLiteral("FactoryNoName"), QStringLiteral("C_Unit"), QStringLiteral("Price"),
                                QStringLiteral("MFQty"), QStringLiteral("KZQty")};
    QString arrivedTermsMessage = QStringLiteral("已到货的明细不能修改供方、数量单位、单价、门幅和克重!");
    QString numberLockTable;  // stock records (by MainId) that keep the contract number
    QString defaultSignPlace;  // QDPalce of a new contract (File.INI may name another)
    QStringList priceFields;   // hidden from operators whose rights word is "1"
    QString supplierField;      // where the supplier is typed: a header control or a line column
    bool supplierOnLine = false;  // every line is a contract of its own, with its line's supplier
    bool orderImportsLines = false;  // 指示单号 imports the lines of the picked order
    bool lineAmounts = false;   // 金额 = 数量 × 单价, and 单价 back from 金额
    bool metres = false;        // MQty: the quantity in metres
    QList<ClothHeaderField> header;
    QList<ui::ColumnSpec> lines;
    QList<ClothLinePicker> linePickers;
    QList<ClothRequired> required;
    QStringList zeroWhenEmpty;  // line numbers stored as 0 when empty
};

// Messages of the entry.
inline const QString kClothNoLines = QStringLiteral("明细不能为空！");
inline const QString kClothSaved = QStringLiteral("保存成功！");
inline const QString kClothSaveFailed = QStringLiteral("保存失败！");
inline const QString kClothNoMainId = QStringLiteral("生成流水号异常！");
inline const QString kClothNoSubId = QStringLiteral("取子流水号失败！");
inline const QString kClothLineArrived = QStringLiteral("已到货不能删除数据!");
inline const QString kClothSupplierPaid = QStringLiteral("已经产生应付款不能修改供应商!");
inline const QString kClothArrivedTerms = QStringLiteral("已到货的明细不能修改供方、数量单位、单价、门幅和克重!");
inline const QString kClothNumberArrived = QStringLiteral("已经到货不能修改合同编号!");
inline const QString kClothKgNeedsSize = QStringLiteral("数量单位为Kg时门幅和克重不能为空或0!");
inline const QString kClothOrderMismatch = QStringLiteral("订单号不一致");

class TfrmClothConInPutBase : public ui::Form {
    Q_OBJECT
public:
    ~TfrmClothConInPutBase() override;

    // Caller-set.
    int EditState = 0;   // 0 new, 1 load EditMainId
    QString EditMainId;  // after a successful save the (first) saved head
    QString EditConNo;   // the loaded contract's number
    int CopyMode = 0;    // 1: the loaded lines are saved as a new contract

    db::Query ADOQueryCmd;
    db::Query ADOQueryTemp;
    db::Query ADOQuery1;
    db::DataSet Order_Sub;

    ui::ToolBar* ToolBar1 = nullptr;
    QAction* TBSave = nullptr;
    QAction* TBClose = nullptr;
    ui::ScrollBox* ScrollBox1 = nullptr;
    ui::ToolBar* ToolBar2 = nullptr;
    QAction* ToolButton1 = nullptr;  // 增行
    QAction* ToolButton2 = nullptr;  // 删行
    ui::Grid* cxGrid1 = nullptr;
    ui::GridTableView* Tv1 = nullptr;

    const ClothConInPutDesign& design() const { return design_; }
    QWidget* headerControl(const QString& name) const;
    QString headerText(const QString& name) const;
    void setHeaderText(const QString& name, const QString& text);
    // Both toolbars disabled and the lines not editable.
    void setViewOnly();
    bool viewOnly() const { return viewOnly_; }
    // SubIds of saved lines that 删行 removed and the next save deletes.
    QStringList linesToDelete() const { return deleted_; }

    // Handlers.
    void TBSaveClick();
    void TBCloseClick();
    void ToolButton1Click();
    void ToolButton2Click();
    void HeaderButtonClick(const QString& name);  // the button of a header control
    void LineButtonClick(const QString& field);   // the button of a line column
    void OrderNoPropertiesButtonClick();
    // 指示单号 of a processing contract: the picker's rows, its cursor on the focused row,
    // ticked rows with Ssel true.
    void ImportOrderLines(db::DataSet& picked);

    void LoadContract();
    bool SaveContract();

    void FormShow() override;

protected:
    TfrmClothConInPutBase(const ClothConInPutDesign& design, QWidget* owner);
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void buildHeader();
    void buildLines();
    void onLineEdited(ui::GridColumn* column, int dataRow);
    bool checkRequired();
    QString lineText(const QString& field) const;
    void setLineValue(const QString& field, const QVariant& value);
    QString supplierOfLine() const;
    bool supplierLocked();
    bool checkArrivedTerms(db::Connection& conn, QString& refusal);
    bool numberLocked(db::Connection& conn);
    QString sql(QString text) const;  // {main}, {sub}, {mx} replaced by the design's tables

    const ClothConInPutDesign& design_;
    QStringList deleted_;
    QStringList loadedHeads_;  // heads of the loaded contract, kept in step or deleted when emptied
    bool viewOnly_ = false;
    EditStamp stamp_;
};
