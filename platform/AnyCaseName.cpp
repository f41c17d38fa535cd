#include "AnyCaseName.h"

#include <QDir>

namespace AnyCaseName {

QStringList spellings(const QString& folder, const QString& name)
{
    const QDir dir(folder);
    QStringList found;
    const auto all = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    for (const QString& n : dir.entryList(all, QDir::Name)) {
        if (n == name)
            found.prepend(n);
        else if (n.compare(name, Qt::CaseInsensitive) == 0)
            found.append(n);
    }
    return found;
}

QString find(const QString& folder, const QString& name)
{
    const QStringList found = spellings(folder, name);
    return found.isEmpty() ? QString() : QDir(folder).absoluteFilePath(found.first());
}

} // namespace AnyCaseName
