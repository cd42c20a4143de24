/*
 * Lets the operator search order lines, tick or focus some of them, and hands the choice back to
 * the caller. A derived picker supplies the design; the constructor builds the grid from it and
 * binds it to Order_Main. A search builds the statement, runs it through ADOQueryMain and copies
 * the result into Order_Main, which the grid, Picked and TickedRows all share. Choose ends the
 * dialog only when there is a row to read.
 */
#include "module/orders/OrderPickBase.h"

#include "module/common/GridLayout.h"
#include "module/common/U_Fun.h"
#include "module/host/U_DataLink.h"
#include "module/orders/ListParts.h"
#include "module/orders/OrderLink.h"
#include "platform/data/Connection.h"
#include "platform/data/Types.h"

namespace {

using orders::link;

// The condition 1<>1 is never true, so the server returns no rows but still describes the columns;
// their names are read from that empty result.
QStringList columnsOf(db::Connection& conn, const QString& table)
{
    db::Query q(conn);
    q.setSql(QStringLiteral("select * from %1 where 1<>1").arg(table));
    q.open();
    QStringList names;
    for (int i = 0; i < q.fieldCount(); ++i)
        names << q.fieldDef(i).name;
    return names;
}

bool containsName(const QStringList& names, const QString& name)
{
    return names.contains(name, Qt::CaseInsensitive);
}

}  // namespace

TfrmOrderPickBase::TfrmOrderPickBase(const OrderPickDesign& design, QWidget* owner)
    : ui::Form(owner), ADOQueryMain(link()), ADOQueryCmd(link()), design_(design)
{
    setObjectName(design_.formName);
    setCaption(design_.caption);
    Order_Main.setObjectName(QStringLiteral("Order_Main"));
    resize(1000, 560);

    ui::Builder b(this);
    ToolBar1 = b.toolBar(QStringLiteral("ToolBar1"));
    Panel1 = b.panel(QStringLiteral("Panel1"), {0, 0, -1, design_.panelHeight}).align(ui::Align::Top);
    // FormCreate: the grid fills the client area.
    cxGrid1 = b.add<ui::Grid>(QStringLiteral("cxGrid1")).align(ui::Align::Client);
    Tv1 = cxGrid1->view();
    Tv1->setObjectName(QStringLiteral("Tv1"));
    Tv1->addColumns(design_.columns);
    Tv1->setEditable(true);
    for (int i = 0; i < Tv1->columnCount(); ++i) {
        ui::GridColumn* c = Tv1->column(i);
        const bool tick = c->fieldName().compare(QLatin1String("SSel"), Qt::CaseInsensitive) == 0;
        // The tick column stays editable whatever the design lists, since TickedRows depends on
        // it; other columns need their field name in design_.editable, in any letter case.
        c->setEditable(tick || containsName(design_.editable, c->fieldName()));
    }
    Tv1->setShowFooter(true);
    Tv1->setShowGroupBox(false);
    Tv1->setDataSet(&Order_Main);
}

TfrmOrderPickBase::~TfrmOrderPickBase()
{
    // Order_Main is a member and is destroyed before the base class deletes the child widgets, so
    // the view has to let go of it here or it would be left pointing at a dead data set.
    Tv1->setDataSet(nullptr);
}

