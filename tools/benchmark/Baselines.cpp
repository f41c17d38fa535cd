#include "Baselines.h"

#include "ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

#include <fcntl.h>
#include <iconv.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Plain {
namespace {

// A connection of its own: the engine's rollback journal, each commit synced as
// the program's are (synchronous=EXTRA: the folder synced too once the journal
// has gone).
class Connection {
public:
    explicit Connection(const QString& path, int flags = SQLITE_OPEN_READWRITE)
    {
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, flags, nullptr) != SQLITE_OK)
            fail("open");
        sqlite3_busy_timeout(db_, 5000);
        exec("PRAGMA synchronous=EXTRA");
    }
    ~Connection() { sqlite3_close_v2(db_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3* handle() const { return db_; }
    void exec(const char* sql)
    {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            fail(sql);
    }
    [[noreturn]] void fail(const char* what) const
    {
        throw std::runtime_error(std::string("plain SQLite: ") + what + ": " + sqlite3_errmsg(db_));
    }

private:
    sqlite3* db_ = nullptr;
};

class Statement {
public:
    Statement(Connection& c, const QString& sql) : c_(c)
    {
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(c.handle(), text.constData(), int(text.size()), &s_, nullptr) != SQLITE_OK)
            c.fail(text.constData());
    }
    ~Statement() { sqlite3_finalize(s_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    sqlite3_stmt* handle() const { return s_; }
    // True while there is a row.
    bool step()
    {
        const int rc = sqlite3_step(s_);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            c_.fail("step");
        return false;
    }
    void run()
    {
        step();
        sqlite3_reset(s_);
    }
    void bind(int i, std::string_view text) { sqlite3_bind_text(s_, i, text.data(), int(text.size()), SQLITE_TRANSIENT); }
    void bind(int i, qint64 n) { sqlite3_bind_int64(s_, i, n); }
    void bindNull(int i) { sqlite3_bind_null(s_, i); }
    void bind(int i, const QVariant& v)
    {
        if (v.isNull())
            bindNull(i);
        else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
            bind(i, v.toLongLong());
        else
            bind(i, std::string_view(v.toString().toStdString()));
    }
    std::string_view text(int col) const
    {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s_, col));
        return p ? std::string_view(p, size_t(sqlite3_column_bytes(s_, col))) : std::string_view();
    }
    bool isNull(int col) const { return sqlite3_column_type(s_, col) == SQLITE_NULL; }

private:
    Connection& c_;
    sqlite3_stmt* s_ = nullptr;
};

// Where the bytes read go, so that the reading is not optimised away.
volatile size_t g_sink = 0;

// One glibc iconv pass over the whole text.
std::string convert(const char* to, const char* from, std::string_view in, size_t outFactor)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error("iconv_open");
    std::string out(in.size() * outFactor + 16, '\0');
    char* inPtr = const_cast<char*>(in.data());
    size_t inLeft = in.size();
    char* outPtr = out.data();
    size_t outLeft = out.size();
    const size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    if (rc == static_cast<size_t>(-1))
        throw std::runtime_error("iconv");
    out.resize(out.size() - outLeft);
    return out;
}

std::string readFile(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0)
        throw std::runtime_error("open " + path.toStdString());
    std::string bytes(size_t(st.st_size), '\0');
    size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n <= 0)
            break;
        got += size_t(n);
    }
    ::close(fd);
    bytes.resize(got);
    return bytes;
}

} // namespace

QString mainFile() { return ProgramFolder::file(QStringLiteral("Data/MINAMODB.mdb")); }
QString timesFile() { return ProgramFolder::file(QStringLiteral("Data/MINAMOTIMEDB.mdb")); }

int select(const QString& sql)
{
    Connection db(mainFile());
    Statement q(db, sql);
    const int columns = sqlite3_column_count(q.handle());
    int rows = 0;
    size_t bytes = 0;
    while (q.step()) {
        for (int c = 0; c < columns; ++c)
            bytes += q.text(c).size();
        ++rows;
    }
    g_sink = bytes;
    return rows;
}

int selectByKeys(const QList<QPair<QString, qint64>>& keys)
{
    Connection db(mainFile());
    Statement q(db, QStringLiteral("SELECT * FROM 競技者情報 WHERE 団体番号 = ? AND SeqNo = ?"));
    const int columns = sqlite3_column_count(q.handle());
    int rows = 0;
    size_t bytes = 0;
    for (const auto& [team, seqNo] : keys) {
        q.bind(1, std::string_view(team.toStdString()));
        q.bind(2, seqNo);
        while (q.step()) {
            for (int c = 0; c < columns; ++c)
                bytes += q.text(c).size();
            ++rows;
        }
        sqlite3_reset(q.handle());
    }
    g_sink = bytes;
    return rows;
}

