#include "TimeAccumulation.h"

#include "Database.h"
#include "DirectQuery.h"
#include "TeamFilter.h"
#include "Text.h"
#include "TimesDb.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

using namespace TimesDb;

namespace TimeAccumulation {
namespace {

// A field of a result row as stored: its UTF-8 text, or no value. The values of
// this table are short (a code, a time, a height): up to 14 bytes stay inside the
// field, a longer one is kept apart. A row of a competition is held for every
// athlete of a run, so the row stays small.
class Field {
public:
    bool isNull() const { return null_; }
    std::string_view text() const { return long_ ? std::string_view(*long_) : std::string_view(short_, size_); }
    std::optional<std::string_view> view() const
    {
        return null_ ? std::nullopt : std::optional<std::string_view>(text());
    }
    void assign(std::string_view value)
    {
        null_ = false;
        if (value.size() <= sizeof short_) {
            long_.reset();
            std::copy(value.begin(), value.end(), short_);
            size_ = static_cast<unsigned char>(value.size());
        } else {
            long_ = std::make_unique<std::string>(value);
        }
    }

private:
    std::unique_ptr<std::string> long_;
    bool null_ = true;
    unsigned char size_ = 0;
    char short_[14] = {};
};

// One athlete's result row of the competition, as read or as started.
struct ResultRow {
    qint64 key = 0;
    bool isNew = false;
    bool changed = false;
    Field competitionNo;
    Field height;
    Field weight;
    std::array<Field, SlotCount> codes;
    std::array<Field, SlotCount> times;

