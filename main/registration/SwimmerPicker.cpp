#include "SwimmerPicker.h"

#include "Database.h"
#include "KanaOrder.h"
#include "Sjis.h"
#include "TeamFilter.h"
#include "Text.h"

#include <algorithm>
#include <numeric>
#include <optional>

namespace SwimmerPicker {

QString itemText(const QString& kanjiName, const QString& birthDate, qint64 seqNo)
{
    return Text::trim(kanjiName) + QLatin1Char(' ') + birthDate + Text::spaces(30) + QString::number(seqNo);
}

std::optional<qint64> seqNoOf(const QString& item)
{
    qsizetype start = item.size();
    while (start > 0 && item[start - 1].isDigit() && item[start - 1].unicode() < 0x80)
        --start;
    if (start > 0 && item[start - 1] == QLatin1Char('-'))
        --start;
    bool ok = false;
    const qint64 n = item.mid(start).toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

namespace {

const QString kColumns = QStringLiteral("SELECT 男女性別, 氏名カナ, 氏名漢字, 生年月日, SeqNo FROM 競技者情報");

// The highest SeqNo given out so far (SeqNo numbers are never given twice, so an
// athlete added by any work raises it, even when it is gone again).
qint64 lastSeqNoGiven(Db& db)
{
    Query q(db, QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = '競技者情報'"));
    q.exec();
    return q.next() ? q.value(QStringLiteral("seq")).toLongLong() : 0;
}

} // namespace

void List::noteShown(const QString& item)
{
    const qsizetype end = item.lastIndexOf(Text::spaces(30));
    const QString shown = end < 0 ? item : item.left(end);
    int cells = 0;
    for (const char32_t c : shown.toUcs4())
        cells += Sjis::charBytes(c);
    if (cells > widestCells_) {
        widestCells_ = cells;
        widest_ = shown;
    }
    if (narrowestCells_ < 0 || cells < narrowestCells_) {
        narrowestCells_ = cells;
        narrowest_ = shown;
    }
}

bool List::before(const Row& a, const Row& b)
{
    if (a.sex != b.sex)
        return a.sex < b.sex;
    // Athletes alike in sex and name go by their stored order.
    if (const int c = KanaOrder::compare(a.kana, b.kana); c != 0)
        return c < 0;
    return a.seqNo < b.seqNo;
}

List List::read(const QString& teamNo)
{
    List list;
    list.teamNo_ = teamNo;
    list.read_ = true;
    std::vector<Row> rows;
    {
        Db db(DbFile::Main);
        list.lastSeqNo_ = lastSeqNoGiven(db);
        Query q = teamQuery(db, kColumns, teamNo, QStringLiteral("ORDER BY rowid"));
        const int sex = q.column(QStringLiteral("男女性別")), kana = q.column(QStringLiteral("氏名カナ")),
                  kanji = q.column(QStringLiteral("氏名漢字")), birth = q.column(QStringLiteral("生年月日")),
                  seq = q.column(QStringLiteral("SeqNo"));
        const auto text = [&](int c) {
            const QVariant v = q.value(c);
            return v.isNull() ? QString() : v.toString();
        };
        while (q.next()) {
            const qint64 seqNo = q.value(seq).toLongLong();
            rows.push_back({text(sex), text(kana), itemText(text(kanji), text(birth), seqNo), seqNo});
        }
    }
    // The dictionary order through one sort key per name, which orders as the
    // collator's comparison does (an empty name first, as the comparison has it).
    std::vector<QCollatorSortKey> keys;
    keys.reserve(rows.size());
    for (const Row& r : rows)
        keys.push_back(KanaOrder::sortKey(r.kana));
    std::vector<size_t> order(rows.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::sort(order.begin(), order.end(), [&](size_t i, size_t j) {
        const Row& a = rows[i];
        const Row& b = rows[j];
        if (a.sex != b.sex)
            return a.sex < b.sex;
        const int c = a.kana.isEmpty() || b.kana.isEmpty() ? int(b.kana.isEmpty()) - int(a.kana.isEmpty())
                                                           : keys[i].compare(keys[j]);
        if (c != 0)
            return c < 0;
        if (a.kana != b.kana)
            return a.kana < b.kana;
        return a.seqNo < b.seqNo;
    });
    list.rows_.reserve(rows.size());
    for (size_t i : order) {
        list.noteShown(rows[i].item);
        list.rows_.push_back(std::move(rows[i]));
    }
    return list;
}

QStringList List::items() const
{
    QStringList out;
    out.reserve(size());
    for (const Row& r : rows_)
        out << r.item;
    return out;
}

List::Change List::refresh(qint64 seqNo)
{
    std::optional<Row> now;
    Change change;
    {
        Db db(DbFile::Main);
        // Numbers are given one after the other: this athlete, when new, has the
        // next number after those the list knew and no number came after it; any
        // other number given since went to an athlete the list lacks.
        const qint64 given = lastSeqNoGiven(db);
        change.othersAdded = given > std::max(lastSeqNo_, seqNo) || seqNo > lastSeqNo_ + 1;
        lastSeqNo_ = std::max(lastSeqNo_, given);
        Query q(db, kColumns + QStringLiteral(" WHERE SeqNo = :seq") +
                        (teamNo_.isEmpty() ? QString() : QStringLiteral(" AND 団体番号 = :team")));
        q.bind(QStringLiteral(":seq"), seqNo);
        if (!teamNo_.isEmpty())
            q.bind(QStringLiteral(":team"), teamNo_);
        q.exec();
        if (q.next())
            now = Row{q.text(QStringLiteral("男女性別")), q.text(QStringLiteral("氏名カナ")),
                      itemText(q.text(QStringLiteral("氏名漢字")), q.text(QStringLiteral("生年月日")), seqNo), seqNo};
    }
    const auto old = std::find_if(rows_.begin(), rows_.end(), [&](const Row& r) { return r.seqNo == seqNo; });
    if (old != rows_.end()) {
        change.removed = old - rows_.begin();
        rows_.erase(old);
    }
    if (now) {
        const auto at = std::upper_bound(rows_.begin(), rows_.end(), *now, before);
        change.inserted = at - rows_.begin();
        change.item = now->item;
        noteShown(now->item);
        rows_.insert(at, std::move(*now));
    }
    return change;
}

QStringList items(const QString& teamNo) { return List::read(teamNo).items(); }

} // namespace SwimmerPicker
