/*
 * Exercises the GetDllForm entry point, first inside the test process with small screens of its
 * own, then through the host program run as a child process. In-process tests enter through
 * call(), which gets back a window handle or 0, and read the outcome from the screen table, the
 * MDI area, the scripted dialogs and session globals such as FormPara and ConnStr. These globals
 * and the table outlive a single test, so the fixture registers its types before each test and
 * closes, deletes and unregisters them afterwards. The HostProgram tests judge a run by its exit
 * code, error output, picture or recorded call.
 */
#include "module/host/ScreenTable.h"
#include "module/host/U_DataLink.h"
#include "module/host/U_GetDllForm.h"
#include "module/host/U_iniParam.h"
#include "platform/ui/Host.h"
#include "platform/ui/IniFile.h"
#include "platform/ui/ScriptedDialogs.h"
#include "tests/support/TestDb.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// Copies its own state inside the show handler, so a test can tell what was already set when the
// screen appeared; the final values alone would not reveal that order.
class TestScreen : public ui::Form {
public:
    explicit TestScreen(QWidget* owner) : ui::Form(owner) {}
    QString OpenMode;
    // Written by the field setters registered in SetUp: empty when the setter ran before the
    // caption was assigned, otherwise the caption itself.
    QString captionWhenFieldSet;
    QString modeAtShow, captionAtShow;
    int shows = 0;

protected:
    void FormShow() override
    {
        ++shows;
        modeAtShow = OpenMode;
        captionAtShow = caption();
    }
};

// Throws from its constructor, so no instance ever exists to be shown or closed, and GetDllForm
// has to turn the exception into a message and a 0.
class Failing : public ui::Form {
public:
    explicit Failing(QWidget* owner) : ui::Form(owner) { throw db::DbError(QStringLiteral("no such table: Gone")); }
};

const QString kSection = QStringLiteral("生产车间配置");

class GetDllFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui::setHostFolder(folder.path());
        // The main window takes ownership of the area here, which is why the fixture holds a bare
        // pointer and deletes nothing.
        main.setCentralWidget(area);
        main.resize(1000, 700);
        main.show();
        ui::setHostMainWindow(&main);
        // Type 2 sets its field before the caption, type 6 after it; 7 has none.
        registerScreenClass<TestScreen>(2, [](TestScreen& s) {
            s.OpenMode = FormPara.trimmed();
            s.captionWhenFieldSet = s.caption();
        });
        // The empty second argument leaves out the setter that runs before the caption; the lambda
        // after it runs once the caption is in place.
        registerScreenClass<TestScreen>(6, {}, [](TestScreen& s) {
            s.OpenMode = FormPara.trimmed();
            s.captionWhenFieldSet = s.caption();
        });
        registerScreenClass<TestScreen>(7);
        registerScreenClass<Failing>(8);
    }
    void TearDown() override
    {
        // This reaches the MDI children. Ordinary windows, such as type 6 opened with window mode
        // 5, are not in the area and are closed through the screen table below.
        for (QMdiSubWindow* w : area->subWindowList())
            w->close();
        for (int t : screenTypes())
            if (ui::Form* f = screenInstance(t))
                f->close();
        // A closed screen is destroyed by a deferred delete event, and no event loop runs here to
        // deliver it. Sending it by hand destroys the screens while the screen table and the data
        // module still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        clearScreenTypes();
        // Frees the data module and its connection. An open connection is kept by later calls, so
        // without this the next test would go on working with this test's database.
        FinalizeModule();
        ui::setHostMainWindow(nullptr);
        ui::setHostFolder({});
    }

    // The defaults describe a plain call that opens type 7 as an MDI child, so a test names just
    // the arguments that matter to it.
    struct Call {
        int type = 7;
        int windowMode = 0;
        QString caption = QStringLiteral("坯布到货");
        QString mode;
        QString rights;
        // Null selects the fixture's database; an empty string that is not null would be passed on
        // as it stands.
        QString conn;
    };
    uintptr_t call(const Call& c)
    {
        // The byte arrays need names because constData() points into them and they must live until
        // GetDllForm returns. A null QString arrives as an empty C string, not as a null pointer.
        const QByteArray cap = c.caption.toUtf8(), mode = c.mode.toUtf8(), r = c.rights.toUtf8(),
                         conn = (c.conn.isNull() ? t.connectionString() : c.conn).toUtf8();
        return GetDllForm(qApp, 0, c.type, 0, c.windowMode, "u01", "张三", mode.constData(), cap.constData(),
                          r.constData(), "管理", "p3", "", "", "", "", "", "", "", conn.constData());
    }
    // The cast is unchecked: use it for types 2, 6 and 7, since type 8 is registered with another
    // class. The result is null while the type has no open screen.
    TestScreen* screen(int type) { return static_cast<TestScreen*>(screenInstance(type)); }

    // Members are destroyed in reverse order, so the database declared first outlives the main
    // window and the screens it owns.
    testing_support::TestDb t;
    QTemporaryDir folder;
    QMainWindow main;
    QMdiArea* area = new QMdiArea;
    ui::ScriptedDialogs dialogs;
};

