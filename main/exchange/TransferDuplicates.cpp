/*
 * Names each duplicate athlete of a transfer import and builds the notice that stops it.
 * AppendedLines maps an appended key back to its file line through runs of consecutive keys.
 * TransferDuplicates looks a line's person up among the stored rows. A match whose key lies above
 * the keys stored before the import is named by its earlier line; any other match is named by its
 * organisation number.
 */
#include "TransferDuplicates.h"

#include "FieldLimits.h"
#include "SwimmerAppender.h"
#include "SwimmerValues.h"
#include "Text.h"

#include <algorithm>

namespace TransferImport {

namespace {

QString personText(const FieldValue& v) { return v.isNull() || v.isUnset() ? QString() : v.toText(); }

} // namespace

void AppendedLines::appended(qint64 key, int line)
{
    if (!runs_.empty()) {
        Run& last = runs_.back();
        if (key == last.lastKey + 1 && line - last.firstLine == key - last.firstKey) {
            last.lastKey = key;
            return;
        }
    }
    runs_.push_back({key, key, line});
}

int AppendedLines::lineOf(qint64 key) const
{
    // This finds the last run starting at or below the key; a key below the first run, or past
    // that run's lastKey, gives 0.
    const auto after = std::upper_bound(runs_.begin(), runs_.end(), key, [](qint64 k, const Run& r) { return k < r.firstKey; });
    if (after == runs_.begin())
        return 0;
    const Run& run = *std::prev(after);
    return key <= run.lastKey ? run.firstLine + int(key - run.firstKey) : 0;
}

TransferDuplicates::TransferDuplicates(Db& db, const AppendedLines& lines)
    : earlierKeys_(FieldLimits::highestSwimmerKey(db)), lines_(lines), stored_(db)
{
}

void TransferDuplicates::add(int line, const QList<FieldValue>& read)
{
    named_.add([&] { return named(line, read); });
}

QString TransferDuplicates::named(int line, const QList<FieldValue>& read)
{
    // Its name, sex and birth date as the append stores them.
    QList<FieldValue> items = read;
    MDBManager::FitSwimmerItems(items);
    const QString name = personText(items[6]);
    const QString birth = MDBManager::StoredBirthDate(items[10]).toText();
    std::optional<SamePerson::Stored> found = stored_.find({name, personText(items[9]), birth});
    if (!found && read[6].isText()) // a row stored with the name as the file gives it
        found = stored_.find({read[6].textValue(), personText(items[9]), birth});
    QString other;
    if (found) {
        if (const int earlier = found->seqNo > earlierKeys_ ? lines_.lineOf(found->seqNo) : 0)
            other = QStringLiteral("%1 行目と重複します").arg(earlier);
        else
            other = QStringLiteral("登録済みの競技者 (団体番号 %1) と重複します").arg(found->teamNo);
    }
    return QStringLiteral("%1 行目 %2: %3").arg(line).arg(SwimmerValues::personLine(name, personText(items[9]), birth), other);
}

Notice TransferDuplicates::notice() const
{
    return Notice{QStringLiteral("漢字氏名、性別、生年月日が重複する競技者ﾃﾞｰﾀを読み込もうとしたので、処理を中止します。") +
                      SwimmerValues::listedSwimmers(named_.first, named_.total),
                  MsgBox::Critical};
}

} // namespace TransferImport
