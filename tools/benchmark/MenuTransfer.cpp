#include "MenuKit.h"

#include "Baselines.h"
#include "BaselinesKit.h"
#include "BenchData.h"
#include "BenchTable.h"

#include "Database.h"
#include "ExchangeLayouts.h"
#include "FolderChooser.h"
#include "FormTMENU.h"
#include "ListGrid.h"
#include "ExchangeLoaders.h"
#include "MFileManager.h"
#include "MsgBox.h"
#include "State.h"
#include "SubmissionSelection.h"
#include "TransferImport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QScopeGuard>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iconv.h>
#include <malloc.h>
#include <string_view>

namespace MenuBench {

namespace {

// A transfer file read the plain way, a line at a time: each line read with
// getline into one buffer, converted from code page 932 by one iconv call into
// another, and split into its items (quotes hold commas) as views into the
// converted line; every buffer's room reused from line to line, nothing of a line
// kept once the next is read.
class PlainLines {
public:
    struct Item {
        std::string_view text;
        bool quoted = false;
    };

    explicit PlainLines(const QString& path)
        : f_(std::fopen(QFile::encodeName(path).constData(), "rb")), cd_(iconv_open("UTF-8", "CP932"))
    {
        if (!f_ || cd_ == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error("plain: cannot read the transfer file");
    }
    ~PlainLines()
    {
        std::free(raw_);
        if (f_)
            std::fclose(f_);
        if (cd_ != reinterpret_cast<iconv_t>(-1))
            iconv_close(cd_);
    }
    PlainLines(const PlainLines&) = delete;
    PlainLines& operator=(const PlainLines&) = delete;

    // The next line's items; false at the end of the file.
    bool next()
    {
        ssize_t n = ::getline(&raw_, &rawRoom_, f_);
        if (n < 0)
            return false;
        while (n > 0 && (raw_[n - 1] == '\n' || raw_[n - 1] == '\r'))
            --n;
        // A code page 932 character becomes at most three bytes of UTF-8.
        text_.resize(size_t(n) * 3 + 4);
        char* in = raw_;
        size_t inLeft = size_t(n);
        char* out = text_.data();
        size_t outLeft = text_.size();
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd_, &in, &inLeft, &out, &outLeft) == size_t(-1))
            throw std::runtime_error("plain: a line of the transfer file is not code page 932");
        text_.resize(size_t(out - text_.data()));
        split();
        return true;
    }
    const std::vector<Item>& items() const { return items_; }

private:
    void split()
    {
        items_.clear();
        const std::string_view all(text_);
        size_t i = 0;
        for (;;) {
            if (i < all.size() && all[i] == '"') {
                const size_t close = all.find('"', i + 1);
                if (close == std::string_view::npos)
                    throw std::runtime_error("plain: unclosed quote");
                items_.push_back({all.substr(i + 1, close - i - 1), true});
                i = close + 1;
            } else {
                size_t end = all.find(',', i);
                if (end == std::string_view::npos)
                    end = all.size();
                items_.push_back({all.substr(i, end - i), false});
                i = end;
            }
            if (i >= all.size())
                return;
            ++i; // the comma
        }
    }

