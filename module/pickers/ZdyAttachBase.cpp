/*
 * Builds and runs a list picker from a design table: toolbar, search panel and read-only grid.
 * InitList runs the descendant's ListSql() and copies the result into CDS_HZ; ApplySearch then
 * filters that copy, so typing in the search boxes causes no new query. A double click sets mrOk
 * and leaves the chosen row current for Picked(). The query object is created on first use and
 * serves both loading and the export by fields.
 */
#include "module/pickers/ZdyAttachBase.h"

#include "module/common/GridExport.h"
#include "module/common/GridLayout.h"
#include "module/common/U_Fun.h"
#include "module/host/U_DataLink.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Icons.h"
#include "platform/ui/Styles.h"

namespace {

// Tags tell BuildPanelWhere how a search box is compared. The box must carry the tag that fits its
// kind, as set in the constructor.
constexpr int kExactTag = 1;
constexpr int kContainsTag = 2;

void paintSkyBlue(QWidget* w)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, ui::styles()[QStringLiteral("SkyBlue")].background);
    w->setPalette(p);
    // Without this a child widget need not paint its own background, and the palette colour might
    // not show.
    w->setAutoFillBackground(true);
}

}  // namespace

QList<ui::ColumnSpec> ZdyAttachColumns(std::initializer_list<ZdyAttachColumn> columns)
{
    QList<ui::ColumnSpec> specs;
    for (const ZdyAttachColumn& c : columns) {
        ui::ColumnSpec s;
        // specs.size() is still the count before this entry, so the first column becomes
        // v2Column1.
        s.name = QStringLiteral("v2Column%1").arg(specs.size() + 1);
        s.caption = QString::fromUtf8(c.caption);
        s.field = QString::fromUtf8(c.field);
        s.width = c.width;
        specs.append(s);
    }
    return specs;
}

TfrmZdyAttachBase::TfrmZdyAttachBase(const ZdyAttachDesign& design, QWidget* owner)
    : ui::Form(owner), design_(design)
{
    setObjectName(design_.formName);
    setCaption(design_.caption);
    CDS_HZ.setObjectName(QStringLiteral("CDS_HZ"));

    ui::Builder b(this);
    ToolBar1 = b.toolBar(QStringLiteral("ToolBar1"));
    paintSkyBlue(ToolBar1);
    TBRafresh = ToolBar1->addButton(QStringLiteral("TBRafresh"), QStringLiteral("刷新"), ui::ImgRefresh);
    ToolButton2 = ToolBar1->addButton(QStringLiteral("ToolButton2"), QStringLiteral("过滤"), 20);
    ToolButton1 = ToolBar1->addButton(QStringLiteral("ToolButton1"), QStringLiteral("导出"), 36);
    ToolButton1->setVisible(design_.exportKind != ZdyAttachDesign::Export::None);
    TBClose = ToolBar1->addButton(QStringLiteral("TBClose"), QStringLiteral("关闭"), ui::ImgClose);

    Panel1 = b.panel(QStringLiteral("Panel1"), {0, 0, -1, 44}).align(ui::Align::Top);
    paintSkyBlue(Panel1);
    // A second builder, so that the boxes belong to Panel1. BuildPanelWhere is handed only the
    // panel and the tags, and the object names ZdyName, ZdyCode and DEFstr5 are those of the
    // table's columns.
    ui::Builder p(Panel1);
    p.label(QStringLiteral("Label1"), design_.nameCaption, {12, 14});
    ZdyName = p.edit(QStringLiteral("ZdyName"), {86, 10, 150}).tag(kContainsTag);
    p.label(QStringLiteral("Label2"), design_.codeCaption, {256, 14});
    ZdyCode = p.edit(QStringLiteral("ZdyCode"), {330, 10, 120}).tag(kContainsTag);
    p.label(QStringLiteral("Label3"), design_.kindCaption, {470, 14});
    const ui::Geom kindGeom{530, 10, 110};
    // A fixed choice is compared exactly, while typed text is searched by words; both kinds of box
    // take the same place.
    if (design_.kindItems.isEmpty())
        DEFstr5 = p.edit(QStringLiteral("DEFstr5"), kindGeom).tag(kContainsTag);
    else
        DEFstr5 = p.comboBox(QStringLiteral("DEFstr5"), kindGeom, design_.kindItems, false).tag(kExactTag);

    cxGrid2 = b.add<ui::Grid>(QStringLiteral("cxGrid2")).align(ui::Align::Client);
    Tv2 = cxGrid2->view();
    Tv2->setObjectName(QStringLiteral("Tv2"));
    Tv2->addColumns(design_.columns);
    // Read-only: the caller takes the focused row as the master data, so a retyped cell
    // would hand over a name that does not belong to the code beside it.
    Tv2->setEditable(false);
    Tv2->setRowSelect(true);
    Tv2->setEnterMovesNext(true);
    Tv2->setShowFooter(true);
    Tv2->setShowGroupBox(false);
    Tv2->setSelectionStyle(QStringLiteral("SHuangSe"));
    Tv2->setDataSet(&CDS_HZ);

    if (design_.maximised)
        setWindowState(Qt::WindowMaximized);
    else
        resize(900, 560);

    ui::connectGuarded(TBRafresh, &QAction::triggered, this, &TfrmZdyAttachBase::TBRafreshClick);
    ui::connectGuarded(ToolButton2, &QAction::triggered, this, &TfrmZdyAttachBase::ToolButton2Click);
    ui::connectGuarded(ToolButton1, &QAction::triggered, this, &TfrmZdyAttachBase::ToolButton1Click);
    ui::connectGuarded(TBClose, &QAction::triggered, this, &TfrmZdyAttachBase::TBCloseClick);
    ui::connectGuarded(ZdyName, &QLineEdit::textChanged, this, &TfrmZdyAttachBase::ZdyNameChange);
    ui::connectGuarded(ZdyCode, &QLineEdit::textChanged, this, &TfrmZdyAttachBase::ZdyNameChange);
    // DEFstr5 is held as a plain QWidget, so the cast finds out which box was built and which
    // signal reports a change.
    if (auto* e = qobject_cast<QLineEdit*>(DEFstr5))
        ui::connectGuarded(e, &QLineEdit::textChanged, this, &TfrmZdyAttachBase::ZdyNameChange);
    else if (auto* c = qobject_cast<QComboBox*>(DEFstr5))
        ui::connectGuarded(c, &QComboBox::currentIndexChanged, this, &TfrmZdyAttachBase::ZdyNameChange);
    if (design_.pick == ZdyAttachDesign::Pick::CellDoubleClick)
        ui::connectGuarded(Tv2, &ui::GridTableView::cellDoubleClicked, this, &TfrmZdyAttachBase::Tv2CellDblClick);
    else
        ui::connectGuarded(Tv2, &ui::GridTableView::rowDoubleClicked, this, &TfrmZdyAttachBase::Tv2DblClick);
}

