#include "SwimmerFileExport.h"

#include "AppError.h"
#include "ColumnKinds.h"
#include "Database.h"
#include "DirectQuery.h"
#include "ExchangeFields.h"
#include "ExchangeLayouts.h"
#include "ExchangeLine.h"
#include "ExchangeRows.h"
#include "ExchangeLoaders.h"
#include "ExchangeSelections.h"
#include "MFileManager.h"
#include "NumberHolders.h"
#include "SwimmerValues.h"
#include "EngineProgress.h"
#include "WorkProgress.h"

#include <algorithm>
#include <array>

namespace SwimmerFileExport {

namespace {

const QString kLoad = QStringLiteral("SwimmerFileExport::Write");
const QString kStamp = QStringLiteral("MDBManager::DBMSetAppStatus_Swimmer");

constexpr int Columns = 51;
constexpr qsizetype BlockBytes = 256 * 1024;
// Up to this many keys the statement finds the keyed rows itself; more are matched
// here while the rows are read, which keeps the statement from holding a table of
// every key.
constexpr qsizetype KeysLookedUpAtMost = 1000;

using Column = ExchangeRowLines::Column;
using Item = ExchangeRowLines::Item;

// The items of the line as the loader and the writer make them: the private
// columns unset without the private data (the two time columns then empty texts),
// the competition entries always empty, the export date and the transfer flag
// never read; the discipline flags and the time slots cut to their slots' length;
// the organisation number, the SeqNo and the status never Null, the numbers within
// their fields. `mark` is the transfer's mark item (empty: refused), if any.
std::vector<Column> layoutOf(const DirectQuery& q, bool withPrivate, const std::optional<QByteArray>& mark)
{
    const QStringList& names = ExchangeLayout::SwimmerColumns();
    std::vector<Column> l(Columns);
    for (int i = 0; i < Columns; ++i) {
        Column& c = l[size_t(i)];
        c.column = q.column(names[i]);
        if (ExchangeFields::swimmerPrivate(i) && !withPrivate)
            c.item = Item::Unset;
    }
    l[1].item = Item::Text;
    l[1].nullable = false;
    l[2] = {l[2].column, Item::Whole, false, -1, -0x7FFFFFFFLL - 1, 0x7FFFFFFF, {}, {}};
    l[13].units = 6;
    for (int i : {26, 27}) {
        l[size_t(i)].item = withPrivate ? Item::Text : Item::EmptyText;
        l[size_t(i)].units = 22 * 8;
    }
    l[28].item = Item::EmptyText;
    if (mark) {
        l[37].item = Item::Fixed;
        l[37].fixed = *mark;
    }
    l[38].item = Item::Date;
    l[38].name = names[38];
    l[47] = {l[47].column, Item::Whole, false, -1, -0x7FFF - 1, 0x7FFF, {}, {}};
    l[48].item = Item::Unset;
    l[49].item = Item::Unset;
    return l;
}

class LineWriter {
public:
    LineWriter(const Request& r, const std::function<void(const QByteArray&)>& sink) : request_(r), sink_(sink)
    {
        if (r.transferMark) {
            mark_.emplace();
            if (!ExchangeLine::text(*mark_, *r.transferMark))
                mark_->clear();
        }
    }

    // The columns of the statement, found once.
    void findColumns(const DirectQuery& q)
    {
        std::vector<ExchangeRowLines::Column> layout = layoutOf(q, request_.withPrivate, mark_);
        for (int i = 0; i < Columns; ++i)
            column_[size_t(i)] = layout[size_t(i)].column;
        rows_.emplace(std::move(layout));
    }
    int column(int i) const { return column_[size_t(i)]; }

