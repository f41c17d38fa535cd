#include "SwimmerAppender.h"

#include "ColumnKinds.h"
#include "Database.h"
#include "ExchangeFields.h"
#include "ExchangeLayouts.h"
#include "FieldLimits.h"
#include "SamePerson.h"
#include "SwimmerInsert.h"
#include "SwimmerValues.h"
#include "Text.h"
#include "WorkProgress.h"

#include <QRegularExpression>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace MDBManager {

namespace {

const QString SwimmerTable = QStringLiteral("競技者情報");

} // namespace

// The birth date as every path reads it (SwimmerValues::birthDate): "yyyy/mm/dd"
// as it is, the two-digit year of older records with its century; a date item or
// another date text of the file as "yyyy/mm/dd".
FieldValue StoredBirthDate(const FieldValue& v)
{
    if (v.isDate())
        return FieldValue::text(DateText::dateText(v.datePart(), u'/'));
    if (v.isText()) {
        // Most birth dates come as they are stored, "yyyy/MM/dd": kept as they are.
        if (std::optional<QString> date = SwimmerValues::readBirthDate(v.textValue()))
            return *date == v.textValue() ? v : FieldValue::text(*date);
        // A date of blanks only is none: stored empty, as the athlete page has none.
        if (Text::trim(v.textValue()).isEmpty())
            return FieldValue::text(QString(QLatin1String("")));
        const FieldValue d = DateText::parse(v.textValue());
        if (d.isDate() && d.datePart().isValid())
            return FieldValue::text(DateText::dateText(d.datePart(), u'/'));
        static const QRegularExpression shortYear(QStringLiteral("^(\\d{2})/(\\d{1,2})/(\\d{1,2})$"));
        if (auto m = shortYear.match(Text::trimHalf(v.textValue())); m.hasMatch()) {
            const QDate date(SwimmerValues::centuryOf(m.captured(1).toInt()), m.captured(2).toInt(), m.captured(3).toInt());
            if (date.isValid())
                return FieldValue::text(date.toString(QStringLiteral("yyyy/MM/dd")));
        }
    }
    return v;
}

FieldValue StoredRegistrationNumber(const FieldValue& v)
{
    if (v.isNull() || v.isUnset())
        return v;
    return FieldValue::text(SwimmerValues::registrationNumber(v.toText()));
}
namespace {

// The athlete file's columns that the append treats apart, by their names.
struct Places {
    int regNo = ExchangeLayout::SwimmerColumn(u"登録番号");
    int teamNo = ExchangeLayout::SwimmerColumn(u"団体番号");
    int kanjiName = ExchangeLayout::SwimmerColumn(u"氏名漢字");
    int sex = ExchangeLayout::SwimmerColumn(u"男女性別");
    int birthDate = ExchangeLayout::SwimmerColumn(u"生年月日");
    int events = ExchangeLayout::SwimmerColumn(u"選手種目");
    int longCourse = ExchangeLayout::SwimmerColumn(u"長水TIME");
    int shortCourse = ExchangeLayout::SwimmerColumn(u"短水TIME");
    int status = ExchangeLayout::SwimmerColumn(u"申請ステータス");
    int exportDate = ExchangeLayout::SwimmerColumn(u"エクスポート日付");
    int transferred = ExchangeLayout::SwimmerColumn(u"異動済み");
};

const Places& places()
{
    static const Places p;
    return p;
}

} // namespace

// The appended rows: the athletes' one prepared INSERT (SwimmerInsert) on the
// shared connection, each value bound as the column's kind stores it. The fields
// written: the file's columns a record carries as they stand (SeqNo is numbered
// by the database; エクスポート日付 and 異動済み take the table's defaults), then
// the ones set here.
struct SwimmerLineAppender::Rows {
    Db db{DbFile::Main};
    std::vector<int> fromRecord;        // the record's columns, in the statement's order
    std::vector<ColumnKind> kinds;      // of every field of the statement
    QStringList names;
    std::optional<SwimmerInsert> insert;
    int grouped = 0;                    // the statement's place of 選手種目, then 長水TIME and 短水TIME
    qint64 highestKey = FieldLimits::highestSwimmerKey(db); // the next row gets the one after

