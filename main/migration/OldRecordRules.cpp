#include "OldRecordRules.h"

#include "FieldChecks.h"
#include "KanjiName.h"
#include "Sjis.h"
#include "SwimmerFieldSizes.h"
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

namespace {

QString cutName(const QString& part) { return Text::trim(part.left(SwimmerFieldSizes::NamePart)); }

// The kana name as its two boxes hold it: the family name before the first
// half-width blank, the given name after it; a name without a blank is the given
// name alone.
QString fitKana(const QString& kana)
{
    const qsizetype blank = kana.indexOf(QLatin1Char(' '));
    const QString family = blank < 0 ? QString() : kana.left(blank);
    const QString given = Text::trim(blank < 0 ? kana : kana.mid(blank + 1));
    if (family.size() <= SwimmerFieldSizes::NamePart && given.size() <= SwimmerFieldSizes::NamePart)
        return kana;
    return blank < 0 ? cutName(given) : cutName(family) + QLatin1Char(' ') + cutName(given);
}

QString fitAddress(const QString& address)
{
    QString trimmed = Text::trim(address);
    if (Sjis::byteLength(trimmed) <= SwimmerFieldSizes::Address)
        return address;
    return trimmed.left(FitByteLength(trimmed, 2));
}

QString fitBox(const QString& value, int size) { return value.size() <= size ? value : value.left(size); }

} // namespace

QStringList fitToSwimmerPage(FieldValues& fields)
{
    const auto find = [&](const char16_t* name) -> QVariant* {
        for (auto& [field, value] : fields)
            if (field == QString::fromUtf16(name))
                return &value;
        return nullptr;
    };
    QStringList cut;
    // The kanji name: its parts as the page splits them, each cut to its box and
    // laid out again as the page's save lays them out.
    QVariant* kanji = find(u"氏名漢字");
    QVariant* boundary = find(u"氏名境界");
    if (kanji && boundary) {
        const KanjiNameParts parts = SplitKanjiName(kanji->toString(), boundary->toString());
        if (parts.family.size() > SwimmerFieldSizes::NamePart || parts.given.size() > SwimmerFieldSizes::NamePart) {
            QString family = cutName(parts.family), given = cutName(parts.given), name, newBoundary;
            ComposeKanjiName(family, given, name, newBoundary);
            *kanji = name.left(16);
            *boundary = newBoundary;
            if (QVariant* edit = find(u"氏名編集"))
                *edit = name.left(16);
            cut << QStringLiteral("氏名漢字");
        }
    }
    for (auto& [field, value] : fields) {
        const QString before = value.toString();
        QString after = before;
        if (field == QStringLiteral("氏名カナ"))
            after = fitKana(before);
        else if (field == QStringLiteral("旧登番号"))
            after = fitBox(before, SwimmerFieldSizes::OldRegNo);
        else if (field == QStringLiteral("選手学年"))
            after = fitBox(before, SwimmerFieldSizes::Grade);
        else if (field == QStringLiteral("自宅電話") || field == QStringLiteral("勤務電話"))
            after = fitBox(before, SwimmerFieldSizes::Phone);
        else if (field == QStringLiteral("自宅住前") || field == QStringLiteral("自宅住後") ||
                 field == QStringLiteral("勤務住前") || field == QStringLiteral("勤務住後"))
            after = fitAddress(before);
        if (after != before) {
            value = after;
            cut << field;
        }
    }
    return cut;
}

QString boardName(const QString& kanaName) { return kanaName.size() > 7 ? kanaName.left(8) : kanaName; }

bool isTeamNumber(const QString& teamNo) { return Text::trim(teamNo).size() == 5; }

} // namespace OldRecordRules
