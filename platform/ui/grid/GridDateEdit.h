#pragma once
// The editor of a grid's date cells: plain text the operator types in any usual form, and a
// calendar that drops down from the button at its right edge (or Alt+Down, F4).
#include <QDateTime>
#include <QLineEdit>

#include <functional>

class QCalendarWidget;
class QFrame;

namespace ui {

// A typed date: "2026-12-17", "2026/12/17", "2026.12.17", "2026-1-5", "20261217",
// "2026年12月17日", each optionally followed by a time "08:30" or "08:30:15" (after a blank or
// "T"). Anything else, blank text included, is invalid.
QDateTime readTypedDate(const QString& text);

// "“text”不是有效的日期！"
QString notADateMessage(const QString& text);

// The day a calendar opens on when its field is empty. The host sets the server's clock;
// without one it is this computer's date.
void setTodaySource(std::function<QDate()> source);
QDate today();

class GridDateEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit GridDateEdit(QWidget* parent = nullptr);

    bool isEmpty() const { return text().trimmed().isEmpty(); }
    // Blank text or a date readTypedDate takes.
    bool isReadable() const { return isEmpty() || readTypedDate(text()).isValid(); }
    // "" when blank, "yyyy-MM-dd" (with " HH:mm:ss" when a time was typed) when readable,
    // else the text as typed.
    QString dateText() const;
    void setDateText(const QString& text);

    void showCalendar();
    QCalendarWidget* calendar() const { return calendar_; }
    bool isCalendarShown() const;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void pick(const QDate& day);

    QFrame* popup_ = nullptr;
    QCalendarWidget* calendar_ = nullptr;
};

}  // namespace ui
