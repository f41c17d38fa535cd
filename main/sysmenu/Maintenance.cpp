#include "Maintenance.h"

#include "KanjiName.h"

#include "DANINIT.h"
#include "Database.h"
#include "FieldChecks.h"
#include "InstallationOwner.h"
#include "Messages.h"
#include "State.h"
#include "SwimmerValues.h"
#include "TeamFilter.h"
#include "Text.h"

#include <QList>
#include <vector>

namespace {

const QString kWorking = QStringLiteral("　処理中です。　　しばらくお待ち下さい。");

int tell(const Prompter& ask, const QString& text, MsgBox::Icon icon, const QString& title)
{
    return ask ? ask(Question{text, MsgBox::OK, icon, title}) : int(MsgBox::AnsOK);
}

void show(const MaintenanceView& v, const QString& status)
{
    if (v.status)
        v.status(status);
}

void showTotal(const MaintenanceView& v, int total)
{
    if (v.total)
        v.total(total);
}

void showStep(const MaintenanceView& v, const MaintenanceStep& s)
{
    if (v.step)
        v.step(s);
}

// The same error raised again under the procedure's name.
[[noreturn]] void raise(const AppError& e, const QString& source) { throw e.withSource(source); }

// Shows that `done` of `total` athletes have been handled.
void showDone(const MaintenanceView& v, int done, int total)
{
    MaintenanceStep s;
    s.done = done;
    s.total = total;
    showStep(v, s);
}

// Runs the work on the main database in one transaction. A failure rolls it back,
// runs `undo`, clears the status line and is raised again under the procedure's name.
template <class Work>
void inOneTransaction(const MaintenanceView& view, const QString& source, Work&& work,
                      const std::function<void()>& undo = {})
{
    try {
        Db db(DbFile::Main);
        Transaction tx(db);
        work(db);
        tx.commit();
    } catch (const AppError& e) {
        if (undo)
            undo();
        show(view, QString());
        raise(e, source);
    }
}

// The refusal of a work from a log-in that may not run it, told; true when told.
bool refusedTold(const std::optional<Refusal>& refusal, const Prompter& ask)
{
    if (!refusal)
        return false;
    tell(ask, refusal->text, refusal->icon, refusal->title);
    return true;
}

// The question of a work that would take more than one organisation's athletes
// (the empty number): whose athletes it changes, asked before anything is read.
// Yes lets it run; a work of one organisation's athletes asks nothing here.
bool everyTeamAgreed(const QString& teamNo, const QString& work, const Prompter& ask)
{
    if (!teamNo.isEmpty() || !ask)
        return true;
    return ask(Question{GAKUNENC::targetText(teamNo) + QStringLiteral("の") + work + QStringLiteral("します。") +
                            QLatin1Char('\r') + QStringLiteral("処理を実行しますか ？  "),
                        MsgBox::YesNo, MsgBox::Question, warningBoxTitle()}) == MsgBox::AnsYes;
}

} // namespace

// ---- entry clearing ------------------------------------------------------------------

