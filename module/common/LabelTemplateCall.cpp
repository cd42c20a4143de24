/*
 * Asks a host module for a label template and takes the name out of the buffer it answers in, with
 * a message when the module cannot be called.
 */
#include "module/common/LabelTemplateCall.h"

#include "module/common/Session.h"
#include "platform/devices/ModuleCall.h"
#include "platform/ui/Dialogs.h"

#include <QCoreApplication>

namespace {
constexpr int kTemplateScreen = 2;
}

QString LabelTemplateFromAnswer(const QByteArray& answer)
{
    // The text is cut at the zero before trimming, so leftover blanks behind it do not reach the
    // name: "7|Roll" followed by a zero and blanks gives Roll.
    const qsizetype end = answer.indexOf('\0');
    const QString text = QString::fromUtf8(end < 0 ? answer : answer.left(end)).trimmed();
    const qsizetype bar = text.indexOf(u'|');
    return bar < 0 ? text : text.mid(bar + 1).trimmed();
}

std::optional<QString> LabelTemplateCall()
{
    devices::ModuleCallArgs args;
    args.application = QCoreApplication::instance();
    args.formId = kTemplateScreen;
    args.formType = 0;
    args.dCode = DCode;
    args.dName = DName;
    args.formPara = QString();
    args.answerSize = kLabelAnswerSize;
    args.formName = kLabelSetCaption;
    args.connStr = ConnStr;
    FormPara = QString(kLabelAnswerSize, u' ');

    const devices::ModuleCallResult result = devices::callModule(kLabelSetLibrary, args);
    switch (result.status) {
    case devices::ModuleCallResult::Status::NotLoaded:
        ui::showMessage(kLabelSetMissing + kLabelSetLibrary, QString());
        return std::nullopt;
    case devices::ModuleCallResult::Status::NoEntry:
        ui::showMessage(kLabelSetNoEntry, QString());
        return std::nullopt;
    case devices::ModuleCallResult::Status::Called:
        break;
    }
    // The session's mode word takes the answer even when no template was chosen, so this comes
    // before the empty check.
    FormPara = QString::fromUtf8(result.answer);
    const QString name = LabelTemplateFromAnswer(result.answer);
    if (name.isEmpty())
        return std::nullopt;
    return name;
}