// The second call differs in window mode, caption and mode, yet none of these may reach the screen
// that is already open; they change the session values alone.
TEST_F(GetDllFormTest, SecondCallBringsTheOpenScreenToFrontAndKeepsItsSettings)
{
    const uintptr_t h = call({.type = 2, .caption = QStringLiteral("  成品检验 "), .mode = QStringLiteral("查询"),
                              .rights = QStringLiteral("高权限")});
    ASSERT_NE(h, 0u);
    TestScreen* s = screen(2);
    EXPECT_EQ(s->caption(), QStringLiteral("成品检验"));
    EXPECT_TRUE(s->isMdiChild());
    EXPECT_TRUE(s->mdiSubWindow()->isMaximized());
    EXPECT_EQ(s->modeAtShow, QStringLiteral("查询"));  // field and caption set before the show handler
    EXPECT_EQ(s->captionAtShow, QStringLiteral("成品检验"));
    EXPECT_EQ(s->captionWhenFieldSet, QString());     // type 2 sets its field before the caption

    // Opening type 7 takes the activation away from type 2. Without this step type 2 would still
    // be active and the later check on the active subwindow would prove nothing.
    ASSERT_NE(call({.type = 7}), 0u);
    EXPECT_EQ(area->activeSubWindow(), screen(7)->mdiSubWindow());

    // On a screen not yet open, window mode 5 would give a hidden ordinary window; here the first
    // handle comes back and the screen stays an MDI child.
    EXPECT_EQ(call({.type = 2, .windowMode = 5, .caption = QStringLiteral("新标题"), .mode = QStringLiteral("输入")}), h);
    EXPECT_EQ(screen(2), s);
    EXPECT_EQ(area->activeSubWindow(), s->mdiSubWindow());
    EXPECT_EQ(s->caption(), QStringLiteral("成品检验"));
    EXPECT_TRUE(s->isMdiChild());
    EXPECT_EQ(s->OpenMode, QStringLiteral("查询"));
    EXPECT_EQ(s->shows, 1);
    // The session values are the last call's, for every screen.
    EXPECT_EQ(FormPara, QStringLiteral("输入"));
    // The second call gave no rights, so the value 高权限 from the first one must be gone from the
    // session.
    EXPECT_EQ(FormPara1, QString());
    EXPECT_EQ(Formname, QStringLiteral("新标题"));
    EXPECT_EQ(DName, QStringLiteral("张三"));
    EXPECT_EQ(FormPara2, QStringLiteral("管理"));
    // One subwindow each for types 2 and 7; a third would mean that the repeated call had created
    // another screen.
    EXPECT_EQ(area->subWindowList().size(), 2);
}

