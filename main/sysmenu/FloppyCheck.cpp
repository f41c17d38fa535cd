/*
 * Reads the exchange files of a submission or entry folder and turns them into the data the
 * floppy-check tabs show. Each reader joins the file name onto the folder with inFolder. It
 * returns std::nullopt when the file holds nothing before its header, skips the header line, and
 * rethrows any AppError with its own function name as the source. chartOf and eventRow work on
 * records already returned by ReadEntries, decoding the entry-flag string and its six-character
 * time slots.
 */
#include "FloppyCheck.h"

#include "AnyCaseName.h"
#include "AppError.h"
#include "ExchangeErrors.h"
#include "ExchangeFile.h"
#include "ExchangeLayouts.h"
#include "RelayCodes.h"
#include "Text.h"
#include "WorkProgress.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace FdCheck {

namespace {

QString inFolder(const QString& folder, const QString& name) { return QDir(folder).filePath(name); }

// The stroke's flag positions (events) and the distance column of its first one.
struct Stroke {
    const char* caption;
    const char* shown;
    int first, last, column;
};
// first and last are 1-based positions in the entry flags, and column is added to a flag's offset
// within its stroke. For 個人メドレー, flag 20 gives 20 - 20 + 2 = column 2. eventRow handles the relay
// row's range separately and never uses it.
constexpr Stroke kStrokes[StrokeCount] = {
    {"自由形", "自由形    ", 1, 7, 0},
    {"背泳ぎ", "背泳ぎ    ", 8, 11, 0},
    {"平泳ぎ", "平泳ぎ    ", 12, 15, 0},
    {"バタフライ", "バタフライ", 16, 19, 0},
    {"個人メドレー", "個人ﾒﾄﾞﾚｰ ", 20, 22, 2},
    {"ﾘﾚｰ", "ﾘﾚｰ       ", 23, 23, 0},
};

} // namespace

// ---- the entry file, athlete by athlete

std::optional<std::vector<EntryRecord>> ReadEntries(const QString& folder)
{
    try {
        const QString path = inFolder(folder, ExchangeLayout::EntryFile());
        // A reader is opened here only to see whether the file is empty; Read_Rizaruto then reads
        // the same path on its own.
        if (ExchangeReader(path).atEnd())
            return std::nullopt;
        std::vector<EntryRecord> records;
        FdEntrySub::Read_Rizaruto(records, path);
        return records;
    } catch (const AppError& e) {
        throw e.withSource(QStringLiteral("FdCheck::ReadEntries"));
    }
}

QString entryFileStamp(const QString& folder)
{
    // Only a stamp: a folder or file that is not there has none, and the read that
    // follows it reports why.
    const QDir dir(folder);
    // Without the folder, or without a file matching the name in any letter case, the stamp is
    // empty.
    const QString found = dir.exists() ? AnyCaseName::find(dir.absolutePath(), ExchangeLayout::EntryFile()) : QString();
    if (found.isEmpty())
        return {};
    const QFileInfo file(found);
    // Path, size, modification time and metadata-change time are joined by '|', so a change to any
    // one of them gives a different stamp.
    return QStringLiteral("%1|%2|%3|%4")
        .arg(file.absoluteFilePath())
        .arg(file.size())
        .arg(file.lastModified().toMSecsSinceEpoch())
        .arg(file.metadataChangeTime().toMSecsSinceEpoch());
}

QString listText(const EntryRecord& r) { return r.氏名漢字.toText() + Text::spaces(25) + r.SeqNo.toText(); }

SwimmerChart chartOf(const EntryRecord& r)
{
    SwimmerChart chart;
    QString flags = r.大会申込.toText();
    // An empty flag string becomes 23 blanks, so no event is marked, and the relay test below sees
    // a blank rather than going out of range.
    if (flags.isEmpty())
        flags = Text::spaces(23);
    const QString times = r.大会時間.toText();
    const bool noTimes = Text::trimHalf(times).isEmpty();
    for (int k = 1; k <= 22 && k <= flags.size(); ++k) {
        if (flags[k - 1] != QLatin1Char('1'))
            continue;
        chart.marked[std::size_t(k - 1)] = true;
        // Event k's slot starts at 6k-5, so event 2 takes characters 7 to 12; a slot "012345"
        // shows as "01:23.45".
        const QString slot = Text::mid(times, 6 * k - 5, 6);
        // A slot that starts past the end of the times, or one that is blank, shows the
        // placeholder instead of a time.
        if (noTimes || 6 * k - 5 >= times.size() || Text::trimHalf(slot).isEmpty())
            chart.times[std::size_t(k - 1)] = QStringLiteral("--:--.--");
        else
            chart.times[std::size_t(k - 1)] = Text::mid(slot, 1, 2) + QLatin1Char(':') + Text::mid(slot, 3, 2) +
                                              QLatin1Char('.') + Text::mid(slot, 5, 2);
    }
    if (flags.size() > 22 && flags[22] == QLatin1Char('1')) {
        chart.marked[22] = true;
        chart.relayTime = QStringLiteral("--:--.--");   // the entry file carries no relay time
    }
    return chart;
}

