#include "RegistrationNumberImport.h"

#include "AppError.h"
#include "ColumnKinds.h"
#include "Database.h"
#include "DirectQuery.h"
#include "ExchangeErrors.h"
#include "ExchangeFile.h"
#include "ExchangeLayouts.h"
#include "FieldLimits.h"
#include "KanjiName.h"
#include "MDBManagerExchange.h"
#include "MFileManager.h"
#include "RegistrationNumberFile.h"
#include "SwimmerPageFit.h"
#include "SwimmerValues.h"
#include "Text.h"
#include "TimedParts.h"
#include "WorkProgress.h"

#include <QDir>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <limits>
#include <optional>

namespace RegistrationImports {

namespace {

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

// ---- registration numbers

struct Decision {
    qint64 rowid = 0;
    qsizetype record = 0;   // the file's record whose number is written
    bool asked = false;     // the athlete holds another number: asked first, Yes writes
};

// A file key as the decisions compare it: its comparable form (blanks of both
// widths and "/" taken out), as UTF-8.
QByteArray comparableKey(const QString& key) { return ComparableMatchKey(key).toUtf8(); }

// A stored key as the decisions compare it. Most keys hold nothing to take out and
// are compared as the engine hands them over, without a copy (valid until the
// reader moves on).
QByteArray comparableKey(QByteArrayView stored)
{
    if (!stored.contains(' ') && !stored.contains('/') && !stored.contains(QByteArrayView("\xE3\x80\x80")))
        return QByteArray::fromRawData(stored.data(), stored.size());
    return comparableKey(QString::fromUtf8(stored));
}

bool isBlankOrEmpty(QByteArrayView text)
{
    for (const char c : text)
        if (c != ' ')
            return false;
    return true;
}

Question overwriteQuestion(const QString& name, const QString& birthDate, const QString& stored, const QString& number)
{
    const QString text = Text::trimHalf(name) + QLatin1Char(' ') + birthDate + QLatin1Char(' ') +
                         QStringLiteral("は二重登録をしています。") + QLatin1Char('\r') + QStringLiteral("登録番号を") +
                         QLatin1Char(' ') + stored + QLatin1Char(' ') + QStringLiteral("から") + QLatin1Char(' ') + number +
                         QLatin1Char(' ') + QStringLiteral("に書き換えますか?");
    return Question{text, MsgBox::YesNo, MsgBox::Information, QString()};
}

// What a run decides before it writes: the athletes to write, in stored order,
// the question of each athlete asked first, the numbers that reach no athlete,
// and the athletes left without a number because their key is not one athlete's.
struct Decisions {
    std::vector<Decision> swimmers;
    std::vector<Question> questions;   // one to each athlete asked about, in their order
    int unmatched = 0;
    QStringList undecided;             // one line each: name (sex birth date): the numbers
};

// What the file gives one comparable key: the records that carry a number, and
// the athletes whose key it is.
struct Key {
    qsizetype record = 0;        // the first record with a number
    QByteArray number;           // its number
    int numbered = 0;            // the records with a number that carry the key
    int swimmers = 0;            // the athletes whose key it is
    qint64 rowid = 0;            // the first of them
    bool oneNumber = true;       // every record of the key gives the same number
    bool sharedNumber = false;   // another key of one athlete is given that number too
    // A number goes to the key's athlete only where the key is one athlete's, its
    // records give one number and no other athlete's key is given that number.
    bool decides() const { return swimmers == 1 && oneNumber && !sharedNumber; }
};

// An athlete of a key, by its rowid.
struct KeyedSwimmer {
    qint64 rowid = 0;
    const Key* key = nullptr;
};

// The name of a sex "1" 男子 or "2" 女子; the empty text for none.
QString sexWord(const QString& code)
{
    if (code == QLatin1String("1"))
        return QStringLiteral("男子");
    if (code == QLatin1String("2"))
        return QStringLiteral("女子");
    return {};
}

// An athlete left without a number as the user knows the athlete, and the
// numbers its key was given: "山田　太郎 (男子 1990/01/15): 1111111、1111112".
QString undecidedLine(const QString& name, const QString& sex, const QString& birthDate, const QStringList& numbers)
{
    QString who = sexWord(sex);
    const QString birth = Text::trim(birthDate);
    if (!who.isEmpty() && !birth.isEmpty())
        who += QLatin1Char(' ');
    who += birth;
    return QStringLiteral("%1 (%2): %3").arg(Text::trim(name), who, numbers.join(QStringLiteral("、")));
}

// The athletes of the organisation (every athlete for an empty number) in stored
// order, each with what its record decides. Only the row's key, stored number and
// rowid are read, through the engine's own reader; the name, sex and birth date
// only of the athletes asked about or left without a number.
//
// A number is written to one athlete only: a key whose comparable form fits
// several athletes (keys that differ only in their blanks), whose records give
// different numbers, or whose number is given to another athlete's key too,
// writes none, and each athlete it fits is named with the numbers. A blank key (nothing left once blanks and "/" are taken out) fits
// nobody, in the file as in the database. Every record with a number whose number
// reaches no athlete counts among the unmatched: its key is blank, fits nobody, or
// is not one athlete's with one number.
Decisions decide(const NumberFile& file, const QString& teamNo)
{
    Decisions out;
    QHash<QByteArray, Key> keys;
    keys.reserve(file.keys.size());
    for (qsizetype j = 0; j < file.keys.size(); ++j) {
        const QString number = SwimmerValues::registrationNumber(file.numbers.value(j));
        if (number.isEmpty())
            continue;
        const QByteArray key = comparableKey(file.keys[j]);
        if (key.isEmpty()) {
            ++out.unmatched;
            continue;
        }
        Key& k = keys[key];
        if (k.numbered++ == 0) {
            k.record = j;
            k.number = number.toUtf8();
        } else if (number != QLatin1String(k.number)) {
            k.oneNumber = false;
        }
    }

    // The second and later athletes of a key (rare): none of them is written.
    std::vector<KeyedSwimmer> undecided;
    Db db(DbFile::Main);
    {
        DirectQuery q(db, teamNo.isEmpty()
                              ? QStringLiteral("SELECT rowid, 反映キー, 登録番号 FROM 競技者情報 ORDER BY rowid")
                              : QStringLiteral("SELECT rowid, 反映キー, 登録番号 FROM 競技者情報 WHERE 団体番号 = ?1 ORDER BY rowid"));
        if (!teamNo.isEmpty())
            q.bind(1, teamNo);
        while (q.next()) {
            // A blank stored key finds nothing: no file key is blank.
            const auto found = keys.find(comparableKey(q.utf8(1)));
            if (found == keys.end())
                continue;
            const qint64 rowid = q.integer(0);
            if (found->swimmers++ == 0)
                found->rowid = rowid;
            else
                undecided.push_back(KeyedSwimmer{rowid, &*found});
            const QByteArrayView stored = q.utf8(2);
            if (stored != found->number)
                out.swimmers.push_back(Decision{rowid, found->record, !isBlankOrEmpty(stored)});
        }
    }
    // One number given to the keys of two athletes would reach both: it reaches
    // neither.
    QHash<QByteArray, int> keysOfNumber;
    for (const Key& k : std::as_const(keys))
        if (k.decides())
            ++keysOfNumber[k.number];
    for (Key& k : keys)
        if (k.decides() && keysOfNumber.value(k.number) > 1)
            k.sharedNumber = true;
    // The keys that write no number: their records count, their athletes are
    // named (in stored order) and left as they are.
    QSet<qsizetype> undecidedRecords;
    for (const Key& k : std::as_const(keys)) {
        if (k.decides())
            continue;
        out.unmatched += k.numbered;
        if (k.swimmers > 0) {
            undecided.push_back(KeyedSwimmer{k.rowid, &k});
            undecidedRecords.insert(k.record);
        }
    }
    if (!undecided.empty()) {
        std::erase_if(out.swimmers, [&](const Decision& d) { return undecidedRecords.contains(d.record); });
        std::sort(undecided.begin(), undecided.end(),
                  [](const KeyedSwimmer& a, const KeyedSwimmer& b) { return a.rowid < b.rowid; });
    }
    // The numbers of each key that names athletes, each once, in file order.
    QHash<const Key*, QStringList> numbersOf;
    for (qsizetype j = 0; !undecided.empty() && j < file.keys.size(); ++j) {
        const QString number = SwimmerValues::registrationNumber(file.numbers.value(j));
        const auto found = number.isEmpty() ? keys.constEnd() : keys.constFind(comparableKey(file.keys[j]));
        if (found != keys.constEnd() && undecidedRecords.contains(found->record)) {
            QStringList& numbers = numbersOf[&*found];
            if (!numbers.contains(number))
                numbers << number;
        }
    }

    // The names, sexes and birth dates, read while the database is open; the
    // questions are asked after it has closed.
    DirectQuery shown(db, QStringLiteral("SELECT 氏名漢字, 生年月日, 登録番号, 男女性別 FROM 競技者情報 WHERE rowid = ?1"));
    const auto read = [&](qint64 rowid) {
        shown.reset();
        shown.bind(1, rowid);
        if (!shown.next())
            throw AppError(DbError::NoCurrentRecord, QStringLiteral("カレント レコードがありません。"));
    };
    for (const KeyedSwimmer& u : undecided) {
        read(u.rowid);
        out.undecided << undecidedLine(shown.text(0), shown.text(3), shown.text(1), numbersOf.value(u.key));
    }
    for (const Decision& d : out.swimmers) {
        if (!d.asked)
            continue;
        read(d.rowid);
        out.questions.push_back(overwriteQuestion(shown.text(0), shown.text(1), shown.text(2),
                                                  SwimmerValues::registrationNumber(file.numbers.value(d.record))));
    }
    return out;
}

// The closing box naming the athletes left without a number; none when every key
// the file and the athletes share is one athlete's with one number.
std::optional<Notice> undecidedNotice(const QStringList& lines)
{
    if (lines.isEmpty())
        return std::nullopt;
    return Notice{QStringLiteral("反映キーが同じ競技者が複数いるか、同じ反映キーの登録番号が複数あるか、"
                                 "同じ登録番号が複数の競技者の反映キーにあるため、"
                                 "登録番号を反映しなかった競技者がいます (%1 名)。\r\n"
                                 "競技者登録で確かめて、登録番号を入力してください。")
                          .arg(lines.size()) +
                      SwimmerValues::listedAthletes(lines),
                  MsgBox::Exclamation};
}

} // namespace

NumberFile ReadRegistrationNumbers(const QString& folder)
{
    const QString path = QDir(folder).filePath(ExchangeLayout::RegistrationNumberFile());
    const QList<RegistrationNumberRecord> records = RegistrationNumberFile::Read(path);
    NumberFile out;
    for (qsizetype k = 0; k < records.size(); ++k) {
        if (!records[k].complete)
            throw ExchangeError::make(ExchangeError::InputPastEnd, QStringLiteral("%1 の %2 行目が途中で切れています")
                                                                        .arg(shown(ExchangeFile::find(path)))
                                                                        .arg(k + 1))
                .withSource(QStringLiteral("RegistrationNumberFile::Read"));
        // A registration number is seven digits; anything else in its field is no
        // number the federation issued, and writing it would spoil the athlete.
        const QString& number = records[k].number;
        if (!SwimmerValues::isRegistrationNumber(number))
            throw ExchangeError::make(ExchangeError::TypeMismatch,
                                      QStringLiteral("%1 の %2 行目の登録番号「%3」が 7 桁の数字ではありません")
                                          .arg(shown(ExchangeFile::find(path)))
                                          .arg(k + 1)
                                          .arg(number))
                .withSource(QStringLiteral("RegistrationNumberFile::Read"));
        out.keys.append(records[k].key);
        out.numbers.append(records[k].number);
    }
    return out;
}

namespace {

NumberResult applyNumbers(const NumberFile& file, const QString& teamNo, const Prompter& ask,
                          const std::function<void(int)>& written)
{
    const Decisions decisions = decide(file, teamNo);
    NumberResult result;
    result.unmatched = decisions.unmatched;
    result.notice = undecidedNotice(decisions.undecided);
    // The questions, while no database is open.
    std::vector<Decision> toWrite;
    toWrite.reserve(decisions.swimmers.size());
    auto question = decisions.questions.begin();
    for (const Decision& d : decisions.swimmers)
        if (!d.asked || ask(*question++) == MsgBox::AnsYes)
            toWrite.push_back(d);
    if (toWrite.empty())
        return result;

    // The numbers are committed in timed parts, the count shown after each: a
    // failure keeps the parts committed before it, and a second run writes only
    // the rest (the athletes that hold their number already are left alone).
    int& count = result.written;
    Db db(DbFile::Main);
    DirectQuery write(db, QStringLiteral("UPDATE 競技者情報 SET 登録番号 = ?1 WHERE rowid = ?2"));
    TimedParts::run(
        db,
        [&] {
            const Decision& d = toWrite[size_t(count)];
            write.bind(1, SwimmerValues::registrationNumber(file.numbers.value(d.record))).bind(2, d.rowid).run();
            return size_t(++count) < toWrite.size();
        },
        [&] {
            WorkProgress::report(count, int(toWrite.size()));
            if (written)
                written(count);
        });
    return result;
}

} // namespace

NumberResult ApplyRegistrationNumbers(const NumberFile& file, const QString& teamNo, const Prompter& ask,
                                      const std::function<void(int)>& written)
{
    try {
        return applyNumbers(file, teamNo, ask, written);
    } catch (const AppError& e) {
        throw e.withSource(e.sourceOr(QStringLiteral("RegistrationImports::ApplyRegistrationNumbers")));
    }
}

} // namespace RegistrationImports
