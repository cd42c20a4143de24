/*
 * Lets the operator tick several dictionary items and returns their names joined in ResultText.
 * The grid works on ClientDataSet1, which is rebuilt when the search changes, so the ticks are
 * also kept by item code in ticked_: RebuildWorkingCopy saves them, lets the base rebuild the rows
 * and sets them again. Confirming lifts the search filter first and then walks the whole list
 * once. JoinMode and JoinSeparator are read only at that moment.
 */
#include "module/pickers/U_ZDYHelpSel.h"

#include "module/common/U_Fun.h"
#include "platform/ui/Guard.h"

TfrmZDYHelpSel* frmZDYHelpSel = nullptr;

namespace {

QList<ui::ColumnSpec> columns()
{
    using ui::EditorKind;
    return {
        ZdyColumn("V1Code", "编号", "ZDYNo", 80, false),
        ZdyColumn("V1Column1", "选择", "Ssel", 40, true, EditorKind::CheckBox),
        ZdyColumn("V1Name", "名称", "ZDYName", 300),
        ZdyColumn("V1Note", "备注", "Note", 120, false),
        ZdyColumn("V1OrderNo", "顺序号", "OrderNo", 60, false, EditorKind::Number),
    };
}

}  // namespace

TfrmZDYHelpSel::TfrmZDYHelpSel(QWidget* owner)
    : TfrmZDYHelpBase({.formName = QStringLiteral("frmZDYHelpSel"),
                       .okCaption = QStringLiteral("确定"),
                       .pinYin = false,
                       .readOnlyStart = false,
                       .columns = columns()},
                      owner)
{
    frmZDYHelpSel = this;
    V1Column1 = TV1->columnByName(QStringLiteral("V1Column1"));
    TV1->setEnterMovesNext(true);
    ui::setTag(ZDYName, 2);  // each word of the search must occur in the name
    ui::connectGuarded(ToolButton1, &QAction::triggered, this, &TfrmZDYHelpSel::ToolButton1Click);
}

TfrmZDYHelpSel::~TfrmZDYHelpSel()
{
    if (frmZDYHelpSel == this)
        frmZDYHelpSel = nullptr;
}

void TfrmZDYHelpSel::FormShow()
{
    LoadList();
    if (!ZdyCaption.trimmed().isEmpty())
        setCaption(ZdyCaption.trimmed());
    FitNameColumn();
}

QString TfrmZDYHelpSel::SearchFilter()
{
    // Tag 1 marks exact boxes and tag 2 word searches; ZDYName got its 2 in the constructor.
    QString where;
    BuildPanelWhere(Panel1, 1, 2, where);
    return where;
}

void TfrmZDYHelpSel::CollectTicks()
{
    if (!ClientDataSet1.isActive())
        return;
    // Reads by row and column index, which leaves the current row where it is.
    const int code = ClientDataSet1.indexOf(u"ZDYNo");
    const int sel = ClientDataSet1.indexOf(u"Ssel");
    for (int r = 0; r < ClientDataSet1.recordCount(); ++r) {
        const QString c = ClientDataSet1.text(r, code).trimmed();
        // Ticks are remembered by code, so a row without one could not be found again after a
        // rebuild.
        if (c.isEmpty())
            continue;
        // Only rows now in the working copy are added or removed. With A and B ticked and the
        // search showing just B, unticking B leaves A in the set.
        if (ClientDataSet1.value(r, sel).toBool())
            ticked_.insert(c);
        else
            ticked_.remove(c);
    }
}

void TfrmZDYHelpSel::RebuildWorkingCopy()
{
    // Must run before the base replaces the rows, or ticks made since the last rebuild would be
    // lost.
    CollectTicks();
    TfrmZDYHelpBase::RebuildWorkingCopy();
    if (ticked_.isEmpty() || ClientDataSet1.isEmpty())
        return;
    db::DataSet::DisplaySuspender quiet(ClientDataSet1);
    const db::DataField code = ClientDataSet1.field(QStringLiteral("ZDYNo"));
    const db::DataField sel = ClientDataSet1.field(QStringLiteral("Ssel"));
    for (ClientDataSet1.first(); !ClientDataSet1.eof(); ClientDataSet1.next()) {
        if (ticked_.contains(code.trimmed())) {
            ClientDataSet1.edit();
            sel.setValue(true);
            ClientDataSet1.post();
        }
    }
    ClientDataSet1.first();
}

void TfrmZDYHelpSel::ToolButton1Click()
{
    EndCellEdit();
    // Items searched out of sight count as well: the whole list, ticks kept.
    if (MainList.isActive() && MainList.isFiltered()) {
        SetQueryFilter(MainList, QString());
        RebuildWorkingCopy();
    }
    // An empty JoinSeparator stands for ";", so only JoinMode 99 joins names with nothing between
    // them.
    const QString separator = JoinSeparator.isEmpty() ? QStringLiteral(";") : JoinSeparator;
    ResultText.clear();
    if (ClientDataSet1.isActive() && !ClientDataSet1.isEmpty()) {
        db::DataSet::DisplaySuspender quiet(ClientDataSet1);
        const db::DataField name = ClientDataSet1.field(QStringLiteral("ZDYName"));
        const db::DataField sel = ClientDataSet1.field(QStringLiteral("Ssel"));
        for (ClientDataSet1.first(); !ClientDataSet1.eof(); ClientDataSet1.next()) {
            // A blank row ticked by mistake adds no empty entry.
            if (!sel.asBool() || name.trimmed().isEmpty())
                continue;
            ResultText += name.trimmed();
            if (JoinMode != 99)
                ResultText += separator;
        }
        ClientDataSet1.first();
    }
    // Takes off the separator after the last name: "A;B;" becomes "A;B". With nothing ticked the
    // text is empty and chop() leaves it so; the form still closes with mrOk.
    if (JoinMode != 99)
        ResultText.chop(separator.size());
    setModalResult(ui::mrOk);
}
