#pragma once
#include <QString>
#include <array>
#include <optional>

// Where an end button returns to (ProgramState::ReturnScreen): the screen that
// opens a second-level screen sets it.
namespace ReturnTo {
enum : int { Start = 0, OpeningScreen = 1, Registration = 2, ExtendedFunctions = 3 };
}

// The screen that hosts the time-entry control (ProgramState::TimeControlHost):
// the control's check reads the stroke and sex option buttons of that screen.
// Each host screen sets it when it loads.
namespace TimeHost {
enum : int { None = 0, Registration = 1, Entry = 2 };
}

// The program-wide variables of the main program: one instance for the whole run,
// reached through state(). Tests reset it with resetState().
//
// Who may take what from it: screens read the state and pass the values to the
// modules (value structs where there are several); a module returns its results
// (a report its caption, which the screen puts on its label) and does not read or
// write the state. The exceptions are the start-up and log-in procedures whose
// job is to set it:
//   - the log-in: CheckSystemPassword and FindLoginTeamRow (PASSWRD), which leave
//     CurrentTeamNo naming the organisation whose password was typed (as its
//     record carries the number) and ProvedTeamRow naming its row, and the
//     password change that asks for the password again (ChangeSystemPassword);
//   - loading the organisation: LoadCurrentTeam, LoadTeamSettings and
//     ReloadTeamFeeSettings (TeamLoaders), with TeamRows::readCurrent and
//     TeamRows::applyToState (TeamRecord);
//   - the system initialisation (SYSTMINIT::InitializeDatabase, Maintenance): it
//     replaces the organisation record by the default one and so leaves no
//     organisation current (CurrentTeamNo empty, kept as it was when it fails)
//     and ProvedTeamRow naming the fresh record (the installation's own log-in ran it);
//   - the organisation page's deletion of the record, which empties ProvedTeamRow.
//   - the organisation page's save (SaveTeamRecord through TeamRows::checkPage,
//     TeamRows::write and TeamRows::CopyMainContact): the contact arrays and the
//     carried fields are the page's working copy of the loaded record, which the
//     save checks and writes back whole and then makes the current organisation
//     (a record added beside the current organisation's record leaves it as it is).
struct ProgramState {
    // Current organisation and mode.
    QString CurrentTeamNo;
    bool StartedWithTeamArg = false;
    bool NormalStart = true;
    QString LoadedTeamNo;

    // The loaded organisation (copies of fields of its record).
    QString TeamNo, TeamName, TeamShortName, TeamBoardName;
    QString CompetitionNo, EntryLimit, CompetitionCourse, EntryTimeSource;
    QString EntryFeeTeam, EntryFeeIndividual, EntryFeeRelay;
    QString TeamFee, FeeElementary, FeeJuniorHigh, FeeHighSchool, FeeUniversity, FeeGeneral, FeeTechCollege;
    QString TeamRegStatus, PasswordDate, ResponsibleDisciplineText;
    int ResponsibleDisciplineNo = 0;
    QString OwnerName, BasicOperationText, TeamRegCount, PasswordUseCount, RegistrationYear;
    QString MaleMainCount, FemaleMainCount, MaleSubCount, FemaleSubCount;

    // Per-discipline contact persons, screen order (0 競泳 ... 5 OWS).
    std::array<QString, 6> ContactName, ContactZip, ContactAddress1, ContactAddress2, ContactPhone,
        ContactEmail, DisciplineSelected;
    QString MainContactFlags = QStringLiteral("      ");
    QString ConcurrentContactDigits = QStringLiteral("      ");

    // Log-in.
    QString PasswordInput;
    QString LoggedIn = QStringLiteral("0");
    // The organisation row whose password the log-in accepted (its rowid), the
    // proof the works of every organisation ask for (InstallationOwner); none
    // before a log-in and once that record is deleted on its page.
    std::optional<qint64> ProvedTeamRow;

    // Navigation.
    int ReturnScreen = ReturnTo::Start;
    bool ReturnToEntry = false;
    bool ReturnToMenu = false;

    // Registration screen, athlete page.
    long ShownSwimmerSeqNo = -1;
    QString SwimmerShownFlag;
    bool SwimmerPicked = false;
    // [stroke 0-5][kind 0-3]: seven 8-character distance slots each.
    std::array<std::array<QString, 4>, 6> SwimmerTimeTable;
    int ErrorCount = 0;
    int FocusedTimeBox = 0;
    int TimeControlHost = TimeHost::None;
    int FormatTimeOnSet = 0;

    // Set by the individual entry screen, read by the time-entry control.
    QString EntryAthleteSex;
    // The sex of the bulk entry's status listing ("1" men, "2" women, "" both); it
    // lasts for the program run.
    QString BulkStatusSex;

    // The answer of the last box of a maintenance run.
    int LastMsgBoxResult = 0;
    QString SelectTeamNo, SelectTeamName; int SelectedTeamType = -1; // the organisation-type dialog of the old-data import
    int PrintReportKind = 0; QString PrintCourseKind, PrintMenuLabel;   // print menu: report chosen, course for the entry lists, name of the last report run
};

ProgramState& state();
void resetState();
