/*
 * Stands in for the operator: message boxes, modal forms and file dialogs are logged and answered
 * from queues or a callback. The constructor makes this object the dialog service. It keeps the
 * previous one, which the destructor puts back, so nested instances must end in reverse order.
 */
#include "platform/ui/ScriptedDialogs.h"

#include "platform/ui/Form.h"

namespace ui {

ScriptedDialogs::ScriptedDialogs() : previous_(setDialogService(this)) {}

ScriptedDialogs::~ScriptedDialogs()
{
    setDialogService(previous_);
}

QStringList ScriptedDialogs::texts() const
{
    QStringList out;
    for (const MessageShown& m : shown)
        out.append(m.text);
    return out;
}

void ScriptedDialogs::clear()
{
    shown.clear();
    answers.clear();
    modalForms.clear();
    fileRequests.clear();
    files.clear();
}

int ScriptedDialogs::message(const MessageShown& m)
{
    shown.push_back(m);
    // Even an OK-only box uses up one scripted answer, though its result is fixed.
    int a = answers.isEmpty() ? mrOk : answers.takeFirst();
    switch (m.buttons) {
    case MsgButtons::Ok:
        return mrOk;
    case MsgButtons::OkCancel:
        return (a == mrOk || a == mrYes) ? mrOk : mrCancel;
    case MsgButtons::YesNo:
        return (a == mrOk || a == mrYes) ? mrYes : mrNo;
    }
    return a;
}

int ScriptedDialogs::runModal(Form& form)
{
    modalForms.append(form.objectName());
    form.beginModal();
    form.show();
    if (onModal)
        onModal(form);
    return form.endModal();
}

QString ScriptedDialogs::fileName(const FileRequest& r)
{
    fileRequests.push_back(r);
    return files.isEmpty() ? QString() : files.takeFirst();
}

}  // namespace ui
