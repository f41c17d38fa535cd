// The plain programs of the section file: the athlete file written and read.
#include "BaselinesKit.h"

namespace Plain {

// The athlete file's 51 columns: T a text (quoted, or #NULL#), N a number, D a
// date, C6 / C176 a text cut to its width, Z always the empty text, E never written.
const char* const kSwimmerKinds[51] = {
    "T", "T", "N", "T", "T", "T", "T", "T", "T", "T", "T", "T", "T", "C6", "T", "T", "T",
    "T", "T", "T", "T", "T", "T", "T", "T", "T", "C176", "C176", "Z", "T", "T", "T", "T",
    "T", "T", "T", "T", "T", "D", "T", "T", "T", "T", "T", "T", "T", "T", "N", "E", "E", "T"};
// The field order matches kSwimmerKinds and the columns of kSwimmerSelect position by position.
const char* const kSwimmerHeader =
    "\"登録番号\",\"団体番号\",\"SeqNo\",\"副団番号\",\"主副登録\",\"旧登番号\",\"氏名漢字\",\"氏名カナ\","
    "\"電光カナ\",\"男女性別\",\"生年月日\",\"選手学年\",\"選手学種\",\"選手種目\",\"選手EMID\",\"選手携帯\","
    "\"予備１０\",\"自宅郵便\",\"自宅住前\",\"自宅住後\",\"自宅電話\",\"勤務郵便\",\"勤務住前\",\"勤務住後\","
    "\"勤務電話\",\"大会TIME\",\"長水TIME\",\"短水TIME\",\"大会申込\",\"大会時間\",\"反映キー\",\"状態管理\","
    "\"状管理W\",\"発行依頼\",\"依頼指示\",\"CD版数\",\"次発年度\",\"期中異動\",\"登録日付\",\"選手身長\","
    "\"選手体重\",\"選手血液\",\"選手足長\",\"機密保護\",\"氏名編集\",\"氏名境界\",\"選手国籍\","
    "\"申請ステータス\",\"エクスポート日付\",\"異動済み\",\"予備２０\"\r\n";
// The trailing space lets callers append their own WHERE and ORDER BY clauses.
const char* const kSwimmerSelect =
    "SELECT 登録番号, 団体番号, SeqNo, 副団番号, 主副登録, 旧登番号, 氏名漢字, 氏名カナ, 電光カナ, 男女性別, "
    "生年月日, 選手学年, 選手学種, 選手種目, 選手EMID, 選手携帯, 予備１０, 自宅郵便, 自宅住前, 自宅住後, "
    "自宅電話, 勤務郵便, 勤務住前, 勤務住後, 勤務電話, 大会TIME, 長水TIME, 短水TIME, 大会申込, 大会時間, "
    "反映キー, 状態管理, 状管理Ｗ, 発行依頼, 依頼指示, CD版数, 次発年度, 期中異動, 登録日付, 選手身長, "
    "選手体重, 選手血液, 選手足長, 機密保護, 氏名編集, 氏名境界, 選手国籍, 申請ステータス, エクスポート日付, "
    "異動済み, 予備２０ FROM 競技者情報 ";

// Writes one CRLF-ended line per row. The comma goes out before the kind is looked at, so an E
// column still yields an empty field and every line has 51 fields.
void appendSwimmerLines(std::string& text, Statement& q)
{
    while (q.step()) {
        for (int c = 0; c < 51; ++c) {
            if (c > 0)
                text += ',';
            const char* kind = kSwimmerKinds[c];
            // An E column writes nothing between its commas, not even quotes.
            if (kind[0] == 'E')
                continue;
            if (kind[0] == 'Z') {
                text += "\"\"";
                continue;
            }
            // NULL is tested after Z and E but before the other kinds, so a NULL number or date is
            // also written as #NULL#.
            if (q.isNull(c)) {
                text += "#NULL#";
                continue;
            }
            std::string_view v = q.text(c);
            if (kind[0] == 'N') {
                text += std::to_string(sqlite3_column_int64(q.handle(), c));
            } else if (kind[0] == 'D') {
                // The stored value "2001-04-01 00:00:00" is written as #2001-04-01#, while any
                // other time of day stays in the text.
                if (v.size() >= 9 && v.substr(v.size() - 9) == " 00:00:00")
                    v.remove_suffix(9);
                text += '#';
                text += v;
                text += '#';
            } else {
                if (kind[0] == 'C') {
                    // Cut to the width in characters (UTF-8 lead bytes counted).
                    const size_t width = size_t(std::stoi(kind + 1));
                    size_t chars = 0, at = 0;
                    // Each pass steps over one lead byte and its continuation bytes. For a width
                    // of 6 over seven 3-byte characters, at ends at 18.
                    while (at < v.size() && chars < width) {
                        ++at;
                        while (at < v.size() && (static_cast<unsigned char>(v[at]) & 0xC0) == 0x80)
                            ++at;
                        ++chars;
                    }
                    v = v.substr(0, at);
                }
                text += '"';
                text += v;
                text += '"';
            }
        }
        text += "\r\n";
    }
}

// The file is truncated or created with mode 0644. A failed open, a short write, a failed fsync
// (when writeThrough is set) or a failed close all throw.
void writeBytes(const QString& path, const std::string& bytes, bool writeThrough)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size()) ||
        (writeThrough && ::fsync(fd) != 0) || ::close(fd) != 0)
        throw std::runtime_error("write");
}

