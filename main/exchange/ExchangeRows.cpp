#include "ExchangeRows.h"

#include "DirectQuery.h"
#include "Sjis.h"

ExchangeRowLines::ExchangeRowLines(const QString& table, const QStringList& columns, int first) : first_(first)
{
    kinds_.reserve(std::size_t(columns.size()));
    for (const QString& c : columns)
        kinds_.push_back(ColumnKinds::of(table, c));
}

bool ExchangeRowLines::write(ExchangeWriter& file, const DirectQuery& row)
{
    using Storage = DirectQuery::Storage;
    line_.resize(0);
    for (std::size_t i = 0; i < kinds_.size(); ++i) {
        const int column = first_ + int(i);
        if (i > 0)
            line_ += ',';
        const Storage stored = row.storage(column);
        if (stored == Storage::Null) {
            line_ += "#NULL#";
            continue;
        }
        switch (kinds_[i]) {
        case ColumnKind::Text: {
            // A whole number reads as its digits, as the text of the number.
            if (stored != Storage::Text && stored != Storage::Integer)
                return false;
            const QByteArrayView text = row.utf8(column);
            for (const char c : text)
                if (c == '"' || c == '\r' || c == '\n')
                    return false;
            line_ += '"';
            if (!Sjis::appendUtf8(line_, text))
                return false;
            line_ += '"';
            break;
        }
        case ColumnKind::Number:
            if (stored != Storage::Integer)
                return false;
            line_ += row.utf8(column); // SQLite's digits of a whole number: a sign and no leading zeros
            break;
        case ColumnKind::Date: return false;
        }
    }
    file.writeLineBytes(line_);
    return true;
}
