/*
 * Drives the ui layer without an operator and checks what it did. Tests that would stop at a modal
 * form, message box or file picker first declare a ScriptedDialogs, which supplies the answers and
 * records the requests for later assertions, so it has to exist before the first dialog call. The
 * others create real widgets, send them values, clicks or resizes, and read back state and
 * geometry. The ini test works on real files in a temporary directory. Widgets are involved
 * throughout, so a QApplication must exist before these tests run.
 */
#include "platform/data/Types.h"
#include "platform/ui/Builder.h"
#include "platform/ui/Form.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Icons.h"
#include "platform/ui/IniFile.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/ui/Styles.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStringEncoder>
#include <QTemporaryDir>

using namespace ui;

namespace {

// A picker-like dialog: the caller sets Filter, the operator picks, the caller reads Picked.
class PickDialog : public Form {
public:
    // The object names given here are the keys: control<Edit>("Search") and
    // control<Button>("BtnOk") look the widgets up by them, both in this class and in the test's
    // callback.
    explicit PickDialog(QWidget* owner = nullptr) : Form(owner)
    {
        // ScriptedDialogs reports a modal form under this name, which is what the modalForms check
        // compares.
        setObjectName(QStringLiteral("PickDialog"));
        Builder b(this);
        b.edit(QStringLiteral("Search"), {10, 10, 120});
        b.button(QStringLiteral("BtnOk"), QStringLiteral("确定"), {10, 40});
        connectGuarded(control<Button>(QStringLiteral("BtnOk")), &QPushButton::clicked, this, &PickDialog::OkClick);
    }
    QString Filter;
    QString Picked;
    // A copy of Filter taken inside FormShow. It equals "KH" only if the caller's assignment came
    // before the show handler, so it proves the order and not just the final value.
    QString filterAtShow;

protected:
    void FormShow() override { filterAtShow = Filter; }

private:
    void OkClick()
    {
        // The text is copied into a plain field before the modal result ends the dialog, so the
        // caller reads Picked and needs no access to the edit.
        Picked = control<Edit>(QStringLiteral("Search"))->text();
        setModalResult(mrOk);
    }
};

}  // namespace

TEST(Form, ModalDialogDrivenByCallbackReturnsResultAndKeepsFields)
{
    ScriptedDialogs d;
    // Runs while showModal is in progress and plays the operator. The click goes through the real
    // signal to OkClick, which fills Picked and sets mrOk, the value showModal then returns.
    d.onModal = [](Form& f) {
        f.control<Edit>(QStringLiteral("Search"))->setText(QStringLiteral("涤纶"));
        f.control<Button>(QStringLiteral("BtnOk"))->click();
    };
    PickDialog dlg;
    dlg.Filter = QStringLiteral("KH");
    EXPECT_EQ(dlg.showModal(), mrOk);
    EXPECT_EQ(dlg.filterAtShow, QStringLiteral("KH"));  // fields set before the show handler ran
    EXPECT_EQ(dlg.Picked, QStringLiteral("涤纶"));
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(d.modalForms, QStringList{QStringLiteral("PickDialog")});

    // The close box, and no operator at all, both cancel; the form survives for the caller.
    d.onModal = [](Form& f) { f.close(); };
    // The same object is shown again after it returned mrOk, so mrCancel here also proves that the
    // earlier result does not carry over into a new run.
    EXPECT_EQ(dlg.showModal(), mrCancel);
    d.onModal = nullptr;
    EXPECT_EQ(dlg.showModal(), mrCancel);
}

