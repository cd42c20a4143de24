/*
 * Adapts Qt widgets into the controls that screens are built from. Each control's constructor
 * stamps its kind as a dynamic property, and kindOf reads it back, for instance when
 * directControls picks a container's children. Tag and Hint use the same property mechanism, so
 * they need no common base class. The remaining code changes Qt's behaviour where screens need it:
 * dates that can be empty, numbers checked when editing ends, a date with an optional check box,
 * and toolbar buttons found by name.
 */
#include "platform/ui/Controls.h"

#include "platform/data/Number.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Icons.h"

#include <QAction>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QLocale>
#include <QRegularExpression>
#include <QPainter>
#include <QToolButton>

#include <limits>

namespace ui {

namespace {
constexpr const char* kTag = "Tag";
constexpr const char* kHint = "Hint";
constexpr const char* kKind = "controlKind";

void markKind(QObject* o, ControlKind k)
{
    // Stored as a plain int, the form kindOf converts back, so a class can declare its kind
    // without registering the enum with Qt.
    o->setProperty(kKind, int(k));
}
}  // namespace

int tag(const QObject* o)
{
    // A missing property converts to 0, so an untagged object and one tagged 0 look the same to
    // callers.
    return o ? o->property(kTag).toInt() : 0;
}

void setTag(QObject* o, int t)
{
    o->setProperty(kTag, t);
}

QString hint(const QObject* o)
{
    return o ? o->property(kHint).toString() : QString();
}

void setHint(QObject* o, const QString& h)
{
    o->setProperty(kHint, h);
}

ControlKind kindOf(const QObject* o)
{
    if (!o)
        return ControlKind::Other;
    const QVariant k = o->property(kKind);
    return k.isValid() ? ControlKind(k.toInt()) : ControlKind::Other;
}

QList<QWidget*> directControls(QWidget* container)
{
    // Controls of a scroll box sit one level deeper, in its inner widget. The box's own children
    // are Qt's viewport and scroll bar parts.
    if (auto* sb = qobject_cast<ScrollBox*>(container); sb && sb->contents())
        container = sb->contents();
    QList<QWidget*> out;
    // The name and kind tests together keep out helper widgets. The inner widget of a ScrollBox,
    // for example, has the name "contents" but no kind. isWidgetType also makes the static_cast
    // below valid.
    for (QObject* c : container->children())
        if (c->isWidgetType() && !c->objectName().isEmpty() && kindOf(c) != ControlKind::Other)
            out.append(static_cast<QWidget*>(c));
    return out;
}

void unlimitLength(QLineEdit* e)
{
    // A combo box that is not editable has no line edit, so null arrives here in normal use.
    if (e)
        e->setMaxLength(std::numeric_limits<int>::max());
}

Edit::Edit(QWidget* parent) : QLineEdit(parent)
{
    markKind(this, ControlKind::Edit);
    unlimitLength(this);
}

Memo::Memo(QWidget* parent) : QPlainTextEdit(parent)
{
    markKind(this, ControlKind::Memo);
}

RichEdit::RichEdit(QWidget* parent) : QTextEdit(parent)
{
    markKind(this, ControlKind::RichEdit);
    // Pasted formatting is dropped on entry; text() returns plain text only, so it would not
    // survive reading the value anyway.
    setAcceptRichText(false);
}

CheckBox::CheckBox(QWidget* parent) : QCheckBox(parent)
{
    markKind(this, ControlKind::CheckBox);
}

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent)
{
    markKind(this, ControlKind::ComboBox);
    // Pressing Enter on free text must not add it to the list of choices.
    setInsertPolicy(QComboBox::NoInsert);
}

void ComboBox::setEditable(bool on)
{
    QComboBox::setEditable(on);
    // Qt creates a new line edit with its default limit when the box becomes editable, so the
    // limit has to be lifted after the base call. The base method is not virtual: calling it
    // through a QComboBox pointer skips this step.
    unlimitLength(lineEdit());
}

void ComboBox::setText(const QString& t)
{
    // A listed text selects its entry. With items A and B, setting C shows C as free text in an
    // editable box, while a list-only box gets index -1 and goes blank.
    const int i = findText(t);
    if (i >= 0 || !isEditable())
        setCurrentIndex(i);
    else
        setEditText(t);
}

