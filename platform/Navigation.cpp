#include "Navigation.h"

#include "MsgBox.h"

#include <QDebug>
#include <map>

namespace Navigation {
namespace {

struct Screen {
    QString caption;
    std::function<bool()> open;   // empty: planned, not in this build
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

void planned(const QString& id, const QString& caption) { table()[id] = Screen{caption, {}}; }

bool open(const QString& id)
{
    auto it = table().find(id);
    if (it == table().end()) {
        qWarning("Navigation: no screen registered as %s", qPrintable(id));
        return false;
    }
    if (!it->second.open) {
        MsgBox::information(notInThisBuildText(it->second.caption));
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

bool isBuilt(const QString& id)
{
    auto it = table().find(id);
    return it != table().end() && bool(it->second.open);
}

QString notInThisBuildText(const QString& caption)
{
    return QStringLiteral("「%1」は、この版にはまだありません。").arg(caption);
}

void reset() { table().clear(); }

} // namespace Navigation
