#include "SwimmerFileExport.h"

#include "AppError.h"
#include "ColumnKinds.h"
#include "Database.h"
#include "DirectQuery.h"
#include "ExchangeFields.h"
#include "ExchangeFile.h"
#include "ExchangeLayouts.h"
#include "MDBManagerExchange.h"
#include "MFileManager.h"
#include "Sjis.h"
#include "WorkProgress.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>

namespace SwimmerFileExport {

namespace {

const QString kLoad = QStringLiteral("MDBManager::DBMLoadSwimmers");
const QString kStamp = QStringLiteral("MDBManager::DBMSetAppStatus_Swimmer");

constexpr int Columns = 51;
constexpr qsizetype BlockBytes = 256 * 1024;
// Up to this many keys the statement finds the keyed rows itself; more are matched
// here while the rows are read, which keeps the statement from holding a table of
// every key.
constexpr qsizetype KeysLookedUpAtMost = 1000;

// How a column's item is made.
enum class Item : quint8 {
    Unset,      // nothing between the commas: a column not read
    EmptyText,  // "": a column that never travels, or travels empty
    Text,       // the stored text, quoted; #NULL# for Null
    TeamNo,     // the same; Null does not fit
    Whole32,    // a whole number of 32 bits
    Whole16,    // a whole number of 16 bits
    Date,       // a date-time item
    Mark,       // the transfer's mark
};

struct Layout {
    std::array<Item, Columns> item{};
    std::array<qsizetype, Columns> units{};  // the text's length at most (UTF-16 units), -1: whole
};

// The items of the line as the loader and the writer make them: the private
// columns unset without the private data (the two time columns then empty texts),
// the competition entries always empty, the export date and the transfer flag
// never read; the discipline flags and the time slots cut to their slots' length.
Layout layoutOf(bool withPrivate, bool transfer)
{
    Layout l;
    for (int i = 0; i < Columns; ++i) {
        l.units[size_t(i)] = -1;
        Item& it = l.item[size_t(i)];
        it = Item::Text;
        if (ExchangeFields::swimmerPrivate(i) && !withPrivate)
            it = Item::Unset;
    }
    l.item[1] = Item::TeamNo;
    l.item[2] = Item::Whole32;
    l.units[13] = 6;
    for (int i : {26, 27}) {
        l.item[size_t(i)] = withPrivate ? Item::Text : Item::EmptyText;
        l.units[size_t(i)] = 22 * 8;
    }
    l.item[28] = Item::EmptyText;
    if (transfer)
        l.item[37] = Item::Mark;
    l.item[38] = Item::Date;
    l.item[47] = Item::Whole16;
    l.item[48] = Item::Unset;
    l.item[49] = Item::Unset;
    return l;
}

void bindAll(DirectQuery& q, const MDBManager::Where& w)
{
    for (auto it = w.values.begin(); it != w.values.end(); ++it) {
        const int i = q.parameter(it.key().toUtf8().constData());
        const QVariant& v = it.value();
        if (v.isNull())
            q.bindNull(i);
        else if (v.typeId() == QMetaType::QString)
            q.bind(i, v.toString());
        else if (v.typeId() == QMetaType::Double)
            q.bind(i, v.toDouble());
        else
            q.bind(i, qint64(v.toLongLong()));
    }
}

class LineWriter {
public:
    LineWriter(const Request& r, const std::function<void(const QByteArray&)>& sink)
        : request_(r), sink_(sink), layout_(layoutOf(r.withPrivate, r.transferMark.has_value()))
    {
        if (r.transferMark) {
            const std::optional<QByteArray> mark = Sjis::encode(*r.transferMark);
            if (mark && !r.transferMark->contains(QLatin1Char('"')))
                mark_ = '"' + *mark + '"';
        }
    }

    // The columns of the statement, found once.
    void findColumns(const DirectQuery& q)
    {
        const QStringList& names = ExchangeLayout::SwimmerColumns();
        for (int i = 0; i < Columns; ++i)
            column_[size_t(i)] = q.column(names[i]);
    }
    int column(int i) const { return column_[size_t(i)]; }

    void add(const DirectQuery& q)
    {
        if (!started_)
            start();
        const qsizetype mark = block_.size();
        if (!appendLine(q)) {
            block_.truncate(mark);
            addThroughRecord(q);
        }
        ++lines_;
        if (block_.size() >= BlockBytes)
            flush();
    }

