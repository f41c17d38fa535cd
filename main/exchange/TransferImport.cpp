#include "TransferImport.h"

#include "AppError.h"
#include "Clock.h"
#include "ColumnKinds.h"
#include "Database.h"
#include "DirectQuery.h"
#include "EngineProgress.h"
#include "ExchangeErrors.h"
#include "ExchangeFile.h"
#include "ExchangeLayouts.h"
#include "FieldLimits.h"
#include "KanjiName.h"
#include "SwimmerAppender.h"
#include "MFileManager.h"
#include "NumberHolders.h"
#include "RegistrationNumberFile.h"
#include "SwimmerPageFit.h"
#include "SwimmerValues.h"
#include "TeamFilter.h"
#include "Text.h"
#include "TimedParts.h"
#include "TransferDuplicates.h"
#include "WorkProgress.h"

#include <QDir>

#include <algorithm>
#include <array>
#include <functional>
#include <limits>
#include <optional>

namespace TransferImport {

namespace {

constexpr int SwimmerItemCount = 51;

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

// ---- transferred athletes

// The file's columns that a rule of the athlete's values tests: 登録番号, 男女性別,
// 生年月日 and 選手学種.
constexpr int kRuledColumns[] = {0, 9, 10, 12};

// Fails, naming the file, the line and the item, when an athlete line holds what
// no athlete may store: a value against the rules of the athlete's values
// (SwimmerValues: the registration number, the sex, the birth date, the school
// category), a family-name length (氏名境界) that is no whole number from 0 to the
// longest text, a registration date that is no date, or a text longer than a text
// field holds.
void checkSwimmerLine(const QList<FieldValue>& items, const QString& path, int line, int thisYear)
{
    const auto refuse = [&](const QString& what) {
        throw ExchangeError::refusal(ExchangeError::TypeMismatch,
                                     QStringLiteral("%1 の %2 行目の").arg(shown(path)).arg(line) + what);
    };
    // A value of the right kind that no athlete may hold (a birth date this year or
    // later, a sex code 9) is no fault of type: said as what it is.
    const auto refuseValue = [&](const QString& what) {
        throw AppError(ExchangeError::TypeMismatch, QStringLiteral("取り込めない値があります。(%1 の %2 行目の%3)")
                                                        .arg(shown(path))
                                                        .arg(line)
                                                        .arg(what));
    };
    const QStringList& columns = ExchangeLayout::SwimmerColumns();
    static const std::array<SwimmerValues::Rule, std::size(kRuledColumns)> rules = [&] {
        std::array<SwimmerValues::Rule, std::size(kRuledColumns)> out{};
        for (size_t k = 0; k < out.size(); ++k)
            out[k] = SwimmerValues::ruleOf(columns[kRuledColumns[k]]);
        return out;
    }();
    for (size_t k = 0; k < rules.size(); ++k) {
        const int i = kRuledColumns[k];
        const FieldValue& v = items[i];
        if (v.isNull() || v.isUnset())
            continue;
        // The birth date as it will be stored (a date item, the old "yy/mm/dd" form
        // written out); the registration number is trimmed by the rule itself.
        const FieldValue birth = i == 10 ? MDBManager::StoredBirthDate(v) : FieldValue();
        const FieldValue& stored = i == 10 ? birth : v;
        // A text tested where it stands, another value by its text.
        if (auto why = stored.isText() ? SwimmerValues::problem(rules[k], stored.textValue(), thisYear)
                                       : SwimmerValues::problem(rules[k], stored.toText(), thisYear))
            refuseValue(*why);
    }
    // The family-name length as the name's split reads it (Val): a number beyond
    // any name's length ("1e300", "&H7FFFFFFFFFFFFFFF") or below 0 is refused before
    // anything splits a name by it.
    constexpr int boundary = 45;
    if (const FieldValue& b = items[boundary];
        !b.isNull() && !b.isUnset() && !Text::wholeVal(b.toText(), 0, FieldLimits::MaxText))
        refuseValue(QStringLiteral("「%1」が 0 から %2 までの数ではありません (%3)")
                   .arg(ExchangeLayout::SwimmerHeader().value(boundary))
                   .arg(FieldLimits::MaxText)
                   .arg(b.kind() == FieldValue::Kind::Decimal ? QString::number(b.decimalValue()) : b.toText()));
    constexpr int registrationDate = 38;
    try {
        if (!items[registrationDate].isDate()) // a date item is a date to store
            ColumnKinds::toDatabase(items[registrationDate], ColumnKind::Date, columns[registrationDate]);
    } catch (const AppError&) {
        refuse(QStringLiteral("「%1」が日付ではありません (%2)")
                   .arg(ExchangeLayout::SwimmerHeader().value(registrationDate), items[registrationDate].toText()));
    }
    // Every stored field but the numbered and dated ones is a text: an unquoted
    // number ("1e300") goes in as its digits, which must fit too.
    for (qsizetype i = 0; i < items.size(); ++i) {
        qsizetype n = 0;
        if (items[i].isText())
            // No text holds more characters than code units: a short one is not counted.
            n = items[i].textValue().size() <= FieldLimits::MaxText ? 0 : FieldLimits::characters(items[i].textValue());
        else if (items[i].kind() == FieldValue::Kind::Decimal)
            n = items[i].toText().size();
        else
            continue;
        if (n > FieldLimits::MaxText)
            refuse(QStringLiteral("「%1」が長すぎます (%2 文字、最大 %3 文字)")
                       .arg(ExchangeLayout::SwimmerHeader().value(i))
                       .arg(n)
                       .arg(FieldLimits::MaxText));
    }
}

// The place of an athlete of the file in the closing messages: its line and its
// kanji name as the file has it.
QString placeOf(int line, const QList<FieldValue>& items)
{
    return QStringLiteral("%1 行目 %2: ").arg(line).arg(Text::trim(items[6].toText()));
}

// What holding the athletes of the file to the athlete page did, each athlete
// and value named by its place: the lines of the values the page's rules emptied,
// adjusted or kept and named (one a value); of each list the lines the closing
// box shows, the others counted.
struct HeldLines {
    SwimmerPageFit::ShownRuleNotes rules;

