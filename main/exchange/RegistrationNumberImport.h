#pragma once
#include "AppError.h"
#include "ExchangeRecords.h"
#include "Prompter.h"
#include "Refusal.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

// The registration numbers issued by the federation (Kaironno.txt), taken back
// from floppy into the athletes they belong to.
namespace RegistrationNumberImport {

// ---- registration numbers ---------------------------------------------------------

// The match keys (field 2, untrimmed) and registration numbers (field 5,
// untrimmed) of the file's records, in file order; entry j of both belongs to
// record j + 1.
struct NumberFile {
    QStringList keys;
    QStringList numbers;
};

// Reads Kaironno.txt in the folder (its name in any letter case). A missing file
// fails with "file not found" and creates nothing; a record cut inside its fields,
// a number that is neither blank nor seven digits, or bytes that are not code page
// 932 fail naming the file and the record. An empty file holds
// no record; a last record without its line end and one byte after the last line
// end are taken as they are.
NumberFile ReadRegistrationNumbers(const QString& folder);

struct NumberResult {
    int written = 0;     // registration numbers written
    // Records with a number whose number reached no athlete: a blank key, a key no
    // athlete carries, or a key that is not one athlete's with one number (each of
    // its records counted).
    int unmatched = 0;
    // The closing box, naming (the first ten of each list, and how many more): the
    // athletes left without a number because their key is not one athlete's with
    // one number (name, sex, birth date and the key's first numbers); the athletes
    // left as they are because another athlete keeps the number (both named); the
    // records that reached nobody (key and number); the athletes given a number
    // whose check digit fails. None when there is nothing to name.
    std::optional<Notice> notice;
    // The numbers written, by their athlete's SeqNo (every one of a run that ended;
    // none where it failed).
    QHash<qint64, QString> numbers;
};

// Writes each registration number into the athlete of organisation `teamNo`
// (transferred athletes included) whose match key it carries; without that
// organisation's record (an empty number, `xxxxx`, or a number no record
// carries) nothing is read or written and `notice` refuses (noCurrentTeam). Keys
// are compared in their comparable form (blanks of both widths and "/" taken out
// of both the file's key and the athlete's, ComparableMatchKey); records without a number are passed over. A number is
// written to one athlete only: a key that fits several athletes (keys that differ
// only in their blanks), or whose records give different numbers, writes none
// and names each athlete it fits in `notice`; a key that is blank once compared
// fits nobody. An athlete without a number (empty, blank or Null) gets it; one
// with the same number is left alone; one with another number is asked about
// first (`ask`, Yes writes). One number is held by one athlete (NumberHolders):
// a number that another athlete of the database keeps after the run (one the
// file does not renumber, or one the user chose to leave as it is) is not
// written, and both athletes are named; those whose number is kept so whatever
// the answers are not asked about. A number whose check digit fails is written as
// the federation issued it and named. The athletes are read and every question
// is asked before the first number is written. The numbers are committed in parts
// of a fraction of a second, `written` told the count so far after each; a
// failure keeps the parts committed before it, and a second run writes the rest.
// While the athletes are compared, their count is told (WorkProgress) every few
// thousand. The run takes time in proportion to the file and the athletes, whatever one key
// is given.
NumberResult ApplyRegistrationNumbers(const NumberFile& file, const QString& teamNo, const Prompter& ask,
                                      const std::function<void(int)>& written = {});

} // namespace RegistrationNumberImport
