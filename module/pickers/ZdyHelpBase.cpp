/*
 * Runs a searchable list over the KH_Zdy table that is edited in place, for one Type and
 * optionally one MainType. LoadList reads the rows once into MainList; the search filter is
 * applied there, and RebuildWorkingCopy copies what passes into ClientDataSet1, which the grid
 * shows. A committed name cell goes through onEditCommitted to V1NamePropertiesEditValueChanged
 * and StoreName, which writes it in a transaction before both data sets take the result. Deletes
 * likewise reach the table first, then MainList, then the working copy. ZdyType must be set before
 * LoadList, since the conditions and the inserts read it.
 */
#include "module/pickers/ZdyHelpBase.h"

#include "module/common/U_Fun.h"
#include "module/host/U_DataLink.h"
#include "platform/ui/Builder.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Icons.h"

#include <QGuiApplication>
#include <QTableView>
#include <QScreen>
#include <QStyle>

namespace {

const QString kCode = QStringLiteral("ZDYNo");
const QString kName = QStringLiteral("ZDYName");

}  // namespace

// ADOConnection1 is declared before the queries in the class, so it is constructed before they
// take it and destroyed after them; keep that order. design_ is a member because LoadList still
// reads pinYin from it after the constructor returns.
TfrmZDYHelpBase::TfrmZDYHelpBase(const Design& design, QWidget* owner)
    : ui::Form(owner),
      ADOQueryMain(ADOConnection1),
      ADOQueryTemp(ADOConnection1),
      ADOQueryCmd(ADOConnection1),
      design_(design)
{
    setObjectName(design.formName);
    setCaption(QStringLiteral("项目维护"));
    resize(460, 440);

    ui::Builder b(this);
    ToolBar1 = b.toolBar(QStringLiteral("ToolBar1"));
    ToolButton1 = ToolBar1->addButton(QStringLiteral("ToolButton1"), design.okCaption, 21);
    TBAdd = ToolBar1->addButton(QStringLiteral("TBAdd"), QStringLiteral("增行"), 3);
    TBDel = ToolBar1->addButton(QStringLiteral("TBDel"), QStringLiteral("删行"), 17);
    TBEdit = ToolBar1->addButton(QStringLiteral("TBEdit"), QStringLiteral("修改"), 11);
    TBSave = ToolBar1->addButton(QStringLiteral("TBSave"), QStringLiteral("保存"), 7);
    TBClose = ToolBar1->addButton(QStringLiteral("TBClose"), QStringLiteral("关闭"), ui::ImgClose);
    TBSave->setVisible(false);  // every cell is stored as it is committed

    Panel1 = b.panel(QStringLiteral("Panel1"), {0, 0, width(), 44}).align(ui::Align::Top);
    ui::Builder p(Panel1);
    Label1 = p.label(QStringLiteral("Label1"), QStringLiteral("名称"), {12, 14});
    ZDYName = p.edit(QStringLiteral("ZDYName"), {44, 11, 150, 22});
    Label2 = p.label(QStringLiteral("Label2"), QStringLiteral("注：焦点离开当前编辑\n单元格保存数据。"), {212, 6});
    QPalette blue = Label2->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    Label2->setPalette(blue);
    Label2->adjustSize();

    cxGrid1 = b.add<ui::Grid>(QStringLiteral("cxGrid1")).align(ui::Align::Client);
    TV1 = cxGrid1->view();
    TV1->setObjectName(QStringLiteral("TV1"));
    TV1->setShowGroupBox(false);
    TV1->addColumns(design.columns);
    // The lookups go by the names given in design.columns, so a derived picker has to use exactly
    // these. V1Name must be among them, because FitNameColumn and TBAddClick use it directly.
    V1Code = TV1->columnByName(QStringLiteral("V1Code"));
    V1Name = TV1->columnByName(QStringLiteral("V1Name"));
    V1Note = TV1->columnByName(QStringLiteral("V1Note"));
    V1OrderNo = TV1->columnByName(QStringLiteral("V1OrderNo"));
    // A read-only start selects whole rows and blocks editing until TBAddClick or TBEditClick
    // switches both settings over.
    TV1->setEditable(!design.readOnlyStart);
    TV1->setRowSelect(design.readOnlyStart);
    TV1->setDataSet(&ClientDataSet1);

    ui::connectGuarded(TBAdd, &QAction::triggered, this, &TfrmZDYHelpBase::TBAddClick);
    ui::connectGuarded(TBDel, &QAction::triggered, this, &TfrmZDYHelpBase::TBDelClick);
    ui::connectGuarded(TBEdit, &QAction::triggered, this, &TfrmZDYHelpBase::TBEditClick);
    ui::connectGuarded(TBClose, &QAction::triggered, this, &TfrmZDYHelpBase::TBCloseClick);
    ui::connectGuarded(ZDYName, &QLineEdit::textChanged, this, &TfrmZDYHelpBase::ZDYNameChange);
    // The commit passes through onEditCommitted first, which filters the column and makes the
    // edited row current before anything is stored.
    ui::connectGuarded(TV1, &ui::GridTableView::editCommitted, this, &TfrmZDYHelpBase::onEditCommitted);

    // Needs the size set above. On a 1920 x 1040 area at the origin, the centre (959, 519) less
    // the form's own (229, 219) puts the corner at (730, 300).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // The session's connection string already opened the shared connection; should this one
    // fail all the same, the operator sees why and the list stays empty.
    ui::guard([this] { ADOConnection1.open(ConnStr); });
}

