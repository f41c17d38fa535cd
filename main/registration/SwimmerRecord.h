#pragma once
#include "SwimmerFieldSizes.h"
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

#include "Prompter.h"
#include "Refusal.h"
#include "TimeTable.h"

// The athlete record behind the athlete page of the registration screen: the
// picker's items, finding and reading the picked athlete, the whole-page
// validation, the save, the delete and the recount of the organisation's
// registrations. The page only copies its controls to and from SwimmerPageValues;
// everything that reads or writes the database is here. `teamNo` is always the
// current organisation's number, whose athletes are meant (every athlete when it
// is empty); the screen passes it in.

// The values of the athlete page's controls. An option group or list with nothing
// chosen holds -1.
struct SwimmerPageValues {
    // Tab 競技者基本情報
    QString regNo;              // FM1TRNO
    // The number stored for the athlete shown, as it was loaded (none for a new
    // athlete): a number the user did not change is not tested for its check
    // digit (SwimmerValues::checkDigitTested).
    QString storedRegNo;
    QString oldRegNo;           // Text11
    QString kanjiFamily;        // 氏名漢字1
    QString kanjiGiven;         // 氏名漢字2
    QString kanaFamily;         // 氏名カナ1
    QString kanaGiven;          // 氏名カナ2
    int sex = -1;               // Option1: 0 男, 1 女
    QString year, month, day;   // FM1YYYY, FM1MMMM, FM1DDDD
    int category = -1;          // Combo4 index, 0 幼児 ... 6 高専
    QString grade;              // Label12
    int regKind = -1;           // Option3: 0 主登録, 1 副登録, 2 登録対象外
    std::array<bool, 6> disciplines{}; // Check1(0..5), screen order
    QString otherTeam;          // Text6
    bool idCard = false;        // Check6
    bool midYearTransfer = false; // chkIdo
    QString password;           // Text3, the typed digits
    bool transferredOut = false;  // chkSumi
    // Tab 競技者付属情報
    QString workZip;            // xZip2 (zp)
    QString workAddress1, workAddress2, workPhone; // Text7, Text8, xTel2
    QString homeZip;            // xZip3 (zp)
    QString homeAddress1, homeAddress2, homePhone; // Text9, Text10, xTel3
    // Tab その他（付属）情報
    QString email, mobile, height, weight; // Text2, Text4, Text5, Text13
    int blood = -1;             // Option2: 0 A, 1 B, 2 AB, 3 O
    int footSize = 0;           // Combo3 index: 0 the blank entry, 1 "10.0" ... 47 "33.0"
    int nationality = -1;       // Option4: 0 日本, 1 国外
};

// The entries of the school-category list Combo4; those of the foot-size list
// Combo3 are FootSizeEntries (SwimmerFieldSizes.h).
const QStringList& SchoolCategoryEntries();

// ---- picker -------------------------------------------------------------------
// The picker's items and their text are SwimmerPicker's (SwimmerPicker.h).

// The number of athlete rows of the current organisation (every row when empty).
int CountSwimmers(const QString& teamNo);

// ---- load ---------------------------------------------------------------------

struct LoadedSwimmer {
    long long seqNo = -1;
    SwimmerPageValues values;
    QString entryTimes, longCourseTimes, shortCourseTimes; // as stored, Null as empty
};

// The athlete of the current organisation whose picker item equals pickerText
// exactly, read into page values (every Null field as the empty text); nothing
// when no row matches.
std::optional<LoadedSwimmer> FindSwimmerRecord(const QString& teamNo, const QString& pickerText);

// ---- validation ---------------------------------------------------------------

struct SwimmerValidation {
    // The first rule that refused the page: its box and the control that takes the
    // focus. After a No to the same-person question the text is empty: the question
    // was the report, and only the focus moves. std::nullopt: the page may be saved.
    Outcome refusal;
    // The stored athlete that the user chose to overwrite in the same-person
    // question (its SeqNo), -1 when none.
    long long samePersonSeqNo = -1;
    bool ok() const { return !refusal; }
};

// The field rules of the page in their order; the first refusal (message-table
// line or fixed warning, and the control to focus), or std::nullopt. A password
// longer than four characters (a stored one, shown whole) is refused with E173,
// never cut; last, a value longer than a field holds (FieldLimits::lengthProblem),
// which no export would send either, is refused by its field's name.
Outcome CheckSwimmerFields(const SwimmerPageValues& v);

// The stored athlete of the current organisation (every athlete when no
// organisation is current) that is the page's athlete by the rule of every path
// (SamePerson: the kanji name without its blanks, the sex, the birth date): the
// first in stored order, its SeqNo; -1 when there is none.
long long FindSamePerson(const QString& teamNo, const SwimmerPageValues& v);

// The whole-page check: the field rules, then the same-person search. When a same
// person is stored, the question whether to overwrite it goes through `ask` once
// the database is closed again; a No refuses the page (focus on 氏名漢字1).
SwimmerValidation ValidateSwimmerInput(const QString& teamNo, const SwimmerPageValues& v, const Prompter& ask);

