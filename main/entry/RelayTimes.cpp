#include "RelayTimes.h"

#include "RelayCodes.h"
#include "Text.h"

#include <QStringList>

namespace {

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// The 8-character seconds form of a time under a minute: the seconds without a
// leading zero, the point and the hundredths, right-aligned.
QString secondsForm(const QString& seconds, const QString& hundredths)
{
    const QString s = seconds.startsWith(QLatin1Char('0')) ? seconds.mid(1) : seconds;
    return Text::rightAlign(s + QLatin1Char('.') + hundredths, 8);
}

// The relay limits: per row five 8-character slots, for 100, 200, 400, 800 and 1500 m.
struct LimitRow {
    bool men;
    bool longCourse;
    bool free;
    const char* limits;
};
constexpr LimitRow kLimits[] = {
    {true, true, true, "   20.00   45.85 1:41.00 3:40.30 6:00.00"},
    {true, true, false, "   25.00   51.80 1:49.44 3:40.30 6:00.00"},
    {true, false, true, "   22.00   44.83 1:40.33 3:00.00 6:00.00"},
    {true, false, false, "   24.00   48.92 1:49.25 3:10.00 6:00.00"},
    {false, true, true, "   25.00   52.18 1:51.53 4:01.49 8:00.00"},
    {false, true, false, "   25.00   58.02 2:02.08 4:01.00 8:00.00"},
    {false, false, true, "   25.00   52.62 1:50.00 3:20.00 6:20.00"},
    {false, false, false, "   23.00   56.25 1:58.81 3:20.00 6:20.00"},
};

} // namespace

bool NormalizeRelayTime(QString& time)
{
    const QString typed = Text::trimHalf(time);
    if (typed.isEmpty())
        return false;
    auto refuse = [&time] {
        time.clear();
        return true;
    };

    const qsizetype point = typed.indexOf(QLatin1Char('.'));
    if (point < 0)
        return refuse();
    // A typed colon stands before the point with exactly the two seconds digits
    // between them ("1:5.30" is not 15.30 seconds).
    const qsizetype colons = typed.count(QLatin1Char(':'));
    if (colons > 1)
        return refuse();
    if (colons == 1) {
        const qsizetype colon = typed.indexOf(QLatin1Char(':'));
        if (colon > point || point - colon - 1 != 2)
            return refuse();
    }

    QString t = typed;
    t.remove(QLatin1Char(':'));
    const qsizetype p = t.indexOf(QLatin1Char('.')) + 1;   // position from 1
    for (qsizetype i = 0; i < t.size(); ++i)
        if (i != p - 1 && !isDigit(t[i]))
            return refuse();
    if (p > 5)
        return refuse();
    const qsizetype after = t.size() - p;
    if (after > 2)
        return refuse();
    t += QString(2 - after, QLatin1Char('0'));

    QString r;
    switch (p) {
    case 2: r = Text::spaces(4) + t; break;
    case 3: r = Text::spaces(3) + t; break;
    case 4: r = QLatin1Char(' ') + t.left(1) + QLatin1Char(':') + t.mid(1); break;
    case 5: r = t.left(2) + QLatin1Char(':') + t.mid(2); break;
    default: return refuse();   // the point first
    }
    if (p >= 3 && r.mid(3, 2) > QLatin1String("59"))
        return refuse();
    if (p >= 4) {
        // Minutes as the stored times write them: no leading zero, none at all under a minute.
        if (r[0] == QLatin1Char('0'))
            r[0] = QLatin1Char(' ');
        if (r.left(2) == QLatin1String(" 0"))
            r = secondsForm(r.mid(3, 2), r.mid(6, 2));
    }
    time = r;
    return false;
}

RelayLimitCheck CheckRelayLimitTime(const QString& time, const QString& kind, const QString& sex,
                                    const QString& course, const QString& distance)
{
    // The limits' columns: the distances by their codes, 100 to 1500.
    static const QStringList distances = {QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"),
                                          QStringLiteral("7")};
    RelayLimitCheck check;
    const qsizetype slot = distances.indexOf(RelayCodes::code(RelayCodes::Column::Distance, distance));
    if (slot < 0)
        return check;
    const bool men = RelayCodes::code(RelayCodes::Column::Sex, sex) == QLatin1String("1");
    const bool longCourse = course == QLatin1String("1");
    const bool free = RelayCodes::code(RelayCodes::Column::Kind, kind) == QLatin1String("6");
    for (const LimitRow& row : kLimits) {
        if (row.men == men && row.longCourse == longCourse && row.free == free) {
            check.limit = QString::fromLatin1(row.limits).mid(slot * 8, 8);
            break;
        }
    }
    // Compared as text, character by character: both are right-aligned in eight
    // characters and a blank sorts below every digit and the colon.
    check.refused = QString::compare(time, check.limit, Qt::CaseSensitive) < 0;
    return check;
}
