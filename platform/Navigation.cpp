#include "Navigation.h"

#include <QDebug>
#include <map>

namespace Navigation {
namespace {

struct Screen {
    QString caption;
    std::function<bool()> open;
};

std::map<QString, Screen>& table()
{
    static std::map<QString, Screen> t;
    return t;
}

} // namespace

void add(const QString& id, const QString& caption, std::function<bool()> open)
{
    table()[id] = Screen{caption, std::move(open)};
}

bool open(const QString& id)
{
    auto it = table().find(id);
    if (it == table().end()) {
        qWarning("Navigation: no screen registered as %s", qPrintable(id));
        return false;
    }
    // Copied: the opener may register screens itself.
    const std::function<bool()> opener = it->second.open;
    return opener();
}

QString caption(const QString& id)
{
    auto it = table().find(id);
    return it == table().end() ? QString() : it->second.caption;
}

bool isRegistered(const QString& id) { return table().find(id) != table().end(); }

void reset() { table().clear(); }

} // namespace Navigation
