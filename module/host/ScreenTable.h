#pragma once
// The screen types GetDllForm answers: type number -> form class, with the special field a
// type sets at creation and the one open instance of each type.
//
// Each folder of screens registers its types in a function named register_<folder>_screens()
// (for example register_orders_screens() in module/orders); the module library calls every
// such function it finds when it is loaded.
#include "platform/ui/Form.h"

#include <functional>

struct ScreenType {
    int type = 0;
    std::function<ui::Form*(QWidget* owner)> create;
    // Special field set before the caption (types 2 and 201) or after it (types 6 and 27).
    std::function<void(ui::Form&)> beforeCaption;
    std::function<void(ui::Form&)> afterCaption;
};

// Adds a type, replacing an earlier registration of the same number.
void registerScreen(ScreenType t);

template <class T>
void registerScreenClass(int type, std::function<void(T&)> beforeCaption = {},
                         std::function<void(T&)> afterCaption = {})
{
    ScreenType t;
    t.type = type;
    t.create = [](QWidget* owner) -> ui::Form* { return new T(owner); };
    if (beforeCaption)
        t.beforeCaption = [f = std::move(beforeCaption)](ui::Form& form) { f(static_cast<T&>(form)); };
    if (afterCaption)
        t.afterCaption = [f = std::move(afterCaption)](ui::Form& form) { f(static_cast<T&>(form)); };
    registerScreen(std::move(t));
}

bool isScreenType(int type);
QList<int> screenTypes();
// The open screen of a type, or null; cleared when the screen is destroyed.
ui::Form* screenInstance(int type);
// Opens the screen of a type or brings the open one to the front. Returns null for an
// unknown type; errors of the screen's constructor propagate.
ui::Form* openScreen(int type, const QString& caption, int windowMode);
// Forgets every registered type (tests).
void clearScreenTypes();