DatePicker::DatePicker(QWidget* parent) : QWidget(parent)
{
    markKind(this, ControlKind::DatePicker);
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(2);
    check_ = new QCheckBox(this);
    check_->setChecked(true);
    // Hidden explicitly, since showCheckbox() reads this very flag. It stays checked, so the date
    // is enabled from the start.
    check_->hide();
    edit_ = new QDateTimeEdit(QDate::currentDate(), this);
    edit_->setDisplayFormat(QString::fromLatin1(kDateFormat));
    edit_->setCalendarPopup(true);
    lay->addWidget(check_);
    lay->addWidget(edit_, 1);
    // Connected after the initial setup, so construction emits no changed(). The check box also
    // governs whether the date can be edited.
    connect(check_, &QCheckBox::toggled, this, [this](bool on) {
        edit_->setEnabled(on);
        emit changed();
    });
    connect(edit_, &QDateTimeEdit::dateTimeChanged, this, &DatePicker::changed);
}

void DatePicker::setTimeMode(bool on)
{
    timeMode_ = on;
    // Only the display and the popup change; the value stays a full QDateTime, so dateTime() still
    // carries a date part in time mode.
    edit_->setCalendarPopup(!on);
    edit_->setDisplayFormat(on ? QStringLiteral("HH:mm:ss") : QString::fromLatin1(kDateFormat));
}

void DatePicker::setShowCheckbox(bool on)
{
    check_->setVisible(on);
    // Hiding an unchecked box would leave the date disabled with no way to switch it on. Checking
    // it fires toggled, which enables the edit again.
    if (!on)
        check_->setChecked(true);
}

bool DatePicker::showCheckbox() const
{
    // isHidden() reports the explicit setting. isVisible() would also be false while the window
    // has not been shown yet, and loading values before that would misread the mode.
    return !check_->isHidden();
}

// Without a check box the value always counts.
bool DatePicker::isChecked() const
{
    return !showCheckbox() || check_->isChecked();
}

void DatePicker::setChecked(bool on)
{
    // Without a check box the date cannot be switched off: a blank loaded value must not
    // leave the operator a picker that no longer edits.
    check_->setChecked(on || !showCheckbox());
}

QDate DatePicker::date() const
{
    return edit_->date();
}

void DatePicker::setDate(const QDate& d)
{
    edit_->setDate(d);
}

QDateTime DatePicker::dateTime() const
{
    return edit_->dateTime();
}

void DatePicker::setDateTime(const QDateTime& dt)
{
    edit_->setDateTime(dt);
}

TimeEdit::TimeEdit(QWidget* parent) : QTimeEdit(parent)
{
    markKind(this, ControlKind::TimeEdit);
    setDisplayFormat(QStringLiteral("HH:mm:ss"));
}

std::optional<double> readNumber(const QString& text)
{
    if (text.trimmed().isEmpty())
        return 0.0;
    return db::parseDecimal(text);
}

QString notANumberMessage(const QString& text)
{
    return QStringLiteral("“%1”不是有效的数字！").arg(text.trimmed());
}

CurrencyEdit::CurrencyEdit(QWidget* parent) : QLineEdit(parent)
{
    markKind(this, ControlKind::CurrencyEdit);
    unlimitLength(this);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(this, &QLineEdit::editingFinished, this, &CurrencyEdit::checkNumber);
}

void CurrencyEdit::checkNumber()
{
    // The message box takes the focus, which ends the editing once more.
    if (warning_ || isNumber())
        return;
    // The flag stays set across the message, so the nested call returns at once. The text is left
    // as typed, which keeps number() at nullopt until it is corrected.
    warning_ = true;
    showMessage(notANumberMessage(text()));
    warning_ = false;
}

void CurrencyEdit::setValue(double v)
{
    // Writes without group separators: 1234.5 with two decimals becomes "1234.50". A later
    // setDecimals affects the next setValue, not the text already shown.
    setText(QString::number(v, 'f', decimals_));
}

ButtonEdit::ButtonEdit(QWidget* parent) : QLineEdit(parent)
{
    markKind(this, ControlKind::ButtonEdit);
    unlimitLength(this);
    addButton();
}

QAction* ButtonEdit::addButton(const QIcon& icon)
{
    QAction* a = addAction(icon.isNull() ? ui::ellipsisIcon() : icon, QLineEdit::TrailingPosition);
    // Taken before the append, so it equals the button's position in buttons_. The button made by
    // the constructor is therefore index 0, matching the default of button() and clickButton().
    const int index = int(buttons_.size());
    buttons_.append(a);
    connect(a, &QAction::triggered, this, [this, index] { emit buttonClicked(index); });
    return a;
}

void ButtonEdit::clickButton(int i)
{
    if (QAction* a = button(i))
        a->trigger();
}

namespace {
// Stands for "no date". A real value on this very day cannot be told apart from an empty one.
const QDate kEmptyDate(1899, 12, 30);
}

