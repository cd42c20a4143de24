#include "platform/ui/Icons.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <utility>

namespace ui {

namespace {

constexpr int S = kToolImageSize;

const QColor kInk(50, 60, 75);
const QColor kBlue(30, 120, 200);
const QColor kGreen(40, 150, 60);
const QColor kRed(200, 50, 40);
const QColor kOrange(225, 130, 20);
const QColor kPaper(250, 250, 250);

QPen pen(const QColor& c, qreal w)
{
    return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A sheet with a folded corner, the base of several pictures.
void drawPage(QPainter& p, const QRectF& r)
{
    QPainterPath page;
    page.moveTo(r.left(), r.top());
    page.lineTo(r.right() - 4, r.top());
    page.lineTo(r.right(), r.top() + 4);
    page.lineTo(r.right(), r.bottom());
    page.lineTo(r.left(), r.bottom());
    page.closeSubpath();
    p.setPen(pen(kInk, 1.2));
    p.setBrush(kPaper);
    p.drawPath(page);
    p.drawLine(QPointF(r.right() - 4, r.top()), QPointF(r.right() - 4, r.top() + 4));
    p.drawLine(QPointF(r.right() - 4, r.top() + 4), QPointF(r.right(), r.top() + 4));
}

void drawArrowHead(QPainter& p, QPointF tip, QPointF dir, qreal size, const QColor& c)
{
    const QPointF n(-dir.y(), dir.x());
    QPainterPath head;
    head.moveTo(tip);
    head.lineTo(tip - dir * size + n * size * 0.8);
    head.lineTo(tip - dir * size - n * size * 0.8);
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(head);
}

void drawRefresh(QPainter& p)
{
    p.setPen(pen(kBlue, 3));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(4, 4, 16, 16), 30 * 16, 280 * 16);
    QPainterPath head;
    head.moveTo(20.5, 2.5);
    head.lineTo(21, 11);
    head.lineTo(13, 8);
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawPath(head);
}

void drawClose(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kRed);
    p.drawEllipse(QRectF(2, 2, 20, 20));
    p.setPen(pen(Qt::white, 3));
    p.drawLine(QPointF(8, 8), QPointF(16, 16));
    p.drawLine(QPointF(16, 8), QPointF(8, 16));
}

void drawAdd(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    p.drawEllipse(QRectF(2, 2, 20, 20));
    p.setPen(pen(Qt::white, 3.2));
    p.drawLine(QPointF(12, 6.5), QPointF(12, 17.5));
    p.drawLine(QPointF(6.5, 12), QPointF(17.5, 12));
}

void drawEdit(QPainter& p)
{
    // A pencil lying from the lower left to the upper right.
    p.save();
    p.translate(12, 12);
    p.rotate(-45);
    p.setPen(pen(kInk, 1));
    p.setBrush(QColor(245, 190, 40));
    p.drawRect(QRectF(-6, -3, 13, 6));
    p.setBrush(QColor(235, 120, 140));
    p.drawRect(QRectF(7, -3, 3.5, 6));
    QPainterPath tip;
    tip.moveTo(-6, -3);
    tip.lineTo(-11, 0);
    tip.lineTo(-6, 3);
    tip.closeSubpath();
    p.setBrush(QColor(240, 215, 170));
    p.drawPath(tip);
    p.setBrush(kInk);
    p.setPen(Qt::NoPen);
    QPainterPath lead;
    lead.moveTo(-9, -1.2);
    lead.lineTo(-11, 0);
    lead.lineTo(-9, 1.2);
    lead.closeSubpath();
    p.drawPath(lead);
    p.restore();
    p.setPen(pen(kInk, 1.2));
    p.drawLine(QPointF(3, 21.5), QPointF(12, 21.5));
}

void drawDelete(QPainter& p)
{
    // A waste bin, kept apart from the red close circle.
    const QColor body(110, 120, 135);
    p.setPen(pen(kInk, 1.2));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(4, 5, 16, 3), 1, 1);
    p.drawRect(QRectF(10, 2.5, 4, 2.5));
    QPainterPath bin;
    bin.moveTo(5.5, 8);
    bin.lineTo(18.5, 8);
    bin.lineTo(17, 21.5);
    bin.lineTo(7, 21.5);
    bin.closeSubpath();
    p.setBrush(QColor(170, 180, 195));
    p.drawPath(bin);
    p.setPen(pen(kInk, 1.2));
    for (qreal x : {9.5, 12.0, 14.5})
        p.drawLine(QPointF(x, 10.5), QPointF(x, 19));
}

void drawSave(QPainter& p)
{
    // A floppy disk.
    QPainterPath disk;
    disk.moveTo(3, 3);
    disk.lineTo(18, 3);
    disk.lineTo(21, 6);
    disk.lineTo(21, 21);
    disk.lineTo(3, 21);
    disk.closeSubpath();
    p.setPen(pen(QColor(20, 60, 120), 1.2));
    p.setBrush(QColor(50, 100, 180));
    p.drawPath(disk);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(210, 215, 225));
    p.drawRect(QRectF(7, 3.5, 10, 6));
    p.setBrush(QColor(20, 60, 120));
    p.drawRect(QRectF(13.5, 4.5, 2, 4));
    p.setBrush(kPaper);
    p.drawRect(QRectF(6, 13, 12, 7.5));
    p.setPen(pen(QColor(150, 160, 175), 1));
    p.drawLine(QPointF(8, 15.5), QPointF(16, 15.5));
    p.drawLine(QPointF(8, 18), QPointF(16, 18));
}

