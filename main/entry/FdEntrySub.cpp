#include "FdEntrySub.h"

#include "Database.h"
#include "EntryFlags.h"
#include "ExchangeLayouts.h"
#include "StagedFiles.h"
#include "WorkProgress.h"

#include <QDir>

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

// The athletes of the organisation in stored order; every athlete for an empty number.
Query swimmersOf(Db& db, const QString& teamNo)
{
    Query q(db, teamNo.isEmpty() ? QStringLiteral("SELECT * FROM 競技者情報 ORDER BY rowid")
                                 : QStringLiteral("SELECT * FROM 競技者情報 WHERE 団体番号 = :no ORDER BY rowid"));
    if (!teamNo.isEmpty())
        q.bind(QStringLiteral(":no"), teamNo);
    q.exec();
    return q;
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

const QString kDantai = QStringLiteral("FdEntrySub::FDWriteDantai");
const QString kEntry = QStringLiteral("FdEntrySub::FDEntry");
const QString kRelay = QStringLiteral("FDEntrySub::FDRelay");

} // namespace

ExchangeWriter FDWriteDantai(const QString& folder, const QString& teamNo)
{
    return composed(kDantai, [&] {
        Db db(DbFile::Main);
        Query q(db, teamNo.isEmpty()
                        ? QStringLiteral("SELECT * FROM 登録団体情報 ORDER BY rowid LIMIT 1")
                        : QStringLiteral("SELECT * FROM 登録団体情報 WHERE 団体番号 = :no ORDER BY rowid LIMIT 1"));
        if (!teamNo.isEmpty())
            q.bind(QStringLiteral(":no"), teamNo);
        q.exec();
        ExchangeWriter file(fileIn(folder, ExchangeLayout::TeamFile()));
        file.setColumns(ExchangeLayout::TeamColumns());
        WriteExchangeLine(file, ExchangeLayout::HeaderItems(ExchangeLayout::TeamColumns()));
        if (!q.next())
            throw noCurrentRecord();
        file.setRecord(QStringLiteral("団体番号 %1").arg(q.text(QStringLiteral("団体番号"))));
        WriteExchangeLine(file, ExchangeLayout::EntryFloppyTeamItems(q));
        return file;
    });
}

void AddEntries(EntryCounts& c, const QString& flags, const QString& sex)
{
    const bool man = sex == QLatin1String("1");
    const bool woman = sex == QLatin1String("2");
    for (int k = 1; k <= EntryEvents::kEvents; ++k) {
        if (!EntryFlags::isEntered(flags, k))
            continue;
        const std::size_t i = std::size_t(k - 1);
        ++c.total;
        ++c.all[i];
        if (man)
            ++c.men[i];
        else if (woman)
            ++c.women[i];
    }
    if (EntryFlags::isEntered(flags, EntryEvents::kRelay)) {
        ++c.total;
        ++c.relayAll;
        if (man)
            ++c.relayMen;
        else if (woman)
            ++c.relayWomen;
    }
}

ExchangeWriter FDEntry(const QString& folder, const QString& teamNo, const EntryView& view)
{
    return composed(kEntry, [&] {
        Db db(DbFile::Main);
        const int athletes = swimmerCount(db, teamNo);
        if (view.athletes)
            view.athletes(athletes);
        EntryCounts counts;
        if (view.counts)
            view.counts(counts);
        ExchangeWriter file(fileIn(folder, ExchangeLayout::EntryFile()));
        file.setColumns(ExchangeLayout::EntryColumns());
        WriteExchangeLine(file, ExchangeLayout::HeaderItems(ExchangeLayout::EntryColumns()));
        Query q = swimmersOf(db, teamNo);
        int read = 0;
        while (q.next()) {
            WorkProgress::report(++read, athletes);
            if (!isWritten(q))
                continue;
            file.setRecord(QStringLiteral("団体番号 %1 SeqNo %2 の競技者")
                               .arg(q.text(QStringLiteral("団体番号")), q.text(QStringLiteral("SeqNo"))));
            WriteExchangeLine(file, ExchangeLayout::RowItems(q, QStringLiteral("競技者情報"), ExchangeLayout::EntryColumns()));
            AddEntries(counts, q.text(QStringLiteral("大会申込")), q.text(QStringLiteral("男女性別")));
            if (view.counts)
                view.counts(counts);
        }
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
    StagedFiles staged;
    try {
        for (ComposedFile& f : files) {
            const int file = staged.stage(f.file.path(), f.source);
            staged.write(file, f.file.bytes());
            staged.close(file);
        }
        staged.putInPlace();
    } catch (const AppError& e) {
        const QString source = e.sourceOr(files.isEmpty() ? kDantai : files.first().source);
        throw AppError(e.number(), e.description() + QStringLiteral("\n") + staged.restore(), source);
    }
    staged.keep();
}

Question entryQuestion()
{
    return Question{QStringLiteral("競技会（大会）参加個人データのFDへの書き出しを行いますか？"), MsgBox::YesNo, MsgBox::Information,
                    kTitle};
}

std::optional<Notice> CheckEntries(const QString& teamNo)
{
    bool anySwimmer = false;
    bool anyEntry = false;
    {
        Db db(DbFile::Main);
        Query q = swimmersOf(db, teamNo);
        while (q.next()) {
            anySwimmer = true;
            if (isWritten(q)) {
                anyEntry = true;
                break;
            }
        }
    }
    if (!anySwimmer)
        return notice(QStringLiteral("競技者データはありません。"));
    if (!anyEntry)
        return notice(QStringLiteral("エントリーされている選手データはありません。"));
    return std::nullopt;
}

Notice ExportEntries(const QString& folder, const QString& teamNo, const EntryView& view)
{
    QList<ComposedFile> files;
    files.append({FDWriteDantai(folder, teamNo), kDantai});
    files.append({FDEntry(folder, teamNo, view), kEntry});
    WriteTogether(files);
    return notice(QStringLiteral("競技会（大会）参加個人データのFDへの書き出しを終了しました。"));
}

Question relayQuestion()
{
    return Question{QStringLiteral("競技会（大会）参加リレーデータを作成しますか？"), MsgBox::YesNo, MsgBox::Information, kTitle};
}

Notice noRelays() { return notice(QStringLiteral("リレーエントリーデータはありません。")); }

Notice ExportRelays(const QString& folder, const QString& teamNo)
{
    QList<ComposedFile> files;
    files.append({FDWriteDantai(folder, teamNo), kDantai});
    files.append({FDRelay(folder, teamNo), kRelay});
    WriteTogether(files);
    return notice(QStringLiteral("競技会（大会）参加リレーデータ作成を終了しました。"));
}

} // namespace FdEntrySub
