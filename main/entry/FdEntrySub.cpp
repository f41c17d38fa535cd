#include "FdEntrySub.h"

#include "Database.h"
#include "DirectQuery.h"
#include "EntryFlags.h"
#include "ExchangeLayouts.h"
#include "ExchangeRows.h"
#include "ExportRuns.h"
#include "RegistrationCounts.h"
#include "StagedFiles.h"
#include "SwimmerValues.h"
#include "TeamFilter.h"
#include "WorkProgress.h"

#include <QDir>

#include <optional>

namespace FdEntrySub {

namespace {

const QString kTitle = QStringLiteral("KAIRON/Win");

Notice notice(const QString& text) { return Notice{text, MsgBox::Information, kTitle}; }

AppError noCurrentRecord() { return AppError(DbError::NoCurrentRecord, QStringLiteral("カレント レコードがありません。")); }

// An athlete goes to the entry file when it is not transferred out and is entered
// for an event or the relay; a field without a value passes neither test.
bool isWritten(const Query& q)
{
    if (q.isNull(QStringLiteral("異動済み")) || q.text(QStringLiteral("異動済み")) == QLatin1String("1"))
        return false;
    if (q.isNull(QStringLiteral("大会申込")))
        return false;
    return EntryFlags::hasEntry(q.text(QStringLiteral("大会申込")));
}

// The statement of the athletes of the organisation in stored order (every
// athlete for an empty number), read straight from SQLite: the rowid, 異動済み,
// then the given columns; the number is bound as ?1 when it is not empty.
QString swimmerRows(const QString& teamNo, const QStringList& columns)
{
    return QStringLiteral("SELECT rowid, 異動済み, %1 FROM 競技者情報%2 ORDER BY rowid")
        .arg(columns.join(QLatin1Char(',')), teamNo.isEmpty() ? QString() : QStringLiteral(" WHERE 団体番号 = ?1"));
}

void bindTeam(DirectQuery& q, const QString& teamNo)
{
    if (!teamNo.isEmpty())
        q.bind(1, teamNo);
}

// A stored value read as its bytes: a text, or a whole number as its digits
// (which is also the text the database layer gives for it). A real or a blob
// reads otherwise there and is left to the row's general reading.
bool plainValue(const DirectQuery& q, int column)
{
    const DirectQuery::Storage s = q.storage(column);
    return s == DirectQuery::Storage::Text || s == DirectQuery::Storage::Integer || s == DirectQuery::Storage::Null;
}

// Whether a birth date goes out as it is stored: in its stored form "yyyy/mm/dd",
// or none. Any other (the two-digit year of an older record) goes out as every
// path reads it (SwimmerValues::readBirthDate).
bool birthDateAsStored(QByteArrayView date)
{
    const auto digit = [&date](qsizetype at) { return date[at] >= '0' && date[at] <= '9'; };
    return date.isEmpty() || (date.size() == 10 && date[4] == '/' && date[7] == '/' && digit(0) && digit(1) &&
                              digit(2) && digit(3) && digit(5) && digit(6) && digit(8) && digit(9));
}

// The row's items with its birth date as every path reads it.
void readBirthDateItem(QList<FieldValue>& items, qsizetype at)
{
    if (at < 0 || at >= items.size() || !items[at].isText())
        return;
    if (const std::optional<QString> date = SwimmerValues::readBirthDate(items[at].textValue()))
        items[at] = FieldValue::text(*date);
}

// Whether a grade goes out as it is stored: one character, or none. Any other
// (" 1", with a blank the page does not show) goes out as the page shows it.
bool gradeAsStored(QByteArrayView grade) { return grade.size() <= 1; }

// The row's items with its grade as the page shows and saves it: one digit without
// the blanks around it; any other value as stored, for the checks to name.
void readGradeItem(QList<FieldValue>& items, qsizetype at)
{
    if (at < 0 || at >= items.size() || !items[at].isText())
        return;
    if (const QString grade = SwimmerValues::shownGrade(items[at].textValue()); !grade.isEmpty())
        items[at] = FieldValue::text(grade);
}

// The row's items with its registration number as the athlete page shows it.
void shownNumberItem(QList<FieldValue>& items, qsizetype at)
{
    if (at >= 0 && at < items.size() && items[at].isText())
        items[at] = FieldValue::text(SwimmerValues::heldNumber(items[at].textValue()));
}

// Whether the row of a DirectQuery is written, decided on its stored bytes as
// isWritten decides on the row's texts; Unsure when the bytes do not tell it
// plainly (a value stored as a real or a blob, a character beyond ASCII among the
// flags' first positions).
enum class Decision { Skip, Write, Unsure };

Decision decide(const DirectQuery& q, int moved, int flags)
{
    if (!plainValue(q, moved) || !plainValue(q, flags))
        return Decision::Unsure;
    if (q.isNull(moved) || q.utf8(moved) == "1")
        return Decision::Skip;
    if (q.isNull(flags))
        return Decision::Skip;
    const QByteArrayView f = q.utf8(flags);
    bool entered = false;
    for (qsizetype i = 0; i < f.size() && i < EntryEvents::kRelay; ++i) {
        if (quint8(f[i]) >= 0x80)
            return Decision::Unsure;
        entered = entered || f[i] == '1';
    }
    return entered ? Decision::Write : Decision::Skip;
}

int swimmerCount(Db& db, const QString& teamNo)
{
    Query q(db, teamNo.isEmpty() ? QStringLiteral("SELECT COUNT(*) AS n FROM 競技者情報")
                                 : QStringLiteral("SELECT COUNT(*) AS n FROM 競技者情報 WHERE 団体番号 = :no"));
    if (!teamNo.isEmpty())
        q.bind(QStringLiteral(":no"), teamNo);
    q.exec();
    return q.next() ? q.integer(QStringLiteral("n")) : 0;
}

QString fileIn(const QString& folder, const QString& name) { return QDir(folder).filePath(name); }

template <class Compose>
ExchangeWriter composed(const QString& source, Compose&& compose)
{
    try {
        return compose();
    } catch (const AppError& e) {
        throw e.withSource(source);
    }
}

// The box naming the athletes the entry file would hold that lack a kanji name, a
// sex, a birth date, a school category or its grade, or hold a value the athlete
// page refuses (SwimmerValues::missingLine each). The organiser cannot seed an
// athlete without them, so nothing goes out until they are entered.
Notice incompleteNotice(const QStringList& lines)
{
    return Notice{QStringLiteral("漢字氏名、性別、生年月日、学種、学年のいずれかが入力されていないか、"
                                 "競技者登録で受け付けない値の競技者がエントリーされています (%1 名)。\r\n"
                                 "競技者登録で入力してから、もう一度実行してください。")
                          .arg(lines.size()) +
                      SwimmerValues::listedSwimmers(lines),
                  MsgBox::Exclamation, kTitle};
}

// One athlete the entry file would hold named with the values it carries that it
// lacks or the athlete page refuses (SwimmerValues::refusedByPage), or nothing when
// there are none.
// The fields the page's rules read, in the order of `Ruled`'s columns.
const QStringList& ruledFields()
{
    static const QStringList f{QStringLiteral("氏名漢字"), QStringLiteral("氏名境界"), QStringLiteral("男女性別"),
                               QStringLiteral("生年月日"), QStringLiteral("選手学種"), QStringLiteral("選手学年"),
                               QStringLiteral("登録番号"), QStringLiteral("氏名カナ"), QStringLiteral("選手種目"),
                               QStringLiteral("主副登録"), QStringLiteral("旧登番号"), QStringLiteral("機密保護")};
    return f;
}
template <class Column>
using Ruled = std::array<Column, 12>;

template <class Row, class Column>
std::optional<QString> lackingLine(const Row& q, const Ruled<Column>& at)
{
    const auto t = [&](int i) { return q.text(at[size_t(i)]); };
    // The rules of the values the entry file carries: not those of the
    // disciplines, the kind of registration or the password, which it does not.
    const QStringList lacks =
        SwimmerValues::refusedByPage({t(0), t(1), t(2), t(3), t(4), t(5), t(6), t(7), std::nullopt, std::nullopt, t(10), std::nullopt}, true);
    if (lacks.isEmpty())
        return std::nullopt;
    return SwimmerValues::missingLine(t(0), t(2), t(3), lacks);
}

// The same fields by their names.
Ruled<QString> ruledByName()
{
    Ruled<QString> at;
    for (int i = 0; i < 12; ++i)
        at[size_t(i)] = ruledFields()[i];
    return at;
}

const QString kDantai = QStringLiteral("FdEntrySub::FDWriteDantai");
const QString kEntry = QStringLiteral("FdEntrySub::FDEntry");
const QString kRelay = QStringLiteral("FDEntrySub::FDRelay");

} // namespace

ExchangeWriter FDWriteDantai(const QString& folder, const QString& teamNo)
{
    return composed(kDantai, [&] {
        Db db(DbFile::Main);
        Query q = ownTeamQuery(db, QStringLiteral("SELECT * FROM 登録団体情報"), teamNo);
        ExchangeWriter file(fileIn(folder, ExchangeLayout::TeamFile()));
        file.setColumns(ExchangeLayout::TeamColumns());
        WriteExchangeLine(file, ExchangeLayout::HeaderItems(ExchangeLayout::TeamColumns()));
        if (!q.next())
            throw noCurrentRecord();
        const QString number = q.text(QStringLiteral("団体番号"));
        file.setRecord(QStringLiteral("団体番号 %1").arg(number));
        QList<FieldValue> items = ExchangeLayout::EntryFloppyTeamItems(q);
        // The registration counts as the organisation's athletes give them, as
        // every organisation file sends them.
        const RegistrationCounts c = CountRegistrations(db, number).value(number);
        const int counts[] = {c.maleMain, c.femaleMain, c.maleSub, c.femaleSub};
        const qsizetype first = ExchangeLayout::TeamColumns().indexOf(QStringLiteral("男登録数"));
        for (int i = 0; i < 4; ++i)
            items[first + i] = FieldValue::text(QString::number(counts[i]));
        WriteExchangeLine(file, items);
        return file;
    });
}

namespace {

// The adds of one athlete's flags, `entered(k)` telling whether position k holds "1".
template <class EnteredAt>
void addEntries(EntryCounts& c, EnteredAt entered, bool man, bool woman)
{
    for (int k = 1; k <= EntryEvents::kEvents; ++k) {
        if (!entered(k))
            continue;
        const std::size_t i = std::size_t(k - 1);
        ++c.total;
        ++c.all[i];
        if (man)
            ++c.men[i];
        else if (woman)
            ++c.women[i];
    }
    if (entered(EntryEvents::kRelay)) {
        ++c.total;
        ++c.relayAll;
        if (man)
            ++c.relayMen;
        else if (woman)
            ++c.relayWomen;
    }
}

} // namespace

void AddEntries(EntryCounts& c, const QString& flags, const QString& sex)
{
    addEntries(c, [&](int k) { return EntryFlags::isEntered(flags, k); }, sex == QLatin1String("1"),
               sex == QLatin1String("2"));
}

ExchangeWriter FDEntry(const QString& folder, const QString& teamNo, const EntryView& view,
                       const std::function<void(const QByteArray&)>& sink, QStringList* lacking)
{
    return composed(kEntry, [&] {
        Db db(DbFile::Main);
        const int swimmers = swimmerCount(db, teamNo);
        if (view.swimmers)
            view.swimmers(swimmers);
        EntryCounts counts;
        if (view.counts)
            view.counts(counts);
        ExchangeWriter file(fileIn(folder, ExchangeLayout::EntryFile()));
        if (sink)
            file.streamTo(sink);
        const QStringList& columns = ExchangeLayout::EntryColumns();
        file.setColumns(columns);
        WriteExchangeLine(file, ExchangeLayout::HeaderItems(columns));

        // The rowid, 異動済み, then the file's columns (the flags and the sex among them).
        constexpr int kMoved = 1;
        constexpr int kFirst = 2;
        const int flags = kFirst + int(columns.indexOf(QStringLiteral("大会申込")));
        const int sex = kFirst + int(columns.indexOf(QStringLiteral("男女性別")));
        // Asked for them, each athlete written is held to the athlete page's rules in
        // the same pass; the fields the rules read that are not columns of the file
        // (the family name's length among them) are read for them after the file's
        // columns.
        QStringList selected = columns;
        if (lacking)
            for (const QString& field : ruledFields())
                if (!selected.contains(field))
                    selected << field;
        Ruled<int> ruledAt{};
        for (int i = 0; i < int(ruledAt.size()); ++i)
            ruledAt[size_t(i)] = kFirst + int(selected.indexOf(ruledFields()[i]));
        DirectQuery q(db, swimmerRows(teamNo, selected));
        bindTeam(q, teamNo);
        const int birthAt = kFirst + int(columns.indexOf(QStringLiteral("生年月日")));
        const int regNoAt = kFirst + int(columns.indexOf(QStringLiteral("登録番号")));
        const int gradeAt = kFirst + int(columns.indexOf(QStringLiteral("選手学年")));
        ExchangeRowLines lines(QStringLiteral("競技者情報"), columns, kFirst);
        // A row the stored bytes do not settle is read and written as a whole through
        // the database layer, which gives its values' forms and names what fails.
        Query one(db, QStringLiteral("SELECT * FROM 競技者情報 WHERE rowid = :id"));
        const auto generalWay = [&](qint64 rowid) {
            one.bind(QStringLiteral(":id"), rowid).exec();
            if (!one.next() || !isWritten(one))
                return;
            file.setRecord(QStringLiteral("団体番号 %1 SeqNo %2 の競技者")
                               .arg(one.text(QStringLiteral("団体番号")), one.text(QStringLiteral("SeqNo"))));
            QList<FieldValue> items = ExchangeLayout::RowItems(one, QStringLiteral("競技者情報"), columns);
            readBirthDateItem(items, columns.indexOf(QStringLiteral("生年月日")));
            readGradeItem(items, columns.indexOf(QStringLiteral("選手学年")));
            shownNumberItem(items, columns.indexOf(QStringLiteral("登録番号")));
            WriteExchangeLine(file, items);
            if (lacking)
                if (const auto line = lackingLine(one, ruledByName()))
                    *lacking << *line;
            AddEntries(counts, one.text(QStringLiteral("大会申込")), one.text(QStringLiteral("男女性別")));
            if (view.counts)
                view.counts(counts);
        };
        int read = 0;
        while (q.next()) {
            // The count shown a few times a second at most: every 64th athlete will do.
            if ((++read & 63) == 0)
                WorkProgress::report(read, swimmers);
            const Decision d = decide(q, kMoved, flags);
            if (d == Decision::Skip)
                continue;
            if (d == Decision::Unsure || !plainValue(q, sex) || !birthDateAsStored(q.utf8(birthAt)) ||
                !gradeAsStored(q.utf8(gradeAt)) ||
                !SwimmerValues::isShownNumberUtf8(q.utf8(regNoAt)) || !lines.write(file, q)) {
                generalWay(q.integer(0));
                continue;
            }
            if (lacking)
                if (const auto line = lackingLine(q, ruledAt))
                    *lacking << *line;
            const QByteArrayView f = q.utf8(flags);
            const QByteArrayView s = q.utf8(sex);
            addEntries(counts, [&](int k) { return k <= f.size() && f[k - 1] == '1'; }, s == "1", s == "2");
            if (view.counts)
                view.counts(counts);
        }
        WorkProgress::report(read, swimmers);
        file.flush();
        return file;
    });
}

ExchangeWriter FDRelay(const QString& folder, const QString& teamNo)
{
    return composed(kRelay, [&] {
        // No organisation number: no relay team belongs to it.
        if (teamNo.isEmpty())
            throw noCurrentRecord();
        Db db(DbFile::Main);
        Query q(db, QStringLiteral("SELECT * FROM リレーエントリー WHERE 団体番号 = :no ORDER BY rowid"));
        q.bind(QStringLiteral(":no"), teamNo).exec();
        if (!q.next())
            throw noCurrentRecord();
        ExchangeWriter file(fileIn(folder, ExchangeLayout::RelayFile()));
        file.setColumns(ExchangeLayout::RelayColumns());
        WriteExchangeLine(file, ExchangeLayout::HeaderItems(ExchangeLayout::RelayColumns()));
        int teams = 0;
        do {
            WorkProgress::report(++teams, 0);
            file.setRecord(QStringLiteral("団体番号 %1 チーム番号 %2 のリレーチーム")
                               .arg(q.text(QStringLiteral("団体番号")), q.text(QStringLiteral("チーム番号"))));
            WriteExchangeLine(file, ExchangeLayout::RowItems(q, QStringLiteral("リレーエントリー"), ExchangeLayout::RelayColumns()));
        } while (q.next());
        return file;
    });
}

void WriteTogether(QList<ComposedFile>& files)
{
    StagedFiles staged(ExportRuns::RunQuestion());
    staged.writeSet(
        [&] {
            for (ComposedFile& f : files)
                staged.stageWhole(f.file.path(), f.source, f.file.bytes());
        },
        {},
        [&](const AppError& e, const QString& folderLine) {
            const QString source = e.sourceOr(files.isEmpty() ? kDantai : files.first().source);
            return AppError(e.number(), e.description() + QStringLiteral("\n") + folderLine, source);
        });
}

Question entryQuestion()
{
    return Question{QStringLiteral("競技会（大会）参加個人データのFDへの書き出しを行いますか？"), MsgBox::YesNo, MsgBox::Information,
                    kTitle};
}

namespace {

// NothingToWrite's question after the organisation's record was found, on the
// database the caller holds.
std::optional<Notice> nothingToWrite(Db& db, const TeamOnRecord& team)
{
    const QString& teamNo = team.number();
    bool anySwimmer = false;
    bool anyEntry = false;
    DirectQuery q(db, swimmerRows(teamNo, {QStringLiteral("大会申込")}));
    bindTeam(q, teamNo);
    Query one(db, QStringLiteral("SELECT * FROM 競技者情報 WHERE rowid = :id"));
    while (q.next()) {
        anySwimmer = true;
        Decision d = decide(q, 1, 2);
        if (d == Decision::Unsure) {
            one.bind(QStringLiteral(":id"), q.integer(0)).exec();
            d = one.next() && isWritten(one) ? Decision::Write : Decision::Skip;
        }
        if (d == Decision::Write) {
            anyEntry = true;
            break;
        }
    }
    if (!anySwimmer)
        return notice(QStringLiteral("競技者データはありません。"));
    if (!anyEntry)
        return notice(QStringLiteral("エントリーされている選手データはありません。"));
    return std::nullopt;
}

} // namespace

std::optional<Notice> NothingToWrite(const QString& teamNo)
{
    // The entry files carry the current organisation's record: without one there
    // is nothing to write under.
    Db db(DbFile::Main);
    const std::optional<TeamOnRecord> team = TeamOnRecord::find(db, teamNo);
    if (!team)
        return asNotice(TeamOnRecord::refusal(db, teamNo));
    return nothingToWrite(db, *team);
}

namespace {

// Writes both files as ExportEntries does; with `lacking`, the entrants lacking a
// required value are named there as the entry file is composed, and when there
// are any nothing is put in place (the staged files go).
void exportEntries(const QString& folder, const TeamOnRecord& onRecord, const EntryView& view, QStringList* lacking)
{
    const QString& teamNo = onRecord.number();
    // The organisation file is composed first; the entry file then goes to its
    // staged file in blocks as it is composed, so that no export of every athlete
    // is held whole in memory.
    const ExchangeWriter team = FDWriteDantai(folder, teamNo);
    StagedFiles staged(ExportRuns::RunQuestion());
    bool composing = false;
    // Entrants lacking a value: nothing goes in place (the staged files go).
    struct Lacking {};
    try {
        staged.writeSet(
            [&] {
                staged.stageWhole(team.path(), kDantai, team.bytes());
                const int entryFile = staged.stage(fileIn(folder, ExchangeLayout::EntryFile()), kEntry);
                composing = true;
                FDEntry(
                    folder, teamNo, view,
                    [&](const QByteArray& block) {
                        composing = false;
                        staged.write(entryFile, block);
                        composing = true;
                    },
                    lacking);
                composing = false;
                if (lacking && !lacking->isEmpty())
                    throw Lacking{};
                staged.close(entryFile);
            },
            {},
            [&](const AppError& e, const QString& folderLine) {
                // A value the file cannot carry stops the export as it did before any
                // file was written: its message alone, unless the folder could not be
                // put back.
                if (composing && folderLine == StagedFiles::folderUnchanged())
                    return e;
                return AppError(e.number(), e.description() + QStringLiteral("\n") + folderLine, e.sourceOr(kDantai));
            });
    } catch (const Lacking&) {
        staged.restore();
    }
}

Notice exported() { return notice(QStringLiteral("競技会（大会）参加個人データのFDへの書き出しを終了しました。")); }

} // namespace

Notice ExportEntries(const QString& folder, const QString& teamNo, const EntryView& view)
{
    // The record is found once, on the database the export holds to its end: the
    // files are written for that organisation, no other program changing it meanwhile.
    Db db(DbFile::Main);
    const std::optional<TeamOnRecord> team = TeamOnRecord::find(db, teamNo);
    if (!team)
        return asNotice(TeamOnRecord::refusal(db, teamNo));
    exportEntries(folder, *team, view, nullptr);
    return exported();
}

CheckedExport ExportCheckedEntries(const QString& folder, const QString& teamNo, const EntryView& view)
{
    Db db(DbFile::Main);
    const std::optional<TeamOnRecord> team = TeamOnRecord::find(db, teamNo);
    if (!team)
        return {asNotice(TeamOnRecord::refusal(db, teamNo)), false};
    QStringList lacking;
    exportEntries(folder, *team, view, &lacking);
    if (!lacking.isEmpty())
        return {incompleteNotice(lacking), false};
    return {exported(), true};
}

Question relayQuestion()
{
    return Question{QStringLiteral("競技会（大会）参加リレーデータを作成しますか？"), MsgBox::YesNo, MsgBox::Information, kTitle};
}

Notice noRelays() { return notice(QStringLiteral("リレーエントリーデータはありません。")); }

Notice ExportRelays(const QString& folder, const QString& teamNo)
{
    Db db(DbFile::Main);
    const std::optional<TeamOnRecord> team = TeamOnRecord::find(db, teamNo);
    if (!team)
        return asNotice(TeamOnRecord::refusal(db, teamNo));
    QList<ComposedFile> files;
    files.append({FDWriteDantai(folder, team->number()), kDantai});
    files.append({FDRelay(folder, team->number()), kRelay});
    WriteTogether(files);
    return notice(QStringLiteral("競技会（大会）参加リレーデータ作成を終了しました。"));
}

} // namespace FdEntrySub
