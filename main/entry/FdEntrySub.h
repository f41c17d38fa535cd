#pragma once
#include "AppError.h"
#include "ExchangeFile.h"
#include "Prompter.h"
#include "Refusal.h"

#include <QList>
#include <QString>
#include <array>
#include <functional>

// The competition-entry floppy: the organisation file Teamdt.csv with either the
// entry file RIZARUTO.csv (the athletes entered for individual events and the
// relay) or the relay file RELAYENT.csv (the organisation's relay teams), written
// into the folder chosen on the system menu.
//
// An export is all or nothing: both files are written under temporary names
// beside their final names (the organisation file composed first, the entry file,
// which may hold every athlete, in blocks as it is composed), and only when both
// are complete are they put in place together (the files they replace set aside
// until both have their names). A value a file cannot carry stops the export with
// its own message; after a failure of the files the message says what the folder
// holds; either way the folder holds what it held before.
namespace FdEntrySub {

// The counts of the entry file's flags: per event k (index k-1, events 1 to 22)
// the entries of men, of women and of all; the relay entries likewise; all of them.
struct EntryCounts {
    std::array<int, 22> men{};
    std::array<int, 22> women{};
    std::array<int, 22> all{};
    int relayMen = 0;
    int relayWomen = 0;
    int relayAll = 0;
    int total = 0;
};

// What the entry file's writing shows while it runs. Either member may be empty.
struct EntryView {
    std::function<void(int)> swimmers;                  // the organisation's athlete records read
    std::function<void(const EntryCounts&)> counts;     // the counts so far, after each athlete written
};

// The three writers. Each composes its file from the database (the organisation
// of `teamNo`; see each) and returns it checked but not yet written; a failure is
// raised with the writer's own source.
//
// The organisation file: header line and the organisation record of `teamNo`
// (the installation's own when `teamNo` is empty, ownTeamQuery). No record: the
// no-current-record error.
ExchangeWriter FDWriteDantai(const QString& folder, const QString& teamNo);
// The entry file: every athlete of `teamNo` (of every organisation when it is
// empty), in stored order, not transferred out and entered for an event or the
// relay; the counts as it goes, and the athletes read so far to WorkProgress.
// With a `sink` the lines are handed to it in blocks as they are composed and the
// writer returned holds none of them.
// With `lacking`, each athlete written that lacks a kanji name, a sex, a birth date,
// a school category or its grade, or holds a value the athlete page refuses
// (SwimmerValues::refusedByPage), is named there (SwimmerValues::missingLine),
// found in the same pass over the athletes.
ExchangeWriter FDEntry(const QString& folder, const QString& teamNo, const EntryView& view,
                       const std::function<void(const QByteArray&)>& sink = {}, QStringList* lacking = nullptr);
// The relay file: the relay teams of `teamNo` in stored order (none for an empty
// `teamNo`). No team: the no-current-record error.
ExchangeWriter FDRelay(const QString& folder, const QString& teamNo);

// One composed file and the source its write failures are raised under.
struct ComposedFile {
    ExchangeWriter file;
    QString source;
};
// Writes the files together as described above.
void WriteTogether(QList<ComposedFile>& files);

// The adds of one athlete's entry flags and sex code to the counts: positions 1
// to 22 (as far as the flags reach) are the events, position 23 the relay when
// the flags are longer than 22 characters; a sex code other than "1" or "2"
// counts only in the all-entries counts and the total.
void AddEntries(EntryCounts& counts, const QString& flags, const QString& sex);

// The individual-entry export.
Question entryQuestion();
// Nothing to write: no athlete of the organisation, or none entered and not
// transferred out: the notice to show instead. It stops at the first athlete
// entered.
std::optional<Notice> NothingToWrite(const QString& teamNo);
// Writes Teamdt.csv and RIZARUTO.csv into `folder` (every athlete it is given);
// the completion notice.
Notice ExportEntries(const QString& folder, const QString& teamNo, const EntryView& view);
// The export of the button, after NothingToWrite: the entrants' required values
// checked in the same pass over the athletes that composes the entry file. An
// athlete to be written that lacks a kanji name, sex, birth date, school category
// or its grade, or holds a value the athlete page refuses among those the entry
// file carries, gives the notice that names such athletes, and nothing is written
// (the folder as it was); otherwise the files are written and the completion
// notice given.
struct CheckedExport {
    Notice notice;
    bool written = false;
};
CheckedExport ExportCheckedEntries(const QString& folder, const QString& teamNo, const EntryView& view);

// The relay export.
Question relayQuestion();
Notice noRelays();
// Writes Teamdt.csv and RELAYENT.csv into `folder`; the completion notice.
Notice ExportRelays(const QString& folder, const QString& teamNo);

} // namespace FdEntrySub
