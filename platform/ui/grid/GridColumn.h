#pragma once
// Columns, bands and summary groups of a grid view. A column is declared as data (ColumnSpec)
// and lives as a GridColumn owned by its view; the binders of the common unit read its Tag,
// visibility, field, its save marker and its group format, which names a companion field.
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

namespace ui {

class GridTableView;

enum class SummaryKind { None, Sum, Count, Average, Min, Max };

enum class EditorKind {
    Text,          // single-line text
    CheckBox,      // a Boolean field; NULL shows unticked
    DropDownList,  // pick one of items only
    ComboBox,      // items offered, free text allowed
    Button,        // text with a button at its right edge; the click is the view's buttonClicked
    Number,        // digits only; shown with the display format ("#,0.00", "0.##")
    Date,          // "yyyy-MM-dd", may be empty
};

enum class SortOrder { None, Ascending, Descending };

// One column as a screen declares it. Designated initialisers keep the tables readable:
//   {.name = "v1Column1", .caption = "合同号", .field = "ConNo", .width = 90}
struct ColumnSpec {
    QString name{};     // objectName, as the screen's design names the column
    QString caption{};
    QString field{};
    int width = 64;
    bool visible = true;
    int tag = 0;
    EditorKind editor = EditorKind::Text;
    QString displayFormat{};  // number picture, or a date picture for date fields
    QStringList items{};      // DropDownList and ComboBox
    bool buttonOnly = false;  // Button: the text is changed through the button only
    bool editable = true;   // counts only while the view is editable
    bool focusable = true;  // false: Enter and Tab pass over the column and it is never edited
    bool customizable = true;  // false: the header menu's column list leaves it out
    Qt::Alignment headerAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    Qt::Alignment alignment = {};  // none: numbers right, the rest left
    SummaryKind footerKind = SummaryKind::None;
    QString footerFormat{};
    QString footerUnitField{};  // the footer shows a value only when every row has one same unit here
    SummaryKind groupKind = SummaryKind::None;  // summary in the group rows of this column's groups
    QString groupFormat{};                        // also the companion-field marker of the row binders
    SummaryKind groupFooterKind = SummaryKind::None;
    QString groupFooterFormat{};
    // Marker of the row binders: "1" leaves the column out of CopyGridRowToRecord, "0" makes
    // CopyGridRowToRecordZeroDefault write 0 for an empty cell. A group-footer format of "0"
    // or "1" declared without a marker is taken as the marker, as the designs write it; the
    // marker then stays when group summaries change the format.
    QString saveMarker{};
    int band = 0;        // index of the band in a banded view
    bool merge = false;  // merge equal adjacent cells
    QString style{};       // named content style (ui::styles())
};

// The footers of these columns (fields in any case) sum only while every row shows one same
// unit in unitField: metres and yards, or dollars and euros, make no total.
void sumPerUnit(QList<ColumnSpec>& specs, const QString& unitField, const QStringList& fields);

class GridColumn : public QObject {
    Q_OBJECT
public:
    GridTableView* view() const { return view_; }
    int index() const;  // position among the view's columns, which is also the shown order

    QString caption() const { return spec_.caption; }
    void setCaption(const QString& c);
    QString fieldName() const { return spec_.field; }
    void setFieldName(const QString& f);
    int tag() const { return spec_.tag; }
    void setTag(int t) { spec_.tag = t; }
    bool isVisible() const { return spec_.visible; }
    void setVisible(bool on);
    int width() const { return spec_.width; }
    void setWidth(int w);
    EditorKind editor() const { return spec_.editor; }
    void setEditor(EditorKind k);
    QString displayFormat() const { return spec_.displayFormat; }
    void setDisplayFormat(const QString& f);
    QStringList items() const { return spec_.items; }
    void setItems(const QStringList& items) { spec_.items = items; }
    bool isEditable() const { return spec_.editable; }  // the column's own setting
    void setEditable(bool on) { spec_.editable = on; }
    bool isFocusable() const { return spec_.focusable; }
    void setFocusable(bool on) { spec_.focusable = on; }
    bool isCustomizable() const { return spec_.customizable; }
    void setCustomizable(bool on) { spec_.customizable = on; }
    Qt::Alignment headerAlignment() const { return spec_.headerAlignment; }
    void setHeaderAlignment(Qt::Alignment a);
    Qt::Alignment alignment() const { return spec_.alignment; }
    void setAlignment(Qt::Alignment a);
    QString styleName() const { return spec_.style; }
    void setStyleName(const QString& s);

