/*
 * Runs the list of pending tasks, screen type 61, as the host would open it, on seeded tables and
 * with real library files copied into the host folder. A double click takes the row's definition
 * from SY_ModuleSub, loads the library it names, calls its entry point and, once a window comes
 * back, marks the pending batches in JYOrder_Sub_AnPai as seen. The tests follow that path through
 * the dialogs, the batch flags and the call recorded inside the test module. The last test leaves
 * out the list and calls devices::callModule directly.
 */
#include "module/host/ScreenTable.h"
#include "module/host/U_DataLink.h"
#include "module/host/U_GetDllForm.h"
#include "module/host/U_ModulePromptList.h"
#include "platform/data/Query.h"
#include "platform/devices/Library.h"
#include "platform/devices/ModuleCall.h"
#include "platform/ui/Host.h"
#include "platform/ui/ScriptedDialogs.h"
#include "tests/support/TestDb.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>

#include <type_traits>

// The entry point is called through a pointer looked up at run time, where a differing signature
// would go unnoticed and be undefined behaviour; this stops the build instead.
static_assert(std::is_same_v<devices::ModuleEntry, GetDllFormProc>, "modules call each other as the host calls them");

namespace {

// The test modules as another module of the host sees them: in the host folder only.
void copyModule(const QString& from, const QString& folder)
{
    QDir().mkpath(folder);
    // QFile::copy does not overwrite, so the target must not exist yet. A failed ASSERT leaves
    // this helper alone; the caller carries on.
    ASSERT_TRUE(QFile::copy(from, folder + QLatin1Char('/') + QFileInfo(from).fileName()));
}

// The recorder of the test module in the host folder (the one the list loads).
struct Recorder {
    // Asked for as .dll although the copied file is TestModule.so. Loading the same file again
    // shares its globals, which is how calls made by the list become visible here.
    devices::Library lib{QStringLiteral("TestModule.dll")};
    // The returned text belongs to the module; fromUtf8 copies it, so the result stays valid after
    // later calls.
    QString lastCall() const { return QString::fromUtf8(lib.function<const char* (*)()>("TestModuleLastCall")()); }
    int calls() const { return lib.function<int (*)()>("TestModuleCallCount")(); }
};

class ModulePromptListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui::setHostFolder(folder.path());
        copyModule(QStringLiteral(TEST_MODULE_FILE), folder.path());
        copyModule(QStringLiteral(NOT_A_MODULE_FILE), folder.path());
        main.setCentralWidget(area);
        main.resize(900, 600);
        main.show();
        ui::setHostMainWindow(&main);
        register_host_screens();

        // One task, its texts padded with blanks so that trimming shows. AP1 is already
        // acknowledged, while AP2 and AP3 rely on the column's default and count as pending, which
        // makes pendingBatches() start at 2.
        t.conn().execute(
            "insert into SY_User (UserId, UserName) values ('101', '赵师傅');"
            "insert into SY_ModuleSub (ModuleId, ModuleSubId, ModuleName, formFile, FormID, FormType, FormPara,"
            " Formname, FormPara1, FormPara2, FormPara3, FormPara4, FormPara5, FormPara6, FormPara7, FormPara8,"
            " FormPara9, FormPara10) values"
            " ('05', '04', '有新的回仓数据待检验', ' TestModule.dll ', 10, 1, ' 查询 ', ' 回仓管理 ', ' 高权限 ', 'b',"
            " 'c', 'd', 'e', 'f', 'g', 'h', 'i', ' j ');"
            "insert into JYOrder_Sub_AnPai (APID, Aordflag10) values ('AP1', 1);"
            "insert into JYOrder_Sub_AnPai (APID) values ('AP2');"
            "insert into JYOrder_Sub_AnPai (APID) values ('AP3')");
    }
    void TearDown() override
    {
        for (QMdiSubWindow* w : area->subWindowList())
            w->close();
        // The screens must be gone before the table and the data module they use; no event loop
        // runs here to deliver their deletion.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        clearScreenTypes();
        FinalizeModule();
        ui::setHostMainWindow(nullptr);
        ui::setHostFolder({});
    }

    // By default just a padded operator code is given and no name, so the list has to look the
    // name up. A null result means that GetDllForm returned 0.
    TfrmModulePromptList* open(const char* dcode = " 101 ", const char* dname = "")
    {
        const QByteArray conn = t.connectionString().toUtf8();
        if (!GetDllForm(qApp, 0, 61, 0, 0, dcode, dname, "", "我的管家", "", "", "", "", "", "", "", "", "", "",
                        conn.constData()))
            return nullptr;
        return static_cast<TfrmModulePromptList*>(screenInstance(61));
    }
    void setDefinition(const QString& formFile, int formId = 10)
    {
        db::Query q(t.conn());
        // There is no where clause: the change reaches the whole table, which holds a single
        // definition. Bound parameters carry backslashes and paths unaltered.
        q.setSql("update SY_ModuleSub set formFile = :f, FormID = :id");
        q.setParam("f", formFile);
        q.setParam("id", formId);
        q.execute();
    }
    int pendingBatches()
    {
        return t.conn().select("select count(*) from JYOrder_Sub_AnPai where Aordflag10 = 0").toInt(0, 0);
    }
    // Reads the texts the grid displays, one "task|handler" string per record, so column setup and
    // lookup are covered along with the query.
    static QStringList rows(TfrmModulePromptList* f)
    {
        QStringList out;
        for (int r = 0; r < f->Order_Main->recordCount(); ++r)
            out << f->Tv1->cellText(r, f->Tv1->column(0)) + '|' + f->Tv1->cellText(r, f->Tv1->column(1));
        return out;
    }
    // Emits the grid's signal directly, which also allows row numbers a mouse could not produce,
    // such as -1.
    static void doubleClick(TfrmModulePromptList* f, int row) { emit f->Tv1->cellDoubleClicked(row, f->Tv1->column(0)); }

    testing_support::TestDb t;
    QTemporaryDir folder;
    QMainWindow main;
    QMdiArea* area = new QMdiArea;
    ui::ScriptedDialogs dialogs;
};

