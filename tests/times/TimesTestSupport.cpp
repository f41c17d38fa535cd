/*
 * Shared helpers for the times tests: setting up as TOKEI, a folder that also holds the times
 * database, and adding and reading rows in the main and times databases. Athletes and
 * organisations go to the main database through addRow, each athlete named from a counter that
 * lives as long as the test program. Stored rows, CONTEST rows and counts go to and from the times
 * database, and each call opens its own Db. timeString builds the 22-slot registered time text
 * that addSwimmer's time fields take.
 */
#include "TimesTestSupport.h"

#include "Database.h"
#include "Fonts.h"
#include "Guard.h"
#include "MsgBox.h"
#include "Text.h"
#include "TimesDb.h"
#include "TimesScreens.h"

#include <QDir>
#include <QWidget>

namespace {
// Counts every athlete added since the test program started, and no folder resets it, so the
// generated names keep numbering across tests; each is only sure to differ from the others.
int g_swimmer = 0;
} // namespace

void startAsTokei()
{
    Fonts::installSubstitutions();
    Guard::setErrorTitle(TimesDb::title());
    TimesScreens::registerAll();
}

// The base constructor has already put the main and template databases in Data/; this adds the
// times one beside them.
TimesFolder::TimesFolder() { addDatabase(DbFile::Times); }

void addSwimmer(const SwimmerRow& a)
{
    ++g_swimmer;
    addRow(QStringLiteral("競技者情報"),
           {{QStringLiteral("団体番号"), a.team},
            {QStringLiteral("登録番号"), a.regNo},
            {QStringLiteral("氏名漢字"), QStringLiteral("選手%1").arg(g_swimmer)},
            {QStringLiteral("男女性別"), a.sex},
            {QStringLiteral("生年月日"), QStringLiteral("2000/01/01")},
            {QStringLiteral("長水TIME"), a.longTimes},
            {QStringLiteral("短水TIME"), a.shortTimes},
            {QStringLiteral("選手身長"), a.height},
            {QStringLiteral("選手体重"), a.weight}});
}

void addTeam(const QVariant& competitionNo, const QVariant& course)
{
    addRow(QStringLiteral("登録団体情報"),
           {{QStringLiteral("団体番号"), QStringLiteral("01001")},
            {QStringLiteral("大会番号"), competitionNo},
            {QStringLiteral("エ長短種"), course}});
}

// Slot k covers characters (k − 1) × 8 to k × 8 − 1, so {{2, "31.50"}} gives eight blanks, then "
// 31.50", then twenty more blank slots: 176 characters. Keys outside 1 to 22 are ignored.
QString timeString(const QMap<int, QString>& times)
{
    QString s;
    for (int k = 1; k <= 22; ++k)
        s += Text::rightAlign(times.value(k), 8);
    return s;
}

QList<StoredRow> storedRows(const QString& table)
{
    Db db(DbFile::Times);
    // Ordered by KeyNo so that two reads of an unchanged table give equal lists, which the tests
    // compare with ==.
    Query q(db, QStringLiteral("SELECT * FROM \"%1\" ORDER BY KeyNo").arg(table));
    q.exec();
    QList<StoredRow> rows;
    while (q.next()) {
        StoredRow r;
        r.key = q.value(QStringLiteral("KeyNo")).toLongLong();
        r.regNo = q.value(QStringLiteral("登録ＮＯ"));
        r.competitionNo = q.value(QStringLiteral("大会ＮＯ"));
        // Slot s (1 to 4) goes to array index s − 1; TimesDb gives the field names of each slot.
        for (int s = 1; s <= 4; ++s) {
            r.codes[s - 1] = q.value(TimesDb::codeField(s));
            r.times[s - 1] = q.value(TimesDb::timeField(s));
        }
        r.height = q.value(QStringLiteral("選手身長"));
        r.weight = q.value(QStringLiteral("選手体重"));
        rows << r;
    }
    return rows;
}

void addStoredRow(const QString& table, const QVariantMap& fields) { addRow(table, fields, DbFile::Times); }

// KeyNo is the rowid.
qint64 addContest(const QVariantMap& fields) { return addRow(QStringLiteral("CONTEST"), fields, DbFile::Times); }

int timesRowCount(const QString& table)
{
    Db db(DbFile::Times);
    Query q(db, QStringLiteral("SELECT COUNT(*) AS n FROM \"%1\"").arg(table));
    q.exec();
    q.next();
    return q.integer(QStringLiteral("n"));
}

QStringList contestField(const QString& field)
{
    Db db(DbFile::Times);
    Query q(db, QStringLiteral("SELECT \"%1\" AS v FROM CONTEST ORDER BY KeyNo").arg(field));
    q.exec();
    QStringList out;
    while (q.next())
        out << q.text(QStringLiteral("v"));
    return out;
}

QString describe(const StoredRow& r)
{
    // NULL is shown bare and any other value in quotes, so an empty or blank text stays visible in
    // a failure message.
    auto v = [](const QVariant& x) { return x.isNull() ? QStringLiteral("NULL") : QLatin1Char('"') + x.toString() + QLatin1Char('"'); };
    QString s = v(r.regNo) + QLatin1Char(' ') + v(r.competitionNo);
    for (int i = 0; i < 4; ++i)
        s += QStringLiteral(" [%1 %2]").arg(v(r.codes[i]), v(r.times[i]));
    return s + QLatin1Char(' ') + v(r.height) + QLatin1Char(' ') + v(r.weight);
}

void expectNotice(const QString& text, const QString& title)
{
    MsgBox::expect(MsgBox::Expected{text, MsgBox::Exclamation, title, MsgBox::AnsOK});
}
