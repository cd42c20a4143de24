#include "platform/ui/Controls.h"
#include "platform/ui/Icons.h"

#include <gtest/gtest.h>

#include <QImage>

using namespace ui;

namespace {

struct Case {
    const char* caption;
    int index;
    ToolPicture expected;
};

QImage imageOf(const QIcon& icon)
{
    return icon.pixmap(kToolImageSize, kToolImageSize).toImage();
}

}  // namespace

TEST(ToolbarIcons, CaptionChoosesThePictureBeforeTheIndex)
{
    const Case cases[] = {
        {"新增", 3, ToolPicture::Add},
        {"增行", 3, ToolPicture::Add},
        {"修改", 11, ToolPicture::Edit},
        {"批量修改数量单位", 40, ToolPicture::Edit},
        {"删行", 17, ToolPicture::Delete},
        {"保存", 7, ToolPicture::Save},
        {"打印卷标签", 4, ToolPicture::Print},
        {"导出", 36, ToolPicture::Export},
        {"导入", 36, ToolPicture::Import},
        {"查看明细", 58, ToolPicture::View},
        {"复制", 57, ToolPicture::Copy},
        {"过滤", 20, ToolPicture::Filter},
        {"查询", 20, ToolPicture::Search},
        {"合同附件", 98, ToolPicture::Attach},
        {"合同完成", 41, ToolPicture::Approve},
        {"到货确定", 41, ToolPicture::Approve},
        {"选择", 21, ToolPicture::Pick},
        // The word that comes first decides: an undo of a completion is an undo.
        {"撤销完成", 86, ToolPicture::Undo},
        {"反审核", 86, ToolPicture::Undo},
        {"审核", 86, ToolPicture::Approve},
        // A caption outranks an index meant for something else.
        {"关闭", 21, ToolPicture::Close},
        {"刷新", ImgClose, ToolPicture::Refresh},
        // No known word: the index decides, else the numbered tile.
        {"一键替换", 11, ToolPicture::Tile},
        {"作废", ImgClose, ToolPicture::Close},
        {"", ImgRefresh, ToolPicture::Refresh},
        {"", 3, ToolPicture::Tile},
    };
    for (const Case& c : cases)
        EXPECT_EQ(toolPicture(c.index, QString::fromUtf8(c.caption)), c.expected) << c.caption << " / " << c.index;
}

TEST(ToolbarIcons, DrawingsAreSharedAndTilesStayPerIndex)
{
    // One drawing per kind whatever the index; tiles differ by index; out of range gives none.
    EXPECT_EQ(toolbarIcon(3, QStringLiteral("新增")).cacheKey(), toolbarIcon(12, QStringLiteral("增行")).cacheKey());
    EXPECT_NE(toolbarIcon(3).cacheKey(), toolbarIcon(4).cacheKey());
    EXPECT_NE(imageOf(toolbarIcon(3, QStringLiteral("新增"))), imageOf(toolbarIcon(3)));
    EXPECT_NE(imageOf(toolbarIcon(3, QStringLiteral("新增"))), imageOf(toolbarIcon(3, QStringLiteral("保存"))));
    EXPECT_TRUE(toolbarIcon(-1, QStringLiteral("新增")).isNull());
    EXPECT_TRUE(toolbarIcon(kToolImageCount, QStringLiteral("新增")).isNull());
}

TEST(ToolbarIcons, ToolBarButtonsTakeThePictureOfTheirCaption)
{
    ToolBar bar;
    QAction* save = bar.addButton(QStringLiteral("TBSave"), QStringLiteral("保存"), 7);
    QAction* odd = bar.addButton(QStringLiteral("TBOdd"), QStringLiteral("一键替换"), 11);
    QAction* bare = bar.addButton(QStringLiteral("TBBare"), QStringLiteral("保存"));
    EXPECT_EQ(imageOf(save->icon()), imageOf(toolbarIcon(0, QStringLiteral("保存"))));
    EXPECT_EQ(imageOf(odd->icon()), imageOf(toolbarIcon(11)));
    EXPECT_TRUE(bare->icon().isNull());
    EXPECT_EQ(save->property("ImageIndex").toInt(), 7);
}
