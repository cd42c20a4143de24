/*
 * A line edit for dates with a drop-down calendar. The text is the only state: showCalendar()
 * parses it to choose the day to open at, pick() writes the chosen day back, and dateText()
 * normalises it on reading. All three rely on readTypedDate(), which returns an invalid value for
 * text it cannot read. The current day comes from today(), whose source can be replaced for the
 * whole program.
 */
#include "platform/ui/grid/GridDateEdit.h"

#include "platform/ui/Controls.h"

#include <QCalendarWidget>
#include <QFrame>
#include <QKeyEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QScreen>
#include <QVBoxLayout>

namespace ui {

namespace {

std::function<QDate()>& todaySource()
{
    static std::function<QDate()> source;
    return source;
}

QIcon dropDownIcon()
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 60, 60));
    p.drawPolygon(QPolygonF({QPointF(4, 6), QPointF(12, 6), QPointF(8, 11)}));
    return QIcon(pm);
}

}  // namespace

QDateTime readTypedDate(const QString& text)
{
    // Groups 1 to 3 hold a separated date such as 2024-3-5, groups 4 and 5 the month and day of a
    // compact one such as 20240305, groups 6 to 8 an optional time. The two separators need not
    // match, and a fraction of a second is accepted but dropped.
    static const QRegularExpression re(QStringLiteral(
        R"(^(\d{4})(?:[-/.年](\d{1,2})[-/.月](\d{1,2})日?|(\d{2})(\d{2}))(?:[ T]+(\d{1,2}):(\d{2})(?::(\d{2})(?:\.\d{1,3})?)?)?$)"));
    const QRegularExpressionMatch m = re.match(text.trimmed());
    if (!m.hasMatch())
        return {};
    const int year = m.captured(1).toInt();
    const bool compact = m.capturedLength(4) > 0;
    const QDate day(year, m.captured(compact ? 4 : 2).toInt(), m.captured(compact ? 5 : 3).toInt());
    // Before 1900 lies the empty date of the date edits, and no date of this trade.
    if (!day.isValid() || year < 1900)
        return {};
    QTime time(0, 0);
    // Missing seconds read as 0, so 9:30 becomes 09:30:00; an impossible time such as 25:00
    // rejects the whole text, not just the time.
    if (m.capturedLength(6) > 0) {
        time = QTime(m.captured(6).toInt(), m.captured(7).toInt(), m.captured(8).toInt());
        if (!time.isValid())
            return {};
    }
    return QDateTime(day, time);
}

QString notADateMessage(const QString& text)
{
    return QStringLiteral("“%1”不是有效的日期！").arg(text.trimmed());
}

void setTodaySource(std::function<QDate()> source)
{
    todaySource() = std::move(source);
}

QDate today()
{
    const auto& source = todaySource();
    // Without a source, or when it returns an invalid date, the system clock decides.
    const QDate d = source ? source() : QDate();
    return d.isValid() ? d : QDate::currentDate();
}

GridDateEdit::GridDateEdit(QWidget* parent) : QLineEdit(parent)
{
    QAction* drop = addAction(dropDownIcon(), QLineEdit::TrailingPosition);
    drop->setObjectName(QStringLiteral("calendarButton"));
    connect(drop, &QAction::triggered, this, &GridDateEdit::showCalendar);

    // A child of the edit, so a grid does not take the pop-up's focus for leaving the cell.
    popup_ = new QFrame(this, Qt::Popup);
    popup_->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(popup_);
    layout->setContentsMargins(1, 1, 1, 1);
    calendar_ = new QCalendarWidget(popup_);
    calendar_->setObjectName(QStringLiteral("calendar"));
    calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    layout->addWidget(calendar_);
    // One double-click can emit both signals; running pick() twice with the same day leaves the
    // same text.
    connect(calendar_, &QCalendarWidget::clicked, this, &GridDateEdit::pick);
    connect(calendar_, &QCalendarWidget::activated, this, &GridDateEdit::pick);
}

QString GridDateEdit::dateText() const
{
    if (isEmpty())
        return {};
    // Unreadable text is returned trimmed instead of empty, so the caller can still tell it from
    // no date. Midnight counts as no time: a typed 0:00 is left out of the result.
    const QDateTime dt = readTypedDate(text());
    if (!dt.isValid())
        return text().trimmed();
    const QString day = dt.date().toString(QString::fromLatin1(kDateFormat));
    return dt.time() == QTime(0, 0) ? day : day + dt.time().toString(QStringLiteral(" HH:mm:ss"));
}

void GridDateEdit::setDateText(const QString& text)
{
    setText(text.trimmed());
}

bool GridDateEdit::isCalendarShown() const
{
    return popup_->isVisible();
}

void GridDateEdit::showCalendar()
{
    const QDateTime typed = readTypedDate(text());
    const QDate day = typed.isValid() ? typed.date() : today();
    calendar_->setSelectedDate(day);
    calendar_->setCurrentPage(day.year(), day.month());
    // The size must be settled before the placement below uses the pop-up's height and width.
    popup_->adjustSize();
    QPoint at = mapToGlobal(QPoint(0, height()));
    if (const QScreen* s = screen()) {
        const QRect room = s->availableGeometry();
        // Flips the pop-up above the edit when it would pass the bottom of the screen: with the
        // room ending at 1079, an edit from 976 to 1000 and a pop-up 200 high, 1200 is too low, so
        // it opens at 776.
        if (at.y() + popup_->height() > room.bottom())
            at.setY(mapToGlobal(QPoint(0, 0)).y() - popup_->height());
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // requires; a pop-up wider than the screen starts at its left edge.
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - popup_->width())));
    }
    popup_->move(at);
    popup_->show();
    calendar_->setFocus(Qt::PopupFocusReason);
}

void GridDateEdit::pick(const QDate& day)
{
    // A time typed before stays with the day picked.
    const QDateTime typed = readTypedDate(text());
    QString t = day.toString(QString::fromLatin1(kDateFormat));
    // Text that cannot be read is replaced entirely by the day.
    if (typed.isValid() && typed.time() != QTime(0, 0))
        t += typed.time().toString(QStringLiteral(" HH:mm:ss"));
    setText(t);
    popup_->hide();
    setFocus(Qt::PopupFocusReason);
}

void GridDateEdit::resizeEvent(QResizeEvent* e)
{
    QLineEdit::resizeEvent(e);
    // In a narrow column the editor reaches over the next cell rather than hide the first
    // digits of the date behind its button.
    const int need = fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00")) + height() + 12;
    // This resize triggers another resize event, but by then the width equals need, so it ends
    // there.
    if (width() < need)
        resize(need, height());
}

void GridDateEdit::keyPressEvent(QKeyEvent* e)
{
    // Returning here keeps the opening keys from the line edit's own handling.
    if (e->key() == Qt::Key_F4 || ((e->modifiers() & Qt::AltModifier) && e->key() == Qt::Key_Down)) {
        showCalendar();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

}  // namespace ui
