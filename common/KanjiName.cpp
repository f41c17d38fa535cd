#include "KanjiName.h"

#include "Text.h"

#include <QList>

#include <algorithm>
#include <optional>

namespace {

// A name's characters, as a list of code points (a name holding a character
// outside the basic plane) or as the text itself (every other name, which counts
// its characters as its code units): a part taken, the first full-width blank.
QString partOf(const QList<uint>& chars, qsizetype from, qsizetype n = -1)
{
    const QList<uint> part = chars.mid(from, n);
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(part.constData()), part.size());
}
QString partOf(const QString& chars, qsizetype from, qsizetype n = -1)
{
    // An empty part is no text (a null text), as the code points' conversion gives it.
    const QString part = chars.mid(from, n);
    return part.isEmpty() ? QString() : part;
}
qsizetype gapIn(const QList<uint>& chars) { return chars.indexOf(0x3000u); }
qsizetype gapIn(const QString& chars) { return chars.indexOf(QChar(0x3000)); }

bool holdsSurrogate(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isSurrogate(); });
}

template <class Chars>
void compose(const Chars& f, const Chars& g, const QString& family, const QString& given, QString& name,
             QString& boundary)
{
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
    Chars cells(8, typename Chars::value_type(char16_t(0x3000)));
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
    name = partOf(cells, 0);
}

KanjiNameParts splitAt(const auto& chars, qsizetype n) { return {partOf(chars, 0, n), Text::trim(partOf(chars, n))}; }

bool holdsInnerBlank(const QString& part) { return Text::trim(part).contains(QChar(0x3000)); }

template <class Chars>
KanjiNameParts split(const Chars& chars, const QString& stored, const QString& boundary)
{
    // A boundary out of range (1e300, a negative length) holds no length either.
    const qsizetype n = std::min<qsizetype>(Text::wholeVal(boundary, 0).value_or(0), chars.size());
    const KanjiNameParts parts = splitAt(chars, n);
    if (n == 0 || (!holdsInnerBlank(parts.family) && !holdsInnerBlank(parts.given)))
        return parts;
    // The gap of the layout: the first full-width blank after the family name. It
    // is the name's split when the eight-cell layout of the parts on either side
    // of it is the stored name.
    const qsizetype gap = gapIn(chars);
    if (gap <= 0)
        return parts;
    KanjiNameParts atGap = splitAt(chars, gap);
    QString family = atGap.family, given = atGap.given, laidOut, gapBoundary;
    ComposeKanjiName(family, given, laidOut, gapBoundary);
    return laidOut == stored ? atGap : parts;
}

} // namespace

void ComposeKanjiName(QString& family, QString& given, QString& name, QString& boundary)
{
    family = Text::trim(family);
    given = Text::trim(given);
    // Lengths in characters: a character outside the basic plane counts once.
    if (holdsSurrogate(family) || holdsSurrogate(given))
        compose(family.toUcs4(), given.toUcs4(), family, given, name, boundary);
    else
        compose(family, given, family, given, name, boundary);
}

KanjiNameParts SplitKanjiName(const QString& stored, const QString& boundary)
{
    // Lengths in characters: a character outside the basic plane counts once.
    return holdsSurrogate(stored) ? split(stored.toUcs4(), stored, boundary) : split(stored, stored, boundary);
}

int KanjiBoundary(const QString& stored, const QString& boundary)
{
    return int(SplitKanjiName(stored, boundary).family.toUcs4().size());
}

namespace {

// The layout of a name stored as the page saves it, read off the name itself: its
// boundary the count of the family part's characters, as ComposeKanjiName writes
// it; the family part without a blank; the given part one run without a blank,
// right after the family part (a name of five characters or more) or ending in
// the fifth of eight cells of full-width blanks (a shorter one). No half-width
// blank and no character outside the basic plane anywhere. Laying out such a
// name gives it back as it is; nothing for another name.
std::optional<KanjiLayout> asLaidOut(const QString& name, const QString& boundary)
{
    if (boundary.isEmpty() || boundary.size() > 2 || (boundary.size() == 2 && boundary[0] == u'0'))
        return std::nullopt;
    qsizetype family = 0;
    for (const QChar c : boundary) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        family = family * 10 + (c.unicode() - u'0');
    }
    const qsizetype size = name.size();
    if (family < 1 || family >= size)
        return std::nullopt;
    constexpr char16_t gap = 0x3000;
    for (qsizetype i = 0; i < size; ++i)
        if (name[i] == u' ' || name[i].isSurrogate() || (i < family && name[i] == gap))
            return std::nullopt;
    qsizetype from = family, to = size;
    while (from < to && name[from] == gap)
        ++from;
    while (to > from && name[to - 1] == gap)
        --to;
    if (from == to)
        return std::nullopt;
    for (qsizetype i = from; i < to; ++i)
        if (name[i] == gap)
            return std::nullopt;
    const qsizetype given = to - from;
    if (family + given >= 5 ? from != family || to != size : size != 8 || from != 5 - given)
        return std::nullopt;
    KanjiLayout out;
    out.name = name;
    out.boundary = boundary;
    out.parts = {name.left(family), name.sliced(from, given)};
    return out;
}

} // namespace

KanjiLayout LayoutKanjiName(const QString& name, const QString& boundary)
{
    if (std::optional<KanjiLayout> same = asLaidOut(name, boundary))
        return *std::move(same);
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
            // One part: the whole name is the family name, as the page's family
            // box holds a name typed alone.
            family = trimmed;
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
