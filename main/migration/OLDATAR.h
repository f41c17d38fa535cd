#pragma once
#include "MsgBoxTypes.h"
#include "Prompter.h"

#include <QString>
#include <functional>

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
    bool startedWithTeamArg = false; // several organisations in the database
    QString currentTeamNo;           // the athletes' number when TEAMBK has no row
};

// The confirming question, asked before anything is read or written.
QString confirmationText();
// The completion and refusal texts.
QString completionText();

// The whole import. Asks the question first (anything but Yes ends it), then
// reads both tables, refuses a value that no field may hold (FieldLimits: the file,
// the row and the field named), stores empty an athlete's registration number, sex,
// birth date or school category that breaks its rule (SwimmerValues; the closing
// message names each, with the file and the row), holds every athlete to the
// athlete page's rules (OldRecordRules::holdToSwimmerPage: what it empties or
// changes, and what the user is to finish on the page, named the same way) and,
// when TEAMBK has a row, checks its number and
// asks for the organisation type; only then opens the main database and, in one
// transaction, adds the athletes (refused when their keys would pass the key
// range; an athlete that is one person with another, of this run or stored
// before, by the rule of every import (SamePerson: a sex or birth date that
// holds nothing the same as another that holds nothing; athletes without a kanji
// name never), refused with the duplicate message, the two named by their rows
// or organisation and by these values; a kanji name, sex or birth date that
// holds nothing stored as no value), writes the organisation
// row and gives the athletes their organisation number. Any failure leaves the database as it was. Shows nothing itself and keeps
// nothing of the program state: the result says what the caller keeps.
// The reading of each table, the check and the storing of the athletes are each
// counted as they go (WorkProgress: done of that step's total), and the count of
// the athletes stored is told again while their organisation numbers are given.
ImportResult ImportOldVersionData(const QString& folder, const ImportContext& context, const Prompter& ask,
                                  const TeamTypeChooser& chooseType);

} // namespace OLDATAR
