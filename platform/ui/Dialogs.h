#pragma once
// One service for message boxes, modal forms and file dialogs. Screens call the helpers
// below; tests install ScriptedDialogs so nothing ever waits for an operator.
#include <QString>

class QWidget;

namespace ui {

class Form;

// Results share the numbers of the modal results.
enum ModalResult : int { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

enum class MsgIcon { None, Information, Warning, Error, Question };
enum class MsgButtons { Ok, OkCancel, YesNo };

struct MessageShown {
    QString text;
    QString title;
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::Ok;
};

struct FileRequest {
    enum Kind { Open, Save, Directory } kind = Open;
    QString caption;
    QString path;    // preset folder or file name
    QString filter;  // "Excel 文件 (*.xlsx)"
    QString defaultSuffix;  // save: added by the dialog itself, so its overwrite question sees the final name
};

class DialogService {
public:
    virtual ~DialogService() = default;
    // Returns mrOk, mrCancel, mrYes or mrNo.
    virtual int message(const MessageShown& m) = 0;
    // Shows the form modally and returns its modal result; the caller keeps the form.
    virtual int runModal(Form& form) = 0;
    // The chosen path, or empty when cancelled. A save dialog asks before overwriting.
    virtual QString fileName(const FileRequest& r) = 0;
};

DialogService& dialogs();
// Replaces the service (nullptr puts the interactive one back); returns the previous one.
DialogService* setDialogService(DialogService* s);

// Titles the screens use.
inline const QString kTitleHint = QStringLiteral("提示");
inline const QString kTitleInfo = QStringLiteral("提示信息");
inline const QString kTitleError = QStringLiteral("错误");
// What an operator is told when the database cannot be reached or the connection broke.
inline const QString kConnectionFailed = QStringLiteral("数据库连接失败！");
// A row another station deleted while this screen showed it.
inline const QString kRowGone = QStringLiteral("数据已被删除，请刷新！");

int messageBox(const QString& text, const QString& title, MsgIcon icon, MsgButtons buttons);
// "提示", OK, no icon unless given.
void showMessage(const QString& text, const QString& title = kTitleHint, MsgIcon icon = MsgIcon::None);
// "提示信息", information icon, OK.
void showInfo(const QString& text, const QString& title = kTitleInfo);
// "错误", error icon, OK.
void showError(const QString& text, const QString& title = kTitleError);
// OK / Cancel; true on OK.
bool confirm(const QString& text, const QString& title = kTitleInfo, MsgIcon icon = MsgIcon::Question);
// Yes / No; true on Yes.
bool askYesNo(const QString& text, const QString& title = kTitleHint, MsgIcon icon = MsgIcon::Question);

// Loads Qt's own Chinese texts (standard buttons "是"/"否", file dialogs) into the running
// application, once. False when the translation files are not installed.
bool loadQtTranslations();

QString openFileName(const QString& caption, const QString& folder = {}, const QString& filter = {});
QString saveFileName(const QString& caption, const QString& presetPath = {}, const QString& filter = {},
                     const QString& defaultSuffix = {});
QString directoryName(const QString& caption, const QString& folder = {});

}  // namespace ui