    void add(int line, const QList<FieldValue>& items, const MDBManager::SwimmerPageHold& held)
    {
        if (held.rules.emptied.isEmpty() && held.rules.adjusted.isEmpty() &&
            held.rules.familyOnly.isEmpty() && held.rules.kept.isEmpty() && held.rules.longName.isEmpty() &&
            held.rules.longKana.isEmpty())
            return; // nothing to name: most athletes
        const auto place = [&] { return placeOf(line, items); };
        for (const QString& why : held.rules.emptied)
            rules.emptied.add([&] { return place() + why; });
        for (const QString& what : held.rules.adjusted)
            rules.adjusted.add([&] { return place() + what; });
        for (const QString& name : held.rules.familyOnly)
            rules.familyOnly.add([&] { return place() + name; });
        for (const QString& what : held.rules.kept)
            rules.kept.add([&] { return place() + what; });
        for (const QString& name : held.rules.longName)
            rules.longName.add([&] { return place() + name; });
        for (const QString& name : held.rules.longKana)
            rules.longKana.add([&] { return place() + name; });
    }
};

AppError namingFile(const AppError& e, const QString& path)
{
    if (e.description().contains(shown(path)))
        return e;
    return AppError(e.number(), e.description() + QStringLiteral("(") + shown(path) + QStringLiteral(")"), e.source());
}

// Reads the athlete file line by line, each line held to the header line's count
// of items, and hands the line number and items of each athlete line to `each`
// (which converts them, and may change them). Every line is read before a
// conversion failure is raised, so that a malformed line anywhere in the file is
// the failure told; a conversion failure is raised naming the file, with the file
// reader's source; after one, `each` is not called again. The lines read are told
// (WorkProgress) of the lines the file holds at most, and handed to `linesAtMost`
// before the first athlete line. `file` is left at its end. Returns the number of
// athlete lines.
template <class Each>
int readSwimmerLines(ExchangeReader& file, const QString& path, Each each, const std::function<void(int)>& linesAtMost = {})
{
    const QString source = QStringLiteral("MFileManager::FMReadCSV_Swimmer");
    std::optional<AppError> unconverted;
    int count = 0;
    try {
        if (file.atEnd()) // the header line cannot be read
            throw ExchangeError::make(ExchangeError::InputPastEnd, shown(file.path()));
        QList<FieldValue> items; // its room reused by every line
        file.readLine(SwimmerItemCount, items);
        const int total = int(std::min<qsizetype>(file.linesLeftAtMost(SwimmerItemCount), std::numeric_limits<int>::max()));
        if (linesAtMost)
            linesAtMost(total);
        const int thisYear = Clock::today().year(); // read once: the clock costs more than a line's test
        while (!file.atEnd()) {
            const int line = file.line();
            file.readLine(SwimmerItemCount, items);
            if (!unconverted) {
                try {
                    checkSwimmerLine(items, file.path(), line, thisYear);
                    MFileManager::CheckSwimmerItems(items);
                    each(line, items);
                } catch (const AppError& e) {
                    unconverted = e;
                }
            }
            ++count;
            WorkProgress::report(count, std::max(count, total));
        }
    } catch (const AppError& e) {
        throw e.withSource(source);
    }
    if (unconverted)
        throw namingFile(unconverted->withSource(source), path);
    return count;
}

ExchangeReader openSwimmerFile(const QString& path)
{
    try {
        // Nothing of a line is held once it has passed: a file of any length is read.
        return ExchangeReader(path, ExchangeFile::AnyLength);
    } catch (const AppError& e) {
        throw e.withSource(QStringLiteral("MFileManager::FMReadCSV_Swimmer"));
    }
}

QString sexName(const FieldValue& v) { return SwimmerValues::sexWord(v.toText()); }

// The rows reserved before the first is read: no more than the file can hold, nor
// more room than a file of this many lines takes (past it the rows grow as they
// come).
constexpr int ReservedRowsAtMost = 1 << 20;

} // namespace

TransferPreview ReadTransferPreview(const QString& folder)
{
    const QString path = QDir(folder).filePath(ExchangeLayout::SwimmerFile());
    ExchangeReader file = openSwimmerFile(path);
    TransferPreview out;
    HeldLines held;
    QList<FieldValue> items;
    out.swimmers = readSwimmerLines(
        file, path,
        [&](int line, const QList<FieldValue>& read) {
            // The athlete as the import will store it: the line's items shared, copied
            // only where the page's rules change a value.
            items = read;
            held.add(line, read, MDBManager::FitSwimmerItems(items));
            const QList<FieldValue>& v = items;
            // A cell read where its text stands: a value that is no text is written
            // out first.
            std::array<QString, 6> written;
            const auto cell = [&written](size_t k, const FieldValue& x) -> QStringView {
                if (x.isText())
                    return x.textValue();
                return written[k] = x.toText();
            };
            // The birth date as the import stores it and the page shows it.
            const FieldValue birth = MDBManager::StoredBirthDate(v[10]);
            out.rows.push_back(PreviewRow{cell(0, v[0]), cell(1, v[6]), sexName(v[9]), cell(3, birth),
                                          SwimmerValues::categoryName(v[12].toText()), cell(5, v[11])});
            items = {}; // let go, so that the reader refills its own list in place
        },
        [&](int lines) { out.rows.reserve(size_t(std::min(lines, ReservedRowsAtMost))); });
    if (const QString text = SwimmerPageFit::rulesNotice(held.rules, false); !text.isEmpty())
        out.notice = Notice{text.mid(4), MsgBox::Information}; // the notice opens with its first list
    return out;
}

namespace {

// The athletes of a transfer import whose registration number another athlete
// holds: one stored before, or the athlete of an earlier line (NumberHolders).
// They are looked for once every line is stored, in one statement that the engine
// runs through the index of the numbers.
class HeldNumbers {
public:
    // `lines`: the lines of the athletes appended, kept by the caller.
    HeldNumbers(Db& db, const AppendedLines& lines) : earlierKeys_(FieldLimits::highestSwimmerKey(db)), lines_(lines) {}

