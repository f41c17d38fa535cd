/*
 * Looks up and adds an athlete's times in the times tables. lookUp and addTimes both check the
 * request first and return After::Refused with a message when it fails. findSwimmerSex then reads
 * the athlete's sex from the main database, and sexProblem turns a missing athlete or an unknown
 * sex into After::NoSwimmer. tableFor picks the table from the course and the sex; lookUp gathers
 * matching slots as lines, while addTimes inserts one new row. Database errors are rethrown with
 * the function named as source, except an unconfirmed insert, which is reported as done.
 */
#include "TimeLookup.h"

#include "Database.h"
#include "Text.h"
#include "TimesDb.h"

using namespace TimesDb;

namespace TimeLookup {
namespace {

// Only these half-width digits count, so a full-width digit in a time box is refused.
const QString kDigits = QStringLiteral("1234567890");

QString noCourseMessage() { return QStringLiteral(" 長・短水路の項目選択が行われていません。　　"); }
QString noSwimmerMessage() { return QStringLiteral("　入力された登録番号の競技者は存在しません。　"); }
// An athlete without a sex, or with one that is neither "1" nor "2", has no times table.
QString noSexMessage() { return QStringLiteral("　入力された登録番号の競技者の性別が登録されていません。　"); }

bool boxIsEmpty(const QString& box) { return box == emptyTimeBox(); }

// Where no athlete was found, or the sex found names no table, the result the
// screen shows.
std::optional<After> sexProblem(const std::optional<QString>& sex, QString& message)
{
    if (!sex) {
        message = noSwimmerMessage();
        return After::NoSwimmer;
    }
    // Course 0 serves only as a probe here: an empty table name means the sex has no table.
    if (tableFor(0, *sex).isEmpty()) {
        message = noSexMessage();
        return After::NoSwimmer;
    }
    return std::nullopt;
}

} // namespace

QString registrationNumberError(const QString& regNo)
{
    // Six blanks count as no entry; anything else must pass the seven-digit check.
    if (regNo.isEmpty() || regNo == QLatin1String("      "))
        return QStringLiteral(" 登録番号の入力（入力必須）に誤りがあります。　");
    const QString digits = QStringLiteral(" 登録番号の入力(数字７桁）に誤りがあります。　");
    if (!Text::isDigits(regNo, 7))
        return digits;
    return {};
}

std::optional<QString> findSwimmerSex(const QString& regNo)
{
    Db db(DbFile::Main);
    // When a registration number is stored more than once, the row stored last decides the sex.
    Query q(db, QStringLiteral("SELECT 男女性別 FROM 競技者情報 WHERE 登録番号 = :r ORDER BY rowid DESC LIMIT 1"));
    q.bind(QStringLiteral(":r"), regNo).exec();
    if (!q.next())
        return std::nullopt;
    return nonNull(q.text(QStringLiteral("男女性別")));
}

LookupResult lookUp(const QString& regNo, int eventIndex, int course)
{
    LookupResult r;
    r.after = After::Refused;
    if (r.message = registrationNumberError(regNo); !r.message.isEmpty())
        return r;
    if (eventIndex < 0) {
        r.message = QStringLiteral(" 抽出種目が選択されていません。対象の種目を選択して下さい。");
        return r;
    }
    if (course < 0) {
        r.message = noCourseMessage();
        return r;
    }
    try {
        // eventIndex counts from 0 and event codes from 1, so index 0 looks for eventCode(1).
        const QString key = eventCode(eventIndex + 1);
        const std::optional<QString> sex = findSwimmerSex(regNo);
        if (auto after = sexProblem(sex, r.message)) {
            r.after = *after;
            return r;
        }
        Db db(DbFile::Times);
        // Fields are read by name, so column order does not matter. Every row of the number is
        // scanned, and each slot whose trimmed code equals key gives one line.
        Query q(db, QStringLiteral("SELECT * FROM \"%1\" WHERE \"登録ＮＯ\" = :r ORDER BY KeyNo").arg(tableFor(course, *sex)));
        q.bind(QStringLiteral(":r"), regNo).exec();
        while (q.next()) {
            for (int s = 1; s <= SlotCount; ++s) {
                // A line reads a blank, the competition, "=" and the time; lineCompetition takes
                // back the seven characters after the blank.
                if (Text::trim(q.text(codeField(s))) == key)
                    r.lines << QStringLiteral(" ") + q.text(QStringLiteral("大会ＮＯ")) + QStringLiteral("=") +
                                   q.text(timeField(s));
            }
        }
        r.after = After::Done;
        return r;
    } catch (const AppError& e) {
        throw withSource(e, "TimeLookup::lookUp");
    }
}

QString lineCompetition(const QString& line) { return line.mid(1, 7); }

QString storedTime(const QString& box)
{
    const QString t = Text::trimHalf(box);
    // The box " 01：23．45" trims to "01：23．45", and characters 0-1, 3-4 and 6-7 give "01:23.45".
    return t.mid(0, 2) + QStringLiteral(":") + t.mid(3, 2) + QStringLiteral(".") + t.mid(6, 2);
}

AddResult addTimes(const AddInput& in)
{
    AddResult r;
    r.after = After::Refused;
    if (r.message = registrationNumberError(in.regNo); !r.message.isEmpty())
        return r;
    if (in.course < 0) {
        r.message = noCourseMessage();
        return r;
    }
    const QString noEvent = QStringLiteral(" 登録対象とする種目が選択（最低１つ選択）されていません。　　");
    bool anyEvent = false, anyTime = false;
    for (int i = 0; i < 4; ++i) {
        anyEvent = anyEvent || in.eventIndex[i] >= 0;
        anyTime = anyTime || !boxIsEmpty(in.timeBox[i]);
    }
    if (!anyEvent || !anyTime) {
        r.message = noEvent;
        return r;
    }
    for (int i = 0; i < 4; ++i) {
        // Each of the four pairs needs both an event and a time, or neither; an event chosen with
        // an empty box is refused.
        if ((in.eventIndex[i] >= 0) == boxIsEmpty(in.timeBox[i])) {
            r.message = QStringLiteral(" 記録の登録追加処理は、種目選択と記録入力の両方の選択が必要です。　　");
            return r;
        }
    }
    for (int i = 0; i < 4; ++i) {
        if (boxIsEmpty(in.timeBox[i]))
            continue;
        // The six digit places of the mask " ##：##．##".
        const QString& box = in.timeBox[i];
        // Positions count from 1 within the box, hence box[pos - 1]. A box shorter than a position
        // is refused as well.
        for (int pos : {2, 3, 5, 6, 8, 9}) {
            if (pos > box.size() || !kDigits.contains(box[pos - 1])) {
                r.message = QStringLiteral(" 入力されている記録は数字以外は受け付けられません。　");
                return r;
            }
        }
    }
    try {
        const std::optional<QString> sex = findSwimmerSex(in.regNo);
        if (auto after = sexProblem(sex, r.message)) {
            r.after = *after;
            return r;
        }
        FieldValues fields{{QStringLiteral("登録ＮＯ"), in.regNo},
                           {QStringLiteral("大会ＮＯ"), nonNull(in.competitionNo)},
                           {QStringLiteral("選手身長"), nonNull(in.height)},
                           {QStringLiteral("選手体重"), nonNull(in.weight)}};
        // Slots fill from 1 without gaps: events chosen in pairs 2 and 4 land in slots 1 and 2.
        int slot = 0;
        for (int i = 0; i < 4; ++i) {
            if (in.eventIndex[i] < 0)
                continue;
            ++slot;
            fields.emplace_back(codeField(slot), eventCode(in.eventIndex[i] + 1));
            fields.emplace_back(timeField(slot), storedTime(in.timeBox[i]));
        }
        Db db(DbFile::Times);
        insertRow(db, tableFor(in.course, *sex), fields);
        r.after = After::Done;
        return r;
    } catch (const AppError& e) {
        // An Unconfirmed error still ends as Done, with its description kept for the screen to
        // show.
        if (e.number() == DbError::Unconfirmed) {
            r.after = After::Done;
            r.unconfirmed = e.description();
            return r;
        }
        throw withSource(e, "TimeLookup::addTimes");
    }
}

} // namespace TimeLookup
