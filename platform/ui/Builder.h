#pragma once
// Declaring a screen's controls as a list: one line per control, with its name, place,
// Tag and Hint.
//
//   ui::Builder b(Panel1);
//   b.label("Label1", "合同号", {10, 12});
//   b.edit("ConNo", {60, 8, 120}).tag(2);
//   b.add<TBtnEditA>("CustomerNoName", {260, 8, 140}).tag(2).hint("KHName/客户");
//   b.panel("Panel2").align(ui::Align::Client).children([](ui::Builder& p) { ... });
//
// or as a table through ui::buildControls.
#include "platform/ui/AlignLayout.h"
#include "platform/ui/Controls.h"

#include <functional>
#include <initializer_list>

namespace ui {

// Place and size; a negative width or height keeps the kind's default.
struct Geom {
    int x = 0;
    int y = 0;
    int w = -1;
    int h = -1;
};

class Builder;

template <class T>
class Ref {
public:
    explicit Ref(T* w) : w_(w) {}
    T* get() const { return w_; }
    T* operator->() const { return w_; }
    operator T*() const { return w_; }

    Ref& tag(int t)
    {
        setTag(w_, t);
        return *this;
    }
    Ref& hint(const QString& h)
    {
        setHint(w_, h);
        return *this;
    }
    // Caption or text, whatever the kind shows.
    Ref& text(const QString& s)
    {
        if constexpr (requires(T* x) { x->setCaption(s); })
            w_->setCaption(s);
        else if constexpr (requires(T* x) { x->setText(s); })
            w_->setText(s);
        else
            w_->setWindowTitle(s);
        return *this;
    }
    Ref& align(Align a)
    {
        setAlign(w_, a);
        return *this;
    }
    Ref& visible(bool on)
    {
        w_->setVisible(on);
        return *this;
    }
    Ref& enabled(bool on)
    {
        w_->setEnabled(on);
        return *this;
    }
    Ref& readOnly(bool on = true)
    {
        if constexpr (requires(T* x) { x->setReadOnly(on); })
            w_->setReadOnly(on);
        return *this;
    }
    Ref& items(const QStringList& list)
    {
        if constexpr (requires(T* x) { x->addItems(list); })
            w_->addItems(list);
        return *this;
    }
    Ref& prop(const char* name, const QVariant& v)
    {
        w_->setProperty(name, v);
        return *this;
    }
    template <class F>
    Ref& with(F&& f)
    {
        f(*w_);
        return *this;
    }
    Ref& children(const std::function<void(Builder&)>& f);

private:
    T* w_;
};

class Builder {
public:
    explicit Builder(QWidget* parent);
    QWidget* parent() const { return parent_; }

    template <class T>
    Ref<T> add(const QString& name, Geom g = {})
    {
        auto* w = new T(parent_);
        place(w, name, g);
        return Ref<T>(w);
    }

    Ref<Edit> edit(const QString& name, Geom g = {}) { return add<Edit>(name, g); }
    Ref<Memo> memo(const QString& name, Geom g = {}) { return add<Memo>(name, g); }
    Ref<RichEdit> richEdit(const QString& name, Geom g = {}) { return add<RichEdit>(name, g); }
    Ref<CheckBox> checkBox(const QString& name, const QString& caption, Geom g = {})
    {
        return add<CheckBox>(name, g).text(caption);
    }
    // Editable = drop-down combo that keeps free text.
    Ref<ComboBox> comboBox(const QString& name, Geom g = {}, const QStringList& items = {}, bool editable = true);
    Ref<DatePicker> datePicker(const QString& name, Geom g = {}, bool showCheckbox = false);
    Ref<TimeEdit> timeEdit(const QString& name, Geom g = {}) { return add<TimeEdit>(name, g); }
    Ref<CurrencyEdit> currencyEdit(const QString& name, Geom g = {}) { return add<CurrencyEdit>(name, g); }
    Ref<ButtonEdit> buttonEdit(const QString& name, Geom g = {}) { return add<ButtonEdit>(name, g); }
    Ref<DateEdit> dateEdit(const QString& name, Geom g = {}) { return add<DateEdit>(name, g); }
    Ref<Label> label(const QString& name, const QString& caption, Geom g = {});
    Ref<Button> button(const QString& name, const QString& caption, Geom g = {})
    {
        return add<Button>(name, g).text(caption);
    }
    // A toolbar along the top edge.
    Ref<ToolBar> toolBar(const QString& name);
    Ref<Panel> panel(const QString& name, Geom g = {}) { return add<Panel>(name, g); }
    Ref<ScrollBox> scrollBox(const QString& name, Geom g = {}) { return add<ScrollBox>(name, g); }
    Ref<TabControl> tabControl(const QString& name, Geom g = {}) { return add<TabControl>(name, g); }
    Ref<Splitter> splitter(const QString& name, Qt::Orientation o = Qt::Horizontal, Geom g = {});

private:
    void place(QWidget* w, const QString& name, const Geom& g);
    QWidget* parent_;
};

template <class T>
Ref<T>& Ref<T>::children(const std::function<void(Builder&)>& f)
{
    QWidget* target = w_;
    if constexpr (std::is_base_of_v<ScrollBox, T>)
        target = w_->contents();
    Builder b(target);
    f(b);
    return *this;
}

// One row of a control table. make builds a class outside the kinds above (code edits).
struct ControlSpec {
    ControlKind kind;
    const char* name;
    const char* text = nullptr;
    Geom geom = {};
    int tag = 0;
    const char* hint = nullptr;
    QWidget* (*make)(QWidget* parent) = nullptr;
};

template <class T>
QWidget* make(QWidget* parent)
{
    return new T(parent);
}

// Builds the rows in order under parent; returns the controls made.
QList<QWidget*> buildControls(QWidget* parent, std::initializer_list<ControlSpec> rows);

}  // namespace ui