    // Names each athlete of the file whose number another athlete holds, with the
    // athletes stored before that hold it, or else the earlier line; the lines the
    // closing box shows, the others counted.
    void find(Db& db, const QString& teamNo)
    {
        DirectQuery q(db, NumberHolders::heldPairsSql(
                              QStringLiteral("a.rowid, a.登録番号, a.氏名漢字, b.rowid, b.団体番号, b.氏名漢字, b.男女性別, b.生年月日"),
                              // the file's athletes, each beside those stored or appended before it
                              QStringLiteral("a.rowid > ?1"), QStringLiteral("b.rowid < a.rowid"),
                              QStringLiteral("a.rowid, b.rowid")));
        q.bind(1, earlierKeys_);
        qint64 swimmer = 0;
        QString number, name;
        std::vector<NumberHolders::Holder> stored, earlier;
        const auto nameLast = [&] {
            if (stored.empty() && earlier.empty())
                return;
            named_.add([&] {
                const QString why = !stored.empty() ? NumberHolders::heldText(number, stored, teamNo)
                                                    : QStringLiteral("登録番号 %1 が %2 行目 %3 と同じです")
                                                          .arg(number)
                                                          .arg(lines_.lineOf(earlier.front().rowid))
                                                          .arg(earlier.front().line);
                return QStringLiteral("%1 行目 %2: ").arg(lines_.lineOf(swimmer)).arg(Text::trim(name)) + why;
            });
        };
        while (q.next()) {
            if (const qint64 next = q.integer(0); next != swimmer) {
                nameLast();
                swimmer = next;
                number = SwimmerValues::heldNumber(q.text(1));
                name = q.text(2);
                stored.clear();
                earlier.clear();
            }
            const qint64 holder = q.integer(3);
            NumberHolders::Holder h{holder, q.text(4), SwimmerValues::personLine(q.text(5), q.text(6), q.text(7))};
            (holder <= earlierKeys_ ? stored : earlier).push_back(std::move(h));
        }
        nameLast();
    }

