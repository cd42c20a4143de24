/*
 * Keeps one table from type number to screen class and open form. Types are registered first;
 * openScreen then creates a form or raises the one already open.
 */
#include "module/host/ScreenTable.h"

#include "platform/ui/Host.h"

#include <QMainWindow>
#include <QMap>
#include <QPointer>

namespace {

struct Entry {
    ScreenType type;
    QPointer<ui::Form> instance;
};

// Built on first use, so registration while the library loads finds it ready.
QMap<int, Entry>& table()
{
    static QMap<int, Entry> t;
    return t;
}

}  // namespace

void registerScreen(ScreenType t)
{
    const int n = t.type;
    table()[n] = Entry{std::move(t), {}};
}

bool isScreenType(int type)
{
    return table().contains(type);
}

QList<int> screenTypes()
{
    return table().keys();
}

ui::Form* screenInstance(int type)
{
    auto it = table().find(type);
    return it == table().end() ? nullptr : it->instance.data();
}

ui::Form* openScreen(int type, const QString& caption, int windowMode)
{
    auto it = table().find(type);
    if (it == table().end())
        return nullptr;
    // Null once the form is destroyed, so a closed screen is created anew.
    if (ui::Form* open = it->instance) {
        open->bringToFront();
        return open;
    }
    const ScreenType& st = it->type;
    ui::Form* form = st.create(ui::hostMainWindow());
    try {
        form->setFreeOnClose(true);
        if (st.beforeCaption)
            st.beforeCaption(*form);
        form->setCaption(caption.trimmed());
        if (st.afterCaption)
            st.afterCaption(*form);
        it->instance = form;
        form->placeAsScreen(ui::hostMdiArea(), windowMode);
    } catch (...) {
        // A form that never appeared has nobody to close it, so it is deleted here; the QPointer
        // then clears itself.
        if (!form->isVisible())
            delete form;
        throw;
    }
    return form;
}

void clearScreenTypes()
{
    table().clear();
}
