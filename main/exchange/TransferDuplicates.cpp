#include "TransferDuplicates.h"

#include "FieldLimits.h"
#include "SwimmerAppender.h"
#include "SwimmerValues.h"
#include "Text.h"

#include <algorithm>

namespace TransferImport {

namespace {

// The sex as the preview's cell names it (SwimmerValues::sexWord); "性別なし" for none.
QString sexCell(const FieldValue& v)
{
    const QString word = SwimmerValues::sexWord(v.toText());
    return word.isEmpty() ? QStringLiteral("性別なし") : word;
}

QString personText(const FieldValue& v) { return v.isNull() || v.isUnset() ? QString() : v.toText(); }

} // namespace

TransferDuplicates::TransferDuplicates(Db& db) : earlierKeys_(FieldLimits::highestSwimmerKey(db)), stored_(db) {}

void TransferDuplicates::add(int line, const QList<FieldValue>& read)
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
        const auto earlier = std::lower_bound(lines_.begin(), lines_.end(), std::pair<qint64, int>(found->seqNo, 0));
        if (found->seqNo > earlierKeys_ && earlier != lines_.end() && earlier->first == found->seqNo)
            other = QStringLiteral("%1 行目と重複します").arg(earlier->second);
        else
            other = QStringLiteral("登録済みの競技者 (団体番号 %1) と重複します").arg(found->teamNo);
    }
    named_ << QStringLiteral("%1 行目 %2 (%3、%4): %5")
                  .arg(line)
                  .arg(Text::trim(name), sexCell(items[9]), Text::trim(birth).isEmpty() ? QStringLiteral("生年月日なし") : birth, other);
}

Notice TransferDuplicates::notice() const
{
    return Notice{QStringLiteral("漢字氏名、性別、生年月日が重複する競技者ﾃﾞｰﾀを読み込もうとしたので、処理を中止します。") +
                      SwimmerValues::listedSwimmers(named_),
                  MsgBox::Critical};
}

} // namespace TransferImport
