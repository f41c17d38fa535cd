#pragma once
#include "Refusal.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <optional>

// The organisation record 登録団体情報 as the registration screen reads and writes it.
// These functions do the database work; the screen only shows and collects.

// One row of 登録団体情報, every field by name.
struct TeamRow {
    QHash<QString, QVariant> values;
    qint64 rowId = 0;
    // The field as text; Null reads as the empty text.
    QString text(const QString& field) const;
    bool isNull(const QString& field) const;
};

// What the organisation save reads from the organisation page.
struct TeamPageValues {
    QString 団体番号;
    int 所属区分 = -1;     // index of the chosen 種別 entry, -1 when none
    QString 種別Text;      // the list's text
    QString 団体名称, txtDKana, 団体名略, カナ名称;
    QString 代表者名, 代表TEL, 代表郵便, 所在地1, 所在地2;
    QString 広報者名, 広報TEL, 広報郵便, 広報住所1, 広報住所2;
    QString 公認コーチ氏名, 登録番号;
};

// The first check of the organisation page that refused it.
struct TeamCheckFailure {
    int check = 0;        // 1 to 21, in the order the checks run (none is 10)
    Refusal refusal;      // its box (message-table line or fixed warning) and the control to focus
    int discipline = -1;  // 0-5: the contact tab is shown on that discipline
};

namespace TeamRows {

// The row the registration screen shows: the organisation row of CurrentTeamNo
// (ownTeamQuery: the installation's own organisation when it is empty, whose number
// right-trimmed then becomes CurrentTeamNo). std::nullopt when there is no such row.
std::optional<TeamRow> readCurrent();

// The loaded organisation's program-wide variables and contact arrays from its row.
void applyToState(const TeamRow& row);

// The page's checks in their order; the first failure, or std::nullopt when the
// page may be saved. The short name is trimmed in `values` once the checks reach
// it (check 10's place). Check 21: a value longer than a field holds (a stored one
// shown whole, FieldLimits::lengthProblem), which no export would send either,
// named, its box focused (the contact tab on its discipline).
std::optional<TeamCheckFailure> checkPage(TeamPageValues& values);

// Writes the whole record from the page and the program-wide variables (the contact
// arrays, the carried fields). The row written is the loaded organisation's: in the
// mode started with an organisation number the row of the page's number, otherwise
// the row of CurrentTeamNo, or, while no organisation is current, the installation's
// own row (ownTeamQuery) when its number is still blank; a new row when there is
// none. A new row starts with the fresh record's counts (password uses,
// registrations, registration status, use date) and the initial password.
// CurrentTeamNo, TeamNo and ResponsibleDisciplineNo follow only once the row is
// written, and not when the new row was added beside the current organisation's
// record (another organisation's, started with a number).
struct TeamWrite {
    bool added = false;   // a new row was made (its password the initial one)
    bool beside = false;  // ... beside the current organisation's record
};
TeamWrite write(const TeamPageValues& values);

// Whether a row other than the current organisation's carries this number: the
// page's save refuses then (heldByAnotherText), so that no organisation's record
// is overwritten or doubled from another's program.
bool heldByAnother(const QString& teamNo);
// Whether two records or more carry this number (a mended database): the save
// refuses then (sharedTeamNumberText), writing neither.
bool sharedNumber(const QString& teamNo);
QString heldByAnotherText(const QString& teamNo);
// The notice of a renumbering answered No (nothing written), with the number loaded.
QString renumberDeclinedText(const QString& loaded);
// The notice of a record added beside the current organisation's.
QString addedBesideText(const QString& added, const QString& current);
// The notice of a record added as the organisation the program works on (a first
// registration, or one registered again after its deletion): its password is the
// initial one.
QString addedText(const QString& added);
// The deletion's question: the organisation named, and what goes with its record.
QString deleteQuestion(const QString& teamNo, const QString& teamName);

// Whether an organisation row carries exactly this number.
bool exists(const QString& teamNo);
// Deletes the first row carrying this number.
void deleteFirst(const QString& teamNo);
// What the page says once the current organisation's record is deleted: no other
// organisation is worked on until its own password is typed; a new record is
// numbered on this page.
QString deletedNotice();

// The athletes of an organisation (of every organisation for the empty number),
// transferred-out athletes included.
int countSwimmers(const QString& teamNo);

// The main contact of MainContactFlags copied into the empty contact fields of the
// concurrent disciplines (ConcurrentContactDigits), in the contact arrays only.
void CopyMainContact(const QString& flags);

} // namespace TeamRows
