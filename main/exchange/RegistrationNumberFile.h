#pragma once
#include <QList>
#include <QString>

// The registration-number file Kaironno.txt that the federation supplies: records
// of 45 bytes in code page 932, without a header line:
//   bytes  0- 4  not read
//          5-29  match key of the athlete (25 bytes)
//         30-35  not read
//         36-42  registration number (7 bytes; blank: the record carries none)
//         43-44  CR LF, not read
// The number of records is the file's length divided by 45, rounded to the nearest
// whole number.
struct RegistrationNumberRecord {
    QString key;        // field 2 as it stands (not trimmed)
    QString number;     // field 5 as it stands (not trimmed)
    // False for a last record cut inside its fields (shorter than 43 bytes): it is
    // filled with blanks and its number must never be applied. A last record that
    // only lacks its line end is complete.
    bool complete = true;
};

namespace RegistrationNumberFile {

// Reads every record of the file, in file order. A missing file fails with "file
// not found" (the reader creates nothing); a field that is not code page 932 text
// or holds a control character fails with "type mismatch"; a record before the last that does not end in CR LF
// fails with "bad record length", the file and the record named. Source
// "RegistrationNumberFile::Read".
QList<RegistrationNumberRecord> Read(const QString& path);

} // namespace RegistrationNumberFile
