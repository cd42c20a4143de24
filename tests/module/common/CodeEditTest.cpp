/*
 * Drives the edits with built-in buttons and the draggable panel through mouse and key events, as
 * an operator would. The edit tests click points of the button part and watch which signal fires,
 * while handlers fill the visible text and the separate CodeText. The panel test sends press, move
 * and release in global coordinates, in that order, and checks where the parent or the window ends
 * up. Widgets created with new belong to the form on the stack, which deletes them when the test
 * ends.
 */
#include "module/common/BtnEdit.h"
#include "module/common/MovePanel.h"
#include "platform/ui/Form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>
#include <QTest>
#include <QToolButton>

namespace {

// Presses the left button at a point of the button part, as the operator does.
void clickPart(TSpinButton* part, QPoint at)
{
    // The click goes to the child lying under the point, with the point mapped into that child,
    // because QTest delivers the event straight to the widget it is given.
    QWidget* target = part->childAt(at);
    // A failed ASSERT leaves this helper alone; the calling test runs on and fails at its own
    // expectations.
    ASSERT_NE(target, nullptr);
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(part, at));
}

void mouse(QWidget* w, QEvent::Type type, QPoint global, Qt::MouseButtons held)
{
    // The local point is worked out anew for each event, since a drag moves the widget under a
    // pointer that is given in global coordinates.
    const QPoint local = w->mapFromGlobal(global);
    QMouseEvent e(type, QPointF(local), QPointF(global), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

}  // namespace

TEST(CodeEdit, SingleButtonFiresWithTheEditAsSenderAndCodeTextStaysApart)
{
    QWidget form;
    auto* edit = new TBtnEditA(&form);
    edit->setGeometry(10, 10, 140, 24);
    form.show();
    TBtnEditA* from = nullptr;
    QObject::connect(edit, &TBtnEditA::OnBtnClick, [&](TBtnEditA* s) {
        from = s;
        s->setText(QStringLiteral("上海纺织"));  // what a picker does
        s->CodeText = QStringLiteral("KH001");
    });
    clickPart(edit->buttonPart(), {8, 8});
    EXPECT_EQ(from, edit);
    // Focus can be demanded just when the window is active, which some platforms do not grant to a
    // test window.
    EXPECT_TRUE(edit->hasFocus() || !form.isActiveWindow());
    EXPECT_EQ(edit->text(), QStringLiteral("上海纺织"));
    // CodeText was written as a plain member above and is read here through the property system,
    // so both ways must reach the same value.
    EXPECT_EQ(edit->property("CodeText").toString(), QStringLiteral("KH001"));
    EXPECT_EQ(ui::kindOf(edit), ui::ControlKind::CodeEdit);
    // The button sits inside the right edge and the text stops before it.
    const QRect part = edit->buttonPart()->geometry();
    // QRect::right() is the last column inside the rectangle: in an edit 140 wide the part ends at
    // column 138 and leaves column 139 free for the border.
    EXPECT_EQ(part.right(), edit->width() - 2);
    EXPECT_GE(edit->textMargins().right(), part.width());
}

TEST(CodeEdit, UpperHalfPicksLowerHalfClearsAndReadOnlyButtonsStillFire)
{
    QWidget form;
    auto* edit = new TBtnEditC(&form);
    edit->setGeometry(10, 10, 140, 24);
    form.show();
    int ups = 0, downs = 0;
    QObject::connect(edit, &TBtnEditC::OnBtnUpClick, [&](TBtnEditC* s) {
        ++ups;
        s->setText(QStringLiteral("中国银行"));
        s->CodeText = QStringLiteral("BK01");
    });
    QObject::connect(edit, &TBtnEditC::OnBtnDnClick, [&](TBtnEditC* s) {
        ++downs;
        s->clear();
        s->CodeText.clear();
    });
    TSpinButton* part = edit->buttonPart();
    const int h = part->height();
    clickPart(part, {5, 1});
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(edit->CodeText, QStringLiteral("BK01"));
    // The middle row already belongs to the lower half. With h = 21 the clicks land on rows 10, 15
    // and 20, and ups must stay at 1 for all three.
    for (int y : {h / 2, h * 3 / 4, h - 1}) {
        clickPart(part, {5, y});
        EXPECT_EQ(ups, 1) << y;
    }
    EXPECT_EQ(downs, 3);
    EXPECT_EQ(edit->text(), QString());
    EXPECT_EQ(edit->CodeText, QString());

    edit->setReadOnly(true);
    // Read-only stops the paste and cut keys below, but not setText from code, so the button
    // handlers can still change the text.
    edit->setText(QStringLiteral("保留"));
    QApplication::clipboard()->setText(QStringLiteral("粘贴"));
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), QStringLiteral("保留"));
    clickPart(part, {5, 1});
    clickPart(part, {5, h - 2});
    EXPECT_EQ(ups, 2);
    EXPECT_EQ(downs, 4);
}

