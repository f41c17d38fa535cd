#include "SwimmerPageFit.h"

#include "FieldChecks.h"
#include "KanaName.h"
#include "KanjiName.h"
#include "Sjis.h"
#include "SwimmerFieldSizes.h"
#include "SwimmerValues.h"
#include "Text.h"

#include <algorithm>

namespace SwimmerPageFit {

namespace {

QString cutName(const QString& part) { return Text::trim(part.left(SwimmerFieldSizes::NamePart)); }

// The kana name as its two boxes hold it (KanaName): each part cut to its box,
// and the given name cut further where both with the blank between them pass
// the stored kana name. A name without a blank is the given name alone.
QString fitKana(const QString& kana)
{
    const KanaNameParts parts = SplitKanaName(kana);
    const QString family = Text::trim(parts.family);
    if (family.isEmpty())
        return parts.given.size() <= SwimmerFieldSizes::NamePart ? kana : cutName(parts.given);
    if (family.size() <= SwimmerFieldSizes::NamePart && parts.given.size() <= SwimmerFieldSizes::NamePart &&
        ComposeKanaName(family, parts.given).size() <= KanaNameLength)
        return kana;
    const QString cutFamily = cutName(family);
    const qsizetype room = std::min<qsizetype>(SwimmerFieldSizes::NamePart, KanaNameLength - cutFamily.size() - 1);
    return ComposeKanaName(cutFamily, Text::trim(parts.given.left(room)));
}

QString fitAddress(const QString& address)
{
    QString trimmed = Text::trim(address);
    if (Sjis::byteLength(trimmed) <= SwimmerFieldSizes::Address)
        return address;
    return trimmed.left(FitByteLength(trimmed, 2));
}

QString fitBox(const QString& value, int size) { return value.size() <= size ? value : value.left(size); }

// The old number as the page reads it (trimmed), cut to its box.
QString fitOldNumber(const QString& value)
{
    const QString trimmed = Text::trim(value);
    return trimmed.size() <= SwimmerFieldSizes::OldRegNo ? value : trimmed.left(SwimmerFieldSizes::OldRegNo);
}

// The grade as the page saves it back: its box's one character when that is a
// half-width digit the school category has (the page's own range check), else none.
QString fitGrade(const QString& grade, const QString& category)
{
    const QString g = fitBox(grade, SwimmerFieldSizes::Grade);
    if (g.isEmpty())
        return g;
    if (!Text::isDigits(g))
        return QString(QLatin1String(""));
    const QString highest = category == QLatin1String("1")                                   ? QStringLiteral("6")
                            : category == QLatin1String("2") || category == QLatin1String("3") ? QStringLiteral("3")
                                                                                                : QStringLiteral("9");
    if (highest != QLatin1String("9") && (g == QLatin1String("0") || g > highest))
        return QString(QLatin1String(""));
    return g;
}

// The foot size as the page saves it back: one of its list, or five blanks.
QString fitFoot(const QString& foot)
{
    if (Text::trim(foot).isEmpty() || FootSizeEntries().indexOf(foot) < 1)
        return Text::spaces(5);
    return foot;
}

} // namespace

const QStringList& fieldsRead()
{
    static const QStringList names{
        QStringLiteral("副団番号"), QStringLiteral("旧登番号"), QStringLiteral("氏名漢字"), QStringLiteral("氏名カナ"),
        QStringLiteral("選手学年"), QStringLiteral("選手学種"), QStringLiteral("選手EMID"), QStringLiteral("選手携帯"),
        QStringLiteral("自宅住前"), QStringLiteral("自宅住後"), QStringLiteral("自宅電話"), QStringLiteral("勤務住前"),
        QStringLiteral("勤務住後"), QStringLiteral("勤務電話"), QStringLiteral("選手身長"), QStringLiteral("選手体重"),
        QStringLiteral("選手足長"), QStringLiteral("氏名編集"), QStringLiteral("氏名境界")};
    return names;
}

QStringList fit(FieldValues& fields)
{
    const auto find = [&](const char16_t* name) -> QVariant* {
        const QString wanted = QString::fromUtf16(name);
        for (auto& [field, value] : fields)
            if (field == wanted)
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
    const QVariant* category = find(u"選手学種");
    for (auto& [field, value] : fields) {
        // A field without a value stays so, but for the foot size: the page has five
        // blanks for none.
        if (value.isNull() && field != QStringLiteral("選手足長"))
            continue;
        const QString before = value.toString();
        QString after = before;
        if (field == QStringLiteral("氏名カナ"))
            after = fitKana(before);
        else if (field == QStringLiteral("旧登番号"))
            after = fitOldNumber(before);
        else if (field == QStringLiteral("副団番号"))
            after = fitBox(before, SwimmerFieldSizes::OtherTeam);
        else if (field == QStringLiteral("選手学年"))
            after = fitGrade(before, category ? category->toString() : QString());
        else if (field == QStringLiteral("自宅電話") || field == QStringLiteral("勤務電話"))
            after = fitBox(before, SwimmerFieldSizes::Phone);
        else if (field == QStringLiteral("選手EMID"))
            after = fitBox(before, SwimmerFieldSizes::Email);
        else if (field == QStringLiteral("選手携帯"))
            after = fitBox(before, SwimmerFieldSizes::Mobile);
        else if (field == QStringLiteral("選手身長") || field == QStringLiteral("選手体重"))
            after = fitBox(before, SwimmerFieldSizes::Height);
        else if (field == QStringLiteral("選手足長"))
            after = fitFoot(before);
        else if (field == QStringLiteral("自宅住前") || field == QStringLiteral("自宅住後") ||
                 field == QStringLiteral("勤務住前") || field == QStringLiteral("勤務住後"))
            after = fitAddress(before);
        if (after == before)
            continue;
        value = after;
        // A blank foot size made the page's blanks has lost nothing to name.
        if (!(field == QStringLiteral("選手足長") && Text::trim(before).isEmpty()))
            cut << field;
    }
    return cut;
}

QString cutNotice(const QStringList& lines)
{
    if (lines.isEmpty())
        return {};
    return QStringLiteral("\r\n\r\n登録画面の桁数を超える値は、画面の桁数に切り詰めて取り込みました (%1 名):").arg(lines.size()) +
           SwimmerValues::listedAthletes(lines);
}

} // namespace SwimmerPageFit