// The warnings and the question of the validation.
QString regNoCheckDigitWarning();
QString oldRegNoLengthWarning();
QString gradeRangeWarning();
// Family and given kana name together longer than the stored kana name holds.
QString kanaLengthWarning();
// A kana name with a full-width character, refused as each kana box refuses it
// when left and as the save refuses it.
Refusal kanaWidthRefusal();
QString samePersonQuestion(const QString& family, const QString& given);

// ---- save ---------------------------------------------------------------------

// What the save takes from the registration screen besides the page's values.
struct SwimmerSaveRequest {
    QString teamNo;             // the current organisation: its athletes and counts
    QString storedTeamNo;       // the loaded organisation's number, written as 団体番号
    // The athlete on show was picked (SwimmerPicked); the save clears it once the
    // row to write is chosen, and the screen keeps what it leaves here.
    bool picked = false;
    long long shownSeqNo = -1;  // the athlete on show (ShownSwimmerSeqNo)
    // The stored athlete the user chose to overwrite in the same-person question.
    long long samePersonSeqNo = -1;
};

struct SwimmerSaveResult {
    enum Kind { Cancelled, Added, Overwritten, Duplicate, NoKeyLeft, NumberHeld, NoTeam };
    Kind kind = Cancelled;
    long long seqNo = -1;       // the row written
    // Whether the athlete count label shows the new count: not after a picked
    // athlete was overwritten through the overwrite question.
    bool showCount = false;
    int count = 0;              // the organisation's athletes after the write, counted
    // Duplicate: the warning "競技者が重複しています。" for the caller to show;
    // NumberHeld: the warning naming the athletes that hold the registration
    // number (numberHeldWarning), the focus to the number box;
    // NoKeyLeft: the warning that a new athlete's key would pass the key range
    // (FieldLimits::keyRangeText), nothing written; NoTeam: the refusal that the
    // organisation named has no record (noCurrentTeam), nothing written.
    Outcome refusal;
    // Added or Overwritten, but the disk did not confirm the commit's last step
    // (DbError::Unconfirmed): the warning to show in place of the saved message.
    std::optional<Notice> unconfirmed;
};

// Writes the athlete of the page: over the same person the user chose to overwrite
// (samePersonSeqNo), otherwise, when the athlete was picked, over it, as a new
// athlete or not at all as the user answers the overwrite question, which goes
// through `ask` before the database is opened; otherwise as a new athlete.
// request.picked is cleared once the row is chosen. A registration number that
// another athlete of the database holds (NumberHolders) is not saved: the
// NumberHeld result names them. Another athlete of the database that is this one
// by the rule of every path (SamePerson), and the duplicate-key refusal (3022), are
// answered here, as the Duplicate result with its warning; any other failure is raised to the
// caller. The times table is joined into the time strings
// (its empty cells become blank ones).
// Whatever the save did, the organisation's registration counts are counted afresh
// from its athletes as RecountRegistrations counts them: in the transaction of the
// athlete written, so that both are stored or neither (a failure of the counts
// fails the save); after a Cancel, the held-number or the duplicate refusal, silently, as the
// recount on its own.
SwimmerSaveResult SaveSwimmerRecord(const SwimmerPageValues& v, SwimmerTimeCells& times, SwimmerSaveRequest& request,
                                    const Prompter& ask);

QString overwriteQuestion();
QString duplicateWarning();
// The same, naming the stored person as every box names one (SwimmerValues::personLine),
// with its organisation's number when it is another organisation's than `teamNo`
// (every time when teamNo is empty).
QString duplicateWarning(const QString& storedPerson, const QString& storedTeamNo, const QString& teamNo);
// The warning of a number another athlete holds, around what NumberHolders::heldText says.
QString numberHeldWarning(const QString& held);

// ---- delete -------------------------------------------------------------------

// The athlete shown (this SeqNo, of the current organisation) while the page still
// shows it: its kanji name holds the typed family and given name, and its sex and
// birth date are the typed ones. Its stored name as the delete question shows it
// (family name, a blank, given name); nothing when the row is not there or the page
// shows someone else (after a new entry, for instance).
std::optional<QString> ShownSwimmerToDelete(const QString& teamNo, long long seqNo, const SwimmerPageValues& v);
QString deleteQuestion(const QString& name);
QString deleteNeedsPickWarning();
// Deletes the athlete row with this SeqNo of the current organisation; true when
// a row went.
bool DeleteSwimmer(const QString& teamNo, long long seqNo);

// ---- recount ------------------------------------------------------------------

// Counts the current organisation's main and sub registrations by sex among its
// athletes not transferred out, into 男登録数, 女登録数, 男副登録, 女副登録 of its
// organisation record (the installation's own when teamNo is empty, ownTeamQuery).
// An athlete whose 異動済み is "1" or holds no value is not counted; any sex but
// "1" counts as female. An organisation left without athletes gets zeros, so that
// no count outlives the athletes it counted. Reports nothing; a failure leaves
// the record as it was.
void RecountRegistrations(const QString& teamNo);
