/*
 * Reads and writes the organisation's competition settings and its athletes' entry fields.
 * Single-row readers go through the Query layer. ListSwimmers reads raw rows through DirectQuery
 * in stored order and afterwards reorders the organisation's athletes with SwimmerOrder. The bulk
 * runs, ApplyEntryTimes and ClearAllEntries, first collect the athletes' keys in the screen's list
 * order, then update row by row inside one Transaction, calling step once per key so the count
 * reaches its total. The single-athlete saves share writeFields, which turns an update that
 * touched no row into an error.
 */
#include "EntryRecords.h"

#include "Database.h"
#include "DirectQuery.h"
#include "EntryFlags.h"
#include "EntryTimes.h"
#include "KanaOrder.h"
#include "SwimmerOrder.h"
#include "TeamFilter.h"
#include "WorkProgress.h"

#include <QVariant>

namespace EntryRecords {
namespace {

// These are the columns swimmerOf reads. 異動済み is not among them, so a Swimmer read here keeps
// `transferred` at its default.
const QString kSwimmerColumns =
    QStringLiteral("SELECT SeqNo, 氏名漢字, 氏名カナ, 男女性別, 登録番号, 生年月日, 大会申込, 大会時間 FROM 競技者情報");

Swimmer swimmerOf(const Query& q)
{
    Swimmer a;
    a.seqNo = q.value(QStringLiteral("SeqNo")).toLongLong();
    a.kanjiName = q.text(QStringLiteral("氏名漢字"));
    a.kanaName = q.text(QStringLiteral("氏名カナ"));
    a.sex = q.text(QStringLiteral("男女性別"));
    a.registrationNo = q.text(QStringLiteral("登録番号"));
    a.birthDate = q.text(QStringLiteral("生年月日"));
    a.flags = q.text(QStringLiteral("大会申込"));
    // Null is kept apart from the text, which reads as empty in both cases.
    a.flagsNull = q.isNull(QStringLiteral("大会申込"));
    a.times = q.text(QStringLiteral("大会時間"));
    a.timesNull = q.isNull(QStringLiteral("大会時間"));
    return a;
}

// The source column of an entry-time source; empty for any other value.
QString sourceColumn(const QString& source)
{
    if (source == QLatin1String("1"))
        return QStringLiteral("大会TIME");
    if (source == QLatin1String("2"))
        return QStringLiteral("長水TIME");
    if (source == QLatin1String("3"))
        return QStringLiteral("短水TIME");
    return QString();
}

// The order the screen lists an organisation's athletes in: by sex code, then
// kana name in dictionary order; every athlete of the table in stored order.
QString listOrder(const QString& teamNo)
{
    // SeqNo breaks ties between athletes of the same sex and kana name, so the order is fully
    // determined.
    return teamNo.isEmpty() ? QStringLiteral("ORDER BY rowid")
                            : QStringLiteral("ORDER BY 男女性別, 氏名カナ COLLATE %1, SeqNo").arg(KanaOrder::CollationName);
}

// The organisation's athletes' keys in the order the screen lists them.
std::vector<qint64> swimmerKeys(Db& db, const QString& teamNo)
{
    // The keys are read in full before any write, so the bulk runs update a fixed list of
    // athletes.
    Query q = teamQuery(db, QStringLiteral("SELECT SeqNo FROM 競技者情報"), teamNo, listOrder(teamNo));
    std::vector<qint64> out;
    while (q.next())
        out.push_back(q.value(QStringLiteral("SeqNo")).toLongLong());
    return out;
}

} // namespace

Team ReadTeam(const QString& teamNo)
{
    Team t;
    Db db(DbFile::Main);
    Query q = ownTeamQuery(db, QStringLiteral("SELECT 大会番号, エ制限数, エ長短種, 団体番号, 略称 FROM 登録団体情報"), teamNo);
    // With no row, the default Team comes back, with found false and competitionNoNull true.
    if (!q.next())
        return t;
    t.found = true;
    t.competitionNo = q.text(QStringLiteral("大会番号"));
    t.competitionNoNull = q.isNull(QStringLiteral("大会番号"));
    t.entryLimit = q.text(QStringLiteral("エ制限数"));
    t.course = q.text(QStringLiteral("エ長短種"));
    t.teamNo = q.text(QStringLiteral("団体番号"));
    t.shortName = q.text(QStringLiteral("略称"));
    return t;
}

SwimmerList ListSwimmers(const QString& teamNo)
{
    SwimmerList out;
    // Read in stored order through SQLite directly (an organisation may have tens of
    // thousands of athletes), the organisation's then sorted here.
    SwimmerOrder order;
    {
        Db db(DbFile::Main);
        // The columns by index are 0 SeqNo, 1 kanji name, 2 sex, 3 kana, 4 反映キー, 5 異動済み and 6
        // birth date. The checks below use these numbers.
        DirectQuery q(db, QStringLiteral("SELECT SeqNo, 氏名漢字, 男女性別, 氏名カナ, 反映キー, 異動済み, 生年月日 FROM 競技者情報") +
                              (teamNo.isEmpty() ? QString() : QStringLiteral(" WHERE 団体番号 = ?1")) +
                              QStringLiteral(" ORDER BY rowid"));
        if (!teamNo.isEmpty())
            q.bind(1, teamNo);
        while (q.next()) {
            // Many athletes take a while: their count told every few thousand, so
            // that whoever shows it keeps the windows painted.
            if (++out.rows % 4096 == 0)
                WorkProgress::report(int(out.rows), 0);
            // rows has already counted this athlete, so it counts the organisation's athletes
            // whether they are listed or not.
            if (q.isNull(4) || q.isNull(5) || q.utf8(5) == QByteArrayView("1"))
                continue;
            const qint64 seqNo = q.integer(0);
            out.listed.push_back({seqNo, q.text(1), q.text(6)});
            if (!teamNo.isEmpty()) {
                const bool sexNull = q.isNull(2), kanaNull = q.isNull(3);
                // order gets exactly one add for each push_back, in the same sequence, so the
                // indices order.sorted() returns point into listed. Adding or skipping in only one
                // of the two would move the wrong athletes.
                order.add(q.utf8(2), sexNull, q.utf8(3), kanaNull, seqNo);
            }
        }
    }
    if (!teamNo.isEmpty()) {
        std::vector<ListedSwimmer> sorted;
        sorted.reserve(out.listed.size());
        for (const qsizetype i : order.sorted())
            sorted.push_back(std::move(out.listed[size_t(i)]));
        out.listed = std::move(sorted);
    }
    return out;
}

std::optional<Swimmer> ReadSwimmer(qint64 seqNo)
{
    Db db(DbFile::Main);
    Query q(db, kSwimmerColumns + QStringLiteral(" WHERE SeqNo = :seq"));
    q.bind(QStringLiteral(":seq"), seqNo).exec();
    if (!q.next())
        return std::nullopt;
    return swimmerOf(q);
}

namespace {
void writeFields(const FieldValues& fields, qint64 seqNo, const QString& source)
{
    Db db(DbFile::Main);
    // An update that touched no row means the athlete is gone. The error carries the calling
    // function's name as its source.
    if (updateRows(db, QStringLiteral("競技者情報"), fields, QStringLiteral("SeqNo = :seq"),
                   {{QStringLiteral(":seq"), seqNo}}) == 0)
        throw AppError(DbError::NoCurrentRecord, QStringLiteral("カレント レコードがありません。"), source);
}
} // namespace

void SaveEntries(qint64 seqNo, const QString& flags, const QString& times)
{
    writeFields({{QStringLiteral("大会申込"), flags}, {QStringLiteral("大会時間"), times}}, seqNo,
                QStringLiteral("EntryRecords::SaveEntries"));
}

void SaveFlags(qint64 seqNo, const QString& flags)
{
    writeFields({{QStringLiteral("大会申込"), flags}}, seqNo, QStringLiteral("EntryRecords::SaveFlags"));
}

bool SetTimeSource(const QString& teamNo, const QString& source)
{
    Db db(DbFile::Main);
    if (source.isEmpty()) {
        Query q(db, QStringLiteral("SELECT 1 FROM 登録団体情報 WHERE 団体番号 = :teamNo LIMIT 1"));
        q.bind(QStringLiteral(":teamNo"), teamNo).exec();
        return q.next();
    }
    return db.execute(QStringLiteral("UPDATE 登録団体情報 SET エ使用種 = :source WHERE 団体番号 = :teamNo"),
                      {{QStringLiteral(":source"), source}, {QStringLiteral(":teamNo"), teamNo}}) > 0;
}

void ApplyEntryTimes(const QString& teamNo, const QString& source, const Step& step)
{
    const QString column = sourceColumn(source);
    Db db(DbFile::Main);
    Transaction tx(db);
    const std::vector<qint64> keys = swimmerKeys(db, teamNo);
    const int total = int(keys.size());
    int done = 0;
    if (!column.isEmpty()) {
        // The column name comes from the fixed table above, never from outside.
        Query read(db, QStringLiteral("SELECT 大会時間, %1 AS source FROM 競技者情報 WHERE SeqNo = :seq").arg(column));
        Query write(db, QStringLiteral("UPDATE 競技者情報 SET 大会時間 = :times WHERE SeqNo = :seq"));
        for (qint64 seq : keys) {
            read.bind(QStringLiteral(":seq"), seq).exec();
            // A vanished row or a Null source leaves the athlete unchanged, but it still counts as
            // a step.
            if (read.next() && !read.isNull(QStringLiteral("source"))) {
                const QString times = EntryTimes::applySourceTimes(read.text(QStringLiteral("大会時間")),
                                                                   read.text(QStringLiteral("source")));
                write.bind(QStringLiteral(":times"), times).bind(QStringLiteral(":seq"), seq).exec();
            }
            if (step)
                step(++done, total);
        }
    } else {
        // With an unknown source nothing is written, but the steps still run through every key so
        // the progress ends at its total.
        for (size_t i = 0; i < keys.size(); ++i)
            if (step)
                step(++done, total);
    }
    // All the updates take effect together at the commit.
    tx.commit();
}

bool ClearAllEntries(const QString& teamNo, const Step& step)
{
    Db db(DbFile::Main);
    Transaction tx(db);
    bool any = false;
    {
        Query q = teamQuery(db, QStringLiteral("SELECT 大会申込 FROM 競技者情報"), teamNo, QStringLiteral("ORDER BY rowid"));
        // The scan stops at the first athlete with an entry, and the reading query's block ends
        // before the writes begin.
        while (!any && q.next())
            any = EntryFlags::hasEntry(q.text(QStringLiteral("大会申込")));
    }
    if (!any)
        return false;
    // Every athlete is rewritten, including those with no entry, so the whole organisation ends
    // with empty texts.
    const std::vector<qint64> keys = swimmerKeys(db, teamNo);
    const int total = int(keys.size());
    int done = 0;
    // Both fields become the empty text, not Null.
    Query write(db, QStringLiteral("UPDATE 競技者情報 SET 大会時間 = :times, 大会申込 = :flags WHERE SeqNo = :seq"));
    for (qint64 seq : keys) {
        write.bind(QStringLiteral(":times"), EntryFlags::clearedAll())
            .bind(QStringLiteral(":flags"), EntryFlags::clearedAll())
            .bind(QStringLiteral(":seq"), seq)
            .exec();
        if (step)
            step(++done, total);
    }
    tx.commit();
    return true;
}

} // namespace EntryRecords