void stampByKeys(const QList<QPair<QString, qint64>>& keys, int status, const QString& stamp)
{
    Connection db(mainFile());
    db.exec("BEGIN");
    {
        // By the primary key; the organisation number is tested on the row found
        // (the unary + keeps the engine from choosing the index that holds both).
        Statement u(db, QStringLiteral("UPDATE 競技者情報 SET 申請ステータス = ?, エクスポート日付 = ? "
                                       "WHERE SeqNo = ?4 AND +団体番号 = ?3"));
        const std::string stampText = stamp.toStdString();
        for (const auto& [team, seqNo] : keys) {
            u.bind(1, qint64(status));
            u.bind(2, std::string_view(stampText));
            u.bind(3, std::string_view(team.toStdString()));
            u.bind(4, seqNo);
            u.run();
        }
    }
    db.exec("COMMIT");
}

namespace {

// The athlete file's 51 columns: T a text (quoted, or #NULL#), N a number, D a
// date, C6 / C176 a text cut to its width, Z always the empty text, E never written.
const char* const kSwimmerKinds[51] = {
    "T", "T", "N", "T", "T", "T", "T", "T", "T", "T", "T", "T", "T", "C6", "T", "T", "T",
    "T", "T", "T", "T", "T", "T", "T", "T", "T", "C176", "C176", "Z", "T", "T", "T", "T",
    "T", "T", "T", "T", "T", "D", "T", "T", "T", "T", "T", "T", "T", "T", "N", "E", "E", "T"};
const char* const kSwimmerHeader =
    "\"登録番号\",\"団体番号\",\"SeqNo\",\"副団番号\",\"主副登録\",\"旧登番号\",\"氏名漢字\",\"氏名カナ\","
    "\"電光カナ\",\"男女性別\",\"生年月日\",\"選手学年\",\"選手学種\",\"選手種目\",\"選手EMID\",\"選手携帯\","
    "\"予備１０\",\"自宅郵便\",\"自宅住前\",\"自宅住後\",\"自宅電話\",\"勤務郵便\",\"勤務住前\",\"勤務住後\","
    "\"勤務電話\",\"大会TIME\",\"長水TIME\",\"短水TIME\",\"大会申込\",\"大会時間\",\"反映キー\",\"状態管理\","
    "\"状管理W\",\"発行依頼\",\"依頼指示\",\"CD版数\",\"次発年度\",\"期中異動\",\"登録日付\",\"選手身長\","
    "\"選手体重\",\"選手血液\",\"選手足長\",\"機密保護\",\"氏名編集\",\"氏名境界\",\"選手国籍\","
    "\"申請ステータス\",\"エクスポート日付\",\"異動済み\",\"予備２０\"\r\n";
const char* const kSwimmerSelect =
    "SELECT 登録番号, 団体番号, SeqNo, 副団番号, 主副登録, 旧登番号, 氏名漢字, 氏名カナ, 電光カナ, 男女性別, "
    "生年月日, 選手学年, 選手学種, 選手種目, 選手EMID, 選手携帯, 予備１０, 自宅郵便, 自宅住前, 自宅住後, "
    "自宅電話, 勤務郵便, 勤務住前, 勤務住後, 勤務電話, 大会TIME, 長水TIME, 短水TIME, 大会申込, 大会時間, "
    "反映キー, 状態管理, 状管理Ｗ, 発行依頼, 依頼指示, CD版数, 次発年度, 期中異動, 登録日付, 選手身長, "
    "選手体重, 選手血液, 選手足長, 機密保護, 氏名編集, 氏名境界, 選手国籍, 申請ステータス, エクスポート日付, "
    "異動済み, 予備２０ FROM 競技者情報 ";

// Every athlete line of the statement (the columns of kSwimmerSelect) appended.
void appendSwimmerLines(std::string& text, Statement& q)
{
    while (q.step()) {
        for (int c = 0; c < 51; ++c) {
            if (c > 0)
                text += ',';
            const char* kind = kSwimmerKinds[c];
            if (kind[0] == 'E')
                continue;
            if (kind[0] == 'Z') {
                text += "\"\"";
                continue;
            }
            if (q.isNull(c)) {
                text += "#NULL#";
                continue;
            }
            std::string_view v = q.text(c);
            if (kind[0] == 'N') {
                text += std::to_string(sqlite3_column_int64(q.handle(), c));
            } else if (kind[0] == 'D') {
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

// Writes the bytes to the file and, with writeThrough, flushes it to the disk.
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
    for (size_t i = 0; i < out.size() && i < 10; ++i)
        if (out[i] == '-')
            out[i] = '/';
    if (out.size() >= 9 && out.compare(out.size() - 9, 9, " 00:00:00") == 0)
        out.resize(out.size() - 9);
    return out;
}

} // namespace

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

void registrationSubmission(const QString& folder, const QString& teamNo, const QString& today, const QString& stamp)
{
    static const char* const teamColumns[85] = {
        "団体番号", "所属区分", "種別", "団体名", "団体名カナ", "略称", "カナ名", "代表者", "代表郵便", "代表住所上",
        "代表住所下", "代表電話", "広報者", "広報郵便", "広報住所上", "広報住所下", "広報電話", "競連絡者",
        "競連絡郵便", "競連絡住所上", "競連絡住所下", "競連絡電話", "競連絡EMID", "水連絡者", "水連絡郵便",
        "水連絡住所上", "水連絡住所下", "水連絡電話", "水連絡EMID", "飛連絡者", "飛連絡郵便", "飛連絡住所上",
        "飛連絡住所下", "飛連絡電話", "飛連絡EMID", "シ連絡者", "シ連絡郵便", "シ連絡住所上", "シ連絡住所下",
        "シ連絡電話", "シ連絡EMID", "日連絡者", "日連絡郵便", "日連絡住所上", "日連絡住所下", "日連絡電話",
        "日連絡EMID", "オ連絡者", "オ連絡郵便", "オ連絡住所上", "オ連絡住所下", "オ連絡電話", "オ連絡EMID",
        "所有者名", "団体費用", "学登録費", "中登録費", "高登録費", "専登録費", "大登録費", "般登録費", "登録年度",
        "男登録数", "女登録数", "男副登録", "女副登録", "大会番号", "大参加費", "個参加費", "Ｒ参加費", "エ制限数",
        "エ長短種", "エ使用種", "機密保護", "基本動作", "登録回数", "登録管理", "使用日付", "使用回数", "連絡責任",
        "公認コーチ氏名", "登録番号", "申請ステータス", "登録日付", "エクスポート日付"};
    const std::string team = teamNo.toStdString();
    const QDir dir(folder);
    // The version file.
    const std::string version = "\"システム名\",\"Version\",\"年月日\"\r\n\"Kairon/Win\",\"2002/04/23版\",#" +
                                today.toStdString() + "#\r\n";
    std::string teams, swimmers = kSwimmerHeader;
    {
        Connection db(mainFile());
        // The organisation file: its row (every row for the empty number).
        std::string select = "SELECT ";
        for (int c = 0; c < 85; ++c) {
            if (c > 0) {
                select += ", ";
                teams += ',';
            }
            select += teamColumns[c];
            teams += '"';
            teams += teamColumns[c];
            teams += '"';
        }
        teams += "\r\n";
        select += " FROM 登録団体情報 WHERE 団体番号 = ?1 OR ?1 = '' ORDER BY rowid";
        Statement t(db, QString::fromStdString(select));
        t.bind(1, std::string_view(team));
        while (t.step()) {
            for (int c = 0; c < 85; ++c) {
                if (c > 0)
                    teams += ',';
                if (c == 82) {
                    teams += std::to_string(sqlite3_column_int64(t.handle(), c));
                } else if (c >= 83) {
                    teams += '"';
                    if (!t.isNull(c))
                        teams += shownDateTime(t.text(c));
                    teams += '"';
                } else if (t.isNull(c)) {
                    teams += "#NULL#";
                } else {
                    teams += '"';
                    teams += t.text(c);
                    teams += '"';
                }
            }
            teams += "\r\n";
        }
        // The athlete file: the organisation's athletes not transferred out.
        Statement q(db, QString::fromUtf8(kSwimmerSelect) +
                            QStringLiteral("WHERE (団体番号 = ?1 OR ?1 = '') AND 異動済み <> '1' ORDER BY 団体番号, SeqNo"));
        q.bind(1, std::string_view(team));
        appendSwimmerLines(swimmers, q);
    }
    // Each file under a temporary name, flushed; renamed into place; the folder flushed.
    const std::pair<const char*, const std::string*> files[] = {
        {"KrnVerDat.txt", &version}, {"Teamdt.csv", &teams}, {"Krnmerdt.csv", &swimmers}};
    for (const auto& [name, text] : files)
        writeBytes(dir.filePath(QString::fromUtf8(name) + QStringLiteral(".plain")), convert("CP932", "UTF-8", *text, 1), true);
    for (const auto& [name, text] : files)
        if (std::rename(QFile::encodeName(dir.filePath(QString::fromUtf8(name) + QStringLiteral(".plain"))).constData(),
                        QFile::encodeName(dir.filePath(QString::fromUtf8(name))).constData()) != 0)
            throw std::runtime_error("plain submission: cannot rename");
    const int d = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (d < 0 || ::fsync(d) != 0 || ::close(d) != 0)
        throw std::runtime_error("plain submission: cannot flush the folder");
    // The rows written, stamped in one committed transaction.
    Connection db(mainFile());
    db.exec("BEGIN");
    Statement teamStamp(db, QStringLiteral("UPDATE 登録団体情報 SET 申請ステータス = 1, エクスポート日付 = ?2 "
                                           "WHERE 団体番号 = ?1 OR ?1 = ''"));
    teamStamp.bind(1, std::string_view(team));
    teamStamp.bind(2, std::string_view(stamp.toStdString()));
    teamStamp.run();
    Statement swimmerStamp(db, QStringLiteral("UPDATE 競技者情報 SET 申請ステータス = 1, エクスポート日付 = ?2 "
                                              "WHERE (団体番号 = ?1 OR ?1 = '') AND 異動済み <> '1'"));
    swimmerStamp.bind(1, std::string_view(team));
    swimmerStamp.bind(2, std::string_view(stamp.toStdString()));
    swimmerStamp.run();
    db.exec("COMMIT");
}

int importNumbers(const QString& path, const QString& teamNo)
{
    // The file's records: 45 bytes, the key in bytes 6 to 30, the number in 37 to 43.
    const std::string bytes = readFile(path);
    std::unordered_map<std::string, std::string> numberOfKey;
    for (size_t at = 0; at + 43 <= bytes.size(); at += 45) {
        std::string key = convert("UTF-8", "CP932", std::string_view(bytes).substr(at + 5, 25), 2);
        std::string cleaned;
        for (char ch : key)
            if (ch != ' ' && ch != '/')
                cleaned += ch;
        std::string number = bytes.substr(at + 36, 7);
        if (number.find_first_not_of(' ') != std::string::npos)
            numberOfKey.emplace(std::move(cleaned), std::move(number));
    }
    Connection db(mainFile());
    db.exec("BEGIN");
    int written = 0;
    {
        Statement athletes(db, QStringLiteral("SELECT rowid, trim(反映キー), 登録番号 FROM 競技者情報 WHERE 団体番号 = ?1"));
        athletes.bind(1, std::string_view(teamNo.toStdString()));
        Statement write(db, QStringLiteral("UPDATE 競技者情報 SET 登録番号 = ?1 WHERE rowid = ?2"));
        // One number for one athlete: the holder of each number asked through the
        // index of numbers without their blanks, in either width of its digits.
        Statement holder(db, QStringLiteral("SELECT rowid FROM 競技者情報 WHERE trim(登録番号, ' 　') IN (?1, ?3) "
                                            "AND rowid <> ?2 LIMIT 1"));
        std::vector<std::pair<qint64, const std::string*>> changes;
        while (athletes.step()) {
            const auto found = numberOfKey.find(std::string(athletes.text(1)));
            if (found != numberOfKey.end() && athletes.text(2) != found->second)
                changes.push_back({sqlite3_column_int64(athletes.handle(), 0), &found->second});
        }
        // Written in the file's own order (rowid), as a careful program writes a
        // table's pages: each page once.
        std::sort(changes.begin(), changes.end());
        for (const auto& [rowid, number] : changes) {
            std::string fullWidth;   // each digit U+FF10 to U+FF19 in UTF-8
            for (const char c : *number)
                fullWidth += (c >= '0' && c <= '9') ? std::string{'\xEF', '\xBC', char(0x90 + (c - '0'))} : std::string(1, c);
            holder.bind(1, std::string_view(*number));
            holder.bind(2, rowid);
            holder.bind(3, std::string_view(fullWidth));
            const bool held = holder.step();
            sqlite3_reset(holder.handle());
            if (held)
                continue;
            write.bind(1, std::string_view(*number));
            write.bind(2, rowid);
            write.run();
            ++written;
        }
    }
    db.exec("COMMIT");
    return written;
}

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
        end += (end < all.size() && all[end] == '\r') ? 2 : 1;
        i = end;
    }
    return qint64(items.size());
}

struct Saver::Open {
    Connection db{mainFile()};
    Statement insert{db, QStringLiteral("INSERT INTO 競技者情報 (団体番号, 氏名漢字, 男女性別, 生年月日, 主副登録) "
                                        "VALUES (?, ?, '1', '1900/01/01', '1')")};
    // The organisation's four counts counted afresh over its athletes (the index on
    // organisation, kind, sex and transfer mark), as the page's save counts them.
    Statement count{db, QStringLiteral("UPDATE 登録団体情報 SET (男登録数, 女登録数, 男副登録, 女副登録) = "
                                       "(SELECT total(主副登録 = '1' AND 男女性別 = '1'), "
                                       "total(主副登録 = '1' AND 男女性別 IS NOT '1'), "
                                       "total(主副登録 = '2' AND 男女性別 = '1'), "
                                       "total(主副登録 = '2' AND 男女性別 IS NOT '1') FROM 競技者情報 "
                                       "WHERE 団体番号 = ?1 AND 異動済み IS NOT NULL AND 異動済み IS NOT '1') "
                                       "WHERE rowid = (SELECT MIN(rowid) FROM 登録団体情報 WHERE 団体番号 = ?1)")};
    std::string team;
};

Saver::Saver(const QString& teamNo) : open_(std::make_unique<Open>()) { open_->team = teamNo.toStdString(); }

Saver::~Saver() = default;

void Saver::save(int i)
{
    Open& o = *open_;
    o.db.exec("BEGIN");
    o.insert.bind(1, std::string_view(o.team));
    o.insert.bind(2, std::string_view(QStringLiteral("基準%1").arg(i).toStdString()));
    o.insert.run();
    o.count.bind(1, std::string_view(o.team));
    o.count.run();
    o.db.exec("COMMIT");
}

void rollOver(const QString& fiscalYear)
{
    Connection db(mainFile());
    db.exec("BEGIN");
    {
        Statement year(db, QStringLiteral("UPDATE 年度処理 SET 年度処理 = ?1 WHERE rowid = (SELECT MIN(rowid) FROM 年度処理)"));
        year.bind(1, std::string_view(fiscalYear.toStdString()));
        year.run();
    }
    db.exec("UPDATE 競技者情報 SET 期中異動 = '0', エクスポート日付 = NULL, 状態管理 = '0' "
            "WHERE 期中異動 IS NOT '0' OR エクスポート日付 IS NOT NULL OR 状態管理 IS NOT '0'");
    db.exec("UPDATE 登録団体情報 SET エクスポート日付 = NULL, 登録管理 = '0' WHERE エクスポート日付 IS NOT NULL OR 登録管理 IS NOT '0'");
    db.exec("COMMIT");
}

void backup(const QString& target)
{
    const QString temporary = target + QStringLiteral(".plain-backup");
    QFile::remove(temporary);
    {
        // The engine's page copy (the online backup), in one step.
        Connection db(mainFile());
        Connection copy(temporary, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        sqlite3_backup* b = sqlite3_backup_init(copy.handle(), "main", db.handle(), "main");
        if (!b)
            copy.fail("backup");
        const int rc = sqlite3_backup_step(b, -1);
        sqlite3_backup_finish(b);
        if (rc != SQLITE_DONE)
            copy.fail("backup step");
    }
    const int fd = ::open(QFile::encodeName(temporary).constData(), O_RDONLY);
    if (fd < 0 || ::fsync(fd) != 0 || ::close(fd) != 0)
        throw std::runtime_error("plain backup: cannot flush");
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) != 0)
        throw std::runtime_error("plain backup: cannot rename");
    const int dir = ::open(QFile::encodeName(QFileInfo(target).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    ::fsync(dir);
    ::close(dir);
}

namespace {

// The rule of a text field: valid UTF-8 of at most 255 characters, no C0 code,
// DEL, C1 code or line or paragraph separator. 1 when the value misfits.
void textMisfit(sqlite3_context* context, int, sqlite3_value** args)
{
    if (sqlite3_value_type(args[0]) != SQLITE_TEXT) {
        sqlite3_result_int(context, 0);
        return;
    }
    const auto* p = sqlite3_value_text(args[0]);
    const int n = sqlite3_value_bytes(args[0]);
    int characters = 0;
    for (int i = 0; i < n; ++i) {
        const unsigned char b = p[i];
        int follow = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
        if (follow < 0) {
            sqlite3_result_int(context, 1);
            return;
        }
        for (int k = 1; k <= follow; ++k)
            if (i + k >= n || (p[i + k] & 0xC0) != 0x80) {
                sqlite3_result_int(context, 1);
                return;
            }
        const bool control = b < 0x20 || b == 0x7F || (b == 0xC2 && p[i + 1] <= 0x9F) ||
                             (b == 0xE2 && p[i + 1] == 0x80 && (p[i + 2] == 0xA8 || p[i + 2] == 0xA9));
        if (control || ++characters > 255) {
            sqlite3_result_int(context, 1);
            return;
        }
        i += follow;
    }
    sqlite3_result_int(context, 0);
}

// A database's tables with their fields and declared types, its other objects
// (index, trigger, view) by type and name.
struct Objects {
    std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> tables;
    std::vector<std::pair<std::string, std::string>> others;
};

Objects objectsOf(Connection& db, const char* schema)
{
    Objects o;
    Statement t(db, QStringLiteral("SELECT type, name FROM %1.sqlite_schema WHERE name NOT LIKE 'sqlite_%' ORDER BY type, name")
                        .arg(QLatin1String(schema)));
    while (t.step()) {
        if (t.text(0) == "table")
            o.tables.push_back({std::string(t.text(1)), {}});
        else
            o.others.push_back({std::string(t.text(0)), std::string(t.text(1))});
    }
    for (auto& [table, columns] : o.tables) {
        Statement c(db, QStringLiteral("SELECT name, upper(type) FROM pragma_table_info(?1, ?2)"));
        c.bind(1, std::string_view(table));
        c.bind(2, std::string_view(schema));
        while (c.step())
            columns.push_back({std::string(c.text(0)), std::string(c.text(1))});
    }
    return o;
}

// The header's account of the file: an SQLite file whose length holds the pages
// the header counts, its text UTF-8.
void checkHeader(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY);
    struct stat st {};
    unsigned char h[100] = {};
    const bool read = fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::read(fd, h, 100) == 100;
    if (fd >= 0)
        ::close(fd);
    if (!read || std::string_view(reinterpret_cast<const char*>(h), 16) != std::string_view("SQLite format 3\0", 16))
        throw std::runtime_error("plain restore: not a database");
    const auto be32 = [&h](int at) { return quint32(h[at]) << 24 | quint32(h[at + 1]) << 16 | quint32(h[at + 2]) << 8 | h[at + 3]; };
    qint64 pageSize = qint64(h[16]) << 8 | h[17];
    if (pageSize == 1)
        pageSize = 65536;
    const qint64 pages = be32(28);
    if (pageSize < 512 || st.st_size % pageSize != 0 || (pages > 0 && be32(24) == be32(92) && st.st_size < pages * pageSize))
        throw std::runtime_error("plain restore: the file is cut short");
    if (be32(56) > 1)
        throw std::runtime_error("plain restore: not UTF-8");
}

} // namespace

Holdings restore(const QString& backup, const QString& schemaSql)
{
    const QString target = mainFile();
    const QString fresh = target + QStringLiteral(".plain-restore");
    QFile::remove(fresh);
    checkHeader(QFile::encodeName(backup).toStdString());
    Holdings held;
    {
        Connection db(fresh, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        if (sqlite3_create_function_v2(db.handle(), "misfit", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, textMisfit,
                                       nullptr, nullptr, nullptr) != SQLITE_OK)
            db.fail("function");
        // The schema made in one transaction (one sync, not one a statement).
        db.exec("BEGIN");
        db.exec(schemaSql.toUtf8().constData());
        db.exec("COMMIT");
        Statement attach(db, QStringLiteral("ATTACH DATABASE ? AS src"));
        attach.bind(1, std::string_view(QFile::encodeName(backup).toStdString()));
        attach.run();
        // The backup read in one transaction: checked, then copied.
        db.exec("BEGIN");
        // Its objects exactly the schema's: the same tables with the same fields and
        // types, no trigger or view, the schema's unique index there.
        const Objects want = objectsOf(db, "main");
        const Objects have = objectsOf(db, "src");
        if (have.tables != want.tables)
            throw std::runtime_error("plain restore: the tables are not the schema's");
        for (const auto& [type, name] : have.others)
            if (type != "index")
                throw std::runtime_error("plain restore: an object the schema does not make");
        {
            Statement unique(db, QStringLiteral("SELECT count(*) FROM src.sqlite_schema WHERE type = 'index' AND name = "
                                                "'競技者情報_氏名性別生年月日'"));
            if (!unique.step() || sqlite3_column_int(unique.handle(), 0) != 1)
                throw std::runtime_error("plain restore: the unique index is missing");
        }
        {
            Statement check(db, QStringLiteral("PRAGMA src.integrity_check(4)"));
            if (!check.step() || check.text(0) != "ok")
                throw std::runtime_error("plain restore: the backup is damaged");
        }
        // Every row number and value fits its field: a text of at most 255
        // characters without a control character, a whole number of the Long range,
        // a real date or nothing; the athletes' key from 1; the key counter in range.
        for (const auto& [table, columns] : have.tables) {
            std::string misfit = "rowid NOT BETWEEN -2147483648 AND 2147483647";
            if (table == "競技者情報")
                misfit += " OR SeqNo < 1";
            for (const auto& [name, type] : columns) {
                const std::string v = '"' + name + '"';
                misfit += " OR ";
                if (type == "INTEGER")
                    misfit += "coalesce(typeof(" + v + ") NOT IN ('null','integer') OR " + v +
                              " NOT BETWEEN -2147483648 AND 2147483647, 0)";
                else if (type == "DATETIME")
                    misfit += "coalesce(typeof(" + v + ") NOT IN ('null','text') OR misfit(" + v + ") OR (trim(" + v +
                              ") <> '' AND coalesce(datetime(" + v + ") IS NOT NULL AND substr(" + v + ", 1, 10) = date(" +
                              v + ", '+0 days'), 0) = 0), 0)";
                else
                    misfit += "coalesce(typeof(" + v + ") NOT IN ('null','text') OR misfit(" + v + "), 0)";
            }
            Statement bad(db, QString::fromStdString("SELECT 1 FROM src.\"" + table + "\" WHERE " + misfit + " LIMIT 1"));
            if (bad.step())
                throw std::runtime_error("plain restore: a value does not fit in " + table);
        }
        {
            Statement seq(db, QStringLiteral("SELECT 1 FROM src.sqlite_sequence WHERE typeof(seq) <> 'integer' OR seq < 0 "
                                             "OR seq > 2147483647 LIMIT 1"));
            if (seq.step())
                throw std::runtime_error("plain restore: the key counter is out of range");
        }
        for (const auto& [table, columns] : want.tables)
            db.exec(("INSERT INTO main.\"" + table + "\" SELECT * FROM src.\"" + table + "\"").c_str());
        db.exec("DELETE FROM main.sqlite_sequence");
        db.exec("INSERT INTO main.sqlite_sequence SELECT * FROM src.sqlite_sequence");
        db.exec("COMMIT");
        // What the database holds now and what the backup holds: the organisations
        // and athletes, for the question a restore that removes organisations asks.
        Statement attachNow(db, QStringLiteral("ATTACH DATABASE ? AS now"));
        attachNow.bind(1, std::string_view(QFile::encodeName(target).toStdString()));
        attachNow.run();
        Statement counts(db, QStringLiteral("SELECT (SELECT count(DISTINCT 団体番号) FROM now.登録団体情報), "
                                            "(SELECT count(*) FROM now.競技者情報), "
                                            "(SELECT count(DISTINCT 団体番号) FROM main.登録団体情報), "
                                            "(SELECT count(*) FROM main.競技者情報), "
                                            "(SELECT count(*) FROM now.登録団体情報 WHERE 団体番号 NOT IN "
                                            "(SELECT 団体番号 FROM main.登録団体情報))"));
        if (counts.step())
            held = Holdings{sqlite3_column_int64(counts.handle(), 0), sqlite3_column_int64(counts.handle(), 1),
                            sqlite3_column_int64(counts.handle(), 2), sqlite3_column_int64(counts.handle(), 3),
                            sqlite3_column_int64(counts.handle(), 4)};
    }
    // The main database keeps its own permissions.
    struct stat st {};
    if (::stat(QFile::encodeName(target).constData(), &st) == 0)
        ::chmod(QFile::encodeName(fresh).constData(), st.st_mode & 07777);
    if (std::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(target).constData()) != 0)
        throw std::runtime_error("plain restore: cannot rename");
    const int dir = ::open(QFile::encodeName(QFileInfo(target).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    ::fsync(dir);
    ::close(dir);
    return held;
}

qint64 insertRows(const QString& table, const QStringList& columns, const QList<QVariantList>& rows)
{
    Connection db(mainFile());
    QStringList names, holders;
    for (const QString& c : columns) {
        names << QLatin1Char('"') + c + QLatin1Char('"');
        holders << QStringLiteral("?");
    }
    db.exec("BEGIN");
    qint64 first = 0;
    {
        Statement q(db, QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                            .arg(table, names.join(QLatin1Char(',')), holders.join(QLatin1Char(','))));
        for (const QVariantList& row : rows) {
            for (int i = 0; i < row.size(); ++i)
                q.bind(i + 1, row[i]);
            q.run();
            if (first == 0)
                first = sqlite3_last_insert_rowid(db.handle());
        }
    }
    db.exec("COMMIT");
    return first;
}

void removeRowsFrom(const QString& table, qint64 rowid)
{
    Connection db(mainFile());
    Statement q(db, QStringLiteral("DELETE FROM \"%1\" WHERE rowid >= ?").arg(table));
    q.bind(1, rowid);
    q.run();
}

quint64 rowsDigest(const QString& file, const QString& sql, const QString& team, const char* skip)
{
    Connection db(file, SQLITE_OPEN_READONLY);
    Statement q(db, sql);
    if (sqlite3_bind_parameter_count(q.handle()) > 0)
        q.bind(1, std::string_view(team.toStdString()));
    const int columns = sqlite3_column_count(q.handle());
    quint64 sum = 0;
    while (q.step()) {
        quint64 h = 1469598103934665603ULL;
        for (int c = 0; c < columns; ++c) {
            if (skip && std::string_view(sqlite3_column_name(q.handle(), c)) == skip)
                continue;
            const int type = sqlite3_column_type(q.handle(), c);
            h = (h ^ quint64(type)) * 1099511628211ULL;
            const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(q.handle(), c));
            for (int i = 0, n = sqlite3_column_bytes(q.handle(), c); i < n; ++i)
                h = (h ^ bytes[i]) * 1099511628211ULL;
        }
        sum += h;
    }
    return sum;
}

int accumulate(const QString& competitionNo, int sex, int course)
{
    // A slot that holds no value (NULL), told apart from the empty text.
    const std::string kNoValue("\0", 1);
    struct Swimmer {
        std::string regNo, times, height, weight;
    };
    std::vector<Swimmer> swimmers;
    {
        Connection main(mainFile());
        Statement q(main, QStringLiteral("SELECT 登録番号, %1, 選手身長, 選手体重 FROM 競技者情報 "
                                         "WHERE 男女性別 = ? ORDER BY rowid")
                              .arg(course == 0 ? QStringLiteral("長水TIME") : QStringLiteral("短水TIME")));
        q.bind(1, std::string_view(sex == 0 ? "1" : "2"));
        while (q.step())
            swimmers.push_back({std::string(q.text(0)), std::string(q.text(1)), std::string(q.text(2)),
                                std::string(q.text(3))});
    }
    // A result row: height, weight, then code and time of the four slots.
    using Values = std::array<std::string, 10>;
    struct Stored {
        qint64 key;
        Values values;
    };
    const QString table = QStringLiteral("TIMEMST%1").arg(course * 2 + sex);
    const std::string comp = competitionNo.toStdString();
    Connection times(timesFile());
    times.exec("BEGIN");
    int written = 0;
    {
        std::unordered_map<std::string, Stored> stored;
        {
            Statement q(times, QStringLiteral("SELECT KeyNo, 登録ＮＯ, 選手身長, 選手体重, 種目１, 記録１, 種目２, 記録２, "
                                              "種目３, 記録３, 種目４, 記録４ FROM %1 WHERE 大会ＮＯ = ? "
                                              "ORDER BY 登録ＮＯ, KeyNo")
                                  .arg(table));
            q.bind(1, std::string_view(comp));
            while (q.step()) {
                Stored s{sqlite3_column_int64(q.handle(), 0), {}};
                for (int i = 0; i < 10; ++i)
                    s.values[size_t(i)] = q.isNull(i + 2) ? kNoValue : std::string(q.text(i + 2));
                stored.emplace(std::string(q.text(1)), std::move(s));
            }
        }
        Statement ins(times, QStringLiteral("INSERT INTO %1 (選手身長, 選手体重, 種目１, 記録１, 種目２, 記録２, 種目３, "
                                            "記録３, 種目４, 記録４, 大会ＮＯ, 登録ＮＯ) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)")
                                .arg(table));
        Statement upd(times, QStringLiteral("UPDATE %1 SET 選手身長 = ?, 選手体重 = ?, 種目１ = ?, 記録１ = ?, 種目２ = ?, "
                                            "記録２ = ?, 種目３ = ?, 記録３ = ?, 種目４ = ?, 記録４ = ?, 大会ＮＯ = ? "
                                            "WHERE KeyNo = ?")
                                .arg(table));
        for (const Swimmer& a : swimmers) {
            if (a.regNo.size() != 7 || a.regNo == "       ")
                continue;
            Values v{a.height, a.weight, "  ", "", "  ", "", "  ", "", "  ", ""};
            size_t placed = 0;
            for (int event = 1; event <= 22 && placed < 4; ++event) {
                const size_t at = size_t(event - 1) * 8;
                if (at >= a.times.size())
                    break;
                const std::string_view slot = std::string_view(a.times).substr(at, 8);
                if (slot == "        " || slot == "  :  .  " || slot.empty())
                    continue;
                v[2 + placed * 2] = std::to_string(event);
                v[3 + placed * 2] = std::string(slot);
                ++placed;
            }
            // An athlete without a time gets a row whose slots hold nothing.
            if (placed == 0)
                for (size_t i = 2; i < 10; ++i)
                    v[i] = kNoValue;
            const auto it = stored.find(a.regNo);
            if (it != stored.end() && it->second.values == v)
                continue;
            Statement& s = it == stored.end() ? ins : upd;
            for (int i = 0; i < 10; ++i) {
                if (v[size_t(i)] == kNoValue)
                    s.bindNull(i + 1);
                else
                    s.bind(i + 1, std::string_view(v[size_t(i)]));
            }
            s.bind(11, std::string_view(comp));
            if (it == stored.end())
                s.bind(12, std::string_view(a.regNo));
            else
                s.bind(12, it->second.key);
            s.run();
            ++written;
            stored[a.regNo] = Stored{it == stored.end() ? sqlite3_last_insert_rowid(times.handle()) : it->second.key, v};
        }
    }
    times.exec("COMMIT");
    return written;
}

int listToPdf(const QString& path, const QString& teamNo)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(6.35, 6.35, 6.35, 6.35),
                                      QPageLayout::Millimeter));
    QPainter painter;
    if (!painter.begin(&printer))
        throw std::runtime_error("cannot write " + path.toStdString());
    QFont font(QStringLiteral("IPAMincho"));
    font.setPointSizeF(9);
    painter.setFont(font);
    const double line = printer.logicalDpiY() / 6.0;
    Connection db(mainFile());
    Statement q(db, QStringLiteral("SELECT 登録番号, 氏名漢字, 男女性別, 生年月日, 選手学種, 選手学年, 主副登録 "
                                   "FROM 競技者情報") +
                        (teamNo.isEmpty() ? QString() : QStringLiteral(" WHERE 団体番号 = ?")) +
                        QStringLiteral(" ORDER BY rowid"));
    if (!teamNo.isEmpty())
        q.bind(1, std::string_view(teamNo.toStdString()));
    int number = 0;
    int pages = 0;
    std::string text;
    while (q.step()) {
        const int onPage = number % 53;
        if (onPage == 0) {
            if (pages > 0)
                printer.newPage();
            ++pages;
            painter.drawText(QPointF(line, line * 4), QStringLiteral("競技者登録情報一覧表  PAGE = %1").arg(pages));
        }
        ++number;
        text = QString::number(number).rightJustified(5).toStdString();
        for (int c = 0; c < 7; ++c) {
            text += ' ';
            text += q.text(c);
        }
        painter.drawText(QPointF(line, line * (9 + onPage)), QString::fromUtf8(text.data(), qsizetype(text.size())));
    }
    painter.end();
    return pages;
}

} // namespace Plain
