/*
 * Translates a relay team's stored codes into the words shown for them, and back again: each
 * column has a fixed table of code-word pairs, and both look-ups scan that table in order, taking
 * the first pair that matches.
 */
#include "RelayCodes.h"

#include <span>

namespace RelayCodes {

namespace {

struct Pair {
    const char16_t* code;
    const char16_t* word;
};

const Pair kinds[] = {{u"6", u"フリー"}, {u"7", u"メドレー"}};
const Pair sexes[] = {{u"1", u"男子"}, {u"2", u"女子"}, {u"3", u"混合"}};
const Pair distances[] = {{u"3", u"100"}, {u"4", u"200"}, {u"5", u"400"}, {u"6", u"800"}, {u"7", u"1500"}};

std::span<const Pair> tableOf(Column column)
{
    switch (column) {
    case Column::Kind: return kinds;
    case Column::Sex: return sexes;
    case Column::Distance: return distances;
    }
    // A column value outside the enum gives an empty table, so word() returns the code unchanged
    // and code() returns a null text.
    return {};
}

} // namespace

QString word(Column column, const QString& code)
{
    for (const Pair& p : tableOf(column))
        if (code == QStringView(p.code))
            return QString::fromUtf16(p.word);
    return code;
}

QString code(Column column, const QString& word)
{
    for (const Pair& p : tableOf(column))
        if (word == QStringView(p.word))
            return QString::fromUtf16(p.code);
    return QString();
}

} // namespace RelayCodes
