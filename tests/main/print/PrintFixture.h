#pragma once
// Rows for the report tests, and the small helpers they share.
#include "RecordingCanvas.h"
#include "Clock.h"
#include "Prompter.h"
#include "Refusal.h"
#include "State.h"
#include "TestSupport.h"

#include <QString>
#include <QVariantMap>
#include <vector>

namespace PrintFixture {

// A test folder on the day the tests print: 2024/06/15.
struct PrintFolder : TestFolder {
    PrintFolder() { Clock::setFixed(QDateTime(QDate(2024, 6, 15), QTime(10, 0))); }
};

inline QVariant null() { return QVariant(); }

// An organisation row with the values the reports print; `fields` adds or replaces.
inline qint64 addTeam(const QString& no, const QVariantMap& fields = {})
{
    QVariantMap row{{QStringLiteral("団体番号"), no},
                    {QStringLiteral("団体名"), QStringLiteral("ナギサ水泳クラブ")},
                    {QStringLiteral("略称"), QStringLiteral("ナギサＳＣ")},
                    {QStringLiteral("カナ名"), QStringLiteral("ﾅｷﾞｻSC")},
                    {QStringLiteral("エ長短種"), QStringLiteral("1")},
                    {QStringLiteral("団体費用"), QStringLiteral("5000")},
                    {QStringLiteral("学登録費"), QStringLiteral("1000")},
                    {QStringLiteral("中登録費"), QStringLiteral("2000")},
                    {QStringLiteral("高登録費"), QStringLiteral("3000")},
                    {QStringLiteral("専登録費"), QStringLiteral("3500")},
                    {QStringLiteral("大登録費"), QStringLiteral("4000")},
                    {QStringLiteral("般登録費"), QStringLiteral("5000")},
                    {QStringLiteral("登録管理"), QStringLiteral("0")},
                    {QStringLiteral("代表者"), QStringLiteral("海野太郎")},
                    {QStringLiteral("代表電話"), QStringLiteral("03-1111-2222")},
                    {QStringLiteral("代表郵便"), QStringLiteral("100-0001")},
                    {QStringLiteral("代表住所上"), QStringLiteral("東京都千代田区1-1")},
                    {QStringLiteral("代表住所下"), QStringLiteral("渚ビル3F")},
                    {QStringLiteral("広報者"), QStringLiteral("波田花子")},
                    {QStringLiteral("広報電話"), QStringLiteral("03-3333-4444")},
                    {QStringLiteral("広報郵便"), QStringLiteral("100-0002")},
                    {QStringLiteral("広報住所上"), QStringLiteral("東京都港区2-2")},
                    {QStringLiteral("広報住所下"), QStringLiteral("港ハイツ")},
                    {QStringLiteral("エクスポート日付"), QStringLiteral("2024-04-20 09:00:00")}};
    for (auto it = fields.begin(); it != fields.end(); ++it)
        row[it.key()] = it.value();
    return addRow(QStringLiteral("登録団体情報"), row);
}

// The fields of an athlete of the organisation; `fields` adds or replaces. Names
// and birth dates are made unique from `n` (the table's unique index asks for it).
inline QVariantMap swimmerRow(const QString& team, int n, const QVariantMap& fields = {})
{
    QVariantMap row{{QStringLiteral("団体番号"), team},
                    {QStringLiteral("登録番号"), QStringLiteral("%1").arg(1000000 + n, 7, 10, QLatin1Char('0'))},
                    {QStringLiteral("氏名漢字"), QStringLiteral("選手%1").arg(n, 5, 10, QLatin1Char('0'))},
                    {QStringLiteral("氏名境界"), QStringLiteral("2")},
                    {QStringLiteral("氏名カナ"), QStringLiteral("ｾﾝｼｭ %1").arg(n, 5, 10, QLatin1Char('0'))},
                    {QStringLiteral("選手種目"), QStringLiteral("1     ")},
                    {QStringLiteral("男女性別"), QStringLiteral("1")},
                    {QStringLiteral("生年月日"), QStringLiteral("2010/05/%1").arg(1 + n % 28, 2, 10, QLatin1Char('0'))},
                    {QStringLiteral("選手学種"), QStringLiteral("1")},
                    {QStringLiteral("選手学年"), QStringLiteral("6")},
                    {QStringLiteral("主副登録"), QStringLiteral("1")}};
    for (auto it = fields.begin(); it != fields.end(); ++it)
        row[it.key()] = it.value();
    return row;
}

// An athlete of the organisation (swimmerRow); the new row's SeqNo.
inline qint64 addSwimmer(const QString& team, int n, const QVariantMap& fields = {})
{
    return addRow(QStringLiteral("競技者情報"), swimmerRow(team, n, fields));
}

// The current organisation as the reports find it in the program state.
inline void makeCurrent(const QString& no)
{
    state().CurrentTeamNo = no;
    state().TeamNo = no;
    state().TeamShortName = QStringLiteral("ナギサＳＣ");
}

// A notifier that keeps what it is handed.
struct Notices {
    std::vector<Notice> shown;
    Notifier notifier()
    {
        return [this](const Notice& r) { shown.push_back(r); };
    }
};

// The rows of the lines drawn on a page at this column, in drawing order.
inline std::vector<double> rowsAt(const RecordingCanvas& c, int page, double column)
{
    std::vector<double> out;
    for (const auto& l : c.lines())
        if (l.page == page && qAbs(l.column - column) < 1e-6)
            out.push_back(l.row);
    return out;
}

// The text of the only line at this row and column of a page; a null text when none.
inline QString textOn(const RecordingCanvas& c, int page, double row, double column)
{
    QString out;
    for (const auto& l : c.linesAt(row, column))
        if (l.page == page)
            out = out.isNull() ? l.text : QStringLiteral("<several>");
    return out;
}

inline int newPages(const RecordingCanvas& c)
{
    int n = 0;
    for (auto e : c.events())
        n += e == RecordingCanvas::Event::NewPage;
    return n;
}

inline bool ended(const RecordingCanvas& c)
{
    for (auto e : c.events())
        if (e == RecordingCanvas::Event::EndDoc)
            return true;
    return false;
}

// n half-width blanks.
inline QString sp(int n) { return QString(n, QLatin1Char(' ')); }

} // namespace PrintFixture
