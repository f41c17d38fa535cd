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
#include "MFileManager.h"
#include "NumberHolders.h"
#include "PackedTexts.h"
#include "RegistrationNumberFile.h"
#include "SwimmerValues.h"
#include "TeamFilter.h"
#include "Text.h"
#include "TimedParts.h"
#include "WorkProgress.h"

#include <QDir>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <limits>
#include <optional>

namespace RegistrationNumberImport {

namespace {

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

// ---- registration numbers

// A number the run would write into an athlete.
struct Decision {
    qint64 rowid = 0;
    qsizetype record = 0;   // the file's record whose number is written
    // What the question names of an athlete asked about: its name, birth date and
    // number, as stored, read with its key and packed in one block until the
    // question has been answered (the question's text is made when it is asked).
    PackedTexts named;
    bool asked = false;     // the athlete holds another number: asked first, Yes writes
    bool active = true;     // still to be written
    bool held = false;      // not written: another athlete keeps the number

    // The number the athlete holds now, trimmed (asked about only).
    QString stored() const { return SwimmerValues::registrationNumber(named.at(2).toString()); }
};

// The other athletes of the database that hold a number to write now (rare), by
// the place of its decision.
using HeldNumbers = QHash<size_t, std::vector<NumberHolders::Holder>>;

// The number a decision writes: its record's, trimmed.
QString numberOf(const NumberFile& file, const Decision& d)
{
    return SwimmerValues::registrationNumber(file.numbers.value(d.record));
}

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

// The question on an athlete that holds another number, made from what its
// decision keeps of it.
Question overwriteQuestion(const Decision& d, const QString& number)
{
    // The birth date as the page shows it ("84/09/12" is 1984/09/12).
    const QString text = Text::trimHalf(d.named.at(0).toString()) + QLatin1Char(' ') +
                         SwimmerValues::birthDate(d.named.at(1).toString()) + QLatin1Char(' ') +
                         QStringLiteral("は二重登録をしています。") + QLatin1Char('\r') + QStringLiteral("登録番号を") +
                         QLatin1Char(' ') + d.named.at(2).toString() + QLatin1Char(' ') + QStringLiteral("から") +
                         QLatin1Char(' ') + number + QLatin1Char(' ') + QStringLiteral("に書き換えますか?");
    return Question{text, MsgBox::YesNo, MsgBox::Information, QString()};
}

// What a run decides before it writes: the athletes to write, in stored order
// (each asked about first), the numbers that reach no athlete, and the athletes
// left without a number because their key is not one athlete's.
struct Decisions {
    std::vector<Decision> swimmers;
    HeldNumbers holders;
    int unmatched = 0;
    QStringList undecided;             // one line each: name (sex birth date): the numbers
    // The records that reached nobody (a blank key, or a key no athlete carries):
    // the first lines of them, and how many there are.
    QStringList nobody;
    qsizetype nobodyCount = 0;
};

// The lines a closing box shows of a list: the first ten are made, the rest counted.
constexpr qsizetype kShownLines = 10;

// The athletes compared between two counts told while a run reads them.
constexpr int kComparedPerCount = 4096;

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

// An athlete left without a number as the user knows the athlete, and the
// numbers its key was given (the first few, and how many more):
// "山田　太郎 (男, 1990/01/15): 1111111、1111112".
QString undecidedLine(const QString& name, const QString& sex, const QString& birthDate, const QStringList& numbers)
{
    return QStringLiteral("%1: %2").arg(SwimmerValues::personLine(name, sex, birthDate), SwimmerValues::firstItems(numbers));
}

// A record that reached nobody: its key as the file has it and its number.
QString nobodyLine(const QString& key, const QString& number)
{
    return QStringLiteral("反映キー「%1」 登録番号 %2").arg(Text::trim(key), number);
}

// The numbers of the keys that name athletes, each once, in file order: a set per
// key, so that a key given any number of numbers costs one look-up each.
struct KeyNumbers {
    QStringList numbers;
    QSet<QString> seen;
    void add(const QString& number)
    {
        if (!seen.contains(number)) {
            seen.insert(number);
            numbers << number;
        }
    }
};

// The athletes of the organisation in stored order, each with what its record
// decides. The row's key, stored number and rowid are read, through the engine's
// own reader, with the name and birth date that a question names, kept only of
// the athletes asked about; the name, sex and birth date of the athletes left
// without a number are read afterwards (rare).
//
// A number is written to one athlete only: a key whose comparable form fits
// several athletes (keys that differ only in their blanks), whose records give
// different numbers, or whose number is given to another athlete's key too,
// writes none, and each athlete it fits is named with the numbers. A blank key
// (nothing left once blanks and "/" are taken out) fits nobody, in the file as in
// the database. Every record with a number whose number reaches no athlete counts
// among the unmatched: its key is blank, fits nobody (both named), or is not one
// athlete's with one number. Each athlete to write is told the other athletes of
// the database that hold its number now (NumberHolders).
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
    // Most of the keys write into one athlete each.
    out.swimmers.reserve(size_t(keys.size()));
    Db db(DbFile::Main);
    {
        DirectQuery q(db, QStringLiteral("SELECT rowid, 反映キー, 登録番号, 氏名漢字, 生年月日 FROM 競技者情報 "
                                         "WHERE 団体番号 = ?1 ORDER BY rowid"));
        q.bind(1, teamNo);
        for (int compared = 1; q.next(); ++compared) {
            // A long run of athletes keeps the windows painted: the count of those
            // compared, every few thousand (a short one tells nothing).
            if (compared % kComparedPerCount == 0)
                WorkProgress::report(compared, 0);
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
            if (stored != found->number) {
                Decision d;
                d.rowid = rowid;
                d.record = found->record;
                // A stored number that differs from the file's only in its digits'
                // width or its blanks is the same number, as every holder check
                // reads it (SwimmerValues::heldNumber): written in the file's form
                // without a question, never taken for a second registration.
                if (!isBlankOrEmpty(stored)) {
                    const QString storedText = QString::fromUtf8(stored);
                    d.asked = SwimmerValues::heldNumber(storedText) != SwimmerValues::heldNumber(QString::fromUtf8(found->number));
                    // What its question names, read here rather than looked up again
                    // by rowid for each question.
                    if (d.asked)
                        d.named = PackedTexts{q.text(3), q.text(4), storedText};
                }
                out.swimmers.push_back(std::move(d));
            }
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
    // The numbers of each key that names athletes, and the records that reached
    // nobody, in file order.
    QHash<const Key*, KeyNumbers> numbersOf;
    for (qsizetype j = 0; j < file.keys.size(); ++j) {
        const QString number = SwimmerValues::registrationNumber(file.numbers.value(j));
        if (number.isEmpty())
            continue;
        const QByteArray key = comparableKey(file.keys[j]);
        const auto found = key.isEmpty() ? keys.constEnd() : keys.constFind(key);
        if (found == keys.constEnd() || found->swimmers == 0) {
            if (out.nobody.size() < kShownLines)
                out.nobody << nobodyLine(file.keys[j], number);
            ++out.nobodyCount;
        } else if (undecidedRecords.contains(found->record)) {
            numbersOf[&*found].add(number);
        }
    }

    // The names, sexes and birth dates of the athletes left without a number, read
    // while the database is open.
    DirectQuery shown(db, QStringLiteral("SELECT 氏名漢字, 生年月日, 男女性別 FROM 競技者情報 WHERE rowid = ?1"));
    const auto read = [&](qint64 rowid) {
        shown.reset();
        shown.bind(1, rowid);
        if (!shown.next())
            throw AppError(DbError::NoCurrentRecord, QStringLiteral("カレント レコードがありません。"));
    };
    for (const KeyedSwimmer& u : undecided) {
        read(u.rowid);
        out.undecided << undecidedLine(shown.text(0), shown.text(2), shown.text(1), numbersOf.value(u.key).numbers);
    }
    // Who holds the numbers to write now, one statement for them all.
    QStringList toWrite;
    toWrite.reserve(qsizetype(out.swimmers.size()));
    for (const Decision& d : out.swimmers)
        toWrite << file.numbers.value(d.record);   // shared, not copied
    const QHash<QString, std::vector<NumberHolders::Holder>> holders = NumberHolders::holdersOf(db, toWrite);
    if (!holders.isEmpty())
        for (size_t i = 0; i < out.swimmers.size(); ++i) {
            const Decision& d = out.swimmers[i];
            if (const auto held = holders.constFind(numberOf(file, d)); held != holders.constEnd())
                for (const NumberHolders::Holder& h : *held)
                    if (h.rowid != d.rowid)
                        out.holders[i].push_back(h);
        }
    return out;
}

// One number for one athlete: a number is written only where, once the run has
// written, no other athlete holds it. An athlete that holds a number keeps it when
// the run writes nothing into it (it is not in the file, its key writes no number,
// the user answered No, or its own new number is kept by another); then the
// athlete the file gives that number is left as it is, and, keeping its own
// number in turn, may leave another so.
class Holding {
public:
    Holding(const NumberFile& file, std::vector<Decision>& swimmers, const HeldNumbers& holders)
        : file_(file), d_(swimmers), holders_(holders)
    {
    }

    // Whether the athlete keeps the number it holds now.
    bool keeps(qint64 rowid) const
    {
        // The decisions are in stored order.
        const auto it = std::lower_bound(d_.begin(), d_.end(), rowid,
                                         [](const Decision& d, qint64 r) { return d.rowid < r; });
        return it == d_.end() || it->rowid != rowid || !it->active;
    }

    // Leaves every athlete whose number another athlete keeps.
    void settle()
    {
        for (auto it = holders_.constBegin(); it != holders_.constEnd(); ++it)
            for (const NumberHolders::Holder& h : *it)
                if (d_[it.key()].active && keeps(h.rowid))
                    leave(it.key(), true);
    }

    // The athlete is not written: `held`, because another athlete keeps its number.
    void leave(size_t first, bool held)
    {
        std::vector<std::pair<size_t, bool>> todo{{first, held}};
        while (!todo.empty()) {
            const auto [i, byHolder] = todo.back();
            todo.pop_back();
            Decision& d = d_[i];
            if (!d.active)
                continue;
            d.active = false;
            d.held = byHolder;
            // It keeps its number: the athlete given that number is left too.
            if (!d.asked)
                continue;
            const auto other = byNumber().constFind(d.stored());
            if (other != byNumber_.constEnd() && *other != i && d_[*other].active)
                todo.emplace_back(*other, true);
        }
    }

private:
    // The decision of each number to write, made when an athlete is first left.
    const QHash<QString, size_t>& byNumber()
    {
        if (byNumber_.isEmpty())
            for (size_t i = 0; i < d_.size(); ++i)
                byNumber_.insert(numberOf(file_, d_[i]), i);   // one number reaches one athlete at most
        return byNumber_;
    }

    const NumberFile& file_;
    std::vector<Decision>& d_;
    const HeldNumbers& holders_;
    QHash<QString, size_t> byNumber_;
};

// The closing box: the athletes left without a number because their key is not
// one athlete's, those whose number another athlete keeps, the records that
// reached nobody, and the athletes given a number whose check digit fails; none
// when there is nothing to name.
struct Closing {
    QStringList undecided;
    QStringList held;          // the first lines
    qsizetype heldCount = 0;
    QStringList nobody;        // the first lines
    qsizetype nobodyCount = 0;
    QStringList checkDigit;    // the first lines
    qsizetype checkDigitCount = 0;

    std::optional<Notice> notice() const
    {
        QStringList parts;
        if (!undecided.isEmpty())
            parts << QStringLiteral("反映キーが同じ競技者が複数いるか、同じ反映キーの登録番号が複数あるか、"
                                    "同じ登録番号が複数の競技者の反映キーにあるため、"
                                    "登録番号を反映しなかった競技者がいます (%1 名)。\r\n"
                                    "競技者登録で確かめて、登録番号を入力してください。")
                             .arg(undecided.size()) +
                         SwimmerValues::listedSwimmers(undecided);
        if (heldCount > 0)
            parts << QStringLiteral("登録番号をほかの競技者が持っているため、登録番号を反映しなかった競技者がいます (%1 名)。\r\n"
                                    "一つの登録番号を持てるのは一人の競技者だけです。競技者登録で確かめてください。")
                             .arg(heldCount) +
                         SwimmerValues::listedSwimmers(held, heldCount);
        if (nobodyCount > 0)
            parts << QStringLiteral("反映キーに当たる競技者がいないため、反映しなかった登録番号があります (%1 件)。")
                             .arg(nobodyCount) +
                         SwimmerValues::listedLines(nobody, nobodyCount);
        if (checkDigitCount > 0)
            parts << QStringLiteral("チェック数字が合わない登録番号を反映した競技者がいます (%1 名)。\r\n"
                                    "発行された番号として、登録画面でもこのまま保存でき、提出されます。ナギサ連合に確かめてください。")
                             .arg(checkDigitCount) +
                         SwimmerValues::listedSwimmers(checkDigit, checkDigitCount);
        if (parts.isEmpty())
            return std::nullopt;
        return Notice{parts.join(QStringLiteral("\r\n\r\n")), MsgBox::Exclamation};
    }
};

} // namespace

NumberFile ReadRegistrationNumbers(const QString& folder)
{
    const QString path = QDir(folder).filePath(ExchangeLayout::RegistrationNumberFile());
    const QList<RegistrationNumberRecord> records = RegistrationNumberFile::Read(path);
    NumberFile out;
    for (qsizetype k = 0; k < records.size(); ++k) {
        if (!records[k].complete)
            throw ExchangeError::refusal(ExchangeError::InputPastEnd, QStringLiteral("%1 の %2 行目が途中で切れています")
                                                                        .arg(shown(ExchangeFile::find(path)))
                                                                        .arg(k + 1))
                .withSource(QStringLiteral("RegistrationNumberFile::Read"));
        // A registration number is seven digits; anything else in its field is no
        // number the federation issued, and writing it would spoil the athlete.
        const QString& number = records[k].number;
        if (!SwimmerValues::isRegistrationNumber(number))
            throw ExchangeError::refusal(ExchangeError::TypeMismatch,
                                      QStringLiteral("%1 の %2 行目の登録番号「%3」が 7 桁の半角数字ではありません")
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
    Decisions decisions = decide(file, teamNo);
    NumberResult result;
    result.unmatched = decisions.unmatched;
    Closing closing;
    closing.undecided = decisions.undecided;
    closing.nobody = decisions.nobody;
    closing.nobodyCount = decisions.nobodyCount;
    std::vector<Decision>& swimmers = decisions.swimmers;
    Holding holding(file, swimmers, decisions.holders);
    // Those whose number another athlete keeps whatever the answers are not asked
    // about; the answers may leave more.
    holding.settle();
    for (size_t i = 0; i < swimmers.size(); ++i) {
        // Questions answered at once (a script, no box) keep the windows painted too.
        if ((i + 1) % kComparedPerCount == 0)
            WorkProgress::again();
        if (swimmers[i].active && swimmers[i].asked &&
            ask(overwriteQuestion(swimmers[i], numberOf(file, swimmers[i]))) != MsgBox::AnsYes)
            holding.leave(i, false);
    }
    // Every question answered: what they named is let go before the numbers are
    // written.
    for (Decision& d : swimmers)
        d.named = PackedTexts();
    std::vector<const Decision*> toWrite;
    for (const Decision& d : swimmers)
        if (d.active)
            toWrite.push_back(&d);

    // The numbers are committed in timed parts, the count shown after each: a
    // failure keeps the parts committed before it, and a second run writes only
    // the rest (the athletes that hold their number already are left alone).
    int& count = result.written;
    Db db(DbFile::Main);
    if (!toWrite.empty()) {
        DirectQuery write(db, QStringLiteral("UPDATE 競技者情報 SET 登録番号 = ?1 WHERE rowid = ?2"));
        TimedParts::run(
            db,
            [&] {
                const Decision& d = *toWrite[size_t(count)];
                write.bind(1, numberOf(file, d)).bind(2, d.rowid).run();
                return size_t(++count) < toWrite.size();
            },
            [&] {
                WorkProgress::report(count, int(toWrite.size()));
                if (written)
                    written(count);
            });
    }
    for (const Decision* d : toWrite)
        result.numbers.insert(d->rowid, numberOf(file, *d));   // the rowid is the SeqNo

    // The athletes the closing box names, the first of each list read.
    DirectQuery shown(db, QStringLiteral("SELECT 氏名漢字, 男女性別, 生年月日 FROM 競技者情報 WHERE rowid = ?1"));
    const auto person = [&](qint64 rowid) {
        shown.reset();
        shown.bind(1, rowid);
        const QString line = shown.next() ? SwimmerValues::personLine(shown.text(0), shown.text(1), shown.text(2)) : QString();
        shown.reset();
        return line;
    };
    for (size_t i = 0; i < swimmers.size(); ++i) {
        const Decision& d = swimmers[i];
        if (d.held) {
            if (closing.held.size() < kShownLines) {
                std::vector<NumberHolders::Holder> keepers;
                for (const NumberHolders::Holder& h : decisions.holders.value(i))
                    if (holding.keeps(h.rowid))
                        keepers.push_back(h);
                closing.held << person(d.rowid) + QStringLiteral(": ") + NumberHolders::heldText(numberOf(file, d), keepers, teamNo);
            }
            ++closing.heldCount;
        } else if (d.active && SwimmerValues::checkDigitFails(numberOf(file, d))) {
            if (closing.checkDigit.size() < kShownLines)
                closing.checkDigit << person(d.rowid) + QStringLiteral(": ") + numberOf(file, d);
            ++closing.checkDigitCount;
        }
    }
    result.notice = closing.notice();
    return result;
}

} // namespace

NumberResult ApplyRegistrationNumbers(const NumberFile& file, const QString& teamNo, const Prompter& ask,
                                      const std::function<void(int)>& written)
{
    // The federation's numbers answer the current organisation's submission.
    if (const auto none = noCurrentTeam(teamNo)) {
        NumberResult refused;
        refused.notice = asNotice(*none);
        return refused;
    }
    try {
        return applyNumbers(file, teamNo, ask, written);
    } catch (const AppError& e) {
        throw e.withSource(e.sourceOr(QStringLiteral("RegistrationNumberImport::ApplyRegistrationNumbers")));
    }
}

} // namespace RegistrationNumberImport
