#include "MenuKit.h"

#include "Baselines.h"
#include "BenchTable.h"

#include "Clock.h"
#include "Database.h"
#include "FolderChooser.h"
#include "FormTMENU.h"
#include "MsgBox.h"
#include "State.h"

#include <QComboBox>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <iterator>

namespace MenuBench {

namespace {

// The organisation's rows (every row for the empty number), as a condition on
// 団体番号 with its value bound once.
QString ofTeam(const QString& team) { return team.isEmpty() ? QStringLiteral("1") : QStringLiteral("団体番号 = :t"); }

// The stamps of a submission taken off the athletes the page lists and their
// organisation rows.
void unstamp(const QString& team)
{
    Db db(DbFile::Main);
    const QVariantMap values = team.isEmpty() ? QVariantMap{} : QVariantMap{{QStringLiteral(":t"), team}};
    db.execute(QStringLiteral("UPDATE 登録団体情報 SET 申請ステータス = 0, エクスポート日付 = NULL WHERE ") + ofTeam(team), values);
    db.execute(QStringLiteral("UPDATE 競技者情報 SET 申請ステータス = 0, エクスポート日付 = NULL WHERE 異動済み <> '1' AND ") +
                   ofTeam(team),
               values);
}

// Every athlete the page lists carries a submission's stamp.
void requireStamped(const QString& team)
{
    Db db(DbFile::Main);
    Query q(db, QStringLiteral("SELECT COUNT(*) AS n FROM 競技者情報 WHERE 異動済み <> '1' "
                               "AND (エクスポート日付 IS NULL OR 申請ステータス <> 1) AND ") +
                    ofTeam(team));
    if (!team.isEmpty())
        q.bind(QStringLiteral(":t"), team);
    q.exec();
    if (!q.next() || q.integer(QStringLiteral("n")) != 0)
        throw std::runtime_error("the registration export left athletes unstamped");
}


} // namespace

void registrationPage(const Setup& s, const QString& label, const QString& team)
{
    BenchTable& table = *s.table;
    const int runs = table.runs();
    state().CurrentTeamNo = team;

    // Opening the menu beside the plain read of its lists' columns, in turn.
    std::vector<double> openPaints, openGaps;
    std::vector<ListRow> shown;
    const auto [open, plainOpen] = inTurn(
        runs,
        [&] {
            const Opened o = openMenuWatched();
            closeMenu();
            openPaints.push_back(o.firstPaint);
            openGaps.push_back(o.gap);
            return o.m;
        },
        [&] { return measure([&] { shown = plainLists(team); }); });
    table.addLimit(QStringLiteral("opening the system menu, from the click to the menu painted with its lists filled (%1)")
                       .arg(label),
                   sample(open), sample(plainOpen), 1000, QStringLiteral("< 1 s"),
                   QStringLiteral("plain: the lists' columns read"));
    addFirstPaint(table, QStringLiteral("the system menu first painted, from the click (%1)").arg(label),
                  medianFirstPaint(openPaints), open.ms);
    addLongestGap(table,
                  QStringLiteral("opening the system menu: the longest the menu went without a paint, from the click to "
                                 "its lists filled (%1)")
                      .arg(label),
                  longest(openGaps));

    FormTMENU& menu = openMenu();
    std::vector<ListRow> chosen;
    const auto plainMove = [&](std::vector<ListRow>& from, std::vector<ListRow>& to) {
        return measure([&] {
            to.reserve(to.size() + from.size());
            for (ListRow& r : from)
                to.push_back(std::move(r));
            from.clear();
        });
    };
    // ▶▶ and ◀◀ in turn with the plain moves: each side moves every athlete over
    // and back in its turn.
    std::vector<Measured> alls, backs, plainAlls, plainBacks;
    const auto own = [&] {
        alls.push_back(clickPainted(menu, "btnAll").m);
        backs.push_back(clickPainted(menu, "btnReAll").m);
        return alls.back();
    };
    const auto plainSide = [&] {
        plainAlls.push_back(plainMove(shown, chosen));
        plainBacks.push_back(plainMove(chosen, shown));
        return plainAlls.back();
    };
    inTurn(runs, own, plainSide);
    const Measured all = medianOf(alls), back = medianOf(backs), plainAll = medianOf(plainAlls),
                   plainBack = medianOf(plainBacks);
    table.addLimit(QStringLiteral("▶▶ every athlete to the submission list, until painted (%1)").arg(label), sample(all),
                   sample(plainAll), 500, QStringLiteral("< 0.5 s"), QStringLiteral("plain: a linear append"));
    table.add(QStringLiteral("◀◀ every athlete back, until painted (%1)").arg(label), sample(back), sample(plainBack),
              QStringLiteral("plain: a linear append"));

    // The condition 未提出: every athlete not yet exported, in turn with the plain
    // program's same test over the rows.
    auto& condition = control<QComboBox>(menu, "cmbTouroku");
    std::vector<double> conditionGaps;
    const auto [move, plainCondition] = inTurn(
        runs,
        [&] {
            condition.setEditText(QStringLiteral("未提出"));
            MsgBox::expectAny(MsgBox::AnsOK);
            const Opened c = clickPainted(menu, "cmdZyoken");
            MsgBox::scriptBegin();
            click(menu, "btnReAll");
            conditionGaps.push_back(c.gap);
            return c.m;
        },
        [&] {
            shown = plainLists(team);
            chosen.clear();
            return measure([&] {
                // The newest export date, which the button looks up on every click.
                Plain p;
                sqlite3_stmt* newest = p.prepare("SELECT エクスポート日付 FROM 競技者情報 WHERE エクスポート日付 IS NOT NULL "
                                                 "ORDER BY エクスポート日付 DESC LIMIT 1");
                volatile bool found = sqlite3_step(newest) == SQLITE_ROW;
                (void)found;
                sqlite3_finalize(newest);
                const auto moved =
                    std::stable_partition(shown.begin(), shown.end(), [](const ListRow& r) { return !r[8].empty(); });
                chosen.insert(chosen.end(), std::make_move_iterator(moved), std::make_move_iterator(shown.end()));
                shown.erase(moved, shown.end());
            });
        });
    chosen.clear();
    table.add(QStringLiteral("condition move 未提出, until painted (%1)").arg(label), sample(move), sample(plainCondition),
              QStringLiteral("plain: the newest export date looked up, the same test over the rows"));
    addLongestGap(table,
                  QStringLiteral("condition move 未提出: the longest the menu went without a paint, from the click to the "
                                 "result painted (%1)")
                      .arg(label),
                  longest(conditionGaps));

    // With no organisation current the submission is refused (there is no
    // organisation record to send the athletes under): it is measured for an
    // organisation only.
    if (team.isEmpty()) {
        shown.clear();
        closeMenu();
        return;
    }

    // The registration submission by its button, every athlete chosen. Both sides
    // stamp athletes not stamped yet: the stamps are taken off before each sample
    // (not timed), so that every sample writes the stamp of every athlete.
    click(menu, "btnAll");
    const QString floppy = FolderChooser::defaultFolder();
    const QString plainFolder = QDir(s.outDir).filePath(QStringLiteral("plain-submission"));
    QDir().mkpath(plainFolder);
    std::vector<double> submitPaints, submitGaps;
    const auto [submit, plainSubmit] = inTurn(
        runs,
        [&] {
            unstamp(team);
            MsgBox::expectAny(MsgBox::AnsOK);
            const Opened c = clickPainted(menu, "登録データ作成");
            MsgBox::scriptBegin();
            requireStamped(team);
            submitPaints.push_back(c.firstPaint);
            submitGaps.push_back(c.gap);
            return c.m;
        },
        [&] {
            unstamp(team);
            const Measured m = measure([&] {
                ::Plain::registrationSubmission(plainFolder, team, Clock::today().toString(QStringLiteral("yyyy-MM-dd")),
                                                Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
            });
            requireStamped(team);
            return m;
        });
    // Both wrote from the same rows, unstamped before each: the same bytes.
    for (const QString& name : {QStringLiteral("KrnVerDat.txt"), QStringLiteral("Teamdt.csv"), QStringLiteral("Krnmerdt.csv")}) {
        QFile own(QDir(floppy).filePath(name)), plain(QDir(plainFolder).filePath(name));
        if (!own.open(QIODevice::ReadOnly) || !plain.open(QIODevice::ReadOnly) || own.readAll() != plain.readAll())
            throw std::runtime_error("the plain registration export's " + name.toStdString() + " differs from the system's");
    }
    table.addRatio(QStringLiteral("registration export by its button, 実　行, from the click to the result painted (%1)").arg(label),
                   sample(submit), sample(plainSubmit), 1.5,
                   QStringLiteral("plain: the same three files byte for byte (checked), each under a temporary name, "
                                  "flushed, renamed, the folder flushed; the rows stamped in one commit; the stamps taken "
                                  "off before each sample"));
    addFirstPaint(table, QStringLiteral("registration export: the menu first painted after 実　行, from the click (%1)").arg(label),
                  medianFirstPaint(submitPaints), submit.ms);
    addLongestGap(table,
                  QStringLiteral("registration export: the longest the menu went without a paint, from the click to the "
                                 "result painted (%1)")
                      .arg(label),
                  longest(submitGaps));
    shown.clear();
    closeMenu();
}

} // namespace MenuBench
