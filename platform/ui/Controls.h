#pragma once
// The control kinds screens are built from. Every control carries its design name as
// objectName, a Tag (int) and a Hint (a data text the binders read, not a tooltip); both
// live as properties so any QObject — toolbar actions included — can carry them.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

#include <optional>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimeEdit>
#include <QToolBar>

class QDateTimeEdit;

namespace ui {

inline constexpr const char* kDateFormat = "yyyy-MM-dd";

int tag(const QObject* o);
void setTag(QObject* o, int tag);
QString hint(const QObject* o);
void setHint(QObject* o, const QString& hint);

enum class ControlKind {
    Other,
    Edit,          // single-line edit
    Memo,          // plain multi-line text
    RichEdit,
    CheckBox,
    ComboBox,
    DatePicker,    // date (or time) with an optional check box
    TimeEdit,
    CurrencyEdit,
    ButtonEdit,    // edit with a button at its right edge
    DateEdit,      // date that may be empty
    Label,
    Button,
    ToolBar,
    Panel,
    ScrollBox,
    TabControl,
    TabPage,
    Splitter,
    CodeEdit,      // code edits of the module (text + CodeText)
};

// The kind of a control; classes outside this folder declare theirs with the
// "controlKind" property.
ControlKind kindOf(const QObject* o);

// Controls whose parent is this container, in the order they were created. For a scroll
// box these are the children of its contents.
QList<QWidget*> directControls(QWidget* container);

// Single-line edits take a text of any length: Qt's default limit would cut a long value
// loaded into them, and a save would then store it shortened without a word.
void unlimitLength(QLineEdit* e);

class Edit : public QLineEdit {
    Q_OBJECT
public:
    explicit Edit(QWidget* parent = nullptr);
};

class Memo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit Memo(QWidget* parent = nullptr);
    QString text() const { return toPlainText(); }
    void setText(const QString& t) { setPlainText(t); }
};

class RichEdit : public QTextEdit {
    Q_OBJECT
public:
    explicit RichEdit(QWidget* parent = nullptr);
    QString text() const { return toPlainText(); }
    void setText(const QString& t) { setPlainText(t); }
};

class CheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit CheckBox(QWidget* parent = nullptr);
};

// Editable = drop-down (free text allowed); not editable = pick from the list only.
class ComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit ComboBox(QWidget* parent = nullptr);
    void setEditable(bool on);  // the free text has no length limit
    QString text() const { return currentText(); }
    void setText(const QString& t);
};

class DatePicker : public QWidget {
    Q_OBJECT
public:
    explicit DatePicker(QWidget* parent = nullptr);
    // Time mode edits "HH:mm:ss" instead of the date.
    void setTimeMode(bool on);
    bool timeMode() const { return timeMode_; }
    void setShowCheckbox(bool on);
    bool showCheckbox() const;
    bool isChecked() const;
    void setChecked(bool on);
    QDate date() const;
    void setDate(const QDate& d);
    QDateTime dateTime() const;
    void setDateTime(const QDateTime& dt);
    QDateTimeEdit* editor() const { return edit_; }
    QCheckBox* checkBox() const { return check_; }

signals:
    void changed();

private:
    QCheckBox* check_;
    QDateTimeEdit* edit_;
    bool timeMode_ = false;
};

class TimeEdit : public QTimeEdit {
    Q_OBJECT
public:
    explicit TimeEdit(QWidget* parent = nullptr);
};

// The number a text stands for, as db::parseNumber reads it ("1,234.5", never "12,5", never
// "nan"), in plain decimals (no exponent). Blank text is 0; any other text is no number (nullopt).
std::optional<double> readNumber(const QString& text);
// "“text”不是有效的数字！"
QString notANumberMessage(const QString& text);

// A number typed as text. Text that is not a number is refused with a message when the
// operator leaves the edit; number() gives nullopt for it, so a save can refuse it too.
class CurrencyEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CurrencyEdit(QWidget* parent = nullptr);
    std::optional<double> number() const { return readNumber(text()); }
    bool isNumber() const { return number().has_value(); }
    double value() const { return number().value_or(0.0); }  // 0 for no number: ask isNumber()
    void setValue(double v);
    void setDecimals(int d) { decimals_ = d; }

private:
    void checkNumber();

    int decimals_ = 2;
    bool warning_ = false;
};

// An edit with one button (or more) inside its right edge.
class ButtonEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit ButtonEdit(QWidget* parent = nullptr);
    QAction* button(int i = 0) const { return buttons_.value(i); }
    QAction* addButton(const QIcon& icon = {});
    void clickButton(int i = 0);

signals:
    void buttonClicked(int index);

private:
    QList<QAction*> buttons_;
};

// A date that may be empty: text() is "" or "yyyy-MM-dd".
class DateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit DateEdit(QWidget* parent = nullptr);
    bool isEmpty() const;
    void clear() override;
    QString dateText() const;
    void setDateText(const QString& text);  // empty or unreadable text clears
};

class Label : public QLabel {
    Q_OBJECT
public:
    explicit Label(QWidget* parent = nullptr);
};

class Button : public QPushButton {
    Q_OBJECT
public:
    explicit Button(QWidget* parent = nullptr);
};

// Toolbar of the screens: buttons are actions (objectName = button name) shown with the
// caption under the picture, flat.
class ToolBar : public QToolBar {
    Q_OBJECT
public:
    explicit ToolBar(QWidget* parent = nullptr);
    QAction* addButton(const QString& name, const QString& caption, int imageIndex = -1);
    QAction* button(const QString& name) const;
    QSize sizeHint() const override;
};

// A container with an optional centred caption painted on it.
class Panel : public QFrame {
    Q_OBJECT
public:
    explicit Panel(QWidget* parent = nullptr);
    void setCaption(const QString& c);
    QString caption() const { return caption_; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QString caption_;
};

class ScrollBox : public QScrollArea {
    Q_OBJECT
public:
    explicit ScrollBox(QWidget* parent = nullptr);
    QWidget* contents() const { return widget(); }
};

class TabPage : public QWidget {
    Q_OBJECT
public:
    explicit TabPage(QWidget* parent = nullptr);
};

class TabControl : public QTabWidget {
    Q_OBJECT
public:
    explicit TabControl(QWidget* parent = nullptr);
    TabPage* addPage(const QString& name, const QString& caption);
};

class Splitter : public QSplitter {
    Q_OBJECT
public:
    explicit Splitter(QWidget* parent = nullptr);
};

}  // namespace ui
