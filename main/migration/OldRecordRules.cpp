#include "OldRecordRules.h"

#include "KanjiName.h"
#include "SwimmerFieldSizes.h"
#include "SwimmerPageFit.h"
#include "SwimmerValues.h"
#include "Text.h"

#include <QList>

#include <algorithm>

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

KanjiLayout layoutKanjiName(const QString& oldName)
{
    const QString trimmed = Text::trim(oldName);
    // No name: nothing to lay out (the layout's eight blanks would pass for a name).
    if (trimmed.isEmpty())
        return KanjiLayout{QString(), QStringLiteral("0"), false};
    // The parts are separated by the first blank, half-width or full-width.
    qsizetype blank = -1;
    for (qsizetype i = 0; i < trimmed.size() && blank < 0; ++i)
        if (trimmed[i] == QLatin1Char(' ') || trimmed[i] == QChar(0x3000))
            blank = i;
    QString family, given;
    KanjiLayout out;
    if (blank >= 0) {
        family = trimmed.left(blank);
        given = Text::trim(trimmed.mid(blank + 1));
    } else if (!trimmed.isEmpty()) {
        // No separator: the name is split where a family name most often ends, so
        // that each of the page's two boxes holds a part: one character of two,
        // otherwise two, or as many more as the given name's box cannot hold. A
        // name of one character stays the family name alone.
        const QList<uint> chars = trimmed.toUcs4();
        const qsizetype n = chars.size();
        const qsizetype familyLength =
            n == 1 ? 1 : n == 2 ? 1 : std::min<qsizetype>(SwimmerFieldSizes::NamePart, std::max<qsizetype>(2, n - SwimmerFieldSizes::NamePart));
        const QList<uint> f = chars.first(familyLength), g = chars.sliced(familyLength);
        family = QString::fromUcs4(reinterpret_cast<const char32_t*>(f.constData()), f.size());
        given = QString::fromUcs4(reinterpret_cast<const char32_t*>(g.constData()), g.size());
        out.split = true;
    }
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

    // The kanji name: a name without a separator split, or left in one part.
    const KanjiLayout kanji = layoutKanjiName(oldKanjiName);
    const KanjiNameParts parts = SplitKanjiName(kanji.name, kanji.boundary);
    const QString oldName = Text::trim(oldKanjiName);
    if (oldName.isEmpty())
        notes.adjusted << QStringLiteral("氏名漢字がありません。登録画面で入力してください");
    else if (parts.family.isEmpty() || parts.given.isEmpty())
        notes.adjusted << QStringLiteral("氏名漢字「%1」が姓と名に分かれていません。登録画面で入力してください").arg(oldName);
    else if (kanji.split)
        notes.adjusted << QStringLiteral("氏名漢字「%1」に姓と名の区切りがないため、姓「%2」名「%3」としました")
                              .arg(oldName, parts.family, parts.given);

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
