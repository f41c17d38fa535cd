#include "FloppyLists.h"

#include "AppError.h"
#include "Clock.h"
#include "EntryLists.h"
#include "ExchangeErrors.h"
#include "ExchangeFile.h"
#include "ExchangeLayouts.h"
#include "ReportLayout.h"
#include "SwimmerLists.h"
#include "Text.h"

#include <QDir>

using namespace ReportLayout;

namespace FdLists {

namespace {

bool missing(const FieldValue& v) { return v.isNull() || v.isUnset(); }

// A value as the list prints it: as read, or `blanks` blanks when it has none.
QString shown(const FieldValue& v, int blanks) { return missing(v) ? Text::spaces(blanks) : v.toText(); }

// Runs a list: a failure discards what was drawn and takes the list's source.
template <class Body>
Notice run(ReportCanvas& c, const QString& source, Body&& body)
{
    try {
        return body();
    } catch (const AppError& e) {
        c.abort();
        throw e.withSource(source);
    }
}

// Ends the document when anything was drawn (a file holding only its header
// line draws nothing and starts no print job).
void finish(ReportCanvas& c)
{
    if (c.started())
        c.endDoc();
}

// ---- the athlete list

// The main/sub column: "1" when the code holds a "1", else "2" when it holds a "2".
QString mainOrSub(const FieldValue& v)
{
    const QString code = v.toText();
    if (code.contains(QLatin1Char('1')))
        return QStringLiteral("1");
    if (code.contains(QLatin1Char('2')))
        return QStringLiteral("2");
    return Text::spaces(1);
}

// ---- the entry time list

void timeHeader(ReportCanvas& c, int page, const ReportTeam& team)
{
    printLines(c, {
        {},
        {B{30}, "* * *  競 技 会 申 し 込 み (ｴﾝﾄﾘｰTIME) 一 覧 表  * * *"},
        {B{105}, "PAGE = ", QString::number(page)},
        {B{105}, "日付 : ", dateText()},
        {},
        {B{5}, "登録団体名(NO) : ", team.shortName, "  (", team.no, ")"},
        {B{81}, "種目　＝　自：自由形　　背：背泳ぎ"},
        {B{81}, "　　　　　平：平泳ぎ　　バ：バタフライ"},
        {B{81}, "　　　　　個：個人メドレー"},
        {},
        {" SEQ    競 技 者      性別　学種　　年齢   距離 種  TIME   :   距離 種  TIME   :   距離 種  TIME   :   距離 種  TIME"},
        {B{1}, repeated(QLatin1Char('-'), 120)},
    });
}

} // namespace

Notice PrintSwimmerList(const QString& folder, const ReportTeam& team, ReportCanvas& c)
{
    constexpr int items = 51;
    return run(c, QStringLiteral("FdLists::PrintSwimmerList"), [&] {
        ExchangeReader file(QDir(folder).filePath(ExchangeLayout::SwimmerFile()));
        file.showControlsAsBlanks();
        if (file.atEnd())
            return Notice{QStringLiteral("競技者データはありません。"), MsgBox::Information, QStringLiteral("KAIRON/Win")};
        file.readLine(items);   // the column names
        // How far the file is read shows in the report's window (the count of
        // lines may take a last line break for one more line).
        const int lines = int(file.linesLeftAtMost(items));
        setUp(c, 9);
        ListPaging paging(c, 9, 61, 1, [&](int page) {
            SwimmerListText::printListHeader(c, page, team.name, team.no);
        });
        int number = 0;
        while (!file.atEnd()) {
            const QList<FieldValue> v = file.readLine(items);
            c.progress(number + 1, lines);
            const int y = paging.nextRecord();
            printFitted(c, y, 3, rightAligned(++number, 3), 8);
            printFitted(c, y, 8, shown(v[0], 7), 16);     // 登録番号
            printFitted(c, y, 16, shown(v[6], 0), 31);    // 氏名漢字
            printFitted(c, y, 31, shown(v[9], 1), 36);    // 男女性別
            printFitted(c, y, 36, shown(v[10], 8), 49);   // 生年月日, as written
            printFitted(c, y, 49, shown(v[12], 1), 54);   // 選手学種
            printFitted(c, y, 54, shown(v[11], 1), 61);   // 選手学年
            printFitted(c, y, 61, mainOrSub(v[4]));       // 主副登録
        }
        c.progress(lines, lines);
        finish(c);
        return doneBox(QStringLiteral("競技者登録情報一覧表印刷処理を完了しました。"));
    });
}

QString timeText(const QString& entryTimes, int event)
{
    const QString slot = Text::mid(entryTimes, 6 * event - 5, 6);
    auto part = [&slot](int start, int n) { return Text::mid(slot, start, n); };
    switch (Text::trimHalf(slot).size()) {
    case 0: return Text::spaces(8);
    case 4: return Text::spaces(3) + part(3, 2) + QLatin1Char('.') + part(5, 2);
    case 5: return QLatin1Char(' ') + part(2, 1) + QLatin1Char(':') + part(3, 2) + QLatin1Char('.') + part(5, 2);
    case 6: return part(1, 2) + QLatin1Char(':') + part(3, 2) + QLatin1Char('.') + part(5, 2);
    default: return slot;
    }
}

QString ageText(const QString& birthDate, const QDate& today)
{
    const qsizetype slash = birthDate.indexOf(QLatin1Char('/'));
    if (slash != 2 && slash != 4)
        return Text::spaces(3);
    return EntryText::age(birthDate, today);
}

Notice PrintEntryTimeList(const QString& folder, const ReportTeam& team, ReportCanvas& c, const Notifier& notify)
{
    constexpr int items = 14;
    return run(c, QStringLiteral("FdLists::PrintEntryTimeList"), [&] {
        ExchangeReader file(QDir(folder).filePath(ExchangeLayout::EntryFile()));
        file.showControlsAsBlanks();
        if (file.atEnd())
            return Notice{QStringLiteral("  競技者エントリーの対象となるデータがありません。"), MsgBox::Information,
                           QStringLiteral("KAIRON/Win")};
        file.readLine(items);   // the column names
        // How far the file is read shows in the report's window (the count of
        // lines may take a last line break for one more line).
        const int lines = int(file.linesLeftAtMost(items));
        setUp(c, 9);
        ListPaging paging(c, 9, 62, 1, [&](int page) { timeHeader(c, page, team); });
        const QDate today = Clock::today();
        int number = 0;
        int read = 0;
        while (!file.atEnd()) {
            const int line = file.line();
            const QList<FieldValue> v = file.readLine(items);
            c.progress(++read, lines);
            const FieldValue& flagItem = v[11];
            if (flagItem.isNull())
                throw ExchangeError::make(ExchangeError::InvalidUseOfNull,
                                          QStringLiteral("%1 の %2 行目の大会申込")
                                              .arg(QDir::toNativeSeparators(file.path()))
                                              .arg(line));
            QString flags = flagItem.toText();
            if (flags.isEmpty())
                flags = Text::spaces(24);
            if (!flags.contains(QLatin1Char('1')))
                continue;
            const int y = paging.nextRecord();
            printFitted(c, y, 0, rightAligned(++number, 4), 5);
            printFitted(c, y, 5, v[4].toText(), 18);     // 氏名漢字
            printFitted(c, y, 18, v[7].toText(), 23);    // 男女性別
            printFitted(c, y, 23, v[10].toText(), 28);   // 選手学種
            printFitted(c, y, 28, ageText(v[8].toText(), today), 32);
            const FieldValue& times = v[12];
            int entries = 0;
            const QString entryLine = EntryText::entriesLine(
                flags, [&times](int k) { return times.isNull() ? Text::spaces(8) : timeText(times.toText(), k); }, &entries);
            if (entries <= 4)
                printFitted(c, y, 32, entryLine);
            else
                notify(plainBox(QStringLiteral(" 競技者エントリー数が　４　エントリー以上ある者がいます")));
        }
        c.progress(lines, lines);
        finish(c);
        return doneBox(QStringLiteral("競技会申込み(ｴﾝﾄﾘｰTIME)印刷処理を完了しました。"));
    });
}

} // namespace FdLists
