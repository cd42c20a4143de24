/*
 * Turns a code edit's Hint into a modal dictionary pick and writes the answer back into the edit.
 * SplitZdyHint decides whether there is a list to open, the two Pick functions each own a form for
 * one showing and copy its answer out before it is freed, and the two Open functions join these
 * steps. ConnectDictionaryEdits ties that path to the edits' buttons; the Hint is read again at
 * each up click.
 */
#include "module/pickers/DictionaryPick.h"

#include "module/common/BtnEdit.h"
#include "platform/ui/Guard.h"

#include <memory>

ZdyHint SplitZdyHint(const QString& hint)
{
    // The trim covers only the ends of the whole Hint: "A / B" gives "A " and " B", while "A/B/C"
    // gives "A" and "B/C".
    const QString h = hint.trimmed();
    const qsizetype slash = h.indexOf(QLatin1Char('/'));
    if (slash < 0)
        return {};
    return {h.left(slash), h.mid(slash + 1)};
}

std::optional<ZdyPick> PickZdyItem(const QString& zdyType, const QString& zdyCaption,
                                   const std::function<void(TfrmZDYHelp&)>& setup)
{
    auto picker = std::make_unique<TfrmZDYHelp>();
    picker->ZdyType = zdyType;
    picker->ZdyCaption = zdyCaption;
    // Runs after type and caption are set, so setup can override them, and before the form is
    // shown.
    if (setup)
        setup(*picker);
    if (picker->showModal() != ui::mrOk)
        return std::nullopt;
    return ZdyPick{picker->Picked(QStringLiteral("ZDYNo")), picker->Picked(QStringLiteral("ZDYName")),
                   picker->Picked(QStringLiteral("Note"))};
}

std::optional<ZdySelection> PickZdyItems(const QString& zdyType, const QString& zdyCaption,
                                         const std::function<void(TfrmZDYHelpSel&)>& setup)
{
    auto picker = std::make_unique<TfrmZDYHelpSel>();
    picker->ZdyType = zdyType;
    picker->ZdyCaption = zdyCaption;
    if (setup)
        setup(*picker);
    if (picker->showModal() != ui::mrOk)
        return std::nullopt;
    ZdySelection out{picker->ResultText, {}};
    db::DataSet& rows = picker->ClientDataSet1;
    // A closed or empty row set leaves names empty beside the ResultText. Otherwise rows "A"
    // ticked, " B " ticked and "C" unticked give "A" and "B".
    if (rows.isActive() && !rows.isEmpty()) {
        const db::DataField name = rows.field(QStringLiteral("ZDYName"));
        const db::DataField sel = rows.field(QStringLiteral("Ssel"));
        for (rows.first(); !rows.eof(); rows.next())
            if (sel.asBool() && !name.trimmed().isEmpty())
                out.names.append(name.trimmed());
    }
    return out;
}

bool OpenDictionaryPicker(TBtnEditC* edit, const QString& mainType)
{
    const ZdyHint list = SplitZdyHint(ui::hint(edit));
    if (list.type.isEmpty())
        return false;
    const auto pick = PickZdyItem(list.type, list.caption, [&](TfrmZDYHelp& p) { p.ZdyMainType = mainType; });
    if (!pick)
        return false;
    edit->setText(pick->name);
    return true;
}

bool OpenDictionaryPickerSel(TBtnEditC* edit)
{
    const ZdyHint list = SplitZdyHint(ui::hint(edit));
    if (list.type.isEmpty())
        return false;
    const auto pick = PickZdyItems(list.type, list.caption);
    if (!pick)
        return false;
    edit->setText(pick->resultText);
    return true;
}

void ConnectDictionaryEdits(QWidget* container, const QStringList& skip)
{
    for (TBtnEditC* edit : container->findChildren<TBtnEditC*>()) {
        // The Hint is tested once here, so an edit without a list stays unwired even if it gets a
        // Hint later.
        if (SplitZdyHint(ui::hint(edit)).type.isEmpty() || skip.contains(edit->objectName(), Qt::CaseInsensitive))
            continue;
        ui::connectGuarded(edit, &TBtnEditC::OnBtnUpClick, container, [](TBtnEditC* e) { OpenDictionaryPicker(e); });
        ui::connectGuarded(edit, &TBtnEditC::OnBtnDnClick, container, [](TBtnEditC* e) {
            e->clear();
            e->CodeText.clear();
        });
    }
}