TEST_F(ModulePromptListTest, ShowsTheOperatorsTasksAndKeepsItsLayout)
{
    TfrmModulePromptList* f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isMdiChild());
    EXPECT_EQ(f->Tv1->column(0)->caption(), QStringLiteral("待处理事项"));
    EXPECT_EQ(f->Tv1->column(1)->caption(), QStringLiteral("处理人"));
    // Only the operator's code came from the host: the handler is named from SY_User.
    EXPECT_EQ(rows(f), QStringList{QStringLiteral("有新的回仓数据待检验|赵师傅")});

    t.conn().execute("update JYOrder_Sub_AnPai set Aordflag10 = 1");
    EXPECT_EQ(rows(f).size(), 1);  // no refresh of its own
    f->TBRafresh->trigger();
    EXPECT_TRUE(rows(f).isEmpty());

    // The width is stored when the screen closes, in a file under a folder named after the
    // caption, so reopening with the same caption must restore 300.
    f->Tv1->column(0)->setWidth(300);
    f->TBClose->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(screenInstance(61), nullptr);
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("Layout/我的管家/工作列表.dbg"))));
    f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Tv1->column(0)->width(), 300);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(ModulePromptListTest, DoubleClickLaunchesTheDefinedModuleAndAcknowledgesTheBatches)
{
    TfrmModulePromptList* f = open(" 101 ", " 赵师傅 ");
    ASSERT_NE(f, nullptr);
    // The list keeps the connection it was shown with.
    const QString shownWith = ConnStr;
    // From here the session names another database. The launched module must still receive
    // shownWith, and the batches must still be updated in the fixture's database.
    ConnStr = QStringLiteral("Provider=SQLite;Data Source=elsewhere.db");

    Recorder rec;
    doubleClick(f, 0);
    // In the record compared next, FormID 10 is the type and FormType 1 the window mode. The
    // operator's code and name keep their blanks, while " j " from FormPara10 arrives as "j".
    ASSERT_EQ(rec.calls(), 1);
    // Session values as the host gave them, the definition's texts trimmed.
    EXPECT_EQ(rec.lastCall(), QStringLiteral("app|0|10|0|1| 101 | 赵师傅 |查询|回仓管理|高权限|b|c|d|e|f|g|h|i|j|")
                                  + shownWith);
    EXPECT_EQ(pendingBatches(), 0);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(rows(f).size(), 1);  // the list is not refreshed by a launch

    // Out-of-range rows (a group row, nothing focused) open nothing.
    doubleClick(f, -1);
    // The list has one row, so 5 lies past its end just as -1 lies before its start.
    doubleClick(f, 5);
    EXPECT_EQ(rec.calls(), 1);
}

