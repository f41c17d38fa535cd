/*
 * Benchmarks the old-edition data import against a hand-written equivalent. It writes a
 * MASTERBK.DBF of generated athletes and an empty TEAMBK.DBF into an "old" folder, then passes
 * OLDATAR::ImportOldVersionData and plainImport to table.inTurn on the same files and records
 * their ratio. After each import, compare reads back the rows added above the starting rowid and
 * deletes them, so the next run finds the same table. It also checks the count and requires every
 * later side to store exactly the rows the first side stored. The import is then driven through
 * the system menu's button with scripted Yes/OK answers, and again with a screen reader walking
 * the menu; the paint, gap and reader times are recorded as limits.
 */
#include "OldImportBench.h"

#include "BaselinesKit.h"
#include "BenchData.h"
#include "BenchTable.h"
#include "PaintWatch.h"

#include "Database.h"
#include "FolderChooser.h"
#include "FormTMENU.h"
#include "Forms.h"
#include "MsgBox.h"
#include "Navigation.h"
#include "OLDATAR.h"
#include "ProgramFolder.h"
#include "ScreenIds.h"
#include "Sjis.h"
#include "State.h"
#include "SysmenuScreens.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <iconv.h>
#include <malloc.h>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace OldImportBench {

namespace {

// ------------------------------------------------------------ the old tables

struct Column {
    // Shift-JIS-encoded by header() into the first bytes of the column's descriptor, where
    // plainImport finds it again by name.
    QString name;
    // Width in bytes of the field in every record; header() sums these for the record length, and
    // plainImport reads it back from descriptor byte 16.
    int length;
};

// Lists MASTERBK's 73 columns in file order: 23 named fields, 種別1–6, then 長水NN and 短水NN
// interleaved for NN 01–22. So 長水(j+1) sits at index 29+2j and 短水(j+1) at 30+2j, the positions
// writeTables fills by index; the widths sum to 642.
std::vector<Column> swimmerColumns()
{
    std::vector<Column> c;
    for (const auto& [name, length] : std::initializer_list<std::pair<const char16_t*, int>>{
             {u"登録番号", 10}, {u"加盟団体", 5}, {u"主登録", 1}, {u"副登録", 1}, {u"旧登録番号", 12},
             {u"氏名カナ", 20}, {u"氏名漢字", 20}, {u"性別", 1}, {u"生年月日", 8}, {u"学種", 1}, {u"学年", 1},
             {u"郵便01", 8}, {u"自住所上", 30}, {u"自住所下", 30}, {u"郵便02", 8}, {u"勤住所上", 30},
             {u"勤住所下", 30}, {u"電話自宅", 15}, {u"電話勤務", 15}, {u"保護区分", 4}, {u"反映キー", 30},
             {u"状態管理", 2}, {u"状態管理W", 2}})
        c.push_back({QString::fromUtf16(name), length});
    for (int k = 1; k <= 6; ++k)
        c.push_back({QStringLiteral("種別%1").arg(k), 1});
    for (int k = 1; k <= 22; ++k) {
        c.push_back({QStringLiteral("長水%1").arg(k, 2, 10, QLatin1Char('0')), 8});
        c.push_back({QStringLiteral("短水%1").arg(k, 2, 10, QLatin1Char('0')), 8});
    }
    return c;
}

// Builds a 32-byte table header, one 32-byte descriptor per column and a closing carriage return,
// with counts little-endian. The header length is 32 + 32·columns + 1, so 73 columns give 2369.
// The record length adds one leading deletion-flag byte, giving 643 for MASTERBK. A name that
// fails to encode leaves that descriptor's name bytes zero.
QByteArray header(const std::vector<Column>& columns, int records)
{
    int recordLength = 1;
    for (const Column& c : columns)
        recordLength += c.length;
    QByteArray out(32, '\0');
    // Writes the low `bytes` bytes of v at offset `at`, least significant first.
    auto put = [&out](int at, quint32 v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out[at + i] = char((v >> (8 * i)) & 0xFF);
    };
    out[0] = 0x03;
    out[1] = 102;
    out[2] = 4;
    out[3] = 23;
    put(4, quint32(records), 4);
    put(8, quint32(32 + 32 * int(columns.size()) + 1), 2);
    put(10, quint32(recordLength), 2);
    out[29] = 0x13; // code page 932
    for (const Column& c : columns) {
        QByteArray d(32, '\0');
        const QByteArray n = Sjis::encode(c.name).value_or(QByteArray());
        d.replace(0, n.size(), n);
        d[11] = 'C';
        d[16] = char(c.length);
        out += d;
    }
    out += '\r';
    return out;
}

// Zero-pads n to `width`, then shifts each ASCII digit into the fullwidth digit block starting at
// U+FF10; for example, 42 at width 6 becomes "００００４２". n must be non-negative so that every
// character is a digit.
QString fullWidthDigits(int n, int width)
{
    QString s = QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0'));
    for (QChar& c : s)
        c = QChar(c.unicode() - '0' + 0xFF10);
    return s;
}

// MASTERBK with `count` athletes of names, birth dates (1915 to 1959, years no
// athlete of the installation has), registration numbers nobody holds (for the
// first 100,000) and addresses of their own, their times in half the events;
// TEAMBK empty (the athletes go to the current organisation).
void writeTables(const QString& folder, int count)
{
    const std::vector<Column> columns = swimmerColumns();
    QFile f(QDir(folder).filePath(QStringLiteral("MASTERBK.DBF")));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write MASTERBK");
    f.write(header(columns, count));
    const QStringList families = {QStringLiteral("佐藤"), QStringLiteral("鈴木"), QStringLiteral("高橋"),
                                  QStringLiteral("田中"), QStringLiteral("伊藤"), QStringLiteral("渡辺")};
    const QStringList kana = {QStringLiteral("ｻﾄｳ"), QStringLiteral("ｽｽﾞｷ"), QStringLiteral("ﾀｶﾊｼ"),
                              QStringLiteral("ﾀﾅｶ"), QStringLiteral("ｲﾄｳ"), QStringLiteral("ﾜﾀﾅﾍﾞ")};
    // Values are indexed by column position from swimmerColumns; any slot left unset stays empty
    // and is written as all spaces.
    for (int i = 0; i < count; ++i) {
        QStringList v(qsizetype(columns.size()));
        // Cycles through the six family names, so athletes i and i+6 share a surname but never a
        // full kanji name.
        const int family = i % int(families.size());
        v[0] = BenchData::oldEditionNumber(i);
        v[1] = QStringLiteral("13001");
        v[2] = QStringLiteral("1");
        v[5] = kana[family] + QStringLiteral(" ﾀﾛｳ%1").arg(i);
        v[6] = families[family] + QLatin1Char(' ') + QStringLiteral("選") + fullWidthDigits(i, 6);
        v[7] = QString::number(1 + i % 2);
        // Writes YY/MM/DD with YY 15–59, month 1–12 and day 1–28, so every date exists; i = 0
        // gives "15/01/01", which plainImport reads as 1915.
        v[8] = QStringLiteral("%1/%2/%3")
                   .arg(15 + i % 45, 2, 10, QLatin1Char('0'))
                   .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                   .arg(1 + i % 28, 2, 10, QLatin1Char('0'));
        v[9] = QStringLiteral("5");
        v[10] = QString(); // 一般: no grade
        v[11] = QStringLiteral("150-0001");
        v[12] = QStringLiteral("東京都渋谷区神宮前%1").arg(i % 1000);
        v[17] = QStringLiteral("03-1234-%1").arg(i % 10000, 4, 10, QLatin1Char('0'));
        v[20] = kana[family] + QStringLiteral("ﾀﾛｳ%1").arg(i);
        v[21] = QStringLiteral("0");
        v[23] = QStringLiteral("1");
        // k takes 0, 2, …, 20, so v[29+2k] fills 長水01, 03, …, 21 (eleven long-course times) and
        // leaves every short-course column blank. For k = 2 and i = 7 the value is " 1:02.07",
        // exactly the field's 8 bytes.
        for (int k = 0; k < 22; k += 2)
            v[29 + 2 * k] = QStringLiteral(" 1:0%1.%2").arg(k % 10).arg(i % 100, 2, 10, QLatin1Char('0'));
        // A leading space marks the record as live; plainImport skips records whose first byte is
        // '*'.
        QByteArray record(1, ' ');
        for (size_t c = 0; c < columns.size(); ++c) {
            // Each value is cut to the column width in bytes and padded with spaces, so every
            // record is exactly 643 bytes.
            const QByteArray b = Sjis::encode(v[qsizetype(c)]).value_or(QByteArray()).left(columns[c].length);
            record += b + QByteArray(columns[c].length - b.size(), ' ');
        }
        f.write(record);
    }
    // End-of-file byte after the last record.
    f.write("\x1A");
    f.close();
    // TEAMBK has 19 fields of 30 bytes plus 種別1–6 of 1 byte and zero records, so the file is only
    // its header followed by the end-of-file byte.
    std::vector<Column> team;
    for (const char16_t* n : {u"団体番号", u"団体名", u"カナ名", u"略称", u"代表者", u"郵便番号1", u"代表住所上",
                              u"代表住所下", u"代表電話", u"広報者", u"郵便番号3", u"広報住所上", u"広報住所下",
                              u"広報電話", u"連絡者", u"郵便番号2", u"連絡住所上", u"連絡住所下", u"連絡電話"})
        team.push_back({QString::fromUtf16(n), 30});
    for (int k = 1; k <= 6; ++k)
        team.push_back({QStringLiteral("種別%1").arg(k), 1});
    QFile t(QDir(folder).filePath(QStringLiteral("TEAMBK.DBF")));
    if (!t.open(QIODevice::WriteOnly | QIODevice::Truncate) || t.write(header(team, 0) + "\x1A") < 0)
        throw std::runtime_error("cannot write TEAMBK");
}

// ------------------------------------------------------------ the plain program

// What a careful hand-written program does: MASTERBK read a part at a time, each
// record's fields converted with one iconv handle and their padding dropped, the
// look-ups the program makes for each athlete (the same person stored, through the
// index of the kanji name without blanks, sex and birth date; an athlete holding
// its registration number, through the index of the numbers), the athletes
// inserted through one prepared statement in one transaction, each commit synced
// as the program's are.
struct PlainColumns {
    // Field width in bytes.
    int length = 0;
    // Offset of the field within a record, counting the deletion-flag byte as offset 0, so the
    // first field starts at 1.
    int at = 0;
};

// Drops trailing spaces and NULs, then converts the rest from CP932 to UTF-8. The buffer of 3
// bytes per input byte plus 4 covers the largest growth, since a one-byte halfwidth katakana
// becomes three UTF-8 bytes. An all-blank field yields an empty string, and any invalid sequence
// throws.
std::string decoded(iconv_t cd, const char* from, size_t length)
{
    while (length > 0 && (from[length - 1] == ' ' || from[length - 1] == '\0'))
        --length;
    std::string out(length * 3 + 4, '\0');
    char* in = const_cast<char*>(from);
    char* to = out.data();
    size_t left = length, room = out.size();
    // Resets the handle's conversion state so nothing left from an earlier call carries over; one
    // handle serves every field of the import.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &in, &left, &to, &room) == size_t(-1))
        throw std::runtime_error("plain: a value that is not code page 932");
    // room is what iconv left unused, so this keeps only the converted bytes.
    out.resize(out.size() - room);
    return out;
}

void plainImport(const QString& folder, const QString& team)
{
    const int fd = ::open(QFile::encodeName(QDir(folder).filePath(QStringLiteral("MASTERBK.DBF"))).constData(), O_RDONLY);
    if (fd < 0)
        throw std::runtime_error("plain: cannot open MASTERBK");
    unsigned char head[32];
    if (::read(fd, head, 32) != 32)
        throw std::runtime_error("plain: short header");
    // Reads the record count, header length and record length little-endian from bytes 4–7, 8–9
    // and 10–11, where header() puts them.
    const quint32 records = quint32(head[4]) | quint32(head[5]) << 8 | quint32(head[6]) << 16 | quint32(head[7]) << 24;
    const int headerLength = head[8] | head[9] << 8;
    const int recordLength = head[10] | head[11] << 8;
    // Covers everything between the 32-byte header and the first record: the descriptors plus the
    // terminator.
    std::vector<char> descriptors(size_t(headerLength - 32));
    if (::read(fd, descriptors.data(), descriptors.size()) != ssize_t(descriptors.size()))
        throw std::runtime_error("plain: short header");
    iconv_t cd = iconv_open("UTF-8", "CP932");
    std::vector<std::pair<std::string, PlainColumns>> fields;
    int at = 1;
    // Walks the 32-byte descriptors until the 0x0D terminator or until fewer than 32 bytes remain.
    // Each name is at most 11 bytes and NUL-terminated, and offsets accumulate from 1: 登録番号 lands
    // at 1 with width 10, and 加盟団体 at 11.
    for (size_t d = 0; d + 32 <= descriptors.size() && descriptors[d] != 0x0D; d += 32) {
        const int length = static_cast<unsigned char>(descriptors[d + 16]);
        fields.push_back({decoded(cd, &descriptors[d], strnlen(&descriptors[d], 11)), {length, at}});
        at += length;
    }
    // Returns the position of the column with the given decoded name; a missing column throws
    // before the database is opened.
    auto place = [&fields](const char* name) {
        for (const auto& [n, c] : fields)
            if (n == name)
                return c;
        throw std::runtime_error(std::string("plain: no column ") + name);
    };
    // Pairs each MASTERBK column with its 競技者情報 column. Their 19 parameters are ?7…?25 in this
    // order, and `from` keeps the source positions in the same order.
    const char* copied[][2] = {{"登録番号", "登録番号"}, {"旧登録番号", "旧登番号"}, {"氏名カナ", "氏名カナ"},
                               {"氏名漢字", "氏名漢字"}, {"性別", "男女性別"},     {"学種", "選手学種"},
                               {"学年", "選手学年"},     {"郵便01", "自宅郵便"},   {"自住所上", "自宅住前"},
                               {"自住所下", "自宅住後"}, {"郵便02", "勤務郵便"},   {"勤住所上", "勤務住前"},
                               {"勤住所下", "勤務住後"}, {"電話自宅", "自宅電話"}, {"電話勤務", "勤務電話"},
                               {"保護区分", "機密保護"}, {"反映キー", "反映キー"}, {"状態管理", "状態管理"},
                               {"状態管理W", "状管理Ｗ"}};
    std::vector<PlainColumns> from;
    // The first six parameters are fixed: ?1 team, ?2 birth date with a four-digit year, ?3/?4
    // long- and short-course times, ?5/?6 blank fields.
    std::string sql = "INSERT INTO 競技者情報 (団体番号, 生年月日, 長水TIME, 短水TIME, 大会TIME, 大会申込";
    std::string values = "?1, ?2, ?3, ?4, ?5, ?6";
    int n = 6;
    for (const auto& c : copied) {
        from.push_back(place(c[0]));
        sql += std::string(", ") + c[1];
        values += ", ?" + std::to_string(++n);
    }
    sql += ") VALUES (" + values + ")";
    const PlainColumns birth = place("生年月日");
    // Long-course events 01–22 go to slots 0–21 and short-course to 22–43; the course*22+k lookup
    // below relies on this layout.
    std::array<PlainColumns, 44> times;
    for (int k = 0; k < 22; ++k) {
        times[size_t(k)] = place(QStringLiteral("長水%1").arg(k + 1, 2, 10, QLatin1Char('0')).toUtf8().constData());
        times[size_t(22 + k)] = place(QStringLiteral("短水%1").arg(k + 1, 2, 10, QLatin1Char('0')).toUtf8().constData());
    }

    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(ProgramFolder::file(QStringLiteral("Data/MINAMODB.mdb"))).constData(), &db,
                        SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        throw std::runtime_error("plain: cannot open the database");
    // The write lock is taken before any statement runs, so every insert belongs to the one
    // transaction committed at the end.
    sqlite3_exec(db, "PRAGMA synchronous=EXTRA", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("plain: ") + sqlite3_errmsg(db));
    // The two look-ups, each an index's.
    sqlite3_stmt* samePerson = nullptr;
    sqlite3_stmt* holder = nullptr;
    if (sqlite3_prepare_v2(db,
                           "SELECT SeqNo FROM 競技者情報 WHERE replace(replace(氏名漢字, ' ', ''), '　', '') = ?1 "
                           "AND trim(coalesce(男女性別, ''), ' 　') = ?2 "
                           "AND trim(coalesce(replace(生年月日, '/', ''), ''), ' 　') = ?3 LIMIT 1",
                           -1, &samePerson, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db, ("SELECT rowid FROM 競技者情報 WHERE " + ::Plain::kHeldNumber + " = ?1 LIMIT 1").c_str(), -1, &holder,
                           nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("plain: ") + sqlite3_errmsg(db));
    const PlainColumns number = place("登録番号"), kanji = place("氏名漢字"), sex = place("性別");
    // Steps a look-up once and resets it straight away so it can be re-bound for the next record.
    // Any result other than a row or done throws; otherwise it reports whether a row matched.
    const auto found = [](sqlite3_stmt* q) {
        const int rc = sqlite3_step(q);
        sqlite3_reset(q);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            throw std::runtime_error("plain: a look-up failed");
        return rc == SQLITE_ROW;
    };
    const QByteArray teamNo = team.toUtf8();
    // These constant blanks outlive every step, which is why they are bound SQLITE_STATIC; 176
    // bytes is 22 slots of 8.
    const std::string blanks176(176, ' '), blanks24(24, ' ');
    std::vector<char> chunk;
    // Reads about 1 MiB of whole records at a time, and at least one record; with 643-byte records
    // that is 1630 records, or 1,048,090 bytes.
    size_t chunkRecords = std::max<size_t>(1, (1 << 20) / size_t(recordLength));
    chunk.resize(chunkRecords * size_t(recordLength));
    for (quint32 r = 0; r < records;) {
        // The last read takes only the records left, so the trailing 0x1A byte is never read.
        const size_t want = std::min<size_t>(chunkRecords, records - r) * size_t(recordLength);
        if (::read(fd, chunk.data(), want) != ssize_t(want))
            throw std::runtime_error("plain: MASTERBK ends early");
        // ++r sits in the loop header, so a skipped deleted record still counts toward `records`.
        for (size_t off = 0; off < want; off += size_t(recordLength), ++r) {
            const char* rec = chunk.data() + off;
            if (rec[0] == '*')
                continue;
            // teamNo lives for the whole import, so it can be bound without SQLite copying it.
            sqlite3_bind_text(st, 1, teamNo.constData(), int(teamNo.size()), SQLITE_STATIC);
            const std::string b = decoded(cd, rec + birth.at, size_t(birth.length));
            // Two-digit years below "15" become 20xx and the rest 19xx: "15/01/01" becomes
            // "1915/01/01" and "07/03/09" becomes "2007/03/09". A value shorter than two bytes
            // becomes "19" alone.
            const std::string born = b.size() >= 2 ? (b.compare(0, 2, "15") < 0 ? "20" : "19") + b : "19";
            // Nobody stored is the same person, nobody holds the number.
            std::string name = decoded(cd, rec + kanji.at, size_t(kanji.length)), bornKey = born;
            // Removes ASCII spaces and then ideographic spaces (UTF-8 E3 80 80) to match the
            // nested replace() in samePerson; "佐藤 選０００００７" becomes "佐藤選０００００７".
            for (size_t at; (at = name.find(' ')) != std::string::npos;)
                name.erase(at, 1);
            for (size_t at; (at = name.find("\xE3\x80\x80")) != std::string::npos;)
                name.erase(at, 3);
            // "1915/01/01" becomes "19150101", matching replace(生年月日, '/', '') in the query.
            bornKey.erase(std::remove(bornKey.begin(), bornKey.end(), '/'), bornKey.end());
            const std::string sexCode = decoded(cd, rec + sex.at, size_t(sex.length));
            // Bound without copying: name, sexCode and bornKey stay alive until found() has
            // stepped and reset the statement.
            sqlite3_bind_text(samePerson, 1, name.data(), int(name.size()), SQLITE_STATIC);
            sqlite3_bind_text(samePerson, 2, sexCode.data(), int(sexCode.size()), SQLITE_STATIC);
            sqlite3_bind_text(samePerson, 3, bornKey.data(), int(bornKey.size()), SQLITE_STATIC);
            const std::string held = decoded(cd, rec + number.at, size_t(number.length));
            sqlite3_bind_text(holder, 1, held.data(), int(held.size()), SQLITE_STATIC);
            // The number look-up runs only for a non-empty number and only when no same person was
            // found. Either hit throws before COMMIT.
            if (found(samePerson) || (!held.empty() && found(holder)))
                throw std::runtime_error("plain: an athlete of MASTERBK is stored already");
            // SQLITE_TRANSIENT makes SQLite copy the value, so the per-record strings may die
            // before the step.
            sqlite3_bind_text(st, 2, born.c_str(), int(born.size()), SQLITE_TRANSIENT);
            for (int course = 0; course < 2; ++course) {
                // Each course starts as 176 spaces. A field holding anything besides spaces,
                // colons and dots is written to bytes 8k…8k+7, cut to 8, so long-course event 01's
                // " 1:00.07" fills bytes 0–7; blank fields leave their slot blank.
                std::string courseTimes(176, ' ');
                for (int k = 0; k < 22; ++k) {
                    const PlainColumns& c = times[size_t(course * 22 + k)];
                    const std::string t = decoded(cd, rec + c.at, size_t(c.length));
                    if (t.find_first_not_of(" :.") != std::string::npos)
                        courseTimes.replace(size_t(k) * 8, std::min<size_t>(8, t.size()), t.substr(0, 8));
                }
                sqlite3_bind_text(st, 3 + course, courseTimes.c_str(), int(courseTimes.size()), SQLITE_TRANSIENT);
            }
            sqlite3_bind_text(st, 5, blanks176.c_str(), int(blanks176.size()), SQLITE_STATIC);
            sqlite3_bind_text(st, 6, blanks24.c_str(), int(blanks24.size()), SQLITE_STATIC);
            // Binds the copied columns as ?7 onward, in the order of `copied`.
            for (size_t i = 0; i < from.size(); ++i) {
                const std::string v = decoded(cd, rec + from[i].at, size_t(from[i].length));
                sqlite3_bind_text(st, int(7 + i), v.c_str(), int(v.size()), SQLITE_TRANSIENT);
            }
            // Bindings persist across reset, but every parameter is bound again for each record
            // before the next step.
            if (sqlite3_step(st) != SQLITE_DONE)
                throw std::runtime_error(std::string("plain: ") + sqlite3_errmsg(db));
            sqlite3_reset(st);
        }
    }
    // All three statements are finalized before COMMIT.
    sqlite3_finalize(st);
    sqlite3_finalize(samePerson);
    sqlite3_finalize(holder);
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("plain: ") + sqlite3_errmsg(db));
    sqlite3_close(db);
    iconv_close(cd);
    ::close(fd);
}

// ------------------------------------------------------------ the program's side

qint64 maxRowid()
{
    // Returns the highest rowid of 競技者情報, or 0 for an empty table through COALESCE; run uses it as
    // the baseline that separates each import's rows from the existing ones.
    Db db(DbFile::Main);
    Query q(db, QStringLiteral("SELECT COALESCE(MAX(rowid), 0) AS m FROM 競技者情報"));
    q.exec();
    return q.next() ? q.value(QStringLiteral("m")).toLongLong() : 0;
}

// The kana names, sexes and registration numbers of the athletes after `rowid`,
// in their order: what both sides store alike.
QStringList storedAfter(qint64 rowid)
{
    Db db(DbFile::Main);
    Query q(db, QStringLiteral("SELECT 氏名カナ, 男女性別, 登録番号 FROM 競技者情報 WHERE rowid > :r ORDER BY rowid"));
    q.bind(QStringLiteral(":r"), rowid).exec();
    QStringList rows;
    // Joins each row as "kana|sex|number" so that whole lists compare as strings.
    while (q.next())
        rows << q.text(QStringLiteral("氏名カナ")) + QLatin1Char('|') + q.text(QStringLiteral("男女性別")) +
                    QLatin1Char('|') + q.text(QStringLiteral("登録番号"));
    return rows;
}

void dropAfter(qint64 rowid)
{
    // Deletes every athlete above the baseline, so the next import finds the table as before and
    // its duplicate look-ups meet no athlete from the previous run.
    Db db(DbFile::Main);
    db.execute(QStringLiteral("DELETE FROM 競技者情報 WHERE rowid > :r"), {{QStringLiteral(":r"), rowid}});
}

// PaintWatch's predicate: true only for FormTMENU widgets, so only the system menu's paints count.
bool isMenu(QWidget* w) { return dynamic_cast<FormTMENU*>(w) != nullptr; }

} // namespace