    void add(const DirectQuery& q)
    {
        if (!started_)
            start();
        // A birth date stored in another form than "yyyy/mm/dd" (the two-digit year
        // of an older record), a grade with a blank the page does not show, a
        // number with a blank at either end, a kind of registration in a full-width
        // digit, or a password of more than four characters goes out as the page
        // shows it, through the record.
        if (plainBirthDate(q) && plainGrade(q) && plainNumber(q) && plainKind(q) && plainPassword(q) &&
            rows_->append(block_, q))
            ExchangeLine::end(block_);
        else
            addThroughRecord(q);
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
    // The stored registration number is none or without a blank at either end.
    bool plainNumber(const DirectQuery& q) const
    {
        constexpr int regNo = 0;
        return SwimmerValues::isShownNumberUtf8(q.utf8(column_[size_t(regNo)]));
    }

    // The stored birth date is none or "yyyy/mm/dd" of half-width digits.
    bool plainBirthDate(const DirectQuery& q) const
    {
        constexpr int birth = 10;
        if (q.isNull(column_[size_t(birth)]))
            return true;
        const QByteArrayView b = q.utf8(column_[size_t(birth)]);
        if (b.size() != 10 || b[4] != '/' || b[7] != '/')
            return false;
        for (const qsizetype i : {0, 1, 2, 3, 5, 6, 8, 9})
            if (b[i] < '0' || b[i] > '9')
                return false;
        return true;
    }

    // The stored kind of registration is as it is read (SwimmerValues::registrationKind).
    bool plainKind(const DirectQuery& q) const
    {
        constexpr int kind = 4;
        const int c = column_[size_t(kind)];
        if (q.isNull(c) || q.utf8(c).size() == 1)
            return true;
        const QString stored = q.text(c);
        return SwimmerValues::registrationKind(stored) == stored;
    }

    // The stored password is none or of four characters at most (no more than
    // the page reads, SwimmerValues::storedPassword).
    bool plainPassword(const DirectQuery& q) const
    {
        constexpr int password = 43;
        const int c = column_[size_t(password)];
        return q.isNull(c) || q.utf8(c).size() <= 4;
    }

    // The stored grade is none or one character.
    bool plainGrade(const DirectQuery& q) const
    {
        constexpr int grade = 11;
        return q.isNull(column_[size_t(grade)]) || q.utf8(column_[size_t(grade)]).size() <= 1;
    }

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
    std::array<int, Columns> column_{};
    std::optional<QByteArray> mark_;
    std::optional<ExchangeRowLines> rows_;
    QByteArray block_;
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
        q.bindAll(w.values);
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

QStringList Incomplete(const SwimmerCriteria& selected, bool required)
{
    const ExportKeys& keys = selected.Keys;
    const bool keyed = !keys.isEmpty();
    Written chosen;
    if (keyed)
        chosen.choose(keys);
    SwimmerCriteria criteria = selected;
    if (keys.size() > KeysLookedUpAtMost)
        criteria.Keys.clear();
    QStringList lines;
    try {
        const MDBManager::Where w = MDBManager::DBMMakeWhere_Swimmer(criteria);
        Db db(DbFile::Main);
        // One statement over every athlete: the last count is told again while the
        // engine works through it.
        const EngineProgress meter(db, [](int) { WorkProgress::again(); });
        Query q(db, QStringLiteral("SELECT 団体番号, SeqNo, 氏名漢字, 氏名境界, 男女性別, 生年月日, 選手学種, 選手学年, 登録番号, "
                                   "氏名カナ, 選手種目, 主副登録, 旧登番号, 機密保護 FROM 競技者情報 ") +
                        (w.clause.isEmpty() ? QStringLiteral("WHERE ") : w.clause + QStringLiteral("AND ")) +
                        SwimmerValues::refusedByPageSql(required) + QStringLiteral(" ORDER BY 団体番号, SeqNo"));
        for (auto it = w.values.begin(); it != w.values.end(); ++it)
            q.bind(it.key(), it.value());
        q.exec();
        // The values read as the loader gives them to the record.
        const auto text = [&](const QString& column) {
            return ColumnKinds::fromDatabase(q.value(column), ColumnKinds::of(QStringLiteral("競技者情報"), column), column)
                .toText();
        };
        while (q.next()) {
            if (keyed && (q.isNull(QStringLiteral("団体番号")) ||
                          !chosen.mark(q.integer(QStringLiteral("SeqNo")), q.text(QStringLiteral("団体番号")).toUtf8())))
                continue;
            const QString birth = text(QStringLiteral("生年月日"));
            const QString name = text(QStringLiteral("氏名漢字"));
            const QString sex = text(QStringLiteral("男女性別"));
            const QStringList lacks = SwimmerValues::refusedByPage(
                {name, text(QStringLiteral("氏名境界")), sex, birth, text(QStringLiteral("選手学種")),
                 text(QStringLiteral("選手学年")), text(QStringLiteral("登録番号")), text(QStringLiteral("氏名カナ")),
                 text(QStringLiteral("選手種目")), text(QStringLiteral("主副登録")), text(QStringLiteral("旧登番号")),
                 text(QStringLiteral("機密保護"))},
                required);
            if (!lacks.isEmpty())
                lines << SwimmerValues::missingLine(name, sex, birth, lacks);
        }
    } catch (const AppError& e) {
        if (e.namesProcedure())
            throw;
        throw e.withSource(QStringLiteral("SwimmerFileExport::Incomplete"));
    }
    return lines;
}

QStringList SharedNumbers(const SwimmerCriteria& selected)
{
    NumberHolders::Shared shared;
    try {
        // The keys stay in the statement whatever their number: the numbers are
        // grouped over the athletes to send alone.
        const MDBManager::Where w = MDBManager::DBMMakeWhere_Swimmer(selected);
        // The selection's clause without its "WHERE ".
        const NumberHolders::Athletes selection{w.clause.isEmpty() ? QString() : w.clause.mid(6), w.values};
        Db db(DbFile::Main);
        const EngineProgress meter(db, [](int) { WorkProgress::again(); });
        NumberHolders::sharedNumbers(db, selection, [&](const QString& number, const std::vector<NumberHolders::SharingHolder>& held) {
            // Each number's athletes in order of organisation number and SeqNo.
            std::vector<NumberHolders::SharingHolder> holders = held;
            std::stable_sort(holders.begin(), holders.end(), [](const auto& a, const auto& b) {
                return a.holder.teamNo < b.holder.teamNo;
            });
            for (const NumberHolders::SharingHolder& h : holders)
                shared.add(number, h.holder.line);
        });
    } catch (const AppError& e) {
        if (e.namesProcedure())
            throw;
        throw e.withSource(QStringLiteral("SwimmerFileExport::SharedNumbers"));
    }
    return shared.lines();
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
            WorkProgress::again();
        });
    } catch (const AppError& e) {
        throw e.withSource(kStamp);
    }
}

} // namespace SwimmerFileExport
