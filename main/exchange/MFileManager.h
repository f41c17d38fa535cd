#pragma once
#include "ExchangeFile.h"
#include "ExchangeRecords.h"

#include <QList>
#include <QString>
#include <functional>

class StagedFiles;

// Writers and readers of the organisation file Teamdt.csv, the athlete file
// Krnmerdt.csv and the version file KrnVerDat.txt. Each opens its file by the full
// name given, closes it before it returns, and raises a failure again with its own
// source ("MFileManager::FMWriteCSV_Team").
namespace MFileManager {

// Writes the header line and one line per record (85 columns); returns the number
// of record lines. An empty list writes no file and returns 0. A text the file
// cannot carry makes the write fail before the file is touched.
qint32 FMWriteCSV_Team(const QList<TeamRecord>& records, const QString& path);
// The same for the athlete file (51 columns).
qint32 FMWriteCSV_Swimmer(const QList<SwimmerRecord>& records, const QString& path);

// The organisation file's bytes handed to `sink` instead of written to `path`
// (which names the file in messages); for files written together with others.
qint32 FMWriteCSV_Team(const QList<TeamRecord>& records, const QString& path,
                       const std::function<void(const QByteArray&)>& sink);

// The athlete file written as the athletes come: the header line, then one line
// per athlete added, handed to `sink` in blocks, so that a long file is never held
// whole. `path` names the file in messages. Failures are raised with the source
// "MFileManager::FMWriteCSV_Swimmer".
class SwimmerFileWriter {
public:
    SwimmerFileWriter(const QString& path, std::function<void(const QByteArray&)> sink);
    void add(const SwimmerRecord& r);
    // Hands on the last lines; the number of athlete lines.
    qint32 finish();

private:
    ExchangeWriter file_;
    qint32 lines_ = 0;
};

// Reads the header line and then 85 items a record to the end of the file into
// the list from index 0, so that it then holds exactly the records read; returns
// their number. A file holding only the header leaves the list as it was. A file
// that ends inside a record fails with "input past end of file"; the records read
// before it stay in the list.
qint32 FMReadCSV_Team(QList<TeamRecord>& records, const QString& path);
// The same for the athlete file (51 items a record).
qint32 FMReadCSV_Swimmer(QList<SwimmerRecord>& records, const QString& path);

// Writes KrnVerDat.txt into the folder: "システム名","Version","年月日" and
// "Kairon/Win", the version text, today's date. The version text is marked
// " (PRF)" when the program was started with an organisation number.
void WriteKrnVerDat(const QString& folder, bool startedWithTeamArg);
// The same file staged in a set written together (the registration submission's):
// it takes its name when the set is put in place, or never.
void WriteKrnVerDat(const QString& folder, bool startedWithTeamArg, StagedFiles& files);

// The version caption of the opening screen (its label Label3, shipped as
// "2002/04/23"), which the version file carries. The main program points this at
// the opening screen's label; by default it gives the shipped caption.
extern std::function<QString()> VersionCaption;

// The line items of one record, column by column (the header not included).
QList<FieldValue> TeamItems(const TeamRecord& r);
QList<FieldValue> SwimmerItems(const SwimmerRecord& r);
// One record from the items of one line.
TeamRecord TeamFromItems(const QList<FieldValue>& items);
SwimmerRecord SwimmerFromItems(const QList<FieldValue>& items);
// Fails as SwimmerFromItems fails on the items (the two numbers of the line that
// do not convert), without building the record.
void CheckSwimmerItems(const QList<FieldValue>& items);

} // namespace MFileManager
