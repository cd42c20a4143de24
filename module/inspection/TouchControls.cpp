/*
 * Turns a read-only edit and a label into touch targets and shapes the captions of the defect
 * buttons. The tick lives in the box's text alone, which is why ticked() and setTicked() share
 * kTick; a left press only emits clicked() and leaves the text as it is.
 */
#include "module/inspection/TouchControls.h"

#include <QMouseEvent>

namespace {
const QString kTick = QStringLiteral("√");
}

TTickBox::TTickBox(QWidget* parent) : ui::Edit(parent)
{
    setReadOnly(true);
    setAlignment(Qt::AlignCenter);
    setFocusPolicy(Qt::StrongFocus);
}

bool TTickBox::ticked() const
{
    return text() == kTick;
}

void TTickBox::setTicked(bool on)
{
    setText(on ? kTick : QString());
}

void TTickBox::mousePressEvent(QMouseEvent* e)
{
    ui::Edit::mousePressEvent(e);
    if (e->button() == Qt::LeftButton)
        emit clicked();
}

void TClickLabel::mousePressEvent(QMouseEvent* e)
{
    ui::Label::mousePressEvent(e);
    if (e->button() == Qt::LeftButton)
        emit clicked();
}

int displayBytes(const QString& text)
{
    int n = 0;
    for (const QChar c : text)
        if (!c.isLowSurrogate())
            n += c.unicode() < 0x80 ? 1 : 2;
    return n;
}

QString defectCaption(const QString& name)
{
    if (displayBytes(name) <= 4)
        return name;
    int bytes = 0;
    int i = 0;
    // Stops before the character that would pass 4 bytes: "A断经" counts 5, so it splits after "A断",
    // at 3. A surrogate pair advances two units, so the break never parts it.
    while (i < name.size()) {
        const int w = name[i].unicode() < 0x80 ? 1 : 2;
        const int len = name[i].isHighSurrogate() && i + 1 < name.size() ? 2 : 1;
        if (bytes + w > 4)
            break;
        bytes += w;
        i += len;
    }
    if (i == 0)
        i = name[0].isHighSurrogate() && name.size() > 1 ? 2 : 1;
    return name.left(i) + QLatin1Char('\n') + name.mid(i);
}