// Runs the whole benchmark for s.swimmers athletes: it writes the tables, times both imports, then
// times the import through the button, first with plain timings and then with a screen reader at
// work. Every import goes through compare, which leaves the athlete table as it was found. Results
// go into s.table, and the generated DBF files are removed at the end.
void run(const Setup& s)
{
    BenchTable& table = *s.table;
    const QString folder = QDir(s.outDir).filePath(QStringLiteral("old"));
    QDir().mkpath(folder);
    writeTables(folder, s.swimmers);
    // Returns the heap freed while writing the tables to the system before anything is measured.
    malloc_trim(0);
    state().StartedWithTeamArg = false;
    // Imports go to s.team, as CurrentTeamNo; the plain side receives the same number directly.
    state().CurrentTeamNo = s.team;
    // Every import's rows are those above this rowid.
    const qint64 before = maxRowid();
    QStringList plainRows;
    bool compared = false;
    // The first side to finish becomes the reference list, and every later side must match it row
    // for row and in order. Rows are dropped before the count check, so a failed check still
    // leaves the table clean.
    const auto compare = [&](const char* side) {
        const QStringList rows = storedAfter(before);
        dropAfter(before);
        if (rows.size() != s.swimmers)
            throw std::runtime_error(std::string("the old edition's import (") + side + ") stored " +
                                     std::to_string(rows.size()) + " of " + std::to_string(s.swimmers));
        if (!compared) {
            plainRows = rows;
            compared = true;
        } else if (rows != plainRows) {
            throw std::runtime_error("the old edition's import and its plain program stored other athletes");
        }
    };
    // Every question is answered Yes; noType returns -1 whatever it is given.
    const auto yes = [](const Question&) { return int(MsgBox::AnsYes); };
    const auto noType = [](const QString&, const QString&) { return -1; };

    // The import's own work beside the plain program, in turn.
    const auto [own, plain] = table.inTurn(
        [&] {
            OLDATAR::ImportResult r;
            const BenchSample m = BenchTable::measure([&] {
                r = OLDATAR::ImportOldVersionData(folder, {false, s.team}, yes, noType);
            });
            // The tables hold nothing to empty or adjust: the completion alone.
            if (r.kind != OLDATAR::ImportResult::Completed || r.text != OLDATAR::completionText())
                throw std::runtime_error("the old edition's import: " + r.text.left(600).toStdString());
            compare("program");
            return m;
        },
        [&] {
            const BenchSample m = BenchTable::measure([&] { plainImport(folder, s.team); });
            compare("plain");
            return m;
        });
    table.addRatio(QStringLiteral("old edition's import (ImportOldVersionData: %1 athletes of MASTERBK read, checked "
                                  "and added to one organisation of several, one transaction)")
                       .arg(s.swimmers),
                   own, plain, 1.5);

    // By its button: from the click (the question answered Yes) to the completion
    // box and the lists refilled, the menu's painting watched.
    Navigation::reset();
    SysmenuScreens::registerAll();
    // The folder chooser's default is the folder holding the generated tables.
    FolderChooser::setDefaultFolder([folder] { return folder; });
    state().ReturnScreen = ReturnTo::Registration;
    if (!Navigation::open(ScreenId::SystemMenu))
        throw std::runtime_error("the system menu did not open");
    FormTMENU* menu = Forms::find<FormTMENU>();
    QApplication::setActiveWindow(menu);
    QCoreApplication::processEvents();
    menu->showPage(3, 1);
    QCoreApplication::processEvents();
    // The button is found by its object name.
    auto* button = menu->findChild<QAbstractButton*>(QStringLiteral("旧DATA取込"));
    std::vector<double> firsts, gaps, unanswered;
    const BenchSample byButton = table.medianSample([&] {
        MsgBox::scriptBegin();
        // The script expects the question to be answered Yes and then the completion box OK.
        MsgBox::expectAny(MsgBox::AnsYes);
        MsgBox::expectAny(MsgBox::AnsOK);
        // Created before the click, so every menu paint from the click onward is recorded.
        PaintWatch watch(isMenu);
        const BenchSample m = BenchTable::measure([&] {
            button->click();
            QCoreApplication::processEvents();
        });
        watch.end();
        firsts.push_back(watch.firstPaintMs());
        gaps.push_back(watch.longestGapMs());
        unanswered.push_back(watch.longestUnansweredMs());
        // Problems are read before the script is reset; the reset comes before the check, so a
        // throw leaves no expectations pending.
        const QStringList problems = MsgBox::scriptProblems();
        MsgBox::scriptBegin();
        if (!problems.isEmpty())
            throw std::runtime_error("the old edition's import by its button: " + problems.join(QLatin1Char('\n')).toStdString());
        // Drops this repetition's athletes so the next click imports the same records into the
        // same table.
        compare("by its button");
        return m;
    });
    // Once more with a screen reader at work throughout: the menu walked every
    // 100 ms while the import runs; then the reader meeting the menu with its
    // lists refilled.
    double readerUnanswered = 0, readerWalk = 0;
    int readerParts = 0;
    {
        MsgBox::scriptBegin();
        MsgBox::expectAny(MsgBox::AnsYes);
        MsgBox::expectAny(MsgBox::AnsOK);
        // The reader lives exactly as long as this block, so it walks the menu throughout the
        // click and the import.
        ReaderAtWork reader;
        PaintWatch watch(isMenu);
        button->click();
        QCoreApplication::processEvents();
        watch.end();
        readerUnanswered = watch.longestUnansweredMs();
        readerWalk = reader.longestWalkMs();
        readerParts = reader.mostParts();
        const QStringList problems = MsgBox::scriptProblems();
        MsgBox::scriptBegin();
        if (!problems.isEmpty())
            throw std::runtime_error("the old edition's import with a screen reader: " +
                                     problems.join(QLatin1Char('\n')).toStdString());
        compare("with a screen reader");
    }
    // Walks the menu after the import, with its lists refilled.
    const ReaderWalk walk = walkAsReader(menu);
    Forms::unload<FormTMENU>();
    QCoreApplication::processEvents();
    // Sorting makes firsts[size/2] the median, the upper of the two middle values when the count
    // is even.
    std::sort(firsts.begin(), firsts.end());
    table.add(QStringLiteral("old edition's import by its button, from the click to the lists refilled (%1 athletes)")
                  .arg(s.swimmers),
              byButton);
    // The goal passes only when that median is non-negative and below 500 ms.
    table.addGoal(QStringLiteral("old edition's import: the menu first painted after 実 行, from the click"),
                  BenchSample{firsts[firsts.size() / 2], -1}, QStringLiteral("< 0.5 s"),
                  firsts[firsts.size() / 2] >= 0 && firsts[firsts.size() / 2] < 500, QStringLiteral("first paint"));
    // Uses the worst gap over all repetitions, not the median.
    table.addLimit(QStringLiteral("old edition's import: the longest the menu went without a paint, from the click to "
                                  "the lists refilled"),
                   *std::max_element(gaps.begin(), gaps.end()), 500, QStringLiteral("< 0.5 s"));
    table.addLimit(QStringLiteral("old edition's import: the longest its events went unhandled (a screen reader "
                                  "unanswered), from the click to the lists refilled"),
                   *std::max_element(unanswered.begin(), unanswered.end()), 500, QStringLiteral("< 0.5 s"));
    table.addLimit(QStringLiteral("old edition's import with a screen reader at work (the menu walked every 100 ms, "
                                  "each part asked its name, role, states and table): the longest its events went "
                                  "unhandled"),
                   readerUnanswered, 500, QStringLiteral("< 0.5 s"));
    table.addLimit(QStringLiteral("old edition's import with a screen reader at work: the reader's longest walk of the "
                                  "menu while the import ran (at most %1 parts)")
                       .arg(readerParts),
                   readerWalk, 500, QStringLiteral("< 0.5 s"));
    table.addLimit(QStringLiteral("a screen reader meeting the system menu after the import: every part of the window "
                                  "asked its name, role, states and table, and for its parts, its lists refilled "
                                  "(%1 parts)")
                       .arg(walk.parts),
                   walk.ms, 500, QStringLiteral("< 0.5 s"));
    // Only the two DBF files are removed; the "old" folder itself remains.
    for (const char* name : {"MASTERBK.DBF", "TEAMBK.DBF"})
        QFile::remove(QDir(folder).filePath(QString::fromLatin1(name)));
}

} // namespace OldImportBench
