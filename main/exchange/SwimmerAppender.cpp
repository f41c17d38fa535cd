#include "SwimmerAppender.h"

#include "ColumnKinds.h"
#include "Database.h"
#include "DirectQuery.h"
#include "ExchangeFields.h"
#include "ExchangeLayouts.h"
#include "FieldLimits.h"
#include "SamePerson.h"
#include "SwimmerValues.h"
#include "Text.h"
#include "WorkProgress.h"

#include <QRegularExpression>
#include <QStringEncoder>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace MDBManager {

namespace {

const QString SwimmerTable = QStringLiteral("競技者情報");

} // namespace

// The old edition's "yy/mm/dd" takes its century from a fixed window:
// 00 to 29 are 2000 to 2029, 30 to 99 are 1930 to 1999.
FieldValue StoredBirthDate(const FieldValue& v)
{
    if (v.isDate())
        return FieldValue::text(DateText::dateText(v.datePart(), u'/'));
    if (v.isText()) {
        // Most birth dates come as they are stored, "yyyy/MM/dd": kept as they are.
        if (const QString& t = v.textValue(); t.size() == 10 && t[4] == u'/' && t[7] == u'/') {
            const auto number = [&t](qsizetype from, qsizetype count) {
                int n = 0;
                for (qsizetype i = from; i < from + count; ++i)
                    n = t[i] >= u'0' && t[i] <= u'9' && n >= 0 ? n * 10 + (t[i].unicode() - u'0') : -1;
                return n;
            };
            const int year = number(0, 4), month = number(5, 2), day = number(8, 2);
            if (year >= 0 && month >= 0 && day >= 0 && QDate(year, month, day).isValid())
                return v;
        }
        // A date of blanks only is none: stored empty, as the athlete page has none.
        if (Text::trim(v.textValue()).isEmpty())
            return FieldValue::text(QString(QLatin1String("")));
        const FieldValue d = DateText::parse(v.textValue());
        if (d.isDate() && d.datePart().isValid())
            return FieldValue::text(DateText::dateText(d.datePart(), u'/'));
        static const QRegularExpression shortYear(QStringLiteral("^(\\d{2})/(\\d{1,2})/(\\d{1,2})$"));
        if (auto m = shortYear.match(Text::trimHalf(v.textValue())); m.hasMatch()) {
            const int yy = m.captured(1).toInt();
            const QDate date(yy < 30 ? 2000 + yy : 1900 + yy, m.captured(2).toInt(), m.captured(3).toInt());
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
struct SwimmerLineAppender::Rows {
    Db db{DbFile::Main};
    std::vector<int> fromRecord;        // the record's columns, in the statement's order
    std::vector<ColumnKind> kinds;      // of every column of the statement
    QStringList names;
    std::optional<DirectQuery> insert;
    int grouped = 0;                    // the statement's index of 選手種目, then 長水TIME and 短水TIME
    // The row's texts in UTF-8, bound from the buffer once the row is complete.
    struct Text {
        int at;
        qsizetype start, size;
    };
    QByteArray buffer;
    std::vector<Text> texts;
    QStringEncoder utf8{QStringConverter::Utf8, QStringConverter::Flag::Stateless};
    qint64 highestKey = FieldLimits::highestSwimmerKey(db); // the next row gets the one after

    explicit Rows(const QString& teamNo)
    {
        const QStringList& columns = ExchangeLayout::SwimmerColumns();
        const auto carried = ExchangeFields::swimmer(SwimmerRecord());
        for (int i = 0; i < 51; ++i) {
            if (!carried[i] || i == 48 || i == 49)
                continue;
            fromRecord.push_back(i);
            names << columns[i];
        }
        names << QStringLiteral("団体番号") << QStringLiteral("選手種目") << QStringLiteral("長水TIME")
              << QStringLiteral("短水TIME") << QStringLiteral("申請ステータス");
        QStringList quoted, holders;
        for (const QString& name : names) {
            kinds.push_back(ColumnKinds::of(SwimmerTable, name));
            quoted << Sql::quotedName(name);
            holders << QStringLiteral("?%1").arg(holders.size() + 1);
        }
        insert.emplace(db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(Sql::quotedName(SwimmerTable), quoted.join(QLatin1Char(',')), holders.join(QLatin1Char(','))));
        // The organisation number and the status are the same in every row: bound
        // once, they stay bound from row to row.
        const int teamIndex = int(fromRecord.size());
        bind(teamIndex, FieldValue::text(teamNo));
        bind(teamIndex + 4, FieldValue::integer(0));
        for (const Text& t : texts) // copied: the buffer is reused by every row
            insert->bindUtf8(t.at, QByteArrayView(buffer.constData() + t.start, t.size));
        grouped = teamIndex + 1;
    }

    // The value at the statement's index (from 0) as its column stores it. A text
    // goes into the row's buffer as UTF-8 and is bound from there once the row is
    // complete (the buffer may move while it grows).
    void bind(int index, const FieldValue& v)
    {
        const int at = index + 1;
        if (v.isUnset() || v.isNull()) {
            insert->bindNull(at);
            return;
        }
        const ColumnKind kind = kinds[size_t(index)];
        if (kind == ColumnKind::Text) {
            addText(at, v.isText() ? v.textValue() : v.toText());
            return;
        }
        const QVariant stored = ColumnKinds::toDatabase(v, kind, names[index]);
        if (stored.isNull())
            insert->bindNull(at);
        else if (stored.typeId() == QMetaType::LongLong)
            insert->bind(at, qint64(stored.toLongLong()));
        else if (stored.typeId() == QMetaType::Double)
            insert->bind(at, stored.toDouble());
        else
            addText(at, stored.toString());
    }

    void addText(int at, QStringView text)
    {
        const qsizetype start = buffer.size();
        buffer.resize(start + text.size() * 3);
        char* end = utf8.appendToBuffer(buffer.data() + start, text);
        buffer.resize(end - buffer.constData());
        texts.push_back({at, start, buffer.size() - start});
    }

    std::vector<std::pair<int, FieldValue>> fitted; // the values the page's fit changed, reused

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
    // athlete page keeps, then the joined groups. What the page's rules and the
    // fit did.
    template <class FieldOf>
    SwimmerPageHold append(FieldOf read, const FieldValue& events, const FieldValue& longCourse, const FieldValue& shortCourse)
    {
        buffer.resize(0); // its room is kept from row to row
        texts.clear();
        const SwimmerPageHold held = fitToPage(read, fitted);
        const auto fieldOf = [&](int i) -> const FieldValue& {
            for (const auto& [column, v] : fitted)
                if (column == i)
                    return v;
            return read(i);
        };
        const FieldValue name = personValue(fieldOf(6)), sex = personValue(fieldOf(9)),
                         birth = personValue(StoredBirthDate(fieldOf(10)));
        refuseSamePerson(name, sex, birth);
        for (const auto& [column, v] : fitted)
            if (column == 6)
                refuseSamePerson(read(6), sex, birth);
        for (size_t k = 0; k < fromRecord.size(); ++k) {
            const int i = fromRecord[k];
            if (i == 10)
                bind(int(k), personValue(StoredBirthDate(fieldOf(i))));
            else if (i == 0)
                bind(int(k), StoredRegistrationNumber(fieldOf(i)));
            else if (i == 6 || i == 9)
                bind(int(k), personValue(fieldOf(i)));
            else
                bind(int(k), fieldOf(i));
        }
        bind(grouped, events);
        bind(grouped + 1, longCourse);
        bind(grouped + 2, shortCourse);
        for (const Text& t : texts)
            insert->bindUtf8Kept(t.at, QByteArrayView(buffer.constData() + t.start, t.size));
        // No athlete gets a key past the key range.
        if (highestKey >= FieldLimits::MaxLong)
            throw FieldLimits::keyRangeError();
        insert->run();
        highestKey = std::max(highestKey, insert->lastInsertId());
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
            rows.append([&](int i) -> const FieldValue& { return *fields[size_t(i)]; }, joinValues(r.選手種目),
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

qint64 SwimmerLineAppender::lastKey() const { return rows_->insert->lastInsertId(); }

SwimmerPageHold SwimmerLineAppender::append(const QList<FieldValue>& items)
{
    try {
        return rows_->append([&](int i) -> const FieldValue& { return items[i]; }, regrouped(items[13], 6),
                      regrouped(items[26], 22 * 8), regrouped(items[27], 22 * 8));
    } catch (const AppError& e) {
        throw e.withSource(QStringLiteral("MDBManager::DBMSaveChanged"));
    }
}

} // namespace MDBManager
