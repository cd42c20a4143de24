#include "platform/ui/Icons.h"

#include "platform/devices/HostFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include <utility>

namespace ui {

namespace {

// The theme's 22-pixel action pictures, drawn for toolbars; the copy beside the host holds
// the same files.
const QString kThemeFolder = QStringLiteral("/usr/share/icons/breeze/actions/22");
constexpr int kDrawnSize = 22;

// The picture of each index the screens use, as their captions there say.
const std::pair<int, const char*> kIndexIcons[] = {
    {3, "list-add"},             // 新增, 增行
    {4, "document-print"},       // 打印, 打印标签
    {7, "document-save"},        // 保存, 到货确定
    {ImgRefresh, "view-refresh"},
    {11, "document-edit"},       // 修改, 编辑
    {12, "view-task"},           // 选择
    {17, "edit-delete"},         // 删除, 删行
    {20, "view-filter"},         // 过滤
    {21, "view-task"},           // 选择 of the pickers
    {24, "edit-select-all"},     // 全选
    {25, "edit-select-none"},    // 全弃
    {36, "document-export"},     // 导出
    {41, "dialog-ok-apply"},     // 完成, 审核, 确定
    {ImgClose, "window-close"},
    {57, "edit-copy"},           // 复制
    {58, "document-preview"},    // 查看
    {86, "edit-undo"},           // 撤销完成, 撤销审核
    {98, "mail-attachment"},     // 附件
};
// Indexes no screen uses.
const char* const kOtherIndexIcon = "system-run";

// Action words of captions. Where two start at the same place the earlier entry wins.
const std::pair<const char16_t*, const char*> kWords[] = {
    {u"反审核", "edit-undo"},
    {u"撤销", "edit-undo"},
    {u"取消", "edit-undo"},
    {u"关闭", "window-close"},
    {u"退出", "window-close"},
    {u"刷新", "view-refresh"},
    {u"新增", "list-add"},
    {u"增行", "list-add"},
    {u"增加", "list-add"},
    {u"添加", "list-add"},
    {u"修改", "document-edit"},
    {u"编辑", "document-edit"},
    {u"删除", "edit-delete"},
    {u"删行", "edit-delete"},
    {u"作废", "dialog-cancel"},
    {u"保存", "document-save"},
    {u"打包码单", "document-print"},
    {u"打印", "document-print"},
    {u"预览", "document-print"},
    {u"导出", "document-export"},
    {u"导入", "document-import"},
    {u"查看", "document-preview"},
    {u"详细", "document-preview"},
    {u"复制", "edit-copy"},
    {u"过滤", "view-filter"},
    {u"查询", "edit-find"},
    {u"查找", "edit-find"},
    {u"替换", "edit-find-replace"},
    {u"附件", "mail-attachment"},
    {u"全选", "edit-select-all"},
    {u"全弃", "edit-select-none"},
    {u"选择", "view-task"},
    {u"扫描", "view-barcode"},
    {u"打包", "archive-insert"},
    {u"转单", "exchange-positions"},
    {u"换缸", "exchange-positions"},
    {u"疵点", "tools-report-bug"},
    {u"标签", "tag"},
    {u"系数", "format-number-percent"},
    {u"设置", "configure"},
    {u"完成", "dialog-ok-apply"},
    {u"审核", "dialog-ok-apply"},
    {u"确认", "dialog-ok-apply"},
    {u"确定", "dialog-ok-apply"},
};

const char* indexIcon(int index)
{
    for (const auto& [i, name] : kIndexIcons)
        if (i == index)
            return name;
    return kOtherIndexIcon;
}

// The picture drawn at 22 pixels in the middle of the 24-pixel button image (and twice that
// for high-density screens), so the theme's pixel grid stays sharp.
QIcon render(const QString& file)
{
    if (file.isEmpty())
        return {};
    QSvgRenderer svg(file);
    if (!svg.isValid())
        return {};
    QIcon icon;
    for (int scale : {1, 2}) {
        QPixmap pm(kToolImageSize * scale, kToolImageSize * scale);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        const qreal margin = (kToolImageSize - kDrawnSize) * scale / 2.0;
        svg.render(&p, QRectF(margin, margin, kDrawnSize * scale, kDrawnSize * scale));
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

}  // namespace

QString toolIconName(int index, const QString& caption)
{
    if (index < 0 || index >= kToolImageCount)
        return {};
    qsizetype best = -1;
    const char* name = nullptr;
    for (const auto& [word, icon] : kWords) {
        const qsizetype at = caption.indexOf(QString::fromUtf16(word));
        if (at >= 0 && (best < 0 || at < best)) {
            best = at;
            name = icon;
        }
    }
    return QString::fromLatin1(name ? name : indexIcon(index));
}

QStringList toolIconNames()
{
    QStringList names;
    for (const auto& [index, name] : kIndexIcons)
        names << QString::fromLatin1(name);
    names << QString::fromLatin1(kOtherIndexIcon);
    for (const auto& [word, name] : kWords)
        names << QString::fromLatin1(name);
    names.removeDuplicates();
    return names;
}

QString toolIconFile(const QString& name)
{
    const QString file = name + QStringLiteral(".svg");
    for (const QString& folder : {devices::hostPath(QStringLiteral("Icons")), kThemeFolder}) {
        const QString path = QDir(folder).filePath(file);
        if (QFileInfo::exists(path))
            return path;
    }
    return {};
}

QIcon toolbarIcon(int index, const QString& caption)
{
    const QString name = toolIconName(index, caption);
    if (name.isEmpty())
        return {};
    static QHash<QString, QIcon> cache;
    auto it = cache.find(name);
    if (it == cache.end())
        it = cache.insert(name, render(toolIconFile(name)));
    return *it;
}

QIcon ellipsisIcon()
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 60, 60));
    for (int x : {3, 7, 11})
        p.drawRect(x, 10, 2, 2);
    return QIcon(pm);
}

}  // namespace ui