// A stored date-time ("yyyy-MM-dd HH:mm:ss") as the organisation file shows it:
// "yyyy/MM/dd HH:mm:ss", the date alone at midnight.
std::string shownDateTime(std::string_view v)
{
    std::string out(v);
    // Only the first ten characters are rewritten, so the colons of the time stay.
    for (size_t i = 0; i < out.size() && i < 10; ++i)
        if (out[i] == '-')
            out[i] = '/';
    // The value "2002-04-23 00:00:00" becomes "2002/04/23".
    if (out.size() >= 9 && out.compare(out.size() - 9, 9, " 00:00:00") == 0)
        out.resize(out.size() - 9);
    return out;
}

// Builds the whole file in memory and closes the connection before it converts the text to CP932
// and writes it.
void exportSwimmers(const QString& path, bool writeThrough)
{
    std::string text = kSwimmerHeader;
    {
        Connection db(mainFile());
        Statement q(db, QString::fromUtf8(kSwimmerSelect) + QStringLiteral("ORDER BY 団体番号, SeqNo"));
        appendSwimmerLines(text, q);
    }
    writeBytes(path, convert("CP932", "UTF-8", text, 1), writeThrough);
}

// Converts the CP932 file to UTF-8 and returns the number of comma- or line-separated items.
qint64 readAndSplit(const QString& path)
{
    const std::string text = convert("UTF-8", "CP932", readFile(path), 2);
    // One pass: a comma or a line end closes an item; quotes hold commas.
    std::vector<std::string_view> items;
    items.reserve(text.size() / 8);
    const std::string_view all(text);
    size_t i = 0;
    while (i < all.size()) {
        size_t end;
        // A quoted item runs to the next quote character, so it may span commas and line ends.
        if (all[i] == '"') {
            const size_t close = all.find('"', i + 1);
            if (close == std::string_view::npos)
                throw std::runtime_error("unclosed quote");
            items.push_back(all.substr(i + 1, close - i - 1));
            end = close + 1;
        } else {
            end = all.find_first_of(",\r", i);
            if (end == std::string_view::npos)
                end = all.size();
            items.push_back(all.substr(i, end - i));
        }
        // A CR is taken to be followed by LF, and both are skipped. For `"a",b\r\n` the items are
        // a and b. A lone LF is not a separator and stays inside the item.
        end += (end < all.size() && all[end] == '\r') ? 2 : 1;
        i = end;
    }
    return qint64(items.size());
}

} // namespace Plain
