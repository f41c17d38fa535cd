#include "OldRecordRules.h"

#include "KanjiName.h"
#include "SwimmerPageFit.h"
#include "SwimmerValues.h"
#include "Text.h"


using namespace Qt::StringLiterals;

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

KanjiLayout layoutKanjiName(const QString& oldName) { return LayoutKanjiName(oldName); }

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

namespace {

QVariant* fieldOf(FieldValues& fields, const QString& name)
{
    for (auto& [field, value] : fields)
        if (field == name)
            return &value;
    return nullptr;
}

QString textOf(FieldValues& fields, const QString& name)
{
    const QVariant* v = fieldOf(fields, name);
    return v ? v->toString() : QString();
}

void setText(FieldValues& fields, const QString& name, const QString& value)
{
    if (QVariant* v = fieldOf(fields, name))
        *v = value;
}

} // namespace

QStringList fitToSwimmerPage(FieldValues& fields) { return SwimmerPageFit::fit(fields); }

PageRuleNotes holdToSwimmerPage(FieldValues& fields, const QString& oldKanjiName)
{
    PageRuleNotes notes;
    const QString empty = QString(QLatin1String(""));

    // The kanji name: a name without a separator split, left in one part, or none.
    if (const QString note = SwimmerPageFit::kanjiLayoutNote(oldKanjiName, layoutKanjiName(oldKanjiName), false);
        !note.isEmpty())
        notes.adjusted << note;

    // The rules every import holds an athlete to: the registration number's check
    // digit, the kana name, the old number, the password.
    const SwimmerPageFit::PageRuleNotes page = SwimmerPageFit::holdToPage(fields);
    notes.emptied << page.emptied;
    notes.adjusted << page.adjusted;

    // The grade its school category has.
    const QString category = textOf(fields, u"選手学種"_s);
    const QString grade = textOf(fields, u"選手学年"_s);
    if (category.size() == 1 && category >= QLatin1String("0") && category <= QLatin1String("6") &&
        !SwimmerValues::isGrade(category.toInt(), grade)) {
        notes.emptied << QStringLiteral("学年「%1」が学種 %2 の学年ではありません").arg(grade, category);
        setText(fields, u"選手学年"_s, empty);
    }

    return notes;
}

QString boardName(const QString& kanaName) { return kanaName.size() > 7 ? kanaName.left(8) : kanaName; }

bool isTeamNumber(const QString& teamNo) { return Text::trim(teamNo).size() == 5; }

} // namespace OldRecordRules
