#pragma once
#include "AppError.h"
#include "MsgBoxTypes.h"

#include <QAbstractButton>
#include <QObject>
#include <QString>
#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

// The one handler guard: a handler runs inside it, and an AppError that escapes
// is shown in the standard error box (description, two line breaks, source,
// critical icon); the screen stays usable.
namespace Guard {

// Title of the standard error box; empty (the default) is the application title.
void setErrorTitle(const QString& t);
QString errorTitle();

// The box a handler shows its errors in when it is not the standard one.
struct Box {
    MsgBox::Icon icon = MsgBox::Critical;
    QString title{};   // empty: the standard error title
    QString text{};    // empty: the error's own box text (description, two line breaks, source)
    // The box also stands for every other failure (any std::exception); only
    // with a text of its own, which names no error.
    bool anyFailure = false;
    // With a text of its own: the error's own box text follows it after two line breaks
    // (a general message, then the reason found).
    bool withReason = false;
};

// The standard box for an error.
void showError(const AppError& e);
// The error in the given box; returns the box's answer.
int showError(const AppError& e, const Box& box);
// A failure other than an AppError in a box with a text of its own (anyFailure).
int showFailure(const Box& box);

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

// Runs f; when it fails, cleanUp runs first (a label put back, a job discarded)
// and then the failure is shown in `box`. Returns the box's answer when f failed,
// nothing when it completed.
template <class F>
std::optional<int> run(F&& f, const Box& box, const std::function<void()>& cleanUp = {})
{
    try {
        std::forward<F>(f)();
        return std::nullopt;
    } catch (const AppError& e) {
        if (cleanUp)
            cleanUp();
        return showError(e, box);
    } catch (const std::exception&) {
        if (!box.anyFailure || box.text.isEmpty())
            throw;
        if (cleanUp)
            cleanUp();
        return showFailure(box);
    }
}

// Runs f and returns what it returns; when anything escapes it, cleanUp runs and
// the failure goes on to the caller (the guard around the handler shows it).
template <class F, class C>
decltype(auto) cleaningUp(F&& f, C&& cleanUp)
{
    try {
        return std::forward<F>(f)();
    } catch (...) {
        std::forward<C>(cleanUp)();
        throw;
    }
}

// Ends the edit under way in the window of `b` as leaving its cell would, before
// the button acts (Grid::commitEdit on every grid of the window): a button that a
// screen reader presses takes no focus, so no cell is left by it. False when a
// value was refused: the button then does not act.
bool editsEnded(QAbstractButton* b);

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

// Connects a button's click to a member handler run inside the guard, once the
// edit under way in its window has ended (editsEnded).
template <class Obj>
void onClick(QAbstractButton* b, Obj* o, void (Obj::*h)())
{
    QObject::connect(b, &QAbstractButton::clicked, detail::context(b, o), [b, o, h] {
        run([&] {
            if (editsEnded(b))
                (o->*h)();
        });
    });
}

// Connects a button's click to a member handler whose failures are shown in `box`.
template <class Obj>
void onClick(QAbstractButton* b, Obj* o, void (Obj::*h)(), Box box)
{
    QObject::connect(b, &QAbstractButton::clicked, detail::context(b, o), [b, o, h, box = std::move(box)] {
        run([&] {
            if (editsEnded(b))
                (o->*h)();
        }, box);
    });
}

// Connects a button's click to a function run inside the guard; `o` owns the connection.
template <class Obj>
void onClick(QAbstractButton* b, Obj* o, std::function<void()> f)
{
    QObject::connect(b, &QAbstractButton::clicked, detail::context(b, o), [b, f = std::move(f)] {
        run([&] {
            if (editsEnded(b))
                f();
        });
    });
}

} // namespace Guard
