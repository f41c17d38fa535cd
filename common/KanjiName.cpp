#include "KanjiName.h"

#include "SwimmerFieldSizes.h"
#include "Text.h"

#include <QList>

#include <algorithm>

void ComposeKanjiName(QString& family, QString& given, QString& name, QString& boundary)
{
    family = Text::trim(family);
    given = Text::trim(given);
    const QList<uint> f = family.toUcs4();
    const QList<uint> g = given.toUcs4();
    const qsizetype F = f.size();
    const qsizetype G = g.size();
    const qsizetype T = F + G;
    boundary = QString::number(F);

    if (T >= 5) {
        name = family + given;
        return;
    }

    // Eight cells of full-width blanks; the family name from cell 1 and the given
    // name ending in cell 5. A given name as long as the whole name (no family
    // name) of three or four characters would not fit before cell 5 and is not
    // written; with no family name two characters go from cell 5 on.
    QList<uint> cells(8, 0x3000);
    for (qsizetype i = 0; i < F; ++i)
        cells[i] = f[i];
    qsizetype firstCell = -1; // 0-based
    if (T == 2 && G > 0)
        firstCell = 4;        // cell 5 (cells 5 and 6 for a given name of two)
    else if (T == 1 && G == 1)
        firstCell = 4;        // a one-character given name alone keeps its character in cell 5
    else if ((T == 3 || T == 4) && G >= 1 && G < T)
        firstCell = 5 - G;    // ends in cell 5
    if (firstCell >= 0)
        for (qsizetype i = 0; i < G; ++i)
            cells[firstCell + i] = g[i];
    name = QString::fromUcs4(reinterpret_cast<const char32_t*>(cells.constData()), cells.size());
}

namespace {

QString ucs4Text(const QList<uint>& chars, qsizetype from, qsizetype n = -1)
{
    const QList<uint> part = chars.mid(from, n);
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(part.constData()), part.size());
}

KanjiNameParts splitAt(const QList<uint>& chars, qsizetype n)
{
    return {ucs4Text(chars, 0, n), Text::trim(ucs4Text(chars, n))};
}

bool holdsInnerBlank(const QString& part) { return Text::trim(part).contains(QChar(0x3000)); }

} // namespace

KanjiNameParts SplitKanjiName(const QString& stored, const QString& boundary)
{
    // Lengths in characters: a character outside the basic plane counts once.
    const QList<uint> chars = stored.toUcs4();
    // A boundary out of range (1e300, a negative length) holds no length either.
    const qsizetype n = std::min<qsizetype>(Text::wholeVal(boundary, 0).value_or(0), chars.size());
    const KanjiNameParts parts = splitAt(chars, n);
    if (n == 0 || (!holdsInnerBlank(parts.family) && !holdsInnerBlank(parts.given)))
        return parts;
    // The gap of the layout: the first full-width blank after the family name. It
    // is the name's split when the eight-cell layout of the parts on either side
    // of it is the stored name.
    const qsizetype gap = chars.indexOf(0x3000u);
    if (gap <= 0)
        return parts;
    KanjiNameParts atGap = splitAt(chars, gap);
    QString family = atGap.family, given = atGap.given, laidOut, gapBoundary;
    ComposeKanjiName(family, given, laidOut, gapBoundary);
    return laidOut == stored ? atGap : parts;
}

int KanjiBoundary(const QString& stored, const QString& boundary)
{
    return int(SplitKanjiName(stored, boundary).family.toUcs4().size());
}

KanjiLayout LayoutKanjiName(const QString& name, const QString& boundary)
{
    KanjiLayout out;
    const QString trimmed = Text::trim(name);
    if (trimmed.isEmpty()) {
        out.name = QString(QLatin1String(""));
        out.boundary = QStringLiteral("0");
        return out;
    }
    QString family, given;
    const KanjiNameParts atBoundary = boundary.isEmpty() ? KanjiNameParts{} : SplitKanjiName(name, boundary);
    if (!Text::trim(atBoundary.family).isEmpty() && !Text::trim(atBoundary.given).isEmpty()) {
        family = atBoundary.family;
        given = atBoundary.given;
    } else {
        // The parts are separated by the first blank, half-width or full-width.
        qsizetype blank = -1;
        for (qsizetype i = 0; i < trimmed.size() && blank < 0; ++i)
            if (trimmed[i] == QLatin1Char(' ') || trimmed[i] == QChar(0x3000))
                blank = i;
        if (blank >= 0) {
            family = trimmed.left(blank);
            given = trimmed.mid(blank + 1);
        } else {
            // No separator: one character of two, otherwise two, or as many more
            // as the given name's box cannot hold; one character stays the family
            // name alone.
            const QList<uint> chars = trimmed.toUcs4();
            const qsizetype n = chars.size();
            const qsizetype familyLength =
                n <= 2 ? 1
                       : std::min<qsizetype>(SwimmerFieldSizes::NamePart, std::max<qsizetype>(2, n - SwimmerFieldSizes::NamePart));
            family = ucs4Text(chars, 0, familyLength);
            given = ucs4Text(chars, familyLength);
            out.split = n > 1;
        }
    }
    ComposeKanjiName(family, given, out.name, out.boundary);
    out.parts = {family, given};
    return out;
}

void MakeMatchKey(const QString& sex, const QString& birthYYMMDD, const QString& kanjiName, QString& key)
{
    const QString trimmed = Text::trim(kanjiName);
    const qsizetype blank = trimmed.indexOf(QLatin1Char(' '));
    if (blank < 0) {
        key = QStringLiteral("1");
        return;
    }
    key = sex + birthYYMMDD + trimmed.left(blank) + Text::trim(trimmed.mid(blank + 1));
}

QString ComparableKanjiName(const QString& name)
{
    QString out = name;
    out.remove(QLatin1Char(' '));
    out.remove(QChar(0x3000));
    return out;
}

QString ComparableMatchKey(const QString& key)
{
    QString out = ComparableKanjiName(key);
    out.remove(QLatin1Char('/'));
    return out;
}