    explicit Rows(const QString& teamNo)
    {
        const QStringList& columns = ExchangeLayout::SwimmerColumns();
        const auto carried = ExchangeFields::swimmer(SwimmerRecord());
        const Places& at = places();
        for (int i = 0; i < int(carried.size()); ++i) {
            if (!carried[size_t(i)] || i == at.exportDate || i == at.transferred)
                continue;
            fromRecord.push_back(i);
            names << columns[i];
        }
        const int teamPlace = int(names.size());
        for (const int i : {at.teamNo, at.events, at.longCourse, at.shortCourse, at.status})
            names << columns[i];
        for (const QString& name : names)
            kinds.push_back(ColumnKinds::of(SwimmerTable, name));
        insert.emplace(db, names);
        // The organisation number and the status are the same in every row: bound
        // once, they stay bound from row to row.
        bind(teamPlace, FieldValue::text(teamNo), Keep::EveryRow);
        bind(teamPlace + 4, FieldValue::integer(0), Keep::EveryRow);
        grouped = teamPlace + 1;
    }

    enum class Keep { ThisRow, EveryRow };

    // The value at the statement's place (from 0) as its column stores it.
    void bind(int place, const FieldValue& v, Keep keep = Keep::ThisRow)
    {
        const auto text = [&](QStringView t) {
            if (keep == Keep::EveryRow)
                insert->keepText(place, t);
            else
                insert->setText(place, t);
        };
        if (v.isUnset() || v.isNull()) {
            insert->setNull(place);
            return;
        }
        const ColumnKind kind = kinds[size_t(place)];
        if (kind == ColumnKind::Text) {
            text(v.isText() ? v.textValue() : v.toText());
            return;
        }
        const QVariant stored = ColumnKinds::toDatabase(v, kind, names[place]);
        if (stored.isNull())
            insert->setNull(place);
        else if (stored.typeId() == QMetaType::LongLong)
            insert->setInteger(place, qint64(stored.toLongLong()));
        else if (stored.typeId() == QMetaType::Double)
            insert->setReal(place, stored.toDouble());
        else
            text(stored.toString());
    }

    std::vector<std::pair<int, FieldValue>> fitted; // the values the page's rules changed, reused

    std::optional<SamePerson::ManyFinder> samePerson; // prepared at its first use

    static QString personText(const FieldValue& v) { return v.isNull() || v.isUnset() ? QString() : v.toText(); }
    // A value as its text column stores it (bind); no value as a null text.
    static QString storedText(const FieldValue& v)
    {
        return v.isNull() || v.isUnset() ? QString() : v.isText() ? v.textValue() : v.toText();
    }

    // The athlete is one person with an athlete stored (or appended before it) by
    // the rule of every import (SamePerson): refused as the table refuses a
    // duplicate, also where the table's index would take it (a sex or birth date
    // that holds nothing is stored as no value). `name` may be the kanji name as
    // given, to find a row stored before names were laid out.
    void refuseSamePerson(const FieldValue& name, const FieldValue& sex, const FieldValue& birth)
    {
        if (!name.isText())
            return;
        if (!samePerson)
            samePerson.emplace(db);
        if (samePerson->find({name.textValue(), personText(sex), personText(birth)}))
            throw SamePerson::duplicateError();
    }

    // A value of the three that tell one person from another (the kanji name, the
    // sex, the birth date) that holds nothing is stored as no value
    // (SamePerson::storedValue): the table's unique index never takes two athletes
    // lacking a name for one.
    static FieldValue personValue(const FieldValue& v)
    {
        if (v.isText() && SamePerson::storedValue(v.textValue()).isNull())
            return FieldValue::null();
        return v;
    }

