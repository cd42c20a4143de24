/*
 * Line edits with one or two small buttons inside their right edge. The edit owns a button part,
 * keeps it placed on every resize and reserves text margin for it. A click travels from the tool
 * button through the part's signal to the edit, which checks the sender and emits its own signal.
 * The buttons take no focus; a press hands it to the edit instead.
 */
#include "module/common/BtnEdit.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace {

constexpr int kPartWidth = 16;

// The single/up button's mark and the down button's arrow.
QIcon glyph(bool down)
{
    QPixmap pm(10, down ? 5 : 9);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 40, 40));
    QPainterPath path;
    if (down) {
        path.moveTo(1, 0);
        path.lineTo(9, 0);
        path.lineTo(5, 5);
    } else {
        for (int x : {1, 4, 7})
            path.addRect(x, 6, 2, 2);
    }
    path.closeSubpath();
    p.drawPath(path);
    return QIcon(pm);
}

}  // namespace

TSpinButton::TSpinButton(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    up_ = makeButton({});
    connect(up_, &QToolButton::clicked, this, [this] { emit OnUpClick(this); });
    resize(20, 25);
}

QToolButton* TSpinButton::makeButton(const QIcon& g)
{
    auto* b = new QToolButton(this);
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRaise(false);
    b->setIcon(g);
    b->setIconSize(QSize(10, 9));
    b->installEventFilter(this);
    b->show();
    return b;
}

bool TSpinButton::eventFilter(QObject* o, QEvent* e)
{
    // A press on a button moves the focus to the edit it belongs to.
    if (e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        // The focus moves on the press, so a field being left gets its focus-out before the click
        // is emitted on release. The event itself is passed on, or the button would not click.
        if (focus_ && focus_->isEnabled() && focus_->focusPolicy() != Qt::NoFocus && !focus_->hasFocus())
            focus_->setFocus(Qt::MouseFocusReason);
    }
    return QWidget::eventFilter(o, e);
}

void TSpinButton::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // The inner resize brings a new event at width 15, and that one does the layout, so this pass
    // stops here.
    if (width() < 15) {
        resize(15, height());
        return;
    }
    layoutButtons();
}

void TSpinButton::layoutButtons()
{
    up_->setGeometry(0, 0, width(), height());
}

TSpinButtonA::TSpinButtonA(QWidget* parent) : TSpinButton(parent)
{
    up_->setIcon(glyph(false));
    down_ = makeButton(glyph(true));
    down_->setIconSize(QSize(10, 5));
    connect(down_, &QToolButton::clicked, this, [this] { emit OnDownClick(this); });
    // Adding the second button does not resize this widget, so both are placed here explicitly.
    layoutButtons();
}

// Split at the middle, so a press on the lower half always reaches the down button.
void TSpinButtonA::layoutButtons()
{
    if (!down_)
        return;
    // The lower button takes the remainder, so an odd height leaves no gap: 25 splits into 12 and
    // 13.
    const int upHeight = height() / 2;
    up_->setGeometry(0, 0, width(), upHeight);
    down_->setGeometry(0, upHeight, width(), height() - upHeight);
}

TBtnEditBase::TBtnEditBase(QWidget* parent, TSpinButton* part) : ui::Edit(parent), part_(part)
{
    setProperty("controlKind", int(ui::ControlKind::CodeEdit));
    // The part is created without a parent; this makes the edit its owner. Reparenting also hides
    // a widget, hence the show() below.
    part_->setParent(this);
    part_->setFocusControl(this);
    part_->resize(kPartWidth, kPartWidth);
    part_->setCursor(Qt::ArrowCursor);
    part_->show();
    // Keeps the text clear of the part, which covers 16 pixels and stands 1 pixel off the right
    // edge.
    setTextMargins(0, 0, kPartWidth + 2, 0);
    placeButtons();
}

// With both font heights at 16 the result is 4 + 16 + 4 + 1 = 25. The quarter is an integer
// division.
int TBtnEditBase::minimumEditHeight() const
{
    const int fh = fontMetrics().height();
    const int sysFh = QFontMetrics(QWidget::font()).height();
    return 4 * 1 + fh + qMin(fh, sysFh) / 4 + 1;
}

void TBtnEditBase::resizeEvent(QResizeEvent* e)
{
    ui::Edit::resizeEvent(e);
    const int minH = minimumEditHeight();
    // As in the button part, growing the edit triggers another resize event, which places the
    // buttons at the final height.
    if (height() < minH) {
        resize(width(), minH);
        return;
    }
    placeButtons();
}

void TBtnEditBase::placeButtons()
{
    part_->setGeometry(width() - kPartWidth - 1, 1, kPartWidth, height() - 3);
}

TBtnEditA::TBtnEditA(QWidget* parent) : TBtnEditBase(parent, new TSpinButton)
{
    part_->upButton()->setIcon(glyph(false));
    connect(part_, &TSpinButton::OnUpClick, this, [this](QObject* from) {
        if (from == part_)
            DoBtnClick();
    });
}

// Passes the edit, not the inner part, so receivers can tell which field was clicked.
void TBtnEditA::DoBtnClick()
{
    emit OnBtnClick(this);
}

TBtnEditC::TBtnEditC(QWidget* parent) : TBtnEditBase(parent, new TSpinButtonA)
{
    connect(part_, &TSpinButton::OnUpClick, this, [this](QObject* from) {
        if (from == part_)
            DoBtnUpClick();
    });
    // The down signal belongs to TSpinButtonA, so it is connected through spinPart() rather than
    // the base pointer used above.
    connect(spinPart(), &TSpinButtonA::OnDownClick, this, [this](QObject* from) {
        if (from == part_)
            DoBtnDnClick();
    });
}

void TBtnEditC::DoBtnUpClick()
{
    emit OnBtnUpClick(this);
}

void TBtnEditC::DoBtnDnClick()
{
    emit OnBtnDnClick(this);
}