TEST_F(GetDllFormTest, WindowModeOtherThanZeroGivesAHiddenOrdinaryWindow)
{
    const uintptr_t h = call({.type = 6, .windowMode = 5, .caption = QStringLiteral("坯布采购合同"),
                              .mode = QStringLiteral(" 查询 ")});
    ASSERT_NE(h, 0u);
    TestScreen* s = screen(6);
    // The returned number is the native window id. Asking for winId() makes Qt create the native
    // window even while the screen is hidden.
    EXPECT_EQ(h, uintptr_t(s->winId()));
    EXPECT_TRUE(s->isWindow());
    EXPECT_FALSE(s->isMdiChild());
    EXPECT_FALSE(s->isVisible());
    EXPECT_EQ(s->windowState(), Qt::WindowNoState);
    // Having a parent does not embed the screen: it stays a top-level window, but Qt destroys it
    // together with the main window.
    EXPECT_EQ(s->parentWidget(), &main);
    EXPECT_EQ(s->OpenMode, QStringLiteral("查询"));
    EXPECT_EQ(s->captionWhenFieldSet, QStringLiteral("坯布采购合同"));  // type 6: after the caption
    EXPECT_TRUE(area->subWindowList().isEmpty());
}

TEST_F(GetDllFormTest, UnknownTypesGiveZeroWithoutMessageOrScreen)
{
    // SetUp registers types 2, 6, 7 and 8, so none of these numbers, the negative one included,
    // has an entry in the table.
    for (int type : {-2, 34, 62, 200, 999})
        EXPECT_EQ(call({.type = type}), 0u) << type;
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_TRUE(area->subWindowList().isEmpty());
    // The steps before the dispatch still ran.
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("File.INI"))));
    // secsTo() is negative when the server's clock is ahead, hence qAbs: up to two minutes of
    // difference is accepted in either direction.
    EXPECT_LT(qAbs(ServerDate.secsTo(QDateTime::currentDateTime())), 120);
}

TEST_F(GetDllFormTest, ClosedScreenIsFreedAndTheNextCallCreatesItAnew)
{
    ASSERT_NE(call({}), 0u);
    // A QPointer turns null when its object is destroyed, whereas a plain pointer would dangle and
    // could not show that the screen was freed.
    QPointer<TestScreen> first = screen(7);
    first->mdiSubWindow()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(screenInstance(7), nullptr);
    ASSERT_NE(call({}), 0u);
    // The new screen may land at the address of the freed one, so comparing pointers would prove
    // little; a show count of 1 marks a fresh object.
    EXPECT_EQ(screen(7)->shows, 1);
}

TEST_F(GetDllFormTest, WorkshopIniIsCreatedOnFirstCallAndReadBackOnTheNext)
{
    const QString path = folder.filePath(QStringLiteral("File.INI"));
    ASSERT_FALSE(QFile::exists(path));
    // Kept in the same order as the keys listed further down, because index i pairs a key of the
    // file with its session variable.
    const QList<QString*> session = {&BarcodeMachineFlag, &MachineCount, &PortName, &PortDll, &MeterPresent, &MeterDll};
    for (QString* value : session)
        value->clear();  // as in a fresh process: the file is written from the session's values
    ASSERT_NE(call({}), 0u);
    ASSERT_TRUE(QFile::exists(path));

    // A new file holds the five station keys empty and names the meter library; the session
    // holds the same, and so does the next call, which reads the file back.
    const QList<QPair<QString, QString>> written = {
        {QStringLiteral("卷条码机台标志"), QString()}, {QStringLiteral("机台个数"), QString()},
        {QStringLiteral("端口号"), QString()},         {QStringLiteral("端口Dll文件"), QString()},
        {QStringLiteral("码表是否存在"), QString()},   {QStringLiteral("码表Dll文件"), QStringLiteral("JCYData.DLL")},
    };
    // Pass 0 looks at the file and the session after creation, pass 1 after a call that found the
    // file in place and must have altered neither.
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1)
            ASSERT_NE(call({}), 0u);
        ui::IniFile created(path);
        for (int i = 0; i < written.size(); ++i) {
            const auto& [key, value] = written[i];
            // The default text separates a key that is absent from one that is present with an
            // empty value; both would otherwise read as empty.
            EXPECT_EQ(created.readString(kSection, key, QStringLiteral("<missing>")), value) << key.toStdString();
            EXPECT_EQ(*session[i], value) << key.toStdString() << " pass " << pass;
        }
    }

    // Edited by the workshop: a value changed, one emptied, one removed.
    QFile f(path);
    // WriteOnly truncates the file, so keys not written below are really absent instead of left
    // over from the first call.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("[生产车间配置]\n卷条码机台标志=B\n机台个数=\n码表Dll文件=Meter2.DLL\n").toUtf8());
    f.close();
    ASSERT_NE(call({}), 0u);
    EXPECT_EQ(BarcodeMachineFlag, QStringLiteral("B"));
    EXPECT_EQ(MachineCount, QString());
    // 端口号 is absent from the edited file and yields com1, while 机台个数, present but empty, stays
    // empty: the default replaces an absent key, not an empty value.
    EXPECT_EQ(PortName, QStringLiteral("com1"));
    EXPECT_EQ(MeterDll, QStringLiteral("Meter2.DLL"));
}

