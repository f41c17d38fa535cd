/*
 * Reads contact persons from an organisation row. The discipline index stored in 連絡責任 picks a
 * group letter, and that letter followed by 連絡 is the prefix of the fields read.
 */
#include "PrintContacts.h"

#include "PostalCode.h"
#include "Text.h"

#include <QVariant>

namespace PrintContacts {

QString groupOf(int index)
{
    static const char* const groups[] = {"競", "飛", "水", "シ", "日", "オ"};
    return index >= 0 && index < 6 ? QString::fromUtf8(groups[index]) : QString();
}

int responsibleIndex(const QVariant& stored)
{
    // No value and any text outside 0 to 5 both give -1, which groupOf turns into the empty text.
    if (stored.isNull())
        return -1;
    return Text::wholeNumber(stored.toString(), 0, 5).value_or(-1);
}

Person person(const DbRow& team, const QString& prefix)
{
    if (prefix.isEmpty())
        return {};
    auto f = [&](const char* suffix) {
        const QVariant v = team.value(prefix + QString::fromUtf8(suffix));
        return v.isNull() ? QString() : v.toString();
    };
    const bool group = prefix.endsWith(QStringLiteral("連絡"));
    // Prefix 代表 reads 代表者, 代表電話 and so on. Only a prefix ending in 連絡 reads EMID.
    return {f("者"), f("電話"), PostalCode::printed(f("郵便")), f("住所上"), f("住所下"), group ? f("EMID") : QString()};
}

Person responsibleContact(const DbRow& team)
{
    const QString group = groupOf(responsibleIndex(team.value(QStringLiteral("連絡責任"))));
    // 連絡責任 2 gives 水, and so the 水連絡 fields.
    return group.isEmpty() ? Person{} : person(team, group + QStringLiteral("連絡"));
}

} // namespace PrintContacts
