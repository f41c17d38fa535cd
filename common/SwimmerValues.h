#pragma once
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// What an athlete's fields with a rule of their own may hold, wherever a value
// enters: the athlete page, the transfer file's preview and import, the
// registration-number import and the old-edition import all keep to these rules,
// so that whatever the program stores, each of its readers takes back.
//   登録番号   none (empty, blanks only) or seven half-width digits, blanks at
//              either end (half- and full-width) left out before the test and
//              when stored
//   男女性別   "1" (男) or "2" (女)
//   生年月日   as it is read (birthDate: the two-digit year of older records
//              with its century) a real date "yyyy/mm/dd" from the year 1900
//              on, in a year before this one (the athlete page's year box
//              refuses this year and later)
//   選手学種   "0" (幼児) to "6" (高専)
// The last three may also be none (the empty text, blanks only for the birth
// date): the athlete page never stores one, but the old edition's records may lack
// them, and an athlete taken over so must travel through the transfer files too.
// They are required, though, with the kanji name (and the kana name, a discipline
// and the kind of registration the page asks for), wherever an athlete is
// submitted or charged: the registration export, the competition-entry export and
// the registration application name the athletes that lack one, or hold a value
// the athlete page refuses, and stop; the transfer exports name those holding a
// value the page refuses (refusedByPage).
// A field without a value (Null) is not tested here. Every text field keeps the
// limits of FieldLimits besides.
namespace SwimmerValues {

// The registration number as it is tested and stored: without blanks at either end.
QString registrationNumber(const QString& text);
// Whether a stored number, as its UTF-8 bytes, is already the number heldNumber
// gives: half-width characters only, no blank at either end. An export writes
// such a number as stored, any other through heldNumber.
bool isShownNumberUtf8(QByteArrayView stored);
// The number as it is compared wherever the program asks who holds it
// (NumberHolders) or whether two numbers are one: trimmed, its full-width digits
// read as the half-width ones ("１３５００７４" is 1350074), as a reader of the
// number reads it. It is also the number as the athlete page shows and saves a
// stored one, as every export sends it and as the exports test it; a number typed
// or read from a file in full-width digits is still refused (isRegistrationNumber).
QString heldNumber(const QString& text);
// The same number with its half-width digits in full width: the other form under
// which heldNumber finds a stored number.
QString fullWidthTwin(const QString& heldNumber);
// Whether the text is a registration number the program stores: none, or seven
// half-width digits, once trimmed.
bool isRegistrationNumber(const QString& text);
// Whether the text, once trimmed, is seven digits whose check digit is wrong
// (CheckRegistrationNumber).
bool checkDigitFails(const QString& text);
// The one rule of a number whose check digit fails, on every path: the check digit
// is tested on a number typed on the athlete page, that is a number other than the
// one stored for the athlete shown (`stored`; none for a new athlete), and on no
// number that came from a file. A number the federation's file gave (the number
// import writes it as the file has it), or one a transfer file or the old edition
// carried, is kept: the page saves it back unchanged, the submissions send it, and
// the imports that store one name it in their closing message (checkDigitNote).
bool checkDigitTested(const QString& number, const QString& stored);
// How an import names a number it stores whose check digit fails, as the end of a
// line that names the place before it, under a heading that says it was kept.
QString checkDigitNote(const QString& number);

// The one reading of a stored birth date, on every path that reads one (the
// athlete page, both imports, the submissions, the lists and the prints): the
// text without the blanks around it, its full-width digits and signs as the
// half-width ones, written "yyyy/mm/dd" when it has one of the stored forms (the
// separators, as the page's check, not examined) or is a date written otherwise:
//   "yyyy/mm/dd"  as it stands;
//   "yy/mm/dd"    the two-digit year of older records, its century by
//                 centuryOf (85/04/01 is 1985/04/01, 12/09/09 is 2012/09/09);
//   a month or day of one digit, separated by "/", "-" or "." ("1990/1/5" is
//   1990/01/05), or the date in kanji ("1990年1月15日" is 1990/01/15).
// Any other text comes back trimmed, for the rules to refuse (problem). Whether
// the date is a real one is the rules' to say.
QString birthDate(const QString& stored);
// The same where the text has one of the stored forms; std::nullopt for any other
// text (none among them).
std::optional<QString> readBirthDate(const QString& stored);
// Whether the stored text is in the two-digit-year form "yy/mm/dd".
bool isTwoDigitYearDate(const QString& stored);
// The year of a two-digit year: 00 to 14 are 2000 to 2014, 15 to 99 are 1915 to
// 1999. Older records and the old edition's tables wrote years so; no athlete of
// them was born before 1915 or after 2014.
int centuryOf(int twoDigitYear);

// Why `value` may not be stored in the athlete field `field` (its name in the
// athletes' table): the item and its value named, as the end of a message that
// names the place before it ("登録番号「12AB」が 7 桁の数字ではありません");
// std::nullopt when it may, and for a field without a rule here. A birth date is
// tested as it is read (birthDate).
std::optional<QString> problem(const QString& field, const QString& value);
// The same with this year given: for work that tests many values at once.
std::optional<QString> problem(const QString& field, const QString& value, int thisYear);
// The fields with a rule here, for work that tests many values of one field: the
// field looked up once (ruleOf), then each value tested by it.
enum class Rule { None, RegistrationNumber, Sex, BirthDate, SchoolCategory };
Rule ruleOf(const QString& field);
std::optional<QString> problem(Rule rule, const QString& value, int thisYear);

// The athlete page's rules for values it shows and saves back, so that what an
// import stores the page saves unchanged:
//   旧登番号   none (empty, or twelve blanks) or twelve characters and more (the
//              box holds twelve): one to eleven is refused
//   学年       none, or one digit from "1" to the category's highest grade
//              (小学 6, 中学 and 高校 3, 大学 and 高専 9); 幼児 and 一般 have none
//   機密保護   none, or the four digits of the stored form; a stored value of
//              more characters whose first four are digits is read as those
//              four (the page shows and saves them; the files send them)
bool isOldRegistrationNumber(const QString& text);
// The highest grade of the school category (0 幼児 ... 6 高専) as its digit; the
// empty text for a category without grades (or no category).
QString highestGrade(int category);
bool isGrade(int category, const QString& grade);
bool isStoredPassword(const QString& stored);
// A stored password as every path reads it: its first four characters where it
// is one (isStoredPassword: "12345" is 1234), any other value as stored.
QString storedPassword(const QString& stored);
// The name of the school category "0" 幼児 to "6" 高専; the empty text for another
// value.
QString categoryName(const QString& category);
// Why the athlete page refuses `grade` with the school category `category`: a
// category with grades takes one of them (isGrade); another (幼児, 一般, none)
// leaves the grade box off, which holds one half-width digit. The item, its
// value and the true reason, as the end of a message that names the place
// before it ("学年「12」が高校の学年 (1 から 3) ではありません"); std::nullopt when
// the page takes it, and for none (the empty text).
std::optional<QString> gradeProblem(const QString& category, const QString& grade);
// A stored grade as the page's one-character box shows it: one half-width digit
// (blanks at either end left out); anything else (a stored "2e5" or "12", which
// the box would cut to a plausible wrong grade) is shown as none.
QString shownGrade(const QString& stored);

// The athlete page's rules on the other values it shows and a save refuses, the
// one place of the page's save (CheckSwimmerFields), the exports (refusedByPage)
// and the imports (SwimmerPageFit::holdToPage):
//   氏名カナ   both parts, as the page shows them (SplitKanaName), holding a
//              character; both with the blank between them (ComposeKanaName) at
//              most KanaNameLength characters; half-width characters only, as the
//              kana boxes take them
//   選手種目   at least one of the six disciplines ("1" at its place)
//   主副登録   "1" (主登録), "2" (副登録) or "3" (登録なし)
// and, as the page shows them from the stored values, the old number
// (isOldRegistrationNumber, trimmed) and the password (isStoredPassword).
enum class KanaFault { None, NoFamily, NoGiven, TooLong, WideFamily, WideGiven };
KanaFault kanaFault(const QString& family, const QString& given);
// Why the page refuses a stored kana name that holds a character, as the end of a
// message that names the place before it ("氏名カナ「ﾔﾏﾀﾞ」が姓と名に分かれていません");
// std::nullopt when it takes it. A kana name of nothing is the caller's to name.
std::optional<QString> kanaNameProblem(const QString& stored);
// The six disciplines of a stored 選手種目 as the page's check boxes show them.
std::array<bool, 6> disciplineFlags(const QString& stored);
bool hasDiscipline(const QString& stored);
// The kind of registration as every path reads a stored one (the athlete page, the
// submission lists, the counts, the files, the prints): "1", "2" or "3" with its
// digit in either width and the blanks around it left out ("１" is 1); any other
// value as stored.
QString registrationKind(const QString& stored);
bool isRegistrationKind(const QString& stored);
// Why the page refuses a stored old number or password, as the end of a message
// that names the place before it; std::nullopt when it takes it.
std::optional<QString> oldNumberProblem(const QString& stored);
std::optional<QString> passwordProblem(const QString& stored);

// The values of an athlete that the submissions carry and the athlete page
// rules, as stored (no value as the empty text).
struct CarriedValues {
    QString kanjiName, boundary, sex, birthDate, category, grade;
    // The registration number, where the path sends it (the submissions).
    QString regNo = {};
    // The kana name, the disciplines, the kind of registration, the old number
    // and the password, where the path reads them (every submission).
    std::optional<QString> kanaName = {}, disciplines = {}, registrationKind = {}, oldRegNo = {}, password = {};
};
// What the athlete page refuses among them, so that no submission sends what the
// page would not save. With `required` (the registration export, the
// competition-entry export, the registration application), each value it lacks
// by the name the messages give it: "漢字氏名" (none, or blanks only), "氏名カナ"
// (the same), "性別" (not "1" or "2"), "生年月日" (blanks only), "学種" (not "0"
// to "6"), "学年" (none for a category with grades), "選手種目" (none chosen),
// "主副登録" (none); without (the transfer exports, which carry athletes taken over
// without them) the values it lacks are not named. Then each value the page
// refuses, with its true reason: a kanji name without its family or given part as
// the page splits it (SplitKanjiName: the page's E100), a kana name against its
// rules (kanaNameProblem), a registration number that is not seven half-width
// digits (a stored number whose check digit fails is sent: checkDigitTested), a
// birth date (as it is read, birthDate) or grade against the page's rules
// (problem, gradeProblem), a kind of registration not "1" to "3", an old number or
// a password the page refuses (oldNumberProblem, passwordProblem). Empty when the
// page takes every value.
QStringList refusedByPage(const CarriedValues& v, bool required);
// A condition, in SQL on the athletes' table, that every athlete refusedByPage
// names meets (and a few more, which refusedByPage then lets pass): the check
// reads only these rows.
QString refusedByPageSql(bool required);
// One athlete named as every message names a person (personLine) with what it
// lacks: "山田 太郎 (男, 1990/01/15): 学種"; an athlete without a kanji name by its
// sex and birth date alone ("(性別なし, 1990/01/15): 漢字氏名、性別").
QString missingLine(const QString& kanjiName, const QString& sex, const QString& birthDate, const QStringList& missing);
// An athlete's sex as the lists and messages name it: "1" 男子, "2" 女子; the
// empty text for any other code (no sex stored).
QString sexWord(const QString& code);
// One athlete named by the values that make it the same person as another (the
// table's unique index): "山田 太郎 (男, 1990/01/15)", "性別なし" and
// "生年月日なし" for a value it lacks; the birth date as it is read (birthDate),
// as the page and the files show it. For the messages that refuse a duplicate.
QString personLine(const QString& kanjiName, const QString& sex, const QString& birthDate);
// Lines naming athletes as a message lists them: each on a line of its own after
// a line end, ten at most, then "ほか N 名".
QString listedSwimmers(const QStringList& lines);
// The same for lines naming anything else (records, numbers): "ほか N 件".
QString listedLines(const QStringList& lines);
// The same where only the first lines were made: `first` holds the first lines of
// `total` (at least the ten shown, or all of them); the rest are counted.
QString listedSwimmers(const QStringList& first, qsizetype total);
QString listedLines(const QStringList& first, qsizetype total);
// Items on one line: the first `shown` joined by "、", then "、ほか N 件" for the
// rest ("1111111、1111112、ほか 3 件").
QString firstItems(const QStringList& items, qsizetype shown = 5);

} // namespace SwimmerValues