TEST_F(GetDllFormTest, FailedConnectionShowsTheMessageAndALaterCallConnects)
{
    // Nothing creates none.db, so this also demands that connecting to an absent SQLite file fails
    // instead of making an empty database.
    const QString missing = QStringLiteral("Provider=SQLite;Data Source=") + folder.filePath(QStringLiteral("none.db"));
    EXPECT_EQ(call({.conn = missing}), 0u);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("数据库连接失败！"));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("错误"));
    EXPECT_EQ(dialogs.last().icon, ui::MsgIcon::Error);
    ASSERT_NE(DataLink_Ombrelin, nullptr);
    EXPECT_FALSE(DataLink_Ombrelin->ADOLink.isConnected());
    // The connection comes before the workshop file, so a failed call leaves no File.INI behind.
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("File.INI"))));
    EXPECT_EQ(screenInstance(7), nullptr);

    EXPECT_NE(call({}), 0u);
    EXPECT_TRUE(DataLink_Ombrelin->ADOLink.isConnected());
    EXPECT_EQ(dialogs.shown.size(), 1u);
}

TEST_F(GetDllFormTest, ServerRefusalsShowTheOneMessageWithoutThePassword)
{
    TEXTILE_REQUIRE_BACKEND(testing_support::Backend::PostgreSQL);
    const QString server = testing_support::serverConnectionString();
    // Replaces one key of the server's connection string: parts starting with that key are dropped
    // whatever their case, then the new pair is appended. With "Host=a;port=5432", with("Port",
    // "1") gives "Host=a;Port=1".
    const auto with = [&](const QString& key, const QString& value) {
        QStringList parts;
        for (const QString& part : server.split(u';'))
            if (!part.startsWith(key + u'=', Qt::CaseInsensitive))
                parts << part;
        return (parts << key + u'=' + value).join(u';');
    };
    const QString cases[] = {with("Password", "Wrong-Secret-42"), with("Port", "1"),
                             with("Database", "no_such_database")};
    for (const QString& conn : cases) {
        // The trace is printed when a check fails, so the connection string is redacted first to
        // keep the password out of the test log.
        SCOPED_TRACE(db::redactConnectionString(conn).toStdString());
        EXPECT_EQ(call({.conn = conn}), 0u);
        EXPECT_EQ(dialogs.last().text, QStringLiteral("数据库连接失败！"));
        EXPECT_EQ(screenInstance(7), nullptr);
    }
    // Looks through the messages of all three cases for both the wrong password and the real one,
    // since either could leak from the driver's error text.
    for (const auto& shown : dialogs.shown)
        EXPECT_FALSE(shown.text.contains("Wrong-Secret-42") || shown.text.contains(db::ConnectionString(server).value("Password")));
}

