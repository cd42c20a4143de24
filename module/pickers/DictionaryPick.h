#pragma once
// The calling protocol of the dictionary pickers in one place, and the code-edit
// convention: a TBtnEditC whose Hint is a list code, a "/" and a caption ("BankNo/银行账号")
// opens the picker of that list from its up button.
#include "module/pickers/U_ZDYHelp.h"
#include "module/pickers/U_ZDYHelpSel.h"

#include <functional>
#include <optional>

class TBtnEditC;

// A Hint trimmed and split at its first "/"; type is empty when the Hint names no list.
struct ZdyHint {
    QString type;
    QString caption;
};
ZdyHint SplitZdyHint(const QString& hint);

// The picked row of the single picker, each value trimmed.
struct ZdyPick {
    QString no;
    QString name;
    QString note;
};

// The ticked rows of the multi picker: ResultText, and the names in list order.
struct ZdySelection {
    QString resultText;
    QStringList names;
};

// Creates the picker, sets ZdyType and ZdyCaption, lets setup set the rest (ShowNote, column
// captions, hidden buttons ...), shows it modally and frees it. A value only on mrOk.
std::optional<ZdyPick> PickZdyItem(const QString& zdyType, const QString& zdyCaption,
                                   const std::function<void(TfrmZDYHelp&)>& setup = {});
std::optional<ZdySelection> PickZdyItems(const QString& zdyType, const QString& zdyCaption,
                                         const std::function<void(TfrmZDYHelpSel&)>& setup = {});

// The up button of a dictionary code edit: the single picker for the list its Hint names
// (mainType, when given, is the sub-group); on mrOk the edit's text becomes the picked name
// and its code stays. False when the Hint names no list or the pick was cancelled.
bool OpenDictionaryPicker(TBtnEditC* edit, const QString& mainType = {});
// The same with the multi picker: on mrOk the edit's text becomes ResultText.
bool OpenDictionaryPickerSel(TBtnEditC* edit);

// Wires every TBtnEditC below container whose Hint names a list, except those named in skip:
// the up button opens OpenDictionaryPicker, the down button clears text and code.
void ConnectDictionaryEdits(QWidget* container, const QStringList& skip = {});
