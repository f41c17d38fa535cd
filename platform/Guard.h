#pragma once
#include "AppError.h"

#include <QAbstractButton>
#include <QObject>
#include <functional>
#include <type_traits>
#include <utility>

// The one handler guard: a handler runs inside it, and an AppError that escapes
// is shown in the standard error box (description, two line breaks, source,
// critical icon); the screen stays usable.
namespace Guard {

// Title of the standard error box; empty (the default) is the application title.
void setErrorTitle(const QString& t);
QString errorTitle();

// The standard box for an error.
void showError(const AppError& e);

// Runs f; an AppError that escapes is shown with showError.
template <class F>
void run(F&& f)
{
    try {
        std::forward<F>(f)();
    } catch (const AppError& e) {
        showError(e);
    }
}

namespace detail {
template <class Obj>
QObject* context(QAbstractButton* b, Obj* o)
{
    if constexpr (std::is_base_of_v<QObject, Obj>)
        return o;
    else
        return b;
}
} // namespace detail

// Connects a button's click to a member handler run inside the guard.
template <class Obj>
void onClick(QAbstractButton* b, Obj* o, void (Obj::*h)())
{
    QObject::connect(b, &QAbstractButton::clicked, detail::context(b, o), [o, h] { run([&] { (o->*h)(); }); });
}

// Connects a button's click to a function run inside the guard; `o` owns the connection.
template <class Obj>
void onClick(QAbstractButton* b, Obj* o, std::function<void()> f)
{
    QObject::connect(b, &QAbstractButton::clicked, detail::context(b, o), [f = std::move(f)] { run(f); });
}

} // namespace Guard