TEST_F(GetDllFormTest, AnOpenConnectionKeepsEveryConnectionOnOneDatabase)
{
    ASSERT_NE(call({}), 0u);
    testing_support::TestDb other;
    // The call succeeds although it names another database: while a connection is open, the new
    // string is ignored and the screen opens on the first one.
    ASSERT_NE(call({.type = 2, .conn = other.connectionString()}), 0u);
    EXPECT_EQ(DataLink_Ombrelin->ADOLink.connectionString(), t.connectionString());
    EXPECT_EQ(ConnStr, t.connectionString());

    // Unloading frees the data module; the next load connects afresh.
    FinalizeModule();
    EXPECT_EQ(DataLink_Ombrelin, nullptr);
    // Type 6 opens without being registered again, so the screen table survives FinalizeModule;
    // only the connection starts over.
    ASSERT_NE(call({.type = 6, .conn = other.connectionString()}), 0u);
    EXPECT_EQ(DataLink_Ombrelin->ADOLink.connectionString(), other.connectionString());
}

TEST_F(GetDllFormTest, AScreenThatFailsToOpenReportsItsErrorAndGivesZero)
{
    EXPECT_EQ(call({.type = 8}), 0u);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("no such table: Gone"));
    EXPECT_EQ(screenInstance(8), nullptr);
    // The failure must not block the module: the next call for a sound type opens normally.
    EXPECT_NE(call({}), 0u);
}

#ifdef TEXTILE_HOST_PROGRAM
// Starts the host program headless on a database, opening a type and taking a picture.
void runHost(QProcess& p, const QString& folder, const QString& conn, const QString& type, const QString& png)
{
    // The changes go into a copy of the environment handed to the child, so the test process keeps
    // its own platform and logging settings.
    p.setProcessEnvironment([] {
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Only what the module writes remains: its messages, shown headless.
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("*=false"));
        return env;
    }());
    p.setWorkingDirectory(folder);
    p.start(QStringLiteral(TEXTILE_HOST_PROGRAM),
            {QStringLiteral("--conn"), conn, QStringLiteral("--open"), type, QStringLiteral("--screenshot"), png});
    // Two minutes replace Qt's default wait of 30 seconds, because one run may open every screen.
    EXPECT_TRUE(p.waitForFinished(120000));
    // Tells a crash from an exit: the exit code that callers read afterwards has a meaning only
    // after a normal exit.
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
}

TEST(HostProgram, ScreenshotOfAnUnknownTypeIsWrittenAndExitsThree)
{
    testing_support::TestDb db;
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("x.png"));
    QProcess p;
    // An unknown type is not a failed run: the picture is still written, and exit code 3 alone
    // reports that no screen was opened.
    runHost(p, dir.path(), db.connectionString(), QStringLiteral("999"), png);
    EXPECT_EQ(p.exitCode(), 3) << p.readAllStandardError().toStdString();
    QImage img(png);
    EXPECT_FALSE(img.isNull());
    EXPECT_GE(img.width(), 800);
}

