#pragma once
#include "MsgBoxTypes.h"
#include "Prompter.h"

#include <QString>
#include <functional>
#include <optional>

// The import of the old MS-DOS edition's records: its athlete table MASTERBK and its
// organisation table TEAMBK (dBASE IV), from one folder, into the main database.
namespace OLDATAR {

// Asks for the organisation type of the imported organisation (its number and
// name shown); the chosen code 0-9, or -1 when no choice was made.
using TeamTypeChooser = std::function<int(const QString& teamNo, const QString& teamName)>;

struct ImportResult {
    enum Kind {
        Declined,    // the user said No (or made no organisation-type choice): nothing written
        Completed,   // everything written
        Failed,      // nothing written; `text` tells why
    };
    Kind kind = Declined;
    QString text;                          // the box to show: completion or failure
    MsgBox::Icon icon = MsgBox::Information;
    int oldSwimmerRows = -1;               // rows of MASTERBK once read; -1 when not read
    bool teamWritten = false;              // the organisation row was written
    // With teamWritten, what the program keeps of the imported organisation: its
    // number (the current organisation from now on), its responsible discipline and
    // whether an imported athlete was registered (its registration status "1").
    QString teamNo;
    int responsibleDisciplineNo = 0;
    bool registered = false;
};

// The mode and the current organisation the import runs in.
struct ImportContext {
    bool startedWithTeamArg = false; // started with an organisation number
    QString currentTeamNo;           // the athletes' number when TEAMBK has no row
    // The organisation row whose password opened the program
    // (ProgramState::ProvedTeamRow): an existing record other than the current
    // organisation's is overwritten only when it is the installation's own
    // organisation's row (InstallationOwner).
    std::optional<qint64> provedRow{};
};

// What an import will change, counted before its question. An installation of one
// organisation (no numbered organisation row of a number other than the imported
// one, started without a number) has its first organisation row
// overwritten and every athlete renumbered; where the database holds other
// organisations, or the program was started with a number, only the imported
// organisation's row (overwritten, or added) and the athletes this run adds change.
struct ImportPlan {
    bool severalTeams = false;
    bool hasTeam = false;      // TEAMBK has a row
    QString teamNo;            // the number the athletes get (trimmed; empty: none)
    int oldSwimmers = 0;       // the athletes of MASTERBK
    bool teamRowExists = false; // the organisation row written is overwritten (else added)
    QString replacedTeamNo;    // one organisation: the number of the row overwritten
    int renumbered = 0;        // one organisation: athletes stored before whose number changes
    int otherTeams = 0;        // several: the other organisations, kept as they are
    int otherSwimmers = 0;     // several: the athletes not of the imported organisation
};
ImportPlan planImport(const ImportContext& context, bool hasTeam, const QString& teamNo, int oldSwimmers);

// The confirming question: what the import will change, with the counts.
QString confirmationText(const ImportPlan& plan);
// The completion and refusal texts.
QString completionText();
// What the closing message says of the organisation record the import wrote: its
// password is the default one now.
QString passwordResetText(const QString& teamNo);

// The whole import. Opens both tables (a missing or malformed file, or a TEAMBK
// number that is not five digits, refused at once), counts what will change
// (planImport) and asks the question (anything but Yes ends it); then asks for the
// organisation type when TEAMBK has a row, and reads the athletes a record at a
// time while it stores them. TEAMBK's number held by two records, or held by an
// existing record the log-in may not overwrite (another organisation's, from a
// log-in other than the installation's own organisation's), is refused before the
// question, and asked again as the row is written. It refuses a value that no field may hold (FieldLimits: the file,
// the row and the field named), stores empty an athlete's registration number, sex,
// birth date or school category that breaks its rule (SwimmerValues; the closing
// message names each, with the file and the row), holds every athlete to the
// athlete page's rules (OldRecordRules::holdToSwimmerPage: what it empties or
// changes, and what the user is to finish on the page, named the same way),
// stores empty a registration number another athlete holds (NumberHolders: one
// stored before, or that of an earlier row; named the same way, with its holder),
// adds the athletes (refused when their keys would pass the key range; an
// athlete that is one person with another, of this run or stored before, by the
// rule of every import (SamePerson: a sex or birth date that holds nothing the
// same as another that holds nothing; athletes without a kanji name never),
// refused with the duplicate message, the two named by their rows or
// organisation and by these values; a kanji name, sex or birth date that holds
// nothing stored as no value), writes the organisation row and gives the
// athletes their organisation number (ImportPlan), all in one transaction: any
// failure leaves the database as it was. Shows nothing itself and keeps nothing
// of the program state: the result says what the caller keeps.
// The athletes stored are counted as they go (WorkProgress: done of MASTERBK's
// athletes), and the count is told again while their organisation numbers are
// given and the transaction commits.
ImportResult ImportOldVersionData(const QString& folder, const ImportContext& context, const Prompter& ask,
                                  const TeamTypeChooser& chooseType);

} // namespace OLDATAR