ui::ColumnSpec ZdyColumn(const char* name, const char* caption, const char* field, int width, bool visible,
                         ui::EditorKind editor)
{
    ui::ColumnSpec c;
    c.name = QString::fromUtf8(name);
    c.caption = QString::fromUtf8(caption);
    c.field = QString::fromUtf8(field);
    c.width = width;
    c.visible = visible;
    c.editor = editor;
    return c;
}

TfrmZDYHelpBase::~TfrmZDYHelpBase()
{
    // The grid outlives the members; it must let go of the working copy first.
    TV1->setDataSet(nullptr);
}

// The tests come before field(), so an inactive or empty data set or an unknown field gives an
// empty string. For kCode that empty result is what marks a row as not stored yet.
QString TfrmZDYHelpBase::Picked(const QString& fieldName)
{
    if (!ClientDataSet1.isActive() || ClientDataSet1.isEmpty() || !ClientDataSet1.hasField(fieldName))
        return {};
    return ClientDataSet1.field(fieldName).trimmed();
}

// Sets parameters on q while the text is still being built, so the caller clears the old ones
// beforehand and not afterwards. A blank ZdyMainType leaves just " where Type=:Type"; otherwise "
// and MainType=:MainType" follows.
QString TfrmZDYHelpBase::ListCondition(db::Query& q) const
{
    QString where = QStringLiteral(" where Type=:Type");
    q.setParam(QStringLiteral("Type"), ZdyType.trimmed());
    if (!ZdyMainType.trimmed().isEmpty()) {
        where += QStringLiteral(" and MainType=:MainType");
        q.setParam(QStringLiteral("MainType"), ZdyMainType.trimmed());
    }
    return where;
}

void TfrmZDYHelpBase::LoadList()
{
    if (!ADOConnection1.isConnected())
        return;
    ADOQueryMain.close();
    ADOQueryMain.clearParams();
    // ZJM exists in MainList only when pinYin is set; V1NamePropertiesEditValueChanged tests for
    // the field to know whether it must be kept up to date.
    const QString select = design_.pinYin ? QStringLiteral("select *, getPinYin(ZdyName) as ZJM from KH_Zdy")
                                          : QStringLiteral("select * from KH_Zdy");
    ADOQueryMain.setSql(select + ListCondition(ADOQueryMain));
    ADOQueryMain.open();
    CreateCdsLikePlain(ADOQueryMain, MainList);
    CopyQueryToCdsPlain(ADOQueryMain, MainList);
    // The filter goes on before the copy, so text already in the search edit narrows the first
    // list too.
    SetQueryFilter(MainList, SearchFilter());
    RebuildWorkingCopy();
}

void TfrmZDYHelpBase::RebuildWorkingCopy()
{
    CreateCdsLike(MainList, ClientDataSet1);
    CopyDataSetToCds(MainList, ClientDataSet1);
}

void TfrmZDYHelpBase::ZDYNameChange()
{
    if (!MainList.isActive())
        return;
    // A name still open in a cell editor is stored and mirrored into MainList first; otherwise the
    // rebuild below would replace the row under the editor.
    EndCellEdit();
    SetQueryFilter(MainList, SearchFilter());
    RebuildWorkingCopy();
}

