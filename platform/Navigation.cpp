/*
 * Keeps one process-wide map from screen identifier to opener: add stores, open looks up and runs
 * a copy, reset empties it.
 */
#include "Navigation.h"

#include <QDebug>
#include <map>

namespace Navigation {
namespace {

std::map<QString, std::function<bool()>>& table()
{
    static std::map<QString, std::function<bool()>> t;
    return t;
}

} // namespace

void add(const QString& id, std::function<bool()> open)
{
    // A second add under the same id replaces the earlier opener.
    table()[id] = std::move(open);
}

bool open(const QString& id)
{
    auto it = table().find(id);
    if (it == table().end()) {
        qWarning("Navigation: no screen registered as %s", qPrintable(id));
        return false;
    }
    // Copied: the opener may register screens itself.
    const std::function<bool()> opener = it->second;
    return opener();
}

void reset() { table().clear(); }

} // namespace Navigation