    // One row: the fields of the record's columns (by column), held to what the
    // athlete page keeps, then the joined groups. What the page's rules did.
    template <class FieldOf>
    SwimmerPageHold append(FieldOf read, const FieldValue& events, const FieldValue& longCourse, const FieldValue& shortCourse)
    {
        insert->newRow();
        const SwimmerPageHold held = fitToPage(read, fitted);
        const auto fieldOf = [&](int i) -> const FieldValue& {
            for (const auto& [column, v] : fitted)
                if (column == i)
                    return v;
            return read(i);
        };
        const Places& at = places();
        const FieldValue name = personValue(fieldOf(at.kanjiName)), sex = personValue(fieldOf(at.sex)),
                         birth = personValue(StoredBirthDate(fieldOf(at.birthDate)));
        refuseSamePerson(name, sex, birth);
        for (const auto& [column, v] : fitted)
            if (column == at.kanjiName)
                refuseSamePerson(read(at.kanjiName), sex, birth);
        for (size_t k = 0; k < fromRecord.size(); ++k) {
            const int i = fromRecord[k];
            if (i == at.birthDate)
                bind(int(k), birth);
            else if (i == at.regNo)
                bind(int(k), StoredRegistrationNumber(fieldOf(i)));
            else if (i == at.kanjiName)
                bind(int(k), name);
            else if (i == at.sex)
                bind(int(k), sex);
            else
                bind(int(k), fieldOf(i));
        }
        bind(grouped, events);
        bind(grouped + 1, longCourse);
        bind(grouped + 2, shortCourse);
        // No athlete gets a key past the key range.
        if (highestKey >= FieldLimits::MaxLong)
            throw FieldLimits::keyRangeError();
        highestKey = std::max(highestKey, insert->insert());
        if (samePerson)
            samePerson->added({storedText(name), storedText(sex), storedText(birth)});
        return held;
    }
};

namespace {

// A file item as a record's fixed-width groups take it apart and the append joins
// the groups again: a Null stays Null, any other value becomes the text of its
// first `chars` characters (the groups hold no more).
FieldValue regrouped(const FieldValue& v, int chars)
{
    if (v.isNull())
        return v;
    return FieldValue::text(v.toText().left(chars));
}

} // namespace

qint32 DBMSaveChanged(const QList<SwimmerRecord>& list, const QString& teamNo)
{
    if (list.isEmpty())
        return 0;
    try {
        SwimmerLineAppender::Rows rows(teamNo);
        qint32 n = 0;
        for (const SwimmerRecord& r : list) {
            const auto fields = ExchangeFields::swimmer(r);
            // The disciplines, which the page's rules read, as one value (the
            // record keeps them in slots of their own).
            const FieldValue events = joinValues(r.選手種目);
            const int eventsAt = places().events;
            rows.append([&](int i) -> const FieldValue& { return i == eventsAt ? events : *fields[size_t(i)]; }, events,
                        joinValues(r.長水TIME), joinValues(r.短水TIME));
            WorkProgress::report(++n, int(list.size()));
        }
        return n;
    } catch (const AppError& e) {
        throw e.withSource(QStringLiteral("MDBManager::DBMSaveChanged"));
    }
}

SwimmerLineAppender::SwimmerLineAppender(const QString& teamNo)
{
    try {
        rows_ = std::make_unique<Rows>(teamNo);
    } catch (const AppError& e) {
        throw e.withSource(QStringLiteral("MDBManager::DBMSaveChanged"));
    }
}

SwimmerLineAppender::~SwimmerLineAppender() = default;

qint64 SwimmerLineAppender::lastKey() const { return rows_->insert->lastKey(); }

SwimmerPageHold SwimmerLineAppender::append(const QList<FieldValue>& items)
{
    try {
        const Places& at = places();
        return rows_->append([&](int i) -> const FieldValue& { return items[i]; }, regrouped(items[at.events], 6),
                             regrouped(items[at.longCourse], 22 * 8), regrouped(items[at.shortCourse], 22 * 8));
    } catch (const AppError& e) {
        throw e.withSource(QStringLiteral("MDBManager::DBMSaveChanged"));
    }
}

} // namespace MDBManager
