#include "BulkEntry.h"

#include "Database.h"
#include "EntryFlags.h"
#include "EntryRecords.h"
#include "Messages.h"
#include "Namesakes.h"
#include "TeamFilter.h"
#include "Text.h"

#include <QHash>
#include <utility>
#include <vector>

namespace BulkEntry {
namespace {

using EntryRecords::Swimmer;

// The organisation's athletes in table order, with what the lists and the
// execution need.
std::vector<Swimmer> readSwimmers(Db& db, const QString& teamNo)
{
    std::vector<Swimmer> rows;
    Query q = teamQuery(db, QStringLiteral("SELECT SeqNo, 氏名漢字, 男女性別, 生年月日, 異動済み, 大会申込 FROM 競技者情報"), teamNo,
                        QStringLiteral("ORDER BY rowid"));
    while (q.next()) {
        Swimmer a;
        a.seqNo = q.value(QStringLiteral("SeqNo")).toLongLong();
        a.kanjiName = q.text(QStringLiteral("氏名漢字"));
        a.sex = q.text(QStringLiteral("男女性別"));
        a.birthDate = q.text(QStringLiteral("生年月日"));
        a.transferred = q.isNull(QStringLiteral("異動済み")) || q.text(QStringLiteral("異動済み")) == QLatin1String("1");
        a.flags = q.text(QStringLiteral("大会申込"));
        rows.push_back(std::move(a));
    }
    return rows;
}

bool ofSex(const Swimmer& a, Sex sex)
{
    switch (sex) {
    case Sex::Men: return a.sex == QLatin1String("1");
    case Sex::Women: return a.sex == QLatin1String("2");
    case Sex::Any: return true;
    }
    return false;
}

Outcome warning(const QString& text) { return warningRefusal(text); }

// The item of each row: its name, with the birth date where another athlete the
// lists can show (not transferred out) has the same name. The same for the lists
// and the execution, whatever sex or event a list is made for, so that an item
// always finds its row.
std::vector<QString> itemsOf(const std::vector<Swimmer>& rows)
{
    std::vector<Namesakes::Person> people;
    people.reserve(rows.size());
    for (const Swimmer& a : rows)
        people.push_back({a.transferred ? QString() : a.kanjiName, a.birthDate});
    const std::vector<bool> shared = Namesakes::shared(people);
    std::vector<QString> items;
    items.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        items.push_back(itemText(shared[i] ? Namesakes::withBirthDate(rows[i].kanjiName, rows[i].birthDate)
                                           : rows[i].kanjiName,
                                 rows[i].seqNo));
    return items;
}

// The items of the organisation's athletes of that sex, not transferred, that pass
// `keep`; nothing when the organisation has no athlete at all.
template <class Keep>
std::optional<QStringList> listedItems(const QString& teamNo, Sex sex, Keep keep)
{
    Db db;
    const std::vector<Swimmer> rows = readSwimmers(db, teamNo);
    if (rows.empty())
        return std::nullopt;
    const std::vector<QString> all = itemsOf(rows);
    QStringList items;
    for (size_t i = 0; i < rows.size(); ++i)
        if (keep(rows[i]) && ofSex(rows[i], sex) && !rows[i].transferred)
            items << all[i];
    return items;
}

} // namespace

QString itemText(const QString& shownName, qint64 seqNo)
{
    return Text::withKeyOutOfSight(shownName, QString::number(seqNo));
}

std::optional<QStringList> Candidates(const QString& teamNo, Sex sex)
{
    return raisingAs(QStringLiteral("BulkEntry::Candidates"),
                     [&] { return listedItems(teamNo, sex, [](const Swimmer&) { return true; }); });
}

EventOutcome EventOf(const Choice& choice, std::optional<int> chosenCount)
{
    EventOutcome out;
    const bool relay = choice.stroke == Relay;
    if (choice.distance == 0 && !relay) {
        out.refusal = warning(QStringLiteral(" 距離が選択されていません、選択後実行キーを押して下さい。"));
        return out;
    }
    if (choice.stroke == NoStroke) {
        out.refusal = warning(QStringLiteral(" 種目が選択されていません、選択後実行キーを押して下さい。"));
        return out;
    }
    if (chosenCount && *chosenCount == 0) {
        out.refusal = warning(QStringLiteral("競技者が選択されていません。"));
        return out;
    }
    out.event = relay ? EntryEvents::kRelay : EntryEvents::eventOf(choice.stroke, choice.distance - 1);
    if (out.event == 0)
        out.refusal = warning(QStringLiteral(" 選択種目に誤りがあります、内容を確認して下さい。"));
    return out;
}

std::optional<QStringList> Entered(const QString& teamNo, int event, Sex sex)
{
    return raisingAs(QStringLiteral("BulkEntry::Entered"), [&] {
        return listedItems(teamNo, sex, [event](const Swimmer& a) { return EntryFlags::isEntered(a.flags, event); });
    });
}

ExecuteResult Execute(const QString& teamNo, int event, const QStringList& chosen, const QString& entryLimit,
                      const std::function<void(int)>& onWritten)
{
    return raisingAs(QStringLiteral("BulkEntry::Execute"), [&] {
        ExecuteResult result;
        Db db;
        const std::vector<Swimmer> rows = readSwimmers(db, teamNo);
        const std::vector<QString> items = itemsOf(rows);
        QHash<QString, size_t> byItem;   // the first row of each item
        for (size_t i = rows.size(); i-- > 0;)
            byItem[items[i]] = i;

        // Every chosen athlete is checked before the first is written.
        const int limit = EntryFlags::limitValue(entryLimit);
        for (const QString& item : chosen) {
            auto it = byItem.constFind(item);
            if (it == byItem.cend())
                continue;
            const Swimmer& a = rows[*it];
            if (EntryFlags::countMarked(EntryFlags::withEvent(a.flags, event), 1, EntryEvents::kRelay) > limit) {
                // Named as the list shows it: with its birth date where another
                // athlete has the same name.
                const QString shown = item.chopped(30 + QString::number(a.seqNo).size());
                result.refusal = warning(QStringLiteral(" 選択された競技者： ") + Text::trimHalf(shown) +
                                         QStringLiteral(" は、エントリー制限を越えて、エントリーしようとしています。"));
                return result;
            }
        }

        Transaction tx(db);
        Query update(db, QStringLiteral("UPDATE 競技者情報 SET 大会申込 = :flags WHERE SeqNo = :seq"));
        for (const QString& item : chosen) {
            auto it = byItem.constFind(item);
            if (it == byItem.cend())
                continue;
            const Swimmer& a = rows[*it];
            update.bind(QStringLiteral(":flags"), EntryFlags::withEvent(a.flags, event))
                .bind(QStringLiteral(":seq"), a.seqNo)
                .exec();
            ++result.written;
            if (onWritten)
                onWritten(result.written);
        }
        tx.commit();
        return result;
    });
}

} // namespace BulkEntry
