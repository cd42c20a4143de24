// The host program: loads the module from its own folder and calls GetDllForm once per
// screen, as any host does. With --screenshot it opens the given types, renders its window
// to a PNG file and exits: 0 when every call gave a screen, 3 otherwise. --scan types a code
// into the focused field as a barcode scanner does; --press presses a named button on the
// open screens (lists that load only on "刷新").
#include "HostWindow.h"
#include "ScreenMenu.h"
#include "database/Database.h"
#include "platform/data/SqliteDriver.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>
#include <dlfcn.h>

namespace {

constexpr int kExitLoadFailed = 2;
constexpr int kExitNoScreen = 3;

GetDllFormProc loadModule(QString* error)
{
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("libTextileModule.so"));
    void* lib = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        *error = QString::fromLocal8Bit(dlerror());
        return nullptr;
    }
    auto entry = reinterpret_cast<GetDllFormProc>(dlsym(lib, "GetDllForm"));
    if (!entry)
        *error = QStringLiteral("GetDllForm not found in ") + path;
    return entry;
}

QString demoConnection()
{
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("demo.db"));
    // A demo file made before database files carried their stamp is made afresh.
    if (!QFileInfo::exists(path) || !db::isOwnDatabaseFile(path)) {
        // Built aside and moved in place, so a failed first run leaves no half-made database.
        const QString fresh = path + QStringLiteral(".new");
        database::createDemoDatabase(fresh);
        for (const char* suffix : {"", "-wal", "-shm"})
            QFile::remove(path + QLatin1String(suffix));
        if (!QFile::rename(fresh, path))
            throw std::runtime_error("cannot move the new demo database in place");
    }
    return database::connectionStringFor(path);
}

// What a keyboard-wedge barcode scanner does: the code's characters, then Enter, into the
// field that has the focus.
void typeAsScanner(QWidget* target, const QString& code)
{
    for (const QChar c : code) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(target, &press);
    }
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCoreApplication::sendEvent(target, &enter);
}

// The host's own options with their values, taken out of argv before QApplication reads it:
// Qt's platform plugins claim some of the same words (xcb takes --name for the window class)
// and would swallow them. What remains is Qt's.
QStringList takeHostOptions(int& argc, char** argv, const QStringList& valued)
{
    QStringList own;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == u"--") {
            while (i < argc)
                argv[kept++] = argv[i++];
            break;
        }
        const QString word = arg.startsWith(u"--") ? arg.mid(2).section(u'=', 0, 0) : QString();
        if (word.isEmpty() || !valued.contains(word)) {
            argv[kept++] = argv[i];
            continue;
        }
        own << arg;
        if (!arg.contains(u'=') && i + 1 < argc)
            own << QString::fromLocal8Bit(argv[++i]);
    }
    argc = kept;
    argv[argc] = nullptr;
    return own;
}

}  // namespace

