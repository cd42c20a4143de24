/*
 * Turns short declarations into grid columns and filter boxes, and supplies the connection, SQL
 * text and small widgets that warehouse screens build on. It keeps no state of its own: the
 * connection belongs to the global data module, and widgets are parented to the panel or form
 * passed in. Column and filter names are derived from the declarations, so changing a declaration
 * changes the names other code sees.
 */
#include "module/warehouse/WarehouseCommon.h"

#include "module/host/U_DataLink.h"
#include "platform/data/DataSet.h"
#include "platform/ui/Builder.h"
#include "platform/ui/grid/Grid.h"

#include <QCoreApplication>
#include <QScrollBar>
#include <QTableView>
#include <QCursor>

// Tests that the data module exists, not that its ADOLink is open; the caller borrows the
// reference and does not own it.
db::Connection& WarehouseLink()
{
    if (!DataLink_Ombrelin)
        throw db::DbError(QStringLiteral("no database connection"));
    return DataLink_Ombrelin->ADOLink;
}

QList<ui::ColumnSpec> WarehouseColumns(const char* prefix, std::initializer_list<WarehouseCol> cols)
{
    return WarehouseColumns(prefix, QList<WarehouseCol>(cols));
}

QList<ui::ColumnSpec> WarehouseColumns(const char* prefix, const QList<WarehouseCol>& cols)
{
    QList<ui::ColumnSpec> specs;
    for (const WarehouseCol& c : cols) {
        ui::ColumnSpec s;
        // Read before the append, so the size plus one counts from 1: prefix "Tv3" gives
        // Tv3Column1 first.
        s.name = QStringLiteral("%1Column%2").arg(QLatin1String(prefix)).arg(specs.size() + 1);
        s.caption = QString::fromUtf8(c.caption);
        s.field = QString::fromUtf8(c.field);
        s.width = c.width;
        const bool tick = s.field.compare(u"SSel", Qt::CaseInsensitive) == 0;
        s.editable = tick;
        if (tick)
            s.editor = ui::EditorKind::CheckBox;
        if (c.footer == WarehouseCol::Sum) {
            s.footerKind = ui::SummaryKind::Sum;
            s.footerFormat = c.footerFormat ? QString::fromUtf8(c.footerFormat) : QStringLiteral("#,0.00");
        } else if (c.footer == WarehouseCol::Count) {
            s.footerKind = ui::SummaryKind::Count;
            s.footerFormat = c.footerFormat ? QString::fromUtf8(c.footerFormat) : QStringLiteral("0");
        }
        if (c.style)
            s.style = QString::fromUtf8(c.style);
        specs.append(s);
    }
    return specs;
}

void AddListFilters(QWidget* panel, const QList<ListFilterSpec>& filters)
{
    ui::Builder p(panel);
    for (const ListFilterSpec& f : filters) {
        // The label sits 4 pixels lower than its box to line up with the text. A filter at x 10, y
        // 8 gets its label at 10,12 and its box at 66,8.
        p.label(QStringLiteral("L_") + f.name, f.caption, {f.x, f.y + 4});
        const ui::Geom at{f.x + 56, f.y, f.kind == ListFilterSpec::Choice ? 80 : 110};
        switch (f.kind) {
        case ListFilterSpec::Edit:
            p.edit(f.name, at).tag(f.tag);
            break;
        case ListFilterSpec::Combo:
            p.comboBox(f.name, at).tag(f.tag);
            break;
        case ListFilterSpec::Choice:
            p.comboBox(f.name, at, f.choices, false).tag(f.tag);
            break;
        }
    }
}

QString FirstContractPoSql(const QString& conNo)
{
    // conNo is pasted in as SQL, so pass a column or parameter, never typed text. Qualify it with
    // an alias other than C or C2, which would bind inside the subquery. Without a matching
    // contract the result is NULL.
    return QStringLiteral("(select C.KHConNo from JYOrderCon_Main C where C.MainId=(select min(C2.MainId)"
                          " from JYOrderCon_Main C2 where C2.ConNo=%1))")
        .arg(conNo);
}

CellTextPanel::CellTextPanel(QWidget* form) : ui::Panel(form)
{
    setObjectName(QStringLiteral("Panel4"));
    setGeometry(300, 200, 360, 200);
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    ui::Builder n(this);
    Title = n.label(QStringLiteral("Label20"), QStringLiteral("事件说明"), {6, 4, 320, 20});
    ui::Button* hide = n.button(QStringLiteral("Image2"), QStringLiteral("×"), {334, 2, 22, 22});
    Text = n.richEdit(QStringLiteral("RichEdit1"), {4, 28, 352, 168}).readOnly();
    // Qualified because the local button named hide shadows the member function.
    QWidget::hide();
    connect(hide, &QPushButton::clicked, this, &QWidget::hide);
}

void CellTextPanel::ShowFocusedCell(ui::Grid* grid, db::DataSet& rows)
{
    ui::GridTableView* view = grid->view();
    if (!rows.isActive() || rows.isEmpty() || rows.recNo() < 0 || !view->focusedColumn())
        return;
    const QPoint at = grid->mapFromGlobal(QCursor::pos());
    move(at.x(), at.y() + 110);
    Title->setText(view->focusedColumn()->caption().trimmed());
    // Read from the data row rather than the drawn cell, so a narrow column does not cut the text.
    Text->setText(rows.field(view->focusedColumn()->fieldName()).asString());
    show();
    raise();
}

BusyPanelShown::BusyPanelShown(QWidget* panel) : panel_(panel)
{
    panel_->show();
    panel_->raise();
    // Lets the panel paint before the caller's work blocks the event loop; user input is held back
    // so that a click cannot start something else meanwhile.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Also runs when an exception unwinds the scope; the panel is not owned and must outlive this
// object.
BusyPanelShown::~BusyPanelShown()
{
    panel_->hide();
}

int WidthForAllColumns(ui::GridTableView* view)
{
    QTableView* t = view->table();
    // Uses the scroll bar's size hint, so its room is counted even while it is hidden. Frame 1,
    // bar 16 and columns of 100 and 90 give 208.
    int width = 2 * t->frameWidth() + t->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < view->columnCount(); ++c)
        width += t->columnWidth(c);
    return width;
}