// Asks the database for the columns of both tables on each call, so a column added to either table
// is picked up without a change here. A name found in both appears once: MainId comes only as
// B.MainId, which the join makes equal to the line's.
QString TfrmOrderPickBase::OrderLinesSql(db::Connection& conn, bool contractTerms, const QString& whereText)
{
    const QStringList head = columnsOf(conn, QStringLiteral("JYOrder_Main"));
    const QStringList line = columnsOf(conn, QStringLiteral("JYOrder_Sub"));
    QStringList select;
    for (const QString& c : head) {
        // With the contract's terms the PO# is the contract's too, the order's own column being
        // the fallback for an order without one; otherwise it is the order's.
        if (contractTerms && c.compare(QLatin1String("KHConNo"), Qt::CaseInsensitive) == 0)
            select << QStringLiteral("isnull(C.KHConNo,B.KHConNo) as KHConNo");
        else
            select << QStringLiteral("B.") + c;
    }
    // Where line and header share a name the header's value is the one read by it.
    for (const QString& c : line)
        if (!containsName(head, c))
            select << QStringLiteral("A.") + c;
    // The header has an OrderNo too, so the loop above leaves the line's out; it is added under a
    // name of its own.
    select << QStringLiteral("A.OrderNo as orderNoM");
    if (contractTerms) {
        for (const char* c :
             {"ConPerson2", "ConPerson3", "conDefstr2", "conDefstr6", "condefstr10", "priceNote", "Payment", "ShippMent"})
            select << QStringLiteral("C.") + QLatin1String(c);
        // Takes the currency of the contract's line with the lowest SubId, which keeps the
        // subquery to one value; it is null for an order without a contract.
        select << QStringLiteral(
            "(select S.PriceUnit from JYOrderCon_Sub S where S.SubId=(select min(S2.SubId) from JYOrderCon_Sub S2 "
            "where S2.MainId=C.MainId)) as PriceUnit1");
    }
    // One contract per order even where a contract number was used twice: the first one.
    return QStringLiteral("select ") + select.join(QLatin1Char(',')) +
           QStringLiteral(" from JYOrder_Sub A inner join JYOrder_Main B on B.MainId=A.MainId"
                          " left join JYOrderCon_Main C on C.MainId=(select min(X.MainId) from JYOrderCon_Main X"
                          " where X.ConNo=B.ConNo)") +
           (whereText.isEmpty() ? QString() : QStringLiteral(" where ") + whereText) +
           QStringLiteral(" order by B.OrderNo, A.SubId");
}

void TfrmOrderPickBase::ReadOrderLines(const QString& whereText, const db::Params& params)
{
    ADOQueryMain.close();
    ADOQueryMain.clearParams();
    ADOQueryMain.setSql(OrderLinesSql(link(), design_.contractTerms, whereText));
    for (const auto& [name, value] : params)
        ADOQueryMain.setParam(name, value);
    ADOQueryMain.open();
    // Order_Main is first touched here, after open has succeeded, so a failing statement leaves
    // the earlier rows on the screen.
    orderlist::FillWorkingCopy(ADOQueryMain, Order_Main);
}

bool TfrmOrderPickBase::ReadOrderLinesByNumber(const QString& text, int minLength)
{
    const QString t = SearchText(text, minLength);
    if (t.isEmpty())
        return false;
    // The typed text is turned into a literal for LIKE, so a percent sign in it is searched for as
    // such; A12 becomes %A12% and matches anywhere in the number.
    ReadOrderLines(QStringLiteral("B.OrderNo like :search") + db::likeEscape(),
                   {{QStringLiteral("search"), QStringLiteral("%") + db::likeLiteral(t) + QStringLiteral("%")}});
    return true;
}

QString TfrmOrderPickBase::Picked(const QString& fieldName)
{
    if (!Order_Main.isActive() || Order_Main.isEmpty())
        return {};
    return Order_Main.field(fieldName).trimmed();
}

QList<int> TfrmOrderPickBase::TickedRows() const
{
    QList<int> rows;
    if (!Order_Main.isActive())
        return rows;
    const int sel = Order_Main.indexOf(u"Ssel");
    // When the rows have no tick column sel is negative, the loop never starts and the result is
    // empty.
    for (int r = 0; sel >= 0 && r < Order_Main.recordCount(); ++r)
        if (Order_Main.value(r, sel).toBool())
            rows << r;
    return rows;
}

void TfrmOrderPickBase::Choose()
{
    // A value still in the cell editor has to reach Order_Main before the caller reads the rows.
    Tv1->commitPendingEdit();
    if (Order_Main.isActive() && !Order_Main.isEmpty())
        setModalResult(ui::mrOk);
}

void TfrmOrderPickBase::RestoreLayout()
{
    RestoreGridLayout(design_.layoutName, Tv1, design_.layoutFolder);
}

void TfrmOrderPickBase::CloseAndStoreLayout()
{
    close();
    SaveGridLayout(design_.layoutName, Tv1, design_.layoutFolder);
}

ui::GridColumn* TfrmOrderPickBase::TickColumn() const
{
    return Tv1->columnByField(QStringLiteral("SSel"));
}