namespace ENTRINIT {

QString question(const QString& teamNo)
{
    return QStringLiteral(" 登録全データのクリアー処理ボタンが押されました。 ") + QLatin1Char('\r') +
           GAKUNENC::targetText(teamNo) + QStringLiteral("のエントリーを初期化します。") + QLatin1Char('\r') +
           QStringLiteral("処理を実行しますか ？  ");
}

QString failureText() { return QStringLiteral("  システムに異常が発生しました内容を確認して下さい。"); }

QString everyTeamWork() { return QStringLiteral("エントリー初期化（全ての団体の競技者）"); }

RunOutcome ClearAllEntries(const QString& teamNo, std::optional<qint64> provedRow, const Prompter& ask,
                           const MaintenanceView& view)
{
    const int answer =
        ask ? ask(Question{question(teamNo), MsgBox::YesNo, MsgBox::Question, warningBoxTitle()}) : int(MsgBox::AnsYes);
    if (answer != MsgBox::AnsYes)
        return {RunEnd::Declined, answer};

    show(view, QStringLiteral("　処理中です。しばらくお待ち下さい。"));
    int total = 0;
    int entries = 0;
    // Asked at the work, on the database it holds: its error is the run's failure.
    std::optional<Refusal> refused;
    try {
        Db db(DbFile::Main);
        Transaction tx(db);
        if (teamNo.isEmpty())
            refused = notInstallationOwner(db, provedRow, everyTeamWork());
        if (!refused) {
            struct Row {
                QVariant rowid;
                QString flags;
            };
            std::vector<Row> rows;
            {
                Query q = teamQuery(db, QStringLiteral("SELECT rowid AS r, 大会申込 FROM 競技者情報"), teamNo,
                                    QStringLiteral("ORDER BY rowid"));
                while (q.next())
                    rows.push_back({q.value(QStringLiteral("r")), q.text(QStringLiteral("大会申込"))});
            }
            total = int(rows.size());
            if (total >= 1) {
                showTotal(view, total);
                Query blank(db, QStringLiteral("UPDATE 競技者情報 SET 大会申込 = :flags WHERE rowid = :r"));
                int done = 0;
                for (const Row& row : rows) {
                    ++done;
                    // A Null, empty or blank field holds no entry and is left as it is.
                    if (!Text::trim(row.flags).isEmpty()) {
                        for (int i = 0; i < 24 && i < row.flags.size(); ++i)
                            if (row.flags[i] == QLatin1Char('1'))
                                ++entries;
                        blank.bind(QStringLiteral(":flags"), Text::spaces(24)).bind(QStringLiteral(":r"), row.rowid).exec();
                    }
                    MaintenanceStep s;
                    s.done = done;
                    s.total = total;
                    s.entries = entries;
                    showStep(view, s);
                }
            }
            tx.commit();
        }
    } catch (const AppError& e) {
        // The run is rolled back; the entry clearing reports every failure with its
        // own text, followed by what happened.
        const int failureAnswer = tell(ask, failureText() + QLatin1Char('\r') + e.description(), MsgBox::Exclamation,
                                       warningBoxTitle());
        show(view, QString());
        return {RunEnd::Failed, failureAnswer};
    }
    if (refused) {
        tell(ask, refused->text, refused->icon, refused->title);
        show(view, QString());
        return {RunEnd::Refused, answer};
    }

    if (total < 1) {
        tell(ask, QStringLiteral(" 対象とする競技者のデータは、０件です。  "), MsgBox::NoIcon, QString());
        show(view, QStringLiteral("システムの初期化処理は終了しました。"));
        return {RunEnd::NoRows, answer};
    }
    if (view.finished)
        view.finished(entries);
    show(view, QStringLiteral("システムの初期化処理は終了しました。　"));
    return {RunEnd::Done, answer};
}

} // namespace ENTRINIT

// ---- system initialisation --------------------------------------------------------------

namespace SYSTMINIT {

QString question() { return QStringLiteral("システム初期化ボタンが押されました。データベースを初期化しますか？"); }

QString workName() { return QStringLiteral("システムファイル初期化"); }

RunOutcome InitializeDatabase(std::optional<qint64> provedRow, const Prompter& ask, const MaintenanceView& view)
{
    // Every organisation's record and athletes go: the installation's own
    // organisation's work alone.
    if (refusedTold(notInstallationOwner(provedRow, workName()), ask))
        return {RunEnd::Refused, std::nullopt};
    ProgramState& st = state();
    show(view, kWorking);
    const QString teamNoBefore = st.CurrentTeamNo;
    std::optional<qint64> freshRow;
    int total = 0;
    inOneTransaction(view, QStringLiteral("SYSTMINIT::InitializeDatabase"), [&](Db& db) {
        db.execute(QStringLiteral("DELETE FROM 登録団体情報"));
        // Joins this transaction.
        CreateDefaultTeamRecord();
        freshRow = installationOwnRow(db);
        db.execute(QStringLiteral("DELETE FROM リレーエントリー"));

        std::vector<QVariant> swimmers;
        {
            Query q(db, QStringLiteral("SELECT rowid AS r FROM 競技者情報 ORDER BY rowid"));
            q.exec();
            while (q.next())
                swimmers.push_back(q.value(QStringLiteral("r")));
        }
        total = int(swimmers.size());
        if (total > 0) {
            showTotal(view, total);
            Query del(db, QStringLiteral("DELETE FROM 競技者情報 WHERE rowid = :r"));
            int done = 0;
            for (const QVariant& r : swimmers) {
                del.bind(QStringLiteral(":r"), r).exec();
                showDone(view, ++done, total);
            }
        }
    }, [&] { st.CurrentTeamNo = teamNoBefore; });
    st.CurrentTeamNo = QString();
    // The installation's own organisation ran it: the fresh record, the one
    // organisation there is now, is the one its log-in works for.
    st.ProvedTeamRow = freshRow;

    if (total == 0) {
        const int answer = tell(ask, QStringLiteral(" 初期化対象の競技者の登録データは、０件です。  "),
                                MsgBox::Exclamation, warningBoxTitle());
        show(view, QStringLiteral("システムの初期化処理は終了しました。"));
        return {RunEnd::NoRows, answer};
    }
    show(view, QStringLiteral("システムの初期化処理は終了しました。　"));
    const int answer =
        tell(ask, QStringLiteral("  システムの初期化処理が完了しました。　"), MsgBox::Exclamation, warningBoxTitle());
    return {RunEnd::Done, answer};
}

} // namespace SYSTMINIT

