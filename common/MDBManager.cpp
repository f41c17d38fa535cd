#include "MDBManager.h"

#include "Clock.h"
#include "Database.h"
#include "Text.h"

#include <QElapsedTimer>

#include <optional>

namespace MDBManager {

QString FiscalYearOf(const QString& dateText)
{
    const QString year = Text::left(dateText, 4);
    if (Text::mid(dateText, 6, 5) > QLatin1String("03/31"))
        return year;
    return QStringLiteral("%1").arg(static_cast<int>(Text::val(year)) - 1, 4, 10, QLatin1Char('0'));
}

namespace {

// The first row of 年度処理 (its rowid), when there is one, and whether a new
// fiscal year has begun since the year it records (Null reads as the empty text).
struct RecordedYear {
    QVariant rowid;
    bool newYear = true;
};

RecordedYear recordedYear(Db& db, const QString& fiscal)
{
    Query q(db, QStringLiteral("SELECT rowid AS r, 年度処理 FROM 年度処理 ORDER BY rowid LIMIT 1"));
    q.exec();
    if (!q.next())
        return {};
    return {q.value(QStringLiteral("r")), q.text(QStringLiteral("年度処理")) < fiscal};
}

// The athletes a slice of the reset holds at most (fewer where keys are missing):
// few enough that the slice's pages stay in the engine's cache and that the
// progress moves several times a second.
constexpr qint64 kSlice = 1000;
// The slices of one commit: a part of the reset that runs this long is committed,
// so that no commit has much to write to the disk and the windows are painted
// again soon after each.
constexpr qint64 kPartMs = 60;

// The athletes' slices take the bar to 90 %; the organisations and the year take
// the rest.
int percentOf(qint64 done, qint64 total) { return int(double(done) / double(total) * 90.0); }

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
        qint64 first = 0;
        qint64 last = 0;
        {
            Query range(db, QStringLiteral("SELECT MIN(SeqNo) AS first, MAX(SeqNo) AS last FROM 競技者情報"));
            range.exec();
            if (!range.next() || range.isNull(QStringLiteral("first")))
                return; // no athlete: the organisation rows are left as they are too
            first = range.value(QStringLiteral("first")).toLongLong();
            last = range.value(QStringLiteral("last")).toLongLong();
        }
        // Only rows not reset yet are written: a year without exports or
        // transfers writes nothing. Each slice is a range of the key; the slices
        // are committed in parts (a reset row stays reset whatever fails later).
        Query reset(db, QStringLiteral("UPDATE 競技者情報 SET 期中異動 = '0', エクスポート日付 = NULL, 状態管理 = '0' "
                                       "WHERE SeqNo BETWEEN :from AND :to AND (期中異動 IS NOT '0' OR "
                                       "エクスポート日付 IS NOT NULL OR 状態管理 IS NOT '0')"));
        Query next(db, QStringLiteral("SELECT MIN(SeqNo) AS n FROM 競技者情報 WHERE SeqNo > :after"));
        const auto tell = [&](qint64 to) {
            if (progress)
                progress(percentOf(to - first + 1, last - first + 1));
        };
        QElapsedTimer told;
        told.start();
        for (qint64 from = first; from <= last;) {
            Transaction part(db);
            QElapsedTimer partTime;
            partTime.start();
            qint64 to = from;
            do {
                to = last - from < kSlice ? last : from + kSlice - 1;
                reset.bind(QStringLiteral(":from"), from).bind(QStringLiteral(":to"), to).exec();
                if (to == last) {
                    from = last + 1;
                    break;
                }
                // The next slice starts at the next key there is. (The finished
                // statement holds no read of the file, which would keep the
                // engine from writing the commits back into it.)
                next.bind(QStringLiteral(":after"), to).exec();
                next.next();
                from = next.value(QStringLiteral("n")).toLongLong();
                next.raw().finish();
                if (told.elapsed() >= 50) {
                    tell(to);
                    told.restart();
                }
            } while (partTime.elapsed() < kPartMs);
            part.commit();
            tell(to);
            told.restart();
        }
        if (progress)
            progress(90);
        db.execute(QStringLiteral("UPDATE 登録団体情報 SET エクスポート日付 = NULL, 登録管理 = '0' "
                                  "WHERE エクスポート日付 IS NOT NULL OR 登録管理 IS NOT '0'"));
    } catch (const AppError& e) {
        throw e.withSource(QStringLiteral("MDBManager::NewYearEvent"));
    }
}

bool RunFiscalYearRollOver(const RollOverProgress& progress)
{
    // One handle for the whole roll-over: the steps below share its connection.
    std::optional<Db> db;
    try {
        db.emplace(DbFile::Main);
        if (!recordedYear(*db, FiscalYearOf(Clock::todayText())).newYear)
            return false;
    } catch (const AppError& e) {
        throw e.withSource(QStringLiteral("MDBManager::NewYearCheck"));
    }
    // The new year is recorded once every row is reset: when the reset fails the
    // old year stays recorded and the next start rolls over again (what was reset
    // stays reset; the rest is reset then).
    NewYearEvent(progress);
    return NewYearCheck();
}

long TeamCodeEdit(const QString& newNo, const QString& oldNo)
{
    try {
        Db db(DbFile::Main);
        Transaction tx(db);
        const int n = db.execute(QStringLiteral("UPDATE 競技者情報 SET 団体番号 = :new WHERE 団体番号 = :old"),
                                 {{QStringLiteral(":new"), newNo}, {QStringLiteral(":old"), oldNo}});
        tx.commit();
        return n;
    } catch (const AppError& e) {
        throw e.withSource(QStringLiteral("MDBManager::TeamCodeEdit"));
    }
}

} // namespace MDBManager