    bool any() const { return !named_.isEmpty(); }

    QString text() const
    {
        return QStringLiteral("登録番号がほかの競技者と同じ競技者ﾃﾞｰﾀを読み込もうとしたので、処理を中止します。") +
               SwimmerValues::listedSwimmers(named_.first, named_.total);
    }

private:
    qint64 earlierKeys_; // the keys up to it were stored before
    const AppendedLines& lines_;
    SwimmerPageFit::ShownLines named_;
};

} // namespace

Result ImportTransferredSwimmers(const QString& folder, const QString& teamNo)
{
    // The file is read once, a block at a time, each line checked and its athlete
    // appended in the transaction as it is read: a file refused anywhere, athletes
    // past the key range and duplicates roll every athlete of the file back, so
    // that the database is as it was; neither the file nor a record of every
    // athlete is ever held.
    Result result;
    // The athletes are filed under the current organisation's number: without an
    // organisation record of that number they would belong to none.
    if (const auto none = noCurrentTeam(teamNo)) {
        result.notice = asNotice(*none);
        return result;
    }
    const QString path = QDir(folder).filePath(ExchangeLayout::SwimmerFile());
    ExchangeReader file = openSwimmerFile(path);
    HeldLines held;
    try {
        Db db(DbFile::Main);
        Transaction tx(db);
        MDBManager::SwimmerLineAppender append(teamNo);
        AppendedLines appended;
        TransferDuplicates duplicates(db, appended);
        HeldNumbers numbers(db, appended);
        bool pastKeyRange = false;
        std::optional<AppError> failed; // of the database: raised once the file is read
        const int lines = readSwimmerLines(file, path, [&](int line, const QList<FieldValue>& items) {
            if (pastKeyRange || failed)
                return;
            try {
                held.add(line, items, append.append(items));
                appended.appended(append.lastKey(), line);
            } catch (const AppError& e) {
                if (e.number() == DbError::DuplicateKey)
                    duplicates.add(line, items); // every duplicate of the file is found before the import stops
                else if (e.number() == RunError::Overflow)
                    pastKeyRange = true;
                else
                    failed = e;
            }
        });
        if (failed)
            throw *failed;
        if (lines == 0) {
            result.notice = Notice{QStringLiteral("0取り込むﾃﾞｰﾀがありません。"), MsgBox::Exclamation};
            return result;
        }
        // Rolled back: no athlete of the file remains.
        if (pastKeyRange) {
            result.notice = Notice{FieldLimits::keyRangeText(), MsgBox::Critical};
            return result;
        }
        {
            // One statement over the athletes of the file: the count told goes on
            // being shown while the engine runs it, and once more before the commit,
            // which tells nothing while it writes.
            const EngineProgress meter(db, [](int) { WorkProgress::again(); });
            numbers.find(db, teamNo);
        }
        WorkProgress::again();
        if (duplicates.any() || numbers.any()) {
            result.notice = duplicates.any() ? duplicates.notice() : Notice{numbers.text(), MsgBox::Critical};
            if (duplicates.any() && numbers.any())
                result.notice.text += QStringLiteral("\r\n\r\n") + numbers.text();
            return result;
        }
        result.count = lines;
        tx.commit();
    } catch (const AppError& e) {
        // The transaction has been rolled back: no athlete of the file remains.
        throw e.withSource(e.sourceOr(QStringLiteral("TransferImport::ImportTransferredSwimmers")));
    }
    result.imported = true;
    result.notice = Notice{QStringLiteral("%1件取り込みました。").arg(result.count) + SwimmerPageFit::rulesNotice(held.rules),
                           MsgBox::Information};
    return result;
}

} // namespace TransferImport