void drawPrint(QPainter& p)
{
    p.setPen(pen(kInk, 1.2));
    p.setBrush(kPaper);
    p.drawRect(QRectF(7, 2.5, 10, 7));
    p.setBrush(QColor(120, 130, 145));
    p.drawRoundedRect(QRectF(2.5, 8.5, 19, 9), 2, 2);
    p.setBrush(kPaper);
    p.drawRect(QRectF(7, 14, 10, 8));
    p.setPen(pen(QColor(150, 160, 175), 1));
    p.drawLine(QPointF(9, 17), QPointF(15, 17));
    p.drawLine(QPointF(9, 19.5), QPointF(15, 19.5));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 220, 90));
    p.drawEllipse(QRectF(17.5, 10.5, 2, 2));
}

void drawExport(QPainter& p)
{
    drawPage(p, QRectF(2.5, 2.5, 13, 19));
    p.setPen(pen(kGreen, 2.6));
    p.drawLine(QPointF(8, 12), QPointF(18, 12));
    drawArrowHead(p, QPointF(22.5, 12), QPointF(1, 0), 5, kGreen);
}

void drawImport(QPainter& p)
{
    drawPage(p, QRectF(8.5, 2.5, 13, 19));
    p.setPen(pen(kBlue, 2.6));
    p.drawLine(QPointF(1.5, 12), QPointF(11, 12));
    drawArrowHead(p, QPointF(16, 12), QPointF(1, 0), 5, kBlue);
}

void drawView(QPainter& p)
{
    // An eye.
    QPainterPath eye;
    eye.moveTo(1.5, 12);
    eye.quadTo(12, 1, 22.5, 12);
    eye.quadTo(12, 23, 1.5, 12);
    p.setPen(pen(kInk, 1.4));
    p.setBrush(kPaper);
    p.drawPath(eye);
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawEllipse(QPointF(12, 12), 4.5, 4.5);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(12, 12), 2, 2);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(13.5, 10.5), 1, 1);
}

void drawCopy(QPainter& p)
{
    drawPage(p, QRectF(2.5, 2.5, 12, 15));
    drawPage(p, QRectF(9.5, 7.5, 12, 15));
    p.setPen(pen(QColor(150, 160, 175), 1));
    for (qreal y : {12.5, 15.5, 18.5})
        p.drawLine(QPointF(12, y), QPointF(19, y));
}

void drawFilter(QPainter& p)
{
    // A funnel.
    QPainterPath funnel;
    funnel.moveTo(2.5, 3.5);
    funnel.lineTo(21.5, 3.5);
    funnel.lineTo(14, 12.5);
    funnel.lineTo(14, 20);
    funnel.lineTo(10, 22);
    funnel.lineTo(10, 12.5);
    funnel.closeSubpath();
    p.setPen(pen(QColor(20, 60, 120), 1.3));
    p.setBrush(kBlue);
    p.drawPath(funnel);
}

void drawSearch(QPainter& p)
{
    // A magnifying glass.
    p.setPen(pen(kInk, 4));
    p.drawLine(QPointF(15, 15), QPointF(21, 21));
    p.setPen(pen(kInk, 2.2));
    p.setBrush(QColor(200, 225, 250));
    p.drawEllipse(QPointF(10, 10), 6.5, 6.5);
}

void drawAttach(QPainter& p)
{
    // A paper clip.
    QPainterPath clip;
    clip.moveTo(15, 7);
    clip.lineTo(15, 17);
    clip.arcTo(QRectF(9, 14, 6, 6), 0, -180);
    clip.lineTo(9, 5);
    clip.arcTo(QRectF(9, 1.5, 9, 7), 180, -180);
    clip.lineTo(18, 18);
    clip.arcTo(QRectF(6, 13, 12, 10), 0, -180);
    clip.lineTo(6, 8);
    p.setPen(pen(QColor(90, 100, 115), 1.8));
    p.setBrush(Qt::NoBrush);
    p.drawPath(clip);
}

void drawCheck(QPainter& p, const QColor& c, qreal width, qreal scale, QPointF at)
{
    p.setPen(pen(c, width));
    p.setBrush(Qt::NoBrush);
    QPainterPath tick;
    tick.moveTo(at + QPointF(-7, 0.5) * scale);
    tick.lineTo(at + QPointF(-2.5, 5) * scale);
    tick.lineTo(at + QPointF(7, -5.5) * scale);
    p.drawPath(tick);
}

void drawApprove(QPainter& p)
{
    drawCheck(p, kGreen, 3.6, 1.2, QPointF(12, 12.5));
}

