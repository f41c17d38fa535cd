#pragma once
#include "Refusal.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// Entering many athletes of the organisation into one event at once: the candidate
// list, the event of the choice, the athletes already entered, and the execution
// that sets the event's flag in every chosen athlete's 大会申込 or, when one of them
// would pass the entry limit, in none. No screen: lists come back as item texts,
// warnings as refusals; database failures are raised with this module's source.
namespace BulkEntry {

// The sex a list is made for.
enum class Sex { Men, Women, Any };

// An athlete's list item: 氏名漢字 as stored, 30 blanks, SeqNo. The item is the
// athlete's key on the page. Where another athlete of the organisation that the
// lists can show has the same name, the name shown is the name with its birth date
// (Namesakes::withBirthDate).
QString itemText(const QString& shownName, qint64 seqNo);

// The organisation's athletes (every athlete when teamNo is empty) of that sex
// that are not transferred out (異動済み neither "1" nor Null), in table order;
// std::nullopt when the organisation has no athlete at all.
std::optional<QStringList> Candidates(const QString& teamNo, Sex sex);

// The choice on the page: stroke 0 自由形, 1 背泳ぎ, 2 平泳ぎ, 3 バタフライ, 4 個人メドレー,
// Relay, or none; distance 1 (25 m) to 7 (1500 m), or 0 for none.
constexpr int NoStroke = -1;
constexpr int Relay = 5;
struct Choice {
    int stroke = NoStroke;
    int distance = 0;
};

// The event number (1 to 23) of a choice, or the warning that stops the action.
// `chosenCount` is the number of chosen athletes for an execution, and
// std::nullopt for the status listing, which needs none.
struct EventOutcome {
    int event = 0;
    Outcome refusal;
};
EventOutcome EventOf(const Choice& choice, std::optional<int> chosenCount);

// The athletes entered in the event, of the sex (Any: both), not transferred out,
// in table order; std::nullopt when the organisation has no athlete at all.
std::optional<QStringList> Entered(const QString& teamNo, int event, Sex sex);

// What an execution did: the limit warning (nothing written), or the number of
// athletes written.
struct ExecuteResult {
    Outcome refusal;
    int written = 0;
};
// Sets the event's flag for every chosen item whose athlete is still there (an
// athlete no longer found is skipped), after checking every one of them against
// the entry limit; all the rows in one transaction, `onWritten` told the count
// after each row.
ExecuteResult Execute(const QString& teamNo, int event, const QStringList& chosen, const QString& entryLimit,
                      const std::function<void(int)>& onWritten = {});

} // namespace BulkEntry