TEST(Form, ScreenPlacementAndFreeOnClose)
{
    QMdiArea area;
    area.resize(900, 600);
    area.show();

    // The form deletes itself on close, so the test holds it in a QPointer, which turns null when
    // the object dies, and never deletes it by hand.
    QPointer<Form> mdi = new Form(&area);
    mdi->setFreeOnClose(true);
    // The second argument selects the placement: 0 gives a maximized MDI child that is already
    // visible, while 5 below gives a separate top-level window that stays hidden in its normal
    // state.
    mdi->placeAsScreen(&area, 0);
    ASSERT_TRUE(mdi->isMdiChild());
    EXPECT_TRUE(mdi->mdiSubWindow()->isMaximized());
    EXPECT_TRUE(mdi->isVisible());

    QPointer<Form> win = new Form(&area);
    win->setFreeOnClose(true);
    win->placeAsScreen(&area, 5);
    EXPECT_FALSE(win->isMdiChild());
    EXPECT_TRUE(win->isWindow());
    EXPECT_FALSE(win->isVisible());
    EXPECT_EQ(win->windowState(), Qt::WindowNoState);
    EXPECT_NE(win->handle(), 0u);

    // The MDI form is closed through the sub-window that wraps it, the separate one directly; both
    // routes have to end in the form being freed.
    mdi->mdiSubWindow()->close();
    win->close();
    // Deferred deletions normally wait for the event loop, which does not run here. Delivering
    // them explicitly makes the two null checks below meaningful.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(mdi.isNull());
    EXPECT_TRUE(win.isNull());
}

TEST(Dialogs, MessagesAreAnsweredFromTheScriptAndRecorded)
{
    ScriptedDialogs d;
    // Answers are used up in call order: mrCancel makes confirm false, mrYes makes the first
    // askYesNo true, mrNo makes the second false. The fourth question finds the list empty.
    d.answers = {mrCancel, mrYes, mrNo};
    EXPECT_FALSE(confirm(QStringLiteral("确定要删除吗?")));
    EXPECT_TRUE(askYesNo(QStringLiteral("是否继续?")));
    EXPECT_FALSE(askYesNo(QStringLiteral("再来?")));
    EXPECT_TRUE(confirm(QStringLiteral("script used up")));  // defaults to OK
    showError(QStringLiteral("坏了"));
    showMessage(QStringLiteral("保存成功！"));

    // One row per call above, in call order: four questions, then the error, then the plain
    // message. A new call in the script needs a row at the same position.
    struct Expect {
        const char16_t* title;
        MsgIcon icon;
        MsgButtons buttons;
    } expect[] = {
        {u"提示信息", MsgIcon::Question, MsgButtons::OkCancel}, {u"提示", MsgIcon::Question, MsgButtons::YesNo},
        {u"提示", MsgIcon::Question, MsgButtons::YesNo},        {u"提示信息", MsgIcon::Question, MsgButtons::OkCancel},
        {u"错误", MsgIcon::Error, MsgButtons::Ok},              {u"提示", MsgIcon::None, MsgButtons::Ok},
    };
    // Must be an ASSERT: the loop runs to shown.size() and indexes expect with the same i, so a
    // surplus message would read past the table.
    ASSERT_EQ(d.shown.size(), std::size(expect));
    for (size_t i = 0; i < d.shown.size(); ++i) {
        EXPECT_EQ(d.shown[i].title, QString::fromUtf16(expect[i].title)) << i;
        EXPECT_EQ(d.shown[i].icon, expect[i].icon) << i;
        EXPECT_EQ(d.shown[i].buttons, expect[i].buttons) << i;
    }
    EXPECT_TRUE(d.saw(QStringLiteral("保存成功！")));
}

TEST(Dialogs, FileDialogsAnswerWithPreparedPaths)
{
    ScriptedDialogs d;
    // A single path for two requests: the save dialog takes it, and the open dialog is left with
    // nothing.
    d.files = {QStringLiteral("/tmp/a.xlsx")};
    EXPECT_EQ(saveFileName(QStringLiteral("导出"), QStringLiteral("订单.xlsx"), QStringLiteral("Excel (*.xlsx)")),
              QStringLiteral("/tmp/a.xlsx"));
    EXPECT_EQ(openFileName(QStringLiteral("打开")), QString());  // nothing prepared = cancelled
    // The cancelled request is recorded too, hence two entries.
    ASSERT_EQ(d.fileRequests.size(), 2u);
    EXPECT_EQ(d.fileRequests[0].kind, FileRequest::Save);
    EXPECT_EQ(d.fileRequests[0].path, QStringLiteral("订单.xlsx"));
}

