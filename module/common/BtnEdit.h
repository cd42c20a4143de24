#pragma once
// Code edits: a single-line edit that shows a name while CodeText keeps its code, with
// buttons inside its right edge. TBtnEditA has one button; TBtnEditC an up button (the
// screens open a picker with it) and a down button (they clear text and code with it).
#include "platform/ui/Controls.h"

#include <QPointer>

class QToolButton;

// The button part of TBtnEditA: one button filling the part.
class TSpinButton : public QWidget {
    Q_OBJECT
public:
    explicit TSpinButton(QWidget* parent = nullptr);
    QToolButton* upButton() const { return up_; }
    QWidget* FocusControl() const { return focus_; }
    void setFocusControl(QWidget* w) { focus_ = w; }

signals:
    void OnUpClick(QObject* sender);

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    virtual void layoutButtons();
    QToolButton* makeButton(const QIcon& glyph);

    QToolButton* up_;
    QPointer<QWidget> focus_;  // cleared when that control goes away
};

// The button part of TBtnEditC: the up button over the upper half, the down button below.
class TSpinButtonA : public TSpinButton {
    Q_OBJECT
public:
    explicit TSpinButtonA(QWidget* parent = nullptr);
    QToolButton* downButton() const { return down_; }

signals:
    void OnDownClick(QObject* sender);

protected:
    void layoutButtons() override;

private:
    QToolButton* down_;
};

class TBtnEditBase : public ui::Edit {
    Q_OBJECT
    Q_PROPERTY(QString CodeText MEMBER CodeText)
public:
    QString CodeText;
    TSpinButton* buttonPart() const { return part_; }
    // The least height that shows a line of the edit's font.
    int minimumEditHeight() const;

protected:
    TBtnEditBase(QWidget* parent, TSpinButton* part);
    void resizeEvent(QResizeEvent* e) override;
    void placeButtons();

    TSpinButton* part_;
};

class TBtnEditA : public TBtnEditBase {
    Q_OBJECT
public:
    explicit TBtnEditA(QWidget* parent = nullptr);
    void DoBtnClick();

signals:
    void OnBtnClick(TBtnEditA* sender);
};

class TBtnEditC : public TBtnEditBase {
    Q_OBJECT
public:
    explicit TBtnEditC(QWidget* parent = nullptr);
    TSpinButtonA* spinPart() const { return static_cast<TSpinButtonA*>(part_); }
    virtual void DoBtnUpClick();
    virtual void DoBtnDnClick();

signals:
    void OnBtnUpClick(TBtnEditC* sender);
    void OnBtnDnClick(TBtnEditC* sender);
};
