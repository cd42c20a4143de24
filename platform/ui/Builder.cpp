/*
 * Creates controls under one parent widget and gives each its name, place and starting size. The
 * Builder methods construct the widget, pass it through place and return a Ref for chained
 * settings. buildControls drives those methods from table rows, except that a row with its own
 * make function is named and placed directly. The default size depends on the kind stored by the
 * control's constructor, so it can be chosen only once the widget exists.
 */
#include "platform/ui/Builder.h"

namespace ui {

namespace {

QSize defaultSize(const QWidget* w)
{
    switch (kindOf(w)) {
    case ControlKind::Label:
    case ControlKind::CheckBox:
        return w->sizeHint();
    case ControlKind::Button:
        return {75, 25};
    case ControlKind::Memo:
    case ControlKind::RichEdit:
        return {185, 89};
    case ControlKind::Panel:
    case ControlKind::ScrollBox:
    case ControlKind::TabControl:
    case ControlKind::Splitter:
        return {185, 41};
    default:
        return {121, 21};
    }
}

}  // namespace

Builder::Builder(QWidget* parent) : parent_(parent) {}

void Builder::place(QWidget* w, const QString& name, const Geom& g)
{
    w->setObjectName(name);
    const QSize d = defaultSize(w);
    // Width and height fall back separately: {60, 8, 120} on an Edit gives 120 wide and the
    // default 21 high. Zero counts as a given size; only negative values ask for the default.
    w->setGeometry(g.x, g.y, g.w >= 0 ? g.w : d.width(), g.h >= 0 ? g.h : d.height());
    // A child created after its parent was shown stays hidden until told otherwise.
    if (parent_->isVisible())
        w->show();
}

Ref<ComboBox> Builder::comboBox(const QString& name, Geom g, const QStringList& items, bool editable)
{
    Ref<ComboBox> r = add<ComboBox>(name, g);
    r->setEditable(editable);
    r->addItems(items);
    // Adding items to an empty combo box selects the first one. Resetting the index keeps a fresh
    // control blank, so it does not show a choice nobody made.
    r->setCurrentIndex(-1);
    return r;
}

Ref<DatePicker> Builder::datePicker(const QString& name, Geom g, bool showCheckbox)
{
    Ref<DatePicker> r = add<DatePicker>(name, g);
    r->setShowCheckbox(showCheckbox);
    return r;
}

Ref<Label> Builder::label(const QString& name, const QString& caption, Geom g)
{
    auto* w = new Label(parent_);
    // The caption goes in before place, because a label without a given size takes its sizeHint,
    // which depends on the text.
    w->setText(caption);
    place(w, name, g);
    return Ref<Label>(w);
}

Ref<ToolBar> Builder::toolBar(const QString& name)
{
    Ref<ToolBar> r = add<ToolBar>(name);
    // Must precede align: the layout records the current size as the design size. Without this the
    // bar would keep the 121x21 that place gave it and be docked only 21 high.
    r->resize(parent_->width(), r->sizeHint().height());
    r.align(Align::Top);
    return r;
}

Ref<Splitter> Builder::splitter(const QString& name, Qt::Orientation o, Geom g)
{
    Ref<Splitter> r = add<Splitter>(name, g);
    r->setOrientation(o);
    return r;
}

QList<QWidget*> buildControls(QWidget* parent, std::initializer_list<ControlSpec> rows)
{
    Builder b(parent);
    QList<QWidget*> out;
    for (const ControlSpec& r : rows) {
        const QString name = QString::fromUtf8(r.name);
        const QString text = r.text ? QString::fromUtf8(r.text) : QString();
        QWidget* w = nullptr;
        if (r.make) {
            // kind is not consulted on this path. The fallback size is fixed at 121x21, and the
            // text goes in through the "text" property because the concrete class is unknown here.
            w = r.make(parent);
            w->setObjectName(name);
            w->setGeometry(r.geom.x, r.geom.y, r.geom.w >= 0 ? r.geom.w : 121, r.geom.h >= 0 ? r.geom.h : 21);
            if (!text.isEmpty())
                w->setProperty("text", text);
        } else {
            switch (r.kind) {
            // Each Ref converts to a plain pointer on assignment. It does not own the widget,
            // which lives on under its parent. Text and geom are used only where a case passes
            // them; the toolbar, for one, takes its size from its parent and its own hint.
            case ControlKind::Edit: w = b.edit(name, r.geom).text(text); break;
            case ControlKind::Memo: w = b.memo(name, r.geom).text(text); break;
            case ControlKind::RichEdit: w = b.richEdit(name, r.geom).text(text); break;
            case ControlKind::CheckBox: w = b.checkBox(name, text, r.geom); break;
            case ControlKind::ComboBox: w = b.comboBox(name, r.geom); break;
            case ControlKind::DatePicker: w = b.datePicker(name, r.geom); break;
            case ControlKind::TimeEdit: w = b.timeEdit(name, r.geom); break;
            case ControlKind::CurrencyEdit: w = b.currencyEdit(name, r.geom).text(text); break;
            case ControlKind::ButtonEdit: w = b.buttonEdit(name, r.geom).text(text); break;
            case ControlKind::DateEdit: w = b.dateEdit(name, r.geom); break;
            case ControlKind::Label: w = b.label(name, text, r.geom); break;
            case ControlKind::Button: w = b.button(name, text, r.geom); break;
            case ControlKind::Panel: w = b.panel(name, r.geom).text(text); break;
            case ControlKind::ScrollBox: w = b.scrollBox(name, r.geom); break;
            case ControlKind::TabControl: w = b.tabControl(name, r.geom); break;
            case ControlKind::Splitter: w = b.splitter(name, Qt::Horizontal, r.geom); break;
            case ControlKind::ToolBar: w = b.toolBar(name); break;
            // Kinds without a case become a plain QWidget. It carries no kind property, so kindOf
            // answers Other and directControls leaves it out.
            default: w = b.add<QWidget>(name, r.geom); break;
            }
        }
        // A tag of 0 need not be stored, since tag() also answers 0 when the property is absent.
        if (r.tag)
            setTag(w, r.tag);
        if (r.hint)
            setHint(w, QString::fromUtf8(r.hint));
        out.append(w);
    }
    return out;
}

}  // namespace ui