TEST(Guard, ThrowingHandlersShowTheErrorAndTheNextSignalStillWorks)
{
    ScriptedDialogs d;
    QWidget owner;
    auto* combo = new ComboBox(&owner);
    int calls = 0;
    // The handler takes fewer arguments than the signal offers.
    connectGuarded(combo, &QComboBox::currentIndexChanged, &owner, [&] {
        // Counted before throwing, so calls includes the failed runs. Runs 1 and 2 throw different
        // exception types and run 3 returns normally, which gives three calls but only two
        // messages.
        ++calls;
        if (calls == 1)
            throw db::DbError(QStringLiteral("no such table: KH_Zdy"));
        if (calls == 2)
            throw std::runtime_error("bad value");
    });
    // Only the first item moves the index, so adding three items makes one call; the two
    // setCurrentIndex calls below make the second and third.
    combo->addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});  // index -1 -> 0
    combo->setCurrentIndex(1);
    combo->setCurrentIndex(2);
    EXPECT_EQ(calls, 3);
    ASSERT_EQ(d.shown.size(), 2u);
    EXPECT_EQ(d.shown[0].text, QStringLiteral("no such table: KH_Zdy"));
    EXPECT_EQ(d.shown[0].title, QStringLiteral("错误"));
    EXPECT_EQ(d.shown[0].icon, MsgIcon::Error);
    EXPECT_EQ(d.shown[1].text, QStringLiteral("bad value"));
}

// A connection that broke or was refused is named as such, whatever the screen was doing.
TEST(Guard, ConnectionFailuresSayTheDatabaseCannotBeReached)
{
    ScriptedDialogs d;
    const db::DbError lost(QStringLiteral("The connection to the database server h:1 was lost"),
                           db::DbError::Kind::Connection);
    const db::DbError statement(QStringLiteral("no such column: X"));
    // guard shows the fixed connection sentence followed by the error's own text on a new line.
    // failureText, checked below, returns that sentence alone for a connection error and the
    // caller's wording for any other exception.
    guard([&] { throw lost; });
    ASSERT_EQ(d.shown.size(), 1u);
    EXPECT_EQ(d.shown[0].text, QStringLiteral("数据库连接失败！\nThe connection to the database server h:1 was lost"));
    EXPECT_EQ(failureText(lost, QStringLiteral("入库异常！")), QStringLiteral("数据库连接失败！"));
    EXPECT_EQ(failureText(statement, QStringLiteral("入库异常！")), QStringLiteral("入库异常！"));
    EXPECT_EQ(failureText(std::runtime_error("x"), QStringLiteral("保存失败！")), QStringLiteral("保存失败！"));
}