// ---- the entry file, event by event

QString strokeCaption(int stroke) { return QString::fromUtf8(kStrokes[stroke].caption); }
QString strokeText(int stroke) { return QString::fromUtf8(kStrokes[stroke].shown); }

std::optional<EventRow> eventRow(const EntryRecord& r, int stroke)
{
    if (stroke < 0 || stroke >= StrokeCount)
        return std::nullopt;
    const QString flags = r.大会申込.toText();
    const Stroke& s = kStrokes[stroke];
    EventRow row;
    row.name = r.氏名漢字.toText();
    // The relay stroke reads only flag 23 (index 22); every other stroke scans its range of flags.
    if (stroke == 5) {
        row.relay = flags.size() > 22 && flags[22] == QLatin1Char('1');
    } else {
        // A flag string shorter than the stroke's range marks only the positions it actually
        // holds.
        for (int p = s.first; p <= s.last && p <= flags.size(); ++p)
            if (flags[p - 1] == QLatin1Char('1'))
                row.columns.push_back(p - s.first + s.column);
    }
    if (row.marks() == 0)
        return std::nullopt;
    return row;
}

// ---- the relay file

std::optional<QList<QStringList>> ReadRelays(const QString& folder)
{
    constexpr int items = 16;
    try {
        ExchangeReader file(inFolder(folder, ExchangeLayout::RelayFile()));
        file.showControlsAsBlanks();
        if (file.atEnd())
            return std::nullopt;
        file.readLine(items);   // the column names
        QList<QStringList> teams;
        while (!file.atEnd()) {
            const QList<FieldValue> v = file.readLine(items);
            // The seven texts follow the grid's order: kind, sex, class (item 9), distance, team
            // name (12), scoreboard name (15) and entry time (6).
            teams.append({RelayCodes::word(RelayCodes::Column::Kind, v[4].toText()),
                          RelayCodes::word(RelayCodes::Column::Sex, v[5].toText()), v[9].toText(),
                          RelayCodes::word(RelayCodes::Column::Distance, v[10].toText()), v[12].toText(), v[15].toText(),
                          v[6].toText()});
        }
        return teams;
    } catch (const AppError& e) {
        throw e.withSource(QStringLiteral("FdCheck::ReadRelays"));
    }
}

// ---- the registration submission

std::optional<TeamHeading> ReadTeamHeading(const QString& folder)
{
    constexpr int items = 85;
    try {
        ExchangeReader file(inFolder(folder, ExchangeLayout::TeamFile()));
        file.showControlsAsBlanks();
        if (file.atEnd())
            return std::nullopt;
        file.readLine(items);   // the column names
        // A file holding only its header has no organisation line to report, so it is an error
        // rather than std::nullopt.
        if (file.atEnd())
            throw ExchangeError::make(ExchangeError::InputPastEnd,
                                      QStringLiteral("%1 に登録団体の行がありません").arg(QDir::toNativeSeparators(file.path())));
        const QList<FieldValue> v = file.readLine(items);   // the first organisation; the others are not read
        return TeamHeading{v[0].toText(), v[3].toText(), v[5].toText()};
    } catch (const AppError& e) {
        throw e.withSource(QStringLiteral("FdCheck::ReadTeamHeading"));
    }
}

std::optional<Counts> CountRegistrations(const QString& folder)
{
    constexpr int items = 51;
    try {
        ExchangeReader file(inFolder(folder, ExchangeLayout::SwimmerFile()));
        file.showControlsAsBlanks();
        if (file.atEnd())
            return std::nullopt;
        file.readLine(items);   // the column names
        Counts counts{};
        // This is an upper bound on the data lines, used only as the progress total.
        const int lines = int(file.linesLeftAtMost(items));
        int read = 0;
        while (!file.atEnd()) {
            const QList<FieldValue> v = file.readLine(items);
            WorkProgress::report(++read, lines);
            const QString registration = v[4].toText();
            const QString sex = v[9].toText();
            const int col = registration == QLatin1String("1") ? Main : registration == QLatin1String("2") ? Sub : -1;
            if (col < 0)
                continue;
            // Every counted athlete goes in the All row, plus the row of its sex when that is
            // known. For example, registration "2" with sex "1" adds one to Male/Sub, Male/Total,
            // All/Sub and All/Total.
            std::vector<int> rows{All};
            if (sex == QLatin1String("1"))
                rows.push_back(Male);
            else if (sex == QLatin1String("2"))
                rows.push_back(Female);
            for (int row : rows) {
                ++counts[std::size_t(row)][std::size_t(col)];
                ++counts[std::size_t(row)][Total];
            }
        }
        return counts;
    } catch (const AppError& e) {
        throw e.withSource(QStringLiteral("FdCheck::CountRegistrations"));
    }
}

} // namespace FdCheck
