#include "TimeAccumulation.h"

#include "Database.h"
#include "Text.h"
#include "TimesDb.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

using namespace TimesDb;

namespace TimeAccumulation {
namespace {

struct Athlete {
    QString regNo;
    QString sex;
    QString times;
    QString height;
    QString weight;
};

// One athlete's result row of the competition, as read or as started.
struct ResultRow {
    qint64 key = 0;
    bool isNew = false;
    bool changed = false;
    QVariant competitionNo;
    QVariant height;
    QVariant weight;
    std::array<QVariant, SlotCount> codes;
    std::array<QVariant, SlotCount> times;

    void set(QVariant& field, const QString& value)
    {
        if (field.isNull() || field.toString() != value) {
            field = nonNull(value);
            changed = true;
        }
    }
};

// The columns of a stored result row, found once for a statement.
struct StoredColumns {
    explicit StoredColumns(const Query& q)
        : key(q.column(QStringLiteral("KeyNo"))), regNo(q.column(QStringLiteral("登録ＮＯ"))),
          competitionNo(q.column(QStringLiteral("大会ＮＯ"))), height(q.column(QStringLiteral("選手身長"))),
          weight(q.column(QStringLiteral("選手体重")))
    {
        for (int s = 1; s <= SlotCount; ++s) {
            codes[s - 1] = q.column(codeField(s));
            times[s - 1] = q.column(timeField(s));
        }
    }
    int key, regNo, competitionNo, height, weight;
    std::array<int, SlotCount> codes{};
    std::array<int, SlotCount> times{};
};

// A result row of the table as stored.
ResultRow storedRow(const Query& q, const StoredColumns& c)
{
    ResultRow row;
    row.key = q.value(c.key).toLongLong();
    row.competitionNo = q.value(c.competitionNo);
    row.height = q.value(c.height);
    row.weight = q.value(c.weight);
    for (int s = 0; s < SlotCount; ++s) {
        row.codes[s] = q.value(c.codes[s]);
        row.times[s] = q.value(c.times[s]);
    }
    return row;
}

// The competition's result rows of the table: the first in stored order of each
// registration number, as FindOrAddResultRow finds them.
QHash<QString, ResultRow> competitionRows(Db& db, const QString& table, const QString& competitionNo)
{
    QHash<QString, ResultRow> rows;
    Query q(db, QStringLiteral("SELECT * FROM \"%1\" WHERE \"大会ＮＯ\" = :c ORDER BY KeyNo").arg(table));
    q.bind(QStringLiteral(":c"), competitionNo).exec();
    const StoredColumns columns(q);
    while (q.next()) {
        const QVariant regNo = q.value(columns.regNo);
        if (regNo.isNull())
            continue;
        const QString no = regNo.toString();
        if (!rows.contains(no))
            rows.insert(no, storedRow(q, columns));
    }
    return rows;
}

// FindOrAddResultRow: the first row in stored order of this competition and
// athlete, its height and weight refreshed; a new row with four free slots when
// there is none.
ResultRow findOrAddResultRow(const QHash<QString, ResultRow>& stored, const QString& competitionNo, const Athlete& a)
{
    ResultRow row;
    if (const auto it = stored.constFind(a.regNo); it != stored.constEnd()) {
        row = *it;
        row.isNew = false;
        row.changed = false;
    } else {
        row.isNew = true;
        row.changed = true;
    }
    row.set(row.competitionNo, competitionNo);
    row.set(row.height, a.height);
    row.set(row.weight, a.weight);
    return row;
}

// PlaceEventTime: an event the row holds already keeps the faster of its time and
// the new one; a new event takes the first free slot (none left: not placed).
void placeEventTime(ResultRow& row, int event, const QString& time)
{
    const QString code = eventCode(event);
    int slot = -1;
    for (int s = 0; s < SlotCount && slot < 0; ++s)
        if (!row.codes[s].isNull() && Text::trim(row.codes[s].toString()) == code)
            slot = s;
    if (slot < 0) {
        for (int s = 0; s < SlotCount && slot < 0; ++s)
            if (isFreeCode(row.codes[s]))
                slot = s;
        if (slot < 0)
            return;
        row.set(row.codes[slot], code);
    }
    if (replacesTime(time, row.times[slot]))
        row.set(row.times[slot], time);
}

// PlaceAllEventTimes: the first four events, in event order, that hold a time.
int placeAllEventTimes(ResultRow& row, const QString& times)
{
    int placed = 0;
    for (int k = 1; k <= 22 && placed < 4; ++k) {
        const QString slot = registeredSlot(times, k);
        if (holdsRegisteredTime(slot)) {
            ++placed;
            placeEventTime(row, k, slot);
        }
    }
    return placed;
}

// FreeTrailingSlots: a new row's slots after the events placed are set free.
void freeTrailingSlots(ResultRow& row, int placed)
{
    if (!row.isNew || placed < 1 || placed > 3)
        return;
    for (int s = placed; s < SlotCount; ++s) {
        row.set(row.codes[s], QStringLiteral("  "));
        row.set(row.times[s], QStringLiteral(""));
    }
}

// The two statements that write result rows, prepared once for the whole run.
class ResultWriter {
public:
    ResultWriter(Db& db, const QString& table)
        : insert_(RowWriter::inserting(db, table, fields() << QStringLiteral("登録ＮＯ"))),
          update_(RowWriter::updating(db, table, fields(), QStringLiteral("KeyNo = :key")))
    {
    }