DateEdit::DateEdit(QWidget* parent) : QDateEdit(parent)
{
    markKind(this, ControlKind::DateEdit);
    setDisplayFormat(QString::fromLatin1(kDateFormat));
    setCalendarPopup(true);
    setMinimumDate(kEmptyDate);
    // Qt shows the special text only while the value equals the minimum, so the minimum must be
    // kEmptyDate. A space is needed because an empty string means no special text at all, and the
    // placeholder date would appear.
    setSpecialValueText(QStringLiteral(" "));
    setDate(kEmptyDate);
}

bool DateEdit::isEmpty() const
{
    return date() == kEmptyDate;
}

void DateEdit::clear()
{
    // Resets the value as well as the display, because isEmpty() compares the date and not the
    // text.
    setDate(kEmptyDate);
}

QString DateEdit::dateText() const
{
    return isEmpty() ? QString() : date().toString(QString::fromLatin1(kDateFormat));
}

void DateEdit::setDateText(const QString& text)
{
    // Ten characters are the length of yyyy-MM-dd, so a time behind the date is cut off before
    // parsing. A valid date earlier than kEmptyDate is raised to the minimum and so reads as
    // empty.
    const QDate d = QDate::fromString(text.trimmed().left(10), QString::fromLatin1(kDateFormat));
    setDate(d.isValid() ? d : kEmptyDate);
}

Label::Label(QWidget* parent) : QLabel(parent)
{
    markKind(this, ControlKind::Label);
}

Button::Button(QWidget* parent) : QPushButton(parent)
{
    markKind(this, ControlKind::Button);
}

ToolBar::ToolBar(QWidget* parent) : QToolBar(parent)
{
    markKind(this, ControlKind::ToolBar);
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(24, 24));
}

QAction* ToolBar::addButton(const QString& name, const QString& caption, int imageIndex)
{
    QAction* a = addAction(caption);
    a->setObjectName(name);
    if (imageIndex >= 0)
        a->setIcon(toolbarIcon(imageIndex, caption));
    a->setProperty("ImageIndex", imageIndex);
    // The action and its tool button get different names: an action "Save" has the widget
    // "SaveButton", so a search by object name can tell them apart.
    if (QWidget* w = widgetForAction(a))
        w->setObjectName(name + QStringLiteral("Button"));
    return a;
}

QAction* ToolBar::button(const QString& name) const
{
    // The first match wins, so duplicate names hide the later buttons.
    for (QAction* a : actions())
        if (a->objectName() == name)
            return a;
    return nullptr;
}

QSize ToolBar::sizeHint() const
{
    QSize s = QToolBar::sizeHint();
    // Raises the height to at least 52 and leaves the width alone: 300x40 becomes 300x52, 300x60
    // stays. Builder::toolBar takes the height of the docked strip from here.
    return s.expandedTo(QSize(s.width(), 52));
}

Panel::Panel(QWidget* parent) : QFrame(parent)
{
    markKind(this, ControlKind::Panel);
    setFrameShape(QFrame::StyledPanel);
}

void Panel::setCaption(const QString& c)
{
    caption_ = c;
    update();
}

void Panel::paintEvent(QPaintEvent* e)
{
    // The frame is painted first so that the caption lies on top of it.
    QFrame::paintEvent(e);
    if (caption_.isEmpty())
        return;
    QPainter p(this);
    p.setPen(palette().color(foregroundRole()));
    p.drawText(contentsRect(), Qt::AlignCenter | Qt::TextWordWrap, caption_);
}

ScrollBox::ScrollBox(QWidget* parent) : QScrollArea(parent)
{
    markKind(this, ControlKind::ScrollBox);
    // Created without a parent because setWidget takes ownership.
    auto* inner = new QWidget;
    inner->setObjectName(QStringLiteral("contents"));
    setWidget(inner);
    setWidgetResizable(true);
}

TabPage::TabPage(QWidget* parent) : QWidget(parent)
{
    markKind(this, ControlKind::TabPage);
}

TabControl::TabControl(QWidget* parent) : QTabWidget(parent)
{
    markKind(this, ControlKind::TabControl);
}

TabPage* TabControl::addPage(const QString& name, const QString& caption)
{
    auto* page = new TabPage;
    page->setObjectName(name);
    // addTab moves the page into the tab widget's internal stack, which then owns it. The page is
    // thus no direct child of the TabControl, and directControls on the control does not return
    // it.
    addTab(page, caption);
    return page;
}

Splitter::Splitter(QWidget* parent) : QSplitter(parent)
{
    markKind(this, ControlKind::Splitter);
}

}  // namespace ui
