#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "AppError.h"

class Db;

// What the screens of TOKEI share about the times database: the titles, the four
// times tables and their slots, the event lists, the two time forms and the
// competition master's rows.
namespace TimesDb {

// Caption of every window and title of every box of TOKEI.
inline QString title() { return QStringLiteral("KAIRON/Win-Time"); }

// The times table of a course (0 long, 1 short) and sex code ("1" men, "2" women);
// empty text when no table belongs to them.
QString tableFor(int course, const QString& sexCode);

// The four slots of a result row: slot n (1 to 4) is the event code field
// "種目n" with the time field "記録n" (full-width digits in the names).
constexpr int SlotCount = 4;
QString codeField(int slot);
QString timeField(int slot);

// The events of the drop-down lists: event k (1 to 22), "　１：　　２５ｍ自由形".
QString eventItem(int event);
QStringList eventItems();
// The event code stored in a slot: "1" to "22".
inline QString eventCode(int event) { return QString::number(event); }

// The rules of the accumulation work on the stored text as UTF-8 bytes, a field
// without a value given as none.
// An event-code slot is free when it holds two blanks, empty text or no value.
bool isFreeCode(std::optional<std::string_view> code);
// A stored time holds nothing when it has no value, is empty or only blanks.
bool isEmptyTime(std::optional<std::string_view> time);

// An athlete's registered time string (22 slots of eight characters) as stored in
// UTF-8; the characters count as the screens count them (UTF-16 units). The view
// must outlive it.
class RegisteredTimes {
public:
    explicit RegisteredTimes(std::string_view utf8);
    // Slot k (1 to 22); empty when the string ends before it. Valid until the
    // next call.
    std::string_view slot(int event);

private:
    std::string_view utf8_;
    bool ascii_ = true;
    QString wide_;          // the string, when it is not all ASCII
    std::string scratch_;   // the last slot taken from it
};
// A registered slot holds no time when it is empty, eight blanks or "  :  .  ".
bool holdsRegisteredTime(std::string_view slot);

// The value of a time in hundredths of a second: either stored form, the
// right-aligned " 1:12.38" / "   58.12" or the typed "01:12.38". None when the
// text is no time. The same value for a text and its UTF-8 bytes.
std::optional<int> timeValue(const QString& time);
std::optional<int> timeValue(std::string_view time);
// True when `candidate` should replace `stored`: the stored slot holds nothing,
// or the candidate is a time faster by value (a text that is no time never wins
// over one that is).
bool replacesTime(std::string_view candidate, std::optional<std::string_view> stored);

// A row of the competition master. Fields without a value read as empty text.
struct Contest {
    qint64 key = 0;
    QString code;        // 大会ＣＤ
    QString kind;        // 競技種別
    QString year;        // 開催年度
    QString name;        // 大会名称
    QString shortName;   // 大会略称
    QString date;        // 大開催日
    QString days;        // 大会期間
    QString pool;        // 長短水路
    QString limit;       // 種目制限
    QString individual;  // 個人種目
    QString relay;       // リレ種目
};
// Every row of CONTEST in stored order.
QList<Contest> readContests(Db& db);
// The first row in stored order whose code equals `code` exactly.
std::optional<Contest> findContest(const QString& code);
// "長水路" for pool "1", "短水路" for "2"; none otherwise (the display keeps what it had).
std::optional<QString> poolName(const QString& pool);

// Text that is never null (a null text would be stored as no value).
inline QString nonNull(const QString& s) { return s.isNull() ? QStringLiteral("") : s; }

// The error raised again with the source of the procedure that met it.
inline AppError withSource(const AppError& e, const char* source)
{
    return e.withSource(QString::fromUtf8(source));
}

} // namespace TimesDb