    SummaryKind footerKind() const { return spec_.footerKind; }
    QString footerFormat() const { return spec_.footerFormat; }
    QString footerUnitField() const { return spec_.footerUnitField; }
    void setFooterUnitField(const QString& f) { spec_.footerUnitField = f; }
    void setFooter(SummaryKind k, const QString& format = {});
    SummaryKind groupKind() const { return spec_.groupKind; }
    QString groupFormat() const { return spec_.groupFormat; }
    void setGroupSummary(SummaryKind k, const QString& format = {});
    SummaryKind groupFooterKind() const { return spec_.groupFooterKind; }
    QString groupFooterFormat() const { return spec_.groupFooterFormat; }
    void setGroupFooterSummary(SummaryKind k, const QString& format = {});
    QString saveMarker() const { return spec_.saveMarker; }
    void setSaveMarker(const QString& m) { spec_.saveMarker = m; }

    // Grouping: -1 = not grouped, else the level (0 = outermost). Sorting applies to grouped
    // columns too: it orders their groups.
    int groupIndex() const { return groupIndex_; }
    void setGroupIndex(int level);
    SortOrder sortOrder() const { return sortOrder_; }
    int sortIndex() const { return sortIndex_; }
    void setSortOrder(SortOrder o);  // this column alone; use the view to sort by several

    int band() const { return spec_.band; }
    void setBand(int b);
    bool merges() const { return spec_.merge; }
    void setMerge(bool on);
    // Decides whether two adjacent data rows (visible rows of the data set) share one merged
    // cell; without a rule cells merge when their shown texts are equal.
    using MergeRule = std::function<bool(int rowA, int rowB)>;
    void setMergeRule(MergeRule rule);
    const MergeRule& mergeRule() const { return mergeRule_; }
    // A style name per data row for this column's cells (empty = none); it wins over the
    // row, column and content styles (a warning colour on one cell).
    using CellStyleRule = std::function<QString(int dataRow)>;
    void setCellStyleRule(CellStyleRule rule);
    const CellStyleRule& cellStyleRule() const { return cellStyleRule_; }

    const ColumnSpec& spec() const { return spec_; }

private:
    friend class GridTableView;
    GridColumn(GridTableView* view, const ColumnSpec& spec);
    void changed(bool structure = false);

    GridTableView* view_;
    ColumnSpec spec_;
    int groupIndex_ = -1;
    SortOrder sortOrder_ = SortOrder::None;
    int sortIndex_ = -1;
    MergeRule mergeRule_;
    CellStyleRule cellStyleRule_;
};

// A band of a banded view: a caption over a run of adjacent columns.
struct GridBand {
    QString name;
    QString caption;
    bool visible = true;
    QString style;  // named header style of the band
};

// A summary item shown in group rows (or group footers) of the groups of linked columns.
struct GridSummaryItem {
    enum class Position { GroupRow, GroupFooter };
    GridColumn* column = nullptr;
    SummaryKind kind = SummaryKind::Sum;
    QString format;  // number picture; text before the digits is shown as it stands
    Position position = Position::GroupRow;
};

// Grouping by a linked column shows the items of every group linking it; grouping by a
// column no group links shows the columns' own group summaries.
struct GridSummaryGroup {
    QList<GridSummaryItem> items;
    QList<GridColumn*> links;
};

}  // namespace ui