TEST(Builder, DeclaresTaggedControlsInOrderAndAlignsBars)
{
    QWidget form;
    form.resize(600, 400);
    Builder b(&form);
    Ref<ToolBar> tb = b.toolBar(QStringLiteral("ToolBar1"));
    QAction* close = tb->addButton(QStringLiteral("TBClose"), QStringLiteral("关闭"), ImgClose);
    Ref<Panel> header = b.panel(QStringLiteral("Panel1"), {0, 0, 600, 80}).align(Align::Top);
    header.children([](Builder& p) {
        p.label(QStringLiteral("Label1"), QStringLiteral("合同号"), {10, 12});
        p.edit(QStringLiteral("ConNo"), {60, 8, 120}).tag(2).hint(QStringLiteral("ConNo"));
        p.comboBox(QStringLiteral("OrdDefStr1"), {200, 8}, {QStringLiteral("A"), QStringLiteral("B")}).tag(2);
        p.datePicker(QStringLiteral("OrdDate"), {340, 8}, true).tag(2);
    });
    // The rows are appended to the controls header already has, and the result keeps row order, so
    // rows[1] is DlyDate with tag 3 and hint "DLY".
    QList<QWidget*> rows = buildControls(header, {
        {ControlKind::CurrencyEdit, "Qty", nullptr, {10, 40, 80}, 2},
        {ControlKind::DateEdit, "DlyDate", nullptr, {100, 40}, 3, "DLY"},
    });
    Ref<Panel> grid = b.panel(QStringLiteral("Panel2")).align(Align::Client);
    form.show();
    // Geometry is read only after the pending show and layout events have been handled; the resize
    // further down needs the same step.
    QApplication::processEvents();

    QStringList names;
    for (QWidget* w : directControls(header))
        names << w->objectName();
    EXPECT_EQ(names, (QStringList{"Label1", "ConNo", "OrdDefStr1", "OrdDate", "Qty", "DlyDate"}));
    EXPECT_EQ(kindOf(rows[1]), ControlKind::DateEdit);
    EXPECT_EQ(tag(rows[1]), 3);
    EXPECT_EQ(hint(rows[1]), QStringLiteral("DLY"));
    EXPECT_EQ(tag(form.findChild<QWidget*>(QStringLiteral("ConNo"))), 2);
    EXPECT_EQ(close->objectName(), QStringLiteral("TBClose"));
    EXPECT_FALSE(close->icon().isNull());

    // The bars stack at the top across the whole width; the client takes the rest.
    EXPECT_EQ(tb->geometry().top(), 0);
    EXPECT_EQ(header->geometry(), QRect(0, tb->height(), 600, 80));
    // With a toolbar 30 high, for example, the grid would start at y = 110 and be 290 high,
    // growing to 390 once the form is 500 high.
    EXPECT_EQ(grid->geometry(), QRect(0, tb->height() + 80, 600, 400 - tb->height() - 80));
    form.resize(700, 500);
    QApplication::processEvents();
    EXPECT_EQ(header->width(), 700);
    EXPECT_EQ(grid->height(), 500 - tb->height() - 80);
}

TEST(Controls, ValueKindsReadAsTheBindersExpect)
{
    // Declared before the controls it parents, so they are destroyed first and detach themselves;
    // in the reverse order the parent would delete objects living on the stack.
    QWidget owner;
    DateEdit de(&owner);
    EXPECT_TRUE(de.isEmpty());
    EXPECT_EQ(de.dateText(), QString());
    de.setDateText(QStringLiteral("2026-03-04 00:00:00.000"));
    EXPECT_EQ(de.dateText(), QStringLiteral("2026-03-04"));
    // Unreadable text clears the date set just before instead of leaving the old one standing.
    de.setDateText(QStringLiteral("garbage"));
    EXPECT_TRUE(de.isEmpty());

    CurrencyEdit ce(&owner);
    // value() is 0 for bad text and for an empty field alike, so isNumber() is what separates
    // them: "" counts as a number, "abc" does not. A comma is accepted as a thousands separator,
    // as in "1,234.50", but not in "12,5".
    struct {
        const char* text;
        double value;
        bool number;
    } cases[] = {{"1,234.50", 1234.5, true}, {" 7 ", 7, true}, {"abc", 0, false}, {"12,5", 0, false}, {"", 0, true}};
    for (const auto& c : cases) {
        ce.setText(QString::fromLatin1(c.text));
        EXPECT_DOUBLE_EQ(ce.value(), c.value) << c.text;
        EXPECT_EQ(ce.isNumber(), c.number) << c.text;
    }

    DatePicker dp(&owner);
    EXPECT_TRUE(dp.isChecked());  // no check box: the value counts
    dp.setShowCheckbox(true);
    dp.setChecked(false);
    EXPECT_FALSE(dp.isChecked());

    ComboBox drop(&owner), list(&owner);
    drop.setEditable(true);
    drop.addItems({QStringLiteral("米"), QStringLiteral("码")});
    list.addItems({QStringLiteral("米"), QStringLiteral("码")});
    drop.setText(QStringLiteral("公斤"));  // free text stays on a drop-down combo
    list.setText(QStringLiteral("公斤"));
    EXPECT_EQ(drop.text(), QStringLiteral("公斤"));
    // Adding the items had selected index 0, so -1 shows that a text missing from the list clears
    // the selection.
    EXPECT_EQ(list.currentIndex(), -1);
    list.setText(QStringLiteral("码"));
    EXPECT_EQ(list.currentIndex(), 1);

    ButtonEdit be(&owner);
    int clicked = -1;
    QObject::connect(&be, &ButtonEdit::buttonClicked, [&](int i) { clicked = i; });
    be.clickButton(0);
    EXPECT_EQ(clicked, 0);
}