// ---- bulk grade update ------------------------------------------------------------------

namespace GAKUNENC {

RunEnd UpdateAllGrades(const QString& teamNo, std::optional<qint64> provedRow, const Prompter& ask,
                       const MaintenanceView& view)
{
    if (refusedTold(everyTeamRefusal(teamNo, provedRow, QStringLiteral("学年一括更新")), ask))
        return RunEnd::Refused;
    if (!everyTeamAgreed(teamNo, QStringLiteral("学年を更新"), ask))
        return RunEnd::Declined;
    show(view, kWorking);
    int total = 0;
    int skipped = 0;
    inOneTransaction(view, QStringLiteral("GAKUNENC::UpdateAllGrades"), [&](Db& db) {
        struct Row {
            QVariant rowid;
            QString birth, category, grade;
        };
        std::vector<Row> rows;
        {
            Query q = teamQuery(db, QStringLiteral("SELECT rowid AS r, 生年月日, 選手学種, 選手学年 FROM 競技者情報"),
                                teamNo, QStringLiteral("ORDER BY rowid"));
            // The birth date as every other path reads it (a two-digit year with its
            // century, the blanks around it left out).
            while (q.next())
                rows.push_back({q.value(QStringLiteral("r")), SwimmerValues::birthDate(q.text(QStringLiteral("生年月日"))),
                                q.text(QStringLiteral("選手学種")), q.text(QStringLiteral("選手学年"))});
        }
        total = int(rows.size());
        if (total > 0) {
            showTotal(view, total);
            Query save(db, QStringLiteral("UPDATE 競技者情報 SET 選手学種 = :c, 選手学年 = :g WHERE rowid = :r"));
            int done = 0;
            for (Row& row : rows) {
                // Without a birth date that reads as a date (a transfer import can
                // store one that does not) no grade can be worked out: the athlete
                // keeps the one stored.
                if (CheckBirthDate(row.birth)) {
                    ++skipped;
                } else {
                    DeriveSchoolGrade(row.birth, row.category, row.grade);
                    // Written also when unchanged: a Null grade becomes the empty text.
                    save.bind(QStringLiteral(":c"), row.category)
                        .bind(QStringLiteral(":g"), row.grade.isNull() ? QString(QLatin1String("")) : row.grade)
                        .bind(QStringLiteral(":r"), row.rowid)
                        .exec();
                }
                showDone(view, ++done, total);
            }
        }
    });

    if (total == 0) {
        tell(ask, QStringLiteral("競技者情報データはありません。"), MsgBox::Exclamation, warningBoxTitle());
        show(view, QString());
        return RunEnd::NoRows;
    }
    QString finished = QStringLiteral("　処理中は終了しました。　　　");
    if (skipped > 0)
        finished += QStringLiteral("生年月日に誤りのある ") + QString::number(skipped) + QStringLiteral(" 件は更新していません。");
    show(view, finished);
    return RunEnd::Done;
}

QString targetText(const QString& teamNo)
{
    if (teamNo.isEmpty())
        return QStringLiteral("対象：全ての団体の競技者");
    QString name;
    {
        Db db(DbFile::Main);
        Query q = ownTeamQuery(db, QStringLiteral("SELECT 団体名 FROM 登録団体情報"), teamNo);
        if (q.next())
            name = Text::trim(q.text(QStringLiteral("団体名")));
    }
    const QString no = Text::trim(teamNo);
    return name.isEmpty() ? QStringLiteral("対象：団体番号 %1 の競技者").arg(no)
                          : QStringLiteral("対象：団体番号 %1　%2 の競技者").arg(no, name);
}

} // namespace GAKUNENC

// ---- bulk name re-formatting ------------------------------------------------------------

