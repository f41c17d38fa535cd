#pragma once
#include "InstallationOwner.h"
#include "Prompter.h"

#include <QString>
#include <functional>
#include <optional>

// The maintenance work behind the buttons of the system menu's pages "ｼｽﾃﾑ処理" and
// "個別処理": clearing every entry, returning the database to its installed state,
// the bulk grade update and the bulk re-formatting of the kanji names.
//
// A run of every organisation's athletes (the empty number) and the system
// initialisation are the installation's own organisation's (InstallationOwner):
// `provedRow` is the organisation row whose password opened the program
// (ProgramState::ProvedTeamRow). From any other log-in the run shows the refusal
// that says who can run it, asks nothing and changes nothing (RunEnd::Refused).
//
// Each runs in one transaction on the main database: an error leaves the database
// as it was before the run. The page is told what to show through a
// MaintenanceView; questions and notices go through the Prompter, before the
// database is opened or after it is closed, never while it is open.

// One athlete done.
struct MaintenanceStep {
    int done = 0;
    int total = 0;
    int entries = 0;          // entry flags removed so far (entry clearing)
    QString kanjiBefore;      // the name as stored (name re-formatting)
    QString kanjiAfter;       // the name written
    QString kana;             // 氏名カナ, unchanged
};

// What a run shows on its page. Every member may be empty.
struct MaintenanceView {
    std::function<void(const QString&)> status;            // the page's status line
    std::function<void(int)> total;                        // the athletes selected
    std::function<void(const MaintenanceStep&)> step;      // after each athlete
    std::function<void(int)> finished;                     // entry flags removed in all (entry clearing)
};

enum class RunEnd {
    Declined,   // the question was answered otherwise than Yes: nothing done
    NoRows,     // no athlete: the zero message was shown
    Done,       // the work was done and its completion shown
    Failed,     // the error was shown (entry clearing only); nothing changed
    Refused     // not this log-in's to run: the refusal was shown, nothing asked or changed
};

// How a run ended, with the answer to the last box it showed (none when it showed
// none): the screen keeps that answer as LastMsgBoxResult.
struct RunOutcome {
    RunEnd end = RunEnd::Declined;
    std::optional<int> answer;
};

namespace ENTRINIT {
// Blanks the entry flags (大会申込, 24 half-width blanks) of the athletes of the
// current organisation `teamNo`, every athlete of the database when it is empty,
// after asking whose. Every athlete's run is refused at its work, on the database
// it holds, unless `provedRow` is the installation's own organisation's. An error is shown as the entry clearing's own failure message with
// the status line emptied. The answer returned is the question's, or the failure
// message's after it.
RunOutcome ClearAllEntries(const QString& teamNo, std::optional<qint64> provedRow, const Prompter& ask,
                           const MaintenanceView& view);
// The question, naming whose entries it clears (GAKUNENC::targetText).
QString question(const QString& teamNo);
QString failureText();
} // namespace ENTRINIT

namespace SYSTMINIT {
// Deletes every organisation, relay entry and athlete of the database, whatever
// organisation they belong to, and adds the default organisation record
// (CurrentTeamNo "", ProvedTeamRow that record's: the installation's own log-in
// ran it). Refused unless `provedRow` is the installation's own organisation's
// row. The caller asks question() first; `ask` carries the zero and
// completion notices. An error rolls everything back, empties the status line,
// keeps CurrentTeamNo and is raised to the caller (the standard error box). The
// answer returned is the zero or completion notice's.
RunOutcome InitializeDatabase(std::optional<qint64> provedRow, const Prompter& ask, const MaintenanceView& view);
// The work as its refusal names it.
QString workName();
QString question();
} // namespace SYSTMINIT

namespace GAKUNENC {
// Brings school category and grade of the current organisation's athletes (every
// athlete when teamNo is empty, once the question naming every organisation is
// answered Yes) up to date for today's date. An athlete
// whose birth date is no valid date keeps its category and grade; the status line
// at the end gives their number. Errors roll back, empty the status line and are
// raised to the caller.
RunEnd UpdateAllGrades(const QString& teamNo, std::optional<qint64> provedRow, const Prompter& ask,
                       const MaintenanceView& view);

// Whose athletes a work of the system menu takes, as its page and its question
// say it, one reading for the lists, the grade update, the name re-formatting and
// the entry clearing: the athletes stored under teamNo (named with its
// organisation's name when a record carries it), or every organisation's when
// teamNo is empty.
QString targetText(const QString& teamNo);
} // namespace GAKUNENC

namespace NAMEDATR {
// The five-cell layout of a kanji name by its family-name length (氏名境界):
// family name, full-width blanks and given name making five characters for two to
// four characters of name, the two joined for five or more, the trimmed name for
// one. A boundary that holds no number (or 0) leaves the trimmed name as it is.
QString ReformatKanjiName(const QString& storedName, const QString& boundary);

// Re-lays 氏名漢字 (and writes the same into 氏名編集; 氏名境界 too when the
// name was split at its layout's gap rather than at the stored boundary) of the current
// organisation's athletes (every athlete when teamNo is empty, once the question
// naming every organisation is answered Yes). A new name
// that would repeat another athlete's name, sex and birth date stops the run with
// an error naming the athlete; errors roll back, empty the status line and are
// raised to the caller.
RunEnd ReformatAllKanjiNames(const QString& teamNo, std::optional<qint64> provedRow, const Prompter& ask,
                             const MaintenanceView& view);
} // namespace NAMEDATR

// The athlete count of the grade page: men ("1") and women ("2") among the current
// organisation's athletes (all athletes when teamNo is empty), athletes
// transferred out included. rows is every athlete read, whatever its sex code.
struct SwimmerCount {
    int rows = 0;
    int men = 0;
    int women = 0;
};
SwimmerCount CountSwimmersBySex(const QString& teamNo);
QString noSwimmersText();