int main(int argc, char** argv)
{
    const QCommandLineOption conn(QStringLiteral("conn"), QStringLiteral("Connection string."), QStringLiteral("STRING"));
    const QCommandLineOption user(QStringLiteral("user"), QStringLiteral("Operator id."), QStringLiteral("ID"));
    const QCommandLineOption name(QStringLiteral("name"), QStringLiteral("Operator name."), QStringLiteral("NAME"));
    const QCommandLineOption mode(QStringLiteral("mode"), QStringLiteral("Mode word."), QStringLiteral("WORD"));
    const QCommandLineOption rights(QStringLiteral("rights"), QStringLiteral("Rights word."), QStringLiteral("WORD"));
    const QCommandLineOption rights2(QStringLiteral("rights2"), QStringLiteral("Second rights word."),
                                     QStringLiteral("WORD"));
    const QCommandLineOption param3(QStringLiteral("param3"), QStringLiteral("Third parameter word."),
                                    QStringLiteral("WORD"));
    const QCommandLineOption windowMode(QStringLiteral("window-mode"), QStringLiteral("0 = MDI child, else a window."),
                                        QStringLiteral("N"));
    const QCommandLineOption open(QStringLiteral("open"), QStringLiteral("Screen type to open (repeatable; \"all\": every type of the menu)."),
                                  QStringLiteral("TYPE"));
    const QCommandLineOption shot(QStringLiteral("screenshot"), QStringLiteral("Render to a PNG file and exit."),
                                  QStringLiteral("FILE.png"));
    const QCommandLineOption scan(QStringLiteral("scan"),
                                  QStringLiteral("Code typed into the focused field, then Enter (repeatable)."),
                                  QStringLiteral("CODE"));
    const QCommandLineOption press(QStringLiteral("press"),
                                   QStringLiteral("Presses the toolbar button or button of this name on every open screen, "
                                                  "after the scans (repeatable; e.g. TBRafresh for lists that load on demand)."),
                                   QStringLiteral("NAME"));
    const QList<QCommandLineOption> options{conn,   user, name, mode, rights, rights2,
                                            param3, windowMode, open, shot, scan, press};
    QStringList valued;
    for (const QCommandLineOption& o : options)
        valued += o.names();
    const QStringList hostOptions = takeHostOptions(argc, argv, valued);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("textile-host"));

    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Host program of the textile module."));
    p.addHelpOption();
    p.addOptions(options);
    const QStringList args = QCoreApplication::arguments();
    p.process(args.mid(0, 1) + hostOptions + args.mid(1));

    HostSession s;
    if (p.isSet(user))
        s.userId = p.value(user);
    if (p.isSet(name))
        s.userName = p.value(name);
    if (p.isSet(mode))
        s.mode = p.value(mode);
    if (p.isSet(rights))
        s.rights = p.value(rights);
    if (p.isSet(rights2))
        s.rights2 = p.value(rights2);
    if (p.isSet(param3))
        s.param3 = p.value(param3);
    if (p.isSet(windowMode))
        s.windowMode = p.value(windowMode).toInt();
    try {
        s.conn = p.isSet(conn) ? p.value(conn) : demoConnection();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "textile-host: cannot create the demo database: %s\n", e.what());
        return kExitLoadFailed;
    }

    QString error;
    GetDllFormProc entry = loadModule(&error);
    if (!entry) {
        std::fprintf(stderr, "textile-host: %s\n", qPrintable(error));
        if (!p.isSet(shot))
            QMessageBox::critical(nullptr, QStringLiteral("错误"), error);
        return kExitLoadFailed;
    }

    HostWindow w(entry, s);
    w.show();

    bool allOpened = true;
    QStringList types = p.values(open);
    if (types.removeAll(QStringLiteral("all")) > 0)
        for (const ScreenMenuItem& item : screenMenu())
            types << QString::number(item.type);
    for (const QString& t : types) {
        bool ok = false;
        const int type = t.toInt(&ok);
        if (!ok || !w.openScreen(type, captionForType(type)))
            allOpened = false;
    }
    for (const QString& code : p.values(scan)) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : w.focusWidget();
        if (target)
            typeAsScanner(target, code);
    }

    for (const QString& button : p.values(press)) {
        for (QAction* a : w.findChildren<QAction*>(button))
            a->trigger();
        for (QAbstractButton* b : w.findChildren<QAbstractButton*>(button))
            b->click();
    }

    if (p.isSet(shot)) {
        const QString file = p.value(shot);
        // Let the screens show and lay themselves out before the picture is taken.
        QTimer::singleShot(300, &app, [&] {
            if (!w.grab().save(file)) {
                std::fprintf(stderr, "textile-host: cannot write %s\n", qPrintable(file));
                app.exit(kExitLoadFailed);
                return;
            }
            app.exit(allOpened ? 0 : kExitNoScreen);
        });
    }
    return app.exec();
}
