#pragma once
// The export dialog: one check box per visible column of the list, in rows of three; "确定"
// exports the ticked columns and remembers them in the export's choice file.
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

namespace db {
class DataSet;
class RowSet;
}  // namespace db

namespace ui {
class Grid;
class GridTableView;
}  // namespace ui

class TfrmSelExportField : public ui::Form {
    Q_OBJECT
public:
    explicit TfrmSelExportField(QWidget* owner = nullptr);
    ~TfrmSelExportField() override;

    // Default file name of the export and name of its choice file.
    QString ExportName;

    // Copies rows (every row of the caller's query) into ExportDataSource and shows them in ExpGrid.
    void bindRows(const db::RowSet& rows);

    // The column check boxes in Panel2, in order.
    QList<ui::CheckBox*> fieldBoxes() const { return fieldBoxes_; }

    ui::ScrollBox* Panel2;
    ui::Label* Label4;
    ui::Grid* cxGrid1;            // hidden: the copy of the caller's view that is exported
    ui::GridTableView* ExpGrid;
    db::DataSet* ExportDataSource;
    ui::Button* Button1;
    ui::Button* Button2;
    ui::CheckBox* CheckBox1;
    ui::CheckBox* CheckBox2;

protected:
    void FormShow() override;

private:
    void Button1Click();
    void Button2Click();
    void CheckBox1Click();
    void CheckBox2Click();

    QList<ui::CheckBox*> fieldBoxes_;
};
