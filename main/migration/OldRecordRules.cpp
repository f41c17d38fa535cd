#include "OldRecordRules.h"

#include "KanjiName.h"
#include "SwimmerPageFit.h"
#include "SwimmerValues.h"
#include "Text.h"

#include <algorithm>


namespace OldRecordRules {

namespace {
const QString kOne = QStringLiteral("1");

// A time column that holds no time: ":  ." once trimmed (Text::trim), looked at
// in place.
bool isEmptyTime(QStringView c)
{
    while (!c.isEmpty() && Text::isBlank(c.front()))
        c = c.sliced(1);
    while (!c.isEmpty() && Text::isBlank(c.back()))
        c.chop(1);
    return c == QLatin1String(":  .");
}
} // namespace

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
    QString flags(6, QLatin1Char(' '));
    bool any = false;
    for (size_t k = 0; k < marks.size(); ++k)
        if (marks[k] == kOne) {
            flags[qsizetype(k)] = QLatin1Char('1');
            any = true;
        }
    return any ? flags : QStringLiteral("1     ");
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
    // A date of the two-digit year (or already of four) as every path reads it.
    if (const std::optional<QString> date = SwimmerValues::readBirthDate(v))
        return *date;
    const bool twentyFirst = v >= QLatin1String("00") && v < QLatin1String("15");
    return (twentyFirst ? QStringLiteral("20") : QStringLiteral("19")) + v;
}

QString timeSlots(const std::array<QString, 22>& columns)
{
    std::array<QStringView, 22> views;
    std::copy(columns.begin(), columns.end(), views.begin());
    return timeSlots(views);
}

QString timeSlots(const std::array<QStringView, 22>& columns)
{
    // Eight places a time, blank where the column holds none, written into one text.
    QString out(176, QLatin1Char(' '));
    QChar* slot = out.data();
    for (const QStringView c : columns) {
        if (!c.isEmpty() && !isEmptyTime(c))
            std::copy_n(c.constData(), std::min<qsizetype>(8, c.size()), slot);
        slot += 8;
    }
    return out;
}

namespace {

// The kanji name: a name without a separator split, left in one part, or none.
PageRuleNotes layoutNotes(const QString& oldKanjiName, const KanjiLayout& layout)
{
    PageRuleNotes notes;
    if (const QString note = SwimmerPageFit::kanjiLayoutNote(oldKanjiName, layout, false); !note.isEmpty())
        notes.adjusted << note;
    if (const QString note = SwimmerPageFit::kanjiFamilyOnlyNote(oldKanjiName, layout); !note.isEmpty())
        notes.familyOnly << note;
    return notes;
}

} // namespace

PageRuleNotes holdToSwimmerPage(SwimmerPageFit::PageValues& values, const QString& oldKanjiName,
                                const KanjiLayout& layout)
{
    PageRuleNotes notes = layoutNotes(oldKanjiName, layout);
    SwimmerPageFit::holdToPage(values, notes);
    return notes;
}

QString boardName(const QString& kanaName)
{
    if (kanaName.size() <= 8)
        return kanaName;
    // A half-width voiced or semi-voiced mark stays with the kana before it: the
    // cut goes before the pair rather than between them.
    return kanaName.left(Text::cutKeepingMarks(kanaName, 8));
}

QString boardNameNote(const QString& kanaName)
{
    const QString board = boardName(kanaName);
    if (board == kanaName)
        return {};
    return QStringLiteral("登録団体のカナ名 (電光用略称)「%1」を 8 文字までの「%2」としました").arg(kanaName, board);
}

bool isTeamNumber(const QString& teamNo) { return Text::trim(teamNo).size() == 5; }

} // namespace OldRecordRules
