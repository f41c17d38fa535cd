/*
 * Times the opening of the competition-entry screen and counts the athletes it lists, and gives a
 * way to overwrite and later restore some athletes' entries. `open` starts the timer before
 * navigation and stops it once the screen is active and pending events are handled, while a
 * PaintWatch follows every window's painting. It raises any scripted message-box problems, then
 * unloads the screen outside the timing. `HalfEntered` saves the rows it overwrites into the fixed
 * table bench_entries, so only one object can exist at a time: a second CREATE TABLE would fail on
 * the existing table.
 */
#include "EntryBench.h"

#include "PaintWatch.h"

#include "Database.h"
#include "FormEntry2.h"
#include "Forms.h"
#include "MsgBox.h"
#include "Navigation.h"
#include "ScreenIds.h"
#include "State.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <stdexcept>

namespace EntryBench {

Opened open(const QString& teamNo, int& listed)
{
    // Set before navigation, so the screen opens on this organisation.
    state().CurrentTeamNo = teamNo;
    // The window the user opens the screen from.
    QWidget from;
    from.setObjectName(QStringLiteral("EntryBenchFrom"));
    from.resize(800, 600);
    from.show();
    QApplication::setActiveWindow(&from);
    // Lets the show and activation settle before the clock starts.
    QCoreApplication::processEvents();
    Opened out;
    FormEntry2* f = nullptr;
    {
        // The predicate accepts every widget, so a paint of any window counts.
        PaintWatch watch([](QWidget*) { return true; });
        QElapsedTimer t;
        t.start();
        if (!Navigation::open(ScreenId::Entry))
            throw std::runtime_error("the competition-entry screen did not open");
        f = Forms::find<FormEntry2>();
        if (!f)
            throw std::runtime_error("the competition-entry screen is not loaded");
        QApplication::setActiveWindow(f);
        // Kept inside the timing so the shown screen's paint events are handled and counted:
        // 12,500,000 ns becomes 12.5 ms.
        QCoreApplication::processEvents();
        out.ms = double(t.nsecsElapsed()) / 1e6;
        watch.end();
        out.gap = watch.longestGapMs();
        out.unanswered = watch.longestUnansweredMs();
    }
    // Read before the unload, while the list still exists.
    listed = f->List1->model()->rowCount();
    const QStringList problems = MsgBox::scriptProblems();
    if (!problems.isEmpty())
        throw std::runtime_error(problems.join(QLatin1Char('\n')).toStdString());
    // After the timed block, so the unload never adds to `ms`.
    Forms::unload(*f);
    QCoreApplication::processEvents();
    return out;
}

HalfEntered::HalfEntered(const QString& teamNo) : teamNo_(teamNo)
{
    Db db(DbFile::Main);
    // The copy and the overwrite commit together or not at all.
    Transaction tx(db);
    // The entries as they stood, kept beside the table until the object goes.
    db.execute(QStringLiteral("CREATE TABLE bench_entries AS SELECT rowid AS r, 大会申込 AS f, 大会時間 AS t FROM 競技者情報 "
                              "WHERE 団体番号 = :t AND SeqNo % 2 = 0"),
               {{QStringLiteral(":t"), teamNo}});
    // Uses the same WHERE as the copy, so every row overwritten has its old values saved under its
    // rowid.
    db.execute(QStringLiteral("UPDATE 競技者情報 SET 大会申込 = '1 1' || substr('                    ', 1, 19) || '1', "
                              "大会時間 = replace(printf('%024d', 0), '0', '010523') "
                              "WHERE 団体番号 = :t AND SeqNo % 2 = 0"),
               {{QStringLiteral(":t"), teamNo}});
    tx.commit();
}

HalfEntered::~HalfEntered()
{
    Db db(DbFile::Main);
    Transaction tx(db);
    // The correlated subselects take each row's values back by rowid, and only rows listed in
    // bench_entries are touched.
    db.execute(QStringLiteral("UPDATE 競技者情報 SET 大会申込 = (SELECT f FROM bench_entries WHERE r = 競技者情報.rowid), "
                              "大会時間 = (SELECT t FROM bench_entries WHERE r = 競技者情報.rowid) "
                              "WHERE rowid IN (SELECT r FROM bench_entries)"));
    // Dropped so the next HalfEntered can create the table again.
    db.execute(QStringLiteral("DROP TABLE bench_entries"));
    tx.commit();
}

} // namespace EntryBench
