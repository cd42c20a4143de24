/*
 * Routes messages, questions and file pickers through one replaceable DialogService. The free
 * functions pack their arguments into a request and hand it to dialogs(), which picks the service
 * set by setDialogService or else the interactive one. The interactive service opens Qt dialogs,
 * or answers at once when there is no display. Results are reduced to mr codes and strings, an
 * empty name meaning that nothing was chosen. loadQtTranslations stands apart from this path and
 * supplies Chinese texts for Qt's own dialogs.
 */
#include "platform/ui/Dialogs.h"

#include "platform/ui/Form.h"
#include "platform/ui/Host.h"

#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QLibraryInfo>
#include <QLocale>
#include <QMainWindow>
#include <QMessageBox>
#include <QTranslator>

#include <cstdio>

namespace ui {

namespace {

// Without a display (the offscreen platform of reviews and headless runs) nobody can
// answer: messages go to the error output and every dialog takes its safe way out.
bool headless()
{
    return QGuiApplication::platformName() == QLatin1String("offscreen");
}

// The window that raised the box or dialog: the modal dialog or picker on top, else the
// active window, else the host's main window. A box owned by the main window would put
// the dialog that asked behind the main window while it shows.
QWidget* raisingWindow()
{
    if (QWidget* w = QApplication::activeModalWidget())
        return w;
    if (QWidget* w = QApplication::activeWindow())
        return w;
    return hostMainWindow();
}

// A message box is as wide as its text needs, which can cut its title; the title and the
// frame's buttons decide the least width.
void fitTitle(QMessageBox& box)
{
    // If the box's layout is not a grid, it keeps its natural width.
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    const int width = box.fontMetrics().horizontalAdvance(box.windowTitle()) + 140;
    // A spacer of no height in a new row across all columns forces the width without moving the
    // contents. A title 200 pixels wide asks for at least 340. The grid takes ownership of the
    // spacer.
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

class InteractiveDialogs : public DialogService {
public:
    int message(const MessageShown& m) override
    {
        if (headless()) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(m.title), qPrintable(m.text));
            // A plain message counts as acknowledged, while OkCancel yields mrCancel and YesNo
            // yields mrNo. So confirm() and askYesNo() both return false without a display, and
            // the action they guard does not run.
            return m.buttons == MsgButtons::Ok ? mrOk : m.buttons == MsgButtons::OkCancel ? mrCancel : mrNo;
        }
        QMessageBox box(raisingWindow());
        box.setWindowTitle(m.title);
        box.setText(m.text);
        switch (m.icon) {
        case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
        case MsgIcon::Warning: box.setIcon(QMessageBox::Warning); break;
        case MsgIcon::Error: box.setIcon(QMessageBox::Critical); break;
        case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
        case MsgIcon::None: break;
        }
        switch (m.buttons) {
        case MsgButtons::Ok:
            box.setStandardButtons(QMessageBox::Ok);
            break;
        case MsgButtons::OkCancel:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            break;
        case MsgButtons::YesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            break;
        }
        // Comes after the title is set, because the width is measured from it, and before exec
        // shows the box.
        fitTitle(box);
        switch (box.exec()) {
        case QMessageBox::Ok: return mrOk;
        case QMessageBox::Yes: return mrYes;
        case QMessageBox::No: return mrNo;
        // Covers Cancel and any result not named above, so an unexpected value is not taken for
        // consent.
        default: return mrCancel;
        }
    }

    int runModal(Form& form) override
    {
        if (headless()) {
            // Begins and ends the modal state back to back, with no event loop between them that
            // would wait for an operator.
            form.beginModal();
            return form.endModal();
        }
        return form.execModal();
    }

    QString fileName(const FileRequest& r) override
    {
        // The same empty string comes back from a cancelled dialog, so callers need no separate
        // case for headless runs.
        if (headless())
            return {};
        QWidget* owner = raisingWindow();
        switch (r.kind) {
        case FileRequest::Open:
            return QFileDialog::getOpenFileName(owner, r.caption, r.path, r.filter);
        case FileRequest::Save: {
            // Built by hand because the static getSaveFileName has no parameter for a default
            // suffix. With suffix "txt", a typed name "list" becomes "list.txt".
            QFileDialog dialog(owner, r.caption, r.path, r.filter);
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            dialog.setDefaultSuffix(r.defaultSuffix);
            return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
                       ? dialog.selectedFiles().constFirst()
                       : QString();
        }
        case FileRequest::Directory:
            return QFileDialog::getExistingDirectory(owner, r.caption, r.path);
        }
        return {};
    }
};

InteractiveDialogs& interactive()
{
    // Created on first use and kept until the program ends, so the reference handed out by
    // dialogs() stays valid.
    static InteractiveDialogs d;
    return d;
}

// Null selects the interactive service. The pointer is not owned: whoever sets a service must keep
// it alive until it is replaced.
DialogService* current = nullptr;

}  // namespace

DialogService& dialogs()
{
    return current ? *current : interactive();
}

DialogService* setDialogService(DialogService* s)
{
    // Returned so that a caller can put it back afterwards. It is null when no service was set,
    // and passing that null restores the interactive one.
    DialogService* prev = current;
    current = s;
    return prev;
}

int messageBox(const QString& text, const QString& title, MsgIcon icon, MsgButtons buttons)
{
    return dialogs().message({text, title, icon, buttons});
}

void showMessage(const QString& text, const QString& title, MsgIcon icon)
{
    messageBox(text, title, icon, MsgButtons::Ok);
}

void showInfo(const QString& text, const QString& title)
{
    messageBox(text, title, MsgIcon::Information, MsgButtons::Ok);
}

void showError(const QString& text, const QString& title)
{
    messageBox(text, title, MsgIcon::Error, MsgButtons::Ok);
}

bool confirm(const QString& text, const QString& title, MsgIcon icon)
{
    // Only an explicit Ok counts; every other answer is a refusal.
    return messageBox(text, title, icon, MsgButtons::OkCancel) == mrOk;
}

bool askYesNo(const QString& text, const QString& title, MsgIcon icon)
{
    return messageBox(text, title, icon, MsgButtons::YesNo) == mrYes;
}

bool loadQtTranslations()
{
    auto* app = QCoreApplication::instance();
    if (!app)
        return false;
    // Once per application object, however many screens are opened.
    static const char* const kLoaded = "textileQtTranslations";
    // The mark sits on the application object and not in a static flag. The translator is a child
    // of that object and dies with it, so a new application has to load again.
    if (app->property(kLoaded).toBool())
        return true;
    auto* t = new QTranslator(app);
    // Looks in Qt's translation folder for names such as qtbase_zh_CN.
    if (!t->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // Nothing is marked on failure, so a later call tries again.
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    app->setProperty(kLoaded, true);
    return true;
}

QString openFileName(const QString& caption, const QString& folder, const QString& filter)
{
    return dialogs().fileName({FileRequest::Open, caption, folder, filter});
}

QString saveFileName(const QString& caption, const QString& presetPath, const QString& filter,
                     const QString& defaultSuffix)
{
    // The values follow the member order of FileRequest. Only saving passes a suffix; the other
    // two pickers leave it at its default.
    return dialogs().fileName({FileRequest::Save, caption, presetPath, filter, defaultSuffix});
}

QString directoryName(const QString& caption, const QString& folder)
{
    return dialogs().fileName({FileRequest::Directory, caption, folder, {}});
}

}  // namespace ui
