/*
 * Checks how toolbar buttons get their pictures: a caption and an image index give an icon name,
 * the name gives an SVG file, and the file is drawn into an icon. The name table is tested first,
 * then the installed files, the drawn pixels and at last the buttons of a real tool bar. The host
 * folder is state shared by the whole program and decides where the files are read from, so the
 * test that sets it clears it again.
 */
#include "platform/devices/HostFolder.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Icons.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QSvgRenderer>

using namespace ui;

namespace {

struct Case {
    const char* caption;
    int index;
    const char* expected;
};

// Draws the icon at the size of the tool bar, so two icons can be compared by their pixels and not
// by identity.
QImage imageOf(const QIcon& icon)
{
    return icon.pixmap(kToolImageSize, kToolImageSize).toImage();
}

// Counts pixels that are not fully transparent; a blank picture gives 0, which tells a drawn icon
// from an empty one.
int inkedPixels(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qAlpha(image.pixel(x, y)) > 0;
    return n;
}

}  // namespace

TEST(ToolbarIcons, CaptionChoosesThePictureBeforeTheIndex)
{
    // Index 11 appears under many captions and gives a different name for most of them. 打包码单 and
    // 布匹打包 share a word and still differ, so a new keyword can change captions that already match
    // another. An index outside 0 to kToolImageCount - 1 gives an empty name even for a known
    // caption.
    const Case cases[] = {
        {"新增", 3, "list-add"},
        {"增行", 3, "list-add"},
        {"添加缸标签", 3, "list-add"},
        {"修改", 11, "document-edit"},
        {"批量修改数量单位", 11, "document-edit"},
        {"删行", 17, "edit-delete"},
        {"作废", 17, "dialog-cancel"},
        {"保存", 7, "document-save"},
        {"打印卷标签", 4, "document-print"},
        {"扫描打印卷标签", 4, "view-barcode"},
        {"退库扫描", 11, "view-barcode"},
        {"打包码单", 4, "document-print"},
        {"导出", 36, "document-export"},
        {"导入", 36, "document-import"},
        {"查看明细", 58, "document-preview"},
        {"复制", 3, "edit-copy"},
        {"过滤", 20, "view-filter"},
        {"查询", 20, "edit-find"},
        {"合同附件", 98, "mail-attachment"},
        {"合同完成", 41, "dialog-ok-apply"},
        {"到货确定", 7, "dialog-ok-apply"},
        {"选择", 21, "view-task"},
        {"全选", 24, "edit-select-all"},
        {"全弃", 25, "edit-select-none"},
        // One index, several actions: the caption tells them apart.
        {"一键替换", 11, "edit-find-replace"},
        {"卷标签设置", 11, "tag"},
        {"皮重设置(Kg)", 11, "configure"},
        {"扣分设置", 11, "configure"},
        {"系数设置", 11, "format-number-percent"},
        {"换算系数", 11, "format-number-percent"},
        {"疵点管理", 11, "tools-report-bug"},
        {"布匹换缸", 11, "exchange-positions"},
        {"转单", 86, "exchange-positions"},
        {"布匹打包", 86, "archive-insert"},
        // The word that comes first decides: an undo of a completion is an undo.
        {"撤销完成", 86, "edit-undo"},
        {"撤销打包", 17, "edit-undo"},
        {"反审核", 86, "edit-undo"},
        {"审核", 86, "dialog-ok-apply"},
        // A caption outranks an index meant for something else.
        {"关闭", 21, "window-close"},
        {"刷新", ImgClose, "view-refresh"},
        // No known word: the index decides.
        {"", ImgRefresh, "view-refresh"},
        {"", ImgClose, "window-close"},
        {"", 3, "list-add"},
        {"", 58, "document-preview"},
        {"", 100, "system-run"},  // no screen uses it
        {"新增", -1, ""},
        {"新增", kToolImageCount, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(toolIconName(c.index, QString::fromUtf8(c.caption)), QString::fromLatin1(c.expected))
            << c.caption << " / " << c.index;
}

TEST(ToolbarIcons, EveryPictureIsShippedBesideTheHostWithTheThemesLicence)
{
    const QDir shipped(QStringLiteral(INSTALLED_ICON_DIR));
    // The size of a missing file is 0, so this checks that the file exists and that it is not
    // empty.
    EXPECT_TRUE(QFileInfo(shipped.filePath(QStringLiteral("COPYRIGHT"))).size() > 0);
    EXPECT_TRUE(QFileInfo(shipped.filePath(QStringLiteral("LGPL-3"))).size() > 0);
    for (const QString& name : toolIconNames()) {
        const QString file = shipped.filePath(name + QStringLiteral(".svg"));
        // A link could point to a theme that is absent on another machine, so real files are
        // wanted. A missing file passes this line and fails at the next, where nothing can be
        // loaded.
        EXPECT_FALSE(QFileInfo(file).isSymLink()) << name.toStdString();
        EXPECT_TRUE(QSvgRenderer(file).isValid()) << name.toStdString();
    }
    // The host reads the copy beside it before the installed theme.
    devices::setHostFolder(QFileInfo(shipped.path()).path());
    // The host folder was set to the parent of the icon folder, so the path found must be the
    // shipped one.
    EXPECT_EQ(toolIconFile(QStringLiteral("list-add")), shipped.filePath(QStringLiteral("list-add.svg")));
    // The next test expects the installed theme to be read, which a host folder left set would
    // prevent.
    devices::setHostFolder({});
}

TEST(ToolbarIcons, PicturesAreDrawnOncePerNameAndDifferByAction)
{
    // Beside the test program there is no copy: the installed theme is read.
    EXPECT_TRUE(toolIconFile(QStringLiteral("list-add")).endsWith(QStringLiteral("/list-add.svg")));
    EXPECT_TRUE(toolIconFile(QStringLiteral("no-such-picture")).isEmpty());

    // Different indexes and captions that lead to the same name share one icon: equal cache keys
    // mean the same icon data, not just the same look.
    EXPECT_EQ(toolbarIcon(3, QStringLiteral("新增")).cacheKey(), toolbarIcon(12, QStringLiteral("增行")).cacheKey());
    const QImage add = imageOf(toolbarIcon(3, QStringLiteral("新增")));
    EXPECT_EQ(add.size(), QSize(kToolImageSize, kToolImageSize));
    EXPECT_GT(inkedPixels(add), 10);
    EXPECT_NE(add, imageOf(toolbarIcon(3, QStringLiteral("保存"))));
    EXPECT_NE(imageOf(toolbarIcon(11, QStringLiteral("修改"))), imageOf(toolbarIcon(11, QStringLiteral("一键替换"))));
    // Without a caption each valid index must still give a picture with something drawn in it.
    for (int index = 0; index < kToolImageCount; ++index)
        EXPECT_GT(inkedPixels(imageOf(toolbarIcon(index))), 10) << index;
    EXPECT_TRUE(toolbarIcon(-1, QStringLiteral("新增")).isNull());
    EXPECT_TRUE(toolbarIcon(kToolImageCount, QStringLiteral("新增")).isNull());
}

TEST(ToolbarIcons, ToolBarButtonsTakeThePictureOfTheirCaption)
{
    ToolBar bar;
    QAction* save = bar.addButton(QStringLiteral("TBSave"), QStringLiteral("保存"), 7);
    QAction* odd = bar.addButton(QStringLiteral("TBOdd"), QStringLiteral("一键替换"), 11);
    QAction* bare = bar.addButton(QStringLiteral("TBBare"), QStringLiteral("保存"));
    // The expected icons use index 0 on purpose: they match the buttons made with 7 and 11 because
    // the caption alone decides.
    EXPECT_EQ(imageOf(save->icon()), imageOf(toolbarIcon(0, QStringLiteral("保存"))));
    EXPECT_EQ(imageOf(odd->icon()), imageOf(toolbarIcon(0, QStringLiteral("替换"))));
    EXPECT_NE(imageOf(odd->icon()), imageOf(toolbarIcon(11)));
    // A button added without an index gets no picture, even though its caption is a known one.
    EXPECT_TRUE(bare->icon().isNull());
    // The index stays readable as a property, although the caption chose the picture.
    EXPECT_EQ(save->property("ImageIndex").toInt(), 7);
}
