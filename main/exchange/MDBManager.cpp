#include "MDBManager.h"

#include "Clock.h"
#include "Database.h"
#include "Text.h"
#include "TimedParts.h"
#include "WorkProgress.h"

#include <QElapsedTimer>

#include <functional>
#include <optional>

namespace MDBManager {

QString FiscalYearOf(const QString& dateText)
{
    const QString year = Text::left(dateText, 4);
    if (Text::mid(dateText, 6, 5) > QLatin1String("03/31"))
        return year;
    return QStringLiteral("%1").arg(Text::wholeVal(year, 0, 9999).value_or(0) - 1, 4, 10, QLatin1Char('0'));
}

namespace {

// The first row of 年度処理 (its rowid), when there is one, and whether a new
// fiscal year has begun since the year it records (Null reads as the empty text).
struct RecordedYear {
    QVariant rowid;
    bool newYear = true;
    QString text;
};

RecordedYear recordedYear(Db& db, const QString& fiscal)
{
    Query q(db, QStringLiteral("SELECT rowid AS r, 年度処理 FROM 年度処理 ORDER BY rowid LIMIT 1"));
    q.exec();
    if (!q.next())
        return {};
    const QString text = q.text(QStringLiteral("年度処理"));
    return {q.value(QStringLiteral("r")), text < fiscal, text};
}

// A recorded text that is no year (not four half-width digits) and that no fiscal
// year ever follows as text ("２０２５", "abc", "99999"): the roll-over would never
// run again. (No value, or a text that compares below the year, rolls over and is
// recorded anew.)
bool blocksTheRollOver(const RecordedYear& r)
{
    return r.rowid.isValid() && !r.newYear && !Text::isDigits(r.text, 4);
}

Notice unreadableYear(const QString& text)
{
    return Notice{QStringLiteral("前回の新年度の処理で記録された年度「%1」が西暦の年（半角数字４桁）ではないため、"
                                 "新年度の処理（競技者と団体の提出状況のリセット）を行えません。\r"
                                 "年度処理の記録を確認してください。")
                      .arg(text),
                  MsgBox::Exclamation, QString()};
}

// The athletes a slice holds at most (fewer where keys are missing): few enough
// that the slice's pages stay in the engine's cache and that the progress moves
// several times a second.
constexpr qint64 kSlice = 1000;
// The progress is told at most this often within a part, and after each commit.
constexpr qint64 kTellMs = 50;

// Goes through the athletes that `condition` selects (with its bound `values`) in
// slices of their key: `slice(from, to)` changes the athletes of the slice (keys
// from `from` to `to`, both included) that still need it. The slices are
// committed in parts of TimedParts::partMs() (inside a caller's transaction they join it); `told(done,
// total)` says how far, in keys, a few times a second. Nothing when no athlete is
// selected; returns whether one was.
bool inSlices(Db& db, const QString& condition, const QVariantMap& values,
              const std::function<void(qint64 from, qint64 to)>& slice,
              const std::function<void(qint64 done, qint64 total)>& told)
{
    qint64 first = 0;
    qint64 last = 0;
    {
        Query range(db, QStringLiteral("SELECT MIN(SeqNo) AS first, MAX(SeqNo) AS last FROM 競技者情報 WHERE ") + condition);
        for (auto it = values.begin(); it != values.end(); ++it)
            range.bind(it.key(), it.value());
        range.exec();
        if (!range.next() || range.isNull(QStringLiteral("first")))
            return false;
        first = range.value(QStringLiteral("first")).toLongLong();
        last = range.value(QStringLiteral("last")).toLongLong();
    }
    Query next(db, QStringLiteral("SELECT MIN(SeqNo) AS n FROM 競技者情報 WHERE SeqNo > :after AND ") + condition);
    for (auto it = values.begin(); it != values.end(); ++it)
        next.bind(it.key(), it.value());
    const auto tell = [&](qint64 to) {
        if (told)
            told(to - first + 1, last - first + 1);
    };
    QElapsedTimer sinceTold;
    sinceTold.start();
    for (qint64 from = first; from <= last;) {
        Transaction part(db);
        QElapsedTimer partTime;
        partTime.start();
        qint64 to = from;
        do {
            to = last - from < kSlice ? last : from + kSlice - 1;
            slice(from, to);
            if (to == last) {
                from = last + 1;
                break;
            }
            // The next slice starts at the next key there is. (The finished
            // statement holds no read of the file, which would keep the engine
            // from writing the commits back into it.)
            next.bind(QStringLiteral(":after"), to).exec();
            next.next();
            from = next.isNull(QStringLiteral("n")) ? last + 1 : next.value(QStringLiteral("n")).toLongLong();
            next.finish();
            if (sinceTold.elapsed() >= kTellMs) {
                tell(to);
                sinceTold.restart();
            }
        } while (partTime.elapsed() < TimedParts::partMs());
        part.commit();
        tell(to);
        sinceTold.restart();
    }
    return true;
}

} // namespace

bool NewYearCheck()
{
    try {
        Db db(DbFile::Main);
        const QString fiscal = FiscalYearOf(Clock::todayText());
        const RecordedYear recorded = recordedYear(db, fiscal);
        if (!recorded.rowid.isValid()) {
            db.execute(QStringLiteral("INSERT INTO 年度処理 (年度処理) VALUES (:y)"), {{QStringLiteral(":y"), fiscal}});
            return true;
        }
        if (recorded.newYear) {
            db.execute(QStringLiteral("UPDATE 年度処理 SET 年度処理 = :y WHERE rowid = :r"),
                       {{QStringLiteral(":y"), fiscal}, {QStringLiteral(":r"), recorded.rowid}});
            return true;
        }
        return false;
    } catch (const AppError& e) {
        throw e.withSource(QStringLiteral("MDBManager::NewYearCheck"));
    }
}

void NewYearEvent(const RollOverProgress& progress)
{
    try {
        Db db(DbFile::Main);
        // Only rows not reset yet are written: a year without exports or
        // transfers writes nothing. A reset row stays reset whatever fails later.
        Query reset(db, QStringLiteral("UPDATE 競技者情報 SET 期中異動 = '0', エクスポート日付 = NULL, 状態管理 = '0' "
                                       "WHERE SeqNo BETWEEN :from AND :to AND (期中異動 IS NOT '0' OR "
                                       "エクスポート日付 IS NOT NULL OR 状態管理 IS NOT '0')"));
        const bool any = inSlices(
            db, QStringLiteral("1"), {},
            [&](qint64 from, qint64 to) { reset.bind(QStringLiteral(":from"), from).bind(QStringLiteral(":to"), to).exec(); },
            [&](qint64 done, qint64 total) {
                // The athletes take the bar to 90 %; the organisations and the year the rest.
                if (progress)
                    progress(int(double(done) / double(total) * 90.0));
            });
        if (!any)
            return; // no athlete: the organisation rows are left as they are too
        db.execute(QStringLiteral("UPDATE 登録団体情報 SET エクスポート日付 = NULL, 登録管理 = '0' "
                                  "WHERE エクスポート日付 IS NOT NULL OR 登録管理 IS NOT '0'"));
    } catch (const AppError& e) {
        throw e.withSource(QStringLiteral("MDBManager::NewYearEvent"));
    }
}

RollOverResult RunFiscalYearRollOver(const RollOverProgress& progress)
{
    // One handle for the whole roll-over: the steps below share its connection.
    std::optional<Db> db;
    try {
        db.emplace(DbFile::Main);
        const RecordedYear recorded = recordedYear(*db, FiscalYearOf(Clock::todayText()));
        if (blocksTheRollOver(recorded))
            return {false, unreadableYear(recorded.text)};
        if (!recorded.newYear)
            return {};
    } catch (const AppError& e) {
        throw e.withSource(QStringLiteral("MDBManager::NewYearCheck"));
    }
    // The new year is recorded once every row is reset: when the reset fails the
    // old year stays recorded and the next start rolls over again (what was reset
    // stays reset; the rest is reset then).
    NewYearEvent(progress);
    return {NewYearCheck(), std::nullopt};
}

long TeamCodeEdit(const QString& newNo, const QString& oldNo)
{
    try {
        Db db(DbFile::Main);
        const QVariantMap old{{QStringLiteral(":old"), oldNo}};
        qint64 swimmers = 0;
        {
            Query count(db, QStringLiteral("SELECT COUNT(*) AS n FROM 競技者情報 WHERE 団体番号 = :old"));
            count.bind(QStringLiteral(":old"), oldNo).exec();
            if (count.next())
                swimmers = count.value(QStringLiteral("n")).toLongLong();
        }
        // The athletes move in one transaction (the organisation record's save
        // joins it): after a failure or a crash none has moved, so no athlete is
        // left under a number that its organisation no longer holds.
        Transaction whole(db);
        Query move(db, QStringLiteral("UPDATE 競技者情報 SET 団体番号 = :new WHERE 団体番号 = :old AND SeqNo BETWEEN :from AND :to"));
        move.bind(QStringLiteral(":new"), newNo).bind(QStringLiteral(":old"), oldNo);
        long moved = 0;
        inSlices(
            db, QStringLiteral("団体番号 = :old"), old,
            [&](qint64 from, qint64 to) {
                moved += move.bind(QStringLiteral(":from"), from).bind(QStringLiteral(":to"), to).exec().rowsAffected();
            },
            [&](qint64, qint64) { WorkProgress::report(int(moved), int(swimmers)); });
        whole.commit();
        return moved;
    } catch (const AppError& e) {
        throw e.withSource(QStringLiteral("MDBManager::TeamCodeEdit"));
    }
}

} // namespace MDBManager
