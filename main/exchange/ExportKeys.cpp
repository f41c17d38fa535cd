/*
 * Stores each appended key as its SeqNo and the place of its organisation number in teams_, each
 * number interned once through teamPlace_, and tracks whether SeqNo order still holds so sort()
 * can skip sorting.
 */
#include "ExportKeys.h"

#include <algorithm>

ExportKeys::ExportKeys(std::initializer_list<ExportKey> keys)
{
    reserve(qsizetype(keys.size()));
    for (const ExportKey& k : keys)
        append(k);
}

void ExportKeys::append(const ExportKey& key)
{
    // Keys mostly come in runs of one organisation: the last one is tried first.
    qint32 team = -1;
    if (!keys_.isEmpty() && teams_[keys_.back().team] == key.団体番号) {
        team = keys_.back().team;
    } else {
        auto it = teamPlace_.constFind(key.団体番号);
        if (it == teamPlace_.constEnd()) {
            it = teamPlace_.insert(key.団体番号, qint32(teams_.size()));
            teams_.append(key.団体番号);
        }
        team = *it;
    }
    // Only a drop clears the flag: SeqNos 3, 3, 5 stay ordered, 5 then 3 does not.
    if (!keys_.isEmpty() && key.SeqNo < keys_.back().seqNo)
        ordered_ = false;
    keys_.append({key.SeqNo, team});
}

void ExportKeys::sort()
{
    if (ordered_)
        return;
    // Stable, so keys with equal SeqNo keep their append order.
    std::stable_sort(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) { return a.seqNo < b.seqNo; });
    ordered_ = true;
}
