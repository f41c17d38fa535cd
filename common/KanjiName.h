#pragma once
#include <QString>

// How the athlete record keeps the kanji name: laid out in eight full-width cells
// (氏名漢字, 氏名編集) with the family name's length (氏名境界), and the match key
// (反映キー) by which the registration-number import finds the athlete.

// Trims family and given (written back) and lays them out: the family name from
// cell 1, the given name ending in cell 5 (from cell 5 when the two parts have two
// characters together), full-width blanks in the other cells. Parts with five or
// more characters together are joined without a gap instead. boundary is the
// family name's length as text ("2").
void ComposeKanjiName(QString& family, QString& given, QString& name, QString& boundary);

// The stored kanji name split into its family and given part: the family part is
// the first `boundary` characters (none when it holds no number, or a number below
// 0 or beyond an int), the given part
// the rest, trimmed. A boundary that cuts a name of the eight-cell layout inside a
// part, so that a part holds the full-width blank of the layout's gap, is not the
// name's: the split is then taken at that gap ("長谷川　一　　　" with the
// boundary "2" is 長谷川 and 一).
struct KanjiNameParts {
    QString family, given;
};
KanjiNameParts SplitKanjiName(const QString& stored, const QString& boundary);
// The length of the family part SplitKanjiName takes.
int KanjiBoundary(const QString& stored, const QString& boundary);

// A kanji name an import brings, in whatever form, laid out as the athlete page
// saves it (ComposeKanjiName), with its boundary as 氏名境界 gets it. The parts
// are those the boundary gives when each holds a character once trimmed
// (SplitKanjiName, as the page opens the name); otherwise those a blank
// (half-width or full-width) between them gives; otherwise the name is in one
// part and is kept whole as the family name, the given name left empty for the
// user to give on the athlete page (no split of a name is guessed: "山田" is
// never 山 and 田). A name of blanks only is none: the empty text, boundary "0".
// The old edition's names carry no boundary.
struct KanjiLayout {
    QString name;          // 氏名漢字 and 氏名編集
    QString boundary;      // 氏名境界
    KanjiNameParts parts;  // the family and given name laid out (trimmed)

    // A name kept whole as the family name: the given name is the user's to give.
    bool familyOnly() const { return !parts.family.isEmpty() && parts.given.isEmpty(); }
};
KanjiLayout LayoutKanjiName(const QString& name, const QString& boundary = QString());

// The match key: sex code, birth date as YYMMDD, family name and given name
// without the blank between them. kanjiName is the family name, one half-width
// blank and the given name; "1" when, trimmed, it holds no half-width blank.
void MakeMatchKey(const QString& sex, const QString& birthYYMMDD, const QString& kanjiName, QString& key);

// A match key as two keys are compared: without its half-width blanks, full-width
// blanks and "/". The page keeps a blank typed inside a given name in the key it
// makes, the old-edition import and the federation's file carry keys without
// blanks: compared in this form, a key finds its athlete whatever blanks the name
// holds.
QString ComparableMatchKey(const QString& key);

// A kanji name as two names are compared: without any blank of either width.
QString ComparableKanjiName(const QString& name);