TEST(Styles, NamedStylesCarryTheirColoursAndFonts)
{
    const StyleRepository& s = styles();
    // An exact count, so adding or removing a named style means changing this number as well.
    EXPECT_EQ(s.names().size(), 14);
    EXPECT_EQ(s[QStringLiteral("SHuangSe")].background, QColor(254, 213, 71));
    EXPECT_EQ(s[QStringLiteral("RowColor")].background, QColor(216, 228, 248));
    EXPECT_EQ(s[QStringLiteral("cxBlue")].background, QColor(51, 0, 255));
    EXPECT_TRUE(s[QStringLiteral("FoneRed")].font().bold());
    EXPECT_EQ(s[QStringLiteral("FoneRed")].data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
    EXPECT_EQ(s[QStringLiteral("SHuangSe")].font().pixelSize(), 12);
    // An invalid variant means the style sets no font, which leaves the view its own. An unknown
    // style name gives an equally empty answer instead of failing.
    EXPECT_FALSE(s[QStringLiteral("cxStyle1")].data(Qt::FontRole).isValid());
    EXPECT_FALSE(s[QStringLiteral("NoSuchStyle")].data(Qt::BackgroundRole).isValid());

    EXPECT_FALSE(toolbarIcon(ImgRefresh).isNull());
    // Pins the end of the icon range: 136 still yields an icon, 137 a null one.
    EXPECT_FALSE(toolbarIcon(136).isNull());
    EXPECT_TRUE(toolbarIcon(137).isNull());
}

TEST(IniFile, KeepsChineseNamesReadableAndReadsOlderEncodings)
{
    QTemporaryDir dir;
    // The "sub" folder does not exist in the fresh temporary directory, so save() has to create
    // it.
    const QString path = dir.filePath(QStringLiteral("sub/File.INI"));
    {
        IniFile ini(path);
        EXPECT_FALSE(ini.exists());
        ini.writeString(QStringLiteral("导出设置"), QStringLiteral("导出字段"), QStringLiteral("Begin/合同号/"));
        ini.writeString(QStringLiteral("导出设置"), QStringLiteral("空"), QString());
        ASSERT_TRUE(ini.save());
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains(QStringLiteral("[导出设置]\n导出字段=Begin/合同号/")));

    IniFile back(path);
    EXPECT_TRUE(back.exists());
    EXPECT_EQ(back.readString(QStringLiteral("导出设置"), QStringLiteral("导出字段")), QStringLiteral("Begin/合同号/"));
    // A key stored with an empty value reads back as empty and does not fall back to the default
    // "d"; only the missing key in the next check does.
    EXPECT_EQ(back.readString(QStringLiteral("导出设置"), QStringLiteral("空"), QStringLiteral("d")), QString());
    EXPECT_EQ(back.readString(QStringLiteral("导出设置"), QStringLiteral("没有"), QStringLiteral("d")), QStringLiteral("d"));

    // A file written in the Chinese code page by an older installation.
    const QString gbkPath = dir.filePath(QStringLiteral("gbk.INI"));
    // Whether Qt offers this encoder by name depends on how it was built, hence the validity check
    // before use.
    QStringEncoder gbk("GBK");
    ASSERT_TRUE(gbk.isValid());
    QFile g(gbkPath);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    // These bytes are not valid UTF-8, so the reader has to recognise the other encoding, and the
    // CRLF endings must not leave a carriage return on "com2".
    g.write(gbk(QStringLiteral("[生产车间配置]\r\n端口号=com2\r\n")));
    // Closing flushes the buffered bytes to disk before IniFile opens the same path.
    g.close();
    EXPECT_EQ(IniFile(gbkPath).readString(QStringLiteral("生产车间配置"), QStringLiteral("端口号")), QStringLiteral("com2"));
}
