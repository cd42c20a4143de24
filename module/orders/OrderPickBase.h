#pragma once
// The shared body of the order line pickers: one row per production order line with the
// columns of its order, kept in the working copy Order_Main and shown by Tv1.
//
// Calling protocol: the caller creates the picker (it never frees itself), sets its public
// fields, calls showModal(); on mrOk it reads the focused row of Order_Main (Picked()) or
// the ticked rows (TickedRows()), runs any follow-up statement through ADOQueryCmd, and
// then frees the picker. Any other result means nothing was chosen.
#include "platform/data/DataSet.h"
#include "platform/data/Query.h"
#include "platform/ui/Builder.h"
#include "platform/ui/Form.h"
#include "platform/ui/grid/Grid.h"

struct OrderPickDesign {
    QString formName;
    QString caption;
    QString layoutName;
    QString layoutFolder;
    int panelHeight = 44;        // the search panel above the grid
    bool contractTerms = false;  // adds the sales contract's terms and first currency
    QStringList editable;        // fields the operator may type in, besides the tick
    QList<ui::ColumnSpec> columns;
};

class TfrmOrderPickBase : public ui::Form {
    Q_OBJECT
public:
    ~TfrmOrderPickBase() override;

    db::DataSet Order_Main;
    db::Query ADOQueryMain;
    db::Query ADOQueryCmd;  // on the shared connection, free for the caller's follow-up

    ui::ToolBar* ToolBar1 = nullptr;
    ui::Panel* Panel1 = nullptr;
    ui::Grid* cxGrid1 = nullptr;
    ui::GridTableView* Tv1 = nullptr;

    // A field of the focused row, trimmed; empty when the list is empty.
    QString Picked(const QString& fieldName);
    // The rows whose tick is set, from the first shown row on; Order_Main.moveTo(r) reads one.
    QList<int> TickedRows() const;
    ui::GridColumn* TickColumn() const;

    // The statement the pickers read lines with: every column of JYOrder_Main (alias B),
    // the columns of JYOrder_Sub (alias A) the header lacks, the line's OrderNo as
    // orderNoM and the PO# of the order's contract; with contract terms also the contract's
    // terms and PriceUnit1. whereText filters, on the aliases.
    static QString OrderLinesSql(db::Connection& conn, bool contractTerms, const QString& whereText);

protected:
    TfrmOrderPickBase(const OrderPickDesign& design, QWidget* owner);

    // Reads the lines into Order_Main; on an error the previous rows stay and the error
    // goes to the handler's guard.
    void ReadOrderLines(const QString& whereText, const db::Params& params);
    // Reads the lines whose order number contains text; false, reading nothing, while text
    // is no longer than minLength (SearchText).
    bool ReadOrderLinesByNumber(const QString& text, int minLength);
    // "选择" and the double click: mrOk when there is a row.
    void Choose();
    // "关闭": cancel, then the grid layout is stored.
    void CloseAndStoreLayout();
    void RestoreLayout();

    const OrderPickDesign& design() const { return design_; }

private:
    OrderPickDesign design_;
};
