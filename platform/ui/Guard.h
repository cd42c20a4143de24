#pragma once
// No exception may cross a Qt event handler: handlers are connected through connectGuarded
// (or run inside guard), which shows the error to the operator and carries on.
#include <QObject>
#include <QString>

#include <exception>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace ui {

// Shows the error of the exception being handled as a message box titled "错误"; a broken
// or refused database connection shows kConnectionFailed above the database's text.
void reportException(std::exception_ptr e);

// What a screen shows for a failed save or movement: kConnectionFailed when the database
// could not be reached, else the screen's own message.
QString failureText(const std::exception& e, const QString& otherwise);

// Runs f; an exception is reported, never rethrown. Returns false when f threw.
template <class F>
bool guard(F&& f) noexcept
{
    try {
        std::forward<F>(f)();
        return true;
    } catch (...) {
        reportException(std::current_exception());
        return false;
    }
}

namespace detail {

template <class F, class Tuple, std::size_t... I>
auto callWith(F& f, Tuple& t, std::index_sequence<I...>) -> decltype(std::invoke(f, std::get<I>(t)...))
{
    return std::invoke(f, std::get<I>(t)...);
}

// Calls f with as many leading signal arguments as it takes (a handler may ignore the
// trailing ones, as Qt allows).
template <std::size_t N, class F, class Tuple>
void invokePrefix(F& f, Tuple& t)
{
    if constexpr (requires { callWith(f, t, std::make_index_sequence<N>{}); })
        callWith(f, t, std::make_index_sequence<N>{});
    else {
        static_assert(N > 0, "handler does not accept the signal's arguments");
        if constexpr (N > 0)
            invokePrefix<N - 1>(f, t);
    }
}

template <class Receiver, class Slot>
auto bindSlot(Receiver* r, Slot slot)
{
    if constexpr (std::is_member_function_pointer_v<Slot>)
        return [r, slot](auto&&... a) -> decltype(std::invoke(slot, r, std::forward<decltype(a)>(a)...)) {
            return std::invoke(slot, r, std::forward<decltype(a)>(a)...);
        };
    else
        return slot;
}

}  // namespace detail

// connect(sender, signal, receiver, slot) whose slot runs inside guard. The slot is a member
// function of receiver or any callable; the receiver is the connection's context.
template <class Sender, class Signal, class Receiver, class Slot>
QMetaObject::Connection connectGuarded(const Sender* sender, Signal signal, Receiver* receiver, Slot slot)
{
    auto bound = detail::bindSlot(receiver, slot);
    return QObject::connect(sender, signal, receiver, [bound](auto... args) mutable {
        auto t = std::make_tuple(args...);
        guard([&] { detail::invokePrefix<sizeof...(args)>(bound, t); });
    });
}

}  // namespace ui