    qint32 finish()
    {
        flush();
        return lines_;
    }

private:
    // The header line, through the writer that also takes the rows out of the
    // ordinary, and the first block handed on at once.
    void start()
    {
        started_ = true;
        block_.reserve(BlockBytes + 64 * 1024);
        raisingAs(request_.writeSource, [&] {
            records_.emplace(request_.path, [this](const QByteArray& b) { block_ += b; });
            records_->finish();
        });
        flush();
    }

    void flush()
    {
        if (block_.isEmpty())
            return;
        raisingAs(request_.writeSource, [&] { sink_(block_); });
        block_.resize(0);
    }

    void appendWhole(qint64 n)
    {
        char digits[24];
        const auto r = std::to_chars(digits, digits + sizeof digits, n);
        block_.append(digits, r.ptr - digits);
    }

    // The line made from the stored values; false when a value is out of the
    // ordinary, the line then made through the record.
    bool appendLine(const DirectQuery& q)
    {
        for (int i = 0; i < Columns; ++i) {
            if (i > 0)
                block_.append(',');
            const int c = column_[size_t(i)];
            switch (layout_.item[size_t(i)]) {
            case Item::Unset: break;
            case Item::EmptyText: block_.append("\"\"", 2); break;
            case Item::Mark:
                if (mark_.isEmpty())
                    return false;
                block_.append(mark_);
                break;
            case Item::TeamNo:
            case Item::Text: {
                const DirectQuery::Storage type = q.storage(c);
                if (type == DirectQuery::Storage::Null) {
                    if (layout_.item[size_t(i)] == Item::TeamNo)
                        return false;
                    block_.append("#NULL#", 6);
                    break;
                }
                if (type != DirectQuery::Storage::Text)
                    return false;
                const QByteArrayView text = q.utf8(c);
                for (const char ch : text)
                    if (ch == '"' || ch == '\r' || ch == '\n')
                        return false;
                block_.append('"');
                if (!Sjis::appendUtf8(block_, text, layout_.units[size_t(i)]))
                    return false;
                block_.append('"');
                break;
            }
            case Item::Whole32:
            case Item::Whole16: {
                if (q.storage(c) != DirectQuery::Storage::Integer)
                    return false;
                const qint64 n = q.integer(c);
                const qint64 hi = layout_.item[size_t(i)] == Item::Whole32 ? 0x7FFFFFFF : 0x7FFF;
                if (n < -hi - 1 || n > hi)
                    return false;
                appendWhole(n);
                break;
            }
            case Item::Date:
                if (!appendDate(q, i))
                    return false;
                break;
            }
        }
        block_.append("\r\n", 2);
        return true;
    }

    // A date column's item, the same stored texts (dates of one day, mostly) made
    // into items once.
    bool appendDate(const DirectQuery& q, int i)
    {
        const int c = column_[size_t(i)];
        const DirectQuery::Storage type = q.storage(c);
        if (type == DirectQuery::Storage::Null) {
            block_.append("#NULL#", 6);
            return true;
        }
        if (type != DirectQuery::Storage::Text)
            return false;
        const QByteArrayView stored = q.utf8(c);
        auto it = dates_.constFind(QByteArray::fromRawData(stored.data(), stored.size()));
        if (it == dates_.constEnd()) {
            QByteArray item;
            try {
                const FieldValue v = ColumnKinds::fromDatabase(QVariant(q.text(c)), ColumnKind::Date,
                                                               ExchangeLayout::SwimmerColumns()[i]);
                item = ExchangeFile::itemBytes(v);
            } catch (const AppError&) {
                return false; // the record's way gives its error
            }
            if (dates_.size() >= 4096)
                dates_.clear();
            it = dates_.insert(stored.toByteArray(), item);
        }
        block_.append(*it);
        return true;
    }

    // The row through the loader's record and the file writer: the same line, or
    // the error they give.
    void addThroughRecord(const DirectQuery& q)
    {
        std::array<QVariant, Columns> values;
        for (int i = 0; i < Columns; ++i)
            values[size_t(i)] = q.value(column_[size_t(i)]);
        SwimmerRecord r = raisingAs(kLoad, [&] {
            return MDBManager::DBMSwimmerFromRow([&](int i) { return values[size_t(i)]; }, request_.withPrivate);
        });
        if (request_.transferMark)
            r.期中異動 = FieldValue::text(*request_.transferMark);
        raisingAs(request_.writeSource, [&] {
            records_->add(r);
            records_->finish();
        });
    }