// Whatever keeps the task's screen from opening keeps its batches pending for every operator.
TEST_F(ModulePromptListTest, TasksThatCannotBeOpened)
{
    // A working copy in a subfolder makes sure that the refusal below is due to the path in the
    // name and not to an absent file.
    QDir().mkpath(folder.filePath("sub"));
    QFile::copy(folder.filePath("TestModule.so"), folder.filePath("sub/TestModule.so"));
    struct Case {
        QString formFile;
        int formId;
        QString message;  // empty: none
        int calls;        // calls of the test module
    } const cases[] = {
        {"Missing.dll", 10, "打不开文件Missing.dll！", 0},
        {"", 10, "打不开文件！", 0},
        // A name with a path is refused even where such a file exists.
        {"sub/TestModule.dll", 10, "打不开文件sub/TestModule.dll！", 0},
        {"sub\\TestModule.dll", 10, "打不开文件sub\\TestModule.dll！", 0},
        {folder.filePath("TestModule.so"), 10, "打不开文件" + folder.filePath("TestModule.so") + "！", 0},
        {"../TestModule.dll", 10, "打不开文件../TestModule.dll！", 0},
        // Loads, but is no module.
        {"NotAModule.dll", 10, "文件NotAModule.dll不是可调用的模块！", 0},
        // The module ran but opened no screen (an unknown type).
        {"TestModule.dll", 0, "TestModule.dll没有打开画面0！", 1},
    };
    TfrmModulePromptList* f = open();
    ASSERT_NE(f, nullptr);
    Recorder rec;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formFile.toStdString());
        // The list stays open and is not refreshed, so each case also shows that a double click
        // reads the definition anew.
        setDefinition(c.formFile, c.formId);
        dialogs.clear();
        // The counter runs on across the cases, so each one is judged by the difference.
        const int before = rec.calls();
        doubleClick(f, 0);
        EXPECT_EQ(rec.calls() - before, c.calls);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(dialogs.shown.empty());
        } else {
            ASSERT_EQ(dialogs.shown.size(), 1u);
            EXPECT_EQ(dialogs.last().text, c.message);
            EXPECT_EQ(dialogs.last().title, QStringLiteral("错误"));
            EXPECT_EQ(dialogs.last().icon, ui::MsgIcon::Error);
        }
        // Holds for the last case too: the module was called there, but without a window AP2 and
        // AP3 remain pending.
        EXPECT_EQ(pendingBatches(), 2);
    }

    // The definition gone since the list was refreshed.
    t.conn().execute("delete from SY_ModuleSub");
    dialogs.clear();
    doubleClick(f, 0);
    // The row still knows its ids 05 and 04 from the last refresh, so the message can name the
    // task although its definition is gone.
    EXPECT_EQ(dialogs.texts(), QStringList{"没有找到该事项的打开方式（05-04）！"});
    EXPECT_EQ(pendingBatches(), 2);
}

TEST_F(ModulePromptListTest, ModuleCallPassesAnAnswerBuffer)
{
    devices::ModuleCallArgs args;
    args.formId = 2;
    args.formName = QStringLiteral("标签模版设置");
    // Counted in bytes, not characters: "A|标签" takes 1 + 1 + 3 + 3 = 8 in UTF-8 and just fits.
    args.answerSize = 8;
    args.formParas = {QStringLiteral("A|标签"), QStringLiteral("answer")};
    const devices::ModuleCallResult r = devices::callModule(QStringLiteral("TestModule.dll"), args);
    ASSERT_TRUE(r.called());
    EXPECT_EQ(r.window, 2u);
    EXPECT_EQ(r.fileName, folder.filePath("TestModule.so"));
    EXPECT_EQ(QString::fromUtf8(r.answer), QStringLiteral("A|标签"));  // 8 bytes: the whole answer
    // The eight blanks in the record sit in the mode argument's place: that argument carries the
    // answer buffer, filled with spaces to answerSize before the call.
    EXPECT_TRUE(Recorder().lastCall().startsWith(QStringLiteral("app|0|2|0|0|||        |标签模版设置|A|标签|answer|")));

    // An answer longer than the buffer is cut to it.
    args.formParas = {QStringLiteral("ABCDEFGHIJ"), QStringLiteral("answer")};
    // Ten bytes meet a buffer of eight, so "IJ" is lost and the call itself still counts as made.
    EXPECT_EQ(devices::callModule(QStringLiteral("TestModule.dll"), args).answer, QByteArray("ABCDEFGH"));

    // Two failures are kept apart: NoEntry for a file that loads but lacks the entry point,
    // NotLoaded, with an error text, for one that cannot be loaded.
    EXPECT_EQ(devices::callModule(QStringLiteral("NotAModule.dll"), args).status,
              devices::ModuleCallResult::Status::NoEntry);
    const devices::ModuleCallResult missing = devices::callModule(QStringLiteral("Gone.dll"), args);
    EXPECT_EQ(missing.status, devices::ModuleCallResult::Status::NotLoaded);
    EXPECT_FALSE(missing.error.isEmpty());
}

}  // namespace