// Adds the free width to the name column and never narrows it. With a viewport of 440, visible
// columns of 100 and 200 and a scroll bar of 16, spare is 124 and a name column of 200 becomes
// 324.
void TfrmZDYHelpBase::FitNameColumn()
{
    int used = 0;
    for (int i = 0; i < TV1->columnCount(); ++i)
        if (TV1->column(i)->isVisible())
            used += TV1->column(i)->width();
    // Room for a vertical scroll bar, so that a long list does not also scroll sideways.
    const int spare = TV1->table()->viewport()->width() - used - style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    if (spare > 0)
        V1Name->setWidth(V1Name->width() + spare);
}

// Moving the focus lets an open editor finish, and commitPendingEdit takes whatever is still
// pending. Methods that read or replace rows call this first, because the commit can write to the
// database and change the current row.
void TfrmZDYHelpBase::EndCellEdit()
{
    ZDYName->setFocus();
    TV1->commitPendingEdit();
}

void TfrmZDYHelpBase::FormClose()
{
    EndCellEdit();
}

void TfrmZDYHelpBase::TBAddClick()
{
    EndCellEdit();
    TV1->setEditable(true);
    TV1->setRowSelect(false);
    if (!ClientDataSet1.isActive())
        return;
    // The count before appending is the zero-based index of the first new row: with 4 rows present
    // the blank ones become 4 to 9, and the focus goes to 4.
    const int first = ClientDataSet1.recordCount();
    {
        // The blank rows live only in the working copy until a name is committed in one of them.
        // The block ends the suspension before the focus moves to a row the grid has to know.
        db::DataSet::DisplaySuspender quiet(ClientDataSet1);
        for (int i = 0; i < 6; ++i)
            ClientDataSet1.appendRow({});
    }
    TV1->setFocusedRow(first);
    TV1->setFocusedColumn(V1Name);
}

void TfrmZDYHelpBase::TBEditClick()
{
    TV1->setEditable(true);
    TV1->setRowSelect(false);
}

void TfrmZDYHelpBase::TBDelClick()
{
    if (!ClientDataSet1.isActive() || ClientDataSet1.isEmpty())
        return;
    // This may store the row being edited and give it a number, so the code is read only
    // afterwards. Read earlier, it would be empty and the item just stored would stay in the
    // table.
    EndCellEdit();
    const QString code = Picked(kCode);
    // A row with neither number nor name was never stored, so it goes without a question and
    // without a database call.
    if (!code.isEmpty() || !Picked(kName).isEmpty()) {
        if (!ui::confirm(QStringLiteral("确定要删除吗?"), ui::kTitleInfo))
            return;
        ADOQueryCmd.close();
        ADOQueryCmd.clearParams();
        ADOQueryCmd.setSql(QStringLiteral("delete from KH_Zdy where ZDYNo=:ZDYNo and Type=:Type"));
        ADOQueryCmd.setParam(QStringLiteral("ZDYNo"), code);
        ADOQueryCmd.setParam(QStringLiteral("Type"), ZdyType.trimmed());
        // The table comes first: should this throw, neither MainList nor the working copy has lost
        // the row.
        ADOQueryCmd.execute();
        MirrorRemove(code);
    }
    ClientDataSet1.remove();
}

void TfrmZDYHelpBase::TBCloseClick()
{
    // Read before the modal result is set, since setting it may end the modal state and close()
    // would then run as well.
    const bool modal = inModal();
    EndCellEdit();
    setModalResult(ui::mrCancel);  // closes a modal form
    if (!modal)
        close();
}

// Commits in other columns store nothing here. For the name, moveTo is needed because everything
// that follows works on the current row and not on a row number.
void TfrmZDYHelpBase::onEditCommitted(ui::GridColumn* column, int dataRow)
{
    if (column != V1Name)
        return;
    ClientDataSet1.moveTo(dataRow);
    V1NamePropertiesEditValueChanged();
}

void TfrmZDYHelpBase::SetRowValue(const QString& field, const QVariant& v)
{
    ClientDataSet1.edit();
    ClientDataSet1.field(field).setValue(v);
    ClientDataSet1.post();
}

// Looks the name up again by number. A row without a number, or one no longer in the table, leaves
// stored unset, which clears the name cell. It runs after StoreName has ended its transaction.
void TfrmZDYHelpBase::RestoreStoredName()
{
    QVariant stored;
    const QString code = Picked(kCode);
    if (!code.isEmpty()) {
        ADOQueryTemp.close();
        ADOQueryTemp.clearParams();
        ADOQueryTemp.setSql(QStringLiteral("select ZDYName from KH_Zdy where ZDYNo=:ZDYNo"));
        ADOQueryTemp.setParam(QStringLiteral("ZDYNo"), code);
        ADOQueryTemp.open();
        if (!ADOQueryTemp.isEmpty())
            stored = ADOQueryTemp.field(kName).value();
    }
    SetRowValue(kName, stored);
}

