/*
 * Lets the operator pick one dictionary item, and writes changes of an item's secondary columns
 * straight to KH_Zdy. A committed cell makes its row current and goes through one small handler
 * per column into StoreItemField, which checks the row, updates the table and then hands the value
 * to MirrorItem. Picking only sets the modal result, so the current row of ClientDataSet1 is the
 * answer. FormShow applies the caller's switches after the stored layout, so they have to be set
 * before the form is shown.
 */
#include "module/pickers/U_ZDYHelp.h"

#include "module/common/GridLayout.h"
#include "platform/ui/Guard.h"

#include <QFile>

TfrmZDYHelp* frmZDYHelp = nullptr;

namespace {

const QString kLayoutFolder = QStringLiteral("自定义数据");

QList<ui::ColumnSpec> columns()
{
    using ui::EditorKind;
    return {
        ZdyColumn("V1Code", "编号", "ZDYNo", 80, false),
        ZdyColumn("V1OrderNo", "顺序号", "OrderNo", 60, false, EditorKind::Number),
        ZdyColumn("V1Name", "名称", "ZDYName", 220),
        ZdyColumn("V1Note", "备注", "Note", 180),
        ZdyColumn("V1ZdyFlag", "标志", "ZdyFlag", 50, false, EditorKind::Number),
        ZdyColumn("V1HelpType", "帮助类比", "HelpType", 80, false),
    };
}

}  // namespace

TfrmZDYHelp::TfrmZDYHelp(QWidget* owner)
    : TfrmZDYHelpBase({.formName = QStringLiteral("frmZDYHelp"),
                       .okCaption = QStringLiteral("选择"),
                       .pinYin = true,
                       .readOnlyStart = true,
                       .columns = columns()},
                      owner)
{
    frmZDYHelp = this;
    V1ZdyFlag = TV1->columnByName(QStringLiteral("V1ZdyFlag"));
    V1HelpType = TV1->columnByName(QStringLiteral("V1HelpType"));
    ui::connectGuarded(ToolButton1, &QAction::triggered, this, &TfrmZDYHelp::ToolButton1Click);
    ui::connectGuarded(TV1, &ui::GridTableView::cellDoubleClicked, this, &TfrmZDYHelp::TV1CellDblClick);
    // StoreItemField takes code and name from the current row, so moveTo(dataRow) has to come
    // before it; otherwise the value could be stored under another item's code. V1Name is turned
    // away at the top and is not stored by this handler.
    ui::connectGuarded(TV1, &ui::GridTableView::editCommitted, this, [this](ui::GridColumn* c, int dataRow) {
        if (c == V1Name || !ClientDataSet1.isActive())
            return;
        ClientDataSet1.moveTo(dataRow);
        if (c == V1Note)
            V1NotePropertiesEditValueChanged();
        else if (c == V1HelpType)
            V1HelpTypePropertiesEditValueChanged();
        else if (c == V1OrderNo)
            V1OrderNoPropertiesEditValueChanged();
        else if (c == V1ZdyFlag)
            V1Column1PropertiesEditValueChanged();
    });
}

TfrmZDYHelp::~TfrmZDYHelp()
{
    if (frmZDYHelp == this)
        frmZDYHelp = nullptr;
}

QString TfrmZDYHelp::LayoutName() const
{
    // Each ZdyType has a layout of its own: with " A " the name becomes "自定义A".
    return QStringLiteral("自定义") + ZdyType.trimmed();
}

void TfrmZDYHelp::FormShow()
{
    LoadList();
    // Looked up before the layout is restored and used at the end: the name column is fitted only
    // when no layout file exists, so widths the operator saved are kept.
    const bool storedLayout = QFile::exists(GridLayoutFile(LayoutName(), kLayoutFolder));
    RestoreGridLayout(LayoutName(), TV1, kLayoutFolder);
    if (!ZdyCaption.trimmed().isEmpty())
        setCaption(ZdyCaption.trimmed());
    // After the layout, so that the caller's choice wins over a stored one.
    V1Note->setVisible(ShowNote);
    V1ZdyFlag->setVisible(ShowZdyFlag);
    V1OrderNo->setVisible(ShowOrderNo);
    if (ReadOnlyMode) {
        for (QAction* a : {TBAdd, TBSave, TBDel, TBEdit})
            a->setVisible(false);
        Label2->setVisible(false);
    }
    if (!storedLayout)
        FitNameColumn();
}

