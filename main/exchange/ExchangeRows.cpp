/*
 * Builds one export line per database row straight from a DirectQuery's stored bytes, each
 * column's item made as its Column in layout_ says. append walks the layout and puts a comma
 * before every column after the first. At the first value it cannot write, it cuts the line back
 * to where it started and refuses the whole row. write runs append on the reused line_ buffer and
 * passes a finished line to the file, and appendDate caches the item made for each distinct stored
 * date text in dates_.
 */
#include "ExchangeRows.h"

#include "AppError.h"
#include "DirectQuery.h"
#include "ExchangeLine.h"
#include "FieldLimits.h"

#include <QVariant>

ExchangeRowLines::ExchangeRowLines(std::vector<Column> layout) : layout_(std::move(layout)) {}

// Column i of the list is read from result column first + i. A date column gets NullOnly, so a row
// with any stored date there is refused and goes through its records instead.
ExchangeRowLines::ExchangeRowLines(const QString& table, const QStringList& columns, int first)
{
    layout_.reserve(std::size_t(columns.size()));
    for (const QString& name : columns) {
        Column c;
        c.column = first + int(layout_.size());
        switch (ColumnKinds::of(table, name)) {
        case ColumnKind::Text: c.item = Item::TextOrWhole; break;
        case ColumnKind::Number: c.item = Item::Whole; break;
        case ColumnKind::Date: c.item = Item::NullOnly; break;
        }
        layout_.push_back(c);
    }
}

namespace {

// Whether a stored UTF-8 text holds more characters than a text field: such a
// row goes through its records, whose writer names the value.
bool longerThanAField(QByteArrayView utf8)
{
    // No text holds more characters than bytes: a short one is not counted.
    if (utf8.size() <= FieldLimits::MaxText)
        return false;
    // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), one per character: "é" is
    // C3 A9, one character in two bytes.
    qsizetype characters = 0;
    for (const char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++characters;
    return characters > FieldLimits::MaxText;
}

} // namespace

bool ExchangeRowLines::write(ExchangeWriter& file, const DirectQuery& row)
{
    // Resizing to zero keeps the buffer's capacity, so rows after the first reuse it without
    // reallocating.
    line_.resize(0);
    if (!append(line_, row))
        return false;
    file.writeLineBytes(line_);
    return true;
}

bool ExchangeRowLines::append(QByteArray& line, const DirectQuery& row)
{
    using Storage = DirectQuery::Storage;
    const qsizetype mark = line.size();
    const auto refuse = [&] {
        line.truncate(mark);
        return false;
    };
    bool firstItem = true;
    for (const Column& c : layout_) {
        // The separator also comes before an Unset column, which leaves the empty item between two
        // commas.
        if (!firstItem)
            ExchangeLine::separator(line);
        firstItem = false;
        switch (c.item) {
        case Item::Unset: continue;
        case Item::EmptyText: ExchangeLine::emptyText(line); continue;
        case Item::Fixed:
            if (c.fixed.isEmpty())
                return refuse();
            line.append(c.fixed);
            continue;
        default: break;
        }
        const Storage stored = row.storage(c.column);
        if (stored == Storage::Null) {
            if (!c.nullable)
                return refuse();
            ExchangeLine::null(line);
            continue;
        }
        switch (c.item) {
        case Item::TextOrWhole:
            // A whole number reads as its digits, as the text of the number.
            if (stored != Storage::Text && stored != Storage::Integer)
                return refuse();
            // A text cut to units is not checked against the field length, since only its first
            // units are written.
            if ((c.units < 0 && longerThanAField(row.utf8(c.column))) ||
                !ExchangeLine::utf8Text(line, row.utf8(c.column), c.units))
                return refuse();
            break;
        case Item::Text:
            if (stored != Storage::Text || (c.units < 0 && longerThanAField(row.utf8(c.column))) ||
                !ExchangeLine::utf8Text(line, row.utf8(c.column), c.units))
                return refuse();
            break;
        case Item::Whole: {
            if (stored != Storage::Integer)
                return refuse();
            const qint64 n = row.integer(c.column);
            // For example, with low 0 and high 9, a stored 12 refuses the row.
            if (n < c.low || n > c.high)
                return refuse();
            ExchangeLine::whole(line, n);
            break;
        }
        case Item::Date:
            if (stored != Storage::Text || !appendDate(line, row, c))
                return refuse();
            break;
        // This is reached by NullOnly when the value is not Null, and by any other kind the first
        // switch let through.
        default: return refuse();
        }
    }
    return true;
}

// The same stored texts (dates of one day, mostly) are made into items once.
bool ExchangeRowLines::appendDate(QByteArray& line, const DirectQuery& row, const Column& c)
{
    const QByteArrayView stored = row.utf8(c.column);
    // fromRawData lets the stored bytes be looked up without copying them; insert stores its own
    // copy of the key.
    auto it = dates_.constFind(QByteArray::fromRawData(stored.data(), stored.size()));
    if (it == dates_.constEnd()) {
        QByteArray item;
        try {
            const FieldValue v = ColumnKinds::fromDatabase(QVariant(row.text(c.column)), ColumnKind::Date, c.name);
            // A failed conversion is not cached, so the same text is converted again, and refused
            // again, on each row that holds it.
            if (!ExchangeLine::item(item, v))
                return false;
        } catch (const AppError&) {
            return false; // the record's way gives its error
        }
        // The cache is capped at 4096 texts and emptied whole when it is full.
        if (dates_.size() >= 4096)
            dates_.clear();
        it = dates_.insert(stored.toByteArray(), item);
    }
    line.append(*it);
    return true;
}