    FILE* f_;
    iconv_t cd_;
    char* raw_ = nullptr;
    size_t rawRoom_ = 0;
    std::string text_;
    std::vector<Item> items_;
};

// Whether an item is a whole number from lo to hi.
bool whole(std::string_view v, qint64 lo, qint64 hi)
{
    if (!v.empty() && (v.front() == '-' || v.front() == '+'))
        v.remove_prefix(1);
    if (v.empty() || v.size() > 18 || v.find_first_not_of("0123456789") != std::string_view::npos)
        return false;
    const qint64 n = std::stoll(std::string(v));
    return n >= lo && n <= hi;
}

// The checks both plain programs make on an athlete line, as the program checks
// it: the header's number of items, its key (item 3) empty or a whole number of
// 32 bits, its status (item 48) a whole number of 16 bits.
void checkLine(const std::vector<PlainLines::Item>& line, size_t items)
{
    if (line.size() != items)
        throw std::runtime_error("plain: a line of the transfer file has another number of items");
    const std::string_view key = line[2].text;
    if ((!key.empty() && key != "#NULL#" && !whole(key, -2147483648LL, 2147483647LL)) ||
        !whole(line[47].text, -32768, 32767))
        throw std::runtime_error("plain: a line of the transfer file holds a wrong number");
}

// An item without the blanks of either width around it.
std::string_view trimmed(std::string_view v)
{
    for (;;) {
        if (!v.empty() && v.front() == ' ')
            v.remove_prefix(1);
        else if (v.starts_with("\xE3\x80\x80"))
            v.remove_prefix(3);
        else if (!v.empty() && v.back() == ' ')
            v.remove_suffix(1);
        else if (v.ends_with("\xE3\x80\x80"))
            v.remove_suffix(3);
        else
            return v;
    }
}

// The transfer import the plain way: the file read a line at a time (PlainLines),
// each line checked, looked up as the program looks its athletes up (the same
// person stored or appended before it, through the index of the kanji name
// without blanks, sex and birth date; an athlete holding its registration number,
// through the index of the numbers) and inserted by one prepared INSERT under the
// organisation's number as it is read, in one transaction, rolled back when a
// line is refused, an athlete is found already or an athlete's key would leave the
// key range.
void plainImport(const QString& path, const QString& team)
{
    PlainLines file(path);
    if (!file.next())
        return;
    // The columns the import stores: the file's own, less the numbers the
    // database gives and the marks it does not take.
    const size_t items = file.items().size();
    // The items the look-ups read, by their column's name.
    const auto itemOf = [&](std::string_view name) {
        for (size_t c = 0; c < items; ++c) {
            const std::string_view n = file.items()[c].text;
            if (Sql::canonical(QString::fromUtf8(n.data(), qsizetype(n.size()))) ==
                QString::fromUtf8(name.data(), qsizetype(name.size())))
                return c;
        }
        throw std::runtime_error("plain: the transfer file lacks a column");
    };
    const size_t kanjiItem = itemOf("氏名漢字"), sexItem = itemOf("男女性別"), bornItem = itemOf("生年月日"),
                 numberItem = itemOf("登録番号");
    std::vector<size_t> taken;
    QStringList names{QStringLiteral("団体番号"), QStringLiteral("申請ステータス")};
    for (size_t c = 0; c < items; ++c) {
        const std::string_view n = file.items()[c].text;
        // The organisation number, the key, the status, the export date and the
        // transfer mark (items 2, 3 and 48 to 50) are not taken from the file.
        if (c == 1 || c == 2 || (c >= 47 && c <= 49))
            continue;
        taken.push_back(c);
        names << Sql::canonical(QString::fromUtf8(n.data(), qsizetype(n.size())));
    }
    QStringList marks;
    for (qsizetype k = 0; k < names.size(); ++k)
        marks << QStringLiteral("?");
    const QByteArray sql = QStringLiteral("INSERT INTO 競技者情報 (%1) VALUES (%2)")
                               .arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')))
                               .toUtf8();
    Plain p;
    p.exec("BEGIN");
    try {
        sqlite3_stmt* highest = p.prepare("SELECT max(coalesce((SELECT seq FROM sqlite_sequence WHERE name = '競技者情報'), 0), "
                                          "coalesce((SELECT max(SeqNo) FROM 競技者情報), 0))");
        sqlite3_step(highest);
        qint64 key = sqlite3_column_int64(highest, 0);
        sqlite3_finalize(highest);
        sqlite3_stmt* st = p.prepare(sql.constData());
        // The two look-ups, each an index's.
        sqlite3_stmt* samePerson = p.prepare("SELECT rowid FROM 競技者情報 WHERE replace(replace(氏名漢字, ' ', ''), '　', '') = ?1 "
                                             "AND 男女性別 = ?2 AND replace(生年月日, '/', '') = ?3 LIMIT 1");
        sqlite3_stmt* holder = p.prepare(("SELECT rowid FROM 競技者情報 WHERE " + ::Plain::kHeldNumber + " = ?1 LIMIT 1").c_str());
        const auto found = [&](sqlite3_stmt* q) {
            const int rc = sqlite3_step(q);
            sqlite3_reset(q);
            if (rc != SQLITE_ROW && rc != SQLITE_DONE)
                throw std::runtime_error(std::string("plain look-up: ") + sqlite3_errmsg(p.db));
            return rc == SQLITE_ROW;
        };
        const auto finalize = qScopeGuard([&] {
            sqlite3_finalize(samePerson);
            sqlite3_finalize(holder);
        });
        const QByteArray t = team.toUtf8();
        std::string date, name, born;
        while (file.next()) {
            const std::vector<PlainLines::Item>& line = file.items();
            checkLine(line, items);
            // Nobody stored or appended before is the same person, nobody holds the number.
            name.assign(line[kanjiItem].text);
            for (size_t at; (at = name.find(' ')) != std::string::npos;)
                name.erase(at, 1);
            for (size_t at; (at = name.find("\xE3\x80\x80")) != std::string::npos;)
                name.erase(at, 3);
            born.assign(line[bornItem].text);
            std::erase(born, '/');
            const std::string_view sex = line[sexItem].text, held = trimmed(line[numberItem].text);
            sqlite3_bind_text(samePerson, 1, name.data(), int(name.size()), SQLITE_STATIC);
            sqlite3_bind_text(samePerson, 2, sex.data(), int(sex.size()), SQLITE_STATIC);
            sqlite3_bind_text(samePerson, 3, born.data(), int(born.size()), SQLITE_STATIC);
            sqlite3_bind_text(holder, 1, held.data(), int(held.size()), SQLITE_STATIC);
            if ((!name.empty() && found(samePerson)) || (!held.empty() && found(holder)))
                throw std::runtime_error("plain: an athlete of the transfer file is stored already");
            // Every athlete of the file gets a key inside the key range, or none is added.
            if (++key > 2147483647LL)
                throw std::runtime_error("plain: the keys would leave the key range");
            sqlite3_bind_text(st, 1, t.constData(), int(t.size()), SQLITE_STATIC);
            sqlite3_bind_int(st, 2, 0);
            int k = 3;
            for (size_t c : taken) {
                const PlainLines::Item& v = line[c];
                // #NULL# and an item with nothing in it store no value; a quoted
                // empty text ("") stores the empty text.
                if (v.text == "#NULL#" || (v.text.empty() && !v.quoted)) {
                    sqlite3_bind_null(st, k++);
                } else if (!v.quoted && v.text.size() >= 12 && v.text.front() == '#' && v.text.back() == '#') {
                    // A date as the database stores it: "yyyy-MM-dd HH:mm:ss".
                    date.assign(v.text.substr(1, v.text.size() - 2));
                    std::replace(date.begin(), date.end(), '/', '-');
                    if (date.size() == 10)
                        date += " 00:00:00";
                    sqlite3_bind_text(st, k++, date.data(), int(date.size()), SQLITE_TRANSIENT);
                } else {
                    sqlite3_bind_text(st, k++, v.text.data(), int(v.text.size()), SQLITE_STATIC);
                }
            }
            if (sqlite3_step(st) != SQLITE_DONE)
                throw std::runtime_error(std::string("plain insert: ") + sqlite3_errmsg(p.db));
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
    } catch (...) {
        p.exec("ROLLBACK");
        throw;
    }
    p.exec("COMMIT");
}

// The transfer file's preview the plain way, the same work as 取り込み: the file
// read a line at a time (PlainLines), every line checked as the import checks it
// and for its sex (item `sex`) and school category (item `school`) one of their
// codes or none; then the six cells the list shows of the athlete (number, name,
// sex and school category by their names, birth date, grade) copied out into one
// run of text. The cells, one run of text a row of six, with where each row's
// cells end.
struct PreviewCells {
    std::string text;
    std::vector<std::array<quint32, 6>> ends; // each row's cells: where each ends in `text`
};
PreviewCells plainPreview(const QString& path, const std::array<int, 6>& at)
{
    static const std::array<std::string_view, 7> schools = {"幼児", "小学", "中学", "高校", "大学", "一般", "高専"};
    PlainLines file(path);
    PreviewCells out;
    if (!file.next())
        return out;
    const size_t items = file.items().size();
    while (file.next()) {
        const std::vector<PlainLines::Item>& line = file.items();
        checkLine(line, items);
        const std::string_view sex = line[size_t(at[2])].text, school = line[size_t(at[4])].text;
        if ((!sex.empty() && sex != "1" && sex != "2") ||
            (!school.empty() && (school.size() != 1 || school[0] < '0' || school[0] > '6')))
            throw std::runtime_error("plain: a line of the transfer file holds a wrong code");
        std::array<quint32, 6> ends{};
        for (size_t c = 0; c < 6; ++c) {
            std::string_view v = line[size_t(at[c])].text;
            if (c == 2)
                v = sex == "1" ? std::string_view("男子") : sex == "2" ? std::string_view("女子") : std::string_view();
            else if (c == 4)
                v = school.empty() ? std::string_view() : schools[size_t(school[0] - '0')];
            else if (v == "#NULL#")
                v = {};
            out.text += v;
            ends[c] = quint32(out.text.size());
        }
        out.ends.push_back(ends);
    }
    return out;
}

// The six cells of every row of a preview, folded into one digest.
QByteArray cellsDigest(const std::function<bool(int row, int col, QByteArray& cell)>& cellAt)
{
    QCryptographicHash h(QCryptographicHash::Sha1);
    QByteArray cell;
    for (int row = 0;; ++row)
        for (int col = 0; col < 6; ++col) {
            if (!cellAt(row, col, cell))
                return h.result();
            h.addData(cell);
            h.addData(QByteArrayView("\x1f"));
        }
}

// The transfer file's preview by its button, 取り込み of 年度・期中異動者取込: from
// the click until the menu is painted with the file's athletes listed, beside a
// plain program reading the same file into the same cells. Each sample starts
// from an empty list (emptied untimed), so that no earlier sample's rows are freed
// inside the work it times.
void transferPreview(const Setup& s, FormTMENU& menu, const QString& file, int lines)
{
    BenchTable& table = *s.table;
    const int runs = table.runs();
    auto& list = control<ListGrid>(menu, "vaSpread3");
    const QStringList& columns = ExchangeLayout::SwimmerColumns();
    std::array<int, 6> at{};
    const char16_t* shown[] = {u"登録番号", u"氏名漢字", u"男女性別", u"生年月日", u"選手学種", u"選手学年"};
    for (size_t c = 0; c < 6; ++c)
        if ((at[c] = int(columns.indexOf(QString::fromUtf16(shown[c])))) < 0)
            throw std::runtime_error("the athlete file has no column for a cell of the preview");
    std::vector<double> paints, gaps;
    QByteArray ownCells, plainCells;
    const auto [byButton, plain] = inTurn(
        runs,
        [&] {
            list.setMaxRows(0);
            malloc_trim(0);
            const Opened c = clickPainted(menu, "btnFdKityu");
            const QStringList problems = MsgBox::scriptProblems();
            MsgBox::scriptBegin();
            if (!problems.isEmpty())
                throw std::runtime_error("the transfer preview showed a box: " + problems.join(QLatin1Char('\n')).toStdString());
            paints.push_back(c.firstPaint);
            gaps.push_back(c.gap);
            if (list.maxRows() != lines)
                throw std::runtime_error("the transfer preview listed " + std::to_string(list.maxRows()) + " of " +
                                         std::to_string(lines) + " athletes");
            ownCells = cellsDigest([&](int row, int col, QByteArray& cell) {
                if (row >= lines)
                    return false;
                cell = list.text(col + 1, row + 1).toUtf8();
                return true;
            });
            return c.m;
        },
        [&] {
            PreviewCells cells;
            const Measured m = measure([&] { cells = plainPreview(file, at); });
            plainCells = cellsDigest([&](int row, int col, QByteArray& cell) {
                if (size_t(row) >= cells.ends.size())
                    return false;
                const auto& ends = cells.ends[size_t(row)];
                const quint32 from = col > 0 ? ends[size_t(col) - 1] : row > 0 ? cells.ends[size_t(row) - 1][5] : 0;
                cell = QByteArray(cells.text.data() + from, qsizetype(ends[size_t(col)] - from));
                return true;
            });
            return m;
        });
    list.setMaxRows(0);
    malloc_trim(0);
    if (ownCells != plainCells)
        throw std::runtime_error("the plain transfer preview made other cells than the system's list shows");
    table.addRatio(QStringLiteral("transfer preview by its button, 取り込み, %1 lines, from the click to the athletes "
                                  "listed and painted")
                       .arg(lines),
                   sample(byButton), sample(plain), 1.5,
                   QStringLiteral("plain: a line at a time read, iconv, split into views, the checks (items, numbers, "
                                  "codes), the six cells of each athlete copied out; the cells compared with the list's"));
    addFirstPaint(table, QStringLiteral("transfer preview: the menu first painted after 取り込み, from the click"),
                  medianFirstPaint(paints), byButton.ms);
    addLongestGap(table,
                  QStringLiteral("transfer preview: the longest the menu went without a paint, from the click to the "
                                 "athletes listed and painted"),
                  longest(gaps));
}


} // namespace

void transferImport(const Setup& s)
{
    BenchTable& table = *s.table;
    const int runs = table.runs();
    // Every athlete once more, as another organisation sent them: born 60 years
    // earlier and with numbers nobody holds, so none of them is stored yet.
    QList<SwimmerRecord> incoming;
    MDBManager::DBMLoadSwimmers(incoming, {}, true);
    for (qsizetype i = 0; i < incoming.size(); ++i) {
        SwimmerRecord& r = incoming[i];
        r.生年月日 = FieldValue::text(BenchData::transferBirthDate(r.生年月日.toText()));
        r.登録番号 = FieldValue::text(BenchData::transferNumber(int(i)));
    }
    const QString folder = FolderChooser::defaultFolder();
    const QString file = QDir(folder).filePath(QStringLiteral("Krnmerdt.csv"));
    MFileManager::FMWriteCSV_Swimmer(incoming, file);
    const int lines = int(incoming.size());
    incoming.clear();
    malloc_trim(0);

    state().CurrentTeamNo = s.largestTeam;
    const qint64 before = maxRowid();
    FormTMENU& menu = openMenu();
    menu.showPage(3, 2); // the page of its buttons and its list, as the user sees it
    transferPreview(s, menu, file, lines);
    std::vector<Measured> refills;
    std::vector<double> paints, gaps;
    qsizetype listed = 0;
    // The rows each side added, value for value (their keys, which go on rising
    // from run to run, left out).
    const QString added = QStringLiteral("SELECT * FROM 競技者情報 WHERE rowid > %1").arg(before);
    quint64 ownRows = 0, plainRows = 0;
    const auto [byButton, plain] = inTurn(
        runs,
        [&] {
            MsgBox::expectAny(MsgBox::AnsOK);
            const Opened c = clickPainted(menu, "btnKityuTorikomi");
            const Measured m = c.m;
            paints.push_back(c.firstPaint);
            gaps.push_back(c.gap);
            MsgBox::scriptBegin();
            ownRows = ::Plain::rowsDigest(::Plain::mainFile(), added, {}, "SeqNo");
            // The refill the button ends with, timed again on its own: the lists read
            // with the athletes just added.
            refills.push_back(measure([&] { menu.LoadSubmissionLists(); }));
            listed = SubmissionSelection::LoadSubmissionLists(s.largestTeam).swimmers.size();
            // A refused file takes no time: it must not pass for a fast import.
            const qint64 stored = rowsAfter(before);
            dropRowsAfter(before);
            // The next sample starts from the lists the user has before the import
            // (refilled untimed), not from the longer ones this import left.
            menu.LoadSubmissionLists();
            if (stored != lines)
                throw std::runtime_error("the transfer import by its button stored " + std::to_string(stored) + " of " +
                                         std::to_string(lines) + " athletes");
            return m;
        },
        [&] {
            // The button ends with the lists read again: so does the plain program.
            const Measured m = measure([&] {
                plainImport(file, s.largestTeam);
                plainLists(s.largestTeam);
            });
            plainRows = ::Plain::rowsDigest(::Plain::mainFile(), added, {}, "SeqNo");
            dropRowsAfter(before);
            return m;
        });
    closeMenu();
    if (ownRows != plainRows)
        throw std::runtime_error("the plain transfer import stored other values than the system's");
    // The button's time beside the plain import with the lists read again; its
    // memory holds the lists refilled, which the import alone's row leaves out.
    table.addRatio(QStringLiteral("transfer import by its button, %1 lines, from the click to the lists refilled and painted")
                       .arg(lines),
                   sample(byButton), sample(Measured{plain.ms, -1}), 1.5,
                   QStringLiteral("plain: a line at a time read, iconv, split into views, the program's checks (items, "
                                  "numbers, key range), inserted by a prepared INSERT, one commit; the lists' columns read "
                                  "again; the rows stored compared value for value; the memory of the import alone in "
                                  "the next row"));
    // The import alone, as the button runs it, beside the plain import streaming
    // the file (no list read on either side): the memory of reading, checking and
    // storing a file of any length.
    const auto [alone, plainAlone] = inTurn(
        runs,
        [&] {
            TransferImport::Result r;
            const Measured m = measure([&] { r = TransferImport::ImportTransferredSwimmers(folder, s.largestTeam); });
            ownRows = ::Plain::rowsDigest(::Plain::mainFile(), added, {}, "SeqNo");
            const qint64 stored = rowsAfter(before);
            dropRowsAfter(before);
            if (!r.imported || stored != lines)
                throw std::runtime_error("the transfer import stored " + std::to_string(stored) + " of " +
                                         std::to_string(lines) + " athletes: " + r.notice.text.left(600).toStdString());
            return m;
        },
        [&] {
            const Measured m = measure([&] { plainImport(file, s.largestTeam); });
            plainRows = ::Plain::rowsDigest(::Plain::mainFile(), added, {}, "SeqNo");
            dropRowsAfter(before);
            return m;
        });
    if (ownRows != plainRows)
        throw std::runtime_error("the plain transfer import stored other values than the system's");
    table.addRatio(QStringLiteral("transfer import alone (ImportTransferredSwimmers), %1 lines, committed").arg(lines),
                   sample(alone), sample(plainAlone), 1.5,
                   QStringLiteral("plain: a line at a time read, iconv, split into views, the program's checks, inserted "
                                  "by a prepared INSERT, one commit (no list read); the rows stored compared value for "
                                  "value"));
    addFirstPaint(table, QStringLiteral("transfer import: the menu first painted after 実 行, from the click"),
                  medianFirstPaint(paints), byButton.ms);
    addLongestGap(table,
                  QStringLiteral("transfer import: the longest the menu went without a paint, from the click to the lists "
                                 "refilled and painted"),
                  longest(gaps));
    const Measured refill = median(runs, [&, i = 0]() mutable { return refills[size_t(i++)]; });
    // The goal is a second for 100,000 athletes; the lists hold the organisation's
    // athletes and the file's, and the refill takes time in proportion to them.
    const double limitMs = 1000.0 * double(listed) / 100000.0;
    table.addLimit(QStringLiteral("the lists refilled after the transfer import (%1 athletes listed)").arg(listed), refill.ms,
                   limitMs,
                   QStringLiteral("< %1 s (1 s a 100,000 listed)").arg(limitMs / 1000.0, 0, 'f', 2),
                   memory(refill, Measured{-1, 0}));
    QFile::remove(file);
}

} // namespace MenuBench