    void set(Field& field, std::string_view value)
    {
        if (field.isNull() || field.text() != value) {
            field.assign(value);
            changed = true;
        }
    }
};

// The stored result fields in the order of the statements below: the
// competition, height, weight, then code and time of each slot.
QStringList resultFields()
{
    QStringList f{QStringLiteral("大会ＮＯ"), QStringLiteral("選手身長"), QStringLiteral("選手体重")};
    for (int s = 1; s <= SlotCount; ++s)
        f << codeField(s) << timeField(s);
    return f;
}
constexpr int kResultFields = 3 + 2 * SlotCount;

QString quotedList(const QStringList& fields)
{
    QStringList quoted;
    for (const QString& f : fields)
        quoted << Sql::quotedName(f);
    return quoted.join(QStringLiteral(", "));
}

Field fieldOf(const DirectQuery& q, int column)
{
    Field f;
    if (!q.isNull(column)) {
        const QByteArrayView bytes = q.utf8(column);
        f.assign(std::string_view(bytes.data(), static_cast<size_t>(bytes.size())));
    }
    return f;
}

// The competition's result rows of the table, each registration number's first
// row in stored order (the one FindOrAddResultRow finds), by number. They are
// read in the order of the table's index on competition and number (within a
// number, by key), which needs no sort.
struct StoredRows {
    std::vector<ResultRow> rows;
    std::unordered_map<std::string, size_t> byRegNo;
};

StoredRows competitionRows(Db& db, const QString& table, const std::string& competitionNo, size_t swimmers)
{
    StoredRows out;
    DirectQuery q(db, QStringLiteral("SELECT KeyNo, \"登録ＮＯ\", %1 FROM %2 WHERE \"大会ＮＯ\" = ?1 "
                                     "ORDER BY \"登録ＮＯ\", KeyNo")
                          .arg(quotedList(resultFields()), Sql::quotedName(table)));
    q.bindUtf8(1, QByteArrayView(competitionNo.data(), static_cast<qsizetype>(competitionNo.size())));
    // Room for a row of every athlete: the rows a run adds need no move of the others.
    out.rows.reserve(swimmers);
    out.byRegNo.reserve(swimmers);
    while (q.next()) {
        if (q.isNull(1))
            continue;
        const QByteArrayView regNo = q.utf8(1);
        const auto [at, added] = out.byRegNo.try_emplace(std::string(regNo.data(), static_cast<size_t>(regNo.size())),
                                                         out.rows.size());
        if (!added)
            continue;
        ResultRow row;
        row.key = q.integer(0);
        row.competitionNo = fieldOf(q, 2);
        row.height = fieldOf(q, 3);
        row.weight = fieldOf(q, 4);
        for (int s = 0; s < SlotCount; ++s) {
            row.codes[size_t(s)] = fieldOf(q, 5 + 2 * s);
            row.times[size_t(s)] = fieldOf(q, 6 + 2 * s);
        }
        out.rows.push_back(std::move(row));
    }
    return out;
}

struct Swimmer {
    bool taken = false;  // a registration number of seven characters, not blanks, of the sex
    std::string regNo;
    std::string times;
    std::string height;
    std::string weight;
};

// FindOrAddResultRow: the first row in stored order of this competition and
// athlete, its height and weight refreshed; a new row with four free slots when
// there is none. A row added here is found by a later athlete of the same number.
ResultRow& findOrAddResultRow(StoredRows& stored, const std::string& competitionNo, const Swimmer& a)
{
    const auto [at, added] = stored.byRegNo.try_emplace(a.regNo, stored.rows.size());
    if (added)
        stored.rows.emplace_back();
    ResultRow& row = stored.rows[at->second];
    row.isNew = added;
    row.changed = added;
    row.set(row.competitionNo, competitionNo);
    row.set(row.height, a.height);
    row.set(row.weight, a.weight);
    return row;
}

// A stored event code with the half-width and full-width (U+3000) blanks around it
// taken off, as the code is compared.
std::string_view trimmedCode(std::string_view code)
{
    constexpr std::string_view fullWidthBlank("\xE3\x80\x80");
    for (bool more = true; more;) {
        more = false;
        if (code.starts_with(' ')) {
            code.remove_prefix(1);
            more = true;
        } else if (code.starts_with(fullWidthBlank)) {
            code.remove_prefix(fullWidthBlank.size());
            more = true;
        }
        if (code.ends_with(' ')) {
            code.remove_suffix(1);
            more = true;
        } else if (code.ends_with(fullWidthBlank)) {
            code.remove_suffix(fullWidthBlank.size());
            more = true;
        }
    }
    return code;
}

// The event code stored in a slot ("1" to "22").
std::string_view codeOf(int event)
{
    static const std::array<std::string, 23> codes = [] {
        std::array<std::string, 23> c;
        for (int k = 1; k <= 22; ++k)
            c[size_t(k)] = eventCode(k).toStdString();
        return c;
    }();
    return codes[size_t(event)];
}

// PlaceEventTime: an event the row holds already keeps the faster of its time and
// the new one; a new event takes the first free slot (none left: not placed).
void placeEventTime(ResultRow& row, int event, std::string_view time)
{
    const std::string_view code = codeOf(event);
    int slot = -1;
    for (int s = 0; s < SlotCount && slot < 0; ++s)
        if (!row.codes[size_t(s)].isNull() && trimmedCode(row.codes[size_t(s)].text()) == code)
            slot = s;
    if (slot < 0) {
        for (int s = 0; s < SlotCount && slot < 0; ++s)
            if (isFreeCode(row.codes[size_t(s)].view()))
                slot = s;
        if (slot < 0)
            return;
        row.set(row.codes[size_t(slot)], code);
    }
    if (replacesTime(time, row.times[size_t(slot)].view()))
        row.set(row.times[size_t(slot)], time);
}

// PlaceAllEventTimes: the first four events, in event order, that hold a time.
int placeAllEventTimes(ResultRow& row, const std::string& times)
{
    int placed = 0;
    RegisteredTimes registered(times);
    for (int k = 1; k <= 22 && placed < 4; ++k) {
        const std::string_view slot = registered.slot(k);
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
        row.set(row.codes[size_t(s)], "  ");
        row.set(row.times[size_t(s)], "");
    }
}

// The two statements that write result rows, prepared once for the whole run.
class ResultWriter {
public:
    ResultWriter(Db& db, const QString& table)
        : insert_(db, QStringLiteral("INSERT INTO %1 (%2, \"登録ＮＯ\") VALUES (%3)")
                          .arg(Sql::quotedName(table), quotedList(resultFields()), placeholders(kResultFields + 1))),
          update_(db, QStringLiteral("UPDATE %1 SET %2 WHERE KeyNo = ?%3")
                          .arg(Sql::quotedName(table), assignments(resultFields()))
                          .arg(kResultFields + 1))
    {
    }