TfrmZdyAttachBase::~TfrmZdyAttachBase()
{
    // CDS_HZ is a member and is destroyed before the child widgets, so the grid must not stay
    // bound to it.
    Tv2->setDataSet(nullptr);
}

QString TfrmZdyAttachBase::Picked(const QString& fieldName)
{
    // An unopened or empty list gives an empty string, which callers can't tell from an empty
    // field.
    if (!CDS_HZ.isActive() || CDS_HZ.isEmpty())
        return {};
    return CDS_HZ.field(fieldName).trimmed();
}

db::Query& TfrmZdyAttachBase::ListQuery()
{
    // Made on first use, not in the constructor, so a picker can be built without a connection;
    // the first load then throws if there still is none.
    if (!ADOQueryMain) {
        if (!DataLink_Ombrelin)
            throw db::DbError(QStringLiteral("no database connection"));
        ADOQueryMain = std::make_unique<db::Query>(DataLink_Ombrelin->ADOLink);
    }
    return *ADOQueryMain;
}

void TfrmZdyAttachBase::InitList()
{
    db::Query& q = ListQuery();
    // The same query object is used for each load, so the previous result and its parameters are
    // dropped before the new text is set.
    q.close();
    q.clearParams();
    q.setSql(ListSql());
    try {
        q.open();
    } catch (...) {
        // The operator sees the error and an empty list, never the rows of an earlier load.
        if (CDS_HZ.isActive())
            CDS_HZ.emptyDataSet();
        throw;
    }
    // The grid is kept quiet until the function ends. The fields have to be created before the
    // rows are copied into them.
    db::DataSet::DisplaySuspender quiet(CDS_HZ);
    CreateCdsLike(q, CDS_HZ);
    CopyDataSetToCds(q, CDS_HZ);
}

void TfrmZdyAttachBase::ApplySearch()
{
    if (!CDS_HZ.isActive())
        return;
    QString where;
    BuildPanelWhere(Panel1, kExactTag, kContainsTag, where);
    // Replaces the previous filter as a whole, so a box that was emptied no longer restricts the
    // list.
    SetQueryFilter(CDS_HZ, where);
    // The row that was current may be filtered out, so the focus goes to the first match.
    CDS_HZ.first();
}

void TfrmZdyAttachBase::FormShow()
{
    RestoreGridLayout(design_.layoutName, Tv2, design_.layoutFolder);
    // If loading throws, the search is not reached; InitList has already emptied an active list by
    // then.
    InitList();
    ApplySearch();
}

void TfrmZdyAttachBase::TBRafreshClick()
{
    InitList();
    // The search texts still shown keep applying to the new rows.
    ApplySearch();
}

void TfrmZdyAttachBase::ToolButton2Click()
{
    ApplySearch();
}

void TfrmZdyAttachBase::ZdyNameChange()
{
    ApplySearch();
}

void TfrmZdyAttachBase::ToolButton1Click()
{
    if (!CDS_HZ.isActive() || CDS_HZ.isEmpty())
        return;
    switch (design_.exportKind) {
    case ZdyAttachDesign::Export::WholeGrid:
        ExportGridToXls(caption(), cxGrid2);
        break;
    case ZdyAttachDesign::Export::FieldSelection:
        // Hands over the list's own query, not the filtered copy in CDS_HZ.
        ExportWithFieldSelection(Tv2, ListQuery(), design_.exportName);
        break;
    case ZdyAttachDesign::Export::None:
        break;
    }
}

void TfrmZdyAttachBase::Tv2CellDblClick()
{
    // On an empty list a double click does nothing, because the caller reads the current row after
    // mrOk.
    if (CDS_HZ.isActive() && !CDS_HZ.isEmpty())
        setModalResult(ui::mrOk);
}

void TfrmZdyAttachBase::Tv2DblClick()
{
    Tv2CellDblClick();
}

void TfrmZdyAttachBase::TBCloseClick()
{
    // The layout is saved here and not when a row is picked, so column changes are kept only by
    // leaving through this button.
    SaveGridLayout(design_.layoutName, Tv2, design_.layoutFolder);
    close();
}
