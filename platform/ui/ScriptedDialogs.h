#pragma once
// The dialog service of tests: message boxes are recorded and answered from a script,
// modal forms are driven by a callback, file dialogs answer with prepared paths. It
// installs itself for its lifetime.
#include "platform/ui/Dialogs.h"

#include <QStringList>
#include <functional>
#include <vector>

namespace ui {

class ScriptedDialogs : public DialogService {
public:
    ScriptedDialogs();
    ~ScriptedDialogs() override;
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    // Answers to message boxes in order (mrOk/mrCancel/mrYes/mrNo; on a Yes/No box mrOk
    // counts as Yes and mrCancel as No). When the script is used up, boxes get OK or Yes.
    QList<int> answers;
    std::vector<MessageShown> shown;

    // Runs while a form is shown modally: it plays the operator and normally ends with the
    // form's modal result set. Without it every modal form is cancelled.
    std::function<void(Form&)> onModal;
    QStringList modalForms;  // object names of the forms shown modally, in order

    // Answers to file dialogs in order; an empty entry or an empty list means cancelled.
    QStringList files;
    std::vector<FileRequest> fileRequests;

    QStringList texts() const;
    bool saw(const QString& text) const { return texts().contains(text); }
    const MessageShown& last() const { return shown.back(); }
    void clear();

    int message(const MessageShown& m) override;
    int runModal(Form& form) override;
    QString fileName(const FileRequest& r) override;

private:
    DialogService* previous_;
};

}  // namespace ui
