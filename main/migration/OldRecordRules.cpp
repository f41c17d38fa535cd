#include "OldRecordRules.h"

#include "KanjiName.h"
#include "SwimmerPageFit.h"
#include "Text.h"

#include <QList>

namespace OldRecordRules {

namespace {
const QString kOne = QStringLiteral("1");
}

QString mainSubCode(const QString& mainMark, const QString& subMark)
{
    if (mainMark == kOne)
        return QStringLiteral("1");
    if (subMark == kOne)
        return QStringLiteral("2");
    return QStringLiteral("3");
}

QString disciplineFlags(const std::array<QString, 6>& marks)
{
    QString flags;
    for (const QString& m : marks)
        flags += m == kOne ? QLatin1Char('1') : QLatin1Char(' ');
    if (flags == Text::spaces(6))
        flags = QStringLiteral("1     ");
    return flags;
}

int responsibleDiscipline(const std::array<QString, 6>& marks)
{
    for (int k = 0; k < 6; ++k)
        if (marks[static_cast<size_t>(k)] == kOne)
            return k + 1;
    return 1;
}

KanjiLayout layoutKanjiName(const QString& oldName)
{
    const QString trimmed = Text::trim(oldName);
    const qsizetype blank = trimmed.indexOf(QLatin1Char(' '));
    QString family, given;
    if (blank < 0) {
        given = trimmed;
    } else {
        family = trimmed.left(blank);
        given = Text::trim(trimmed.mid(blank + 1));
    }
    KanjiLayout out;
    // The boundary the layout gives: the athlete page splits the stored name by it.
    ComposeKanjiName(family, given, out.name, out.boundary);
    return out;
}

QString fourDigitBirthDate(const QString& v)
{
    if (Text::trim(v).isEmpty())
        return QString(QLatin1String(""));
    const bool twentyFirst = v >= QLatin1String("00") && v < QLatin1String("15");
    return (twentyFirst ? QStringLiteral("20") : QStringLiteral("19")) + v;
}

QString timeSlots(const std::array<QString, 22>& columns)
{
    QString out;
    out.reserve(176);
    for (const QString& c : columns) {
        if (c.isEmpty() || Text::trim(c) == QLatin1String(":  ."))
            out += Text::spaces(8);
        else
            out += c.left(8).leftJustified(8, QLatin1Char(' '));
    }
    return out;
}

QString cleanMatchKey(const QString& key)
{
    QString out = key;
    out.remove(QLatin1Char('/'));
    out.remove(QLatin1Char(' '));
    out.remove(QChar(0x3000));
    return out;
}

QStringList fitToSwimmerPage(FieldValues& fields) { return SwimmerPageFit::fit(fields); }

QString boardName(const QString& kanaName) { return kanaName.size() > 7 ? kanaName.left(8) : kanaName; }

bool isTeamNumber(const QString& teamNo) { return Text::trim(teamNo).size() == 5; }

} // namespace OldRecordRules