TEST(CodeEdit, TooLowAnEditGrowsToItsMinimumHeight)
{
    QWidget form;
    auto* edit = new TBtnEditA(&form);
    form.show();
    edit->resize(120, 5);
    // Pending events are handled first, so the check also holds if the growth is posted instead of
    // done at once.
    QApplication::processEvents();
    EXPECT_EQ(edit->height(), edit->minimumEditHeight());
    EXPECT_GT(edit->minimumEditHeight(), edit->fontMetrics().height());
    edit->resize(120, 40);
    EXPECT_EQ(edit->height(), 40);
    // The button part is three pixels lower than the edit: 40 gives 37.
    EXPECT_EQ(edit->buttonPart()->height(), 37);
}

TEST(MovePanel, DraggingMovesItsParentPanelOrTheWholeWindow)
{
    ui::Form form;
    form.setGeometry(100, 100, 400, 300);
    auto* box = new ui::Panel(&form);
    box->setGeometry(50, 50, 200, 100);
    auto* inner = new TMovePanel(box);
    inner->setGeometry(0, 0, 200, 20);
    auto* onForm = new TMovePanel(&form);
    onForm->setGeometry(0, 250, 400, 20);
    form.show();

    int downs = 0, moves = 0, ups = 0;
    QObject::connect(inner, &TMovePanel::OnMouseDown, [&] { ++downs; });
    QObject::connect(inner, &TMovePanel::OnMouseMove, [&] { ++moves; });
    QObject::connect(inner, &TMovePanel::OnMouseUp, [&] { ++ups; });

    const QPoint start = inner->mapToGlobal(QPoint(10, 10));
    mouse(inner, QEvent::MouseButtonPress, start, Qt::LeftButton);
    EXPECT_TRUE(inner->dragging());
    mouse(inner, QEvent::MouseMove, start + QPoint(15, 7), Qt::LeftButton);
    // Both moves are measured from the press point. The box goes from (50, 50) by the last offset
    // (20, 10) to (70, 60); adding up the two offsets would give (85, 67).
    mouse(inner, QEvent::MouseMove, start + QPoint(20, 10), Qt::LeftButton);
    EXPECT_EQ(box->pos(), QPoint(70, 60));
    mouse(inner, QEvent::MouseButtonRelease, start + QPoint(20, 10), Qt::NoButton);
    EXPECT_FALSE(inner->dragging());
    // Without tracking, Qt drops a move that has no button held, and the third OnMouseMove counted
    // below would not arrive.
    inner->setMouseTracking(true);
    mouse(inner, QEvent::MouseMove, start + QPoint(40, 40), Qt::NoButton);
    EXPECT_EQ(box->pos(), QPoint(70, 60));  // released: no more dragging
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(moves, 3);
    EXPECT_EQ(ups, 1);

    // Read after show(), since the window system may have placed the window elsewhere than
    // setGeometry asked.
    const QPoint formPos = form.pos();
    const QPoint g = onForm->mapToGlobal(QPoint(5, 5));
    mouse(onForm, QEvent::MouseButtonPress, g, Qt::LeftButton);
    mouse(onForm, QEvent::MouseMove, g + QPoint(-30, 25), Qt::LeftButton);
    mouse(onForm, QEvent::MouseButtonRelease, g + QPoint(-30, 25), Qt::NoButton);
    EXPECT_EQ(form.pos(), formPos + QPoint(-30, 25));
}
