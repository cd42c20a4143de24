#include "platform/ui/Icons.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace ui {

namespace {

constexpr int S = kToolImageSize;

void drawRefresh(QPainter& p)
{
    p.setPen(QPen(QColor(30, 120, 200), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(4, 4, 16, 16), 30 * 16, 280 * 16);
    QPainterPath head;
    head.moveTo(20.5, 2.5);
    head.lineTo(21, 11);
    head.lineTo(13, 8);
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 120, 200));
    p.drawPath(head);
}

void drawClose(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 50, 40));
    p.drawEllipse(QRectF(2, 2, 20, 20));
    p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 8), QPointF(16, 16));
    p.drawLine(QPointF(16, 8), QPointF(8, 16));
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

QPixmap draw(int index)
{
    QPixmap pm(S, S);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    switch (index) {
    case ImgRefresh:
        drawRefresh(p);
        break;
    case ImgClose:
        drawClose(p);
        break;
    default:
        drawTile(p, index);
        break;
    }
    return pm;
}

}  // namespace

QIcon toolbarIcon(int index)
{
    if (index < 0 || index >= kToolImageCount)
        return {};
    static QHash<int, QIcon> cache;
    auto it = cache.find(index);
    if (it == cache.end())
        it = cache.insert(index, QIcon(draw(index)));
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
