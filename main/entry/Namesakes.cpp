/*
 * Tells which athletes of a list share a kanji name, and builds the name-and-date text shown for
 * them.
 */
#include "Namesakes.h"

#include "KanjiName.h"
#include "SwimmerValues.h"
#include "Text.h"

#include <QHash>

namespace Namesakes {

// Uses two passes: every name is counted first, so that every holder of a shared name is marked,
// the first one included. An empty key is neither counted nor marked.
std::vector<bool> shared(const std::vector<Person>& people)
{
    QHash<QString, int> count;
    std::vector<QString> keys;
    keys.reserve(people.size());
    for (const Person& p : people) {
        keys.push_back(ComparableKanjiName(p.kanjiName));
        if (!keys.back().isEmpty())
            ++count[keys.back()];
    }
    std::vector<bool> out;
    out.reserve(people.size());
    for (const QString& key : keys)
        out.push_back(!key.isEmpty() && count.value(key) > 1);
    return out;
}

QString withBirthDate(const QString& kanjiName, const QString& birthDate)
{
    // The date as the page and the files show it ("84/09/12" is 1984/09/12).
    const QString date = SwimmerValues::birthDate(birthDate);
    return Text::trim(kanjiName) + QLatin1Char(' ') + (date.isEmpty() ? QStringLiteral("生年月日なし") : date);
}

} // namespace Namesakes