void drawUndo(QPainter& p)
{
    // A hooked arrow turning back to the left.
    QPainterPath hook;
    hook.moveTo(7, 9);
    hook.lineTo(14, 9);
    hook.arcTo(QRectF(8, 9, 12, 11), 90, -180);
    hook.lineTo(9, 20);
    p.setPen(pen(kOrange, 3));
    p.setBrush(Qt::NoBrush);
    p.drawPath(hook);
    drawArrowHead(p, QPointF(1.5, 9), QPointF(-1, 0), 6, kOrange);
}

void drawPick(QPainter& p)
{
    // A ticked box: choosing from a list rather than approving a document.
    p.setPen(pen(kInk, 1.4));
    p.setBrush(kPaper);
    p.drawRoundedRect(QRectF(3, 5, 15, 15), 2, 2);
    drawCheck(p, kBlue, 3, 1.0, QPointF(13, 10.5));
}

void drawTile(QPainter& p, int index)
{
    // A hue per index keeps neighbouring buttons apart.
    const QColor c = QColor::fromHsv((index * 47) % 360, 90, 215);
    p.setPen(QPen(c.darker(140), 1));
    p.setBrush(c);
    p.drawRoundedRect(QRectF(2.5, 2.5, 19, 19), 4, 4);
    QFont f = p.font();
    f.setPixelSize(9);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(QRect(0, 0, S, S), Qt::AlignCenter, QString::number(index));
}

QPixmap draw(ToolPicture picture, int index)
{
    QPixmap pm(S, S);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    switch (picture) {
    case ToolPicture::Tile: drawTile(p, index); break;
    case ToolPicture::Refresh: drawRefresh(p); break;
    case ToolPicture::Close: drawClose(p); break;
    case ToolPicture::Add: drawAdd(p); break;
    case ToolPicture::Edit: drawEdit(p); break;
    case ToolPicture::Delete: drawDelete(p); break;
    case ToolPicture::Save: drawSave(p); break;
    case ToolPicture::Print: drawPrint(p); break;
    case ToolPicture::Export: drawExport(p); break;
    case ToolPicture::Import: drawImport(p); break;
    case ToolPicture::View: drawView(p); break;
    case ToolPicture::Copy: drawCopy(p); break;
    case ToolPicture::Filter: drawFilter(p); break;
    case ToolPicture::Search: drawSearch(p); break;
    case ToolPicture::Attach: drawAttach(p); break;
    case ToolPicture::Approve: drawApprove(p); break;
    case ToolPicture::Undo: drawUndo(p); break;
    case ToolPicture::Pick: drawPick(p); break;
    }
    return pm;
}

// Action words of captions. Where two start at the same place the earlier entry wins.
const std::pair<const char16_t*, ToolPicture> kWords[] = {
    {u"反审核", ToolPicture::Undo},
    {u"撤销", ToolPicture::Undo},
    {u"取消", ToolPicture::Undo},
    {u"关闭", ToolPicture::Close},
    {u"退出", ToolPicture::Close},
    {u"刷新", ToolPicture::Refresh},
    {u"新增", ToolPicture::Add},
    {u"增行", ToolPicture::Add},
    {u"增加", ToolPicture::Add},
    {u"修改", ToolPicture::Edit},
    {u"编辑", ToolPicture::Edit},
    {u"删除", ToolPicture::Delete},
    {u"删行", ToolPicture::Delete},
    {u"保存", ToolPicture::Save},
    {u"打印", ToolPicture::Print},
    {u"预览", ToolPicture::Print},
    {u"导出", ToolPicture::Export},
    {u"导入", ToolPicture::Import},
    {u"查看", ToolPicture::View},
    {u"详细", ToolPicture::View},
    {u"复制", ToolPicture::Copy},
    {u"过滤", ToolPicture::Filter},
    {u"查询", ToolPicture::Search},
    {u"查找", ToolPicture::Search},
    {u"附件", ToolPicture::Attach},
    {u"选择", ToolPicture::Pick},
    {u"完成", ToolPicture::Approve},
    {u"审核", ToolPicture::Approve},
    {u"确认", ToolPicture::Approve},
    {u"确定", ToolPicture::Approve},
};

}  // namespace

ToolPicture toolPicture(int index, const QString& caption)
{
    qsizetype best = -1;
    ToolPicture picture = ToolPicture::Tile;
    for (const auto& [word, kind] : kWords) {
        const qsizetype at = caption.indexOf(QString::fromUtf16(word));
        if (at >= 0 && (best < 0 || at < best)) {
            best = at;
            picture = kind;
        }
    }
    if (best >= 0)
        return picture;
    if (index == ImgRefresh)
        return ToolPicture::Refresh;
    if (index == ImgClose)
        return ToolPicture::Close;
    return ToolPicture::Tile;
}

QIcon toolbarIcon(int index, const QString& caption)
{
    if (index < 0 || index >= kToolImageCount)
        return {};
    const ToolPicture picture = toolPicture(index, caption);
    // Tiles are keyed by index, drawings by kind past the index range, so each is drawn once.
    const int key = picture == ToolPicture::Tile ? index : kToolImageCount + static_cast<int>(picture);
    static QHash<int, QIcon> cache;
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.insert(key, QIcon(draw(picture, index)));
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
