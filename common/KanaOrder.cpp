#include "KanaOrder.h"

#include "AppError.h"
#include "Database.h"

#include <QCollator>
#include <QVarLengthArray>
#include <QLocale>

#include <sqlite3.h>

namespace KanaOrder {

namespace {

const QCollator& japanese()
{
    static const QCollator c(QLocale(QLocale::Japanese, QLocale::Japan));
    return c;
}

// The full-width katakana of the half-width ones U+FF66 (ｦ) to U+FF9D (ﾝ).
constexpr char16_t kFullKana[] = {
    u'ヲ', u'ァ', u'ィ', u'ゥ', u'ェ', u'ォ', u'ャ', u'ュ', u'ョ', u'ッ', u'ー', u'ア', u'イ', u'ウ', u'エ', u'オ',
    u'カ', u'キ', u'ク', u'ケ', u'コ', u'サ', u'シ', u'ス', u'セ', u'ソ', u'タ', u'チ', u'ツ', u'テ', u'ト', u'ナ',
    u'ニ', u'ヌ', u'ネ', u'ノ', u'ハ', u'ヒ', u'フ', u'ヘ', u'ホ', u'マ', u'ミ', u'ム', u'メ', u'モ', u'ヤ', u'ユ',
    u'ヨ', u'ラ', u'リ', u'ル', u'レ', u'ロ', u'ワ', u'ン'};
constexpr char16_t kHalfVoiced = 0xFF9E;
constexpr char16_t kHalfSemiVoiced = 0xFF9F;

// The kana with the voiced (1) or semi-voiced (2) mark joined to it; 0 when the two
// make no one character.
char16_t joined(char16_t kana, int mark)
{
    if (kana == u'ウ' && mark == 1)
        return u'ヴ';
    const bool voiceable = (kana >= u'カ' && kana <= u'ト' && (kana - u'カ') % 2 == 0 && kana != u'ッ') ||
                           kana == u'ツ' || kana == u'テ' || kana == u'ト';
    if (mark == 1 && voiceable)
        return char16_t(kana + 1);
    const bool hRow = kana >= u'ハ' && kana <= u'ホ' && (kana - u'ハ') % 3 == 0;
    if (hRow)
        return char16_t(kana + mark);
    return 0;
}

// The full-width form of a name (see fullWidth) written into `out`; a view of the
// name itself when it holds nothing half-width. No allocation for names of up to
// the buffer's length: the comparison runs for every pair a sort looks at.
using Buffer = QVarLengthArray<char16_t, 48>;
QStringView folded(QStringView name, Buffer& out)
{
    qsizetype first = 0;
    while (first < name.size() && (name[first].unicode() < 0xFF61 || name[first].unicode() > 0xFF9F))
        ++first;
    if (first == name.size())
        return name;
    out.clear();
    out.append(reinterpret_cast<const char16_t*>(name.data()), first);
    for (qsizetype i = first; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        if (c < 0xFF61 || c > 0xFF9F) {
            out.append(c);
            continue;
        }
        if (c >= 0xFF66 && c <= 0xFF9D) {
            char16_t kana = kFullKana[c - 0xFF66];
            if (i + 1 < name.size()) {
                const char16_t next = name[i + 1].unicode();
                const int mark = next == kHalfVoiced ? 1 : next == kHalfSemiVoiced ? 2 : 0;
                if (const char16_t both = mark ? joined(kana, mark) : 0) {
                    kana = both;
                    ++i;
                }
            }
            out.append(kana);
            continue;
        }
        // The signs and the marks standing alone.
        switch (c) {
        case 0xFF61: out.append(u'。'); break;
        case 0xFF62: out.append(u'「'); break;
        case 0xFF63: out.append(u'」'); break;
        case 0xFF64: out.append(u'、'); break;
        case 0xFF65: out.append(u'・'); break;
        case kHalfVoiced: out.append(u'゛'); break;
        default: out.append(u'゜'); break;
        }
    }
    return QStringView(out.constData(), out.size());
}

} // namespace

QString fullWidth(const QString& name)
{
    Buffer buffer;
    const QStringView f = folded(name, buffer);
    return f.data() == name.data() ? name : f.toString();
}

SortKey::SortKey(const QString& name) : folded_(japanese().sortKey(fullWidth(name))), whole_(japanese().sortKey(name)) {}

int SortKey::compare(const SortKey& other) const
{
    if (const int c = folded_.compare(other.folded_); c != 0)
        return c;
    return whole_.compare(other.whole_);
}

SortKey sortKey(const QString& name) { return SortKey(name); }

int compare(const QString& a, const QString& b)
{
    // The names with every kana in one width first; their widths only when alike.
    Buffer ba, bb;
    if (const int c = japanese().compare(folded(a, ba), folded(b, bb)); c != 0)
        return c;
    if (const int c = japanese().compare(a, b); c != 0)
        return c;
    return a < b ? -1 : (b < a ? 1 : 0);
}

namespace {

// SQLite hands the texts over in the connection's UTF-16 form with their byte lengths.
int collate(void*, int lengthA, const void* a, int lengthB, const void* b)
{
    const QString ta = QString::fromUtf16(static_cast<const char16_t*>(a), lengthA / 2);
    const QString tb = QString::fromUtf16(static_cast<const char16_t*>(b), lengthB / 2);
    return compare(ta, tb);
}

} // namespace

void registerCollation(Db& db)
{
    const int rc = sqlite3_create_collation(Sql::handleOf(db), CollationName.toUtf8().constData(), SQLITE_UTF16,
                                            nullptr, &collate);
    if (rc != SQLITE_OK)
        throw AppError(DbError::Generic, QStringLiteral("並び順 %1 を登録できません。(%2)").arg(CollationName).arg(rc),
                       QStringLiteral("KanaOrder::registerCollation"));
}

} // namespace KanaOrder