namespace NAMEDATR {

QString ReformatKanjiName(const QString& storedName, const QString& boundary)
{
    const QString name = Text::trim(storedName);
    const int b = Text::wholeVal(boundary).value_or(0);
    // Without a family-name length the split is unknown: the name stays as it is.
    if (b <= 0)
        return name;
    // The split of the stored name, taken at the layout's gap where the boundary
    // cuts inside a part.
    const KanjiNameParts parts = SplitKanjiName(storedName, boundary);
    const QString& family = parts.family;
    const QString& given = parts.given;
    const qsizetype length = family.toUcs4().size() + given.toUcs4().size();
    const QChar blank(0x3000);
    switch (length) {
    case 0:
    case 1: return name;
    case 2: return family + QString(3, blank) + given;
    case 3: return family + QString(2, blank) + given;
    case 4: return family + blank + given;
    default: return family + given;
    }
}

RunEnd ReformatAllKanjiNames(const QString& teamNo, std::optional<qint64> provedRow, const Prompter& ask,
                             const MaintenanceView& view)
{
    if (refusedTold(everyTeamRefusal(teamNo, provedRow, QStringLiteral("氏名一括編集")), ask))
        return RunEnd::Refused;
    if (!everyTeamAgreed(teamNo, QStringLiteral("氏名（漢字）を一括編集"), ask))
        return RunEnd::Declined;
    const QString source = QStringLiteral("NAMEDATR::ReformatAllKanjiNames");
    show(view, kWorking);
    int total = 0;
    inOneTransaction(view, source, [&](Db& db) {
        struct Row {
            QVariant rowid, seqNo;
            QVariant kanji;
            QString boundary, kana;
        };
        std::vector<Row> rows;
        {
            Query q = teamQuery(db, QStringLiteral("SELECT rowid AS r, SeqNo, 氏名漢字, 氏名境界, 氏名カナ FROM 競技者情報"),
                                teamNo, QStringLiteral("ORDER BY rowid"));
            while (q.next())
                rows.push_back({q.value(QStringLiteral("r")), q.value(QStringLiteral("SeqNo")),
                                q.value(QStringLiteral("氏名漢字")), q.text(QStringLiteral("氏名境界")),
                                q.text(QStringLiteral("氏名カナ"))});
        }
        total = int(rows.size());
        if (total > 0) {
            showTotal(view, total);
            // The boundary goes with the name when the split was taken at the
            // layout's gap instead of the stored boundary (SplitKanjiName).
            Query save(db, QStringLiteral("UPDATE 競技者情報 SET 氏名漢字 = :n, 氏名編集 = :n2, "
                                          "氏名境界 = COALESCE(:b, 氏名境界) WHERE rowid = :r"));
            int done = 0;
            for (const Row& row : rows) {
                const QString before = row.kanji.isNull() ? QString() : row.kanji.toString();
                const QString after = ReformatKanjiName(before, row.boundary);
                const int stored = Text::wholeVal(row.boundary).value_or(0);
                const int taken = stored > 0 ? KanjiBoundary(before, row.boundary) : stored;
                const QVariant boundary = taken != stored ? QVariant(QString::number(taken))
                                                          : QVariant(QMetaType(QMetaType::QString));
                // A missing name stays missing (two missing names never collide).
                const QVariant written = row.kanji.isNull() && after.isEmpty() ? QVariant(QMetaType(QMetaType::QString))
                                                                               : QVariant(after);
                try {
                    save.bind(QStringLiteral(":n"), written)
                        .bind(QStringLiteral(":n2"), written)
                        .bind(QStringLiteral(":b"), boundary)
                        .bind(QStringLiteral(":r"), row.rowid)
                        .exec();
                } catch (const AppError& e) {
                    if (e.number() != DbError::DuplicateKey)
                        throw;
                    throw AppError(
                        e.number(),
                        QStringLiteral("競技者「%1」（SeqNo %2）の氏名を「%3」にすると、氏名・性別・生年月日が同じ競技者と"
                                       "重複します。\n氏名の一括編集を中止しました。データは変更されていません。")
                            .arg(Text::trim(before), row.seqNo.toString(), after),
                        source);
                }
                MaintenanceStep s;
                s.done = ++done;
                s.total = total;
                s.kanjiBefore = before;
                s.kanjiAfter = after;
                s.kana = row.kana;
                showStep(view, s);
            }
        }
    });

    if (total == 0) {
        tell(ask, QStringLiteral("　対象となる競技者が存在しません。　"), MsgBox::Exclamation, warningBoxTitle());
        show(view, QString());
        return RunEnd::NoRows;
    }
    show(view, QStringLiteral("　処理は終了しました。　　　"));
    return RunEnd::Done;
}

} // namespace NAMEDATR

// ---- athlete count ----------------------------------------------------------------------

QString noSwimmersText() { return QStringLiteral(" 登録（入力）されている競技者登録情報がありません。　"); }

SwimmerCount CountSwimmersBySex(const QString& teamNo)
{
    SwimmerCount c;
    Db db(DbFile::Main);
    Query q = teamQuery(db, QStringLiteral("SELECT 男女性別 FROM 競技者情報"), teamNo);
    while (q.next()) {
        ++c.rows;
        const QString sex = q.text(QStringLiteral("男女性別"));
        if (sex == QLatin1String("1"))
            ++c.men;
        else if (sex == QLatin1String("2"))
            ++c.women;
    }
    return c;
}