    // Writes a changed row; a new row takes the key the table gives it.
    void save(const std::string& regNo, ResultRow& row)
    {
        if (!row.changed)
            return;
        DirectQuery& q = row.isNew ? insert_ : update_;
        int i = 0;
        const auto bind = [&q, &i](const Field& f) {
            ++i;
            if (f.isNull()) {
                q.bindNull(i);
            } else {
                const std::string_view text = f.text();
                q.bindUtf8(i, QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
            }
        };
        bind(row.competitionNo);
        bind(row.height);
        bind(row.weight);
        for (int s = 0; s < SlotCount; ++s) {
            bind(row.codes[size_t(s)]);
            bind(row.times[size_t(s)]);
        }
        if (row.isNew) {
            q.bindUtf8(kResultFields + 1, QByteArrayView(regNo.data(), static_cast<qsizetype>(regNo.size())));
            q.run();
            row.key = q.lastInsertId();
            return;
        }
        q.bind(kResultFields + 1, row.key);
        q.run();
    }

private:
    static QString placeholders(int n)
    {
        QStringList p;
        for (int i = 1; i <= n; ++i)
            p << QStringLiteral("?%1").arg(i);
        return p.join(QStringLiteral(", "));
    }
    static QString assignments(const QStringList& fields)
    {
        QStringList a;
        for (int i = 0; i < fields.size(); ++i)
            a << QStringLiteral("%1 = ?%2").arg(Sql::quotedName(fields[i])).arg(i + 1);
        return a.join(QStringLiteral(", "));
    }
    DirectQuery insert_;
    DirectQuery update_;
};

// The length of a stored text as the screens count it (UTF-16 units).
qsizetype textLength(QByteArrayView utf8)
{
    for (const char c : utf8)
        if (static_cast<unsigned char>(c) >= 0x80)
            return QString::fromUtf8(utf8).size();
    return utf8.size();
}

// The athletes of one sex, in stored order, each with its place among all the
// athlete rows (the progress counts every row, of either sex). Read in one go so
// that the main database is held only while they are read.
struct Swimmers {
    std::vector<Swimmer> rows;
    std::vector<int> place;   // from 1, in stored order among every row
    int total = 0;            // every athlete row, of either sex
};

Swimmers readSwimmers(const QString& timesField, const QString& sexCode)
{
    Swimmers out;
    Db main(DbFile::Main);
    // One pass over every row in stored order: a row's place is its count, and
    // the rows of the other sex are only counted (the comparison is the one a
    // WHERE on the sex would make, their fields are not taken).
    const QByteArray sex = sexCode.toUtf8();
    DirectQuery q(main, QStringLiteral("SELECT 男女性別 = ?1, 登録番号, 男女性別, %1 AS times, 選手身長, 選手体重 "
                                       "FROM 競技者情報 ORDER BY rowid").arg(timesField));
    q.bindUtf8(1, sex);
    const auto text = [&q](int column) {   // Null reads as the empty text
        const QByteArrayView bytes = q.utf8(column);
        return std::string(bytes.data(), static_cast<size_t>(bytes.size()));
    };
    int place = 0;
    while (q.next()) {
        ++place;
        if (q.integer(0) == 0)
            continue;
        out.place.push_back(place);
        Swimmer a;
        const QByteArrayView regNo = q.utf8(1);
        a.taken = textLength(regNo) == 7 && regNo != QByteArrayView("       ") && q.utf8(2) == QByteArrayView(sex);
        if (a.taken)
            a = {true, text(1), text(3), text(4), text(5)};
        out.rows.push_back(std::move(a));
    }
    out.total = place;
    return out;
}

} // namespace

Settings loadSettings()
{
    try {
        Settings s;
        Db db(DbFile::Main);
        Query q = ownTeamQuery(db, QStringLiteral("SELECT 大会番号, エ長短種 FROM 登録団体情報"), QString());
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

        const Swimmers swimmers = readSwimmers(timesField, sexCode);
        const int total = swimmers.total;
        if (total == 0) {
            result.noSwimmers = true;
            return result;
        }

        Db times(DbFile::Times);
        // The table must be there before any athlete is looked at.
        Query(times, QStringLiteral("SELECT COUNT(*) FROM %1").arg(Sql::quotedName(table))).exec();
        // One transaction for the whole run: a failure leaves the table as it was.
        Transaction tx(times);
        const std::string competitionNo = nonNull(r.competitionNo).toStdString();
        StoredRows stored = competitionRows(times, table, competitionNo, swimmers.rows.size());
        ResultWriter writer(times, table);
        // Every row counts in the progress, also the other sex's rows not read.
        int counted = 0;
        const auto countTo = [&](int place) {
            for (; counted < place; ++counted)
                if (progress)
                    progress(progressPercent(counted + 1, total));
        };
        for (size_t i = 0; i < swimmers.rows.size(); ++i) {
            const Swimmer& a = swimmers.rows[i];
            countTo(swimmers.place[i]);
            if (!a.taken)
                continue;
            ResultRow* row;
            if (r.event > 0) {
                RegisteredTimes registered(a.times);
                const std::string_view slot = registered.slot(r.event);
                if (!holdsRegisteredTime(slot))
                    continue;
                row = &findOrAddResultRow(stored, competitionNo, a);
                placeEventTime(*row, r.event, slot);
                freeTrailingSlots(*row, 1);
            } else {
                row = &findOrAddResultRow(stored, competitionNo, a);
                freeTrailingSlots(*row, placeAllEventTimes(*row, a.times));
            }
            writer.save(a.regNo, *row);
            (r.sex == 0 ? result.men : result.women) += 1;
            if (row->isNew)
                ++result.rowsAdded;
            else if (row->changed)
                ++result.rowsChanged;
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
