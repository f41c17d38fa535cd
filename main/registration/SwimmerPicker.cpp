#include "SwimmerPicker.h"

#include "Database.h"
#include "DirectQuery.h"
#include "KanaOrder.h"
#include "Sjis.h"
#include "SwimmerOrder.h"
#include "SwimmerValues.h"
#include "Text.h"

#include <QStringBuilder>
#include <algorithm>
#include <charconv>
#include <optional>

namespace SwimmerPicker {

namespace {

// What keeps an item's SeqNo out of sight.
const QString kHidden = Text::keyGap();

// The text without its leading and trailing blanks, half-width and full-width.
QStringView trimmed(QStringView s)
{
    while (!s.isEmpty() && Text::isBlank(s.front()))
        s = s.mid(1);
    while (!s.isEmpty() && Text::isBlank(s.back()))
        s.chop(1);
    return s;
}

// One item, made in one allocation (the picker makes one for every athlete), and
// the length of its shown part, before the 30 blanks.
template <class BirthDate>
QString makeItem(QStringView kanjiName, BirthDate birthDate, qint64 seqNo, qsizetype& shownLength)
{
    const QStringView name = trimmed(kanjiName);
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, seqNo).ptr;
    shownLength = name.size() + 1 + birthDate.size();
    return name % QLatin1Char(' ') % birthDate % kHidden % QLatin1StringView(digits, end - digits);
}

// Whether a stored birth date is in the form the page shows: "yyyy/mm/dd".
bool asShown(QByteArrayView date)
{
    if (date.size() != 10 || date[4] != '/' || date[7] != '/')
        return false;
    for (qsizetype i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (date[i] < '0' || date[i] > '9')
            return false;
    return true;
}

} // namespace

QString itemText(const QString& kanjiName, const QString& birthDate, qint64 seqNo)
{
    qsizetype shown = 0;
    return makeItem(QStringView(kanjiName), QStringView(SwimmerValues::birthDate(birthDate)), seqNo, shown);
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

int List::cellsOf(QStringView shown)
{
    int cells = 0;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        char32_t c = shown[i].unicode();
        if (c < 0x80) {
            ++cells;
            continue;
        }
        if (QChar::isHighSurrogate(c) && i + 1 < shown.size() && shown[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(shown[i], shown[i + 1]);
            ++i;
        }
        // Each character's width found once: names share most of their characters.
        auto known = charCells_.constFind(c);
        if (known == charCells_.constEnd())
            known = charCells_.insert(c, Sjis::charBytes(c));
        cells += *known;
    }
    return cells;
}

void List::noteShown(QStringView shown)
{
    const int cells = cellsOf(shown);
    if (cells > widestCells_) {
        widestCells_ = cells;
        widest_ = shown.toString();
    }
    if (narrowestCells_ < 0 || cells < narrowestCells_) {
        narrowestCells_ = cells;
        narrowest_ = shown.toString();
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
    // Each athlete's item in stored order (with the length of its shown part), and
    // its sex and kana name for the order; a Null sex or name counts as the empty one.
    std::vector<std::pair<QString, qsizetype>> items;
    SwimmerOrder order;
    {
        Db db(DbFile::Main);
        list.lastSeqNo_ = lastSeqNoGiven(db);
        DirectQuery q(db, kColumns + (teamNo.isEmpty() ? QStringLiteral(" ORDER BY rowid")
                                                       : QStringLiteral(" WHERE 団体番号 = ?1 ORDER BY rowid")));
        if (!teamNo.isEmpty())
            q.bind(1, teamNo);
        while (q.next()) {
            const qint64 seqNo = q.integer(4);
            order.add(q.utf8(0), false, q.utf8(1), false, seqNo);
            // A birth date is shown as the page shows it: stored so ("yyyy/mm/dd"),
            // it is taken as it is; any other form as it is read (SwimmerValues).
            const QByteArrayView birth = q.utf8(3);
            const QString kanji = q.text(2);
            qsizetype shown = 0;
            QString item = asShown(birth) ? makeItem(QStringView(kanji), QLatin1StringView(birth), seqNo, shown)
                                          : makeItem(QStringView(kanji),
                                                     QStringView(SwimmerValues::birthDate(QString::fromUtf8(birth))), seqNo,
                                                     shown);
            items.emplace_back(std::move(item), shown);
        }
    }
    list.rows_.reserve(items.size());
    for (const qsizetype i : order.sorted()) {
        auto& [item, shown] = items[size_t(i)];
        list.noteShown(QStringView(item).left(shown));
        list.rows_.push_back({order.sex(i), order.kana(i), std::move(item), order.seqNo(i)});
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
        const qsizetype end = now->item.lastIndexOf(kHidden);
        noteShown(QStringView(now->item).left(end < 0 ? now->item.size() : end));
        rows_.insert(at, std::move(*now));
    }
    return change;
}

QStringList items(const QString& teamNo) { return List::read(teamNo).items(); }

} // namespace SwimmerPicker