void TfrmZDYHelpBase::V1NamePropertiesEditValueChanged()
{
    if (!ClientDataSet1.isActive() || ClientDataSet1.isEmpty())
        return;
    const QString name = ClientDataSet1.field(kName).trimmed();
    // Clearing a name does not delete the item; the stored name comes back.
    if (name.isEmpty()) {
        RestoreStoredName();
        return;
    }
    SetRowValue(kName, name);
    // Has to be read before the new number is written into the row, because an empty number is the
    // only sign of a new item.
    const bool isNew = Picked(kCode).isEmpty();
    QString code;
    if (!StoreName(name, code)) {
        RestoreStoredName();
        return;
    }
    // The row now shows what the dictionary holds.
    QList<QPair<QString, QVariant>> values{{kCode, code}, {kName, name}};
    if (isNew) {
        values.append({QStringLiteral("Note"), ZdyNote.trimmed()});
        values.append({QStringLiteral("Type"), ZdyType.trimmed()});
        values.append({QStringLiteral("valid"), QStringLiteral("Y")});
        if (!ZdyMainType.trimmed().isEmpty())
            values.append({QStringLiteral("MainType"), ZdyMainType.trimmed()});
    }
    // One row change, no reset: the grid may still be closing the editor of this cell.
    ClientDataSet1.edit();
    for (const auto& [field, value] : values)
        ClientDataSet1.field(field).setValue(value);
    ClientDataSet1.post();
    // The initials are computed by the same database function as in LoadList, so a later search
    // finds the item under its new name. They go into MainList alone, the working copy having been
    // posted already.
    if (MainList.hasField(QStringLiteral("ZJM"))) {
        ADOQueryTemp.close();
        ADOQueryTemp.clearParams();
        ADOQueryTemp.setSql(QStringLiteral("select getPinYin(:Name) as ZJM"));
        ADOQueryTemp.setParam(QStringLiteral("Name"), name);
        ADOQueryTemp.open();
        values.append({QStringLiteral("ZJM"), ADOQueryTemp.field(QStringLiteral("ZJM")).value()});
    }
    MirrorItem(code, values);
}

