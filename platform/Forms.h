#pragma once
#include <QPointer>
#include <QWidget>
#include <map>
#include <type_traits>
#include <typeindex>

// The screens' lifecycle: a screen is loaded on first use
// (its load handler `Form_Load` runs once), shown, hidden, shown modal, and
// unloaded (destroyed: the next use loads it afresh in its designed state).
// Screens never new or delete one another; they go through these functions.
//
// A screen with a load or unload handler also derives from FormEvents and
// overrides them (the overrides may be private).
struct FormEvents {
    virtual ~FormEvents() = default;
    virtual void Form_Load() {}
    virtual void Form_Unload() {}
};

namespace Forms {
namespace detail {
std::map<std::type_index, QPointer<QWidget>>& registry();
void forget(QWidget* w);
} // namespace detail

template <class T>
T* find()
{
    auto& reg = detail::registry();
    auto it = reg.find(std::type_index(typeid(T)));
    if (it == reg.end() || it->second.isNull())
        return nullptr;
    return static_cast<T*>(it->second.data());
}

template <class T>
bool isLoaded() { return find<T>() != nullptr; }

// The loaded screen, loading it first when needed. A load handler that fails
// leaves no screen behind: the failure goes on to the caller, and the next use
// loads the screen afresh instead of finding it half filled.
template <class T>
T& load()
{
    if (T* f = find<T>())
        return *f;
    T* f = new T();
    detail::registry()[std::type_index(typeid(T))] = f;
    if constexpr (std::is_base_of_v<FormEvents, T>) {
        try {
            static_cast<FormEvents&>(*f).Form_Load();
        } catch (...) {
            detail::forget(f);
            throw;
        }
    }
    return *f;
}

void show(QWidget& form);
void hide(QWidget& form);
// Shows the screen modal and returns when it is hidden or unloaded.
void showModal(QWidget& form);

// Unloads (destroys) the screen of this type when it is loaded.
void unload(QWidget& form);

template <class T>
void unload()
{
    if (T* f = find<T>())
        unload(static_cast<QWidget&>(*f));
}

template <class T> T& showLoaded() { T& f = load<T>(); show(f); return f; }

// Destroys every loaded screen at once (program end, tests).
void unloadAll();

} // namespace Forms
