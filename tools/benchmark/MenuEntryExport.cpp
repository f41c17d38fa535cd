#include "MenuKit.h"

#include "BenchTable.h"

#include "ExchangeLayouts.h"
#include "FdEntrySub.h"
#include "FolderChooser.h"
#include "FormTMENU.h"
#include "MsgBox.h"
#include "State.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <fcntl.h>
#include <iconv.h>
#include <unistd.h>

namespace MenuBench {

namespace {

// Whether a UTF-8 text holds nothing but blanks, half-width or full-width.
bool blanksOnly(const std::string& text)
{
    for (size_t i = 0; i < text.size();) {
        if (text[i] == ' ')
            ++i;
        else if (text.compare(i, 3, "\xE3\x80\x80") == 0)
            i += 3;
        else
            return false;
    }
    return true;
}

// Lines converted to code page 932 and written in blocks, flushed to the disk at the end.
struct PlainFile {
    FILE* f;
    iconv_t cd;
    std::string buffer;
    explicit PlainFile(const QString& path) : f(std::fopen(QFile::encodeName(path).constData(), "wb")), cd(iconv_open("CP932", "UTF-8"))
    {
        if (!f || cd == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error("plain: cannot write");
    }
    void line(std::string& utf8)
    {
        utf8 += "\r\n";
        const size_t at = buffer.size();
        buffer.resize(at + utf8.size() * 2);
        char* in = utf8.data();
        size_t inLeft = utf8.size();
        char* out = buffer.data() + at;
        size_t outLeft = utf8.size() * 2;
        if (iconv(cd, &in, &inLeft, &out, &outLeft) == size_t(-1))
            throw std::runtime_error("plain: iconv");
        buffer.resize(size_t(out - buffer.data()));
        if (buffer.size() > 256 * 1024) {
            std::fwrite(buffer.data(), 1, buffer.size(), f);
            buffer.clear();
        }
    }
    ~PlainFile()
    {
        std::fwrite(buffer.data(), 1, buffer.size(), f);
        std::fflush(f);
        ::fsync(fileno(f));
        std::fclose(f);
        iconv_close(cd);
    }
};

void appendItem(std::string& line, sqlite3_stmt* st, int c)
{
    if (c > 0)
        line += ',';
    switch (sqlite3_column_type(st, c)) {
    case SQLITE_NULL: line += "#NULL#"; break;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: line += column(st, c); break;
    default:
        line += '"';
        line += column(st, c);
        line += '"';
    }
}

// A header line: the names quoted.
std::string headerLine(const QStringList& names)
{
    std::string line;
    for (const QString& n : names) {
        if (!line.empty())
            line += ',';
        line += '"' + n.toStdString() + '"';
    }
    return line;
}

// The competition-entry floppy the plain way, the same work as the button: the
// athletes counted (the count it shows), the organisation file (its header and
// first record, the stored password left out, dates as dates), the entry file
// (its header and the entered athletes' fourteen columns) with the entries counted
// by event and sex and each entrant checked for a kanji name, a sex, a birth date
// and a school category as it is written, both files written under temporary names and renamed
// into place together.
void plainEntries(const QString& folder, const QString& team)
{
    Plain p;
    sqlite3_stmt* count = p.prepare(team.isEmpty() ? "SELECT COUNT(*) FROM 競技者情報"
                                                   : "SELECT COUNT(*) FROM 競技者情報 WHERE 団体番号 = ?1");
    if (!team.isEmpty())
        bindTeam(count, team);
    sqlite3_step(count);
    volatile int swimmers = sqlite3_column_int(count, 0);
    (void)swimmers;
    sqlite3_finalize(count);

    const QString teamPath = QDir(folder).filePath(QStringLiteral(".plain-Teamdt.csv"));
    const QString entryPath = QDir(folder).filePath(QStringLiteral(".plain-RIZARUTO.csv"));
    {
        PlainFile file(teamPath);
        const QStringList& columns = ExchangeLayout::TeamColumns();
        std::string header = headerLine(columns);
        file.line(header);
        // The four registration counts as the organisation's athletes give them.
        QStringList selected = columns;
        for (int c = 62; c <= 65; ++c)
            selected[c] = QStringLiteral("(SELECT CAST(count(*) AS TEXT) FROM 競技者情報 s WHERE s.団体番号 = 登録団体情報.団体番号 "
                                         "AND s.異動済み IS NOT NULL AND s.異動済み IS NOT '1' AND s.主副登録 = '%1' AND s.男女性別 %2)")
                              .arg(c <= 63 ? QStringLiteral("1") : QStringLiteral("2"),
                                   c % 2 == 0 ? QStringLiteral("= '1'") : QStringLiteral("IS NOT '1'"));
        const QByteArray sql = (QStringLiteral("SELECT ") + selected.join(QLatin1Char(',')) +
                                QStringLiteral(" FROM 登録団体情報 WHERE (団体番号 = ?1 OR ?1 = '') ORDER BY rowid LIMIT 1"))
                                   .toUtf8();
        sqlite3_stmt* st = p.prepare(sql.constData());
        bindTeam(st, team);
        if (sqlite3_step(st) == SQLITE_ROW) {
            std::string line;
            // Column 74 (the stored password) goes out empty; neither it nor a date is the first.
            for (int c = 0; c < int(columns.size()); ++c) {
                const char* declared = sqlite3_column_decltype(st, c);
                if (c == 73)
                    line += ",\"\"";
                else if (declared && std::string(declared) == "DATETIME" && sqlite3_column_type(st, c) != SQLITE_NULL)
                    line += ",#" + column(st, c) + '#';
                else
                    appendItem(line, st, c);
            }
            file.line(line);
        }
        sqlite3_finalize(st);
    }
    {
        PlainFile file(entryPath);
        const QStringList& columns = ExchangeLayout::EntryColumns();
        std::string header = headerLine(columns);
        file.line(header);
        const QByteArray sql = (QStringLiteral("SELECT ") + columns.join(QLatin1Char(',')) +
                                QStringLiteral(" FROM 競技者情報 WHERE (団体番号 = ?1 OR ?1 = '') AND 異動済み <> '1' "
                                               "AND instr(substr(大会申込, 1, 23), '1') > 0 ORDER BY rowid"))
                                   .toUtf8();
        sqlite3_stmt* st = p.prepare(sql.constData());
        bindTeam(st, team);
        const int n = int(columns.size());
        const int flagsAt = int(columns.indexOf(QStringLiteral("大会申込")));
        const int nameAt = int(columns.indexOf(QStringLiteral("氏名漢字")));
        const int sexAt = int(columns.indexOf(QStringLiteral("男女性別")));
        const int birthAt = int(columns.indexOf(QStringLiteral("生年月日")));
        const int categoryAt = int(columns.indexOf(QStringLiteral("選手学種")));
        std::array<std::array<int, 23>, 3> counts{}; // men, women, all; position 23 the relay
        std::string line;
        int incomplete = 0; // entrants lacking a kanji name, a sex, a birth date or a school category, as the button checks
        while (sqlite3_step(st) == SQLITE_ROW) {
            line.clear();
            for (int c = 0; c < n; ++c)
                appendItem(line, st, c);
            file.line(line);
            const auto* flags = reinterpret_cast<const char*>(sqlite3_column_text(st, flagsAt));
            const int length = sqlite3_column_bytes(st, flagsAt);
            const std::string sex = column(st, sexAt);
            const std::string birth = column(st, birthAt), category = column(st, categoryAt);
            if (blanksOnly(column(st, nameAt)) || (sex != "1" && sex != "2") || blanksOnly(birth) ||
                category.size() != 1 || category[0] < '0' || category[0] > '6')
                ++incomplete;
            for (int k = 0; k < 23 && k < length; ++k)
                if (flags[k] == '1') {
                    ++counts[2][size_t(k)];
                    if (sex == "1")
                        ++counts[0][size_t(k)];
                    else if (sex == "2")
                        ++counts[1][size_t(k)];
                }
        }
        sqlite3_finalize(st);
        volatile int tallied = counts[2][0] + counts[2][22];
        (void)tallied;
        if (incomplete > 0)
            throw std::runtime_error("plain: entrants lacking a required value");
    }
    for (const char* name : {"Teamdt.csv", "RIZARUTO.csv"}) {
        const QString from = QDir(folder).filePath(QStringLiteral(".plain-") + QLatin1String(name));
        const QString to = QDir(folder).filePath(QStringLiteral("plain-") + QLatin1String(name));
        if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
            throw std::runtime_error("plain: cannot rename");
    }
    const int dir = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    ::fsync(dir);
    ::close(dir);
}

} // namespace

void entryExport(const Setup& s, const QString& label, const QString& team)
{
    BenchTable& table = *s.table;
    const int runs = table.runs();
    state().CurrentTeamNo = team;
    const QString folder = FolderChooser::defaultFolder();
    FormTMENU& menu = openMenu();
    menu.showPage(0, 1); // the page of its button, as the user sees it
    std::vector<double> paints, gaps;
    const auto byButton = [&] {
        MsgBox::expectAny(MsgBox::AnsYes);
        MsgBox::expectAny(MsgBox::AnsOK);
        const Opened c = clickPainted(menu, "大会データ作成");
        MsgBox::scriptBegin();
        paints.push_back(c.firstPaint);
        gaps.push_back(c.gap);
        return c.m;
    };
    // The button beside the function it calls, then beside the plain program, each
    // in turn.
    const auto [clicked, function] =
        inTurn(runs, byButton, [&] { return measure([&] { FdEntrySub::ExportEntries(folder, team, {}); }); });
    table.add(QStringLiteral("competition-entry export by its button, until painted (%1)").arg(label), sample(clicked),
              sample(function),
              QStringLiteral("beside: FdEntrySub::ExportEntries"));
    const auto [own, plain] = inTurn(runs, byButton, [&] { return measure([&] { plainEntries(s.outDir, team); }); });
    closeMenu();
    // Both wrote the same rows: the same bytes.
    for (const QString& name : {ExchangeLayout::TeamFile(), ExchangeLayout::EntryFile()}) {
        QFile mine(QDir(folder).filePath(name)), theirs(QDir(s.outDir).filePath(QStringLiteral("plain-") + name));
        if (!mine.open(QIODevice::ReadOnly) || !theirs.open(QIODevice::ReadOnly) || mine.readAll() != theirs.readAll())
            throw std::runtime_error("the plain competition-entry export's " + name.toStdString() + " differs from the system's");
    }
    table.addRatio(QStringLiteral("competition-entry export by its button beside a plain program (%1)").arg(label),
                   sample(own), sample(plain), 1.5,
                   QStringLiteral("plain: count, SELECT, quote, iconv, tally, write both files (the same bytes, checked), rename"));
    addFirstPaint(table, QStringLiteral("competition-entry export: the menu first painted after its click (%1)").arg(label),
                  medianFirstPaint(paints), own.ms);
    addLongestGap(table,
                  QStringLiteral("competition-entry export: the longest the menu went without a paint, from the click to "
                                 "the result painted (%1)")
                      .arg(label),
                  longest(gaps));
}

} // namespace MenuBench
