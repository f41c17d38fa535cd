#pragma once
#include <QString>
#include <functional>
#include <optional>
#include <vector>

// What the individual entry screen and its bulk buttons read and write: the
// organisation's competition settings and its athletes' entry flags (大会申込) and
// entry times (大会時間). Each function opens the main database, works and closes
// it before it returns; none shows anything. Database errors are raised to the
// calling screen.
namespace EntryRecords {

// The organisation record as the entry screen shows it.
struct Team {
    bool found = false;
    QString competitionNo;        // 大会番号 ("" when Null)
    bool competitionNoNull = true;
    QString entryLimit;           // エ制限数 ("" when Null)
    QString course;               // エ長短種 ("" when Null)
    QString teamNo, shortName;    // 団体番号, 略称 ("" when Null)
};
// The organisation row of teamNo (the installation's own when it is empty, ownTeamQuery).
Team ReadTeam(const QString& teamNo);

// One athlete with its entries. A reading fills the fields its work needs (the
// entry screen all but `transferred`, the bulk entry the SeqNo, kanji name, sex,
// flags and `transferred`); the others keep their defaults.
struct Swimmer {
    qint64 seqNo = 0;
    QString kanjiName, kanaName, sex, registrationNo;   // "" when Null
    QString birthDate;                                  // 生年月日 ("" when Null)
    QString flags, times;                               // 大会申込, 大会時間 ("" when Null)
    bool flagsNull = true, timesNull = true;
    bool transferred = true;                            // 異動済み "1" or Null
};

// The athletes the screen lists, as its list shows them.
struct ListedSwimmer {
    qint64 seqNo = 0;
    QString kanjiName;   // "" when Null
    QString birthDate;   // "" when Null: shown beside a name two athletes share
};
struct SwimmerList {
    qsizetype rows = 0;                  // the organisation's athletes, listed or not
    std::vector<ListedSwimmer> listed;   // those whose 反映キー is not Null and whose
                                         // 異動済み is neither Null nor "1"
    bool empty() const { return rows == 0; }
};
// The organisation's athletes ordered by 男女性別, then 氏名カナ in dictionary order
// (a Null first in each), then SeqNo; every athlete of the table in stored order
// when teamNo is empty.
SwimmerList ListSwimmers(const QString& teamNo);
// One athlete as stored now; nothing when the row is gone.
std::optional<Swimmer> ReadSwimmer(qint64 seqNo);

// Writes one athlete's entry flags and entry times. A row that is gone raises the
// no-current-record error.
void SaveEntries(qint64 seqNo, const QString& flags, const QString& times);
// Writes one athlete's entry flags alone (the single-athlete clearing).
void SaveFlags(qint64 seqNo, const QString& flags);

// Stores the entry-time source ("1", "2" or "3") in the organisation record whose
// 団体番号 is teamNo; false when there is no such row (nothing written). An empty
// source writes nothing and only tells whether the row exists.
bool SetTimeSource(const QString& teamNo, const QString& source);

// Progress of a run over the athletes: done of total.
using Step = std::function<void(int done, int total)>;

// Entry-time application over every athlete of the organisation (listed or not),
// in one transaction: each athlete whose source column (source "1" 大会TIME, "2"
// 長水TIME, "3" 短水TIME) is not Null gets the source's times in its empty entry-time
// slots. Athletes are skipped when the source is any other value.
void ApplyEntryTimes(const QString& teamNo, const QString& source, const Step& step);

// The all-entries clearing: when some athlete of the organisation has an entry,
// every athlete's 大会申込 and 大会時間 become the empty text (one transaction) and
// the result is true; otherwise nothing is written and the result is false.
bool ClearAllEntries(const QString& teamNo, const Step& step);

} // namespace EntryRecords