    // Writes a changed row; a new row takes the key the table gives it.
    void save(const QString& regNo, ResultRow& row)
    {
        if (!row.changed)
            return;
        QVariantList values{row.competitionNo, row.height, row.weight};
        for (int s = 0; s < SlotCount; ++s)
            values << row.codes[s] << row.times[s];
        if (row.isNew) {
            row.key = insert_.insert(values << regNo).toLongLong();
            return;
        }
        update_.update(values, {{QStringLiteral(":key"), row.key}});
    }

private:
    static QStringList fields()
    {
        QStringList f{QStringLiteral("大会ＮＯ"), QStringLiteral("選手身長"), QStringLiteral("選手体重")};
        for (int s = 1; s <= SlotCount; ++s)
            f << codeField(s) << timeField(s);
        return f;
    }
    RowWriter insert_;
    RowWriter update_;
};

// The athletes of one sex, in stored order, each with its place among all the
// athlete rows (the progress counts every row, of either sex). Read in one go so
// that the main database is held only while they are read.
struct Athletes {
    std::vector<Athlete> rows;
    std::vector<int> place;   // from 1, in stored order among every row
    int total = 0;            // every athlete row, of either sex
};

Athletes readSwimmers(const QString& timesField, const QString& sexCode)
{
    Athletes out;
    Db main(DbFile::Main);
    // The rows of the other sex are not read at all: only their places count.
    // The row ids come from the registration-number index (a few bytes an entry)
    // rather than from a second pass over the wide athlete rows; sorted here.
    std::vector<qint64> all;
    {
        Query ids(main, QStringLiteral("SELECT rowid FROM 競技者情報 INDEXED BY \"競技者情報_登録番号\""));
        ids.exec();
        while (ids.next())
            all.push_back(ids.value(0).toLongLong());
        std::sort(all.begin(), all.end());
    }
    out.total = static_cast<int>(all.size());
    Query q(main, QStringLiteral("SELECT rowid, 登録番号, 男女性別, %1 AS times, 選手身長, 選手体重 "
                                 "FROM 競技者情報 WHERE 男女性別 = :sex ORDER BY rowid").arg(timesField));
    q.bind(QStringLiteral(":sex"), sexCode).exec();
    // Null reads as the empty text.
    const auto text = [&q](int column) {
        const QVariant v = q.value(column);
        return v.isNull() ? QString() : v.toString();
    };
    auto at = all.cbegin();
    while (q.next()) {
        at = std::lower_bound(at, all.cend(), q.value(0).toLongLong());
        out.place.push_back(static_cast<int>(at - all.cbegin()) + 1);
        out.rows.push_back({text(1), text(2), text(3), text(4), text(5)});
    }
    return out;
}

} // namespace

Settings loadSettings()
{
    try {
        Settings s;
        Db db(DbFile::Main);
        Query q(db, QStringLiteral("SELECT 大会番号, エ長短種 FROM 登録団体情報 ORDER BY rowid LIMIT 1"));
        q.exec();
        if (!q.next())
            return s;
        s.hasTeam = true;
        s.competitionNo = nonNull(q.text(QStringLiteral("大会番号")));
        const QString course = q.text(QStringLiteral("エ長短種"));
        s.course = course == QLatin1String("1") ? 0 : course == QLatin1String("2") ? 1 : -1;
        return s;
    } catch (const AppError& e) {
        throw withSource(e, "TimeAccumulation::loadSettings");
    }
}

QString checkRequest(const Request& r)
{
    const QString& no = r.competitionNo;
    if (no.isEmpty() || no == QLatin1String("      "))
        return QStringLiteral(" 大会番号の入力に誤りがあります。　");
    const QString digitsMessage = QStringLiteral(" 大会番号の入力(数字７桁）に誤りがあります。　");
    if (!Text::isDigits(no, 7))
        return digitsMessage;
    if (r.sex < 0)
        return QStringLiteral(" 抽出条件(性別）が選択されていません。　　");
    if (r.course < 0)
        return QStringLiteral(" 次抽出条件（長・短水路）が選択されていません。　　");
    return {};
}

int progressPercent(int done, int total)
{
    if (total <= 0)
        return 0;
    const double quotient = static_cast<double>(done) / static_cast<double>(total);
    return static_cast<int>(std::trunc(quotient * 100.0));
}

Result run(const Request& r, const std::function<void(int)>& progress)
{
    Result result;
    try {
        const QString sexCode = r.sex == 0 ? QStringLiteral("1") : QStringLiteral("2");
        const QString table = tableFor(r.course, sexCode);
        const QString timesField = r.course == 0 ? QStringLiteral("長水TIME") : QStringLiteral("短水TIME");

        const Athletes athletes = readSwimmers(timesField, sexCode);
        const int total = athletes.total;
        if (total == 0) {
            result.noSwimmers = true;
            return result;
        }

        Db times(DbFile::Times);
        // The table must be there before any athlete is looked at.
        Query(times, QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table)).exec();
        // One transaction for the whole run: a failure leaves the table as it was.
        Transaction tx(times);
        QHash<QString, ResultRow> stored = competitionRows(times, table, r.competitionNo);
        stored.reserve(stored.size() + static_cast<qsizetype>(athletes.rows.size()));
        ResultWriter writer(times, table);
        // Every row counts in the progress, also the other sex's rows not read.
        int counted = 0;
        const auto countTo = [&](int place) {
            for (; counted < place; ++counted)
                if (progress)
                    progress(progressPercent(counted + 1, total));
        };
        for (size_t i = 0; i < athletes.rows.size(); ++i) {
            const Athlete& a = athletes.rows[i];
            countTo(athletes.place[i]);
            if (a.regNo.size() != 7 || a.regNo == QLatin1String("       ") || a.sex != sexCode)
                continue;
            ResultRow row;
            if (r.event > 0) {
                const QString slot = registeredSlot(a.times, r.event);
                if (!holdsRegisteredTime(slot))
                    continue;
                row = findOrAddResultRow(stored, r.competitionNo, a);
                placeEventTime(row, r.event, slot);
                freeTrailingSlots(row, 1);
            } else {
                row = findOrAddResultRow(stored, r.competitionNo, a);
                freeTrailingSlots(row, placeAllEventTimes(row, a.times));
            }
            writer.save(a.regNo, row);
            (r.sex == 0 ? result.men : result.women) += 1;
            if (row.isNew)
                ++result.rowsAdded;
            else if (row.changed)
                ++result.rowsChanged;
            // An athlete of the same number later in the run finds the row as written.
            if (row.isNew || row.changed)
                stored.insert(a.regNo, row);
        }
        tx.commit();
        countTo(total);
        result.swimmerRows = total;
        return result;
    } catch (const AppError& e) {
        throw withSource(e, "TimeAccumulation::run");
    }
}

} // namespace TimeAccumulation
