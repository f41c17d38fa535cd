#pragma once
#include "FieldValue.h"
#include "Refusal.h"
#include "ReportCanvas.h"

#include <vector>

// The entry file read back: what a competition-entry floppy holds, printed so the
// organisation can check the file it hands to the organiser.
namespace FdEntrySub {

// One line of the entry file RIZARUTO.csv: its 14 items as read.
struct EntryRecord {
    FieldValue 登録番号, 団体番号, SeqNo, 旧登番号, 氏名漢字, 氏名カナ, 電光カナ, 男女性別, 生年月日, 選手学年, 選手学種,
        大会申込, 大会時間, 反映キー;
};

// Reads the file's header line and then its records, appending them; their number
// (0 for a file holding only the header). 団体番号 is taken as text, SeqNo as a
// 32-bit whole number. Every line must hold the 14 items: a line with fewer or
// more fails naming the file and the line; a control character in an item reads as
// a blank (the file is only shown). Failures are raised under
// "FdEntrySub::Read_Rizaruto".
qint32 Read_Rizaruto(std::vector<EntryRecord>& records, const QString& path);

// Prints the records entered for at least one event (53 a page on rows 10 to
// 62) under the organisation's name and code, and ends the document; the number
// printed. With none to print nothing is drawn and no document is started. A
// failure discards the document and is raised under "FdEntrySub::FdEntryPrint".
int FdEntryPrint(const QString& teamName, const QString& teamCode, const std::vector<EntryRecord>& records,
                 ReportCanvas& c);

// What the floppy-check page's print button does once the user said Yes: reads
// Teamdt.csv and Rizaruto.csv in `folder`, prints the entries under the first
// organisation's name and number (both empty when the file holds none), and
// hands back the box to show: the completion notice, or "競技会に参加する競技者は
// いません。" when no athlete is entered (then no document is started). Failures
// are raised with the source of the step that failed.
Notice PrintEntryFileList(const QString& folder, ReportCanvas& c);

} // namespace FdEntrySub