QString TfrmZDYHelp::SearchFilter()
{
    const QString t = ZDYName->text().trimmed();
    // A blank search text gives an empty condition, which means no restriction.
    if (t.isEmpty())
        return {};
    // The typed text matches itself: a % or _ in it is no wildcard.
    const QString pattern = db::quoted(QLatin1Char('%') + db::likeLiteral(t) + QLatin1Char('%')) + db::likeEscape();
    // arg() puts the same pattern in all three places, so a row matches when its name, its note or
    // its ZJM contains the text.
    return QStringLiteral("ZDYName like %1 or Note like %1 or ZJM like %1").arg(pattern);
}

void TfrmZDYHelp::ToolButton1Click()
{
    // Ends the edit first, so that a value still in the cell editor is dealt with before the
    // caller reads the row.
    EndCellEdit();
    setModalResult(ui::mrOk);
}

void TfrmZDYHelp::TBCloseClick()
{
    // Asked before setModalResult(), which may end the modal state; a form shown without a modal
    // loop has to be closed explicitly.
    const bool modal = inModal();
    EndCellEdit();
    SaveGridLayout(LayoutName(), TV1, kLayoutFolder);
    setModalResult(ui::mrCancel);  // closes a modal form
    if (!modal)
        close();
}

void TfrmZDYHelp::TV1CellDblClick()
{
    // While the list is editable a double click belongs to the cell, so it picks only in the
    // read-only state.
    if (!TV1->isEditable())
        setModalResult(ui::mrOk);
}

void TfrmZDYHelp::V1NotePropertiesEditValueChanged() { StoreItemField(QStringLiteral("Note")); }
void TfrmZDYHelp::V1HelpTypePropertiesEditValueChanged() { StoreItemField(QStringLiteral("HelpType")); }
void TfrmZDYHelp::V1OrderNoPropertiesEditValueChanged() { StoreItemField(QStringLiteral("OrderNo")); }
void TfrmZDYHelp::V1Column1PropertiesEditValueChanged() { StoreItemField(QStringLiteral("ZdyFlag")); }

// field is one of the four columns above, never operator text.
void TfrmZDYHelp::StoreItemField(const QString& field)
{
    const QString code = Picked(QStringLiteral("ZDYNo"));
    if (Picked(QStringLiteral("ZDYName")).isEmpty() || code.isEmpty()) {
        // Nothing of this row is stored, so the typed value must not look as if it were.
        SetRowValue(field, QVariant());
        ui::showMessage(QStringLiteral("名称不能为空!"), ui::kTitleHint);
        return;
    }
    const bool numeric = field == QLatin1String("OrderNo") || field == QLatin1String("ZdyFlag");
    const db::DataField f = ClientDataSet1.field(field);
    QVariant stored;
    if (numeric) {
        // An emptied number cell is set to 0 before f is read, so clearing OrderNo stores 0 and
        // not null. OrderNo is stored as a floating value, 2.5 staying 2.5, and ZdyFlag as an
        // integer.
        if (f.trimmed().isEmpty())
            SetRowValue(field, 0);
        stored = field == QLatin1String("ZdyFlag") ? QVariant(f.asInt()) : QVariant(f.asFloat());
    } else {
        if (f.isNull())
            SetRowValue(field, QString());
        stored = f.asString().trimmed();
    }
    ADOQueryCmd.close();
    ADOQueryCmd.clearParams();
    // A column name can't be a bound parameter, so it is put into the text; the value and the code
    // are bound.
    ADOQueryCmd.setSql(QStringLiteral("update KH_Zdy set %1=:Value where ZDYNo=:ZDYNo").arg(field));
    ADOQueryCmd.setParam(QStringLiteral("Value"), stored);
    ADOQueryCmd.setParam(QStringLiteral("ZDYNo"), code);
    ADOQueryCmd.execute();
    // Comes after execute(), so an update that throws never reaches the mirrored rows.
    MirrorItem(code, {{QStringLiteral("ZDYNo"), code}, {field, f.value()}});
}
