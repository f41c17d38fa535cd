#pragma once
#include "KanjiName.h"

#include <QString>
#include <QStringList>

#include <array>

// An athlete's values held to what the athlete page keeps, as the page would
// refuse or change them at a save without an edit: every import that stores an
// athlete (the transfer file, the old edition's tables) stores them so and names
// what it emptied or changed, so that the page opens what was stored and saves it
// back unchanged. A value longer than its box is kept whole, as the page keeps a
// stored one; one longer than any field holds is refused by the import's own check
// of the values it stores (FieldLimits).
namespace SwimmerPageFit {

// The fields the page's rules (holdToPage) read or may change, by their names in
// the athletes' table.
const QStringList& fieldsRead();

// The same fields by their place in fieldsRead().
enum Field : int {
    RegNo, OldRegNo, KanjiName, KanaName, Grade, Category, Foot, KanjiEdit, Boundary, Password, Events, MainSub,
    FieldCount
};

// One of the fields as the rules read and change it: missing from the
// row, without a value (Null), or a text. `changed` is set by every change made
// to it (also one that writes the text it held).
struct PageValue {
    enum State : quint8 { Missing, Null, Text } state = Missing;
    QString text;
    bool changed = false;

    bool present() const { return state != Missing; }
    bool hasValue() const { return state == Text; }
    void set(const QString& value)
    {
        state = Text;
        text = value;
        changed = true;
    }
};
using PageValues = std::array<PageValue, FieldCount>;

// The lines of a closing message's list as the message shows them: the first ten
// kept, the others only counted, so that an import of any length keeps no more
// than it shows.
struct ShownLines {
    static constexpr qsizetype kShown = 10;
    QStringList first;
    qsizetype total = 0;

    bool isEmpty() const { return total == 0; }
    // One line more, made by `line()` only when it is among the lines shown.
    template <class MakeLine>
    void add(MakeLine line)
    {
        if (first.size() < kShown)
            first << line();
        ++total;
    }
};

// What the page's rules (holdToPage) emptied, changed or kept and named, each as
// the end of a line that names the place before it.
struct PageRuleNotes {
    QStringList emptied, adjusted, familyOnly;
    // Values kept as they came but named: a registration number whose check digit
    // fails (SwimmerValues::checkDigitTested).
    QStringList kept = {};
    // Kanji names with a part longer than the page's box, kept whole.
    QStringList longName = {};
    // Kana names longer than the page's boxes take (a part longer than its box, or
    // both longer than KanaNameLength), kept whole.
    QStringList longKana = {};
};

// The athlete's values held to the rules by which the athlete page refuses or
// changes a value it shows (SwimmerValues, KanaName), by place: the kana
// name in the form the page saves (both parts trimmed, one blank between); the old
// registration number as the page reads it (trimmed), kept and named when it is
// of a length the page refuses (one to eleven characters); a grade the page refuses
// (SwimmerValues::gradeProblem: one its school category does not have, or more
// than the box's one digit) stored empty, never cut to another; a password (機密保護)
// not in its stored form (SwimmerValues::isStoredPassword) kept and named, one of
// more characters after its four digits stored as its first four and named; a
// registration number of seven
// digits whose check digit fails (CheckRegistrationNumber) kept and named, as the
// page keeps a stored number (SwimmerValues::checkDigitTested). A kana name without its two
// parts, none or with a full-width character, no discipline (選手種目), a kind of
// registration (主副登録) the page has not: nothing mends them, they are kept as
// they are and named for the user, who gives them on the page. A foot size that
// is none of the page's list (FootSizeEntries) is stored as the page's none (five
// blanks) and named as emptied; none, or blanks, become the same unnamed. A value
// longer than its box (the old number, 副団番号, an address, a telephone, the
// e-mail, the mobile, the height, the weight) is kept whole and not named: the
// page shows it whole and saves it back as stored. What was
// emptied, and what was changed or still needs the user, each as the end of a
// line that names the place before it ("旧登番号「12345」が 12 桁ではありません").
// A field missing from the row, or without a value, is left alone.
// No name is cut: a kanji name with a part longer than the page's box
// (SwimmerFieldSizes::NamePart) is kept whole and named (longName), a kana name
// longer than its boxes take the same (longKana); the page shows either whole for
// the user to finish.
// familyOnly: the kanji names that came in one part and were kept whole as the
// family name (kanjiFamilyOnlyNote), the given name still the user's to give.
// What the rules did is added to `notes`.
void holdToPage(PageValues& values, PageRuleNotes& notes);

// What laying out a kanji name (LayoutKanjiName) did, as the end of a line that
// names the place before it: a name of nothing (the page asks for it), and, when
// `relaidNamed`, a name the layout changed (its parts as the page shows them, or
// the blanks around and between them). `before` is the name as it came. Empty when
// there is nothing to name, and for a name kept whole as the family name, which
// kanjiFamilyOnlyNote names.
QString kanjiLayoutNote(const QString& before, const KanjiLayout& after, bool relaidNamed);

// A kanji name kept whole as the family name (KanjiLayout::familyOnly), as the end
// of a line that names the place before it: "氏名漢字「山田」". Empty for any other.
QString kanjiFamilyOnlyNote(const QString& before, const KanjiLayout& after);

// An athlete's values held to the page as the transfer import stores them: 氏名漢字
// with its 氏名境界 laid out as the page saves it (LayoutKanjiName), 氏名編集 the
// same, the line for what it changed or still needs the user (kanjiLayoutNote)
// added to the adjusted values (a kanji name without a value, Null, is left
// alone); then the page's rules (holdToPage).
void holdKanjiNameAndRules(PageValues& values, PageRuleNotes& notes);

// What a closing message adds for the values the page's rules emptied and
// adjusted, the kanji names kept whole as the family name and those kept whole
// though longer than the page's box: a list under its heading for each (a line
// each, ten at most, and how many more; the names kept whole counted in their
// headings). `done`: the import has stored them; otherwise
// (a preview) it tells what the import will do. Empty when there is nothing to
// name.
QString rulesNotice(const PageRuleNotes& lines, bool done = true);
// The same where only the lines shown were kept.
struct ShownRuleNotes {
    ShownLines emptied, adjusted, familyOnly, kept, longName, longKana;
};
QString rulesNotice(const ShownRuleNotes& lines, bool done = true);

} // namespace SwimmerPageFit
