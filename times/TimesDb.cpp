/*
 * Builds the names and texts the times screens share, and reads the competition master. Table and
 * field names are made from course, sex and slot numbers written in full-width digits. Event items
 * come from a fixed table of 22 entries, each a distance and a stroke. One template parses a time
 * in either stored form to hundredths, over UTF-16 views and UTF-8 byte views alike, so
 * replacesTime and the screens compare the same values. RegisteredTimes cuts the eight-character
 * slots out of an athlete's string, and goes through UTF-16 only when the string holds non-ASCII
 * bytes.
 */
#include "TimesDb.h"

#include "Database.h"
#include "Text.h"


namespace TimesDb {
namespace {

QString fullWidthDigits(int n)
{
    // Each ASCII digit becomes the character at its offset from U+FF10, so 12 gives "１２".
    QString s = QString::number(n);
    for (QChar& c : s)
        c = QChar(0xFF10 + c.digitValue());
    return s;
}

// Distance in metres and stroke name of each event of the shared numbering.
struct EventDef {
    int metres;
    const char* stroke;
};
// Entry k-1 holds event k of the shared numbering: entry 0 is event 1, 25 m of the first stroke,
// and entry 21 is event 22, 400 m of the last.
constexpr std::array<EventDef, 22> kEvents{{
    {25, "自由形"}, {50, "自由形"}, {100, "自由形"}, {200, "自由形"}, {400, "自由形"}, {800, "自由形"}, {1500, "自由形"},
    {25, "背泳ぎ"}, {50, "背泳ぎ"}, {100, "背泳ぎ"}, {200, "背泳ぎ"},
    {25, "平泳ぎ"}, {50, "平泳ぎ"}, {100, "平泳ぎ"}, {200, "平泳ぎ"},
    {25, "ﾊﾞﾀﾌﾗｲ"}, {50, "ﾊﾞﾀﾌﾗｲ"}, {100, "ﾊﾞﾀﾌﾗｲ"}, {200, "ﾊﾞﾀﾌﾗｲ"},
    {100, "個人メ"}, {200, "個人メ"}, {400, "個人メ"},
}};

const QChar kIdeographicBlank(0x3000);

// Pads on the left with ideographic blanks up to `width` characters, and leaves longer text whole.
QString leftPadFull(const QString& s, int width)
{
    return s.size() >= width ? s : QString(width - s.size(), kIdeographicBlank) + s;
}

QString text(const Query& q, const char* field) { return q.text(QString::fromUtf8(field)); }

} // namespace

QString tableFor(int course, const QString& sexCode)
{
    // Sex "1" maps to 0 and "2" to 1, and the table number is course*2+sex: long course men give
    // TIMEMST0, long women 1, short men 2 and short women 3.
    const int sex = sexCode == QLatin1String("1") ? 0 : sexCode == QLatin1String("2") ? 1 : -1;
    if (sex < 0 || course < 0 || course > 1)
        return {};
    return QStringLiteral("TIMEMST%1").arg(course * 2 + sex);
}

QString codeField(int slot) { return QStringLiteral("種目") + fullWidthDigits(slot); }
QString timeField(int slot) { return QStringLiteral("記録") + fullWidthDigits(slot); }

QString eventItem(int event)
{
    const EventDef& e = kEvents.at(static_cast<size_t>(event - 1));
    return leftPadFull(fullWidthDigits(event), 2) + QStringLiteral("：") +
           leftPadFull(fullWidthDigits(e.metres) + QStringLiteral("ｍ"), 5) + QString::fromUtf8(e.stroke);
}

QStringList eventItems()
{
    QStringList items;
    for (int k = 1; k <= 22; ++k)
        items << eventItem(k);
    return items;
}

bool isFreeCode(std::optional<std::string_view> code)
{
    // Only two blanks, empty text or no value mark a free slot; any other text, a single blank
    // included, counts as taken.
    return !code || code->empty() || *code == "  ";
}

bool isEmptyTime(std::optional<std::string_view> time)
{
    // find_first_not_of also returns npos on empty text, so empty and all-blank text both count as
    // nothing.
    return !time || time->find_first_not_of(' ') == std::string_view::npos;
}

namespace {
// A byte at 0x80 or above belongs to a multi-byte UTF-8 sequence, so a string without one has
// exactly one UTF-16 unit per byte.
bool isAscii(std::string_view s)
{
    for (const char c : s)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}
} // namespace

// Only a string with non-ASCII bytes is converted, once, here; an ASCII string is later cut by
// byte offsets, which then equal UTF-16 offsets.
RegisteredTimes::RegisteredTimes(std::string_view utf8) : utf8_(utf8), ascii_(isAscii(utf8))
{
    if (!ascii_)
        wide_ = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string_view RegisteredTimes::slot(int event)
{
    // Slot k starts at character (k-1)*8, so slot 3 starts at 16. For ASCII the view is cut
    // straight from the bytes, and substr shortens a last slot the string ends inside. Otherwise
    // the slot is cut in UTF-16 units, turned back into UTF-8 and kept in scratch_, which the next
    // call overwrites.
    const qsizetype at = static_cast<qsizetype>(event - 1) * 8;
    if (ascii_)
        return at >= static_cast<qsizetype>(utf8_.size()) ? std::string_view() : utf8_.substr(static_cast<size_t>(at), 8);
    scratch_ = wide_.mid(at, 8).toStdString();
    return scratch_;
}

bool holdsRegisteredTime(std::string_view slot)
{
    // Anything but these three forms counts as a held time, even text that parses to no time.
    return !(slot.empty() || slot == "        " || slot == "  :  .  ");
}

namespace {
char16_t charAt(QStringView t, qsizetype i) { return t[i].unicode(); }
// Bytes are read as unsigned, so each byte of a multi-byte sequence is above 0x7F and can never
// match an ASCII digit, colon or point.
char16_t charAt(std::string_view t, qsizetype i) { return static_cast<unsigned char>(t[static_cast<size_t>(i)]); }
QStringView sliceOf(QStringView t, qsizetype from, qsizetype n) { return t.sliced(from, n); }
std::string_view sliceOf(std::string_view t, qsizetype from, qsizetype n)
{
    return t.substr(static_cast<size_t>(from), static_cast<size_t>(n));
}

// The value of `count` ASCII digits of `t` from `at`; nullopt when one is not a digit.
template <class View>
std::optional<int> digitsAt(View t, qsizetype at, qsizetype count)
{
    int v = 0;
    for (qsizetype i = at; i < at + count; ++i) {
        const char16_t c = charAt(t, i);
        if (c < u'0' || c > u'9')
            return std::nullopt;
        v = v * 10 + (c - u'0');
    }
    return v;
}

// "m:ss.hh" (one to three minute digits) or "s.hh" (one or two second digits),
// half-width blanks around it ignored; a single line break may end it. Every
// character read must be an ASCII digit, colon or point, so a UTF-8 text and its
// UTF-16 form give the same value.
template <class View>
std::optional<int> parseTime(View all)
{
    // Trailing blanks are trimmed first, then leading blanks, then one final line break. Blanks
    // that stand before that break therefore stay in the text.
    qsizetype from = 0;
    qsizetype to = static_cast<qsizetype>(all.size());
    while (to > from && charAt(all, to - 1) == u' ')
        --to;
    while (from < to && charAt(all, from) == u' ')
        ++from;
    if (to > from && charAt(all, to - 1) == u'\n')
        --to;
    const View t = sliceOf(all, from, to - from);
    const qsizetype n = to - from;
    // The point must stand third from the end, followed by exactly two hundredths digits.
    if (n < 4 || charAt(t, n - 3) != u'.')
        return std::nullopt;
    const auto hundredths = digitsAt(t, n - 2, 2);
    if (!hundredths)
        return std::nullopt;
    // A colon at n-6 leaves one to three minute digits before it. " 1:12.38" trims to "1:12.38",
    // where n=7 and the colon is at 1, giving (1*60+12)*100+38 = 7238; "01:12.38" has its colon at
    // 2 and gives the same value.
    if (const qsizetype colon = n - 6; colon >= 1 && colon <= 3 && charAt(t, colon) == u':') {
        const auto minutes = digitsAt(t, 0, colon);
        const auto seconds = digitsAt(t, colon + 1, 2);
        if (!minutes || !seconds)
            return std::nullopt;
        return (*minutes * 60 + *seconds) * 100 + *hundredths;
    }
    // Without a colon, one or two second digits must stand before the point: "58.12" gives 5812,
    // while "123.45" has three and is no time.
    if (n - 3 > 2)
        return std::nullopt;
    const auto seconds = digitsAt(t, 0, n - 3);
    if (!seconds)
        return std::nullopt;
    return *seconds * 100 + *hundredths;
}
} // namespace

std::optional<int> timeValue(const QString& time) { return parseTime(QStringView(time)); }
std::optional<int> timeValue(std::string_view time) { return parseTime(time); }

bool replacesTime(std::string_view candidate, std::optional<std::string_view> stored)
{
    // An empty stored time yields to any candidate, even one that is no time. A candidate that is
    // no time never replaces a stored text. A stored text that is no time yields to any valid
    // candidate, and equal times keep the stored one.
    if (isEmptyTime(stored))
        return true;
    const auto c = timeValue(candidate);
    if (!c)
        return false;
    const auto s = timeValue(*stored);
    return !s || *c < *s;
}

QList<Contest> readContests(Db& db)
{
    // Rows come in KeyNo order, so findContest returns the first match in that order.
    Query q(db, QStringLiteral("SELECT * FROM CONTEST ORDER BY KeyNo"));
    q.exec();
    QList<Contest> rows;
    while (q.next()) {
        Contest c;
        c.key = q.value(QStringLiteral("KeyNo")).toLongLong();
        c.code = text(q, "大会ＣＤ");
        c.kind = text(q, "競技種別");
        c.year = text(q, "開催年度");
        c.name = text(q, "大会名称");
        c.shortName = text(q, "大会略称");
        c.date = text(q, "大開催日");
        c.days = text(q, "大会期間");
        c.pool = text(q, "長短水路");
        c.limit = text(q, "種目制限");
        c.individual = text(q, "個人種目");
        c.relay = text(q, "リレ種目");
        rows << c;
    }
    return rows;
}

std::optional<Contest> findContest(const QString& code)
{
    // Each call opens its own connection to the times database and reads the whole master to find
    // one code.
    Db db(DbFile::Times);
    for (const Contest& c : readContests(db))
        if (c.code == code)
            return c;
    return std::nullopt;
}

std::optional<QString> poolName(const QString& pool)
{
    if (pool == QLatin1String("1"))
        return QStringLiteral("長水路");
    if (pool == QLatin1String("2"))
        return QStringLiteral("短水路");
    return std::nullopt;
}

} // namespace TimesDb
