/*
 * Benchmarks the menu's backup and restore buttons against plain-program work and checks each
 * result by a digest of every table's rows. `oneClick` opens the menu, queues Yes and OK answers,
 * clicks a button and waits for the menu to be painted, while a PaintWatch follows the
 * ProgressPanel. `inTurnWithPlain` alternates such clicks with the plain work, checks each side
 * untimed, and reduces the runs to medians and worst gaps. The backup is measured first because
 * its file is what both restores read back. That file is deleted at the end.
 */
#include "MenuKit.h"

#include "Baselines.h"
#include "BenchTable.h"
#include "PaintWatch.h"

#include "BuckUpData.h"
#include "FolderChooser.h"
#include "FormTMENU.h"
#include "InstallationOwner.h"
#include "MsgBox.h"
#include "Schema.h"
#include "State.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace MenuBench {

namespace {

// Every table's rows of a database file (the engine's key counter too), folded
// into one number.
quint64 databaseDigest(const QString& path)
{
    std::vector<std::string> tables;
    {
        sqlite3* db = nullptr;
        // Opened read-only, just to list the tables.
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open " + path.toStdString());
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name", -1, &st, nullptr);
        // If the prepare fails, `st` stays null, no table is listed and the digest is 0.
        while (st && sqlite3_step(st) == SQLITE_ROW)
            tables.push_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
    quint64 h = 0;
    // Tables are folded in name order, so the result depends on order: digests 5 then 7 give
    // 5*31+7 = 162.
    for (const std::string& t : tables)
        h = h * 31 + ::Plain::rowsDigest(path, QStringLiteral("SELECT rowid, * FROM \"%1\"").arg(QString::fromStdString(t)));
    return h;
}

} // namespace

void backupRestorePage(const Setup& s)
{
    BenchTable& table = *s.table;
    const int runs = table.runs();
    state().CurrentTeamNo.clear();
    // With no current organisation, the menu works on the installation as a whole.
    state().StartedWithTeamArg = false;
    // The restore is the installation's own organisation's work: run as its log-in.
    {
        Db db(DbFile::Main);
        state().ProvedTeamRow = installationOwnRow(db);
    }
    const QString folder = FolderChooser::defaultFolder();
    // Both sides write this same path, so each sample overwrites the file of the one before.
    const QString backup = QDir(folder).filePath(BuckUpData::backupFileName());
    // The panel's painting while a button's work runs: when it was first painted
    // and the longest time without a paint, the worst of the runs.
    struct Watched {
        Measured m;
        // Stays -1 when the panel was never painted.
        double first = -1;
        double gap = 0;
        double unanswered = 0;
    };
    // One click of a button, its panel watched.
    const auto oneClick = [&](const char* button) {
        FormTMENU& menu = openMenu();
        // Two answers are queued, so both the confirmation and the completion boxes get one.
        MsgBox::expectAny(MsgBox::AnsYes);
        MsgBox::expectAny(MsgBox::AnsOK);
        PaintWatch watch(QStringLiteral("ProgressPanel"));
        PaintWatch shown(isMenu);
        Watched w;
        w.m = measure([&] {
            control(menu, button).click();
            untilPainted(shown, menu);
        });
        // Ended after the measured span, so its times cover the click through the menu's paint.
        watch.end();
        const QStringList problems = MsgBox::scriptProblems();
        // The script is reset before the problems are raised, so the next click starts from an
        // empty script.
        MsgBox::scriptBegin();
        if (!problems.isEmpty())
            throw std::runtime_error(problems.join(QLatin1Char('\n')).toStdString());
        w.first = watch.firstPaintMs();
        w.gap = watch.longestGapMs();
        w.unanswered = watch.longestUnansweredMs();
        // Each click opens and closes its own menu.
        closeMenu();
        return w;
    };
    // The button's samples in turn with the plain program's: the median of each,
    // the panel's median first paint and its longest gap in any sample.
    // `check` tells, after each sample (not timed), whether that side's output is right.
    const auto inTurnWithPlain = [&](const char* button, const std::function<void()>& plainWork,
                                     const std::function<void(const char*)>& check) {
        std::vector<Watched> all;
        std::vector<Measured> plains;
        const auto own = [&] {
            all.push_back(oneClick(button));
            check("the system's");
        };
        const auto plain = [&] {
            plains.push_back(measure(plainWork));
            check("the plain program's");
        };
        // Even passes run the system first, odd ones the plain program: with runs = 3 the order is
        // own-plain, plain-own, own-plain.
        for (int i = 0; i < runs; ++i) {
            if (i % 2 == 0) {
                own();
                plain();
            } else {
                plain();
                own();
            }
        }
        Watched out;
        // The mutable index passes the recorded samples to median one per call, in the order they
        // were taken.
        out.m = median(runs, [&, i = 0]() mutable { return all[size_t(i++)].m; });
        std::vector<double> firsts;
        for (const Watched& w : all) {
            firsts.push_back(w.first);
            // Gaps and unanswered times take the worst of all runs, not a median.
            out.gap = std::max(out.gap, w.gap);
            out.unanswered = std::max(out.unanswered, w.unanswered);
        }
        std::sort(firsts.begin(), firsts.end());
        // Takes the middle element after sorting, the upper one for an even count; -1 values sort
        // first, so {-1, 40, 55} gives 40.
        out.first = firsts[firsts.size() / 2];
        return std::pair{out, median(runs, [&, i = 0]() mutable { return plains[size_t(i++)]; })};
    };
    const auto panel = [](const Watched& w) {
        // A negative first paint means the panel never painted during that click.
        return w.first < 0 ? QStringLiteral("no progress shown")
                           : QStringLiteral("progress shown after %1 ms, longest unpainted %2 ms")
                                 .arg(w.first, 0, 'f', 0)
                                 .arg(w.gap, 0, 'f', 0);
    };

    // Each side's backup holds the database's rows, value for value.
    const quint64 held = databaseDigest(::Plain::mainFile());
    // Compared with the digest taken before any backup, so both sides must match the same rows.
    const auto requireBackedUp = [&](const char* side) {
        if (databaseDigest(backup) != held)
            throw std::runtime_error(std::string(side) + " backup does not hold the database's rows value for value");
    };
    const auto [saved, plainSaved] = inTurnWithPlain("データ保存", [&] { ::Plain::backup(backup); }, requireBackedUp);
    // Size of the file the last sample left, in decimal MB: 52,000,000 bytes prints as 52.
    const double megabytes = double(QFileInfo(backup).size()) / 1e6;
    table.addRatio(QStringLiteral("backup by its button, データ保存 (the whole database, %1 MB)").arg(megabytes, 0, 'f', 0),
                   sample(saved.m), sample(plainSaved), 1.5,
                   panel(saved) + QStringLiteral("; plain: the engine's page copy (online backup) into a temporary file, "
                                                 "flushed, renamed; both backups' rows compared with the database's"));
    addFirstPaint(table, QStringLiteral("backup: the progress panel first painted, from the click"), saved.first, saved.m.ms);
    addLongestGap(table, QStringLiteral("the longest the backup went without a paint of the progress panel, from the click"),
                  saved.gap, saved.unanswered);

    // The backup the plain program left in place is the engine's copy of the same
    // database: both restore it.
    // Each restore's rows compared with the backup's, value for value.
    const quint64 backedUp = databaseDigest(backup);
    const auto requireRestored = [&](const char* side) {
        if (databaseDigest(::Plain::mainFile()) != backedUp)
            throw std::runtime_error(std::string(side) + " restore did not put the backup's rows back value for value");
    };
    const auto plainRestore = [&] {
        ::Plain::restore(backup, Schema::mainSql());
    };
    const auto [restored, plainRestored] = inTurnWithPlain("データ復元", plainRestore, requireRestored);
    // Measures the restore function without the button or the lists refilled; the check runs after
    // `measure`, so it stays untimed.
    const auto [restoreAlone, plainAlone] = inTurn(
        runs,
        [&] {
            const Measured m = measure([&] { BuckUpData::Restore(folder); });
            requireRestored("the system's");
            return m;
        },
        [&] {
            const Measured m = measure(plainRestore);
            requireRestored("the plain program's");
            return m;
        });
    table.addRatio(QStringLiteral("restore by its button, 保存データ復元 (a backup of %1 MB: checked, copied, put in place, "
                                  "the lists refilled)")
                       .arg(megabytes, 0, 'f', 0),
                   sample(restored.m), sample(plainRestored), 1.5,
                   panel(restored) + QStringLiteral("; plain: the program's checks (header, objects, integrity, every row "
                                                    "number and value), rows copied into a database made from the schema, "
                                                    "both databases' holdings counted, one commit, renamed; the rows "
                                                    "restored compared with the backup's value for value"));
    table.add(QStringLiteral("restore: check + copy + put in place (BuckUpData::Restore)"), sample(restoreAlone),
              sample(plainAlone), QStringLiteral("the button's work without the lists refilled"));
    addFirstPaint(table, QStringLiteral("restore: the progress panel first painted, from the click"), restored.first,
                  restored.m.ms);
    addLongestGap(table, QStringLiteral("the longest the restore went without a paint of the progress panel, from the click"),
                  restored.gap, restored.unanswered);
    // Removes the backup from the chooser's default folder once both rows are recorded.
    QFile::remove(backup);
}

} // namespace MenuBench