    const Request& request_;
    const std::function<void(const QByteArray&)>& sink_;
    const Layout layout_;
    std::array<int, Columns> column_{};
    QByteArray mark_;
    QByteArray block_;
    QHash<QByteArray, QByteArray> dates_;
    std::optional<MFileManager::SwimmerFileWriter> records_;
    bool started_ = false;
    qint32 lines_ = 0;
};

} // namespace

void Written::choose(const ExportKeys& keys)
{
    keys_ = keys;
    if (!keys_.inSeqNoOrder())
        keys_.sort();   // a copy of its own, then
    teams_.clear();
    for (const QString& t : keys_.teams())
        teams_.push_back(t.toUtf8());
    marked_.assign(size_t(keys_.size()), false);
}

bool Written::mark(qint64 seqNo, QByteArrayView team)
{
    const qsizetype n = keys_.size();
    qsizetype lo = 0, hi = n;
    while (lo < hi) {
        const qsizetype mid = lo + (hi - lo) / 2;
        if (keys_.seqNo(mid) < seqNo)
            lo = mid + 1;
        else
            hi = mid;
    }
    for (qsizetype i = lo; i < n && keys_.seqNo(i) == seqNo; ++i) {
        if (QByteArrayView(teams_[size_t(keys_.teamOf(i))]) != team)
            continue;
        if (!marked_[size_t(i)]) {
            marked_[size_t(i)] = true;
            ++count_;
        }
        return true;
    }
    return false;
}

void Written::add(qint64 seqNo)
{
    unkeyed_.push_back(seqNo);
    ++count_;
}

std::vector<qint64> Written::seqNos() const
{
    std::vector<qint64> out;
    out.reserve(size_t(count_));
    forEach([&](qint64 seqNo) { out.push_back(seqNo); });
    return out;
}

void Written::forEach(const std::function<void(qint64)>& each) const
{
    if (!keys_.isEmpty()) {
        for (qsizetype i = 0; i < keys_.size(); ++i)
            if (marked_[size_t(i)])
                each(keys_.seqNo(i));
        return;
    }
    std::vector<qint64> sorted = unkeyed_;
    std::sort(sorted.begin(), sorted.end());
    for (const qint64 seqNo : sorted)
        each(seqNo);
}

qint32 Write(const Request& request, const std::function<void(const QByteArray&)>& sink, Written& written)
{
    const ExportKeys& keys = request.criteria.Keys;
    const bool keyed = !keys.isEmpty();
    written = Written();
    if (keyed)
        written.choose(keys);
    SwimmerCriteria criteria = request.criteria;
    if (keys.size() > KeysLookedUpAtMost)
        criteria.Keys.clear();
    const int chosen = int(keys.size());

    LineWriter lines(request, sink);
    int done = 0;
    try {
        const MDBManager::Where w = MDBManager::DBMMakeWhere_Swimmer(criteria);
        Db db(DbFile::Main);
        DirectQuery q(db, QStringLiteral("SELECT * FROM 競技者情報 ") + w.clause + QStringLiteral(" ORDER BY 団体番号, SeqNo"));
        bindAll(q, w);
        lines.findColumns(q);
        const int seqColumn = lines.column(2);
        const int teamColumn = lines.column(1);
        while (q.next()) {
            const qint64 seqNo = q.integer(seqColumn);
            if (keyed) {
                if (q.isNull(teamColumn) || !written.mark(seqNo, q.utf8(teamColumn)))
                    continue;
            } else {
                written.add(seqNo);
            }
            lines.add(q);
            WorkProgress::report(++done, chosen);
        }
        return lines.finish();
    } catch (const AppError& e) {
        // The database's own errors are the loader's; the others carry their step's source.
        if (e.namesProcedure())
            throw;
        throw e.withSource(kLoad);
    }
}

void Stamp(const Written& written, int status, const QString& stamp, qint16 transferKind)
{
    if (written.empty())
        return;
    try {
        const QVariant stored =
            ColumnKinds::toDatabase(FieldValue::text(stamp), ColumnKind::Date, QStringLiteral("エクスポート日付"));
        // A transfer also marks the athletes transferred out and not registered.
        const QString more = (transferKind == 1 || transferKind == 2) ? QStringLiteral(", 異動済み = '1', 主副登録 = '3'")
                                                                      : QString();
        Db db(DbFile::Main);
        DirectQuery q(db, QStringLiteral("UPDATE 競技者情報 SET 申請ステータス = ?1, エクスポート日付 = ?2") + more +
                              QStringLiteral(" WHERE SeqNo = ?3"));
        q.bind(1, qint64(status));
        if (stored.isNull())
            q.bindNull(2);
        else
            q.bind(2, stored.toString());
        // In SeqNo order the rows are visited along the table.
        written.forEach([&](qint64 seqNo) {
            q.bind(3, seqNo);
            q.run();
        });
    } catch (const AppError& e) {
        throw e.withSource(kStamp);
    }
}

} // namespace SwimmerFileExport
