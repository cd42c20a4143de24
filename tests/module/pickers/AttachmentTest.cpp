/*
 * Drives the two attachment lists, a grid for contracts and an icon list for orders, through
 * upload, opening, saving, deleting and the size limit. An upload travels from a temporary source
 * folder through a scripted file dialog into a zlib blob in TP_File; it comes back either to a
 * chosen path or to a copy below the host folder. The fixture sets the globals the lists read and
 * replaces the file opener with one that records paths, so no viewer starts. Answers and file
 * choices must be queued before the click that uses them. Stored rows are read straight from the
 * database, so the lists are not checked against themselves.
 */
#include "module/common/U_CompressionFun.h"
#include "module/host/U_DataLink.h"
#include "module/pickers/U_FjList10.h"
#include "module/pickers/U_FjList_RZ.h"
#include "platform/ui/Host.h"
#include "platform/ui/IniFile.h"
#include "platform/ui/ScriptedDialogs.h"
#include "tests/support/TestDb.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QMouseEvent>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace {

using testing_support::TestDb;

// Computes the Adler-32 checksum without zlib, so the stored trailer is compared with an
// independent result. The low half is 1 plus the sum of the bytes, the high half the sum of those
// running values, both modulo 65521. The single byte 97 gives 98 in each half, 0x00620062; empty
// data gives 1.
quint32 adler32Of(const QByteArray& data)
{
    quint32 a = 1, b = 0;
    for (char c : data) {
        // char may be signed, so without the cast a byte from 0x80 up would be added as a negative
        // number. Reducing at every step keeps both sums far below the 32-bit limit.
        a = (a + quint8(c)) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

// Reads the last four bytes, most significant first, as zlib stores its checksum. The data must
// hold at least four bytes; the caller checks for six first.
quint32 trailer(const QByteArray& z)
{
    const auto* p = reinterpret_cast<const quint8*>(z.constData() + z.size() - 4);
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3];
}

// Mixes repeated text, which shrinks well, with random noise, which hardly shrinks, until at least
// 3 MiB are reached. The content differs on each run, so tests compare with the copy they kept.
QByteArray largeContent()
{
    QByteArray content;
    auto* rng = QRandomGenerator::global();
    while (content.size() < 3 * 1024 * 1024) {
        content += QByteArray("合同号 HT240101001 幅宽 150cm;").repeated(int(rng->bounded(1, 300)));
        // The length is rounded down to a multiple of 4, for example 19999 to 19996, because the
        // generator fills whole 32-bit words. The lower bound of 4 guarantees at least one word.
        QByteArray noise(int(rng->bounded(4, 20000)) & ~3, Qt::Uninitialized);
        rng->fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
        content += noise;
    }
    return content;
}

// One TP_File record as stored: the blob is still compressed, and the times are invalid where the
// column is null.
struct Row {
    QString tfid, wbid, type, name, filler;
    QDateTime fileTime, fillTime;
    QByteArray blob;
};

class Attachments : public ::testing::Test {
protected:
    void SetUp() override
    {
        ConnStr = db.connectionString();
        // The spaces around the name are deliberate: the contract upload has to store it trimmed.
        DName = QStringLiteral(" 张三 ");
        FormPara1 = QStringLiteral("高权限");
        ui::setHostFolder(host.path());
        // Records each path and reports success. The lambda captures this fixture, so TearDown has
        // to put the previous opener back before the fixture is gone.
        previousOpener = attachments::SetFileOpener([this](const QString& path) {
            opened.append(path);
            return true;
        });
    }
    void TearDown() override
    {
        attachments::SetFileOpener(previousOpener);
        ui::setHostFolder({});
        ConnStr.clear();
        DName.clear();
        FormPara1.clear();
    }

    // Writes a source file to upload. The subfolder lets two files carry the same name with
    // different content; the file is closed when the function returns, before an upload reads it.
    QString makeFile(const QString& name, const QByteArray& content, const QString& sub = {})
    {
        QDir(source.path()).mkpath(sub.isEmpty() ? QStringLiteral(".") : sub);
        const QString path = source.filePath(sub.isEmpty() ? name : sub + u'/' + name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return path;
    }

    // The condition goes into the SQL as it stands, so callers quote their own values. Keys are
    // trimmed so that column padding cannot upset a comparison, while the file name and filler are
    // returned untouched.
    QList<Row> rows(const QString& where = QStringLiteral("1=1"))
    {
        QList<Row> out;
        db::Query q(db.conn());
        q.setSql(QStringLiteral("select * from TP_File where ") + where + QStringLiteral(" order by TFID"));
        q.open();
        for (; !q.eof(); q.next())
            out.append({q["TFID"].trimmed(), q["WBID"].trimmed(), q["TFType"].trimmed(), q["FileName"].asString(),
                        q["Filler"].asString(), q["TFDate"].asDateTime(), q["FillTime"].asDateTime(),
                        q["Filesother"].asBlob()});
        return out;
    }

    // Stores a row as another program might have, bypassing the screens.
    void insertRow(const QString& tfid, const QString& wbid, const QString& type, const QString& name,
                   QByteArray content)
    {
        // Compression replaces the buffer in place, which is why content is taken by value: the
        // caller's bytes stay as they were.
        CompressStream(content, 2);
        db.conn().execute(QStringLiteral("insert into TP_File (TFID,WBID,TFType,FileName,Filesother) "
                                         "values (:a,:b,:c,:d,:e)"),
                          {{"a", tfid}, {"b", wbid}, {"c", type}, {"d", name}, {"e", content}});
    }

    // Queues the path for the file dialog, then clicks. An empty path plays the part of a
    // cancelled dialog.
    void upload(TfrmFjListBase& f, const QString& path)
    {
        dialogs.files = QStringList{path};
        f.FileName->click();
    }

    // The marker keeps an unreadable file apart from an empty one, which matters because an empty
    // attachment is one of the cases.
    static QByteArray readFile(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    // Owner and kind are set before show, since the tests expect the matching attachments to be
    // listed as soon as this returns. The caller owns the form.
    template <class Form>
    std::unique_ptr<Form> open(const QString& owner, const QString& kind)
    {
        auto f = std::make_unique<Form>();
        f->OwnerId = owner;
        f->FileKind = kind;
        f->show();
        return f;
    }

    // The caption must occur exactly once. A failed ASSERT here ends the helper, not the calling
    // test.
    static void selectItem(TfrmFjList10& f, const QString& caption)
    {
        const auto items = f.ListView1->findItems(caption, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        f.ListView1->setCurrentItem(items.front());
    }

    TestDb db;
    QTemporaryDir host;
    QTemporaryDir source;
    ui::ScriptedDialogs dialogs;
    QStringList opened;
    attachments::FileOpener previousOpener;
};

TEST_F(Attachments, ContractUploadStoresOneZlibStreamAndSavesItBackByteForByte)
{
    struct Case {
        const char* name;
        QByteArray content;
    };
    // The two extremes: nothing at all, and several megabytes that cannot be handled as one small
    // block. Both go through the same open form, one after the other.
    const Case cases[] = {{"空文件.txt", {}}, {"大图.bmp", largeContent()}};
    auto f = open<TfrmFjList_RZ>(QStringLiteral("HT001"), attachments::kContract);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = makeFile(QString::fromUtf8(c.name), c.content);
        const QDateTime mtime = QFileInfo(path).lastModified();
        upload(*f, path);
        EXPECT_TRUE(dialogs.shown.empty());
        EXPECT_FALSE(f->Panel2->isVisible());

        // The row is picked by name because on the second pass the table already holds the first
        // file.
        const QList<Row> stored = rows(QStringLiteral("FileName=") + db::quoted(QString::fromUtf8(c.name)));
        ASSERT_EQ(stored.size(), 1);
        const Row& r = stored.front();
        EXPECT_TRUE(r.tfid.startsWith(QStringLiteral("FJ") + QDate::currentDate().toString("yyMMdd"))) << r.tfid.toStdString();
        EXPECT_EQ(r.wbid, "HT001");
        EXPECT_EQ(r.type, "合同");
        EXPECT_EQ(r.filler, "张三");
        // Compared in whole seconds, so the test doesn't depend on the database keeping fractions.
        EXPECT_EQ(r.fileTime.toSecsSinceEpoch(), mtime.toSecsSinceEpoch());
        EXPECT_TRUE(r.fillTime.isValid());
        // The blob is the zlib stream and nothing else: default-level header, Adler-32 trailer.
        ASSERT_GE(r.blob.size(), 6);
        EXPECT_EQ(quint8(r.blob[0]), 0x78);
        EXPECT_EQ(quint8(r.blob[1]), 0x9c);
        // The checksum covers the uncompressed content and is read from the very end of the blob,
        // so a wrapper or padding after the stream would make this fail.
        EXPECT_EQ(trailer(r.blob), adler32Of(c.content));
        // The empty stream can be written out in full: header 789c, an empty final block 0300 and
        // the checksum 00000001.
        if (c.content.isEmpty())
            EXPECT_EQ(r.blob.toHex(), "789c030000000001");

        // Saving works on the current record, so the cursor has to be on this row before the
        // click.
        ASSERT_TRUE(f->CDS_File.locate({"TFID"}, {r.tfid}));
        const QString target = source.filePath(QStringLiteral("back.bin"));
        dialogs.files = QStringList{target};
        f->cxButton2->click();
        EXPECT_EQ(dialogs.fileRequests.back().kind, ui::FileRequest::Save);
        // The save dialog is offered the stored file name, whatever target the script then
        // chooses.
        EXPECT_EQ(dialogs.fileRequests.back().path, QString::fromUtf8(c.name));
        EXPECT_EQ(readFile(target), c.content);
        EXPECT_TRUE(dialogs.shown.empty());
        EXPECT_FALSE(f->Panel2->isVisible());
    }
    EXPECT_EQ(f->CDS_File.recordCount(), 2);
}

TEST_F(Attachments, ContractKeepsTwoUploadsOfOneNameAndOpensEachItsOwnCopy)
{
    auto f = open<TfrmFjList_RZ>(QStringLiteral("HT001"), attachments::kContract);
    // The two files share a name and differ in folder and content. For a contract both must stay,
    // each as a row of its own.
    upload(*f, makeFile(QStringLiteral("图纸.pdf"), "first", "a"));
    upload(*f, makeFile(QStringLiteral("图纸.pdf"), "second", "b"));
    const QList<Row> stored = rows();
    ASSERT_EQ(stored.size(), 2);
    ASSERT_EQ(f->CDS_File.recordCount(), 2);
    EXPECT_EQ(f->Tv1->cellText(0, f->Tv1->columnByName("v1Column1")), "图纸.pdf");

    for (int row = 0; row < 2; ++row) {
        f->Tv1->setFocusedRow(row);
        emit f->Tv1->rowDoubleClicked(row);
    }
    emit f->Tv1->rowDoubleClicked(1);  // a second opening overwrites its own copy
    ASSERT_EQ(opened.size(), 3);
    EXPECT_NE(opened[0], opened[1]);
    EXPECT_EQ(opened[1], opened[2]);
    const QString folder = QDir(host.path()).filePath(QStringLiteral("图片查看"));
    // Contents are sorted before the comparison because it doesn't matter which of the two rows is
    // listed first.
    QStringList contents;
    for (const QString& path : opened.mid(0, 2)) {
        EXPECT_TRUE(path.startsWith(folder + u'/')) << path.toStdString();
        EXPECT_EQ(QFileInfo(path).fileName(), "图纸.pdf");
        contents << QString::fromUtf8(readFile(path));
    }
    contents.sort();
    EXPECT_EQ(contents, QStringList({"first", "second"}));
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(Attachments, OrderNameBelongsToOneOrderAndReplacesTheOwnersOwn)
{
    auto f = open<TfrmFjList10>(QStringLiteral("ZS001"), attachments::kOrder);
    upload(*f, makeFile(QStringLiteral("Sample.JPG"), "old", "a"));
    const QList<Row> before = rows();
    ASSERT_EQ(before.size(), 1);
    // Order attachments record neither the uploader nor the file's own time, unlike contract
    // uploads, which fill in both.
    EXPECT_TRUE(before.front().filler.isEmpty());
    EXPECT_FALSE(before.front().fileTime.isValid());

    // The same order uploading the name again replaces its attachment under a new key.
    upload(*f, makeFile(QStringLiteral("Sample.JPG"), "new", "b"));
    QList<Row> after = rows();
    ASSERT_EQ(after.size(), 1);
    EXPECT_NE(after.front().tfid, before.front().tfid);
    // Works on a copy, since decompression replaces the buffer it is given.
    QByteArray content = after.front().blob;
    DecompressStream(content);
    EXPECT_EQ(content, "new");
    ASSERT_EQ(f->ListView1->count(), 1);
    EXPECT_EQ(f->ListView1->item(0)->text(), "Sample.JPG");
    EXPECT_FALSE(f->ListView1->item(0)->icon().isNull());
    // One image for one item: the icon of the replaced attachment must not stay behind in the
    // list.
    EXPECT_EQ(f->ImageList1.size(), 1);
    EXPECT_TRUE(dialogs.shown.empty());

    // Another order may not use the name, in any letter case; a contract may.
    auto other = open<TfrmFjList10>(QStringLiteral("ZS002"), attachments::kOrder);
    // The form stays open over both attempts, so the second also shows that a refused upload
    // leaves it usable. Neither may add a row or an icon.
    for (const char* name : {"Sample.JPG", "sample.jpg"}) {
        dialogs.clear();
        upload(*other, makeFile(QString::fromUtf8(name), "other", "c"));
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.last().text, "此附件名称已存在，请修改文件名，继续上传！");
        EXPECT_EQ(dialogs.last().title, "提示信息");
        EXPECT_EQ(dialogs.last().icon, ui::MsgIcon::Error);
        EXPECT_FALSE(other->Panel2->isVisible());
    }
    EXPECT_EQ(rows().size(), 1);
    EXPECT_EQ(other->ListView1->count(), 0);

    // The same owner key and file name pass for a contract, so the name check looks at order
    // attachments alone.
    auto contract = open<TfrmFjList_RZ>(QStringLiteral("ZS002"), attachments::kContract);
    dialogs.clear();
    upload(*contract, makeFile(QStringLiteral("Sample.JPG"), "contract", "d"));
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(rows().size(), 2);
}

TEST_F(Attachments, DeleteAsksFirstAndReportsAFailure)
{
    // The names repeat across the two kinds on purpose: a delete that went by file name would take
    // the other owner's a.txt as well.
    insertRow("FJ1", "HT001", "合同", "a.txt", "a");
    insertRow("FJ2", "HT001", "合同", "b.txt", "b");
    insertRow("FJ3", "ZS001", "指示单", "a.txt", "a");
    insertRow("FJ4", "ZS001", "指示单", "b.txt", "b");
    auto grid = open<TfrmFjList_RZ>(QStringLiteral("HT001"), attachments::kContract);
    auto icons = open<TfrmFjList10>(QStringLiteral("ZS001"), attachments::kOrder);
    ASSERT_EQ(grid->CDS_File.recordCount(), 2);
    ASSERT_EQ(icons->ListView1->count(), 2);

    // No: nothing changes.
    grid->Tv1->setFocusedRow(0);
    selectItem(*icons, "a.txt");
    // One answer for each click, used in order: the grid asks first, then the icon list.
    dialogs.answers = {ui::mrNo, ui::mrNo};
    grid->cxButton1->click();
    icons->cxButton1->click();
    ASSERT_EQ(dialogs.shown.size(), 2u);
    for (const ui::MessageShown& m : dialogs.shown) {
        EXPECT_EQ(m.text, "确定要删除数据吗？");
        EXPECT_EQ(m.buttons, ui::MsgButtons::YesNo);
    }
    EXPECT_EQ(rows().size(), 4);

    // Yes: the focused attachment goes, the list follows.
    dialogs.clear();
    // Focus and selection are still on the a.txt entries because the refused delete left them
    // alone, so they needn't be set again.
    dialogs.answers = {ui::mrYes, ui::mrYes};
    grid->cxButton1->click();
    icons->cxButton1->click();
    QStringList left;
    for (const Row& r : rows())
        left << r.tfid;
    EXPECT_EQ(left, QStringList({"FJ2", "FJ4"}));
    EXPECT_EQ(grid->CDS_File.recordCount(), 1);
    ASSERT_EQ(icons->ListView1->count(), 1);
    EXPECT_EQ(icons->ListView1->item(0)->text(), "b.txt");

    // A failing delete says so and leaves the list as it was.
    db.conn().execute("drop table TP_File");
    dialogs.clear();
    // The table is gone by now, so the row in the grid exists only in memory. It must stay listed,
    // since nothing was deleted.
    grid->Tv1->setFocusedRow(0);
    grid->cxButton1->click();
    EXPECT_EQ(dialogs.texts(), QStringList({"确定要删除数据吗？", "数据删除异常！"}));
    EXPECT_EQ(grid->CDS_File.recordCount(), 1);
}

TEST_F(Attachments, SaveAsCancelledFailedOrDamaged)
{
    insertRow("FJ1", "HT001", "合同", "a.txt", "content");
    // Inserted directly instead of through insertRow, which would have compressed the text into a
    // valid stream.
    db.conn().execute("insert into TP_File (TFID,WBID,TFType,FileName,Filesother) values ('FJ2','HT001','合同','bad.txt',:b)",
                      {{"b", QByteArray("not a zlib stream")}});
    auto f = open<TfrmFjList_RZ>(QStringLiteral("HT001"), attachments::kContract);
    // The damaged row is saved over this file. It keeps its content only if the blob is unpacked
    // successfully before the target is replaced.
    const QString existing = makeFile(QStringLiteral("keep.txt"), "untouched");

    struct Case {
        const char* tfid;
        QString target;
        bool failure;
    };
    const Case cases[] = {
        {"FJ1", QString(), false},                                          // cancelled
        {"FJ1", source.filePath("no/such/folder/a.txt"), true},            // cannot write
        {"FJ2", existing, true},                                            // damaged blob
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        dialogs.clear();
        ASSERT_TRUE(f->CDS_File.locate({"TFID"}, {QString::fromUtf8(c.tfid)}));
        // An empty target stands for cancelling, which must pass without a message; the other two
        // cases report a failure.
        dialogs.files = QStringList{c.target};
        f->cxButton2->click();
        EXPECT_EQ(dialogs.texts(), c.failure ? QStringList{"保存失败！"} : QStringList{});
        EXPECT_FALSE(f->Panel2->isVisible());
    }
    EXPECT_EQ(readFile(existing), "untouched");
    // A failed save must not create the missing folders on its way.
    EXPECT_FALSE(QFileInfo::exists(source.filePath("no")));
}

TEST_F(Attachments, HostileStoredNamesStayInsideTheExtractionFolder)
{
    // Names that climb with either kind of slash, start at the root, or are nothing but dots. Each
    // row's content is its own name.
    const QStringList names = {"../../逃逸.txt", "..", "/etc/passwd", "a\\..\\..\\b.txt", "x/../../y", "."};
    int i = 0;
    for (const QString& name : names)
        insertRow(QStringLiteral("FJ%1").arg(++i), "ZS001", "指示单", name, name.toUtf8());
    // Here it is the key that climbs, and the key becomes a folder name in the path, so it needs
    // the same treatment as the file name.
    insertRow("../FJ9", "ZS001", "指示单", "key.txt", "key");
    auto f = open<TfrmFjList10>(QStringLiteral("ZS001"), attachments::kOrder);
    ASSERT_EQ(f->ListView1->count(), names.size() + 1);

    const QString folder = QDir(host.path()).filePath(QStringLiteral("图片查看"));
    for (int row = 0; row < f->ListView1->count(); ++row) {
        f->ListView1->setCurrentRow(row);
        emit f->ListView1->itemDoubleClicked(f->ListView1->item(row));
    }
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.texts().join(' ').toStdString();
    ASSERT_EQ(opened.size(), names.size() + 1);
    for (const QString& path : opened) {
        SCOPED_TRACE(path.toStdString());
        const QString clean = QDir::cleanPath(path);
        // A path equal to its cleaned form holds no "." or ".." step, so the prefix check that
        // follows cannot be fooled by one.
        EXPECT_EQ(clean, path);
        EXPECT_TRUE(clean.startsWith(folder + u'/'));
        // folder / key / name: exactly two levels below the extraction folder.
        EXPECT_EQ(clean.mid(folder.size() + 1).count(u'/'), 1);
        EXPECT_TRUE(QFileInfo(path).isFile());
    }
    // Nothing was written anywhere else in the host folder.
    QDirIterator it(host.path(), QDir::Files, QDirIterator::Subdirectories);
    // Also looks at files that never reached the opener: one written elsewhere in the host folder
    // would show up here.
    while (it.hasNext())
        EXPECT_TRUE(it.next().startsWith(folder + u'/'));
}

TEST(AttachmentNames, SafeFileNameIsOneHarmlessComponent)
{
    struct Case {
        QString stored;
        QString safe;
    };
    // Outer spaces go, and slashes, backslashes and line breaks each become "_". A name that is
    // just "." or ".." gets "_" in front, and an empty one becomes "_". Dots inside a longer name
    // are left alone, so "../x" turns into ".._x" and "..hidden" stays.
    const Case cases[] = {
        {"图纸 v2.pdf", "图纸 v2.pdf"},  {" a.txt ", "a.txt"},       {"..", "_.."},
        {".", "_."},                       {"", "_"},                  {"../x", ".._x"},
        {"a\\b/c", "a_b_c"},               {QString("a\nb"), "a_b"},   {"..hidden", "..hidden"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(attachments::SafeFileName(c.stored), c.safe) << c.stored.toStdString();

    // 200 characters of three bytes plus ".pdf" make 604 bytes in UTF-8, against a limit of 255
    // bytes, not characters. Beside the extension at most 83 whole characters fit (249 + 4 = 253).
    // The ending shows that the cut falls before the extension and not inside a character.
    const QString longName = QString(200, QChar(u'图')) + QStringLiteral(".pdf");
    const QString cut = attachments::SafeFileName(longName);
    EXPECT_LE(cut.toUtf8().size(), 255);
    EXPECT_TRUE(cut.endsWith(QStringLiteral("图.pdf")));
}

TEST_F(Attachments, UploadFailuresWriteNothing)
{
    auto f = open<TfrmFjList_RZ>(QStringLiteral("HT001"), attachments::kContract);

    // Cancelling the dialog: nothing shown, nothing written.
    upload(*f, QString());
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_FALSE(f->Panel2->isVisible());

    // A file that cannot be read.
    upload(*f, source.filePath("gone.txt"));
    EXPECT_EQ(dialogs.texts(), QStringList{"附件保存失败！"});
    EXPECT_EQ(dialogs.last().title, "提示信息");

    // No number: the numbering's own message, then the list's; the progress panel stays
    // until double-clicked.
    dialogs.clear();
    // Without this table no attachment number can be drawn, so the upload fails after the file was
    // chosen but before a row is written.
    db.conn().execute("drop table SY_MaxBH");
    upload(*f, makeFile("a.txt", "a"));
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.last().text, "取最大号失败！");
    EXPECT_EQ(dialogs.last().title, "提示");
    EXPECT_TRUE(f->Panel2->isVisible());
    // The event is sent directly and handled before sendEvent returns, so it can live on the stack
    // and the panel can be checked at once.
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QCoreApplication::sendEvent(f->Panel2, &dbl);
    EXPECT_FALSE(f->Panel2->isVisible());

    EXPECT_TRUE(rows().isEmpty());
}

// A blob that would expand past the limit, or a file that passes it, is refused with the
// limit's message and leaves no file behind; raising the setting lets the same blob through.
TEST_F(Attachments, OversizedAttachmentsAreRefusedUntilTheSettingRaisesTheLimit)
{
    // Writes the limit to the INI file in the host folder. The list below stays open while the
    // value goes from 1 to 3, so the setting has to be read at each action, not once when the form
    // opens.
    const auto setLimitMB = [this](const char* mb) {
        ui::IniFile ini(QDir(host.path()).filePath("File.INI"));
        ini.writeString(QStringLiteral("附件"), QStringLiteral("大小上限MB"), QString::fromUtf8(mb));
        ASSERT_TRUE(ini.save());
    };
    setLimitMB("1");
    // 2 MiB lies between the two limits used. Because the zeros pack so small, checking the blob's
    // own size would let it through; the expanded size is what counts.
    const QByteArray big(2 * 1024 * 1024, '\0');  // a few KB once compressed
    // Stored behind the upload's back, so saving and opening meet an attachment that the upload
    // itself would have refused.
    insertRow("FJ1", "HT001", "合同", "big.bin", big);
    auto f = open<TfrmFjList_RZ>(QStringLiteral("HT001"), attachments::kContract);
    const QString limitText = QStringLiteral("附件大小超过1MB的上限！");

    upload(*f, makeFile(QStringLiteral("upload.bin"), big));
    EXPECT_EQ(dialogs.texts(), QStringList{limitText});
    // Still just the inserted row: the refused upload has added nothing.
    EXPECT_EQ(rows().size(), 1);

    dialogs.clear();
    const QString target = source.filePath("saved.bin");
    dialogs.files = QStringList{target};
    f->cxButton2->click();
    EXPECT_EQ(dialogs.texts(), QStringList{limitText});
    // No partly written file may remain at the target once the limit stops the expansion.
    EXPECT_FALSE(QFileInfo::exists(target));

    dialogs.clear();
    f->Tv1->setFocusedRow(0);
    emit f->Tv1->rowDoubleClicked(0);
    EXPECT_EQ(dialogs.texts(), QStringList{limitText});
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(attachments::ExtractionPath("FJ1", "big.bin")));

    setLimitMB("3");
    dialogs.clear();
    // Same row and same open form as before; only the setting has changed.
    dialogs.files = QStringList{target};
    f->cxButton2->click();
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(readFile(target), big);
}

TEST_F(Attachments, CallersProtocolHidesDeleteWithoutRights)
{
    for (const char* rights : {"高权限", "普通"}) {
        FormPara1 = QString::fromUtf8(rights);
        // Both flags start at values that fail the checks for a user without rights, so a dialog
        // that never opened cannot pass unnoticed.
        bool deleteShown = true;
        bool listed = false;
        dialogs.onModal = [&](ui::Form& form) {
            auto& f = static_cast<TfrmFjList10&>(form);
            // The global points to the form while it is shown and must be null again once the call
            // has returned.
            EXPECT_EQ(frmFjList10, &f);
            deleteShown = f.cxButton1->isVisible();
            // The caller passes the owner with spaces around it; the form must hold it trimmed,
            // with the kind unchanged and an empty list.
            listed = f.ListView1->count() == 0 && f.OwnerId == "ZS001" && f.FileKind == "指示单";
            form.close();
        };
        ShowFjList10(nullptr, QStringLiteral(" ZS001 "), attachments::kOrder);
        EXPECT_EQ(deleteShown, FormPara1 == "高权限");
        EXPECT_TRUE(listed);
        EXPECT_EQ(frmFjList10, nullptr);
        EXPECT_EQ(dialogs.modalForms.back(), "frmFjList10");
    }
}

}  // namespace