// The host's own options reach it under a real X display, where Qt's xcb plugin claims
// --name for itself; Qt's own options still reach Qt. A stand-in module beside a copy of the
// host records what the host passed.
TEST(HostProgram, OptionsReachTheHostUnderX)
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    if (xvfb.isEmpty())
        GTEST_SKIP() << "xvfb-run is not installed: no X display for this test";
    QTemporaryDir dir;
    const QString host = dir.filePath(QStringLiteral("textile-host"));
    // The host is copied so that it finds the test module beside it, under the name
    // libTextileModule.so, instead of the real one.
    ASSERT_TRUE(QFile::copy(QStringLiteral(TEXTILE_HOST_PROGRAM), host));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TEST_MODULE_FILE), dir.filePath(QStringLiteral("libTextileModule.so"))));
    const QString calls = dir.filePath(QStringLiteral("calls.txt"));
    // Command line options with the values the module must receive. The first case leaves out the
    // rights options and expects 高权限 and 管理 from the host; the second mixes "--key value" with
    // "--key=value", slips in Qt's own -style, and passes "-name" as a plain value.
    struct Case {
        QStringList args;
        QString id, name, mode, rights, rights2, param3;
    } cases[] = {
        {{"--user", "001", "--name", "张三"}, "001", "张三", "", "高权限", "管理", ""},
        {{"--user=002", "-style", "fusion", "--name=李四", "--mode", "查询", "--rights", "R1", "--rights2=R2", "--param3",
          "-name"},
         "002", "李四", "查询", "R1", "R2", "-name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        // Without this, a host that failed to call the module would be judged by the record of the
        // previous case.
        QFile::remove(calls);
        QProcess p;
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("TEST_MODULE_CALLS"), calls);
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("*=false"));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(dir.path());
        // With -a, xvfb-run picks a free display number, so parallel runs do not collide. The
        // connection string can be a dummy because the test module just records it.
        p.start(xvfb, QStringList{QStringLiteral("-a"), host, QStringLiteral("--conn"), QStringLiteral("Provider=None")}
                          + c.args
                          + QStringList{QStringLiteral("--open"), QStringLiteral("1"), QStringLiteral("--screenshot"),
                                        dir.filePath(QStringLiteral("x.png"))});
        ASSERT_TRUE(p.waitForFinished(120000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        QFile f(calls);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QStringList call = QString::fromUtf8(f.readAll()).trimmed().split(u'|');
        // One field for each argument of GetDllForm, in order and counted from 0: 2 is the type, 5
        // and 6 the operator, 7 the mode, 9 to 11 the rights and the third parameter, 19 the
        // connection.
        ASSERT_EQ(call.size(), 20) << call.join(u'|').toStdString();
        EXPECT_EQ(call[2], QStringLiteral("1"));
        EXPECT_EQ(call[5], c.id);
        EXPECT_EQ(call[6], c.name);
        EXPECT_EQ(call[7], c.mode);
        EXPECT_EQ(call[9], c.rights);
        EXPECT_EQ(call[10], c.rights2);
        EXPECT_EQ(call[11], c.param3);
        EXPECT_EQ(call[19], QStringLiteral("Provider=None"));
    }
}

// The screens' SQL on the server: every screen of the menu opens on the demo server
// database as it does on the embedded one (same exit, same messages — devices missing here
// speak on both), and the contract list opens with demo rows.
TEST(HostProgram, ScreensOpenOnTheServerDemoDatabase)
{
    TEXTILE_REQUIRE_BACKEND(testing_support::Backend::PostgreSQL);
    testing_support::TestDb server(testing_support::Backend::PostgreSQL, true);
    testing_support::TestDb embedded(testing_support::Backend::SQLite, true);
    QTemporaryDir dir;
    for (const QString& type : {QStringLiteral("0"), QStringLiteral("all")}) {
        SCOPED_TRACE(type.toStdString());
        QStringList outcome[2];
        int i = 0;
        for (auto* db : {&embedded, &server}) {
            // Type and index make each picture's name unique, such as all0.png and all1.png, so an
            // earlier picture cannot pass for a later one.
            const QString png = dir.filePath(type + QString::number(i) + QStringLiteral(".png"));
            QProcess p;
            runHost(p, dir.path(), db->connectionString(), type, png);
            outcome[i] = QString::fromUtf8(p.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
            // Sorted so that the order of messages does not count, only their texts and number.
            // The exit line is put in front afterwards, which keeps it at index 0.
            outcome[i].sort();
            outcome[i].prepend(QStringLiteral("exit %1").arg(p.exitCode()));
            EXPECT_FALSE(QImage(png).isNull());
            ++i;
        }
        EXPECT_EQ(outcome[1].join(u'\n').toStdString(), outcome[0].join(u'\n').toStdString());
        // Type 0 has to succeed outright; for "all" it is enough that both databases end alike,
        // since devices absent on the machine may cause messages.
        if (type == u"0")
            EXPECT_EQ(outcome[1].value(0), QStringLiteral("exit 0"));
    }
    EXPECT_GE(server.conn().select("select count(*) from JYOrderCon_Main").toInt(0, 0), 3);
}
#endif

}  // namespace
