/*
 * Reads an entry folder's team file and its Rizaruto.csv, then prints the athletes flagged for at
 * least one event. PrintEntryFileList drives the path: it reads the teams and the records, hands
 * the records to FdEntryPrint only when at least one was read, and turns the printed count into a
 * notice. Each reading or printing step raises its failures again under its own source name.
 */
#include "EntryFileList.h"

#include "AppError.h"
#include "EntryLists.h"
#include "ExchangeFile.h"
#include "ExchangeLayouts.h"
#include "MFileManager.h"
#include "ReportLayout.h"

#include <QDir>

using namespace ReportLayout;

namespace FdEntrySub {

qint32 Read_Rizaruto(std::vector<EntryRecord>& records, const QString& path)
{
    try {
        ExchangeReader file(path);
        file.showControlsAsBlanks();   // the entry file is only shown
        file.readLine(14);   // the header line
        qint32 count = 0;
        while (!file.atEnd()) {
            const int line = file.line();
            // The line number is taken before the read, so a bad SeqNo names the line it came
            // from.
            const QList<FieldValue> v = file.readLine(14);
            qint64 seqNo = 0;
            try {
                seqNo = v[2].toWhole(32);
            } catch (const AppError& e) {
                // The error keeps its number; the file's path and line are appended to its
                // description.
                throw AppError(e.number(), QStringLiteral("%1(%2 の %3 行目の SeqNo)")
                                               .arg(e.description(), QDir::toNativeSeparators(file.path()))
                                               .arg(line));
            }
            // 団体番号 becomes a text value and SeqNo the integer read; the other twelve items stay as
            // read.
            records.push_back({v[0], FieldValue::text(v[1].toText()), FieldValue::integer(seqNo), v[3], v[4], v[5], v[6],
                               v[7], v[8], v[9], v[10], v[11], v[12], v[13]});
            ++count;
        }
        return count;
    } catch (const AppError& e) {
        throw e.withSource(QStringLiteral("FdEntrySub::Read_Rizaruto"));
    }
}

int FdEntryPrint(const QString& teamName, const QString& teamCode, const std::vector<EntryRecord>& records,
                 ReportCanvas& c)
{
    try {
        setUp(c, 9);
        ListPaging paging(c, 10, 62, 1, [&](int page) { printLines(c, EntryText::flagListHeader(page, teamName, teamCode)); });
        int number = 0;
        int done = 0;
        for (const EntryRecord& r : records) {
            // Progress counts every record, skipped or not, so it reaches records.size() at the
            // end.
            c.progress(++done, static_cast<int>(records.size()));
            // A Null counts as 24 blanks, an empty item as the empty text: neither holds a "1".
            const QString flags = r.大会申込.isNull() ? QString(24, QLatin1Char(' ')) : r.大会申込.toText();
            // Only printed rows advance `number`, so the count returned excludes records with no
            // event flag.
            if (!flags.contains(QLatin1Char('1')))
                continue;
            const QString registration = r.登録番号.toText();
            const int y = paging.nextRecord();
            printFitted(c, y, 2, QString::number(++number).leftJustified(4, QLatin1Char(' ')), 7);
            // An empty registration number still takes its 7 columns as blanks.
            printFitted(c, y, 7, registration.isEmpty() ? QString(7, QLatin1Char(' ')) : registration, 15);
            printFitted(c, y, 15, r.氏名漢字.toText(), 32);
            printFitted(c, y, 32, EntryText::flagMatrix(flags));
        }
        // With nothing printed no document is ended; the caller reports that no athlete is
        // entered.
        if (number > 0)
            c.endDoc();
        return number;
    } catch (const AppError& e) {
        // The partial document is discarded before the failure is raised again.
        c.abort();
        throw e.withSource(QStringLiteral("FdEntrySub::FdEntryPrint"));
    }
}

Notice PrintEntryFileList(const QString& folder, ReportCanvas& c)
{
    QList<TeamRecord> teams;
    MFileManager::FMReadCSV_Team(teams, QDir(folder).filePath(ExchangeLayout::TeamFile()));
    std::vector<EntryRecord> entries;
    int printed = 0;
    // `printed` stays 0 both when the file holds only its header and when no record has a flag.
    if (Read_Rizaruto(entries, QDir(folder).filePath(QStringLiteral("Rizaruto.csv"))) > 0) {
        const QString name = teams.isEmpty() ? QString() : teams.front().団体名.toText();
        const QString code = teams.isEmpty() ? QString() : teams.front().団体番号;
        printed = FdEntryPrint(name, code, entries, c);
    }
    if (printed == 0)
        return Notice{QStringLiteral("競技会に参加する競技者はいません。"), MsgBox::Information, QString()};
    return Notice{QStringLiteral("競技会申し込み(ｴﾝﾄﾘｰ)ﾃﾞｰﾀ 一覧表 を印刷しました。"), MsgBox::Information, QString()};
}

} // namespace FdEntrySub
