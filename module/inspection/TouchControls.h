#pragma once
// Controls of the touch-screen station: the tick box (a read-only edit that shows "√" or
// nothing and switches on a touch) and the captions of the defect buttons.
#include "platform/ui/Controls.h"

class TTickBox : public ui::Edit {
    Q_OBJECT
public:
    explicit TTickBox(QWidget* parent = nullptr);
    bool ticked() const;
    void setTicked(bool on);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* e) override;
};

// A label that reports touches (the length unit caption).
class TClickLabel : public ui::Label {
    Q_OBJECT
public:
    explicit TClickLabel(QWidget* parent = nullptr) : ui::Label(parent) {}

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* e) override;
};

// Bytes of a text as the station's fonts count them: a character outside ASCII takes 2.
int displayBytes(const QString& text);
// A defect button's caption: the name when it is at most 4 bytes long, otherwise its first
// 4 bytes (2 Chinese characters), a line break and the rest.
QString defectCaption(const QString& name);