// One transaction: the list's header row when it has none, the number of a new item, the
// duplicate test and the write. False after telling the operator why nothing was stored.
bool TfrmZDYHelpBase::StoreName(const QString& name, QString& code)
{
    const QString type = ZdyType.trimmed();
    const QString mainType = ZdyMainType.trimmed();
    // code is input and result in one: the row's number for a rename, filled by GetNextNumber for
    // a new item.
    code = Picked(kCode);
    const bool isNew = code.isEmpty();
    // Rolls back before the message, so the transaction is not held open while the operator reads
    // it. The inTransaction test covers a beginTrans that itself failed.
    auto refuse = [this](const QString& message) {
        if (ADOConnection1.inTransaction())
            ADOConnection1.rollbackTrans();
        ui::showMessage(message, ui::kTitleHint);
        return false;
    };
    try {
        ADOConnection1.beginTrans();

        ADOQueryTemp.close();
        ADOQueryTemp.clearParams();
        // The header row is the one whose ZDYNo equals the list's type. It is written with Type
        // 'Main', so for a list of another type ListCondition does not return it as an item.
        ADOQueryTemp.setSql(QStringLiteral("select ZDYNo from KH_Zdy where ZDYNo=:ZDYNo"));
        ADOQueryTemp.setParam(QStringLiteral("ZDYNo"), type);
        ADOQueryTemp.open();
        if (ADOQueryTemp.isEmpty()) {
            ADOQueryCmd.close();
            ADOQueryCmd.clearParams();
            ADOQueryCmd.setSql(QStringLiteral("insert into KH_Zdy (ZDYNo, ZDYName, Type, MainType, valid) "
                                              "values (:ZDYNo, :ZDYName, 'Main', :MainType, 'Y')"));
            ADOQueryCmd.setParam(QStringLiteral("ZDYNo"), type);
            ADOQueryCmd.setParam(QStringLiteral("ZDYName"), ZdyCaption.trimmed());
            ADOQueryCmd.setParam(QStringLiteral("MainType"), mainType);
            ADOQueryCmd.execute();
        }

        // The number is drawn inside the transaction, and a refusal further down also undoes a
        // header row inserted above.
        if (isNew && !GetNextNumber(ADOQueryTemp, code, QStringLiteral("SY"), QStringLiteral("KH_ZDY"), 3, 1))
            return refuse(QStringLiteral("取最大编号失败！"));

        ADOQueryTemp.close();
        ADOQueryTemp.clearParams();
        QString sql = QStringLiteral("select ZDYNo from KH_Zdy where Type=:Type");
        ADOQueryTemp.setParam(QStringLiteral("Type"), type);
        if (!mainType.isEmpty()) {
            sql += QStringLiteral(" and MainType=:MainType");
            ADOQueryTemp.setParam(QStringLiteral("MainType"), mainType);
        }
        ADOQueryTemp.setSql(sql + QStringLiteral(" and ZdyName=:Name"));
        ADOQueryTemp.setParam(QStringLiteral("Name"), name);
        ADOQueryTemp.open();
        // Renaming item 5 to the name it already has finds one row, number 5, and passes. Finding
        // number 8 instead is refused, as is one hit for a new item or more than one for either.
        if (ADOQueryTemp.recordCount() > 1
            || (ADOQueryTemp.recordCount() == 1 && (isNew || ADOQueryTemp.field(kCode).trimmed() != code)))
            return refuse(QStringLiteral("名称重复！"));

        ADOQueryCmd.close();
        ADOQueryCmd.clearParams();
        if (isNew) {
            ADOQueryCmd.setSql(mainType.isEmpty()
                                   ? QStringLiteral("insert into KH_Zdy (ZDYNo, ZDYName, Note, Type, valid) "
                                                    "values (:ZDYNo, :ZDYName, :Note, :Type, 'Y')")
                                   : QStringLiteral("insert into KH_Zdy (ZDYNo, ZDYName, Note, Type, valid, MainType) "
                                                    "values (:ZDYNo, :ZDYName, :Note, :Type, 'Y', :MainType)"));
            ADOQueryCmd.setParam(QStringLiteral("Note"), ZdyNote.trimmed());
            ADOQueryCmd.setParam(QStringLiteral("Type"), type);
            if (!mainType.isEmpty())
                ADOQueryCmd.setParam(QStringLiteral("MainType"), mainType);
        } else {
            // A rename touches the name alone; note, type and sub-group of the item stay as
            // stored.
            ADOQueryCmd.setSql(QStringLiteral("update KH_Zdy set ZDYName=:ZDYName where ZDYNo=:ZDYNo"));
        }
        ADOQueryCmd.setParam(QStringLiteral("ZDYNo"), code);
        ADOQueryCmd.setParam(QStringLiteral("ZDYName"), name);
        ADOQueryCmd.execute();
        ADOConnection1.commitTrans();
        return true;
    } catch (const std::exception&) {
        return refuse(QStringLiteral("保存失败！"));
    }
}

// The filter is lifted for the lookup, or an item hidden by the search would count as absent and
// be appended a second time. The working copy is not rebuilt, so a renamed item stays on screen
// until the next search even if it no longer matches.
void TfrmZDYHelpBase::MirrorItem(const QString& code, const QList<QPair<QString, QVariant>>& values)
{
    if (!MainList.isActive())
        return;
    db::DataSet::DisplaySuspender quiet(MainList);
    const bool filtered = MainList.isFiltered();
    MainList.setFiltered(false);
    if (MainList.locate({kCode}, {code}))
        MainList.edit();
    else
        MainList.append();
    for (const auto& [field, value] : values)
        if (MainList.hasField(field))
            MainList.field(field).setValue(value);
    MainList.post();
    MainList.setFiltered(filtered);
}

// An empty code belongs to a row MainList never received, so there is nothing to look for. As in
// MirrorItem, the filter is off during the lookup and restored afterwards.
void TfrmZDYHelpBase::MirrorRemove(const QString& code)
{
    if (!MainList.isActive() || code.isEmpty())
        return;
    db::DataSet::DisplaySuspender quiet(MainList);
    const bool filtered = MainList.isFiltered();
    MainList.setFiltered(false);
    if (MainList.locate({kCode}, {code}))
        MainList.remove();
    MainList.setFiltered(filtered);
}
