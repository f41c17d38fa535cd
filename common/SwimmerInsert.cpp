#include "SwimmerInsert.h"

// The statement's placeholders are numbered as the fields come (RowWriter).
SwimmerInsert::SwimmerInsert(Db& db, const QStringList& fields)
    : q_(db, RowWriter::insertSql(QStringLiteral("競技者情報"), fields))
{
}

void SwimmerInsert::setNull(int place) { q_.bindNull(place + 1); }

void SwimmerInsert::setText(int place, QStringView text)
{
    // Into the row's buffer: bound from there once the row is complete, as the
    // buffer may move while it grows.
    const qsizetype start = buffer_.size();
    buffer_.resize(start + text.size() * 3);
    char* end = utf8_.appendToBuffer(buffer_.data() + start, text);
    buffer_.resize(end - buffer_.constData());
    texts_.push_back({place + 1, start, buffer_.size() - start});
}

void SwimmerInsert::setInteger(int place, qint64 value) { q_.bind(place + 1, value); }

void SwimmerInsert::setReal(int place, double value) { q_.bind(place + 1, value); }

void SwimmerInsert::keepText(int place, QStringView text) { q_.bindUtf8(place + 1, text.toUtf8()); }

void SwimmerInsert::newRow()
{
    buffer_.resize(0); // its room is kept from row to row
    texts_.clear();
}

qint64 SwimmerInsert::insert()
{
    for (const Text& t : texts_)
        q_.bindUtf8Kept(t.at, QByteArrayView(buffer_.constData() + t.start, t.size));
    struct Next {
        SwimmerInsert& insert;
        ~Next() { insert.newRow(); }
    } next{*this};
    q_.run();
    return q_.lastInsertId();
}
