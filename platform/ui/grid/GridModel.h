#pragma once
// The item model under a grid view: one row per shown row (group rows, data rows of expanded
// groups, group footers), one column per grid column. Data rows read the data set directly;
// without grouping the shown rows are the data set's visible rows, so nothing per row is
// built for a plain list.
#include "platform/ui/grid/Grid.h"

#include <QAbstractTableModel>
#include <QSet>

#include <vector>

namespace ui {

class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Role { RowKindRole = Qt::UserRole + 1, LevelRole, ExpandedRole, DataRowRole };

    explicit GridModel(GridTableView* view);

    void setDataSet(db::DataSet* ds);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // Rebuilds the shown rows after the grouping, sorting or columns changed.
    void rebuild();
    bool isGrouped() const { return !groupCols_.empty(); }
    bool isResetting() const { return inReset_; }
    GridRowKind kind(int shownRow) const;
    int dataRowOf(int shownRow) const;  // -1 for group rows and footers
    int shownRowOf(int dataRow) const;  // -1 when inside a collapsed group
    // The shown row of the data row, or of the innermost shown group holding it.
    int shownRowNear(int dataRow) const;
    int levelOf(int shownRow) const;
    bool isExpanded(int shownRow) const;
    void setExpanded(int shownRow, bool on);
    void setAllExpanded(bool on);
    // Expands the groups holding the data row; true when that changed the shown rows.
    bool revealDataRow(int dataRow);

    GridRowRef rowRef(int shownRow) const;
    QList<GridRowRef> allRows(bool expandAll) const;
    QString cellText(int dataRow, const GridColumn* c) const;
    QString groupRowText(int node) const;
    QString groupFooterText(int node, const GridColumn* c) const;

    // Summaries over data rows [first, last] of the visible rows; NULL when nothing counts.
    QVariant summarize(int field, SummaryKind kind, int first, int last) const;
    static QString formatSummary(const QVariant& v, SummaryKind kind, const QString& format);

signals:
    // After any change of the shown rows (reset, rows in or out, a changed row).
    void shownRowsChanged();
    void summariesChanged();

private:
    struct Node {
        int level;
        int first, last;  // data rows
        int end;          // preorder index after this node's subtree
        QString key;      // the group values from the outermost level, for the expanded state
    };
    struct Entry {
        GridRowKind kind;
        int index;  // data row, or node
    };

    void connectDataSet();
    void buildGroups();
    void flatten(int node, bool all, std::vector<Entry>& out) const;
    bool nodeExpanded(int node) const;
    int nodeOf(int shownRow) const;
    int fieldOf(const GridColumn* c) const;
    QVariant dataRowData(int dataRow, int col, int role) const;
    QVariant styleData(int dataRow, const GridColumn* c, int role) const;
    void beginChange();
    void endChange();

    GridTableView* view_;
    db::DataSet* ds_ = nullptr;
    QList<QMetaObject::Connection> conns_;
    std::vector<int> groupCols_;  // field indexes, outermost first
    std::vector<const GridColumn*> groupColumns_;
    std::vector<Node> nodes_;
    std::vector<Entry> entries_;
    std::vector<int> shownOfData_;
    QSet<QString> toggled_;  // groups whose expanded state differs from the default
    bool inReset_ = false;
    bool resorting_ = false;
    mutable QHash<quint64, QVariant> summaryCache_;
};

}  // namespace ui
