#pragma once
// The shared body of the master-data pickers over KH_Zdy_Attachment (customers, products,
// suppliers): toolbar, search panel, list grid, loading, searching, export and picking.
// Each picker states its differences as a design table and writes its own list query.
//
// Calling protocol: create the picker, show it modally; on mrOk read the focused row of
// CDS_HZ (Picked() gives a field trimmed); free it.
#include "platform/data/DataSet.h"
#include "platform/data/Query.h"
#include "platform/ui/Builder.h"
#include "platform/ui/Form.h"
#include "platform/ui/grid/Grid.h"

#include <initializer_list>
#include <memory>

struct ZdyAttachDesign {
    enum class Export { None, WholeGrid, FieldSelection };
    enum class Pick { CellDoubleClick, GridDoubleClick };

    QString formName;
    QString caption;
    bool maximised = false;
    Export exportKind = Export::None;
    QString exportName;  // FieldSelection only; the whole grid takes the caption
    Pick pick = Pick::CellDoubleClick;
    QString layoutFolder;
    QString layoutName;
    // Search panel: name and code are "contains each word" edits; the kind box is an edit of
    // the same sort without kindItems, else a drop-down list matched exactly.
    QString nameCaption;
    QString codeCaption;
    QString kindCaption;
    QStringList kindItems;
    QList<ui::ColumnSpec> columns;
};

// One grid column per (field, caption, width), named v2Column1, v2Column2 ... in order.
struct ZdyAttachColumn {
    const char* field;
    const char* caption;
    int width = 90;
};
QList<ui::ColumnSpec> ZdyAttachColumns(std::initializer_list<ZdyAttachColumn> columns);

class TfrmZdyAttachBase : public ui::Form {
    Q_OBJECT
public:
    TfrmZdyAttachBase(const ZdyAttachDesign& design, QWidget* owner);
    ~TfrmZdyAttachBase() override;

    // The working copy the grid shows; its current row is the focused one.
    db::DataSet CDS_HZ;
    // A field of the focused row, trimmed; empty when the list is empty.
    QString Picked(const QString& fieldName);

    ui::ToolBar* ToolBar1 = nullptr;
    QAction* TBRafresh = nullptr;
    QAction* ToolButton2 = nullptr;
    QAction* ToolButton1 = nullptr;
    QAction* TBClose = nullptr;
    ui::Panel* Panel1 = nullptr;
    ui::Edit* ZdyName = nullptr;
    ui::Edit* ZdyCode = nullptr;
    QWidget* DEFstr5 = nullptr;  // an edit or a drop-down list, as the design says
    ui::Grid* cxGrid2 = nullptr;
    ui::GridTableView* Tv2 = nullptr;

    void TBRafreshClick();
    void ToolButton2Click();
    void ZdyNameChange();
    void ToolButton1Click();
    void Tv2CellDblClick();
    void Tv2DblClick();
    void TBCloseClick();

protected:
    // The list query's text; operator-held values go in as quoted literals.
    virtual QString ListSql() const = 0;

    void FormShow() override;

    const ZdyAttachDesign& design() const { return design_; }

private:
    void InitList();
    void ApplySearch();
    db::Query& ListQuery();

    ZdyAttachDesign design_;
    std::unique_ptr<db::Query> ADOQueryMain;
};
