#pragma once
#include "Database.h"
#include "KanjiName.h"

#include <QString>
#include <QStringList>

#include <array>

// An athlete's values held to what the athlete page keeps, as the page would
// refuse, change or cut them at a save without an edit: every import that stores
// an athlete (the transfer file, the old edition's tables) stores them so and
// names what it emptied, changed or cut, so that the page opens what was stored
// and saves it back unchanged.
namespace SwimmerPageFit {

// The fields the fit and the page's rules (holdToPage) read or may change, by
// their names in the athletes' table.
const QStringList& fieldsRead();

// The same fields by their place in fieldsRead().
enum Field : int {
    RegNo, OtherTeam, OldRegNo, KanjiName, KanaName, Grade, Category, Email, Mobile, HomeAddress1, HomeAddress2,
    HomePhone, WorkAddress1, WorkAddress2, WorkPhone, Height, Weight, Foot, KanjiEdit, Boundary, Password, Events,
    MainSub, FieldCount
};

// One of the fields as the rules and the fit read and change it: missing from the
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

// The athlete row cut to the page's boxes (SwimmerFieldSizes): the old
// registration number, 副団番号, telephones, e-mail, mobile, height and weight to their boxes, an address to the 26 display bytes its
// box keeps (trimmed); a foot
// size that is none of the page's list becomes the page's none (five blanks), a
// blank one too (not named). A value that fits stays as it is, a field without a
// value too. The names of the fields cut, in the row's order.
QStringList fit(FieldValues& fields);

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

// What a closing message adds when values were cut to the page's boxes: the
// athletes (lines naming each and its fields), ten at most, and how many more.
// Empty when nothing was cut.
QString cutNotice(const QStringList& lines);
QString cutNotice(const ShownLines& lines);

// The athlete row held to the rules by which the athlete page refuses or changes
// a value it shows (SwimmerValues, KanaName), applied before the fit: the kana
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
// they are and named for the user, who gives them on the page. What was
// emptied, and what was changed or still needs the user, each as the end of a
// line that names the place before it ("旧登番号「12345」が 12 桁ではありません").
// A field missing from the row, or without a value, is left alone.
// No name is cut: a kanji name with a part longer than the page's box
// (SwimmerFieldSizes::NamePart) is kept whole and named (longName), a kana name
// longer than its boxes take the same (longKana); the page shows either whole for
// the user to finish.
// familyOnly: the kanji names that came in one part and were kept whole as the
// family name (kanjiFamilyOnlyNote), the given name still the user's to give.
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
PageRuleNotes holdToPage(FieldValues& fields);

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

// The kanji name of an athlete row held to the page as the page saves it: 氏名漢字
// with its 氏名境界 laid out (LayoutKanjiName), 氏名編集 the same; the line for
// what it changed or still needs the user (kanjiLayoutNote) added to the adjusted
// values. A row without a kanji name value (Null) is left alone.
void holdKanjiName(FieldValues& fields, PageRuleNotes& notes);

// An athlete's values held to the page as an import stores them, by place: the
// kanji name laid out (holdKanjiName), the page's rules (holdToPage), then cut to
// its boxes (fit); the same work as the three on a row of named fields, without
// looking a field up by its name. What the rules emptied and adjusted is added to
// `notes`; the names of the fields cut are returned in the order of fieldsRead().
QStringList holdAndFit(PageValues& values, PageRuleNotes& notes);
// The same without laying out the kanji name (the caller has laid it out): the
// page's rules, then the fit.
QStringList holdToPageAndFit(PageValues& values, PageRuleNotes& notes);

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
