#include "Forms.h"

#include <QDialog>
#include <QEventLoop>
#include <QPointer>

namespace Forms {
namespace detail {

std::map<std::type_index, QPointer<QWidget>>& registry()
{
    static std::map<std::type_index, QPointer<QWidget>> reg;
    return reg;
}

void forget(QWidget* w)
{
    auto& reg = registry();
    for (auto it = reg.begin(); it != reg.end();) {
        if (it->second == w || it->second.isNull())
            it = reg.erase(it);
        else
            ++it;
    }
    if (w) {
        w->hide();
        // The screen may be unloading itself from one of its own handlers:
        // destroy it once control has returned to the event loop.
        w->deleteLater();
    }
}

} // namespace detail

void show(QWidget& form)
{
    form.show();
    form.raise();
    form.activateWindow();
}

void hide(QWidget& form) { form.hide(); }

void showModal(QWidget& form)
{
    if (auto* dlg = qobject_cast<QDialog*>(&form)) {
        dlg->exec();
        return;
    }
    QPointer<QWidget> guard(&form);
    form.setWindowModality(Qt::ApplicationModal);
    form.show();
    QEventLoop loop;
    QObject::connect(&form, &QObject::destroyed, &loop, &QEventLoop::quit);
    // Poll visibility: a hidden screen ends the modal loop.
    while (guard && guard->isVisible())
        loop.processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
    if (guard)
        guard->setWindowModality(Qt::NonModal);
}

void unload(QWidget& form)
{
    if (auto* events = dynamic_cast<FormEvents*>(&form))
        events->Form_Unload();
    detail::forget(&form);
}

void unloadAll()
{
    auto& reg = detail::registry();
    auto copy = reg;
    reg.clear();
    for (auto& [type, w] : copy)
        delete w.data();
}

} // namespace Forms
